#pragma once
// The board view's edit and display commands on the selection: modify through the item dialogs,
// surface convert and break, closing the cutter path, part-number click mode, the cursor after a
// display range, and the floating item following a change of the current layer.

class Board;
class BoardInputCalls;
struct BoardInputState;
class GridSnap;
class Selection;
class UndoStore;
class ViewSurface;

class ViewDisplay
{
public:
    ViewDisplay(ViewSurface& view, BoardInputState& input, BoardInputCalls& calls, Board& board,
                Selection& select, UndoStore& undo, GridSnap& snap);

    void OnModify();
    void OnSurfaceConvert();
    void OnCloseCutterPath();
    void OnPartNumberClick();
    // The floating item of a land, text, hole, terminal, line or arc input goes over to the
    // current layer after the layer changed.
    void MoveInputToCurrentLayer();
    // Something of an input floats.
    bool IsFloating() const;
    // After a display range: the cursor's board point snapped to the grid becomes the current
    // point, the cursor follows it while it is over the view, and the status panes are refreshed.
    void SnapCursorAfterRange();

private:
    ViewSurface& view_;
    BoardInputState& input_;
    BoardInputCalls& calls_; // the command in progress
    Board& board_;
    Selection& select_;
    UndoStore& undo_;
    GridSnap& snap_;
};
