// The document's new board and open commands running the real dialogs through a host that shows
// them, as the program's frame does.

#include "dialogs/DlgBpfSel.h"
#include "dialogs/DlgNewFile.h"
#include "document/file/DocumentFile.h"
#include "platform/J.h"
#include "tests/dialogs/DialogFixture.h"
#include "tests/support/FakeDocumentHost.h"

namespace {

namespace fs = std::filesystem;

class DialogHost : public FakeDocumentHost
{
public:
    bool RunNewDesignDialog(NewDesignChoice& choice) override
    {
        newDesignFolders.push_back(choice.folder);
        return CDlgNewFile::Run(nullptr, choice);
    }
    bool RunSettingFileDialog(SettingFileChoice& choice) override { return CDlgBpfSel::Run(nullptr, choice); }
    std::vector<std::string> newDesignFolders;
};

class DocumentDialogsTest : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        fs::copy_file(fs::path(VELTA_SOURCE_DIR) / "resources" / "velta.bpf", Program() / "velta.bpf");
        doc->SetHost(&host);
    }
    // Runs the dialogs' steps one after the other as each opens.
    void OnDialogs(std::vector<std::function<void(QDialog*)>> steps)
    {
        if (steps.empty())
            return;
        auto first = steps.front();
        steps.erase(steps.begin());
        OnDialog([this, first, steps](QDialog* d) {
            OnDialogs(steps);
            first(d);
        });
    }

    DialogHost host;
};

TEST_F(DocumentDialogsTest, ANewBoardTakesTheProjectCopyAndTheWorkArea)
{
    profile.SetString("Sheet", "WorkFolder", Root().string());
    OnDialog([](QDialog* d) {
        TypeInto(Combo(d, CDlgNewFile::IdProject)->lineEdit(), "board1");
        Type(d, CDlgNewFile::IdWidth, "160");
        Type(d, CDlgNewFile::IdHeight, "100");
        Type(d, CDlgNewFile::IdOriginX, "5");
        Type(d, CDlgNewFile::IdOriginY, "7.5");
        Ok(d);
    });
    ASSERT_TRUE(doc->File().OnNewDocument());
    EXPECT_FALSE(stayedOpen);
    EXPECT_EQ(host.newDesignFolders, std::vector<std::string>{""});
    const fs::path copy = Root() / "board1" / "velta.bpf";
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_EQ(doc->GetBoard().GetSettingFile().GetPath(), copy);
    EXPECT_DOUBLE_EQ(doc->GetBoard().GetBoardSize().cx, 160.0);
    EXPECT_DOUBLE_EQ(doc->GetBoard().GetBoardSize().cy, 100.0);
    EXPECT_DOUBLE_EQ(doc->GetBoard().GetUserOrigin().y, 7.5);
    // The installed master is left as it was.
    EXPECT_EQ(ReadFile(Program() / "velta.bpf"),
              ReadFile(fs::path(VELTA_SOURCE_DIR) / "resources" / "velta.bpf"));

    OnDialog([](QDialog* d) { d->reject(); });
    CVELTADoc cancelled;
    cancelled.SetHost(&host);
    EXPECT_FALSE(cancelled.File().OnNewDocument());
}

TEST_F(DocumentDialogsTest, OpeningAnEmptyBoardAmongSeveralSettingFilesAsksForOneThenForTheDesign)
{
    const std::string master = ReadFile(Program() / "velta.bpf");
    WriteFile(Work() / "first.bpf", master);
    WriteFile(Work() / "second.bpf", master);
    WriteFile(Work() / "board.vbd", "");
    OnDialogs({[](QDialog* d) {
                   ASSERT_NE(qobject_cast<CDlgBpfSel*>(d), nullptr);
                   ChooseEntry(d, CDlgBpfSel::IdList, 1);
                   Ok(d);
               },
               [](QDialog* d) {
                   ASSERT_NE(qobject_cast<CDlgNewFile*>(d), nullptr);
                   // The folder is given: the board's folder names the project.
                   EXPECT_EQ(Combo(d, CDlgNewFile::IdProject)->currentText(), "work");
                   ChooseEntry(d, CDlgNewFile::IdList, 1);
                   Ok(d);
               }});
    ASSERT_TRUE(doc->File().OnOpenDocument((Work() / "board.vbd").string()));
    EXPECT_FALSE(stayedOpen);
    ASSERT_EQ(host.newDesignFolders.size(), 1u);
    EXPECT_EQ(host.newDesignFolders[0], Work().string());
    EXPECT_EQ(doc->GetBoard().GetSettingFile().GetPath(), Work() / "second.bpf");
}

// An empty board file in a folder without a settings file: the open says none was found, and the
// new design dialog offers the master, copies it beside the board when OK is pressed and the board
// takes the copy; the master is left as it was.
TEST_F(DocumentDialogsTest, AnEmptyBoardInAFolderWithoutSettingsIsOfferedTheMaster)
{
    WriteFile(Work() / "board.vbd", "");
    QStringList listed;
    bool okEnabled = false;
    OnDialog([&](QDialog* d) {
        ASSERT_NE(qobject_cast<CDlgNewFile*>(d), nullptr);
        EXPECT_EQ(Combo(d, CDlgNewFile::IdProject)->currentText(), "work");
        for (int i = 0; i < Combo(d, CDlgNewFile::IdList)->count(); ++i)
            listed.append(Combo(d, CDlgNewFile::IdList)->itemText(i));
        okEnabled = Enabled(d, CDialogBuilder::IdOk);
        Ok(d);
    });
    ASSERT_TRUE(doc->File().OnOpenDocument((Work() / "board.vbd").string()));
    EXPECT_FALSE(stayedOpen);
    EXPECT_EQ(listed, QStringList{"velta.bpf"});
    EXPECT_TRUE(okEnabled);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{_J("基板設計ファイルが見つかりません")});
    const fs::path copy = Work() / "velta.bpf";
    EXPECT_EQ(doc->GetBoard().GetSettingFile().GetPath(), copy);
    EXPECT_EQ(ReadFile(copy), ReadFile(Program() / "velta.bpf"));
    EXPECT_EQ(ReadFile(Program() / "velta.bpf"),
              ReadFile(fs::path(VELTA_SOURCE_DIR) / "resources" / "velta.bpf"));
    EXPECT_DOUBLE_EQ(doc->GetBoard().GetBoardSize().cx, 327.0);

    // A second empty board there is offered the folder's own copy, without a message.
    WriteFile(Work() / "other.vbd", "");
    OnDialog([&](QDialog* d) {
        listed.clear();
        for (int i = 0; i < Combo(d, CDlgNewFile::IdList)->count(); ++i)
            listed.append(Combo(d, CDlgNewFile::IdList)->itemText(i));
        Ok(d);
    });
    CVELTADoc second;
    second.SetHost(&host);
    ASSERT_TRUE(second.File().OnOpenDocument((Work() / "other.vbd").string()));
    EXPECT_EQ(listed, QStringList{"velta.bpf"});
    EXPECT_EQ(second.GetBoard().GetSettingFile().GetPath(), copy);
    EXPECT_EQ(MessageTexts().size(), 1u);
}

} // namespace
