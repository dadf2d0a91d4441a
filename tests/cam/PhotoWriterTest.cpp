// The photo-plot file around the layer bodies: the statements of the extended format, the start
// and end blocks, the plain format's block ends, and gerbv reading every form.

#include "cam/PhotoWriter.h"
#include "document/cam/CamOutputSetup.h"
#include "document/cam/CamTables.h"
#include "platform/J.h"
#include "tests/cam/CamOutputFixture.h"
#include "tests/support/GerbvCheck.h"

#include <string>
#include <vector>

namespace {

using testing_support::CamFileFormat;
using testing_support::CheckWithGerbv;

// Fixture board for the photo-plot tests. Layer 0 carries one line and five lands of different
// turret kinds, and layer 1 carries one land. A file written for layer 0 therefore shows whether
// the aperture definitions are limited to the file's own layers.
class PhotoWriterTest : public CamOutputFixture
{
protected:
    void SetUp() override
    {
        CamOutputFixture::SetUp();
        AddLine(0, CDPoint(0, 0), CDPoint(10, 0)); // turret 2
        Land(0, CDPoint(10, 10), 1);
        Land(0, CDPoint(20, 10), kDonut);
        Land(0, CDPoint(30, 10), kThermal);
        Land(0, CDPoint(40, 10), kBareDonut);
        Land(0, CDPoint(50, 10), kSquare);
        Land(1, CDPoint(60, 10), 3); // another layer: not in this file
    }

    // Runs the writer for the given layers and returns the bytes. The layer list is ended with -1
    // before use, so an empty vector becomes {-1}. Apertures are counted for those layers, and
    // then a fresh CamOutputSetup supplies the tables and sheets. Each call therefore starts from
    // the document's current state. decimals becomes the run's digit count: 3 gives the "43" of
    // the format statement, and 4 gives "44".
    std::string Write(tagGERBAR& g, std::vector<int> layers, int decimals = 3)
    {
        layers.push_back(-1);
        // Counting is done before the setup is built, and it uses the same terminated list that
        // Sheets receives through a bare pointer.
        doc->Cam().CountApertures(layers.data(), true);
        CamOutputSetup setup(doc->Cam(), doc->Holes(), doc->GetBoard());
        CamOutputRun run;
        run.decimals = decimals;
        run.tables = setup.Tables();
        CamOutputFile file;
        file.sheets = setup.Sheets(layers.data());
        CArchive ar(CArchive::store);
        WritePhotoData(ar, g, run, file);
        // The archive's bytes are returned as they are. Block ends and "\r\n" pairs are compared
        // byte for byte by the tests.
        return std::string(ar.Data().begin(), ar.Data().end());
    }
};

// The extended format starts with the mode blocks, the format statement, the unit, the thermal
// macro, and one definition per aperture used on layer 0. Then come G75, a move and a linear move
// to the origin. The file ends with a move back to the origin and M02.
TEST_F(PhotoWriterTest, ExtendedFormatDefinesTheUsedAperturesOfItsLayersOnly)
{
    tagGERBAR g = Record(true);
    const std::string text = Write(g, {0});
    const std::string head = "G90*\r\nG71*\r\n"
                             "%FSLAX43Y43*%\r\n"
                             "%MOMM*%\r\n"
                             "%AMTHERMAL6*7,0,0,2.0000,1.2000,0.4000,45*%\r\n"
                             "%ADD11C,1.0000*%\r\n"
                             "%ADD12C,0.2000*%\r\n"
                             "%ADD14R,1.2000X1.2000*%\r\n"
                             "%ADD15C,2.0000X1.0000*%\r\n"
                             "%ADD16THERMAL6*%\r\n"
                             "%ADD17C,1.5000X0.0000*%\r\n"
                             "G75*\r\n"
                             "D02*\r\n"
                             "G01X0Y0*\r\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    // D13 belongs to the land on layer 1, which is not part of this file.
    EXPECT_EQ(text.find("ADD13"), std::string::npos); // turret 3 is used on layer 1 only
    const std::string tail = "D02*\r\nX0Y0*\r\nM02*\r\n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // Writing marks the record's header as written and widens its extent around the drawn items.
    EXPECT_EQ(g.headerDone, 1);
    EXPECT_LT(g.minX, g.maxX);
    EXPECT_EQ(messages.Count(), 0u);

    // gerbv must read the file and render it. The picture is also kept at a fixed path so it can
    // be looked at by hand.
    CheckWithGerbv(InBoard("extended.gbr"), text, "png");
    std::filesystem::copy_file(InBoard("extended.gbr.png"), "/tmp/velta-cam-photo-gerbv.png",
                               std::filesystem::copy_options::overwrite_existing);
}

// With metric 0 and absolute 0 the start becomes G91/G70, FSLI and MOIN, and sizes are divided by
// 25.4. For example 1.0 mm gives 0.0394 and 2.0 mm gives 0.0787. Passing 4 decimals turns the
// format statement into X44Y44.
TEST_F(PhotoWriterTest, InchesConvertTheSizesAndTheIncrementalFormatSaysSo)
{
    tagGERBAR g = Record(true);
    g.metric = 0;
    g.absolute = 0;
    g.outputFactor = 10000.0;
    const std::string text = Write(g, {0}, 4);
    EXPECT_EQ(text.rfind("G91*\r\nG70*\r\n%FSLIX44Y44*%\r\n%MOIN*%\r\n", 0), 0u) << text.substr(0, 80);
    EXPECT_NE(text.find("%AMTHERMAL6*7,0,0,0.0787,0.0472,0.0157,45*%\r\n"), std::string::npos);
    EXPECT_NE(text.find("%ADD11C,0.0394*%\r\n"), std::string::npos);
    CheckWithGerbv(InBoard("inch.gbr"), text, "rs274x");
}

// With only the terminating -1 there are no aperture statements. The output is the start block's
// origin move followed by the end block's move and M02.
TEST_F(PhotoWriterTest, AnEmptyLayerListWritesTheFrameAlone)
{
    tagGERBAR g = Record(true);
    EXPECT_EQ(Write(g, {}),
              "G90*\r\nG71*\r\n%FSLAX43Y43*%\r\n%MOMM*%\r\nG75*\r\nD02*\r\nG01X0Y0*\r\nX0Y0*\r\nM02*\r\n");
}

// In the plain format each {EOB} becomes the block end, so "{EOB}{EOB}" gives two empty blocks and
// "M02{EOB}M30" gives an M02 block and an M30 block. Because a header text is set, the default
// G90/G71 blocks are absent. Because linearCode is cleared, the start's origin move has no G01.
TEST_F(PhotoWriterTest, HeaderAndEndTextsTakeTheBlockEnd)
{
    tagGERBAR g = Record(true);
    g.extended = 0;
    g.endOfBlock = '\n';
    g.headerText = "{EOB}{EOB}";
    g.endCode = "M02{EOB}M30";
    g.linearCode.clear();
    EXPECT_EQ(Write(g, {}), "\n\nG75\nD02\nX0Y0\nX0Y0\nM02\nM30\n");
}

// A '\r' block end is written as "\r\n". Without a header text, the default header keeps its G90
// and G71 blocks in front of G75.
TEST_F(PhotoWriterTest, CarriageReturnEndsKeepEveryBlockOfTheDefaultHeader)
{
    tagGERBAR g = Record(true);
    g.extended = 0;
    g.endOfBlock = '\r';
    const std::string text = Write(g, {0});
    EXPECT_EQ(text.rfind("G90\r\nG71\r\nG75\r\nD02\r\nG01X0Y0\r\n", 0), 0u);
}

// The ring turret is given the values 2.0 and 2.5. Its D15 definition still reads 2.0 with 1.0 as
// the second size, which is half of 2.0. Exactly one message is recorded for it.
TEST_F(PhotoWriterTest, ARingWithoutAHoleIsWrittenWithHalfItsSizeAndReported)
{
    doc->GetBoard().Turret(kDonut) = tagTURRET{2, 2.0, 2.5};
    tagGERBAR g = Record(true);
    const std::string text = Write(g, {0});
    EXPECT_NE(text.find("%ADD15C,2.0000X1.0000*%"), std::string::npos);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{_J("タレット 5 の内寸を外寸の半分で出力しました")});
    CheckWithGerbv(InBoard("ring.gbr"), text, "rs274x");
}

// Header and end texts from a settings file or the option dialog: each ends its own block, so the
// format statement after a lone "G04" is not swallowed; a '*' in a text ends a block in every
// form; a text holding '%' would leave a parameter block open: it is reported and left out (the
// extended format still ends with its end-of-file code).
struct TextCase
{
    // Used both as the generated test name and as the file name handed to gerbv.
    const char* name;
    bool extended;
    // Block-end character put into the record; '*' is used with the extended format.
    char eob;
    const char* header;
    const char* end;
    const char* start;   // the file's first bytes
    const char* finish;  // its last bytes
    const char* message; // null: none
};

// Runs the photo fixture once for each TextCase below.
class HeaderTextTest : public PhotoWriterTest, public ::testing::WithParamInterface<TextCase>
{
};

// Only the first and last bytes are compared, so the aperture statements in between do not matter
// here.
TEST_P(HeaderTextTest, EveryTextEndsItsOwnBlock)
{
    const TextCase& c = GetParam();
    tagGERBAR g = Record(true);
    g.extended = c.extended ? 1 : 0;
    g.endOfBlock = c.eob;
    g.headerText = c.header;
    g.endCode = c.end;
    const std::string text = Write(g, {0});
    EXPECT_EQ(text.substr(0, std::string(c.start).size()), c.start) << text.substr(0, 80);
    const std::string finish = c.finish;
    ASSERT_GE(text.size(), finish.size());
    EXPECT_EQ(text.substr(text.size() - finish.size()), finish);
    if (c.message) {
        ASSERT_EQ(messages.Count(), 1u);
        // The case holds the message as a literal; JLiteral converts it to the program's text form
        // before comparing.
        EXPECT_EQ(messages.Texts()[0], platform::JLiteral(c.message));
        // Said once a run: the record forgets the text.
        Write(g, {0});
        EXPECT_EQ(messages.Count(), 1u);
    } else {
        EXPECT_EQ(messages.Count(), 0u) << messages.Texts()[0];
    }
    // Only the extended cases are given to gerbv; the plain ones are checked by their bytes alone.
    if (c.extended)
        CheckWithGerbv(InBoard(std::string(c.name) + ".gbr"), text, "rs274x");
}

// Each case tests a different rule. In lone_comment, "G04" without {EOB} still gets its own block
// and replaces the G90/G71 blocks. In comment_block, a trailing {EOB} is not doubled. In the
// percent cases the text is dropped, so the default mode blocks come back or M02 still ends the
// file. In star_in_lf, each '*' splits a plain-format block.
INSTANTIATE_TEST_SUITE_P(
    Texts, HeaderTextTest,
    ::testing::Values(TextCase{"lone_comment", true, '*', "G04", "M02", "G04*\r\n%FSLAX43Y43*%\r\n",
                               "X0Y0*\r\nM02*\r\n", nullptr},
                      TextCase{"comment_block", true, '*', "G04 board{EOB}", "M02{EOB}",
                               "G04 board*\r\n%FSLAX43Y43*%\r\n", "X0Y0*\r\nM02*\r\n", nullptr},
                      TextCase{"percent_header", true, '*', "%FSLAX23Y23*%", "M02",
                               "G90*\r\nG71*\r\n%FSLAX43Y43*%\r\n", "X0Y0*\r\nM02*\r\n",
                               "ヘッダーコード「%FSLAX23Y23*%」は % を含むため出力しません"},
                      TextCase{"percent_end", true, '*', "", "M02%", "G90*\r\nG71*\r\n%FSLAX43Y43*%\r\n",
                               "X0Y0*\r\nM02*\r\n",
                               "プログラムストップコード「M02%」は % を含むため出力しません"},
                      TextCase{"star_in_lf", false, '\n', "G04 a*G90", "M02*M30",
                               "G04 a\nG90\nG75\nD02\nG01X0Y0\n", "X0Y0\nM02\nM30\n", nullptr}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

} // namespace
