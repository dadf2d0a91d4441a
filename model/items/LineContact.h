#pragma once
// The copper contact and clearance tests of a line (ItemContact's table picks them): most work in
// the line frame, the plane turned about the start by minus the line's angle, in which the line
// runs from the start along +x.

#include "model/geometry/DPoint.h"
#include "model/items/ArcChordFilter.h"

class CArc;
class CHole;
class CLand;
class CLine;
struct tagDRCSPEC;

class LineContact
{
public:
    // 1 when the line's copper touches the other item's.
    static int Touches(CLine& line, CLine& other);
    static int Touches(CLine& line, CLand& land);
    static int Touches(CLine& line, CHole& hole);
    static int Touches(CLine& line, CArc& arc);
    // What the test of a line against the arc works out of the arc alone, for many lines tested
    // against one arc (a surface's fill lines): the same answers, each end's sine and cosine and
    // the ring taken once.
    struct ArcSide
    {
        ArcChordFilter::Ring ring;
        CDPoint start, end;
    };
    static ArcSide SideOf(const CArc& arc);
    static int Touches(CLine& line, CArc& arc, const ArcSide& side);
    // Whether no line can touch the arc: not a whole circle, its centre not a number and without
    // arrow heads, every distance to it and angle about it is not a number, so no test takes a
    // point of it (its sweep holds no such angle) and no outline crosses it.
    static bool Untouchable(const CArc& arc);
    // 1 when the line touches the polyline of the points: n > 1 points in a row, or -n points
    // closed into a ring; anything else 0.
    static int TouchesPolyline(CLine& line, const CDPoint* points, int n);

    // 1 when the other item (or an arrow of either line) comes closer to the line than the rule
    // allows without touching it; each violation appends its two positions to the rule's error
    // points.
    static int Clearance(tagDRCSPEC* drc, CLine& line, CLine& other);
    static int Clearance(tagDRCSPEC* drc, CLine& line, CLand& land);
    static int Clearance(tagDRCSPEC* drc, CLine& line, CHole& hole);
};
