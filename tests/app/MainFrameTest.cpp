// The main frame as a user meets it: bars, menus, status panes, the environment sheet, the window
// position, projects and recent lists, and the frame's answers for the current board.

#include "app/ChildFrame.h"
#include "app/CommandTable.h"
#include "app/EnvironmentSheet.h"
#include "app/RecentFileList.h"
#include "app/WindowPlacement.h"
#include "document/FrameHelpers.h"
#include "document/commands/BoardSession.h"
#include "platform/Cp932.h"
#include "platform/qt/QtText.h"
#include "tests/app/AppFixture.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>

namespace {

using namespace apptest;

// Returns the command ids of a toolbar's actions in order, with 0 for each separator, so expected
// lists can show where the separators fall.
std::vector<int> BarCommands(QToolBar* bar)
{
    std::vector<int> ids;
    for (QAction* action : bar->actions())
        ids.push_back(action->isSeparator() ? 0 : action->data().toInt());
    return ids;
}

class MainFrameTest : public AppFixture
{
};

TEST_F(MainFrameTest, BarsCarryTheirCommandsInOrder)
{
    Start();
    EXPECT_EQ(BarCommands(frame->ToolBar(132)),
              (std::vector<int>{ID_ZOOM_IN, ID_ZOOM_OUT, ID_ZOOM_PREVIOUS, ID_ZOOM_WINDOW, ID_ZOOM_WHOLE, 0,
                                ID_GRID_SETTINGS}));
    EXPECT_EQ(BarCommands(frame->ToolBar(133)), (std::vector<int>{ID_LAYER_COMBO, 0, ID_LAYER_SETTINGS}));
    // These three bars are checked only by their number of entries, separators included.
    EXPECT_EQ(BarCommands(frame->ToolBar(128)).size(), 14u);
    EXPECT_EQ(BarCommands(frame->ToolBar(131)).size(), 13u);
    EXPECT_EQ(BarCommands(frame->ToolBar(135)).size(), 13u);
    // The combos start disabled, at their widths.
    EXPECT_FALSE(frame->LayerCombo()->isEnabled());
    // Widths in pixels, set before any board fills the combos.
    EXPECT_EQ(frame->LayerCombo()->width(), 200);
    EXPECT_EQ(frame->TurretCombo()->width(), 100);
    // Nine status panes; the board size is empty without a board.
    EXPECT_EQ(frame->statusBar()->findChildren<QLabel*>().size(), 9);
    // Pane 2 holds the board size and is empty without a board; pane 8 has text even then.
    EXPECT_TRUE(frame->StatusPaneText(2).isEmpty());
    EXPECT_FALSE(frame->StatusPaneText(8).isEmpty());
}

TEST_F(MainFrameTest, NoKeyOfTheViewIsAnActionShortcut)
{
    Start();
    // Every command in the table must have an action; those marked viewKey must carry no shortcut,
    // so their key is left to the view instead of firing the action.
    for (const CommandInfo& info : GetCommandTable()) {
        QAction* action = frame->Action(info.id);
        ASSERT_NE(action, nullptr) << info.id;
        if (info.viewKey) {
            EXPECT_TRUE(action->shortcut().isEmpty()) << info.id;
        }
    }
    // Menu commands such as these keep their shortcuts.
    for (int id : {ID_FILE_SAVE, ID_FILE_OPEN, ID_EDIT_UNDO, ID_FIND_NEXT})
        EXPECT_FALSE(frame->Action(id)->shortcut().isEmpty()) << id;
}

TEST_F(MainFrameTest, ExternalToolsMenu)
{
    Start();
    // Builds a fresh menu seeded with one ID_TOOL_FIRST item, lets the frame fill it, and lists
    // each item as its id, negated when disabled, with its text.
    const auto menuTexts = [this] {
        QMenu menu;
        menu.addAction("x")->setData(ID_TOOL_FIRST);
        frame->FillToolsMenu(&menu);
        std::vector<std::pair<int, QString>> items;
        for (QAction* a : menu.actions())
            items.emplace_back(a->isEnabled() ? a->data().toInt() : -a->data().toInt(), a->text());
        return items;
    };
    profile.SetString("Tool", "ExtProg1", "");
    profile.SetString("Tool", "ExtProg2", "*x");
    profile.SetString("Tool", "ExtProg3", "/usr/bin/grep");
    // Only the third entry, a real path, gives an item: the file name plus Ctrl+F3, with id 109;
    // the empty entry, the "*x" entry and the seed item leave nothing.
    EXPECT_EQ(menuTexts(), (std::vector<std::pair<int, QString>>{{109, "grep\tCtrl+F3"}}));
    profile.SetString("Tool", "ExtProg3", "");
    // With no tool set, a single disabled item with id 107 and the text 外部プログラム remains.
    EXPECT_EQ(menuTexts(),
              (std::vector<std::pair<int, QString>>{{-107, QString::fromUtf8("外部プログラム")}}));
}

TEST_F(MainFrameTest, RecentProjectItems)
{
    // The number is the index plus one after '&', the work-folder prefix is dropped with or
    // without its trailing slash, the extension goes whatever its case, and '&' in the name is
    // doubled.
    EXPECT_EQ(RecentProjectMenuText(0, "W/A&B.vpj", "W"), "&1 A&&B");
    // Index 9 gives the mnemonic &0; a path outside the work folder keeps its folders.
    EXPECT_EQ(RecentProjectMenuText(9, "/p/ten.VPJ", "W"), "&0 /p/ten");
    EXPECT_EQ(RecentProjectMenuText(1, "W/sub/x.vpj", "W/"), "&2 sub/x");
    // A double-byte character whose trail byte is '&' (0x26 never is one) stays whole; doubled '&'
    // stays a pair.
    const std::string kana = platform::Utf8ToCp932("ソ&").value();
    // Expected: the two bytes of the double-byte character kept together, then the name's own '&'
    // doubled.
    EXPECT_EQ(RecentProjectMenuText(0, "W/" + kana + ".vpj", "W"), "&1 " + kana.substr(0, 2) + "&&");

    Start();
    QMenu menu;
    // An empty list gives one disabled placeholder item.
    frame->FillRecentProjectMenu(&menu);
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions()[0]->text(), QString::fromUtf8("使用したプロジェクトなし"));
    EXPECT_FALSE(menu.actions()[0]->isEnabled());
    profile.SetString("Project File List", "File1", "/w/A&B.vpj");
    profile.SetString("Sheet", "WorkFolder", "/w");
    // Filled again after an entry under the work folder /w is stored: the same menu object now
    // shows that entry with id 151.
    frame->FillRecentProjectMenu(&menu);
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions()[0]->text(), "&1 A&&B");
    EXPECT_EQ(menu.actions()[0]->data().toInt(), 151);
}

TEST_F(MainFrameTest, WindowPositionNeedsTenNumbers)
{
    // Exactly ten comma-separated integers are accepted; nine, eleven, a letter or an empty string
    // give nothing, and formatting gives back the text parsed.
    EXPECT_TRUE(ParseWindowPos("0,1,-1,-1,-1,-1,10,20,800,600").has_value());
    EXPECT_FALSE(ParseWindowPos("0,1,-1,-1,-1,-1,10,20,800").has_value());
    EXPECT_FALSE(ParseWindowPos("0,1,-1,-1,-1,-1,10,20,800,600,5").has_value());
    EXPECT_FALSE(ParseWindowPos("0,1,a,-1,-1,-1,10,20,800,600").has_value());
    EXPECT_FALSE(ParseWindowPos("").has_value());
    const WindowPlacement w = ParseWindowPos("2,3,-1,-1,-1,-1,10,20,800,600").value();
    EXPECT_EQ(FormatWindowPos(w), "2,3,-1,-1,-1,-1,10,20,800,600");

    // A nine-number position is ignored at start, so the frame takes its 1024 x 768 size.
    profile.SetString("Settings", "WindowPos", "0,1,-1,-1,-1,-1,10,20,800");
    Start();
    EXPECT_EQ(frame->size(), QSize(1024, 768));
}

TEST_F(MainFrameTest, WindowPositionComesBackOnTheScreen)
{
    // The last four numbers act as left, top, right and bottom: 5400 − 5000 = 400 wide and 5300 −
    // 5000 = 300 high, as the size check below shows, while the far-off position is moved inside
    // the screen's available area.
    profile.SetString("Settings", "WindowPos", "0,1,-1,-1,-1,-1,5000,5000,5400,5300");
    Start();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(frame->geometry())) << frame->geometry().x() << "," << frame->geometry().y();
    EXPECT_EQ(frame->size(), QSize(400, 300));
    // Saving writes a position that parses again, and a BarVer of 1.
    frame->SavePlacement();
    EXPECT_TRUE(ParseWindowPos(profile.GetString("Settings", "WindowPos")).has_value());
    EXPECT_EQ(profile.GetInt("Settings", "BarVer", 0), 1);
}

TEST_F(MainFrameTest, EnvironmentSheetStartsOnTheStoredPage)
{
    Start();
    const std::vector<int> ids = frame->EnvironmentPageIds();
    // Without a board the list has six pages; the stored page 156 is not among them and still
    // gives index 1, which is page 166, while 153 gives its own index 5.
    EXPECT_EQ(ids, (std::vector<int>{154, 166, 167, 171, 178, 153})); // no layer page without a board
    EXPECT_EQ(CMainFrame::EnvironmentStartIndex(ids, 156), 1);
    EXPECT_EQ(CMainFrame::EnvironmentStartIndex(ids, 153), 5);
    CEnvironmentSheet sheet(ids, *frame, frame);
    sheet.SetStartIndex(CMainFrame::EnvironmentStartIndex(ids, 156));
    EXPECT_EQ(sheet.CurrentPageId(), 166);
    EXPECT_EQ(sheet.windowTitle(), QString::fromUtf8("環境設定"));
    EXPECT_EQ(sheet.Tabs()->tabText(0), QString::fromUtf8("全般"));

    MakeBoard(root / "b", "a.vbd");
    ASSERT_TRUE(app->OpenDocumentFile(Cp(root / "b" / "a.vbd")));
    // With a board open, page 156 is added at the end of the list.
    EXPECT_EQ(frame->EnvironmentPageIds().back(), 156);
}

// However narrow the window is made, no two status-bar panes overlap: the message and coordinate
// panes give way, and the window keeps the width of the fixed panes.
TEST_F(MainFrameTest, StatusPanesNeverOverlap)
{
    Start();
    // Long texts in the message and coordinate panes, so both ask for more width than a narrow
    // window has.
    frame->SetStatusPaneText(0, QString::fromUtf8("基準点を左クリックで指示"));
    frame->SetStatusPaneText(1, "X:78.740000 Y:5.0800000 L:66.040000 A:0.0000000");
    for (int width : {1024, 600, 300, 50}) {
        frame->resize(width, 600);
        QApplication::processEvents();
        std::vector<QRect> panes;
        // Panes hidden or squeezed to one pixel or less are left out; only the ones still shown
        // must not overlap.
        for (QLabel* pane : frame->statusBar()->findChildren<QLabel*>())
            if (pane->isVisible() && pane->width() > 1)
                panes.push_back(pane->geometry());
        std::sort(panes.begin(), panes.end(), [](const QRect& a, const QRect& b) { return a.x() < b.x(); });
        // At least seven panes stay shown at every width, and each begins right of where the one
        // before it ends.
        ASSERT_GE(panes.size(), 7u);
        for (std::size_t i = 1; i < panes.size(); ++i)
            EXPECT_GT(panes[i].left(), panes[i - 1].right()) << "width " << width << ", pane " << i;
        EXPECT_LE(panes.back().right(), frame->statusBar()->width()) << width;
    }
}

TEST_F(MainFrameTest, FrameAnswersWithoutABoard)
{
    Start();
    // A layer number past the table gives an empty name rather than failing.
    EXPECT_EQ(frame->GetLayer(200).name, "");
    std::array<std::uint32_t, LAYER_MAX> flags{};
    // With no board and command 0, every flag is set to 1.
    frame->GetLayerFlags(flags, 0);
    EXPECT_TRUE(std::all_of(flags.begin(), flags.end(), [](std::uint32_t f) { return f == 1; }));
}

TEST_F(MainFrameTest, FrameAnswersForTheOpenBoardWithinTheTables)
{
    Start();
    const fs::path board = MakeBoard(root / "b", "a.vbd");
    CVELTADoc* doc = app->OpenDocumentFile(Cp(board));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(frame->GetCurrentSession(), &doc->Session());
    std::array<std::uint32_t, LAYER_MAX> flags{};
    flags[0] = 1;
    // Flags start as 1 for layer 0 and 0 for layer 1; for ID_INPUT_LINE on this board, layer 0
    // stays 1 and layer 1 stays 0.
    frame->GetLayerFlags(flags, ID_INPUT_LINE);
    EXPECT_EQ(flags[0], 1u); // the tracks of layer 0
    EXPECT_EQ(flags[1], 0u);
    // The board's size shows in the status bar; the combos are filled and enabled.
    frame->UpdateStatusPanes();
    const CDSize size = doc->GetBoard().GetBoardSize();
    // Pane 2 carries the board's size in the form FormatSheetSizeText gives it with false.
    EXPECT_EQ(frame->StatusPaneText(2).toStdString(), FormatSheetSizeText(size.cx, size.cy, false));
    EXPECT_TRUE(frame->LayerCombo()->isEnabled());
    EXPECT_GT(frame->LayerCombo()->count(), 0);
}

TEST_F(MainFrameTest, ChoosingTwoProjectsOpensTheFirstOnly)
{
    Start();
    const fs::path a = MakeBoard(root / "p", "a.vbd");
    const fs::path b = MakeBoard(root / "p", "b.vbd");
    WriteText(root / "p" / "one.vpj",
              "Project File Ver 0.01\n[Work  0]\n{\n[1] a.vbd\n[3] velta.bpf\n}\nEndProjectList\n");
    WriteText(root / "p" / "two.vpj",
              "Project File Ver 0.01\n[Work  0]\n{\n[1] b.vbd\n[3] velta.bpf\n}\nEndProjectList\n");
    // Only the first of two chosen projects opens; its board a.vbd is the one window.
    app->OpenChosenFiles({QString::fromStdString((root / "p" / "one.vpj").string()),
                          QString::fromStdString((root / "p" / "two.vpj").string())});
    ASSERT_EQ(BoardCount(), 1);
    EXPECT_EQ(frame->ActiveDocument()->GetDocPathName(), Cp(a));
    EXPECT_EQ(app->GetProjectPath(), Cp(root / "p" / "one.vpj"));
    // The project went to its recent list; its board did not go to the board list.
    EXPECT_EQ(profile.GetString("Project File List", "File1"), Cp(root / "p" / "one.vpj"));
    EXPECT_EQ(profile.GetString("Recent File List", "File1"), "");
    EXPECT_TRUE(app->IsProjectDocument(Cp(a)));
    ProjectWork work;
    // Finds the work for a.vbd despite the different case; b.vbd belongs to the second project,
    // which was not opened.
    EXPECT_TRUE(app->FindProjectWork(work, "A.VBD"));
    EXPECT_FALSE(app->FindProjectWork(work, "b.vbd"));

    // Closing the board takes it off the project's list of open boards.
    frame->ActiveChild()->close();
    // Lets the close complete before counting boards.
    QApplication::processEvents();
    EXPECT_EQ(BoardCount(), 0);
    EXPECT_FALSE(app->IsProjectDocument(Cp(a)));
    (void)b;
}

TEST_F(MainFrameTest, AProjectWhoseBoardsFailLeavesTheRecentListAlone)
{
    Start();
    profile.SetString("Project File List", "File1", "/old/x.vpj");
    WriteText(root / "p" / "bad.vpj", "[Work 0]\n{\n[1] missing.vbd\n}\n");
    app->SetProjectPath(Cp(root / "p" / "bad.vpj"));
    // The project's only board is missing, so nothing opens and the recent list keeps its old
    // first entry, with nothing pushed to File2.
    app->OpenCurrentProject();
    EXPECT_EQ(BoardCount(), 0);
    EXPECT_EQ(profile.GetString("Project File List", "File1"), "/old/x.vpj");
    EXPECT_EQ(profile.GetString("Project File List", "File2"), "");
}

TEST_F(MainFrameTest, ABoardOpenedByItselfEntersTheRecentList)
{
    // A board window of its own, whose title the main window's names.
    profile.SetInt("Sheet", "DispMax", 0);
    Start();
    const fs::path board = MakeBoard(root / "b", "a.vbd");
    ASSERT_TRUE(app->OpenDocumentFile(Cp(board)));
    // Opened alone, the board goes to the board list, unlike a project's board above.
    EXPECT_EQ(profile.GetString("Recent File List", "File1"), Cp(board));
    // Opening it again activates the open window.
    ASSERT_TRUE(app->OpenDocumentFile(Cp(board)));
    EXPECT_EQ(BoardCount(), 1);
    EXPECT_EQ(frame->windowTitle(), "VELTA - " + frame->ActiveChild()->windowTitle());
}

TEST_F(MainFrameTest, StartingWithAProjectOpensItsBoardsAndNoEmptyBoard)
{
    const fs::path a = MakeBoard(root / "p", "a.vbd");
    WriteText(root / "p" / "one.vpj", "[Work 0]\n{\n[1] a.vbd\n[3] velta.bpf\n}\n");
    Start({QString::fromStdString((root / "p" / "one.vpj").string())});
    ASSERT_EQ(BoardCount(), 1);
    EXPECT_EQ(frame->ActiveDocument()->GetDocPathName(), Cp(a));
}

TEST_F(MainFrameTest, AutoLoadOpensTheLastProject)
{
    MakeBoard(root / "p", "a.vbd");
    WriteText(root / "p" / "one.vpj", "[Work 0]\n{\n[1] a.vbd\n[3] velta.bpf\n}\n");
    profile.SetString("Project File List", "File1", Cp(root / "p" / "one.vpj"));
    profile.SetInt("Sheet", "AutoLoad", 1);
    Start();
    EXPECT_EQ(BoardCount(), 1);
    EXPECT_EQ(app->GetProjectPath(), Cp(root / "p" / "one.vpj"));
}

TEST_F(MainFrameTest, AutoSaveTimerFollowsTheDocumentsMessages)
{
    Start();
    // A message of 0 starts the auto-save timer and 1 stops it.
    frame->OnAutoSaveMessage(0);
    EXPECT_TRUE(frame->IsAutoSaveTimerRunning());
    frame->OnAutoSaveMessage(1);
    EXPECT_FALSE(frame->IsAutoSaveTimerRunning());
    profile.SetInt("FileSave", "AutoSave", 1);
    EXPECT_TRUE(frame->ReadAutoSaveFlag());
    // TakeAutoSaveFlag returns the flag once and then false until it is read again.
    EXPECT_TRUE(frame->TakeAutoSaveFlag());
    EXPECT_FALSE(frame->TakeAutoSaveFlag());
}

TEST_F(MainFrameTest, MenusFollowTheBoardWindows)
{
    Start();
    const auto titles = [this] {
        QStringList list;
        for (QAction* a : frame->menuBar()->actions())
            list << a->text();
        return list;
    };
    // Four menus without a board and eight with one; closing all boards goes back to four, with
    // Save disabled.
    EXPECT_EQ(titles().size(), 4);
    const fs::path board = MakeBoard(root / "b", "a.vbd");
    ASSERT_TRUE(app->OpenDocumentFile(Cp(board)));
    EXPECT_EQ(titles().size(), 8);
    EXPECT_TRUE(frame->UpdateCommand(ID_FILE_SAVE, nullptr));
    EXPECT_TRUE(frame->UpdateCommand(ID_CAM_DATA_INPUT, nullptr)); // CAM input, enabled with a board open
    frame->OnCommand(ID_CLOSE_ALL);
    QApplication::processEvents();
    EXPECT_EQ(BoardCount(), 0);
    EXPECT_EQ(titles().size(), 4);
    EXPECT_FALSE(frame->UpdateCommand(ID_FILE_SAVE, nullptr));
}

// Pictures of the program for a person to look at: written when VELTA_SCREENSHOT_DIR names a
// folder (run under Xvfb with QT_QPA_PLATFORM=xcb for the real window system).
TEST_F(MainFrameTest, Screenshots)
{
    QTemporaryDir temporary;
    QString folder = qEnvironmentVariable("VELTA_SCREENSHOT_DIR");
    // Without the variable the pictures go to a temporary folder removed at the end, so the test
    // still runs everywhere.
    if (folder.isEmpty())
        folder = temporary.path();
    // Stored entries so that the recent-project and tool menus have items in the pictures.
    profile.SetString("Project File List", "File1", "/home/user/boards/A&B.vpj");
    profile.SetString("Tool", "ExtProg3", "/usr/bin/grep");
    Start();
    frame->resize(1100, 760);
    const fs::path board = MakeBoard(root / "boards", "sample.vbd");
    ASSERT_TRUE(app->OpenDocumentFile(Cp(board)));
    QApplication::processEvents();
    EXPECT_TRUE(frame->grab().save(folder + "/velta-window.png"));
    frame->ActiveChild()->showMaximized();
    QApplication::processEvents();
    for (bool flat : {false, true}) {
        profile.SetInt("Sheet", "MenuStyle", flat ? 1 : 0);
        frame->ReloadMenuLook();
        QApplication::processEvents();
        QImage shot = frame->grab().toImage();
        // Open a menu (edit, then tools) and paint it where it drops.
        QAction* edit = frame->menuBar()->actions().at(flat ? 5 : 1);
        QMenu* menu = edit->menu();
        const QPoint at = frame->menuBar()->actionGeometry(edit).bottomLeft();
        menu->popup(frame->menuBar()->mapToGlobal(at));
        QApplication::processEvents();
        QPainter p(&shot);
        // An open menu is a window of its own and not in the frame's grab, so its own grab is
        // painted into the shot at its position mapped into frame coordinates.
        p.drawPixmap(frame->mapFromGlobal(menu->mapToGlobal(QPoint(0, 0))), menu->grab());
        p.end();
        // Hidden before the next look is loaded and photographed.
        menu->hide();
        EXPECT_TRUE(shot.save(folder + (flat ? "/velta-flat.png" : "/velta-classic.png")));
    }
}

} // namespace

namespace {

using namespace apptest;

class ShellWindowsTest : public AppFixture
{
};

TEST_F(ShellWindowsTest, BarLayoutIsKeptUnlessShiftIsHeld)
{
    Start();
    frame->ToolBar(131)->hide();
    // The layout is saved with bar 131 hidden, then the bar is shown again.
    frame->SavePlacement();
    frame->ToolBar(131)->show();
    // true leaves the bars as they stand; false restores the saved layout, hiding the bar.
    frame->ShowAtStartup(true);
    EXPECT_TRUE(frame->ToolBar(131)->isVisible());
    frame->ShowAtStartup(false);
    EXPECT_FALSE(frame->ToolBar(131)->isVisible());
    // A damaged layout is ignored.
    frame->ToolBar(131)->show();
    // A five-byte layout is rejected, so the bar shown just before stays visible.
    profile.SetBinary("ToolBar", "State", {1, 2, 3, 4, 5});
    frame->ShowAtStartup(false);
    EXPECT_TRUE(frame->ToolBar(131)->isVisible());
    // The bar command toggles the bar and its check follows.
    QAction* toggle = frame->Action(ID_BAR_INPUT);
    // The command hides the visible bar, and updating the action clears its check.
    frame->OnCommand(ID_BAR_INPUT);
    frame->UpdateCommand(ID_BAR_INPUT, toggle);
    EXPECT_FALSE(frame->ToolBar(131)->isVisible());
    EXPECT_FALSE(toggle->isChecked());
}

TEST_F(ShellWindowsTest, DroppedFilesOpenInOrder)
{
    Start();
    const fs::path a = MakeBoard(root / "p", "a.vbd");
    const fs::path b = MakeBoard(root / "q", "b.vbd");
    WriteText(root / "p" / "one.vpj", "[Work 0]\n{\n[1] a.vbd\n[3] velta.bpf\n}\n");
    const QString project = QString::fromStdString((root / "p" / "one.vpj").string());
    const QString board = QString::fromStdString(b.string());
    // A board before the project is closed again when the project opens its boards.
    frame->OpenDroppedFiles({board, project});
    ASSERT_EQ(BoardCount(), 1);
    EXPECT_EQ(frame->ActiveDocument()->GetDocPathName(), Cp(a));
    frame->CloseAllBoards();
    QApplication::processEvents();
    frame->OpenDroppedFiles({project, board});
    EXPECT_EQ(BoardCount(), 2);
}

TEST_F(ShellWindowsTest, ChildFrameTitlesAndTheLastClose)
{
    Start();
    const fs::path a = MakeBoard(root / "p", "a.vbd");
    CVELTADoc* doc = app->OpenDocumentFile(Cp(a));
    ASSERT_NE(doc, nullptr);
    CChildFrame* child = frame->ActiveChild();
    // The window shows the full path; minimized, the document's title is the file name alone, and
    // restored it is the full path again.
    EXPECT_EQ(child->windowTitle().toStdString(), Cp(a)); // "Sheet"/"FullPath" shows the path
    child->showMinimized();
    QApplication::processEvents();
    EXPECT_EQ(doc->GetDocTitle(), "a.vbd");
    child->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(doc->GetDocTitle(), Cp(a));

    // Closing the last board re-reads the auto-save flag; the frame forgets the board.
    profile.SetInt("FileSave", "AutoSave", 1);
    // Takes the flag set above, so the next take can be true only if it is read again.
    frame->TakeAutoSaveFlag();
    child->close();
    QApplication::processEvents();
    // Two rounds of events let the close complete before the board count and session are checked.
    QApplication::processEvents();
    EXPECT_EQ(BoardCount(), 0);
    EXPECT_EQ(frame->GetCurrentSession(), nullptr);
    EXPECT_TRUE(frame->TakeAutoSaveFlag());
}

TEST_F(ShellWindowsTest, CaptionShowsTheProjectWhileTheMouseRestsOnTheMenuBar)
{
    Start();
    app->SetProjectPath("/w/proj.vpj");
    // With the mouse on the menu bar the caption is the project path, or with FullPath 0 just its
    // stem; otherwise it is "VELTA".
    frame->UpdateCaption(true);
    EXPECT_EQ(frame->windowTitle(), "/w/proj.vpj");
    profile.SetInt("Sheet", "FullPath", 0);
    frame->UpdateCaption(true);
    EXPECT_EQ(frame->windowTitle(), "proj");
    frame->UpdateCaption(false);
    EXPECT_EQ(frame->windowTitle(), "VELTA");
}

} // namespace
