#include "model/sheet/GroupPieces.h"

#include "model/items/ItemBase.h"
#include "model/items/ItemVisit.h"
#include "model/items/Land.h"
#include "model/items/Via.h"
#include "model/net/NetFill.h"
#include "model/net/NetLine.h"
#include "model/net/NetMemberIndex.h"
#include "model/services/DocumentServices.h"
#include "model/services/Records.h"
#include "model/sheet/Sheet.h"
#include "platform/AddressHash.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <utility>

namespace {

constexpr int kOwnIdMask = KIND_LINE | KIND_ARC | KIND_LAND | KIND_SUR | KIND_TEXT;

// Whether the rectangles come together, edges included (the fill's test without a margin; a
// rectangle that is not finite is always near).
bool Near(const CDRect& a, const CDRect& b)
{
    return !(std::max(a.left, a.right) < std::min(b.left, b.right) ||
             std::min(a.left, a.right) > std::max(b.left, b.right) ||
             std::max(a.top, a.bottom) < std::min(b.top, b.bottom) ||
             std::min(a.top, a.bottom) > std::max(b.top, b.bottom));
}

bool IsSeed(const CItemBase* item)
{
    return item->GetKind() != KIND_HOLE;
}

} // namespace

GroupPieces::GroupPieces(CSheet& sheet, CSheet* viaPart, std::vector<CSheet*> holeSheets, CNetLine& group)
    : m_sheet(sheet), m_viaPart(viaPart), m_holeSheets(std::move(holeSheets)), m_group(group)
{
    // A via's rectangle holds only the lands of the layers shown: its land here reaches no
    // farther from its centre than the largest land or drill of the via table.
    if (DocumentServices* doc = sheet.GetDocument())
        for (int number = 0; number <= VIA_MAX; ++number) {
            const tagVIA via = doc->GetViaEntry(number);
            m_viaReach = std::max(m_viaReach, via.drill);
            for (const std::uint8_t land : via.lands)
                m_viaReach = std::max(m_viaReach, doc->GetTurretEntry(land).size1);
        }
}

GroupPieces::~GroupPieces() = default;

GroupPieces::Node& GroupPieces::NodeOf(CItemBase* item)
{
    const auto [at, made] = m_nodeOf.emplace(item, m_nodes.size());
    if (!made)
        return m_nodes[at->second];
    Node node{item, item, CDRect(), -1};
    if (item->GetKind() == KIND_VIA) {
        m_viaLands.push_back(NetMemberIndex::ViaLand(item, m_group.GetAttr(), m_group.GetWLayer()));
        node.seen = &m_viaLands.back();
    }
    node.rect = node.seen->GetBoundingRect();
    m_nodes.push_back(node);
    return m_nodes.back();
}

int GroupPieces::Root(int set)
{
    while (m_parent[static_cast<std::size_t>(set)] != set)
        set = m_parent[static_cast<std::size_t>(set)] =
            m_parent[static_cast<std::size_t>(m_parent[static_cast<std::size_t>(set)])];
    return set;
}

void GroupPieces::MembersNear(const CDRect& rect, std::vector<CItemBase*>& out)
{
    std::vector<CItemBase*> found;
    m_sheet.GetItemsIn(kOwnIdMask, rect, found);
    if (m_viaPart) {
        CDRect reach = rect;
        reach.NormalizeRect();
        reach.InflateRect(m_viaReach, m_viaReach);
        m_viaPart->GetItemsIn(KIND_VIA, reach, found);
    }
    const std::size_t firstHole = found.size();
    for (CSheet* holes : m_holeSheets)
        holes->GetItemsIn(KIND_HOLE, rect, found);
    // A hole may stand on more than one hole sheet.
    if (m_holeSheets.size() > 1) {
        platform::AddressSet<const CItemBase*> seen;
        found.erase(std::remove_if(found.begin() + static_cast<std::ptrdiff_t>(firstHole), found.end(),
                                   [&](const CItemBase* hole) { return !seen.insert(hole).second; }),
                    found.end());
    }
    for (CItemBase* item : found)
        if (m_group.HasItem(item))
            out.push_back(item);
}

void GroupPieces::Touching(Node& node, std::vector<CItemBase*>& out, bool eitherWay)
{
    m_near.clear();
    MembersNear(node.rect, m_near);
    const NetFill::Node from{node.item, node.seen, node.seen, node.rect, false};
    for (CItemBase* item : m_near) {
        if (item == node.item)
            continue;
        Node& other = NodeOf(item);
        if (!Near(other.rect, node.rect))
            continue;
        // A text holds to the group wherever its rectangle meets the copper, as groups are merged
        // (and a rebuild makes them).
        if (node.item->GetKind() == KIND_TEXT || item->GetKind() == KIND_TEXT) {
            out.push_back(item);
            continue;
        }
        const NetFill::Node piece{other.item, other.seen, other.seen, other.rect, false};
        const bool reached = NetFill::Touches(piece, from);
        // The fill's contact may depend on which side spreads (a via without a land here is never
        // reached, yet reaches): such a pair is no path for the search, only noted.
        if (reached != NetFill::Touches(from, piece)) {
            m_oneWay.emplace_back(node.item, item);
            if (eitherWay)
                out.push_back(item);
            continue;
        }
        if (reached)
            out.push_back(item);
    }
}

bool GroupPieces::OneWayPairsInside(int rest)
{
    for (const auto& [a, b] : m_oneWay) {
        const int x = SetOf(a), y = SetOf(b);
        if (x == y)
            continue;
        if (rest >= 0 && ((x == rest && y < 0) || (y == rest && x < 0)))
            continue;
        return false;
    }
    return true;
}


bool GroupPieces::Find(CItemBase* gone, bool wasFirstSeed)
{
    m_leaving.clear();
    m_stranded.clear();
    m_oneWay.clear();
    Node& left = NodeOf(gone);
    // Every member with contact either way: a path through the item may run in at one and out at
    // another.
    std::vector<CItemBase*> starts;
    Touching(left, starts, true);
    // A member that touched nothing else, or one other, leaves the rest as it was.
    if (starts.size() < 2)
        return m_oneWay.empty() || !wasFirstSeed;
    // Only the pairs met from here on can part what the searches find.
    m_oneWay.clear();

    for (CItemBase* start : starts) {
        Node& node = NodeOf(start);
        if (node.set >= 0)
            continue;
        node.set = static_cast<int>(m_parent.size());
        m_parent.push_back(node.set);
        m_frontier.push_back({start});
        m_members.push_back({start});
    }
    CItemBase* first = FirstSeed();
    std::size_t sets = m_parent.size();
    std::vector<CItemBase*> next;
    // Round by round, each search that can still grow takes one step, so that the searches that
    // run out first cost what they hold.
    for (;;) {
        int growing = 0;
        for (std::size_t s = 0; s < m_parent.size() && sets > 1; ++s) {
            const int set = static_cast<int>(s);
            if (Root(set) != set || m_frontier[s].empty())
                continue;
            ++growing;
            // Breadth first: the searches from the members around the item meet around it, where
            // the copper closes its loops, before any wanders far along the group.
            CItemBase* item = m_frontier[s].front();
            m_frontier[s].pop_front();
            next.clear();
            Touching(NodeOf(item), next);
            for (CItemBase* touched : next) {
                if (touched == gone)
                    continue;
                Node& node = NodeOf(touched);
                const int here = Root(set);
                if (node.set < 0) {
                    node.set = here;
                    m_frontier[static_cast<std::size_t>(here)].push_back(touched);
                    m_members[static_cast<std::size_t>(here)].push_back(touched);
                    continue;
                }
                const int there = Root(node.set);
                if (there == here)
                    continue;
                // Two searches met: the smaller joins the larger.
                int keep = here, join = there;
                if (m_members[static_cast<std::size_t>(keep)].size() < m_members[static_cast<std::size_t>(join)].size())
                    std::swap(keep, join);
                m_parent[static_cast<std::size_t>(join)] = keep;
                const auto moveInto = [keep, join](auto& lists) {
                    auto& into = lists[static_cast<std::size_t>(keep)];
                    auto& from = lists[static_cast<std::size_t>(join)];
                    into.insert(into.end(), from.begin(), from.end());
                    from.clear();
                    from.shrink_to_fit();
                };
                moveInto(m_frontier);
                moveInto(m_members);
                --sets;
            }
        }
        if (sets <= 1)
            return m_oneWay.empty() || !wasFirstSeed;
        if (growing <= 1) {
            // The searches that ran out hold whole pieces; the one still growing, if any, holds
            // the rest of the group.
            std::vector<int> complete;
            int rest = -1;
            for (std::size_t s = 0; s < m_parent.size(); ++s) {
                const int set = static_cast<int>(s);
                if (Root(set) != set)
                    continue;
                if (m_frontier[s].empty())
                    complete.push_back(set);
                else
                    rest = set;
            }
            // The first seed in a piece cut off: the rest takes a new id, so it is searched whole.
            const int keeper = first ? SetOf(first) : -1;
            const bool restLeaves =
                rest >= 0 && keeper >= 0 && std::find(complete.begin(), complete.end(), keeper) != complete.end();
            if ((rest >= 0 && !restLeaves) || growing == 0) {
                if (!m_oneWay.empty() && (wasFirstSeed || !OneWayPairsInside(rest)))
                    return false;
                return Order(complete, rest);
            }
        }
    }
}

CItemBase* GroupPieces::FirstSeed()
{
    // The first member but a hole, in the order of the lists: the fill's first seed.
    CItemBase* first = nullptr;
    m_group.VisitMembers([&](CItemBase* member, CItemBase*) {
        if (!IsSeed(member))
            return true;
        first = member;
        return false;
    });
    return first;
}

int GroupPieces::SetOf(CItemBase* item)
{
    const auto at = m_nodeOf.find(item);
    return at == m_nodeOf.end() || m_nodes[at->second].set < 0 ? -1 : Root(m_nodes[at->second].set);
}

bool GroupPieces::Order(const std::vector<int>& complete, int rest)
{
    CItemBase* first = FirstSeed();
    // The piece with the first seed keeps the id; reached by no search, the first seed lies in the
    // rest, or in copper the item never joined.
    const int keeper = first ? SetOf(first) : rest;
    std::vector<int> leaving;
    for (int set : complete) {
        const auto& members = m_members[static_cast<std::size_t>(set)];
        if (set == keeper)
            continue;
        // A piece of holes alone has no seed: nothing of the group reaches it.
        if (std::any_of(members.begin(), members.end(), IsSeed))
            leaving.push_back(set);
        else
            m_stranded.insert(m_stranded.end(), members.begin(), members.end());
    }
    if (leaving.empty())
        return true;
    // Each piece's members in the order of the group's lists, as a fill of the group moves them
    // (the order decides which piece keeps the id when one leaves later), and the pieces in the
    // order of their first seeds, as the fill numbers them.
    std::vector<std::vector<CItemBase*>> listed(m_members.size());
    std::vector<int> order;
    auto take = [&](CItemBase* member) {
        const int set = SetOf(member);
        if (std::find(leaving.begin(), leaving.end(), set) == leaving.end())
            return;
        auto& into = listed[static_cast<std::size_t>(set)];
        if (into.empty() && IsSeed(member))
            order.push_back(set);
        into.push_back(member);
    };
    for (auto pos = m_group.GetFirstLinePos(); pos;)
        take(m_group.GetNextLine(pos));
    for (auto pos = m_group.GetFirstArcPos(); pos;)
        take(m_group.GetNextArc(pos));
    for (auto pos = m_group.GetFirstLandPos(); pos;)
        take(m_group.GetNextLand(pos));
    for (auto pos = m_group.GetFirstSurPos(); pos;)
        take(m_group.GetNextSur(pos));
    for (auto pos = m_group.GetFirstTextPos(); pos;)
        take(m_group.GetNextText(pos));
    for (auto pos = m_group.GetFirstViaPos(); pos;)
        take(m_group.GetNextVia(pos));
    for (auto pos = m_group.GetFirstHolePos(); pos;)
        take(m_group.GetNextHole(pos));
    for (int set : order)
        m_leaving.push_back(std::move(listed[static_cast<std::size_t>(set)]));
    return true;
}
