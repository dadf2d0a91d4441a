// The installed master settings file as a new board's first CAM output and hole chart meet it:
// it loads without a message, its output precision keeps every size and grid of the board, its
// header and end texts are whole blocks or empty, its output folder is the board's, and the hole
// chart goes to layers the hole-data dialog offers.

#include "cam/PhotoWriter.h"
#include "document/VELTADoc.h"
#include "document/file/BoardFileIO.h"
#include "document/settings/OutputSettings.h"
#include "document/tables/OutputSections.h"
#include "platform/Messages.h"
#include "platform/Profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class MasterSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::SetProfile(&profile);
        platform::SetMessageService(&messages);
        doc.GetBoard().GetSettingFile().SetPath(VELTA_BINARY_DIR "/velta.bpf");
        doc.BoardIO().LoadSettings();
        doc.OutputSettings().ReadCamOut(cam);
        doc.OutputSettings().ReadHoleData(holes);
    }
    void TearDown() override
    {
        platform::SetMessageService(nullptr);
        platform::SetProfile(nullptr);
    }

    // The sizes the board is drawn with: turrets, via drills, grid pitches and offsets (mm).
    std::vector<double> BoardSizes()
    {
        std::vector<double> sizes;
        for (int t = 1; t <= TURRET_MAX; ++t) {
            const tagTURRET turret = doc.GetBoard().GetTurretEntry(t);
            sizes.push_back(turret.size1);
            sizes.push_back(turret.size2);
        }
        for (int v = 1; v <= VIA_MAX; ++v)
            sizes.push_back(doc.GetBoard().GetViaEntry(v).drill);
        for (int g = 0; g < 16; ++g) {
            const tagGRID grid = doc.GetBoard().GetGrid(g);
            for (double value : {grid.xPitch, grid.yPitch, grid.xOffset, grid.yOffset})
                sizes.push_back(value);
        }
        return sizes;
    }

    platform::MemoryProfile profile;
    platform::RecordingMessages messages;
    CVELTADoc doc;
    tagCAMOUT cam;
    tagHOLEDATA holes;
};

TEST_F(MasterSettingsTest, LoadsWithoutAMessage)
{
    EXPECT_EQ(messages.Count(), 0u) << messages.Texts()[0];
    EXPECT_FALSE(cam.photo.outputs.empty());
    EXPECT_FALSE(cam.drill.outputs.empty());
}

// Micrometres in millimetres (a tenth of a mil were the master in inches): every size and grid
// step of the board is a whole number of output units, so nothing is rounded and fills are not
// striped.
TEST_F(MasterSettingsTest, ThePrecisionKeepsEverySizeAndGridOfTheBoard)
{
    for (const tagCAMOUTKIND* kind : {&cam.photo, &cam.drill}) {
        const char* name = kind == &cam.photo ? "photo" : "drill";
        ASSERT_EQ(kind->number, kind->inch ? 4 : 3) << name;
        if (kind->inch)
            continue; // the board's sizes are millimetres: a tenth of a mil is its finest inch step
        const double perMillimetre = std::pow(10.0, kind->number);
        for (double size : BoardSizes())
            EXPECT_NEAR(size * perMillimetre, std::round(size * perMillimetre), 1e-6) << name << " " << size;
    }
}

// A header text is written before the format statements: it must be empty or end its own block,
// and hold no '%'; the end text becomes a block of its own and holds no '%' either. The codes are
// the standard ones, and the photo output carries its apertures (RS-274-X).
TEST_F(MasterSettingsTest, HeaderAndEndTextsAreWholeBlocksOrEmpty)
{
    for (const std::string* text : {&cam.photoI, &cam.photoJ}) {
        EXPECT_EQ(text->find('%'), std::string::npos) << *text;
        const std::string blocks = ReplaceEobMarks(*text, '*');
        if (text == &cam.photoI && !blocks.empty()) {
            EXPECT_EQ(blocks.back(), '*') << *text;
        }
    }
    EXPECT_EQ(cam.photoCodes[0], "D");
    EXPECT_EQ(cam.photoCodes[1], "D02");
    EXPECT_EQ(cam.photoCodes[2], "D01");
    EXPECT_EQ(cam.photoCodes[3], "D03");
    EXPECT_TRUE(cam.photoFlag);
}

TEST_F(MasterSettingsTest, OutputGoesBesideTheBoard)
{
    EXPECT_EQ(cam.photo.folder, "");
    EXPECT_EQ(cam.drill.folder, "");
}

// The hole-data dialog offers every layer that is neither a wiring nor a part layer.
TEST_F(MasterSettingsTest, TheHoleChartLayersAreOnesTheDialogOffers)
{
    ASSERT_GE(holes.codeLayer, 0);
    ASSERT_LT(holes.codeLayer, LAYER_MAX);
    EXPECT_FALSE(doc.GetBoard().IsWiringOrPartLayer(holes.codeLayer)) << holes.codeLayer + 1;
    ASSERT_LT(holes.tableLayer, LAYER_MAX);
    if (holes.tableLayer >= 0) {
        EXPECT_FALSE(doc.GetBoard().IsWiringOrPartLayer(holes.tableLayer)) << holes.tableLayer + 1;
    }
    // The chart charts the hole layer.
    for (int layer = 0; layer < LAYER_MAX; ++layer)
        if (holes.input[static_cast<std::size_t>(layer)]) {
            EXPECT_NE(doc.GetBoard().GetBoardSheet(layer)->GetType() & 0xFFFF0000, 0) << layer + 1;
        }
}

} // namespace
