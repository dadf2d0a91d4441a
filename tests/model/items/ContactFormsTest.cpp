// The contact tests in their working forms against the plain forms they replace, on random items:
// the turn into a line's frame against the point's own turn (bit for bit), and line-line,
// line-land, line-hole and arc-land contact against the plain end-pad walk.

#include "model/geometry/Angles.h"
#include "model/items/Arc.h"
#include "model/items/ContactSupport.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "tests/support/BoardItems.h"
#include "tests/support/ContactFixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using namespace testing_support;

// Compares the raw bit patterns, which is stricter than ==: 0.0 and -0.0 count as different here,
// and a NaN counts as equal to a NaN with the same bits.
bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// --- The plain forms: a pad looked up by turret number at each end ---

// A pad of the turret number, looked up on the board of the item it stands for.
CLand PadOf(const CDPoint& at, int turret, const CItemBase& of)
{
    CLand pad(at, turret);
    // The parent is set before the entry is refreshed, so the pad's entry is looked up on the
    // board of the item it stands for.
    pad.SetParent(of.GetParent());
    pad.RefreshBoardEntry();
    return pad;
}

// Rotating the end about the start by -a leaves the start where it is, so start.x and this x bound
// the line's span in its own frame.
CDPoint PlainFrameEnd(CLine& line, double a)
{
    CDPoint e = line.GetEndPoint();
    e.Rotate(line.GetStartPoint(), -a);
    return e;
}

int PlainLineLand(CLine& line, CLand* land)
{
    // Items whose rectangles do not meet never touch, so this answers before any rotation.
    if (!contact::RectsMeet(line.GetBoundingRect(), land->GetBoundingRect()))
        return 0;
    const CDPoint& start = line.GetStartPoint();
    const CDPoint& end = line.GetEndPoint();
    const CDPoint& p = land->GetPoint();
    if (p == start || p == end)
        return 1;
    const double a = line.GetAngle();
    CDPoint q = p;
    // The land's point goes into the same frame as the line, where the line runs along y1 from x1
    // to x2.
    q.Rotate(start, -a);
    const double x1 = start.x, y1 = start.y, x2 = PlainFrameEnd(line, a).x;
    // Contact needs the distance across the line to be at most half the sum of the two widths; for
    // example, widths 0.2 and 0.6 reach 0.4, so an offset of 0.5 gives 0.8 < 1.0 and returns 0.
    if (line.GetLineWidth() + land->GetBoundingRect().Width() < 2.0 * std::fabs(q.y - y1))
        return 0;
    // Past either end of the span, the answer is a pad of the line's turret at the nearer end,
    // tested against the land.
    if (q.x < x1 || q.x > x2) {
        CLand cap = PadOf(q.x < x1 ? start : end, line.GetTurretNo(), line);
        return cap.CheckShort(land);
    }
    return 1;
}

// Walks the end pads first (each end of the other line against this line, then each end of this
// line against the other) and only then tests the two centre lines for a crossing.
int PlainLineLine(CLine& mine, CLine& other)
{
    if (!contact::RectsMeet(mine.GetBoundingRect(), other.GetBoundingRect()))
        return 0;
    const CDPoint &ms = mine.GetStartPoint(), &me = mine.GetEndPoint();
    const CDPoint &os = other.GetStartPoint(), &oe = other.GetEndPoint();
    // A shared end is contact in any of the four pairings.
    if (os == me || oe == ms || oe == me || os == ms)
        return 1;
    CLand land = PadOf(os, other.GetTurretNo(), other);
    if (PlainLineLand(mine, &land))
        return 1;
    land.SetPoint(oe);
    if (PlainLineLand(mine, &land))
        return 1;
    // From here the pad stands for ends of mine, so it takes mine's turret before moving to ms and
    // me.
    land.SetTurretNo(mine.GetTurretNo(), false);
    land.SetPoint(ms);
    if (PlainLineLand(other, &land))
        return 1;
    land.SetPoint(me);
    if (PlainLineLand(other, &land))
        return 1;

    const double a = mine.GetAngle();
    CDPoint s = os, e = oe;
    s.Rotate(ms, -a);
    e.Rotate(ms, -a);
    const double x1 = ms.x, y1 = ms.y, x2 = PlainFrameEnd(mine, a).x;
    // The other line is not parallel to mine in mine's frame, so its centre line can cross y1.
    if (std::fabs(s.y - e.y) > GEOM_TOLERANCE) {
        // The ends must lie strictly on opposite sides of y1; an end on y1 was already caught by
        // the end-pad walk.
        if ((e.y - y1) * (s.y - y1) < 0.0) {
            // Interpolates where the other line meets y1; for example, s=(1, y1-1) and e=(3, y1+1)
            // give x = 1 + 2·(1/2) = 2.
            const double x = s.x + (e.x - s.x) * (y1 - s.y) / (e.y - s.y);
            return (x1 <= x && x <= x2) ? 1 : 0;
        }
        return 0;
    }
    // Parallel lines farther apart than half their summed widths never touch.
    if (2.0 * std::fabs(s.y - y1) > mine.GetLineWidth() + other.GetLineWidth())
        return 0;
    // Parallel and close enough, they touch when either end of the other line falls within mine's
    // span.
    return ((x1 <= s.x && s.x <= x2) || (x1 <= e.x && e.x <= x2)) ? 1 : 0;
}

// A round hole only (the other shapes are split into round holes and boxes first).
int PlainLineRoundHole(CLine& line, CHole* hole)
{
    if (!contact::RectsMeet(line.GetBoundingRect(), hole->GetBoundingRect()))
        return 0;
    const CDPoint& start = line.GetStartPoint();
    const CDPoint& end = line.GetEndPoint();
    const CDPoint& p = hole->GetPoint();
    if (p == start || p == end)
        return 1;
    double diameter, width, radius, angle;
    hole->GetSHoleData(diameter, width, radius, angle);
    const double a = line.GetAngle();
    CDPoint q = p;
    q.Rotate(start, -a);
    const double x1 = start.x, y1 = start.y, x2 = PlainFrameEnd(line, a).x;
    // Uses half the diameter instead of a pad's width; for example, width 0.2 and diameter 0.5
    // reach 0.35.
    if ((line.GetLineWidth() + diameter) * 0.5 < std::fabs(q.y - y1))
        return 0;
    if (q.x < x1 || q.x > x2) {
        // Beyond the span, the hole is tested against a pad of the line's turret at the nearer
        // end.
        CLand cap = PadOf(q.x < x1 ? start : end, line.GetTurretNo(), line);
        return cap.CheckShort(hole);
    }
    return 1;
}

// --- Random items ---

const int kTurrets[] = {T_LINE, T_PAD,    T_SQUARE, T_DONUT, T_THERMAL,
                        T_MM,   T_SQLINE, T_SMALL,  T_FINE,  T_SQUARE2};

// The seed parameter drives every draw, so each instantiated seed replays the same boards.
class ContactFormsTest : public ContactTest, public ::testing::WithParamInterface<unsigned>
{
protected:
    // Points on a 0.125 grid (ends meet, edges touch exactly) or anywhere, in a small field so that
    // most pairs are near each other.
    CDPoint Point()
    {
        // The grid gives 49 steps of 0.125 across 0 to 6, the same field the uniform draw covers.
        std::uniform_real_distribution<double> any(0.0, 6.0);
        std::uniform_int_distribution<int> grid(0, 48);
        // y is drawn before x, as the boards were first drawn.
        if (coin(random) < 0.5) {
            // Drawing y into a local first fixes the order of the draws, since the order in which
            // constructor arguments are evaluated is unspecified.
            const double y = grid(random) * 0.125;
            return CDPoint(grid(random) * 0.125, y);
        }
        const double y = any(random);
        return CDPoint(any(random), y);
    }

    // A second end along an axis, a diagonal or any direction.
    CDPoint EndFrom(const CDPoint& s)
    {
        std::uniform_real_distribution<double> length(0.0, 4.0);
        std::uniform_int_distribution<int> eighth(0, 7);
        // One draw chooses the case: below 0.15 an independent point, below 0.2 a zero-length
        // line, below 0.6 a multiple of 45 degrees, and otherwise any angle.
        const double u = coin(random);
        if (u < 0.15)
            return Point();
        const double l = u < 0.2 ? 0.0 : length(random);
        const double angle = u < 0.6 ? eighth(random) * kPi / 4.0 : coin(random) * 2.0 * kPi;
        return CDPoint(s.x + l * std::cos(angle), s.y + l * std::sin(angle));
    }

    int Turret()
    {
        // Picks each of the ten turrets with equal odds.
        return kTurrets[std::uniform_int_distribution<std::size_t>(0, std::size(kTurrets) - 1)(random)];
    }

    CSheet board{0, 0x1, 0, &doc};
    template <class T> T& On(T& item) { return OnBoard(item, board); }

    // Default member initialisers may call GetParam, so the engine is seeded before any test body
    // runs.
    std::mt19937 random{GetParam()};
    std::uniform_real_distribution<double> coin{0.0, 1.0};
};

TEST_P(ContactFormsTest, TurnIntoALinesFrameIsThePointsOwnTurn)
{
    // The first 300 rounds cycle through these angles: zero, a hair either side of it, and the
    // quarter and half turns, some written as decimals.
    const double special[] = {0.0, 1e-7, -1e-7,     kPi / 2.0,        -kPi / 2.0,        3.0 * kPi / 2.0,
                              kPi, -kPi, kPi / 4.0, 4.71238898038469, 1.5707963267948966};
    for (int i = 0; i < 3000; ++i) {
        // Every third round turns about the origin; the others turn about a random centre.
        const CDPoint centre = i % 3 == 0 ? CDPoint(0, 0) : Point();
        const double angle = i < 300 ? special[static_cast<std::size_t>(i) % std::size(special)]
                                     : (coin(random) - 0.5) * 4.0 * kPi;
        const contact::Turn turn(centre, angle);
        for (int k = 0; k < 4; ++k) {
            // Some points a hair off a quarter turn of themselves, to reach the snapping.
            CDPoint p = k == 3 ? CDPoint(centre.x + 1e-7, centre.y - 2.5) : Point();
            // Sets the point's offset from the centre nearly equal in x and y, 3e-7 off.
            if (k == 2)
                p = CDPoint(centre.x + (p.y - centre.y), centre.y + (p.y - centre.y) + 3e-7);
            CDPoint expected = p;
            expected.Rotate(centre, angle);
            const CDPoint got = turn(p);
            // The turn must match CDPoint::Rotate bit for bit, not just within a tolerance.
            ASSERT_TRUE(SameBits(got.x, expected.x) && SameBits(got.y, expected.y))
                << "angle " << angle << " point " << p.x << ", " << p.y;
        }
    }
}

TEST_P(ContactFormsTest, LineContactEqualsThePlainEndPadWalk)
{
    std::vector<CLine> lines;
    for (int i = 0; i < 70; ++i) {
        const CDPoint s = Point();
        // The turret is drawn before the end, as the boards were first drawn.
        const int turret = Turret();
        lines.emplace_back(s, EndFrom(s), turret, 0);
        On(lines.back());
    }
    std::vector<CLand> lands;
    std::vector<CHole> holes;
    for (int i = 0; i < 40; ++i) {
        const int turret = Turret();
        lands.emplace_back(Point(), turret);
        On(lands.back());
        // Round holes of diameters 0.25 to 1.125 in steps of 0.125 (for example, i=3 gives 0.625);
        // they are not put on the board.
        holes.emplace_back(Point(), 0.25 + 0.125 * (i % 8), true, 0.0, 0.0, 0.0);
    }
    // Lands and holes exactly at the ends of some lines.
    for (std::size_t i = 0; i < 10; ++i) {
        lands.emplace_back(lines[i].GetEndPoint(), Turret());
        On(lands.back());
        holes.emplace_back(lines[i + 10].GetStartPoint(), 0.5, true, 0.0, 0.0, 0.0);
    }

    int touching = 0, pairs = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (std::size_t j = 0; j < lines.size(); ++j) {
            if (i == j)
                continue;
            const int expected = PlainLineLine(lines[i], lines[j]);
            ASSERT_EQ(lines[i].CheckShort(&lines[j]), expected) << "lines " << i << ", " << j;
            touching += expected;
            ++pairs;
        }
        for (std::size_t k = 0; k < lands.size(); ++k) {
            const int expected = PlainLineLand(lines[i], &lands[k]);
            ASSERT_EQ(lines[i].CheckShort(&lands[k]), expected) << "line " << i << ", land " << k;
            // Land-line contact is checked both ways round against the same plain answer.
            ASSERT_EQ(lands[k].CheckShort(&lines[i]), expected) << "land " << k << ", line " << i;
        }
        for (std::size_t k = 0; k < holes.size(); ++k)
            ASSERT_EQ(lines[i].CheckShort(&holes[k]), PlainLineRoundHole(lines[i], &holes[k]))
                << "line " << i << ", hole " << k;
    }
    // The boards hold both answers in fair numbers.
    EXPECT_GT(touching, pairs / 20);
    // Each bound is 5% of the pairs; for example, 70 lines give 4830 ordered pairs, so the
    // touching count must lie strictly between 241 and 4589.
    EXPECT_LT(touching, pairs - pairs / 20);
}

TEST_P(ContactFormsTest, ArcEndsEqualPadsOfTheArcsTurretNumber)
{
    for (int i = 0; i < 60; ++i) {
        const double start = coin(random) * 2.0 * kPi, sweep = coin(random) * 1.5 * kPi;
        const int turret = Turret();
        const double radius = 0.5 + coin(random) * 2.0;
        CArc arc(Point(), radius, start, start + sweep, 0, turret);
        On(arc);
        arc.GetBoundingRect();
        for (int k = 0; k < 20; ++k) {
            const int landTurret = Turret();
            // The first four lands sit on the arc's ends: the start for k=0 and 2, the end for k=1
            // and 3.
            CLand land(k < 4 ? (k % 2 ? arc.GetEndPoint() : arc.GetStartPoint()) : Point(), landTurret);
            On(land);
            // The plain form: the stroke, or a pad of the arc's turret number at either end.
            int expected = 0;
            if (contact::RectsMeet(arc.GetBoundingRect(), land.GetBoundingRect())) {
                const CDRect padRect = land.GetBoundingRect();
                // The reach across the stroke is half the sum of the pad's width and the arc's
                // width, so the land must lie in the ring radius ± reach.
                const double reach = (padRect.Width() + arc.GetLineWidth()) / 2.0;
                const double d = land.GetPoint().GetLength(arc.GetCenter());
                if (d <= arc.GetRadius() + reach && d >= arc.GetRadius() - reach) {
                    // Inside the ring and within the sweep is contact; otherwise only the end pads
                    // can touch.
                    if (arc.CheckAngle(arc.GetCenter().GetAngle(land.GetPoint()))) {
                        expected = 1;
                    } else {
                        CLand cap(arc.GetStartPoint(), arc.GetTurretNo());
                        On(cap);
                        // The start pad is tried first, and the end pad only when the start pad
                        // misses.
                        expected = cap.CheckShort(&land);
                        if (!expected) {
                            cap.SetPoint(arc.GetEndPoint());
                            expected = cap.CheckShort(&land);
                        }
                    }
                }
            }
            ASSERT_EQ(arc.CheckShort(&land), expected) << "arc " << i << ", land " << k;
        }
    }
}

// Each of the six seeds runs every test of the suite with its own random boards.
INSTANTIATE_TEST_SUITE_P(Seeds, ContactFormsTest, ::testing::Values(1u, 2u, 3u, 5u, 8u, 13u));

} // namespace
