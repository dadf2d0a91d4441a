// Groups kept from one tour to the next (NodeGroups) against the whole grouping they stand for:
// nodes joined where the sets they reach meet, numbered from 1 by first node. Sets reach others
// one way, so two nodes may meet at a set neither starts on; random changes of a few nodes split
// groups (a node that was their only link leaves), join them, and leave hubs behind.

#include "model/net/NodeGroups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

struct SetsBoard
{
    // Per set, the sets it reaches one way.
    std::vector<std::vector<std::uint32_t>> next;
    // Per node, the sets it starts on.
    std::vector<std::vector<std::uint32_t>> starts;

    void Reached(const std::vector<std::uint32_t>& from, std::vector<std::uint32_t>& out) const
    {
        std::vector<char> seen(next.size(), 0);
        std::vector<std::uint32_t> walk = from;
        while (!walk.empty()) {
            const std::uint32_t s = walk.back();
            walk.pop_back();
            if (seen[s])
                continue;
            seen[s] = 1;
            out.push_back(s);
            walk.insert(walk.end(), next[s].begin(), next[s].end());
        }
    }
    // The whole grouping: per node its number; the count.
    int Whole(std::vector<int>& numbers) const
    {
        std::vector<std::uint32_t> parent(starts.size());
        std::iota(parent.begin(), parent.end(), 0u);
        const auto find = [&](std::uint32_t k) {
            while (parent[k] != k)
                k = parent[k] = parent[parent[k]];
            return k;
        };
        std::vector<std::uint32_t> firstOf(next.size(), 0xFFFFFFFFu);
        for (std::uint32_t i = 0; i < starts.size(); ++i) {
            std::vector<std::uint32_t> sets;
            Reached(starts[i], sets);
            for (const std::uint32_t s : sets) {
                if (firstOf[s] == 0xFFFFFFFFu) {
                    firstOf[s] = i;
                } else {
                    const std::uint32_t a = find(i), b = find(firstOf[s]);
                    parent[std::max(a, b)] = std::min(a, b);
                }
            }
        }
        numbers.assign(starts.size(), 0);
        std::vector<int> numberOfRoot(starts.size(), 0);
        int count = 0;
        for (std::uint32_t i = 0; i < starts.size(); ++i) {
            int& number = numberOfRoot[find(i)];
            if (number == 0)
                number = ++count;
            numbers[i] = number;
        }
        return count;
    }
};

// What was last seen of each group by id (MarkSeen): a group neither fresh nor changed since keeps
// its members of then, and the nodes it gained or lost since are all among those touched.
struct SeenGroups
{
    std::vector<std::vector<std::uint32_t>> membersById;

    void See(NodeGroups& groups)
    {
        membersById.assign(groups.IdCount(), {});
        for (int g = 1; g <= groups.Count(); ++g)
            membersById[groups.IdOf(g)] = groups.Members(g);
        groups.MarkSeen();
    }
    void Expect(const NodeGroups& groups) const
    {
        for (int g = 1; g <= groups.Count(); ++g) {
            if (groups.Fresh(g))
                continue;
            const std::uint32_t id = groups.IdOf(g);
            ASSERT_LT(id, membersById.size()) << "group " << g;
            const std::vector<std::uint32_t>& then = membersById[id];
            const std::vector<std::uint32_t>& members = groups.Members(g);
            std::vector<std::uint32_t> moved;
            std::set_symmetric_difference(then.begin(), then.end(), members.begin(), members.end(),
                                          std::back_inserter(moved));
            std::vector<std::uint32_t> touched = groups.Touched(g);
            std::sort(touched.begin(), touched.end());
            for (const std::uint32_t i : moved) {
                ASSERT_TRUE(std::binary_search(touched.begin(), touched.end(), i)) << "group " << g << " node " << i;
            }
        }
    }
};

// The kept groups stand for the whole grouping of the board: numbers, members, nodes renumbered,
// and what changed since last seen. `numbers` is what the whole grouping gave before, made now.
void ExpectAsWhole(const NodeGroups& groups, const SetsBoard& board, const std::vector<std::uint32_t>& changed,
                   std::vector<int>& numbers, const SeenGroups& seen)
{
    const std::vector<int> numbersBefore = numbers;
    const int count = board.Whole(numbers);
    ASSERT_EQ(groups.Count(), count);
    // Renumbered lists every node whose number moved.
    std::vector<char> listed(numbers.size(), 0);
    for (const std::uint32_t i : groups.Renumbered())
        listed[i] = 1;
    for (std::uint32_t i = 0; i < numbers.size(); ++i) {
        ASSERT_EQ(groups.NumberOf(i), numbers[i]) << "node " << i;
        if (numbers[i] != numbersBefore[i]) {
            ASSERT_TRUE(listed[i]) << "node " << i;
        }
        const std::vector<std::uint32_t>& members = groups.Members(numbers[i]);
        ASSERT_TRUE(std::binary_search(members.begin(), members.end(), i)) << "node " << i;
    }
    std::size_t all = 0;
    for (int g = 1; g <= count; ++g) {
        const std::vector<std::uint32_t>& members = groups.Members(g);
        ASSERT_TRUE(std::is_sorted(members.begin(), members.end()));
        all += members.size();
    }
    ASSERT_EQ(all, numbers.size());
    // What changed since the last look: a group neither fresh nor touched has its members of then.
    for (int g = 1; g <= count; ++g)
        for (const std::uint32_t i : changed)
            if (numbers[i] == g) {
                ASSERT_TRUE(groups.Changed(g)) << "group " << g;
            }
    seen.Expect(groups);
}

// A walk of the board's sets from nodes in turn that stops at sets walked before.
NodeGroups::Walk WalkOf(const SetsBoard& board, std::vector<std::uint32_t>& placeOf)
{
    return NodeGroups::Walk{[&] { placeOf.assign(board.next.size(), NodeGroups::npos); },
                            [&](std::uint32_t place, std::uint32_t i, std::vector<std::uint32_t>& fresh,
                                std::vector<std::uint32_t>& met) {
                                std::vector<std::uint32_t> todo = board.starts[i];
                                while (!todo.empty()) {
                                    const std::uint32_t s = todo.back();
                                    todo.pop_back();
                                    if (placeOf[s] != NodeGroups::npos) {
                                        met.push_back(placeOf[s]);
                                        continue;
                                    }
                                    placeOf[s] = place;
                                    fresh.push_back(s);
                                    todo.insert(todo.end(), board.next[s].begin(), board.next[s].end());
                                }
                            }};
}

// What a board's nodes reach now and before its last change, and its walk, as the tests hand them
// to the groups (it refers to itself: made in place).
struct Reach
{
    explicit Reach(SetsBoard& reached)
        : board(reached), startsBefore(reached.starts), walk(WalkOf(reached, placeOf))
    {
    }
    Reach(const Reach&) = delete;
    Reach& operator=(const Reach&) = delete;

    SetsBoard& board;
    std::vector<std::vector<std::uint32_t>> startsBefore;
    std::vector<std::uint32_t> placeOf;
    NodeGroups::Walk walk;
    NodeGroups::Reached now = [this](std::uint32_t i, std::vector<std::uint32_t>& out) {
        board.Reached(board.starts[i], out);
    };
    NodeGroups::Reached before = [this](std::uint32_t i, std::vector<std::uint32_t>& out) {
        board.Reached(startsBefore[i], out);
    };
};

struct GroupsCase
{
    const char* name;
    int nodes;
    int sets;
    int hubSets; // sets most nodes start on (a pour)
    unsigned seed;
};

class NodeGroupsTest : public testing::TestWithParam<GroupsCase>
{
};

TEST_P(NodeGroupsTest, ChangesGroupAsTheWholeGroups)
{
    const GroupsCase& c = GetParam();
    // Groups that may have come apart are grouped again by looking sets up, or by a walk that
    // stops at sets walked before, as a net's whole grouping walks.
    for (const bool byWalk : {false, true}) {
        SCOPED_TRACE(byWalk ? "by walk" : "by look-up");
        std::mt19937 random(c.seed);
        const auto pick = [&](int n) {
            return static_cast<std::uint32_t>(random() % static_cast<unsigned>(n));
        };
        SetsBoard board;
        board.next.resize(static_cast<std::size_t>(c.sets));
        for (std::uint32_t s = 0; s < board.next.size(); ++s)
            if (pick(3) == 0)
                board.next[s].push_back(pick(c.sets)); // one way, now and then back again
        const auto randomStarts = [&] {
            std::vector<std::uint32_t> starts;
            switch (pick(6)) {
            case 0:
                break; // on no copper
            case 1:
            case 2:
                starts.push_back(pick(c.hubSets));
                break;
            case 3:
                starts.push_back(pick(c.hubSets));
                starts.push_back(pick(c.sets));
                break;
            default:
                starts.push_back(pick(c.sets));
                break;
            }
            return starts;
        };
        for (int i = 0; i < c.nodes; ++i)
            board.starts.push_back(randomStarts());

        std::vector<int> numbers;
        int count = board.Whole(numbers);
        NodeGroups groups;
        Reach reach(board);
        ASSERT_TRUE(groups.Build(numbers, count, reach.now, 1u << 30));
        SeenGroups seen;
        seen.See(groups);
        for (int step = 0; step < 400; ++step) {
            SCOPED_TRACE(step);
            reach.startsBefore = board.starts;
            std::vector<std::uint32_t> changed;
            for (int k = 1 + static_cast<int>(pick(3)); k > 0; --k) {
                const std::uint32_t i = pick(c.nodes);
                board.starts[i] = randomStarts();
                changed.push_back(i);
            }
            std::sort(changed.begin(), changed.end());
            changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
            if (byWalk)
                groups.Change(changed, reach.before, reach.now, reach.walk);
            else
                groups.Change(changed, reach.before, reach.now);
            ExpectAsWhole(groups, board, changed, numbers, seen);
            if (HasFatalFailure())
                return;
            seen.See(groups);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, NodeGroupsTest,
                         testing::Values(GroupsCase{"pour", 300, 40, 1, 3},
                                         GroupsCase{"two pours", 200, 30, 2, 5},
                                         GroupsCase{"scattered", 120, 200, 20, 7},
                                         GroupsCase{"few sets", 60, 6, 3, 9}),
                         [](const testing::TestParamInfo<GroupsCase>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// A large group cut by nodes that leave its copper: a chain of sets, each link of it one node (or
// two side by side) on the two sets it joins, perhaps closed into a ring. Cut near an end, the chain
// splits into a small part and a large one; cut where a second node holds the link, or in a ring,
// it stays whole. Then the cut nodes come back.
struct CutCase
{
    const char* name;
    int links;
    int perLink; // nodes on each link
    bool ring;
    std::vector<std::uint32_t> cut; // nodes that leave the copper
    int groupsCut;                  // the whole grouping's count once cut
};

class NodeGroupsCutTest : public testing::TestWithParam<CutCase>
{
};

TEST_P(NodeGroupsCutTest, CutsAndJoinsAsTheWholeGroups)
{
    const CutCase& c = GetParam();
    for (const bool byWalk : {false, true}) {
        SCOPED_TRACE(byWalk ? "by walk" : "by look-up");
        SetsBoard board;
        const int sets = c.ring ? c.links : c.links + 1;
        board.next.resize(static_cast<std::size_t>(sets));
        for (int link = 0; link < c.links; ++link)
            for (int k = 0; k < c.perLink; ++k)
                board.starts.push_back({static_cast<std::uint32_t>(link), static_cast<std::uint32_t>((link + 1) % sets)});
        std::vector<int> numbers;
        ASSERT_EQ(board.Whole(numbers), 1);
        NodeGroups groups;
        Reach reach(board);
        ASSERT_TRUE(groups.Build(numbers, 1, reach.now, 1u << 30));
        SeenGroups seen;
        seen.See(groups);
        const std::vector<std::vector<std::uint32_t>> whole = board.starts;
        for (const bool back : {false, true}) {
            SCOPED_TRACE(back ? "back" : "cut");
            reach.startsBefore = board.starts;
            for (const std::uint32_t i : c.cut)
                board.starts[i] = back ? whole[i] : std::vector<std::uint32_t>{};
            if (byWalk)
                groups.Change(c.cut, reach.before, reach.now, reach.walk);
            else
                groups.Change(c.cut, reach.before, reach.now);
            ExpectAsWhole(groups, board, c.cut, numbers, seen);
            if (HasFatalFailure())
                return;
            EXPECT_EQ(groups.Count(), back ? 1 : c.groupsCut);
            seen.See(groups);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Chains, NodeGroupsCutTest,
    testing::Values(CutCase{"near the end", 400, 1, false, {395}, 3}, CutCase{"near the start", 400, 1, false, {3}, 3},
                    CutCase{"at the end", 400, 1, false, {399}, 2},
                    CutCase{"a small middle", 400, 1, false, {100, 104}, 5},
                    CutCase{"two small ends", 400, 1, false, {2, 396}, 5},
                    CutCase{"in the middle", 400, 1, false, {200}, 3}, CutCase{"a ring", 400, 1, true, {10}, 2},
                    CutCase{"a ring twice near", 400, 1, true, {10, 14}, 4},
                    CutCase{"one of a link", 400, 2, false, {20}, 2},
                    CutCase{"both of a link", 400, 2, false, {20, 21}, 4},
                    CutCase{"both of a link near the end", 400, 2, false, {790, 791}, 4}),
    [](const testing::TestParamInfo<CutCase>& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

} // namespace
