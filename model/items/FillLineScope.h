#pragma once
// While one lives, a surface's contact test (SurContact::Touches) asks only the fill lines whose
// rectangles meet the other item's, found through an index of the fill lines' rectangles made for
// each surface on its first test. Every contact test of a line starts from the two rectangles, so
// the answer is the one a walk of every fill line gives; a surface of a metre has thousands of fill
// lines, and a part of many small items beside it would test them all for each. The surfaces' fill
// lines must neither change nor move meanwhile. A scope made inside another stands in for it until
// it ends.

#include "model/geometry/DRect.h"

#include <memory>
#include <unordered_map>
#include <vector>

class CLine;
class CSur;

class FillLineScope
{
public:
    FillLineScope();
    ~FillLineScope();
    FillLineScope(const FillLineScope&) = delete;
    FillLineScope& operator=(const FillLineScope&) = delete;

    // Puts into out, in list order, the fill lines of the surface whose rectangles meet rect (edges
    // touching included), when a scope lives; false when none does (the caller walks them all).
    static bool Near(CSur& sur, const CDRect& rect, std::vector<CLine*>& out);

    class Index;

private:
    std::unordered_map<const CSur*, std::unique_ptr<Index>> m_indexes;
    FillLineScope* m_outer;
};
