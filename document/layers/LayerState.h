#pragma once
// The layers' display state saved and restored with F10 (all but the current layer hidden, then
// back), the swap of two layers' items, and the text of a via layer list.

#include "document/host/HostLink.h"
#include "model/services/Records.h"

#include <array>
#include <string>

class Board;
class BoardViewsHost;
class InputToolHost;
class PlacedParts;
class Selection;
class TableDialogsHost;
class ToolBarState;
class UndoStore;

class LayerState
{
public:
    LayerState(Board& board, UndoStore& undo, Selection& selection, PlacedParts& parts, ToolBarState& toolBar,
               const HostLink<BoardViewsHost>& views, const HostLink<InputToolHost>& inputTool,
               const HostLink<TableDialogsHost>& tableDialogs)
        : m_board(board), m_undo(undo), m_selection(selection), m_parts(parts), m_toolBar(toolBar),
          m_views(views), m_inputTool(inputTool), m_tableDialogs(tableDialogs)
    {
    }
    LayerState(const LayerState&) = delete;
    LayerState& operator=(const LayerState&) = delete;

    void OnLayerSaveRestore();
    bool CanLayerSaveRestore();
    bool IsLayerStateSaved() const { return m_bLayerSaved; }
    void OnLayerSwap();
    void SwapLayers(const int* first, const int* second, int count);
    std::string GetLayerListText(int which, int kind);

private:
    void LayerSaveRestore(bool shift);

    Board& m_board;
    UndoStore& m_undo;
    Selection& m_selection;
    PlacedParts& m_parts;
    ToolBarState& m_toolBar;
    const HostLink<BoardViewsHost>& m_views;
    const HostLink<InputToolHost>& m_inputTool;
    const HostLink<TableDialogsHost>& m_tableDialogs;
    std::array<int, LAYER_MAX> m_layerStates{}; // F10: 0 hidden, 1 displayed, 2 displayed and enabled
    bool m_bLayerSaved = false;
};
