// The program's windows as a user meets them: boards opened from the recent-file list of the file
// menu, the window menu's list of open boards, the main window's title and the question asked
// when a changed board is closed.

#include "app/ChildFrame.h"
#include "app/InstanceMessage.h"
#include "app/SingleInstance.h"
#include "app/VELTAView.h"
#include "dialogs/DlgNewFile.h"
#include "dialogs/OptSheet.h"
#include "document/VELTADoc.h"
#include "libui/DialogBuilder.h"
#include "platform/qt/QtText.h"
#include "tests/app/UserFixture.h"
#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace apptest;

class BoardWindowsTest : public UserFixture
{
protected:
    void SetUp() override
    {
        UserFixture::SetUp();
        Start();
        ShowActiveFrame();
    }
    void TearDown() override
    {
        for (CChildFrame* child : frame->Children())
            child->GetDocument()->SetModifiedFlag(false);
        UserFixture::TearDown();
    }

    // The recent-file list as the profile holds it.
    std::vector<std::string> Stored()
    {
        std::vector<std::string> list;
        for (int i = 1; i <= 16; ++i)
            if (const std::string entry = profile.GetString("Recent File List", "File" + std::to_string(i));
                !entry.empty())
                list.push_back(entry);
        return list;
    }
    void Store(const std::vector<std::string>& list)
    {
        profile.DeleteSection("Recent File List");
        for (std::size_t i = 0; i < list.size(); ++i)
            profile.SetString("Recent File List", "File" + std::to_string(i + 1), list[i]);
    }
    // The file menu's recent entries, as shown.
    QStringList RecentEntries()
    {
        QStringList shown;
        for (QAction* item : MenuItems(QString::fromUtf8("ﾌｧｲﾙ")))
            if (item->property("mruEntry").toBool() && item->isEnabled())
                shown << Label(item);
        return shown;
    }
    // Chooses the recent entry of the file menu that shows the file.
    bool ChooseRecent(const fs::path& file)
    {
        for (QAction* item : MenuItems(QString::fromUtf8("ﾌｧｲﾙ")))
            if (item->property("mruEntry").toBool() &&
                Label(item).endsWith(QString::fromStdString(file.string())))
                return Choose(item);
        return false;
    }
    std::string ActivePath() const
    {
        return frame->ActiveDocument() ? frame->ActiveDocument()->GetDocPathName() : std::string();
    }
};

// Entries are opened by value: the chosen board goes first and the others keep their order; an
// entry that no longer opens leaves the list and nothing else changes; an entry the profile holds
// damaged is neither shown nor written back.
TEST_F(BoardWindowsTest, BoardsOpenFromTheRecentList)
{
    const std::string a = Cp(MakeBoard(root / "boards", "a.vbd"));
    const std::string b = Cp(MakeBoard(root / "boards", "b.vbd"));
    const fs::path cFile = MakeBoard(root / "boards", "c.vbd");
    const std::string c = Cp(cFile);
    Store({a, b, c});
    EXPECT_EQ(RecentEntries().size(), 3) << RecentEntries().join(" | ").toStdString();

    ASSERT_TRUE(ChooseRecent(b));
    EXPECT_EQ(ActivePath(), b);
    EXPECT_EQ(Stored(), (std::vector<std::string>{b, a, c}));
    // Again, while it is open: it stays where it is.
    ASSERT_TRUE(ChooseRecent(b));
    EXPECT_EQ(BoardCount(), 1);
    EXPECT_EQ(Stored(), (std::vector<std::string>{b, a, c}));

    // A board that has gone: the user is told, and only its entry leaves the list.
    fs::remove(cFile);
    ASSERT_TRUE(ChooseRecent(c));
    EXPECT_EQ(BoardCount(), 1);
    EXPECT_EQ(messages.Count(), 1u);
    EXPECT_EQ(Stored(), (std::vector<std::string>{b, a}));

    // Damaged entries (a lead byte without its trail byte, control characters) are passed over.
    const std::string d = Cp(MakeBoard(root / "boards", "d.vbd"));
    Store({b, std::string("/tmp/\x81"), a, std::string("/tmp/x\x01\x02.vbd"), d});
    EXPECT_EQ(RecentEntries().size(), 3) << RecentEntries().join(" | ").toStdString();
    ASSERT_TRUE(ChooseRecent(d));
    EXPECT_EQ(ActivePath(), d);
    EXPECT_EQ(Stored(), (std::vector<std::string>{d, b, a}));
}

// An empty board file becomes a new board through the new design dialog; it enters the recent
// list only once the board is open, not when the dialog is cancelled.
TEST_F(BoardWindowsTest, AnEmptyBoardFileEntersTheRecentListOnceOpen)
{
    const std::string a = Cp(MakeBoard(root / "boards", "a.vbd"));
    Store({a});
    const fs::path empty = root / "boards" / "empty.vbd";
    WriteText(empty, "");
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        bool designAsked = false;
        WhenDialog([&](QDialog* chooser) {
            WhenDialog(
                [&](QDialog* design) {
                    designAsked = qobject_cast<CDlgNewFile*>(design) != nullptr;
                    Click(design, confirm ? CDialogBuilder::IdOk : CDialogBuilder::IdCancel);
                },
                chooser);
            auto* name = chooser->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText(QString::fromStdString(empty.string()));
            QTest::keyClick(name, Qt::Key_Return);
        });
        ASSERT_TRUE(Choose("ﾌｧｲﾙ", "開く..."));
        EXPECT_TRUE(designAsked);
        EXPECT_EQ(BoardCount(), confirm ? 1 : 0);
        const std::vector<std::string> expected =
            confirm ? std::vector<std::string>{Cp(empty), a} : std::vector<std::string>{a};
        EXPECT_EQ(Stored(), expected);
    }
}

// A later start of the program hands its message to this window, as the started program does;
// the first instance answers from its event loop while the sender waits.
std::optional<int> SecondStart(const std::string& instanceName, const InstanceMessage& message)
{
    const CSingleInstance second(QString::fromStdString(instanceName));
    std::future<std::optional<int>> answer =
        std::async(std::launch::async, [&second, &message] { return second.Send(message); });
    while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QApplication::processEvents();
    return answer.get();
}

// While a project is open, a board opened any way at all leaves the recent-file list of the file
// menu as it was: File > Open, a later start with the board or with the shell's open command,
// and the recent list itself.
TEST_F(BoardWindowsTest, WithAProjectOpenNoBoardEntersTheRecentList)
{
    MakeBoard(root / "project", "p.vbd");
    const fs::path project = root / "project" / "p.vpj";
    WriteText(project, "[Work 0]\n{\n[1] p.vbd\n[3] velta.bpf\n}\n");
    const std::string x = Cp(MakeBoard(root / "boards", "x.vbd"));
    const std::string y = Cp(MakeBoard(root / "boards", "y.vbd"));
    Store({x, y});
    WhenDialog([&](QDialog* chooser) { ChooseFile(chooser, project); });
    ASSERT_TRUE(Choose("ﾌｧｲﾙ", "開く..."));
    ASSERT_EQ(BoardCount(), 1);
    const QStringList shown = RecentEntries();
    ASSERT_EQ(shown.size(), 2);

    const std::string instance = app->GetInstanceName();
    struct Way
    {
        const char* name;
        std::function<void(const fs::path&)> open;
    } ways[] = {
        {"File > Open",
         [&](const fs::path& board) {
             WhenDialog([&](QDialog* chooser) { ChooseFile(chooser, board); });
             ASSERT_TRUE(Choose("ﾌｧｲﾙ", "開く..."));
         }},
        {"a later start with the board",
         [&](const fs::path& board) {
             EXPECT_EQ(SecondStart(instance, {COPYDATA_OPEN, Cp(board) + std::string(1, '\0')}), 1);
         }},
        {"a later start with the shell's open command",
         [&](const fs::path& board) {
             EXPECT_EQ(SecondStart(instance, {COPYDATA_COMMAND, "[open(\"" + Cp(board) + "\")]"}), 1);
         }},
        {"a drop on the window",
         [&](const fs::path& board) {
             QMimeData mime;
             mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(board.string()))});
             const QPoint at = frame->rect().center();
             QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(frame, &enter);
             ASSERT_TRUE(enter.isAccepted());
             QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(frame, &drop);
         }},
        {"the recent list", [&](const fs::path& board) { ASSERT_TRUE(ChooseRecent(board)); }},
    };
    int opened = BoardCount();
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // The recent list's own row opens a board it lists; the others a board of their own.
        const fs::path board = std::string(way.name) == "the recent list"
                                   ? fs::path(y)
                                   : MakeBoard(root / "boards", std::to_string(opened) + ".vbd");
        way.open(board);
        for (int i = 0; i < 100 && BoardCount() == opened; ++i)
            QApplication::processEvents();
        EXPECT_EQ(BoardCount(), ++opened);
        EXPECT_EQ(ActivePath(), Cp(board));
        EXPECT_EQ(RecentEntries(), shown);
    }
    EXPECT_EQ(Stored(), (std::vector<std::string>{x, y}));
}

// The window menu lists the open boards, the active one checked; choosing one activates it.
TEST_F(BoardWindowsTest, TheWindowMenuListsTheOpenBoards)
{
    ASSERT_NE(OpenBoardFile("a.vbd"), nullptr);
    const std::string a = ActivePath();
    ASSERT_NE(OpenBoardFile("b.vbd"), nullptr);
    const std::string b = ActivePath();
    auto listed = [this] {
        std::vector<std::pair<QString, bool>> entries;
        for (QAction* item : MenuItems(QString::fromUtf8("ウィンドウ")))
            if (item->isCheckable() && item->isEnabled())
                entries.emplace_back(Label(item), item->isChecked());
        return entries;
    };
    const QString first = "1 " + platform::Cp932ToQString(a);
    const QString second = "2 " + platform::Cp932ToQString(b);
    EXPECT_EQ(listed(), (std::vector<std::pair<QString, bool>>{{first, false}, {second, true}}));
    ASSERT_TRUE(Choose(MenuItem(QString::fromUtf8("ウィンドウ"), first)));
    EXPECT_EQ(ActivePath(), a);
    EXPECT_EQ(listed(), (std::vector<std::pair<QString, bool>>{{first, true}, {second, false}}));
    // The board chosen has the focus: the keys go to it.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), frame->ActiveChild()->GetView());
}

// The main window names the active board after the program; a maximised board, which has no
// caption of its own, in brackets.
TEST_F(BoardWindowsTest, TheTitleNamesTheBoardOnce)
{
    profile.SetInt("Sheet", "DispMax", 0);
    ASSERT_NE(OpenBoardFile("a.vbd"), nullptr);
    const QString path = platform::Cp932ToQString(ActivePath());
    EXPECT_EQ(frame->windowTitle(), "VELTA - " + path);
    profile.SetInt("Sheet", "DispMax", 1);
    ASSERT_NE(OpenBoardFile("b.vbd"), nullptr);
    QApplication::processEvents();
    ASSERT_TRUE(frame->ActiveChild()->isMaximized());
    EXPECT_EQ(frame->windowTitle(), "VELTA - [" + platform::Cp932ToQString(ActivePath()) + "]");
}

// A maximised board is named in brackets in the main window's caption, with the update mark while
// it is changed, through edits, saves and changes of board, and plainly once it is a window again.
TEST_F(BoardWindowsTest, TheCaptionNamesTheMaximisedBoard)
{
    const auto open = [this](const fs::path& file) {
        WhenDialog([&](QDialog* chooser) { ChooseFile(chooser, file); });
        ASSERT_TRUE(Choose("ﾌｧｲﾙ", "開く..."));
        QApplication::processEvents();
        ASSERT_EQ(ActivePath(), Cp(file));
        ASSERT_TRUE(frame->ActiveChild()->isMaximized()); // a fresh profile's setting
    };
    const fs::path a = MakeBoard(root / "boards", "a.vbd");
    const fs::path b = MakeBoard(root / "boards", "b.vbd");
    const QString aTitle = QString::fromStdString(a.string());
    const QString bTitle = QString::fromStdString(b.string());
    const QString changed = QString::fromUtf8(" (更新)");
    ASSERT_NO_FATAL_FAILURE(open(a));
    EXPECT_EQ(frame->windowTitle(), "VELTA - [" + aTitle + "]");

    ASSERT_TRUE(Choose("入力", "ライン"));
    for (const auto& [x, button] :
         {std::pair{10.0, Qt::LeftButton}, {30.0, Qt::LeftButton}, {30.0, Qt::RightButton}})
        ClickAt(CDPoint(x, 75), button);
    ASSERT_TRUE(Doc()->IsModified());
    EXPECT_EQ(frame->windowTitle(), "VELTA - [" + aTitle + changed + "]");
    ASSERT_TRUE(Choose("ﾌｧｲﾙ", "上書き保存"));
    EXPECT_EQ(frame->windowTitle(), "VELTA - [" + aTitle + "]");

    ASSERT_NO_FATAL_FAILURE(open(b));
    EXPECT_EQ(frame->windowTitle(), "VELTA - [" + bTitle + "]");
    ASSERT_TRUE(Choose(MenuItem(QString::fromUtf8("ウィンドウ"), "1 " + aTitle)));
    ASSERT_EQ(ActivePath(), Cp(a));
    EXPECT_TRUE(frame->ActiveChild()->isMaximized());
    EXPECT_EQ(frame->windowTitle(), "VELTA - [" + aTitle + "]");

    // ウィンドウ > 重ねて表示: the boards are windows again.
    ASSERT_TRUE(Choose("ウィンドウ", "重ねて表示"));
    QApplication::processEvents();
    ASSERT_FALSE(frame->ActiveChild()->isMaximized());
    EXPECT_EQ(frame->windowTitle(), "VELTA - " + platform::Cp932ToQString(ActivePath()));
    frame->ActiveChild()->showMaximized();
    QApplication::processEvents();
    EXPECT_EQ(frame->windowTitle(), "VELTA - [" + platform::Cp932ToQString(ActivePath()) + "]");
}

// With a project open, the mouse over the menu bar and the space bar show the project in the
// caption, followed by the maximised board in brackets; the board's caption comes back after.
TEST_F(BoardWindowsTest, TheProjectCaptionNamesTheMaximisedBoard)
{
    MakeBoard(root / "project", "p.vbd");
    const fs::path project = root / "project" / "p.vpj";
    WriteText(project, "[Work 0]\n{\n[1] p.vbd\n[3] velta.bpf\n}\n");
    WhenDialog([&](QDialog* chooser) { ChooseFile(chooser, project); });
    ASSERT_TRUE(Choose("ﾌｧｲﾙ", "開く..."));
    ASSERT_EQ(BoardCount(), 1);
    QApplication::processEvents();
    ASSERT_TRUE(frame->ActiveChild()->isMaximized());
    const QString board = "VELTA - [" + QString::fromStdString((root / "project" / "p.vbd").string()) + "]";
    const QString withProject =
        QString::fromStdString(project.string()) + " - [" + frame->ActiveChild()->windowTitle() + "]";
    EXPECT_EQ(frame->windowTitle(), board);

    const auto hover = [this](QEvent::Type type) {
        QEvent event(type);
        QApplication::sendEvent(frame->menuBar(), &event);
    };
    hover(QEvent::Enter);
    EXPECT_EQ(frame->windowTitle(), withProject);
    hover(QEvent::Leave);
    EXPECT_EQ(frame->windowTitle(), board);

    Key(Qt::Key_Space);
    EXPECT_EQ(frame->windowTitle(), withProject);
    Key(Qt::Key_Space);
    EXPECT_EQ(frame->windowTitle(), board);

    // Without the full path, the project's name alone.
    profile.SetInt("Sheet", "FullPath", 0);
    hover(QEvent::Enter);
    EXPECT_EQ(frame->windowTitle(), "p - [" + frame->ActiveChild()->windowTitle() + "]");
    hover(QEvent::Leave);
}

// On a fresh profile 環境設定 > 全般 shows 最大表示 ticked, and a board opened through the file
// menu fills the board area; unticked there and confirmed with OK, the next board opens as a
// window of its own.
TEST_F(BoardWindowsTest, BoardsOpenMaximisedWhileTheGeneralPageSaysSo)
{
    ASSERT_FALSE(profile.HasKey("Sheet", "DispMax"));
    const auto open = [this](const char* name) {
        const fs::path file = MakeBoard(root / "boards", name);
        WhenDialog([&](QDialog* chooser) { ChooseFile(chooser, file); });
        ASSERT_TRUE(Choose("ﾌｧｲﾙ", "開く..."));
        ASSERT_EQ(BoardCount(), 1);
        QApplication::processEvents();
    };
    ASSERT_NO_FATAL_FAILURE(open("a.vbd"));
    EXPECT_TRUE(frame->ActiveChild()->isMaximized());

    std::optional<bool> shownTicked;
    WhenDialog([&](QDialog* sheet) {
        QWidget* general = ShowPage(sheet, "全般");
        ASSERT_NE(general, nullptr);
        auto* box = FindControl<QCheckBox>(general, COptSheet::IdDispMax);
        ASSERT_NE(box, nullptr);
        shownTicked = box->isChecked();
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
        Click(sheet, CDialogBuilder::IdOk);
    });
    ASSERT_TRUE(Choose("ツール", "環境設定..."));
    EXPECT_EQ(shownTicked, std::optional<bool>(true));
    EXPECT_EQ(profile.GetInt("Sheet", "DispMax", -1), 0);

    // A new board joins a maximised one maximised, as the board area does; so the first goes.
    ASSERT_TRUE(Choose("ﾌｧｲﾙ", "閉じる"));
    ASSERT_EQ(BoardCount(), 0);
    ASSERT_NO_FATAL_FAILURE(open("b.vbd"));
    EXPECT_FALSE(frame->ActiveChild()->isMaximized());
}

// Closing a changed board asks whether to save it, naming its file without the title's mark.
TEST_F(BoardWindowsTest, TheSaveQuestionNamesTheFileWithoutTheChangeMark)
{
    ASSERT_NE(OpenBoardFile("a.vbd"), nullptr);
    const QString path = platform::Cp932ToQString(ActivePath());
    // A line drawn with the mouse changes the board.
    ASSERT_TRUE(Choose("入力", "ライン"));
    CVELTAView* view = frame->ActiveChild()->GetView();
    auto at = [view](double x, double y) {
        const CPoint p = view->BoardToDevice(CDPoint(x, y));
        return QPoint(p.x, p.y);
    };
    for (const auto& [x, button] :
         {std::pair{10.0, Qt::LeftButton}, {30.0, Qt::LeftButton}, {30.0, Qt::RightButton}}) {
        QTest::mouseMove(view->viewport(), at(x, 10));
        QTest::mouseClick(view->viewport(), button, Qt::NoModifier, at(x, 10));
    }
    ASSERT_TRUE(frame->ActiveDocument()->IsModified());
    ASSERT_TRUE(frame->ActiveChild()->windowTitle().endsWith(QString::fromUtf8(" (更新)")));
    QString asked;
    WhenDialog([&](QDialog* d) {
        auto* box = qobject_cast<QMessageBox*>(d);
        ASSERT_NE(box, nullptr);
        asked = box->text();
        QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
    });
    ASSERT_TRUE(Choose("ﾌｧｲﾙ", "閉じる"));
    EXPECT_EQ(asked, path + QString::fromUtf8(" への変更を保存しますか?"));
    EXPECT_EQ(BoardCount(), 0);
}

// What the main window shows of the board it works on: its combos, its status pane of the board
// size, its caption and the board itself.
struct FrameShows
{
    QStringList layers, turrets;
    QString layer, turret, sheetSize, caption, message;
    bool layerEnabled = false, turretEnabled = false;
    CVELTADoc* doc = nullptr;

    static QStringList Entries(const QComboBox* combo)
    {
        QStringList entries;
        for (int i = 0; i < combo->count(); ++i)
            entries << combo->itemText(i);
        return entries;
    }
    static FrameShows Of(CMainFrame& frame)
    {
        frame.UpdateStatusPanes();
        return FrameShows{Entries(frame.LayerCombo()),
                          Entries(frame.TurretCombo()),
                          frame.LayerCombo()->currentText(),
                          frame.TurretCombo()->currentText(),
                          frame.StatusPaneText(2),
                          frame.windowTitle(),
                          frame.StatusPaneText(0),
                          frame.LayerCombo()->isEnabled(),
                          frame.TurretCombo()->isEnabled(),
                          frame.ActiveDocument()};
    }
    bool operator==(const FrameShows&) const = default;
};

std::ostream& operator<<(std::ostream& out, const FrameShows& s)
{
    return out << "layer " << s.layer.toStdString() << " of " << s.layers.size() << ", turret "
               << s.turret.toStdString() << " of " << s.turrets.size() << ", size "
               << s.sheetSize.toStdString() << ", caption " << s.caption.toStdString() << ", message "
               << s.message.toStdString();
}

int LineCount(CVELTADoc& doc)
{
    int lines = 0;
    for (int layer = 0; layer <= LAYER_MAX; ++layer)
        for (POSITION pos = doc.GetBoard().GetBoardSheet(layer)->GetFirstLinePos(); pos; ++lines)
            doc.GetBoard().GetBoardSheet(layer)->GetNextLine(pos);
    return lines;
}

// A file that does not open as a board, handed to the window while a board is open, is reported,
// and the window goes on as it was: its combos, its status bar and its caption unchanged, the
// open board drawn on and saved; through the file menu and through a later start alike.
TEST_F(BoardWindowsTest, AFileThatDoesNotOpenLeavesTheWindowAsItWas)
{
    const fs::path boardFile = MakeBoard(root / "boards", "a.vbd");
    WhenDialog([&](QDialog* chooser) { ChooseFile(chooser, boardFile); });
    ASSERT_TRUE(Choose("ﾌｧｲﾙ", "開く..."));
    ASSERT_EQ(BoardCount(), 1);
    CVELTADoc* doc = frame->ActiveDocument();
    QApplication::processEvents();
    const FrameShows before = FrameShows::Of(*frame);
    ASSERT_GT(before.turrets.size(), 0);
    ASSERT_FALSE(before.turret.isEmpty());
    ASSERT_FALSE(before.sheetSize.isEmpty());

    // Copies cut short at several places, a file of another kind, a folder and an unreadable file,
    // all given a board's name.
    const std::string whole = testing_support::FileBytes(boardFile);
    std::vector<fs::path> files;
    for (const std::size_t cut : {std::size_t{3}, std::size_t{40}, whole.size() / 4, whole.size() / 2,
                                  whole.size() - 5, whole.size() - 1}) {
        files.push_back(root / "bad" / ("cut" + std::to_string(cut) + ".vbd"));
        WriteText(files.back(), whole.substr(0, cut));
    }
    files.push_back(root / "bad" / "text.vbd");
    WriteText(files.back(), "G04 not a board*\nX0Y0D02*\nM02*\n");
    const fs::path folder = root / "bad" / "folder.vbd";
    fs::create_directories(folder);
    const fs::path locked = root / "bad" / "locked.vbd";
    WriteText(locked, whole);
    fs::permissions(locked, fs::perms::none);
    const bool lockHolds = ::access(locked.c_str(), R_OK) != 0; // the super-user reads it all the same
    fs::copy_file(VELTA_BINARY_DIR "/velta.bpf", root / "bad" / "velta.bpf");

    const std::string instance = app->GetInstanceName();
    const auto refreshed = [this] {
        // The main window active again after the message, and its clock's refresh.
        frame->activateWindow();
        QEvent activation(QEvent::ActivationChange);
        QApplication::sendEvent(frame, &activation);
        QApplication::processEvents();
        frame->UpdateStatusPanes();
    };
    for (const bool byMenu : {true, false}) {
        std::vector<fs::path> tried = files;
        if (!byMenu)
            tried.push_back(folder); // the file chooser goes into a folder instead
        if (lockHolds)
            tried.push_back(locked);
        for (const fs::path& bad : tried) {
            SCOPED_TRACE((byMenu ? "File > Open " : "a later start with ") + bad.filename().string());
            messages.Clear();
            if (byMenu) {
                WhenDialog([&](QDialog* chooser) { ChooseFile(chooser, bad); });
                ASSERT_TRUE(Choose("ﾌｧｲﾙ", "開く..."));
            } else {
                EXPECT_EQ(SecondStart(instance, {COPYDATA_OPEN, Cp(bad) + std::string(1, '\0')}), 1);
                for (int i = 0; i < 100 && messages.Count() == 0; ++i)
                    QApplication::processEvents();
            }
            EXPECT_EQ(messages.Count(), 1u);
            if (messages.Count() > 0) {
                EXPECT_NE(messages.Last().text.find(Cp(bad)), std::string::npos) << messages.Last().text;
            }
            refreshed();
            EXPECT_EQ(BoardCount(), 1);
            EXPECT_EQ(FrameShows::Of(*frame), before);
        }
    }

    // The open board goes on: a line drawn with the mouse, saved, is in the file.
    const int lines = LineCount(*doc);
    ASSERT_TRUE(Choose("入力", "ライン"));
    for (const auto& [x, button] :
         {std::pair{10.0, Qt::LeftButton}, {30.0, Qt::LeftButton}, {30.0, Qt::RightButton}})
        ClickAt(CDPoint(x, 75), button);
    ASSERT_EQ(LineCount(*doc), lines + 1);
    refreshed();
    ASSERT_TRUE(Choose("ﾌｧｲﾙ", "上書き保存"));
    EXPECT_FALSE(doc->IsModified());
    NewBoardHost host;
    CVELTADoc fresh;
    fresh.SetHost(&host);
    ASSERT_TRUE(fresh.File().OnOpenDocument(Cp(boardFile)));
    EXPECT_EQ(LineCount(fresh), lines + 1);
    fresh.SetHost(nullptr);
    fs::permissions(locked, fs::perms::owner_all);
}

} // namespace
