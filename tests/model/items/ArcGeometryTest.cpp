// Arc geometry: construction from points, the angle test, crossings (arc with arc and line with
// arc), hit tests, snapping, trimming and overlap, transforms, bounds, arrows and the polyline.

#include "model/items/Arc.h"
#include "model/items/ArcPolyline.h"
#include "model/items/Line.h"

#include "model/geometry/Angles.h"
#include "model/sheet/Sheet.h"
#include "platform/J.h"
#include "tests/support/BoardItems.h"
#include "tests/support/FakeDocument.h"
#include "tests/support/PlainArcPolyline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>
#include <vector>

namespace {

// Checks both coordinates to within 1e-9. The do-while wrapper makes the macro a single statement,
// so it is safe after an unbraced if. The point expression is evaluated twice, so pass something
// without side effects.
#define EXPECT_POINT(p, px, py)                                                                              \
    do {                                                                                                     \
        EXPECT_NEAR((p).x, (px), 1e-9);                                                                      \
        EXPECT_NEAR((p).y, (py), 1e-9);                                                                      \
    } while (0)

// Each test gets a fresh fake document and sheet, so changes to the tables in one test never reach
// another.
class ArcGeometryTest : public ::testing::Test
{
protected:
    ArcGeometryTest()
    {
        // Turret 0 has no width; the hit test counts that as 0.05 and the bounds add no margin for
        // it. Turret 3 (width 0.2) gives the 0.1 margin seen in the bounds cases. Turret 4 (width
        // 0.4) gives a half width of 0.2 for the hit test.
        doc.turretTable[0] = tagTURRET{TURRET_ROUND, 0.0, 0.0};
        doc.turretTable[3] = tagTURRET{TURRET_ROUND, 0.2, 0.0};
        doc.turretTable[4] = tagTURRET{TURRET_ROUND, 0.4, 0.0};
        // The 15-degree value is the barb spread used in the arrow tests. The 250 is the name size
        // that a mirrored named arc takes on.
        doc.dims = tagDIMS{200, 15.0 * kDegToRad, 0, 100, 250};
    }

    // Centre (0, 0), radius 10, counter-clockwise from a to b degrees.
    static CArc Quarter(double a = 0.0, double b = 90.0, int type = 0, int turret = 0)
    {
        // Angles are given in degrees and converted here. The arc is not put on the board; tests
        // call On() before any method that reads the document's turret or dimension tables.
        return CArc(CDPoint(0, 0), 10.0, a * kDegToRad, b * kDegToRad, type, turret);
    }

    FakeDocument doc;
    // The sheet that ties items to the fake document, so their lookups reach doc's tables.
    CSheet board{0, 0x1, 0, &doc};

    // Returns the same item so the call can be chained.
    template <class T> T& On(T& item) { return testing_support::OnBoard(item, board); }
};

// --- Construction from points ---

TEST_F(ArcGeometryTest, ArcFromCentreAndEndPoints)
{
    CArc arc;
    On(arc);
    // Arguments are centre, start and end. The radius comes from the centre-to-start distance:
    // (1,1) to (11,1) gives 10. The end (1,-4) lies straight below the centre, so its angle is 1.5
    // pi.
    arc.SetArcPoint(CDPoint(1, 1), CDPoint(11, 1), CDPoint(1, -4));
    EXPECT_EQ(arc.GetCenter(), CDPoint(1, 1));
    EXPECT_EQ(arc.GetRadius(), 10.0);
    EXPECT_EQ(arc.GetStartAngle(), 0.0);
    EXPECT_NEAR(arc.GetEndAngle(), 1.5 * kPi, 1e-12);

    // The acos form: below the centre the angle is 2 pi minus acos.
    CArc two;
    On(two);
    // For (0,-5), acos(0) = pi/2 and the point is below the centre, so the angle is 2 pi - pi/2 =
    // 1.5 pi. For (-5,0), acos(-1) = pi directly.
    two.SetArcPoint2(CDPoint(0, 0), CDPoint(0, -5), CDPoint(-5, 0));
    EXPECT_EQ(two.GetRadius(), 5.0);
    EXPECT_NEAR(two.GetStartAngle(), 1.5 * kPi, 1e-12);
    EXPECT_NEAR(two.GetEndAngle(), kPi, 1e-12);
}

TEST_F(ArcGeometryTest, CentreOfAnArcThroughTwoPoints)
{
    // Only the direction flag of these arcs matters to CalcCenterPoint; their own centre and
    // radius are not used.
    const CArc ccw = Quarter();
    const CArc cw = Quarter(0, 90, ARC_CW);
    // Radius equal to half the chord, radius 0, and a radius that does not reach: the midpoint.
    EXPECT_POINT(ccw.CalcCenterPoint(CDPoint(0, 0), CDPoint(10, 0), 5.0), 5, 0);
    // A zero radius falls to the midpoint, as a radius too short for the chord does.
    EXPECT_POINT(ccw.CalcCenterPoint(CDPoint(0, 0), CDPoint(10, 0), 0.0), 5, 0);
    EXPECT_POINT(ccw.CalcCenterPoint(CDPoint(0, 0), CDPoint(10, 0), 2.0), 5, 0);
    // Left of p1 -> p2 for counter-clockwise, right for clockwise.
    EXPECT_POINT(ccw.CalcCenterPoint(CDPoint(0, 0), CDPoint(10, 0), 13.0), 5, 12);
    EXPECT_POINT(cw.CalcCenterPoint(CDPoint(0, 0), CDPoint(10, 0), 13.0), 5, -12);
    // Going up from (0,0) to (0,10), left is -x, so the centre is at (-12, 5).
    EXPECT_POINT(ccw.CalcCenterPoint(CDPoint(0, 0), CDPoint(0, 10), 13.0), -12, 5);
}

TEST_F(ArcGeometryTest, SetCenterKeepsTheEnds)
{
    CArc arc = Quarter();
    On(arc);
    // Both ends stay fixed, so the centre can only lie on the perpendicular bisector of the chord,
    // here y = x. The radius changes to fit.
    arc.SetCenter(CDPoint(1, 1)); // already on the bisector of the chord (10, 0)-(0, 10)
    EXPECT_POINT(arc.GetCenter(), 1, 1);
    EXPECT_POINT(arc.GetStartPoint(), 10, 0);
    EXPECT_POINT(arc.GetEndPoint(), 0, 10);
    // The line through (-2,0) parallel to the chord is x + y = -2. It meets y = x at (-1,-1), and
    // the radius grows to the distance from there to (10,0).
    arc.SetCenter(CDPoint(-2, 0)); // the parallel through it meets the bisector at (-1, -1)
    EXPECT_POINT(arc.GetCenter(), -1, -1);
    EXPECT_POINT(arc.GetStartPoint(), 10, 0);
    EXPECT_POINT(arc.GetEndPoint(), 0, 10);

    // Start and end angles are equal, so this is a full circle. With no ends to keep, SetCenter
    // leaves the centre where it is.
    CArc circle(CDPoint(0, 0), 10.0, 1.0, 1.0, 0, 0);
    On(circle);
    circle.SetCenter(CDPoint(5, 5));
    EXPECT_EQ(circle.GetCenter(), CDPoint(0, 0));
}

TEST_F(ArcGeometryTest, EndAngleSnapsToFifteenAndFortyFiveDegrees)
{
    struct Case
    {
        double degrees;
        int snap;
        double expected;
    };
    // Snap 1 steps by 15 degrees and snap 2 by 45 degrees: 22.5 lands on 15 and 23.5 on 30, 67.5
    // on 45 and 68.5 on 90. Snap 0 keeps the exact angle.
    const Case cases[] = {{22.5, 1, 15}, {23.5, 1, 30}, {67.5, 2, 45}, {68.5, 2, 90}, {33.3, 0, 33.3}};
    for (const Case& c : cases) {
        CArc arc = Quarter(0, 10);
        On(arc);
        // The point lies on the circle at the wanted angle. The end angle comes from the point's
        // direction about the centre, not its distance.
        arc.SetEndAngle(CDPoint(10 * std::cos(c.degrees * kDegToRad), 10 * std::sin(c.degrees * kDegToRad)),
                        c.snap);
        EXPECT_NEAR(arc.GetEndAngle(), c.expected * kDegToRad, 1e-9) << c.degrees << " " << c.snap;
    }
    // A point level with the centre on the left is at pi; below it the lower half.
    CArc arc = Quarter();
    On(arc);
    arc.SetEndAngle(CDPoint(-3, 0), 0);
    EXPECT_NEAR(arc.GetEndAngle(), kPi, 1e-12);
    // The result is kept in 0..2 pi, so the point below the centre gives 1.5 pi, not -pi/2.
    arc.SetEndAngle(CDPoint(0, -3), 0);
    EXPECT_NEAR(arc.GetEndAngle(), 1.5 * kPi, 1e-12);

    // The start counts its steps from the end.
    CArc start = Quarter();
    On(start);
    // The point sits 20 degrees short of the end at 90. That distance snaps to a 15-degree step,
    // giving 90 - 15 = 75.
    start.SetStartAngle(CDPoint(10 * std::cos(70 * kDegToRad), 10 * std::sin(70 * kDegToRad)), 1);
    EXPECT_NEAR(start.GetStartAngle(), 75 * kDegToRad, 1e-9);
}

TEST_F(ArcGeometryTest, MovingAnEndRemeasuresTheDimension)
{
    CArc arc = Quarter();
    On(arc);
    // Makes the arc an angle dimension, so its name is the sweep in degrees. substr skips the unit
    // sign that follows the number.
    arc.SetDimension(doc.dims);
    arc.SetEndAngle(CDPoint(-1, 1), 0);
    EXPECT_EQ(arc.GetName().substr(0, 3), "135");
    // (1,1) lies at 45 degrees, leaving 135 - 45 = 90 degrees of sweep.
    arc.SetStartAngle(CDPoint(1, 1), 0);
    EXPECT_EQ(arc.GetName().substr(0, 2), "90");
}

// --- Angle test and crossings ---

TEST_F(ArcGeometryTest, AngleTestFollowsTheDirection)
{
    const CArc ccw = Quarter();
    // Both ends of the sweep count as inside.
    EXPECT_TRUE(ccw.CheckAngle(0.0));
    EXPECT_TRUE(ccw.CheckAngle(kPi / 4));
    EXPECT_TRUE(ccw.CheckAngle(kPi / 2));
    EXPECT_FALSE(ccw.CheckAngle(kPi));
    EXPECT_FALSE(ccw.CheckAngle(-kPi / 4));
    // Angles are compared modulo a full turn, so 2 pi + pi/4 matches like pi/4.
    EXPECT_TRUE(ccw.CheckAngle(2 * kPi + kPi / 4));

    // Clockwise from 0 to 90 degrees means going down through 270 and 180.
    const CArc cw = Quarter(0, 90, ARC_CW); // the other three quarters
    EXPECT_TRUE(cw.CheckAngle(kPi));
    EXPECT_TRUE(cw.CheckAngle(-kPi / 4));
    EXPECT_FALSE(cw.CheckAngle(kPi / 4));

    // A zero sweep is a full circle and accepts any angle.
    EXPECT_TRUE(CArc(CDPoint(), 1.0, 2.0, 2.0, 0, 0).CheckAngle(5.0));
}

TEST_F(ArcGeometryTest, PointOntoTheArc)
{
    CArc arc = Quarter();
    On(arc);
    CDPoint inside(3, 4);
    // The point is pushed out along its ray from the centre: (3,4) has length 5, so scaling by
    // 10/5 gives (6,8). The result is 1 because 53 degrees lies strictly inside the sweep.
    EXPECT_EQ(arc.CrossPoint(&inside), 1);
    EXPECT_POINT(inside, 6, 8);
    // Exactly at the start angle: moved onto the arc, but it is an end.
    CDPoint atStart(15, 0);
    EXPECT_EQ(arc.CrossPoint(&atStart), 0);
    EXPECT_POINT(atStart, 10, 0);
    CDPoint outside(-5, 0);
    // At pi the point is outside the sweep. It is not moved and the result is 0.
    EXPECT_EQ(arc.CrossPoint(&outside), 0);
    EXPECT_POINT(outside, -5, 0);
}

TEST_F(ArcGeometryTest, CrossingsOfTwoCircles)
{
    CArc a(CDPoint(0, 0), 5.0, 0.0, 0.0, 0, 0);
    On(a);
    CDPoint out[2];
    CArc crossing(CDPoint(8, 0), 5.0, 0.0, 1.0, 0, 0); // the sweep is not looked at
    On(crossing);
    // Centres 8 apart with radii 5: the crossing chord sits at x = 4, and y = sqrt(25 - 16) = 3.
    // The upper point comes first.
    ASSERT_EQ(a.CrossPoint(&crossing, out), 2);
    EXPECT_POINT(out[0], 4, 3);
    EXPECT_POINT(out[1], 4, -3);
    CArc touching(CDPoint(10, 0), 5.0, 0.0, 0.0, 0, 0);
    On(touching);
    // Centres 10 apart, equal to the sum of the radii, give a single touching point.
    ASSERT_EQ(a.CrossPoint(&touching, out), 1);
    EXPECT_POINT(out[0], 5, 0);
    CArc apart(CDPoint(11, 0), 5.0, 0.0, 0.0, 0, 0);
    On(apart);
    EXPECT_EQ(a.CrossPoint(&apart, out), 0);
    CArc concentric(CDPoint(0, 0), 3.0, 0.0, 0.0, 0, 0);
    On(concentric);
    // Concentric circles give no crossing. The next case shows one circle wholly inside the other
    // gives none either.
    EXPECT_EQ(a.CrossPoint(&concentric, out), 0);
    CArc inside(CDPoint(1, 0), 1.0, 0.0, 0.0, 0, 0);
    On(inside);
    EXPECT_EQ(a.CrossPoint(&inside, out), 0);
}

TEST_F(ArcGeometryTest, ArcsCrossWithinTheirSweeps)
{
    CArc a(CDPoint(0, 0), 5.0, 0.0, kPi / 2, 0, 3);
    On(a);
    // The crossing (4, 3) lies on the other's upper left quarter, (4, -3) on its lower left one.
    EXPECT_TRUE(a.CrossAPoint(CArc(CDPoint(8, 0), 5.0, kPi / 2, kPi, 0, 3)));
    // This sweep holds only (4,-3), which lies outside a's first quarter, so the test fails.
    EXPECT_FALSE(a.CrossAPoint(CArc(CDPoint(8, 0), 5.0, kPi, 1.5 * kPi, 0, 3)));
    // Touching from outside at this start.
    EXPECT_TRUE(a.CrossAPoint(CArc(CDPoint(10, 0), 5.0, kPi / 2, 1.5 * kPi, 0, 3)));
    EXPECT_FALSE(a.CrossAPoint(CArc(CDPoint(10, 0), 5.0, -kPi / 2, kPi / 2, 0, 3)));
    // Concentric circles never cross.
    EXPECT_FALSE(a.CrossAPoint(CArc(CDPoint(0, 0), 5.0, 0.0, 0.0, 0, 3)));

    // Touching from inside: a small circle inside a large one touches it at the side away from
    // the large one's centre, and a large one round a small one at the side away from its own.
    CArc big(CDPoint(0, 0), 3.0, kPi / 2, 1.5 * kPi, 0, 3); // the left half
    On(big);
    // The centre distance of 1 equals the radius difference 3 - 2, so the circles touch once, at
    // (-3,0). That point is at pi on the big circle.
    CArc small(CDPoint(-1, 0), 2.0, 0.0, 0.0, 0, 3); // touches at (-3, 0)
    On(small);
    EXPECT_TRUE(small.CrossAPoint(big));
    EXPECT_TRUE(big.CrossAPoint(small));
    CArc right(CDPoint(0, 0), 3.0, -kPi / 2, kPi / 2, 0, 3);
    On(right);
    // The right half does not reach pi, and the result is the same whichever arc asks.
    EXPECT_FALSE(small.CrossAPoint(right));
    EXPECT_FALSE(right.CrossAPoint(small));
}

// --- Hit tests and snapping ---

TEST_F(ArcGeometryTest, PointHitWithWidthAndRoundEnds)
{
    CArc hair = Quarter(); // width 0 counts as 0.05
    On(hair);
    // The hairline tolerance is half of 0.05, so 10.02 is within 0.025 of the ring and 10.03 is
    // not.
    EXPECT_TRUE(hair.CheckPoint(CDPoint(0, 10.02)));
    EXPECT_FALSE(hair.CheckPoint(CDPoint(0, 10.03)));
    // (-10,0) is on the circle but at pi, outside the sweep.
    EXPECT_FALSE(hair.CheckPoint(CDPoint(-10, 0)));
    // Beyond the sweep but within 0.025 of an end.
    EXPECT_TRUE(hair.CheckPoint(CDPoint(10, -0.02)));
    EXPECT_FALSE(hair.CheckPoint(CDPoint(10, -0.03)));

    CArc wide = Quarter(0, 90, 0, 4); // half width 0.2
    On(wide);
    // (7.2,7.2) is about 10.18 from the centre, 0.18 off the ring, within the half width of 0.2.
    EXPECT_TRUE(wide.CheckPoint(CDPoint(7.2, 7.2)));
    // Below the start, so it is measured against the round end: its distance to (10,0) is
    // sqrt(0.01 + 0.0225), about 0.18, which hits.
    EXPECT_TRUE(wide.CheckPoint(CDPoint(9.9, -0.15)));
    // sqrt(0.0225 + 0.0225) is about 0.212, beyond the half width 0.2.
    EXPECT_FALSE(wide.CheckPoint(CDPoint(10.15, -0.15)));
}

TEST_F(ArcGeometryTest, EndSnapping)
{
    CArc arc = Quarter();
    On(arc);
    CDPoint p(9.95, 0.05);
    // (9.95,0.05) is about 0.07 from the start, within 0.2, so it is snapped onto (10,0) and 1 is
    // returned.
    EXPECT_EQ(arc.CheckItemPoint(p, 0.2), 1);
    EXPECT_POINT(p, 10, 0);
    CDPoint q(0.1, 9.95);
    EXPECT_EQ(arc.CheckItemPoint(q, 0.2), 1);
    EXPECT_POINT(q, 0, 10);
    // Too far from the end, or off the ring by more than the width (0.1 for a hairline).
    CDPoint far(7.07, 7.07);
    // On the ring at 45 degrees, about 7.6 from either end, beyond the tolerance of 1. The point
    // is left unchanged.
    EXPECT_EQ(arc.CheckItemPoint(far, 1.0), 0);
    EXPECT_POINT(far, 7.07, 7.07);
    CDPoint offRing(9.85, 0);
    // Only 0.15 from the start, but 0.15 off the ring, so it is rejected despite the generous
    // tolerance.
    EXPECT_EQ(arc.CheckItemPoint(offRing, 1.0), 0);
}

// --- Trimming and overlap ---

TEST_F(ArcGeometryTest, TrimKeepsThePickedPart)
{
    CArc arc = Quarter(0, 180);
    On(arc);
    // SetFxRatio records the picked point, which decides which side of a cut survives. 45 degrees
    // of a 180-degree sweep is a quarter.
    arc.SetFxRatio(CDPoint(10 * std::cos(kPi / 4), 10 * std::sin(kPi / 4))); // a quarter of the sweep
    // The pick lies between the start and the cut at 90 degrees, so the start side is kept and the
    // end moves; 2 reports that the end changed.
    EXPECT_EQ(arc.TrimPoint(CDPoint(0, 10), CDPoint(0, 10)), 2);
    EXPECT_EQ(arc.GetStartAngle(), 0.0);
    EXPECT_NEAR(arc.GetEndAngle(), kPi / 2, 1e-12);

    CArc other = Quarter(0, 180);
    On(other);
    other.SetFxRatio(CDPoint(-7, 7)); // three quarters
    // The pick at 135 degrees lies past the cut, so the end side is kept and the start moves to
    // 90; the result is 1.
    EXPECT_EQ(other.TrimPoint(CDPoint(0, 10), CDPoint(0, 10)), 1);
    EXPECT_NEAR(other.GetStartAngle(), kPi / 2, 1e-12);
    EXPECT_NEAR(other.GetEndAngle(), kPi, 1e-12);

    // Cut by a line y = 5: of its two crossings the one beyond the picked top is taken.
    CArc cut = Quarter(0, 180);
    On(cut);
    cut.SetFxRatio(CDPoint(0, 10));
    // The line y = 5 meets the circle at (+-sqrt(75), 5), which are 30 and 150 degrees, since 10
    // cos 30 degrees = sqrt(75).
    const double x = std::sqrt(75.0);
    EXPECT_EQ(cut.TrimPoint(CDPoint(x, 5), CDPoint(-x, 5)), 2);
    EXPECT_EQ(cut.GetStartAngle(), 0.0);
    EXPECT_NEAR(cut.GetEndAngle(), 150 * kDegToRad, 1e-9);
}

TEST_F(ArcGeometryTest, TrimOpensAFullCircleAroundThePickedPoint)
{
    CArc upper(CDPoint(0, 0), 10.0, 0.0, 0.0, 0, 0);
    On(upper);
    upper.SetFxRatio(CDPoint(0, 10));
    // A full circle has no ends, so both are set around the half holding the pick; 3 reports that
    // both changed. The pick (0,10) gives 0..pi.
    EXPECT_EQ(upper.TrimPoint(CDPoint(10, 0), CDPoint(-10, 0)), 3);
    EXPECT_EQ(upper.GetStartAngle(), 0.0);
    EXPECT_NEAR(upper.GetEndAngle(), kPi, 1e-12);

    CArc lower(CDPoint(0, 0), 10.0, 0.0, 0.0, 0, 0);
    On(lower);
    lower.SetFxRatio(CDPoint(0, -10));
    EXPECT_EQ(lower.TrimPoint(CDPoint(10, 0), CDPoint(-10, 0)), 3);
    // The pick below gives pi going counter-clockwise to 0, and the end is stored as 0.0, not 2
    // pi.
    EXPECT_NEAR(lower.GetStartAngle(), kPi, 1e-12);
    EXPECT_EQ(lower.GetEndAngle(), 0.0);
}

TEST_F(ArcGeometryTest, TrimArcLeavesTheOuterBoundary)
{
    CArc a(CDPoint(0, 0), 5.0, 0.0, 0.0, 0, 0);
    On(a);
    CArc b(CDPoint(8, 0), 5.0, 0.0, 0.0, 0, 0);
    On(b);
    // Both full circles are cut to the parts outside each other, and 3 is returned. The crossings
    // are (4,+-3), at +-atan2(3,4), about 37 degrees, on a.
    EXPECT_EQ(a.TrimArc(&b), 3);
    const double x = std::atan2(3.0, 4.0);
    EXPECT_NEAR(a.GetStartAngle(), x, 1e-12);
    EXPECT_NEAR(a.GetEndAngle(), 2 * kPi - x, 1e-12);
    // On b the same crossings are at pi +- x. Counter-clockwise from pi + x to pi - x goes round
    // through 0, the side away from a.
    EXPECT_NEAR(b.GetStartAngle(), kPi + x, 1e-9);
    EXPECT_NEAR(b.GetEndAngle(), kPi - x, 1e-9);
    EXPECT_POINT(b.GetStartPoint(), 4, -3);
    EXPECT_POINT(b.GetEndPoint(), 4, 3);

    CArc c(CDPoint(0, 0), 5.0, 1.0, 2.0, 0, 0);
    On(c);
    CArc far(CDPoint(20, 0), 5.0, 1.0, 2.0, 0, 0);
    On(far);
    // Circles 20 apart never meet, so 0 is returned and neither arc changes.
    EXPECT_EQ(c.TrimArc(&far), 0);
    EXPECT_EQ(c.GetStartAngle(), 1.0);
    EXPECT_EQ(far.GetStartAngle(), 1.0);
}

TEST_F(ArcGeometryTest, OverlapOfTwoSweeps)
{
    struct Case
    {
        double a1, b1, a2, b2; // degrees: this, other
        int result;
        double ra, rb; // this afterwards
        double oa, ob; // the other afterwards
    };
    // Columns: this sweep, the other sweep, result, this afterwards, other afterwards, all in
    // degrees. With 1, this is cut to the common part and the other stays. With 2, this keeps
    // 0..90 and the other keeps 180..270, one overlap each.
    const Case cases[] = {
        {0, 270, 180, 90, 2, 0, 90, 180, 270},  // each holds the other's start: two pieces
        {0, 90, 180, 270, 0, 0, 90, 180, 270},  // apart
        {0, 180, 90, 270, 1, 90, 180, 90, 270}, // the other holds this end
        {0, 270, 90, 180, 1, 90, 180, 90, 180}, // the other inside this
        {0, 90, 270, 180, 1, 0, 90, 270, 180},  // this inside the other
        {0, 180, 270, 90, 1, 0, 90, 270, 90},   // the other holds this start
    };
    for (const Case& c : cases) {
        CArc self = Quarter(c.a1, c.b1);
        On(self);
        CArc other = Quarter(c.a2, c.b2);
        On(other);
        // AndArc changes both arcs in place, so each case builds fresh arcs.
        EXPECT_EQ(self.AndArc(&other), c.result) << c.a1 << " " << c.a2;
        EXPECT_NEAR(self.GetStartAngle(), c.ra * kDegToRad, 1e-9) << c.a1 << " " << c.a2;
        EXPECT_NEAR(self.GetEndAngle(), c.rb * kDegToRad, 1e-9) << c.a1 << " " << c.a2;
        EXPECT_NEAR(other.GetStartAngle(), c.oa * kDegToRad, 1e-9) << c.a1 << " " << c.a2;
        EXPECT_NEAR(other.GetEndAngle(), c.ob * kDegToRad, 1e-9) << c.a1 << " " << c.a2;
    }
    // Full circles: the other's circle keeps this; this circle takes the other's sweep.
    CArc part = Quarter(10, 20);
    On(part);
    CArc circle(CDPoint(), 10.0, 1.0, 1.0, 0, 0);
    On(circle);
    // The circle holds all of 10..20, so the part keeps its sweep.
    EXPECT_EQ(part.AndArc(&circle), 1);
    EXPECT_NEAR(part.GetStartAngle(), 10 * kDegToRad, 1e-12);
    // Asked from the circle's side, the circle takes the part's 10..20 sweep.
    EXPECT_EQ(circle.AndArc(&part), 1);
    EXPECT_NEAR(circle.GetEndAngle(), 20 * kDegToRad, 1e-12);
}

// --- Transforms ---

TEST_F(ArcGeometryTest, OffsetMovesTheWholeArcOrTheMarkedEnd)
{
    CArc arc(CDPoint(1, 1), 2.0, 0.0, 1.0, 0, 0);
    On(arc);
    // The bounds are read once before the move, so the later check shows they follow the offset.
    arc.GetBoundingRect();
    arc.Offset(CDPoint(2, 3), 0);
    EXPECT_EQ(arc.GetCenter(), CDPoint(3, 4));
    EXPECT_EQ(arc.GetStartAngle(), 0.0);
    // The sweep 0..1 rad is leftmost at its end point, cx + r cos(1). Turret 0 adds no margin.
    EXPECT_NEAR(arc.GetBoundingRect().left, 3.0 + 2 * std::cos(1.0), 1e-9);

    CArc end = Quarter();
    On(end);
    // Marks the end (2), so Offset changes only the end angle. The centre and start stay.
    end.SetCheck(2, true);
    end.Offset(CDPoint(-5, 5), 0);
    EXPECT_EQ(end.GetCenter(), CDPoint(0, 0));
    EXPECT_NEAR(end.GetEndAngle(), 135 * kDegToRad, 1e-12);

    // Increments: the marked end moves by d, snapped as given by Offset's rules.
    CArc start = Quarter();
    On(start);
    // Marks the start (1). (10,0) + (0,10) = (10,10), which is at 45 degrees.
    start.SetCheck(1, true);
    start.OffsetInc(CDPoint(0, 10));
    EXPECT_NEAR(start.GetStartAngle(), 45 * kDegToRad, 1e-12);
    CArc whole = Quarter();
    On(whole);
    // With nothing marked, the increment moves the centre.
    whole.OffsetInc(CDPoint(1, 0));
    EXPECT_EQ(whole.GetCenter(), CDPoint(1, 0));
}

TEST_F(ArcGeometryTest, RotateMirrorAndScale)
{
    CArc arc(CDPoint(10, 0), 1.0, 0.0, kPi / 2, 0, 0);
    On(arc);
    // Rotating about the origin by pi/2 moves (10,0) to (0,10) and adds pi/2 to both angles.
    arc.Rotate(CDPoint(0, 0), kPi / 2);
    EXPECT_POINT(arc.GetCenter(), 0, 10);
    EXPECT_NEAR(arc.GetStartAngle(), kPi / 2, 1e-12);
    EXPECT_NEAR(arc.GetEndAngle(), kPi, 1e-12);

    // Mirrors turn the direction; the points are mirrored and the sweep stays.
    CArc mx(CDPoint(5, 0), 1.0, 0.0, kPi / 2, 0, 0);
    On(mx);
    // Bounds are read before the mirror, so the later check sees them refreshed.
    mx.GetBoundingRect();
    // Mirrors about x = 0: (6,0) becomes (-6,0), and (5,1) becomes (-5,1).
    mx.MirrorX(0.0);
    EXPECT_TRUE(mx.IsCW());
    EXPECT_POINT(mx.GetCenter(), -5, 0);
    EXPECT_POINT(mx.GetStartPoint(), -6, 0);
    EXPECT_POINT(mx.GetEndPoint(), -5, 1);
    EXPECT_NEAR(mx.GetAngle(), kPi / 2, 1e-12);
    EXPECT_NEAR(mx.GetBoundingRect().left, -6.0, 1e-12);

    CArc my(CDPoint(0, 5), 1.0, 0.0, kPi / 2, 0, 0);
    On(my);
    // Mirrors about y = 0: the start (1,5) becomes (1,-5), and the end (0,6) becomes (0,-6).
    my.MirrorY(0.0);
    EXPECT_TRUE(my.IsCW());
    EXPECT_POINT(my.GetStartPoint(), 1, -5);
    EXPECT_POINT(my.GetEndPoint(), 0, -6);
    EXPECT_NEAR(my.GetAngle(), kPi / 2, 1e-12);

    // A named arc becomes an angle dimension of the current style.
    CArc named = Quarter();
    On(named);
    named.SetName("L", 100, true);
    named.MirrorX(0.0);
    EXPECT_TRUE(named.IsAutoAng());
    // The size comes from the document's dimension settings (250), not the 100 passed to SetName.
    EXPECT_EQ(named.GetNameText()->GetSize(), 250);
    // The name becomes the sweep in degrees followed by the degree sign, replacing the "L".
    EXPECT_EQ(named.GetName(), std::string("90") + _J("°"));

    CArc scaled(CDPoint(1, 0), 1.0, 0.0, kPi / 2, 0, 0);
    On(scaled);
    // Scaling by 2 about the origin doubles the centre's distance and the radius; the angles stay.
    scaled.Scale(CDPoint(0, 0), CDSize(2, 2));
    EXPECT_POINT(scaled.GetCenter(), 2, 0);
    EXPECT_NEAR(scaled.GetRadius(), 2.0, 1e-12);
    EXPECT_NEAR(scaled.GetEndAngle(), kPi / 2, 1e-12);
}

// --- Bounds ---

TEST_F(ArcGeometryTest, BoundsHoldTheEndsAndTheAxisPointsWithinTheSweep)
{
    struct Case
    {
        double a, b;
        int type;
        CDRect expected;
    };
    // The ends of the 45..135 case are at (+-s, s).
    const double s = 10 * std::cos(kPi / 4);
    // Each rectangle adds turret 3's 0.1 half width on every side. Top holds the smallest y.
    const Case cases[] = {
        {0, 90, 0, CDRect(-0.1, -0.1, 10.1, 10.1)},
        {0, 90, ARC_CW, CDRect(-10.1, -10.1, 10.1, 10.1)},
        {45, 135, 0, CDRect(-s - 0.1, s - 0.1, s + 0.1, 10.1)},
        {135, 45, ARC_CW, CDRect(-s - 0.1, s - 0.1, s + 0.1, 10.1)},
        {30, 30, 0, CDRect(-10.1, -10.1, 10.1, 10.1)},
    };
    for (const Case& c : cases) {
        CArc arc = Quarter(c.a, c.b, c.type, 3);
        On(arc);
        const CDRect r = arc.GetBoundingRect();
        EXPECT_NEAR(r.left, c.expected.left, 1e-9) << c.a << " " << c.b;
        EXPECT_NEAR(r.top, c.expected.top, 1e-9) << c.a << " " << c.b;
        EXPECT_NEAR(r.right, c.expected.right, 1e-9) << c.a << " " << c.b;
        EXPECT_NEAR(r.bottom, c.expected.bottom, 1e-9) << c.a << " " << c.b;
    }
    CArc circle = Quarter(30, 30);
    On(circle);
    // For this full circle GetAngle gives 30 degrees in radians, not 0 or 2 pi.
    EXPECT_EQ(circle.GetAngle(), 30 * kDegToRad);
}

TEST_F(ArcGeometryTest, ArrowHeadsEnlargeTheBoundsButDotsDoNot)
{
    CArc plain = Quarter(0, 90, 0, 3);
    On(plain);
    const CDRect base = plain.GetBoundingRect();

    CArc dotted = Quarter(0, 90, 0, 3);
    On(dotted);
    // Negative values are dots. Their size does not reach the bounds.
    dotted.SetArrow(-300, -300);
    EXPECT_EQ(dotted.GetBoundingRect(), base);

    CArc headed = Quarter(0, 90, 0, 3);
    On(headed);
    headed.SetArrow(0, 500); // at (0, 10), barbs 5 long leaning back along the arc
    CDPoint pts[3];
    // Index 2 is the end's arrow. pts[0] is the tip, and pts[1], pts[2] are the barb ends.
    headed.CalcArrowPoint(2, pts);
    EXPECT_POINT(pts[0], 0, 10);
    // 500 gives barbs 5 long. The shift 500 x 0.005 / 10 = 0.25 tilts the axis back along the arc,
    // here pi/2 - pi/2 - 0.25.
    const double axis = -0.25; // the end angle - pi/2 - 500 x 0.005 / 10
    EXPECT_POINT(pts[1], 5 * std::cos(axis + 15 * kDegToRad), 10 + 5 * std::sin(axis + 15 * kDegToRad));
    EXPECT_POINT(pts[2], 5 * std::cos(axis - 15 * kDegToRad), 10 + 5 * std::sin(axis - 15 * kDegToRad));
    // The higher barb's y plus turret 3's 0.1 margin makes the bottom.
    EXPECT_NEAR(headed.GetBoundingRect().bottom, 10 + 5 * std::sin(axis + 15 * kDegToRad) + 0.1, 1e-9);
}

TEST_F(ArcGeometryTest, ArrowHeadsFollowTheDirection)
{
    CArc ccw = Quarter(0, 90);
    On(ccw);
    ccw.SetArrow(100, 0);
    CDPoint pts[3];
    // Index 1 is the start's arrow. 100 gives barbs 1 long and a tilt of 100 x 0.005 / 10 = 0.05
    // on this radius 10.
    ccw.CalcArrowPoint(1, pts);
    const double axis = kPi / 2 + 0.05;
    EXPECT_POINT(pts[0], 10, 0);
    EXPECT_POINT(pts[1], 10 + std::cos(axis + 15 * kDegToRad), std::sin(axis + 15 * kDegToRad));

    CArc cw = Quarter(0, 90, ARC_CW);
    On(cw);
    cw.SetArrow(100, 0);
    cw.CalcArrowPoint(1, pts);
    // Clockwise, the axis points the other way, so the tilt is subtracted.
    const double back = -kPi / 2 - 0.05;
    EXPECT_POINT(pts[2], 10 + std::cos(back - 15 * kDegToRad), std::sin(back - 15 * kDegToRad));

    CLine first, second;
    // Two lines from the tip: the first starts at the tip, and the second ends at the barb pts[2].
    cw.GetStartArrowLine(&first, &second);
    EXPECT_POINT(first.GetStartPoint(), 10, 0);
    EXPECT_POINT(second.GetEndPoint(), pts[2].x, pts[2].y);
    EXPECT_EQ(first.GetType(), 0);

    // -100 gives a dot radius of 0.25, and one more unit gives 0.26.
    EXPECT_NEAR(CArc::GetDotRadius(-100), 0.25, 1e-12);
    EXPECT_NEAR(CArc::GetDotRadius(-101), 0.26, 1e-12);
}

// --- Polyline ---

TEST_F(ArcGeometryTest, PolylineOfACounterClockwiseQuarterCircle)
{
    const CArc arc = Quarter();
    // For radius 10 the step is 2 acos(0.995), about 0.2 rad.
    const double step = 2 * std::acos(0.995);
    // With a null buffer, MakePoint returns the capacity to allocate: the number of whole steps (7
    // for a quarter) plus 4. Filling returns the true count, 9 here.
    EXPECT_EQ(ArcPolyline::MakePoint(arc, nullptr), static_cast<int>((kPi / 2) / step) + 4);
    std::vector<tagDPOINT> pts(static_cast<std::size_t>(ArcPolyline::MakePoint(arc, nullptr)));
    ASSERT_EQ(ArcPolyline::MakePoint(arc, pts.data()), 9);
    // Points i = 0..7 sit at exact multiples of the step; the last point is the exact end rather
    // than another step.
    for (int i = 0; i < 8; ++i)
        EXPECT_POINT(pts[static_cast<std::size_t>(i)], 10 * std::cos(i * step), 10 * std::sin(i * step));
    EXPECT_POINT(pts[8], 0, 10);
}

TEST_F(ArcGeometryTest, PolylineStepIsCappedAtAnEighthTurn)
{
    // At this small radius the step would be larger than pi/4, so pi/4 is used: 0, 45, 90, then
    // the end at 100 degrees.
    const CArc arc(CDPoint(0, 0), 0.5, 0.0, 100 * kDegToRad, 0, 0);
    std::vector<tagDPOINT> pts(static_cast<std::size_t>(ArcPolyline::MakePoint(arc, nullptr)));
    ASSERT_EQ(ArcPolyline::MakePoint(arc, pts.data()), 4);
    EXPECT_POINT(pts[0], 0.5, 0);
    EXPECT_POINT(pts[1], 0.5 * std::cos(kPi / 4), 0.5 * std::sin(kPi / 4));
    EXPECT_POINT(pts[2], 0, 0.5);
    EXPECT_POINT(pts[3], 0.5 * std::cos(100 * kDegToRad), 0.5 * std::sin(100 * kDegToRad));
}

TEST_F(ArcGeometryTest, AbsurdRadiusKeepsThePolylineBounded)
{
    // A circle of 1e12 mm (a damaged file) once asked for billions of points.
    const CArc arc(CDPoint(0, 0), 1e12, 0.0, 0.0, 0, 0);
    const int count = ArcPolyline::MakePoint(arc, nullptr);
    EXPECT_GT(count, 0);
    // The count stays within 65536 points plus the 4 spare slots.
    EXPECT_LE(count, 65536 + 4);
    // For this circle the segment list is three shorter than the capacity.
    EXPECT_EQ(ArcPolyline::GetSegmentPoints(arc).size(), static_cast<std::size_t>(count) - 3);
}

TEST_F(ArcGeometryTest, PolylineIsThePlainWalkPointForPoint)
{
    // Arcs of every size (none, tiny, board sized, huge enough for the point cap), both
    // directions, full circles and near-full sweeps, ends a hair apart and angles beyond a turn;
    // walked both ways. Every point must be the plain walk's, bit for bit.
    std::mt19937 random(11);
    // A fixed seed keeps every run the same.
    std::uniform_real_distribution<double> angle(0.0, kTwoPi), unit(0.0, 1.0);
    // 0.04 is below the polyline threshold seen later, 0.05 sits at its edge, and 0.0500001 is
    // just above it.
    const double radii[] = {0.04, 0.05, 0.0500001, 0.3, 1.0, 10.0, 1234.5, 1e5};
    const double huge[] = {1e8, 1e12};
    for (int round = 0; round < 300; ++round) {
        // A few rounds at the point cap; the rest at every size below it.
        const double radius = round < 14
                                  ? huge[round % 2]
                                  : radii[round % std::size(radii)] * (round < 40 ? 1.0 : 0.5 + unit(random));
        const double start = angle(random);
        double end = angle(random);
        // round % 7 chooses the sweep shape. Other remainders keep two random angles.
        switch (round % 7) {
        case 1:
            end = start;
            break; // a circle
        case 2:
            end = start + 0.0005;
            break; // a circle by the tolerance
        case 3:
            end = start + kTwoPi - 1e-7;
            break; // all but a hair
        case 4:
            end = start + 1e-7;
            break; // a hair
        default:
            break;
        }
        // Odd rounds are clockwise.
        CArc arc(CDPoint(unit(random) * 100.0, -50.0), radius, start, end, round % 2 ? ARC_CW : 0, 3);
        // Every eleventh round, offset 5, pushes the end 3 rad further so the stored end can
        // exceed a turn.
        if (round % 11 == 5)
            arc.SetEndAngle(arc.GetEndAngle() + 3.0); // beyond a turn, as stored unnormalised
        SCOPED_TRACE(::testing::Message() << "round " << round << " radius " << radius);

        const std::vector<CDPoint> plain = testing_support::PlainArcPolyline(arc, false);
        const int count = ArcPolyline::MakePoint(arc, nullptr);
        // At least one slot, so data() is valid even when the count is 0.
        std::vector<tagDPOINT> points(static_cast<std::size_t>(std::max(count, 1)));
        ASSERT_EQ(ArcPolyline::MakePoint(arc, points.data()), static_cast<int>(plain.size()));
        for (std::size_t i = 0; i < plain.size(); ++i)
            ASSERT_TRUE(points[i].x == plain[i].x && points[i].y == plain[i].y) << "point " << i;
        const std::vector<CDPoint> segments = ArcPolyline::GetSegmentPoints(arc);
        // An arc too small for a polyline still yields its two ends as a single segment.
        if (plain.empty()) {
            EXPECT_EQ(segments.size(), 2u);
        } else {
            ASSERT_EQ(segments.size(), plain.size());
            for (std::size_t i = 0; i < plain.size(); ++i)
                ASSERT_TRUE(segments[i].x == plain[i].x && segments[i].y == plain[i].y)
                    << "segment point " << i;
        }

        // Walked from the end, as a chained surface outline draws it.
        arc.ModifyType(ARC_SWAPPED, ARC_SWAPPED);
        const std::vector<CDPoint> back = testing_support::PlainArcPolyline(arc, true);
        std::vector<CPoint> drawn(
            static_cast<std::size_t>(std::max(ArcPolyline::MakeIntPoint(arc, nullptr, 100), 1)));
        ASSERT_EQ(ArcPolyline::MakeIntPoint(arc, drawn.data(), 100), static_cast<int>(back.size()));
        for (std::size_t i = 0; i < back.size(); ++i)
            ASSERT_EQ(drawn[i], back[i].IntPoint(100)) << "point " << i;
    }
}

TEST_F(ArcGeometryTest, ArcTooSmallForAPolylineIsOneSegment)
{
    // Radius 0.04 is too small for a polyline, so the point count is 0.
    const CArc arc(CDPoint(1, 1), 0.04, 0.0, kPi / 2, 0, 3);
    EXPECT_EQ(ArcPolyline::MakePoint(arc, nullptr), 0);
    tagDPOINT unused{};
    // Even with a buffer, nothing is written and the count stays 0.
    EXPECT_EQ(ArcPolyline::MakePoint(arc, &unused), 0);
    const std::vector<CDPoint> seg = ArcPolyline::GetSegmentPoints(arc);
    ASSERT_EQ(seg.size(), 2u);
    EXPECT_POINT(seg[0], 1.04, 1);
    EXPECT_POINT(seg[1], 1, 1.04);

    CArc withId = arc;
    On(withId);
    withId.SetID(9);
    CSheet sheet;
    // ConvertLine adds one straight line for the chord. It keeps the arc's turret and ID.
    EXPECT_TRUE(withId.ConvertLine(sheet));
    ASSERT_EQ(sheet.GetItemCount(), 1);
    const CLine* line = sheet.GetHeadLine();
    EXPECT_POINT(line->GetStartPoint(), 1.04, 1);
    EXPECT_POINT(line->GetEndPoint(), 1, 1.04);
    EXPECT_EQ(line->GetTurretNo(), 3);
    EXPECT_EQ(line->GetID(), 9u);
}

TEST_F(ArcGeometryTest, ClockwiseAndFullCirclePolylines)
{
    // Clockwise from 90 to 0: the walk steps down from pi/2 by the same step and ends exactly at
    // (10,0).
    const CArc cw = Quarter(90, 0, ARC_CW);
    std::vector<tagDPOINT> pts(static_cast<std::size_t>(ArcPolyline::MakePoint(cw, nullptr)));
    ASSERT_EQ(ArcPolyline::MakePoint(cw, pts.data()), 9);
    EXPECT_POINT(pts[0], 0, 10);
    EXPECT_POINT(pts[1], 10 * std::cos(kPi / 2 - 2 * std::acos(0.995)),
                 10 * std::sin(kPi / 2 - 2 * std::acos(0.995)));
    EXPECT_POINT(pts[8], 10, 0);

    // A full circle goes all the way round, also with its angles a little apart either way.
    for (const double end : {0.0, 0.0005, -0.0005}) {
        for (const int type : {0, static_cast<int>(ARC_CW)}) {
            const CArc circle(CDPoint(0, 0), 10.0, 1.0, 1.0 + end, type, 0);
            std::vector<tagDPOINT> ring(static_cast<std::size_t>(ArcPolyline::MakePoint(circle, nullptr)));
            const int n = ArcPolyline::MakePoint(circle, ring.data());
            // A full turn at step 0.2 rad needs about 31.4 steps, so at least 32 points.
            EXPECT_GE(n, 32) << end << " " << type;
            // The filled count never exceeds the capacity from the null call.
            EXPECT_LE(n, static_cast<int>(ring.size()));
        }
    }
}

TEST_F(ArcGeometryTest, DevicePolylineRunsBackwardsWhenSwapped)
{
    const CArc forward = Quarter();
    const CArc backward = Quarter(0, 90, ARC_SWAPPED);
    std::vector<CPoint> a(static_cast<std::size_t>(ArcPolyline::MakeIntPoint(forward, nullptr, 100)));
    std::vector<CPoint> b(static_cast<std::size_t>(ArcPolyline::MakeIntPoint(backward, nullptr, 100)));
    ASSERT_EQ(ArcPolyline::MakeIntPoint(forward, a.data(), 100), 9);
    ASSERT_EQ(ArcPolyline::MakeIntPoint(backward, b.data(), 100), 9);
    // At scale 100, (10,0) becomes (1000,0).
    EXPECT_EQ(a[0], CPoint(1000, 0));
    EXPECT_EQ(a[8], CPoint(0, 1000));
    // The swapped arc lists the same 9 points in reverse.
    EXPECT_EQ(b[0], CPoint(0, 1000));
    EXPECT_EQ(b[8], CPoint(1000, 0));
}

TEST_F(ArcGeometryTest, ConvertLineAndGerberLength)
{
    CArc arc = Quarter(0, 90, 0, 3);
    On(arc);
    arc.SetID(5);
    CSheet sheet;
    // One line already on the sheet shows that ConvertLine appends after existing items.
    sheet.NewLine(CDPoint(0, 0), CDPoint(1, 0), 0, 0);
    EXPECT_TRUE(arc.ConvertLine(sheet));
    // The 9 polyline points make 8 chained lines.
    EXPECT_EQ(sheet.GetItemCount(), 1 + 8);
    POSITION pos = sheet.GetFirstLinePos();
    // Skips the line that was already there.
    sheet.GetNextLine(pos);
    CDPoint previous(10, 0);
    while (pos) {
        const CLine* line = sheet.GetNextLine(pos);
        EXPECT_EQ(line->GetStartPoint(), previous);
        EXPECT_EQ(line->GetTurretNo(), 3);
        EXPECT_EQ(line->GetID(), 5u);
        previous = line->GetEndPoint();
    }
    EXPECT_POINT(previous, 0, 10);

    arc.SetArrow(100, -50);
    // A quarter of radius 10 is 5 pi long; the arrow and dot add 2.0 between them.
    EXPECT_NEAR(arc.GetGerbarLength(), 5 * kPi + 2.0, 1e-12);
    // Equal angles make a full circle, so the length is 2 pi r.
    EXPECT_NEAR(CArc(CDPoint(), 1.0, 2.0, 2.0, 0, 0).GetGerbarLength(), 2 * kPi, 1e-12);
}

// --- Line with arc ---

TEST_F(ArcGeometryTest, InfiniteLineWithCircle)
{
    CLine line(CDPoint(0, 0), CDPoint(10, 0), 0, 0);
    On(line);
    CDPoint out[2];
    CArc crossing(CDPoint(5, 3), 5.0, 0.0, 1.0, 0, 0); // the sweep is not looked at
    On(crossing);
    // The line and the arc are both taken whole: y = 0 meets the circle where x = 5 +- sqrt(25 -
    // 9), giving 9 and 1, larger x first.
    ASSERT_EQ(line.CrossPoint(&crossing, out), 2);
    EXPECT_POINT(out[0], 9, 0);
    EXPECT_POINT(out[1], 1, 0);
    CArc tangent(CDPoint(5, 5), 5.0, 0.0, 0.0, 0, 0);
    On(tangent);
    // Centre (5,5) with radius 5 touches y = 0 once, at (5,0).
    ASSERT_EQ(line.CrossPoint(&tangent, out), 1);
    EXPECT_POINT(out[0], 5, 0);
    CArc far(CDPoint(5, 10), 5.0, 0.0, 0.0, 0, 0);
    On(far);
    EXPECT_EQ(line.CrossPoint(&far, out), 0);
    // Beyond the segment's ends still counts.
    CArc beyond(CDPoint(30, 0), 5.0, 0.0, 0.0, 0, 0);
    On(beyond);
    // The line is treated as infinite, so a circle past its end still gives 2 crossings.
    EXPECT_EQ(line.CrossPoint(&beyond, out), 2);

    CLine up(CDPoint(0, 0), CDPoint(0, 10), 0, 0);
    On(up);
    CArc side(CDPoint(3, 5), 5.0, 0.0, 0.0, 0, 0);
    On(side);
    // x = 0 meets the circle at y = 5 +- 4, the higher crossing first.
    ASSERT_EQ(up.CrossPoint(&side, out), 2);
    EXPECT_POINT(out[0], 0, 9);
    EXPECT_POINT(out[1], 0, 1);
}

TEST_F(ArcGeometryTest, ScanLineWithArc)
{
    CLine scan(CDPoint(0, 0), CDPoint(20, 0), 0, 0);
    On(scan);
    CDPoint out[2];
    // With both crossings found the result is 3. y = 0 is 3 below the centre, giving x = 10 +- 4,
    // left first for a full circle.
    EXPECT_EQ(scan.CrossXPoint(CArc(CDPoint(10, 3), 5.0, 0.0, 0.0, 0, 0), out), 3);
    EXPECT_NEAR(out[0].x, 6, 1e-12);
    EXPECT_NEAR(out[1].x, 14, 1e-12);
    EXPECT_EQ(out[0].y, 0.0);
    // An arc's right crossing goes first.
    EXPECT_EQ(scan.CrossXPoint(CArc(CDPoint(10, -3), 5.0, 0.0, kPi, 0, 0), out), 3);
    EXPECT_NEAR(out[0].x, 14, 1e-12);
    EXPECT_NEAR(out[1].x, 6, 1e-12);
    // The lower half pi..0 is on the other side of this centre, so it has no crossing.
    EXPECT_EQ(scan.CrossXPoint(CArc(CDPoint(10, -3), 5.0, kPi, 0.0, 0, 0), out), 0);
    EXPECT_EQ(scan.CrossXPoint(CArc(CDPoint(10, 9), 5.0, 0.0, 0.0, 0, 0), out), 0);
    // Only crossings within the scan line count.
    CLine half(CDPoint(0, 0), CDPoint(10, 0), 0, 0);
    On(half);
    // Only x = 6 lies within 0..10. The result is 2, and the crossing sits in out[1].
    EXPECT_EQ(half.CrossXPoint(CArc(CDPoint(10, 3), 5.0, kPi, 0.0, 0, 0), out), 2);
    EXPECT_NEAR(out[1].x, 6, 1e-12);
}

TEST_F(ArcGeometryTest, SegmentWithArc)
{
    CLine diagonal(CDPoint(0, 0), CDPoint(10, 10), 0, 0);
    On(diagonal);
    CDPoint out[2];
    const double h = 5 / std::sqrt(2.0);
    // Out[1] holds the crossing on the segment, at 45 degrees.
    EXPECT_EQ(diagonal.CrossAPoint(CArc(CDPoint(0, 0), 5.0, 0.0, 0.0, 0, 0), out), 2);
    EXPECT_POINT(out[1], h, h);

    CLine line(CDPoint(0, 0), CDPoint(10, 0), 0, 0);
    On(line);
    // y = 0 meets the circle 3 below its centre, outside the upper half.
    EXPECT_EQ(line.CrossAPoint(CArc(CDPoint(5, 3), 5.0, 0.0, kPi, 0, 0)), 0);
    // The lower half holds both crossings, x = 1 and 9, inside the segment 0..10.
    EXPECT_EQ(line.CrossAPoint(CArc(CDPoint(5, 3), 5.0, kPi, 0.0, 0, 0)), 1);
    // Both crossings, at 1 and 9, lie outside the shorter segment 2..8.
    EXPECT_EQ(CLine(CDPoint(2, 0), CDPoint(8, 0), 0, 0).CrossAPoint(CArc(CDPoint(5, 3), 5.0, kPi, 0.0, 0, 0)),
              0);
    // Centre (5,6) with radius 5 stays above y = 0.
    EXPECT_EQ(line.CrossAPoint(CArc(CDPoint(5, 6), 5.0, 0.0, 0.0, 0, 0)), 0);

    // An arc being stretched is still moved as a whole for the test.
    CArc marked(CDPoint(5, 3), 5.0, kPi, 0.0, 0, 0);
    On(marked);
    marked.SetCheck(1, true);
    // y = 4 is 1 above the centre, at x = 5 +- sqrt(24), but the arc is the lower half, so there
    // is no crossing.
    EXPECT_EQ(CLine(CDPoint(1, 4), CDPoint(11, 4), 0, 0).CrossAPoint(marked), 0);
    // y = -1 is 4 below the centre, crossing the lower half at x = 2 and 8, both on the segment.
    EXPECT_EQ(CLine(CDPoint(0, -1), CDPoint(10, -1), 0, 0).CrossAPoint(marked), 1);
}

} // namespace
