#pragma once
// The scan of the hatch fill: scan lines across a surface's outline (turned so that the hatch runs
// along x). Every outline item takes part on every scan line it spans, so the items are kept in an
// edge table sorted by their lowest y, and each scan line looks only at the items active at its
// height. Surfaces fill through it, and so do the glyphs a text plots without surface items, so
// that both give the same fill lines.

#include "model/geometry/DPoint.h"
#include "model/geometry/DRect.h"
#include "model/items/Arc.h"
#include "model/items/Line.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <vector>

namespace surscan {

constexpr double kTol = GEOM_TOLERANCE;
constexpr double kVertexShift = 0.02; // a scan line that meets a vertex moves down by this
constexpr double kFullCircle = 0.001;

// A fill beyond any of these is a damaged or hostile record, not a board: the surface is kept
// without fill rather than run for minutes and take gigabytes (a fill line takes over half a
// kilobyte). 100,000 scan lines hatch 5 m at the finest pitch; the fill lines and the crossing
// tests bound what an outline of many items makes of fewer scan lines.
constexpr long long kMaxScanLines = 100'000;
constexpr long long kMaxFillLines = 500'000;
// The surfaces of one part together: twice a surface of 5 m at the finest pitch. A footprint comes
// nowhere near it; a record of a few copies of a wide fine hatch would otherwise take hundreds of
// megabytes and seconds to read.
constexpr long long kMaxPartFillLines = 200'000;
constexpr long long kMaxEdgeVisits = 50'000'000;
// Coordinates up to this keep the arithmetic of a line's crossing with a scan line finite.
constexpr double kModest = 1e150;

inline bool IsFullCircle(const CArc& arc)
{
    return std::fabs(arc.GetStartAngle() - arc.GetEndAngle()) < kFullCircle;
}

// Crossings of the horizontal line at y from x1 to x2 (x1 <= x2) with an arc: bit 1 for out[0],
// bit 2 for out[1]. For a full circle the candidates are the left and the right crossing; for an
// arc the right one when its angle lies within the sweep, then the left one likewise.
inline int ScanCrossArc(const CArc& arc, double y, double x1, double x2, double* out)
{
    const double r = arc.GetRadius();
    const CDPoint& c = arc.GetCenter();
    if (!(r > 0.0) || std::fabs(c.y - y) > r)
        return 0;
    const double d = y - c.y;
    const double s = std::sqrt(r * r - d * d);
    double candidates[2];
    bool valid[2];
    if (IsFullCircle(arc)) {
        candidates[0] = c.x - s;
        candidates[1] = c.x + s;
        valid[0] = valid[1] = true;
    } else {
        const double a = std::asin(d / r);
        candidates[0] = c.x + s;
        candidates[1] = c.x - s;
        valid[0] = arc.CheckAngle(a);
        valid[1] = arc.CheckAngle(std::numbers::pi - a);
    }
    int result = 0;
    for (int i = 0; i < 2; ++i) {
        if (valid[i] && x1 <= candidates[i] && candidates[i] <= x2) {
            out[i] = candidates[i];
            result |= 1 << i;
        }
    }
    return result;
}

// The crossing of a segment with the horizontal scan line from (left, y) to (right, y), measured
// from the scan line's start as the line crossing does; false when there is none.
inline bool ScanCrossLine(double x1, double y1, double x2, double y2, double left, double right, double y,
                          double& out)
{
    const double sx = x1 - left, sy = y1 - y;
    const double ex = x2 - left, ey = y2 - y;
    if (sy * ey > 0.0)
        return false;
    double x = 0.0;
    if (std::fabs(sy) > kTol || std::fabs(ey) > kTol)
        x = sx - sy * (ex - sx) / (ey - sy);
    if (x < 0.0 || x > right - left)
        return false;
    out = x + left;
    return true;
}

// One outline item of the scan: a line by its ends, or an arc.
struct ScanEdge
{
    double ymin = 0.0;
    double ymax = 0.0;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    const CArc* arc = nullptr;
};

// The outline items of a surface and of its windows (one level), with their vertex heights, and
// the items active at a scan height.
class ScanTable
{
public:
    void AddLine(const CLine& line) { AddSegment(line.GetStartPoint(), line.GetEndPoint()); }

    void AddSegment(const CDPoint& s, const CDPoint& e)
    {
        ScanEdge edge;
        edge.x1 = s.x;
        edge.y1 = s.y;
        edge.x2 = e.x;
        edge.y2 = e.y;
        edge.ymin = std::min(s.y, e.y);
        edge.ymax = std::max(s.y, e.y);
        m_edges.push_back(edge);
        m_vertices.push_back(s.y);
        m_vertices.push_back(e.y);
        for (const double v : {s.x, s.y, e.x, e.y})
            m_modest = m_modest && std::fabs(v) <= kModest;
    }

    void AddArc(const CArc& arc)
    {
        m_hasArcs = true;
        ScanEdge edge;
        edge.arc = &arc;
        const double r = std::fabs(arc.GetRadius());
        edge.ymin = arc.GetCenter().y - r;
        edge.ymax = arc.GetCenter().y + r;
        m_edges.push_back(edge);
        m_vertices.push_back(arc.GetStartPoint().y);
        m_vertices.push_back(arc.GetEndPoint().y);
    }

    // Empties the table for another outline, keeping its room.
    void Clear()
    {
        m_edges.clear();
        m_vertices.clear();
        m_active.clear();
        m_next = 0;
        m_floor = -std::numeric_limits<double>::infinity();
        m_hasArcs = false;
        m_modest = true;
        m_mayCrossAll = false;
        m_crossAll = false;
        m_sorted = false;
    }

    // Readies the table for the scan lines; `crossAll` false keeps to the sorted table always.
    void Prepare(bool crossAll = true)
    {
        m_mayCrossAll = crossAll && !m_hasArcs && m_modest && m_edges.size() <= kFewEdges;
        m_crossAll = false;
        m_sorted = false;
    }

    // Chooses how about `scanLines` scan lines cross the items. A few lines of modest coordinates
    // (a glyph, a small surface) under a few scan lines are all crossed on every scan line,
    // unsorted: an item that ScanCrossLine finds crossing is always among the active ones, and
    // the crossings of such lines are finite and never a negative zero, so equal crossings are
    // equal to the bit and their sorted order is the same whichever item gave them first.
    void Settle(double scanLines)
    {
        m_crossAll = m_mayCrossAll && scanLines <= kFewScanLines;
        if (m_crossAll || m_sorted)
            return;
        std::sort(m_edges.begin(), m_edges.end(),
                  [](const ScanEdge& a, const ScanEdge& b) { return a.ymin < b.ymin; });
        std::sort(m_vertices.begin(), m_vertices.end());
        m_sorted = true;
    }

    // Whether some item ends within the tolerance of y.
    bool HitsVertex(double y) const
    {
        if (m_crossAll)
            return std::any_of(m_vertices.begin(), m_vertices.end(),
                               [&](double v) { return v >= y - kTol && v <= y + kTol; });
        const auto it = std::lower_bound(m_vertices.begin(), m_vertices.end(), y - kTol);
        return it != m_vertices.end() && *it <= y + kTol;
    }

    // The lowest vertex that HitsVertex would look at for y or any height above it (infinity for
    // none): a scan line above y whose height plus the tolerance stays below it hits no vertex.
    double NextVertex(double y) const
    {
        const double low = y - kTol;
        if (m_crossAll) {
            double next = std::numeric_limits<double>::infinity();
            for (const double v : m_vertices)
                if (v >= low)
                    next = std::min(next, v);
            return next;
        }
        const auto it = std::lower_bound(m_vertices.begin(), m_vertices.end(), low);
        return it != m_vertices.end() ? *it : std::numeric_limits<double>::infinity();
    }

    // Appends the x of every crossing of the scan line at y with the outline items; returns the
    // number of items looked at.
    std::size_t Cross(double y, double left, double right, std::vector<double>& xs)
    {
        if (m_crossAll) {
            // At most kFewEdges items on at most kMaxScanLines scan lines: the visits stay far
            // below their limit.
            for (const ScanEdge& edge : m_edges) {
                double x;
                if (ScanCrossLine(edge.x1, edge.y1, edge.x2, edge.y2, left, right, y, x))
                    xs.push_back(x);
            }
            return m_edges.size();
        }
        Activate(y);
        for (const std::size_t index : m_active) {
            const ScanEdge& edge = m_edges[index];
            if (edge.arc) {
                double out[2] = {0.0, 0.0};
                const int bits = ScanCrossArc(*edge.arc, y, left, right, out);
                if (bits & 1)
                    xs.push_back(out[0]);
                if (bits & 2)
                    xs.push_back(out[1]);
            } else {
                double x;
                if (ScanCrossLine(edge.x1, edge.y1, edge.x2, edge.y2, left, right, y, x))
                    xs.push_back(x);
            }
        }
        return m_active.size();
    }

    // The number of items Cross would look at on the scan line at y, without crossing them.
    std::size_t CountActive(double y)
    {
        if (m_crossAll)
            return m_edges.size();
        Activate(y);
        return m_active.size();
    }

    std::size_t EdgeCount() const { return m_edges.size(); }

    // Whether every line coordinate is within kModest, so that no line's crossing with a scan line
    // within kModest is NaN (its arithmetic stays finite).
    bool Modest() const { return m_modest; }

private:
    // Up to this many lines are crossed all, when their coordinates are within kModest.
    static constexpr std::size_t kFewEdges = 64;
    static constexpr double kFewScanLines = 64.0;
    static_assert(static_cast<long long>(kFewEdges) * kMaxScanLines < kMaxEdgeVisits);

    // Edges that end this far below the scan line stay active, so that the few scan lines that a
    // vertex moves down do not rebuild the set.
    static constexpr double kKeepBelow = 0.1;

    // After this, m_active holds every edge with ymin <= y + tolerance and ymax >= y - tolerance
    // (and maybe a few that end lower, which cross nothing).
    void Activate(double y)
    {
        if (y - kTol < m_floor) {
            m_active.clear();
            m_next = 0;
            m_floor = -std::numeric_limits<double>::infinity();
        }
        while (m_next < m_edges.size() && m_edges[m_next].ymin <= y + kTol)
            m_active.push_back(m_next++);
        const double keep = y - kKeepBelow;
        std::erase_if(m_active, [&](std::size_t index) { return m_edges[index].ymax < keep; });
        m_floor = std::max(m_floor, keep);
    }

    std::vector<ScanEdge> m_edges;
    std::vector<double> m_vertices;
    std::vector<std::size_t> m_active;
    std::size_t m_next = 0;
    double m_floor = -std::numeric_limits<double>::infinity();
    bool m_hasArcs = false;
    bool m_modest = true; // every line coordinate within kModest (NaN is not)
    bool m_mayCrossAll = false;
    bool m_crossAll = false;
    bool m_sorted = false;
};

// The crossings of a scan line in ascending order, as std::stable_sort leaves them. A scan line
// crosses few items: those are sorted in place, without the buffer std::stable_sort takes from
// the heap on every call; crossings that do not order (a NaN among them) go to std::stable_sort.
inline void SortCrossings(std::vector<double>& xs)
{
    constexpr std::size_t kFew = 16;
    const std::size_t n = xs.size();
    if (n > kFew || std::any_of(xs.begin(), xs.end(), [](double x) { return std::isnan(x); })) {
        std::stable_sort(xs.begin(), xs.end());
        return;
    }
    for (std::size_t i = 1; i < n; ++i) {
        const double x = xs[i];
        std::size_t j = i;
        for (; j > 0 && x < xs[j - 1]; --j)
            xs[j] = xs[j - 1];
        xs[j] = x;
    }
}

// What one fill's scan did.
struct ScanCount
{
    long long scanLines = 0;
    long long fillLines = 0;
    bool tooLarge = false; // the fill went beyond the limits: its lines are to be dropped
    // The fewest fill lines a budget must allow for this fill to be made: the lines made before
    // the last scan line (the budget is looked at before each scan line).
    long long need = 0;
};

// Whether no scan line across the rectangle can give a fill line: every crossing lies between
// rect.left and `reach` (a line's crossing is measured from rect.left and added back, which may
// round past rect.right), and two such crossings are never more than the tolerance apart. A
// surface far from the origin whose width rounds away at that magnitude is such a span; its scan
// lines are only counted. A NaN crossing would make a line of any span: the lines' coordinates
// and the rectangle must keep the arithmetic finite.
inline bool SpanMakesNoLine(const ScanTable& table, const CDRect& rect)
{
    for (const double v : {rect.left, rect.right, rect.top, rect.bottom})
        if (!(std::fabs(v) <= kModest))
            return false;
    if (!table.Modest() || !(rect.left <= rect.right))
        return false;
    const double reach = std::max(rect.right, rect.left + (rect.right - rect.left));
    return reach - rect.left <= kTol;
}

// Runs the scan lines over the rectangle of the outline in `table` (prepared) at the pitch and
// hands every fill line to emit(start, end, scan line index): even-odd pairs of crossings, or for
// a negative surface every gap between neighbouring crossings. `xs` is working room. A fill of more
// than `maxFill` lines (kMaxFillLines, or what is left of a budget) is too large.
template <class Emit>
ScanCount ScanFill(ScanTable& table, const CDRect& rect, double pitch, bool nega, std::vector<double>& xs,
                   Emit emit, long long maxFill = kMaxFillLines)
{
    ScanCount count;
    const bool finite = std::isfinite(rect.left) && std::isfinite(rect.right) && std::isfinite(rect.top) &&
                        std::isfinite(rect.bottom);
    double y = rect.top + pitch;
    const double limit = rect.bottom - 0.5 * pitch;
    // The scan lines the extent takes at this pitch (vertex shifts add a few), known before any
    // is run.
    const double expected = finite ? (limit - y) / pitch : 0.0;
    bool tooLarge = !(expected < static_cast<double>(kMaxScanLines));
    table.Settle(expected);
    const bool noLine = finite && !tooLarge && SpanMakesNoLine(table, rect);
    // Fewer items than this never reach the limit of visits within the limit of scan lines: such a
    // scan that makes no line need not count them.
    const bool visitsBounded = static_cast<long long>(table.EdgeCount()) <= kMaxEdgeVisits / kMaxScanLines;
    long long visits = 0, made = 0;
    double vertex = -std::numeric_limits<double>::infinity();
    for (long long index = 0; finite && !tooLarge && y < limit; ++index) {
        if (index >= kMaxScanLines || made > maxFill || visits > kMaxEdgeVisits) {
            tooLarge = true;
            break;
        }
        count.need = made;
        ++count.scanLines;
        // A scan line through a vertex would count the two items meeting there twice (or once
        // for a corner): it moves down, and the move carries into the following scan lines.
        // Scan lines that rise by the pitch look no vertex up between vertices.
        if (!(pitch > 0.0 && y + kTol < vertex)) {
            while (table.HitsVertex(y)) {
                const double lower = y - kVertexShift;
                if (lower == y)
                    break;
                y = lower;
            }
            vertex = table.NextVertex(y);
        }
        if (noLine) {
            if (!visitsBounded)
                visits += static_cast<long long>(table.CountActive(y));
        } else {
            xs.clear();
            visits += static_cast<long long>(table.Cross(y, rect.left, rect.right, xs));
            SortCrossings(xs);
            const int n = static_cast<int>(xs.size());
            if (!nega) {
                // Even-odd pairs; a double crossing counts once.
                for (int i = 0; i < n - 1;) {
                    if (xs[i + 1] - xs[i] <= kTol) {
                        ++i;
                        continue;
                    }
                    emit(CDPoint(xs[i], y), CDPoint(xs[i + 1], y), index);
                    ++made;
                    i += 2;
                }
            } else {
                // Every gap between neighbouring crossings is a strip, inside windows too.
                for (int i = 1; i < n; ++i) {
                    if (xs[i] - xs[i - 1] <= kTol)
                        continue;
                    emit(CDPoint(xs[i - 1], y), CDPoint(xs[i], y), index);
                    ++made;
                }
            }
        }
        const double next = y + pitch;
        if (next == y)
            break;
        y = next;
    }
    count.fillLines = made;
    count.tooLarge = tooLarge;
    return count;
}

} // namespace surscan
