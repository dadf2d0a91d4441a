// Part item: terminal groups (the ids that tie a part's copper to its terminals), virtual
// terminals, the through-hole test and the per-layer item counts.
//
// The groups spread from item to item as a recursion over the part's lists would, and the order
// of that walk decides which ids merge and which survive, so it is kept exactly; but each step
// asks a grid for the items near the one it spreads from, in list order, instead of testing every
// item of the layer. An item whose rectangle (grown a little) stays apart from another's never
// touches it: every contact test starts from the two rectangles.
//
// Items alike in every stored field and turret entry, surfaces in their fill as well (copies),
// touch the same items. A step spreads only to items without an id, and ids are never taken back,
// so once one copy has tested an item, that item has an id or does not touch the copies: the copies
// share how far through the kinds they have tested, and a step from a copy goes on from there (a
// group that grows by a copy of an item already tested tests nothing again). Which vias and holes
// touch a copy is kept as well; what the via and hole steps do with that still follows each step's
// own id.

#include "model/items/PartTerminalIds.h"
#include "model/geometry/OrderedIntervalIndex.h"
#include "model/geometry/OrderedRectGrid.h"
#include "model/items/Arc.h"
#include "model/items/ArcChordFilter.h"
#include "model/items/FillLineScope.h"
#include "model/items/Hole.h"
#include "model/items/ItemVisit.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/PartGeometry.h"
#include "model/items/Sur.h"
#include "model/items/SurFill.h"
#include "model/items/Ter.h"
#include "model/items/Via.h"
#include "model/services/DocumentServices.h"
#include "model/sheet/ItemSort.h"
#include "model/sheet/Sheet.h"
#include "platform/AddressHash.h"
#include "platform/Archive.h"
#include "platform/Cp932.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// Items whose rectangles come this close are tested for contact.
constexpr double kTerNearMargin = 1e-3;
// The hit test's reach beyond the stroke of an arc without width.
constexpr double kTerHairHalfWidth = 0.025;
// The items near one a spreading step takes from the grid at a time.
constexpr std::size_t kTerNearChunk = 16;
// An arc's ring finds the arcs near it when it meets no more rings than this; else the grid does.
constexpr std::size_t kTerRingFew = 64;
// Rounding of the ring ends, relative to the sizes about them.
constexpr double kTerRingRounding = 1e-12;
// Added to an id to move it out of the way of every id given while ids are renamed.
constexpr std::uint32_t kAside = 0x40000000;

// The items that hold each id given since the ids were cleared, so that an id changes over its own
// items rather than over every item of the part.
class IdHolders
{
public:
    // Gives an item without an id the id.
    void Give(CItemBase* item, std::uint32_t id)
    {
        item->SetID(id);
        m_holders[id].push_back(item);
    }
    // Every item with id from takes id to.
    void Change(std::uint32_t from, std::uint32_t to)
    {
        if (from == to)
            return;
        const auto found = m_holders.find(from);
        if (found == m_holders.end())
            return;
        std::vector<CItemBase*> moved = std::move(found->second);
        m_holders.erase(found);
        for (CItemBase* item : moved)
            item->SetID(to);
        std::vector<CItemBase*>& into = m_holders[to];
        if (into.empty())
            into = std::move(moved);
        else
            into.insert(into.end(), moved.begin(), moved.end());
    }

private:
    std::unordered_map<std::uint32_t, std::vector<CItemBase*>> m_holders;
};

// The virtual terminals in the order of the copper they stand for (lines, lands, surfaces, arcs,
// holes, vias, each list in its order: the order they are made in), each numbered by its place:
// those kept for their links and those made afresh stand as a part worked out from scratch has
// them, so that working the ids out again, or reading the part back, gives the same terminals.
void OrderVirtualTerminals(CPart& part, IdHolders& holders)
{
    std::unordered_map<std::uint32_t, std::size_t> firstAt;
    std::size_t index = 0;
    for (const int kind : {KIND_LINE, KIND_LAND, KIND_SUR, KIND_ARC, KIND_HOLE, KIND_VIA})
        for (CItemBase* item : *part.ListOf(kind))
            firstAt.emplace(item->GetID(), index++);
    std::vector<CTer*> virtuals;
    std::uint32_t real = 0;
    for (CItemBase* item : *part.ListOf(KIND_TER)) {
        CTer* ter = static_cast<CTer*>(item);
        if (ter->IsVirtualTer())
            virtuals.push_back(ter);
        else
            ++real;
    }
    const auto placeOf = [&firstAt](const CTer* ter) {
        const auto found = firstAt.find(ter->GetID());
        return found == firstAt.end() ? std::numeric_limits<std::size_t>::max() : found->second;
    };
    std::vector<CTer*> ordered = virtuals;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](const CTer* a, const CTer* b) { return placeOf(a) < placeOf(b); });
    bool inOrder = true;
    for (std::size_t i = 0; i < ordered.size(); ++i)
        inOrder = inOrder && ordered[i]->GetID() == real + 1 + i && ordered[i] == virtuals[i];
    if (inOrder)
        return;
    // Every id moved out of the way first, then to its place: two terminals may swap ids.
    for (CTer* ter : ordered)
        holders.Change(ter->GetID(), ter->GetID() + kAside);
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        CTer* ter = ordered[i];
        const auto id = static_cast<std::uint32_t>(real + 1 + i);
        holders.Change(ter->GetID() + kAside, id);
        ter->SetID(id);
        ter->GetNoText()->SetName(platform::Format("%d", static_cast<int>(id)));
        ter->GetNoText()->SetID(id);
    }
    // The list follows the numbers, as the sort by number leaves it.
    CItemList& ters = *part.ListOf(KIND_TER);
    std::vector<std::size_t> rank;
    for (CItemBase* item : ters) {
        const CTer* ter = static_cast<const CTer*>(item);
        rank.push_back(ter->IsVirtualTer() ? ters.GetCount() + ter->GetID() : rank.size());
    }
    SelectionSortByKey(ters, rank);
}

// Whether a line, arc, land, surface or text touches the item, by its own contact test.
int Touches(CItemBase* candidate, CItemBase* item)
{
    return VisitItem(*candidate, Overloaded{
                                     [&](CLine& line) { return line.CheckShort(item); },
                                     [&](CArc& arc) { return arc.CheckShort(item); },
                                     [&](CLand& land) { return land.CheckShort(item); },
                                     [&](CSur& sur) { return sur.CheckShort(item); },
                                     [&](CText& text) { return text.CheckShort(item); },
                                     [](OneOf<CPart, CVia, CHole, CTer> auto&) { return 0; },
                                 });
}

// The point a virtual terminal stands on for an item that no terminal claims.
CDPoint ReferencePoint(CItemBase* item)
{
    return VisitItem(*item, Overloaded{
                                [](CLine& line) { return line.GetStartPoint(); },
                                [](CLand& land) { return land.GetPoint(); },
                                [](CSur& sur) { return sur.GetPoint(); },
                                [](CArc& arc) { return arc.GetStartPoint(); },
                                [](CHole& hole) { return hole.GetPoint(); },
                                [](CVia& via) { return via.GetPoint(); },
                                [](OneOf<CPart, CText, CTer> auto&) { return CDPoint(); },
                            });
}

CDRect GrownRect(CDRect rect, double margin)
{
    rect.NormalizeRect();
    rect.InflateRect(margin);
    return rect;
}

// The rectangle that holds both (normalised ones).
CDRect UnionOfRects(const CDRect& a, const CDRect& b)
{
    return CDRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                  std::max(a.bottom, b.bottom));
}

// A rectangle no other meets.
CDRect NowhereRect()
{
    return CDRect(1.0, 1.0, -1.0, -1.0);
}

bool IsNowhereRect(const CDRect& rect)
{
    return rect.left > rect.right;
}

// The square a pad of the turret covers about its point (the hit test and the plane joint of a
// thermal reach no farther).
CDRect PadSquareRect(const CDPoint& point, double size)
{
    return CDRect(point, std::fabs(size) * 0.5);
}

// Where a terminal at a point may find an item by its hit test.
CDRect TerHitRect(CItemBase* item, int topPos, int bottomPos)
{
    return VisitItem(*item,
                     Overloaded{
                         [](CArc& arc) {
                             // An arc without width is hit as a hair, wider than its rectangle.
                             CDRect r = arc.GetBoundingRect();
                             r.NormalizeRect();
                             r.InflateRect(kTerHairHalfWidth);
                             return r;
                         },
                         [](CLand& land) { return PadSquareRect(land.GetPoint(), land.GetTurret().size1); },
                         [&](CVia& via) {
                             // Its land on the first or the last wiring layer.
                             CDRect r = NowhereRect();
                             for (const auto& [pos, bits] : {std::pair{topPos, 3}, std::pair{bottomPos, 5}}) {
                                 const int turret = via.GetTurret(bits, pos, 0);
                                 if (turret == 0)
                                     continue;
                                 const CLand land = via.LandWith(turret);
                                 const CDRect square = PadSquareRect(land.GetPoint(), land.GetTurret().size1);
                                 r = IsNowhereRect(r) ? square : UnionOfRects(r, square);
                             }
                             return r;
                         },
                         [](ItemClass auto& other) {
                             CItemBase& base = other;
                             CDRect r = base.GetBoundingRect();
                             r.NormalizeRect();
                             return r;
                         },
                     });
}

// A grid over one list of items by rectangles, giving the items near a rectangle in list order.
struct KindGrid
{
    std::vector<CItemBase*> items;
    std::unique_ptr<OrderedRectGrid> grid;

    // The items of the list that are anywhere (a via may have no land to be hit by), by their
    // rectangles.
    template <class RectOf> KindGrid(const std::vector<CItemBase*>& list, RectOf rectOf)
    {
        std::vector<CDRect> rects;
        for (CItemBase* item : list) {
            const CDRect rect = rectOf(item);
            if (IsNowhereRect(rect))
                continue;
            items.push_back(item);
            rects.push_back(rect);
        }
        grid = std::make_unique<OrderedRectGrid>(std::move(rects));
    }

    // Calls visit(item) for the items near the rectangle in list order, until it returns true;
    // whether it did.
    template <class Visit> bool FindNear(const CDRect& rect, Visit visit)
    {
        std::vector<int> found;
        int after = -1;
        for (bool more = true; more;) {
            found.clear();
            more = grid->Next(rect, after, kTerNearChunk, found);
            for (int index : found) {
                if (visit(items[static_cast<std::size_t>(index)]))
                    return true;
                after = index;
            }
        }
        return false;
    }
};

// What decides an item's contacts: its kind, its turret (or via) entry and its stored record, and a
// surface's fill. The fills of a layer's surfaces are made from their records before the layer's
// groups, so alike records give alike fills, but for the part's budget of fill lines: it may have
// refused some copies theirs. Those keep no fill lines and touch only through their outline.
std::string ContactKey(CItemBase* item)
{
    CArchive ar(CArchive::store);
    ar << static_cast<std::int32_t>(item->GetKind());
    // Field by field: the entries' padding holds whatever the copies' sources held.
    if (item->GetKind() == KIND_VIA) {
        const tagVIA via = item->GetVia();
        ar << via.drill;
        ar.Write(via.lands.data(), via.lands.size());
    } else {
        const tagTURRET turret = item->GetTurret();
        ar << turret.shape << turret.size1 << turret.size2;
    }
    VisitItem(*item,
              Overloaded{
                  [&](CSur& sur) {
                      sur.Serialize(ar, 6, 1);
                      ar << static_cast<std::int32_t>(sur.GetSurLineCount());
                  },
                  [&](CVia& via) {
                      // Without the ids an earlier layer's spreading gave it: they touch nothing.
                      CVia plain(via);
                      plain.SetID(0);
                      plain.ResetLayerID();
                      plain.Serialize(ar, 6);
                  },
                  [&](OneOf<CLine, CLand, CArc, CText, CHole> auto& other) { other.Serialize(ar, 6); },
                  [](OneOf<CPart, CTer> auto&) {},
              });
    const std::vector<std::uint8_t>& bytes = ar.Data();
    return std::string(bytes.begin(), bytes.end());
}

std::vector<CItemBase*> ListItems(CItemList& list)
{
    std::vector<CItemBase*> items;
    items.reserve(static_cast<std::size_t>(list.GetCount()));
    for (CItemBase* item : list)
        items.push_back(item);
    return items;
}

// Whether the item is copper on a wiring layer that touches the hole (or a thermal on a plane
// layer that the hole reaches into).
bool PlatesHole(CItemBase* item, CHole* hole, DocumentServices* doc)
{
    const int pos = doc->GetWireLayerPos(item->GetLayerNo(), true);
    return VisitItem(*item, Overloaded{
                                [&](OneOf<CLine, CArc, CSur, CText> auto& copper) {
                                    return pos > 0 && copper.CheckShort(hole) != 0;
                                },
                                [&](CLand& land) {
                                    const tagTURRET turret = land.GetTurret();
                                    const bool thermal = turret.shape == TURRET_THERMAL;
                                    if (pos > 0 && !thermal && land.CheckShort(hole))
                                        return true;
                                    // A thermal joins the hole only on a plane layer, through its
                                    // spokes. The pad's contact test never lets a thermal touch a
                                    // hole, so the hole counts when it reaches into the thermal's
                                    // outer circle.
                                    if (pos < 0 && thermal) {
                                        double diameter = 0.0, width = 0.0, radius = 0.0, angle = 0.0;
                                        hole->GetSHoleData(diameter, width, radius, angle);
                                        const double reach = (turret.size1 + diameter) * 0.5;
                                        return land.GetPoint().GetLength(hole->GetPoint()) < reach;
                                    }
                                    return false;
                                },
                                [](ItemClass auto&) { return false; },
                            });
}

} // namespace

// The items of one wiring layer that the flood works on, kind by kind in the order they were
// gathered, with the via test's arguments of that layer; and for the flood, each kind's grid of
// the rectangles its tests start from (a via's its land on the layer: a via without one touches
// nothing there and is left out), with the place in its kind of each grid entry.
struct PartTerminalIds::FloodArray
{
    std::vector<CItemBase*> lines, lands, arcs, vias, texts, holes, surs;
    int wirePos = 0;
    int sheetType = 0;
    IdHolders* holders = nullptr;

    static constexpr int kViaRange = 5;
    static constexpr int kHoleRange = 6;
    static constexpr int kRangeCount = 7;
    // The kinds in the order a spreading step tests them.
    std::array<std::vector<CItemBase*>*, kRangeCount> ranges{};
    std::array<std::unique_ptr<OrderedRectGrid>, kRangeCount> grids;
    std::array<std::vector<int>, kRangeCount> places;
    // What each arc's copper reaches about its centre: most pairs of huge arcs whose rectangles
    // meet (a stack of concentric circles) are told apart by these alone. And the arcs again by the
    // ring about one centre (the largest arc's) that the copper of their chords lies in: the grid
    // finds every circle of such a stack near every other, this only its neighbours.
    std::vector<ArcChordFilter::Ring> arcRings;
    CDPoint pivot;
    double largestRing = 0.0, widestCap = 0.0;
    std::unique_ptr<OrderedIntervalIndex> arcsByRing;
    std::vector<CDRect> arcRects;
    // Each item's class of copies; per class, the place in the plain kinds (range, then number in
    // its grid) up to which its copies have tested every item, and which vias and holes touch it.
    struct Place
    {
        int range = 0;
        int index = -1;
        bool operator<(const Place& other) const
        {
            return range != other.range ? range < other.range : index < other.index;
        }
    };
    std::array<std::vector<int>, kRangeCount> classOf; // by range and place in it
    std::vector<Place> tested;
    std::vector<bool> copied; // the class has more than one item
    std::unordered_map<std::uint64_t, bool> padTouches;
    std::unordered_map<std::uint64_t, bool> copyTouches; // by the two classes

    bool Empty() const
    {
        return lines.empty() && lands.empty() && arcs.empty() && vias.empty() && texts.empty() &&
               holes.empty() && surs.empty();
    }

    // The rectangle of a via's land on this layer.
    CDRect ViaRect(const CVia& via) const
    {
        const int turret = via.GetTurret(sheetType, wirePos, 1);
        return turret == 0 ? NowhereRect() : via.LandWith(turret).GetBoundingRect();
    }

    void MakeGrids()
    {
        ranges = {&lines, &arcs, &lands, &surs, &texts, &vias, &holes};
        MakeClasses();
        arcRings.reserve(arcs.size());
        for (CItemBase* arc : arcs)
            arcRings.push_back(ArcChordFilter::RingOf(*static_cast<CArc*>(arc)));
        MakeRingIndex();
        for (std::size_t r = 0; r < ranges.size(); ++r) {
            const std::vector<CItemBase*>& items = *ranges[r];
            std::vector<CDRect> rects;
            rects.reserve(items.size());
            places[r].reserve(items.size());
            for (std::size_t i = 0; i < items.size(); ++i) {
                CDRect rect = items[i]->GetBoundingRect();
                if (r == kViaRange) {
                    rect = ViaRect(*static_cast<CVia*>(items[i]));
                    if (IsNowhereRect(rect))
                        continue;
                }
                rects.push_back(rect);
                places[r].push_back(static_cast<int>(i));
            }
            grids[r] = std::make_unique<OrderedRectGrid>(std::move(rects));
        }
    }

    void MakeClasses()
    {
        // Copies share their kind and rectangle: only items that share both are told apart by their
        // records, each other item is a class of its own.
        struct Entry
        {
            std::uint64_t hash;
            int range, index;
        };
        std::vector<Entry> entries;
        for (std::size_t r = 0; r < ranges.size(); ++r) {
            const std::vector<CItemBase*>& items = *ranges[r];
            classOf[r].assign(items.size(), -1);
            for (std::size_t i = 0; i < items.size(); ++i)
                entries.push_back({RectHash(*items[i]), static_cast<int>(r), static_cast<int>(i)});
        }
        std::sort(entries.begin(), entries.end(),
                  [](const Entry& a, const Entry& b) { return a.hash < b.hash; });
        std::vector<int> members;
        for (std::size_t b = 0, e = 0; b < entries.size(); b = e) {
            for (e = b + 1; e < entries.size() && entries[e].hash == entries[b].hash;)
                ++e;
            std::unordered_map<std::string, int> byKey;
            for (std::size_t k = b; k < e; ++k) {
                const Entry& entry = entries[k];
                const auto r = static_cast<std::size_t>(entry.range),
                           i = static_cast<std::size_t>(entry.index);
                int& of = classOf[r][i];
                if (e - b == 1) {
                    of = static_cast<int>(members.size());
                    members.push_back(1);
                    continue;
                }
                const auto [at, added] =
                    byKey.emplace(ContactKey((*ranges[r])[i]), static_cast<int>(members.size()));
                if (added)
                    members.push_back(0);
                of = at->second;
                ++members[static_cast<std::size_t>(of)];
            }
        }
        tested.assign(members.size(), Place{});
        copied.assign(members.size(), false);
        for (std::size_t c = 0; c < members.size(); ++c)
            copied[c] = members[c] > 1;
    }

    static std::uint64_t RectHash(CItemBase& item)
    {
        const CDRect& r = item.GetBoundingRect();
        std::uint64_t hash = static_cast<std::uint64_t>(item.GetKind());
        for (const double v : {r.left, r.top, r.right, r.bottom}) {
            std::uint64_t bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            hash = (hash ^ bits) * 0x100000001B3ull + (hash >> 29);
        }
        return hash;
    }

    // Whether the via or hole at that place (of class padClass) touches the item (of that class),
    // each class asking once; a pad that has copies answers for all of them, so that a run of
    // copies of a via beside a run of copies of an item costs one test.
    template <class Test> bool PadTouches(int itemClass, int range, int index, int padClass, Test test)
    {
        const bool padCopied = copied[static_cast<std::size_t>(padClass)];
        if (!copied[static_cast<std::size_t>(itemClass)] && !padCopied)
            return test();
        const std::uint32_t pad = padCopied ? (1u << 27) | static_cast<std::uint32_t>(padClass)
                                            : static_cast<std::uint32_t>(index);
        return Remembered(padTouches,
                          (static_cast<std::uint64_t>(itemClass) << 32) | (static_cast<std::uint64_t>(range) << 28) | pad,
                          test);
    }

    // Whether an item of the other class touches the item (of that class): a copy of an item
    // already tested answers as it did, so a run of copies beside an item costs one test.
    template <class Test> bool CopyTouches(int itemClass, int otherClass, Test test)
    {
        if (!copied[static_cast<std::size_t>(otherClass)])
            return test();
        return Remembered(copyTouches,
                          (static_cast<std::uint64_t>(itemClass) << 32) | static_cast<std::uint32_t>(otherClass), test);
    }

    template <class Test> static bool Remembered(std::unordered_map<std::uint64_t, bool>& answers,
                                                 std::uint64_t key, Test test)
    {
        const auto found = answers.find(key);
        if (found != answers.end())
            return found->second;
        const bool touch = test();
        answers.emplace(key, touch);
        return touch;
    }

    void MakeRingIndex()
    {
        const ArcChordFilter::Ring* largest = nullptr;
        for (const ArcChordFilter::Ring& ring : arcRings) {
            if (ring.usable && (!largest || ring.radius > largest->radius))
                largest = &ring;
            widestCap = std::max(widestCap, ring.capRadius);
            if (ring.usable)
                largestRing = std::max(largestRing, ring.size);
        }
        if (largest)
            pivot = largest->centre;
        // The chords of an arc lie within a sagitta inside its circle and a chord's reach about it;
        // seen from the pivot, within its distance more either way. An arc the bounds do not hold
        // for is near every query.
        constexpr double kEverywhere = std::numeric_limits<double>::infinity();
        std::vector<OrderedIntervalIndex::Interval> rings;
        rings.reserve(arcRings.size());
        for (const ArcChordFilter::Ring& ring : arcRings) {
            if (!ring.usable || !(ring.radius > 0.0)) {
                rings.push_back({-kEverywhere, kEverywhere});
                continue;
            }
            const double off = ring.centre.GetLength(pivot);
            const double rounding = kTerRingRounding * (ring.size + off);
            rings.push_back({ring.radius - off - ring.sagitta - ring.width - rounding,
                             ring.radius + off + ring.width + rounding});
        }
        arcsByRing = std::make_unique<OrderedIntervalIndex>(std::move(rings));
        arcRects.reserve(arcs.size());
        for (CItemBase* arc : arcs) {
            CDRect rect = arc->GetBoundingRect();
            rect.NormalizeRect();
            arcRects.push_back(rect);
        }
    }

    // The arcs after `after` near the arc of the ring whose copper lies in `near`, by their rings
    // about the pivot, when few; whether it found them so (into out, with whether more may follow).
    bool ArcsNearRing(const ArcChordFilter::Ring& ring, const CDRect& near, int after, std::vector<int>& out,
                      bool& more)
    {
        // The tolerance of any arc's chords against this arc.
        const double slack = ArcChordFilter::Slack(largestRing, widestCap, ring);
        if (!(slack >= 0.0) || !std::isfinite(slack))
            return false;
        const double off = ring.centre.GetLength(pivot);
        const double rounding = kTerRingRounding * (ring.size + largestRing + off);
        const double lo = ring.radius - ring.reach - off - slack - rounding;
        const double hi = ring.radius + ring.reach + off + slack + rounding;
        if (!std::isfinite(lo) || !std::isfinite(hi) || arcsByRing->Count(lo, hi) > kTerRingFew)
            return false;
        more = arcsByRing->Next(lo, hi, after, kTerNearChunk, out, [&](int index) {
            const CDRect& r = arcRects[static_cast<std::size_t>(index)];
            return std::max(r.left, near.left) <= std::min(r.right, near.right) &&
                   std::max(r.top, near.top) <= std::min(r.bottom, near.bottom);
        });
        return true;
    }

    void Retire(int range, int index)
    {
        grids[static_cast<std::size_t>(range)]->Retire(index);
        if (range == 1)
            arcsByRing->Retire(index);
    }
};

void PartTerminalIds::ReCalcTerID(DocumentServices* doc)
{
    SortTer();
    // One index of each surface's fill lines serves the groups, the terminals' claims and the holes.
    const FillLineScope fills;
    ResetTerID(doc);
    MarkThroughHoles(doc);
    PartGeometry(m_part).CalcNetBoundRect(doc);
}

void PartTerminalIds::SortTer()
{
    // The selection sort by CTer::operator<, with each terminal's key worked out once.
    struct Key
    {
        bool real;
        std::string prefix;
        int number;
        bool operator<(const Key& other) const
        {
            if (real != other.real)
                return real;
            const int c = platform::MbsICmp(prefix, other.prefix);
            if (c != 0)
                return c < 0;
            return number < other.number;
        }
    };
    CItemList& list = List(KIND_TER);
    std::vector<Key> keys;
    keys.reserve(static_cast<std::size_t>(list.GetCount()));
    for (CItemBase* item : list) {
        const CTer* ter = static_cast<const CTer*>(item);
        Key key{!ter->IsVirtualTer(), std::string(), 0};
        ter->GetNo(key.prefix, &key.number);
        keys.push_back(std::move(key));
    }
    SelectionSortByKey(list, keys);
}

void PartTerminalIds::ResetTerID(DocumentServices* doc)
{
    // A virtual terminal that no copper group links is made again below from the copper it
    // stands for; were it kept until after the claims, that copper would keep the id of a terminal
    // that no longer exists. One just read keeps the mark of the links its record names: they are
    // made once the board is loaded, terminal by terminal in reading order.
    for (POSITION pos = List(KIND_TER).GetHeadPosition(); pos;) {
        const POSITION at = pos;
        const CTer* ter = static_cast<const CTer*>(List(KIND_TER).GetNext(pos));
        if (ter->IsVirtualTer() && ter->IsNetEmpty() && !(ter->GetType() & TER_HAS_NETLINE))
            List(KIND_TER).RemoveAt(at);
    }

    // The copper a kept virtual terminal stands for: the items that carry its id (a part read back
    // carries the ids it was saved with). Its point alone may not tell: the lands of a pad's two
    // sides share it.
    platform::AddressMap<const CTer*, std::uint32_t> keptId;
    for (CItemBase* item : List(KIND_TER))
        if (const CTer* ter = static_cast<const CTer*>(item); ter->IsVirtualTer() && ter->GetID() != 0)
            keptId.emplace(ter, ter->GetID());
    platform::AddressMap<const CItemBase*, std::uint32_t> stoodFor;
    std::uint32_t n = 0;
    for (CItemBase* item : List(KIND_TER))
        static_cast<CTer*>(item)->SetID(++n);
    m_part.SetNetCount(n);
    for (CItemList* list : {&List(KIND_LINE), &List(KIND_LAND), &List(KIND_ARC), &List(KIND_TEXT),
                            &List(KIND_SUR), &List(KIND_HOLE), &List(KIND_VIA)})
        for (CItemBase* item : *list) {
            if (!keptId.empty() && item->GetID() != 0)
                stoodFor.emplace(item, item->GetID());
            item->SetID(0);
        }
    if (!doc)
        return;

    IdHolders holders;
    const bool side = m_part.IsPartSide();
    const tagPARTLAYER holePair = doc->GetPartLayer(PL_HOLE);
    const int holeLayer = side ? holePair.layerA : holePair.layerB;
    const int wireCount = doc->GetWireLayerCount();
    std::uint32_t counter = n;
    for (int w = 1; w <= wireCount; ++w) {
        const int layer = doc->GetWireLayer(w);
        const CSheet* sheet = layer >= 0 && layer < LAYER_MAX ? doc->GetBoardSheet(layer) : nullptr;
        const int sheetType = sheet ? sheet->GetType() : 0;
        // Plane layers join copper through thermals, not by touching: they take no part.
        if ((sheetType & 0x8) || doc->GetWireLayerPos(layer, false) < 0)
            continue;
        FloodArray array;
        array.wirePos = w;
        array.sheetType = sheetType;
        array.holders = &holders;
        GetItemPtr(array, layer, holeLayer);
        if (array.Empty())
            continue;
        // A fill already made from the surface as it stands (an earlier read) is the one a fill
        // made now would make.
        for (CItemBase* item : array.surs)
            SurFill(*static_cast<CSur*>(item)).MakeSurLineIfStale();
        const FillLineScope fills;
        counter = MakeGroup(array, counter);
    }

    // Each terminal claims the copper under it: the first item with an id that its point hits,
    // lines first, then arcs, lands, surfaces, vias and holes, each kind in list order.
    const FillLineScope claims;
    const tagPARTLAYER termPair = doc->GetPartLayer(PL_TERM);
    std::vector<KindGrid> kinds;
    for (int kind : {KIND_LINE, KIND_ARC, KIND_LAND, KIND_SUR, KIND_VIA, KIND_HOLE})
        kinds.emplace_back(ListItems(List(kind)),
                           [&](CItemBase* item) { return TerHitRect(item, 1, wireCount); });
    // Ids up to the terminals' count are claimed ones. A virtual terminal kept for its links (the
    // real terminals claim first) takes only copper no terminal claimed: on a pad it shares with a
    // real terminal, it stands for the side the real one did not take.
    const std::uint32_t terminals = m_part.GetNetCount();
    for (CItemBase* item : List(KIND_TER)) {
        CTer* ter = static_cast<CTer*>(item);
        const CDPoint& p = ter->GetPoint();
        const bool top = ter->GetLayerNo() == termPair.layerA;
        const bool kept = ter->IsVirtualTer() != 0;
        const CDRect at = GrownRect(CDRect(p, p), kTerNearMargin);
        CItemBase* found = nullptr;
        // A kept virtual terminal asks first for the copper it stood for.
        const auto was = keptId.find(ter);
        bool own = kept && was != keptId.end();
        const auto hits = [&](CItemBase* i) {
            if (!i->GetID() || (kept && i->GetID() <= terminals))
                return false;
            if (own) {
                const auto stood = stoodFor.find(i);
                if (stood == stoodFor.end() || stood->second != was->second)
                    return false;
            }
            const bool hit = VisitItem(
                *i, Overloaded{
                        [&](OneOf<CLine, CLand, CHole> auto& pad) { return pad.CheckPoint(p) != 0; },
                        [&](CArc& arc) { return arc.CheckPoint(p); },
                        [&](CSur& sur) { return sur.CheckPoint(p, false); },
                        [&](CVia& via) { return via.CheckPoint(top ? 1 : wireCount, top ? 3 : 5, p) != 0; },
                        [](OneOf<CPart, CText, CTer> auto&) { return false; },
                    });
            if (hit)
                found = i;
            return hit;
        };
        for (KindGrid& kind : kinds)
            if (kind.FindNear(at, hits))
                break;
        if (!found && own) {
            own = false;
            for (KindGrid& kind : kinds)
                if (kind.FindNear(at, hits))
                    break;
        }
        if (found)
            holders.Change(found->GetID(), ter->GetID());
    }

    // Copper that no terminal claimed gets a virtual terminal of its own. The groups' ids run on
    // from the claimed ones, so a terminal's new id may be one that a group not yet reached still
    // holds: the groups are renamed once every terminal is made, by way of ids out of the way.
    const int terLayer = side ? termPair.layerA : termPair.layerB;
    const std::uint32_t claimed = m_part.GetNetCount();
    std::unordered_set<std::uint32_t> madeFor;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> renames;
    for (CItemList* list : {&List(KIND_LINE), &List(KIND_LAND), &List(KIND_SUR), &List(KIND_ARC),
                            &List(KIND_HOLE), &List(KIND_VIA)}) {
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            CItemBase* item = list->GetNext(pos);
            if (item->GetID() <= claimed || madeFor.contains(item->GetID()))
                continue;
            m_part.SetNetCount(m_part.GetNetCount() + 1);
            const std::uint32_t id = m_part.GetNetCount();
            madeFor.insert(item->GetID());
            renames.emplace_back(item->GetID(), id);
            const CDPoint point = ReferencePoint(item);
            CText number(platform::Format("%d", static_cast<int>(id)), point, 0);
            number.SetSize(64);
            number.SetID(id);
            number.SetLayerNo(terLayer);
            CTer* ter = m_part.NewTer(point, number);
            ter->SetVirtualTer();
            ter->SetID(id);
            ter->SetLayerNo(terLayer);
        }
    }
    // A text that touches no copper keeps an id of its own; the count of groups before it, which
    // a part read back (its virtual terminals now claiming) does not repeat, would give it another
    // each time: the ids are numbered on from the terminals, in the list's order.
    std::uint32_t nextOwn = m_part.GetNetCount();
    for (CItemBase* text : List(KIND_TEXT))
        if (text->GetID() > claimed && madeFor.insert(text->GetID()).second)
            renames.emplace_back(text->GetID(), ++nextOwn);
    for (const auto& [from, to] : renames)
        holders.Change(from, from + kAside);
    for (const auto& [from, to] : renames)
        holders.Change(from + kAside, to);
    OrderVirtualTerminals(m_part, holders);
}

void PartTerminalIds::GetItemPtr(FloodArray& array, int layer, int holeLayer)
{
    for (CItemBase* item : List(KIND_LINE))
        if (item->GetLayerNo() == layer)
            array.lines.push_back(item);
    for (CItemBase* item : List(KIND_LAND))
        if (item->GetLayerNo() == layer)
            array.lands.push_back(item);
    for (CItemBase* item : List(KIND_ARC))
        if (item->GetLayerNo() == layer)
            array.arcs.push_back(item);
    for (CItemBase* item : List(KIND_VIA))
        array.vias.push_back(item);
    for (CItemBase* item : List(KIND_TEXT))
        if (item->GetLayerNo() == layer)
            array.texts.push_back(item);
    for (CItemBase* item : List(KIND_HOLE))
        if (item->GetLayerNo() == holeLayer)
            array.holes.push_back(item);
    for (CItemBase* item : List(KIND_SUR))
        if (item->GetLayerNo() == layer)
            array.surs.push_back(item);
}

std::uint32_t PartTerminalIds::MakeGroup(FloodArray& array, std::uint32_t next)
{
    array.MakeGrids();
    // The kinds that take an id only once: their seeds, by range.
    for (const int r : {0, 1, 2, 3}) {
        const std::vector<CItemBase*>& kind = *array.ranges[static_cast<std::size_t>(r)];
        for (std::size_t i = 0; i < kind.size(); ++i)
            if (kind[i]->GetID() == 0) {
                array.holders->Give(kind[i], ++next);
                array.Retire(r, static_cast<int>(i));
                SetIDSub(kind[i], array, r == 1 ? &array.arcRings[i] : nullptr, array.classOf[r][i]);
            }
    }
    // A via or hole spreads its id on every layer, also one it was given on an earlier one.
    for (const int r : {FloodArray::kViaRange, FloodArray::kHoleRange}) {
        const std::vector<CItemBase*>& kind = *array.ranges[static_cast<std::size_t>(r)];
        for (std::size_t i = 0; i < kind.size(); ++i) {
            if (kind[i]->GetID() == 0)
                array.holders->Give(kind[i], ++next);
            SetIDSub(kind[i], array, nullptr, array.classOf[static_cast<std::size_t>(r)][i]);
        }
    }
    for (std::size_t i = 0; i < array.texts.size(); ++i)
        if (array.texts[i]->GetID() == 0) {
            array.holders->Give(array.texts[i], ++next);
            array.Retire(4, static_cast<int>(i));
            SetIDSub(array.texts[i], array, nullptr, array.classOf[4][i]);
        }
    return next;
}

void PartTerminalIds::SetIDSub(CItemBase* start, FloodArray& array, const ArcChordFilter::Ring* startRing,
                               int startCopies)
{
    // Depth first, as a recursion would go, with an explicit stack: each frame keeps the item it
    // spreads from, the id it spreads (which the via step may lower) and where its scan stands.
    // The scan runs through the lines, arcs, lands, surfaces and texts (plain spreading), then the
    // vias, then the holes, each in list order; the grids give only the items near the frame's,
    // a few at a time, into one buffer that the frames share as they share the stack.
    constexpr int kViaRange = FloodArray::kViaRange;
    constexpr int kHoleRange = FloodArray::kHoleRange;
    constexpr int kRangeCount = FloodArray::kRangeCount;
    struct Frame
    {
        CItemBase* item;
        std::uint32_t id;
        int range;
        int after;              // the last item of the range taken, by its number in the range's grid
        std::size_t begin, pos; // the frame's items near in the buffer, and the next one
        bool more;              // the grid may have more items near
        CDRect plain;           // where the plain kinds' tests start from
        CDRect pads;            // where the via and hole tests start from (a via's land)
        const ArcChordFilter::Ring* ring; // an arc's reach about its centre
        int copies;                       // the item's class of copies
    };
    using Place = FloodArray::Place;
    std::vector<Frame> stack;
    std::vector<int> buffer;
    const auto push = [&](CItemBase* item, std::uint32_t id, const ArcChordFilter::Ring* ring, int copies) {
        const CVia* via = ItemAs<CVia>(item);
        const CDRect own = item->GetBoundingRect();
        const CDRect pads = via ? array.ViaRect(*via) : own;
        stack.push_back({item, id, 0, -1, buffer.size(), buffer.size(), true, GrownRect(own, kTerNearMargin),
                         IsNowhereRect(pads) ? pads : GrownRect(pads, kTerNearMargin), ring, copies});
    };
    push(start, start->GetID(), startRing, startCopies);
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.range == kRangeCount) {
            buffer.resize(f.begin);
            stack.pop_back();
            continue;
        }
        if (f.pos == buffer.size()) {
            buffer.resize(f.begin);
            f.pos = f.begin;
            // The copies of the item have tested the plain kinds up to there.
            if (f.range < kViaRange) {
                const Place& done = array.tested[static_cast<std::size_t>(f.copies)];
                if (Place{f.range, f.after} < done) {
                    f.range = done.range;
                    f.after = done.index;
                    f.more = true;
                    continue;
                }
            }
            const CDRect& near = f.range < kViaRange ? f.plain : f.pads;
            if (!f.more || IsNowhereRect(near))
                f.more = false;
            else if (!(f.range == 1 && f.ring && array.ArcsNearRing(*f.ring, near, f.after, buffer, f.more)))
                f.more = array.grids[static_cast<std::size_t>(f.range)]->Next(near, f.after, kTerNearChunk,
                                                                              buffer);
            if (f.pos == buffer.size()) {
                ++f.range;
                f.after = -1;
                f.more = true;
                if (f.range <= kViaRange) {
                    Place& done = array.tested[static_cast<std::size_t>(f.copies)];
                    done = std::max(done, Place{f.range, -1});
                }
            }
            continue;
        }
        const int index = buffer[f.pos++];
        f.after = index;
        const int range = f.range;
        const std::size_t r = static_cast<std::size_t>(range);
        const std::size_t at = static_cast<std::size_t>(array.places[r][static_cast<std::size_t>(index)]);
        CItemBase* other = (*array.ranges[r])[at];
        const int copies = array.classOf[r][at];
        CItemBase* item = f.item;
        const std::uint32_t a = f.id;
        if (range < kViaRange) {
            Place& done = array.tested[static_cast<std::size_t>(f.copies)];
            if (!(done < Place{range, index}))
                continue;
            done = Place{range, index};
            if (other->GetID() != 0)
                continue;
            // An arc against an arc: their rings alone may tell them apart.
            const ArcChordFilter::Ring* ring =
                range == 1 ? &array.arcRings[static_cast<std::size_t>(index)] : nullptr;
            if (ring && f.ring && !ArcChordFilter::MayTouch(*ring, *f.ring))
                continue;
            if (array.CopyTouches(f.copies, copies, [&] { return Touches(other, item) != 0; })) {
                array.holders->Give(other, a);
                array.Retire(range, index);
                push(other, a, ring, copies);
            }
            continue;
        }
        if (other == item)
            continue;
        const std::uint32_t theirs = other->GetID();
        if (range == kViaRange) {
            if (theirs == a || !array.PadTouches(f.copies, range, index, copies, [&] {
                    return static_cast<CVia*>(other)->CheckShort(array.wirePos, array.sheetType, item) != 0;
                }))
                continue;
            if (theirs == 0) {
                array.holders->Give(other, a);
                push(other, a, nullptr, copies);
            } else if (theirs < a) {
                array.holders->Change(a, theirs);
                f.id = theirs;
            } else {
                push(other, theirs, nullptr, copies);
            }
            continue;
        }
        if (range == kHoleRange) {
            if (theirs == a)
                continue;
            CHole* hole = static_cast<CHole*>(other);
            const CVia* via = ItemAs<CVia>(item);
            const bool touch = array.PadTouches(f.copies, range, index, copies, [&] {
                return via ? via->CheckShort(array.wirePos, array.sheetType, hole) != 0
                           : hole->CheckShort(item) != 0;
            });
            if (!touch)
                continue;
            if (theirs == 0) {
                array.holders->Give(hole, a);
            } else if (theirs < a) {
                // The merged group lives on under the lower id; later holes of this step take it.
                array.holders->Change(a, theirs);
                f.id = theirs;
            }
            push(hole, hole->GetID(), nullptr, copies);
        }
    }
}

void PartTerminalIds::ChangeID(std::uint32_t from, std::uint32_t to)
{
    if (from == to)
        return;
    for (CItemList* list : {&List(KIND_LINE), &List(KIND_ARC), &List(KIND_LAND), &List(KIND_SUR),
                            &List(KIND_TEXT), &List(KIND_VIA), &List(KIND_HOLE)})
        for (CItemBase* item : *list)
            if (item->GetID() == from)
                item->SetID(to);
}

bool PartTerminalIds::CheckTH(CHole* hole, DocumentServices* doc)
{
    if (!hole || !doc)
        return false;
    for (const int kind : {KIND_LINE, KIND_ARC, KIND_SUR, KIND_TEXT, KIND_LAND})
        for (CItemBase* item : List(kind))
            if (PlatesHole(item, hole, doc))
                return true;
    return false;
}

void PartTerminalIds::MarkThroughHoles(DocumentServices* doc)
{
    // CheckTH for every hole, each asking only the copper near it.
    std::vector<CItemBase*> copper;
    for (const int kind : {KIND_LINE, KIND_ARC, KIND_SUR, KIND_TEXT, KIND_LAND})
        for (CItemBase* item : List(kind))
            copper.push_back(item);
    KindGrid near(copper, [](CItemBase* item) {
        CDRect r = item->GetBoundingRect();
        r.NormalizeRect();
        if (const CLand* land = ItemAs<CLand>(item))
            r = UnionOfRects(r, PadSquareRect(land->GetPoint(), land->GetTurret().size1));
        return r;
    });
    const FillLineScope fills;
    for (CItemBase* item : List(KIND_HOLE)) {
        CHole* hole = static_cast<CHole*>(item);
        bool through = false;
        if (doc) {
            double diameter = 0.0, width = 0.0, radius = 0.0, angle = 0.0;
            hole->GetSHoleData(diameter, width, radius, angle);
            CDRect reach = hole->GetBoundingRect();
            reach.NormalizeRect();
            reach = UnionOfRects(reach, PadSquareRect(hole->GetPoint(), diameter));
            through = near.FindNear(GrownRect(reach, kTerNearMargin),
                                    [&](CItemBase* copperItem) { return PlatesHole(copperItem, hole, doc); });
        }
        hole->ModifyType(through ? HOLE_THROUGH : 0, HOLE_THROUGH);
    }
}

int PartTerminalIds::GetLayerCount(int layer, int flags, int kind)
{
    auto onLayer = [layer](const CItemList& list) {
        int n = 0;
        for (const CItemBase* item : list)
            if (item->GetLayerNo() == layer)
                ++n;
        return n;
    };
    auto visibleTexts = [layer](const CItemList& list) {
        int n = 0;
        for (const CItemBase* item : list)
            if (item->GetLayerNo() == layer && static_cast<const CText*>(item)->IsDisp())
                ++n;
        return n;
    };
    const int vias = List(KIND_VIA).GetCount();
    switch (kind) {
    case 0: {
        int n = (flags & 0x10001) ? vias : 0;
        for (const CItemList* list : {&List(KIND_TER), &List(KIND_LAND), &List(KIND_LINE), &List(KIND_ARC),
                                      &List(KIND_SUR), &List(KIND_HOLE)})
            n += onLayer(*list);
        n += visibleTexts(List(KIND_TEXT));
        if ((*m_part.GetPartNameText()).IsDisp() && (*m_part.GetPartNameText()).GetLayerNo() == layer)
            ++n;
        for (const CText* text : {&(*m_part.GetRefNameText()), &(*m_part.GetValNameText())})
            if (!text->GetName().empty() && text->IsDisp() && text->GetLayerNo() == layer)
                ++n;
        return n;
    }
    case ID_INPUT_LAND:
        return ((flags & 0x1) ? vias : 0) + onLayer(List(KIND_LAND));
    case ID_INPUT_HOLE:
        return ((flags & 0x10000) ? vias : 0) + onLayer(List(KIND_HOLE));
    case ID_INPUT_TER:
        return onLayer(List(KIND_TER));
    case ID_INPUT_LINE:
        return onLayer(List(KIND_LINE));
    case ID_INPUT_ARC:
        return onLayer(List(KIND_ARC));
    case ID_INPUT_SUR:
        return onLayer(List(KIND_SUR));
    case ID_INPUT_TEXT:
        return visibleTexts(List(KIND_TEXT));
    default:
        return 0;
    }
}

CItemList& PartTerminalIds::List(int kind)
{
    return *m_part.ListOf(kind);
}
