#include "app/host/MainFrameAdapter.h"

#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "document/VELTADoc.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QTimer>

namespace {
constexpr int kAutoSaveMessage = 1027;
}

bool MainFrameAdapter::IsFrameMinimised()
{
    return m_pChild && m_pChild->isMinimized();
}

void MainFrameAdapter::TitleChanged(const std::string& title)
{
    if (m_pChild)
        m_pChild->ShowTitle(title);
}

void MainFrameAdapter::PostMainMessage(int message, int wParam, int /*lParam*/)
{
    if (message != kAutoSaveMessage)
        return;
    CMainFrame* frame = &m_frame;
    QTimer::singleShot(0, frame, [frame, wParam] { frame->OnAutoSaveMessage(wParam); });
}

void MainFrameAdapter::SendMainFrameMessage(unsigned message, unsigned wParam, long /*lParam*/)
{
    if (message == kAutoSaveMessage)
        m_frame.OnAutoSaveMessage(static_cast<int>(wParam));
}

void MainFrameAdapter::SetCurrentDocument(CVELTADoc* doc)
{
    m_frame.SetCurrentSession(doc ? &doc->Session() : nullptr);
}

void MainFrameAdapter::ClearActiveDocument(CVELTADoc* doc)
{
    if (doc && m_frame.GetCurrentSession() == &doc->Session())
        m_frame.SetCurrentSession(nullptr);
}

void MainFrameAdapter::BeginWaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void MainFrameAdapter::EndWaitCursor()
{
    QApplication::restoreOverrideCursor();
}

void MainFrameAdapter::SetStatusPaneText(int pane, const std::string& text)
{
    m_frame.SetStatusPaneText(pane, platform::Cp932ToQString(text));
}
