#pragma once
// Which chords of an arc's polyline may touch another arc's copper, told for whole runs of chords
// at once, so that the contact test of two huge arcs (tens of thousands of chords each) tests only
// the chords near the other arc. A run is ruled out when its copper lies in another ring about the
// other arc's centre than the other arc's copper, or when it lies outside the other arc's sweep and
// away from its ends. Every bound leaves room for the rounding and the tolerances of the contact
// tests themselves (a circle crossing taken for a touch within a millionth of its cosine): a run
// ruled out holds no chord that those tests would find touching.

#include "model/geometry/DPoint.h"
#include "model/geometry/DRect.h"
#include "model/items/ArcPolyline.h"
#include "model/services/Records.h"

class CArc;

class ArcChordFilter
{
public:
    // What an arc's copper reaches about its centre, worked out once: as the arc whose chords are
    // walked, and as the other arc. A flood over many arcs that tests every pair whose rectangles
    // meet passes over a pair whose rings lie apart without the contact test.
    struct Ring
    {
        CDPoint centre;
        double radius = 0.0;
        double width = 0.0;       // how far a chord's copper reaches off the chord
        double outline = 0.0;     // how far a chord's outline reaches off it (a hair's is the chord)
        double side = 0.0;        // half the side of a chord's square ends (0: round ends, or none)
        double capRadius = 0.0;   // the round ends of a chord's outline (0: none)
        double sagitta = 0.0;     // how far the chords fall inside the circle
        double reach = 0.0;       // how far the copper reaches off the circle (or the ends), as the other arc
        double edge = 0.0;        // how far its stroke's outline reaches off the circle, as the other arc
        double hit = 0.0;         // and its hit test (a hair's for a width of exactly 0)
        double narrowest = 0.0;   // the narrowest circle of its outline, as the other arc
        double edgeNarrowest = 0.0; // the narrower of its stroke's two edges, as the other arc
        double size = 0.0;        // the largest coordinate or length about it
        bool usable = false;      // finite, and within the range the bounds hold for
    };
    static Ring RingOf(const CArc& arc);
    static Ring RingOf(const CArc& arc, const ArcPolyline::Walk& walk);
    // False when the chords of the arc of `chords` cannot touch the arc of `other`: their copper
    // lies in another ring about the other centre. True when they may, or when the bounds do not
    // hold for the two.
    static bool MayTouch(const Ring& chords, const Ring& other);
    // The rounding and crossing tolerance, as a distance, of the chords of an arc of that size and
    // chord ends against the other arc (it grows with both); negative or not finite when the bounds
    // do not hold for them.
    static double Slack(double size, double capRadius, const Ring& other);

    // Whether the copper of a line of the turret from `from` to `to` (a chord, or a line without
    // arrows) lies in another ring about the arc's centre than the arc's copper, so that no contact
    // test of the two finds them touching: the arc's outline, ends, arrows and dots lie within its
    // reach of its circle (of the radius's size, for a negative radius, whose points lie a half turn
    // on). False when the numbers are past the range the bound holds for.
    static bool LineApart(const CDPoint& from, const CDPoint& to, int turretNo, const tagTURRET& turret,
                          const Ring& arc);
    // Whether a line of the turret from `from` to `to` (without arrows, dots or name) misses the
    // copper of an arc of negative radius (its points a half turn on) wherever the contact tests
    // look: such an arc's outline is one circle (its size less the half width), which no straight
    // side crosses and only the round ends of the line can, and the copper about its ends (end
    // caps, arrows, dots), which its hit test never reaches past. False for any other arc.
    static bool LineMissesNegativeArc(const CDPoint& from, const CDPoint& to, int turretNo,
                                      const tagTURRET& turret, const CArc& arc, const Ring& ring);

    // The chords of arc's walk, against the other arc.
    ArcChordFilter(const CArc& arc, const ArcPolyline::Walk& walk, const CArc& other);

    // Whether the bounds hold for these two arcs: finite values within a range whose squares stay
    // finite. When not, every chord is to be tested.
    bool Usable() const { return m_usable; }
    // Whether one of the two lies beyond every bound (a radius or coordinates past the range, a
    // negative radius, a value not finite): its chords answer no bound, and walking them all
    // against the other arc would cost tens of thousands of contact tests for one pair.
    bool BeyondRings() const { return !m_mine.usable || !m_theirs.usable; }
    // Whether the rounding of their coordinates is coarse beside the two arcs (circles a few
    // millimetres across some 1e12 mm off the origin): no bound then passes over any chord, and
    // the walk would test every chord of every pair whose rectangles meet.
    bool Blind() const { return m_blind; }
    // Where copper may touch the other arc: nowhere, only along its stroke (away from its ends), or
    // near its ends.
    enum class Near
    {
        Nowhere,
        Stroke,
        End
    };
    // Where a chord between the walk's points first .. last (first < last) may touch the other arc.
    Near MayTouch(int first, int last) const;
    // Where the chord from a to b may touch it: the same test on the chord itself.
    Near MayTouchChord(const CDPoint& a, const CDPoint& b) const;
    // Leaves a hundredth of the room for the tests' rounding from now on: for a pair whose chords lie
    // along the other arc's copper within that room by the dozen, each of them tested in full.
    void Narrow();
    // Whether the chords between the walk's points first .. last (first < last), along the other
    // arc's stroke away from its ends, touch it, judged on their geometry at a cost no number of
    // chords changes: their outline crossing its stroke's, or its hit test taking their points.
    // Undecided for a run not wholly within its sweep, or one of square ends whose bounds leave
    // it open.
    enum class Judged
    {
        Apart,
        Touching,
        Undecided
    };
    Judged JudgeStroke(int first, int last) const;

private:
    // What a line's copper reaches, as LineApart and LineMissesNegativeArc bound it: its largest
    // coordinate, its reach off the centre line, its round ends (0: none) and the tolerance.
    struct LineBounds
    {
        double size = 0.0, width = 0.0, cap = 0.0, slack = 0.0;
    };
    // False when a number of the line or the arc is not finite, or past the range the bounds hold.
    static bool LineBoundsOf(const CDPoint& from, const CDPoint& to, int turretNo, const tagTURRET& turret,
                             const Ring& arc, LineBounds& line);
    // The tolerance, for that rounding of the tests, of chords of that size and ends against copper
    // whose narrowest outline circle is that wide.
    static double Slack(double size, double capRadius, double narrowest, double otherSize, double rounding);
    void SetSlack(double rounding);
    // Whether copper reaching `width` off a centre line that lies nearest .. farthest from the other
    // arc's centre misses, by more than `slack`, the ring that reaches `reach` off its circle.
    bool RingApart(double nearest, double farthest, double reach, double width, double slack) const;
    // Where copper within the rectangle may touch the other arc, its centre line lying nearest ..
    // farthest from the other centre, its ends no nearer than `nearestEnd`: near the other's ends,
    // whose arrows and dots reach farther off the circle than the stroke does, or within the ring
    // of its stroke and its sweep.
    Near MayMeet(double nearest, double nearestEnd, double farthest, const CDRect& box) const;
    // Whether copper within the rectangle lies within reach of the other arc's ends.
    bool NearAnEnd(const CDRect& box) const;
    // Whether copper within the rectangle lies outside the other arc's sweep and away from its ends.
    bool AwayFromSweep(const CDRect& box) const;
    // Whether it lies wholly within the sweep (a circle's holds everything).
    bool WithinSweep(const CDRect& box) const;
    // The directions from the other centre that the rectangle lies within, counter-clockwise from
    // `from`; false when they span near a half turn or more.
    bool Directions(const CDRect& box, double& from, double& width) const;
    // The rectangle that holds the copper of the chords between the walk's points first .. last,
    // and the angles at this arc's centre that the points stand at.
    CDRect RunBox(int first, int last, double& lo, double& hi) const;
    // The walk's point among first .. last that stands nearest the angle at this arc's centre, or
    // about it (the index of a whole step at or before it).
    int IndexNear(int first, int last, double angle) const;
    // Whether the outline of the chord from a to b, of square ends, reaches the other arc's stroke's
    // ring.
    bool SquareChordMeetsStroke(const CDPoint& a, const CDPoint& b) const;
    // Whether the other arc's hit test takes a point at either distance from its centre.
    bool PointsHit(double nearest, double farthest) const;
    // Whether the crossing test takes a chord's round end about a point that far from the other
    // centre for touching one of the other stroke's edges, within its tolerance.
    bool EndGrazesEdge(double distance) const;

    const CArc& m_arc;
    const ArcPolyline::Walk& m_walk;
    bool m_usable = false;
    bool m_blind = false;
    Ring m_mine, m_theirs; // this arc as the one walked, the other as the other
    // Rounding and crossing tolerance, as a distance: against the other arc's stroke (the two edges),
    // and against its whole copper (the narrow circles of its ends, arrows and dots too).
    double m_slack = 0.0;
    double m_endSlack = 0.0;
    double m_sweepSlack = 0.0;
    // The direction of this arc's centre from the other's, and their distance.
    double m_toCentre = 0.0;
    double m_apart = 0.0;
    // The other arc's sweep (counter-clockwise from its first end) and ends; a circle has none.
    bool m_otherCircle = true;
    double m_sweepFrom = 0.0;
    double m_sweep = 0.0;
    CDPoint m_ends[2];
};
