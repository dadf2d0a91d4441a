#pragma once
// What a change in the document asks of its views. The numbers are the ones the views have always
// been sent.

enum class UpdateHint : int
{
    RepaintItem = 0, // the item's (or sheet's) bounds; everything when there is no item
    RepaintArea = 1, // the given area, or the document's repaint rectangle when none is given
    ResizeBoard = 2, // the board size changed: new scroll range, the visible area stored again
    RepaintAll = 3   // everything
};
