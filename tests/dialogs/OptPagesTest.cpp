// The option pages inside the real environment settings sheet, shown without a modal loop, with
// the in-memory profile and a board whose settings file the test writes.

#include "app/EnvironmentSheet.h"
#include "controls/GfxListCtrl.h"
#include "dialogs/DlgFileHistory.h"
#include "dialogs/OptCopyInc.h"
#include "dialogs/OptFileSave.h"
#include "dialogs/OptLayer.h"
#include "dialogs/OptLibrary.h"
#include "dialogs/OptLine.h"
#include "dialogs/OptSheet.h"
#include "dialogs/OptTool.h"
#include "document/file/BoardFileIO.h"
#include "document/layers/LayerState.h"
#include "libui/CheckListBox.h"
#include "libui/DlgLayerSel.h"
#include "libui/SpinButton.h"
#include "platform/J.h"
#include "platform/RangeText.h"
#include "tests/dialogs/DialogFixture.h"
#include "tests/support/FakeLayerSource.h"

#include <QComboBox>
#include <QFileDialog>
#include <QListWidget>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>

namespace {

namespace fs = std::filesystem;

// A board settings file: the master copy with the wiring, contour and cross-layer sections
// replaced.
std::string SettingsWith(const std::string& master, const std::string& wireVia, int count,
                         const std::string& cross)
{
    // Finds the "[label]" header, then the first '{' after it and the first '}' after that. It
    // keeps the text up to and including the '{', adds CRLF and the new body, and resumes at the
    // '}', so the section's old body is dropped. Each label must appear in the master with a
    // braced body after it.
    auto replace = [](std::string text, const std::string& label, const std::string& body) {
        const std::size_t start = text.find("[" + label + "]");
        const std::size_t open = text.find('{', start);
        const std::size_t close = text.find('}', open);
        return text.substr(0, open + 1) + "\r\n" + body + text.substr(close);
    };
    // The three sections are replaced in turn, each on the result of the one before. The count
    // section's body is the number and a terminator; for example, 4 gives "4 ;\r\n".
    std::string text = replace(master, "WIRE_VIA_LAYER", wireVia);
    text = replace(text, "WIRE_LAY_COUNT", std::to_string(count) + " ;\r\n");
    return replace(text, "CROSS_LAYER", cross);
}

// Builds the real environment sheet over the fixture's in-memory profile and document, with a fake
// source for layer names, and keeps it so each test can reach the sheet's OK and its tabs.
class OptPagesTest : public DialogFixture
{
protected:
    // The sheet is reset before the base teardown so it cannot outlive the document whose table
    // commands Show may have handed it.
    void TearDown() override
    {
        sheet.reset();
        DialogFixture::TearDown();
    }
    // The sheet with one page, shown; the page.
    template <typename Page> Page* Show(int id, TableCommands* board = nullptr, RecentListHooks hooks = {})
    {
        // Each call replaces any earlier sheet. A null board shows the pages with no board
        // attached, which the count test relies on. The hooks receive the recent-list calls from
        // the general page.
        sheet = std::make_unique<CEnvironmentSheet>(std::vector<int>{id}, layerSource, nullptr, board, hooks);
        sheet->show();
        // qobject_cast yields null if the first page is not of the asked type, so callers check
        // the result before using it.
        return qobject_cast<Page*>(sheet->Page(0));
    }
    // Writes a settings file built from the source tree's master into the work folder. It points
    // the board's setting file at that file before loading, so the load reads the new sections
    // rather than any earlier path.
    void LoadBoard(const std::string& wireVia, int count, const std::string& cross = "")
    {
        const std::string master = ReadFile(fs::path(VELTA_SOURCE_DIR) / "resources" / "velta.bpf");
        const fs::path file = Work() / "board.bpf";
        WriteFile(file, SettingsWith(master, wireVia, count, cross));
        doc->GetBoard().GetSettingFile().SetPath(file.string());
        doc->BoardIO().LoadSettings();
    }

    // The layer names the sheet's layer selection lists come from here, not from the board.
    FakeLayerSource layerSource;
    std::unique_ptr<CEnvironmentSheet> sheet;
};

// ---------------------------------------------------------------------------------------------
// 層属性

const char* const kFourLayers = "1 :   1 :   :  10 :  12 :   8 ;\r\n"
                                "2 :   2 : N :     :  12 :     ;\r\n"
                                "3 :   3 :   :     :  12 :     ;\r\n"
                                "4 :   4 :   :  11,  13 :  12 :   9 ;\r\n";

// The third field is blank in the input and comes back as P, while the inner lines' empty list
// fields are padded to the widest list in their column ("11, 13", six characters). Only the first
// and last lines carry a trailing remark.
TEST_F(OptPagesTest, TheLinesOfAFourLayerBoardByteForByte)
{
    LoadBoard(kFourLayers, 4, "  1 :   2 : \"top/bottom\" ;\r\n");
    auto* page = Show<COptLayer>(COptLayer::IDD, &doc->TableEdit());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Combo(page, COptLayer::IdPosition)->count(), 4);
    EXPECT_EQ(Combo(page, COptLayer::IdPosition)->itemText(0), QString::fromUtf8(" 1:部品面"));
    EXPECT_EQ(Combo(page, COptLayer::IdPosition)->itemText(1), QString::fromUtf8(" 2:内層"));
    EXPECT_EQ(Combo(page, COptLayer::IdPosition)->itemText(3), QString::fromUtf8(" 4:半田面"));
    // Only the two layers between the first and last positions are offered as inner layers.
    EXPECT_EQ(Combo(page, COptLayer::IdInner)->count(), 2);
    // The solder-side list "11,  13" from the fourth line is shown with each number right-aligned
    // in three characters and joined by commas: " 11, 13".
    EXPECT_EQ(Text(page, COptLayer::IdSolderWireList), " 11, 13");
    const std::vector<std::string> expected = {
        "1:  1 : P : 10 : 12 :  8 ;" + _J("        # 先頭が部品面"),
        "2:  2 : N :        : 12 :    ;",
        "3:  3 : P :        : 12 :    ;",
        "4:  4 : P : 11, 13 : 12 :  9 ;" + _J("        # 最後が半田面"),
    };
    EXPECT_EQ(page->WireViaLines(), expected);
    // Applied to the board, the lines read back into the same structure.
    page->OnSetActive();
    sheet->ApplyLayerPage();
    EXPECT_EQ(doc->GetBoard().GetWireLayerCount(), 4);
    // Positions 1 to 4 in the second field are stored zero-based, giving 0 to 3.
    EXPECT_EQ(doc->GetBoard().GetWireLayerList(), (std::vector<std::uint8_t>{0, 1, 2, 3}));
    // The solder list written out by the page reads back as the same text it started from.
    EXPECT_EQ(doc->LayerStates().GetLayerListText(4, 32), " 11, 13");
    EXPECT_EQ(doc->LayerStates().GetLayerListText(0, 64), " 12");
    ASSERT_EQ(doc->GetBoard().GetCrossLayers().size(), 1u);
    // The cross pair "1 : 2" keeps its first layer, stored zero-based as 0.
    EXPECT_EQ(doc->GetBoard().GetCrossLayers()[0].layer1, 0); // a pair starting at layer 1 survives
}

// With a single wiring line, that line is the first one and carries only the first line's remark.
TEST_F(OptPagesTest, OneWiringLayerCarriesTheComponentSideLists)
{
    LoadBoard("1 :   3 :   :  10 :     :   8 ;\r\n", 1);
    auto* page = Show<COptLayer>(COptLayer::IDD, &doc->TableEdit());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->WireViaLines(),
              std::vector<std::string>{"1:  3 : P : 10 :   :  8 ;" + _J("        # 先頭が部品面")});
    // Empty lists become the blanks the section's readers expect.
    page->m_lists = {};
    // With every list cleared, each field keeps its column width filled with spaces, so "10"
    // becomes four spaces between the colons and " 8" becomes blanks.
    EXPECT_EQ(page->FormatWireViaLine(1), "1:  3 : P :    :   :    ;" + _J("        # 先頭が部品面"));
}

// Moves the position combo with the keyboard. A value outside 1 to 128 raises the range message
// and keeps the combo on its current index, while a valid value is stored for the position being
// left.
TEST_F(OptPagesTest, PositionsAreEditedThroughTheComboAndRangeErrorsKeepThePosition)
{
    LoadBoard(kFourLayers, 4);
    auto* page = Show<COptLayer>(COptLayer::IDD, &doc->TableEdit());
    // One step down the list, as the user does (the page may refuse it).
    auto down = [page] {
        // Focus is set first so the key press reaches the combo as it would from a user.
        Combo(page, COptLayer::IdPosition)->setFocus();
        QTest::keyClick(Combo(page, COptLayer::IdPosition), Qt::Key_Down);
    };
    down();
    // The second position shows layer 2 and the N flag from the second input line.
    EXPECT_EQ(Text(page, COptLayer::IdPositionLayer), "2");
    EXPECT_TRUE(FindControl<QRadioButton>(page, COptLayer::IdNegative)->isChecked());
    Click(page, COptLayer::IdPositive);
    Type(page, COptLayer::IdPositionLayer, "129");
    down();
    // The expected text comes from the same range helper, converted from CP932, so it matches the
    // message the page built.
    EXPECT_EQ(LastMessage(), platform::Cp932ToQString(platform::IntRangeText(1, 128)));
    EXPECT_EQ(Combo(page, COptLayer::IdPosition)->currentIndex(), 1);
    Type(page, COptLayer::IdPositionLayer, "20");
    down();
    // The values typed while on index 1 are committed to that index when the combo moves, and the
    // formatted second line then shows " 20" and P.
    EXPECT_EQ(page->m_positionLayer[1], 20);
    EXPECT_EQ(page->m_negative[1], 0);
    EXPECT_EQ(page->FormatWireViaLine(2), "2: 20 : P :        : 12 :    ;");
}

// Cell edits go straight to the grid's end-of-edit handler, as if the in-place editor had closed.
// Column 2 takes layers 1 to 128 and rejects anything else. Column 3 is right-aligned in three
// characters and column 4 is trimmed. An empty column 2 clears the whole row.
TEST_F(OptPagesTest, GridCellsTakeLayersOneTo128AndAnEmptyCellClearsTheRow)
{
    LoadBoard(kFourLayers, 4, "  5 :   6 : \"silk\" ;\r\n");
    auto* page = Show<COptLayer>(COptLayer::IDD, &doc->TableEdit());
    ASSERT_NE(page, nullptr);
    auto* cross = FindControl<CGfxListCtrl>(page, COptLayer::IdCrossGrid);
    auto* parts = FindControl<CGfxListCtrl>(page, COptLayer::IdPartGrid);
    auto Edit = [](CGfxListCtrl* grid, int row, int column, const std::string& text) {
        grid->OnEndLabelEdit(row, column, &text);
    };
    auto cell = [](CGfxListCtrl* grid, int row, int column) {
        std::string text;
        grid->GetCellText(row, column, text);
        return text;
    };
    // Row 0 of the cross grid comes from the "5 : 6 : silk" section.
    EXPECT_EQ(cell(cross, 0, 2), "  5");
    EXPECT_EQ(cell(cross, 0, 4), "silk");
    EXPECT_EQ(cell(parts, 6, 1), "NOVIA");
    EXPECT_EQ(cell(parts, 0, 2), "  3"); // HOLE of the master file
    // Both grids follow the same rules. A rejected value leaves each grid's own earlier cell: 5
    // from the cross section, 3 from the master.
    for (CGfxListCtrl* grid : {cross, parts}) {
        for (const char* bad : {"0", "129", "x"}) {
            Edit(grid, 0, 2, bad);
            EXPECT_EQ(cell(grid, 0, 2), grid == cross ? "  5" : "  3") << bad;
        }
        Edit(grid, 0, 3, "7");
        EXPECT_EQ(cell(grid, 0, 3), "  7");
        Edit(grid, 0, 4, "  note ");
        EXPECT_EQ(cell(grid, 0, 4), "note");
        Edit(grid, 0, 2, "");
        EXPECT_EQ(cell(grid, 0, 2), "");
        EXPECT_EQ(cell(grid, 0, 3), "");
        EXPECT_EQ(cell(grid, 0, 4), "");
    }
    // The NOVIA row edits the NOVIA record, whatever the board's record order.
    Edit(parts, 6, 2, "40");
    // The one-based value 40 typed into the grid is stored zero-based as 39, in the record whose
    // code marks NOVIA.
    EXPECT_EQ(page->m_partLayers[6].code, static_cast<std::int32_t>(1u << 30));
    EXPECT_EQ(page->m_partLayers[6].layerA, 39);
}

// Ticks one more layer in the layer selection opened by the component-side button. The existing "
// 10" stays first and the new layer is appended after it, in the order of ticking.
TEST_F(OptPagesTest, AKeepOutListIsChosenInTheLayerSelectionInTickingOrder)
{
    LoadBoard(kFourLayers, 4);
    // The layer selection lists the layers the source names.
    profile.SetInt("Default", "LaySelMode", 0);
    auto* page = Show<COptLayer>(COptLayer::IDD, &doc->TableEdit());
    bool ticked = false;
    OnDialog([&](QDialog* d) {
        auto* list = FindControl<CCheckListBox>(d, CDlgLayerSel::IdList);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(Text(d, CDlgLayerSel::IdText), " 10");
        for (int row = 0; row < list->count(); ++row) {
            // Row data is zero-based, so the row whose data is 4 is layer 5, and it shows as "  5"
            // in the list.
            if (list->GetRowData(row) == 4) {
                list->setFocus();
                list->setCurrentRow(row);
                // Space on the focused current row ticks it the same way a user would.
                QTest::keyClick(list->viewport(), Qt::Key_Space);
                ticked = true;
            }
        }
        Ok(d);
    });
    Click(page, COptLayer::IdCompWireButton);
    ASSERT_TRUE(ticked);
    EXPECT_EQ(Text(page, COptLayer::IdCompWireList), " 10,  5");
    EXPECT_EQ(page->FormatWireViaLine(1), "1:  1 : P : 10,  5 : 12 :  8 ;" + _J("        # 先頭が部品面"));
    // Inner lines keep the fields lined up with the longer list.
    EXPECT_EQ(page->FormatWireViaLine(2), "2:  2 : N :        : 12 :    ;");
}

// With no board passed to Show, the count and position controls are disabled and the wire count
// shows 1.
TEST_F(OptPagesTest, WithoutABoardTheCountsCannotBeEdited)
{
    auto* page = Show<COptLayer>(COptLayer::IDD);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(Enabled(page, COptLayer::IdWireCount));
    EXPECT_FALSE(Enabled(page, COptLayer::IdOutline));
    EXPECT_FALSE(Enabled(page, COptLayer::IdPosition));
    EXPECT_FALSE(Enabled(page, COptLayer::IdInnerButton));
    EXPECT_EQ(Text(page, COptLayer::IdWireCount), "1");
}

// ---------------------------------------------------------------------------------------------
// コピー＆編集

TEST_F(OptPagesTest, OrderRef2NeverStaysOnWhileOrderRefIsOff)
{
    // The profile is written before Show because the page reads its keys when it is built. An
    // OrderRef2 of 1 with OrderRef off is shown unchecked and disabled.
    profile.SetInt("CopyIncrement", "OrderRef", 0);
    profile.SetInt("CopyIncrement", "OrderRef2", 1);
    profile.SetInt("CopyIncrement", "PartRef", 25);
    auto* page = Show<COptCopyInc>(COptCopyInc::IDD);
    EXPECT_EQ(State(page, COptCopyInc::IdOrderRef2), Qt::Unchecked);
    EXPECT_FALSE(Enabled(page, COptCopyInc::IdOrderRef2));
    // A value beyond the up-down's range stays as stored.
    EXPECT_EQ(Text(page, COptCopyInc::IdPartRef), "25");
    // Turning OrderRef on enables OrderRef2, and turning it off again unticks OrderRef2 even after
    // it was ticked.
    Click(page, COptCopyInc::IdOrderRef);
    EXPECT_TRUE(Enabled(page, COptCopyInc::IdOrderRef2));
    Click(page, COptCopyInc::IdOrderRef2);
    Click(page, COptCopyInc::IdOrderRef);
    EXPECT_EQ(State(page, COptCopyInc::IdOrderRef2), Qt::Unchecked);
    Click(page, COptCopyInc::IdTextEnable);
    EXPECT_TRUE(Enabled(page, COptCopyInc::IdText));
    Type(page, COptCopyInc::IdText, "-3");
    // OK goes to the sheet rather than the page, because the sheet commits the pages to the
    // profile.
    Ok(sheet.get());
    EXPECT_EQ(profile.GetInt("CopyIncrement", "OrderRef2", -1), 0);
    EXPECT_EQ(profile.GetInt("CopyIncrement", "PartRef", -1), 25);
    EXPECT_EQ(profile.GetInt("CopyIncrement", "Text", 0), -3);
    EXPECT_EQ(profile.GetInt("CopyIncrement", "TextEnable", 0), 1);
}

// ---------------------------------------------------------------------------------------------
// 線入力

TEST_F(OptPagesTest, LineModesFollowTheirAutoSwitches)
{
    // The controls are reached by bare ids here. With ArcLockMode 2 stored, the radio 1235 starts
    // checked.
    profile.SetInt("Line", "ArcLockMode", 2);
    auto* page = Show<COptLine>(COptLine::IDD);
    EXPECT_FALSE(Enabled(page, 1230));
    EXPECT_TRUE(FindControl<QRadioButton>(page, 1235)->isChecked());
    Click(page, COptLine::IdLineAuto);
    EXPECT_TRUE(Enabled(page, 1232));
    EXPECT_FALSE(Enabled(page, 1242));
    Click(page, 1232);
    Ok(sheet.get());
    // Clicking the auto switch and then 1232 is saved as these three keys.
    EXPECT_EQ(profile.GetInt("Line", "LineAutoLock", 0), 1);
    EXPECT_EQ(profile.GetInt("Line", "LineLockMode", 0), 2);
    EXPECT_EQ(profile.GetInt("Line", "SurLockMode", 0), 1);
}

// ---------------------------------------------------------------------------------------------
// ツール

TEST_F(OptPagesTest, PartPlaceIsOneValueBehindTwoBoxes)
{
    // One value drives both check boxes. Ticking the check box unticks place and stores 2,
    // unticking it stores 0, and ticking place stores 1.
    auto* page = Show<COptTool>(COptTool::IDD);
    EXPECT_EQ(State(page, COptTool::IdPartPlace), Qt::Checked);
    EXPECT_EQ(State(page, COptTool::IdPartCheck), Qt::Unchecked);
    Click(page, COptTool::IdPartCheck);
    EXPECT_EQ(State(page, COptTool::IdPartPlace), Qt::Unchecked);
    EXPECT_EQ(page->m_nPartPlace, 2);
    Click(page, COptTool::IdPartCheck);
    EXPECT_EQ(page->m_nPartPlace, 0);
    Click(page, COptTool::IdPartPlace);
    EXPECT_EQ(page->m_nPartPlace, 1);
}

TEST_F(OptPagesTest, EditorCommands)
{
    // A bare %f is quoted and surrounding spaces are dropped. An already quoted %f is kept as
    // typed, as is a command that starts with %f. The notepad command and an empty entry both
    // store nothing.
    struct Case
    {
        const char* typed;
        const char* stored;
    } cases[] = {{"editor %f", "editor \"%f\""},
                 {"  ed -a %f -b %f ", "ed -a \"%f\" -b \"%f\""},
                 {"editor \"%f\"", "editor \"%f\""},
                 {"%f editor", "%f editor"},
                 {"Notepad.exe", ""},
                 {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(COptTool::EditorCommand(c.typed), c.stored) << c.typed;
    // The stored "NOTEPAD.EXE" is shown as an empty box, so the notepad match ignores case.
    profile.SetString("Tool", "Editor", "NOTEPAD.EXE");
    profile.SetString("Tool", "ExtProg3", "gerbv %f");
    auto* page = Show<COptTool>(COptTool::IDD);
    EXPECT_EQ(Text(page, COptTool::IdEditor), "");
    // Box offsets count from 0 while the profile keys count from 1: ExtProg3 is shown at offset 2.
    EXPECT_EQ(Text(page, COptTool::IdFirstExtProg + 2), "gerbv %f");
    // The text typed at offset 11 is saved as ExtProg12 with its spaces trimmed, and GetExtProg
    // reads it back by the same zero-based index.
    Type(page, COptTool::IdFirstExtProg + 11, " tool ");
    Ok(sheet.get());
    EXPECT_EQ(profile.GetString("Tool", "Editor", "x"), "");
    EXPECT_EQ(profile.GetString("Tool", "ExtProg12"), "tool");
    EXPECT_EQ(COptTool::GetExtProg(11), "tool");
    EXPECT_EQ(COptTool::GetExtProg(2), "gerbv %f");
}

// ---------------------------------------------------------------------------------------------
// 保存

TEST_F(OptPagesTest, DeletionRemovesExactlyTheAutoSaveFilesOfTheFolderAndItsSubFolders)
{
    // .bak and .vbd files match in any case, in the folder and in folders one level below it.
    // "keep.vbdx" and "sub/deeper/h.bak" are outside that and are left alone.
    const fs::path folder = Work() / "auto";
    for (const char* name : {"a.bak", "b.vbd", "C.BAK", "keep.txt", "keep.vbdx", "sub/d.bak", "sub/e.VBD",
                             "sub/f.txt", "empty/g.vbd", "sub/deeper/h.bak"}) {
        fs::create_directories((folder / name).parent_path());
        WriteFile(folder / name, "x");
    }
    std::vector<std::string> found;
    for (const fs::path& file : COptFileSave::AutoSaveFiles(folder))
        found.push_back(fs::relative(file, folder).string());
    // Relative paths come back in byte order, so "C.BAK" sorts before "a.bak".
    EXPECT_EQ(found,
              (std::vector<std::string>{"C.BAK", "a.bak", "b.vbd", "empty/g.vbd", "sub/d.bak", "sub/e.VBD"}));

    profile.SetInt("FileSave", "AutoSave", 1);
    profile.SetInt("FileSave", "FileUpdate", 1);
    // The folder is stored with a trailing separator, and the page shows it without one.
    profile.SetString("FileSave", "SaveFolder", folder.string() + "/");
    auto* page = Show<COptFileSave>(COptFileSave::IDD);
    EXPECT_EQ(Text(page, COptFileSave::IdSaveFolder), Q(folder));
    ASSERT_TRUE(Enabled(page, COptFileSave::IdDeleteFiles));
    // The Yes answer is queued before the click because the confirmation is modal. The question
    // names the folder and the count of six files, and no further message follows.
    messages.QueueAnswer(IDYES);
    Click(page, COptFileSave::IdDeleteFiles);
    ASSERT_GE(messages.Count(), 1u);
    EXPECT_NE(messages.Entries()[0].text.find(folder.string()), std::string::npos);
    EXPECT_NE(messages.Entries()[0].text.find("\n6 "), std::string::npos);
    EXPECT_EQ(messages.Count(), 1u);
    // The "empty" folder is removed once its only file is gone, while "sub" stays because it still
    // holds files.
    for (const char* gone : {"a.bak", "b.vbd", "C.BAK", "sub/d.bak", "sub/e.VBD", "empty/g.vbd", "empty"})
        EXPECT_FALSE(fs::exists(folder / gone)) << gone;
    for (const char* kept : {"keep.txt", "keep.vbdx", "sub/f.txt", "sub/deeper/h.bak"})
        EXPECT_TRUE(fs::exists(folder / kept)) << kept;
}

// AutoSave enables the undo count and SaveToFolder enables the folder box. Invalid input on OK
// keeps the sheet open and writes no key, as the missing AutoSave key shows. A valid pass closes
// the sheet and saves the folder without its trailing separator.
TEST_F(OptPagesTest, SaveFolderEnablingAndTheAbsolutePathCheck)
{
    auto* page = Show<COptFileSave>(COptFileSave::IDD);
    EXPECT_FALSE(Enabled(page, COptFileSave::IdUndoCount));
    Click(page, COptFileSave::IdAutoSave);
    EXPECT_TRUE(Enabled(page, COptFileSave::IdUndoCount));
    EXPECT_FALSE(Enabled(page, COptFileSave::IdSaveFolder));
    Click(page, COptFileSave::IdSaveToFolder);
    EXPECT_TRUE(Enabled(page, COptFileSave::IdSaveFolder));
    EXPECT_FALSE(Enabled(page, COptFileSave::IdDeleteFiles));
    Type(page, COptFileSave::IdSaveFolder, "relative/folder");
    Ok(sheet.get());
    EXPECT_EQ(LastMessage(), QString::fromUtf8("フォルダを絶対パスで指定して下さい。"));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(profile.HasKey("FileSave", "AutoSave"));
    Type(page, COptFileSave::IdSaveFolder, Q(Work()) + "/");
    Type(page, COptFileSave::IdUndoCount, "9");
    Ok(sheet.get());
    // An undo count of 9 falls below the accepted range of 10 to 32767, so the second OK also
    // keeps the sheet open.
    EXPECT_EQ(LastMessage(), platform::Cp932ToQString(platform::IntRangeText(10, 32767)));
    Type(page, COptFileSave::IdUndoCount, "250");
    Ok(sheet.get());
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(profile.GetString("FileSave", "SaveFolder"), Work().string());
    EXPECT_EQ(profile.GetInt("FileSave", "UndoCount", 0), 250);
    // FileUpdate is not set anywhere in this test, yet it is saved as 1 alongside the other keys.
    EXPECT_EQ(profile.GetInt("FileSave", "FileUpdate", 0), 1);
}

// ---------------------------------------------------------------------------------------------
// 部品ファイル

TEST_F(OptPagesTest, LibraryEntriesAddedMovedAndCreatedOnOk)
{
    // A name without an extension gets ".vlb", a .bkb file is refused with a message, and an entry
    // matching an existing one in any case is ignored. Dropped files keep only .vlb in any case
    // and skip duplicates. On OK, missing files are created and saved as numbered keys.
    const fs::path existing = Work() / "parts.vlb";
    WriteFile(existing, "");
    profile.SetString("Library File List", "File1", existing.string());
    auto* page = Show<COptLibrary>(COptLibrary::IDD);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Entries(), QStringList{Q(existing)});
    const QString added = Q(Work() / "new");
    page->AddChosenFiles({added, Q(Work() / "old.bkb"), Q(existing).toUpper()});
    EXPECT_EQ(page->Entries(), (QStringList{Q(existing), added + ".vlb"}));
    EXPECT_EQ(LastMessage(), Q(Work() / "old.bkb") + QString::fromUtf8(" はバックアップファイルです"));
    page->AddDroppedFiles({Q(Work() / "x.txt"), Q(Work() / "drop.VLB"), added + ".vlb"});
    EXPECT_EQ(page->Entries().size(), 3);
    // The newly added entry is the last one and is selected, so Down is off. After Top moves it
    // first, Up is off.
    EXPECT_FALSE(Enabled(page, COptLibrary::IdDown));
    Click(page, COptLibrary::IdTop);
    EXPECT_EQ(page->Entries().front(), Q(Work() / "drop.VLB"));
    EXPECT_FALSE(Enabled(page, COptLibrary::IdUp));
    Click(page, COptLibrary::IdRemove);
    EXPECT_EQ(page->Entries(), (QStringList{Q(existing), added + ".vlb"}));
    Ok(sheet.get());
    EXPECT_TRUE(fs::exists(Work() / "new.vlb"));
    EXPECT_EQ(profile.GetString("Library File List", "File2"), (Work() / "new.vlb").string());
}

// Remove does nothing until a row is chosen. Saving an empty list closes the sheet with a warning
// and deletes the File1 key, without any attempt to create the file in the missing folder.
TEST_F(OptPagesTest, AnEmptyLibraryListIsStoredWithAWarning)
{
    profile.SetString("Library File List", "File1", (Work() / "gone" / "x.vlb").string());
    auto* page = Show<COptLibrary>(COptLibrary::IDD);
    Click(page, COptLibrary::IdRemove); // nothing chosen: the button is off
    FindControl<QListWidget>(page, COptLibrary::IdList)->setCurrentRow(0);
    Click(page, COptLibrary::IdRemove);
    Ok(sheet.get());
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(LastMessage(), QString::fromUtf8("部品ファイルを登録していないと部品入力はできません"));
    EXPECT_FALSE(profile.HasKey("Library File List", "File1"));
}

// When a listed file's folder does not exist, OK reports that the file cannot be created, and the
// stored key stays as it was.
TEST_F(OptPagesTest, AMissingLibraryThatCannotBeCreatedIsReported)
{
    const fs::path missing = Work() / "nofolder" / "x.vlb";
    profile.SetString("Library File List", "File1", missing.string());
    Show<COptLibrary>(COptLibrary::IDD);
    Ok(sheet.get());
    EXPECT_EQ(LastMessage(), QString::fromUtf8("ファイル %1 を作成できません").arg(Q(missing)));
    EXPECT_EQ(profile.GetString("Library File List", "File1"), missing.string());
}

// ---------------------------------------------------------------------------------------------
// 全般

TEST_F(OptPagesTest, GeneralPageWritesItsKeysAndResizesTheRecentLists)
{
    // The trailing separator and spaces are trimmed from the shown work folder. On OK the resize
    // hook receives 16 and 16, although FMRU was stored as 40.
    profile.SetString("Sheet", "WorkFolder", "/tmp/work/  ");
    profile.SetInt("Sheet", "FMRU", 40);
    profile.SetInt("Sheet", "GridSize", 3);
    std::pair<int, int> sizes{0, 0};
    RecentListHooks hooks;
    hooks.resize = [&](int files, int projects) { sizes = {files, projects}; };
    auto* page = Show<COptSheet>(COptSheet::IDD, nullptr, hooks);
    EXPECT_EQ(Text(page, COptSheet::IdWorkFolder), "/tmp/work");
    EXPECT_EQ(Text(page, COptSheet::IdZoomEdit), "20");
    // Moving the slider rewrites the zoom box, which started at 20.
    FindControl<QSlider>(page, COptSheet::IdZoomSlider)->setValue(35);
    EXPECT_EQ(Text(page, COptSheet::IdZoomEdit), "35");
    Click(page, 1164);
    Ok(sheet.get());
    EXPECT_EQ(sizes, std::make_pair(16, 16));
    EXPECT_EQ(profile.GetInt("Sheet", "ZoomAspect", 0), 35);
    EXPECT_EQ(profile.GetInt("Sheet", "Cursor", 0), 2);
    EXPECT_EQ(profile.GetInt("Sheet", "GridSize", 0), 3);
    EXPECT_EQ(profile.GetString("Sheet", "WorkFolder"), "/tmp/work");
}

TEST_F(OptPagesTest, ChangingTheWorkFolderBrowsesFromTheCurrentOne)
{
    fs::create_directories(Work() / "base" / "next");
    // The browser opens at the stored folder with its trailing separator dropped, and the folder
    // chosen there replaces the box's text.
    profile.SetString("Sheet", "WorkFolder", (Work() / "base").string() + "/");
    auto* page = Show<COptSheet>(COptSheet::IDD);
    QString title;
    QString start;
    OnDialog([&](QDialog* d) {
        auto* browser = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(browser, nullptr);
        title = browser->windowTitle();
        start = browser->directory().absolutePath();
        browser->selectFile(Q(Work() / "base" / "next"));
        static_cast<QDialog*>(browser)->accept();
    });
    Click(page, COptSheet::IdChangeFolder);
    EXPECT_EQ(title, QString::fromUtf8("プロジェクト作成時の基準フォルダの選択してください。"));
    EXPECT_EQ(start, Q(Work() / "base"));
    EXPECT_EQ(Text(page, COptSheet::IdWorkFolder), Q(Work() / "base" / "next"));
    Ok(sheet.get());
    EXPECT_EQ(profile.GetString("Sheet", "WorkFolder"), (Work() / "base" / "next").string());
}

// The history dialog's counts are copied into the page's fields, and the writeLists hook runs once
// after the dialog's OK.
TEST_F(OptPagesTest, FileHistoryButtonRunsTheHistoryDialog)
{
    int writes = 0;
    RecentListHooks hooks;
    hooks.writeLists = [&] { ++writes; };
    auto* page = Show<COptSheet>(COptSheet::IDD, nullptr, hooks);
    OnDialog([](QDialog* d) {
        Type(d, CDlgFileHistory::IdFileCount, "5");
        Type(d, CDlgFileHistory::IdProjectCount, "7");
        Ok(d);
    });
    Click(page, COptSheet::IdFileHistory);
    EXPECT_TRUE(opened);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(page->m_nFileMRU, 5);
    EXPECT_EQ(page->m_nProjectMRU, 7);
}

// Every tab is switched to in turn. Each switch updates the current page id and stores it as
// EnvPage right away, and no message appears on any page.
TEST_F(OptPagesTest, ScreenshotsOfEveryPage)
{
    LoadBoard(kFourLayers, 4, "  1 :   2 : \"top/bottom\" ;\r\n");
    const std::vector<int> ids = {154, 166, 167, 171, 178, 153, 156};
    sheet = std::make_unique<CEnvironmentSheet>(ids, layerSource, nullptr, &doc->TableEdit());
    sheet->show();
    for (int i = 0; i < static_cast<int>(ids.size()); ++i) {
        sheet->Tabs()->setCurrentIndex(i);
        // Pending events are processed so the tab change has taken effect before the checks and
        // the screenshot.
        QApplication::processEvents();
        EXPECT_EQ(sheet->CurrentPageId(), ids[static_cast<std::size_t>(i)]);
        EXPECT_EQ(profile.GetInt("Settings", "EnvPage", 0), ids[static_cast<std::size_t>(i)]);
        Shot(sheet.get(), ("OptPage" + std::to_string(ids[static_cast<std::size_t>(i)])).c_str());
    }
    EXPECT_EQ(messages.Count(), 0u);
}

} // namespace
