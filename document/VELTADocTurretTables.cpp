// The board view's table commands on the document: turret table, via table and layer settings.
// The dialogs run through the host; only what the user changed reaches the items.

#include "document/VELTADoc.h"

#include "document/DocumentHost.h"
#include "document/TableChoices.h"
#include "document/parts/PlacedParts.h"
#include "document/select/Selection.h"
#include "document/toolbar/ToolBarState.h"
#include "model/sheet/SheetTransform.h"

#include <algorithm>

namespace {

// Input-menu ids of the kinds the turret table counts, in the dialog's column order.
constexpr std::array<int, 5> kUsageKinds = {ID_INPUT_LINE, ID_INPUT_ARC, ID_INPUT_SUR, ID_INPUT_LAND,
                                            ID_INPUT_TEXT};

// Two entries match when shape, size1 and size2 all agree; only these three fields decide below
// whether the items drawn with an entry get redone.
bool SameTurret(const tagTURRET& a, const tagTURRET& b)
{
    return a.shape == b.shape && a.size1 == b.size1 && a.size2 == b.size2;
}

} // namespace

// Builds usage[turret][kind], where kind is the position in kUsageKinds: usage[3][1], for example,
// is what the sheets report for arcs on turret 3. The buffer is cleared once per kind, not once
// per sheet, and the same buffer goes to the board and selection sheet of every layer.
std::array<std::array<int, 5>, TURRET_MAX + 1> CVELTADoc::CountTurretUsage()
{
    std::array<std::array<int, 5>, TURRET_MAX + 1> usage{};
    std::array<unsigned, TURRET_MAX + 1> counts{};
    for (std::size_t kind = 0; kind < kUsageKinds.size(); ++kind) {
        counts.fill(0);
        for (int layer = 0; layer < LAYER_MAX; ++layer) {
            const auto index = static_cast<std::size_t>(layer);
            m_boardSheets[index].GetCount(kUsageKinds[kind], counts.data(), TURRET_MAX + 1);
            m_selSheets[index].GetCount(kUsageKinds[kind], counts.data(), TURRET_MAX + 1);
        }
        // Turns the per-kind buffer into one column of the turret-major table the dialog takes.
        for (std::size_t n = 0; n < counts.size(); ++n)
            usage[n][kind] = static_cast<int>(counts[n]);
    }
    return usage;
}

bool CVELTADoc::OnTurretTable()
{
    if (!m_pHost)
        return false;
    TurretTableChoice choice;
    choice.turrets = m_turrets;
    choice.usage = CountTurretUsage();
    choice.landTurret = m_nDefLandTurret;
    choice.lineTurret = m_nDefLineTurret;
    choice.current = m_nCurrentTurret - 1;
    // A false return leaves the table, the defaults and every item as they were.
    if (!m_pHost->RunTurretTableDialog(choice))
        return false;

    // The shape counts as much as the sizes: an item drawn round keeps no square pad's entry.
    for (int n = 0; n <= TURRET_MAX; ++n) {
        const auto index = static_cast<std::size_t>(n);
        if (SameTurret(m_turrets[index], choice.turrets[index]))
            continue;
        // Only entries whose shape or size changed are copied and redrawn. Each layer's board and
        // selection sheet and both via/part sheets redo the items on turret n.
        m_turrets[index] = choice.turrets[index];
        for (int layer = 0; layer < LAYER_MAX; ++layer) {
            SheetTransform(m_boardSheets[static_cast<std::size_t>(layer)]).ChangeTurret(n, true);
            SheetTransform(m_selSheets[static_cast<std::size_t>(layer)]).ChangeTurret(n, true);
        }
        SheetTransform(m_viaPartSheet).ChangeTurret(n, true);
        SheetTransform(m_selViaPartSheet).ChangeTurret(n, true);
    }
    // The clamp keeps the stored value within 0..TURRET_MAX even if the dialog returns something
    // out of range.
    m_nCurrentTurret = std::clamp(choice.current + 1, 0, TURRET_MAX);
    // The combo is refilled as a turret list unless via input is the active tool.
    ToolBar().FillTurretCombo(m_pHost->GetActiveTool() != ID_INPUT_VIA);
    if (!Select().IsSelectionEmpty()) {
        // The selection's extent is taken before and after the new turret is applied, and the two
        // are joined. A pad that shrinks or grows is then repainted over both its old and its new
        // area.
        m_repaintRect = Select().GetItemsRect(SheetSet::Selection);
        ToolBar().ApplyTurretToSelection();
        m_repaintRect |= Select().GetItemsRect(SheetSet::Selection);
        if (!m_repaintRect.IsRectNull())
            m_pHost->UpdateAllViews(UpdateHint::RepaintArea, &m_repaintRect, nullptr);
    }
    m_nDefLandTurret = std::clamp(choice.landTurret, 0, TURRET_MAX);
    m_nDefLineTurret = std::clamp(choice.lineTurret, 0, TURRET_MAX);
    // The tables are written only after the in-memory values are final, so what is saved matches
    // what is shown.
    WriteTurretTable();
    WriteDefItems();
    // Changed pads are drawn with their new sizes everywhere.
    m_pHost->UpdateAllViews(UpdateHint::RepaintAll, nullptr, nullptr);
    return true;
}

bool CVELTADoc::OnViaTable()
{
    if (!m_pHost)
        return false;
    ViaTableChoice choice;
    choice.vias = m_vias;
    // Same 1-based to 0-based conversion as the turret table. Coming back, the clamp to 1..VIA_MAX
    // means a returned -1 becomes 0 and then 1, so via 0 never becomes current.
    choice.current = m_nCurrentVia - 1;
    choice.defaultVia = m_nDefaultVia;
    choice.autoVia = m_nDefaultVia2;
    if (!m_pHost->RunViaTableDialog(choice))
        return false;

    // The whole via table is replaced at once, with no per-entry comparison and no ChangeTurret
    // pass over the sheets.
    m_vias = choice.vias;
    m_nCurrentVia = std::clamp(choice.current + 1, 1, VIA_MAX);
    m_nDefaultVia = std::clamp(choice.defaultVia, 1, VIA_MAX);
    m_nDefaultVia2 = std::clamp(choice.autoVia, 1, VIA_MAX);
    // The combo keeps what it shows: turrets outside via input.
    ToolBar().FillTurretCombo(ToolBar().IsTurretMode());
    // Runs after m_vias is replaced and before the selection is measured, so both measurements
    // below come from the new table.
    Parts().ResetViaBounds();
    if (!Select().IsSelectionEmpty()) {
        m_repaintRect = Select().GetItemsRect(SheetSet::Selection);
        ToolBar().ApplyViaToSelection();
        m_repaintRect |= Select().GetItemsRect(SheetSet::Selection);
        if (!m_repaintRect.IsRectNull())
            m_pHost->UpdateAllViews(UpdateHint::RepaintArea, &m_repaintRect, nullptr);
    }
    WriteViaTable();
    WriteDefItems();
    m_pHost->UpdateAllViews(UpdateHint::RepaintAll, nullptr, nullptr);
    return true;
}

bool CVELTADoc::OnLayerTable()
{
    if (!m_pHost)
        return false;
    LayerTableChoice choice;
    for (int layer = 0; layer < LAYER_MAX; ++layer) {
        const auto index = static_cast<std::size_t>(layer);
        choice.layers[index] = m_boardSheets[index].GetLayer();
        // The item count passed to the dialog comes from the selection helper with a second
        // argument of 0.
        choice.counts[index] = Select().CountLayerItems(layer, 0);
        choice.types[index] = m_boardSheets[index].GetType();
    }
    choice.current = m_nCurrentLayer;
    choice.reverse = m_bReverseOrder ? 1 : 0;
    choice.patterns = m_patterns;
    if (!m_pHost->RunLayerTableDialog(choice))
        return false;

    // Each record goes to the board, selection and replaced sheet of its layer.
    for (int layer = 0; layer < LAYER_MAX; ++layer)
        ApplyLayerRecord(layer, choice.layers[static_cast<std::size_t>(layer)]);
    m_patterns = choice.patterns;
    // The clamp stops at LAYER_MAX - 1, so this dialog can never make the via/part sheets current.
    SetCurrentLayer(std::clamp(choice.current, 0, LAYER_MAX - 1));
    m_bReverseOrder = choice.reverse != 0;
    // Rebuilt after the records are applied, because the display and enable lists are read from
    // the board sheets' records.
    BuildLayerLists();
    ToolBar().FillLayerCombo(false);
    WriteDispLayer();
    WriteLayerTable();
    WriteLayerPattern();
    // Vias and parts are never hidden by the layer table.
    for (CSheet* sheet : {&m_viaPartSheet, &m_selViaPartSheet, &m_repViaPartSheet}) {
        sheet->GetLayerPoint()->display = 1;
        sheet->GetLayerPoint()->enable = 1;
    }
    Parts().ResetViaBounds();
    m_pHost->UpdateAllViews(UpdateHint::RepaintAll, nullptr, nullptr);
    return true;
}
