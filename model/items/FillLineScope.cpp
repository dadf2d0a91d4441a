#include "model/items/FillLineScope.h"

#include "model/geometry/OrderedIntervalIndex.h"
#include "model/items/ContactSupport.h"
#include "model/items/Line.h"
#include "model/items/Sur.h"

#include <cstddef>
#include <limits>

namespace {

thread_local FillLineScope* g_innermost = nullptr;

} // namespace

// The fill lines of one surface by the side of their rectangles along which they are narrow (a
// hatch runs along x or y, turned only by the surface's angle), the other side tested per line.
class FillLineScope::Index
{
public:
    explicit Index(CSur& sur)
    {
        double widths = 0.0, heights = 0.0;
        for (POSITION pos = sur.GetFirstSurLinePos(); pos;) {
            CLine* line = sur.GetNextSurLine(pos);
            CDRect rect = line->GetBoundingRect();
            rect.NormalizeRect();
            m_lines.push_back(line);
            m_rects.push_back(rect);
            widths += rect.Width();
            heights += rect.Height();
        }
        m_alongY = !(widths < heights);
        std::vector<OrderedIntervalIndex::Interval> intervals;
        intervals.reserve(m_rects.size());
        for (const CDRect& r : m_rects)
            intervals.push_back(m_alongY ? OrderedIntervalIndex::Interval{r.top, r.bottom}
                                         : OrderedIntervalIndex::Interval{r.left, r.right});
        m_index = std::make_unique<OrderedIntervalIndex>(std::move(intervals));
    }

    void Near(const CDRect& query, std::vector<CLine*>& out)
    {
        CDRect rect = query;
        rect.NormalizeRect();
        const double lo = m_alongY ? rect.top : rect.left, hi = m_alongY ? rect.bottom : rect.right;
        m_found.clear();
        m_index->Next(lo, hi, -1, std::numeric_limits<std::size_t>::max(), m_found, [&](int index) {
            return contact::RectsMeet(m_rects[static_cast<std::size_t>(index)], rect);
        });
        for (const int index : m_found)
            out.push_back(m_lines[static_cast<std::size_t>(index)]);
    }

private:
    std::vector<CLine*> m_lines;
    std::vector<CDRect> m_rects;
    bool m_alongY = true;
    std::unique_ptr<OrderedIntervalIndex> m_index;
    std::vector<int> m_found;
};

FillLineScope::FillLineScope() : m_outer(g_innermost)
{
    g_innermost = this;
}

FillLineScope::~FillLineScope()
{
    g_innermost = m_outer;
}

bool FillLineScope::Near(CSur& sur, const CDRect& rect, std::vector<CLine*>& out)
{
    if (!g_innermost)
        return false;
    std::unique_ptr<Index>& index = g_innermost->m_indexes[&sur];
    if (!index)
        index = std::make_unique<Index>(sur);
    index->Near(rect, out);
    return true;
}
