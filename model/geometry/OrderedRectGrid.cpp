#include "model/geometry/OrderedRectGrid.h"

#include "model/geometry/GridCells.h"

#include <algorithm>
#include <cmath>

namespace {

// Entries are spread so that a cell holds about this many.
constexpr double kGridEntriesPerCell = 4.0;
// An entry over more cells than this is listed once, among those every query looks at.
constexpr long long kGridCellsPerEntry = 16;
constexpr int kGridMaxSide = 1024;

bool FiniteRect(const CDRect& r)
{
    return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom);
}

// Coordinates are filed halved: two finite coordinates may lie more than the largest double apart
// (-1e308 and 1e308), their halves never do. Halving is exact but for values near the smallest
// doubles, and it keeps the order of coordinates, which is all the cells need.
double Half(double v)
{
    return v * 0.5;
}

} // namespace

OrderedRectGrid::OrderedRectGrid(std::vector<CDRect> rects) : m_rects(std::move(rects))
{
    const std::size_t n = m_rects.size();
    m_whole.assign(n, 0);
    CDRect extent;
    std::size_t finite = 0;
    for (std::size_t i = 0; i < n; ++i) {
        CDRect& r = m_rects[i];
        r.NormalizeRect();
        if (!FiniteRect(r)) {
            m_whole[i] = 1;
            continue;
        }
        if (finite++ == 0)
            extent = r;
        extent.left = std::min(extent.left, r.left);
        extent.top = std::min(extent.top, r.top);
        extent.right = std::max(extent.right, r.right);
        extent.bottom = std::max(extent.bottom, r.bottom);
    }
    m_numberNext.resize(n + 1);
    for (std::size_t i = 0; i < m_numberNext.size(); ++i)
        m_numberNext[i] = static_cast<std::uint32_t>(i);
    if (n <= kMaxWalkedCount) {
        m_walked = true;
        return;
    }
    if (finite > 0) {
        // Halved sides, and square roots apart, so that a vast extent gives no infinite side or area.
        const double w = std::max(Half(extent.right) - Half(extent.left), 1e-9);
        const double h = std::max(Half(extent.bottom) - Half(extent.top), 1e-9);
        double cell =
            std::sqrt(w) * std::sqrt(h) * std::sqrt(kGridEntriesPerCell / static_cast<double>(finite));
        if (!(cell > 0.0) || !std::isfinite(cell))
            cell = std::max(w, h);
        m_cols = GridSide(w, cell, kGridMaxSide);
        m_rows = GridSide(h, cell, kGridMaxSide);
        m_cell = std::max(w / m_cols, h / m_rows);
        if (!(m_cell > 0.0) || !std::isfinite(m_cell)) {
            m_cols = m_rows = 1;
            m_cell = 1.0;
        }
        m_x0 = Half(extent.left);
        m_y0 = Half(extent.top);
    }

    // The cells of each entry (or the list of the wide ones), counted, then filled in number
    // order, so that every cell lists its entries ascending.
    const std::size_t wide = static_cast<std::size_t>(m_cols) * static_cast<std::size_t>(m_rows);
    m_start.assign(wide + 2, 0);
    const auto forCells = [&](std::size_t i, auto&& file) {
        if (m_whole[i]) {
            file(wide);
            return;
        }
        const CDRect& r = m_rects[i];
        int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
        CellRange(r, c0, r0, c1, r1);
        if (static_cast<long long>(c1 - c0 + 1) * (r1 - r0 + 1) > kGridCellsPerEntry) {
            file(wide);
            return;
        }
        for (int row = r0; row <= r1; ++row)
            for (int col = c0; col <= c1; ++col)
                file(static_cast<std::size_t>(row) * static_cast<std::size_t>(m_cols) +
                     static_cast<std::size_t>(col));
    };
    for (std::size_t i = 0; i < n; ++i)
        forCells(i, [&](std::size_t c) { ++m_start[c + 1]; });
    for (std::size_t c = 1; c < m_start.size(); ++c)
        m_start[c] += m_start[c - 1];
    m_flat.resize(m_start.back());
    m_placeStart.assign(n + 1, 0);
    m_places.reserve(m_flat.size());
    std::vector<std::uint32_t> fill(m_start.begin(), m_start.end() - 1);
    for (std::size_t i = 0; i < n; ++i) {
        forCells(i, [&](std::size_t c) {
            m_places.push_back(fill[c]);
            m_flat[fill[c]++] = static_cast<std::uint32_t>(i);
        });
        m_placeStart[i + 1] = static_cast<std::uint32_t>(m_places.size());
    }
    m_flatNext.resize(m_flat.size() + 1);
    for (std::size_t p = 0; p < m_flatNext.size(); ++p)
        m_flatNext[p] = static_cast<std::uint32_t>(p);
}

std::uint32_t OrderedRectGrid::Live(std::vector<std::uint32_t>& next, std::uint32_t p)
{
    while (next[p] != p) {
        next[p] = next[next[p]];
        p = next[p];
    }
    return p;
}

void OrderedRectGrid::Retire(int index)
{
    const std::size_t i = static_cast<std::size_t>(index);
    m_numberNext[i] = static_cast<std::uint32_t>(i + 1);
    if (m_walked)
        return;
    for (std::uint32_t k = m_placeStart[i]; k < m_placeStart[i + 1]; ++k)
        m_flatNext[m_places[k]] = m_places[k] + 1;
}

bool OrderedRectGrid::Meets(int index, const CDRect& rect) const
{
    const std::size_t i = static_cast<std::size_t>(index);
    if (m_whole[i])
        return true;
    const CDRect& r = m_rects[i];
    return std::max(r.left, rect.left) <= std::min(r.right, rect.right) &&
           std::max(r.top, rect.top) <= std::min(r.bottom, rect.bottom);
}

bool OrderedRectGrid::CellRange(const CDRect& rect, int& c0, int& r0, int& c1, int& r1) const
{
    if (!FiniteRect(rect))
        return false;
    if (m_cols == 0) {
        c0 = r0 = 0;
        c1 = r1 = -1;
        return true;
    }
    c0 = GridCell(Half(rect.left), m_x0, m_cell, m_cols);
    c1 = GridCell(Half(rect.right), m_x0, m_cell, m_cols);
    r0 = GridCell(Half(rect.top), m_y0, m_cell, m_rows);
    r1 = GridCell(Half(rect.bottom), m_y0, m_cell, m_rows);
    return true;
}

bool OrderedRectGrid::Next(const CDRect& query, int after, std::size_t room, std::vector<int>& out)
{
    if (room == 0)
        return true;
    CDRect rect = query;
    rect.NormalizeRect();
    const std::uint32_t first = static_cast<std::uint32_t>(std::max(after + 1, 0));
    int c0 = 0, r0 = 0, c1 = -1, r1 = -1;
    const bool inCells = CellRange(rect, c0, r0, c1, r1);
    if (m_walked || !inCells || static_cast<long long>(c1 - c0 + 1) * (r1 - r0 + 1) > kMaxQueryCells) {
        // A query over much of the grid: the entries in number order.
        const std::uint32_t n = static_cast<std::uint32_t>(m_rects.size());
        std::size_t taken = 0;
        for (std::uint32_t i = first < n ? Live(m_numberNext, first) : n; i < n;
             i = Live(m_numberNext, i + 1)) {
            if (!inCells || Meets(static_cast<int>(i), rect)) {
                out.push_back(static_cast<int>(i));
                if (++taken == room)
                    return true;
            }
        }
        return false;
    }

    // Each cell gives its first `room` entries in order; the least `room` of them all are the
    // least of the whole query.
    m_found.clear();
    bool more = false;
    const auto walk = [&](std::size_t cell) {
        const std::uint32_t begin = m_start[cell], end = m_start[cell + 1];
        if (begin == end)
            return;
        const auto from = std::lower_bound(m_flat.begin() + begin, m_flat.begin() + end, first);
        std::size_t taken = 0;
        for (std::uint32_t p = Live(m_flatNext, static_cast<std::uint32_t>(from - m_flat.begin())); p < end;
             p = Live(m_flatNext, p + 1)) {
            const int index = static_cast<int>(m_flat[p]);
            if (!Meets(index, rect))
                continue;
            m_found.push_back(index);
            if (++taken == room) {
                more = true;
                return;
            }
        }
    };
    for (int row = r0; row <= r1; ++row)
        for (int col = c0; col <= c1; ++col)
            walk(static_cast<std::size_t>(row) * static_cast<std::size_t>(m_cols) +
                 static_cast<std::size_t>(col));
    walk(static_cast<std::size_t>(m_cols) * static_cast<std::size_t>(m_rows));
    std::sort(m_found.begin(), m_found.end());
    m_found.erase(std::unique(m_found.begin(), m_found.end()), m_found.end());
    if (m_found.size() > room) {
        m_found.resize(room);
        more = true;
    }
    out.insert(out.end(), m_found.begin(), m_found.end());
    return more;
}
