// Board settings file chooser: the folder's settings files, their comments previewed without moving
// the document's own settings file, and the path handed back.

#include "dialogs/DlgBpfSel.h"
#include "document/tables/BoardTables.h"
#include "platform/J.h"
#include "tests/dialogs/DialogFixture.h"

namespace {

// The work folder holds two settings files whose extensions differ in case, plus a text file. The
// document's own settings file lies in the root, outside the listed folder, so each test can check
// that its path never changes.
class DlgBpfSelTest : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        WriteSettings(Work() / "b.bpf", "second board");
        WriteSettings(Work() / "A.BPF", _J("最初の基板"));
        WriteFile(Work() / "notes.txt", "x");
        own = Root() / "own.bpf";
        WriteSettings(own, "own");
        doc->GetBoard().GetSettingFile().SetPath(own);
    }
    // Ends with '/' because at OK the dialog hands back this string followed by the chosen name.
    std::string Folder() const { return Work().string() + "/"; }
    // The chooser run on the work folder's names: the index chosen, -1 on Cancel.
    int Run(const std::vector<std::string>& names)
    {
        SettingFileChoice choice;
        choice.folder = Work().string();
        choice.names = names;
        choice.files = doc->Tables().FileAccess();
        // The chosen index is read only when Run reports OK; otherwise the result is -1.
        return CDlgBpfSel::Run(nullptr, choice) ? choice.chosen : -1;
    }

    std::filesystem::path own;
};

// The first entry's comment is shown as soon as the dialog opens. Its CP932 bytes appear as
// Unicode text. Previewing does not touch the document's settings file path.
TEST_F(DlgBpfSelTest, PreviewsEachFileAndHandsBackTheChosenPath)
{
    CDlgBpfSel dialog(doc->Tables().FileAccess());
    dialog.m_strFolder = Folder();
    dialog.show();
    Shot(&dialog, "bpfsel");
    QComboBox* list = Combo(&dialog, CDlgBpfSel::IdList);
    ASSERT_EQ(list->count(), 2);
    // Matched without regard to case and sorted.
    EXPECT_EQ(list->itemText(0), "A.BPF");
    EXPECT_EQ(list->itemText(1), "b.bpf");
    EXPECT_EQ(PlainText(&dialog, CDlgBpfSel::IdComment), QString::fromUtf8("最初の基板"));
    EXPECT_EQ(doc->GetBoard().GetSettingFile().GetPath(), own);

    ChooseEntry(&dialog, CDlgBpfSel::IdList, 1);
    EXPECT_EQ(PlainText(&dialog, CDlgBpfSel::IdComment), "second board");
    EXPECT_EQ(doc->GetBoard().GetSettingFile().GetPath(), own);

    // A file that went away is not previewed: the comment stays.
    std::filesystem::remove(Work() / "A.BPF");
    ChooseEntry(&dialog, CDlgBpfSel::IdList, 0);
    EXPECT_EQ(PlainText(&dialog, CDlgBpfSel::IdComment), "second board");
    // Moves back to b.bpf so that OK hands back that entry's path.
    ChooseEntry(&dialog, CDlgBpfSel::IdList, 1);

    Ok(&dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // m_strFolder is both the folder given in and the file path handed back.
    EXPECT_EQ(dialog.m_strFolder, Folder() + "b.bpf");
    EXPECT_EQ(doc->GetBoard().GetSettingFile().GetPath(), own);
    EXPECT_EQ(messages.Count(), 0u);
}

// The OnDialog step runs inside the modal dialog that Run opens. stayedOpen being false shows that
// OK closed it.
TEST_F(DlgBpfSelTest, RunGivesTheIndexOfTheChoiceOrMinusOneOnCancel)
{
    const std::vector<std::string> names = {"A.BPF", "b.bpf"};
    OnDialog([](QDialog* d) {
        ChooseEntry(d, CDlgBpfSel::IdList, 1);
        Ok(d);
    });
    EXPECT_EQ(Run(names), 1);
    EXPECT_FALSE(stayedOpen);

    OnDialog([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
    EXPECT_EQ(Run(names), -1);
    EXPECT_EQ(doc->GetBoard().GetSettingFile().GetPath(), own);
}

// The message is recorded when the dialog is shown, not at OK, and the list stays empty.
TEST_F(DlgBpfSelTest, AFolderWithoutSettingFilesSaysSoAndKeepsOkDisabled)
{
    std::filesystem::create_directories(Root() / "empty");
    CDlgBpfSel dialog(doc->Tables().FileAccess());
    dialog.m_strFolder = (Root() / "empty").string();
    dialog.show();
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, _J("基板設計ファイルが見つかりません"));
    EXPECT_FALSE(Enabled(&dialog, CDialogBuilder::IdOk));
    EXPECT_EQ(Combo(&dialog, CDlgBpfSel::IdList)->count(), 0);
}

} // namespace
