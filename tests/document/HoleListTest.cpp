// The hole list and the drill tool table: plated marks from copper and parts, found at the end of a
// step and followed by undo and redo, the selection, and the tool order by kind. The items are put
// on the board's sheets directly; the end of a step (EndStep) then finds their marks as it finds
// them after an edit.

#include "document/holes/HoleList.h"
#include "document/parts/PlacedParts.h"
#include "document/select/Selection.h"
#include "document/undo/UndoKind.h"
#include "document/undo/UndoStore.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Part.h"
#include "model/items/PartTerminalIds.h"
#include "model/sheet/HoleOnCopper.h"
#include "tests/document/EditFixture.h"

#include <array>
#include <random>
#include <string>

namespace {

constexpr int kListHoleLayer = 2;

class HoleListTest : public EditFixture
{
protected:
    void SetUp() override
    {
        EditFixture::SetUp();
        doc->GetBoard().GetBoardSheet(0)->SetWLayer(1);
        doc->GetBoard().GetBoardSheet(1)->SetWLayer(2);
        doc->GetBoard().GetBoardSheet(kListHoleLayer)->ModifyType(0x10000, 0);
        flags.fill(0);
        flags[kListHoleLayer] = 1;
    }

    CHole* AddHole(CDPoint at, double size, int shape = 0, bool through = false)
    {
        // A round hole without a width or corner radius, as its record gives it back.
        CHole hole(at, size, shape == 0, shape == 0 ? 0.0 : size * 2.0,
                   shape == 0 ? 0.0 : shape == HOLE_LONG ? size * 0.5 : 0.1,
                   0.0);
        hole.ModifyType(shape | (through ? HOLE_THROUGH : 0), HOLE_SHAPE_MASK | HOLE_THROUGH);
        return doc->GetBoard().GetBoardSheet(kListHoleLayer)->NewHole(hole);
    }

    // Tracks and lands spread at random over 20 mm on both wiring layers, a via by every fourth.
    // Later arguments are drawn first (each y before its x, a layer after its place), as the
    // board was first drawn.
    void AddRandomCopper(std::mt19937& rng)
    {
        for (int item = 0; item < 40; ++item) {
            const CDPoint a = RandomPoint(rng);
            const double endY = a.y - RandomCoordinate(rng) / 4.0;
            const CDPoint end(a.x + RandomCoordinate(rng) / 4.0, endY);
            AddLine(static_cast<int>(rng() % 2), a, end);
            const CDPoint land = RandomPoint(rng);
            AddLand(static_cast<int>(rng() % 2), land);
            if (item % 4 == 0)
                AddVia(RandomPoint(rng));
        }
    }
    static double RandomCoordinate(std::mt19937& rng) { return static_cast<double>(rng() % 2000) / 100.0; }
    static CDPoint RandomPoint(std::mt19937& rng)
    {
        const double y = RandomCoordinate(rng);
        return CDPoint(RandomCoordinate(rng), y);
    }
    // Whether copper of either wiring layer touches the hole, every item looked at.
    bool CopperTouches(CHole* hole)
    {
        return HoleOnCopper(*doc->GetBoard().GetBoardSheet(0)).CheckHoleOnItem(hole, true) ||
               HoleOnCopper(*doc->GetBoard().GetBoardSheet(1)).CheckHoleOnItem(hole, true);
    }

    // What ends every step: the marks near what changed are found again.
    void EndStep() { doc->StepChecks().StepEnded(); }

    std::vector<CHole*> Holes(CSheet& sheet)
    {
        std::vector<CHole*> out;
        for (POSITION pos = sheet.GetFirstHolePos(); pos;)
            out.push_back(sheet.GetNextHole(pos));
        return out;
    }

    std::array<int, LAYER_MAX> flags{};
};

TEST_F(HoleListTest, CopperOnAWiringLayerPlatesTheHoleAndTheBoardKeepsIt)
{
    AddLand(0, CDPoint(10, 10));
    CHole* onCopper = AddHole(CDPoint(10, 10), 0.8);
    CHole* bare = AddHole(CDPoint(50, 50), 0.8, 0, true);
    EndStep();

    CSheet out;
    EXPECT_EQ(doc->Holes().MakeHoleList(flags.data(), &out, 240), 2);
    const std::vector<CHole*> holes = Holes(out);
    ASSERT_EQ(holes.size(), 2u);
    // Through holes sort first.
    EXPECT_TRUE(holes[0]->IsThroughHole());
    EXPECT_EQ(holes[0]->GetPoint(), CDPoint(10, 10));
    EXPECT_FALSE(holes[1]->IsThroughHole());
    // The board's own holes carry what was found.
    EXPECT_TRUE(onCopper->IsThroughHole());
    EXPECT_FALSE(bare->IsThroughHole());
}

// The plating found through the items near each hole is the one the layers' own test gives when
// it looks at every item: copper of either wiring layer, a via's land, or nothing.
TEST_F(HoleListTest, PlatingFoundNearTheHoleIsTheLayersOwnAnswer)
{
    std::mt19937 rng(5);
    AddRandomCopper(rng);
    std::vector<CHole*> board;
    // Vias away from the copper, with holes on them, beside them and clear of them.
    for (int k = 0; k < 10; ++k) {
        AddVia(CDPoint(5.0 * k, 30.0));
        board.push_back(AddHole(CDPoint(5.0 * k + (k % 3) * 0.6, 30.0), 0.4, 0, k % 2 == 0));
    }
    for (int i = 0; i < 150; ++i) {
        const bool through = rng() % 2 == 0;
        const double size = 0.3 + static_cast<double>(rng() % 12) / 10.0;
        board.push_back(AddHole(RandomPoint(rng), size, i % 7 == 0 ? HOLE_LONG : 0, through));
    }
    std::vector<bool> expected;
    int plated = 0;
    for (CHole* hole : board) {
        const bool any = CopperTouches(hole);
        expected.push_back(any);
        plated += any ? 1 : 0;
    }
    // Both answers occur, so the comparison shows something.
    EXPECT_GT(plated, 10);
    EXPECT_LT(plated, 150);

    EndStep();
    CSheet out;
    EXPECT_EQ(doc->Holes().MakeHoleList(flags.data(), &out, 240), 160 + 20);
    for (std::size_t i = 0; i < board.size(); ++i)
        EXPECT_EQ(board[i]->IsThroughHole(), expected[i]) << i;
}

// Holes on the wiring layers' own sheets, among the copper: the board's plating marks each as the
// layers' own test finds it, whatever the marks the holes had (a mark set on one hole changes
// nothing for the next).
TEST_F(HoleListTest, TheBoardsPlatingOfHolesAmongTheCopperIsTheLayersOwnAnswer)
{
    std::mt19937 rng(11);
    AddRandomCopper(rng);
    std::vector<CHole*> board;
    for (int i = 0; i < 120; ++i) {
        const double size = 0.3 + static_cast<double>(rng() % 12) / 10.0;
        CHole hole(RandomPoint(rng), size, true, 0.0, 0.0, 0.0);
        hole.ModifyType(rng() % 2 == 0 ? HOLE_THROUGH : 0, HOLE_THROUGH);
        board.push_back(doc->GetBoard().GetBoardSheet(i % 2)->NewHole(hole));
    }
    std::vector<bool> expected;
    int plated = 0;
    for (CHole* hole : board) {
        expected.push_back(CopperTouches(hole));
        plated += expected.back() ? 1 : 0;
    }
    EXPECT_GT(plated, 10);
    EXPECT_LT(plated, 110);

    doc->Holes().FindBoardPlating();
    for (std::size_t i = 0; i < board.size(); ++i)
        EXPECT_EQ(board[i]->IsThroughHole(), expected[i]) << i;
}

// Copper laid on a hole as a recorded step plates it when the step ends, its undo and redo take the
// mark back and forth, and outputs read the marks without recording a step of their own.
TEST_F(HoleListTest, AStepThatLaysCopperOnAHolePlatesItAndUndoAndRedoFollow)
{
    CHole* hole = AddHole(CDPoint(10, 10), 0.8);
    CHole* bare = AddHole(CDPoint(50, 50), 0.8);
    AddLand(1, CDPoint(80, 80));
    doc->Holes().FindBoardPlating();
    doc->SetModifiedFlag(false);
    ASSERT_FALSE(hole->IsThroughHole());

    CLand* land = AddLand(0, CDPoint(10, 10));
    doc->Undo().StoreUndoItem(land, 0, 0, UndoKind::Added);
    EXPECT_TRUE(hole->IsThroughHole());
    EXPECT_FALSE(bare->IsThroughHole());
    const std::size_t recorded = doc->Undo().GetUndoHistory().size();

    CSheet out;
    EXPECT_EQ(doc->Holes().MakeHoleList(flags.data(), &out, 240), 2);
    EXPECT_TRUE(Holes(out)[0]->IsThroughHole());
    EXPECT_EQ(doc->Holes().MakeTCodeTable(flags.data(), 240), 2);
    EXPECT_EQ(doc->Undo().GetUndoHistory().size(), recorded);

    doc->Undo().OnEditUndo();
    EXPECT_FALSE(hole->IsThroughHole());
    EXPECT_FALSE(doc->IsModified());
    doc->Undo().OnEditRedo();
    EXPECT_TRUE(hole->IsThroughHole());
    EXPECT_FALSE(bare->IsThroughHole());
}

TEST_F(HoleListTest, AGatheringThatChangesNothingLeavesTheBoardUnmodified)
{
    AddHole(CDPoint(50, 50), 0.8);
    doc->SetModifiedFlag(false);
    CSheet out;
    EXPECT_EQ(doc->Holes().MakeHoleList(flags.data(), &out, 240), 1);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(doc->Undo().GetUndoHistory().empty());
}

TEST_F(HoleListTest, OneWiringLayerMakesEveryHoleNonThroughViasToo)
{
    doc->GetBoard().GetLayerStack().wireCount = 1;
    AddLand(0, CDPoint(10, 10));
    AddHole(CDPoint(10, 10), 0.8, 0, true);
    AddVia(CDPoint(30, 30));
    EndStep();

    CSheet out;
    EXPECT_EQ(doc->Holes().MakeHoleList(flags.data(), &out, 240), 2);
    for (CHole* hole : Holes(out))
        EXPECT_FALSE(hole->IsThroughHole());
}

TEST_F(HoleListTest, ViasCountOnlyOnHoleLayersAndForRoundOrAllKinds)
{
    AddVia(CDPoint(30, 30));
    CSheet all;
    EXPECT_EQ(doc->Holes().MakeHoleList(flags.data(), &all, 240), 1);
    EXPECT_TRUE(Holes(all)[0]->IsThroughHole());
    CSheet slots;
    EXPECT_EQ(doc->Holes().MakeHoleList(flags.data(), &slots, HOLE_LONG), 0);
    std::array<int, LAYER_MAX> other{};
    other[5] = 1;
    CSheet none;
    EXPECT_EQ(doc->Holes().MakeHoleList(other.data(), &none, 0), 0);
}

TEST_F(HoleListTest, WithASelectionOnlySelectedHolesAreGathered)
{
    AddHole(CDPoint(10, 10), 0.8);
    CHole* chosen = AddHole(CDPoint(20, 20), 1.2);
    AddVia(CDPoint(30, 30));
    doc->Select().SelectItem(chosen, kListHoleLayer);

    CSheet out;
    ASSERT_EQ(doc->Holes().MakeHoleList(flags.data(), &out, 240), 1);
    EXPECT_DOUBLE_EQ(Holes(out)[0]->GetHoleDia(), 1.2);
}

TEST_F(HoleListTest, APartThatWiresTheHolePlatesIt)
{
    // A part whose land on wiring layer 0 lies on the board's hole.
    CPart part;
    CLand land(CDPoint(40, 40), 1);
    land.SetLayerNo(0);
    part.NewLand(land);
    part.ModifyType(PART_PLACED, 0);
    // Its terminal ids as reading the part gives them.
    PartTerminalIds(*doc->GetBoard().GetBoardSheet(LAYER_MAX)->NewPart(part)).ReCalcTerID(&doc->GetBoard());
    doc->Parts().BuildPartList(true);
    AddHole(CDPoint(40, 40), 0.6);
    EndStep();

    CSheet out;
    ASSERT_EQ(doc->Holes().MakeHoleList(flags.data(), &out, 0), 1);
    EXPECT_TRUE(Holes(out)[0]->IsThroughHole());
}

// The board's plating as opening and saving find it is the gathering's, on every layer and for the
// placed parts' holes (by their own pads or by the board's copper), without an undo step; a part
// that is not placed keeps what its own copper gives its holes.
TEST_F(HoleListTest, TheBoardsPlatingIsTheGatheringsOfEveryLayerAndNoEdit)
{
    AddLand(0, CDPoint(10, 10));
    AddLine(1, CDPoint(30, 5), CDPoint(30, 25));
    CHole* onLand = AddHole(CDPoint(10, 10), 0.8);
    CHole* bare = AddHole(CDPoint(50, 50), 0.8, 0, true);
    CHole* elsewhere = doc->GetBoard().GetBoardSheet(kLayers - 1)->NewHole(CDPoint(30, 10), 0.8, true, 0, 0, 0);
    auto part = [&](bool placed) {
        CPart made;
        const double x = placed ? 60.0 : 80.0;
        made.NewLand(CLand(CDPoint(x, 10), 1))->SetLayerNo(0);
        for (const CDPoint& at : {CDPoint(x, 10), CDPoint(30, 20), CDPoint(x, 40)})
            made.NewHole(CHole(at, 0.6, true, 0.0, 0.0, 0.0))->SetLayerNo(kListHoleLayer);
        made.ModifyType(placed ? PART_PLACED : 0, PART_PLACED);
        return doc->GetBoard().GetBoardSheet(LAYER_MAX)->NewPart(made);
    };
    CPart* placed = part(true);
    CPart* loose = part(false);
    const auto marks = [](CPart* p) {
        std::string flags;
        for (POSITION pos = p->GetFirstHolePos(); pos;)
            flags += p->GetNextHole(pos)->IsThroughHole() ? '1' : '0';
        return flags;
    };
    doc->SetModifiedFlag(false);

    doc->Holes().FindBoardPlating();
    EXPECT_TRUE(onLand->IsThroughHole());
    EXPECT_FALSE(bare->IsThroughHole());
    EXPECT_TRUE(elsewhere->IsThroughHole());
    EXPECT_EQ(marks(placed), "110");
    EXPECT_EQ(marks(loose), "100");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(doc->Undo().GetUndoHistory().empty());

    // The outputs' gathering of every layer changes nothing.
    doc->Parts().BuildPartList(true);
    std::array<int, LAYER_MAX> every{};
    every.fill(1);
    doc->Holes().MakeTCodeTable(every.data(), 240);
    EXPECT_TRUE(doc->Undo().GetUndoHistory().empty());
    EXPECT_EQ(marks(placed), "110");
}

TEST_F(HoleListTest, AllKindsListRoundThenSlotThenRectangularTools)
{
    AddHole(CDPoint(10, 10), 1.0, HOLE_RECT);
    AddHole(CDPoint(20, 10), 0.5, HOLE_LONG);
    AddHole(CDPoint(30, 10), 0.9);
    AddHole(CDPoint(40, 10), 0.7);
    AddHole(CDPoint(50, 10), 0.7);

    EXPECT_EQ(doc->Holes().MakeTCodeTable(flags.data(), 240), 4);
    const auto& tools = doc->Holes().GetTCodeTable();
    EXPECT_EQ(tools[0].holeType & HOLE_SHAPE_MASK, 0);
    EXPECT_EQ(tools[1].holeType & HOLE_SHAPE_MASK, 0);
    EXPECT_EQ(tools[2].holeType & HOLE_SHAPE_MASK, HOLE_LONG);
    EXPECT_EQ(tools[3].holeType & HOLE_SHAPE_MASK, HOLE_RECT);
    EXPECT_EQ(tools[0].hitCount + tools[1].hitCount, 3);
    EXPECT_EQ(tools[4].hitCount, 0);
}

TEST_F(HoleListTest, EqualSizesOfDifferentPlatingMakeTwoTools)
{
    AddLand(0, CDPoint(10, 10));
    AddHole(CDPoint(10, 10), 0.8);
    AddHole(CDPoint(50, 50), 0.8);
    EndStep();
    EXPECT_EQ(doc->Holes().MakeTCodeTable(flags.data(), 240), 2);
    const auto& tools = doc->Holes().GetTCodeTable();
    EXPECT_NE(tools[0].holeType & HOLE_THROUGH, tools[1].holeType & HOLE_THROUGH);
}

TEST_F(HoleListTest, AKindWithoutHolesClearsTheTable)
{
    AddHole(CDPoint(10, 10), 0.8);
    EXPECT_EQ(doc->Holes().MakeTCodeTable(flags.data(), 240), 1);
    EXPECT_EQ(doc->Holes().MakeTCodeTable(flags.data(), HOLE_RECT), 0);
    EXPECT_EQ(doc->Holes().GetTCodeTable()[0].hitCount, 0);
    EXPECT_EQ(doc->Holes().GetTCodeCount(), 0);
}

} // namespace
