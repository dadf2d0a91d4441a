// The zoom and display-range commands of a board view.

#include "app/ViewZoom.h"

#include "app/BoardInput.h"
#include "app/ViewDisplay.h"
#include "app/ViewSurface.h"
#include "document/DocumentState.h"
#include "document/board/Board.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"

// Only references are held; the view, input, display, board and document state must outlive this
// object.
ViewZoom::ViewZoom(ViewSurface& view, BoardInput& input, ViewDisplay& display, const Board& board,
                   DocumentState& state)
    : view_(view), input_(input), display_(display), board_(board), state_(state)
{
}

void ViewZoom::ZoomToStoredView()
{
    CDRect stored = state_.GetViewRect();
    // The rectangle is in board millimetres and is normalized so its edges are ordered before they
    // are compared.
    stored.NormalizeRect();
    const CDSize board = board_.GetBoardSize();
    // The stored view must overlap the board at least partly: on a 100 by 80 board, a view from x
    // 120 to 150 has left 120, not below 100, so the whole board is fitted instead.
    const bool onBoard =
        stored.right > 0.0 && stored.bottom > 0.0 && stored.left < board.cx && stored.top < board.cy;
    // An empty or off-board stored view shows the whole board.
    if (stored.IsRectEmpty() || !onBoard) {
        view_.FitToWindow();
        return;
    }
    const int scale = board_.GetCoordScale();
    // Edges are scaled to logical units and truncated toward zero: with scale 100, a left edge of
    // 12.345 becomes 1234.
    view_.ZoomRect(
        platform::TruncateToInt32(stored.left * scale), platform::TruncateToInt32(stored.top * scale),
        platform::TruncateToInt32(stored.right * scale), platform::TruncateToInt32(stored.bottom * scale));
}

void ViewZoom::StoreVisibleRect()
{
    state_.SetViewRect(view_.VisibleBoardRect());
}

void ViewZoom::UpdateTrapDistance()
{
    // The profile's Sheet/Trap entry, 10 when absent, is in pixels; dividing by the zoom factor
    // and the scale gives board millimetres, so 10 pixels at factor 0.5 and scale 100 give 0.2. A
    // zero, negative or NaN factor leaves the tolerance as it was.
    const int pixels = platform::GetProfile().GetInt("Sheet", "Trap", 10);
    const double s = view_.ZoomFactor();
    if (!(s > 0.0))
        return;
    state_.SetHitTolerance(pixels / s / board_.GetCoordScale());
}

double ViewZoom::ZoomStep() const
{
    // A percent of 25 gives a step of 1.25; zooming out uses its inverse, 0.8.
    const int percent = view_.ZoomPercent();
    return 1.0 + percent * 0.01;
}

void ViewZoom::WholeViewToggle(Qt::KeyboardModifiers modifiers, bool pageDownHeld)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    // Ctrl with Shift and PageDown, or Ctrl alone, remembers the view instead; Ctrl+PageDown,
    // the command's own key, toggles.
    if (ctrl && shift == pageDownHeld) {
        StoreVisibleRect();
        m_rcViews[0] = state_.GetViewRect();
        return;
    }
    // Slot 0 holds the toggle's memory: with none it shows the whole board and remembers it, with
    // a different view showing it returns to the memory, and with the memory showing it steps
    // back.
    const int scale = board_.GetCoordScale();
    if (m_rcViews[0].IsRectNull()) {
        view_.WholeView();
        StoreVisibleRect();
        m_rcViews[0] = state_.GetViewRect();
    } else if (!(state_.GetViewRect() == m_rcViews[0])) {
        const CDRect& r = m_rcViews[0];
        view_.ZoomRect(platform::TruncateToInt32(r.left * scale), platform::TruncateToInt32(r.top * scale),
                       platform::TruncateToInt32(r.right * scale),
                       platform::TruncateToInt32(r.bottom * scale));
        StoreVisibleRect();
        m_rcViews[0] = state_.GetViewRect();
    } else {
        // Slot 0 is kept here, so the next toggle finds the views differ and returns to it.
        view_.PreviousView();
    }
}

void ViewZoom::OnZoomCommand(int id, Qt::KeyboardModifiers modifiers, bool pageDownHeld)
{
    // Clearing the flag first means any zoom command other than the zoom window ends a pending
    // one.
    input_.m_bZoomWindow = 0;
    switch (id) {
    case ID_ZOOM_IN:
        view_.ZoomAboutCentre(ZoomStep());
        break;
    case ID_ZOOM_OUT:
        view_.ZoomAboutCentre(1.0 / ZoomStep());
        break;
    case ID_ZOOM_CENTER:
        // The command is saved before it is replaced, so the RestoreCommand in DoZoomAction can
        // bring it back; this case returns before the hit distance and stored view are updated.
        input_.SaveCommand();
        input_.m_nCommand = 3;
        return;
    case ID_ZOOM_PREVIOUS:
        view_.PreviousView();
        break;
    case ID_ZOOM_WHOLE:
        WholeViewToggle(modifiers, pageDownHeld);
        break;
    case ID_ZOOM_WINDOW:
        input_.m_bZoomWindow = 1;
        break;
    default:
        return;
    }
    // After any view change the hit distance follows the zoom and the visible rectangle becomes
    // the stored view.
    UpdateTrapDistance();
    m_bViewChanged = 1;
    StoreVisibleRect();
}

void ViewZoom::ShowRange(int slot)
{
    // slot must be 0, 1 or 2, as it indexes the three stored ranges directly.
    const CDRect range = m_rcViews[static_cast<std::size_t>(slot)];
    const int scale = board_.GetCoordScale();
    if (range.IsRectNull() && !view_.HasScrollBar(false) && !view_.HasScrollBar(true)) {
        // Nothing stored and nothing to scroll to: the view stays.
    } else if (range.IsRectNull()) {
        // Nothing stored yet: centre on the user origin (display 1) or the board's far corner.
        const CDPoint at =
            slot == 1 ? board_.GetUserOrigin() : CDPoint(board_.GetBoardSize().cx, board_.GetBoardSize().cy);
        view_.ZoomAt(CPoint(platform::TruncateToInt32(at.x * scale), platform::TruncateToInt32(at.y * scale)),
                     1.0, false);
        StoreVisibleRect();
    } else if (state_.GetViewRect() == range) {
        view_.PreviousView();
        StoreVisibleRect();
    } else {
        view_.ZoomRect(
            platform::TruncateToInt32(range.left * scale), platform::TruncateToInt32(range.top * scale),
            platform::TruncateToInt32(range.right * scale), platform::TruncateToInt32(range.bottom * scale));
        // The range itself is stored, not the visible rectangle, so the next call for this slot
        // finds them equal and steps back.
        state_.SetViewRect(range);
    }
    UpdateTrapDistance();
    m_bViewChanged = 1;
    display_.SnapCursorAfterRange();
}

void ViewZoom::DoZoomAction(CPoint logical, int mode, CPoint dragStart)
{
    // Unknown modes, 6 included, change no view but still restore the command, end it and store
    // the visible rectangle.
    switch (mode) {
    case 1:
        view_.ZoomAboutCentre(ZoomStep());
        break;
    case 2:
        view_.ZoomAboutCentre(1.0 / ZoomStep());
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
        // A drag that keeps either coordinate, or a plain click, zooms nothing.
        if (dragStart.x != logical.x && dragStart.y != logical.y)
            view_.ZoomRect(dragStart.x, dragStart.y, logical.x, logical.y);
        break;
    case 8:
        view_.CenterOnLogical(logical.x, logical.y);
        break;
    default:
        break;
    }
    // Modes 3 and 8 leave the hit distance as it is.
    if (mode != 3 && mode != 8)
        UpdateTrapDistance();
    input_.RestoreCommand();
    // The command is reset to 0 and saved, so the restore that follows keeps 0 as well; mode 8
    // keeps the command restored above.
    if (mode >= 1 && mode <= 7) {
        // The command ends; a selection of items taken off the board stays the user's, resting.
        const bool taken = input_.HoldsTakenItems();
        input_.m_nCommand = 0;
        input_.m_bInputBusy = false;
        input_.SaveCommand();
        input_.RestoreCommand();
        if (taken)
            input_.SelectionMade();
    }
    input_.m_bZoomWindow = 0;
    m_bViewChanged = 1;
    // Mode 5 skips this store and leaves the stored view as the toggle left it.
    if (mode != 5)
        StoreVisibleRect();
}

void ViewZoom::StoreRange(int slot)
{
    // Slot 0 here overwrites the whole-view toggle's memory.
    StoreVisibleRect();
    m_rcViews[static_cast<std::size_t>(slot)] = state_.GetViewRect();
}
