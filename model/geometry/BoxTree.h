#pragma once
// A hierarchy of boxes (axis-parallel rectangles numbered 0 .. n-1 in any one frame), for finding
// the boxes that some shape may come near without looking at every box: each node holds the box of
// all its boxes, split along the wider spread of their middles, so that a query that rules a node
// out rules out every box under it. Built once; the boxes must be finite.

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

    explicit BoxTree(std::vector<Box> boxes);

    std::size_t Size() const { return m_boxes.size(); }
    const Box& At(std::size_t index) const { return m_boxes[index]; }
    // The box of every box (an empty tree's is inverted).
    const Box& Bounds() const { return m_bounds; }

    // Calls visit(index) for each box for which near(box) holds and near held of every node above
    // it, until visit returns true; whether one did. near must hold of a box that holds any box it
    // holds of (a lower bound of a distance, for one).
    template <class Near, class Visit> bool Find(Near&& near, Visit&& visit) const
    {
        if (m_nodes.empty())
            return false;
        std::uint32_t stack[kMaxDepth];
        std::size_t top = 0;
        stack[top++] = 0;
        while (top > 0) {
            const Node& node = m_nodes[stack[--top]];
            if (!near(node.box))
                continue;
            if (node.count > 0) {
                for (std::uint32_t k = node.first; k < node.first + node.count; ++k) {
                    const std::uint32_t index = m_order[k];
                    if (near(m_boxes[index]) && visit(static_cast<std::size_t>(index)))
                        return true;
                }
                continue;
            }
            stack[top++] = node.first + 1; // the right child after the left one
            stack[top++] = node.first;
        }
        return false;
    }

private:
    static constexpr std::uint32_t kLeafSize = 4;
    // A median split halves the boxes at every level: 2^64 boxes would not reach this depth.
    static constexpr std::size_t kMaxDepth = 2 * 64 + 2;

    struct Node
    {
        Box box;
        // A leaf: its boxes m_order[first, first + count). An inner node (count 0): its children
        // m_nodes[first] and m_nodes[first + 1].
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };

    // Makes the node for m_order[from, to) at m_nodes[at].
    void Build(std::size_t at, std::uint32_t from, std::uint32_t to);

    std::vector<Box> m_boxes;
    std::vector<std::uint32_t> m_order;
    std::vector<Node> m_nodes;
    Box m_bounds{1.0, 1.0, -1.0, -1.0};
};
