#pragma once
// The board view's input machine: every drawing and editing command is a small state machine
// driven by the left button (the press records where and how, the release does the work), with
// the mouse move carrying the floating item, the right and middle buttons, the wheel, the focus
// guard and the timers. Free of toolkit types: it takes button flags (1 left, 2 right, 4 Shift,
// 8 Ctrl, 16 middle), client pixels and key codes, and talks to a ViewPort and the document.
// It keeps the state of the command in progress and the left button; the item input, the pointer
// (move, other buttons, wheel, focus, timers), the key commands, the edits of the selection and the
// part-number clicks are classes of their own that it hands the events to and that work on it.

#include "app/BoardInputCodes.h"
#include "app/BoardItemInput.h"
#include "app/BoardKeyCommands.h"
#include "app/BoardPointerInput.h"
#include "app/BoardSelectionEdit.h"
#include "app/ReferenceNumbering.h"
#include "generated/CommandIds.h"
#include "model/geometry/DPoint.h"
#include "model/geometry/DRect.h"
#include "platform/Types.h"

#include <functional>
#include <map>
#include <string>

class CVELTADoc;
class CItemBase;
class CLine;
class CLand;
class CVia;
class CHole;
class CTer;
class CArc;
class CText;
class CPart;
class CSur;
class CSheet;
class ViewPort;

class BoardInput
{
public:
    using ButtonFlag = board_input::ButtonFlag;
    using Command = board_input::Command;

    BoardInput(CVELTADoc* document, ViewPort& port);
    ~BoardInput();
    BoardInput(const BoardInput&) = delete;
    BoardInput& operator=(const BoardInput&) = delete;

    // --- Buttons, move, wheel (flags as above, client pixels).
    void OnLButtonDown(int flags, CPoint point);
    void OnLButtonUp(int flags, CPoint point);
    void OnLButtonDblClk(int flags, CPoint point);
    void OnRButtonDown(int flags, CPoint point);
    void OnRButtonUp(int flags, CPoint point);
    void OnMButtonDown(int flags, CPoint point);
    void OnMButtonUp(int flags, CPoint point);
    void OnMouseMove(int flags, CPoint point);
    // delta in 120ths of a notch; inside: the cursor lies in the client area; onBar: on a
    // scroll bar (then vertical tells which).
    void OnMouseWheel(int flags, int delta, CPoint point, bool inside, bool onBar, bool verticalBar);

    // --- Keys: every key-down goes through the dispatcher; handlers are registered by key code.
    // A handler answers whether it took the key; flags carry Shift, Ctrl and kAutoRepeat.
    using KeyHandler = std::function<bool(int flags)>;
    void RegisterKey(int key, KeyHandler handler);
    bool OnKeyDown(int key, int flags);
    // Characters typed on the main keyboard: digits 1 to 9 become keypad keys (0x61..0x69) and
    // '+', '-', '/', ';' key-downs. keypadHeld: a keypad key of that kind is down. False when the
    // character is left to the default handling.
    bool OnChar(int ch, bool keypadHeld);

    // --- Commands.
    void OnInputCommand(int id);
    void OnUpdateInputCommand(int id, bool& enabled, bool& checked);
    void OnEditMove(int id);
    void OnSelectAll();
    bool CanSelectAll();
    void EndCommand();
    void SaveCommand();
    void RestoreCommand();
    void RestoreInputCommand();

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
    CItemBase* HitTest(const CDPoint& point, int& layer, int mode, bool surfaces);
    // The first surface of the current layer holding m_ptFirst strictly inside.
    CSur* FindSurfaceUnder();
    // Selects the item at a board point; the number selected.
    int SelectAtPoint(const CDPoint& point);

    bool IsAutoPan() const { return m_bAutoPan; }
    void SetAutoPan(bool on) { m_bAutoPan = on; }

    // --- The input state.
    int m_nCommand;
    int m_nInputCommand;
    int m_nSavedCommand = 0;
    int m_bZoomWindow = 0;
    bool m_bInputBusy = false;
    int m_nButtonState = 0;
    bool m_bIgnoreLeft = false;
    CPoint m_ptPress;
    CDPoint m_ptPressBoard; // m_ptPress on the board: the rubber rectangle's fixed corner
    CPoint m_ptRubber;      // the rubber rectangle's moving corner (client pixels)
    CDPoint m_ptBase;
    CDPoint m_ptEnd;
    CDPoint m_ptPrev;
    CDPoint m_ptPrev2;
    CDPoint m_ptCentre;
    bool m_bCentreSet = false; // m_ptCentre as rotation centre
    CDPoint m_ptFirst;
    CDPoint m_ptCursor;
    CDPoint m_ptLastDelta;
    CDPoint m_ptUnsnapped; // the last release's board point before snapping
    int m_nSegments = 0;
    int m_nChainLayer = 0;
    int m_nLastLayer = 0;
    int m_nLockMode = 0;
    int m_nArcStep = -1;
    int m_nArcDirection = 0;
    bool m_bSwitchBack = false;
    bool m_bSnapItem = false;
    int m_nWiggle = 0;
    int m_bTrackRect = 0;
    bool m_bShowNets = true;
    // F11 turned the rubber lines off: they stay off until F11 again, whatever the edits do.
    bool m_bNetsHidden = false;
    CDRect m_rcSelection;
    CLine* m_pFloatLine = nullptr;
    CLine* m_pFloatLine2 = nullptr;
    CLand* m_pFloatLand = nullptr;
    CVia* m_pFloatVia = nullptr;
    CHole* m_pFloatHole = nullptr;
    CTer* m_pFloatTer = nullptr;
    CArc* m_pFloatArc = nullptr;
    CText* m_pFloatText = nullptr;
    CPart* m_pFloatPart = nullptr;
    CSur* m_pFloatSur = nullptr;
    bool m_bPanTimer = false;
    bool m_bFocusTimer = false;
    bool m_bNetTimer = false;

    // The board helpers every input class uses.
    void Prompt(const char* utf8);
    CDPoint Snap(const CDPoint& point) const;
    CDRect SelectionBounds();
    int CurrentWiringPos();
    bool IsPlaneSheet(CSheet* sheet) const;
    // A chain that ended on a via goes on from it on the cross layer.
    void SendChainTail();

    // The input classes the events are handed to.
    BoardItemInput& Items() { return m_items; }
    BoardPointerInput& Pointer() { return m_pointer; }
    BoardSelectionEdit& Edit() { return m_edit; }

    CDRect m_rcPick; // the pick square of the last F8 press (board units)
    // The reference part of the part-number clicks (CP932 texts).
    struct PartReference
    {
        std::string prefix = "U";
        std::string suffix;
        int number = 0;
        int unit = 0;  // element index when the package has two or more elements, else 0
        int units = 0; // element count
        std::string value;
        std::string name;
    };
    PartReference m_ref;

    // --- Edit commands on the selection (BoardSelectionEdit).
    using NumericMoveValues = BoardSelectionEdit::NumericMoveValues;
    bool CanEditSelection() { return m_edit.CanEditSelection(); }
    bool CanDeleteSelection() { return m_edit.CanDeleteSelection(); }
    bool CanFlipRotate() { return m_edit.CanFlipRotate(); }
    bool CanPaste() const { return m_edit.CanPaste(); }
    void EndClipboardWrite(bool cut, bool written) { m_edit.EndClipboardWrite(cut, written); }
    void DeleteSelection() { m_edit.DeleteSelection(); }
    std::string SelectionText() { return m_edit.SelectionText(); }
    bool PasteText(const std::string& text, bool keepLayers) { return m_edit.PasteText(text, keepLayers); }
    void FlipRotate(int id, bool shift) { m_edit.FlipRotate(id, shift); }
    void NumericMove(const NumericMoveValues& values) { m_edit.NumericMove(values); }
    void DropPaste() { m_edit.DropPaste(); }

private:
    // Release steps.
    void SelectByClick(int flags, const CDPoint& point);
    void MoveStates(int flags, const CDPoint& point);
    void RangeSelection(CPoint point);
    void AttrMoveClick(const CDPoint& point);

    CVELTADoc* m_doc;
    ViewPort& m_port;
    std::map<int, KeyHandler> m_keys;
    bool m_bAutoPan = false;
    BoardItemInput m_items;
    BoardPointerInput m_pointer;
    BoardKeyCommands m_keyCommands;
    BoardSelectionEdit m_edit;
    ReferenceNumbering m_numbering;
};
