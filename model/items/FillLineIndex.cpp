#include "model/items/FillLineIndex.h"

#include "model/geometry/DRect.h"
#include "model/items/CirclePiece.h"
#include "model/items/ContactReach.h"
#include "model/items/Line.h"
#include "model/items/Sur.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

// The nodes a far line's test is asked of in one search.
constexpr int kFarNodes = 64;

// A rectangle as a finite box that meets every box the rectangle meets (and maybe more): a side that
// is not a number bounds nothing, an infinite one lies at the largest number.
BoxTree::Box LooseBox(const CDRect& r)
{
    constexpr double kMax = std::numeric_limits<double>::max();
    const auto side = [&](double v, double unbounded) { return std::isnan(v) ? unbounded : std::clamp(v, -kMax, kMax); };
    return {side(r.left, -kMax), side(r.top, -kMax), side(r.right, kMax), side(r.bottom, kMax)};
}

bool HasNaN(const CDRect& r)
{
    return std::isnan(r.left) || std::isnan(r.top) || std::isnan(r.right) || std::isnan(r.bottom);
}

} // namespace

FillLineIndex::FillLineIndex(CSur& sur)
    : m_version(sur.GetFillVersion()), m_angle(AngleOf(sur)), m_turretReach(TurretReachOf(sur))
{
    const ContactReach frame(m_angle, 0.0, 0.0);
    const std::size_t count = static_cast<std::size_t>(sur.GetSurLineCount());
    m_tree.Reserve(count);
    m_lines.reserve(count);
    // Lines with numbers beyond the reach's range (or not finite) are asked of every item.
    const bool reachable = m_turretReach <= ContactReach::kLargest;
    for (POSITION pos = sur.GetFirstSurLinePos(); pos;) {
        CLine* line = sur.GetNextSurLine(pos);
        const CDPoint& s = line->GetStartPoint();
        const CDPoint& e = line->GetEndPoint();
        if (!reachable || !ContactReach::Bounded(s) || !ContactReach::Bounded(e)) {
            if (m_loose.empty()) {
                const std::size_t rest = count - m_lines.size();
                m_looseTree.Reserve(rest);
                m_looseNaN.reserve(rest);
                m_loose.reserve(rest);
            }
            // Every test of a line starts from its rectangle and the other item's.
            const CDRect& r = line->GetBoundingRect();
            m_looseTree.Add(LooseBox(r));
            m_looseNaN.push_back(HasNaN(r));
            m_loose.push_back(line);
            continue;
        }
        const CDPoint a = frame.ToFrame(s), b = frame.ToFrame(e);
        m_tree.Add({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
        m_lines.push_back(line);
        m_plain = m_plain && line->IsNameEmpty();
        m_magnitude = std::max({m_magnitude, std::fabs(s.x), std::fabs(s.y), std::fabs(e.x), std::fabs(e.y)});
    }
}

double FillLineIndex::TurretReachOf(CSur& sur)
{
    POSITION first = sur.GetFirstSurLinePos();
    return first ? ContactReach::Of(sur.GetNextSurLine(first)->GetTurret()) : 0.0;
}

double FillLineIndex::AngleOf(const CSur& sur)
{
    const double angle = sur.GetHatchAngle();
    return std::isfinite(angle) ? angle : 0.0;
}

bool FillLineIndex::Holds(CSur& sur) const
{
    if (m_version != sur.GetFillVersion())
        return false;
    const double reach = TurretReachOf(sur);
    return reach == m_turretReach || (std::isnan(reach) && std::isnan(m_turretReach));
}

const FarLineReach::FillTurns& FillLineIndex::Turns()
{
    if (!m_turnsMade) {
        // The lines of a row or of a hatch share their direction, mostly to the last place: a
        // turn taken in already adds nothing.
        double last = std::numeric_limits<double>::quiet_NaN();
        for (CLine* line : m_lines) {
            const double angle = line->DirectionAngle();
            if (angle != last)
                m_turns.Add(angle);
            last = angle;
        }
        m_turnsMade = true;
    }
    return m_turns;
}

const FarArcReach::FillSegments& FillLineIndex::Segments()
{
    // The lines' strokes follow the entry of their turret, which may change under them (a square
    // pad of the size reaches as far, and strokes farther).
    const double stroke = m_lines.empty() ? 0.0 : CirclePiece::LineStroke(*m_lines.front());
    if (!m_segmentsMade || !(stroke == m_segmentsStroke)) {
        m_segments = {};
        for (CLine* line : m_lines)
            m_segments.Add(*line);
        m_segments.Finish();
        m_segmentsMade = true;
        m_segmentsStroke = stroke;
    }
    return m_segments;
}

bool FillLineIndex::Hull(CDPoint* corners) const
{
    if (!m_loose.empty() || m_lines.empty())
        return false;
    const ContactReach frame(m_angle, 0.0, 0.0);
    const BoxTree::Box& b = m_tree.Bounds();
    corners[0] = frame.FromFrame(CDPoint(b.x0, b.y0));
    corners[1] = frame.FromFrame(CDPoint(b.x1, b.y0));
    corners[2] = frame.FromFrame(CDPoint(b.x1, b.y1));
    corners[3] = frame.FromFrame(CDPoint(b.x0, b.y1));
    return true;
}

bool FillLineIndex::Find(const ContactReach& reach, const CDRect& rect, bool nanMeets,
                         const std::function<bool(CLine&)>& touches,
                         const std::function<bool(const BoxTree::Box&)>& far)
{
    if (!m_loose.empty()) {
        const BoxTree::Box q = LooseBox(rect);
        const auto meets = [&](const BoxTree::Box& b) {
            return b.x0 <= q.x1 && q.x0 <= b.x1 && b.y0 <= q.y1 && q.y0 <= b.y1;
        };
        if (m_looseTree.Find(meets, [&](std::size_t index) {
                return (nanMeets || !m_looseNaN[index]) && touches(*m_loose[index]);
            }))
            return true;
    }
    // The far item's test costs more than a line's contact test: it rules out nodes only, and
    // only the first few asked (a far item whose numbers swallow the fill's is ruled out at the
    // first, and one that runs near the fill gains little from it).
    const auto near = [&](const BoxTree::Box& box) { return reach.Near(box); };
    int asked = 0;
    return m_tree.Find(
        [&](const BoxTree::Box& box) { return near(box) && (!far || ++asked > kFarNodes || far(box)); },
        near, [&](std::size_t index) { return touches(*m_lines[index]); });
}
