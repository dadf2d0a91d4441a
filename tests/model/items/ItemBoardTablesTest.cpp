// Items answer from the tables of their own board. Two boards are open with different turret, via,
// D-code and dimension tables; the first is the active one, and no item takes its tables. Items
// stored on the second board, the one that is not active, must measure and write with the second
// board's tables, also when they were made while the first was current (read from a file, pasted).

#include "model/cam/GerberItemWriter.h"
#include "model/items/Arc.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Sur.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetBinaryFormat.h"
#include "platform/Archive.h"
#include "tests/support/FakeDocument.h"
#include "tests/support/GerberOutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing_support::GerberOutput;
using Blocks = std::vector<std::string>;

constexpr int kLayer = 3;

class ItemBoardTablesTest : public ::testing::Test
{
protected:
    ItemBoardTablesTest()
    {
        active.turretTable[0] = tagTURRET{TURRET_ROUND, 0.2, 0.0};
        inactive.turretTable[0] = tagTURRET{TURRET_ROUND, 0.6, 0.0};
        active.turretTable[7] = tagTURRET{TURRET_ROUND, 1.0, 0.0};
        inactive.turretTable[7] = tagTURRET{TURRET_SQUARE, 2.0, 0.0};
        active.turretTable[8] = tagTURRET{TURRET_ROUND, 0.5, 0.0};
        inactive.turretTable[8] = tagTURRET{TURRET_ROUND, 1.5, 0.0};
        active.dcodes[7] = 17;
        inactive.dcodes[7] = 27;
        // Via 1: wired land t5 on layers without sheet bits (turret 7 on the first board, 8 on the
        // second).
        active.viaTable[1].drill = 0.4;
        active.viaTable[1].lands[5] = 7;
        inactive.viaTable[1].drill = 0.6;
        inactive.viaTable[1].lands[5] = 8;
        active.viaLand = active.viaDisplay = active.viaOuter = 0.5;
        inactive.viaLand = inactive.viaDisplay = inactive.viaOuter = 1.25;
        active.dims.arrowAngle = 0.25;
        inactive.dims.arrowAngle = 0.5;
    }

    FakeDocument active;
    FakeDocument inactive;
    CSheet activeBoard{0, 0x1, kLayer, &active};
    CSheet inactiveBoard{0, 0x1, kLayer, &inactive};
    // A run of the active board, as the output of the board in front.
    GerberOutput out{0, &active};
};

TEST_F(ItemBoardTablesTest, BoundsComeFromTheItemsOwnBoard)
{
    // Made on no board while the first board is current, then stored on each board.
    const CLine made(CDPoint(0, 0), CDPoint(10, 0), 7, 0);
    ASSERT_EQ(made.GetLineWidth(), 0.0);
    CLine* onActive = activeBoard.NewLine(made);
    CLine* onInactive = inactiveBoard.NewLine(made);
    EXPECT_EQ(onActive->GetLineWidth(), 1.0);
    EXPECT_EQ(onInactive->GetLineWidth(), 2.0);
    EXPECT_EQ(onInactive->GetTurret().shape, TURRET_SQUARE);
    EXPECT_NEAR(onActive->GetBoundingRect().Height(), 1.0, 1e-9);
    EXPECT_NEAR(onInactive->GetBoundingRect().Height(), 2.0, 1e-9);

    // Without a turret, measuring gives the item turret 0 of its own board.
    CLine* bare = inactiveBoard.NewLine(CLine(CDPoint(0, 5), CDPoint(4, 5), -1, 0));
    EXPECT_NEAR(bare->GetBoundingRect().Height(), 0.6, 1e-9);
    EXPECT_EQ(bare->GetTurretNo(), 0);
    bare->SetTurretNo(8);
    EXPECT_EQ(bare->GetLineWidth(), 1.5);

    // A via measures with its own board's via size and carries its own board's via entry.
    CVia* via = inactiveBoard.NewVia(CVia(CDPoint(20, 20), 1, nullptr, 0x1));
    EXPECT_NEAR(via->GetBoundingRect().Width(), 2.5, 1e-9);
    EXPECT_EQ(via->GetVia().drill, 0.6);
    CVia* activeVia = activeBoard.NewVia(CVia(CDPoint(20, 20), 1, nullptr, 0x1));
    EXPECT_NEAR(activeVia->GetBoundingRect().Width(), 1.0, 1e-9);

    // So do the items of a part stored on the board.
    CPart part;
    part.NewLine(CDPoint(0, 0), CDPoint(1, 0), 7, 0);
    part.NewLand(CDPoint(0, 0), 8);
    CPart* stored = inactiveBoard.NewPart(part);
    POSITION pos = stored->GetFirstLinePos();
    EXPECT_EQ(stored->GetNextLine(pos)->GetLineWidth(), 2.0);
    pos = stored->GetFirstLandPos();
    EXPECT_EQ(stored->GetNextLand(pos)->GetTurret().size1, 1.5);

    // An item on no board has the empty entry until it is stored.
    CLine loose(CDPoint(0, 0), CDPoint(1, 0), 8, 0);
    EXPECT_EQ(loose.GetLineWidth(), 0.0);
    EXPECT_EQ(activeBoard.NewLine(loose)->GetLineWidth(), 0.5);
}

// An item of each kind made on no board takes nothing from the active board, whose tables
// differ: it has the empty entry (a via also no bounds). Stored on a board, it takes that board's.
TEST_F(ItemBoardTablesTest, AnItemOnNoBoardTakesNothingFromTheFrame)
{
    // Each row makes its item on no board and answers its size there, or stored on the given board.
    const struct
    {
        const char* kind;
        std::function<double(CSheet*)> size;
        double stored;
    } rows[] = {
        {"line",
         [](CSheet* board) {
             const CLine item(CDPoint(0, 0), CDPoint(3, 0), 7, 0);
             return board ? board->NewLine(item)->GetLineWidth() : item.GetLineWidth();
         },
         2.0},
        {"arc",
         [](CSheet* board) {
             const CArc item(CDPoint(0, 0), 5, 0, 1.0, 0, 7);
             return board ? board->NewArc(item)->GetLineWidth() : item.GetLineWidth();
         },
         2.0},
        {"land",
         [](CSheet* board) {
             const CLand item(CDPoint(1, 2), 7);
             return board ? board->NewLand(item)->GetLineWidth() : item.GetLineWidth();
         },
         2.0},
        {"text",
         [](CSheet* board) {
             const CText item("R1", CDPoint(3, 4), 7);
             return board ? board->NewText(item)->GetLineWidth() : item.GetLineWidth();
         },
         2.0},
        {"via drill",
         [](CSheet* board) {
             const CVia item(CDPoint(20, 20), 1, nullptr, 0x1);
             return board ? board->NewVia(item)->GetVia().drill : item.GetVia().drill;
         },
         0.6},
        {"via bounds",
         [](CSheet* board) {
             CVia item(CDPoint(20, 20), 1, nullptr, 0x1);
             return board ? board->NewVia(item)->GetBoundingRect().Width() : item.GetBoundingRect().Width();
         },
         2.5},
    };
    ASSERT_EQ(active.turretTable[7].size1, 1.0);
    ASSERT_EQ(active.viaTable[1].drill, 0.4);
    for (const auto& row : rows) {
        EXPECT_EQ(row.size(nullptr), 0.0) << row.kind;
        EXPECT_NEAR(row.size(&inactiveBoard), row.stored, 1e-9) << row.kind;
    }
}

TEST_F(ItemBoardTablesTest, GerberOutputUsesTheItemsOwnBoard)
{
    // Each output is a run of the second board.
    CLand* land = inactiveBoard.NewLand(CLand(CDPoint(1, 2), 7));
    GerberItemWriter(out.ar, out.OnBoard(&inactive).run).Write(*land);
    EXPECT_EQ(out.Blocks(), (Blocks{"G54D27", "X1000Y2000", "D03", "D02"}));

    GerberOutput lines;
    CLine* line = inactiveBoard.NewLine(CLine(CDPoint(0, 0), CDPoint(3, 0), 7, 0));
    GerberItemWriter(lines.ar, lines.OnBoard(&inactive).run).Write(*line, false);
    ASSERT_FALSE(lines.Blocks().empty());
    EXPECT_EQ(lines.Blocks().front(), "G54D27");

    // The via's land on a wired layer: turret 8 of the second board's via entry (D code 18), not
    // turret 7 of the first board's.
    GerberOutput vias;
    CVia* via = inactiveBoard.NewVia(CVia(CDPoint(4, 5), 1, nullptr, 0x1));
    GerberItemWriter(vias.ar, vias.OnBoard(&inactive).run).Write(*via, 0x1, 1);
    EXPECT_EQ(vias.Blocks(), (Blocks{"G54D18", "X4000Y5000", "D03", "D02"}));

    // The same items on the active board write the first board's codes.
    GerberOutput current(0, &active);
    GerberItemWriter(current.ar, current.run).Write(*activeBoard.NewLand(CLand(CDPoint(1, 2), 7)));
    EXPECT_EQ(current.Blocks().front(), "G54D17");
}

// An arc on a mirrored or turned output is written as a transformed copy that sits on no board;
// its aperture is still the D code of the arc's own board.
TEST_F(ItemBoardTablesTest, TransformedArcsUseTheItemsOwnBoard)
{
    CArc* arc = inactiveBoard.NewArc(CArc(CDPoint(0, 0), 5, 0, 1.0, 0, 7));
    for (const int mirror : {0, 1}) {
        GerberOutput written;
        written.Transform(mirror, mirror ? 0.0 : 0.5, 0.0, 0.0);
        GerberItemWriter(written.ar, written.OnBoard(&inactive).run)
            .WriteOnLayer(*arc, kLayer, 0x1, 1, false);
        ASSERT_GE(written.Blocks().size(), 2u) << mirror;
        EXPECT_EQ(written.Blocks()[1], "G54D27") << mirror;
    }
}

TEST_F(ItemBoardTablesTest, DimensionArrowsUseTheItemsOwnStyle)
{
    CLine dimension(CDPoint(0, 0), CDPoint(10, 0), 8, 0);
    dimension.SetArrow(200, 0);
    CLine* onInactive = inactiveBoard.NewLine(dimension);
    CLine* onActive = activeBoard.NewLine(dimension);
    CLine barbs[2];
    onInactive->GetStartArrowLine(&barbs[0], &barbs[1]);
    const CDPoint inactiveBarb = barbs[0].GetEndPoint();
    onActive->GetStartArrowLine(&barbs[0], &barbs[1]);
    const CDPoint activeBarb = barbs[0].GetEndPoint();
    // Barbs of length 2 at the style's arrow angle from the line.
    EXPECT_NEAR(inactiveBarb.y, 2.0 * std::sin(0.5), 1e-9);
    EXPECT_NEAR(activeBarb.y, 2.0 * std::sin(0.25), 1e-9);
}

// Shapes an item makes of itself for drawing, output and checks (arrow barbs, a via's land, a
// surface's fill lines) are on no board: they carry the entry of the item's own board.
TEST_F(ItemBoardTablesTest, ShapesMadeFromAnItemCarryItsBoardsEntry)
{
    CLine dimension(CDPoint(0, 0), CDPoint(10, 0), 8, 0);
    dimension.SetArrow(200, 200);
    for (auto [board, width] : {std::pair{&inactiveBoard, 1.5}, std::pair{&activeBoard, 0.5}}) {
        CLine* line = board->NewLine(dimension);
        CLine barbs[2];
        line->GetStartArrowLine(&barbs[0], &barbs[1]);
        EXPECT_EQ(barbs[1].GetLineWidth(), width);
        line->GetEndArrowLine(&barbs[0], &barbs[1]);
        EXPECT_EQ(barbs[0].GetLineWidth(), width);
        CArc* arc = board->NewArc(CArc(CDPoint(0, 0), 5, 0, 1.0, 0, 8));
        arc->SetArrow(200, 200);
        arc->GetEndArrowLine(&barbs[0], &barbs[1]);
        EXPECT_EQ(barbs[0].GetLineWidth(), width);
    }

    CVia* via = inactiveBoard.NewVia(CVia(CDPoint(20, 20), 1, nullptr, 0x1));
    EXPECT_EQ(via->GetLand(0x1, 1, 1).GetTurret().size1, 1.5);
    EXPECT_EQ(via->LandWith(7).GetTurret().shape, TURRET_SQUARE);

    CSur square;
    const CDPoint corners[4] = {CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 10), CDPoint(0, 10)};
    for (int i = 0; i < 4; ++i)
        square.AddLine(std::make_unique<CLine>(corners[i], corners[(i + 1) % 4], 8, 0));
    square.SetTurretNo(8);
    CSur* sur = inactiveBoard.NewSur(square);
    sur->MakeSurLine(true);
    ASSERT_FALSE(sur->FillLineList().IsEmpty());
    for (CItemBase* fill : sur->FillLineList())
        ASSERT_EQ(static_cast<CLine*>(fill)->GetLineWidth(), 1.5);
}

// A layer read from a file is read into scratch items before they are stored: every item, the
// outline of a surface included, takes the entries of the board the file is read for.
TEST_F(ItemBoardTablesTest, ALayerReadForABoardTakesThatBoardsEntries)
{
    CSur square;
    const CDPoint corners[4] = {CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 10), CDPoint(0, 10)};
    for (int i = 0; i < 4; ++i)
        square.AddLine(std::make_unique<CLine>(corners[i], corners[(i + 1) % 4], 8, 0));
    square.SetTurretNo(8);
    inactiveBoard.NewSur(square);
    inactiveBoard.NewLine(CLine(CDPoint(0, 20), CDPoint(5, 20), 7, 0));

    CArchive out(CArchive::store);
    out.SetDocument(&inactive);
    SheetBinaryFormat(inactiveBoard).DataWrite(out, 6);
    CSheet read{0, 0x1, kLayer, &inactive};
    CArchive in(CArchive::load, out.Data());
    in.SetDocument(&inactive);
    SheetBinaryFormat(read).DataRead(in, 6);

    POSITION pos = read.GetFirstSurPos();
    ASSERT_NE(pos, nullptr);
    CSur* sur = read.GetNextSur(pos);
    EXPECT_EQ(sur->GetTurret().size1, 1.5);
    ASSERT_EQ(sur->LineList().GetCount(), 4);
    for (CItemBase* outline : sur->LineList())
        EXPECT_EQ(static_cast<CLine*>(outline)->GetLineWidth(), 1.5);
    pos = read.GetFirstLinePos();
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(read.GetNextLine(pos)->GetTurret().shape, TURRET_SQUARE);
}

// A via made for a board (placed, pasted) takes that board's via entry when it is made. Storing
// does not refresh via 0, whose entry is the via's own: made for the board that is not active, it
// must not carry the active board's via 0.
TEST_F(ItemBoardTablesTest, AViaMadeForABoardTakesThatBoardsViaEntry)
{
    active.viaTable[0].drill = 0.3;
    inactive.viaTable[0].drill = 0.9;
    for (auto [board, drill] : {std::pair{&inactiveBoard, 0.9}, std::pair{&activeBoard, 0.3}}) {
        const CVia made(CDPoint(1, 1), 0, board->GetDocument(), 0x1);
        EXPECT_EQ(made.GetVia().drill, drill);
        EXPECT_EQ(board->NewVia(CDPoint(2, 2), 0, 0x1)->GetVia().drill, drill);
        const CVia read("Via 3 3 0 0 1 0", board->GetDocument());
        EXPECT_EQ(board->NewVia(read)->GetVia().drill, drill);
    }
}

} // namespace
