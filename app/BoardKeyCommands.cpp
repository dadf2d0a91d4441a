/*
 * Binds keyboard keys to board editing actions: RegisterKeyCommands gives the input machine one
 * handler per key code, and each handler returns true when it used the key and false to let it
 * pass on. Handlers read and change the shared input state (command, floating line and arc
 * pointers, lock mode, arc step, cursor). They then repaint through the view port and refresh the
 * status text. Floating-pair rebuilds and step backs go to BoardItemInput, crosshair and rubber
 * redraws to BoardPointerInput, and document changes to the session's selection, undo, toolbar,
 * snap and net services. The registered lambdas hold this, so they are only usable while this
 * object lives.
 */
#include "app/BoardKeyCommands.h"

#include "app/BoardInputCalls.h"
#include "app/BoardInputCodes.h"
#include "app/BoardInputState.h"
#include "app/BoardItemInput.h"
#include "app/BoardPointerInput.h"

#include "app/ViewPort.h"
#include "document/DocumentState.h"
#include "document/board/Board.h"
#include "document/commands/BoardCommands.h"
#include "document/commands/BoardSession.h"
#include "document/cutter/CutterEdit.h"
#include "document/edit/ItemSplit.h"
#include "document/nets/NetBinding.h"
#include "document/parts/PlacedParts.h"
#include "document/select/GridSnap.h"
#include "document/select/Selection.h"
#include "document/text/TextSearch.h"
#include "document/toolbar/ToolBarState.h"
#include "document/undo/UndoStore.h"
#include "model/items/Arc.h"
#include "model/items/ItemVisit.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/PartComposer.h"
#include "model/items/Sur.h"
#include "model/items/Via.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetEditor.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Key codes of the rows.
enum : int
{
    // Values are Windows virtual-key codes. Left, Up, Right and Down run 0x25 to 0x28, and keypad
    // 1 to 9 run 0x61 to 0x69, which lets RegisterKeyCommands register each run with a loop.
    kKeyBackspace = 0x08,
    kKeyEnter = 0x0D,
    kKeyShift = 0x10,
    kKeySpace = 0x20,
    kKeyPageUp = 0x21,
    kKeyPageDown = 0x22,
    kKeyLeft = 0x25,
    kKeyUp = 0x26,
    kKeyRight = 0x27,
    kKeyDown = 0x28,
    kKeyDelete = 0x2E,
    kKeySlash = 0x2F,
    kKeyApps = 0x5D,
    kKeyPad1 = 0x61,
    kKeyPad9 = 0x69,
    kKeyPadPlus = 0x6B,
    kKeyPadMinus = 0x6D,
    kKeyPadSlash = 0x6F,
    kKeyF5 = 0x74,
    kKeyF6 = 0x75,
    kKeyF7 = 0x76,
    kKeyF8 = 0x77,
    kKeyF11 = 0x7A,
    kKeyF14 = 0x7D,
    kKeyScrollLock = 0x91,
    kKeyOemPlus = 0xBB,
    kKeyOemMinus = 0xBD
};

// Type bit on a line or arc that makes the handlers here refresh its dimension (SetDimension or
// ChangeDimension) after its geometry changes.
constexpr int kNamed = 0x1000;
// Arc type bit that D flips; in arc input its value is also copied to m_nArcDirection.
constexpr int kClockwise = 0x100;
// Marks the second line of a floating pair when the arc input hands back to line input.
constexpr int kFloatCopy = 0x80;
// Sheet type bit that G searches the wiring layers for.
constexpr int kNegativeLayer = 0x8;

// A null rect counts as nothing, so an accumulator that starts null takes the first real rect as
// it is instead of being stretched towards it; two null rects give a null rect.
CDRect Joined(CDRect a, const CDRect& b)
{
    if (a.IsRectNull())
        return b;
    if (b.IsRectNull())
        return a;
    CDRect u;
    u.UnionRect(&a, &b);
    return u;
}

// Assumes the item input command ids are contiguous from ID_INPUT_LINE to ID_INPUT_CUTTER; an id
// outside that run is not treated as item input by Delete.
bool IsItemInput(int command)
{
    return command >= ID_INPUT_LINE && command <= ID_INPUT_CUTTER;
}

} // namespace

using namespace board_input;

// Only stores references; all the objects belong to the caller.
BoardKeyCommands::BoardKeyCommands(BoardInputState& state, BoardInputCalls& machine, BoardSession& session,
                                   ViewPort& port, BoardItemInput& items, BoardPointerInput& pointer)
    : m_in(state), m_machine(machine), m_session(session), m_port(port), m_items(items), m_pointer(pointer)
{
}

// The view gets the command first. Only when it declines, the id lies in the cutter range and a
// cutter edit is possible, does the document's cutter run it, followed by a full repaint. In any
// other case the command has no effect.
void BoardKeyCommands::SendViewCommand(int id)
{
    if (m_port.RunCommand(id))
        return;
    // The view does not take the cutter edits: they are the document's.
    if (id >= ID_CUTTER_DIVIDE && id <= ID_CUTTER_TRIM && m_session.Cutter().CanCutterEdit()) {
        m_session.Cutter().OnCutterEdit(id);
        m_port.InvalidateAll();
    }
}

// Must run before the machine dispatches keys; a later RegisterKey for the same code depends on
// the machine's handling of duplicates.
void BoardKeyCommands::RegisterKeyCommands()
{
    m_machine.RegisterKey(kKeyBackspace, [this](int) { return KeyBackspace(); });
    m_machine.RegisterKey(kKeyEnter, [this](int flags) { return KeyClick(false, flags); });
    m_machine.RegisterKey(kKeyApps, [this](int flags) { return KeyClick(true, flags); });
    m_machine.RegisterKey(kKeyShift, [this](int flags) { return KeyShift(flags); });
    // Auto-repeat is refused, so a held Space toggles the caption once and the repeats pass on.
    m_machine.RegisterKey(kKeySpace, [this](int flags) {
        if (flags & kAutoRepeat)
            return false;
        m_port.ToggleCaption();
        return true;
    });
    m_machine.RegisterKey(kKeyPageUp, [this](int flags) { return KeyPage(true, flags); });
    m_machine.RegisterKey(kKeyPageDown, [this](int flags) { return KeyPage(false, flags); });
    // One lambda per arrow key, each capturing its own code so KeyArrow knows the direction.
    for (int key = kKeyLeft; key <= kKeyDown; ++key)
        m_machine.RegisterKey(key, [this, key](int flags) { return KeyArrow(key, flags); });
    m_machine.RegisterKey(kKeyDelete, [this](int) { return KeyDelete(); });
    m_machine.RegisterKey(kKeySlash, [this](int) { return KeySlash(); });
    m_machine.RegisterKey(kKeyPadSlash, [this](int) { return KeySlash(); });
    m_machine.RegisterKey('A', [this](int flags) { return KeySwitchArc(flags); });
    m_machine.RegisterKey('C', [this](int) { return KeyCross(); });
    m_machine.RegisterKey('D', [this](int) { return KeyD(); });
    // Needs at least one selected item and no input in progress; the current command is saved
    // before the modify command starts.
    m_machine.RegisterKey('E', [this](int) {
        if (m_in.m_bInputBusy || m_session.Select().CountItems(SheetSet::Selection, 0) == 0)
            return false;
        m_machine.SaveCommand();
        m_port.RunCommand(ID_MODIFY);
        return true;
    });
    // Needs a non-empty current selection sheet, no busy input and arc step -1, meaning no arc
    // input is under way.
    m_machine.RegisterKey('F', [this](int) {
        CSheet* sel = m_session.GetBoard().GetCurrentSelectionSheet();
        if (!sel || sel->IsEmpty() || m_in.m_bInputBusy || m_in.m_nArcStep != -1)
            return false;
        m_port.RunCommand(ID_SURFACE_CONVERT);
        return true;
    });
    m_machine.RegisterKey('G', [this](int flags) { return KeyG(flags); });
    // Consumed even when neither the view nor the cutter takes the trim.
    m_machine.RegisterKey('H', [this](int) {
        SendViewCommand(ID_CUTTER_TRIM);
        return true;
    });
    m_machine.RegisterKey('J', [this](int) { return KeyJ(); });
    m_machine.RegisterKey('L', [this](int) { return KeyL(); });
    m_machine.RegisterKey('O', [this](int) { return KeyO(); });
    m_machine.RegisterKey('P', [this](int) {
        if (m_session.Select().IsSelectionEmpty())
            return false;
        m_port.PostFrameCommand(ID_MAKE_PART);
        return true;
    });
    m_machine.RegisterKey('R', [this](int) { return KeyFlipRotate('R'); });
    m_machine.RegisterKey('X', [this](int) { return KeyFlipRotate('X'); });
    m_machine.RegisterKey('Y', [this](int) { return KeyFlipRotate('Y'); });
    m_machine.RegisterKey('S', [this](int) {
        m_port.PostFrameCommand(ID_MERGE_SPLIT_PART);
        return true;
    });
    // The flag is handed to SnapToGrid by J, so it switches snapping to items for that key.
    m_machine.RegisterKey('T', [this](int) {
        m_in.m_bSnapItem = !m_in.m_bSnapItem;
        return true;
    });
    m_machine.RegisterKey('W', [this](int) { return KeyW(); });
    // The keypad code itself (0x61 to 0x69) is passed on as the text origin position.
    for (int key = kKeyPad1; key <= kKeyPad9; ++key)
        m_machine.RegisterKey(key, [this, key](int) { return KeyTextOrigin(key); });
    // '+' and '-' from either keyboard; the main keyboard's come as their characters.
    for (int key : {static_cast<int>('+'), static_cast<int>(kKeyPadPlus), static_cast<int>(kKeyOemPlus)})
        m_machine.RegisterKey(key, [this](int) { return KeyPlusMinus(1); });
    for (int key : {static_cast<int>('-'), static_cast<int>(kKeyPadMinus), static_cast<int>(kKeyOemMinus)})
        m_machine.RegisterKey(key, [this](int) { return KeyPlusMinus(-1); });
    // F6 and F7 differ only in the arrow end they pass (1 or 2).
    m_machine.RegisterKey(kKeyF5, [this](int flags) { return KeyDimension(flags); });
    m_machine.RegisterKey(kKeyF6, [this](int flags) { return KeyArrowHeads(1, flags); });
    m_machine.RegisterKey(kKeyF7, [this](int flags) { return KeyArrowHeads(2, flags); });
    m_machine.RegisterKey(kKeyF8, [this](int) { return KeyPick(); });
    m_machine.RegisterKey(kKeyF11, [this](int) { return KeyNets(); });
    // The auto-pan switch is the program's own; the keyboard's lock state is not read.
    for (int key : {static_cast<int>(kKeyF14), static_cast<int>(kKeyScrollLock)}) {
        m_machine.RegisterKey(key, [this](int) {
            m_in.m_bAutoPan = !m_in.m_bAutoPan;
            // Switching auto-pan off also stops a pan timer that is running, so the view does not
            // keep scrolling.
            if (!m_in.m_bAutoPan && m_in.m_bPanTimer) {
                m_port.KillTimer(ViewPort::kPanTimer);
                m_in.m_bPanTimer = false;
            }
            m_port.ShowStatusText(m_in.m_ptCursor);
            return true;
        });
    }
}

// --- Backspace, Enter, Shift, pages, arrows, Delete --------------------------------------------------

bool BoardKeyCommands::KeyBackspace()
{
    // Nothing to take back before the first fixed segment. Three cases follow: line or surface
    // input with floating items, arc input, and cutter input whose path sheet holds lines while
    // the current selection is empty.
    if (m_in.m_nSegments == 0)
        return false;
    CSheet* sel = m_session.GetBoard().GetCurrentSelectionSheet();
    const bool holds = sel && !sel->IsEmpty();
    if (holds && (m_in.m_nCommand == ID_INPUT_LINE || m_in.m_nCommand == ID_INPUT_SUR)) {
        // The second line goes first. Each one's area is invalidated while the item still exists,
        // and its pointer is cleared so StepBackSegment starts with no floating lines.
        for (CLine** line : {&m_in.m_pFloatLine2, &m_in.m_pFloatLine}) {
            if (*line) {
                m_port.InvalidateBoardRect((*line)->GetBoundingRect());
                m_session.Select().DeleteSelectedItem(*line);
                *line = nullptr;
            }
        }
        m_items.StepBackSegment();
        return true;
    }
    if (holds && m_in.m_nCommand == ID_INPUT_ARC) {
        // Arc steps 2 and 4 float an arc; the other steps float the radius line.
        CItemBase* floating = (m_in.m_nArcStep == 2 || m_in.m_nArcStep == 4)
                                  ? static_cast<CItemBase*>(m_in.m_pFloatArc)
                                  : static_cast<CItemBase*>(m_in.m_pFloatLine);
        if (floating) {
            m_port.InvalidateBoardRect(floating->GetBoundingRect());
            m_session.Select().DeleteSelectedItem(floating);
        }
        // Clears whichever pointer held the deleted item so it does not dangle.
        if (floating == m_in.m_pFloatArc)
            m_in.m_pFloatArc = nullptr;
        else
            m_in.m_pFloatLine = nullptr;
        m_items.StepBackSegment();
        return true;
    }
    // In cutter input the path lines live in the LAYER_MAX selection sheet and are deleted from it
    // directly rather than through the selection service.
    CSheet* path = m_session.GetBoard().GetSelectionSheet(LAYER_MAX);
    if (!holds && m_in.m_nCommand == ID_INPUT_CUTTER && path && path->GetCount(ID_INPUT_LINE) > 0) {
        for (CLine** line : {&m_in.m_pFloatLine2, &m_in.m_pFloatLine}) {
            if (*line) {
                m_port.InvalidateBoardRect((*line)->GetBoundingRect());
                path->DeleteLine(**line);
                *line = nullptr;
            }
        }
        m_items.StepBackSegment();
        return true;
    }
    return false;
}

bool BoardKeyCommands::KeyClick(bool right, int flags)
{
    // A click of the button at the cursor, with the modifiers held now.
    const int mods = flags & (MK_SHIFT | MK_CONTROL);
    const CPoint at = m_port.CursorPoint();
    if (right) {
        m_machine.OnRButtonDown(MK_RBUTTON | mods, at);
        m_machine.OnRButtonUp(mods, at);
    } else {
        m_machine.OnLButtonDown(MK_LBUTTON | mods, at);
        m_machine.OnLButtonUp(mods, at);
    }
    return true;
}

bool BoardKeyCommands::KeyShift(int flags)
{
    // Refused while idle, so Shift reaches other handlers.
    if (!m_in.m_bInputBusy)
        return false;
    // Only even arc steps from 0 upward float an arc.
    if (m_in.m_nCommand == ID_INPUT_ARC && m_in.m_nArcStep >= 0 && m_in.m_nArcStep % 2 == 0 &&
        m_in.m_pFloatArc) {
        // An arc whose start and end angles lie within 0.001 of each other is already closed and
        // is left as it is; the status text is still refreshed.
        if (std::fabs(m_in.m_pFloatArc->GetStartAngle() - m_in.m_pFloatArc->GetEndAngle()) >= 0.001) {
            const CDRect before = m_in.m_pFloatArc->GetBoundingRect();
            m_in.m_pFloatArc->SetCircle();
            if (m_in.m_pFloatArc->GetType() & 0x4000)
                m_in.m_pFloatArc->ChangeDimension();
            m_port.InvalidateBoardRect(Joined(before, m_in.m_pFloatArc->GetBoundingRect()));
        }
        m_port.ShowStatusText(m_in.m_ptCursor);
        return true;
    }
    // A held Shift repeats: the coordinates switch once per press.
    if (!(flags & kAutoRepeat))
        m_port.ToggleRelative();
    m_port.ShowStatusText(m_in.m_ptCursor);
    return true;
}

bool BoardKeyCommands::KeyPage(bool up, int flags)
{
    // Without Shift the keys zoom around the cursor. For example ZoomPercent 25 gives a step of
    // 1.25, so Page Up scales by 1.25 and Page Down by 0.8.
    if (!(flags & MK_SHIFT)) {
        const double step = 1.0 + m_port.ZoomPercent() * 0.01;
        const double scale = m_session.GetBoard().GetCoordScale();
        // The zoom point is the cursor in whole logical units.
        const CDPoint at(std::trunc(m_in.m_ptCursor.x * scale) / scale,
                         std::trunc(m_in.m_ptCursor.y * scale) / scale);
        m_port.ZoomAtBoard(at, up ? step : 1.0 / step);
        m_port.ViewChanged();
        // Zooming moves every board point on screen, so the rubber points are mapped again.
        m_pointer.RemapRubberPoints();
        return true;
    }
    // With Shift during surface input after a fixed segment the key is swallowed, so the selection
    // numbers cannot change in the middle of a surface.
    if (m_in.m_nCommand == ID_INPUT_SUR && m_in.m_nSegments >= 1)
        return true;
    // Ctrl is passed through; only without Ctrl do the item input commands also step their toolbar
    // combo. The via command is flagged separately.
    m_session.ToolBar().StepSelectionNumbers(up ? 1 : 0, (flags & MK_CONTROL) != 0);
    if (!m_session.Select().IsSelectionEmpty())
        m_in.m_rcSelection = m_machine.SelectionBounds();
    if (!(flags & MK_CONTROL)) {
        switch (m_in.m_nCommand) {
        case ID_INPUT_LINE:
        case ID_INPUT_LAND:
        case ID_INPUT_PART:
        case ID_INPUT_ARC:
        case ID_INPUT_VIA:
        case ID_INPUT_SUR:
        case ID_INPUT_CUTTER:
            m_session.ToolBar().StepToolCombo(up, m_in.m_nCommand == ID_INPUT_VIA);
            break;
        default:
            break;
        }
    }
    m_port.ShowStatusText(m_in.m_ptCursor);
    return true;
}

bool BoardKeyCommands::KeyArrow(int key, int flags)
{
    const bool attr = m_in.m_nCommand == ID_ATTR_MOVE;
    // Attribute moves step by the attribute grid and snap with SnapAttrPoint; everything else uses
    // grid -1 and SnapToGrid.
    const tagGRID grid = attr ? m_session.GetBoard().GetGrid(m_session.GetBoard().GetAttrGrid())
                              : m_session.GetBoard().GetGrid(-1);
    const bool horizontal = key == kKeyLeft || key == kKeyRight;
    double step = horizontal ? grid.xPitch : grid.yPitch;
    // Shift multiplies the pitch by the port's line division for longer jumps.
    if (flags & MK_SHIFT)
        step *= m_port.LineDivision();
    auto snap = [this, attr](const CDPoint& p) {
        return attr ? m_session.Snap().SnapAttrPoint(p, false) : m_session.Snap().SnapToGrid(p, false);
    };
    // The step starts from the snapped cursor, so an off-grid cursor lands on the grid. For
    // example, if 3.2 snaps to 3.0 with pitch 0.5, Right gives x = 3.5.
    const CDPoint p = snap(m_in.m_ptCursor);
    m_port.MoveCursorToBoard(m_in.m_ptCursor);
    const double sign = (key == kKeyRight || key == kKeyUp) ? 1.0 : -1.0;
    if (horizontal)
        m_in.m_ptCursor.x = p.x + sign * step;
    else
        m_in.m_ptCursor.y = p.y + sign * step;
    // The cursor stays on the board.
    const CDSize board = m_session.GetBoard().GetBoardSize();
    double& c = horizontal ? m_in.m_ptCursor.x : m_in.m_ptCursor.y;
    const double limit = horizontal ? board.cx : board.cy;
    // A step past an edge is clamped to 0 or the board size and snapped again, so the cursor never
    // leaves the board.
    if (c > limit || c < 0.0) {
        c = c > limit ? limit : 0.0;
        m_in.m_ptCursor = snap(m_in.m_ptCursor);
    }
    // When the new point can be shown the status is all that changes. Otherwise the crosshair and
    // rubber rect are erased and the view scrolls by the same step in the same direction.
    if (m_port.MoveCursorToBoard(m_in.m_ptCursor)) {
        m_port.ShowStatusText(m_in.m_ptCursor);
        return true;
    }
    m_pointer.DrawCrosshair(false);
    m_pointer.DrawRubberRect(false);
    m_port.ScrollByBoard(horizontal ? sign * step : 0.0, horizontal ? 0.0 : sign * step);
    m_port.ViewChanged();
    m_pointer.RemapRubberPoints();
    m_port.ShowStatusText(m_in.m_ptCursor);
    return true;
}

bool BoardKeyCommands::KeyDelete()
{
    // Needs at least one selected item.
    if (m_session.Select().CountItems(SheetSet::Selection, 0) == 0)
        return false;
    // Not while an item floats or a move or copy runs.
    if (IsItemInput(m_in.m_nCommand) || m_in.m_nCommand == kMoving || m_in.m_nCommand == kCopying)
        return false;
    m_port.RunCommand(ID_EDIT_DELETE);
    return true;
}

// --- Locks: L, / and + -----------------------------------------------------------------------------

bool BoardKeyCommands::KeySlash()
{
    // Only in line input with a lock already on. Setting 2 and sending L lets the lock cycle wrap
    // to 0, so / switches the lock off.
    if (m_in.m_nCommand != ID_INPUT_LINE || m_in.m_nLockMode == 0)
        return false;
    m_in.m_nLockMode = 2;
    m_machine.OnKeyDown('L', 0);
    return true;
}

bool BoardKeyCommands::KeyL()
{
    // Idle in the move-base command, L moves items between layers. Busy line or surface input
    // cycles the lock of the floating segment, and every other case cycles the lock of selected
    // arcs.
    if (!m_in.m_bInputBusy && m_in.m_nCommand == kMoveBase) {
        m_port.RunCommand(ID_LAYER_MOVE);
    } else if (m_in.m_bInputBusy && (m_in.m_nCommand == ID_INPUT_LINE || m_in.m_nCommand == ID_INPUT_SUR)) {
        LockFloatingSegment();
    } else {
        LockArcs();
    }
    // The cursor goes to the locked end in all three branches.
    m_in.m_ptCursor = m_in.m_ptEnd;
    m_port.ShowStatusText(m_in.m_ptCursor);
    return true;
}

void BoardKeyCommands::LockFloatingSegment()
{
    // The lock cycles 0, 1, 2, 0 even when no line floats.
    m_in.m_nLockMode = m_in.m_nLockMode >= 2 ? 0 : m_in.m_nLockMode + 1;
    if (!m_in.m_pFloatLine)
        return;
    // The bend from the cursor end under the new lock.
    switch (m_in.m_nLockMode) {
    case 1:
        // m_ptPrev2 holds the cursor end, m_ptCentre the anchor, and m_ptEnd becomes the bend.
        m_in.m_ptEnd = m_in.m_pFloatLine->LockPoint(m_in.m_ptPrev2);
        break;
    case 2:
        m_in.m_ptEnd = m_in.m_ptPrev2;
        // The corner keeps the longer leg first. With anchor (0,0) and cursor end (5,2), |2| <=
        // |5| gives the bend (5,0), a horizontal leg then a vertical one.
        if (std::fabs(m_in.m_ptPrev2.y - m_in.m_ptCentre.y) <=
            std::fabs(m_in.m_ptPrev2.x - m_in.m_ptCentre.x))
            m_in.m_ptEnd.y = m_in.m_ptCentre.y;
        else
            m_in.m_ptEnd.x = m_in.m_ptCentre.x;
        break;
    default:
        m_in.m_ptEnd = m_in.m_ptPrev2;
        break;
    }
    // The old areas of both lines join the new ones, so the old drawing is erased as well.
    CDRect dirty = m_in.m_pFloatLine->GetBoundingRect();
    if (m_in.m_pFloatLine2) {
        dirty = Joined(dirty, m_in.m_pFloatLine2->GetBoundingRect());
        // The second line starts at the new bend, so the pair stays joined.
        m_in.m_pFloatLine2->SetStartPoint(m_in.m_ptEnd);
        dirty = Joined(dirty, m_in.m_pFloatLine2->GetBoundingRect());
    }
    m_in.m_ptPrev = m_in.m_ptEnd;
    m_in.m_pFloatLine->SetEndPoint(m_in.m_ptEnd);
    if (m_in.m_pFloatLine->GetType() & kNamed)
        m_in.m_pFloatLine->SetDimension(m_session.GetBoard().GetDimensionStyle());
    m_port.InvalidateBoardRect(Joined(dirty, m_in.m_pFloatLine->GetBoundingRect()));
}

void BoardKeyCommands::LockArcs()
{
    // Without arcs in the current selection sheet the lock mode is not changed.
    CSheet* sel = m_session.GetBoard().GetCurrentSelectionSheet();
    if (!sel || sel->GetCount(ID_INPUT_ARC) == 0)
        return;
    m_in.m_nLockMode = m_in.m_nLockMode >= 2 ? 0 : m_in.m_nLockMode + 1;
    if (m_in.m_nCommand == ID_INPUT_ARC) {
        if (!m_in.m_pFloatArc)
            return;
        const CDRect before = m_in.m_pFloatArc->GetBoundingRect();
        const double end = m_in.m_pFloatArc->GetEndAngle();
        // The lock mode decides how the end angle follows m_ptEnd; a repaint happens only when the
        // angle really changed.
        m_in.m_pFloatArc->SetEndAngle(m_in.m_ptEnd, m_in.m_nLockMode);
        if (m_in.m_pFloatArc->GetEndAngle() != end)
            m_port.InvalidateBoardRect(Joined(before, m_in.m_pFloatArc->GetBoundingRect()));
        return;
    }
    // Outside arc input each selected arc that passes CheckEdge is offset under the lock; the
    // others are skipped.
    for (POSITION pos = sel->GetFirstArcPos(); pos;) {
        CArc* arc = sel->GetNextArc(pos);
        // One end selected: that end follows the lock.
        if (!arc->CheckEdge())
            continue;
        const CDRect before = arc->GetBoundingRect();
        arc->Offset(m_in.m_ptEnd, m_in.m_nLockMode);
        m_port.InvalidateBoardRect(Joined(before, arc->GetBoundingRect()));
    }
}

bool BoardKeyCommands::KeyPlusMinus(int step)
{
    // In part number click mode the keys step the reference number, which never goes below 0.
    if (m_in.m_nCommand == ID_PART_NUMBER_CLICK) {
        m_in.m_ref.number = std::max(0, m_in.m_ref.number + step);
        m_port.ShowStatusText(m_in.m_ptCursor);
        return true;
    }
    // Minus in line input is not handled here and falls through to the copy names below.
    if (step > 0 && m_in.m_nCommand == ID_INPUT_LINE) {
        // 0 and 2 become 1, 1 becomes 2.
        if (m_in.m_nLockMode == 2)
            m_in.m_nLockMode = 0;
        m_machine.OnKeyDown('L', 0);
        return true;
    }
    // Changed names can change text extents, so a tracked selection rect is measured again.
    m_session.SplitEdit().IncrementCopyNames(step);
    if (m_in.m_bTrackRect)
        m_in.m_rcSelection = m_machine.SelectionBounds();
    return true;
}

// --- A, C, D ---------------------------------------------------------------------------------------

bool BoardKeyCommands::KeySwitchArc(int flags)
{
    // Works only while input is busy. A switches line or surface input to an arc from the bend
    // and, when the radius line floats (arc step 3), back again.
    if (!m_in.m_bInputBusy)
        return false;
    CSheet* sel = m_session.GetBoard().GetCurrentSelectionSheet();
    if (!sel)
        return false;
    // Without Shift the input is marked to switch back.
    m_in.m_bSwitchBack = !(flags & MK_SHIFT);
    if (m_in.m_nCommand == ID_INPUT_LINE || m_in.m_nCommand == ID_INPUT_SUR) {
        m_in.m_bShowNets = false;
        if (m_in.m_pFloatLine)
            m_port.InvalidateBoardRect(m_in.m_pFloatLine->GetBoundingRect());
        if (m_in.m_pFloatLine2)
            m_port.InvalidateBoardRect(m_in.m_pFloatLine2->GetBoundingRect());
        // The floating pair goes; a radius line from the anchor to the bend floats instead.
        m_session.Select().ClearSheets(SheetSet::Selection, false);
        m_in.m_pFloatLine2 = nullptr;
        m_in.m_pFloatLine = sel->NewLine(m_in.m_ptCentre, m_in.m_ptEnd, 0, 0);
        if (m_in.m_pFloatLine)
            m_port.InvalidateBoardRect(m_in.m_pFloatLine->GetBoundingRect());
        // Step 3 with m_nInputCommand remembering line or surface input lets the second A return
        // to it.
        m_in.m_nArcStep = 3;
        m_in.m_nInputCommand = m_in.m_nCommand;
        m_in.m_nCommand = ID_INPUT_ARC;
        return true;
    }
    if (m_in.m_nCommand != ID_INPUT_ARC || m_in.m_nArcStep != 3 || !m_in.m_pFloatLine)
        return false;
    // The radius line takes the current turret before it is copied, so both lines of the new pair
    // share it.
    m_in.m_pFloatLine->SetTurretNo(m_session.GetBoard().GetCurrentTurret());
    CLine copy(*m_in.m_pFloatLine);
    copy.SetStartPoint(m_in.m_ptEnd);
    copy.ModifyType(kFloatCopy, 0);
    m_in.m_pFloatLine2 = sel->NewLine(copy);
    m_in.m_nArcStep = -1;
    m_in.m_bShowNets = false;
    m_in.m_ptPrev = m_in.m_ptPrev2 = m_in.m_ptEnd;
    // Any remembered command other than line or surface input returns to line input;
    // m_nInputCommand then records that the chain came from an arc.
    m_in.m_nCommand = (m_in.m_nInputCommand == ID_INPUT_LINE || m_in.m_nInputCommand == ID_INPUT_SUR)
                          ? m_in.m_nInputCommand
                          : ID_INPUT_LINE;
    m_in.m_nInputCommand = ID_INPUT_ARC;
    m_port.InvalidateBoardRect(m_in.m_pFloatLine->GetBoundingRect());
    // One step back and L forward again: the lock stays and applies to the new segment.
    m_in.m_nLockMode = m_in.m_nLockMode == 0 ? 2 : m_in.m_nLockMode - 1;
    m_machine.OnKeyDown('L', 0);
    return true;
}

bool BoardKeyCommands::CutterChamfer(int commandId)
{
    // The selection sheet is used only to count the targets and is emptied in every case. The edit
    // runs only when at least two items were picked; with fewer it returns false, so the caller
    // can fall back.
    m_session.Select().SelectCutterTargets(1);
    CSheet* sel = m_session.GetBoard().GetCurrentSelectionSheet();
    const int n = sel ? sel->GetItemCount() : 0;
    if (sel)
        sel->DeleteContents();
    if (n >= 2) {
        SendViewCommand(commandId);
        return true;
    }
    return false;
}

bool BoardKeyCommands::KeyCross()
{
    CSheet* path = m_session.GetBoard().GetBoardSheet(LAYER_MAX);
    // In cutter input with path lines, C chamfers, and with fewer than two targets it switches to
    // the cross layer instead.
    if (m_in.m_nCommand == ID_INPUT_CUTTER && path && path->GetCount(ID_INPUT_LINE) > 0) {
        if (!CutterChamfer(ID_CUTTER_CHAMFER)) {
            m_session.ToolBar().SwitchToCrossLayer();
            m_session.ToolBar().FillLayerCombo(false);
            m_port.InvalidateAll();
        }
        return true;
    }
    // While busy, only line, land, text, arc, hole and terminal input may change layer; other
    // commands pass the key on.
    if (m_in.m_bInputBusy && m_in.m_nCommand != ID_INPUT_LINE && m_in.m_nCommand != ID_INPUT_LAND &&
        m_in.m_nCommand != ID_INPUT_TEXT && m_in.m_nCommand != ID_INPUT_ARC &&
        m_in.m_nCommand != ID_INPUT_HOLE && m_in.m_nCommand != ID_INPUT_TER)
        return false;
    // A floating pair goes over to the cross layer with the input.
    const bool pair = m_in.m_bInputBusy && m_in.m_pFloatLine && m_in.m_nCommand == ID_INPUT_LINE;
    // The anchor and turret are read before the floating lines are deleted, because the pair is
    // rebuilt from them on the new layer.
    const CDPoint anchor = m_in.m_ptCentre;
    const int turret = pair ? m_in.m_pFloatLine->GetTurretNo() : 0;
    if (pair)
        m_items.DeleteFloatingLines();
    m_session.ToolBar().SwitchToCrossLayer();
    m_session.ToolBar().FillLayerCombo(false);
    if (pair)
        m_items.StartFloatingPair(anchor, turret);
    m_port.InvalidateAll();
    return true;
}

bool BoardKeyCommands::KeyD()
{
    // Needs a lock on, a bend that differs from the cursor end, and both floating lines.
    if (m_in.m_nCommand == ID_INPUT_LINE || m_in.m_nCommand == ID_INPUT_SUR) {
        // Bend flip: the corner goes to the other side of the segment.
        if (!m_in.m_bInputBusy || m_in.m_nLockMode == 0 || m_in.m_ptEnd == m_in.m_ptPrev2 ||
            !m_in.m_pFloatLine || !m_in.m_pFloatLine2)
            return false;
        CDRect dirty = Joined(m_in.m_pFloatLine->GetBoundingRect(), m_in.m_pFloatLine2->GetBoundingRect());
        // The bend is mirrored across the diagonal. With anchor (0,0), cursor end (5,2) and bend
        // (5,0), d = (0,2) and the new bend is (0,2), so the vertical leg comes first.
        const CDSize d = m_in.m_ptPrev2 - m_in.m_ptEnd;
        const CDPoint bend(m_in.m_ptCentre.x + d.cx, m_in.m_ptCentre.y + d.cy);
        m_in.m_ptPrev = bend;
        m_in.m_pFloatLine->SetEndPoint(bend);
        if (m_in.m_pFloatLine->GetType() & kNamed)
            m_in.m_pFloatLine->SetDimension(m_session.GetBoard().GetDimensionStyle());
        m_in.m_pFloatLine2->SetStartPoint(bend);
        m_in.m_ptEnd = bend;
        dirty = Joined(dirty,
                       Joined(m_in.m_pFloatLine->GetBoundingRect(), m_in.m_pFloatLine2->GetBoundingRect()));
        m_port.InvalidateBoardRect(dirty);
        m_port.ShowStatusText(m_in.m_ptCursor);
        return true;
    }
    if (m_in.m_nCommand == ID_INPUT_ARC) {
        if (!m_in.m_bInputBusy || m_in.m_nArcStep < 0 || m_in.m_nArcStep % 2 != 0 || !m_in.m_pFloatArc)
            return false;
        const CDRect before = m_in.m_pFloatArc->GetBoundingRect();
        // Flips the clockwise bit. The new direction is kept in m_nArcDirection for the arcs input
        // after this one.
        m_in.m_pFloatArc->ModifyType(~m_in.m_pFloatArc->GetType() & kClockwise, kClockwise);
        m_in.m_nArcDirection = m_in.m_pFloatArc->GetType() & kClockwise;
        if (m_in.m_pFloatArc->GetType() & kNamed)
            m_in.m_pFloatArc->ChangeDimension();
        m_port.InvalidateBoardRect(Joined(before, m_in.m_pFloatArc->GetBoundingRect()));
        return true;
    }
    // In cutter input D divides.
    if (m_in.m_nCommand == ID_INPUT_CUTTER) {
        SendViewCommand(ID_CUTTER_DIVIDE);
        return true;
    }
    if (m_session.Select().CountItems(SheetSet::Selection, ID_INPUT_ARC) == 0)
        return false;
    // Reset so that ForSelectedLinesAndArcs rebuilds the selection rect from the flipped arcs
    // alone.
    m_in.m_rcSelection = CDRect();
    // Only arcs reach the callback, so the cast holds.
    ForSelectedLinesAndArcs(true, [](CItemBase* item) {
        auto* arc = static_cast<CArc*>(item);
        arc->ModifyType(~arc->GetType() & kClockwise, kClockwise);
        if (arc->GetType() & kNamed)
            arc->ChangeDimension();
    });
    return true;
}

// Goes through the selection sheet of every enabled layer. The rects of the sheets are gathered
// before f changes anything, and each changed item's new bounds are added to m_rcSelection as it
// stands. A caller wanting only the new bounds clears it first, as D does. The repaint covers old
// and new areas.
void BoardKeyCommands::ForSelectedLinesAndArcs(bool arcsOnly, const std::function<void(CItemBase*)>& f)
{
    CDRect old;
    for (const auto& entry : m_session.GetBoard().GetEnableList()) {
        CSheet* sheet = m_session.GetBoard().GetSelectionSheet(entry.second);
        if (!sheet || sheet->IsEmpty())
            continue;
        old = Joined(old, sheet->GetBoundingRect());
        for (int kind : {KIND_LINE, KIND_ARC}) {
            if (arcsOnly && kind == KIND_LINE)
                continue;
            for (POSITION pos = sheet->GetFirstItemPos(kind); pos;) {
                CItemBase* item = sheet->GetNextItem(kind, pos);
                f(item);
                item->ResetBounding();
                m_in.m_rcSelection = Joined(m_in.m_rcSelection, item->GetBoundingRect());
            }
        }
        // Item geometry changed, so the sheet's index is marked stale.
        sheet->InvalidateIndex();
    }
    m_port.InvalidateBoardRect(Joined(old, m_in.m_rcSelection));
}

// --- G, J, O, W --------------------------------------------------------------------------------------

bool BoardKeyCommands::KeyG(int flags)
{
    CSheet* vias = m_session.GetBoard().GetSelectionSheet(LAYER_MAX);
    // Shift or Ctrl with selected vias changes them; otherwise, or when none are selected, G opens
    // the grid drop-down.
    if ((flags & (MK_SHIFT | MK_CONTROL)) && vias && vias->GetCount(ID_INPUT_VIA) > 0) {
        // The plane layer nearest the bottom (Shift) or the top (Ctrl) of the wiring list.
        const int count = m_session.GetBoard().GetWireLayerCount();
        int found = 0;
        for (int i = 1; i <= count && found == 0; ++i) {
            // Shift walks from the last wiring position down and Ctrl from the first up; for 4
            // layers Shift tries 4, 3, 2, 1. With both held Shift wins.
            const int pos = (flags & MK_SHIFT) ? count + 1 - i : i;
            CSheet* sheet = m_session.GetBoard().GetBoardSheet(m_session.GetBoard().GetWireLayer(pos));
            if (sheet && (sheet->GetType() & kNegativeLayer))
                found = pos;
        }
        // When no layer carries the bit the key is consumed and the vias stay as they are.
        if (found == 0)
            return true;
        for (POSITION pos = vias->GetFirstViaPos(); pos;) {
            CVia* via = vias->GetNextVia(pos);
            const CDRect before = via->GetBoundingRect();
            via->InvertWire(found);
            via->ResetBounding();
            m_port.InvalidateBoardRect(Joined(before, via->GetBoundingRect()));
        }
        // Not undoable, but the board did change.
        m_session.State().ForceModified();
        return true;
    }
    m_session.ToolBar().OnToolBarDropDown(ID_GRID_SETTINGS);
    return true;
}

bool BoardKeyCommands::KeyJ()
{
    // The cursor snaps to the grid, and to items when T has enabled that. The layer found by the
    // hit test is not used.
    const CDPoint point = m_session.Snap().SnapToGrid(m_in.m_ptCursor, m_in.m_bSnapItem);
    int layer = 0;
    CItemBase* hit = m_machine.HitTest(point, layer, 0, false);
    if (!hit)
        return true;
    CSheet* board = m_session.GetBoard().GetBoardSheet(LAYER_MAX);
    if (!board)
        return true;
    // A via under the cursor is removed, after the undo step is stored while it still exists.
    // Deletion goes by a copy, and the rect is read before it.
    if (CVia* via = ItemAs<CVia>(hit)) {
        const CDRect rect = via->GetBoundingRect();
        m_session.Undo().StoreUndoForItem(via, UndoKind::Deleted);
        const CVia gone(*via);
        board->DeleteVia(gone);
        m_port.InvalidateBoardRect(rect);
    } else if (m_session.Commands().CanPlaceVia(point, true)) {
        // A board item, not a floating one: the input keeps no pointer to it, as an undo frees it.
        if (CVia* via = board->NewVia(point, m_session.GetBoard().GetCurrentVia(),
                                      static_cast<int>(m_session.GetBoard().GetViaLayerMask()))) {
            m_session.Undo().StoreUndoForItem(via, UndoKind::Added);
            m_port.InvalidateBoardRect(via->GetBoundingRect());
        }
    } else {
        return true;
    }
    // Shown rubber lines are rebuilt, since a via changes the connections.
    if (m_in.m_bShowNets)
        m_session.Nets().MakeRubberLines();
    return true;
}

bool BoardKeyCommands::KeyO()
{
    if (m_in.m_nCommand == ID_INPUT_CUTTER) {
        SendViewCommand(ID_CUTTER_OFFSET);
        return true;
    }
    CSheet* viaParts = m_session.GetBoard().GetSelectionSheet(LAYER_MAX);
    // Needs exactly one selected item, and it must be the part in the LAYER_MAX selection sheet.
    if (m_session.Select().CountItems(SheetSet::Selection, 0) != 1 || !viaParts ||
        viaParts->GetCount(ID_INPUT_PART) != 1)
        return false;
    // The selected part; the input keeps no pointer to it, as the end of the selection frees it (in
    // part input it is the floating part already).
    CPart* part = viaParts->GetHeadPart();
    // A part with type bit 0x80 is not moved, yet the key is still consumed.
    if (!part || (part->GetType() & 0x80))
        return true;
    const int layer = m_session.GetBoard().PartLayerToLayer(0x2000000, (part->GetType() & 0x10) == 0, false);
    // GetNextOrg moves the part's origin to the next point: read the origin first.
    const CDPoint origin = part->GetOrg();
    const CDPoint next = PartComposer(*part).GetNextOrg(layer);
    // The part is shifted by origin minus next. For example, origin (10,10) and next (12,10) give
    // (-2,0), so the new origin lands where the old one was, and the selection rect moves with it.
    const CDSize offset = origin - next;
    const CDRect before = part->GetBoundingRect();
    part->Offset(CDPoint(offset.cx, offset.cy), false);
    m_in.m_rcSelection.OffsetRect(offset.cx, offset.cy);
    m_port.InvalidateBoardRect(Joined(before, part->GetBoundingRect()));
    return true;
}

bool BoardKeyCommands::KeyW()
{
    CSheet* sel = m_session.GetBoard().GetCurrentSelectionSheet();
    CSheet* board = m_session.GetBoard().GetCurrentBoardSheet();
    // Needs every item in the current selection to be a surface, no busy input and no arc step.
    if (!sel || !board || sel->IsEmpty() || m_in.m_bInputBusy || m_in.m_nArcStep != -1 ||
        sel->GetCount(ID_INPUT_SUR) != sel->GetItemCount())
        return false;
    // before: the selection and the containers as they were; after: the containers with windows.
    CSheet before(SHEET_WORK);
    CSheet after(SHEET_WORK);
    before = *sel;
    // t holds r when their union is t itself.
    auto contains = [](CSur* outer, CDRect r) {
        CDRect t = outer->GetBoundingRect();
        CDRect u;
        u.UnionRect(&t, &r);
        return u == t;
    };
    std::vector<CSur> skipped;
    for (POSITION pos = sel->GetFirstSurPos(); pos;) {
        CSur* s = sel->GetNextSur(pos);
        const CDRect r = s->GetBoundingRect();
        CSur* target = nullptr;
        // A container that an earlier surface already moved to after is used again, so two windows
        // in one surface share one copy.
        for (POSITION p = after.GetFirstSurPos(); p && !target;) {
            CSur* t = after.GetNextSur(p);
            if (contains(t, r))
                target = t;
        }
        if (!target) {
            CSur* container = nullptr;
            for (POSITION p = board->GetFirstSurPos(); p && !container;) {
                CSur* t = board->GetNextSur(p);
                if (contains(t, r))
                    container = t;
            }
            if (!container) {
                skipped.push_back(*s);
                continue;
            }
            // The container goes in its original form into before and as a copy into after, which
            // gets the window. It is removed from the board so that after can replace it.
            before.NewSur(*container);
            target = after.NewSur(*container);
            const CSur gone(*container);
            m_port.InvalidateBoardRect(container->GetBoundingRect());
            board->DeleteSur(gone);
        }
        if (target) {
            target->NewWindow(*s);
            target->ResetBounding();
        }
    }
    // If no selected surface had a container nothing changes and the selection stays.
    if (after.IsEmpty())
        return true;
    // A surface that fits in no other one is not lost: it goes back to the board as it was, so
    // the step only holds the surfaces that became windows and their containers.
    for (const CSur& sur : skipped)
        before.DeleteSur(sur);
    // The pair is stored before the board changes, so undo can swap the containers back.
    m_session.Undo().StoreUndoForItem(&before, UndoKind::Replaced);
    m_session.Undo().StoreUndoForItem(&after, UndoKind::Replacement);
    m_port.InvalidateBoardRect(after.GetBoundingRect());
    *board += after;
    // Clearing the selection drops the selected surfaces; the ones that fit nowhere are then added
    // back to the board.
    m_session.Select().ClearSheets(SheetSet::Selection, false);
    for (const CSur& sur : skipped)
        board->NewSur(sur);
    // Closing the step clears the floating surface pointer and restores the input command.
    m_in.m_pFloatSur = nullptr;
    m_machine.RestoreInputCommand();
    m_port.InvalidateAll();
    return true;
}

// --- R, X, Y; keypad; F5 to F11 -----------------------------------------------------------------------

bool BoardKeyCommands::KeyFlipRotate(int key)
{
    // In cutter input with path lines, R first tries a fillet; with fewer than two targets it
    // falls through to rotation.
    if (key == 'R' && m_in.m_nCommand == ID_INPUT_CUTTER) {
        CSheet* path = m_session.GetBoard().GetBoardSheet(LAYER_MAX);
        if (path && path->GetCount(ID_INPUT_LINE) > 0 && CutterChamfer(ID_CUTTER_FILLET))
            return true;
    }
    // Refused with nothing selected or during line, arc or surface input, where the keys belong to
    // the floating items.
    if (m_session.Select().CountItems(SheetSet::Selection, 0) == 0 || m_in.m_nCommand == ID_INPUT_LINE ||
        m_in.m_nCommand == ID_INPUT_ARC || m_in.m_nCommand == ID_INPUT_SUR)
        return false;
    m_port.RunCommand(key == 'R'   ? static_cast<int>(ID_ROTATE)
                      : key == 'X' ? static_cast<int>(ID_FLIP_X)
                                   : static_cast<int>(ID_FLIP_Y));
    return true;
}

bool BoardKeyCommands::KeyTextOrigin(int key)
{
    // Terminal input does not take the keypad.
    if (m_in.m_nCommand == ID_INPUT_TER)
        return false;
    const CDRect old = m_machine.SelectionBounds();
    // In an attribute move, ChangeTextOrg gets 1 instead of 0.
    const int also = m_in.m_nCommand == ID_ATTR_MOVE ? 1 : 0;
    for (const auto& entry : m_session.GetBoard().GetDisplayList()) {
        CSheet* sheet = m_session.GetBoard().GetSelectionSheet(entry.second);
        // The LAYER_MAX sheet is left out of the display list pass and done once afterwards, so it
        // is changed exactly once even if no display entry maps to it.
        if (sheet && !sheet->IsEmpty() && sheet != m_session.GetBoard().GetSelectionSheet(LAYER_MAX)) {
            SheetEditor(*sheet).ChangeTextOrg(key, also);
            sheet->InvalidateIndex();
        }
    }
    if (CSheet* viaParts = m_session.GetBoard().GetSelectionSheet(LAYER_MAX)) {
        SheetEditor(*viaParts).ChangeTextOrg(key, also);
        viaParts->InvalidateIndex();
    }
    // Moving text origins changes part extents, so the part rects are reset before the selection
    // is measured again.
    m_session.Parts().ResetPartBoundRects(SheetSet::Selection);
    m_in.m_rcSelection = m_machine.SelectionBounds();
    m_port.InvalidateBoardRect(Joined(old, m_in.m_rcSelection));
    return true;
}

bool BoardKeyCommands::KeyDimension(int flags)
{
    const tagDIMS style = m_session.GetBoard().GetDimensionStyle();
    const bool shift = (flags & MK_SHIFT) != 0;
    auto toggle = [&style, shift](CItemBase* item) {
        VisitItem(*item, Overloaded{
                             [&](CLine& line) {
                                 // A dimensioned line loses the bits in 0x7000. Otherwise Shift
                                 // chooses which of two bit patterns is applied, and SetDimension
                                 // then lays the dimension out in the board's style.
                                 if (line.GetType() & kNamed) {
                                     line.ModifyType(0, 0x7000);
                                 } else {
                                     line.ModifyType(shift ? 0x5000 : 0x3000, shift ? 0x2000 : 0x4000);
                                     line.SetDimension(style);
                                 }
                             },
                             [&](CArc& arc) {
                                 // Arcs are dimensioned the same way, with Shift ignored.
                                 if (arc.GetType() & kNamed) {
                                     arc.ModifyType(0, 0x5000);
                                 } else {
                                     arc.ModifyType(0x5000, 0);
                                     arc.SetDimension(style);
                                 }
                             },
                             Ignore<CLand, CPart, CVia, CText, CHole, CSur, CTer>{},
                         });
    };
    // During line or arc input only the floating item toggles: the arc at steps 2 and 4, otherwise
    // the floating line.
    if (m_in.m_bInputBusy && (m_in.m_nCommand == ID_INPUT_LINE || m_in.m_nCommand == ID_INPUT_ARC)) {
        CItemBase* item = m_in.m_pFloatLine;
        if (m_in.m_nCommand == ID_INPUT_ARC && (m_in.m_nArcStep == 2 || m_in.m_nArcStep == 4))
            item = m_in.m_pFloatArc;
        if (!item)
            return false;
        const CDRect before = item->GetBoundingRect();
        toggle(item);
        item->ResetBounding();
        // Only line input keeps the selection rect on the floating item.
        if (m_in.m_nCommand == ID_INPUT_LINE)
            m_in.m_rcSelection = item->GetBoundingRect();
        m_port.InvalidateBoardRect(Joined(before, item->GetBoundingRect()));
        return true;
    }
    // Outside busy input the key is refused in arc or surface input and without selected lines or
    // arcs.
    if (m_in.m_nCommand == ID_INPUT_ARC || m_in.m_nCommand == ID_INPUT_SUR ||
        m_session.Select().CountItems(SheetSet::Selection, ID_INPUT_LINE) +
                m_session.Select().CountItems(SheetSet::Selection, ID_INPUT_ARC) ==
            0)
        return false;
    ForSelectedLinesAndArcs(false, toggle);
    return true;
}

bool BoardKeyCommands::KeyArrowHeads(int which, int flags)
{
    const tagDIMS style = m_session.GetBoard().GetDimensionStyle();
    // Shift passes dot = true to SetArrow, and which is 1 for F6 and 2 for F7.
    const bool dot = (flags & MK_SHIFT) != 0;
    auto set = [&style, which, dot](CItemBase* item) {
        VisitItem(*item, Overloaded{
                             [&](CLine& line) { line.SetArrow(which, style, dot); },
                             [&](CArc& arc) { arc.SetArrow(which, style, dot); },
                             Ignore<CLand, CPart, CVia, CText, CHole, CSur, CTer>{},
                         });
    };
    // In line input the floating line gets the arrow; in arc input only a floating arc at an even
    // step does.
    if (m_in.m_bInputBusy && m_in.m_nCommand == ID_INPUT_LINE && m_in.m_pFloatLine) {
        const CDRect before = m_in.m_pFloatLine->GetBoundingRect();
        set(m_in.m_pFloatLine);
        m_in.m_pFloatLine->ResetBounding();
        m_port.InvalidateBoardRect(Joined(before, m_in.m_pFloatLine->GetBoundingRect()));
        return true;
    }
    if (m_in.m_nCommand == ID_INPUT_ARC) {
        if (!m_in.m_bInputBusy || m_in.m_nArcStep < 0 || m_in.m_nArcStep % 2 != 0 || !m_in.m_pFloatArc)
            return false;
        const CDRect before = m_in.m_pFloatArc->GetBoundingRect();
        set(m_in.m_pFloatArc);
        m_in.m_pFloatArc->ResetBounding();
        m_port.InvalidateBoardRect(Joined(before, m_in.m_pFloatArc->GetBoundingRect()));
        return true;
    }
    // Otherwise the selected lines and arcs are changed, except in surface input.
    if (m_in.m_nCommand == ID_INPUT_SUR ||
        m_session.Select().CountItems(SheetSet::Selection, ID_INPUT_LINE) +
                m_session.Select().CountItems(SheetSet::Selection, ID_INPUT_ARC) ==
            0)
        return false;
    ForSelectedLinesAndArcs(false, set);
    return true;
}

bool BoardKeyCommands::KeyPick()
{
    const bool empty = m_session.Select().IsSelectionEmpty();
    // In range select with nothing selected F8 passes.
    if (m_in.m_nCommand == ID_RANGE_SELECT && empty)
        return false;
    // With a selection F8 starts an attribute move and clicks at the centre of the rect that the
    // previous pick stored in m_rcPick.
    if (!empty) {
        if (m_in.m_bInputBusy)
            return false;
        m_machine.OnEditMove(ID_ATTR_MOVE);
        const CPoint at = m_port.BoardToDevice(m_in.m_rcPick.CenterPoint());
        m_machine.OnLButtonDown(MK_LBUTTON, at);
        m_machine.OnLButtonUp(0, at);
        return true;
    }
    // The pick square: 10 pixels round the cursor, never left of or above the client area.
    const CPoint c = m_port.CursorPoint();
    // With the cursor at (4,30) the square runs from (0,20) to (14,40).
    const CPoint a(std::max(0, c.x - 10), std::max(0, c.y - 10));
    const CPoint b(c.x + 10, c.y + 10);
    const CDPoint p = m_port.DeviceToBoard(a);
    const CDPoint q = m_port.DeviceToBoard(b);
    // min and max order the corners whatever the direction of the board axes.
    m_in.m_rcPick = CDRect(std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y));
    m_session.Select().SelectTextsInRect(m_in.m_rcPick);
    // If no text was picked the key is consumed and the command stays as it was.
    if (m_session.Select().IsSelectionEmpty())
        return true;
    // The command is saved only once, so a repeated F8 in an attribute move keeps the first saved
    // one.
    if (m_in.m_nCommand != ID_ATTR_MOVE) {
        m_machine.SaveCommand();
        m_in.m_nCommand = ID_ATTR_MOVE;
    }
    // Both the base and the rotation centre start at the cursor snapped for attributes.
    m_in.m_ptCentre = m_in.m_ptBase = m_session.Snap().SnapAttrPoint(m_in.m_ptCursor, false);
    m_in.m_bInputBusy = true;
    m_session.TextFind().ResetTextSelection();
    m_session.TextFind().SetTextSelection(m_in.m_rcPick);
    m_machine.Prompt("Rキーで回転 X,Yキーで軸反転");
    m_port.InvalidateAll();
    return true;
}

bool BoardKeyCommands::KeyNets()
{
    // Refused when net display is off.
    if (!m_session.Nets().IsNetsOn())
        return false;
    // Hiding repaints the old rubber area and records that the lines were hidden on purpose.
    if (m_in.m_bShowNets) {
        m_port.InvalidateBoardRect(m_session.Nets().GetRubberRect());
        m_in.m_bShowNets = false;
        m_in.m_bNetsHidden = true;
        return true;
    }
    m_in.m_bNetsHidden = false;
    m_session.Nets().MakeRubberLines();
    // An empty rubber rect leaves the lines off, though the hidden flag has been cleared.
    if (m_session.Nets().GetRubberRect().IsRectEmpty())
        return true;
    m_in.m_bShowNets = true;
    m_port.InvalidateBoardRect(m_session.Nets().GetRubberRect());
    return true;
}
