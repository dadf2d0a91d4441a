// The holes' plated marks right after a change that stores or takes off no item but decides what
// plates a hole: a via table entry's land, a turret's size, the number of wiring layers. Made through the
// program's frame on an open board, the marks are those a fresh open of the saved board finds,
// before any later step or save could bring them up to date.

#include "app/ChildFrame.h"
#include "app/EnvironmentSheet.h"
#include "controls/GfxInPlaceEdit.h"
#include "controls/GfxListCtrl.h"
#include "dialogs/DlgTurretTable.h"
#include "dialogs/DlgViaTable.h"
#include "dialogs/NumberedTableDialog.h"
#include "dialogs/OptLayer.h"
#include "dialogs/OptPage.h"
#include "document/VELTADoc.h"
#include "document/board/Board.h"
#include "document/file/DocumentFile.h"
#include "libui/DialogBuilder.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Part.h"
#include "model/sheet/Sheet.h"
#include "tests/app/AppFixture.h"
#include "tests/app/UserFixture.h"
#include "tests/dialogs/TableCells.h"
#include "tests/support/PlacedResistor.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace plating_after_table_change {

using namespace apptest;
using table_cells::EditCell;

// The hole layer of the installed master (0-based).
constexpr int kHoleLayer = 2;
// Turrets of the master: 15 a round 1.6 mm pad, 20 a round 3.0 mm one.
constexpr int kPad = 15;
constexpr const char* kWidePad = "20";
// A hole under a pad of the component side, and one 1.5 mm beside a via of entry 1 (a 1.0 mm land
// on each side): apart from the via's land until the entry's land grows.
const CDPoint kPadHole(20, 20);
const CDPoint kViaHole(50, 20);
const CDPoint kVia(51.5, 20);

struct Change
{
    const char* name;
    const char* menu;
    const char* item;
    std::function<void(QDialog*)> steps;
};

void PrintTo(const Change& change, std::ostream* os)
{
    *os << change.name;
}

class PlatingAfterTableChangeTest : public UserFixture, public testing::WithParamInterface<Change>
{
protected:
    // The menu item chosen, its dialog filled by the steps; nothing said.
    void Run(const char* menu, const char* item, std::function<void(QDialog*)> steps)
    {
        WhenDialog(std::move(steps));
        ASSERT_TRUE(Choose(menu, item)) << menu << " > " << item;
        ASSERT_TRUE(opened);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
    }
    // What look finds on the board saved and opened afresh.
    template <class Look> auto Reopened(CVELTADoc& doc, Look look)
    {
        EXPECT_TRUE(doc.File().OnSaveDocument(Cp(board)));
        NewBoardHost host;
        CVELTADoc fresh;
        fresh.SetHost(&host);
        EXPECT_TRUE(fresh.File().OnOpenDocument(Cp(board)));
        auto found = look(fresh);
        fresh.SetHost(nullptr);
        return found;
    }
    // The marks of the board's holes in list order: "TH" or "NTH" each.
    static std::string Marks(CVELTADoc& d)
    {
        std::string marks;
        CSheet* holes = d.GetBoard().GetBoardSheet(kHoleLayer);
        for (POSITION pos = holes->GetFirstHolePos(); pos;)
            marks += holes->GetNextHole(pos)->IsThroughHole() ? "TH " : "NTH ";
        return marks;
    }
};

TEST_P(PlatingAfterTableChangeTest, TheMarksAreThoseOfTheSavedBoardOpenedAfresh)
{
    Start();
    frame->resize(900, 700);
    frame->show();
    QApplication::processEvents();
    board = MakeBoard(root / "boards", "plated.vbd", 0, [](CVELTADoc& d) {
        d.GetBoard().GetBoardSheet(0)->NewLand(kPadHole, kPad);
        d.GetBoard().GetBoardSheet(LAYER_MAX)->NewVia(kVia, 1, 0);
        for (const CDPoint& at : {kPadHole, kViaHole})
            d.GetBoard().GetBoardSheet(kHoleLayer)->NewHole(CHole(at, 0.8, true, 0.0, 0.0, 0.0));
    });
    ASSERT_NE(app->OpenDocumentFile(Cp(board)), nullptr);
    QApplication::processEvents();
    CVELTADoc* doc = frame->ActiveDocument();
    ASSERT_NE(doc, nullptr);
    const std::string before = Marks(*doc);
    ASSERT_EQ(before, "TH NTH ");

    Run(GetParam().menu, GetParam().item, GetParam().steps);
    const std::string after = Marks(*doc);

    const std::string reopened = Reopened(*doc, Marks);
    EXPECT_NE(reopened, before) << "the change decides no mark";
    EXPECT_EQ(after, reopened);
}

void ClickOk(QWidget* d)
{
    QTest::mouseClick(FindControl<QAbstractButton>(d, CDialogBuilder::IdOk), Qt::LeftButton);
}

class PartPadTurretTest : public PlatingAfterTableChangeTest
{
protected:
    // The size of the first pad of the board's first part.
    static double PadSize(CVELTADoc& d)
    {
        POSITION pos = d.GetBoard().GetBoardSheet(LAYER_MAX)->GetFirstPartPos();
        CPart* part = d.GetBoard().GetBoardSheet(LAYER_MAX)->GetNextPart(pos);
        POSITION land = part->GetFirstLandPos();
        return part->GetNextLand(land)->GetTurret().size1;
    }
};

TEST_F(PartPadTurretTest, APlacedPartsPadsTakeTheTurretsNewSize)
{
    // 設定 > タレット設定: turret 14, the pads of a placed resistor, grows to 3.0 mm and reaches a hole
    // beside the first pad. The part's pads, and the hole's mark, are those of a fresh open.
    constexpr int kResistorPad = 14;
    const CDPoint part(30, 20), beside(30, 21.7);
    Start();
    frame->resize(900, 700);
    frame->show();
    QApplication::processEvents();
    board = MakeBoard(root / "boards", "part-pad.vbd", 0, [&](CVELTADoc& d) {
        d.GetBoard().GetBoardSheet(LAYER_MAX)->NewPart(
            testing_support::PlacedResistor(d.GetBoard().GetLayerStack(), part, "R1", {0}));
        d.GetBoard().GetBoardSheet(kHoleLayer)->NewHole(CHole(beside, 0.8, true, 0.0, 0.0, 0.0));
    });
    ASSERT_NE(app->OpenDocumentFile(Cp(board)), nullptr);
    QApplication::processEvents();
    CVELTADoc* doc = frame->ActiveDocument();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(Marks(*doc), "NTH ");
    ASSERT_LT(PadSize(*doc), 2.0);

    Run("設定", "タレット設定...", [](QDialog* d) {
        auto* table = qobject_cast<CDlgTurretTable*>(d);
        ASSERT_NE(table, nullptr);
        EditCell(table, kResistorPad - 1, 3, "3.0");
        ClickOk(d);
    });
    EXPECT_DOUBLE_EQ(PadSize(*doc), 3.0);
    const std::string after = Marks(*doc);

    const auto [size, marks] =
        Reopened(*doc, [](CVELTADoc& fresh) { return std::make_pair(PadSize(fresh), Marks(fresh)); });
    EXPECT_EQ(size, 3.0);
    EXPECT_EQ(marks, "TH ") << "the grown pad reaches the hole";
    EXPECT_EQ(after, marks);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PlatingAfterTableChangeTest,
    testing::Values(
        // 設定 > ビア設定: entry 1's component-side land grows over the hole beside the via.
        Change{"ViaLandGrown", "設定", "ビア設定...",
               [](QDialog* d) {
                   auto* table = qobject_cast<CDlgViaTable*>(d);
                   ASSERT_NE(table, nullptr);
                   EditCell(table, 0, 3, kWidePad); // row 0 shows entry 1; column 3 its component land
                   ClickOk(d);
               }},
        // 設定 > タレット設定: turret 11, the via's lands, grows to 3.0 mm.
        Change{"ViaLandTurretGrown", "設定", "タレット設定...",
               [](QDialog* d) {
                   auto* table = qobject_cast<CDlgTurretTable*>(d);
                   ASSERT_NE(table, nullptr);
                   EditCell(table, 10, 3, "3.0"); // row 10 shows turret 11; column 3 the outer size
                   ClickOk(d);
               }},
        // ツール > 環境設定, its layer page: one wiring layer, which plates nothing.
        Change{"OneWiringLayer", "ツール", "環境設定...",
               [](QDialog* d) {
                   auto* sheet = qobject_cast<CEnvironmentSheet*>(d);
                   ASSERT_NE(sheet, nullptr);
                   for (int i = 0; i < sheet->Tabs()->count(); ++i)
                       if (sheet->Page(i) && sheet->Page(i)->TemplateId() == 156)
                           QTest::mouseClick(sheet->Tabs()->tabBar(), Qt::LeftButton, Qt::NoModifier,
                                             sheet->Tabs()->tabBar()->tabRect(i).center());
                   QWidget* page = sheet->LayerPage();
                   ASSERT_NE(page, nullptr);
                   auto* count = FindControl<QLineEdit>(page, COptLayer::IdWireCount);
                   ASSERT_NE(count, nullptr);
                   count->setFocus();
                   count->selectAll();
                   QTest::keyClick(count, Qt::Key_Delete);
                   QTest::keyClicks(count, "1");
                   ClickOk(sheet);
               }}),
    [](const testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

} // namespace plating_after_table_change
