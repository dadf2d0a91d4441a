#pragma once
// A hierarchy of boxes (axis-parallel rectangles numbered 0 .. n-1 in the order added, in any one
// frame), for finding the boxes that some shape may come near without looking at every box: each
// node holds the box of all its boxes, halved along the wider spread of their middles, so that a
// query that rules a node out rules out every box under it. A node is halved only when a query
// first looks into it: a query that rules out the whole costs one box, and one near a few boxes
// halves only the nodes on its way. A box with a side that is not a number stands for the whole
// plane, an infinite side for the largest number.

#include <cstddef>
#include <cstdint>
#include <vector>

class BoxTree
{
public:
    struct Box
    {
        double x0, y0, x1, y1; // x0 <= x1, y0 <= y1
    };

    void Reserve(std::size_t n) { m_entries.reserve(n); }
    // Adds the next box (before the first Find).
    void Add(const Box& box);

    std::size_t Size() const { return m_entries.size(); }
    // The box of every box (an empty tree's is inverted).
    const Box& Bounds() const { return m_bounds; }

    // Calls visit(index) for each box for which near(box) holds and near held of every node above
    // it, until visit returns true; whether one did. near must hold of a box that holds any box it
    // holds of (a lower bound of a distance, for one).
    template <class Near, class Visit> bool Find(Near&& near, Visit&& visit)
    {
        return Find(near, near, visit);
    }
    // Likewise with a test of the nodes' boxes of its own (nearNode), which may rule out more than
    // near does but never a node over a box that visit would answer true for: a costly one that
    // rules out whole nodes need not be asked of each box.
    template <class NearNode, class Near, class Visit>
    bool Find(NearNode&& nearNode, Near&& near, Visit&& visit)
    {
        if (m_entries.empty())
            return false;
        if (m_nodes.empty())
            m_nodes.push_back({m_bounds, 0, static_cast<std::uint32_t>(m_entries.size()), 0});
        std::uint32_t stack[kMaxDepth];
        std::size_t top = 0;
        stack[top++] = 0;
        while (top > 0) {
            const std::uint32_t at = stack[--top];
            if (!nearNode(m_nodes[at].box))
                continue;
            if (m_nodes[at].count <= kLeafSize) {
                const std::uint32_t first = m_nodes[at].first, end = first + m_nodes[at].count;
                for (std::uint32_t k = first; k < end; ++k)
                    if (near(m_entries[k].box) && visit(static_cast<std::size_t>(m_entries[k].index)))
                        return true;
                continue;
            }
            if (m_nodes[at].child == 0)
                Split(at);
            stack[top++] = m_nodes[at].child + 1; // the second half after the first
            stack[top++] = m_nodes[at].child;
        }
        return false;
    }

private:
    static constexpr std::uint32_t kLeafSize = 4;
    // Every split halves a node: 2^64 boxes would not reach this depth.
    static constexpr std::size_t kMaxDepth = 2 * 64 + 2;

    struct Entry
    {
        Box box;
        std::uint32_t index;
    };
    struct Node
    {
        Box box;
        // Its boxes m_entries[first, first + count); its halves m_nodes[child], m_nodes[child + 1]
        // once it is split (0 before: the root is no node's half).
        std::uint32_t first;
        std::uint32_t count;
        std::uint32_t child;
    };

    // Halves the node's boxes between two new nodes.
    void Split(std::uint32_t at);

    std::vector<Entry> m_entries;
    std::vector<Node> m_nodes;
    Box m_bounds{1.0, 1.0, -1.0, -1.0};
};
