// Land contact and clearance. The pad's shape is its turret entry's: round, square
// (axis-parallel), donut (a ring), thermal (treated as a ring or as its outer circle, as each test
// says).

#include "model/items/LandContact.h"

#include "model/items/Arc.h"
#include "model/items/ContactSupport.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/sheet/Sheet.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsSquare(const CItemBase& item)
{
    return item.GetTurret().shape == TURRET_SQUARE;
}

bool IsDonut(const CItemBase& item)
{
    return item.GetTurret().shape == TURRET_DONUT;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Contact

int LandContact::Touches(CLand& land, CLand& other)
{
    if (land.IsTharmal() || other.IsTharmal())
        return 0;
    if (IsSquare(land))
        return other.CheckPoint(land.GetBoundingRect());
    if (IsSquare(other))
        return land.CheckPoint(other.GetBoundingRect());
    if (!contact::RectsMeet(land.GetBoundingRect(), other.GetBoundingRect()))
        return 0;
    const double x = land.GetPoint().GetLength(other.GetPoint());
    if (x > (land.GetLineWidth() + other.GetLineWidth()) * 0.5)
        return 0;
    if (!IsDonut(land) && !IsDonut(other))
        return 1;
    // The other pad lies wholly inside the donut's opening, or it reaches the ring.
    const CLand& donut = IsDonut(land) ? land : other;
    const CLand& pad = IsDonut(land) ? other : land;
    const double h = pad.GetLineWidth();
    const double g = donut.GetTurret().size2;
    return (x - h * 0.5 <= -g * 0.5 || x + h * 0.5 >= g * 0.5) ? 1 : 0;
}

int LandContact::Touches(CLand& land, CHole& hole)
{
    if (land.IsTharmal())
        return 0;
    if (!contact::RectsMeet(land.GetBoundingRect(), hole.GetBoundingRect()))
        return 0;
    const CDPoint& hp = hole.GetPoint();
    if (land.CheckPoint(hp))
        return 1;
    double diameter, width, radius, angle;
    hole.GetSHoleData(diameter, width, radius, angle);
    const double x = land.GetPoint().GetLength(hp);
    const bool square = IsSquare(land);

    if (!square && hole.IsHole()) {
        if (x > (diameter + land.GetLineWidth()) * 0.5)
            return 0;
        if (!IsDonut(land))
            return 1;
        const double r = diameter * 0.5, g = land.GetTurret().size2;
        return (x - r <= -g * 0.5 || x + r >= g * 0.5) ? 1 : 0;
    }

    if (hole.GetHoleShape() == HOLE_LONG) {
        const double t = (width - diameter) * 0.5;
        CHole part(hp, diameter, true, 0.0, 0.0, 0.0);
        if (land.CheckShort(&part))
            return 1;
        for (const double dx : {t, -t}) {
            CDPoint c(hp.x + dx, hp.y);
            c.Rotate(hp, angle);
            part.SetPoint(c);
            if (land.CheckShort(&part))
                return 1;
        }
        CHole box(hp, diameter, false, width - diameter, 0.0, angle);
        box.ModifyType(HOLE_RECT, HOLE_SHAPE_MASK);
        return land.CheckShort(&box);
    }

    CSheet pad(SHEET_WORK), drill(SHEET_WORK);
    land.GetFrameData(&pad, 0.0);
    hole.GetFrameData(&drill, 0.0);
    if (hole.IsHoleRect()) {
        for (POSITION hpos = drill.GetFirstLinePos(); hpos;) {
            CLine* edge = drill.GetNextLine(hpos);
            for (POSITION pos = pad.GetFirstLinePos(); pos;)
                if (edge->CrossAPoint(*pad.GetNextLine(pos)))
                    return 1;
            for (POSITION pos = pad.GetFirstArcPos(); pos;)
                if (edge->CrossAPoint(*pad.GetNextArc(pos)))
                    return 1;
        }
        CDPoint q = land.GetPoint();
        q.Rotate(hp, -angle);
        q -= hp;
        return (-width * 0.5 <= q.x && q.x <= width * 0.5 && -diameter * 0.5 <= q.y && q.y <= diameter * 0.5)
                   ? 1
                   : 0;
    }
    // A square pad and a round hole.
    for (POSITION pos = pad.GetFirstLinePos(); pos;) {
        CLine* edge = pad.GetNextLine(pos);
        for (POSITION hpos = drill.GetFirstArcPos(); hpos;)
            if (edge->CrossAPoint(*drill.GetNextArc(hpos)))
                return 1;
    }
    return x < diameter * 0.5 ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Clearance

int LandContact::Clearance(tagDRCSPEC* drc, CLand& land, CHole& hole)
{
    if (!contact::RectsMeet(contact::Grown(land.GetBoundingRect(), drc->holeMargin), hole.GetBoundingRect()))
        return 0;
    // A pad over the hole is as close as it can be; pads wired to the hole are left out by the
    // callers that know the copper groups.
    const double m = drc->holeMargin - contact::kAtRule;
    CHole grown(hole);
    grown.ResetParent();
    double diameter, width, radius, angle;
    grown.GetSHoleData(diameter, width, radius, angle);
    if (grown.IsHole())
        grown.SetHoleDia(diameter + 2.0 * m);
    else
        grown.SetSHoleData(diameter + 2.0 * m, width + 2.0 * m, radius + m, angle);
    if (!land.CheckShort(&grown))
        return 0;
    contact::AppendErrorPoints(drc, land.GetPoint(), hole.GetPoint());
    return 1;
}

int LandContact::Clearance(tagDRCSPEC* drc, CLand& land, CLand& other)
{
    const double c = (land.GetID() != 0 && other.GetID() != 0) ? drc->netClearance : drc->plainClearance;
    const CDRect& mine = land.GetBoundingRect();
    const CDRect& theirs = other.GetBoundingRect();
    if (!contact::RectsMeet(contact::Grown(mine, c), theirs))
        return 0;
    // Pads that touch or overlap are closer than any rule: which of them are wired together only
    // the copper groups know, and their checks leave those pairs out.
    const bool square = IsSquare(land), otherSquare = IsSquare(other);
    bool violation;
    if (!square && !otherSquare) {
        violation = contact::Closer(land.GetPoint().GetLength(other.GetPoint()),
                                    (land.GetLineWidth() + other.GetLineWidth()) * 0.5 + c);
    } else if (!square) {
        // The nearest point of the square pad (its corners included).
        violation =
            contact::Closer(contact::DistanceToRect(theirs, land.GetPoint()), c + land.GetLineWidth() * 0.5);
    } else if (!otherSquare) {
        violation =
            contact::Closer(contact::DistanceToRect(mine, other.GetPoint()), c + other.GetLineWidth() * 0.5);
    } else {
        // Two squares: the rectangle grown by the clearance overlaps the other's. The gaps are
        // negative where the pads overlap, so that overlap breaks even a clearance of 0.
        const double dx = std::max(theirs.left - mine.right, mine.left - theirs.right);
        const double dy = std::max(theirs.top - mine.bottom, mine.top - theirs.bottom);
        violation = contact::Closer(dx, c) && contact::Closer(dy, c);
    }
    if (!violation)
        return 0;
    contact::AppendErrorPoints(drc, land.GetPoint(), other.GetPoint());
    return 1;
}
