#pragma once
// The holes' plated marks, which the board derives from its copper: a hole is plated through when
// copper of a wiring layer (its own, a via's land, a placed part's) is on it, or a placed part wires
// it; a part that is not placed gives its holes what its own copper gives them. Found for every
// hole when a board is opened or saved, and at the end of each step for the holes near what the
// step changed, so that the marks are always a fresh open's. Setting a mark records no undo step
// and leaves the board's modified state as it is.

#include "model/geometry/DRect.h"

#include <vector>

class Board;
class UndoStore;

class HolePlating
{
public:
    HolePlating(Board& board, UndoStore& undo) : m_board(board), m_undo(undo) {}
    HolePlating(const HolePlating&) = delete;
    HolePlating& operator=(const HolePlating&) = delete;

    // Every hole's mark: the board's own holes of every layer and the placed parts' holes as the
    // copper and the placed parts decide them, the other parts' holes from their own copper. What
    // the sheets noted as changed is forgotten: nothing is left to bring up to date.
    void FindBoardPlating();
    // The same for the holes near these areas only (the bounds of items stored on the board or
    // taken off it).
    void FindPlatingNear(const std::vector<CDRect>& areas);
    // The end of a step: the marks near what changed since they were last found, as the board's
    // sheets and the undo records note it (all of them when everything changed).
    void SettlePlating();

private:
    Board& m_board;
    UndoStore& m_undo;
};
