// The seeds of the document's fuzz targets hold what they are meant to: a board of every item
// kind that opens, the settings file with every section (and each section alone), a project of
// works, and a whole net list of every dialect whose nets reach the board.

#include "document/file/ProjectFile.h"
#include "fuzz/core/FuzzItems.h"
#include "fuzz/document/DocumentTargets.h"
#include "model/net/Net.h"
#include "model/sheet/Sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

class FuzzSeedsTest : public ::testing::Test
{
protected:
    std::vector<fuzz::Bytes> Seeds(const std::string& target) { return fuzz::Seeds(env, target, ""); }

    // The section labels of a settings file, in order (a section begins a line; the seeds of one
    // section begin with a line break).
    static std::vector<std::string> Labels(const fuzz::Bytes& bytes)
    {
        std::vector<std::string> labels;
        const std::string text(bytes.begin(), bytes.end());
        for (std::size_t at = text.find("\n["); at != std::string::npos; at = text.find("\n[", at + 1)) {
            const std::size_t open = at + 1, close = text.find(']', open);
            labels.push_back(text.substr(open + 1, close - open - 1));
        }
        return labels;
    }

    fuzz::Environment env;
};

TEST_F(FuzzSeedsTest, TheBoardSeedOpensWithEveryItemKind)
{
    const fuzz::Bytes seed = Seeds("board-file").at(0);
    std::unique_ptr<CVELTADoc> doc = fuzz::OpenBoardFile(env, seed.data(), seed.size());
    ASSERT_TRUE(doc);
    for (const int layer : {0, 1})
        EXPECT_EQ(fuzz::SheetKinds(*doc->GetBoard().GetBoardSheet(layer)), fuzz::kEveryItemKind & ~KIND_PART)
            << layer;
    CSheet& parts = *doc->GetBoard().GetBoardSheet(LAYER_MAX);
    EXPECT_EQ(fuzz::SheetKinds(parts), KIND_PART | KIND_VIA);
    EXPECT_EQ(fuzz::PartItemKinds(parts), fuzz::kEveryItemKind & ~KIND_PART);
    EXPECT_EQ(env.messages.shown, 0);
}

TEST_F(FuzzSeedsTest, TheSettingsSeedsHoldEverySectionAndEachAlone)
{
    const std::vector<fuzz::Bytes> seeds = Seeds("board-settings");
    const std::vector<std::string> every = Labels(seeds.at(0));
    // Every section the document reads, at a board's start or on demand.
    const std::set<std::string> read = {
        "COMMENT",        "TURRET_TABLE",  "VIA_TABLE",      "LAYER_TABLE", "DISP_LAYER",   "PART_LAYER",
        "WIRE_VIA_LAYER", "CONTOUR_LAYER", "WIRE_LAY_COUNT", "CROSS_LAYER", "GRID",         "DIM",
        "TEXT_TABLE",     "LAYER_PATTERN", "DEF_HOLE",       "DEF_LAND",    "DEF_SURF",     "DEF_LINE",
        "DEF_VIA",        "SHEET_SIZE",    "PRINT",          "CAM_REPORT",  "CAM_OUT_PHOT", "CAM_OUT_DRIL",
        "HOLE_DATA",      "DRC_CHECK",     "PART_LIST"};
    EXPECT_EQ(std::set<std::string>(every.begin(), every.end()), read);
    ASSERT_EQ(seeds.size(), every.size() + 1);
    for (std::size_t i = 0; i < every.size(); ++i)
        EXPECT_EQ(Labels(seeds[i + 1]), std::vector<std::string>{every[i]});
}

TEST_F(FuzzSeedsTest, TheProjectSeedHoldsItsWorks)
{
    const fuzz::Bytes seed = Seeds("project-file").at(0);
    ProjectWorks works;
    EXPECT_EQ(ReadProjectFile(env.WriteFile("seed.vpj", seed.data(), seed.size()), works), 3);
    EXPECT_EQ(works[0].netFile, "board.net");
}

TEST_F(FuzzSeedsTest, EveryNetListSeedGivesTheBoardItsNets)
{
    const std::vector<fuzz::Bytes> seeds = Seeds("net-reload");
    ASSERT_EQ(seeds.size(), 16u);
    for (const fuzz::Bytes& seed : seeds) {
        SCOPED_TRACE(static_cast<int>(seed[0]));
        std::unique_ptr<CVELTADoc> doc = fuzz::ReloadNetList(env, seed.data(), seed.size());
        ASSERT_EQ(doc->GetBoard().GetNets().size(), 2u);
        EXPECT_EQ(doc->GetBoard().GetNets()[0]->GetNetName(), "GND");
        EXPECT_EQ(doc->GetBoard().GetNets()[0]->GetNodeCount(), 4);
    }
}

} // namespace
