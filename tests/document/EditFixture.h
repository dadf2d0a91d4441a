/*
 * EditHost stands in for the windows: each override either records its call in a public field the
 * test reads afterwards (titles, posts, drop-downs, counters, combo contents) or answers from a
 * field the test sets beforehand (minimised, answer, tool, inputInProgress, gridAnswer).
 * EditFixture installs a memory profile, writes the board's settings file, builds a CVELTADoc
 * bound to that file and to the host, and then sets up the layers, turrets and via before each
 * test. TearDown undoes SetUp in reverse order: it destroys the document, then clears the profile,
 * then hands over to SettingsFixture.
 */
#pragma once
// A board document for the editing tests: four shown and enabled layers (0 and 1 wiring layers,
// the part pair on 0 and 1), a few turrets and a via entry, a snap tolerance, and a host that
// records what the document asks of the windows.

#include "document/VELTADoc.h"
#include "document/select/Selection.h"
#include "document/tables/TableChoices.h"
#include "document/toolbar/ToolBarState.h"
#include "model/items/Arc.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "platform/Profile.h"
#include "tests/document/SettingsFixture.h"
#include "tests/support/FakeDocumentHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class EditHost : public FakeDocumentHost
{
public:
    // One PostMainMessage call, with its three arguments kept in call order so a test can check
    // what was posted and in what sequence.
    struct Post
    {
        int message, wParam, lParam;
    };
    // One ShowDropDownMenu call; the menu is stored by value, so it outlives the caller's copy.
    struct DropDown
    {
        int button;
        MenuData menu;
        int images;
    };

    bool IsFrameMinimised() override { return minimised; }
    void TitleChanged(const std::string& title) override { titles.push_back(title); }
    void PostMainMessage(int message, int wParam, int lParam) override
    {
        posts.push_back({message, wParam, lParam});
    }
    // Counts every question and returns the same preset answer each time, so a test can check both
    // how often the document asked and what followed a yes or a no.
    bool AskSaveModified() override
    {
        ++questions;
        return answer;
    }
    int GetActiveTool() override { return tool; }
    bool IsInputInProgress() override { return inputInProgress; }
    void LayerChanged() override { ++layerChanges; }
    void FocusActiveView() override { ++focuses; }
    void SetLayerCombo(const ComboData& combo) override { layerCombo = combo; }
    void SetToolCombo(const ComboData& combo) override { toolCombo = combo; }
    // Only the selected index changes; the items stay those of the last SetLayerCombo call.
    void SelectLayerComboItem(int index) override { layerCombo.selected = index; }
    void SelectToolComboItem(int index) override { toolCombo.selected = index; }
    // With no callback set, choice is left untouched and the dialog counts as cancelled; otherwise
    // the callback edits choice in place and the dialog counts as accepted.
    bool RunGridDialog(GridChoice& choice) override
    {
        if (!gridAnswer)
            return false;
        gridAnswer(choice);
        return true;
    }
    void ShowDropDownMenu(int button, const MenuData& menu, int images) override
    {
        dropDowns.push_back({button, menu, images});
    }
    void MainFrameDropDown(int button) override { frameDropDowns.push_back(button); }

    bool minimised = false;
    bool answer = true;
    int questions = 0;
    int tool = 0;
    bool inputInProgress = false;
    int layerChanges = 0;
    int focuses = 0;
    std::vector<std::string> titles;
    std::vector<Post> posts;
    ComboData layerCombo;
    ComboData toolCombo;
    std::function<void(GridChoice&)> gridAnswer;
    std::vector<DropDown> dropDowns;
    std::vector<int> frameDropDowns;
};

class EditFixture : public SettingsFixture
{
protected:
    static constexpr int kLayers = 4;

    void SetUp() override
    {
        SettingsFixture::SetUp();
        platform::SetProfile(&profile);
        // The sections the commands write.
        WriteFile(Board(), Section("GRID", "") + Section("DISP_LAYER", "") + Section("LAYER_TABLE", ""));
        doc = std::make_unique<CVELTADoc>();
        doc->GetBoard().GetSettingFile().SetPath(Board());
        doc->SetHost(&host);
        doc->GetBoard().GetLayerStack().wireLayers = {0, 1};
        doc->GetBoard().GetLayerStack().wireCount = 2;
        tagPARTLAYER& term = doc->GetBoard().GetLayerStack().partLayers[PL_TERM];
        term.layerA = 0;
        term.layerB = 1;
        // Indexed by turret number, and index 0 is never read: turret 1 gets 1.0, turret 2 gets
        // 0.2 and turret 3 gets 1.6.
        const double sizes[] = {0.0, 1.0, 0.2, 1.6};
        for (int n = 1; n <= 3; ++n)
            doc->GetBoard().Turret(n).size1 = sizes[n];
        tagVIA& via = doc->GetBoard().Via(1);
        via.drill = 0.4;
        via.lands.fill(1);
        // Every sheet set's sheet on each of the four layers is shown, enabled, ordered by its
        // index and named from 1, so layer 0 is "L1" and layer 3 is "L4".
        for (int layer = 0; layer < kLayers; ++layer) {
            for (SheetSet set : kSheetSets) {
                CSheet* sheet = doc->Select().GetSetSheet(set, layer);
                sheet->GetLayerPoint()->display = 1;
                sheet->GetLayerPoint()->enable = 1;
                sheet->GetLayerPoint()->order = static_cast<std::uint8_t>(layer);
                sheet->GetLayerPoint()->name = "L" + std::to_string(layer + 1);
            }
        }
        doc->GetBoard().GetBoardSheet(0)->ModifyType(0x3, 0);
        doc->GetBoard().GetBoardSheet(1)->ModifyType(0x5, 0);
        // The lists are rebuilt only after the wiring layers and sheet types are set, and the
        // combo is filled after that.
        doc->GetBoard().BuildLayerLists();
        doc->ToolBar().FillLayerCombo(false);
        doc->SetHitTolerance(0.5);
        // Repaints caused by the setup are dropped, so a test sees only the ones its own actions
        // cause.
        host.repaints.clear();
    }
    void TearDown() override
    {
        // The document goes first, while the profile it was built with is still installed.
        doc.reset();
        platform::SetProfile(nullptr);
        SettingsFixture::TearDown();
    }

    CLine* AddLine(int layer, CDPoint a, CDPoint b)
    {
        return doc->GetBoard().GetBoardSheet(layer)->NewLine(a, b, 2, 0);
    }
    // Vias go on the LAYER_MAX sheet, not on a wiring layer's sheet.
    CVia* AddVia(CDPoint p) { return doc->GetBoard().GetBoardSheet(LAYER_MAX)->NewVia(p, 1, 0); }
    CLand* AddLand(int layer, CDPoint p) { return doc->GetBoard().GetBoardSheet(layer)->NewLand(p, 1); }
    // OnBoard and Selected count the board sheet and the selection sheet of the same layer, so a
    // test can see items move from one to the other.
    int OnBoard(int layer) { return doc->GetBoard().GetBoardSheet(layer)->GetItemCount(); }
    int Selected(int layer) { return doc->GetBoard().GetSelectionSheet(layer)->GetItemCount(); }

    platform::MemoryProfile profile;
    EditHost host;
    std::unique_ptr<CVELTADoc> doc;
};
