#include "document/settings/OutputSettings.h"
#include "document/tables/BoardTables.h"
#include "document/tables/OutputSections.h"
#include "platform/J.h"
#include "tests/document/DocFixture.h"

namespace {

class MasterFileTest : public DocFixture
{
protected:
    void SetUp() override
    {
        DocFixture::SetUp();
        InstallMaster();
        doc->GetBoard().GetSettingFile().SetPath(Master());
    }
};

TEST_F(MasterFileTest, LoadsWithoutAMessage)
{
    ReadTables();
    tagCAMOUT cam;
    doc->OutputSettings().ReadCamOut(cam);
    tagHOLEDATA holes;
    doc->OutputSettings().ReadHoleData(holes);
    tagDRCSET drc;
    doc->OutputSettings().ReadDrcCheck(drc);
    tagPARTLISTSET parts;
    doc->OutputSettings().ReadPartList(parts);
    const std::string comment = doc->Tables().ReadComment();
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});

    // A plain two-sided board.
    EXPECT_EQ(doc->GetBoard().GetWireLayerList(), (std::vector<std::uint8_t>{0, 1}));
    EXPECT_EQ(doc->GetBoard().GetWireLayerCount(), 2);
    EXPECT_EQ(doc->GetBoard().GetLayer(0).name, _J("部品面"));
    EXPECT_EQ(doc->GetBoard().GetLayer(1).name, _J("半田面"));
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(0)->GetType() & 0xFF, 0x1 | 0x2);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(1)->GetType() & 0xFF, 0x1 | 0x4);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(9)->GetType() & 0xFF,
              0x20 | 0x2); // first via list, resist of side 1
    const tagPARTLAYER hole = doc->GetBoard().GetPartLayer(PL_HOLE);
    EXPECT_EQ(hole.layerA, hole.layerB);
    for (int i = 0; i < PART_LAYER_COUNT; ++i) {
        const tagPARTLAYER rec = doc->GetBoard().GetPartLayer(i);
        EXPECT_EQ(static_cast<std::uint32_t>(rec.code), kPartLayerCodes[static_cast<std::size_t>(i)]) << i;
        EXPECT_LT(rec.layerA, LAYER_MAX) << i;
        EXPECT_LT(rec.layerB, LAYER_MAX) << i;
    }
    EXPECT_EQ(doc->GetBoard().GetContourLayers(), (std::pair<int, int>{29, 29}));
    EXPECT_EQ(drc.outputLayer, 114);
    EXPECT_NE(doc->GetBoard().GetLayer(114).name.find("DRC"), std::string::npos);
    for (int shape : {TURRET_ROUND, TURRET_SQUARE, TURRET_DONUT, TURRET_THERMAL}) {
        bool found = false;
        for (int n = 1; n <= TURRET_MAX; ++n)
            found =
                found || (doc->GetBoard().Turret(n).shape == shape && doc->GetBoard().Turret(n).size1 > 0.0);
        EXPECT_TRUE(found) << shape;
    }
    EXPECT_GT(doc->GetBoard().Via(1).drill, 0.0);
    EXPECT_GT(doc->GetBoard().GetGrid(-1).xPitch, 0.0);
    EXPECT_FALSE(comment.empty());
    EXPECT_EQ(cam.GetCamReport(), "VTHTML");
    EXPECT_EQ(doc->GetBoard().GetBoardSize().cx, 327.0);
}

// A new board offers make part and terminal input at once: the silk line, silk text and terminal
// layers of both sides are shown and enabled. The design rule check's markers are drawn over the
// copper they mark: their layers are the first of the display order, which is drawn last.
TEST_F(MasterFileTest, PartLayersAreEnabledAndTheMarkersDrawnOnTop)
{
    ReadTables();
    for (int record : {PL_SILKLINE, PL_SILKTEXT, PL_TERM}) {
        const tagPARTLAYER pair = doc->GetBoard().GetPartLayer(record);
        for (int layer : {pair.layerA, pair.layerB}) {
            SCOPED_TRACE(layer);
            EXPECT_EQ(doc->GetBoard().GetLayer(layer).display, 1);
            EXPECT_EQ(doc->GetBoard().GetLayer(layer).enable, 1);
        }
    }
    tagDRCSET drc;
    doc->OutputSettings().ReadDrcCheck(drc);
    const auto& shown = doc->GetBoard().GetDisplayList();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().second, drc.outputLayer);
    // With the master's per-layer output the check marks one layer for each wiring layer and one
    // for each side's part clearance: all of them are shown from the start, none is drawn on.
    ASSERT_TRUE(drc.output);
    const int marked = doc->GetBoard().GetWireLayerCount() + 2;
    for (int layer = drc.outputLayer; layer < drc.outputLayer + marked; ++layer) {
        SCOPED_TRACE(layer);
        EXPECT_EQ(doc->GetBoard().GetLayer(layer).display, 1);
        EXPECT_EQ(doc->GetBoard().GetLayer(layer).enable, 0);
        EXPECT_NE(doc->GetBoard().GetLayer(layer).name.find("DRC"), std::string::npos);
    }
}

// Every writer gives the master's own bytes back: the master is written in the writers' formats.
TEST_F(MasterFileTest, WritersReproduceTheMaster)
{
    ReadTables();
    tagCAMOUT cam;
    doc->OutputSettings().ReadCamOut(cam);
    tagHOLEDATA holes;
    doc->OutputSettings().ReadHoleData(holes);
    tagDRCSET drc;
    doc->OutputSettings().ReadDrcCheck(drc);
    tagPARTLISTSET parts;
    doc->OutputSettings().ReadPartList(parts);
    tagPRINTSET print;
    doc->OutputSettings().ReadPrintSettings(print);
    const std::string comment = doc->Tables().ReadComment();
    const std::string original = ReadFile(Master());

    std::filesystem::copy_file(Master(), Board());
    doc->GetBoard().GetSettingFile().SetPath(Board());
    EXPECT_TRUE(doc->Tables().WriteTurretTable());
    EXPECT_TRUE(doc->Tables().WriteViaTable());
    EXPECT_TRUE(doc->Tables().WriteLayerTable());
    EXPECT_TRUE(doc->Tables().WriteDispLayer());
    EXPECT_TRUE(doc->Tables().WriteCrossLayer(doc->GetBoard().GetCrossLayers()));
    EXPECT_TRUE(doc->Tables().WriteContourLayer(29, 29));
    EXPECT_TRUE(doc->Tables().WriteGrid());
    EXPECT_TRUE(doc->Tables().WriteLayerPattern());
    EXPECT_TRUE(doc->Tables().WriteSheetSize());
    EXPECT_TRUE(doc->Tables().WriteDefItems());
    EXPECT_TRUE(doc->Tables().WriteComment(comment));
    EXPECT_TRUE(doc->OutputSettings().WriteCamOut(0, cam));
    EXPECT_TRUE(doc->OutputSettings().WriteCamOut(1, cam));
    EXPECT_TRUE(doc->OutputSettings().WritePrintSettings(print));
    EXPECT_TRUE(doc->OutputSettings().WriteHoleData(holes));
    EXPECT_TRUE(doc->OutputSettings().WriteDrcCheck(drc));
    EXPECT_TRUE(doc->OutputSettings().WritePartList(parts));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
    EXPECT_TRUE(ReadFile(Board()) == original);
}

} // namespace
