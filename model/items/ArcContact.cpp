// Arc contact and clearance: whether the arc's copper touches another item, and whether it comes
// closer to one than the design rule allows.

#include "model/items/ArcContact.h"

#include "model/items/Arc.h"
#include "model/items/ArcChordFilter.h"
#include "model/items/ArcPolyline.h"
#include "model/items/CirclePiece.h"
#include "model/items/ContactSupport.h"
#include "model/items/Hole.h"
#include "model/items/ItemVisit.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/StrokeSupport.h"

#include <algorithm>
#include <cmath>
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
// Chords the filter cannot pass over are each tested in full. Two huge arcs whose copper runs along
// within the tests' rounding or crossing tolerance of touching would have tens of thousands of them
// along the other's stroke: after this many the filter is narrowed to a hundredth of its room for
// the rounding, and after this many more within even that, runs of chords along the other's stroke
// are judged on their geometry, whole; only chords near its ends are tested in full from then on.
// A footprint's arcs come nowhere near: a whole circle of 64 chords is 41 mm in radius.
constexpr int kChordsTestedInBand = 32;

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
    ArcChordFilter filter(arc, walk, other);
    if (!filter.Usable())
        return (filter.BeyondRings() || filter.Blind()) && points > kChordsWalkedInTurn + 1
                   ? CirclePiece::ArcsTouch(arc, other)
                   : everyChord();
    // A huge arc has tens of thousands of chords: runs of them that cannot reach the other arc are
    // passed over whole, halved until a run is one chord.
    struct Run
    {
        int first, last;
    };
    std::vector<Run> runs{{0, points - 1}};
    int tested = 0;
    bool narrowed = false, judging = false;
    // Judged whole, a run along the other's stroke is passed over or answers; else it is halved.
    const auto judged = [&](int first, int last, ArcChordFilter::Near near) {
        return judging && near == ArcChordFilter::Near::Stroke ? filter.JudgeStroke(first, last)
                                                               : ArcChordFilter::Judged::Undecided;
    };
    while (!runs.empty()) {
        const Run run = runs.back();
        runs.pop_back();
        const ArcChordFilter::Near near = filter.MayTouch(run.first, run.last);
        if (near == ArcChordFilter::Near::Nowhere)
            continue;
        const ArcChordFilter::Judged judgement = judged(run.first, run.last, near);
        if (judgement == ArcChordFilter::Judged::Touching)
            return 1;
        if (judgement == ArcChordFilter::Judged::Apart)
            continue;
        if (run.last - run.first > 1) {
            const int middle = run.first + (run.last - run.first) / 2;
            runs.push_back({middle, run.last});
            runs.push_back({run.first, middle});
            continue;
        }
        const CDPoint from = walk.Point(run.first), to = walk.Point(run.last);
        const ArcChordFilter::Near chordNear = filter.MayTouchChord(from, to);
        if (chordNear == ArcChordFilter::Near::Nowhere)
            continue;
        if (chordTouches(from, to))
            return 1;
        if (chordNear == ArcChordFilter::Near::Stroke && !judging && ++tested == kChordsTestedInBand) {
            tested = 0;
            if (narrowed)
                judging = true;
            filter.Narrow();
            narrowed = true;
        }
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
