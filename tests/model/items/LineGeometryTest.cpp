// Line geometry: bounds, hit tests, snapping, crossings, trimming, joining and transforms.

#include "model/items/Line.h"

#include "model/geometry/Angles.h"
#include "platform/J.h"
#include "tests/support/BoardItems.h"
#include "tests/support/FakeDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

class LineGeometryTest : public ::testing::Test
{
protected:
    LineGeometryTest()
    {
        // Slots 0 to 3 are the turret indices passed as the third CLine argument. Judging by the
        // tests' results, the second field is the full width: a hairline, width 1 with round caps,
        // width 1 with square caps, and width 0.2 with round caps. Half-widths are 0.025 (the
        // hairline margin), 0.5, 0.5 and 0.1.
        doc.turretTable[0] = tagTURRET{TURRET_ROUND, 0.0, 0.0};
        doc.turretTable[1] = tagTURRET{TURRET_ROUND, 1.0, 0.0};
        doc.turretTable[2] = tagTURRET{TURRET_SQUARE, 1.0, 0.0};
        doc.turretTable[3] = tagTURRET{TURRET_ROUND, 0.2, 0.0};
    }

    FakeDocument doc;
    CSheet board{0, 0x1, 0, &doc};

    // Places the item on the fixture's board through the support helper and returns it, so tests
    // call it right after construction and before any geometry query.
    template <class T> T& On(T& item) { return testing_support::OnBoard(item, board); }
};

// Compares both coordinates within 1e-9, for results that pass through sines, cosines or division.
// The optional label tells the start and end checks apart.
void ExpectLinePoint(const CDPoint& got, double x, double y, const char* what = "")
{
    EXPECT_NEAR(got.x, x, 1e-9) << what;
    EXPECT_NEAR(got.y, y, 1e-9) << what;
}

// --- Bounds ---

TEST_F(LineGeometryTest, BoundsCoverWidthArrowsAndDots)
{
    CLine line(CDPoint(0, 0), CDPoint(10, 0), 0, 0);
    On(line);
    CDRect r = line.GetBoundingRect();
    EXPECT_DOUBLE_EQ(r.left, -0.025); // a hairline counts 0.025 on each side
    EXPECT_DOUBLE_EQ(r.bottom, 0.025);

    // The expected reach treats the start arrow as two barbs of length 2, each 15 degrees off the
    // axis. Each barb reaches 2·sin 15° ≈ 0.518 above and below, plus the 0.025 hairline margin.
    // The end dot widens only the right side.
    line.SetArrow(200, -100);
    r = line.GetBoundingRect();
    const double barbY = 2.0 * std::sin(15.0 * kPi / 180.0);
    EXPECT_NEAR(r.top, -barbY - 0.025, 1e-12);
    EXPECT_NEAR(r.bottom, barbY + 0.025, 1e-12);
    EXPECT_DOUBLE_EQ(r.right, 10.5); // dot of radius 0.5
    EXPECT_DOUBLE_EQ(r.left, -0.025);

    // An odd dot code takes the radius of the next even magnitude.
    line.SetArrow(0, -101);
    EXPECT_DOUBLE_EQ(line.GetBoundingRect().right, 10.51);

    CLine diagonal(CDPoint(0, 0), CDPoint(3, 4), 1, 0);
    On(diagonal);
    // GetAngle is checked against atan2 of the end minus the start, here atan2(4, 3) ≈ 0.927.
    EXPECT_DOUBLE_EQ(diagonal.GetAngle(), std::atan2(4.0, 3.0));
    const CDRect d = diagonal.GetBoundingRect();
    // For a 3-4-5 line of width 1, the expected bounds extend by the half-width 0.5 on every side
    // of the end points' box: −0.5 on the left and 4 + 0.5 at the bottom.
    EXPECT_DOUBLE_EQ(d.left, -0.5);
    EXPECT_DOUBLE_EQ(d.bottom, 4.5);
}

TEST_F(LineGeometryTest, BoundsIncludeTheNameText)
{
    CLine line(CDPoint(0, 0), CDPoint(2, 0), 3, 0);
    On(line);
    line.SetName("A long name for a short line", 400, true);
    const CDRect withName = line.GetBoundingRect();
    const CDRect text = line.GetNameText()->GetBoundingRect();
    EXPECT_LE(withName.left, text.left);
    EXPECT_GE(withName.right, text.right);
    // 2.1 is the line's own right edge: end x 2 plus half of width 0.2. Exceeding it shows that
    // the name text widened the bounds.
    EXPECT_GT(withName.right, 2.1);
}

// --- Hit tests ---

TEST_F(LineGeometryTest, PointHitBoundaries)
{
    // Each case is a turret index, a point near the line from (0,0) to (10,0), and the CheckPoint
    // result expected for it. For turret 1 (half-width 0.5): (10.3, 0.3) lies √0.18 ≈ 0.42 from
    // the end, inside the round cap. (10.4, 0.45) lies √0.3625 ≈ 0.60 away, so only the square cap
    // holds it. The hairline cases bracket 0.025, with the same half-open rule as the wide line.
    const struct
    {
        int turret;
        CDPoint p;
        int hit;
    } cases[] = {
        {1, {5, -0.5}, 1},    {1, {5, -0.51}, 0},   {1, {5, 0.5}, 0}, // the bounds are half-open
        {1, {10.3, 0.3}, 1},                                          // round cap, 0.42 from the end
        {1, {10.4, 0.45}, 0}, {2, {10.4, 0.45}, 1},                   // square cap
        {1, {-0.3, -0.3}, 1}, {1, {-0.4, -0.4}, 0}, {2, {-0.4, -0.4}, 1}, {1, {5, 0.49}, 1},
        {0, {5, 0.024}, 1},   {0, {5, -0.025}, 1},  {0, {5, -0.026}, 0},  {0, {5, 0.025}, 0},
    };
    for (const auto& c : cases) {
        CLine line(CDPoint(0, 0), CDPoint(10, 0), c.turret, 0);
        On(line);
        EXPECT_EQ(line.CheckPoint(c.p), c.hit) << c.turret << " " << c.p.x << "," << c.p.y;
    }

    // Turned lines are tested in their own frame.
    CLine diagonal(CDPoint(0, 0), CDPoint(10, 10), 1, 0);
    On(diagonal);
    EXPECT_EQ(diagonal.CheckPoint(CDPoint(5.3, 4.7)), 1); // 0.42 off the axis
    EXPECT_EQ(diagonal.CheckPoint(CDPoint(5.4, 4.6)), 0); // 0.57 off the axis
}

// The body's hit test made in the line's own frame, every point turned: the plain routine that
// the covering test must agree with, however it passes over points far from the line.
bool PlainCovers(CLine& line, const CDPoint& p)
{
    // A zero width falls back to the 0.025 hairline margin. A negative width is used as it is,
    // which leaves h negative, so the final comparison is never met and nothing is covered.
    const double half = line.GetLineWidth() * 0.5;
    const double h = half == 0.0 ? 0.025 : half;
    const double a = line.GetAngle();
    const CDPoint s = line.GetStartPoint();
    CDPoint q = p, e = line.GetEndPoint();
    // Turning the point and the end by −angle about the start lays the line along +x from s. The
    // span test and the perpendicular distance then become plain x and y comparisons.
    q.Rotate(s, -a);
    e.Rotate(s, -a);
    double distance;
    if (s.x <= q.x && q.x <= e.x) {
        distance = std::fabs(q.y - s.y);
    } else {
        // A point more than h beyond both ends in x is out, whatever its y. A NaN coordinate fails
        // every comparison here, reaches a NaN distance, and so ends not covered.
        if (std::fabs(q.x - s.x) > h && std::fabs(q.x - e.x) > h)
            return false;
        // A square cap keeps the perpendicular distance, so its corners are covered. A round cap
        // uses the distance to the nearer end point.
        distance = line.GetTurret().shape == TURRET_SQUARE ? std::fabs(q.y - s.y)
                                                           : (q.x > e.x ? q.GetLength(e) : q.GetLength(s));
    }
    return distance <= h;
}

TEST_F(LineGeometryTest, CoveringAgreesWithTheTestInTheLinesFrame)
{
    // Lines of a hairline, round, square, wide and negative width, at angles along the axes, just
    // off them (not turned at all) and oblique, of no length, short and long, near the origin and
    // far from it; points about both ends in every direction at the distances where the caps, the
    // square corners and the farthest reach of the body lie, just inside and just outside them.
    doc.turretTable[4] = tagTURRET{TURRET_ROUND, 30.0, 0.0};
    doc.turretTable[5] = tagTURRET{TURRET_ROUND, -0.4, 0.0};
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    int covered = 0, tested = 0;
    for (const int turret : {0, 1, 2, 4, 5})
        for (const double angle : {0.0, 5e-7, 0.3, kHalfPi, 2.5, -1.2, kPi})
            for (const double length : {0.0, 1.0, 1e4})
                for (const CDPoint from : {CDPoint(3, -2), CDPoint(1e12, -1e12)}) {
                    CLine line(from, CDPoint(from.x + length * std::cos(angle), from.y + length * std::sin(angle)),
                               turret, 0);
                    On(line);
                    // The sampling radius uses the magnitude of the half-width, at least 0.025, so
                    // the negative-width turret is still probed near its ends.
                    const double h = std::max(std::fabs(line.GetLineWidth() * 0.5), 0.025);
                    // The radii sit where answers change: the half-width, the square corner at
                    // √2·h, twice h, and the far end seen from the other end, with and without the
                    // corner diagonal.
                    std::vector<double> distances = {0.0, 0.5 * h, h, std::sqrt(2.0) * h, 2.0 * h,
                                                     length + 2.0 * h, length + 2.0 * h * std::sqrt(2.0)};
                    // The loop walks a copy, because pushing onto the vector it iterates would
                    // invalidate the iterators. Each offset scales with max(1, d). For example, d
                    // = 0.5 with off = 1e-9 probes 0.5 + 1e-9, while d = 1e4 + 4h probes about
                    // 1e-5 away.
                    for (const double d : std::vector<double>(distances))
                        for (const double off : {-1e-3, -1e-9, 1e-9, 1e-6, 4e-6, 1e-3})
                            distances.push_back(d + off * std::max(1.0, d));
                    const CDPoint ends[2] = {line.GetStartPoint(), line.GetEndPoint()};
                    for (const CDPoint& c : ends)
                        for (int k = 0; k < 32; ++k) {
                            // Directions start at the line's own angle, so k = 0 points along the
                            // line, k = 16 back along it, and k = 8 and 24 point square to it.
                            const double t = angle + k * (kTwoPi / 32);
                            for (const double d : distances) {
                                const CDPoint p(c.x + d * std::cos(t), c.y + d * std::sin(t));
                                SCOPED_TRACE(testing::Message() << "turret " << turret << " angle " << angle
                                                                << " length " << length << " from " << from.x
                                                                << " direction " << k << " distance " << d);
                                const bool plain = PlainCovers(line, p);
                                EXPECT_EQ(line.Covers(p), plain);
                                covered += plain;
                                ++tested;
                            }
                        }
                    // NaN, infinite and huge coordinates are compared with the plain routine too,
                    // so the covering test must match it even where arithmetic overflows or yields
                    // NaN.
                    for (const CDPoint p : {CDPoint(nan, 0), CDPoint(inf, from.y), CDPoint(from.x, -inf),
                                            CDPoint(1e300, 1e300)})
                        EXPECT_EQ(line.Covers(p), PlainCovers(line, p));
                }
    // Requiring between 10% and 90% of samples to be covered keeps the agreement meaningful rather
    // than an all-false or all-true match.
    EXPECT_GT(covered, tested / 10);
    EXPECT_LT(covered, tested - tested / 10);
}

TEST_F(LineGeometryTest, NamedLineIsHitOnItsName)
{
    CLine line(CDPoint(0, 0), CDPoint(10, 0), 3, 0);
    On(line);
    line.SetName("NAME", 300, true);
    line.GetNameText()->SetPoint(CDPoint(20, 20));
    const CDRect text = line.GetNameText()->GetBoundingRect();
    const CDPoint inside = text.CenterPoint();
    // The name was moved to (20,20), so its centre is far from the line yet still reports a hit.
    EXPECT_EQ(line.CheckPoint(inside), 1);
    EXPECT_EQ(line.CheckPoint(CDPoint(5, 0)), 1);
    EXPECT_EQ(line.CheckPoint(CDPoint(15, 10)), 0); // inside the bounds, on neither
    EXPECT_TRUE(line.CheckPoint(CDRect(inside.x - 0.1, inside.y - 0.1, inside.x + 0.1, inside.y + 0.1)));
    EXPECT_FALSE(line.CheckPoint(CDRect(14, 9, 16, 11)));
}

TEST_F(LineGeometryTest, RectangleHits)
{
    CLine diagonal(CDPoint(0, 0), CDPoint(10, 10), 3, 0);
    On(diagonal);
    EXPECT_TRUE(diagonal.CheckPoint(CDRect(-1, -1, 1, 1)));    // holds the start
    EXPECT_TRUE(diagonal.CheckPoint(CDRect(4, 4.5, 6, 5.5)));  // straddles the axis
    // The nearest corner of this box, (6,3), is 3/√2 ≈ 2.12 from the axis y = x, far beyond the
    // 0.1 half-width.
    EXPECT_FALSE(diagonal.CheckPoint(CDRect(6, 2, 8, 3)));     // in the bounds, off the line
    EXPECT_FALSE(diagonal.CheckPoint(CDRect(20, 20, 30, 30))); // apart

    // Within half the width of the axis.
    CLine flat(CDPoint(0, 0), CDPoint(10, 0), 1, 0);
    On(flat);
    // The box's lower edge at 0.3 and the upper edge at −0.45 below both fall inside the
    // half-width 0.5, so the line crosses into each box.
    EXPECT_TRUE(flat.CheckPoint(CDRect(4, 0.3, 6, 1)));
    EXPECT_TRUE(flat.CheckPoint(CDRect(4, -2, 6, -0.45)));
    CLine thin(CDPoint(0, 0), CDPoint(10, 10), 3, 0);
    On(thin);
    // Just off the axis by more than the half width, on both edges of the turned box.
    EXPECT_FALSE(thin.CheckPoint(CDRect(5.2, 4.0, 6.0, 4.8)));
}

TEST_F(LineGeometryTest, SnappingPrefersTheEndOnATie)
{
    CLine line(CDPoint(0, 0), CDPoint(10, 0), 3, 0);
    On(line);
    CDPoint p(5, 0);
    // (5,0) is exactly 5 from both ends. A reach of 4.9 finds neither, returns 0 and leaves the
    // point alone. A reach of 5.0 ties both and moves the point to the end.
    EXPECT_EQ(line.CheckItemPoint(p, 4.9), 0);
    EXPECT_EQ(p, CDPoint(5, 0));
    EXPECT_EQ(line.CheckItemPoint(p, 5.0), 1);
    EXPECT_EQ(p, CDPoint(10, 0));
    CDPoint q(1, 1);
    // (1,1) is √2 ≈ 1.41 from the start, within 1.5, so it snaps there. The return is still 1, so
    // 1 marks a snap whichever end was taken.
    EXPECT_EQ(line.CheckItemPoint(q, 1.5), 1);
    EXPECT_EQ(q, CDPoint(0, 0));
}

// --- Crossings ---

TEST_F(LineGeometryTest, ProjectionOntoTheLine)
{
    CLine line(CDPoint(0, 0), CDPoint(10, 0), 3, 0);
    On(line);
    CDPoint p(5, 3);
    // The foot of the perpendicular is written even when it falls outside the segment. The return
    // value alone tells whether it lies within the span, as (12,0) shows.
    EXPECT_EQ(line.CrossPoint(&p), 1);
    EXPECT_EQ(p, CDPoint(5, 0));
    CDPoint beyond(12, 3);
    EXPECT_EQ(line.CrossPoint(&beyond), 0);
    EXPECT_EQ(beyond, CDPoint(12, 0));

    CLine diagonal(CDPoint(0, 0), CDPoint(10, 10), 3, 0);
    On(diagonal);
    CDPoint d(0, 10);
    EXPECT_EQ(diagonal.CrossPoint(&d), 1);
    ExpectLinePoint(d, 5, 5);
}

TEST_F(LineGeometryTest, CrossingOfInfiniteLines)
{
    CLine line(CDPoint(0, 0), CDPoint(10, 0), 3, 0);
    On(line);
    CDPoint out(-1, -1);
    // The other line runs from (3,5) to (5,1) with slope −2, so it meets y = 0 at x = 5.5, past
    // its own end at (5,1).
    EXPECT_EQ(line.CrossPoint(CLine(CDPoint(3, 5), CDPoint(5, 1), 3, 0), &out), 1);
    ExpectLinePoint(out, 5.5, 0); // beyond the other segment: the lines are infinite
    out = CDPoint(-1, -1);
    // The lines are parallel, so the result is 0 and the output point keeps its prior value.
    EXPECT_EQ(line.CrossPoint(CLine(CDPoint(0, 1), CDPoint(10, 1), 3, 0), &out), 0);
    EXPECT_EQ(out, CDPoint(-1, -1));

    CLine diagonal(CDPoint(0, 0), CDPoint(10, 10), 3, 0);
    On(diagonal);
    EXPECT_EQ(diagonal.CrossPoint(CLine(CDPoint(0, 10), CDPoint(10, 0), 3, 0), &out), 1);
    ExpectLinePoint(out, 5, 5);
}

TEST_F(LineGeometryTest, CrossingOfSegments)
{
    CLine line(CDPoint(0, 0), CDPoint(10, 0), 3, 0);
    On(line);
    // Each case gives the other segment, the result expected with an output point, and the result
    // expected without one. Both answers agree except for the nearly parallel case.
    const struct
    {
        CDPoint s, e;
        int withPoint, plain;
    } cases[] = {
        {{0, 1}, {10, 2}, 0, 0},
        {{5, -1}, {5, 1}, 1, 1},
        {{11, -1}, {11, 1}, 0, 0},
        {{5, 0}, {5, 1}, 1, 1},             // touches the axis at its end, within the span
        {{10, 0}, {12, 3}, 1, 1},           // touches at this line's end
        {{0, 0.0004}, {10, -0.0004}, 0, 1}, // nearly parallel: only the plain test crosses
        {{-2, 0}, {12, 0}, 0, 0},           // collinear
    };
    for (const auto& c : cases) {
        CDPoint out(-1, -1);
        EXPECT_EQ(line.CrossAPoint(CLine(c.s, c.e, 3, 0), &out), c.withPoint) << c.s.x << "," << c.s.y;
        EXPECT_EQ(line.CrossAPoint(CLine(c.s, c.e, 3, 0)), c.plain) << c.s.x << "," << c.s.y;
        if (c.withPoint) {
            // Any reported crossing must lie on this line's axis y = 0.
            EXPECT_NEAR(out.y, 0.0, 1e-12);
        }
    }
    CDPoint out;
    EXPECT_EQ(line.CrossAPoint(CLine(CDPoint(5, -1), CDPoint(5, 1), 3, 0), &out), 1);
    ExpectLinePoint(out, 5, 0);

    CLine diagonal(CDPoint(0, 0), CDPoint(10, 10), 3, 0);
    On(diagonal);
    EXPECT_EQ(diagonal.CrossAPoint(CLine(CDPoint(0, 10), CDPoint(10, 0), 3, 0), &out), 1);
    ExpectLinePoint(out, 5, 5);
    // The infinite lines meet at (15,15), past the diagonal's end at (10,10), so the segments do
    // not cross.
    EXPECT_EQ(diagonal.CrossAPoint(CLine(CDPoint(30, 0), CDPoint(0, 30), 3, 0)), 0);
}

TEST_F(LineGeometryTest, CrossingWithAHorizontalScanLine)
{
    CLine scan(CDPoint(0, 2), CDPoint(10, 2), 0, 0);
    On(scan);
    CDPoint out(-1, -1);
    // At y = 2 the edge from (3,0) to (5,4) is halfway up, which gives x = 3 + 0.5·2 = 4.
    EXPECT_EQ(scan.CrossXPoint(CLine(CDPoint(3, 0), CDPoint(5, 4), 0, 0), &out), 1);
    EXPECT_DOUBLE_EQ(out.x, 4.0);
    EXPECT_EQ(scan.CrossXPoint(CLine(CDPoint(3, 3), CDPoint(5, 4), 0, 0), &out), 0);   // above
    // This edge crosses y = 2 at x = 12, outside the scan line's span of 0 to 10.
    EXPECT_EQ(scan.CrossXPoint(CLine(CDPoint(12, 0), CDPoint(12, 4), 0, 0), &out), 0); // beyond
    EXPECT_EQ(scan.CrossXPoint(CLine(CDPoint(7, 2), CDPoint(9, 5), 0, 0), &out), 1);   // an end on it
    EXPECT_DOUBLE_EQ(out.x, 7.0);
    // An edge lying on the scan line counts at its start, without dividing by zero.
    out = CDPoint(-1, -1);
    EXPECT_EQ(scan.CrossXPoint(CLine(CDPoint(2, 2), CDPoint(6, 2), 0, 0), &out), 1);
    // The reported x is 0, the scan line's own start, not the edge's start at 2.
    EXPECT_DOUBLE_EQ(out.x, 0.0);
}

// --- Trimming and joining ---

TEST_F(LineGeometryTest, TrimPointChoosesTheEnd)
{
    {
        CLine line(CDPoint(0, 0), CDPoint(10, 0), 3, 0);
        On(line);
        // A point past the end returns 2 and moves the end out to it: the line grows.
        EXPECT_EQ(line.TrimPoint(CDPoint(12, 0), 0), 2);
        EXPECT_EQ(line.GetEndPoint(), CDPoint(12, 0));
    }
    {
        // The picked half stays: picked at one half, trimmed at one quarter.
        CLine line(CDPoint(0, 0), CDPoint(10, 0), 3, 0);
        On(line);
        line.SetFxRatioValue(0x8000);
        EXPECT_EQ(line.TrimPoint(CDPoint(2.5, 0), 0), 1);
        EXPECT_EQ(line.GetStartPoint(), CDPoint(2.5, 0));
        EXPECT_EQ(line.GetEndPoint(), CDPoint(10, 0));
    }
    {
        CLine line(CDPoint(0, 0), CDPoint(10, 0), 3, 0);
        On(line);
        // With this ratio the cut at the midpoint moves the end, so the part from the start to x =
        // 5 is kept.
        line.SetFxRatioValue(0x4000);
        EXPECT_EQ(line.TrimPoint(CDPoint(5, 0), 0), 2);
        EXPECT_EQ(line.GetEndPoint(), CDPoint(5, 0));
    }
    {
        CLine line(CDPoint(0, 0), CDPoint(10, 0), 3, 0);
        On(line);
        // The second argument pulls the new end back toward the line by that distance: −2 + 0.5 =
        // −1.5 at the start, and 12 − 1 = 11 at the end.
        EXPECT_EQ(line.TrimPoint(CDPoint(-2, 0), 0.5), 1); // before the start, then 0.5 back in
        ExpectLinePoint(line.GetStartPoint(), -1.5, 0);
        EXPECT_EQ(line.TrimPoint(CDPoint(12, 0), 1), 2);
        ExpectLinePoint(line.GetEndPoint(), 11, 0);
        EXPECT_EQ(line.TrimPoint(CDPoint(11, 0), 0), 2); // equal to the end
    }
    {
        CLine diagonal(CDPoint(0, 0), CDPoint(3, 4), 3, 0);
        On(diagonal);
        // (6,8) is 10 from the origin along the 3-4-5 direction. Pulling it back 5 lands exactly
        // on (3,4), so the end ends where it began.
        EXPECT_EQ(diagonal.TrimPoint(CDPoint(6, 8), 5), 2);
        ExpectLinePoint(diagonal.GetEndPoint(), 3, 4);
    }
}

TEST_F(LineGeometryTest, TrimPointRemeasuresADimension)
{
    CLine line(CDPoint(0, 0), CDPoint(10, 0), 3, 0);
    On(line);
    line.SetType(0x3000); // names are given after construction
    line.SetDimension(doc.dims);
    // Once trimmed to 12.5, the length name is expected to be rewritten from the new length.
    line.TrimPoint(CDPoint(12.5, 0), 0);
    EXPECT_EQ(line.GetName(), "12.5");
}

TEST_F(LineGeometryTest, TrimLineJoinsCollinearLines)
{
    // Each case gives this line, the other line, the other's turret, whether they join, and this
    // line's expected ends afterwards. A refused join leaves both ends unchanged. A join spans the
    // union of both segments, even across a gap or with the other reversed, and keeps this line's
    // direction.
    const struct
    {
        CDPoint s1, e1, s2, e2;
        int turret2;
        bool joined;
        CDPoint js, je;
    } cases[] = {
        {{0, 0}, {5, 0}, {8, 0}, {3, 0}, 3, true, {0, 0}, {8, 0}},
        {{0, 0}, {5, 0}, {8, 0}, {3, 0}, 1, false, {0, 0}, {5, 0}},
        {{0, 0}, {5, 0}, {8, 2e-6}, {3, 2e-6}, 3, false, {0, 0}, {5, 0}},
        {{0, 0}, {5, 0}, {7, 0}, {9, 0}, 3, true, {0, 0}, {9, 0}},   // across a gap
        {{2, 0}, {5, 0}, {0, 0}, {1, 0}, 3, true, {0, 0}, {5, 0}},   // behind the start
        {{2, 0}, {5, 0}, {0, 0}, {8, 0}, 3, true, {0, 0}, {8, 0}},   // covers both ends
        {{0, 0}, {10, 0}, {2, 0}, {3, 0}, 3, true, {0, 0}, {10, 0}}, // inside
        {{0, 0}, {5, 5}, {7, 7}, {6, 6}, 3, true, {0, 0}, {7, 7}},
        {{0, 0}, {5, 0}, {6, 1}, {8, 1}, 3, false, {0, 0}, {5, 0}}, // parallel, off the axis
    };
    for (const auto& c : cases) {
        CLine line(c.s1, c.e1, 3, 0);
        On(line);
        CLine other(c.s2, c.e2, c.turret2, 0);
        On(other);
        EXPECT_EQ(line.TrimLine(&other), c.joined) << c.s2.x << "," << c.e2.x;
        ExpectLinePoint(line.GetStartPoint(), c.js.x, c.js.y, "start");
        ExpectLinePoint(line.GetEndPoint(), c.je.x, c.je.y, "end");
    }
}

TEST_F(LineGeometryTest, TrimLineNameRules)
{
    const tagDIMS style = doc.dims;
    CLine a(CDPoint(0, 0), CDPoint(5, 0), 3, 0);
    On(a);
    CLine b(CDPoint(5, 0), CDPoint(9, 0), 3, 0);
    On(b);
    a.SetName("X", 100, true);
    b.SetName("Y", 100, true);
    // Both are marked plain names. "X" and "Y" differ, so the join is refused; once both read "X"
    // it succeeds.
    EXPECT_FALSE(a.TrimLine(&b)); // two different plain names
    b.SetName("X", 100, true);
    EXPECT_TRUE(a.TrimLine(&b));

    // Both auto dimensions must measure the same thing.
    CLine len(CDPoint(0, 0), CDPoint(5, 0), 3, 0);
    On(len);
    len.SetType(0x3000); // names are given after construction
    CLine ang(CDPoint(5, 0), CDPoint(9, 0), 3, 0);
    On(ang);
    ang.SetType(0x5000); // names are given after construction
    // len and ang got different types before SetDimension, and those types measure different
    // things, so the join is refused.
    len.SetDimension(style);
    ang.SetDimension(style);
    EXPECT_FALSE(len.TrimLine(&ang));

    // An unnamed line takes the other's name and measures itself.
    CLine plain(CDPoint(0, 0), CDPoint(5, 0), 3, 0);
    On(plain);
    CLine measured(CDPoint(5, 0), CDPoint(7.5, 0), 3, 0);
    On(measured);
    measured.SetType(0x3000); // names are given after construction
    measured.SetDimension(style);
    // The joined span runs from 0 to 7.5, so the name taken from the measured line reads "7.5".
    // The name text's parent is now plain itself.
    EXPECT_TRUE(plain.TrimLine(&measured));
    EXPECT_TRUE(plain.IsAutoSize());
    EXPECT_EQ(plain.GetName(), "7.5");
    EXPECT_EQ(plain.GetNameText()->GetParent(), &plain);

    // A named auto line joined with an unnamed one measures again.
    CLine more(CDPoint(7.5, 0), CDPoint(10, 0), 3, 0);
    On(more);
    EXPECT_TRUE(plain.TrimLine(&more));
    // Joining the unnamed 7.5-to-10 segment extends plain to 0 to 10, and its auto name is
    // recomputed as "10".
    EXPECT_EQ(plain.GetName(), "10");
}

// --- Transforms ---

TEST_F(LineGeometryTest, OffsetMovesTheMarkedEndOnly)
{
    CLine line(CDPoint(0, 0), CDPoint(10, 0), 3, 0);
    On(line);
    // Marking only the end (index 2) makes Offset move that end alone.
    line.SetCheck(2, true);
    line.Offset(CDPoint(0, 5));
    EXPECT_EQ(line.GetStartPoint(), CDPoint(0, 0));
    EXPECT_EQ(line.GetEndPoint(), CDPoint(10, 5));

    // With the whole line marked, both ends move. The left bound 0.9 is the start x 1 minus half
    // of width 0.2.
    line.SetCheck(true);
    line.Offset(CDPoint(1, 1));
    EXPECT_EQ(line.GetStartPoint(), CDPoint(1, 1));
    EXPECT_EQ(line.GetEndPoint(), CDPoint(11, 6));
    EXPECT_DOUBLE_EQ(line.GetBoundingRect().left, 0.9);
}

TEST_F(LineGeometryTest, OffsetCarriesAndRemeasuresTheName)
{
    CLine line(CDPoint(0, 0), CDPoint(10, 0), 3, 0);
    On(line);
    line.SetType(0x3000); // names are given after construction
    line.SetDimension(doc.dims);
    line.Offset(CDPoint(0, 3));
    // After the offset of (0,3) the name sits at (5, 3.1), so it was at (5, 0.1): above the line's
    // midpoint, moved along with it.
    EXPECT_EQ(line.GetNameText()->GetPoint(), CDPoint(5, 3.1));
    line.SetCheck(1, true);
    // With the start marked, it moves to (−5,3) while the end stays at (10,3). The length becomes
    // 15 and the name is remeasured.
    line.Offset(CDPoint(-5, 0));
    EXPECT_EQ(line.GetName(), "15");
}

TEST_F(LineGeometryTest, RotateMakesQuarterTurnsExact)
{
    CLine line(CDPoint(0, 0), CDPoint(10, 0), 3, 0);
    On(line);
    line.Rotate(CDPoint(0, 0), kPi / 2);
    // Exact equality is required: a plain cos(π/2) leaves about 6e-17 in x, so quarter turns must
    // come out exact.
    EXPECT_EQ(line.GetEndPoint().x, 0.0);
    EXPECT_EQ(line.GetEndPoint().y, 10.0);
    EXPECT_DOUBLE_EQ(line.GetAngle(), kPi / 2);

    CLine flat(CDPoint(0, 1), CDPoint(10, 1), 3, 0);
    On(flat);
    flat.Rotate(CDPoint(0, 0), kPi);
    // A half turn keeps both y values exactly equal (−1), so the line stays horizontal.
    EXPECT_EQ(flat.GetEndPoint().y, flat.GetStartPoint().y);
    ExpectLinePoint(flat.GetEndPoint(), -10, -1);

    CLine slanted(CDPoint(0, 0), CDPoint(3, 4), 3, 0);
    On(slanted);
    // This angle turns the 3-4-5 line to point straight up, so both x values must match exactly
    // while the length stays 5.
    slanted.Rotate(CDPoint(1, 1), -std::atan2(4.0, 3.0) + kPi / 2);
    EXPECT_EQ(slanted.GetEndPoint().x, slanted.GetStartPoint().x);
    EXPECT_NEAR(slanted.GetLength(), 5.0, 1e-9);
}

TEST(LineRotateEnds, SnapsExactlyTheLinesLeftWithinTheToleranceOfTheAxes)
{
    // The turn and its snapping worked out plainly (the angle of every result asked), against
    // RotateEnds, which asks it only of directions near the axes: lines of tiny to huge lengths
    // turned to just inside and outside the tolerance of pointing left, up or down, and of
    // pointing right (never snapped).
    const auto plain = [](CDPoint s, CDPoint e, const CDPoint& c, double angle) {
        // The reference turns both ends about c, then snaps the end onto the start's y when the
        // direction is within GEOM_TOLERANCE of ±π, or onto its x when within it of ±π/2.
        // Directions near 0 are never snapped.
        s.Rotate(c, angle);
        e.Rotate(c, angle);
        const double a = s.GetAngle(e);
        if (std::fabs(std::fabs(a) - kPi) <= GEOM_TOLERANCE)
            e.y = s.y;
        else if (std::fabs(std::fabs(a) - kHalfPi) <= GEOM_TOLERANCE)
            e.x = s.x;
        return std::pair{s, e};
    };
    const double turn = 0.1;
    const CDPoint centre(2.0, -3.0);
    int snapped = 0, cases = 0;
    for (const double length : {1e-320, 1e-9, 1.0, 1e6, 1e300})
        for (const double axis : {kPi, -kPi, kHalfPi, -kHalfPi, 0.0})
            for (const double off : {0.0, 3e-7, 9.9e-7, 1.01e-6, 9.9e-6, 1.01e-5, 2e-5, 1e-3})
                for (const double sign : {1.0, -1.0}) {
                    // The line is built pointing at axis + offset − turn, so after the turn it
                    // points at axis + offset. The offsets probe each side of the snapping limit.
                    const double direction = axis + sign * off - turn;
                    const CDPoint start(7.0, 5.0);
                    const CDPoint end(start.x + length * std::cos(direction), start.y + length * std::sin(direction));
                    CDPoint s = start, e = end;
                    CLine::RotateEnds(s, e, centre, turn);
                    const auto [ps, pe] = plain(start, end, centre, turn);
                    SCOPED_TRACE(::testing::Message() << "length " << length << " axis " << axis << " off "
                                                      << sign * off);
                    // Exact comparisons, so RotateEnds must produce bit-identical coordinates to
                    // the reference. This holds from subnormal lengths (1e-320) to 1e300.
                    EXPECT_EQ(s.x, ps.x);
                    EXPECT_EQ(s.y, ps.y);
                    EXPECT_EQ(e.x, pe.x);
                    EXPECT_EQ(e.y, pe.y);
                    // A case counts as snapped when the reference made an x or a y pair exactly
                    // equal.
                    snapped += (pe.x == ps.x || pe.y == ps.y) ? 1 : 0;
                    ++cases;
                }
    // Both answers are common.
    EXPECT_GT(snapped, cases / 10);
    EXPECT_LT(snapped, cases - cases / 10);
}

TEST_F(LineGeometryTest, RotateAndMirrorCarryAPlainName)
{
    CLine line(CDPoint(0, 0), CDPoint(10, 0), 3, 0);
    On(line);
    line.SetName("P", 100, true);
    line.Rotate(CDPoint(0, 0), kPi / 2);
    // The plain name starts at the midpoint (5,0). A quarter turn about the origin carries it to
    // (0,5) and turns its text to π/2.
    ExpectLinePoint(line.GetNameText()->GetPoint(), 0, 5);
    EXPECT_NEAR(line.GetNameText()->GetAngle(), kPi / 2, 1e-12);
    // MirrorX(c) reflects x about x = c, so x becomes 2c − x: here 0 goes to 4. MirrorY(0) then
    // negates y, from 5 to −5.
    line.MirrorX(2);
    ExpectLinePoint(line.GetNameText()->GetPoint(), 4, 5);
    line.MirrorY(0);
    ExpectLinePoint(line.GetNameText()->GetPoint(), 4, -5);
}

TEST_F(LineGeometryTest, RotateRemeasuresADimension)
{
    CLine line(CDPoint(0, 0), CDPoint(10, 0), 3, 0);
    On(line);
    line.SetType(0x5000); // names are given after construction
    line.SetDimension(doc.dims);
    EXPECT_EQ(line.GetName(), "0" + _J("°"));
    line.Rotate(CDPoint(0, 0), kPi / 2);
    // After the quarter turn the angle name is recomputed, from 0° to 90°.
    EXPECT_EQ(line.GetName(), "90" + _J("°"));
}

TEST_F(LineGeometryTest, MirrorsAndScale)
{
    CLine line(CDPoint(1, 0), CDPoint(3, 2), 3, 0);
    On(line);
    line.MirrorX(0);
    EXPECT_EQ(line.GetStartPoint(), CDPoint(-1, 0));
    EXPECT_EQ(line.GetEndPoint(), CDPoint(-3, 2));
    // MirrorY(1) maps y to 2 − y, swapping 0 and 2. The left bound −3.1 is the end x −3 minus the
    // 0.1 half-width.
    line.MirrorY(1);
    EXPECT_EQ(line.GetStartPoint(), CDPoint(-1, 2));
    EXPECT_EQ(line.GetEndPoint(), CDPoint(-3, 0));
    EXPECT_DOUBLE_EQ(line.GetBoundingRect().left, -3.1);

    CLine s(CDPoint(1, 1), CDPoint(3, 3), 3, 0);
    On(s);
    // Each coordinate is multiplied by its own factor about the centre: (1,1) goes to (2,3) and
    // (3,3) to (6,9).
    s.Scale(CDPoint(0, 0), CDSize(2, 3));
    EXPECT_EQ(s.GetStartPoint(), CDPoint(2, 3));
    EXPECT_EQ(s.GetEndPoint(), CDPoint(6, 9));
    // With only the start marked, it alone is scaled: (2,3)·0.5 gives (1,1.5), and the end stays
    // at (6,9).
    s.SetCheck(1, true);
    s.Scale(CDPoint(0, 0), CDSize(0.5, 0.5));
    EXPECT_EQ(s.GetStartPoint(), CDPoint(1, 1.5));
    EXPECT_EQ(s.GetEndPoint(), CDPoint(6, 9));

    CLine named(CDPoint(0, 0), CDPoint(4, 0), 3, 0);
    On(named);
    named.SetName("S", 100, true);
    named.Scale(CDPoint(0, 0), CDSize(2, 2));
    // The name at the midpoint (2,0) scales by 2 to (4,0), the new midpoint.
    EXPECT_EQ(named.GetNameText()->GetPoint(), CDPoint(4, 0));
}

} // namespace
