#pragma once
// The board document's views as its features ask for them: the board window's view repaints,
// stores the area it shows and shows a found point; the focus goes back to the active board.

#include "document/host/BoardViewsHost.h"

class Board;
class CChildFrame;
class CMainFrame;

class ViewsAdapter : public BoardViewsHost
{
public:
    ViewsAdapter(CMainFrame& frame, const Board& board) : m_frame(frame), m_board(board) {}
    // The board's window, once made (null while the board is being opened).
    void SetChildFrame(CChildFrame* child) { m_pChild = child; }

    void UpdateAllViews(UpdateHint hint, const CDRect* area, CItemBase* item) override;
    bool StoreVisibleRect(CDRect& rect) override;
    void ShowFoundPoint(const CDPoint& point) override;
    void FocusActiveView() override;

private:
    CMainFrame& m_frame;
    const Board& m_board;
    CChildFrame* m_pChild = nullptr; // observed
};
