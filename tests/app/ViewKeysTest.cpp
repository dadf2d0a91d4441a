// The board view's single keys driven through real Qt key events on the offscreen platform: the
// lock keys, line and arc switching, Delete and the keypad in input commands, the part number,
// Enter, Shift, the arrows at the board's edge, Page Up in a surface, vias (J, G), surface windows
// (W), the auto-pan switch, commands posted to the frame and the F8 pick square.

#include "tests/app/ViewFixture.h"

#include "app/BoardInput.h"
#include "document/select/Selection.h"
#include "document/undo/UndoStore.h"
#include "model/items/Line.h"
#include "model/items/Sur.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/sheet/Sheet.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The view with the commands it runs and posts recorded.
class KeyView : public TestView
{
public:
    using TestView::TestView;
    // Every id passed to RunCommand, in call order. An empty vector shows that a key ran no
    // command.
    std::vector<int> ran;
    // Ids handed to PostFrameCommand. These are only recorded, never forwarded, so nothing posted
    // reaches a frame.
    std::vector<int> posted;

    // Records the id before forwarding, so a command counts even if the base run refuses it.
    bool RunCommand(int id) override
    {
        ran.push_back(id);
        return TestView::RunCommand(id);
    }
    void PostFrameCommand(int id) override { posted.push_back(id); }
};

// Builds a closed four-sided surface from opposite corners. Side i runs from pts[i] to pts[(i + 1)
// % 4], so the last side returns to the first corner. For example, Square(10, 10, 20, 20) gives
// (10,10)→(20,10)→(20,20)→(10,20)→(10,10).
CSur Square(double x0, double y0, double x1, double y1)
{
    CSur sur;
    const CDPoint pts[4] = {CDPoint(x0, y0), CDPoint(x1, y0), CDPoint(x1, y1), CDPoint(x0, y1)};
    for (int i = 0; i < 4; ++i)
        sur.AddLine(std::make_unique<CLine>(pts[i], pts[(i + 1) % 4], 2, 0));
    sur.SetTurretNo(2);
    sur.DeleteSurLine();
    return sur;
}

struct ViewKeysTest : ViewFixture
{
    // The base SetUp must run first so the fixture exists. UseInputView then installs a KeyView,
    // which is what makes V()'s unchecked static_cast valid.
    void SetUp() override
    {
        ViewFixture::SetUp();
        UseInputView<KeyView>();
    }
    KeyView& V() { return static_cast<KeyView&>(*view); }

    // Press and release at the same pixel, so no drag occurs between them.
    void Click(double x, double y)
    {
        Send(QEvent::MouseButtonPress, Pixel(x, y), Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, Pixel(x, y), Qt::LeftButton, Qt::NoButton);
    }
    void Move(double x, double y) { Send(QEvent::MouseMove, Pixel(x, y), Qt::NoButton, Qt::NoButton); }
    // Takes an int and casts it to Qt::Key, so Qt enumerators pass straight through. Keypad
    // variants are sent with Qt::KeypadModifier, while Char sends the main keyboard's character.
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(view.get(), static_cast<Qt::Key>(key), mods);
    }
    void Char(char c) { QTest::keyClick(view.get(), c); }
    // Line input with one point given and the cursor at (x, y), lock 0.
    void StartLine(double x, double y)
    {
        // The order matters: the command starts, the click at (20, 20) fixes the anchor, and the
        // move puts the floating end at (x, y). The lock is zeroed only after this, so every test
        // starts unlocked.
        view->OnViewCommand(ID_INPUT_LINE);
        Click(20, 20);
        Move(x, y);
        In().m_nLockMode = 0;
    }
};

// --- Locks, line and arc ------------------------------------------------------------------------------

TEST_F(ViewKeysTest, LockKeysStepTheFloatingSegment)
{
    // The anchor is (20, 20) and the cursor (30, 25).
    StartLine(30, 25);
    ASSERT_TRUE(In().m_bInputBusy);
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        Key(Qt::Key_L);
        seen.push_back(In().m_nLockMode);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
    // "+" from either keyboard: 0 and 2 go to 1, 1 to 2.
    Char('+');
    EXPECT_EQ(In().m_nLockMode, 1);
    Key(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(In().m_nLockMode, 2);
    // Lock 2: the bend is square to the anchor on the longer side.
    EXPECT_EQ(In().m_ptEnd, CDPoint(30, 20));
    // Both floating segments meet at the bend.
    EXPECT_EQ(In().m_pFloatLine->GetEndPoint(), CDPoint(30, 20));
    EXPECT_EQ(In().m_pFloatLine2->GetStartPoint(), CDPoint(30, 20));
    Char('+');
    EXPECT_EQ(In().m_nLockMode, 1);
    // "/" ends any lock and leaves none alone.
    Char('/');
    EXPECT_EQ(In().m_nLockMode, 0);
    // Unlocking puts the end back on the cursor itself.
    EXPECT_EQ(In().m_ptEnd, CDPoint(30, 25));
    Char('/');
    EXPECT_EQ(In().m_nLockMode, 0);
    // Two L presses reach lock 2; the keypad "/" then clears it just as the main one does.
    Key(Qt::Key_L);
    Key(Qt::Key_L);
    Key(Qt::Key_Slash, Qt::KeypadModifier);
    EXPECT_EQ(In().m_nLockMode, 0);
}

TEST_F(ViewKeysTest, ASwitchesToTheArcAndBackKeepingTheLock)
{
    StartLine(30, 25);
    Key(Qt::Key_L);
    ASSERT_EQ(In().m_nLockMode, 1);
    // The bend at lock 1 is kept to show that the arc starts from it.
    const CDPoint bend = In().m_ptEnd;
    // A takes a line at the floating stage into arc step 3, with ID_INPUT_LINE remembered as the
    // input command.
    Key(Qt::Key_A);
    EXPECT_EQ(In().m_nCommand, ID_INPUT_ARC);
    EXPECT_EQ(In().m_nArcStep, 3);
    EXPECT_EQ(In().m_nInputCommand, ID_INPUT_LINE);
    EXPECT_EQ(In().m_pFloatLine2, nullptr);
    ASSERT_NE(In().m_pFloatLine, nullptr);
    EXPECT_EQ(In().m_pFloatLine->GetEndPoint(), bend);
    // Only one floating segment stays in the selection sheet; the second is dropped.
    EXPECT_EQ(doc->GetBoard().GetCurrentSelectionSheet()->GetCount(ID_INPUT_LINE), 1);
    Key(Qt::Key_A);
    // A pressed again returns to line input with the same lock, and the second segment comes back.
    EXPECT_EQ(In().m_nCommand, ID_INPUT_LINE);
    EXPECT_EQ(In().m_nArcStep, -1);
    EXPECT_EQ(In().m_nLockMode, 1);
    ASSERT_NE(In().m_pFloatLine2, nullptr);
    EXPECT_EQ(doc->GetBoard().GetCurrentSelectionSheet()->GetCount(ID_INPUT_LINE), 2);
}

TEST_F(ViewKeysTest, AInArcInputAtAnotherStepDoesNothing)
{
    view->OnViewCommand(ID_INPUT_ARC);
    Click(20, 20);
    // After one click the arc is at step 1, where A is ignored.
    ASSERT_EQ(In().m_nArcStep, 1);
    Key(Qt::Key_A);
    EXPECT_EQ(In().m_nCommand, ID_INPUT_ARC);
    EXPECT_EQ(In().m_nArcStep, 1);
}

TEST_F(ViewKeysTest, DFlipsTheBendOfALockedSegmentOnly)
{
    StartLine(30, 25);
    // Unlocked: the segment is straight, nothing to flip.
    Key(Qt::Key_D);
    EXPECT_EQ(In().m_ptEnd, CDPoint(30, 25));
    Key(Qt::Key_L);
    Key(Qt::Key_L);
    ASSERT_EQ(In().m_ptEnd, CDPoint(30, 20));
    Key(Qt::Key_D);
    // D moves the bend from (30, 20) to (20, 25), the other free corner of the rectangle spanned
    // by the anchor (20, 20) and the cursor (30, 25).
    EXPECT_EQ(In().m_ptEnd, CDPoint(20, 25));
    EXPECT_EQ(In().m_pFloatLine->GetEndPoint(), CDPoint(20, 25));
    EXPECT_EQ(In().m_pFloatLine2->GetStartPoint(), CDPoint(20, 25));
}

// --- Delete, keypad, part number ------------------------------------------------------------------------

TEST_F(ViewKeysTest, DeleteRunsOnlyOutsideInputMoveAndCopy)
{
    StartLine(30, 25);
    // The selection is checked as non-empty so that a silent Delete is shown to come from the busy
    // input, not from an empty selection.
    ASSERT_FALSE(doc->Select().IsSelectionEmpty());
    Key(Qt::Key_Delete);
    EXPECT_TRUE(V().ran.empty());
    Key(Qt::Key_Escape);
    // A selected text gives Delete something to act on, so each silent Delete in the loop is due
    // to the command alone.
    doc->GetBoard().GetSelectionSheet(top)->NewText(CText("T1", CDPoint(5, 5), 0));
    for (int command :
         {int(board_input::kMoving), int(board_input::kCopying), int(ID_INPUT_TER), int(ID_INPUT_CUTTER)}) {
        In().m_nCommand = command;
        Key(Qt::Key_Delete);
        EXPECT_TRUE(V().ran.empty()) << command;
    }
    // Only under kMoveBase does Delete run ID_EDIT_DELETE, exactly once.
    In().m_nCommand = board_input::kMoveBase;
    Key(Qt::Key_Delete);
    EXPECT_EQ(V().ran, std::vector<int>{ID_EDIT_DELETE});
}

TEST_F(ViewKeysTest, KeypadDigitsSetTheTextOriginExceptInTerminalInput)
{
    CText* text = doc->GetBoard().GetSelectionSheet(top)->NewText(CText("T1", CDPoint(5, 5), 0));
    // The text's type stands for its origin here: the test only compares it before and after.
    const int before = text->GetType();
    In().m_nCommand = ID_INPUT_TER;
    Key(Qt::Key_5, Qt::KeypadModifier);
    EXPECT_EQ(text->GetType(), before);
    In().m_nCommand = board_input::kMoveBase;
    Key(Qt::Key_5, Qt::KeypadModifier);
    EXPECT_NE(text->GetType(), before);
    // The main keyboard's digit is the same key.
    const int centred = text->GetType();
    // The main keyboard's 7 must change the origin again, away from the keypad 5's result.
    Char('7');
    EXPECT_NE(text->GetType(), centred);
}

TEST_F(ViewKeysTest, MinusKeepsThePartNumberAtZeroOrMore)
{
    In().m_nCommand = ID_PART_NUMBER_CLICK;
    // Two "+" presses take the number from 0 to 2.
    Char('+');
    Char('+');
    EXPECT_EQ(In().m_ref.number, 2);
    for (int i = 0; i < 4; ++i)
        Char('-');
    // Four "-" presses stop at 0 rather than reaching -2, and the keypad minus also stays at 0.
    EXPECT_EQ(In().m_ref.number, 0);
    Key(Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(In().m_ref.number, 0);
}

// --- Enter, Shift -----------------------------------------------------------------------------------------

TEST_F(ViewKeysTest, EnterClicksAtTheCursor)
{
    view->OnViewCommand(ID_INPUT_LINE);
    // The cursor is off the grid; after one Right step and snapping, Enter must click at (41, 20),
    // not at the raw point.
    In().m_ptCursor = CDPoint(40.3, 20.2);
    // The arrow puts the (logical) cursor on the grid; Enter clicks there.
    Key(Qt::Key_Right);
    Key(Qt::Key_Return);
    ASSERT_TRUE(In().m_bInputBusy);
    EXPECT_EQ(In().m_ptCentre, CDPoint(41, 20));
}

TEST_F(ViewKeysTest, HeldShiftTogglesRelativeCoordinatesOnce)
{
    StartLine(30, 25);
    const bool before = V().IsRelative();
    // One real press is followed by three auto-repeat presses. If every press toggled, the four
    // toggles would cancel out, so the inequality shows that only the first one counts.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QApplication::sendEvent(view.get(), &press);
    for (int i = 0; i < 3; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, QString(), true);
        QApplication::sendEvent(view.get(), &repeat);
    }
    EXPECT_NE(V().IsRelative(), before);
    // Not busy: Shift does nothing.
    Key(Qt::Key_Escape);
    const bool now = V().IsRelative();
    QApplication::sendEvent(view.get(), &press);
    EXPECT_EQ(V().IsRelative(), now);
}

// --- Arrows, pages ----------------------------------------------------------------------------------------

TEST_F(ViewKeysTest, ArrowsStopAtTheBoardEdgeOnTheGrid)
{
    In().m_nCommand = 0;
    In().m_ptCursor = CDPoint(99.7, 20.3);
    // Clamped to the width, the whole point snapped.
    Key(Qt::Key_Right);
    EXPECT_EQ(In().m_ptCursor, CDPoint(100, 20));
    // At the edge a further Right changes nothing.
    Key(Qt::Key_Right);
    EXPECT_EQ(In().m_ptCursor, CDPoint(100, 20));
    In().m_ptCursor = CDPoint(30.2, 0.4);
    // Down from y = 0.4 snaps to 0 instead of going below the edge.
    Key(Qt::Key_Down);
    EXPECT_EQ(In().m_ptCursor, CDPoint(30, 0));
    // Shift steps by the line division.
    Key(Qt::Key_Up, Qt::ShiftModifier);
    // Shift+Up steps by the line division; std::min lets the step stop at y = 50 when the division
    // is larger.
    EXPECT_EQ(In().m_ptCursor, CDPoint(30, std::min(50, V().LineDivision())));
}

TEST_F(ViewKeysTest, ShiftPageUpStepsTheToolButNotInAStartedSurface)
{
    view->OnViewCommand(ID_INPUT_SUR);
    // Two clicks give the surface one segment, which is what counts as a started surface.
    Click(20, 20);
    Move(30, 20);
    Click(30, 20);
    ASSERT_EQ(In().m_nSegments, 1);
    const int turret = doc->GetBoard().GetCurrentTurret();
    Key(Qt::Key_PageUp, Qt::ShiftModifier);
    EXPECT_EQ(doc->GetBoard().GetCurrentTurret(), turret);
    Key(Qt::Key_Escape);
    // Outside a started surface, Shift+PageUp in line input does move the tool.
    view->OnViewCommand(ID_INPUT_LINE);
    const int lineTurret = doc->GetBoard().GetCurrentTurret();
    Key(Qt::Key_PageUp, Qt::ShiftModifier);
    EXPECT_NE(doc->GetBoard().GetCurrentTurret(), lineTurret);
}

TEST_F(ViewKeysTest, PageUpZoomsIn)
{
    const double before = view->ZoomFactor();
    // The zoom is centred on a fixed cursor, so PageDown can return to the starting factor within
    // a relative 1e-6.
    In().m_ptCursor = CDPoint(50, 25);
    Key(Qt::Key_PageUp);
    EXPECT_GT(view->ZoomFactor(), before);
    Key(Qt::Key_PageDown);
    EXPECT_NEAR(view->ZoomFactor(), before, before * 1e-6);
}

// --- J, G, W ---------------------------------------------------------------------------------------------

TEST_F(ViewKeysTest, JTakesAViaAwayAsOneUndoableStep)
{
    // A via at the cursor, on the via and part sheet.
    doc->GetBoard().GetBoardSheet(LAYER_MAX)->NewVia(CDPoint(30, 20), 1, 0x3);
    In().m_ptCursor = CDPoint(30, 20);
    Key(Qt::Key_J);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetCount(ID_INPUT_VIA), 0);
    // A single undo restores the via, which shows the removal was one step.
    doc->Undo().OnEditUndo();
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetCount(ID_INPUT_VIA), 1);
}

TEST_F(ViewKeysTest, JPutsAViaOnCopperOnlyWhereOneMayGo)
{
    // A copper line through the cursor on the top layer, so J may place a via there.
    doc->GetBoard().GetBoardSheet(top)->NewLine(CDPoint(10, 20), CDPoint(50, 20), 2, 0);
    In().m_ptCursor = CDPoint(30, 20);
    Key(Qt::Key_J);
    ASSERT_EQ(doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetCount(ID_INPUT_VIA), 1);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetHeadVia()->GetPoint(), CDPoint(30, 20));
    // A line on a layer that is not a wiring layer: no via there.
    int other = -1;
    for (const auto& entry : doc->GetBoard().GetDisplayList()) {
        const auto& wires = doc->GetBoard().GetWireLayerList();
        if (entry.second < LAYER_MAX && std::find(wires.begin(), wires.end(), entry.second) == wires.end()) {
            other = entry.second;
            break;
        }
    }
    ASSERT_GE(other, 0);
    doc->GetBoard().GetBoardSheet(other)->NewLine(CDPoint(10, 40), CDPoint(50, 40), 2, 0);
    In().m_ptCursor = CDPoint(30, 40);
    Key(Qt::Key_J);
    // The count stays at 1: the line on the non-wiring layer gets no via.
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetCount(ID_INPUT_VIA), 1);
}

TEST_F(ViewKeysTest, CtrlGInvertsSelectedViasAtTheFirstPlaneLayer)
{
    CVia* via = doc->GetBoard().GetSelectionSheet(LAYER_MAX)->NewVia(CDPoint(30, 20), 1, 0x3);
    const int mask = via->GetWireLay();
    // The undo history length is recorded to compare against after the change.
    const std::size_t history = doc->Undo().GetUndoHistory().size();
    // No plane layer: nothing happens.
    Key(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(via->GetWireLay(), mask);
    EXPECT_FALSE(doc->IsModified());
    // Wiring positions 2 and the last are planes: Ctrl takes the first, Shift the last.
    const int count = doc->GetBoard().GetWireLayerCount();
    ASSERT_GE(count, 2);
    // Marks wiring positions 2 and the last one (count) with bit 0x8.
    for (int pos : {2, count}) {
        CSheet* sheet = doc->GetBoard().GetBoardSheet(doc->GetBoard().GetWireLayer(pos));
        sheet->SetType(sheet->GetType() | 0x8);
    }
    // A copy inverted at position 2 gives the expected mask without relying on the key handler.
    CVia expected(*via);
    expected.InvertWire(2);
    Key(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(via->GetWireLay(), expected.GetWireLay());
    EXPECT_NE(via->GetWireLay(), mask);
    EXPECT_TRUE(doc->IsModified());
    // The document is marked modified, yet the undo history keeps its length.
    EXPECT_EQ(doc->Undo().GetUndoHistory().size(), history);
    // Shift+G then inverts at the last plane position on top of the first change.
    expected.InvertWire(count);
    Key(Qt::Key_G, Qt::ShiftModifier);
    EXPECT_EQ(via->GetWireLay(), expected.GetWireLay());
}

TEST_F(ViewKeysTest, WMakesASelectedSurfaceAWindowOfTheOneAroundIt)
{
    CSheet* board = doc->GetBoard().GetBoardSheet(top);
    CSheet* sel = doc->GetBoard().GetSelectionSheet(top);
    // The container (5,5)-(45,40) is on the board sheet. One selected square lies inside it, and
    // the other, (60,10)-(70,20), lies outside it.
    board->NewSur(Square(5, 5, 45, 40));
    sel->NewSur(Square(10, 10, 20, 20));
    sel->NewSur(Square(60, 10, 70, 20));
    In().m_nCommand = board_input::kMoveBase;
    Key(Qt::Key_W);
    EXPECT_TRUE(sel->IsEmpty());
    // The container with its window, and the surface that fits nowhere back on the board.
    ASSERT_EQ(board->GetCount(ID_INPUT_SUR), 2);
    int windows = 0;
    for (POSITION pos = board->GetFirstSurPos(); pos;)
        windows += board->GetNextSur(pos)->GetWndCount();
    EXPECT_EQ(windows, 1);
    // One step takes it back: the container without the window, the window a surface again.
    doc->Undo().OnEditUndo();
    // After undo there are three surfaces again and no windows.
    EXPECT_EQ(board->GetCount(ID_INPUT_SUR), 3);
    windows = 0;
    for (POSITION pos = board->GetFirstSurPos(); pos;)
        windows += board->GetNextSur(pos)->GetWndCount();
    EXPECT_EQ(windows, 0);
}

TEST_F(ViewKeysTest, WWithNoContainerChangesNothing)
{
    CSheet* sel = doc->GetBoard().GetSelectionSheet(top);
    sel->NewSur(Square(60, 10, 70, 20));
    In().m_nCommand = board_input::kMoveBase;
    Key(Qt::Key_W);
    // With no container around it, the surface stays selected and no undo entry is written.
    EXPECT_EQ(sel->GetCount(ID_INPUT_SUR), 1);
    EXPECT_TRUE(doc->Undo().GetUndoHistory().empty());
}

// --- Switches, posted commands, F8
// ---------------------------------------------------------------------------

TEST_F(ViewKeysTest, F14AndScrollLockToggleTheAutoPanSwitch)
{
    const bool before = In().IsAutoPan();
    // F14 and ScrollLock toggle the same switch, so two presses restore the start.
    Key(Qt::Key_F14);
    EXPECT_NE(In().IsAutoPan(), before);
    Key(Qt::Key_ScrollLock);
    EXPECT_EQ(In().IsAutoPan(), before);
}

TEST_F(ViewKeysTest, PAndSArePostedToTheFrame)
{
    // With nothing selected, P posts nothing.
    Key(Qt::Key_P);
    EXPECT_TRUE(V().posted.empty());
    // S posts even with an empty selection; the expected order shows its id first.
    Key(Qt::Key_S);
    doc->GetBoard().GetSelectionSheet(top)->NewText(CText("T1", CDPoint(5, 5), 0));
    // P posts ID_MAKE_PART once a text is selected.
    Key(Qt::Key_P);
    EXPECT_EQ(V().posted, (std::vector<int>{ID_MERGE_SPLIT_PART, ID_MAKE_PART}));
}

TEST_F(ViewKeysTest, F8PicksTextsWithinTenPixelsOfTheCursor)
{
    CText* placed = doc->GetBoard().GetBoardSheet(top)->NewText(CText("T1", CDPoint(30, 20), 0));
    ASSERT_NE(placed, nullptr);
    In().m_nCommand = 0;
    In().m_ptCursor = CDPoint(30.3, 20.3);
    Key(Qt::Key_Right);
    Key(Qt::Key_Left);
    // Right then Left snap x to 30 while y stays at 20.3, as the assert shows.
    ASSERT_EQ(In().m_ptCursor, CDPoint(30, 20.3));
    Key(Qt::Key_F8);
    const CDRect pick = In().m_rcPick;
    // The width in board units of one device pixel; the pick square is 20 of them wide, 10 on each
    // side of the cursor.
    const double pixel = std::fabs(view->DeviceToBoard(CPoint(1, 0)).x - view->DeviceToBoard(CPoint(0, 0)).x);
    EXPECT_NEAR(std::fabs(pick.right - pick.left), 20 * pixel, 1e-6);
    EXPECT_NEAR(std::fabs(pick.bottom - pick.top), 20 * pixel, 1e-6);
    EXPECT_EQ(doc->GetBoard().GetSelectionSheet(top)->GetCount(ID_INPUT_TEXT), 1);
    // A hit selects the text and starts a busy attribute move.
    EXPECT_EQ(In().m_nCommand, ID_ATTR_MOVE);
    EXPECT_TRUE(In().m_bInputBusy);
    // Nothing under the square: nothing selected, the command stays.
    Key(Qt::Key_Escape);
    // Once the board sheets are cleared, F8 at the same cursor finds nothing, and command 0 stays.
    doc->Select().ClearSheets(SheetSet::Board, true);
    In().m_nCommand = 0;
    Key(Qt::Key_F8);
    EXPECT_TRUE(doc->Select().IsSelectionEmpty());
    EXPECT_EQ(In().m_nCommand, 0);
}

} // namespace
