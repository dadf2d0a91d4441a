// Find dialog: the profile section "Find" with its defaults and junk, the history of 16 texts, the
// enabling rules and the layers searched.

#include "dialogs/DlgFind.h"
#include "libui/CheckListBox.h"
#include "libui/DlgLayerSel.h"
#include "platform/J.h"
#include "tests/dialogs/DialogFixture.h"
#include "tests/support/FakeLayerSource.h"

namespace {

// Every dialog in these tests is built on layerSource and reads and writes the fixture's profile,
// so whatever a test stores under "Find" before constructing the dialog is what the dialog loads.
class DlgFindTest : public DialogFixture
{
protected:
    static QLineEdit* TextEdit(QWidget* d) { return Combo(d, CDlgFind::IdText)->lineEdit(); }
    std::vector<std::string> History() const
    {
        std::vector<std::string> out;
        for (int i = 1; i <= 16; ++i)
            out.push_back(profile.GetString("Find", "Find" + std::to_string(i), "<none>"));
        return out;
    }

    FakeLayerSource layerSource;
};

TEST_F(DlgFindTest, DefaultsAndAStoredLayerListWithJunk)
{
    // The stored list holds padding, a layer number of 200, a non-number and a repeated 5. Only 5,
    // 3 and 7 get ranks, in the order written, so three entries of m_order are non-zero. The text
    // box keeps the junk and loses only the leading spaces.
    profile.SetString("Find", "Layer", "  5, 3,200, x,7, 5");
    profile.SetString("Find", "Target", "junk");
    profile.SetString("Find", "LayMode", "9");
    CDlgFind dialog(layerSource);
    dialog.show();
    Shot(&dialog, "find");
    // Target 514: references and texts.
    EXPECT_EQ(dialog.m_nTarget, 514);
    EXPECT_EQ(State(&dialog, CDlgFind::IdReferences), Qt::Checked);
    EXPECT_EQ(State(&dialog, CDlgFind::IdTexts), Qt::Checked);
    EXPECT_EQ(State(&dialog, CDlgFind::IdPartNames), Qt::Unchecked);
    EXPECT_EQ(State(&dialog, CDlgFind::IdAllSheet), Qt::Checked);
    EXPECT_EQ(State(&dialog, CDlgFind::IdWriteLayer), Qt::Checked);
    EXPECT_EQ(Text(&dialog, CDlgFind::IdLayerList), "5, 3,200, x,7, 5");
    // m_order is indexed by layer number minus one, so layer 5 sits at index 4 with rank 1.
    EXPECT_EQ(dialog.m_order[4], 1);
    EXPECT_EQ(dialog.m_order[2], 2);
    EXPECT_EQ(dialog.m_order[6], 3);
    EXPECT_EQ(std::count_if(dialog.m_order.begin(), dialog.m_order.end(), [](int s) { return s != 0; }), 3);

    // GetSearchLayers fills all 128 entries. In listed mode each listed layer gets its rank. The
    // check at index 71 (199 % 128) shows that layer 200 is dropped rather than wrapped into
    // range.
    int layers[128];
    Click(&dialog, CDlgFind::IdListed);
    dialog.GetSearchLayers(layers);
    EXPECT_EQ(layers[4], 1);
    EXPECT_EQ(layers[6], 3);
    EXPECT_EQ(layers[199 % 128], 0);
    Click(&dialog, CDlgFind::IdAllLayers);
    dialog.GetSearchLayers(layers);
    EXPECT_TRUE(std::all_of(std::begin(layers), std::end(layers), [](int v) { return v == 1; }));
    Click(&dialog, CDlgFind::IdDisplayed);
    dialog.GetSearchLayers(layers);
    EXPECT_TRUE(std::all_of(std::begin(layers), std::end(layers), [](int v) { return v == 0; }));
}

// The history is most recent first. OK moves the typed text to the top, and on a full list of 16
// the entry that falls off is the last one.
TEST_F(DlgFindTest, SearchingMovesATextToTheTopAndTheSeventeenthDropsTheOldest)
{
    for (int i = 1; i <= 16; ++i)
        profile.SetString("Find", "Find" + std::to_string(i), "t" + std::to_string(i));
    {
        CDlgFind dialog(layerSource);
        dialog.show();
        EXPECT_EQ(TextEdit(&dialog)->text(), "t1");
        EXPECT_EQ(Combo(&dialog, CDlgFind::IdText)->count(), 16);
        // "t3" is already in the list. It is taken out of place 3 and put first, t1 and t2 shift
        // down one, and the entries after it keep their places.
        TypeInto(TextEdit(&dialog), "t3");
        Ok(&dialog);
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
    }
    std::vector<std::string> expected = {"t3", "t1", "t2"};
    for (int i = 4; i <= 16; ++i)
        expected.push_back("t" + std::to_string(i));
    EXPECT_EQ(History(), expected);
    {
        CDlgFind dialog(layerSource);
        dialog.show();
        // Trailing spaces are trimmed before the text is stored and compared. "new" is not in the
        // list, so all 16 entries shift down and "t16" drops off.
        TypeInto(TextEdit(&dialog), "new  ");
        Ok(&dialog);
        EXPECT_EQ(dialog.m_strText, "new");
    }
    expected.insert(expected.begin(), "new");
    expected.pop_back();
    EXPECT_EQ(History(), expected);
}

TEST_F(DlgFindTest, AShortHistoryFillsTheRestWithEmptyEntries)
{
    profile.SetString("Find", "Find1", "R1");
    // A blank entry ends the loaded list even though Find3 holds text. After OK only the typed
    // text and "R1" are written, and Find3 to Find16 are rewritten as empty strings.
    profile.SetString("Find", "Find2", "  ");
    profile.SetString("Find", "Find3", "after a gap");
    CDlgFind dialog(layerSource);
    dialog.show();
    // The list stops at the first empty entry.
    EXPECT_EQ(Combo(&dialog, CDlgFind::IdText)->count(), 1);
    TypeInto(TextEdit(&dialog), QString::fromUtf8("抵抗"));
    Ok(&dialog);
    std::vector<std::string> expected(16, "");
    expected[0] = _J("抵抗");
    expected[1] = "R1";
    EXPECT_EQ(History(), expected);
}

TEST_F(DlgFindTest, EmptyAndUnwritableTextsAreRefused)
{
    // Each refusal leaves the dialog open with exactly one message and writes no history key.
    const struct
    {
        QString text;
        std::string message;
    } rows[] = {{"   ", _J("検索文字列を入力して下さい。")},
                {QString::fromUtf8("R\u00e9"), _J("この文字列には使用できない文字が含まれています。")}};
    for (const auto& row : rows) {
        messages.Clear();
        CDlgFind dialog(layerSource);
        dialog.show();
        TypeInto(TextEdit(&dialog), row.text);
        Ok(&dialog);
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Last().text, row.message);
        EXPECT_FALSE(profile.HasKey("Find", "Find1"));
    }
}

// After Ok, IdSelectItem is still ticked but disabled, and the profile gets SelectItem 0, so the
// stored value follows the enabling and not the tick. The default target of 514 is references
// 0x002 plus texts 0x200. Ticking part names (0x001) and unticking texts leaves 0x003.
TEST_F(DlgFindTest, SelectingFoundItemsOnlyOnTheWriteLayer)
{
    CDlgFind dialog(layerSource);
    dialog.show();
    TypeInto(TextEdit(&dialog), "U1");
    ASSERT_TRUE(Enabled(&dialog, CDlgFind::IdSelectItem));
    Click(&dialog, CDlgFind::IdSelectItem);
    // With the found items selected, only the current drawing is searched.
    EXPECT_FALSE(Enabled(&dialog, CDlgFind::IdAllSheet));
    Click(&dialog, CDlgFind::IdAllLayers);
    EXPECT_FALSE(Enabled(&dialog, CDlgFind::IdSelectItem));
    EXPECT_EQ(State(&dialog, CDlgFind::IdSelectItem), Qt::Checked);
    Click(&dialog, CDlgFind::IdPartNames);
    Click(&dialog, CDlgFind::IdTexts);
    Ok(&dialog);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(profile.GetInt("Find", "SelectItem", -1), 0);
    EXPECT_EQ(profile.GetInt("Find", "LayMode", -1), CDlgFind::ModeAll);
    EXPECT_EQ(profile.GetInt("Find", "Target", -1), 0x001 | 0x002);
    EXPECT_EQ(profile.GetInt("Find", "AllSheet", -1), 1);
}

TEST_F(DlgFindTest, TheLayerButtonPicksLayersInLayerOrder)
{
    profile.SetString("Find", "Layer", "9");
    CDlgFind dialog(layerSource);
    dialog.show();
    // The handler has to be registered before the click, because the picker opens modally from
    // inside Click. opened confirms that it ran.
    OnDialog([](QDialog* d) {
        auto* list = FindControl<CCheckListBox>(d, CDlgLayerSel::IdList);
        list->CycleRow(4);
        list->CycleRow(1);
        Ok(d);
    });
    Click(&dialog, CDlgFind::IdLayerButton);
    EXPECT_TRUE(opened);
    // Rows 4 and 1 are ticked in that order, yet the list comes back sorted by layer with the
    // stored 9 merged in. Each number is right-aligned to width 3, and the ranks follow layer
    // order rather than click order.
    EXPECT_EQ(Text(&dialog, CDlgFind::IdLayerList), "  2,  5,  9");
    EXPECT_EQ(dialog.m_order[1], 1);
    EXPECT_EQ(dialog.m_order[8], 3);
    Click(&dialog, CDlgFind::IdListed);
    TypeInto(TextEdit(&dialog), "x");
    Ok(&dialog);
    EXPECT_EQ(profile.GetString("Find", "Layer"), "  2,  5,  9");
}

} // namespace
