#pragma once
// Tool-bar state: the layer and tool combos the main frame shows and the handlers behind them
// (the current layer picked from the combo or the cross layer, the current turret or via given to
// the selection, the number steps of the selection), and the grid, layer-pattern and tools menus
// with their commands. It owns the two combos and whether the tool combo lists turrets or vias;
// the grids and layer patterns are board settings and stay on the board. The frame shows what
// it hands out (CommandData.h) and calls the handlers here.

#include "document/CommandData.h"
#include "document/host/HostLink.h"

class Board;
class BoardTables;
class BoardViewsHost;
class DocumentState;
class InputToolHost;
class Selection;
class TableDialogsHost;
class ToolBarHost;
struct tagLAYERPATTERN;

class ToolBarState
{
public:
    ToolBarState(Board& board, BoardTables& tables, Selection& selection, DocumentState& state,
                 const HostLink<ToolBarHost>& toolBarHost, const HostLink<InputToolHost>& inputTool,
                 const HostLink<BoardViewsHost>& views, const HostLink<TableDialogsHost>& tableDialogs)
        : m_board(board), m_tables(tables), m_selection(selection), m_state(state),
          m_toolBarHost(toolBarHost), m_inputTool(inputTool), m_views(views), m_tableDialogs(tableDialogs)
    {
    }
    ToolBarState(const ToolBarState&) = delete;
    ToolBarState& operator=(const ToolBarState&) = delete;

    void FillLayerCombo(bool all);
    void FillTurretCombo(bool turrets);
    const ComboData& GetLayerCombo() const { return m_layerCombo; }
    const ComboData& GetToolCombo() const { return m_toolCombo; }
    bool IsTurretMode() const { return m_bTurretMode; }
    void SelectLayer(int layer);
    void SwitchToCrossLayer();
    // Layer combo closed up on the entry with this data; selection cancelled.
    void OnLayerComboCloseUp(int data);
    void OnLayerComboCancel();
    void OnToolComboCloseUp(int data);
    void StepToolCombo(bool next, bool via);
    void StepSelectionNumbers(int direction, bool ctrl);
    // The current turret to the selection's items of the displayed layers; the current via to the
    // selection's vias.
    void ApplyTurretToSelection();
    void ApplyViaToSelection();

    // Grid settings (32810), grid list (32811..32826), grid off (32827), layer patterns
    // (32920..32935).
    void OnGridSettings();
    void OnGridList(int id);
    void OnGridOff();
    void OnLayerPattern(int id);
    MenuData BuildGridMenu() const;
    MenuData BuildLayerPatternMenu() const;
    MenuData BuildToolsMenu();
    void OnToolBarDropDown(int buttonId);

private:
    void ApplyLayerPattern(int index);
    bool IsPatternShown(const tagLAYERPATTERN& pattern) const;

    Board& m_board;
    BoardTables& m_tables;
    Selection& m_selection;
    DocumentState& m_state;
    const HostLink<ToolBarHost>& m_toolBarHost;
    const HostLink<InputToolHost>& m_inputTool;
    const HostLink<BoardViewsHost>& m_views;
    const HostLink<TableDialogsHost>& m_tableDialogs;
    ComboData m_layerCombo;
    ComboData m_toolCombo;
    bool m_bTurretMode = true;
};
