#pragma once
// The button and key flags and the command numbers of the board input, in a namespace of their own
// so that the classes the input hands its events to name them plainly.

namespace board_input {
enum ButtonFlag : int
{
    MK_LBUTTON = 1,
    MK_RBUTTON = 2,
    MK_SHIFT = 4,
    MK_CONTROL = 8,
    MK_MBUTTON = 16,
    kAutoRepeat = 0x4000 // key flag: a held key repeating
};
enum Command : int
{
    kZoomWindowDrag = 7,
    kGesture = 8,
    kMoveBase = 22,
    kMoving = 23,
    kCopyBase = 25,
    kCopying = 26
};
// The hit test's mode beside 0 (the board), 2 (the selection) and 11 (the current work sheet): the
// board on the layers open to editing alone, where a click selects.
constexpr int kHitEditable = 1;
} // namespace board_input
