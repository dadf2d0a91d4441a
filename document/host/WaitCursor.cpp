/*
 * Shows the wait cursor for a scope's life; End forgets the host, so the cursor ends only once.
 */
#include "document/host/WaitCursor.h"

#include "document/host/MainFrameHost.h"

WaitCursor::WaitCursor(MainFrameHost* host) : m_host(host)
{
    if (m_host)
        m_host->BeginWaitCursor();
}

WaitCursor::~WaitCursor()
{
    End();
}

void WaitCursor::End()
{
    if (m_host)
        m_host->EndWaitCursor();
    m_host = nullptr;
}
