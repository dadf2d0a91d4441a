#pragma once
// The board view's single keys: each key code has one handler, registered with the input machine,
// that picks its row from the command in progress, the busy flag and the selection. Shift and Ctrl
// come in the flags; a held key repeats with board_input::kAutoRepeat. Some keys step the floating
// items back or redraw the pointer's figures, so the item input and the pointer input are given too.

#include <functional>

class BoardInputCalls;
class BoardItemInput;
class BoardPointerInput;
class BoardSession;
class CItemBase;
struct BoardInputState;
class ViewPort;

class BoardKeyCommands
{
public:
    BoardKeyCommands(BoardInputState& state, BoardInputCalls& machine, BoardSession& session, ViewPort& port,
                     BoardItemInput& items, BoardPointerInput& pointer);
    BoardKeyCommands(const BoardKeyCommands&) = delete;
    BoardKeyCommands& operator=(const BoardKeyCommands&) = delete;

    // Registers one handler per key row with the input machine.
    void RegisterKeyCommands();

private:
    bool KeyBackspace();
    bool KeyClick(bool right, int flags);
    bool KeyShift(int flags);
    bool KeyPage(bool up, int flags);
    bool KeyArrow(int key, int flags);
    bool KeyDelete();
    bool KeySlash();
    bool KeySwitchArc(int flags);
    bool KeyCross();
    bool KeyD();
    bool KeyG(int flags);
    bool KeyJ();
    bool KeyL();
    bool KeyO();
    bool KeyFlipRotate(int key);
    bool KeyW();
    bool KeyTextOrigin(int key);
    bool KeyPlusMinus(int step);
    bool KeyDimension(int flags);
    bool KeyArrowHeads(int which, int flags);
    bool KeyPick();
    bool KeyNets();
    // A command sent to the view; the cutter edits the view leaves go on to the document.
    void SendViewCommand(int id);
    // Steps the lock of the floating segment (line and surface input) or of the selected arcs.
    void LockFloatingSegment();
    void LockArcs();
    // The cutter path's C and R: the crossed items are chosen; true when the chamfer ran.
    bool CutterChamfer(int commandId);
    // Runs f on every selected line and arc of the enabled layers; the union of their old and
    // new rectangles is repainted and the input's m_rcSelection grows by the new ones.
    void ForSelectedLinesAndArcs(bool arcsOnly, const std::function<void(CItemBase*)>& f);

    BoardInputState& m_in;
    BoardInputCalls& m_machine;
    BoardSession& m_session;
    ViewPort& m_port;
    BoardItemInput& m_items;
    BoardPointerInput& m_pointer;
};
