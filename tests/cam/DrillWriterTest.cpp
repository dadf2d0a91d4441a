// The drill file: the holes of the listed layers in tool order, long holes drilled round when
// asked, the end code of each hit type, and gerbv reading every form; a land and a hole at one
// board point come out at one point of the photo and the drill file under every transform.

#include "cam/DrillWriter.h"
#include "cam/CamReports.h"
#include "cam/PhotoWriter.h"
#include "document/cam/CamOutputSetup.h"
#include "document/cam/CamTables.h"
#include "document/holes/HoleList.h"
#include "document/parts/PlacedParts.h"
#include "model/cam/LayerGerberFile.h"
#include "model/items/Hole.h"
#include "model/items/Via.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetOrder.h"
#include "platform/Archive.h"
#include "platform/J.h"
#include "platform/Numbers.h"
#include "tests/cam/CamOutputFixture.h"
#include "tests/cam/DrillListCheck.h"
#include "tests/support/GerbvCheck.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace testing_support;

// Each test builds holes through the fixture, sets one output record, runs the drill output and
// reads the written files back by name; the hole layer's record is the one at index 1.
class DrillWriterTest : public CamOutputFixture
{
protected:
    // Runs the drill output of the hole layer and gives the drill file.
    std::string RunDrill(const tagGERBAR& g, CamOutChoice choice)
    {
        // Only the record at index 1 is replaced, so the photo record and the settings in choice
        // stay as given.
        choice.records[1] = g;
        RunCamOutput(*doc, 1, choice);
        return Written("board.drl");
    }
    // The one-argument form uses the fixture's default choice, for tests that need only a changed
    // record.
    std::string RunDrill(const tagGERBAR& g) { return RunDrill(g, Choice()); }
};

TEST(RoundDrillOfShapeTest, SquaresTakeTheFactorRectanglesTheDiagonalSlotsTheWidth)
{
    // A square takes 1.42 times its side: 1.0 gives 1.42, and 2.0 gives 2.84.
    EXPECT_DOUBLE_EQ(RoundDrillOfShape(1.0, 1.0, true), 1.42);
    // A 1.0 by 2.0 rectangle has a diagonal of √5 ≈ 2.236, which is expected as 2.23.
    EXPECT_DOUBLE_EQ(RoundDrillOfShape(1.0, 2.0, true), 2.23);
    EXPECT_DOUBLE_EQ(RoundDrillOfShape(2.0, 2.0, true), 2.84);
    // When the third argument is false, the larger size is the drill: a 0.8 by 2.0 slot gives 2.0.
    EXPECT_DOUBLE_EQ(RoundDrillOfShape(0.8, 2.0, false), 2.0);
}

struct HitCase
{
    int hitType;
    char eob;
    // Compared with the end of the drill file, so each case fixes only its closing blocks.
    const char* end; // the file's last bytes
};

class DrillHitTest : public DrillWriterTest, public ::testing::WithParamInterface<HitCase>
{
};

TEST_P(DrillHitTest, EachHitTypeEndsItsOwnWayAndGerbvReadsTheFile)
{
    const HitCase& c = GetParam();
    // Two 0.8 holes and one 1.0 hole make two tools with three hits, so the 1.0 hole at x = 30 is
    // the last hit written.
    Hole(CDPoint(10, 10), 0.8);
    Hole(CDPoint(20, 10), 0.8);
    Hole(CDPoint(30, 10), 1.0);
    tagGERBAR g = Record(false);
    g.hitType = c.hitType;
    g.endOfBlock = c.eob;
    const std::string text = RunDrill(g);
    // Without this guard, the subtraction below would wrap around on a short file and substr would
    // throw.
    ASSERT_GE(text.size(), std::string(c.end).size());
    EXPECT_EQ(text.substr(text.size() - std::string(c.end).size()), c.end);
    // gtest evaluates the streamed text only when the check fails, that is when at least one
    // message exists, so Texts()[0] is never read from an empty list.
    EXPECT_EQ(messages.Count(), 0u) << messages.Texts()[0];

    const std::string tools = Written("vtdril.txt");
    CamFileFormat format;
    format.endOfBlock = c.eob;
    // Hit type 3 writes flashes with D codes, so the tool list numbers D10 and D11 and gerbv reads
    // the file as RS-274-X; the other types list T01 and T02 and are read as a drill file.
    if (c.hitType == 3) {
        EXPECT_EQ(tools, "D10\t, 0.80, NTH\r\nD11\t, 1.00, NTH\r\n");
        // A carriage return end of block is written as CR LF, as the cases' end strings show, so
        // the expected header uses both bytes.
        const std::string e = c.eob == '\r' ? std::string("\r\n") : std::string(1, c.eob);
        // rfind with a start position of 0 can match only at 0, so this is a prefix check on the
        // file's opening blocks.
        EXPECT_EQ(text.rfind("G90" + e + "G71" + e + "D02" + e + "G01X0Y0" + e + "D10" + e, 0), 0u) << text;
        const std::string exported =
            CheckWithGerbv(InBoard("d03.gbr"), GerbvD03Text(text, format, tools), "rs274x");
        EXPECT_EQ(GerbvExportedFlashes(exported).size(), 3u);
    } else {
        EXPECT_EQ(tools, "T01\t, 0.80, NTH\r\nT02\t, 1.00, NTH\r\n");
        const std::string exported =
            CheckWithGerbv(InBoard("hits.drl"), GerbvDrillText(text, format, tools), "drill");
        EXPECT_EQ(GerbvExportedHits(exported).size(), 3u) << exported;
    }
}

// Per type: 0 ends with M30; 1 ends with G80, a return to X0Y0 and M02; 2 puts M05 on the last hit
// before M30; 3 flashes with its own D03 block and then returns to X0Y0 and M02.
INSTANTIATE_TEST_SUITE_P(HitTypes, DrillHitTest,
                         ::testing::Values(HitCase{0, '\n', "T02\nX30000Y10000\nM30\n"},
                                           HitCase{0, '*', "M30*"},
                                           HitCase{1, '\n', "X30000Y10000\nG80\nX0Y0\nM02\n"},
                                           HitCase{2, '\r', "X30000Y10000M05\r\nM30\r\n"},
                                           HitCase{1, '\r', "X30000Y10000\r\nG80\r\nX0Y0\r\nM02\r\n"},
                                           HitCase{3, '*', "X30000Y10000*D03*X0Y0*M02*"},
                                           HitCase{3, '\r', "X30000Y10000\r\nD03\r\nX0Y0\r\nM02\r\n"}));

TEST_F(DrillWriterTest, LongHolesDrilledRoundFindTheirToolsAndLongToolsKeepTheirShape)
{
    Hole(CDPoint(10, 10), 1.0, HOLE_RECT, 1.0);
    Hole(CDPoint(20, 10), 1.0, HOLE_RECT, 2.0);
    Hole(CDPoint(30, 10), 0.8, HOLE_LONG, 2.0);
    tagGERBAR g = Record(false);
    g.endOfBlock = '\n';
    // With rectAsLong set, rectangular holes are gathered with the long holes, so they get round
    // tools from RoundDrillOfShape: 1.42 for the square, 2.23 for the 1 by 2 rectangle and 2.00
    // for the slot.
    g.rectAsLong = 1;
    const std::string text = RunDrill(g);
    EXPECT_EQ(messages.Count(), 0u) << messages.Texts()[0];
    const std::string tools = Written("vtdril.txt");
    EXPECT_NE(tools.find("\t, 1.42, NTH"), std::string::npos) << tools;
    EXPECT_NE(tools.find("\t, 2.23, NTH"), std::string::npos) << tools;
    EXPECT_NE(tools.find("\t, 2.00, NTH"), std::string::npos) << tools;
    const std::string exported =
        CheckWithGerbv(InBoard("round.drl"), GerbvDrillText(text, CamFileFormat{0, '\n'}, tools), "drill");
    EXPECT_EQ(GerbvExportedHits(exported).size(), 3u);
}

TEST_F(DrillWriterTest, LongHolesKeptLongHaveLongToolsAndAreDrilledAsTheMethodSays)
{
    Hole(CDPoint(30, 10), 0.8, HOLE_LONG, 2.0);
    tagGERBAR g = Record(false);
    g.endOfBlock = '\n';
    // Mode 2 keeps the slot as one tool marked LNTH and writes its two end points in place of a
    // hit.
    g.longHoleMode = 2;
    const std::string slotLines = RunDrill(g);
    EXPECT_EQ(messages.Count(), 0u) << messages.Texts()[0];
    EXPECT_EQ(Written("vtdril.txt"), "T01\t, 0.80, LNTH\r\n");
    // The 0.8 by 2.0 slot at x = 30 has its centres at 30 ± (2.0 − 0.8) / 2, so at 29.4 and 30.6,
    // written in thousandths as X29400 and X30600.
    EXPECT_EQ(slotLines, "T01\nX29400Y10000\nX30600Y10000\nM30\n");
}

TEST_F(DrillWriterTest, CircularOnlyWithoutLongHolesStillWritesAWholeFile)
{
    Hole(CDPoint(10, 10), 1.0, HOLE_LONG, 2.0);
    tagGERBAR g = Record(false);
    g.hitType = 3;
    // Split 1 keeps long holes out of the main file; with only a long hole, the file holds just
    // the start and end blocks and no hit.
    g.holeSplit = 1;
    const std::string text = RunDrill(g);
    EXPECT_EQ(text, "G90*G71*D02*G01X0Y0*X0Y0*M02*");
}

TEST_F(DrillWriterTest, SplitOutputWritesTheLongHolesAgainBesideTheFile)
{
    Hole(CDPoint(10, 10), 0.8);
    Hole(CDPoint(20, 10), 1.0, HOLE_LONG, 2.0);
    tagGERBAR g = Record(false);
    g.endOfBlock = '\n';
    g.holeSplit = 1;
    g.longHoleMode = 1;
    CamOutChoice choice = Choice();
    // Each output entry is split on its own: its long holes go to a name with -lhl put before any
    // extension, so board.drl gives board-lhl.drl and other gives other-lhl.
    choice.settings.drill.outputs = {"1:drill:board.drl:3", "1:again:other:3"};
    RunDrill(g, choice);
    EXPECT_EQ(Written("board.drl"), "T01\nX10000Y10000\nM30\n");
    // The long hole keeps its own tool number, T02, after the round hole's T01 in the split file.
    EXPECT_EQ(Written("board-lhl.drl"), "T02\nX20000Y10000\nM30\n");
    // The next entry splits the same way.
    EXPECT_EQ(Written("other"), "T01\nX10000Y10000\nM30\n");
    EXPECT_EQ(Written("other-lhl"), "T02\nX20000Y10000\nM30\n");
}

TEST_F(DrillWriterTest, DummyHolesCountInTheHits)
{
    Hole(CDPoint(10, 10), 0.8);
    CHole* dummy = Hole(CDPoint(20, 10), 0.8);
    // The hole is marked as a check hole, which the test expects still to be counted in the tool's
    // hits.
    dummy->ModifyType(HOLE_CHECK, HOLE_CHECK);
    tagGERBAR g = Record(false);
    g.endOfBlock = '\n';
    RunDrill(g);
    // Both 0.8 holes share the first tool, so a count of 2 shows that the dummy was included.
    EXPECT_EQ(doc->Holes().GetTCodeTable()[0].hitCount, 2);
}

// --- the drill list beside the file ---

class DrillListOriginTest : public DrillWriterTest, public ::testing::WithParamInterface<CDPoint>
{
};

TEST_P(DrillListOriginTest, TheListShowsTheCoordinatesOfTheFile)
{
    const CDPoint origin = GetParam();
    Hole(CDPoint(40.0, 20.0), 0.8);
    Hole(CDPoint(12.5, 33.25), 0.8);
    Hole(CDPoint(5.0, 5.0), 1.2);
    Hole(CDPoint(60.125, 7.0), 1.2);
    doc->GetBoard().SetUserOrigin(origin);
    CamOutChoice choice = Choice();
    choice.settings.drillYes1 = true;
    choice.settings.drillText1 = "hst";
    tagGERBAR g = Record(false);
    g.endOfBlock = '\n';
    // DrillFileHits reads three decimals; a tolerance of 0.0005 mm is half of the last written
    // digit.
    const std::vector<CDPoint> hits = DrillFileHits(RunDrill(g, choice));
    const std::vector<CDPoint> entries = DrillListEntries(Written("board.hst"));
    ASSERT_EQ(hits.size(), 4u) << Written("board.drl");
    ASSERT_EQ(entries.size(), hits.size()) << Written("board.hst");
    for (std::size_t i = 0; i < hits.size(); ++i) {
        EXPECT_NEAR(entries[i].x, hits[i].x, 0.0005) << i << "\n" << Written("board.hst");
        EXPECT_NEAR(entries[i].y, hits[i].y, 0.0005) << i;
    }
    // The file is relative to the user origin.
    const CDPoint expected(40.0 - origin.x, 20.0 - origin.y);
    // The file is in tool order and not in creation order, so the expected hit is looked for among
    // all hits.
    EXPECT_TRUE(std::any_of(hits.begin(), hits.end(), [&](const CDPoint& hit) {
        return hit.GetLength(expected) < 0.001;
    })) << Written("board.drl");
    EXPECT_EQ(messages.Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Origins, DrillListOriginTest,
                         ::testing::Values(CDPoint(0.0, 0.0), CDPoint(10.0, 10.0), CDPoint(12.5, -7.25)),
                         [](const ::testing::TestParamInfo<CDPoint>& info) {
                             // CDPoint has no printable name, so each case is named by its index.
                             return std::to_string(info.index);
                         });

// --- a land and a hole at one board point ---

struct CoincidenceCase
{
    const char* name;
    double originX, originY;
    bool absolute;
    bool metric;
    double offsetX, offsetY;
    // A nonzero value mirrors the output; only 0 and 1 are used below.
    int mirrorX;
    // In radians: π / 2 and π are the cases below.
    double angle;
};

class CoincidenceTest : public CamOutputFixture, public ::testing::WithParamInterface<CoincidenceCase>
{
};

TEST_P(CoincidenceTest, TheLandAndTheHoleMeetInGerbv)
{
    const CoincidenceCase& c = GetParam();
    const CDPoint at(30.0, 20.0);
    // A second land at (5, 5) makes two flashes, so the land is matched to the hole by distance
    // and not by order.
    Land(0, at, 1);
    Hole(at, 0.8);
    Land(0, CDPoint(5.0, 5.0), 1);
    doc->GetBoard().SetUserOrigin(CDPoint(c.originX, c.originY));

    CamOutChoice choice = Choice();
    // Three decimals in millimetres and four in inches, the same for photo and drill so that both
    // round alike.
    const int decimals = c.metric ? 3 : 4;
    // Every record takes the same transform; if the photo and drill records differed, the land and
    // the hole would part.
    for (tagGERBAR& g : choice.records) {
        g.absolute = c.absolute ? 1 : 0;
        g.metric = c.metric ? 1 : 0;
        g.offsetX = c.offsetX;
        g.offsetY = c.offsetY;
        g.mirrorX = static_cast<std::uint8_t>(c.mirrorX);
        g.angle = c.angle;
    }
    // Matches format.endOfBlock below, which GerbvDrillText uses to read the drill file.
    choice.records[1].endOfBlock = '\n';
    choice.settings.photo.number = decimals;
    choice.settings.drill.number = decimals;
    choice.settings.photo.outputs = {"1:top:top.gbr:1"};
    choice.settings.drill.outputs = {"1:drill:board.drl:3"};
    // Index 0 writes the photo and index 1 the drill file, both from the same choice and origin.
    RunCamOutput(*doc, 0, choice);
    RunCamOutput(*doc, 1, choice);
    EXPECT_EQ(messages.Count(), 0u) << messages.Texts()[0];

    const std::string photo = CheckWithGerbv(InBoard("top.gbr"), Written("top.gbr"), "rs274x");
    CamFileFormat format;
    format.endOfBlock = '\n';
    format.absolute = c.absolute;
    format.metric = c.metric;
    format.decimals = decimals;
    const std::string drill = CheckWithGerbv(
        InBoard("drill.drl"), GerbvDrillText(Written("board.drl"), format, Written("vtdril.txt")), "drill");
    const std::vector<GerbvPoint> flashes = GerbvExportedFlashes(photo);
    const std::vector<GerbvPoint> hits = GerbvExportedHits(drill);
    ASSERT_EQ(flashes.size(), 2u) << photo;
    ASSERT_EQ(hits.size(), 1u) << drill;
    // gerbv's drill export keeps a tenth of a thousandth of an inch.
    const bool first = std::hypot(flashes[0].x - hits[0].x, flashes[0].y - hits[0].y) <
                       std::hypot(flashes[1].x - hits[0].x, flashes[1].y - hits[0].y);
    const GerbvPoint land = first ? flashes[0] : flashes[1];
    // A tolerance of 0.003 mm covers gerbv's 0.0001 inch step of 0.00254 mm.
    EXPECT_NEAR(land.x, hits[0].x, 0.003) << c.name;
    EXPECT_NEAR(land.y, hits[0].y, 0.003) << c.name;
    // Without mirror or rotation, the land's place can be checked outright: the "offset" case
    // gives 30 − 25.4 + 3 = 7.6 and 20 − 25.4 − 2 = −7.4.
    if (c.mirrorX == 0 && c.angle == 0.0) {
        EXPECT_NEAR(land.x, at.x - c.originX + c.offsetX, 0.003);
        EXPECT_NEAR(land.y, at.y - c.originY + c.offsetY, 0.003);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Transforms, CoincidenceTest,
    ::testing::Values(CoincidenceCase{"plain", 0, 0, true, true, 0, 0, 0, 0.0},
                      CoincidenceCase{"inch origin", 25.4, 25.4, true, false, 0, 0, 0, 0.0},
                      CoincidenceCase{"odd origin", 12.5, -7.25, true, true, 0, 0, 0, 0.0},
                      CoincidenceCase{"incremental", 25.4, 25.4, false, true, 0, 0, 0, 0.0},
                      CoincidenceCase{"incremental inch", 12.5, -7.25, false, false, 0, 0, 0, 0.0},
                      CoincidenceCase{"offset", 25.4, 25.4, true, true, 3.0, -2.0, 0, 0.0},
                      CoincidenceCase{"mirror", 25.4, 25.4, true, true, 0, 0, 1, 0.0},
                      CoincidenceCase{"rotation", 12.5, -7.25, true, true, 0, 0, 0, std::numbers::pi / 2},
                      CoincidenceCase{"everything", 12.5, -7.25, false, false, 1.0, 2.0, 1,
                                      std::numbers::pi}),
    [](const ::testing::TestParamInfo<CoincidenceCase>& info) {
        // gtest takes only letters, digits and underscores in parameter names, so the spaces
        // become underscores.
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

} // namespace

// The drill output moves its work sheet's holes to the user origin without measuring them: the
// points must be those of an item move, to the bit, and so must the file written from them.
TEST_F(DrillWriterTest, MovedHolesLandWhereAnItemMovePutsThem)
{
    // A fixed seed makes every run draw the same holes.
    std::mt19937 random(17);
    const auto real = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    // The moves cover a near-zero step, no move, small negatives and a large step, each applied to
    // a fresh pair of sheets.
    for (const CDPoint delta : {CDPoint(-12.345678, 0.1), CDPoint(1e-9, -3.0), CDPoint(0.0, 0.0),
                                CDPoint(-0.1, -0.2), CDPoint(250.0001, -99.9999)}) {
        CSheet moved(0, 0, 0, &doc->GetBoard());
        CSheet offset(0, 0, 0, &doc->GetBoard());
        for (int i = 0; i < 300; ++i) {
            // Later arguments are drawn first, as the cases were first drawn.
            const double y = i % 7 == 0 ? 0.1 - delta.y : real(-300.0, 300.0);
            const CDPoint at(real(-300.0, 300.0), y);
            const int shape = i % 3;
            const double angle = shape == 0 ? 0.0 : real(-3.2, 3.2);
            const double cornerRadius = shape == 2 ? real(0.0, 0.3) : 0.0;
            const double width = real(0.5, 4.0);
            // The same hole goes into both sheets, so any difference can come only from how each
            // was moved.
            const CHole hole(at, real(0.2, 3.0), shape == 0, width, cornerRadius, angle);
            moved.NewHole(hole);
            offset.NewHole(hole);
        }
        // MoveHoles is compared with the sheet's own item move, OffsetItem, on identical contents.
        MoveHoles(moved, delta);
        offset.OffsetItem(delta, 0);
        POSITION a = moved.GetFirstHolePos();
        POSITION b = offset.GetFirstHolePos();
        while (a && b) {
            const CDPoint& p = moved.GetNextHole(a)->GetPoint();
            const CDPoint& q = offset.GetNextHole(b)->GetPoint();
            // Bit patterns are compared, so a last-bit difference or −0.0 against 0.0 fails, where
            // == would pass the sign case.
            ASSERT_EQ(std::bit_cast<std::uint64_t>(p.x), std::bit_cast<std::uint64_t>(q.x));
            ASSERT_EQ(std::bit_cast<std::uint64_t>(p.y), std::bit_cast<std::uint64_t>(q.y));
        }
        // Both sheets must run out together, so neither move dropped or added a hole.
        EXPECT_FALSE(a || b);
        tagGERBAR g = Record(false);
        // A factor of 1000 writes thousandths, so the file bytes show any coordinate difference of
        // that size.
        g.outputFactor = 1000.0;
        ResetOutputExtents(g);
        // Each serialization gets its own copy of the same record, so neither starts from state
        // the other left behind.
        tagGERBAR h = g;
        CArchive first(CArchive::store);
        CArchive second(CArchive::store);
        LayerGerberFile(moved).Serialize(first, g);
        LayerGerberFile(offset).Serialize(second, h);
        // With 300 holes, a short output would mean the comparison below had little to compare.
        EXPECT_GT(first.Data().size(), 3000u);
        EXPECT_EQ(first.Data(), second.Data());
    }
}

namespace {

// The drill writer as it was before it took the holes where they lie, kept as the oracle: the
// holes copied into work sheets, moved, sorted as each was gathered and once more, written and
// listed by the sheets. The drill file's bytes.
std::string WorkSheetDrill(CVELTADoc& doc, tagGERBAR g, const int* layers, const std::string& dataPath)
{
    // Resets the record's writing state, so the oracle starts like a fresh output whatever the
    // caller's record holds.
    g.currentAperture = -1;
    g.pendingExposure = 0;
    g.headerDone = 0;
    g.photo = 0;
    g.slotOutput = g.longHoleMode != 0 ? 1 : 0;
    // The layer list ends at the first negative entry; each listed layer is flagged for
    // CopyHoleList.
    std::array<int, LAYER_MAX> flags{};
    for (const int* layer = layers; *layer >= 0; ++layer)
        flags[static_cast<std::size_t>(*layer)] = 1;
    // Moving by the negated user origin puts the holes in file coordinates: with origin (10.05,
    // −3.3), a hole at x = 30 is written at 19.95.
    const CDPoint toOrigin(-doc.GetBoard().GetUserOrigin().x, -doc.GetBoard().GetUserOrigin().y);
    CSheet holes(0, 0, 0, &doc.GetBoard());
    CSheet longHoles(0, 0, 0, &doc.GetBoard());
    // Split 0 writes both kinds in one file, 1 only the round holes and 2 only the long ones, so
    // round holes are gathered for 0 and 1 and long ones for 0 and 2.
    if (g.holeSplit == 0 || g.holeSplit == 1) {
        if (doc.Holes().CopyHoleList(flags.data(), &holes, 0) > 0) {
            MoveHoles(holes, toOrigin);
            doc.Cam().CountToolHits(holes);
        }
    }
    if (g.holeSplit != 1) {
        if (g.rectAsLong)
            doc.Holes().CopyHoleList(flags.data(), &longHoles, HOLE_RECT);
        doc.Holes().CopyHoleList(flags.data(), &longHoles, HOLE_LONG);
        MoveHoles(longHoles, toOrigin);
        // Method 0 drills long holes round: the diameter becomes RoundDrillOfShape's result and
        // the shape bits are cleared, so they sort and list as round holes.
        if (g.longHoleMode == 0)
            for (POSITION pos = longHoles.GetFirstHolePos(); pos;) {
                CHole* hole = longHoles.GetNextHole(pos);
                hole->SetSHoleData(
                    RoundDrillOfShape(hole->GetHoleDia(), hole->GetHoleWidth(), hole->IsHoleRect()), 0.0, 0.0,
                    0.0);
                hole->ModifyType(0, HOLE_SHAPE_MASK);
            }
        doc.Cam().CountToolHits(longHoles);
    }
    // Split 0 appends the long holes to the round ones, and split 2 replaces the round ones with
    // them.
    if (g.holeSplit == 0)
        holes += longHoles;
    else if (g.holeSplit == 2)
        holes = longHoles;
    SheetOrder(holes).SortHole();
    CArchive ar(CArchive::store);
    ResetOutputExtents(g);
    // Only hit type 3 needs the start blocks that the hit-type test checks: G90, G71, D02 and
    // G01X0Y0.
    if (g.hitType == 3)
        WriteStartBlocks(ar, g, false, std::string(), false);
    LayerGerberFile(holes).Serialize(ar, g);
    const char eob = g.endOfBlock;
    std::string end;
    // The end blocks follow the same hit types as the cases of the hit test.
    if (g.hitType == 1)
        end = platform::Format("G80%cX0Y0%cM02%c", eob, eob, eob);
    else if (g.hitType == 3)
        end = platform::Format("X0Y0%c", eob) + EndTextBlocks(g);
    else
        end = platform::Format("M30%c", eob);
    WriteConverted(ar, g, end);
    // The list is written twice with different flags, both under the extension hst, next to
    // dataPath.
    WriteDrillList(holes, dataPath, "hst", true, false);
    WriteDrillList(holes, dataPath, "hst", false, true);
    return std::string(ar.Data().begin(), ar.Data().end());
}

} // namespace

// The drill file, its lists and the tools' hits are those the work-sheet writer made, for every
// split, long-hole method and hit type, at the origin and away from it, on holes whose x + y tie
// (the order's last key), of every shape, plated or not, dummies among them, and the vias'.
TEST_F(DrillWriterTest, HolesTakenWhereTheyLieWriteWhatTheWorkSheetsWrote)
{
    std::mt19937 random(5);
    // step(n) gives a whole number from 0 to n − 1.
    const auto step = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int i = 0; i < 240; ++i) {
        // A 0.05 grid over a small square: many points share their x + y.
        const double y = 5.0 + step(60) * 0.05; // drawn before x, as the holes were first drawn
        const CDPoint at(5.0 + step(60) * 0.05, y);
        // Every fifth hole is long and every seventh of the rest is rectangular: i = 35 is long
        // and i = 14 is rectangular.
        const int shape = i % 5 == 0 ? HOLE_LONG : i % 7 == 0 ? HOLE_RECT : 0;
        const double dia = (i % 3 == 0) ? 0.8 : (i % 3 == 1 ? 1.0 : 0.6);
        CHole* hole =
            Hole(at, dia, shape, shape ? dia + 0.6 + (i % 2) * 0.4 : 0.0, shape ? 0.1 * (i % 4) : 0.0);
        if (i % 4 == 0)
            Land(0, at, 3); // plated: copper of a wiring layer on it
        // Every 29th hole is a dummy, so dummies fall among all shapes.
        if (i % 29 == 0)
            hole->ModifyType(HOLE_CHECK, HOLE_CHECK);
    }
    // Vias of two entries (two drills), in runs and mixed, some of them dummies.
    ASSERT_NE(doc->GetBoard().GetViaEntry(1).drill, doc->GetBoard().GetViaEntry(2).drill);
    for (int i = 0; i < 40; ++i) {
        const double y = 5.0 + step(60) * 0.05;
        CVia* via = doc->GetBoard().GetBoardSheet(LAYER_MAX)->NewVia(CDPoint(5.0 + step(60) * 0.05, y),
                                                                     i < 20 || i % 3 == 0 ? 1 : 2, 0);
        if (i % 7 == 3)
            via->SetType(via->GetType() | VIA_CHECK_HOLE);
    }
    doc->Parts().BuildPartList(true);
    const int layers[] = {kHoleLayer, -1};
    const std::string data = InBoard("new.drl").string();
    const std::string oracle = InBoard("old.drl").string();
    int runs = 0;
    // 2 origins × 3 splits × 4 methods × 2 rect choices × 2 hit types give the 96 runs checked at
    // the end.
    for (const CDPoint origin : {CDPoint(0.0, 0.0), CDPoint(10.05, -3.3)}) {
        doc->GetBoard().SetUserOrigin(origin);
        for (int split = 0; split <= 2; ++split)
            for (int method : {0, 1, 2, 4})
                for (int rectAsLong = 0; rectAsLong <= 1; ++rectAsLong)
                    for (int hitType : {0, 3}) {
                        SCOPED_TRACE(platform::Format("origin %.2f split %d method %d rect %d hit %d",
                                                      origin.x, split, method, rectAsLong, hitType));
                        tagGERBAR g = Record(false);
                        g.endOfBlock = '\n';
                        g.outputFactor = 1000.0;
                        g.holeSplit = split;
                        g.longHoleMode = method;
                        g.rectAsLong = rectAsLong;
                        g.hitType = hitType;
                        // Tools are collected before each writer runs, so both number their tools
                        // from the same table.
                        doc->Cam().CollectTools(layers, g.holeKind, true);
                        // Both writers add to the same hit counts, so the counts are cleared
                        // before each to compare only that writer's own hits.
                        auto clearHits = [&] {
                            for (tagTCODE& tool : doc->Holes().GetTCodeTable())
                                tool.hitCount = 0;
                        };
                        clearHits();
                        // The oracle writes its lists beside old.drl, so they can be compared with
                        // those of the run beside new.drl.
                        const std::string expected = WorkSheetDrill(*doc, g, layers, oracle);
                        std::vector<int> expectedHits;
                        for (const tagTCODE& tool : doc->Holes().GetTCodeTable())
                            expectedHits.push_back(tool.hitCount);
                        clearHits();
                        // The run under test gets its own copy of the record; the oracle took g by
                        // value.
                        tagGERBAR h = g;
                        CamOutputSetup setup(doc->Cam(), doc->Holes(), doc->GetBoard());
                        CamOutputRun run;
                        run.listMode = 3;
                        run.firstList = run.secondList = "hst";
                        CamOutputFile file;
                        file.path = data;
                        // Gathers the holes of the listed layers into the run and the file;
                        // WriteDrillData then writes them with the gathered tables.
                        setup.GatherHoles(g, layers, true, run.madeHoles, file.holes);
                        run.tables = setup.Tables();
                        CArchive ar(CArchive::store);
                        WriteDrillData(ar, h, run, file);
                        // The file bytes, the list and the hit counts must all match the oracle;
                        // ASSERT stops at the first differing case, whose trace names it.
                        ASSERT_EQ(std::string(ar.Data().begin(), ar.Data().end()), expected);
                        ASSERT_EQ(Written("new.hst"), Written("old.hst"));
                        std::vector<int> hits;
                        for (const tagTCODE& tool : doc->Holes().GetTCodeTable())
                            hits.push_back(tool.hitCount);
                        ASSERT_EQ(hits, expectedHits);
                        // Makes sure each case wrote real hits and not only the start and end
                        // blocks.
                        EXPECT_GT(expected.size(), 300u);
                        ++runs;
                    }
    }
    EXPECT_EQ(runs, 96);
}
