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

    // The distance from a point to the piece's curve (scaled).
    double DistanceTo(const CDPoint& p) const;
    // The least distance between the segment and the piece's curve (scaled).
    double DistanceToSegment(const CDPoint& a, const CDPoint& b) const;
    // The least distance between the two pieces' curves (scaled).
    double DistanceTo(const CirclePiece& other) const;

private:
    CirclePiece(const CArc& arc, const ArcChordFilter::Ring& ring, int exponent);
    // The exponent of two by which lengths of this size are scaled down.
    static int ExponentFor(double size);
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
