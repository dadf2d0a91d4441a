// Design rule check dialog: the copper mode switches, the listed layers, the error-layer and
// clearance checks at OK, the enabling rules and the profile keys written even by a refused OK.

#include "dialogs/DlgDrc.h"
#include "document/drc/DesignRuleCheck.h"
#include "tests/dialogs/DialogFixture.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

class DlgDrcTest : public DialogFixture
{
protected:
    // The record the check command fills for a board whose settings hold no check section: what
    // it says about the missing section is not the dialog's.
    void SetUp() override
    {
        DialogFixture::SetUp();
        record = doc->Drc().ReadDrcChoice();
        messages.Clear();
    }
    // The dialog on that record.
    std::unique_ptr<CDlgDrc> Make()
    {
        auto dialog = std::make_unique<CDlgDrc>();
        dialog->m_choice = record;
        return dialog;
    }
    static std::vector<int> Flagged(const CDlgDrc& dialog)
    {
        std::vector<int> layers;
        for (int i = 0; i < CDlgDrc::kCheckLayers; ++i)
            if (dialog.m_choice.layers[static_cast<std::size_t>(i)])
                layers.push_back(i + 1);
        return layers;
    }

    DrcChoice record;
};

TEST_F(DlgDrcTest, ListedLayersAreParsedAndTheModeSwitchesToggle)
{
    struct Row
    {
        const char* typed;
        std::vector<int> layers;
        const char* stored;
    };
    const Row rows[] = {
        {"1 2\t,,3", {1, 2, 3}, "1,2,3"},
        {" ,33, ", {}, "33"},
        {"5,x,0,32", {5, 32}, "5,x,0,32"},
    };
    for (const Row& row : rows) {
        auto dialog = Make();
        dialog->m_choice.layers.fill(1);
        dialog->show();
        EXPECT_FALSE(Enabled(dialog.get(), CDlgDrc::IdLayerList));
        Click(dialog.get(), CDlgDrc::IdListedLayers);
        EXPECT_EQ(dialog->m_choice.copperMode, CDlgDrc::CopperListed);
        ASSERT_TRUE(Enabled(dialog.get(), CDlgDrc::IdLayerList));
        Type(dialog.get(), CDlgDrc::IdLayerList, row.typed);
        Ok(dialog.get());
        EXPECT_EQ(dialog->result(), QDialog::Accepted) << row.typed;
        EXPECT_EQ(Flagged(*dialog), row.layers) << row.typed;
        EXPECT_EQ(dialog->m_choice.layerText, row.stored) << row.typed;
    }

    // Twice on "all layers": back to off, the list disabled (and, with no part check, the marker
    // layer); "all" then ticks every layer.
    auto dialog = Make();
    dialog->m_choice.copperMode = CDlgDrc::CopperListed;
    dialog->m_choice.componentSide = dialog->m_choice.solderSide = 0;
    dialog->show();
    Click(dialog.get(), CDlgDrc::IdAllLayers);
    EXPECT_EQ(dialog->m_choice.copperMode, CDlgDrc::CopperAll);
    EXPECT_EQ(State(dialog.get(), CDlgDrc::IdListedLayers), Qt::Unchecked);
    Click(dialog.get(), CDlgDrc::IdAllLayers);
    EXPECT_EQ(dialog->m_choice.copperMode, CDlgDrc::CopperOff);
    EXPECT_EQ(State(dialog.get(), CDlgDrc::IdAllLayers), Qt::Unchecked);
    EXPECT_FALSE(Enabled(dialog.get(), CDlgDrc::IdLayerList));
    EXPECT_FALSE(Enabled(dialog.get(), CDlgDrc::IdErrorLayer));
    Click(dialog.get(), CDlgDrc::IdAllLayers);
    Ok(dialog.get());
    EXPECT_EQ(Flagged(*dialog).size(), 32u);
}

TEST_F(DlgDrcTest, RefusalsKeepTheDialogOpenAndTheProfileKeysAreWrittenFirst)
{
    struct Row
    {
        int mode;
        bool partCheck; // both sides
        const char* layers;
        int errorLayer;
        int count;
        const char* copper;
        const char* part;
        const char* message; // null: accepted
    };
    const Row rows[] = {
        // Nothing checked: neither clearance is looked at.
        {CDlgDrc::CopperOff, false, "", 0, 0, "", "", nullptr},
        {CDlgDrc::CopperListed, false, "  ", 0, 0, "0.2", "0.5",
         "チェックする層をカンマ区切りで指定してください"},
        {CDlgDrc::CopperAll, false, "", 120, 9, "0.2", "0.5", "出力先頭レイヤ設定エラー"},
        {CDlgDrc::CopperAll, false, "", 120, 8, "0.2", "0.5", nullptr},
        {CDlgDrc::CopperAll, false, "", 0, 0, "", "0.5", "箔間距離設定エラー(0.01 - 5.0)"},
        {CDlgDrc::CopperAll, false, "", 0, 0, "0.009", "0.5", "箔間距離設定エラー(0.01 - 5.0)"},
        {CDlgDrc::CopperAll, false, "", 0, 0, "5", "", nullptr},
        {CDlgDrc::CopperOff, true, "", 0, 0, "", "0.09", "部品間距離設定エラー(0.1 - 5.0)"},
        {CDlgDrc::CopperOff, true, "", 0, 0, "", "0.1", nullptr},
    };
    // Layers 121 onwards hold no wiring or part layer on a new board: index 120 is offered.
    for (const Row& row : rows) {
        messages.Clear();
        profile.SetInt("Tool", "DRCView", 1);
        auto dialog = Make();
        dialog->m_choice.copperMode = row.mode;
        dialog->m_choice.componentSide = dialog->m_choice.solderSide = row.partCheck;
        dialog->m_choice.perLayer = 1;
        dialog->m_choice.layerText = row.layers;
        dialog->m_choice.errorLayer = row.errorLayer;
        dialog->m_choice.errorLayerCount = row.count;
        dialog->m_choice.netFormat = 9;
        dialog->show();
        Edit(dialog.get(), CDlgDrc::IdCopperClearance)->setText(row.copper);
        Edit(dialog.get(), CDlgDrc::IdPartClearance)->setText(row.part);
        Click(dialog.get(), CDlgDrc::IdViewFiles); // off
        Ok(dialog.get());
        const std::string context =
            std::string(row.copper) + "/" + row.part + "/" + std::to_string(row.count);
        EXPECT_EQ(profile.GetInt("Tool", "DRCView", -1), 0) << context;
        EXPECT_EQ(profile.GetInt("Tool", "NetType", -1), 9) << context;
        if (row.message) {
            EXPECT_TRUE(dialog->isVisible()) << context;
            EXPECT_EQ(LastMessage(), QString::fromUtf8(row.message)) << context;
        } else {
            EXPECT_EQ(dialog->result(), QDialog::Accepted) << context;
            EXPECT_EQ(messages.Count(), 0u) << context;
        }
    }
}

TEST_F(DlgDrcTest, EnablingFollowsTheChecksAndTheErrorLayerListSkipsWiringLayers)
{
    auto dialog = Make();
    dialog->m_choice.errorLayer = 125;
    dialog->show();
    QComboBox* layers = FindControl<QComboBox>(dialog.get(), CDlgDrc::IdErrorLayer);
    for (int i = 0; i < layers->count(); ++i)
        EXPECT_FALSE(doc->GetBoard().IsWiringOrPartLayer(layers->itemData(i).toInt()));
    EXPECT_EQ(layers->currentData().toInt(), 125);
    EXPECT_EQ(layers->currentText().left(3), "126");
    QComboBox* formats = FindControl<QComboBox>(dialog.get(), CDlgDrc::IdNetFormat);
    EXPECT_EQ(formats->count(), 18);
    EXPECT_EQ(formats->itemText(17), "PCAD");
    // Without a net list the compare is off; the format only with the reverse net.
    EXPECT_FALSE(Enabled(dialog.get(), CDlgDrc::IdNetCompare));
    EXPECT_FALSE(Enabled(dialog.get(), CDlgDrc::IdNetFormat));
    Click(dialog.get(), CDlgDrc::IdReverseNet);
    EXPECT_TRUE(Enabled(dialog.get(), CDlgDrc::IdNetFormat));
    // Every check the record ticks taken off: nothing to put markers for.
    EXPECT_TRUE(Enabled(dialog.get(), CDlgDrc::IdPerLayer));
    for (int check : {CDlgDrc::IdAllLayers, CDlgDrc::IdComponentSide, CDlgDrc::IdSolderSide})
        Click(dialog.get(), check);
    EXPECT_FALSE(Enabled(dialog.get(), CDlgDrc::IdPerLayer));
    EXPECT_FALSE(Enabled(dialog.get(), CDlgDrc::IdErrorLayer));
    Click(dialog.get(), CDlgDrc::IdSolderSide);
    EXPECT_TRUE(Enabled(dialog.get(), CDlgDrc::IdPerLayer));
    EXPECT_TRUE(Enabled(dialog.get(), CDlgDrc::IdErrorLayer));
    layers->setCurrentIndex(0);
    Ok(dialog.get());
    EXPECT_EQ(dialog->m_choice.errorLayer, layers->itemData(0).toInt());
    EXPECT_EQ(dialog->m_choice.solderSide, 1);
    EXPECT_EQ(dialog->m_choice.reverseNet, 1);
    EXPECT_EQ(dialog->m_choice.componentSide, 0);
    EXPECT_EQ(dialog->m_choice.copperMode, CDlgDrc::CopperOff);
    EXPECT_DOUBLE_EQ(dialog->m_choice.partClearance, record.partClearance);
    Shot(dialog.get(), "drc");
}

// A dialog that nobody filled shows what the check command's record holds for a new board: the
// dialog has no defaults of its own.
TEST_F(DlgDrcTest, ADialogNobodyFilledShowsTheProgramsRecord)
{
    auto filled = Make();
    filled->show();
    EXPECT_EQ(Text(filled.get(), CDlgDrc::IdCopperClearance), "0.25");
    EXPECT_EQ(Text(filled.get(), CDlgDrc::IdPartClearance), "1.0");
    EXPECT_EQ(State(filled.get(), CDlgDrc::IdAllLayers), Qt::Checked);
    auto plain = std::make_unique<CDlgDrc>();
    plain->show();
    for (int id : {CDlgDrc::IdCopperClearance, CDlgDrc::IdPartClearance, CDlgDrc::IdLayerList})
        EXPECT_EQ(Text(plain.get(), id), Text(filled.get(), id)) << id;
    for (int id :
         {CDlgDrc::IdAllLayers, CDlgDrc::IdListedLayers, CDlgDrc::IdPerLayer, CDlgDrc::IdShowLayers,
          CDlgDrc::IdComponentSide, CDlgDrc::IdSolderSide, CDlgDrc::IdPinCount, CDlgDrc::IdReverseNet,
          CDlgDrc::IdReverseIndex, CDlgDrc::IdNetCompare, CDlgDrc::IdViewFiles})
        EXPECT_EQ(State(plain.get(), id), State(filled.get(), id)) << id;
    for (int id : {CDlgDrc::IdErrorLayer, CDlgDrc::IdPerLayer, CDlgDrc::IdLayerList, CDlgDrc::IdNetFormat})
        EXPECT_EQ(Enabled(plain.get(), id), Enabled(filled.get(), id)) << id;
}

} // namespace
