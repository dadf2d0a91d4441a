#pragma once
// The board document's views as its features ask for them: the board window's view repaints,
// stores the area it shows and shows a found point; the main window gives the focus back to the
// active board.

#include "document/host/BoardViewsHost.h"

class Board;
class BoardWindow;
class ChildFrameCalls;

class ViewsAdapter : public BoardViewsHost
{
public:
    ViewsAdapter(ChildFrameCalls& frame, const Board& board) : m_frame(frame), m_board(board) {}
    // The board's window, once made (null while the board is being opened).
    void SetWindow(BoardWindow* window) { m_pWindow = window; }

    void UpdateAllViews(UpdateHint hint, const CDRect* area, CItemBase* item) override;
    bool StoreVisibleRect(CDRect& rect) override;
    void ShowFoundPoint(const CDPoint& point) override;
    void FocusActiveView() override;

private:
    ChildFrameCalls& m_frame;
    const Board& m_board;
    BoardWindow* m_pWindow = nullptr; // observed
};
