// The remaining board commands and queries: work area, part and net managers, layer save and
// restore, layer swap, finding text, the via placement test, text selection and layer lists.

#include "document/VELTADoc.h"
#include "document/tables/BoardTables.h"

#include "document/DocumentHost.h"
#include "document/toolbar/ToolBarState.h"
#include "document/undo/UndoStore.h"
#include "model/items/Arc.h"
#include "model/items/Hole.h"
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
    // Candidates come from the sheet's index first, using a zero-size rectangle at the point. The
    // kind mask keeps every kind bit of 0x1FF except parts and vias, which CanPlaceVia tests on
    // its own. Each candidate then has to pass its own CheckPoint.
    std::vector<CItemBase*> found;
    sheet.GetItemsIn(0x1FF & ~(KIND_PART | KIND_VIA), CDRect(point.x, point.y, point.x, point.y), found);
    for (CItemBase* item : found) {
        switch (item->GetKind()) {
        case KIND_LINE:
            if (static_cast<CLine*>(item)->CheckPoint(point))
                return true;
            break;
        case KIND_ARC:
            if (static_cast<CArc*>(item)->CheckPoint(point))
                return true;
            break;
        case KIND_LAND:
            if (static_cast<CLand*>(item)->CheckPoint(point))
                return true;
            break;
        case KIND_HOLE:
            if (static_cast<CHole*>(item)->CheckPoint(point))
                return true;
            break;
        case KIND_TEXT:
            if (static_cast<CText*>(item)->CheckPoint(point))
                return true;
            break;
        case KIND_SUR:
            // The surface test is the only one here that takes a second argument; false is passed
            // as it stands.
            if (static_cast<CSur*>(item)->CheckPoint(point, false))
                return true;
            break;
        case KIND_TER:
            if (static_cast<CTer*>(item)->CheckPoint(point))
                return true;
            break;
        // Kinds without a case here never count as a hit, even when their bounds hold the point.
        default:
            break;
        }
    }
    return false;
}

// The except argument lets one via be skipped, so the floating via that CanPlaceVia passes in
// cannot block its own position.
bool ViaAt(CSheet& sheet, const CDPoint& point, const CItemBase* except = nullptr)
{
    std::vector<CItemBase*> found;
    sheet.GetItemsIn(KIND_VIA, CDRect(point.x, point.y, point.x, point.y), found);
    for (CItemBase* item : found)
        if (item != except && static_cast<CVia*>(item)->CheckPoint(point))
            return true;
    return false;
}

// The set yields the layers in ascending order with no duplicates. Each layer is printed 1-based,
// right-aligned to width 3, and followed by a comma. For example, {0, 11} gives "  1, 12,", which
// becomes "  1, 12" once the last comma is removed.
std::string ListText(std::set<int> layers)
{
    std::string text;
    for (int layer : layers)
        text += platform::Format("%3d,", layer + 1);
    // An empty set gives an empty string, so the trailing comma is removed only when there is one.
    if (!text.empty())
        text.pop_back();
    return text;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Work area

void CVELTADoc::OnWorkArea()
{
    // Without a host there is no dialog, and the board is left as it is.
    if (!m_pHost)
        return;
    CDSize size = GetBoard().Values().boardSize;
    CDPoint origin = GetBoard().Values().userOrigin;
    // The dialog edits size and origin in place; a cancel leaves the board values untouched.
    if (!m_pHost->RunWorkAreaDialog(size, origin))
        return;
    // Changes are detected before clamping, so an entry that clamps back to the old value still
    // counts as a change and is written.
    const bool sizeChanged = !(size == GetBoard().Values().boardSize);
    const bool originChanged = !(origin == GetBoard().Values().userOrigin);
    if (!sizeChanged && !originChanged)
        return;
    // The board is at least 100 mm each way, as the settings file reader keeps it, and the user
    // origin lies on the board.
    auto clampSide = [](double v) { return std::isfinite(v) && std::trunc(v) >= 100.0 ? v : 100.0; };
    // A side that is not finite or truncates below 100 becomes 100. For example, 99.9 truncates to
    // 99 and becomes 100, while 150.5 is kept as it is.
    size = CDSize(clampSide(size.cx), clampSide(size.cy));
    // An origin coordinate that is not finite becomes 0, and each coordinate is then clamped into
    // the range from 0 to the new side length.
    origin = CDPoint(std::clamp(std::isfinite(origin.x) ? origin.x : 0.0, 0.0, size.cx),
                     std::clamp(std::isfinite(origin.y) ? origin.y : 0.0, 0.0, size.cy));
    GetBoard().Values().boardSize = size;
    GetBoard().Values().userOrigin = origin;
    // The settings file is written even when only the origin changed.
    Tables().WriteSheetSize();
    // Only a size change rescales the board and may move the view.
    if (!sizeChanged)
        return;
    // The scale fits the longer side into 32767 units. For a 300 by 200 board, 32767 / 300 =
    // 109.2, which truncates to 109. A side longer than 32767 would give 0, so the scale is raised
    // to at least 1.
    GetBoard().Values().scale = std::max(1, static_cast<int>(32767.0 / std::max(size.cx, size.cy)));
    const double width = GetBoard().Values().boardSize.cx;
    const double height = GetBoard().Values().boardSize.cy;
    // If any edge of the view falls outside the new board, the view is reset to the whole board.
    if (m_viewRect.left > width || m_viewRect.right > width || m_viewRect.left < 0.0 ||
        m_viewRect.right < 0.0 || m_viewRect.top > height || m_viewRect.bottom > height ||
        m_viewRect.top < 0.0 || m_viewRect.bottom < 0.0)
        m_viewRect = CDRect(0.0, 0.0, width, height);
    m_pHost->UpdateAllViews(UpdateHint::ResizeBoard, nullptr, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Part and net managers

void CVELTADoc::OnPartManager()
{
    if (!m_pHost)
        return;
    // The part list is rebuilt before the dialog runs.
    BuildPartList(true);
    // The dialog edits a work copy of the via/part sheet, so a cancel leaves the board's sheet
    // unchanged.
    CSheet edited(SHEET_WORK);
    edited.SetDocument(&GetBoard());
    edited += GetBoard().ViaPartSheet();
    if (!m_pHost->RunPartManagerDialog(edited))
        return;
    CSheet before(SHEET_WORK);
    CSheet after(SHEET_WORK);
    // Old and edited parts are paired by position as both sheets are walked in step. The walk
    // stops at the end of the shorter sheet.
    POSITION a = GetBoard().ViaPartSheet().GetFirstPartPos();
    POSITION b = edited.GetFirstPartPos();
    while (a && b) {
        CPart* old = GetBoard().ViaPartSheet().GetNextPart(a);
        CPart* now = edited.GetNextPart(b);
        // Only parts that differ from their copy are recorded, old and new side by side.
        if (!old->Compare(*now)) {
            before.NewPart(*old);
            after.NewPart(*now);
        }
    }
    // When no part differs, no undo step is stored and the board keeps its sheet.
    if (before.IsEmpty())
        return;
    // The old parts are stored first and then their replacements, both under layer index LAYER_MAX
    // and group 0.
    Undo().StoreUndoItem(&before, LAYER_MAX, 0, UndoKind::Replaced);
    Undo().StoreUndoItem(&after, LAYER_MAX, 0, UndoKind::Replacement);
    // The whole sheet is replaced by the edited copy, not only the parts that differ.
    GetBoard().ViaPartSheet().DeleteContents();
    GetBoard().ViaPartSheet() += edited;
    // The part list is cleared, since its entries came from the sheet just replaced.
    GetBoard().GetPartList().clear();
    m_pHost->UpdateAllViews(UpdateHint::RepaintAll, nullptr, nullptr);
}

void CVELTADoc::OnNetManager()
{
    if (!m_pHost)
        return;
    // Colours are gathered in net order, and the dialog edits them by index.
    std::vector<COLORREF> colours;
    for (const auto& net : GetBoard().GetNets())
        colours.push_back(net->GetColor());
    if (!m_pHost->RunNetManagerDialog(colours))
        return;
    // The loop is bounded by both sizes, so a dialog that returns fewer or more colours than there
    // are nets cannot index past either. No undo step is stored for colour changes.
    for (std::size_t i = 0; i < GetBoard().GetNets().size() && i < colours.size(); ++i)
        GetBoard().GetNets()[i]->SetColor(colours[i]);
    m_pHost->UpdateAllViews(UpdateHint::RepaintAll, nullptr, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Layer save and restore (F10)

void CVELTADoc::OnLayerSaveRestore()
{
    // Holding Shift while the command runs passes true, which also hides the via/part layer when
    // saving.
    LayerSaveRestore(m_pHost && m_pHost->IsShiftDown());
}

// Each call toggles between two states. The first call saves every layer's state and hides the
// layers stacked at or above the current one. The next call restores the saved states.
void CVELTADoc::LayerSaveRestore(bool shift)
{
    // Writes the display and enable flags of one layer into every sheet set listed in kSheetSets,
    // so all sets agree.
    auto setBytes = [this](int layer, bool display, bool enable) {
        for (SheetSet set : kSheetSets) {
            tagLAYER* record = GetSetSheet(set, layer)->GetLayerPoint();
            record->display = display ? 1 : 0;
            record->enable = enable ? 1 : 0;
        }
    };
    // The same write for the via/part layer, which has index LAYER_MAX.
    auto viaPartBytes = [this](bool on) {
        for (SheetSet set : kSheetSets) {
            tagLAYER* record = GetSetSheet(set, LAYER_MAX)->GetLayerPoint();
            record->display = on ? 1 : 0;
            record->enable = on ? 1 : 0;
        }
    };
    if (!m_bLayerSaved) {
        const int current = GetBoard().GetCurrentLayer();
        // The current layer's order is the threshold used below to decide which layers are hidden.
        const int currentOrder = GetBoard().BoardSheets()[static_cast<std::size_t>(current)].GetLayer().order;
        for (int layer = 0; layer < LAYER_MAX; ++layer) {
            const CSheet& sheet = GetBoard().BoardSheets()[static_cast<std::size_t>(layer)];
            // States are stored as 2 for enabled, 1 for displayed only and 0 for neither. Enable
            // is tested first, so an enabled layer is stored as 2 whatever its display flag.
            m_layerStates[static_cast<std::size_t>(layer)] = sheet.IsEnable() ? 2 : sheet.IsDisp() ? 1 : 0;
        }
        // Each other layer whose order is at least the current one's is hidden and disabled. With
        // a current order of 5, a layer of order 3 keeps its state and a layer of order 7 is
        // hidden.
        for (int layer = 0; layer < LAYER_MAX; ++layer) {
            if (layer != current &&
                GetBoard().BoardSheets()[static_cast<std::size_t>(layer)].GetLayer().order >= currentOrder)
                setBytes(layer, false, false);
        }
        GetBoard().BuildLayerLists();
        ToolBar().FillLayerCombo(false);
        // Without Shift the via/part layer is shown and enabled; with Shift it is hidden and
        // disabled.
        viaPartBytes(!shift);
        ResetViaBounds();
        ResetPartBoundRects(SheetSet::AllThree);
        if (m_pHost)
            m_pHost->UpdateAllViews(UpdateHint::RepaintAll, nullptr, nullptr);
        // The flag is set only after all the updates, so the next call takes the restore branch.
        m_bLayerSaved = true;
        return;
    }
    // Layers saved with state 0 are not touched, so they keep whatever flags they have now.
    for (int layer = 0; layer < LAYER_MAX; ++layer) {
        const int state = m_layerStates[static_cast<std::size_t>(layer)];
        if (state == 1)
            setBytes(layer, true, false);
        else if (state == 2)
            setBytes(layer, true, true);
    }
    GetBoard().BuildLayerLists();
    ToolBar().FillLayerCombo(false);
    // The via/part layer's earlier state was never saved, so restoring always shows and enables
    // it.
    viaPartBytes(true);
    // Bounds are reset and views repainted only when the display list holds more than one layer.
    if (GetBoard().GetDisplayList().size() > 1) {
        ResetViaBounds();
        ResetPartBoundRects(SheetSet::AllThree);
        if (m_pHost)
            m_pHost->UpdateAllViews(UpdateHint::RepaintAll, nullptr, nullptr);
    }
    m_bLayerSaved = false;
}

bool CVELTADoc::CanLayerSaveRestore()
{
    // Checks whether any layer other than the current one has something selected.
    bool onlyCurrent = true;
    for (int layer = 0; layer < LAYER_MAX && onlyCurrent; ++layer)
        if (layer != GetBoard().GetCurrentLayer() &&
            !GetBoard().SelectionSheets()[static_cast<std::size_t>(layer)].IsEmpty())
            onlyCurrent = false;
    // Allowed when nothing is selected outside the current layer and no via or part is selected.
    if (onlyCurrent && GetBoard().SelectionViaPartSheet().IsEmpty())
        return true;
    // Otherwise the command is refused in three cases: the current layer has a selection, the
    // selection lies only on other layers, or Shift is held.
    if (!GetBoard().GetCurrentSelectionSheet()->IsEmpty() || GetBoard().SelectionViaPartSheet().IsEmpty() ||
        (m_pHost && m_pHost->IsShiftDown()))
        return false;
    // What remains is a selection of vias or parts only. It is allowed when any selected part has
    // items on the current layer.
    for (POSITION pos = GetBoard().SelectionViaPartSheet().GetFirstPartPos(); pos;)
        if (GetBoard().SelectionViaPartSheet().GetNextPart(pos)->GetLayerCount(GetBoard().GetCurrentLayer(),
                                                                               0, 0) > 0)
            return true;
    // Failing that, the answer depends on the type bits 0x110001 of the current board sheet.
    return (GetBoard().GetCurrentBoardSheet()->GetType() & 0x110001) != 0;
}

// ---------------------------------------------------------------------------------------------
// Layer swap

void CVELTADoc::SwapLayers(const int* first, const int* second, int count)
{
    int group = 0;
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < count; ++i) {
        const int a = first[i];
        const int b = second[i];
        // A layer swapped with itself stays as it is, and nothing is recorded.
        if (a == b || a < 0 || b < 0 || a >= LAYER_MAX || b >= LAYER_MAX)
            continue;
        pairs.emplace_back(a, b);
    }
    // Every Replaced record is stored before any swap, so each record holds the contents from
    // before the swap. For each pair, a gets an even group and b the next odd one; two pairs give
    // groups 0, 1, 2 and 3.
    for (const auto& [a, b] : pairs) {
        Undo().StoreUndoItem(&GetBoard().BoardSheets()[static_cast<std::size_t>(a)], a, group,
                             UndoKind::Replaced);
        Undo().StoreUndoItem(&GetBoard().BoardSheets()[static_cast<std::size_t>(b)], b, group + 1,
                             UndoKind::Replaced);
        group += 2;
    }
    // Each swap goes through a work sheet: A is copied out, A is filled from B, and B is filled
    // from the held copy. Pairs run in order, so a layer named in two pairs is swapped again from
    // contents it already received.
    for (const auto& [a, b] : pairs) {
        CSheet& sheetA = GetBoard().BoardSheets()[static_cast<std::size_t>(a)];
        CSheet& sheetB = GetBoard().BoardSheets()[static_cast<std::size_t>(b)];
        CSheet held(SHEET_WORK);
        held += sheetA;
        sheetA.DeleteContents();
        sheetA += sheetB;
        sheetB.DeleteContents();
        sheetB += held;
    }
    // The group count restarts, so each Replacement record carries the same group number as its
    // Replaced record.
    group = 0;
    for (const auto& [a, b] : pairs) {
        Undo().StoreUndoItem(&GetBoard().BoardSheets()[static_cast<std::size_t>(a)], a, group,
                             UndoKind::Replacement);
        Undo().StoreUndoItem(&GetBoard().BoardSheets()[static_cast<std::size_t>(b)], b, group + 1,
                             UndoKind::Replacement);
        group += 2;
    }
}

void CVELTADoc::OnLayerSwap()
{
    if (!m_pHost)
        return;
    // The dialog receives a copy of each board sheet's layer record.
    std::vector<tagLAYER> layers;
    for (const CSheet& sheet : GetBoard().BoardSheets())
        layers.push_back(sheet.GetLayer());
    int first = 0, second = 0;
    if (!m_pHost->RunLayerExchangeDialog(layers, first, second))
        return;
    // These are the same checks SwapLayers makes, so a pair it would skip never reaches the
    // repaints below.
    if (first == second || first < 0 || second < 0 || first >= LAYER_MAX || second >= LAYER_MAX)
        return;
    SwapLayers(&first, &second, 1);
    m_pHost->UpdateAllViews(UpdateHint::RepaintItem, nullptr,
                            &GetBoard().BoardSheets()[static_cast<std::size_t>(first)]);
    m_pHost->UpdateAllViews(UpdateHint::RepaintItem, nullptr,
                            &GetBoard().BoardSheets()[static_cast<std::size_t>(second)]);
}

// ---------------------------------------------------------------------------------------------
// Queries

bool CVELTADoc::CanPlaceVia(CDPoint at, bool needItem, const CItemBase* floating)
{
    // Any item at the point on a layer of viaList2, whether on the board or in the selection,
    // blocks the via. Entries of LAYER_MAX or more are ignored.
    for (std::uint8_t layer : GetBoard().Values().viaList2) {
        if (layer >= LAYER_MAX)
            continue;
        if (ItemAt(GetBoard().BoardSheets()[layer], at) || ItemAt(GetBoard().SelectionSheets()[layer], at))
            return false;
    }
    // Parts are tested on both layers of the no-via part layer.
    const tagPARTLAYER noVia = GetBoard().GetLayerStack().partLayers[PL_NOVIA];
    for (POSITION pos = GetBoard().ViaPartSheet().GetFirstPartPos(); pos;) {
        CPart* part = GetBoard().ViaPartSheet().GetNextPart(pos);
        // A point exactly on a part's right or bottom edge is tested too. Parts whose bounds do
        // not hold the point are skipped.
        if (!part->GetBoundingRect().PtInRect(at) && !(part->GetBoundingRect().right == at.x) &&
            !(part->GetBoundingRect().bottom == at.y))
            continue;
        if (part->CheckPoint(at, noVia.layerA) || part->CheckPoint(at, noVia.layerB))
            return false;
    }
    // An existing via at the point blocks placement. Among selected vias, the floating one is
    // excluded.
    if (ViaAt(GetBoard().ViaPartSheet(), at) || ViaAt(GetBoard().SelectionViaPartSheet(), at, floating))
        return false;
    // Without needItem, a free point is enough.
    if (!needItem)
        return true;
    // With needItem, the point must also touch an item on some wire layer. Layers marked negative
    // cannot supply that item.
    for (std::uint8_t layer : GetBoard().GetLayerStack().wireLayers) {
        if (layer >= LAYER_MAX || GetBoard().BoardSheets()[layer].IsNega())
            continue;
        if (ItemAt(GetBoard().BoardSheets()[layer], at) || ItemAt(GetBoard().SelectionSheets()[layer], at))
            return true;
    }
    return false;
}

void CVELTADoc::SetTextSelection(const CDRect& area)
{
    // Applied to the selection sheet of each layer in the display list; a null sheet is skipped.
    // The selected via/part sheet follows the same area.
    for (const auto& entry : GetBoard().GetDisplayList())
        if (CSheet* sheet = GetSetSheet(SheetSet::Selection, entry.second))
            sheet->SetTextSel(area);
    GetBoard().SelectionViaPartSheet().SetTextSel(area);
}

void CVELTADoc::ResetTextSelection()
{
    for (const auto& entry : GetBoard().GetDisplayList())
        if (CSheet* sheet = GetSetSheet(SheetSet::Selection, entry.second))
            sheet->ResetTextSel();
    GetBoard().SelectionViaPartSheet().ResetTextSel();
}

// The result goes through ListText, so it is sorted, free of duplicates and 1-based; a kind not
// listed gives an empty string.
std::string CVELTADoc::GetLayerListText(int which, int kind)
{
    std::set<int> layers;
    switch (kind) {
    case 32:
        // viaList1 is read as pairs of (key, layer), and each pair whose key equals which adds its
        // layer. For example, {1,0, 1,3, 2,5} with which 1 gives {0, 3}, shown as "  1,  4". An
        // odd trailing entry is ignored.
        for (std::size_t i = 0; i + 1 < GetBoard().Values().viaList1.size(); i += 2)
            if (GetBoard().Values().viaList1[i] == which)
                layers.insert(GetBoard().Values().viaList1[i + 1]);
        break;
    case 64:
        // Kind 64 takes all of viaList2 and ignores which.
        layers.insert(GetBoard().Values().viaList2.begin(), GetBoard().Values().viaList2.end());
        break;
    case 128: {
        // For kind 128, which equal to 1 picks viaList3First; any other value picks viaList3Other.
        const std::vector<std::uint8_t>& list =
            which == 1 ? GetBoard().Values().viaList3First : GetBoard().Values().viaList3Other;
        layers.insert(list.begin(), list.end());
        break;
    }
    default:
        break;
    }
    return ListText(layers);
}

void CVELTADoc::SetToolButton(unsigned id)
{
    if (m_pHost)
        m_pHost->SetToolButton(id);
}

// ---------------------------------------------------------------------------------------------
// Finding text

bool CVELTADoc::FindString(bool next)
{
    // The options are read from the profile's Find section on each call.
    const platform::Profile& profile = platform::GetProfile();
    const char* section = "Find";
    std::string pattern = profile.GetString(section, "Find1");
    // Trailing spaces are removed; a pattern made only of spaces becomes empty and the search
    // fails.
    while (!pattern.empty() && pattern.back() == ' ')
        pattern.pop_back();
    // target is a bit mask choosing which texts are searched. Bits 1, 2 and 4 select a part's
    // name, reference and value texts, 0x20 its other texts, 0x100 line names and 0x200 sheet
    // texts.
    const int target = profile.GetInt(section, "Target", 514);
    const int matchCase = profile.GetInt(section, "MatchCase", 0);
    const int hidden = profile.GetInt(section, "Hide", 0);
    const int whole = profile.GetInt(section, "Word", 0);
    const int selectAll = profile.GetInt(section, "SelectItem", 0);
    const int layerMode = profile.GetInt(section, "LayMode", 0);
    if (pattern.empty())
        return false;
    // Without match case the pattern is uppercased; each Find call also receives matchCase.
    if (!matchCase)
        pattern = platform::ToUpperAscii(pattern);
    // m_nFindPosition counts the matches already shown; a fresh search starts again at the first
    // match.
    if (!next)
        m_nFindPosition = 0;

    // Select-all mode selects every match at once. It ignores the layer mode and the search
    // position and returns true even when nothing matched.
    if (selectAll) {
        std::vector<CPart*> parts;
        for (POSITION pos = GetBoard().ViaPartSheet().GetFirstPartPos(); pos;) {
            CPart* part = GetBoard().ViaPartSheet().GetNextPart(pos);
            CDPoint at;
            // The part's Find receives target and so chooses among its own texts by the bits.
            if (part->Find(at, pattern, matchCase, whole, hidden, target))
                parts.push_back(part);
        }
        for (CPart* part : parts)
            SelectItem(part, LAYER_MAX);
        std::vector<CItemBase*> hits;
        // In select-all mode only the current board sheet is searched for lines and texts.
        for (POSITION pos = GetBoard().GetCurrentBoardSheet()->GetFirstLinePos(); pos;) {
            CLine* line = GetBoard().GetCurrentBoardSheet()->GetNextLine(pos);
            CDPoint at;
            if ((target & 0x100) && !line->IsNameEmpty() &&
                line->GetNameText()->Find(at, pattern, matchCase, whole, hidden))
                hits.push_back(line);
        }
        for (POSITION pos = GetBoard().GetCurrentBoardSheet()->GetFirstTextPos(); pos;) {
            CText* text = GetBoard().GetCurrentBoardSheet()->GetNextText(pos);
            CDPoint at;
            if ((target & 0x200) && text->Find(at, pattern, matchCase, whole, hidden))
                hits.push_back(text);
        }
        for (CItemBase* item : hits)
            SelectItem(item, GetBoard().GetCurrentLayer());
        // The host's active tool changes only when something ended up selected.
        if (!IsSelectionEmpty() && m_pHost)
            m_pHost->SetActiveTool(22);
        return true;
    }

    // The layer mode sets which layers are searched: 0 is the current layer, 1 the displayed
    // layers, 2 all layers, and anything else the Layer key. That key holds 1-based numbers;
    // numbers out of range are dropped and the set orders them. For example, "3, 1,3,99" gives {0,
    // 2}.
    std::vector<int> layers;
    if (layerMode == 0) {
        layers.push_back(GetBoard().GetCurrentLayer());
    } else if (layerMode == 1) {
        for (int layer = 0; layer < LAYER_MAX; ++layer)
            if (GetBoard().BoardSheets()[static_cast<std::size_t>(layer)].IsDisp())
                layers.push_back(layer);
    } else if (layerMode == 2) {
        for (int layer = 0; layer < LAYER_MAX; ++layer)
            layers.push_back(layer);
    } else {
        std::set<int> listed;
        for (const std::string& field : platform::Split(profile.GetString(section, "Layer"), ',')) {
            const int n = std::atoi(field.c_str());
            if (n >= 1 && n <= LAYER_MAX)
                listed.insert(n - 1);
        }
        layers.assign(listed.begin(), listed.end());
    }

    // Matches are counted in search order, and the first one whose count exceeds m_nFindPosition
    // is the result. Later matches are ignored. With a position of 2, the third match is shown and
    // the position becomes 3.
    int count = 0;
    bool found = false;
    CDPoint result;
    auto hit = [&](const CDPoint& at) {
        if (found)
            return;
        if (++count > m_nFindPosition) {
            found = true;
            result = at;
        }
    };
    // The silk layer depends on the part's side. When that layer is hidden, a match in the name,
    // reference or value text is reported at the part's origin.
    const tagPARTLAYER silk = GetBoard().GetLayerStack().partLayers[PL_SILKTEXT];
    for (POSITION pos = GetBoard().ViaPartSheet().GetFirstPartPos(); pos && !found;) {
        CPart* part = GetBoard().ViaPartSheet().GetNextPart(pos);
        const int silkLayer = part->IsPartSide() ? silk.layerA : silk.layerB;
        const bool silkShown = GetBoard().IsDisplayedLayer(silkLayer);
        const struct
        {
            int bit;
            CText* text;
        } own[] = {{1, part->GetPartNameText()}, {2, part->GetRefNameText()}, {4, part->GetValNameText()}};
        // Name, reference and value texts are tested only for the bits set in target.
        for (const auto& entry : own) {
            CDPoint at;
            if ((target & entry.bit) && entry.text->Find(at, pattern, matchCase, whole, hidden))
                hit(silkShown ? at : part->GetOrg());
        }
        // A part's other texts and line names each use their own layer's display state to choose
        // between the match point and the part's origin.
        if (target & 0x20) {
            for (POSITION tp = part->GetFirstTextPos(); tp;) {
                CText* text = part->GetNextText(tp);
                CDPoint at;
                if (text->Find(at, pattern, matchCase, whole, hidden))
                    hit(GetBoard().IsDisplayedLayer(text->GetLayerNo()) ? at : part->GetOrg());
            }
        }
        if (target & 0x100) {
            for (POSITION lp = part->GetFirstLinePos(); lp;) {
                CLine* line = part->GetNextLine(lp);
                CDPoint at;
                if (!line->IsNameEmpty() && line->GetNameText()->Find(at, pattern, matchCase, whole, hidden))
                    hit(GetBoard().IsDisplayedLayer(line->GetLayerNo()) ? at : part->GetOrg());
            }
        }
    }
    // Search order is parts first, then the line names of all chosen layers, then the texts of all
    // chosen layers, each in layer order.
    if (target & 0x100) {
        for (int layer : layers) {
            CSheet& sheet = GetBoard().BoardSheets()[static_cast<std::size_t>(layer)];
            for (POSITION pos = sheet.GetFirstLinePos(); pos && !found;) {
                CLine* line = sheet.GetNextLine(pos);
                CDPoint at;
                if (!line->IsNameEmpty() && line->GetNameText()->Find(at, pattern, matchCase, whole, hidden))
                    hit(at);
            }
        }
    }
    if (target & 0x200) {
        for (int layer : layers) {
            CSheet& sheet = GetBoard().BoardSheets()[static_cast<std::size_t>(layer)];
            for (POSITION pos = sheet.GetFirstTextPos(); pos && !found;) {
                CDPoint at;
                if (sheet.GetNextText(pos)->Find(at, pattern, matchCase, whole, hidden))
                    hit(at);
            }
        }
    }
    // When no match is left beyond the position, the position resets to 0, so the next search
    // wraps to the first match.
    if (!found) {
        m_nFindPosition = 0;
        return false;
    }
    if (m_pHost)
        m_pHost->ShowFoundPoint(result);
    // The position advances only after a match has been shown.
    ++m_nFindPosition;
    return true;
}
