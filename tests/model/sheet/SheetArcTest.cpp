// The layer sheet's arc operations: storing copies, the building forms, deleting by equality,
// iteration, counting and the arc rule of the whole-sheet move.

#include "model/geometry/Angles.h"
#include "model/items/Arc.h"
#include "model/items/Line.h"
#include "model/sheet/Sheet.h"

#include "tests/support/FakeDocument.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Fixture: a layer-5 sheet with no document of its own, attached to a board sheet of a fake
// document. Turret 3 of that document, which every arc here uses, is given a width of 0.2.
class SheetArcTest : public ::testing::Test
{
protected:
    // The third constructor argument is the layer that stored arcs take, as the first test checks
    // with 5.
    SheetArcTest() : sheet(0, 0, 5, nullptr)
    {
        doc.turretTable[3] = tagTURRET{TURRET_ROUND, 0.2, 0.0};
        sheet.SetParent(&board); // its arcs measure with the board's tables
    }

    // Declared first, so it is built before board takes its address; members are initialised in
    // declaration order.
    FakeDocument doc;
    // A board sheet of the document: the sheet under test holds no document of its own.
    CSheet board{0, 0x1, 0, &doc};
    CSheet sheet;
};

TEST_F(SheetArcTest, NewArcStoresACopyOnTheSheetsLayer)
{
    CArc arc(CDPoint(1, 2), 3.0, 0.0, 1.0, 0x200, 3);
    arc.SetLayerNo(9);
    // The returned pointer differs from the argument yet compares equal to it. It takes this sheet
    // as parent and the sheet's layer 5, while the argument keeps its own layer 9.
    CArc* stored = sheet.NewArc(arc);
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored, &arc);
    EXPECT_TRUE(*stored == arc);
    EXPECT_EQ(stored->GetParent(), &sheet);
    EXPECT_EQ(stored->GetLayerNo(), 5);
    EXPECT_EQ(arc.GetLayerNo(), 9);
    EXPECT_EQ(sheet.GetItemCount(), 1);
    EXPECT_EQ(sheet.GetCount(ID_INPUT_ARC), 1);
    EXPECT_EQ(sheet.GetHeadArc(), stored);

    // The start angle -π/2 comes back normalised as -π/2 + 2π = 1.5π. ARC_CW sets the direction,
    // and the line width 0.2 is read from turret 3 of the document through the parent board sheet.
    CArc* built = sheet.NewArc(CDPoint(0, 0), 2.0, -kPi / 2, kPi, ARC_CW, 3);
    EXPECT_NEAR(built->GetStartAngle(), 1.5 * kPi, 1e-12);
    EXPECT_TRUE(built->IsCW());
    EXPECT_EQ(built->GetLineWidth(), 0.2);

    int seen = 0;
    // Iteration yields the arcs in the order they were added: the copy first, then the built one.
    for (POSITION pos = sheet.GetFirstArcPos(); pos;) {
        const CArc* item = sheet.GetNextArc(pos);
        EXPECT_EQ(item, seen == 0 ? stored : built);
        ++seen;
    }
    EXPECT_EQ(seen, 2);

    // The table is indexed by turret number; both arcs use turret 3, so counts[3] rises to 2.
    unsigned counts[TURRET_MAX + 1] = {};
    sheet.GetCount(ID_INPUT_ARC, counts);
    EXPECT_EQ(counts[3], 2u);
}

TEST_F(SheetArcTest, CircleAroundAnEndOfALine)
{
    // The line (1,1)-(4,5) has length 5, so each circle has radius 5 about one end. The start
    // angle points at the other end, and type 0x400 and turret 3 come from the line.
    CLine line(CDPoint(1, 1), CDPoint(4, 5), 3, 0x400);
    const CArc* atStart = sheet.NewArc(line, true);
    EXPECT_EQ(atStart->GetCenter(), CDPoint(1, 1));
    EXPECT_NEAR(atStart->GetRadius(), 5.0, 1e-12);
    EXPECT_TRUE(atStart->IsCircle());
    EXPECT_NEAR(atStart->GetStartAngle(), std::atan2(4.0, 3.0), 1e-12);
    EXPECT_EQ(atStart->GetType(), 0x400);
    EXPECT_EQ(atStart->GetTurretNo(), 3);

    const CArc* atEnd = sheet.NewArc(line, false);
    EXPECT_EQ(atEnd->GetCenter(), CDPoint(4, 5));
    // Towards the start the direction is atan2(-4,-3), about -2.21, so 2π is added to make it
    // positive. Equal start and end angles make the full circle.
    EXPECT_NEAR(atEnd->GetStartAngle(), std::atan2(-4.0, -3.0) + 2 * kPi, 1e-12);
    EXPECT_EQ(atEnd->GetStartAngle(), atEnd->GetEndAngle());
}

TEST_F(SheetArcTest, DeleteArcFreesAnEqualArc)
{
    // Kept const: DeleteArc takes a value and matches by equality, not by a stored pointer.
    const CArc arc(CDPoint(1, 2), 3.0, 0.0, 1.0, 0, 3);
    sheet.NewArc(arc);
    // Differs only in end angle (1.5 against 1.0), so nothing matches and 0 comes back.
    EXPECT_EQ(sheet.DeleteArc(CArc(CDPoint(1, 2), 3.0, 0.0, 1.5, 0, 3)), 0);
    EXPECT_EQ(sheet.DeleteArc(arc), 1);
    EXPECT_EQ(sheet.GetItemCount(), 0);
    EXPECT_EQ(sheet.GetHeadArc(), nullptr);
    EXPECT_EQ(sheet.DeleteArc(arc), 0);
}

TEST_F(SheetArcTest, OffsetItemLeavesStretchedArcsUnlessAllArcsMove)
{
    // free has no marked end, both has both ends marked, and stretched has only end 2 marked.
    CArc* free = sheet.NewArc(CDPoint(0, 0), 10.0, 0.0, kPi / 2, 0, 3);
    CArc* both = sheet.NewArc(CDPoint(0, 0), 10.0, 0.0, kPi / 2, 0, 3);
    both->SetCheck(true);
    CArc* stretched = sheet.NewArc(CDPoint(0, 0), 10.0, 0.0, kPi / 2, 0, 3);
    stretched->SetCheck(2, true);

    // In mode 0 the half-marked arc stays as it is: centre and end angle are unchanged.
    sheet.OffsetItem(CDPoint(1, 0), 0);
    EXPECT_EQ(free->GetCenter(), CDPoint(1, 0));
    EXPECT_EQ(both->GetCenter(), CDPoint(1, 0));
    EXPECT_EQ(stretched->GetCenter(), CDPoint(0, 0));
    EXPECT_NEAR(stretched->GetEndAngle(), kPi / 2, 1e-12);

    // With every arc moving, the stretched one's marked end follows the move.
    sheet.OffsetItem(CDPoint(-10, -10), 1);
    // In mode 1 the stretched arc's centre stays at the origin. Its marked end (0,10) moves to
    // (-10,0), which lies at angle π on radius 10, so only the end angle changes. free goes from
    // (1,0) to (-9,-10).
    EXPECT_EQ(free->GetCenter(), CDPoint(-9, -10));
    EXPECT_EQ(stretched->GetCenter(), CDPoint(0, 0));
    EXPECT_NEAR(stretched->GetEndAngle(), kPi, 1e-12);
}

TEST_F(SheetArcTest, WholeSheetTransformsReachTheArcs)
{
    // MirrorX(0) negates x and reverses the direction. Rotating (-5,0) by π/2 about the origin
    // gives (0,-5). MirrorY(0) negates y and reverses the direction again.
    CArc* arc = sheet.NewArc(CDPoint(5, 0), 1.0, 0.0, kPi / 2, 0, 3);
    sheet.MirrorX(0.0);
    EXPECT_EQ(arc->GetCenter(), CDPoint(-5, 0));
    EXPECT_TRUE(arc->IsCW());
    sheet.Rotate(CDPoint(0, 0), kPi / 2);
    EXPECT_EQ(arc->GetCenter(), CDPoint(0, -5));
    sheet.MirrorY(0.0);
    EXPECT_EQ(arc->GetCenter(), CDPoint(0, 5));
    EXPECT_FALSE(arc->IsCW());
}

} // namespace
