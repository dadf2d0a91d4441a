#pragma once
// Where a line's contact test can find another item, as shapes in a turned frame: the line test
// against a line, land, hole or arc answers 1 only when the line's centre segment comes within
// the two items' reaches of the other's centre line, centre point or circle (or of an arc's ends,
// where arrows and dots sit). A box of the frame farther than that from every shape holds no line
// that touches the item, so an index of boxes can pass over it. The reaches are generous (the
// square pad's corner, the hairline's hit width, the end marks, the tests' tolerances and
// rounding): a shape may take in boxes that do not touch, never leave out one that does.

#include "model/geometry/BoxTree.h"
#include "model/geometry/DPoint.h"
#include "model/services/Records.h"

#include <vector>

class CArc;
class CHole;
class CItemBase;
class CLand;
class CLine;

class ContactReach
{
public:
    // The frame turned by minus the angle (its x runs along the angle), and the reach of the lines
    // that will be looked for (their turret's, ContactReach::Of) and the largest coordinate they have.
    ContactReach(double angle, double lineReach, double lineMagnitude);

    // How far from its centre line a line, land or arc of the turret can touch: the pad's corner
    // (a square pad's half diagonal; a hairline is hit 0.025 from it) and the inner diameter.
    static double Of(const tagTURRET& turret);

    // Numbers beyond this are left to the rectangles: every sum and product of the shape tests
    // stays finite below it.
    static constexpr double kLargest = 1e300;
    // Whether both numbers of the point lie within kLargest (and so are finite).
    static bool Bounded(const CDPoint& p);

    // A point of the plane in the frame, and back.
    CDPoint ToFrame(const CDPoint& p) const;
    CDPoint FromFrame(const CDPoint& p) const;

    // Adds the shapes of a line, land, hole or arc; false for any other kind, and for numbers that
    // no shape bounds (not finite, beyond 1e300, an arc without a positive radius): the caller then
    // looks for the lines by rectangles alone.
    bool Add(CItemBase& item);
    // A point of the plane that takes in what lies within the reach of it; false when its numbers
    // are not bounded.
    bool AddPoint(const CDPoint& p, double reach);
    // The corners (in order, of the plane) of a convex quadrilateral that holds another item's
    // copper within the reach; false when they are not finite.
    bool AddQuad(const CDPoint* corners, double reach);

    // Whether a box of the frame may come within reach of some shape.
    bool Near(const BoxTree::Box& box) const;

private:
    struct Segment
    {
        CDPoint a, b;
        double reach;
    };
    struct Ring
    {
        CDPoint centre;
        double radius;
        double reach;
        bool whole;
        double from, sweep; // of the frame, counter-clockwise from `from`
    };
    struct Quad
    {
        CDPoint corners[4];
        double reach;
        // Worked out once when it is added, for every box it is asked of: its extent along the
        // frame's axes, and each edge's unit normal (valid: the edge has a length) with the
        // quadrilateral's extent along it.
        double x0, y0, x1, y1;
        struct Edge
        {
            bool valid;
            double ux, uy, lo, hi;
        } edges[4];
    };

    bool AddLine(CLine& line);
    bool AddLand(CLand& land);
    bool AddHole(CHole& hole);
    bool AddArc(CArc& arc);
    // The margin of the tests' tolerances and rounding about shapes of that magnitude.
    double Margin(double magnitude) const;

    bool SegmentNear(const Segment& s, const BoxTree::Box& box) const;
    bool RingNear(const Ring& r, const BoxTree::Box& box) const;
    bool QuadNear(const Quad& q, const BoxTree::Box& box) const;

    double m_cos, m_sin;
    double m_lineReach;
    double m_lineMagnitude;
    std::vector<Segment> m_segments;
    std::vector<Ring> m_rings;
    std::vector<Quad> m_quads;
};
