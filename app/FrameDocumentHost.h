#pragma once
// The windows' side of one board document: its child frame and view, the main frame's combos,
// status bar, marks and auto-save timer, the application's project and recent list, and the
// dialogs the document runs.

#include "document/host/DocumentHost.h"
#include "document/tables/TableChoices.h"

class BoardInput;
class CChildFrame;
class CMainFrame;
class CVELTAApp;

class FrameDocumentHost : public DocumentHost
{
public:
    FrameDocumentHost(CVELTAApp& app, CMainFrame& frame, CVELTADoc& document);

    // The document's window, once made (null while the board is being opened).
    void SetChildFrame(CChildFrame* child) { m_pChild = child; }

    // BoardViewsHost
    void UpdateAllViews(UpdateHint hint, const CDRect* area, CItemBase* item) override;
    bool StoreVisibleRect(CDRect& rect) override;
    void ShowFoundPoint(const CDPoint& point) override;
    void FocusActiveView() override;
    // InputToolHost: the board view's input state, as the document's commands ask for it.
    int GetActiveTool() override;
    bool IsInputInProgress() override;
    void SetActiveTool(int tool) override;
    void EndCommand() override;
    // The active view's step after a layer change.
    void LayerChanged() override;
    bool IsShiftDown() override;
    // PrinterHost
    std::optional<PrinterPage> GetDefaultPrinterPage(bool portrait, int paperCode) override;
    // MainFrameHost
    bool IsFrameMinimised() override;
    void TitleChanged(const std::string& title) override;
    void PostMainMessage(int message, int wParam, int lParam) override;
    void SendMainFrameMessage(unsigned message, unsigned wParam, long lParam) override;
    void SetCurrentDocument(CVELTADoc* doc) override;
    void ClearActiveDocument(CVELTADoc* doc) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void SetStatusPaneText(int pane, const std::string& text) override;
    // ToolBarHost
    void SetLayerCombo(const ComboData& combo) override;
    void SetToolCombo(const ComboData& combo) override;
    void SelectLayerComboItem(int index) override;
    void SelectToolComboItem(int index) override;
    void ShowDropDownMenu(int buttonId, const MenuData& menu, int images) override;
    void MainFrameDropDown(int buttonId) override;
    void SetToolButton(unsigned id) override;
    // BoardFileHost
    bool AskSaveModified() override;
    std::optional<NewDesignChoice> RunNewDesignDialog(const std::string& folder, CVELTADoc* doc) override;
    int RunSettingFileDialog(const std::string& folder, const std::vector<std::string>& names,
                             CVELTADoc* doc) override;
    std::optional<std::string> RunSaveAsDialog(const std::string& proposed) override;
    void AddToRecentFileList(const std::string& path) override;
    bool IsAnyDocumentMarked() override;
    void MarkActiveDocument(bool clearAll) override;
    bool TakeAutoSaveFlag() override;
    // ProjectHost
    bool IsProjectOpen() override;
    std::optional<ProjectWorkEntry> FindProjectWork(const std::string& boardFileName) override;
    void RemoveProjectDocument(const std::string& path) override;
    void SaveProjectBoards() override;
    // PartDialogsHost
    bool RunMakePartDialog(MakePartChoice& choice) override;
    bool RunRegisterPartDialog(std::string& package, std::string& library, bool several) override;
    bool RunPartManagerDialog(CSheet& parts) override;
    bool RunPartListDialog(PartListChoice& choice) override;
    // NetDialogsHost
    bool RunNetManagerDialog(std::vector<COLORREF>& colours) override;
    // TableDialogsHost: grid settings (the basic and attribute-move grids are the document's two
    // marked grids), the work area, the layer exchange, the view's table and layer-move dialogs.
    bool RunGridDialog(std::array<tagGRID, 16>& grids, int& current, bool& shown) override;
    bool RunWorkAreaDialog(CDSize& size, CDPoint& origin) override;
    bool RunLayerExchangeDialog(std::vector<tagLAYER>& layers, int& first, int& second) override;
    bool RunTurretTableDialog(TurretTableChoice& choice) override;
    bool RunViaTableDialog(ViaTableChoice& choice) override;
    bool RunLayerTableDialog(LayerTableChoice& choice) override;
    bool RunLayerMoveDialog(LayerMoveChoice& choice) override;
    // CamDialogsHost: the output dialog on the board's CAM settings; CAM input.
    bool RunCamOutDialog(CamOutChoice& choice, CVELTADoc& doc) override;
    bool RunCamInDialog(CamInChoice& choice) override;
    // ReportDialogsHost
    bool RunDrcDialog(DrcChoice& choice) override;
    bool RunCleanUpDialog(CleanUpChoice& choice) override;
    bool RunHoleDataDialog(tagHOLEDATA& data) override;
    void OpenTextFile(const std::string& path) override;

private:
    // The input machine of this board's view, or null.
    BoardInput* Input() const;

    CVELTAApp& m_app;
    CMainFrame& m_frame;
    CVELTADoc& m_document;
    CChildFrame* m_pChild = nullptr; // observed
};
