// The main window as a user meets it: message boxes open over it wherever it stands on the
// screen, and the status bar forgets the last board once every board is closed.

#include "app/ChildFrame.h"
#include "app/VELTAView.h"
#include "dialogs/DlgFind.h"
#include "libui/DialogBuilder.h"
#include "platform/qt/QtMessages.h"
#include "tests/app/UserFixture.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QTest>

// Named: the unity build puts this file beside others with helpers of the same names.
namespace frame_user {

using namespace apptest;

class FrameUserTest : public UserFixture
{
protected:
    void SetUp() override
    {
        UserFixture::SetUp();
        Start();
        ShowActiveFrame();
        ASSERT_NE(OpenBoardFile("frame.vbd"), nullptr);
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    }
    void TearDown() override
    {
        platform::SetMessageService(&messages);
        UserFixture::TearDown();
    }

    CVELTAView* View() const { return frame->ActiveChild() ? frame->ActiveChild()->GetView() : nullptr; }
    QString Pane(const char* name) const
    {
        auto* pane = frame->statusBar()->findChild<QLabel*>(name);
        return pane ? pane->text() : QStringLiteral("(no pane)");
    }
};

// The main window small, in the screen's top left corner (the screen's middle outside it): a box
// that asks about the board, after a find that missed, opens over the window, also while another
// program is the active one.
TEST_F(FrameUserTest, MessageBoxesOpenOverTheMainWindow)
{
    platform::QtMessages boxes;
    platform::SetMessageService(&boxes);
    const QRect screen = frame->screen()->availableGeometry();
    frame->move(screen.topLeft());
    frame->resize(frame->minimumSizeHint().width(), screen.height() / 2 - 40);
    QApplication::processEvents();
    const QRect window = frame->frameGeometry();
    ASSERT_FALSE(window.contains(screen.center())) << "the window must leave the screen's middle free";

    struct Row
    {
        const char* what;
        bool programInBackground;
    };
    for (const Row& row : {Row{"the program active", false}, Row{"another program active", true}}) {
        SCOPED_TRACE(row.what);
        QPoint centre;
        bool shown = false;
        auto answer = [&](QDialog* besides) {
            WhenDialog(
                [&](QDialog* box) {
                    shown = qobject_cast<QMessageBox*>(box) != nullptr;
                    centre = box->frameGeometry().center();
                    QTest::keyClick(box, Qt::Key_Return);
                },
                besides);
        };
        if (!row.programInBackground) {
            WhenDialog([&](QDialog* find) {
                answer(find);
                QTest::keyClicks(FindControl<QComboBox>(find, CDlgFind::IdText), "nowhere");
                Click(find, CDialogBuilder::IdOk);
            });
            ASSERT_TRUE(Choose("編集", "検索..."));
        } else {
            // The find text is kept; the next find runs while another window has the focus, as
            // when the program answers a command from outside.
            QWidget other;
            other.setGeometry(screen.center().x(), screen.center().y(), 100, 100);
            other.show();
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
            other.hide();
            QApplication::processEvents();
            ASSERT_EQ(QApplication::activeWindow(), nullptr) << "the program's window is still active";
            answer(nullptr);
            ASSERT_TRUE(Choose("編集", "次を検索"));
        }
        EXPECT_TRUE(shown);
        EXPECT_TRUE(window.contains(centre))
            << "box centre " << centre.x() << ", " << centre.y() << " outside the window";
    }
}

TEST_F(FrameUserTest, ClosingEveryBoardClearsTheBoardPanes)
{
    // The board's texts: the size of the board, the cursor's position and a prompt.
    ASSERT_TRUE(Choose("入力", "ライン"));
    QTest::mouseMove(View()->viewport(), View()->viewport()->rect().center());
    QApplication::processEvents();
    ASSERT_FALSE(Pane("SheetSize").isEmpty());
    ASSERT_FALSE(Pane("blank").isEmpty());

    ASSERT_TRUE(Choose("ﾌｧｲﾙ", "すべて閉じる"));
    ASSERT_EQ(BoardCount(), 0);
    EXPECT_EQ(Pane("blank"), QString());
    EXPECT_EQ(Pane("SheetSize"), QString());
    EXPECT_EQ(Pane("message"), QString::fromUtf8("レディ"));
    // The clock goes on.
    EXPECT_FALSE(Pane("Time").isEmpty());
}

} // namespace frame_user
