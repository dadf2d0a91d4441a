// The layer sheet's copper groups and net ids: giving ids to touching copper, building the groups
// from the ids, keeping ids and groups consistent after loading and editing, and the connectivity
// steps of the sheet's generic operations (installed as its hooks).

#include "model/sheet/CopperGroups.h"

#include "model/sheet/GroupPieces.h"

#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/ItemVisit.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/PartCopper.h"
#include "model/items/PartTerminals.h"
#include "model/items/Sur.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/net/NetFill.h"
#include "model/net/NetLine.h"
#include "model/net/NetMemberIndex.h"
#include "model/net/RectGrid.h"
#include "model/net/ScratchVector.h"
#include "model/services/DocumentServices.h"
#include "model/sheet/HoleOnCopper.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetItems.h"
#include "model/sheet/SheetCopperFill.h"
#include "model/sheet/SheetPlane.h"
#include "model/sheet/TerminalContacts.h"
#include "platform/AddressHash.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

constexpr double kSpreadMargin = SheetCopperFill::kSpreadMargin;

// Copper groups of this many members and more are filed in a grid while groups are merged.
constexpr std::uint32_t kIndexFrom = 24;
// A large group is tested against at least this many new pieces through the sheets' places before
// it is filed for the pass.
constexpr std::size_t kWalkedPieces = 4;
// A pass that makes this few new groups finds the groups near each through the sheet's list: a
// grid of every group of a large board for the pass costs more than a few look-ups.
constexpr std::size_t kListedGroups = 4;
// The pieces of a sheet and the members of a new group, kept between passes.
struct KeptPieces;
struct KeptMembers;
struct KeptKnown;
using PieceScratch = ScratchVector<CItemBase*, KeptPieces>;
using GroupMemberScratch = ScratchVector<CItemBase*, KeptMembers>;
using KnownScratch = ScratchVector<NetMemberIndex::Known, KeptKnown>;

// The holes of every hole sheet, each once.
std::vector<CHole*> DocumentHoles(CSheet& sheet)
{
    std::vector<CHole*> holes;
    platform::AddressSet<const CHole*> seen;
    for (CSheet* holeSheet : HoleSheets(sheet))
        ForEach<CHole>(*holeSheet, KIND_HOLE, [&](CHole* hole) {
            if (seen.insert(hole).second)
                holes.push_back(hole);
        });
    return holes;
}

// Takes the terminal out of every group it is linked to, both ways.
void UnlinkTer(CTer* ter)
{
    std::vector<CNetLine*> groups;
    for (CTer::NetLinePos pos = ter->GetFirstNetLinePos(); pos;)
        groups.push_back(ter->GetNextNetLine(pos));
    for (CNetLine* group : groups)
        group->RemoveItem(ter);
    ter->RemoveAllNetLine();
}

void UnlinkPartTers(CPart* part)
{
    for (POSITION pos = part->GetFirstTerPos(); pos;)
        UnlinkTer(part->GetNextTer(pos));
}

// The part's terminals bound to no net: the binding gives a placed part's theirs again.
void UnbindPartTers(CPart& part)
{
    for (POSITION pos = part.GetFirstTerPos(); pos;)
        part.GetNextTer(pos)->SetNetID(0);
}

// Takes a via or hole out of the groups of every wiring layer on which it carries an id.
template <class T> void UnlinkFromWiringLayers(CSheet& sheet, T* item)
{
    DocumentServices* doc = sheet.GetDocument();
    if (!doc)
        return;
    const int count = doc->GetWireLayerCount();
    for (int k = 1; k <= count; ++k) {
        const std::uint32_t id = item->GetLayerID(k);
        if (id == 0)
            continue;
        // A via or hole may be all that joins copper of the layer: the group splits where it did.
        if (CSheet* layer = doc->GetBoardSheet(doc->GetWireLayer(k)))
            CopperGroups(*layer).LeaveDrilled(item, id);
    }
}

// The connectivity steps of the sheet's generic operations.
// The kinds whose own id names the copper group they belong to.
bool IsOwnIdKind(int kind)
{
    return kind == KIND_LINE || kind == KIND_ARC || kind == KIND_LAND || kind == KIND_SUR ||
           kind == KIND_TEXT;
}

void UnlinkItem(CSheet& sheet, CItemBase& item)
{
    const int kind = item.GetKind();
    const int type = sheet.GetSheetType();
    if (IsOwnIdKind(kind)) {
        // The group that carried the item's id is re-formed from the members that stay.
        if (type == SHEET_BOARD && sheet.GetWLayer() != 0 && item.GetID() != 0)
            CopperGroups(sheet).Leave(&item);
    } else if (kind == KIND_HOLE) {
        // Any board sheet's holes: the current layer's join the groups whatever the layer holds.
        if (type == SHEET_BOARD && sheet.GetDocument())
            UnlinkFromWiringLayers(sheet, static_cast<CHole*>(&item));
    } else if (kind == KIND_VIA) {
        if (type == SHEET_BOARD_VIAPART)
            UnlinkFromWiringLayers(sheet, static_cast<CVia*>(&item));
    } else if (kind == KIND_PART) {
        if (type == SHEET_BOARD_VIAPART)
            UnlinkPartTers(static_cast<CPart*>(&item));
    }
}

void UnlinkAll(CSheet& sheet)
{
    const int type = sheet.GetSheetType();
    if (type == SHEET_BOARD && sheet.GetWLayer() != 0)
        for (auto pos = sheet.GetFirstNetLinePos(); pos;)
            sheet.GetNextNetLine(pos)->SetID(0);
    // The holes of any board sheet, not only of the hole layers: the holes of the current layer
    // join the groups too (DocumentHoles), and a group left listing a freed hole would use it.
    if (type == SHEET_BOARD && sheet.GetDocument())
        ForEach<CHole>(sheet, KIND_HOLE, [&](CHole* hole) { UnlinkFromWiringLayers(sheet, hole); });
    if (type == SHEET_BOARD_VIAPART && sheet.GetDocument()) {
        ForEach<CVia>(sheet, KIND_VIA, [&](CVia* via) { UnlinkFromWiringLayers(sheet, via); });
        ForEach<CPart>(sheet, KIND_PART, [](CPart* part) { UnlinkPartTers(part); });
    }
}

void PrepareMerge(CSheet& sheet, CSheet& other)
{
    other.SetDocument(sheet.GetDocument());
    CopperGroups(other).ResetNetID();
    // A terminal of the sheet's own (a part's, exploded) is linked to nothing: a fresh open links
    // only the terminals of placed parts.
    ForEach<CTer>(other, KIND_TER, [](CTer* ter) { ter->RemoveAllNetLine(); });
}

void ResetItemIds(CSheet& sheet, CItemBase& item)
{
    CopperGroups(sheet).ResetNetID(&item, item.GetKind());
}

} // namespace

void InstallSheetNetHooks()
{
    SheetNetHooks hooks;
    hooks.unlinkItem = UnlinkItem;
    hooks.unlinkAll = UnlinkAll;
    hooks.prepareMerge = PrepareMerge;
    hooks.resetItemIds = ResetItemIds;
    SetSheetNetHooks(hooks);
}

namespace {

// Whether the board file shows the group on its W-layer: it keeps the ids of the layer's own
// copper and of the holes, but a via's only on the layers it is wired on.
bool ShownInFile(CNetLine& group, int wLayer)
{
    // Lines, lands, arcs, texts, holes, surfaces.
    for (const int list : {1, 2, 4, 6, 7, 8})
        if (group.GetCount(list) != 0)
            return true;
    for (auto pos = group.GetFirstViaPos(); pos;)
        if (group.GetNextVia(pos)->CheckWire(wLayer))
            return true;
    return false;
}

// Widens into (not yet set while any is false) to take in rect: plain bounds, in which a rectangle
// of zero size counts too.
void Extend(CDRect& into, bool& any, const CDRect& rect)
{
    if (!any) {
        into = rect;
        any = true;
        return;
    }
    into.left = std::min({into.left, rect.left, rect.right});
    into.right = std::max({into.right, rect.left, rect.right});
    into.top = std::min({into.top, rect.top, rect.bottom});
    into.bottom = std::max({into.bottom, rect.top, rect.bottom});
}

// The sheet's groups with their rectangles in grids, in list order, for the group merging of
// MakeRubberGroup. Groups added later come after; absorbed ones are marked gone. The grids' cells
// grow eightfold from one level to the next and a group is filed in the finest level where it
// covers few cells: with one cell size, every group that grew large would sit in a list that each
// query walks, and a large board has thousands of them.
// For a few groups to come, nothing is filed: each query asks the sheet's list (its lookup), which
// holds the live groups in the order the grids keep (those added come at its end, those absorbed
// leave it).
class GroupIndex
{
public:
    // The finest level's cells suit the sheet's groups and the rectangles of the groups to come
    // (a pass that starts from no groups would otherwise file thousands of them in cells of one
    // unit, each group in dozens of cells).
    GroupIndex(CSheet& sheet, std::vector<CDRect> coming)
        : m_sheet(sheet), m_fromList(coming.size() <= kListedGroups)
    {
        if (m_fromList)
            return;
        std::vector<CDRect> rects = std::move(coming);
        for (auto pos = sheet.GetFirstNetLinePos(); pos;)
            rects.push_back(sheet.GetNextNetLine(pos)->GetBoundingRect());
        m_levels.emplace_back(rects);
        double cell = m_levels.front().CellSize();
        for (int level = 1; level < kLevels; ++level) {
            cell *= 8.0;
            m_levels.emplace_back(std::vector<CDRect>{CDRect(0.0, 0.0, cell, cell)});
        }
        for (auto pos = sheet.GetFirstNetLinePos(); pos;)
            Add(sheet.GetNextNetLine(pos));
    }
    void Add(CNetLine* group)
    {
        if (m_fromList)
            return;
        const int index = static_cast<int>(m_groups.size());
        m_groups.push_back({group, true, -1, CDRect()});
        m_stamp.push_back(0);
        m_index[group] = index;
        File(index, group->GetBoundingRect());
    }
    // After a group grew.
    void Grew(CNetLine* group)
    {
        if (!m_fromList)
            File(m_index[group], group->GetBoundingRect());
    }
    void Gone(CNetLine* group)
    {
        if (!m_fromList)
            m_groups[static_cast<std::size_t>(m_index[group])].alive = false;
    }
    // The live groups whose rectangles meet the rectangle, in list order.
    std::vector<CNetLine*> Near(const CDRect& rect)
    {
        if (m_fromList)
            return FromList(rect);
        // A group filed again in a coarser level is still filed in the finer ones: each is taken once.
        ++m_pass;
        std::vector<int> found;
        for (RectGrid& grid : m_levels)
            grid.Query(rect, [&](int index) {
                const std::size_t i = static_cast<std::size_t>(index);
                if (m_stamp[i] == m_pass)
                    return;
                m_stamp[i] = m_pass;
                const Entry& entry = m_groups[i];
                if (entry.alive && entry.group->GetBoundingRect().Meets(rect))
                    found.push_back(index);
            });
        std::sort(found.begin(), found.end());
        std::vector<CNetLine*> groups;
        for (int index : found)
            groups.push_back(m_groups[static_cast<std::size_t>(index)].group);
        return groups;
    }

private:
    static constexpr int kLevels = 8;
    std::vector<CNetLine*> FromList(const CDRect& rect)
    {
        std::vector<CNetLine*> groups;
        m_sheet.NetLines().Near(rect, groups);
        return groups;
    }
    void File(int index, const CDRect& rect)
    {
        const double size = std::max(std::fabs(rect.right - rect.left), std::fabs(rect.bottom - rect.top));
        std::size_t level = 0;
        // Six cells across at most; a rectangle that is not finite stays in the finest level.
        while (level + 1 < m_levels.size() && std::isfinite(size) && size > 6.0 * m_levels[level].CellSize())
            ++level;
        // A group that grows thousands of times (the one that takes in most of a large board)
        // is filed in each cell of its level once, not once per step: every query near it would
        // walk all those filings.
        Entry& entry = m_groups[static_cast<std::size_t>(index)];
        if (entry.level == static_cast<int>(level))
            m_levels[level].Grow(index, entry.filed, rect);
        else
            m_levels[level].Insert(index, rect);
        entry.level = static_cast<int>(level);
        entry.filed = rect;
    }
    struct Entry
    {
        CNetLine* group;
        bool alive;
        int level;    // where it was last filed (-1: not yet)
        CDRect filed; // under which rectangle
    };
    CSheet& m_sheet;
    const bool m_fromList;
    std::vector<RectGrid> m_levels;
    std::vector<Entry> m_groups;
    std::vector<std::uint64_t> m_stamp;
    std::uint64_t m_pass = 0;
    platform::AddressMap<const CNetLine*, int> m_index;
};

// Whether a few pieces touch a large group, as CNetLine::CheckShortItem answers it: each pair of
// a member of the group near a piece (as the sheets' places find them) and the piece, their
// rectangles meeting, by the members' contact rule.
bool TouchesByPlaces(CSheet& sheet, CNetLine& large, CNetLine& pieces)
{
    if (!large.GetBoundingRect().Meets(pieces.GetBoundingRect()))
        return false;
    GroupPieces places(sheet, ViaPartSheet(sheet), HoleSheets(sheet), large);
    std::vector<CItemBase*> near;
    bool touches = false;
    pieces.VisitMembers([&](CItemBase*, CItemBase* seen) {
        const CDRect rect = seen->GetBoundingRect();
        near.clear();
        places.MembersNear(rect, near);
        for (CItemBase* member : near) {
            CLand land;
            CItemBase* memberSeen = member;
            if (member->GetKind() == KIND_VIA) {
                land = NetMemberIndex::ViaLand(member, large.GetAttr(), large.GetWLayer());
                memberSeen = &land;
            }
            if (memberSeen->GetBoundingRect().Meets(rect) && CNetLine::MemberTouches(member, memberSeen, seen)) {
                touches = true;
                return false;
            }
        }
        return true;
    });
    return touches;
}

// Whether the drilled item (a via seen by its land on the group's layer) touches a member of the
// group other than itself, as the sheets' places find them near it.
bool MeetsOtherMembers(CSheet& sheet, CNetLine& group, CItemBase& item)
{
    const auto seenOf = [&group](CItemBase* member, CLand& land) -> CItemBase* {
        if (member->GetKind() != KIND_VIA)
            return member;
        land = NetMemberIndex::ViaLand(member, group.GetAttr(), group.GetWLayer());
        return &land;
    };
    CLand itemLand;
    CItemBase* seen = seenOf(&item, itemLand);
    const CDRect rect = seen->GetBoundingRect();
    GroupPieces places(sheet, ViaPartSheet(sheet), HoleSheets(sheet), group);
    std::vector<CItemBase*> near;
    places.MembersNear(rect, near);
    for (CItemBase* member : near) {
        if (member == &item)
            continue;
        CLand land;
        CItemBase* memberSeen = seenOf(member, land);
        if (memberSeen->GetBoundingRect().Meets(rect) && CNetLine::MemberTouches(member, memberSeen, seen))
            return true;
    }
    return false;
}

// The placed parts near a rectangle, by their net rectangles.
class PartIndex
{
public:
    // The via and part sheet's parts as the pass holds them (viaPart->Parts()): found near a
    // rectangle through the sheet's grid of their terminals' rectangles, which lasts from step to
    // step; by a walk should the sheet's parts change while the pass holds them.
    PartIndex(std::vector<CPart*> parts, CSheet* viaPart)
        : m_parts(std::move(parts)), m_viaPart(viaPart), m_partsAt(viaPart ? viaPart->GetPartChanges() : 0)
    {
    }
    // The parts whose net rectangle meets the rectangle, in list order.
    template <class F> void ForEachNear(const CDRect& rect, F&& f)
    {
        ForEachIndexNear(rect, [&](std::size_t index) { f(m_parts[index]); });
    }
    // The same by the parts' places in the list.
    template <class F> void ForEachIndexNear(const CDRect& rect, F&& f)
    {
        if (m_viaPart && m_viaPart->GetPartChanges() == m_partsAt) {
            m_viaPart->PartPlacesNear(rect, m_places);
            for (std::size_t index : m_places)
                f(index);
            return;
        }
        for (std::size_t index = 0; index < m_parts.size(); ++index)
            if (m_parts[index]->GetNetBoundingRect().Meets(rect))
                f(index);
    }
    CPart* At(std::size_t index) const { return m_parts[index]; }
    std::size_t Count() const { return m_parts.size(); }

private:
    std::vector<CPart*> m_parts;
    CSheet* m_viaPart;
    std::uint64_t m_partsAt;
    std::vector<std::size_t> m_places;
};

// The parts of the sheet's via and part sheet whose terminals' rectangle meets any of the
// rectangles, in list order (as a walk of the parts testing each finds them).
std::vector<CPart*> PartsNear(CSheet& sheet, const std::vector<CDRect>& rects)
{
    std::vector<CPart*> near;
    CSheet* viaPart = ViaPartSheet(sheet);
    if (!viaPart)
        return near;
    std::vector<std::size_t> places, found;
    for (const CDRect& rect : rects) {
        viaPart->PartPlacesNear(rect, found);
        places.insert(places.end(), found.begin(), found.end());
    }
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    const std::vector<CPart*>& parts = viaPart->Parts();
    near.reserve(places.size());
    for (std::size_t place : places)
        near.push_back(parts[place]);
    return near;
}

// Which parts a grown or new group must check its terminals against (CPart::CheckTerNetLine).
// A terminal's link to a group follows from tests that only become true as the group grows: its
// part's net rectangle meeting the group's, its own rectangle and its copper's meeting the group's,
// and its copper touching a member. A part whose rectangles take in all of these (net rectangle,
// terminal rectangles, terminal copper as the touch tests see it) can change its links only where
// the group gained members or where the group's rectangle grew; every other part was checked
// against the group before, with the same outcome, so checking it again changes nothing.
// Only parts whose net rectangle meets the group's are checked at all. A terminal's rectangle takes
// in its copper on every wiring layer (a hairline's a little less), and the net rectangle the
// terminals': the parts near an area are asked of the via and part sheet's grid of net rectangles,
// and a part's cover is worked out only for those, so that a step near a few parts looks at those
// alone, however far the group reaches.
class TerminalScan
{
public:
    TerminalScan(PartIndex& parts, int layer, int wLayer, int attr)
        : m_parts(parts), m_layer(layer), m_wLayer(wLayer), m_attr(attr), m_covers(parts.Count()),
          m_covered(parts.Count(), false)
    {
    }

    // A group of the sheet met in the pass before it takes anything: its terminals' links were
    // made for its members and its rectangle as they stand (every pass and every step between
    // leaves them so), so only what it gains from here on can link more.
    void Meet(CNetLine* group) { m_seen.emplace(group, group->GetBoundingRect()); }
    // A group freed in the pass: a group made after it may be given its address, and must not
    // pass for one met before.
    void Forget(const CNetLine* group) { m_seen.erase(group); }

    // The parts to check after the step in which `group` took the members within `gained` (the
    // rectangles of the groups it took in), in list order. A group not met before in this pass is
    // checked wherever it lies. Of a group met before, a part whose cover meets only what the
    // group took in (not where its rectangle grew) can link only to the members taken in: those
    // parts are `gained`, the others, tested against the whole group, `whole`.
    struct Found
    {
        std::vector<CPart*> whole, gained;
    };
    const Found& After(CNetLine* group, const std::vector<CDRect>& gained)
    {
        m_out.whole.clear();
        m_out.gained.clear();
        m_areas.clear();
        const CDRect now = group->GetBoundingRect();
        const auto before = m_seen.find(group);
        const bool met = before != m_seen.end();
        if (!met) {
            m_areas.push_back(now);
        } else {
            const CDRect& was = before->second;
            // What the rectangle gained: the strips of `now` outside `was`.
            if (now.left < was.left)
                m_areas.emplace_back(now.left, now.top, std::min(was.left, now.right), now.bottom);
            if (now.right > was.right)
                m_areas.emplace_back(std::max(was.right, now.left), now.top, now.right, now.bottom);
            if (now.top < was.top)
                m_areas.emplace_back(now.left, now.top, now.right, std::min(was.top, now.bottom));
            if (now.bottom > was.bottom)
                m_areas.emplace_back(now.left, std::max(was.bottom, now.top), now.right, now.bottom);
        }
        const std::size_t strips = m_areas.size();
        if (met)
            m_areas.insert(m_areas.end(), gained.begin(), gained.end());
        m_seen[group] = now;
        if (m_areas.empty())
            return m_out;
        m_found.clear();
        for (const CDRect& area : m_areas) {
            CDRect reach = area;
            reach.NormalizeRect();
            reach.InflateRect(kHairlineMargin, kHairlineMargin);
            m_parts.ForEachIndexNear(reach, [&](std::size_t index) { m_found.push_back(index); });
        }
        std::sort(m_found.begin(), m_found.end());
        m_found.erase(std::unique(m_found.begin(), m_found.end()), m_found.end());
        for (const std::size_t index : m_found) {
            CPart* part = m_parts.At(index);
            if (!part->GetNetBoundingRect().Meets(now))
                continue;
            // Whether the cover meets a strip (or the whole group not met before), else an area
            // the group took in.
            const CDRect& cover = CoverOf(index);
            int where = 0;
            for (std::size_t a = 0; a < m_areas.size() && where < 2; ++a)
                if (cover.Meets(m_areas[a]))
                    where = a < strips || !met ? 2 : 1;
            if (where == 2)
                m_out.whole.push_back(part);
            else if (where == 1)
                m_out.gained.push_back(part);
        }
        return m_out;
    }

private:
    // What a hairline's rectangle reaches past the terminal rectangle that takes it in.
    static constexpr double kHairlineMargin = 0.05;
    // A part's cover: its net rectangle, its terminals' rectangles and the copper of each terminal
    // on the layer.
    static CDRect Cover(CPart& part, int layer, int wLayer, int attr)
    {
        CDRect cover;
        bool any = false;
        Extend(cover, any, part.GetNetBoundingRect());
        for (POSITION pos = part.GetFirstTerPos(); pos;) {
            CTer* ter = part.GetNextTer(pos);
            Extend(cover, any, ter->GetItemBoundingRect());
            CNetLine group(ter->GetID(), wLayer, attr);
            if (!PartCopper::GetTerItem(part, layer, &group))
                continue;
            Extend(cover, any, group.GetBoundingRect());
            for (auto p = group.GetFirstLinePos(); p;)
                Extend(cover, any, group.GetNextLine(p)->GetBoundingRect());
            for (auto p = group.GetFirstArcPos(); p;)
                Extend(cover, any, group.GetNextArc(p)->GetBoundingRect());
            for (auto p = group.GetFirstLandPos(); p;)
                Extend(cover, any, group.GetNextLand(p)->GetBoundingRect());
            for (auto p = group.GetFirstSurPos(); p;)
                Extend(cover, any, group.GetNextSur(p)->GetBoundingRect());
            for (auto p = group.GetFirstTextPos(); p;)
                Extend(cover, any, group.GetNextText(p)->GetBoundingRect());
            for (auto p = group.GetFirstHolePos(); p;)
                Extend(cover, any, group.GetNextHole(p)->GetBoundingRect());
            for (auto p = group.GetFirstViaPos(); p;) {
                CVia* via = group.GetNextVia(p);
                Extend(cover, any, via->GetBoundingRect());
                Extend(cover, any, NetMemberIndex::ViaLand(via, attr, wLayer).GetBoundingRect());
            }
            group.DeleteContents();
        }
        return cover;
    }
    const CDRect& CoverOf(std::size_t index)
    {
        if (!m_covered[index]) {
            m_covers[index] = Cover(*m_parts.At(index), m_layer, m_wLayer, m_attr);
            m_covered[index] = true;
        }
        return m_covers[index];
    }

    PartIndex& m_parts;
    const int m_layer, m_wLayer, m_attr;
    std::vector<CDRect> m_covers;
    std::vector<bool> m_covered;
    std::vector<std::size_t> m_found;
    platform::AddressMap<const CNetLine*, CDRect> m_seen;
    std::vector<CDRect> m_areas;
    Found m_out;
};

} // namespace

int CopperGroups::SortNetLine()
{
    const int n = m_sheet.NetLines().GetCount();
    if (n == 0)
        return 0;
    // The selection sort (the first strictly smallest of the rest comes forward by an exchange)
    // with the smallest of the rest found in a tree of minima instead of a scan.
    std::vector<CNetLineList::POSITION> positions;
    std::vector<std::uint32_t> keys;
    for (auto pos = m_sheet.NetLines().GetHeadPosition(); pos;) {
        positions.push_back(pos);
        keys.push_back(m_sheet.NetLines().GetNext(pos)->GetID());
    }
    std::size_t size = 1;
    while (size < keys.size())
        size <<= 1;
    const int none = -1;
    std::vector<int> tree(2 * size, none);
    auto better = [&](int a, int b) {
        if (a == none)
            return b;
        if (b == none)
            return a;
        // Ties keep the earlier node, as the scan does.
        return keys[static_cast<std::size_t>(b)] < keys[static_cast<std::size_t>(a)] ? b : a;
    };
    auto update = [&](std::size_t i) {
        std::size_t node = size + i;
        tree[node] = static_cast<int>(i);
        for (node >>= 1; node >= 1; node >>= 1)
            tree[node] = better(tree[2 * node], tree[2 * node + 1]);
    };
    for (std::size_t i = 0; i < keys.size(); ++i)
        tree[size + i] = static_cast<int>(i);
    for (std::size_t node = size - 1; node >= 1; --node)
        tree[node] = better(tree[2 * node], tree[2 * node + 1]);
    // The smallest over [from, end).
    auto smallest = [&](std::size_t from) {
        int result = none;
        std::size_t lo = from + size, hi = keys.size() + size;
        std::vector<int> right;
        while (lo < hi) {
            if (lo & 1)
                result = better(result, tree[lo++]);
            if (hi & 1)
                right.push_back(tree[--hi]);
            lo >>= 1;
            hi >>= 1;
        }
        for (auto it = right.rbegin(); it != right.rend(); ++it)
            result = better(result, *it);
        return result;
    };
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const int j = smallest(i);
        if (j == none || static_cast<std::size_t>(j) == i)
            continue;
        m_sheet.NetLines().SwapAt(positions[i], positions[static_cast<std::size_t>(j)]);
        std::swap(keys[i], keys[static_cast<std::size_t>(j)]);
        update(i);
        update(static_cast<std::size_t>(j));
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Ids

void CopperGroups::SetNextNetID(CItemBase* item)
{
    if (!item)
        return;
    if (item->GetKind() == KIND_SHEET) {
        m_sheet.NetIDCounter() = 0;
        return;
    }
    // The via and part sheet's counter starts past every id its vias and parts carry (those of a
    // board read from its file too), so that a new via or part never takes one of them.
    if (m_sheet.GetSheetType() == SHEET_BOARD_VIAPART && m_sheet.NetIDCounter() == 0)
        for (int kind : {KIND_VIA, KIND_PART})
            ForEach<CItemBase>(m_sheet, kind, [this](CItemBase* held) {
                m_sheet.NetIDCounter() = std::max(m_sheet.NetIDCounter(), held->GetID());
            });
    m_sheet.NetIDCounter() += 256;
    item->SetID(m_sheet.NetIDCounter());
}

void CopperGroups::ChangeID(std::uint32_t oldId, std::uint32_t newId, int vias)
{
    if (oldId == newId)
        return;
    if (vias) {
        if (CSheet* viaPart = ViaPartSheet(m_sheet))
            ForEach<CVia>(*viaPart, KIND_VIA, [&](CVia* via) {
                if (via->GetID() == oldId)
                    via->SetID(newId);
            });
        return;
    }
    for (int kind : kOwnIdKinds)
        ForEach<CItemBase>(m_sheet, kind, [&](CItemBase* item) {
            if (item->GetID() == oldId)
                item->SetID(newId);
        });
}

std::uint32_t CopperGroups::GetWLayerFromID()
{
    bool any = false;
    for (int kind : kOwnIdKinds) {
        for (POSITION pos = m_sheet.GetFirstItemPos(kind); pos;) {
            any = true;
            const std::uint32_t low = m_sheet.GetNextItem(kind, pos)->GetID() & 0xFF;
            if (low != 0)
                return low;
        }
    }
    return any ? 0 : static_cast<std::uint32_t>(m_sheet.GetWLayer());
}

void CopperGroups::SetWLayerToID()
{
    for (int kind : kOwnIdKinds)
        ForEach<CItemBase>(m_sheet, kind, [&](CItemBase* item) { item->SetWLayer(m_sheet.GetWLayer()); });
}

void CopperGroups::ResetNetID()
{
    for (int kind : kOwnIdKinds)
        ForEach<CItemBase>(m_sheet, kind, [](CItemBase* item) { item->SetID(0); });
    ForEach<CHole>(m_sheet, KIND_HOLE, [](CHole* hole) {
        hole->SetID(0);
        hole->ResetAllWire();
    });
    ForEach<CVia>(m_sheet, KIND_VIA, [](CVia* via) {
        via->SetID(0);
        via->ResetLayerID();
    });
    ForEach<CPart>(m_sheet, KIND_PART, [](CPart* part) {
        UnlinkPartTers(part);
        part->ResetID();
    });
    for (auto pos = m_sheet.NetLines().GetHeadPosition(); pos;)
        m_sheet.NetLines().GetNext(pos)->DeleteContents();
    m_sheet.NetLines().RemoveAll();
    m_sheet.NetIDCounter() = static_cast<std::uint32_t>(m_sheet.GetWLayer());
}

void CopperGroups::ResetNetID(CItemBase* item, int kind)
{
    if (!item)
        return;
    switch (kind) {
    case KIND_PART: {
        // A part that joins the board afresh keeps the plated marks of its holes: only its ids and
        // links to the board's copper go, and its terminals' nets, which the binding gives a
        // placed part's again (an unplaced part, or a copy beside its original, is bound to none).
        auto* part = static_cast<CPart*>(item);
        UnlinkPartTers(part);
        part->ResetID();
        UnbindPartTers(*part);
        break;
    }
    case KIND_VIA:
        item->SetID(0);
        static_cast<CVia*>(item)->ResetLayerID();
        break;
    case KIND_HOLE:
        item->SetID(0);
        static_cast<CHole*>(item)->ResetAllWire();
        break;
    case KIND_SHEET:
        CopperGroups(*static_cast<CSheet*>(item)).ResetNetID();
        break;
    default:
        item->SetID(0);
        break;
    }
}

std::vector<CSheet*> CopperGroups::WiringSheets()
{
    std::vector<CSheet*> sheets;
    DocumentServices* doc = m_sheet.GetDocument();
    if (!doc)
        return sheets;
    const int count = doc->GetWireLayerCount();
    for (int k = 1; k <= count; ++k)
        if (CSheet* sheet = doc->GetBoardSheet(doc->GetWireLayer(k)))
            sheets.push_back(sheet);
    return sheets;
}

bool CopperGroups::JoinById(CItemBase* item, std::uint32_t id)
{
    const auto layer = static_cast<std::uint32_t>(m_sheet.GetWLayer());
    if (m_sheet.GetSheetType() != SHEET_BOARD || layer == 0 || id <= 256 || (id & 0xFF) != layer)
        return false;
    CorrectID2NetLineSub(item, id);
    return true;
}

bool CopperGroups::MeetsGroup(CNetLine& group, CItemBase& item)
{
    // A large group not filed is asked through the sheets' places, which costs what lies near; any
    // other by its own test, which sees only its members (not the item yet).
    return group.GetCount(0) - group.GetCount(9) >= kIndexFrom && !group.GetMemberIndex()
               ? MeetsOtherMembers(m_sheet, group, item)
               : group.CheckShortItem(&item) != nullptr;
}

bool CopperGroups::ApartFromItsGroup(CItemBase& item)
{
    CNetLine* group = item.GetID() != 0 ? GroupOf(item.GetID()) : nullptr;
    return group && !group->IsEmpty() && !m_sheet.IsNega() && !MeetsGroup(*group, item);
}

void CopperGroups::JoinWaiting(CItemBase* item)
{
    if (ApartFromItsGroup(*item))
        item->SetID(0);
    else
        JoinCopperById(item);
}

void CopperGroups::JoinCopperById(CItemBase* item)
{
    // A group emptied while the item was away (its copper taken up, its holes stranded) still
    // holds the links of what left it: the first copper back links it afresh, as a via does.
    const CNetLine* was = item->GetID() != 0 ? GroupOf(item->GetID()) : nullptr;
    const bool refilled = was && was->IsEmpty() && !m_sheet.IsNega();
    if (!JoinById(item, item->GetID())) {
        item->SetID(0);
    } else {
        if (refilled)
            RelinkTerminals(GroupOf(item->GetID()));
        JoinUnderOldest(item);
        TakeInHoles(item);
    }
}

CItemBase* CopperGroups::PutBack(const CItemBase& item, std::vector<CItemBase*>& waiting)
{
    CItemBase* stored = m_sheet.StoreInPlace(item);
    if (!stored)
        return nullptr;
    // Per-layer ids name the groups of the wiring layers, each id on the sheet of its W-layer.
    auto joinLayers = [this](auto& drilled, const auto& original) {
        for (CSheet* sheet : WiringSheets()) {
            const int w = sheet->GetWLayer();
            std::uint32_t id = original.GetLayerID(w);
            CNetLine* was = id != 0 ? CopperGroups(*sheet).GroupOf(id) : nullptr;
            const bool first = !was || was->IsEmpty();
            // The group of its id holds it again only where it still meets that group's copper:
            // what joined them may be away yet (still selected, or gone since). Else it comes
            // back as new copper, grouped with what it touches at the step's end.
            // A large group not filed is asked through the sheets' places, which costs what lies
            // near; any other by its own test, which sees only its members (not the item yet).
            // A via alone is a group of its own; a hole alone is none: one coming back first to
            // its group (the copper away yet) waits for the copper to take it in again.
            constexpr bool isHole = std::is_same_v<std::remove_cvref_t<decltype(drilled)>, CHole>;
            const bool meets = (first && !isHole) || sheet->IsNega() ||
                               (!first && CopperGroups(*sheet).MeetsGroup(*was, drilled));
            if (!meets)
                id = 0;
            drilled.SetLayerID(id, w);
            if (id != 0 && !CopperGroups(*sheet).JoinById(&drilled, id))
                drilled.SetLayerID(0, w);
            else if (id != 0)
                CopperGroups(*sheet).JoinUnderOldest(&drilled);
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(drilled)>, CVia>) {
                CopperGroups(*sheet).TakeInHoles(&drilled);
                // The vias come back after every layer's copper and holes: a group the via is the
                // first to come back to holds none of what its terminals' links were made for.
                if (first && drilled.GetLayerID(w) != 0 && !sheet->IsNega())
                    CopperGroups(*sheet).RelinkTerminals(CopperGroups(*sheet).GroupOf(drilled.GetLayerID(w)));
            }
            // A hole that touched nothing here when it was taken up may touch what came back
            // before it.
            else if (drilled.GetLayerID(w) == 0 && !sheet->IsNega())
                CopperGroups(*sheet).JoinHoles({&drilled});
            // A hole back in its group takes in the holes it overlaps that came back before it
            // and, reaching the group only through it, got no id here then.
            else if (!sheet->IsNega())
                CopperGroups(*sheet).TakeInHoles(&drilled);
        }
    };
    VisitItem(*stored, Overloaded{
                           [&](OneOf<CLine, CLand, CArc, CSur, CText> auto& copper) {
                               if (m_sheet.GetSheetType() != SHEET_BOARD || m_sheet.GetWLayer() == 0)
                                   return;
                               if (ApartFromItsGroup(copper))
                                   waiting.push_back(&copper);
                               else
                                   JoinCopperById(&copper);
                           },
                           // The via and part sheet makes a stored via's ids on the layers 0: they
                           // come from the item.
                           [&](CVia& via) {
                               if (m_sheet.GetSheetType() == SHEET_BOARD_VIAPART)
                                   joinLayers(via, static_cast<const CVia&>(item));
                           },
                           [&](CHole& hole) {
                               if (m_sheet.GetSheetType() != SHEET_BOARD || !(m_sheet.GetType() & 0x10000))
                                   return;
                               joinLayers(hole, static_cast<const CHole&>(item));
                               // Setting an id of 0 clears the plated mark, which the copper
                               // around the hole decides, not its ids: the hole keeps the mark
                               // it comes back with.
                               hole.ModifyType(item.GetType() & HOLE_THROUGH, HOLE_THROUGH);
                           },
                           // A part not placed is bound to no net, whatever its copy recorded.
                           [](CPart& part) {
                               if (!part.IsPlaced())
                                   UnbindPartTers(part);
                           },
                           Ignore<CTer>{},
                       });
    return stored;
}

CNetLine* CopperGroups::GroupOf(std::uint32_t id)
{
    const CNetLineList::POSITION pos = GroupPositionOf(id);
    return pos ? m_sheet.NetLines().GetAt(pos) : nullptr;
}

CNetLineList::POSITION CopperGroups::GroupPositionOf(std::uint32_t id)
{
    return m_sheet.NetLines().FirstOf(id);
}

namespace {

// Whether the terminal's copper on the layer touches the group.
bool TerTouches(CPart& part, CTer* ter, CNetLine* group, int layerNo)
{
    CNetLine probe(ter->GetID(), group->GetWLayer(), group->GetAttr());
    const bool touches = PartCopper::GetTerItem(part, layerNo, &probe) && probe.CheckShortItem(group);
    probe.DeleteContents();
    return touches;
}

// TerTouches against the group's members near the terminal's copper, found by the sheets' places:
// a group that spans the board is neither walked nor filed for one terminal. A terminal with much
// copper is tested against the whole group.
bool TerTouchesNear(CPart& part, CTer* ter, CNetLine* group, GroupPieces& members, int layerNo)
{
    CNetLine probe(ter->GetID(), group->GetWLayer(), group->GetAttr());
    bool touches = PartCopper::GetTerItem(part, layerNo, &probe);
    if (touches && probe.GetCount(0) - probe.GetCount(9) >= kIndexFrom) {
        touches = probe.CheckShortItem(group) != 0;
    } else if (touches) {
        std::vector<CItemBase*> near;
        members.MembersNear(probe.GetBoundingRect(), near);
        touches = std::any_of(near.begin(), near.end(),
                              [&](CItemBase* member) { return probe.CheckShortItem(member) != nullptr; });
    }
    probe.DeleteContents();
    return touches;
}

// Large groups filed for the terminal tests of one re-forming (CNetLine::KeepMemberIndex): a test
// of a terminal against a group walks every member otherwise, and every terminal near a group that
// spans the board is tested. The filings go when the tests are done, before any member moves.
class FiledForTerminals
{
public:
    FiledForTerminals() = default;
    FiledForTerminals(const FiledForTerminals&) = delete;
    FiledForTerminals& operator=(const FiledForTerminals&) = delete;
    ~FiledForTerminals()
    {
        for (CNetLine* group : m_filed)
            group->ReleaseMemberIndex();
    }
    void File(CNetLine* group)
    {
        if (group->GetMemberIndex() || group->GetCount(0) - group->GetCount(9) < kIndexFrom)
            return;
        group->KeepMemberIndex();
        m_filed.push_back(group);
    }

private:
    std::vector<CNetLine*> m_filed;
};

// Whether a terminal of the part may be linked to the group: its rectangle meets the group's, as
// CheckTerNetLine first asks.
bool AnyTerNear(CPart& part, CNetLine* group)
{
    const CDRect& rect = group->GetBoundingRect();
    for (POSITION pos = part.GetFirstTerPos(); pos;)
        if (part.GetNextTer(pos)->GetItemBoundingRect().Meets(rect))
            return true;
    return false;
}

// The copper members of a group: its lines, lands, arcs, surfaces, texts, vias and holes.
std::size_t MemberCount(const CNetLine& group)
{
    return group.GetCount(1) + group.GetCount(2) + group.GetCount(4) + group.GetCount(5) + group.GetCount(6) +
           group.GetCount(7) + group.GetCount(8);
}

// The id a member of a group of the W-layer carries for it.
std::uint32_t MemberId(CItemBase* member, int layer)
{
    if (CVia* via = ItemAs<CVia>(member))
        return via->GetLayerID(layer);
    if (CHole* hole = ItemAs<CHole>(member))
        return hole->GetLayerID(layer);
    return member->GetID();
}

// Whether the group holds copper that seeds a fill (anything but a hole): a rebuild's fill reaches
// holes only from such copper, and gives holes that touch nothing else no id.
bool HoldsSeed(const CNetLine& group)
{
    return MemberCount(group) != group.GetCount(7);
}

// Whether the item is the group's first seed: its first member but a hole, in the order of its
// lists, which a fill of the group starts from.
bool IsFirstSeed(CNetLine& group, const CItemBase* item)
{
    if (item->GetKind() == KIND_HOLE)
        return false;
    const CItemBase* first = nullptr;
    group.VisitMembers([&](CItemBase* member, CItemBase*) {
        if (member->GetKind() == KIND_HOLE)
            return true;
        first = member;
        return false;
    });
    return first == item;
}

void SetMemberId(CItemBase* member, int layer, std::uint32_t id)
{
    if (CVia* via = ItemAs<CVia>(member))
        via->SetLayerID(id, layer);
    else if (CHole* hole = ItemAs<CHole>(member))
        hole->SetLayerID(id, layer);
    else
        member->SetID(id);
}

} // namespace

void CopperGroups::RelinkTerminals(CNetLine* group)
{
    if (!group)
        return;
    // The links of terminals that still touch the group stay where they are in their lists, as
    // the file writes them; the others go, and the terminals near that touch it are linked. A large
    // group is filed once for the tests: each would walk it otherwise.
    FiledForTerminals filed;
    filed.File(group);
    const int layerNo = m_sheet.GetLayerNo();
    const std::vector<CPart*> near = PartsNear(m_sheet, {group->GetBoundingRect()});
    platform::AddressSet<CTer*> touching;
    for (CPart* part : near)
        for (POSITION pos = part->GetFirstTerPos(); pos;) {
            CTer* ter = part->GetNextTer(pos);
            if (PartCopper::IsTerLinked(ter, group) && TerTouches(*part, ter, group, layerNo))
                touching.insert(ter);
        }
    std::vector<CTer*> stale;
    for (POSITION pos = group->GetFirstTerPos(); pos;)
        if (CTer* ter = group->GetNextTer(pos); !touching.count(ter))
            stale.push_back(ter);
    for (CTer* ter : stale)
        group->RemoveTer(ter);
    for (CPart* part : near)
        PartCopper::CheckTerNetLine(*part, group, layerNo);
}

void CopperGroups::Leave(CItemBase* item)
{
    LeaveGroup(item, false);
}

void CopperGroups::LeaveReformingWhole(CItemBase* item)
{
    LeaveGroup(item, true);
}

namespace {

// The group of the sheet that lists the item, among those of its id (`first` the first of them), or
// null. Within a step two groups may carry one id: an undo record taken back in the step gives
// groups their ids of before (ReopenIdGaps), which may be ids a split gave pieces earlier in the
// step (a surface outline closing takes its segments back so). Only then are the others walked.
CNetLine* GroupHolding(CSheet& sheet, CItemBase* item, CNetLine* first)
{
    if (!first || first->HasItem(item))
        return first;
    const std::uint32_t id = item->GetID();
    for (auto pos = sheet.NetLines().GetHeadPosition(); pos;) {
        CNetLine* group = sheet.NetLines().GetNext(pos);
        if (group->GetID() == id && group->HasItem(item))
            return group;
    }
    return nullptr;
}

} // namespace

void CopperGroups::LeaveGroup(CItemBase* item, bool whole)
{
    // The group is found by the id, not by a walk: a board has thousands. It must be the group that
    // lists the item, or that group keeps the item once it is freed.
    CNetLine* group = GroupHolding(m_sheet, item, GroupOf(item->GetID()));
    if (!group)
        return;
    const CDRect was = group->GetBoundingRect();
    const bool wasFirstSeed = !whole && IsFirstSeed(*group, item);
    group->RemoveItem(item);
    // An emptied group waits for the step's end (DropEmptyGroups), which unlinks its terminals:
    // their parts keep their ids and their links to the other groups, which the item's leaving
    // did not change.
    if (group->IsEmpty()) {
        group->NoteEmptied();
        return;
    }
    // A plane's drawn items are its clearances: what stays joined is the plane's to say.
    if (m_sheet.IsNega())
        return;
    if (StrandedAll(group))
        return;
    if (whole)
        Reform(group, was);
    else
        Split(group, item, was, wasFirstSeed);
}

void CopperGroups::LeaveDrilled(CItemBase* drill, std::uint32_t id)
{
    CNetLine* group = GroupOf(id);
    if (group && group->HasItem(drill)) {
        const CDRect was = group->GetBoundingRect();
        const bool wasFirstSeed = IsFirstSeed(*group, drill);
        group->RemoveItem(drill);
        // An emptied group waits for the step's end (DropEmptyGroups), as before.
        if (group->IsEmpty())
            group->NoteEmptied();
        else if (!m_sheet.IsNega() && m_sheet.GetSheetType() == SHEET_BOARD && m_sheet.GetWLayer() != 0 &&
                 !StrandedAll(group))
            Split(group, drill, was, wasFirstSeed);
    }
    m_sheet.RemoveNetLineItem(id, drill);
}

bool CopperGroups::StrandedAll(CNetLine* group)
{
    if (HoldsSeed(*group))
        return false;
    std::vector<CItemBase*> holes;
    for (auto pos = group->GetFirstHolePos(); pos;)
        holes.push_back(group->GetNextHole(pos));
    Strand(group, holes);
    return true;
}

void CopperGroups::Strand(CNetLine* group, const std::vector<CItemBase*>& holes)
{
    const int layer = m_sheet.GetWLayer();
    for (CItemBase* hole : holes) {
        group->RemoveItem(hole);
        SetMemberId(hole, layer, 0);
    }
}

void CopperGroups::Split(CNetLine* group, CItemBase* item, const CDRect& was, bool wasFirstSeed)
{
    // Only the members that touched the item can start pieces of their own: a search from them
    // finds the pieces without a fill of the whole group, which on a board-wide net is most of
    // the board.
    GroupPieces pieces(m_sheet, ViaPartSheet(m_sheet), HoleSheets(m_sheet), *group);
    if (!pieces.Find(item, wasFirstSeed)) {
        Reform(group, was);
        return;
    }
    const int layer = m_sheet.GetWLayer();
    const std::uint32_t base = m_sheet.NetIDCounter();
    std::vector<CNetLine*> formed;
    std::uint32_t next = base;
    for (const std::vector<CItemBase*>& members : pieces.Leaving()) {
        next += 256;
        auto split = std::make_unique<CNetLine>(next, layer, m_sheet.GetType());
        // Joining the piece gives each member its id: none is left without one, even for a moment
        // (a cleared id makes the next grouping pass look at every item).
        for (CItemBase* member : members) {
            group->RemoveItem(member);
            split->AddItem(member);
        }
        formed.push_back(split.get());
        m_sheet.NetLines().AddTail(std::move(split));
    }
    if (!formed.empty())
        m_sheet.NetIDCounter() = formed.back()->GetID();
    Strand(group, pieces.Stranded());
    // The terminals follow the copper, near what left the group: elsewhere the member a terminal
    // touched stays.
    std::vector<CDRect> changed{item->GetBoundingRect()};
    for (CNetLine* piece : formed)
        changed.push_back(piece->GetBoundingRect());
    for (CItemBase* hole : pieces.Stranded())
        changed.push_back(hole->GetBoundingRect());
    const int layerNo = m_sheet.GetLayerNo();
    for (CPart* part : PartsNear(m_sheet, changed)) {
        for (CNetLine* piece : formed)
            PartCopper::CheckTerNetLine(*part, piece, layerNo);
        for (POSITION pos = part->GetFirstTerPos(); pos;) {
            CTer* ter = part->GetNextTer(pos);
            if (PartCopper::IsTerLinked(ter, group) && !TerTouchesNear(*part, ter, group, pieces, layerNo))
                group->RemoveTer(ter);
        }
    }
}

void CopperGroups::Reform(CNetLine* group, const CDRect& was)
{
    const std::uint32_t id = group->GetID();
    const int layer = m_sheet.GetWLayer();
    std::vector<CItemBase*> members, pieces, vias, holes;
    group->VisitMembers([&](CItemBase* member, CItemBase*) {
        members.push_back(member);
        (ItemAs<CVia>(member) ? vias : ItemAs<CHole>(member) ? holes : pieces).push_back(member);
        return true;
    });
    for (CItemBase* member : members)
        SetMemberId(member, layer, 0);
    const std::uint32_t base = m_sheet.NetIDCounter();
    const int made = CNetLine::MakeNetID(base + 256, pieces, vias, holes, m_sheet.GetType(), layer);
    // The pieces by the fill's ids: the first keeps the group; the others become groups base + 256,
    // base + 512, ... A hole that touches none of them leaves without an id, as the fill left it.
    std::vector<std::unique_ptr<CNetLine>> split;
    for (int k = 1; k < made; ++k)
        split.push_back(
            std::make_unique<CNetLine>(base + 256u * static_cast<std::uint32_t>(k), layer, m_sheet.GetType()));
    std::vector<CItemBase*> stranded;
    for (CItemBase* member : members) {
        const std::uint32_t filled = MemberId(member, layer);
        if (filled == 0) {
            stranded.push_back(member);
            continue;
        }
        const std::uint32_t step = filled - base;
        const std::size_t k = step % 256u != 0 ? 0 : step / 256u - 1u;
        if (k == 0 || k > split.size()) {
            SetMemberId(member, layer, id);
            continue;
        }
        SetMemberId(member, layer, 0);
        group->RemoveItem(member);
        split[k - 1]->AddItem(member);
    }
    Strand(group, stranded);
    std::vector<CNetLine*> formed;
    for (auto& piece : split) {
        formed.push_back(piece.get());
        m_sheet.NetLines().AddTail(std::move(piece));
    }
    if (!formed.empty())
        m_sheet.NetIDCounter() = formed.back()->GetID();
    // The terminals follow the copper: linked to the pieces they touch, and no longer to the group
    // when they touch it no more.
    const int layerNo = m_sheet.GetLayerNo();
    FiledForTerminals filed;
    for (CPart* part : PartsNear(m_sheet, {was})) {
        for (CNetLine* piece : formed) {
            if (AnyTerNear(*part, piece))
                filed.File(piece);
            PartCopper::CheckTerNetLine(*part, piece, layerNo);
        }
        for (POSITION pos = part->GetFirstTerPos(); pos;) {
            CTer* ter = part->GetNextTer(pos);
            if (!PartCopper::IsTerLinked(ter, group))
                continue;
            filed.File(group);
            if (!TerTouches(*part, ter, group, layerNo))
                group->RemoveTer(ter);
        }
    }
}

void CopperGroups::JoinAdded(CItemBase* item)
{
    if (!item || item->GetID() != 0 || m_sheet.GetSheetType() != SHEET_BOARD || m_sheet.GetWLayer() == 0 ||
        m_sheet.IsNega())
        return;
    CNetLine* lowest = LowestTouching(item);
    if (!lowest)
        return;
    // As a new piece joining the group (NoteMerge): an undo that takes the item away again gives
    // what is left of the group its id back.
    NoteMerge(nullptr, *lowest);
    item->SetID(lowest->GetID());
    if (!JoinById(item, lowest->GetID())) {
        item->SetID(0);
        return;
    }
    JoinTouching(item);
}

void CopperGroups::HolesWithoutIdNear(CDRect rect, std::vector<CItemBase*>& out)
{
    const int layer = m_sheet.GetWLayer();
    rect.InflateRect(kSpreadMargin, kSpreadMargin);
    std::vector<CItemBase*> near;
    for (CSheet* sheet : HoleSheets(m_sheet))
        sheet->GetItemsIn(KIND_HOLE, rect, near);
    for (CItemBase* hole : near)
        if (static_cast<CHole*>(hole)->GetLayerID(layer) == 0)
            out.push_back(hole);
}

void CopperGroups::AddHolesNear(const std::vector<CItemBase*>& pieces, const std::vector<CItemBase*>& vias,
                                std::vector<CItemBase*>& holes)
{
    // Copper without an id here is new: the holes it may reach that carry no id here (touching no
    // copper before, or new themselves) go to the fill with it. Only what lies near it is looked at.
    if (pieces.empty() && vias.empty())
        return;
    std::vector<CItemBase*> near;
    for (CItemBase* piece : pieces)
        HolesWithoutIdNear(piece->GetBoundingRect(), near);
    for (CItemBase* via : vias)
        HolesWithoutIdNear(
            NetMemberIndex::ViaLand(via, m_sheet.GetType(), m_sheet.GetWLayer()).GetBoundingRect(), near);
    platform::AddressSet<const CItemBase*> listed(holes.begin(), holes.end());
    for (CItemBase* hole : near)
        if (listed.insert(hole).second)
            holes.push_back(hole);
    // A hole reaches the holes it overlaps: those without an id near the holes listed (new, or
    // reached so) go to the fill as well, as a rebuild's fill goes on through them.
    for (std::size_t i = 0; i < holes.size(); ++i) {
        near.clear();
        HolesWithoutIdNear(holes[i]->GetBoundingRect(), near);
        for (CItemBase* hole : near)
            if (listed.insert(hole).second)
                holes.push_back(hole);
    }
}

void CopperGroups::TakeInHoles(CItemBase* item)
{
    const int layer = m_sheet.GetWLayer();
    CNetLine* group = MemberId(item, layer) != 0 ? GroupOf(MemberId(item, layer)) : nullptr;
    if (!group)
        return;
    std::optional<CLand> land;
    CItemBase* seen = item;
    if (item->GetKind() == KIND_VIA) {
        land = NetMemberIndex::ViaLand(item, m_sheet.GetType(), layer);
        seen = &*land;
    }
    // From the item, then from each hole taken in: a hole reaches the holes it overlaps.
    std::vector<std::pair<CItemBase*, CItemBase*>> from{{item, seen}};
    std::vector<CItemBase*> near;
    while (!from.empty()) {
        const auto [member, shape] = from.back();
        from.pop_back();
        near.clear();
        HolesWithoutIdNear(shape->GetBoundingRect(), near);
        for (CItemBase* hole : near)
            if (static_cast<CHole*>(hole)->GetLayerID(layer) == 0 &&
                CNetLine::MemberTouches(member, shape, hole)) {
                group->AddItem(hole);
                JoinTouching(hole);
                from.emplace_back(hole, hole);
            }
    }
}

void CopperGroups::JoinHoles(const std::vector<CItemBase*>& holes)
{
    const int layer = m_sheet.GetWLayer();
    std::vector<CItemBase*> left;
    for (CItemBase* hole : holes)
        if (static_cast<CHole*>(hole)->GetLayerID(layer) == 0)
            left.push_back(hole);
    // A hole that joins may be all another one touches: the rest are asked again.
    for (bool joined = true; joined && !left.empty();) {
        joined = false;
        std::erase_if(left, [&](CItemBase* hole) {
            CNetLine* lowest = LowestTouching(hole);
            if (!lowest)
                return false;
            lowest->AddItem(hole);
            JoinTouching(hole);
            TakeInHoles(hole);
            joined = true;
            return true;
        });
    }
}

CNetLine* CopperGroups::LowestTouching(CItemBase* item)
{
    CDRect rect = item->GetBoundingRect();
    rect.InflateRect(kSpreadMargin, kSpreadMargin);
    CNetLine* lowest = nullptr;
    std::vector<CNetLine*> near;
    m_sheet.NetLines().Near(rect, near);
    for (CNetLine* group : near)
        if ((!lowest || group->GetID() < lowest->GetID()) && MeetsGroup(*group, *item))
            lowest = group;
    return lowest;
}

void CopperGroups::JoinUnderOldest(CItemBase* item)
{
    CNetLine* lowest = LowestTouching(item);
    JoinTouching(item, lowest && lowest->GetID() < MemberId(item, m_sheet.GetWLayer()) ? lowest : nullptr);
}

void CopperGroups::JoinTouching(CItemBase* item, CNetLine* into)
{
    // The group of the item's id (the first of it), or the one given, and the others the item
    // touches, in list order; the item's own group, where another is given, goes in untested.
    CNetLine* own = GroupOf(MemberId(item, m_sheet.GetWLayer()));
    CNetLine* target = into ? into : own;
    CDRect rect = item->GetBoundingRect();
    rect.InflateRect(kSpreadMargin, kSpreadMargin);
    std::vector<CNetLine*> near;
    m_sheet.NetLines().Near(rect, near);
    std::vector<std::pair<CNetLineList::POSITION, CNetLine*>> touching;
    for (CNetLine* group : near)
        if (group != target && (group == own || group->CheckShortItem(item)))
            touching.emplace_back(m_sheet.NetLines().Find(group), group);
    if (!target)
        return;
    const CDRect before = target->GetBoundingRect();
    // Where a terminal may be linked afresh: at the item, on the copper of the groups taken in,
    // and where the group's rectangle grew (a terminal is tested only where it meets it). Every
    // other terminal was tested against this copper before, with the same answer.
    std::vector<CDRect> areas{rect};
    // The latest ids first, so that each given back is the counter's.
    std::sort(touching.begin(), touching.end(),
              [](const auto& a, const auto& b) { return a.second->GetID() > b.second->GetID(); });
    for (const auto& [pos, group] : touching) {
        if (group->GetID() == m_sheet.NetIDCounter())
            m_sheet.NetIDCounter() -= 256;
        areas.push_back(group->GetBoundingRect());
        NoteMerge(group, *target);
        *target += *group;
        group->DeleteContents();
        m_sheet.NetLines().RemoveAt(pos);
    }
    const int layerNo = m_sheet.GetLayerNo();
    const CDRect now = target->GetBoundingRect();
    if (now.left < before.left)
        areas.emplace_back(now.left, now.top, std::min(before.left, now.right), now.bottom);
    if (now.right > before.right)
        areas.emplace_back(std::max(before.right, now.left), now.top, now.right, now.bottom);
    if (now.top < before.top)
        areas.emplace_back(now.left, now.top, now.right, std::min(before.top, now.bottom));
    if (now.bottom > before.bottom)
        areas.emplace_back(now.left, std::max(before.bottom, now.top), now.right, now.bottom);
    GroupPieces members(m_sheet, ViaPartSheet(m_sheet), HoleSheets(m_sheet), *target);
    for (CPart* part : PartsNear(m_sheet, areas)) {
        if (!part->GetNetBoundingRect().Meets(now))
            continue;
        PartCopper::CheckTerNetLine(*part, target, [&](CTer* ter, bool test) {
            if (test)
                return TerTouchesNear(*part, ter, target, members, layerNo);
            // Gathering the copper stamps the terminal's id on its drills, linked or not.
            CNetLine probe(ter->GetID(), target->GetWLayer(), target->GetAttr());
            PartCopper::GetTerItem(*part, layerNo, &probe);
            return false;
        });
    }
}

void CopperGroups::DropEmptyGroups()
{
    if (m_sheet.GetSheetType() != SHEET_BOARD || m_sheet.GetWLayer() == 0)
        return;
    // A group is left empty only by a change: the groups changed since the last drop are looked
    // at, in the order of their ids (the order they were made in, as the list holds them).
    std::vector<CNetLine*> empty = m_sheet.NetLines().Changes().Take(NetLineChanges::EMPTIED);
    // The journal holds them in no fixed order, and the links relinked below are written in the
    // order they are made.
    std::sort(empty.begin(), empty.end(), [](CNetLine* a, CNetLine* b) { return a->GetID() < b->GetID(); });
    // One emptied and filled again kept the links of the copper that left it (an emptied group
    // keeps them till here): they follow the copper that came back.
    for (CNetLine* group : empty)
        if (group->TakeEmptied() && !group->IsEmpty())
            RelinkTerminals(group);
    std::erase_if(empty, [](CNetLine* group) { return !group->IsEmpty(); });
    for (CNetLine* group : empty) {
        // The counter gives back the latest id, as a group deleted by its id does.
        if (group->GetID() == m_sheet.NetIDCounter())
            m_sheet.NetIDCounter() -= 256;
        group->DeleteContents();
        m_sheet.NetLines().RemoveAt(m_sheet.NetLines().Find(group));
    }
}

std::vector<CopperGroups::IdMove> CopperGroups::CloseIdGaps()
{
    std::vector<IdMove> moves;
    CNetLineList& list = m_sheet.NetLines();
    // The ids freed since the last look are where the gaps are, as a rule.
    std::vector<std::uint32_t> freed = list.TakeFreedIds();
    const std::vector<CNetLine*> changed = list.Changes().Take(NetLineChanges::SHOWN);
    if (m_sheet.GetSheetType() != SHEET_BOARD || m_sheet.GetWLayer() == 0)
        return moves;
    const int wLayer = m_sheet.GetWLayer();
    const auto layer = static_cast<std::uint32_t>(wLayer);
    platform::AddressSet<const CNetLine*>& unshown = list.Unshown();
    for (CNetLine* group : changed) {
        if (ShownInFile(*group, wLayer))
            unshown.erase(group);
        else
            unshown.insert(group);
    }
    // No group changed, none freed: the ids are as the last call left them.
    if (changed.empty() && freed.empty())
        return moves;

    // An open reads the ids of the groups the file shows, closes them up to W + 256 ... top where
    // there are more than ten (GerbageNetLine), and then numbers the groups it cannot show after
    // the highest, in the order of their first vias: the board is brought to that.
    const std::size_t hidden = unshown.size();
    const std::size_t shown = static_cast<std::size_t>(list.GetCount()) - hidden;
    std::uint32_t& counter = m_sheet.NetIDCounter();
    auto isShown = [&](const CNetLine* group) { return group && !unshown.contains(group); };
    std::uint32_t top = layer;
    std::vector<CNetLine*> high;
    std::vector<std::uint32_t> free;
    if (shown > 10) {
        top = layer + static_cast<std::uint32_t>(shown) * 256u;
        // Every id was given out from the counter or raised it, so none lies above it.
        for (std::uint32_t id = top + 256u; id <= counter && id > top; id += 256u)
            if (CNetLine* group = GroupOf(id); isShown(group))
                high.push_back(group);
        // The ids at or below the top that no shown group holds, lowest first: those freed and
        // those of unshown groups, else (a group renamed in place) a look at every id below the top.
        auto isFree = [&](std::uint32_t id) {
            return id > layer && id <= top && (id & 0xFF) == layer && !isShown(GroupOf(id));
        };
        for (const CNetLine* group : unshown)
            freed.push_back(group->GetID());
        std::sort(freed.begin(), freed.end());
        freed.erase(std::unique(freed.begin(), freed.end()), freed.end());
        for (const std::uint32_t id : freed)
            if (isFree(id))
                free.push_back(id);
        if (free.size() < high.size()) {
            free.clear();
            for (std::uint32_t id = layer + 256u; id <= top && free.size() < high.size(); id += 256u)
                if (!isShown(GroupOf(id)))
                    free.push_back(id);
        }
    } else {
        for (auto pos = list.GetHeadPosition(); pos;)
            if (const CNetLine* group = list.GetNext(pos); isShown(group))
                top = std::max(top, group->GetID());
    }

    // The open's fill meets the vias without an id here (those not wired on the layer, whose ids
    // the file does not keep) in the via sheet's order, and each piece it makes takes the next id
    // after the top: an unshown group's piece keeps it, a via that touches a shown group's copper
    // joins that group and leaves its id unused. So each unshown group's place among those pieces
    // gives its id; one the walk does not meet (its vias are parts') follows, in via order.
    platform::AddressMap<const CNetLine*, std::uint32_t> slotOf;
    std::uint32_t slots = 0;
    if (hidden != 0)
        if (CSheet* viaPart = ViaPartSheet(m_sheet))
            ForEach<CVia>(*viaPart, KIND_VIA, [&](CVia* via) {
                if (via->CheckWire(wLayer))
                    return;
                const std::uint32_t id = via->GetLayerID(wLayer);
                CNetLine* group = id != 0 ? GroupOf(id) : nullptr;
                if (!group || !unshown.contains(group))
                    ++slots;
                else if (slotOf.emplace(group, slots + 1).second)
                    ++slots;
            });
    std::vector<std::pair<std::uint32_t, CNetLine*>> byVia;
    byVia.reserve(hidden);
    for (const CNetLine* held : unshown) {
        CNetLine* group = const_cast<CNetLine*>(held);
        if (slotOf.contains(group))
            continue;
        std::uint32_t first = UINT32_MAX;
        for (auto pos = group->GetFirstViaPos(); pos;)
            first = std::min(first, group->GetNextVia(pos)->GetPlace());
        byVia.emplace_back(first, group);
    }
    std::sort(byVia.begin(), byVia.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->GetID() < b.second->GetID();
    });
    std::vector<std::pair<CNetLine*, std::uint32_t>> targets;
    targets.reserve(hidden);
    for (const auto& [group, slot] : slotOf)
        targets.emplace_back(const_cast<CNetLine*>(group), top + slot * 256u);
    std::sort(targets.begin(), targets.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    for (const auto& [first, group] : byVia)
        targets.emplace_back(group, top + (++slots) * 256u);
    auto move = [&](CNetLine* group, std::uint32_t to) {
        moves.push_back({group->GetID(), to});
        group->SetID(to);
    };
    // Those not at their ids step aside past every id first, so that no two groups share one on
    // the way (and undo, taking the moves back in turn, finds each by its id).
    const std::uint32_t last = targets.empty() ? top : targets.back().second;
    std::uint32_t aside = std::max({counter, last, top + slots * 256u});
    std::vector<std::pair<CNetLine*, std::uint32_t>> toPlace;
    for (const auto& [group, target] : targets) {
        if (group->GetID() != target) {
            aside += 256u;
            move(group, aside);
            toPlace.emplace_back(group, target);
        }
    }
    for (std::size_t k = 0; k < high.size() && k < free.size(); ++k)
        move(high[k], free[k]);
    for (const auto& [group, target] : toPlace)
        move(group, target);
    counter = last;
    // A group left above the top (no free id found for it) keeps the counter past it.
    for (std::size_t k = free.size(); k < high.size(); ++k)
        counter = std::max(counter, high[k]->GetID());
    return moves;
}

void CopperGroups::ReopenIdGaps(const std::vector<IdMove>& moves)
{
    // The ids a group stood aside at on its way were never the board's: they raise no counter.
    std::unordered_set<std::uint32_t> aside;
    for (const IdMove& move : moves)
        aside.insert(move.to);
    std::uint32_t& counter = m_sheet.NetIDCounter();
    for (auto move = moves.rbegin(); move != moves.rend(); ++move)
        if (CNetLine* group = GroupOf(move->to)) {
            group->SetID(move->from);
            if (!aside.contains(move->from))
                counter = std::max(counter, move->from);
        }
}

namespace {

// The most members of a group whose rectangle a merge's note or its undo walks for.
constexpr std::size_t kWalkedForMerges = 64;

} // namespace

void CopperGroups::NoteStepStart()
{
    m_sheet.NetLines().NoteStepStart(m_sheet.NetIDCounter());
}

void CopperGroups::NoteMerge(CNetLine* taken, CNetLine& into)
{
    // The group taken in is walked for its bounds by the merge anyway; the one it joins only
    // where that costs little (it may span the board): else it is not found by its rectangle.
    const CDRect intoRect =
        into.HasExactBounds() || MemberCount(into) <= kWalkedForMerges ? into.GetExactBoundingRect() : CDRect();
    CNetLineList& list = m_sheet.NetLines();
    const std::uint32_t from = taken ? taken->GetID() : 0;
    CNetLineList::Merge merge{from,
                              into.GetID(),
                              taken ? taken->GetExactBoundingRect() : CDRect(),
                              intoRect,
                              from != 0 && list.GivenInStep(from),
                              list.GivenInStep(into.GetID()),
                              0,
                              CDRect()};
    if (taken) {
        // The sheet's own kinds come first in the walk; vias and holes lie on other sheets.
        CItemBase* oldest = nullptr;
        taken->VisitMembers([&](CItemBase* member, CItemBase*) {
            if (ItemAs<CVia>(member) || ItemAs<CHole>(member))
                return false;
            if (member->GetPlace() != 0 && (!oldest || member->GetPlace() < oldest->GetPlace()))
                oldest = member;
            return true;
        });
        if (oldest) {
            merge.oldestKind = oldest->GetKind();
            merge.oldestRect = oldest->GetBoundingRect();
        }
    }
    list.NoteMerge(merge);
}

std::vector<CNetLineList::Merge> CopperGroups::UndoMerges(const std::vector<CNetLineList::Merge>& merges,
                                                          std::uint64_t addedBefore)
{
    CNetLineList& list = m_sheet.NetLines();
    std::vector<CNetLine*> pieces;
    std::uint64_t left = list.AddedCount() - addedBefore;
    for (auto pos = list.GetTailPosition(); pos && left > 0; --left)
        pieces.push_back(list.GetPrev(pos));
    // The piece whose members' rectangle is exactly this one, or null. A piece whose kept
    // rectangle may be wider or is to be made again is walked only where it is small.
    // The group that holds the id merged into counts too: where no split followed (the copper
    // that joined the two went as a whole), it holds only the copper of the group taken in.
    auto withRect = [&pieces](const CDRect& rect, CNetLine* holdingInto) -> CNetLine* {
        if (rect.IsRectNull())
            return nullptr;
        auto fits = [&rect](CNetLine* group) {
            return !group->IsEmpty() &&
                   (group->HasExactBounds() ? group->GetBoundingRect() == rect
                                            : MemberCount(*group) <= kWalkedForMerges &&
                                                  group->GetExactBoundingRect() == rect);
        };
        for (CNetLine* group : pieces)
            if (fits(group))
                return group;
        return holdingInto && fits(holdingInto) ? holdingInto : nullptr;
    };
    // The piece whose members' rectangle is the one a group had just before the merge gets that
    // group's id back; a piece that holds the id now (given out again by the split) takes the
    // piece's id in trade.
    // The piece (one the split made, not the one that holds the id merged into) that holds copper
    // of the kind with exactly this rectangle, or null.
    std::vector<CItemBase*> found;
    auto holding = [&](int kind, const CDRect& rect, std::uint32_t into) -> CNetLine* {
        if (kind == 0)
            return nullptr;
        found.clear();
        m_sheet.GetItemsIn(kind, rect, found);
        for (CItemBase* item : found) {
            if (item->GetKind() != kind || !(item->GetBoundingRect() == rect) || item->GetID() == into)
                continue;
            CNetLine* group = GroupOf(item->GetID());
            if (group && std::find(pieces.begin(), pieces.end(), group) != pieces.end())
                return group;
        }
        return nullptr;
    };
    std::uint32_t& counter = m_sheet.NetIDCounter();
    auto giveBack = [&](std::uint32_t id, const CDRect& rect, std::uint32_t into,
                        const CNetLineList::Merge* oldest) {
        CNetLine* piece = withRect(rect, GroupOf(into));
        if (!piece && oldest)
            piece = holding(oldest->oldestKind, oldest->oldestRect, oldest->into);
        if (!piece || piece->GetID() == id)
            return piece != nullptr;
        CNetLine* holder = GroupOf(id);
        const std::uint32_t was = piece->GetID();
        piece->SetID(id);
        if (holder) {
            holder->SetID(was);
            // Now under an id the split gave out: a piece that may get another back.
            pieces.push_back(holder);
        }
        counter = std::max(counter, id);
        return true;
    };
    // The group merged into first: where the split left its id with the other group's copper,
    // the trade puts that copper among the pieces, to get its own id back next.
    std::vector<CNetLineList::Merge> unparted;
    for (auto merge = merges.rbegin(); merge != merges.rend(); ++merge) {
        if (!merge->intoNew)
            giveBack(merge->into, merge->intoRect, merge->into, nullptr);
        if (!merge->fromNew && merge->from != 0 &&
            !giveBack(merge->from, merge->fromRect, merge->fromRect == merge->intoRect ? 0 : merge->into,
                      &*merge))
            unparted.push_back(*merge);
    }
    // Oldest first, as they were noted.
    std::reverse(unparted.begin(), unparted.end());
    return unparted;
}

void CopperGroups::RedoIdMoves(const std::vector<IdMove>& moves)
{
    std::uint32_t& counter = m_sheet.NetIDCounter();
    for (const IdMove& move : moves)
        if (CNetLine* group = GroupOf(move.from)) {
            group->SetID(move.to);
            counter = std::max(counter, move.to);
        }
}

void CopperGroups::LinkParts(const std::vector<CPart*>& parts)
{
    if (parts.empty())
        return;
    for (CSheet* sheet : WiringSheets())
        CopperGroups(*sheet).LinkTerminals(parts);
}

std::uint32_t CopperGroups::MakeGroup()
{
    const int layer = m_sheet.GetWLayer();
    CSheet* viaPart = ViaPartSheet(m_sheet);

    if (m_sheet.IsNega()) {
        // The plane's copper is everything not drawn: ids come from its regions, which need at
        // least two connection candidates.
        int candidates = 0;
        ForEach<CLand>(m_sheet, KIND_LAND, [&](CLand* land) {
            if (land->IsTharmal())
                ++candidates;
        });
        if (viaPart && candidates < 2)
            ForEach<CVia>(*viaPart, KIND_VIA, [&](CVia* via) {
                if (via->CheckWire(layer))
                    ++candidates;
            });
        // The parts' items on this layer, gathered once for the count and the holes.
        CSheet partItems(m_sheet.GetWLayer(), m_sheet.GetType(), m_sheet.GetLayerNo(), m_sheet.GetDocument());
        if (candidates < 2)
            m_sheet.GetPartItems(partItems, 0);
        if (candidates < 2)
            ForEach<CLand>(partItems, KIND_LAND, [&](CLand* land) {
                if (land->IsTharmal())
                    ++candidates;
            });
        if (candidates < 2 && m_sheet.GetDocument()) {
            std::vector<CHole*> holes;
            m_sheet.GetDocument()->CollectHoles(holes, true);
            for (CHole* hole : holes) {
                if (HoleOnCopper(m_sheet).CheckHoleOnItem(hole, true, &partItems) && ++candidates >= 2)
                    break;
            }
        }
        if (candidates < 2)
            return static_cast<std::uint32_t>(std::min(candidates, 2));
        return SheetPlane(m_sheet).MakeGroupNega();
    }

    ForEach<CSur>(m_sheet, KIND_SUR, [](CSur* sur) { sur->MakeSurLine(false); });
    m_sheet.NetIDCounter() = static_cast<std::uint32_t>(layer);

    SheetCopperFill copper(m_sheet);
    NetFill& fill = copper.Fill();
    const auto touches = &SheetCopperFill::Touches;
    auto take = [&](NetFill::Node& piece) {
        VisitItem(*piece.item, Overloaded{
                                   [&](CVia& via) {
                                       via.SetLayerID(m_sheet.NetIDCounter(), layer);
                                       if (via.GetID() == 0 && viaPart)
                                           CopperGroups(*viaPart).SetNextNetID(&via);
                                   },
                                   [&](CHole& hole) {
                                       hole.SetLayerID(m_sheet.NetIDCounter(), layer);
                                       if (hole.GetID() == 0)
                                           hole.SetID(m_sheet.NetIDCounter());
                                   },
                                   [&](ItemClass auto& other) {
                                       CItemBase& item = other;
                                       item.SetID(m_sheet.NetIDCounter());
                                   },
                               });
    };

    for (int i = 0; i < copper.FirstVia(); ++i) {
        if (fill[i].done)
            continue;
        m_sheet.NetIDCounter() += 256;
        fill[i].item->SetID(m_sheet.NetIDCounter());
        fill.Spread(i, touches, take);
    }
    for (int i = copper.FirstVia(); i < copper.EndVia(); ++i) {
        if (fill[i].done)
            continue;
        m_sheet.NetIDCounter() += 256;
        static_cast<CVia*>(fill[i].item)->SetLayerID(m_sheet.NetIDCounter(), layer);
        fill.Spread(i, touches, take);
    }
    return m_sheet.NetIDCounter();
}

// ---------------------------------------------------------------------------------------------
// Groups from ids

void CopperGroups::MakeRubberGroup()
{
    const int layer = m_sheet.GetWLayer();
    CSheet* viaPart = ViaPartSheet(m_sheet);
    const std::vector<CPart*> parts = PlacedParts(m_sheet);

    // The pieces without an id: on a plane, the vias and holes that join its copper (gathered into
    // a work group); on a positive sheet, its own pieces in kind order, the vias, the holes.
    CNetLine work(0, layer, m_sheet.GetType());
    std::vector<CItemBase*> pieces = PieceScratch::Take(), vias, holes;
    // Where the pieces of each kind end.
    std::size_t kindEnd[std::size(kOwnIdKinds)] = {};
    if (m_sheet.IsNega()) {
        m_sheet.Grouped() = {};
        if (viaPart)
            ForEach<CVia>(*viaPart, KIND_VIA, [&](CVia* via) {
                if (via->CheckWire(layer) && via->GetLayerID(layer) == 0)
                    work.AddItem(via);
            });
        // A hole that carries this plane's id is in its group already: joined twice, it would be
        // listed twice.
        for (CHole* hole : DocumentHoles(m_sheet))
            if (hole->GetLayerID(layer) == 0 && HoleOnCopper(m_sheet).CheckHoleOnItem(hole, true))
                work.AddItem(hole);
    } else {
        // Every piece without an id takes one below. Until an id goes to 0 somewhere, the only
        // pieces without one are those stored since: on this sheet, what it logged; on the via and
        // part sheet and the hole sheets, nothing unless they stored something. The marks are
        // taken first: what changes from here on is the next pass's to see.
        CSheet::GroupedAt& seen = m_sheet.Grouped();
        CSheet::GroupedAt now = seen;
        now.idClears = CItemBase::GetIdClears();
        now.viaStores = viaPart ? viaPart->GetStores(KIND_VIA) : 0;
        now.holeStores = HoleStores(m_sheet);
        now.wLayer = layer;
        const bool cleared = seen.idClears != now.idClears || seen.wLayer != layer;
        std::vector<CItemBase*> stored;
        const bool logged = m_sheet.TakeStored(stored) && !cleared;
        if (!logged)
            pieces.reserve(static_cast<std::size_t>(std::max(m_sheet.GetItemCount(), 0)));
        for (std::size_t k = 0; k < std::size(kOwnIdKinds); ++k) {
            // A kind with one piece logged takes it; with more, the list gives their order.
            const std::size_t start = pieces.size();
            std::size_t found = 0;
            if (logged)
                for (CItemBase* item : stored)
                    if (item->GetKind() == kOwnIdKinds[k] && item->GetID() == 0 && ++found == 1)
                        pieces.push_back(item);
            if (found > 1)
                pieces.resize(start);
            if (!logged || found > 1)
                ForEach<CItemBase>(m_sheet, kOwnIdKinds[k], [&](CItemBase* item) {
                    if (item->GetID() == 0)
                        pieces.push_back(item);
                });
            kindEnd[k] = pieces.size();
        }
        if (viaPart && (cleared || seen.viaStores != now.viaStores))
            ForEach<CVia>(*viaPart, KIND_VIA, [&](CVia* via) {
                if (via->GetLayerID(layer) == 0)
                    vias.push_back(via);
            });
        if (cleared || seen.holeStores != now.holeStores)
            for (CHole* hole : DocumentHoles(m_sheet))
                if (hole->GetID() == 0 && hole->GetLayerID(layer) == 0)
                    holes.push_back(hole);
        AddHolesNear(pieces, vias, holes);
        seen = std::move(now);
    }

    // The groups of the list this pass looked at: only these may hold a member index it filed.
    platform::AddressSet<CNetLine*> met;
    if (!work.IsEmpty()) {
        CNetLine* target = nullptr;
        if (m_sheet.NetIDCounter() > 255)
            target = GroupOf(m_sheet.NetIDCounter());
        if (target) {
            *target += work;
        } else {
            if (m_sheet.NetIDCounter() <= 255)
                m_sheet.NetIDCounter() += 256;
            auto group = std::make_unique<CNetLine>(m_sheet.NetIDCounter(), layer, m_sheet.GetType());
            *group += work;
            m_sheet.NetLines().AddTail(std::move(group));
        }
        work.DeleteContents();
    } else if (!pieces.empty() || !vias.empty() || !holes.empty()) {
        for (CItemBase* item : pieces)
            if (CSur* sur = ItemAs<CSur>(item))
                sur->MakeSurLine(false);
        const std::uint32_t base = m_sheet.NetIDCounter();
        // The shapes the fill makes of the pieces serve again to file the members of the large new
        // groups, whose items lie far apart in memory.
        NetMemberIndex::FillShapes shapes;
        const int made =
            CNetLine::MakeNetID(base + 256, pieces, vias, holes, m_sheet.GetType(), layer, &shapes);

        // The pieces by id, each as its place among the pieces, vias and holes, in the order
        // GetSameIDItem takes them: the new ids are base + 256, base + 512, ...
        std::vector<std::vector<std::uint32_t>> byId(static_cast<std::size_t>(std::max(made, 0)));
        std::uint32_t at = 0;
        auto file = [&](std::uint32_t id) {
            // Ids wrap as the counter does.
            const std::uint32_t step = id - base;
            const std::uint32_t place = at++;
            if (step == 0 || step % 256u != 0)
                return;
            const std::uint32_t k = step / 256u - 1u;
            if (k < byId.size())
                byId[k].push_back(place);
        };
        for (CItemBase* item : pieces)
            file(item->GetID());
        for (CItemBase* via : vias)
            file(static_cast<CVia*>(via)->GetLayerID(layer));
        for (CItemBase* hole : holes)
            file(static_cast<CHole*>(hole)->GetLayerID(layer));
        const std::size_t firstVia = pieces.size(), firstHole = firstVia + vias.size();
        auto itemAt = [&](std::uint32_t place) {
            return place < firstVia    ? pieces[place]
                   : place < firstHole ? vias[place - firstVia]
                                       : holes[place - firstHole];
        };
        auto knownAt = [&](std::uint32_t place) {
            NetMemberIndex::Known known{itemAt(place), NetMemberIndex::SLOT_HOLE, &shapes.rects[place],
                                        nullptr};
            if (place >= firstHole)
                return known;
            if (place >= firstVia) {
                known.slot = NetMemberIndex::SLOT_VIA;
                known.land = &shapes.viaLands[place - firstVia];
                return known;
            }
            // The own-id kinds in the order of their slots.
            const std::size_t k = static_cast<std::size_t>(
                std::upper_bound(std::begin(kindEnd), std::end(kindEnd), static_cast<std::size_t>(place)) -
                std::begin(kindEnd));
            known.slot = static_cast<NetMemberIndex::Slot>(NetMemberIndex::SLOT_LINE + static_cast<int>(k));
            return known;
        };
        std::vector<CItemBase*> members = GroupMemberScratch::Take();
        std::vector<NetMemberIndex::Known> known = KnownScratch::Take();

        // Each new group's extent, as the rectangles of its pieces give it, to size the index's cells.
        std::vector<CDRect> extents(byId.size());
        for (std::size_t k = 0; k < byId.size(); ++k) {
            bool any = false;
            for (std::uint32_t place : byId[k])
                Extend(extents[k], any, shapes.rects[place]);
        }
        GroupIndex groups(m_sheet, std::move(extents));
        PartIndex partIndex(parts, viaPart);
        TerminalScan terminals(partIndex, m_sheet.GetLayerNo(), layer, m_sheet.GetType());
        std::vector<CDRect> gained;
        std::vector<CItemBase*> taken;
        // Per large group not filed, the pieces tested against it by a walk so far.
        platform::AddressMap<const CNetLine*, std::size_t> walked;
        for (int k = 0; k < made; ++k) {
            const std::uint32_t id = base + 256u * static_cast<std::uint32_t>(k + 1);
            auto group = std::make_unique<CNetLine>(id, layer, m_sheet.GetType());
            const std::vector<std::uint32_t>& places = byId[static_cast<std::size_t>(k)];
            members.clear();
            members.reserve(places.size());
            for (std::uint32_t place : places)
                members.push_back(itemAt(place));
            group->ReserveMembers(members.size());
            group->AddItems(members);
            // The members of large groups are filed once for the pass and kept up to date
            // through the merges, so that a touch test looks only at the members near each
            // item; a small group is walked.
            auto large = [](CNetLine* line) { return MemberCount(*line) >= kIndexFrom; };
            if (large(group.get())) {
                known.clear();
                known.reserve(places.size());
                for (std::uint32_t place : places)
                    known.push_back(knownAt(place));
                group->KeepMemberIndex(known);
            }

            std::vector<CNetLine*> touching;
            for (CNetLine* near : groups.Near(group->GetBoundingRect())) {
                met.insert(near);
                terminals.Meet(near);
                // A few pieces are tested against a large group through the sheets' places, which
                // costs what lies near them, where a walk or filing costs the whole group: a step
                // that adds a track files no group that spans the board. Once the pieces tested
                // come to a share of the group, it is filed.
                if (large(near) && !near->GetMemberIndex()) {
                    std::size_t& walkedPieces = walked[near];
                    walkedPieces += MemberCount(*group);
                    if (large(group.get()) || walkedPieces > std::max(kWalkedPieces, MemberCount(*near) / 32))
                        near->KeepMemberIndex();
                }
                if (large(near) && !near->GetMemberIndex() ? TouchesByPlaces(m_sheet, *near, *group)
                                                           : near->CheckShortItem(group.get()) != 0)
                    touching.push_back(near);
            }

            CNetLine* result;
            gained.assign(1, group->GetBoundingRect());
            for (std::size_t i = 1; i < touching.size(); ++i)
                gained.push_back(touching[i]->GetBoundingRect());
            // What the group took in this step: the piece and the groups it joined.
            taken.clear();
            if (!touching.empty()) {
                result = touching.front();
                // The new piece joins the first group it touches: an undo that takes it away
                // again parts what is left of that group, which gets its id back.
                NoteMerge(group.get(), *result);
                for (std::size_t i = 1; i < touching.size(); ++i) {
                    if (touching[i]->GetID() == m_sheet.NetIDCounter())
                        m_sheet.NetIDCounter() -= 256;
                    touching[i]->VisitMembers([&](CItemBase* member, CItemBase*) {
                        taken.push_back(member);
                        return true;
                    });
                    NoteMerge(touching[i], *result);
                    *result += *touching[i];
                }
                group->VisitMembers([&](CItemBase* member, CItemBase*) {
                    taken.push_back(member);
                    return true;
                });
                *result += *group;
                group->DeleteContents();
                groups.Grew(result);
                if (touching.size() > 1) {
                    partIndex.ForEachNear(result->GetBoundingRect(), [&](CPart* part) {
                        PartTerminals(*part).ChangeTerNetLine(&touching);
                    });
                    for (std::size_t i = 1; i < touching.size(); ++i) {
                        groups.Gone(touching[i]);
                        met.erase(touching[i]);
                        terminals.Forget(touching[i]);
                        walked.erase(touching[i]);
                        touching[i]->DeleteContents();
                        m_sheet.NetLines().RemoveAt(m_sheet.NetLines().Find(touching[i]));
                    }
                }
            } else {
                m_sheet.NetIDCounter() = id;
                result = group.get();
                m_sheet.NetLines().AddTail(std::move(group));
                groups.Add(result);
            }
            // The terminals over all a new group covers, and those where a group's rectangle grew,
            // are tested against all of it; those near what a group took in, against that alone.
            met.insert(result);
            const TerminalScan::Found& found = terminals.After(result, gained);
            if (large(result) && !found.whole.empty())
                result->KeepMemberIndex();
            for (CPart* part : found.whole)
                PartCopper::CheckTerNetLine(*part, result, m_sheet.GetLayerNo());
            if (!found.gained.empty()) {
                CNetLine probe(result->GetID(), layer, m_sheet.GetType());
                probe.AddItems(taken);
                if (large(&probe))
                    probe.KeepMemberIndex();
                const int layerNo = m_sheet.GetLayerNo();
                for (CPart* part : found.gained)
                    PartCopper::CheckTerNetLine(*part, result, [&](CTer* ter, bool test) {
                        CNetLine copper(ter->GetID(), layer, m_sheet.GetType());
                        return PartCopper::GetTerItem(*part, layerNo, &copper) && test &&
                               copper.CheckShortItem(&probe);
                    });
                probe.DeleteContents();
            }
        }
        NetFill::KeepRects(shapes.rects);
        KnownScratch::Give(known);
        GroupMemberScratch::Give(members);
    }

    // A hole that no new copper reached joins the groups it touches, as a rebuild's fill reaches it
    // from their copper.
    if (!m_sheet.IsNega())
        JoinHoles(holes);

    // The parts without an id are not linked yet: their terminals are linked to the groups now.
    // Until an id goes to 0 or the parts are reordered, they are those found the last time that
    // still have none (and are still on the sheet, when parts were taken off since) and those
    // stored since.
    CSheet::GroupedAt& seen = m_sheet.Grouped();
    const std::uint64_t partIdClears = CItemBase::GetIdClears();
    const std::uint64_t partChanges = viaPart ? viaPart->GetPartChanges() : 0;
    const CSheet::PartStoreMark partStores = viaPart ? viaPart->GetPartStoreMark() : CSheet::PartStoreMark{};
    std::vector<CPart*> unlinked, stored;
    if (seen.partIdClears == partIdClears && seen.partChanges == partChanges) {
        for (CPart* part : seen.unlinked)
            if (part->GetID() == 0)
                unlinked.push_back(part);
    } else if (seen.partIdClears == partIdClears && viaPart && viaPart->PartsStoredSince(seen.partStores, stored)) {
        // A part of the last list may have left the sheet since (and be freed), or come back.
        const platform::AddressSet<CPart*> again(stored.begin(), stored.end());
        for (CPart* part : seen.unlinked)
            if (!again.count(part) && viaPart->FindItemPos(part) && part->GetID() == 0)
                unlinked.push_back(part);
        for (CPart* part : stored)
            if (part->GetID() == 0)
                unlinked.push_back(part);
    } else {
        for (CPart* part : parts)
            if (part->GetID() == 0)
                unlinked.push_back(part);
    }
    seen.partIdClears = partIdClears;
    seen.partChanges = partChanges;
    seen.partStores = partStores;
    seen.unlinked = unlinked;
    // A part that joins afresh lost its drills' ids here with its own; it takes those a board being
    // opened gives every placed part, whether or not copper of this sheet reaches its terminals.
    if (!m_sheet.IsNega())
        MarkTerminalDrills(unlinked);
    LinkTerminals(unlinked);
    // The items may move once the pass is over. Only this pass files groups (the terminal links
    // release their own), and only groups it met: a pass of a step that added one track walks no
    // group of the board.
    for (CNetLine* group : met)
        group->ReleaseMemberIndex();
    PieceScratch::Give(pieces);
}

void CopperGroups::MarkTerminalDrills(const std::vector<CPart*>& parts)
{
    // Gathering a terminal's copper into a group of this W-layer is what stamps the id: the scan of
    // the terminals when the groups are built does the same for every placed part.
    const int layer = m_sheet.GetWLayer();
    for (CPart* part : parts)
        for (POSITION pos = part->GetFirstTerPos(); pos;) {
            CNetLine probe(part->GetNextTer(pos)->GetID(), layer, m_sheet.GetType());
            PartCopper::GetTerItem(*part, m_sheet.GetLayerNo(), &probe);
            probe.DeleteContents();
        }
}

void CopperGroups::LinkTerminals(const std::vector<CPart*>& parts)
{
    if (parts.empty())
        return;
    const int layer = m_sheet.GetWLayer();
    if (m_sheet.IsNega() && m_sheet.NetLines().GetCount() > 0) {
        CNetLine* first = m_sheet.NetLines().GetHead();
        for (CPart* part : parts) {
            // A via or hole that carries an id here already (a part put back with its ids) keeps
            // it; its terminal is linked all the same.
            for (POSITION pos = part->GetFirstViaPos(); pos;) {
                CVia* via = part->GetNextVia(pos);
                if (!via->CheckWire(layer))
                    continue;
                if (via->GetLayerID(layer) == 0)
                    via->SetLayerID(m_sheet.NetIDCounter(), layer);
                if (CTer* ter = PartTerminals(*part).GetTer(via->GetID()))
                    ter->AddTailNetLine(first);
            }
            for (POSITION pos = part->GetFirstHolePos(); pos;) {
                CHole* hole = part->GetNextHole(pos);
                if (!HoleOnCopper(m_sheet).CheckHoleOnItem(hole, true))
                    continue;
                if (hole->GetLayerID(layer) == 0)
                    hole->SetLayerID(m_sheet.NetIDCounter(), layer);
                if (CTer* ter = PartTerminals(*part).GetTer(hole->GetID()))
                    ter->AddTailNetLine(first);
            }
        }
    }
    // Copper drawn on the sheet: the outer layers and the positive inner ones, whose drills carry a
    // terminal's copper there as a rebuild's grouping finds it.
    const bool drawnCopper = (m_sheet.GetType() & 0x6) || ((m_sheet.GetType() & 0x1) && !m_sheet.IsNega());
    if (drawnCopper) {
        // Every terminal to look at against a group near its part (the list's lookup, in list
        // order as a walk meets them) is asked about first, so that each terminal's copper is
        // gathered once and each group walked once; the links are then made in the order of the
        // parts and of the groups near each. Asking links nothing: the groups stay as they are.
        CSheet* viaPart = ViaPartSheet(m_sheet);
        const std::vector<CSheet*> holeSheets = HoleSheets(m_sheet);
        TerminalContacts contacts(m_sheet.GetLayerNo(), [&](const CDRect& rect, std::vector<CItemBase*>& near) {
            // The layer's own holes too: a hole stored on a wiring layer may join its groups.
            constexpr int kLayerKinds = KIND_LINE | KIND_ARC | KIND_LAND | KIND_SUR | KIND_TEXT | KIND_HOLE;
            m_sheet.GetItemsIn(kLayerKinds, rect, near);
            if (viaPart)
                viaPart->GetItemsIn(KIND_VIA, rect, near);
            for (CSheet* holes : holeSheets)
                holes->GetItemsIn(KIND_HOLE, rect, near);
        });
        std::vector<std::pair<CPart*, CNetLine*>> tested;
        std::vector<CNetLine*> near;
        for (CPart* part : parts) {
            near.clear();
            m_sheet.NetLines().Near(part->GetNetBoundingRect(), near);
            for (CNetLine* line : near) {
                bool asked = false;
                PartCopper::CheckTerNetLine(*part, line, [&](CTer* ter, bool test) {
                    contacts.Ask(*part, ter, line, test);
                    asked = asked || test;
                    return false;
                });
                if (asked)
                    tested.emplace_back(part, line);
            }
        }
        contacts.Answer();
        for (const auto& entry : tested) {
            CNetLine* const line = entry.second;
            PartCopper::CheckTerNetLine(*entry.first, line, [&](CTer* ter, bool test) {
                return test && contacts.Touches(ter, line);
            });
        }
    }
}

namespace {

// A new group of the id at the end of the list; the counter rises to the id.
CNetLine* AppendGroup(CNetLineList& lines, std::uint32_t id, int wLayer, int type, std::uint32_t& counter)
{
    auto group = std::make_unique<CNetLine>(id, wLayer, type);
    CNetLine* made = group.get();
    lines.AddTail(std::move(group));
    if (counter < id)
        counter = id;
    return made;
}

} // namespace

void CopperGroups::CorrectID2NetLineSub(CItemBase* item, std::uint32_t id)
{
    CNetLine* target = GroupOf(id);
    if (!target)
        target = AppendGroup(m_sheet.NetLines(), id, m_sheet.GetWLayer(), m_sheet.GetType(),
                             m_sheet.NetIDCounter());
    target->AddItem(item);
}

void CopperGroups::CorrectID2NetLine()
{
    const int layer = m_sheet.GetWLayer();
    // Copper without ids at all (new copper of a step not yet ended, the rest taken up) tells
    // nothing of the layer the ids were made for: the vias' and holes' ids on it still count.
    bool numbered = false;
    for (int kind : kOwnIdKinds)
        for (POSITION pos = m_sheet.GetFirstItemPos(kind); pos && !numbered;)
            numbered = m_sheet.GetNextItem(kind, pos)->GetID() != 0;
    const bool layerRight = !numbered || GetWLayerFromID() == static_cast<std::uint32_t>(layer);
    if (!layerRight)
        SetWLayerToID();
    m_sheet.NetIDCounter() = static_cast<std::uint32_t>(layer);

    // The groups by id, so that each item finds its group without a walk of the list.
    std::unordered_map<std::uint32_t, CNetLine*> byId;
    for (auto pos = m_sheet.NetLines().GetHeadPosition(); pos;) {
        CNetLine* group = m_sheet.NetLines().GetNext(pos);
        byId.emplace(group->GetID(), group);
    }
    auto join = [&](CItemBase* item, std::uint32_t id) {
        const auto it = byId.find(id);
        if (it != byId.end()) {
            it->second->AddItem(item);
            return;
        }
        // Every group's id is in the map: a missing one needs a new group, no walk of the list.
        CNetLine* made = AppendGroup(m_sheet.NetLines(), id, m_sheet.GetWLayer(), m_sheet.GetType(),
                                     m_sheet.NetIDCounter());
        made->AddItem(item);
        byId.emplace(id, made);
    };

    for (int kind : {KIND_LINE, KIND_LAND, KIND_ARC, KIND_SUR, KIND_TEXT})
        ForEach<CItemBase>(m_sheet, kind, [&](CItemBase* item) {
            if (item->GetID() <= 256)
                item->SetID(0);
            else
                join(item, item->GetID());
        });
    CSheet* viaPart = ViaPartSheet(m_sheet);
    if (layerRight && (m_sheet.GetType() & 0x1)) {
        auto perLayer = [&](auto* item) {
            const std::uint32_t id = item->GetLayerID(layer);
            if (id == 0)
                return;
            if (id <= 256)
                item->SetLayerID(0, layer);
            else
                join(item, id);
        };
        if (viaPart)
            ForEach<CVia>(*viaPart, KIND_VIA, perLayer);
        for (CHole* hole : DocumentHoles(m_sheet))
            perLayer(hole);
    }
    if (m_sheet.IsNega() && viaPart)
        ForEach<CVia>(*viaPart, KIND_VIA, [&](CVia* via) {
            if (via->CheckWire(layer) && via->GetLayerID(layer) != 0)
                join(via, via->GetLayerID(layer));
        });
}

void CopperGroups::GerbageNetLine()
{
    const int count = m_sheet.NetLines().GetCount();
    if (count <= 10)
        return;
    SortNetLine();
    const std::uint32_t last = m_sheet.NetLines().GetTail()->GetID();
    if (m_sheet.NetIDCounter() < last) {
        m_sheet.NetIDCounter() = last;
        return;
    }
    const std::uint32_t top =
        static_cast<std::uint32_t>(m_sheet.GetWLayer()) + static_cast<std::uint32_t>(count) * 256u;
    if (m_sheet.NetIDCounter() == top)
        return;
    m_sheet.NetIDCounter() = top;
    std::uint32_t id = top;
    for (auto pos = m_sheet.NetLines().GetTailPosition(); pos; id -= 256) {
        CNetLine* group = m_sheet.NetLines().GetPrev(pos);
        if (group->GetID() == id)
            break;
        group->SetID(id);
    }
}

