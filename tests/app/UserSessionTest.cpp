// A user's session on the real window: mouse events sent to the board view, keys typed into
// whatever has the focus, menus chosen by their labels from the menu bar and the view's pop-up
// menus, dialogs and tool-bar combos answered and left as a user leaves them.

#include "app/BoardInput.h"
#include "app/ChildFrame.h"
#include "app/VELTAView.h"
#include "dialogs/DlgFind.h"
#include "document/select/GridSnap.h"
#include "document/select/Selection.h"
#include "document/undo/UndoStore.h"
#include "libui/DialogBuilder.h"
#include "libui/DlgLayerSel.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Sur.h"
#include "model/items/Via.h"
#include "model/sheet/Sheet.h"
#include "platform/qt/QtMessages.h"
#include "platform/qt/QtText.h"
#include "tests/app/UserFixture.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using namespace apptest;

class UserSessionTest : public UserFixture
{
protected:
    void SetUp() override
    {
        UserFixture::SetUp();
        // The board in a window of its own at the size below: the clicks meet the grid as the
        // session expects (the corner of the trimmed lines lies on the cutter path).
        profile.SetInt("Sheet", "DispMax", 0);
        Start();
        frame->resize(1000, 750);
        frame->show();
        QApplication::processEvents();
        ASSERT_NE(OpenBoardFile("session.vbd", 0), nullptr);
        doc = frame->ActiveDocument();
        view = frame->ActiveChild()->GetView();
        // The window manager brings the new window forward; the board has the focus.
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        ASSERT_EQ(QApplication::focusWidget(), view);
    }

    QPoint At(double x, double y) const
    {
        const CPoint p = view->BoardToDevice(CDPoint(x, y));
        return QPoint(p.x, p.y);
    }
    // The board point a click at (x, y) reaches, before snapping.
    CDPoint Board(double x, double y) const
    {
        const QPoint p = At(x, y);
        return view->DeviceToBoard(CPoint(p.x(), p.y()));
    }
    void Move(double x, double y) { QTest::mouseMove(view->viewport(), At(x, y)); }
    void ClickAt(double x, double y, Qt::MouseButton button = Qt::LeftButton,
                 Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Move(x, y);
        QTest::mouseClick(view->viewport(), button, mods, At(x, y));
    }
    // Chooses a layer in the tool bar's layer combo as a user does.
    void ChooseLayer(int layer) { PickInList(frame->LayerCombo(), frame->LayerCombo()->findData(layer)); }
    // Opens a tool-bar combo's list with a click and closes it with Esc.
    static void DismissCombo(QComboBox* combo)
    {
        QTest::mouseClick(combo, Qt::LeftButton);
        ASSERT_EQ(QApplication::activePopupWidget(), combo->view()->window());
        QTest::keyClick(combo->view(), Qt::Key_Escape);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
    // The board's item counts on the layers used here: lines, lands, texts, surfaces, vias.
    std::vector<int> Counts()
    {
        std::vector<int> counts;
        for (int layer = 0; layer < LAYER_MAX; ++layer)
            for (int kind : {KIND_LINE, KIND_LAND, KIND_TEXT, KIND_SUR, KIND_ARC})
                counts.push_back(Count(layer, kind));
        counts.push_back(Count(LAYER_MAX, KIND_VIA));
        counts.push_back(Count(LAYER_MAX, KIND_PART));
        return counts;
    }
    int Count(int layer, int kind) { return doc->GetBoard().GetBoardSheet(layer)->GetKindCount(kind); }

    CVELTADoc* doc = nullptr;
    CVELTAView* view = nullptr;
};

TEST_F(UserSessionTest, DrawEditAndUndoEverything)
{
    BoardInput& in = view->Input();
    auto count = [this](int layer, int kind) { return Count(layer, kind); };
    const int top = doc->GetBoard().GetCurrentLayer();
    // A chained line: a second click on the end of the first segment drops a via and takes the
    // line over to the other wiring layer; a right click ends it.
    ASSERT_TRUE(Choose("入力", "ライン"));
    ClickAt(10, 10);
    ClickAt(30, 10);
    ClickAt(30, 10);
    ClickAt(30, 30);
    ClickAt(30, 30, Qt::RightButton);
    const int other = doc->GetBoard().GetCurrentLayer();
    ASSERT_NE(other, top);
    EXPECT_EQ(count(top, KIND_LINE), 1);
    EXPECT_EQ(count(other, KIND_LINE), 1);
    EXPECT_EQ(count(LAYER_MAX, KIND_VIA), 1);
    EXPECT_FALSE(in.m_bInputBusy);
    // The status text gives the length of the selected line.
    ClickAt(20, 10, Qt::LeftButton, Qt::ControlModifier);
    Move(21, 11);
    EXPECT_TRUE(frame->StatusPaneText(1).endsWith("Len = 20.320")) << frame->StatusPaneText(1).toStdString();
    Key(Qt::Key_Escape);
    EXPECT_TRUE(doc->Select().IsSelectionEmpty());

    // A via: the first click takes it up, each further click places one. While one floats, the
    // other inputs and undo wait; Esc drops it.
    ASSERT_TRUE(Choose("入力", "ビア"));
    ClickAt(50, 10);
    ClickAt(50, 10);
    EXPECT_EQ(count(LAYER_MAX, KIND_VIA), 2);
    EXPECT_FALSE(Choose("入力", "ライン"));
    EXPECT_FALSE(Choose("編集", "元に戻す"));
    Key(Qt::Key_Escape);
    EXPECT_EQ(count(LAYER_MAX, KIND_VIA), 2);
    EXPECT_TRUE(doc->Select().IsSelectionEmpty());
    EXPECT_TRUE(MenuItem("編集", "元に戻す")->isEnabled());

    // A surface and a cut-out drawn inside it.
    ASSERT_TRUE(Choose("入力", "面"));
    for (auto [x, y] : {std::pair{10, 40}, {40, 40}, {40, 70}, {10, 70}, {10, 40}})
        ClickAt(x, y);
    for (auto [x, y] : {std::pair{20, 50}, {30, 50}, {30, 60}, {20, 60}, {20, 50}})
        ClickAt(x, y);
    ASSERT_EQ(count(other, KIND_SUR), 1);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(other)->GetHeadSur()->GetWndCount(), 1);
    EXPECT_EQ(count(other, KIND_LINE), 1);

    // A text on the first wiring layer, chosen in the layer combo.
    ChooseLayer(top);
    ASSERT_EQ(doc->GetBoard().GetCurrentLayer(), top);
    ASSERT_TRUE(Choose("入力", "文字"));
    WhenDialog([](QDialog* d) {
        QTest::keyClicks(FindControl<QLineEdit>(d, 1511), "Name");
        Click(d, CDialogBuilder::IdOk);
    });
    ClickAt(60, 60);
    EXPECT_TRUE(opened);
    Key(Qt::Key_Escape);
    EXPECT_EQ(count(top, KIND_TEXT), 1);

    // Two lands.
    ASSERT_TRUE(Choose("入力", "ランド"));
    ClickAt(60, 66);
    ClickAt(60, 66);
    ClickAt(66, 66);
    Key(Qt::Key_Escape);
    EXPECT_EQ(count(top, KIND_LAND), 2);
    const std::vector<int> all = Counts();

    // Select all takes every item into the selection; Esc gives them back.
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(in.m_nCommand, board_input::kMoveBase);
    EXPECT_EQ(doc->Select().CountItems(SheetSet::Selection, 0), 8);
    EXPECT_EQ(doc->Select().CountItems(SheetSet::Board, 0), 0);
    Key(Qt::Key_Escape);
    EXPECT_EQ(Counts(), all);

    // Copy puts the items on the clipboard and leaves the board as it was; cut takes them off as
    // one step; paste brings them back floating, and a click drops them.
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_FALSE(QApplication::clipboard()->text().isEmpty());
    EXPECT_EQ(Counts(), all);
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(doc->Select().CountItems(SheetSet::Board, 0), 0);
    EXPECT_TRUE(doc->Select().IsSelectionEmpty());
    Move(50, 40);
    Key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(in.m_nCommand, ID_EDIT_PASTE);
    EXPECT_EQ(doc->Select().CountItems(SheetSet::Selection, 0), 8);
    ClickAt(50, 40);
    EXPECT_TRUE(doc->Select().IsSelectionEmpty());
    EXPECT_EQ(Counts(), all);

    // Two crossing lines, a cutter path across both near their corner, and trimming from the
    // path's pop-up menu: both lines end at the corner.
    ChooseLayer(top);
    ASSERT_TRUE(Choose("入力", "ライン"));
    ClickAt(60, 20);
    ClickAt(90, 20);
    ClickAt(90, 20, Qt::RightButton);
    ClickAt(80, 10);
    ClickAt(80, 40);
    ClickAt(80, 40, Qt::RightButton);
    ASSERT_EQ(count(top, KIND_LINE), 3);
    ASSERT_TRUE(Choose("入力", "カッターパス"));
    ClickAt(70, 30);
    ClickAt(88, 12);
    WhenPopup("トリミング");
    ClickAt(88, 12, Qt::RightButton);
    EXPECT_TRUE(popped);
    // The corner where the clicks at x 80 and y 20 came to lie on the grid.
    const CDPoint corner(doc->Snap().SnapToGrid(Board(80, 10), false).x,
                         doc->Snap().SnapToGrid(Board(60, 20), false).y);
    int atCorner = 0;
    for (POSITION pos = doc->GetBoard().GetBoardSheet(top)->GetFirstLinePos(); pos;) {
        const CLine* line = doc->GetBoard().GetBoardSheet(top)->GetNextLine(pos);
        atCorner += std::fabs(line->GetEndPoint().x - corner.x) < 1e-6 &&
                    std::fabs(line->GetEndPoint().y - corner.y) < 1e-6;
    }
    EXPECT_EQ(atCorner, 2);
    EXPECT_EQ(count(top, KIND_LINE), 3);
    EXPECT_EQ(count(LAYER_MAX, KIND_LINE), 0) << "the cutter path is used up";
    Key(Qt::Key_Escape);

    // F10 keeps the current layer on view with the layers drawn over it (the design rule check's
    // markers), and again brings the others back.
    const std::size_t shown = doc->GetBoard().GetDisplayList().size();
    ASSERT_GT(shown, 1u);
    const int currentOrder = doc->GetBoard().GetLayer(doc->GetBoard().GetCurrentLayer()).order;
    const auto drawnOver = std::count_if(
        doc->GetBoard().GetDisplayList().begin(), doc->GetBoard().GetDisplayList().end(),
        [currentOrder](const std::pair<int, int>& entry) { return entry.first < currentOrder; });
    Key(Qt::Key_F10);
    EXPECT_EQ(doc->GetBoard().GetDisplayList().size(), static_cast<std::size_t>(drawnOver) + 1);
    Key(Qt::Key_F10);
    EXPECT_EQ(doc->GetBoard().GetDisplayList().size(), shown);

    // Home and End centre a zoomed board on the user origin and the far corner; Ctrl+PageDown
    // shows the whole board.
    Move(50, 40);
    for (int i = 0; i < 6; ++i)
        Key(Qt::Key_PageUp);
    const CDSize size = doc->GetBoard().GetBoardSize();
    const CDPoint origin = doc->GetBoard().GetUserOrigin();
    auto shows = [this](const CDPoint& p) {
        CDRect r = doc->GetViewRect();
        r.NormalizeRect();
        return r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom;
    };
    ASSERT_FALSE(shows(origin));
    ASSERT_FALSE(shows(CDPoint(size.cx, size.cy)));
    Key(Qt::Key_Home);
    EXPECT_TRUE(shows(origin));
    EXPECT_FALSE(shows(CDPoint(size.cx, size.cy)));
    Key(Qt::Key_End);
    EXPECT_FALSE(shows(origin));
    EXPECT_TRUE(shows(CDPoint(size.cx, size.cy)));
    Key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_TRUE(shows(origin));
    EXPECT_TRUE(shows(CDPoint(size.cx, size.cy)));

    // Undo takes every step back to the empty board.
    for (int i = 0; i < 60 && MenuItem("編集", "元に戻す")->isEnabled(); ++i)
        Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(doc->Select().CountItems(SheetSet::Board, 0), 0);
    EXPECT_FALSE(doc->Undo().CanUndo());
}

// A right click during a surface outline ends the input: the segments fixed so far stay on the
// board as lines, each its own undo step, and nothing floats any more.
TEST_F(UserSessionTest, RightClickEndsASurfaceOutlineLeavingItsSegments)
{
    const int layer = doc->GetBoard().GetCurrentLayer();
    ASSERT_TRUE(Choose("入力", "面"));
    ClickAt(10, 10);
    ClickAt(40, 10);
    ClickAt(40, 40);
    Move(20, 40);
    ClickAt(20, 40, Qt::RightButton);
    EXPECT_FALSE(view->Input().m_bInputBusy);
    EXPECT_TRUE(doc->Select().IsSelectionEmpty());
    EXPECT_EQ(Count(layer, KIND_LINE), 2);
    EXPECT_EQ(Count(layer, KIND_SUR), 0);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Count(layer, KIND_LINE), 1);
    // The next click starts a new outline.
    ClickAt(60, 10);
    EXPECT_TRUE(view->Input().m_bInputBusy);
    EXPECT_EQ(view->Input().m_nSegments, 0);
}

// After a dialog, a message box or a tool-bar combo (a choice made or none), the focus is back on
// the board: Esc drops the line being drawn, and the very next click starts a new one.
TEST_F(UserSessionTest, TheFirstKeyAndClickAfterADialogABoxOrAComboReachTheBoard)
{
    platform::QtMessages boxes;
    struct Row
    {
        const char* what;
        std::function<void()> window;
    };
    const int top = doc->GetBoard().GetCurrentLayer();
    const std::vector<Row> rows = {
        {"a dialog cancelled",
         [&] {
             WhenDialog([](QDialog* d) { Click(d, CDialogBuilder::IdCancel); });
             ASSERT_TRUE(Choose("ツール", "環境設定..."));
             EXPECT_TRUE(opened);
         }},
        {"a message box answered",
         [&] {
             platform::SetMessageService(&boxes);
             bool boxShown = false;
             WhenDialog([&](QDialog* find) {
                 WhenDialog(
                     [&](QDialog* box) {
                         boxShown = qobject_cast<QMessageBox*>(box) != nullptr;
                         QTest::keyClick(box, Qt::Key_Return);
                     },
                     find);
                 QTest::keyClicks(FindControl<QComboBox>(find, CDlgFind::IdText), "nowhere");
                 Click(find, CDialogBuilder::IdOk);
             });
             ASSERT_TRUE(Choose("編集", "検索..."));
             platform::SetMessageService(&messages);
             EXPECT_TRUE(boxShown);
         }},
        {"a layer chosen in the layer combo",
         [&] {
             ChooseLayer(doc->GetBoard().GetWireLayerList().back());
             EXPECT_NE(doc->GetBoard().GetCurrentLayer(), top);
             ChooseLayer(top);
         }},
        {"the layer combo closed without a choice", [&] { DismissCombo(frame->LayerCombo()); }},
        {"the aperture combo closed without a choice", [&] { DismissCombo(frame->TurretCombo()); }},
    };
    ASSERT_TRUE(Choose("入力", "ライン"));
    BoardInput& in = view->Input();
    double y = 10;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ClickAt(10, y);
        ASSERT_TRUE(in.m_bInputBusy);
        row.window();
        EXPECT_EQ(doc->GetBoard().GetCurrentLayer(), top);
        Key(Qt::Key_Escape);
        EXPECT_FALSE(in.m_bInputBusy);
        const int lines = Count(top, KIND_LINE);
        ClickAt(20, y);
        EXPECT_TRUE(in.m_bInputBusy);
        ClickAt(40, y);
        ClickAt(40, y, Qt::RightButton);
        EXPECT_EQ(Count(top, KIND_LINE), lines + 1);
        y += 10;
    }
}

// The cursor chosen on the environment settings' first page reaches the open board at OK.
TEST_F(UserSessionTest, TheCursorSettingReachesTheOpenBoard)
{
    ASSERT_EQ(view->viewport()->cursor().shape(), Qt::ArrowCursor);
    struct Row
    {
        int radio;
        Qt::CursorShape shape;
        bool crosshair;
    };
    for (const Row& row : {Row{1164, Qt::BitmapCursor, true}, Row{1163, Qt::CrossCursor, false},
                           Row{1162, Qt::ArrowCursor, false}}) {
        SCOPED_TRACE(row.radio);
        WhenDialog([row](QDialog* d) {
            auto* tabs = d->findChild<QTabWidget*>();
            ASSERT_NE(tabs, nullptr);
            tabs->setCurrentIndex(0);
            auto* radio = d->findChild<QAbstractButton*>(QString::number(row.radio));
            ASSERT_NE(radio, nullptr);
            QTest::mouseClick(radio, Qt::LeftButton, Qt::NoModifier, QPoint(4, radio->height() / 2));
            Click(d, CDialogBuilder::IdOk);
        });
        ASSERT_TRUE(Choose("ツール", "環境設定..."));
        EXPECT_TRUE(opened);
        EXPECT_EQ(view->viewport()->cursor().shape(), row.shape);
        EXPECT_EQ(view->IsCrosshairUsed(), row.crosshair);
    }
}

// A new user's first library: named on the environment settings' part file page through its
// chooser, created at OK and registered, so that part input becomes possible.
TEST_F(UserSessionTest, ANewUsersPartJourney)
{
    // A first library, named on the environment settings' part file page through its chooser,
    // created at OK and registered, so that part input becomes possible.
    const fs::path library = root / "parts" / "mine.vlb";
    ASSERT_FALSE(MenuItem("入力", "部品...")->isEnabled()) << "no library yet";
    ASSERT_NO_FATAL_FAILURE(AddNewLibrary(library));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
    EXPECT_TRUE(MenuItem("入力", "部品...")->isEnabled());

    // The part layers shown, from the layer settings.
    WhenDialog([](QDialog* d) {
        auto* button = d->findChild<QAbstractButton*>("1177");
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
        Click(d, CDialogBuilder::IdOk);
    });
    ASSERT_TRUE(Choose("設定", "レイヤ設定..."));
    const int silk = doc->GetBoard().GetLayerStack().partLayers[PL_SILKTEXT].layerA;
    const int pads = doc->GetBoard().GetWireLayerList().front();

    // Two lands, and the text "Name" on the silk layer.
    ChooseLayer(pads);
    ASSERT_TRUE(Choose("入力", "ランド"));
    ClickAt(20, 20);
    ClickAt(20, 20);
    ClickAt(30, 20);
    Key(Qt::Key_Escape);
    ChooseLayer(silk);
    ASSERT_EQ(doc->GetBoard().GetCurrentLayer(), silk);
    ASSERT_TRUE(Choose("入力", "文字"));
    WhenDialog([](QDialog* d) {
        QTest::keyClicks(FindControl<QLineEdit>(d, 1511), "Name");
        Click(d, CDialogBuilder::IdOk);
    });
    ClickAt(25, 30);
    Key(Qt::Key_Escape);
    ASSERT_EQ(Count(pads, KIND_LAND), 2);
    ASSERT_EQ(Count(silk, KIND_TEXT), 1);

    // A rubber band round them selects them; the pop-up makes them a part, named in its dialog.
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, At(12, 12));
    for (int i = 1; i <= 5; ++i)
        QTest::mouseMove(view->viewport(), At(12 + 5 * i, 12 + 6 * i));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, At(37, 42));
    EXPECT_EQ(doc->Select().CountItems(SheetSet::Selection, 0), 3);
    WhenPopup("部品化");
    WhenDialog([](QDialog* d) {
        auto* name = FindControl<QLineEdit>(d, 1073);
        name->selectAll();
        QTest::keyClicks(name, "MYPART");
        Click(d, CDialogBuilder::IdOk);
    });
    ClickAt(25, 25, Qt::RightButton);
    EXPECT_TRUE(popped);
    ASSERT_EQ(Count(LAYER_MAX, KIND_PART), 1);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetHeadPart()->GetPartName(), "MYPART");
    EXPECT_EQ(Count(pads, KIND_LAND) + Count(silk, KIND_TEXT), 0);
    // A part without an origin mark is still made; the user is told.
    EXPECT_EQ(messages.Count(), 1u);

    // The part, picked with Ctrl on its name, registered in the library from the pop-up.
    ClickAt(30, 31.5, Qt::LeftButton, Qt::ControlModifier);
    ASSERT_EQ(doc->Select().CountItems(SheetSet::Selection, 0), 1);
    WhenPopup("部品ファイルに部品登録...");
    QString file;
    WhenDialog([&](QDialog* d) {
        if (auto* combo = d->findChild<QComboBox*>("1169"))
            file = combo->currentText();
        Click(d, CDialogBuilder::IdOk);
    });
    ClickAt(30, 31.5, Qt::RightButton);
    EXPECT_TRUE(popped);
    EXPECT_EQ(file, QString::fromStdString(library.string()));
    EXPECT_GT(fs::file_size(library), 0u);
    EXPECT_TRUE(doc->Select().IsSelectionEmpty());

    // The board saved.
    const auto written = fs::last_write_time(board);
    EXPECT_TRUE(doc->IsModified());
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_NE(fs::last_write_time(board), written);

    // Placed from part input: the first click opens its dialog, which takes the part's name; the
    // part floats, and each of the next two clicks places one.
    ASSERT_TRUE(Choose("入力", "部品..."));
    WhenDialog([&](QDialog* d) {
        auto* name = d->findChild<QComboBox*>("1578");
        ASSERT_NE(name, nullptr);
        QTest::keyClicks(name, "MYPART");
        Click(d, CDialogBuilder::IdOk);
    });
    ClickAt(60, 40);
    EXPECT_TRUE(opened);
    ClickAt(60, 40);
    ClickAt(80, 40);
    Key(Qt::Key_Escape);
    EXPECT_EQ(Count(LAYER_MAX, KIND_PART), 3);

    // Placed again, chosen in the library browser of the part input.
    ASSERT_TRUE(Choose("入力", "部品..."));
    QString chosen;
    WhenDialog([&](QDialog* d) {
        WhenDialog(
            [&](QDialog* browser) {
                auto* tree = browser->findChild<QTreeWidget*>("1596");
                ASSERT_NE(tree, nullptr);
                tree->expandAll();
                const QList<QTreeWidgetItem*> found =
                    tree->findItems("MYPART", Qt::MatchStartsWith | Qt::MatchRecursive);
                ASSERT_FALSE(found.isEmpty());
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  tree->visualItemRect(found.front()).center());
                Click(browser, CDialogBuilder::IdOk);
            },
            d);
        auto* browse = d->findChild<QAbstractButton*>("1594");
        ASSERT_NE(browse, nullptr);
        QTest::mouseClick(browse, Qt::LeftButton, Qt::NoModifier, QPoint(8, browse->height() / 2));
        chosen = d->findChild<QComboBox*>("1578")->currentText();
        Click(d, CDialogBuilder::IdOk);
    });
    ClickAt(60, 60);
    ClickAt(60, 60);
    ClickAt(80, 60);
    Key(Qt::Key_Escape);
    EXPECT_EQ(chosen, "MYPART");
    EXPECT_EQ(Count(LAYER_MAX, KIND_PART), 5);

    // The first part exploded again from the pop-up: its lands and name come back.
    ClickAt(30, 31.5, Qt::LeftButton, Qt::ControlModifier);
    ASSERT_EQ(doc->Select().CountItems(SheetSet::Selection, 0), 1);
    messages.QueueAnswer(IDYES);
    WhenPopup("部品分解");
    ClickAt(30, 31.5, Qt::RightButton);
    EXPECT_TRUE(popped);
    EXPECT_EQ(Count(LAYER_MAX, KIND_PART), 4);
    int lands = 0;
    for (int layer = 0; layer < LAYER_MAX; ++layer)
        lands += Count(layer, KIND_LAND);
    EXPECT_EQ(lands, 2);
    EXPECT_EQ(messages.PendingAnswers(), 0u);
}


// The find dialog's layer button lists the layers of the board open in the window, each row its
// number and the board's name for it.
TEST_F(UserSessionTest, TheFindDialogsLayerButtonListsTheOpenBoardsLayers)
{
    std::vector<QString> rows;
    WhenDialog([&](QDialog* find) {
        WhenDialog(
            [&](QDialog* layers) {
                QListWidget* list = FindControl<QListWidget>(layers, CDlgLayerSel::IdList);
                for (int i = 0; i < list->count(); ++i)
                    rows.push_back(list->item(i)->text());
                Click(layers, CDialogBuilder::IdCancel);
            },
            find);
        Click(find, CDlgFind::IdLayerButton);
        Click(find, CDialogBuilder::IdCancel);
    });
    ASSERT_TRUE(Choose("編集", "検索..."));
    ASSERT_FALSE(rows.empty());
    for (const QString& row : rows) {
        const int layer = row.left(3).trimmed().toInt();
        ASSERT_GE(layer, 1) << row.toStdString();
        EXPECT_EQ(row.mid(4), platform::Cp932ToQString(doc->GetBoard().GetLayer(layer - 1).name))
            << row.toStdString();
    }
}

} // namespace
