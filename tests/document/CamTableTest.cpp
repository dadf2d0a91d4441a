// The board's CAM code tables: the list-file reader, the tool and turret look-ups, the hit count,
// the aperture choice of CAM input, and the counting on the sheets the writers write.

#include "document/cam/CamRunTables.h"
#include "document/cam/CamTables.h"
#include "document/holes/HoleList.h"
#include "document/select/Selection.h"
#include "model/items/Hole.h"
#include "model/sheet/DrillHoles.h"
#include "platform/Archive.h"
#include "platform/J.h"
#include "tests/document/EditFixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kHoleLayer = 2;

class CamTableTest : public EditFixture
{
protected:
    // Feeds the text in as a loaded archive. With photo set, the D-code list reader is used;
    // otherwise the drill tool list reader is used.
    void Read(const std::string& text, bool photo)
    {
        CArchive file(CArchive::load, std::vector<std::uint8_t>(text.begin(), text.end()));
        doc->Cam().ReadCodeTable(file, photo);
    }
    // Indexes the document's D-code table by turret number, not by D code.
    const tagDCODE& Aperture(int turret)
    {
        return doc->Cam().GetDCodeTable()[static_cast<std::size_t>(turret)];
    }
    // Tools are indexed by their position in reading order; Code returns the tool code as the list
    // wrote it.
    const tagTCODE& Tool(int index) { return doc->Holes().GetTCodeTable()[static_cast<std::size_t>(index)]; }
    std::string Code(int index) { return std::string(Tool(index).toolCode.data()); }

    // Builds a hole at (10,10), told it is round when shape is 0. The shape, through and check
    // bits are replaced together, so among them only the flags given here end up set.
    CHole MakeHole(double dia, int shape = 0, double width = 0.0, bool through = true, bool dummy = false)
    {
        CHole hole(CDPoint(10, 10), dia, shape == 0, width, 0.0, 0.0);
        hole.ModifyType(shape | (through ? HOLE_THROUGH : 0) | (dummy ? HOLE_CHECK : 0),
                        HOLE_SHAPE_MASK | HOLE_THROUGH | HOLE_CHECK);
        return hole;
    }
    // Overwrites one tool entry from scratch, which also clears any hit count left by an earlier
    // count. snprintf cuts the code to the field's size.
    void SetTool(int index, double dia, int kind, const char* code)
    {
        tagTCODE& tool = doc->Holes().GetTCodeTable()[static_cast<std::size_t>(index)];
        tool = tagTCODE{};
        tool.diameter = dia;
        tool.holeType = kind;
        std::snprintf(tool.toolCode.data(), tool.toolCode.size(), "%s", code);
    }
};

TEST_F(CamTableTest, PhotoLinesTakeTheDCodeFromEitherField)
{
    // Both "D10 1" and "1, D11" give turret 1, in reading order. Comment-only, blank and
    // unparsable lines are skipped without a message, and a lower-case d after a tab is accepted.
    Read("D10 1\n1, D11\r\n  # comment only\n\n2\t,d12 # lower case and a comment\nfoo bar\n", true);
    ASSERT_EQ(Aperture(1).codeCount, 2);
    EXPECT_EQ(Aperture(1).dcodes[0], 10);
    EXPECT_EQ(Aperture(1).dcodes[1], 11);
    EXPECT_EQ(Aperture(2).codeCount, 1);
    EXPECT_EQ(Aperture(2).dcodes[0], 12);
    EXPECT_EQ(doc->GetBoard().FindTurretByDCode(11), 1);
    EXPECT_EQ(doc->GetBoard().FindTurretByDCode(13), -1);
    EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(CamTableTest, BadPhotoLinesAreReportedOneBoxEachAndReadingGoesOn)
{
    // D9 and D10000 are refused while D9999 is accepted; turrets 121 and -1 are refused. Each bad
    // line gives its own message, and the good lines after it are still stored.
    Read("D9, 1\nD10000 2\nD20 121\nD21 -1\nD22 3\nD9999 4\n", true);
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{
                                    _J("Dコード 9 は範囲外です"),
                                    _J("Dコード 10000 は範囲外です"),
                                    _J("タレット番号 121 は範囲外です"),
                                    _J("タレット番号 -1 は範囲外です"),
                                }));
    EXPECT_EQ(Aperture(3).dcodes[0], 22);
    EXPECT_EQ(doc->GetBoard().FindTurretByDCode(9999), 4);
}

TEST_F(CamTableTest, EveryDCodeOfAListIsReadHoweverManyShareOneTurret)
{
    // The output list of a turret holds 33 codes; the reading knows all of them, without a word.
    std::string text;
    for (int code = 10; code < 50; ++code)
        text += "D" + std::to_string(code) + " 5\n";
    text += "D49 3\n"; // given twice: the lower turret, as the lists were searched
    Read(text, true);
    EXPECT_EQ(Aperture(5).codeCount, 33);
    EXPECT_EQ(Aperture(5).dcodes[32], 42);
    for (int code = 10; code < 49; ++code)
        EXPECT_EQ(doc->GetBoard().FindTurretByDCode(code), 5) << code;
    EXPECT_EQ(doc->GetBoard().FindTurretByDCode(49), 3);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
}

TEST_F(CamTableTest, DrillLinesMakeToolsWithKindsFromTheComment)
{
    // T1234 and X1 add no tool and no message, and T0 is the only refused line. Codes are kept as
    // written, leading zeros included. The trailing word sets the kind: none or TH gives 1, NTH
    // gives 0, LNTH 16 and LTH 17.
    Read("T1, 0.8\nT02 1.0 TH\nT03,1.2,NTH\nT04, 2.0 LNTH\nT005 2.5, LTH\nT1234 3.0\nX1 0.5\nT0 0.7\n",
         false);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{_J("Tコード 0 は範囲外です")});
    ASSERT_EQ(doc->Holes().GetTCodeCount(), 5);
    EXPECT_EQ(Code(0), "T1");
    EXPECT_DOUBLE_EQ(Tool(0).diameter, 0.8);
    EXPECT_EQ(Tool(0).holeType, 1);
    EXPECT_EQ(Tool(1).holeType, 1);
    EXPECT_EQ(Tool(2).holeType, 0);
    EXPECT_EQ(Tool(3).holeType, 16); // "LNTH" holds "NTH" but is a long non-through tool
    EXPECT_EQ(Tool(4).holeType, 17);
    EXPECT_EQ(Code(4), "T005");
}

TEST_F(CamTableTest, TheHundredAndFirstToolIsRefusedWithItsNumber)
{
    std::string text;
    // One hundred tools are kept; the 101st line is refused with its number in the message.
    for (int n = 1; n <= 101; ++n)
        text += "T" + std::to_string(n) + " 1.0\n";
    Read(text, false);
    EXPECT_EQ(doc->Holes().GetTCodeCount(), 100);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{_J("Tコード 101 は範囲外です")});
}

TEST_F(CamTableTest, ReadingEitherKindEmptiesBothTables)
{
    // A drill list empties the aperture table and a photo list empties the tool table, so only the
    // list read last survives.
    Read("D10 1\n", true);
    Read("T1 0.8\n", false);
    EXPECT_EQ(Aperture(1).codeCount, 0);
    Read("D10 1\n", true);
    EXPECT_EQ(doc->Holes().GetTCodeCount(), 0);
}

TEST_F(CamTableTest, TCodeSizeIsTheFirstToolWithTheNumber)
{
    // T01 and T1 share the number 1, and the first one read gives the size. The D1 line makes no
    // tool, so number 2 has none and gives 0.
    Read("T01 0.8\nD1 1.0\nT1 1.2\n", false);
    EXPECT_DOUBLE_EQ(doc->GetBoard().GetTCodeSize(1), 0.8);
    EXPECT_DOUBLE_EQ(doc->GetBoard().GetTCodeSize(2), 0.0);
}

TEST_F(CamTableTest, FindTCodeMatchesDiameterAndKind)
{
    // Indexes 0 to 3: 0.8 of kind 0, 0.8 of kind 1, 1.42 of kind 1, and 1.0 of kind 17.
    SetTool(0, 0.8, 0, "T01");
    SetTool(1, 0.8, 1, "T02");
    SetTool(2, 1.42, 1, "T03");
    SetTool(3, 1.0, 17, "T04");
    CHole plated = MakeHole(0.8);
    CHole bare = MakeHole(0.8, 0, 0.0, false);
    CHole square = MakeHole(1.0, HOLE_RECT, 1.0);
    CHole slot = MakeHole(1.0, HOLE_LONG, 2.0);
    CHole rect = MakeHole(1.0, HOLE_RECT, 2.0);
    // Of two tools with the same diameter, a through hole finds the kind-1 one and a non-through
    // hole the kind-0 one.
    EXPECT_EQ(doc->GetBoard().FindTCode(&plated, false), 1);
    EXPECT_EQ(doc->GetBoard().FindTCode(&bare, false), 0);
    EXPECT_EQ(doc->GetBoard().FindTCode(&square, false), 2); // a square of side 1.0 is drilled by 1.42
    EXPECT_EQ(doc->GetBoard().FindTCode(&slot, false), 3);
    EXPECT_EQ(doc->GetBoard().FindTCode(&rect, false), 3); // a rectangle looks for a long tool
    EXPECT_EQ(messages.Count(), 0u);

    // No tool is 0.6 mm, so index 0 comes back either way. The message appears only when the
    // second argument is false.
    CHole missing = MakeHole(0.6, HOLE_LONG, 1.0, false);
    EXPECT_EQ(doc->GetBoard().FindTCode(&missing, true), 0);
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_EQ(doc->GetBoard().FindTCode(&missing, false), 0);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{_J("穴径 0.6mm LNTHのTコードが定義されていません")});

    // An output run's copy of the table finds the same tools from the holes' records, as they were
    // when taken, and says a missing one the same way.
    messages.Clear();
    // The run works on a copy of the table. A DrillHit taken before the through flag is cleared
    // still finds tool 1, since the record keeps the hole as it was when taken.
    CamRunTables run;
    run.tools = doc->Holes().GetTCodeTable();
    for (CHole* hole : {&plated, &bare, &square, &slot, &rect})
        EXPECT_EQ(run.ToolIndex(DrillHitOf(hole)), doc->GetBoard().FindTCode(hole, true));
    const DrillHit taken = DrillHitOf(&plated);
    plated.ModifyType(0, HOLE_THROUGH);
    EXPECT_EQ(run.ToolIndex(taken), 1);
    EXPECT_EQ(run.ToolEntry(run.ToolIndex(taken)).toolCode.data(), std::string("T02"));
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_EQ(run.ToolIndex(DrillHitOf(&missing)), 0);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{_J("穴径 0.6mm LNTHのTコードが定義されていません")});
}

TEST_F(CamTableTest, DummyHolesCountOncePerRunOnOneTool)
{
    // Three check holes of 0.8 in a row on tool 0 give a hit count of 2.
    SetTool(0, 0.8, 1, "T01");
    SetTool(1, 1.0, 1, "T02");
    CSheet run(SHEET_WORK);
    for (int i = 0; i < 3; ++i)
        run.NewHole(MakeHole(0.8, 0, 0.0, true, true));
    doc->Cam().CountToolHits(run);
    EXPECT_EQ(Tool(0).hitCount, 2);

    // Tool 0 is reset before the second sheet. The second sheet has 1.0 check holes split by 0.8
    // ones, followed by a plain 1.0 hole, and tool 1 ends at 3.
    SetTool(0, 0.8, 1, "T01");
    CSheet alternating(SHEET_WORK);
    for (int i = 0; i < 4; ++i)
        alternating.NewHole(MakeHole(i % 2 ? 1.0 : 0.8, 0, 0.0, true, true));
    alternating.NewHole(MakeHole(1.0));
    doc->Cam().CountToolHits(alternating);
    EXPECT_EQ(Tool(0).hitCount, 2);
    EXPECT_EQ(Tool(1).hitCount, 3);
}

TEST_F(CamTableTest, ATurretWithoutDCodeGetsItsDefaultAndAWarningOnlyWhenAsked)
{
    // A turret with no D code gets its turret number plus 10 (3 gives 13). The document stores it
    // in its own table without a message.
    EXPECT_EQ(doc->GetBoard().GetTurretDCode(3), 13);
    EXPECT_EQ(Aperture(3).dcodes[0], 13);
    EXPECT_EQ(messages.Count(), 0u);
    // An output run's tables say it when asked to (the codes came from the user's list).
    CamRunTables run;
    run.apertures = doc->Cam().GetDCodeTable();
    EXPECT_EQ(run.TurretDCode(3), 13);
    EXPECT_EQ(run.TurretDCode(6), 16);
    EXPECT_EQ(messages.Count(), 0u);
    // With warnings on, turret 4 warns only once: the first call stores D14 in the run's copy, so
    // the second call finds it. Turret 500 is past the table and gives 510 silently.
    run.warnMissingDCode = true;
    EXPECT_EQ(run.TurretDCode(4), 14);
    EXPECT_EQ(run.TurretDCode(4), 14);
    EXPECT_EQ(run.apertures[4].dcodes[0], 14);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{_J("タレット 4 のDコードが定義されていません")});
    EXPECT_EQ(run.TurretDCode(500), 510);
    EXPECT_EQ(Aperture(4).codeCount, 0); // the run's copy, not the document's table
    Read("D30 5\n", true);
    EXPECT_EQ(doc->GetBoard().GetTurretDCode(5), 30);
    EXPECT_EQ(doc->GetBoard().GetTurretDCode(500), 510); // past the table: the default, nothing stored
    EXPECT_EQ(messages.Count(), 1u);
}

TEST_F(CamTableTest, CountAperturesUsesTheSheetsTheWriterWrites)
{
    // The layer list ends at -1, so layer 1's land is not counted. The line adds its length of 10
    // to turret 2's drawn length.
    AddLine(0, CDPoint(0, 0), CDPoint(10, 0)); // turret 2
    AddLand(0, CDPoint(5, 5));                 // turret 1
    AddLand(1, CDPoint(6, 6));
    const int layers[] = {0, -1};
    doc->Cam().CountApertures(layers, true);
    EXPECT_EQ(Aperture(2).drawCount, 1);
    EXPECT_DOUBLE_EQ(Aperture(2).drawnLength, 10.0);
    EXPECT_EQ(Aperture(1).flashCount, 1);

    // With something selected on the layer only the selection is written, and counted.
    CLand* chosen = AddLand(0, CDPoint(7, 7));
    // Selecting the new land on layer 0 narrows counting to it. The line no longer counts, and
    // turret 1 keeps one flash.
    doc->Select().SelectItem(chosen, 0);
    doc->Cam().CountApertures(layers, true);
    EXPECT_EQ(Aperture(2).drawCount, 0);
    EXPECT_EQ(Aperture(1).flashCount, 1);
    // Without clearing the counts add up; the D-code lists stay either way.
    doc->GetBoard().GetTurretDCode(1);
    doc->Cam().CountApertures(layers, false);
    EXPECT_EQ(Aperture(1).flashCount, 2);
    EXPECT_EQ(Aperture(1).dcodes[0], 11);
}

TEST_F(CamTableTest, CollectToolsFindsPlatingAndDropsItOnAOneLayerBoard)
{
    // Layers 0 and 1 become wiring layers 1 and 2, and the hole layer's sheet type is changed
    // before the holes are added.
    doc->GetBoard().GetBoardSheet(0)->SetWLayer(1);
    doc->GetBoard().GetBoardSheet(1)->SetWLayer(2);
    doc->GetBoard().GetBoardSheet(kHoleLayer)->ModifyType(0x10000, 0);
    AddLand(0, CDPoint(10, 10));
    // This hole lies on the land at (10,10); the next one is moved to (50,50), away from copper.
    CHole onCopper = MakeHole(0.8, 0, 0.0, false);
    doc->GetBoard().GetBoardSheet(kHoleLayer)->NewHole(onCopper);
    CHole bare = MakeHole(1.0, 0, 0.0, false);
    bare.SetPoint(CDPoint(50, 50));
    doc->GetBoard().GetBoardSheet(kHoleLayer)->NewHole(bare);
    // The end of a step finds the marks the tools are told apart by.
    doc->StepChecks().StepEnded();
    const int layers[] = {kHoleLayer, -1};
    // The on-copper hole's tool comes first with kind 1, and the bare hole's second with kind 0.
    doc->Cam().CollectTools(layers, 0, true);
    ASSERT_EQ(doc->Holes().GetTCodeCount(), 2);
    EXPECT_EQ(Tool(0).holeType, 1);
    EXPECT_EQ(Tool(1).holeType, 0);

    // The same board with one wiring layer, as opening it finds its marks.
    doc->GetBoard().GetLayerStack().wireCount = 1;
    doc->Holes().FindBoardPlating();
    doc->Cam().CollectTools(layers, 0, true);
    EXPECT_EQ(Tool(0).holeType, 0);
}

// A definition, the turret it must get (-1 for none), the stroke mode and half length stored for
// its D code, and the expected message.
struct ApertureCase
{
    const char* definition;
    bool inch;
    int turret;
    int strokeMode;
    double halfLength;
    const char* message; // empty: none
};

class ApertureChoiceTest : public CamTableTest, public ::testing::WithParamInterface<ApertureCase>
{
protected:
    void SetUp() override
    {
        CamTableTest::SetUp();
        // 10 circle 0.5, 11 circle 1.0, 12 square 0.5, 13 square 1.0, 14 donut 2.0/1.0,
        // 15 thermal 2.0/1.0, 16 thermal 3.0/2.0.
        const tagTURRET turrets[] = {{0, 0.5, 0},   {0, 1.0, 0},   {1, 0.5, 0},  {1, 1.0, 0},
                                     {2, 2.0, 1.0}, {3, 2.0, 1.0}, {3, 3.0, 2.0}};
        // Every turret first becomes a circle of 9+n mm, far from the tested sizes, so only
        // turrets 10 to 16 can be nearest. Strokes are reset so none remains from an earlier
        // choice.
        for (int n = 0; n <= 120; ++n)
            doc->GetBoard().Turret(n) = tagTURRET{0, 9.0 + n, 0};
        for (int i = 0; i < 7; ++i)
            doc->GetBoard().Turret(10 + i) = turrets[i];
        doc->Cam().ResetDCodeStrokes();
    }
};

TEST_P(ApertureChoiceTest, PicksTheNearestTurretOfTheShape)
{
    const ApertureCase& c = GetParam();
    tagGERBAR g;
    g.metric = c.inch ? 0 : 1;
    g.divisor = 1000.0;
    const std::vector<std::string> macros = {"OTHER,1,1,0.5,0,0", "THERMAL15,7,0,0,2.0,1.0,0.5,45",
                                             "TH16,7,0,0,3.0,2.0,0.5,45", "TH17,7,0,0,1.5+1.5,4/2,0.5,45",
                                             "TH18,7,0,0,1/0,1,0.5,45"};
    EXPECT_EQ(doc->GetBoard().AssignGerberAperture(c.definition, macros, &g), c.turret);
    // The D code is the run of digits after the first character, for example 20 from D20C,1.0.
    const std::string dcode(c.definition + 1, std::strspn(c.definition + 1, "0123456789"));
    const tagDSTROKE stroke = doc->GetBoard().GetDCodeStroke(std::atoi(dcode.c_str()));
    EXPECT_EQ(stroke.mode, c.strokeMode);
    EXPECT_NEAR(stroke.halfLength, c.halfLength, 1e-9);
    // The D code is linked to a turret only when one is chosen.
    if (c.turret >= 0) {
        EXPECT_EQ(doc->GetBoard().FindTurretByDCode(std::atoi(dcode.c_str())), c.turret);
    }
    const std::vector<std::string> expected =
        *c.message ? std::vector<std::string>{platform::JLiteral(c.message)} : std::vector<std::string>{};
    EXPECT_EQ(messages.Texts(), expected);
}

// Exact sizes give no message. 0.9 mm and 0.03937 in (about 1.0 mm) take the nearest circle, 11,
// and say so. Oblong 3.0X1.0 takes circle 11 with half length (3.0-1.0)/2 = 1.0. TH17's sizes
// 1.5+1.5 and 4/2 evaluate to 3.0 and 2.0, turret 16's thermal.
INSTANTIATE_TEST_SUITE_P(
    Definitions, ApertureChoiceTest,
    ::testing::Values(
        ApertureCase{"D20C,1.0", false, 11, 0, 0.0, ""},
        ApertureCase{"D21C,0.9", false, 11, 0, 0.0, "D21C,0.9 にタレット11(1.000000)を使用しました"},
        ApertureCase{"D22C,0.03937", true, 11, 0, 0.0, "D22C,0.03937 にタレット11(1.000000)を使用しました"},
        ApertureCase{"D23R,0.5X2.5", false, 12, 2, 1.0, ""},
        ApertureCase{"D24O,3.0X1.0", false, 11, 1, 1.0, ""},
        ApertureCase{"D25R,1.0X1.0", false, 13, 0, 0.0, ""},
        ApertureCase{"D26C,2.0X1.0", false, 14, 0, 0.0, ""},
        ApertureCase{"D27THERMAL15", false, 15, 0, 0.0, ""}, ApertureCase{"D28TH16", false, 16, 0, 0.0, ""},
        ApertureCase{"D29P,1.0", false, -1, 0, 0.0, ""}, ApertureCase{"D9C,1.0", false, -1, 0, 0.0, ""},
        ApertureCase{"X10C,1.0", false, -1, 0, 0.0, ""}, ApertureCase{"D30NOMACRO", false, -1, 0, 0.0, ""},
        // A macro with parameters whose name ends in a shape letter is no standard shape.
        ApertureCase{"D31ZERO,1.0X0.5", false, -1, 0, 0.0, ""},
        // A thermal's sizes may be expressions; one that cannot be evaluated is left to the reading.
        // A name is matched whole: THERMAL1 is not THERMAL15.
        ApertureCase{"D33TH17", false, 16, 0, 0.0, ""}, ApertureCase{"D34TH18", false, -1, 0, 0.0, ""},
        ApertureCase{"D35THERMAL1", false, -1, 0, 0.0, ""},
        ApertureCase{"D32RECTC,1.0", false, -1, 0, 0.0, ""}));

TEST_F(ApertureChoiceTest, ListLinesThatDefineNothingAreComments)
{
    // Titles, framed boxes and headings hold numbers (a version, a date) but no aperture.
    Read("! GAPFile Version 1.0\n********************\n* Made 2024-05-17 10:42 *\n********************\n"
         "Round apertures\nD20 ROUND 0.5\n",
         true);
    // After the title and box lines, D20 ROUND 0.5 maps to turret 10, the 0.5 circle.
    EXPECT_EQ(doc->GetBoard().FindTurretByDCode(20), 10);
    Read("TOOL LIST\nDIA\nT1 0.8\n", false);
    EXPECT_EQ(doc->Holes().GetTCodeCount(), 1);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
}

TEST_F(ApertureChoiceTest, ALineOfAnyContentLeavesTheRowsAfterItRead)
{
    // Each line is followed by a valid D20 line. That line must still map to turret 10 with at
    // most one message, however malformed or long the line before it is.
    const std::string lines[] = {
        std::string(3, '\0'),
        std::string(100000, '9'),
        "D" + std::string(400, '9') + " ROUND 0.5",
        "D21 ROUND " + std::string(400, '9'),
        "D21 SQUARE 0.5X" + std::string(20000, '.'),
        "\xff\xfe\x81\x40 D21 \x81",
        "D21" + std::string(5000, '\t') + "OBLONG 1.0 2.0 3.0 4.0 5.0 6.0 7.0 8.0 9.0",
    };
    for (const std::string& line : lines) {
        messages.Clear();
        Read(line + "\nD20 ROUND 0.5\n", true);
        EXPECT_EQ(doc->GetBoard().FindTurretByDCode(20), 10) << line.substr(0, 40);
        EXPECT_LE(messages.Count(), 1u) << line.substr(0, 40);
    }
}

TEST_F(ApertureChoiceTest, UnusedTurretsOfSizeZeroAreNeverChosen)
{
    doc->GetBoard().Turret(20) = tagTURRET{0, 0.0, 0.0};
    doc->GetBoard().Turret(21) = tagTURRET{1, 0.0, 0.0};
    tagGERBAR g;
    g.metric = 1;
    g.divisor = 1000.0;
    // Turrets 20 and 21 have size 0. The tiny apertures still get the 0.5 turrets 10 and 12, each
    // with a not-exact message.
    EXPECT_EQ(doc->GetBoard().AssignGerberAperture("D40C,0.0254", {}, &g), 10);
    EXPECT_EQ(doc->GetBoard().AssignGerberAperture("D41R,0.0254X0.0254", {}, &g), 12);
    EXPECT_EQ(doc->GetBoard().AssignGerberAperture("D42O,0.0254X0.05", {}, &g), 10);
    EXPECT_EQ(messages.Count(), 3u);
}

TEST_F(ApertureChoiceTest, NoTurretOfTheShapeIsReported)
{
    // A circle with two sizes matches the donut shape, turret 14 in the rows. With every shape-2
    // turret turned round, it gets -1 and a message.
    for (int n = 0; n <= 120; ++n)
        if (doc->GetBoard().Turret(n).shape == 2)
            doc->GetBoard().Turret(n).shape = 0;
    tagGERBAR g;
    g.metric = 1;
    EXPECT_EQ(doc->GetBoard().AssignGerberAperture("D20C,2.0X1.0", {}, &g), -1);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{_J("2.0X1.0タレットが見つかりません。")});
}

TEST_F(ApertureChoiceTest, MessagesGoToTheSinkWhileOneIsSet)
{
    std::vector<std::string> sink;
    // While the sink is set, the not-exact message for D21C,0.9 is appended to it instead of
    // shown. Setting it back to null before the checks leaves the box count at zero.
    doc->Cam().SetCamMessageSink(&sink);
    tagGERBAR g;
    g.metric = 1;
    doc->GetBoard().AssignGerberAperture("D21C,0.9", {}, &g);
    doc->Cam().SetCamMessageSink(nullptr);
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_EQ(sink.size(), 1u);
}

} // namespace
