#pragma once
// The pieces a copper group of a positive wiring sheet falls into when one member leaves, found
// from the members that touched it. Only those can start pieces of their own: the search spreads
// from each of them through the group (by the places of the sheet, the via and part sheet and the
// hole sheets, not by a grid of the whole group) and stops as soon as they all meet again, or
// when every one but one has run out of members to reach. A member's cost is then what the pieces
// it cut off hold, not what the group holds.
//
// Members touch as groups are merged (and a rebuild makes them): a text wherever its rectangle
// meets the copper, other copper by its contact tests. The pieces are numbered as the group's id
// fill numbers them: the piece with the first seed (the first member but a hole, in list order)
// keeps the id, a piece of holes only has no seed and leaves without an id (Stranded), and the
// others take new ids in the order of their first seeds; when the first seed lies in a piece cut
// off, the rest is searched whole, as it takes a new id.
//
// Where two members' contact tests disagree (a via without a land here is reached by nothing, yet
// reaches; of two tracks of different widths, one's test may see the other and not the reverse),
// the fill reaches one from the other one way only. The search spreads only where both tests agree
// on contact and notes the pairs that agree on nothing. They leave its answer as it is where every
// such pair lies within one piece, or joins the rest of the group to the copper not searched: a
// piece that leaves then has no contact either way with anything outside it, and the rest is
// still reached from the group's first seed through the members that touched the item (they all
// meet again). Elsewhere, and where the item that left was the group's first seed (the one the
// rest was reached from), the pieces depend on the order of the fill: the search says so and the
// caller fills the whole group.

#include "model/geometry/DRect.h"
#include "model/items/Land.h"
#include "platform/AddressHash.h"

#include <cstddef>
#include <deque>
#include <unordered_map>
#include <utility>
#include <vector>

class CItemBase;
class CNetLine;
class CSheet;

class GroupPieces
{
public:
    // The group of the sheet (a positive wiring layer's board sheet), the via and part sheet (or
    // null) and the document's hole sheets, each once.
    GroupPieces(CSheet& sheet, CSheet* viaPart, std::vector<CSheet*> holeSheets, CNetLine& group);
    ~GroupPieces();
    GroupPieces(const GroupPieces&) = delete;
    GroupPieces& operator=(const GroupPieces&) = delete;

    // After `gone` (a line, arc, land, surface or text, still alive) was taken out of the group:
    // finds the pieces that leave it. `wasFirstSeed`: gone was the group's first seed. False when
    // the search cannot tell; the group is untouched either way.
    bool Find(CItemBase* gone, bool wasFirstSeed);
    // The pieces that leave the group, in the order of their new ids.
    const std::vector<std::vector<CItemBase*>>& Leaving() const { return m_leaving; }
    // The holes of the pieces of holes alone: no seed reaches them, so a fill gives them no id here.
    const std::vector<CItemBase*>& Stranded() const { return m_stranded; }

    // The group's members near the rectangle (edges included), as the sheets' places find them,
    // each once: the sheet's own kinds, the vias, the holes.
    void MembersNear(const CDRect& rect, std::vector<CItemBase*>& out);

private:
    struct Node
    {
        CItemBase* item;
        CItemBase* seen; // what the contact tests see: the item, or a via's land on the W-layer
        CDRect rect;
        int set; // the search it was reached by (union-find), -1 for the member that left
    };
    // The node of a member, made on first use.
    Node& NodeOf(CItemBase* item);
    int Root(int set);
    // The members the node touches by both contact tests, appended; the pairs whose tests
    // disagree noted in m_oneWay, and appended too where `eitherWay`.
    void Touching(Node& node, std::vector<CItemBase*>& out, bool eitherWay = false);
    // Whether the pairs noted in m_oneWay leave the search's pieces as they are: each within one
    // search, or between the one still growing (`rest`, -1 for none) and a member none reached.
    bool OneWayPairsInside(int rest);
    // The pieces that leave, in the fill's order: the complete ones but the one with the first
    // seed (the rest, when there is one, keeps the id).
    bool Order(const std::vector<int>& complete, int rest);
    CItemBase* FirstSeed();
    // The search that reached the member, or -1.
    int SetOf(CItemBase* item);

    CSheet& m_sheet;
    CSheet* m_viaPart;
    std::vector<CSheet*> m_holeSheets;
    CNetLine& m_group;
    platform::AddressMap<const CItemBase*, std::size_t> m_nodeOf;
    std::deque<Node> m_nodes;
    std::deque<CLand> m_viaLands;
    // Each search's union-find parent, frontier and members.
    std::vector<int> m_parent;
    std::vector<std::deque<CItemBase*>> m_frontier;
    std::vector<std::vector<CItemBase*>> m_members;
    std::vector<std::vector<CItemBase*>> m_leaving;
    std::vector<CItemBase*> m_stranded;
    std::vector<CItemBase*> m_near;
    // The pairs of members whose contact tests disagree, as the search met them.
    std::vector<std::pair<CItemBase*, CItemBase*>> m_oneWay;
    // How far a via's land may reach past the via's rectangle, from its centre.
    double m_viaReach = 0.0;
};
