// Arc contact, clearance and outline, and the rectangle hit test built on the outline.

#include "model/geometry/Angles.h"
#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"

#include "model/sheet/Sheet.h"
#include "tests/support/BoardItems.h"
#include "tests/support/ErrorPoints.h"
#include "tests/support/FakeDocument.h"
#include "tests/support/PlainArcPolyline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace {

using testing_support::ErrorPointsOf;

constexpr double kDeg = kPi / 180.0;
// 16.16 error points keep about 1.5e-5 of a millimetre.
constexpr double kFx = 1e-4;

constexpr int kTrack = 1;     // round, 0.25 wide
constexpr int kRoundPad = 2;  // round, 1.0
constexpr int kWideTrack = 3; // round, 0.5 wide

class ArcContactTest : public ::testing::Test
{
protected:
    ArcContactTest()
    {
        doc.SetWireLayers({0, 1});
        doc.turretTable[0] = tagTURRET{TURRET_ROUND, 0.0, 0.0};
        doc.turretTable[kTrack] = tagTURRET{TURRET_ROUND, 0.25, 0.0};
        doc.turretTable[kRoundPad] = tagTURRET{TURRET_ROUND, 1.0, 0.0};
        doc.turretTable[kWideTrack] = tagTURRET{TURRET_ROUND, 0.5, 0.0};
        doc.dims = tagDIMS{200, 15.0 * kDeg, 0, 100, 250};
        drc.netClearance = 0.25;
        drc.plainClearance = 0.25;
        drc.holeMargin = 0.25;
    }

    // Centre (0, 0), radius 10, counter-clockwise from (10, 0) to (0, 10), 0.25 wide.
    static CArc Quarter(int turret = kTrack, int type = 0)
    {
        return CArc(CDPoint(0, 0), 10.0, 0.0, kPi / 2, type, turret);
    }

    FakeDocument doc;
    CSheet board{0, 0x1, 0, &doc};
    tagDRCSPEC drc;

    template <class T> T& On(T& item) { return testing_support::OnBoard(item, board); }
};

void ExpectPoints(const std::vector<CDPoint>& got, const std::vector<CDPoint>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, kFx) << "point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, kFx) << "point " << i;
    }
}

// --- Rectangle hit test ---

TEST_F(ArcContactTest, RectangleMeetsTheDrawnStroke)
{
    struct Case
    {
        const char* name;
        CDRect r;
        int turret;
        bool hit;
    };
    // The stroke of the quarter runs between radius 9.875 and 10.125; at 45 degrees its centre
    // line passes (7.0711, 7.0711).
    const Case cases[] = {
        {"holds the start point", CDRect(9.5, -0.5, 10.5, 0.5), kTrack, true},
        {"holds the end point", CDRect(-0.5, 9.5, 0.5, 10.5), kTrack, true},
        {"a corner on the stroke", CDRect(7.0, 7.0, 8.0, 8.0), kTrack, true},
        {"a side crosses the stroke, no corner on it", CDRect(6.0, 7.0, 9.0, 7.1), kTrack, true},
        {"a side crosses a hairline arc", CDRect(6.0, 7.0, 9.0, 7.1), 0, true},
        {"inside the bend, clear of the stroke", CDRect(2.0, 2.0, 6.0, 6.0), kTrack, false},
        {"outside, a corner just beyond the outer edge", CDRect(7.17, 7.17, 8.0, 8.0), kTrack, false},
        {"outside, a corner just within the outer edge", CDRect(7.15, 7.15, 8.0, 8.0), kTrack, true},
        {"beside the end, within its round cap", CDRect(-0.2, 9.95, -0.05, 10.05), kTrack, true},
        {"beside the end, beyond its round cap", CDRect(-0.4, 10.3, -0.2, 10.4), kTrack, false},
        {"wholly inside the stroke", CDRect(7.06, 7.06, 7.08, 7.08), kWideTrack, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CArc arc = Quarter(c.turret);
        On(arc);
        EXPECT_EQ(arc.CheckPoint(c.r), c.hit);
    }
}

TEST_F(ArcContactTest, RectangleCrossingAClockwiseArcAndAFullCircle)
{
    // Clockwise from 90 to 0 degrees is the same quarter.
    CArc cw(CDPoint(0, 0), 10.0, kPi / 2, 0.0, ARC_CW, kTrack);
    On(cw);
    EXPECT_TRUE(cw.CheckPoint(CDRect(6.0, 7.0, 9.0, 7.1)));
    EXPECT_FALSE(cw.CheckPoint(CDRect(-9.0, 7.0, -6.0, 7.1)));
    // A full circle is met all round; a rectangle in its hollow is not.
    CArc circle(CDPoint(0, 0), 10.0, 0.0, 0.0, 0, kTrack);
    On(circle);
    EXPECT_TRUE(circle.CheckPoint(CDRect(-9.0, 7.0, -6.0, 7.1)));
    EXPECT_FALSE(circle.CheckPoint(CDRect(-3.0, -3.0, 3.0, 3.0)));
}

// --- Outline ---

struct ArcShape
{
    double cx, cy, r, start, end;
};

std::vector<ArcShape> ArcsOf(CSheet& sheet)
{
    std::vector<ArcShape> out;
    for (POSITION pos = sheet.GetFirstArcPos(); pos;) {
        const CArc* a = sheet.GetNextArc(pos);
        EXPECT_EQ(a->GetTurretNo(), 0);
        out.push_back(
            {a->GetCenter().x, a->GetCenter().y, a->GetRadius(), a->GetStartAngle(), a->GetEndAngle()});
    }
    return out;
}

void ExpectArcs(const std::vector<ArcShape>& got, const std::vector<ArcShape>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(got[i].cx, want[i].cx, 1e-9);
        EXPECT_NEAR(got[i].cy, want[i].cy, 1e-9);
        EXPECT_NEAR(got[i].r, want[i].r, 1e-9);
        EXPECT_NEAR(got[i].start, want[i].start, 1e-9);
        EXPECT_NEAR(got[i].end, want[i].end, 1e-9);
    }
}

TEST_F(ArcContactTest, OutlineOfTheStrokeGrownByADistance)
{
    struct Case
    {
        const char* name;
        CArc arc;
        int flag;
        double grow;
        std::vector<ArcShape> arcs;
    };
    const Case cases[] = {
        {"counter-clockwise: outer, inner, caps behind the start and past the end",
         Quarter(),
         0,
         0.1,
         {{0, 0, 10.225, 0, kPi / 2},
          {0, 0, 9.775, 0, kPi / 2},
          {10, 0, 0.225, kPi, 0},
          {0, 10, 0.225, kPi / 2, 1.5 * kPi}}},
        {"clockwise: the caps turn the other way",
         CArc(CDPoint(0, 0), 10.0, kPi / 2, 0.0, ARC_CW, kTrack),
         0,
         0.1,
         {{0, 0, 10.225, kPi / 2, 0},
          {0, 0, 9.775, kPi / 2, 0},
          {0, 10, 0.225, kPi / 2, 1.5 * kPi},
          {10, 0, 0.225, kPi, 0}}},
        {"full circle: two circles, no caps",
         CArc(CDPoint(1, 2), 3.0, 0.0, 0.0, 0, kTrack),
         0,
         0.0,
         {{1, 2, 3.125, 0, 0}, {1, 2, 2.875, 0, 0}}},
        {"flag 1: the outer arc alone", Quarter(), 1, 0.1, {{0, 0, 10.225, 0, kPi / 2}}},
        {"hairline without growth: the centre line alone", Quarter(0), 0, 0.0, {{0, 0, 10.0, 0, kPi / 2}}},
        {"hairline grown: the turret's width is not counted",
         Quarter(0),
         0,
         0.5,
         {{0, 0, 10.5, 0, kPi / 2},
          {0, 0, 9.5, 0, kPi / 2},
          {10, 0, 0.5, kPi, 0},
          {0, 10, 0.5, kPi / 2, 1.5 * kPi}}},
        {"a negative growth beyond the half width counts as none",
         Quarter(),
         0,
         -0.5,
         {{0, 0, 10.0, 0, kPi / 2}}},
        {"no inner arc when the growth reaches the centre",
         CArc(CDPoint(0, 0), 0.2, 0.0, kPi / 2, 0, kTrack),
         0,
         0.1,
         {{0, 0, 0.425, 0, kPi / 2}, {0.2, 0, 0.225, kPi, 0}, {0, 0.2, 0.225, kPi / 2, 1.5 * kPi}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CArc arc = c.arc;
        On(arc);
        CSheet sheet;
        arc.GetFrameData(&sheet, c.flag, c.grow);
        ExpectArcs(ArcsOf(sheet), c.arcs);
        EXPECT_EQ(sheet.GetKindCount(KIND_LINE), 0);
    }
}

TEST_F(ArcContactTest, OutlineOfArrowsAndDots)
{
    // An arrow head: its two barbs outlined as round lines (two sides and two caps each).
    CArc arrow = Quarter();
    On(arrow);
    arrow.SetArrow(200, 0);
    CSheet sheet;
    arrow.GetFrameData(&sheet, 0, 0.1);
    EXPECT_EQ(sheet.GetKindCount(KIND_ARC), 4 + 2 * 2);
    EXPECT_EQ(sheet.GetKindCount(KIND_LINE), 2 * 2);

    // A dot at the end: one circle of the dot's radius plus the growth.
    CArc dot = Quarter();
    On(dot);
    dot.SetArrow(0, -100);
    CSheet dotSheet;
    dot.GetFrameData(&dotSheet, 1, 0.1);
    const double radius = 0.1 + CArc::GetDotRadius(-100);
    ExpectArcs(ArcsOf(dotSheet), {{0, 0, 10.225, 0, kPi / 2}, {0, 10, radius, 0, 0}});
}

// --- Arc against arc ---

// The quarter of the fixture ends at (0, 10) running left; the other arc ends at (0, 10 + gap)
// running right and bends away upward, so the two come closest at their ends, gap apart. Both
// are 0.25 wide: their copper touches up to a gap of 0.25, and the clearance of 0.25 is kept
// from a gap of 0.5 on.
TEST_F(ArcContactTest, ArcAgainstArc)
{
    struct Case
    {
        const char* name;
        double gap;
        int otherLayer;
        int contact;
        int violation;
    };
    const Case cases[] = {
        {"overlapping", 0.2, 0, 1, 0},
        {"touching edge to edge", 0.249, 0, 1, 0},
        {"just inside the clearance", 0.49, 0, 0, 1},
        {"exactly at the clearance", 0.5, 0, 0, 0},
        {"just outside the clearance", 0.51, 0, 0, 0},
        // The layer sheet pairs only items of one layer; the arcs' own tests are geometric.
        {"overlapping, on another wiring layer", 0.2, 1, 1, 0},
        {"just inside, on another wiring layer", 0.49, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CArc arc = Quarter();
        On(arc);
        arc.SetLayerNo(0);
        CArc other(CDPoint(0, 20 + c.gap), 10.0, kPi, 1.5 * kPi, 0, kTrack);
        On(other);
        other.SetLayerNo(c.otherLayer);
        EXPECT_EQ(arc.CheckShort(&other), c.contact);
        EXPECT_EQ(other.CheckShort(&arc), c.contact);
        EXPECT_EQ(arc.CheckShort(static_cast<CItemBase*>(&other)), c.contact);

        // A violation marks the other arc's end as a pad, then the nearest end of this arc.
        tagDRCSPEC rule = drc;
        EXPECT_EQ(arc.DRC_ShortCheck(&rule, &other), c.violation);
        if (c.violation)
            ExpectPoints(ErrorPointsOf(rule), {CDPoint(0, 10), CDPoint(0, 10 + c.gap)});
        else
            EXPECT_TRUE(rule.errorPoints.empty());
    }
}

TEST_F(ArcContactTest, ArcTooSmallForThePolylineTouchesAsOneChord)
{
    // Radius 0.04 gives no polyline point; the arc is taken as the chord from its start to its end.
    CArc tiny(CDPoint(0, 10.1), 0.04, 0.0, kPi, 0, kTrack);
    On(tiny);
    CArc arc = Quarter();
    On(arc);
    EXPECT_EQ(tiny.CheckShort(&arc), 1);
    CArc away(CDPoint(0, 10.45), 0.04, 0.0, kPi, 0, kTrack);
    On(away);
    EXPECT_EQ(away.CheckShort(&arc), 0);
    tagDRCSPEC rule = drc;
    EXPECT_EQ(away.DRC_ShortCheck(&rule, &arc), 1);
    EXPECT_EQ(rule.errorPoints.size(), 4u);
}

// --- Arc against land ---

TEST_F(ArcContactTest, ArcAgainstLand)
{
    struct Case
    {
        const char* name;
        CDPoint at;
        int landLayer;
        int contact;
        int violation;
    };
    // A round pad of 1.0: beside the stroke its copper touches from 0.625 off the centre line, and
    // the clearance of 0.25 is kept from 0.875 on. Below the start the round end counts alike. A
    // pad on the stroke breaks the rule as it does on a line.
    const double r45 = std::sqrt(0.5);
    const Case cases[] = {
        {"on the centre line within the sweep", CDPoint(10 * r45, 10 * r45), 0, 1, 1},
        {"on the stroke within the sweep", CDPoint(10.5 * r45, 10.5 * r45), 0, 1, 1},
        {"just beyond the band within the sweep", CDPoint(10.7 * r45, 10.7 * r45), 0, 0, 1},
        {"on the start", CDPoint(10, 0), 0, 1, 1},
        {"touching the round end", CDPoint(10, -0.6), 0, 1, 1},
        {"touching the round end edge to edge", CDPoint(10, -0.625), 0, 1, 1},
        {"just inside the clearance", CDPoint(10, -0.87), 0, 0, 1},
        {"exactly at the clearance", CDPoint(10, -0.875), 0, 0, 0},
        {"just outside the clearance", CDPoint(10, -0.88), 0, 0, 0},
        {"touching, on another wiring layer", CDPoint(10, -0.6), 1, 1, 1},
        {"just inside, on another wiring layer", CDPoint(10, -0.87), 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CArc arc = Quarter();
        On(arc);
        arc.SetLayerNo(0);
        CLand land(c.at, kRoundPad);
        On(land);
        land.SetLayerNo(c.landLayer);
        EXPECT_EQ(arc.CheckShort(&land), c.contact);
        EXPECT_EQ(arc.CheckShort(static_cast<CItemBase*>(&land)), c.contact);
        EXPECT_EQ(land.CheckShort(static_cast<CItemBase*>(&arc)), c.contact);

        tagDRCSPEC rule = drc;
        EXPECT_EQ(arc.DRC_ShortCheck(&rule, &land), c.violation);
        EXPECT_EQ(rule.errorPoints.size(), c.violation ? 4u : 0u);
        if (c.violation && c.at.x == 10.0)
            ExpectPoints(ErrorPointsOf(rule), {c.at, CDPoint(10, 0)});
        // The land hands the pairing to the arc.
        tagDRCSPEC fromLand = drc;
        EXPECT_EQ(land.DRC_ShortCheck(&fromLand, &arc), c.violation);
    }
}

TEST_F(ArcContactTest, StartArrowViolatesWhereTheArcDoesNot)
{
    CArc arc = Quarter();
    On(arc);
    arc.SetArrow(200, 0);
    CDPoint head[3];
    arc.CalcArrowPoint(1, head);
    // The barb that leans away from the centre, and a pad 0.8 further out: 0.8 beyond the barb's
    // end, more than 0.875 from the arc itself.
    const CDPoint barb = head[1].x > head[2].x ? head[1] : head[2];
    const CDPoint at(barb.x + 0.8, barb.y);
    CLand land(at, kRoundPad);
    On(land);

    CArc bare = Quarter();
    On(bare);
    tagDRCSPEC rule = drc;
    EXPECT_EQ(bare.DRC_ShortCheck(&rule, &land), 0);
    EXPECT_EQ(arc.DRC_ShortCheck(&rule, &land), 1);
    ExpectPoints(ErrorPointsOf(rule), {at, barb});

    // An end arrow far from the pad does not undo the start's violation.
    arc.SetArrow(200, 200);
    tagDRCSPEC both = drc;
    EXPECT_EQ(arc.DRC_ShortCheck(&both, &land), 1);
}

TEST_F(ArcContactTest, HoleMarginReachesTheChordsWhereTheNettedClearanceStops)
{
    // Below the start, the item's rectangle lies 0.3 from the arc's: within the hole margin of
    // 0.5 but beyond the netted clearance of 0.2.
    tagDRCSPEC rule;
    rule.holeMargin = 0.5;
    rule.netClearance = 0.2;
    rule.plainClearance = 0.2;
    CArc arc = Quarter();
    On(arc);
    CHole hole(CDPoint(10, -0.925), 1.0, true, 0.0, 0.0, 0.0);
    EXPECT_EQ(arc.DRC_ShortCheck(&rule, &hole), 1);
    ExpectPoints(ErrorPointsOf(rule), {CDPoint(10, 0), CDPoint(10, -0.925)});

    tagDRCSPEC forLand = rule;
    forLand.errorPoints.clear();
    CLand land(CDPoint(10, -0.925), kRoundPad);
    On(land);
    EXPECT_EQ(arc.DRC_ShortCheck(&forLand, &land), 0);
    EXPECT_TRUE(forLand.errorPoints.empty());
}

TEST_F(ArcContactTest, ArcAgainstHoleClearance)
{
    struct Case
    {
        const char* name;
        CDPoint at;
        int contact;
        int violation;
    };
    // A hole of diameter 1 below the start, hole margin 0.25: the hole touches the round end from
    // 0.625 off the start and keeps the margin from 0.875 on. A hole is no copper: only a stroke
    // over its centre is wired to it.
    const double r45 = std::sqrt(0.5);
    const Case cases[] = {
        {"centre under the stroke", CDPoint(10 * r45, 10 * r45), 1, 0},
        {"centre under the round end", CDPoint(10, -0.1), 1, 0},
        {"over the stroke's edge", CDPoint(10.5 * r45, 10.5 * r45), 1, 1},
        {"over the round end", CDPoint(10, -0.5), 1, 1},
        {"touching the round end", CDPoint(10, -0.625), 1, 1},
        {"just inside the margin", CDPoint(10, -0.75), 0, 1},
        {"exactly at the margin", CDPoint(10, -0.875), 0, 0},
        {"just outside the margin", CDPoint(10, -1.0), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CArc arc = Quarter();
        On(arc);
        CHole hole(c.at, 1.0, true, 0.0, 0.0, 0.0);
        EXPECT_EQ(arc.CheckShort(&hole), c.contact);
        tagDRCSPEC rule = drc;
        EXPECT_EQ(arc.DRC_ShortCheck(&rule, &hole), c.violation);
        EXPECT_EQ(rule.errorPoints.size(), c.violation ? 4u : 0u);
        if (c.violation && c.at.x == 10.0)
            ExpectPoints(ErrorPointsOf(rule), {CDPoint(10, 0), c.at});
        // The hole hands the pairing to the arc.
        tagDRCSPEC fromHole = drc;
        EXPECT_EQ(hole.DRC_ShortCheck(&fromHole, &arc), c.violation);
    }
}

TEST_F(ArcContactTest, ArcAgainstHoleContact)
{
    // A hole touches the stroke like a pad of its diameter, round ends included.
    CArc arc = Quarter();
    On(arc);
    CHole beside(CDPoint(10, -0.6), 1.0, true, 0.0, 0.0, 0.0);
    CHole edge(CDPoint(10, -0.625), 1.0, true, 0.0, 0.0, 0.0);
    CHole clear(CDPoint(10, -0.65), 1.0, true, 0.0, 0.0, 0.0);
    EXPECT_EQ(arc.CheckShort(static_cast<CItemBase*>(&beside)), 1);
    EXPECT_EQ(arc.CheckShort(&edge), 1);
    EXPECT_EQ(arc.CheckShort(&clear), 0);
}

TEST_F(ArcContactTest, KindsWithoutContact)
{
    CArc arc = Quarter();
    On(arc);
    CArc distant(CDPoint(100, 100), 1.0, 0.0, kPi, 0, kTrack);
    On(distant);
    tagDRCSPEC rule = drc;
    EXPECT_EQ(arc.CheckShort(static_cast<CItemBase*>(nullptr)), 0);
    EXPECT_EQ(arc.CheckShort(&distant), 0);
    EXPECT_EQ(arc.DRC_ShortCheck(&rule, &distant), 0);
    EXPECT_EQ(arc.DRC_ShortCheck(&rule, nullptr), 0);
    EXPECT_TRUE(rule.errorPoints.empty());
}

// --- Huge arcs ---

// Two arcs whose chords would number in the tens of thousands: the contact test passes over runs of
// chords that cannot reach the other arc, and must answer as testing every chord does.
class HugeArcContactTest : public ArcContactTest
{
protected:
    static constexpr int kSquareTrack = 4; // square, 0.3 wide

    HugeArcContactTest() { doc.turretTable[kSquareTrack] = tagTURRET{TURRET_SQUARE, 0.3, 0.0}; }

    struct Shape
    {
        CDPoint centre;
        double radius;
        double start, end; // degrees; equal for a circle
        int type = 0;
        int turret = kTrack;
        int startArrow = 0, endArrow = 0;
    };

    CArc Make(const Shape& s)
    {
        CArc arc(s.centre, s.radius, s.start * kDeg, s.end * kDeg, s.type, s.turret);
        arc.SetArrow(s.startArrow, s.endArrow);
        return On(arc);
    }

    struct NamedPair
    {
        const char* name;
        Shape a, b;
    };

    // Random arcs about given centres and radii: from the given start angle (degrees) or a random
    // one, a full circle one time in four, either way round, of one of the turrets, with arrows or
    // dots at times.
    struct RandomArcs
    {
        std::mt19937 random;
        std::vector<int> turrets;

        double Unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(random); }
        Shape At(const CDPoint& centre, double radius, std::optional<double> from = std::nullopt)
        {
            const int arrows[] = {0, 0, 0, 100, -100, 300};
            const double start = from ? *from : Unit() * 360.0;
            const double end = random() % 4 == 0 ? start : Unit() * 360.0;
            const int type = random() % 2 ? ARC_CW : 0;
            const int turret = turrets[random() % turrets.size()];
            const int startArrow = arrows[random() % std::size(arrows)];
            return Shape{centre, radius, start,      end,
                         type,   turret, startArrow, arrows[random() % std::size(arrows)]};
        }
    };

    // The line against the arc, both ways round, against the plain routine (the outlines); its
    // answer.
    int ExpectAsTheOutlines(CLine& line, CArc& arc)
    {
        On(line);
        const int plain = testing_support::PlainLineTouchesArc(line, arc);
        EXPECT_EQ(line.CheckShort(&arc), plain);
        EXPECT_EQ(arc.CheckShort(&line), plain);
        return plain;
    }

    // Both ways round against the plain routine; its answers, the first's chords against the
    // second arc first.
    std::pair<int, int> ExpectAsEveryChord(const Shape& a, const Shape& b)
    {
        CArc first = Make(a), second = Make(b);
        const int there = testing_support::PlainArcTouchesArc(first, second);
        const int back = testing_support::PlainArcTouchesArc(second, first);
        EXPECT_EQ(first.CheckShort(&second), there);
        EXPECT_EQ(second.CheckShort(&first), back);
        return {there, back};
    }
};

TEST_F(HugeArcContactTest, ConcentricCirclesTouchOnlyWhereTheirChordsReach)
{
    // Circles of 10^8 mm, 0.25 wide: the chords of a polyline fall 0.115 inside the circle between
    // its points, so the outer circle's chords reach an inner circle that the inner one's chords
    // do not reach.
    const struct
    {
        double gap;
        int outerChords, innerChords;
    } cases[] = {{0.2, 1, 1}, {0.3, 1, 0}, {0.5, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gap);
        const auto [outer, inner] =
            ExpectAsEveryChord({CDPoint(0, 0), 1e8 + c.gap, 0, 0}, {CDPoint(0, 0), 1e8, 0, 0});
        EXPECT_EQ(outer, c.outerChords);
        EXPECT_EQ(inner, c.innerChords);
    }
}

TEST_F(HugeArcContactTest, CopperAlongTheOtherWithinTheTestsToleranceAnswersAsEveryChord)
{
    // Circles of 10^8 mm about one centre, the inner one's chords (their ends on its circle) the gap
    // short of the outer one's copper: every one of its 65,536 chords lies within the filter's room
    // for rounding (2 µm here), or within a hair's reach, or within the crossing tolerance of a wide
    // round end beside a thin stroke. Beyond a few dozen such chords the filter narrows its room a
    // hundredfold (20 nm) and then judges whole runs of chords on their geometry: the answers stay
    // those of every chord, and the pair costs a few dozen chords.
    const double r = 1e8;
    const struct
    {
        const char* name;
        double gap;
        int turret, outerTurret;
        int touching;
    } cases[] = {
        {"a tenth of a micrometre apart", 1e-4, kTrack, kTrack, 0},
        {"a nanometre apart", 1e-6, kTrack, kTrack, 0},
        {"touching exactly", 0.0, kTrack, kTrack, 1},
        {"overlapping by a nanometre", -1e-6, kTrack, kTrack, 1},
        {"hairlines, one hair's hit reach apart and a little more", 0.025 + 1e-4, 0, 0, 0},
        {"hairlines within a hair's hit reach", 0.02, 0, 0, 1},
        {"wide round ends a micrometre from a square stroke", 1e-3, kWideTrack, kSquareTrack, 0},
        {"square ends whose corners reach over along the diagonals", 0.03, kSquareTrack, kTrack, 1},
        {"square ends short of it even along the diagonals", 0.07, kSquareTrack, kTrack, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double half = doc.turretTable[c.turret].size1 * 0.5;
        const double outerHalf = doc.turretTable[c.outerTurret].size1 * 0.5;
        const Shape inner{CDPoint(0, 0), r, 0, 0, 0, c.turret};
        const Shape outer{CDPoint(0, 0), r + half + outerHalf + c.gap, 0, 0, 0, c.outerTurret};
        EXPECT_EQ(ExpectAsEveryChord(inner, outer).first, c.touching);
    }
}

TEST_F(HugeArcContactTest, HugeArcsAnswerAsEveryChord)
{
    const double r = 1e8;
    const NamedPair cases[] = {
        {"concentric halves apart by their sweeps",
         {CDPoint(0, 0), r, 0, 180},
         {CDPoint(0, 0), r + 0.1, 180.1, 359.9}},
        {"concentric halves meeting at an end",
         {CDPoint(0, 0), r, 0, 180},
         {CDPoint(0, 0), r + 0.1, 180, 270}},
        {"circles crossing", {CDPoint(0, 0), r, 0, 0}, {CDPoint(5, 0), r, 0, 0}},
        {"arcs of crossing circles apart from the crossings",
         {CDPoint(0, 0), r, -80, 80},
         {CDPoint(5, 0), r, 100, 260}},
        {"arcs of crossing circles, one over a crossing",
         {CDPoint(0, 0), r, 60, 120},
         {CDPoint(5, 0), r, 100, 260}},
        {"circles touching outside", {CDPoint(0, 0), r, 0, 0}, {CDPoint(2 * r + 0.25, 0), r, 0, 0}},
        {"circles just apart outside", {CDPoint(0, 0), r, 0, 0}, {CDPoint(2 * r + 0.3, 0), r, 0, 0}},
        {"circle inside another off centre", {CDPoint(0, 0), r, 0, 0}, {CDPoint(0.3, 0), r - 0.6, 0, 0}},
        {"clockwise arcs", {CDPoint(0, 0), r, 200, 10, ARC_CW}, {CDPoint(0, 0), r + 0.3, 90, 300, ARC_CW}},
        {"arrow heads at the ends",
         {CDPoint(0, 0), r, 0, 0},
         {CDPoint(0, 0), r + 0.6, 10, 20, 0, kTrack, 300, 300}},
        {"dots at the ends",
         {CDPoint(0, 0), r, 0, 0},
         {CDPoint(0, 0), r + 0.4, 10, 20, 0, kTrack, -100, -100}},
        {"circles with an arrow and a dot, apart but for the ends' reach",
         {CDPoint(0, 0), r, 0, 0, 0, kTrack, 300, -100},
         {CDPoint(0, 0), r + 0.6, 0, 0, 0, kTrack, 300, -100}},
        {"a circle's arrow reaching over to another",
         {CDPoint(0, 0), r, 0, 0, 0, kTrack, 300, 0},
         {CDPoint(0, 0), r - 0.6, 0, 0}},
        {"circles of a hundred chords with arrows and dots, apart",
         {CDPoint(2.5, 2.5), 62.5, 0, 0, 0, kTrack, 300, -100},
         {CDPoint(2.5, 2.5), 60, 0, 0, 0, kTrack, 300, -100}},
        {"square turret",
         {CDPoint(0, 0), r, 0, 0, 0, kSquareTrack},
         {CDPoint(0, 0), r + 0.33, 0, 0, 0, kSquareTrack}},
        {"hairlines", {CDPoint(0, 0), r, 0, 0, 0, 0}, {CDPoint(0, 0), r + 0.04, 0, 0, 0, 0}},
        {"a small arc on a huge one", {CDPoint(0, 0), r, 0, 0}, {CDPoint(r + 1, 0), 0.9, 90, 270}},
        {"a small arc beside a huge one", {CDPoint(0, 0), r, 0, 0}, {CDPoint(r + 2, 0), 0.9, 90, 270}},
        {"far from the origin", {CDPoint(3e7, -4e7), 1e6, 0, 0}, {CDPoint(3e7, -4e7), 1e6 + 0.3, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectAsEveryChord(c.a, c.b);
    }
}

TEST_F(HugeArcContactTest, RandomArcsAnswerAsEveryChord)
{
    // Arcs from a hair to kilometres wide, near concentric to far apart, near tangent, with arrows,
    // dots and every kind of stroke.
    RandomArcs arcs{std::mt19937(5), {0, kTrack, kWideTrack, kSquareTrack, kRoundPad}};
    int touching = 0;
    for (int round = 0; round < 240; ++round) {
        const double radius = std::pow(10.0, -1.5 + arcs.Unit() * 5.5);
        const CDPoint centre(arcs.Unit() * 1e3, arcs.Unit() * 1e3);
        const double offset = radius * std::pow(10.0, -8.0 * arcs.Unit()) * (round % 3 == 0 ? 0.0 : 1.0);
        const double turn = arcs.Unit() * kTwoPi;
        const double other = round % 2 ? radius + (arcs.Unit() - 0.5) * 2.0 : radius * (0.5 + arcs.Unit());
        const Shape a = arcs.At(centre, radius);
        const Shape b =
            arcs.At(CDPoint(centre.x + offset * std::cos(turn), centre.y + offset * std::sin(turn)),
                    std::max(other, 0.01));
        SCOPED_TRACE(::testing::Message() << "round " << round);
        touching += ExpectAsEveryChord(a, b).first;
    }
    // Both answers come up often enough to mean something.
    EXPECT_GT(touching, 40);
    EXPECT_LT(touching, 200);
}

// Arcs of turrets from a nanometre to 3 mm wide: the crossing tolerance of a wide chord's round end
// against a circle nanometres wide (the thin arc's ends) reaches a few micrometres, which the
// chords passed over must stay clear of.
class ThinTurretContactTest : public HugeArcContactTest
{
protected:
    static constexpr int kNano = 5, kThin = 6, kTenth = 7, kWide = 8, kHuge = 9; // 1 nm .. 60 mm

    ThinTurretContactTest()
    {
        doc.turretTable[kNano] = tagTURRET{TURRET_ROUND, 1e-6, 0.0};
        doc.turretTable[kThin] = tagTURRET{TURRET_ROUND, 3e-6, 0.0};
        doc.turretTable[kTenth] = tagTURRET{TURRET_ROUND, 1e-4, 0.0};
        doc.turretTable[kWide] = tagTURRET{TURRET_ROUND, 3.0, 0.0};
        doc.turretTable[kHuge] = tagTURRET{TURRET_ROUND, 60.0, 0.0};
    }
};

TEST_F(ThinTurretContactTest, ThinAndWideArcsAnswerAsEveryChord)
{
    const double r = 1e4;
    const NamedPair cases[] = {
        {"a thin arc 2 mm inside a 3 mm arc",
         {CDPoint(0, 0), r, 10, 350, 0, kThin},
         {CDPoint(0, 0), r + 2, 10, 350, 0, kWide}},
        {"a 0.1 µm arc 2 mm inside",
         {CDPoint(0, 0), r, 10, 350, 0, kTenth},
         {CDPoint(0, 0), r + 2, 10, 350, 0, kWide}},
        {"a thin arc under the 3 mm stroke",
         {CDPoint(0, 0), r, 10, 350, 0, kThin},
         {CDPoint(0, 0), r + 1.4, 10, 350, 0, kWide}},
        {"a thin circle beside a 3 mm circle",
         {CDPoint(0, 0), r, 0, 0, 0, kNano},
         {CDPoint(0, 0), r + 1.5 + 1e-3, 0, 0, 0, kWide}},
        {"thin arcs with arrows and dots beside a wide one",
         {CDPoint(0, 0), r, 10, 350, 0, kThin, 300, -100},
         {CDPoint(0, 0), r + 4, 0, 0, 0, kWide}},
        {"thin arcs about nearby centres",
         {CDPoint(0, 0), r, 10, 350, 0, kThin},
         {CDPoint(1e-3, 0), r, 0, 0, 0, kNano}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectAsEveryChord(c.a, c.b);
    }

    // A circle of a 60 mm turret, its walk starting where its copper reaches farthest toward the end
    // of a thin arc, the gap short of it (a degree off the end's radius, so that the end's half
    // circle faces it): within about 40 µm the crossing tolerance takes the chord's round end, 30 mm
    // in radius, for touching the end's circle, nanometres wide. Beyond 28 µm no copper of the
    // chords reaches within the thin arc's reach of its circle.
    const Shape thinArc{CDPoint(0, 0), r, 10, 350, 0, kThin};
    const CDPoint end(r * std::cos(350 * kDeg), r * std::sin(350 * kDeg));
    const CDPoint out(std::cos(349 * kDeg), std::sin(349 * kDeg));
    const struct
    {
        double gap;
        int touching;
    } ends[] = {{1e-2, 1}, {3.8e-2, 1}, {6e-2, 0}, {1e-1, 0}};
    for (const auto& e : ends) {
        SCOPED_TRACE(e.gap);
        const double away = 70.0 + e.gap;
        const Shape circle{CDPoint(end.x - away * out.x, end.y - away * out.y), 40.0, 349, 349, 0, kHuge};
        EXPECT_EQ(ExpectAsEveryChord(thinArc, circle), std::make_pair(0, e.touching));
    }
}

TEST_F(ThinTurretContactTest, LinesAgainstArcsAnswerAsTheOutlines)
{
    // Lines of every turret about arcs of either sign of radius, with arrows and dots, from far
    // apart to within the crossing tolerance of touching; a few with a NaN end.
    RandomArcs arcs{std::mt19937(17), {kNano, kThin, kTenth, kWide, kHuge, kTrack, kSquareTrack, 0}};
    const double nan = std::nan("");
    int touching = 0;
    for (int round = 0; round < 600; ++round) {
        const double radius = std::pow(10.0, -1.0 + arcs.Unit() * 4.0);
        const Shape shape =
            arcs.At(CDPoint(arcs.Unit() * 10.0, arcs.Unit() * 10.0), round % 5 == 0 ? -radius : radius);
        CArc arc = Make(shape);
        // A line about as far from the circle as the strokes reach, along it or across it.
        const double turn = arcs.Unit() * kTwoPi, along = arcs.Unit() * kTwoPi;
        const double off = radius + (arcs.Unit() - 0.5) * 4.0 * std::pow(10.0, -4.0 * arcs.Unit());
        const CDPoint from(shape.centre.x + off * std::cos(turn), shape.centre.y + off * std::sin(turn));
        const double length = std::pow(10.0, -2.0 + arcs.Unit() * 4.0);
        CDPoint to(from.x + length * std::cos(along), from.y + length * std::sin(along));
        if (round % 97 == 0)
            to.y = nan;
        CLine line(from, to, arcs.turrets[arcs.random() % arcs.turrets.size()], 0);
        SCOPED_TRACE(::testing::Message() << "round " << round);
        touching += ExpectAsTheOutlines(line, arc);
    }
    EXPECT_GT(touching, 100);
    EXPECT_LT(touching, 500);
}

TEST_F(ThinTurretContactTest, LinesAcrossArcsOfNegativeRadiusAnswerAsTheOutlines)
{
    // An arc of negative radius stands a half turn on: its outline is one circle, which only a
    // line's round ends cross, and the copper about its ends. Lines across its circle, their ends
    // inside, outside or within a round end's reach of that circle, or by the arc's ends.
    RandomArcs arcs{std::mt19937(31), {kNano, kTenth, kWide, kTrack, kSquareTrack, 0}};
    int touching = 0;
    for (int round = 0; round < 400; ++round) {
        const double radius = std::pow(10.0, -0.5 + arcs.Unit() * 2.5);
        const Shape shape = arcs.At(CDPoint(arcs.Unit() * 10.0, arcs.Unit() * 10.0), -radius);
        CArc arc = Make(shape);
        const int turret = arcs.turrets[arcs.random() % arcs.turrets.size()];
        const double circle = radius - std::max(doc.turretTable[shape.turret].size1, 0.0) * 0.5;
        const double cap = std::max(doc.turretTable[turret].size1, 0.0) * 0.5;
        const auto at = [&](double distance, double angle) {
            return CDPoint(shape.centre.x + distance * std::cos(angle), shape.centre.y + distance * std::sin(angle));
        };
        // One end where the round end grazes the circle, or anywhere within twice the radius.
        const double graze = circle + (arcs.random() % 2 ? cap : -cap) + (arcs.Unit() - 0.5) * 1e-3;
        const CDPoint from = at(round % 3 == 0 ? graze : arcs.Unit() * 2.0 * radius, arcs.Unit() * kTwoPi);
        const CDPoint to = round % 7 == 0 ? arc.GetStartPoint() : at(arcs.Unit() * 2.0 * radius, arcs.Unit() * kTwoPi);
        CLine line(from, to, turret, 0);
        SCOPED_TRACE(::testing::Message() << "round " << round);
        touching += ExpectAsTheOutlines(line, arc);
    }
    EXPECT_GT(touching, 40);
    EXPECT_LT(touching, 360);
}

TEST_F(ThinTurretContactTest, LinesAgainstArcsOfNoNumberAnswerAsTheOutlines)
{
    // Arcs whose centre or radius is not a number, or whose centre is at infinity, whole circles or
    // not, with dots or arrow heads, against lines of every turret, with arrows and dots, over where
    // the arc would stand.
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        CDPoint centre;
        double radius;
        double start, end;
    } shapes[] = {{CDPoint(nan, 0), 1.0, 0, 180}, {CDPoint(0, nan), 1.0, 0, 180},
                  {CDPoint(0, 0), nan, 0, 180}, {CDPoint(0, 0), nan, 0, 0}, {CDPoint(nan, 0), 1.0, 0, 0},
                  {CDPoint(inf, 0), 1.0, 0, 180}, {CDPoint(0, -inf), 1.0, 0, 0}, {CDPoint(inf, 0), 1.0, nan, nan}};
    int cases = 0;
    for (const auto& shape : shapes)
        for (const int arrows : {0, -100, 300})
            for (const int type : {0, static_cast<int>(ARC_CW)})
                for (const int turret : {0, kTrack, kSquareTrack, kWide})
                    for (const int lineArrows : {0, -100, 300}) {
                        SCOPED_TRACE(::testing::Message() << "shape " << (&shape - shapes) << ", arrows " << arrows
                                                          << ", type " << type << ", turret " << turret
                                                          << ", line arrows " << lineArrows);
                        CArc arc = Make({shape.centre, shape.radius, shape.start, shape.end, type, kTrack, arrows,
                                         arrows});
                        CLine line(CDPoint(-2, 0.5), CDPoint(2, 0.5), turret, 0);
                        line.SetArrow(lineArrows, lineArrows);
                        ExpectAsTheOutlines(line, arc);
                        ++cases;
                    }
    EXPECT_EQ(cases, 576);
}

TEST_F(ThinTurretContactTest, WidthsNoTurretShouldHaveAnswerAsEveryChord)
{
    // A turret table may hold a width of 0, a negative one or one past any board.
    constexpr int kZero = 10, kNegative = 11, kVast = 13;
    doc.turretTable[kZero] = tagTURRET{TURRET_ROUND, 0.0, 0.0};
    doc.turretTable[kNegative] = tagTURRET{TURRET_ROUND, -1.0, 0.0};
    doc.turretTable[kVast] = tagTURRET{TURRET_ROUND, 1e150, 0.0};
    for (const int odd : {kZero, kNegative, kVast})
        for (const int other : {kThin, kTrack, kWide, odd})
            for (const double gap : {0.01, 0.3, 2.0}) {
                SCOPED_TRACE(::testing::Message()
                             << "turrets " << odd << " and " << other << ", gap " << gap);
                ExpectAsEveryChord({CDPoint(0, 0), 50.0, 10, 350, 0, odd, 100, -100},
                                   {CDPoint(0, 0), 50.0 + gap, 200, 100, 0, other});
            }
}

TEST_F(ThinTurretContactTest, RandomThinAndWideArcsAnswerAsEveryChord)
{
    // Arcs of tens to hundreds of chords, nearly concentric or apart, of turrets from a nanometre
    // to 3 mm, with arrows and dots, their ends near the other circle.
    RandomArcs arcs{std::mt19937(11), {kNano, kThin, kTenth, kWide, kTrack, 0}};
    int touching = 0;
    for (int round = 0; round < 160; ++round) {
        const double radius = 3.0 + arcs.Unit() * (round % 2 ? 40.0 : 400.0);
        const CDPoint centre(arcs.Unit() * 10, arcs.Unit() * 10);
        const double offset = round % 3 == 0 ? 0.0 : std::pow(10.0, -6.0 + 6.0 * arcs.Unit());
        const double turn = arcs.Unit() * kTwoPi;
        const double gap = (arcs.Unit() - 0.5) * 4.0 * std::pow(10.0, -3.0 * arcs.Unit());
        const Shape a = arcs.At(centre, radius);
        // The other starts where this one does, or anywhere.
        const Shape b =
            arcs.At(CDPoint(centre.x + offset * std::cos(turn), centre.y + offset * std::sin(turn)),
                    radius + gap, arcs.random() % 2 ? std::optional<double>(a.start) : std::nullopt);
        SCOPED_TRACE(::testing::Message() << "round " << round);
        touching += ExpectAsEveryChord(a, b).first;
    }
    EXPECT_GT(touching, 30);
    EXPECT_LT(touching, 150);
}

TEST_F(ThinTurretContactTest, RandomArcsAlongEachOtherAnswerAsEveryChord)
{
    // Arcs of a hundred to a thousand chords about one centre or nearly, the second's copper a
    // nanometre to a tenth of a millimetre off the first's, inside or out, overlapping at times:
    // many chords within the tests' tolerance of touching, so that the filter is narrowed and runs
    // of chords judged whole on their geometry.
    RandomArcs arcs{std::mt19937(23), {0, kNano, kThin, kTrack, kWide, kSquareTrack}};
    int touching = 0;
    for (int round = 0; round < 80; ++round) {
        const double radius = 100.0 * std::pow(10.0, 2.0 * arcs.Unit());
        const CDPoint centre(arcs.Unit() * 100, arcs.Unit() * 100);
        const double offset = round % 2 ? 0.0 : radius * std::pow(10.0, -12.0 + 4.0 * arcs.Unit());
        const double turn = arcs.Unit() * kTwoPi;
        const double gap = (arcs.Unit() < 0.2 ? -1.0 : 1.0) * std::pow(10.0, -6.0 + 5.0 * arcs.Unit());
        const Shape a = arcs.At(centre, radius);
        Shape b = arcs.At(CDPoint(centre.x + offset * std::cos(turn), centre.y + offset * std::sin(turn)), radius);
        const double reach = (std::max(doc.turretTable[a.turret].size1, 0.0) +
                              std::max(doc.turretTable[b.turret].size1, 0.0)) * 0.5 + gap;
        b.radius += round % 4 < 2 ? reach : -reach;
        SCOPED_TRACE(::testing::Message() << "round " << round);
        touching += ExpectAsEveryChord(a, b).first;
    }
    EXPECT_GT(touching, 10);
    EXPECT_LT(touching, 70);
}

TEST_F(HugeArcContactTest, ArcsBeyondTheRingTestAreJudgedOnTheirCircles)
{
    // An arc of tens of thousands of chords against one that no ring bound holds for (a radius past
    // 1e150, coordinates near the largest double, a negative radius, which stands for the points a
    // half turn on), and arcs whose coordinates' rounding outgrows them: judged on the two circles,
    // the strokes and the ends, at once.
    const double r = 2e150;
    const struct
    {
        const char* name;
        Shape a, b;
        int touching;
    } cases[] = {
        {"one circle twice", {CDPoint(0, 0), r, 0, 0}, {CDPoint(0, 0), r, 0, 0}, 1},
        {"concentric circles apart", {CDPoint(0, 0), r, 0, 0}, {CDPoint(0, 0), r + 1e140, 0, 0}, 0},
        {"circles crossing", {CDPoint(0, 0), r, 0, 0}, {CDPoint(1e150, 0), r, 0, 0}, 1},
        {"circles apart outside", {CDPoint(0, 0), r, 0, 0}, {CDPoint(5e150, 0), r, 0, 0}, 0},
        {"arcs of crossing circles apart from the crossings",
         {CDPoint(0, 0), r, -60, 60},
         {CDPoint(1e150, 0), r, 100, 260},
         0},
        {"arcs of crossing circles over a crossing",
         {CDPoint(0, 0), r, -80, 80},
         {CDPoint(1e150, 0), r, 100, 260},
         1},
        {"circles touching at the origin from the largest doubles",
         {CDPoint(-1e308, 0), 1e308, 0, 0},
         {CDPoint(1e308, 0), 1e308, 0, 0},
         1},
        {"a negative half meeting a half at its ends",
         {CDPoint(0, 0), 1e4, 0, 180},
         {CDPoint(0, 0), -(1e4 + 0.1), 0, 180},
         1},
        {"a negative half apart from a half",
         {CDPoint(0, 0), 1e4, 0, 180},
         {CDPoint(0, 0), -(1e4 + 0.5), 0, 180},
         0},
        {"a negative quarter over a quarter",
         {CDPoint(0, 0), 1e4, 0, 90},
         {CDPoint(0, 0), -1e4, 180, 270},
         1},
        {"a negative quarter opposite a quarter",
         {CDPoint(0, 0), 1e4, 0, 90},
         {CDPoint(0, 0), -1e4, 0, 90},
         0},
        {"a negative arc's dots reaching the other stroke",
         {CDPoint(0, 0), 1e4, 0, 90},
         {CDPoint(0, 0), -(1e4 + 0.3), 180, 190, 0, kTrack, -100, -100},
         1},
        // Coordinates whose rounding outgrows the arcs: 1e12 mm off the origin.
        {"circles far off the origin, apart", {CDPoint(0, 1e12), 50, 0, 0}, {CDPoint(0, 1e12), 52, 0, 0}, 0},
        {"circles far off the origin, crossing", {CDPoint(0, 1e12), 50, 0, 0}, {CDPoint(30, 1e12), 50, 0, 0}, 1},
        {"the same arc without dots",
         {CDPoint(0, 0), 1e4, 0, 90},
         {CDPoint(0, 0), -(1e4 + 0.3), 180, 190},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CArc first = Make(c.a), second = Make(c.b);
        EXPECT_EQ(first.CheckShort(&second), c.touching);
    }
}

TEST_F(HugeArcContactTest, LinesAgainstArcsPastTheOutlinesAreJudgedOnTheirCircles)
{
    // Lines against arcs whose radius or coordinates lie past 1e150 (their squares, which the
    // outlines' crossing tests form, overflow), and lines whose own ends lie that far: judged on the
    // circle, the strokes and the ends, at once.
    const double r = 2e150, largest = std::numeric_limits<double>::max();
    const struct
    {
        const char* name;
        Shape arc;
        CDPoint from, to;
        int touching;
    } cases[] = {
        {"a line across the circle", {CDPoint(0, 0), r, 0, 0}, CDPoint(0.5 * r, 0), CDPoint(1.5 * r, 0), 1},
        {"a line inside the circle", {CDPoint(0, 0), r, 0, 0}, CDPoint(0, 0), CDPoint(1, 1), 0},
        {"a line from inside to outside", {CDPoint(0, 0), r, 0, 0}, CDPoint(0, 0), CDPoint(0, 3 * r), 1},
        {"a tangent", {CDPoint(0, 0), r, 0, 0}, CDPoint(r, -r), CDPoint(r, r), 1},
        {"a line along the circle outside it", {CDPoint(0, 0), r, 0, 0}, CDPoint(1.001 * r, -r), CDPoint(1.001 * r, r), 0},
        {"a line across the circle outside the sweep", {CDPoint(0, 0), r, 0, 90}, CDPoint(-0.5 * r, 0), CDPoint(-1.5 * r, 0), 0},
        {"a line across the sweep", {CDPoint(0, 0), r, 0, 90}, CDPoint(0, 0), CDPoint(r, r), 1},
        {"a negative quarter, whose points lie a half turn on", {CDPoint(0, 0), -r, 0, 90}, CDPoint(0, 0), CDPoint(-r, -r), 1},
        {"a negative quarter's other side", {CDPoint(0, 0), -r, 0, 90}, CDPoint(0, 0), CDPoint(r, r), 0},
        {"the largest circle about the origin", {CDPoint(0, 0), largest, 0, 0, 0, kTrack, -100, 300}, CDPoint(-1, -1), CDPoint(1, 1), 0},
        {"the largest circle through the origin", {CDPoint(-1e308, 0), 1e308, 0, 0}, CDPoint(-1, -1), CDPoint(1, 1), 1},
        {"a circle of infinite radius", {CDPoint(0, 0.5), std::numeric_limits<double>::infinity(), 120, 120}, CDPoint(-1, -1), CDPoint(1e4, 1e4), 0},
        {"a line from past the range over a small circle", {CDPoint(0, 0), 10, 0, 0, 0, kTrack}, CDPoint(0, 10.5), CDPoint(1e160, 10.5), 0},
        {"a line from past the range on a small circle", {CDPoint(0, 0), 10, 0, 0, 0, kTrack}, CDPoint(0, 10.05), CDPoint(1e160, 10.05), 1},
        {"a line from past the range through a small arc's start dot", {CDPoint(0, 0), 10, 0, 90, 0, kTrack, -100, 0}, CDPoint(10.3, -0.1), CDPoint(-1e160, -1e160), 1},
        {"the same arc without its dot", {CDPoint(0, 0), 10, 0, 90, 0, kTrack}, CDPoint(10.3, -0.1), CDPoint(-1e160, -1e160), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CArc arc = Make(c.arc);
        CLine line(c.from, c.to, kTrack, 0);
        On(line);
        EXPECT_EQ(line.CheckShort(&arc), c.touching);
        EXPECT_EQ(arc.CheckShort(&line), c.touching);
    }
}

} // namespace
