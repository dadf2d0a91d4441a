#pragma once
// The board clean-up: empty, outside and duplicate items of the chosen layers removed as one undo
// step, with the parts' resist and metal-mask checks written to a log beside the board.

#include "document/host/HostLink.h"
#include "model/services/Records.h"

#include <array>

class Board;
class BoardViewsHost;
class MainFrameHost;
class PlacedParts;
class ProjectHost;
class ReportDialogsHost;
class ReportFiles;
class Selection;
class ToolBarHost;
class UndoStore;

class BoardCleanUp
{
public:
    BoardCleanUp(Board& board, UndoStore& undo, Selection& selection, PlacedParts& parts, ReportFiles& files,
                 const HostLink<ReportDialogsHost>& reportDialogs, const HostLink<ProjectHost>& projectHost,
                 const HostLink<MainFrameHost>& mainFrame, const HostLink<BoardViewsHost>& views,
                 const HostLink<ToolBarHost>& toolBarHost)
        : m_board(board), m_undo(undo), m_selection(selection), m_parts(parts), m_files(files),
          m_reportDialogs(reportDialogs), m_projectHost(projectHost), m_mainFrame(mainFrame), m_views(views),
          m_toolBarHost(toolBarHost)
    {
    }

    // Tools command 32956 (enabled only while nothing is selected).
    void OnCleanUp();
    // Empty, (with outside) outside and duplicate items of a board layer (128: vias and parts):
    // true when anything changed.
    bool CleanLayer(int layer, bool outside);

private:
    // The layers a clean-up target takes (the last entry: vias and parts, always).
    std::array<bool, LAYER_MAX + 1> CleanUpLayers(int target);

    Board& m_board;
    UndoStore& m_undo;
    Selection& m_selection;
    PlacedParts& m_parts;
    ReportFiles& m_files;
    const HostLink<ReportDialogsHost>& m_reportDialogs;
    const HostLink<ProjectHost>& m_projectHost;
    const HostLink<MainFrameHost>& m_mainFrame;
    const HostLink<BoardViewsHost>& m_views;
    const HostLink<ToolBarHost>& m_toolBarHost;
};
