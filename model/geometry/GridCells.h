#pragma once
// Cell numbers of the uniform grids over items' rectangles. The coordinates come from files and
// may be any double: each number is held inside the grid while it is still a double, as
// converting one beyond an int's range (or not a number) to int is undefined.

#include <cmath>

// The cell of a coordinate, 0 .. count - 1: one before the origin, far out or not a number falls
// in the nearest edge cell.
inline int GridCell(double v, double origin, double cell, int count)
{
    const double c = std::floor((v - origin) / cell);
    if (!(c > 0.0))
        return 0;
    return c >= count - 1 ? count - 1 : static_cast<int>(c);
}

// The cells along a side of that span, 1 .. most: a vast span (an item at 1e28 mm) asks for more
// cells than an int holds.
inline int GridSide(double span, double cell, int most)
{
    const double n = std::ceil(span / cell);
    if (!(n > 1.0))
        return 1;
    return n >= most ? most : static_cast<int>(n);
}
