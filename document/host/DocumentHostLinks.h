#pragma once
// The document's link to each interface of its host (see HostLink). The windows attach one adapter
// per interface, a test's fake all of them at once. The document hands each feature the links of
// the interfaces it calls, and no others.

#include "document/host/HostLink.h"

class BoardFileHost;
class BoardViewsHost;
class CamDialogsHost;
class DocumentHost;
class InputToolHost;
class MainFrameHost;
class NetDialogsHost;
class PartDialogsHost;
class PrinterHost;
class ProjectHost;
class ReportDialogsHost;
class TableDialogsHost;
class ToolBarHost;

class DocumentHostLinks
{
public:
    // Every link to the host's interface, or to none.
    void Attach(DocumentHost* host);

    HostLink<BoardViewsHost> views;
    HostLink<InputToolHost> inputTool;
    HostLink<PrinterHost> printer;
    HostLink<MainFrameHost> mainFrame;
    HostLink<ToolBarHost> toolBar;
    HostLink<BoardFileHost> boardFile;
    HostLink<ProjectHost> project;
    HostLink<PartDialogsHost> partDialogs;
    HostLink<NetDialogsHost> netDialogs;
    HostLink<TableDialogsHost> tableDialogs;
    HostLink<CamDialogsHost> camDialogs;
    HostLink<ReportDialogsHost> reportDialogs;
};
