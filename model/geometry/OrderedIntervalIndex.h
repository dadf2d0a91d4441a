#pragma once
// Intervals numbered 0 .. n-1, for a walk that must meet the intervals overlapping a query in the
// order of their numbers, passing over entries retired for good: the rings about a centre that
// the copper of huge arcs lies in, where a grid of rectangles finds every arc near every other.
// The intervals are kept by width, each width class sorted by its lower ends, so that a query
// looks only at intervals starting near it; it gathers them all, so a caller asks first how many
// there may be and walks its entries another way when they are many. An interval that is not
// finite overlaps every query, and a query that is not finite every interval.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class OrderedIntervalIndex
{
public:
    struct Interval
    {
        double lo, hi;
    };
    explicit OrderedIntervalIndex(std::vector<Interval> intervals);

    // At least the number of entries (retired ones included) that overlap [lo, hi], ends included.
    std::size_t Count(double lo, double hi) const;
    // Appends to out, ascending, up to room entries numbered above `after` that overlap [lo, hi],
    // are not retired and pass keep(index). Whether more such entries may follow.
    template <class Keep>
    bool Next(double lo, double hi, int after, std::size_t room, std::vector<int>& out, Keep&& keep)
    {
        m_found.clear();
        const auto take = [&](std::uint32_t index) {
            if (static_cast<long long>(index) > after && !m_retired[index] && keep(static_cast<int>(index)))
                m_found.push_back(static_cast<int>(index));
        };
        for (const std::uint32_t index : m_whole)
            take(index);
        const bool everywhere = !std::isfinite(lo) || !std::isfinite(hi);
        for (const WidthClass& c : m_classes) {
            if (everywhere) {
                for (const std::uint32_t index : c.entries)
                    take(index);
                continue;
            }
            const auto [from, to] = Range(c, lo, hi);
            for (std::size_t k = from; k < to; ++k)
                if (m_intervals[c.entries[k]].hi >= lo)
                    take(c.entries[k]);
        }
        std::sort(m_found.begin(), m_found.end());
        const bool more = m_found.size() > room;
        if (more)
            m_found.resize(room);
        out.insert(out.end(), m_found.begin(), m_found.end());
        return more;
    }
    void Retire(int index) { m_retired[static_cast<std::size_t>(index)] = 1; }

private:
    // The entries whose widths lie below `width` (a power of 2), ascending by their lower ends.
    struct WidthClass
    {
        double width;
        std::vector<std::uint32_t> entries;
        std::vector<double> lows;
    };
    // The places in a class of the entries that start within [lo - width, hi].
    static std::pair<std::size_t, std::size_t> Range(const WidthClass& c, double lo, double hi);

    std::vector<Interval> m_intervals;
    std::vector<std::uint8_t> m_retired;
    std::vector<std::uint32_t> m_whole; // not finite: every query
    std::vector<WidthClass> m_classes;
    std::vector<int> m_found; // scratch of Next
};
