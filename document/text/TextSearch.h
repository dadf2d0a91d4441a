#pragma once
// Finding text on the board (the profile's Find section; the next find goes on from the last hit)
// and the text selection of the selected items.

#include "document/host/HostLink.h"

class Board;
class BoardViewsHost;
class CDRect;
class InputToolHost;
class Selection;

class TextSearch
{
public:
    TextSearch(Board& board, Selection& selection, const HostLink<BoardViewsHost>& views,
               const HostLink<InputToolHost>& inputTool)
        : m_board(board), m_selection(selection), m_views(views), m_inputTool(inputTool)
    {
    }
    TextSearch(const TextSearch&) = delete;
    TextSearch& operator=(const TextSearch&) = delete;

    bool FindString(bool next);
    void SetTextSelection(const CDRect& area);
    void ResetTextSelection();

private:
    Board& m_board;
    Selection& m_selection;
    const HostLink<BoardViewsHost>& m_views;
    const HostLink<InputToolHost>& m_inputTool;
    int m_nFindPosition = 0;
};
