/*
 * Keeps nodes in groups so that nodes whose reached sets overlap, directly or through other nodes,
 * share a group. m_sets maps each set to the sorted nodes reaching it and its owning group. A
 * group may keep a hub, a set every member reaches, which proves the group is still connected.
 * Build files the first grouping. Change takes nodes out, splits groups whose hub fails by bounded
 * searches (Split) or a full walk (Regroup), puts the nodes back while merging the groups they
 * join (Absorb), and renumbers (Number). Touch and Seen record changed groups until MarkSeen
 * clears them.
 */
#include "model/net/NodeGroups.h"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <utility>

bool NodeGroups::Build(const std::vector<int>& numbers, int count, const Reached& reached, std::size_t limit)
{
    // Group ids are the 1-based numbers minus one; m_byNumber[0] is an unused npos, so a number
    // indexes it directly.
    const auto groups = static_cast<std::size_t>(std::max(count, 0));
    m_groups.assign(groups, Group{});
    m_free.clear();
    m_sets.clear();
    m_byNumber.assign(1, npos);
    m_renumbered.clear();
    m_seenList.clear();
    m_retired.clear();
    m_born.clear();
    m_groupOf.assign(numbers.size(), npos);
    m_nodeStamp.assign(numbers.size(), 0);
    m_stamp = 0;
    for (std::uint32_t id = 0; id < groups; ++id) {
        m_groups[id].alive = true;
        m_groups[id].number = static_cast<int>(id) + 1;
        m_byNumber.push_back(id);
        // Every group starts listed as seen, so the caller's first MarkSeen covers all of them.
        Seen(id);
    }
    for (std::uint32_t i = 0; i < numbers.size(); ++i) {
        // Each number must lie in 1..count. Nodes are filed in increasing order, so every member
        // list comes out sorted, as the binary searches in Change need.
        const auto id = static_cast<std::uint32_t>(numbers[i] - 1);
        m_groupOf[i] = id;
        m_groups[id].members.push_back(i);
    }
    std::size_t total = 0;
    for (std::uint32_t i = 0; i < numbers.size(); ++i) {
        m_scratch.clear();
        reached(i, m_scratch);
        total += m_scratch.size();
        // Past limit reached sets in total, the tables are emptied and false is returned, so no
        // half-built index is left.
        if (total > limit) {
            m_groups.clear();
            m_sets.clear();
            m_byNumber.assign(1, npos);
            m_groupOf.clear();
            m_nodeStamp.clear();
            m_seenList.clear();
            return false;
        }
        for (const std::uint32_t s : m_scratch) {
            SetUse& use = m_sets[s];
            use.nodes.push_back(i);
            // A set's owner is the group of the last node to reach it. All nodes reaching one set
            // must therefore already share a number.
            use.group = m_groupOf[i];
        }
    }
    for (std::uint32_t id = 0; id < groups; ++id) {
        m_scratch.clear();
        // A hub is reached by every member, the first one too, so only the first member's sets
        // need checking; each group needs at least one member.
        reached(m_groups[id].members.front(), m_scratch);
        FindHub(id, m_scratch);
    }
    return true;
}

void NodeGroups::Change(const std::vector<std::uint32_t>& nodes, const Reached& before, const Reached& now)
{
    Change(nodes, before, now, WalkOf(now));
}

void NodeGroups::Change(const std::vector<std::uint32_t>& nodes, const Reached& before, const Reached& now,
                        const Walk& walk)
{
    // m_renumbered and m_born describe this call only.
    m_renumbered.clear();
    m_born.clear();
    // 1. The nodes leave their groups and the sets they reached; the sets left to their groups are
    // where parts may have come away.
    std::vector<std::uint32_t> lost;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> seeds; // group, set
    for (const std::uint32_t node : nodes) {
        const std::uint32_t id = m_groupOf[node];
        std::vector<std::uint32_t>& members = m_groups[id].members;
        // Each node must be in its group's sorted list: lower_bound finds it and erase removes it.
        members.erase(std::lower_bound(members.begin(), members.end(), node));
        Touch(id, node);
        // marked puts each losing group in lost only once; step 2 clears it again.
        if (!m_groups[id].marked) {
            m_groups[id].marked = true;
            lost.push_back(id);
        }
        m_scratch.clear();
        before(node, m_scratch);
        for (const std::uint32_t s : m_scratch) {
            const auto it = m_sets.find(s);
            if (it == m_sets.end())
                continue;
            std::vector<std::uint32_t>& reaching = it->second.nodes;
            const auto at = std::lower_bound(reaching.begin(), reaching.end(), node);
            // The node leaves each set it reached before. A set no one reaches any more is
            // dropped, and one still reached becomes a seed for searching its group.
            if (at != reaching.end() && *at == node)
                reaching.erase(at);
            if (reaching.empty())
                m_sets.erase(it);
            else
                seeds.emplace_back(id, s);
        }
        m_groupOf[node] = npos;
    }
    // 2. A group that lost a node is whole still where its hub holds; otherwise it may have come
    // apart: searched from the sets the lost nodes left to it, or grouped again.
    std::vector<std::uint32_t> from;
    for (const std::uint32_t id : lost) {
        m_groups[id].marked = false;
        // An emptied group is freed. Split gives up past its budget and leaves the group as it
        // was, and Regroup then walks every member.
        if (m_groups[id].members.empty()) {
            Kill(id);
        } else if (!HubHolds(id)) {
            from.clear();
            for (const auto& [group, s] : seeds)
                if (group == id)
                    from.push_back(s);
            if (!Split(id, from, now))
                Regroup(id, walk);
        }
    }
    // 3. Each node joins the groups that reach a set it reaches now, or makes a group of its own.
    std::vector<std::uint32_t> sets;
    std::vector<std::uint32_t> met;
    for (const std::uint32_t node : nodes) {
        sets.clear();
        now(node, sets);
        met.clear();
        for (const std::uint32_t s : sets) {
            const auto it = m_sets.find(s);
            // marked stops a group met through several of this node's sets from being listed
            // twice; the loop below clears the flags.
            if (it != m_sets.end() && !m_groups[it->second.group].marked) {
                m_groups[it->second.group].marked = true;
                met.push_back(it->second.group);
            }
        }
        std::uint32_t id = npos;
        for (const std::uint32_t other : met) {
            m_groups[other].marked = false;
            // The largest group met keeps its id and the others are absorbed into it, so the
            // fewest nodes move; a tie goes to the group met first. Example: groups of 40 and 3
            // members are met, and the 3 join the 40.
            if (id == npos || m_groups[other].members.size() > m_groups[id].members.size())
                id = other;
        }
        if (id == npos) {
            // A node whose sets belong to no group starts a new group of its own.
            id = NewGroup();
        } else {
            for (const std::uint32_t other : met)
                if (other != id)
                    Absorb(id, other, now);
        }
        std::vector<std::uint32_t>& members = m_groups[id].members;
        members.insert(std::upper_bound(members.begin(), members.end(), node), node);
        m_groupOf[node] = id;
        Touch(id, node);
        m_renumbered.push_back(node);
        // m_sets[s] makes the entry when the set is new; its node list stays sorted.
        for (const std::uint32_t s : sets) {
            SetUse& use = m_sets[s];
            use.nodes.insert(std::upper_bound(use.nodes.begin(), use.nodes.end(), node), node);
            use.group = id;
        }
        // A hub is reached by every member, this node too.
        if (!HubHolds(id))
            FindHub(id, sets);
    }
    // Number runs once, after every node has been placed.
    Number();
}

std::uint32_t NodeGroups::NewGroup()
{
    std::uint32_t id;
    if (!m_free.empty()) {
        id = m_free.back();
        m_free.pop_back();
        // The listed flag survives reuse: the id may still be in m_seenList, and clearing the flag
        // would let Seen list it twice.
        const bool listed = m_groups[id].listed;
        m_groups[id] = Group{};
        m_groups[id].listed = listed;
    } else {
        id = static_cast<std::uint32_t>(m_groups.size());
        m_groups.emplace_back();
    }
    m_groups[id].alive = true;
    // m_born lets Number find groups that have no number yet.
    m_born.push_back(id);
    Seen(id);
    return id;
}

void NodeGroups::Kill(std::uint32_t id)
{
    Group& group = m_groups[id];
    group.alive = false;
    // members and touched are assigned empty to release their storage; the id stays in m_retired
    // until MarkSeen.
    group.members = {};
    group.touched = {};
    group.hub = npos;
    m_free.push_back(id);
    m_retired.push_back(id);
}

void NodeGroups::Touch(std::uint32_t id, std::uint32_t node)
{
    Group& group = m_groups[id];
    if (!group.fresh) {
        group.touched.push_back(node);
        // Past this many a caller does better to start the group's records again.
        if (group.touched.size() > 32 + group.members.size() / 4) {
            group.fresh = true;
            group.touched.clear();
        }
    }
    Seen(id);
}

void NodeGroups::Seen(std::uint32_t id)
{
    if (!m_groups[id].listed) {
        m_groups[id].listed = true;
        m_seenList.push_back(id);
    }
}

void NodeGroups::MarkSeen()
{
    // Resets every group listed since the last call and forgets the retired ids, so the next round
    // of records starts empty.
    for (const std::uint32_t id : m_seenList) {
        Group& group = m_groups[id];
        group.listed = false;
        group.fresh = false;
        group.touched.clear();
    }
    m_seenList.clear();
    m_retired.clear();
}

bool NodeGroups::HubHolds(std::uint32_t id) const
{
    const Group& group = m_groups[id];
    if (group.hub == npos)
        return false;
    const auto it = m_sets.find(group.hub);
    // Equal counts mean every member reaches the hub, since the nodes reaching a set the group
    // owns are its members.
    return it != m_sets.end() && it->second.group == id && it->second.nodes.size() == group.members.size();
}

void NodeGroups::FindHub(std::uint32_t id, const std::vector<std::uint32_t>& memberSets)
{
    Group& group = m_groups[id];
    group.hub = npos;
    // The first set that qualifies wins. When none does, hub stays npos and HubHolds fails, so the
    // group's next loss is searched.
    for (const std::uint32_t s : memberSets) {
        const auto it = m_sets.find(s);
        if (it != m_sets.end() && it->second.group == id && it->second.nodes.size() == group.members.size()) {
            group.hub = s;
            return;
        }
    }
}

NodeGroups::Walk NodeGroups::WalkOf(const Reached& reached)
{
    Walk walk;
    // begin takes a new stamp, so sets stamped by earlier walks count as unreached.
    walk.begin = [this] { NextStamp(); };
    // reached is captured by reference, so the walk must be used while it lives. step puts each
    // set in fresh the first time any member reaches it, tagged with that member's place; a set
    // stamped already gives its earlier place in met. Every set reached must be filed in m_sets.
    walk.step = [this, &reached](std::uint32_t place, std::uint32_t node, std::vector<std::uint32_t>& fresh,
                                 std::vector<std::uint32_t>& met) {
        m_scratch.clear();
        reached(node, m_scratch);
        for (const std::uint32_t s : m_scratch) {
            SetUse& use = m_sets.find(s)->second;
            if (use.stamp == m_stamp) {
                met.push_back(use.node);
            } else {
                use.stamp = m_stamp;
                use.node = place;
                fresh.push_back(s);
            }
        }
    };
    return walk;
}

void NodeGroups::NextStamp()
{
    // When the stamp wraps to 0, every set and node stamp is cleared and counting restarts at 1,
    // so no old stamp matches.
    if (++m_stamp == 0) {
        for (auto& entry : m_sets)
            entry.second.stamp = 0;
        std::fill(m_nodeStamp.begin(), m_nodeStamp.end(), 0u);
        m_stamp = 1;
    }
}

std::uint32_t NodeGroups::SearchRoot(std::uint32_t k)
{
    // Path halving: each step points k at its grandparent, shortening later finds.
    while (m_searchParent[k] != k)
        k = m_searchParent[k] = m_searchParent[m_searchParent[k]];
    return k;
}

void NodeGroups::JoinSearches(std::uint32_t k, std::uint32_t j)
{
    const std::uint32_t a = SearchRoot(k), b = SearchRoot(j);
    if (a == b)
        return;
    // b goes under a and their running counts add; two running parts that merge leave one fewer
    // running, which is the count Split stops on.
    m_searchParent[b] = a;
    if (m_searchRunning[a] > 0 && m_searchRunning[b] > 0)
        --m_running;
    m_searchRunning[a] += m_searchRunning[b];
}

bool NodeGroups::StepSearch(std::uint32_t k, const Reached& reached)
{
    for (;;) {
        Search& search = m_searches[k];
        // A search is a queue of the sets it claimed: head is the set being read and at is the
        // next node in it. When all have been read, the search has run out.
        if (search.head == search.sets.size())
            return false;
        const std::vector<std::uint32_t>& reaching = search.sets[search.head].second->nodes;
        if (search.at == reaching.size()) {
            ++search.head;
            search.at = 0;
            continue;
        }
        const std::uint32_t node = reaching[search.at++];
        // A node stamped already was taken by some search; this still counts as a step but adds
        // nothing.
        if (m_nodeStamp[node] == m_stamp)
            return true;
        m_nodeStamp[node] = m_stamp;
        search.nodes.push_back(node);
        m_scratch.clear();
        reached(node, m_scratch);
        for (const std::uint32_t s : m_scratch) {
            SetUse& use = m_sets.find(s)->second;
            // A set stamped this time belongs to a search, this one or another, and the two become
            // one part; an unstamped set is claimed by k and queued.
            if (use.stamp == m_stamp) {
                JoinSearches(k, use.node);
            } else {
                use.stamp = m_stamp;
                use.node = k;
                m_searches[k].sets.emplace_back(s, &use);
            }
        }
        return true;
    }
}

bool NodeGroups::Split(std::uint32_t id, const std::vector<std::uint32_t>& seeds, const Reached& reached)
{
    // A new stamp, so the searches start with every set and node unclaimed.
    NextStamp();
    m_searches.clear();
    m_searchParent.clear();
    m_searchRunning.clear();
    m_running = 0;
    for (const std::uint32_t s : seeds) {
        const auto it = m_sets.find(s);
        // Seeds of other groups, dropped sets and repeats are skipped; each remaining seed starts
        // its own search, running as one part.
        if (it == m_sets.end() || it->second.group != id || it->second.stamp == m_stamp)
            continue;
        const auto k = static_cast<std::uint32_t>(m_searches.size());
        it->second.stamp = m_stamp;
        it->second.node = k;
        m_searches.emplace_back();
        m_searches.back().sets.emplace_back(s, &it->second);
        m_searchParent.push_back(k);
        m_searchRunning.push_back(1);
        ++m_running;
    }
    // Every part left holds a set a lost node reached, so one search is the whole group. Searches
    // run in turn until all but one part have run out: the cost is that of the small parts (times
    // the searches), past half the group a whole walk does better.
    const std::size_t budget = m_groups[id].members.size() / 2 + 8;
    std::size_t reachedNodes = 0;
    std::vector<std::uint32_t> running(m_searches.size());
    std::iota(running.begin(), running.end(), 0u);
    // Each round steps every running search once, so all parts grow at one pace, and the loop ends
    // soon after all but one part have run out.
    while (m_running > 1) {
        for (std::size_t r = 0; r < running.size() && m_running > 1;) {
            const std::uint32_t k = running[r];
            const std::size_t had = m_searches[k].nodes.size();
            if (StepSearch(k, reached)) {
                reachedNodes += m_searches[k].nodes.size() - had;
                ++r;
                continue;
            }
            // A search that runs out lowers its part's running count; a part with no search left
            // to step stops running. The search leaves running by a swap with the last entry, so r
            // is not advanced.
            if (--m_searchRunning[SearchRoot(k)] == 0)
                --m_running;
            running[r] = running.back();
            running.pop_back();
        }
        // Giving up here has changed only the sets' stamps and search tags, not any group, owner
        // or member list, so Regroup can start the group over.
        if (reachedNodes > budget)
            return false;
    }
    // The parts: those run out come away, the one still searched (the largest) keeps the id.
    std::vector<std::uint32_t> roots;
    std::uint32_t keeper = npos;
    for (std::uint32_t k = 0; k < m_searches.size(); ++k) {
        if (SearchRoot(k) != k)
            continue;
        roots.push_back(k);
        // At most one part is still running when the loop ends. A single seed runs no round and
        // keeps the id, and with no seeds nothing leaves.
        if (m_searchRunning[k] > 0)
            keeper = k;
    }
    std::vector<std::uint32_t> leaving;
    for (const std::uint32_t root : roots) {
        if (root == keeper)
            continue;
        // A part that ran out has taken every node and set it reaches, so it becomes a new group
        // of exactly those.
        const std::uint32_t part = NewGroup();
        std::vector<std::uint32_t>& members = m_groups[part].members;
        for (std::uint32_t k = 0; k < m_searches.size(); ++k) {
            if (SearchRoot(k) != root)
                continue;
            members.insert(members.end(), m_searches[k].nodes.begin(), m_searches[k].nodes.end());
            for (const auto& [s, use] : m_searches[k].sets)
                use->group = part;
        }
        std::sort(members.begin(), members.end());
        for (const std::uint32_t node : members) {
            m_groupOf[node] = part;
            m_renumbered.push_back(node);
        }
        leaving.insert(leaving.end(), members.begin(), members.end());
        std::vector<std::uint32_t> partSets;
        for (std::uint32_t k = 0; k < m_searches.size(); ++k)
            if (SearchRoot(k) == root)
                for (const auto& [s, use] : m_searches[k].sets)
                    partSets.push_back(s);
        // Such a part claimed every set it reaches, so its hub, if it has one, is among partSets.
        FindHub(part, partSets);
    }
    std::sort(leaving.begin(), leaving.end());
    std::vector<std::uint32_t>& members = m_groups[id].members;
    // A few leavers are erased one by one; more use one linear set_difference over the two sorted
    // lists.
    if (leaving.size() <= 8) {
        for (const std::uint32_t node : leaving)
            members.erase(std::lower_bound(members.begin(), members.end(), node));
    } else {
        std::vector<std::uint32_t> kept;
        kept.reserve(members.size() - leaving.size());
        std::set_difference(members.begin(), members.end(), leaving.begin(), leaving.end(),
                            std::back_inserter(kept));
        members = std::move(kept);
    }
    // The leavers are recorded against the id they left.
    for (const std::uint32_t node : leaving)
        Touch(id, node);
    // The hub lost, perhaps another: one every member reaches is reached by the first.
    m_scratch.clear();
    reached(m_groups[id].members.front(), m_scratch);
    FindHub(id, m_scratch);
    return true;
}

void NodeGroups::Regroup(std::uint32_t id, const Walk& walk)
{
    // The member list is moved out and the id emptied, so every part is rebuilt, the one keeping
    // the id included.
    const std::vector<std::uint32_t> members = std::move(m_groups[id].members);
    m_groups[id].members.clear();
    // Members whose walks meet are joined. Each set is listed once, by the member whose walk
    // reached it first: all that reach it are joined to that member, so the sets listed by a
    // part's members are all the sets the part reaches, and its first member lists all it reaches.
    std::vector<std::uint32_t> parent(members.size());
    std::iota(parent.begin(), parent.end(), 0u);
    // Linking the larger root under the smaller keeps each part's root at its lowest place, which
    // is its first member, since members is sorted.
    const auto find = [&](std::uint32_t k) {
        while (parent[k] != k) {
            parent[k] = parent[parent[k]];
            k = parent[k];
        }
        return k;
    };
    std::vector<std::uint32_t> sets;
    std::vector<std::uint32_t> met;
    // begin[k] to begin[k + 1] are the sets member k listed as the first to reach them.
    std::vector<std::uint32_t> begin(members.size() + 1, 0);
    walk.begin();
    for (std::uint32_t k = 0; k < members.size(); ++k) {
        begin[k] = static_cast<std::uint32_t>(sets.size());
        met.clear();
        walk.step(k, members[k], sets, met);
        for (const std::uint32_t other : met) {
            const std::uint32_t a = find(k), b = find(other);
            if (a != b)
                parent[std::max(a, b)] = std::min(a, b);
        }
    }
    begin[members.size()] = static_cast<std::uint32_t>(sets.size());
    // The largest part keeps the id, so that the fewest sets and nodes are filed anew; each other
    // part is a new group.
    std::vector<std::uint32_t> size(members.size(), 0);
    std::uint32_t largest = 0;
    for (std::uint32_t k = 0; k < members.size(); ++k) {
        const std::uint32_t root = find(k);
        // Sizes grow as members are counted, and the root whose count first passes all others is
        // kept, so a tie goes to the part that reached that size first.
        if (++size[root] > size[largest])
            largest = root;
    }
    std::vector<std::uint32_t> idOfRoot(members.size(), npos);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> firsts; // per part, its id and first member
    for (std::uint32_t k = 0; k < members.size(); ++k) {
        const std::uint32_t root = find(k);
        if (idOfRoot[root] == npos) {
            // k rises, so the first time a root is seen k is the part's first member, and members
            // pushed in this order stay sorted.
            idOfRoot[root] = root == largest ? id : NewGroup();
            firsts.emplace_back(idOfRoot[root], k);
        }
        const std::uint32_t part = idOfRoot[root];
        m_groups[part].members.push_back(members[k]);
        if (part != id) {
            m_groupOf[members[k]] = part;
            Touch(id, members[k]);
            m_renumbered.push_back(members[k]);
            // Only the sets this member listed are moved: every set the part reaches was listed by
            // one of its members.
            for (std::size_t j = begin[k]; j < begin[k + 1]; ++j)
                m_sets.find(sets[j])->second.group = part;
        }
    }
    for (const auto& [part, k] : firsts) {
        const std::vector<std::uint32_t> first(sets.begin() + begin[k], sets.begin() + begin[k + 1]);
        FindHub(part, first);
    }
}

void NodeGroups::Absorb(std::uint32_t id, std::uint32_t other, const Reached& reached)
{
    // Both member lists are sorted. The joining nodes' sets are read again through reached to hand
    // them to id.
    const std::vector<std::uint32_t> joining = std::move(m_groups[other].members);
    for (const std::uint32_t node : joining) {
        m_groupOf[node] = id;
        Touch(id, node);
        m_renumbered.push_back(node);
        m_scratch.clear();
        reached(node, m_scratch);
        for (const std::uint32_t s : m_scratch)
            m_sets.find(s)->second.group = id;
    }
    std::vector<std::uint32_t>& members = m_groups[id].members;
    // A few joiners are inserted one by one; more are merged in one linear pass.
    if (joining.size() <= 8) {
        for (const std::uint32_t node : joining)
            members.insert(std::upper_bound(members.begin(), members.end(), node), node);
    } else {
        std::vector<std::uint32_t> merged;
        merged.reserve(members.size() + joining.size());
        std::merge(members.begin(), members.end(), joining.begin(), joining.end(),
                   std::back_inserter(merged));
        members = std::move(merged);
    }
    Kill(other);
}

void NodeGroups::Number()
{
    std::vector<std::uint32_t> ids;
    ids.reserve(m_byNumber.size() + m_born.size());
    const auto take = [&](std::uint32_t id) {
        // marked takes an id only once, even when it is both numbered and born, as a reused id can
        // be; dead groups get no number.
        if (m_groups[id].alive && !m_groups[id].marked) {
            m_groups[id].marked = true;
            ids.push_back(id);
        }
    };
    for (std::size_t k = 1; k < m_byNumber.size(); ++k)
        take(m_byNumber[k]);
    for (const std::uint32_t id : m_born)
        take(id);
    // Groups are numbered by their lowest node. Example: alive groups whose first members are 4, 0
    // and 9 get numbers 2, 1 and 3.
    std::sort(ids.begin(), ids.end(), [&](std::uint32_t a, std::uint32_t b) {
        return m_groups[a].members.front() < m_groups[b].members.front();
    });
    m_byNumber.assign(1, npos);
    for (const std::uint32_t id : ids) {
        Group& group = m_groups[id];
        group.marked = false;
        m_byNumber.push_back(id);
        const int number = static_cast<int>(m_byNumber.size()) - 1;
        // Only groups whose number changed add their members to m_renumbered, which may then list
        // a node more than once.
        if (group.number != number) {
            group.number = number;
            m_renumbered.insert(m_renumbered.end(), group.members.begin(), group.members.end());
        }
    }
}
