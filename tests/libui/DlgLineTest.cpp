// Line and arc dialog, run by the items' edit operations with the Qt dialogs installed.

#include "libui/DlgLine.h"
#include "model/items/Arc.h"
#include "model/items/Line.h"
#include "model/sheet/Sheet.h"
#include "platform/RangeText.h"
#include "tests/support/FakeDocument.h"
#include "tests/support/ItemDialogFixture.h"

#include <QComboBox>

namespace {

class DlgLineTest : public ItemDialogFixture
{
protected:
    // These sizes come back in the arrow codes: a start dot gives −100, the negative dot size, and
    // an end arrow gives 200, the arrow length.
    DlgLineTest()
    {
        doc.dims.arrowLength = 200;
        doc.dims.dotSize = 100;
        doc.dims.textSize = 150;
    }
    // Puts a loose item on the board, whose dimension style the dialog shows.
    template <class T> T& OnBoard(T& item)
    {
        // The parent is set before RefreshBoardEntry so the item is entered on this board.
        item.SetParent(&board);
        item.RefreshBoardEntry();
        return item;
    }
    // Home moves to the first entry and each Down to the next, so index 2 picks the third entry.
    static void ChooseType(QWidget* d, int index)
    {
        auto* combo = FindControl<QComboBox>(d, CDlgLine::IdLineType);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
    }

    FakeDocument doc;
    CSheet board{0, 0x1, 0, &doc};
};

TEST_F(DlgLineTest, LineTypeCountsOnlyWithTurretZero)
{
    // With turret 5, choosing a line type in the dialog leaves the stored type at 0.
    CLine line(CDPoint(0, 0), CDPoint(10, 0), 5, 0);
    OnBoard(line);
    OnDialog([](QDialog* d) {
        EXPECT_EQ(Text(d, CDlgLine::IdTurret), "5");
        ChooseType(d, 2);
        EXPECT_EQ(FindControl<QComboBox>(d, CDlgLine::IdLineType)->currentText(), QString::fromUtf8("破線"));
        Shot(d, "line-single");
        Ok(d);
    });
    EXPECT_TRUE(line.InputText(false));
    EXPECT_EQ(line.GetLineType(), 0);

    OnDialog([](QDialog* d) {
        // Once the turret is 0 the same choice is kept, stored as 0x400.
        Type(d, CDlgLine::IdTurret, "0");
        ChooseType(d, 2);
        Ok(d);
    });
    EXPECT_TRUE(line.InputText(false));
    EXPECT_EQ(line.GetTurretNo(), 0);
    EXPECT_EQ(line.GetLineType(), 0x400);

    OnDialog([](QDialog* d) {
        // 121 is out of range: InputText fails and the message gives the accepted range, 0 to 120.
        Type(d, CDlgLine::IdTurret, "121");
        Ok(d);
    });
    EXPECT_FALSE(line.InputText(false));
    EXPECT_EQ(messages.Last().text, platform::IntRangeText(0, 120));
}

TEST_F(DlgLineTest, LengthButtonMakesAnAutomaticLength)
{
    // The Length button copies the shown length, 12.5, into the value and enables Display,
    // checked; the line then carries 0x3000 in its 0x7000 bits.
    CLine line(CDPoint(0, 0), CDPoint(12.5, 0), 1, 0);
    OnBoard(line);
    OnDialog([](QDialog* d) {
        EXPECT_EQ(Text(d, CDlgLine::IdLengthText), "12.5");
        EXPECT_EQ(Text(d, CDlgLine::IdAngleText), QString::fromUtf8("0°"));
        EXPECT_FALSE(Enabled(d, CDlgLine::IdDisplay));
        Click(d, CDlgLine::IdLength);
        EXPECT_EQ(Text(d, CDlgLine::IdValue), "12.5");
        EXPECT_TRUE(Enabled(d, CDlgLine::IdDisplay));
        EXPECT_EQ(State(d, CDlgLine::IdDisplay), Qt::Checked);
        Ok(d);
    });
    EXPECT_TRUE(line.InputText(false));
    EXPECT_EQ(line.GetType() & 0x7000, 0x3000);

    // Any other text is a plain name.
    OnDialog([](QDialog* d) {
        EXPECT_EQ(Text(d, CDlgLine::IdValue), "12.5");
        Type(d, CDlgLine::IdValue, QString::fromUtf8("幅"));
        Ok(d);
    });
    EXPECT_TRUE(line.InputText(false));
    EXPECT_EQ(line.GetType() & 0x7000, 0x1000);
    EXPECT_EQ(line.GetName(), "\x95\x9D"); // 幅 in CP932

    // An empty text removes the name.
    OnDialog([](QDialog* d) {
        Type(d, CDlgLine::IdValue, "");
        Ok(d);
    });
    EXPECT_TRUE(line.InputText(false));
    EXPECT_EQ(line.GetType() & 0x7000, 0);
}

TEST_F(DlgLineTest, FullCircleShowsItsCircumference)
{
    // A full circle of radius 2, start and end angle both 0: its length is 2π × 2 = 12.566371 and
    // its angle 360°.
    CArc arc(CDPoint(0, 0), 2.0, 0.0, 0.0, 0, 1);
    OnBoard(arc);
    OnDialog([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8("円弧の編集"));
        EXPECT_EQ(Text(d, CDlgLine::IdLengthText), "12.566371");
        EXPECT_EQ(Text(d, CDlgLine::IdAngleText), QString::fromUtf8("360°"));
        Click(d, CDlgLine::IdAngle);
        Shot(d, "arc-single");
        Ok(d);
    });
    EXPECT_TRUE(arc.InputText(false));
    EXPECT_EQ(arc.GetType() & 0x7000, 0x5000);
}

TEST_F(DlgLineTest, EndsCarryAnArrowOrADot)
{
    CLine line(CDPoint(0, 0), CDPoint(10, 0), 1, 0);
    OnBoard(line);
    OnDialog([](QDialog* d) {
        // Checking the start dot clears the start arrow, so each end carries either an arrow or a
        // dot.
        Click(d, CDlgLine::IdStartArrow);
        Click(d, CDlgLine::IdStartDot);
        EXPECT_EQ(State(d, CDlgLine::IdStartArrow), Qt::Unchecked);
        Click(d, CDlgLine::IdEndArrow);
        Ok(d);
    });
    EXPECT_TRUE(line.InputText(false));
    EXPECT_EQ(line.GetStartArrow(), -100);
    EXPECT_EQ(line.GetEndArrow(), 200);
    EXPECT_EQ(line.IsArrow(), 4 | 2);

    // On no board there is no dimension style: no arrow codes.
    line.SetParent(nullptr);
    OnDialog([](QDialog* d) {
        EXPECT_EQ(State(d, CDlgLine::IdStartDot), Qt::Checked);
        Ok(d);
    });
    EXPECT_TRUE(line.InputText(false));
    EXPECT_EQ(line.GetStartArrow(), 0);
    EXPECT_EQ(line.GetEndArrow(), 0);
}

TEST_F(DlgLineTest, SeveralItemsLeftUntouchedStayUnchanged)
{
    // Run with multiple set, fields shared by several items show markers ("***", "{LEN}", a
    // partially checked box); fields left at their markers must come back with the values checked
    // below.
    CLine blank;
    OnDialog([](QDialog* d) {
        EXPECT_EQ(Text(d, CDlgLine::IdTurret), "***");
        EXPECT_EQ(Text(d, CDlgLine::IdValue), "***");
        EXPECT_EQ(Text(d, CDlgLine::IdLengthText), "{LEN}");
        EXPECT_EQ(FindControl<QComboBox>(d, CDlgLine::IdLineType)->currentText(), "***");
        EXPECT_EQ(State(d, CDlgLine::IdEndDot), Qt::PartiallyChecked);
        Shot(d, "line-multiple");
        Ok(d);
    });
    EXPECT_TRUE(blank.InputText(true));
    EXPECT_EQ(blank.GetTurretNo(), -1);
    EXPECT_EQ(blank.GetLineType(), 0xE00);
    EXPECT_EQ(blank.GetName(), "");
    EXPECT_DOUBLE_EQ(blank.GetStartPoint().x, 0x2AA);

    // A typed negative turret shows the marker again; a typed turret is taken.
    CArc arcBlank;
    OnDialog([](QDialog* d) {
        // A negative turret means "unchanged" and brings the marker back; the typed 4 is then
        // applied.
        Type(d, CDlgLine::IdTurret, "-1");
        EXPECT_EQ(Text(d, CDlgLine::IdTurret), "***");
        Type(d, CDlgLine::IdTurret, "4");
        Click(d, CDlgLine::IdEndArrow); // indeterminate -> clear
        Ok(d);
    });
    // Runs the dialog directly to edit an arc as one of several items.
    LineDialogData data;
    data.item = &arcBlank;
    data.multiple = true;
    data.editKind = ID_INPUT_ARC;
    EXPECT_TRUE(dialogs.RunLineDialog(data));
    EXPECT_EQ(arcBlank.GetTurretNo(), 4);
    EXPECT_EQ(arcBlank.GetLineType(), 0xE00);
    EXPECT_DOUBLE_EQ(arcBlank.GetStartAngle(), 0x222); // the end dot follows the cleared end arrow
}

} // namespace
