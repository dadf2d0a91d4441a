// Reading project files: the works, their numbered lines and what damaged files give.

#include "document/file/ProjectFile.h"
#include "app/ChildFrame.h"
#include "app/RecentFileList.h"
#include "document/ProgramFolder.h"
#include "document/nets/NetBinding.h"
#include "model/net/Net.h"
#include "platform/J.h"
#include "platform/Numbers.h"
#include "tests/app/AppFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace apptest;

// One row of the table in CountsWorksAsTheBracesClose: a name printed when the check fails, the
// file text to read, and the count ReadProjectFile must return for it.
struct ProjectCase
{
    const char* name;
    std::string text;
    int count;
};

// Builds one closed work block with six numbered lines, [4] being the board name plus ".net"; for
// example Work(0, "a.vbd") gives "[Work 0]\n{\n[1] a.vbd\n[2] 0 0 0 0 0\n[3] velta.bpf\n[4]
// a.vbd.net\n[5] parts.cmp\n[6] /x/sch.npj\n}\n".
std::string Work(int n, const std::string& board, const std::string& numbers = "0 0 0 0 0")
{
    return "[Work " + std::to_string(n) + "]\n{\n[1] " + board + "\n[2] " + numbers +
           "\n[3] velta.bpf\n[4] " + board + ".net\n[5] parts.cmp\n[6] /x/sch.npj\n}\n";
}

class ProjectFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id in the folder name keeps test processes running at the same time apart;
        // TearDown removes the folder with everything in it.
        folder = fs::temp_directory_path() / ("velta-project-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Writes the text to p.vpj and returns what ReadProjectFile returns: the number of works read,
    // or -1 when the file cannot be opened; works is filled in place.
    int Read(const std::string& text, ProjectWorks& works)
    {
        const fs::path file = folder / "p.vpj";
        WriteText(file, text);
        return ReadProjectFile(file, works);
    }

    fs::path folder;
};

TEST_F(ProjectFileTest, CountsWorksAsTheBracesClose)
{
    std::string seventy = "Project File Ver 0.01\n";
    // Seventy blocks, each with its own board name, so the reader has more works than it keeps.
    for (int i = 0; i < 70; ++i)
        seventy += Work(i, "b" + std::to_string(i) + ".vbd");
    seventy += "EndProjectList\n";
    // Only a closed brace completes a work, reading stops at EndProjectList even with works after
    // it, the header line may be left out, and no more than 64 works are counted.
    const ProjectCase cases[] = {
        {"two works", "Project File Ver 0.01\n" + Work(0, "a.vbd") + Work(1, "b.vbd") + "EndProjectList\n",
         2},
        {"end between works", Work(0, "a.vbd") + "EndProjectList\n" + Work(1, "b.vbd"), 1},
        {"closing brace missing at the end", Work(0, "a.vbd") + "[Work 1]\n{\n[1] b.vbd\n", 1},
        {"blanks and tabs before lines", " \t[Work 0]\n\t{\n  [1] a.vbd  \n\t}\n", 1},
        {"seventy works read as 64", seventy, 64},
        {"garbage", std::string("\x01\x02\xff\xfe garbage\n}}}\n{{\n"), 0},
        {"CR LF lines", "[Work 0]\r\n{\r\n[1] a.vbd\r\n}\r\n", 1},
        {"empty file", "", 0},
    };
    // A fresh ProjectWorks for each case, so nothing read by one case shows in the next.
    for (const ProjectCase& c : cases) {
        ProjectWorks works;
        EXPECT_EQ(Read(c.text, works), c.count) << c.name;
    }
}

TEST_F(ProjectFileTest, ReadsTheFieldsOfAWork)
{
    ProjectWorks works;
    // In the numbers line "1 7 0 0 0" the first number is useNet, the second netFormat and the
    // third spareFlag.
    ASSERT_EQ(Read(Work(0, "main.vbd", "1 7 0 0 0"), works), 1);
    EXPECT_EQ(works[0].boardFile, "main.vbd");
    EXPECT_EQ(works[0].useNet, 1);
    EXPECT_EQ(works[0].netFormat, 7);
    EXPECT_EQ(works[0].spareFlag, 0);
    EXPECT_EQ(works[0].settingsFile, "velta.bpf");
    EXPECT_EQ(works[0].netFile, "main.vbd.net");
    EXPECT_EQ(works[0].partFile, "parts.cmp");
    EXPECT_EQ(works[0].schematicProject, "/x/sch.npj");

    // The same works read again with only three numbers on [2]: three are enough, and the second
    // read overwrites what the first left.
    ASSERT_EQ(Read(Work(0, "x.vbd", "0 3 1"), works), 1);
    EXPECT_EQ(works[0].useNet, 0);
    EXPECT_EQ(works[0].netFormat, 3);
    EXPECT_EQ(works[0].spareFlag, 1);
}

TEST_F(ProjectFileTest, IgnoresNumberedLinesOutsideAWorkOrTooDeep)
{
    ProjectWorks works;
    // A [1] before any work, a [1] one brace deeper and an unknown [9] are all skipped; only the
    // [1] directly inside the work sets boardFile.
    const std::string text = "[1] outside.vbd\n[Work 0]\n{\n[1] a.vbd\n{\n[1] deep.vbd\n}\n[9] other\n}\n";
    ASSERT_EQ(Read(text, works), 1);
    EXPECT_EQ(works[0].boardFile, "a.vbd");
}

TEST_F(ProjectFileTest, KeepsWhatIsValidInDamagedLines)
{
    ProjectWorks works;
    // Missing numbers read 0; a huge line is read whole; a name ending in the byte 0x5C (the trail
    // byte of a double-byte character) keeps it.
    const std::string huge(200000, 'x');
    const std::string name = "\x83\x5C.vbd"; // a katakana whose trail byte is a backslash
    // [2] with a single number leaves netFormat 0, [5] with no text gives an empty partFile, and
    // the unnumbered [x] line is skipped without ending the work.
    const std::string text = "[Work 0]\n{\n[1] " + name + "\n[2] 1\n[4] " + huge + "\n[5]\n[x] y\n}\n";
    ASSERT_EQ(Read(text, works), 1);
    EXPECT_EQ(works[0].boardFile, name);
    EXPECT_EQ(works[0].useNet, 1);
    EXPECT_EQ(works[0].netFormat, 0);
    EXPECT_EQ(works[0].netFile, huge);
    EXPECT_EQ(works[0].partFile, "");
}

TEST_F(ProjectFileTest, AMissingFileLeavesTheRecordsAlone)
{
    ProjectWorks works;
    // A value set before the read shows that a file that cannot be opened changes nothing in
    // works.
    works[0].boardFile = "kept.vbd";
    EXPECT_EQ(ReadProjectFile(folder / "missing.vpj", works), -1);
    EXPECT_EQ(works[0].boardFile, "kept.vbd");
}

} // namespace

namespace {

TEST(RecentFileListTest, KeepsNewestFirstWithinItsSize)
{
    platform::MemoryProfile profile;
    platform::SetProfile(&profile);
    CRecentFileList list("Recent File List", "File%d", 40, 60); // more than 16 counts as 16
    EXPECT_EQ(list.GetSize(), 16);
    // Twenty names into a list of sixteen: the four oldest drop out.
    for (int i = 0; i < 20; ++i)
        list.Add("/b/" + std::to_string(i) + ".vbd");
    // A name differing from an earlier one only in case: afterwards the count is still 16 and this
    // name is entry 0.
    list.Add("/B/5.vbd");
    EXPECT_EQ(list.GetCount(), 16);
    EXPECT_EQ(list.GetEntry(0), "/B/5.vbd");
    EXPECT_EQ(list.GetEntry(1), "/b/19.vbd");
    list.WriteList();
    // WriteList stores the entries under keys made from "File%d", numbered from 1.
    EXPECT_EQ(profile.GetString("Recent File List", "File1"), "/B/5.vbd");
    // A list of size 4 reading the same profile keeps only four entries.
    CRecentFileList again("Recent File List", "File%d", 4, 60);
    again.ReadList();
    EXPECT_EQ(again.GetCount(), 4);

    // Long names keep their file name and lose folders in the middle.
    const std::string deep = "/home/user/" + std::string(80, 'd') + "/board.vbd";
    const std::string shown = CRecentFileList::ShortenPath(deep, 60);
    EXPECT_LE(shown.size(), 60u);
    EXPECT_EQ(shown.substr(shown.size() - 10), "/board.vbd");
    EXPECT_NE(shown.find("..."), std::string::npos);
    EXPECT_EQ(CRecentFileList::ShortenPath("/a/b.vbd", 60), "/a/b.vbd");
    // Clears the memory profile, so no later test writes into it.
    platform::SetProfile(nullptr);
}

// Opening a project at start-up: its boards open (the master settings being beside the program),
// each reads its net list at once, and works whose files are missing are reported one by one.
class ProjectOpenTest : public AppCommandFixture
{
protected:
    void SetUp() override
    {
        AppCommandFixture::SetUp();
        SetProgramFolders(VELTA_BINARY_DIR, root / "data");
    }
    void TearDown() override
    {
        AppCommandFixture::TearDown();
        // Program folders are cleared after the fixture's own teardown, so later tests do not find
        // this folder set.
        SetProgramFolders({}, {});
    }
};

TEST_F(ProjectOpenTest, ItsBoardsReadTheirNetListsOnTheFirstOpenAndMissingFilesAreReported)
{
    const fs::path folder = root / "project";
    MakeBoard(folder, "p.vbd");
    MakeBoard(folder, "q.vbd");
    // Two nets, VCC and GND, which is what the board of p.vbd must hold after opening.
    WriteText(folder / "p.net", "$CCF\n{\nNET {\nVCC:R1(1);\nGND:R1(2);\n}\n}\n");
    ProjectWorks works{};
    works[0].boardFile = "gone.vbd";
    works[1].boardFile = "p.vbd";
    works[1].netFile = "p.net";
    works[1].useNet = 1;
    works[2].boardFile = "q.vbd";
    works[2].netFile = "q.net"; // not there
    works[2].useNet = 1;
    for (ProjectWork& work : works)
        work.settingsFile = "velta.bpf";
    // Only the first three works are written, so the project holds one missing board and two that
    // open.
    WriteText(folder / "p.vpj", FormatProjectFile(works, 3));

    Start({QString::fromStdString((folder / "p.vpj").string())});
    // gone.vbd does not open, leaving the boards of p.vbd and q.vbd.
    ASSERT_EQ(BoardCount(), 2);
    const std::vector<CChildFrame*> boards = frame->Children();
    EXPECT_EQ(boards[0]->GetDocument()->GetBoard().GetNets().size(), 2u);
    EXPECT_TRUE(boards[0]->GetDocument()->Nets().IsNetsOn());
    // q.net is missing, so nets stay off for q.vbd.
    EXPECT_FALSE(boards[1]->GetDocument()->Nets().IsNetsOn());
    // The missing board and the missing net list, each with the failed-to-open message.
    const std::vector<std::string> texts = messages.Texts();
    ASSERT_EQ(texts.size(), 2u);
    for (const fs::path& missing : {folder / "gone.vbd", folder / "q.net"}) {
        const std::string failed =
            platform::Format(_J("%s を開けませんでした。").c_str(), Cp(missing).c_str());
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
            // rfind at position 0 is a starts-with test, so a message with more text after the
            // failure line still matches.
            return t.rfind(failed, 0) == 0;
        })) << failed;
    }
    EXPECT_EQ(app->GetProjectPath(), Cp(folder / "p.vpj"));
}

} // namespace
