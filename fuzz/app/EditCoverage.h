#pragma once
// Which cells of (command × layer kind × item kind) the edit-sequence runs of a process exercised:
// a command exercises the items it was given (the selection before it and the one it left) and,
// for the commands that work on the whole board (undo, redo, save, reopen, select all, find, the
// net list, the design rule check, the CAM output), every item on the board. Printed as a table
// at the end of a fuzz run and of the fixed-count run, so that a run shows what it reached.

#include "fuzz/app/EditSteps.h"

#include <array>
#include <cstdint>
#include <string>

class Board;

namespace fuzz {

class EditCoverage
{
public:
    // The layer kinds: the first and last wiring layers, the wiring layers between, the hole
    // layer, the via and part sheet, and every other layer (silk, markers, outline...).
    enum LayerKind
    {
        kOuter,
        kInner,
        kHoleLayer,
        kViaPart,
        kOtherLayer,
        kLayerKinds
    };
    // The nine item kinds a sheet keeps (KIND_LINE ... KIND_TER).
    static constexpr int kItemKinds = 9;

    // The cells (bit kind * kLayerKinds + layer kind) of the items on the board's own sheets, or
    // on its selection sheets.
    static std::uint64_t Cells(Board& board, bool selection);
    static bool WorksOnWholeBoard(EditOp op);

    void Add(EditOp op, std::uint64_t cells);
    // One row a command: its runs, then per layer kind the letters of the item kinds exercised.
    std::string Table() const;
    int CellCount() const;

    // The process's own, which the target and the fixed-count run add to.
    static EditCoverage& OfProcess();

private:
    std::array<std::uint64_t, static_cast<std::size_t>(EditOp::Count)> m_cells{};
    std::array<long, static_cast<std::size_t>(EditOp::Count)> m_runs{};
};

} // namespace fuzz
