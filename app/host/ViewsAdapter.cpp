#include "app/host/ViewsAdapter.h"

#include "app/ChildFrameCalls.h"
#include "app/VELTAView.h"
#include "app/ViewCommands.h"
#include "app/host/BoardWindow.h"
#include "document/board/Board.h"
#include "platform/Numbers.h"

#include <cmath>

void ViewsAdapter::UpdateAllViews(UpdateHint hint, const CDRect* area, CItemBase* item)
{
    if (m_pWindow && m_pWindow->GetView())
        m_pWindow->GetView()->OnUpdate(hint, area, item);
}

bool ViewsAdapter::StoreVisibleRect(CDRect& rect)
{
    ViewCommands* view = m_pWindow ? dynamic_cast<ViewCommands*>(m_pWindow->GetView()) : nullptr;
    return view && view->StoreVisibleRect(rect);
}

void ViewsAdapter::ShowFoundPoint(const CDPoint& point)
{
    if (!m_pWindow || !m_pWindow->GetView())
        return;
    if (m_pWindow->Widget().isMinimized())
        m_pWindow->Widget().showNormal();
    CVELTAView* view = m_pWindow->GetView();
    const double scale = m_board.GetCoordScale();
    // A point far out (an item of a damaged file) is held to the integer range.
    const CPoint logical(platform::TruncateToInt32(std::round(point.x * scale)),
                         platform::TruncateToInt32(std::round(point.y * scale)));
    // A point already in sight only takes the cursor; otherwise the view scrolls to it.
    if (!view->VisibleLogical().contains(QPointF(logical.x, logical.y)))
        view->CenterOnLogical(logical.x, logical.y);
    view->MoveCursorToPoint(logical);
    view->viewport()->update();
}

void ViewsAdapter::FocusActiveView()
{
    m_frame.FocusActiveView();
}
