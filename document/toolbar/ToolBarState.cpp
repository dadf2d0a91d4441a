// The state behind the main frame's layer and tool combos, the current layer with the display
// and enable lists, the grid and layer-pattern menus and the tool-bar drop-downs. The frame shows
// what the document hands it (CommandData.h) and calls the handlers here.

#include "document/toolbar/ToolBarState.h"

#include "document/DocumentState.h"
#include "document/NumberText.h"
#include "document/board/Board.h"
#include "document/host/BoardViewsHost.h"
#include "document/host/InputToolHost.h"
#include "document/host/TableDialogsHost.h"
#include "document/host/ToolBarHost.h"
#include "document/select/Selection.h"
#include "document/tables/BoardTables.h"
#include "document/tables/TableChoices.h"
#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Sur.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/sheet/SheetTransform.h"
#include "platform/J.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <tuple>

namespace {

// Passed as the third argument of ShowDropDownMenu for the tools drop-down; the layer-pattern and
// grid menus pass 0 there.
constexpr int TOOLS_BAR_IMAGES = 135;

// "%.4f" without trailing zeros and point, then ".0" when no point is left.
std::string SizeText(double value)
{
    std::string text = platform::TrimNumberText(platform::Format("%.4f", value));
    // For example 2.0 formats as "2.0000", trims to "2" and gets ".0" back as "2.0", while 0.35
    // stays "0.35".
    if (text.find('.') == std::string::npos)
        text += ".0";
    return text;
}

// The three label forms of the grid and layer-pattern menus.
std::string EntryLabel(int k, const std::string& name)
{
    // Indexes 0 to 8 give " &1 : name" to " &9 : name", with the digit after & as the mnemonic,
    // and 9 gives "1&0 : name". From 10 on, the number is shown plain and k in hex becomes a
    // tab-separated mnemonic, so k = 10 gives "11 : name\t&A".
    if (k <= 8)
        return platform::Format(" &%d : %s", k + 1, name.c_str());
    if (k == 9)
        return platform::Format("1&0 : %s", name.c_str());
    return platform::Format("%d : %s\t&%X", k + 1, name.c_str(), static_cast<unsigned>(k));
}

MenuEntry Entry(int id, const std::string& text, bool checked = false, bool enabled = true)
{
    MenuEntry entry;
    entry.id = id;
    entry.text = text;
    entry.checked = checked;
    entry.enabled = enabled;
    return entry;
}

// Linear scan that returns the position of the first entry carrying this data, or -1 when none
// does. Callers store that -1 as the combo's selected value.
int IndexOfData(const ComboData& combo, int data)
{
    for (std::size_t i = 0; i < combo.entries.size(); ++i)
        if (combo.entries[i].data == data)
            return static_cast<int>(i);
    return -1;
}

// The repaint of one changed item before and after its change.
template <class Change> void RepaintAround(BoardViewsHost* host, CItemBase* item, Change change)
{
    // The first repaint runs while the item still has its old bounds, so its old footprint is
    // erased. ResetBounding after the change lets the second repaint cover the new footprint. With
    // no host the change is still applied, only nothing is repainted.
    if (host)
        host->UpdateAllViews(UpdateHint::RepaintItem, nullptr, item);
    change();
    item->ResetBounding();
    if (host)
        host->UpdateAllViews(UpdateHint::RepaintItem, nullptr, item);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Layer combo, current layer and the layer lists

void ToolBarState::FillLayerCombo(bool all)
{
    m_board.RecomputeViaPartFlags();
    InputToolHost* const host = m_inputTool.Get();
    // Without an input tool host the tool is 0, which matches neither special case, so every
    // enabled layer is listed.
    const int tool = host ? host->GetActiveTool() : 0;
    std::vector<int> layers;
    // The terminal tool offers only the two layers of the terminal part layer, each kept only when
    // below LAYER_MAX and enabled.
    if (tool == ID_INPUT_TER && !all) {
        const tagPARTLAYER& term = m_board.GetLayerStack().partLayers[PL_TERM];
        for (int layer : {static_cast<int>(term.layerA), static_cast<int>(term.layerB)})
            if (layer < LAYER_MAX && m_board.GetBoardSheet(layer)->IsEnable())
                layers.push_back(layer);
    } else if (tool == ID_INPUT_SUR && !all && host && host->IsInputInProgress()) {
        // While a surface is being entered, the combo holds the current layer alone.
        layers.push_back(m_board.GetCurrentLayer());
    } else {
        for (int layer = 0; layer < LAYER_MAX; ++layer)
            if (m_board.GetBoardSheet(layer)->IsEnable())
                layers.push_back(layer);
    }
    // Starts from an empty combo, so no entry or selection from an earlier fill survives.
    m_layerCombo = ComboData{};
    for (int layer : layers) {
        const std::string name = m_board.GetBoardSheet(layer)->GetLayer().name;
        m_layerCombo.entries.push_back(
            ComboEntry{platform::Format("%3d : %s", layer + 1, name.c_str()), layer});
    }
    // When the current layer is not among the listed ones, selected becomes -1.
    m_layerCombo.selected = IndexOfData(m_layerCombo, m_board.GetCurrentLayer());
    if (host)
        m_toolBarHost.Get()->SetLayerCombo(m_layerCombo);
}

void ToolBarState::FillTurretCombo(bool turrets)
{
    // Shape codes 0 to 3 map to these letters; any other code is shown as '?'.
    static const char kShapes[] = {'C', 'S', 'D', 'T'};
    m_bTurretMode = turrets;
    m_toolCombo = ComboData{};
    if (turrets) {
        for (int n = 0; n <= TURRET_MAX; ++n) {
            const tagTURRET& t = m_board.Turret(n);
            // Turrets whose size1 is 0 are left out. A listed one looks like "  7: S 0.5" for
            // turret 7 with shape 1 and size 0.5.
            if (t.size1 == 0.0)
                continue;
            const char shape = (t.shape >= 0 && t.shape <= 3) ? kShapes[t.shape] : '?';
            m_toolCombo.entries.push_back(
                ComboEntry{platform::Format("%3d: %c ", n, shape) + SizeText(t.size1), n});
        }
        // Becomes -1 when the board's current turret was one of the skipped entries.
        m_toolCombo.selected = IndexOfData(m_toolCombo, m_board.GetCurrentTurret());
    } else {
        for (int n = 0; n <= VIA_MAX; ++n) {
            const tagVIA& v = m_board.Via(n);
            // The connected land of the top group.
            const int land = v.lands[0];
            // Vias whose first land number is 0 are left out. Via 3 with drill 0.8 and land 12
            // reads " 3: 0.8  12".
            if (land == 0)
                continue;
            m_toolCombo.entries.push_back(
                ComboEntry{platform::Format("%2d: %s %3d", n, SizeText(v.drill).c_str(), land), n});
        }
        m_toolCombo.selected = IndexOfData(m_toolCombo, m_board.GetCurrentVia());
    }
    if (ToolBarHost* const host = m_toolBarHost.Get())
        host->SetToolCombo(m_toolCombo);
}

void ToolBarState::SelectLayer(int layer)
{
    // Out-of-range layers are ignored: no current layer, combo or list is touched.
    if (layer < 0 || layer >= LAYER_MAX)
        return;
    m_board.SetCurrentLayer(layer);
    // The combo follows only when the layer is listed in it; the board's current layer is set
    // either way.
    const int index = IndexOfData(m_layerCombo, layer);
    if (index >= 0) {
        m_layerCombo.selected = index;
        if (ToolBarHost* const host = m_toolBarHost.Get())
            host->SelectLayerComboItem(index);
    }
    std::vector<std::pair<int, int>>& displayList = m_board.GetDisplayList();
    std::vector<std::pair<int, int>>& enableList = m_board.GetEnableList();
    const bool reverse = m_board.IsReverseOrder();
    auto isLayer = [layer](const std::pair<int, int>& e) { return e.second == layer; };
    const auto found = std::find_if(displayList.begin(), displayList.end(), isLayer);
    // An entry already at the front stays where it is. Otherwise it is taken out and put back
    // before the first entry whose order is at least its own (at most its own when reversed), or
    // at the front when none is. With orders 2, 4, 4 and the layer being the second 4, the result
    // is 2, 4 (layer), 4. With orders 1, 3, 5 and the layer of order 5, the result is 5, 1, 3.
    if (found != displayList.end() && found != displayList.begin()) {
        const std::pair<int, int> entry = *found;
        displayList.erase(found);
        const auto place = std::find_if(displayList.begin(), displayList.end(), [&](const auto& e) {
            return reverse ? e.first <= entry.first : e.first >= entry.first;
        });
        displayList.insert(place == displayList.end() ? displayList.begin() : place, entry);
    }
    // In the enable list the layer's (order, layer) pair is removed wherever it is and always put
    // first.
    const std::pair<int, int> enabled{m_board.GetBoardSheet(layer)->GetLayer().order, layer};
    const auto inEnable = std::find_if(enableList.begin(), enableList.end(), isLayer);
    if (inEnable != enableList.end())
        enableList.erase(inEnable);
    enableList.insert(enableList.begin(), enabled);
    // Sets the enable byte of the layer's record in every sheet set, so the sets agree.
    for (SheetSet set : kSheetSets)
        m_selection.GetSetSheet(set, layer)->GetLayerPoint()->enable = 1;
}

void ToolBarState::SwitchToCrossLayer()
{
    const int current = m_board.GetCurrentLayer();
    const int cross = m_board.GetBoardSheet(current)->GetCrossLayerNo();
    // Switches only when the cross layer differs from the current one, is in range and is enabled;
    // otherwise nothing happens.
    if (cross != current && cross >= 0 && cross < LAYER_MAX && m_board.GetBoardSheet(cross)->IsEnable())
        SelectLayer(cross);
}

void ToolBarState::OnLayerComboCloseUp(int data)
{
    if (data < 0 || data >= LAYER_MAX)
        return;
    // Lists are rebuilt and views refreshed only when SetCurrentLayer's return value differs from
    // the chosen data.
    if (m_board.SetCurrentLayer(data) != data) {
        m_board.BuildLayerLists();
        if (BoardViewsHost* const host = m_views.Get()) {
            m_inputTool.Get()->LayerChanged();
            host->UpdateAllViews(UpdateHint::RepaintAll, nullptr, nullptr);
            host->FocusActiveView();
        }
    }
}

void ToolBarState::OnLayerComboCancel()
{
    if (BoardViewsHost* const host = m_views.Get())
        host->FocusActiveView();
}

// ---------------------------------------------------------------------------------------------
// Tool combo and the numbers of the selection

void ToolBarState::ApplyTurretToSelection()
{
    // Each displayed layer's selection sheet is changed to the board's current turret.
    for (const auto& entry : m_board.GetDisplayList())
        SheetTransform(*m_board.GetSelectionSheet(entry.second))
            .ChangeTurret(m_board.GetCurrentTurret(), false);
}

void ToolBarState::ApplyViaToSelection()
{
    // The selection's vias lie in the LAYER_MAX selection sheet.
    SheetTransform(*m_board.GetSelectionSheet(LAYER_MAX)).ChangeVia(m_board.GetCurrentVia());
}

void ToolBarState::OnToolComboCloseUp(int data)
{
    // The extent is taken before the change so that the repaint covers both the old and the new
    // size of the selection.
    const CDRect before = m_selection.GetItemsRect(SheetSet::Selection);
    if (m_bTurretMode) {
        // Turret data may be 0 to TURRET_MAX and via data 1 to VIA_MAX. Anything else returns
        // without change, repaint or focus.
        if (data < 0 || data > TURRET_MAX)
            return;
        m_board.SetCurrentTurret(data);
        ApplyTurretToSelection();
    } else {
        if (data < 1 || data > VIA_MAX)
            return;
        m_board.SetCurrentVia(data);
        ApplyViaToSelection();
    }
    CDRect repaint = before;
    repaint |= m_selection.GetItemsRect(SheetSet::Selection);
    // The union is stored even when it is null; only the view repaint is skipped then.
    m_state.SetRepaintRect(repaint);
    if (BoardViewsHost* const host = m_views.Get()) {
        if (!repaint.IsRectNull())
            host->UpdateAllViews(UpdateHint::RepaintArea, &repaint, nullptr);
        host->FocusActiveView();
    }
}

void ToolBarState::StepToolCombo(bool next, bool via)
{
    if (m_toolCombo.entries.empty())
        return;
    const int last = static_cast<int>(m_toolCombo.entries.size()) - 1;
    int index = std::clamp(m_toolCombo.selected, 0, last);
    // When nothing is selected (-1), the index clamps to 0 and no step is taken. Otherwise it
    // moves one and stops at the ends: with 3 entries and entry 2 selected, next stays at 2. The
    // via flag, not the combo's mode, chooses which board value is set.
    if (m_toolCombo.selected >= 0)
        index = std::clamp(m_toolCombo.selected + (next ? 1 : -1), 0, last);
    m_toolCombo.selected = index;
    const int data = m_toolCombo.entries[static_cast<std::size_t>(index)].data;
    if (via)
        m_board.SetCurrentVia(data);
    else
        m_board.SetCurrentTurret(data);
    if (ToolBarHost* const host = m_toolBarHost.Get())
        host->SelectToolComboItem(index);
}

void ToolBarState::StepSelectionNumbers(int direction, bool ctrl)
{
    // Any direction of 1 or more steps up; 0 and negative values step down.
    const bool up = direction >= 1;
    BoardViewsHost* const host = m_views.Get();
    CSheet& selViaParts = *m_board.GetSelectionSheet(LAYER_MAX);
    for (POSITION pos = selViaParts.GetFirstViaPos(); pos;) {
        CVia* via = selViaParts.GetNextVia(pos);
        const int number = via->GetViaNo();
        // Up adds one until VIA_MAX. Down subtracts one but stops at 1, and via 0 stays 0, so 1
        // and 0 both stay as they are.
        const int stepped =
            up ? (number < VIA_MAX ? number + 1 : number) : (number != 0 ? std::max(1, number - 1) : 0);
        if (stepped != number)
            RepaintAround(host, via, [&] { via->SetViaNo(stepped); });
        // The current via follows each via except a via 0 stepped down, and is never set below 1.
        // The last via in the list decides it.
        if (number != 0 || up)
            m_board.SetCurrentVia(std::max(1, via->GetViaNo()));
    }
    for (const auto& entry : m_board.GetDisplayList()) {
        CSheet& sheet = *m_board.GetSelectionSheet(entry.second);
        // With ctrl only arrow sizes change on this layer; turrets, holes and texts are left as
        // they are.
        if (ctrl) {
            // Arrow sizes step by 10 within 50 to 250; a dot (negative code) is left as it is.
            auto stepArrow = [up](int size) {
                if (size <= 0)
                    return size;
                if (up)
                    return size < 250 ? std::min(250, size + 10) : size;
                // Down subtracts 10, but any size below 60 becomes 50: 100 gives 90, and 55 gives
                // 50. Up stops at 250: 245 gives 250.
                return size < 60 ? 50 : size - 10;
            };
            auto arrows = [&](auto* item) {
                const int start = stepArrow(item->GetStartArrow());
                const int end = stepArrow(item->GetEndArrow());
                // Repaints only when the start or end arrow actually changed.
                if (start != item->GetStartArrow() || end != item->GetEndArrow())
                    RepaintAround(host, item, [&] { item->SetArrow(start, end); });
            };
            for (POSITION pos = sheet.GetFirstLinePos(); pos;)
                arrows(sheet.GetNextLine(pos));
            for (POSITION pos = sheet.GetFirstArcPos(); pos;)
                arrows(sheet.GetNextArc(pos));
            continue;
        }
        // Apertures one up to 120 or one down to 0 (0 is not stepped down; a negative number on a
        // line or arc is left alone).
        auto stepTurret = [up](int number) {
            // Stepping down stops at 0, so 0 stays 0; up stops at TURRET_MAX.
            if (number < 0)
                return number;
            return up ? std::min(TURRET_MAX, number + 1) : std::max(0, number - 1);
        };
        // Walks every item of one kind, steps its turret number and runs the kind's own setter
        // only when the number changed.
        auto stepKind = [&](int kind, auto apply) {
            for (POSITION pos = sheet.GetFirstItemPos(kind); pos;) {
                CItemBase* item = sheet.GetNextItem(kind, pos);
                const int n = stepTurret(item->GetTurretNo());
                if (n != item->GetTurretNo())
                    RepaintAround(host, item, [&] { apply(item, n); });
            }
        };
        stepKind(KIND_LINE, [this](CItemBase* item, int n) {
            CLine* line = static_cast<CLine*>(item);
            line->SetTurretNo(n);
            // A line with automatic dimensions gets the board's dimensions again after its turret
            // number changes.
            if (line->IsAutoDim())
                line->SetDimension(m_board.GetDims());
        });
        stepKind(KIND_ARC, [](CItemBase* item, int n) {
            CArc* arc = static_cast<CArc*>(item);
            arc->SetTurretNo(n);
            if (arc->IsAutoDim())
                arc->ChangeDimension();
        });
        stepKind(KIND_LAND, [](CItemBase* item, int n) { item->SetTurretNo(n); });
        stepKind(KIND_SUR, [](CItemBase* item, int n) { static_cast<CSur*>(item)->SetTurretNo(n); });
        // Holes by 0.2 mm within 0.2 to 20 mm; long holes both sizes.
        for (POSITION pos = sheet.GetFirstHolePos(); pos;) {
            CHole* hole = sheet.GetNextHole(pos);
            double diameter, width, radius, angle;
            hole->GetSHoleData(diameter, width, radius, angle);
            auto step = [up](double size) {
                if (up)
                    return size < 20.0 ? std::min(20.0, size + 0.2) : size;
                return size > 0.2 ? std::max(0.2, size - 0.2) : size;
            };
            const double d = step(diameter);
            // Only hole shapes above 15 step the width; others keep it. Up stops at 20 (19.9 gives
            // 20.0), and down stops at 0.2 (0.3 gives 0.2).
            const double w = hole->GetHoleShape() > 15 ? step(width) : width;
            if (d != diameter || w != width)
                RepaintAround(host, hole, [&] { hole->SetSHoleData(d, w, radius, angle); });
        }
        // Text heights by 5 (hundredths) within 20 to 3000.
        for (POSITION pos = sheet.GetFirstTextPos(); pos;) {
            CText* text = sheet.GetNextText(pos);
            // The font record is copied and written back whole through SetFontRecord inside the
            // repaint.
            LOGFONTA font = *text->GetFont();
            const int height = font.lfHeight;
            // For example 2998 up gives 3000, 22 down gives 20, and 20 down stays 20.
            const int stepped = up ? (height < 3000 ? std::min(3000, height + 5) : height)
                                   : (height > 20 ? std::max(20, height - 5) : height);
            if (stepped == height)
                continue;
            font.lfHeight = stepped;
            RepaintAround(host, text, [&] { text->SetFontRecord(font); });
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Grids and layer patterns

void ToolBarState::OnGridSettings()
{
    TableDialogsHost* const host = m_tableDialogs.Get();
    if (!host)
        return;
    GridChoice choice;
    for (int k = 0; k < GRID_COUNT; ++k)
        choice.grids[static_cast<std::size_t>(k)] = m_board.GetGrid(k);
    choice.current = m_board.GetCurrentGrid();
    choice.shown = m_board.IsGridShown();
    std::tie(choice.basicGrid, choice.attrGrid) = m_board.GetMarkedGrids();
    // A cancelled dialog leaves every grid setting of the board unchanged.
    if (!host->RunGridDialog(choice))
        return;
    for (int k = 0; k < GRID_COUNT; ++k)
        m_board.SetGrid(k, choice.grids[static_cast<std::size_t>(k)]);
    // Indexes from the dialog are clamped into 0 to GRID_COUNT - 1 before the board takes them.
    m_board.SetCurrentGrid(std::clamp(choice.current, 0, GRID_COUNT - 1));
    m_board.SetGridShown(choice.shown);
    m_board.SetMarkedGrids(std::clamp(choice.basicGrid, 0, GRID_COUNT - 1),
                           std::clamp(choice.attrGrid, 0, GRID_COUNT - 1));
    m_tables.WriteGrid();
    m_views.Get()->UpdateAllViews(UpdateHint::RepaintAll, nullptr, nullptr);
}

void ToolBarState::OnGridList(int id)
{
    // Menu ids run ID_GRID_FIRST + k, as built in BuildGridMenu; ids outside the grid range are
    // ignored.
    const int index = id - ID_GRID_FIRST;
    if (index < 0 || index >= GRID_COUNT)
        return;
    m_board.SetCurrentGrid(index);
    m_tables.WriteGrid();
    if (BoardViewsHost* const host = m_views.Get())
        host->UpdateAllViews(UpdateHint::RepaintAll, nullptr, nullptr);
}

void ToolBarState::OnGridOff()
{
    m_board.SetGridShown(!m_board.IsGridShown());
    if (BoardViewsHost* const host = m_views.Get())
        host->UpdateAllViews(UpdateHint::RepaintAll, nullptr, nullptr);
}

MenuData ToolBarState::BuildGridMenu() const
{
    MenuData menu;
    for (int k = 0; k < GRID_COUNT; ++k) {
        const tagGRID grid = m_board.GetGrid(k);
        // Only marked grids are listed, each under its own index's id; the current grid is
        // checked.
        if (grid.marked)
            menu.push_back(Entry(ID_GRID_FIRST + k, EntryLabel(k, grid.name), k == m_board.GetCurrentGrid()));
    }
    // Without marked grids the menu is a single disabled entry, with no separator and no grid-off
    // item.
    if (menu.empty())
        return {Entry(ID_GRID_FIRST, _J("グリッド未登録"), false, false)};
    MenuEntry separator;
    separator.separator = true;
    menu.push_back(separator);
    // Checked while the grid is hidden.
    menu.push_back(Entry(ID_GRID_OFF, _J("グリッド非表示(&H)"), !m_board.IsGridShown()));
    return menu;
}

// A pattern is checked when it is the present state: its layer enabled, and exactly its layers
// shown besides, each enabled as the pattern says.
bool ToolBarState::IsPatternShown(const tagLAYERPATTERN& pattern) const
{
    // The display list must hold exactly the pattern's layers plus one entry.
    if (pattern.layer >= LAYER_MAX || !m_board.GetBoardSheet(pattern.layer)->IsEnable() ||
        m_board.GetDisplayList().size() != pattern.layers.size() + 1)
        return false;
    for (std::size_t i = 0; i < pattern.layers.size(); ++i) {
        const int layer = pattern.layers[i];
        // Layers without an enable entry count as not enabled.
        const bool enable = i < pattern.enables.size() && pattern.enables[i] != 0;
        if (layer >= LAYER_MAX || !m_board.GetBoardSheet(layer)->IsDisp() ||
            m_board.GetBoardSheet(layer)->IsEnable() != enable)
            return false;
    }
    return true;
}

MenuData ToolBarState::BuildLayerPatternMenu() const
{
    MenuData menu;
    for (int k = 0; k < LAYER_PATTERN_COUNT; ++k) {
        const tagLAYERPATTERN pattern = m_board.GetLayerPattern(k);
        // Patterns with an empty name are left out of the menu.
        if (!pattern.name.empty())
            menu.push_back(Entry(ID_PATTERN_FIRST + k, EntryLabel(k, pattern.name), IsPatternShown(pattern)));
    }
    // With no named pattern the menu is a single disabled entry.
    if (menu.empty())
        return {Entry(ID_PATTERN_FIRST, _J("レイヤパターン未登録"), false, false)};
    return menu;
}

MenuData ToolBarState::BuildToolsMenu()
{
    const bool empty = m_selection.IsSelectionEmpty();
    const std::pair<int, const std::string*> items[] = {
        {ID_CAM_DATA_OUTPUT, &_J("CAMデータ出力(&O)")},
        {ID_CAM_DATA_INPUT, &_J("CAMデータ入力(&I)")},
        {ID_DESIGN_RULE_CHECK, &_J("デザインルールチェック(&D)")},
        {ID_HOLE_DATA, &_J("ホール径データ作成(&H)")},
        {ID_PART_LIST, &_J("部品表作成(&L)")},
        {ID_CLEAN_UP, &_J("重複整理(&C)")}};
    MenuData menu;
    // With an empty selection every tool is enabled. Otherwise the part list, hole data and
    // clean-up entries are disabled and the other three stay enabled.
    for (const auto& [id, text] : items)
        menu.push_back(Entry(id, *text, false,
                             empty || (id != ID_PART_LIST && id != ID_HOLE_DATA && id != ID_CLEAN_UP)));
    return menu;
}

void ToolBarState::OnToolBarDropDown(int buttonId)
{
    ToolBarHost* const host = m_toolBarHost.Get();
    if (!host)
        return;
    switch (buttonId) {
    case ID_LAYER_SETTINGS:
        host->ShowDropDownMenu(buttonId, BuildLayerPatternMenu(), 0);
        return;
    case ID_GRID_SETTINGS:
        host->ShowDropDownMenu(buttonId, BuildGridMenu(), 0);
        return;
    case ID_CAM_DATA_INPUT:
    case ID_CAM_DATA_OUTPUT:
    case ID_DESIGN_RULE_CHECK:
    case ID_HOLE_DATA:
    case ID_PART_LIST:
    case ID_CLEAN_UP:
    case ID_TOOL_SELECT:
        host->ShowDropDownMenu(buttonId, BuildToolsMenu(), TOOLS_BAR_IMAGES);
        return;
    default:
        // Buttons not listed above are handed to the main frame.
        host->MainFrameDropDown(buttonId);
    }
}

void ToolBarState::OnLayerPattern(int id)
{
    // Menu ids run ID_PATTERN_FIRST + index; the range is checked in ApplyLayerPattern.
    ApplyLayerPattern(id - ID_PATTERN_FIRST);
}

void ToolBarState::ApplyLayerPattern(int index)
{
    if (index < 0 || index >= LAYER_PATTERN_COUNT)
        return;
    const tagLAYERPATTERN pattern = m_board.GetLayerPattern(index);
    if (pattern.name.empty() || pattern.layer >= LAYER_MAX)
        return;
    // Writes the display and enable bytes of a layer's record in every sheet set.
    auto setBytes = [this](int layer, bool display, bool enable) {
        for (SheetSet set : kSheetSets) {
            tagLAYER* record = m_selection.GetSetSheet(set, layer)->GetLayerPoint();
            record->display = display ? 1 : 0;
            record->enable = enable ? 1 : 0;
        }
    };
    // Every layer is first hidden and disabled, so only the pattern's layers end up shown.
    for (int layer = 0; layer < LAYER_MAX; ++layer)
        setBytes(layer, false, false);
    setBytes(pattern.layer, true, true);
    m_board.SetCurrentLayer(pattern.layer);
    for (std::size_t i = 0; i < pattern.layers.size(); ++i) {
        const int layer = pattern.layers[i];
        // Out-of-range entries are skipped, and so is the pattern's own layer, so that layer stays
        // enabled whatever its enable entry says.
        if (layer >= LAYER_MAX || layer == pattern.layer)
            continue;
        setBytes(layer, true, i < pattern.enables.size() && pattern.enables[i] != 0);
    }
    // The lists are rebuilt only after all bytes are written, and the combo is filled and the
    // tables written after that, so both see the new state.
    m_board.BuildLayerLists();
    FillLayerCombo(false);
    m_tables.WriteDispLayer();
    m_tables.WriteLayerTable();
    // The via and part sheet lies at LAYER_MAX, outside the loop above. Its board and selection
    // records are always kept displayed and enabled.
    CSheet* const viaParts = m_board.GetBoardSheet(LAYER_MAX);
    CSheet* const selViaParts = m_board.GetSelectionSheet(LAYER_MAX);
    for (CSheet* sheet : {viaParts, selViaParts}) {
        tagLAYER* record = sheet->GetLayerPoint();
        record->display = record->enable = 1;
    }
    // Part bounds and via bounds are reset in the board, selection and replaced via-part sheets
    // before the full repaint.
    for (CSheet* sheet : {viaParts, selViaParts, m_board.GetReplacedSheet(LAYER_MAX)}) {
        sheet->ResetPartBoundRect();
        for (POSITION pos = sheet->GetFirstViaPos(); pos;)
            sheet->GetNextVia(pos)->ResetBounding();
    }
    if (BoardViewsHost* const host = m_views.Get())
        host->UpdateAllViews(UpdateHint::RepaintAll, nullptr, nullptr);
}
