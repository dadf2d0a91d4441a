#include "app/host/ViewsAdapter.h"

#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "app/VELTAView.h"
#include "app/ViewCommands.h"
#include "document/board/Board.h"

#include <cmath>

void ViewsAdapter::UpdateAllViews(UpdateHint hint, const CDRect* area, CItemBase* item)
{
    if (m_pChild && m_pChild->GetView())
        m_pChild->GetView()->OnUpdate(hint, area, item);
}

bool ViewsAdapter::StoreVisibleRect(CDRect& rect)
{
    ViewCommands* view = m_pChild ? dynamic_cast<ViewCommands*>(m_pChild->GetView()) : nullptr;
    return view && view->StoreVisibleRect(rect);
}

void ViewsAdapter::ShowFoundPoint(const CDPoint& point)
{
    if (!m_pChild || !m_pChild->GetView())
        return;
    if (m_pChild->isMinimized())
        m_pChild->showNormal();
    CVELTAView* view = m_pChild->GetView();
    const double scale = m_board.GetCoordScale();
    const CPoint logical(static_cast<int>(std::lround(point.x * scale)),
                         static_cast<int>(std::lround(point.y * scale)));
    // A point already in sight only takes the cursor; otherwise the view scrolls to it.
    if (!view->VisibleLogical().contains(QPointF(logical.x, logical.y)))
        view->CenterOnLogical(logical.x, logical.y);
    view->MoveCursorToPoint(logical);
    view->viewport()->update();
}

void ViewsAdapter::FocusActiveView()
{
    if (CChildFrame* child = m_frame.ActiveChild(); child && child->GetView())
        child->GetView()->setFocus();
}
