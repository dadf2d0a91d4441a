/*
 * Passes the document's frame requests to the child frame calls, the auto-save service and the
 * board's own window; the two calls that use the window do nothing, or answer false, until
 * SetWindow gives one.
 */
#include "app/host/MainFrameAdapter.h"

#include "app/ChildFrameCalls.h"
#include "app/FrameAutoSave.h"
#include "app/host/BoardWindow.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QWidget>

namespace {
// The one message number this adapter acts on, on both the post and the send path.
constexpr int kAutoSaveMessage = 1027;
}

bool MainFrameAdapter::IsFrameMinimised()
{
    return m_pWindow && m_pWindow->Widget().isMinimized();
}

void MainFrameAdapter::TitleChanged(const std::string& title)
{
    if (m_pWindow)
        m_pWindow->ShowTitle(title);
}

void MainFrameAdapter::PostMainMessage(int message, int wParam, int /*lParam*/)
{
    // Any other message is dropped, and lParam is never used.
    if (message != kAutoSaveMessage)
        return;
    m_autoSave.PostAutoSaveMessage(wParam);
}

void MainFrameAdapter::SendMainFrameMessage(unsigned message, unsigned wParam, long /*lParam*/)
{
    if (message == kAutoSaveMessage)
        m_autoSave.OnAutoSaveMessage(static_cast<int>(wParam));
}

void MainFrameAdapter::SetCurrentSession(BoardSession* session)
{
    m_frame.SetCurrentSession(session);
}

void MainFrameAdapter::ClearActiveSession(BoardSession* session)
{
    // The current session is cleared only when it is the given one, so closing a document after
    // another became current leaves that one in place; a null session clears nothing.
    if (session && m_frame.GetCurrentSession() == session)
        m_frame.SetCurrentSession(nullptr);
}

void MainFrameAdapter::BeginWaitCursor()
{
    // Qt stacks override cursors, so each BeginWaitCursor needs one EndWaitCursor to bring the
    // previous cursor back.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void MainFrameAdapter::EndWaitCursor()
{
    QApplication::restoreOverrideCursor();
}

void MainFrameAdapter::SetStatusPaneText(int pane, const std::string& text)
{
    // The document's CP932 text is converted to a QString for the status bar.
    m_frame.SetStatusPaneText(pane, platform::Cp932ToQString(text));
}
