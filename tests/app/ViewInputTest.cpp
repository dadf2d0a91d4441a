// The board view's input driven through real Qt mouse, wheel and key events on the offscreen
// platform: chained lines with their vias, arcs, surfaces, the cutter, selection clicks, drags,
// gestures, the wheel and the focus guard, checked on the document afterwards.

#include "tests/app/ViewFixture.h"

#include "app/BoardInput.h"
#include "document/select/Selection.h"
#include "document/undo/UndoStore.h"
#include "model/items/Arc.h"
#include "model/items/Line.h"
#include "model/items/Sur.h"
#include "model/items/Via.h"
#include "model/sheet/Sheet.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <cstdlib>
#include <thread>

namespace {

// The view with its popups recorded instead of run.
class InputView : public TestView
{
public:
    using TestView::TestView;
    // One entry per popup request: the captions of the menu's actions, each followed by '|', so a
    // menu with "A" and "B" gives "A|B|".
    std::vector<QString> popups;

protected:
    // Records the menu and returns 0 at once instead of running it, so a right click never blocks
    // the offscreen test on a modal menu.
    int ExecPopup(QMenu& menu, const QPoint&) override
    {
        QString captions;
        for (QAction* action : menu.actions())
            captions += action->text() + QLatin1Char('|');
        popups.push_back(captions);
        return 0;
    }
};

// Every test here runs on an InputView with the 1 mm grid current and `top` and `bottom` set by
// UseInputView.
struct ViewInputTest : ViewFixture
{
    void SetUp() override
    {
        ViewFixture::SetUp();
        // Must come after the base SetUp, which builds the document that the replacement view is
        // given.
        UseInputView<InputView>();
    }
    // The static_cast holds only because SetUp installed an InputView.
    InputView& V() { return static_cast<InputView&>(*view); }

    // Takes board millimetres; Pixel turns them into a rounded client pixel before the press and
    // release are sent there.
    void Click(double x, double y, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        ClickPixel(Pixel(x, y), mods);
    }
    void ClickPixel(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, mods);
        // Qt gives the button state after the event, so the release carries NoButton while the
        // press carries LeftButton.
        Send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, mods);
    }
    void RightClick(double x, double y, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const QPoint p = Pixel(x, y);
        Send(QEvent::MouseButtonPress, p, Qt::RightButton, Qt::RightButton, mods);
        Send(QEvent::MouseButtonRelease, p, Qt::RightButton, Qt::NoButton, mods);
    }
    // `buttons` is the state held during the move; the default makes it a plain hover.
    void Move(double x, double y, Qt::MouseButtons buttons = Qt::NoButton, Qt::KeyboardModifiers mods = {})
    {
        Send(QEvent::MouseMove, Pixel(x, y), Qt::NoButton, buttons, mods);
    }
    void MovePixel(QPoint p, Qt::MouseButtons buttons = Qt::NoButton, Qt::KeyboardModifiers mods = {})
    {
        Send(QEvent::MouseMove, p, Qt::NoButton, buttons, mods);
    }
    // Keys go to the view widget itself, while mouse and wheel events go to its viewport.
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(view.get(), key, mods);
    }
    void Wheel(QPoint at, int delta, Qt::KeyboardModifiers mods)
    {
        // The angle delta is vertical only; 120 is one standard wheel notch in Qt's units, and the
        // pixel delta stays empty.
        QWheelEvent event(QPointF(at), QPointF(view->viewport()->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &event);
    }

    int Lines(int layer) { return doc->GetBoard().GetBoardSheet(layer)->GetCount(ID_INPUT_LINE); }
    // Vias are counted on the LAYER_MAX sheet, not on a wiring layer's sheet.
    int Vias() { return doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetCount(ID_INPUT_VIA); }
    CVia* FirstVia() { return doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetHeadVia(); }
    // The wire number is 1-based: wire layer 1 gives bit 1, layer 2 bit 2, layer 3 bit 4.
    int WireBit(int layer) { return 1 << (doc->GetBoard().GetBoardSheet(layer)->GetWLayer() - 1); }
};

// --- Chained line ----------------------------------------------------------------------------------

TEST_F(ViewInputTest, LineTwoClicksOnOnePointFixNothing)
{
    view->OnViewCommand(ID_INPUT_LINE);
    Click(20, 20);
    Move(20, 20);
    // The second click is on the start point, so the segment has no length; nothing is fixed, but
    // input stays busy.
    Click(20, 20);
    EXPECT_EQ(Lines(top), 0);
    EXPECT_TRUE(In().m_bInputBusy);
    Move(30, 20);
    // A click at a distinct point fixes the first segment.
    Click(30, 20);
    EXPECT_EQ(Lines(top), 1);
    EXPECT_EQ(In().m_nSegments, 1);
    // The next segment floats from the end of the fixed one.
    EXPECT_EQ(In().m_ptCentre, CDPoint(30, 20));
}

TEST_F(ViewInputTest, LayerChangePutsOneViaWithBothBits)
{
    view->OnViewCommand(ID_INPUT_LINE);
    Click(20, 20);
    Move(30, 20);
    Click(30, 20);
    ASSERT_EQ(Lines(top), 1);
    // The floating pair goes over to the cross layer.
    Key(Qt::Key_C);
    // The C key moves input to the cross layer, which in this setup is the last wiring layer.
    ASSERT_EQ(doc->GetBoard().GetCurrentLayer(), bottom);
    Move(30, 30);
    Click(30, 30);
    ASSERT_EQ(Lines(bottom), 1);
    ASSERT_EQ(Vias(), 1);
    // The via sits at the junction (30, 20), the end of the top segment, not at the click that
    // fixed the bottom one.
    EXPECT_EQ(FirstVia()->GetPoint(), CDPoint(30, 20));
    // A via that joins two layers carries the wire bits of both.
    EXPECT_EQ(FirstVia()->GetWireLay(), WireBit(top) | WireBit(bottom));
}

TEST_F(ViewInputTest, ClicksOnTheLastEndDropAndTakeBackAVia)
{
    view->OnViewCommand(ID_INPUT_LINE);
    Click(20, 20);
    Move(30, 20);
    Click(30, 20);
    ASSERT_EQ(Lines(top), 1);
    // Second click on the end: a via with only this layer's bit, input on the cross layer.
    Click(30, 20);
    ASSERT_EQ(Vias(), 1);
    // Only the top bit, since no line on the cross layer reaches it yet.
    EXPECT_EQ(FirstVia()->GetWireLay(), WireBit(top));
    EXPECT_EQ(doc->GetBoard().GetCurrentLayer(), bottom);
    // Third: the via goes and the layer changes back.
    Click(30, 20);
    EXPECT_EQ(Vias(), 0);
    EXPECT_EQ(doc->GetBoard().GetCurrentLayer(), top);
    EXPECT_EQ(Lines(top), 1);
}

TEST_F(ViewInputTest, RightClickWithoutSegmentEndsTheInput)
{
    view->OnViewCommand(ID_INPUT_LINE);
    Click(20, 20);
    ASSERT_TRUE(In().m_bInputBusy);
    Move(25, 25);
    // Shift is held, yet with no fixed segment the right click ends the input rather than stepping
    // back.
    RightClick(25, 25, Qt::ShiftModifier);
    EXPECT_FALSE(In().m_bInputBusy);
    EXPECT_TRUE(doc->Select().IsSelectionEmpty());
    EXPECT_EQ(Lines(top), 0);
    // The right click was taken by the input and did not open a popup.
    EXPECT_TRUE(V().popups.empty());
}

TEST_F(ViewInputTest, ShiftRightClickStepsBackASegment)
{
    view->OnViewCommand(ID_INPUT_LINE);
    Click(20, 20);
    Move(30, 20);
    Click(30, 20);
    Move(30, 30);
    Click(30, 30);
    ASSERT_EQ(Lines(top), 2);
    // With two fixed segments, Shift plus right click removes the last one wherever the cursor is.
    RightClick(30, 35, Qt::ShiftModifier);
    EXPECT_EQ(Lines(top), 1);
    EXPECT_EQ(In().m_nSegments, 1);
    EXPECT_TRUE(In().m_bInputBusy);
    // The float restarts from the end of the remaining segment.
    EXPECT_EQ(In().m_ptCentre, CDPoint(30, 20));
}

TEST_F(ViewInputTest, EscapeEndsAChainAndClearsTheFloatingLines)
{
    view->OnViewCommand(ID_INPUT_LINE);
    Click(20, 20);
    Move(30, 20);
    Click(30, 20);
    Move(40, 20);
    // Escape comes while a segment floats towards (40, 20) after one was fixed.
    Key(Qt::Key_Escape);
    EXPECT_FALSE(In().m_bInputBusy);
    EXPECT_TRUE(doc->Select().IsSelectionEmpty());
    EXPECT_EQ(Lines(top), 1);
    // The command stays, so the next click starts a new chain.
    EXPECT_EQ(In().m_nCommand, ID_INPUT_LINE);
}

// --- Arc ---------------------------------------------------------------------------------------------

struct ArcCase
{
    // Written straight into the input's lock mode once the arc floats.
    int lock;
    double step; // degrees the end angle keeps to
};

// Runs the arc test once per ArcCase below.
class ViewInputArcTest : public ViewInputTest, public ::testing::WithParamInterface<ArcCase>
{
};

TEST_P(ViewInputArcTest, EndFollowsTheUnsnappedCursorUnderTheLock)
{
    view->OnViewCommand(ID_INPUT_ARC);
    Click(50, 25);
    Move(60, 25);
    // Centre (50, 25) and a radius point 10 mm to its right; step 2 means the arc now floats,
    // waiting for its end.
    Click(60, 25); // radius 10, the arc floats
    ASSERT_EQ(In().m_nArcStep, 2);
    // Set after the radius is fixed, so this case's lock governs only the end angle.
    In().m_nLockMode = GetParam().lock;
    // An off-grid point: the end angle comes from it, not from the snapped one.
    const double a = 37.0 * 3.14159265358979 / 180.0;
    // About (57.99, 31.02), off the 1 mm grid; rounding to a whole pixel shifts the angle
    // slightly, hence the 1-degree tolerance below.
    const QPoint p = Pixel(50 + 10 * std::cos(a), 25 + 10 * std::sin(a));
    MovePixel(p);
    ClickPixel(p);
    CSheet* board = doc->GetBoard().GetBoardSheet(top);
    ASSERT_EQ(board->GetCount(ID_INPUT_ARC), 1);
    CArc* arc = board->GetHeadArc();
    // fabs because the test does not fix the direction of the sweep.
    const double sweep = std::fabs(arc->GetEndAngle() - arc->GetStartAngle()) * 180.0 / 3.14159265358979;
    if (GetParam().step == 0.0) {
        // fmod folds a sweep past a full turn back, so 397 gives 37.
        EXPECT_NEAR(std::fmod(sweep, 360.0), 37.0, 1.0);
    } else {
        const double steps = sweep / GetParam().step;
        // Under the 15-degree lock a sweep of 30 or 45 both give a whole number of steps (2 or 3);
        // 37 would give 2.47 and fail.
        EXPECT_NEAR(steps, std::round(steps), 1e-6);
    }
}

// Lock 0 free, lock 1 in 15-degree steps, lock 2 in 45-degree steps.
INSTANTIATE_TEST_SUITE_P(Locks, ViewInputArcTest,
                         ::testing::Values(ArcCase{0, 0.0}, ArcCase{1, 15.0}, ArcCase{2, 45.0}));

TEST_F(ViewInputTest, ShiftGivesAFullCircle)
{
    view->OnViewCommand(ID_INPUT_ARC);
    Click(50, 25);
    Move(60, 25);
    Click(60, 25);
    Move(50, 35);
    // Shift on the end click gives a circle whatever the end point.
    Click(50, 35, Qt::ShiftModifier);
    CSheet* board = doc->GetBoard().GetBoardSheet(top);
    ASSERT_EQ(board->GetCount(ID_INPUT_ARC), 1);
    EXPECT_TRUE(board->GetHeadArc()->IsCircle());
}

TEST_F(ViewInputTest, FloatingArcIgnoresMovesWithButtonOrModifier)
{
    view->OnViewCommand(ID_INPUT_ARC);
    Click(50, 25);
    Move(60, 25);
    Click(60, 25);
    ASSERT_NE(In().m_pFloatArc, nullptr);
    Move(50, 35);
    // End angle after a plain move, the reference for the moves below.
    const double end = In().m_pFloatArc->GetEndAngle();
    Move(40, 25, Qt::NoButton, Qt::ShiftModifier);
    Move(40, 24, Qt::NoButton, Qt::ControlModifier);
    // Moves with Shift, Ctrl or the right button held must all leave the end angle as it was.
    Move(41, 25, Qt::RightButton);
    EXPECT_EQ(In().m_pFloatArc->GetEndAngle(), end);
    Move(40, 25);
    // A plain move to a different point turns the end again.
    EXPECT_NE(In().m_pFloatArc->GetEndAngle(), end);
}

// --- Surface -----------------------------------------------------------------------------------------

TEST_F(ViewInputTest, TriangleClosesIntoASurface)
{
    // Once with a plain closing click and once with Ctrl held on it.
    for (bool ctrl : {false, true}) {
        SCOPED_TRACE(ctrl);
        // Clearing the sheet keeps the counts below to this pass alone.
        doc->GetBoard().GetBoardSheet(top)->DeleteContents();
        view->OnViewCommand(ID_INPUT_SUR);
        Click(20, 10);
        Move(40, 10);
        Click(40, 10);
        Move(30, 30);
        Click(30, 30);
        Move(20, 10);
        // The closing click lands back on the first vertex.
        Click(20, 10, ctrl ? Qt::ControlModifier : Qt::NoModifier);
        CSheet* board = doc->GetBoard().GetBoardSheet(top);
        ASSERT_EQ(board->GetCount(ID_INPUT_SUR), 1);
        // The outline's lines do not stay on the sheet once the surface is made.
        EXPECT_EQ(board->GetCount(ID_INPUT_LINE), 0);
        // Ctrl on the closing click must set bit 0x8000 of the surface type, and a plain click
        // must leave it clear.
        EXPECT_EQ((board->GetHeadSur()->GetType() & 0x8000) != 0, ctrl);
        EXPECT_FALSE(In().m_bInputBusy);
        EXPECT_TRUE(doc->Select().IsSelectionEmpty());
    }
}

TEST_F(ViewInputTest, OutlineInsideASurfaceBecomesItsCutOut)
{
    // Each point is a move and a click; lists repeat the first point last to close the outline.
    auto outline = [&](std::initializer_list<CDPoint> points) {
        view->OnViewCommand(ID_INPUT_SUR);
        for (const CDPoint& p : points) {
            Move(p.x, p.y);
            Click(p.x, p.y);
        }
    };
    // A rectangle covering x 10 to 60 and y 5 to 45.
    outline({{10, 5}, {60, 5}, {60, 45}, {10, 45}, {10, 5}});
    CSheet* board = doc->GetBoard().GetBoardSheet(top);
    ASSERT_EQ(board->GetCount(ID_INPUT_SUR), 1);
    // Only history entries added after this size belong to the inner outline.
    const std::size_t before = doc->Undo().GetUndoHistory().size();
    // A triangle wholly inside that rectangle.
    outline({{20, 10}, {30, 10}, {25, 20}, {20, 10}});
    // Still one surface: the inner outline joined the outer surface instead of making a second
    // one.
    EXPECT_EQ(board->GetCount(ID_INPUT_SUR), 1);
    const auto& history = doc->Undo().GetUndoHistory();
    ASSERT_GT(history.size(), before);
    // The last two steps: the surface before (3) and after (5).
    EXPECT_EQ(history.back(), 5u);
    bool sawBefore = false;
    // Scans only the entries added by the second outline.
    for (std::size_t i = before; i < history.size(); ++i)
        sawBefore = sawBefore || history[i] == 3u;
    EXPECT_TRUE(sawBefore);
}

// --- Cutter ------------------------------------------------------------------------------------------

TEST_F(ViewInputTest, CutterFirstClickOnALineSplitsItIntoAMove)
{
    // A 40 mm line along y = 20, stored straight on the top sheet.
    doc->GetBoard().GetBoardSheet(top)->StoreCopy(CLine(CDPoint(10, 20), CDPoint(50, 20), 20, 0));
    view->OnViewCommand(ID_INPUT_CUTTER);
    // The first cutter click lands in the middle of the line.
    Click(30, 20);
    // The cut pieces come out selected, and the command moves to kMoving.
    EXPECT_EQ(In().m_nCommand, board_input::kMoving);
    EXPECT_TRUE(In().m_bInputBusy);
    EXPECT_FALSE(doc->Select().IsSelectionEmpty());
}

TEST_F(ViewInputTest, CutterElsewhereStartsAPath)
{
    view->OnViewCommand(ID_INPUT_CUTTER);
    // Off any item the first click starts a cutter path and the command stays.
    Click(30, 30);
    EXPECT_EQ(In().m_nCommand, ID_INPUT_CUTTER);
    Click(30, 30); // no length: nothing
    EXPECT_EQ(In().m_nSegments, 0);
    Move(40, 30);
    Click(40, 30);
    EXPECT_EQ(In().m_nSegments, 1);
    // Cutter path segments go on the LAYER_MAX sheet.
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetCount(ID_INPUT_LINE), 1);
    // The history stays empty, so the cutter path added no undo step.
    EXPECT_TRUE(doc->Undo().GetUndoHistory().empty());
}

// --- Selection clicks and moves ------------------------------------------------------------------------

TEST_F(ViewInputTest, CtrlClickingTheLastSelectedItemAwayAsksForACommand)
{
    doc->GetBoard().GetBoardSheet(top)->StoreCopy(CLine(CDPoint(10, 20), CDPoint(50, 20), 20, 0));
    view->OnViewCommand(ID_INPUT_LINE);
    // With an input command current, Ctrl click selects the line and the command waits for a base
    // point.
    Click(30, 20, Qt::ControlModifier);
    ASSERT_FALSE(doc->Select().IsSelectionEmpty());
    EXPECT_EQ(In().m_nCommand, board_input::kMoveBase);
    // A second Ctrl click on the same line deselects it; an empty selection returns to the line
    // command.
    Click(30, 20, Qt::ControlModifier);
    EXPECT_TRUE(doc->Select().IsSelectionEmpty());
    EXPECT_EQ(In().m_nCommand, ID_INPUT_LINE);
    EXPECT_EQ(status.panes.value(0), QStringLiteral("コマンドを選択してください"));
}

TEST_F(ViewInputTest, CtrlClickWhileMovingDropsACopyPerClick)
{
    doc->GetBoard().GetBoardSheet(top)->StoreCopy(CLine(CDPoint(10, 20), CDPoint(20, 20), 20, 0));
    view->OnViewCommand(ID_INPUT_LINE);
    // Ctrl click selects the line; the plain click that follows sets the base point at the same
    // spot.
    Click(15, 20, Qt::ControlModifier);
    Click(15, 20); // base point
    ASSERT_EQ(In().m_nCommand, board_input::kMoving);
    Move(15, 30);
    // While moving, Ctrl click puts the original at y = 30 and switches to copying.
    Click(15, 30, Qt::ControlModifier);
    EXPECT_EQ(In().m_nCommand, board_input::kCopying);
    Move(15, 40);
    Click(15, 40);
    Move(15, 45);
    // Each plain click while copying drops one copy, here at y = 40 and y = 45.
    Click(15, 45);
    Key(Qt::Key_Escape);
    // The original moved to the Ctrl click, and one copy per later click.
    EXPECT_EQ(Lines(top), 3);
    CSheet* board = doc->GetBoard().GetBoardSheet(top);
    for (POSITION pos = board->GetFirstItemPos(KIND_LINE); pos;)
        EXPECT_NE(static_cast<CLine*>(board->GetNextItem(KIND_LINE, pos))->GetStartPoint().y, 20.0);
    // The move itself went into the history: undo brings the original back.
    ASSERT_TRUE(doc->Select().IsSelectionEmpty());
    // Three undos: the two copies and then the move.
    for (int i = 0; i < 3; ++i)
        doc->Undo().OnEditUndo();
    ASSERT_EQ(Lines(top), 1);
    EXPECT_EQ(board->GetHeadLine()->GetStartPoint(), CDPoint(10, 20));
}

// --- Drags, gestures, wheel ------------------------------------------------------------------------------

TEST_F(ViewInputTest, DragBeyondEightPixelsStartsRangeSelection)
{
    view->OnViewCommand(ID_INPUT_LINE);
    const QPoint p = Pixel(50, 25);
    Send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    // Eight pixels on each axis does not start a drag, so the check is not on straight distance:
    // √128 ≈ 11.3 exceeds 8.
    MovePixel(p + QPoint(8, 8), Qt::LeftButton);
    EXPECT_EQ(In().m_nCommand, ID_INPUT_LINE);
    // Nine pixels on one axis alone does start it.
    MovePixel(p + QPoint(9, 0), Qt::LeftButton);
    EXPECT_EQ(In().m_nCommand, ID_RANGE_SELECT);
    EXPECT_EQ(status.panes.value(0), QStringLiteral("選択範囲を指定します"));
    // An empty range returns to the command that was current before the drag.
    Send(QEvent::MouseButtonRelease, p + QPoint(9, 0), Qt::LeftButton, Qt::NoButton);
    // Nothing was inside: back to the input command.
    EXPECT_EQ(In().m_nCommand, ID_INPUT_LINE);
}

TEST_F(ViewInputTest, TwoButtonGesturesChooseTheZoomModes)
{
    struct Row
    {
        QPoint offset;
        int mode;
        const char* prompt;
    };
    // The mode follows the direction of the move with both buttons held: up-left, down-right, or
    // straight up or down.
    const Row rows[] = {{{-11, -21}, 1, "拡大表示します"},
                        {{11, 21}, 7, "表示範囲を指定します"},
                        {{0, 50}, 8, "図面のセンター移動"},
                        {{0, -50}, 8, "図面のセンター移動"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        view->OnViewCommand(ID_INPUT_LINE);
        const QPoint p = Pixel(50, 25);
        Send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        // Right press while left is still held starts a two-button gesture.
        Send(QEvent::MouseButtonPress, p, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
        // The move is made with both buttons still held.
        MovePixel(p + row.offset, Qt::LeftButton | Qt::RightButton);
        EXPECT_EQ(In().m_nCommand, row.mode);
        EXPECT_EQ(status.panes.value(0), QString::fromUtf8(row.prompt));
        // Left released first, so this release still reports the right button held.
        Send(QEvent::MouseButtonRelease, p + row.offset, Qt::LeftButton, Qt::RightButton);
        Send(QEvent::MouseButtonRelease, p + row.offset, Qt::RightButton, Qt::NoButton);
        // After both releases the command must be above 9, past every gesture mode listed above.
        EXPECT_GT(In().m_nCommand, 9);
        // Restores the whole board so each row starts from the same view.
        view->WholeView();
    }
}

TEST_F(ViewInputTest, CtrlWheelOutsideTheClientZoomsAboutTheCentre)
{
    view->show();
    // Shown and laid out first, so the zoom can bring up the scroll bars.
    QApplication::processEvents();
    view->ZoomAt(CPoint(3000, 2000), 3.0, false);
    QApplication::processEvents();
    QScrollBar* bar = view->verticalScrollBar();
    // The event below is aimed at the scroll bar, so it must be shown.
    ASSERT_TRUE(bar->isVisible());
    const QRectF before = view->VisibleLogical();
    // Over the scroll bar, outside the client area.
    QWheelEvent event(QPointF(2, 10), QPointF(bar->mapToGlobal(QPoint(2, 10))), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    // Sent to the scroll bar, not the viewport, so the cursor is outside the client area.
    QApplication::sendEvent(bar, &event);
    const QRectF after = view->VisibleLogical();
    EXPECT_LT(after.width(), before.width());
    // The centre must hold to within 1% of the old width and height.
    EXPECT_NEAR(after.center().x(), before.center().x(), before.width() * 0.01);
    EXPECT_NEAR(after.center().y(), before.center().y(), before.height() * 0.01);
}

TEST_F(ViewInputTest, ImpossibleEventOrdersPlaceNothing)
{
    view->OnViewCommand(ID_INPUT_LINE);
    const QPoint p = Pixel(20, 20);
    // Release and double click with no press, wheel with both buttons.
    Send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    Send(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    Send(QEvent::MouseButtonRelease, p, Qt::RightButton, Qt::NoButton);
    Send(QEvent::MouseButtonRelease, p, Qt::MiddleButton, Qt::NoButton);
    // A wheel turn reporting both buttons held.
    QWheelEvent wheel(QPointF(p), QPointF(view->viewport()->mapToGlobal(p)), QPoint(), QPoint(0, 120),
                      Qt::LeftButton | Qt::RightButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
    // A click off the board.
    Click(-50, -50);
    Move(-40, -50);
    Click(-40, -50);
    Key(Qt::Key_Escape);
    EXPECT_TRUE(doc->Select().IsSelectionEmpty());
    EXPECT_FALSE(In().m_bInputBusy);
    // The stray events must not have dropped a via either.
    EXPECT_EQ(Vias(), 0);
}

// --- Focus and scrolling -----------------------------------------------------------------------------------

TEST_F(ViewInputTest, ClickRightAfterFocusPlacesNothing)
{
    view->OnViewCommand(ID_INPUT_LAND);
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    // Focus out and back in, as when the window is activated again.
    QApplication::sendEvent(view.get(), &out);
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(view.get(), &in);
    // The first click after regaining focus is swallowed.
    Click(20, 20);
    EXPECT_FALSE(In().m_bInputBusy);
    // Gives the focus guard's timer time to run before the wait below.
    QTest::qWait(150);
    // A loaded machine may deliver the timer late.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !In().m_bIgnoreLeft; }, 2000));
    // The guard is off, so this click starts the land.
    Click(20, 20);
    EXPECT_TRUE(In().m_bInputBusy);
    Move(30, 20);
    Click(30, 20);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(top)->GetCount(ID_INPUT_LAND), 1);
}

TEST_F(ViewInputTest, RangeRectangleKeepsItsBoardCornersWhileScrolling)
{
    view->show();
    QApplication::processEvents();
    // Zoomed so the view can scroll during the drag.
    view->ZoomAt(CPoint(5000, 2500), 3.0, false);
    QApplication::processEvents();
    view->OnViewCommand(ID_INPUT_LINE);
    const QPoint p = Pixel(50, 25);
    // Cleared directly so the press is not taken by the focus guard.
    In().m_bIgnoreLeft = false;
    Send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    // Forty pixels is beyond the drag threshold, so range selection starts.
    MovePixel(p + QPoint(40, 30), Qt::LeftButton);
    ASSERT_EQ(In().m_nCommand, ID_RANGE_SELECT);
    // Board point under the stored press pixel before scrolling.
    const CDPoint anchor = view->DeviceToBoard(In().m_ptPress);
    view->ScrollLine(1, 1);
    QApplication::processEvents();
    // The stored press pixel is moved with the scroll, so it still maps to the same board point.
    const CDPoint after = view->DeviceToBoard(In().m_ptPress);
    EXPECT_NEAR(after.x, anchor.x, 0.05);
    EXPECT_NEAR(after.y, anchor.y, 0.05);
    // The press pixel itself must differ from where the button went down.
    EXPECT_NE(QPoint(In().m_ptPress.x, In().m_ptPress.y), p);
}

} // namespace

namespace {

TEST_F(ViewInputTest, DoubleClickIsNeverAlsoAPress)
{
    view->OnViewCommand(ID_INPUT_LAND);
    const QPoint p = Pixel(20, 20);
    Send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    // Press and release start a floating land.
    Send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(In().m_bInputBusy);
    // A double click reaches the view with no press before it, as Qt sends after a quick second
    // click.
    Send(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    // The floating land went; nothing was placed by the second click.
    EXPECT_FALSE(In().m_bInputBusy);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(top)->GetCount(ID_INPUT_LAND), 0);
    EXPECT_TRUE(doc->Select().IsSelectionEmpty());
}

TEST_F(ViewInputTest, MiddleClickStepsTheLockWhenTheProfileSaysSo)
{
    // The profile setting enables lock stepping on the middle button.
    profile.SetInt("Line", "MidLineLock", 1);
    view->OnViewCommand(ID_INPUT_LINE);
    Click(20, 20);
    const int lock = In().m_nLockMode;
    const QPoint p = Pixel(25, 20);
    Send(QEvent::MouseButtonPress, p, Qt::MiddleButton, Qt::MiddleButton);
    Send(QEvent::MouseButtonRelease, p, Qt::MiddleButton, Qt::NoButton);
    // The lock cycles through three modes, so 2 goes back to 0.
    EXPECT_EQ(In().m_nLockMode, (lock + 1) % 3);
    // With Ctrl held at the release nothing happens.
    Send(QEvent::MouseButtonPress, p, Qt::MiddleButton, Qt::MiddleButton);
    // Ctrl is held only at the release, and the lock must stay where it is.
    Send(QEvent::MouseButtonRelease, p, Qt::MiddleButton, Qt::NoButton, Qt::ControlModifier);
    EXPECT_EQ(In().m_nLockMode, (lock + 1) % 3);
}

TEST_F(ViewInputTest, RightClickWithNothingFloatingShowsTheInputPopup)
{
    view->OnViewCommand(ID_INPUT_CUTTER);
    // The line is stored after the command starts, on the LAYER_MAX sheet.
    doc->GetBoard().GetBoardSheet(LAYER_MAX)->StoreCopy(CLine(CDPoint(10, 10), CDPoint(20, 10), 0, 0));
    // Nothing floats, so the right click opens the input popup, which InputView records.
    RightClick(40, 40);
    ASSERT_EQ(V().popups.size(), 1u);
    EXPECT_TRUE(V().popups.back().contains(QStringLiteral("カッター編集")));
}

TEST_F(ViewInputTest, WheelTurnsASelectionByThirtyDegrees)
{
    doc->GetBoard().GetBoardSheet(top)->StoreCopy(CLine(CDPoint(20, 20), CDPoint(30, 20), 20, 0));
    view->OnViewCommand(ID_INPUT_LAND);
    Click(25, 20, Qt::ControlModifier);
    // On failure, prints the command, the busy flag and the current layer.
    ASSERT_FALSE(doc->Select().IsSelectionEmpty())
        << In().m_nCommand << " " << In().m_bInputBusy << " " << doc->GetBoard().GetCurrentLayer();
    // One notch with no modifier turns the selection.
    Wheel(Pixel(25, 20), 120, Qt::NoModifier);
    // The selected line is read from the top layer's selection sheet.
    CLine* line = doc->GetBoard().GetSelectionSheet(top)->GetHeadLine();
    ASSERT_NE(line, nullptr);
    const CDPoint s = line->GetStartPoint();
    const CDPoint e = line->GetEndPoint();
    const double angle = std::atan2(e.y - s.y, e.x - s.x) * 180.0 / 3.14159265358979;
    // fabs because the test does not fix the direction of the turn.
    EXPECT_NEAR(std::fabs(angle), 30.0, 1e-6);
}

// Draws a chained line and saves the view (to VELTA_INPUT_PNG when set, to look at it under Xvfb
// with QT_QPA_PLATFORM=xcb, or offscreen); the floating segment shows beside the fixed ones.
TEST_F(ViewInputTest, ChainedLineScreenshot)
{
    // Removed at the end of the test; used only when the environment variable is unset.
    QTemporaryDir temporary;
    QString out = qEnvironmentVariable("VELTA_INPUT_PNG");
    if (out.isEmpty())
        out = temporary.filePath("chain.png");
    view->show();
    QApplication::processEvents();
    // Showing the view gives it the focus, which is no click bringing it back: clicks count at once.
    ASSERT_FALSE(In().m_bIgnoreLeft);
    view->OnViewCommand(ID_INPUT_LINE);
    Click(20, 15);
    Move(45, 15);
    Click(45, 15);
    Move(45, 35);
    Click(45, 35);
    Move(70, 40);
    QApplication::processEvents();
    // Grabs the whole view, not just its viewport.
    const QImage before = view->grab().toImage();
    EXPECT_TRUE(before.save(out));
    // Only the two fixed segments count; the floating one is not on the sheet.
    EXPECT_EQ(Lines(top), 2);
    // The floating segment follows the cursor: moving it changes the picture.
    Move(70, 10);
    QApplication::processEvents();
    // Moving the cursor far away must change the grabbed picture.
    EXPECT_NE(view->grab().toImage(), before);
}

} // namespace
