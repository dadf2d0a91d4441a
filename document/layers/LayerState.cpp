// The layer states saved and restored with F10, the layer swap and the text of a via layer list.

#include "document/layers/LayerState.h"

#include "document/board/Board.h"
#include "document/parts/PlacedParts.h"
#include "document/select/Selection.h"

#include "document/host/BoardViewsHost.h"
#include "document/host/InputToolHost.h"
#include "document/host/TableDialogsHost.h"
#include "document/toolbar/ToolBarState.h"
#include "document/undo/UndoStore.h"
#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/PartTerminalIds.h"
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

// Joins the layers as 1-based "%3d" items separated by commas, ascending and without duplicates
// because of the set; e.g. {0, 11} gives "  1, 12" once the trailing comma is dropped. An empty
// set gives an empty string, and pop_back is skipped for it.
std::string ListText(std::set<int> layers)
{
    std::string text;
    for (int layer : layers)
        text += platform::Format("%3d,", layer + 1);
    if (!text.empty())
        text.pop_back();
    return text;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Layer save and restore (F10)

void LayerState::OnLayerSaveRestore()
{
    // Shift counts only when an input tool host is attached; held on the saving press, it leaves
    // the via and part layer hidden.
    LayerSaveRestore(m_inputTool.Get() && m_inputTool.Get()->IsShiftDown());
}

void LayerState::LayerSaveRestore(bool shift)
{
    // Writes the display and enable bytes of one layer's record in every sheet set, so the sets
    // keep the same layer state.
    auto setBytes = [this](int layer, bool display, bool enable) {
        for (SheetSet set : kSheetSets) {
            tagLAYER* record = m_selection.GetSetSheet(set, layer)->GetLayerPoint();
            record->display = display ? 1 : 0;
            record->enable = enable ? 1 : 0;
        }
    };
    // The same for the record at LAYER_MAX, the layer of vias and parts.
    auto viaPartBytes = [this](bool on) {
        for (SheetSet set : kSheetSets) {
            tagLAYER* record = m_selection.GetSetSheet(set, LAYER_MAX)->GetLayerPoint();
            record->display = on ? 1 : 0;
            record->enable = on ? 1 : 0;
        }
    };
    // First press: each layer's state is saved as 2 enabled, 1 displayed only, 0 hidden; then
    // every layer but the current one whose order is at or above the current layer's is hidden and
    // disabled, while layers of lower order keep their bytes.
    if (!m_bLayerSaved) {
        const int current = m_board.GetCurrentLayer();
        const int currentOrder = m_board.GetBoardSheet(current)->GetLayer().order;
        for (int layer = 0; layer < LAYER_MAX; ++layer) {
            const CSheet& sheet = *m_board.GetBoardSheet(layer);
            m_layerStates[static_cast<std::size_t>(layer)] = sheet.IsEnable() ? 2 : sheet.IsDisp() ? 1 : 0;
        }
        for (int layer = 0; layer < LAYER_MAX; ++layer) {
            if (layer != current && m_board.GetBoardSheet(layer)->GetLayer().order >= currentOrder)
                setBytes(layer, false, false);
        }
        m_board.BuildLayerLists();
        m_toolBar.FillLayerCombo(false);
        viaPartBytes(!shift);
        // Via and part bounds are reset because the shown layers changed, before every view
        // repaints.
        m_parts.ResetViaBounds();
        m_parts.ResetPartBoundRects(SheetSet::AllThree);
        if (m_views.Get())
            m_views.Get()->UpdateAllViews(UpdateHint::RepaintAll, nullptr, nullptr);
        m_bLayerSaved = true;
        return;
    }
    // Second press: layers saved as 1 or 2 get those bytes back; a layer saved as 0 keeps what it
    // has now, so one hidden by the first press stays hidden.
    for (int layer = 0; layer < LAYER_MAX; ++layer) {
        const int state = m_layerStates[static_cast<std::size_t>(layer)];
        if (state == 1)
            setBytes(layer, true, false);
        else if (state == 2)
            setBytes(layer, true, true);
    }
    m_board.BuildLayerLists();
    m_toolBar.FillLayerCombo(false);
    // The via and part layer is shown and enabled again whatever Shift did on saving.
    viaPartBytes(true);
    // Bounds and repaint only when the display list holds more than one entry.
    if (m_board.GetDisplayList().size() > 1) {
        m_parts.ResetViaBounds();
        m_parts.ResetPartBoundRects(SheetSet::AllThree);
        if (m_views.Get())
            m_views.Get()->UpdateAllViews(UpdateHint::RepaintAll, nullptr, nullptr);
    }
    // The next press saves again.
    m_bLayerSaved = false;
}

bool LayerState::CanLayerSaveRestore()
{
    // Allowed at once when nothing is selected on any layer but the current one, nor on the via
    // and part layer.
    bool onlyCurrent = true;
    for (int layer = 0; layer < LAYER_MAX && onlyCurrent; ++layer)
        if (layer != m_board.GetCurrentLayer() && !m_board.GetSelectionSheet(layer)->IsEmpty())
            onlyCurrent = false;
    if (onlyCurrent && m_board.GetSelectionSheet(LAYER_MAX)->IsEmpty())
        return true;
    // Otherwise a selection on the current layer, an empty via and part selection, or Shift rules
    // it out.
    if (!m_board.GetCurrentSelectionSheet()->IsEmpty() || m_board.GetSelectionSheet(LAYER_MAX)->IsEmpty() ||
        (m_inputTool.Get() && m_inputTool.Get()->IsShiftDown()))
        return false;
    // Allowed when a selected part has terminals on the current layer; failing that, bits of the
    // current board sheet's type decide.
    for (POSITION pos = m_board.GetSelectionSheet(LAYER_MAX)->GetFirstPartPos(); pos;)
        if (PartTerminalIds(*m_board.GetSelectionSheet(LAYER_MAX)->GetNextPart(pos))
                .GetLayerCount(m_board.GetCurrentLayer(), 0, 0) > 0)
            return true;
    return (m_board.GetCurrentBoardSheet()->GetType() & 0x110001) != 0;
}

// ---------------------------------------------------------------------------------------------
// Layer swap

void LayerState::SwapLayers(const int* first, const int* second, int count)
{
    // Pairs naming one layer twice or a layer outside 0 to LAYER_MAX-1 are dropped before anything
    // is stored. Each pair takes two undo groups: (3,5),(7,9) put 3 and 5 in groups 0 and 1, 7 and
    // 9 in 2 and 3, stored as Replaced before any swap.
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
    for (const auto& [a, b] : pairs) {
        m_undo.StoreUndoItem(m_board.GetBoardSheet(a), a, group, UndoKind::Replaced);
        m_undo.StoreUndoItem(m_board.GetBoardSheet(b), b, group + 1, UndoKind::Replaced);
        group += 2;
    }
    for (const auto& [a, b] : pairs) {
        CSheet& sheetA = *m_board.GetBoardSheet(a);
        CSheet& sheetB = *m_board.GetBoardSheet(b);
        // A work sheet holds A's items while A is emptied and filled from B, then B is filled from
        // it.
        CSheet held(SHEET_WORK);
        held += sheetA;
        sheetA.DeleteContents();
        sheetA += sheetB;
        sheetB.DeleteContents();
        sheetB += held;
    }
    // Group numbers restart at 0 so each Replacement item pairs with the Replaced item of the same
    // layer.
    group = 0;
    for (const auto& [a, b] : pairs) {
        m_undo.StoreUndoItem(m_board.GetBoardSheet(a), a, group, UndoKind::Replacement);
        m_undo.StoreUndoItem(m_board.GetBoardSheet(b), b, group + 1, UndoKind::Replacement);
        group += 2;
    }
}

void LayerState::OnLayerSwap()
{
    // Without a table dialog host the command does nothing.
    if (!m_tableDialogs.Get())
        return;
    std::vector<tagLAYER> layers;
    for (int layer = 0; layer < LAYER_MAX; ++layer)
        layers.push_back(m_board.GetBoardSheet(layer)->GetLayer());
    int first = 0, second = 0;
    if (!m_tableDialogs.Get()->RunLayerExchangeDialog(layers, first, second))
        return;
    // Cancel, the same layer twice or a layer out of range leaves the board untouched.
    if (first == second || first < 0 || second < 0 || first >= LAYER_MAX || second >= LAYER_MAX)
        return;
    SwapLayers(&first, &second, 1);
    m_views.Get()->UpdateAllViews(UpdateHint::RepaintItem, nullptr, m_board.GetBoardSheet(first));
    m_views.Get()->UpdateAllViews(UpdateHint::RepaintItem, nullptr, m_board.GetBoardSheet(second));
}

std::string LayerState::GetLayerListText(int which, int kind)
{
    std::set<int> layers;
    switch (kind) {
    // Via list 1 is read as flat pairs (which, layer); the layers of pairs whose first entry
    // equals which are collected, and a trailing odd entry is ignored. E.g. {1,4,2,6,1,5} with
    // which 1 gives layers 4 and 5, shown as "  5,  6".
    case 32:
        for (std::size_t i = 0; i + 1 < m_board.GetViaList1().size(); i += 2)
            if (m_board.GetViaList1()[i] == which)
                layers.insert(m_board.GetViaList1()[i + 1]);
        break;
    // Kinds 64 and 128 take whole lists; 128 uses the first list when which is 1 and the other
    // list for any other value.
    case 64:
        layers.insert(m_board.GetViaList2().begin(), m_board.GetViaList2().end());
        break;
    case 128: {
        const std::vector<std::uint8_t>& list =
            which == 1 ? m_board.GetViaList3First() : m_board.GetViaList3Other();
        layers.insert(list.begin(), list.end());
        break;
    }
    // Any other kind gives an empty string.
    default:
        break;
    }
    return ListText(layers);
}
