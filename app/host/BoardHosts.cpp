#include "app/host/BoardHosts.h"

#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "app/host/BoardFileAdapter.h"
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

BoardHosts::BoardHosts(CVELTAApp& app, CMainFrame& frame, CVELTADoc& document)
    : m_document(document), m_views(std::make_unique<ViewsAdapter>(frame, document.GetBoard())),
      m_inputTool(std::make_unique<InputToolAdapter>()), m_printer(std::make_unique<PrinterAdapter>()),
      m_mainFrame(std::make_unique<MainFrameAdapter>(frame)),
      m_toolBar(std::make_unique<ToolBarAdapter>(frame)),
      m_boardFile(std::make_unique<BoardFileAdapter>(app, frame, document)),
      m_project(std::make_unique<ProjectAdapter>(app)),
      m_partDialogs(std::make_unique<PartDialogsAdapter>(frame)),
      m_netDialogs(std::make_unique<NetDialogsAdapter>(frame)),
      m_tableDialogs(std::make_unique<TableDialogsAdapter>(frame, frame, document.GetBoard())),
      m_camDialogs(std::make_unique<CamDialogsAdapter>(frame, frame, frame.LayerCombo(), app)),
      m_reportDialogs(std::make_unique<ReportDialogsAdapter>(frame, frame, app))
{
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
    m_document.SetHost(nullptr);
}

void BoardHosts::SetChildFrame(CChildFrame* child)
{
    m_views->SetChildFrame(child);
    m_inputTool->SetView(child ? child->GetView() : nullptr);
    m_mainFrame->SetChildFrame(child);
    m_boardFile->SetChildFrame(child);
}
