// The sheet's sorts of lands, terminals, holes, lines and texts, and the ordering of lines along a
// cutter path. All are the selection sort of ItemSort.h, which keeps every position a caller holds
// valid.

#include "model/sheet/SheetOrder.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/sheet/DrillHoles.h"
#include "model/sheet/ItemSort.h"
#include "model/sheet/Sheet.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// The hole order as keys, when its tolerances allow it: the sizes that are near one another
// (within the order's tolerance) must fall into clean classes, each all near one another and near
// nothing outside. Then "near" is "same class" and the order is the keys' strict weak order.
// Otherwise (or with a size or an x + y that is not a number) the order is no strict weak order
// and only the literal sort gives its result.
struct HoleKey
{
    std::uint64_t group; // the rank of (shape, plating, diameter, width, radius) classes
    std::uint64_t sum;   // x + y as bits in the numbers' order (see SumOrder)

    bool operator<(const HoleKey& o) const
    {
        if (group != o.group)
            return group < o.group;
        return sum < o.sum;
    }
};

// A number other than NaN as bits that compare, unsigned, as the numbers do (the two zeros equal):
// sorting whole numbers is quicker than sorting doubles.
std::uint64_t SumOrder(double value)
{
    constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value == 0.0 ? 0.0 : value);
    return (bits & kSign) ? ~bits : bits | kSign;
}

// What a hole's group is ranked by, compared in this order: shape, plating (through holes first),
// then the classes of diameter, width and corner radius.
using HoleGroup = std::array<int, 5>;

// The class of every value: the distinct values in order, and the class of each. False when the
// values do not fall into clean classes or one is not finite.
class SizeClasses
{
public:
    bool Build(std::vector<double> values)
    {
        for (double v : values)
            if (!std::isfinite(v))
                return false;
        std::sort(values.begin(), values.end());
        values.erase(std::unique(values.begin(), values.end()), values.end());
        m_values = std::move(values);
        m_class.assign(m_values.size(), 0);
        std::size_t first = 0; // the first value of the current class
        for (std::size_t i = 1; i <= m_values.size(); ++i) {
            if (i < m_values.size() && CHole::SizesNear(m_values[i - 1], m_values[i])) {
                m_class[i] = m_class[i - 1];
                continue;
            }
            // The class ends at i - 1: its ends near each other make all its members near one
            // another (the difference of doubles grows with their distance), and the gap to the
            // next value, not near, keeps every member apart from every value beyond it.
            if (!CHole::SizesNear(m_values[first], m_values[i - 1]))
                return false;
            if (i < m_values.size()) {
                m_class[i] = m_class[i - 1] + 1;
                first = i;
            }
        }
        return true;
    }

    int Of(double value) const
    {
        const auto at = std::lower_bound(m_values.begin(), m_values.end(), value);
        return m_class[static_cast<std::size_t>(at - m_values.begin())];
    }

private:
    std::vector<double> m_values;
    std::vector<int> m_class;
};

// What a hole's key is made of.
struct HoleFields
{
    CDPoint at;
    double dia, width, radius;
    int shape;
    bool plated;
};

HoleFields FieldsOf(const CItemBase* item)
{
    const CHole* hole = static_cast<const CHole*>(item);
    return {hole->GetPoint(),      hole->GetHoleDia(),   hole->GetHoleWidth(),
            hole->GetHoleRadius(), hole->GetHoleShape(), hole->IsThroughHole()};
}

HoleFields FieldsOf(const DrillHit& hit)
{
    return {hit.at, hit.dia, hit.width, hit.radius, hit.Shape(), hit.IsPlated()};
}

// Adds a size to those to be classed; a run of equal sizes, as sorted holes have, adds it once
// (the classes take every distinct size once anyway).
void AddSize(std::vector<double>& sizes, double size)
{
    if (sizes.empty() || !(sizes.back() == size))
        sizes.push_back(size);
}

// The keys of the holes in order; false when the order needs the literal sort.
template <class Holes> bool MakeHoleKeys(const Holes& holes, std::size_t count, std::vector<HoleKey>& keys)
{
    // One walk over the holes; the size classes and the groups are filled in afterwards.
    struct Sizes
    {
        double dia, width, radius;
        int shape, plain;

        bool operator==(const Sizes&) const = default;
    };
    std::vector<Sizes> sizes;
    sizes.reserve(count);
    keys.clear();
    keys.reserve(count);
    std::vector<double> dias;
    std::vector<double> widths;
    std::vector<double> radii;
    for (const auto& item : holes) {
        const HoleFields hole = FieldsOf(item);
        const double sum = hole.at.x + hole.at.y;
        if (std::isnan(sum))
            return false;
        AddSize(dias, hole.dia);
        if (hole.shape != 0) {
            AddSize(widths, hole.width);
            AddSize(radii, hole.radius);
        }
        sizes.push_back(Sizes{hole.dia, hole.width, hole.radius, hole.shape, hole.plated ? 0 : 1});
        keys.push_back(HoleKey{0, SumOrder(sum)});
    }
    SizeClasses dia;
    SizeClasses width;
    SizeClasses radius;
    if (!dia.Build(std::move(dias)) || !width.Build(std::move(widths)) || !radius.Build(std::move(radii)))
        return false;
    // Each run of holes of equal sizes is one group; the few distinct groups are ranked.
    std::vector<HoleGroup> runs;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0 && sizes[i] == sizes[i - 1])
            continue;
        const Sizes& size = sizes[i];
        HoleGroup group{size.shape, size.plain, dia.Of(size.dia), 0, 0};
        // Width and corner radius count only for shaped holes (the shape is compared first).
        if (size.shape != 0) {
            group[3] = width.Of(size.width);
            group[4] = radius.Of(size.radius);
        }
        runs.push_back(group);
    }
    std::vector<HoleGroup> ranked = runs;
    std::sort(ranked.begin(), ranked.end());
    ranked.erase(std::unique(ranked.begin(), ranked.end()), ranked.end());
    std::size_t run = 0;
    std::uint32_t rank = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i == 0 || !(sizes[i] == sizes[i - 1]))
            rank = static_cast<std::uint32_t>(std::lower_bound(ranked.begin(), ranked.end(), runs[run++]) -
                                              ranked.begin());
        keys[i].group = rank;
    }
    return true;
}

} // namespace

int SheetOrder::SortLand()
{
    m_sheet.InvalidateIndex(); // the lists change order
    return SelectionSort<CLand>(*m_sheet.ListOf(KIND_LAND));
}

int SheetOrder::SortTerNo()
{
    m_sheet.InvalidateIndex(); // the lists change order
    CItemList& list = *m_sheet.ListOf(KIND_TER);
    std::vector<std::int32_t> keys;
    keys.reserve(static_cast<std::size_t>(list.GetCount()));
    // A number without leading digits ("A1") counts 0.
    for (CItemBase* item : list)
        keys.push_back(platform::Atoi(static_cast<CTer*>(item)->GetNo()));
    return SelectionSortByKey(list, keys);
}

int SheetOrder::SortHole()
{
    m_sheet.InvalidateIndex(); // the lists change order
    CItemList& list = *m_sheet.ListOf(KIND_HOLE);
    std::vector<HoleKey> keys;
    if (MakeHoleKeys(list, static_cast<std::size_t>(list.GetCount()), keys))
        return SelectionSortByKey(list, keys);
    return SelectionSort<CHole>(list);
}

DrillHit DrillHitOf(CHole* hole)
{
    return DrillHit{
        hole,           hole->GetPoint(), hole->GetHoleDia(), hole->GetHoleWidth(), hole->GetHoleRadius(),
        hole->GetType()};
}

void TakeDrillHits(const std::vector<CHole*>& holes, std::vector<DrillHit>& out)
{
    out.reserve(out.size() + holes.size());
    for (CHole* hole : holes)
        out.push_back(DrillHitOf(hole));
}

void MoveDrillHits(std::vector<DrillHit>& hits, const CDPoint& offset)
{
    if (offset.x == 0.0 && offset.y == 0.0)
        return;
    for (DrillHit& hit : hits)
        hit.at = hit.at + offset;
}

void SortHoles(std::vector<DrillHit>& hits)
{
    std::vector<HoleKey> keys;
    if (MakeHoleKeys(hits, hits.size(), keys)) {
        if (std::is_sorted(keys.begin(), keys.end()))
            return;
        // The exchanges are made on the records' places, and the records then taken once in the
        // order found: exchanging the records themselves would reach across them for every one.
        std::vector<std::uint32_t> order(hits.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<std::uint32_t>(i);
        SelectionSortSwaps(keys, [&order](std::size_t a, std::size_t b) { std::swap(order[a], order[b]); });
        std::vector<DrillHit> sorted;
        sorted.reserve(hits.size());
        for (std::uint32_t from : order)
            sorted.push_back(hits[from]);
        hits = std::move(sorted);
        return;
    }
    // The literal order compares the holes where they are taken: copies at their records' points,
    // whose places the scan exchanges as the sheet's exchanges its nodes' items.
    std::vector<CHole> moved;
    moved.reserve(hits.size());
    for (const DrillHit& hit : hits) {
        moved.emplace_back(*hit.hole);
        const CDPoint& at = hit.hole->GetPoint();
        if (hit.at.x != at.x || hit.at.y != at.y)
            moved.back().SetPoint(hit.at);
    }
    std::vector<std::size_t> place(hits.size());
    for (std::size_t i = 0; i < place.size(); ++i)
        place[i] = i;
    for (std::size_t i = 0; i < place.size(); ++i) {
        std::size_t min = i;
        for (std::size_t j = i + 1; j < place.size(); ++j)
            if (moved[place[j]] < moved[place[min]])
                min = j;
        if (min != i) {
            std::swap(place[i], place[min]);
            std::swap(hits[i], hits[min]);
        }
    }
}

int SheetOrder::SortLine()
{
    m_sheet.InvalidateIndex(); // the lists change order
    return SelectionSort<CLine>(*m_sheet.ListOf(KIND_LINE));
}

int SheetOrder::SortText()
{
    m_sheet.InvalidateIndex(); // the lists change order
    return SelectionSort<CText>(*m_sheet.ListOf(KIND_TEXT));
}

int SheetOrder::SortLinebyFxPoint(const CLine& reference)
{
    m_sheet.InvalidateIndex(); // the lists change order
    CItemList& list = *m_sheet.ListOf(KIND_LINE);
    const int count = list.GetCount();
    if (count == 0)
        return 0;
    if (count == 1)
        return 1;
    // Copies of the lines turned about the reference's start so that the reference runs along +x:
    // each line's recorded crossing then lies at the x of its ratio point. Turning a whole copy of
    // the sheet would turn these lines the same way; the other kinds play no part.
    CLine ref(reference);
    const double angle = ref.GetAngle();
    const CDPoint centre = ref.GetStartPoint();
    std::vector<std::uint32_t> keys;
    keys.reserve(static_cast<std::size_t>(count));
    for (CItemBase* item : list) {
        CLine copy(*static_cast<CLine*>(item));
        copy.SetParent(nullptr);
        copy.Rotate(centre, -angle);
        // The 16.16 value as its 32-bit word, compared unsigned (crossings left of the start sort
        // after every crossing right of it).
        const FIXED x = copy.GetFxRatioX();
        keys.push_back((static_cast<std::uint32_t>(static_cast<std::uint16_t>(x.value)) << 16) | x.fract);
    }
    SelectionSortByKey(list, keys);
    return 1;
}
