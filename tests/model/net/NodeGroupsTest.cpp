// Groups kept from one tour to the next (NodeGroups) against the whole grouping they stand for:
// nodes joined where the sets they reach meet, numbered from 1 by first node. Sets reach others
// one way, so two nodes may meet at a set neither starts on; random changes of a few nodes split
// groups (a node that was their only link leaves), join them, and leave hubs behind.

#include "model/net/NodeGroups.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        std::vector<std::vector<std::uint32_t>> startsBefore = board.starts;
        const NodeGroups::Reached now = [&](std::uint32_t i, std::vector<std::uint32_t>& out) {
            board.Reached(board.starts[i], out);
        };
        const NodeGroups::Reached before = [&](std::uint32_t i, std::vector<std::uint32_t>& out) {
            board.Reached(startsBefore[i], out);
        };
        std::vector<std::uint32_t> placeOf;
        const NodeGroups::Walk walk{[&] { placeOf.assign(board.next.size(), NodeGroups::npos); },
                                    [&](std::uint32_t place, std::uint32_t i,
                                        std::vector<std::uint32_t>& fresh, std::vector<std::uint32_t>& met) {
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
                                            todo.insert(todo.end(), board.next[s].begin(),
                                                        board.next[s].end());
                                        }
                                    }};
        ASSERT_TRUE(groups.Build(numbers, count, now, 1u << 30));
        for (int step = 0; step < 400; ++step) {
            SCOPED_TRACE(step);
            startsBefore = board.starts;
            std::vector<std::uint32_t> changed;
            for (int k = 1 + static_cast<int>(pick(3)); k > 0; --k) {
                const std::uint32_t i = pick(c.nodes);
                board.starts[i] = randomStarts();
                changed.push_back(i);
            }
            std::sort(changed.begin(), changed.end());
            changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
            if (byWalk)
                groups.Change(changed, before, now, walk);
            else
                groups.Change(changed, before, now);
            const std::vector<int> numbersBefore = numbers;
            count = board.Whole(numbers);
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
            groups.MarkSeen();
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

} // namespace
