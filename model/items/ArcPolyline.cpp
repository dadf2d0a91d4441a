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
// Polyline

template <class Put> int ArcPolyline::WalkPoints(const CArc& arc, bool reverse, Put put)
{
    const double step = PolylineStep(arc.GetRadius());
    if (step == 0.0)
        return 0;

    // The walk: from `from` in the direction cw toward `to`.
    const bool cw = reverse ? !arc.IsCW() : arc.IsCW();
    const double from = reverse ? arc.GetEndAngle() : arc.GetStartAngle();
    const double to = reverse ? arc.GetStartAngle() : arc.GetEndAngle();
    const CDPoint last = arc.GetPoint(to);

    double s = to - from;
    if (s <= 0.0)
        s += kTwoPi;
    // A full circle goes all the way round, whichever way its two angles lie within the tolerance.
    if (arc.IsCircle())
        s = cw ? 0.0 : kTwoPi;
    int count = 0;
    CDPoint p;
    if (!cw) {
        for (int i = 0;; ++i) {
            const double t = i * step;
            if (!(t < s))
                break;
            p = arc.GetPoint(from + t);
            put(count++, p);
        }
    } else {
        if (std::fabs(s - kTwoPi) <= GEOM_TOLERANCE)
            s = 0.0;
        for (int i = 0;; ++i) {
            const double t = kTwoPi - i * step;
            if (!(t > s))
                break;
            p = arc.GetPoint(from + t);
            put(count++, p);
        }
    }
    if (count == 0 || std::fabs(p.x - last.x) > GEOM_TOLERANCE || std::fabs(p.y - last.y) > GEOM_TOLERANCE)
        put(count++, last);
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
        return static_cast<int>(a / step) + 4;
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
