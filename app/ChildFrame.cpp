#include "app/ChildFrame.h"

#include "app/host/BoardHosts.h"
#include "app/MainFrame.h"
#include "app/PrintDialogAdapter.h"
#include "app/ToolBarArt.h"
#include "app/VELTAApp.h"
#include "app/VELTAView.h"
#include "app/ViewPrint.h"
#include "controls/GfxPopupMenu.h"
#include "document/VELTADoc.h"
#include "document/file/DocumentFile.h"
#include "platform/FilePath.h"
#include "platform/qt/QtText.h"

#include <QCloseEvent>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>

using platform::Cp932ToQString;
using platform::QStringToCp932;

CChildFrame::CChildFrame(CMainFrame& frame, std::unique_ptr<CVELTADoc> document,
                         std::unique_ptr<BoardHosts> host)
    : m_frame(frame), m_pHost(std::move(host)), m_pDocument(std::move(document))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(QIcon(QPixmap::fromImage(DocumentIconImage(16, false))));
    m_pView = new CVELTAView(m_pDocument.get(), this);
    setWidget(m_pView);
    m_pView->SetFrame(this);
    m_pView->OnInitialUpdate();
    m_pPrintDialog = std::make_unique<CPrintDialogAdapter>(this, m_frame);
    m_pView->Print().SetPrintDialog(m_pPrintDialog.get());
    m_pHost->SetChildFrame(this);
    ShowTitle(m_pDocument->GetDocTitle());
    resize(640, 480);
}

CChildFrame::~CChildFrame()
{
    // The view observes the document: it goes first; the frame forgets the document.
    delete widget();
    if (m_frame.GetCurrentDoc() == m_pDocument.get())
        m_frame.SetCurrentDoc(nullptr);
    // The adapters leave the document's links before the document goes.
    m_pHost.reset();
}

void CChildFrame::ShowTitle(const std::string& title)
{
    setWindowTitle(Cp932ToQString(title));
    m_frame.UpdateCaption();
}

bool CChildFrame::IsStatusBarVisible() const
{
    return m_frame.statusBar()->isVisible();
}

QString CChildFrame::GetPaneText(int pane) const
{
    return m_frame.StatusPaneText(pane);
}

void CChildFrame::SetPaneText(int pane, const QString& text)
{
    m_frame.SetStatusPaneText(pane, text);
}

int CChildFrame::GetZoomPercent() const
{
    return m_frame.GetZoomPercent();
}

void CChildFrame::MakeDocumentCurrent()
{
    m_frame.SetCurrentDoc(m_pDocument.get());
}

void CChildFrame::RunCommand(int id)
{
    m_frame.OnCommand(id);
}

void CChildFrame::PostCommand(int id)
{
    QPointer<CMainFrame> frame = &m_frame;
    QMetaObject::invokeMethod(
        frame,
        [frame, id] {
            if (frame)
                frame->OnCommand(id);
        },
        Qt::QueuedConnection);
}

bool CChildFrame::PreparePopup(QMenu& menu)
{
    CMainFrame* frame = &m_frame;
    CGfxPopupMenu::UpdateCommandStates(&menu,
                                       [frame](int id, QAction* a) { return frame->UpdateCommand(id, a); });
    frame->MenuPainter().MakeOwnerDraw(&menu);
    return true;
}

void CChildFrame::ToggleCaption()
{
    CVELTAApp* app = GetApp();
    if (!app || app->GetProjectPath().empty())
        return;
    // The board's caption gives way to the project's, and back.
    m_frame.UpdateCaption(m_frame.windowTitle().startsWith(QStringLiteral("VELTA - ")));
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    if (!m_pDocument) {
        QMdiSubWindow::closeEvent(event);
        return;
    }
    // The project forgets the board even when the user keeps it open, as the project list did.
    if (CVELTAApp* app = GetApp())
        app->RemoveProjectDocument(m_pDocument->GetDocPathName());
    if (!m_pDocument->SaveModified()) {
        event->ignore();
        return;
    }
    m_pDocument->File().OnCloseDocument();
    QMdiSubWindow::closeEvent(event);
    if (event->isAccepted()) {
        // The frame looks at the remaining boards once this one is gone.
        CMainFrame* frame = &m_frame;
        QTimer::singleShot(0, frame, [frame] { frame->OnChildClosed(); });
        if (frame->GetCurrentDoc() == m_pDocument.get())
            frame->SetCurrentDoc(nullptr);
    }
}

void CChildFrame::changeEvent(QEvent* event)
{
    QMdiSubWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !m_pDocument)
        return;
    if (isMinimized()) {
        const std::string path = m_pDocument->GetDocPathName();
        if (!path.empty())
            m_pDocument->SetTitle(
                platform::PathToCp932(platform::Cp932ToPath(path).filename()).value_or(path));
    } else {
        m_pDocument->SetTitle(std::string());
        if (isMaximized())
            m_frame.SetCurrentDoc(m_pDocument.get());
    }
    m_frame.UpdateCaption();
}
