/*
 * Finds the nearest of a set of points to a query point, returning the point's key, using a
 * uniform grid built once over the points' bounding rectangle. File sorts the slots by cell into
 * m_indexes, and m_cellBegin holds where each cell's run starts. Remove only flags a slot as out.
 * Add chains new points inside the rectangle onto per-cell lists, and refuses once there are too
 * many changes, so the caller must build a new object. Nearest searches square rings of cells
 * outward from the query's cell. When two points are equally near, the smaller key wins.
 */
#include "model/net/NearestPoints.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

namespace {

std::vector<std::uint32_t> PlacesOf(std::size_t count)
{
    std::vector<std::uint32_t> keys(count);
    // The keys are the slot numbers 0, 1, 2 and so on, which rise as Remove's binary search needs.
    std::iota(keys.begin(), keys.end(), 0u);
    return keys;
}

} // namespace

NearestPoints::NearestPoints(std::vector<CDPoint> points) : m_points(std::move(points))
{
    m_keys = PlacesOf(m_points.size());
    File();
}

NearestPoints::NearestPoints(std::vector<CDPoint> points, std::vector<std::uint32_t> keys)
    : m_points(std::move(points)), m_keys(std::move(keys))
{
    // The caller's keys must rise over the slots, because Remove finds a filed key by binary
    // search.
    File();
}

void NearestPoints::File()
{
    // Every slot counts as filed and alive at this point, and none is yet flagged as taken out.
    m_filed = m_alive = m_points.size();
    m_out.assign(m_points.size(), 0);
    // If there are no points, or too many for 32-bit slot numbers, the grid is not built.
    if (m_points.empty() || m_points.size() >= std::numeric_limits<std::uint32_t>::max())
        return;
    double left = std::numeric_limits<double>::infinity(), right = -left, top = left, bottom = -left;
    for (const CDPoint& p : m_points) {
        // A single non-finite coordinate leaves the grid unbuilt.
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return;
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    const double width = right - left, height = bottom - top;
    // The span can overflow even when every point is finite, for example from -1e308 to 1e308.
    if (!std::isfinite(width) || !std::isfinite(height))
        return;
    // About one point a cell.
    const double side = std::sqrt(static_cast<double>(m_points.size()));
    // For example, 100 points over 50 by 20 give a side of 10 and a cell of 5, so 50/5+1 = 11
    // columns and 20/5+1 = 5 rows.
    m_cell = std::max(width, height) / side;
    if (!(m_cell > 0.0) || !std::isfinite(m_cell))
        m_cell = 1.0;
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
    // Each axis is capped at 4096 cells, and CellOf puts any point beyond the cap into the last
    // cell.
    m_columns = std::clamp<std::int64_t>(static_cast<std::int64_t>(width / m_cell) + 1, 1, 4096);
    m_rows = std::clamp<std::int64_t>(static_cast<std::int64_t>(height / m_cell) + 1, 1, 4096);
    const std::size_t cells = static_cast<std::size_t>(m_columns * m_rows);
    std::vector<std::uint32_t> cellOf(m_points.size());
    m_cellBegin.assign(cells + 1, 0);
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        const std::int64_t c = CellOf(m_points[i].x, m_left, m_columns);
        const std::int64_t r = CellOf(m_points[i].y, m_top, m_rows);
        cellOf[i] = static_cast<std::uint32_t>(r * m_columns + c);
        ++m_cellBegin[cellOf[i] + 1];
    }
    for (std::size_t c = 0; c < cells; ++c)
        m_cellBegin[c + 1] += m_cellBegin[c];
    m_indexes.resize(m_points.size());
    std::vector<std::uint32_t> next(m_cellBegin.begin(), m_cellBegin.end() - 1);
    for (std::size_t i = 0; i < m_points.size(); ++i)
        m_indexes[next[cellOf[i]]++] = static_cast<std::uint32_t>(i);
    m_usable = true;
}

std::int64_t NearestPoints::CellOf(double v, double origin, std::int64_t cells) const
{
    const double at = std::floor((v - origin) / m_cell);
    if (!(at > 0.0))
        return 0;
    // A value below the origin, or NaN, goes to cell 0, and a value past the end goes to the last
    // cell. For example, origin + 12 with a cell of 5 gives floor(2.4) = 2.
    return at >= static_cast<double>(cells - 1) ? cells - 1 : static_cast<std::int64_t>(at);
}

NearestPoints::Found NearestPoints::Nearest(const CDPoint& p) const
{
    // The index stays npos when no point is alive.
    Found best{std::numeric_limits<double>::infinity(), npos};
    const std::int64_t pc = CellOf(p.x, m_left, m_columns), pr = CellOf(p.y, m_top, m_rows);
    // As many rings as the larger grid side reach every cell from any starting cell.
    const std::int64_t rings = std::max(m_columns, m_rows);
    auto visit = [&](std::int64_t c, std::int64_t r) {
        const std::size_t cell = static_cast<std::size_t>(r * m_columns + c);
        for (std::uint32_t k = m_cellBegin[cell]; k < m_cellBegin[cell + 1]; ++k) {
            const std::uint32_t i = m_indexes[k];
            if (m_out[i])
                continue;
            const double d = p.GetMLength(m_points[i]);
            // Breaking ties on the smaller key makes the result independent of the order in which
            // cells are visited.
            if (d < best.length || (d == best.length && m_keys[i] < best.index))
                best = {d, m_keys[i]};
        }
        if (m_addedHead.empty())
            return;
        // Only added slots have a link, which is why m_addedNext is indexed from m_filed.
        for (std::uint32_t i = m_addedHead[cell]; i != none; i = m_addedNext[i - m_filed]) {
            if (m_out[i])
                continue;
            const double d = p.GetMLength(m_points[i]);
            if (d < best.length || (d == best.length && m_keys[i] < best.index))
                best = {d, m_keys[i]};
        }
    };
    for (std::int64_t ring = 0; ring <= rings; ++ring) {
        // The cells whose column or row lies `ring` away from the point's (clamped) cell.
        const std::int64_t c0 = pc - ring, c1 = pc + ring, r0 = pr - ring, r1 = pr + ring;
        for (std::int64_t r = std::max<std::int64_t>(r0, 0); r <= std::min(r1, m_rows - 1); ++r) {
            if (r == r0 || r == r1) {
                for (std::int64_t c = std::max<std::int64_t>(c0, 0); c <= std::min(c1, m_columns - 1); ++c)
                    visit(c, r);
            } else {
                if (c0 >= 0)
                    visit(c0, r);
                if (c1 < m_columns && c1 != c0)
                    visit(c1, r);
            }
        }
        // A point of a cell further out lies more than `ring` whole cells away along one axis
        // from the point (outside the grid, farther still); one ring more is looked at, against
        // the rounding of a coordinate at a cell's edge.
        if (best.index != npos && ring >= 1 && best.length < static_cast<double>(ring - 1) * m_cell)
            break;
    }
    return best;
}

bool NearestPoints::Remove(std::uint32_t key)
{
    // The filed slots' keys rise; an added slot is looked for among the few added.
    const auto filedEnd = m_keys.begin() + static_cast<std::ptrdiff_t>(m_filed);
    // The binary search covers only the filed slots, whose keys rise.
    const auto it = std::lower_bound(m_keys.begin(), filedEnd, key);
    std::size_t slot = m_points.size();
    // A key that was already taken out is not found a second time; the added slots are then
    // searched one by one.
    if (it != filedEnd && *it == key && !m_out[static_cast<std::size_t>(it - m_keys.begin())])
        slot = static_cast<std::size_t>(it - m_keys.begin());
    for (std::size_t i = m_filed; slot == m_points.size() && i < m_points.size(); ++i)
        if (m_keys[i] == key && !m_out[i])
            slot = i;
    if (slot == m_points.size())
        return false;
    // The slot stays in place and is only skipped from now on. m_taken counts towards the limit
    // that Add checks.
    m_out[slot] = 1;
    --m_alive;
    ++m_taken;
    return true;
}

bool NearestPoints::Add(const CDPoint& p, std::uint32_t key)
{
    // Points outside the first rectangle would need cells of their own; many taken out or added
    // make each look slower than a new filing.
    if (!m_usable || !std::isfinite(p.x) || !std::isfinite(p.y) || p.x < m_left || p.x > m_right ||
        p.y < m_top || p.y > m_bottom || m_taken + (m_points.size() - m_filed) >= 16 + m_filed / 4 ||
        m_points.size() + 1 >= std::numeric_limits<std::uint32_t>::max())
        return false;
    if (m_addedHead.empty())
        m_addedHead.assign(m_cellBegin.size() - 1, none);
    const std::size_t cell = CellAt(p);
    const auto slot = static_cast<std::uint32_t>(m_points.size());
    m_points.push_back(p);
    m_keys.push_back(key);
    m_out.push_back(0);
    m_addedNext.push_back(m_addedHead[cell]);
    // The new slot goes to the front of its cell's list.
    m_addedHead[cell] = slot;
    ++m_alive;
    return true;
}
