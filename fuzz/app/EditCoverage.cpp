/*
 * Records which (layer kind, item kind) cells each edit command's runs touched, as one 64-bit bit
 * set per command, and prints them as a table. Cells sorts every layer of a board into a layer
 * kind and sets a bit for each item kind found on that layer's board or selection sheet. Add ORs
 * such a set into the command's row and counts the run, and Table and CellCount read the rows
 * back. OfProcess hands out the one instance that every caller shares.
 */
#include "fuzz/app/EditCoverage.h"

#include "document/board/Board.h"
#include "model/items/ItemBase.h"
#include "model/sheet/Sheet.h"

#include <algorithm>
#include <bit>
#include <cstdio>

namespace fuzz {

namespace {

// The letters of the item kinds, in the order of their KIND_ bits.
constexpr char kKindLetters[EditCoverage::kItemKinds + 1] = "LDPAVTHSR";
// Named in the order of the LayerKind values, which index it.
constexpr const char* kLayerKindNames[EditCoverage::kLayerKinds] = {"outer", "inner", "hole", "via/part",
                                                                    "other"};

// The via and part sheet is checked first, then the wiring layers, then the hole layer, so a layer
// that is both a wiring layer and a hole layer counts as wiring.
EditCoverage::LayerKind KindOfLayer(Board& board, int layer)
{
    if (layer == LAYER_MAX)
        return EditCoverage::kViaPart;
    const std::vector<std::uint8_t>& wires = board.GetLayerStack().wireLayers;
    const auto at = std::find(wires.begin(), wires.end(), layer);
    if (at != wires.end()) {
        const auto pos = at - wires.begin();
        // With wiring layers {a, b, c, d}, positions 0 and 3 are outer and 1 and 2 inner; a
        // two-layer board has no inner layer.
        return pos == 0 || pos + 1 == static_cast<std::ptrdiff_t>(wires.size()) ? EditCoverage::kOuter
                                                                                : EditCoverage::kInner;
    }
    const tagPARTLAYER& hole = board.GetLayerStack().partLayers[PL_HOLE];
    if (layer == hole.layerA || layer == hole.layerB)
        return EditCoverage::kHoleLayer;
    return EditCoverage::kOtherLayer;
}

} // namespace

std::uint64_t EditCoverage::Cells(Board& board, bool selection)
{
    std::uint64_t cells = 0;
    for (int layer = 0; layer <= LAYER_MAX; ++layer) {
        CSheet* sheet = selection ? board.GetSelectionSheet(layer) : board.GetBoardSheet(layer);
        // Missing or empty sheets add no cell and skip the layer lookup.
        if (!sheet || sheet->IsEmpty())
            continue;
        const LayerKind layerKind = KindOfLayer(board, layer);
        for (int kind = 0; kind < kItemKinds; ++kind)
            if (sheet->GetFirstItemPos(KIND_LINE << kind))
                cells |= std::uint64_t{1} << (kind * kLayerKinds + layerKind);
    }
    return cells;
}

bool EditCoverage::WorksOnWholeBoard(EditOp op)
{
    switch (op) {
    case EditOp::SelectAll:
    case EditOp::Undo:
    case EditOp::Redo:
    case EditOp::Find:
    case EditOp::NetRead:
    case EditOp::RuleCheck:
    case EditOp::CamOutput:
    case EditOp::Save:
    case EditOp::Reopen:
        return true;
    default:
        return false;
    }
}

void EditCoverage::Add(EditOp op, std::uint64_t cells)
{
    const auto index = static_cast<std::size_t>(op);
    // An op past the rows, such as EditOp::Count, is neither recorded nor counted as a run.
    if (index >= m_cells.size())
        return;
    m_cells[index] |= cells;
    ++m_runs[index];
}

int EditCoverage::CellCount() const
{
    int count = 0;
    for (const std::uint64_t cells : m_cells)
        count += std::popcount(cells);
    return count;
}

std::string EditCoverage::Table() const
{
    std::string table =
        "edit-sequence cells exercised, per command and layer kind the item kinds (L line, D land, "
        "P part, A arc, V via, T text, H hole, S surface, R terminal):\n";
    char line[160];
    std::snprintf(line, sizeof line, "%-13s %8s", "command", "runs");
    table += line;
    for (const char* name : kLayerKindNames) {
        std::snprintf(line, sizeof line, "  %-9s", name);
        table += line;
    }
    table += "\n";
    for (std::size_t op = 0; op < m_cells.size(); ++op) {
        std::snprintf(line, sizeof line, "%-13s %8ld", EditOpName(static_cast<EditOp>(op)), m_runs[op]);
        table += line;
        for (int layerKind = 0; layerKind < kLayerKinds; ++layerKind) {
            std::string letters;
            for (int kind = 0; kind < kItemKinds; ++kind)
                letters += (m_cells[op] >> (kind * kLayerKinds + layerKind)) & 1 ? kKindLetters[kind] : '.';
            std::snprintf(line, sizeof line, "  %-9s", letters.c_str());
            table += line;
        }
        table += "\n";
    }
    std::snprintf(line, sizeof line, "%d of %d cells\n", CellCount(),
                  static_cast<int>(m_cells.size()) * kItemKinds * kLayerKinds);
    return table + line;
}

EditCoverage& EditCoverage::OfProcess()
{
    static EditCoverage coverage;
    return coverage;
}

} // namespace fuzz
