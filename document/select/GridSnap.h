#pragma once
// Snapping: a point put on the current grid or the attribute grid, or onto the nearest snap point
// of the items of the enabled layers, and the grids in phase form.

#include "model/geometry/DPoint.h"
#include "model/services/Records.h"

class Board;
class DocumentState;

class GridSnap
{
public:
    GridSnap(Board& board, const DocumentState& state) : m_board(board), m_state(state) {}
    GridSnap(const GridSnap&) = delete;
    GridSnap& operator=(const GridSnap&) = delete;

    // A grid (-1 the current one) with its offsets taken from the user origin and reduced to one
    // pitch.
    tagGRID GetGridPhase(int index) const;
    // The item snap point when toItem and one is found, else the point on the current grid.
    CDPoint SnapToGrid(CDPoint point, bool toItem);
    // The snap used while attribute texts move (profile Sheet/AttrMove: 0 grid, 1 attribute grid).
    CDPoint SnapAttrPoint(CDPoint point, bool toItem);
    // The nearest item snap point within the hit tolerance (of at most 10 candidates).
    bool SnapToItem(CDPoint& point);

private:
    Board& m_board;
    const DocumentState& m_state;
};
