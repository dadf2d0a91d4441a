#pragma once
// The union of many rectangles that come and go one at a time, as the walk that joins them all with
// CDRect::operator|= makes it, without the walk: each edge's extreme is kept in an ordered list, so
// that one rectangle taken out and another put in costs a look-up, not a pass over all of them.

#include "model/geometry/DRect.h"

#include <cstddef>
#include <map>

class RectUnion
{
public:
    // Forgets every rectangle.
    void Clear();
    // Counts the rectangle in; a null one counts for nothing, as in the walk.
    void Add(const CDRect& rect);
    // Takes a rectangle added before out again; false, with nothing changed, when none such is held.
    bool Remove(const CDRect& rect);
    // Whether Bounds gives the walk's answer: not while a rectangle with turned edges or an edge
    // that is not a number is held, where the walk's answer depends on the order of the rectangles.
    bool IsExact() const { return m_unordered == 0; }
    // The union of the rectangles held; the null rectangle when none is.
    CDRect Bounds() const;

private:
    static bool Unordered(const CDRect& rect);

    // Per edge, each coordinate held and how many rectangles have it there: most nets share the
    // bounds of no line at all.
    using Edge = std::map<double, std::size_t>;
    static void Put(Edge& edge, double at);
    static void Take(Edge& edge, Edge::iterator at);

    Edge m_left, m_top, m_right, m_bottom;
    std::size_t m_unordered = 0; // rectangles held that Unordered tells apart
};
