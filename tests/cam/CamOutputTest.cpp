// The CAM output driver: entries, the three ways to the code tables, the list files, the output
// folder, the failures it reports, and the output command around it.

#include "cam/CamOutput.h"
#include "app/CamCommands.h"
#include "document/cam/CamOutputSetup.h"
#include "document/cam/CamTables.h"
#include "document/holes/HoleList.h"
#include "model/items/Arc.h"
#include "model/items/Part.h"
#include "platform/J.h"
#include "platform/Profile.h"
#include "tests/cam/CamOutputFixture.h"
#include "tests/support/GerbvCheck.h"

#include <QImage>

#include <cmath>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace testing_support;

// Each entry reads as flag, name, file and layers, split on colons. The expected layer list ends
// in -1, as does the one for an entry with no layer field at all.
TEST(CamOutputEntryTest, FieldsAreTrimmedAndLayersMadeZeroBased)
{
    const CamOutputEntry entry = ParseCamOutputEntry("1:top           : top.gbr      :1, 3,129,0,128");
    EXPECT_TRUE(entry.enabled);
    EXPECT_EQ(entry.name, "top");
    EXPECT_EQ(entry.file, "top.gbr");
    EXPECT_EQ(entry.layers, (std::vector<int>{0, 2, 127, -1}));
    EXPECT_FALSE(ParseCamOutputEntry("0:a:b:1").enabled);
    // The flag is not trimmed: a leading space before the 1 leaves the entry disabled.
    EXPECT_FALSE(ParseCamOutputEntry(" 1:a:b:1").enabled);
    // An entry of the flag alone still parses, with an empty layer list holding just the -1 end.
    EXPECT_EQ(ParseCamOutputEntry("1").layers, std::vector<int>{-1});
}

// The mark goes in before the last dot only when something stands before that dot; otherwise it is
// appended. So ".drl" gives ".drl-lhl", and "board" with no dot gives "board-lhl".
TEST(CamOutputEntryTest, LongHoleFilesTakeTheMarkBeforeTheLastDot)
{
    EXPECT_EQ(LongHoleFileName("board.drl"), "board-lhl.drl");
    EXPECT_EQ(LongHoleFileName("board"), "board-lhl");
    EXPECT_EQ(LongHoleFileName("a.b.drl"), "a.b-lhl.drl");
    EXPECT_EQ(LongHoleFileName(".drl"), ".drl-lhl");
}

// Every test of this fixture starts from one line and three lands. The line is on layer 0 with
// turret 2. The lands are one on layer 0 with turret 1, one on layer 1 with turret 3, and one on
// layer 1 with the square turret.
class CamOutputTest : public CamOutputFixture
{
protected:
    void SetUp() override
    {
        CamOutputFixture::SetUp();
        AddLine(0, CDPoint(0, 0), CDPoint(10, 0)); // turret 2
        Land(0, CDPoint(10, 10), 1);
        Land(1, CDPoint(20, 10), 3);
        Land(1, CDPoint(30, 10), kSquare);
    }
};

// Only the ticked top entry counts, so its layer's turrets 1 and 2 are listed. Turrets 3 and 4 of
// the unticked bottom layer are not. The entry for layer 5 has nothing on it, yet its file is
// still written.
TEST_F(CamOutputTest, AutomaticTablesListTheUsedTurretsOfTheTickedEntries)
{
    CamOutChoice choice = Choice();
    choice.records[0].extended = 0;
    choice.settings.photo.outputs = {"1:top:top.gbr:1", "0:bottom:bottom.gbr:2", "1:none:none.gbr:5"};
    RunCamOutput(*doc, 0, choice);
    // In this automatic form each listed code is the turret number plus 10, so turret 1 gets D11
    // and turret 2 gets D12.
    EXPECT_EQ(Written("vtphot.txt"), _J("#タレット番号,Ｄコード # タイプ、外形\r\n") + "  1\t, D11\t" +
                                         _J("# 円形 1.00000\r\n") + "  2\t, D12\t" +
                                         _J("# 円形 0.20000\r\n"));
    EXPECT_TRUE(std::filesystem::exists(InBoard("top.gbr")));
    EXPECT_FALSE(std::filesystem::exists(InBoard("bottom.gbr")));
    EXPECT_TRUE(std::filesystem::exists(InBoard("none.gbr")));
    EXPECT_EQ(messages.Count(), 0u);

    // The plain file, given the statements the list stands for, is what gerbv draws.
    CamFileFormat format;
    // The plain file carries no aperture definitions of its own. GerbvPhotoText joins it with the
    // list's codes into text gerbv can read, and that text is rendered to a PNG.
    CheckWithGerbv(InBoard("plain.gbr"), GerbvPhotoText(Written("top.gbr"), format, Written("vtphot.txt")),
                   "png");
}

// One way of writing the plain file. The name serves as the test's name and as gerbv's file name.
struct PlainForm
{
    const char* name;
    char eob;
    int codeType;
};

class PlainPhotoTest : public CamOutputTest, public ::testing::WithParamInterface<PlainForm>
{
};

// Layer 0 ends up with two lands: the fixture's land and the donut added here. Lines are drawn,
// not flashed, so gerbv must report exactly two flashes whatever the block end and code type.
TEST_P(PlainPhotoTest, EveryBlockEndAndTapeCodeReadsInGerbv)
{
    const PlainForm& form = GetParam();
    AddLine(0, CDPoint(10, 10), CDPoint(20, 15));
    Land(0, CDPoint(5, 20), kDonut);
    CamOutChoice choice = Choice();
    choice.records[0].extended = 0;
    choice.records[0].endOfBlock = form.eob;
    choice.records[0].codeType = form.codeType;
    RunCamOutput(*doc, 0, choice);
    EXPECT_EQ(messages.Count(), 0u);
    CamFileFormat format;
    format.endOfBlock = form.eob;
    format.codeType = form.codeType;
    const std::string text = GerbvPhotoText(Written("top.gbr"), format, Written("vtphot.txt"));
    // GerbvPhotoText must turn the plain file's unit and absolute setting into these statements,
    // or gerbv would read the file in its own defaults.
    EXPECT_NE(text.find("G90*"), std::string::npos) << form.name;
    EXPECT_NE(text.find("G71*"), std::string::npos) << form.name;
    const std::string exported = CheckWithGerbv(InBoard(std::string(form.name) + ".gbr"), text, "rs274x");
    EXPECT_EQ(GerbvExportedFlashes(exported).size(), 2u) << exported;
}

// The first three forms differ only in the block end, with code type 0. The other three use a
// line-feed block end with code types 1 to 3.
INSTANTIATE_TEST_SUITE_P(Forms, PlainPhotoTest,
                         ::testing::Values(PlainForm{"star", '*', 0}, PlainForm{"lf", '\n', 0},
                                           PlainForm{"cr", '\r', 0}, PlainForm{"ebcdic", '\n', 1},
                                           PlainForm{"eia", '\n', 2}, PlainForm{"iso", '\n', 3}),
                         [](const ::testing::TestParamInfo<PlainForm>& info) {
                             // Names each instance by its form, so a failing case names the form
                             // that broke.
                             return std::string(info.param.name);
                         });

// With no entry ticked nothing is counted. The list file is still made, and it is empty rather
// than missing.
TEST_F(CamOutputTest, NoTickedEntryStillWritesTheListFile)
{
    CamOutChoice choice = Choice();
    choice.records[0].extended = 0;
    choice.settings.photo.outputs = {"0:top:top.gbr:1"};
    RunCamOutput(*doc, 0, choice);
    EXPECT_EQ(Written("vtphot.txt"), "");
    EXPECT_TRUE(std::filesystem::exists(InBoard("vtphot.txt")));
}

// With extended output left as Choice gives it, the codes are numbered in turret order from D10,
// not turret plus 10. So the four used turrets get D10 to D13.
TEST_F(CamOutputTest, SequentialCodesNumberTheUsedAperturesFromTen)
{
    CamOutChoice choice = Choice();
    choice.settings.photo.outputs = {"1:top:top.gbr:1", "1:bottom:bottom.gbr:2"};
    RunCamOutput(*doc, 0, choice);
    EXPECT_EQ(Written("vtphot.txt"),
              _J("#タレット番号,Ｄコード # タイプ、外形\r\n") + "  1\t, D10\t" + _J("# 円形 1.00000\r\n") +
                  "  2\t, D11\t" + _J("# 円形 0.20000\r\n") + "  3\t, D12\t" + _J("# 円形 1.60000\r\n") +
                  "  4\t, D13\t" + _J("# 角形 1.20000\r\n"));
    // Each file defines the apertures of its own layers only.
    const std::string top = Written("top.gbr");
    // Top holds layer 0 with turrets 1 and 2, so D10 and D11. Bottom holds layer 1 with turrets 3
    // and 4, so D12 and D13.
    const std::string bottom = Written("bottom.gbr");
    EXPECT_NE(top.find("%ADD10C,1.0000*%"), std::string::npos);
    EXPECT_EQ(top.find("%ADD12"), std::string::npos);
    EXPECT_EQ(bottom.find("%ADD10"), std::string::npos);
    EXPECT_NE(bottom.find("%ADD13R,1.2000X1.2000*%"), std::string::npos);
    EXPECT_NE(bottom.find("G54D13*"), std::string::npos);
    // Each file must stand on its own in gerbv as RS-274-X, since each one defines only the
    // apertures it uses.
    CheckWithGerbv(InBoard("top-check.gbr"), top, "rs274x");
    CheckWithGerbv(InBoard("bottom-check.gbr"), bottom, "rs274x");
}

// The table file maps turrets to codes one per line. The space before the comma in the second line
// must be tolerated.
TEST_F(CamOutputTest, ATableFileGivesTheCodesAndAMissingOneStopsTheKind)
{
    WriteFile(InBoard("codes.apt"), "1, D21\r\n2 , D22\r\n");
    CamOutChoice choice = Choice();
    choice.records[0].extended = 0;
    choice.settings.photoFile = InBoard("codes.apt").string();
    RunCamOutput(*doc, 0, choice);
    const std::string top = Written("top.gbr");
    EXPECT_NE(top.find("G54D21*"), std::string::npos) << top;
    EXPECT_NE(top.find("G54D22*"), std::string::npos) << top;
    // A given table replaces the automatic one, so no list file is written.
    EXPECT_FALSE(std::filesystem::exists(InBoard("vtphot.txt")));
    EXPECT_EQ(messages.Count(), 0u);

    // A turret the table forgot gets its default code, with a word.
    WriteFile(InBoard("codes.apt"), "1, D21\r\n");
    // The second run reuses the same choice, which still points at the now shorter table.
    RunCamOutput(*doc, 0, choice);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{_J("タレット 2 のDコードが定義されていません")});
    // Turret 2 falls back to turret plus 10, so D12 appears.
    EXPECT_NE(Written("top.gbr").find("G54D12*"), std::string::npos);

    messages.Clear();
    // Removed so that the existence check below shows whether this run wrote anything.
    std::filesystem::remove(InBoard("top.gbr"));
    choice.settings.photoFile = InBoard("gone.apt").string();
    // A table file that cannot be opened stops the whole photo kind. The message names the path,
    // and no data file is written.
    RunCamOutput(*doc, 0, choice);
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"Tool File " + InBoard("gone.apt").string() + " cannot open"});
    EXPECT_FALSE(std::filesystem::exists(InBoard("top.gbr")));
}

// A relative folder is made under the board's folder and the data files go there. The list file
// still lies beside the board.
TEST_F(CamOutputTest, OutputGoesIntoTheSubFolderMadeForIt)
{
    CamOutChoice choice = Choice();
    choice.settings.photo.folder = "gerber";
    RunCamOutput(*doc, 0, choice);
    EXPECT_TRUE(std::filesystem::exists(InBoard("gerber/top.gbr")));
    EXPECT_TRUE(std::filesystem::exists(InBoard("vtphot.txt")));

    // A plain file already at the folder's path keeps the folder from being made, and the run
    // reports that.
    WriteFile(InBoard("taken"), "a file");
    choice.settings.photo.folder = "taken";
    RunCamOutput(*doc, 0, choice);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{_J("出力フォルダ作成に失敗しました")});
}

// An absolute folder is used as it is, for both kinds; a relative one lies in the board's folder.
TEST_F(CamOutputTest, AnAbsoluteFolderIsUsedAsItIs)
{
    // The hole gives the drill kind something to write, so board.drl appears.
    Hole(CDPoint(10, 10), 0.8);
    // Lies two levels above the board file, outside the board's folder.
    const std::filesystem::path elsewhere = Board().parent_path().parent_path() / "fab-out" / "rev1";
    CamOutChoice choice = Choice();
    choice.settings.photo.folder = elsewhere.string();
    choice.settings.drill.folder = elsewhere.string();
    RunCamOutput(*doc, 0, choice);
    // Kind 0 writes the photo files and kind 1 the drill files; both use the same absolute folder.
    RunCamOutput(*doc, 1, choice);
    EXPECT_EQ(messages.Count(), 0u) << messages.Texts()[0];
    EXPECT_TRUE(std::filesystem::exists(elsewhere / "top.gbr"));
    EXPECT_TRUE(std::filesystem::exists(elsewhere / "board.drl"));
    // Shows that the absolute path was not joined under the board's folder.
    EXPECT_FALSE(std::filesystem::exists(InBoard(elsewhere.relative_path().string())));
    std::filesystem::remove_all(elsewhere.parent_path());

    // One that cannot be made is said, and nothing of the kind is written.
    choice.settings.photo.folder = "/proc/velta-output";
    RunCamOutput(*doc, 0, choice);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{_J("出力フォルダ作成に失敗しました")});
}

// Arcs written with signed centre offsets (arc handling 0) read as drawn only in multi-quadrant
// mode: the plain file says G75 and gerbv draws it as it draws the same arcs in RS-274-X.
TEST_F(CamOutputTest, PlainArcsWithSignedOffsetsDrawAsTheExtendedOnes)
{
    // Each arc is given a centre, a radius, a start and end angle, flags and a last argument. Only
    // the third arc sets ARC_CW.
    CSheet* top = doc->GetBoard().GetBoardSheet(0);
    top->NewArc(CDPoint(20, 20), 5.0, 0.0, 0.0, 0, 2);                     // a full circle
    top->NewArc(CDPoint(40, 20), 4.0, 0.25 * M_PI, 1.75 * M_PI, 0, 2);     // three quarters
    top->NewArc(CDPoint(60, 20), 3.0, 0.5 * M_PI, -0.5 * M_PI, ARC_CW, 3); // a half, clockwise
    CamOutChoice choice = Choice();
    // The extended output is drawn first, as the picture the plain output must match.
    RunCamOutput(*doc, 0, choice);
    CheckWithGerbv(InBoard("extended.gbr"), Written("top.gbr"), "png");

    choice.records[0].extended = 0;
    choice.records[0].arcMode = 0;
    RunCamOutput(*doc, 0, choice);
    const std::string plain = Written("top.gbr");
    ASSERT_NE(plain.find("G75*"), std::string::npos) << plain.substr(0, 60);
    // G75 must come before the first D02 move, or the arcs before it would be read in the default
    // quadrant mode.
    EXPECT_LT(plain.find("G75*"), plain.find("D02*")) << plain.substr(0, 60);
    CamFileFormat format;
    CheckWithGerbv(InBoard("plain.gbr"), GerbvPhotoText(plain, format, Written("vtphot.txt")), "png");
    const QImage extended(QString::fromStdString(InBoard("extended.gbr.png").string()));
    const QImage drawn(QString::fromStdString(InBoard("plain.gbr.png").string()));
    ASSERT_FALSE(extended.isNull());
    // QImage equality compares size, format and every pixel.
    EXPECT_EQ(drawn, extended);
    EXPECT_EQ(messages.Count(), 0u) << messages.Texts()[0];

    // Other arc handlings write no G75.
    choice.records[0].arcMode = 4;
    RunCamOutput(*doc, 0, choice);
    EXPECT_EQ(Written("top.gbr").find("G75"), std::string::npos);
}

// The template's photo and drill sections both give the extension .txt. That makes top.gbr and
// top.drl clash on top.txt, so both keep their data extension as well.
TEST_F(CamOutputTest, ReportsOfDataFilesThatDifferOnlyInTheirExtensionKeepIt)
{
    WriteFile(Master().parent_path() / "R.dat",
              "$COMMON$\r\n$BLOCKIN$\r\n$COMMON$\r\n"
              "$PHOT$\r\n$FILEEXT& .txt $\r\n$BLOCKFOR$t$BLOCKNEXT$\r\n$PHOT$\r\n"
              "$DRILL$\r\n$FILEEXT& .txt $\r\n$BLOCKFOR$d$BLOCKNEXT$\r\n$DRILL$\r\n");
    CamOutChoice choice = Choice();
    choice.settings.report = "R";
    choice.settings.photo.outputs = {"1:top:top.gbr:1", "1:bottom:bottom.gbr:2", "0:off:off.gbr:1"};
    // The drill entry named off is ticked while the photo one is not. off.drl is therefore the
    // only ticked off file, which is why off.txt keeps its plain name.
    choice.settings.drill.outputs = {"1:drill:top.drl:3", "1:off:off.drl:3"};
    RunCamOutput(*doc, 0, choice);
    RunCamOutput(*doc, 1, choice);
    EXPECT_TRUE(std::filesystem::exists(InBoard("top.gbr.txt")));
    EXPECT_TRUE(std::filesystem::exists(InBoard("top.drl.txt")));
    EXPECT_FALSE(std::filesystem::exists(InBoard("top.txt")));
    // A disabled entry does not count; a name of its own keeps the plain report name.
    EXPECT_TRUE(std::filesystem::exists(InBoard("bottom.txt")));
    EXPECT_TRUE(std::filesystem::exists(InBoard("off.txt")));
}

// The data file lies in a folder that does not exist, so opening it fails. It is reported with its
// full path, and the loop goes on to the bottom entry.
TEST_F(CamOutputTest, AFileThatCannotBeWrittenIsReportedAndTheNextEntryWritten)
{
    CamOutChoice choice = Choice();
    choice.settings.photo.outputs = {"1:top:missing/top.gbr:1", "1:bottom:bottom.gbr:2"};
    RunCamOutput(*doc, 0, choice);
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"Data File " + InBoard("missing/top.gbr").string() + " cannot open"});
    EXPECT_TRUE(std::filesystem::exists(InBoard("bottom.gbr")));
}

// A directory at the list file's path makes its opening fail. The data file is still written after
// the message.
TEST_F(CamOutputTest, AListFileThatCannotBeWrittenIsReportedAndOutputGoesOn)
{
    std::filesystem::create_directories(InBoard("vtphot.txt"));
    CamOutChoice choice = Choice();
    choice.records[0].extended = 0;
    RunCamOutput(*doc, 0, choice);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Cannot open " + InBoard("vtphot.txt").string()});
    EXPECT_TRUE(std::filesystem::exists(InBoard("top.gbr")));
}

// A run is written from what it was given: once it is set up, the document's code tables, its
// turrets and its name may change and the files come out as they would have.
TEST_F(CamOutputTest, ARunIsWrittenFromWhatItWasGivenAlone)
{
    // One round hole and one long hole, so both hole lists and the long-hole split have something
    // to hold.
    Hole(CDPoint(10, 10), 0.8);
    Hole(CDPoint(20, 20), 1.0, HOLE_LONG, 2.0);
    WriteFile(Master().parent_path() / "R.dat",
              "$COMMON$\r\n$PCBFILE$\r\n$BLOCKIN$\r\n$COMMON$\r\n"
              "$PHOT$\r\n$FILEEXT& .txt $\r\n$BLOCKFOR$[$TURRET$ $DCODE$ $TOUTSIZE$]$BLOCKNEXT$\r\n$PHOT$\r\n"
              "$DRILL$\r\n$FILEEXT& .txt $\r\n$BLOCKFOR$[$TOOLNO$ $HOLECOUNT$]$BLOCKNEXT$\r\n$DRILL$\r\n");
    CamOutChoice choice = Choice();
    choice.settings.report = "R";
    choice.settings.photo.outputs = {"1:top:top.gbr:1", "1:bottom:bottom.gbr:2"};
    // Both drill list files are asked for, named by the extensions hst and lst.
    choice.settings.drillYes1 = true;
    choice.settings.drillText1 = "hst";
    choice.settings.drillYes2 = true;
    choice.settings.drillText2 = "lst";
    choice.records[1].holeSplit = 1;
    // Every file the output wrote beside the board, by name; they are taken away.
    const auto written = [this] {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(Board().parent_path()))
            if (entry.is_regular_file() && entry.path() != Board() && entry.path().extension() != ".dat")
                files[entry.path().filename().string()] = ReadFile(entry.path());
        for (const auto& [name, bytes] : files)
            std::filesystem::remove(InBoard(name));
        return files;
    };
    // Kept so the document can be put back after the run is written from a changed document.
    const std::string path = doc->GetDocPathName();
    const tagTURRET turret = doc->GetBoard().Turret(1);
    for (const int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        RunCamOutput(*doc, kind, choice);
        const std::map<std::string, std::string> expected = written();
        // Lower bounds only; the exact set is whatever the normal run wrote.
        EXPECT_GE(expected.size(), kind == 0 ? 5u : 7u);

        // Make copies what the output needs into run. The document is then changed on purpose:
        // tables cleared, turret 1 resized, path renamed. OutputCamData must still give the same
        // bytes.
        CamOutputSetup setup(doc->Cam(), doc->Holes(), doc->GetBoard());
        CamOutputRun run;
        ASSERT_TRUE(setup.Make(kind, choice, run));
        doc->Cam().ClearCamTables();
        doc->GetBoard().Turret(1) = tagTURRET{1, 9.0, 0.0};
        doc->SetPathName(BoardFolder() + "/other.vbd");
        OutputCamData(run);
        doc->GetBoard().Turret(1) = turret;
        doc->SetPathName(path);
        // Keep is called only after the turret and path are restored.
        setup.Keep(run);
        // The maps are compared by file name and whole contents, so a changed name or byte fails
        // the test.
        EXPECT_EQ(written(), expected);
        EXPECT_EQ(messages.Count(), 0u) << messages.Texts()[0];
    }
}

// The tool digits and hit type under test, and the codes the first and second tool must get.
struct ToolCodeCase
{
    int digits;
    int hitType;
    const char* first;
    const char* second;
};

class ToolCodeTest : public CamOutputFixture, public ::testing::WithParamInterface<ToolCodeCase>
{
};

TEST_P(ToolCodeTest, ToolsAreNumberedByTheDigitsAndTheHitType)
{
    const ToolCodeCase& c = GetParam();
    Hole(CDPoint(10, 10), 0.8);
    Hole(CDPoint(20, 10), 1.0);
    CamOutChoice choice = Choice();
    // The two holes differ in size, so sequential numbering gives two tools in diameter order.
    choice.records[1].toolDigits = static_cast<std::uint8_t>(c.digits);
    choice.records[1].hitType = c.hitType;
    choice.records[1].sequential = 1;
    RunCamOutput(*doc, 1, choice);
    EXPECT_EQ(Written("vtdril.txt"),
              std::string(c.first) + "\t, 0.80, NTH\r\n" + c.second + "\t, 1.00, NTH\r\n");
    // The run writes its codes back into the document's tool table, where the second tool must
    // hold the second code.
    EXPECT_EQ(std::string(doc->Holes().GetTCodeTable()[1].toolCode.data()), c.second);
}

// Zero digits gives no padding. Hit type 3 numbers tools as D codes from 10, padded like T codes.
INSTANTIATE_TEST_SUITE_P(Digits, ToolCodeTest,
                         ::testing::Values(ToolCodeCase{2, 0, "T01", "T02"},
                                           ToolCodeCase{3, 1, "T001", "T002"}, ToolCodeCase{0, 2, "T1", "T2"},
                                           ToolCodeCase{2, 3, "D10", "D11"},
                                           ToolCodeCase{3, 3, "D010", "D011"}));

TEST_F(CamOutputFixture, AOneLayerBoardDrillsNothingThrough)
{
    AddLand(0, CDPoint(10, 10));
    Hole(CDPoint(10, 10), 0.8);
    // The end of a step finds the hole's mark; the output reads it.
    doc->StepChecks().StepEnded();
    // The hole sits on a land and the board has its default layers. The marked hole is therefore
    // listed as TH.
    RunCamOutput(*doc, 1, Choice());
    EXPECT_EQ(Written("vtdril.txt"), "T01\t, 0.80, TH\r\n");
    // The same board with one wiring layer, as opening it finds its marks.
    doc->GetBoard().GetLayerStack().wireCount = 1;
    doc->Holes().FindBoardPlating();
    RunCamOutput(*doc, 1, Choice());
    // With one wiring layer the same hole is listed as NTH.
    EXPECT_EQ(Written("vtdril.txt"), "T01\t, 0.80, NTH\r\n");
}

// --- the command ---

class CamCommandHost : public EditHost
{
public:
    // Stands in for the dialog. It counts calls and either keeps the choice as read from the
    // board's settings or replaces it with answer. Returning accept plays OK or Cancel.
    bool RunCamOutDialog(CamOutChoice& choice) override
    {
        ++runs;
        if (asRead)
            MakeCamRecords(choice); // OK pressed on what the settings file gave
        else
            choice = answer;
        return accept;
    }
    // Counts saves, so a test can see the command saved the boards once.
    void SaveProjectBoards() override { ++saves; }

    CamOutChoice answer;
    bool asRead = false;
    bool accept = true;
    int runs = 0;
    int saves = 0;
};

class CamCommandTest : public CamOutputTest
{
protected:
    void SetUp() override
    {
        CamOutputTest::SetUp();
        // The command reaches the dialog and the save through this host.
        doc->SetHost(&camHost);
        camHost.answer = Choice();
        Hole(CDPoint(10, 10), 0.8);
        // Adds to the board file the report and the two output sections the command reads when it
        // opens the dialog.
        WriteFile(Board(), ReadFile(Board()) + Section("CAM_REPORT", " VTHTML ;\r\n") +
                               Section("CAM_OUT_PHOT", "X: 1 ;\r\n") + Section("CAM_OUT_DRIL", "X: 0 ;\r\n"));
    }
    void TearDown() override
    {
        // Cleared before the base teardown, while camHost is still alive.
        doc->SetHost(nullptr);
        CamOutputTest::TearDown();
    }
    CamCommandHost camHost;
};

TEST_F(CamCommandTest, AnUnsavedBoardIsRefused)
{
    // An empty path stands for a board never saved. The command refuses before showing the dialog.
    doc->SetPathName(std::string());
    OnCamDataOutput(*doc);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{_J("ファイルを保存してください。")});
    EXPECT_EQ(camHost.runs, 0);
}

TEST_F(CamCommandTest, SameOutputWritesBothKindsAndTheSettingsOtherwiseTheShownKindOnly)
{
    // The profile's SameOut setting is left as the fixture set it, and both kinds are written from
    // one dialog. The board file then holds both settings sections.
    OnCamDataOutput(*doc);
    EXPECT_EQ(camHost.runs, 1);
    EXPECT_EQ(camHost.saves, 1);
    EXPECT_TRUE(std::filesystem::exists(InBoard("top.gbr")));
    EXPECT_TRUE(std::filesystem::exists(InBoard("board.drl")));
    EXPECT_NE(ReadFile(Board()).find("[CAM_OUT_PHOT]"), std::string::npos);
    EXPECT_NE(ReadFile(Board()).find("[CAM_OUT_DRIL]"), std::string::npos);

    std::filesystem::remove(InBoard("top.gbr"));
    std::filesystem::remove(InBoard("board.drl"));
    // With SameOut off only the kind shown in the dialog is output, here kind 1, the drill.
    profile.SetInt("CAMOut", "SameOut", 0);
    camHost.answer.kind = 1;
    OnCamDataOutput(*doc);
    EXPECT_FALSE(std::filesystem::exists(InBoard("top.gbr")));
    EXPECT_TRUE(std::filesystem::exists(InBoard("board.drl")));

    // Cancel in the dialog writes nothing.
    camHost.accept = false;
    std::filesystem::remove(InBoard("board.drl"));
    OnCamDataOutput(*doc);
    EXPECT_FALSE(std::filesystem::exists(InBoard("board.drl")));
}

// A board settings file a hand edit broke: the precision beyond 5 is reported by the reader (which
// keeps 4), the header holding '%' by the writer, which writes the standard header instead; the
// file reads in gerbv.
TEST_F(CamCommandTest, BrokenSettingsAreReportedAndTheFileStillReads)
{
    // The broken section is put in front of the one SetUp appended, so the reader meets it first.
    WriteFile(Board(), Section("CAM_OUT_PHOT", "A: \"\" ;\r\nI: %FSLAX25Y25*% ;\r\nX: 1 ;\r\n"
                                               "1:top           : top.gbr      :  1 ;\r\n"
                                               "B: ASC : * : AUTO : 9 ;\r\n") +
                           ReadFile(Board()));
    camHost.asRead = true;
    profile.SetInt("CAMOut", "SameOut", 0);
    OnCamDataOutput(*doc);
    ASSERT_EQ(camHost.runs, 1);
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{"BPF [CAM_OUT_PHOT] Format Error 5",
                                        _J("ヘッダーコード「%FSLAX25Y25*%」は % を含むため出力しません")}));
    const std::string text = Written("top.gbr");
    // rfind with position 0 checks that the text starts with the standard header.
    EXPECT_EQ(text.rfind("G90*\r\nG71*\r\n%FSLAX44Y44*%\r\n", 0), 0u) << text.substr(0, 60);
    CheckWithGerbv(InBoard("broken.gbr"), text, "rs274x");
}

TEST_F(CamCommandTest, UnplacedPartsAreAskedAbout)
{
    // A part with PART_PLACED cleared counts as unplaced. It is placed on the sheet at index
    // LAYER_MAX.
    CPart part;
    part.ModifyType(0, PART_PLACED); // not placed
    doc->GetBoard().GetBoardSheet(LAYER_MAX)->NewPart(part);
    // Answering No to the question stops the command before the dialog.
    messages.QueueAnswer(IDNO);
    OnCamDataOutput(*doc);
    ASSERT_EQ(messages.Count(), 1u) << ::testing::PrintToString(messages.Texts());
    EXPECT_EQ(messages.Last().text, _J("未配置部品があります。実行しますか？"));
    // The question is a yes/no warning whose default button is the second, No.
    EXPECT_EQ(messages.Last().type, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
    EXPECT_EQ(camHost.runs, 0);

    // Yes lets the command go on to the dialog.
    messages.QueueAnswer(IDYES);
    OnCamDataOutput(*doc);
    EXPECT_EQ(camHost.runs, 1);
}

} // namespace
