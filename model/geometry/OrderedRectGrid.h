#pragma once
// Rectangles numbered 0 .. n-1 filed in a grid, for a walk that must meet the rectangles near a
// place in the order of their numbers: a flood that stands for a recursion over item lists, whose
// results depend on that order. A query gives, a few at a time, the entries numbered after a given
// one whose rectangles meet a rectangle (edges touching included), ascending; entries retired for
// good (items that took an id) are passed over without being looked at again. A rectangle that is
// not finite meets every query.

#include "model/geometry/DRect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class OrderedRectGrid
{
public:
    explicit OrderedRectGrid(std::vector<CDRect> rects);

    int GetCount() const { return static_cast<int>(m_rects.size()); }
    // Appends to out, ascending, up to room entries numbered above `after` whose rectangles meet
    // rect and that are not retired. Whether more such entries may follow the last one appended.
    bool Next(const CDRect& rect, int after, std::size_t room, std::vector<int>& out);
    // The entry is never given again.
    void Retire(int index);

private:
    // A query over more cells than this walks the entries in number order instead.
    static constexpr long long kMaxQueryCells = 64;
    // So few entries are walked in number order by every query: a part's pads and tracks are
    // mostly this few per layer, and its grid would cost more to build than it saves.
    static constexpr std::size_t kMaxWalkedCount = 24;

    bool Meets(int index, const CDRect& rect) const;
    // The first place at or after p in m_flat (or, for the number walk, the first number) whose
    // entry is not retired: each retired place points on, and the walks shorten the chains.
    static std::uint32_t Live(std::vector<std::uint32_t>& next, std::uint32_t p);
    // The cells a rectangle covers; false when it is not finite.
    bool CellRange(const CDRect& rect, int& c0, int& r0, int& c1, int& r1) const;

    std::vector<CDRect> m_rects;                 // normalised
    std::vector<std::uint8_t> m_whole;           // the rectangle is not finite: it meets every query
    bool m_walked = false;                       // no cells: every query walks the entries in number order
    double m_x0 = 0.0, m_y0 = 0.0, m_cell = 1.0; // in halved coordinates
    int m_cols = 0, m_rows = 0;
    // The entries of cell c are m_flat[m_start[c] .. m_start[c + 1]), ascending; the last "cell"
    // (number m_cols * m_rows) lists the entries over too many cells, which every query looks at.
    std::vector<std::uint32_t> m_start;
    std::vector<std::uint32_t> m_flat;
    std::vector<std::uint32_t> m_flatNext;   // per place of m_flat (and one beyond): the next live place
    std::vector<std::uint32_t> m_numberNext; // per number (and one beyond): the next live number
    // The places in m_flat of each entry: m_places[m_placeStart[i] .. m_placeStart[i + 1]).
    std::vector<std::uint32_t> m_placeStart;
    std::vector<std::uint32_t> m_places;
    std::vector<int> m_found; // scratch of Next
};
