/*
 * Converts between device and board coordinates with a fixed factor of ten. The client rectangle,
 * visible rectangle, zoom factor and percent, line division and scroll-bar extent are all
 * constants. The input machine's side effects land in public fields for tests to read: the repaint
 * counter, the timer set, the command list, the prompt and the scroll counter. The cursor, bars,
 * canScroll and statusBar fields are inputs a test sets to steer the answers.
 */
#pragma once
// A board view for the input machine without a window: ten pixels a millimetre over a 4000 x 3000
// client area, nothing drawn; it counts repaint requests and records timers, prompts, scrolls and
// commands.

#include "app/ViewPort.h"

#include <set>
#include <string>
#include <vector>

class FakeViewPort : public ViewPort
{
public:
    // Divides by ten: device (125, 40) becomes board (12.5, 4.0).
    CDPoint DeviceToBoard(CPoint d) const override { return CDPoint(d.x / 10.0, d.y / 10.0); }
    CPoint BoardToDevice(const CDPoint& b) const override
    {
        // The cast truncates toward zero, so 12.57 maps to 125 and a round trip drops anything
        // finer than a tenth.
        return CPoint(static_cast<int>(b.x * 10.0), static_cast<int>(b.y * 10.0));
    }
    CRect ClientRect() const override { return CRect(0, 0, 4000, 3000); }
    // The client rectangle divided by ten.
    CDRect VisibleBoardRect() const override { return CDRect(0, 0, 400, 300); }
    bool HasScrollBar(bool) const override { return bars; }
    int ScrollBarExtent() const override { return 16; }
    // Each invalidation adds one, whatever the rectangle.
    void InvalidateBoardRect(const CDRect&) override { ++repaints; }
    void InvalidateAll() override { ++repaints; }
    void ToggleRubberRect(const CRect&) override {}
    void ToggleCrosshair(CPoint) override {}
    bool IsCrosshairUsed() const override { return false; }
    bool IsStatusBarVisible() const override { return statusBar; }
    void SetPrompt(const std::string& text) override { prompt = text; }
    void ShowStatusText(const CDPoint&) override {}
    void ShowTip(CPoint, const std::string&) override {}
    void HideTip() override {}
    void CapturePointer(bool) override {}
    CPoint CursorPoint() const override { return cursor; }
    bool ScrollLine(int dx, int dy) override
    {
        ++scrolls;
        // Counts every call, including zero offsets. Returns true only when canScroll is set and
        // some offset is nonzero.
        return canScroll && (dx != 0 || dy != 0);
    }
    void ZoomAtDevice(CPoint, double) override {}
    void ZoomAboutCentre(double) override {}
    void ZoomAction(int, CPoint, CPoint) override {}
    double ZoomFactor() const override { return 1.0; }
    void ViewChanged() override {}
    // A set, so starting one timer twice leaves a single entry, and KillTimer removes it.
    void StartTimer(int timer, int) override { timers.insert(timer); }
    void KillTimer(int timer) override { timers.erase(timer); }
    void ShowPopup(CPoint, const PopupChoice&) override {}
    bool RunCommand(int id) override
    {
        commands.push_back(id);
        // Records the id and always reports the command as not handled.
        return false;
    }
    bool IsSamePad(const CDPoint&, const CDPoint&, bool) override { return false; }
    // Every layer and point counts as copper, while IsSamePad never matches.
    bool IsOnCopper(int, const CDPoint&) override { return true; }
    void MakeDocumentCurrent() override {}
    // The keyboard commands' services: a window with no frame, the zoom view's line division.
    void ToggleRelative() override {}
    void PostFrameCommand(int) override {}
    int ZoomPercent() const override { return 20; }
    int LineDivision() const override { return 10; }
    void ZoomAtBoard(const CDPoint&, double) override {}
    bool MoveCursorToBoard(const CDPoint&) override { return true; }
    void ScrollByBoard(double, double) override {}
    void ToggleCaption() override {}

    long repaints = 0;
    std::set<int> timers;
    std::vector<int> commands;
    std::string prompt;
    CPoint cursor;
    bool bars = false;
    bool canScroll = true;
    bool statusBar = false;
    int scrolls = 0;
};
