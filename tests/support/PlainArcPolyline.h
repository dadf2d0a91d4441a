#pragma once
// An arc's polyline as the plain walk makes it, point after point from the first, kept as the
// tests' oracle for the walk that finds each point by its place; and the contact of a line and an
// arc, and of two arcs, as the plain routine tests them (every chord of the first arc's polyline
// against the second arc).

#include "model/geometry/Angles.h"
#include "model/items/Arc.h"
#include "model/items/ContactSupport.h"
#include "model/items/Line.h"
#include "model/sheet/Sheet.h"

#include <cmath>
#include <vector>

namespace testing_support {

// The polyline's points, walked from the start (or from the end when reverse) in the arc's
// direction (or the other way round).
inline std::vector<CDPoint> PlainArcPolyline(const CArc& arc, bool reverse)
{
    constexpr double kChordError = 0.05;
    constexpr double kMinStep = 2.0 * 3.14159265358979323846 / 65536.0;
    std::vector<CDPoint> points;
    const double radius = arc.GetRadius();
    const double k = (radius - kChordError) / radius;
    if (!(k >= 0.0))
        return points;
    double step = 2.0 * std::acos(k);
    if (step > kPi / 4.0)
        step = kPi / 4.0;
    if (step < kMinStep)
        step = kMinStep;
    if (!(step > 0.0))
        return points;

    const bool cw = reverse ? !arc.IsCW() : arc.IsCW();
    const double from = reverse ? arc.GetEndAngle() : arc.GetStartAngle();
    const double to = reverse ? arc.GetStartAngle() : arc.GetEndAngle();
    const CDPoint last = arc.GetPoint(to);
    double s = to - from;
    if (s <= 0.0)
        s += kTwoPi;
    if (arc.IsCircle())
        s = cw ? 0.0 : kTwoPi;
    CDPoint p;
    if (!cw) {
        for (int i = 0;; ++i) {
            const double t = i * step;
            if (!(t < s))
                break;
            p = arc.GetPoint(from + t);
            points.push_back(p);
        }
    } else {
        if (std::fabs(s - kTwoPi) <= GEOM_TOLERANCE)
            s = 0.0;
        for (int i = 0;; ++i) {
            const double t = kTwoPi - i * step;
            if (!(t > s))
                break;
            p = arc.GetPoint(from + t);
            points.push_back(p);
        }
    }
    if (points.empty() || std::fabs(p.x - last.x) > GEOM_TOLERANCE ||
        std::fabs(p.y - last.y) > GEOM_TOLERANCE)
        points.push_back(last);
    return points;
}

// Whether a line's copper touches an arc's, as the plain routine tests it: the rectangles, each
// one's copper over the other's ends, then the two outlines crossed pairwise.
inline int PlainLineTouchesArc(CLine& line, CArc& arc)
{
    if (!contact::RectsMeet(line.GetBoundingRect(), arc.GetBoundingRect()))
        return 0;
    if (line.Covers(arc.GetStartPoint()) || line.Covers(arc.GetEndPoint()) ||
        arc.CheckPoint(line.GetStartPoint()) || arc.CheckPoint(line.GetEndPoint()))
        return 1;
    CSheet mine(SHEET_WORK), theirs(SHEET_WORK);
    line.GetFrameData(&mine, 0.0);
    arc.GetFrameData(&theirs, 0, 0.0);
    return mine.CheckFrameShort(&theirs, nullptr);
}

// Whether the arc's copper touches the other arc's: every chord of its polyline (an arc too small
// for the polyline as one chord from its start to its end) against the other arc.
inline int PlainArcTouchesArc(CArc& arc, CArc& other)
{
    if (!contact::RectsMeet(arc.GetBoundingRect(), other.GetBoundingRect()))
        return 0;
    std::vector<CDPoint> points = PlainArcPolyline(arc, false);
    if (points.empty())
        points = {arc.GetStartPoint(), arc.GetEndPoint()};
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        CLine chord(points[i], points[i + 1], arc.GetTurretNo(), arc.GetTurret());
        if (PlainLineTouchesArc(chord, other))
            return 1;
    }
    return 0;
}

} // namespace testing_support
