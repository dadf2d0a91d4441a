// New, open and save of a board: the settings file that goes with it, backups, failures that leave
// the old file whole, file times and what the windows are asked.

#include "document/file/DocumentFile.h"
#include "document/nets/NetBinding.h"
#include "document/undo/UndoStore.h"
#include "platform/Archive.h"
#include "platform/Cp932.h"
#include "platform/J.h"
#include "tests/document/BoardFileFixture.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class BoardOpenSaveTest : public BoardFileFixture
{
protected:
    // Builds a new board with the fixture's items and saves it in the board folder, so each test
    // starts from a board file already on disk. The save is checked here so that a setup failure
    // shows up as one. The default name X.vbd goes with the X.bak backup name the tests look for.
    fs::path Saved(const std::string& name = "X.vbd")
    {
        auto board = NewBoard();
        AddItems(*board);
        const fs::path file = BoardFolder() / name;
        EXPECT_TRUE(board->File().OnSaveDocument(Cp(file)));
        return file;
    }
    // Names in the folder other than the given ones (temporary files left behind, for one).
    static std::vector<std::string> Others(const fs::path& folder, std::vector<std::string> known)
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            // The order of `found` follows directory iteration, which is unspecified, so callers
            // compare it only against an empty list.
            if (std::find(known.begin(), known.end(), name) == known.end())
                found.push_back(name);
        }
        return found;
    }
    // Forwards the recorded message texts, so a test can compare the whole sequence shown, in
    // order.
    std::vector<std::string> Texts() const { return messages.Texts(); }
    // A reason the user reads: some text and no English word in it (no single-byte letter; the
    // trail byte of a double-byte character may look like one).
    static bool InJapanese(const std::string& reason)
    {
        // Steps by the width CharAt reports, so a double-byte character is skipped whole and its
        // trail byte is never tested as a letter. For a two-byte character followed by "a": pos 0
        // has width 2, then pos 2 has width 1 and 'a' is alphabetic, so the result is false.
        for (std::size_t pos = 0; pos < reason.size(); pos += platform::CharAt(reason, pos).width)
            if (platform::CharAt(reason, pos).width == 1 &&
                std::isalpha(static_cast<unsigned char>(reason[pos])))
                return false;
        // An empty reason counts as not Japanese, so a message with nothing after the file name
        // fails the check.
        return !reason.empty();
    }
};

TEST_F(BoardOpenSaveTest, ASaveOverABoardKeepsTheOldOneAsBackup)
{
    const fs::path file = Saved();
    const std::string before = ReadFile(file);
    // The three times are distinct. Only the third, 1234, is expected back below as file time 2 of
    // the board that overwrites this file, so the save must carry the old file's creation time
    // over.
    clock.SetFileTimes(file, platform::FileTimes{5000, 5001, 1234});

    // A different board, marked modified with edit count 7, so the checks below show that a
    // successful save clears both.
    auto board = NewBoard();
    board->GetBoard().GetBoardSheet(2)->NewLine(CDPoint(0, 0), CDPoint(1, 1), 2, 0);
    board->SetModifiedFlag(true);
    board->Undo().SetEditCount(7);
    ASSERT_TRUE(board->File().OnSaveDocument(Cp(file)));
    EXPECT_EQ(ReadFile(BoardFolder() / "X.bak"), before);
    EXPECT_NE(ReadFile(file), before);
    std::time_t creation = 0;
    board->GetBoard().GetFileTime(2, &creation);
    EXPECT_EQ(creation, 1234);
    EXPECT_FALSE(board->IsModified());
    EXPECT_EQ(board->Undo().GetEditCount(), 0u);
    ASSERT_FALSE(host.messages.empty());
    // The windows must receive the pair (1027, 1) last. The numbers are matched as they stand.
    EXPECT_EQ(host.messages.back(), (std::pair<unsigned, unsigned>(1027, 1)));
    // Depth 0 means every wait cursor the save opened was closed again.
    EXPECT_EQ(host.waitDepth, 0);
    // Only the board, its backup and the settings file remain, so no temporary file from the save
    // is left behind.
    EXPECT_EQ(Others(BoardFolder(), {"X.vbd", "X.bak", "board.bpf"}), std::vector<std::string>{});

    // Without BackUp nothing is kept.
    fs::remove(BoardFolder() / "X.bak");
    // With BackUp set to 0 the same save makes no backup.
    profile.SetInt("FileSave", "BackUp", 0);
    ASSERT_TRUE(board->File().OnSaveDocument(Cp(file)));
    EXPECT_FALSE(fs::exists(BoardFolder() / "X.bak"));
}

TEST_F(BoardOpenSaveTest, AReadOnlyBackupIsLeftAndTheBoardReplaced)
{
    const fs::path file = Saved();
    const fs::path bak = BoardFolder() / "X.bak";
    WriteFile(bak, "old backup");
    // The backup is read-only. The save is still expected to succeed and to replace the board
    // while leaving the backup untouched.
    fs::permissions(bak, fs::perms::owner_read | fs::perms::group_read);
    auto board = NewBoard();
    ASSERT_TRUE(board->File().OnSaveDocument(Cp(file)));
    EXPECT_EQ(ReadFile(bak), "old backup");
    // The expected size of an empty new board file, given as a sum of block sizes. It comes to
    // 24+8+20+20+36+1548+4 = 1660 bytes.
    EXPECT_EQ(ReadFile(file).size(), 24u + 8 + 20 + 20 + 36 + 12 * 129 + 4);
}

TEST_F(BoardOpenSaveTest, FailedSavesLeaveTheOldFileAsItWas)
{
    const fs::path file = Saved();
    const std::string before = ReadFile(file);
    auto board = NewBoard();
    AddItems(*board);
    // An extra line on sheet 3 makes the board differ from the file, so an unchanged file really
    // shows that nothing was written.
    board->GetBoard().GetBoardSheet(3)->NewLine(CDPoint(0, 0), CDPoint(1, 1), 2, 0);
    board->SetModifiedFlag(true);
    // Only the start of each message is compared, because more text may follow the file name.
    const std::string cannotCreate = platform::Format(_J("%s に書き込めません。").c_str(), Cp(file).c_str());

    // A read-only board file.
    fs::permissions(file, fs::perms::owner_read);
    EXPECT_FALSE(board->File().OnSaveDocument(Cp(file)));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text.substr(0, cannotCreate.size()), cannotCreate);
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_TRUE(board->IsModified());
    // Write permission is restored, so the next case fails only because of the folder.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);

    // A read-only folder.
    messages.Clear();
    // With read and search but no write permission the file stays readable, but nothing new can be
    // created in the folder.
    fs::permissions(BoardFolder(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(board->File().OnSaveDocument(Cp(file)));
    // Restored before the assertions, so a failing ASSERT cannot leave the folder unwritable for
    // teardown.
    fs::permissions(BoardFolder(), fs::perms::owner_all);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text.substr(0, cannotCreate.size()), cannotCreate);
    EXPECT_EQ(ReadFile(file), before);

    // A write that fails half-way: the file size limit stops it.
    messages.Clear();
    // 2000 lines make the file well over the 8192-byte limit set below, so the write stops
    // part-way rather than at open.
    for (int i = 0; i < 2000; ++i)
        board->GetBoard().GetBoardSheet(4)->NewLine(CDPoint(i, 0), CDPoint(i, 5), 2, 0);
    struct rlimit old
    {
    };
    ::getrlimit(RLIMIT_FSIZE, &old);
    // With SIGXFSZ ignored, passing the size limit makes the write return an error instead of
    // ending the test process.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered. The old limits and the old handler are put back right after
    // the save and before any check, so later writes in the test are not cut short.
    small.rlim_cur = 8192;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = board->File().OnSaveDocument(Cp(file));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved);
    ASSERT_EQ(messages.Count(), 1u);
    const std::string failed = platform::Format(_J("%s を保存できませんでした。").c_str(), Cp(file).c_str());
    EXPECT_EQ(messages.Last().text.substr(0, failed.size()), failed);
    EXPECT_EQ(ReadFile(file), before);
    // No backup exists either, so the old file was not moved aside before the failed write.
    EXPECT_FALSE(fs::exists(BoardFolder() / "X.bak"));
    // The partly written file is removed and does not stay in the folder.
    EXPECT_EQ(Others(BoardFolder(), {"X.vbd", "board.bpf"}), std::vector<std::string>{});
    EXPECT_TRUE(board->IsModified());
    EXPECT_EQ(host.waitDepth, 0);
}

TEST_F(BoardOpenSaveTest, TheSettingsFileFollowsTheBoardIntoAnotherFolder)
{
    const fs::path other = Root() / "other";
    fs::create_directories(other);
    auto board = NewBoard();
    // The other folder has no settings file. The save is expected to copy the current one there
    // with one message, while the board still points at the original Board() path.
    ASSERT_TRUE(board->File().OnSaveDocument(Cp(other / "A.vbd")));
    EXPECT_EQ(Texts(),
              std::vector<std::string>{_J("基板設計ファイルが見つからないので現在の設定をコピーします")});
    EXPECT_EQ(ReadFile(other / "board.bpf"), ReadFile(Board()));
    EXPECT_EQ(board->GetBoard().GetSettingFile().GetPath(), Board());

    messages.Clear();
    // A second save finds the copy, switches the board to it and shows no message.
    ASSERT_TRUE(board->File().OnSaveDocument(Cp(other / "A.vbd")));
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_EQ(board->GetBoard().GetSettingFile().GetPath(), other / "board.bpf");

    // A copy that cannot be made is reported and the save stands.
    const fs::path third = Root() / "third";
    // A folder holds the copy's name.
    fs::create_directories(third / "board.bpf");
    auto another = NewBoard();
    messages.Clear();
    // A folder named board.bpf blocks the copy. Both messages are shown, but the save still
    // returns true.
    ASSERT_TRUE(another->File().OnSaveDocument(Cp(third / "B.vbd")));
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{_J("基板設計ファイルが見つからないので現在の設定をコピーします"),
                                        _J("基板設計ファイルのコピーに失敗しました")}));
}

TEST_F(BoardOpenSaveTest, SeveralSettingsFilesAskWhich)
{
    const fs::path file = Saved("A.vbd");
    // Names in mixed case. The dialog is expected to list them ignoring case: a.bpf, b.BPF, C.bpf.
    for (const char* name : {"b.BPF", "C.bpf", "a.bpf"})
        fs::copy_file(Board(), BoardFolder() / name);
    fs::remove(Board());
    // A choice of -1 stands for a cancelled dialog. The open fails and no message is shown.
    host.settingChoice = -1;
    auto cancelled = NewDoc();
    EXPECT_FALSE(cancelled->File().OnOpenDocument(Cp(file)));
    EXPECT_EQ(host.settingDialogNames, (std::vector<std::string>{"a.bpf", "b.BPF", "C.bpf"}));
    EXPECT_EQ(host.settingDialogFolder, Cp(BoardFolder()));
    EXPECT_EQ(messages.Count(), 0u);

    // Index 1 of the sorted list is b.BPF, which the opened board must use.
    host.settingChoice = 1;
    auto chosen = NewDoc();
    ASSERT_TRUE(chosen->File().OnOpenDocument(Cp(file)));
    EXPECT_EQ(chosen->GetBoard().GetSettingFile().GetPath(), BoardFolder() / "b.BPF");
    EXPECT_EQ(host.currentSession, &chosen->Session());
}

TEST_F(BoardOpenSaveTest, WithoutASettingsFileTheMasterIsUsed)
{
    const fs::path file = Saved("A.vbd");
    // With no settings file in the folder the open falls back to the master and says so.
    fs::remove(Board());
    auto d = NewDoc();
    ASSERT_TRUE(d->File().OnOpenDocument(Cp(file)));
    EXPECT_EQ(Texts(), std::vector<std::string>{_J("基板設計ファイルが見つかりません")});
    EXPECT_EQ(d->GetBoard().GetSettingFile().GetPath(), Master());

    // A board from the master saves and reopens.
    messages.Clear();
    ASSERT_TRUE(d->File().OnSaveDocument(Cp(file)));
    auto again = NewDoc();
    ASSERT_TRUE(again->File().OnOpenDocument(Cp(file)));
    // The master went along into the board's folder.
    EXPECT_EQ(Texts(),
              std::vector<std::string>{_J("基板設計ファイルが見つからないので現在の設定をコピーします")});
    // Across the save and the reopen exactly one message appears, and the reopened board uses the
    // copy named velta.bpf in its folder.
    EXPECT_EQ(again->GetBoard().GetSettingFile().GetPath(), BoardFolder() / "velta.bpf");
    // Equal via and part sheets show that the board's content survived the round trip through the
    // master settings.
    EXPECT_TRUE(*again->GetBoard().GetBoardSheet(LAYER_MAX) == *d->GetBoard().GetBoardSheet(LAYER_MAX));
}

// A board opened while a project is open takes the project's settings file and stays out of the
// recent-file list; with no project it enters the list.
TEST_F(BoardOpenSaveTest, AProjectBoardNamesItsSettingsFileAndStaysOutOfTheRecentList)
{
    const fs::path file = Saved("P.vbd");
    fs::copy_file(Board(), BoardFolder() / "proj.bpf");
    // The second field names the project's settings file and the third its net list.
    host.project = ProjectWorkEntry{"p.vbd", "proj.bpf", "p.net", "", true};
    // The project's net list is read on open; a missing one would turn the nets off.
    std::ofstream(BoardFolder() / "p.net") << "$CCF\n{\nNET {\nGND:R1(1);\n}\n}\n";
    auto d = NewDoc();
    ASSERT_TRUE(d->File().OnOpenDocument(Cp(file)));
    EXPECT_EQ(d->GetBoard().GetSettingFile().GetPath(), BoardFolder() / "proj.bpf");
    EXPECT_TRUE(d->Nets().IsProjectNetList());
    // A board opened under a project is not added to the recent-file list.
    EXPECT_TRUE(host.recent.empty());

    // An entry naming a settings file the folder lacks, or none, leaves the board to the folder's
    // own, which its save would take anyway.
    fs::remove(BoardFolder() / "proj.bpf");
    // The same checks run once with a name that is missing from the folder and once with an empty
    // name.
    for (const char* named : {"proj.bpf", ""}) {
        host.project->settingFile = named;
        auto unnamed = NewDoc();
        ASSERT_TRUE(unnamed->File().OnOpenDocument(Cp(file))) << named;
        EXPECT_EQ(unnamed->GetBoard().GetSettingFile().GetPath(), Board()) << named;
        EXPECT_TRUE(unnamed->Nets().IsProjectNetList()) << named;
        EXPECT_TRUE(messages.Texts().empty()) << named;
    }

    // With no project open, the board joins the recent list and its net list is not the project's.
    host.project.reset();
    auto plain = NewDoc();
    ASSERT_TRUE(plain->File().OnOpenDocument(Cp(file)));
    EXPECT_FALSE(plain->Nets().IsProjectNetList());
    EXPECT_EQ(host.recent, std::vector<std::string>{Cp(file)});

    // Closing still reports removal from the project and clears the active session, as the host
    // records show.
    plain->File().OnCloseDocument();
    EXPECT_EQ(host.removedFromProject, std::vector<std::string>{Cp(file)});
    EXPECT_EQ(host.clearedActive, &plain->Session());
}

TEST_F(BoardOpenSaveTest, AnEmptyFileRunsTheNewDesignDialog)
{
    const fs::path file = BoardFolder() / "E.vbd";
    // A zero-length file is taken as a new design rather than refused.
    WriteFile(file, "");
    auto cancelled = NewDoc();
    // No new-design choice is set yet, so the dialog counts as cancelled and the open fails. It
    // was still asked once, with the board's folder.
    EXPECT_FALSE(cancelled->File().OnOpenDocument(Cp(file)));
    ASSERT_EQ(host.newDesignFolders.size(), 1u);
    EXPECT_EQ(host.newDesignFolders[0], Cp(BoardFolder()));

    host.newDesign = NewDesignChoice{Cp(BoardFolder()), Cp(Board()), CDSize(150, 120), CDPoint(5, 6)};
    // A fixed clock lets all three file times be compared with one value.
    clock.SetNow(1800000000);
    auto d = NewDoc();
    ASSERT_TRUE(d->File().OnOpenDocument(Cp(file)));
    EXPECT_EQ(d->GetBoard().GetBoardSize().cx, 150.0);
    EXPECT_EQ(d->GetBoard().GetBoardSize().cy, 120.0);
    EXPECT_EQ(d->GetBoard().GetUserOrigin().x, 5.0);
    EXPECT_FALSE(d->IsModified());
    EXPECT_TRUE(d->File().IsNewBoardMarked());
    EXPECT_EQ(host.marksCleared, 1);
    for (int which = 0; which < 3; ++which) {
        std::time_t t = 0;
        d->GetBoard().GetFileTime(which, &t);
        EXPECT_EQ(t, 1800000000);
    }
    // The chosen size and origin are written into the settings file with two decimals.
    EXPECT_NE(ReadFile(Board()).find("150.00, 120.00 : 5.00, 6.00"), std::string::npos);
}

TEST_F(BoardOpenSaveTest, ANewBoardStartsOnTheMaster)
{
    // No new-design choice is set, so the dialog cancels. Even so, the board must already point at
    // the master, must have asked with an empty folder and must not be marked new.
    host.anyMarked = true;
    auto cancelled = NewDoc();
    EXPECT_FALSE(cancelled->File().OnNewDocument());
    EXPECT_EQ(cancelled->GetBoard().GetSettingFile().GetPath(), Master());
    EXPECT_EQ(host.newDesignFolders, std::vector<std::string>{""});
    EXPECT_FALSE(cancelled->File().IsNewBoardMarked());
}

TEST_F(BoardOpenSaveTest, NewBoardsAreNamedWithARunningNumber)
{
    host.newDesign = NewDesignChoice{Cp(BoardFolder()), Cp(Board()), CDSize(150, 120), CDPoint(0, 0)};
    auto first = NewDoc();
    ASSERT_TRUE(first->File().OnNewDocument());
    auto second = NewDoc();
    ASSERT_TRUE(second->File().OnNewDocument());
    const std::string a = first->GetDocTitle();
    const std::string b = second->GetDocTitle();
    // rfind with position 0 is a prefix test. The digits after the five letters are the running
    // number, e.g. VELTA3 and then VELTA4.
    ASSERT_EQ(a.rfind("VELTA", 0), 0u) << a;
    ASSERT_EQ(b.rfind("VELTA", 0), 0u) << b;
    EXPECT_EQ(std::stoi(b.substr(5)), std::stoi(a.substr(5)) + 1);
    // A new board has a title but no path until it is saved.
    EXPECT_TRUE(first->GetDocPathName().empty());
}

TEST_F(BoardOpenSaveTest, FilesThatAreNoBoards)
{
    // Missing: the failed-to-open message.
    const fs::path missing = BoardFolder() / "none.vbd";
    auto d = NewDoc();
    EXPECT_FALSE(d->File().OnOpenDocument(Cp(missing)));
    ASSERT_EQ(messages.Count(), 1u);
    const std::string failed = platform::Format(_J("%s を開けませんでした。").c_str(), Cp(missing).c_str());
    EXPECT_EQ(messages.Last().text.substr(0, failed.size()), failed);

    // Another file's header, a single byte, a folder, a named pipe: refused with the same message
    // and the reason, not in silence (a pipe does not hold the program either).
    const fs::path text = BoardFolder() / "text.vbd";
    WriteFile(text, "Project File Ver 0.01\n");
    const fs::path oneByte = BoardFolder() / "one.vbd";
    WriteFile(oneByte, "V");
    const fs::path folder = BoardFolder() / "folder.vbd";
    fs::create_directories(folder);
    const fs::path pipe = BoardFolder() / "pipe.vbd";
    // A named pipe would block a plain read with no writer, so refusing it also shows that the
    // open never waits on it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const fs::path& file : {text, oneByte, folder, pipe}) {
        SCOPED_TRACE(file.string());
        messages.Clear();
        auto other = NewDoc();
        EXPECT_FALSE(other->File().OnOpenDocument(Cp(file)));
        ASSERT_EQ(messages.Count(), 1u);
        const std::string refused = platform::Format(_J("%s を開けませんでした。").c_str(), Cp(file).c_str());
        EXPECT_EQ(messages.Last().text.substr(0, refused.size()), refused);
        // The +1 skips the line break between the file-name sentence and the reason, and at least
        // one character of reason must follow.
        ASSERT_GT(messages.Last().text.size(), refused.size() + 1); // the reason on a line of its own
        EXPECT_TRUE(InJapanese(messages.Last().text.substr(refused.size() + 1))) << messages.Last().text;
    }
}

// A board file cut short anywhere is refused with the file named and the reason in Japanese on a
// line of its own; the board being read never becomes the frame's current board nor fills its
// combos (it is deleted), which a board that opens does.
TEST_F(BoardOpenSaveTest, ABoardCutShortIsRefusedWithAReasonAndNeverShown)
{
    const fs::path file = Saved();
    const std::string whole = ReadFile(file);
    const fs::path cut = BoardFolder() / "cut.vbd";
    const std::string refused =
        platform::Format(_J("%s を開けませんでした。").c_str(), Cp(cut).c_str()) + "\n";
    // The header line, the tagged blocks and every record of the via and part sheet at the end.
    std::vector<std::size_t> cuts;
    // Cuts go one byte at a time through the first 200 bytes and the last 300, and in steps of 37
    // in between. This keeps the run short while the header and every trailing record are cut at
    // each byte.
    for (std::size_t at = 5; at < whole.size(); at += at < 200 || at + 300 > whole.size() ? 1 : 37)
        cuts.push_back(at);
    for (const std::size_t at : cuts) {
        SCOPED_TRACE(at);
        WriteFile(cut, whole.substr(0, at));
        messages.Clear();
        // Both are reset each round, so a board left current by an earlier cut cannot hide a
        // failure in this one.
        host.currentSession = nullptr;
        host.combosFilled = 0;
        auto d = NewDoc();
        ASSERT_FALSE(d->File().OnOpenDocument(Cp(cut)));
        EXPECT_EQ(host.currentSession, nullptr);
        EXPECT_EQ(host.combosFilled, 0);
        ASSERT_EQ(messages.Count(), 1u);
        const std::string& text = messages.Last().text;
        ASSERT_EQ(text.substr(0, refused.size()), refused) << text;
        const std::string reason = text.substr(refused.size());
        EXPECT_FALSE(reason.empty());
        EXPECT_TRUE(InJapanese(reason)) << reason;
    }
    auto opened = NewDoc();
    ASSERT_TRUE(opened->File().OnOpenDocument(Cp(file)));
    EXPECT_EQ(host.currentSession, &opened->Session());
    // A board that opens becomes current and fills the combos twice, which the refused boards
    // never did.
    EXPECT_EQ(host.combosFilled, 2);
}

TEST_F(BoardOpenSaveTest, AReadOnlyBoardIsAnnouncedWhileAutoSaveIsOn)
{
    const fs::path file = Saved();
    fs::permissions(file, fs::perms::owner_read);
    // Opening a read-only board with auto-save on must switch auto-save off and announce it.
    host.autoSaveFlag = true;
    auto d = NewDoc();
    ASSERT_TRUE(d->File().OnOpenDocument(Cp(file)));
    EXPECT_EQ(Texts(), std::vector<std::string>{_J("読み込み専用ファイルは自動保存の対象外です")});
    EXPECT_FALSE(host.autoSaveFlag);

    // Saving it asks for another name.
    host.saveAs = Cp(BoardFolder() / "copy.vbd");
    // Saving a read-only board asks for a new name and proposes its current path. The document
    // then takes the chosen path.
    ASSERT_TRUE(d->File().DoFileSave());
    EXPECT_EQ(host.saveAsProposals, std::vector<std::string>{Cp(BoardFolder() / "X.vbd")});
    EXPECT_EQ(d->GetDocPathName(), Cp(BoardFolder() / "copy.vbd"));
    EXPECT_TRUE(fs::exists(BoardFolder() / "copy.vbd"));
}

TEST_F(BoardOpenSaveTest, SaveAsProposesTheTitleCutAtTheFirstOddCharacter)
{
    auto board = NewBoard();
    board->SetFolder(Cp(BoardFolder()));
    // The title is cut at the space, so "VELTA1 #2" proposes VELTA1.vbd.
    board->SetTitle("VELTA1 #2");
    // No save-as answer is set, so the save fails after the proposal is recorded.
    EXPECT_FALSE(board->File().DoFileSave());
    EXPECT_EQ(host.saveAsProposals, std::vector<std::string>{Cp(BoardFolder() / "VELTA1.vbd")});
    // A trail byte 0x5C inside a double-byte character does not cut.
    host.saveAsProposals.clear();
    board->SetTitle(_J("表示"));
    EXPECT_FALSE(board->File().DoSave("", true));
    EXPECT_EQ(host.saveAsProposals, std::vector<std::string>{Cp(BoardFolder()) + "/" + _J("表示") + ".vbd"});
}

TEST_F(BoardOpenSaveTest, ABoardLockedByAnotherProgramIsNeitherReadNorReplaced)
{
    const fs::path file = Saved();
    const std::string before = ReadFile(file);
    const int fd = ::open(file.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // An exclusive flock on a read-only descriptor. Both the open and the save are expected to
    // respect it and fail.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    auto d = NewDoc();
    EXPECT_FALSE(d->File().OnOpenDocument(Cp(file)));
    auto board = NewBoard();
    EXPECT_FALSE(board->File().OnSaveDocument(Cp(file)));
    ::close(fd);
    ASSERT_EQ(messages.Count(), 2u);
    const std::string failed = platform::Format(_J("%s を開けませんでした。").c_str(), Cp(file).c_str());
    const std::string cannot = platform::Format(_J("%s に書き込めません。").c_str(), Cp(file).c_str());
    EXPECT_EQ(messages.Entries()[0].text.substr(0, failed.size()), failed);
    EXPECT_EQ(messages.Entries()[1].text.substr(0, cannot.size()), cannot);
    for (const auto& [entry, first] :
         {std::pair{messages.Entries()[0], failed}, {messages.Entries()[1], cannot}})
        EXPECT_TRUE(InJapanese(entry.text.substr(std::min(entry.text.size(), first.size() + 1))))
            << entry.text;
    EXPECT_EQ(ReadFile(file), before);
    // Once the lock is released, the untouched file opens again.
    EXPECT_TRUE(NewDoc()->File().OnOpenDocument(Cp(file)));
}

TEST_F(BoardOpenSaveTest, TheSelectionIsPutBackBeforeWritingAndACopyKeepsThePath)
{
    auto board = NewBoard();
    // Items sit on three selection sheets, and three end-command calls are expected before
    // writing.
    board->GetBoard().GetSelectionSheet(3)->NewLine(CDPoint(0, 0), CDPoint(1, 1), 2, 0);
    board->GetBoard().GetSelectionSheet(9)->NewLine(CDPoint(0, 0), CDPoint(1, 1), 2, 0);
    board->GetBoard().GetSelectionSheet(LAYER_MAX)->NewVia(CDPoint(3, 3), 1, 0);
    board->File().SetPathName(Cp(BoardFolder() / "A.vbd"), false);
    // With false, DoSave writes a copy: the file appears, but the document keeps A.vbd as its
    // path.
    ASSERT_TRUE(board->File().DoSave(Cp(BoardFolder() / "copy.vbd"), false));
    EXPECT_EQ(host.endCommands, 3);
    EXPECT_EQ(board->GetDocPathName(), Cp(BoardFolder() / "A.vbd"));
    EXPECT_TRUE(fs::exists(BoardFolder() / "copy.vbd"));
    EXPECT_GT(host.waitCursors, 0);
    EXPECT_EQ(host.waitDepth, 0);
}

} // namespace
