#pragma once
// Pictures of the board for other programs, made for the board view: the client area as an
// image, and the board or the selection as SVG at its real size, put on the clipboard.

#include "platform/Types.h"

#include <QByteArray>
#include <QImage>

class Board;
class BoardInputCalls;
struct BoardInputState;
class Selection;
class ViewDrawing;
class ViewSurface;

class ViewClipboard
{
public:
    ViewClipboard(ViewSurface& view, BoardInputState& input, BoardInputCalls& calls, ViewDrawing& drawing,
                  Board& board, Selection& select);

    void OnCopyImage(int id, bool shift);
    QImage MakeBitmap(int id);
    // The SVG picture and its board rectangle (logical units).
    QByteArray MakeMetafile(int id, bool shift, CRect* picture = nullptr);
    bool CanCopyImage(int id) const;

private:
    CRect MetafileRect(bool shift) const;

    ViewSurface& view_;
    BoardInputState& input_;
    BoardInputCalls& calls_; // the command in progress
    ViewDrawing& drawing_;
    Board& board_;
    Selection& select_;
};
