// The clean-up command: the layers each target cleans, the undo step it makes, the log of the
// resist and metal-mask checks, and the enable rule of the board-wide Tools commands.

#include "document/VELTADoc.h"
#include "document/lists/BoardCleanUp.h"
#include "document/select/Selection.h"
#include "document/undo/UndoStore.h"
#include "platform/J.h"
#include "tests/document/ToolCommandHost.h"
#include "tests/support/FileBytes.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// Fixture for the clean-up command: the clean-up dialog is answered by cleanHost, and the board
// gets a path so the log has a folder to go in.
class CleanUpTest : public EditFixture
{
protected:
    // The base SetUp must run first because it creates doc; the host is attached before any
    // command runs, so OnCleanUp asks cleanHost for its choices.
    void SetUp() override
    {
        EditFixture::SetUp();
        doc->SetHost(&cleanHost);
        // Both the path name set next and the file read by Log() sit in this folder, so the log is
        // looked for exactly where the board lives.
        folder = Board().parent_path();
        // The log name Test.clean.log follows this board name; TheLogNeedsTheBoardSaved clears it
        // again to get an unsaved board.
        doc->SetPathName((folder / "Test.VBD").string());
    }
    // Two equal lines on the layer: the clean-up leaves one.
    void AddDuplicate(int layer)
    {
        AddLine(layer, CDPoint(1, 1), CDPoint(5, 1));
        AddLine(layer, CDPoint(1, 1), CDPoint(5, 1));
    }
    // The lambda captures by value and replaces any earlier answer, so each Run fully decides
    // target and checks; the two check flags go in as 0 or 1.
    void Run(int target, bool resist = false, bool metal = false)
    {
        cleanHost.cleanUp = [=](CleanUpChoice& c) {
            c.target = target;
            c.resist = resist ? 1 : 0;
            c.metal = metal ? 1 : 0;
        };
        // The command asks the host for its choice, which runs the lambda set above to fill in the
        // fields.
        doc->CleanUp().OnCleanUp();
    }
    std::string Log() const
    {
        // Raw bytes are read, so the tests see the CRLF line ends and the space-padded counts
        // exactly.
        return testing_support::FileBytes(folder / "Test.clean.log");
    }

    // A fixture member, so the address handed to SetHost stays valid for the whole test.
    ToolCommandHost cleanHost;
    fs::path folder;
};

TEST_F(CleanUpTest, BothChecksOffStillWriteTheTwoHeadingsBesideTheBoard)
{
    // Target 0 with both checks off still writes both headings, each with a count of zero.
    Run(0);
    EXPECT_EQ(Log(),
              _J("レジストエラー部品\t      0") + "\r\n" + _J("メタルマスクエラー部品\t      0") + "\r\n");
    // The command saves the board once as it runs.
    EXPECT_EQ(cleanHost.saves, 1);
    // The log is named after the board plus ".clean.log"; no plain "Test.log" is made beside it.
    EXPECT_FALSE(fs::exists(folder / "Test.log"));
}

TEST_F(CleanUpTest, TheWriteLayerTargetCleansTheCurrentLayerAndTheViaAndPartSheetOnly)
{
    for (int layer = 0; layer < 3; ++layer)
        AddDuplicate(layer);
    AddVia(CDPoint(3, 3));
    AddVia(CDPoint(3, 3));
    // With layer 1 current, target 3 cleans layer 1 and the via and part sheet LAYER_MAX: 2 lines
    // become 1 and 2 vias become 1, while layers 0 and 2 keep both copies.
    doc->GetBoard().SetCurrentLayer(1);
    Run(3);
    EXPECT_EQ(OnBoard(0), 2);
    EXPECT_EQ(OnBoard(1), 1);
    EXPECT_EQ(OnBoard(2), 2);
    EXPECT_EQ(OnBoard(LAYER_MAX), 1);
}

TEST_F(CleanUpTest, TargetsChooseTheirLayers)
{
    // Layer 3 is hidden, and the lists are rebuilt after the flag changes, so targets that skip
    // hidden layers leave its two lines in place.
    doc->GetBoard().GetBoardSheet(3)->GetLayerPoint()->display = 0;
    doc->GetBoard().BuildLayerLists();
    struct Case
    {
        int target;
        std::vector<int> left; // items left on layers 0, 1, 3, 7
    } cases[] = {{0, {1, 1, 1, 1}}, {1, {1, 1, 2, 2}}, {2, {1, 1, 2, 2}}, {9, {2, 2, 2, 2}}};
    for (const Case& c : cases) {
        for (int layer : {0, 1, 3, 7}) {
            // Each case first empties the four layers, so lines left by the previous case can't
            // change the counts.
            doc->GetBoard().GetBoardSheet(layer)->DeleteContents();
            AddDuplicate(layer);
        }
        Run(c.target);
        // Streaming the target names the failing case.
        EXPECT_EQ((std::vector<int>{OnBoard(0), OnBoard(1), OnBoard(3), OnBoard(7)}), c.left) << c.target;
    }
}

TEST_F(CleanUpTest, OneUndoRestoresTheCleanUpAndTheBoardIsModified)
{
    AddDuplicate(0);
    AddDuplicate(1);
    // The flag is cleared first, so the checks that follow show that the clean-up sets it and the
    // undo clears it.
    doc->SetModifiedFlag(false);
    Run(0);
    // Layers 0 and 1 each go from 2 lines to 1, giving 2 in total.
    EXPECT_EQ(OnBoard(0) + OnBoard(1), 2);
    EXPECT_TRUE(doc->IsModified());
    doc->Undo().OnEditUndo();
    EXPECT_EQ(OnBoard(0), 2);
    EXPECT_EQ(OnBoard(1), 2);
    // Both layers come back with one undo, which leaves the history empty.
    EXPECT_FALSE(doc->Undo().CanUndo());
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(CleanUpTest, NothingToCleanRecordsNothing)
{
    AddLine(0, CDPoint(1, 1), CDPoint(5, 1));
    doc->SetModifiedFlag(false);
    // One line has no twin: no undo entry is made and the modified flag stays clear.
    Run(0);
    EXPECT_TRUE(doc->Undo().GetUndoHistory().empty());
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(CleanUpTest, APartFailingBothChecksIsListedInBothResistFirst)
{
    // A surface-mount part with a terminal and no resist opening fails both checks.
    CPart part;
    part.GetRefNameText()->SetName("U1");
    part.GetPartNameText()->SetName("SOP8");
    CLand land(CDPoint(12.5, 7.25), 1);
    land.SetLayerNo(0);
    part.NewLand(land);
    part.NewTer(CDPoint(12.5, 7.25), CText("1", CDPoint(12.5, 7.25), 0));
    part.SetOrg(CDPoint(12.5, 7.25));
    part.SetType(PART_PLACED | PART_SMD);
    doc->GetBoard().GetBoardSheet(LAYER_MAX)->NewPart(part);
    // The user origin is moved to (2, 2), yet the log line still reads X:12.500 Y:7.250, the
    // part's origin as stored, not shifted by the user origin.
    doc->GetBoard().SetUserOrigin(CDPoint(2.0, 2.0));
    Run(3, true, true);
    // Each listed part is reference, part name and coordinates to three decimals, separated by
    // tabs and ended by CRLF.
    const std::string line = "U1\tSOP8\tX:12.500 Y:7.250\r\n";
    const std::string resist = _J("レジストエラー部品\t      1") + "\r\n" + line;
    const std::string metal = _J("メタルマスクエラー部品\t      1") + "\r\n" + line;
    // The resist section comes before the metal-mask section, and the same part is listed in both.
    EXPECT_EQ(Log(), resist + metal);
}

TEST_F(CleanUpTest, CancelChangesNothingAndTheViewOptionOpensTheLog)
{
    AddDuplicate(0);
    // No answer is set on the host yet: the duplicate stays and no log is written.
    doc->CleanUp().OnCleanUp();
    EXPECT_EQ(OnBoard(0), 2);
    EXPECT_FALSE(fs::exists(folder / "Test.clean.log"));
    // Only view is set; the log is still written and its path is handed to the host to open.
    cleanHost.cleanUp = [](CleanUpChoice& c) { c.view = 1; };
    doc->CleanUp().OnCleanUp();
    // Exactly one open request, for the log beside the board.
    EXPECT_EQ(cleanHost.opened, std::vector<std::string>{(folder / "Test.clean.log").string()});
}

// The log goes beside the board; a board never saved has no place for it: the clean-up runs, no
// file appears in the folder the program was started from, and the user is told once.
TEST_F(CleanUpTest, TheLogNeedsTheBoardSaved)
{
    // This directory is made current during the test and must stay empty, which shows that nothing
    // is written relative to the working directory.
    const fs::path work = folder / "started-here";
    fs::create_directories(work);
    // The previous working directory is restored after the loop; only EXPECT checks are used in
    // the loop, so it always gets there.
    const fs::path previous = fs::current_path();
    fs::current_path(work);
    struct Case
    {
        bool saved;
        std::vector<std::string> messages;
    } cases[] = {
        {true, {}},
        {false, {_J("ログを書き出すには基板を保存してください")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        // The log is removed before each round, so the existence check reflects only this round.
        fs::remove(folder / "Test.clean.log");
        messages.Clear();
        // An empty path name stands for a board never saved.
        doc->SetPathName(c.saved ? (folder / "Test.VBD").string() : std::string());
        // In the second round, the one line left by the first round plus two more gives three
        // equal lines, which clean up to 1.
        AddDuplicate(0);
        cleanHost.cleanUp = [](CleanUpChoice& choice) { choice.view = 1; };
        cleanHost.opened.clear();
        doc->CleanUp().OnCleanUp();
        EXPECT_EQ(OnBoard(0), 1); // the equal lines become one
        EXPECT_EQ(fs::exists(folder / "Test.clean.log"), c.saved);
        // The log is opened only when it could be written.
        EXPECT_EQ(cleanHost.opened.size(), c.saved ? 1u : 0u);
        // The message is shown only for the unsaved board, and only once.
        EXPECT_EQ(messages.Texts(), c.messages);
        EXPECT_TRUE(fs::is_empty(work));
    }
    fs::current_path(previous);
}

TEST_F(CleanUpTest, ToolCommandsAreEnabledOnlyWhileNothingIsSelected)
{
    CLine* line = AddLine(0, CDPoint(1, 1), CDPoint(5, 1));
    // With nothing selected the board-wide Tools commands are enabled; selecting one line disables
    // them.
    EXPECT_TRUE(doc->Select().OnUpdateToolCommand());
    doc->Select().SelectItem(line, 0);
    EXPECT_FALSE(doc->Select().OnUpdateToolCommand());
}

} // namespace
