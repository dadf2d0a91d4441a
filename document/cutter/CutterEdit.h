#pragma once
// The cutter edits: chamfer, fillet, trim, divide and offset of the current layer's items that the
// cutter path crosses (command ids 32964..32968), the removal of that path, the length of the
// selection and the conversion of arcs, surfaces and texts to line segments (32962). It owns no
// data: the cutter path lies on the board's via and part sheets.

#include "document/host/HostLink.h"

class Board;
class BoardViewsHost;
class DocumentState;
class InputToolHost;
class Selection;
class UndoStore;

class CutterEdit
{
public:
    CutterEdit(Board& board, UndoStore& undo, Selection& selection, DocumentState& state,
               const HostLink<BoardViewsHost>& views, const HostLink<InputToolHost>& inputTool)
        : m_board(board), m_undo(undo), m_selection(selection), m_state(state), m_views(views),
          m_inputTool(inputTool)
    {
    }
    CutterEdit(const CutterEdit&) = delete;
    CutterEdit& operator=(const CutterEdit&) = delete;

    bool CanCutterEdit();
    void OnCutterEdit(int commandId);
    void DeleteCutterPath(bool selectionOnly);
    double GetSelectionLength();
    bool CanConvertToLine();
    void OnConvertToLine();

private:
    Board& m_board;
    UndoStore& m_undo;
    Selection& m_selection;
    DocumentState& m_state;
    const HostLink<BoardViewsHost>& m_views;
    const HostLink<InputToolHost>& m_inputTool;
};
