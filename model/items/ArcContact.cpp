// Arc contact and clearance: whether the arc's copper touches another item, and whether it comes
// closer to one than the design rule allows.

#include "model/items/ArcContact.h"

#include "model/geometry/Angles.h"
#include "model/items/Arc.h"
#include "model/items/ArcChordFilter.h"
#include "model/items/ArcPolyline.h"
#include "model/items/ContactSupport.h"
#include "model/items/Hole.h"
#include "model/items/ItemVisit.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/StrokeSupport.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

namespace {

// Ends this far apart (squared) get a closing segment in the clearance walk.
constexpr double kCloseDistance2 = 0.0001;
// The chords of an arc go through the filter, which passes over the runs that cannot reach the other
// arc (hundreds of small arcs about nearby centres would otherwise test every chord of every pair
// whose rectangles meet). Where no bound holds (numbers past the range, or coordinates so large that
// their rounding outgrows the arcs), an arc of up to this many chords has each tested in turn,
// longer ones are judged on their circles.
constexpr int kChordsWalkedInTurn = 16;

} // namespace

// ---------------------------------------------------------------------------------------------
// Copper contact

namespace {

// A pad (land or hole) against the arc: near the stroke within the sweep, or else touching a land
// of the arc's turret at either end (round ends).
template <class Pad> int ArcTouchesPad(CArc& arc, Pad* pad)
{
    // Rectangles that only share an edge still hold copper that touches.
    const CDRect padRect = pad->GetBoundingRect();
    if (!contact::RectsMeet(arc.GetBoundingRect(), padRect))
        return 0;
    const double reach = (padRect.Width() + arc.GetLineWidth()) / 2.0;
    const CDPoint& centre = arc.GetCenter();
    const double d = pad->GetPoint().GetLength(centre);
    if (d > arc.GetRadius() + reach || d < arc.GetRadius() - reach)
        return 0;
    if (arc.CheckAngle(centre.GetAngle(pad->GetPoint())))
        return 1;
    CLand end(arc.GetStartPoint(), arc.GetTurretNo(), arc.GetTurret());
    if (end.CheckShort(pad))
        return 1;
    end.SetPoint(arc.GetEndPoint());
    return end.CheckShort(pad) ? 1 : 0;
}

// An arc as a piece of its circle, for arcs whose chords no bound can pass over (a radius or
// coordinates past the range of the ring test, a negative radius): their copper is judged on the
// circle itself, at a cost that does not grow with the chords. All lengths are scaled by one power
// of two, so that no difference or square of them overflows.
struct CirclePiece
{
    CDPoint centre;
    double radius = 0.0;
    double from = 0.0, sweep = 0.0; // counter-clockwise from `from`
    bool circle = false;
    CDPoint ends[2];
    double stroke = 0.0;   // how far its copper reaches off the curve
    double endReach = 0.0; // and off its ends (round or square ends, arrows, dots)
};

double WrappedTurn(double angle)
{
    angle = std::fmod(angle, kTwoPi);
    return angle < 0.0 ? angle + kTwoPi : angle;
}

bool InPieceSweep(const CirclePiece& piece, double angle)
{
    return piece.circle || WrappedTurn(angle - piece.from) <= piece.sweep;
}

CDPoint PiecePoint(const CirclePiece& piece, double angle)
{
    return CDPoint(piece.centre.x + piece.radius * std::cos(angle),
                   piece.centre.y + piece.radius * std::sin(angle));
}

// The largest length of the arc's geometry, for the scale.
double PieceSize(const ArcChordFilter::Ring& ring)
{
    return std::max(
        {std::fabs(ring.centre.x), std::fabs(ring.centre.y), std::fabs(ring.radius), ring.width, ring.reach});
}

CirclePiece PieceOf(const CArc& arc, const ArcChordFilter::Ring& ring, int exponent)
{
    CirclePiece piece;
    const auto scaled = [exponent](double v) { return std::ldexp(v, -exponent); };
    piece.centre = CDPoint(scaled(ring.centre.x), scaled(ring.centre.y));
    // A negative radius puts every point of the arc a half turn on, on the circle of its size.
    piece.radius = scaled(std::fabs(ring.radius));
    const double turn = ring.radius < 0.0 ? kPi : 0.0;
    piece.circle = arc.IsCircle();
    piece.from = (arc.IsCW() ? arc.GetEndAngle() : arc.GetStartAngle()) + turn;
    piece.sweep = piece.circle ? kTwoPi : arc.GetSweep();
    piece.ends[0] = PiecePoint(piece, arc.GetStartAngle() + turn);
    piece.ends[1] = PiecePoint(piece, arc.GetEndAngle() + turn);
    piece.stroke = scaled(ring.width);
    piece.endReach = scaled(std::max(ring.width, ring.reach));
    return piece;
}

// The distance from a point to the piece's curve.
double DistanceToPiece(const CDPoint& p, const CirclePiece& piece)
{
    const double dx = p.x - piece.centre.x, dy = p.y - piece.centre.y;
    const double d = std::hypot(dx, dy);
    if (d == 0.0)
        return piece.radius;
    if (InPieceSweep(piece, std::atan2(dy, dx)))
        return std::fabs(d - piece.radius);
    return std::min(p.GetLength(piece.ends[0]), p.GetLength(piece.ends[1]));
}

// The least distance between the two pieces' curves: where an end comes nearest the other curve,
// where both curves cross the line through their centres (or, about one centre, where the sweeps
// share a direction), and 0 where the circles cross within both sweeps.
double DistanceBetweenPieces(const CirclePiece& a, const CirclePiece& b)
{
    double best = std::numeric_limits<double>::infinity();
    for (const CDPoint& end : a.ends)
        best = std::min(best, DistanceToPiece(end, b));
    for (const CDPoint& end : b.ends)
        best = std::min(best, DistanceToPiece(end, a));
    const double dx = b.centre.x - a.centre.x, dy = b.centre.y - a.centre.y;
    const double apart = std::hypot(dx, dy);
    if (apart == 0.0) {
        if (InPieceSweep(a, b.from) || InPieceSweep(b, a.from))
            best = std::min(best, std::fabs(a.radius - b.radius));
        return best;
    }
    const double toB = std::atan2(dy, dx);
    for (const double onA : {toB, toB + kPi}) {
        if (!InPieceSweep(a, onA))
            continue;
        const CDPoint pa = PiecePoint(a, onA);
        for (const double onB : {toB, toB + kPi})
            if (InPieceSweep(b, onB))
                best = std::min(best, pa.GetLength(PiecePoint(b, onB)));
    }
    if (apart <= a.radius + b.radius && apart >= std::fabs(a.radius - b.radius)) {
        const double along = (a.radius * a.radius - b.radius * b.radius + apart * apart) / (2.0 * apart);
        const double off = std::acos(std::clamp(along / a.radius, -1.0, 1.0));
        for (const double onA : {toB + off, toB - off}) {
            const CDPoint p = PiecePoint(a, onA);
            if (InPieceSweep(a, onA) && InPieceSweep(b, std::atan2(p.y - b.centre.y, p.x - b.centre.x)))
                return 0.0;
        }
    }
    return best;
}

// Whether the copper of two arcs touches, judged on their circles: the strokes, and the ends'
// copper against the other stroke and the other ends.
int CirclePiecesTouch(const CArc& arc, const CArc& other)
{
    const ArcChordFilter::Ring ringA = ArcChordFilter::RingOf(arc), ringB = ArcChordFilter::RingOf(other);
    const double size = std::max(PieceSize(ringA), PieceSize(ringB));
    if (!std::isfinite(size) || !std::isfinite(arc.GetStartAngle()) || !std::isfinite(arc.GetEndAngle()) ||
        !std::isfinite(other.GetStartAngle()) || !std::isfinite(other.GetEndAngle()))
        return 0;
    // Lengths up to 2^400 square and sum without overflow; the smallest widths stay normal numbers.
    const int exponent = size > 0.0 ? std::max(0, std::ilogb(size) - 400) : 0;
    const CirclePiece a = PieceOf(arc, ringA, exponent), b = PieceOf(other, ringB, exponent);
    if (DistanceBetweenPieces(a, b) <= a.stroke + b.stroke)
        return 1;
    const auto endsTouch = [](const CirclePiece& mine, const CirclePiece& theirs) {
        if (mine.circle)
            return false;
        for (const CDPoint& end : mine.ends) {
            if (DistanceToPiece(end, theirs) <= mine.endReach + theirs.stroke)
                return true;
            if (!theirs.circle)
                for (const CDPoint& far : theirs.ends)
                    if (end.GetLength(far) <= mine.endReach + theirs.endReach)
                        return true;
        }
        return false;
    };
    return endsTouch(a, b) || endsTouch(b, a) ? 1 : 0;
}

} // namespace

int ArcContact::Touches(CArc& arc, CLand& land)
{
    return ArcTouchesPad(arc, &land);
}

int ArcContact::Touches(CArc& arc, CHole& hole)
{
    return ArcTouchesPad(arc, &hole);
}

int ArcContact::Touches(CArc& arc, CArc& other)
{
    if (!contact::RectsMeet(arc.GetBoundingRect(), other.GetBoundingRect()))
        return 0;
    // The stroke walked as chords of this arc's turret (an arc too small for the polyline as one
    // chord from its start to its end), each tested against the other arc.
    const auto chordTouches = [&](const CDPoint& from, const CDPoint& to) {
        CLine chord(from, to, arc.GetTurretNo(), arc.GetTurret());
        return chord.CheckShort(&other) != 0;
    };
    const ArcPolyline::Walk walk(arc, false);
    const int points = walk.Count();
    if (points == 0)
        return chordTouches(arc.GetStartPoint(), arc.GetEndPoint()) ? 1 : 0;
    const auto everyChord = [&] {
        CDPoint from = walk.Point(0);
        for (int i = 1; i < points; ++i) {
            const CDPoint to = walk.Point(i);
            if (chordTouches(from, to))
                return 1;
            from = to;
        }
        return 0;
    };
    if (points == 2)
        return everyChord();
    const ArcChordFilter filter(arc, walk, other);
    if (!filter.Usable())
        return (filter.BeyondRings() || filter.Blind()) && points > kChordsWalkedInTurn + 1
                   ? CirclePiecesTouch(arc, other)
                   : everyChord();
    // A huge arc has tens of thousands of chords: runs of them that cannot reach the other arc are
    // passed over whole, halved until a run is one chord.
    struct Run
    {
        int first, last;
    };
    std::vector<Run> runs{{0, points - 1}};
    while (!runs.empty()) {
        const Run run = runs.back();
        runs.pop_back();
        if (!filter.MayTouch(run.first, run.last))
            continue;
        if (run.last - run.first > 1) {
            const int middle = run.first + (run.last - run.first) / 2;
            runs.push_back({middle, run.last});
            runs.push_back({run.first, middle});
            continue;
        }
        const CDPoint from = walk.Point(run.first), to = walk.Point(run.last);
        if (filter.MayTouchChord(from, to) && chordTouches(from, to))
            return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Clearance

int ArcContact::Clearance(tagDRCSPEC* drc, CArc& arc, CItemBase& other)
{
    CItemBase* item = &other;
    const CHole* hole = ItemAs<CHole>(item);

    CDRect reach = item->GetBoundingRect();
    reach.InflateRect(hole ? drc->holeMargin : drc->netClearance);
    if (!arc.GetBoundingRect().IntersectRect(&reach))
        return 0;
    // Strokes that touch are connected copper, as two touching lines are (taken for the whole arc,
    // so that the chords beside the joint do not report it). A hole is no copper: only a stroke
    // over its centre is wired to it. A pad is judged by the line rule, chord by chord.
    if (hole ? arc.CheckPoint(hole->GetPoint()) : (!ItemAs<CLand>(item) && arc.CheckShort(item)))
        return 0;

    const std::vector<CDPoint> points = ArcPolyline::GetSegmentPoints(arc);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        CLine chord(points[i], points[i + 1], arc.GetTurretNo(), arc.GetTurret());
        chord.SetID(arc.GetID());
        if (chord.DRC_ShortCheck(drc, item))
            return 1;
    }
    const CDPoint end = arc.GetEndPoint();
    const CDPoint& last = points.back();
    const double dx = end.x - last.x, dy = end.y - last.y;
    if (dx * dx + dy * dy > kCloseDistance2) {
        CLine closing(last, end, arc.GetTurretNo(), arc.GetTurret());
        if (closing.DRC_ShortCheck(drc, item))
            return 1;
    }

    const auto shorts = [&](CLine& barb) { return barb.DRC_ShortCheck(drc, item) != 0; };
    return stroke::AnyArrowBarb(arc, shorts) ? 1 : 0;
}
