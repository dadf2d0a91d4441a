#pragma once
// Points filed in a grid, for the nearest of them to a point by the Manhattan length (|dx| + |dy|)
// as a walk of them in order finds it: the least length, and of the points at that length the
// first. A net's rubber lines ask for the closest terminals between its copper groups, and a group
// that a ground pour holds has thousands, met by every other group of the net.
//
// Each point has a key, and "first" is the least key. A group whose members changed by a few
// nodes since its points were filed has those points taken out and put in again, rather than all
// of them filed anew.

#include "model/geometry/DPoint.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

class NearestPoints
{
public:
    static constexpr std::size_t npos = std::numeric_limits<std::size_t>::max();

    // Keyed by their places in the list.
    explicit NearestPoints(std::vector<CDPoint> points);
    // Keyed by `keys`, one per point, rising.
    NearestPoints(std::vector<CDPoint> points, std::vector<std::uint32_t> keys);

    // Whether the points can be filed: some, each finite. Otherwise only a walk answers.
    bool Usable() const { return m_usable && m_alive > 0; }

    struct Found
    {
        double length;
        std::size_t index; // the key; npos when none was found
    };
    // The nearest point to a finite point (Usable only): its length from p, measured as
    // p.GetMLength(point), and the least key at that length.
    Found Nearest(const CDPoint& p) const;

    // Takes out the point of that key; false when none has it.
    bool Remove(std::uint32_t key);
    // Files a point under a key no point has now. False, and nothing changed, where it is no
    // longer worth it or the point does not fit the grid (outside the first points' rectangle, or
    // not finite): the caller files the points anew.
    bool Add(const CDPoint& p, std::uint32_t key);
    // The number of points filed.
    std::size_t Size() const { return m_alive; }

private:
    // Files m_points, keyed by m_keys.
    void File();
    // The cell of a coordinate along one axis, clamped to the grid.
    std::int64_t CellOf(double v, double origin, std::int64_t cells) const;
    std::size_t CellAt(const CDPoint& p) const
    {
        return static_cast<std::size_t>(CellOf(p.y, m_top, m_rows) * m_columns + CellOf(p.x, m_left, m_columns));
    }

    static constexpr std::uint32_t none = 0xFFFFFFFFu;

    // Per slot: the point, its key and whether it was taken out. The first m_filed slots are those
    // filed cell by cell; later ones were added, listed per cell from m_addedHead.
    std::vector<CDPoint> m_points;
    std::vector<std::uint32_t> m_keys;
    std::vector<char> m_out;
    std::size_t m_filed = 0;
    std::size_t m_alive = 0;
    std::size_t m_taken = 0;
    bool m_usable = false;
    double m_left = 0.0, m_top = 0.0, m_right = 0.0, m_bottom = 0.0, m_cell = 1.0;
    std::int64_t m_columns = 1, m_rows = 1;
    // The first points' slots cell by cell (row-major), rising within each cell.
    std::vector<std::uint32_t> m_cellBegin;
    std::vector<std::uint32_t> m_indexes;
    // The added slots: per cell the last added, and per added slot the one added before it there.
    std::vector<std::uint32_t> m_addedHead;
    std::vector<std::uint32_t> m_addedNext;
};
