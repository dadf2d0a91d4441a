#include "model/net/RectGrid.h"

#include "model/net/ScratchVector.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

// A rectangle filed under more cells than this goes to the list every query returns.
constexpr long long kMaxCellsPerEntry = 64;

// A rectangle's cell for the spatial order; x is kNoCell where the rectangle has none.
struct OrderCell
{
    std::int32_t x, y;
};
constexpr std::int32_t kNoCell = INT32_MIN;

// The arrays of a large grid, and its work arrays, are kept for the next grid on the thread (taken
// while the grid's own are still empty): a fill or index is made afresh on every pass over a large
// board, and fresh arrays cost the system's page faults as they are filled.
struct KeptSeen;
struct KeptStarts;
struct KeptFlat;
struct KeptEnds;
struct KeptOrderCells;
struct KeptOrderStarts;
using SeenScratch = ScratchVector<std::uint32_t, KeptSeen>;
using StartScratch = ScratchVector<std::size_t, KeptStarts>;
using FlatScratch = ScratchVector<int, KeptFlat>;
using EndScratch = ScratchVector<std::size_t, KeptEnds>;
using OrderCellScratch = ScratchVector<OrderCell, KeptOrderCells>;
using OrderStartScratch = ScratchVector<std::uint32_t, KeptOrderStarts>;

bool Finite(const CDRect& r)
{
    return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom);
}

} // namespace

RectGrid::RectGrid(const std::vector<CDRect>& sample)
{
    double sum = 0.0;
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    std::size_t n = 0;
    for (const CDRect& r : sample) {
        if (!Finite(r))
            continue;
        const double w = std::fabs(r.right - r.left), h = std::fabs(r.bottom - r.top);
        sum += std::max(w, h);
        if (n == 0) {
            minX = std::min(r.left, r.right);
            maxX = std::max(r.left, r.right);
            minY = std::min(r.top, r.bottom);
            maxY = std::max(r.top, r.bottom);
        } else {
            minX = std::min({minX, r.left, r.right});
            maxX = std::max({maxX, r.left, r.right});
            minY = std::min({minY, r.top, r.bottom});
            maxY = std::max({maxY, r.top, r.bottom});
        }
        ++n;
    }
    if (n > 0) {
        // About one entry per cell: the mean entry size, but never so small that the cells outnumber
        // the entries by far over the whole extent.
        const double mean = sum / static_cast<double>(n);
        const double spread = std::sqrt((maxX - minX) * (maxY - minY) / static_cast<double>(n));
        const double span = std::max(maxX - minX, maxY - minY) / kMaxCellNumber;
        m_cell = std::max({mean, spread, span});
    }
    if (!(m_cell > 0.0) || !std::isfinite(m_cell))
        m_cell = 1.0;
    m_seen = SeenScratch::TakeFor(sample.size());
    m_seen.assign(sample.size(), 0);
}

RectGrid::~RectGrid()
{
    SeenScratch::GiveLarge(m_seen);
    StartScratch::GiveLarge(m_start);
    FlatScratch::GiveLarge(m_flat);
    EndScratch::GiveLarge(m_end);
}

void RectGrid::StartEnds()
{
    m_end = EndScratch::TakeFor(m_start.size());
    m_end.assign(m_start.begin() + 1, m_start.end());
}

void RectGrid::Insert(int index, const CDRect& rect)
{
    File(index, rect, nullptr);
}

void RectGrid::Grow(int index, const CDRect& filed, const CDRect& rect)
{
    CellBox before{};
    if (CellRange(filed, before.x0, before.y0, before.x1, before.y1) &&
        (before.x1 - before.x0 + 1) * (before.y1 - before.y0 + 1) <= kMaxCellsPerEntry)
        File(index, rect, &before);
    else
        File(index, rect, nullptr);
}

void RectGrid::File(int index, const CDRect& rect, const CellBox* skip)
{
    if (index < 0)
        return;
    if (static_cast<std::size_t>(index) >= m_seen.size())
        m_seen.resize(static_cast<std::size_t>(index) + 1, 0);
    long long x0, y0, x1, y1;
    if (!CellRange(rect, x0, y0, x1, y1) || (x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsPerEntry) {
        FileLarge(index);
        return;
    }
    for (long long cy = y0; cy <= y1; ++cy)
        for (long long cx = x0; cx <= x1; ++cx)
            if (!skip || cx < skip->x0 || cx > skip->x1 || cy < skip->y0 || cy > skip->y1)
                m_cells[Key(cx, cy)].push_back(index);
}

void RectGrid::FileLarge(int index)
{
    // An entry filed again as it grows is listed once: every query walks this list.
    if (static_cast<std::size_t>(index) >= m_inLarge.size())
        m_inLarge.resize(static_cast<std::size_t>(index) + 1, false);
    if (!m_inLarge[static_cast<std::size_t>(index)]) {
        m_inLarge[static_cast<std::size_t>(index)] = true;
        m_large.push_back(index);
    }
}

void RectGrid::InsertAll(const std::vector<CDRect>& rects)
{
    const std::size_t n = rects.size();
    if (m_seen.size() < n)
        m_seen.resize(n, 0);
    using Range = CellBox;
    // The cell ranges are worked out again in each pass rather than kept: on a large board an
    // array of them costs more in fresh memory than the sums cost.
    std::vector<bool> small(n, false);
    long long ex0 = 0, ey0 = 0, ex1 = -1, ey1 = -1;
    std::size_t filed = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Range r{};
        if (!CellRange(rects[i], r.x0, r.y0, r.x1, r.y1) ||
            (r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1) > kMaxCellsPerEntry) {
            FileLarge(static_cast<int>(i));
            continue;
        }
        small[i] = true;
        if (ex1 < ex0) {
            ex0 = r.x0;
            ey0 = r.y0;
            ex1 = r.x1;
            ey1 = r.y1;
        } else {
            ex0 = std::min(ex0, r.x0);
            ey0 = std::min(ey0, r.y0);
            ex1 = std::max(ex1, r.x1);
            ey1 = std::max(ey1, r.y1);
        }
        filed += static_cast<std::size_t>((r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1));
    }
    if (filed == 0)
        return;
    const long long nx = ex1 - ex0 + 1, ny = ey1 - ey0 + 1;
    // Empty cells cost memory and time to walk: a sparse spread is filed cell by cell instead.
    if (!m_start.empty() || nx * ny > 4 * static_cast<long long>(filed) + 1024) {
        for (std::size_t i = 0; i < n; ++i)
            if (small[i])
                Insert(static_cast<int>(i), rects[i]);
        return;
    }
    m_x0 = ex0;
    m_y0 = ey0;
    m_nx = nx;
    m_ny = ny;
    auto forCells = [&](std::size_t i, auto&& f) {
        Range r{};
        CellRange(rects[i], r.x0, r.y0, r.x1, r.y1);
        for (long long cy = r.y0; cy <= r.y1; ++cy)
            for (long long cx = r.x0; cx <= r.x1; ++cx)
                f(static_cast<std::size_t>((cy - ey0) * nx + (cx - ex0)));
    };
    // Counted one place further on than the starts, so that the starts serve as the cursors while
    // the cells are filled and end as the starts of the cells that follow; the last is dropped.
    m_start = StartScratch::TakeFor(static_cast<std::size_t>(nx * ny) + 2);
    m_start.assign(static_cast<std::size_t>(nx * ny) + 2, 0);
    for (std::size_t i = 0; i < n; ++i)
        if (small[i])
            forCells(i, [&](std::size_t cell) { ++m_start[cell + 2]; });
    for (std::size_t i = 1; i < m_start.size(); ++i)
        m_start[i] += m_start[i - 1];
    m_flat = FlatScratch::TakeFor(filed);
    m_flat.resize(filed);
    for (std::size_t i = 0; i < n; ++i)
        if (small[i])
            forCells(i, [&](std::size_t cell) { m_flat[m_start[cell + 1]++] = static_cast<int>(i); });
    m_start.pop_back();
}

bool RectGrid::MostlyNear(const std::vector<CDRect>& rects) const
{
    // A step of more than two cells either way is a jump; one step in eight may jump (the chains
    // of a board drawn track after track jump where one ends and the next begins).
    std::size_t jumps = 0;
    long long px = 0, py = 0;
    bool any = false;
    for (const CDRect& rect : rects) {
        long long x0, y0, x1, y1;
        if (!CellRange(rect, x0, y0, x1, y1)) {
            ++jumps;
            continue;
        }
        if (any && (x0 - px > 2 || px - x0 > 2 || y0 - py > 2 || py - y0 > 2))
            ++jumps;
        px = x0;
        py = y0;
        any = true;
    }
    return jumps * 8 < rects.size();
}

void RectGrid::SpatialOrder(const std::vector<CDRect>& rects, std::vector<int>& order) const
{
    const std::size_t n = rects.size();
    std::vector<OrderCell> cells = OrderCellScratch::TakeFor(n);
    cells.resize(n);
    long long minX = 0, minY = 0, maxX = -1, maxY = -1;
    std::size_t finite = 0;
    for (std::size_t i = 0; i < n; ++i) {
        long long x0, y0, x1, y1;
        if (!CellRange(rects[i], x0, y0, x1, y1)) {
            cells[i].x = kNoCell;
            continue;
        }
        // Cell numbers lie within +-1e9 (kMaxCellNumber), so they fit.
        cells[i] = OrderCell{static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y0)};
        ++finite;
        if (maxX < minX) {
            minX = maxX = x0;
            minY = maxY = y0;
        } else {
            minX = std::min(minX, x0);
            maxX = std::max(maxX, x0);
            minY = std::min(minY, y0);
            maxY = std::max(maxY, y0);
        }
    }
    order.clear();
    order.reserve(n);
    if (maxX >= minX) {
        const long long nx = maxX - minX + 1, ny = maxY - minY + 1;
        if (nx * ny <= 4 * static_cast<long long>(n) + 1024) {
            // A counting sort over the cells.
            std::vector<std::uint32_t> start =
                OrderStartScratch::TakeFor(static_cast<std::size_t>(nx * ny) + 1);
            start.assign(static_cast<std::size_t>(nx * ny) + 1, 0);
            auto cell = [&](std::size_t i) {
                return static_cast<std::size_t>((cells[i].y - minY) * nx + (cells[i].x - minX));
            };
            for (std::size_t i = 0; i < n; ++i)
                if (cells[i].x != kNoCell)
                    ++start[cell(i) + 1];
            for (std::size_t c = 1; c < start.size(); ++c)
                start[c] += start[c - 1];
            order.resize(finite);
            for (std::size_t i = 0; i < n; ++i)
                if (cells[i].x != kNoCell)
                    order[start[cell(i)]++] = static_cast<int>(i);
            OrderStartScratch::GiveLarge(start);
        } else {
            for (std::size_t i = 0; i < n; ++i)
                if (cells[i].x != kNoCell)
                    order.push_back(static_cast<int>(i));
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                const OrderCell& i = cells[static_cast<std::size_t>(a)];
                const OrderCell& j = cells[static_cast<std::size_t>(b)];
                return i.y != j.y ? i.y < j.y : i.x < j.x;
            });
        }
    }
    for (std::size_t i = 0; i < n; ++i)
        if (cells[i].x == kNoCell)
            order.push_back(static_cast<int>(i));
    OrderCellScratch::GiveLarge(cells);
}
