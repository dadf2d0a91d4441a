// Line contact (does the copper of the line touch another item) and clearance against the design
// rule.

#include "model/items/LineContact.h"

#include "model/items/Arc.h"
#include "model/items/ArcChordFilter.h"
#include "model/items/CirclePiece.h"
#include "model/items/ContactSupport.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/StrokeSupport.h"
#include "model/sheet/Sheet.h"

#include <algorithm>
#include <cmath>

namespace {

// A work land standing for a piece of a line's copper: the line's turret with its entry, and the
// line's id so that the clearance between two netted items is the netted one.
CLand WorkLand(const CDPoint& at, const CLine& line)
{
    CLand land(at, line.GetTurretNo(), line.GetTurret());
    land.SetID(line.GetID());
    return land;
}

// A line's angle, the turn into its frame and the x of its end there, worked out by the first
// pad test that gets past the bounds: a pair of lines tests up to four pads against the two lines.
struct LineFrame
{
    explicit LineFrame(CLine& l) : line(l) {}

    void Make()
    {
        if (made)
            return;
        a = line.GetAngle();
        back = contact::Turn(line.GetStartPoint(), -a);
        x2 = back(line.GetEndPoint()).x;
        made = true;
    }

    CLine& line;
    bool made = false;
    double a = 0.0;
    contact::Turn back{CDPoint(), 0.0};
    double x2 = 0.0;
};

// Whether the pad touches the line's copper: the body, or a pad of the line's turret at the
// nearer end.
int PadTouchesLine(LineFrame& frame, CLand* land)
{
    CLine& line = frame.line;
    if (!contact::RectsMeet(line.GetBoundingRect(), land->GetBoundingRect()))
        return 0;
    const CDPoint& p = land->GetPoint();
    const CDPoint& start = line.GetStartPoint();
    const CDPoint& end = line.GetEndPoint();
    if (p == start || p == end)
        return 1;
    frame.Make();
    const CDPoint q = frame.back(p);
    const double x1 = start.x, y1 = start.y, x2 = frame.x2;
    if (line.GetLineWidth() + land->GetBoundingRect().Width() < 2.0 * std::fabs(q.y - y1))
        return 0;
    if (q.x < x1 || q.x > x2) {
        CLand cap(q.x < x1 ? start : end, line.GetTurretNo(), line.GetTurret());
        return cap.CheckShort(land);
    }
    return 1;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Contact

int LineContact::Touches(CLine& line, CLine& other)
{
    if (!contact::RectsMeet(line.GetBoundingRect(), other.GetBoundingRect()))
        return 0;
    if (other.GetStartPoint() == line.GetEndPoint() || other.GetEndPoint() == line.GetStartPoint() ||
        other.GetEndPoint() == line.GetEndPoint() || other.GetStartPoint() == line.GetStartPoint())
        return 1;

    // The round (or square) ends of each line against the other line.
    LineFrame mine(line), theirs(other);
    CLand land(other.GetStartPoint(), other.GetTurretNo(), other.GetTurret());
    if (PadTouchesLine(mine, &land))
        return 1;
    land.SetPoint(other.GetEndPoint());
    if (PadTouchesLine(mine, &land))
        return 1;
    land.TakeTurretEntry(line.GetTurretNo(), line.GetTurret());
    land.SetPoint(line.GetStartPoint());
    if (PadTouchesLine(theirs, &land))
        return 1;
    land.SetPoint(line.GetEndPoint());
    if (PadTouchesLine(theirs, &land))
        return 1;

    mine.Make();
    const CDPoint s = mine.back(other.GetStartPoint()), e = mine.back(other.GetEndPoint());
    const double x1 = line.GetStartPoint().x, y1 = line.GetStartPoint().y, x2 = mine.x2;
    if (std::fabs(s.y - e.y) > GEOM_TOLERANCE) {
        if ((e.y - y1) * (s.y - y1) < 0.0) {
            const double x = s.x + (e.x - s.x) * (y1 - s.y) / (e.y - s.y);
            return (x1 <= x && x <= x2) ? 1 : 0;
        }
        return 0;
    }
    if (2.0 * std::fabs(s.y - y1) > line.GetLineWidth() + other.GetLineWidth())
        return 0;
    return ((x1 <= s.x && s.x <= x2) || (x1 <= e.x && e.x <= x2)) ? 1 : 0;
}

int LineContact::Touches(CLine& line, CLand& land)
{
    LineFrame frame(line);
    return PadTouchesLine(frame, &land);
}

int LineContact::Touches(CLine& line, CHole& hole)
{
    if (!contact::RectsMeet(line.GetBoundingRect(), hole.GetBoundingRect()))
        return 0;
    const CDPoint& p = hole.GetPoint();
    if (p == line.GetStartPoint() || p == line.GetEndPoint())
        return 1;
    double diameter, width, radius, angle;
    hole.GetSHoleData(diameter, width, radius, angle);

    if (hole.IsHole()) {
        LineFrame frame(line);
        frame.Make();
        const CDPoint q = frame.back(p);
        const double x1 = line.GetStartPoint().x, y1 = line.GetStartPoint().y, x2 = frame.x2;
        if ((line.GetLineWidth() + diameter) * 0.5 < std::fabs(q.y - y1))
            return 0;
        if (q.x < x1 || q.x > x2) {
            CLand end(q.x < x1 ? line.GetStartPoint() : line.GetEndPoint(), line.GetTurretNo(),
                      line.GetTurret());
            return end.CheckShort(&hole);
        }
        return 1;
    }

    if (hole.GetHoleShape() == HOLE_LONG) {
        // Two round holes at the end centres and the box between them.
        const double t = (width - diameter) * 0.5;
        for (const double dx : {t, -t}) {
            CDPoint c(p.x + dx, p.y);
            c.Rotate(p, angle);
            CHole end(c, diameter, true, 0.0, 0.0, 0.0);
            if (line.CheckShort(&end))
                return 1;
        }
        CHole box(p, diameter, false, width - diameter, 0.0, angle);
        box.ModifyType(HOLE_RECT, HOLE_SHAPE_MASK);
        return line.CheckShort(&box);
    }

    // Rectangular hole: its turned box.
    CDRect wh;
    hole.GetHoleWH(wh);
    CDPoint corners[4] = {wh.TopLeft(), CDPoint(wh.left, wh.bottom), wh.BottomRight(),
                          CDPoint(wh.right, wh.top)};
    for (CDPoint& c : corners)
        c.Rotate(p, angle);
    const double half = line.GetLineWidth() * 0.5;
    for (int i = 0; i < 4; ++i) {
        const CDPoint& from = corners[i];
        const CDPoint& to = corners[(i + 1) % 4];
        if (line.CrossAPoint(CLine(from, to, 0, 0)))
            return 1;
        // The copper beside the centre line reaches the edge too.
        if (contact::SegmentDistance(line.GetStartPoint(), line.GetEndPoint(), from, to) <= half)
            return 1;
    }
    // A line that ends inside the hole touches it without crossing an edge.
    return (hole.CheckPoint(line.GetStartPoint()) || hole.CheckPoint(line.GetEndPoint())) ? 1 : 0;
}

bool LineContact::Untouchable(const CArc& arc)
{
    return !arc.IsCircle() && arc.GetStartArrow() <= 0 && arc.GetEndArrow() <= 0 &&
           (std::isnan(arc.GetCenter().x) || std::isnan(arc.GetCenter().y));
}

int LineContact::Touches(CLine& line, CArc& arc)
{
    if (!contact::RectsMeet(line.GetBoundingRect(), arc.GetBoundingRect()))
        return 0;
    return Touches(line, arc, SideOf(arc));
}

LineContact::ArcSide LineContact::SideOf(const CArc& arc)
{
    return {ArcChordFilter::RingOf(arc), arc.GetStartPoint(), arc.GetEndPoint()};
}

int LineContact::Touches(CLine& line, CArc& arc, const ArcSide& side)
{
    if (!contact::RectsMeet(line.GetBoundingRect(), arc.GetBoundingRect()))
        return 0;
    const ArcChordFilter::Ring& ring = side.ring;
    // Numbers whose squares the outlines' crossing tests would overflow, or whose rounding
    // outgrows the line: judged on the circle.
    if (CirclePiece::PastTheOutlines(ring, CirclePiece::LineSize(line)) || CirclePiece::Blurred(ring, line))
        return CirclePiece::LineTouchesArc(line, arc, ring);
    if (Untouchable(arc))
        return 0;
    // A line without a name text or arrow heads (dots at most): its copper lies within its width
    // of the centre line and its ends.
    const bool plainLine = line.IsNameEmpty() && line.GetStartArrow() <= 0 && line.GetEndArrow() <= 0;
    const CDPoint& s = line.GetStartPoint();
    const CDPoint& e = line.GetEndPoint();
    // Its copper in another ring about the arc's centre than the arc's copper: no outline need be
    // made.
    if (plainLine && ArcChordFilter::LineApart(s, e, line.GetTurretNo(), line.GetTurret(), ring))
        return 0;
    // An arc of negative radius: only its outline's one circle and its ends can meet a line
    // without dots.
    if (plainLine && line.GetStartArrow() == 0 && line.GetEndArrow() == 0 &&
        ArcChordFilter::LineMissesNegativeArc(s, e, line.GetTurretNo(), line.GetTurret(), arc, ring))
        return 0;
    if (line.Covers(side.start) || line.Covers(side.end) || arc.CheckPoint(s, side.start, side.end) ||
        arc.CheckPoint(e, side.start, side.end))
        return 1;
    // A radius that is not a number about a centre that is: the outline's one circle is crossed
    // only by the round ends or dots of the line, and only where its ends' directions lie within
    // the sweep, where the hit test above already took them.
    if (std::isnan(arc.GetRadius()) && plainLine && arc.GetStartArrow() <= 0 && arc.GetEndArrow() <= 0)
        return 0;
    // A centre that is not a finite place puts every circle of the arc's outline (its own, its end
    // caps and dots, all measured from the centre) at none either: a line of finite ends and width
    // is apart from all of them, and the outlines of a whole fill need not be made. Arrow heads are
    // lines, whose outline tests answer as they do.
    const CDPoint& centre = arc.GetCenter();
    if (!(std::isfinite(centre.x) && std::isfinite(centre.y)) && arc.GetStartArrow() <= 0 &&
        arc.GetEndArrow() <= 0 && std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(e.x) &&
        std::isfinite(e.y) && std::isfinite(line.GetLineWidth()))
        return 0;
    CSheet mine(SHEET_WORK), theirs(SHEET_WORK);
    line.GetFrameData(&mine, 0.0);
    arc.GetFrameData(&theirs, 0, 0.0);
    return mine.CheckFrameShort(&theirs, nullptr);
}

int LineContact::TouchesPolyline(CLine& line, const CDPoint* points, int n)
{
    int segments;
    bool ring = false;
    if (n >= 2) {
        segments = n - 1;
    } else if (n < 0) {
        segments = -n - 1;
        ring = true;
    } else {
        return 0;
    }
    const double half = line.GetLineWidth() * 0.5;
    const auto touches = [&](const CDPoint& p0, const CDPoint& p1) {
        CDRect r(p0, p1);
        r.NormalizeRect();
        if (!r.IsRectEmpty() && !contact::RectsMeet(r, line.GetBoundingRect()))
            return false;
        if (line.Covers(p0) || line.Covers(p1))
            return true;
        const double a = line.GetAngle();
        CDPoint s(p0.x - line.GetStartPoint().x, p0.y - line.GetStartPoint().y),
            e(p1.x - line.GetStartPoint().x, p1.y - line.GetStartPoint().y);
        s.Rotate(-a);
        e.Rotate(-a);
        if (s.y * e.y >= 0.0)
            return false;
        const double x = s.x - s.y * (e.x - s.x) / (e.y - s.y);
        return -half <= x && x <= line.GetLength() + half;
    };
    for (int i = 0; i < segments; ++i)
        if (touches(points[i], points[i + 1]))
            return 1;
    if (ring && touches(points[-n - 1], points[0]))
        return 1;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Clearance

int LineContact::Clearance(tagDRCSPEC* drc, CLine& line, CLine& other)
{
    // Lines that are not within the netted clearance of each other are never checked further,
    // whatever their ids.
    if (!contact::RectsMeet(contact::Grown(line.GetBoundingRect(), drc->netClearance),
                            other.GetBoundingRect()))
        return 0;
    // Touching copper is connected, not a clearance error.
    if (line.CheckShort(&other))
        return 0;
    CLand theirs = WorkLand(other.GetStartPoint(), other);
    if (line.DRC_ShortCheck(drc, &theirs))
        return 1;
    theirs.SetPoint(other.GetEndPoint());
    if (line.DRC_ShortCheck(drc, &theirs))
        return 1;
    CLand ours = WorkLand(line.GetStartPoint(), line);
    if (other.DRC_ShortCheck(drc, &ours))
        return 1;
    ours.SetPoint(line.GetEndPoint());
    if (other.DRC_ShortCheck(drc, &ours))
        return 1;
    // The barb ends of the other line's arrow heads.
    const struct
    {
        const CDPoint& tip;
        const CDPoint& back;
        int code;
    } arrows[2] = {{other.GetStartPoint(), other.GetEndPoint(), other.GetStartArrow()},
                   {other.GetEndPoint(), other.GetStartPoint(), other.GetEndArrow()}};
    for (const auto& arrow : arrows) {
        if (arrow.code <= 0)
            continue;
        CDPoint pts[3] = {arrow.tip, arrow.back, CDPoint()};
        CLine::CalcArrowPoint(pts, arrow.code, other.GetBoardDimensionStyle().arrowAngle);
        for (int i = 1; i <= 2; ++i) {
            theirs.SetPoint(pts[i]);
            if (line.DRC_ShortCheck(drc, &theirs))
                return 1;
        }
    }
    return 0;
}

int LineContact::Clearance(tagDRCSPEC* drc, CLine& line, CHole& hole)
{
    if (hole.DRC_ShortCheck(drc, &line))
        return 1;
    const auto shorts = [&](CLine& barb) { return hole.DRC_ShortCheck(drc, &barb) != 0; };
    return stroke::AnyArrowBarb(line, shorts) ? 1 : 0;
}

int LineContact::Clearance(tagDRCSPEC* drc, CLine& line, CLand& land)
{
    const double c = land.GetID() != 0 ? drc->netClearance : drc->plainClearance;
    const CDRect& landRect = land.GetBoundingRect();
    const double landWidth = contact::Round8(landRect.Width());
    if (!contact::RectsMeet(contact::Grown(landRect, c), line.GetBoundingRect()))
        return 0;
    // A land on the line is closer than any rule; the copper groups' checks leave out the lands
    // wired to it.

    const double a = line.GetAngle();
    double h = line.GetLineWidth() * 0.5;
    if (line.GetTurret().shape == TURRET_SQUARE && a != 0.0)
        h *= std::fabs(std::sin(a)) + std::fabs(std::cos(a));
    const double limit = c + h;
    const contact::Turn back(line.GetStartPoint(), -a), ahead(line.GetStartPoint(), a);
    const double x1 = line.GetStartPoint().x, y1 = line.GetStartPoint().y, x2 = back(line.GetEndPoint()).x;
    const CDPoint q = back(land.GetPoint());
    CDPoint foot = ahead(CDPoint(q.x, y1));

    bool violation = false;
    if (land.GetTurret().shape == TURRET_SQUARE) {
        const CDPoint corners[4] = {landRect.TopLeft(), CDPoint(landRect.right, landRect.top),
                                    CDPoint(landRect.left, landRect.bottom), landRect.BottomRight()};
        for (const CDPoint& pad : corners) {
            const CDPoint corner = back(pad);
            if (x1 <= corner.x && corner.x <= x2 && contact::Closer(std::fabs(corner.y - y1), limit)) {
                violation = true;
                break;
            }
        }
        // The corners miss a pad that the line runs through or ends in, with every corner far from
        // its axis; the pad's copper then lies on the line's.
        if (!violation && contact::SegmentMeetsRect(line.GetStartPoint(), line.GetEndPoint(), landRect)) {
            violation = true;
            foot = ahead(CDPoint(std::clamp(q.x, x1, x2), y1));
        }
    } else {
        const double reach = landWidth * 0.5 + limit;
        violation = x1 <= q.x && q.x <= x2 && contact::Closer(foot.GetLength(land.GetPoint()), reach);
    }
    if (violation) {
        contact::AppendErrorPoints(drc, land.GetPoint(), foot);
        return 1;
    }

    // The copper at the nearer end, by the land-to-land rule.
    CLand end = WorkLand(q.x >= x2 ? line.GetEndPoint() : line.GetStartPoint(), line);
    if (land.DRC_ShortCheck(drc, &end))
        return 1;

    if (stroke::AnyArrowBarb(line, [&](CLine& barb) {
            barb.SetID(line.GetID());
            return barb.DRC_ShortCheck(drc, &land) != 0;
        }))
        return 1;
    return 0;
}
