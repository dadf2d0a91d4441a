/*
 * Builds one adapter per host interface for a board document, each from only the window and
 * application objects it answers from, and attaches every one to its link in the document's host
 * links. The adapters are owned here and live as long as this object; the document is given only
 * their addresses. SetWindow passes the board's window, or its view, to the four adapters that
 * need it once the window exists; until then those adapters hold null.
 */
#include "app/host/BoardHosts.h"

#include "app/host/BoardFileAdapter.h"
#include "app/host/BoardWindow.h"
#include "app/host/CamDialogsAdapter.h"
#include "app/host/InputToolAdapter.h"
#include "app/host/MainFrameAdapter.h"
#include "app/host/NetDialogsAdapter.h"
#include "app/host/PartDialogsAdapter.h"
#include "app/host/PrinterAdapter.h"
#include "app/host/ProjectAdapter.h"
#include "app/host/ReportDialogsAdapter.h"
#include "app/host/TableDialogsAdapter.h"
#include "app/host/ToolBarAdapter.h"
#include "app/host/ViewsAdapter.h"
#include "document/VELTADoc.h"

// The views adapter needs the document's board, and the board file adapter needs both the document
// and its file object.
BoardHosts::BoardHosts(const Windows& windows, const Application& application, CVELTADoc& document)
    : m_document(document), m_views(std::make_unique<ViewsAdapter>(windows.frame, document.GetBoard())),
      m_inputTool(std::make_unique<InputToolAdapter>()), m_printer(std::make_unique<PrinterAdapter>()),
      m_mainFrame(std::make_unique<MainFrameAdapter>(windows.frame, windows.autoSave)),
      m_toolBar(std::make_unique<ToolBarAdapter>(windows.toolBars)),
      m_boardFile(std::make_unique<BoardFileAdapter>(windows.parent, application.files, application.recent,
                                                     windows.autoSave, document, document.File())),
      m_project(std::make_unique<ProjectAdapter>(application.project)),
      m_partDialogs(std::make_unique<PartDialogsAdapter>(windows.parent)),
      m_netDialogs(std::make_unique<NetDialogsAdapter>(windows.parent)),
      m_tableDialogs(std::make_unique<TableDialogsAdapter>(windows.parent, windows.layers)),
      m_camDialogs(std::make_unique<CamDialogsAdapter>(windows.parent, windows.layers, windows.layerCombo,
                                                       application.project)),
      m_reportDialogs(
          std::make_unique<ReportDialogsAdapter>(windows.parent, windows.layers, application.files))
{
    // Attaching comes after every member is made, so no link is given an adapter that is still
    // being built.
    DocumentHostLinks& links = m_document.HostLinks();
    links.views.Attach(m_views.get());
    links.inputTool.Attach(m_inputTool.get());
    links.printer.Attach(m_printer.get());
    links.mainFrame.Attach(m_mainFrame.get());
    links.toolBar.Attach(m_toolBar.get());
    links.boardFile.Attach(m_boardFile.get());
    links.project.Attach(m_project.get());
    links.partDialogs.Attach(m_partDialogs.get());
    links.netDialogs.Attach(m_netDialogs.get());
    links.tableDialogs.Attach(m_tableDialogs.get());
    links.camDialogs.Attach(m_camDialogs.get());
    links.reportDialogs.Attach(m_reportDialogs.get());
}

BoardHosts::~BoardHosts()
{
    // The body runs before the unique_ptr members are destroyed, so the document is reset while
    // the adapters still exist.
    m_document.SetHost(nullptr);
}

void BoardHosts::SetWindow(BoardWindow* window)
{
    m_views->SetWindow(window);
    // The input adapter takes the window's view, not the window; a null window gives it a null
    // view.
    m_inputTool->SetView(window ? window->GetView() : nullptr);
    m_mainFrame->SetWindow(window);
    m_boardFile->SetWindow(window);
}
