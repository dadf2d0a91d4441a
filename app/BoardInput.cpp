/*
 * Turns raw button, key and character events into board edits by running each drawing or editing
 * command as a small state machine keyed on m_nCommand, with m_bInputBusy marking a command half
 * done. The left press records where and which buttons; the release dispatches on the command to
 * zoom picks, part-number clicks, click selection, move and copy steps, paste drops, range
 * selection, attribute moves or item input. Other pointer events go straight to the pointer input,
 * keys go through a map of registered handlers, and selection edits go to the selection edit
 * helper. Items travel between the board, selection and replaced sheet sets of the session's
 * selection. EndCommand returns or commits them, resets every floating item pointer and restores
 * the input command.
 */
#include "app/BoardInput.h"

#include "app/ViewPort.h"
#include "document/DocumentState.h"
#include "document/StepCheck.h"
#include "document/board/Board.h"
#include "document/commands/BoardSession.h"
#include "document/cutter/CutterEdit.h"
#include "document/edit/ItemSplit.h"
#include "document/select/GridSnap.h"
#include "document/select/Selection.h"
#include "document/text/TextSearch.h"
#include "document/toolbar/ToolBarState.h"
#include "document/undo/UndoStore.h"
#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/ItemVisit.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Sur.h"
#include "model/items/SurOutline.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/library/Library.h"
#include "model/sheet/Sheet.h"

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace board_input;

namespace {

// Status prompts shown through Prompt, which drops them while the status bar is hidden.
constexpr const char* kChooseCommand = "コマンドを選択してください";
constexpr const char* kRotateHint = "Rキーで回転 X,Yキーで軸反転";

bool IsInputCommand(int command)
{
    // Relies on the input command ids forming one contiguous range from line to cutter; an id
    // outside it is neither accepted by OnInputCommand nor sent to item input on release.
    return command >= ID_INPUT_LINE && command <= ID_INPUT_CUTTER;
}

} // namespace

// Members are built in declaration order, so the item input exists before the pointer input and
// key commands that take it; each helper gets this object twice, once as its state and once as its
// calls.
BoardInput::BoardInput(BoardSession& session, ViewPort& port)
    : m_session(session), m_port(port), m_items(*this, *this, session, port),
      m_pointer(*this, *this, session, port, m_items),
      m_keyCommands(*this, *this, session, port, m_items, m_pointer), m_edit(*this, *this, session, port),
      m_numbering(*this, *this, session.Undo(), port)
{
    // The keys the machine sends itself; the key commands register the rest.
    RegisterKey(0x1B, [this](int) {
        EndCommand();
        // Returning true makes OnKeyDown report the key as consumed.
        return true;
    });
    // Runs after the 0x1B handler is stored, so a key command registered on the same code replaces
    // it, because RegisterKey overwrites the map entry.
    m_keyCommands.RegisterKeyCommands();
}

BoardInput::~BoardInput() = default;

// --- Pointer events: the pointer input takes them ------------------------------------------------

void BoardInput::OnRButtonDown(int flags, CPoint point)
{
    // The other pointer events keep no state of their own here; the pointer input reads and writes
    // the shared state itself.
    m_pointer.OnRButtonDown(flags, point);
}

void BoardInput::OnRButtonUp(int flags, CPoint point)
{
    m_pointer.OnRButtonUp(flags, point);
}

void BoardInput::OnMButtonDown(int flags, CPoint point)
{
    m_pointer.OnMButtonDown(flags, point);
}

void BoardInput::OnMButtonUp(int flags, CPoint point)
{
    m_pointer.OnMButtonUp(flags, point);
}

void BoardInput::OnMouseMove(int flags, CPoint point)
{
    m_pointer.OnMouseMove(flags, point);
}

void BoardInput::OnMouseWheel(int flags, int delta, CPoint point, bool inside, bool onBar, bool verticalBar)
{
    m_pointer.OnMouseWheel(flags, delta, point, inside, onBar, verticalBar);
}

void BoardInput::OnSetFocus(bool activating)
{
    m_pointer.OnSetFocus(activating);
}

void BoardInput::OnKillFocus(bool leavingProgram)
{
    m_pointer.OnKillFocus(leavingProgram);
}

void BoardInput::OnTimer(int timer)
{
    m_pointer.OnTimer(timer);
}

void BoardInput::RemapRubberPoints()
{
    m_pointer.RemapRubberPoints();
}

void BoardInput::Prompt(const char* utf8)
{
    // A prompt given while the bar is hidden is dropped; nothing here stores it for later.
    if (m_port.IsStatusBarVisible())
        m_port.SetPrompt(utf8);
}

CDPoint BoardInput::Snap(const CDPoint& point) const
{
    // m_bSnapItem goes to the grid snap as is; release handling snaps through here, while the
    // part-number click uses the unsnapped point and the double click snaps with false.
    return m_session.Snap().SnapToGrid(point, m_bSnapItem);
}

CDRect BoardInput::SelectionBounds()
{
    return m_session.Select().GetItemsRect(SheetSet::Selection);
}

int BoardInput::CurrentWiringPos()
{
    CSheet* sheet = m_session.GetBoard().GetCurrentBoardSheet();
    // 0 when there is no current board sheet.
    return sheet ? sheet->GetWLayer() : 0;
}

bool BoardInput::IsPlaneSheet(CSheet* sheet) const
{
    // The negative (plane) layer bit: no vias there.
    return sheet && (sheet->GetType() & 0x8) != 0;
}

// --- Commands ------------------------------------------------------------------------------------

void BoardInput::SaveCommand()
{
    // A range drag is never saved, so whatever interrupts one returns to the command that was
    // running before it.
    if (m_nCommand != ID_RANGE_SELECT)
        m_nSavedCommand = m_nCommand;
}

void BoardInput::RestoreCommand()
{
    m_nCommand = m_nSavedCommand;
    // If the saved command was none and nothing is selected, the input command comes back instead
    // of leaving the machine idle.
    if (m_nCommand == 0 && m_session.Select().IsSelectionEmpty())
        RestoreInputCommand();
}

void BoardInput::RestoreInputCommand()
{
    m_nCommand = m_nInputCommand;
    // The layer combo is filled in its second form only for arc, surface and ter input.
    m_session.ToolBar().FillLayerCombo(m_nCommand == ID_INPUT_ARC || m_nCommand == ID_INPUT_SUR ||
                                       m_nCommand == ID_INPUT_TER);
}

void BoardInput::OnInputCommand(int id)
{
    if (!IsInputCommand(id))
        return;
    // A half-done command is ended first, so its floating items and selection do not carry over
    // into the new one.
    if (m_bInputBusy)
        EndCommand();
    // Any cutter path is dropped unless the cutter itself is being chosen.
    if (id != ID_INPUT_CUTTER)
        m_session.Cutter().DeleteCutterPath(false);
    m_nInputCommand = id;
    m_nCommand = id;
    // Line, arc and surface input start from the default line turret, land input from the default
    // land turret, via input from the default via; the other inputs keep the current ones.
    if (id == ID_INPUT_LINE || id == ID_INPUT_ARC || id == ID_INPUT_SUR)
        m_session.GetBoard().SetCurrentTurret(m_session.GetBoard().GetDefaultLineTurret());
    else if (id == ID_INPUT_LAND)
        m_session.GetBoard().SetCurrentTurret(m_session.GetBoard().GetDefaultLandTurret());
    else if (id == ID_INPUT_VIA)
        m_session.GetBoard().SetCurrentVia(m_session.GetBoard().GetDefaultVia());
    // The turret combo is filled in its second form only for via input.
    m_session.ToolBar().FillTurretCombo(id != ID_INPUT_VIA);
    m_session.ToolBar().FillLayerCombo(id == ID_INPUT_ARC || id == ID_INPUT_SUR || id == ID_INPUT_TER);
    m_port.InvalidateAll();
}

void BoardInput::OnUpdateInputCommand(int id, bool& enabled, bool& checked)
{
    enabled = true;
    // With a selection present and a command running, every input command is greyed out until that
    // command ends.
    if (!m_session.Select().IsSelectionEmpty() && m_nCommand != 0)
        enabled = false;
    // Parts come from the registered library files: without one there is nothing to place.
    if (id == ID_INPUT_PART &&
        (!m_session.GetBoard().HasPartOnEnabled() || CLibrary().ReadLibraryList().empty()))
        enabled = false;
    if (id == ID_INPUT_VIA && !m_session.GetBoard().HasViaOnEnabled())
        enabled = false;
    // Ter input needs a current board sheet whose type has the 0x800000 bit set.
    if (id == ID_INPUT_TER) {
        CSheet* sheet = m_session.GetBoard().GetCurrentBoardSheet();
        if (!sheet || (static_cast<std::uint32_t>(sheet->GetType()) & 0x800000u) == 0)
            enabled = false;
    }
    // Paste never shows as checked, even while it is the current command.
    checked = id == m_nCommand && id != ID_EDIT_PASTE;
}

void BoardInput::OnEditMove(int id)
{
    // Duplicate starts at the copy base pick, attribute move runs as its own command, and every
    // other id starts at the move base pick.
    m_nCommand = id == ID_EDIT_DUPLICATE ? kCopyBase : id == ID_ATTR_MOVE ? int{ID_ATTR_MOVE} : kMoveBase;
    if (id == ID_ATTR_MOVE) {
        // The text selection is reset, then set from the visible board rectangle, before the base
        // point is asked for.
        m_session.TextFind().ResetTextSelection();
        m_session.TextFind().SetTextSelection(m_port.VisibleBoardRect());
    }
    Prompt("基準点を左クリックで指示");
}

bool BoardInput::CanSelectAll()
{
    // No select-all while an input is busy or when the board set counts no items.
    if (m_bInputBusy)
        return false;
    return m_session.Select().CountItems(SheetSet::Board, 0) > 0;
}

void BoardInput::OnSelectAll()
{
    if (!CanSelectAll())
        return;
    // What the board gives up is recorded once, beside what an earlier selection recorded; with
    // nothing selected, what an earlier edit left in the replaced items is no part of it.
    if (m_session.Select().IsSelectionEmpty())
        m_session.Select().ClearSheets(SheetSet::Replaced, true);
    // The board items are first recorded in the replaced set and then moved into the selection, so
    // a move given up can send them back from there, as EndCommandUnheld does.
    m_session.Select().MoveSetItems(SheetSet::Board, SheetSet::Replaced, false, false);
    m_session.Select().MoveSetItems(SheetSet::Board, SheetSet::Selection, true, false);
    SelectionMade();
    m_port.InvalidateAll();
}

void BoardInput::SelectionMade()
{
    if (m_session.Select().IsSelectionEmpty())
        return;
    // The interrupted command is saved once; a selection made during a move or copy base pick
    // keeps that command.
    if (m_nCommand != kMoveBase && m_nCommand != kCopyBase) {
        SaveCommand();
        m_nCommand = kMoveBase;
    }
    // Clearing busy leaves the selection resting; the next release on kMoveBase takes the base
    // point.
    m_bInputBusy = false;
}

int BoardInput::SelectionCommand() const
{
    // For example, a zoom pick 4 begun during a move reports the saved move command, so the
    // selection is treated as the move's.
    return m_nCommand >= 1 && m_nCommand <= 9 ? m_nSavedCommand : m_nCommand;
}

bool BoardInput::HoldsTakenItems() const
{
    const int command = SelectionCommand();
    // False for an empty selection, whatever the command.
    return !m_session.Select().IsSelectionEmpty() &&
           (command == kMoveBase || command == kMoving || command == kCopyBase || command == ID_ATTR_MOVE ||
            command == ID_RANGE_SELECT);
}

void BoardInput::EndCommand()
{
    // A paste given up gives back the selection it replaced: the board is at rest only once that
    // selection ends, not in between, while its items are neither on the board nor selected.
    if (SelectionCommand() == ID_EDIT_PASTE) {
        // hold lives until the return, so the step end stays held through all of EndCommandUnheld,
        // including the return of the replaced selection.
        const StepCheck::Hold hold = m_session.Select().HoldStepEnd();
        EndCommandUnheld();
        return;
    }
    EndCommandUnheld();
}

void BoardInput::EndCommandUnheld()
{
    // The rubber rectangle is erased before any items move.
    m_pointer.DrawRubberRect(false);
    // Read once, before m_nCommand changes below, so every later test uses the command the
    // selection belongs to.
    const int command = SelectionCommand();
    const bool hadSelection = !m_session.Select().IsSelectionEmpty();
    if (hadSelection) {
        // A zoom pick in the middle of a move stands for the move (SelectionCommand).
        const bool moving = command == kMoving || m_bMoveBegun || (command == ID_ATTR_MOVE && m_bInputBusy);
        // m_bMoveBegun keeps a begun move counted as moving even when m_nCommand no longer says
        // kMoving.
        if (HoldsTakenItems() && moving) {
            // A move not finished is undone: the items go back as they were taken up (or last
            // recorded).
            m_session.Select().MoveSetItems(SheetSet::Replaced, SheetSet::Board, true, false);
        } else if (HoldsTakenItems()) {
            // A selection at rest ends where it is: what a turn or flip changed is one step.
            m_edit.EndRestingEdit();
            m_session.Select().MoveSetItems(SheetSet::Selection, SheetSet::Board, true, false);
        }
        m_bShowNets = false;
        // The selection is cleared on every path, and the layer lists are rebuilt because items
        // may have come back to the board.
        m_session.Select().ClearSheets(SheetSet::Selection, command == ID_EDIT_PASTE);
        m_session.GetBoard().BuildLayerLists();
        m_port.InvalidateAll();
    }
    // Every floating item pointer is reset, so the next command starts with none.
    m_pFloatLine = m_pFloatLine2 = nullptr;
    m_pFloatLand = nullptr;
    m_pFloatVia = nullptr;
    m_pFloatHole = nullptr;
    m_pFloatTer = nullptr;
    m_pFloatArc = nullptr;
    m_pFloatText = nullptr;
    m_pFloatPart = nullptr;
    m_pFloatSur = nullptr;
    if (command == ID_EDIT_PASTE) {
        // The selection that was there before the paste comes back, resting, its items still
        // recorded as taken.
        m_session.Select().MoveSetItems(SheetSet::Replaced, SheetSet::Selection, false, false);
        RestoreInputCommand();
        m_bInputBusy = false;
        SelectionMade();
        return;
    }
    // This runs before m_nSegments is zeroed below, which it depends on: only a line chain with
    // placed segments on a chain layer is carried on.
    if (m_nChainLayer != 0 && m_nSegments > 0 && m_nCommand == ID_INPUT_LINE)
        SendChainTail();
    // -1 marks no arc in progress, as the release test m_nArcStep < 0 expects.
    m_nArcStep = -1;
    m_bSwitchBack = false;
    RestoreInputCommand();
    m_bInputBusy = false;
    m_bMoveBegun = false;
    m_nSegments = 0;
}

void BoardInput::SendChainTail()
{
    // A chain that ended on a via goes on from it on the cross layer.
    if (m_session.Undo().GetLastUndoClass() != 5)
        return;
    // Busy is cleared first, then the 'C' handler is run as if that key were pressed; the chain
    // and last layers are then read back from the board.
    m_bInputBusy = false;
    OnKeyDown('C', 0);
    m_nChainLayer = CurrentWiringPos();
    m_nLastLayer = m_session.GetBoard().GetCurrentLayer();
}

// --- Keys ----------------------------------------------------------------------------------------

void BoardInput::RegisterKey(int key, KeyHandler handler)
{
    // A later registration of the same key replaces the earlier handler.
    m_keys[key] = std::move(handler);
}

bool BoardInput::OnKeyDown(int key, int flags)
{
    // Any tip is hidden on every key-down, handled or not.
    m_port.HideTip();
    const auto found = m_keys.find(key);
    // Unregistered keys and empty handlers return false, leaving the key to default handling.
    if (found == m_keys.end() || !found->second)
        return false;
    return found->second(flags);
}

bool BoardInput::OnChar(int ch, bool keypadHeld)
{
    // These four characters are always claimed; they become key-downs only when the keypad is not
    // held, so a keypad press is not handled twice.
    if (ch == '+' || ch == '-' || ch == '/' || ch == ';') {
        if (!keypadHeld)
            OnKeyDown(ch, 0);
        return true;
    }
    if (ch >= '1' && ch <= '9') {
        if (!keypadHeld)
            OnKeyDown((ch & 0x0F) | 0x60, 0);
        return true;
    }
    return false;
}

// --- Hit test ------------------------------------------------------------------------------------

namespace {

// Within a sheet the first kind in this list with a hit wins, so a ter is found before a land, a
// land before a line, and so on.
constexpr int kLayerKinds[] = {KIND_TER, KIND_LAND, KIND_LINE, KIND_ARC, KIND_SUR, KIND_HOLE, KIND_TEXT};

bool ItemHolds(CItemBase* item, const CDPoint& p, bool surfaces)
{
    // A part is found by its bounding rectangle, not here.
    return VisitItem(*item, Overloaded{
                                [&](CSur& sur) { return sur.CheckPoint(p, !surfaces); },
                                [](CPart&) { return false; },
                                [&](ItemClass auto& other) -> bool { return other.CheckPoint(p) != 0; },
                            });
}

CItemBase* FindIn(CSheet& sheet, int kind, const CDPoint& p, bool surfaces, double tolerance)
{
    std::vector<CItemBase*> found;
    // Candidates come from the rectangle built from the point and tolerance, then each is checked
    // exactly; the first that holds wins, in the order the sheet returned them.
    sheet.GetItemsIn(kind, CDRect(p, tolerance), found);
    for (CItemBase* item : found) {
        if (ItemHolds(item, p, surfaces))
            return item;
    }
    return nullptr;
}

} // namespace

CItemBase* BoardInput::HitTest(const CDPoint& point, int& layer, int mode, bool surfaces)
{
    // The tolerance is clamped to at least 1e-6, so a zero or negative setting is never used as
    // is.
    const double tolerance = std::max(m_session.State().GetHitTolerance(), 1e-6);
    const SheetSet set = mode == 2 ? SheetSet::Selection : SheetSet::Board;
    // A click selects on the enabled layers only, as a rectangle does: the selection goes back to
    // the board on those, and an item taken from a layer only shown would not come back.
    const auto& layers = mode == board_input::kHitEditable ? m_session.GetBoard().GetEnableList()
                                                           : m_session.GetBoard().GetDisplayList();
    // Vias and parts live on the LAYER_MAX sheet of the chosen set, not on the wiring layers.
    CSheet* viaParts = m_session.Select().GetSetSheet(set, LAYER_MAX);
    // Part numbering looks only at parts, by the search rectangle alone, and takes the first one
    // found.
    if (m_nCommand == ID_PART_NUMBER_CLICK) {
        if (!viaParts)
            return nullptr;
        std::vector<CItemBase*> found;
        viaParts->GetItemsIn(KIND_PART, CDRect(point, tolerance), found);
        layer = LAYER_MAX;
        return found.empty() ? nullptr : found.front();
    }
    // Mode 11 searches only the current selection sheet and reports the current layer.
    if (mode == 11) {
        CSheet* work = m_session.GetBoard().GetCurrentSelectionSheet();
        if (!work)
            return nullptr;
        for (int kind : kLayerKinds) {
            if (CItemBase* item = FindIn(*work, kind, point, surfaces, tolerance)) {
                layer = m_session.GetBoard().GetCurrentLayer();
                return item;
            }
        }
        return nullptr;
    }
    // Vias are tried before any layer, and only when their sheet is displayed.
    if (viaParts && viaParts->GetLayer().display) {
        if (CItemBase* via = FindIn(*viaParts, KIND_VIA, point, surfaces, tolerance)) {
            layer = LAYER_MAX;
            return via;
        }
    }
    // Layers are tried in list order; the first layer with a hit of any kind wins.
    for (const auto& entry : layers) {
        CSheet* sheet = m_session.Select().GetSetSheet(set, entry.second);
        if (!sheet)
            continue;
        for (int kind : kLayerKinds) {
            if (CItemBase* item = FindIn(*sheet, kind, point, surfaces, tolerance)) {
                layer = entry.second;
                return item;
            }
        }
    }
    // Parts come last and are hit anywhere inside their bounding rectangle, so an item over a part
    // is preferred to the part.
    if (viaParts && viaParts->GetLayer().display) {
        std::vector<CItemBase*> parts;
        viaParts->GetItemsIn(KIND_PART, CDRect(point, tolerance), parts);
        for (CItemBase* part : parts) {
            if (part->GetBoundingRect().PtInRect(point)) {
                layer = LAYER_MAX;
                return part;
            }
        }
    }
    return nullptr;
}

CSur* BoardInput::FindSurfaceUnder()
{
    CSheet* sheet = m_session.GetBoard().GetCurrentBoardSheet();
    if (!sheet)
        return nullptr;
    // Surfaces of the current layer are scanned in sheet order; one counts only if m_ptFirst is
    // inside it and not on its outline frame.
    for (POSITION pos = sheet->GetFirstItemPos(KIND_SUR); pos;) {
        auto* sur = static_cast<CSur*>(sheet->GetNextItem(KIND_SUR, pos));
        if (sur->CheckPoint(m_ptFirst, false) && !SurOutline(*sur).GetFrameItem(m_ptFirst))
            return sur;
    }
    return nullptr;
}

int BoardInput::SelectAtPoint(const CDPoint& point)
{
    int layer = 0;
    // Only the board is searched, on the editable layers, never the selection.
    CItemBase* item = HitTest(point, layer, board_input::kHitEditable, false);
    if (!item)
        return 0;
    m_session.Select().SelectItem(item, layer);
    m_port.InvalidateBoardRect(SelectionBounds());
    // The count is of the whole selection, not this item alone; the double click opens modify only
    // when it is exactly 1.
    return m_session.Select().CountItems(SheetSet::Selection, 0);
}

// --- Left button ---------------------------------------------------------------------------------

void BoardInput::OnLButtonDown(int flags, CPoint point)
{
    // While presses are being swallowed the state is zeroed, so the matching release is ignored
    // too.
    if (m_bIgnoreLeft) {
        m_nButtonState = 0;
        return;
    }
    // Shift and Ctrl together count as both buttons: flags 13 (left, Shift, Ctrl) becomes 3, as is
    // a left and right press, flags 3, and either starts the gesture.
    m_nButtonState = (flags & 0xC) == 0xC ? 3 : flags;
    m_port.CapturePointer(true);
    if ((m_nButtonState & 3) == 3) {
        m_nButtonState = 3;
        m_bZoomWindow = 0;
        // Only a command above the zoom picks 1 to 9 is saved, so a gesture begun during a zoom
        // pick keeps the command beneath it.
        if (m_nCommand > 9)
            SaveCommand();
        m_nCommand = kGesture;
    } else if (m_bZoomWindow) {
        m_bZoomWindow = 0;
        SaveCommand();
        m_nCommand = kZoomWindowDrag;
    }
    // The press is kept in device and board terms; zoom picks and range selection measure from
    // m_ptPress.
    m_ptPress = point;
    m_ptPressBoard = m_port.DeviceToBoard(point);
    m_ptRubber = point;
}

void BoardInput::OnLButtonUp(int flags, CPoint point)
{
    // A release while the right button is down, or without a recorded press, does nothing.
    if ((flags & MK_RBUTTON) || m_nButtonState == 0)
        return;
    m_port.CapturePointer(false);
    const CDPoint unsnapped = m_port.DeviceToBoard(point);
    m_ptUnsnapped = unsnapped;
    const CDPoint board = Snap(unsnapped);
    // Zoom picks get the device points of press and release, not board ones.
    if (m_nCommand >= 1 && m_nCommand <= 9) {
        m_pointer.DrawRubberRect(false);
        m_port.ZoomAction(m_nCommand, point, m_ptPress);
        m_nButtonState = 0;
        return;
    }
    if (m_nCommand == ID_PART_NUMBER_CLICK) {
        m_numbering.Click(unsnapped, flags);
        m_nButtonState = 0;
        return;
    }
    const bool selectionEmpty = m_session.Select().IsSelectionEmpty();
    // A Shift or Ctrl click selects only when no arc, input, move, copy, range drag or paste is in
    // progress.
    if (m_nArcStep < 0 && !m_bInputBusy && m_nCommand != kMoving && m_nCommand != kCopying &&
        m_nCommand != ID_RANGE_SELECT && m_nCommand != ID_EDIT_PASTE &&
        (flags & (MK_SHIFT | MK_CONTROL)) != 0) {
        SelectByClick(flags, board);
    } else if ((flags & MK_CONTROL) && (m_nCommand == kMoving || m_nCommand == ID_EDIT_PASTE)) {
        if (m_nCommand == ID_EDIT_PASTE) {
            // For a paste, the replaced items are recorded as deleted and the replaced set is
            // emptied.
            m_session.Undo().StoreUndo(SheetSet::Replaced, UndoKind::Deleted);
            m_session.Select().ClearSheets(SheetSet::Replaced, true);
        } else {
            // The move so far is kept: recorded like a finished move, so that undo can bring the
            // originals back; the moved items, as recorded, are what the copies start from, and
            // are recorded no second time.
            m_session.Undo().StoreSelectionEdit();
        }
        m_nCommand = kCopyBase;
        m_bMoveBegun = false;
        // MoveStates then runs on kCopyBase at once, so this same click also takes the base point
        // for the copies.
        MoveStates(flags, board);
    } else if (m_nCommand == kMoveBase || m_nCommand == kMoving || m_nCommand == kCopyBase ||
               m_nCommand == kCopying) {
        MoveStates(flags, board);
    } else if (m_nCommand == ID_EDIT_PASTE) {
        m_edit.DropPaste();
    } else if (m_nCommand == ID_RANGE_SELECT) {
        RangeSelection(point);
    } else if (m_nCommand == ID_ATTR_MOVE) {
        AttrMoveClick(board);
    } else if (IsInputCommand(m_nCommand)) {
        // A click that finds the selection out of step with the busy flag places nothing.
        if (selectionEmpty == m_bInputBusy) {
            m_nButtonState = 0;
            return;
        }
        m_items.Click(flags, board);
    }
    // Every path that reaches here ends the press.
    m_nButtonState = 0;
}

void BoardInput::SelectByClick(int flags, const CDPoint& point)
{
    int layer = 0;
    bool selected = false;
    // A hit in the selection deselects; otherwise the click selects from the board.
    if (HitTest(point, layer, 2, false)) {
        // What goes back is the item as it now is: the change so far is a step of its own. With
        // no change the selection holds the items as taken up again, new ones: the hit is looked
        // for among them.
        m_edit.KeepRestingEdit();
        CItemBase* hit = HitTest(point, layer, 2, false);
        if (!hit)
            return;
        // Ctrl removes one item; a Shift click removes the whole chain through the point.
        if (flags & MK_CONTROL)
            m_session.Select().DeselectItem(hit, layer);
        else
            m_session.Select().DeselectChain(point, layer, false);
        m_port.InvalidateAll();
        if (m_session.Select().IsSelectionEmpty()) {
            RestoreInputCommand();
            Prompt(kChooseCommand);
        }
        return;
    }
    CItemBase* hit = HitTest(point, layer, board_input::kHitEditable, false);
    if (!hit)
        return;
    if (flags & MK_CONTROL) {
        // Ctrl selects only the hit item, and a line or arc copy is marked checked.
        CItemBase* copy = m_session.Select().SelectItem(hit, layer);
        if (CLine* line = ItemAs<CLine>(copy))
            line->SetCheck(true);
        else if (CArc* arc = ItemAs<CArc>(copy))
            arc->SetCheck(true);
        selected = copy != nullptr;
    } else if (CLine* line = ItemAs<CLine>(hit)) {
        const CDPoint start = line->GetStartPoint();
        const CDPoint end = line->GetEndPoint();
        selected = m_session.Select().SelectChain(start, layer, false);
        // The call stands first in the ||, so it runs even when the start point already selected
        // something.
        selected = m_session.Select().SelectChain(end, layer, false) || selected;
    } else if (CArc* arc = ItemAs<CArc>(hit)) {
        // An arc selects the chain from its start point only.
        selected = m_session.Select().SelectChain(arc->GetStartPoint(), layer, false);
    } else {
        selected = m_session.Select().SelectItem(hit, layer) != nullptr;
    }
    if (selected) {
        // The click becomes the base point of the move that SelectionMade sets up.
        m_ptBase = point;
        SelectionMade();
        m_port.InvalidateAll();
    }
}

void BoardInput::MoveStates(int /*flags*/, const CDPoint& point)
{
    // Two releases per move: kMoveBase takes the base point and starts moving, kMoving drops the
    // items; kCopying repeats for each copy until the command ends.
    switch (m_nCommand) {
    case kMoveBase:
        if (m_session.Select().IsSelectionEmpty()) {
            RestoreInputCommand();
            return;
        }
        Prompt(kRotateHint);
        m_rcSelection = SelectionBounds();
        m_ptBase = point;
        m_ptCentre = point;
        m_bInputBusy = true;
        m_bTrackRect = m_session.Select().IsSelectionMarked(true) ? 0 : 1;
        m_nCommand = kMoving;
        m_bMoveBegun = true;
        return;
    case kMoving:
        if (!m_session.Select().IsSelectionUnchanged()) {
            // A via or part moved exactly onto an identical one leaves the board with one, as
            // reading the board keeps one.
            m_session.Select().TakeStacked();
        }
        // The change is recorded for undo before the items go back to the board and the replaced
        // set, which held the originals, is emptied.
        m_session.Undo().StoreSelectionChange();
        m_session.Select().MoveSetItems(SheetSet::Selection, SheetSet::Board, true, false);
        m_session.Select().ClearSheets(SheetSet::Replaced, true);
        m_session.GetBoard().BuildLayerLists();
        m_bInputBusy = false;
        m_bMoveBegun = false;
        m_port.InvalidateAll();
        RestoreInputCommand();
        return;
    case kCopyBase: {
        Prompt(kRotateHint);
        // The items stay on the board as they now are: a turn at rest is recorded before copies
        // are dropped. A via or part that lands exactly on an identical one (a paste made the
        // base of copies where it was copied) leaves the board with one, as a drop does; the
        // selection keeps it for the copies that follow.
        std::vector<Selection::StackedItem> stacked = m_session.Select().TakeStacked();
        m_edit.KeepRestingEdit();
        m_session.Select().MoveSetItems(SheetSet::Selection, SheetSet::Board, false, false);
        m_session.Select().PutBackStacked(stacked);
        m_session.Select().SetSelectionCheck();
        // Copy names advance by one for each set of copies.
        m_session.SplitEdit().IncrementCopyNames(1);
        m_rcSelection = SelectionBounds();
        m_ptBase = point;
        m_ptCentre = point;
        m_bInputBusy = true;
        m_nCommand = kCopying;
        m_port.InvalidateAll();
        return;
    }
    case kCopying: {
        const CDRect bounds = SelectionBounds();
        // Example: centre (10,10), release (15,12): the selection moves by (5,2) before the copies
        // drop; with neither the point nor the bounds changed, nothing is offset.
        if (point != m_ptCentre || bounds != m_rcSelection) {
            const CDSize d = point - m_ptCentre;
            m_session.Select().OffsetSelection(CDPoint(d.cx, d.cy), 0, false);
            m_ptCentre = point;
        }
        m_edit.DropCopies();
        m_session.SplitEdit().IncrementCopyNames(1);
        m_rcSelection = SelectionBounds();
        m_port.InvalidateAll();
        return;
    }
    default:
        return;
    }
}

void BoardInput::RangeSelection(CPoint point)
{
    m_pointer.DrawRubberRect(false);
    // Both corners come from device points, the press and this release.
    const CDPoint a = m_port.DeviceToBoard(m_ptPress);
    const CDPoint b = m_port.DeviceToBoard(point);
    CDRect rect(a, b);
    rect.NormalizeRect();
    // A click with no drag gives an empty rectangle and selects nothing new, though an existing
    // selection still decides what follows.
    if (!rect.IsRectEmpty()) {
        // Items the rectangle takes out of the selection go back as they now are.
        m_edit.KeepRestingEdit();
        m_session.Select().SelectInRect(rect);
    }
    if (!m_session.Select().IsSelectionEmpty()) {
        SelectionMade();
        m_port.InvalidateAll();
    } else {
        RestoreInputCommand();
        Prompt(kChooseCommand);
    }
    // The layer combo returns to its first form on both outcomes.
    m_session.ToolBar().FillLayerCombo(false);
}

void BoardInput::AttrMoveClick(const CDPoint& point)
{
    // The first click takes the base point; the second applies the offset to the attributes and
    // commits.
    if (!m_bInputBusy) {
        Prompt(kRotateHint);
        m_ptBase = point;
        m_ptCentre = point;
        m_bInputBusy = true;
        return;
    }
    // Example: base (20,5), second click (26,5): the attributes move by (6,0).
    const CDSize d = point - m_ptCentre;
    m_session.Select().OffsetSelectionAttr(CDPoint(d.cx, d.cy));
    m_session.Undo().StoreSelectionChange();
    m_session.Select().MoveSetItems(SheetSet::Selection, SheetSet::Board, true, false);
    m_session.Select().ClearSheets(SheetSet::Replaced, true);
    m_bInputBusy = false;
    m_port.InvalidateAll();
    RestoreInputCommand();
    Prompt(kChooseCommand);
}

// --- Double click ----------------------------------------------------------------------------------

void BoardInput::OnLButtonDblClk(int flags, CPoint point)
{
    // Ignored with other buttons or modifiers held, and during part input and part numbering.
    if (flags != MK_LBUTTON || m_nCommand == ID_INPUT_PART || m_nCommand == ID_PART_NUMBER_CLICK)
        return;
    // A double click never ends a move that has already changed the selection.
    if ((m_nCommand == kMoveBase || m_nCommand == kMoving) && !m_session.Select().IsSelectionUnchanged())
        return;
    if (m_bInputBusy && !m_session.Select().IsSelectionEmpty()) {
        switch (m_nCommand) {
        case ID_INPUT_LINE:
        case ID_INPUT_SUR:
            // Line and surface input act only when the floating line has zero length; with
            // segments already placed, the double click is replayed as one more press and release.
            if (m_pFloatLine && m_pFloatLine->GetStartPoint() == m_pFloatLine->GetEndPoint()) {
                if (m_nSegments > 0) {
                    OnLButtonDown(MK_LBUTTON, point);
                    OnLButtonUp(MK_LBUTTON, point);
                    return;
                }
                m_items.DeleteFloatingLines();
            } else {
                return;
            }
            break;
        case ID_INPUT_LAND:
        case ID_INPUT_VIA:
        case ID_INPUT_HOLE:
        case ID_INPUT_TER:
            m_items.DeleteFloatingItems();
            break;
        case ID_INPUT_ARC:
            // An arc with segments placed ignores the double click.
            if (m_nSegments > 0)
                return;
            m_items.DeleteFloatingItems();
            m_nArcStep = -1;
            break;
        case ID_INPUT_CUTTER:
            // Cutter input never goes on to select; it only drops a zero-length floating line.
            if (m_pFloatLine && m_pFloatLine->GetStartPoint() == m_pFloatLine->GetEndPoint())
                m_items.DeleteFloatingLines();
            return;
        default:
            break;
        }
    }
    // Whatever was selected goes back to the board before the item under the pointer is selected.
    m_session.Select().MoveSetItems(SheetSet::Selection, SheetSet::Board, true, false);
    if (m_nCommand == kMoving)
        RestoreInputCommand();
    const CDPoint board = m_session.Snap().SnapToGrid(m_port.DeviceToBoard(point), false);
    m_nButtonState = 0;
    m_bInputBusy = false;
    // Exactly one item selected opens the modify command on it; its selection then goes back to
    // the board.
    if (SelectAtPoint(board) == 1) {
        SaveCommand();
        m_port.RunCommand(ID_MODIFY);
        m_session.Select().MoveSetItems(SheetSet::Selection, SheetSet::Board, true, false);
    }
    m_port.InvalidateAll();
}
