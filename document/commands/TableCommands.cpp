/*
 * Runs the turret, via and layer table dialogs, the layer-move dialog and the layer structure
 * settings against the board's values. Each table command fills a choice from those values and
 * runs the host's dialog. When the dialog is taken, the command stores the result, refreshes the
 * items that hold copies of changed entries, writes the settings tables and repaints the views. A
 * changed turret or via entry, and any applied layer structure, end in PlatingFollowsEverything.
 * Layer moves put the selection back on the board and record undo items for what changed layer.
 */
#include "document/commands/TableCommands.h"

#include "document/DocumentState.h"
#include "document/StepCheck.h"
#include "document/board/Board.h"
#include "document/host/BoardViewsHost.h"
#include "document/host/InputToolHost.h"
#include "document/host/TableDialogsHost.h"
#include "document/layers/LayerState.h"
#include "document/layers/LayerStructureChoice.h"
#include "document/nets/NetBinding.h"
#include "document/parts/PlacedParts.h"
#include "document/select/Selection.h"
#include "document/settings/SettingSections.h"
#include "document/tables/BoardTables.h"
#include "document/tables/TableChoices.h"
#include "document/toolbar/ToolBarState.h"
#include "document/undo/UndoStore.h"

#include "model/items/Part.h"
#include "model/items/PartTerminalIds.h"
#include "model/items/Sur.h"
#include "model/items/Via.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetTransform.h"
#include "platform/Numbers.h"

#include <algorithm>

namespace {

// Input-menu ids of the kinds the turret table counts, in the dialog's column order.
constexpr std::array<int, 5> kUsageKinds = {ID_INPUT_LINE, ID_INPUT_ARC, ID_INPUT_SUR, ID_INPUT_LAND,
                                            ID_INPUT_TEXT};

// Only shape and the two sizes decide whether two turret entries are the same.
bool SameTurret(const tagTURRET& a, const tagTURRET& b)
{
    return a.shape == b.shape && a.size1 == b.size1 && a.size2 == b.size2;
}

// Only the drill and the lands decide whether a via entry changed.
bool SameVia(const tagVIA& a, const tagVIA& b)
{
    return a.drill == b.drill && a.lands == b.lands;
}

// True for 0 up to LAYER_MAX - 1, the indices used for the board and selection layer sheets.
bool IsBoardLayer(int layer)
{
    return layer >= 0 && layer < LAYER_MAX;
}

} // namespace

// m_values is bound once to the board's value tables, which every command below reads and writes.
TableCommands::TableCommands(Board& board, UndoStore& undo, Selection& selection, BoardTables& tables,
                             ToolBarState& toolBar, PlacedParts& parts, NetBinding& nets,
                             LayerState& layerStates, DocumentState& state,
                             const HostLink<TableDialogsHost>& tableDialogs,
                             const HostLink<BoardViewsHost>& views, const HostLink<InputToolHost>& inputTool)
    : m_board(board), m_values(board.Values()), m_undo(undo), m_selection(selection), m_tables(tables),
      m_toolBar(toolBar), m_parts(parts), m_nets(nets), m_layerStates(layerStates), m_state(state),
      m_tableDialogs(tableDialogs), m_views(views), m_inputTool(inputTool)
{
}

// usage[n][k] counts turret entry n among items of the k-th kind in kUsageKinds. Counts are zeroed
// once per kind, so one array gathers GetCount over every layer's board and selection sheet before
// that column is copied out.
std::array<std::array<int, 5>, TURRET_MAX + 1> TableCommands::CountTurretUsage()
{
    std::array<std::array<int, 5>, TURRET_MAX + 1> usage{};
    std::array<unsigned, TURRET_MAX + 1> counts{};
    for (std::size_t kind = 0; kind < kUsageKinds.size(); ++kind) {
        counts.fill(0);
        for (int layer = 0; layer < LAYER_MAX; ++layer) {
            const auto index = static_cast<std::size_t>(layer);
            m_board.BoardSheets()[index].GetCount(kUsageKinds[kind], counts.data(), TURRET_MAX + 1);
            m_board.SelectionSheets()[index].GetCount(kUsageKinds[kind], counts.data(), TURRET_MAX + 1);
        }
        for (std::size_t n = 0; n < counts.size(); ++n)
            usage[n][kind] = static_cast<int>(counts[n]);
    }
    return usage;
}

bool TableCommands::OnTurretTable()
{
    if (!m_tableDialogs.Get())
        return false;
    TurretTableChoice choice;
    choice.turrets = m_values.turrets;
    choice.usage = CountTurretUsage();
    choice.landTurret = m_values.defLandTurret;
    choice.lineTurret = m_values.defLineTurret;
    // The dialog counts from 0 while currentTurret counts from 1: a dialog index of 2 comes back
    // as turret 3, clamped to 0..TURRET_MAX.
    choice.current = m_values.currentTurret - 1;
    if (!m_tableDialogs.Get()->RunTurretTableDialog(choice))
        return false;

    // The shape counts as much as the sizes: an item drawn round keeps no square pad's entry.
    bool changed = false;
    for (int n = 0; n <= TURRET_MAX; ++n) {
        const auto index = static_cast<std::size_t>(n);
        // Only changed entries are stored and pushed through every layer's board and selection
        // sheet and both via-and-part sheets, so the items using entry n take its new values.
        if (SameTurret(m_values.turrets[index], choice.turrets[index]))
            continue;
        changed = true;
        m_values.turrets[index] = choice.turrets[index];
        for (int layer = 0; layer < LAYER_MAX; ++layer) {
            SheetTransform(m_board.BoardSheets()[static_cast<std::size_t>(layer)]).ChangeTurret(n, true);
            SheetTransform(m_board.SelectionSheets()[static_cast<std::size_t>(layer)]).ChangeTurret(n, true);
        }
        SheetTransform(m_board.ViaPartSheet()).ChangeTurret(n, true);
        SheetTransform(m_board.SelectionViaPartSheet()).ChangeTurret(n, true);
    }
    // Parts are refreshed once, after every entry is stored, so each part sees the whole new
    // table.
    if (changed)
        RefreshPartItems();
    m_values.currentTurret = std::clamp(choice.current + 1, 0, TURRET_MAX);
    m_toolBar.FillTurretCombo(m_inputTool.Get()->GetActiveTool() != ID_INPUT_VIA);
    // With a selection, the repaint area is the selection's extent before the turret is applied,
    // joined with its extent after. Items that grew and items that shrank are both redrawn.
    if (!m_selection.IsSelectionEmpty()) {
        m_state.RepaintRect() = m_selection.GetItemsRect(SheetSet::Selection);
        m_toolBar.ApplyTurretToSelection();
        m_state.RepaintRect() |= m_selection.GetItemsRect(SheetSet::Selection);
        if (!m_state.RepaintRect().IsRectNull())
            m_views.Get()->UpdateAllViews(UpdateHint::RepaintArea, &m_state.RepaintRect(), nullptr);
    }
    // The default land and line turrets are held within 0..TURRET_MAX before the tables are
    // written.
    m_values.defLandTurret = std::clamp(choice.landTurret, 0, TURRET_MAX);
    m_values.defLineTurret = std::clamp(choice.lineTurret, 0, TURRET_MAX);
    m_tables.WriteTurretTable();
    m_tables.WriteDefItems();
    // Changed pads are drawn with their new sizes everywhere.
    m_views.Get()->UpdateAllViews(UpdateHint::RepaintAll, nullptr, nullptr);
    // The step is ended only when some entry changed; a dialog taken without changes ends no step.
    if (changed)
        PlatingFollowsEverything();
    return true;
}

bool TableCommands::OnViaTable()
{
    if (!m_tableDialogs.Get())
        return false;
    ViaTableChoice choice;
    choice.vias = m_values.vias;
    // Via numbers count from 1, so the dialog's index 0 is via 1. A result of -1 or below is
    // clamped to via 1 on the way back.
    choice.current = m_values.currentVia - 1;
    choice.defaultVia = m_values.defaultVia;
    choice.autoVia = m_values.defaultVia2;
    if (!m_tableDialogs.Get()->RunViaTableDialog(choice))
        return false;

    // The vias keep a copy of their entry: a changed entry reaches the vias that use it.
    bool changed = false;
    // Entries 1..VIA_MAX are compared, and each changed one is stored before RefreshVias runs with
    // its number.
    for (int n = 1; n <= VIA_MAX; ++n) {
        const auto index = static_cast<std::size_t>(n);
        if (SameVia(m_values.vias[index], choice.vias[index]))
            continue;
        changed = true;
        m_values.vias[index] = choice.vias[index];
        RefreshVias(n);
    }
    // The whole table is then taken from the choice, and the current, default and automatic via
    // numbers are held within 1..VIA_MAX.
    m_values.vias = choice.vias;
    m_values.currentVia = std::clamp(choice.current + 1, 1, VIA_MAX);
    m_values.defaultVia = std::clamp(choice.defaultVia, 1, VIA_MAX);
    m_values.defaultVia2 = std::clamp(choice.autoVia, 1, VIA_MAX);
    // The combo keeps what it shows: turrets outside via input.
    m_toolBar.FillTurretCombo(m_toolBar.IsTurretMode());
    // Via bounds are reset once the table has changed, before the selection is redrawn.
    m_parts.ResetViaBounds();
    if (!m_selection.IsSelectionEmpty()) {
        m_state.RepaintRect() = m_selection.GetItemsRect(SheetSet::Selection);
        m_toolBar.ApplyViaToSelection();
        m_state.RepaintRect() |= m_selection.GetItemsRect(SheetSet::Selection);
        if (!m_state.RepaintRect().IsRectNull())
            m_views.Get()->UpdateAllViews(UpdateHint::RepaintArea, &m_state.RepaintRect(), nullptr);
    }
    m_tables.WriteViaTable();
    m_tables.WriteDefItems();
    m_views.Get()->UpdateAllViews(UpdateHint::RepaintAll, nullptr, nullptr);
    // A via's land reaches the holes its entry's sizes reach.
    if (changed)
        PlatingFollowsEverything();
    return true;
}

void TableCommands::RefreshVias(int n)
{
    // Free vias and vias held by parts, on both via-and-part sheets, get SetViaNo with n. A part's
    // bounds are reset after its vias change.
    for (CSheet* sheet : {&m_board.ViaPartSheet(), &m_board.SelectionViaPartSheet()}) {
        for (POSITION pos = sheet->GetFirstViaPos(); pos;)
            sheet->GetNextVia(pos)->SetViaNo(n, true);
        for (POSITION pos = sheet->GetFirstPartPos(); pos;) {
            CPart* part = sheet->GetNextPart(pos);
            for (POSITION at = part->GetFirstViaPos(); at;)
                part->GetNextVia(at)->SetViaNo(n, true);
            part->ResetBounding();
        }
    }
}

void TableCommands::RefreshPartItems()
{
    // A part's items keep a copy of their turret's entry, as the board's do: a changed entry
    // reaches its pads, tracks and surfaces (a surface hatched again at the new width), and its
    // terminal ids are worked out again from them.
    for (CSheet* sheet : {&m_board.ViaPartSheet(), &m_board.SelectionViaPartSheet()}) {
        for (POSITION pos = sheet->GetFirstPartPos(); pos;) {
            CPart* part = sheet->GetNextPart(pos);
            // held[k] records the k-th surface's entry before RefreshItemEntries, and the walk
            // below pairs it with the k-th surface afterwards. This needs the refresh to keep the
            // surfaces' number and order.
            std::vector<tagTURRET> held;
            for (POSITION at = part->GetFirstSurPos(); at;)
                held.push_back(part->GetNextSur(at)->GetTurret());
            part->RefreshItemEntries();
            std::size_t k = 0;
            for (POSITION at = part->GetFirstSurPos(); at; ++k) {
                CSur* sur = part->GetNextSur(at);
                if (!SameTurret(held[k], sur->GetTurret()) && !(sur->GetType() & SUR_NOFILL))
                    sur->MakeSurLine(true);
            }
            // Terminal ids are worked out after the pads are refreshed, and then the part's bounds
            // are reset to the new sizes.
            PartTerminalIds(*part).ReCalcTerID(&m_board);
            part->ResetBounding();
        }
    }
}

void TableCommands::PlatingFollowsEverything()
{
    // Every item of the board's via-and-part sheet is noted before the step is reported as ended
    // to the state's step checks.
    m_board.ViaPartSheet().NoteEverything();
    m_state.StepChecks().StepEnded();
}

bool TableCommands::OnLayerTable()
{
    if (!m_tableDialogs.Get())
        return false;
    LayerTableChoice choice;
    for (int layer = 0; layer < LAYER_MAX; ++layer) {
        const auto index = static_cast<std::size_t>(layer);
        choice.layers[index] = m_board.BoardSheets()[index].GetLayer();
        // Each layer's record, type and selected item count go to the dialog. reverseOrder is
        // passed as 0 or 1 and comes back as true for any nonzero value.
        choice.counts[index] = m_selection.CountLayerItems(layer, 0);
        choice.types[index] = m_board.BoardSheets()[index].GetType();
    }
    choice.current = m_board.GetCurrentLayer();
    choice.reverse = m_values.reverseOrder ? 1 : 0;
    choice.patterns = m_values.patterns;
    if (!m_tableDialogs.Get()->RunLayerTableDialog(choice))
        return false;

    // Layer records are applied before BuildLayerLists so the rebuilt lists and layer combo follow
    // them. The current layer is held within 0..LAYER_MAX - 1.
    for (int layer = 0; layer < LAYER_MAX; ++layer)
        m_board.ApplyLayerRecord(layer, choice.layers[static_cast<std::size_t>(layer)]);
    m_values.patterns = choice.patterns;
    m_board.SetCurrentLayer(std::clamp(choice.current, 0, LAYER_MAX - 1));
    m_values.reverseOrder = choice.reverse != 0;
    m_board.BuildLayerLists();
    m_toolBar.FillLayerCombo(false);
    m_tables.WriteDispLayer();
    m_tables.WriteLayerTable();
    m_tables.WriteLayerPattern();
    // Vias and parts are never hidden by the layer table.
    for (CSheet* sheet :
         {&m_board.ViaPartSheet(), &m_board.SelectionViaPartSheet(), &m_board.ReplacedViaPartSheet()}) {
        sheet->GetLayerPoint()->display = 1;
        sheet->GetLayerPoint()->enable = 1;
    }
    // Via bounds are reset after the layer lists change and before the views repaint.
    m_parts.ResetViaBounds();
    m_views.Get()->UpdateAllViews(UpdateHint::RepaintAll, nullptr, nullptr);
    return true;
}

std::vector<int> TableCommands::GetSelectedLayers()
{
    // Layers are listed in ascending order when their selection sheet holds items. An empty list
    // makes OnLayerMove return false without opening the dialog.
    std::vector<int> layers;
    for (int layer = 0; layer < LAYER_MAX; ++layer)
        if (!m_board.SelectionSheets()[static_cast<std::size_t>(layer)].IsEmpty())
            layers.push_back(layer);
    return layers;
}

bool TableCommands::OnLayerMove()
{
    if (!m_tableDialogs.Get())
        return false;
    LayerMoveChoice choice;
    choice.sources = GetSelectedLayers();
    if (choice.sources.empty() || !m_tableDialogs.Get()->RunLayerMoveDialog(choice))
        return false;
    MoveSelectionToLayers(choice);
    return true;
}

void TableCommands::MoveSelectionToLayers(const LayerMoveChoice& choice)
{
    // Vias and parts keep their layers: they go back to the board first.
    m_selection.MoveSetItems(SheetSet::SelectionViaParts, SheetSet::BoardViaParts, true, false);
    const std::vector<int>& sources = choice.sources;
    const std::vector<int>& targets = choice.targets;
    auto selection = [this](int layer) -> CSheet& {
        return m_board.SelectionSheets()[static_cast<std::size_t>(layer)];
    };
    auto board = [this](int layer) -> CSheet& {
        return m_board.BoardSheets()[static_cast<std::size_t>(layer)];
    };
    // A target list that does not pair with the sources moves nothing it cannot pair.
    const std::size_t pairs = std::min(sources.size(), targets.size());
    // group numbers every stored undo item from 0, in the order stored.
    int group = 0;
    if (!choice.copy) {
        // In a move, every pair going to another valid layer whose selection holds items is
        // recorded as Replaced on the source before anything reaches the board.
        for (std::size_t i = 0; i < pairs; ++i)
            if (IsBoardLayer(targets[i]) && targets[i] != sources[i] && !selection(sources[i]).IsEmpty())
                m_undo.StoreUndoItem(&selection(sources[i]), sources[i], group++, UndoKind::Replaced);
        for (std::size_t i = 0; i < sources.size(); ++i) {
            CSheet& items = selection(sources[i]);
            // An unpaired source, or one paired with an invalid layer, puts its items back on its
            // own layer without an undo record. For example, with sources {1, 3} and targets {2},
            // layer 1 goes to layer 2 with Replaced in group 0 and Replacement in group 1, while
            // layer 3's items return to layer 3.
            const int target = i < pairs && IsBoardLayer(targets[i]) ? targets[i] : sources[i];
            if (items.IsEmpty())
                continue;
            board(target) += items;
            if (target != sources[i])
                m_undo.StoreUndoItem(&items, target, group++, UndoKind::Replacement);
        }
    } else if (choice.allTargets) {
        // Copying to all targets adds only the first source's items, to each valid target other
        // than that source, each recorded as Added. Then every source's selection is added back to
        // its own layer.
        if (!sources.empty()) {
            const int source = sources.front();
            CSheet& items = selection(source);
            for (int target : targets) {
                if (!IsBoardLayer(target) || target == source || items.IsEmpty())
                    continue;
                board(target) += items;
                m_undo.StoreUndoItem(&items, target, group++, UndoKind::Added);
            }
            for (int other : sources)
                board(other) += selection(other);
        }
    } else {
        // A paired copy adds each source's items to its valid, different target, recorded as
        // Added. Then every source's selection is added back to its own layer.
        for (std::size_t i = 0; i < pairs; ++i) {
            CSheet& items = selection(sources[i]);
            if (!IsBoardLayer(targets[i]) || targets[i] == sources[i] || items.IsEmpty())
                continue;
            board(targets[i]) += items;
            m_undo.StoreUndoItem(&items, targets[i], group++, UndoKind::Added);
        }
        for (int source : sources)
            board(source) += selection(source);
    }
    // The selection sheets are cleared once every item has been added to the board.
    m_selection.ClearSheets(SheetSet::Selection, false);
    // A source layer that is not enabled any more keeps no copy of what went to the board.
    for (int source : sources)
        selection(source).DeleteContents();
    if (m_views.Get())
        m_views.Get()->UpdateAllViews(UpdateHint::RepaintAll, nullptr, nullptr);
}

// ---------------------------------------------------------------------------------------------
// The layer structure of the environment settings

LayerStructureChoice TableCommands::MakeLayerStructureChoice()
{
    using Choice = LayerStructureChoice;
    Choice choice;
    // The wire layer count is held within 1..kMaxPositions. A layer counts as a plane only when
    // its board sheet exists and is negative.
    choice.wireCount = std::clamp(m_board.GetWireLayerCount(), 1, Choice::kMaxPositions);
    choice.contour = m_board.GetContourLayers();
    choice.wireLayers = m_board.GetWireLayerList();
    for (int layer = 0; layer < LAYER_MAX; ++layer) {
        const CSheet* sheet = m_board.GetBoardSheet(layer);
        choice.plane[static_cast<std::size_t>(layer)] = sheet && sheet->IsNega();
    }
    // The Comp lists start at position 1 and the Solder lists at the wire count.
    choice.lists[Choice::Vias] = m_layerStates.GetLayerListText(0, 64);
    choice.lists[Choice::CompParts] = m_layerStates.GetLayerListText(1, 128);
    choice.lists[Choice::SolderParts] = m_layerStates.GetLayerListText(choice.wireCount, 128);
    choice.lists[Choice::CompWiring] = m_layerStates.GetLayerListText(1, 32);
    choice.lists[Choice::SolderWiring] = m_layerStates.GetLayerListText(choice.wireCount, 32);
    choice.crossLayers = m_board.GetCrossLayers();
    for (int index = 0; index < PART_LAYER_COUNT; ++index)
        choice.partLayers[static_cast<std::size_t>(index)] = m_board.GetPartLayer(index);
    return choice;
}

void TableCommands::ApplyLayerStructure(const LayerStructureChoice& choice)
{
    // The wiring is read before anything is written, so FollowWiring below receives the layers as
    // they were.
    const std::vector<int> wiring = m_nets.Wiring();
    // The contour is written only when it differs from the board's.
    if (choice.contour != m_board.GetContourLayers())
        m_tables.WriteContourLayer(choice.contour.first, choice.contour.second);
    m_tables.WriteWireViaLayer(choice.wireViaLines);
    // The count follows the lines it indexes, as the settings load reads them.
    settings::Write(m_board.GetSettingFile(), "WIRE_LAY_COUNT",
                    platform::Format("%d ;\r\n", choice.wireCount));
    // The count is read back from the settings file right after it is written.
    m_tables.ReadWireLayCount();
    m_tables.WriteCrossLayer(choice.newCrossLayers);
    // Layer lists are rebuilt after every write and before the nets follow the new wiring.
    m_board.BuildLayerLists();
    m_toolBar.FillLayerCombo(false);
    if (BoardViewsHost* views = m_views.Get())
        views->UpdateAllViews(UpdateHint::RepaintItem, nullptr, nullptr);
    // Which layers are wiring, and how many, decide what copper plates a hole.
    m_nets.FollowWiring(wiring);
    PlatingFollowsEverything();
}
