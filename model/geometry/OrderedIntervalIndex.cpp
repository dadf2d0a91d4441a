/*
 * Builds the width classes that Next and Count search. Finite intervals are grouped by the power
 * of 2 above their width, and each group is sorted by its lower end. An interval with a non-finite
 * end or a negative width goes to a list that every query sees. Count adds up, for each class, the
 * binary-searched run of entries whose starts could reach the query.
 */
#include "model/geometry/OrderedIntervalIndex.h"

#include <cmath>
#include <map>

OrderedIntervalIndex::OrderedIntervalIndex(std::vector<Interval> intervals)
    : m_intervals(std::move(intervals))
{
    m_retired.assign(m_intervals.size(), 0);
    // Each finite interval in the class of the least power of 2 above its width.
    std::map<int, std::vector<std::uint32_t>> byClass;
    for (std::size_t i = 0; i < m_intervals.size(); ++i) {
        const Interval& v = m_intervals[i];
        const double width = v.hi - v.lo;
        // A reversed interval (hi below lo) also lands here, so it is met by every query.
        if (!std::isfinite(v.lo) || !std::isfinite(v.hi) || !std::isfinite(width) || width < 0.0) {
            m_whole.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        int exponent = 0;
        std::frexp(width, &exponent); // width < 2^exponent
        // Width 3 gives exponent 2 and class width 4. Zero width has no such exponent, so -1100,
        // below that of any double, marks a class of width 0.
        byClass[width > 0.0 ? exponent : -1100].push_back(static_cast<std::uint32_t>(i));
    }
    for (auto& [exponent, entries] : byClass) {
        WidthClass c;
        c.width = exponent > -1100 ? std::ldexp(1.0, exponent) : 0.0;
        // Ties go by number, so that lows and entries stay in the same ascending order.
        std::sort(entries.begin(), entries.end(), [&](std::uint32_t a, std::uint32_t b) {
            return m_intervals[a].lo < m_intervals[b].lo || (m_intervals[a].lo == m_intervals[b].lo && a < b);
        });
        c.lows.reserve(entries.size());
        for (const std::uint32_t e : entries)
            c.lows.push_back(m_intervals[e].lo);
        c.entries = std::move(entries);
        m_classes.push_back(std::move(c));
    }
}

std::pair<std::size_t, std::size_t> OrderedIntervalIndex::Range(const WidthClass& c, double lo, double hi)
{
    // An interval narrower than the class width that reaches lo starts after lo - width.
    const auto from = std::lower_bound(c.lows.begin(), c.lows.end(), lo - c.width);
    const auto to = std::upper_bound(from, c.lows.end(), hi);
    return {static_cast<std::size_t>(from - c.lows.begin()), static_cast<std::size_t>(to - c.lows.begin())};
}

std::size_t OrderedIntervalIndex::Count(double lo, double hi) const
{
    if (!std::isfinite(lo) || !std::isfinite(hi))
        return m_intervals.size();
    std::size_t n = m_whole.size();
    for (const WidthClass& c : m_classes) {
        const auto [from, to] = Range(c, lo, hi);
        // The run includes entries that start after lo - width yet end before lo. With class width
        // 4 and query [10, 12], [7, 8] is counted.
        n += to - from;
    }
    return n;
}
