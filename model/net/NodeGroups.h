#pragma once
// The bound nodes of a large net grouped by the copper they reach, kept from one tour to the next.
// Each node reaches some sets (NetReach: copper groups joined through vias and holes); two nodes
// that reach a common set are in one group, and so are nodes joined through others. When a few
// nodes reach other sets than before (a part moved), only the groups they leave and meet are
// looked at again, not the thousands of nodes of a ground net.
//
// Per set reached, the group of the nodes that reach it and those nodes. A group keeps a set every
// member reaches where it has one (its hub: a ground pour's copper): a group that loses a node
// while its remaining members all still reach its hub is whole without it. Otherwise searches
// start from each set the lost nodes reached, one step each in turn, joining where they meet:
// once all but one have run out, those that ran out are the parts that came away, found at the
// cost of the small parts and not of the thousands of members left. Groups are numbered from 1 in
// the order of their first node, as the whole grouping numbers them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

class NodeGroups
{
public:
    static constexpr std::uint32_t npos = 0xFFFFFFFFu;
    // The sets a node reaches, each once, appended to the list.
    using Reached = std::function<void(std::uint32_t node, std::vector<std::uint32_t>& sets)>;
    // A walk of the sets reached from nodes in turn that stops at sets reached before in it, as a
    // whole grouping walks: `begin` starts it; `step(place, node, fresh, met)` appends to `fresh`
    // the sets the node reaches that no node stepped before reached, and to `met` the places of
    // the earlier nodes (or its own) whose walks reached a set its walk stops at. The first node
    // stepped has place 0, the next 1, and so on.
    struct Walk
    {
        std::function<void()> begin;
        std::function<void(std::uint32_t place, std::uint32_t node, std::vector<std::uint32_t>& fresh,
                           std::vector<std::uint32_t>& met)>
            step;
    };

    // Nodes 0 .. numbers.size()-1 in the groups numbered in `numbers` (1 .. count, by first node),
    // as a whole grouping of what `reached` gives found them. False, and nothing kept, when the
    // nodes reach more than `limit` sets in all (a few nodes reaching long chains of sets).
    bool Build(const std::vector<int>& numbers, int count, const Reached& reached, std::size_t limit);
    // The nodes (rising, each once) that reached what `before` gives now reach what `now` gives;
    // every other node reaches what it did. Regroups and numbers anew.
    void Change(const std::vector<std::uint32_t>& nodes, const Reached& before, const Reached& now);
    // The same, a group whose searches for its parts grow large grouped again by `walk` over what
    // `now` gives (cheaper where the caller walks without looking sets up).
    void Change(const std::vector<std::uint32_t>& nodes, const Reached& before, const Reached& now,
                const Walk& walk);

    int Count() const { return static_cast<int>(m_byNumber.size()) - 1; }
    int NumberOf(std::uint32_t node) const { return m_groups[m_groupOf[node]].number; }
    // The nodes of the group of that number (1 .. Count()), rising.
    const std::vector<std::uint32_t>& Members(int number) const { return GroupAt(number).members; }
    // The nodes whose number the last Change may have changed (some more than once).
    const std::vector<std::uint32_t>& Renumbered() const { return m_renumbered; }

    // What changed since the last MarkSeen, for a caller that keeps something per group (by its
    // id, which stays with the group while it lives; a group that dies frees its id for a new one).
    std::uint32_t IdOf(int number) const { return m_byNumber[static_cast<std::size_t>(number)]; }
    std::uint32_t IdCount() const { return static_cast<std::uint32_t>(m_groups.size()); }
    // The group is new since, or its members changed too much to tell: nothing kept for it holds.
    bool Fresh(int number) const { return GroupAt(number).fresh; }
    // Otherwise the nodes that joined or left it since, or were changed while in it.
    const std::vector<std::uint32_t>& Touched(int number) const { return GroupAt(number).touched; }
    bool Changed(int number) const { return Fresh(number) || !Touched(number).empty(); }
    // The ids of the groups that died since.
    const std::vector<std::uint32_t>& Retired() const { return m_retired; }
    void MarkSeen();

private:
    struct Group
    {
        std::vector<std::uint32_t> members;
        std::uint32_t hub = npos;
        int number = 0;
        bool alive = false;
        bool fresh = true;
        bool marked = false; // scratch
        bool listed = false; // in m_seenList
        std::vector<std::uint32_t> touched;
    };
    struct SetUse
    {
        std::uint32_t group = npos;
        std::vector<std::uint32_t> nodes; // those that reach the set, rising
        std::uint32_t stamp = 0;          // scratch of a regrouping
        std::uint32_t node = 0;
    };
    // One search for the part of a group around a set, in Split.
    struct Search
    {
        std::vector<std::pair<std::uint32_t, SetUse*>> sets; // reached, in order: its queue
        std::size_t head = 0;                                // the set whose nodes are being taken
        std::size_t at = 0;                                  // the next of them
        std::vector<std::uint32_t> nodes;                    // reached
    };

    const Group& GroupAt(int number) const { return m_groups[m_byNumber[static_cast<std::size_t>(number)]]; }
    std::uint32_t NewGroup();
    void Kill(std::uint32_t id);
    void Touch(std::uint32_t id, std::uint32_t node);
    void Seen(std::uint32_t id);
    bool HubHolds(std::uint32_t id) const;
    // A hub for the group among the sets its first member reaches, or npos.
    void FindHub(std::uint32_t id, const std::vector<std::uint32_t>& firstSets);
    // The parts of a group that lost nodes, found by searching from `seeds` (the sets the lost nodes
    // reached that the group still reaches): the parts searched to their end become new groups,
    // the one still searched keeps the id. False, and nothing changed, where the searches grew
    // past half the group.
    bool Split(std::uint32_t id, const std::vector<std::uint32_t>& seeds, const Reached& reached);
    // One step of a search: the next node of its sets taken. False where it has run out.
    bool StepSearch(std::uint32_t k, const Reached& reached);
    // Searches k and j met.
    void JoinSearches(std::uint32_t k, std::uint32_t j);
    std::uint32_t SearchRoot(std::uint32_t k);
    // A new stamp for sets and nodes.
    void NextStamp();
    // The group's members grouped again: its largest part keeps the id.
    void Regroup(std::uint32_t id, const Walk& walk);
    // The walk of a Reached, sets stamped in the map.
    Walk WalkOf(const Reached& reached);
    // The other group's members join the group.
    void Absorb(std::uint32_t id, std::uint32_t other, const Reached& reached);
    // Numbers by first member, and the nodes of groups whose number changed.
    void Number();

    std::vector<Group> m_groups;
    std::vector<std::uint32_t> m_free;
    std::vector<std::uint32_t> m_groupOf; // per node
    std::unordered_map<std::uint32_t, SetUse> m_sets;
    std::vector<std::uint32_t> m_byNumber{npos}; // [0] unused
    std::vector<std::uint32_t> m_renumbered;
    std::vector<std::uint32_t> m_seenList; // groups with flags to clear at MarkSeen
    std::vector<std::uint32_t> m_retired;
    std::vector<std::uint32_t> m_born;    // groups made in the current Change
    std::vector<std::uint32_t> m_scratch; // sets of one node
    std::vector<std::uint32_t> m_nodeStamp; // per node, scratch of a split
    std::uint32_t m_stamp = 0;
    // Scratch of a split: its searches, which search each joined (its root's), how many of a
    // root's searches still run, how many roots still run.
    std::vector<Search> m_searches;
    std::vector<std::uint32_t> m_searchParent;
    std::vector<std::uint32_t> m_searchRunning;
    std::uint32_t m_running = 0;
};
