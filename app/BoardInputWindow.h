#pragma once
// What the board view's input side (BoardInputView) asks of the view it serves: what every helper
// of the view may ask (the port: client area and scroll bars the wheel is judged against, the
// view's own commands; the widget popups are parented on), and besides the frame around the view
// and the popup run. The board view implements it, so the input side never sees the view itself.

#include "app/ViewSurface.h"
#include "platform/Types.h"

class QMenu;
class ViewFrame;

class BoardInputWindow : public ViewSurface
{
public:
    // The frame around the view; null in a bare view, which runs only its own commands.
    virtual ViewFrame* GetFrame() const = 0;
    // Runs a popup menu at a client point: the chosen command id, or 0.
    virtual int ExecPopupAt(QMenu& menu, CPoint device) = 0;
};
