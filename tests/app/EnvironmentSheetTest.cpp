// The environment settings sheet as the user opens it: command 101 of the main frame, driven while
// its modal loop runs, with the in-memory profile.

#include "app/EnvironmentSheet.h"
#include "dialogs/OptFileSave.h"
#include "dialogs/OptLayer.h"
#include "dialogs/OptSheet.h"
#include "dialogs/OptTool.h"
#include "libui/DialogBuilder.h"
#include "libui/SpinButton.h"
#include "platform/Messages.h"
#include "platform/RangeText.h"
#include "platform/qt/QtText.h"
#include "tests/app/AppFixture.h"
#include "tests/support/FileBytes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

using namespace apptest;

class EnvironmentSheetTest : public AppFixture
{
protected:
    // SetUp installs the recording message service only after the fixture is up, and TearDown
    // removes it before the fixture goes down, so every message the sheet shows lands in messages
    // and nothing keeps pointing at the member afterwards.
    void SetUp() override
    {
        AppFixture::SetUp();
        platform::SetMessageService(&messages);
    }
    void TearDown() override
    {
        platform::SetMessageService(nullptr);
        AppFixture::TearDown();
    }
    // Runs command 101 with the steps applied to the open sheet; a sheet they leave open is
    // cancelled. True when the sheet closed by itself (OK).
    bool RunSheet(const std::function<void(CEnvironmentSheet*)>& steps)
    {
        bool closedByOk = false;
        // The zero-delay timer fires inside the modal loop that OnCommand(101) runs, so the steps
        // act on the open sheet; closedByOk is read before reject, so a sheet still open after the
        // steps counts as false.
        QTimer::singleShot(0, [&] {
            auto* sheet = qobject_cast<CEnvironmentSheet*>(QApplication::activeModalWidget());
            ASSERT_NE(sheet, nullptr);
            steps(sheet);
            closedByOk = !sheet->isVisible();
            if (sheet->isVisible())
                sheet->reject();
        });
        frame->OnCommand(101);
        return closedByOk;
    }
    static void Choose(CEnvironmentSheet* sheet, int pageId)
    {
        // Clicking the tab bar, rather than setting the index, goes through the sheet's own
        // page-change handling, so a page with invalid input can refuse the switch; pages with no
        // widget are skipped, and an id that matches no page does nothing.
        for (int i = 0; i < sheet->Tabs()->count(); ++i)
            if (sheet->Page(i) && sheet->Page(i)->TemplateId() == pageId)
                QTest::mouseClick(sheet->Tabs()->tabBar(), Qt::LeftButton, Qt::NoModifier,
                                  sheet->Tabs()->tabBar()->tabRect(i).center());
    }
    static void Type(QWidget* page, int id, const QString& text)
    {
        // Selecting all and pressing Delete before typing makes the edit hold exactly text
        // whatever it held before, with every key sent as a real event.
        auto* edit = FindControl<QLineEdit>(page, id);
        ASSERT_NE(edit, nullptr) << id;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    static void Ok(CEnvironmentSheet* sheet)
    {
        QTest::mouseClick(FindControl<QPushButton>(sheet, CDialogBuilder::IdOk), Qt::LeftButton);
    }
    QString LastMessage() const
    {
        // An empty QString stands for no message recorded yet; recorded text is CP932 and is
        // converted before comparing.
        return messages.Count() ? platform::Cp932ToQString(messages.Last().text) : QString();
    }

    platform::RecordingMessages messages;
};

// The sheet is as wide as its widest page from the start: showing a page (the layer page of the
// active board) does not widen it.
TEST_F(EnvironmentSheetTest, TheSheetDoesNotWidenWhenAPageIsShown)
{
    Start();
    MakeBoard(root / "b", "a.vbd");
    CVELTADoc* doc = app->OpenDocumentFile(Cp(root / "b" / "a.vbd"));
    ASSERT_NE(doc, nullptr);
    // Built directly with the active document's table edit so that a layer page exists, and shown
    // without a modal loop so its width can be read between page changes.
    CEnvironmentSheet sheet(frame->EnvironmentPageIds(), *frame, frame, &doc->TableEdit());
    ASSERT_NE(sheet.LayerPage(), nullptr);
    sheet.show();
    QApplication::processEvents();
    // Baseline width is taken after the first show has been laid out.
    const int width = sheet.width();
    for (int i = 0; i < sheet.Tabs()->count(); ++i) {
        sheet.Tabs()->setCurrentIndex(i);
        QApplication::processEvents();
        EXPECT_EQ(sheet.width(), width) << sheet.Tabs()->tabText(i).toStdString();
        EXPECT_GE(sheet.width(), sheet.minimumSizeHint().width());
    }
}

// At the sheet's smallest size every page keeps its spin buttons as tall as their arrows need,
// however much height the tallest page leaves the others.
TEST_F(EnvironmentSheetTest, SpinButtonsDoNotStretch)
{
    Start();
    CEnvironmentSheet sheet(frame->EnvironmentPageIds(), *frame, frame);
    sheet.show();
    for (int i = 0; i < sheet.Tabs()->count(); ++i) {
        sheet.Tabs()->setCurrentIndex(i);
        // Resizing to the minimum size hint on every page gives each page the least height the
        // sheet allows.
        sheet.resize(sheet.minimumSizeHint());
        QApplication::processEvents();
        for (CSpinButton* spin : sheet.Tabs()->currentWidget()->findChildren<CSpinButton*>()) {
            if (spin->isVisible()) {
                EXPECT_EQ(spin->height(), spin->sizeHint().height())
                    << sheet.Tabs()->tabText(i).toStdString();
            }
        }
    }
}

TEST_F(EnvironmentSheetTest, RangeErrorsKeepTheGeneralPageAndOkKeepsForeignKeys)
{
    Start();
    profile.SetInt("Sheet", "AutoPan", 1); // kept there by the frame
    profile.SetInt("Settings", "EnvPage", 154);
    const bool ok = RunSheet([&](CEnvironmentSheet* sheet) {
        EXPECT_EQ(sheet->CurrentPageId(), 154);
        QWidget* general = sheet->Page(0);
        // 61 lies above the range 20 to 60, so the tab click that follows is refused and the range
        // message is shown.
        Type(general, COptSheet::IdZoomEdit, "61");
        Choose(sheet, 178);
        EXPECT_EQ(sheet->CurrentPageId(), 154);
        EXPECT_EQ(LastMessage(), platform::Cp932ToQString(platform::IntRangeText(20, 60)));
        Type(general, COptSheet::IdZoomEdit, "40");
        // With the zoom fixed, a trap of 0 is below 1 to 99, so OK is refused and nothing is
        // written yet; the default 20 differs from 40, so a missing key also passes the check.
        Type(general, COptSheet::IdTrap, "0");
        Ok(sheet);
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(LastMessage(), platform::Cp932ToQString(platform::IntRangeText(1, 99)));
        EXPECT_NE(profile.GetInt("Sheet", "ZoomAspect", 20), 40);
        Type(general, COptSheet::IdTrap, "12");
        Choose(sheet, 178);
        EXPECT_EQ(sheet->CurrentPageId(), 178);
        // EnvPage is written as soon as the page changes, before OK.
        EXPECT_EQ(profile.GetInt("Settings", "EnvPage", 0), 178);
        QWidget* tool = sheet->Page(sheet->Tabs()->currentIndex());
        Type(tool, COptTool::IdEditor, "editor %f");
        Ok(sheet);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(profile.GetInt("Sheet", "ZoomAspect", 0), 40);
    EXPECT_EQ(profile.GetInt("Sheet", "Trap", 0), 12);
    // AutoPan was never touched by the sheet, and OK must leave it as it was.
    EXPECT_EQ(profile.GetInt("Sheet", "AutoPan", 0), 1);
    // The editor typed as "editor %f" is stored with the placeholder quoted.
    EXPECT_EQ(profile.GetString("Tool", "Editor"), "editor \"%f\"");
    EXPECT_EQ(profile.GetInt("Settings", "EnvPage", 0), 178);
    // Pages never shown store nothing.
    EXPECT_FALSE(profile.HasKey("FileSave", "BackUp"));
}

TEST_F(EnvironmentSheetTest, AnEditorStartingWithThePlaceholderIsStoredAsTyped)
{
    Start();
    profile.SetInt("Settings", "EnvPage", 178);
    EXPECT_TRUE(RunSheet([&](CEnvironmentSheet* sheet) {
        // Page 178 is current at open because EnvPage names it.
        Type(sheet->Page(sheet->Tabs()->currentIndex()), COptTool::IdEditor, "%f editor");
        Ok(sheet);
    }));
    EXPECT_EQ(profile.GetString("Tool", "Editor"), "%f editor");
}

TEST_F(EnvironmentSheetTest, ARelativeSaveFolderKeepsTheSheetOpenAndWritesNothing)
{
    Start();
    profile.SetInt("Settings", "EnvPage", 153);
    profile.SetInt("FileSave", "AutoSave", 1);
    profile.SetInt("FileSave", "FileUpdate", 1);
    profile.SetString("FileSave", "SaveFolder", "/old");
    EXPECT_FALSE(RunSheet([&](CEnvironmentSheet* sheet) {
        QWidget* page = sheet->Page(sheet->Tabs()->currentIndex());
        // A relative folder does not block the switch to page 154, but OK returns the sheet to
        // page 153, and no page is stored, so the zoom typed on the general page is lost too.
        Type(page, COptFileSave::IdSaveFolder, "saves");
        Choose(sheet, 154);
        Type(sheet->Page(0), COptSheet::IdZoomEdit, "33");
        Ok(sheet);
        EXPECT_EQ(sheet->CurrentPageId(), 153);
    }));
    // The sheet is then cancelled by RunSheet, so RunSheet returns false.
    EXPECT_EQ(LastMessage(), QString::fromUtf8("フォルダを絶対パスで指定して下さい。"));
    EXPECT_EQ(profile.GetString("FileSave", "SaveFolder"), "/old");
    EXPECT_NE(profile.GetInt("Sheet", "ZoomAspect", 20), 33);
}

TEST_F(EnvironmentSheetTest, TheLayerPageIsAppliedToTheBoardAfterOk)
{
    Start();
    MakeBoard(root / "b", "a.vbd");
    ASSERT_TRUE(app->OpenDocumentFile(Cp(root / "b" / "a.vbd")));
    CVELTADoc* doc = frame->ActiveDocument();
    ASSERT_NE(doc, nullptr);
    profile.SetInt("Settings", "EnvPage", 156);
    EXPECT_TRUE(RunSheet([&](CEnvironmentSheet* sheet) {
        ASSERT_EQ(sheet->CurrentPageId(), 156);
        QWidget* page = sheet->LayerPage();
        // Raising the wire count to 3 adds an inner position with no layer, so the first OK is
        // refused and the position combo selects that entry, index 2.
        Type(page, COptLayer::IdHole, "40");
        Type(page, COptLayer::IdWireCount, "3");
        Ok(sheet);
        // The new inner position has no layer yet.
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(qobject_cast<QComboBox*>(FindControl(page, COptLayer::IdPosition))->currentIndex(), 2);
        Type(page, COptLayer::IdPositionLayer, "20");
        Ok(sheet);
    }));
    // Values are stored one lower than typed: hole 40 becomes contour layer 39 and position layer
    // 20 becomes 19, next to the existing 0 and 1.
    EXPECT_EQ(doc->GetBoard().GetWireLayerCount(), 3);
    EXPECT_EQ(doc->GetBoard().GetWireLayerList(), (std::vector<std::uint8_t>{0, 1, 19}));
    EXPECT_EQ(doc->GetBoard().GetContourLayers().second, 39);
    // The board folder's velta.bpf is rewritten on OK and keeps the typed numbers, as the position
    // line and the wire layer count block show.
    const std::string settings = testing_support::FileBytes(root / "b" / "velta.bpf");
    EXPECT_NE(settings.find("3: 20 : P :"), std::string::npos);
    EXPECT_NE(settings.find("[WIRE_LAY_COUNT]\r\n{\r\n3 ;"), std::string::npos);
}

} // namespace
