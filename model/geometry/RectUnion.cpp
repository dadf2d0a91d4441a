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
    m_left.insert(rect.left);
    m_top.insert(rect.top);
    m_right.insert(rect.right);
    m_bottom.insert(rect.bottom);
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
    if (left == m_left.end() || top == m_top.end() || right == m_right.end() || bottom == m_bottom.end())
        return false;
    m_left.erase(left);
    m_top.erase(top);
    m_right.erase(right);
    m_bottom.erase(bottom);
    return true;
}

CDRect RectUnion::Bounds() const
{
    CDRect bounds;
    bounds.SetRectEmpty();
    if (m_left.empty())
        return bounds;
    bounds.SetRect(*m_left.begin(), *m_top.begin(), *m_right.rbegin(), *m_bottom.rbegin());
    return bounds;
}
