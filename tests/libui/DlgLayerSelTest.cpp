// Layer selection dialog: ticks in layer or check order, the filters and the remembered filter.

#include "libui/DlgLayerSel.h"
#include "libui/CheckListBox.h"
#include "tests/support/FakeLayerSource.h"
#include "tests/support/ItemDialogFixture.h"

namespace {

class DlgLayerSelTest : public ItemDialogFixture
{
protected:
    // Names the layers L1 upward, and marks as displayed only those at even indexes, that is
    // layers 1, 3, 5 and so on, which is 64 of the 128.
    DlgLayerSelTest()
    {
        for (int i = 0; i < LAYER_MAX; ++i) {
            source.layers[static_cast<std::size_t>(i)].name = "L" + std::to_string(i + 1);
            source.layers[static_cast<std::size_t>(i)].display = i % 2 == 0 ? 1 : 0;
        }
    }
    static CCheckListBox* List(QWidget* d) { return FindControl<CCheckListBox>(d, CDlgLayerSel::IdList); }
    // Ticks or unticks the row of a layer with the keyboard.
    static void Toggle(QWidget* d, int layer)
    {
        CCheckListBox* list = List(d);
        for (int row = 0; row < list->count(); ++row) {
            // Row data is the zero-based layer index, one less than the layer number.
            if (list->GetRowData(row) == layer - 1) {
                list->setFocus();
                list->setCurrentRow(row);
                QTest::keyClick(list->viewport(), Qt::Key_Space);
                return;
            }
        }
        ADD_FAILURE() << "no row for layer " << layer;
    }

    FakeLayerSource source;
};

TEST_F(DlgLayerSelTest, ListTextHoldsTheSlotsInOrder)
{
    CDlgLayerSel dialog(source);
    // m_order holds each layer's tick position, indexed from zero; positions 7, 1 and 3 are
    // renumbered 1, 2 and 3 in layer order.
    dialog.m_order[2] = 7;
    dialog.m_order[11] = 1;
    dialog.m_order[127] = 3;
    dialog.show();
    // Without check order the slots are renumbered in layer order.
    EXPECT_EQ(Text(&dialog, CDlgLayerSel::IdText), "  3, 12,128");
    ASSERT_EQ(List(&dialog)->count(), 128);
    EXPECT_EQ(List(&dialog)->item(2)->text(), "  3 L3");
    EXPECT_EQ(List(&dialog)->GetCheck(2), 1);
    Ok(&dialog);
    int order[128] = {};
    // GetLayerList writes the renumbered positions back into the caller's array.
    EXPECT_EQ(dialog.GetLayerList(order), "  3, 12,128");
    EXPECT_EQ(order[2], 1);
    EXPECT_EQ(order[11], 2);
    EXPECT_EQ(order[127], 3);

    CDlgLayerSel empty(source);
    // A dialog with no ticks gives an empty string and overwrites the 1 left in order[2] with 0.
    EXPECT_EQ(empty.GetLayerList(order), "");
    EXPECT_EQ(order[2], 0);
}

TEST_F(DlgLayerSelTest, CheckOrderModeKeepsTheOrderOfTicking)
{
    CDlgLayerSel dialog(source);
    dialog.SetOrder(true);
    dialog.SetDispMode(0);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("レイヤ選択(チェック順)"));
    for (int layer : {5, 2, 9})
        Toggle(&dialog, layer);
    EXPECT_EQ(Text(&dialog, CDlgLayerSel::IdText), "  5,  2,  9");
    Shot(&dialog, "layersel-order");
    // Unticking layer 2 removes it, and layer 9 moves up from third to second.
    Toggle(&dialog, 2);
    EXPECT_EQ(Text(&dialog, CDlgLayerSel::IdText), "  5,  9");
    EXPECT_EQ(dialog.m_order[4], 1);
    EXPECT_EQ(dialog.m_order[8], 2);
    EXPECT_EQ(dialog.m_order[1], 0);
    Ok(&dialog);
    // Closing this dialog with OK leaves no LaySelMode key in the profile.
    EXPECT_FALSE(profile.HasKey("Default", "LaySelMode"));
}

TEST_F(DlgLayerSelTest, LayerOrderModeSortsTheTicks)
{
    CDlgLayerSel dialog(source);
    dialog.show();
    for (int layer : {5, 2, 9})
        Toggle(&dialog, layer);
    EXPECT_EQ(Text(&dialog, CDlgLayerSel::IdText), "  2,  5,  9");
    // In layer order, layer 5 is second after layer 2, whatever order the ticks were made in.
    EXPECT_EQ(dialog.m_order[4], 2);
}

TEST_F(DlgLayerSelTest, FiltersKeepHiddenTicksAndClearEmptiesAll)
{
    // An out-of-range value falls back to showing all 128 layers.
    profile.SetInt("Default", "LaySelMode", 9); // junk: all layers
    CDlgLayerSel dialog(source);
    dialog.m_order[1] = 1; // layer 2 is not displayed
    dialog.m_order[2] = 2;
    dialog.show();
    EXPECT_EQ(List(&dialog)->count(), 128);
    Click(&dialog, CDlgLayerSel::IdDisplayed);
    EXPECT_EQ(List(&dialog)->count(), 64);
    EXPECT_EQ(List(&dialog)->item(1)->text(), "  3 L3");
    // The tick on the hidden layer 2 stays in the text after filtering.
    EXPECT_EQ(Text(&dialog, CDlgLayerSel::IdText), "  2,  3");
    Shot(&dialog, "layersel-displayed");
    Click(&dialog, CDlgLayerSel::IdClear);
    // Clear removes every tick, hidden ones included.
    EXPECT_EQ(Text(&dialog, CDlgLayerSel::IdText), "");
    EXPECT_EQ(dialog.m_order[1], 0);
    Ok(&dialog);
    // OK stores the filter that was in force, the displayed layers, as 2.
    EXPECT_EQ(profile.GetInt("Default", "LaySelMode", -1), 2);

    // The remembered filter opens the next dialog.
    CDlgLayerSel next(source);
    next.show();
    EXPECT_EQ(State(&next, CDlgLayerSel::IdDisplayed), Qt::Checked);
}

// A source that keeps no layer (no board open) gives an empty list; the ticks stay.
TEST_F(DlgLayerSelTest, NoLayersGiveAnEmptyList)
{
    class NoLayers : public LayerSource
    {
    public:
        // Every layer reads as empty and every flag as 0, so the list gets no rows while the
        // existing tick on layer 1 still shows in the text.
        tagLAYER GetLayer(int) override { return tagLAYER{}; }
        void GetLayerFlags(std::array<std::uint32_t, LAYER_MAX>& flags, int) override { flags.fill(0); }
    } none;
    CDlgLayerSel dialog(none);
    dialog.m_order[0] = 1;
    dialog.show();
    EXPECT_EQ(List(&dialog)->count(), 0);
    EXPECT_EQ(Text(&dialog, CDlgLayerSel::IdText), "  1");
}

} // namespace
