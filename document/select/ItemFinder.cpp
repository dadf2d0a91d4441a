/*
 * Indexes the items of chosen kinds of one sheet so that equal items, or line and arc ends, can be
 * found near a point without walking the lists. The constructor gives each item a slot in kind
 * order, then list order. It files one point per item in equality mode, or both ends of each line
 * and arc in ends mode, under a grid-cell key in a vector sorted once. Items with no point or an
 * out-of-range cell go to a separate list, which queries without a usable cell scan. A found slot
 * is remembered so that a following Delete or Forget of that item skips the address map.
 */
#include "document/select/ItemFinder.h"

#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/ItemVisit.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Sur.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Cells far larger than the comparison tolerance, so a question looks at one cell, rarely four.
constexpr double kCell = 1e-3;
// Equality compares points within 1e-6; derived points (an arc's ends) may add rounding.
constexpr double kReach = 4e-6;

// The point an item's class equality compares within the tolerance; none for items that compare
// without one (an empty text equals any empty text).
std::optional<CDPoint> EqualityPoint(CItemBase& item)
{
    using Point = std::optional<CDPoint>;
    return VisitItem(item, Overloaded{
                               [](CLine& line) -> Point { return line.GetStartPoint(); },
                               [](CArc& arc) -> Point { return arc.GetCenter(); },
                               [](CPart& part) -> Point { return part.GetOrg(); },
                               [](CText& text) -> Point {
                                   // Having no point, an empty-named text lands in the pointless
                                   // list, which a query for another empty text scans.
                                   if (text.GetName().empty())
                                       return std::nullopt;
                                   return text.GetPoint();
                               },
                               // Lands, vias, holes, terminals and surfaces by their point.
                               [](ItemClass auto& other) -> Point { return other.GetPoint(); },
                           });
}

// A per-axis square test, not a distance: offsets of exactly the tolerance on both axes still
// meet.
bool WithinEnd(const CDPoint& a, const CDPoint& b)
{
    return std::fabs(a.x - b.x) <= GEOM_TOLERANCE && std::fabs(a.y - b.y) <= GEOM_TOLERANCE;
}

} // namespace

ItemFinder::ItemFinder(CSheet& sheet, int kinds, Mode mode) : m_sheet(sheet)
{
    std::size_t count = 0;
    for (int bit = 0; bit < SHEET_KIND_COUNT; ++bit)
        if (kinds & (1 << bit))
            count += static_cast<std::size_t>(sheet.GetKindCount(1 << bit));
    m_slots.reserve(count);
    m_cells.reserve(mode == ENDS ? 2 * count : count);
    for (int bit = 0; bit < SHEET_KIND_COUNT; ++bit) {
        const int kind = 1 << bit;
        if (!(kinds & kind))
            continue;
        if (mode == ENDS && kind != KIND_LINE && kind != KIND_ARC)
            continue;
        for (POSITION pos = sheet.GetFirstItemPos(kind); pos;) {
            // The position is taken before GetNextItem advances it; Delete later removes the item
            // by this position.
            const POSITION here = pos;
            CItemBase* item = sheet.GetNextItem(kind, pos);
            const auto slot = static_cast<std::uint32_t>(m_slots.size());
            m_slots.push_back(Slot{item, here, kind, true});
            if (mode == EQUALITY) {
                Add(slot, EqualityPoint(*item));
            } else if (CLine* line = ItemAs<CLine>(item)) {
                Add(slot, line->GetStartPoint());
                Add(slot, line->GetEndPoint());
            } else if (CArc* arc = ItemAs<CArc>(item)) {
                Add(slot, arc->GetStartPoint());
                Add(slot, arc->GetEndPoint());
            }
        }
    }
    // Pairs sort by key, then slot, so each cell's entries are contiguous and in slot order.
    // Unique drops the second entry a line or arc adds when both of its ends fall in one cell, so
    // that slot is visited once per cell.
    std::sort(m_cells.begin(), m_cells.end());
    m_cells.erase(std::unique(m_cells.begin(), m_cells.end()), m_cells.end());
}

std::optional<std::uint64_t> ItemFinder::CellKey(double x, double y)
{
    // With 1e-3 cells, x = 0.0025 gives cell 2 and x = -0.0005 gives cell -1.
    const double cx = std::floor(x / kCell);
    const double cy = std::floor(y / kCell);
    constexpr double limit = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    // The negated test also rejects NaN, so such points get no key.
    if (!(std::fabs(cx) < limit) || !(std::fabs(cy) < limit))
        return std::nullopt;
    // A negative cell wraps through the int32 cast, so -1 becomes 0xFFFFFFFF; x takes the high
    // half of the key.
    const auto ux = static_cast<std::uint32_t>(static_cast<std::int32_t>(cx));
    const auto uy = static_cast<std::uint32_t>(static_cast<std::int32_t>(cy));
    return (static_cast<std::uint64_t>(ux) << 32) | uy;
}

void ItemFinder::Add(std::uint32_t slot, const std::optional<CDPoint>& point)
{
    const auto key = point ? CellKey(point->x, point->y) : std::nullopt;
    if (!key) {
        m_pointless.push_back(slot);
        return;
    }
    m_cells.emplace_back(*key, slot);
}

template <class F> void ItemFinder::ForNear(const std::optional<CDPoint>& point, double reach, F f) const
{
    // The reach box's corner cells. kReach is far below kCell, so the box spans at most two cells
    // on each axis.
    const auto low = point ? CellKey(point->x - reach, point->y - reach) : std::nullopt;
    const auto high = point ? CellKey(point->x + reach, point->y + reach) : std::nullopt;
    // Without usable corners, only the pointless slots are visited, and they are visited in full.
    if (!low || !high) {
        for (std::uint32_t slot : m_pointless)
            f(slot);
        return;
    }
    const auto x0 = static_cast<std::uint32_t>(*low >> 32);
    const auto x1 = static_cast<std::uint32_t>(*high >> 32);
    const auto y0 = static_cast<std::uint32_t>(*low);
    const auto y1 = static_cast<std::uint32_t>(*high);
    // The loops stop on equality, not <=, because of the unsigned wrap: from x0 = 0xFFFFFFFF (cell
    // -1) to x1 = 0 (cell 0), ++ wraps to 0 and then breaks.
    for (std::uint32_t x = x0;; ++x) {
        for (std::uint32_t y = y0;; ++y) {
            const std::uint64_t key = (static_cast<std::uint64_t>(x) << 32) | y;
            // Searching with slot 0 finds the first entry of the cell.
            auto it = std::lower_bound(m_cells.begin(), m_cells.end(), std::make_pair(key, std::uint32_t{0}));
            for (; it != m_cells.end() && it->first == key; ++it)
                f(it->second);
            if (y == y1)
                break;
        }
        if (x == x1)
            break;
    }
}

template <class Better>
CItemBase* ItemFinder::FindEqualBy(CItemBase& given, const std::function<bool(const CItemBase&)>& accept,
                                   Better better)
{
    const SheetKindOps* ops = FindSheetKind(given.GetKind());
    // A kind without an equality operation finds nothing.
    if (!ops || !ops->equal)
        return nullptr;
    constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t best = none;
    ForNear(EqualityPoint(given), kReach, [&](std::uint32_t slot) {
        const Slot& s = m_slots[slot];
        // The cheap ordering test runs first, so the equality and accept calls run only for a
        // candidate that could replace the best.
        if ((best == none || better(slot, best)) && s.alive && s.kind == given.GetKind() &&
            ops->equal(*s.item, given) && (!accept || accept(*s.item)))
            best = slot;
    });
    if (best == none)
        return nullptr;
    // Kept so that SlotOf answers for this item without the map.
    m_lastFound = best;
    return m_slots[best].item;
}

CItemBase* ItemFinder::FindEqual(CItemBase& given, const std::function<bool(const CItemBase&)>& accept)
{
    return FindEqualBy(given, accept, [](std::uint32_t slot, std::uint32_t best) { return slot < best; });
}

CItemBase* ItemFinder::FindLastEqual(CItemBase& given)
{
    // Slots of one kind follow its list.
    return FindEqualBy(given, nullptr, [](std::uint32_t slot, std::uint32_t best) { return slot > best; });
}

CItemBase* ItemFinder::FindEnd(const CDPoint& point)
{
    std::uint32_t best = std::numeric_limits<std::uint32_t>::max();
    ForNear(point, kReach, [&](std::uint32_t slot) {
        const Slot& s = m_slots[slot];
        // The lowest live slot wins, which within one kind is the earliest in its list.
        if (slot >= best || !s.alive)
            return;
        bool meets = false;
        if (CLine* line = ItemAs<CLine>(s.item))
            meets = WithinEnd(line->GetStartPoint(), point) || WithinEnd(line->GetEndPoint(), point);
        else if (CArc* arc = ItemAs<CArc>(s.item))
            meets = WithinEnd(arc->GetStartPoint(), point) || WithinEnd(arc->GetEndPoint(), point);
        if (meets)
            best = slot;
    });
    // best stays at the maximum when no end meets, and that value is never a valid slot.
    if (best >= m_slots.size())
        return nullptr;
    m_lastFound = best;
    return m_slots[best].item;
}

std::int64_t ItemFinder::SlotOf(const CItemBase* item)
{
    if (m_lastFound < m_slots.size() && m_slots[m_lastFound].item == item && m_slots[m_lastFound].alive)
        return m_lastFound;
    // The map is built on the first miss and reused afterwards.
    if (m_slotOf.empty())
        for (std::uint32_t slot = 0; slot < m_slots.size(); ++slot)
            m_slotOf.emplace(m_slots[slot].item, slot);
    const auto it = m_slotOf.find(item);
    // An unknown item, or one whose slot is dead, gives -1.
    if (it == m_slotOf.end() || !m_slots[it->second].alive)
        return -1;
    return it->second;
}

void ItemFinder::Delete(CItemBase* item)
{
    const std::int64_t slot = SlotOf(item);
    if (slot < 0)
        return;
    Slot& s = m_slots[static_cast<std::size_t>(slot)];
    // The slot dies first, so no later query returns the item the sheet is about to delete.
    s.alive = false;
    m_sheet.DeleteItemAt(s.kind, s.pos);
}

void ItemFinder::Forget(CItemBase* item)
{
    const std::int64_t slot = SlotOf(item);
    // Only marks the slot; the item stays in the sheet, for callers that remove or keep it
    // themselves.
    if (slot >= 0)
        m_slots[static_cast<std::size_t>(slot)].alive = false;
}
