#include "model/items/ArcChordFilter.h"

#include "model/geometry/Angles.h"
#include "model/items/Arc.h"
#include "model/items/ContactSupport.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// The hit test's half width of a stroke without width.
constexpr double kChordHairHalfWidth = 0.025;
// Coordinates and radii up to this size: their squares, which the contact tests form, stay finite.
constexpr double kChordLargest = 1e150;
// The contact tests round within a few units of the last place of the largest coordinate; the
// bounds leave a thousand times that.
constexpr double kChordRounding = 1e-11;
// An arc-arc crossing counts circles as touching when the cosine of the crossing comes within
// this of 1.
constexpr double kCrossingCosineTolerance = 1e-6;
// An angle worked out through an arc sine or cosine may be off by the square root of the rounding,
// a point on a circle by that times the radius: a sweep is widened by this much, as a distance
// from the largest coordinate and as an angle.
constexpr double kChordSweepRounding = 2e-7;
constexpr double kChordSweepAngle = 1e-6;

double WrappedAngle(double angle)
{
    angle = std::fmod(angle, kTwoPi);
    return angle < 0.0 ? angle + kTwoPi : angle;
}

// Whether the angle lies within the sweep that runs counter-clockwise from `from`.
bool AngleInSweep(double angle, double from, double sweep)
{
    return sweep >= kTwoPi || WrappedAngle(angle - from) <= sweep;
}

// The rectangle of the circle's piece between the angles lo and lo + span.
CDRect CirclePieceRect(const CArc& arc, double lo, double span)
{
    const CDPoint a = arc.GetPoint(lo), b = arc.GetPoint(lo + span);
    CDRect r(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    for (int k = 0; k < 4; ++k) {
        if (!AngleInSweep(k * kHalfPi, lo, span))
            continue;
        const CDPoint q = arc.GetPoint(k * kHalfPi);
        r.left = std::min(r.left, q.x);
        r.right = std::max(r.right, q.x);
        r.top = std::min(r.top, q.y);
        r.bottom = std::max(r.bottom, q.y);
    }
    return r;
}

} // namespace

ArcChordFilter::ArcChordFilter(const CArc& arc, const ArcPolyline::Walk& walk, const CArc& other)
    : m_arc(arc), m_walk(walk)
{
    const tagTURRET mine = arc.GetTurret(), theirs = other.GetTurret();
    const double root2 = std::sqrt(2.0) * (1.0 + 1e-12);

    // A chord is a line of this arc's turret: its copper (hit test and outline) reaches half the
    // width off it, at the corners of a square end that times root 2; a width of 0 reaches as a hair.
    const double half = std::fabs(mine.size1) * 0.5;
    m_width = std::max(half, kChordHairHalfWidth) * (mine.shape == TURRET_SQUARE ? root2 : 1.0);
    // Its outline has round ends of this radius, which the crossing tolerance applies to.
    const double capRadius = arc.GetTurretNo() != 0 && mine.shape != TURRET_SQUARE && mine.size1 * 0.5 > 0.0
                                 ? mine.size1 * 0.5
                                 : 0.0;

    // The other arc's copper: the stroke (hit test and outline), the round ends, the arrow barbs
    // (lines of its turret from the ends) and the dots; all within m_reach of its circle, the
    // barbs and dots also of its ends. Its outline circles: the two edges, the ends, the barbs'
    // ends and the dots.
    m_centre = other.GetCenter();
    m_radius = other.GetRadius();
    const double stroke = other.GetTurretNo() != 0 && theirs.size1 * 0.5 > 0.0 ? theirs.size1 * 0.5 : 0.0;
    m_reach = std::max(std::fabs(theirs.size1) * 0.5, kChordHairHalfWidth);
    double narrowest = stroke > 0.0 ? m_radius - stroke : m_radius;
    if (stroke > 0.0) {
        if (!(narrowest > 1e-6))
            narrowest = m_radius + stroke;
        if (!other.IsCircle())
            narrowest = std::min(narrowest, stroke);
    }
    const double barbWidth = stroke * (theirs.shape == TURRET_SQUARE ? root2 : 1.0);
    for (int end = 1; end <= 2; ++end) {
        const int code = end == 1 ? other.GetStartArrow() : other.GetEndArrow();
        if (code > 0) {
            CDPoint pts[3];
            other.CalcArrowPoint(end, pts);
            const double barb = std::max(pts[0].GetLength(pts[1]), pts[0].GetLength(pts[2]));
            m_reach = std::max(m_reach, barb + barbWidth);
            if (stroke > 0.0 && theirs.shape != TURRET_SQUARE)
                narrowest = std::min(narrowest, stroke);
        } else if (code < 0) {
            const double dot = CArc::GetDotRadius(code);
            if (dot > 0.0) {
                m_reach = std::max(m_reach, dot);
                narrowest = std::min(narrowest, dot);
            }
        }
    }
    m_reach *= 1.0 + 1e-12;
    m_otherCircle = other.IsCircle();
    m_sweepFrom = other.IsCW() ? other.GetEndAngle() : other.GetStartAngle();
    m_sweep = other.GetSweep();
    m_ends[0] = other.GetStartPoint();
    m_ends[1] = other.GetEndPoint();

    const CDPoint& centre = arc.GetCenter();
    const double radius = arc.GetRadius();
    m_apart = centre.GetLength(m_centre);
    m_toCentre = m_centre.GetAngle(centre);
    // The chords between neighbouring points stay within this of the circle (the last chord may
    // span a little more than a step, when a full circle's two angles differ).
    double span = walk.Step();
    const int count = walk.Count();
    if (count >= 2)
        span = std::max(span, std::fabs(walk.Angle(count - 1) - walk.Angle(count - 2)));
    m_sagitta = radius * (1.0 - std::cos(std::min(span, kPi) * 0.5)) * (1.0 + 1e-9);

    const double largest =
        std::max({std::fabs(centre.x), std::fabs(centre.y), std::fabs(m_centre.x), std::fabs(m_centre.y)}) +
        std::fabs(radius) + std::fabs(m_radius) + m_reach + m_width + 1.0;
    const bool finite = std::isfinite(largest) && std::isfinite(m_sagitta) && std::isfinite(m_toCentre) &&
                        std::isfinite(m_sweepFrom) && std::isfinite(m_sweep);
    if (!finite || largest > kChordLargest || !(radius > 0.0) || !(m_radius >= 0.0) || !(narrowest >= 0.0))
        return;
    // Two circles a gap g apart give a cosine off 1 by at least g r2 / (d r1) (r1 the chord end's,
    // r2 the other's, d between their centres = r1 + r2 + g outside each other): beyond the
    // tolerance once g (r2 - t r1) > t (r1 + r2) r1. Nested circles need less.
    double crossing = 0.0;
    if (capRadius > 0.0) {
        if (!(narrowest > 4.0 * kCrossingCosineTolerance * capRadius))
            return;
        const double outside =
            (capRadius + narrowest) / (narrowest - 2.0 * kCrossingCosineTolerance * capRadius);
        crossing = 4.0 * kCrossingCosineTolerance * capRadius * std::max(2.0, outside) +
                   kChordRounding * (capRadius + narrowest) * (capRadius + narrowest) / narrowest;
    }
    m_slack = kChordRounding * largest + crossing + 1e-9;
    m_sweepSlack = kChordSweepRounding * largest + m_slack;
    m_usable = std::isfinite(m_slack);
}

bool ArcChordFilter::RingApart(double nearest, double farthest) const
{
    return farthest + m_width + m_slack < m_radius - m_reach ||
           nearest - m_width - m_slack > m_radius + m_reach;
}

bool ArcChordFilter::AwayFromSweep(const CDRect& box) const
{
    if (m_otherCircle)
        return false;
    for (const CDPoint& end : m_ends)
        if (contact::DistanceToRect(box, end) <= m_reach + m_slack)
            return false;
    if (contact::PtInRectClosed(box, m_centre))
        return false;
    // The directions of the rectangle's corners, seen from the centre: the rectangle lies within
    // the narrowest angle that holds them all (less than a half turn, the centre being outside).
    const CDPoint middle((box.left + box.right) * 0.5, (box.top + box.bottom) * 0.5);
    const double toMiddle = m_centre.GetAngle(middle);
    double lo = 0.0, hi = 0.0;
    for (const CDPoint corner : {CDPoint(box.left, box.top), CDPoint(box.right, box.top),
                                 CDPoint(box.right, box.bottom), CDPoint(box.left, box.bottom)}) {
        const double off = std::remainder(m_centre.GetAngle(corner) - toMiddle, kTwoPi);
        lo = std::min(lo, off);
        hi = std::max(hi, off);
    }
    const double from = toMiddle + lo - kChordSweepAngle, width = hi - lo + 2.0 * kChordSweepAngle;
    const double sweepFrom = m_sweepFrom - kChordSweepAngle, sweep = m_sweep + 2.0 * kChordSweepAngle;
    // Near a half turn the corners' directions may fall to the wrong side of the turn.
    if (width >= kPi - 1e-3 || sweep >= kTwoPi)
        return false;
    return WrappedAngle(sweepFrom - from) > width && WrappedAngle(from - sweepFrom) > sweep;
}

bool ArcChordFilter::MayTouch(int first, int last) const
{
    // The angles the run's points stand at: they follow the walk, but for the closing point.
    double lo = std::min(m_walk.Angle(first), m_walk.Angle(last));
    double hi = std::max(m_walk.Angle(first), m_walk.Angle(last));
    if (last == m_walk.Count() - 1) {
        lo = std::min(lo, m_walk.Angle(last - 1));
        hi = std::max(hi, m_walk.Angle(last - 1));
    }
    const double span = hi - lo;

    // Distances from the other centre along the circle's piece: those of its ends, or the
    // nearest and farthest of the whole circle where the piece passes them. A chord lies within
    // the sagitta of the piece inside the circle, and no farther out than its ends.
    const double radius = m_arc.GetRadius();
    const double atLo = m_arc.GetPoint(lo).GetLength(m_centre), atHi = m_arc.GetPoint(hi).GetLength(m_centre);
    double nearest = std::min(atLo, atHi), farthest = std::max(atLo, atHi);
    if (m_apart > 0.0) {
        if (AngleInSweep(m_toCentre, lo, span))
            farthest = radius + m_apart;
        if (AngleInSweep(m_toCentre + kPi, lo, span))
            nearest = std::fabs(radius - m_apart);
    }
    if (RingApart(nearest - m_sagitta, farthest))
        return false;
    CDRect box = CirclePieceRect(m_arc, lo, span);
    box.InflateRect(m_sagitta + m_width + m_sweepSlack);
    return !AwayFromSweep(box);
}

bool ArcChordFilter::MayTouchChord(const CDPoint& a, const CDPoint& b) const
{
    const double nearest = contact::DistanceToSegment(m_centre, a, b);
    const double farthest = std::max(a.GetLength(m_centre), b.GetLength(m_centre));
    if (RingApart(nearest, farthest))
        return false;
    CDRect box(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    box.InflateRect(m_width + m_sweepSlack);
    return !AwayFromSweep(box);
}
