// Holes of the hole layers take part in the copper groups of every wiring layer: they must leave
// those groups when they are taken off the sheet or the sheet is emptied. Under ASan a group left
// listing a freed hole shows as a use after free when the board is closed. A hole on another
// layer joins no copper, even while that layer is the one worked on: choosing a layer must not
// change the groups.

#include "document/VELTADoc.h"
#include "document/board/Board.h"
#include "model/items/Hole.h"
#include "model/net/NetLine.h"
#include "model/sheet/CopperGroups.h"
#include "model/sheet/Sheet.h"
#include "tests/document/BoardFileFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// How many of the sheet's groups list the hole (reads every member, so a freed one shows).
int GroupsListing(CSheet& sheet, const CHole* hole)
{
    int count = 0;
    for (auto pos = sheet.GetFirstNetLinePos(); pos;) {
        CNetLine* group = sheet.GetNextNetLine(pos);
        for (auto h = group->GetFirstHolePos(); h;)
            if (group->GetNextHole(h) == hole)
                ++count;
    }
    return count;
}

class CurrentLayerHolesTest : public BoardFileFixture
{
protected:
    // Two stacked holes on the hole layer (with the first wiring layer current), a track through
    // them on both wiring layers; the groups made on both.
    void MakeBoard()
    {
        board = NewBoard();
        auto& b = board->GetBoard();
        b.SetCurrentLayer(b.GetWireLayer(1));
        holes = b.GetHoleSheet(0);
        ASSERT_NE(holes, nullptr);
        top = b.GetBoardSheet(b.GetWireLayer(1));
        bottom = b.GetBoardSheet(b.GetWireLayer(2));
        ASSERT_NE(holes, top);
        for (CSheet* sheet : {top, bottom})
            sheet->NewLine(CDPoint(0, 5), CDPoint(10, 5), 2, 0);
        first = holes->NewHole(CDPoint(5, 5), 0.8, true, 0.0, 0.0, 0.0);
        second = holes->NewHole(CDPoint(5, 5), 0.8, true, 0.0, 0.0, 0.0);
        for (CSheet* sheet : {top, bottom})
            CopperGroups(*sheet).MakeRubberGroup();
    }

    std::unique_ptr<CVELTADoc> board;
    CSheet* holes = nullptr;
    CSheet* top = nullptr;
    CSheet* bottom = nullptr;
    CHole* first = nullptr;
    CHole* second = nullptr;
};

TEST_F(CurrentLayerHolesTest, AHoleTakenOffLeavesTheOtherLayersGroups)
{
    MakeBoard();
    ASSERT_EQ(GroupsListing(*bottom, second), 1);
    // Either of the two equal holes goes; the one that stays is still listed, the other not.
    holes->DeleteItem(second);
    POSITION pos = holes->GetFirstHolePos();
    ASSERT_TRUE(pos);
    CHole* stays = holes->GetNextHole(pos);
    CHole* gone = stays == first ? second : first;
    EXPECT_EQ(GroupsListing(*bottom, stays), 1);
    EXPECT_EQ(GroupsListing(*bottom, gone), 0);
}

TEST_F(CurrentLayerHolesTest, ClosingTheBoardFreesNoHoleAGroupStillLists)
{
    MakeBoard();
    ASSERT_EQ(GroupsListing(*bottom, first), 1);
    ASSERT_EQ(GroupsListing(*bottom, second), 1);
    holes->DeleteContents();
    EXPECT_EQ(GroupsListing(*bottom, first) + GroupsListing(*bottom, second), 0);
    // And the whole board, closed with its groups made.
    MakeBoard();
    board.reset();
}

TEST_F(CurrentLayerHolesTest, AHoleOnTheLayerWorkedOnJoinsNoCopper)
{
    MakeBoard();
    CHole* onTop = top->NewHole(CDPoint(8, 5), 0.8, true, 0.0, 0.0, 0.0);
    for (CSheet* sheet : {top, bottom})
        CopperGroups(*sheet).MakeRubberGroup();
    EXPECT_EQ(GroupsListing(*top, onTop) + GroupsListing(*bottom, onTop), 0);
    EXPECT_EQ(GroupsListing(*bottom, first), 1);
}

} // namespace
