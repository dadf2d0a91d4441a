#pragma once
// The edits a drag or a copy starts with: an item cut in two (or an end marked) at the point a
// drag starts from, and the copy increment of part references, texts and terminal numbers. It
// owns no data: it works on the board's sheets.

#include "document/host/HostLink.h"
#include "model/geometry/DPoint.h"

class Board;
class BoardViewsHost;
class CItemBase;
class DocumentState;
class GridSnap;
class Selection;

class ItemSplit
{
public:
    ItemSplit(Board& board, Selection& selection, GridSnap& snap, DocumentState& state,
              const HostLink<BoardViewsHost>& views)
        : m_board(board), m_selection(selection), m_snap(snap), m_state(state), m_views(views)
    {
    }
    ItemSplit(const ItemSplit&) = delete;
    ItemSplit& operator=(const ItemSplit&) = delete;

    // Makes the selection a drag starts from: an end of a line or arc marked, or the item (or a
    // surface's outline element) cut in two at the point. False when nothing was selected.
    bool SplitItemAtPoint(CItemBase* item, CDPoint point, int layer);
    // Step 0: the copy-increment settings for a single selected part, text or terminal.
    void IncrementCopyNames(int step);

private:
    void SplitMarkEnd(CItemBase* item, int layer);

    Board& m_board;
    Selection& m_selection;
    GridSnap& m_snap;
    DocumentState& m_state;
    const HostLink<BoardViewsHost>& m_views;
};
