#pragma once
// Board commands that run a dialog or answer a question about the board: the work area, the part
// and net managers, whether a via may stand at a point, and the tool button shown.

#include "document/host/HostLink.h"
#include "model/geometry/DPoint.h"

class Board;
class BoardTables;
class BoardViewsHost;
class CItemBase;
class DocumentState;
class NetDialogsHost;
class OutputSections;
class PartDialogsHost;
class PlacedParts;
class TableDialogsHost;
class ToolBarHost;
class UndoStore;

class BoardCommands
{
public:
    BoardCommands(Board& board, UndoStore& undo, BoardTables& tables, OutputSections& settings,
                  PlacedParts& parts, DocumentState& state, const HostLink<TableDialogsHost>& tableDialogs,
                  const HostLink<PartDialogsHost>& partDialogs, const HostLink<NetDialogsHost>& netDialogs,
                  const HostLink<BoardViewsHost>& views, const HostLink<ToolBarHost>& toolBarHost)
        : m_board(board), m_undo(undo), m_tables(tables), m_settings(settings), m_parts(parts),
          m_state(state), m_tableDialogs(tableDialogs), m_partDialogs(partDialogs), m_netDialogs(netDialogs),
          m_views(views), m_toolBarHost(toolBarHost)
    {
    }
    BoardCommands(const BoardCommands&) = delete;
    BoardCommands& operator=(const BoardCommands&) = delete;

    void OnWorkArea();
    void OnPartManager();
    void OnNetManager();
    // Whether a via may stand at the point; `floating` is a via of the selection that is being
    // placed and is no obstacle to itself.
    bool CanPlaceVia(CDPoint at, bool needItem, const CItemBase* floating = nullptr);
    void SetToolButton(unsigned id);

private:
    Board& m_board;
    UndoStore& m_undo;
    BoardTables& m_tables;
    OutputSections& m_settings;
    PlacedParts& m_parts;
    DocumentState& m_state;
    const HostLink<TableDialogsHost>& m_tableDialogs;
    const HostLink<PartDialogsHost>& m_partDialogs;
    const HostLink<NetDialogsHost>& m_netDialogs;
    const HostLink<BoardViewsHost>& m_views;
    const HostLink<ToolBarHost>& m_toolBarHost;
};
