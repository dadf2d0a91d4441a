/*
 * Points each of the document's twelve interface links at the one host object, which implements
 * them all; passing null detaches every link, so features do without.
 */
#include "document/host/DocumentHostLinks.h"

#include "document/host/DocumentHost.h"

void DocumentHostLinks::Attach(DocumentHost* host)
{
    views.Attach(host);
    inputTool.Attach(host);
    printer.Attach(host);
    mainFrame.Attach(host);
    toolBar.Attach(host);
    boardFile.Attach(host);
    project.Attach(host);
    partDialogs.Attach(host);
    netDialogs.Attach(host);
    tableDialogs.Attach(host);
    camDialogs.Attach(host);
    reportDialogs.Attach(host);
}
