/*
 * Holds, for each of the four edges, a map from coordinate to how many held rectangles have that
 * edge there. Add increments one entry per edge, Remove decrements one, and Bounds reads the least
 * left and top and the greatest right and bottom off the map ends. Null rectangles are ignored
 * both ways, and unordered ones are only counted in m_unordered for IsExact.
 */
#include "model/geometry/RectUnion.h"

void RectUnion::Clear()
{
    m_left.clear();
    m_top.clear();
    m_right.clear();
    m_bottom.clear();
    m_unordered = 0;
}

bool RectUnion::Unordered(const CDRect& rect)
{
    // Turned edges, or edges that are not numbers: the walk may meet a null union on the way there,
    // and then starts again from the next rectangle.
    return !(rect.left <= rect.right && rect.top <= rect.bottom);
}

void RectUnion::Add(const CDRect& rect)
{
    if (rect.IsRectNull())
        return;
    if (Unordered(rect)) {
        ++m_unordered;
        return;
    }
    Put(m_left, rect.left);
    Put(m_top, rect.top);
    Put(m_right, rect.right);
    Put(m_bottom, rect.bottom);
}

void RectUnion::Put(Edge& edge, double at)
{
    // operator[] makes a missing coordinate with count 0, so the first rectangle at a coordinate
    // leaves it at 1.
    ++edge[at];
}

void RectUnion::Take(Edge& edge, Edge::iterator at)
{
    // A coordinate is erased when its count reaches zero, so begin and rbegin in Bounds only ever
    // see coordinates some held rectangle still has.
    if (--at->second == 0)
        edge.erase(at);
}

bool RectUnion::Remove(const CDRect& rect)
{
    if (rect.IsRectNull())
        return true;
    if (Unordered(rect)) {
        if (m_unordered == 0)
            return false;
        --m_unordered;
        return true;
    }
    const auto left = m_left.find(rect.left);
    const auto top = m_top.find(rect.top);
    const auto right = m_right.find(rect.right);
    const auto bottom = m_bottom.find(rect.bottom);
    // All four look-ups come before any Take, so a rectangle that is not held changes no count.
    if (left == m_left.end() || top == m_top.end() || right == m_right.end() || bottom == m_bottom.end())
        return false;
    Take(m_left, left);
    Take(m_top, top);
    Take(m_right, right);
    Take(m_bottom, bottom);
    return true;
}

CDRect RectUnion::Bounds() const
{
    CDRect bounds;
    bounds.SetRectEmpty();
    // Each Add and each successful Remove changes every map's total count by one, so when m_left
    // is empty the other three are too.
    if (m_left.empty())
        return bounds;
    bounds.SetRect(m_left.begin()->first, m_top.begin()->first, m_right.rbegin()->first, m_bottom.rbegin()->first);
    return bounds;
}
