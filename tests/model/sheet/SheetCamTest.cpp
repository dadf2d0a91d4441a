// Drill-tool and aperture-usage tables of a layer sheet.

#include "model/cam/CamUsage.h"
#include "model/geometry/Angles.h"
#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Via.h"
#include "model/sheet/Sheet.h"
#include "tests/support/PartBoard.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using testing_support::PartBoard;

// Round hole at (x, 0). Plated holes get HOLE_THROUGH, which keeps them on a tool apart from
// unplated ones of the same diameter.
CHole Round(double x, double diameter, bool plated)
{
    CHole hole(CDPoint(x, 0), diameter, true, 0.0, 0.0, 0.0);
    if (plated)
        hole.ModifyType(HOLE_THROUGH, HOLE_THROUGH);
    return hole;
}

// Long hole of the given width; unlike round holes, long holes of different widths get separate
// tools.
CHole Long(double x, double diameter, double width)
{
    return CHole(CDPoint(x, 0), diameter, false, width, diameter * 0.5, 0.0);
}

// The via-and-part sheets are registered at LAYER_MAX in the document's board and selection
// tables. CamUsage reads vias and part holes from there.
class SheetCamTest : public ::testing::Test
{
protected:
    SheetCamTest()
    {
        viaParts.SetSheetType(SHEET_BOARD_VIAPART);
        board.doc.boardSheets[LAYER_MAX] = &viaParts;
        selectionViaParts.SetSheetType(SHEET_SELECT_VIAPART);
        board.doc.selectionSheets[LAYER_MAX] = &selectionViaParts;
    }

    // Returns the count CheckHole leaves in toolCount. The default hit limit of 0 still lets equal
    // holes share one tool.
    int Collect(CSheet& sheet, int hitLimit = 0)
    {
        CamUsage(sheet).CheckHole(tools.data(), hitLimit, &toolCount);
        return toolCount;
    }

    PartBoard board;
    CSheet viaParts{0, 0, LAYER_MAX, &board.doc};
    CSheet selectionViaParts{0, 0, LAYER_MAX, &board.doc};
    CSheet holeSheet{0, 0x10000, PartBoard::kHoleA, &board.doc};
    CSheet plainSheet{0, 0, PartBoard::kSilkLineA, &board.doc};
    // 100 entries: the most that CheckHole fills, as the full-table test shows.
    std::array<tagTCODE, 100> tools{};
    int toolCount = 0;
};

// Two holes and the number of tools they should need.
struct ToolCase
{
    const char* name;
    CHole a, b;
    int tools;
};

TEST_F(SheetCamTest, ToolsShareOnlyEqualKeys)
{
    const ToolCase cases[] = {
        {"within 1e-6", Round(0, 0.8, true), Round(1, 0.8000005, true), 1},
        {"beyond 1e-6", Round(0, 0.8, true), Round(1, 0.801, true), 2},
        {"plating differs", Round(0, 0.8, true), Round(1, 0.8, false), 2},
        {"long-hole widths differ", Long(0, 1.0, 2.0), Long(1, 1.0, 2.5), 2},
        {"long holes alike", Long(0, 1.0, 2.0), Long(1, 1.0, 2.0), 1},
        {"round holes ignore widths", CHole(CDPoint(0, 0), 1.0, true, 2.0, 0.0, 0.0),
         CHole(CDPoint(1, 0), 1.0, true, 3.0, 0.0, 0.0), 1},
        {"round and long", Round(0, 1.0, false), Long(1, 1.0, 2.0), 2},
    };
    for (const ToolCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh sheet for each case, so holes of earlier cases are not counted.
        CSheet sheet(0, 0, PartBoard::kHoleA, &board.doc);
        sheet.NewHole(c.a);
        sheet.NewHole(c.b);
        // Reset before every case, so each count starts from an empty table.
        tools = {};
        toolCount = 0;
        EXPECT_EQ(Collect(sheet), c.tools);
        // The two hits fall on the first two entries, and the entry just past the expected tools
        // stays unused.
        EXPECT_EQ(tools[0].hitCount + tools[1].hitCount, 2);
        EXPECT_EQ(tools[static_cast<std::size_t>(c.tools)].hitCount, 0);
    }
    // After the loop the table holds the last case: the unplated round hole has type 0, and the
    // long hole has type 0x10 with width 2.0.
    EXPECT_EQ(tools[0].holeType, 0);
    EXPECT_EQ(tools[1].holeType, 0x10);
    EXPECT_DOUBLE_EQ(tools[1].width, 2.0);
}

TEST_F(SheetCamTest, HitLimitOpensLaterTools)
{
    for (int i = 0; i < 5; ++i)
        plainSheet.NewHole(Round(i, 0.8, true));
    // With a limit of 2, the five equal holes fill tools of 2, 2 and 1 hits, each new tool opened
    // with the same 0.8 diameter.
    EXPECT_EQ(Collect(plainSheet, 2), 3);
    EXPECT_EQ(tools[0].hitCount, 2);
    EXPECT_EQ(tools[1].hitCount, 2);
    EXPECT_EQ(tools[2].hitCount, 1);
    EXPECT_DOUBLE_EQ(tools[2].diameter, 0.8);
}

TEST_F(SheetCamTest, FullTableStopsCollection)
{
    // The diameters 0.1 + i·0.01 are all distinct, so 101 holes would need 101 tools and the last
    // finds no room.
    for (int i = 0; i < 101; ++i)
        plainSheet.NewHole(Round(i, 0.1 + i * 0.01, false));
    EXPECT_EQ(Collect(plainSheet), 100);
    // Nothing is written past the table.
    EXPECT_EQ(Collect(plainSheet), 100);
    EXPECT_EQ(tools[0].hitCount, 1);
}

TEST_F(SheetCamTest, ViasAndPartHolesOnlyOnTheHoleLayer)
{
    // A via on the via-and-part sheet, plus a part that carries holes on two hole layers and a via
    // of its own.
    viaParts.NewVia(CVia(CDPoint(5, 5), 1, &board.doc, 0x3));
    CPart part;
    CHole onLayer = Round(0, 1.2, false);
    onLayer.SetLayerNo(PartBoard::kHoleA);
    part.NewHole(onLayer);
    CHole otherLayer = Round(0, 1.5, false);
    otherLayer.SetLayerNo(PartBoard::kHoleB);
    part.NewHole(otherLayer);
    part.NewVia(CVia(CDPoint(7, 7), 1, &board.doc, 0x3));
    viaParts.NewPart(part);
    // NewHole gives the part's own layer; put the layers back as the test wants them.
    CPart* stored = viaParts.GetHeadPart();
    // Holes come back in the order added: the 1.2 hole first, then the 1.5 hole.
    POSITION pos = stored->GetFirstHolePos();
    stored->GetNextHole(pos)->SetLayerNo(PartBoard::kHoleA);
    stored->GetNextHole(pos)->SetLayerNo(PartBoard::kHoleB);

    // A silk sheet collects only its own hole, with none of the vias or part holes.
    plainSheet.NewHole(Round(0, 3.0, false));
    EXPECT_EQ(Collect(plainSheet), 1);

    tools = {};
    toolCount = 0;
    EXPECT_EQ(Collect(holeSheet), 2); // the via drill 0.4 (twice) and the part hole 1.2
    // Here the via tool comes first and is plated. The 1.5 hole on kHoleB is left out, and
    // holeSheet has no holes of its own.
    EXPECT_DOUBLE_EQ(tools[0].diameter, 0.4);
    EXPECT_EQ(tools[0].hitCount, 2);
    EXPECT_EQ(tools[0].holeType & HOLE_THROUGH, HOLE_THROUGH);
    EXPECT_DOUBLE_EQ(tools[1].diameter, 1.2);
    EXPECT_EQ(tools[1].hitCount, 1);
}

TEST_F(SheetCamTest, TurretUsage)
{
    // Indexed by turret number, like the arcs' and lines' turret arguments.
    std::array<tagDCODE, TURRET_MAX + 1> table{};
    CSheet sheet(0, 0, PartBoard::kSilkLineA, &board.doc);
    // Equal start and end angles make a full circle: length 2π for radius 1, counted as one draw.
    sheet.NewArc(CArc(CDPoint(0, 0), 1.0, 0.0, 0.0, 0, 5));
    // Quarter circle of radius 2: π/2 · 2 = π.
    sheet.NewArc(CArc(CDPoint(0, 0), 2.0, 0.0, kPi / 2, 0, 6));
    // The 3-4-5 line draws length 5; the two lands on turret 8 count as flashes.
    sheet.NewLine(CDPoint(0, 0), CDPoint(3, 4), 7, 0);
    sheet.NewLand(CDPoint(0, 0), 8);
    sheet.NewLand(CDPoint(1, 0), 8);
    CamUsage(sheet).CheckTurret(table.data());
    EXPECT_NEAR(table[5].drawnLength, 2 * kPi, 1e-9);
    EXPECT_EQ(table[5].drawCount, 1);
    EXPECT_NEAR(table[6].drawnLength, kPi, 1e-9);
    EXPECT_NEAR(table[7].drawnLength, 5.0, 1e-9);
    EXPECT_EQ(table[8].flashCount, 2);
}

TEST_F(SheetCamTest, ResistLayerCountsViasUnlessInTheSecondList)
{
    viaParts.NewVia(CVia(CDPoint(5, 5), 1, &board.doc, 0x3));
    // Without 0x40 in the sheet's word the via is flashed once on kPad; with 0x40 set it is not.
    for (int word : {0x100000, 0x100040}) {
        SCOPED_TRACE(word);
        std::array<tagDCODE, TURRET_MAX + 1> table{};
        CSheet resist(1, word, PartBoard::kResistA, &board.doc);
        CamUsage(resist).CheckTurret(table.data());
        EXPECT_EQ(table[PartBoard::kPad].flashCount, word & 0x40 ? 0 : 1);
    }
    // A selection sheet reads the selection's via and part sheet (empty here).
    std::array<tagDCODE, TURRET_MAX + 1> table{};
    // With no via to read, kPad records no flash, even under the 0x100000 word that flashed the
    // via above.
    CSheet selection(1, 0x100000, PartBoard::kResistA, &board.doc);
    selection.SetSheetType(SHEET_SELECTION);
    CamUsage(selection).CheckTurret(table.data());
    EXPECT_EQ(table[PartBoard::kPad].flashCount, 0);
}

} // namespace
