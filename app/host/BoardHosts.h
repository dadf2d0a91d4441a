#pragma once
// The windows' side of one board document: one adapter per host interface, each attached to the
// document's link for its interface and holding only what it answers from (the main window as
// parent and layer source, its combos, tool bars, status bar and auto-save, the application's
// project, recent lists and file commands, the board's window and view once made).

#include <memory>

class BoardFileAdapter;
class BoardWindow;
class CVELTADoc;
class CamDialogsAdapter;
class ChildFrameCalls;
class CurrentProject;
class FileCommands;
class FrameAutoSave;
class FrameToolBars;
class InputToolAdapter;
class LayerSource;
class MainFrameAdapter;
class NetDialogsAdapter;
class PartDialogsAdapter;
class PrinterAdapter;
class ProjectAdapter;
class QComboBox;
class QWidget;
class RecentLists;
class ReportDialogsAdapter;
class TableDialogsAdapter;
class ToolBarAdapter;
class ViewsAdapter;

class BoardHosts
{
public:
    // What the adapters answer from of the main window.
    struct Windows
    {
        QWidget& parent; // the dialogs' parent
        LayerSource& layers;
        QComboBox* layerCombo; // observed
        ChildFrameCalls& frame;
        FrameToolBars& toolBars;
        FrameAutoSave& autoSave;
    };
    // What the adapters answer from of the application.
    struct Application
    {
        CurrentProject& project;
        RecentLists& recent;
        FileCommands& files;
    };

    // Makes the adapters and attaches them to the document's links.
    BoardHosts(const Windows& windows, const Application& application, CVELTADoc& document);
    // Takes them off the document's links again.
    ~BoardHosts();
    BoardHosts(const BoardHosts&) = delete;
    BoardHosts& operator=(const BoardHosts&) = delete;

    // The document's window, once made (null while the board is being opened).
    void SetWindow(BoardWindow* window);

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
