#pragma once
// The board view's edit commands: cut, copy and paste of items through the clipboard, delete,
// flip and rotate, and the numeric move with the coordinate dialog, with their enable rules. The
// work on the selection is the input machine's.

class Board;
class BoardInput;
class Selection;
class ViewSurface;

class ViewEdit
{
public:
    // Sets up the view's own paste keys.
    ViewEdit(ViewSurface& view, BoardInput& input, const Board& board, Selection& select);

    // The edit commands and their enable rules; false for another command.
    bool OnEditViewCommand(int id);
    bool OnUpdateEditViewCommand(int id, bool& enabled, bool& checked);
    // Cut (ID_EDIT_CUT) or copy (ID_EDIT_COPY) of the selection to the clipboard.
    void OnEditCutCopy(bool cut);
    // Paste: shift and whether the command came from Shift+Insert decide whether the items keep
    // their layers (see PasteKeepsLayers).
    void OnEditPaste(bool shift, bool fromShiftInsert);
    static bool PasteKeepsLayers(bool shift, bool fromShiftInsert) { return !shift || fromShiftInsert; }
    void OnFlipRotate(int id, bool shift);
    void OnNumericMove();
    bool CanPaste() const;

private:
    void SetUpEditKeys();

    ViewSurface& view_;
    BoardInput& input_;
    const Board& board_;
    Selection& select_;
};
