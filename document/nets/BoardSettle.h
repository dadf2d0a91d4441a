#pragma once
// The end of a step (a recorded undo step, an undo or a redo, the end of a selection): what the
// board derives from its items (net ids, copper groups, terminal links, plated marks, rubber lines)
// is brought up to date with what the step touched, before anything reads it. It records no undo
// step and changes no item the user placed.

class Board;
class NetBinding;
class PlacedParts;
class Selection;

class BoardSettle
{
public:
    BoardSettle(Board& board, Selection& selection, NetBinding& nets, PlacedParts& parts)
        : m_board(board), m_selection(selection), m_nets(nets), m_parts(parts)
    {
    }
    BoardSettle(const BoardSettle&) = delete;
    BoardSettle& operator=(const BoardSettle&) = delete;

    void Run();

private:
    // Copper that came onto the board without an id (a new item, or one changed on its way back)
    // joins the copper it touches, on every wiring layer, as a rebuild groups it: the same route
    // the rubber lines take, which then find nothing left to group.
    void GroupNewCopper();

    Board& m_board;
    Selection& m_selection;
    NetBinding& m_nets;
    PlacedParts& m_parts;
};
