// The board in memory is the board a fresh open of its file makes, on a board of every kind of
// drilled copper, on the real window from a fresh profile and the installed master settings: two
// placed resistors, two free pads drilled on the hole layer (a land on each side, the drill on the
// part hole layer, not part of a part) with tracks to the resistors, a via that joins two tracks on
// one side only, a via that touches nothing, two stroke texts, marks the design rule check left
// and two equal lands on the silk. The board is opened from its file with its net
// list and without; the user edits with the menus, the keys and the mouse. After every command the
// board's derived state (ids, copper groups, terminal links, plated marks, rubber lines) is what a
// rebuild from scratch makes (the consistency check), and the board saved, opened afresh and saved
// again gives the same bytes. A board of four wiring layers, with the settings file of its own
// folder, is edited the same way: a part drilled on the hole layer whose first pad an inner track
// reaches.

#include "app/BoardInput.h"
#include "app/CamCommands.h"
#include "app/VELTAView.h"
#include "document/board/Board.h"
#include "document/cam/CamOutChoice.h"
#include "document/check/BoardConsistency.h"
#include "document/file/ProjectFile.h"
#include "document/host/ProjectHost.h"
#include "document/nets/NetBinding.h"
#include "document/parts/PlacedParts.h"
#include "document/parts/PlainPartList.h"
#include "document/select/Selection.h"
#include "document/tables/OutputSections.h"
#include "libui/DialogBuilder.h"
#include "libui/DlgLine.h"
#include "libui/DlgPart.h"
#include "libui/DlgPointIn.h"
#include "libui/DlgText.h"
#include "libui/TriStateCheck.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/sheet/Sheet.h"
#include "tests/app/UserFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/PlacedResistor.h"
#include "tests/support/StrokeFont.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

// Named: the unity build puts this file beside others with helpers of the same names.
namespace drilled_board_journey {

using namespace apptest;

constexpr int kTop = 0;    // 部品面
constexpr int kBottom = 1; // 半田面

// On the master's 2.54 mm grid. R1.2 reaches the drilled pad P1 on the component side, R2.2 the
// drilled pad P2 on the solder side; P1 goes on to the via V1 on the component side, and a track
// from V1 on, which only the via joins to P1's; V2 touches nothing.
const CDPoint kR1(20.32, 20.32);
const CDPoint kR2(20.32, 50.8);
const CDPoint kP1(50.8, 20.32);
const CDPoint kP2(50.8, 50.8);
const CDPoint kV1(71.12, 20.32);
const CDPoint kV1End(91.44, 10.16);
const CDPoint kV2(71.12, 50.8);
const CDPoint kV3(86.36, 50.8);
const CDPoint kEmpty(86.36, 71.12);
// A marker of the design rule check over R2's second pad, on the check's first output layer, which
// the master shows but does not open to editing.
const CDPoint kMarkedPad(kR2.x + 5.08, kR2.y);
// U1: two pads on the component side, a via of its own from its second pad down to the solder
// side, where a track reaches R2.1; a loose track on the component side ends on its first pad.
const CDPoint kU1(40.64, 71.12);
const CDPoint kU1Via(50.8, 71.12);
const CDPoint kLooseEnd(40.64, 86.36);
// Q1: two pads drilled on the hole layer, their lands the part's on both sides; a track of the
// solder side reaches the second pad's land, none the first's.
const CDPoint kQ1(15.24, 86.36);
// Two stroke texts on the component side, drawn with pen 2, away from the copper.
const CDPoint kT1(60.96, 83.82);
const CDPoint kT2(60.96, 88.9);
// The master's layer of the design rule check's markers (shown, not enabled), and two places on
// it.
constexpr int kMarks = 114;
const CDPoint kM1(81.28, 86.36);
const CDPoint kM2(91.44, 86.36);
// Lands on the solder side's silk: two equal ones at L1 with one at L2 between them in the
// list.
const CDPoint kL1(81.28, 78.74);
const CDPoint kL2(91.44, 78.74);
const char* const kNets = "*PADS-PCB\n*Net\n*Sig N1 R1.2 R2.2\n*Sig N2 R1.1 R2.1 U1.2\n*Sig N3 U1.1 R1.1\n*End\n";

// The four-layer board: U5's first pad down a through via, along the first inner layer to the drill
// of Q4's first pad (whose lands are on the outer sides only); the second pads joined by the nets
// alone.
constexpr int kInner1 = 31; // the first inner wiring layer
const CDPoint kU5(20.32, 20.32);
const CDPoint kU5Via(20.32, 40.64);
const CDPoint kQ4(50.8, 40.64);
const char* const kFourLayerNets = "*PADS-PCB\n*Net\n*Sig N1 U5.1 Q4.1\n*Sig N2 U5.2 Q4.2\n*End\n";

using testing_support::FileBytes;

// Where two saved boards part, for the failure message.
const auto Difference = testing_support::BytesDifference;

// A pad drilled on the hole layer: a land on each side and a plated drill, none of a part.
void DrilledPad(Board& b, const CDPoint& at)
{
    for (const int side : {kTop, kBottom})
        b.GetBoardSheet(side)->NewLand(at, 14);
    CHole drill(at, 0.8, true, 0.0, 0.0, 0.0);
    drill.ModifyType(HOLE_THROUGH, HOLE_THROUGH);
    b.GetBoardSheet(b.GetLayerStack().partLayers[PL_HOLE].layerA)->NewHole(drill);
}

// An SMD part holding a via: pad 2 reaches its via through a line of the part.
CPart ViaPart(Board& b)
{
    const LayerStack& stack = b.GetLayerStack();
    CPart part(kU1, CDRect(kU1.x - 2.54, kU1.y - 2.54, kU1.x + 12.7, kU1.y + 5.08), 1, 0, 0.0, 0);
    for (int pin = 0; pin < 2; ++pin) {
        const CDPoint pad(kU1.x + pin * 5.08, kU1.y);
        CLand land(pad, 14);
        land.SetLayerNo(kTop);
        part.NewLand(land);
        const std::string number = std::to_string(pin + 1);
        part.NewTer(pad, CText(number.c_str(), pad, 0))->SetLayerNo(stack.partLayers[PL_TERM].layerA);
    }
    part.NewLine(CDPoint(kU1.x + 5.08, kU1.y), kU1Via, 2, 0)->SetLayerNo(kTop);
    part.NewVia(CVia(kU1Via, 1, &b, 0x3));
    part.SetPartName("VIAPART");
    part.SetRefName("U1");
    part.GetRefNameText()->SetPoint(CDPoint(kU1.x, kU1.y + 2.54));
    part.GetRefNameText()->SetLayerNo(stack.partLayers[PL_SILKTEXT].layerA);
    part.ModifyType(PART_PLACED, 0);
    return part;
}

// A part whose pads are drilled on the hole layer: its lands on both sides and its terminals are
// the part's, the drills the board's own.
CPart DrilledPart(Board& b, const CDPoint& at, const char* reference)
{
    const LayerStack& stack = b.GetLayerStack();
    CPart part(at, CDRect(at.x - 2.54, at.y - 2.54, at.x + 5.08, at.y + 5.08), 1, 0, 0.0, 0);
    for (int pin = 0; pin < 2; ++pin) {
        const CDPoint pad(at.x + pin * 2.54, at.y);
        for (const int side : {kTop, kBottom}) {
            CLand land(pad, 14);
            land.SetLayerNo(side);
            part.NewLand(land);
        }
        const std::string number = std::to_string(pin + 1);
        part.NewTer(pad, CText(number.c_str(), pad, 0))->SetLayerNo(stack.partLayers[PL_TERM].layerA);
        CHole drill(pad, 0.8, true, 0.0, 0.0, 0.0);
        drill.ModifyType(HOLE_THROUGH, HOLE_THROUGH);
        b.GetBoardSheet(stack.partLayers[PL_HOLE].layerA)->NewHole(drill);
    }
    part.SetPartName("HDR");
    part.SetRefName(reference);
    part.GetRefNameText()->SetPoint(CDPoint(at.x, at.y + 2.54));
    part.GetRefNameText()->SetLayerNo(stack.partLayers[PL_SILKTEXT].layerA);
    part.ModifyType(PART_PLACED, 0);
    return part;
}

// An SMD part: two pads on the component side.
CPart SmdPart(Board& b, const CDPoint& at, const char* reference)
{
    const LayerStack& stack = b.GetLayerStack();
    CPart part(at, CDRect(at.x - 2.54, at.y - 2.54, at.x + 7.62, at.y + 5.08), 1, 0, 0.0, 0);
    for (int pin = 0; pin < 2; ++pin) {
        const CDPoint pad(at.x + pin * 5.08, at.y);
        CLand land(pad, 14);
        land.SetLayerNo(kTop);
        part.NewLand(land);
        const std::string number = std::to_string(pin + 1);
        part.NewTer(pad, CText(number.c_str(), pad, 0))->SetLayerNo(stack.partLayers[PL_TERM].layerA);
    }
    part.SetPartName("SMD");
    part.SetRefName(reference);
    part.GetRefNameText()->SetPoint(CDPoint(at.x, at.y + 2.54));
    part.GetRefNameText()->SetLayerNo(stack.partLayers[PL_SILKTEXT].layerA);
    part.ModifyType(PART_PLACED, 0);
    return part;
}

// The installed master settings with two inner wiring layers between the component and the solder
// side, shown and wired as the outer ones.
std::string FourLayerSettings()
{
    std::string text = FileBytes(VELTA_BINARY_DIR "/velta.bpf");
    const auto replace = [&text](const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
    };
    replace(
        "2 :   2 :   :  11 :  13 :   9 ;",
        "2 :  32 :   :    :    :    ;\r\n3 :  33 :   :    :    :    ;\r\n4 :   2 :   :  11 :  13 :   9 ;");
    replace("[WIRE_LAY_COUNT]\r\n{\r\n2 ;", "[WIRE_LAY_COUNT]\r\n{\r\n4 ;");
    replace(" 32:0: 32:0x808080:1:0:", " 32:2: 32:0x808080:2:0:");
    replace(" 33:0: 33:0x808080:1:0:", " 33:2: 33:0x808080:2:0:");
    return text;
}

// The boards the rows open, as they were made and saved.
void DrilledBoard(CVELTADoc& doc)
{
    Board& b = doc.GetBoard();
    CSheet* viaParts = b.GetBoardSheet(LAYER_MAX);
    viaParts->NewPart(testing_support::PlacedResistor(b.GetLayerStack(), kR1, "R1", {kTop, kBottom}));
    viaParts->NewPart(testing_support::PlacedResistor(b.GetLayerStack(), kR2, "R2", {kTop, kBottom}));
    viaParts->NewPart(ViaPart(b));
    viaParts->NewPart(DrilledPart(b, kQ1, "Q1"));
    b.GetBoardSheet(kBottom)->NewLine(CDPoint(kQ1.x + 2.54, kQ1.y), CDPoint(kQ1.x + 12.7, kQ1.y), 2, 0);
    b.GetBoardSheet(kBottom)->NewLine(kU1Via, kR2, 2, 0);
    b.GetBoardSheet(kTop)->NewLine(kU1, kLooseEnd, 2, 0);
    DrilledPad(b, kP1);
    DrilledPad(b, kP2);
    b.GetBoardSheet(kMarks)->NewLand(kMarkedPad, 14);
    viaParts->NewVia(kV1, 1, 0);
    viaParts->NewVia(kV2, 1, 0);
    for (const CDPoint& at : {kT1, kT2}) {
        CText text("T", at, 2);
        text.SetFontRecord(testing_support::StrokeFont(200, 150, 30));
        b.GetBoardSheet(kTop)->NewText(text);
    }
    b.GetBoardSheet(kTop)->NewLine(CDPoint(kR1.x + 5.08, kR1.y), kP1, 2, 0);
    b.GetBoardSheet(kBottom)->NewLine(CDPoint(kR2.x + 5.08, kR2.y), kP2, 2, 0);
    b.GetBoardSheet(kTop)->NewLine(kP1, kV1, 2, 0);
    b.GetBoardSheet(kTop)->NewLine(kV1, kV1End, 2, 0);
    // Saved grouped, as a board edited with its nets is: opened without them it keeps the ids of
    // its file.
    BoardConsistency::RebuildFromScratch(doc);
    // A via that touches nothing, drawn after the copper was grouped: the file gives it no ids,
    // which the open gives it.
    viaParts->NewVia(kV3, 1, 0);
    // Marks on the design rule check's layer as its runs leave them.
    for (const CDPoint& at : {kM1, kM2, kM1})
        b.GetBoardSheet(kMarks)->NewLand(at, 14);
    for (const CDPoint& at : {kL1, kL2, kL1})
        b.GetBoardSheet(b.GetLayerStack().partLayers[PL_SILKLINE].layerB)->NewLand(at, 14);
}

void FourLayerBoard(CVELTADoc& doc)
{
    Board& b = doc.GetBoard();
    EXPECT_EQ(b.GetWireLayerCount(), 4);
    CSheet* viaParts = b.GetBoardSheet(LAYER_MAX);
    viaParts->NewPart(SmdPart(b, kU5, "U5"));
    viaParts->NewPart(DrilledPart(b, kQ4, "Q4"));
    b.GetBoardSheet(kTop)->NewLine(kU5, kU5Via, 2, 0);
    viaParts->NewVia(CVia(kU5Via, 1, &b, 0xF));
    b.GetBoardSheet(kInner1)->NewLine(kU5Via, kQ4, 2, 0);
    BoardConsistency::RebuildFromScratch(doc);
}

// A document host without windows that knows the project's entry of the board, when it has one.
class ProjectBoardHost : public NewBoardHost
{
public:
    bool IsProjectOpen() override { return work.has_value(); }
    std::optional<ProjectWorkEntry> FindProjectWork(const std::string&) override { return work; }
    std::optional<ProjectWorkEntry> work;
};

class DrilledBoardJourneyTest : public UserFixture
{
public:
    using UserFixture::ChooseLayer;
    using UserFixture::ClickAt;
    using UserFixture::Key;
    using UserFixture::Move;
    using UserFixture::messages;
    using UserFixture::Doc;
    using UserFixture::Choose;
    using UserFixture::WhenDialog;
    using UserFixture::Click;
    using UserFixture::opened;
    using UserFixture::profile;

    void Menu(const char* item) { ASSERT_TRUE(Choose("編集", item)) << "編集 > " << item; }
    void SelectAll() { Key(Qt::Key_A, Qt::ControlModifier); }
    void Escape() { Key(Qt::Key_Escape); }
    void Undo() { ASSERT_TRUE(Choose("編集", "元に戻す")) << "nothing to undo"; }
    void Redo() { ASSERT_TRUE(Choose("編集", "やり直し")) << "nothing to redo"; }
    // A rubber rectangle dragged from one corner to the other.
    void Drag(const CDPoint& from, const CDPoint& to)
    {
        QTest::mousePress(View()->viewport(), Qt::LeftButton, Qt::NoModifier, At(from));
        for (int i = 1; i <= 5; ++i)
            Move(CDPoint(from.x + (to.x - from.x) * i / 5, from.y + (to.y - from.y) * i / 5));
        QTest::mouseRelease(View()->viewport(), Qt::LeftButton, Qt::NoModifier, At(to));
        QApplication::processEvents();
    }
    // A rectangle round a point, a grid step each way.
    void Around(const CDPoint& at)
    {
        Drag(CDPoint(at.x - 2.54, at.y - 2.54), CDPoint(at.x + 2.54, at.y + 2.54));
    }
    // 数値入力 from the menu, relative, the vector and the angle typed, OK.
    void TypedMove(const char* vector, const char* angle)
    {
        bool filled = false;
        WhenDialog([&](QDialog* d) {
            QTest::mouseClick(FindControl<QRadioButton>(d, CDlgPointIn::IdRelative), Qt::LeftButton);
            QTest::mouseClick(FindControl<QRadioButton>(d, CDlgPointIn::IdMillimetre), Qt::LeftButton);
            TypeInto(FindControl<QComboBox>(d, CDlgPointIn::IdPosition)->lineEdit(), vector);
            TypeInto(FindControl<QComboBox>(d, CDlgPointIn::IdAngle)->lineEdit(), angle);
            Click(d, CDialogBuilder::IdOk);
            filled = !d->isVisible();
        });
        Menu("数値入力...");
        EXPECT_TRUE(opened);
        EXPECT_TRUE(filled) << "the dialog refused the input";
    }
    // 複写: the base point picked, one copy dropped that far away, Esc.
    void Duplicate(const CDPoint& base, const CDPoint& by)
    {
        Menu("複写");
        ClickAt(base);
        ClickAt(CDPoint(base.x + by.x, base.y + by.y));
        Escape();
    }
    // A part picked with a Ctrl click inside its frame, between its pads unless told where.
    void PickPart(const CDPoint& at, const CDPoint& inside = CDPoint(2.54, 1.27))
    {
        ClickAt(CDPoint(at.x + inside.x, at.y + inside.y), Qt::LeftButton, Qt::ControlModifier);
        ASSERT_EQ(Doc()->Select().CountItems(SheetSet::Selection, 0), 1) << "the part is not picked";
        ASSERT_EQ(Doc()->GetBoard().GetSelectionSheet(LAYER_MAX)->GetKindCount(KIND_PART), 1)
            << "another item is picked";
    }
    // R1 copied (Ctrl+C); R2 picked and the copy pasted over that selection (Ctrl+V), dropped, Esc.
    void PasteR1OverR2()
    {
        PickPart(kR1);
        Key(Qt::Key_C, Qt::ControlModifier);
        PickPart(kR2);
        Key(Qt::Key_V, Qt::ControlModifier);
        ClickAt(kEmpty);
        Escape();
    }
    // A command of the pop-up the right button opens over a point.
    void Popup(const CDPoint& at, const char* label)
    {
        popped = false;
        WhenPopup(label);
        ClickAt(CDPoint(at.x + 2.54, at.y + 1.27), Qt::RightButton);
        EXPECT_TRUE(popped) << label;
    }
    // U1 copied onto itself (複写 with no offset), then every part exploded from the pop-up.
    void ExplodeU1AndItsCopy()
    {
        CSheet& board = *Doc()->GetBoard().GetBoardSheet(LAYER_MAX);
        const int vias = board.GetKindCount(KIND_VIA);
        const int parts = board.GetKindCount(KIND_PART);
        PickPart(kU1);
        Duplicate(kU1, CDPoint(0, 0));
        ASSERT_EQ(board.GetKindCount(KIND_PART), parts + 1) << "the copy is not on the board";
        SelectAll();
        messages.QueueAnswer(IDYES);
        Popup(kU1, "部品分解");
        EXPECT_EQ(board.GetKindCount(KIND_PART), 0);
        EXPECT_EQ(board.GetKindCount(KIND_VIA), vias + 1) << "U1's via and its copy's are one via";
    }
    // 編集 > 変更... on the picked part: 配置状態 unticked (or passed through untick back to
    // ticked), OK.
    void PlacedBox(bool tickedAgain)
    {
        WhenDialog([&](QDialog* d) {
            auto* box = FindControl<QCheckBox>(d, CDlgPart::IdPlaced);
            ASSERT_NE(box, nullptr);
            // The box has a third state (for mixed selections) that a click passes through.
            std::vector<Qt::CheckState> wanted{Qt::Unchecked};
            if (tickedAgain)
                wanted.push_back(Qt::Checked);
            for (const Qt::CheckState state : wanted)
                for (int click = 0; click < 3 && box->checkState() != state; ++click)
                    Click(d, CDlgPart::IdPlaced);
            Click(d, CDialogBuilder::IdOk);
        });
        Menu("変更...");
        EXPECT_TRUE(opened);
    }
    // 編集 > 変更... on the picked part: the side box (半田面) ticked, OK.
    void SolderSideBox()
    {
        WhenDialog([&](QDialog* d) {
            auto* box = FindControl<QCheckBox>(d, CDlgPart::IdSolderSide);
            ASSERT_NE(box, nullptr);
            for (int click = 0; click < 3 && box->checkState() != Qt::Checked; ++click)
                Click(d, CDlgPart::IdSolderSide);
            Click(d, CDialogBuilder::IdOk);
        });
        Menu("変更...");
        EXPECT_TRUE(opened);
    }
    // 編集 > 変更... on the picked line: a name typed, its display (表示) cleared, OK.
    void HiddenLineName(const char* name)
    {
        WhenDialog([&](QDialog* d) {
            TypeInto(FindControl<QLineEdit>(d, CDlgLine::IdValue), name);
            auto* box = FindControl<CTriStateCheck>(d, CDlgLine::IdDisplay);
            ASSERT_NE(box, nullptr);
            for (int click = 0; click < 3 && box->GetState() != 0; ++click)
                Click(d, CDlgLine::IdDisplay);
            Click(d, CDialogBuilder::IdOk);
        });
        Menu("変更...");
        EXPECT_TRUE(opened);
    }
    // Both stroke texts taken with a rectangle; 編集 > 変更... on them: TrueType chosen, OK.
    void TextsTrueType()
    {
        Drag(CDPoint(kT1.x - 2.54, kT1.y - 2.54), CDPoint(kT2.x + 10.16, kT2.y + 5.08));
        ASSERT_EQ(Doc()->Select().CountItems(SheetSet::Selection, 0), 2) << "the texts are not taken";
        WhenDialog([&](QDialog* d) {
            Click(d, CDlgText::IdTrueType);
            Click(d, CDialogBuilder::IdOk);
        });
        Menu("変更...");
        EXPECT_TRUE(opened);
    }
    // P2's drill alone picked on the hole layer, moved by the typed vector, Esc.
    void TypeP2Drill(const char* vector)
    {
        ChooseLayer(Doc()->GetBoard().GetLayerStack().partLayers[PL_HOLE].layerA);
        ClickAt(kP2, Qt::LeftButton, Qt::ControlModifier);
        ASSERT_EQ(Doc()->Select().CountItems(SheetSet::Selection, 0), 1) << "the drill is not picked";
        TypedMove(vector, "0");
        Escape();
    }
    // ツール > デザインルールチェック..., OK in its dialog.
    void DesignRuleCheck()
    {
        profile.SetInt("Tool", "DRCView", 0); // no viewer for the check's report
        WhenDialog([](QDialog* d) { Click(d, CDialogBuilder::IdOk); });
        EXPECT_TRUE(Choose("ツール", "デザインルールチェック..."));
        EXPECT_TRUE(opened);
    }
    // The board's bytes as Ctrl+S saves them.
    std::string Saved() { return SaveWithKeys(file); }
    // The solder side's track on Q1's second pad picked with a Ctrl click.
    void PickTrackOnQ1()
    {
        ChooseLayer(kBottom);
        ClickAt(CDPoint(kQ1.x + 7.62, kQ1.y), Qt::LeftButton, Qt::ControlModifier);
        ASSERT_EQ(Doc()->Select().CountItems(SheetSet::Selection, 0), 1) << "the track is not picked";
    }
    // ﾌｧｲﾙ > 閉じる on the saved board, and the board opened again, with its nets as before.
    void Reopen()
    {
        const bool nets = Doc()->Nets().IsNetsOn();
        ASSERT_TRUE(Choose("ﾌｧｲﾙ", "閉じる"));
        ASSERT_EQ(BoardCount(), 0);
        ASSERT_NO_FATAL_FAILURE(OpenBoardWindow(file));
        ASSERT_EQ(Doc()->Nets().IsNetsOn(), nets);
    }
    // The selection moved with two clicks: picked up at the base point, dropped that far away.
    void MoveBy(const CDPoint& base, const CDPoint& by)
    {
        ClickAt(base);
        ClickAt(CDPoint(base.x + by.x, base.y + by.y));
    }

protected:
    // The board opened with its net list through its project, or on its own; the four-layer board
    // on its folder's settings file, which its project does not name (a project file written by
    // hand or by another program).
    // With `otherStack`, the board is made on its settings and opened where the folder's settings
    // have the other stack, two wiring layers for the four-layer board and four for the other (the
    // file copied into another project).
    void Open(bool withNets, bool fourLayers, bool otherStack = false)
    {
        ASSERT_NO_FATAL_FAILURE(AsInstalled());
        folder = root / "projects" / "drilled";
        file = folder / "drilled.vbd";
        if (fourLayers)
            WriteText(folder / "velta.bpf", FourLayerSettings());
        MakeBoard(folder, file.filename().string(), 0, fourLayers ? FourLayerBoard : DrilledBoard);
        if (otherStack)
            WriteText(folder / "velta.bpf", fourLayers ? FileBytes(VELTA_BINARY_DIR "/velta.bpf") : FourLayerSettings());
        const int wireLayers = fourLayers != otherStack ? 4 : 2;
        if (!withNets) {
            Start();
            ShowActiveFrame();
            ASSERT_NO_FATAL_FAILURE(OpenBoardWindow(file));
            ASSERT_FALSE(Doc()->Nets().IsNetsOn());
            ASSERT_EQ(Doc()->GetBoard().GetWireLayerCount(), wireLayers);
            return;
        }
        WriteText(folder / "drilled.net", fourLayers ? kFourLayerNets : kNets);
        ProjectWorkEntry work;
        work.boardFile = file.filename().string();
        work.netFile = "drilled.net";
        work.useNetList = true;
        work.netFormat = 9;
        work.settingFile = fourLayers ? "" : "velta.bpf";
        host.work = work;
        ProjectWorks works{};
        works[0].boardFile = work.boardFile;
        works[0].netFile = work.netFile;
        works[0].useNet = 1;
        works[0].netFormat = work.netFormat;
        works[0].settingsFile = work.settingFile;
        WriteText(folder / "drilled.vpj", FormatProjectFile(works, 1));
        Start({QString::fromStdString((folder / "drilled.vpj").string())});
        ShowActiveFrame();
        ASSERT_EQ(BoardCount(), 1);
        ASSERT_NE(View(), nullptr);
        ASSERT_TRUE(Doc()->Nets().IsNetsOn());
        // Opened on the master instead, its first save would take the folder's settings and change
        // its layer stack under it.
        EXPECT_EQ(Doc()->GetBoard().GetWireLayerCount(), wireLayers)
            << "the board is not on its folder's settings";
    }

    void TearDown() override
    {
        UserFixture::TearDown();
        LeaveInstalled();
    }

    // The board as the window holds it is a rebuild's, and its file a fixed point: saved (Ctrl+S),
    // opened afresh and saved again, the same bytes and the same rubber lines.
    std::string ExpectFreshOpen(const std::string& after)
    {
        QApplication::processEvents();
        EXPECT_TRUE(Doc()->Select().IsSelectionEmpty()) << after;
        EXPECT_EQ(BoardConsistency(*Doc()).Differences(), "") << "after " << after;
        const std::string saved = SaveWithKeys(file);
        const std::string lines = BoardConsistency::RubberLineText(Doc()->GetBoard());
        const fs::path copy = folder / "fresh.vbd";
        {
            CVELTADoc fresh;
            fresh.SetHost(&host);
            EXPECT_TRUE(fresh.File().OnOpenDocument(Cp(file)));
            EXPECT_EQ(BoardConsistency::RubberLineText(fresh.GetBoard()), lines) << "after " << after;
            fresh.SetViewRect(Doc()->GetViewRect());
            EXPECT_TRUE(fresh.File().OnSaveDocument(Cp(copy)));
            fresh.SetHost(nullptr);
        }
        const std::string again = FileBytes(copy);
        EXPECT_TRUE(again == saved) << "after " << after << ", the fresh open is saved otherwise: "
                                    << Difference(saved, again);
        // The drill data of the hole layer, of the board as the window holds it and of its fresh
        // open.
        const std::string live = DrillOutput(*Doc());
        {
            CVELTADoc fresh;
            fresh.SetHost(&host);
            EXPECT_TRUE(fresh.File().OnOpenDocument(Cp(file)));
            EXPECT_EQ(live, DrillOutput(fresh)) << "after " << after;
            fresh.SetHost(nullptr);
        }
        return saved;
    }

    // The drill file of the hole layer as the CAM output writes it for the document.
    std::string DrillOutput(CVELTADoc& d)
    {
        CamOutChoice choice;
        choice.boardFolder = Cp(folder);
        d.OutputSettings().ReadCamOut(choice.settings);
        choice.kind = 1;
        choice.sameOut = false;
        const int holeLayer = d.GetBoard().GetLayerStack().partLayers[PL_HOLE].layerA;
        choice.settings.drill.outputs = {"1:drill:check.drl:" + std::to_string(holeLayer + 1)};
        MakeCamRecords(choice);
        fs::remove(folder / "check.drl");
        // As the command runs it: every placed part listed for the run, the board left as it was.
        const PlainPartList listed(d.GetBoard(), d.Parts());
        RunCamOutput(d, 1, choice);
        return FileBytes(folder / "check.drl");
    }

    fs::path folder;
    fs::path file;
    ProjectBoardHost host;
};

// What the user does on the opened board, then the check.
struct Steps
{
    const char* name;
    std::function<void(DrilledBoardJourneyTest&)> run;
    // The steps end with the board as opened (undone back to it, or nothing done that stays):
    // saved, it has the bytes of the open.
    bool undoneToTheOpen = false;
};

struct Row
{
    Steps steps;
    bool withNets;
    bool fourLayers = false;
};

void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.steps.name << (row.withNets ? " with nets" : " without nets")
        << (row.fourLayers ? " on four layers" : "");
}

class EveryCommandTest : public DrilledBoardJourneyTest, public testing::WithParamInterface<Row>
{
};

const Steps kSteps[] = {
    // Everything moved by a typed vector: the drills of the hole layer go along.
    {"SelectAllTypedMove",
     [](DrilledBoardJourneyTest& u) {
         u.SelectAll();
         u.TypedMove("2.54,-20.32", "0");
         u.Escape();
     }},
    // A drilled pad copied: the copy is copper of its own.
    {"DrilledPadDuplicated",
     [](DrilledBoardJourneyTest& u) {
         u.SelectAll();
         u.Duplicate(kEmpty, CDPoint(0, -10.16));
     }},
    {"DrilledPadMoved",
     [](DrilledBoardJourneyTest& u) {
         u.Around(kP1);
         u.MoveBy(kP1, CDPoint(0, 5.08));
     }},
    // A selection put back as it was taken, while the track under it is regrouped.
    {"RectangleThenEsc",
     [](DrilledBoardJourneyTest& u) {
         u.Around(kV1);
         u.Escape();
     }},
    // A pad of a part drilled on the hole layer picked with a Shift click and let go.
    {"PadShiftClickedThenEsc",
     [](DrilledBoardJourneyTest& u) {
         u.ClickAt(CDPoint(kR1.x + 5.08, kR1.y), Qt::LeftButton, Qt::ShiftModifier);
         u.Escape();
     }},
    // A click over a marker of a layer only shown picks what is open to editing below it.
    {"MarkedPadShiftClickedThenEsc",
     [](DrilledBoardJourneyTest& u) {
         const CSheet& markers = *u.Doc()->GetBoard().GetBoardSheet(kMarks);
         ASSERT_TRUE(markers.IsDisp() && !markers.IsEnable());
         const int marks = markers.GetItemCount();
         u.ClickAt(kMarkedPad, Qt::LeftButton, Qt::ShiftModifier);
         EXPECT_EQ(markers.GetItemCount(), marks);
         u.Escape();
     },
     true},
    // The marked pad copied, pasted and the paste given up before it is dropped.
    {"MarkedPadCopiedAndItsPasteGivenUp",
     [](DrilledBoardJourneyTest& u) {
         u.ClickAt(kMarkedPad, Qt::LeftButton, Qt::ShiftModifier);
         u.Key(Qt::Key_C, Qt::ControlModifier);
         u.Key(Qt::Key_V, Qt::ControlModifier);
         u.Escape();
     },
     true},
    {"ViaPickedThenEsc",
     [](DrilledBoardJourneyTest& u) {
         u.ClickAt(kV1, Qt::LeftButton, Qt::ControlModifier);
         EXPECT_EQ(u.Doc()->Select().CountItems(SheetSet::Selection, 0), 1);
         EXPECT_EQ(u.Doc()->GetBoard().GetSelectionSheet(LAYER_MAX)->GetKindCount(KIND_VIA), 1);
         u.Escape();
     }},
    // V2 picked and typed onto V3, an identical via, at rest, Esc: one via stays there.
    {"ViaTypedOntoAnIdenticalVia",
     [](DrilledBoardJourneyTest& u) {
         CSheet& vias = *u.Doc()->GetBoard().GetBoardSheet(LAYER_MAX);
         const int before = vias.GetKindCount(KIND_VIA);
         u.ClickAt(kV2, Qt::LeftButton, Qt::ControlModifier);
         ASSERT_EQ(u.Doc()->GetBoard().GetSelectionSheet(LAYER_MAX)->GetKindCount(KIND_VIA), 1);
         u.TypedMove("15.24,0", "0");
         u.Escape();
         EXPECT_EQ(vias.GetKindCount(KIND_VIA), before - 1);
     }},
    // V2 and a via drawn above V3 picked and flipped left to right, which puts V2 exactly on V3,
    // then the item dialog given up: its end is the selection's end, and one via stays there, as
    // after Esc.
    {"ViaFlippedOntoAnIdenticalViaThenItsDialogCancelled",
     [](DrilledBoardJourneyTest& u) {
         CSheet& vias = *u.Doc()->GetBoard().GetBoardSheet(LAYER_MAX);
         const CDPoint above(kV3.x, kV3.y + 15.24);
         ASSERT_TRUE(u.Choose("入力", "ビア"));
         u.ClickAt(above);
         u.ClickAt(above);
         u.Escape();
         const int before = vias.GetKindCount(KIND_VIA);
         u.ClickAt(kV2, Qt::LeftButton, Qt::ControlModifier);
         u.ClickAt(above, Qt::LeftButton, Qt::ControlModifier);
         ASSERT_EQ(u.Doc()->GetBoard().GetSelectionSheet(LAYER_MAX)->GetKindCount(KIND_VIA), 2);
         u.Menu("左右反転");
         u.WhenDialog([](QDialog* d) { DrilledBoardJourneyTest::Click(d, CDialogBuilder::IdCancel); });
         u.Menu("変更...");
         EXPECT_TRUE(u.opened);
         EXPECT_TRUE(u.Doc()->Select().IsSelectionEmpty());
         EXPECT_EQ(vias.GetKindCount(KIND_VIA), before - 1);
     }},
    {"SelectAllThenEsc",
     [](DrilledBoardJourneyTest& u) {
         u.SelectAll();
         u.Escape();
     }},
    {"SelectAllCopied",
     [](DrilledBoardJourneyTest& u) {
         u.SelectAll();
         u.Key(Qt::Key_C, Qt::ControlModifier);
     }},
    // A typed move with a turn, undone and done again.
    {"TurnedMoveUndoneAndRedone",
     [](DrilledBoardJourneyTest& u) {
         u.SelectAll();
         u.TypedMove("20.32,15.24", "90");
         u.Escape();
         u.Undo();
         u.Redo();
     }},
    // The solder side's track on Q1's second pad deleted: the pad's drill (the board's own, its
    // lands the part's) touches no copper there any more.
    {"TrackOffADrilledPadDeleted",
     [](DrilledBoardJourneyTest& u) {
         u.PickTrackOnQ1();
         u.Key(Qt::Key_Delete);
     }},
    // The same track picked, then everything taken and let go: the drill, put back after the track,
    // touches it again.
    {"TrackOffADrilledPadThenAllLetGo",
     [](DrilledBoardJourneyTest& u) {
         u.PickTrackOnQ1();
         u.SelectAll();
         u.Escape();
     }},
    // P2's drill alone picked on the hole layer and typed onto the track from R1 to P1.
    {"DrillTypedOntoATrack", [](DrilledBoardJourneyTest& u) { u.TypeP2Drill("-10.16,-30.48"); }},
    // P2's drill typed onto the stroke text T1, whose copper group it joins without being plated
    // by it, then the design rule check: the drill's mark stays what the copper gives it.
    {"DrillOnATextThenDesignRuleCheck",
     [](DrilledBoardJourneyTest& u) {
         ASSERT_NO_FATAL_FAILURE(u.TypeP2Drill("10.16,33.02"));
         u.DesignRuleCheck();
     }},
    // Saved, closed and opened again, the drills keeping the ids the board gave them, then P2
    // copied: the new drill takes an id no other drill carries.
    {"ReopenedThenDrilledPadDuplicated",
     [](DrilledBoardJourneyTest& u) {
         u.Reopen();
         u.Around(kP2);
         u.Duplicate(kP2, CDPoint(10.16, 0));
     }},
    // The drilled pad cut and pasted elsewhere.
    {"CutAndPasted",
     [](DrilledBoardJourneyTest& u) {
         u.Around(kP2);
         u.Key(Qt::Key_X, Qt::ControlModifier);
         u.Key(Qt::Key_V, Qt::ControlModifier);
         u.ClickAt(kEmpty);
         u.Escape();
     }},
    {"PlacedOffAndOnInThePartDialog",
     [](DrilledBoardJourneyTest& u) {
         u.PickPart(kR1);
         u.PlacedBox(true);
     }},
    {"PlacedOffInThePartDialog",
     [](DrilledBoardJourneyTest& u) {
         u.PickPart(kR1);
         u.PlacedBox(false);
     }},
    {"SolderSideInThePartDialog",
     [](DrilledBoardJourneyTest& u) {
         u.PickPart(kR1);
         u.SolderSideBox();
     }},
    // Stroke texts turned TrueType together: the pen goes, as their records read back without one.
    {"TextsTurnedTrueType", [](DrilledBoardJourneyTest& u) { u.TextsTrueType(); }},
    // The part's pads of the component side split out of it.
    {"MergeSplit",
     [](DrilledBoardJourneyTest& u) {
         u.PickPart(kR1);
         u.Popup(kR1, "部品合成／分離");
         u.Escape();
     }},
    {"MergeSplitUndone",
     [](DrilledBoardJourneyTest& u) {
         u.PickPart(kR1);
         u.Popup(kR1, "部品合成／分離");
         u.Escape();
         u.Undo();
     },
     true},
    // U1's pads split out of it: its via alone stands for a terminal of its own.
    {"MergeSplitOfAPartWithAVia",
     [](DrilledBoardJourneyTest& u) {
         u.PickPart(kU1);
         u.Popup(kU1, "部品合成／分離");
         u.Escape();
     }},
    // U1 and the loose track on its first pad merged into one part.
    {"MergedWithALooseTrack",
     [](DrilledBoardJourneyTest& u) {
         u.PickPart(kU1);
         u.ClickAt(CDPoint(kLooseEnd.x, kLooseEnd.y - 5.08), Qt::LeftButton, Qt::ControlModifier);
         EXPECT_EQ(u.Doc()->Select().CountItems(SheetSet::Selection, 0), 2);
         u.Popup(kU1, "部品合成／分離");
         u.Escape();
     }},
    // R1 copied; R2 picked, the copy pasted over that selection and dropped; undone, done again.
    {"PastedOverASelectionUndoneAndRedone",
     [](DrilledBoardJourneyTest& u) {
         u.PasteR1OverR2();
         u.Undo();
         u.Redo();
     }},
    {"PastedOverASelectionUndone",
     [](DrilledBoardJourneyTest& u) {
         u.PasteR1OverR2();
         u.Undo();
     }},
    // The first of the two equal lands at L1 picked with a Shift click (L2's between them in the
    // list), cut, the cut undone and done again: the redo takes the land the cut took.
    {"CutOfOneOfTwoEqualLandsRedone",
     [](DrilledBoardJourneyTest& u) {
         u.ClickAt(kL1, Qt::LeftButton, Qt::ShiftModifier);
         ASSERT_EQ(u.Doc()->Select().CountItems(SheetSet::Selection, 0), 1);
         u.Key(Qt::Key_X, Qt::ControlModifier);
         const std::string cut = u.Saved();
         u.Undo();
         u.Redo();
         const std::string redone = u.Saved();
         EXPECT_TRUE(redone == cut) << "the redo took another land than the cut: " << Difference(cut, redone);
     }},
    // A Shift click on a mark of the rule check's layer, which is shown but not enabled, then
    // Ctrl+C and Esc: the click takes nothing from that layer, which the selection's end would
    // not give back, and the board is as opened.
    {"ClickOnAMarkCopiedThenEsc",
     [](DrilledBoardJourneyTest& u) {
         u.ClickAt(kM2, Qt::LeftButton, Qt::ShiftModifier);
         u.Key(Qt::Key_C, Qt::ControlModifier);
         u.Escape();
     },
     true},
    // The loose track given a name that is not shown, then moved: the hidden name's corners go
    // along with it, as a fresh open measures them.
    {"LineWithAHiddenNameMoved",
     [](DrilledBoardJourneyTest& u) {
         const CDPoint middle(kU1.x, (kU1.y + kLooseEnd.y) / 2);
         u.ClickAt(middle, Qt::LeftButton, Qt::ControlModifier);
         ASSERT_EQ(u.Doc()->Select().CountItems(SheetSet::Selection, 0), 1) << "the track is not picked";
         u.HiddenLineName("4");
         u.Escape();
         u.ClickAt(middle, Qt::LeftButton, Qt::ShiftModifier);
         ASSERT_EQ(u.Doc()->Select().CountItems(SheetSet::Selection, 0), 1) << "the track is not taken";
         u.MoveBy(middle, CDPoint(10.16, 0));
         u.Escape();
     }},
    // Land input (Ctrl+D), a click, the land following the mouse, C to the cross layer, the right
    // button to end the input: the floating land goes, from the layer it was made on, and is not
    // left there selected for the end of the selection to put on the board.
    {"FloatingLandTakenToTheCrossLayerThenInputEnded",
     [](DrilledBoardJourneyTest& u) {
         CSheet& top = *u.Doc()->GetBoard().GetBoardSheet(kTop);
         const int lands = top.GetKindCount(KIND_LAND);
         u.Key(Qt::Key_D, Qt::ControlModifier);
         u.ClickAt(kEmpty);
         u.Move(CDPoint(kEmpty.x + 2.54, kEmpty.y));
         u.Key(Qt::Key_C);
         u.ClickAt(CDPoint(kEmpty.x + 2.54, kEmpty.y), Qt::RightButton);
         EXPECT_EQ(u.Doc()->Select().CountItems(SheetSet::Selection, 0), 0);
         u.Escape();
         EXPECT_EQ(top.GetKindCount(KIND_LAND), lands) << "the floating land was put on the board";
     }},
    // The design rule check, OK in its dialog: it edits nothing.
    {"DesignRuleCheck", [](DrilledBoardJourneyTest& u) { u.DesignRuleCheck(); }},
    {"Exploded",
     [](DrilledBoardJourneyTest& u) {
         u.PickPart(kR1);
         u.messages.QueueAnswer(IDYES);
         u.Popup(kR1, "部品分解");
     }},
    {"ExplodedAndUndone",
     [](DrilledBoardJourneyTest& u) {
         u.PickPart(kR1);
         u.messages.QueueAnswer(IDYES);
         u.Popup(kR1, "部品分解");
         u.Undo();
     },
     true},
    // R1 turned while picked, then exploded: the turn is a step of its own, which undo takes back
    // after the explode.
    {"TurnedThenExplodedAndUndone",
     [](DrilledBoardJourneyTest& u) {
         u.PickPart(kR1);
         u.Key(Qt::Key_R);
         u.messages.QueueAnswer(IDYES);
         u.Popup(kR1, "部品分解");
         u.Undo();
         u.Undo();
     },
     true},
    // U1 copied onto itself: the copy, numbered anew, is a part of its own, but its via is U1's.
    // Every part exploded: one via stays there, as the open keeps one.
    {"PartCopiedOntoItselfThenEveryPartExploded", [](DrilledBoardJourneyTest& u) { u.ExplodeU1AndItsCopy(); }},
    {"PartCopiedOntoItselfThenEveryPartExplodedAndUndone",
     [](DrilledBoardJourneyTest& u) {
         ASSERT_NO_FATAL_FAILURE(u.ExplodeU1AndItsCopy());
         u.Undo();
         u.Undo();
     },
     true},
};

// On the four-layer board.
const Steps kFourLayerSteps[] = {
    // Nothing but the saves: the board the window holds stays as it is, and its file a fixed point.
    {"Saved", [](DrilledBoardJourneyTest&) {}},
    // Q4 picked (above its first pad, away from its drills), 移動, dropped with a Ctrl click
    // (which keeps the move and goes on to copies of it), Esc.
    {"PartDroppedByACtrlClick",
     [](DrilledBoardJourneyTest& u) {
         u.PickPart(kQ4, CDPoint(1.27, 2.54));
         u.Menu("移動");
         u.ClickAt(kEmpty);
         const CDPoint by(-10.16, -10.16);
         const CDPoint to(kEmpty.x + by.x, kEmpty.y + by.y);
         for (int i = 1; i <= 5; ++i)
             u.Move(CDPoint(kEmpty.x + by.x * i / 5, kEmpty.y + by.y * i / 5));
         u.ClickAt(to, Qt::LeftButton, Qt::ControlModifier);
         u.Escape();
         CSheet& parts = *u.Doc()->GetBoard().GetBoardSheet(LAYER_MAX);
         int moved = 0;
         for (POSITION pos = parts.GetFirstPartPos(); pos;)
             if (parts.GetNextPart(pos)->GetOrg() == CDPoint(kQ4.x + by.x, kQ4.y + by.y))
                 ++moved;
         EXPECT_EQ(moved, 1) << "Q4 is not where it was dropped";
     }},
    {"SelectAllTypedMove",
     [](DrilledBoardJourneyTest& u) {
         u.SelectAll();
         u.TypedMove("2.54,-10.16", "0");
         u.Escape();
     }},
};

std::vector<Row> Rows()
{
    std::vector<Row> rows;
    for (const Steps& steps : kSteps)
        for (const bool nets : {false, true})
            rows.push_back(Row{steps, nets});
    for (const Steps& steps : kFourLayerSteps)
        for (const bool nets : {false, true})
            rows.push_back(Row{steps, nets, true});
    return rows;
}

TEST_P(EveryCommandTest, TheBoardIsWhatAFreshOpenMakes)
{
    const Row& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open(row.withNets, row.fourLayers));
    const std::string opened = ExpectFreshOpen("the open");
    ASSERT_NO_FATAL_FAILURE(row.steps.run(*this));
    const std::string after = ExpectFreshOpen(row.steps.name);
    if (row.steps.undoneToTheOpen) {
        EXPECT_TRUE(after == opened) << "undo did not give back the board opened: " << Difference(opened, after);
    }
}

// A board opened where the folder's settings have another wiring stack (the four-layer board on
// two wiring layers, the two-layer board on four), with its nets and without: its ids and links
// are made for the folder's stack, as a rebuild makes them, and its file is a fixed point from
// then on.
class OtherStackSettingsTest : public DrilledBoardJourneyTest,
                               public testing::WithParamInterface<std::tuple<bool, bool>>
{
};

TEST_P(OtherStackSettingsTest, TheOpenIsARebuild)
{
    const auto [withNets, fourLayers] = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open(withNets, fourLayers, true));
    ExpectFreshOpen("the open");
}

INSTANTIATE_TEST_SUITE_P(Nets, OtherStackSettingsTest, testing::Combine(testing::Bool(), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<bool, bool>>& info) {
                             return std::string(std::get<1>(info.param) ? "FourLayersOnTwo" : "TwoLayersOnFour") +
                                    (std::get<0>(info.param) ? "WithNets" : "WithoutNets");
                         });

INSTANTIATE_TEST_SUITE_P(Commands, EveryCommandTest, testing::ValuesIn(Rows()),
                         [](const testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.fourLayers ? "FourLayers" : "") +
                                    info.param.steps.name + (info.param.withNets ? "WithNets" : "");
                         });

} // namespace drilled_board_journey
