// The turret table, via table and layer settings on the document with a host that answers the
// dialogs: usage counts handed in, only changed entries reaching the items, the defaults, the
// current numbers and the sections written; Cancel changes and writes nothing.

#include "document/commands/TableCommands.h"
#include "document/select/Selection.h"
#include "document/tables/TableChoices.h"
#include "document/toolbar/ToolBarState.h"
#include "tests/document/EditFixture.h"

#include <algorithm>
#include <functional>

namespace {

// Answers the three table dialogs from the test. An unset answer returns false, which the commands
// take as Cancel; a set answer edits the choice and returns true. The turret and layer choices are
// copied before answering, so a test can check what the document handed in.
class TableHost : public EditHost
{
public:
    bool RunTurretTableDialog(TurretTableChoice& choice) override
    {
        seenTurrets = choice;
        return turretAnswer ? (turretAnswer(choice), true) : false;
    }
    bool RunViaTableDialog(ViaTableChoice& choice) override
    {
        return viaAnswer ? (viaAnswer(choice), true) : false;
    }
    bool RunLayerTableDialog(LayerTableChoice& choice) override
    {
        seenLayers = choice;
        return layerAnswer ? (layerAnswer(choice), true) : false;
    }

    std::function<void(TurretTableChoice&)> turretAnswer;
    std::function<void(ViaTableChoice&)> viaAnswer;
    std::function<void(LayerTableChoice&)> layerAnswer;
    TurretTableChoice seenTurrets;
    LayerTableChoice seenLayers;
};

class TurretTableTest : public EditFixture
{
protected:
    // The table host replaces the fixture's host after the base set-up, and TearDown removes it
    // before the base tear-down, the reverse order.
    void SetUp() override
    {
        EditFixture::SetUp();
        doc->SetHost(&tables);
    }
    void TearDown() override
    {
        doc->SetHost(nullptr);
        EditFixture::TearDown();
    }
    // The board file's text, compared before and after a command to see whether it wrote anything.
    std::string SettingsText() { return ReadFile(Board()); }

    TableHost tables;
};

TEST_F(TurretTableTest, DialogGetsTheUsageOfBoardAndSelection)
{
    // usage is indexed by table entry, then by kind (0 lines, 1 arcs, 3 lands). The two board
    // lines and the selected one all use entry 2, counting 3; the arc uses entry 3 and the land
    // entry 1.
    AddLine(0, CDPoint(0, 0), CDPoint(5, 0));
    AddLine(1, CDPoint(0, 1), CDPoint(5, 1));
    doc->GetBoard().GetSelectionSheet(2)->NewLine(CDPoint(0, 2), CDPoint(5, 2), 2, 0);
    AddLand(0, CDPoint(3, 3));
    doc->GetBoard().GetBoardSheet(1)->NewArc(CDPoint(0, 0), 2.0, 0.0, 90.0, 0, 3);
    doc->GetBoard().SetCurrentTurret(3);
    // No answer is set, so the command reports a cancel. The dialog's current is one below the
    // board's current turret, so turret 3 is handed in as 2.
    EXPECT_FALSE(doc->TableEdit().OnTurretTable());
    const auto& usage = tables.seenTurrets.usage;
    EXPECT_EQ(usage[2][0], 3); // lines
    EXPECT_EQ(usage[1][3], 1); // lands
    EXPECT_EQ(usage[3][1], 1); // arcs
    EXPECT_EQ(usage[0][0], 0);
    EXPECT_EQ(tables.seenTurrets.current, 2);
    EXPECT_DOUBLE_EQ(tables.seenTurrets.turrets[3].size1, 1.6);
}

TEST_F(TurretTableTest, OnlyChangedEntriesReachTheItems)
{
    CLine* line = AddLine(0, CDPoint(0, 0), CDPoint(5, 0));
    CLand* land = AddLand(0, CDPoint(3, 3));
    // The land's entry 1 is left as it is. (A table changed behind the items would be a board no
    // file reads back, which the step check reports.)
    const std::string before = SettingsText();
    // current comes back one below the turret number, so 4 makes turret 5 current, while both
    // defaults are taken as given.
    tables.turretAnswer = [](TurretTableChoice& c) {
        c.turrets[2].size1 = 0.5;
        c.landTurret = 7;
        c.lineTurret = 9;
        c.current = 4;
    };
    // The line uses the changed entry 2 and takes 0.5, while the land's entry 1 is untouched and
    // keeps 1.0. Applying turns turret mode on and writes the table and the default sections.
    ASSERT_TRUE(doc->TableEdit().OnTurretTable());
    EXPECT_DOUBLE_EQ(line->GetTurret().size1, 0.5);
    EXPECT_DOUBLE_EQ(land->GetTurret().size1, 1.0);
    EXPECT_DOUBLE_EQ(doc->GetBoard().Turret(2).size1, 0.5);
    EXPECT_EQ(doc->GetBoard().GetCurrentTurret(), 5);
    EXPECT_EQ(doc->GetBoard().GetDefaultLandTurret(), 7);
    EXPECT_EQ(doc->GetBoard().GetDefaultLineTurret(), 9);
    EXPECT_TRUE(doc->ToolBar().IsTurretMode());
    const std::string after = SettingsText();
    EXPECT_NE(after, before);
    EXPECT_NE(after.find("[TURRET_TABLE]"), std::string::npos);
    EXPECT_NE(after.find("[DEF_LAND]"), std::string::npos);
}

TEST_F(TurretTableTest, AShapeChangeAloneReachesTheItems)
{
    CLand* land = AddLand(0, CDPoint(3, 3));
    // A change of shape alone counts as a change of the entry, so the land on entry 1 takes the
    // square shape.
    tables.turretAnswer = [](TurretTableChoice& c) { c.turrets[1].shape = TURRET_SQUARE; };
    ASSERT_TRUE(doc->TableEdit().OnTurretTable());
    EXPECT_EQ(land->GetTurret().shape, TURRET_SQUARE);
}

TEST_F(TurretTableTest, SelectionTakesTheCurrentTurretAndIsRepainted)
{
    CLine* selected = doc->GetBoard().GetSelectionSheet(0)->NewLine(CDPoint(0, 0), CDPoint(5, 0), 2, 0);
    // current 2 means turret 3, which the selected line takes. The repaint covers an area rather
    // than the whole view.
    tables.turretAnswer = [](TurretTableChoice& c) { c.current = 2; };
    ASSERT_TRUE(doc->TableEdit().OnTurretTable());
    EXPECT_EQ(selected->GetTurretNo(), 3);
    ASSERT_FALSE(tables.repaints.empty());
    EXPECT_TRUE(
        std::any_of(tables.repaints.begin(), tables.repaints.end(), [](const FakeDocumentHost::Repaint& r) {
            return r.hint == UpdateHint::RepaintArea && r.withArea;
        }));
}

TEST_F(TurretTableTest, CancelChangesAndWritesNothing)
{
    // No answer is set, so all three dialogs return false, and the file, the current turret and
    // the view must stay as they were.
    AddLine(0, CDPoint(0, 0), CDPoint(5, 0));
    const std::string before = SettingsText();
    doc->GetBoard().SetCurrentTurret(2);
    EXPECT_FALSE(doc->TableEdit().OnTurretTable());
    EXPECT_FALSE(doc->TableEdit().OnViaTable());
    EXPECT_FALSE(doc->TableEdit().OnLayerTable());
    EXPECT_EQ(SettingsText(), before);
    EXPECT_EQ(doc->GetBoard().GetCurrentTurret(), 2);
    EXPECT_TRUE(tables.repaints.empty());
}

TEST_F(TurretTableTest, ViaTableTakesEntriesNumbersAndTheSelection)
{
    CVia* selected = doc->GetBoard().GetSelectionSheet(LAYER_MAX)->NewVia(CDPoint(1, 1), 1, 0);
    // As with turrets, current comes back one below, so 4 gives current via 5 and the selected via
    // takes it. defaultVia and autoVia reach the board unchanged, as 3 and 6.
    tables.viaAnswer = [](ViaTableChoice& c) {
        c.vias[5].drill = 0.9;
        c.current = 4;
        c.defaultVia = 3;
        c.autoVia = 6;
    };
    ASSERT_TRUE(doc->TableEdit().OnViaTable());
    EXPECT_DOUBLE_EQ(doc->GetBoard().Via(5).drill, 0.9);
    EXPECT_EQ(doc->GetBoard().GetCurrentVia(), 5);
    EXPECT_EQ(doc->GetBoard().GetDefaultVia(), 3);
    EXPECT_EQ(doc->GetBoard().GetDefaultVia2(), 6);
    EXPECT_EQ(selected->GetViaNo(), 5);
    EXPECT_NE(SettingsText().find("[VIA_TABLE]"), std::string::npos);
}

TEST_F(TurretTableTest, LayerSettingsApplyToAllSetsAndKeepViasAndPartsShown)
{
    AddLine(2, CDPoint(0, 0), CDPoint(5, 0));
    // LAYER_MAX is first hidden and disabled in every sheet set, so that the checks below show the
    // command turning it back on.
    for (SheetSet set : kSheetSets) {
        doc->Select().GetSetSheet(set, LAYER_MAX)->GetLayerPoint()->display = 0;
        doc->Select().GetSetSheet(set, LAYER_MAX)->GetLayerPoint()->enable = 0;
    }
    // Unlike the turret dialog, the layer dialog's current is the layer number itself: layer 0 is
    // handed in as 0, and 3 comes back as layer 3. counts[2] is the one line on layer 2.
    tables.layerAnswer = [](LayerTableChoice& c) {
        c.layers[3].name = "TOP";
        c.layers[1].display = 0;
        c.layers[1].enable = 0;
        c.current = 3;
        c.reverse = 1;
        c.patterns[0].name = "P1";
    };
    ASSERT_TRUE(doc->TableEdit().OnLayerTable());
    EXPECT_EQ(tables.seenLayers.counts[2], 1);
    EXPECT_EQ(tables.seenLayers.current, 0);
    // Every sheet set takes the new names and flags, and LAYER_MAX comes back shown and enabled in
    // each.
    for (SheetSet set : kSheetSets) {
        EXPECT_EQ(doc->Select().GetSetSheet(set, 3)->GetLayer().name, "TOP");
        EXPECT_EQ(doc->Select().GetSetSheet(set, 1)->GetLayer().display, 0);
        EXPECT_EQ(doc->Select().GetSetSheet(set, LAYER_MAX)->GetLayer().display, 1);
        EXPECT_EQ(doc->Select().GetSetSheet(set, LAYER_MAX)->GetLayer().enable, 1);
    }
    EXPECT_EQ(doc->GetBoard().GetCurrentLayer(), 3);
    EXPECT_TRUE(doc->GetBoard().IsReverseOrder());
    EXPECT_EQ(doc->GetBoard().GetLayerPattern(0).name, "P1");
    EXPECT_FALSE(doc->GetBoard().IsDisplayedLayer(1));
    EXPECT_EQ(tables.repaints.back().hint, UpdateHint::RepaintAll);
}

} // namespace
