#include "document/VELTADoc.h"

#include "document/DocumentHost.h"
#include "document/cam/CamInput.h"
#include "document/cam/CamTables.h"
#include "document/commands/BoardCommands.h"
#include "document/cutter/CutterEdit.h"
#include "document/drc/DesignRuleCheck.h"
#include "document/edit/ItemSplit.h"
#include "document/edit/ItemTips.h"
#include "document/file/BoardFileIO.h"
#include "document/file/DocumentFile.h"
#include "document/holes/HoleChart.h"
#include "document/holes/HoleList.h"
#include "document/layers/LayerState.h"
#include "document/lists/BoardCleanUp.h"
#include "document/lists/PartLists.h"
#include "document/lists/ReportFiles.h"
#include "document/nets/NetBinding.h"
#include "document/nets/NetListParts.h"
#include "document/parts/PartCommands.h"
#include "document/parts/PartInput.h"
#include "document/parts/PlacedParts.h"
#include "document/select/GridSnap.h"
#include "document/select/Selection.h"
#include "document/settings/OutputSections.h"
#include "document/text/TextSearch.h"
#include "document/toolbar/ToolBarState.h"
#include "document/undo/UndoStore.h"
#include "model/net/Net.h"
#include "platform/J.h"
#include "platform/Profile.h"

#include <algorithm>

namespace {

bool StartsModified(const std::string& title, const std::string& mark)
{
    return title.size() >= mark.size() && title.compare(title.size() - mark.size(), mark.size(), mark) == 0;
}

} // namespace

CVELTADoc::CVELTADoc()
    : m_holes(std::make_unique<HoleList>(*this)), m_holeChart(std::make_unique<HoleChart>(*this))
{
    m_drc = std::make_unique<DesignRuleCheck>(*this);
    m_reports = std::make_unique<ReportFiles>(*this);
    m_partLists = std::make_unique<PartLists>(*this);
    m_cleanUp = std::make_unique<BoardCleanUp>(*this);
    m_undo = std::make_unique<UndoStore>(*this);
    m_cam = std::make_unique<CamTables>(*this);
    m_camIn = std::make_unique<CamInput>(*this);
    m_outputSections = std::make_unique<OutputSections>(*this);
    m_netBinding = std::make_unique<NetBinding>(*this);
    m_netListParts = std::make_unique<NetListParts>(*this);
    m_toolBar = std::make_unique<ToolBarState>(*this);
    m_textSizes.fill(tagTEXTSIZE{2, 2.0, 2.0, 0.5});
    m_dims = tagDIMS{200, 15.0 * 3.14159265358979323846 / 180.0, 0, 100, 250};
    m_stack.wireCount = 2; // a plain two-sided board until the settings say otherwise
    SetupSheets();
    SetCurrentLayer(0);
    m_partCommands = std::make_unique<PartCommands>(*this);
    m_partInput = std::make_unique<PartInput>(*this);
    m_cutterEdit = std::make_unique<CutterEdit>(*this);
    m_itemSplit = std::make_unique<ItemSplit>(*this);
    m_itemTips = std::make_unique<ItemTips>(*this);
    m_selection = std::make_unique<Selection>(*this);
    m_snap = std::make_unique<GridSnap>(*this);
    m_boardIO = std::make_unique<BoardFileIO>(*this);
    m_file = std::make_unique<DocumentFile>(*this);
    m_placedParts = std::make_unique<PlacedParts>(*this);
    m_layerState = std::make_unique<LayerState>(*this);
    m_textSearch = std::make_unique<TextSearch>(*this);
    m_commands = std::make_unique<BoardCommands>(*this);
}

void CVELTADoc::SetupSheets()
{
    for (int i = 0; i < LAYER_MAX; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const std::pair<CSheet*, int> sets[] = {
            {&m_boardSheets[index], SHEET_BOARD},
            {&m_selSheets[index], SHEET_SELECTION},
            {&m_repSheets[index], SHEET_REPLACED},
        };
        for (auto [sheet, type] : sets) {
            sheet->SetLayerNo(i);
            sheet->SetCrossLayerNo(i);
            sheet->SetDocument(this);
            sheet->SetSheetType(type);
        }
    }
    tagLAYER parts;
    parts.order = 0;
    parts.color = 0;
    parts.drawClass = 0;
    parts.name = _J("部品");
    const std::pair<CSheet*, int> viaParts[] = {
        {&m_viaPartSheet, SHEET_BOARD_VIAPART},
        {&m_selViaPartSheet, SHEET_SELECT_VIAPART},
        {&m_repViaPartSheet, SHEET_REPLACED_VIAPART},
    };
    for (auto [sheet, type] : viaParts) {
        sheet->SetLayerNo(LAYER_MAX);
        sheet->SetDocument(this);
        sheet->SetSheetType(type);
        parts.display = parts.enable = (type == SHEET_REPLACED_VIAPART) ? 0 : 1;
        sheet->SetLayer(parts);
    }
}

CVELTADoc::~CVELTADoc()
{
    // Nets first: they point at items of the sheets.
    m_nets.clear();
    m_partList.clear();
    // The wiring layers' board sheets and the board's vias and parts go before the other sheets,
    // while the copper groups that their items belong to still exist.
    for (std::uint8_t layer : m_stack.wireLayers) {
        if (layer >= LAYER_MAX)
            continue;
        CSheet& sheet = m_boardSheets[layer];
        if ((sheet.GetType() & 0x810010) == 0)
            sheet.DeleteContents();
    }
    m_viaPartSheet.DeleteContents();
    // The other members go in reverse order of declaration; each sheet frees its items.
}

tagLAYER CVELTADoc::GetLayer(int layer) const
{
    return m_boardSheets.at(static_cast<std::size_t>(layer)).GetLayer();
}

int CVELTADoc::SetCurrentLayer(int layer)
{
    const int previous = m_nCurrentLayer;
    if (layer >= LAYER_MAX) {
        m_pCurrentSheet = &m_viaPartSheet;
        m_pCurrentSelSheet = &m_selViaPartSheet;
        m_pCurrentRepSheet = &m_repViaPartSheet;
        return previous;
    }
    if (layer < 0)
        layer = 0;
    m_nCurrentLayer = layer;
    const auto index = static_cast<std::size_t>(layer);
    m_pCurrentSheet = &m_boardSheets[index];
    m_pCurrentSelSheet = &m_selSheets[index];
    m_pCurrentRepSheet = &m_repSheets[index];
    return previous;
}

void CVELTADoc::BuildLayerLists()
{
    m_displayList.clear();
    m_enableList.clear();
    for (int layer = 0; layer < LAYER_MAX; ++layer) {
        const tagLAYER rec = m_boardSheets[static_cast<std::size_t>(layer)].GetLayer();
        if (rec.display)
            m_displayList.emplace_back(rec.order, layer);
        if (rec.enable)
            m_enableList.emplace_back(rec.order, layer);
    }
    auto key = [](const std::pair<int, int>& e) { return e.first * 128 + e.second; };
    auto order = [this, key](const std::pair<int, int>& a, const std::pair<int, int>& b) {
        return m_bReverseOrder ? key(a) > key(b) : key(a) < key(b);
    };
    std::stable_sort(m_displayList.begin(), m_displayList.end(), order);
    std::stable_sort(m_enableList.begin(), m_enableList.end(), order);
    // Whether shown and enabled layers carry vias and parts follows the same records.
    RecomputeViaPartFlags();
    m_toolBar->SelectLayer(m_nCurrentLayer);
}

void CVELTADoc::RecomputeViaPartFlags()
{
    constexpr int viaPartBits = 0x110001;
    bool onEnabled = false;
    bool onDisplayed = false;
    for (const CSheet& sheet : m_boardSheets) {
        if (!(sheet.GetType() & viaPartBits))
            continue;
        onEnabled = onEnabled || sheet.IsEnable();
        onDisplayed = onDisplayed || sheet.IsDisp();
    }
    m_bViaOnEnabled = m_bPartOnEnabled = onEnabled ? 1 : 0;
    m_bViaOnDisplayed = m_bPartOnDisplayed = (onDisplayed || onEnabled) ? 1 : 0;
}

CSheet* CVELTADoc::GetBoardSheet(int layer)
{
    if (layer == LAYER_MAX)
        return &m_viaPartSheet;
    return (layer >= 0 && layer < LAYER_MAX) ? &m_boardSheets[static_cast<std::size_t>(layer)] : nullptr;
}

CSheet* CVELTADoc::GetSelectionSheet(int layer)
{
    if (layer == LAYER_MAX)
        return &m_selViaPartSheet;
    return (layer >= 0 && layer < LAYER_MAX) ? &m_selSheets[static_cast<std::size_t>(layer)] : nullptr;
}

CSheet* CVELTADoc::GetReplacedSheet(int layer)
{
    if (layer == LAYER_MAX)
        return &m_repViaPartSheet;
    return (layer >= 0 && layer < LAYER_MAX) ? &m_repSheets[static_cast<std::size_t>(layer)] : nullptr;
}

tagGRID CVELTADoc::GetGrid(int index) const
{
    if (index < 0 || index >= GRID_COUNT)
        index = m_nCurrentGrid;
    return m_grids[static_cast<std::size_t>(index)];
}

void CVELTADoc::SetMarkedGrids(int first, int second)
{
    m_nMarkedGrid1 = first;
    m_nMarkedGrid2 = second;
}

CNet* CVELTADoc::AddNet(std::unique_ptr<CNet> net)
{
    m_nets.push_back(std::move(net));
    return m_nets.back().get();
}

void CVELTADoc::SetFileTime(int which, std::time_t time)
{
    if (which >= 0 && which <= 2)
        m_fileTimes[static_cast<std::size_t>(which)] = time;
}

// ---------------------------------------------------------------------------------------------
// Modified state and title

void CVELTADoc::SetModifiedFlag(bool modified)
{
    if (modified) {
        m_bForceModified = 1;
        m_bModified = true;
        return;
    }
    m_bForceModified = 0;
    m_undo->MarkSaved();
    m_bModified = false;
}

bool CVELTADoc::SaveModified()
{
    m_bModified = m_undo->IsHistoryModified() || m_bForceModified != 0;
    if (!m_bModified)
        return true;
    return m_pHost ? m_pHost->AskSaveModified() : true;
}

void CVELTADoc::SetTitle(const std::string& text)
{
    if (m_pHost && m_pHost->IsFrameMinimised()) {
        if (!text.empty()) {
            m_strTitle = text;
            m_pHost->TitleChanged(m_strTitle);
        }
        return;
    }
    const std::string& given = text.empty() ? m_strTitle : text;
    std::string title = platform::GetProfile().GetInt("Sheet", "FullPath", 1) ? m_strPathName : given;
    if (title.empty())
        title = given;
    const std::string mark = _J(" (更新)");
    const std::string bareMark = mark.substr(1);
    if (m_undo->IsHistoryModified() || m_bForceModified != 0) {
        if (!StartsModified(title, bareMark))
            title += mark;
        m_bModified = true;
    } else {
        if (StartsModified(title, mark))
            title.erase(title.size() - mark.size());
        m_bModified = m_bForceModified != 0;
    }
    m_strTitle = title;
    if (m_pHost)
        m_pHost->TitleChanged(m_strTitle);
}
