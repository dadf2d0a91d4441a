#pragma once
// The sets of sheets a document keeps, each of a sheet per layer and a via and part sheet: the
// board, the selection and the items a change replaced. The values are the numbers the edit
// functions have always used for them; the special forms narrow a set to its via and part sheet or
// name no target at all, and only the functions that say so take them.

enum class SheetSet
{
    Board = 0,
    Selection = 2,
    // As a target: no sheet, the items are only taken off the source.
    Discard = 3,
    // For ResetPartBoundRects: the board, the selection and the replaced items together.
    AllThree = 3,
    // As a target: the board's via and part sheet only.
    BoardViaParts = 4,
    Replaced = 5,
    // As a source (and for StoreUndo and ResetPartBoundRects): the selection's via and part sheet
    // only.
    SelectionViaParts = 6,
};

// The three sets proper, in this order.
inline constexpr SheetSet kSheetSets[] = {SheetSet::Board, SheetSet::Selection, SheetSet::Replaced};
