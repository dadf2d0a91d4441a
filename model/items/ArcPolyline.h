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

private:
    // Walks the polyline in the arc's direction (or the other way round); each point goes to put.
    template <class Put> static int WalkPoints(const CArc& arc, bool reverse, Put put);
};
