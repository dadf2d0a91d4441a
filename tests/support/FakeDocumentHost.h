/*
 * Implements every host interface group, mostly as stubs that do nothing or return a fixed answer.
 * Only two calls leave a trace. UpdateAllViews appends a Repaint to repaints, and
 * GetDefaultPrinterPage appends a PrinterRequest to printerRequests before returning printer.
 * Tests inspect these vectors after running document code to see what repaints and printer pages
 * it asked for. Nothing clears them, so they accumulate over the fake's lifetime. A test resets
 * them itself when it checks one step at a time.
 */
#pragma once
// A document host for tests: records the repaints it is asked for and answers with the printer
// page a test sets (none by default, as on a machine without a printer). Everything else answers
// as a frame without windows would: dialogs Cancel, no marks, no project, no view, no input tool.
// A test overrides what its case needs.

#include "document/holes/HoleDataChoice.h"
#include "document/host/DocumentHost.h"
#include "document/nets/NetManagerChoice.h"
#include "document/tables/SettingFileChoices.h"

#include <vector>

class FakeDocumentHost : public DocumentHost
{
public:
    // One UpdateAllViews call as received. The item pointer is stored as given and not owned.
    struct Repaint
    {
        UpdateHint hint = UpdateHint::RepaintItem;
        // Tells a call with no area apart from one that passed a default rectangle; with no area,
        // the area field holds a default CDRect.
        bool withArea = false;
        CDRect area;
        CItemBase* item = nullptr;
    };
    // Arguments of one GetDefaultPrinterPage call, logged whether or not a page is returned.
    struct PrinterRequest
    {
        bool portrait = true;
        int paperCode = 0;
    };

    // BoardViewsHost
    void UpdateAllViews(UpdateHint hint, const CDRect* area, CItemBase* item) override;
    // Returns false and leaves rect unchanged.
    bool StoreVisibleRect(CDRect& rect) override;
    void ShowFoundPoint(const CDPoint& point) override;
    void FocusActiveView() override;
    // InputToolHost
    int GetActiveTool() override;
    bool IsInputInProgress() override;
    void SelectionMade() override;
    void EndCommand() override;
    void LayerChanged() override;
    bool IsShiftDown() override;
    // PrinterHost
    std::optional<PrinterPage> GetDefaultPrinterPage(bool portrait, int paperCode) override;
    // MainFrameHost
    bool IsFrameMinimised() override;
    void TitleChanged(const std::string& title) override;
    void PostMainMessage(int message, int wParam, int lParam) override;
    void SendMainFrameMessage(unsigned message, unsigned wParam, long lParam) override;
    void SetCurrentSession(BoardSession* session) override;
    void ClearActiveSession(BoardSession* session) override;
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
    bool RunNewDesignDialog(NewDesignChoice& choice) override;
    bool RunSettingFileDialog(SettingFileChoice& choice) override;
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
    bool RunNetManagerDialog(NetManagerChoice& choice) override;
    // TableDialogsHost
    bool RunGridDialog(GridChoice& choice) override;
    bool RunWorkAreaDialog(CDSize& size, CDPoint& origin) override;
    bool RunLayerExchangeDialog(std::vector<tagLAYER>& layers, int& first, int& second) override;
    bool RunTurretTableDialog(TurretTableChoice& choice) override;
    bool RunViaTableDialog(ViaTableChoice& choice) override;
    bool RunLayerTableDialog(LayerTableChoice& choice) override;
    bool RunLayerMoveDialog(LayerMoveChoice& choice) override;
    // CamDialogsHost
    bool RunCamOutDialog(CamOutChoice& choice) override;
    bool RunCamInDialog(CamInChoice& choice) override;
    // ReportDialogsHost
    bool RunDrcDialog(DrcChoice& choice) override;
    bool RunCleanUpDialog(CleanUpChoice& choice) override;
    bool RunHoleDataDialog(HoleDataChoice& choice) override;
    void OpenTextFile(const std::string& path) override;

    // Left empty, GetDefaultPrinterPage returns nullopt.
    std::optional<PrinterPage> printer; // the default printer's page; none: no printer
    // In call order; printerRequests likewise.
    std::vector<Repaint> repaints;
    std::vector<PrinterRequest> printerRequests;
};
