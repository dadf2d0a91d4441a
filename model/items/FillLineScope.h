#pragma once
// While one lives, a surface's contact test (SurContact::Touches) asks only the fill lines that may
// touch the other item, found through an index of the fill lines (FillLineIndex) that the surface
// keeps from its first test on, for as long as its fill lines stay as they are. The index keeps the
// lines' boxes in the hatch's own frame and leaves out every line whose box stays beyond the other item's
// reach (ContactReach): so a small item asks a few lines, and an item that comes nowhere near the
// fill (a huge circle about it, a surface on the other side of a strip) none, at a cost that does
// not grow with the lines. An item whose numbers no reach bounds is looked for by its rectangle,
// from which every contact test of a line starts; a line of such numbers (an end at 1e308 or at
// infinity) also by where its own test may find contact (FarLineReach), after the lines along it
// from its one usable end, if it has one; an arc about a centre beyond 1e300 likewise
// (FarArcReach), and one about a centre at infinity asks none. The answer is always the one a
// walk of every fill line gives. The hit test of a point on the fill asks the index likewise. A surface whose fill is made again (or cut) meanwhile
// is indexed again. A scope made inside another adds nothing.

#include <functional>

class CDPoint;
class CItemBase;
class CLine;
class CSur;
class FillLineIndex;

class FillLineScope
{
public:
    FillLineScope();
    ~FillLineScope();
    FillLineScope(const FillLineScope&) = delete;
    FillLineScope& operator=(const FillLineScope&) = delete;

    // Calls touches(line) for the fill lines of the surface that may touch the item (every one that
    // does), until it answers true; into found, whether one did. False when no scope lives (the
    // caller walks them all).
    static bool Find(CSur& sur, CItemBase& item, const std::function<bool(CLine&)>& touches, bool& found);
    // Likewise for the fill lines whose hit test may take the point.
    static bool FindAt(CSur& sur, const CDPoint& point, const std::function<bool(CLine&)>& hits, bool& found);

private:
    // The surface's index of its fill lines, made again when they have changed.
    static FillLineIndex& IndexOf(CSur& sur);
    // For a line with one end of usable numbers and the other not: calls touches(line) for the
    // fill lines near where the line runs in the plane from that end, past the fill, until it
    // answers true; whether it did (a guess of where to look first, never the whole answer).
    static bool SearchAlong(FillLineIndex& index, CLine& line, const std::function<bool(CLine&)>& touches);

    bool m_outermost;
};
