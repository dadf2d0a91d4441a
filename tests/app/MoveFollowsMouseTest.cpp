// 移動 chosen from the menu on a board full of tracks: once the base point is clicked, the selection
// hangs on the mouse, and every move of the mouse inside the view carries it along at once.

#include "document/VELTADoc.h"
#include "document/select/Selection.h"
#include "model/geometry/DPoint.h"
#include "model/geometry/DRect.h"
#include "model/sheet/Sheet.h"
#include "tests/app/UserFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace apptest;

class MoveFollowsMouseTest : public InstalledUserFixture
{
protected:
    // Where the selection lies now.
    CDRect Floating() const { return Doc()->Select().GetItemsRect(SheetSet::Selection); }
};

// On the master's 2.54 mm grid: the base point, and where the mouse goes after it, one by one.
struct MoveRow
{
    const char* name;
    CDPoint base;
    std::vector<CDPoint> moves;
};

const MoveRow kMoves[] = {
    {"one step", CDPoint(50.8, 40.64), {CDPoint(60.96, 45.72)}},
    {"several steps", CDPoint(50.8, 40.64), {CDPoint(53.34, 40.64), CDPoint(55.88, 43.18), CDPoint(45.72, 30.48)}},
    {"base near a corner", CDPoint(10.16, 10.16), {CDPoint(20.32, 15.24), CDPoint(30.48, 20.32)}},
};

class MoveRowsTest : public MoveFollowsMouseTest, public testing::WithParamInterface<MoveRow>
{
};

TEST_P(MoveRowsTest, TheSelectionFollowsEveryMoveAfterTheBasePoint)
{
    const MoveRow& row = GetParam();
    // About two thousand short tracks over the whole board.
    const fs::path file = MakeBoard(root / "projects" / "large", "large.vbd", 0, [](CVELTADoc& doc) {
        CSheet& sheet = *doc.GetBoard().GetBoardSheet(0);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 48; ++x)
                sheet.NewLine(CDPoint(2.0 + 2.0 * x, 2.0 + 1.9 * y), CDPoint(3.0 + 2.0 * x, 2.0 + 1.9 * y), 2, 0);
    });
    ASSERT_NO_FATAL_FAILURE(OpenBoardWindow(file));
    ASSERT_TRUE(Choose("編集", "すべて選択"));
    ASSERT_FALSE(Doc()->Select().IsSelectionEmpty());
    const CDRect before = Floating();

    ASSERT_TRUE(Choose("編集", "移動"));
    // The mouse comes into the view and clicks the base point.
    Move(row.base);
    ClickAt(row.base);
    for (const CDPoint& to : row.moves) {
        Move(to);
        const CDRect now = Floating();
        EXPECT_NEAR(now.left - before.left, to.x - row.base.x, 1e-6) << to.x << ", " << to.y;
        EXPECT_NEAR(now.top - before.top, to.y - row.base.y, 1e-6) << to.x << ", " << to.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, MoveRowsTest, testing::ValuesIn(kMoves),
                         [](const testing::TestParamInfo<MoveRow>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == ' ')
                                     c = '_';
                             return name;
                         });

} // namespace
