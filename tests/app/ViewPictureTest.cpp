// The board view keeps the board as it last drew it and draws again only what went stale: after
// each change the window must hold the same pixels as a drawing of the whole board afresh.

#include "app/ViewDrawing.h"
#include "document/UpdateHint.h"
#include "model/items/Line.h"
#include "model/sheet/Sheet.h"
#include "tests/app/ViewFixture.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>

#include <functional>

namespace {

struct ViewPictureTest : ViewFixture
{
    void SetUp() override
    {
        ViewFixture::SetUp();
        tagGRID grid;
        grid.xPitch = grid.yPitch = 2.54;
        grid.marked = 1;
        doc->GetBoard().SetGrid(0, grid);
        doc->GetBoard().SetCurrentGrid(0);
        sheet = doc->GetBoard().GetBoardSheet(0);
        for (int i = 0; i < 12; ++i)
            lines.push_back(static_cast<CLine*>(
                sheet->StoreCopy(CLine(CDPoint(5.0 + 7.0 * i, 5), CDPoint(8.0 + 7.0 * i, 40), 30, 0))));
        view->show();
        QApplication::processEvents();
    }
    // The board drawn whole into a new image, as the view's mapping shows it.
    QImage Afresh()
    {
        QImage image(view->viewport()->size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        platform::QPainterDrawContext dc(&painter, platform::QPainterDrawContext::Batched);
        view->PrepareDC(dc);
        view->Drawing().DrawBoard(dc);
        return image;
    }
    // The window after the paints the change asked for, then after a paint of all of it.
    void ExpectAsAfresh(const char* what)
    {
        QApplication::processEvents();
        const QImage expected = Afresh();
        EXPECT_TRUE(Grab() == expected) << what;
    }

    CSheet* sheet = nullptr;
    std::vector<CLine*> lines;
};

TEST_F(ViewPictureTest, WhatTheWindowKeepsIsWhatADrawingAfreshShows)
{
    ExpectAsAfresh("first paint");
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"an item moved, its old and new places repainted",
         [&] {
             const CDRect before = lines[3]->GetBoundingRect();
             lines[3]->Offset(CDPoint(1.5, 2.0));
             lines[3]->TellSheetsMoved();
             view->OnUpdate(UpdateHint::RepaintArea, &before, nullptr);
             view->OnUpdate(UpdateHint::RepaintItem, nullptr, lines[3]);
         }},
        {"an item taken off, its place repainted",
         [&] {
             const CDRect area = lines[5]->GetBoundingRect();
             sheet->DeleteItem(lines[5]);
             view->OnUpdate(UpdateHint::RepaintArea, &area, nullptr);
         }},
        {"an item stored with no repaint asked for",
         [&] { sheet->StoreCopy(CLine(CDPoint(40, 45), CDPoint(90, 45), 30, 0)); }},
        {"the layer's colour changed", [&] { sheet->GetLayerPoint()->color = RGB(0, 200, 255); }},
        {"zoomed in", [&] { view->ZoomAt(CPoint(5000, 2500), 3.0, false); }},
        {"scrolled by a line",
         [&] { view->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd); }},
        {"scrolled back by a line",
         [&] { view->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub); }},
        {"the whole board again", [&] { view->OnViewCommand(ID_ZOOM_WHOLE); }},
        {"a rubber rectangle over the board and away again",
         [&] {
             view->DrawFocusRect(100, 100, 300, 200);
             QApplication::processEvents();
             view->DrawFocusRect(100, 100, 300, 200);
         }},
    };
    for (const auto& [what, change] : changes) {
        change();
        ExpectAsAfresh(what);
    }
}

} // namespace
