#pragma once
// The board view's table commands: turret table, via table, layer settings and the move of the
// selection to other layers. Each runs its dialog through the host and answers false on Cancel,
// when nothing was written; only what the user changed reaches the items.

#include "document/host/HostLink.h"
#include "model/services/Records.h"

#include <array>
#include <vector>

class Board;
class BoardTables;
class BoardViewsHost;
class DocumentState;
class InputToolHost;
class LayerState;
struct LayerStructureChoice;
class NetBinding;
class PlacedParts;
class Selection;
class TableDialogsHost;
class ToolBarState;
class UndoStore;
struct BoardValues;
struct LayerMoveChoice;

class TableCommands
{
public:
    TableCommands(Board& board, UndoStore& undo, Selection& selection, BoardTables& tables,
                  ToolBarState& toolBar, PlacedParts& parts, NetBinding& nets, LayerState& layerStates,
                  DocumentState& state, const HostLink<TableDialogsHost>& tableDialogs,
                  const HostLink<BoardViewsHost>& views, const HostLink<InputToolHost>& inputTool);

    // Per turret, the lines, arcs, surfaces, lands and texts of the board and selection sheets of
    // the 128 layers that use it.
    std::array<std::array<int, 5>, TURRET_MAX + 1> CountTurretUsage();
    // Changed turret entries reach the items that use them; the defaults and the current turret
    // are taken, the tool combo refilled, the selection given the current turret and the turret
    // and default-item sections written.
    bool OnTurretTable();
    bool OnViaTable();
    // The layer records, patterns, current layer and display order; the via and part layer stays
    // displayed and enabled.
    bool OnLayerTable();
    // Layers 0..127 whose selection sheet holds items, ascending.
    std::vector<int> GetSelectedLayers();
    // The selection's layers go to the dialog; on OK the selection moves or is copied to its
    // targets and is emptied.
    bool OnLayerMove();
    void MoveSelectionToLayers(const LayerMoveChoice& choice);
    // The board's layer structure for the environment settings' layer page, and the page's
    // structure written into the board's settings sections and taken by the board.
    LayerStructureChoice MakeLayerStructureChoice();
    void ApplyLayerStructure(const LayerStructureChoice& choice);

private:
    // The vias of the board and the selection, the parts' among them, that use entry n take its
    // new drill and lands, as a fresh open of the board gives them.
    void RefreshVias(int n);
    // The placed parts' items take the turret table's entries, as an open gives them.
    void RefreshPartItems();
    // The sizes or the wiring layers the holes' plated marks follow changed with no item stored
    // or taken off: every mark is found afresh as the command's own step ends.
    void PlatingFollowsEverything();

    Board& m_board;
    BoardValues& m_values;
    UndoStore& m_undo;
    Selection& m_selection;
    BoardTables& m_tables;
    ToolBarState& m_toolBar;
    PlacedParts& m_parts;
    NetBinding& m_nets;
    LayerState& m_layerStates;
    DocumentState& m_state;
    const HostLink<TableDialogsHost>& m_tableDialogs;
    const HostLink<BoardViewsHost>& m_views;
    const HostLink<InputToolHost>& m_inputTool;
};
