#pragma once
// The polyline that stands for an arc in clearance checks, conversions, line-mode output and
// drawing: points on the arc whose chords stay within 0.05 of it, ending on the end point.

#include "model/geometry/DPoint.h"
#include "platform/Types.h"

#include <vector>

class CArc;

class ArcPolyline
{
public:
    // The arc's points. With a null pointer the number of points to allocate; otherwise the
    // number written. 0 when the radius is below 0.05.
    static int MakePoint(const CArc& arc, tagDPOINT* out);
    // The same points in drawing units; an ARC_SWAPPED arc is walked from its end to its start.
    static int MakeIntPoint(const CArc& arc, CPoint* out, int scale);
    // The points that stand for the arc as segments: MakePoint's, or for an arc too small for any
    // point its start and end.
    static std::vector<CDPoint> GetSegmentPoints(const CArc& arc);

    // The walk of the polyline in the arc's direction (or the other way round), each point found
    // by its place without the points before it: a contact test of a huge arc (tens of thousands
    // of points) looks only at the few chords near the other item.
    class Walk
    {
    public:
        Walk(const CArc& arc, bool reverse);
        // The number of points; 0 when the radius is below 0.05.
        int Count() const { return m_walked + (m_closing ? 1 : 0); }
        // Point i (0 .. Count() - 1), the very value the walk gives there.
        CDPoint Point(int i) const;
        // The angle at the centre where point i stands, counted on from the first point's without
        // wrapping (rising for a counter-clockwise walk, falling for a clockwise one).
        double Angle(int i) const;
        // The angle between neighbouring points (the last chord's is no larger).
        double Step() const { return m_step; }

    private:
        // The angle from the first point to point i < m_walked, as the walk works it out.
        double Offset(int i) const;

        const CArc& m_arc;
        double m_step = 0.0;
        bool m_cw = false;
        double m_from = 0.0;
        double m_to = 0.0;
        double m_sweep = 0.0; // where the walk stops, from the first point
        int m_walked = 0;     // the points at whole steps
        bool m_closing = false;
    };

private:
    // Walks the polyline in the arc's direction (or the other way round); each point goes to put.
    template <class Put> static int WalkPoints(const CArc& arc, bool reverse, Put put);
};
