#pragma once
// The board view's table commands (turrets, vias, layers) and the move or copy of the selection
// to other layers, with the dispatch of the view's table, edit and display commands.

class Board;
class BoardInputCalls;
struct BoardInputState;
class CutterEdit;
class Selection;
class TableCommands;
class ViewDisplay;
class ViewPort;

class ViewTable
{
public:
    // The edit and display commands among them go to the display.
    ViewTable(ViewPort& view, BoardInputState& input, BoardInputCalls& calls, ViewDisplay& display,
              Board& board, Selection& select, TableCommands& tables, CutterEdit& cutter);

    // The commands above; false for another id.
    bool OnTableDisplayCommand(int id);
    bool OnUpdateTableDisplayCommand(int id, bool& enabled, bool& checked);
    void OnTurretSettings();
    void OnViaSettings();
    void OnLayerSettings();
    void OnLayerMove();

private:
    ViewPort& view_;
    BoardInputState& input_;
    BoardInputCalls& calls_; // the command in progress
    ViewDisplay& display_;
    Board& board_;
    Selection& select_;
    TableCommands& tables_;
    CutterEdit& cutter_;
};
