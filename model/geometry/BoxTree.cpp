#include "model/geometry/BoxTree.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

BoxTree::Box BoxUnion(const BoxTree::Box& a, const BoxTree::Box& b)
{
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

} // namespace

BoxTree::BoxTree(std::vector<Box> boxes) : m_boxes(std::move(boxes))
{
    if (m_boxes.empty())
        return;
    m_order.resize(m_boxes.size());
    std::iota(m_order.begin(), m_order.end(), 0u);
    m_nodes.reserve(2 * (m_boxes.size() / kLeafSize + 1));
    m_nodes.emplace_back();
    Build(0, 0, static_cast<std::uint32_t>(m_boxes.size()));
    m_bounds = m_nodes.front().box;
}

void BoxTree::Build(std::size_t at, std::uint32_t from, std::uint32_t to)
{
    Box box = m_boxes[m_order[from]];
    double lowX = box.x0 + box.x1, highX = lowX, lowY = box.y0 + box.y1, highY = lowY;
    for (std::uint32_t k = from + 1; k < to; ++k) {
        const Box& b = m_boxes[m_order[k]];
        box = BoxUnion(box, b);
        lowX = std::min(lowX, b.x0 + b.x1);
        highX = std::max(highX, b.x0 + b.x1);
        lowY = std::min(lowY, b.y0 + b.y1);
        highY = std::max(highY, b.y0 + b.y1);
    }
    m_nodes[at].box = box;
    if (to - from <= kLeafSize) {
        m_nodes[at].first = from;
        m_nodes[at].count = to - from;
        return;
    }
    // Halves by the middles along the wider spread of them.
    const bool alongX = highX - lowX >= highY - lowY;
    const std::uint32_t middle = from + (to - from) / 2;
    std::nth_element(m_order.begin() + from, m_order.begin() + middle, m_order.begin() + to,
                     [&](std::uint32_t a, std::uint32_t b) {
                         const Box& p = m_boxes[a];
                         const Box& q = m_boxes[b];
                         return alongX ? p.x0 + p.x1 < q.x0 + q.x1 : p.y0 + p.y1 < q.y0 + q.y1;
                     });
    const std::size_t left = m_nodes.size();
    m_nodes[at].first = static_cast<std::uint32_t>(left);
    m_nodes[at].count = 0;
    m_nodes.emplace_back();
    m_nodes.emplace_back();
    Build(left, from, middle);
    Build(left + 1, middle, to);
}
