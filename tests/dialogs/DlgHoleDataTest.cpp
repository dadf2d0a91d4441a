// The hole-diameter data dialog: hole kinds from the tool table of the chosen layers, symbols
// carried over from the saved rows, the error-code row, and the refusals of OK.

#include "dialogs/DlgHoleData.h"
#include "libui/CheckListBox.h"
#include "libui/DlgLayerSel.h"
#include "platform/J.h"
#include "platform/RangeText.h"
#include "tests/dialogs/TableDialogFixture.h"
#include "tests/support/FakeLayerSource.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

// Builds one tool-table entry from a hole type, diameter, width, radius and hit count.
tagTCODE Tool(int type, double d, double w, double r, int hits)
{
    tagTCODE code;
    code.holeType = type;
    code.diameter = d;
    code.width = w;
    code.radius = r;
    code.hitCount = hits;
    return code;
}

class DlgHoleDataTest : public TableDialogFixture
{
protected:
    // Layers 5 and 7 (indices 4 and 6) are the target layers. The dialog's kind lookup is replaced
    // by a lambda that records the flags and mask of each call and returns whatever kinds holds at
    // that moment, so a test can change kinds before anything makes the dialog ask again.
    void SetUp() override
    {
        TableDialogFixture::SetUp();
        kinds = {Tool(1, 0.8, 0, 0, 12), Tool(0x10, 1.0, 2.0, 0.5, 3), Tool(0x21, 1.5, 2.5, 0.25, 1)};
        dialog.m_layerNames = OutputLayerNames(doc->GetBoard());
        dialog.m_layers[4] = 1;
        dialog.m_layers[6] = 1;
        dialog.m_holeKinds = [this](const std::array<int, 128>& flags, int mask) {
            calls.emplace_back(flags, mask);
            return kinds;
        };
    }
    CGfxListCtrl* List() { return dialog.List(); }
    void TypeNumber(int id, const QString& text) { FindControl<QLineEdit>(&dialog, id)->setText(text); }
    // Converts the last message from CP932 to a QString. It returns an empty QString when there
    // are no messages, which lets a test compare against "accepted, no message".
    QString LastText()
    {
        return messages.Count() ? platform::Cp932ToQString(messages.Last().text) : QString();
    }

    std::vector<tagTCODE> kinds;
    std::vector<std::pair<std::array<int, 128>, int>> calls;
    FakeLayerSource layerSource;
    // The dialog is declared after layerSource, so layerSource is already constructed when the
    // dialog is built on it.
    CDlgHoleData dialog{layerSource};
};

TEST_F(DlgHoleDataTest, TheRowsShowTheKindsOfTheTargetLayersWithTheirCounts)
{
    Show(dialog);
    // The kinds are asked for exactly once when the dialog is shown, with the flags of the two
    // target layers.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].second, 240);
    EXPECT_EQ(calls[0].first[4], 1);
    EXPECT_EQ(calls[0].first[5], 0);
    EXPECT_EQ(FindControl<QLineEdit>(&dialog, CDlgHoleData::IdLayers)->text(), " 5, 7");
    ASSERT_EQ(List()->GetItemCount(), 3);
    // Type 1 shows only the diameter. Type 0x10 shows φ, the diameter and the width without its
    // radius, and counts as NTH. Type 0x21 adds the radius in parentheses. Counts are
    // right-aligned to width 3, and the total is 12 + 3 + 1 = 16.
    const char* sizes[] = {"0.8", "φ1.0x2.0", "1.5x2.5(0.25)"};
    const char* plating[] = {"TH", "NTH", "TH"};
    const char* counts[] = {" 12", "  3", "  1"};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(Cell(List(), r, CDlgHoleData::ColSize), QString::fromUtf8(sizes[r]));
        EXPECT_EQ(Cell(List(), r, CDlgHoleData::ColPlating), plating[r]);
        EXPECT_EQ(Cell(List(), r, CDlgHoleData::ColCount), counts[r]);
    }
    EXPECT_EQ(FindControl<QLineEdit>(&dialog, CDlgHoleData::IdTotal)->text(), "16");
    // The table list offers "no table" first and selects it for a negative layer.
    auto* table = FindControl<QComboBox>(&dialog, CDlgHoleData::IdTableLayer);
    EXPECT_EQ(table->itemText(0), QString::fromUtf8("--- 表出力なし"));
    EXPECT_EQ(table->currentIndex(), 0);
    // The table list is the symbol list plus the leading "no table" entry.
    EXPECT_EQ(table->count(), FindControl<QComboBox>(&dialog, CDlgHoleData::IdSymbolLayer)->count() + 1);

    // A symbol typed in place is trimmed.
    EditCell(List(), 1, CDlgHoleData::ColSymbol, "  A ");
    EXPECT_EQ(dialog.m_rows[1].symbol, "A");
    EXPECT_EQ(Cell(List(), 1, CDlgHoleData::ColSymbol), "A");
    Shot(&dialog, "DlgHoleData");
}

// A saved symbol carries over only when its flags are equal and every size lies within 1e-6.
// saved[3] equals the third kind exactly, yet row 2 stays empty, so saved entries at or past the
// number of kinds are not used.
TEST_F(DlgHoleDataTest, ASavedSymbolReturnsOnlyForEqualFlagsAndSizes)
{
    dialog.m_saved[0] = {1, 0.8 + 5e-7, 0, 0, 0, "a"};         // within 1e-6
    dialog.m_saved[1] = {0x11, 1.0, 2.0, 0.5, 0, "b"};         // other flags
    dialog.m_saved[2] = {0x21, 1.5, 2.5 + 2e-6, 0.25, 0, "c"}; // one size off
    dialog.m_saved[3] = {0x21, 1.5, 2.5, 0.25, 0, "d"};        // beyond the count of kinds
    Show(dialog);
    EXPECT_EQ(dialog.m_rows[0].symbol, "a");
    EXPECT_EQ(dialog.m_rows[1].symbol, "");
    EXPECT_EQ(dialog.m_rows[2].symbol, "");
}

// The error-code row comes after the kind rows. Its symbol cell edits m_strErrorCode directly, so
// unticking the check removes the row and disables IdDistance, and ticking it again brings back
// "X9".
TEST_F(DlgHoleDataTest, TheErrorRowGoesAndComesBackWithItsCode)
{
    dialog.m_bErrorCheck = 1;
    dialog.m_strErrorCode = "E";
    Show(dialog);
    ASSERT_EQ(List()->GetItemCount(), 4);
    EXPECT_EQ(Cell(List(), 3, CDlgHoleData::ColSize), QString::fromUtf8("エラーコード"));
    EXPECT_EQ(Cell(List(), 3, CDlgHoleData::ColPlating), "---");
    EXPECT_EQ(Cell(List(), 3, CDlgHoleData::ColSymbol), "E");
    EXPECT_TRUE(Enabled(&dialog, CDlgHoleData::IdDistance));
    EditCell(List(), 3, CDlgHoleData::ColSymbol, "X9");
    EXPECT_EQ(dialog.m_strErrorCode, "X9");
    Click(&dialog, CDlgHoleData::IdErrorCheck);
    EXPECT_EQ(List()->GetItemCount(), 3);
    EXPECT_FALSE(Enabled(&dialog, CDlgHoleData::IdDistance));
    Click(&dialog, CDlgHoleData::IdErrorCheck);
    ASSERT_EQ(List()->GetItemCount(), 4);
    EXPECT_EQ(Cell(List(), 3, CDlgHoleData::ColSymbol), "X9");
}

// An error code of only spaces counts as missing. With the check on, the error code is enough and
// no hole needs a symbol.
TEST_F(DlgHoleDataTest, OkRefusesWithoutHolesWithoutACodeOrWithoutSymbols)
{
    struct Case
    {
        bool holes;
        int check;
        const char* code;
        const char* symbol;
        const char* message; // null: accepted
    };
    const Case cases[] = {
        {false, 1, "E", "", "ホールがありません"},
        {true, 1, "  ", "", "エラーコードが設定されていません"},
        {true, 0, "", "", "記号が１つも設定されていません"},
        {true, 1, "E", "", nullptr},
        {true, 0, "", "A", nullptr},
    };
    for (const Case& c : cases) {
        messages.Clear();
        if (!c.holes)
            kinds.clear();
        CDlgHoleData d(layerSource);
        d.m_holeKinds = dialog.m_holeKinds;
        d.m_bErrorCheck = c.check;
        d.m_strErrorCode = c.code;
        d.m_saved[0] = {1, 0.8, 0, 0, 0, c.symbol};
        Show(d);
        Ok(&d);
        EXPECT_EQ(LastText(), c.message ? QString::fromUtf8(c.message) : QString()) << c.code << c.symbol;
        EXPECT_EQ(d.result() == QDialog::Accepted, c.message == nullptr);
        kinds = {Tool(1, 0.8, 0, 0, 12)};
    }
}

TEST_F(DlgHoleDataTest, TheAngleComesBackWithinAFullTurnAndValuesOutsideAreRefused)
{
    dialog.m_saved[0] = {1, 0.8, 0, 0, 0, "A"};
    struct Case
    {
        int id;
        const char* text;
        double angle;        // the angle handed back
        const char* message; // the range message, or null
    };
    const std::string heights = platform::NumberRangeText(0.6, 30.0);
    const std::string places = platform::NumberRangeText(-200.0, 400.0);
    const std::string angles = platform::NumberRangeText(-180.0, 360.0);
    // Accepted angles from -180 to 360 come back folded into [0, 360): -90 becomes 270, 360
    // becomes 0 and -180 becomes 180. A height of 0 passes even though it lies below 0.6, while
    // 0.5 is refused with the range text.
    const Case cases[] = {
        {CDlgHoleData::IdSymbolAngle, "-90", 270.0, nullptr},
        {CDlgHoleData::IdSymbolAngle, "360", 0.0, nullptr},
        {CDlgHoleData::IdSymbolAngle, "-180", 180.0, nullptr},
        {CDlgHoleData::IdSymbolAngle, "-181", 0.0, angles.c_str()},
        {CDlgHoleData::IdSymbolHeight, "0", 0.0, nullptr},
        {CDlgHoleData::IdSymbolHeight, "0.5", 0.0, heights.c_str()},
        {CDlgHoleData::IdTableHeight, "31", 0.0, heights.c_str()},
        {CDlgHoleData::IdTableY, "401", 0.0, places.c_str()},
        {CDlgHoleData::IdSymbolX, "-200", 0.0, nullptr},
    };
    for (const Case& c : cases) {
        messages.Clear();
        CDlgHoleData d(layerSource);
        d.m_holeKinds = dialog.m_holeKinds;
        d.m_saved = dialog.m_saved;
        Show(d);
        FindControl<QLineEdit>(&d, c.id)->setText(c.text);
        Ok(&d);
        // A refused OK leaves the result Rejected and shows exactly one message, the range text
        // produced by NumberRangeText.
        if (c.message) {
            EXPECT_EQ(d.result(), QDialog::Rejected) << c.text;
            ASSERT_EQ(messages.Count(), 1u) << c.text;
            EXPECT_EQ(messages.Last().text, c.message);
            continue;
        }
        EXPECT_EQ(d.result(), QDialog::Accepted) << c.text;
        EXPECT_DOUBLE_EQ(d.m_dSymbolAngle, c.angle) << c.text;
    }
    // Values handed in outside their ranges are refused at OK, not replaced silently.
    messages.Clear();
    CDlgHoleData d(layerSource);
    d.m_holeKinds = dialog.m_holeKinds;
    d.m_saved = dialog.m_saved;
    d.m_dTableX = -500.0;
    Show(d);
    Ok(&d);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, places);
}

TEST_F(DlgHoleDataTest, TheLayerSelectionAsksForTheKindsAgain)
{
    Show(dialog);
    // In the picker the handler ticks the row whose data is 9, which is shown as layer 10. kinds
    // is replaced before the click, so the second lookup returns the single new kind.
    OnDialog([](QDialog* sel) {
        ASSERT_NE(qobject_cast<CDlgLayerSel*>(sel), nullptr);
        auto* list = FindControl<CCheckListBox>(sel, CDlgLayerSel::IdList);
        for (int row = 0; row < list->count(); ++row)
            if (list->GetRowData(row) == 9)
                list->CycleRow(row);
        Ok(sel);
    });
    kinds = {Tool(0, 3.0, 0, 0, 2)};
    Click(&dialog, CDlgHoleData::IdLayerButton);
    EXPECT_FALSE(stayedOpen);
    ASSERT_EQ(calls.size(), 2u);
    // The second lookup carries the new flag and the same mask as the first.
    EXPECT_EQ(calls[1].first[9], 1);
    EXPECT_EQ(calls[1].second, 240);
    EXPECT_EQ(FindControl<QLineEdit>(&dialog, CDlgHoleData::IdLayers)->text(), " 5, 7, 10");
    ASSERT_EQ(List()->GetItemCount(), 1);
    EXPECT_EQ(Cell(List(), 0, CDlgHoleData::ColSize), "3.0");
    EXPECT_EQ(FindControl<QLineEdit>(&dialog, CDlgHoleData::IdTotal)->text(), "2");
}

// Layers the lists do not offer (here a part layer, and a layer number beyond the board) are
// replaced by the first entry, and the user is told which.
TEST_F(DlgHoleDataTest, SettingsLayersTheListsDoNotOfferAreReportedWhenReplaced)
{
    // m_layerNames is rebuilt after the sheet changes, because the layer lists are made from these
    // names.
    doc->GetBoard().GetBoardSheet(2)->ModifyType(0x10000, 0);
    // The lists are made from the board as the command finds it.
    dialog.m_layerNames = OutputLayerNames(doc->GetBoard());
    // The settings hold layer 2 (shown as 3), which the symbol list no longer offers, and layer
    // 200 (shown as 201), which lies beyond the board. Both fall back to index 0, and one message
    // is shown for each, symbol first.
    dialog.m_nSymbolLayer = 2;
    dialog.m_nTableLayer = 200;
    Show(dialog);
    auto* symbol = FindControl<QComboBox>(&dialog, CDlgHoleData::IdSymbolLayer);
    auto* table = FindControl<QComboBox>(&dialog, CDlgHoleData::IdTableLayer);
    ASSERT_GT(symbol->count(), 0);
    EXPECT_EQ(symbol->findData(2), -1);
    EXPECT_EQ(symbol->currentIndex(), 0);
    EXPECT_EQ(table->currentIndex(), 0);
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(
        platform::Cp932ToQString(messages.Texts()[0]),
        QString::fromUtf8("記号出力先のレイヤ 3 は選べません。「%1」にしました").arg(symbol->itemText(0)));
    EXPECT_EQ(platform::Cp932ToQString(messages.Texts()[1]),
              QString::fromUtf8("表出力先のレイヤ 201 は選べません。「--- 表出力なし」にしました"));

    // Layers the lists offer are shown without a word.
    messages.Clear();
    CDlgHoleData again(layerSource);
    again.m_layerNames = OutputLayerNames(doc->GetBoard());
    again.m_nSymbolLayer = symbol->itemData(1).toInt();
    // The table layer uses the symbol list's third entry. In the table list that entry sits at
    // index 3, one further on because of "no table".
    again.m_nTableLayer = symbol->itemData(2).toInt();
    Show(again);
    EXPECT_EQ(FindControl<QComboBox>(&again, CDlgHoleData::IdSymbolLayer)->currentIndex(), 1);
    EXPECT_EQ(FindControl<QComboBox>(&again, CDlgHoleData::IdTableLayer)->currentIndex(), 3);
    EXPECT_EQ(messages.Count(), 0u);
}

} // namespace
