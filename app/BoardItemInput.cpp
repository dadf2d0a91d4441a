/*
 * Places board items from the clicks of the current input command. Click dispatches on m_nCommand,
 * and most Input methods either start an item floating in a selection sheet or fix the floating
 * one onto a board sheet, with an undo step and a repaint. All state lives in the shared
 * BoardInputState: m_bInputBusy marks a command under way, and the m_pFloat pointers hold the
 * floating items until DeleteFloatingLines or DeleteFloatingItems clears them. Lines, arcs and
 * surfaces share one chain: StartFloatingPair lays two zero-length lines at a point, a click fixes
 * the first, and ContinueChain lays the next pair at its end, while arcs and lines hand over to
 * each other through m_nArcStep and m_bSwitchBack. StepBackSegment takes the last fixed segment
 * back through the undo store and floats it again.
 */
#include "app/BoardItemInput.h"

#include "app/BoardInputCalls.h"
#include "app/BoardInputCodes.h"
#include "app/BoardInputState.h"

#include "app/ViewPort.h"
#include "document/DocumentState.h"
#include "document/board/Board.h"
#include "document/commands/BoardCommands.h"
#include "document/commands/BoardSession.h"
#include "document/edit/ItemSplit.h"
#include "document/parts/PartInput.h"
#include "document/select/Selection.h"
#include "document/toolbar/ToolBarState.h"
#include "document/undo/UndoStore.h"
#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/ItemVisit.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Sur.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetClean.h"
#include "platform/Profile.h"

#include <cmath>
#include <memory>

namespace {

// The tolerance, in board units, of Near and HasLength: a line from (0,0) to (0,0.0000005) counts
// as having no length.
constexpr double kEps = 1e-6;
// Set by ModifyType on the second line of every floating pair, in StartFloatingPair, InputCutter
// and StepBackSegment alike.
constexpr int kFloatCopyBit = 0x80;

bool HasLength(const CLine* line)
{
    if (!line)
        return false;
    const CDPoint& s = line->GetStartPoint();
    const CDPoint& e = line->GetEndPoint();
    return std::fabs(e.x - s.x) > kEps || std::fabs(e.y - s.y) > kEps;
}

bool Near(const CDPoint& a, const CDPoint& b)
{
    return std::fabs(a.x - b.x) <= kEps && std::fabs(a.y - b.y) <= kEps;
}

// Reads from the platform profile; a key missing from the profile gives the fallback.
int ProfileInt(const char* section, const char* key, int fallback)
{
    return platform::GetProfile().GetInt(section, key, fallback);
}

// Normalized, so a line drawn right to left or upward still gives a rectangle with a positive
// width and height to invalidate.
CDRect LineRect(const CLine& line)
{
    CDRect r(line.GetStartPoint(), line.GetEndPoint());
    r.NormalizeRect();
    return r;
}

} // namespace

using namespace board_input;

BoardItemInput::BoardItemInput(BoardInputState& state, BoardInputCalls& machine, BoardSession& session,
                               ViewPort& port)
    : m_in(state), m_machine(machine), m_session(session), m_port(port)
{
}

// Every command gets the snapped point except the cutter, which gets the unsnapped release point
// first and the snapped one second. A command not listed here ignores the click.
void BoardItemInput::Click(int flags, const CDPoint& point)
{
    switch (m_in.m_nCommand) {
    case ID_INPUT_TEXT:
        InputText(point);
        break;
    case ID_INPUT_LINE:
        InputLine(flags, point);
        break;
    case ID_INPUT_LAND:
        InputLand(point);
        break;
    case ID_INPUT_PART:
        InputPart(point);
        break;
    case ID_INPUT_VIA:
        InputVia(point);
        break;
    case ID_INPUT_HOLE:
        InputHole(point);
        break;
    case ID_INPUT_TER:
        InputTerminal(point);
        break;
    case ID_INPUT_ARC:
        InputArc(flags, point);
        break;
    case ID_INPUT_SUR:
        InputSurface(flags, point);
        break;
    case ID_INPUT_CUTTER:
        InputCutter(m_in.m_ptUnsnapped, point);
        break;
    default:
        break;
    }
}

// --- Floating lines --------------------------------------------------------------------------------

void BoardItemInput::StartFloatingPair(const CDPoint& point, int turret)
{
    // Without a selection sheet nothing changes, and the old float pointers stay as they were.
    // Both lines start with zero length at the point. All the reference points are reset to it, so
    // the next pointer motion measures from here.
    CSheet* sel = m_session.GetBoard().GetCurrentSelectionSheet();
    if (!sel)
        return;
    m_in.m_pFloatLine = sel->NewLine(point, point, turret, 0);
    m_in.m_pFloatLine2 = sel->NewLine(point, point, turret, 0);
    if (m_in.m_pFloatLine2)
        m_in.m_pFloatLine2->ModifyType(kFloatCopyBit, 0);
    m_in.m_ptCentre = point;
    m_in.m_ptBase = point;
    m_in.m_ptEnd = m_in.m_ptPrev = m_in.m_ptPrev2 = point;
    m_port.InvalidateBoardRect(CDRect(point, 0.1));
}

// Unlike StartFloatingPair, this makes a single line with turret 0; InputArc gives it the current
// turret only when it becomes an arc. Without a selection sheet the pointer becomes null.
void BoardItemInput::StartRadiusLine(const CDPoint& point)
{
    CSheet* sel = m_session.GetBoard().GetCurrentSelectionSheet();
    m_in.m_pFloatLine = sel ? sel->NewLine(point, point, 0, 0) : nullptr;
    m_in.m_pFloatLine2 = nullptr;
    m_in.m_ptCentre = m_in.m_ptBase = m_in.m_ptEnd = m_in.m_ptPrev = point;
}

void BoardItemInput::DeleteFloatingLines()
{
    // Loops over the addresses of the state's pointers, so each one can be nulled in place. The
    // bounds are read and invalidated before the deletion, while the item still exists.
    for (CLine** line : {&m_in.m_pFloatLine, &m_in.m_pFloatLine2}) {
        if (*line) {
            m_port.InvalidateBoardRect((*line)->GetBoundingRect());
            m_session.Select().DeleteSelectedItem(*line);
            *line = nullptr;
        }
    }
}

void BoardItemInput::DeleteFloatingItems()
{
    DeleteFloatingLines();
    // The floating part and the floating surface are not in this list.
    CItemBase* items[] = {m_in.m_pFloatLand, m_in.m_pFloatVia, m_in.m_pFloatHole,
                          m_in.m_pFloatTer,  m_in.m_pFloatArc, m_in.m_pFloatText};
    for (CItemBase* item : items) {
        if (item) {
            m_port.InvalidateBoardRect(item->GetBoundingRect());
            m_session.Select().DeleteSelectedItem(item);
        }
    }
    // Nulled after the loop, so a kind that had no floating item ends null as well.
    m_in.m_pFloatLand = nullptr;
    m_in.m_pFloatVia = nullptr;
    m_in.m_pFloatHole = nullptr;
    m_in.m_pFloatTer = nullptr;
    m_in.m_pFloatArc = nullptr;
    m_in.m_pFloatText = nullptr;
}

// Used only when no segment has been fixed yet. Only a line, an arc or a surface on a layer below
// LAYER_MAX counts; anything else returns false and leaves the chain as it was. On a hit, the
// current layer and turret become the hit item's.
bool BoardItemInput::TakeOverLayer(const CDPoint& point)
{
    int layer = 0;
    CItemBase* hit = m_machine.HitTest(point, layer, 0, false);
    if (!hit || (hit->GetKind() & (KIND_LINE | KIND_ARC | KIND_SUR)) == 0 || layer >= LAYER_MAX)
        return false;
    const int turret = hit->GetTurretNo();
    // The old pair goes before the layer and turret change, and the new pair is laid only
    // afterwards, so it takes the hit item's turret.
    DeleteFloatingLines();
    m_session.ToolBar().SelectLayer(layer);
    m_session.GetBoard().SetCurrentTurret(turret);
    m_session.ToolBar().FillTurretCombo(true);
    m_session.ToolBar().FillLayerCombo(false);
    StartFloatingPair(point, turret);
    return true;
}

// Mode 1 leaves the corner to the floating line's LockPoint. Mode 2 makes an L: while the line
// passes one of its IsHVLine tests, one coordinate of m_ptEnd is kept. Otherwise the longer axis
// wins, so anchor (0,0) and p (10,3) give the corner (10,0). Equal distances take the x leg. Any
// other mode returns p as it is.
CDPoint BoardItemInput::LockedCorner(const CDPoint& anchor, const CDPoint& p) const
{
    switch (m_in.m_nLockMode) {
    case 1:
        return m_in.m_pFloatLine ? m_in.m_pFloatLine->LockPoint(p) : p;
    case 2: {
        CDPoint c = m_in.m_ptEnd;
        if (m_in.m_pFloatLine && m_in.m_pFloatLine->IsHVLine(0)) {
            c.x = p.x;
            if (p.x == anchor.x)
                c.y = p.y;
        } else if (m_in.m_pFloatLine && m_in.m_pFloatLine->IsHVLine(1)) {
            c.y = p.y;
            if (p.y == anchor.y)
                c.x = p.x;
        } else {
            c = p;
            if (std::fabs(c.y - anchor.y) <= std::fabs(c.x - anchor.x))
                c.y = anchor.y;
            else
                c.x = anchor.x;
        }
        return c;
    }
    default:
        return p;
    }
}

// Records the layer and wiring position of the segment being started. InputLine compares them with
// the position at the next fix to decide on a via, and StepBackSegment rewrites m_nChainLayer.
void BoardItemInput::RefreshChainLayer()
{
    m_in.m_nLastLayer = m_session.GetBoard().GetCurrentLayer();
    m_in.m_nChainLayer = m_machine.CurrentWiringPos();
}

// --- Text --------------------------------------------------------------------------------------------

void BoardItemInput::InputText(const CDPoint& point)
{
    // While busy with a floating text, each click places another copy of it and the command stays
    // busy. Otherwise InputText is called on a new text at the point; a result of 0 places
    // nothing.
    CSheet* board = m_session.GetBoard().GetCurrentBoardSheet();
    if (!board)
        return;
    if (m_in.m_pFloatText && m_in.m_bInputBusy) {
        // A copy is handed to NewText, so the floating original stays in the selection for the
        // next click.
        CText placed(*m_in.m_pFloatText);
        if (CText* text = board->NewText(placed)) {
            m_session.Undo().StoreUndoForItem(text, UndoKind::Added);
            m_port.InvalidateBoardRect(text->GetBoundingRect());
        }
        return;
    }
    CText text;
    text.SetPoint(point);
    if (text.InputText(&m_session.GetBoard(), false, 0) == 0)
        return;
    if (text.GetTurretNo() == 0)
        text.SetTurretNo(m_session.GetBoard().GetCurrentTurret());
    if (CText* placed = board->NewText(text)) {
        m_port.InvalidateBoardRect(placed->GetBoundingRect());
        m_session.Undo().StoreUndoForItem(placed, UndoKind::Added);
    }
    m_session.ToolBar().FillLayerCombo(false);
}

// --- Chained line ----------------------------------------------------------------------------------

void BoardItemInput::InputLine(int flags, const CDPoint& point)
{
    (void)flags;
    // The first click only starts the chain. With LineAutoLock set, the lock mode comes from
    // LineLockMode, which falls back to 1.
    if (!m_in.m_bInputBusy) {
        m_in.m_nSegments = 0;
        StartFloatingPair(point, m_session.GetBoard().GetCurrentTurret());
        if (ProfileInt("Line", "LineAutoLock", 0) != 0)
            m_in.m_nLockMode = ProfileInt("Line", "LineLockMode", 1);
        m_in.m_bInputBusy = true;
        m_session.ToolBar().FillLayerCombo(false);
        RefreshChainLayer();
        return;
    }
    // Busy with no floating line: the click does nothing.
    if (!m_in.m_pFloatLine)
        return;
    // The click fixes the locked leg as it was drawn last.
    if (!HasLength(m_in.m_pFloatLine)) {
        if (m_in.m_nSegments == 0)
            TakeOverLayer(point);
        else
            ViaAtChainEnd(point);
        RefreshChainLayer();
        return;
    }
    // Read before the second line is deleted. secondEnd falls back to end when there is no second
    // line.
    const CDPoint start = m_in.m_pFloatLine->GetStartPoint();
    const CDPoint end = m_in.m_pFloatLine->GetEndPoint();
    const CDPoint secondEnd = m_in.m_pFloatLine2 ? m_in.m_pFloatLine2->GetEndPoint() : end;
    m_port.InvalidateBoardRect(
        (m_in.m_pFloatLine->GetBoundingRect() |
         (m_in.m_pFloatLine2 ? m_in.m_pFloatLine2->GetBoundingRect() : CDRect(end, 0.0))));
    if (m_in.m_pFloatLine2) {
        m_session.Select().DeleteSelectedItem(m_in.m_pFloatLine2);
        m_in.m_pFloatLine2 = nullptr;
    }
    // Counts fixed segments, this one included, so the via test below first passes on the second
    // segment.
    ++m_in.m_nSegments;
    CSheet* board = m_session.GetBoard().GetCurrentBoardSheet();
    const int position = m_machine.CurrentWiringPos();
    int group = 0;
    // A via goes at the segment's start only when all of these hold: a chain layer was recorded,
    // two or more segments are fixed, there is a board sheet and it is no plane, the wiring
    // position is nonzero and differs from the recorded one, the recorded layer still has a wire
    // position, and a via may stand there. Example: recorded position 1, now position 2, gives
    // mask (1<<1)|(1<<0) = 3.
    if (m_in.m_nChainLayer != 0 && m_in.m_nSegments >= 2 && board && position != 0 &&
        !m_machine.IsPlaneSheet(board) && position != m_in.m_nChainLayer &&
        m_session.GetBoard().GetWireLayerPos(m_session.GetBoard().GetWireLayer(m_in.m_nChainLayer), false) >
            0 &&
        m_session.Commands().CanPlaceVia(start, false)) {
        const int mask = (1 << (position - 1)) | (1 << (m_in.m_nChainLayer - 1));
        if (CVia* via = m_session.GetBoard().GetBoardSheet(LAYER_MAX)->NewVia(
                start, m_session.GetBoard().GetCurrentVia(), mask)) {
            m_port.InvalidateBoardRect(via->GetBoundingRect());
            m_session.Undo().StoreUndoItem(via, LAYER_MAX, 0, UndoKind::Added);
            // group becomes 1 only when the via was placed, and it goes with the line's undo entry
            // below.
            group = 1;
        }
    }
    m_session.Undo().StoreUndoItem(m_in.m_pFloatLine, m_session.GetBoard().GetCurrentLayer(), group,
                                   UndoKind::Added);
    // A copy is kept because the floating pointer is dropped next; its points and turret are used
    // below.
    const CLine fixed(*m_in.m_pFloatLine);
    m_session.Select().DeselectLine(fixed);
    m_in.m_pFloatLine = nullptr;
    m_port.InvalidateBoardRect(CDRect(start, end));

    // Reaching a pad ends the input on a wiring layer when the profile asks for it.
    const bool wiring = position != 0 && !m_machine.IsPlaneSheet(board);
    // The input ends when the start and the click are the same pad. In that case the second leg is
    // also fixed when the click is not at its end and that end is the same pad as the click. The
    // input also ends when the second leg has length and its end is the same pad as the start;
    // then the second leg is fixed.
    if (wiring && ProfileInt("Line", "TerEnd", 0) != 0) {
        bool end_input = false;
        bool fixSecond = false;
        if (m_port.IsSamePad(start, point, false)) {
            end_input = true;
            fixSecond = !Near(point, secondEnd) && m_port.IsSamePad(point, secondEnd, true);
        } else if (!Near(end, secondEnd) && m_port.IsSamePad(secondEnd, start, false)) {
            end_input = true;
            fixSecond = true;
        }
        if (end_input) {
            // A second leg is placed only when it has length, from this segment's end to its own
            // end, with the fixed line's turret.
            if (fixSecond && !Near(end, secondEnd)) {
                CLine second(end, secondEnd, fixed.GetTurretNo(), 0);
                if (CLine* line = board->NewLine(second)) {
                    m_session.Undo().StoreUndoItem(line, m_session.GetBoard().GetCurrentLayer(), 0,
                                                   UndoKind::Added);
                    m_port.InvalidateBoardRect(line->GetBoundingRect());
                }
            }
            // m_bInputBusy is cleared before EndCommand and ContinueChain is skipped, so no new
            // pair is laid.
            m_in.m_bInputBusy = false;
            m_machine.EndCommand();
            return;
        }
    }
    ContinueChain(end, fixed.GetTurretNo());
}

void BoardItemInput::ViaAtChainEnd(const CDPoint& point)
{
    CSheet* board = m_session.GetBoard().GetCurrentBoardSheet();
    // Only a chain with a recorded layer, on a board sheet that is no plane, gets a via.
    if (m_in.m_nChainLayer == 0 || !board || m_machine.IsPlaneSheet(board))
        return;
    // A via that may stand at the click goes on the LAYER_MAX sheet with the bit of the chain
    // layer alone: chain layer 2 gives mask 2.
    if (m_session.Commands().CanPlaceVia(point, false)) {
        if (CVia* via = m_session.GetBoard().GetBoardSheet(LAYER_MAX)->NewVia(
                point, m_session.GetBoard().GetCurrentVia(), 1 << (m_in.m_nChainLayer - 1))) {
            m_port.InvalidateBoardRect(via->GetBoundingRect());
            m_session.Undo().StoreUndoForItem(via, UndoKind::Added);
        }
    } else {
        int layer = 0;
        CItemBase* hit = m_machine.HitTest(point, layer, 0, false);
        // When no via may be placed and the click hits a via while the last undo step is of class
        // 5, that step is popped.
        if (ItemAs<CVia>(hit) && m_session.Undo().GetLastUndoClass() == 5) {
            m_port.InvalidateBoardRect(hit->GetBoundingRect());
            m_session.Undo().PopUndoStep(true, true);
            // The via taken back lands in the selection: it floats no more.
            if (CSheet* sel = m_session.GetBoard().GetSelectionSheet(LAYER_MAX)) {
                for (POSITION pos = sel->GetFirstItemPos(KIND_VIA); pos;) {
                    // The position is moved on before its item is deleted, so the loop never steps
                    // from a deleted position.
                    const POSITION here = pos;
                    sel->GetNextItem(KIND_VIA, pos);
                    sel->DeleteItemAt(KIND_VIA, here);
                }
            }
        }
    }
    // The lines go, the key 'C' is sent through the machine with no flags, and a new pair starts
    // at the click on the current turret.
    DeleteFloatingLines();
    m_machine.OnKeyDown('C', 0);
    StartFloatingPair(point, m_session.GetBoard().GetCurrentTurret());
}

// --- Land, via, hole, terminal, part -----------------------------------------------------------------

void BoardItemInput::InputLand(const CDPoint& point)
{
    CSheet* board = m_session.GetBoard().GetCurrentBoardSheet();
    CSheet* sel = m_session.GetBoard().GetCurrentSelectionSheet();
    if (!board || !sel)
        return;
    // While busy with a floating land, a duplicate places nothing: its turret becomes the current
    // one, and the old and new bounds are repainted. Otherwise a copy is placed and the land keeps
    // floating for the next click.
    if (m_in.m_bInputBusy && m_in.m_pFloatLand) {
        const CDRect before = m_in.m_pFloatLand->GetBoundingRect();
        if (SheetClean(*board).IsDup(m_in.m_pFloatLand, ID_INPUT_LAND, true)) {
            m_session.GetBoard().SetCurrentTurret(m_in.m_pFloatLand->GetTurretNo());
            m_port.InvalidateBoardRect((before | m_in.m_pFloatLand->GetBoundingRect()));
            return;
        }
        if (CLand* land = board->NewLand(*m_in.m_pFloatLand)) {
            m_session.Undo().StoreUndoForItem(land, UndoKind::Added);
            m_port.InvalidateBoardRect(land->GetBoundingRect());
        }
        return;
    }
    m_in.m_pFloatLand = sel->NewLand(point, m_session.GetBoard().GetCurrentTurret());
    StartFloating(m_in.m_pFloatLand, point);
}

void BoardItemInput::InputVia(const CDPoint& point)
{
    // Vias live on the LAYER_MAX sheets, not on the current layer's sheets.
    CSheet* board = m_session.GetBoard().GetBoardSheet(LAYER_MAX);
    CSheet* sel = m_session.GetBoard().GetSelectionSheet(LAYER_MAX);
    if (!board || !sel)
        return;
    if (m_in.m_bInputBusy && m_in.m_pFloatVia) {
        const CDRect before = m_in.m_pFloatVia->GetBoundingRect();
        // A duplicate, or a spot where CanPlaceVia refuses the via, places nothing; the floating
        // via is passed to CanPlaceVia along with its point.
        if (SheetClean(*board).IsDup(m_in.m_pFloatVia, ID_INPUT_VIA, true) ||
            !m_session.Commands().CanPlaceVia(m_in.m_pFloatVia->GetPoint(), false, m_in.m_pFloatVia)) {
            m_port.InvalidateBoardRect((before | m_in.m_pFloatVia->GetBoundingRect()));
            return;
        }
        if (CVia* via = board->NewVia(*m_in.m_pFloatVia)) {
            m_session.Undo().StoreUndoForItem(via, UndoKind::Added);
            m_port.InvalidateBoardRect(via->GetBoundingRect());
        }
        return;
    }
    // A new via floats with mask 0 and the current via of the board.
    m_in.m_pFloatVia = sel->NewVia(point, m_session.GetBoard().GetCurrentVia(), 0);
    StartFloating(m_in.m_pFloatVia, point);
}

void BoardItemInput::InputHole(const CDPoint& point)
{
    CSheet* board = m_session.GetBoard().GetCurrentBoardSheet();
    CSheet* sel = m_session.GetBoard().GetCurrentSelectionSheet();
    if (!board || !sel)
        return;
    if (m_in.m_bInputBusy && m_in.m_pFloatHole) {
        if (SheetClean(*board).IsDup(m_in.m_pFloatHole, ID_INPUT_HOLE, true)) {
            m_port.InvalidateBoardRect(m_in.m_pFloatHole->GetBoundingRect());
            return;
        }
        if (CHole* hole = board->NewHole(*m_in.m_pFloatHole)) {
            m_session.Undo().StoreUndoForItem(hole, UndoKind::Added);
            m_port.InvalidateBoardRect(hole->GetBoundingRect());
        }
        return;
    }
    // Busy with no floating hole: the click is ignored, so no dialog opens in the middle of
    // another command.
    if (m_in.m_bInputBusy)
        return;
    CHole hole(point, 0.8, true, 0.0, 0.0, 0.0);
    // InputHole's result decides the case: 1 floats the hole at the click, 2 places it at once
    // with an undo step, and any other result places nothing.
    const int result = hole.InputHole(&m_session.GetBoard(), false, 0);
    if (result == 1) {
        hole.SetPoint(point);
        m_in.m_pFloatHole = sel->NewHole(hole);
        StartFloating(m_in.m_pFloatHole, point);
    } else if (result == 2) {
        if (CHole* placed = board->NewHole(hole)) {
            m_session.Undo().StoreUndoForItem(placed, UndoKind::Added);
            m_port.InvalidateBoardRect(placed->GetBoundingRect());
        }
    }
}

void BoardItemInput::InputTerminal(const CDPoint& point)
{
    CSheet* board = m_session.GetBoard().GetCurrentBoardSheet();
    CSheet* sel = m_session.GetBoard().GetCurrentSelectionSheet();
    if (!board || !sel)
        return;
    if (m_in.m_bInputBusy && m_in.m_pFloatTer) {
        const CDRect before = m_in.m_pFloatTer->GetBoundingRect();
        // The probe is handed to IsDup and its number is read afterwards. The floating terminal
        // takes the probe over only when that number is higher: found 5 and own 3 make the float
        // the probe.
        CTer probe(*m_in.m_pFloatTer);
        if (SheetClean(*board).IsDup(&probe, ID_INPUT_TER, true)) {
            // Numbering goes on from the terminal already there.
            std::string prefix;
            int found = 0;
            int own = 0;
            probe.GetNo(prefix, &found);
            m_in.m_pFloatTer->GetNo(prefix, &own);
            if (found > own)
                *m_in.m_pFloatTer = probe;
        } else {
            // IsOnCopper is asked with 1 on a component-side layer and with the wire layer count
            // otherwise. Off copper the click returns at once, so nothing is placed and the names
            // do not step.
            const int wiring =
                m_session.GetBoard().IsComponentSideLayer(m_session.GetBoard().GetCurrentLayer())
                    ? 1
                    : m_session.GetBoard().GetWireLayerCount();
            if (!m_port.IsOnCopper(wiring, m_in.m_pFloatTer->GetPoint()))
                return;
            if (CTer* ter = board->NewTer(*m_in.m_pFloatTer)) {
                m_session.Undo().StoreUndoForItem(ter, UndoKind::Added);
                m_port.InvalidateBoardRect(ter->GetBoundingRect());
            }
        }
        // Runs after a placement and after a duplicate alike.
        m_session.SplitEdit().IncrementCopyNames(0);
        m_port.InvalidateBoardRect((before | m_in.m_pFloatTer->GetBoundingRect()));
        return;
    }
    // The number steps only once a terminal is placed: the first one placed is "1". It is written
    // in the default face (the sheet gives it the terminal size): a stroke number would need
    // stroke dimensions that nothing gives it here, and would draw nothing.
    CText number("1", point, 0);
    m_in.m_pFloatTer = sel->NewTer(point, number, 0);
    StartFloating(m_in.m_pFloatTer, point);
}

void BoardItemInput::InputPart(const CDPoint& point)
{
    CSheet* board = m_session.GetBoard().GetBoardSheet(LAYER_MAX);
    CSheet* sel = m_session.GetBoard().GetSelectionSheet(LAYER_MAX);
    if (!board || !sel)
        return;
    // While busy, the floating part gets its undo entry and the selection moves into the board
    // sets. m_pFloatPart is not cleared here.
    if (m_in.m_bInputBusy && m_in.m_pFloatPart) {
        m_session.Undo().StoreUndoForItem(m_in.m_pFloatPart, UndoKind::Added);
        m_session.Select().MoveSetItems(SheetSet::Selection, SheetSet::Board, false, false);
        m_in.m_ptBase = point;
        m_port.InvalidateBoardRect(m_in.m_pFloatPart->GetBoundingRect());
        return;
    }
    std::string reference;
    std::string value;
    int layer = 0;
    // A part under the click supplies the reference and value that PartIn starts from; elsewhere
    // both start empty.
    if (CPart* hit = ItemAs<CPart>(m_machine.HitTest(point, layer, 0, false))) {
        reference = hit->GetPartName();
        value = hit->GetValName();
    }
    int result = -1;
    // A negative answer asks again; a bounded number of times, so a part that can never be read
    // does not hang the view.
    for (int tries = 0; tries < 16 && result < 0; ++tries)
        result = m_session.PartIn().InputPart(point, reference, value);
    // Result 1 floats the head part of the selection sheet, moved so its origin lands on the
    // click: origin (2,3) and click (10,10) give the offset (8,7). Result 2 places a copy on the
    // board and deletes the typed part from the selection.
    if (result == 1) {
        m_in.m_pFloatPart = sel->GetHeadPart();
        if (m_in.m_pFloatPart) {
            m_in.m_pFloatPart->Offset(
                CDPoint(point.x - m_in.m_pFloatPart->GetOrg().x, point.y - m_in.m_pFloatPart->GetOrg().y),
                true);
            m_in.m_pFloatPart->ResetBounding();
            m_port.InvalidateBoardRect(m_in.m_pFloatPart->GetBoundingRect());
            m_in.m_ptCentre = point;
            m_in.m_bInputBusy = true;
        }
        m_session.ToolBar().FillLayerCombo(false);
    } else if (result == 2) {
        if (CPart* typed = sel->GetHeadPart()) {
            if (CPart* placed = board->NewPart(*typed)) {
                m_session.Undo().StoreUndoForItem(placed, UndoKind::Added);
                m_port.InvalidateBoardRect(placed->GetBoundingRect());
            }
            sel->DeleteItem(typed);
        }
    }
}

// --- Arc ---------------------------------------------------------------------------------------------

void BoardItemInput::InputArc(int flags, const CDPoint& point)
{
    CSheet* sel = m_session.GetBoard().GetCurrentSelectionSheet();
    if (!sel)
        return;
    // m_nArcStep -1 means idle. A click at step 1 or 3 turns the radius line into a floating arc
    // and moves to step 2 or 4. A click at any other step fixes the arc.
    if (!m_in.m_bInputBusy || m_in.m_nArcStep < 0) {
        m_in.m_nSegments = 0;
        StartRadiusLine(point);
        if (ProfileInt("Line", "ArcAutoLock", 0) != 0)
            m_in.m_nLockMode = ProfileInt("Line", "ArcLockMode", 0);
        // The command is busy only if the radius line could be made.
        m_in.m_bInputBusy = m_in.m_pFloatLine != nullptr;
        m_in.m_nArcStep = 1;
        m_in.m_nArcDirection = 0;
        m_session.ToolBar().FillLayerCombo(false);
        RefreshChainLayer();
        return;
    }
    if (m_in.m_nArcStep == 1 || m_in.m_nArcStep == 3) {
        // A radius of no length is ignored, and the step does not advance.
        if (!HasLength(m_in.m_pFloatLine))
            return;
        m_in.m_pFloatLine->SetTurretNo(m_session.GetBoard().GetCurrentTurret());
        const CLine radius(*m_in.m_pFloatLine);
        m_in.m_pFloatArc = sel->NewArc(radius, m_in.m_nArcStep == 1);
        if (m_in.m_pFloatArc)
            m_in.m_pFloatArc->ModifyType(m_in.m_nArcDirection, 0x100);
        m_session.Select().DeleteSelectedItem(m_in.m_pFloatLine);
        m_in.m_pFloatLine = nullptr;
        m_port.InvalidateBoardRect(LineRect(radius));
        if (m_in.m_pFloatArc)
            m_port.InvalidateBoardRect(m_in.m_pFloatArc->GetBoundingRect());
        // m_ptFirst is set only by the first arc, so a surface outline later closes against it.
        // The centre is the radius line's start at step 1 and its end at step 3.
        if (m_in.m_nArcStep == 1)
            m_in.m_ptFirst = point;
        m_in.m_ptCentre = m_in.m_nArcStep == 1 ? radius.GetStartPoint() : radius.GetEndPoint();
        ++m_in.m_nArcStep;
        return;
    }
    if (!m_in.m_pFloatArc)
        return;
    const CDRect before = m_in.m_pFloatArc->GetBoundingRect();
    // Shift makes a full circle. Otherwise the end angle follows the unsnapped release point under
    // the lock mode.
    if (flags & MK_SHIFT)
        m_in.m_pFloatArc->SetCircle();
    else
        m_in.m_pFloatArc->SetEndAngle(m_in.m_ptUnsnapped, m_in.m_nLockMode);
    if (m_in.m_pFloatArc->GetType() & 0x4000)
        m_in.m_pFloatArc->ChangeDimension();
    ++m_in.m_nSegments;
    CArc* arc = m_in.m_pFloatArc;
    m_in.m_pFloatArc = nullptr;
    const CDPoint arcEnd = arc->GetEndPoint();
    m_port.InvalidateBoardRect((before | arc->GetBoundingRect()));
    // In a plain arc chain, an arc over a surface of the current layer cuts a window into it: the
    // undo store gets Replaced before the change and Replacement after it, and the selection sheet
    // is emptied. Otherwise the arc is fixed on its own.
    if (!m_in.m_bSwitchBack) {
        if (CSur* sur = m_machine.FindSurfaceUnder()) {
            m_session.Undo().StoreUndoForItem(sur, UndoKind::Replaced);
            CSur window;
            window.SetTurretNo(sur->GetTurretNo());
            window.NewArc(*arc);
            sur->NewWindow(window);
            sur->MakeSurLine(false);
            m_session.Undo().StoreUndoForItem(sur, UndoKind::Replacement);
            m_port.InvalidateBoardRect(sur->GetBoundingRect());
            sel->DeleteContents();
        } else {
            m_session.Undo().StoreUndoForItem(arc, UndoKind::Added);
            m_session.Select().DeselectArc(CArc(*arc));
        }
        // The next radius runs from the arc's end to the click, at step 3, so the arcs chain on.
        StartRadiusLine(arcEnd);
        m_in.m_pFloatLine->SetEndPoint(point);
        m_in.m_nArcStep = 3;
        m_in.m_nInputCommand = ID_INPUT_ARC;
        return;
    }
    // After an arc taken in the middle of a line or surface chain, the earlier command comes back
    // and the arc steps end.
    m_in.m_bSwitchBack = false;
    m_session.Undo().StoreUndoForItem(arc, UndoKind::Added);
    const CArc fixed(*arc);
    m_session.Select().DeselectArc(fixed);
    m_machine.RestoreInputCommand();
    m_in.m_nArcStep = -1;
    // The outline closes when the restored command is the surface, the flags are not exactly
    // Shift, the arc ends at m_ptFirst, and either more than one segment is fixed or the arc is
    // full (its angles within 0.001).
    if (m_in.m_nCommand == ID_INPUT_SUR && flags != MK_SHIFT && Near(arcEnd, m_in.m_ptFirst) &&
        (m_in.m_nSegments > 1 || std::fabs(fixed.GetStartAngle() - fixed.GetEndAngle()) < 0.001)) {
        CloseSurface(flags);
        return;
    }
    StartFloatingPair(arcEnd, m_session.GetBoard().GetCurrentTurret());
    if (ProfileInt("Line", "LineAutoLock", 0) != 0)
        m_in.m_nLockMode = ProfileInt("Line", "LineLockMode", 1);
    m_in.m_nInputCommand = ID_INPUT_ARC;
}

// --- Surface -----------------------------------------------------------------------------------------

void BoardItemInput::InputSurface(int flags, const CDPoint& point)
{
    CSheet* sel = m_session.GetBoard().GetCurrentSelectionSheet();
    if (!sel)
        return;
    // The first click starts the outline and records m_ptFirst. SurAutoLock takes SurLockMode,
    // which falls back to 1.
    if (!m_in.m_bInputBusy) {
        m_in.m_nSegments = 0;
        StartFloatingPair(point, m_session.GetBoard().GetCurrentTurret());
        m_in.m_ptFirst = point;
        if (ProfileInt("Line", "SurAutoLock", 0) != 0)
            m_in.m_nLockMode = ProfileInt("Line", "SurLockMode", 1);
        m_in.m_bInputBusy = true;
        m_session.ToolBar().FillLayerCombo(false);
        RefreshChainLayer();
        return;
    }
    // A click that leaves the line with no length takes over a layer only before the first
    // segment. Unlike InputLine, no via is placed.
    if (!HasLength(m_in.m_pFloatLine)) {
        if (m_in.m_nSegments == 0)
            TakeOverLayer(point);
        RefreshChainLayer();
        return;
    }
    const CDPoint end = m_in.m_pFloatLine->GetEndPoint();
    if (m_in.m_pFloatLine2) {
        m_port.InvalidateBoardRect(m_in.m_pFloatLine2->GetBoundingRect());
        m_session.Select().DeleteSelectedItem(m_in.m_pFloatLine2);
        m_in.m_pFloatLine2 = nullptr;
    }
    ++m_in.m_nSegments;
    m_session.Undo().StoreUndoItem(m_in.m_pFloatLine, m_session.GetBoard().GetCurrentLayer(), 0,
                                   UndoKind::Added);
    const CLine fixed(*m_in.m_pFloatLine);
    m_session.Select().DeselectLine(fixed);
    m_in.m_pFloatLine = nullptr;
    m_port.InvalidateBoardRect(CDRect(fixed.GetStartPoint(), end));
    // Back at the first point, the outline closes with more than two segments, or with one or more
    // while the selection sheet's ID_INPUT_LINE count is nonzero. A triangle closes on its third
    // fixed segment.
    const bool closes = Near(end, m_in.m_ptFirst) &&
                        (m_in.m_nSegments > 2 || (m_in.m_nSegments > 0 && sel->GetCount(ID_INPUT_LINE) != 0));
    if (closes) {
        CloseSurface(flags);
        return;
    }
    ContinueChain(end, fixed.GetTurretNo());
}

void BoardItemInput::StartFloating(CItemBase* item, const CDPoint& point)
{
    m_in.m_ptCentre = point;
    // A failed creation leaves the command idle, so the next click starts over.
    m_in.m_bInputBusy = item != nullptr;
    if (item)
        m_port.InvalidateBoardRect(item->GetBoundingRect());
    m_session.ToolBar().FillLayerCombo(false);
}

void BoardItemInput::ContinueChain(const CDPoint& end, int turret)
{
    // With m_bSwitchBack set, the chain goes back to arc step 3 from the end, with a single radius
    // line and no pair.
    if (m_in.m_bSwitchBack) {
        // One line segment taken in the middle of arcs: back to the arcs.
        m_in.m_bSwitchBack = false;
        m_in.m_nCommand = ID_INPUT_ARC;
        m_in.m_nArcStep = 3;
        StartRadiusLine(end);
        m_in.m_bInputBusy = true;
        RefreshChainLayer();
        return;
    }
    StartFloatingPair(end, turret);
    // Records the command, so a later arc or step back returns to it.
    m_in.m_nInputCommand = m_in.m_nCommand;
    RefreshChainLayer();
}

void BoardItemInput::CloseSurface(int flags)
{
    CSheet* sel = m_session.GetBoard().GetCurrentSelectionSheet();
    // The floating lines are emptied out of the sheet first, so their pointers are nulled.
    sel->DeleteContents();
    m_in.m_pFloatLine = m_in.m_pFloatLine2 = nullptr;
    // The outline's segments come back from the board into the selection sheet.
    for (int i = 0; i < m_in.m_nSegments; ++i)
        m_session.Undo().PopUndoStep(true, false);
    // Fetched again after the pops, which refill the selection sheet.
    sel = m_session.GetBoard().GetCurrentSelectionSheet();
    m_in.m_pFloatSur = sel->NewSur(sel, true);
    if (m_in.m_pFloatSur) {
        if (CSur* outer = m_machine.FindSurfaceUnder()) {
            m_session.Undo().StoreUndoForItem(outer, UndoKind::Replaced);
            outer->NewWindow(*m_in.m_pFloatSur);
            outer->MakeSurLine(false);
            m_session.Undo().StoreUndoForItem(outer, UndoKind::Replacement);
            m_port.InvalidateBoardRect(outer->GetBoundingRect());
        } else {
            // 0xC holds the Shift and Control bits, so flags 8 set the type bit while flags 12 do
            // not.
            if ((flags & 0xC) == MK_CONTROL)
                m_in.m_pFloatSur->ModifyType(0x8000, 0);
            m_session.Undo().StoreUndoForItem(m_in.m_pFloatSur, UndoKind::Added);
            m_port.InvalidateBoardRect(m_in.m_pFloatSur->GetBoundingRect());
            m_session.Select().DeselectSur(CSur(*m_in.m_pFloatSur));
        }
    }
    // The outline left in the selection is cleared, and the surface command ends idle.
    sel->DeleteContents();
    m_in.m_pFloatSur = nullptr;
    m_in.m_nSegments = 0;
    m_in.m_bInputBusy = false;
    m_session.ToolBar().FillLayerCombo(true);
    m_in.m_nInputCommand = ID_INPUT_SUR;
}

// --- Cutter ------------------------------------------------------------------------------------------

void BoardItemInput::InputCutter(const CDPoint& point, const CDPoint& snapped)
{
    CSheet* board = m_session.GetBoard().GetBoardSheet(LAYER_MAX);
    CSheet* sel = m_session.GetBoard().GetSelectionSheet(LAYER_MAX);
    if (!board || !sel)
        return;
    // Here point is the unsnapped point. A first click on a line, arc or surface, surfaces
    // included in the hit test, splits it: a line at the snapped point, the others at the raw one.
    // The command then becomes kMoving from the snapped point, with m_bTrackRect cleared.
    if (!m_in.m_bInputBusy) {
        int layer = 0;
        CItemBase* hit = m_machine.HitTest(point, layer, 0, true);
        if (hit && (hit->GetKind() & (KIND_LINE | KIND_ARC | KIND_SUR)) != 0 && layer < LAYER_MAX &&
            m_session.SplitEdit().SplitItemAtPoint(hit, ItemAs<CLine>(hit) ? snapped : point, layer)) {
            m_in.m_ptBase = snapped;
            m_in.m_ptCentre = snapped;
            m_in.m_rcSelection = m_machine.SelectionBounds();
            m_in.m_bTrackRect = 0;
            m_in.m_nCommand = kMoving;
            m_in.m_bInputBusy = true;
            m_port.InvalidateAll();
            return;
        }
        // Otherwise a cutter path starts on the LAYER_MAX sheets, with turret 0.
        m_in.m_nSegments = 0;
        m_in.m_ptFirst = point;
        m_in.m_ptCentre = m_in.m_ptBase = m_in.m_ptEnd = m_in.m_ptPrev = point;
        m_in.m_pFloatLine = sel->NewLine(point, point, 0, 0);
        m_in.m_pFloatLine2 = sel->NewLine(point, point, 0, 0);
        if (m_in.m_pFloatLine2)
            m_in.m_pFloatLine2->ModifyType(kFloatCopyBit, 0);
        m_in.m_bInputBusy = true;
        return;
    }
    // Each click with length copies the segment onto the board sheet, with no undo entry, and
    // restarts the floating line at its end.
    if (!HasLength(m_in.m_pFloatLine))
        return;
    ++m_in.m_nSegments;
    const CLine path(*m_in.m_pFloatLine);
    board->NewLine(path);
    m_session.Select().DeleteSelectedItem(m_in.m_pFloatLine);
    m_in.m_pFloatLine = sel->NewLine(path.GetEndPoint(), path.GetEndPoint(), 0, 0);
    // The second line keeps its start at m_ptFirst and follows the path's end.
    if (m_in.m_pFloatLine2)
        m_in.m_pFloatLine2->SetEndPoint(path.GetEndPoint());
    m_in.m_ptCentre = m_in.m_ptBase = m_in.m_ptEnd = m_in.m_ptPrev = path.GetEndPoint();
    m_port.InvalidateBoardRect(LineRect(path));
}

// --- Step back ---------------------------------------------------------------------------------------

void BoardItemInput::StepBackSegment()
{
    const CDPoint cursor = m_port.DeviceToBoard(m_port.CursorPoint());
    // For the cutter, the head line of the tail that GetItemTail copies from the board sheet into
    // a work sheet gives the new float's start. The second line runs from m_ptFirst to that start.
    if (m_in.m_nCommand == ID_INPUT_CUTTER) {
        CSheet* board = m_session.GetBoard().GetBoardSheet(LAYER_MAX);
        CSheet* sel = m_session.GetBoard().GetSelectionSheet(LAYER_MAX);
        if (!board || !sel || m_in.m_nSegments <= 0)
            return;
        unsigned counts[TURRET_MAX + 1] = {};
        counts[0] = 1;
        counts[1] = 1;
        CSheet tail(SHEET_WORK);
        board->GetItemTail(counts, tail);
        CLine* last = tail.GetHeadLine();
        if (!last)
            return;
        const CDPoint start = last->GetStartPoint();
        m_in.m_pFloatLine = sel->NewLine(start, cursor, 0, 0);
        m_in.m_pFloatLine2 = sel->NewLine(m_in.m_ptFirst, start, 0, 0);
        if (m_in.m_pFloatLine2)
            m_in.m_pFloatLine2->ModifyType(kFloatCopyBit, 0);
        m_in.m_ptCentre = m_in.m_ptBase = start;
        --m_in.m_nSegments;
        m_port.InvalidateAll();
        return;
    }
    // A class 5 step is popped first and the vias it returned are cleared from the LAYER_MAX
    // selection sheet, as in ViaAtChainEnd; the class is then read again.
    int cls = m_session.Undo().GetLastUndoClass();
    if (cls == 5) {
        m_session.Undo().PopUndoStep(true, true);
        if (CSheet* sel = m_session.GetBoard().GetSelectionSheet(LAYER_MAX)) {
            for (POSITION pos = sel->GetFirstItemPos(KIND_VIA); pos;) {
                const POSITION here = pos;
                sel->GetNextItem(KIND_VIA, pos);
                sel->DeleteItemAt(KIND_VIA, here);
            }
        }
        cls = m_session.Undo().GetLastUndoClass();
    }
    // After class 1, a line comes back. An arc command returns to the command recorded in
    // m_nInputCommand, or to the line command when that was the arc.
    if (cls == 1) {
        if (m_in.m_nCommand == ID_INPUT_ARC) {
            m_in.m_nCommand = m_in.m_nInputCommand == ID_INPUT_ARC ? ID_INPUT_LINE : m_in.m_nInputCommand;
            m_in.m_bSwitchBack = false;
            m_in.m_nArcStep = -1;
        }
        m_session.Undo().PopUndoStep(true, false);
        CSheet* sel = m_session.GetBoard().GetCurrentSelectionSheet();
        m_in.m_pFloatLine = sel ? sel->GetHeadLine() : nullptr;
        // Nothing came back into the selection sheet: the command goes idle.
        if (!m_in.m_pFloatLine) {
            m_in.m_bInputBusy = false;
            return;
        }
        m_in.m_ptCentre = m_in.m_ptBase = m_in.m_pFloatLine->GetStartPoint();
        m_in.m_ptEnd = m_in.m_pFloatLine->GetEndPoint();
        // The corner is locked again against the cursor, so the returned line and a new second
        // line from the corner to the cursor float as they would under the pointer.
        const CDPoint corner = LockedCorner(m_in.m_ptCentre, cursor);
        m_in.m_pFloatLine->SetEndPoint(corner);
        m_in.m_pFloatLine2 = sel->NewLine(corner, cursor, m_in.m_pFloatLine->GetTurretNo(), 0);
        if (m_in.m_pFloatLine2)
            m_in.m_pFloatLine2->ModifyType(kFloatCopyBit, 0);
        m_in.m_ptEnd = m_in.m_ptPrev = corner;
        m_in.m_ptPrev2 = cursor;
    } else if (cls == 4) {
        if (m_in.m_nCommand != ID_INPUT_ARC) {
            m_in.m_nInputCommand = m_in.m_nCommand;
            m_in.m_nCommand = ID_INPUT_ARC;
            m_in.m_bSwitchBack = true;
        }
        m_session.Undo().PopUndoStep(true, false);
        CSheet* sel = m_session.GetBoard().GetCurrentSelectionSheet();
        m_in.m_pFloatArc = sel ? sel->GetHeadArc() : nullptr;
        if (!m_in.m_pFloatArc) {
            m_in.m_bInputBusy = false;
            return;
        }
        m_in.m_nArcStep = 2;
        m_in.m_pFloatArc->SetEndAngle(cursor, m_in.m_nLockMode);
    } else {
        m_in.m_bInputBusy = false;
        return;
    }
    // While segments remain and the last undo step is of class 1 or 4, the chain layer becomes the
    // absolute wire position of that step's layer.
    --m_in.m_nSegments;
    if (m_in.m_nSegments > 0) {
        const int last = m_session.Undo().GetLastUndoClass();
        if (last == 1 || last == 4)
            m_in.m_nChainLayer =
                std::abs(m_session.GetBoard().GetWireLayerPos(m_session.Undo().GetLastUndoLayer(), true));
    }
    m_in.m_nLastLayer = m_session.GetBoard().GetCurrentLayer();
    m_in.m_bInputBusy = true;
    m_port.ShowStatusText(cursor);
    m_port.InvalidateAll();
}
