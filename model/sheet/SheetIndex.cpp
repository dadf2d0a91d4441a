#include "model/sheet/SheetIndex.h"

#include "model/geometry/GridCells.h"
#include "model/items/ItemBase.h"
#include "model/items/ItemVisit.h"
#include "model/items/Part.h"
#include "model/sheet/Sheet.h"
#include "platform/AddressHash.h"
#include "platform/DrawContext.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Items are spread so that a cell holds about this many.
constexpr double kPerCell = 4.0;
// Items covering more cells than this are tested one by one instead of listed in every cell.
constexpr std::int64_t kMaxCellsPerItem = 64;
constexpr int kMaxSide = 4096;
// Room between the order keys of neighbouring items, so that an item put back between two others
// finds a key between theirs many times over before the index is built again.
constexpr std::uint64_t kKeyStep = std::uint64_t{1} << 20;

// How far items draw beyond their bounding rectangles, in millimetres: a line tests 4 mm around
// itself before it draws its name and arrows.
constexpr double kDrawMargin = 4.0;
// And in logical units: the few units items grow their rectangles by before testing them.
constexpr int kDrawMarginUnits = 8;

float Down(double v)
{
    auto f = static_cast<float>(v);
    if (static_cast<double>(f) > v)
        f = std::nextafter(f, -std::numeric_limits<float>::infinity());
    return f;
}

float Up(double v)
{
    auto f = static_cast<float>(v);
    if (static_cast<double>(f) < v)
        f = std::nextafter(f, std::numeric_limits<float>::infinity());
    return f;
}

// Parts are filed by origin in square cells of this side, in millimetres: far wider than the
// equality's tolerance, so that the square around an origin meets at most four, and narrow enough
// that parts seldom share one.
constexpr double kOriginCell = 0.5;
// Origin cells run over this many along each axis, centred on 0; origins beyond fall in the edge
// cells.
constexpr int kOriginCells = 1 << 30;

int OriginCell(double v)
{
    return GridCell(v, -kOriginCell * (kOriginCells / 2), kOriginCell, kOriginCells);
}

std::uint64_t OriginKey(int col, int row)
{
    return (static_cast<std::uint64_t>(col) << 32) | static_cast<std::uint32_t>(row);
}

bool FiniteItemRect(const CDRect& r)
{
    constexpr double limit = 1e30;
    return std::abs(r.left) < limit && std::abs(r.right) < limit && std::abs(r.top) < limit &&
           std::abs(r.bottom) < limit;
}

} // namespace

// --- Building.

CSheetIndex::CSheetIndex(CSheet& sheet)
{
    for (int k = 0; k < SHEET_KIND_COUNT; ++k) {
        const int kind = 1 << k;
        Grid& grid = m_grids[static_cast<std::size_t>(k)];
        grid.byOrigin = kind == KIND_PART;
        grid.entries.reserve(static_cast<std::size_t>(sheet.GetKindCount(kind)));
        for (POSITION pos = sheet.GetFirstItemPos(kind); pos;) {
            const POSITION here = pos;
            CItemBase* item = sheet.GetNextItem(kind, pos);
            grid.lastKey += kKeyStep;
            Entry e{item, here, grid.lastKey, 0, 0, 0, 0, 0, PENDING, false};
            Measure(e);
            grid.entries.push_back(e);
        }
        grid.Build();
    }
}

void CSheetIndex::Measure(Entry& e)
{
    if (const CPart* part = ItemAs<CPart>(e.item))
        e.origin = OriginKey(OriginCell(part->GetOrg().x), OriginCell(part->GetOrg().y));
    CDRect r = e.item->GetBoundingRect();
    r.NormalizeRect();
    if (!FiniteItemRect(r)) {
        e.l = e.t = e.r = e.b = 0;
        e.state = ALWAYS;
        return;
    }
    e.l = Down(r.left);
    e.t = Down(r.top);
    e.r = Up(r.right);
    e.b = Up(r.bottom);
    e.state = PENDING;
}

int CSheetIndex::Grid::Col(double x) const
{
    return GridCell(x, x0, cell, cols);
}

int CSheetIndex::Grid::Row(double y) const
{
    return GridCell(y, y0, cell, rows);
}

void CSheetIndex::Grid::Build()
{
    always.clear();
    large.clear();
    cells.clear();
    starts.clear();
    extra.clear();
    extraCount = 0;
    cols = rows = 0;
    hasExtent = false;
    ordered = true;
    origins.clear();
    std::size_t n = 0;
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (byOrigin)
            origins[e.origin].push_back(i);
        if (e.state == ALWAYS) {
            always.push_back(i);
            continue;
        }
        const CDRect r(e.l, e.t, e.r, e.b);
        if (!hasExtent) {
            extent = r;
            hasExtent = true;
        }
        extent.left = std::min(extent.left, r.left);
        extent.top = std::min(extent.top, r.top);
        extent.right = std::max(extent.right, r.right);
        extent.bottom = std::max(extent.bottom, r.bottom);
        ++n;
    }
    if (n == 0)
        return;
    const double w = std::max(extent.right - extent.left, 1e-6);
    const double h = std::max(extent.bottom - extent.top, 1e-6);
    cell = std::max(std::sqrt(w * h * kPerCell / static_cast<double>(n)), 1e-6);
    cols = GridSide(w, cell, kMaxSide);
    rows = GridSide(h, cell, kMaxSide);
    cell = std::max(w / cols, h / rows);
    x0 = extent.left;
    y0 = extent.top;

    // Two passes: count each cell's entries, then place them; entries stay ascending per cell.
    const std::size_t cellCount = static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows);
    starts.assign(cellCount + 1, 0);
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        if (e.state == ALWAYS)
            continue;
        const int c0 = Col(e.l), c1 = Col(e.r), r0 = Row(e.t), r1 = Row(e.b);
        if (std::int64_t(c1 - c0 + 1) * (r1 - r0 + 1) > kMaxCellsPerItem) {
            e.state = LARGE;
            large.push_back(i);
            continue;
        }
        e.state = CELLS;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                ++starts[static_cast<std::size_t>(r) * cols + c + 1];
    }
    for (std::size_t c = 0; c < cellCount; ++c)
        starts[c + 1] += starts[c];
    cells.resize(starts[cellCount]);
    std::vector<std::uint32_t> fill(starts.begin(), starts.end() - 1);
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (e.state != CELLS)
            continue;
        const int c0 = Col(e.l), c1 = Col(e.r), r0 = Row(e.t), r1 = Row(e.b);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                cells[fill[static_cast<std::size_t>(r) * cols + c]++] = i;
    }
}

bool CSheetIndex::Grid::File(std::uint32_t id)
{
    Entry& e = entries[id];
    if (cols == 0 && e.state != ALWAYS)
        return false;
    if (byOrigin)
        origins[e.origin].push_back(id);
    if (e.state == ALWAYS) {
        always.push_back(id);
        return true;
    }
    // Cells beyond the grid's edges are its edge cells (GridCell), so the grid still answers for
    // an item outside the extent it was built for; the extent only grows, to hold it.
    extent.left = std::min(extent.left, static_cast<double>(e.l));
    extent.top = std::min(extent.top, static_cast<double>(e.t));
    extent.right = std::max(extent.right, static_cast<double>(e.r));
    extent.bottom = std::max(extent.bottom, static_cast<double>(e.b));
    const int c0 = Col(e.l), c1 = Col(e.r), r0 = Row(e.t), r1 = Row(e.b);
    if (std::int64_t(c1 - c0 + 1) * (r1 - r0 + 1) > kMaxCellsPerItem) {
        e.state = LARGE;
        large.push_back(id);
        return true;
    }
    e.state = CELLS;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            extra[static_cast<std::uint32_t>(r * cols + c)].push_back(id);
            ++extraCount;
        }
    return true;
}

// --- Following changes.

void CSheetIndex::EnsureMap()
{
    if (m_mapped)
        return;
    m_mapped = true;
    std::size_t total = 0;
    for (const Grid& grid : m_grids)
        total += grid.Live();
    m_refs.reserve(total);
    for (int k = 0; k < SHEET_KIND_COUNT; ++k) {
        const std::vector<Entry>& entries = m_grids[static_cast<std::size_t>(k)].entries;
        for (std::uint32_t i = 0; i < entries.size(); ++i)
            if (entries[i].state != DEAD)
                m_refs[entries[i].item] = Ref{k, i};
    }
}

void CSheetIndex::Lose()
{
    m_lost = true;
    m_changed.clear();
    m_changed.shrink_to_fit();
}

void CSheetIndex::AddedAtTail(CItemBase* item, Position pos)
{
    const int k = SheetKindIndex(item->GetKind());
    if (m_lost || k < 0)
        return;
    EnsureMap();
    Grid& grid = m_grids[static_cast<std::size_t>(k)];
    grid.lastKey += kKeyStep;
    const auto id = static_cast<std::uint32_t>(grid.entries.size());
    grid.entries.push_back(Entry{item, pos, grid.lastKey, 0, 0, 0, 0, 0, PENDING, true});
    m_refs[item] = Ref{k, id};
    m_changed.push_back(item);
}

void CSheetIndex::PlacedBetween(const CItemBase* item, const CItemBase* prev, const CItemBase* next)
{
    if (m_lost)
        return;
    EnsureMap();
    const auto keyOf = [this](const CItemBase* other, std::uint64_t& key) {
        const auto it = m_refs.find(other);
        if (it == m_refs.end())
            return false;
        key = m_grids[static_cast<std::size_t>(it->second.kind)].entries[it->second.id].key;
        return true;
    };
    const auto it = m_refs.find(item);
    if (it == m_refs.end())
        return Lose();
    Grid& grid = m_grids[static_cast<std::size_t>(it->second.kind)];
    std::uint64_t low = 0, high = 0;
    if ((prev && !keyOf(prev, low)) || (next && !keyOf(next, high)))
        return Lose();
    if (!next)
        high = grid.lastKey + 2 * kKeyStep;
    if (high <= low || high - low < 2)
        return Lose();
    const std::uint64_t key = low + (high - low) / 2;
    grid.entries[it->second.id].key = key;
    grid.lastKey = std::max(grid.lastKey, key);
    grid.ordered = false;
}

platform::AddressMap<const CItemBase*, CSheetIndex::Ref>::iterator CSheetIndex::FindRef(const CItemBase* item)
{
    if (m_lost)
        return m_refs.end();
    EnsureMap();
    return m_refs.find(item);
}

void CSheetIndex::Removed(const CItemBase* item)
{
    const auto it = FindRef(item);
    if (it == m_refs.end())
        return;
    Grid& grid = m_grids[static_cast<std::size_t>(it->second.kind)];
    Entry& e = grid.entries[it->second.id];
    if (e.state != DEAD) {
        e.state = DEAD;
        ++grid.dead;
    }
    m_refs.erase(it);
}

void CSheetIndex::Changed(const CItemBase* item)
{
    const auto it = FindRef(item);
    if (it == m_refs.end())
        return;
    Entry& e = m_grids[static_cast<std::size_t>(it->second.kind)].entries[it->second.id];
    if (e.queued)
        return;
    e.queued = true;
    m_changed.push_back(item);
}

void CSheetIndex::Update()
{
    if (m_lost || m_changed.empty())
        return;
    // Measuring may change an item again (an item without a turret takes turret 0), which is told
    // into a fresh list and measured the next time.
    std::vector<const CItemBase*> changed;
    changed.swap(m_changed);
    std::array<bool, SHEET_KIND_COUNT> rebuild{};
    for (const CItemBase* item : changed) {
        const auto it = m_refs.find(item);
        if (it == m_refs.end())
            continue; // left the sheet since it was told
        Grid& grid = m_grids[static_cast<std::size_t>(it->second.kind)];
        std::uint32_t id = it->second.id;
        grid.entries[id].queued = false;
        Entry measured = grid.entries[id];
        const State was = measured.state;
        Measure(measured);
        if (was == DEAD)
            continue;
        if (was != PENDING) {
            const Entry& filed = grid.entries[id];
            const bool same = (was == ALWAYS) == (measured.state == ALWAYS) && measured.l == filed.l &&
                              measured.t == filed.t && measured.r == filed.r && measured.b == filed.b &&
                              measured.origin == filed.origin;
            if (same)
                continue;
            // The old entry stays in the cells it was filed in, dead; the item is filed anew.
            grid.entries[id].state = DEAD;
            ++grid.dead;
            id = static_cast<std::uint32_t>(grid.entries.size());
            grid.entries.push_back(measured);
            it->second.id = id;
            grid.ordered = false;
        } else {
            grid.entries[id] = measured;
        }
        if (!grid.File(id))
            rebuild[static_cast<std::size_t>(it->second.kind)] = true;
    }
    for (int k = 0; k < SHEET_KIND_COUNT; ++k) {
        Grid& grid = m_grids[static_cast<std::size_t>(k)];
        // Dead entries and extra cells make queries slower: past a share of the live items the
        // grid is built again, which costs about what filing that many items one by one did.
        if (rebuild[static_cast<std::size_t>(k)] || grid.dead + grid.extraCount / 4 > 64 + grid.Live() / 2)
            Compact(k);
    }
}

void CSheetIndex::Compact(int kind)
{
    Grid& grid = m_grids[static_cast<std::size_t>(kind)];
    std::vector<Entry> live;
    live.reserve(grid.Live());
    for (const Entry& e : grid.entries)
        if (e.state != DEAD)
            live.push_back(e);
    std::sort(live.begin(), live.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    grid.lastKey = 0;
    for (Entry& e : live) {
        grid.lastKey += kKeyStep;
        e.key = grid.lastKey;
        if (e.state != ALWAYS && e.state != PENDING)
            e.state = PENDING;
    }
    grid.entries.swap(live);
    grid.dead = 0;
    grid.Build();
    if (m_mapped)
        for (std::uint32_t i = 0; i < grid.entries.size(); ++i) {
            const auto it = m_refs.find(grid.entries[i].item);
            if (it != m_refs.end())
                it->second.id = i;
        }
}

CSheetIndex::Position CSheetIndex::PositionOf(const CItemBase* item)
{
    if (m_lost)
        return Position();
    EnsureMap();
    const auto it = m_refs.find(item);
    if (it == m_refs.end())
        return Position();
    return m_grids[static_cast<std::size_t>(it->second.kind)].entries[it->second.id].pos;
}

// --- Queries.

void CSheetIndex::Query(int kinds, const CDRect& rect, std::vector<CItemBase*>& out) const
{
    CDRect r = rect;
    r.NormalizeRect();
    for (int k = 0; k < SHEET_KIND_COUNT; ++k) {
        if (kinds & (1 << k))
            m_grids[static_cast<std::size_t>(k)].Query(r, out);
    }
}

void CSheetIndex::Grid::Query(const CDRect& r, std::vector<CItemBase*>& out) const
{
    if (entries.size() == dead)
        return;
    std::vector<std::uint32_t> hits;
    const bool sorted = Hits(r, hits);
    // Entries filed again since the grid was built, or moved in the list, stand after the others
    // whatever their keys: then the keys give the order.
    if (!ordered)
        std::sort(hits.begin(), hits.end(),
                  [this](std::uint32_t a, std::uint32_t b) { return entries[a].key < entries[b].key; });
    else if (!sorted)
        std::sort(hits.begin(), hits.end());
    for (const std::uint32_t i : hits)
        out.push_back(entries[i].item);
}

bool CSheetIndex::Grid::Hits(const CDRect& r, std::vector<std::uint32_t>& hits) const
{
    // A rectangle holding every item gives them all, in order, without a look at the cells.
    if (cols == 0 || (r.left <= extent.left && r.top <= extent.top && r.right >= extent.right &&
                      r.bottom >= extent.bottom)) {
        hits.reserve(hits.size() + entries.size() - dead);
        for (std::uint32_t i = 0; i < entries.size(); ++i)
            if (entries[i].state != DEAD && (cols != 0 || entries[i].state == ALWAYS))
                hits.push_back(i);
        return true;
    }
    const auto meets = [&r](const Entry& e) {
        return e.l <= r.right && r.left <= e.r && e.t <= r.bottom && r.top <= e.b;
    };
    for (const std::uint32_t i : always)
        if (entries[i].state == ALWAYS)
            hits.push_back(i);
    for (const std::uint32_t i : large) {
        if (entries[i].state == LARGE && meets(entries[i]))
            hits.push_back(i);
    }
    if (r.left <= extent.right && extent.left <= r.right && r.top <= extent.bottom &&
        extent.top <= r.bottom) {
        const int qc0 = Col(r.left), qc1 = Col(r.right), qr0 = Row(r.top), qr1 = Row(r.bottom);
        // An item in several cells is taken in the first cell that both cover.
        const auto take = [&](std::uint32_t i, int col, int row) {
            const Entry& e = entries[i];
            if (e.state == CELLS && meets(e) && std::max(Col(e.l), qc0) == col && std::max(Row(e.t), qr0) == row)
                hits.push_back(i);
        };
        for (int row = qr0; row <= qr1; ++row) {
            for (int col = qc0; col <= qc1; ++col) {
                const std::size_t c = static_cast<std::size_t>(row) * cols + col;
                for (std::uint32_t k = starts[c]; k < starts[c + 1]; ++k)
                    take(cells[k], col, row);
                if (!extra.empty()) {
                    const auto it = extra.find(static_cast<std::uint32_t>(c));
                    if (it != extra.end())
                        for (const std::uint32_t i : it->second)
                            take(i, col, row);
                }
            }
        }
    }
    return false;
}

void CSheetIndex::Candidates(int kind, std::initializer_list<CDRect> rects,
                             std::vector<CItemBase*>& out) const
{
    const int k = SheetKindIndex(kind);
    if (m_lost || k < 0)
        return;
    const Grid& grid = m_grids[static_cast<std::size_t>(k)];
    std::vector<std::uint32_t> hits;
    for (CDRect r : rects) {
        r.NormalizeRect();
        grid.Hits(r, hits);
    }
    GiveInOrder(k, hits, out);
}

void CSheetIndex::OriginCandidates(const CDRect& rect, std::vector<CItemBase*>& out) const
{
    const int k = SheetKindIndex(KIND_PART);
    if (m_lost)
        return;
    const Grid& grid = m_grids[static_cast<std::size_t>(k)];
    CDRect r = rect;
    r.NormalizeRect();
    const int c0 = OriginCell(r.left), c1 = OriginCell(r.right), r0 = OriginCell(r.top), r1 = OriginCell(r.bottom);
    std::vector<std::uint32_t> hits;
    const auto take = [&](const std::vector<std::uint32_t>& ids) {
        for (const std::uint32_t i : ids)
            if (grid.entries[i].state != DEAD)
                hits.push_back(i);
    };
    if (std::int64_t(c1 - c0 + 1) * (r1 - r0 + 1) > static_cast<std::int64_t>(grid.origins.size())) {
        // A rectangle over more cells than are filled: the filled ones are looked through.
        for (const auto& [key, ids] : grid.origins) {
            const auto col = static_cast<int>(key >> 32), row = static_cast<int>(key & 0xFFFFFFFFu);
            if (c0 <= col && col <= c1 && r0 <= row && row <= r1)
                take(ids);
        }
    } else {
        for (int col = c0; col <= c1; ++col)
            for (int row = r0; row <= r1; ++row) {
                const auto it = grid.origins.find(OriginKey(col, row));
                if (it != grid.origins.end())
                    take(it->second);
            }
    }
    GiveInOrder(k, hits, out);
}

void CSheetIndex::GiveInOrder(int k, std::vector<std::uint32_t>& hits, std::vector<CItemBase*>& out) const
{
    const Grid& grid = m_grids[static_cast<std::size_t>(k)];
    // Items told since the last Update are filed where they were, or not yet: each may be anywhere.
    for (const CItemBase* item : m_changed) {
        const auto it = m_refs.find(item);
        if (it != m_refs.end() && it->second.kind == k && grid.entries[it->second.id].state != DEAD)
            hits.push_back(it->second.id);
    }
    std::sort(hits.begin(), hits.end(), [&grid](std::uint32_t a, std::uint32_t b) {
        return grid.entries[a].key != grid.entries[b].key ? grid.entries[a].key < grid.entries[b].key : a < b;
    });
    hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
    for (const std::uint32_t i : hits)
        out.push_back(grid.entries[i].item);
}

CDRect CSheetIndex::DrawArea(const platform::DrawContext& dc)
{
    const CRect clip = dc.GetClipBox();
    const CSize pixel = dc.DPtoLP(CSize(1, 1));
    const double scale = dc.GetCoordScale() > 0 ? dc.GetCoordScale() : 1;
    const double grow =
        kDrawMargin + (kDrawMarginUnits + 2.0 * (std::abs(pixel.cx) + std::abs(pixel.cy))) / scale;
    CDRect area(std::min(clip.left, clip.right) / scale, std::min(clip.top, clip.bottom) / scale,
                std::max(clip.left, clip.right) / scale, std::max(clip.top, clip.bottom) / scale);
    area.InflateRect(grow);
    return area;
}
