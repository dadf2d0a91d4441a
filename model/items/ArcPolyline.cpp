#include "model/items/ArcPolyline.h"

#include "model/geometry/Angles.h"
#include "model/items/Arc.h"

#include <cmath>

namespace {

// The polyline's chords stay this close to the arc.
constexpr double kChordError = 0.05;
constexpr double kMinStep = 2.0 * 3.14159265358979323846 / 65536.0;

// The angle between polyline points on a circle of this radius: the chord's sagitta stays within
// the error, and the step within a quarter of a half turn. 0 when the radius is below the error
// (or so large that no step is left).
double PolylineStep(double radius)
{
    const double k = (radius - kChordError) / radius;
    if (!(k >= 0.0))
        return 0.0;
    double step = 2.0 * std::acos(k);
    if (step > kPi / 4.0)
        step = kPi / 4.0;
    // An absurd radius (tens of kilometres, read from a damaged file) would need billions of
    // points; no arc of a board comes near this many.
    if (step < kMinStep)
        step = kMinStep;
    return step > 0.0 ? step : 0.0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Walk

namespace {

// No walk goes this far: a sweep that would need more points is not an angle a board holds.
constexpr int kMaxWalk = 1 << 30;

} // namespace

ArcPolyline::Walk::Walk(const CArc& arc, bool reverse) : m_arc(arc)
{
    m_step = PolylineStep(arc.GetRadius());
    if (m_step == 0.0)
        return;

    // The walk: from `from` in the direction cw toward `to`.
    m_cw = reverse ? !arc.IsCW() : arc.IsCW();
    m_from = reverse ? arc.GetEndAngle() : arc.GetStartAngle();
    m_to = reverse ? arc.GetStartAngle() : arc.GetEndAngle();
    double s = m_to - m_from;
    if (s <= 0.0)
        s += kTwoPi;
    // A full circle goes all the way round, whichever way its two angles lie within the tolerance.
    if (arc.IsCircle())
        s = m_cw ? 0.0 : kTwoPi;
    if (m_cw && std::fabs(s - kTwoPi) <= GEOM_TOLERANCE)
        s = 0.0;
    m_sweep = s;

    // The walk goes on while the offset stays short of the sweep; the offsets of whole steps only
    // grow (or, clockwise, only fall), so it stops at the first place past it: found from the
    // quotient, then put right against the walk's own test.
    const auto goesOn = [&](int i) {
        const double t = Offset(i);
        return m_cw ? t > s : t < s;
    };
    if (goesOn(0)) {
        const double q = std::ceil((m_cw ? kTwoPi - s : s) / m_step);
        int i = q >= 1.0 && q < kMaxWalk ? static_cast<int>(q) : (q >= kMaxWalk ? kMaxWalk : 1);
        while (i > 1 && !goesOn(i - 1))
            --i;
        while (i < kMaxWalk && goesOn(i))
            ++i;
        m_walked = i;
    }
    const CDPoint last = arc.GetPoint(m_to);
    if (m_walked == 0) {
        m_closing = true;
    } else {
        const CDPoint p = Point(m_walked - 1);
        m_closing = std::fabs(p.x - last.x) > GEOM_TOLERANCE || std::fabs(p.y - last.y) > GEOM_TOLERANCE;
    }
}

double ArcPolyline::Walk::Offset(int i) const
{
    return m_cw ? kTwoPi - i * m_step : i * m_step;
}

CDPoint ArcPolyline::Walk::Point(int i) const
{
    return i < m_walked ? m_arc.GetPoint(m_from + Offset(i)) : m_arc.GetPoint(m_to);
}

double ArcPolyline::Walk::Angle(int i) const
{
    if (i < m_walked)
        return m_from + Offset(i);
    // The end angle, taken to the turn where the walk arrives (a full circle's two angles may
    // differ a little).
    return m_from + m_sweep + std::remainder(m_to - m_from - m_sweep, kTwoPi);
}

// ---------------------------------------------------------------------------------------------
// Polyline

template <class Put> int ArcPolyline::WalkPoints(const CArc& arc, bool reverse, Put put)
{
    const Walk walk(arc, reverse);
    const int count = walk.Count();
    for (int i = 0; i < count; ++i)
        put(i, walk.Point(i));
    return count;
}

int ArcPolyline::MakePoint(const CArc& arc, tagDPOINT* out)
{
    if (!out) {
        const double step = PolylineStep(arc.GetRadius());
        if (step == 0.0)
            return 0;
        if (arc.IsCircle())
            return 4 + static_cast<int>(kTwoPi / step);
        double s = arc.GetEndAngle() - arc.GetStartAngle();
        if (s <= 0.0)
            s += kTwoPi;
        const double a = arc.IsCW() ? kTwoPi - s : s;
        // Held to the walk's own limit before it becomes an integer: a damaged arc's angles may
        // be any number.
        const double n = a / step;
        return (n >= 0.0 && n < kMaxWalk ? static_cast<int>(n) : (n >= kMaxWalk ? kMaxWalk : 0)) + 4;
    }
    return WalkPoints(arc, false, [out](int i, const CDPoint& p) { out[i] = p; });
}

int ArcPolyline::MakeIntPoint(const CArc& arc, CPoint* out, int scale)
{
    if (!out)
        return MakePoint(arc, nullptr);
    return WalkPoints(arc, (arc.GetType() & ARC_SWAPPED) != 0,
                      [out, scale](int i, const CDPoint& p) { out[i] = p.IntPoint(scale); });
}

std::vector<CDPoint> ArcPolyline::GetSegmentPoints(const CArc& arc)
{
    std::vector<CDPoint> points;
    const int capacity = MakePoint(arc, nullptr);
    if (capacity > 0) {
        points.resize(static_cast<std::size_t>(capacity));
        points.resize(static_cast<std::size_t>(WalkPoints(
            arc, false, [&points](int i, const CDPoint& p) { points[static_cast<std::size_t>(i)] = p; })));
    }
    if (points.empty()) {
        // Too small for any point: one segment from the start to the end.
        points.push_back(arc.GetStartPoint());
        points.push_back(arc.GetEndPoint());
    }
    return points;
}
