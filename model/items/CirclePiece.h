#pragma once
// An arc as a piece of its circle, for arcs whose numbers lie past the range in which the outline
// and chord tests hold (a radius or coordinates past 1e150, whose squares those tests form and
// overflow; a negative radius beside such an arc, whose points lie a half turn on): their copper
// is judged on the circle itself, at a cost that no radius, width or sweep changes. All lengths
// are scaled by one power of two, so that no difference or square of them overflows.

#include "model/geometry/DPoint.h"
#include "model/items/ArcChordFilter.h"

class CArc;
class CLine;

class CirclePiece
{
public:
    // Whether the ring's arc (or a line of that largest coordinate) lies past the range of the
    // outline tests with every number of it finite, or has an infinite radius: it is then judged
    // on its circle (one at infinity touches no line).
    static bool PastTheOutlines(const ArcChordFilter::Ring& ring, double lineSize);
    // Whether the rounding of the arc's or the line's coordinates outgrows the line (its length
    // and width, and a millimetre), so that the outline tests could tell nothing of their
    // contact: it is then judged on the circle. Only coordinates past any board do it.
    static bool Blurred(const ArcChordFilter::Ring& ring, const CLine& line);
    // The largest coordinate of the line's ends.
    static double LineSize(const CLine& line);

    // Whether the copper of two arcs touches, judged on their circles: the strokes, and the ends'
    // copper against the other stroke and the other ends. 0 when a number is not finite.
    static int ArcsTouch(const CArc& arc, const CArc& other);
    // Whether the copper of the line (its stroke, and its ends with their arrows and dots) touches
    // the arc's (of that ring), judged on the arc's circle. 0 when a number is not finite (an
    // infinite radius).
    static int LineTouchesArc(const CLine& line, const CArc& arc, const ArcChordFilter::Ring& ring);

    // A line's direction as the test of a line against a piece takes it: worked out at the line's
    // own scale (its lengths scaled down by two to the exponent), so that it is the line's whatever
    // the arc, and the lines of a fill share a few; and its length at that scale.
    struct Direction
    {
        double ux, uy;
        double length;
        int exponent;
    };
    static Direction DirectionOf(const CLine& line);
    // How far a line's copper reaches off its centre line, and off its ends (arrows and dots).
    static double LineStroke(const CLine& line);
    static double LineEndReach(const CLine& line);

    // The distance from a point to the piece's curve (scaled).
    double DistanceTo(const CDPoint& p) const;
    // The least distance between the segment from a along the unit direction for the length and
    // the piece's curve (scaled).
    double DistanceToSegment(const CDPoint& a, const CDPoint& b, double ux, double uy, double length) const;
    // The least distance between the two pieces' curves (scaled).
    double DistanceTo(const CirclePiece& other) const;

private:
    // Works the line test again with the ranges of numbers of the lines of a box.
    friend class FarArcReach;

    CirclePiece(const CArc& arc, const ArcChordFilter::Ring& ring, int exponent);
    // The exponent of two by which lengths of this size are scaled down.
    static int ExponentFor(double size);
    // The largest length of the ring's geometry, which the scale follows.
    static double SizeOf(const ArcChordFilter::Ring& ring);
    // Whether the arc's numbers are all finite (else it touches nothing).
    static bool Finite(const CArc& arc, const ArcChordFilter::Ring& ring);
    bool InSweep(double angle) const;
    CDPoint At(double angle) const;
    // Whether the ends' copper touches the other piece's stroke or ends.
    bool EndsTouch(const CirclePiece& other) const;

    CDPoint m_centre;
    double m_radius = 0.0;
    double m_from = 0.0, m_sweep = 0.0; // counter-clockwise from `from`
    bool m_circle = false;
    CDPoint m_ends[2];
    double m_stroke = 0.0;   // how far its copper reaches off the curve
    double m_endReach = 0.0; // and off its ends (round or square ends, arrows, dots)
};
