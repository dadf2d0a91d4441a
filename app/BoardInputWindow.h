#pragma once
// What the board view's input side (BoardInputView) asks of the view it serves: the client area and
// the scroll bars the wheel is judged against, the frame around the view, the view's own commands
// and the popup menus. The board view implements it, so the input side never sees the view itself.

#include "platform/Types.h"

class QMenu;
class QWidget;
class ViewFrame;

class BoardInputWindow
{
public:
    virtual ~BoardInputWindow() = default;

    // The client area in pixels and the width of a scroll bar: the wheel over a bar is the view's.
    virtual CRect ClientRect() const = 0;
    virtual int ScrollBarExtent() const = 0;
    // The frame around the view; null in a bare view, which runs only its own commands.
    virtual ViewFrame* GetFrame() const = 0;
    // A command of the view's own; false when none takes it.
    virtual bool RunCommand(int id) = 0;
    // The widget popup menus are parented on.
    virtual QWidget& Widget() = 0;
    // Runs a popup menu at a client point: the chosen command id, or 0.
    virtual int ExecPopupAt(QMenu& menu, CPoint device) = 0;
};
