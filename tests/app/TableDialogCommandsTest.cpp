// The grid settings and part management commands of the program running their table dialogs on
// an open board: what the user does in the dialog lands on the board.

#include "app/ChildFrame.h"
#include "controls/GfxHeaderCtrl.h"
#include "controls/GfxListCtrl.h"
#include "dialogs/DlgGrid.h"
#include "dialogs/DlgPartManager.h"
#include "document/undo/UndoStore.h"
#include "libui/DialogBuilder.h"
#include "model/items/Part.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "tests/app/AppFixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

using namespace apptest;

class TableDialogCommandsTest : public AppCommandFixture
{
protected:
    // Starts the program and sizes and shows the frame, so the list cells have places on screen to
    // click, then opens table.vbd and returns its document.
    CVELTADoc* OpenBoard()
    {
        Start();
        frame->resize(900, 700);
        frame->show();
        QApplication::processEvents();
        return OpenBoardFile("table.vbd");
    }
    // Runs steps on the modal dialog the command opens; true when one opened.
    bool RunCommand(int id, std::function<void(QDialog*)> steps)
    {
        // The steps are registered before the command runs, because the dialog they act on is
        // opened inside OnCommand; opened reports whether it appeared.
        OnDialog(std::move(steps));
        EXPECT_TRUE(Enabled(id));
        frame->OnCommand(id);
        return opened;
    }
    // Looks the column up by its sub item id rather than its position, so the order of columns
    // does not matter; returns an empty QPoint when no column has that id.
    static QPoint CellCentre(CGfxListCtrl* list, int row, int id)
    {
        for (int c = 0; c < list->GetColumnCount(); ++c)
            if (list->GetColumnSubItem(c) == id)
                return list->visualRect(list->model()->index(row, c)).center();
        return QPoint();
    }
    static void Ok(QDialog* d)
    {
        QTest::mouseClick(FindControl<QAbstractButton>(d, CDialogBuilder::IdOk), Qt::LeftButton);
    }
};

TEST_F(TableDialogCommandsTest, GridSettingsSetTheCurrentAndTheBasicGridOfTheBoard)
{
    CVELTADoc* doc = OpenBoard();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(RunCommand(ID_GRID_SETTINGS, [](QDialog* d) {
        auto* grid = qobject_cast<CDlgGrid*>(d);
        ASSERT_NE(grid, nullptr);
        CGfxListCtrl* list = grid->List();
        // A right click on the show cell of row 5; after OK, grid 5 is both current and marked.
        QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier,
                          CellCentre(list, 5, CDlgGrid::ColShow));
        QLineEdit* base = FindControl<QLineEdit>(d, CDlgGrid::IdBase);
        base->setText("7");
        Ok(d);
    }));
    EXPECT_EQ(doc->GetBoard().GetCurrentGrid(), 5);
    EXPECT_EQ(doc->GetBoard().GetMarkedGrids().first, 6);
    EXPECT_TRUE(doc->GetBoard().GetGrid(5).marked);
    // The settings file holds the new current grid (flags 2) and the basic grid (bit 0x10).
    std::ifstream in(doc->GetBoard().GetSettingFile().GetPath(), std::ios::binary);
    const std::string settings((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Finds the entry written as "\r\n%3d : " after [GRID], e.g. 6 gives "\r\n  6 : ", then reads
    // the number after the last ": " before the quoted text; -1 when there is no such entry.
    const auto flagsOf = [&settings](int number) {
        const std::size_t at = settings.find(platform::Format("\r\n%3d : ", number), settings.find("[GRID]"));
        if (at == std::string::npos)
            return -1;
        const std::size_t end = settings.find(" : \"", at);
        return std::atoi(settings.substr(settings.rfind(": ", end - 1) + 2).c_str());
    };
    EXPECT_EQ(flagsOf(6), 2);
    EXPECT_EQ(flagsOf(7) & 0x10, 0x10);
    // No message box was shown during the command.
    EXPECT_EQ(messages.Count(), 0u);

    // Cancel leaves the board as it was.
    ASSERT_TRUE(RunCommand(ID_GRID_SETTINGS, [](QDialog* d) {
        CGfxListCtrl* list = qobject_cast<CDlgGrid*>(d)->List();
        QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier,
                          CellCentre(list, 1, CDlgGrid::ColShow));
        // reject is the Cancel path: the right click on row 1 is dropped, and the current grid
        // stays 5.
        d->reject();
    }));
    EXPECT_EQ(doc->GetBoard().GetCurrentGrid(), 5);
}

TEST_F(TableDialogCommandsTest, PartManagementPlacesThePartsOfTheBoardAsOneUndoStep)
{
    CVELTADoc* doc = OpenBoard();
    ASSERT_NE(doc, nullptr);
    // Three parts alike except for their references, one of them "U?".
    for (const char* ref : {"R1", "R2", "U?"}) {
        CPart part(CDPoint(10, 10), CDRect(9, 9, 11, 11), 1, 0, 0.0, 0);
        part.SetRefName(ref);
        part.SetPartName("DIP8");
        doc->GetBoard().GetBoardSheet(LAYER_MAX)->NewPart(part);
    }
    ASSERT_TRUE(RunCommand(ID_PART_MANAGER, [](QDialog* d) {
        auto* manager = qobject_cast<CDlgPartManager*>(d);
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(FindControl<QLineEdit>(d, CDlgPartManager::IdTotal)->text(), "3");
        CGfxHeaderCtrl* header = manager->List()->GetHeaderCtrl();
        const int section = 1;
        // Checks that section 1 is the placed column before clicking, so a change in column order
        // fails here instead of clicking the wrong header.
        ASSERT_EQ(manager->List()->GetColumnSubItem(section), CDlgPartManager::ColPlaced);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                                 header->height() / 2));
        // Clicking the header places R1 and R2 but not U?, so one part is left unplaced.
        EXPECT_EQ(FindControl<QLineEdit>(d, CDlgPartManager::IdUnplaced)->text(), "1");
        Ok(d);
    }));
    CSheet* parts = doc->GetBoard().GetBoardSheet(LAYER_MAX);
    ASSERT_EQ(parts->GetCount(ID_INPUT_PART), 3);
    EXPECT_TRUE(parts->GetPart(0)->IsPlaced());
    EXPECT_TRUE(parts->GetPart(1)->IsPlaced());
    EXPECT_FALSE(parts->GetPart(2)->IsPlaced());
    EXPECT_TRUE(doc->Undo().CanUndo());
    // A single undo takes back the placing done in the dialog.
    doc->Undo().OnEditUndo();
    EXPECT_FALSE(doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetPart(0)->IsPlaced());
}

} // namespace
