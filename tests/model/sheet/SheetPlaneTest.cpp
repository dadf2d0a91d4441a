// Plane layers: the copper regions that drawn items leave, the ids that vias and holes on a plane
// take from them, and the windows a surface leaves around pads.

#include "model/sheet/SheetPlane.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Sur.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/net/NetLine.h"
#include "model/sheet/CopperGroups.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/ShortCheck.h"
#include "tests/support/ContactFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace testing_support;

constexpr int kPlaneViaNo = 1;
constexpr int kPlaneLayerW = 2;       // the plane's W-layer
constexpr int kPlaneTypeBits = 0x9;   // wiring, negative
constexpr std::uint32_t kWired = 0x3; // wired on both wiring positions

class SheetPlaneTest : public ContactTest
{
protected:
    SheetPlaneTest()
    {
        tagVIA via;
        via.drill = 0.6;
        via.lands[0] = via.lands[5] = T_PAD1;
        via.lands[1] = via.lands[6] = T_PAD;
        via.lands[8] = T_THERMAL;
        via.lands[9] = T_MM;
        doc.viaTable[kPlaneViaNo] = via;
        doc.viaLand = doc.viaDisplay = doc.viaOuter = 0.5;
        plane.SetSheetType(SHEET_BOARD);
        viaPart.SetSheetType(SHEET_BOARD_VIAPART);
        doc.boardSheets[1] = &plane;
        doc.boardSheets[LAYER_MAX] = &viaPart;
        doc.currentLayer = 5; // no hole sheet
    }

    // A closed ring of four tracks.
    void Ring(CSheet& sheet, double lo, double hi)
    {
        const CDPoint c[4] = {CDPoint(lo, lo), CDPoint(hi, lo), CDPoint(hi, hi), CDPoint(lo, hi)};
        for (int i = 0; i < 4; ++i)
            sheet.NewLine(c[i], c[(i + 1) % 4], T_LINE, 0);
    }

    CVia* Via(const CDPoint& at) { return viaPart.NewVia(at, kPlaneViaNo, kWired); }

    CSheet plane{kPlaneLayerW, kPlaneTypeBits, 1, &doc};
    CSheet viaPart{0, 0, LAYER_MAX, &doc};
};

TEST_F(SheetPlaneTest, AThermalLandAloneGivesNoIds)
{
    Ring(plane, 0, 20);
    CLand* thermal = plane.NewLand({5, 5}, T_THERMAL);
    EXPECT_EQ(CopperGroups(plane).MakeGroup(), 1u);
    EXPECT_EQ(thermal->GetID(), 0u);
}

TEST_F(SheetPlaneTest, OneRegionGivesEveryViaAndHoleOnItTheFirstId)
{
    Ring(plane, 0, 20);
    CVia* a = Via({5, 5});
    CVia* b = Via({15, 15});
    CHole hole({10, 4}, 0.8, true, 0.0, 0.0, 0.0);
    doc.holes.push_back(&hole);
    CopperGroups(plane).MakeGroup();
    EXPECT_EQ(a->GetLayerID(kPlaneLayerW), kPlaneLayerW + 256u);
    EXPECT_EQ(b->GetLayerID(kPlaneLayerW), kPlaneLayerW + 256u);
    EXPECT_EQ(hole.GetLayerID(kPlaneLayerW), kPlaneLayerW + 256u);
    EXPECT_NE(a->GetID(), 0u);
    EXPECT_NE(a->GetID(), b->GetID());

    // An empty plane has no region at all and does the same.
    plane.DeleteContents();
    CopperGroups(viaPart).ResetNetID();
    hole.ResetAllWire();
    CopperGroups(plane).MakeGroup();
    EXPECT_EQ(a->GetLayerID(kPlaneLayerW), kPlaneLayerW + 256u);
    EXPECT_EQ(hole.GetLayerID(kPlaneLayerW), kPlaneLayerW + 256u);
}

TEST_F(SheetPlaneTest, AClosedRingPartsThePlaneAndTheViasOnEitherSide)
{
    Ring(plane, 0, 20);
    Ring(plane, 6, 14);
    CVia* inside = Via({10, 10});
    CVia* inside2 = Via({8, 12});
    CVia* outside = Via({3, 3});
    CVia* outside2 = Via({17, 10});
    CopperGroups(plane).MakeGroup();
    for (CVia* via : {inside, inside2, outside, outside2}) {
        EXPECT_NE(via->GetLayerID(kPlaneLayerW), 0u);
        EXPECT_EQ(via->GetLayerID(kPlaneLayerW) & 0xFF, static_cast<std::uint32_t>(kPlaneLayerW));
    }
    EXPECT_EQ(inside->GetLayerID(kPlaneLayerW), inside2->GetLayerID(kPlaneLayerW));
    EXPECT_EQ(outside->GetLayerID(kPlaneLayerW), outside2->GetLayerID(kPlaneLayerW));
    EXPECT_NE(inside->GetLayerID(kPlaneLayerW), outside->GetLayerID(kPlaneLayerW));

    CSheet frame(kPlaneLayerW, kPlaneTypeBits, 1, &doc);
    SheetPlane(plane).CalcNegaFrame2(&frame);
    EXPECT_EQ(SheetPlane(frame).GetNegaTharmal({10, 10}), inside->GetLayerID(kPlaneLayerW));
    EXPECT_EQ(SheetPlane(frame).GetNegaTharmal({3, 3}), outside->GetLayerID(kPlaneLayerW));
    // On the ring's track (a clearance) and outside the board: no region.
    EXPECT_EQ(SheetPlane(frame).GetNegaTharmal({6, 10}), 0u);
    EXPECT_EQ(SheetPlane(frame).GetNegaTharmal({10, 14}), 0u);
    EXPECT_EQ(SheetPlane(frame).GetNegaTharmal({30, 30}), 0u);
}

TEST_F(SheetPlaneTest, ALoneClearanceCannotPartThePlane)
{
    // One track that touches nothing, and a land: neither encloses anything, so the vias on
    // either side of them share the one region.
    Ring(plane, 0, 20);
    plane.NewLine({10, 2}, {10, 18}, T_LINE, 0);
    CVia* left = Via({5, 10});
    CVia* right = Via({15, 10});
    CopperGroups(plane).MakeGroup();
    EXPECT_EQ(left->GetLayerID(kPlaneLayerW), right->GetLayerID(kPlaneLayerW));
    EXPECT_EQ(left->GetLayerID(kPlaneLayerW), kPlaneLayerW + 256u);
}

TEST_F(SheetPlaneTest, OddItemsOnAPlaneDoNoHarm)
{
    // A land of a turret beyond the table, one of a turret without size, a surface without area.
    Ring(plane, 0, 20);
    plane.NewLand({4, 4}, 200);
    plane.NewLand({6, 6}, 13);
    CSur flat;
    flat.AddLine(std::make_unique<CLine>(CDPoint(8, 8), CDPoint(12, 8), T_FINE, 0));
    flat.AddLine(std::make_unique<CLine>(CDPoint(12, 8), CDPoint(8, 8), T_FINE, 0));
    plane.NewSur(flat);
    CVia* a = Via({3, 15});
    CVia* b = Via({15, 3});
    CopperGroups(plane).MakeGroup();
    EXPECT_EQ(a->GetLayerID(kPlaneLayerW), b->GetLayerID(kPlaneLayerW));
    tagDRCSPEC check = rule;
    check.planeMode = 2;
    std::vector<std::uint32_t> groups{0xFFFFFFFFu, 1};
    ShortCheck(plane).DRC_ShortCheck(&check, &groups);
    EXPECT_EQ(check.errorPoints.size() % 4, 0u);
}

TEST_F(SheetPlaneTest, MakeWindowCutsAWindowPerPadInsideTheSurface)
{
    CSheet top(1, 0x3, 0, &doc);
    top.SetSheetType(SHEET_BOARD);
    doc.boardSheets[0] = &top;
    CSur sur;
    sur.SetParent(&top); // its outline measures with the board's tables
    const CDPoint c[4] = {CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 10), CDPoint(0, 10)};
    for (int i = 0; i < 4; ++i)
        sur.AddLine(std::make_unique<CLine>(c[i], c[(i + 1) % 4], T_LINE, 0));
    sur.SetTurretNo(T_LINE, true);
    top.NewLand({3, 3}, T_PAD);
    top.NewLand({20, 20}, T_PAD);
    viaPart.NewVia({7, 7}, kPlaneViaNo, kWired);
    CPart* part = viaPart.NewPart(CPart());
    part->NewLand({5, 8}, T_SQUARE)->SetLayerNo(0);
    part->NewLand({5, 8}, T_SQUARE)->SetLayerNo(1); // another layer's pad
    CSur result;
    SheetPlane(top).MakeWindow(&sur, result);
    ASSERT_EQ(result.GetWndCount(), 3);
    // The window of the 0.5 pad: its outline grown by half the 0.25 line and 0.2.
    POSITION pos = result.GetFirstWndPos();
    CSur* window = result.GetNextWnd(pos);
    const CDRect rect = window->GetBoundingRect();
    EXPECT_NEAR(rect.Width(), 0.5 + 2 * (0.125 + 0.2), 1e-6);
    EXPECT_NEAR(rect.CenterPoint().x, 3.0, 1e-6);

    // Not on a layer that is neither wiring nor contour.
    CSheet silk(0, 0, 10, &doc);
    silk.NewLand({3, 3}, T_PAD);
    CSur none;
    SheetPlane(silk).MakeWindow(&sur, none);
    EXPECT_EQ(none.GetWndCount(), 0);
}

// A part put back with its ids (a round trip through the selection that changed nothing) is linked
// to a plane as a part without an id is: its drill keeps its id on the plane, its terminal is
// linked to the plane's group, and the part keeps its own id.
TEST_F(SheetPlaneTest, APartPutBackWithItsIdsIsLinkedToThePlaneAsANewOneIs)
{
    doc.SetWireLayers({0, 1});
    Ring(plane, 0, 20);
    Via({15, 15});
    CPart drawn;
    drawn.NewHole({10, 4}, 0.8, true, 0.0, 0.0, 0.0)->SetID(1);
    drawn.NewTer(CDPoint(10, 4), CText("1", CDPoint(10, 4), 0))->SetID(1);
    CPart* part = viaPart.NewPart(drawn);
    part->ModifyType(PART_PLACED, PART_PLACED);
    // The drill's id on the plane and the terminal's links, by the groups' ids.
    const auto state = [](CPart& p) {
        POSITION h = p.GetFirstHolePos();
        std::vector<std::uint32_t> ids{p.GetNextHole(h)->GetLayerID(kPlaneLayerW)};
        POSITION t = p.GetFirstTerPos();
        CTer* ter = p.GetNextTer(t);
        for (CTer::NetLinePos link = ter->GetFirstNetLinePos(); link;)
            ids.push_back(ter->GetNextNetLine(link)->GetID());
        return ids;
    };
    CopperGroups(plane).MakeRubberGroup();
    ASSERT_NE(plane.GetHeadNetLine(), nullptr);
    const std::uint32_t planeId = plane.GetHeadNetLine()->GetID();
    ASSERT_EQ(state(*part), (std::vector<std::uint32_t>{planeId, planeId}));
    part->SetID(0x300); // as the board's rebuild numbers its parts

    // Taken into a selection and put back.
    CSheet selection(SHEET_SELECT_VIAPART);
    selection.SetDocument(&doc);
    CPart* taken = selection.NewPart(*part);
    ASSERT_EQ(viaPart.DeleteEqualItem(*part), 1);
    ASSERT_EQ(state(*taken), (std::vector<std::uint32_t>{planeId}));
    std::vector<CItemBase*> waiting;
    auto* back = static_cast<CPart*>(CopperGroups(viaPart).PutBack(*taken, waiting));
    EXPECT_TRUE(waiting.empty());
    ASSERT_NE(back, nullptr);
    CopperGroups(viaPart).LinkParts({back});
    EXPECT_EQ(back->GetID(), 0x300u);
    EXPECT_EQ(state(*back), (std::vector<std::uint32_t>{planeId, planeId}));
}
} // namespace
