// Auto-save: when a board is written, where, and what it leaves changed.

#include "document/ProgramFolder.h"
#include "document/file/BoardFileIO.h"
#include "document/file/DocumentFile.h"
#include "document/undo/UndoStore.h"
#include "platform/J.h"
#include "tests/document/BoardFileFixture.h"

namespace {

namespace fs = std::filesystem;

// Fixture that puts the auto-save threshold at 10 edits in the profile before each test; a test
// that wants the built-in default deletes the key again.
class AutoSaveTest : public BoardFileFixture
{
protected:
    void SetUp() override
    {
        BoardFileFixture::SetUp();
        profile.SetInt("FileSave", "UndoCount", 10);
    }
    // Builds a board with items, saves it to the file and points its path and folder there, then
    // empties both message logs so later checks see only what AutoSave itself reports.
    std::unique_ptr<CVELTADoc> SavedBoard(const fs::path& file)
    {
        auto board = NewBoard();
        AddItems(*board);
        EXPECT_TRUE(board->File().OnSaveDocument(Cp(file)));
        board->SetPathName(Cp(file));
        board->SetFolder(Cp(file.parent_path()));
        host.messages.clear();
        messages.Clear();
        return board;
    }
};

TEST_F(AutoSaveTest, WritesAtTheThresholdOnceNothingIsSelected)
{
    const fs::path file = BoardFolder() / "A.vbd";
    auto board = SavedBoard(file);
    // With the file gone, whether it exists after AutoSave shows whether that call wrote. AutoSave
    // returns true even when it writes nothing.
    fs::remove(file);
    board->SetModifiedFlag(true);
    board->Undo().SetEditCount(9);
    EXPECT_TRUE(board->File().AutoSave());
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(host.panes.empty());

    board->Undo().SetEditCount(10);
    // At the threshold an item in selection sheet 5 still holds the write back until that sheet is
    // emptied.
    board->GetBoard().GetSelectionSheet(5)->NewLine(CDPoint(0, 0), CDPoint(1, 0), 2, 0);
    EXPECT_TRUE(board->File().AutoSave());
    EXPECT_FALSE(fs::exists(file));
    board->GetBoard().GetSelectionSheet(5)->DeleteContents();

    // The write resets the edit count to 0, clears the modified flag, shows the pane text and
    // posts message 1027 with 1. It also records one "&BPF&" text property holding the board path.
    EXPECT_TRUE(board->File().AutoSave());
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(board->Undo().GetEditCount(), 0u);
    EXPECT_FALSE(board->IsModified());
    EXPECT_EQ(host.panes, (std::vector<std::pair<int, std::string>>{{0, _J("自動保存中")}}));
    EXPECT_EQ(host.messages, (std::vector<std::pair<unsigned, unsigned>>{{1027, 1}}));
    ASSERT_EQ(board->BoardIO().GetTextProperties().size(), 1u);
    EXPECT_EQ(board->BoardIO().GetTextProperties()[0], "&BPF&" + Cp(Board()));

    // The entry is added once.
    board->Undo().SetEditCount(10);
    // A second write at the threshold records no second property and raises no message box.
    EXPECT_TRUE(board->File().AutoSave());
    EXPECT_EQ(board->BoardIO().GetTextProperties().size(), 1u);
    EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(AutoSaveTest, TheDefaultThresholdIsOneHundred)
{
    // With the key gone the threshold is 100: 99 edits write nothing and 100 write.
    profile.DeleteKey("FileSave", "UndoCount");
    const fs::path file = BoardFolder() / "A.vbd";
    auto board = SavedBoard(file);
    fs::remove(file);
    board->Undo().SetEditCount(99);
    EXPECT_TRUE(board->File().AutoSave());
    EXPECT_FALSE(fs::exists(file));
    board->Undo().SetEditCount(100);
    EXPECT_TRUE(board->File().AutoSave());
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(AutoSaveTest, ACopyGoesIntoTheBackupFolderTree)
{
    const fs::path work = Root() / "Work" / "Proj";
    fs::create_directories(work);
    auto board = SavedBoard(work / "A.vbd");
    const std::string own = ReadFile(work / "A.vbd");
    // With FileUpdate 1 the copy goes under SaveFolder, keyed by the file's last folder:
    // Work/Proj/A.vbd goes to Save/Proj/A.vbd. The trailing "//" still resolves there. The working
    // file, its path and the modified flag stay as they were, while the edit count is reset.
    profile.SetInt("FileSave", "FileUpdate", 1);
    profile.SetString("FileSave", "SaveFolder", Cp(Root() / "Save") + "//");
    board->SetModifiedFlag(true);
    board->Undo().SetEditCount(10);
    EXPECT_TRUE(board->File().AutoSave());
    EXPECT_TRUE(fs::exists(Root() / "Save" / "Proj" / "A.vbd"));
    EXPECT_EQ(ReadFile(work / "A.vbd"), own);
    EXPECT_TRUE(board->IsModified());
    EXPECT_EQ(board->Undo().GetEditCount(), 0u);
    EXPECT_EQ(board->GetDocPathName(), Cp(work / "A.vbd"));

    // A tree that cannot be made: the message, nothing written.
    WriteFile(Root() / "Blocked", "a file");
    // A plain file stands where the folder tree must be made, so creation fails. The edit count
    // stays at 10, so the next call tries again.
    profile.SetString("FileSave", "SaveFolder", Cp(Root() / "Blocked"));
    board->Undo().SetEditCount(10);
    EXPECT_TRUE(board->File().AutoSave());
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{_J("バックアップフォルダ作成に失敗しました")});
    EXPECT_EQ(board->Undo().GetEditCount(), 10u);

    // No folder set: nothing written.
    profile.SetString("FileSave", "SaveFolder", "");
    EXPECT_TRUE(board->File().AutoSave());
}

TEST_F(AutoSaveTest, UntitledBoardsGoBesideTheProgramAndStayModified)
{
    auto board = NewBoard();
    // An untitled board is written beside the program as VELTA1.vbd, its title without the marker.
    // It keeps its empty path and stays modified.
    board->SetTitle(std::string("VELTA1 ") + _J("(更新)"));
    board->SetModifiedFlag(true);
    board->Undo().SetEditCount(10);
    EXPECT_TRUE(board->File().AutoSave());
    EXPECT_TRUE(fs::exists(GetProgramFolder() / "VELTA1.vbd"));
    EXPECT_TRUE(board->IsModified());
    EXPECT_EQ(board->GetDocPathName(), "");

    auto unnamed = NewBoard();
    auto second = NewBoard();
    // Three writes from two untitled boards leave two "Sav" files, since a board writing again
    // reuses its own file.
    for (CVELTADoc* d : {unnamed.get(), second.get(), unnamed.get()}) {
        d->Undo().SetEditCount(10);
        EXPECT_TRUE(d->File().AutoSave());
    }
    std::vector<std::string> saved;
    for (const auto& entry : fs::directory_iterator(GetProgramFolder()))
        if (entry.path().filename().string().rfind("Sav", 0) == 0 && entry.path().extension() == ".vbd")
            saved.push_back(entry.path().filename().string());
    EXPECT_EQ(saved.size(), 2u);
}

TEST_F(AutoSaveTest, AReadOnlyTargetIsNotWritten)
{
    const fs::path file = BoardFolder() / "A.vbd";
    auto board = SavedBoard(file);
    const std::string before = ReadFile(file);
    // Read-only target: AutoSave returns false, the bytes stay the same and no A.bak appears, even
    // though a new line on sheet 7 changed the board.
    fs::permissions(file, fs::perms::owner_read);
    board->Undo().SetEditCount(10);
    board->GetBoard().GetBoardSheet(7)->NewLine(CDPoint(0, 0), CDPoint(1, 0), 2, 0);
    EXPECT_FALSE(board->File().AutoSave());
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_FALSE(fs::exists(BoardFolder() / "A.bak"));

    // With a backup kept, the old file becomes it.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(board->File().AutoSave());
    EXPECT_EQ(ReadFile(BoardFolder() / "A.bak"), before);
}

} // namespace
