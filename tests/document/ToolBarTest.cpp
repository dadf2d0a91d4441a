/*
 * Drives the document's tool bar through the fixture's fake host: the layer and tool combos, their
 * close-up and step handlers, stepping selected items' numbers within their bounds, and the grid,
 * layer-pattern and tools menus. Each test edits the board directly, calls a ToolBar() method,
 * then reads back what the host recorded (combo entries and selection, repaints, focus and
 * layer-change counts, drop-downs) alongside the board's own state. Before reading a combo after
 * changing the tool or the turret table, the tests call the Fill method again.
 */
#include "document/tables/TableChoices.h"
#include "document/toolbar/ToolBarState.h"
#include "platform/J.h"
#include "tests/document/EditFixture.h"

#include "model/items/Hole.h"

namespace {

class ToolBarTest : public EditFixture
{
protected:
    // Fills grid slot index with the given name, marked, and a pitch of 0.5 × (index + 1), so slot
    // 0 gets 0.5 and slot 15 gets 8.0.
    void Register(int index, const std::string& name)
    {
        tagGRID grid;
        grid.xPitch = grid.yPitch = 0.5 * (index + 1);
        grid.marked = 1;
        grid.name = name;
        doc->GetBoard().SetGrid(index, grid);
    }
    // Puts a text item into layer 0's selection sheet and sets its font height, so that stepping
    // can be checked against the height bounds.
    CText* AddSelectedText(int height)
    {
        CText* text = doc->GetBoard().GetSelectionSheet(0)->NewText(CText("T", CDPoint(1, 1), 0));
        LOGFONTA font = *text->GetFont();
        font.lfHeight = height;
        text->SetFontRecord(font);
        return text;
    }
};

// The fixture's board lists four layers. Labels count from 1, while each entry's data is the
// zero-based layer number, so entry 3 carries 3.
TEST_F(ToolBarTest, LayerComboListsEnabledLayers)
{
    ASSERT_EQ(host.layerCombo.entries.size(), 4u);
    EXPECT_EQ(host.layerCombo.entries[0].text, "  1 : L1");
    EXPECT_EQ(host.layerCombo.entries[3].data, 3);
    EXPECT_EQ(host.layerCombo.selected, 0);
    // Terminal input lists the terminal pair; surface input in progress only the current layer.
    doc->GetBoard().GetLayerStack().partLayers[PL_TERM].layerA = 2;
    // With the tool set to this id and the terminal pair's layerA set to 2, the combo lists layerA
    // first, then the pair's other layer: 2, then 1.
    host.tool = 32918;
    doc->ToolBar().FillLayerCombo(false);
    ASSERT_EQ(host.layerCombo.entries.size(), 2u);
    EXPECT_EQ(host.layerCombo.entries[0].data, 2);
    EXPECT_EQ(host.layerCombo.entries[1].data, 1);
    // Passing true lists every layer, whatever the tool.
    doc->ToolBar().FillLayerCombo(true);
    EXPECT_EQ(host.layerCombo.entries.size(), 4u);
    host.tool = ID_INPUT_SUR;
    host.inputInProgress = true;
    doc->ToolBar().FillLayerCombo(false);
    ASSERT_EQ(host.layerCombo.entries.size(), 1u);
    EXPECT_EQ(host.layerCombo.entries[0].data, 0);
    // A terminal pair naming no layer lists nothing of it.
    host.tool = ID_INPUT_TER;
    // 255 is no board layer, so only one entry is left.
    doc->GetBoard().GetLayerStack().partLayers[PL_TERM].layerA = 255;
    doc->ToolBar().FillLayerCombo(false);
    EXPECT_EQ(host.layerCombo.entries.size(), 1u);
}

TEST_F(ToolBarTest, LayerComboHandlers)
{
    // Closing up on layer 2 makes it current. It counts one layer change, gives focus back once,
    // repaints everything and moves 2 to the head of the enable list.
    doc->ToolBar().OnLayerComboCloseUp(2);
    EXPECT_EQ(doc->GetBoard().GetCurrentLayer(), 2);
    EXPECT_EQ(host.layerChanges, 1);
    EXPECT_EQ(host.focuses, 1);
    EXPECT_EQ(host.repaints.back().hint, UpdateHint::RepaintAll);
    EXPECT_EQ(doc->GetBoard().GetEnableList().front().second, 2);
    doc->ToolBar().OnLayerComboCloseUp(2); // unchanged
    EXPECT_EQ(host.layerChanges, 1);
    doc->ToolBar().OnLayerComboCloseUp(-1); // not in the table
    doc->ToolBar().OnLayerComboCloseUp(500);
    EXPECT_EQ(doc->GetBoard().GetCurrentLayer(), 2);
    // Cancel only gives focus back, so the focus count goes from 1 to 2.
    doc->ToolBar().OnLayerComboCancel();
    EXPECT_EQ(host.focuses, 2);
}

TEST_F(ToolBarTest, SelectLayerReordersTheLists)
{
    doc->ToolBar().SelectLayer(2);
    // The display list keeps its order by order value; the enable list starts with the layer.
    std::vector<int> display, enable;
    for (auto [order, layer] : doc->GetBoard().GetDisplayList())
        display.push_back(layer);
    for (auto [order, layer] : doc->GetBoard().GetEnableList())
        enable.push_back(layer);
    EXPECT_EQ(display, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(enable, (std::vector<int>{2, 0, 1, 3}));
    EXPECT_EQ(host.layerCombo.selected, 2);
    // Cross layers: switch only to a different, enabled layer.
    doc->GetBoard().GetBoardSheet(2)->SetCrossLayerNo(3);
    // Layer 2's cross layer is 3, which is enabled and not the current layer, so the switch goes
    // there.
    doc->ToolBar().SwitchToCrossLayer();
    EXPECT_EQ(doc->GetBoard().GetCurrentLayer(), 3);
    // 60 is no enabled layer, so layer 3 stays current.
    doc->GetBoard().GetBoardSheet(3)->SetCrossLayerNo(60);
    doc->ToolBar().SwitchToCrossLayer();
    EXPECT_EQ(doc->GetBoard().GetCurrentLayer(), 3);
}

TEST_F(ToolBarTest, ToolComboTextsAndSteps)
{
    // Entry 4 becomes a thermal turret of size 2.0. Labels count from 1, show C or T by shape and
    // size1 to one decimal, while the combo index is zero-based, so turret 2 selects index 1.
    doc->GetBoard().Turret(4) = tagTURRET{TURRET_THERMAL, 2.0, 1.0};
    doc->GetBoard().SetCurrentTurret(2);
    doc->ToolBar().FillTurretCombo(true);
    ASSERT_EQ(host.toolCombo.entries.size(), 4u);
    EXPECT_EQ(host.toolCombo.entries[0].text, "  1: C 1.0");
    EXPECT_EQ(host.toolCombo.entries[1].text, "  2: C 0.2");
    EXPECT_EQ(host.toolCombo.entries[3].text, "  4: T 2.0");
    EXPECT_EQ(host.toolCombo.selected, 1);
    // Stepping up stops at the last entry: 2 → 3 → 4 → 4.
    doc->ToolBar().StepToolCombo(true, false);
    doc->ToolBar().StepToolCombo(true, false);
    doc->ToolBar().StepToolCombo(true, false);
    EXPECT_EQ(doc->GetBoard().GetCurrentTurret(), 4);
    EXPECT_EQ(host.toolCombo.selected, 3);
    // Six steps down from 4 stop at turret 1.
    for (int i = 0; i < 6; ++i)
        doc->ToolBar().StepToolCombo(false, false);
    EXPECT_EQ(doc->GetBoard().GetCurrentTurret(), 1);

    // false fills the combo with a single entry and leaves turret mode off.
    doc->ToolBar().FillTurretCombo(false);
    ASSERT_EQ(host.toolCombo.entries.size(), 1u);
    EXPECT_EQ(host.toolCombo.entries[0].text, " 1: 0.4   1");
    EXPECT_FALSE(doc->ToolBar().IsTurretMode());
}

TEST_F(ToolBarTest, ToolComboCloseUpAppliesToTheSelection)
{
    // A selected line on layer 0 is what the close-up has to change.
    doc->GetBoard().GetSelectionSheet(0)->NewLine(CDPoint(0, 0), CDPoint(5, 0), 2, 0);
    doc->ToolBar().FillTurretCombo(true);
    doc->ToolBar().OnToolComboCloseUp(3);
    EXPECT_EQ(doc->GetBoard().GetCurrentTurret(), 3);
    EXPECT_EQ(doc->GetBoard().GetSelectionSheet(0)->GetHeadLine()->GetTurretNo(), 3);
    EXPECT_EQ(host.repaints.back().hint, UpdateHint::RepaintArea);
    doc->ToolBar().OnToolComboCloseUp(999); // outside the table: nothing
    EXPECT_EQ(doc->GetBoard().GetCurrentTurret(), 3);
}

TEST_F(ToolBarTest, SteppingSelectedNumbersKeepsTheirBounds)
{
    CSheet* vias = doc->GetBoard().GetSelectionSheet(LAYER_MAX);
    // Via numbers stay within 1 to 64. Stepping 64 up and 1 down is refused, 5 − 1 gives 4 and
    // makes 4 the current via, and a via numbered 0 is left as it is.
    CVia* top = vias->NewVia(CDPoint(1, 1), 64, 0);
    doc->ToolBar().StepSelectionNumbers(1, false);
    EXPECT_EQ(top->GetViaNo(), 64);
    top->SetViaNo(1);
    doc->ToolBar().StepSelectionNumbers(-1, false);
    EXPECT_EQ(top->GetViaNo(), 1);
    top->SetViaNo(5);
    doc->ToolBar().StepSelectionNumbers(-1, false);
    EXPECT_EQ(top->GetViaNo(), 4);
    EXPECT_EQ(doc->GetBoard().GetCurrentVia(), 4);
    top->SetViaNo(0);
    doc->ToolBar().StepSelectionNumbers(-1, false);
    EXPECT_EQ(top->GetViaNo(), 0);
    // The vias are emptied so that the next steps act on texts alone.
    vias->DeleteContents();

    CText* high = AddSelectedText(3000);
    CText* low = AddSelectedText(22);
    // Font heights step by 5 within 20 to 3000. Going up, 22 → 27 while 3000 is refused; going
    // down, 27 → 22 → 20 and 3000 → 2995 → 2990.
    doc->ToolBar().StepSelectionNumbers(1, false);
    EXPECT_EQ(high->GetFont()->lfHeight, 3000);
    EXPECT_EQ(low->GetFont()->lfHeight, 27);
    doc->ToolBar().StepSelectionNumbers(-1, false);
    doc->ToolBar().StepSelectionNumbers(-1, false);
    EXPECT_EQ(low->GetFont()->lfHeight, 20);
    EXPECT_EQ(high->GetFont()->lfHeight, 2990);

    CHole* hole = doc->GetBoard().GetSelectionSheet(0)->NewHole(CDPoint(3, 3), 19.9, true, 0.0, 0.0, 0.0);
    // A hole of 19.9 rises to 20.0 and no further, even on a second step.
    doc->ToolBar().StepSelectionNumbers(1, false);
    EXPECT_DOUBLE_EQ(hole->GetHoleDia(), 20.0);
    doc->ToolBar().StepSelectionNumbers(1, false);
    EXPECT_DOUBLE_EQ(hole->GetHoleDia(), 20.0);

    CLine* zero = doc->GetBoard().GetSelectionSheet(0)->NewLine(CDPoint(0, 0), CDPoint(1, 0), 0, 0);
    CLine* arrowed = doc->GetBoard().GetSelectionSheet(0)->NewLine(CDPoint(0, 2), CDPoint(1, 2), 2, 0);
    arrowed->SetArrow(55, 250);
    // With false the step moves the lines' turret numbers, 2 → 1, and a line of turret 0 keeps 0.
    // With true it moves the arrow sizes instead, and a line without arrows keeps 0.
    doc->ToolBar().StepSelectionNumbers(-1, false);
    EXPECT_EQ(zero->GetTurretNo(), 0);
    EXPECT_EQ(arrowed->GetTurretNo(), 1);
    doc->ToolBar().StepSelectionNumbers(-1, true);
    EXPECT_EQ(arrowed->GetStartArrow(), 50);
    EXPECT_EQ(arrowed->GetEndArrow(), 240);
    // Two steps up bring the end arrow from 240 back to 250.
    doc->ToolBar().StepSelectionNumbers(1, true);
    doc->ToolBar().StepSelectionNumbers(1, true);
    EXPECT_EQ(arrowed->GetEndArrow(), 250);
    EXPECT_EQ(zero->GetStartArrow(), 0);
}

TEST_F(ToolBarTest, GridMenuWithoutGrids)
{
    // With no grid registered, the grid menu is one disabled placeholder under ID_GRID_FIRST, and
    // the pattern menu is likewise one disabled entry.
    const MenuData menu = doc->ToolBar().BuildGridMenu();
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_EQ(menu[0].id, ID_GRID_FIRST);
    EXPECT_EQ(menu[0].text, _J("グリッド未登録"));
    EXPECT_FALSE(menu[0].enabled);
    const MenuData patterns = doc->ToolBar().BuildLayerPatternMenu();
    ASSERT_EQ(patterns.size(), 1u);
    EXPECT_EQ(patterns[0].id, ID_PATTERN_FIRST);
    EXPECT_FALSE(patterns[0].enabled);
}

TEST_F(ToolBarTest, GridMenuLabelsAndChecks)
{
    // Labels count from 1. Labels 1 to 10 put the accelerator on their last digit ("1&0" for slot
    // 9), while labels 11 to 16 add a tab and a letter, 11 → A and 16 → F. The current grid 10
    // shows as the checked "11" entry.
    for (int k : {0, 9, 10, 15})
        Register(k, "G" + std::to_string(k));
    doc->GetBoard().SetCurrentGrid(10);
    const MenuData menu = doc->ToolBar().BuildGridMenu();
    ASSERT_EQ(menu.size(), 6u);
    EXPECT_EQ(menu[0].text, " &1 : G0");
    EXPECT_EQ(menu[1].text, "1&0 : G9");
    EXPECT_EQ(menu[2].text, "11 : G10\t&A");
    EXPECT_EQ(menu[2].id, 32821);
    EXPECT_TRUE(menu[2].checked);
    EXPECT_EQ(menu[3].text, "16 : G15\t&F");
    // The grid entries are followed by a separator and the grid-off toggle, which OnGridOff
    // checks.
    EXPECT_TRUE(menu[4].separator);
    EXPECT_EQ(menu[5].id, ID_GRID_OFF);
    EXPECT_EQ(menu[5].text, _J("グリッド非表示(&H)"));
    EXPECT_FALSE(menu[5].checked);
    doc->ToolBar().OnGridOff();
    EXPECT_TRUE(doc->ToolBar().BuildGridMenu()[5].checked);
    EXPECT_EQ(host.repaints.back().hint, UpdateHint::RepaintAll);
}

TEST_F(ToolBarTest, GridCommandsWriteTheSection)
{
    Register(0, "A");
    Register(1, "B");
    // 32812 makes grid 1, the second one registered, current.
    doc->ToolBar().OnGridList(32812);
    EXPECT_EQ(doc->GetBoard().GetCurrentGrid(), 1);
    doc->ToolBar().OnGridList(32811 + 16); // outside the list
    EXPECT_EQ(doc->GetBoard().GetCurrentGrid(), 1);
    // The dialog's answer comes back; a cancelled dialog changes nothing.
    doc->ToolBar().OnGridSettings();
    EXPECT_EQ(doc->GetBoard().GetCurrentGrid(), 1);
    // The dialog is handed the board's settings, marked grids too, and every answer is applied.
    doc->GetBoard().SetMarkedGrids(3, 4);
    GridChoice shown;
    host.gridAnswer = [&shown](GridChoice& choice) {
        shown = choice;
        choice.grids[5].name = "NEW";
        choice.grids[5].marked = 1;
        choice.current = 5;
        choice.shown = false;
        choice.basicGrid = 6;
        choice.attrGrid = 2;
    };
    doc->ToolBar().OnGridSettings();
    EXPECT_EQ(shown.current, 1);
    EXPECT_EQ(shown.grids[1].name, "B");
    EXPECT_EQ(std::pair(shown.basicGrid, shown.attrGrid), std::pair(3, 4));
    EXPECT_EQ(doc->GetBoard().GetCurrentGrid(), 5);
    EXPECT_EQ(doc->GetBoard().GetGrid(5).name, "NEW");
    EXPECT_FALSE(doc->GetBoard().IsGridShown());
    EXPECT_EQ(doc->GetBoard().GetMarkedGrids(), std::pair(6, 2));
    // The section written holds the marked grids: the basic grid's flags carry 0x10, the
    // attribute grid's 0x20.
    const std::string section = ReadFile(Board());
    EXPECT_NE(section.find("\"NEW\""), std::string::npos);
    // 16 and 32 are 0x10 and 0x20 written in decimal.
    EXPECT_NE(section.find(" : 16 : \""), std::string::npos) << section;
    EXPECT_NE(section.find(" : 32 : \""), std::string::npos) << section;
    EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(ToolBarTest, LayerPatternsApplyAndCheck)
{
    // Pattern 1 makes layer 2 current, shows and enables layer 0, and shows layer 3 disabled.
    // Layer 1 is not listed and is hidden, so the display list holds 0, 2 and 3.
    tagLAYERPATTERN pattern;
    pattern.layer = 2;
    pattern.layers = {0, 3};
    pattern.enables = {1, 0};
    pattern.name = "P";
    doc->GetBoard().SetLayerPattern(1, pattern);
    // Only the pattern that was set is listed, numbered from 1 with the accelerator on the digit,
    // and it is unchecked until it is applied.
    MenuData menu = doc->ToolBar().BuildLayerPatternMenu();
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_EQ(menu[0].text, " &2 : P");
    EXPECT_FALSE(menu[0].checked);
    doc->ToolBar().OnLayerPattern(32921);
    EXPECT_EQ(doc->GetBoard().GetCurrentLayer(), 2);
    EXPECT_TRUE(doc->GetBoard().GetBoardSheet(0)->IsEnable());
    EXPECT_TRUE(doc->GetBoard().GetBoardSheet(3)->IsDisp());
    EXPECT_FALSE(doc->GetBoard().GetBoardSheet(3)->IsEnable());
    EXPECT_FALSE(doc->GetBoard().GetBoardSheet(1)->IsDisp());
    EXPECT_EQ(doc->GetBoard().GetDisplayList().size(), 3u);
    EXPECT_TRUE(doc->ToolBar().BuildLayerPatternMenu()[0].checked);
    // Patterns naming no layer of the board do nothing.
    pattern.layer = 200;
    doc->GetBoard().SetLayerPattern(2, pattern);
    doc->ToolBar().OnLayerPattern(32922);
    doc->ToolBar().OnLayerPattern(32920 + 40);
    EXPECT_EQ(doc->GetBoard().GetCurrentLayer(), 2);
}

TEST_F(ToolBarTest, DropDownMenus)
{
    // Three of the four ids open document menus, recorded in call order: grids, layer patterns,
    // then tools with 135 as its images value. The last id goes to the frame, which records
    // ID_ZOOM_WHOLE.
    doc->ToolBar().OnToolBarDropDown(32810);
    doc->ToolBar().OnToolBarDropDown(32786);
    doc->ToolBar().OnToolBarDropDown(32942);
    doc->ToolBar().OnToolBarDropDown(32775);
    ASSERT_EQ(host.dropDowns.size(), 3u);
    EXPECT_EQ(host.dropDowns[0].menu[0].id, ID_GRID_FIRST);
    EXPECT_EQ(host.dropDowns[1].menu[0].id, ID_PATTERN_FIRST);
    const MenuData& tools = host.dropDowns[2].menu;
    EXPECT_EQ(host.dropDowns[2].images, 135);
    ASSERT_EQ(tools.size(), 6u);
    // With nothing selected, all six tools entries are enabled.
    EXPECT_TRUE(std::all_of(tools.begin(), tools.end(), [](const MenuEntry& e) { return e.enabled; }));
    EXPECT_EQ(host.frameDropDowns, (std::vector<int>{ID_ZOOM_WHOLE}));
    // While something is selected, part list, hole data and clean-up are grey.
    doc->GetBoard().GetSelectionSheet(0)->NewLine(CDPoint(0, 0), CDPoint(1, 0), 2, 0);
    int grey = 0;
    for (const MenuEntry& e : doc->ToolBar().BuildToolsMenu())
        if (!e.enabled) {
            ++grey;
            EXPECT_TRUE(e.id == ID_PART_LIST || e.id == ID_HOLE_DATA || e.id == ID_CLEAN_UP) << e.id;
        }
    EXPECT_EQ(grey, 3);
}

} // namespace
