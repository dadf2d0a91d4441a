#pragma once
// The copper groups of all layers joined to one another through vias and holes, for a pass of
// rubber-line tours over groups that stay as they are. Each group met is asked once for the ids
// its vias and holes carry, and each id is looked up once through the document; the groups that
// reach one another form one set, so that what a terminal reaches is a few set numbers, whatever
// the number of groups it reaches. A walk from a group (CNetLine::GetAllNetLine) can go one way
// only when a look-up by id misses, so sets are the strongly connected parts of the walk's graph,
// each with the sets it reaches.

#include <cstdint>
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

    // Appends the numbers of the sets whose groups the group reaches, its own set first; a group
    // reaches another when they share a set number.
    void AddReachedSets(CNetLine* group, std::vector<std::uint32_t>& sets);
    // Every group reached from the start groups, each once, in the order in which
    // CNetLine::GetAllNetLine called with each start in turn and one list lists them. Each start
    // must have been given to AddReachedSets; null starts are skipped.
    std::vector<CNetLine*> Groups(const std::vector<CNetLine*>& starts) const;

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
    // The set of the vertices from the top of the stack down to v, with the sets it reaches.
    void CloseSet(std::uint32_t v);

    DocumentServices* m_doc;
    int m_layers = 0;
    std::vector<Vertex> m_vertices;
    std::unordered_map<const CNetLine*, std::uint32_t> m_vertexOf;
    std::unordered_map<std::uint32_t, CNetLine*> m_byId;
    std::vector<std::uint32_t> m_edges;
    std::vector<std::uint32_t> m_ids;  // scratch: the ids of one group
    std::vector<std::uint32_t> m_mark; // per vertex, scratch for repeats
    std::uint32_t m_markPass = 0;
    std::uint32_t m_order = 0;
    std::vector<std::uint32_t> m_stack; // the set search's stack
    std::vector<char> m_onStack;
    // Per set, the other sets it reaches (sorted); empty for a set that reaches no other, the
    // usual case.
    std::vector<std::vector<std::uint32_t>> m_reached;
};
