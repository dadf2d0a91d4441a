#pragma once
// The end of a step (a recorded undo step, an undo or a redo, the end of a selection): what the
// board derives from its items (net ids, copper groups, terminal links, plated marks, rubber lines)
// is brought up to date with what the step touched, before anything reads it. It records no undo
// step and changes no item the user placed.

class Board;
class NetBinding;
class Selection;
class UndoStore;

class BoardSettle
{
public:
    BoardSettle(Board& board, Selection& selection, NetBinding& nets, UndoStore& undo)
        : m_board(board), m_selection(selection), m_nets(nets), m_undo(undo)
    {
    }
    BoardSettle(const BoardSettle&) = delete;
    BoardSettle& operator=(const BoardSettle&) = delete;

    void Run();

private:
    // Groups whose last copper left (a via or hole taken off leaves its group behind) go.
    void DropEmptyGroups();
    // True when the lines were made again, the copper of every wiring layer grouped on the way.
    bool FollowNets();
    // `grouped`: whether the board is grouped (any wiring layer).
    void GroupNewCopper(bool grouped);
    // Whether any wiring layer has a copper group (empty ones count).
    bool AnyGroups() const;
    // The groups the step merged are kept with its state for its undo (UndoStore::NoteMerges).
    void NoteMerges();
    // Group ids are brought to those an open of the board gives (the gaps below the top of more
    // than ten closed, the groups the file cannot show after the rest); undo moves them back and
    // redo again, so that neither moves any itself.
    void CloseIdGaps();
    // The holes' plated marks where items were stored on the board or taken off it.
    void SettlePlatedMarks();

    Board& m_board;
    Selection& m_selection;
    NetBinding& m_nets;
    UndoStore& m_undo;
};
