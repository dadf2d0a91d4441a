#include "model/items/ContactReach.h"

#include "model/geometry/Angles.h"
#include "model/items/Arc.h"
#include "model/items/ArcChordFilter.h"
#include "model/items/CirclePiece.h"
#include "model/items/Hole.h"
#include "model/items/ItemVisit.h"
#include "model/items/Land.h"
#include "model/items/Line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

namespace {

// The hit test's reach of a hairline (a line or arc without width).
constexpr double kReachHairHalfWidth = 0.025;
// Tolerances of the contact tests (GEOM_TOLERANCE and the snapping of turned points, a few times
// over) and their rounding, relative to the magnitudes of the numbers.
constexpr double kReachTolerance = 1e-5;
constexpr double kReachRounding = 1e-9;
// The rounding of an angle worked out from a point.
constexpr double kReachAngleRounding = 1e-9;
// The rounding of an angle where a circle meets a line (an arc cosine near a tangent is coarse), and
// how far past a tangent a side is still taken as meeting the circle.
constexpr double kReachSweepRounding = 1e-6;
constexpr double kReachTangent = 1e-9;

bool ReachUsable(double v)
{
    return std::fabs(v) <= ContactReach::kLargest;
}

bool ReachUsable(const CDPoint& p)
{
    return ContactReach::Bounded(p);
}

double ReachMagnitude(std::initializer_list<double> values)
{
    double m = 0.0;
    for (const double v : values)
        m = std::max(m, std::fabs(v));
    return m;
}

// The angle normalised to [0, 2 pi).
double ReachTurn(double angle)
{
    double a = std::fmod(angle, kTwoPi);
    if (a < 0.0)
        a += kTwoPi;
    return a >= kTwoPi ? 0.0 : a;
}

// Whether a point of the circle at an angle of the sweep (counter-clockwise from `from`) lies in the
// rectangle. The angles where the circle meets the rectangle's sides and the sweep's ends split the
// turn into pieces that lie wholly in or out of both: each such angle and each piece's middle is
// tried, within the rounding of the angles and of the points worked out from them.
bool SweepMeetsRect(const CDPoint& c, double radius, double from, double sweep, double x0, double y0, double x1,
                    double y1)
{
    constexpr int kMostAngles = 10;
    std::array<double, kMostAngles> angles{};
    int n = 0;
    angles[n++] = ReachTurn(from);
    angles[n++] = ReachTurn(from + sweep);
    for (const double x : {x0, x1}) {
        const double a = (x - c.x) / radius;
        if (std::fabs(a) <= 1.0 + kReachTangent) {
            const double t = std::acos(std::clamp(a, -1.0, 1.0));
            angles[n++] = ReachTurn(t);
            angles[n++] = ReachTurn(-t);
        }
    }
    for (const double y : {y0, y1}) {
        const double a = (y - c.y) / radius;
        if (std::fabs(a) <= 1.0 + kReachTangent) {
            const double t = std::asin(std::clamp(a, -1.0, 1.0));
            angles[n++] = ReachTurn(t);
            angles[n++] = ReachTurn(kPi - t);
        }
    }
    std::sort(angles.begin(), angles.begin() + n);
    const double slack = kReachRounding * (std::fabs(c.x) + std::fabs(c.y) + radius);
    const auto inside = [&](double t) {
        const bool swept = ReachTurn(t - from) <= sweep + kReachSweepRounding ||
                           ReachTurn(from - t) <= kReachSweepRounding;
        if (!swept)
            return false;
        const double x = c.x + radius * std::cos(t), y = c.y + radius * std::sin(t);
        return x0 - slack <= x && x <= x1 + slack && y0 - slack <= y && y <= y1 + slack;
    };
    for (int i = 0; i < n; ++i) {
        const double next = i + 1 < n ? angles[i + 1] : angles[0] + kTwoPi;
        if (inside(angles[i]) || inside(0.5 * (angles[i] + next)))
            return true;
    }
    return false;
}

} // namespace

ContactReach::ContactReach(double angle, double lineReach, double lineMagnitude)
    : m_cos(std::cos(angle)), m_sin(std::sin(angle)), m_lineReach(lineReach), m_lineMagnitude(lineMagnitude)
{
}

bool ContactReach::Bounded(const CDPoint& p)
{
    return std::fabs(p.x) <= kLargest && std::fabs(p.y) <= kLargest;
}

double ContactReach::Of(const tagTURRET& turret)
{
    return std::max(std::fabs(turret.size1) * 0.5, kReachHairHalfWidth) * std::sqrt(2.0) +
           std::fabs(turret.size2) * 0.5;
}

CDPoint ContactReach::ToFrame(const CDPoint& p) const
{
    return CDPoint(p.x * m_cos + p.y * m_sin, p.y * m_cos - p.x * m_sin);
}

CDPoint ContactReach::FromFrame(const CDPoint& p) const
{
    return CDPoint(p.x * m_cos - p.y * m_sin, p.x * m_sin + p.y * m_cos);
}

double ContactReach::Margin(double magnitude) const
{
    return kReachTolerance + kReachRounding * std::max(magnitude, m_lineMagnitude);
}

bool ContactReach::Add(CItemBase& item)
{
    return VisitItem(item, Overloaded{
                               [&](CLine& line) { return AddLine(line); },
                               [&](CLand& land) { return AddLand(land); },
                               [&](CHole& hole) { return AddHole(hole); },
                               [&](CArc& arc) { return AddArc(arc); },
                               [](OneOf<CPart, CVia, CText, CSur, CTer> auto&) { return false; },
                           });
}

bool ContactReach::AddLine(CLine& line)
{
    // The line tests look at the other line's centre segment, its pads and width: never at its
    // arrows or name.
    const CDPoint& s = line.GetStartPoint();
    const CDPoint& e = line.GetEndPoint();
    const double reach = Of(line.GetTurret());
    if (!ReachUsable(s) || !ReachUsable(e) || !ReachUsable(reach))
        return false;
    const double margin = Margin(ReachMagnitude({s.x, s.y, e.x, e.y, reach}));
    m_segments.push_back({ToFrame(s), ToFrame(e), reach + m_lineReach + margin});
    return true;
}

bool ContactReach::AddPoint(const CDPoint& p, double reach)
{
    if (!ReachUsable(p) || !ReachUsable(reach))
        return false;
    const double margin = Margin(ReachMagnitude({p.x, p.y, reach}));
    const CDPoint q = ToFrame(p);
    m_segments.push_back({q, q, reach + m_lineReach + margin});
    return true;
}

bool ContactReach::AddLand(CLand& land)
{
    // The pad's copper and its rectangle lie within its half size of the point.
    return AddPoint(land.GetPoint(), Of(land.GetTurret()));
}

bool ContactReach::AddHole(CHole& hole)
{
    // A round hole, a slot or a box about the point: none reaches its diameter and width beyond it.
    double diameter = 0.0, width = 0.0, radius = 0.0, angle = 0.0;
    hole.GetSHoleData(diameter, width, radius, angle);
    return AddPoint(hole.GetPoint(), std::fabs(diameter) + std::fabs(width) + std::fabs(radius));
}

bool ContactReach::AddArc(CArc& arc)
{
    const CDPoint& c = arc.GetCenter();
    const double r = arc.GetRadius();
    const double reach = Of(arc.GetTurret());
    const double start = arc.GetStartAngle(), end = arc.GetEndAngle();
    const double marks = (std::fabs(static_cast<double>(arc.GetStartArrow())) +
                          std::fabs(static_cast<double>(arc.GetEndArrow())) + 1.0) *
                         0.01;
    // Only numbers this large (or not finite) can take an arc past the outlines' range: the ring
    // is worked out for those alone.
    const bool huge = !(std::max({std::fabs(c.x), std::fabs(c.y), std::fabs(r), reach}) <= 1e149);
    const bool finite = ReachUsable(c) && ReachUsable(reach) && std::isfinite(start) && std::isfinite(end);
    if (finite && ((huge && CirclePiece::PastTheOutlines(ArcChordFilter::RingOf(arc), 0.0)) ||
                   (r < 0.0 && ReachUsable(r)))) {
        // An arc judged on its circle (a radius past the outlines' range, of either sign), or of a
        // negative radius, whose points stand a half turn on and whose outline's circles are those
        // of its size: its copper, ends and marks lie within their reach of the whole circle of its
        // size; with an infinite radius, past every box.
        if (std::isinf(r))
            return true;
        const double size = std::fabs(r);
        const double margin = Margin(ReachMagnitude({c.x, c.y, size, reach}));
        m_rings.push_back({ToFrame(c), size, reach + marks + m_lineReach + margin, true, 0.0, kTwoPi});
        return true;
    }
    if (!ReachUsable(c) || !(r > 0.0) || !ReachUsable(r) || !ReachUsable(reach) || !std::isfinite(start) || !std::isfinite(end))
        return false;
    // The stroke lies within the reach of the circle, inside the sweep; the end caps, arrows and
    // dots within a reach of the ends that grows with their codes.
    const double margin = Margin(ReachMagnitude({c.x, c.y, r, reach}) + r);
    const double frameTurn = std::atan2(m_sin, m_cos);
    const double from = arc.IsCW() ? end : start;
    m_rings.push_back({ToFrame(c), r, reach + m_lineReach + margin, arc.IsCircle(), ReachTurn(from - frameTurn),
                       arc.GetSweep()});
    return AddPoint(arc.GetStartPoint(), reach + marks) && AddPoint(arc.GetEndPoint(), reach + marks);
}

bool ContactReach::AddQuad(const CDPoint* corners, double reach)
{
    Quad quad;
    double magnitude = std::fabs(reach);
    for (int i = 0; i < 4; ++i) {
        if (!ReachUsable(corners[i]))
            return false;
        quad.corners[i] = ToFrame(corners[i]);
        magnitude = std::max({magnitude, std::fabs(corners[i].x), std::fabs(corners[i].y)});
    }
    if (!ReachUsable(reach))
        return false;
    quad.reach = reach + m_lineReach + Margin(magnitude);
    quad.x0 = quad.x1 = quad.corners[0].x;
    quad.y0 = quad.y1 = quad.corners[0].y;
    for (const CDPoint& p : quad.corners) {
        quad.x0 = std::min(quad.x0, p.x);
        quad.x1 = std::max(quad.x1, p.x);
        quad.y0 = std::min(quad.y0, p.y);
        quad.y1 = std::max(quad.y1, p.y);
    }
    for (int i = 0; i < 4; ++i) {
        const CDPoint& a = quad.corners[i];
        const CDPoint& b = quad.corners[(i + 1) % 4];
        Quad::Edge& edge = quad.edges[i];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        edge.valid = length > 0.0;
        if (!edge.valid)
            continue;
        edge.ux = (a.y - b.y) / length;
        edge.uy = (b.x - a.x) / length;
        bool first = true;
        for (const CDPoint& p : quad.corners) {
            const double v = p.x * edge.ux + p.y * edge.uy;
            edge.lo = first ? v : std::min(edge.lo, v);
            edge.hi = first ? v : std::max(edge.hi, v);
            first = false;
        }
    }
    m_quads.push_back(quad);
    return true;
}

bool ContactReach::Near(const BoxTree::Box& box) const
{
    for (const Segment& s : m_segments)
        if (SegmentNear(s, box))
            return true;
    for (const Ring& r : m_rings)
        if (RingNear(r, box))
            return true;
    for (const Quad& q : m_quads)
        if (QuadNear(q, box))
            return true;
    return false;
}

bool ContactReach::SegmentNear(const Segment& s, const BoxTree::Box& box) const
{
    // The segment clipped to the box grown by the reach (which holds every point within the reach
    // of the box).
    const double x0 = box.x0 - s.reach, x1 = box.x1 + s.reach, y0 = box.y0 - s.reach, y1 = box.y1 + s.reach;
    const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {s.a.x - x0, x1 - s.a.x, s.a.y - y0, y1 - s.a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

bool ContactReach::RingNear(const Ring& r, const BoxTree::Box& box) const
{
    const CDPoint& c = r.centre;
    const double nx = std::max({box.x0 - c.x, 0.0, c.x - box.x1});
    const double ny = std::max({box.y0 - c.y, 0.0, c.y - box.y1});
    const double fx = std::max(std::fabs(c.x - box.x0), std::fabs(c.x - box.x1));
    const double fy = std::max(std::fabs(c.y - box.y0), std::fabs(c.y - box.y1));
    const double nearest = std::hypot(nx, ny), farthest = std::hypot(fx, fy);
    if (nearest > r.radius + r.reach || farthest < r.radius - r.reach)
        return false;
    if (r.whole || nearest <= r.reach)
        return true;
    // The directions of the box from the centre (less than a half turn: the centre lies outside it),
    // against the sweep: a box that the sweep's rays pass at a distance beyond the reach holds no
    // point of the arc's stroke.
    const double towards = std::atan2((box.y0 + box.y1) * 0.5 - c.y, (box.x0 + box.x1) * 0.5 - c.x);
    double lo = 0.0, hi = 0.0;
    for (const double x : {box.x0, box.x1})
        for (const double y : {box.y0, box.y1}) {
            double a = std::atan2(y - c.y, x - c.x) - towards;
            if (a > kPi)
                a -= kTwoPi;
            else if (a < -kPi)
                a += kTwoPi;
            lo = std::min(lo, a);
            hi = std::max(hi, a);
        }
    const double first = ReachTurn(towards + lo);
    const double width = hi - lo;
    const bool overlaps = ReachTurn(first - r.from) <= r.sweep + kReachAngleRounding ||
                          ReachTurn(r.from - first) <= width + kReachAngleRounding;
    const double gap = std::min(ReachTurn(r.from - (first + width)), ReachTurn(first - (r.from + r.sweep))) - kReachAngleRounding;
    if (!overlaps && gap > 0.0 && nearest * std::sin(std::min(gap, 0.5 * kPi)) > r.reach)
        return false;
    // The directions of a long box reach into the sweep even where the circle crosses the box
    // outside it (a fill line across the whole circle, its far end beside the arc's end): the
    // stroke lies within the reach of a point of the circle in the sweep, so such a point lies in
    // the box grown by the reach.
    return SweepMeetsRect(c, r.radius, r.from, r.sweep, box.x0 - r.reach, box.y0 - r.reach, box.x1 + r.reach,
                          box.y1 + r.reach);
}

bool ContactReach::QuadNear(const Quad& q, const BoxTree::Box& box) const
{
    // Separated along an axis of the frame or across an edge of the quadrilateral by more than the
    // reach: farther apart than that.
    if (q.x0 > box.x1 + q.reach || box.x0 > q.x1 + q.reach || q.y0 > box.y1 + q.reach || box.y0 > q.y1 + q.reach)
        return false;
    for (const Quad::Edge& edge : q.edges) {
        if (!edge.valid)
            continue;
        double blo = 0.0, bhi = 0.0;
        bool first = true;
        for (const double x : {box.x0, box.x1})
            for (const double y : {box.y0, box.y1}) {
                const double v = x * edge.ux + y * edge.uy;
                blo = first ? v : std::min(blo, v);
                bhi = first ? v : std::max(bhi, v);
                first = false;
            }
        if (blo > edge.hi + q.reach || edge.lo > bhi + q.reach)
            return false;
    }
    return true;
}
