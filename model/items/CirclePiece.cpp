#include "model/items/CirclePiece.h"

#include "model/geometry/Angles.h"
#include "model/items/Arc.h"
#include "model/items/ContactSupport.h"
#include "model/items/Line.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <limits>

namespace {

// Coordinates and radii up to this size keep their squares finite: the outline tests hold.
constexpr double kPieceOutlineLargest = 1e150;
// The hit test's half width of a stroke without width.
constexpr double kPieceHairHalfWidth = 0.025;
// Lengths up to 2^400 square and sum without overflow; the smallest widths stay normal numbers.
constexpr int kPieceScaleBits = 400;
// The outline tests round within a few units of the last place of the largest coordinate: a
// thousand times that, as for the chords.
constexpr double kPieceBlurRounding = 1e-11;

double WrappedTurn(double angle)
{
    angle = std::fmod(angle, kTwoPi);
    return angle < 0.0 ? angle + kTwoPi : angle;
}

// The largest length of the arc's geometry, for the scale.
double RingSize(const ArcChordFilter::Ring& ring)
{
    return std::max(
        {std::fabs(ring.centre.x), std::fabs(ring.centre.y), std::fabs(ring.radius), ring.width, ring.reach});
}

bool AllFinite(std::initializer_list<double> values)
{
    for (const double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

bool ArcFinite(const CArc& arc, const ArcChordFilter::Ring& ring)
{
    return AllFinite({ring.centre.x, ring.centre.y, ring.radius, ring.width, ring.reach, arc.GetStartAngle(),
                      arc.GetEndAngle()});
}

} // namespace

double CirclePiece::LineStroke(const CLine& line)
{
    // As a chord's: half the width, root 2 times that at a square end's corners, a hair's reach for
    // no width.
    const tagTURRET turret = line.GetTurret();
    return std::max(std::fabs(turret.size1) * 0.5, kPieceHairHalfWidth) *
           (turret.shape == TURRET_SQUARE ? std::sqrt(2.0) * (1.0 + 1e-12) : 1.0);
}

double CirclePiece::LineEndReach(const CLine& line)
{
    // The barbs of an arrow are a hundredth of its code long, a dot's radius less.
    const int code = std::max(std::abs(line.GetStartArrow()), std::abs(line.GetEndArrow()));
    return LineStroke(line) + (code > 0 ? (code + 1) * 0.01 : 0.0);
}

CirclePiece::Direction CirclePiece::DirectionOf(const CLine& line)
{
    const int exponent = ExponentFor(LineSize(line));
    const auto scaled = [exponent](double v) { return std::ldexp(v, -exponent); };
    const CDPoint& s = line.GetStartPoint();
    const CDPoint& e = line.GetEndPoint();
    const double dx = scaled(e.x) - scaled(s.x), dy = scaled(e.y) - scaled(s.y);
    const double length = std::hypot(dx, dy);
    return {dx / length, dy / length, length, exponent};
}

double CirclePiece::SizeOf(const ArcChordFilter::Ring& ring)
{
    return RingSize(ring);
}

bool CirclePiece::Finite(const CArc& arc, const ArcChordFilter::Ring& ring)
{
    return ArcFinite(arc, ring);
}

CirclePiece::CirclePiece(const CArc& arc, const ArcChordFilter::Ring& ring, int exponent)
{
    const auto scaled = [exponent](double v) { return std::ldexp(v, -exponent); };
    m_centre = CDPoint(scaled(ring.centre.x), scaled(ring.centre.y));
    // A negative radius puts every point of the arc a half turn on, on the circle of its size.
    m_radius = scaled(std::fabs(ring.radius));
    const double turn = ring.radius < 0.0 ? kPi : 0.0;
    m_circle = arc.IsCircle();
    m_from = (arc.IsCW() ? arc.GetEndAngle() : arc.GetStartAngle()) + turn;
    m_sweep = m_circle ? kTwoPi : arc.GetSweep();
    m_ends[0] = At(arc.GetStartAngle() + turn);
    m_ends[1] = At(arc.GetEndAngle() + turn);
    m_stroke = scaled(ring.width);
    m_endReach = scaled(std::max(ring.width, ring.reach));
}

int CirclePiece::ExponentFor(double size)
{
    return size > 0.0 ? std::max(0, std::ilogb(size) - kPieceScaleBits) : 0;
}

bool CirclePiece::PastTheOutlines(const ArcChordFilter::Ring& ring, double lineSize)
{
    if (!AllFinite({ring.centre.x, ring.centre.y, ring.width, ring.reach, lineSize}))
        return false;
    // An infinite radius puts the copper past any finite line; a radius not a number is left to
    // the outlines.
    if (std::isinf(ring.radius))
        return true;
    return std::isfinite(ring.radius) && !(RingSize(ring) <= kPieceOutlineLargest && lineSize <= kPieceOutlineLargest);
}

bool CirclePiece::Blurred(const ArcChordFilter::Ring& ring, const CLine& line)
{
    const double size = std::max(RingSize(ring), LineSize(line));
    const double span = line.GetStartPoint().GetLength(line.GetEndPoint()) + 2.0 * LineEndReach(line) + 1.0;
    return AllFinite({size, span, ring.radius}) && kPieceBlurRounding * size > span;
}

double CirclePiece::LineSize(const CLine& line)
{
    const CDPoint& s = line.GetStartPoint();
    const CDPoint& e = line.GetEndPoint();
    // A maximum passes over a NaN that is not its first argument: the sum keeps it.
    const double size = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(e.x), std::fabs(e.y)});
    return size + 0.0 * (s.x + s.y + e.x + e.y);
}

bool CirclePiece::InSweep(double angle) const
{
    return m_circle || WrappedTurn(angle - m_from) <= m_sweep;
}

CDPoint CirclePiece::At(double angle) const
{
    return CDPoint(m_centre.x + m_radius * std::cos(angle), m_centre.y + m_radius * std::sin(angle));
}

double CirclePiece::DistanceTo(const CDPoint& p) const
{
    const double dx = p.x - m_centre.x, dy = p.y - m_centre.y;
    const double d = std::hypot(dx, dy);
    if (d == 0.0)
        return m_radius;
    if (InSweep(std::atan2(dy, dx)))
        return std::fabs(d - m_radius);
    return std::min(p.GetLength(m_ends[0]), p.GetLength(m_ends[1]));
}

double CirclePiece::DistanceToSegment(const CDPoint& a, const CDPoint& b, double ux, double uy,
                                      double length) const
{
    // The least distance lies at an end of either, where the segment crosses the curve, or at the
    // segment's point nearest the centre, whose direction from it meets the curve square on.
    double best = std::min(DistanceTo(a), DistanceTo(b));
    if (!m_circle)
        for (const CDPoint& end : m_ends)
            best = std::min(best, contact::DistanceToSegment(end, a, b));
    if (!(length > 0.0))
        return best;
    const double along = (m_centre.x - a.x) * ux + (m_centre.y - a.y) * uy;
    const double off = std::fabs((m_centre.x - a.x) * uy - (m_centre.y - a.y) * ux);
    const auto point = [&](double t) { return CDPoint(a.x + t * ux, a.y + t * uy); };
    if (along >= 0.0 && along <= length && off > 0.0) {
        const CDPoint foot = point(along);
        if (InSweep(std::atan2(foot.y - m_centre.y, foot.x - m_centre.x)))
            best = std::min(best, std::fabs(off - m_radius));
    }
    if (off <= m_radius) {
        const double half = std::sqrt((m_radius - off) * (m_radius + off));
        for (const double t : {along - half, along + half}) {
            if (t < 0.0 || t > length)
                continue;
            const CDPoint p = point(t);
            if (InSweep(std::atan2(p.y - m_centre.y, p.x - m_centre.x)))
                return 0.0;
        }
    }
    return best;
}

double CirclePiece::DistanceTo(const CirclePiece& b) const
{
    // Where an end comes nearest the other curve, where both curves cross the line through their
    // centres (or, about one centre, where the sweeps share a direction), and 0 where the circles
    // cross within both sweeps.
    const CirclePiece& a = *this;
    double best = std::numeric_limits<double>::infinity();
    for (const CDPoint& end : a.m_ends)
        best = std::min(best, b.DistanceTo(end));
    for (const CDPoint& end : b.m_ends)
        best = std::min(best, a.DistanceTo(end));
    const double dx = b.m_centre.x - a.m_centre.x, dy = b.m_centre.y - a.m_centre.y;
    const double apart = std::hypot(dx, dy);
    if (apart == 0.0) {
        if (a.InSweep(b.m_from) || b.InSweep(a.m_from))
            best = std::min(best, std::fabs(a.m_radius - b.m_radius));
        return best;
    }
    const double toB = std::atan2(dy, dx);
    for (const double onA : {toB, toB + kPi}) {
        if (!a.InSweep(onA))
            continue;
        const CDPoint pa = a.At(onA);
        for (const double onB : {toB, toB + kPi})
            if (b.InSweep(onB))
                best = std::min(best, pa.GetLength(b.At(onB)));
    }
    if (apart <= a.m_radius + b.m_radius && apart >= std::fabs(a.m_radius - b.m_radius)) {
        const double along = (a.m_radius * a.m_radius - b.m_radius * b.m_radius + apart * apart) / (2.0 * apart);
        const double off = std::acos(std::clamp(along / a.m_radius, -1.0, 1.0));
        for (const double onA : {toB + off, toB - off}) {
            const CDPoint p = a.At(onA);
            if (a.InSweep(onA) && b.InSweep(std::atan2(p.y - b.m_centre.y, p.x - b.m_centre.x)))
                return 0.0;
        }
    }
    return best;
}

bool CirclePiece::EndsTouch(const CirclePiece& theirs) const
{
    if (m_circle)
        return false;
    for (const CDPoint& end : m_ends) {
        if (theirs.DistanceTo(end) <= m_endReach + theirs.m_stroke)
            return true;
        if (!theirs.m_circle)
            for (const CDPoint& far : theirs.m_ends)
                if (end.GetLength(far) <= m_endReach + theirs.m_endReach)
                    return true;
    }
    return false;
}

int CirclePiece::ArcsTouch(const CArc& arc, const CArc& other)
{
    const ArcChordFilter::Ring ringA = ArcChordFilter::RingOf(arc), ringB = ArcChordFilter::RingOf(other);
    if (!ArcFinite(arc, ringA) || !ArcFinite(other, ringB))
        return 0;
    const int exponent = ExponentFor(std::max(RingSize(ringA), RingSize(ringB)));
    const CirclePiece a(arc, ringA, exponent), b(other, ringB, exponent);
    if (a.DistanceTo(b) <= a.m_stroke + b.m_stroke)
        return 1;
    return a.EndsTouch(b) || b.EndsTouch(a) ? 1 : 0;
}

int CirclePiece::LineTouchesArc(const CLine& line, const CArc& arc, const ArcChordFilter::Ring& ring)
{
    const double lineSize = LineSize(line);
    const double stroke = LineStroke(line), endReach = LineEndReach(line);
    if (!ArcFinite(arc, ring) || !AllFinite({lineSize, endReach}))
        return 0;
    const int exponent = ExponentFor(std::max({RingSize(ring), lineSize, endReach}));
    const CirclePiece piece(arc, ring, exponent);
    const auto scaled = [exponent](double v) { return std::ldexp(v, -exponent); };
    const CDPoint a(scaled(line.GetStartPoint().x), scaled(line.GetStartPoint().y));
    const CDPoint b(scaled(line.GetEndPoint().x), scaled(line.GetEndPoint().y));
    const double lineStroke = scaled(stroke), lineEnds = scaled(endReach);
    const Direction direction = DirectionOf(line);
    const double length = std::ldexp(direction.length, direction.exponent - exponent);
    if (piece.DistanceToSegment(a, b, direction.ux, direction.uy, length) <= lineStroke + piece.m_stroke)
        return 1;
    if (!piece.m_circle)
        for (const CDPoint& end : piece.m_ends)
            if (contact::DistanceToSegment(end, a, b) <= piece.m_endReach + lineStroke)
                return 1;
    for (const CDPoint& p : {a, b}) {
        if (piece.DistanceTo(p) <= lineEnds + piece.m_stroke)
            return 1;
        if (!piece.m_circle)
            for (const CDPoint& end : piece.m_ends)
                if (p.GetLength(end) <= lineEnds + piece.m_endReach)
                    return 1;
    }
    return 0;
}
