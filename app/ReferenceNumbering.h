#pragma once
// Part-number clicks: Ctrl+click takes a part as the reference, each plain click gives the next
// part the reference's next number (elements of one package share one number). The reference is
// the input machine's m_ref.

#include "model/geometry/DPoint.h"

class BoardInputCalls;
class UndoStore;
struct BoardInputState;
class ViewPort;

class ReferenceNumbering
{
public:
    ReferenceNumbering(BoardInputState& state, BoardInputCalls& machine, UndoStore& undo, ViewPort& port);
    ReferenceNumbering(const ReferenceNumbering&) = delete;
    ReferenceNumbering& operator=(const ReferenceNumbering&) = delete;

    // A click at a board point (flags MK_CONTROL: take the part as reference).
    void Click(const CDPoint& point, int flags);

private:
    BoardInputState& m_in;
    BoardInputCalls& m_machine;
    UndoStore& m_undo;
    ViewPort& m_port;
};
