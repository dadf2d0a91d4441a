#pragma once
// The windows' side of one board document: one adapter per host interface, each attached to the
// document's link for its interface and holding only what it answers from (the main window as
// parent and layer source, its combos and status bar, the application's project and recent list,
// the board's window and view once made).

#include <memory>

class BoardFileAdapter;
class CChildFrame;
class CMainFrame;
class CVELTAApp;
class CVELTADoc;
class CamDialogsAdapter;
class InputToolAdapter;
class MainFrameAdapter;
class NetDialogsAdapter;
class PartDialogsAdapter;
class PrinterAdapter;
class ProjectAdapter;
class ReportDialogsAdapter;
class TableDialogsAdapter;
class ToolBarAdapter;
class ViewsAdapter;

class BoardHosts
{
public:
    // Makes the adapters and attaches them to the document's links.
    BoardHosts(CVELTAApp& app, CMainFrame& frame, CVELTADoc& document);
    // Takes them off the document's links again.
    ~BoardHosts();
    BoardHosts(const BoardHosts&) = delete;
    BoardHosts& operator=(const BoardHosts&) = delete;

    // The document's window, once made (null while the board is being opened).
    void SetChildFrame(CChildFrame* child);

private:
    CVELTADoc& m_document;
    std::unique_ptr<ViewsAdapter> m_views;
    std::unique_ptr<InputToolAdapter> m_inputTool;
    std::unique_ptr<PrinterAdapter> m_printer;
    std::unique_ptr<MainFrameAdapter> m_mainFrame;
    std::unique_ptr<ToolBarAdapter> m_toolBar;
    std::unique_ptr<BoardFileAdapter> m_boardFile;
    std::unique_ptr<ProjectAdapter> m_project;
    std::unique_ptr<PartDialogsAdapter> m_partDialogs;
    std::unique_ptr<NetDialogsAdapter> m_netDialogs;
    std::unique_ptr<TableDialogsAdapter> m_tableDialogs;
    std::unique_ptr<CamDialogsAdapter> m_camDialogs;
    std::unique_ptr<ReportDialogsAdapter> m_reportDialogs;
};
