// Editing the turret table as a user does, on the real window from a fresh profile and the
// installed master settings: 設定 > タレット設定 on a new board, a row chosen and its 外寸 cell
// clicked, a value typed that is no size, Return, Return again. What the grid shows is checked on
// pictures of it.

#include "controls/GfxInPlaceEdit.h"
#include "controls/GfxListCtrl.h"
#include "dialogs/DlgTurretTable.h"
#include "tests/app/Pictures.h"
#include "tests/app/UserFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QTest>

#include <string>

// Named: the unity build puts this file beside others with helpers of the same names.
namespace table_edit_journey {

using namespace apptest;

class TableEditJourneyTest : public InstalledUserFixture
{
protected:
    // The grid's column under a header caption; -1 when there is none.
    static int ColumnOf(CGfxListCtrl* grid, const char* caption)
    {
        for (int c = 0; c < grid->GetColumnCount(); ++c)
            if (grid->model()->headerData(c, Qt::Horizontal).toString() == QString::fromUtf8(caption))
                return c;
        return -1;
    }
    static QImage Shown(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

// A value typed past the width of its cell stays in the cell: the editor grows toward the grid's
// edge, its text does not go there. The value is no size: Return refuses it and the cell keeps its
// size; Return once more opens the editor over the cell again, holding that size.
TEST_F(TableEditJourneyTest, ARefusedSizeStaysInItsCellAndReturnEditsItAgain)
{
    ASSERT_NO_FATAL_FAILURE(StartANewBoard("table"));
    bool shown = false;
    WhenDialog([&](QDialog* d) {
        ASSERT_NE(dynamic_cast<CDlgTurretTable*>(d), nullptr);
        auto* grid = d->findChild<CGfxListCtrl*>();
        ASSERT_NE(grid, nullptr);
        const int outer = ColumnOf(grid, "外寸");
        const int number = ColumnOf(grid, "No");
        ASSERT_GE(outer, 0);
        ASSERT_GE(number, 0);
        const QRect cell = grid->visualRect(grid->model()->index(0, outer));
        std::string kept;
        grid->GetCellText(0, outer, kept);

        // The first row chosen by its number, then its 外寸 cell clicked: the editor opens there.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->visualRect(grid->model()->index(0, number)).center());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        auto* edit = qobject_cast<CGfxInPlaceEdit*>(grid->GetEditor());
        ASSERT_NE(edit, nullptr) << "the click did not open the cell's editor";
        Key(Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), "abcdefgh");
        ASSERT_EQ(edit->text(), "abcdefgh");
        const QImage typed = Shown(grid->viewport());
        KeepScreenshot(Shown(d), "turret-typed");
        const QRect ink = InkBounds(typed, edit->geometry(), OnPaper());
        ASSERT_FALSE(ink.isNull());
        EXPECT_GE(ink.left(), cell.left());
        EXPECT_LE(ink.left(), cell.right()) << "the typed value left its cell for the grid's edge";

        // Refused: the cell shows its size again.
        Key(Qt::Key_Return);
        std::string after;
        grid->GetCellText(0, outer, after);
        EXPECT_EQ(after, kept);
        EXPECT_TRUE(!grid->GetEditor() || !grid->GetEditor()->isVisible()) << "the editor stayed open";

        // Return: the editor over the cell, the kept size in it where the cell shows it.
        Key(Qt::Key_Return);
        auto* again = qobject_cast<CGfxInPlaceEdit*>(grid->GetEditor());
        ASSERT_NE(again, nullptr) << "Return did not open the editor again";
        KeepScreenshot(Shown(d), "turret-return");
        EXPECT_EQ(again->text().toStdString(), kept);
        EXPECT_GE(again->geometry().left(), cell.left());
        EXPECT_LE(again->geometry().right(), cell.right());
        const QRect value = InkBounds(Shown(grid->viewport()), again->geometry(), OnPaper());
        EXPECT_TRUE(cell.contains(value)) << "the value is not shown in its cell";
        shown = true;
        Key(Qt::Key_Escape);
    });
    ASSERT_TRUE(Choose("設定", "タレット設定..."));
    EXPECT_TRUE(opened);
    EXPECT_TRUE(shown);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
}

} // namespace table_edit_journey
