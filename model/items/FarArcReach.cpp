#include "model/items/FarArcReach.h"

#include "model/geometry/RoundedRange.h"
#include "model/items/Arc.h"
#include "model/items/ArcChordFilter.h"
#include "model/items/FarLineReach.h"
#include "model/items/Line.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Directions tried one by one; a fill of more is tried with their ranges.
constexpr std::size_t kMostDirections = 4096;

RoundedRange Scaled(double lo, double hi, int exponent)
{
    return RoundedRange::Between(std::ldexp(lo, -exponent), std::ldexp(hi, -exponent));
}

bool MayBeWithin(const RoundedRange& v, const RoundedRange& within)
{
    return (v <= within).yes;
}

// CDPoint::GetLength of the differences.
RoundedRange Length(const RoundedRange& dx, const RoundedRange& dy)
{
    return (dx * dx + dy * dy).Sqrt();
}

} // namespace

struct FarArcReach::Point
{
    RoundedRange x, y;
};

void FarArcReach::FillSegments::Add(const CLine& line)
{
    const double stroke = CirclePiece::LineStroke(line), end = CirclePiece::LineEndReach(line);
    if (!lines) {
        strokeLo = strokeHi = stroke;
        endLo = endHi = end;
        lines = true;
    }
    // A reach that is no number spreads over every value (and so over every scale).
    if (std::isnan(stroke) || std::isnan(end) || std::isnan(strokeLo) || std::isnan(endLo)) {
        strokeLo = endLo = -std::numeric_limits<double>::infinity();
        strokeHi = endHi = std::numeric_limits<double>::infinity();
    }
    strokeLo = std::min(strokeLo, stroke);
    strokeHi = std::max(strokeHi, stroke);
    endLo = std::min(endLo, end);
    endHi = std::max(endHi, end);

    // A line of no length (or none that is a number) is done before its direction counts.
    const CirclePiece::Direction d = CirclePiece::DirectionOf(line);
    if (!(d.length > 0.0))
        return;
    const double length = std::ldexp(d.length, d.exponent);
    if (!lengths) {
        lengthLo = lengthHi = length;
        uxLo = uxHi = d.ux;
        uyLo = uyHi = d.uy;
        lengths = true;
    }
    lengthLo = std::min(lengthLo, length);
    lengthHi = std::max(lengthHi, length);
    directions.emplace_back(d.ux, d.uy);
    uxLo = std::min(uxLo, d.ux);
    uxHi = std::max(uxHi, d.ux);
    uyLo = std::min(uyLo, d.uy);
    uyHi = std::max(uyHi, d.uy);
}

void FarArcReach::FillSegments::Finish()
{
    std::sort(directions.begin(), directions.end());
    directions.erase(std::unique(directions.begin(), directions.end()), directions.end());
    if (directions.size() > kMostDirections) {
        spread = true;
        directions.clear();
    }
    directions.shrink_to_fit();
}

bool FarArcReach::ApartFromFiniteLines(const CArc& arc)
{
    // The line test of such an arc: past the outlines' range it judges on the circle, which
    // answers 0 for a centre that is not finite; the line's hit test takes neither end of the arc
    // (each has a coordinate that is not finite); the arc's hit test takes no end of the line
    // (whose distance from the centre is infinite, beyond the finite radius and half width); and
    // then a centre that is not a finite place answers 0 for an arc without arrow heads.
    const CDPoint& c = arc.GetCenter();
    const bool atInfinity = (std::isinf(c.x) || std::isinf(c.y)) && !std::isnan(c.x) && !std::isnan(c.y);
    return atInfinity && arc.GetStartArrow() <= 0 && arc.GetEndArrow() <= 0 &&
           std::isfinite(std::fabs(arc.GetRadius()) + std::fabs(arc.GetLineWidth()) + 1.0);
}

FarArcReach::FarArcReach(const CArc& arc, double frameAngle, bool plainFill,
                         const std::function<const FillSegments&()>& fill)
    : m_frame(frameAngle, 0.0, 0.0)
{
    if (plainFill && ApartFromFiniteLines(arc)) {
        m_judged = Judged::Never;
        return;
    }
    // The ring alone takes every line of finite numbers past the outlines: the test judges each on
    // the circle, and answers 0 for an arc of numbers that are not all finite.
    const ArcChordFilter::Ring ring = ArcChordFilter::RingOf(arc);
    if (!CirclePiece::PastTheOutlines(ring, 0.0))
        return;
    if (!CirclePiece::Finite(arc, ring)) {
        m_judged = Judged::Never;
        return;
    }
    m_fill = &fill();
    m_size = CirclePiece::SizeOf(ring);
    m_exponent = CirclePiece::ExponentFor(std::max(m_size, m_fill->endLo));
    m_piece = CirclePiece(arc, ring, m_exponent);
    m_judged = Judged::Ranged;
}

bool FarArcReach::Near(const BoxTree::Box& box) const
{
    if (m_judged != Judged::Ranged)
        return m_judged == Judged::Always;
    const FarLineReach::Plane plane = FarLineReach::PlaneOf(m_frame, box);
    const double magnitude =
        std::max({std::fabs(plane.x0), std::fabs(plane.x1), std::fabs(plane.y0), std::fabs(plane.y1)});
    // The test scales by the largest of the ring's, the line's and its ends' reach: one scale for
    // every line of the box, or no answer here.
    if (!std::isfinite(magnitude) ||
        CirclePiece::ExponentFor(std::max({m_size, magnitude, m_fill->endHi})) != m_exponent)
        return true;
    return MayTouch({Scaled(plane.x0, plane.x1, m_exponent), Scaled(plane.y0, plane.y1, m_exponent)});
}

bool FarArcReach::PointMayReach(const Point& p, const RoundedRange& within) const
{
    // CirclePiece::DistanceTo: the radius at the centre, else the distance to the curve within the
    // sweep, or to the nearer end outside it (either may be taken: the direction is not worked out).
    const CirclePiece& piece = *m_piece;
    const RoundedRange radius(piece.m_radius);
    const RoundedRange d =
        RoundedRange::Hypot(p.x - RoundedRange(piece.m_centre.x), p.y - RoundedRange(piece.m_centre.y));
    if (d.MayBeZero() && MayBeWithin(radius, within))
        return true;
    if (MayBeWithin((d - radius).Abs(), within))
        return true;
    if (!piece.m_circle)
        for (const CDPoint& end : piece.m_ends)
            if (MayBeWithin(Length(p.x - RoundedRange(end.x), p.y - RoundedRange(end.y)), within))
                return true;
    return false;
}

bool FarArcReach::MayTouch(const Point& ends) const
{
    // CirclePiece::LineTouchesArc of a line whose two ends lie in the rectangle, step by step.
    const CirclePiece& piece = *m_piece;
    const RoundedRange stroke = Scaled(m_fill->strokeLo, m_fill->strokeHi, m_exponent);
    const RoundedRange endReach = Scaled(m_fill->endLo, m_fill->endHi, m_exponent);
    const RoundedRange touching = stroke + RoundedRange(piece.m_stroke);
    const RoundedRange zero(0.0);

    // DistanceToSegment: the distances of the ends to the curve, and of the arc's ends to the
    // segment (its point a fraction of the way from one end to the other).
    if (PointMayReach(ends, touching))
        return true;
    if (!piece.m_circle) {
        const RoundedRange fraction =
            RoundedRange::Between(0.0, 1.0) | RoundedRange(std::numeric_limits<double>::quiet_NaN());
        const RoundedRange dx = ends.x - ends.x, dy = ends.y - ends.y;
        const Point on{ends.x + fraction * dx, ends.y + fraction * dy};
        const RoundedRange endTouching = RoundedRange(piece.m_endReach) + stroke;
        for (const CDPoint& end : piece.m_ends) {
            const RoundedRange d = Length(RoundedRange(end.x) - on.x, RoundedRange(end.y) - on.y);
            if (MayBeWithin(d, touching) || MayBeWithin(d, endTouching))
                return true;
        }
    }
    // Where the segment comes square to the centre, and where it crosses the circle, for each
    // direction of a line of some length.
    if (m_fill->lengths) {
        const RoundedRange length = Scaled(m_fill->lengthLo, m_fill->lengthHi, m_exponent);
        const RoundedRange radius(piece.m_radius);
        const RoundedRange toX = RoundedRange(piece.m_centre.x) - ends.x;
        const RoundedRange toY = RoundedRange(piece.m_centre.y) - ends.y;
        const auto mayMeet = [&](const RoundedRange& ux, const RoundedRange& uy) {
            const RoundedRange along = toX * ux + toY * uy;
            const RoundedRange off = (toX * uy - toY * ux).Abs();
            if ((along >= zero && along <= length && off > zero).yes &&
                MayBeWithin((off - radius).Abs(), touching))
                return true;
            if (!(off <= radius).yes)
                return false;
            const RoundedRange half = ((radius - off) * (radius + off)).Sqrt();
            for (const RoundedRange& t : {along - half, along + half})
                if ((!(t < zero || t > length)).yes)
                    return true;
            return false;
        };
        // All of them at once first (a far centre's numbers may swallow their differences), then
        // halves of them in their order, down to one direction where they may meet.
        if (m_fill->spread)
            return mayMeet(RoundedRange::Between(m_fill->uxLo, m_fill->uxHi),
                           RoundedRange::Between(m_fill->uyLo, m_fill->uyHi));
        using Directions = std::vector<std::pair<double, double>>::const_iterator;
        const std::function<bool(Directions, Directions)> mayMeetAny = [&](Directions first,
                                                                            Directions last) {
            if (last - first == 1)
                return mayMeet(RoundedRange(first->first), RoundedRange(first->second));
            double uxLo = first->first, uxHi = first->first, uyLo = first->second, uyHi = first->second;
            for (Directions it = first; it != last; ++it) {
                uxLo = std::min(uxLo, it->first);
                uxHi = std::max(uxHi, it->first);
                uyLo = std::min(uyLo, it->second);
                uyHi = std::max(uyHi, it->second);
            }
            if (!mayMeet(RoundedRange::Between(uxLo, uxHi), RoundedRange::Between(uyLo, uyHi)))
                return false;
            const Directions middle = first + (last - first) / 2;
            return mayMeetAny(first, middle) || mayMeetAny(middle, last);
        };
        if (!m_fill->directions.empty() && mayMeetAny(m_fill->directions.begin(), m_fill->directions.end()))
            return true;
    }
    // The line's ends, with their arrows and dots, against the stroke and the arc's ends.
    if (PointMayReach(ends, endReach + RoundedRange(piece.m_stroke)))
        return true;
    if (!piece.m_circle) {
        const RoundedRange endsTouching = endReach + RoundedRange(piece.m_endReach);
        for (const CDPoint& end : piece.m_ends)
            if (MayBeWithin(Length(ends.x - RoundedRange(end.x), ends.y - RoundedRange(end.y)), endsTouching))
                return true;
    }
    return false;
}
