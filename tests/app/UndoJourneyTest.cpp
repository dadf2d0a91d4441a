// Undo and redo on the real window, from a fresh profile and the installed master settings: a
// project whose board holds four tracks, three parts and two vias (each via a net's change of
// side), its net list read. The user edits with the menus, the keys, the mouse and the dialogs; the
// board saved at each step (Ctrl+S) is the record of that step. Undo and redo must give back
// exactly the board saved for their step (every item, its place in its list, its shape, its ids),
// every change of a command lies in one step (a turn or flip of a selection at rest in the step
// that ends the selection), and after every command the saved board opened afresh is the live one,
// its rubber lines those a rebuild from scratch makes.

#include "app/BoardInput.h"
#include "app/ChildFrame.h"
#include "app/VELTAView.h"
#include "dialogs/DlgCamOut.h"
#include "dialogs/DlgFind.h"
#include "dialogs/DlgLayerMove.h"
#include "document/board/Board.h"
#include "document/check/BoardConsistency.h"
#include "document/file/ProjectFile.h"
#include "document/host/ProjectHost.h"
#include "document/nets/NetBinding.h"
#include "document/select/Selection.h"
#include "document/undo/UndoStore.h"
#include "libui/DialogBuilder.h"
#include "libui/DlgPart.h"
#include "libui/DlgPointIn.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/sheet/Sheet.h"
#include "platform/FilePath.h"
#include "tests/app/UserFixture.h"
#include "tests/document/RebuiltNets.h"
#include "tests/support/FileBytes.h"
#include "tests/support/PlacedResistor.h"
#include "tests/support/SheetItems.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <fstream>
#include <functional>
#include <iterator>
#include <cstring>
#include <numbers>
#include <optional>
#include <ostream>
#include <algorithm>
#include <string>
#include <vector>

// Named: the unity build puts this file beside others with helpers of the same names.
namespace undo_journey {

using namespace apptest;
using testing_support::Items;

constexpr int kTop = 0;    // 部品面
constexpr int kBottom = 1; // 半田面
constexpr double kPitch = 5.08;

// On the master's 2.54 mm grid. R1.2 reaches R3.1 through V1 (top, then bottom), R2.2 reaches
// R3.2 through V2; R1.1 and R2.1 are left to a rubber line.
const CDPoint kR1(20.32, 20.32);
const CDPoint kR2(20.32, 50.8);
const CDPoint kR3(60.96, 50.8);
const CDPoint kV1(40.64, 20.32);
const CDPoint kV2(45.72, 71.12);
const CDPoint kEmpty(81.28, 71.12);
const char* const kNets = "*PADS-PCB\n*Net\n*Sig N1 R1.2 R3.1\n*Sig N2 R2.2 R3.2\n*Sig N3 R1.1 R2.1\n*End\n";

using testing_support::FileBytes;

// A saved board with every angle of a full turn written as 0: a text flipped on the window keeps
// 2 pi where the board opened afresh has 0, the same angle.
std::string FullTurnsAsZero(std::string bytes)
{
    const double turn = 2.0 * std::numbers::pi;
    const double zero = 0.0;
    std::string from(sizeof turn, '\0'), to(sizeof zero, '\0');
    std::memcpy(from.data(), &turn, sizeof turn);
    std::memcpy(to.data(), &zero, sizeof zero);
    for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + 1))
        bytes.replace(at, from.size(), to);
    return bytes;
}

// Where two saved boards part, for the failure message.
const auto Difference = testing_support::BytesDifference;

// A placed resistor: on each pad a land on both sides.
CPart Resistor(Board& board, const CDPoint& at, const char* reference)
{
    return testing_support::PlacedResistor(board.GetLayerStack(), at, reference, {kTop, kBottom});
}

// A document host without windows that knows the project's entry of the board: a board opened
// with it reads its net list as the program does.
class ProjectBoardHost : public NewBoardHost
{
public:
    bool IsProjectOpen() override { return true; }
    std::optional<ProjectWorkEntry> FindProjectWork(const std::string&) override { return work; }
    ProjectWorkEntry work;
};

class UndoJourneyTest : public UserFixture
{
public:
    using UserFixture::ClickAt;
    using UserFixture::Doc;
    using UserFixture::Key;
    using UserFixture::Move;
    using UserFixture::View;

protected:
    void SetUp() override
    {
        UserFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(AsInstalled());
        folder = root / "projects" / "undo";
        file = folder / "undo.vbd";
        MakeBoard(folder, file.filename().string(), 0, [](CVELTADoc& doc) {
            Board& b = doc.GetBoard();
            CSheet* viaParts = b.GetBoardSheet(LAYER_MAX);
            viaParts->NewPart(Resistor(b, kR1, "R1"));
            viaParts->NewPart(Resistor(b, kR2, "R2"));
            viaParts->NewPart(Resistor(b, kR3, "R3"));
            viaParts->NewVia(kV1, 1, 0);
            viaParts->NewVia(kV2, 1, 0);
            b.GetBoardSheet(kTop)->NewLine(CDPoint(kR1.x + kPitch, kR1.y), kV1, 2, 0);
            b.GetBoardSheet(kBottom)->NewLine(kV1, kR3, 2, 0);
            b.GetBoardSheet(kTop)->NewLine(CDPoint(kR2.x + kPitch, kR2.y), kV2, 2, 0);
            b.GetBoardSheet(kBottom)->NewLine(kV2, CDPoint(kR3.x + kPitch, kR3.y), 2, 0);
        });
        WriteText(folder / "undo.net", kNets);
        host.work.boardFile = file.filename().string();
        host.work.netFile = "undo.net";
        host.work.useNetList = true;
        host.work.netFormat = 9;
        host.work.settingFile = "velta.bpf";
        ProjectWorks works{};
        works[0].boardFile = host.work.boardFile;
        works[0].netFile = host.work.netFile;
        works[0].useNet = 1;
        works[0].netFormat = host.work.netFormat;
        works[0].settingsFile = host.work.settingFile;
        WriteText(folder / "undo.vpj", FormatProjectFile(works, 1));
        Start({QString::fromStdString((folder / "undo.vpj").string())});
        ShowActiveFrame();
        ASSERT_EQ(BoardCount(), 1);
        ASSERT_NE(View(), nullptr);
        ASSERT_TRUE(Doc()->Nets().IsNetsOn());
        ASSERT_NO_FATAL_FAILURE(ExpectCounts(4, 3, 2));
        ASSERT_EQ(RubberLineText(*Doc()), "N1:\nN2:\nN3: (20.32,20.32)-(20.32,50.8)\n");
    }

    void TearDown() override
    {
        UserFixture::TearDown();
        LeaveInstalled();
    }

public:
    // --- what the user does ---

    void Menu(const char* item) { ASSERT_TRUE(Choose("編集", item)) << "編集 > " << item; }
    void CtrlClick(const CDPoint& at) { ClickAt(at, Qt::LeftButton, Qt::ControlModifier); }
    void SelectAll() { Key(Qt::Key_A, Qt::ControlModifier); }
    // 数値入力 (from the menu, or the view's pop-up), relative, the vector and the angle typed, OK.
    void TypedMove(const char* vector, const char* angle, bool fromPopup)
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
        if (fromPopup) {
            WhenPopup("数値入力...");
            const CPoint cursor = View()->BoardToDevice(View()->Input().m_ptCursor);
            QTest::mouseClick(View()->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(cursor.x, cursor.y));
            EXPECT_TRUE(popped) << "the pop-up has no 数値入力";
        } else {
            Menu("数値入力...");
        }
        EXPECT_TRUE(opened);
        EXPECT_TRUE(filled) << "the dialog refused the input";
    }
    // 検索 with 対象アイテムを選択状態にする ticked: the items holding the text are selected.
    void FindAndSelect(const char* text)
    {
        bool filled = false;
        WhenDialog([&](QDialog* d) {
            auto* select = FindControl<QCheckBox>(d, CDlgFind::IdSelectItem);
            if (!select->isChecked())
                Click(d, CDlgFind::IdSelectItem);
            ASSERT_TRUE(select->isChecked());
            TypeInto(FindControl<QComboBox>(d, CDlgFind::IdText)->lineEdit(), text);
            Click(d, CDialogBuilder::IdOk);
            filled = !d->isVisible();
        });
        Menu("検索...");
        EXPECT_TRUE(opened);
        EXPECT_TRUE(filled) << "the find dialog refused the input";
    }
    void Undo() { ASSERT_TRUE(Choose("編集", "元に戻す")) << "nothing to undo"; }
    void Redo() { ASSERT_TRUE(Choose("編集", "やり直し")) << "nothing to redo"; }
    // Where R1's first pad is while the selection holds it.
    CDPoint SelectedR1() const
    {
        for (CPart* part : Items<CPart>(*Doc()->GetBoard().GetSelectionSheet(LAYER_MAX), KIND_PART))
            if (part->GetRefName() == "R1")
                return part->GetOrg();
        ADD_FAILURE() << "R1 is not selected";
        return kEmpty;
    }

protected:

    // --- checks ---

    // Ctrl+S: the bytes of the board as the window holds it now. The rubber lines are followed
    // once the events of the edit have been handled.
    std::string Save() { return SaveWithKeys(file); }

    // The board saved now, opened afresh with its net list, saved again: the same bytes (unless
    // told otherwise: a part moved as a new item is written otherwise by a fresh open, which is no
    // fault of undo); its rubber lines those of the live board, and those of a rebuild from
    // scratch. The saved bytes.
    std::string SaveAndReopen(bool freshBytes = true)
    {
        const std::string saved = Save();
        const std::string live = RubberLineText(*Doc());
        const fs::path copy = folder / "fresh.vbd";
        {
            CVELTADoc fresh;
            fresh.SetHost(&host);
            EXPECT_TRUE(fresh.File().OnOpenDocument(Cp(file)));
            EXPECT_EQ(RubberLineText(fresh), live) << "the live rubber lines are not a fresh open's";
            fresh.SetViewRect(Doc()->GetViewRect());
            EXPECT_TRUE(fresh.File().OnSaveDocument(Cp(copy)));
            RebuildNetsFromScratch(fresh);
            EXPECT_EQ(RubberLineText(fresh), live) << "the live rubber lines are not a rebuild's";
            fresh.SetHost(nullptr);
        }
        const std::string again = FullTurnsAsZero(FileBytes(copy));
        const std::string written = FullTurnsAsZero(saved);
        EXPECT_TRUE(!freshBytes || again == written) << "the board opened afresh is saved otherwise: " << Difference(written, again);
        return saved;
    }

    // The references of the board's parts in list order.
    std::string PartOrder() const
    {
        std::string order;
        for (CPart* part : Items<CPart>(*Doc()->GetBoard().GetBoardSheet(LAYER_MAX), KIND_PART))
            order += part->GetRefName() + " ";
        return order;
    }

    void ExpectCounts(int lines, int parts, int vias)
    {
        Board& b = Doc()->GetBoard();
        EXPECT_EQ(b.GetBoardSheet(kTop)->GetKindCount(KIND_LINE) + b.GetBoardSheet(kBottom)->GetKindCount(KIND_LINE),
                  lines);
        EXPECT_EQ(b.GetBoardSheet(LAYER_MAX)->GetKindCount(KIND_PART), parts);
        EXPECT_EQ(b.GetBoardSheet(LAYER_MAX)->GetKindCount(KIND_VIA), vias);
    }

    // Undo `steps` times back to the board `before`, nothing left to undo past it, then redo as
    // many times back to `after`; each time the counts of the board.
    // exact: the saved bytes too (the copper groups' numbers included), else the counts, the
    // rubber lines and a fresh open's.
    void ExpectSteps(int steps, const std::string& before, const std::string& after, bool freshAfter = true,
                     bool exact = true)
    {
        for (int i = 0; i < steps; ++i) {
            ASSERT_NO_FATAL_FAILURE(Undo());
            ExpectCounts(4, 3, 2);
        }
        const std::string undone = SaveAndReopen();
        EXPECT_TRUE(!exact || undone == before) << "undo did not give back the board before: " << Difference(before, undone);
        EXPECT_FALSE(Doc()->Undo().CanUndo());
        for (int i = 0; i < steps; ++i)
            ASSERT_NO_FATAL_FAILURE(Redo());
        const std::string redone = SaveAndReopen(freshAfter);
        EXPECT_TRUE(!exact || redone == after) << "redo did not give back the board after: " << Difference(after, redone);
    }

    fs::path folder;
    fs::path file;
    ProjectBoardHost host;
};

// Ctrl+A; 数値入力 with an angle; a flip; Ctrl+C; then undo: every item once.
TEST_F(UndoJourneyTest, TypedMoveWithAnAngleThenAFlipAndACopyUndoesItemByItem)
{
    const std::string before = SaveAndReopen();
    SelectAll();
    ASSERT_NO_FATAL_FAILURE(TypedMove("2.54,5.08", "90", false));
    Menu("左右反転");
    Key(Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(Doc()->Select().IsSelectionEmpty());
    ExpectCounts(4, 3, 2);
    const std::string after = SaveAndReopen();
    EXPECT_FALSE(after == before);
    ASSERT_NO_FATAL_FAILURE(Undo());
    ExpectCounts(4, 3, 2);
    ASSERT_NO_FATAL_FAILURE(Redo());
    EXPECT_TRUE(SaveAndReopen() == after);
    // The typed move is a step of its own; the flip is the step the copy ended.
    ASSERT_NO_FATAL_FAILURE(ExpectSteps(2, before, after));
}

// How a flipped selection at rest ends, and how many undo steps that gives.
struct Ending
{
    const char* name;
    std::function<void(UndoJourneyTest&)> steps;
    int undoSteps;
    int lines, parts, vias; // on the board afterwards
};

class FlipEndingTest : public UndoJourneyTest, public testing::WithParamInterface<Ending>
{
};

const Ending kEndings[] = {
    {"CtrlX", [](UndoJourneyTest& u) { u.Key(Qt::Key_X, Qt::ControlModifier); }, 1, 0, 0, 0},
    {"CtrlC", [](UndoJourneyTest& u) { u.Key(Qt::Key_C, Qt::ControlModifier); }, 1, 4, 3, 2},
    {"Delete", [](UndoJourneyTest& u) { u.Key(Qt::Key_Delete); }, 1, 0, 0, 0},
    // 複写: the base point picked (the items stay as flipped), one copy dropped, Esc.
    {"Duplicate",
     [](UndoJourneyTest& u) {
         u.Menu("複写");
         u.ClickAt(kEmpty);
         u.ClickAt(CDPoint(kEmpty.x, kEmpty.y - 5.08));
         u.Key(Qt::Key_Escape);
     },
     2, 8, 6, 4},
    // A Ctrl+click takes R1 out of the selection, Esc ends the rest.
    {"CtrlClickThenEsc",
     [](UndoJourneyTest& u) {
         u.CtrlClick(u.SelectedR1());
         ASSERT_FALSE(u.Doc()->Select().IsSelectionEmpty());
         u.Key(Qt::Key_Escape);
     },
     1, 4, 3, 2},
    // A Ctrl+click takes R1 out, then the rest is moved with two clicks.
    {"CtrlClickThenMove",
     [](UndoJourneyTest& u) {
         u.CtrlClick(u.SelectedR1());
         u.ClickAt(kEmpty);
         u.ClickAt(CDPoint(kEmpty.x, kEmpty.y - 5.08));
     },
     2, 4, 3, 2},
    {"Esc", [](UndoJourneyTest& u) { u.Key(Qt::Key_Escape); }, 1, 4, 3, 2},
    // Moved with two clicks: the flip and the move are one step.
    {"Move",
     [](UndoJourneyTest& u) {
         u.ClickAt(kEmpty);
         u.ClickAt(CDPoint(kEmpty.x, kEmpty.y - 5.08));
     },
     1, 4, 3, 2},
};

TEST_P(FlipEndingTest, TheFlipIsInTheStepThatEndsTheSelection)
{
    const Ending& ending = GetParam();
    const std::string before = SaveAndReopen();
    SelectAll();
    Menu("左右反転");
    ASSERT_NO_FATAL_FAILURE(ending.steps(*this));
    ASSERT_TRUE(Doc()->Select().IsSelectionEmpty());
    ExpectCounts(ending.lines, ending.parts, ending.vias);
    const std::string after = SaveAndReopen();
    for (int i = 0; i < ending.undoSteps; ++i)
        ASSERT_NO_FATAL_FAILURE(Undo());
    ExpectCounts(4, 3, 2);
    EXPECT_TRUE(SaveAndReopen() == before) << "undo did not give back the board before the flip";
    EXPECT_FALSE(Doc()->Undo().CanUndo()) << "more steps than the user's";
    for (int i = 0; i < ending.undoSteps; ++i)
        ASSERT_NO_FATAL_FAILURE(Redo());
    ExpectCounts(ending.lines, ending.parts, ending.vias);
    const std::string redone = SaveAndReopen();
    EXPECT_TRUE(redone == after) << "redo did not give back the board after: " << Difference(after, redone);
}

INSTANTIATE_TEST_SUITE_P(Endings, FlipEndingTest, testing::ValuesIn(kEndings),
                         [](const testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

// One part flipped alone and left with Esc joins the board as a new part: its holes carry, on
// every wiring layer, the ids a fresh open gives them (their terminals'), so the saved board is
// the one a fresh open saves.
TEST_F(UndoJourneyTest, APartFlippedAloneTakesTheHoleIdsOfAFreshOpen)
{
    const std::string before = SaveAndReopen();
    CtrlClick(kR1);
    ASSERT_EQ(Doc()->Select().CountItems(SheetSet::Selection, 0), 1);
    Menu("左右反転");
    Key(Qt::Key_Escape);
    ASSERT_TRUE(Doc()->Select().IsSelectionEmpty());
    const std::string after = SaveAndReopen();
    for (CPart* part : Items<CPart>(*Doc()->GetBoard().GetBoardSheet(LAYER_MAX), KIND_PART))
        for (POSITION pos = part->GetFirstHolePos(); pos;) {
            const CHole* hole = part->GetNextHole(pos);
            for (const int w : {1, 2})
                EXPECT_EQ(hole->GetLayerID(w), hole->GetID()) << part->GetRefName() << " on wiring layer " << w;
        }
    ASSERT_NO_FATAL_FAILURE(ExpectSteps(1, before, after));
}

// Ctrl+A, R, Shift+R (a turn and the turn back), Esc: nothing the eye sees changed and no step is
// recorded, so the board goes back as it was taken up, to the last bit; the turns' rounding was
// left on the board with no step to take it back.
TEST_F(UndoJourneyTest, ATurnAndItsTurnBackLeaveTheSavedBytes)
{
    const std::string before = SaveAndReopen();
    SelectAll();
    Key(Qt::Key_R);
    Key(Qt::Key_R, Qt::ShiftModifier);
    Key(Qt::Key_Escape);
    ASSERT_TRUE(Doc()->Select().IsSelectionEmpty());
    EXPECT_FALSE(Doc()->Undo().CanUndo()) << "a step was recorded";
    const std::string after = SaveAndReopen();
    EXPECT_TRUE(after == before) << "the board changed: " << Difference(before, after);
}

// A selection turned and turned back (nothing the eye sees changed), then put down in parts: an
// item taken out with a Ctrl+click, then the rest. What goes back is the board as it was taken up,
// to the last bit, and no step is recorded.
struct TurnedBack
{
    const char* name;
    std::function<void(UndoJourneyTest&)> steps;
};

class TurnedBackTest : public UndoJourneyTest, public testing::WithParamInterface<TurnedBack>
{
};

const TurnedBack kTurnedBack[] = {
    {"AllThenR1CtrlClickedOutThenEsc",
     [](UndoJourneyTest& u) {
         u.SelectAll();
         u.Key(Qt::Key_R);
         u.Key(Qt::Key_R, Qt::ShiftModifier);
         u.CtrlClick(kR1);
         ASSERT_FALSE(u.Doc()->Select().IsSelectionEmpty());
         u.Key(Qt::Key_Escape);
     }},
    {"FoundR1CtrlClickedOut",
     [](UndoJourneyTest& u) {
         u.FindAndSelect("R1");
         ASSERT_EQ(u.Doc()->Select().CountItems(SheetSet::Selection, 0), 1);
         u.Key(Qt::Key_R, Qt::ShiftModifier);
         u.Key(Qt::Key_R);
         u.CtrlClick(kR1);
     }},
};

TEST_P(TurnedBackTest, WhatGoesBackIsTheBoardAsTakenUp)
{
    const std::string before = SaveAndReopen();
    ASSERT_NO_FATAL_FAILURE(GetParam().steps(*this));
    ASSERT_TRUE(Doc()->Select().IsSelectionEmpty());
    EXPECT_FALSE(Doc()->Undo().CanUndo()) << "a step was recorded";
    ExpectCounts(4, 3, 2);
    const std::string after = SaveAndReopen();
    EXPECT_TRUE(after == before) << "the board changed: " << Difference(before, after);
}

INSTANTIATE_TEST_SUITE_P(Ways, TurnedBackTest, testing::ValuesIn(kTurnedBack),
                         [](const testing::TestParamInfo<TurnedBack>& info) { return std::string(info.param.name); });

// Ctrl+A, 部品合成／分離 with the solder side current (the parts' solder-side pads split out), undo:
// the vias stay.
TEST_F(UndoJourneyTest, MergeSplitOfEverythingIsUndoneWithTheViasKept)
{
    const std::string before = SaveAndReopen();
    ChooseLayer(kBottom);
    SelectAll();
    Menu("部品合成／分離");
    ASSERT_TRUE(Doc()->Select().IsSelectionEmpty());
    EXPECT_EQ(Doc()->GetBoard().GetBoardSheet(kBottom)->GetKindCount(KIND_LAND), 6);
    const std::string after = SaveAndReopen();
    ASSERT_NO_FATAL_FAILURE(Undo());
    ExpectCounts(4, 3, 2);
    const std::string undone = SaveAndReopen();
    EXPECT_TRUE(undone == before) << "undo did not give back the board before: " << Difference(before, undone);
    EXPECT_FALSE(Doc()->Undo().CanUndo());
    // Redone, the split pads join the solder side's copper groups again under new numbers: the
    // board is the one a fresh open of it gives, not byte for byte the first one.
    ASSERT_NO_FATAL_FAILURE(Redo());
    EXPECT_EQ(Doc()->GetBoard().GetBoardSheet(kBottom)->GetKindCount(KIND_LAND), 6);
    SaveAndReopen();
}

// A via that takes N1 from one side to the other, moved away by typed values from the view's
// pop-up and back: the net breaks (a rubber line) and is joined again (none), as a rebuild says.
TEST_F(UndoJourneyTest, TypedMoveOfALayerChangeViaRebuildsTheRubberLines)
{
    const std::string before = SaveAndReopen();
    CtrlClick(kV1);
    ASSERT_EQ(Doc()->Select().CountItems(SheetSet::Selection, 0), 1);
    ASSERT_NO_FATAL_FAILURE(TypedMove("0,10.16", "0", true));
    Key(Qt::Key_Escape);
    const std::string away = SaveAndReopen();
    EXPECT_EQ(RubberLineText(*Doc()).rfind("N1: (", 0), 0u) << "N1 broken shows no rubber line";
    CtrlClick(CDPoint(kV1.x, kV1.y + 10.16));
    ASSERT_EQ(Doc()->Select().CountItems(SheetSet::Selection, 0), 1);
    ASSERT_NO_FATAL_FAILURE(TypedMove("0,-10.16", "0", true));
    Key(Qt::Key_Escape);
    SaveAndReopen();
    EXPECT_EQ(RubberLineText(*Doc()), "N1:\nN2:\nN3: (20.32,20.32)-(20.32,50.8)\n");
    ASSERT_NO_FATAL_FAILURE(Undo());
    EXPECT_TRUE(SaveAndReopen() == away);
    ASSERT_NO_FATAL_FAILURE(Undo());
    EXPECT_TRUE(SaveAndReopen() == before);
}

// A part changed in its dialog (taken off the placed state) and undone: back at its place in the
// part list, the board as before.
TEST_F(UndoJourneyTest, APartEditedAndUndoneKeepsItsPlace)
{
    const std::string before = SaveAndReopen();
    ASSERT_EQ(PartOrder(), "R1 R2 R3 ");
    CtrlClick(kR1);
    ASSERT_EQ(Doc()->Select().CountItems(SheetSet::Selection, 0), 1);
    WhenDialog([](QDialog* d) {
        auto* box = FindControl<QCheckBox>(d, CDlgPart::IdPlaced);
        ASSERT_NE(box, nullptr);
        for (int click = 0; click < 3 && box->checkState() != Qt::Unchecked; ++click)
            Click(d, CDlgPart::IdPlaced);
        Click(d, CDialogBuilder::IdOk);
    });
    Menu("変更...");
    ASSERT_TRUE(opened);
    ASSERT_TRUE(Doc()->Select().IsSelectionEmpty());
    EXPECT_FALSE(Items<CPart>(*Doc()->GetBoard().GetBoardSheet(LAYER_MAX), KIND_PART).back()->IsPlaced());
    // Changed, R1 is a new item: last in the list.
    EXPECT_EQ(PartOrder(), "R2 R3 R1 ");
    const std::string after = SaveAndReopen();
    ASSERT_NO_FATAL_FAILURE(ExpectSteps(1, before, after));
    ASSERT_NO_FATAL_FAILURE(Undo());
    EXPECT_EQ(PartOrder(), "R1 R2 R3 ");
}

// What the user takes off the board, and how.
struct Removal
{
    const char* name;
    std::function<void(UndoJourneyTest&)> steps;
    int lines, parts, vias; // on the board afterwards
};

class RemovalUndoTest : public UndoJourneyTest, public testing::WithParamInterface<Removal>
{
};

const Removal kRemovals[] = {
    {"FirstPartDeleted",
     [](UndoJourneyTest& u) {
         u.CtrlClick(kR1);
         u.Key(Qt::Key_Delete);
     },
     4, 2, 2},
    {"MiddlePartDeleted",
     [](UndoJourneyTest& u) {
         u.CtrlClick(kR2);
         u.Key(Qt::Key_Delete);
     },
     4, 2, 2},
    {"FlippedPartDeleted",
     [](UndoJourneyTest& u) {
         u.CtrlClick(kR1);
         u.Menu("左右反転");
         u.Key(Qt::Key_Delete);
     },
     4, 2, 2},
    {"FlippedPartCut",
     [](UndoJourneyTest& u) {
         u.CtrlClick(kR2);
         u.Menu("左右反転");
         u.Key(Qt::Key_X, Qt::ControlModifier);
     },
     4, 2, 2},
    // A turn and the turn back leave the items equal to what was taken up, give or take the
    // turns' rounding: what comes back is what was taken up, to the last bit.
    {"FoundPartTurnedBackDeleted",
     [](UndoJourneyTest& u) {
         u.FindAndSelect("R1");
         ASSERT_EQ(u.Doc()->Select().CountItems(SheetSet::Selection, 0), 1);
         u.Key(Qt::Key_R, Qt::ShiftModifier);
         u.Key(Qt::Key_R);
         u.Key(Qt::Key_Delete);
     },
     4, 2, 2},
    {"TurnedBackPartCut",
     [](UndoJourneyTest& u) {
         u.CtrlClick(kR2);
         u.Key(Qt::Key_R);
         u.Key(Qt::Key_R, Qt::ShiftModifier);
         u.Key(Qt::Key_X, Qt::ControlModifier);
     },
     4, 2, 2},
    {"EverythingTurnedBackDeleted",
     [](UndoJourneyTest& u) {
         u.SelectAll();
         u.Key(Qt::Key_R, Qt::ShiftModifier);
         u.Key(Qt::Key_R);
         u.Key(Qt::Key_Delete);
     },
     0, 0, 0},
    {"ViaDeleted",
     [](UndoJourneyTest& u) {
         u.CtrlClick(kV1);
         u.Key(Qt::Key_Delete);
     },
     4, 3, 1},
    {"EverythingCut",
     [](UndoJourneyTest& u) {
         u.SelectAll();
         u.Key(Qt::Key_X, Qt::ControlModifier);
     },
     0, 0, 0},
    {"EverythingDeleted",
     [](UndoJourneyTest& u) {
         u.SelectAll();
         u.Key(Qt::Key_Delete);
     },
     0, 0, 0},
};

// Undone, a removal gives back the board before it: every item at its place in its list with its
// ids (the saved bytes the same), the holes' plated marks and every id those of a fresh open (no
// finding of the consistency check that the board before had none of), and redone the board after
// it.
TEST_P(RemovalUndoTest, UndoGivesBackTheBoardBefore)
{
    const Removal& removal = GetParam();
    const std::string before = SaveAndReopen();
    const std::string found = BoardConsistency(*Doc()).Differences();
    ASSERT_NO_FATAL_FAILURE(removal.steps(*this));
    ASSERT_TRUE(Doc()->Select().IsSelectionEmpty());
    ExpectCounts(removal.lines, removal.parts, removal.vias);
    const std::string after = SaveAndReopen();
    ASSERT_NO_FATAL_FAILURE(Undo());
    ExpectCounts(4, 3, 2);
    EXPECT_EQ(PartOrder(), "R1 R2 R3 ");
    EXPECT_EQ(BoardConsistency(*Doc()).Differences(), found);
    const std::string undone = SaveAndReopen();
    EXPECT_TRUE(undone == before) << "undo did not give back the board before: " << Difference(before, undone);
    ASSERT_NO_FATAL_FAILURE(Redo());
    const std::string redone = SaveAndReopen();
    EXPECT_TRUE(redone == after) << "redo did not give back the board after: " << Difference(after, redone);
    ASSERT_NO_FATAL_FAILURE(Undo());
    EXPECT_TRUE(SaveAndReopen() == before) << "a second undo did not give back the board before";
}

INSTANTIATE_TEST_SUITE_P(Removals, RemovalUndoTest, testing::ValuesIn(kRemovals),
                         [](const testing::TestParamInfo<Removal>& info) { return std::string(info.param.name); });

// What the user does with pasted copies after Ctrl+C and Ctrl+V, and how many undo steps that
// makes. The copies are new items even where they equal their originals: undo takes the copies
// away, never the originals.
struct PastedCopies
{
    const char* name;
    std::function<void(UndoJourneyTest&)> steps;
    int undoSteps;
    int lines, parts, vias; // on the board afterwards
};

class PastedCopiesTest : public UndoJourneyTest, public testing::WithParamInterface<PastedCopies>
{
};

// The middle of the top track from R1.2 to V1.
const CDPoint kTrackMiddle(33.02, 20.32);

CDPoint Below(const CDPoint& p)
{
    return CDPoint(p.x, p.y + 10.16);
}

// Ctrl+C of what is selected, Ctrl+V, and the copies dropped with a click where they float (in
// place) or 10.16 mm below.
void CopyAndPaste(UndoJourneyTest& u, bool below)
{
    u.Key(Qt::Key_C, Qt::ControlModifier);
    u.Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_FALSE(u.Doc()->Select().IsSelectionEmpty()) << "nothing pasted";
    const CDPoint at = u.View()->Input().m_ptCursor;
    u.ClickAt(below ? Below(at) : at);
    ASSERT_TRUE(u.Doc()->Select().IsSelectionEmpty()) << "the paste was not dropped";
}

const PastedCopies kPastedCopies[] = {
    // A track dropped on its original, then taken up with a Ctrl+click and put down with Esc.
    {"TrackInPlaceCtrlClickEsc",
     [](UndoJourneyTest& u) {
         u.CtrlClick(kTrackMiddle);
         CopyAndPaste(u, false);
         u.CtrlClick(kTrackMiddle);
         ASSERT_FALSE(u.Doc()->Select().IsSelectionEmpty());
         u.Key(Qt::Key_Escape);
     },
     1, 5, 3, 2},
    // Still floating, a Ctrl+click drops the track where it is and starts copying it; Esc.
    {"TrackFloatingCtrlClickEsc",
     [](UndoJourneyTest& u) {
         u.CtrlClick(kTrackMiddle);
         u.Key(Qt::Key_C, Qt::ControlModifier);
         u.Key(Qt::Key_V, Qt::ControlModifier);
         u.CtrlClick(u.View()->Input().m_ptCursor);
         u.Key(Qt::Key_Escape);
         u.Key(Qt::Key_Escape);
     },
     1, 5, 3, 2},
    // The same with everything: the vias and parts land on identical ones and stay one each.
    {"EverythingFloatingCtrlClickEsc",
     [](UndoJourneyTest& u) {
         u.SelectAll();
         u.Key(Qt::Key_C, Qt::ControlModifier);
         u.Key(Qt::Key_V, Qt::ControlModifier);
         u.CtrlClick(u.View()->Input().m_ptCursor);
         u.Key(Qt::Key_Escape);
         u.Key(Qt::Key_Escape);
     },
     1, 8, 3, 2},
    // A track dropped below, taken up with a Ctrl+click, moved onto its original with two clicks.
    {"TrackBelowMovedOntoOriginal",
     [](UndoJourneyTest& u) {
         u.CtrlClick(kTrackMiddle);
         CopyAndPaste(u, true);
         u.CtrlClick(Below(kTrackMiddle));
         ASSERT_FALSE(u.Doc()->Select().IsSelectionEmpty());
         u.ClickAt(Below(kTrackMiddle));
         u.ClickAt(kTrackMiddle);
     },
     2, 5, 3, 2},
    // A part and a via dropped below; the part's copy taken up, flipped, put down with Esc.
    {"PartAndViaBelowPartFlipped",
     [](UndoJourneyTest& u) {
         u.CtrlClick(kR1);
         u.CtrlClick(kV1);
         CopyAndPaste(u, true);
         u.CtrlClick(Below(kR1));
         ASSERT_EQ(u.Doc()->Select().CountItems(SheetSet::Selection, 0), 1);
         u.Menu("左右反転");
         u.Key(Qt::Key_Escape);
     },
     2, 4, 4, 3},
    // Both copies taken up and flipped; a Ctrl+click puts the via's copy down alone, Esc the part's.
    {"PartAndViaBelowOneCopyDeselected",
     [](UndoJourneyTest& u) {
         u.CtrlClick(kR1);
         u.CtrlClick(kV1);
         CopyAndPaste(u, true);
         u.CtrlClick(Below(kR1));
         u.CtrlClick(Below(kV1));
         ASSERT_EQ(u.Doc()->Select().CountItems(SheetSet::Selection, 0), 2);
         u.Menu("左右反転");
         const std::vector<CVia*> via =
             Items<CVia>(*u.Doc()->GetBoard().GetSelectionSheet(LAYER_MAX), KIND_VIA);
         ASSERT_EQ(via.size(), 1u);
         u.CtrlClick(via.front()->GetPoint());
         ASSERT_EQ(u.Doc()->Select().CountItems(SheetSet::Selection, 0), 1);
         u.Key(Qt::Key_Escape);
     },
     2, 4, 4, 3},
    // A via copied below, its copy moved back onto its original: the board keeps one via there.
    {"ViaBelowMovedOntoOriginal",
     [](UndoJourneyTest& u) {
         u.CtrlClick(kV2);
         CopyAndPaste(u, true);
         u.CtrlClick(Below(kV2));
         ASSERT_EQ(u.Doc()->Select().CountItems(SheetSet::Selection, 0), 1);
         u.ClickAt(Below(kV2));
         u.ClickAt(kV2);
     },
     2, 4, 3, 2},
};

// After an edit of its own (R2 flipped), the user's copies; undone step by step, the board before
// the copies, every original at its place with its ids, and the earlier edit still to undo;
// redone, the board after.
TEST_P(PastedCopiesTest, UndoTakesTheCopiesAway)
{
    const PastedCopies& row = GetParam();
    CtrlClick(kR2);
    Menu("左右反転");
    Key(Qt::Key_Escape);
    const std::string before = SaveAndReopen();
    const std::size_t history = Doc()->Undo().GetUndoHistory().size();
    ASSERT_NO_FATAL_FAILURE(row.steps(*this));
    ASSERT_TRUE(Doc()->Select().IsSelectionEmpty());
    ExpectCounts(row.lines, row.parts, row.vias);
    const std::string after = SaveAndReopen();
    for (int i = 0; i < row.undoSteps; ++i)
        ASSERT_NO_FATAL_FAILURE(Undo());
    ExpectCounts(4, 3, 2);
    const std::string undone = SaveAndReopen();
    EXPECT_TRUE(undone == before) << "undo did not give back the board before: "
                                  << Difference(before, undone);
    EXPECT_EQ(Doc()->Undo().GetUndoHistory().size(), history) << "undo went past the user's steps";
    for (int i = 0; i < row.undoSteps; ++i)
        ASSERT_NO_FATAL_FAILURE(Redo());
    ExpectCounts(row.lines, row.parts, row.vias);
    const std::string redone = SaveAndReopen();
    EXPECT_TRUE(redone == after) << "redo did not give back the board after: " << Difference(after, redone);
}

INSTANTIATE_TEST_SUITE_P(Copies, PastedCopiesTest, testing::ValuesIn(kPastedCopies),
                         [](const testing::TestParamInfo<PastedCopies>& info) {
                             return std::string(info.param.name);
                         });

// Three tracks drawn on the component side where they touch nothing, each a group of its own; then
// a chain whose first track ends on a via that takes it to the solder side, and that track, copied,
// deleted: the via alone is the group of the side's last id. The copy pasted over the via picked
// and dropped where it joins the first two tracks leaves the third's id the last. Undone, the
// board before the paste: the via back in the group of its id, which the split of what the copy
// joined must not have taken first; redone, the board after.
TEST_F(UndoJourneyTest, PasteOverAViaAloneJoiningTwoGroupsUndoesWithItsId)
{
    const double x = 76.2, y = 81.28, length = 15.24;
    ChooseLayer(kTop);
    const CDPoint a(x, y), b(x, y + length), c(x - 2 * length, y + length);
    for (const CDPoint& from : {a, b, c}) {
        ASSERT_TRUE(Choose("入力", "ライン"));
        ClickAt(from);
        ClickAt(CDPoint(from.x + length, from.y));
        Key(Qt::Key_Escape);
        Key(Qt::Key_Escape);
    }
    const CDPoint start(x + 2 * length, y), via(x + 2 * length, y + length);
    ASSERT_TRUE(Choose("入力", "ライン"));
    ClickAt(start);
    ClickAt(via);
    ClickAt(via);
    ClickAt(CDPoint(via.x + 7.62, via.y));
    ClickAt(CDPoint(via.x + 7.62, via.y), Qt::RightButton);
    Key(Qt::Key_Escape);
    ExpectCounts(9, 3, 3);
    ChooseLayer(kTop);
    const CDPoint middle(start.x, (start.y + via.y) / 2);
    CtrlClick(middle);
    ASSERT_EQ(Doc()->Select().CountItems(SheetSet::Selection, 0), 1) << "the first track is not picked";
    Key(Qt::Key_C, Qt::ControlModifier);
    CtrlClick(middle);
    Key(Qt::Key_Delete);
    ExpectCounts(8, 3, 3);
    const std::string before = SaveAndReopen();
    CtrlClick(via);
    ASSERT_EQ(Doc()->GetBoard().GetSelectionSheet(LAYER_MAX)->GetKindCount(KIND_VIA), 1)
        << "the via is not picked";
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_FALSE(Doc()->Select().IsSelectionEmpty()) << "nothing pasted";
    const CDPoint at = View()->Input().m_ptCursor;
    ClickAt(CDPoint(at.x - length, at.y));
    Key(Qt::Key_Escape);
    ASSERT_TRUE(Doc()->Select().IsSelectionEmpty()) << "the paste was not dropped";
    ExpectCounts(9, 3, 2);
    const std::string after = SaveAndReopen();
    ASSERT_NO_FATAL_FAILURE(Undo());
    const std::string undone = SaveAndReopen();
    EXPECT_TRUE(undone == before) << "undo did not give back the board before: "
                                  << Difference(before, undone);
    ASSERT_NO_FATAL_FAILURE(Redo());
    const std::string redone = SaveAndReopen();
    EXPECT_TRUE(redone == after) << "redo did not give back the board after: " << Difference(after, redone);
}

// A command that edits nothing, run from its menu item with its dialog as it opens and OK.
struct Unedited
{
    const char* name;
    const char* item; // of the ツール menu
    std::function<void(QDialog*)> fill;
    // The steps of what the command draws on the board, the hole chart's, nothing else.
    int drawnSteps = 0;
};

void PrintTo(const Unedited& row, std::ostream* os)
{
    *os << row.name;
}

class UneditedCommandTest : public UndoJourneyTest, public testing::WithParamInterface<Unedited>
{
public:
    static void Press(QDialog* d, int id) { Click(d, id); }
};

const Unedited kUnedited[] = {
    {"NcDrill", "CAMデータ出力...",
     [](QDialog* d) {
         QTest::mouseClick(FindControl<QRadioButton>(d, CDlgCamOut::IdDrill), Qt::LeftButton);
         UneditedCommandTest::Press(d, CDialogBuilder::IdOk);
     }},
    // The drill files with both hole lists beside them.
    {"NcDrillWithHoleLists", "CAMデータ出力...",
     [](QDialog* d) {
         QTest::mouseClick(FindControl<QRadioButton>(d, CDlgCamOut::IdDrill), Qt::LeftButton);
         for (const int list : {CDlgCamOut::IdRoundList, CDlgCamOut::IdSlotList}) {
             auto* box = FindControl<QCheckBox>(d, list);
             if (!box->isChecked())
                 QTest::mouseClick(box, Qt::LeftButton);
             ASSERT_TRUE(box->isChecked());
         }
         UneditedCommandTest::Press(d, CDialogBuilder::IdOk);
     }},
    {"PhotoPlotWithReports", "CAMデータ出力...",
     [](QDialog* d) {
         QTest::mouseClick(FindControl<QRadioButton>(d, CDlgCamOut::IdPhoto), Qt::LeftButton);
         UneditedCommandTest::Press(d, CDialogBuilder::IdOk);
     }},
    // The symbols and the chart are drawn on their layers, a step each, and nothing is recorded
    // for the holes' plating.
    {"HoleChart", "ホール径データ作成...", [](QDialog* d) { UneditedCommandTest::Press(d, CDialogBuilder::IdOk); },
     2},
    {"PartList", "部品表作成...", [](QDialog* d) { UneditedCommandTest::Press(d, CDialogBuilder::IdOk); }},
    {"DesignRuleCheck", "デザインルールチェック...", [](QDialog* d) { UneditedCommandTest::Press(d, CDialogBuilder::IdOk); }},
    // OK in the project dialog reads the unchanged net list again.
    {"NetListReadAgain", "プロジェクト...", [](QDialog* d) { UneditedCommandTest::Press(d, CDialogBuilder::IdOk); }},
};

// On the board opened from its project with its net list: a track drawn and the board saved, then
// the command. It records no step and leaves the modified mark: Ctrl+Z takes back the track. The
// board saved after it is the board saved before, byte for byte. A command that draws on the board
// records its drawing only: undone, it gives back the saved bytes.
TEST_P(UneditedCommandTest, RecordsNothingAndLeavesTheSavedBytes)
{
    const Unedited& row = GetParam();
    profile.SetInt("Tool", "DRCView", 0); // no viewer for the check's report
    ChooseLayer(kTop);
    ASSERT_TRUE(Choose("入力", "ライン"));
    ClickAt(CDPoint(76.2, 71.12));
    ClickAt(CDPoint(91.44, 71.12));
    Key(Qt::Key_Escape);
    Key(Qt::Key_Escape);
    ExpectCounts(5, 3, 2);
    const std::string before = Save();
    const std::size_t steps = Doc()->Undo().GetUndoHistory().size();
    ASSERT_GT(steps, 0u);

    bool filled = false;
    WhenDialog([&](QDialog* d) {
        row.fill(d);
        filled = !d->isVisible();
    });
    ASSERT_TRUE(Choose("ツール", row.item)) << row.item;
    EXPECT_TRUE(opened);
    EXPECT_TRUE(filled) << "the dialog did not take OK";
    QApplication::processEvents();

    if (row.drawnSteps == 0) {
        EXPECT_FALSE(Doc()->IsModified()) << "the command set the modified mark";
        EXPECT_EQ(Doc()->Undo().GetUndoHistory().size(), steps) << "the command recorded a step";
        const std::string after = Save();
        EXPECT_TRUE(after == before) << "the command changed the saved board: " << Difference(before, after);
    } else {
        EXPECT_TRUE(Doc()->IsModified());
        for (int step = 0; step < row.drawnSteps; ++step)
            Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Doc()->Undo().GetUndoHistory().size(), steps) << "more steps than the drawing's";
        const std::string undone = Save();
        EXPECT_TRUE(undone == before) << "undone, the drawing left the board otherwise: " << Difference(before, undone);
    }
    Key(Qt::Key_Z, Qt::ControlModifier);
    ExpectCounts(4, 3, 2);
    EXPECT_FALSE(Doc()->Undo().CanUndo()) << "Ctrl+Z undid another step than the track's";
}

INSTANTIATE_TEST_SUITE_P(Commands, UneditedCommandTest, testing::ValuesIn(kUnedited),
                         [](const testing::TestParamInfo<Unedited>& info) { return std::string(info.param.name); });

// A track copied from a wiring layer carries the id of its copper group; pasted onto the hole layer
// (Ctrl+Shift+V puts it on the current layer) it keeps it, as the file keeps it. The design rule
// check groups the hole layer afresh for its own connectivity: what it gives back includes that id,
// so the board saved after it is the board saved before.
TEST_F(UndoJourneyTest, DesignRuleCheckGivesBackTheIdOfATrackPastedOntoTheHoleLayer)
{
    profile.SetInt("Tool", "DRCView", 0);
    CSheet* holes = Doc()->GetBoard().GetHoleSheet(0);
    ASSERT_NE(holes, nullptr);
    const int holeLayer = holes->GetLayerNo();
    ChooseLayer(kTop);
    ASSERT_TRUE(Choose("入力", "ライン"));
    ClickAt(CDPoint(76.2, 71.12));
    ClickAt(CDPoint(91.44, 71.12));
    Key(Qt::Key_Escape);
    Key(Qt::Key_Escape);
    CtrlClick(CDPoint(83.82, 71.12));
    ASSERT_FALSE(Doc()->Select().IsSelectionEmpty());
    Key(Qt::Key_C, Qt::ControlModifier);
    ChooseLayer(holeLayer);
    Key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    ClickAt(CDPoint(83.82, 81.28));
    Key(Qt::Key_Escape);
    ASSERT_EQ(holes->GetKindCount(KIND_LINE), 1);
    ASSERT_NE(Items<CLine>(*holes, KIND_LINE).front()->GetID(), 0u) << "the pasted track carries no id";
    const std::string before = Save();

    WhenDialog([](QDialog* d) { Click(d, CDialogBuilder::IdOk); });
    ASSERT_TRUE(Choose("ツール", "デザインルールチェック..."));
    EXPECT_TRUE(opened);
    QApplication::processEvents();
    const std::string after = Save();
    EXPECT_TRUE(after == before) << "the check changed the saved board: " << Difference(before, after);
}


} // namespace undo_journey
