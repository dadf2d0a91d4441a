#pragma once
// What the board document asks of the windows around it, one interface per feature. The program
// implements each with an adapter of its own (app/host), attached to the document's link for it;
// tests use tests/support/FakeDocumentHost, which implements them all. A document without a host
// repaints nothing and has no printer.

#include "document/host/BoardFileHost.h"
#include "document/host/BoardViewsHost.h"
#include "document/host/CamDialogsHost.h"
#include "document/host/InputToolHost.h"
#include "document/host/MainFrameHost.h"
#include "document/host/NetDialogsHost.h"
#include "document/host/PartDialogsHost.h"
#include "document/host/PrinterHost.h"
#include "document/host/ProjectHost.h"
#include "document/host/ReportDialogsHost.h"
#include "document/host/TableDialogsHost.h"
#include "document/host/ToolBarHost.h"

// All of the above in one, as a test's fake gives them; each function pure virtual.
class DocumentHost : public BoardViewsHost,
                     public InputToolHost,
                     public PrinterHost,
                     public MainFrameHost,
                     public ToolBarHost,
                     public BoardFileHost,
                     public ProjectHost,
                     public PartDialogsHost,
                     public NetDialogsHost,
                     public TableDialogsHost,
                     public CamDialogsHost,
                     public ReportDialogsHost
{
public:
    ~DocumentHost() override = default;
};
