// The board view's scroll bars on a shown window: which bars show, the steps of their actions,
// 32-bit thumb positions, and the strip painted after a scroll.

#include "tests/app/ViewFixture.h"

#include "model/items/Line.h"

#include <QApplication>
#include <QScrollBar>

#include <cstdlib>

namespace {

struct ViewScrollTest : ViewFixture
{
    void SetUp() override
    {
        ViewFixture::SetUp();
        view->show();
        QApplication::processEvents();
    }
};

TEST_F(ViewScrollTest, BarsOnlyWhenNeeded)
{
    tagGRID grid;
    grid.xPitch = grid.yPitch = 1.0;
    doc->GetBoard().SetGrid(0, grid);
    doc->GetBoard().SetCurrentGrid(0);
    doc->GetBoard().GetBoardSheet(0)->StoreCopy(CLine(CDPoint(20, 30), CDPoint(80, 30), 20, 0));
    doc->GetBoard().GetBoardSheet(1)->StoreCopy(CLine(CDPoint(50, 20), CDPoint(50, 40), 20, 0));
    // Both bars are expected hidden before any zoom, with the view shown at its first scale.
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(view->verticalScrollBar()->isVisible());
    // Zooming by 3.0 about device point (5000, 2500) must bring up both bars, and the horizontal
    // bar's range and the viewport's size must match what the view state holds, so the state and
    // the Qt bars agree.
    view->ZoomAt(CPoint(5000, 2500), 3.0, false);
    QApplication::processEvents();
    ASSERT_TRUE(view->horizontalScrollBar()->isVisible());
    ASSERT_TRUE(view->verticalScrollBar()->isVisible());
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), view->State().MaxScrollX());
    EXPECT_EQ(view->viewport()->width(), view->State().ClientWidth());
    EXPECT_EQ(view->viewport()->height(), view->State().ClientHeight());
    // VELTA_VIEW_PNG=file saves the window with its bars, to look at.
    if (const char* out = std::getenv("VELTA_VIEW_PNG"))
        view->grab().save(QString::fromLocal8Bit(out));
    // WholeView goes back to a scale at which the horizontal bar hides again.
    view->WholeView();
    QApplication::processEvents();
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
}

TEST_F(ViewScrollTest, ActionsTakeTheViewsSteps)
{
    view->ZoomAt(CPoint(5000, 2500), 3.0, false);
    QScrollBar* bar = view->horizontalScrollBar();
    const int before = view->State().ScrollX();
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // One single step moves the state by exactly LineStep(false), the same step the view uses for
    // this bar.
    EXPECT_EQ(view->State().ScrollX(), before + view->State().LineStep(false));
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    // A page back clamps at zero. For example, with before 0, a line step of 10 and a page step of
    // 100, the expected value is max(0, -90) = 0, not -90.
    EXPECT_EQ(view->State().ScrollX(),
              std::max(0, before + view->State().LineStep(false) - view->State().PageStep(false)));
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(view->State().ScrollX(), view->State().MaxScrollX());
    EXPECT_EQ(bar->value(), view->State().MaxScrollX());
}

// A maximum above 100000 is past the 16-bit limit of 65535, so the dropped thumb's value must
// reach the state unchanged rather than cut down.
TEST_F(ViewScrollTest, ThumbBeyond16BitsLandsTrue)
{
    view->ZoomAt(CPoint(5000, 2500), 200.0, false);
    QScrollBar* bar = view->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 100000);
    // Holding the slider down while setting its position, then releasing it, stands for a drag of
    // the thumb.
    bar->setSliderDown(true);
    bar->setSliderPosition(100000);
    bar->setSliderDown(false);
    EXPECT_EQ(view->State().ScrollX(), 100000);
}

TEST_F(ViewScrollTest, ScrollingPaintsOnlyTheExposedStrip)
{
    view->ZoomAt(CPoint(5000, 2500), 3.0, false);
    QApplication::processEvents();
    // The paints left over from the zoom have already run, so only the scroll's own paints are
    // recorded.
    view->painted.clear();
    view->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QApplication::processEvents();
    ASSERT_FALSE(view->painted.empty());
    const int step = view->State().LineStep(false);
    // Each painted rectangle may be at most the step plus 2 pixels wide. With a step of 30, a
    // width of 32 passes, while a repaint of the whole viewport fails and prints its x and width.
    for (const QRect& r : view->painted)
        EXPECT_LE(r.width(), step + 2) << r.x() << "," << r.width();
}

TEST_F(ViewScrollTest, CursorGoesToTheLogicalPoint)
{
    const QPoint centre = view->viewport()->mapToGlobal(QPoint(500, 250));
    QCursor::setPos(centre);
    QApplication::processEvents();
    // The test stops here where the platform cannot move the pointer, since the checks below read
    // it back.
    ASSERT_EQ(QCursor::pos(), centre) << "the test platform moves the pointer";
    EXPECT_TRUE(view->MoveCursorToPoint(CPoint(2000, 1000)));
    EXPECT_EQ(view->CursorPos(), QPoint(200, 400));
    // Outside the board the point is clamped to it.
    EXPECT_TRUE(view->MoveCursorToPoint(CPoint(-500, -500)));
    // The point outside the board is clamped, so the cursor lands at (0, 500).
    EXPECT_EQ(view->CursorPos(), QPoint(0, 500));
}

} // namespace
