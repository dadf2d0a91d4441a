// Document changes reaching the board view, and what activating a board window refreshes.

#include "document/toolbar/ToolBarState.h"
#include "tests/app/ViewEditFixture.h"

#include <QApplication>

namespace {

struct ViewUpdateTest : ViewEditFixture
{
    // The rectangles painted for a change, after the paint events ran.
    std::vector<QRect> PaintedFor(UpdateHint hint, const CDRect* area, CItemBase* object)
    {
        view->show();
        QApplication::processEvents();
        view->painted.clear();
        view->OnUpdate(hint, area, object);
        QApplication::processEvents();
        return view->painted;
    }
};

TEST_F(ViewUpdateTest, AnItemRepaintsItsOwnBoundsAndNoObjectEverything)
{
    CLine* line = AddLine(top, CDPoint(20, 20), CDPoint(30, 20));
    const std::vector<QRect> item = PaintedFor(UpdateHint::RepaintItem, nullptr, line);
    ASSERT_FALSE(item.empty());
    const QRect client = view->viewport()->rect();
    EXPECT_TRUE(item.front().contains(Pixel(25, 20)));
    EXPECT_LT(item.front().width(), client.width() / 2);
    const std::vector<QRect> all = PaintedFor(UpdateHint::RepaintAll, nullptr, nullptr);
    ASSERT_FALSE(all.empty());
    EXPECT_GE(all.front().width(), client.width() - 1);
    // An area hint repaints the rectangle the document names.
    const CDRect area(60, 10, 70, 20);
    const std::vector<QRect> part = PaintedFor(UpdateHint::RepaintArea, &area, nullptr);
    ASSERT_FALSE(part.empty());
    EXPECT_TRUE(part.front().contains(Pixel(65, 15)));
    EXPECT_FALSE(part.front().contains(Pixel(25, 20)));
}

TEST_F(ViewUpdateTest, BoardSizeHintResizesTheScrollableBoard)
{
    doc->GetBoard().SetBoardSize(CDSize(400.0, 50.0));
    view->OnUpdate(UpdateHint::ResizeBoard, nullptr, nullptr);
    // The whole wider board fits the view now.
    EXPECT_GE(view->VisibleLogical().width(), 400.0 * doc->GetBoard().GetCoordScale() - 1.0);
    EXPECT_GE(doc->GetViewRect().Width(), 399.0);
}

TEST_F(ViewUpdateTest, ActivationRefillsTheCombosAndWatchesTheNetFile)
{
    view->OnActivateView(false);
    EXPECT_FALSE(In().m_bNetTimer);
    view->OnViewCommand(ID_INPUT_VIA);
    view->OnActivateView(true);
    EXPECT_TRUE(In().m_bNetTimer);
    EXPECT_FALSE(doc->ToolBar().IsTurretMode()); // the via combo in via input
    // Without nets there is nothing to draw: the nets' display goes off.
    EXPECT_FALSE(In().m_bShowNets);
    view->OnViewCommand(ID_INPUT_LINE);
    view->OnActivateView(true);
    EXPECT_TRUE(doc->ToolBar().IsTurretMode());
}

} // namespace
