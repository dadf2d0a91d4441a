#include "model/geometry/BoxTree.h"

#include <algorithm>

namespace {

BoxTree::Box BoxUnion(const BoxTree::Box& a, const BoxTree::Box& b)
{
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

} // namespace

void BoxTree::Add(const Box& box)
{
    m_bounds = m_entries.empty() ? box : BoxUnion(m_bounds, box);
    m_entries.push_back({box, static_cast<std::uint32_t>(m_entries.size())});
}

void BoxTree::Split(std::uint32_t at)
{
    const std::uint32_t from = m_nodes[at].first, to = from + m_nodes[at].count;
    const auto middleX = [](const Entry& e) { return e.box.x0 + e.box.x1; };
    const auto middleY = [](const Entry& e) { return e.box.y0 + e.box.y1; };
    double lowX = middleX(m_entries[from]), highX = lowX, lowY = middleY(m_entries[from]), highY = lowY;
    for (std::uint32_t k = from + 1; k < to; ++k) {
        lowX = std::min(lowX, middleX(m_entries[k]));
        highX = std::max(highX, middleX(m_entries[k]));
        lowY = std::min(lowY, middleY(m_entries[k]));
        highY = std::max(highY, middleY(m_entries[k]));
    }
    // Halves by the middles along their wider spread. Boxes made row by row come sorted along the
    // rows' axis, and need no reordering to be halved there.
    const bool alongX = highX - lowX >= highY - lowY;
    const auto before = [&](const Entry& a, const Entry& b) {
        return alongX ? middleX(a) < middleX(b) : middleY(a) < middleY(b);
    };
    const std::uint32_t middle = from + (to - from) / 2;
    const auto first = m_entries.begin() + from, last = m_entries.begin() + to;
    if (!std::is_sorted(first, last, before))
        std::nth_element(first, m_entries.begin() + middle, last, before);
    Box lower = m_entries[from].box, upper = m_entries[middle].box;
    for (std::uint32_t k = from + 1; k < middle; ++k)
        lower = BoxUnion(lower, m_entries[k].box);
    for (std::uint32_t k = middle + 1; k < to; ++k)
        upper = BoxUnion(upper, m_entries[k].box);
    const std::uint32_t child = static_cast<std::uint32_t>(m_nodes.size());
    m_nodes.push_back({lower, from, middle - from, 0});
    m_nodes.push_back({upper, middle, to - middle, 0});
    m_nodes[at].child = child;
}
