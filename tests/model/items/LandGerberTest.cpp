// Photo-plot flashes of lands and vias, how a flash ends the stroke mode, and the vias' aperture
// usage.

#include "model/cam/GerberItemWriter.h"
#include "model/cam/ItemApertureUsage.h"
#include "model/items/Arc.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Via.h"
#include "model/sheet/Sheet.h"
#include "tests/support/FakeDocument.h"
#include "tests/support/GerberOutput.h"

#include <gtest/gtest.h>

#include <array>
#include <numbers>
#include <string>
#include <vector>

namespace {

using testing_support::GerberOutput;
using Blocks = std::vector<std::string>;

class LandGerberTest : public ::testing::Test
{
protected:
    LandGerberTest()
    {
        doc.turretTable[1] = tagTURRET{TURRET_ROUND, 0.2, 0.0};
        doc.turretTable[7] = tagTURRET{TURRET_ROUND, 1.6, 0.0};
        doc.turretTable[8] = tagTURRET{TURRET_SQUARE, 1.6, 0.0};
        doc.dcodes[7] = 17;
        doc.dcodes[8] = 5;
    }

    FakeDocument doc;
    GerberOutput out{0, &doc};

    // Puts a loose item on the board so it answers from the document's tables.
    template <class T> T& OnBoard(T& item)
    {
        item.SetParent(&itemBoard);
        item.RefreshBoardEntry();
        return item;
    }

    CSheet itemBoard{0, 0x1, 1, &doc};
};

TEST_F(LandGerberTest, ALandIsOneFlashThatEndsInTheMoveMode)
{
    CLand a(CDPoint(1, 2), 7);
    CLand b(CDPoint(3, 2), 7);
    CLand c(CDPoint(5, 2), 8);
    GerberItemWriter(out.ar, out.run).Write(a);
    GerberItemWriter(out.ar, out.run).Write(b);
    GerberItemWriter(out.ar, out.run).Write(c);
    // One aperture selection for the two lands of turret 7; after every flash the move code, so
    // that the next coordinate block is a move.
    EXPECT_EQ(out.Blocks(), (Blocks{"G54D17", "X1000Y2000", "D03", "D02", "X3000Y2000", "D03", "D02",
                                    "G54D05", "X5000Y2000", "D03", "D02"}));
    EXPECT_EQ(out.g.pendingExposure, 0);
    EXPECT_EQ(out.g.currentAperture, 8);
}

TEST_F(LandGerberTest, AStrokeFromTheFlashPointIsADraw)
{
    CLand land(CDPoint(1, 2), 7);
    CLine line(CDPoint(1, 2), CDPoint(6, 2), 7, 0);
    GerberItemWriter(out.ar, out.run).Write(land);
    GerberItemWriter(out.ar, out.run).Write(line, false);
    EXPECT_EQ(out.Blocks(),
              (Blocks{"G54D17", "X1000Y2000", "D03", "D02", "D02", "X1000Y2000", "D01", "X6000Y2000"}));

    // An arc from the flash point: the draw code comes before its record.
    GerberOutput arcs(0, &doc);
    CArc arc(CDPoint(0, 2), 1, 0, std::numbers::pi, 0, 7);
    GerberItemWriter(arcs.ar, arcs.run).Write(land);
    GerberItemWriter(arcs.ar, arcs.run).Write(arc, false);
    EXPECT_EQ(arcs.Blocks(), (Blocks{"G54D17", "X1000Y2000", "D03", "D02", "D01", "G03X-1000Y2000I-1000J0"}));
}

TEST_F(LandGerberTest, AFlashEndsAnOpenStrokeOfTheSameAperture)
{
    CLine line(CDPoint(0, 0), CDPoint(1, 2), 7, 0);
    CLand land(CDPoint(1, 2), 7);
    GerberItemWriter(out.ar, out.run).Write(line, false);
    out.Clear();
    GerberItemWriter(out.ar, out.run).Write(land);
    EXPECT_EQ(out.Blocks(), (Blocks{"D02", "X1000Y2000", "D03", "D02"}));
}

TEST_F(LandGerberTest, ViasFlashTheirPhotoLand)
{
    // Group 2 (sheets without 0x2 and 0x4): wired land t5, unwired land t6.
    tagVIA entry{};
    entry.drill = 0.8;
    entry.lands[5] = 7;
    entry.lands[6] = 200; // beyond the aperture table
    doc.viaTable[3] = entry;
    CVia via(CDPoint(4, 5), 3, nullptr, 0x1);
    OnBoard(via);

    GerberItemWriter(out.ar, out.run).Write(via, 0x1, 1); // wired at position 1
    EXPECT_EQ(out.Blocks(), (Blocks{"G54D17", "X4000Y5000", "D03", "D02"}));
    out.Clear();
    GerberItemWriter(out.ar, out.run).Write(via, 0x1, 2); // unwired: a land byte without an aperture
    EXPECT_EQ(out.Text(), "");

    std::array<tagDCODE, TURRET_MAX + 1> table{};
    ItemApertureUsage(table.data()).Count(via, 0x1, 1);
    ItemApertureUsage(table.data()).Count(via, 0x1, 2);
    EXPECT_EQ(table[7].flashCount, 1);
    for (std::size_t t = 0; t < table.size(); ++t) {
        if (t != 7) {
            EXPECT_EQ(table[t].flashCount, 0) << t;
        }
    }

    entry.lands[5] = 0; // no land on the layer
    doc.viaTable[3] = entry;
    CVia bare(CDPoint(4, 5), 3, nullptr, 0x1);
    out.Clear();
    GerberItemWriter(out.ar, out.run).Write(bare, 0x1, 1);
    EXPECT_EQ(out.Text(), "");
}

} // namespace
