// Surface fill and outline housekeeping: the hatch pitch and scan lines, windows, negative
// surfaces, vertex shifts, turned surfaces, end snapping, clean-up, chaining and region numbering.

#include "model/items/Sur.h"

#include "model/geometry/Angles.h"
#include "model/items/Arc.h"
#include "model/items/Line.h"
#include "model/items/SurFill.h"
#include "model/items/SurOutline.h"
#include "tests/support/BoardItems.h"
#include "tests/support/FakeDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace {

// Turret numbers the fixture registers; outline and fill items carry only the number, and the
// hatch pitch follows from the width registered for it.
enum Turrets
{
    T_FINE = 1,   // width 0.05: pitch 0.05
    T_NARROW = 2, // width 0.2: pitch 0.18
    T_WIDE = 3    // width 1.0: pitch 0.9
};

class SurFillTest : public ::testing::Test
{
protected:
    // Registers each turret as round, with the widths noted on the enum, before any test places a
    // surface on the board, so fills made in a test body find their turret width.
    SurFillTest()
    {
        doc.turretTable[T_FINE] = tagTURRET{TURRET_ROUND, 0.05, 0.0};
        doc.turretTable[T_NARROW] = tagTURRET{TURRET_ROUND, 0.2, 0.0};
        doc.turretTable[T_WIDE] = tagTURRET{TURRET_ROUND, 1.0, 0.0};
    }

    // Declared before board, which is built with its address; members are constructed in
    // declaration order, so swapping the two would hand board a pointer to an unbuilt document.
    FakeDocument doc;
    CSheet board{0, 0x1, 0, &doc};

    // Attaches the item to the fixture's board through the support helper and returns the same
    // reference, so a surface built off board can be attached afterwards.
    template <class T> T& On(T& item) { return testing_support::OnBoard(item, board); }
};

// Corners come in the order (x0, y0), (x1, y0), (x1, y1), (x0, y1); with x0 < x1 and y0 < y1 that
// runs counterclockwise, and AddPolygon closes the last corner back to the first.
std::vector<CDPoint> Square(double x0, double y0, double x1, double y1)
{
    return {CDPoint(x0, y0), CDPoint(x1, y0), CDPoint(x1, y1), CDPoint(x0, y1)};
}

// Adds a closed polygon of lines to the surface (or to a window of it).
void AddPolygon(CSur& sur, const std::vector<CDPoint>& pts, int turret)
{
    // The modulo closes the loop: for four points the last step joins pts[3] to pts[0], so n
    // points give n lines.
    for (std::size_t i = 0; i < pts.size(); ++i)
        sur.AddLine(std::make_unique<CLine>(pts[i], pts[(i + 1) % pts.size()], turret, 0));
}

// The turret is set after every line is in, so the surface and its whole outline take the same
// number.
CSur Polygon(const std::vector<CDPoint>& pts, int turret)
{
    CSur sur;
    AddPolygon(sur, pts, turret);
    sur.SetTurretNo(turret);
    return sur;
}

// Collects the fill lines, which are walked separately from the outline lines, in the order the
// surface holds them.
std::vector<CLine*> FillLines(CSur& sur)
{
    std::vector<CLine*> out;
    for (POSITION pos = sur.GetFirstSurLinePos(); pos;)
        out.push_back(sur.GetNextSurLine(pos));
    return out;
}

// Fill lines per scan height, in scan order.
std::map<double, std::vector<CLine*>> Rows(CSur& sur)
{
    // Keyed on exact start heights: every fill line of a row starts at one y, so each row becomes
    // one entry, rows come out in ascending y, and a row's lines keep fill order.
    std::map<double, std::vector<CLine*>> rows;
    for (CLine* line : FillLines(sur))
        rows[line->GetStartPoint().y].push_back(line);
    return rows;
}

// Pins the pitch at sample widths: 0.05 stays 0.05, 0.2 gives 0.18, 5.0 gives 4.5, and a zero
// width still gets the finest pitch, 0.05.
TEST(SurFillPitchTest, PitchFollowsTheTurretWidth)
{
    const struct
    {
        double width, pitch;
    } cases[] = {{0.05, 0.05}, {0.1, 0.08}, {0.15, 0.13}, {0.2, 0.18}, {5.0, 4.5}, {6.0, 5.5}, {0.0, 0.05}};
    for (const auto& c : cases)
        EXPECT_NEAR(SurFill::FillPitch(c.width), c.pitch, 1e-12) << c.width;
}

// The fill bounds are the outline widened by half the turret width, 0.5 here, so 0.5..9.5 becomes
// 0..10; scan lines start one pitch above the bottom and stop before the top less half a pitch, 10
// - 0.45 = 9.55.
TEST_F(SurFillTest, ScanLinesRunFromOnePitchInsideTheBoundsToHalfAPitchShortOfTheEnd)
{
    // Width 1.0: the bounds run from 0 to 10 and the pitch is 0.9.
    CSur sur = Polygon(Square(0.5, 0.5, 9.5, 9.5), T_WIDE);
    On(sur);
    // Setting the turret with refresh on a surface already on the board makes the fill.
    sur.SetTurretNo(T_WIDE, true);
    const auto lines = FillLines(sur);
    ASSERT_EQ(lines.size(), 10u); // 0.9, 1.8, ..., 9.0; 9.9 is not below 10 - 0.45
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Line i lies at 0.9 * (i + 1), the first at 0.9 and the tenth at 9.0; each spans the
        // outline itself, x 0.5 to 9.5, not the widened bounds.
        EXPECT_NEAR(lines[i]->GetStartPoint().y, 0.9 * static_cast<double>(i + 1), 1e-9);
        EXPECT_DOUBLE_EQ(lines[i]->GetStartPoint().x, 0.5);
        EXPECT_DOUBLE_EQ(lines[i]->GetEndPoint().x, 9.5);
        EXPECT_EQ(lines[i]->GetID(), i); // the scan line number
        EXPECT_EQ(lines[i]->GetTurretNo(), T_WIDE);
        EXPECT_EQ(lines[i]->GetType(), 0);
        EXPECT_EQ(lines[i]->GetParent(), &sur);
    }
}

TEST_F(SurFillTest, ASquareWindowLeavesTwoLinesOnItsRowsAndANegativeSurfaceThree)
{
    // The same window is checked on an ordinary and on a negative surface; only the number of
    // pieces on the window rows differs.
    for (const bool nega : {false, true}) {
        CSur sur = Polygon(Square(0, 0, 10, 10), T_NARROW);
        On(sur);
        sur.NewWindow(Polygon(Square(4, 4, 6, 6), T_NARROW));
        if (nega)
            sur.ModifyType(SUR_NEGA, SUR_NEGA);
        sur.MakeSurLine(true);
        const auto rows = Rows(sur);
        EXPECT_EQ(rows.size(), 56u);
        int windowRows = 0;
        for (const auto& [y, lines] : rows) {
            // Strict bounds are enough here: 0.08 + 0.18k never lands exactly on 4 or 6.
            const bool throughWindow = y > 4 && y < 6;
            windowRows += throughWindow;
            ASSERT_EQ(lines.size(), throughWindow ? (nega ? 3u : 2u) : 1u) << y;
            EXPECT_DOUBLE_EQ(lines.front()->GetStartPoint().x, 0.0);
            EXPECT_DOUBLE_EQ(lines.back()->GetEndPoint().x, 10.0);
            if (throughWindow && !nega) {
                EXPECT_DOUBLE_EQ(lines[0]->GetEndPoint().x, 4.0);
                EXPECT_DOUBLE_EQ(lines[1]->GetStartPoint().x, 6.0);
            }
            // Ordinary fill lines carry their scan line number, so only the very first fill line
            // has id 0; on a negative surface every piece has id 0.
            for (const CLine* line : lines)
                EXPECT_EQ(line->GetID() == 0, nega || line == FillLines(sur).front()) << y;
        }
        EXPECT_EQ(windowRows, 11);
    }
}

TEST_F(SurFillTest, AScanLineThroughAVertexMovesDownAndTheShiftCarriesOn)
{
    // Pitch 0.18 from -0.1: the 20th scan line would lie at 3.5, where the window has corners.
    CSur sur = Polygon(Square(0, 0, 10, 10), T_NARROW);
    On(sur);
    sur.NewWindow(Polygon(Square(4, 3.5, 6, 5.5), T_NARROW));
    sur.MakeSurLine(true);
    const auto rows = Rows(sur);
    std::vector<double> ys;
    for (const auto& [y, lines] : rows)
        ys.push_back(y);
    // At least 22 rows are needed for the three rows read below.
    ASSERT_GT(ys.size(), 21u);
    // Rows lie at 0.08 + 0.18k: k = 18 gives 3.32 untouched, while k = 19 would be 3.50, on the
    // window's bottom corners, and is lowered by 0.02 to 3.48.
    EXPECT_NEAR(ys[18], 3.32, 1e-9);
    EXPECT_NEAR(ys[19], 3.48, 1e-9); // evaluated at the new height: below the window, one line
    EXPECT_EQ(rows.at(ys[19]).size(), 1u);
    // The next row follows from the shifted height, 3.48 + 0.18 = 3.66, not the unshifted 3.68,
    // and it already crosses the window, so it holds two pieces.
    EXPECT_NEAR(ys[20], 3.66, 1e-9);
    EXPECT_EQ(rows.at(ys[20]).size(), 2u);
    // No row anywhere is left within 0.001 of the corner height.
    for (const double y : ys)
        EXPECT_GT(std::fabs(y - 3.5), 1e-3);
}

// Starts from an empty fill so every count below comes from the call just made; the no-fill bit
// stops only the non-forced fill.
TEST_F(SurFillTest, NonForcedFillRespectsTheNoFillAndFillMadeBits)
{
    CSur sur = Polygon(Square(0, 0, 10, 10), T_NARROW);
    On(sur);
    sur.DeleteSurLine();
    sur.ModifyType(SUR_NOFILL, SUR_NOFILL);
    sur.MakeSurLine(false);
    EXPECT_EQ(sur.GetSurLineCount(), 0);
    sur.MakeSurLine(true);
    EXPECT_EQ(sur.GetSurLineCount(), 56);
    EXPECT_EQ(sur.GetType() & SUR_FILLED, 0); // a forced fill does not mark the fill current

    // Clearing the bit and the forced lines lets the non-forced call fill again; unlike the forced
    // one, it sets SUR_FILLED.
    sur.ModifyType(0, SUR_NOFILL);
    sur.DeleteSurLine();
    sur.MakeSurLine(false);
    EXPECT_EQ(sur.GetSurLineCount(), 56);
    EXPECT_NE(sur.GetType() & SUR_FILLED, 0);
    // While current, a non-forced request keeps the lines as they are.
    CLine* first = FillLines(sur).front();
    sur.MakeSurLine(false);
    EXPECT_EQ(FillLines(sur).front(), first);
    // Deleting the fill also drops SUR_FILLED, so the fill no longer counts as current.
    sur.DeleteSurLine();
    EXPECT_EQ(sur.GetType() & SUR_FILLED, 0);
    EXPECT_EQ(sur.GetSurLineCount(), 0);
}

// A quarter-turn angle turns the hatch: the square is symmetric, so the same 56 lines appear, now
// vertical, each spanning the full height at an x strictly between the sides.
TEST_F(SurFillTest, TheHatchFollowsTheSurfaceAngle)
{
    for (const bool noFill : {false, true}) {
        CSur sur = Polygon(Square(0, 0, 10, 10), T_NARROW);
        On(sur);
        sur.SetAngle(kPi / 2);
        if (noFill)
            sur.ModifyType(SUR_NOFILL, SUR_NOFILL);
        // A forced fill of a surface without fill is turned back with the outline as well.
        sur.MakeSurLine(true);
        const auto lines = FillLines(sur);
        ASSERT_EQ(lines.size(), 56u);
        for (const CLine* line : lines) {
            EXPECT_NEAR(line->GetStartPoint().x, line->GetEndPoint().x, 1e-9);
            EXPECT_GT(line->GetStartPoint().x, 0.0);
            EXPECT_LT(line->GetStartPoint().x, 10.0);
            EXPECT_NEAR(std::fabs(line->GetEndPoint().y - line->GetStartPoint().y), 10.0, 1e-9);
        }
        // The outline is back where it was and the angle unchanged.
        POSITION pos = sur.GetFirstLinePos();
        EXPECT_EQ(sur.GetNextLine(pos)->GetStartPoint(), CDPoint(0, 0));
        EXPECT_DOUBLE_EQ(sur.GetAngle(), kPi / 2);
    }
}

// Each fill line of the circle ends on it, at ±sqrt(25 - y²) for height y, e.g. ±4 at y = 3; equal
// start and end angles give a whole circle here.
TEST_F(SurFillTest, ArcsBoundTheFill)
{
    // A full circle, and an upper half disc closed by a line.
    CSur circle;
    On(circle);
    circle.AddArc(std::make_unique<CArc>(CDPoint(0, 0), 5, 0, 0, 0, T_NARROW));
    circle.SetTurretNo(T_NARROW);
    // Only a lower bound is checked; the exact row count follows from the widened bounds and the
    // pitch.
    ASSERT_GT(circle.GetSurLineCount(), 50);
    for (const CLine* line : FillLines(circle)) {
        const double y = line->GetStartPoint().y;
        const double half = std::sqrt(25 - y * y);
        EXPECT_NEAR(line->GetStartPoint().x, -half, 1e-9);
        EXPECT_NEAR(line->GetEndPoint().x, half, 1e-9);
    }

    CSur half;
    On(half);
    half.AddArc(std::make_unique<CArc>(CDPoint(0, 0), 5, 0, kPi, 0, T_NARROW));
    half.AddLine(std::make_unique<CLine>(CDPoint(-5, 0), CDPoint(5, 0), T_NARROW, 0));
    half.SetTurretNo(T_NARROW);
    // The half disc spans angles 0 to pi with its diameter on y = 0, so every fill row lies
    // strictly above the diameter and ends on the arc to the right.
    ASSERT_GT(half.GetSurLineCount(), 20);
    for (const CLine* line : FillLines(half)) {
        const double y = line->GetStartPoint().y;
        EXPECT_GT(y, 0.0);
        EXPECT_NEAR(line->GetEndPoint().x, std::sqrt(25 - y * y), 1e-9);
    }
}

// Ends within 0.01 of a point (squared distance at most 0.0001) snap onto it: 10.009 is 0.009 from
// the arc start and snaps; 10.011 is 0.011 from the arc end and stays; (10.005, -5.005) is about
// 0.007 from (10, -5), the first line's other end, and snaps to it.
TEST_F(SurFillTest, NormalizeSnapsLinesOntoArcEndsAndLaterLinesOntoEarlierOnes)
{
    CSur sur;
    On(sur);
    sur.AddArc(std::make_unique<CArc>(CDPoint(0, 0), 10, 0, kPi / 2, 0, T_NARROW)); // (10, 0) to (0, 10)
    CLine* nearStart = sur.AddLine(std::make_unique<CLine>(CDPoint(10.009, 0), CDPoint(10, -5), T_NARROW, 0));
    CLine* farEnd = sur.AddLine(std::make_unique<CLine>(CDPoint(-5, 10), CDPoint(0, 10.011), T_NARROW, 0));
    CLine* later =
        sur.AddLine(std::make_unique<CLine>(CDPoint(10.005, -5.005), CDPoint(20, -5), T_NARROW, 0));
    SurOutline(sur).Normalize();
    EXPECT_EQ(nearStart->GetStartPoint(), CDPoint(10, 0));
    EXPECT_DOUBLE_EQ(farEnd->GetEndPoint().y, 10.011);
    EXPECT_DOUBLE_EQ(later->GetStartPoint().x, 10.0); // onto the earlier line's end
    EXPECT_DOUBLE_EQ(later->GetStartPoint().y, -5.0);
}

// The snapping rule applied pair by pair, as it is defined, for comparison.
void PairwiseNormalize(std::vector<CDPoint>& ends, const std::vector<CDPoint>& arcEnds)
{
    // Closeness is a squared distance of at most 0.0001, a radius of 0.01 with the boundary
    // included.
    const auto near = [](const CDPoint& a, const CDPoint& b) {
        return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) <= 0.0001;
    };
    // Moves at most one end of the given line onto p, the start taking precedence when both are
    // close.
    const auto snap = [&](std::size_t line, const CDPoint& p) {
        if (near(ends[2 * line], p))
            ends[2 * line] = p;
        else if (near(ends[2 * line + 1], p))
            ends[2 * line + 1] = p;
    };
    // ends holds two points per line, the start at 2i and the end at 2i + 1.
    const std::size_t n = ends.size() / 2;
    // Arc ends go first, each tried against every line, before any line-to-line snapping.
    for (const CDPoint& p : arcEnds)
        for (std::size_t i = 0; i < n; ++i)
            snap(i, p);
    // Each earlier line's ends are then offered to every later line; by the time line a is used,
    // every line before it has already snapped onto it, so its ends are final.
    for (std::size_t a = 0; a < n; ++a) {
        for (std::size_t b = a + 1; b < n; ++b) {
            const CDPoint s = ends[2 * a], e = ends[2 * a + 1];
            snap(b, s);
            snap(b, e);
        }
    }
}

TEST_F(SurFillTest, NormalizeMatchesThePairwiseRuleOnCrowdedEnds)
{
    // Ends drawn from a few clusters a little wider than the snapping radius, so that chains of
    // snaps and ends just outside the radius both occur. Outlines of a few lines and of many are
    // searched differently; some hold a pair of ends far out, where small outlines try every line.
    std::mt19937 random(7);
    // Jitter of up to 0.012 per coordinate puts two ends of one cluster up to 0.024 apart on each
    // axis, on both sides of the 0.01 snapping radius.
    std::uniform_real_distribution<double> jitter(-0.012, 0.012);
    std::uniform_int_distribution<int> cluster(0, 5);
    int snapped = 0;
    for (int round = 0; round < 30; ++round) {
        CSur sur;
        On(sur);
        std::vector<CDPoint> ends;
        // Every third round uses 130 lines instead of 60, so both sizes of outline are covered.
        const int count = round % 3 == 2 ? 130 : 60;
        for (int i = 0; i < count; ++i) {
            // Each y is drawn before its x, as the cases were first drawn.
            const double ay = cluster(random) * 0.5 + jitter(random);
            CDPoint a(cluster(random) + jitter(random), ay);
            const double by = cluster(random) * 0.5 + jitter(random);
            CDPoint b(cluster(random) + jitter(random), by);
            if (round % 4 == 3 && i % 20 == 7) {
                a.x += 3.0e9;
                b.x = a.x + jitter(random);
            }
            ends.push_back(a);
            ends.push_back(b);
            sur.AddLine(std::make_unique<CLine>(a, b, T_NARROW, 0));
        }
        // Radius about 2 from angle 0 to pi/2 puts the arc's ends near (2, 0) and (0, 2), both
        // inside clusters, so arc snapping takes part.
        CArc* arc =
            sur.AddArc(std::make_unique<CArc>(CDPoint(0, 0), 2.0 + jitter(random), 0, kPi / 2, 0, T_NARROW));
        // A copy taken before the reference rule runs, used to count how many coordinates it
        // moved.
        const std::vector<CDPoint> before = ends;
        PairwiseNormalize(ends, {arc->GetStartPoint(), arc->GetEndPoint()});
        for (std::size_t k = 0; k < ends.size(); ++k)
            snapped += ends[k] != before[k];
        SurOutline(sur).Normalize();
        std::size_t i = 0;
        // Relies on the outline listing lines in the order they were added, matching the
        // two-per-line layout of ends.
        for (POSITION pos = sur.GetFirstLinePos(); pos; ++i) {
            CLine* line = sur.GetNextLine(pos);
            // Exact equality: a snapped end must take the target's coordinates as they are, not a
            // value recomputed near them.
            ASSERT_EQ(line->GetStartPoint().x, ends[2 * i].x) << round << " " << i;
            ASSERT_EQ(line->GetStartPoint().y, ends[2 * i].y) << round << " " << i;
            ASSERT_EQ(line->GetEndPoint().x, ends[2 * i + 1].x) << round << " " << i;
            ASSERT_EQ(line->GetEndPoint().y, ends[2 * i + 1].y) << round << " " << i;
        }
    }
    // Guards against a vacuous match: across all rounds the rule must have moved more than 200
    // coordinates.
    EXPECT_GT(snapped, 200);
}

// An arc whose angles differ by 0.0005 counts as a circle while one spanning 0 to 3.14 does not,
// and a circle with any other item added is no longer one.
TEST_F(SurFillTest, IsCircleAndCleanNullItem)
{
    CSur open;
    On(open);
    open.AddArc(std::make_unique<CArc>(CDPoint(0, 0), 5, 0, 3.14, 0, T_NARROW));
    EXPECT_EQ(open.IsCircle(), 0);
    CSur closed;
    On(closed);
    closed.AddArc(std::make_unique<CArc>(CDPoint(0, 0), 5, 0, 0.0005, 0, T_NARROW));
    EXPECT_EQ(closed.IsCircle(), 1);
    closed.AddLine(std::make_unique<CLine>(CDPoint(0, 0), CDPoint(1, 0), T_NARROW, 0));
    EXPECT_EQ(closed.IsCircle(), 0);

    CSur sur = Polygon(Square(0, 0, 10, 10), T_NARROW);
    On(sur);
    // An outline with nothing degenerate reports 0.
    EXPECT_EQ(SurOutline(sur).CleanNullItem(), 0);
    sur.AddLine(std::make_unique<CLine>(CDPoint(3, 3), CDPoint(3, 3.0000005), T_NARROW, 0));
    sur.AddArc(std::make_unique<CArc>(CDPoint(0, 0), 0, 0, 1, 0, T_NARROW));
    CSur* window = sur.NewWindow(Polygon(Square(2, 2, 4, 4), T_NARROW));
    window->AddLine(std::make_unique<CLine>(CDPoint(5, 5), CDPoint(5, 5), T_NARROW, 0));
    EXPECT_EQ(SurOutline(sur).CleanNullItem(), 1);
    EXPECT_EQ(sur.GetLineCount(), 4);
    EXPECT_EQ(sur.GetArcCount(), 0);
    EXPECT_EQ(window->GetLineCount(), 4);
}

// Chains come out with the lone circle first, then the square walked l0, l2, l1, l3 end to start,
// then l4 and the half arc; SUR_CHAIN_FIRST marks each chain's first item.
TEST_F(SurFillTest, ChainingJoinsLoopsAndResetModifyUndoesIt)
{
    CSur sur;
    On(sur);
    CLine* l0 = sur.AddLine(std::make_unique<CLine>(CDPoint(0, 0), CDPoint(10, 0), T_NARROW, 0));
    CLine* l1 = sur.AddLine(std::make_unique<CLine>(CDPoint(10, 10), CDPoint(0, 10), T_NARROW, 0));
    CLine* l2 = sur.AddLine(std::make_unique<CLine>(CDPoint(10, 0), CDPoint(10, 10), T_NARROW, 0));
    CLine* l3 = sur.AddLine(std::make_unique<CLine>(CDPoint(0, 0), CDPoint(0, 10), T_NARROW, 0)); // backwards
    CLine* l4 = sur.AddLine(std::make_unique<CLine>(CDPoint(25, 0), CDPoint(15, 0), T_NARROW, 0));
    CArc* circle = sur.AddArc(std::make_unique<CArc>(CDPoint(40, 0), 2, 1, 1, 0, T_NARROW));
    CArc* half =
        sur.AddArc(std::make_unique<CArc>(CDPoint(20, 0), 5, kPi, 0, 0, T_NARROW)); // (15,0) to (25,0) below

    CItemBaseList list;
    SurOutline(sur).CalcLineList(list);
    std::vector<CItemBase*> order(list.begin(), list.end());
    const std::vector<CItemBase*> expected = {circle, l0, l2, l1, l3, l4, half};
    EXPECT_EQ(order, expected);
    std::vector<bool> firsts;
    for (CItemBase* item : order)
        firsts.push_back((item->GetType() & SUR_CHAIN_FIRST) != 0);
    EXPECT_EQ(firsts, (std::vector<bool>{true, true, false, false, false, true, false}));
    // l3 was added from (0, 0) to (0, 10) but the chain reaches it at (0, 10), so it is flagged
    // reversed and its ends swapped.
    EXPECT_NE(l3->GetType() & SUR_CHAIN_REVERSED, 0);
    EXPECT_EQ(l3->GetStartPoint(), CDPoint(0, 10)); // swapped to point forward
    // l4 ends at (15, 0), where the half arc starts, so the arc is walked forwards and keeps its
    // direction.
    EXPECT_EQ(half->GetType() & SUR_CHAIN_REVERSED, 0);

    // ResetModify swaps reversed items back and clears both chain bits on every item.
    SurOutline(sur).ResetModify();
    EXPECT_EQ(l3->GetStartPoint(), CDPoint(0, 0));
    for (CItemBase* item : order)
        EXPECT_EQ(item->GetType() & (SUR_CHAIN_FIRST | SUR_CHAIN_REVERSED), 0);

    // A chain can be continued from a point by hand; an arc met at its end is walked backwards.
    CItemBaseList partial;
    // Seeded with l4 and continued from (25, 0), the half arc's end, so the arc is the one item
    // added and is flagged reversed.
    partial.AddTail(l4);
    SurOutline(sur).CalcLineListSub(partial, CDPoint(25, 0));
    ASSERT_EQ(partial.GetCount(), 2);
    EXPECT_EQ(partial.GetTail(), half);
    EXPECT_NE(half->GetType() & SUR_CHAIN_REVERSED, 0);
    // Undoes the reversal left by the hand-continued chain.
    SurOutline(sur).ResetModify();
}

// Width 0.05 widens each strip by 0.025 at pitch 0.05: rows 0.025 + 0.05k stop before 4.025 -
// 0.025 = 4.0, so k = 0..79 gives 80 rows per strip, 160 in all.
TEST_F(SurFillTest, StripsOfTwoSeparateRegionsGetTwoGroups)
{
    CSur sur = Polygon(Square(0, 0, 10, 4), T_FINE);
    On(sur);
    AddPolygon(sur, Square(0, 6, 10, 10), T_FINE);
    sur.ModifyType(SUR_NEGA, SUR_NEGA);
    sur.MakeSurLine(true);
    const auto lines = FillLines(sur);
    ASSERT_EQ(lines.size(), 160u);
    // Each new group advances the counter by 256 before use: 0x300 gives 0x400 for the lower strip
    // and 0x500 for the upper.
    EXPECT_EQ(SurFill(sur).MakeSurLineGroup(0x300), 2);
    for (const CLine* line : lines)
        EXPECT_EQ(line->GetID(), line->GetStartPoint().y < 5 ? 0x400u : 0x500u);
    // Numbered lines keep their ids.
    EXPECT_EQ(SurFill(sur).MakeSurLineGroup(0x300), 0);
}

TEST_F(SurFillTest, RegionsJoinAroundCutOutsAcrossRows)
{
    // A U open toward the first scan lines and the same shape upside down: the two arms join only
    // through the rows below (or above) them, never straight across the notch.
    const std::vector<std::vector<CDPoint>> shapes = {
        {CDPoint(0, 0), CDPoint(3, 0), CDPoint(3, 6), CDPoint(7, 6), CDPoint(7, 0), CDPoint(10, 0),
         CDPoint(10, 10), CDPoint(0, 10)},
        {CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 10), CDPoint(7, 10), CDPoint(7, 4), CDPoint(3, 4),
         CDPoint(3, 10), CDPoint(0, 10)}};
    for (const auto& shape : shapes) {
        CSur sur = Polygon(shape, T_FINE);
        On(sur);
        sur.MakeSurLine(true);
        // Fill ids start as scan line numbers, nonzero for all but the first, and a nonzero id
        // counts as already numbered, so every id is cleared first.
        for (CLine* line : FillLines(sur))
            line->SetID(0);
        // One group from a counter of 0 means every line ends up with 256.
        EXPECT_EQ(SurFill(sur).MakeSurLineGroup(0), 1);
        for (const CLine* line : FillLines(sur))
            ASSERT_EQ(line->GetID(), 256u);
    }
}

// The region numbering as it is defined, step by step (recursive flood, whole-list walks), for
// comparison with the surface's own.
struct ReferenceGrouping
{
    // The surface whose outline decides whether two strips connect.
    CSur& sur;
    // Fill lines in scan order; an id of 0 means not yet numbered.
    std::vector<CLine*> lines;

    double Y(std::size_t i) const { return lines[i]->GetStartPoint().y; }
    // Packs two lines' ends as start and end of the first, then of the second, and asks the
    // surface's own connection test.
    bool Chk(std::size_t a, std::size_t b) const
    {
        const CDPoint ends[4] = {lines[a]->GetStartPoint(), lines[a]->GetEndPoint(),
                                 lines[b]->GetStartPoint(), lines[b]->GetEndPoint()};
        return SurFill(sur).MakeSurLineGroupChk(ends) != 0;
    }

    // Floods the seed's group: each queued line r scans later lines within 0.1 in height,
    // numbering each unnumbered connected line i and the lines right after i on its row that
    // overlap r's x range; r then moves to i, so the scan continues from each line it joins.
    void Sub(std::size_t seed)
    {
        const std::uint32_t g = lines[seed]->GetID();
        std::deque<std::size_t> queue{seed};
        while (!queue.empty()) {
            std::size_t r = queue.front();
            queue.pop_front();
            for (std::size_t i = r + 1; i < lines.size(); ++i) {
                if (lines[i]->GetID() != 0 || std::fabs(Y(i) - Y(r)) >= 0.1 || !Chk(r, i))
                    continue;
                lines[i]->SetID(g);
                // The row walk stops at the first numbered line or the first line on another row.
                for (std::size_t j = i + 1; j < lines.size(); ++j) {
                    if (lines[j]->GetID() != 0 || Y(j) != lines[i]->GetEndPoint().y)
                        break;
                    if (lines[j]->GetEndPoint().x > lines[r]->GetStartPoint().x &&
                        lines[j]->GetStartPoint().x < lines[r]->GetEndPoint().x) {
                        lines[j]->SetID(g);
                        queue.push_back(j);
                    }
                }
                r = i;
            }
        }
        // A second pass from the last line down numbers any unnumbered line d connected to a group
        // member within 0.1 of its height, and floods again from d when an unnumbered neighbour is
        // also connected.
        for (std::size_t d = lines.size(); d-- > 0;) {
            if (lines[d]->GetID() != 0)
                continue;
            // An unnumbered first line ends the pass, since there is no line before it to start
            // the window from.
            if (d == 0)
                return;
            bool joined = false;
            // The window starts one line before d and runs forward while heights stay within 0.1
            // of d's.
            for (std::size_t k = d - 1; k < lines.size() && std::fabs(Y(k) - Y(d)) < 0.1; ++k) {
                if (lines[k]->GetID() == g && Chk(d, k)) {
                    lines[d]->SetID(g);
                    joined = true;
                    break;
                }
            }
            if (!joined)
                continue;
            for (std::size_t k = d - 1; k < lines.size() && std::fabs(Y(k) - Y(d)) < 0.1; ++k) {
                if (lines[k]->GetID() == 0 && Chk(d, k)) {
                    Sub(d);
                    break;
                }
            }
        }
    }

    // Every line still unnumbered, in scan order, opens a new group 256 above the last, so a
    // counter of 0 gives 256, 512 and so on; the return counts the groups opened.
    int Run(unsigned counter)
    {
        int groups = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i]->GetID() != 0)
                continue;
            counter += 256;
            lines[i]->SetID(counter);
            Sub(i);
            ++groups;
        }
        return groups;
    }
};

TEST_F(SurFillTest, RegionNumberingMatchesItsDefinitionOnRandomCutOuts)
{
    // Strips of a fine hatch with random patches taken out (as cutting round items does) and random
    // posts in the outline that connectors must not cross.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> coord(0.5, 7.5);
    for (int round = 0; round < 12; ++round) {
        // An 8 by 3 strip of the finest hatch.
        CSur sur = Polygon(Square(0, 0, 8, 3), T_FINE);
        On(sur);
        for (int i = 0; i < 16; ++i) {
            // Posts are 0.05 across and 0.6 tall with bases between heights 0.15 and 2.25, so each
            // ends by 2.85, inside the strip.
            const double x = coord(random), y = coord(random) * 0.3;
            sur.AddLine(std::make_unique<CLine>(CDPoint(x, y), CDPoint(x + 0.05, y + 0.6), T_FINE, 0));
        }
        sur.ModifyType(SUR_NEGA, SUR_NEGA);
        sur.MakeSurLine(true);
        std::vector<std::pair<double, double>> holes;
        for (int i = 0; i < 8; ++i) {
            const double y = coord(random) * 0.375; // drawn before x, as the cases were first drawn
            holes.emplace_back(coord(random), y);
        }
        std::vector<CLine*> lines = FillLines(sur);
        // Lines whose middle lies within 0.8 in x and 0.2 in y of a hole centre get id 1, so both
        // numberings skip them, and the rest are cleared; it runs before each numbering because
        // both write the ids.
        const auto reset = [&] {
            for (CLine* line : lines) {
                const CDPoint m = line->GetStartPoint().GetCenter(line->GetEndPoint());
                bool cut = false;
                for (const auto& [hx, hy] : holes)
                    cut = cut || (std::fabs(m.x - hx) < 0.8 && std::fabs(m.y - hy) < 0.2);
                // Group ids are multiples of 256, so they never collide with the marker 1.
                line->SetID(cut ? 1 : 0);
            }
        };
        reset();
        const int groups = SurFill(sur).MakeSurLineGroup(0);
        std::vector<std::uint32_t> ids;
        for (const CLine* line : lines)
            ids.push_back(line->GetID());
        reset();
        ReferenceGrouping reference{sur, lines};
        // Both the group count and every line's id must match the reference.
        EXPECT_EQ(groups, reference.Run(0)) << round;
        for (std::size_t i = 0; i < lines.size(); ++i)
            ASSERT_EQ(ids[i], lines[i]->GetID()) << round << " " << i;
    }
}

TEST_F(SurFillTest, StripsConnectByOverlapOrByAClearPathBetweenTheirMiddles)
{
    CSur open = Polygon(Square(-10, -10, 20, 20), T_FINE);
    On(open);
    const CDPoint overlap[4] = {CDPoint(0, 0), CDPoint(2, 0), CDPoint(2, 0.05), CDPoint(3, 0.05)};
    // Ranges 0..2 and 2..3 on neighbouring rows meet only at x = 2, and touching is enough.
    EXPECT_EQ(SurFill(open).MakeSurLineGroupChk(overlap), 1); // touching ranges count
    const CDPoint sameRow[4] = {CDPoint(0, 0), CDPoint(1, 0), CDPoint(2, 0), CDPoint(3, 0)};
    // Strips on one row do not connect, even with open space between them.
    EXPECT_EQ(SurFill(open).MakeSurLineGroupChk(sameRow), 0);
    const CDPoint apart[4] = {CDPoint(0, 0), CDPoint(1, 0), CDPoint(2, 0.05), CDPoint(3, 0.05)};
    // Disjoint ranges on neighbouring rows connect when nothing lies between the middles (0.5, 0)
    // and (2.5, 0.05).
    EXPECT_EQ(SurFill(open).MakeSurLineGroupChk(apart), 1);

    CSur walled = Polygon(Square(-10, -10, 20, 20), T_FINE);
    On(walled);
    // A wall at x = 1.5 from y -1 to 1 crosses the path between the middles and keeps the strips
    // apart.
    walled.AddLine(std::make_unique<CLine>(CDPoint(1.5, -1), CDPoint(1.5, 1), T_FINE, 0));
    EXPECT_EQ(SurFill(walled).MakeSurLineGroupChk(apart), 0);
    CSur arcWalled = Polygon(Square(-10, -10, 20, 20), T_FINE);
    On(arcWalled);
    // A circle of radius 1 about (0.5, 0) holds the first middle inside and the second outside, so
    // its arc cuts the path.
    arcWalled.AddArc(std::make_unique<CArc>(CDPoint(0.5, 0), 1.0, 0, 0, 0, T_FINE));
    EXPECT_EQ(SurFill(arcWalled).MakeSurLineGroupChk(apart), 0);
}

} // namespace
