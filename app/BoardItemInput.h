#pragma once
// The clicks of the item input commands: text, chained line with its vias, land, part, via, hole,
// terminal, arc, surface and cutter, the floating items they place, and the step back of a
// chained input. Works on the input machine's state it is given: its command, points and floating
// items.

#include "model/geometry/DPoint.h"

class BoardInputCalls;
class BoardSession;
class CItemBase;
struct BoardInputState;
class ViewPort;

class BoardItemInput
{
public:
    BoardItemInput(BoardInputState& state, BoardInputCalls& machine, BoardSession& session, ViewPort& port);
    BoardItemInput(const BoardItemInput&) = delete;
    BoardItemInput& operator=(const BoardItemInput&) = delete;

    // A release of the left button in an item input command (point snapped).
    void Click(int flags, const CDPoint& point);
    // Takes the last segment of a chained input back into the floating items.
    void StepBackSegment();
    // A floating pair (current turret, the copy marked 0x80) at the point on the current
    // selection sheet.
    void StartFloatingPair(const CDPoint& point, int turret);
    void DeleteFloatingLines();
    void DeleteFloatingItems();
    // The bend of the floating segment from the anchor towards p under the current lock.
    CDPoint LockedCorner(const CDPoint& anchor, const CDPoint& p) const;

private:
    void InputText(const CDPoint& point);
    void InputLine(int flags, const CDPoint& point);
    void InputLand(const CDPoint& point);
    void InputPart(const CDPoint& point);
    void InputVia(const CDPoint& point);
    void InputHole(const CDPoint& point);
    void InputTerminal(const CDPoint& point);
    void InputArc(int flags, const CDPoint& point);
    void InputSurface(int flags, const CDPoint& point);
    void InputCutter(const CDPoint& point, const CDPoint& snapped);
    void CloseSurface(int flags);
    // After a fixed segment: back to the arcs when the segment was taken between arcs, otherwise
    // the next floating pair from the end.
    void ContinueChain(const CDPoint& end, int turret);
    // A new floating item at the point: the rotation centre, busy while it floats, shown.
    void StartFloating(CItemBase* item, const CDPoint& point);
    // A zero-length floating line with turret 0 at the point (radius line of the arc input).
    void StartRadiusLine(const CDPoint& point);
    // Takes over the layer and turret of a line, arc or surface at the point; true when it did.
    bool TakeOverLayer(const CDPoint& point);
    // Cross-layer via at the end of a chained line (second click on the end).
    void ViaAtChainEnd(const CDPoint& point);
    void RefreshChainLayer();

    BoardInputState& m_in;
    BoardInputCalls& m_machine;
    BoardSession& m_session;
    ViewPort& m_port;
};
