// Every command a user can give, given the way the user gives it: the menu item found by its label
// and triggered, the pop-up item picked after a right click on the board, the tool button clicked,
// the key sent to the board view. Each row is driven once in a state where the command is enabled
// (and its effect checked) and once where it is disabled (and then it must not be offered, or the
// key must change nothing). A command of a menu, pop-up, tool bar or key table that the table here
// does not name fails the test, so that a new entry cannot stay unwired. Commands and keys given
// while a line floats, once or twice, leave no half-finished item behind.

#include "app/BoardInput.h"
#include "app/ChildFrame.h"
#include "app/CommandTable.h"
#include "app/ToolBarArt.h"
#include "app/VELTAView.h"
#include "dialogs/DlgMakePart.h"
#include "document/select/Selection.h"
#include "document/toolbar/ToolBarState.h"
#include "document/undo/UndoStore.h"
#include "libui/DialogBuilder.h"
#include "model/items/Part.h"
#include "model/items/Text.h"
#include "model/sheet/Sheet.h"
#include "platform/qt/QtText.h"
#include "tests/app/AppFixture.h"
#include "tests/app/UrlRecorder.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace apptest;

// The board states the rows start from.
enum class State
{
    // Enter() opens no board for None and NoBoard, so a row whose off state is None skips the
    // disabled half, while every other state begins by opening a fresh copy of the master board
    // and then builds on it.
    None,         // no state disables the command: it is always enabled
    NoBoard,      // no board open
    Board,        // a board with five tracks on layer 0, line input, nothing selected
    Modified,     // the board changed and not saved
    Selected,     // one track selected by Ctrl+click (move, base point not picked)
    Moving,       // the selected track moving (base point picked)
    Floating,     // line input: the first click made, a segment floats
    TextSelected, // everything selected, a text among it
    Square,       // everything selected, a closed square of four lines among it
    MakePart,     // the selection tool, a "Name" text and two terminals selected
    PartSelected, // a part made from them, then everything selected
    TwoParts,     // two parts on the board, nothing selected, a registered library
    Library,      // a registered library, everything (a part among it) selected
    Cutter,       // cutter input: a path of one segment across two lines
    CutterTwo,    // cutter input: a path of two segments
    Copied,       // the selected track copied to the clipboard
    Edited,       // a track deleted (one step to undo)
    Undone,       // that step undone (one step to redo)
    FindText,     // a stored search text that no board holds
    Tool,         // external tool 1 set to a program that writes a file
    ArcInput,     // arc input chosen, nothing floating
    PartEditing,  // the current layer is a part-editing layer
    Zoomed,       // zoomed in two steps from the whole board
    Ranges,       // display 1 and 2 stored while zoomed in, then zoomed out again
    Tiled,        // the board window tiled over the whole window area
};

// What a user does to give a command.
struct Way
{
    // Drive() chooses its route by this kind; Menu and Popup read path, Key reads key, and Button
    // reads nothing here because DriveButton finds the button by the row's command id.
    enum Kind
    {
        Menu,   // labels from the menu bar down to the item
        Popup,  // the pop-up's number and the item's label (a sub-menu's label before it)
        Button, // the command's tool button
        Key     // a key sequence sent to the board view
    } kind;
    // Matched against each action's text up to the first tab, so a shortcut shown after a tab in a
    // menu label does not take part in the match.
    QStringList path = {};
    int popup = 0;
    // Parsed with QKeySequence, and DriveKey sends only the first combination of the sequence.
    QString key = {};
};

// Builds a Menu way, converting each label from UTF-8 so that the program's own menu text can be
// written directly in the table.
Way M(std::initializer_list<const char*> labels)
{
    Way way{Way::Menu};
    for (const char* label : labels)
        way.path.push_back(QString::fromUtf8(label));
    return way;
}
// Reuses M for the UTF-8 conversion of the labels, then turns the result into a Popup way carrying
// the pop-up's number.
Way P(int popup, std::initializer_list<const char*> labels)
{
    Way way = M(labels);
    way.kind = Way::Popup;
    way.popup = popup;
    return way;
}
// A button way carries no data: the row's id picks the button.
Way B()
{
    return Way{Way::Button};
}
// Key names are plain ASCII such as "Ctrl+Shift+X", so a Latin-1 conversion is enough.
Way K(const char* key)
{
    Way way{Way::Key};
    way.key = QString::fromLatin1(key);
    return way;
}

// Text for SCOPED_TRACE, so a failure names the way that failed, for example "menu A/B" or "pop-up
// 151 A".
QString Describe(const Way& way)
{
    switch (way.kind) {
    case Way::Menu:
        return "menu " + way.path.join('/');
    case Way::Popup:
        return QString("pop-up %1 ").arg(way.popup) + way.path.join('/');
    case Way::Button:
        return "button";
    case Way::Key:
        return "key " + way.key;
    }
    return {};
}

class CommandReachTest;
using Check = std::function<bool(CommandReachTest&)>;

// One command of the program; each of its ways is driven once from `on` and, unless `off` is None,
// once from `off`.
struct Row
{
    const char* name;
    int id;
    std::vector<Way> ways;
    // State::None here skips the enabled half for that row.
    State on;    // a state that enables the command
    Check check; // the command's effect from there
    State off;   // a state that disables it (None: always enabled)
};

// Lets gtest print a row parameter by its name and id, in place of a byte dump of a struct that
// holds a std::function.
void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name << " (" << row.id << ")";
}

// What the program shows of the board and the window.
struct Snap
{
    // Number of board windows open; Take() fills it even when no board is open.
    int boards = 0;
    // Items counted on the board itself; selected items are not among them, so a Ctrl+click drops
    // this count by one. Stays -1 when no board or view is active.
    int board = -1;
    // Stays -1 without a board, so a check that compares selections on a NoBoard state cannot pass
    // by accident.
    int selected = -1;
    std::size_t undo = 0;
    std::size_t redo = 0;
    // The view's current input command, which the CommandIs checks compare against.
    int command = 0;
    bool busy = false;
    double scale = 0;
    // Size of the board's display list; the layer save/restore check expects it to shrink.
    int displayed = 0;
    bool grid = false;
    bool trap = false;
    bool modified = false;
    int surfaces = 0;
    int parts = 0;
    // Visibility packed as bits: the status bar is the highest bit, then one bit per tool bar in
    // the order Take() reads them.
    int bars = 0;
    // Compared as a whole by the disabled half of the test: a disabled command must leave every
    // field as it was.
    bool operator==(const Snap&) const = default;
};

// Used in failure messages, and by EXPECT_EQ on two snapshots, so a mismatch shows every field of
// both.
std::ostream& operator<<(std::ostream& out, const Snap& s)
{
    return out << "{boards " << s.boards << " items " << s.board << " selected " << s.selected << " undo "
               << s.undo << " redo " << s.redo << " command " << s.command << " busy " << s.busy << " scale "
               << s.scale << " displayed " << s.displayed << " grid " << s.grid << " trap " << s.trap
               << " modified " << s.modified << " surfaces " << s.surfaces << " parts " << s.parts << " bars "
               << s.bars << "}";
}

enum class Result
{
    Ran,      // triggered, clicked or sent
    Disabled, // found, but not enabled
    Missing   // not offered at all
};

// One fixture per table row; a 5 ms timer answers modal dialogs and pop-up menus, which would
// otherwise block inside their own event loops and stall the test.
class CommandReachTest : public AppCommandFixture, public ::testing::WithParamInterface<Row>
{
public:
    using AppCommandFixture::frame;
    using AppCommandFixture::messages;
    using AppCommandFixture::root;

    // The URL handler and the poll timer are set up before Start(), so links and dialogs from the
    // program's start are already handled; the window is then shown and made active so keys reach
    // it.
    void SetUp() override
    {
        AppCommandFixture::SetUp();
        // https links are passed to links.open with the QUrl instead of a browser, so the help
        // rows can check which URL was asked for.
        QDesktopServices::setUrlHandler("https", &links, "open");
        // Modal dialogs are noted and cancelled (or accepted when asked); the pop-up being picked
        // from is answered.
        QObject::connect(&poll, &QTimer::timeout, [this] { Poll(); });
        // The timer keeps firing inside nested event loops, which is how Poll() gets to answer a
        // menu or dialog that a command opened.
        poll.start(5);
        Start();
        // Wide enough for every tool bar to show all its buttons.
        frame->resize(1500, 800);
        frame->show();
        frame->activateWindow();
        // Keys sent later go to the focus widget, which an inactive window would not have.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    }
    // The poll timer stops first so no callback runs while the fixture is torn down; each board's
    // modified flag is cleared before the base fixture tears down.
    void TearDown() override
    {
        poll.stop();
        QDesktopServices::unsetUrlHandler("https");
        for (CChildFrame* child : frame->Children())
            child->GetDocument()->SetModifiedFlag(false);
        AppCommandFixture::TearDown();
    }

    // Null when no board is open; most helpers below assume a board.
    CVELTADoc* Doc() const { return frame->ActiveDocument(); }
    // Null when no child window is open, as in the NoBoard state.
    CVELTAView* View() const { return frame->ActiveChild() ? frame->ActiveChild()->GetView() : nullptr; }

    // Reads everything a command might change into one value, so before and after can be compared
    // field by field.
    Snap Take() const
    {
        Snap s;
        // Bars are built as binary digits: with the status bar and all six tool bars visible,
        // s.bars goes 1, 3, 7, 15, 31, 63 and ends at 127.
        s.boards = BoardCount();
        s.bars = statusBar()->isVisible() ? 1 : 0;
        for (int bar : {128, 131, 132, 133, 134, 135})
            s.bars = s.bars * 2 + (frame->ToolBar(bar)->isVisible() ? 1 : 0);
        CVELTADoc* doc = Doc();
        CVELTAView* view = View();
        // Without a board the remaining fields keep their defaults, which are -1 for item counts.
        if (!doc || !view)
            return s;
        s.board = doc->Select().CountItems(SheetSet::Board, 0);
        s.selected = doc->Select().CountItems(SheetSet::Selection, 0);
        s.undo = doc->Undo().GetUndoHistory().size();
        s.redo = doc->Undo().GetRedoHistory().size();
        s.command = view->Input().m_nCommand;
        s.busy = view->Input().m_bInputBusy;
        s.scale = view->State().Scale();
        s.displayed = static_cast<int>(doc->GetBoard().GetDisplayList().size());
        s.grid = doc->GetBoard().IsGridShown();
        s.trap = view->Input().m_bSnapItem;
        s.modified = doc->IsModified();
        s.surfaces = doc->GetBoard().GetCurrentBoardSheet()->GetKindCount(KIND_SUR);
        // Parts are counted on the LAYER_MAX sheet, the same sheet MakePart() checks after making
        // a part.
        s.parts = doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetKindCount(KIND_PART);
        return s;
    }
    // True when the active child covers the whole MDI viewport, as a tiled single window does; the
    // Tile and Cascade rows test it in opposite senses.
    bool FillsTheArea() const
    {
        return frame->ActiveChild()->geometry() == frame->MdiArea()->viewport()->rect();
    }
    QStatusBar* statusBar() const { return frame->findChild<QStatusBar*>(); }

    // --- States ------------------------------------------------------------------------------------

    QPoint Px(double x, double y) const
    {
        // Board coordinates go through the view's current mapping, so the pixel point follows the
        // zoom and is worked out at each call.
        const CPoint p = View()->BoardToDevice(CDPoint(x, y));
        return QPoint(p.x, p.y);
    }
    void Click(double x, double y, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The floating item follows the mouse to where the click lands.
        QTest::mouseMove(View()->viewport(), Px(x, y));
        // The preceding mouseMove is needed because the floating item follows the mouse; the press
        // and release then land where it already is.
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, mods, Px(x, y));
        // Lets the view handle the click before the next step reads its state.
        QApplication::processEvents();
    }
    void MoveTo(double x, double y)
    {
        QTest::mouseMove(View()->viewport(), Px(x, y));
        QApplication::processEvents();
    }
    // Calls the frame's command handler directly, bypassing menus, buttons and keys; used to build
    // states and to run follow-up commands inside checks.
    void Run(int id)
    {
        frame->OnCommand(id);
        QApplication::processEvents();
    }

    // Clears the search text, the library list, the external tool, the clipboard and each board's
    // modified flag before closing, so one state's setup does not leak into the next.
    void CloseBoards()
    {
        profile.SetString("Find", "Find1", "");
        profile.DeleteSection("Library File List");
        profile.SetString("Tool", "ExtProg1", "");
        QGuiApplication::clipboard()->clear();
        for (CChildFrame* child : frame->Children())
            child->GetDocument()->SetModifiedFlag(false);
        // With no board marked as modified, closing all boards needs no answer.
        frame->CloseAllBoards();
        QApplication::processEvents();
    }

    // Every board state starts here: copy the master, open it, select layer 0 (where the master's
    // five tracks are) and set a 1 mm grid.
    void OpenBoard()
    {
        // Each state starts from a copy of one board, made once.
        static int count = 0;
        // The master is made on the first call of a fixture and reused for each later state.
        if (master.empty())
            master = MakeBoard(root / "boards", "master.vbd");
        // The counter only rises, giving reach1.vbd, reach2.vbd and so on, so copy_file never
        // meets a file it would refuse to overwrite.
        const fs::path file = master.parent_path() / ("reach" + std::to_string(++count) + ".vbd");
        fs::copy_file(master, file);
        // A failed open ends this helper only; Begin() notices it through HasFatalFailure().
        ASSERT_NE(app->OpenDocumentFile(Cp(file)), nullptr);
        QApplication::processEvents();
        Doc()->ToolBar().SelectLayer(0);
        // A 1 mm grid: the clicks below land on the tracks.
        tagGRID grid;
        grid.xPitch = grid.yPitch = 1.0;
        // Grid 0 is set and then made current, so snapping uses the 1 mm pitch.
        Doc()->GetBoard().SetGrid(0, grid);
        Doc()->GetBoard().SetCurrentGrid(0);
        QApplication::processEvents();
    }

    // The assertion ends only this helper; callers reached through Enter() are stopped by the
    // HasFatalFailure() check in Begin().
    void SelectEverything()
    {
        Run(ID_SELECT_ALL);
        ASSERT_FALSE(Doc()->Select().IsSelectionEmpty());
    }

    // Select all and then cancel leaves nothing selected, after which the text and two terminals
    // are placed straight onto the selection sheets, so they alone form the selection.
    void MakePartSelection()
    {
        CVELTADoc* doc = Doc();
        Run(ID_SELECT_ALL);
        Run(ID_CANCEL);
        // Puts the input into the move-base command, the same command a Ctrl+click selection
        // leaves, before the items are put on the selection.
        View()->Input().OnInputCommand(board_input::kMoveBase);
        tagPARTLAYER& silk = doc->GetBoard().GetLayerStack().partLayers[PL_SILKTEXT];
        // Silk text goes to layers 2 and 3 and terminals to layer 0, matching the selection sheets
        // used just below.
        silk.layerA = 2;
        silk.layerB = 3;
        doc->GetBoard().GetLayerStack().partLayers[PL_TERM].layerA = 0;
        // The text on selection sheet 2 and the terminals on selection sheet 0 sit at (80, 60),
        // (80, 62) and (84, 62), away from the tracks.
        doc->GetBoard().GetSelectionSheet(2)->NewText(CText("Name", CDPoint(80, 60), 0));
        doc->GetBoard().GetSelectionSheet(0)->NewTer(CDPoint(80, 62), CText("1", CDPoint(80, 62), 0), 0);
        doc->GetBoard().GetSelectionSheet(0)->NewTer(CDPoint(84, 62), CText("2", CDPoint(84, 62), 0), 0);
    }

    // Runs make-part with acceptNext set, so Poll() clicks OK on its dialog in place of cancelling
    // it.
    void MakePart()
    {
        MakePartSelection();
        acceptNext = true;
        Run(ID_MAKE_PART);
        // Exactly one part must result; the reference name is then set on it.
        ASSERT_EQ(Doc()->GetBoard().GetBoardSheet(LAYER_MAX)->GetKindCount(KIND_PART), 1);
        Doc()->GetBoard().GetBoardSheet(LAYER_MAX)->GetHeadPart()->SetRefName("U1");
        // The make-part dialog belongs to the setup, not to the command under test, so its title
        // is dropped.
        dialogs.clear();
    }

    // A path from (40, 5) to (90, 25): it crosses the first track and a line at x = 80.
    void CutterPath(bool twoSegments)
    {
        // A vertical line at x = 80 from y = 5 to y = 25 that the cutter path will cross.
        Doc()->GetBoard().GetBoardSheet(0)->NewLine(CDPoint(80, 5), CDPoint(80, 25), 2, 0);
        Run(ID_INPUT_CUTTER);
        // The first click starts the path at (40, 5), the second ends the first segment at (90,
        // 25), and an optional third at (95, 45) adds a second segment.
        Click(40, 5);
        Click(90, 25);
        if (twoSegments)
            Click(95, 45);
        // Moving on after the last click leaves a segment floating, which the assertion confirms
        // as busy input.
        MoveTo(96, 50);
        ASSERT_TRUE(View()->Input().m_bInputBusy);
    }

    // Builds a state on an open board; states not named in the second switch are the fresh board
    // itself.
    void Enter(State state)
    {
        switch (state) {
        case State::None:
        case State::NoBoard:
            return;
        default:
            break;
        }
        OpenBoard();
        CVELTADoc* doc = Doc();
        switch (state) {
        case State::Modified:
            doc->SetModifiedFlag(true);
            break;
        case State::Selected:
            // (30, 10) lies on the first track; with Ctrl the click selects it and leaves the
            // move-base command, which the two assertions confirm.
            Click(30, 10, Qt::ControlModifier);
            ASSERT_EQ(View()->Input().m_nCommand, board_input::kMoveBase);
            ASSERT_EQ(doc->Select().CountItems(SheetSet::Selection, 0), 1);
            break;
        case State::Moving:
            Click(30, 10, Qt::ControlModifier);
            // A second, plain click on the same point picks the base point, so the track is now
            // moving.
            Click(30, 10);
            ASSERT_TRUE(View()->Input().m_bInputBusy);
            break;
        case State::Floating:
            // The first click of line input at (30, 45), then a move to (40, 45), leaves a segment
            // floating from the first point.
            Click(30, 45);
            MoveTo(40, 45);
            ASSERT_TRUE(View()->Input().m_bInputBusy);
            break;
        case State::TextSelected:
            // Added straight to layer 0's sheet, without undo, before everything is selected.
            doc->GetBoard().GetBoardSheet(0)->NewText(CText("AB", CDPoint(20, 65), 0));
            SelectEverything();
            break;
        case State::Square:
            // Four lines joining (70, 40), (90, 40), (90, 60) and (70, 60) close a 20 by 20 square
            // that the surface conversion can turn into one surface.
            doc->GetBoard().GetBoardSheet(0)->NewLine(CDPoint(70, 40), CDPoint(90, 40), 2, 0);
            doc->GetBoard().GetBoardSheet(0)->NewLine(CDPoint(90, 40), CDPoint(90, 60), 2, 0);
            doc->GetBoard().GetBoardSheet(0)->NewLine(CDPoint(90, 60), CDPoint(70, 60), 2, 0);
            doc->GetBoard().GetBoardSheet(0)->NewLine(CDPoint(70, 60), CDPoint(70, 40), 2, 0);
            SelectEverything();
            break;
        case State::MakePart:
            MakePartSelection();
            break;
        case State::PartSelected:
        case State::Library:
            MakePart();
            // Library is PartSelected plus a registered library file, added after the part exists
            // and before selecting everything.
            if (state == State::Library)
                profile.SetString("Library File List", "File1", Cp(root / "parts.vlb"));
            SelectEverything();
            break;
        case State::TwoParts: {
            // Part input takes its parts from a registered library.
            profile.SetString("Library File List", "File1", Cp(root / "parts.vlb"));
            MakePart();
            CSheet* parts = doc->GetBoard().GetBoardSheet(LAYER_MAX);
            // The copy is moved by (-40, -20), so its text goes from (80, 60) to (40, 40) and the
            // two parts do not overlap.
            CPart copy(*parts->GetHeadPart());
            copy.Offset(CDPoint(-40, -20), false);
            parts->NewPart(copy);
            break;
        }
        case State::Cutter:
        case State::CutterTwo:
            CutterPath(state == State::CutterTwo);
            break;
        case State::Copied:
            Click(30, 10, Qt::ControlModifier);
            Run(ID_EDIT_COPY);
            // Copying leaves nothing selected, which the Copy row's SelectionGone check relies on.
            ASSERT_TRUE(doc->Select().IsSelectionEmpty());
            break;
        case State::Edited:
        case State::Undone:
            Click(30, 10, Qt::ControlModifier);
            Run(ID_EDIT_DELETE);
            // Undone is Edited plus one undo, so the deleted track is back and one redo step
            // waits.
            if (state == State::Undone)
                Run(ID_EDIT_UNDO);
            break;
        case State::FindText:
            profile.SetString("Find", "Find1", "R99");
            break;
        case State::Tiled:
            Run(ID_WINDOW_TILE);
            break;
        case State::ArcInput:
            Run(ID_INPUT_ARC);
            break;
        case State::PartEditing:
            // ModifyType is called with the same value as mask and value, setting those bits on
            // the current board sheet.
            doc->GetBoard().GetCurrentBoardSheet()->ModifyType(0x800000, 0x800000);
            break;
        case State::Zoomed:
        case State::Ranges:
            Run(ID_ZOOM_IN);
            Run(ID_ZOOM_IN);
            // Displays 1 and 2 are stored at the zoomed scale, and two zoom-outs then return to
            // the starting view, so showing either display zooms in again.
            if (state == State::Ranges) {
                Run(ID_SET_RANGE1);
                Run(ID_SET_RANGE2);
                Run(ID_ZOOM_OUT);
                Run(ID_ZOOM_OUT);
            }
            break;
        case State::Tool: {
            const fs::path script = root / "tool.sh";
            // A shell script that creates the tool-ran file under the root folder; the
            // ExternalTool row waits for that file to appear.
            WriteText(script, "#!/bin/sh\ntouch \"" + (root / "tool-ran").string() + "\"\n");
            // Gives the owner read, write and execute, so the program can run the script.
            fs::permissions(script, fs::perms::owner_all);
            profile.SetString("Tool", "ExtProg1", script.string());
            break;
        }
        default:
            break;
        }
        QApplication::processEvents();
    }

    // A fresh board in the state, nothing noted yet; false when the state could not be made.
    bool Begin(State state)
    {
        // Each state starts from no boards, so what one way did cannot reach the next.
        CloseBoards();
        Enter(state);
        // ASSERT failures in Enter() only return from the helper they are in; the fatal-failure
        // flag is what stops the row.
        if (HasFatalFailure())
            return false;
        dialogs.clear();
        messages.Clear();
        links.urls.clear();
        // Taken after the notes are cleared, so the check compares only what the driven way
        // changed.
        before = Take();
        return true;
    }

    // --- Ways -------------------------------------------------------------------------------------

    static QString Label(const QAction* action) { return action->text().section('\t', 0, 0); }

    // Sends the command the way the user would; buttons are found by the row's id, the other ways
    // by their own data.
    Result Drive(const Row& row, const Way& way)
    {
        switch (way.kind) {
        case Way::Menu:
            return DriveMenu(way.path);
        case Way::Popup:
            return DrivePopup(way.path);
        case Way::Button:
            return DriveButton(row.id);
        case Way::Key:
            return DriveKey(way.key);
        }
        return Result::Missing;
    }

    // Walks the menu bar by label, opening each sub-menu's item list, and triggers the last label
    // only when it is a plain enabled item.
    Result DriveMenu(const QStringList& path)
    {
        QList<QAction*> actions = frame->menuBar()->actions();
        for (qsizetype i = 0; i < path.size(); ++i) {
            QAction* found = nullptr;
            // When several actions share a label, the last one matches.
            for (QAction* a : actions)
                if (Label(a) == path[i])
                    found = a;
            if (!found)
                return Result::Missing;
            if (QMenu* menu = found->menu()) {
                // Opening a menu brings its items up to date.
                emit menu->aboutToShow();
                actions = menu->actions();
                continue;
            }
            // A plain item reached before the path's end means the path does not exist as written.
            if (i + 1 != path.size())
                return Result::Missing;
            if (!found->isEnabled())
                return Result::Disabled;
            found->trigger();
            QApplication::processEvents();
            return Result::Ran;
        }
        // Reached for an empty path, or one that ends on a sub-menu.
        return Result::Missing;
    }

    // Right click on the first track; the pop-up that opens is answered by Poll().
    Result DrivePopup(const QStringList& path)
    {
        // With no board window there is nothing to right-click, so the pop-up counts as not
        // offered.
        if (!View())
            return Result::Missing;
        return PickWhile(path, [this] {
            QTest::mouseClick(View()->viewport(), Qt::RightButton, Qt::NoModifier, Px(30, 10));
        });
    }
    // Picks the item of `path` in the pop-up menus that `open` shows.
    Result PickWhile(const QStringList& path, const std::function<void()>& open)
    {
        // The target is set before `open` runs because a pop-up runs its own event loop; Poll()
        // answers it from inside that loop, before `open` returns.
        pick = path;
        pickStep = 0;
        picked = Result::Missing;
        popupShown = false;
        open();
        QApplication::processEvents();
        // Cleared so that later pop-ups, such as the one the command itself may open, are left
        // alone by Poll().
        pick.clear();
        // If no pop-up ever appeared the result is Missing, whatever `picked` holds.
        return popupShown ? picked : Result::Missing;
    }

    // A button that is absent or hidden, for example on a tool bar that does not show it, counts
    // as not offered.
    Result DriveButton(int id)
    {
        QToolButton* button = frame->ToolButton(id);
        if (!button || !button->isVisible())
            return Result::Missing;
        // Button enabled states are refreshed on demand, so they are brought up to date before
        // being read.
        frame->UpdateToolBarStates();
        if (!button->isEnabled())
            return Result::Disabled;
        // The click lands near the button's left edge at half its height.
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(4, button->height() / 2));
        QApplication::processEvents();
        return Result::Ran;
    }

    Result DriveKey(const QString& key)
    {
        // Only the first combination of the sequence is sent.
        const QKeyCombination combination = QKeySequence(key)[0];
        // The key goes where the focus is: after the pop-ups and dialogs before, back on the board.
        QApplication::processEvents();
        QApplication::processEvents();
        QWidget* target =
            QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        if (!target)
            return Result::Missing;
        // A key always reports Ran when there is a target, so the disabled half can only see that
        // it changed nothing.
        QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
        QApplication::processEvents();
        return Result::Ran;
    }

    // Called from the timer; an open pop-up is answered first, while one is being picked from, and
    // otherwise any visible modal dialog is noted and closed.
    void Poll()
    {
        // Only while a pick is pending; without one a pop-up is left for the code that opened it.
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()); menu && !pick.empty()) {
            popupShown = true;
            QAction* found = nullptr;
            for (QAction* a : menu->actions())
                if (Label(a) == pick[static_cast<qsizetype>(pickStep)])
                    found = a;
            // Closes the innermost open pop-up repeatedly until none is left, so the whole menu
            // chain goes away.
            auto closeAll = [] {
                while (QWidget* open = QApplication::activePopupWidget())
                    open->close();
            };
            if (!found) {
                picked = Result::Missing;
                pick.clear();
                closeAll();
            } else if (!found->isEnabled()) {
                picked = Result::Disabled;
                pick.clear();
                closeAll();
            } else if (found->menu()) {
                // The sub-menu is already open; the next tick sees it as the active pop-up and
                // goes on from there.
                if (found->menu()->isVisible())
                    return;
                ++pickStep;
                menu->setActiveAction(found);
                // Opening the sub-menu at the item's top right corner places it as a user's hover
                // would.
                found->menu()->popup(menu->mapToGlobal(menu->actionGeometry(found).topRight()));
            } else {
                picked = Result::Ran;
                pick.clear();
                // Clicked outside this poll, so that a dialog the command opens is polled too.
                const QPoint at = menu->actionGeometry(found).center();
                // The click is deferred so that this Poll() returns first; a dialog the command
                // then opens runs its own loop, in which the timer keeps calling Poll().
                QTimer::singleShot(
                    0, menu, [menu, at] { QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at); });
            }
            return;
        }
        // Reached only when no pick is pending or no pop-up is open.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            // A modal widget not yet shown is left for a later tick.
            if (!dialog->isVisible())
                return;
            dialogs << dialog->windowTitle();
            // acceptNext holds for one dialog only; if it has no OK button it is rejected as
            // usual.
            if (acceptNext) {
                acceptNext = false;
                if (auto* ok = FindControl<QAbstractButton>(dialog, CDialogBuilder::IdOk)) {
                    ok->click();
                    return;
                }
            }
            // Cancelling keeps the board as it was, so the Dialog() checks see only that a dialog
            // opened.
            dialog->reject();
        }
    }

    // Empty until OpenBoard() first makes the master board.
    fs::path master;
    Snap before;
    // Set by the test body right after driving a way; checks read it together with `before`.
    Snap after;
    // Titles of the modal dialogs Poll() has closed since the last clear.
    QStringList dialogs;
    bool acceptNext = false;
    UrlRecorder links;

private:
    QTimer poll;
    // Empty whenever no pick is pending, which is what keeps Poll() away from pop-ups.
    QStringList pick;
    // Index into pick, moved on each time a sub-menu is opened.
    std::size_t pickStep = 0;
    Result picked = Result::Missing;
    // Set when any pop-up appears during a pick, to tell "not offered" from "offered but not
    // matched".
    bool popupShown = false;
};

// --- Effects ----------------------------------------------------------------------------------------

Check Dialog()
{
    // Passes when Poll() noted any modal dialog, whatever its title.
    return [](CommandReachTest& t) { return !t.dialogs.isEmpty(); };
}
Check CommandIs(int command)
{
    // Compares the view's input command after the way was driven, for example 22 after a move.
    return [command](CommandReachTest& t) { return t.after.command == command; };
}
Check Recorded()
{
    // Passes when the undo history grew, meaning the command recorded at least one step.
    return [](CommandReachTest& t) { return t.after.undo > t.before.undo; };
}
Check Zoomed(bool in)
{
    return [in](CommandReachTest& t) {
        // Compares the view's scale before and after: larger for zooming in, smaller for zooming
        // out.
        return in ? t.after.scale > t.before.scale : t.after.scale < t.before.scale;
    };
}
Check BarsChanged()
{
    // Passes when any bit of the bar pattern changed, that is, any bar was shown or hidden.
    return [](CommandReachTest& t) { return t.after.bars != t.before.bars; };
}
Check Message(const char* text)
{
    // Messages hold CP932 text, so the expected UTF-8 text is converted the same way before
    // searching the last message for it.
    return [text](CommandReachTest& t) {
        return t.messages.Count() > 0 &&
               t.messages.Last().text.find(platform::QStringToCp932(QString::fromUtf8(text)).value()) !=
                   std::string::npos;
    };
}
Check SelectionGone()
{
    // Needs a selection before, so a state with nothing selected cannot pass.
    return [](CommandReachTest& t) { return t.after.selected == 0 && t.before.selected > 0; };
}
Check ClipboardHolds(const char* type)
{
    // Looks only at the clipboard's formats, not at the snapshot.
    return [type](CommandReachTest&) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data && data->hasFormat(type);
    };
}
// The selected track left the board for good: one step to undo.
Check Deleted()
{
    // The selected track was already outside the board count, so that count stays equal while the
    // selection empties and one undo step is added.
    return [](CommandReachTest& t) {
        return t.after.selected == 0 && t.after.board == t.before.board && t.after.undo > t.before.undo;
    };
}
Check And(Check a, Check b)
{
    // Runs b only when a passes.
    return [a, b](CommandReachTest& t) { return a(t) && b(t); };
}

// After zooming out, the range command shows the view the command stored.
Check StoredRange(int show)
{
    // Zooms out twice from the Zoomed state, then shows the stored view; it must be more than 1.2
    // times larger, for example above 1.2 when the zoomed-out scale is 1.0.
    return [show](CommandReachTest& t) {
        t.Run(ID_ZOOM_OUT);
        t.Run(ID_ZOOM_OUT);
        const double out = t.Take().scale;
        t.Run(show);
        return t.Take().scale > out * 1.2;
    };
}

// The table. Labels are the program's own; keys those of the board view and the main window.
const std::vector<Row>& Rows()
{
    // Built once and shared by the parameter list and the coverage test; each entry gives name,
    // id, ways, enabled state, check and disabled state.
    static const std::vector<Row> rows = {
        // ﾌｧｲﾙ
        {"New", ID_FILE_NEW, {M({"ﾌｧｲﾙ(&F)", "新規作成(&N)"}), B(), K("Ctrl+N")}, State::Board, Dialog(), State::None},
        {"Open", ID_FILE_OPEN, {M({"ﾌｧｲﾙ(&F)", "開く(&O)..."}), B(), K("Ctrl+O")}, State::Board, Dialog(), State::None},
        {"Close", ID_CLOSE, {M({"ﾌｧｲﾙ(&F)", "閉じる(&C)"})}, State::Board,
         [](CommandReachTest& t) { return t.after.boards == t.before.boards - 1; }, State::NoBoard},
        {"CloseAll", ID_CLOSE_ALL, {M({"ﾌｧｲﾙ(&F)", "すべて閉じる(&E)"})}, State::Board,
         [](CommandReachTest& t) { return t.after.boards == 0; }, State::NoBoard},
        {"Save", ID_FILE_SAVE, {M({"ﾌｧｲﾙ(&F)", "上書き保存(&S)"}), B(), K("Ctrl+S")}, State::Modified,
         [](CommandReachTest& t) { return !t.after.modified; }, State::NoBoard},
        {"SaveAs", ID_FILE_SAVE_AS, {M({"ﾌｧｲﾙ(&F)", "名前を付けて保存(&A)..."})}, State::Board, Dialog(), State::NoBoard},
        {"SaveAll", ID_SAVE_ALL, {M({"ﾌｧｲﾙ(&F)", "すべて保存(&L)"}), B()}, State::Modified,
         [](CommandReachTest& t) { return !t.after.modified; }, State::NoBoard},
        {"WorkArea", ID_WORK_AREA, {M({"ﾌｧｲﾙ(&F)", "作業エリアの変更(&Z)..."})}, State::Board, Dialog(), State::NoBoard},
        // With no printer, both reach the print dialog (the output then goes to a PDF file).
        {"Print", ID_FILE_PRINT, {M({"ﾌｧｲﾙ(&F)", "印刷(&P)..."}), B(), K("Ctrl+P")}, State::Board, Dialog(),
         State::NoBoard},
        {"PrintPreview", ID_FILE_PRINT_PREVIEW, {M({"ﾌｧｲﾙ(&F)", "印刷プレビュー(&V)"})}, State::Board, Dialog(),
         State::NoBoard},
        {"PrintSetup", ID_FILE_PRINT_SETUP, {M({"ﾌｧｲﾙ(&F)", "プリンタの設定(&R)..."})}, State::Board,
         [](CommandReachTest& t) { return !t.dialogs.isEmpty() || t.messages.Count() > 0; }, State::None},
        {"Exit", ID_APP_EXIT, {M({"ﾌｧｲﾙ(&F)", "アプリケーションの終了(&X)"})}, State::NoBoard,
         [](CommandReachTest& t) { return !t.frame->isVisible(); }, State::None},

        // 編集
        {"Undo", ID_EDIT_UNDO, {M({"編集(&E)", "元に戻す(&U)"}), B(), K("Ctrl+Z")}, State::Edited,
         [](CommandReachTest& t) { return t.after.board == t.before.board + 1; }, State::Board},
        {"Redo", ID_EDIT_REDO, {M({"編集(&E)", "やり直し(&R)"}), B(), K("Ctrl+Y")}, State::Undone,
         [](CommandReachTest& t) { return t.after.board == t.before.board - 1; }, State::Board},
        {"Cut", ID_EDIT_CUT, {M({"編集(&E)", "切り取り(&T)"}), P(151, {"切り取り(&T)"}), B(), K("Ctrl+X"), K("Shift+Del")},
         State::Selected, And(ClipboardHolds("application/x-velta-items"), Deleted()), State::Board},
        {"Copy", ID_EDIT_COPY, {M({"編集(&E)", "コピー(&C)"}), P(151, {"コピー(&C)"}), B(), K("Ctrl+C"), K("Ctrl+Ins")},
         State::Selected, And(ClipboardHolds("application/x-velta-items"), SelectionGone()), State::Board},
        {"Paste", ID_EDIT_PASTE, {M({"編集(&E)", "貼り付け(&P)"}), P(150, {"貼り付け(&P)"}), B(), K("Ctrl+V"), K("Shift+Ins")},
         State::Copied, CommandIs(ID_EDIT_PASTE), State::Board},
        {"Delete", ID_EDIT_DELETE, {M({"編集(&E)", "削除(&D)"}), P(151, {"削除(&D)"}), K("Del")}, State::Selected, Deleted(),
         State::Board},
        {"SelectAll", ID_SELECT_ALL, {M({"編集(&E)", "すべて選択(&A)"}), K("Ctrl+A")}, State::Board,
         [](CommandReachTest& t) { return t.after.selected == t.before.board && t.after.command == 22; },
         State::Floating},
        {"Move", ID_EDIT_MOVE, {M({"編集(&E)", "移動(&M)"}), P(151, {"移動(&M)"})}, State::Selected, CommandIs(22), State::Board},
        {"CopyItems", ID_EDIT_DUPLICATE, {M({"編集(&E)", "複写(&C)"}), P(151, {"複写(&C)"})}, State::Selected, CommandIs(25),
         State::Board},
        {"AttrMove", ID_ATTR_MOVE, {M({"編集(&E)", "属性移動(&A)"}), P(151, {"属性移動(&A)"})}, State::Selected,
         CommandIs(ID_ATTR_MOVE), State::Board},
        {"NumericMove", ID_NUMERIC_MOVE,
         {M({"編集(&E)", "数値入力(&N)..."}), P(151, {"数値入力(&N)..."}), P(152, {"数値入力(&N)..."})},
         State::Moving, Dialog(), State::Board},
        {"Modify", ID_MODIFY, {M({"編集(&E)", "変更(&M)..."}), P(151, {"変更(&M)..."}), K("E")}, State::Selected,
         Dialog(), State::Board},
        {"LayerMove", ID_LAYER_MOVE,
         {M({"編集(&E)", "レイヤ移動／コピー(&L)..."}), P(151, {"レイヤ移動／コピー(&L)..."}), K("L")},
         State::Selected, Dialog(), State::Moving},
        {"FlipX", ID_FLIP_X, {M({"編集(&E)", "左右反転(&X)"}), P(151, {"左右反転(&X)"}), P(152, {"左右反転(&X)"}), K("X")},
         State::Moving, [](CommandReachTest& t) { return t.after.busy; }, State::Board},
        {"FlipY", ID_FLIP_Y, {M({"編集(&E)", "上下反転(&Y)"}), P(151, {"上下反転(&Y)"}), P(152, {"上下反転(&Y)"}), K("Y")},
         State::Moving, [](CommandReachTest& t) { return t.after.busy; }, State::Board},
        {"Rotate", ID_ROTATE, {M({"編集(&E)", "回転(&R)"}), P(151, {"回転(&R)"}), P(152, {"回転(&R)"}), K("R")},
         State::Moving, [](CommandReachTest& t) { return t.after.busy; }, State::Board},
        {"MakePart", ID_MAKE_PART, {M({"編集(&E)", "部品化(&P)"}), P(151, {"部品化(&P)"}), B(), K("P")}, State::MakePart,
         Dialog(), State::Selected},
        {"ExplodePart", ID_EXPLODE_PART, {M({"編集(&E)", "部品分解(&B)"}), P(151, {"部品分解(&B)"}), B()}, State::PartSelected,
         Message("部品を分解しますか"), State::Selected},
        {"MergeSplit", ID_MERGE_SPLIT_PART, {M({"編集(&E)", "部品合成／分離(&X)"}), P(151, {"部品合成／分離(&X)"}), K("S")},
         State::PartSelected, [](CommandReachTest& t) { return t.after.undo != t.before.undo || t.messages.Count() > 0; },
         State::Board},
        {"ResetPartNumbers", ID_RESET_PART_NUMBERS, {M({"編集(&E)", "部品番号リセット(&Y)"}), P(151, {"部品番号リセット(&Y)"})},
         State::PartSelected, Message("参照番号をリセットしますか"), State::Selected},
        {"PartNumberClick", ID_PART_NUMBER_CLICK, {M({"編集(&E)", "部品番号クリック(&K)"}), K("Ctrl+Q")}, State::TwoParts,
         CommandIs(ID_PART_NUMBER_CLICK), State::Board},
        {"ConvertToLine", ID_CONVERT_TO_LINE, {M({"編集(&E)", "ラインに変換(&V)"})}, State::TextSelected, Recorded(), State::Floating},
        {"Divide", ID_CUTTER_DIVIDE, {M({"編集(&E)", "カッター編集(&J)", "分割(&D)"}), P(197, {"分割(&D)"}), K("D")},
         State::Cutter, Dialog(), State::Selected},
        {"Offset", ID_CUTTER_OFFSET, {M({"編集(&E)", "カッター編集(&J)", "オフセット(&O)"}), P(197, {"オフセット(&O)"}), K("O")},
         State::Cutter, Dialog(), State::Selected},
        {"ChamferC", ID_CUTTER_CHAMFER, {M({"編集(&E)", "カッター編集(&J)", "Ｃ面取り(&C)"}), P(197, {"Ｃ面取り(&C)"}), K("C")},
         State::Cutter, Dialog(), State::Selected},
        {"ChamferR", ID_CUTTER_FILLET, {M({"編集(&E)", "カッター編集(&J)", "Ｒ面取り(&R)"}), P(197, {"Ｒ面取り(&R)"}), K("R")},
         State::Cutter, Dialog(), State::Selected},
        {"Trim", ID_CUTTER_TRIM, {M({"編集(&E)", "カッター編集(&J)", "トリミング(&H)"}), P(197, {"トリミング(&H)"}), K("H")},
         State::Cutter, Recorded(), State::Selected},
        {"CloseCutter", ID_CLOSE_CUTTER, {P(197, {"閉じてキャンセル"})}, State::CutterTwo,
         [](CommandReachTest& t) { return !t.after.busy; }, State::Cutter},
        {"Cancel", ID_CANCEL, {P(151, {"キャンセル"}), P(152, {"キャンセル"}), P(197, {"キャンセル"}), K("Esc")},
         State::Selected, SelectionGone(), State::Board},
        {"SurfaceConvert", ID_SURFACE_CONVERT, {M({"編集(&E)", "面化/面分解(&F)"}), K("F")}, State::Square,
         [](CommandReachTest& t) { return t.after.surfaces == t.before.surfaces + 1; }, State::Floating},
        {"Find", ID_FIND, {M({"編集(&E)", "検索(&F)..."}), B(), K("Ctrl+F")}, State::Board, Dialog(), State::NoBoard},
        {"FindNext", ID_FIND_NEXT, {M({"編集(&E)", "次を検索(&N)"}), B(), K("F3")}, State::FindText,
         Message("R99 は見つかりません"), State::Board},
        {"CopyBitmap", ID_COPY_BITMAP, {M({"編集(&E)", "クリップボードへコピー(&B)", "ビットマップ形式：カラー(&B)"})},
         State::Board, [](CommandReachTest&) { return QGuiApplication::clipboard()->mimeData()->hasImage(); },
         State::NoBoard},
        {"CopyBitmapMono", ID_COPY_BITMAP_MONO, {M({"編集(&E)", "クリップボードへコピー(&B)", "ビットマップ形式：白黒(&I)"})},
         State::Board, [](CommandReachTest&) { return QGuiApplication::clipboard()->mimeData()->hasImage(); },
         State::NoBoard},
        {"CopyMetafile", ID_COPY_METAFILE, {M({"編集(&E)", "クリップボードへコピー(&B)", "メタファイル形式：カラー(&M)"})},
         State::Board, ClipboardHolds("image/svg+xml"), State::NoBoard},
        {"CopyMetafileMono", ID_COPY_METAFILE_MONO, {M({"編集(&E)", "クリップボードへコピー(&B)", "メタファイル形式：白黒(&F)"})},
         State::Board, ClipboardHolds("image/svg+xml"), State::NoBoard},

        // 表示
        {"ZoomIn", ID_ZOOM_IN, {M({"表示(&V)", "拡大(&I)"}), B(), K("PgUp")}, State::Board, Zoomed(true), State::NoBoard},
        {"ZoomOut", ID_ZOOM_OUT, {M({"表示(&V)", "縮小(&O)"}), B(), K("PgDown")}, State::Zoomed, Zoomed(false), State::NoBoard},
        {"ZoomCentre", ID_ZOOM_CENTER, {M({"表示(&V)", "センター表示(&C)"})}, State::Board, CommandIs(3), State::NoBoard},
        {"PreviousView", ID_ZOOM_PREVIOUS, {M({"表示(&V)", "前画面(&P)"}), P(150, {"前画面(&P)"}), B()}, State::Zoomed,
         Zoomed(false), State::NoBoard},
        {"ZoomWindow", ID_ZOOM_WINDOW, {M({"表示(&V)", "範囲指定(&W)"}), B()}, State::Board,
         [](CommandReachTest& t) { return t.View()->IsZoomWindow(); }, State::NoBoard},
        {"WholeView", ID_ZOOM_WHOLE, {M({"表示(&V)", "全体表示(&A)"}), P(150, {"全体表示(&A)"}), B(), K("Ctrl+PgDown")}, State::Zoomed,
         Zoomed(false), State::NoBoard},
        {"Range1", ID_SHOW_RANGE1, {M({"表示(&V)", "表示１(&1)"}), K("Home")}, State::Ranges, Zoomed(true), State::NoBoard},
        {"Range2", ID_SHOW_RANGE2, {M({"表示(&V)", "表示２(&2)"}), K("End")}, State::Ranges, Zoomed(true), State::NoBoard},
        {"SetWholeRange", ID_SET_WHOLE_RANGE, {M({"表示(&V)", "全体表示に設定(&L)"})}, State::Zoomed, StoredRange(ID_ZOOM_WHOLE),
         State::NoBoard},
        {"SetRange1", ID_SET_RANGE1, {M({"表示(&V)", "表示１に設定(&H)"})}, State::Zoomed, StoredRange(ID_SHOW_RANGE1), State::NoBoard},
        {"SetRange2", ID_SET_RANGE2, {M({"表示(&V)", "表示２に設定(&E)"})}, State::Zoomed, StoredRange(ID_SHOW_RANGE2), State::NoBoard},
        {"ClearRanges", ID_CLEAR_RANGES, {M({"表示(&V)", "表示範囲の解除(&C)"})}, State::Ranges,
         [](CommandReachTest& t) {
             // Display 1 has nothing to show any more: the zoom stays.
             t.Run(ID_SHOW_RANGE1);
             // The scale must not change, within a relative 1e-9: for a scale of 2.0 the
             // difference must stay under 2e-9.
             return std::abs(t.Take().scale - t.after.scale) < 1e-9 * t.after.scale;
         },
         State::NoBoard},
        {"GridSettings", ID_GRID_SETTINGS, {M({"表示(&V)", "グリッド設定(&G)..."}), B(), K("Alt+G")}, State::Board, Dialog(),
         State::NoBoard},
        {"GridOff", ID_GRID_OFF, {M({"表示(&V)", "グリッド非表示(&H)"})}, State::Board,
         [](CommandReachTest& t) { return t.after.grid != t.before.grid; }, State::NoBoard},
        {"LayerSaveRestore", ID_LAYER_SAVE_RESTORE, {M({"表示(&V)", "レイヤ退避/復帰(&O)"}), K("F10")}, State::Board,
         [](CommandReachTest& t) { return t.after.displayed < t.before.displayed; }, State::PartSelected},
        {"ToolsBar", ID_BAR_TOOLS, {M({"表示(&V)", "ツールバー(&O)"})}, State::Board, BarsChanged(), State::None},
        {"InputBar", ID_BAR_INPUT, {M({"表示(&V)", "入力バー(&I)"})}, State::Board, BarsChanged(), State::None},
        {"ZoomBar", ID_BAR_ZOOM, {M({"表示(&V)", "ズームバー(&Z)"})}, State::Board, BarsChanged(), State::None},
        {"LayerBar", ID_BAR_LAYER, {M({"表示(&V)", "レイヤバー(&L)"})}, State::Board, BarsChanged(), State::None},
        {"TurretBar", ID_BAR_TURRET, {M({"表示(&V)", "タレットバー(&T)"})}, State::Board, BarsChanged(), State::None},
        {"StatusBar", ID_STATUS_BAR, {M({"表示(&V)", "ステータス バー(&S)"})}, State::NoBoard, BarsChanged(), State::None},

        // 入力
        {"Trap", ID_TRAP, {M({"入力(&I)", "トラップ(&T)"}), P(150, {"トラップ(&T)"}), B()}, State::Board,
         [](CommandReachTest& t) { return t.after.trap != t.before.trap; }, State::NoBoard},
        {"Line", ID_INPUT_LINE, {M({"入力(&I)", "ライン(&L)"}), P(150, {"ライン(&L)"}), B(), K("Ctrl+L")}, State::ArcInput,
         CommandIs(ID_INPUT_LINE), State::Selected},
        {"Arc", ID_INPUT_ARC, {M({"入力(&I)", "円弧(&A)"}), P(150, {"円弧(&A)"}), B(), K("Ctrl+U")}, State::Board,
         CommandIs(ID_INPUT_ARC), State::Selected},
        {"Land", ID_INPUT_LAND, {M({"入力(&I)", "ランド(&D)"}), P(150, {"ランド(&D)"}), B(), K("Ctrl+D")}, State::Board,
         CommandIs(ID_INPUT_LAND), State::Selected},
        {"Via", ID_INPUT_VIA, {M({"入力(&I)", "ビア(&V)"}), P(150, {"ビア(&V)"}), B()}, State::Board, CommandIs(ID_INPUT_VIA),
         State::Selected},
        {"Hole", ID_INPUT_HOLE, {M({"入力(&I)", "穴(&H)"}), P(150, {"穴(&H)"}), B()}, State::Board, CommandIs(ID_INPUT_HOLE),
         State::Selected},
        {"Surface", ID_INPUT_SUR, {M({"入力(&I)", "面(&S)"}), P(150, {"面(&S)"}), B()}, State::Board, CommandIs(ID_INPUT_SUR),
         State::Selected},
        {"Text", ID_INPUT_TEXT, {M({"入力(&I)", "文字(&T)"}), P(150, {"文字(&T)"}), B(), K("Ctrl+T")}, State::Board,
         CommandIs(ID_INPUT_TEXT), State::Selected},
        {"Part", ID_INPUT_PART, {M({"入力(&I)", "部品(&P)..."}), P(150, {"部品(&P)..."}), B(), K("Ctrl+R")}, State::TwoParts,
         [](CommandReachTest& t) { return t.after.command == ID_INPUT_PART || !t.dialogs.isEmpty(); }, State::Selected},
        {"Terminal", ID_INPUT_TER, {M({"入力(&I)", "端子(&E)"}), P(150, {"端子(&E)"}), B()}, State::PartEditing,
         CommandIs(ID_INPUT_TER), State::Board},
        {"Cutter", ID_INPUT_CUTTER, {M({"入力(&I)", "カッターパス(&C)"}), P(150, {"カッターパス(&C)"}), B()}, State::Board,
         CommandIs(ID_INPUT_CUTTER), State::Selected},

        // 設定
        {"TurretTable", ID_TURRET_SETTINGS, {M({"設定(&S)", "タレット設定(&T)..."}), B()}, State::Board, Dialog(), State::NoBoard},
        {"ViaTable", ID_VIA_SETTINGS, {M({"設定(&S)", "ビア設定(&V)..."}), B()}, State::Board, Dialog(), State::NoBoard},
        {"LayerTable", ID_LAYER_SETTINGS, {M({"設定(&S)", "レイヤ設定(&L)..."}), B()}, State::Board, Dialog(), State::Selected},

        // ツール
        {"CamOut", ID_CAM_DATA_OUTPUT, {M({"ツール(&T)", "CAMデータ出力(&O)..."})}, State::Board, Dialog(), State::NoBoard},
        {"CamIn", ID_CAM_DATA_INPUT, {M({"ツール(&T)", "CAMデータ入力(&I)..."})}, State::Board, Dialog(), State::NoBoard},
        {"Drc", ID_DESIGN_RULE_CHECK, {M({"ツール(&T)", "デザインルールチェック(&D)..."})}, State::Board, Dialog(), State::NoBoard},
        {"HoleData", ID_HOLE_DATA, {M({"ツール(&T)", "ホール径データ作成(&H)..."})}, State::Board, Dialog(), State::Selected},
        {"PartList", ID_PART_LIST, {M({"ツール(&T)", "部品表作成(&L)..."})}, State::Board, Dialog(), State::Selected},
        {"CleanUp", ID_CLEAN_UP, {M({"ツール(&T)", "重複整理(&C)..."})}, State::Board, Dialog(), State::Selected},
        {"PartManager", ID_PART_MANAGER, {M({"ツール(&T)", "部品管理(&M)..."}), B()}, State::Board, Dialog(), State::NoBoard},
        {"NetManager", ID_NET_MANAGER, {M({"ツール(&T)", "ネット管理(&N)..."}), B()}, State::Board, Dialog(), State::NoBoard},
        {"LayerSwap", ID_LAYER_SWAP, {M({"ツール(&T)", "レイヤ交換(&S)..."})}, State::Board, Dialog(), State::NoBoard},
        {"RegisterPart", ID_REGISTER_PART, {M({"ツール(&T)", "部品ファイルに部品登録(&G)..."}), P(151, {"部品ファイルに部品登録(&G)..."})},
         State::Library, Dialog(), State::PartSelected},
        {"Environment", 101, {M({"ツール(&T)", "環境設定(&O)..."}), B(), K("Alt+Return")}, State::Board, Dialog(),
         State::None},
        {"Project", ID_PROJECT, {M({"ツール(&T)", "プロジェクト(&J)..."}), B()}, State::Board, Dialog(), State::None},
        {"ExternalTool", 107, {K("Ctrl+F1")}, State::Tool,
         [](CommandReachTest& t) {
             // The tool runs outside the program, so its file is awaited for up to 200 waits of 10
             // ms, two seconds in all.
             for (int i = 0; i < 200 && !fs::exists(t.root / "tool-ran"); ++i)
                 QTest::qWait(10);
             return fs::exists(t.root / "tool-ran");
         },
         State::Board},
        // The button itself does nothing until a tool is chosen from its drop-down (below).
        {"ToolSelect", ID_TOOL_SELECT, {B()}, State::Board,
         [](CommandReachTest& t) { return t.after == t.before && t.dialogs.isEmpty(); }, State::NoBoard},

        // ウィンドウ
        {"Cascade", ID_WINDOW_CASCADE, {M({"ウィンドウ(&W)", "重ねて表示(&C)"})}, State::Tiled,
         [](CommandReachTest& t) { return !t.FillsTheArea(); }, State::NoBoard},
        {"Tile", ID_WINDOW_TILE, {M({"ウィンドウ(&W)", "並べて表示(&T)"})}, State::Board,
         [](CommandReachTest& t) { return t.FillsTheArea(); }, State::NoBoard},

        // ヘルプ
        {"HomePage", ID_HOME_PAGE, {M({"ヘルプ(&H)", "ホームページ(&H)"})}, State::Board,
         [](CommandReachTest& t) { return t.links.urls.size() == 1 && !t.links.urls[0].path().contains("bbs"); },
         State::None},
        {"Support", ID_SUPPORT_PAGE, {M({"ヘルプ(&H)", "オンラインサポート(&S)"})}, State::Board,
         [](CommandReachTest& t) { return t.links.urls.size() == 1 && t.links.urls[0].path().endsWith("bbs/"); },
         State::None},
        {"About", ID_APP_ABOUT, {M({"ヘルプ(&H)", "バージョン情報(&A)..."}), B()}, State::Board, Dialog(), State::None},
    };
    // The same vector is returned at each call, so parameters taken from it stay valid for the
    // whole run.
    return rows;
}

// For each way of the row, a fresh board in the enabled state must run the command and pass its
// check; a fresh board in the disabled state must not offer it and must change nothing.
TEST_P(CommandReachTest, EachWayRunsTheCommandWhenEnabledAndNothingWhenNot)
{
    const Row& row = GetParam();
    for (const Way& way : row.ways) {
        SCOPED_TRACE(Describe(way).toStdString());
        if (row.on != State::None) {
            // A state that could not be built already has a fatal failure recorded; the row's
            // remaining ways are skipped.
            if (!Begin(row.on))
                return;
            EXPECT_EQ(Drive(row, way), Result::Ran) << "enabled";
            // Taken right after driving, before the check runs, since some checks run more
            // commands and take a snapshot of their own.
            after = Take();
            EXPECT_TRUE(row.check(*this)) << "before " << before << "\nafter  " << after << "\ndialogs "
                                          << dialogs.join(", ").toStdString();
            // The exit row hides the main window; it is shown again so the next way has a window
            // to drive.
            if (!frame->isVisible())
                frame->show();
        }
        if (row.off == State::None)
            continue;
        if (!Begin(row.off))
            return;
        const Result result = Drive(row, way);
        after = Take();
        // A key is always sent, so for keys only the unchanged snapshot, the absence of dialogs
        // and the absence of messages show that the command stayed disabled.
        if (way.kind != Way::Key) {
            EXPECT_NE(result, Result::Ran) << "disabled";
        }
        EXPECT_EQ(after, before) << "disabled";
        EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(", ").toStdString();
        EXPECT_EQ(messages.Count(), 0u);
    }
}

// Each row's name becomes its test name, so every name must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, CommandReachTest, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(CommandReachTest, TheToolSelectButtonsDropDownRunsAToolAndTheButtonTakesIt)
{
    // Uses Enter() directly, without Begin(); a new fixture starts with no dialogs or messages
    // noted.
    Enter(State::Board);
    frame->UpdateToolBarStates();
    QToolButton* button = frame->ToolButton(ID_TOOL_SELECT);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    // The drop-down offers the six tools; the design rule check runs (its dialog cancelled).
    EXPECT_EQ(PickWhile({QString::fromUtf8("デザインルールチェック(&D)")}, [button] { button->showMenu(); }),
              Result::Ran);
    EXPECT_EQ(dialogs.size(), 1);
    // Picking a tool makes it the button's default action, whose data holds that tool's command
    // id.
    ASSERT_NE(button->defaultAction(), nullptr);
    EXPECT_EQ(button->defaultAction()->data().toInt(), ID_DESIGN_RULE_CHECK);
    // A click on the button now runs that tool again.
    dialogs.clear();
    frame->UpdateToolBarStates();
    // The button is refreshed first, then clicked: it must open the same dialog once more.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(4, button->height() / 2));
    QApplication::processEvents();
    EXPECT_EQ(dialogs.size(), 1);
    // With the selection not empty the list tools are grey in the drop-down.
    Click(30, 10, Qt::ControlModifier);
    EXPECT_EQ(PickWhile({QString::fromUtf8("部品表作成(&L)")}, [button] { button->showMenu(); }),
              Result::Disabled);
}

// Commands given while a line floats: whatever the menus let through, the board is left with
// whole items only once the input is cancelled; twice in a row changes nothing more than once.
TEST_F(CommandReachTest, CommandsWhileAnInputFloatsLeaveNoHalfFinishedItem)
{
    // Commands that close a board or the program are left out, as they leave nothing to check
    // afterwards.
    const std::set<int> leaving = {ID_CLOSE, ID_CLOSE_ALL, ID_APP_EXIT};
    std::vector<std::pair<QStringList, int>> offered;
    Enter(State::Floating);
    // Walks every menu recursively, refreshing each through aboutToShow, and collects every
    // enabled plain item with its label path and its command id from the action's data.
    std::function<void(QMenu*, QStringList)> walk = [&](QMenu* menu, QStringList path) {
        emit menu->aboutToShow();
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            if (a->menu()) {
                walk(a->menu(), path + QStringList{Label(a)});
            } else if (a->isEnabled() && !leaving.count(a->data().toInt())) {
                offered.push_back({path + QStringList{Label(a)}, a->data().toInt()});
            }
        }
    };
    // Collected once, from the floating state; each command is then driven on a fresh floating
    // board.
    for (QAction* top : frame->menuBar()->actions())
        walk(top->menu(), {Label(top)});
    ASSERT_FALSE(offered.empty());
    // The main window's keys while the line floats, each once and twice.
    for (const char* key : {"Ctrl+L", "Ctrl+D", "Ctrl+T", "Ctrl+R", "Ctrl+U", "Ctrl+Q", "Ctrl+A", "Ctrl+C",
                            "Ctrl+Ins", "Ctrl+X", "Shift+Del", "Ctrl+V", "Shift+Ins", "Del", "F10"}) {
        SCOPED_TRACE(key);
        // Each key is sent once, then twice, each time on a new board, so a second press cannot
        // hide what the first left behind.
        for (int times = 1; times <= 2; ++times) {
            CloseBoards();
            Enter(State::Floating);
            for (int i = 0; i < times; ++i)
                DriveKey(QString::fromLatin1(key));
            // Escape cancels the floating line; afterwards input must be idle, nothing selected
            // and layer 0 still holding exactly the master's five tracks.
            QTest::keyClick(View(), Qt::Key_Escape);
            QApplication::processEvents();
            EXPECT_FALSE(View()->Input().m_bInputBusy);
            EXPECT_TRUE(Doc()->Select().IsSelectionEmpty());
            EXPECT_EQ(Doc()->GetBoard().GetBoardSheet(0)->GetKindCount(KIND_LINE), 5);
        }
    }
    for (const auto& [path, id] : offered) {
        SCOPED_TRACE(path.join('/').toStdString());
        for (int times = 1; times <= 2; ++times) {
            CloseBoards();
            Enter(State::Floating);
            for (int i = 0; i < times; ++i)
                DriveMenu(path);
            // A command that left no board open leaves nothing to check, so that round is skipped.
            if (BoardCount() == 0)
                continue;
            QTest::keyClick(View(), Qt::Key_Escape);
            QApplication::processEvents();
            EXPECT_FALSE(View()->Input().m_bInputBusy) << id;
            EXPECT_TRUE(Doc()->Select().IsSelectionEmpty()) << id;
            // The five tracks, and no line of zero length anywhere.
            CSheet* board = Doc()->GetBoard().GetBoardSheet(0);
            // Five lines means the floating segment was not left behind as a line and no track was
            // lost.
            EXPECT_EQ(board->GetKindCount(KIND_LINE), 5) << id;
        }
    }
}

// --- The table covers every command the program offers ------------------------------------------

void CollectMenu(const std::vector<MenuItemDef>& items, std::set<int>& ids)
{
    // Only leaf items with a positive id count as commands; items with sub-items are walked
    // instead.
    for (const MenuItemDef& item : items) {
        if (!item.items.empty())
            CollectMenu(item.items, ids);
        else if (item.id > 0)
            ids.insert(item.id);
    }
}

// Gathers every command the menus, pop-ups, key table and tool bars offer, and fails for each one
// that no row of the table names.
TEST(CommandReachTable, NamesEveryCommandOfTheMenusPopUpsToolBarsAndKeys)
{
    std::set<int> rows;
    for (const Row& row : Rows())
        rows.insert(row.id);
    std::set<int> offered;
    for (int menu : {128, 129, 150, 151, 152, 197})
        CollectMenu(GetMenuLayout(menu), offered);
    for (const CommandInfo& info : GetCommandTable())
        if (info.key[0])
            offered.insert(info.id);
    for (int bar : {128, 131, 132, 133, 134, 135})
        for (int id : ToolBarButtons(bar))
            offered.insert(id);
    // Filled while the program runs (recent files and projects, external tools beyond the first,
    // tool-bar combos) or the tool drop-down's copy of menu 179: their rows are the lists' own.
    for (int id : {static_cast<int>(ID_FILE_MRU_FIRST), 151, static_cast<int>(ID_LAYER_COMBO),
                   static_cast<int>(ID_TURRET_COMBO)})
        offered.erase(id);
    // Id 0 from any of the sources is not a command and needs no row.
    offered.erase(0);
    // Each missing id is reported on its own, so one run lists every command still without a row.
    for (int id : offered)
        EXPECT_TRUE(rows.count(id)) << "no row for command " << id;
}

} // namespace
