/*
 * Exercises grid and attribute snapping, item snapping, user-origin conversion and the selection
 * services on a document set up by EditFixture. Each test places items with the fixture's AddLine,
 * AddLand and AddVia or straight onto a sheet, runs one service, and checks where items ended up.
 * It checks this through the per-layer Selected and OnBoard counts or through the board, selection
 * and replaced sheets. Selecting moves an item from its board sheet to the matching selection
 * sheet and leaves a copy on the replaced sheet. Deselecting moves it back and drops that copy,
 * and vias and parts live on the LAYER_MAX sheets.
 */
#include "document/select/GridSnap.h"
#include "document/select/Selection.h"
#include "document/toolbar/ToolBarState.h"
#include "tests/document/EditFixture.h"

#include <cmath>

namespace {

class SnapSelectTest : public EditFixture
{
protected:
    // Stores a grid at slot index with only the two pitches and the marked flag filled in; making
    // the slot active is left to SetCurrentGrid or SetAttrGrid.
    void SetGrid(int index, double xPitch, double yPitch)
    {
        tagGRID grid;
        grid.xPitch = xPitch;
        grid.yPitch = yPitch;
        grid.marked = 1;
        doc->GetBoard().SetGrid(index, grid);
    }
};

TEST_F(SnapSelectTest, GridSnapTruncatesTowardZero)
{
    // The user origin 25.4 is 20 pitches of 1.27: the phase is 0.
    SetGrid(0, 1.27, 1.27);
    doc->GetBoard().SetCurrentGrid(0);
    // The zero x phase confirms the origin lies on the grid, so the cases below snap to plain
    // multiples of 1.27.
    EXPECT_NEAR(doc->Snap().GetGridPhase(-1).xOffset, 0.0, 1e-12);
    // The expected values fit x / 1.27 + 0.5 truncated toward zero: 0.64 gives 1.004, so 1.27;
    // 1.91 gives 2.004, so 2.54; -1.9 gives -0.996, so 0.0 rather than the nearer -1.27; -2.0
    // gives -1.075, so -1.27.
    const std::pair<double, double> cases[] = {{0.63, 0.0},  {0.64, 1.27}, {-0.64, 0.0},
                                               {1.91, 2.54}, {-1.9, 0.0},  {-2.0, -1.27}};
    for (auto [x, expected] : cases) {
        const CDPoint p = doc->Snap().SnapToGrid(CDPoint(x, x), false);
        EXPECT_NEAR(p.x, expected, 1e-9) << x;
        EXPECT_NEAR(p.y, expected, 1e-9) << x;
    }
}

TEST_F(SnapSelectTest, AttributeSnapKeepsHalfPitchOnTheLowerPoint)
{
    SetGrid(3, 1.0, 1.0);
    doc->GetBoard().SetAttrGrid(3);
    doc->GetBoard().SetUserOrigin(CDPoint(0.0, 0.0));
    // With AttrMove 1 the point snaps to the pitch-1 attribute grid at origin 0: exactly half a
    // pitch, 2.5, goes down to 2.0, while 2.51 goes up to 3.0.
    profile.SetInt("Sheet", "AttrMove", 1);
    const std::pair<double, double> cases[] = {{2.5, 2.0}, {2.51, 3.0}, {2.49, 2.0}};
    for (auto [x, expected] : cases)
        EXPECT_NEAR(doc->Snap().SnapAttrPoint(CDPoint(x, 0.0), false).x, expected, 1e-12) << x;
    // With AttrMove 2 the point comes back unsnapped, so 2.5 stays 2.5.
    profile.SetInt("Sheet", "AttrMove", 2);
    EXPECT_EQ(doc->Snap().SnapAttrPoint(CDPoint(2.5, 0.3), false).x, 2.5);
}

TEST_F(SnapSelectTest, GridOfNoPitchLeavesTheCoordinate)
{
    // A zero x pitch and a negative y pitch each leave their coordinate as given and give a zero
    // phase.
    SetGrid(0, 0.0, -1.0);
    doc->GetBoard().SetCurrentGrid(0);
    const CDPoint p = doc->Snap().SnapToGrid(CDPoint(1.234, -5.678), false);
    EXPECT_EQ(p.x, 1.234);
    EXPECT_EQ(p.y, -5.678);
    EXPECT_EQ(doc->Snap().GetGridPhase(0).xOffset, 0.0);
    EXPECT_EQ(doc->Snap().GetGridPhase(0).yOffset, 0.0);
}

TEST_F(SnapSelectTest, ItemSnapTakesTheNearestCandidate)
{
    AddLand(0, CDPoint(10.0, 10.0));
    AddLine(1, CDPoint(10.3, 10.0), CDPoint(20.0, 10.0));
    CDPoint p(10.2, 10.0);
    // The land at 10.0 is 0.2 from the point and the line's start at 10.3 only 0.1, so the line
    // end wins even though it is on another layer.
    ASSERT_TRUE(doc->Snap().SnapToItem(p));
    EXPECT_NEAR(p.x, 10.3, 1e-12);
    // With snapping, the grid snap returns the item point.
    SetGrid(0, 2.54, 2.54);
    // From 10.1 the land is 0.1 away and the line end 0.2, so with item snapping on the result is
    // the land's 10.0, which is not a 2.54 grid point.
    EXPECT_NEAR(doc->Snap().SnapToGrid(CDPoint(10.1, 10.0), true).x, 10.0, 1e-12);
    // Nothing near: the point stays.
    CDPoint far(100.0, 100.0);
    // Returns false and leaves the point untouched when no item is close enough.
    EXPECT_FALSE(doc->Snap().SnapToItem(far));
    EXPECT_EQ(far.x, 100.0);
}

TEST_F(SnapSelectTest, ItemSnapStopsAtTenCandidates)
{
    // Ten lands on layer 0 lie 0.4 away, the eleventh (on layer 1) 0.1: it is never looked at.
    for (int i = 0; i < 10; ++i) {
        // Angles from 0 to 2.7 rad keep all ten lands distinct, each exactly 0.4 from (50, 50).
        const double a = i * 0.3;
        AddLand(0, CDPoint(50.0 + 0.4 * std::cos(a), 50.0 + 0.4 * std::sin(a)));
    }
    AddLand(1, CDPoint(50.1, 50.0));
    CDPoint p(50.0, 50.0);
    ASSERT_TRUE(doc->Snap().SnapToItem(p));
    // A result 0.4 away means a layer 0 land was taken; the layer 1 land, 0.1 away, would have won
    // had it been a candidate.
    EXPECT_NEAR(p.GetLength(CDPoint(50.0, 50.0)), 0.4, 1e-9);
    // The selection's items are candidates too.
    doc->GetBoard().GetSelectionSheet(0)->NewLand(CDPoint(60.05, 60.0), 1);
    CDPoint q(60.0, 60.0);
    ASSERT_TRUE(doc->Snap().SnapToItem(q));
    EXPECT_NEAR(q.x, 60.05, 1e-12);
}

TEST_F(SnapSelectTest, UserOriginRoundTrip)
{
    CDPoint p(12.5, -3.25);
    // ToUserOrigin on layer 0 shifts x by the fixture's user origin of 25.4; FromUserOrigin undoes
    // it exactly, and y ends where it began.
    doc->GetBoard().ToUserOrigin(p, 0);
    EXPECT_NEAR(p.x, 12.5 - 25.4, 1e-12);
    doc->GetBoard().FromUserOrigin(p, 0);
    EXPECT_NEAR(p.x, 12.5, 1e-12);
    EXPECT_NEAR(p.y, -3.25, 1e-12);
}

TEST_F(SnapSelectTest, OneRectangleTwiceSelectsThenDeselects)
{
    AddLine(0, CDPoint(1, 1), CDPoint(5, 1));
    AddLine(2, CDPoint(1, 2), CDPoint(5, 2));
    AddLand(3, CDPoint(3, 3));
    AddLine(2, CDPoint(50, 50), CDPoint(60, 50)); // outside
    const CDRect rect(0, 0, 10, 10);
    // SelectInRect returns the number of layers it scanned, not items. Here it is kLayers although
    // only layers 0, 2 and 3 hold items, and it drops to kLayers - 1 once a layer is disabled (see
    // HiddenLayersAreNotSelected).
    EXPECT_EQ(doc->Select().SelectInRect(rect), kLayers);
    EXPECT_EQ(Selected(0), 1);
    EXPECT_EQ(Selected(2), 1);
    EXPECT_EQ(Selected(3), 1);
    // The line at (50, 50) lies outside the rectangle and stays on board layer 2.
    EXPECT_EQ(OnBoard(2), 1);
    // Every replaced-items sheet is a copy of its selection sheet, keeping its own role.
    for (int layer = 0; layer < kLayers; ++layer) {
        EXPECT_TRUE(*doc->GetBoard().GetReplacedSheet(layer) == *doc->GetBoard().GetSelectionSheet(layer))
            << layer;
        EXPECT_EQ(doc->GetBoard().GetReplacedSheet(layer)->GetSheetType(), SHEET_REPLACED);
    }
    // Both ends of a line inside the rectangle are marked.
    CLine* line = doc->GetBoard().GetSelectionSheet(0)->GetHeadLine();
    EXPECT_TRUE(line->CheckStartEdge() && line->CheckEndEdge());
    // Selecting asked the host for at least one repaint.
    EXPECT_FALSE(host.repaints.empty());

    // The same rectangle again toggles: everything selected goes back, so board layer 2 ends with
    // both of its lines.
    doc->Select().SelectInRect(rect);
    for (int layer = 0; layer < kLayers; ++layer)
        EXPECT_EQ(Selected(layer), 0) << layer;
    EXPECT_EQ(OnBoard(0), 1);
    EXPECT_EQ(OnBoard(2), 2);
    EXPECT_EQ(OnBoard(3), 1);
}

TEST_F(SnapSelectTest, ViasMoveOnlyOnTheCurrentLayer)
{
    AddVia(CDPoint(2, 2));
    AddLine(1, CDPoint(1, 1), CDPoint(3, 1));
    doc->GetBoard().SetCurrentLayer(1);
    // Toggling layer 0 while layer 1 is current leaves the via on the board; toggling layer 1
    // takes it along with the line and puts its copy on the replaced sheet.
    doc->Select().ToggleLayerInRect(CDRect(0, 0, 5, 5), 0);
    EXPECT_EQ(doc->GetBoard().GetSelectionSheet(LAYER_MAX)->GetItemCount(), 0);
    doc->Select().ToggleLayerInRect(CDRect(0, 0, 5, 5), 1);
    EXPECT_EQ(doc->GetBoard().GetSelectionSheet(LAYER_MAX)->GetItemCount(), 1);
    EXPECT_EQ(doc->GetBoard().GetReplacedSheet(LAYER_MAX)->GetItemCount(), 1);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetItemCount(), 0);
    EXPECT_EQ(Selected(1), 1);
    // A second toggle of layer 1 returns the via to the board.
    doc->Select().ToggleLayerInRect(CDRect(0, 0, 5, 5), 1);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetItemCount(), 1);
}

TEST_F(SnapSelectTest, PartsOnlyOnAPartLayerPair)
{
    // The part has lands on layers 0 and 2 and is placed on the LAYER_MAX board sheet.
    CPart part(CDPoint(5, 5), CDRect(4, 4, 6, 6), 1, 0, 0.0, 0);
    part.NewLand(CDPoint(5, 5), 1)->SetLayerNo(0);
    part.NewLand(CDPoint(5, 5), 1)->SetLayerNo(2);
    doc->GetBoard().GetBoardSheet(LAYER_MAX)->NewPart(part);
    const CDRect rect(0, 0, 10, 10);
    doc->GetBoard().SetCurrentLayer(2);
    // Toggling layer 2 while it is current leaves the part; doing the same on layer 0 moves it to
    // the selection.
    doc->Select().ToggleLayerInRect(rect, 2);
    EXPECT_EQ(doc->GetBoard().GetSelectionSheet(LAYER_MAX)->GetItemCount(), 0);
    doc->GetBoard().SetCurrentLayer(0);
    doc->Select().ToggleLayerInRect(rect, 0);
    EXPECT_EQ(doc->GetBoard().GetSelectionSheet(LAYER_MAX)->GetItemCount(), 1);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetItemCount(), 0);
}

TEST_F(SnapSelectTest, TextSelectionTakesTextsOnly)
{
    doc->GetBoard().GetBoardSheet(2)->NewText(CText("A", CDPoint(2, 2), 0));
    AddLine(2, CDPoint(1, 1), CDPoint(3, 1));
    // Only the text moves; the line inside the same rectangle stays on the board, and the replaced
    // sheet holds just the text's copy.
    doc->Select().SelectTextsInRect(CDRect(0, 0, 10, 10));
    EXPECT_EQ(doc->GetBoard().GetSelectionSheet(2)->GetKindCount(KIND_TEXT), 1);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(2)->GetKindCount(KIND_LINE), 1);
    EXPECT_EQ(doc->GetBoard().GetReplacedSheet(2)->GetItemCount(), 1);
}

TEST_F(SnapSelectTest, DeselectSingleItemsByEquality)
{
    doc->GetBoard().GetSelectionSheet(0)->NewLine(CDPoint(0, 0), CDPoint(1, 0), 2, 0);
    // Finds the selected line equal to the one built here, moves it to the board and returns 1;
    // once no equal line is left, the same call returns 0.
    EXPECT_EQ(doc->Select().DeselectLine(CLine(CDPoint(0, 0), CDPoint(1, 0), 2, 0)), 1);
    EXPECT_EQ(OnBoard(0), 1);
    EXPECT_EQ(Selected(0), 0);
    EXPECT_EQ(doc->Select().DeselectLine(CLine(CDPoint(0, 0), CDPoint(1, 0), 2, 0)), 0);
}

TEST_F(SnapSelectTest, HiddenLayersAreNotSelected)
{
    AddLine(3, CDPoint(1, 1), CDPoint(2, 2));
    for (SheetSet set : kSheetSets)
        doc->Select().GetSetSheet(set, 3)->GetLayerPoint()->enable = 0;
    // Enable flags were cleared on layer 3 of every sheet set before the lists are rebuilt;
    // SelectInRect then scans kLayers - 1 layers and the line stays on the board.
    doc->GetBoard().BuildLayerLists();
    EXPECT_EQ(doc->Select().SelectInRect(CDRect(0, 0, 10, 10)), kLayers - 1);
    EXPECT_EQ(OnBoard(3), 1);
}

// --- Selection and edit services ---

TEST_F(SnapSelectTest, FirstSelectedItemStartsACleanRecord)
{
    // A leftover item on replaced sheet 2 shows when the record is reset. Selecting into an empty
    // selection clears it, while the second selection, made into a non-empty selection, keeps the
    // new one.
    doc->GetBoard().GetReplacedSheet(2)->NewLine(CDPoint(9, 9), CDPoint(8, 8), 2, 0);
    CLine* a = AddLine(0, CDPoint(0, 0), CDPoint(1, 0));
    CLine* b = AddLine(0, CDPoint(0, 1), CDPoint(1, 1));
    doc->Select().SelectItem(a, -1);
    EXPECT_EQ(doc->GetBoard().GetReplacedSheet(2)->GetItemCount(), 0);
    doc->GetBoard().GetReplacedSheet(2)->NewLine(CDPoint(9, 9), CDPoint(8, 8), 2, 0);
    // SelectItem returns the selection's copy, the tail line of selection sheet 0, and that
    // pointer is what DeselectItem takes later.
    CItemBase* copy = doc->Select().SelectItem(b, -1);
    EXPECT_EQ(doc->GetBoard().GetReplacedSheet(2)->GetItemCount(), 1);
    EXPECT_EQ(copy, doc->GetBoard().GetSelectionSheet(0)->GetTailLine(0));
    EXPECT_EQ(OnBoard(0), 0);
    EXPECT_EQ(Selected(0), 2);
    EXPECT_EQ(doc->GetBoard().GetReplacedSheet(0)->GetItemCount(), 2);
    // Deselecting moves the line back and removes one of the two replaced copies.
    doc->Select().DeselectItem(copy, 0);
    EXPECT_EQ(OnBoard(0), 1);
    EXPECT_EQ(Selected(0), 1);
    EXPECT_EQ(doc->GetBoard().GetReplacedSheet(0)->GetItemCount(), 1);
}

TEST_F(SnapSelectTest, SkipMaskOfAllKindsMovesNothing)
{
    doc->GetBoard().GetSelectionSheet(0)->NewLine(CDPoint(0, 0), CDPoint(1, 0), 2, 0);
    doc->GetBoard().GetSelectionSheet(LAYER_MAX)->NewVia(CDPoint(1, 1), 1, 0);
    host.repaints.clear();
    // The first argument acts as a skip mask. 0x1FF moves neither the line nor the via and
    // requests no repaint, while 0 below moves both and sets a repaint rectangle.
    doc->Select().MoveLayerItems(0x1FF, SheetSet::Selection, SheetSet::Board, true);
    EXPECT_EQ(Selected(0), 1);
    EXPECT_TRUE(doc->GetRepaintRect().IsRectNull());
    EXPECT_TRUE(host.repaints.empty());
    doc->Select().MoveLayerItems(0, SheetSet::Selection, SheetSet::Board, true);
    EXPECT_EQ(Selected(0), 0);
    EXPECT_EQ(OnBoard(0), 1);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetItemCount(), 1);
    EXPECT_FALSE(doc->GetRepaintRect().IsRectNull());
}

TEST_F(SnapSelectTest, FrameMoveLeavesClosedOutlines)
{
    CSheet* sel = doc->GetBoard().GetSelectionSheet(0);
    sel->NewLine(CDPoint(0, 0), CDPoint(1, 0), 2, 0);
    sel->NewLine(CDPoint(1, 0), CDPoint(1, 1), 2, 0);
    sel->NewLine(CDPoint(1, 1), CDPoint(0, 0), 2, 0);
    sel->NewLine(CDPoint(5, 5), CDPoint(6, 6), 2, 0); // open
    sel->NewLand(CDPoint(3, 3), 1);
    // The three lines from (0,0) to (1,0) to (1,1) and back close a loop and stay selected; the
    // open line and the land move to the board.
    doc->Select().MoveLayerItemsInFrame(SheetSet::Selection, SheetSet::Board, true);
    EXPECT_EQ(sel->GetKindCount(KIND_LINE), 3);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(0)->GetKindCount(KIND_LINE), 1);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(0)->GetKindCount(KIND_LAND), 1);
}

TEST_F(SnapSelectTest, SetMovesFollowTheViaAndPartFlags)
{
    doc->GetBoard().GetSelectionSheet(1)->NewLine(CDPoint(0, 0), CDPoint(1, 0), 2, 0);
    doc->GetBoard().GetSelectionSheet(LAYER_MAX)->NewVia(CDPoint(1, 1), 1, 0);
    // The first call moves both the line and the via and returns false.
    EXPECT_FALSE(doc->Select().MoveSetItems(SheetSet::Selection, SheetSet::Board, true, true));
    EXPECT_EQ(OnBoard(1), 1);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetItemCount(), 1);
    // Without wiring or part layers enabled, vias stay where they are.
    for (int layer : {0, 1})
        doc->GetBoard().GetBoardSheet(layer)->ModifyType(0, 0x110001);
    // The combo is refilled after the sheet types change and before the next move. The second call
    // then leaves the new via in the selection and returns true.
    doc->ToolBar().FillLayerCombo(false);
    doc->GetBoard().GetSelectionSheet(LAYER_MAX)->NewVia(CDPoint(2, 2), 1, 0);
    EXPECT_TRUE(doc->Select().MoveSetItems(SheetSet::Selection, SheetSet::Board, true, true));
    EXPECT_EQ(doc->GetBoard().GetSelectionSheet(LAYER_MAX)->GetItemCount(), 1);
}

TEST_F(SnapSelectTest, CountsAndEmptiness)
{
    AddLine(0, CDPoint(0, 0), CDPoint(1, 0));
    AddLine(1, CDPoint(0, 0), CDPoint(1, 0));
    doc->GetBoard().GetSelectionSheet(2)->NewLine(CDPoint(0, 0), CDPoint(1, 0), 2, 0);
    AddVia(CDPoint(3, 3));
    // ID_INPUT_LINE counts only lines, 2 on the board; 0 counts every item, adding the via for 3.
    EXPECT_EQ(doc->Select().CountItems(SheetSet::Board, ID_INPUT_LINE), 2);
    EXPECT_EQ(doc->Select().CountItems(SheetSet::Board, 0), 3);
    EXPECT_EQ(doc->Select().CountItems(SheetSet::Selection, ID_INPUT_LINE), 1);
    EXPECT_EQ(doc->Select().CountLayerItems(2, ID_INPUT_LINE), 1);
    EXPECT_FALSE(doc->Select().IsSelectionEmpty());
    EXPECT_FALSE(doc->Select().IsSelectionUnchanged());
    // IsSelectionUnchanged is false while the selection holds a line and true once ClearSheets has
    // emptied it.
    doc->Select().ClearSheets(SheetSet::Selection, true);
    EXPECT_TRUE(doc->Select().IsSelectionEmpty());
    EXPECT_TRUE(doc->Select().IsSelectionUnchanged());
}

TEST_F(SnapSelectTest, ChainFromAPointSharedByThreeLines)
{
    AddLine(0, CDPoint(0, 0), CDPoint(1, 0));
    AddLine(0, CDPoint(0, 0), CDPoint(0, 1));
    AddLine(0, CDPoint(-1, 0), CDPoint(0, 0));
    AddLine(0, CDPoint(1, 0), CDPoint(2, 0));        // joins a far end
    AddLine(0, CDPoint(2, 0.000002), CDPoint(3, 0)); // 2e-6 away: not joined
    AddLine(0, CDPoint(7, 7), CDPoint(8, 8));
    EXPECT_TRUE(doc->Select().SelectChain(CDPoint(0, 0), 0, false));
    EXPECT_EQ(Selected(0), 4);
    EXPECT_EQ(OnBoard(0), 2);
    for (POSITION pos = doc->GetBoard().GetSelectionSheet(0)->GetFirstLinePos(); pos;) {
        CLine* line = doc->GetBoard().GetSelectionSheet(0)->GetNextLine(pos);
        EXPECT_TRUE(line->CheckStartEdge() && line->CheckEndEdge());
    }
    EXPECT_FALSE(doc->Select().SelectChain(CDPoint(50, 50), 0, false));
    // Starting from (2, 0), an end of the selected chain, deselection returns all four lines and
    // leaves no replaced copies.
    EXPECT_TRUE(doc->Select().DeselectChain(CDPoint(2, 0), 0, false));
    EXPECT_EQ(Selected(0), 0);
    EXPECT_EQ(OnBoard(0), 6);
    EXPECT_EQ(doc->GetBoard().GetReplacedSheet(0)->GetItemCount(), 0);
}

TEST_F(SnapSelectTest, ChainFollowsTheCrossLayer)
{
    // Layers 0 and 1 name each other as cross layers on both the board and the selection sheets.
    for (int layer : {0, 1})
        for (SheetSet set : {SheetSet::Board, SheetSet::Selection})
            doc->Select().GetSetSheet(set, layer)->SetCrossLayerNo(1 - layer);
    AddLine(0, CDPoint(0, 0), CDPoint(1, 0));
    AddLine(1, CDPoint(0, 0), CDPoint(0, -1));
    // The arc of radius 1 about (0, -2) starts at angle π/2, that is at (0, -1), the far end of
    // the layer 1 line.
    doc->GetBoard().GetBoardSheet(1)->NewArc(CDPoint(0, -2), 1.0, M_PI / 2, M_PI, 0, 2);
    // With the last argument true the chain crosses from layer 0 at (0, 0) into layer 1 and takes
    // both its line and its arc.
    EXPECT_TRUE(doc->Select().SelectChain(CDPoint(1, 0), 0, true));
    EXPECT_EQ(Selected(0), 1);
    EXPECT_EQ(Selected(1), 2);
    EXPECT_TRUE(doc->Select().DeselectChain(CDPoint(0, 0), 0, true));
    EXPECT_EQ(Selected(0) + Selected(1), 0);
}

TEST_F(SnapSelectTest, LongChainsTakeNoStack)
{
    // 100000 joined segments of 0.01 each, selected from their midpoint at x 500 and deselected
    // from the end at the origin.
    constexpr int n = 100000;
    CSheet* board = doc->GetBoard().GetBoardSheet(0);
    for (int i = 0; i < n; ++i)
        board->NewLine(CDPoint(i * 0.01, 0), CDPoint((i + 1) * 0.01, 0), 2, 0);
    EXPECT_TRUE(doc->Select().SelectChain(CDPoint(n * 0.005, 0), 0, false));
    EXPECT_EQ(Selected(0), n);
    EXPECT_EQ(OnBoard(0), 0);
    EXPECT_TRUE(doc->Select().DeselectChain(CDPoint(0, 0), 0, false));
    EXPECT_EQ(OnBoard(0), n);
    EXPECT_EQ(Selected(0), 0);
}

TEST_F(SnapSelectTest, CutterTargetsInPathOrder)
{
    // The path from left to right crosses three vertical lines listed out of order, one twice
    // (it is taken once), and an arc twice.
    doc->GetBoard().GetBoardSheet(LAYER_MAX)->NewLine(CDPoint(0, 0), CDPoint(10, 0), 2, 0);
    doc->GetBoard().GetBoardSheet(LAYER_MAX)->NewLine(CDPoint(0, 0.5), CDPoint(10, 0.5), 2, 0);
    AddLine(0, CDPoint(7, -1), CDPoint(7, 1));
    AddLine(0, CDPoint(2, -1), CDPoint(2, 1));
    AddLine(0, CDPoint(4, -1), CDPoint(4, 1));
    AddLine(0, CDPoint(4, 5), CDPoint(5, 5));                                     // not crossed
    doc->GetBoard().GetBoardSheet(0)->NewArc(CDPoint(9, 0), 0.5, 0.0, 0.0, 0, 2); // a full circle
    doc->Select().SelectCutterTargets(0x1 | 0x8);
    CSheet* sel = doc->GetBoard().GetSelectionSheet(0);
    ASSERT_EQ(sel->GetKindCount(KIND_LINE), 3);
    std::vector<double> xs;
    for (POSITION pos = sel->GetFirstLinePos(); pos;)
        xs.push_back(sel->GetNextLine(pos)->GetStartPoint().x);
    // Lines come out sorted by where the path meets them, at x 2, 4 and 7, though they were added
    // as 7, 2, 4.
    EXPECT_EQ(xs, (std::vector<double>{2, 4, 7}));
    // All five layer 0 items remain on the board, so the targets are copied into the selection
    // rather than moved.
    EXPECT_EQ(OnBoard(0), 5);
    ASSERT_EQ(sel->GetKindCount(KIND_ARC), 1);
    // Crossed at x 8.5 and 9.5: the crossing nearer the path's start is recorded.
    CArc check(*sel->GetHeadArc());
    // A copy of the selected arc given the ratio at (8.5, 0) must match what the selection
    // recorded.
    check.SetFxRatio(CDPoint(8.5, 0));
    EXPECT_EQ(sel->GetHeadArc()->GetFxRatio(), check.GetFxRatio());
}

} // namespace
