// Surface hit tests and snapping, contact and clearance, outlines, fill cutting and conversion.

#include "model/items/Sur.h"

#include "model/geometry/Angles.h"
#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/SurFill.h"
#include "model/items/SurOutline.h"
#include "model/items/Via.h"
#include "model/sheet/Sheet.h"
#include "tests/support/BoardItems.h"
#include "tests/support/ErrorPoints.h"
#include "tests/support/FakeDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using testing_support::ErrorPointsOf;

// Tolerance for the error point coordinates compared in ExpectPoints. The clearance cases differ
// by 0.01, so 1e-4 tells them apart without requiring exact floating results.
constexpr double kFx = 1e-4;

// These numbers index doc.turretTable, which the constructor fills. kTrack strokes every outline
// in these tests.
constexpr int kTrack = 1;    // round, 0.25 wide
constexpr int kRoundPad = 2; // round, 1.0

class SurContactTest : public ::testing::Test
{
protected:
    SurContactTest()
    {
        doc.SetWireLayers({0, 1});
        doc.turretTable[0] = tagTURRET{TURRET_ROUND, 0.0, 0.0};
        doc.turretTable[kTrack] = tagTURRET{TURRET_ROUND, 0.25, 0.0};
        doc.turretTable[kRoundPad] = tagTURRET{TURRET_ROUND, 1.0, 0.0};
        // All three clearances are 0.25, so each clearance boundary sits 0.25 beyond the touching
        // distance. For a line that is 0.25 to 0.5; for the round pad it is 0.625 to 0.875.
        drc.netClearance = 0.25;
        drc.plainClearance = 0.25;
        drc.holeMargin = 0.25;
    }

    FakeDocument doc;
    // The sheet that On attaches every item to. It is built on the fake document whose turret
    // table the constructor fills.
    CSheet board{0, 0x1, 0, &doc};
    tagDRCSPEC drc;

    template <class T> T& On(T& item) { return testing_support::OnBoard(item, board); }
};

// Adds the four sides of an axis-aligned rectangle in order, each starting where the last ended,
// so they form one closed loop. The index (i + 1) % 4 joins the last corner back to the first.
void AddSquare(CSur& sur, double x0, double y0, double x1, double y1, int turret)
{
    const CDPoint pts[4] = {CDPoint(x0, y0), CDPoint(x1, y0), CDPoint(x1, y1), CDPoint(x0, y1)};
    for (int i = 0; i < 4; ++i)
        sur.AddLine(std::make_unique<CLine>(pts[i], pts[(i + 1) % 4], turret, 0));
}

// The 10 x 10 square at the origin, 0.25 wide, with a 2 x 2 window in its middle, filled: the
// fill rows lie 0.225 apart from y = 0.1 and overlap, so they cover the inside.
CSur Plate()
{
    CSur sur;
    AddSquare(sur, 0, 0, 10, 10, kTrack);
    // The window is built as a separate surface and handed to NewWindow, unlike NegativePlate,
    // which puts its inner square in the outline itself.
    CSur window;
    AddSquare(window, 4, 4, 6, 6, kTrack);
    sur.NewWindow(window);
    sur.SetTurretNo(kTrack, true);
    // Layer 0 is one of the two wiring layers set in the constructor. The contact tests move the
    // other item to layer 1 to compare.
    sur.SetLayerNo(0);
    return sur;
}

// Returns the first window, which GetNextWnd reads while advancing pos. It is only meaningful for
// a surface with at least one window, such as Plate's.
CSur* FirstWindow(CSur& sur)
{
    POSITION pos = sur.GetFirstWndPos();
    return sur.GetNextWnd(pos);
}

// Compares the error points a rule collected with the expected ones, in order, each coordinate
// within kFx. ASSERT_EQ on the sizes stops the test before the loop could index past either
// vector.
void ExpectPoints(const tagDRCSPEC& rule, const std::vector<CDPoint>& want)
{
    const std::vector<CDPoint> got = ErrorPointsOf(rule);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, kFx) << "point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, kFx) << "point " << i;
    }
}

// --- Hit tests and snapping ---

TEST_F(SurContactTest, PointOnOutlineWindowOrFill)
{
    struct Case
    {
        const char* name;
        CDPoint p;
        bool hit;     // frame only false
        bool onFrame; // frame only true
    };
    // (5, -0.125) lies half the 0.25 stroke below the bottom edge, on the stroke's outer boundary,
    // so it counts as on the frame. (10.2, 5) is 0.2 right of the edge, past the 0.125 half width,
    // so it misses.
    const Case cases[] = {
        {"inside, under a fill row", CDPoint(2, 2.1), true, false},
        {"on the outline", CDPoint(10, 5), true, true},
        {"on the outer edge of the outline's stroke", CDPoint(5, -0.125), true, true},
        {"on a window's outline", CDPoint(4, 5), true, true},
        {"inside the window", CDPoint(5, 5), false, false},
        {"outside", CDPoint(10.2, 5), false, false},
    };
    CSur sur = Plate();
    On(sur);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sur.CheckPoint(c.p, false), c.hit);
        EXPECT_EQ(sur.CheckPoint(c.p, true), c.onFrame);
    }
    // Without fill the inside is not hit.
    CSur hollow = Plate();
    On(hollow);
    // Deleting the fill leaves only the outline and window, so (2, 2.1), which a fill row covered,
    // is no longer hit.
    hollow.DeleteSurLine();
    EXPECT_FALSE(hollow.CheckPoint(CDPoint(2, 2.1), false));
}

TEST_F(SurContactTest, RectangleMeetsTheFillMadeForTheTest)
{
    CSur sur = Plate();
    On(sur);
    // A hollow surface: the rectangle query must still report the inside as covered. As the next
    // expectation checks, it must not create fill lines while doing so.
    sur.ModifyType(SUR_NOFILL, SUR_NOFILL);
    sur.DeleteSurLine();
    // (2, 2)-(3, 3) lies inside the outline and away from the 4..6 window, so the result is 1. The
    // 4.5..5.5 rectangle lies wholly inside the window, so it gives 0.
    EXPECT_EQ(sur.CheckPoint(CDRect(2, 2, 3, 3)), 1);
    EXPECT_EQ(sur.GetSurLineCount(), 0) << "a surface without fill is left without fill lines";
    EXPECT_EQ(sur.CheckPoint(CDRect(4.5, 4.5, 5.5, 5.5)), 0) << "inside the window";
    EXPECT_EQ(sur.CheckPoint(CDRect(11, 11, 12, 12)), 0) << "outside";

    CSur filled = Plate();
    On(filled);
    EXPECT_EQ(filled.CheckPoint(CDRect(2, 2, 3, 3)), 1);
    EXPECT_GT(filled.GetSurLineCount(), 0);
}

TEST_F(SurContactTest, FrameItemUnderAPoint)
{
    CSur sur = Plate();
    On(sur);
    // (10, 5) lies on the right side, which AddSquare made from (10, 0) to (10, 10), so its start
    // point identifies the item found.
    CItemBase* right = SurOutline(sur).GetFrameItem(CDPoint(10, 5));
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(static_cast<CLine*>(right)->GetStartPoint(), CDPoint(10, 0));
    CItemBase* windowLeft = SurOutline(sur).GetFrameItem(CDPoint(4, 5));
    ASSERT_NE(windowLeft, nullptr);
    // The window's left side belongs to the window surface, so its parent is the first window, not
    // sur.
    EXPECT_EQ(windowLeft->GetParent(), FirstWindow(sur));
    // A point covered only by fill has no frame item under it.
    EXPECT_EQ(SurOutline(sur).GetFrameItem(CDPoint(2, 2.1)), nullptr);
}

TEST_F(SurContactTest, SnapsToTheNearestOutlineEnd)
{
    // A D shape whose bottom line stops 0.1 short of the arc's start at (10, 0).
    CSur sur;
    On(sur);
    sur.AddLine(std::make_unique<CLine>(CDPoint(0, 0), CDPoint(9.9, 0), kTrack, 0));
    // Centred at (10, 5) with radius 5 from -pi/2 to pi/2, the arc runs from (10, 0) to (10, 10)
    // and closes the D.
    sur.AddArc(std::make_unique<CArc>(CDPoint(10, 5), 5.0, -kPi / 2, kPi / 2, 0, kTrack));
    sur.AddLine(std::make_unique<CLine>(CDPoint(10, 10), CDPoint(0, 10), kTrack, 0));
    sur.AddLine(std::make_unique<CLine>(CDPoint(0, 10), CDPoint(0, 0), kTrack, 0));
    struct Case
    {
        CDPoint query;
        int result;
        CDPoint snapped;
    };
    // With a reach of 0.2, (9.97, 0) is 0.03 from the arc start but 0.07 from the line end, so it
    // snaps to (10, 0). (9.93, 0) is nearer the line end and snaps to (9.9, 0). Points away from
    // every end give 0 and stay unmoved.
    const Case cases[] = {
        {CDPoint(9.97, 0), 1, CDPoint(10, 0)},
        {CDPoint(9.93, 0), 1, CDPoint(9.9, 0)},
        {CDPoint(5, 5), 0, CDPoint(5, 5)},
        {CDPoint(20, 20), 0, CDPoint(20, 20)},
    };
    for (const Case& c : cases) {
        CDPoint p = c.query;
        // p is passed by reference and moved onto the end it snapped to.
        EXPECT_EQ(sur.CheckItemPoint(p, 0.2), c.result);
        EXPECT_NEAR(p.x, c.snapped.x, 1e-9);
        EXPECT_NEAR(p.y, c.snapped.y, 1e-9);
    }
}

// --- Contact and clearance ---

TEST_F(SurContactTest, SurfaceAgainstLine)
{
    struct Case
    {
        const char* name;
        CDPoint from, to;
        int layer;
        int contact;
        int violation;
        std::vector<CDPoint> points;
    };
    // A 0.25 line below the bottom edge (y = 0) touches up to 0.25 off it; the clearance of 0.25
    // is kept from 0.5 on. The window's edges count like the outline's.
    const Case cases[] = {
        {"overlapping the outline", CDPoint(2, -0.2), CDPoint(8, -0.2), 0, 1, 0, {}},
        {"touching edge to edge", CDPoint(2, -0.25), CDPoint(8, -0.25), 0, 1, 0, {}},
        {"just inside the clearance",
         CDPoint(2, -0.49),
         CDPoint(8, -0.49),
         0,
         0,
         1,
         {CDPoint(2, -0.49), CDPoint(2, 0)}},
        {"exactly at the clearance", CDPoint(2, -0.5), CDPoint(8, -0.5), 0, 0, 0, {}},
        {"just outside the clearance", CDPoint(2, -0.51), CDPoint(8, -0.51), 0, 0, 0, {}},
        {"across the fill", CDPoint(2, 2), CDPoint(3, 3), 0, 1, 0, {}},
        {"in the window, too near its edge",
         CDPoint(4.4, 4.8),
         CDPoint(4.4, 5.2),
         0,
         0,
         1,
         {CDPoint(4.4, 4.8), CDPoint(4, 4.8)}},
        // The layer sheet pairs only items of one layer; the surface's own tests are geometric.
        {"overlapping, on another wiring layer", CDPoint(2, -0.2), CDPoint(8, -0.2), 1, 1, 0, {}},
        {"just inside, on another wiring layer",
         CDPoint(2, -0.49),
         CDPoint(8, -0.49),
         1,
         0,
         1,
         {CDPoint(2, -0.49), CDPoint(2, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh plate and line, so nothing from one pairing carries into
        // the next.
        CSur sur = Plate();
        On(sur);
        CLine line(c.from, c.to, kTrack, 0);
        On(line);
        line.SetLayerNo(c.layer);
        // Contact must come out the same whichever item is asked.
        EXPECT_EQ(sur.CheckShort(&line), c.contact);
        EXPECT_EQ(line.CheckShort(&sur), c.contact);

        // Each call gets its own copy of drc, so the error points of one direction are never mixed
        // with the other.
        tagDRCSPEC rule = drc;
        EXPECT_EQ(sur.DRC_ShortCheck(&rule, &line), c.violation);
        // The points are the line's start and its foot on the nearest edge. For example, (2,
        // -0.49) pairs with (2, 0) on the bottom edge, and in the window case (4.4, 4.8) pairs
        // with (4, 4.8) on the window's left side x = 4.
        ExpectPoints(rule, c.points);
        // The line hands the pairing to the surface.
        tagDRCSPEC fromLine = drc;
        EXPECT_EQ(line.DRC_ShortCheck(&fromLine, &sur), c.violation);
    }
}

TEST_F(SurContactTest, SurfaceAgainstLand)
{
    struct Case
    {
        const char* name;
        CDPoint at;
        std::uint32_t id;
        int layer;
        int contact;
        int violation;
    };
    // A round pad of 1.0 below the bottom edge touches up to 0.625 off it; the clearance of 0.25
    // is kept from 0.875 on (the plain clearance without a net id, the netted one with).
    const Case cases[] = {
        {"overlapping the outline", CDPoint(5, -0.6), 0, 0, 1, 0},
        {"touching edge to edge", CDPoint(5, -0.625), 0, 0, 1, 0},
        {"just inside the clearance", CDPoint(5, -0.87), 0, 0, 0, 1},
        {"just inside, netted", CDPoint(5, -0.87), 7, 0, 0, 1},
        {"exactly at the clearance", CDPoint(5, -0.875), 0, 0, 0, 0},
        {"just outside the clearance", CDPoint(5, -0.88), 0, 0, 0, 0},
        {"on the fill", CDPoint(2, 2), 0, 0, 1, 0},
        {"overlapping, on another wiring layer", CDPoint(5, -0.6), 0, 1, 1, 0},
        {"just inside, on another wiring layer", CDPoint(5, -0.87), 0, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSur sur = Plate();
        On(sur);
        CLand land(c.at, kRoundPad);
        On(land);
        land.SetID(c.id);
        land.SetLayerNo(c.layer);
        EXPECT_EQ(sur.CheckShort(&land), c.contact);
        // The cast passes the surface through a CItemBase* parameter.
        EXPECT_EQ(land.CheckShort(static_cast<CItemBase*>(&sur)), c.contact);

        tagDRCSPEC rule = drc;
        EXPECT_EQ(sur.DRC_ShortCheck(&rule, &land), c.violation);
        // A violation records the pad centre and its foot on the bottom edge, for example (5,
        // -0.87) and (5, 0).
        if (c.violation)
            ExpectPoints(rule, {c.at, CDPoint(c.at.x, 0)});
        else
            EXPECT_TRUE(rule.errorPoints.empty());
        tagDRCSPEC fromLand = drc;
        EXPECT_EQ(land.DRC_ShortCheck(&fromLand, &sur), c.violation);
    }
}

TEST_F(SurContactTest, ClearanceOfALandFollowsItsNetId)
{
    // 0.8 off the edge: too near for a plain clearance of 0.3, clear of a netted one of 0.1.
    CSur sur = Plate();
    On(sur);
    tagDRCSPEC rule;
    // The gap is 0.8 minus the stroke's half width 0.125 minus the pad radius 0.5, which is 0.175.
    // That is below the plain 0.3, a violation, and above the netted 0.1, no violation.
    rule.plainClearance = 0.3;
    rule.netClearance = 0.1;
    CLand plain(CDPoint(5, -0.8), kRoundPad);
    On(plain);
    EXPECT_EQ(sur.DRC_ShortCheck(&rule, &plain), 1);
    CLand netted(CDPoint(5, -0.8), kRoundPad);
    On(netted);
    netted.SetID(7);
    EXPECT_EQ(sur.DRC_ShortCheck(&rule, &netted), 0);
}

// Even on the fill at (2, 2) the via gives 0 from both checks. A null item, the surface itself,
// and a null rule also give 0.
TEST_F(SurContactTest, KindsOutsideTheSurfacesTests)
{
    CSur sur = Plate();
    On(sur);
    CVia via(CDPoint(2, 2), 1, &doc, 1);
    On(via);
    tagDRCSPEC rule = drc;
    EXPECT_EQ(sur.CheckShort(&via), 0);
    EXPECT_EQ(sur.DRC_ShortCheck(&rule, &via), 0);
    EXPECT_EQ(sur.CheckShort(nullptr), 0);
    EXPECT_EQ(sur.CheckShort(&sur), 0);
    EXPECT_EQ(sur.DRC_ShortCheck(nullptr, &via), 0);
}

// --- Outline ---

TEST_F(SurContactTest, OutlineGrownByADistance)
{
    // Every outline line of the plate and of its window: two sides and two half circles.
    CSur sur = Plate();
    On(sur);
    CSheet sheet;
    // Each of the eight outline lines is grown into two sides and two half circles. The radius is
    // the half width 0.125 plus the distance 0.1, giving 0.225.
    sur.GetFrameData(&sheet, 0.1);
    EXPECT_EQ(sheet.GetKindCount(KIND_LINE), 8 * 2);
    EXPECT_EQ(sheet.GetKindCount(KIND_ARC), 8 * 2);
    for (POSITION pos = sheet.GetFirstArcPos(); pos;)
        EXPECT_NEAR(sheet.GetNextArc(pos)->GetRadius(), 0.225, 1e-12);

    // A round surface is one circle: only its outer circle is the outline.
    CSur disc;
    On(disc);
    // Start and end angle both 0 make a full circle, as IsCircle confirms. Its grown radius is 5 +
    // 0.125 + 0.1 = 5.225, about the same centre.
    disc.AddArc(std::make_unique<CArc>(CDPoint(1, 2), 5.0, 0.0, 0.0, 0, kTrack));
    ASSERT_EQ(disc.IsCircle(), 1);
    CSheet round;
    disc.GetFrameData(&round, 0.1);
    ASSERT_EQ(round.GetKindCount(KIND_ARC), 1);
    EXPECT_EQ(round.GetKindCount(KIND_LINE), 0);
    EXPECT_NEAR(round.GetHeadArc()->GetRadius(), 5.225, 1e-12);
    EXPECT_EQ(round.GetHeadArc()->GetCenter(), CDPoint(1, 2));
}

// --- Fill cutting ---

// A negative square of 0..10 with a loop 4..6 in its outline: rows through the loop have the
// strips 0-4, 4-6 and 6-10, the others one strip 0-10.
CSur NegativePlate()
{
    CSur sur;
    // The type is set before the outline is built. The inner square joins the outline loop rather
    // than becoming a window.
    sur.ModifyType(SUR_NEGA, SUR_NEGA);
    AddSquare(sur, 0, 0, 10, 10, kTrack);
    AddSquare(sur, 4, 4, 6, 6, kTrack);
    sur.SetTurretNo(kTrack, true);
    return sur;
}

// One fill line's x range and its row y, read from its start and end points.
struct Strip
{
    double x1, x2, y;
};

std::vector<Strip> StripsOf(CSur& sur)
{
    std::vector<Strip> out;
    // Reads the fill lines in list order through the POSITION iteration.
    for (POSITION pos = sur.GetFirstSurLinePos(); pos;) {
        const CLine* l = sur.GetNextSurLine(pos);
        out.push_back({l->GetStartPoint().x, l->GetEndPoint().x, l->GetStartPoint().y});
    }
    return out;
}

TEST_F(SurContactTest, CutWithoutAnItemLeavesTheInnerStrips)
{
    CSur sur = NegativePlate();
    On(sur);
    const std::vector<Strip> before = StripsOf(sur);
    int inner = 0;
    for (const Strip& s : before)
        inner += s.x1 == 4 && s.x2 == 6;
    ASSERT_GT(inner, 0);
    ASSERT_GT(before.size(), static_cast<std::size_t>(inner));

    // Cutting with no item keeps only the inner strips, so every remaining strip runs from 4 to 6
    // and their count equals inner.
    SurFill(sur).CutSurLine(nullptr);
    const std::vector<Strip> after = StripsOf(sur);
    EXPECT_EQ(after.size(), static_cast<std::size_t>(inner));
    for (const Strip& s : after) {
        EXPECT_EQ(s.x1, 4);
        EXPECT_EQ(s.x2, 6);
    }
}

TEST_F(SurContactTest, CutByAnItemRemovesTheStripsWhoseMiddleItCovers)
{
    struct Case
    {
        const char* name;
        std::unique_ptr<CItemBase> item;
        double reach; // the item covers the strip middles (5, y) with |y - 5.05| below this
    };
    std::vector<Case> cases;
    cases.push_back({"land", std::make_unique<CLand>(CDPoint(5, 5.05), kRoundPad), 0.5});
    On(static_cast<CLand&>(*cases.back().item));
    cases.push_back({"hole", std::make_unique<CHole>(CDPoint(5, 5.05), 1.0, true, 0.0, 0.0, 0.0), 0.5});
    cases.push_back(
        {"line", std::make_unique<CLine>(CDPoint(4.8, 5.05), CDPoint(5.2, 5.05), kRoundPad, 0), 0.5});
    On(static_cast<CLine&>(*cases.back().item));
    // A reach of 0 counts no strip as covered, so the via must leave the count unchanged.
    cases.push_back({"via (not cut)", std::make_unique<CVia>(CDPoint(5, 5.05), 1, &doc, 1), 0.0});
    On(static_cast<CVia&>(*cases.back().item));
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSur sur = NegativePlate();
        On(sur);
        // The first cut leaves only the 4-to-6 strips, whose middles are at x = 5. That way only
        // the row distance from 5.05 decides whether the item covers them.
        SurFill(sur).CutSurLine(nullptr);
        const std::vector<Strip> before = StripsOf(sur);
        SurFill(sur).CutSurLine(c.item.get());
        const std::vector<Strip> after = StripsOf(sur);
        std::size_t covered = 0;
        for (const Strip& s : before)
            covered += std::fabs(s.y - 5.05) < c.reach;
        // The guard lets the via case, with nothing covered, pass without the assert.
        if (c.reach > 0.0) {
            ASSERT_GT(covered, 0u);
        }
        EXPECT_EQ(after.size(), before.size() - covered);
        for (const Strip& s : after)
            EXPECT_GE(std::fabs(s.y - 5.05), c.reach);
    }
}

TEST_F(SurContactTest, CutByAnArcTakesOnlyTheStripsUnderItsStroke)
{
    CSur sur = NegativePlate();
    On(sur);
    SurFill(sur).CutSurLine(nullptr);
    const std::size_t before = StripsOf(sur).size();
    // A ring of radius 0.6 about (5, 5.05): the middles (5, y) lie on its 0.25 stroke where
    // |y - 5.05| is within 0.475 .. 0.725.
    CArc ring(CDPoint(5, 5.05), 0.6, 0.0, 0.0, 0, kTrack);
    On(ring);
    SurFill(sur).CutSurLine(&ring);
    std::size_t kept = 0;
    for (const Strip& s : StripsOf(sur)) {
        const double dy = std::fabs(s.y - 5.05);
        // The band is the radius 0.6 minus and plus the stroke's half width 0.125.
        EXPECT_FALSE(dy >= 0.475 && dy <= 0.725) << s.y;
        ++kept;
    }
    // Strips inside the ring (dy below 0.475) and beyond it (above 0.725) stay, so some are
    // removed and some remain.
    EXPECT_LT(kept, before);
    EXPECT_GT(kept, 0u);
}

// --- Conversion ---

TEST_F(SurContactTest, BreakIntoOutlineItems)
{
    CSur sur = Plate();
    On(sur);
    CSheet sheet;
    // The sheet gets the eight outline lines, four outer and four of the window, and SUR_FILLED is
    // cleared. The surface keeps its own four lines.
    sur.BreakItem(sheet);
    EXPECT_EQ(sheet.GetKindCount(KIND_LINE), 8);
    EXPECT_EQ(sheet.GetKindCount(KIND_ARC), 0);
    EXPECT_EQ(sur.GetType() & SUR_FILLED, 0);
    EXPECT_EQ(sur.GetLineCount(), 4) << "the surface itself stays";
}

TEST_F(SurContactTest, ConvertIntoLinesLeavesTheWindowOpen)
{
    CSur sur = Plate();
    On(sur);
    CSheet sheet;
    EXPECT_EQ(sur.ConvertLine(sheet), 1);
    int fill = 0;
    for (POSITION pos = sheet.GetFirstLinePos(); pos;) {
        const CLine* l = sheet.GetNextLine(pos);
        const CDPoint a = l->GetStartPoint(), b = l->GetEndPoint();
        // Selects horizontal lines of nonzero length strictly between y = 0 and y = 10. Rows 4 and
        // 6 are excluded because the window's horizontal sides lie there, so what remains are fill
        // lines.
        if (a.y == b.y && a.x != b.x && a.y > 0.0 && a.y < 10.0 && !(a.y == 4.0 || a.y == 6.0)) {
            ++fill;
            // No fill line runs through the window's inside.
            if (a.y > 4.0 && a.y < 6.0) {
                // In rows through the window, each fill line must end at x = 4 or before, or start
                // at x = 6 or after.
                EXPECT_TRUE(std::max(a.x, b.x) <= 4.0 || std::min(a.x, b.x) >= 6.0) << a.y;
            }
        }
    }
    EXPECT_EQ(fill, sur.GetSurLineCount());
    // Eight outline lines plus one line for each fill line.
    EXPECT_EQ(sheet.GetKindCount(KIND_LINE), 8 + sur.GetSurLineCount());
    EXPECT_EQ(sur.GetType() & SUR_FILLED, 0);

    // Outline arcs become segments.
    CSur disc;
    On(disc);
    disc.AddArc(std::make_unique<CArc>(CDPoint(0, 0), 5.0, 0.0, 0.0, 0, kTrack));
    disc.SetTurretNo(kTrack, true);
    CSheet discSheet;
    disc.ConvertLine(discSheet);
    EXPECT_EQ(discSheet.GetKindCount(KIND_ARC), 0);
    // Lines are the segments plus the fill lines, so exceeding the fill count plus 8 shows the
    // single circle became more than eight segments.
    EXPECT_GT(discSheet.GetKindCount(KIND_LINE), disc.GetSurLineCount() + 8);
}

} // namespace
