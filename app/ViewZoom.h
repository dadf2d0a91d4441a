#pragma once
// The zoom and display-range commands of a board view: zoom in and out by the frame's step, the
// whole board and back, the zoom window and centre modes, the stored display ranges, and the
// board's stored view rectangle with the hit distance that follows the zoom.

#include "model/geometry/DRect.h"
#include "platform/Types.h"

#include <Qt>

#include <array>
#include <cstdint>

class Board;
class BoardInput;
class DocumentState;
class ViewDisplay;
class ViewSurface;

class ViewZoom
{
public:
    // The stored view rectangle and the hit distance are the document's state; the zoom modes are
    // the input machine's commands; after a display range the cursor snaps through the display.
    ViewZoom(ViewSurface& view, BoardInput& input, ViewDisplay& display, const Board& board,
             DocumentState& state);

    // The stored view of the board, or the whole board when it shows none of it.
    void ZoomToStoredView();
    // The visible rectangle becomes the board's stored view.
    void StoreVisibleRect();
    // The hit distance of the environment setting, in pixels, at the present zoom.
    void UpdateTrapDistance();

    // Zoom commands ID_ZOOM_IN to ID_ZOOM_WINDOW and the zoom actions of the internal modes 1 to 8.
    // The modifiers and whether PageDown is held when the command runs (the whole-view toggle
    // remembers the view under Ctrl alone or Ctrl+Shift+PageDown).
    void OnZoomCommand(int id, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool pageDownHeld = false);
    void DoZoomAction(CPoint logical, int mode, CPoint dragStart = CPoint());

    // Display 1 or 2 (slot 1 or 2 of the stored ranges).
    void ShowRange(int slot);
    // The visible rectangle stored in a slot (0 the whole-view toggle's, 1 and 2 the displays).
    void StoreRange(int slot);
    void ClearRanges() { m_rcViews.fill(CDRect()); }

private:
    void WholeViewToggle(Qt::KeyboardModifiers modifiers, bool pageDownHeld);
    double ZoomStep() const;

    ViewSurface& view_;
    BoardInput& input_;
    ViewDisplay& display_;
    const Board& board_;
    DocumentState& state_;
    std::uint8_t m_bViewChanged = 0;
    std::array<CDRect, 3> m_rcViews{};
    std::uint8_t m_bMarkerShown = 0;
};
