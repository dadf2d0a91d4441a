// Inputs around undo on a routed two-layer board opened with its net list, as a new user met them:
// a surface drawn, undone and drawn again (it once died on its fourth corner), and the keys that
// put an item on the board or step the selected part's origin, whose item an undo or the end of
// the selection takes away again. Nothing of them may stay behind as floating.

#include "app/BoardInput.h"
#include "app/VELTAView.h"
#include "document/board/Board.h"
#include "document/file/ProjectFile.h"
#include "document/nets/NetBinding.h"
#include "document/select/Selection.h"
#include "model/geometry/DPoint.h"
#include "model/geometry/DRect.h"
#include "model/items/Part.h"
#include "model/sheet/Sheet.h"
#include "tests/app/UserFixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QString>

#include <filesystem>
#include <functional>
#include <vector>

// Named: the unity build puts this file beside others with constants of the same names.
namespace input_across_undo {

using namespace apptest;

constexpr int kTop = 0;    // 部品面
constexpr int kBottom = 1; // 半田面

// In user coordinates. The outline starts on a top track, clicked twice there.
const CDPoint kOnTrack(-17.78, 43.18);
const std::vector<CDPoint> kOutline = {kOnTrack,      kOnTrack,       {20.32, 43.18},
                                       {20.32, 7.62}, {-17.78, 7.62}, kOnTrack};
const CDPoint kOnBottomTrack(25.4, 25.4);

class InputAcrossUndoTest : public UserFixture
{
protected:
    void SetUp() override
    {
        UserFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(AsInstalled());
        const fs::path folder = root / "projects" / "b1";
        fs::create_directories(folder);
        const fs::path data = fs::path(VELTA_SOURCE_DIR) / "tests/data/boards/surface-after-undo";
        for (const char* name : {"b1.vbd", "b1.net", "velta.bpf"})
            fs::copy_file(data / name, folder / name);
        ProjectWorks works{};
        works[0].boardFile = "b1.vbd";
        works[0].netFile = "b1.net";
        works[0].useNet = 1;
        works[0].netFormat = 9; // PADS
        works[0].settingsFile = "velta.bpf";
        WriteText(folder / "b1.vpj", FormatProjectFile(works, 1));
        Start({QString::fromStdString((folder / "b1.vpj").string())});
        ShowActiveFrame();
        ASSERT_EQ(BoardCount(), 1);
        ASSERT_NE(View(), nullptr);
        ASSERT_TRUE(Doc()->Nets().IsNetsOn());
    }

    void TearDown() override
    {
        UserFixture::TearDown();
        LeaveInstalled();
    }

    CDPoint OnBoard(const CDPoint& user) const
    {
        const CDPoint origin = Doc()->GetBoard().GetUserOrigin();
        return CDPoint(user.x + origin.x, user.y + origin.y);
    }
    // 入力 > 面 and the outline clicked.
    void DrawTheSurface()
    {
        ASSERT_TRUE(Choose("入力", "面"));
        for (const CDPoint& p : kOutline)
            ClickAt(OnBoard(p));
    }
    int Count(int layer, int kind) { return Doc()->GetBoard().GetBoardSheet(layer)->GetKindCount(kind); }
    // The board at rest after a closed outline: one surface more than before, nothing floating.
    void ExpectClosed(int before, const char* what)
    {
        SCOPED_TRACE(what);
        EXPECT_EQ(Count(kTop, KIND_SUR), before + 1);
        EXPECT_FALSE(View()->Input().m_bInputBusy);
        EXPECT_EQ(View()->Input().m_nSegments, 0);
        EXPECT_TRUE(Doc()->Select().IsSelectionEmpty());
    }
};

// Whichever layer the combo shows, the outline starts on a top track and takes its layer over.
TEST_F(InputAcrossUndoTest, TheSameSurfaceDrawnAgainAfterCtrlZCloses)
{
    for (const int chosen : {kTop, kBottom}) {
        SCOPED_TRACE(chosen == kTop ? "top chosen" : "bottom chosen");
        ASSERT_NO_FATAL_FAILURE(ChooseLayer(chosen));
        const int before = Count(kTop, KIND_SUR);
        ASSERT_NO_FATAL_FAILURE(DrawTheSurface());
        ASSERT_NO_FATAL_FAILURE(ExpectClosed(before, "first"));
        Key(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(Count(kTop, KIND_SUR), before);
        ASSERT_NO_FATAL_FAILURE(ChooseLayer(chosen));
        ASSERT_NO_FATAL_FAILURE(DrawTheSurface());
        ASSERT_NO_FATAL_FAILURE(ExpectClosed(before, "after undo"));
        // Undone and redone, the outline once more: a second surface over the first.
        Key(Qt::Key_Z, Qt::ControlModifier);
        Key(Qt::Key_Y, Qt::ControlModifier);
        ASSERT_EQ(Count(kTop, KIND_SUR), before + 1);
        ASSERT_NO_FATAL_FAILURE(DrawTheSurface());
        ASSERT_NO_FATAL_FAILURE(ExpectClosed(before + 1, "after redo"));
        Key(Qt::Key_Z, Qt::ControlModifier);
        Key(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(Count(kTop, KIND_SUR), before);
    }
}

// J puts a via on the board, O steps the origin of the part being moved: neither item floats, and
// once an undo or the end of the move took it away, a track selected after it can be made a
// surface (編集 > 面化/面分解 asks that nothing floats).
TEST_F(InputAcrossUndoTest, KeysThatPutOrStepAnItemLeaveNothingFloating)
{
    CPart* part = Doc()->GetBoard().GetBoardSheet(LAYER_MAX)->GetHeadPart();
    ASSERT_NE(part, nullptr);
    const CDRect bounds = part->GetBoundingRect();
    const CDPoint partAt((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
    struct Row
    {
        const char* what;
        std::function<void()> steps;
    };
    const std::vector<Row> rows = {
        {"J, then Ctrl+Z",
         [&] {
             const int vias = Count(LAYER_MAX, KIND_VIA);
             Move(OnBoard(kOnBottomTrack));
             Key(Qt::Key_J);
             ASSERT_EQ(Count(LAYER_MAX, KIND_VIA), vias + 1);
             Key(Qt::Key_Z, Qt::ControlModifier);
             ASSERT_EQ(Count(LAYER_MAX, KIND_VIA), vias);
         }},
        {"O on the part being moved, the move ended",
         [&] {
             ClickAt(partAt, Qt::LeftButton, Qt::ControlModifier);
             ASSERT_EQ(Doc()->Select().CountItems(SheetSet::Selection, ID_INPUT_PART), 1);
             Key(Qt::Key_O);
             ClickAt(partAt);
             ClickAt(CDPoint(partAt.x + 2.54, partAt.y));
             ASSERT_TRUE(Doc()->Select().IsSelectionEmpty());
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(Choose("入力", "ライン"));
        ASSERT_NO_FATAL_FAILURE(row.steps());
        ClickAt(OnBoard(kOnTrack), Qt::LeftButton, Qt::ControlModifier);
        ASSERT_FALSE(Doc()->Select().IsSelectionEmpty());
        QAction* convert = MenuItem("編集", "面化/面分解");
        ASSERT_NE(convert, nullptr);
        EXPECT_TRUE(convert->isEnabled());
        Key(Qt::Key_Escape);
        ASSERT_TRUE(Doc()->Select().IsSelectionEmpty());
    }
}

} // namespace input_across_undo
