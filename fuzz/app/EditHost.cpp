#include "fuzz/app/EditHost.h"

#include "app/BoardInput.h"
#include "app/ViewDisplay.h"
#include "document/cam/CamOutChoice.h"
#include "model/net/NetDialect.h"
#include "platform/Profile.h"

namespace fuzz {

int EditHost::GetActiveTool()
{
    return input ? input->m_nCommand : 0;
}

bool EditHost::IsInputInProgress()
{
    return input && input->m_bInputBusy;
}

void EditHost::SelectionMade()
{
    if (input)
        input->SelectionMade();
}

void EditHost::EndCommand()
{
    if (input)
        input->EndCommand();
}

void EditHost::LayerChanged()
{
    if (display)
        display->MoveInputToCurrentLayer();
}

std::optional<ProjectWorkEntry> EditHost::FindProjectWork(const std::string& name)
{
    if (!nets)
        return std::nullopt;
    ProjectWorkEntry work;
    work.boardFile = name;
    work.netFile = "edit.net";
    work.useNetList = true;
    work.netFormat = NETDIALECT_PADS;
    return work;
}

bool EditHost::RunDrcDialog(DrcChoice& choice)
{
    choice.copperMode = drcMode;
    choice.componentSide = choice.solderSide = drcSides ? 1 : 0;
    return true;
}

bool EditHost::RunCamOutDialog(CamOutChoice& choice)
{
    if (camKind == 0) {
        ChooseDrillOutput(choice);
    } else {
        // The photo entries of the board's settings as the dialog shows them; with both, the drill
        // entries too (the command runs the photo output first).
        choice.kind = 0;
        choice.sameOut = camKind == 2;
        MakeCamRecords(choice);
    }
    // The dialog keeps its "output both" choice for the command, which reads it from there.
    platform::GetProfile().SetInt("CAMOut", "SameOut", choice.sameOut ? 1 : 0);
    return true;
}

void EditHost::ChooseDrillOutput(CamOutChoice& choice)
{
    // The hole layer is 3 in the output entries.
    choice.kind = 1;
    choice.sameOut = false;
    choice.settings.drill.outputs = {"1:drill:edit.drl:3"};
    MakeCamRecords(choice);
}

} // namespace fuzz
