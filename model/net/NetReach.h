#pragma once
#include "platform/AddressHash.h"
// The copper groups of all layers joined to one another through vias and holes, for a pass of
// rubber-line tours over groups that stay as they are. Each group met is asked once for the ids
// its vias and holes carry, and each id is looked up once through the document; the groups that
// reach one another form one set, so that what a terminal reaches is a few set numbers, whatever
// the number of groups it reaches. A walk (CNetLine::GetAllNetLine) may reach a group without the
// way back (an id whose group does not hold the via, an id the look-up does not find), so sets
// are the strongly connected parts of the walk's graph, each with the other sets it reaches.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

class CNetLine;
class DocumentServices;

class NetReach
{
public:
    // doc: the look-up of groups by id and the number of wiring layers; null joins no group to
    // another.
    explicit NetReach(DocumentServices* doc);
    NetReach(const NetReach&) = delete;
    NetReach& operator=(const NetReach&) = delete;

    // Starts the joining of the nodes of one tour.
    void BeginTour();
    // Node `node` of the tour reaches what the group reaches: join(node, other) for each earlier
    // node of the tour (or this one) that reached a group it reaches too, so that the nodes joined
    // are those whose groups reached share a group.
    void Reach(std::size_t node, CNetLine* group, const std::function<void(std::size_t, std::size_t)>& join);
    // The set of the group, made when first asked for; Reach of the group is ReachSet of its set, so
    // that a tour may keep the sets of its nodes from one pass to the next while this stays.
    std::uint32_t SetOf(CNetLine* group);
    void ReachSet(std::size_t node, std::uint32_t set,
                  const std::function<void(std::size_t, std::size_t)>& join);
    // The same, the sets this tour reaches first from the node appended to `fresh`.
    void ReachSet(std::size_t node, std::uint32_t set,
                  const std::function<void(std::size_t, std::size_t)>& join,
                  std::vector<std::uint32_t>& fresh);
    // Every set reached from the starts (sets of SetOf), each once, appended to the list: two
    // nodes whose lists share a set are joined by a tour.
    void SetsReached(const std::uint32_t* starts, std::size_t count, std::vector<std::uint32_t>& out);
    // Every group reached from the start groups, each once, in the order in which
    // CNetLine::GetAllNetLine called with each start in turn and one list lists them. Each start
    // must have been given to Reach; null starts are skipped.
    std::vector<CNetLine*> Groups(const std::vector<CNetLine*>& starts) const;
    // Groups for starts not given to Reach: their sets are made first, as a tour reaching them
    // would make them, so that tours of the pass find them made.
    std::vector<CNetLine*> Spread(const std::vector<CNetLine*>& starts);

private:
    static constexpr std::uint32_t npos = 0xFFFFFFFFu;

    struct Vertex
    {
        CNetLine* group = nullptr;
        std::uint32_t edgeBegin = 0, edgeEnd = 0; // the groups its ids name, in m_edges
        std::uint32_t order = npos;               // visiting order of the set search; npos: not visited
        std::uint32_t low = 0;
        std::uint32_t set = npos;
    };

    // The vertex of a group, added unvisited when new.
    std::uint32_t VertexOf(CNetLine* group);
    // The group of an id, asked of the document once.
    CNetLine* Find(std::uint32_t id);
    // Visits a vertex: gives it its order and files the groups its ids name.
    void Visit(std::uint32_t v);
    // Sets for every vertex reachable from v not yet in one.
    void MakeSets(std::uint32_t v);
    // The set of the vertices from the top of the stack down to v, with the other sets they name.
    void CloseSet(std::uint32_t v);

    DocumentServices* m_doc;
    int m_layers = 0;
    std::vector<Vertex> m_vertices;
    platform::AddressMap<const CNetLine*, std::uint32_t> m_vertexOf;
    std::unordered_map<std::uint32_t, CNetLine*> m_byId;
    std::vector<std::uint32_t> m_edges;
    std::vector<std::uint32_t> m_ids;  // scratch: the ids of one group
    std::vector<std::uint32_t> m_mark; // per vertex, scratch for repeats
    std::uint32_t m_markPass = 0;
    std::uint32_t m_order = 0;
    std::vector<std::uint32_t> m_stack; // the set search's stack
    std::vector<char> m_onStack;
    // Per set, the other sets its groups name, from m_next[m_nextBegin[set]] to the next set's
    // begin (none for most sets: a walk comes back the way it went).
    std::vector<std::uint32_t> m_nextBegin{0};
    std::vector<std::uint32_t> m_next;
    // Per set, the tour that last reached it and the node that did.
    std::vector<std::uint32_t> m_tourOf;
    std::vector<std::size_t> m_nodeOf;
    std::uint32_t m_tour = 0;
    std::vector<std::uint32_t> m_walk;         // scratch: the sets still to walk from
    std::vector<std::uint32_t> m_freshScratch; // scratch: the fresh sets of a walk no one asked for
    std::vector<std::uint32_t> m_reachedMark;  // per set, scratch of SetsReached
    std::uint32_t m_reachedPass = 0;
};
