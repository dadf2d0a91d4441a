// Cutter edits of a selection sheet: chamfer, fillet, divide, offset and trim along a cutter path.

#include "model/sheet/SheetCutter.h"
#include "model/geometry/Angles.h"
#include "model/items/Arc.h"
#include "model/items/Line.h"
#include "model/sheet/Sheet.h"
#include "tests/support/PartBoard.h"
#include "tests/support/SheetItems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using testing_support::Items;
using testing_support::PartBoard;

// Each test builds edits on the selection sheet and, where a cutter path is needed, draws it as
// lines on the path sheet with Cut. The tests read results back through Lines and Arcs, and index
// them in the order the items were stored.
class SheetCutterTest : public ::testing::Test
{
protected:
    SheetCutterTest()
    {
        // The path sheet is a via-part sheet stored in the document's slot LAYER_MAX, the same
        // layer number it is constructed with below.
        path.SetSheetType(SHEET_BOARD_VIAPART);
        board.doc.boardSheets[LAYER_MAX] = &path;
        board.doc.currentLayer = PartBoard::kTop;
        selection.SetSheetType(SHEET_SELECTION);
    }

    // Path lines always use turret 0 and type 0; only their geometry matters to the cutter.
    void Cut(CDPoint a, CDPoint b) { path.NewLine(a, b, 0, 0); }

    // Two lines meeting at a right angle at the origin, crossed by one path line.
    void RightAngle(int turretA = PartBoard::kTrack, int turretB = PartBoard::kTrack)
    {
        selection.NewLine(CDPoint(0, 0), CDPoint(20, 0), turretA, 0);
        selection.NewLine(CDPoint(0, 0), CDPoint(0, 20), turretB, 0);
        // The cut runs x = 12 - 13t, y = -1 + 13t, so it crosses the horizontal line at (11, 0)
        // when t = 1/13 and the vertical line at (0, 11) when t = 12/13.
        Cut(CDPoint(12, -1), CDPoint(-1, 12));
    }

    // Both helpers return the selection's items of one kind, so each call after an edit sees the
    // edited sheet.
    std::vector<CLine*> Lines() { return Items<CLine>(selection, KIND_LINE); }
    std::vector<CArc*> Arcs() { return Items<CArc>(selection, KIND_ARC); }

    PartBoard board;
    // The path sheet is built for layer LAYER_MAX of the board document; the selection sheet is
    // built for the top layer with layer word 0x1.
    CSheet path{0, 0, LAYER_MAX, &board.doc};
    CSheet selection{1, 0x1, PartBoard::kTop, &board.doc};
};

void ExpectPoint(const CDPoint& p, double x, double y)
{
    EXPECT_NEAR(p.x, x, 1e-6);
    EXPECT_NEAR(p.y, y, 1e-6);
}

TEST_F(SheetCutterTest, SymmetricChamfer)
{
    RightAngle();
    // A single distance of 10 with a second distance of 0 gives a chamfer whose own length is 10,
    // cut equally from both legs.
    SheetCutter(selection).CornerItem(10.0, 0.0);
    // Each leg loses 5 / sin(45°) = 5√2 ≈ 7.0711, and two legs of 7.0711 at a right angle join
    // across a hypotenuse of 7.0711 × √2 = 10.
    const double cut = 5.0 / std::sin(kPi / 4);
    std::vector<CLine*> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    ExpectPoint(lines[0]->GetStartPoint(), cut, 0);
    ExpectPoint(lines[1]->GetStartPoint(), 0, cut);
    EXPECT_NEAR(lines[2]->GetLength(), 10.0, 1e-6);
    EXPECT_NEAR(cut, 7.0711, 1e-4);
}

TEST_F(SheetCutterTest, ChamferByTwoDistances)
{
    RightAngle();
    // This puts 0x400 into the 0xE00 field of the first line's type, so the chamfer line can be
    // checked for taking that line type.
    selection.GetHeadLine()->ModifyType(0x400, 0xE00);
    SheetCutter(selection).CornerItem(3.0, 5.0);
    std::vector<CLine*> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    ExpectPoint(lines[0]->GetStartPoint(), 3, 0);
    ExpectPoint(lines[1]->GetStartPoint(), 0, 5);
    EXPECT_EQ(lines[2]->GetType() & 0xE00, 0x400) << "the first line's line type";
}

TEST_F(SheetCutterTest, PairCarriesOverPathLines)
{
    selection.NewLine(CDPoint(0, 0), CDPoint(20, 0), PartBoard::kTrack, 0);
    selection.NewLine(CDPoint(0, 0), CDPoint(0, 20), PartBoard::kTrack, 0);
    // Neither path line crosses both selection lines; the test expects the two lines still to be
    // paired and chamfered, giving a third line.
    Cut(CDPoint(10, -1), CDPoint(10, 1)); // crosses the first line only
    Cut(CDPoint(-1, 10), CDPoint(1, 10)); // crosses the second line only
    SheetCutter(selection).CornerItem(3.0, 5.0);
    EXPECT_EQ(Lines().size(), 3u);
}

TEST_F(SheetCutterTest, BadPairsAreSkipped)
{
    // Parallel lines: no corner.
    selection.NewLine(CDPoint(0, 0), CDPoint(20, 0), PartBoard::kTrack, 0);
    selection.NewLine(CDPoint(0, 5), CDPoint(20, 5), PartBoard::kTrack, 0);
    Cut(CDPoint(10, -1), CDPoint(10, 6));
    // The path crosses both lines at x = 10, but the lines are 5 apart and never meet, so neither
    // the chamfer nor the fillet may shorten them.
    SheetCutter(selection).CornerItem(10.0, 0.0);
    SheetCutter(selection).CornerRoundItem(2.0);
    ASSERT_EQ(Lines().size(), 2u);
    for (CLine* line : Lines())
        EXPECT_NEAR(line->GetLength(), 20.0, 1e-9);
    // Zero and negative radii do nothing.
    SheetCutter(selection).CornerRoundItem(0.0);
    // Only a positive radius makes a fillet; both calls must leave the sheet without arcs.
    SheetCutter(selection).CornerRoundItem(-1.0);
    EXPECT_TRUE(Arcs().empty());
}

TEST_F(SheetCutterTest, FilletIsTangentToBothLines)
{
    // The pad-turret line is given as the first line, so the arc's turret check below tells the
    // two turrets apart.
    RightAngle(PartBoard::kPad, PartBoard::kTrack);
    // A radius-2 fillet in a right angle at the origin has its centre at (2, 2) and touches the
    // legs at (2, 0) and (0, 2), so each line's start moves there.
    SheetCutter(selection).CornerRoundItem(2.0);
    std::vector<CLine*> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    ExpectPoint(lines[0]->GetStartPoint(), 2, 0);
    ExpectPoint(lines[1]->GetStartPoint(), 0, 2);
    std::vector<CArc*> arcs = Arcs();
    ASSERT_EQ(arcs.size(), 1u);
    CArc* arc = arcs[0];
    EXPECT_NEAR(arc->GetRadius(), 2.0, 1e-9);
    ExpectPoint(arc->GetCenter(), 2, 2);
    EXPECT_NEAR(arc->GetAngle(), kPi / 2, 1e-9) << "a quarter arc inside the corner";
    EXPECT_EQ(arc->GetTurretNo(), PartBoard::kTrack) << "the thinner line's turret";
    // Its ends are the two tangent points.
    std::vector<CDPoint> ends = {arc->GetStartPoint(), arc->GetEndPoint()};
    // Sorting by x makes the check independent of which way the arc runs.
    std::sort(ends.begin(), ends.end(), [](const CDPoint& a, const CDPoint& b) { return a.x < b.x; });
    ExpectPoint(ends[0], 0, 2);
    ExpectPoint(ends[1], 2, 0);
}

TEST_F(SheetCutterTest, FilletLargerThanTheLines)
{
    selection.NewLine(CDPoint(0, 0), CDPoint(1, 0), PartBoard::kTrack, 0);
    selection.NewLine(CDPoint(0, 0), CDPoint(0, 1), PartBoard::kTrack, 0);
    Cut(CDPoint(0.8, -1), CDPoint(-1, 0.8));
    // A radius of 5 cannot fit legs only 1 long; the test only requires that every resulting
    // coordinate and radius stays finite.
    SheetCutter(selection).CornerRoundItem(5.0);
    for (CLine* line : Lines()) {
        EXPECT_TRUE(std::isfinite(line->GetStartPoint().x));
        EXPECT_TRUE(std::isfinite(line->GetEndPoint().y));
    }
    for (CArc* arc : Arcs())
        EXPECT_TRUE(std::isfinite(arc->GetRadius()));
}

TEST_F(SheetCutterTest, DivideArcsAndALoneLine)
{
    // Start and end angles of 0 give a whole circle, which 4 divisions split into four arcs of
    // π/2.
    selection.NewArc(CArc(CDPoint(0, 0), 3.0, 0.0, 0.0, 0, PartBoard::kTrack));
    SheetCutter(selection).DivideItem(4);
    std::vector<CArc*> arcs = Arcs();
    ASSERT_EQ(arcs.size(), 4u);
    for (CArc* arc : arcs)
        EXPECT_NEAR(arc->GetAngle(), kPi / 2, 1e-9);

    selection.DeleteContents();
    selection.NewLine(CDPoint(0, 0), CDPoint(9, 0), PartBoard::kTrack, 0);
    // The 9-long line alone, with no path, splits into three pieces of length 3.
    SheetCutter(selection).DivideItem(3);
    ASSERT_EQ(Lines().size(), 3u);
    for (CLine* line : Lines())
        EXPECT_NEAR(line->GetLength(), 3.0, 1e-9);

    // Two lines and no path: nothing is divided; counts of 0 and +-1 divide nothing.
    selection.DeleteContents();
    selection.NewLine(CDPoint(0, 0), CDPoint(9, 0), PartBoard::kTrack, 0);
    selection.NewLine(CDPoint(0, 5), CDPoint(9, 5), PartBoard::kTrack, 0);
    // Two lines with no path crossing them form no pair, and counts of 1, 0 and -1 give nothing to
    // divide either.
    for (int count : {3, 1, 0, -1})
        SheetCutter(selection).DivideItem(count);
    EXPECT_EQ(Lines().size(), 2u);
}

TEST_F(SheetCutterTest, LadderBetweenCrossedLines)
{
    selection.NewLine(CDPoint(0, 0), CDPoint(10, 0), PartBoard::kTrack, 0);
    // The second line runs backwards, from x = 10 to x = 0, yet the ladder rungs still come out
    // level and 10 long.
    selection.NewLine(CDPoint(10, 8), CDPoint(0, 8), PartBoard::kTrack, 0);
    Cut(CDPoint(5, -1), CDPoint(5, 9));
    // A count of -4 fills the 8-unit gap with three rungs spaced 8 / 4 = 2, at y = 2, 4 and 6, so
    // the sheet ends with 5 lines.
    SheetCutter(selection).DivideItem(-4);
    std::vector<CLine*> lines = Lines();
    ASSERT_EQ(lines.size(), 5u);
    std::vector<double> ys;
    for (CLine* line : lines) {
        EXPECT_NEAR(line->GetStartPoint().y, line->GetEndPoint().y, 1e-9);
        EXPECT_NEAR(line->GetLength(), 10.0, 1e-9);
        ys.push_back(line->GetStartPoint().y);
    }
    std::sort(ys.begin(), ys.end());
    const std::vector<double> expected = {0, 2, 4, 6, 8};
    for (std::size_t i = 0; i < ys.size(); ++i)
        EXPECT_NEAR(ys[i], expected[i], 1e-9);
}

// One offset run: the count and distance passed to OffsetItem, and the radii expected afterwards,
// sorted ascending and including the original radius 5.
struct OffsetCase
{
    int count;
    double distance;
    std::vector<double> radii;
};

TEST_F(SheetCutterTest, ConcentricOffsets)
{
    const OffsetCase cases[] = {
        {-3, 1.0, {5, 6, 7, 8}},
        {3, 1.0, {5, 6.2, 7.4, 8.6}},
        {-3, -2.0, {1, 3, 5}}, // radii of 0 and below are left out
        {0, 1.0, {5}},
    };
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.count);
        selection.DeleteContents();
        selection.NewArc(CArc(CDPoint(0, 0), 5.0, 0.0, 0.0, 0, PartBoard::kTrack));
        // Each run starts from a fresh circle of radius 5, so cases do not add up.
        SheetCutter(selection).OffsetItem(c.distance, c.count);
        std::vector<double> radii;
        for (CArc* arc : Arcs())
            radii.push_back(arc->GetRadius());
        std::sort(radii.begin(), radii.end());
        ASSERT_EQ(radii.size(), c.radii.size());
        for (std::size_t i = 0; i < radii.size(); ++i)
            EXPECT_NEAR(radii[i], c.radii[i], 1e-9);
    }
}

TEST_F(SheetCutterTest, ParallelOffsetsFollowThePath)
{
    selection.NewLine(CDPoint(0, 0), CDPoint(10, 0), PartBoard::kTrack, 0);
    Cut(CDPoint(2, -1), CDPoint(2, 1));
    // The path crosses at x = 2 and then x = 8, running in the line's own direction, so the copies
    // go to positive y.
    Cut(CDPoint(8, -1), CDPoint(8, 1)); // second crossing farther along: to the left
    // Two copies at 1.5 and 3.0 join the original at 0, giving three lines.
    SheetCutter(selection).OffsetItem(1.5, -2);
    std::vector<double> ys;
    for (CLine* line : Lines())
        ys.push_back(line->GetStartPoint().y);
    std::sort(ys.begin(), ys.end());
    ASSERT_EQ(ys.size(), 3u);
    EXPECT_NEAR(ys[1], 1.5, 1e-9);
    EXPECT_NEAR(ys[2], 3.0, 1e-9);

    // Path in the other direction: the copies go to the other side.
    selection.DeleteContents();
    // The path is cleared as well, so only the reversed cuts below decide the side.
    path.DeleteContents();
    selection.NewLine(CDPoint(0, 0), CDPoint(10, 0), PartBoard::kTrack, 0);
    Cut(CDPoint(8, -1), CDPoint(8, 1));
    Cut(CDPoint(2, -1), CDPoint(2, 1));
    // The path now runs from x = 8 to x = 2, and one copy lands at y = -1.5.
    SheetCutter(selection).OffsetItem(1.5, -1);
    ys.clear();
    for (CLine* line : Lines())
        ys.push_back(line->GetStartPoint().y);
    std::sort(ys.begin(), ys.end());
    ASSERT_EQ(ys.size(), 2u);
    EXPECT_NEAR(ys[0], -1.5, 1e-9);
}

TEST_F(SheetCutterTest, TrimExtendsTwoLines)
{
    // No path is drawn: the line ending at (5, 0) and the vertical line starting at (10, 2) lie on
    // extensions that meet at (10, 0).
    selection.NewLine(CDPoint(0, 0), CDPoint(5, 0), PartBoard::kTrack, 0);
    selection.NewLine(CDPoint(10, 2), CDPoint(10, 8), PartBoard::kTrack, 0);
    SheetCutter(selection).TrimItem();
    std::vector<CLine*> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    ExpectPoint(lines[0]->GetEndPoint(), 10, 0);
    ExpectPoint(lines[1]->GetStartPoint(), 10, 0);
}

TEST_F(SheetCutterTest, TrimLineAndArc)
{
    selection.NewLine(CDPoint(-10, 1), CDPoint(-6, 1), PartBoard::kTrack, 0);
    // Radius 3 about the origin from π/2 to π is the upper-left quarter, which starts at (0, 3).
    selection.NewArc(CArc(CDPoint(0, 0), 3.0, kPi / 2, kPi, 0, PartBoard::kTrack));
    Cut(CDPoint(-8, 0), CDPoint(-8, 2));
    Cut(CDPoint(-1.5, 1.5), CDPoint(-3, 3));
    SheetCutter(selection).TrimItem();
    // The arc is cut where it meets the line's extension and the line runs up to that point.
    const CDPoint meet(-std::sqrt(8.0), 1.0);
    ExpectPoint(selection.GetHeadLine()->GetEndPoint(), meet.x, meet.y);
    ExpectPoint(selection.GetHeadArc()->GetEndPoint(), meet.x, meet.y);
    ExpectPoint(selection.GetHeadArc()->GetStartPoint(), 0, 3);
}

} // namespace
