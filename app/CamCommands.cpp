#include "app/CamCommands.h"

#include "cam/CamOutput.h"
#include "document/VELTADoc.h"
#include "document/cam/CamOutChoice.h"
#include "document/cam/CamOutputSetup.h"
#include "document/commands/BoardCommands.h"
#include "document/host/DocumentHost.h"
#include "document/host/InputToolHost.h"
#include "document/host/WaitCursor.h"
#include "document/parts/PlainPartList.h"
#include "document/select/Selection.h"
#include "document/tables/OutputSections.h"
#include "platform/Cp932.h"
#include "platform/J.h"
#include "platform/Messages.h"
#include "platform/Profile.h"

namespace {

// The board file's folder without the separator that ends it.
std::string BoardFolderOf(const std::string& path)
{
    std::size_t slash = platform::FindLastByte(path, '/');
    const std::size_t backslash = platform::FindLastByte(path, '\\');
    if (slash == std::string::npos || (backslash != std::string::npos && backslash > slash))
        slash = backslash;
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace

void RunCamOutput(CVELTADoc& doc, int kind, const CamOutChoice& choice)
{
    CamOutputSetup setup(doc.Cam(), doc.Holes(), doc.GetBoard());
    CamOutputRun run;
    if (!setup.Make(kind, choice, run))
        return;
    OutputCamData(run);
    setup.Keep(run);
}

void OnCamDataOutput(CVELTADoc& doc)
{
    const std::string path = doc.GetDocPathName();
    if (path.empty()) {
        AfxMessageBox(_J("ファイルを保存してください。"), MB_OK);
        return;
    }
    doc.Commands().SetToolButton(ID_CAM_DATA_OUTPUT);
    // A selection still held goes back on the board first, as it does before a save: the output
    // is the whole board's, not the selection's holes and the board's other items. (A paste left
    // floating ends by giving back the selection it replaced, which the second end puts back.)
    if (InputToolHost* tool = doc.HostLinks().inputTool.Get())
        for (int end = 0; end < 2 && !doc.Select().IsSelectionEmpty(); ++end)
            tool->EndCommand();
    CamDialogsHost* host = doc.HostLinks().camDialogs.Get();

    CamOutChoice choice;
    choice.boardFolder = BoardFolderOf(path);
    doc.OutputSettings().ReadCamOut(choice.settings);

    // The output walks every placed part; the board keeps its terminals' nets as they were.
    const PlainPartList listed(doc.GetBoard(), doc.Parts());
    const int onBoard = doc.GetBoard().GetBoardSheet(LAYER_MAX)->GetCount(ID_INPUT_PART);
    if (static_cast<int>(doc.GetBoard().GetPartList().size()) != onBoard &&
        AfxMessageBox(_J("未配置部品があります。実行しますか？"),
                      MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
        return;

    if (!host || !host->RunCamOutDialog(choice))
        return;
    if (ProjectHost* project = doc.HostLinks().project.Get())
        project->SaveProjectBoards();
    WaitCursor wait(doc.HostLinks().mainFrame.Get());
    if (platform::GetProfile().GetInt("CAMOut", "SameOut", 1) != 0) {
        // Photo output always runs first.
        for (int kind : {0, 1}) {
            doc.OutputSettings().WriteCamOut(kind, choice.settings);
            RunCamOutput(doc, kind, choice);
        }
        return;
    }
    doc.OutputSettings().WriteCamOut(choice.kind, choice.settings);
    RunCamOutput(doc, choice.kind == 1 ? 1 : 0, choice);
}
