// The zoom and display-range commands of a board view.

#include "app/ViewZoom.h"

#include "app/BoardInput.h"
#include "app/VELTAView.h"
#include "app/ViewDisplay.h"
#include "document/VELTADoc.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"

ViewZoom::ViewZoom(CVELTAView& view) : view_(view), document_(view.GetDocument()) {}

void ViewZoom::ZoomToStoredView()
{
    if (!document_)
        return;
    CDRect stored = document_->GetViewRect();
    stored.NormalizeRect();
    const CDSize board = document_->GetBoard().GetBoardSize();
    const bool onBoard =
        stored.right > 0.0 && stored.bottom > 0.0 && stored.left < board.cx && stored.top < board.cy;
    // An empty or off-board stored view shows the whole board.
    if (stored.IsRectEmpty() || !onBoard) {
        view_.FitToWindow();
        return;
    }
    const int scale = document_->GetBoard().GetCoordScale();
    view_.ZoomRect(
        platform::TruncateToInt32(stored.left * scale), platform::TruncateToInt32(stored.top * scale),
        platform::TruncateToInt32(stored.right * scale), platform::TruncateToInt32(stored.bottom * scale));
}

void ViewZoom::StoreVisibleRect()
{
    if (!document_)
        return;
    const QRectF visible = view_.VisibleLogical();
    const double scale = document_->GetBoard().GetCoordScale();
    document_->SetViewRect(CDRect(visible.left() / scale, visible.top() / scale, visible.right() / scale,
                                  visible.bottom() / scale));
}

void ViewZoom::UpdateTrapDistance()
{
    if (!document_)
        return;
    const int pixels = platform::GetProfile().GetInt("Sheet", "Trap", 10);
    const double s = view_.State().Scale();
    if (!(s > 0.0))
        return;
    document_->SetHitTolerance(pixels / s / document_->GetBoard().GetCoordScale());
}

double ViewZoom::ZoomStep() const
{
    const int percent = view_.ZoomPercent();
    return 1.0 + percent * 0.01;
}

void ViewZoom::WholeViewToggle(Qt::KeyboardModifiers modifiers, bool pageDownHeld)
{
    if (!document_)
        return;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    // Ctrl with Shift and PageDown, or Ctrl alone, remembers the view instead; Ctrl+PageDown,
    // the command's own key, toggles.
    if (ctrl && shift == pageDownHeld) {
        StoreVisibleRect();
        m_rcViews[0] = document_->GetViewRect();
        return;
    }
    const int scale = document_->GetBoard().GetCoordScale();
    if (m_rcViews[0].IsRectNull()) {
        view_.WholeView();
        StoreVisibleRect();
        m_rcViews[0] = document_->GetViewRect();
    } else if (!(document_->GetViewRect() == m_rcViews[0])) {
        const CDRect& r = m_rcViews[0];
        view_.ZoomRect(platform::TruncateToInt32(r.left * scale), platform::TruncateToInt32(r.top * scale),
                       platform::TruncateToInt32(r.right * scale),
                       platform::TruncateToInt32(r.bottom * scale));
        StoreVisibleRect();
        m_rcViews[0] = document_->GetViewRect();
    } else {
        view_.PreviousView();
    }
}

void ViewZoom::OnZoomCommand(int id, Qt::KeyboardModifiers modifiers, bool pageDownHeld)
{
    view_.Input().m_bZoomWindow = 0;
    switch (id) {
    case ID_ZOOM_IN:
        view_.ZoomCentre(ZoomStep());
        break;
    case ID_ZOOM_OUT:
        view_.ZoomCentre(1.0 / ZoomStep());
        break;
    case ID_ZOOM_CENTER:
        view_.SaveCommand();
        view_.Input().m_nCommand = 3;
        return;
    case ID_ZOOM_PREVIOUS:
        view_.PreviousView();
        break;
    case ID_ZOOM_WHOLE:
        WholeViewToggle(modifiers, pageDownHeld);
        break;
    case ID_ZOOM_WINDOW:
        view_.Input().m_bZoomWindow = 1;
        break;
    default:
        return;
    }
    UpdateTrapDistance();
    m_bViewChanged = 1;
    StoreVisibleRect();
}

void ViewZoom::ShowRange(int slot)
{
    if (!document_)
        return;
    const CDRect range = m_rcViews[static_cast<std::size_t>(slot)];
    const int scale = document_->GetBoard().GetCoordScale();
    if (range.IsRectNull() && !view_.HasScrollBar(false) && !view_.HasScrollBar(true)) {
        // Nothing stored and nothing to scroll to: the view stays.
    } else if (range.IsRectNull()) {
        // Nothing stored yet: centre on the user origin (display 1) or the board's far corner.
        const CDPoint at = slot == 1 ? document_->GetBoard().GetUserOrigin()
                                     : CDPoint(document_->GetBoard().GetBoardSize().cx,
                                               document_->GetBoard().GetBoardSize().cy);
        view_.ZoomAt(CPoint(platform::TruncateToInt32(at.x * scale), platform::TruncateToInt32(at.y * scale)),
                     1.0, false);
        StoreVisibleRect();
    } else if (document_->GetViewRect() == range) {
        view_.PreviousView();
        StoreVisibleRect();
    } else {
        view_.ZoomRect(
            platform::TruncateToInt32(range.left * scale), platform::TruncateToInt32(range.top * scale),
            platform::TruncateToInt32(range.right * scale), platform::TruncateToInt32(range.bottom * scale));
        document_->SetViewRect(range);
    }
    UpdateTrapDistance();
    m_bViewChanged = 1;
    view_.Display().SnapCursorAfterRange();
}

void ViewZoom::DoZoomAction(CPoint logical, int mode, CPoint dragStart)
{
    switch (mode) {
    case 1:
        view_.ZoomCentre(ZoomStep());
        break;
    case 2:
        view_.ZoomCentre(1.0 / ZoomStep());
        break;
    case 3:
        view_.ZoomAt(logical, 1.0, true);
        view_.CenterOnLogical(logical.x, logical.y);
        break;
    case 4:
        view_.PreviousView();
        break;
    case 5:
        WholeViewToggle(Qt::NoModifier, false);
        break;
    case 7:
        m_bMarkerShown = 0;
        if (dragStart.x != logical.x && dragStart.y != logical.y)
            view_.ZoomRect(dragStart.x, dragStart.y, logical.x, logical.y);
        break;
    case 8:
        view_.CenterOnLogical(logical.x, logical.y);
        break;
    default:
        break;
    }
    if (mode != 3 && mode != 8)
        UpdateTrapDistance();
    view_.RestoreCommand();
    if (mode >= 1 && mode <= 7) {
        view_.Input().m_nCommand = 0;
        view_.Input().m_bInputBusy = false;
        view_.SaveCommand();
        view_.RestoreCommand();
    }
    view_.Input().m_bZoomWindow = 0;
    m_bViewChanged = 1;
    if (mode != 5)
        StoreVisibleRect();
}

void ViewZoom::StoreRange(int slot)
{
    if (!document_)
        return;
    StoreVisibleRect();
    m_rcViews[static_cast<std::size_t>(slot)] = document_->GetViewRect();
}
