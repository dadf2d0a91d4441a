// The board commands that run a dialog or answer a question about the board: the work area, the
// part and net managers, the via placement test and the tool button.

#include "document/commands/BoardCommands.h"

#include "document/DocumentState.h"
#include "document/board/Board.h"
#include "document/nets/NetManagerChoice.h"
#include "document/parts/PlainPartList.h"
#include "document/tables/BoardTables.h"
#include "document/tables/OutputSections.h"

#include "document/host/BoardViewsHost.h"
#include "document/host/NetDialogsHost.h"
#include "document/host/PartDialogsHost.h"
#include "document/host/TableDialogsHost.h"
#include "document/host/ToolBarHost.h"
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
#include "model/net/Net.h"
#include "platform/Cp932.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Whether an item of the sheet lies at the point (bounds from the sheet's index, then the kind's
// own hit test).
bool ItemAt(CSheet& sheet, const CDPoint& point)
{
    std::vector<CItemBase*> found;
    // The search rectangle is the bare point. Parts and vias are masked out of the kinds, and the
    // visitor's Ignore leaves them unhit if they come back anyway.
    sheet.GetItemsIn(0x1FF & ~(KIND_PART | KIND_VIA), CDRect(point.x, point.y, point.x, point.y), found);
    for (CItemBase* item : found) {
        bool hit = false;
        VisitItem(*item, Overloaded{
                             [&](CLine& line) { hit = line.CheckPoint(point); },
                             [&](CArc& arc) { hit = arc.CheckPoint(point); },
                             [&](CLand& land) { hit = land.CheckPoint(point); },
                             [&](CHole& hole) { hit = hole.CheckPoint(point); },
                             [&](CText& text) { hit = text.CheckPoint(point); },
                             [&](CSur& sur) { hit = sur.CheckPoint(point, false); },
                             [&](CTer& ter) { hit = ter.CheckPoint(point); },
                             Ignore<CPart, CVia>{},
                         });
        // The first item whose own hit test takes the point ends the search; a bounds match alone
        // counts for nothing.
        if (hit)
            return true;
    }
    return false;
}

bool ViaAt(CSheet& sheet, const CDPoint& point, const CItemBase* except = nullptr)
{
    std::vector<CItemBase*> found;
    // Only vias are searched, and `except` is passed over so that a via being placed does not
    // block itself.
    sheet.GetItemsIn(KIND_VIA, CDRect(point.x, point.y, point.x, point.y), found);
    for (CItemBase* item : found)
        if (item != except && static_cast<CVia*>(item)->CheckPoint(point))
            return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Work area

void BoardCommands::OnWorkArea()
{
    if (!m_tableDialogs.Get())
        return;
    CDSize size = m_board.GetBoardSize();
    CDPoint origin = m_board.GetUserOrigin();
    if (!m_tableDialogs.Get()->RunWorkAreaDialog(size, origin))
        return;
    // Both flags compare the dialog's values as returned, before the clamping below.
    const bool sizeChanged = !(size == m_board.GetBoardSize());
    const bool originChanged = !(origin == m_board.GetUserOrigin());
    if (!sizeChanged && !originChanged)
        return;
    // The board is at least 100 mm each way, as the settings file reader keeps it, and the user
    // origin lies on the board.
    auto clampSide = [](double v) { return std::isfinite(v) && std::trunc(v) >= 100.0 ? v : 100.0; };
    // A side is kept when its whole millimetres reach 100: 99.6 truncates to 99 and becomes 100,
    // while 150.4 stays. A NaN or infinite side becomes 100. Non-finite origin coordinates become
    // 0 and are then held within 0..side, so x 250 on a board 200 wide becomes 200.
    size = CDSize(clampSide(size.cx), clampSide(size.cy));
    origin = CDPoint(std::clamp(std::isfinite(origin.x) ? origin.x : 0.0, 0.0, size.cx),
                     std::clamp(std::isfinite(origin.y) ? origin.y : 0.0, 0.0, size.cy));
    m_board.SetBoardSize(size);
    m_board.SetUserOrigin(origin);
    // The sheet size and print settings are written for either change; everything after this
    // applies to a size change only.
    m_tables.WriteSheetSize();
    m_settings.LoadPrintSettings();
    if (!sizeChanged)
        return;
    // The coordinate scale is 32767 divided by the longer side, truncated, and at least 1: a 300
    // by 200 board gets 109, and any side beyond 32767 gets 1.
    m_board.SetCoordScale(std::max(1, static_cast<int>(32767.0 / std::max(size.cx, size.cy))));
    const double width = m_board.GetBoardSize().cx;
    const double height = m_board.GetBoardSize().cy;
    const CDRect view = m_state.GetViewRect();
    // A view that reaches past any board edge or below 0 is reset to the whole board.
    if (view.left > width || view.right > width || view.left < 0.0 || view.right < 0.0 || view.top > height ||
        view.bottom > height || view.top < 0.0 || view.bottom < 0.0)
        m_state.SetViewRect(CDRect(0.0, 0.0, width, height));
    m_views.Get()->UpdateAllViews(UpdateHint::ResizeBoard, nullptr, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Part and net managers

void BoardCommands::OnPartManager()
{
    if (!m_partDialogs.Get())
        return;
    // The plain part list is made before the dialog runs; its Restore below is what gives the
    // board back.
    PlainPartList listed(m_board, m_parts);
    CSheet edited(SHEET_WORK);
    edited.SetDocument(&m_board);
    // The dialog works on this sheet, which is filled from the board's part sheet.
    edited += *m_board.GetBoardSheet(LAYER_MAX);
    const bool taken = m_partDialogs.Get()->RunPartManagerDialog(edited);
    // The dialog edits a copy: the board is given back as it was before any change is recorded.
    listed.Restore();
    if (!taken)
        return;
    CSheet before(SHEET_WORK);
    CSheet after(SHEET_WORK);
    POSITION a = m_board.GetBoardSheet(LAYER_MAX)->GetFirstPartPos();
    POSITION b = edited.GetFirstPartPos();
    // Parts are paired by list position, and the walk stops at the shorter list. Only pairs that
    // Compare as unequal go into before and after.
    while (a && b) {
        CPart* old = m_board.GetBoardSheet(LAYER_MAX)->GetNextPart(a);
        CPart* now = edited.GetNextPart(b);
        if (!old->Compare(*now)) {
            before.NewPart(*old);
            after.NewPart(*now);
        }
    }
    // Nothing is recorded or replaced when every paired part compares equal.
    if (before.IsEmpty())
        return;
    // The old parts are recorded as replaced and the edited ones as their replacement, both in
    // group 0 of the part layer. This happens before the board's part sheet is emptied and
    // refilled from the edited sheet.
    m_undo.StoreUndoItem(&before, LAYER_MAX, 0, UndoKind::Replaced);
    m_undo.StoreUndoItem(&after, LAYER_MAX, 0, UndoKind::Replacement);
    m_board.GetBoardSheet(LAYER_MAX)->DeleteContents();
    *m_board.GetBoardSheet(LAYER_MAX) += edited;
    m_board.GetPartList().clear();
    m_views.Get()->UpdateAllViews(UpdateHint::RepaintAll, nullptr, nullptr);
}

void BoardCommands::OnNetManager()
{
    if (!m_netDialogs.Get())
        return;
    NetManagerChoice choice = MakeNetManagerChoice(m_board);
    if (!m_netDialogs.Get()->RunNetManagerDialog(choice))
        return;
    // Colours are applied by index, up to the shorter of the net list and the chosen colours.
    for (std::size_t i = 0; i < m_board.GetNets().size() && i < choice.colours.size(); ++i)
        m_board.GetNets()[i]->SetColor(choice.colours[i]);
    m_views.Get()->UpdateAllViews(UpdateHint::RepaintAll, nullptr, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Queries

bool BoardCommands::CanPlaceVia(CDPoint at, bool needItem, const CItemBase* floating)
{
    // Any item at the point on a board or selection sheet of the via-list layers blocks the via.
    // Entries at or past LAYER_MAX are skipped.
    for (std::uint8_t layer : m_board.GetViaList2()) {
        if (layer >= LAYER_MAX)
            continue;
        if (ItemAt(*m_board.GetBoardSheet(layer), at) || ItemAt(*m_board.GetSelectionSheet(layer), at))
            return false;
    }
    const tagPARTLAYER noVia = m_board.GetLayerStack().partLayers[PL_NOVIA];
    for (POSITION pos = m_board.GetBoardSheet(LAYER_MAX)->GetFirstPartPos(); pos;) {
        CPart* part = m_board.GetBoardSheet(LAYER_MAX)->GetNextPart(pos);
        // A part is tested only when the point is inside its bounding rectangle, or has the x of
        // its right edge or the y of its bottom edge. Then a hit on either of its two no-via
        // layers blocks the via.
        if (!part->GetBoundingRect().PtInRect(at) && !(part->GetBoundingRect().right == at.x) &&
            !(part->GetBoundingRect().bottom == at.y))
            continue;
        if (part->CheckPoint(at, noVia.layerA) || part->CheckPoint(at, noVia.layerB))
            return false;
    }
    // Vias on the board block the point, and so do vias in the selection other than `floating`.
    if (ViaAt(*m_board.GetBoardSheet(LAYER_MAX), at) ||
        ViaAt(*m_board.GetSelectionSheet(LAYER_MAX), at, floating))
        return false;
    // Without needItem, a point that passed every test is allowed. With needItem, the point must
    // also lie on an item of a wiring layer that is not a negative sheet, on the board or in the
    // selection.
    if (!needItem)
        return true;
    for (std::uint8_t layer : m_board.GetLayerStack().wireLayers) {
        if (layer >= LAYER_MAX || m_board.GetBoardSheet(layer)->IsNega())
            continue;
        if (ItemAt(*m_board.GetBoardSheet(layer), at) || ItemAt(*m_board.GetSelectionSheet(layer), at))
            return true;
    }
    return false;
}

void BoardCommands::SetToolButton(unsigned id)
{
    // Without a toolbar host the call does nothing.
    if (m_toolBarHost.Get())
        m_toolBarHost.Get()->SetToolButton(id);
}
