#include "model/items/ArcChordFilter.h"

#include "model/geometry/Angles.h"
#include "model/items/Arc.h"
#include "model/items/ContactSupport.h"
#include "model/items/Line.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace {

// The hit test's half width of a stroke without width.
constexpr double kChordHairHalfWidth = 0.025;
// Coordinates and radii up to this size: their squares, which the contact tests form, stay finite.
constexpr double kChordLargest = 1e150;
// The contact tests round within a few units of the last place of the largest coordinate; the
// bounds leave a thousand times that, and once narrowed (a pair with many chords that near the
// other arc) ten times that.
constexpr double kChordRounding = 1e-11;
constexpr double kChordNarrowRounding = 1e-13;
// An arc-arc crossing counts circles as touching when the cosine of the crossing comes within
// this of 1.
constexpr double kCrossingCosineTolerance = 1e-6;
// The rounding bound is blind once a thousand times it outgrows both radii: never for an arc the
// polyline walks (radius 0.05 and up) within a kilometre of the origin.
constexpr double kChordBlindRatio = 1e3;
// How far, in radii of a chord's round end, the crossing tolerance lets that end reach a circle much
// narrower than it: 2 sqrt(1e-6) with room for the rounding of the cosine.
constexpr double kNarrowCrossingReach = 2.5e-3;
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

ArcChordFilter::Ring ArcChordFilter::RingOf(const CArc& arc)
{
    return RingOf(arc, ArcPolyline::Walk(arc, false));
}

ArcChordFilter::Ring ArcChordFilter::RingOf(const CArc& arc, const ArcPolyline::Walk& walk)
{
    Ring ring;
    const tagTURRET turret = arc.GetTurret();
    const double root2 = std::sqrt(2.0) * (1.0 + 1e-12);
    const bool square = turret.shape == TURRET_SQUARE;
    ring.centre = arc.GetCenter();
    ring.radius = arc.GetRadius();

    // A chord is a line of the arc's turret: its copper (hit test and outline) reaches half the
    // width off it, at the corners of a square end that times root 2; a width of 0 reaches as a hair.
    // Its outline has round ends, which the crossing tolerance applies to.
    const double half = std::fabs(turret.size1) * 0.5;
    ring.width = std::max(half, kChordHairHalfWidth) * (square ? root2 : 1.0);
    // Its outline alone (the other arc's copper is crossed by it, or holds its ends; only the other
    // arc's ends are tested against the chord's hit test).
    ring.outline = arc.GetTurretNo() != 0 && turret.size1 * 0.5 > 0.0 ? turret.size1 * 0.5 * (square ? root2 : 1.0)
                                                                      : 0.0;
    ring.capRadius = arc.GetTurretNo() != 0 && !square && turret.size1 * 0.5 > 0.0 ? turret.size1 * 0.5 : 0.0;
    ring.side = arc.GetTurretNo() != 0 && square && turret.size1 * 0.5 > 0.0 ? turret.size1 * 0.5 : 0.0;
    // The chords between neighbouring points stay within the sagitta of the circle (the last chord
    // may span a little more than a step, when a full circle's two angles differ; an arc too small
    // for the polyline is one chord from end to end).
    const int count = walk.Count();
    double span = count == 0 ? kPi : walk.Step();
    if (count >= 2)
        span = std::max(span, std::fabs(walk.Angle(count - 1) - walk.Angle(count - 2)));
    ring.sagitta = ring.radius * (1.0 - std::cos(std::min(span, kPi) * 0.5)) * (1.0 + 1e-9);

    // As the other arc: the stroke (hit test and outline), the round ends, the arrow barbs (lines of
    // its turret from the ends) and the dots, all within the reach of its circle, the barbs and dots
    // also of its ends. Its outline circles: the two edges, the ends, the barbs' ends and the dots.
    const double stroke = arc.GetTurretNo() != 0 && turret.size1 * 0.5 > 0.0 ? turret.size1 * 0.5 : 0.0;
    ring.reach = std::max(half, kChordHairHalfWidth);
    // Its stroke's outline, and its hit test, which takes a width of exactly 0 for a hair's.
    ring.edge = stroke * (1.0 + 1e-12);
    ring.hit = (turret.size1 == 0.0 ? kChordHairHalfWidth : half) * (1.0 + 1e-12);
    double narrowest = stroke > 0.0 ? ring.radius - stroke : ring.radius;
    if (stroke > 0.0) {
        if (!(narrowest > 1e-6))
            narrowest = ring.radius + stroke;
    }
    ring.edgeNarrowest = narrowest;
    if (stroke > 0.0) {
        if (!arc.IsCircle())
            narrowest = std::min(narrowest, stroke);
    }
    const double barbWidth = stroke * (square ? root2 : 1.0);
    for (int end = 1; end <= 2; ++end) {
        const int code = end == 1 ? arc.GetStartArrow() : arc.GetEndArrow();
        if (code > 0) {
            CDPoint pts[3];
            arc.CalcArrowPoint(end, pts);
            const double barb = std::max(pts[0].GetLength(pts[1]), pts[0].GetLength(pts[2]));
            ring.reach = std::max(ring.reach, barb + barbWidth);
            if (stroke > 0.0 && !square)
                narrowest = std::min(narrowest, stroke);
        } else if (code < 0) {
            const double dot = CArc::GetDotRadius(code);
            if (dot > 0.0) {
                ring.reach = std::max(ring.reach, dot);
                narrowest = std::min(narrowest, dot);
            }
        }
    }
    ring.reach *= 1.0 + 1e-12;
    ring.narrowest = narrowest;
    ring.size = std::max(std::fabs(ring.centre.x), std::fabs(ring.centre.y)) + std::fabs(ring.radius) +
                ring.reach + ring.width + 1.0;
    ring.usable = std::isfinite(ring.size) && std::isfinite(ring.sagitta) && ring.size <= kChordLargest &&
                  ring.radius >= 0.0 && narrowest >= 0.0;
    return ring;
}

double ArcChordFilter::Slack(double size, double capRadius, const Ring& other)
{
    if (!other.usable)
        return -1.0;
    return Slack(size, capRadius, other.narrowest, other.size, kChordRounding);
}

double ArcChordFilter::Slack(double size, double capRadius, double narrowest, double otherSize, double rounding)
{
    // Two circles a gap g apart give a cosine off 1 by at least g r2 / (d r1) (r1 the chord end's,
    // r2 the other's, d between their centres = r1 + r2 + g outside each other): beyond the
    // tolerance once g (r2 - t r1) > t (r1 + r2) r1. Nested circles need less.
    double crossing = 0.0;
    const double cap = capRadius;
    if (cap > 0.0 && narrowest > 4.0 * kCrossingCosineTolerance * cap) {
        const double outside = (cap + narrowest) / (narrowest - 2.0 * kCrossingCosineTolerance * cap);
        crossing = 4.0 * kCrossingCosineTolerance * cap * std::max(2.0, outside) +
                   rounding * (cap + narrowest) * (cap + narrowest) / narrowest;
    } else if (cap > 0.0) {
        // Beside a narrower circle (a turret nanometres wide) the cosine is off 1 by at least
        // g^2 / (2 d r1) as well, d below 3 r1 while g stays below r1: the tolerance reaches no
        // farther than 2 r1 times the square root of its own size, about 2e-3 r1.
        crossing = kNarrowCrossingReach * cap;
    }
    return rounding * (size + otherSize) + crossing + 1e-9;
}

bool ArcChordFilter::LineBoundsOf(const CDPoint& from, const CDPoint& to, int turretNo, const tagTURRET& turret,
                                  const Ring& arc, LineBounds& line)
{
    line.size = std::max({std::fabs(from.x), std::fabs(from.y), std::fabs(to.x), std::fabs(to.y)});
    const double half = std::fabs(turret.size1) * 0.5;
    // As a chord's: half the width off it, root 2 times that at a square end's corners, a hair's
    // reach for no width; its round ends' crossing tolerance against any circle reaches no farther
    // than the narrow case does.
    line.width = std::max(half, kChordHairHalfWidth) *
                 (turret.shape == TURRET_SQUARE ? std::sqrt(2.0) * (1.0 + 1e-12) : 1.0);
    line.cap = turretNo != 0 && turret.shape != TURRET_SQUARE && turret.size1 > 0.0 ? half : 0.0;
    line.slack = kChordRounding * (arc.size + line.size + line.width) + kNarrowCrossingReach * line.cap + 1e-9;
    // Every number finite (a maximum passes over a NaN that is not its first argument).
    for (const double v :
         {from.x, from.y, to.x, to.y, arc.centre.x, arc.centre.y, arc.radius, arc.reach, line.slack})
        if (!std::isfinite(v))
            return false;
    return arc.size <= kChordLargest && line.size + line.width <= kChordLargest;
}

bool ArcChordFilter::LineApart(const CDPoint& from, const CDPoint& to, int turretNo, const tagTURRET& turret,
                               const Ring& arc)
{
    LineBounds line;
    if (!LineBoundsOf(from, to, turretNo, turret, arc, line))
        return false;
    const double radius = std::fabs(arc.radius);
    const double nearest = contact::DistanceToSegment(arc.centre, from, to);
    const double farthest = std::max(from.GetLength(arc.centre), to.GetLength(arc.centre));
    return farthest + line.width + line.slack < radius - arc.reach ||
           nearest - line.width - line.slack > radius + arc.reach;
}

bool ArcChordFilter::LineMissesNegativeArc(const CDPoint& from, const CDPoint& to, int turretNo,
                                           const tagTURRET& turret, const CArc& arc, const Ring& ring)
{
    LineBounds line;
    if (!(ring.radius < 0.0) || !LineBoundsOf(from, to, turretNo, turret, ring, line))
        return false;
    // The arc's outline reaches its edge off its circle, its hit test takes nothing once the radius
    // outgrows it.
    const double radius = -ring.radius;
    if (!(radius > std::max(ring.edge, ring.hit) + line.slack))
        return false;
    // The line's round ends against the outline's circle.
    const double circle = radius - ring.edge;
    for (const CDPoint& end : {from, to})
        if (line.cap > 0.0 && std::fabs(end.GetLength(ring.centre) - circle) <= line.cap + line.slack)
            return false;
    // The line's copper and hit test against the copper about the arc's ends (its end caps, arrows
    // and dots, within its reach).
    for (const CDPoint& end : {arc.GetStartPoint(), arc.GetEndPoint()})
        if (!(contact::DistanceToSegment(end, from, to) > line.width + ring.reach + line.slack))
            return false;
    return true;
}

bool ArcChordFilter::MayTouch(const Ring& chords, const Ring& other)
{
    const double slack = chords.usable && chords.radius > 0.0 ? Slack(chords.size, chords.capRadius, other) : -1.0;
    if (!(slack >= 0.0) || !std::isfinite(slack))
        return true;
    // The chords' points lie between the nearest and the farthest point of their circle from the
    // other centre, the sagitta nearer at most.
    const double apart = chords.centre.GetLength(other.centre);
    const double nearest = std::fabs(chords.radius - apart) - chords.sagitta - chords.width - slack;
    const double farthest = chords.radius + apart + chords.width + slack;
    return !(farthest < other.radius - other.reach || nearest > other.radius + other.reach);
}

ArcChordFilter::ArcChordFilter(const CArc& arc, const ArcPolyline::Walk& walk, const CArc& other)
    : m_arc(arc), m_walk(walk), m_mine(RingOf(arc, walk)), m_theirs(RingOf(other))
{
    m_otherCircle = other.IsCircle();
    m_sweepFrom = other.IsCW() ? other.GetEndAngle() : other.GetStartAngle();
    m_sweep = other.GetSweep();
    m_ends[0] = other.GetStartPoint();
    m_ends[1] = other.GetEndPoint();
    m_apart = m_mine.centre.GetLength(m_theirs.centre);
    m_toCentre = m_theirs.centre.GetAngle(m_mine.centre);
    SetSlack(kChordRounding);
    m_usable = m_mine.usable && m_theirs.usable && m_mine.radius > 0.0 && m_slack >= 0.0 &&
               std::isfinite(m_slack) && std::isfinite(m_endSlack) && std::isfinite(m_sweepSlack) &&
               std::isfinite(m_toCentre) && std::isfinite(m_sweepFrom) && std::isfinite(m_sweep) &&
               std::isfinite(m_apart);
    m_blind = m_usable && kChordRounding * (m_mine.size + m_theirs.size) * kChordBlindRatio >
                              std::max(m_mine.radius, m_theirs.radius);
    m_usable = m_usable && !m_blind;
}

void ArcChordFilter::SetSlack(double rounding)
{
    m_slack = Slack(m_mine.size, m_mine.capRadius, m_theirs.edgeNarrowest, m_theirs.size, rounding);
    m_endSlack = std::max(m_slack, Slack(m_mine.size, m_mine.capRadius, m_theirs.narrowest, m_theirs.size, rounding));
    m_sweepSlack = kChordSweepRounding * (m_mine.size + m_theirs.size) + m_endSlack;
}

void ArcChordFilter::Narrow()
{
    if (m_usable)
        SetSlack(kChordNarrowRounding);
}

bool ArcChordFilter::RingApart(double nearest, double farthest, double reach, double width, double slack) const
{
    return farthest + width + slack < m_theirs.radius - reach || nearest - width - slack > m_theirs.radius + reach;
}

ArcChordFilter::Near ArcChordFilter::MayMeet(double nearest, double nearestEnd, double farthest,
                                             const CDRect& box) const
{
    if (RingApart(nearest, farthest, m_theirs.reach, m_mine.width, m_endSlack))
        return Near::Nowhere;
    if (NearAnEnd(box))
        return Near::End;
    // Away from the other arc's ends (its arrow barbs, dots and end points, which the chord's hit
    // test takes), the chord's outline crosses its stroke's, or its hit test takes the chord's ends,
    // within its sweep.
    if (RingApart(nearest, farthest, m_theirs.edge, m_mine.outline, m_slack) &&
        RingApart(nearestEnd, farthest, m_theirs.hit, 0.0, m_slack))
        return Near::Nowhere;
    return AwayFromSweep(box) ? Near::Nowhere : Near::Stroke;
}

bool ArcChordFilter::NearAnEnd(const CDRect& box) const
{
    for (const CDPoint& end : m_ends)
        if (contact::DistanceToRect(box, end) <= m_theirs.reach + m_endSlack)
            return true;
    return false;
}

bool ArcChordFilter::Directions(const CDRect& box, double& from, double& width) const
{
    if (contact::PtInRectClosed(box, m_theirs.centre))
        return false;
    // The directions of the rectangle's corners, seen from the centre: the rectangle lies within
    // the narrowest angle that holds them all (less than a half turn, the centre being outside).
    const CDPoint middle((box.left + box.right) * 0.5, (box.top + box.bottom) * 0.5);
    const double toMiddle = m_theirs.centre.GetAngle(middle);
    double lo = 0.0, hi = 0.0;
    for (const CDPoint corner : {CDPoint(box.left, box.top), CDPoint(box.right, box.top),
                                 CDPoint(box.right, box.bottom), CDPoint(box.left, box.bottom)}) {
        const double off = std::remainder(m_theirs.centre.GetAngle(corner) - toMiddle, kTwoPi);
        lo = std::min(lo, off);
        hi = std::max(hi, off);
    }
    from = toMiddle + lo - kChordSweepAngle;
    width = hi - lo + 2.0 * kChordSweepAngle;
    // Near a half turn the corners' directions may fall to the wrong side of the turn.
    return width < kPi - 1e-3;
}

bool ArcChordFilter::AwayFromSweep(const CDRect& box) const
{
    if (m_otherCircle || NearAnEnd(box))
        return false;
    double from = 0.0, width = 0.0;
    const double sweepFrom = m_sweepFrom - kChordSweepAngle, sweep = m_sweep + 2.0 * kChordSweepAngle;
    if (!Directions(box, from, width) || sweep >= kTwoPi)
        return false;
    return WrappedAngle(sweepFrom - from) > width && WrappedAngle(from - sweepFrom) > sweep;
}

bool ArcChordFilter::WithinSweep(const CDRect& box) const
{
    if (m_otherCircle)
        return true;
    double from = 0.0, width = 0.0;
    const double sweepFrom = m_sweepFrom + kChordSweepAngle, sweep = m_sweep - 2.0 * kChordSweepAngle;
    return Directions(box, from, width) && sweep > 0.0 && WrappedAngle(from - sweepFrom) + width <= sweep;
}

CDRect ArcChordFilter::RunBox(int first, int last, double& lo, double& hi) const
{
    // The angles the run's points stand at: they follow the walk, but for the closing point.
    lo = std::min(m_walk.Angle(first), m_walk.Angle(last));
    hi = std::max(m_walk.Angle(first), m_walk.Angle(last));
    if (last == m_walk.Count() - 1) {
        lo = std::min(lo, m_walk.Angle(last - 1));
        hi = std::max(hi, m_walk.Angle(last - 1));
    }
    CDRect box = CirclePieceRect(m_arc, lo, hi - lo);
    box.InflateRect(m_mine.sagitta + m_mine.width + m_sweepSlack);
    return box;
}

ArcChordFilter::Near ArcChordFilter::MayTouch(int first, int last) const
{
    double lo = 0.0, hi = 0.0;
    const CDRect box = RunBox(first, last, lo, hi);
    const double span = hi - lo;

    // Distances from the other centre along the circle's piece: those of its ends, or the
    // nearest and farthest of the whole circle where the piece passes them. A chord lies within
    // the sagitta of the piece inside the circle, and no farther out than its ends.
    const double radius = m_mine.radius;
    const double atLo = m_arc.GetPoint(lo).GetLength(m_theirs.centre),
                 atHi = m_arc.GetPoint(hi).GetLength(m_theirs.centre);
    double nearest = std::min(atLo, atHi), farthest = std::max(atLo, atHi);
    if (m_apart > 0.0) {
        if (AngleInSweep(m_toCentre, lo, span))
            farthest = radius + m_apart;
        if (AngleInSweep(m_toCentre + kPi, lo, span))
            nearest = std::fabs(radius - m_apart);
    }
    return MayMeet(nearest - m_mine.sagitta, nearest, farthest, box);
}

ArcChordFilter::Near ArcChordFilter::MayTouchChord(const CDPoint& a, const CDPoint& b) const
{
    const double nearest = contact::DistanceToSegment(m_theirs.centre, a, b);
    const double toA = a.GetLength(m_theirs.centre), toB = b.GetLength(m_theirs.centre);
    const double farthest = std::max(toA, toB);
    CDRect box(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    box.InflateRect(m_mine.width + m_sweepSlack);
    return MayMeet(nearest, std::min(toA, toB), farthest, box);
}

int ArcChordFilter::IndexNear(int first, int last, double angle) const
{
    const double a0 = m_walk.Angle(first), a1 = m_walk.Angle(last);
    const double dir = m_walk.Angle(first + 1) >= a0 ? 1.0 : -1.0;
    const double off = WrappedAngle(dir * (angle - a0)), span = std::fabs(a1 - a0);
    if (off >= span)
        return off - span < kTwoPi - off ? last : first;
    const double steps = off / m_walk.Step();
    return steps < last - first ? first + static_cast<int>(steps) : last;
}

bool ArcChordFilter::SquareChordMeetsStroke(const CDPoint& a, const CDPoint& b) const
{
    // The corners of the outline, and the nearest of its sides (none when it holds the centre).
    const CDPoint& centre = m_theirs.centre;
    CDPoint hull[6];
    const int n = CLine::SquareHull(a, b, m_mine.side, hull);
    double nearest = std::numeric_limits<double>::infinity(), farthest = 0.0, turn = 0.0;
    bool holds = true;
    for (int i = 0; i < n; ++i) {
        const CDPoint& p = hull[i];
        const CDPoint& q = hull[(i + 1) % n];
        farthest = std::max(farthest, p.GetLength(centre));
        nearest = std::min(nearest, contact::DistanceToSegment(centre, p, q));
        const double cross = (q.x - p.x) * (centre.y - p.y) - (q.y - p.y) * (centre.x - p.x);
        if (i == 0)
            turn = cross;
        else if (cross * turn < 0.0)
            holds = false;
    }
    if (holds)
        nearest = 0.0;
    return nearest <= m_theirs.radius + m_theirs.edge && farthest >= m_theirs.radius - m_theirs.edge;
}

bool ArcChordFilter::EndGrazesEdge(double distance) const
{
    const double cap = m_mine.capRadius;
    if (!(cap > 0.0) || !(distance > GEOM_TOLERANCE))
        return false;
    // The cosine the crossing test works out for two circles, from the end's.
    for (const double edge : {m_theirs.radius - m_theirs.edge, m_theirs.radius + m_theirs.edge}) {
        const double c = (cap * cap + distance * distance - edge * edge) / (2.0 * distance * cap);
        if (edge > 0.0 && std::fabs(std::fabs(c) - 1.0) <= GEOM_TOLERANCE)
            return true;
    }
    return false;
}

bool ArcChordFilter::PointsHit(double nearest, double farthest) const
{
    const double r = m_theirs.radius, hit = m_theirs.hit;
    return (nearest >= r - hit && nearest <= r + hit) || (farthest >= r - hit && farthest <= r + hit);
}

ArcChordFilter::Judged ArcChordFilter::JudgeStroke(int first, int last) const
{
    double lo = 0.0, hi = 0.0;
    const CDRect box = RunBox(first, last, lo, hi);
    if (!WithinSweep(box))
        return Judged::Undecided;
    const CDPoint& centre = m_theirs.centre;
    const double r = m_theirs.radius, edge = m_theirs.edge;

    // The distance from the other centre along the circle rises toward the direction away from
    // it and falls toward it: the polyline's farthest point is the point nearest that direction
    // or an end of the run, its nearest on the chords about the opposite direction or at the
    // ends. Square ends reach farthest along the diagonals, where chords are tried too (about
    // this centre, which lies near the other for a pair that runs along each other).
    int chords[16], points[16];
    int nChords = 0, nPoints = 0;
    const auto addChords = [&](int k, int around) {
        for (int j = k - around; j <= k + around; ++j)
            if (j >= first && j < last && nChords < 16)
                chords[nChords++] = j;
    };
    const auto addPoints = [&](int k, int around) {
        for (int j = k - around; j <= k + around; ++j)
            if (j >= first && j <= last && nPoints < 16)
                points[nPoints++] = j;
    };
    addChords(first, 0);
    addChords(last - 1, 0);
    addPoints(first, 0);
    addPoints(last, 0);
    if (m_apart > 0.0) {
        addPoints(IndexNear(first, last, m_toCentre), 1);
        addPoints(IndexNear(first, last, m_toCentre + kPi), 1);
        addChords(IndexNear(first, last, m_toCentre + kPi), 2);
    }
    double nearest = std::numeric_limits<double>::infinity(), farthest = 0.0;
    double nearestPoint = nearest;
    for (int i = 0; i < nPoints; ++i) {
        const double d = m_walk.Point(points[i]).GetLength(centre);
        farthest = std::max(farthest, d);
        nearestPoint = std::min(nearestPoint, d);
    }
    for (int i = 0; i < nChords; ++i)
        nearest = std::min(nearest, contact::DistanceToSegment(centre, m_walk.Point(chords[i]),
                                                               m_walk.Point(chords[i] + 1)));

    // The points the other's hit test takes: the nearest and the farthest, when the polyline lies
    // wholly on one side of its circle.
    const bool pointsHit = PointsHit(nearestPoint, farthest);
    const double w = m_mine.side;
    if (w <= 0.0) {
        // Round ends: the outlines' distances run over the polyline's, widened by the width; and
        // the crossing test takes a round end within its tolerance of touching an edge's circle
        // as touching it (the end nearest an edge from outside, or farthest within it).
        const bool meets = nearest - m_mine.outline <= r + edge && farthest + m_mine.outline >= r - edge;
        return meets || pointsHit || EndGrazesEdge(nearestPoint) || EndGrazesEdge(farthest) ? Judged::Touching
                                                                                          : Judged::Apart;
    }
    // Square ends: a chord whose outline meets the stroke, or the bounds of every outline.
    if (pointsHit)
        return Judged::Touching;
    for (const double diagonal : {0.25, 0.75, 1.25, 1.75})
        addChords(IndexNear(first, last, diagonal * kPi), 0);
    for (int i = 0; i < nChords; ++i)
        if (SquareChordMeetsStroke(m_walk.Point(chords[i]), m_walk.Point(chords[i] + 1)))
            return Judged::Touching;
    // A corner s off a point q reaches |q + s|, whose square is |q|^2 + 2 q.s + |s|^2, where q.s is
    // at most |q| w times the corners' reach along q's direction.
    double from = 0.0, width = 0.0;
    double reach = std::sqrt(2.0);
    if (Directions(box, from, width)) {
        const auto along = [](double a) { return std::fabs(std::cos(a)) + std::fabs(std::sin(a)); };
        reach = std::max(along(from), along(from + width));
        for (int k = 0; k < 8; ++k) {
            const double diagonal = (0.25 + 0.5 * k) * kPi;
            if (WrappedAngle(diagonal - from) <= width)
                reach = std::sqrt(2.0);
        }
        reach *= 1.0 + 1e-12;
    }
    const double outer = std::sqrt(farthest * farthest + 2.0 * farthest * w * reach + 2.0 * w * w);
    const double inner = std::sqrt(std::max(0.0, nearest * nearest - 2.0 * nearest * w * reach));
    return inner > r + edge || outer < r - edge ? Judged::Apart : Judged::Undecided;
}
