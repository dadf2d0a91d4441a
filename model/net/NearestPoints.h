#pragma once
// Points filed in a grid, for the nearest of them to a point by the Manhattan length (|dx| + |dy|)
// as a walk of them in order finds it: the least length, and of the points at that length the
// first. A net's rubber lines ask for the closest terminals between its copper groups, and a group
// that a ground pour holds has thousands, met by every other group of the net.

#include "model/geometry/DPoint.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class NearestPoints
{
public:
    explicit NearestPoints(std::vector<CDPoint> points);

    // Whether the points can be filed: some, each finite. Otherwise only a walk answers.
    bool Usable() const { return m_usable; }

    struct Found
    {
        double length;
        std::size_t index;
    };
    // The nearest point to a finite point (Usable only): its length from p, measured as
    // p.GetMLength(point), and the first index at that length.
    Found Nearest(const CDPoint& p) const;

private:
    // The cell of a coordinate along one axis, clamped to the grid.
    std::int64_t CellOf(double v, double origin, std::int64_t cells) const;

    std::vector<CDPoint> m_points;
    bool m_usable = false;
    double m_left = 0.0, m_top = 0.0, m_cell = 1.0;
    std::int64_t m_columns = 1, m_rows = 1;
    // The points' indexes cell by cell (row-major), rising within each cell.
    std::vector<std::uint32_t> m_cellBegin;
    std::vector<std::uint32_t> m_indexes;
};
