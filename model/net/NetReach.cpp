/*
 * Builds the graph of copper groups joined by the ids their vias and holes carry, group by group
 * as each is first met, and folds it into strongly connected sets with an iterative Tarjan search.
 * VertexOf and Find cache groups and id look-ups, and Visit files each vertex's edges as one slice
 * of m_edges. MakeSets and CloseSet number the sets and list, per set, the other sets it names. A
 * set closes only after every set it reaches, so each list names lower set numbers only. ReachSet
 * walks those lists once per tour, stamping sets with the tour and node, and BeginTour must come
 * before a tour's first ReachSet.
 */
#include "model/net/NetReach.h"

#include "model/net/NetLine.h"
#include "model/services/DocumentServices.h"

#include <algorithm>

// With no document m_layers is 0, so Visit gathers no ids and Find is never reached with a null
// m_doc.
NetReach::NetReach(DocumentServices* doc) : m_doc(doc), m_layers(doc ? doc->GetWireLayerCount() : 0) {}

std::uint32_t NetReach::VertexOf(CNetLine* group)
{
    // The candidate index is the current size and is kept only for a new group; the per-vertex
    // arrays grow together, so m_vertices, m_mark and m_onStack stay the same length.
    const auto [it, added] = m_vertexOf.emplace(group, static_cast<std::uint32_t>(m_vertices.size()));
    if (added) {
        m_vertices.push_back(Vertex{group});
        m_mark.push_back(0);
        m_onStack.push_back(0);
    }
    return it->second;
}

CNetLine* NetReach::Find(std::uint32_t id)
{
    // A null result is cached too, so an id the document cannot find is asked only once.
    const auto [it, added] = m_byId.emplace(id, nullptr);
    if (added)
        it->second = m_doc->FindNetLine(static_cast<int>(id));
    return it->second;
}

void NetReach::Visit(std::uint32_t v)
{
    // order and low start equal; low drops only when the search finds a way back to a vertex still
    // on the stack.
    m_vertices[v].order = m_vertices[v].low = m_order++;
    m_stack.push_back(v);
    m_onStack[v] = 1;
    m_ids.clear();
    if (m_layers > 0)
        m_vertices[v].group->GetJoinedIDs(m_layers, m_ids);
    // The groups in the order of their first id: a later repeat finds its group listed already.
    ++m_markPass;
    // Marking v itself drops an id that names the group being visited, so a vertex never has an
    // edge to itself.
    m_mark[v] = m_markPass;
    const auto begin = static_cast<std::uint32_t>(m_edges.size());
    for (const std::uint32_t id : m_ids) {
        CNetLine* found = Find(id);
        if (!found)
            continue;
        const std::uint32_t w = VertexOf(found);
        if (m_mark[w] == m_markPass)
            continue;
        m_mark[w] = m_markPass;
        m_edges.push_back(w);
    }
    // The edges of v are m_edges[begin, end); edges are only appended, so earlier slices never
    // move.
    m_vertices[v].edgeBegin = begin;
    m_vertices[v].edgeEnd = static_cast<std::uint32_t>(m_edges.size());
}

void NetReach::MakeSets(std::uint32_t root)
{
    // Between calls every visited vertex already belongs to a set, so there is nothing to do.
    if (m_vertices[root].order != npos)
        return;
    // Tarjan's search with its own stack of (vertex, next edge): a chain of thousands of groups
    // needs no deep calls.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> frames;
    Visit(root);
    frames.emplace_back(root, m_vertices[root].edgeBegin);
    while (!frames.empty()) {
        auto& [v, next] = frames.back();
        // An unvisited target is descended into; one still on the stack lowers low to its order;
        // one already in a closed set is passed over.
        if (next < m_vertices[v].edgeEnd) {
            const std::uint32_t w = m_edges[next++];
            if (m_vertices[w].order == npos) {
                Visit(w);
                frames.emplace_back(w, m_vertices[w].edgeBegin);
            } else if (m_onStack[w]) {
                m_vertices[v].low = std::min(m_vertices[v].low, m_vertices[w].order);
            }
            continue;
        }
        const std::uint32_t done = v;
        frames.pop_back();
        // low equal to order means no edge led back above v, so v and everything pushed after it
        // form one set.
        if (m_vertices[done].low == m_vertices[done].order)
            CloseSet(done);
        if (!frames.empty()) {
            // The finished child's low passes to its parent, as the recursive form does on return.
            Vertex& parent = m_vertices[frames.back().first];
            parent.low = std::min(parent.low, m_vertices[done].low);
        }
    }
}

void NetReach::CloseSet(std::uint32_t v)
{
    // m_nextBegin holds one more entry than there are sets, so its size minus one is the new set's
    // number: the first set closed is 0.
    const auto set = static_cast<std::uint32_t>(m_nextBegin.size() - 1);
    // base() of a reverse iterator points one past its element, so subtracting one gives the
    // forward iterator at v.
    const auto top = std::find(m_stack.rbegin(), m_stack.rend(), v).base() - 1;
    for (auto it = top; it != m_stack.end(); ++it) {
        m_vertices[*it].set = set;
        m_onStack[*it] = 0;
    }
    // Every group named from the set is in it or in a set closed before it.
    const std::size_t begin = m_next.size();
    for (auto it = top; it != m_stack.end(); ++it) {
        const Vertex& member = m_vertices[*it];
        for (std::uint32_t e = member.edgeBegin; e < member.edgeEnd; ++e) {
            const std::uint32_t other = m_vertices[m_edges[e]].set;
            if (other != set)
                m_next.push_back(other);
        }
    }
    // Sorted and made unique within this set's slice only. Example: members naming sets 3, 1 and 3
    // leave [1, 3].
    std::sort(m_next.begin() + static_cast<std::ptrdiff_t>(begin), m_next.end());
    m_next.erase(std::unique(m_next.begin() + static_cast<std::ptrdiff_t>(begin), m_next.end()),
                 m_next.end());
    m_nextBegin.push_back(static_cast<std::uint32_t>(m_next.size()));
    // A new set starts at tour 0; BeginTour raises m_tour to 1 or more, so the set reads as not
    // reached.
    m_tourOf.push_back(0);
    m_nodeOf.push_back(0);
    m_stack.erase(top, m_stack.end());
}

void NetReach::BeginTour()
{
    // Raising the tour number makes every set look unreached again without clearing m_tourOf.
    ++m_tour;
}

void NetReach::Reach(std::size_t node, CNetLine* group,
                     const std::function<void(std::size_t, std::size_t)>& join)
{
    ReachSet(node, SetOf(group), join);
}

std::uint32_t NetReach::SetOf(CNetLine* group)
{
    const std::uint32_t v = VertexOf(group);
    MakeSets(v);
    return m_vertices[v].set;
}

void NetReach::ReachSet(std::size_t node, std::uint32_t start,
                        const std::function<void(std::size_t, std::size_t)>& join)
{
    // Callers that do not want the fresh sets share one scratch vector, emptied after each walk.
    ReachSet(node, start, join, m_freshScratch);
    m_freshScratch.clear();
}

void NetReach::ReachSet(std::size_t node, std::uint32_t start,
                        const std::function<void(std::size_t, std::size_t)>& join,
                        std::vector<std::uint32_t>& fresh)
{
    // A set reached before in this tour was walked on from: all it reaches is reached by nodes
    // joined to the one that reached it, so the walk stops there.
    m_walk.assign(1, start);
    while (!m_walk.empty()) {
        const std::uint32_t set = m_walk.back();
        m_walk.pop_back();
        // Example: node 0 reaches set 5, whose list is [2]; node 1 then reaches set 7, whose list
        // is [2]. At set 2 join(1, 0) is called and the walk goes no further from there. Two paths
        // of one node meeting give join(node, node).
        if (m_tourOf[set] == m_tour) {
            join(node, m_nodeOf[set]);
            continue;
        }
        m_tourOf[set] = m_tour;
        m_nodeOf[set] = node;
        fresh.push_back(set);
        // m_walk is a stack, so the named sets are walked depth first.
        m_walk.insert(m_walk.end(), m_next.begin() + m_nextBegin[set], m_next.begin() + m_nextBegin[set + 1]);
    }
}

void NetReach::SetsReached(const std::uint32_t* starts, std::size_t count, std::vector<std::uint32_t>& out)
{
    // When the pass counter wraps to 0, all marks are zeroed and counting restarts at 1, so an old
    // mark never equals the current pass.
    if (++m_reachedPass == 0) {
        std::fill(m_reachedMark.begin(), m_reachedMark.end(), 0);
        m_reachedPass = 1;
    }
    // Sets made since the last call get a zero mark. out is not cleared: results are appended to
    // what it holds.
    m_reachedMark.resize(m_tourOf.size(), 0);
    m_walk.assign(starts, starts + count);
    while (!m_walk.empty()) {
        const std::uint32_t set = m_walk.back();
        m_walk.pop_back();
        if (m_reachedMark[set] == m_reachedPass)
            continue;
        m_reachedMark[set] = m_reachedPass;
        out.push_back(set);
        m_walk.insert(m_walk.end(), m_next.begin() + m_nextBegin[set], m_next.begin() + m_nextBegin[set + 1]);
    }
}

std::vector<CNetLine*> NetReach::Groups(const std::vector<CNetLine*>& starts) const
{
    std::vector<CNetLine*> list;
    // listed is local, so Groups changes nothing; null starts, and starts that have no vertex, are
    // skipped.
    std::vector<char> listed(m_vertices.size(), 0);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> frames;
    for (CNetLine* start : starts) {
        const auto it = start ? m_vertexOf.find(start) : m_vertexOf.end();
        if (it == m_vertexOf.end() || listed[it->second])
            continue;
        // Depth first as GetAllNetLine goes: a group found is listed at once and asked before the
        // group that found it goes on.
        listed[it->second] = 1;
        list.push_back(start);
        frames.emplace_back(it->second, m_vertices[it->second].edgeBegin);
        while (!frames.empty()) {
            auto& [v, next] = frames.back();
            // An exhausted frame is popped and its parent resumes from its saved edge, giving the
            // preorder of a recursive walk.
            if (next >= m_vertices[v].edgeEnd) {
                frames.pop_back();
                continue;
            }
            const std::uint32_t w = m_edges[next++];
            if (listed[w])
                continue;
            listed[w] = 1;
            list.push_back(m_vertices[w].group);
            frames.emplace_back(w, m_vertices[w].edgeBegin);
        }
    }
    return list;
}

std::vector<CNetLine*> NetReach::Spread(const std::vector<CNetLine*>& starts)
{
    // MakeSets runs first, so every vertex reachable from the starts has its edges filed before
    // Groups walks them.
    for (CNetLine* start : starts)
        if (start)
            MakeSets(VertexOf(start));
    return Groups(starts);
}
