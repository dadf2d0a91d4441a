#pragma once
// The board view's input machine: every drawing and editing command is a small state machine
// driven by the left button (the press records where and how, the release does the work), with
// the mouse move carrying the floating item, the right and middle buttons, the wheel, the focus
// guard and the timers. Free of toolkit types: it takes button flags (1 left, 2 right, 4 Shift,
// 8 Ctrl, 16 middle), client pixels and key codes, and talks to a ViewPort and the editing
// session. It owns the state of the command in progress and the left button (BoardInputState); the
// item input, the pointer (move, other buttons, wheel, focus, timers), the key commands, the edits
// of the selection and the part-number clicks are classes of their own that it hands the events to,
// each given that state, the few calls back into the machine (BoardInputCalls) and what it edits.

#include "app/BoardInputCalls.h"
#include "app/BoardInputCodes.h"
#include "app/BoardInputState.h"
#include "app/BoardItemInput.h"
#include "app/BoardKeyCommands.h"
#include "app/BoardPointerInput.h"
#include "app/BoardSelectionEdit.h"
#include "app/ReferenceNumbering.h"
#include "generated/CommandIds.h"
#include "model/geometry/DPoint.h"
#include "model/geometry/DRect.h"
#include "model/items/ItemNumbers.h"
#include "platform/Types.h"

#include <map>
#include <string>

class BoardSession;
class CItemBase;
class CSheet;
class CSur;
class ViewPort;

class BoardInput final : public BoardInputState, public BoardInputCalls
{
public:
    using ButtonFlag = board_input::ButtonFlag;
    using Command = board_input::Command;

    BoardInput(BoardSession& session, ViewPort& port);
    ~BoardInput();
    BoardInput(const BoardInput&) = delete;
    BoardInput& operator=(const BoardInput&) = delete;

    // --- Buttons, move, wheel (flags as above, client pixels).
    void OnLButtonDown(int flags, CPoint point) override;
    void OnLButtonUp(int flags, CPoint point) override;
    void OnLButtonDblClk(int flags, CPoint point);
    void OnRButtonDown(int flags, CPoint point) override;
    void OnRButtonUp(int flags, CPoint point) override;
    void OnMButtonDown(int flags, CPoint point);
    void OnMButtonUp(int flags, CPoint point);
    void OnMouseMove(int flags, CPoint point);
    // delta in 120ths of a notch; inside: the cursor lies in the client area; onBar: on a
    // scroll bar (then vertical tells which).
    void OnMouseWheel(int flags, int delta, CPoint point, bool inside, bool onBar, bool verticalBar);

    // --- Keys: every key-down goes through the dispatcher; handlers are registered by key code.
    void RegisterKey(int key, KeyHandler handler) override;
    bool OnKeyDown(int key, int flags) override;
    // Characters typed on the main keyboard: digits 1 to 9 become keypad keys (0x61..0x69) and
    // '+', '-', '/', ';' key-downs. keypadHeld: a keypad key of that kind is down. False when the
    // character is left to the default handling.
    bool OnChar(int ch, bool keypadHeld);

    // --- Commands.
    void OnInputCommand(int id);
    void OnUpdateInputCommand(int id, bool& enabled, bool& checked);
    void OnEditMove(int id) override;
    void OnSelectAll();
    bool CanSelectAll();
    // The selection made for the user (by a click, a rectangle, select-all or find, or given back
    // when a paste is given up) rests, no move begun (22; a copy's base point pick, 25, stays):
    // what it took off the board goes back when it ends. Nothing for an empty selection.
    void SelectionMade();
    // Whether the selection holds items taken off the board, which go back when the command ends:
    // the move and copy before the copy is dropped, the attribute move and the range drag, also
    // under a zoom pick begun in one of them.
    bool HoldsTakenItems() const;
    void EndCommand() override;
    void SaveCommand() override;
    void RestoreCommand();
    void RestoreInputCommand() override;

    // --- Focus, timers, scrolling.
    // `activating`: the focus came with the click that brings the board window back (or with the
    // return to the program); only then is a left press swallowed, until the focus timer expires.
    void OnSetFocus(bool activating);
    // `leavingProgram`: the focus went to another program, not to a dialog or pop-up of this one.
    void OnKillFocus(bool leavingProgram);
    void OnTimer(int timer);
    // Keeps the rubber rectangle on its board corners after the mapping changed.
    void RemapRubberPoints();

    // The item under a board point: mode 0 the board, 2 the selection, 11 the current work
    // sheet; layer receives the layer of the hit (128 for vias and parts).
    CItemBase* HitTest(const CDPoint& point, int& layer, int mode, bool surfaces) override;
    // The first surface of the current layer holding m_ptFirst strictly inside.
    CSur* FindSurfaceUnder() override;
    // Selects the item at a board point; the number selected.
    int SelectAtPoint(const CDPoint& point);

    bool IsAutoPan() const { return m_bAutoPan; }
    void SetAutoPan(bool on) { m_bAutoPan = on; }

    // The editing session the machine works through.
    BoardSession& Session() const { return m_session; }

    // The board helpers every input class uses.
    void Prompt(const char* utf8) override;
    CDPoint Snap(const CDPoint& point) const override;
    CDRect SelectionBounds() override;
    int CurrentWiringPos() override;
    bool IsPlaneSheet(CSheet* sheet) const override;
    // A chain that ended on a via goes on from it on the cross layer.
    void SendChainTail() override;

    // --- Edit commands on the selection (BoardSelectionEdit).
    using NumericMoveValues = BoardSelectionEdit::NumericMoveValues;
    bool CanEditSelection() { return m_edit.CanEditSelection(); }
    bool CanDeleteSelection() { return m_edit.CanDeleteSelection(); }
    bool CanFlipRotate() { return m_edit.CanFlipRotate(); }
    bool CanPaste() const { return m_edit.CanPaste(); }
    void EndClipboardWrite(bool cut, bool written) { m_edit.EndClipboardWrite(cut, written); }
    void DeleteSelection() { m_edit.DeleteSelection(); }
    std::string SelectionText() { return m_edit.SelectionText(); }
    bool PasteText(const std::string& text, bool keepLayers, ItemNumbers::LeftOut* leftOut = nullptr)
    {
        return m_edit.PasteText(text, keepLayers, leftOut);
    }
    void FlipRotate(int id, bool shift) { m_edit.FlipRotate(id, shift); }
    void NumericMove(const NumericMoveValues& values) { m_edit.NumericMove(values); }
    void DropPaste() { m_edit.DropPaste(); }

private:
    // EndCommand's work, the step end held or not by EndCommand.
    void EndCommandUnheld();
    // Release steps.
    void SelectByClick(int flags, const CDPoint& point);
    void MoveStates(int flags, const CDPoint& point);
    void RangeSelection(CPoint point);
    void AttrMoveClick(const CDPoint& point);
    // The command whose selection is held: a zoom pick (1 to 9) stands for the one it interrupted.
    int SelectionCommand() const;

    BoardSession& m_session;
    ViewPort& m_port;
    std::map<int, KeyHandler> m_keys;
    BoardItemInput m_items;
    BoardPointerInput m_pointer;
    BoardKeyCommands m_keyCommands;
    BoardSelectionEdit m_edit;
    ReferenceNumbering m_numbering;
};
