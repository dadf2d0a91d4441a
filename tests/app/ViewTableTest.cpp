// The board view's table and layer-move commands run through the program's frame on an open
// board: what the user does in the turret, via, layer and layer-move dialogs lands on the board,
// Cancel writes nothing, and a floating item follows (or, a via, ignores) a change of layer.

#include "app/BoardInput.h"
#include "app/ChildFrame.h"
#include "app/VELTAView.h"
#include "controls/GfxInPlaceEdit.h"
#include "controls/GfxListCtrl.h"
#include "dialogs/DlgLayer.h"
#include "dialogs/DlgLayerMove.h"
#include "dialogs/DlgTurretTable.h"
#include "dialogs/DlgViaTable.h"
#include "document/select/Selection.h"
#include "document/toolbar/ToolBarState.h"
#include "document/undo/UndoStore.h"
#include "libui/DialogBuilder.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Via.h"
#include "tests/app/AppFixture.h"
#include "tests/dialogs/TableCells.h"
#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <fstream>
#include <iterator>

namespace {

using namespace apptest;
using table_cells::EditCell;

// Starts the application, opens table.vbd in a shown frame and runs menu commands whose dialogs
// are driven by steps the test hands in.
class ViewTableTest : public AppCommandFixture
{
protected:
    CVELTADoc* OpenBoard()
    {
        Start();
        // The frame is sized, shown and its events run before the board opens, so the child view
        // has a laid-out viewport when points are later mapped to pixels.
        frame->resize(900, 700);
        frame->show();
        QApplication::processEvents();
        return OpenBoardFile("table.vbd");
    }
    // Returns null when no child window is active.
    CVELTAView* View() { return frame->ActiveChild() ? frame->ActiveChild()->GetView() : nullptr; }
    bool RunCommand(int id, std::function<void(QDialog*)> steps)
    {
        // The steps are registered before the command runs, and the command must be enabled. The
        // result is the fixture's opened flag, which callers assert.
        OnDialog(std::move(steps));
        EXPECT_TRUE(Enabled(id)) << id;
        frame->OnCommand(id);
        return opened;
    }
    std::string SettingsText()
    {
        // Reads the settings file beside the board as bytes, so a test can compare its text before
        // and after a dialog.
        return testing_support::FileBytes(board.parent_path() / "velta.bpf");
    }
    static void Ok(QDialog* d)
    {
        // The OK button is clicked through the mouse, so the dialog's own button handling runs
        // rather than a direct accept.
        QTest::mouseClick(FindControl<QAbstractButton>(d, CDialogBuilder::IdOk), Qt::LeftButton);
    }
    static void Send(CVELTAView* view, QEvent::Type type, double x, double y, Qt::MouseButton button,
                     Qt::MouseButtons buttons)
    {
        // The board point is mapped to device pixels, and the event is sent synchronously to the
        // viewport with both local and global positions.
        const CPoint device = view->BoardToDevice(CDPoint(x, y));
        const QPoint p(device.x, device.y);
        QMouseEvent event(type, QPointF(p), QPointF(view->viewport()->mapToGlobal(p)), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    }
    // A left click on a board point once the view's focus guard is over.
    static void Click(CVELTAView* view, double x, double y)
    {
        QTest::qWait(150);
        Send(view, QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton);
        Send(view, QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton);
    }
    // The first enabled layer other than the current one.
    int OtherLayer(CVELTADoc* doc)
    {
        for (const auto& entry : doc->GetBoard().GetEnableList())
            if (entry.second != doc->GetBoard().GetCurrentLayer())
                return entry.second;
        // Gives -1 when the current layer is the only enabled one; callers assert a layer was
        // found.
        return -1;
    }
};

TEST_F(ViewTableTest, TurretTableChangesTheTracksThatUseTheEditedTurret)
{
    CVELTADoc* doc = OpenBoard();
    ASSERT_NE(doc, nullptr);
    const CLine* track = doc->GetBoard().GetBoardSheet(0)->GetHeadLine();
    ASSERT_NE(track, nullptr);
    // The head track of sheet 0 uses turret 2, which row 1 of the table shows.
    ASSERT_EQ(track->GetTurretNo(), 2);
    int lines = -1;
    ASSERT_TRUE(RunCommand(ID_TURRET_SETTINGS, [&](QDialog* d) {
        auto* table = qobject_cast<CDlgTurretTable*>(d);
        ASSERT_NE(table, nullptr);
        lines = table->m_usage[2][CDlgTurretTable::UseLines];
        EditCell(table, 1, 3, "0.75"); // row 1 shows turret 2; column 3 the outer size
        Ok(d);
    }));
    // The dialog's usage count reports 5 lines on turret 2.
    EXPECT_EQ(lines, 5);
    EXPECT_DOUBLE_EQ(doc->GetBoard().Turret(2).size1, 0.75);
    // The track pointer taken before the command reads the new size as well, and the new value
    // also reaches the settings file.
    EXPECT_DOUBLE_EQ(track->GetTurret().size1, 0.75);
    EXPECT_NE(SettingsText().find("0.75"), std::string::npos);
}

TEST_F(ViewTableTest, CancelledTablesWriteNothing)
{
    CVELTADoc* doc = OpenBoard();
    ASSERT_NE(doc, nullptr);
    const std::string before = SettingsText();
    const tagTURRET turret = doc->GetBoard().Turret(2);
    for (int id : {ID_TURRET_SETTINGS, ID_VIA_SETTINGS, ID_LAYER_SETTINGS})
        EXPECT_TRUE(RunCommand(id, [](QDialog* d) {
            // Only the turret table gets an edit before rejecting, so a rejected edit is shown not
            // to reach the board or the file.
            if (auto* table = qobject_cast<CDlgTurretTable*>(d))
                EditCell(table, 1, 3, "0.5");
            d->reject();
        })) << id;
    EXPECT_EQ(SettingsText(), before);
    EXPECT_DOUBLE_EQ(doc->GetBoard().Turret(2).size1, turret.size1);
}

TEST_F(ViewTableTest, ViaTableSetsTheDefaultVia)
{
    CVELTADoc* doc = OpenBoard();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(RunCommand(ID_VIA_SETTINGS, [](QDialog* d) {
        // The default via is typed as text, and after OK the board holds it as the number 4.
        FindControl<QLineEdit>(d, CDlgViaTable::IdDefault)->setText("4");
        Ok(d);
    }));
    EXPECT_EQ(doc->GetBoard().GetDefaultVia(), 4);
}

TEST_F(ViewTableTest, LayerSettingsMakeTheChosenLayerCurrentAndAreDisabledWithASelection)
{
    CVELTADoc* doc = OpenBoard();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(RunCommand(ID_LAYER_SETTINGS, [](QDialog* d) {
        auto* layers = qobject_cast<CDlgLayer*>(d);
        ASSERT_NE(layers, nullptr);
        // The current layer is set on the dialog directly before OK, so the test needs no list
        // clicks.
        layers->m_nCurrent = 5;
        Ok(d);
    }));
    EXPECT_EQ(doc->GetBoard().GetCurrentLayer(), 5);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetLayer().display, 1);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetLayer().enable, 1);
    frame->OnCommand(ID_SELECT_ALL);
    // Once something is selected, the layer settings command is disabled.
    EXPECT_FALSE(Enabled(ID_LAYER_SETTINGS));
}

TEST_F(ViewTableTest, LayerMoveTakesTheSelectedTracksToTheTypedLayer)
{
    CVELTADoc* doc = OpenBoard();
    ASSERT_NE(doc, nullptr);
    // Layer move is disabled until something is selected.
    EXPECT_FALSE(Enabled(ID_LAYER_MOVE)); // nothing selected
    frame->OnCommand(ID_SELECT_ALL);
    ASSERT_TRUE(RunCommand(ID_LAYER_MOVE, [](QDialog* d) {
        ASSERT_NE(qobject_cast<CDlgLayerMove*>(d), nullptr);
        EXPECT_EQ(FindControl<QLineEdit>(d, CDlgLayerMove::IdSource)->text().trimmed(), "1");
        // The dialog shows source "1" for sheet 0, so typed layer 3 lands on sheet 2: the numbers
        // typed are one above the sheet indexes.
        FindControl<QLineEdit>(d, CDlgLayerMove::IdTarget)->setText("3");
        Ok(d);
    }));
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(2)->GetCount(ID_INPUT_LINE), 5);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(0)->GetCount(ID_INPUT_LINE), 0);
    EXPECT_TRUE(doc->Select().IsSelectionEmpty());
    // A single undo brings all 5 tracks back to sheet 0.
    doc->Undo().OnEditUndo();
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(0)->GetCount(ID_INPUT_LINE), 5);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(2)->GetCount(ID_INPUT_LINE), 0);
}

TEST_F(ViewTableTest, LayerMoveOntoTheSameLayerRecordsNothing)
{
    CVELTADoc* doc = OpenBoard();
    ASSERT_NE(doc, nullptr);
    const std::size_t history = doc->Undo().GetUndoHistory().size();
    frame->OnCommand(ID_SELECT_ALL);
    ASSERT_TRUE(RunCommand(ID_LAYER_MOVE, [](QDialog* d) {
        FindControl<QLineEdit>(d, CDlgLayerMove::IdTarget)->setText("1");
        Ok(d);
    }));
    // Moving onto the layer the tracks are already on adds no undo step and leaves the tracks in
    // place, yet the selection is still cleared.
    EXPECT_EQ(doc->Undo().GetUndoHistory().size(), history);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(0)->GetCount(ID_INPUT_LINE), 5);
    EXPECT_TRUE(doc->Select().IsSelectionEmpty());
}

TEST_F(ViewTableTest, ALayerChangeLeavesAFloatingViaAndTakesAFloatingLand)
{
    CVELTADoc* doc = OpenBoard();
    ASSERT_NE(doc, nullptr);
    CVELTAView* view = View();
    ASSERT_NE(view, nullptr);
    BoardInput& input = view->Input();

    frame->OnCommand(ID_INPUT_VIA);
    Click(view, 40, 40);
    // The click places a via that floats with the input rather than being stored on the board.
    ASSERT_NE(input.m_pFloatVia, nullptr);
    const CDPoint at = input.m_pFloatVia->GetPoint();
    const int other = OtherLayer(doc);
    ASSERT_GE(other, 0);
    doc->ToolBar().OnLayerComboCloseUp(other);
    ASSERT_EQ(doc->GetBoard().GetCurrentLayer(), other);
    ASSERT_NE(input.m_pFloatVia, nullptr);
    // After the layer change the floating via keeps its point and stays on the LAYER_MAX selection
    // sheet.
    EXPECT_EQ(input.m_pFloatVia->GetPoint(), at);
    EXPECT_EQ(doc->GetBoard().GetSelectionSheet(LAYER_MAX)->GetCount(ID_INPUT_VIA), 1);

    // Via input is cancelled before land input starts, so the floating land is the only floating
    // item.
    frame->OnCommand(ID_CANCEL);
    frame->OnCommand(ID_INPUT_LAND);
    Click(view, 30, 30);
    ASSERT_NE(input.m_pFloatLand, nullptr);
    const int from = doc->GetBoard().GetCurrentLayer();
    const int to = OtherLayer(doc);
    ASSERT_GE(to, 0);
    doc->ToolBar().OnLayerComboCloseUp(to);
    ASSERT_NE(input.m_pFloatLand, nullptr);
    // The floating land moves from the old layer's selection sheet to the new one, and its sheet
    // pointer follows.
    EXPECT_EQ(doc->GetBoard().GetSelectionSheet(to)->GetCount(ID_INPUT_LAND), 1);
    EXPECT_EQ(doc->GetBoard().GetSelectionSheet(from)->GetCount(ID_INPUT_LAND), 0);
    EXPECT_EQ(input.m_pFloatLand->GetSheet(), doc->GetBoard().GetSelectionSheet(to));
}

} // namespace
