#pragma once
// The board view's side of the input machine: Qt mouse, wheel and key events turned into the
// machine's button flags, client pixels and key codes; the input commands the view hands over;
// and the popup menus the machine asks for. Of the board it edits only the layer pattern; of the
// view it asks what BoardInputWindow names, and the zoom keys go to the view's zoom.

#include "app/ViewPort.h"

#include <QPoint>
#include <Qt>

class BoardInput;
class BoardInputWindow;
class LayerState;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class ViewZoom;

class BoardInputView
{
public:
    BoardInputView(BoardInput& input, LayerState& layers, ViewZoom& zoom, BoardInputWindow& window);

    // Input commands (ID_INPUT_LINE..ID_INPUT_CUTTER), cancel, move, copy, attribute move, select all.
    bool OnInputViewCommand(int id);
    bool OnUpdateInputViewCommand(int id, bool& enabled, bool& checked);

    void MousePress(QMouseEvent* event);
    void MouseRelease(QMouseEvent* event);
    void MouseDoubleClick(QMouseEvent* event);
    void MouseMove(QMouseEvent* event);
    // A wheel event at a point relative to the client area.
    void HandleWheel(QWheelEvent& event, QPoint local);
    // A key the view's own keys, the main window's shortcuts or the machine take; false leaves it
    // to the scroll area.
    bool KeyPress(QKeyEvent* event);
    // The command whose main-window shortcut the key (with Ctrl or Alt) is, or 0.
    static int FrameShortcutCommand(const QKeyEvent& event);
    static int ButtonFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

    // The popup of the choice at a client point; the chosen command runs through the main
    // window's commands, or the view's own in a bare view.
    void ShowPopup(CPoint device, const ViewPort::PopupChoice& choice);

private:
    BoardInput& input_;
    LayerState& layers_; // the F10 layer pattern of the view's board
    ViewZoom& zoom_;     // display ranges and the whole board of the display keys
    BoardInputWindow& window_;
    int m_wheelRest = 0; // wheel angle not yet a whole notch (120ths)
};
