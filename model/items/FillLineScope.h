#pragma once
// While one lives, a surface's contact test (SurContact::Touches) asks only the fill lines that may
// touch the other item, found through an index of the fill lines made for each surface on its first
// test. The index keeps the lines' boxes in the hatch's own frame, where a fill line is a thin
// horizontal box whatever the hatch angle, and leaves out every line whose box stays beyond the
// other item's reach (ContactReach): so a small item asks a few lines, and an item that comes
// nowhere near the fill (a huge circle about it, a surface on the other side of a strip) none, at a
// cost that does not grow with the lines. An item whose numbers no reach bounds is looked for by its
// rectangle, from which every contact test of a line starts. The answer is always the one a walk of
// every fill line gives. The hit test of a point on the fill asks the index likewise. A surface whose
// fill is made again (or cut) meanwhile is indexed again; its fill lines must not move. A scope made
// inside another adds nothing: the outer one's indexes serve until it ends.

#include <functional>
#include <memory>
#include <unordered_map>

class CDPoint;
class CItemBase;
class CLine;
class CSur;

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

    class Index;

private:
    Index& IndexOf(CSur& sur);

    std::unordered_map<const CSur*, std::unique_ptr<Index>> m_indexes;
    bool m_outermost;
};
