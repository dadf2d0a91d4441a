#pragma once
// The board view as the edit-sequence target's input machine and display commands see it: no
// window, ten pixels a millimetre over a 4000 x 3000 client area, nothing drawn. The commands the
// input machine hands back to the view (the item dialogs by E or a double click) run as the view
// runs them, through the view's display commands, once they are attached.

#include "app/ViewSurface.h"

#include <functional>

class EditSurface : public ViewSurface
{
public:
    // The view's own commands: true when the command was taken.
    std::function<bool(int id)> runCommand;

    CDPoint DeviceToBoard(CPoint d) const override { return CDPoint(d.x / 10.0, d.y / 10.0); }
    CPoint BoardToDevice(const CDPoint& b) const override;
    CRect ClientRect() const override { return CRect(0, 0, 4000, 3000); }
    CDRect VisibleBoardRect() const override { return CDRect(0, 0, 400, 300); }
    bool HasScrollBar(bool) const override { return false; }
    int ScrollBarExtent() const override { return 16; }
    void InvalidateBoardRect(const CDRect&) override {}
    void InvalidateAll() override {}
    void ToggleRubberRect(const CRect&) override {}
    void ToggleCrosshair(CPoint) override {}
    bool IsCrosshairUsed() const override { return false; }
    bool IsStatusBarVisible() const override { return false; }
    void SetPrompt(const std::string&) override {}
    void ShowStatusText(const CDPoint&) override {}
    void ShowTip(CPoint, const std::string&) override {}
    void HideTip() override {}
    void CapturePointer(bool) override {}
    CPoint CursorPoint() const override { return CPoint(); }
    bool ScrollLine(int, int) override { return false; }
    void ZoomAtDevice(CPoint, double) override {}
    void ZoomAboutCentre(double) override {}
    void ZoomAction(int, CPoint, CPoint) override {}
    double ZoomFactor() const override { return 1.0; }
    void ViewChanged() override {}
    void StartTimer(int, int) override {}
    void KillTimer(int) override {}
    void ShowPopup(CPoint, const PopupChoice&) override {}
    bool RunCommand(int id) override { return runCommand && runCommand(id); }
    bool IsSamePad(const CDPoint&, const CDPoint&, bool) override { return false; }
    bool IsOnCopper(int, const CDPoint&) override { return true; }
    void MakeDocumentCurrent() override {}
    void ToggleRelative() override {}
    void PostFrameCommand(int) override {}
    int ZoomPercent() const override { return 20; }
    int LineDivision() const override { return 10; }
    void ZoomAtBoard(const CDPoint&, double) override {}
    bool MoveCursorToBoard(const CDPoint&) override { return true; }
    void ScrollByBoard(double, double) override {}
    void ToggleCaption() override {}

    QWidget& Widget() override;
    void SetRepaintEnabled(bool) override {}
    void PrepareDC(platform::DrawContext&) const override {}
    CSize ClientSize() const override { return CSize(4000, 3000); }
    void FitToWindow() override {}
    void CenterOnLogical(int, int) override {}
    void ZoomAt(CPoint, double, bool) override {}
    void ZoomRect(int, int, int, int) override {}
    void WholeView() override {}
    void PreviousView() override {}
    bool MoveCursorToPoint(CPoint) override { return true; }
};
