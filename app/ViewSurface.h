#pragma once
// What the board view's helpers (zoom, edit, table, display, clipboard, printing) ask of the view
// they serve: its port (mapping, repainting, status panes, pointer), the widget that parents their
// dialogs and shortcuts, the screen mapping for pictures, and zoom and scroll in logical units
// (board millimetres times the board's coordinate scale). The board view implements it; the
// helpers never see the view itself, so what they may do to the window is what is named here.

#include "app/ViewPort.h"
#include "platform/Types.h"

class QWidget;

namespace platform {
class DrawContext;
} // namespace platform

class ViewSurface : public ViewPort
{
public:
    // The view's widget: dialogs, previews and the view's own shortcuts are parented on it.
    virtual QWidget& Widget() = 0;
    // A print job holds the window still while it draws; true lets it repaint again.
    virtual void SetRepaintEnabled(bool enabled) = 0;
    // Sets the screen mapping on a context: logical (0, 0) at the image's bottom-left corner.
    virtual void PrepareDC(platform::DrawContext& dc) const = 0;
    // The client area the zoom maps, in pixels (the window's, also before it is first shown).
    virtual CSize ClientSize() const = 0;

    // --- Zoom and scroll (logical units).
    virtual void FitToWindow() = 0;
    virtual void CenterOnLogical(int x, int y) = 0;
    // Zooms by factor about a point; with moveCursor the pointer follows it.
    virtual void ZoomAt(CPoint logical, double factor, bool moveCursor) = 0;
    virtual void ZoomRect(int x1, int y1, int x2, int y2) = 0;
    virtual void WholeView() = 0;
    virtual void PreviousView() = 0;
    // Puts the pointer on a logical point while it is over the view: true when it is there.
    virtual bool MoveCursorToPoint(CPoint logical) = 0;
};
