#include "model/geometry/BoxTree.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace {

BoxTree::Box BoxUnion(const BoxTree::Box& a, const BoxTree::Box& b)
{
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

} // namespace

void BoxTree::Add(const Box& given)
{
    // A side that is not a number (or infinite) would leave the halving's order undefined: such a
    // box is taken as the whole plane (infinite sides at the largest numbers), which holds it.
    constexpr double kMax = std::numeric_limits<double>::max();
    Box box = given;
    if (std::isnan(box.x0) || std::isnan(box.y0) || std::isnan(box.x1) || std::isnan(box.y1))
        box = {-kMax, -kMax, kMax, kMax};
    for (double* side : {&box.x0, &box.y0, &box.x1, &box.y1})
        *side = std::clamp(*side, -kMax, kMax);
    m_bounds = m_entries.empty() ? box : BoxUnion(m_bounds, box);
    m_entries.push_back({box, static_cast<std::uint32_t>(m_entries.size())});
}

void BoxTree::Split(std::uint32_t at)
{
    const std::uint32_t from = m_nodes[at].first, to = from + m_nodes[at].count;
    // Halves first, so that no middle of boxes near the largest numbers overflows.
    const auto middleX = [](const Entry& e) { return e.box.x0 * 0.5 + e.box.x1 * 0.5; };
    const auto middleY = [](const Entry& e) { return e.box.y0 * 0.5 + e.box.y1 * 0.5; };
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
