/*
 * Finds the groups of one list by id and by place through an id map and ten levels of square
 * cells, each level's side eight times the one below. Build files every group; afterwards the list
 * reports adds, removes and swaps directly, while the groups' own changes come through the LOOKUP
 * reader of the change record and are refiled in Current, which FirstOf and Near rely on having
 * run. Each entry remembers the id and cells it was filed under, so Unfile takes away exactly what
 * Refile put in. List order lives as a counter per entry, and answers are sorted by it.
 */
#include "model/net/NetLineLookup.h"

#include "model/net/NetLine.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Changes past this many, and past half the groups, are taken in by filing the list afresh.
constexpr std::size_t kLookupRefileFrom = 64;
// A group is filed in the lowest level whose cells it spans at most this many times across.
constexpr double kLookupSpan = 4.0;
// Cell numbers stay well inside 32 bits.
constexpr double kLookupMaxCell = 1.0e9;

// Exact comparison of all four sides; a NaN side never compares equal, so such a group is refiled
// on each change.
bool SameFiling(const CDRect& a, const CDRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool FiledFinite(const CDRect& rect)
{
    return std::isfinite(rect.left) && std::isfinite(rect.top) && std::isfinite(rect.right) &&
           std::isfinite(rect.bottom);
}

} // namespace

NetLineLookup::~NetLineLookup() = default;

bool NetLineLookup::Current()
{
    if (!m_kept)
        return false;
    // Taking the changes also forgets them for LOOKUP, so each is refiled once.
    const std::vector<CNetLine*> changed = m_changes.Take(NetLineChanges::LOOKUP);
    // Example: 100 changes among 150 entries gives 200 > 150, so the lookup is dropped; 100 among
    // 1000 are refiled one by one.
    if (changed.size() > kLookupRefileFrom && 2 * changed.size() > m_entries.size()) {
        Drop();
        return false;
    }
    for (CNetLine* group : changed) {
        const auto it = m_entries.find(group);
        if (it == m_entries.end()) {
            // Every listed group was told of; one that was not is filed with the list afresh.
            Drop();
            return false;
        }
        // Refile returns at once for a group whose id and rectangle did not change.
        Refile(group, it->second);
    }
    return true;
}

void NetLineLookup::Build(const std::vector<CNetLine*>& groups)
{
    Drop();
    // The lowest level's cells suit the groups of the middle size: most groups and most questions
    // (a part, an item) are small, and the few that span the board sit in high levels.
    std::vector<double> sides;
    sides.reserve(groups.size());
    for (CNetLine* group : groups) {
        const CDRect& rect = group->GetBoundingRect();
        // The larger side of each rectangle; zero, infinite and NaN sides are left out of the
        // median.
        const double side = std::max(std::fabs(rect.right - rect.left), std::fabs(rect.bottom - rect.top));
        if (std::isfinite(side) && side > 0.0)
            sides.push_back(side);
    }
    m_cell = 1.0;
    if (!sides.empty()) {
        auto middle = sides.begin() + static_cast<std::ptrdiff_t>(sides.size() / 2);
        std::nth_element(sides.begin(), middle, sides.end());
        // Example: sides 2, 5 and 40 give the middle 5, so level 0 cells are 5 across, level 1
        // cells 40, level 2 cells 320. The 1e-3 floor keeps cells from shrinking towards nothing.
        m_cell = std::max(*middle, 1e-3);
    }
    m_levels.assign(kLevels, Cells());
    m_kept = true;
    // Turned on before filing, so a group changed from here on is noted for the next Current.
    m_changes.TurnOn(NetLineChanges::LOOKUP, true);
    m_entries.reserve(groups.size());
    for (CNetLine* group : groups) {
        Entry& entry = m_entries[group];
        // Orders given in list order reproduce that order when compared.
        entry.order = m_next++;
        Refile(group, entry);
    }
}

void NetLineLookup::Drop()
{
    if (!m_kept)
        return;
    m_kept = false;
    // Turning the reader off also drops its pending notes, so a later Build does not refile stale
    // changes.
    m_changes.TurnOn(NetLineChanges::LOOKUP, false);
    m_entries.clear();
    m_byId.clear();
    m_levels.clear();
    m_large.clear();
}

void NetLineLookup::Added(CNetLine* group)
{
    if (!m_kept)
        return;
    // Filed when next asked: joining the list notes the group as changed.
    Entry& entry = m_entries[group];
    // Clears any entry left at the same address; the new entry is unfiled until Current refiles
    // it, and its order places it after every group already listed.
    entry = Entry();
    entry.order = m_next++;
}

void NetLineLookup::Removed(const CNetLine* group)
{
    if (!m_kept)
        return;
    const auto it = m_entries.find(group);
    if (it == m_entries.end())
        return;
    // Unfile needs the entry's remembered cells, so it runs before the entry is erased.
    Unfile(group, it->second);
    m_entries.erase(it);
}

void NetLineLookup::Swapped(const CNetLine* a, const CNetLine* b)
{
    if (!m_kept)
        return;
    const auto ia = m_entries.find(a), ib = m_entries.find(b);
    // Only the orders change hands: the cells depend on rectangles, not on place in the list.
    if (ia != m_entries.end() && ib != m_entries.end())
        std::swap(ia->second.order, ib->second.order);
}

CNetLine* NetLineLookup::FirstOf(std::uint32_t id)
{
    const auto it = m_byId.find(id);
    if (it == m_byId.end())
        return nullptr;
    CNetLine* first = nullptr;
    std::uint64_t order = 0;
    for (CNetLine* group : it->second) {
        // Every group in m_byId has an entry, as only Refile files it there.
        const std::uint64_t at = m_entries.find(group)->second.order;
        if (!first || at < order) {
            first = group;
            order = at;
        }
    }
    return first;
}

void NetLineLookup::Near(const CDRect& rect, std::vector<CNetLine*>& near)
{
    near.clear();
    std::vector<std::pair<std::uint64_t, CNetLine*>> found;
    auto take = [&](CNetLine* group, Entry& entry) {
        if (entry.seen == m_question)
            return;
        // The question counter stamps each entry, so a group filed in several cells, or in several
        // levels' ranges, is tested once per question.
        entry.seen = m_question;
        if (group->GetBoundingRect().Meets(rect))
            found.emplace_back(entry.order, group);
    };
    ++m_question;
    std::vector<std::pair<long long, long long>> ranges; // per level: x0, y0 then x1, y1
    bool everywhere = !FiledFinite(rect);
    for (int level = 0; level < kLevels && !everywhere; ++level) {
        long long x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        // A rectangle too far out at any level is answered by walking every entry.
        if (!CellRange(rect, level, x0, y0, x1, y1))
            everywhere = true;
        ranges.emplace_back(x0, y0);
        ranges.emplace_back(x1, y1);
    }
    if (everywhere) {
        for (auto& [group, entry] : m_entries)
            take(const_cast<CNetLine*>(group), entry);
    } else {
        // Groups too large or not finite are tested on every question.
        for (CNetLine* group : m_large)
            take(group, m_entries.find(group)->second);
        for (int level = 0; level < kLevels; ++level) {
            Cells& cells = m_levels[static_cast<std::size_t>(level)];
            if (cells.empty())
                continue;
            const auto [x0, y0] = ranges[2 * static_cast<std::size_t>(level)];
            const auto [x1, y1] = ranges[2 * static_cast<std::size_t>(level) + 1];
            auto visit = [&](const std::vector<CNetLine*>& list) {
                for (CNetLine* group : list)
                    take(group, m_entries.find(group)->second);
            };
            // Example: a range of 100 by 100 cells against a level holding 300 filled cells walks
            // the 300 cells and tests each key instead.
            if ((x1 - x0 + 1) * (y1 - y0 + 1) > static_cast<long long>(cells.size())) {
                for (const auto& [key, list] : cells) {
                    // The casts to 32 bits restore the sign that Key cut off.
                    const long long x = static_cast<std::int32_t>(key >> 32);
                    const long long y = static_cast<std::int32_t>(key & 0xFFFFFFFFu);
                    if (x >= x0 && x <= x1 && y >= y0 && y <= y1)
                        visit(list);
                }
                continue;
            }
            for (long long y = y0; y <= y1; ++y)
                for (long long x = x0; x <= x1; ++x)
                    if (const auto it = cells.find(Key(x, y)); it != cells.end())
                        visit(it->second);
        }
    }
    // Sorting by order puts the answer in list order whatever cells it was found in.
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    near.reserve(found.size());
    for (const auto& [order, group] : found)
        near.push_back(group);
}

void NetLineLookup::Refile(CNetLine* group, Entry& entry)
{
    const std::uint32_t id = group->GetID();
    const CDRect& rect = group->GetBoundingRect();
    if (entry.filed && entry.id == id && SameFiling(entry.rect, rect))
        return;
    if (entry.filed)
        Unfile(group, entry);
    entry.id = id;
    entry.rect = rect;
    entry.filed = true;
    m_byId[id].push_back(group);
    entry.level = kNoLevel;
    if (FiledFinite(rect)) {
        const double side = std::max(std::fabs(rect.right - rect.left), std::fabs(rect.bottom - rect.top));
        double cell = m_cell;
        // Example: m_cell 5 and side 30: level 0 allows 20, so level 1 (cells 40, allowing 160) is
        // chosen. Past level 9, or when CellRange fails, the group goes to m_large.
        for (int level = 0; level < kLevels; ++level, cell *= 8.0)
            if (side <= kLookupSpan * cell) {
                if (CellRange(rect, level, entry.x0, entry.y0, entry.x1, entry.y1))
                    entry.level = level;
                break;
            }
    }
    if (entry.level == kNoLevel) {
        m_large.push_back(group);
        return;
    }
    Cells& cells = m_levels[static_cast<std::size_t>(entry.level)];
    for (long long y = entry.y0; y <= entry.y1; ++y)
        for (long long x = entry.x0; x <= entry.x1; ++x)
            cells[Key(x, y)].push_back(group);
}

void NetLineLookup::Unfile(const CNetLine* group, Entry& entry)
{
    if (!entry.filed)
        return;
    entry.filed = false;
    if (const auto it = m_byId.find(entry.id); it != m_byId.end()) {
        Erase(it->second, group);
        if (it->second.empty())
            m_byId.erase(it);
    }
    if (entry.level == kNoLevel) {
        Erase(m_large, group);
        return;
    }
    Cells& cells = m_levels[static_cast<std::size_t>(entry.level)];
    // Walks the cells remembered in the entry, not those of the group's present rectangle, which
    // may have moved.
    for (long long y = entry.y0; y <= entry.y1; ++y)
        for (long long x = entry.x0; x <= entry.x1; ++x)
            if (const auto it = cells.find(Key(x, y)); it != cells.end()) {
                Erase(it->second, group);
                if (it->second.empty())
                    cells.erase(it);
            }
}

bool NetLineLookup::CellRange(const CDRect& rect, int level, long long& x0, long long& y0, long long& x1,
                              long long& y1) const
{
    const double cell = m_cell * std::pow(8.0, level);
    // min and max accept a rectangle with swapped sides.
    const double l = std::min(rect.left, rect.right) / cell, r = std::max(rect.left, rect.right) / cell;
    const double t = std::min(rect.top, rect.bottom) / cell, b = std::max(rect.top, rect.bottom) / cell;
    // Written negated so a NaN fails the test too; the bound keeps cell numbers within 32 bits for
    // Key.
    if (!(l >= -kLookupMaxCell && r <= kLookupMaxCell && t >= -kLookupMaxCell && b <= kLookupMaxCell))
        return false;
    // floor rounds towards minus infinity: -0.5 cells falls in cell -1, not 0.
    x0 = static_cast<long long>(std::floor(l));
    x1 = static_cast<long long>(std::floor(r));
    y0 = static_cast<long long>(std::floor(t));
    y1 = static_cast<long long>(std::floor(b));
    return true;
}

std::uint64_t NetLineLookup::Key(long long x, long long y)
{
    // x fills the high 32 bits and y the low ones, each cut to 32 bits.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(y);
}

void NetLineLookup::Erase(std::vector<CNetLine*>& list, const CNetLine* group)
{
    const auto it = std::find(list.begin(), list.end(), group);
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
}
