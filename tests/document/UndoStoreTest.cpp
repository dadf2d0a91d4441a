#include "document/undo/UndoStore.h"
#include "document/select/Selection.h"
#include "model/geometry/Angles.h"
#include "model/geometry/DPoint.h"
#include "model/geometry/DRect.h"
#include "model/items/Arc.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/PartTerminalIds.h"
#include "model/sheet/Sheet.h"
#include "platform/J.h"
#include "tests/document/EditFixture.h"

#include <utility>
#include <vector>

namespace {

class UndoStoreTest : public EditFixture
{
protected:
    // What the view does to move the selection: record the items as they were, move them,
    // record the replacements, put everything back on the board.
    void MoveSelection(const CDPoint& by)
    {
        doc->Select().OffsetSelection(by, 1, true);
        doc->Undo().StoreUndo(SheetSet::Replaced, UndoKind::Replaced);
        doc->Undo().StoreUndo(SheetSet::Selection, UndoKind::Replacement);
        doc->Select().MoveAllSheets(SheetSet::Selection, SheetSet::Board);
        doc->Select().ClearSheets(SheetSet::Replaced, true);
    }
    std::vector<std::pair<int, int>> Records(const std::vector<unsigned>& history) // (layer, group)
    {
        std::vector<std::pair<int, int>> out;
        for (std::size_t i = 0; i + 12 <= history.size(); i += 12)
            out.emplace_back(static_cast<int>(history[i + 10] & 0xFF),
                             static_cast<int>(history[i + 10] >> 8));
        return out;
    }
    std::vector<int> Types(const std::vector<unsigned>& history)
    {
        std::vector<int> out;
        for (std::size_t i = 11; i < history.size(); i += 12)
            out.push_back(static_cast<int>(history[i]));
        return out;
    }
    const std::string& Mark() { return _J(" (更新)"); }
};

TEST_F(UndoStoreTest, MoveOfAViaAndALineIsOneStep)
{
    AddLine(3, CDPoint(1, 1), CDPoint(3, 1));
    AddVia(CDPoint(2, 2));
    doc->GetBoard().SetCurrentLayer(3);
    doc->Select().SelectInRect(CDRect(0, 0, 5, 5));
    ASSERT_EQ(doc->GetBoard().GetSelectionSheet(LAYER_MAX)->GetItemCount(), 1);
    EXPECT_FALSE(doc->Undo().CanUndo());
    MoveSelection(CDPoint(10, 0));
    const auto records = Records(doc->Undo().GetUndoHistory());
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0], std::make_pair(3, 0));
    EXPECT_EQ(records[1], std::make_pair(128, 1));
    EXPECT_EQ(Types(doc->Undo().GetUndoHistory()), (std::vector<int>{3, 3, 5, 5}));
    EXPECT_EQ(doc->Undo().GetUndoHistory()[8], 1u); // line count of the first record
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(3)->GetHeadLine()->GetStartPoint().x, 11.0);

    ASSERT_TRUE(doc->Undo().CanUndo());
    EXPECT_FALSE(doc->Undo().CanRedo());
    doc->Undo().OnEditUndo();
    EXPECT_TRUE(doc->Undo().GetUndoHistory().empty());
    EXPECT_EQ(Types(doc->Undo().GetRedoHistory()), (std::vector<int>{3, 3, 5, 5}));
    ASSERT_EQ(OnBoard(3), 1);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(3)->GetHeadLine()->GetStartPoint().x, 1.0);
    ASSERT_EQ(doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetItemCount(), 1);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetHeadVia()->GetPoint().x, 2.0);
    EXPECT_EQ(doc->Undo().GetUndoSheet()->GetItemCount(), 0);

    ASSERT_TRUE(doc->Undo().CanRedo());
    doc->Undo().OnEditRedo();
    EXPECT_TRUE(doc->Undo().GetRedoHistory().empty());
    EXPECT_EQ(Types(doc->Undo().GetUndoHistory()), (std::vector<int>{3, 3, 5, 5}));
    EXPECT_EQ(Records(doc->Undo().GetUndoHistory())[1], std::make_pair(128, 1));
    ASSERT_EQ(OnBoard(3), 1);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(3)->GetHeadLine()->GetStartPoint().x, 11.0);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetHeadVia()->GetPoint().x, 12.0);
    EXPECT_EQ(doc->Undo().GetRedoSheet()->GetItemCount(), 0);
    EXPECT_EQ(doc->Undo().GetUndoSheet()->GetItemCount(), 4);

    // Undo and redo alternate without limit.
    for (int i = 0; i < 3; ++i) {
        doc->Undo().OnEditUndo();
        doc->Undo().OnEditRedo();
    }
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(3)->GetHeadLine()->GetStartPoint().x, 11.0);
    EXPECT_EQ(OnBoard(3), 1);
}

// A turn and the turn back leave the selection equal to what was taken up only within the
// equality's tolerance. Before the selection goes on (an item deselected, a rectangle, copies
// begun) it holds the items as taken up again, to the last bit, with the ends the rectangle marked
// for stretching still marked; no step is recorded.
TEST_F(UndoStoreTest, ATurnAndItsTurnBackGoOnAsTakenUpWithTheirStretchMarks)
{
    AddLine(3, CDPoint(1.1, 1.3), CDPoint(7.7, 2.9)); // its start in the rectangle, its end not
    CLine* picked = AddLine(3, CDPoint(12.3, 1.7), CDPoint(13.1, 4.2));
    doc->GetBoard().SetCurrentLayer(3);
    doc->Select().SelectInRect(CDRect(0, 0, 5, 5));
    // A line picked with a Ctrl+click: the view marks the selection's copy whole.
    CItemBase* copy = doc->Select().SelectItem(picked, 3);
    ASSERT_NE(copy, nullptr);
    static_cast<CLine*>(copy)->SetCheck(true);
    CSheet& selection = *doc->GetBoard().GetSelectionSheet(3);
    CSheet& taken = *doc->GetBoard().GetReplacedSheet(3);
    ASSERT_EQ(selection.GetKindCount(KIND_LINE), 2);
    auto lines = [](CSheet& sheet) {
        std::vector<CLine*> out;
        for (POSITION pos = sheet.GetFirstLinePos(); pos;)
            out.push_back(sheet.GetNextLine(pos));
        return out;
    };
    const std::vector<std::pair<bool, bool>> marks = {{true, false}, {true, true}};
    for (std::size_t i = 0; i < 2; ++i)
        ASSERT_EQ(std::make_pair(lines(selection)[i]->CheckStartEdge(), lines(selection)[i]->CheckEndEdge()),
                  marks[i]);

    const CDPoint centre(6.3, 2.7);
    doc->Select().RotateSelection(centre, kPi / 6.0);
    doc->Select().RotateSelection(centre, -kPi / 6.0);
    ASSERT_TRUE(doc->Select().IsSelectionUnchanged());
    EXPECT_FALSE(doc->Undo().StoreSelectionEdit());
    EXPECT_FALSE(doc->Undo().CanUndo());

    const std::vector<CLine*> now = lines(selection);
    const std::vector<CLine*> before = lines(taken);
    ASSERT_EQ(now.size(), 2u);
    ASSERT_EQ(before.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        for (const auto& [a, b] : {std::pair{now[i]->GetStartPoint(), before[i]->GetStartPoint()},
                                   std::pair{now[i]->GetEndPoint(), before[i]->GetEndPoint()}}) {
            EXPECT_EQ(a.x, b.x) << "line " << i;
            EXPECT_EQ(a.y, b.y) << "line " << i;
        }
        EXPECT_EQ(std::make_pair(now[i]->CheckStartEdge(), now[i]->CheckEndEdge()), marks[i]) << "line " << i;
    }
}

TEST_F(UndoStoreTest, NewEditEmptiesTheRedoSide)
{
    CLine line(CDPoint(0, 0), CDPoint(1, 0), 2, 0);
    doc->GetBoard().GetBoardSheet(0)->NewLine(line);
    doc->Undo().StoreUndoForItem(&line, UndoKind::Added);
    doc->Undo().OnEditUndo();
    EXPECT_EQ(OnBoard(0), 0);
    EXPECT_FALSE(doc->Undo().GetRedoHistory().empty());
    doc->Undo().StoreUndoForItem(&line, UndoKind::Added);
    EXPECT_TRUE(doc->Undo().GetRedoHistory().empty());
    EXPECT_EQ(doc->Undo().GetRedoSheet()->GetItemCount(), 0);
}

TEST_F(UndoStoreTest, CommandsAreGreyWhileAnythingIsSelected)
{
    CLine line(CDPoint(0, 0), CDPoint(1, 0), 2, 0);
    doc->Undo().StoreUndoForItem(&line, UndoKind::Added);
    EXPECT_TRUE(doc->Undo().CanUndo());
    doc->GetBoard().GetSelectionSheet(2)->NewLine(line);
    EXPECT_FALSE(doc->Undo().CanUndo());
    doc->Select().ClearSheets(SheetSet::Selection, true);
    doc->Undo().OnEditUndo();
    EXPECT_TRUE(doc->Undo().CanRedo());
    doc->GetBoard().GetSelectionSheet(LAYER_MAX)->NewVia(CDPoint(1, 1), 1, 0);
    EXPECT_FALSE(doc->Undo().CanRedo());
}

TEST_F(UndoStoreTest, LastUndoClass)
{
    CSheet three(SHEET_WORK);
    for (int i = 0; i < 3; ++i)
        three.NewLine(CDPoint(i, 0), CDPoint(i, 1), 2, 0);
    doc->Undo().StoreUndoItem(&three, 0, 0, UndoKind::Added);
    EXPECT_EQ(doc->Undo().GetLastUndoClass(), 1);
    EXPECT_EQ(doc->Undo().GetLastUndoLayer(), 0);
    CSheet mixed(SHEET_WORK);
    mixed.NewLine(CDPoint(0, 0), CDPoint(0, 1), 2, 0);
    mixed.NewArc(CDPoint(5, 5), 1.0, 0.0, 1.0, 0, 2);
    doc->Undo().StoreUndoItem(&mixed, 2, 0, UndoKind::Added);
    EXPECT_EQ(doc->Undo().GetLastUndoClass(), 0);
    EXPECT_EQ(doc->Undo().GetLastUndoLayer(), 2);
    CLand land(CDPoint(1, 1), 1);
    doc->Undo().StoreUndoItem(&land, 0, 0, UndoKind::Replaced);
    EXPECT_EQ(doc->Undo().GetLastUndoClass(), 0); // not an addition
}

TEST_F(UndoStoreTest, TitleMarkFollowsTheSavedState)
{
    doc->SetTitle("BOARD1");
    EXPECT_EQ(doc->GetDocTitle(), "BOARD1");
    EXPECT_FALSE(doc->IsModified());
    CLine line(CDPoint(0, 0), CDPoint(1, 0), 2, 0);
    doc->GetBoard().GetBoardSheet(0)->NewLine(line);
    doc->Undo().StoreUndoForItem(&line, UndoKind::Added);
    EXPECT_EQ(doc->GetDocTitle(), "BOARD1" + Mark());
    EXPECT_TRUE(doc->IsModified());
    doc->GetBoard().GetBoardSheet(0)->NewLine(CLine(CDPoint(0, 5), CDPoint(1, 5), 2, 0));
    doc->Undo().StoreUndoForItem(&line, UndoKind::Added);
    EXPECT_EQ(doc->GetDocTitle(), "BOARD1" + Mark()); // once
    doc->Undo().OnEditUndo();
    doc->Undo().OnEditUndo();
    EXPECT_EQ(doc->GetDocTitle(), "BOARD1");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(host.titles.back(), "BOARD1");
    // Saved after one step: undoing below the save is modified again, and so is a different edit
    // of the same history length.
    doc->Undo().OnEditRedo();
    doc->SetModifiedFlag(false);
    doc->SetTitle("");
    EXPECT_EQ(doc->GetDocTitle(), "BOARD1");
    doc->Undo().OnEditUndo();
    EXPECT_EQ(doc->GetDocTitle(), "BOARD1" + Mark());
    doc->Undo().StoreUndoForItem(&line, UndoKind::Added);
    EXPECT_EQ(doc->Undo().GetUndoHistory().size(), 12u);
    EXPECT_TRUE(doc->IsModified());
    // A forced mark stays until the save.
    doc->Undo().PopUndoStep(true, true);
    doc->SetModifiedFlag(false);
    doc->SetModifiedFlag(true);
    doc->SetTitle("");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetDocTitle(), "BOARD1" + Mark());
    EXPECT_EQ(doc->SaveModified(), true);
    EXPECT_EQ(host.questions, 1);
    doc->SetModifiedFlag(false);
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_EQ(host.questions, 1);
}

TEST_F(UndoStoreTest, FullPathTitleAndMinimisedFrame)
{
    doc->SetPathName("/boards/a.vbd");
    doc->SetTitle("a.vbd");
    EXPECT_EQ(doc->GetDocTitle(), "/boards/a.vbd");
    profile.SetInt("Sheet", "FullPath", 0);
    doc->SetTitle("a.vbd");
    EXPECT_EQ(doc->GetDocTitle(), "a.vbd");
    host.minimised = true;
    doc->SetTitle("b.vbd");
    EXPECT_EQ(doc->GetDocTitle(), "b.vbd");
    doc->SetTitle("");
    EXPECT_EQ(doc->GetDocTitle(), "b.vbd");
}

TEST_F(UndoStoreTest, HundredthStepPostsTheAutoSaveMessage)
{
    CLine line(CDPoint(0, 0), CDPoint(1, 0), 2, 0);
    doc->Undo().StoreUndoForItem(&line, UndoKind::Added);
    EXPECT_TRUE(host.posts.empty()); // auto-save off
    EXPECT_EQ(doc->Undo().GetEditCount(), 0u);
    profile.SetInt("FileSave", "AutoSave", 1);
    for (int i = 1; i < 100; ++i)
        doc->Undo().StoreUndoForItem(&line, UndoKind::Added);
    EXPECT_TRUE(host.posts.empty());
    doc->Undo().StoreUndoForItem(&line, UndoKind::Replacement); // replacements are not counted
    EXPECT_TRUE(host.posts.empty());
    doc->Undo().StoreUndoForItem(&line, UndoKind::Added);
    ASSERT_EQ(host.posts.size(), 1u);
    EXPECT_EQ(host.posts[0].message, 1027);
    EXPECT_EQ(host.posts[0].wParam, 0);
    // Nothing and less than nothing: the first edit asks.
    for (int limit : {0, -5}) {
        host.posts.clear();
        doc->Undo().ResetEditCount();
        profile.SetInt("FileSave", "UndoCount", limit);
        doc->Undo().StoreUndoForItem(&line, UndoKind::Added);
        EXPECT_EQ(host.posts.size(), 1u) << limit;
    }
}

TEST_F(UndoStoreTest, PopUndoStepPutsItemsBackIntoTheSelection)
{
    EXPECT_EQ(doc->Undo().PopUndoStep(true, true), -1);
    CLine a(CDPoint(0, 0), CDPoint(1, 0), 2, 0);
    CLine b(CDPoint(0, 1), CDPoint(1, 1), 2, 0);
    doc->GetBoard().GetBoardSheet(2)->NewLine(a);
    doc->GetBoard().GetBoardSheet(2)->NewLine(b);
    doc->Undo().StoreUndoItem(&a, 2, 0, UndoKind::Replaced);
    doc->Undo().StoreUndoItem(&b, 2, 0, UndoKind::Replacement);
    EXPECT_EQ(doc->Undo().PopUndoStep(true, true), 3);
    EXPECT_EQ(Selected(2), 1);
    EXPECT_EQ(doc->GetBoard().GetSelectionSheet(2)->GetHeadLine()->GetStartPoint().y, 1.0);
    EXPECT_EQ(OnBoard(2), 1);
    EXPECT_EQ(doc->GetBoard().GetCurrentLayer(), 2);
    EXPECT_EQ(doc->Undo().PopUndoStep(false, true), 3);
    EXPECT_EQ(OnBoard(2), 1);
    EXPECT_TRUE(doc->Undo().GetUndoHistory().empty());
    // A deletion step is refused and left as it is.
    doc->Undo().StoreUndoItem(&a, 2, 0, UndoKind::Deleted);
    EXPECT_EQ(doc->Undo().PopUndoStep(true, true), -1);
    EXPECT_EQ(doc->Undo().GetUndoHistory().size(), 12u);
}

TEST_F(UndoStoreTest, PartsOnlyRecordGoesBackToTheViaAndPartSheets)
{
    CPart part(CDPoint(5, 5), CDRect(4, 4, 6, 6), 1, 0, 0.0, 0);
    part.NewLand(CDPoint(5, 5), 1)->SetLayerNo(0);
    doc->GetBoard().SetCurrentLayer(1);
    doc->Undo().StoreUndoItem(&part, LAYER_MAX, 0, UndoKind::Added);
    doc->Undo().PopUndoStep(false, false);
    EXPECT_EQ(doc->GetBoard().GetSelectionSheet(LAYER_MAX)->GetKindCount(KIND_PART), 1);
    EXPECT_EQ(doc->GetBoard().GetCurrentLayer(), 1);
    EXPECT_EQ(doc->GetBoard().GetCurrentBoardSheet(), doc->GetBoard().GetBoardSheet(1));
}

TEST_F(UndoStoreTest, UndoOfADeletedPartPutsItBack)
{
    CPart part(CDPoint(5, 5), CDRect(4, 4, 6, 6), 1, 0, 0.0, 0);
    part.NewLand(CDPoint(5, 5), 1)->SetLayerNo(0);
    // Its terminal ids as the part had them on the board.
    PartTerminalIds(part).ReCalcTerID(&doc->GetBoard());
    doc->Undo().StoreUndoItem(&part, LAYER_MAX, 0, UndoKind::Deleted);
    doc->Undo().OnEditUndo();
    ASSERT_EQ(doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetKindCount(KIND_PART), 1);
    EXPECT_FALSE(doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetHeadPart()->GetBoundingRect().IsRectNull());
    EXPECT_EQ(Types(doc->Undo().GetRedoHistory()), (std::vector<int>{1}));
    doc->Undo().OnEditRedo();
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetKindCount(KIND_PART), 0);
}

TEST_F(UndoStoreTest, RestoreTakesTheLastEqualItemOfEachOnce)
{
    // Three equal lines on the board (their edge marks are no part of equality): undoing the
    // addition of two equal lines takes the last two in list order, the newest, as an addition
    // puts its items at the ends of the lists; the first stays, and so does the unequal one.
    CSheet* board = doc->GetBoard().GetBoardSheet(2);
    board->NewLine(CDPoint(0, 0), CDPoint(1, 0), 2, 0)->SetCheck(1, true);
    board->NewLine(CDPoint(0, 0), CDPoint(2, 0), 2, 0);
    board->NewLine(CDPoint(0, 0), CDPoint(1, 0), 2, 0);
    board->NewLine(CDPoint(0, 0), CDPoint(1, 0), 2, 0)->SetCheck(2, true);
    CSheet added(SHEET_WORK);
    added.NewLine(CDPoint(0, 0), CDPoint(1, 0), 2, 0);
    added.NewLine(CDPoint(0, 0), CDPoint(1, 0), 2, 0);
    added.NewLine(CDPoint(5, 5), CDPoint(6, 6), 2, 0); // no longer on the board
    doc->Undo().StoreUndoItem(&added, 2, 0, UndoKind::Added);
    doc->Undo().OnEditUndo();
    ASSERT_EQ(OnBoard(2), 2);
    EXPECT_TRUE(board->GetHeadLine()->CheckStartEdge());
    EXPECT_EQ(board->GetTailLine(0)->GetEndPoint().x, 2.0);
}

// The same step taken back from a board of a few items, and from one where it is a small share of
// the layer's items (then each is looked up by its place rather than the whole layer indexed): the
// last equal items in list order go, of each kind, and nothing else.
class UndoStoreRestoreTest : public UndoStoreTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(UndoStoreRestoreTest, TakesTheLastEqualItemsWhateverTheLayersSize)
{
    CSheet* board = doc->GetBoard().GetBoardSheet(2);
    board->NewLine(CDPoint(0, 0), CDPoint(1, 0), 2, 0)->SetCheck(1, true);
    board->NewLine(CDPoint(0, 0), CDPoint(2, 0), 2, 0);
    board->NewLine(CDPoint(0, 0), CDPoint(1, 0), 2, 0);
    board->NewLine(CDPoint(0, 0), CDPoint(1, 0), 2, 0)->SetCheck(2, true);
    // Two equal arcs whose centre lies far outside what they cover.
    const CArc arc(CDPoint(0, -100), 100, 1.5, 1.6, 0, 2);
    board->NewArc(arc);
    board->NewArc(arc);
    board->NewLand(CDPoint(3, 3), 2);
    for (int i = 0; i < GetParam(); ++i)
        board->NewLine(CDPoint(50 + i, 50), CDPoint(50 + i, 60), 2, 0);
    CSheet added(SHEET_WORK);
    added.NewLine(CDPoint(0, 0), CDPoint(1, 0), 2, 0);
    added.NewLine(CDPoint(0, 0), CDPoint(1, 0), 2, 0);
    added.NewLine(CDPoint(5, 5), CDPoint(6, 6), 2, 0); // no longer on the board
    added.NewArc(arc);
    added.NewLand(CDPoint(3, 3), 2);
    doc->Undo().StoreUndoItem(&added, 2, 0, UndoKind::Added);
    doc->Undo().OnEditUndo();
    ASSERT_EQ(OnBoard(2), 3 + GetParam());
    EXPECT_TRUE(board->GetHeadLine()->CheckStartEdge());
    EXPECT_EQ(static_cast<CLine*>(board->GetItemAt(KIND_LINE, 1))->GetEndPoint().x, 2.0);
    EXPECT_EQ(board->GetKindCount(KIND_ARC), 1);
    EXPECT_EQ(board->GetKindCount(KIND_LAND), 0);
}

INSTANTIATE_TEST_SUITE_P(LayerSizes, UndoStoreRestoreTest, ::testing::Values(0, 200));

TEST_F(UndoStoreTest, EmptyHistoriesDoNothing)
{
    doc->Undo().OnEditUndo();
    doc->Undo().OnEditRedo();
    EXPECT_FALSE(doc->Undo().CanUndo());
    EXPECT_FALSE(doc->Undo().CanRedo());
    EXPECT_EQ(doc->Undo().GetLastUndoClass(), 0);
    EXPECT_EQ(doc->Undo().GetLastUndoLayer(), -1);
    doc->Undo().StoreUndo(static_cast<SheetSet>(7), UndoKind::Added); // no set of the document
    doc->Undo().StoreUndo(SheetSet::Board, UndoKind::Added);          // an empty board records nothing
    EXPECT_TRUE(doc->Undo().GetUndoHistory().empty());
}

TEST_F(UndoStoreTest, RecordsOfNoBoardLayerAreTakenSafely)
{
    CLine line(CDPoint(0, 0), CDPoint(1, 0), 2, 0);
    doc->Undo().StoreUndoItem(&line, 200, 0, UndoKind::Added);
    doc->Undo().OnEditUndo();
    EXPECT_TRUE(doc->Undo().GetUndoHistory().empty());
    doc->Undo().OnEditRedo();
    EXPECT_EQ(doc->Undo().PopUndoStep(true, false), 1);
    EXPECT_EQ(doc->GetBoard().GetCurrentLayer(), 0);
}

TEST_F(UndoStoreTest, RecordsCoverAllLayersInDisplayOrder)
{
    // Shown layers in display order, then the hidden ones: a hidden layer's items are recorded too.
    for (SheetSet set : kSheetSets)
        doc->Select().GetSetSheet(set, 3)->GetLayerPoint()->display = 0;
    doc->Select().GetSetSheet(SheetSet::Board, 1)->GetLayerPoint()->order = 9;
    doc->GetBoard().BuildLayerLists();
    for (int layer : {3, 1, 0, 40})
        doc->GetBoard().GetBoardSheet(layer)->NewLine(CLine(CDPoint(0, 0), CDPoint(1, 0), 2, 0));
    doc->Undo().StoreUndo(SheetSet::Board, UndoKind::Added);
    EXPECT_EQ(Records(doc->Undo().GetUndoHistory()),
              (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {3, 2}, {40, 3}}));
    // A selection on a hidden layer is a selection: the commands stay grey.
    doc->GetBoard().GetSelectionSheet(3)->NewLine(CLine(CDPoint(0, 0), CDPoint(1, 0), 2, 0));
    EXPECT_FALSE(doc->Select().IsSelectionEmpty());
    EXPECT_FALSE(doc->Undo().CanUndo());
}

} // namespace
