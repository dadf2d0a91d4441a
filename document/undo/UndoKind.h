#pragma once
// What an undo step record holds. The value is the number written into the step's record, so the
// numbers stay as they are.

enum class UndoKind
{
    // Adds to the step without closing it.
    Open = 0,
    // Items added to the board: undo takes them off again.
    Added = 1,
    // Items deleted from the board: undo puts them back.
    Deleted = 2,
    // The items as they were before a change.
    Replaced = 3,
    // The items that replaced them.
    Replacement = 5,
};
