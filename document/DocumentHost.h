#pragma once
// What the board document asks of the windows around it, one interface per feature. The program's
// frame implements every one (app/FrameDocumentHost); tests use tests/support/FakeDocumentHost.
// A document without a host repaints nothing and has no printer.

#include "document/BoardFileHost.h"
#include "document/BoardViewsHost.h"
#include "document/CamDialogsHost.h"
#include "document/InputToolHost.h"
#include "document/MainFrameHost.h"
#include "document/NetDialogsHost.h"
#include "document/PartDialogsHost.h"
#include "document/PrinterHost.h"
#include "document/ProjectHost.h"
#include "document/ReportDialogsHost.h"
#include "document/TableDialogsHost.h"
#include "document/ToolBarHost.h"

// The one host a document holds: all of the above, each function pure virtual.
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
