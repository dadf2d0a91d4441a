#pragma once
// The part commands on the selection: make a part of loose items, explode parts back into items,
// merge items into a part or split it, and reset part reference numbers, each with its enable
// test. It owns no data: it works on the board's sheets and records the undo steps.

#include "document/host/HostLink.h"

class Board;
class BoardViewsHost;
class DocumentState;
class InputToolHost;
class PartDialogsHost;
class Selection;
class UndoStore;

class PartCommands
{
public:
    PartCommands(Board& board, UndoStore& undo, Selection& selection, DocumentState& state,
                 const HostLink<BoardViewsHost>& views, const HostLink<InputToolHost>& inputTool,
                 const HostLink<PartDialogsHost>& partDialogs)
        : m_board(board), m_undo(undo), m_selection(selection), m_state(state), m_views(views),
          m_inputTool(inputTool), m_partDialogs(partDialogs)
    {
    }
    PartCommands(const PartCommands&) = delete;
    PartCommands& operator=(const PartCommands&) = delete;

    bool CanMakePart();
    bool CanExplodePart();
    bool CanMergeSplitPart();
    bool CanResetPartNumbers();
    void OnMakePart();
    void OnExplodePart();
    void OnMergeSplitPart();
    void OnResetPartNumbers();

private:
    // The select tool or one of the item input tools that leave the selection to a part command.
    bool IsMakePartTool() const;

    Board& m_board;
    UndoStore& m_undo;
    Selection& m_selection;
    DocumentState& m_state;
    const HostLink<BoardViewsHost>& m_views;
    const HostLink<InputToolHost>& m_inputTool;
    const HostLink<PartDialogsHost>& m_partDialogs;
};
