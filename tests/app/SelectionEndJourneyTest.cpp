// A selection made for the user never loses an item, on the real window from a fresh profile and
// the installed master settings. The selection is made by find (Ctrl+F, the reference typed into
// the find dialog, "select the items found" ticked, OK), by a Ctrl+click, by select-all or by a
// rectangle; it ends the ways a user ends it: Esc, a click elsewhere, another command from the
// menus (select-all, the centred view, a paste given up, a range drag or a zoom window in the
// middle of a move), saving, closing the board. Everything selected, a found part with its lands,
// holes, terminals and texts, stays on the board: the board saved afterwards holds the items of
// the board saved before, each once, and undo and redo step through the user's own edits only.

#include "app/ChildFrame.h"
#include "app/VELTAView.h"
#include "dialogs/DlgFind.h"
#include "document/board/Board.h"
#include "document/parts/PlacedParts.h"
#include "document/select/Selection.h"
#include "document/undo/UndoStore.h"
#include "libui/DialogBuilder.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Part.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetTextFormat.h"
#include "platform/Archive.h"
#include "tests/app/UserFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/PlacedResistor.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QTest>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace selection_end_journey {

using namespace apptest;

constexpr int kTop = 0; // 部品面

// On the master's 2.54 mm grid: the two pads of R2 (its origin on the first), R3 below it, the
// track from R2's second pad, an empty spot and a track the user draws.
const CDPoint kR2(40.64, 40.64);
const CDPoint kR3(40.64, 60.96);
const CDPoint kTrackEnd(71.12, 40.64);
const CDPoint kEmpty(20.32, 20.32);
const CDPoint kDrawn[2] = {CDPoint(10.16, 71.12), CDPoint(30.48, 71.12)};
constexpr double kPitch = 5.08;

using testing_support::FileBytes;

using Items = std::vector<std::string>;

// What a board file holds, read afresh: every item's text on its own, with its layer, sorted, so
// that the order of a sheet's lists does not count.
Items ItemsOf(const fs::path& file)
{
    NewBoardHost host;
    CVELTADoc doc;
    doc.SetHost(&host);
    EXPECT_TRUE(doc.File().OnOpenDocument(Cp(file)));
    Items items;
    for (int layer = 0; layer <= LAYER_MAX; ++layer) {
        CSheet& sheet = *doc.GetBoard().GetBoardSheet(layer);
        for (const int kind : {KIND_LINE, KIND_LAND, KIND_PART, KIND_ARC, KIND_VIA, KIND_TEXT, KIND_HOLE,
                               KIND_SUR, KIND_TER}) {
            for (POSITION pos = sheet.GetFirstItemPos(kind); pos;) {
                CSheet one(sheet.GetWLayer(), sheet.GetType(), layer, &doc.GetBoard());
                one.StoreCopy(*sheet.GetNextItem(kind, pos));
                CArchive ar(CArchive::store);
                ar.SetDocument(&doc.GetBoard());
                SheetTextFormat(one).SerializeText(ar);
                items.emplace_back(ar.Data().begin(), ar.Data().end());
            }
        }
    }
    doc.SetHost(nullptr);
    std::sort(items.begin(), items.end());
    return items;
}

// A resistor as the board holds a placed part: a land on the component side on each pad.
CPart Resistor(Board& board, const CDPoint& at, const char* reference)
{
    return testing_support::PlacedResistor(board.GetLayerStack(), at, reference, {kTop});
}

class SelectionEndJourneyTest : public InstalledUserFixture
{
public:
    // --- what the user does; the table rows below call these.

    using UserFixture::ClickAt;
    using UserFixture::Move;
    void Press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { Key(key, mods); }
    void CtrlClick(const CDPoint& at) { ClickAt(at, Qt::LeftButton, Qt::ControlModifier); }
    // The silk text layer of the component side current: there a rectangle takes parts.
    void ChooseSilkLayer() { ChooseLayer(Doc()->GetBoard().GetLayerStack().partLayers[PL_SILKTEXT].layerA); }
    void Menu(const char* top, const char* item) { ASSERT_TRUE(Choose(top, item)) << top << " > " << item; }
    // The left button pressed at one point and let go at another, the mouse moving between;
    // `between` runs while the button is still down at the far point.
    void Drag(const CDPoint& from, const CDPoint& to, const std::function<void()>& between = {})
    {
        QTest::mousePress(View()->viewport(), Qt::LeftButton, Qt::NoModifier, At(from));
        for (int i = 1; i <= 5; ++i)
            Move(CDPoint(from.x + (to.x - from.x) * i / 5, from.y + (to.y - from.y) * i / 5));
        if (between)
            between();
        QTest::mouseRelease(View()->viewport(), Qt::LeftButton, Qt::NoModifier, At(to));
    }

    // Ctrl+F; the text typed, "select the items found" ticked, OK.
    void FindAndSelect(const char* text)
    {
        WhenDialog([text](QDialog* d) {
            TypeInto(FindControl<QComboBox>(d, CDlgFind::IdText)->lineEdit(), text);
            auto* select = FindControl<QCheckBox>(d, CDlgFind::IdSelectItem);
            ASSERT_NE(select, nullptr);
            if (!select->isChecked())
                Click(d, CDlgFind::IdSelectItem);
            ASSERT_TRUE(select->isChecked());
            Click(d, CDialogBuilder::IdOk);
        });
        Key(Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(opened);
    }

protected:
    void SetUp() override
    {
        InstalledUserFixture::SetUp();
        folder = root / "projects" / "select";
        file = folder / "select.vbd";
        WriteBoard();
        original = FileBytes(file);
        ASSERT_NO_FATAL_FAILURE(Open());
    }

    // The board: R2 and R3 placed, a track from R2's second pad.
    void WriteBoard()
    {
        MakeBoard(folder, file.filename().string(), 0, [](CVELTADoc& doc) {
            CSheet* parts = doc.GetBoard().GetBoardSheet(LAYER_MAX);
            parts->NewPart(Resistor(doc.GetBoard(), kR2, "R2"));
            parts->NewPart(Resistor(doc.GetBoard(), kR3, "R3"));
            doc.Parts().BuildPartList(true);
            doc.GetBoard().GetBoardSheet(kTop)->NewLine(CDPoint(kR2.x + kPitch, kR2.y), kTrackEnd, 5, 0);
        });
    }

    void Open()
    {
        ASSERT_NO_FATAL_FAILURE(OpenBoardWindow(file));
        ASSERT_EQ(QApplication::focusWidget(), View());
    }

    // 入力 > ライン: a track from one point to another, ended with Esc.
    void DrawATrack()
    {
        ASSERT_TRUE(Choose("入力", "ライン"));
        ClickAt(kDrawn[0]);
        ClickAt(kDrawn[1]);
        Key(Qt::Key_Escape);
    }

    std::vector<CPart*> Parts(const char* reference) const
    {
        std::vector<CPart*> found;
        CSheet* parts = Doc()->GetBoard().GetBoardSheet(LAYER_MAX);
        for (POSITION pos = parts->GetFirstPartPos(); pos;) {
            CPart* part = parts->GetNextPart(pos);
            if (part->GetRefName() == reference)
                found.push_back(part);
        }
        return found;
    }

    // Ctrl+S: what the saved file holds.
    Items Save()
    {
        Key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(Doc()->IsModified());
        return ItemsOf(file);
    }

    // R2 on the board once, whole, where it was drawn, and nothing selected.
    void ExpectR2At(const CDPoint& at)
    {
        const std::vector<CPart*> found = Parts("R2");
        ASSERT_EQ(found.size(), 1u) << "R2 is gone from the board, or there twice";
        CPart* part = found.front();
        EXPECT_LT(part->GetOrg().GetLength(at), 1e-6);
        EXPECT_EQ(part->GetKindCount(KIND_LAND), 2);
        EXPECT_EQ(part->GetKindCount(KIND_HOLE), 2);
        EXPECT_EQ(part->GetKindCount(KIND_TER), 2);
        EXPECT_EQ(part->GetValName(), "10k");
        EXPECT_TRUE(Doc()->Select().IsSelectionEmpty());
    }

    fs::path folder;
    fs::path file;
    std::string original;
};

// How the selection is made, and how it ends.
struct Way
{
    const char* name;
    std::function<void(SelectionEndJourneyTest&)> steps;
};

const Way kSelections[] = {
    {"Found", [](SelectionEndJourneyTest& u) { u.FindAndSelect("R2"); }},
    {"CtrlClicked", [](SelectionEndJourneyTest& u) { u.CtrlClick(kR2); }},
    {"AllSelected", [](SelectionEndJourneyTest& u) { u.Menu("編集", "すべて選択"); }},
    {"Framed",
     [](SelectionEndJourneyTest& u) {
         u.ChooseSilkLayer();
         u.Drag(CDPoint(35.56, 35.56), CDPoint(50.8, 48.26));
     }},
};

const Way kEndings[] = {
    {"Esc", [](SelectionEndJourneyTest& u) { u.Press(Qt::Key_Escape); }},
    // A click picks the base point of a move; a second click at the same spot ends a move of
    // nothing.
    {"ClickElsewhere",
     [](SelectionEndJourneyTest& u) {
         u.ClickAt(kEmpty);
         u.ClickAt(kEmpty);
     }},
    {"SelectAllThenEsc",
     [](SelectionEndJourneyTest& u) {
         u.Menu("編集", "すべて選択");
         u.Press(Qt::Key_Escape);
     }},
    {"CentredViewThenEsc",
     [](SelectionEndJourneyTest& u) {
         u.Menu("表示", "センター表示");
         u.Press(Qt::Key_Escape);
     }},
    {"CentredViewClickedThenEsc",
     [](SelectionEndJourneyTest& u) {
         u.Menu("表示", "センター表示");
         u.ClickAt(kEmpty);
         u.Press(Qt::Key_Escape);
     }},
    // What is pasted takes the selection's place until the paste is given up: the selection
    // comes back, and Esc ends it.
    {"PasteGivenUpThenEsc",
     [](SelectionEndJourneyTest& u) {
         u.Menu("編集", "貼り付け");
         u.Press(Qt::Key_Escape);
         u.Press(Qt::Key_Escape);
     }},
    // Esc while a range is dragged; the release afterwards is a click of the line input, which
    // the second Esc ends.
    {"RangeDragEsc",
     [](SelectionEndJourneyTest& u) {
         u.Drag(kEmpty, CDPoint(60.96, 71.12), [&u] { u.Press(Qt::Key_Escape); });
         u.Press(Qt::Key_Escape);
     }},
    // A move begun, the view zoomed by a window dragged in its middle, then Esc.
    {"ZoomWindowWhileMovingThenEsc",
     [](SelectionEndJourneyTest& u) {
         u.ClickAt(kEmpty);
         u.Move(CDPoint(kEmpty.x + kPitch, kEmpty.y));
         u.Menu("表示", "範囲指定");
         u.Drag(CDPoint(5.08, 5.08), CDPoint(91.44, 76.2));
         u.Press(Qt::Key_Escape);
     }},
    {"Saved", [](SelectionEndJourneyTest& u) { u.Press(Qt::Key_S, Qt::ControlModifier); }},
};

class SelectionEndsTest : public SelectionEndJourneyTest,
                          public ::testing::WithParamInterface<std::tuple<Way, Way>>
{
};

TEST_P(SelectionEndsTest, EveryItemStaysOnTheBoardOnce)
{
    const auto& [selection, ending] = GetParam();
    // Something in the clipboard for the paste: R3, picked and copied.
    CtrlClick(kR3);
    Menu("編集", "コピー");
    ASSERT_TRUE(Doc()->Select().IsSelectionEmpty());
    // Something to undo: a track drawn; the board saved.
    ASSERT_NO_FATAL_FAILURE(DrawATrack());
    const std::vector<unsigned> history = Doc()->Undo().GetUndoHistory();
    ASSERT_FALSE(history.empty());
    const Items before = Save();

    ASSERT_NO_FATAL_FAILURE(selection.steps(*this));
    ASSERT_TRUE(Parts("R2").empty()) << "R2 is not selected";
    ASSERT_NO_FATAL_FAILURE(ending.steps(*this));
    ASSERT_NO_FATAL_FAILURE(ExpectR2At(kR2));
    EXPECT_EQ(Parts("R3").size(), 1u);
    EXPECT_EQ(Doc()->Undo().GetUndoHistory(), history) << "the selection left an undo step";
    EXPECT_EQ(Save(), before);

    // Undo takes back the user's track and nothing else; redo brings it again.
    const int tracks = Doc()->GetBoard().GetBoardSheet(kTop)->GetKindCount(KIND_LINE);
    Menu("編集", "元に戻す");
    EXPECT_EQ(Doc()->GetBoard().GetBoardSheet(kTop)->GetKindCount(KIND_LINE), tracks - 1);
    ASSERT_NO_FATAL_FAILURE(ExpectR2At(kR2));
    Menu("編集", "やり直し");
    EXPECT_EQ(Save(), before);
}

// Every way of selecting with every way of ending, but select-all after select-all (the board
// has nothing more to give).
std::vector<std::tuple<Way, Way>> Journeys()
{
    std::vector<std::tuple<Way, Way>> journeys;
    for (const Way& selection : kSelections)
        for (const Way& ending : kEndings)
            if (std::string(selection.name) != "AllSelected" ||
                std::string(ending.name) != "SelectAllThenEsc")
                journeys.emplace_back(selection, ending);
    return journeys;
}

INSTANTIATE_TEST_SUITE_P(Ways, SelectionEndsTest, ::testing::ValuesIn(Journeys()),
                         [](const ::testing::TestParamInfo<std::tuple<Way, Way>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

TEST_F(SelectionEndJourneyTest, MovingTheFoundPartIsOneUndoStep)
{
    const Items before = Save();
    ASSERT_FALSE(Doc()->Undo().CanUndo());
    ASSERT_NO_FATAL_FAILURE(FindAndSelect("R2"));
    ClickAt(kR2);
    ClickAt(CDPoint(kR2.x + kPitch, kR2.y));
    ASSERT_NO_FATAL_FAILURE(ExpectR2At(CDPoint(kR2.x + kPitch, kR2.y)));
    // One step: undone, nothing is left to undo.
    Menu("編集", "元に戻す");
    ASSERT_NO_FATAL_FAILURE(ExpectR2At(kR2));
    EXPECT_FALSE(Doc()->Undo().CanUndo());
    EXPECT_EQ(Save(), before);
    Menu("編集", "やり直し");
    ASSERT_NO_FATAL_FAILURE(ExpectR2At(CDPoint(kR2.x + kPitch, kR2.y)));
}

// Find while a copy floats: the copy ends first, so what the find selects is all that Esc puts
// back; the copy dropped before stays, each item once.
TEST_F(SelectionEndJourneyTest, FindingWhileACopyFloatsEndsTheCopyFirst)
{
    CtrlClick(kR3);
    Menu("編集", "複写");
    ClickAt(kR3);
    ClickAt(CDPoint(kR3.x + 4 * kPitch, kR3.y));
    ASSERT_EQ(Doc()->GetBoard().GetBoardSheet(LAYER_MAX)->GetKindCount(KIND_PART), 3);
    ASSERT_NO_FATAL_FAILURE(FindAndSelect("R2"));
    Press(Qt::Key_Escape);
    ASSERT_NO_FATAL_FAILURE(ExpectR2At(kR2));
    EXPECT_EQ(Parts("R3").size(), 1u);
    EXPECT_EQ(Doc()->GetBoard().GetBoardSheet(LAYER_MAX)->GetKindCount(KIND_PART), 3);
}

// What a copy left behind is no part of a later selection: select-all and Esc, or a paste given up
// and Esc, add nothing.
TEST_F(SelectionEndJourneyTest, AfterACopyNothingComesBackTwice)
{
    CtrlClick(kR3);
    Menu("編集", "コピー");
    const CDPoint onTrack(60.96, 40.64);
    for (const Way& ending : kEndings) {
        const std::string name = ending.name;
        if (name != "SelectAllThenEsc" && name != "PasteGivenUpThenEsc")
            continue;
        SCOPED_TRACE(name);
        // The track copied once, four grid steps off.
        CtrlClick(onTrack);
        Menu("編集", "複写");
        ClickAt(onTrack);
        ClickAt(CDPoint(onTrack.x, onTrack.y + 4 * 2.54));
        Press(Qt::Key_Escape);
        const Items copied = Save();
        ASSERT_NO_FATAL_FAILURE(ending.steps(*this));
        EXPECT_EQ(Save(), copied);
    }
}

TEST_F(SelectionEndJourneyTest, ClosingTheBoardSavesTheFoundPart)
{
    // A board with a change asks at closing; Yes saves it. Once without finding, for what the
    // change alone gives, then with R2 found and selected.
    Items expected;
    for (const bool find : {false, true}) {
        SCOPED_TRACE(find ? "found" : "not found");
        if (find) {
            std::ofstream(file, std::ios::binary) << original;
            ASSERT_NO_FATAL_FAILURE(Open());
        }
        ASSERT_NO_FATAL_FAILURE(DrawATrack());
        if (find) {
            ASSERT_NO_FATAL_FAILURE(FindAndSelect("R2"));
        }
        bool asked = false;
        WhenDialog([&asked](QDialog* d) {
            auto* box = qobject_cast<QMessageBox*>(d);
            ASSERT_NE(box, nullptr);
            asked = true;
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        });
        Menu("ﾌｧｲﾙ", "閉じる");
        EXPECT_TRUE(asked);
        ASSERT_EQ(BoardCount(), 0);
        if (!find)
            expected = ItemsOf(file);
    }
    EXPECT_EQ(ItemsOf(file), expected);
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(ExpectR2At(kR2));
}

} // namespace selection_end_journey
