// An open gives what a rebuild gives: the routed board, changed as each row says, grouped from
// scratch and saved, is opened afresh with its nets and without them, and its ids, groups, links,
// marks and rubber lines are those a rebuild of its items makes.

#include "document/check/BoardConsistency.h"
#include "document/file/DocumentFile.h"
#include "document/StepCheck.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Via.h"
#include "model/net/NetLine.h"
#include "model/sheet/Sheet.h"
#include "tests/document/RoutedBoardFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

namespace open_rebuild {

using routed_board::kBottom;
using routed_board::kTop;

struct Row
{
    const char* name;
    std::function<void(CVELTADoc&)> change;
};

// The vias wired on the component side only.
void ViasWiredOnTopOnly(CVELTADoc& d)
{
    CSheet& vias = *d.GetBoard().GetBoardSheet(LAYER_MAX);
    for (POSITION pos = vias.GetFirstViaPos(); pos;)
        vias.GetNextVia(pos)->ResetWire(2);
}

const Row kRows[] = {
    {"AsRouted", [](CVELTADoc&) {}},
    // The file keeps a via's ids only where it is wired: on a layer with no copper it shows no
    // group, though each via has one of its own there.
    {"ViasAloneOnALayerTheyAreNotWiredOn",
     [](CVELTADoc& d) {
         d.GetBoard().GetBoardSheet(kBottom)->DeleteContents();
         ViasWiredOnTopOnly(d);
     }},
    {"ViasNotWiredOnALayerWithOtherCopper", [](CVELTADoc& d) { ViasWiredOnTopOnly(d); }},
};

class OpenRebuildTest : public RoutedBoardFixture, public testing::WithParamInterface<std::tuple<Row, bool>>
{
};

TEST_P(OpenRebuildTest, TheOpenGivesWhatARebuildGives)
{
    const auto& [row, nets] = GetParam();
    std::unique_ptr<CVELTADoc> built = RoutedBoard();
    row.change(*built);
    BoardConsistency::RebuildFromScratch(*built);
    ASSERT_EQ(BoardConsistency(*built).Differences(), "");
    const std::string saved = Saved(*built);
    host.project->useNetList = nets;
    std::unique_ptr<CVELTADoc> opened = Reopened();
    EXPECT_EQ(BoardConsistency(*opened).Differences(), "");
    if (nets) {
        EXPECT_TRUE(Saved(*opened) == saved) << "a board saved by the program is not saved as it was read";
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, OpenRebuildTest, testing::Combine(testing::ValuesIn(kRows), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<Row, bool>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "WithNets" : "WithoutNets");
                         });

// A damaged file whose group id lies at the top of its range: the ids given after it would wrap
// round onto ids in use, so the open groups the board afresh, and new copper then takes an id of
// its own.
using OpenRebuildIdsTest = RoutedBoardFixture;

TEST_F(OpenRebuildIdsTest, AFileWhoseIdsWouldWrapRoundIsGroupedAfresh)
{
    std::unique_ptr<CVELTADoc> built = RoutedBoard();
    BoardConsistency::RebuildFromScratch(*built);
    CSheet& top = *built->GetBoard().GetBoardSheet(kTop);
    ASSERT_NE(top.GetHeadNetLine(), nullptr);
    top.GetHeadNetLine()->SetID(0xFFFFFF00u | static_cast<std::uint32_t>(top.GetWLayer()));
    Saved(*built);
    for (const bool nets : {false, true}) {
        host.project->useNetList = nets;
        std::unique_ptr<CVELTADoc> opened = Reopened();
        EXPECT_EQ(BoardConsistency(*opened).Differences(), "");
        CSheet& sheet = *opened->GetBoard().GetBoardSheet(kTop);
        sheet.NewLine(CDPoint(80, 80), CDPoint(85, 80), 2, 0);
        sheet.NewLine(CDPoint(80, 90), CDPoint(85, 90), 2, 0);
        opened->StepChecks().StepEnded();
        EXPECT_EQ(BoardConsistency(*opened).Differences(), "");
        for (auto pos = sheet.GetFirstNetLinePos(); pos;)
            EXPECT_LT(sheet.GetNextNetLine(pos)->GetID(), 0xFF000000u) << (nets ? "with nets" : "without nets");
    }
}

// Damaged files whose ids do not fit their copper: the open groups them afresh, as a rebuild groups
// them, with the project's nets and without them; and the board then saved is saved again as it
// was read.
struct MisfitRow
{
    const char* name;
    std::function<void(CVELTADoc&)> damage;
};

void PrintTo(const MisfitRow& row, std::ostream* os)
{
    *os << row.name;
}

// The item of the kind on the sheet whose rectangle holds the point.
CItemBase* ItemAt(CVELTADoc& d, int layer, int kind, const CDPoint& at)
{
    CSheet& sheet = *d.GetBoard().GetBoardSheet(layer);
    for (POSITION pos = sheet.GetFirstItemPos(kind); pos;)
        if (CItemBase* item = sheet.GetNextItem(kind, pos); item->GetBoundingRect().PtInRect(at))
            return item;
    ADD_FAILURE() << "no item of kind " << kind << " at (" << at.x << ", " << at.y << ")";
    return nullptr;
}

// An id of the sheet's W-layer that no group carries.
std::uint32_t UnusedId(CVELTADoc& d, int layer)
{
    return 0x7F00u | static_cast<std::uint32_t>(d.GetBoard().GetBoardSheet(layer)->GetWLayer());
}

const MisfitRow kMisfitRows[] = {
    // The land alone takes the id of net A's track.
    {"OneIdOnCopperApart",
     [](CVELTADoc& d) {
         const std::uint32_t a = ItemAt(d, kTop, KIND_LINE, CDPoint(10, 5))->GetID();
         ItemAt(d, kTop, KIND_LAND, CDPoint(90, 40))->SetID(a);
     }},
    // The middle of net A's track takes an id of its own.
    {"TwoIdsOnTouchingCopper",
     [](CVELTADoc& d) { ItemAt(d, kTop, KIND_LINE, CDPoint(25, 3))->SetID(UnusedId(d, kTop)); }},
    // The via at the end of net B's track carries another id on the solder side than its track.
    {"AViaUnderAnotherIdThanItsTrack",
     [](CVELTADoc& d) {
         auto* via = static_cast<CVia*>(ItemAt(d, LAYER_MAX, KIND_VIA, CDPoint(15, 50)));
         const int wLayer = d.GetBoard().GetBoardSheet(kBottom)->GetWLayer();
         via->SetLayerID(UnusedId(d, kBottom), wLayer);
     }},
};

class OpenMisfitIdsTest : public RoutedBoardFixture, public testing::WithParamInterface<std::tuple<MisfitRow, bool>>
{
};

TEST_P(OpenMisfitIdsTest, AFileWhoseIdsDoNotFitItsCopperIsGroupedAfresh)
{
    const auto& [row, nets] = GetParam();
    std::unique_ptr<CVELTADoc> built = RoutedBoard();
    BoardConsistency::RebuildFromScratch(*built);
    row.damage(*built);
    ASSERT_NE(BoardConsistency(*built).Differences(), "") << "the damage fits the copper";
    Saved(*built);
    host.project->useNetList = nets;
    std::unique_ptr<CVELTADoc> opened = Reopened();
    EXPECT_EQ(BoardConsistency(*opened).Differences(), "");
    const std::string read = Saved(*opened);
    std::unique_ptr<CVELTADoc> again = Reopened();
    EXPECT_TRUE(Saved(*again) == read) << "the board grouped afresh is not saved as it was read";
}

INSTANTIATE_TEST_SUITE_P(Damage, OpenMisfitIdsTest, testing::Combine(testing::ValuesIn(kMisfitRows), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<MisfitRow, bool>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "WithNets" : "WithoutNets");
                         });

} // namespace open_rebuild
