/*
 * Turns mouse, wheel, focus and timer events of the board view into changes of the input state
 * m_in, which it shares with the input machine and the item input. A move snaps the cursor and
 * then, by m_nCommand, drags the selection, moves the floating items, draws the rubber rectangle
 * of range selection or of a two-button gesture, or pans near the edge. The crosshair and rubber
 * rectangle are XOR figures: each draw first toggles off the one remembered by its flag, so they
 * are hidden before anything scrolls or repaints under them. Right release steps back or ends
 * input or opens a popup; middle release sends keys to the machine; the wheel scrolls, zooms or
 * rotates.
 */
#include "app/BoardPointerInput.h"

#include "app/BoardInputCalls.h"
#include "app/BoardInputCodes.h"
#include "app/BoardInputState.h"
#include "app/BoardItemInput.h"

#include "app/ViewPort.h"
#include "document/DocumentState.h"
#include "document/board/Board.h"
#include "document/commands/BoardSession.h"
#include "document/edit/ItemTips.h"
#include "document/nets/NetBinding.h"
#include "document/parts/PartCommands.h"
#include "document/select/GridSnap.h"
#include "document/select/Selection.h"
#include "document/toolbar/ToolBarState.h"
#include "model/geometry/Angles.h"
#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/sheet/Sheet.h"
#include "platform/Profile.h"

#include <cmath>
#include <cstdlib>

namespace {

// A left drag further than this (pixels, in x or y) starts range selection.
constexpr int kDragSlop = 8;

// The command number a gesture puts in m_nCommand, and the prompt shown with it.
struct GestureMode
{
    int mode;
    const char* prompt;
};

// The internal mode of a two-button drag by the offset from the press.
GestureMode GestureFor(int dx, int dy)
{
    // A horizontal offset beyond 10 pixels picks a side and then a vertical one beyond 20 picks
    // the row; otherwise the mode is 8. Example: dx -15, dy 30 gives mode 2; dx 5 gives 8 whatever
    // dy is.
    if (dx < -10) {
        if (dy < -20)
            return {1, "拡大表示します"};
        if (dy > 20)
            return {2, "縮小表示します"};
        return {4, "前回の表示状態にします"};
    }
    if (dx > 10) {
        if (dy < -20)
            return {5, "図面の全体を表示します（全体表示中は前回の画面を表示します）"};
        if (dy > 20)
            return {7, "表示範囲を指定します"};
        return {9, "ズーム操作を取り消します"};
    }
    return {8, "図面のセンター移動"};
}

bool Inside(const CRect& r, CPoint p)
{
    // Half-open: a point on the right or bottom edge is outside.
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

} // namespace

using namespace board_input;

BoardPointerInput::BoardPointerInput(BoardInputState& state, BoardInputCalls& machine, BoardSession& session,
                                     ViewPort& port, BoardItemInput& items)
    : m_in(state), m_machine(machine), m_session(session), m_port(port), m_items(items)
{
}

// --- XOR figures -------------------------------------------------------------------------------------

void BoardPointerInput::DrawCrosshair(bool show, CPoint at)
{
    // Toggling again at the remembered point erases the XOR figure, so the point and flag must
    // match what is on screen.
    if (m_bCrosshair) {
        m_port.ToggleCrosshair(m_ptCrosshair);
        m_bCrosshair = false;
    }
    // Redrawn only when the port uses a crosshair and the point is in the window; otherwise it
    // stays erased.
    if (show && m_port.IsCrosshairUsed() && Inside(m_port.ClientRect(), at)) {
        m_ptCrosshair = at;
        m_port.ToggleCrosshair(at);
        m_bCrosshair = true;
    }
}

void BoardPointerInput::DrawRubberRect(bool show, CPoint to)
{
    if (m_bRubberRect) {
        m_port.ToggleRubberRect(m_rcRubber);
        m_bRubberRect = false;
    }
    // Only range selection and the zoom window drag show a rectangle; for other commands the call
    // just erases.
    if (!show || (m_in.m_nCommand != ID_RANGE_SELECT && m_in.m_nCommand != kZoomWindowDrag))
        return;
    if (!Inside(m_port.ClientRect(), to))
        return;
    m_in.m_ptRubber = to;
    // Corners are ordered so either drag direction works: press (100,50) and cursor (40,80) give
    // (40,50,100,80).
    m_rcRubber = CRect(std::min(m_in.m_ptPress.x, to.x), std::min(m_in.m_ptPress.y, to.y),
                       std::max(m_in.m_ptPress.x, to.x), std::max(m_in.m_ptPress.y, to.y));
    m_port.ToggleRubberRect(m_rcRubber);
    m_bRubberRect = true;
}

void BoardPointerInput::RemapRubberPoints()
{
    // Commands 1 to 9 are the modes GestureFor gives.
    const bool picking = m_in.m_nCommand >= 1 && m_in.m_nCommand <= 9;
    if (!((m_in.m_nCommand == ID_RANGE_SELECT && !m_in.m_bInputBusy) || picking))
        return;
    const bool shown = m_bRubberRect;
    DrawRubberRect(false);
    // The fixed corner stays on its board point; the moving one follows the cursor.
    m_in.m_ptPress = m_port.BoardToDevice(m_in.m_ptPressBoard);
    if (shown)
        DrawRubberRect(true, m_in.m_ptRubber);
}

void BoardPointerInput::OnEraseBackground()
{
    // Toggled off while still on screen, so the flags agree with a background that has no figures.
    DrawCrosshair(false);
    DrawRubberRect(false);
}

// --- Mouse move ----------------------------------------------------------------------------------------

void BoardPointerInput::OnMouseMove(int flags, CPoint point)
{
    // Outside the window, moves count only while a button is down, as during a captured drag.
    if (!Inside(m_port.ClientRect(), point) && m_in.m_nButtonState == 0)
        return;
    if (EdgePan(flags, point))
        return;
    DrawCrosshair(true, point);
    // The unsnapped point is shown first because the gesture and drag branches below return before
    // snapping.
    const CDPoint unsnapped = m_port.DeviceToBoard(point);
    m_in.m_ptCursor = unsnapped;
    m_port.ShowStatusText(m_in.m_ptCursor);
    if (m_port.IsStatusBarVisible()) {
        if (m_in.m_bZoomWindow) {
            m_machine.Prompt("ズーム表示の開始位置を左クリックで指示");
            return;
        }
        if (m_in.m_nCommand == 3)
            m_machine.Prompt("画面の中心にしたい位置を左クリックで指示");
    }
    // Bits 1 and 2 are the left and right buttons; both held, or left with Shift and Ctrl exactly,
    // drive the gesture.
    if ((flags & 3) == 3 || flags == (MK_LBUTTON | MK_SHIFT | MK_CONTROL)) {
        Gesture(point);
        return;
    }
    // A left drag with no input in progress starts range selection once it leaves the slop in x or
    // y: press (100,100) and cursor (106,109) start it, since 9 > 8.
    if ((flags & MK_LBUTTON) && !m_in.m_bInputBusy && m_in.m_nCommand > 9 && m_in.m_nButtonState != 0 &&
        !m_in.m_bIgnoreLeft) {
        if (std::abs(point.x - m_in.m_ptPress.x) <= kDragSlop &&
            std::abs(point.y - m_in.m_ptPress.y) <= kDragSlop)
            return;
        // Only the first qualifying move switches the command and anchors the rubber at the press;
        // later moves just redraw.
        if (m_in.m_nCommand != ID_RANGE_SELECT) {
            m_in.m_ptRubber = m_in.m_ptPress;
            m_in.m_nCommand = ID_RANGE_SELECT;
            m_machine.Prompt("選択範囲を指定します");
        }
        DrawRubberRect(true, point);
        return;
    }
    // Attribute moving uses the attribute snap; other commands use the machine's. The cutter keeps
    // the unsnapped point as cursor.
    const CDPoint snapped = m_in.m_nCommand == ID_ATTR_MOVE
                                ? m_session.Snap().SnapAttrPoint(unsnapped, m_in.m_bSnapItem)
                                : m_machine.Snap(unsnapped);
    m_in.m_ptCursor = m_in.m_nCommand == ID_INPUT_CUTTER ? unsnapped : snapped;
    m_port.ShowStatusText(m_in.m_ptCursor);
    switch (m_in.m_nCommand) {
    case kMoveBase:
        return;
    case kZoomWindowDrag:
        DrawRubberRect(true, point);
        m_machine.Prompt("表示範囲を指定します");
        return;
    case kMoving:
    case kCopying:
    case ID_EDIT_PASTE:
        MoveSelection(flags, snapped, unsnapped);
        return;
    case ID_ATTR_MOVE:
        // Acts only while busy, with a non-empty selection and a snapped point at another integer
        // position at the board's scale; the centre then takes that point so the next offset is
        // measured from it.
        if (m_in.m_bInputBusy &&
            snapped.IntPoint(m_session.GetBoard().GetCoordScale()) !=
                m_in.m_ptCentre.IntPoint(m_session.GetBoard().GetCoordScale()) &&
            m_session.Select().CountItems(SheetSet::Selection, 0) > 0) {
            m_port.InvalidateBoardRect(m_machine.SelectionBounds());
            const CDSize d = snapped - m_in.m_ptCentre;
            m_session.Select().OffsetSelectionAttr(CDPoint(d.cx, d.cy));
            m_in.m_rcSelection = m_machine.SelectionBounds();
            m_port.InvalidateBoardRect(m_in.m_rcSelection);
            m_in.m_ptCentre = snapped;
        }
        return;
    default:
        break;
    }
    // The floating items of the input in progress follow the snapped point.
    if (m_in.m_bInputBusy)
        MoveFloating(flags, snapped, unsnapped);
    // Item tips.
    if (m_session.Select().IsSelectionEmpty() && platform::GetProfile().GetInt("Sheet", "TipHelp", 0) != 0) {
        std::string text;
        if (m_session.Tips().GetItemTipText(unsnapped, text))
            m_port.ShowTip(point, text);
        else
            m_port.HideTip();
    }
    // Lock detection by wiggling runs only with no button held during busy line, arc or surface
    // input with MouseLock set.
    if ((flags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0 && m_in.m_bInputBusy &&
        (m_in.m_nCommand == ID_INPUT_LINE || m_in.m_nCommand == ID_INPUT_ARC ||
         m_in.m_nCommand == ID_INPUT_SUR) &&
        platform::GetProfile().GetInt("Line", "MouseLock", 0) != 0)
        Wiggle(unsnapped);
}

bool BoardPointerInput::EdgePan(int flags, CPoint point)
{
    if (!m_in.m_bAutoPan)
        return false;
    const bool noButton = (flags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0;
    // Panning applies to busy input with no button, to the zoom window drag with the left button,
    // and to range selection with the left button alone while not busy.
    const bool pans = (noButton && m_in.m_bInputBusy) ||
                      (m_in.m_nCommand == kZoomWindowDrag && (flags & MK_LBUTTON)) ||
                      (m_in.m_nCommand == ID_RANGE_SELECT && (flags & 3) == MK_LBUTTON && !m_in.m_bInputBusy);
    if (!pans)
        return false;
    CRect zone = m_port.ClientRect();
    // The pan zone is inset by four scroll bar extents only on axes that have a bar, e.g. 68
    // pixels for an extent of 17.
    const int bar = 4 * m_port.ScrollBarExtent();
    if (m_port.HasScrollBar(true)) {
        zone.left += bar;
        zone.right -= bar;
    }
    if (m_port.HasScrollBar(false)) {
        zone.top += bar;
        zone.bottom -= bar;
    }
    // Back inside the zone, the pan timer stops.
    if (Inside(zone, point)) {
        if (m_in.m_bPanTimer) {
            m_port.KillTimer(ViewPort::kPanTimer);
            m_in.m_bPanTimer = false;
        }
        return false;
    }
    // The figures are hidden before the scroll moves pixels under them.
    DrawCrosshair(false);
    DrawRubberRect(false);
    // Each axis steps -1, 0 or 1 by the side of the zone the point is past; >= keeps the right and
    // bottom edges outside as Inside does.
    const int dx = point.x < zone.left ? -1 : point.x >= zone.right ? 1 : 0;
    const int dy = point.y < zone.top ? -1 : point.y >= zone.bottom ? 1 : 0;
    // While lines scroll, a 300 ms timer keeps calling OnMouseMove through OnTimer, so panning
    // goes on with the mouse still; when nothing scrolls the timer stops.
    if (m_port.ScrollLine(dx, dy)) {
        if (!m_in.m_bPanTimer) {
            m_port.StartTimer(ViewPort::kPanTimer, 300);
            m_in.m_bPanTimer = true;
        }
        RemapRubberPoints();
        m_port.InvalidateAll();
    } else if (m_in.m_bPanTimer) {
        m_port.KillTimer(ViewPort::kPanTimer);
        m_in.m_bPanTimer = false;
    }
    return false;
}

void BoardPointerInput::Gesture(CPoint point)
{
    DrawRubberRect(false);
    const GestureMode g = GestureFor(point.x - m_in.m_ptPress.x, point.y - m_in.m_ptPress.y);
    // The mode stays in m_nCommand until the right release hands it to ZoomAction.
    m_in.m_nCommand = g.mode;
    DrawRubberRect(true, point);
    m_machine.Prompt(g.prompt);
}

void BoardPointerInput::MoveSelection(int flags, const CDPoint& point, const CDPoint& exact)
{
    if (m_session.Select().IsSelectionEmpty())
        return;
    // The selection moves only when the snapped point reaches another integer position at the
    // board's coordinate scale.
    if (point.IntPoint(m_session.GetBoard().GetCoordScale()) !=
        m_in.m_ptCentre.IntPoint(m_session.GetBoard().GetCoordScale())) {
        const CDSize dd = point - m_in.m_ptCentre;
        const CDPoint d(dd.cx, dd.cy);
        // With m_bTrackRect 0 the bounds are gathered again after the offset; otherwise the stored
        // rectangle is shifted by the same offset.
        if (m_in.m_bTrackRect == 0) {
            m_port.InvalidateBoardRect(m_machine.SelectionBounds());
            m_session.Select().OffsetSelection(d, 0, false);
            m_in.m_rcSelection = m_machine.SelectionBounds();
        } else {
            // Rigid: the rectangle moves with the items, no bounds are gathered.
            m_port.InvalidateBoardRect(m_in.m_rcSelection);
            m_session.Select().OffsetSelection(d, 1, m_in.m_nCommand == ID_EDIT_PASTE);
            m_in.m_rcSelection.OffsetRect(d);
        }
        m_in.m_bShowNets = false;
        m_port.InvalidateBoardRect(m_in.m_rcSelection);
        m_in.m_ptCentre = point;
    }
    // Arcs with one end selected follow the exact cursor.
    if (exact == m_in.m_ptEnd || m_session.Select().CountItems(SheetSet::Selection, ID_INPUT_ARC) == 0)
        return;
    for (const auto& entry : m_session.GetBoard().GetDisplayList()) {
        CSheet* sheet = m_session.GetBoard().GetSelectionSheet(entry.second);
        if (!sheet)
            continue;
        for (POSITION pos = sheet->GetFirstItemPos(KIND_ARC); pos;) {
            auto* arc = static_cast<CArc*>(sheet->GetNextItem(KIND_ARC, pos));
            // Only arcs whose CheckEdge holds are reshaped.
            if (!arc->CheckEdge())
                continue;
            const CDRect before = arc->GetBoundingRect();
            const double start = arc->GetStartAngle();
            const double end = arc->GetEndAngle();
            if (flags & MK_SHIFT) {
                arc->SetCircle();
                if (arc->GetType() & 0x6000)
                    arc->ChangeDimension();
            } else {
                arc->Offset(exact, m_in.m_nLockMode);
            }
            // Only arcs whose angles changed are repainted, over the union of old and new bounds.
            if (arc->GetStartAngle() != start || arc->GetEndAngle() != end)
                m_port.InvalidateBoardRect((before | arc->GetBoundingRect()));
        }
    }
    m_in.m_rcSelection = m_machine.SelectionBounds();
    m_in.m_ptEnd = exact;
}

void BoardPointerInput::MoveFloating(int flags, const CDPoint& point, const CDPoint& unsnapped)
{
    const bool changed = point.IntPoint(m_session.GetBoard().GetCoordScale()) !=
                         m_in.m_ptCentre.IntPoint(m_session.GetBoard().GetCoordScale());
    switch (m_in.m_nCommand) {
    case ID_INPUT_LINE:
    case ID_INPUT_SUR: {
        // Needs a floating line, a point in the visible board and a point other than the last free
        // end.
        if (!m_in.m_pFloatLine || !m_port.VisibleBoardRect().PtInRect(point) || point == m_in.m_ptPrev2)
            return;
        const CDPoint anchor = m_in.m_ptCentre;
        // The first line runs from the anchor to the locked corner and the second from the corner
        // to the cursor; without a second line the old bounds take a zero-size rectangle at the
        // corner.
        const CDPoint corner = m_items.LockedCorner(anchor, point);
        m_in.m_ptEnd = corner;
        CDRect dirty = (m_in.m_pFloatLine->GetBoundingRect() |
                        (m_in.m_pFloatLine2 ? m_in.m_pFloatLine2->GetBoundingRect() : CDRect(corner, 0.0)));
        if (m_in.m_pFloatLine2) {
            m_in.m_pFloatLine2->SetStartPoint(corner);
            m_in.m_pFloatLine2->SetEndPoint(point);
        }
        m_in.m_pFloatLine->SetEndPoint(corner);
        if (m_in.m_nCommand == ID_INPUT_LINE && (m_in.m_pFloatLine->GetType() & 0x1000))
            m_in.m_pFloatLine->SetDimension(m_session.GetBoard().GetDimensionStyle());
        dirty = (dirty | m_in.m_pFloatLine->GetBoundingRect());
        if (m_in.m_pFloatLine2)
            dirty = (dirty | m_in.m_pFloatLine2->GetBoundingRect());
        m_port.InvalidateBoardRect(dirty);
        m_in.m_ptPrev = corner;
        m_in.m_ptPrev2 = point;
        return;
    }
    case ID_INPUT_ARC:
        // On odd arc steps an unchanged integer position is ignored; even steps set the end angle
        // from the unsnapped point, odd steps move the floating line to the snapped one.
        if (!changed && (m_in.m_nArcStep % 2) == 1)
            return;
        if ((m_in.m_nArcStep % 2) == 0) {
            // The arc ignores the mouse while a button or a modifier is held.
            if (flags != 0 || !m_in.m_pFloatArc)
                return;
            m_in.m_ptEnd = unsnapped;
            const CDRect before = m_in.m_pFloatArc->GetBoundingRect();
            const double end = m_in.m_pFloatArc->GetEndAngle();
            m_in.m_pFloatArc->SetEndAngle(m_in.m_ptEnd, m_in.m_nLockMode);
            // The cursor shown takes the snapped point only when the end angle actually changed.
            if (m_in.m_pFloatArc->GetEndAngle() != end) {
                m_port.InvalidateBoardRect((before | m_in.m_pFloatArc->GetBoundingRect()));
                m_in.m_ptCursor = point;
                m_port.ShowStatusText(m_in.m_ptCursor);
            }
        } else if (m_in.m_pFloatLine && m_port.VisibleBoardRect().PtInRect(point) && point != m_in.m_ptEnd) {
            const CDRect before = m_in.m_pFloatLine->GetBoundingRect();
            m_in.m_pFloatLine->SetEndPoint(point);
            m_port.InvalidateBoardRect((before | m_in.m_pFloatLine->GetBoundingRect()));
            m_in.m_ptEnd = m_in.m_ptPrev = point;
        }
        return;
    case ID_INPUT_CUTTER:
        if (!m_in.m_pFloatLine || unsnapped == m_in.m_ptEnd)
            return;
        {
            CDRect dirty = m_in.m_pFloatLine->GetBoundingRect();
            m_in.m_pFloatLine->SetEndPoint(unsnapped);
            dirty = (dirty | m_in.m_pFloatLine->GetBoundingRect());
            // The second cutter line follows too only when the centre is not the first point.
            if (m_in.m_pFloatLine2 && m_in.m_ptCentre != m_in.m_ptFirst) {
                dirty = (dirty | m_in.m_pFloatLine2->GetBoundingRect());
                m_in.m_pFloatLine2->SetEndPoint(unsnapped);
                dirty = (dirty | m_in.m_pFloatLine2->GetBoundingRect());
            }
            m_port.InvalidateBoardRect(dirty);
            m_in.m_ptEnd = m_in.m_ptPrev = unsnapped;
        }
        return;
    default:
        break;
    }
    // The remaining kinds move only on a new integer position.
    if (!changed)
        return;
    // Land, via, hole and text are placed at the point; part and terminal move by this offset from
    // the centre, e.g. centre (0,0) and point (5,3) give (5,3).
    const CDSize dd = point - m_in.m_ptCentre;
    const CDPoint d(dd.cx, dd.cy);
    CItemBase* item = nullptr;
    switch (m_in.m_nCommand) {
    case ID_INPUT_LAND:
        if (m_in.m_pFloatLand) {
            item = m_in.m_pFloatLand;
            const CDRect before = item->GetBoundingRect();
            m_in.m_pFloatLand->SetPoint(point);
            m_port.InvalidateBoardRect((before | item->GetBoundingRect()));
        }
        break;
    case ID_INPUT_VIA:
        if (m_in.m_pFloatVia) {
            item = m_in.m_pFloatVia;
            const CDRect before = item->GetBoundingRect();
            m_in.m_pFloatVia->SetPoint(point);
            m_port.InvalidateBoardRect((before | item->GetBoundingRect()));
        }
        break;
    case ID_INPUT_HOLE:
        if (m_in.m_pFloatHole) {
            item = m_in.m_pFloatHole;
            const CDRect before = item->GetBoundingRect();
            m_in.m_pFloatHole->SetPoint(point);
            m_port.InvalidateBoardRect((before | item->GetBoundingRect()));
        }
        break;
    case ID_INPUT_TEXT:
        if (m_in.m_pFloatText) {
            item = m_in.m_pFloatText;
            const CDRect before = item->GetBoundingRect();
            m_in.m_pFloatText->SetPoint(point);
            m_port.InvalidateBoardRect((before | item->GetBoundingRect()));
        }
        break;
    case ID_INPUT_PART:
        if (m_in.m_pFloatPart) {
            item = m_in.m_pFloatPart;
            const CDRect before = item->GetBoundingRect();
            m_in.m_pFloatPart->Offset(d, false);
            m_port.InvalidateBoardRect((before | item->GetBoundingRect()));
        }
        break;
    case ID_INPUT_TER:
        if (m_in.m_pFloatTer) {
            item = m_in.m_pFloatTer;
            const CDRect before = item->GetBoundingRect();
            m_in.m_pFloatTer->Offset(d);
            m_port.InvalidateBoardRect((before | item->GetBoundingRect()));
        }
        break;
    default:
        break;
    }
    // The centre advances only when an item moved, so offsets stay relative to where the item is.
    if (item)
        m_in.m_ptCentre = point;
}

void BoardPointerInput::Wiggle(const CDPoint& unsnapped)
{
    const CDSize d = unsnapped - m_in.m_ptCentre;
    // A sign change of the x motion adds 0x1 or 0x10 by the side of the centre's y, and one of the
    // y motion adds 0x100 or 0x1000 by the side of its x; each nibble counts one case.
    if (d.cx * m_in.m_ptLastDelta.x < 0.0)
        m_in.m_nWiggle += unsnapped.y < m_in.m_ptCentre.y ? 0x1 : 0x10;
    if (d.cy * m_in.m_ptLastDelta.y < 0.0)
        m_in.m_nWiggle += unsnapped.x < m_in.m_ptCentre.x ? 0x100 : 0x1000;
    m_in.m_ptLastDelta = CDPoint(d.cx, d.cy);
    // Fires when any count reaches 4, e.g. four x reversals on the smaller-y side give 0x4; the
    // counts reset, so no nibble ever passes 4, and the lock key 'L' is sent.
    if (m_in.m_nWiggle & 0x4444) {
        m_in.m_nWiggle = 0;
        m_machine.OnKeyDown('L', 0);
    }
}

// --- Right and middle buttons --------------------------------------------------------------------------

void BoardPointerInput::OnRButtonDown(int flags, CPoint point)
{
    m_in.m_bIgnoreLeft = false;
    m_in.m_nButtonState = flags;
    m_in.m_bZoomWindow = 0;
    // Left and right together start the gesture: a real command (above 9) is saved, and the
    // pointer is captured so the release arrives outside the window.
    if ((flags & 3) == 3) {
        m_in.m_nButtonState = 3;
        DrawRubberRect(false);
        if (m_in.m_nCommand > 9)
            m_machine.SaveCommand();
        m_in.m_nCommand = kGesture;
        m_port.CapturePointer(true);
    }
    // Kept in device and board units so RemapRubberPoints can follow scrolls.
    m_in.m_ptPress = point;
    m_in.m_ptPressBoard = m_port.DeviceToBoard(point);
}

void BoardPointerInput::OnRButtonUp(int flags, CPoint point)
{
    // Ignored while the left button is still down.
    if (flags & MK_LBUTTON)
        return;
    m_port.CapturePointer(false);
    m_in.m_bZoomWindow = 0;
    // Ending a gesture runs the zoom action for its mode with the release and press points; no
    // popup follows.
    if (m_in.m_nButtonState == 3) {
        m_in.m_nButtonState = 0;
        if (m_in.m_nCommand >= 1 && m_in.m_nCommand <= 9) {
            DrawRubberRect(false);
            m_port.ZoomAction(m_in.m_nCommand, point, m_in.m_ptPress);
        }
        return;
    }
    m_in.m_nButtonState = 0;
    // A popup appears unless input is busy with something selected.
    if (!m_in.m_bInputBusy || m_session.Select().IsSelectionEmpty()) {
        ShowPopupAt(point, flags);
        return;
    }
    m_session.ToolBar().FillLayerCombo(false);
    const bool pathLine = platform::GetProfile().GetInt("Line", "PathLine", 0) != 0;
    // With PathLine set a release without Shift or Ctrl steps back; otherwise only Shift alone
    // does. Example: PathLine 0 and flags MK_SHIFT undo one segment and input goes on.
    const bool stepBack = pathLine ? (flags & (MK_SHIFT | MK_CONTROL)) == 0 : flags == MK_SHIFT;
    switch (m_in.m_nCommand) {
    case kMoving:
    case kCopying:
    case ID_ATTR_MOVE:
    case ID_INPUT_TEXT:
    case ID_INPUT_PART:
    case ID_EDIT_PASTE: {
        ViewPort::PopupChoice choice;
        choice.menuId = 152;
        m_port.ShowPopup(point, choice);
        return;
    }
    case ID_INPUT_LINE:
    case ID_INPUT_SUR:
        m_items.DeleteFloatingLines();
        // Without a step back the input ends: lines send the chain tail when a chain layer is set,
        // and the command is kept in m_nInputCommand.
        if (m_in.m_nSegments > 0 && stepBack) {
            m_items.StepBackSegment();
            return;
        }
        m_in.m_bInputBusy = false;
        if (m_in.m_nChainLayer != 0 && m_in.m_nSegments > 0 && m_in.m_nCommand == ID_INPUT_LINE)
            m_machine.SendChainTail();
        m_in.m_nInputCommand = m_in.m_nCommand;
        m_in.m_nSegments = 0;
        m_in.m_bSwitchBack = false;
        m_port.InvalidateAll();
        return;
    case ID_INPUT_LAND:
    case ID_INPUT_VIA:
    case ID_INPUT_HOLE:
    case ID_INPUT_TER:
        m_items.DeleteFloatingItems();
        m_in.m_bInputBusy = false;
        return;
    case ID_INPUT_ARC:
        m_items.DeleteFloatingItems();
        if (m_in.m_nSegments > 0 && stepBack) {
            m_items.StepBackSegment();
            return;
        }
        m_in.m_bInputBusy = false;
        // The arc ends with the step reset to -1 and the input command restored.
        m_in.m_nArcStep = -1;
        m_in.m_nSegments = 0;
        m_in.m_bSwitchBack = false;
        m_machine.RestoreInputCommand();
        return;
    case ID_INPUT_CUTTER:
        // The cutter steps back a segment, or else shows its own popup.
        if (m_in.m_nSegments > 0 && stepBack) {
            m_items.DeleteFloatingLines();
            m_items.StepBackSegment();
            return;
        }
        {
            ViewPort::PopupChoice choice;
            choice.menuId = 197;
            m_port.ShowPopup(point, choice);
        }
        return;
    default:
        return;
    }
}

void BoardPointerInput::ShowPopupAt(CPoint point, int /*flags*/)
{
    ViewPort::PopupChoice choice;
    if (m_session.Select().IsSelectionEmpty()) {
        choice.menuId = 150;
        // With nothing selected, the current command is checked and the cutter submenu shows only
        // for cutter input when the board sheet at LAYER_MAX has a line.
        choice.checked = m_in.m_nCommand;
        CSheet* board = m_session.GetBoard().GetBoardSheet(LAYER_MAX);
        choice.cutterSubmenu =
            m_in.m_nCommand == ID_INPUT_CUTTER && board && board->GetFirstItemPos(KIND_LINE) != nullptr;
    } else {
        choice.menuId = 151;
        const int vias = m_session.Select().CountItems(SheetSet::Selection, ID_INPUT_VIA);
        const int parts = m_session.Select().CountItems(SheetSet::Selection, ID_INPUT_PART);
        // Layer move is removed when the selection holds only vias and parts: 2 vias and 1 part
        // out of 3 items remove it.
        if (vias + parts == m_session.Select().CountItems(SheetSet::Selection, 0))
            choice.removed.push_back(ID_LAYER_MOVE);
        if (!m_session.PartEdit().CanMakePart())
            choice.removed.push_back(ID_MAKE_PART);
        if (parts == 0) {
            for (int id : {ID_EXPLODE_PART, ID_MERGE_SPLIT_PART, ID_RESET_PART_NUMBERS, ID_REGISTER_PART})
                choice.removed.push_back(id);
        }
    }
    m_port.ShowPopup(point, choice);
}

void BoardPointerInput::OnMButtonDown(int flags, CPoint /*point*/)
{
    m_in.m_bIgnoreLeft = false;
    m_in.m_nButtonState = flags;
}

void BoardPointerInput::OnMButtonUp(int flags, CPoint point)
{
    const int state = m_in.m_nButtonState;
    m_in.m_nButtonState = 0;
    // Acts only after a press of the middle button alone, released with no modifier or with Shift
    // alone.
    if (state != MK_MBUTTON || (flags != 0 && flags != MK_SHIFT))
        return;
    CSheet* work = m_session.GetBoard().GetCurrentSelectionSheet();
    const bool floating = m_in.m_bInputBusy && work && !work->IsEmpty();
    const bool midLock = platform::GetProfile().GetInt("Line", "MidLineLock", 0) != 0;
    if (floating) {
        // Floating line and surface input gets 'L' or 'A' by MidLineLock; arcs get 'L' or 'D' at
        // steps 2 and 4 and 'A' otherwise; other inputs flip, Shift choosing Y.
        if (m_in.m_nCommand == ID_INPUT_LINE || m_in.m_nCommand == ID_INPUT_SUR)
            m_machine.OnKeyDown(midLock ? 'L' : 'A', 0);
        else if (m_in.m_nCommand == ID_INPUT_ARC)
            m_machine.OnKeyDown((m_in.m_nArcStep == 2 || m_in.m_nArcStep == 4) ? (midLock ? 'L' : 'D') : 'A',
                                0);
        else
            m_port.RunCommand(flags == MK_SHIFT ? ID_FLIP_Y : ID_FLIP_X);
        return;
    }
    if (m_in.m_nCommand == ID_PART_NUMBER_CLICK && flags == 0) {
        // A plain middle click on the part number command acts as a Ctrl left click at the same
        // point.
        m_machine.OnLButtonDown(MK_LBUTTON | MK_CONTROL, point);
        m_machine.OnLButtonUp(MK_CONTROL, point);
    } else if (m_in.m_nCommand == 0 || m_in.m_nCommand == ID_INPUT_LINE || m_in.m_nCommand == ID_INPUT_ARC) {
        m_machine.OnKeyDown('R', 0);
    }
}

// --- Wheel ---------------------------------------------------------------------------------------------

void BoardPointerInput::OnMouseWheel(int flags, int delta, CPoint point, bool inside, bool onBar,
                                     bool verticalBar)
{
    m_port.HideTip();
    // The middle button's flags are recorded from the wheel event.
    if (flags & MK_MBUTTON)
        m_in.m_nButtonState = flags;
    // Ignored with left and right both down, or with no rotation.
    if ((flags & 3) == 3 || delta == 0)
        return;
    // 120 per notch and at least one: delta 240 gives 2, delta 60 gives 1.
    const int notches = std::max(1, std::abs(delta) / 120);
    const int sign = delta > 0 ? 1 : -1;
    const int mods = flags & (MK_SHIFT | MK_CONTROL);
    const bool both = m_port.HasScrollBar(true) && m_port.HasScrollBar(false);
    const bool wheelScroll = platform::GetProfile().GetInt("Sheet", "WheelScroll", 0) != 0;
    // Wheel forward scrolls up (or left).
    auto scroll = [&](bool vertical) {
        for (int i = 0; i < notches; ++i)
            m_port.ScrollLine(vertical ? 0 : -sign, vertical ? -sign : 0);
        RemapRubberPoints();
        m_port.ViewChanged();
    };
    if (mods == MK_SHIFT) {
        if (m_session.Select().IsSelectionEmpty()) {
            // With nothing selected, Shift scrolls along the only bar, or with two bars vertically
            // when WheelScroll is set.
            if (m_port.HasScrollBar(true) && !m_port.HasScrollBar(false))
                scroll(true);
            else if (m_port.HasScrollBar(false) && !m_port.HasScrollBar(true))
                scroll(false);
            else if (both)
                scroll(wheelScroll);
            return;
        }
        // With a selection, Shift steps its numbers, and the tool combo for commands from line to
        // via and surface.
        m_session.ToolBar().StepSelectionNumbers(delta, false);
        m_in.m_rcSelection = m_machine.SelectionBounds();
        if ((m_in.m_nCommand >= ID_INPUT_LINE && m_in.m_nCommand <= ID_INPUT_VIA) ||
            m_in.m_nCommand == ID_INPUT_SUR)
            m_session.ToolBar().StepToolCombo(delta > 0, m_in.m_nCommand == ID_INPUT_VIA);
        m_port.InvalidateAll();
        m_port.ShowStatusText(m_in.m_ptCursor);
        return;
    }
    if (mods == MK_CONTROL) {
        // ZoomAspect is a percentage: the default 20 zooms by 1.2 per forward notch and by 1/1.2
        // backward, so two back notches give 1/1.44, about the pointer when inside or else about
        // the centre.
        const double x = 1.0 + platform::GetProfile().GetInt("Sheet", "ZoomAspect", 20) * 0.01;
        DrawCrosshair(false);
        for (int i = 0; i < notches; ++i) {
            const double factor = delta > 0 ? x : 1.0 / x;
            if (inside)
                m_port.ZoomAtDevice(point, factor);
            else
                m_port.ZoomAboutCentre(factor);
        }
        RemapRubberPoints();
        m_port.ViewChanged();
        return;
    }
    // Other modifier combinations do nothing.
    if (mods != 0)
        return;
    if (onBar) {
        scroll(verticalBar);
        return;
    }
    // A selection outside line, arc, surface and cutter input is rotated instead of scrolled.
    if (!m_session.Select().IsSelectionEmpty() && m_in.m_nCommand != ID_INPUT_LINE &&
        m_in.m_nCommand != ID_INPUT_ARC && m_in.m_nCommand != ID_INPUT_SUR &&
        m_in.m_nCommand != ID_INPUT_CUTTER) {
        RotateSelectionByWheel(delta);
        return;
    }
    if (both) {
        // With both bars, vertical unless WheelScroll is set; holding the middle button swaps the
        // axis.
        bool vertical = !wheelScroll;
        if (flags & MK_MBUTTON)
            vertical = !vertical;
        scroll(vertical);
    } else if (m_port.HasScrollBar(true)) {
        scroll(true);
    } else if (m_port.HasScrollBar(false)) {
        scroll(false);
    }
}

void BoardPointerInput::RotateSelectionByWheel(int delta)
{
    if (m_session.Select().IsSelectionEmpty())
        return;
    m_in.m_rcSelection = m_machine.SelectionBounds();
    m_port.InvalidateBoardRect(m_in.m_rcSelection);
    CDPoint centre = m_in.m_bCentreSet ? m_in.m_ptCentre : m_in.m_rcSelection.CenterPoint();
    // 30 degrees per event whatever the notch count, signed by the wheel direction.
    const double angle = (delta >= 1 ? 30.0 : -30.0) * kPi / 180.0;
    // The centre is the set centre or the middle of the bounds, snapped; attribute moving turns
    // only the texts.
    if (m_in.m_nCommand == ID_ATTR_MOVE) {
        centre = m_session.Snap().SnapAttrPoint(centre, m_in.m_bSnapItem);
        m_session.Select().RotateSelectionText(centre, angle);
    } else {
        centre = m_machine.Snap(centre);
        m_session.Select().RotateSelection(centre, angle);
    }
    m_in.m_rcSelection = m_machine.SelectionBounds();
    m_port.InvalidateBoardRect(m_in.m_rcSelection);
}

// --- Focus and timers ----------------------------------------------------------------------------------

void BoardPointerInput::OnSetFocus(bool activating)
{
    if (m_in.m_bFocusTimer) {
        m_port.KillTimer(ViewPort::kFocusTimer);
        m_in.m_bFocusTimer = false;
    }
    m_in.m_nButtonState = 0;
    // The click that brings the window back acts on nothing until the timer expires; the focus
    // given back after a dialog, a message box or a tool-bar combo leaves the next click its act.
    m_in.m_bIgnoreLeft = activating;
    // The 100 ms focus timer clears m_bIgnoreLeft in OnTimer.
    if (activating) {
        m_port.StartTimer(ViewPort::kFocusTimer, 100);
        m_in.m_bFocusTimer = true;
    }
    m_port.MakeDocumentCurrent();
}

void BoardPointerInput::OnKillFocus(bool leavingProgram)
{
    m_port.HideTip();
    DrawCrosshair(false);
    // The press that brings the program back may come before the focus does.
    if (leavingProgram)
        m_in.m_bIgnoreLeft = true;
    if (m_in.m_bPanTimer) {
        m_port.KillTimer(ViewPort::kPanTimer);
        m_in.m_bPanTimer = false;
    }
}

void BoardPointerInput::OnTimer(int timer)
{
    switch (timer) {
    case ViewPort::kFocusTimer:
        // The focus timer fires once.
        m_port.KillTimer(ViewPort::kFocusTimer);
        m_in.m_bFocusTimer = false;
        m_in.m_bIgnoreLeft = false;
        return;
    case ViewPort::kPanTimer:
        if (!m_in.m_bAutoPan) {
            m_port.KillTimer(ViewPort::kPanTimer);
            m_in.m_bPanTimer = false;
            return;
        }
        // A synthetic move with only the left button from the held state, at the current cursor,
        // lets EdgePan scroll again.
        OnMouseMove(m_in.m_nButtonState & MK_LBUTTON, m_port.CursorPoint());
        return;
    case ViewPort::kNetTimer:
        m_session.Nets().ReloadNetFile(false);
        return;
    default:
        return;
    }
}
