/*
 * Wraps one board document in an MDI sub-window that owns the document, its host adapters and its
 * view. The constructor builds the view over the document's session, attaches a print dialog and
 * hands the window to the host; the destructor takes them down view first and host before
 * document. Board menu commands are found in a fixed table of id, enable query and action, so the
 * main window can ask UpdateDocumentCommand and RunDocumentCommand and gets false for any id the
 * table lacks. Status panes, zoom, commands, pop-ups and caption requests from the view are passed
 * straight to the main window's ChildFrameCalls. Closing and minimising keep the project list, the
 * current session and the title in step with the document.
 */
#include "app/ChildFrame.h"

#include "app/CamCommands.h"
#include "app/ChildFrameCalls.h"
#include "app/CommandTable.h"
#include "app/CurrentProject.h"
#include "app/PrintDialogAdapter.h"
#include "app/ToolBarArt.h"
#include "app/VELTAView.h"
#include "app/ViewPrint.h"
#include "app/host/BoardHosts.h"
#include "document/VELTADoc.h"
#include "document/cam/CamInput.h"
#include "document/commands/BoardCommands.h"
#include "document/cutter/CutterEdit.h"
#include "document/drc/DesignRuleCheck.h"
#include "document/file/DocumentFile.h"
#include "document/holes/HoleChart.h"
#include "document/layers/LayerState.h"
#include "document/lists/BoardCleanUp.h"
#include "document/lists/PartLists.h"
#include "document/parts/PartCommands.h"
#include "document/select/Selection.h"
#include "platform/FilePath.h"
#include "platform/qt/QtText.h"

#include <QCloseEvent>
#include <QMenu>

using platform::Cp932ToQString;
using platform::QStringToCp932;

namespace {

// Menu commands the board document or a feature it hands out carries out, with the query that
// enables each (none: always enabled while a board is open).
struct DocumentCommand
{
    int id;
    // Null means the command is always enabled; UpdateDocumentCommand tests for null before
    // calling it.
    bool (*enabled)(CVELTADoc&);
    void (*run)(CVELTADoc&);
};

// Lambdas with no captures convert to the plain function pointers of the struct, which lets the
// table be constexpr. ID_PART_LIST, ID_CLEAN_UP and ID_HOLE_DATA share the selection's
// tool-command query for their enable state. ID_FILE_SAVE_AS calls DoSave with an empty path and
// true.
constexpr DocumentCommand kDocumentCommands[] = {
    {ID_MAKE_PART, [](CVELTADoc& d) { return d.PartEdit().CanMakePart(); },
     [](CVELTADoc& d) { d.PartEdit().OnMakePart(); }},
    {ID_EXPLODE_PART, [](CVELTADoc& d) { return d.PartEdit().CanExplodePart(); },
     [](CVELTADoc& d) { d.PartEdit().OnExplodePart(); }},
    {ID_MERGE_SPLIT_PART, [](CVELTADoc& d) { return d.PartEdit().CanMergeSplitPart(); },
     [](CVELTADoc& d) { d.PartEdit().OnMergeSplitPart(); }},
    {ID_RESET_PART_NUMBERS, [](CVELTADoc& d) { return d.PartEdit().CanResetPartNumbers(); },
     [](CVELTADoc& d) { d.PartEdit().OnResetPartNumbers(); }},
    {ID_WORK_AREA, nullptr, [](CVELTADoc& d) { d.Commands().OnWorkArea(); }},
    {ID_PART_MANAGER, nullptr, [](CVELTADoc& d) { d.Commands().OnPartManager(); }},
    {ID_NET_MANAGER, nullptr, [](CVELTADoc& d) { d.Commands().OnNetManager(); }},
    {ID_LAYER_SWAP, nullptr, [](CVELTADoc& d) { d.LayerStates().OnLayerSwap(); }},
    {ID_CONVERT_TO_LINE, [](CVELTADoc& d) { return d.Cutter().CanConvertToLine(); },
     [](CVELTADoc& d) { d.Cutter().OnConvertToLine(); }},
    {ID_PART_LIST, [](CVELTADoc& d) { return d.Select().OnUpdateToolCommand(); },
     [](CVELTADoc& d) { d.Lists().OnPartList(); }},
    {ID_CLEAN_UP, [](CVELTADoc& d) { return d.Select().OnUpdateToolCommand(); },
     [](CVELTADoc& d) { d.CleanUp().OnCleanUp(); }},
    {ID_HOLE_DATA, [](CVELTADoc& d) { return d.Select().OnUpdateToolCommand(); },
     [](CVELTADoc& d) { d.HoleCharts().OnHoleData(); }},
    {ID_DESIGN_RULE_CHECK, nullptr, [](CVELTADoc& d) { d.Drc().OnDesignRuleCheck(); }},
    {ID_CAM_DATA_OUTPUT, nullptr, [](CVELTADoc& d) { OnCamDataOutput(d); }},
    {ID_CAM_DATA_INPUT, nullptr, [](CVELTADoc& d) { d.CamIn().OnCamDataInput(); }},
    {ID_FILE_SAVE, nullptr, [](CVELTADoc& d) { d.File().DoFileSave(); }},
    {ID_FILE_SAVE_AS, nullptr, [](CVELTADoc& d) { d.File().DoSave(std::string(), true); }},
};

// Linear scan; the first row with a matching id wins, and null tells both callers that the id is
// not a document command.
const DocumentCommand* FindDocumentCommand(int id)
{
    for (const DocumentCommand& command : kDocumentCommands)
        if (command.id == id)
            return &command;
    return nullptr;
}

} // namespace

// Members are set in declaration order, so the host is taken before the document; both are moved
// in. The view is built on the document's session and becomes the sub-window's widget. It gets its
// frame before its initial update runs. The print dialog is owned by m_pPrintDialog and only lent
// to the view as a raw pointer.
CChildFrame::CChildFrame(ChildFrameCalls& frame, LayerSource& layers, CurrentProject& project,
                         std::unique_ptr<CVELTADoc> document, std::unique_ptr<BoardHosts> host)
    : m_frame(frame), m_project(project), m_pHost(std::move(host)), m_pDocument(std::move(document))
{
    // An accepted close destroys the frame, and with it the document it owns.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(QIcon(QPixmap::fromImage(DocumentIconImage(16, false))));
    m_pView = new CVELTAView(m_pDocument->Session(), this);
    setWidget(m_pView);
    m_pView->SetFrame(this);
    m_pView->OnInitialUpdate();
    m_pPrintDialog = std::make_unique<CPrintDialogAdapter>(this, layers);
    m_pView->Print().SetPrintDialog(m_pPrintDialog.get());
    m_pHost->SetWindow(this);
    ShowTitle(m_pDocument->GetDocTitle());
    resize(640, 480);
}

// After this body, members go in reverse declaration order: the print dialog, then the document,
// then the host pointer, which is already empty.
CChildFrame::~CChildFrame()
{
    // The view observes the document: it goes first; the frame forgets the document.
    delete widget();
    // Clears the main window's current session only when it is this board's, so closing another
    // board leaves the current one alone.
    if (m_pDocument && m_frame.GetCurrentSession() == &m_pDocument->Session())
        m_frame.SetCurrentSession(nullptr);
    // The adapters leave the document's links before the document goes.
    m_pHost.reset();
}

BoardSession& CChildFrame::Session() const
{
    return m_pDocument->Session();
}

// This is the same empty-title call that changeEvent makes for a restored or maximised window.
void CChildFrame::RefreshTitle()
{
    m_pDocument->SetTitle(std::string());
}

// Returns false and leaves enabled untouched for an id outside the table. Otherwise it sets
// enabled, which is true when the row has no query.
bool CChildFrame::UpdateDocumentCommand(int id, bool& enabled) const
{
    const DocumentCommand* command = FindDocumentCommand(id);
    if (!command)
        return false;
    enabled = !command->enabled || command->enabled(*m_pDocument);
    return true;
}

// Runs the row's action on the owned document; false leaves the id for the caller.
bool CChildFrame::RunDocumentCommand(int id)
{
    const DocumentCommand* command = FindDocumentCommand(id);
    if (!command)
        return false;
    command->run(*m_pDocument);
    return true;
}

// This and the next two methods forward to the document's file feature.
bool CChildFrame::IsNewBoardMarked() const
{
    return m_pDocument->File().IsNewBoardMarked();
}

void CChildFrame::SetNewBoardMark(bool marked)
{
    m_pDocument->File().SetNewBoardMark(marked);
}

void CChildFrame::AutoSave()
{
    m_pDocument->File().AutoSave();
}

// Converts the CP932 title for Qt, then has the main window rebuild its caption for the active
// board, not its menu-bar form.
void CChildFrame::ShowTitle(const std::string& title)
{
    setWindowTitle(Cp932ToQString(title));
    m_frame.UpdateCaption(false);
}

// The status bar, its panes and the zoom step belong to the main window; the frame only forwards
// them.
bool CChildFrame::IsStatusBarVisible() const
{
    return m_frame.IsStatusBarVisible();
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

// Makes this board the one whose layers the main window answers for.
void CChildFrame::MakeDocumentCurrent()
{
    m_frame.SetCurrentSession(&m_pDocument->Session());
}

void CChildFrame::RunCommand(int id)
{
    m_frame.OnCommand(id);
}

void CChildFrame::PostCommand(int id)
{
    m_frame.PostCommand(id);
}

// Always reports true once the main window has set the menu's item states and look.
bool CChildFrame::PreparePopup(QMenu& menu)
{
    m_frame.PreparePopupMenu(menu);
    return true;
}

void CChildFrame::ToggleCaption()
{
    m_frame.ToggleCaption();
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    // A frame that no longer holds a document closes as a plain sub-window.
    if (!m_pDocument) {
        QMdiSubWindow::closeEvent(event);
        return;
    }
    // The project forgets the board even when the user keeps it open, as the project list did.
    m_project.RemoveProjectDocument(m_pDocument->GetDocPathName());
    // When SaveModified returns false, the event is ignored and the window stays open.
    if (!m_pDocument->SaveModified()) {
        event->ignore();
        return;
    }
    // The document's close handling runs before the base handler decides the event.
    m_pDocument->File().OnCloseDocument();
    QMdiSubWindow::closeEvent(event);
    // Only an accepted close reports BoardClosed. The document is still owned here, so its session
    // reference is valid for the call.
    if (event->isAccepted())
        m_frame.BoardClosed(m_pDocument->Session());
}

void CChildFrame::changeEvent(QEvent* event)
{
    QMdiSubWindow::changeEvent(event);
    // Only window-state changes are handled, and only while a document is held.
    if (event->type() != QEvent::WindowStateChange || !m_pDocument)
        return;
    // When minimised, the title becomes the file name alone; for example, boards/a.pcb gives
    // a.pcb. If converting back to CP932 fails, value_or keeps the full path. A document with an
    // empty path keeps its title.
    if (isMinimized()) {
        const std::string path = m_pDocument->GetDocPathName();
        if (!path.empty())
            m_pDocument->SetTitle(
                platform::PathToCp932(platform::Cp932ToPath(path).filename()).value_or(path));
    } else {
        // When restored or maximised, the title is remade from an empty string, as RefreshTitle
        // does; a maximised frame also becomes the current session.
        m_pDocument->SetTitle(std::string());
        if (isMaximized())
            m_frame.SetCurrentSession(&m_pDocument->Session());
    }
    // The caption is rebuilt after every state change, including a minimise with an empty path.
    m_frame.UpdateCaption(false);
}
