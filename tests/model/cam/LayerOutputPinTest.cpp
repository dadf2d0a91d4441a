// Photo-plot and drill bodies of a mixed layer pinned byte for byte: the writers are tuned for
// speed, and a plot file that changes by one digit is a different board. Each row writes the same
// layer under other CAM settings (units, incremental blocks, transforms, tape codes, line breaks,
// block endings, arc modes) and compares it with its expected files in
// tests/data/expected/layer-output, which are what the writers gave before they were tuned.

#include "model/cam/CamUsage.h"
#include "model/cam/LayerGerberFile.h"
#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Sur.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/sheet/Sheet.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"
#include "tests/support/ExpectedFile.h"
#include "tests/support/FakeDocument.h"
#include "tests/support/GerberOutput.h"
#include "tests/support/TempStrokeFont.h"
#include "tests/support/TestFonts.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <numbers>
#include <ostream>
#include <random>
#include <string>

namespace {

using testing_support::GerberOutput;
using testing_support::Tool;

struct PinRow
{
    const char* name;
    std::function<void(tagGERBAR&)> settings;
};

class LayerOutputFixture : public ::testing::Test
{
protected:
    LayerOutputFixture()
    {
        platform::SetProfile(&profile);
        doc.turretTable[1] = tagTURRET{TURRET_ROUND, 0.1, 0.0};
        doc.turretTable[2] = tagTURRET{TURRET_ROUND, 0.25, 0.0};
        doc.turretTable[3] = tagTURRET{TURRET_ROUND, 1.2, 0.0};
        doc.turretTable[4] = tagTURRET{TURRET_SQUARE, 1.6, 0.0};
        tagVIA via;
        via.drill = 0.8;
        via.lands.fill(3);
        doc.viaTable[1] = via;
        doc.viaLand = doc.viaDisplay = doc.viaOuter = 0.8;
        doc.SetWireLayers({0});
        doc.tools = {Tool(0.8, HOLE_THROUGH, "T01"), Tool(1.0, HOLE_THROUGH, "T02"), Tool(0.8, 0, "T03"),
                     Tool(3.0, HOLE_THROUGH, "T04")};
        viaParts.SetSheetType(SHEET_BOARD_VIAPART);
        doc.boardSheets[LAYER_MAX] = &viaParts;
    }
    ~LayerOutputFixture() override { platform::SetProfile(nullptr); }

    void SetUp() override { ASSERT_TRUE(strokeFont.Open("layerpin", testing_support::kStrokeFontA)); }
    void TearDown() override { strokeFont.Close(); }

    // Tracks chained and loose at odd coordinates (halves of the output unit, negatives, far
    // points), lands, arcs both ways and a circle, a filled surface, vias, holes, and texts of
    // both kinds turned, mirrored, framed and overlined.
    void Build()
    {
        std::mt19937 random(11);
        std::uniform_real_distribution<double> coordinate(-80.0, 250.0);
        // y is drawn before x: the order the pinned outputs were made in.
        const auto point = [&] {
            const double y = coordinate(random);
            return CDPoint(coordinate(random), y);
        };
        CDPoint at(0.0005, -0.0015);
        for (int i = 0; i < 60; ++i) {
            const CDPoint next = i % 7 == 0 ? point() : CDPoint(at.x + 1.2345, at.y + (i % 3 - 1) * 0.0025);
            sheet.NewLine(at, next, 1 + i % 2, 0);
            at = i % 5 == 0 ? point() : next;
        }
        sheet.NewLine(CDPoint(-1234.5675, 2147.4835), CDPoint(9999.9995, -0.0005), 2, 0);
        for (int i = 0; i < 8; ++i)
            sheet.NewLand(point(), 3 + i % 2);
        constexpr double kPi = std::numbers::pi;
        sheet.NewArc(CArc(CDPoint(7.0005, 12), 5, kPi, 0, ARC_CW, 2));
        sheet.NewArc(CArc(CDPoint(17, -12.0015), 5.25, kPi / 3, 0, 0, 2));
        sheet.NewArc(CArc(CDPoint(30, 10), 3, 0, 0, 0, 1));

        CSheet outline;
        outline.NewLine(CDPoint(40, 40), CDPoint(52.5, 40), 1, 0);
        outline.NewLine(CDPoint(52.5, 40), CDPoint(46, 51.3), 1, 0);
        outline.NewLine(CDPoint(46, 51.3), CDPoint(40, 40), 1, 0);
        if (CSur* sur = sheet.NewSur(&outline, false))
            sur->MakeSurLine(true);

        const char* names[] = {"TP1", "R12", "~RST~", "VCC3V3", "gnd", "A~B", "IC 7", "x"};
        for (int i = 0; i < 16; ++i) {
            CText text(names[i % 8], point(), i % 3 == 0 ? 2 : 0);
            if (text.IsStroke()) {
                LOGFONTA font{};
                font.lfHeight = 150;
                font.lfWidth = 120;
                font.lfWeight = 30;
                text.SetFontRecord(font);
            }
            text.SetSize(100 + 25 * (i % 4));
            if (i % 4 == 1)
                text.SetAngle(kPi / 6 * (i % 5));
            if (i % 5 == 2)
                text.SetType(text.GetType() | TEXT_MIRROR);
            if (i % 6 == 3)
                text.SetType(text.GetType() | TEXT_FRAME);
            sheet.NewText(text);
        }

        for (int i = 0; i < 6; ++i)
            viaParts.NewVia(CVia(point(), 1, &doc, 0x1));

        const double sizes[] = {0.8, 1.0, 0.8, 3.0};
        for (int i = 0; i < 12; ++i) {
            CHole* hole = sheet.NewHole(point(), sizes[i % 4], true, 0, 0, 0);
            hole->SetType(hole->GetType() | (i % 4 == 2 ? 0 : HOLE_THROUGH));
        }
    }

    std::string Body(const PinRow& row, bool photo)
    {
        GerberOutput out;
        out.g.photo = photo ? 1 : 0;
        row.settings(out.g);
        LayerGerberFile(sheet).Serialize(out.ar, out.g);
        return out.Text();
    }

    FakeDocument doc;
    platform::MemoryProfile profile;
    testing_support::TempStrokeFont strokeFont;
    CSheet viaParts{0, 0, LAYER_MAX, &doc};
    CSheet sheet{0, 0x1, 0, &doc};
};

class LayerOutputPinTest : public LayerOutputFixture, public ::testing::WithParamInterface<PinRow>
{
};

class LayerUsagePinTest : public LayerOutputFixture
{
};

void PrintTo(const PinRow& row, std::ostream* os)
{
    *os << row.name;
}

TEST_P(LayerOutputPinTest, BodiesKeepTheirBytes)
{
    ASSERT_NO_FATAL_FAILURE(testing_support::RequireArial());
    Build();
    const PinRow& row = GetParam();
    GerberOutput sample;
    sample.g.photo = 1;
    LayerGerberFile(sheet).Serialize(sample.ar, sample.g);
    ASSERT_GT(sample.Blocks().size(), 3000u); // tracks, arcs, the surface's fill and every glyph
    EXPECT_TRUE(testing_support::MatchesExpectedFile(
        testing_support::ExpectedFilePath(std::string("layer-output/") + row.name + ".gbr"),
        Body(row, true)));
    EXPECT_TRUE(testing_support::MatchesExpectedFile(
        testing_support::ExpectedFilePath(std::string("layer-output/") + row.name + ".drl"),
        Body(row, false)));
}

// The aperture usage of the same layer (counts and drawn lengths to the last bit): the usage
// pass builds the texts' glyphs as the output does.
TEST_F(LayerUsagePinTest, UsageKeepsItsCounts)
{
    ASSERT_NO_FATAL_FAILURE(testing_support::RequireArial());
    Build();
    std::array<tagDCODE, TURRET_MAX + 1> table{};
    CamUsage(sheet).CheckTurret(table.data());
    // Each used turret: draws, flashes and the drawn length exactly.
    std::string usage;
    for (std::size_t t = 0; t < table.size(); ++t)
        if (table[t].drawCount != 0 || table[t].flashCount != 0 || table[t].drawnLength != 0.0)
            usage += platform::Format("turret %d: %d draws, %d flashes, ", static_cast<int>(t),
                                      table[t].drawCount, table[t].flashCount) +
                     testing_support::Exact(table[t].drawnLength) + " mm\n";
    EXPECT_GT(table[1].drawCount, 1000); // the glyphs' outlines and fill
    EXPECT_EQ(usage, "turret 1: 1521 draws, 0 flashes, 2007.852936582362 mm\n"
                     "turret 2: 45 draws, 0 flashes, 12374.47128415006 mm\n"
                     "turret 3: 0 draws, 10 flashes, 0 mm\n"
                     "turret 4: 0 draws, 4 flashes, 0 mm\n");
}

// clang-format off
const PinRow kRows[] = {
    {"MillimetresAbsolute", [](tagGERBAR&) {}},
    {"Inches", [](tagGERBAR& g) { g.metric = 0; g.outputFactor = 10000.0; }},
    {"Incremental", [](tagGERBAR& g) { g.absolute = 0; }},
    {"OriginOffsetScale", [](tagGERBAR& g) { g.originX = 3.3335; g.originY = -7.25; g.offsetX = 0.5; g.scale = 1.5; }},
    {"MirroredAndTurned", [](tagGERBAR& g) { g.mirrorX = 1; g.angle = std::numbers::pi / 2; g.originX = 10.0; }},
    {"TurnedOdd", [](tagGERBAR& g) { g.angle = 0.3; g.mirrorY = 1; }},
    {"TapeCodeEia", [](tagGERBAR& g) { g.codeType = 2; }},
    {"TapeCodeIso", [](tagGERBAR& g) { g.codeType = 3; g.endOfBlock = 0x0D; }},
    {"LineBreaks", [](tagGERBAR& g) { g.lineBreak = 1; }},
    {"CarriageReturnEnding", [](tagGERBAR& g) { g.endOfBlock = 0x0D; }},
    {"ArcModes", [](tagGERBAR& g) { g.arcMode = 2; g.hitType = 1; }},
    {"ArcModeRadius", [](tagGERBAR& g) { g.arcMode = 3; g.hitType = 3; }},
    {"ArcSegments", [](tagGERBAR& g) { g.arcMode = 4; g.hitType = 2; g.metric = 0; g.outputFactor = 1000.0; }},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Settings, LayerOutputPinTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<PinRow>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
