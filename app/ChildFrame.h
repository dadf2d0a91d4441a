#pragma once
// The window of one open board: it owns the board document and shows its view. Its title follows
// the document's title rule when minimised or maximised; closing it asks to save, takes the board
// off the project's list of open boards and, after the last board, re-reads the auto-save flag.

#include "app/ViewFrame.h"
#include "app/host/BoardWindow.h"

#include <QMdiSubWindow>

#include <memory>

class BoardSession;
class ChildFrameCalls;
class CurrentProject;
class CVELTADoc;
class CVELTAView;
class BoardHosts;
class LayerSource;
class ViewPrintDialog;

class CChildFrame : public QMdiSubWindow, public ViewFrame, public BoardWindow
{
    Q_OBJECT

public:
    // Takes the opened document and its host; creates the view. frame: what the board asks of the
    // main window; layers: what the print dialog's layer lists show; project: the application's
    // project, which forgets the board when it closes.
    CChildFrame(ChildFrameCalls& frame, LayerSource& layers, CurrentProject& project,
                std::unique_ptr<CVELTADoc> document, std::unique_ptr<BoardHosts> host);
    ~CChildFrame() override;

    CVELTADoc* GetDocument() const { return m_pDocument.get(); }
    // What the main window's commands, combos and layer answers work through.
    BoardSession& Session() const;
    CVELTAView* GetView() const override { return m_pView; }
    // --- What the adapters of the document ask of the window.
    QWidget& Widget() override { return *this; }
    // Shows the document's title (CP932) as the window title.
    void ShowTitle(const std::string& title) override;
    // The title made again (the profile's full-path setting changed).
    void RefreshTitle();

    // --- The board document's own commands, for the main window's menus.
    // Whether id is one of them (saving, CAM, checks, lists, part and layer commands), with its
    // enable state.
    bool UpdateDocumentCommand(int id, bool& enabled) const;
    // Runs id when it is one of them.
    bool RunDocumentCommand(int id);
    bool IsNewBoardMarked() const;
    void SetNewBoardMark(bool marked);
    void AutoSave();

    // --- The view's status panes and zoom step: the main frame's.
    bool IsStatusBarVisible() const override;
    QString GetPaneText(int pane) const override;
    void SetPaneText(int pane, const QString& text) override;
    int GetZoomPercent() const override;
    // --- The main window's commands and caption, for the view and its input.
    void MakeDocumentCurrent() override;
    void RunCommand(int id) override;
    void PostCommand(int id) override;
    bool PreparePopup(QMenu& menu) override;
    void ToggleCaption() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    ChildFrameCalls& m_frame;
    CurrentProject& m_project;
    std::unique_ptr<BoardHosts> m_pHost;
    std::unique_ptr<CVELTADoc> m_pDocument;
    CVELTAView* m_pView = nullptr; // the frame's widget

    std::unique_ptr<ViewPrintDialog> m_pPrintDialog; // the view's print dialog
};
