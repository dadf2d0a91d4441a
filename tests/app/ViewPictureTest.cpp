// The board view keeps the board as it last drew it and draws again only what went stale: after
// each change the window must hold the same pixels as a drawing of the whole board afresh.

#include "app/MainFrame.h"
#include "app/ViewDrawing.h"
#include "dialogs/DlgLayerMove.h"
#include "document/UpdateHint.h"
#include "document/board/Board.h"
#include "document/select/Selection.h"
#include "libui/DialogBuilder.h"
#include "libui/DlgPointIn.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/sheet/Sheet.h"
#include "tests/app/UserFixture.h"
#include "tests/app/ViewFixture.h"
#include "tests/support/PlacedResistor.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Named: the unity build puts this file beside others with helpers of the same names.
namespace view_picture {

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

// The same on the program's window: each edit a user makes there, through the menus, the keys, the
// mouse and the dialogs, repaints what the document says it changed, and the window then shows
// what a drawing of the whole board afresh shows.
constexpr int kTop = 0;
constexpr int kBottom = 1;
const CDPoint kR1(30.48, 30.48);
const CDPoint kVia(60.96, 20.32);
const CDPoint kTrack[2] = {CDPoint(20.32, 50.8), CDPoint(45.72, 50.8)};
const CDPoint kTrackMiddle((kTrack[0].x + kTrack[1].x) / 2, kTrack[0].y);
const CDPoint kEmpty(81.28, 71.12);

class WindowPictureTest : public apptest::InstalledUserFixture
{
protected:
    void Pick(const CDPoint& at)
    {
        ClickAt(at, Qt::LeftButton, Qt::ControlModifier);
        ASSERT_FALSE(Doc()->Select().IsSelectionEmpty()) << "nothing picked at " << at.x << "," << at.y;
    }
    // Where R1's first pad is now.
    CDPoint R1() const
    {
        CSheet* parts = Doc()->GetBoard().GetBoardSheet(LAYER_MAX);
        for (POSITION pos = parts->GetFirstPartPos(); pos;)
            if (CPart* part = parts->GetNextPart(pos); part->GetRefName() == "R1")
                return part->GetOrg();
        ADD_FAILURE() << "R1 is not on the board";
        return kEmpty;
    }
    void Menu(const char* item) { ASSERT_TRUE(Choose("編集", item)) << "編集 > " << item; }
    // 数値入力 from the menu: relative millimetres, OK.
    void TypedMove(const char* vector)
    {
        bool filled = false;
        WhenDialog([&](QDialog* d) {
            QTest::mouseClick(FindControl<QRadioButton>(d, CDlgPointIn::IdRelative), Qt::LeftButton);
            QTest::mouseClick(FindControl<QRadioButton>(d, CDlgPointIn::IdMillimetre), Qt::LeftButton);
            TypeInto(FindControl<QComboBox>(d, CDlgPointIn::IdPosition)->lineEdit(), vector);
            Click(d, CDialogBuilder::IdOk);
            filled = !d->isVisible();
        });
        Menu("数値入力...");
        EXPECT_TRUE(opened && filled) << "the typed move was not taken";
    }
    // レイヤ移動／コピー to the given layer number, OK.
    void LayerMove(const char* target)
    {
        bool filled = false;
        WhenDialog([&](QDialog* d) {
            FindControl<QLineEdit>(d, CDlgLayerMove::IdTarget)->setText(target);
            Click(d, CDialogBuilder::IdOk);
            filled = !d->isVisible();
        });
        Menu("レイヤ移動／コピー...");
        EXPECT_TRUE(opened && filled) << "the layer move was not taken";
    }

    void SetUp() override
    {
        InstalledUserFixture::SetUp();
        folder = root / "projects" / "picture";
        file = folder / "picture.vbd";
        apptest::MakeBoard(folder, file.filename().string(), 0, [](CVELTADoc& doc) {
            Board& b = doc.GetBoard();
            b.GetBoardSheet(LAYER_MAX)->NewPart(
                testing_support::PlacedResistor(b.GetLayerStack(), kR1, "R1", {kTop, kBottom}));
            b.GetBoardSheet(LAYER_MAX)->NewVia(kVia, 1, 0);
            b.GetBoardSheet(kTop)->NewLine(kTrack[0], kTrack[1], b.GetDefaultLineTurret(), 0);
            b.GetBoardSheet(kBottom)->NewLine(kVia, kEmpty, b.GetDefaultLineTurret(), 0);
        });
        ASSERT_NO_FATAL_FAILURE(OpenBoardWindow(file));
    }
    // The board drawn whole into a new image, as the view's mapping shows it.
    QImage Afresh() const
    {
        CVELTAView* view = View();
        QImage image(view->viewport()->size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        platform::QPainterDrawContext dc(&painter, platform::QPainterDrawContext::Batched);
        view->PrepareDC(dc);
        view->Drawing().DrawBoard(dc);
        return image;
    }
    // What the window shows once the events the edit left are handled, as the window system
    // paints it (only what went stale drawn again).
    QImage Shown() const
    {
        QApplication::processEvents();
        QApplication::processEvents();
        return View()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    std::filesystem::path folder;
    std::filesystem::path file;
};

TEST_F(WindowPictureTest, EachEditOfTheWindowShowsWhatADrawingAfreshShows)
{
    // The picture is kept from the first paint on.
    EXPECT_TRUE(Shown() == Afresh()) << "first paint";
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"the track picked", [this] { Pick(kTrackMiddle); }},
        {"the track moved and dropped",
         [this] {
             ClickAt(kEmpty);
             ClickAt(CDPoint(kEmpty.x, kEmpty.y - 5.08));
         }},
        {"the move undone", [this] { Key(Qt::Key_Z, Qt::ControlModifier); }},
        {"the move done again", [this] { Key(Qt::Key_Y, Qt::ControlModifier); }},
        {"the via deleted",
         [this] {
             Pick(kVia);
             Key(Qt::Key_Delete);
         }},
        {"the delete undone", [this] { Key(Qt::Key_Z, Qt::ControlModifier); }},
        {"the via copied, pasted and dropped",
         [this] {
             Pick(kVia);
             Key(Qt::Key_C, Qt::ControlModifier);
             Key(Qt::Key_V, Qt::ControlModifier);
             ClickAt(CDPoint(kVia.x + 7.62, kVia.y + 10.16));
             Key(Qt::Key_Escape);
         }},
        {"the part moved by a typed vector",
         [this] {
             Pick(kR1);
             TypedMove("2.54,5.08");
         }},
        {"the typed move ended", [this] { Key(Qt::Key_Escape); }},
        {"the part flipped",
         [this] {
             Pick(R1());
             Menu("左右反転");
             Key(Qt::Key_Escape);
         }},
        {"the part turned",
         [this] {
             Pick(R1());
             Menu("回転");
             Key(Qt::Key_Escape);
         }},
        {"the track moved to another layer",
         [this] {
             Pick(CDPoint(kTrackMiddle.x, kTrackMiddle.y - 5.08));
             LayerMove("2");
         }},
        {"the bottom track given another aperture",
         [this] {
             ChooseLayer(kBottom);
             Pick(CDPoint((kVia.x + kEmpty.x) / 2, (kVia.y + kEmpty.y) / 2));
             PickInList(frame->TurretCombo(), frame->TurretCombo()->findData(19));
             Key(Qt::Key_Escape);
         }},
        {"the aperture change undone", [this] { Key(Qt::Key_Z, Qt::ControlModifier); }},
    };
    for (const auto& [what, edit] : edits) {
        ASSERT_NO_FATAL_FAILURE(edit()) << what;
        EXPECT_TRUE(Shown() == Afresh()) << what;
    }
}

} // namespace view_picture
