#pragma once
// The frame as the edit-sequence target's board sees it: the input tool is the board's input
// machine (when one is attached), every board of the board folder is a work of the open project
// whose net list is edit.net (or no project is open: the board goes without its net list), and the
// design rule check and the CAM output dialogs are closed with OK on the choices the sequence sets
// (the drill data of the hole layer, the photo data of the board's settings, or both).

#include "document/drc/DrcSupport.h"
#include "fuzz/document/support/DocumentFuzz.h"

class BoardInput;
class ViewDisplay;

namespace fuzz {

class EditHost : public FuzzDocumentHost
{
public:
    // InputToolHost
    int GetActiveTool() override;
    bool IsInputInProgress() override;
    void SelectionMade() override;
    void EndCommand() override;
    void LayerChanged() override;
    bool IsShiftDown() override { return shift; }
    // ProjectHost
    bool IsProjectOpen() override { return nets; }
    std::optional<ProjectWorkEntry> FindProjectWork(const std::string& name) override;
    // Dialogs
    bool RunDrcDialog(DrcChoice& choice) override;
    bool RunCamOutDialog(CamOutChoice& choice) override;
    // The drill data of the master's hole layer, with its tool list, as the dialog is filled.
    static void ChooseDrillOutput(CamOutChoice& choice);

    BoardInput* input = nullptr;
    ViewDisplay* display = nullptr;
    bool shift = false;
    bool nets = true;
    int drcMode = 1;
    bool drcSides = false;
    // The CAM output dialog: 0 the drill data, 1 the photo data of the settings, 2 both at once.
    int camKind = 0;
};

} // namespace fuzz
