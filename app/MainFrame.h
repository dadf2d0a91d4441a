#pragma once
// The program's main window: an MDI area of board windows with six tool bars, the status bar
// with its clock, the menus of the one command table, the window position and bar layout kept in
// the profile, the environment sheet, the auto-save timer and the layer answers for the current
// board.

#include "app/ChildFrameCalls.h"
#include "app/FrameAutoSave.h"
#include "app/FrameToolBars.h"
#include "document/CommandData.h"
#include "libui/LayerSource.h"

#include <QMainWindow>
#include <QPointer>

#include <map>
#include <memory>
#include <string>
#include <vector>

class BoardSession;
class CChildFrame;
class CurrentProject;
class CVELTADoc;
class CVELTAView;
class CGfxPopupMenu;
class FileCommands;
class QComboBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;
class RecentLists;
class ViewFocusKeeper;

class CMainFrame : public QMainWindow,
                   public LayerSource,
                   public ChildFrameCalls,
                   public FrameToolBars,
                   public FrameAutoSave
{
    Q_OBJECT

public:
    // What the main window runs of the application: its file commands, its recent lists and its
    // current project.
    CMainFrame(FileCommands& files, RecentLists& recent, CurrentProject& project);
    ~CMainFrame() override;

    // --- The layers of the current document, for the layer dialog ---
    tagLAYER GetLayer(int layer) override;
    void GetLayerFlags(std::array<std::uint32_t, LAYER_MAX>& flags, int kind) override;

    // The editing session of the current board (the one the layer answers are for), or null.
    BoardSession* GetCurrentSession() const override { return m_pCurrentSession; }
    void SetCurrentSession(BoardSession* session) override;

    // --- Board windows ---
    QMdiArea* MdiArea() const { return m_pMdi; }
    CChildFrame* ActiveChild() const;
    CVELTADoc* ActiveDocument() const;
    BoardSession* ActiveSession() const;
    std::vector<CChildFrame*> Children() const;
    void AddChild(CChildFrame* child);
    // Closes the active board window again and again while that changes something.
    void CloseAllBoards();
    // Clears every document's new-board mark; unless clearOnly, marks the active one.
    void MarkActiveDocument(bool clearOnly) override;
    bool IsAnyDocumentMarked() const override;
    bool TakeAutoSaveFlag() override;
    bool ReadAutoSaveFlag();
    // A board window closed: the caption and, after the last one, the auto-save flag.
    void OnChildClosed();
    void BoardClosed(BoardSession& session) override;
    void FocusActiveView() override;

    // --- Commands ---
    QAction* Action(int id) const;
    QToolBar* ToolBar(int barId) const;
    QToolButton* ToolButton(int id) const;
    QComboBox* LayerCombo() const { return m_pLayerCombo; }
    QComboBox* TurretCombo() const { return m_pTurretCombo; }
    void OnCommand(int id) override;
    void PostCommand(int id) override;
    void PreparePopupMenu(QMenu& menu) override;
    // Enable and check state of a command for the current situation.
    bool UpdateCommand(int id, QAction* action);
    void UpdateToolBarStates();
    // Builds the menu bar for a board window (129) or none (128).
    void BuildMenuBar(bool board);
    // Re-reads "Sheet"/"MenuStyle" and the colours; the menus are made again in the new look.
    void ReloadMenuLook();
    // Fills a menu with the recent projects (ID_PROJECT_FIRST to ID_PROJECT_LAST), or the grey
    // "使用したプロジェクトなし".
    void FillRecentProjectMenu(QMenu* menu);
    // Replaces items ID_TOOL_FIRST to ID_TOOL_LAST of the menu with the external tools.
    void FillToolsMenu(QMenu* menu);
    // The open boards at the end of the window menu, the active one checked; choosing one
    // activates it.
    void FillWindowList(QMenu* menu);
    // Drop-down menus of tool-bar buttons: the frame's own (ID_ZOOM_WHOLE, ID_PROJECT) or the
    // document's, filled into the button's menu.
    void FillDropDown(int buttonId, QMenu* menu);
    void ShowDropDownMenu(int buttonId, const MenuData& data, int images) override;
    // The tool-select button of the tools bar takes the command and image of the tool last run
    // from its drop-down; a click then runs that tool again.
    void SetToolButton(int id) override;

    // --- Combos, status bar ---
    void SetLayerCombo(const ComboData& combo) override;
    void SetToolCombo(const ComboData& combo) override;
    void SelectLayerComboItem(int index) override;
    void SelectToolComboItem(int index) override;
    bool IsStatusBarVisible() const override;
    void SetStatusPaneText(int pane, const QString& text) override;
    QString StatusPaneText(int pane) const override;
    // The zoom step in percent ("Sheet"/"ZoomAspect").
    int GetZoomPercent() const override { return m_nZoomPercent; }
    void UpdateStatusPanes();

    // --- Window position and bars ---
    // Shows the window at start-up: the stored position, then the stored bar layout unless Shift
    // is held.
    void ShowAtStartup(bool shiftHeld);
    void SavePlacement();
    // Index of the environment sheet's first page for the stored page id (the second page when
    // none matches).
    static int EnvironmentStartIndex(const std::vector<int>& pageIds, int storedPage);
    std::vector<int> EnvironmentPageIds() const;
    void RunEnvironmentSheet();

    // --- Auto-save timer (user message 1027) ---
    void OnAutoSaveMessage(int wParam) override;
    void PostAutoSaveMessage(int wParam) override;
    bool IsAutoSaveTimerRunning() const;

    // Dropped files, in order.
    void OpenDroppedFiles(const QStringList& paths);
    // The caption: "VELTA - " and the active board's title, or the project while the mouse rests
    // on the menu bar.
    void UpdateCaption(bool overMenuBar = false) override;
    void ToggleCaption() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateActions();
    void CreateToolBars();
    void CreateStatusBar();
    void ApplyBarStyles();
    void EnableCombo(QComboBox* combo, bool enabled);
    QMenu* BuildMenu(const struct MenuItemDef& def, QWidget* parent);
    void OnSubWindowActivated(QMdiSubWindow* window);
    void OnTimerTick();
    void OnAutoSaveTimer();
    void RunExternalTool(int id);
    // Find (the dialog first) or find next on the active board, then through the other boards.
    void FindText(bool next);
    void OpenWebLink(bool support);
    void OnAbout();

    FileCommands& m_files;
    RecentLists& m_recent;
    CurrentProject& m_project;
    int m_nZoomPercent = 20;
    bool m_bAutoSave = false;
    BoardSession* m_pCurrentSession = nullptr; // observed

    QMdiArea* m_pMdi = nullptr;
    std::map<int, QAction*> m_actions;   // owned as children
    std::map<int, QToolBar*> m_toolBars; // by resource id
    QComboBox* m_pLayerCombo = nullptr;
    QComboBox* m_pTurretCombo = nullptr;
    std::vector<QLabel*> m_panes;
    QTimer* m_pClock = nullptr;
    QTimer* m_pAutoSaveTimer = nullptr;
    std::unique_ptr<CGfxPopupMenu> m_pPainter;
    QMenu* m_pDropDownTarget = nullptr; // the button menu the document's drop-down fills
    bool m_bMenuBoard = false;
    bool m_bMenuBuilt = false;

    // The board view that was active last: it is told when another takes over.
    void ActivateBoardView(CVELTAView* view);
    QPointer<CVELTAView> m_pActiveView;
    ViewFocusKeeper* m_pFocusKeeper = nullptr; // a child
};
