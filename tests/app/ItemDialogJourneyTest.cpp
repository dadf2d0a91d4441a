// An item's dialog on the real window, from a fresh profile and the installed master settings: one
// item taken up with a Ctrl+click, 編集 > 変更... chosen from the menu, OK pressed with nothing
// changed. The board is then the one saved before, byte for byte, with no undo step; one change
// made in the dialog is one undo step, which gives the board before back.

#include "app/ChildFrame.h"
#include "app/VELTAView.h"
#include "document/VELTADoc.h"
#include "document/board/Board.h"
#include "document/board/BoardValues.h"
#include "document/file/DocumentFile.h"
#include "document/select/Selection.h"
#include "document/undo/UndoStore.h"
#include "libui/DialogBuilder.h"
#include "libui/DlgText.h"
#include "model/items/Land.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/sheet/Sheet.h"
#include "platform/FontRecord.h"
#include "tests/app/UserFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/StrokeFont.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>

// Named: the unity build puts this file beside others with helpers of the same names.
namespace item_dialog_journey {

using namespace apptest;

constexpr int kTop = 0; // 部品面

using testing_support::FileBytes;

// A stroke text whose font record is the stroke sizes alone, its other fields 0, as boards made
// elsewhere hold it.
CText StrokeText(Board& board, const char* string, const CDPoint& at)
{
    CText text(string, at, board.GetDefaultLineTurret());
    text.SetFontRecord(testing_support::StrokeFont(200, 150, 30));
    return text;
}

// One item of each kind the dialog edits, apart from the others, on the master's 2.54 mm grid.
const CDPoint kStroke(10.16, 10.16);
const CDPoint kTrueType(10.16, 30.48);
const CDPoint kLand(40.64, 10.16);
const CDPoint kTrack[2] = {CDPoint(40.64, 30.48), CDPoint(60.96, 30.48)};
const CDPoint kVia(71.12, 10.16);

struct Row
{
    const char* name;
    CDPoint click; // where the item is taken up
};

class ItemDialogJourneyTest : public InstalledUserFixture
{
protected:
    void SetUp() override
    {
        InstalledUserFixture::SetUp();
        folder = root / "projects" / "dialog";
        file = folder / "dialog.vbd";
        MakeBoard(folder, file.filename().string(), 0, [](CVELTADoc& doc) {
            Board& board = doc.GetBoard();
            CSheet& top = *board.GetBoardSheet(kTop);
            top.NewText(StrokeText(board, "VELTA", kStroke));
            top.NewText(CText("TT", kTrueType, 0));
            top.NewLand(kLand, board.GetDefaultLandTurret());
            top.NewLine(kTrack[0], kTrack[1], board.GetDefaultLineTurret(), 0);
            board.GetBoardSheet(LAYER_MAX)->NewVia(kVia, 1, 0);
        });
        ASSERT_NO_FATAL_FAILURE(OpenBoardWindow(file));
    }

    // Ctrl+S: the bytes of the board as the window holds it now.
    std::string Save() { return SaveWithKeys(file); }

    // The item at the point taken up alone, 編集 > 変更..., the dialog's steps, then OK.
    void Modify(const CDPoint& at, const std::function<void(QDialog*)>& steps = {})
    {
        ClickAt(at, Qt::LeftButton, Qt::ControlModifier);
        ASSERT_EQ(Doc()->Select().CountItems(SheetSet::Selection, 0), 1);
        bool closed = false;
        WhenDialog([&](QDialog* d) {
            if (steps)
                steps(d);
            Click(d, CDialogBuilder::IdOk);
            closed = !d->isVisible();
        });
        ASSERT_TRUE(Choose("編集", "変更...")) << "編集 > 変更...";
        ASSERT_TRUE(opened);
        EXPECT_TRUE(closed) << "the dialog refused OK";
        EXPECT_TRUE(Doc()->Select().IsSelectionEmpty());
    }

    fs::path folder;
    fs::path file;
};

class UnchangedDialogTest : public ItemDialogJourneyTest, public testing::WithParamInterface<Row>
{
};

TEST_P(UnchangedDialogTest, OkWithNothingChangedLeavesTheBoardAsItWas)
{
    const std::string before = Save();
    ASSERT_NO_FATAL_FAILURE(Modify(GetParam().click));
    EXPECT_FALSE(Doc()->Undo().CanUndo()) << "an undo step for nothing";
    const std::string after = Save();
    EXPECT_TRUE(after == before) << "the board changed: " << after.size() << " bytes, " << before.size()
                                 << " before";
}

const Row kRows[] = {
    {"StrokeText", CDPoint(kStroke.x + 0.5, kStroke.y + 0.5)},
    {"TrueTypeText", CDPoint(kTrueType.x + 0.5, kTrueType.y + 0.5)},
    {"Land", kLand},
    {"Track", CDPoint((kTrack[0].x + kTrack[1].x) / 2, kTrack[0].y)},
    {"Via", kVia},
};

INSTANTIATE_TEST_SUITE_P(Items, UnchangedDialogTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// The stroke text's string changed in its dialog: one undo step, which gives back the board saved
// before.
TEST_F(ItemDialogJourneyTest, AChangedTextIsOneUndoStep)
{
    const std::string before = Save();
    ASSERT_NO_FATAL_FAILURE(Modify(CDPoint(kStroke.x + 0.5, kStroke.y + 0.5), [](QDialog* d) {
        TypeInto(FindControl<QLineEdit>(d, CDlgText::IdText), "VELTB");
    }));
    const std::string after = Save();
    EXPECT_FALSE(after == before);
    ASSERT_TRUE(Choose("編集", "元に戻す")) << "nothing to undo";
    EXPECT_FALSE(Doc()->Undo().CanUndo()) << "more than one undo step";
    EXPECT_TRUE(Save() == before) << "undo did not give back the board before";
}

// The stroke text given another entry of the text-size table of the same sizes: the entry it follows
// is part of the text, so the change is one undo step; undo gives back the board before it and
// redo the board after it, which a fresh open keeps.
TEST_F(ItemDialogJourneyTest, AStrokeTextGivenAnEntryOfTheSameSizeIsOneUndoStep)
{
    // Entry 2 of the text-size table made the same as entry 1, in the settings file beside the
    // board (read by a fresh open) and in the board the window holds.
    const int first = 1;
    const int second = 2;
    const fs::path settings = folder / "velta.bpf";
    std::string text = FileBytes(settings);
    const std::string::size_type entry = text.find("\n 2 : 2 : 1.00 : 1.00 : 0.25 ;");
    ASSERT_NE(entry, std::string::npos) << "the master's text-size table has changed";
    text.replace(entry, 30, "\n 2 : 2 : 0.80 : 0.80 : 0.20 ;");
    {
        std::ofstream out(settings, std::ios::binary | std::ios::trunc);
        out << text;
    }
    Board& board = Doc()->GetBoard();
    board.Values().textSizes[second] = board.GetTextSize(first);
    const CDPoint at(kStroke.x + 0.5, kStroke.y + 0.5);
    auto table = [](int entry) {
        return [entry](QDialog* d) {
            TypeInto(FindControl<QLineEdit>(d, CDlgText::IdTable), std::to_string(entry).c_str());
        };
    };
    ASSERT_NO_FATAL_FAILURE(Modify(at, table(first)));
    const std::string before = Save();
    const std::size_t steps = Doc()->Undo().GetUndoHistory().size();
    ASSERT_NO_FATAL_FAILURE(Modify(at, table(second)));
    const std::string after = Save();
    EXPECT_FALSE(after == before) << "the entry was not kept";
    EXPECT_GT(Doc()->Undo().GetUndoHistory().size(), steps) << "the change was not recorded";
    ASSERT_TRUE(Choose("編集", "元に戻す")) << "nothing to undo";
    EXPECT_EQ(Doc()->Undo().GetUndoHistory().size(), steps) << "more than one undo step";
    EXPECT_TRUE(Save() == before) << "undo did not give back the board before";
    ASSERT_TRUE(Choose("編集", "やり直し")) << "nothing to redo";
    EXPECT_TRUE(Save() == after) << "redo did not give back the board after";

    const fs::path copy = folder / "fresh.vbd";
    {
        CVELTADoc fresh;
        ASSERT_TRUE(fresh.File().OnOpenDocument(apptest::Cp(file)));
        fresh.SetViewRect(Doc()->GetViewRect());
        ASSERT_TRUE(fresh.File().OnSaveDocument(apptest::Cp(copy)));
    }
    EXPECT_TRUE(FileBytes(copy) == after) << "a fresh open saves the board otherwise";
}

} // namespace item_dialog_journey
