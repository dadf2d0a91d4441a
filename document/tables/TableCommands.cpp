/*
 * Runs the board view's turret, via, layer table and layer-move commands. Each On method copies
 * the document's values into a choice record, hands it to the host's dialog and, on OK, clamps and
 * stores the answers, rewrites the matching settings-file sections and repaints every view. When
 * there is no host or the dialog is cancelled, the method returns false and nothing changes. The
 * layer move collects the layers that hold selected items, and MoveSelectionToLayers then merges
 * the selection back into the board sheets, recording undo groups as it goes.
 */
#include "document/tables/TableCommands.h"

#include "document/host/DocumentHost.h"
#include "document/tables/TableChoices.h"
#include "document/VELTADoc.h"
#include "document/parts/PlacedParts.h"
#include "document/select/Selection.h"
#include "document/tables/BoardTables.h"
#include "document/toolbar/ToolBarState.h"
#include "document/undo/UndoStore.h"

#include "model/sheet/SheetTransform.h"

#include <algorithm>

namespace {

// Input-menu ids of the kinds the turret table counts, in the dialog's column order.
constexpr std::array<int, 5> kUsageKinds = {ID_INPUT_LINE, ID_INPUT_ARC, ID_INPUT_SUR, ID_INPUT_LAND,
                                            ID_INPUT_TEXT};

// Only the shape and the two sizes are compared, so an entry whose only change lies in other
// fields is neither stored nor pushed to the items.
bool SameTurret(const tagTURRET& a, const tagTURRET& b)
{
    return a.shape == b.shape && a.size1 == b.size1 && a.size2 == b.size2;
}

// Only sheet indexes 0 to LAYER_MAX - 1 pass, so a dialog answer of -1 or LAYER_MAX moves nothing.
bool IsBoardLayer(int layer)
{
    return layer >= 0 && layer < LAYER_MAX;
}

} // namespace

TableCommands::TableCommands(CVELTADoc& doc)
    : m_doc(doc), m_board(doc.GetBoard()), m_values(doc.GetBoard().Values())
{
}

// Entry n of each row is turret number n. For each of the five kinds, the board and selection
// sheets of every layer add into one shared array, so a count covers both selected and unselected
// items. Via-part sheets are not counted.
std::array<std::array<int, 5>, TURRET_MAX + 1> TableCommands::CountTurretUsage()
{
    std::array<std::array<int, 5>, TURRET_MAX + 1> usage{};
    std::array<unsigned, TURRET_MAX + 1> counts{};
    for (std::size_t kind = 0; kind < kUsageKinds.size(); ++kind) {
        // The array is reused for each kind, so it must be zeroed here or the previous kind's
        // totals would carry over.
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
    if (!m_doc.GetHost())
        return false;
    TurretTableChoice choice;
    choice.turrets = m_values.turrets;
    choice.usage = CountTurretUsage();
    choice.landTurret = m_values.defLandTurret;
    choice.lineTurret = m_values.defLineTurret;
    // The stored current turret is a number, and the dialog takes number - 1, so a stored 0
    // reaches the dialog as -1 (none).
    choice.current = m_values.currentTurret - 1;
    if (!m_doc.GetHost()->RunTurretTableDialog(choice))
        return false;

    // The shape counts as much as the sizes: an item drawn round keeps no square pad's entry.
    for (int n = 0; n <= TURRET_MAX; ++n) {
        const auto index = static_cast<std::size_t>(n);
        if (SameTurret(m_values.turrets[index], choice.turrets[index]))
            continue;
        m_values.turrets[index] = choice.turrets[index];
        for (int layer = 0; layer < LAYER_MAX; ++layer) {
            SheetTransform(m_board.BoardSheets()[static_cast<std::size_t>(layer)]).ChangeTurret(n, true);
            SheetTransform(m_board.SelectionSheets()[static_cast<std::size_t>(layer)]).ChangeTurret(n, true);
        }
        SheetTransform(m_board.ViaPartSheet()).ChangeTurret(n, true);
        SheetTransform(m_board.SelectionViaPartSheet()).ChangeTurret(n, true);
    }
    // Converts the dialog index back to a number: -1 (none) becomes 0, and an index past the table
    // is clamped to TURRET_MAX.
    m_values.currentTurret = std::clamp(choice.current + 1, 0, TURRET_MAX);
    // The combo lists turrets unless via input is the active tool.
    m_doc.ToolBar().FillTurretCombo(m_doc.GetHost()->GetActiveTool() != ID_INPUT_VIA);
    // The repaint area is the union of the selection's bounds before and after the new turret is
    // applied, so both the old and the new extents are redrawn.
    if (!m_doc.Select().IsSelectionEmpty()) {
        m_doc.RepaintRect() = m_doc.Select().GetItemsRect(SheetSet::Selection);
        m_doc.ToolBar().ApplyTurretToSelection();
        m_doc.RepaintRect() |= m_doc.Select().GetItemsRect(SheetSet::Selection);
        if (!m_doc.RepaintRect().IsRectNull())
            m_doc.GetHost()->UpdateAllViews(UpdateHint::RepaintArea, &m_doc.RepaintRect(), nullptr);
    }
    m_values.defLandTurret = std::clamp(choice.landTurret, 0, TURRET_MAX);
    m_values.defLineTurret = std::clamp(choice.lineTurret, 0, TURRET_MAX);
    // The settings file is written only after every value has been stored.
    m_doc.Tables().WriteTurretTable();
    m_doc.Tables().WriteDefItems();
    // Changed pads are drawn with their new sizes everywhere.
    m_doc.GetHost()->UpdateAllViews(UpdateHint::RepaintAll, nullptr, nullptr);
    return true;
}

bool TableCommands::OnViaTable()
{
    if (!m_doc.GetHost())
        return false;
    ViaTableChoice choice;
    choice.vias = m_values.vias;
    // Vias are numbered from 1, and the dialog takes number - 1.
    choice.current = m_values.currentVia - 1;
    choice.defaultVia = m_values.defaultVia;
    choice.autoVia = m_values.defaultVia2;
    if (!m_doc.GetHost()->RunViaTableDialog(choice))
        return false;

    m_values.vias = choice.vias;
    // Numbers are kept within 1 to VIA_MAX; for example, a dialog index of -1 gives 0 and is
    // raised to 1.
    m_values.currentVia = std::clamp(choice.current + 1, 1, VIA_MAX);
    m_values.defaultVia = std::clamp(choice.defaultVia, 1, VIA_MAX);
    m_values.defaultVia2 = std::clamp(choice.autoVia, 1, VIA_MAX);
    // The combo keeps what it shows: turrets outside via input.
    m_doc.ToolBar().FillTurretCombo(m_doc.ToolBar().IsTurretMode());
    m_doc.Parts().ResetViaBounds();
    // As with turrets, both the old and the new extents of the selection are repainted.
    if (!m_doc.Select().IsSelectionEmpty()) {
        m_doc.RepaintRect() = m_doc.Select().GetItemsRect(SheetSet::Selection);
        m_doc.ToolBar().ApplyViaToSelection();
        m_doc.RepaintRect() |= m_doc.Select().GetItemsRect(SheetSet::Selection);
        if (!m_doc.RepaintRect().IsRectNull())
            m_doc.GetHost()->UpdateAllViews(UpdateHint::RepaintArea, &m_doc.RepaintRect(), nullptr);
    }
    m_doc.Tables().WriteViaTable();
    m_doc.Tables().WriteDefItems();
    m_doc.GetHost()->UpdateAllViews(UpdateHint::RepaintAll, nullptr, nullptr);
    return true;
}

bool TableCommands::OnLayerTable()
{
    if (!m_doc.GetHost())
        return false;
    LayerTableChoice choice;
    // Each layer's record and type word come from its board sheet, and the item count comes from
    // the selection's CountLayerItems(layer, 0).
    for (int layer = 0; layer < LAYER_MAX; ++layer) {
        const auto index = static_cast<std::size_t>(layer);
        choice.layers[index] = m_board.BoardSheets()[index].GetLayer();
        choice.counts[index] = m_doc.Select().CountLayerItems(layer, 0);
        choice.types[index] = m_board.BoardSheets()[index].GetType();
    }
    choice.current = m_board.GetCurrentLayer();
    choice.reverse = m_values.reverseOrder ? 1 : 0;
    choice.patterns = m_values.patterns;
    if (!m_doc.GetHost()->RunLayerTableDialog(choice))
        return false;

    // Every layer record is applied before the layer lists are rebuilt, and the combo is filled
    // and the sections written only after that rebuild.
    for (int layer = 0; layer < LAYER_MAX; ++layer)
        m_board.ApplyLayerRecord(layer, choice.layers[static_cast<std::size_t>(layer)]);
    m_values.patterns = choice.patterns;
    // An out-of-range answer is kept to a board layer, 0 to LAYER_MAX - 1.
    m_board.SetCurrentLayer(std::clamp(choice.current, 0, LAYER_MAX - 1));
    m_values.reverseOrder = choice.reverse != 0;
    m_board.BuildLayerLists();
    m_doc.ToolBar().FillLayerCombo(false);
    m_doc.Tables().WriteDispLayer();
    m_doc.Tables().WriteLayerTable();
    m_doc.Tables().WriteLayerPattern();
    // Vias and parts are never hidden by the layer table.
    for (CSheet* sheet :
         {&m_board.ViaPartSheet(), &m_board.SelectionViaPartSheet(), &m_board.ReplacedViaPartSheet()}) {
        // These flags are set after the layer records are applied, so they override whatever the
        // table set for these sheets.
        sheet->GetLayerPoint()->display = 1;
        sheet->GetLayerPoint()->enable = 1;
    }
    m_doc.Parts().ResetViaBounds();
    m_doc.GetHost()->UpdateAllViews(UpdateHint::RepaintAll, nullptr, nullptr);
    return true;
}

// Lists, in ascending order, the layers whose selection sheet holds at least one item.
std::vector<int> TableCommands::GetSelectedLayers()
{
    std::vector<int> layers;
    for (int layer = 0; layer < LAYER_MAX; ++layer)
        if (!m_board.SelectionSheets()[static_cast<std::size_t>(layer)].IsEmpty())
            layers.push_back(layer);
    return layers;
}

bool TableCommands::OnLayerMove()
{
    if (!m_doc.GetHost())
        return false;
    LayerMoveChoice choice;
    choice.sources = GetSelectedLayers();
    // With nothing selected on any layer, no dialog is shown and the command returns false.
    if (choice.sources.empty() || !m_doc.GetHost()->RunLayerMoveDialog(choice))
        return false;
    MoveSelectionToLayers(choice);
    return true;
}

// Three modes. A move snapshots each source that goes elsewhere as Replaced, then merges each
// source into its target as a Replacement. A copy to all targets adds the first source's items to
// every target. A paired copy adds each source to its own target. Each undo record takes the next
// group number. Both copy modes then return every source's items to its own layer.
void TableCommands::MoveSelectionToLayers(const LayerMoveChoice& choice)
{
    // Vias and parts keep their layers: they go back to the board first.
    m_doc.Select().MoveSetItems(SheetSet::SelectionViaParts, SheetSet::BoardViaParts, true, false);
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
    int group = 0;
    // Snapshots are stored before any merge, so that each one records the selection as it was.
    if (!choice.copy) {
        for (std::size_t i = 0; i < pairs; ++i)
            if (IsBoardLayer(targets[i]) && targets[i] != sources[i] && !selection(sources[i]).IsEmpty())
                m_doc.Undo().StoreUndoItem(&selection(sources[i]), sources[i], group++, UndoKind::Replaced);
        for (std::size_t i = 0; i < sources.size(); ++i) {
            CSheet& items = selection(sources[i]);
            // An unpaired source, or one whose target is not a board layer, goes back to its own
            // layer.
            const int target = i < pairs && IsBoardLayer(targets[i]) ? targets[i] : sources[i];
            if (items.IsEmpty())
                continue;
            board(target) += items;
            // A source returned to its own layer records no undo item.
            if (target != sources[i])
                m_doc.Undo().StoreUndoItem(&items, target, group++, UndoKind::Replacement);
        }
    } else if (choice.allTargets) {
        // Only the first source is copied, and a target equal to that source or outside the board
        // layers is skipped.
        if (!sources.empty()) {
            const int source = sources.front();
            CSheet& items = selection(source);
            for (int target : targets) {
                if (!IsBoardLayer(target) || target == source || items.IsEmpty())
                    continue;
                board(target) += items;
                m_doc.Undo().StoreUndoItem(&items, target, group++, UndoKind::Added);
            }
            for (int other : sources)
                board(other) += selection(other);
        }
    } else {
        for (std::size_t i = 0; i < pairs; ++i) {
            CSheet& items = selection(sources[i]);
            if (!IsBoardLayer(targets[i]) || targets[i] == sources[i] || items.IsEmpty())
                continue;
            board(targets[i]) += items;
            m_doc.Undo().StoreUndoItem(&items, targets[i], group++, UndoKind::Added);
        }
        for (int source : sources)
            board(source) += selection(source);
    }
    // The selection is cleared only after every merge, so that the undo records were made from
    // full sheets.
    m_doc.Select().ClearSheets(SheetSet::Selection, false);
    // A source layer that is not enabled any more keeps no copy of what went to the board.
    for (int source : sources)
        selection(source).DeleteContents();
    // The host is checked again here, since this method does not check for one on entry.
    if (m_doc.GetHost())
        m_doc.GetHost()->UpdateAllViews(UpdateHint::RepaintAll, nullptr, nullptr);
}
