#pragma once
// The pointer side of the input machine: the mouse move (edge pan, crosshair, gestures, range drag,
// floating items, tips, wiggle lock), the right and middle buttons, the wheel, the focus guard and
// the timers, and the XOR figures (crosshair and rubber rectangle) it draws on the view.

#include "model/geometry/DPoint.h"
#include "platform/Types.h"

class BoardInputCalls;
class BoardItemInput;
class BoardSession;
struct BoardInputState;
class ViewPort;

class BoardPointerInput
{
public:
    BoardPointerInput(BoardInputState& state, BoardInputCalls& machine, BoardSession& session, ViewPort& port,
                      BoardItemInput& items);
    BoardPointerInput(const BoardPointerInput&) = delete;
    BoardPointerInput& operator=(const BoardPointerInput&) = delete;

    void OnMouseMove(int flags, CPoint point);
    void OnRButtonDown(int flags, CPoint point);
    void OnRButtonUp(int flags, CPoint point);
    void OnMButtonDown(int flags, CPoint point);
    void OnMButtonUp(int flags, CPoint point);
    void OnMouseWheel(int flags, int delta, CPoint point, bool inside, bool onBar, bool verticalBar);
    void OnSetFocus(bool activating);
    void OnKillFocus(bool leavingProgram);
    void OnTimer(int timer);
    void OnEraseBackground();

    // The XOR figures: each call takes the last one away before it draws the new one.
    void DrawCrosshair(bool show, CPoint at = CPoint());
    void DrawRubberRect(bool show, CPoint to = CPoint());
    // Keeps the rubber rectangle on its board corners after the mapping changed.
    void RemapRubberPoints();

private:
    bool EdgePan(int flags, CPoint point);
    void Gesture(CPoint point);
    void MoveSelection(int flags, const CDPoint& point, const CDPoint& exact);
    void MoveFloating(int flags, const CDPoint& point, const CDPoint& unsnapped);
    void Wiggle(const CDPoint& unsnapped);
    void RotateSelectionByWheel(int delta);
    void ShowPopupAt(CPoint point, int flags);

    BoardInputState& m_in;
    BoardInputCalls& m_machine;
    BoardSession& m_session;
    ViewPort& m_port;
    BoardItemInput& m_items;
    bool m_bRubberRect = false;
    bool m_bCrosshair = false;
    CPoint m_ptCrosshair;
    CRect m_rcRubber; // the rectangle drawn last
};
