// Photo-plot output of lines: aperture selection, strokes chained through the writer state, and
// the barbs of arrow heads.

#include "model/cam/GerberItemWriter.h"
#include "model/items/Line.h"
#include "model/sheet/Sheet.h"
#include "platform/Numbers.h"
#include "tests/support/FakeDocument.h"
#include "tests/support/GerberOutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::GerberOutput;
using Blocks = std::vector<std::string>;

class LineGerberTest : public ::testing::Test
{
protected:
    LineGerberTest()
    {
        doc.turretTable[1] = tagTURRET{TURRET_ROUND, 0.2, 0.0};
        doc.turretTable[2] = tagTURRET{TURRET_ROUND, 0.5, 0.0};
        doc.dcodes[2] = 5; // written with two digits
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

TEST_F(LineGerberTest, ChainedLinesShareOneStroke)
{
    CLine first(CDPoint(0, 0), CDPoint(10, 0), 1, 0);
    CLine second(CDPoint(10, 0), CDPoint(10, 5), 1, 0);
    CLine backwards(CDPoint(20, 5), CDPoint(10, 5), 1, 0); // ends where the stroke stands
    GerberItemWriter(out.ar, out.run).Write(first, false);
    GerberItemWriter(out.ar, out.run).Write(second, false);
    GerberItemWriter(out.ar, out.run).Write(backwards, false);
    EXPECT_EQ(out.Blocks(),
              (Blocks{"G54D11", "D02", "X0Y0", "D01", "X10000Y0", "X10000Y5000", "X20000Y5000"}));
    EXPECT_EQ(out.g.currentAperture, 1);
    EXPECT_EQ(out.g.pendingExposure, 1);
    EXPECT_EQ(out.g.prevX, 20.0);
    EXPECT_EQ(out.g.prevY, 5.0);
}

TEST_F(LineGerberTest, ABreakOrAnotherApertureStartsANewStroke)
{
    CLine first(CDPoint(0, 0), CDPoint(10, 0), 1, 0);
    CLine apart(CDPoint(0, 3), CDPoint(10, 3), 1, 0);
    CLine wide(CDPoint(10, 3), CDPoint(10, 8), 2, 0);
    GerberItemWriter(out.ar, out.run).Write(first, false);
    out.Clear();
    GerberItemWriter(out.ar, out.run).Write(apart, false);
    EXPECT_EQ(out.Blocks(), (Blocks{"D02", "X0Y3000", "D01", "X10000Y3000"}));
    out.Clear();
    // The open stroke is closed before the other aperture is selected, even though the line
    // starts where it stands.
    GerberItemWriter(out.ar, out.run).Write(wide, false);
    EXPECT_EQ(out.Blocks(), (Blocks{"D02", "G54D05", "D02", "X10000Y3000", "D01", "X10000Y8000"}));
}

TEST_F(LineGerberTest, LinearInterpolationIsSelectedInTheNextBlock)
{
    out.g.interpolation = 3; // after a counter-clockwise arc
    CLine line(CDPoint(0, 0), CDPoint(1, 0), 1, 0);
    GerberItemWriter(out.ar, out.run).Write(line, false);
    EXPECT_EQ(out.Blocks(), (Blocks{"G54D11", "G01D02", "X0Y0", "D01", "X1000Y0"}));
    EXPECT_EQ(out.g.interpolation, 1);
}

TEST_F(LineGerberTest, ArrowBarbsAreStrokesFromTheTip)
{
    // Barbs of 2 mm at +-15 degrees: 2 cos 15 = 1.93185, 2 sin 15 = 0.51764 (whole output units
    // are cut, not rounded).
    CLine line(CDPoint(0, 0), CDPoint(10, 0), 1, 0);
    OnBoard(line);
    line.SetArrow(200, 200);
    GerberItemWriter(out.ar, out.run).Write(line, false);
    EXPECT_EQ(
        out.Blocks(),
        (Blocks{
            "G54D11", "D02",      "X0Y0", "D01",        "X10000Y0", // the line
            "D02",    "X0Y0",     "D01",  "X1931Y517",  "D02",      "X0Y0",     "D01", "X1931Y-517", // start
            "D02",    "X10000Y0", "D01",  "X8068Y-517", "D02",      "X10000Y0", "D01", "X8068Y517",  // end
        }));
}

TEST_F(LineGerberTest, DotsAreNotPlotted)
{
    CLine line(CDPoint(0, 0), CDPoint(10, 0), 1, 0);
    line.SetArrow(-100, -100);
    GerberItemWriter(out.ar, out.run).Write(line, false);
    EXPECT_EQ(out.Blocks(), (Blocks{"G54D11", "D02", "X0Y0", "D01", "X10000Y0"}));
}

TEST_F(LineGerberTest, OutputTransformAndCodeConversionApply)
{
    out.g.mirrorX = 1;
    out.g.originX = 5.0;
    out.g.endOfBlock = '\r';
    CLine line(CDPoint(0, 0), CDPoint(10, 0), 1, 0);
    GerberItemWriter(out.ar, out.run).Write(line, false);
    EXPECT_EQ(out.Text(), "G54D11\r\nD02\r\nX5000Y0\r\nD01\r\nX-5000Y0\r\n");
}

} // namespace

// The select block is the code and "%02d" of the D code, whatever its number of digits or sign.
TEST_F(LineGerberTest, ApertureSelectPrintsTheDCodeAsTwoDigitsAtLeast)
{
    for (const int dcode : {0, 5, 9, 10, 99, 100, 999, 123456, -1, -12}) {
        GerberOutput written(0, &doc);
        doc.dcodes[1] = dcode;
        CLine line(CDPoint(0, 0), CDPoint(1, 0), 1, 0);
        GerberItemWriter(written.ar, written.run).Write(line, false);
        EXPECT_EQ(written.Blocks().front(), platform::Format("G54D%02d", dcode)) << dcode;
    }
}
