// The seeds of the application's fuzz targets hold what they are meant to: Gerber and drill files
// of every form the CAM output writes, each read back into items, the aperture and tool lists it
// writes, the clipboard text of a board of every item kind, the installed report template with
// both report sections, a single-instance message of every code, and the edit-sequence target's
// seed boards with the items of every kind they are made for.

#include "app/InstanceMessage.h"
#include "cam/ReportTemplate.h"
#include "document/cam/CamTables.h"
#include "document/file/DocumentFile.h"
#include "document/holes/HoleList.h"
#include "fuzz/app/AppTargets.h"
#include "fuzz/app/EditBoards.h"
#include "fuzz/app/EditCoverage.h"
#include "fuzz/core/FuzzItems.h"
#include "fuzz/document/support/DocumentFuzz.h"
#include "model/sheet/Sheet.h"

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <set>
#include <string>

namespace {

class FuzzSeedsTest : public ::testing::Test
{
protected:
    std::vector<fuzz::Bytes> Seeds(const std::string& target) { return fuzz::Seeds(env, target, ""); }

    fuzz::Environment env;
};

TEST_F(FuzzSeedsTest, EveryCamInputSeedReadsItems)
{
    const std::vector<fuzz::Bytes> seeds = Seeds("cam-in");
    // Photo files extended and plain in two forms, drill files in two forms.
    ASSERT_EQ(seeds.size(), 6u);
    std::set<int> kinds;
    for (const fuzz::Bytes& seed : seeds) {
        SCOPED_TRACE(static_cast<int>(seed[0]));
        kinds.insert(seed[0]);
        env.messages.shown = 0;
        std::unique_ptr<CVELTADoc> doc = fuzz::ReadCamIn(env, seed.data(), seed.size());
        CSheet& layer = *doc->GetBoard().GetBoardSheet(fuzz::kCamInLayer);
        EXPECT_GT(layer.GetItemCount(), 2) << env.messages.last;
        EXPECT_NE(fuzz::SheetKinds(layer) & (seed[0] == 1 ? KIND_HOLE : KIND_LINE | KIND_LAND), 0);
    }
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2}));
}

TEST_F(FuzzSeedsTest, TheCodeTableSeedsFillTheApertureAndToolTables)
{
    const std::vector<fuzz::Bytes> seeds = Seeds("code-table");
    ASSERT_EQ(seeds.size(), 2u);
    env.messages.shown = 0;
    std::unique_ptr<CVELTADoc> photo = fuzz::ReadCodeTable(env, seeds[0].data(), seeds[0].size());
    int codes = 0;
    for (const tagDCODE& entry : photo->Cam().GetDCodeTable())
        codes += entry.codeCount;
    EXPECT_GE(codes, 3);
    std::unique_ptr<CVELTADoc> tools = fuzz::ReadCodeTable(env, seeds[1].data(), seeds[1].size());
    EXPECT_GE(tools->Holes().GetTCodeCount(), 2);
    EXPECT_EQ(env.messages.shown, 0);
}

TEST_F(FuzzSeedsTest, ThePasteSeedsPasteEveryItemKind)
{
    for (const fuzz::Bytes& seed : Seeds("paste")) {
        std::unique_ptr<CVELTADoc> doc = fuzz::ReadPaste(env, seed.data(), seed.size(), false);
        int kinds = 0, partKinds = 0;
        for (int layer = 0; layer <= LAYER_MAX; ++layer) {
            kinds |= fuzz::SheetKinds(*doc->GetBoard().GetSelectionSheet(layer));
            partKinds |= fuzz::PartItemKinds(*doc->GetBoard().GetSelectionSheet(layer));
        }
        EXPECT_EQ(kinds, fuzz::kEveryItemKind);
        EXPECT_EQ(partKinds, fuzz::kEveryItemKind & ~KIND_PART);
    }
}

TEST_F(FuzzSeedsTest, TheReportTemplateSeedsSplitForBothReports)
{
    const std::vector<fuzz::Bytes> seeds = Seeds("report-template");
    ASSERT_EQ(seeds.size(), 2u);
    for (const auto& [seed, tag] : {std::pair{seeds[0], "$PHOT$"}, std::pair{seeds[1], "$DRILL$"}}) {
        CReportTemplate report;
        EXPECT_TRUE(report.Parse(std::string(seed.begin() + 1, seed.end()), tag)) << tag;
    }
}

TEST_F(FuzzSeedsTest, TheInstanceMessageSeedsAreCompleteMessagesOfEveryCode)
{
    std::set<int> codes;
    for (const fuzz::Bytes& seed : Seeds("instance-message")) {
        InstanceMessage message;
        ASSERT_EQ(DecodeInstanceMessage(std::string(seed.begin(), seed.end()), message),
                  MessageState::Complete);
        codes.insert(message.code);
    }
    EXPECT_EQ(codes, (std::set<int>{COPYDATA_PING, COPYDATA_PROJECT, COPYDATA_OPEN, COPYDATA_COMMAND}));
}

// The seed boards of the edit-sequence target, opened from their files as the target opens them,
// hold the item kinds on the kinds of layer each is made for.
TEST_F(FuzzSeedsTest, TheEditBoardsHoldTheKindsTheyAreMadeFor)
{
    using fuzz::EditCoverage;
    const auto cell = [](int kind, int layerKind) {
        return std::uint64_t{1} << (std::countr_zero(static_cast<unsigned>(kind)) *
                                        EditCoverage::kLayerKinds +
                                    layerKind);
    };
    struct Row
    {
        int board;
        std::uint64_t cells;
    };
    const Row rows[] = {
        {0, cell(KIND_LINE, EditCoverage::kOuter) | cell(KIND_PART, EditCoverage::kViaPart) |
                cell(KIND_VIA, EditCoverage::kViaPart)},
        {1, cell(KIND_SUR, EditCoverage::kOuter) | cell(KIND_TER, EditCoverage::kOuter) |
                cell(KIND_HOLE, EditCoverage::kOuter)},
        // Drills of the hole layer, copper shapes and the design rule check's markers.
        {2, cell(KIND_HOLE, EditCoverage::kHoleLayer) | cell(KIND_SUR, EditCoverage::kOuter) |
                cell(KIND_ARC, EditCoverage::kOuter) | cell(KIND_TEXT, EditCoverage::kOuter) |
                cell(KIND_VIA, EditCoverage::kViaPart) | cell(KIND_PART, EditCoverage::kViaPart)},
        // Tracks and shapes on the inner layers.
        {3, cell(KIND_LINE, EditCoverage::kInner) | cell(KIND_SUR, EditCoverage::kInner) |
                cell(KIND_ARC, EditCoverage::kInner) | cell(KIND_TEXT, EditCoverage::kInner) |
                cell(KIND_HOLE, EditCoverage::kHoleLayer)},
    };
    fuzz::EditBoards& boards = env.Attached<fuzz::EditBoards>();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.board);
        boards.RestoreSettings(row.board);
        auto doc = std::make_unique<CVELTADoc>();
        doc->SetHost(&boards.Folders().host);
        ASSERT_TRUE(doc->File().OnOpenDocument(boards.File(row.board)));
        EXPECT_EQ(EditCoverage::Cells(doc->GetBoard(), false) & row.cells, row.cells);
        doc->SetHost(nullptr);
    }
    boards.RestoreSettings(0);
    // The four-layer board reads its own settings: four wiring layers.
    boards.RestoreSettings(3);
    auto four = std::make_unique<CVELTADoc>();
    four->SetHost(&boards.Folders().host);
    ASSERT_TRUE(four->File().OnOpenDocument(boards.File(3)));
    EXPECT_EQ(four->GetBoard().GetLayerStack().wireLayers.size(), 4u);
    four->SetHost(nullptr);
    boards.RestoreSettings(0);
}

} // namespace
