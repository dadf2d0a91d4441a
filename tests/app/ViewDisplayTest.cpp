// The board view's edit and display commands run as the menus run them, checked on the document:
// modify through the item dialogs, surface convert and break, closing the cutter path, trap and
// part-number modes, the display ranges, and the enable rules of these commands.

#include "document/select/Selection.h"
#include "document/toolbar/ToolBarState.h"
#include "tests/app/ViewFixture.h"

#include "app/BoardInput.h"
#include "document/undo/UndoStore.h"
#include "model/items/Line.h"
#include "model/items/Sur.h"
#include "model/sheet/Sheet.h"
#include "tests/support/FakeItemDialogs.h"

namespace {

// Fixture for the view's command tests: each test fills the board sheet of the first wiring layer,
// runs commands through OnViewCommand as the menus do, and reads the result back from the
// document; the fake item dialogs stand in for the modify dialogs, answering as each test sets
// them up.
struct ViewDisplayTest : ViewFixture
{
    void SetUp() override
    {
        ViewFixture::SetUp();
        layer = doc->GetBoard().GetWireLayerList().front();
        // Making the filled layer the tool bar's current layer keeps Board() and the commands on
        // the same layer.
        doc->ToolBar().SelectLayer(layer);
    }
    BoardInput& In() { return view->Input(); }
    CSheet* Board() { return doc->GetBoard().GetBoardSheet(layer); }
    // Builds a closed square of four lines in a scratch sheet and turns that outline into one
    // surface on the board sheet; Square(10, 10, 5) gives corners (10, 10) and (15, 15).
    void Square(double x, double y, double side)
    {
        CSheet outline;
        outline.NewLine(CDPoint(x, y), CDPoint(x + side, y), 1, 0);
        outline.NewLine(CDPoint(x + side, y), CDPoint(x + side, y + side), 1, 0);
        outline.NewLine(CDPoint(x + side, y + side), CDPoint(x, y + side), 1, 0);
        outline.NewLine(CDPoint(x, y + side), CDPoint(x, y), 1, 0);
        Board()->NewSur(&outline, false);
    }
    // Also checks that the view handles the id at all, reporting the id on failure, so an
    // unhandled command cannot pass as merely disabled.
    bool Enabled(int id)
    {
        bool enabled = false;
        bool checked = false;
        EXPECT_TRUE(view->OnUpdateViewCommand(id, enabled, checked)) << id;
        return enabled;
    }
    // Unlike Enabled, this does not check that the id is handled and returns only the check mark.
    bool Checked(int id)
    {
        bool enabled = false;
        bool checked = false;
        view->OnUpdateViewCommand(id, enabled, checked);
        return checked;
    }
    // An ASSERT in a void helper only leaves the helper, so the calling test goes on after a
    // failure here.
    void SelectAll() { ASSERT_TRUE(view->OnViewCommand(ID_SELECT_ALL)); }

    int layer = 0;
    FakeItemDialogs dialogs;
};

TEST_F(ViewDisplayTest, ModifyWithoutAChangeRecordsNothing)
{
    Board()->NewLine(CDPoint(10, 10), CDPoint(20, 10), 2, 0);
    SelectAll();
    const std::size_t history = doc->Undo().GetUndoHistory().size();
    // The fake dialog is answered with OK and no edit; the expectations below show no undo step is
    // added and the line goes back to the board.
    dialogs.answer = true; // OK with nothing changed
    view->OnViewCommand(ID_MODIFY);
    EXPECT_EQ(dialogs.calls, 1);
    EXPECT_EQ(doc->Undo().GetUndoHistory().size(), history);
    EXPECT_TRUE(doc->Select().IsSelectionEmpty());
    EXPECT_EQ(Board()->GetCount(ID_INPUT_LINE), 1);
}

TEST_F(ViewDisplayTest, ModifyWithAChangeIsOneUndoStep)
{
    Board()->NewLine(CDPoint(10, 10), CDPoint(20, 10), 2, 0);
    SelectAll();
    // The fake dialog changes the line's aperture from 2 to 3, so one undo must bring back 2 and
    // leave nothing more to undo.
    dialogs.onLine = [](LineDialogData& data) { data.item->SetTurretNo(3); };
    view->OnViewCommand(ID_MODIFY);
    ASSERT_EQ(Board()->GetCount(ID_INPUT_LINE), 1);
    EXPECT_EQ(Board()->GetHeadLine()->GetTurretNo(), 3);
    EXPECT_TRUE(doc->Select().IsSelectionEmpty());
    doc->Undo().OnEditUndo();
    ASSERT_EQ(Board()->GetCount(ID_INPUT_LINE), 1);
    EXPECT_EQ(Board()->GetHeadLine()->GetTurretNo(), 2);
    EXPECT_FALSE(doc->Undo().CanUndo());
}

TEST_F(ViewDisplayTest, BreakingTwoSurfacesIsOneUndoStep)
{
    // Two separate squares, so breaking them gives four lines each, eight in all, yet a single
    // undo restores both surfaces.
    Square(10, 10, 5);
    Square(30, 10, 5);
    SelectAll();
    ASSERT_TRUE(Enabled(ID_SURFACE_CONVERT));
    view->OnViewCommand(ID_SURFACE_CONVERT);
    EXPECT_EQ(Board()->GetCount(ID_INPUT_SUR), 0);
    EXPECT_EQ(Board()->GetCount(ID_INPUT_LINE), 8);
    EXPECT_TRUE(doc->Select().IsSelectionEmpty());
    doc->Undo().OnEditUndo();
    EXPECT_EQ(Board()->GetCount(ID_INPUT_SUR), 2);
    EXPECT_EQ(Board()->GetCount(ID_INPUT_LINE), 0);
    EXPECT_FALSE(doc->Undo().CanUndo());
}

TEST_F(ViewDisplayTest, AClosedOutlineBecomesOneSurfaceAndAStrayLineStays)
{
    // Three lines closing a triangle, plus one line that touches nothing; only the closed outline
    // becomes a surface.
    Board()->NewLine(CDPoint(10, 10), CDPoint(15, 10), 1, 0);
    Board()->NewLine(CDPoint(15, 10), CDPoint(15, 15), 1, 0);
    Board()->NewLine(CDPoint(15, 15), CDPoint(10, 10), 1, 0);
    Board()->NewLine(CDPoint(40, 40), CDPoint(45, 40), 1, 0);
    SelectAll();
    view->OnViewCommand(ID_SURFACE_CONVERT);
    EXPECT_EQ(Board()->GetCount(ID_INPUT_SUR), 1);
    EXPECT_EQ(Board()->GetCount(ID_INPUT_LINE), 1);
    EXPECT_TRUE(doc->Select().IsSelectionEmpty());
    doc->Undo().OnEditUndo();
    EXPECT_EQ(Board()->GetCount(ID_INPUT_SUR), 0);
    EXPECT_EQ(Board()->GetCount(ID_INPUT_LINE), 4);
}

TEST_F(ViewDisplayTest, HomeTwiceTogglesBetweenTheRangeAndThePreviousView)
{
    view->OnViewCommand(ID_ZOOM_IN);
    view->OnViewCommand(ID_ZOOM_IN);
    // Range 1 is stored while zoomed in, so it differs from the whole-board view taken next.
    view->OnViewCommand(ID_SET_RANGE1); // the visible area becomes display 1
    const CDRect range = doc->GetViewRect();
    view->OnViewCommand(ID_ZOOM_WHOLE);
    const CDRect whole = doc->GetViewRect();
    ASSERT_FALSE(whole == range);
    view->OnViewCommand(ID_SHOW_RANGE1);
    EXPECT_EQ(doc->GetViewRect(), range);
    // A second show toggles back to the view before the range; only left and right are compared,
    // each within 0.02.
    view->OnViewCommand(ID_SHOW_RANGE1);
    EXPECT_NEAR(doc->GetViewRect().left, whole.left, 0.02);
    EXPECT_NEAR(doc->GetViewRect().right, whole.right, 0.02);
    view->OnViewCommand(ID_SHOW_RANGE1);
    EXPECT_EQ(doc->GetViewRect(), range);
}

TEST_F(ViewDisplayTest, TrapAndPartNumberModesToggle)
{
    EXPECT_FALSE(Checked(ID_TRAP));
    view->OnViewCommand(ID_TRAP);
    EXPECT_TRUE(In().m_bSnapItem);
    EXPECT_TRUE(Checked(ID_TRAP));
    view->OnViewCommand(ID_TRAP);
    EXPECT_FALSE(In().m_bSnapItem);

    In().m_nCommand = ID_INPUT_LAND;
    In().m_nInputCommand = ID_INPUT_LAND;
    // Part-number mode keeps the running land input in m_nSavedCommand, and the second toggle
    // restores it as the command.
    view->OnViewCommand(ID_PART_NUMBER_CLICK);
    EXPECT_EQ(In().m_nCommand, ID_PART_NUMBER_CLICK);
    EXPECT_EQ(In().m_nSavedCommand, ID_INPUT_LAND);
    EXPECT_TRUE(Checked(ID_PART_NUMBER_CLICK));
    view->OnViewCommand(ID_PART_NUMBER_CLICK);
    EXPECT_EQ(In().m_nCommand, ID_INPUT_LAND);
}

TEST_F(ViewDisplayTest, ClosingTheCutterPathJoinsItsEnds)
{
    BoardInput& in = In();
    in.m_nCommand = in.m_nInputCommand = ID_INPUT_CUTTER;
    // With no input under way there is nothing to close, so the command is disabled.
    EXPECT_FALSE(Enabled(ID_CLOSE_CUTTER));
    in.m_bInputBusy = true;
    // Two segments drawn from m_ptFirst, with m_ptCentre as the current point; closing adds the
    // one line from that point back to the first.
    in.m_nSegments = 2;
    in.m_ptFirst = CDPoint(10, 10);
    in.m_ptCentre = CDPoint(20, 15);
    ASSERT_TRUE(Enabled(ID_CLOSE_CUTTER));
    view->OnViewCommand(ID_CLOSE_CUTTER);
    CSheet* path = doc->GetBoard().GetBoardSheet(LAYER_MAX);
    ASSERT_EQ(path->GetCount(ID_INPUT_LINE), 1);
    EXPECT_EQ(path->GetHeadLine()->GetStartPoint(), CDPoint(20, 15));
    EXPECT_EQ(path->GetHeadLine()->GetEndPoint(), CDPoint(10, 10));
    EXPECT_FALSE(in.m_bInputBusy);
}

TEST_F(ViewDisplayTest, LayerMoveNeedsAMoveOfMoreThanViasAndParts)
{
    EXPECT_FALSE(Enabled(ID_LAYER_MOVE));
    doc->GetBoard().GetBoardSheet(LAYER_MAX)->NewVia(CDPoint(5, 5), 1, 0);
    SelectAll();
    ASSERT_EQ(In().m_nCommand, board_input::kMoveBase);
    // A selection of only a via leaves layer move and layer settings disabled, while modify is
    // enabled.
    EXPECT_FALSE(Enabled(ID_LAYER_MOVE)); // only a via
    EXPECT_FALSE(Enabled(ID_LAYER_SETTINGS));
    EXPECT_TRUE(Enabled(ID_MODIFY));
    view->OnViewCommand(ID_CANCEL);
    Board()->NewLine(CDPoint(10, 10), CDPoint(20, 10), 2, 0);
    SelectAll();
    EXPECT_TRUE(Enabled(ID_LAYER_MOVE));
    EXPECT_TRUE(Enabled(ID_TURRET_SETTINGS));
    view->OnViewCommand(ID_CANCEL);
    // After cancel nothing is selected, so layer settings is enabled again and modify is not.
    EXPECT_TRUE(Enabled(ID_LAYER_SETTINGS));
    EXPECT_FALSE(Enabled(ID_MODIFY));
}

} // namespace
