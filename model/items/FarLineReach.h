#pragma once
// Which boxes of a fill's index (FillLineIndex, in the hatch's frame) may hold a fill line that the
// contact test of a line touches, for a line whose numbers no shape of ContactReach bounds (an end
// beyond 1e300, at the largest double or at infinity). Near such numbers the test's own arithmetic
// rounds by more than a board, overflows or gives no number, so where it finds contact is no
// geometry: the box is asked the test itself, worked again with the ranges of numbers
// (RoundedRange) that the fill lines in the box may give each step, and left out when no step
// can answer 1. Far ends swallow the fill lines' numbers, so the ranges stay one value there and
// a whole fill is ruled out at its first box; near ones stay as narrow as the box.

#include "model/geometry/BoxTree.h"
#include "model/geometry/DPoint.h"
#include "model/geometry/DRect.h"
#include "model/items/ContactReach.h"

class CLine;

class FarLineReach
{
public:
    // How the fill lines' own frames turn (each line's test works in the frame turned by minus
    // its angle): which of the turns occur, and the cosines and sines of those by any angle.
    struct FillTurns
    {
        bool none = false, quarter = false, backQuarter = false, any = false;
        double cosLo = 0.0, cosHi = 0.0, sinLo = 0.0, sinHi = 0.0;
        // Takes in the turn of a line of that angle.
        void Add(double lineAngle);
    };
    // The fill lines' width, how far their rectangles and pads reach beyond their ends
    // (ContactReach::Of their turret, one for all), and their largest coordinate.
    struct FillWidth
    {
        double width;
        double reach;
        double magnitude;
    };

    // Of the far line, for the fill lines whose boxes are in the frame of the angle.
    FarLineReach(CLine& line, double frameAngle, const FillTurns& turns, const FillWidth& fill);

    // Whether a fill line whose ends lie in the box (of the frame) may touch the line.
    bool Near(const BoxTree::Box& box) const;

    // A rectangle of the plane.
    struct Plane
    {
        double x0, y0, x1, y1;
    };
    // Where the ends of fill lines in the box of the frame lie in the plane (the box's corners
    // turned back, grown by the rounding of the turns there and back).
    static Plane PlaneOf(const ContactReach& frame, const BoxTree::Box& box);

private:
    // Whether a fill line with its ends in the rectangle may touch the line with its body or its
    // pads on the line's body (its ends' pads and caps ruled out); `pads`, whether the line's
    // rectangle may meet a pad's at such an end.
    bool BodyMayTouch(const Plane& ends, bool pads) const;
    // Whether the line's rectangle may meet one within the rectangle of the plane, as the pad test
    // of the line asks it first (a side of the line's that is not a number meets none).
    bool RectMayMeet(const Plane& within) const;

    CDPoint m_start, m_end;
    double m_width;
    CDRect m_rect;
    // The ends of usable numbers, whose pads and caps are looked for in the frame itself (a box
    // of a turned fill spans far more of the plane than its lines do).
    bool m_endInFrame[2];
    ContactReach m_endReach;
    // The line's own frame: its turn, its start's x and y and its end's x there.
    int m_how;
    double m_cos, m_sin;
    double m_x2;
    ContactReach m_frame; // turns the boxes' corners back into the plane
    FillTurns m_turns;
    FillWidth m_fill;
};
