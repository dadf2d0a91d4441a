// The design rule check as the frame runs it: the command shows its dialog, OK runs the check
// on the board and says what it found; Cancel runs nothing.

#include "dialogs/DlgDrc.h"
#include "document/select/Selection.h"
#include "document/undo/UndoStore.h"
#include "libui/DialogBuilder.h"
#include "model/items/Line.h"
#include "platform/J.h"
#include "platform/Messages.h"
#include "tests/app/AppFixture.h"
#include "tests/app/UserFixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QTest>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace apptest;

class DrcCommandTest : public AppCommandFixture
{
protected:
    CVELTADoc* OpenBoard() { return OpenBoardFile("check.vbd"); }
};

TEST_F(DrcCommandTest, TheCommandRunsTheDialogAndTheCheck)
{
    profile.SetInt("Tool", "DRCView", 0);
    Start();
    frame->show();
    CVELTADoc* doc = OpenBoard();
    ASSERT_NE(doc, nullptr);
    // Two tracks too close on the first wiring layer.
    const int first = doc->GetBoard().GetWireLayer(1);
    doc->GetBoard().GetBoardSheet(first)->NewLine(CDPoint(10, 70), CDPoint(60, 70), 2, 0);
    doc->GetBoard().GetBoardSheet(first)->NewLine(CDPoint(10, 70.3), CDPoint(60, 70.3), 2, 0);
    EXPECT_TRUE(Enabled(ID_DESIGN_RULE_CHECK));

    bool shown = false;
    OnDialog([&shown](QDialog* d) {
        shown = qobject_cast<CDlgDrc*>(d) != nullptr;
        if (const char* shots = std::getenv("VELTA_SCREENSHOTS"))
            d->grab().save(QString::fromLocal8Bit(shots) + "/drc-dialog.png");
        Click(d, CDialogBuilder::IdOk);
    });
    frame->OnCommand(ID_DESIGN_RULE_CHECK);
    EXPECT_TRUE(shown);
    ASSERT_GE(messages.Count(), 1u);
    EXPECT_NE(messages.Last().text.find(_J("エラー個所")), std::string::npos) << messages.Last().text;
    EXPECT_EQ(messages.Last().type & MB_ICONMASK, MB_ICONEXCLAMATION);
    EXPECT_TRUE(fs::exists(root / "boards" / "check.log"));
    EXPECT_TRUE(doc->Undo().CanUndo());
    EXPECT_FALSE(doc->IsBusy());
    if (const char* shots = std::getenv("VELTA_SCREENSHOTS")) {
        // The markers as the user sees them once the output layer is shown.
        for (SheetSet set : kSheetSets)
            doc->Select().GetSetSheet(set, 114)->GetLayerPoint()->display = 1;
        doc->GetBoard().BuildLayerLists();
        frame->resize(900, 700);
        frame->repaint();
        QApplication::processEvents();
        frame->grab().save(QString::fromLocal8Bit(shots) + "/drc-board.png");
    }

    // Cancel: no check, no message.
    messages.Clear();
    OnDialog([](QDialog* d) { Click(d, CDialogBuilder::IdCancel); });
    frame->OnCommand(ID_DESIGN_RULE_CHECK);
    EXPECT_TRUE(opened);
    EXPECT_EQ(messages.Count(), 0u);
}

// Boxes recorded with the override cursor that stood while each was up.
class CursorSeeingMessages : public platform::RecordingMessages
{
public:
    int Show(const std::string& text, const std::string& caption, unsigned type) override
    {
        const QCursor* cursor = QApplication::overrideCursor();
        waiting.push_back(cursor && cursor->shape() == Qt::WaitCursor);
        return RecordingMessages::Show(text, caption, type);
    }
    std::vector<bool> waiting;
};

class DrcCursorTest : public UserFixture
{
protected:
    void SetUp() override
    {
        UserFixture::SetUp();
        platform::SetMessageService(&boxes);
    }
    void TearDown() override
    {
        UserFixture::TearDown();
        platform::SetMessageService(nullptr);
    }
    CursorSeeingMessages boxes;
};

// The wait cursor covers the work only: every box the check shows (the question about an output
// layer that holds markers, the result) is read with the normal cursor, and none is left behind.
TEST_F(DrcCursorTest, NoBoxOfTheCheckShowsUnderTheWaitCursor)
{
    struct Row
    {
        const char* name;
        double gap; // between two tracks of 2 mm on the first wiring layer
        std::vector<const char*> boxes; // what the boxes of the second run say, in part
    };
    const Row rows[] = {
        {"clean", 10.0, {"チェックＯＫ"}},
        {"too close", 0.3, {"出力先のレイヤにはデータがあります", "エラー個所"}},
    };
    profile.SetInt("Tool", "DRCView", 0);
    Start();
    ShowActiveFrame();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CVELTADoc* doc = OpenBoardFile(std::string(row.gap < 1 ? "close" : "apart") + ".vbd");
        ASSERT_NE(doc, nullptr);
        const int first = doc->GetBoard().GetWireLayer(1);
        doc->GetBoard().GetBoardSheet(first)->NewLine(CDPoint(10, 70), CDPoint(60, 70), 2, 0);
        doc->GetBoard().GetBoardSheet(first)->NewLine(CDPoint(10, 70 + row.gap), CDPoint(60, 70 + row.gap), 2, 0);
        // Twice: the second run finds the markers of the first on its output layer.
        for (int run = 0; run < 2; ++run) {
            boxes.Clear();
            boxes.waiting.clear();
            WhenDialog([](QDialog* d) { Click(d, CDialogBuilder::IdOk); });
            ASSERT_TRUE(Choose("ツール", "デザインルールチェック..."));
            ASSERT_TRUE(opened);
            ASSERT_FALSE(boxes.Texts().empty());
            EXPECT_EQ(boxes.waiting, std::vector<bool>(boxes.Count(), false)) << "run " << run;
            EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "run " << run;
        }
        ASSERT_EQ(boxes.Count(), row.boxes.size());
        for (std::size_t i = 0; i < row.boxes.size(); ++i)
            EXPECT_NE(boxes.Entries()[i].text.find(platform::JLiteral(row.boxes[i])), std::string::npos)
                << boxes.Entries()[i].text;
    }
}

} // namespace
