// The part list and clean-up commands as the frame runs them: enabled only while nothing is
// selected, their dialogs shown, the files written beside the board.

#include "app/ChildFrame.h"
#include "dialogs/DlgClean.h"
#include "dialogs/DlgHoleData.h"
#include "dialogs/DlgPartList.h"
#include "document/holes/HoleChart.h"
#include "document/holes/HoleList.h"
#include "document/select/Selection.h"
#include "document/tables/OutputSections.h"
#include "document/undo/UndoStore.h"
#include "libui/DialogBuilder.h"
#include "model/draw/HolePainter.h"
#include "model/draw/LinePainter.h"
#include "model/draw/TextPainter.h"
#include "model/items/Hole.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Text.h"
#include "platform/J.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "platform/qt/QPainterDrawContext.h"
#include "tests/app/AppFixture.h"
#include "tests/app/UserFixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <tuple>

namespace {

using namespace apptest;

class ToolListCommandsTest : public AppCommandFixture
{
protected:
    CVELTADoc* OpenBoard() { return OpenBoardFile("list.vbd"); }
};

TEST_F(ToolListCommandsTest, CleanUpRunsItsDialogAndTidiesTheBoard)
{
    profile.SetInt("CleanSection", "View", 0);
    Start();
    frame->show();
    CVELTADoc* doc = OpenBoard();
    ASSERT_NE(doc, nullptr);
    CSheet* sheet = doc->GetBoard().GetBoardSheet(0);
    sheet->NewLine(CDPoint(10, 10), CDPoint(60, 10), 2, 0); // a copy of the board's first track
    const int before = sheet->GetItemCount();
    EXPECT_TRUE(Enabled(ID_CLEAN_UP));
    bool shown = false;
    OnDialog([&shown](QDialog* d) {
        shown = qobject_cast<CDlgClean*>(d) != nullptr;
        Click(d, CDialogBuilder::IdOk);
    });
    frame->OnCommand(ID_CLEAN_UP);
    EXPECT_TRUE(shown);
    EXPECT_EQ(sheet->GetItemCount(), before - 1);
    EXPECT_TRUE(fs::exists(root / "boards" / "list.clean.log"));
    EXPECT_TRUE(doc->Undo().CanUndo());

    // With something selected the command is not offered.
    doc->Select().SelectItem(sheet->GetHeadLine(), 0);
    EXPECT_FALSE(Enabled(ID_CLEAN_UP));
    EXPECT_FALSE(Enabled(ID_PART_LIST));
}

TEST_F(ToolListCommandsTest, PartListRunsItsDialogAndWritesTheChosenFiles)
{
    profile.SetInt("Tool", "PListView", 0);
    Start();
    frame->show();
    ASSERT_NE(OpenBoard(), nullptr);
    EXPECT_TRUE(Enabled(ID_PART_LIST));
    OnDialog([](QDialog* d) {
        Click(d, CDlgPartList::IdPlace);
        Click(d, CDlgPartList::IdBom);
        Click(d, CDialogBuilder::IdOk);
    });
    frame->OnCommand(ID_PART_LIST);
    EXPECT_TRUE(fs::exists(root / "boards" / "list.loc"));
    EXPECT_TRUE(fs::exists(root / "boards" / "list.loc.csv"));
    EXPECT_TRUE(fs::exists(root / "boards" / "list.csv"));
    EXPECT_FALSE(fs::exists(root / "boards" / "list.plt"));
}

class PartListMirrorTest : public UserFixture
{
protected:
    // The row of a reference in a placement list, or empty.
    static std::string Row(const fs::path& file, const std::string& start)
    {
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t at = text.find("\n" + start);
        return at == std::string::npos ? std::string() : text.substr(at + 1, text.find('\r', at) - at - 1);
    }
};

using PartListOutputTest = PartListMirrorTest;

// ツール > 部品表作成 from a fresh profile with 部品一覧, 配置座標 and 部品表 ticked: every file is
// written, and the ticked 作成したファイルを見る asks once a file to show it; where nothing can show a
// file (the offscreen platform) the user is told so and the command ends.
TEST_F(PartListOutputTest, AllThreeListsAreWrittenAndEachIsOffered)
{
    Start();
    ShowActiveFrame();
    const fs::path file = MakeBoard(root / "boards", "all.vbd", 0, [](CVELTADoc& doc) {
        for (const auto& [ref, name, value, x] : {std::tuple{"R2", "R1608", "10k", 30.0},
                                                 {"C1", "C1608", "0.1u", 50.0},
                                                 {"R1", "r1608", "10K", 10.0}}) {
            CPart part;
            part.GetRefNameText()->SetName(ref);
            part.GetPartNameText()->SetName(name);
            part.GetValNameText()->SetName(value);
            part.SetOrg(CDPoint(x, 20));
            part.SetType(PART_PLACED);
            doc.GetBoard().GetBoardSheet(LAYER_MAX)->NewPart(part);
        }
    });
    ASSERT_NE(app->OpenDocumentFile(Cp(file)), nullptr);
    QApplication::processEvents();

    bool viewTicked = false;
    WhenDialog([&](QDialog* d) {
        for (int id : {CDlgPartList::IdPartList, CDlgPartList::IdPlace, CDlgPartList::IdBom}) {
            auto* box = FindControl<QCheckBox>(d, id);
            ASSERT_NE(box, nullptr) << id;
            if (!box->isChecked())
                Click(d, id);
        }
        viewTicked = FindControl<QCheckBox>(d, CDlgPartList::IdView)->isChecked();
        Click(d, CDialogBuilder::IdOk);
    });
    ASSERT_TRUE(Choose("ツール", "部品表作成..."));
    ASSERT_TRUE(opened);
    EXPECT_TRUE(viewTicked);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>(4, _J("プログラムを実行できません")));

    const fs::path boards = root / "boards";
    // In the order of their references, the listed parts: a row each in the part list and both
    // placement lists.
    const std::vector<std::string> refs = {"C1", "R1", "R2"};
    const std::map<std::string, std::tuple<std::string, std::string, double>> parts = {
        {"R2", {"R1608", "10k", 30.0}}, {"C1", {"C1608", "0.1u", 50.0}}, {"R1", {"r1608", "10K", 10.0}}};
    for (const std::string& ref : refs) {
        SCOPED_TRACE(ref);
        const auto& [name, value, x] = parts.at(ref);
        EXPECT_EQ(Row(boards / "all.plt", platform::Format("%20s", name.c_str())),
                  platform::Format("%20s : %6s : %20s : %4d", name.c_str(), ref.c_str(), value.c_str(), 0));
        EXPECT_EQ(Row(boards / "all.loc", platform::Format(" %6s", ref.c_str())),
                  platform::Format(" %6s : %c : % 8.3f , % 8.3f : % 7.2f;", ref.c_str(), 'C', x, 20.0, 0.0));
        EXPECT_EQ(Row(boards / "all.loc.csv", platform::Format(" %6s", ref.c_str())),
                  platform::Format(" %6s,% 8.3f,% 8.3f,%c,% 7.2f,%s,%s", ref.c_str(), x, 20.0, 'A', 0.0,
                                   name.c_str(), value.c_str()));
    }
    // The bill of materials groups name and value without regard to case, the group where its
    // first part (by reference) is.
    std::ifstream in(boards / "all.csv", std::ios::binary);
    const std::string bom((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bom, _J("使用部品数, 3") + "\r\nC1608,0.1u,C1\r\nr1608,10K,R1,R2\r\n");
}

// 水平反転 unticked in the part list dialog stays unticked on the next run and in the settings
// file, and every run measures the solder side's X the way the user left it.
TEST_F(PartListMirrorTest, AMirrorTurnedOffStaysOff)
{
    profile.SetInt("Tool", "PListView", 0);
    Start();
    ShowActiveFrame();
    const fs::path file = MakeBoard(root / "boards", "list.vbd", 0, [](CVELTADoc& doc) {
        for (const auto& [ref, at, side] :
             {std::tuple{"R1", CDPoint(10, 20), 0}, {"R2", CDPoint(30, 40), 0x10}}) {
            CPart part;
            part.GetRefNameText()->SetName(ref);
            part.GetPartNameText()->SetName("R1608");
            part.GetValNameText()->SetName("10k");
            part.SetOrg(at);
            part.SetType(PART_PLACED | side);
            doc.GetBoard().GetBoardSheet(LAYER_MAX)->NewPart(part);
        }
    });
    ASSERT_NE(app->OpenDocumentFile(Cp(file)), nullptr);
    QApplication::processEvents();

    // The solder side's origin is (0, 0) and its Y is not mirrored: X is the part's or its negative.
    const std::string loc =
        platform::Format(" %6s : %c : % 8.3f , % 8.3f : % 7.2f;", "R2", 'S', 30.0, 40.0, 0.0);
    const std::string csv =
        platform::Format(" %6s,% 8.3f,% 8.3f,%c,% 7.2f,%s,%s", "R2", 30.0, 40.0, 'B', 0.0, "R1608", "10k");
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        std::optional<bool> mirrorShown;
        WhenDialog([&](QDialog* d) {
            auto* mirror = FindControl<QCheckBox>(d, CDlgPartList::IdMirrorX);
            auto* place = FindControl<QCheckBox>(d, CDlgPartList::IdPlace);
            ASSERT_NE(mirror, nullptr);
            ASSERT_NE(place, nullptr);
            mirrorShown = mirror->isChecked();
            if (!place->isChecked())
                Click(d, CDlgPartList::IdPlace);
            if (run == 0) // the next run is only confirmed
                Click(d, CDlgPartList::IdMirrorX);
            Click(d, CDialogBuilder::IdOk);
        });
        ASSERT_TRUE(Choose("ツール", "部品表作成..."));
        // Ticked as the installed settings give it, then as the user left it.
        EXPECT_EQ(mirrorShown, std::optional<bool>(run == 0));
        EXPECT_EQ(Row(root / "boards" / "list.loc", "     R2"), loc);
        EXPECT_EQ(Row(root / "boards" / "list.loc.csv", "     R2"), csv);
    }

    // A fresh reading of the settings file finds it off.
    NewBoardHost host;
    CVELTADoc fresh;
    fresh.SetHost(&host);
    ASSERT_TRUE(fresh.File().OnOpenDocument(Cp(file)));
    tagPARTLISTSET list;
    fresh.OutputSettings().ReadPartList(list);
    EXPECT_FALSE(list.xFlag);
    EXPECT_FALSE(list.yFlag);
    fresh.SetHost(nullptr);
}

TEST_F(ToolListCommandsTest, HoleDataRunsItsDialogAndMarksTheHoles)
{
    Start();
    frame->show();
    CVELTADoc* doc = OpenBoard();
    ASSERT_NE(doc, nullptr);
    for (double x : {10.0, 20.0})
        doc->GetBoard().GetBoardSheet(2)->NewHole(CHole(CDPoint(x, 10), 0.8, true, 0.0, 0.0, 0.0));
    // Last time's settings: layer 3 gathered, symbol "A" for the 0.8 holes, no table.
    std::array<int, LAYER_MAX> flags{};
    flags[2] = 1;
    ASSERT_EQ(doc->Holes().MakeTCodeTable(flags.data(), 240), 1);
    const tagTCODE tool = doc->Holes().GetTCodeTable()[0];
    tagHOLEDATA data;
    data.input[2] = 1;
    data.holeCount = 1;
    data.holes[0] = tagHOLEENTRY{tool.diameter, tool.width, tool.radius, tool.holeType, "A"};
    data.codeLayer = 99; // a layer the symbol list offers: neither wiring nor part layer
    data.code = {1.5, 1.0, 1.0, 0.0};
    data.tableLayer = -1;
    doc->OutputSettings().WriteHoleData(data);

    EXPECT_TRUE(Enabled(ID_HOLE_DATA));
    QString total;
    OnDialog([&total](QDialog* d) {
        total = FindControl<QLineEdit>(d, CDlgHoleData::IdTotal)->text();
        Click(d, CDialogBuilder::IdOk);
    });
    frame->OnCommand(ID_HOLE_DATA);
    EXPECT_EQ(total, "2");
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
    CSheet* symbols = doc->GetBoard().GetBoardSheet(99);
    ASSERT_EQ(symbols->GetKindCount(KIND_TEXT), 2);
    EXPECT_EQ(symbols->GetHeadText()->GetName(), "A");
    EXPECT_EQ(messages.Count(), 0u);
    // One undo takes the symbols away again.
    doc->Undo().OnEditUndo();
    EXPECT_EQ(symbols->GetKindCount(KIND_TEXT), 0);
}

// The chart and its symbols drawn as the board shows them, for a person to look at: written when
// VELTA_SCREENSHOT_DIR names a folder.
TEST(HoleChartPicture, TheChartIsDrawnWithItsRowsAndSymbols)
{
    platform::RecordingMessages messages;
    platform::SetMessageService(&messages);
    CVELTADoc doc;
    doc.GetBoard().SetUserOrigin(CDPoint(0.0, 0.0));
    CSheet* holeLayer = doc.GetBoard().GetBoardSheet(2);
    const struct
    {
        double x, y, size;
        int shape;
    } holes[] = {{10, 10, 0.8, 0},
                 {20, 10, 0.8, 0},
                 {30, 10, 1.2, 0},
                 {40, 10, 1.0, HOLE_LONG},
                 {50, 10, 1.5, HOLE_RECT}};
    for (const auto& h : holes) {
        // A round hole without a corner radius, as its record gives it back.
        CHole hole(CDPoint(h.x, h.y), h.size, h.shape == 0, h.shape ? h.size * 2 : 0.0,
                   h.shape == 0 ? 0.0 : h.shape == HOLE_LONG ? h.size * 0.5 : 0.2, 0.0);
        hole.ModifyType(h.shape, HOLE_SHAPE_MASK);
        holeLayer->NewHole(hole);
    }
    std::array<int, LAYER_MAX> flags{};
    flags[2] = 1;
    tagHOLEDATA data;
    data.holeCount = doc.Holes().MakeTCodeTable(flags.data(), 240);
    const char* symbols[] = {"A", "B", "C", "D"};
    for (int i = 0; i < data.holeCount; ++i) {
        const tagTCODE& tool = doc.Holes().GetTCodeTable()[static_cast<std::size_t>(i)];
        tagHOLEENTRY& row = data.holes[static_cast<std::size_t>(i)];
        row = tagHOLEENTRY{tool.diameter, tool.width, tool.radius, tool.holeType & 0x31, symbols[i % 4]};
    }
    data.codeLayer = 5;
    data.code = {1.5, 1.0, 1.0, 0.0};
    data.tableLayer = 5;
    data.table = {2.0, 10.0, 20.0};
    CSheet gathered(SHEET_WORK);
    doc.Holes().MakeHoleList(flags.data(), &gathered, 240);
    doc.HoleCharts().RunHoleChart(data, gathered);
    platform::SetMessageService(nullptr);

    QImage image(640, 360, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    {
        platform::QPainterDrawContext dc(&painter);
        dc.SetCoordScale(100);
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(CSize(100, 100));
        dc.SetViewportExt(CSize(10, -10));
        dc.SetWindowOrg(CDPoint(5.0, 5.0).IntPoint(100));
        dc.SetViewportOrg(CPoint(0, image.height()));
        const COLORREF colour = RGB(20, 60, 160);
        dc.SelectPen(platform::Pen(PS_SOLID, 0, colour));
        dc.SelectBrush(platform::Brush::Solid(colour));
        dc.SetTextColor(colour);
        CSheet* chart = doc.GetBoard().GetBoardSheet(5);
        for (POSITION pos = chart->GetFirstLinePos(); pos;)
            LinePainter(*chart->GetNextLine(pos)).Draw(&dc, 4);
        for (POSITION pos = chart->GetFirstTextPos(); pos;)
            TextPainter(*chart->GetNextText(pos)).Draw(&dc, 4);
        dc.SelectStockBrush(BLACK_BRUSH);
        for (POSITION pos = holeLayer->GetFirstHolePos(); pos;)
            HolePainter(*holeLayer->GetNextHole(pos)).Draw(&dc, 4);
    }
    painter.end();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixel(x, y) != 0xFFFFFFFF;
    EXPECT_GT(ink, 2000);
    const QString folder = qEnvironmentVariable("VELTA_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        image.save(folder + "/HoleChart.png");
}

} // namespace
