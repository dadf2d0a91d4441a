#include "tests/support/FakeDocumentHost.h"

// --- BoardViewsHost: repaints are recorded; there is no view ---

void FakeDocumentHost::UpdateAllViews(UpdateHint hint, const CDRect* area, CItemBase* item)
{
    repaints.push_back(Repaint{hint, area != nullptr, area ? *area : CDRect(), item});
}

bool FakeDocumentHost::StoreVisibleRect(CDRect& /*rect*/)
{
    return false;
}

void FakeDocumentHost::ShowFoundPoint(const CDPoint& /*point*/) {}

void FakeDocumentHost::FocusActiveView() {}

// --- InputToolHost: no tool, no input in progress, Shift up ---

int FakeDocumentHost::GetActiveTool()
{
    return 0;
}

bool FakeDocumentHost::IsInputInProgress()
{
    return false;
}

void FakeDocumentHost::SelectionMade() {}

void FakeDocumentHost::EndCommand() {}

void FakeDocumentHost::LayerChanged() {}

bool FakeDocumentHost::IsShiftDown()
{
    return false;
}

// --- PrinterHost: the page the test set ---

std::optional<PrinterPage> FakeDocumentHost::GetDefaultPrinterPage(bool portrait, int paperCode)
{
    printerRequests.push_back(PrinterRequest{portrait, paperCode});
    return printer;
}

// --- MainFrameHost: a frame without windows ---

bool FakeDocumentHost::IsFrameMinimised()
{
    return false;
}

void FakeDocumentHost::TitleChanged(const std::string& /*title*/) {}

void FakeDocumentHost::PostMainMessage(int /*message*/, int /*wParam*/, int /*lParam*/) {}

void FakeDocumentHost::SendMainFrameMessage(unsigned /*message*/, unsigned /*wParam*/, long /*lParam*/) {}

void FakeDocumentHost::SetCurrentSession(BoardSession* /*session*/) {}

void FakeDocumentHost::ClearActiveSession(BoardSession* /*session*/) {}

void FakeDocumentHost::BeginWaitCursor() {}

void FakeDocumentHost::EndWaitCursor() {}

void FakeDocumentHost::SetStatusPaneText(int /*pane*/, const std::string& /*text*/) {}

// --- ToolBarHost: no tool bars ---

void FakeDocumentHost::SetLayerCombo(const ComboData& /*combo*/) {}

void FakeDocumentHost::SetToolCombo(const ComboData& /*combo*/) {}

void FakeDocumentHost::SelectLayerComboItem(int /*index*/) {}

void FakeDocumentHost::SelectToolComboItem(int /*index*/) {}

void FakeDocumentHost::ShowDropDownMenu(int /*buttonId*/, const MenuData& /*menu*/, int /*images*/) {}

void FakeDocumentHost::MainFrameDropDown(int /*buttonId*/) {}

void FakeDocumentHost::SetToolButton(unsigned /*id*/) {}

// --- BoardFileHost: the save question answers yes, dialogs Cancel, no marks ---

bool FakeDocumentHost::AskSaveModified()
{
    return true;
}

bool FakeDocumentHost::RunNewDesignDialog(NewDesignChoice& /*choice*/)
{
    return false;
}

bool FakeDocumentHost::RunSettingFileDialog(SettingFileChoice& /*choice*/)
{
    return false;
}

std::optional<std::string> FakeDocumentHost::RunSaveAsDialog(const std::string& /*proposed*/)
{
    return std::nullopt;
}

void FakeDocumentHost::AddToRecentFileList(const std::string& /*path*/) {}

bool FakeDocumentHost::IsAnyDocumentMarked()
{
    return false;
}

void FakeDocumentHost::MarkActiveDocument(bool /*clearAll*/) {}

bool FakeDocumentHost::TakeAutoSaveFlag()
{
    return false;
}

// --- ProjectHost: no project open ---

bool FakeDocumentHost::IsProjectOpen()
{
    return false;
}

std::optional<ProjectWorkEntry> FakeDocumentHost::FindProjectWork(const std::string& /*boardFileName*/)
{
    return std::nullopt;
}

void FakeDocumentHost::RemoveProjectDocument(const std::string& /*path*/) {}

void FakeDocumentHost::SaveProjectBoards() {}

// --- Dialogs: each answers Cancel ---

bool FakeDocumentHost::RunMakePartDialog(MakePartChoice& /*choice*/)
{
    return false;
}

bool FakeDocumentHost::RunRegisterPartDialog(std::string& /*package*/, std::string& /*library*/,
                                             bool /*several*/)
{
    return false;
}

bool FakeDocumentHost::RunPartManagerDialog(CSheet& /*parts*/)
{
    return false;
}

bool FakeDocumentHost::RunPartListDialog(PartListChoice& /*choice*/)
{
    return false;
}

bool FakeDocumentHost::RunNetManagerDialog(NetManagerChoice& /*choice*/)
{
    return false;
}

bool FakeDocumentHost::RunGridDialog(GridChoice& /*choice*/)
{
    return false;
}

bool FakeDocumentHost::RunWorkAreaDialog(CDSize& /*size*/, CDPoint& /*origin*/)
{
    return false;
}

bool FakeDocumentHost::RunLayerExchangeDialog(std::vector<tagLAYER>& /*layers*/, int& /*first*/,
                                              int& /*second*/)
{
    return false;
}

bool FakeDocumentHost::RunTurretTableDialog(TurretTableChoice& /*choice*/)
{
    return false;
}

bool FakeDocumentHost::RunViaTableDialog(ViaTableChoice& /*choice*/)
{
    return false;
}

bool FakeDocumentHost::RunLayerTableDialog(LayerTableChoice& /*choice*/)
{
    return false;
}

bool FakeDocumentHost::RunLayerMoveDialog(LayerMoveChoice& /*choice*/)
{
    return false;
}

bool FakeDocumentHost::RunCamOutDialog(CamOutChoice& /*choice*/)
{
    return false;
}

bool FakeDocumentHost::RunCamInDialog(CamInChoice& /*choice*/)
{
    return false;
}

bool FakeDocumentHost::RunDrcDialog(DrcChoice& /*choice*/)
{
    return false;
}

bool FakeDocumentHost::RunCleanUpDialog(CleanUpChoice& /*choice*/)
{
    return false;
}

bool FakeDocumentHost::RunHoleDataDialog(HoleDataChoice& /*choice*/)
{
    return false;
}

void FakeDocumentHost::OpenTextFile(const std::string& /*path*/) {}
