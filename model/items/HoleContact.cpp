// Hole contact and clearance: holes against holes, and a line against a hole. Round holes are
// circles; long holes two circles of the diameter joined by a box of width width - diameter;
// rectangular holes their turned box (the corner radius plays no part).

#include "model/items/HoleContact.h"

#include "model/items/ContactSupport.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"

// ---------------------------------------------------------------------------------------------
// Contact

int HoleContact::Touches(CHole& hole, CHole& other)
{
    if (!contact::RectsMeet(hole.GetBoundingRect(), other.GetBoundingRect()))
        return 0;
    if (!hole.IsHole() || !other.IsHole())
        return 1;
    return hole.GetPoint().GetLength(other.GetPoint()) <= (hole.GetHoleDia() + other.GetHoleDia()) * 0.5 ? 1
                                                                                                         : 0;
}

// ---------------------------------------------------------------------------------------------
// Design-rule check

int HoleContact::Clearance(tagDRCSPEC* drc, CHole& hole, CHole& other)
{
    if (!contact::RectsMeet(contact::Grown(other.GetBoundingRect(), drc->holeToHole), hole.GetBoundingRect()))
        return 0;
    if (!hole.IsHole() || !other.IsHole())
        return 1;
    return hole.GetPoint().GetLength(other.GetPoint()) <= (hole.GetHoleDia() + other.GetHoleDia()) * 0.5 ? 1
                                                                                                         : 0;
}

int HoleContact::Clearance(tagDRCSPEC* drc, CHole& hole, CLine& line)
{
    // A line over the centre is wired to the hole. A hole is no copper: a line that only crosses
    // its edge is a fault.
    if (line.CheckPoint(hole.GetPoint()))
        return 0;
    const double m = drc->holeMargin;
    if (!contact::RectsMeet(contact::Grown(hole.GetBoundingRect(), m), line.GetBoundingRect()))
        return 0;

    // The line's copper as a pad at the foot of the perpendicular, then at its ends.
    CLand land;
    land.TakeTurretEntry(line.GetTurretNo(), line.GetTurret());
    int r = 0;
    CDPoint foot = hole.GetPoint();
    if (line.CrossPoint(&foot)) {
        land.SetPoint(foot);
        r = land.DRC_ShortCheck(drc, &hole);
    }
    if (!r) {
        land.SetPoint(line.GetStartPoint());
        r = land.DRC_ShortCheck(drc, &hole);
    }
    if (!r) {
        land.SetPoint(line.GetEndPoint());
        r = land.DRC_ShortCheck(drc, &hole);
    }

    const double angle = hole.GetAngle();
    if (!r && hole.GetHoleShape() == HOLE_LONG) {
        const double t = (hole.GetHoleWidth() - hole.GetHoleDia()) * 0.5;
        for (const double dx : {t, -t}) {
            CHole end = RoundHole(AlongAxis(hole.GetPoint(), dx, angle), hole.GetHoleDia());
            if ((r = end.DRC_ShortCheck(drc, &line)) != 0)
                break;
        }
        if (!r) {
            CHole box = BoxHole(hole.GetPoint(), hole.GetHoleDia(), hole.GetHoleWidth() - hole.GetHoleDia(),
                                0.0, angle);
            r = box.DRC_ShortCheck(drc, &line);
        }
    }
    if (!r && hole.IsHoleRect()) {
        // The corners of the box grown by the margin; a corner that the line covers is a violation
        // (tested a hair inside, so that a line exactly at the margin passes).
        CDRect wh, inner;
        hole.GetHoleWH(wh);
        inner = wh;
        wh.InflateRect(m);
        inner.InflateRect(m - contact::kAtRule);
        const CDPoint corners[4] = {wh.TopLeft(), CDPoint(wh.left, wh.bottom), wh.BottomRight(),
                                    CDPoint(wh.right, wh.top)};
        const CDPoint tested[4] = {inner.TopLeft(), CDPoint(inner.left, inner.bottom), inner.BottomRight(),
                                   CDPoint(inner.right, inner.top)};
        for (int i = 0; i < 4; ++i) {
            CDPoint corner = corners[i], probe = tested[i];
            corner.Rotate(hole.GetPoint(), angle);
            probe.Rotate(hole.GetPoint(), angle);
            if (line.CheckPoint(probe)) {
                contact::AppendErrorPoints(drc, hole.GetPoint(), corner);
                r = 1;
                break;
            }
        }
    }
    return r;
}

CHole HoleContact::RoundHole(const CDPoint& at, double diameter)
{
    return CHole(at, diameter, true, 0.0, 0.0, 0.0);
}

CHole HoleContact::BoxHole(const CDPoint& at, double height, double width, double radius, double angle)
{
    CHole box(at, height, false, width, radius, angle);
    box.ModifyType(HOLE_RECT, HOLE_SHAPE_MASK);
    return box;
}

CDPoint HoleContact::AlongAxis(const CDPoint& position, double dx, double angle)
{
    CDPoint c(position.x + dx, position.y);
    c.Rotate(position, angle);
    return c;
}
