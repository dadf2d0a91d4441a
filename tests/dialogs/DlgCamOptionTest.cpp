// CAM option dialog: which fields may be left empty, the range checks, the slot method and its
// separate-file option, and that only OK hands the records back.

#include "dialogs/DlgCamOption.h"
#include "libui/SpinButton.h"
#include "platform/J.h"
#include "platform/RangeText.h"
#include "tests/dialogs/DialogFixture.h"

namespace {

using CamOptionDlg = CDlgCamOption;

// Photo record with every code the dialog shows. photo is set to 1 only to check that an unshown
// field passes through.
tagGERBAR StandardPhoto()
{
    tagGERBAR g;
    g.drawCode = "D01";
    g.moveCode = "D02";
    g.flashCode = "D03";
    g.linearCode = "G01";
    g.cwCode = "G02";
    g.ccwCode = "G03";
    g.headerText = "G04 board*";
    g.endCode = "M00";
    g.apertureCode = "D";
    g.photo = 1;
    return g;
}

// longHoleMode 2 selects the third slot radio button (IdSlotRound + 2). holeSplit 1 ticks the
// separate-file box. hitType is not shown by the dialog.
tagGERBAR StandardDrill()
{
    tagGERBAR g;
    g.longHoleMode = 2;
    g.rectAsLong = 1;
    g.holeSplit = 1;
    g.toolDigits = 2;
    g.drillLife = 3000;
    g.testCoupon = 100;
    g.testCouponEvery = 5;
    g.hitType = 3;
    return g;
}

class DlgCamOptionTest : public DialogFixture
{
protected:
    // Both records are set before show because the tests read the fields straight after opening.
    void Open(CamOptionDlg& dialog)
    {
        dialog.m_photo = StandardPhoto();
        dialog.m_drill = StandardDrill();
        dialog.show();
    }
};

// The slot radio's offset from IdSlotRound becomes longHoleMode, so clicking +4 stores 4.
// holeSplit stays 1 because +4 is not the round substitute.
TEST_F(DlgCamOptionTest, ShowsBothRecordsAndStoresTrimmedCodesAtOk)
{
    CamOptionDlg dialog;
    Open(dialog);
    Shot(&dialog, "cam-option");
    EXPECT_EQ(Text(&dialog, CamOptionDlg::IdShutterOpen), "D01");
    EXPECT_EQ(Text(&dialog, CamOptionDlg::IdShutterClose), "D02");
    EXPECT_EQ(Text(&dialog, CamOptionDlg::IdHeader), "G04 board*");
    EXPECT_EQ(Text(&dialog, CamOptionDlg::IdProgramStop), "M00");
    EXPECT_EQ(Text(&dialog, CamOptionDlg::IdDCodePrefix), "D");
    EXPECT_EQ(State(&dialog, CamOptionDlg::IdSlotRound + 2), Qt::Checked);
    EXPECT_EQ(State(&dialog, CamOptionDlg::IdRectAsLong), Qt::Checked);
    EXPECT_EQ(State(&dialog, CamOptionDlg::IdSeparateSlots), Qt::Checked);
    EXPECT_TRUE(Enabled(&dialog, CamOptionDlg::IdSeparateSlots));
    EXPECT_EQ(Text(&dialog, CamOptionDlg::IdToolDigits), "2");
    EXPECT_EQ(Text(&dialog, CamOptionDlg::IdDrillLife), "3000");
    EXPECT_EQ(Text(&dialog, CamOptionDlg::IdCoupon), "100");
    EXPECT_EQ(Text(&dialog, CamOptionDlg::IdCouponEvery), "5");

    // Blanks around a code are removed at OK, so "  D11 " is stored as "D11".
    Type(&dialog, CamOptionDlg::IdShutterOpen, "  D11 ");
    // A tab cannot be typed into a field; a pasted one is trimmed like a blank.
    Edit(&dialog, CamOptionDlg::IdLinear)->setText("\tG01 ");
    Type(&dialog, CamOptionDlg::IdHeader, QString::fromUtf8("G04 基板*  "));
    Click(&dialog, CamOptionDlg::IdSlotRound + 4);
    Click(&dialog, CamOptionDlg::IdRectAsLong);
    Type(&dialog, CamOptionDlg::IdToolDigits, "3");
    Type(&dialog, CamOptionDlg::IdDrillLife, "50000");
    Type(&dialog, CamOptionDlg::IdCoupon, "0");
    Type(&dialog, CamOptionDlg::IdCouponEvery, "20");
    Ok(&dialog);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_EQ(dialog.m_photo.drawCode, "D11");
    EXPECT_EQ(dialog.m_photo.linearCode, "G01");
    // The non-ASCII header is stored trimmed and in the program's text form.
    EXPECT_EQ(dialog.m_photo.headerText, _J("G04 基板*"));
    EXPECT_EQ(dialog.m_photo.flashCode, "D03");
    EXPECT_EQ(dialog.m_drill.longHoleMode, 4);
    EXPECT_EQ(dialog.m_drill.rectAsLong, 0);
    EXPECT_EQ(dialog.m_drill.holeSplit, 1);
    EXPECT_EQ(dialog.m_drill.toolDigits, 3);
    EXPECT_EQ(dialog.m_drill.drillLife, 50000);
    EXPECT_EQ(dialog.m_drill.testCoupon, 0);
    EXPECT_EQ(dialog.m_drill.testCouponEvery, 20);
    // Fields the dialog does not show come back as they went in.
    EXPECT_EQ(dialog.m_photo.photo, 1);
    EXPECT_EQ(dialog.m_drill.hitType, 3);
}

// Header, program stop and both arc codes may be empty or blank. Flash, shutter, linear and prefix
// codes may not. Tool digits must be 1 to 3, drill life and coupon 0 to 50000, and the coupon
// interval 0 to 20. An empty drill life counts as out of range. Each row uses a fresh dialog so
// that only one field is wrong.
TEST_F(DlgCamOptionTest, EmptyCodesAndOutOfRangeNumbersAtOk)
{
    const std::string blank = _J("無効な空白があります。");
    const struct
    {
        int id;
        const char* typed;
        std::string message; // empty: accepted
    } rows[] = {
        {CamOptionDlg::IdHeader, "", ""},
        {CamOptionDlg::IdProgramStop, "", ""},
        {CamOptionDlg::IdClockwise, "", ""},
        {CamOptionDlg::IdCounterClockwise, " ", ""},
        {CamOptionDlg::IdFlash, "", blank},
        {CamOptionDlg::IdFlash, "   ", blank},
        {CamOptionDlg::IdShutterOpen, "", blank},
        {CamOptionDlg::IdShutterClose, "", blank},
        {CamOptionDlg::IdLinear, "", blank},
        {CamOptionDlg::IdDCodePrefix, " ", blank},
        {CamOptionDlg::IdToolDigits, "4", platform::IntRangeText(1, 3)},
        {CamOptionDlg::IdToolDigits, "0", platform::IntRangeText(1, 3)},
        {CamOptionDlg::IdToolDigits, "1", ""},
        {CamOptionDlg::IdDrillLife, "50001", platform::IntRangeText(0, 50000)},
        {CamOptionDlg::IdDrillLife, "", platform::IntRangeText(0, 50000)},
        {CamOptionDlg::IdCoupon, "50001", platform::IntRangeText(0, 50000)},
        {CamOptionDlg::IdCouponEvery, "21", platform::IntRangeText(0, 20)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.id) + " '" + row.typed + "'");
        messages.Clear();
        CamOptionDlg dialog;
        Open(dialog);
        Type(&dialog, row.id, row.typed);
        Ok(&dialog);
        // An accepted row closes the dialog without a message.
        if (row.message.empty()) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(messages.Count(), 0u);
            continue;
        }
        // A refused row keeps the dialog open with exactly one message.
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Last().text, row.message);
        // The field to mend has the focus.
        EXPECT_EQ(dialog.focusWidget(), FindControl(&dialog, row.id));
    }
}

// IdSlotRound itself is the round substitute, and it disables the separate-file box. Another
// method enables the box again. Choosing the round substitute at OK stores holeSplit 0, even
// though the box is still ticked.
TEST_F(DlgCamOptionTest, RoundSubstituteDisablesAndClearsTheSeparateSlotFile)
{
    CamOptionDlg dialog;
    Open(dialog);
    ASSERT_EQ(State(&dialog, CamOptionDlg::IdSeparateSlots), Qt::Checked);
    Click(&dialog, CamOptionDlg::IdSlotRound);
    EXPECT_FALSE(Enabled(&dialog, CamOptionDlg::IdSeparateSlots));
    Click(&dialog, CamOptionDlg::IdSlotRound + 1);
    EXPECT_TRUE(Enabled(&dialog, CamOptionDlg::IdSeparateSlots));
    Click(&dialog, CamOptionDlg::IdSlotRound);
    Ok(&dialog);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_drill.longHoleMode, 0);
    EXPECT_EQ(dialog.m_drill.holeSplit, 0);

    // A record that already holds the round substitute shows the option disabled.
    CamOptionDlg again;
    // holeSplit 1 alone still shows the box disabled, because the record's slot method is the
    // round one.
    again.m_drill.holeSplit = 1;
    again.show();
    EXPECT_EQ(State(&again, CamOptionDlg::IdSlotRound), Qt::Checked);
    EXPECT_FALSE(Enabled(&again, CamOptionDlg::IdSeparateSlots));
}

// The digit field is kept within 1 to 3.
TEST_F(DlgCamOptionTest, TheDigitCountKeepsToOneToThree)
{
    // A default record has no digit count: the field shows the lowest, and OK stores it.
    CamOptionDlg fresh;
    fresh.m_photo = StandardPhoto();
    fresh.show();
    EXPECT_EQ(Text(&fresh, CamOptionDlg::IdToolDigits), "1");
    Ok(&fresh);
    ASSERT_EQ(fresh.result(), QDialog::Accepted);
    EXPECT_EQ(fresh.m_drill.toolDigits, 1);

    CamOptionDlg dialog;
    Open(dialog);
    auto* spin = FindControl<CSpinButton>(&dialog, CamOptionDlg::IdToolDigitsSpin);
    ASSERT_NE(spin, nullptr);
    // From the record's 2, two steps up stop at 3. Four steps down from 3 then stop at 1.
    spin->Click(+1);
    spin->Click(+1);
    EXPECT_EQ(Text(&dialog, CamOptionDlg::IdToolDigits), "3");
    for (int i = 0; i < 4; ++i)
        spin->Click(-1);
    EXPECT_EQ(Text(&dialog, CamOptionDlg::IdToolDigits), "1");
}

// Edit copies the records back to the caller only when OK is accepted. same compares the fields
// these steps change.
TEST_F(DlgCamOptionTest, OnlyOkHandsTheRecordsBack)
{
    const tagGERBAR photo = StandardPhoto();
    const tagGERBAR drill = StandardDrill();
    tagGERBAR callerPhoto = photo;
    tagGERBAR callerDrill = drill;
    auto same = [](const tagGERBAR& a, const tagGERBAR& b) {
        return a.drawCode == b.drawCode && a.flashCode == b.flashCode && a.headerText == b.headerText &&
               a.endCode == b.endCode && a.longHoleMode == b.longHoleMode && a.holeSplit == b.holeSplit &&
               a.toolDigits == b.toolDigits && a.drillLife == b.drillLife;
    };

    // Cancel after edits and after a refused OK that had already read some fields.
    OnDialog([](QDialog* d) {
        Type(d, CamOptionDlg::IdHeader, "");
        Type(d, CamOptionDlg::IdFlash, "");
        Click(d, CamOptionDlg::IdSlotRound);
        Type(d, CamOptionDlg::IdDrillLife, "7");
        Ok(d);
        ASSERT_TRUE(d->isVisible());
        Click(d, CDialogBuilder::IdCancel);
    });
    // Edit returns false on Cancel. opened shows that the modal step really ran.
    EXPECT_FALSE(CamOptionDlg::Edit(callerPhoto, callerDrill));
    EXPECT_TRUE(opened);
    EXPECT_FALSE(stayedOpen);
    EXPECT_TRUE(same(callerPhoto, photo));
    EXPECT_TRUE(same(callerDrill, drill));

    OnDialog([](QDialog* d) {
        Type(d, CamOptionDlg::IdProgramStop, "M02");
        Ok(d);
    });
    EXPECT_TRUE(CamOptionDlg::Edit(callerPhoto, callerDrill));
    EXPECT_EQ(callerPhoto.endCode, "M02");
    // Fields left alone keep the caller's values, so the tool digits are still 2.
    EXPECT_EQ(callerDrill.toolDigits, 2);
}

} // namespace
