/*
 * Runs the application object: a single-instance start that hands a file or shell command to a
 * copy already running, the current project and the boards it lists, opening boards into child
 * windows of the main frame, and the recent board and project lists kept in the profile. Every
 * board opens through OpenDocumentFile. It reuses a window already showing the same file, builds
 * the document's hosts, and adds the path to the recent list only after a successful open, using
 * m_nOpening and m_pendingRecent. While a project opens, m_bOpeningProject keeps its boards out of
 * the recent-file list. Messages from later starts are answered at once and carried out later on
 * zero-delay timers.
 */
#include "app/VELTAApp.h"

#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "app/ProjectDialogHost.h"
#include "app/ShellRegistration.h"
#include "app/SingleInstance.h"
#include "app/VELTAView.h"
#include "app/ViewCommands.h"
#include "app/host/BoardHosts.h"
#include "dialogs/DlgProject.h"
#include "dialogs/OptSheet.h"
#include "document/VELTADoc.h"
#include "document/file/DocumentFile.h"
#include "document/nets/NetBinding.h"
#include "document/tables/OutputSections.h"
#include "libui/QtItemDialogs.h"
#include "platform/Cp932.h"
#include "platform/FilePath.h"
#include "platform/J.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QProcess>
#include <QTimer>
#include <QUrl>

#include <filesystem>
#include <utility>

using platform::Cp932ToQString;
using platform::QStringToCp932;

namespace {

// Only the tail of `text` is lowered, so `suffix` must be given in lower case. For example,
// "A.VPJ" against ".vpj" lowers ".VPJ" to ".vpj" and matches. A text shorter than the suffix never
// matches.
bool EndsWithNoCase(const std::string& text, const char* suffix)
{
    const std::string s = suffix;
    return text.size() >= s.size() && platform::ToLowerAscii(text.substr(text.size() - s.size())) == s;
}

std::filesystem::path ToPath(const std::string& cp932)
{
    return platform::Cp932ToPath(cp932);
}

// Two names of one board file.
bool SamePath(const std::string& a, const std::string& b)
{
    // Equal strings match without touching the disk. Otherwise the filesystem decides, and the
    // error_code overload makes a missing or unreadable file count as different instead of
    // throwing.
    if (a == b)
        return true;
    std::error_code ec;
    return !a.empty() && !b.empty() && std::filesystem::equivalent(ToPath(a), ToPath(b), ec);
}

std::string AbsolutePath(const QString& path)
{
    // A relative path resolves against this process's current folder; a path that CP932 cannot
    // hold becomes an empty string.
    return QStringToCp932(QFileInfo(path).absoluteFilePath()).value_or(std::string());
}

// The folder a file dialog starts in: "Sheet"/"WorkFolder" unless empty or a single separator.
QString WorkFolder()
{
    const std::string folder = platform::GetProfile().GetString("Sheet", "WorkFolder");
    if (folder.empty() || folder == "\\" || folder == "/")
        return {};
    return Cp932ToQString(folder);
}

} // namespace

CVELTAApp::CVELTAApp() = default;

// The frame is released before the item dialogs are unregistered. The global pointer is cleared
// only while it still refers to this object's dialogs, so dialogs set by anyone else stay in
// place.
CVELTAApp::~CVELTAApp()
{
    m_pFrame.reset();
    if (GetItemDialogs() == m_pItemDialogs.get())
        SetItemDialogs(nullptr);
}

std::optional<int> CVELTAApp::InitInstance(const QStringList& arguments)
{
    // The product name and " Class" name the single instance.
    m_strInstanceName = "VELTA Class";

    // "/dde" (any case) or "-dde" switches to shell mode and takes the next argument as the
    // command. The first other argument not starting with '-' is the file, and later ones are
    // ignored. For example, "a.vbd b.vbd" opens only "a.vbd".
    bool dde = false;
    QString ddeCommand;
    QString file;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg.compare("/dde", Qt::CaseInsensitive) == 0 || arg == "-dde") {
            dde = true;
            if (i + 1 < arguments.size())
                ddeCommand = arguments[++i];
        } else if (file.isEmpty() && !arg.startsWith('-')) {
            file = arg;
        }
    }

    m_pInstance = std::make_unique<CSingleInstance>(QString::fromStdString(m_strInstanceName));
    // Acquire fails when another process already holds the instance name; the exit code 0 is
    // returned after sending.
    if (!m_pInstance->Acquire()) {
        // A later start: hand over the file (as a full path: the first instance has its own
        // current folder) or the shell command, and end.
        InstanceMessage message;
        if (dde && !ddeCommand.isEmpty()) {
            message.code = COPYDATA_COMMAND;
            message.data = QStringToCp932(ddeCommand).value_or(std::string());
        } else {
            message.code = COPYDATA_OPEN;
            message.data = file.isEmpty() ? std::string() : AbsolutePath(file);
            // The open payload always ends in a NUL byte, so a start with no file sends just that
            // byte.
            message.data.push_back('\0');
        }
        m_pInstance->Send(message);
        return 0;
    }
    // From here on, messages of later starts reach OnCopyData.
    m_pInstance->handler = [this](const InstanceMessage& message) { return OnCopyData(message); };

    platform::Profile& profile = platform::GetProfile();
    // The list lengths come from "Sheet"/"FMRU" and "Sheet"/"PMRU", 16 when unset; the lists are
    // read from the profile at once.
    m_pRecentFiles = std::make_unique<CRecentFileList>("Recent File List", "File%d",
                                                       profile.GetInt("Sheet", "FMRU", 16), 60);
    m_pRecentFiles->ReadList();
    m_pRecentProjects = std::make_unique<CRecentFileList>("Project File List", "File%d",
                                                          profile.GetInt("Sheet", "PMRU", 16), 60);
    m_pRecentProjects->ReadList();

    // Item edits show the library's dialogs.
    m_pItemDialogs = std::make_unique<QtItemDialogs>();
    SetItemDialogs(m_pItemDialogs.get());

    m_pFrame = std::make_unique<CMainFrame>(*this, *this, *this);

    if (profile.GetInt("Settings", "Shell", 1) != 0)
        RegisterShellFileTypes(QCoreApplication::applicationFilePath());

    const bool shiftHeld = QApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
    const std::string path = file.isEmpty() ? std::string() : AbsolutePath(file);
    // In shell mode the command runs on a zero-delay timer, i.e. after the event loop starts and
    // the window is shown, and start-up reports that the window is up.
    if (dde) {
        m_pFrame->ShowAtStartup(shiftHeld);
        if (!ddeCommand.isEmpty()) {
            const std::string command = QStringToCp932(ddeCommand).value_or(std::string());
            QTimer::singleShot(0, this, [this, command] { OnDDECommand(command); });
        }
        return std::nullopt;
    }
    // A board named on the command line opens before the window shows, and a failure ends the
    // program. Project files skip this step and open after the window is up.
    if (!path.empty() && !EndsWithNoCase(path, ".vpj")) {
        // A file that does not open has been reported by the document; the program ends without
        // a window, as it does when the user closes it.
        if (!OpenDocumentFile(path))
            return 0;
    }
    m_pFrame->ShowAtStartup(shiftHeld);

    m_pRecentProjects->ReadList();
    const std::string firstProject =
        m_pRecentProjects->GetCount() > 0 ? m_pRecentProjects->GetEntry(0) : std::string();
    // A project path becomes current and opens. If it gives no board window, the most recent
    // project becomes current without being opened.
    if (EndsWithNoCase(path, ".vpj")) {
        m_strProjectPath = path;
        OpenCurrentProject();
        if (m_pFrame->Children().empty())
            m_strProjectPath = firstProject;
    } else if (EndsWithNoCase(path, ".vbd")) {
        OpenDocumentFile(path);
        m_strProjectPath = firstProject;
    } else if (path.empty()) {
        m_strProjectPath = firstProject;
        if (profile.GetInt("Sheet", "AutoLoad", 1) != 0)
            OpenCurrentProject();
    }
    return std::nullopt;
}

void CVELTAApp::ExitInstance()
{
    // Only the project list is written here; the board list is written on each change.
    if (m_pRecentProjects)
        m_pRecentProjects->WriteList();
    m_pInstance.reset();
}

// ---------------------------------------------------------------------------------------------
// Projects

std::string CVELTAApp::GetProjectFolder() const
{
    // Only '/' is searched. For example, "C:/w/p.vpj" gives "C:/w/", while a path with no '/'
    // gives an empty folder.
    const std::size_t slash = platform::FindLastByte(m_strProjectPath, '/');
    return slash == std::string::npos ? std::string() : m_strProjectPath.substr(0, slash + 1);
}

void CVELTAApp::OpenCurrentProject()
{
    if (m_strProjectPath.empty())
        return;
    // All open boards close first, so the project's boards replace them. The flag stays set for
    // the whole open.
    m_bOpeningProject = true;
    m_pFrame->CloseAllBoards();
    ProjectWorks works;
    const int count = ReadProjectFile(ToPath(m_strProjectPath), works);
    // A count of 0 or less leaves the list of project boards and the recent list as they were. The
    // project enters the recent list only if at least one board window exists afterwards.
    if (count > 0) {
        m_pRecentProjects->ReadList();
        m_openProjectDocs.clear();
        const std::string folder = GetProjectFolder();
        for (int i = 0; i < count; ++i) {
            // Board names in the project file are relative to the project's folder.
            const std::string path = folder + works[static_cast<std::size_t>(i)].boardFile;
            m_openProjectDocs.push_back(path);
            OpenBoardFile(path);
        }
        if (!m_pFrame->Children().empty()) {
            m_pRecentProjects->Add(m_strProjectPath);
            m_pRecentProjects->WriteList();
        }
    }
    m_bOpeningProject = false;
}

// The failed open has already closed every board. If there was no previous project,
// OpenCurrentProject returns at once and no board is left open.
void CVELTAApp::OpenProjectWithFallback(const std::string& path)
{
    const std::string previous = m_strProjectPath;
    m_strProjectPath = path;
    OpenCurrentProject();
    if (m_pFrame->Children().empty()) {
        m_strProjectPath = previous;
        OpenCurrentProject();
    }
}

void CVELTAApp::OpenBoardFile(const std::string& path)
{
    if (!path.empty())
        OpenDocumentFile(path);
}

CVELTADoc* CVELTAApp::OpenDocumentFile(const std::string& path)
{
    if (path.empty())
        return nullptr;
    // A window already showing the same file is activated instead of opening a second copy; the
    // recent list is left untouched.
    for (CChildFrame* child : m_pFrame->Children()) {
        if (SamePath(child->GetDocument()->GetDocPathName(), path)) {
            m_pFrame->MdiArea()->setActiveSubWindow(child);
            return child->GetDocument();
        }
    }
    auto document = std::make_unique<CVELTADoc>();
    auto host = MakeHosts(*document);
    // The path enters the recent-file list once the board is open: an open that fails (or an
    // empty file whose new design is cancelled) leaves the list alone.
    const std::optional<std::string> outerPending = std::exchange(m_pendingRecent, std::nullopt);
    ++m_nOpening;
    const bool opened = document->File().OnOpenDocument(path);
    --m_nOpening;
    std::optional<std::string> recent = std::exchange(m_pendingRecent, outerPending);
    if (!opened)
        return nullptr;
    // The new window takes ownership of the document and its hosts.
    CVELTADoc* doc = ShowDocument(std::move(document), std::move(host));
    if (recent)
        AddToRecentFileList(*recent);
    return doc;
}

CVELTADoc* CVELTAApp::OnFileNew()
{
    auto document = std::make_unique<CVELTADoc>();
    auto host = MakeHosts(*document);
    // On Cancel the document and hosts are dropped and no window is made.
    if (!document->File().OnNewDocument())
        return nullptr;
    return ShowDocument(std::move(document), std::move(host));
}

std::unique_ptr<BoardHosts> CVELTAApp::MakeHosts(CVELTADoc& document)
{
    CMainFrame& frame = *m_pFrame;
    return std::make_unique<BoardHosts>(
        BoardHosts::Windows{frame, frame, frame.LayerCombo(), frame, frame, frame},
        BoardHosts::Application{*this, *this, *this}, document);
}

CVELTADoc* CVELTAApp::ShowDocument(std::unique_ptr<CVELTADoc> document, std::unique_ptr<BoardHosts> host)
{
    CVELTADoc* doc = document.get();
    auto* child = new CChildFrame(*m_pFrame, *m_pFrame, *this, std::move(document), std::move(host));
    m_pFrame->AddChild(child);
    // A nonzero DispMax setting shows each new board maximized.
    if (COptSheet::DispMax(platform::GetProfile()) != 0)
        child->showMaximized();
    if (auto* view = dynamic_cast<ViewCommands*>(child->GetView()))
        view->ShowStoredView();
    if (child->GetView())
        child->GetView()->setFocus();
    return doc;
}

bool CVELTAApp::IsProjectDocument(const std::string& path) const
{
    if (path.empty())
        return false;
    // Paths compare without regard to case; an empty path never matches.
    for (const std::string& doc : m_openProjectDocs)
        if (platform::MbsICmp(doc, path) == 0)
            return true;
    return false;
}

void CVELTAApp::RemoveProjectDocument(const std::string& path)
{
    if (path.empty())
        return;
    // Only the first match is removed, and the return comes right after erase so the invalidated
    // iterator is not advanced.
    for (auto it = m_openProjectDocs.begin(); it != m_openProjectDocs.end(); ++it) {
        if (platform::MbsICmp(*it, path) == 0) {
            m_openProjectDocs.erase(it);
            return;
        }
    }
}

bool CVELTAApp::FindProjectWork(ProjectWork& out, const std::string& boardName) const
{
    // The project file is read again on each call, so the answer follows the file on disk.
    // `boardName` is matched against the names as written there, relative to the project folder.
    if (m_strProjectPath.empty())
        return false;
    ProjectWorks works;
    const int count = ReadProjectFile(ToPath(m_strProjectPath), works);
    for (int i = 0; i < count; ++i) {
        if (platform::MbsICmp(works[static_cast<std::size_t>(i)].boardFile, boardName) == 0) {
            out = works[static_cast<std::size_t>(i)];
            return true;
        }
    }
    return false;
}

void CVELTAApp::SaveProjectBoards()
{
    // Runs only when "Tool"/"AutoSave" is nonzero and a project is current. It saves only open,
    // modified boards that the project file lists.
    if (platform::GetProfile().GetInt("Tool", "AutoSave", 0) == 0 || m_strProjectPath.empty())
        return;
    ProjectWorks works;
    const int count = ReadProjectFile(ToPath(m_strProjectPath), works);
    const std::string folder = GetProjectFolder();
    for (int i = 0; i < count; ++i) {
        const std::string path = folder + works[static_cast<std::size_t>(i)].boardFile;
        for (CChildFrame* child : m_pFrame->Children()) {
            CVELTADoc* doc = child->GetDocument();
            if (platform::MbsICmp(doc->GetDocPathName(), path) == 0 && doc->IsModified())
                doc->File().DoSave(doc->GetDocPathName(), true);
        }
    }
}

std::optional<std::string> CVELTAApp::PromptProjectFileName(const std::string& proposed, bool open,
                                                            bool useWorkFolder)
{
    const QString filter =
        QString::fromUtf8("基板ファイル (*.vbd);;プロジェクトファイル (*.vpj);;すべてのファイル (*)");
    QString start = Cp932ToQString(proposed);
    // A relative proposed name is placed under the work folder; "vbd" is appended when the user
    // types no suffix.
    if (useWorkFolder && QFileInfo(start).isRelative() && !WorkFolder().isEmpty())
        start = QDir(WorkFolder()).filePath(start);
    QFileDialog dialog(m_pFrame.get(),
                       open ? QString::fromUtf8("開く") : QString::fromUtf8("名前を付けて保存"), start,
                       filter);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("vbd");
    if (!proposed.empty())
        dialog.selectFile(start);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // A chosen name that CP932 cannot hold yields none, the same as Cancel.
    return QStringToCp932(dialog.selectedFiles().front());
}

void CVELTAApp::OpenChosenFiles(const QStringList& names)
{
    for (const QString& name : names) {
        // The project opens first because it closes every open board; the chosen boards then open
        // beside it.
        if (name.endsWith(".vpj", Qt::CaseInsensitive)) {
            m_strProjectPath = AbsolutePath(name);
            OpenCurrentProject();
            break; // later projects are ignored
        }
    }
    for (const QString& name : names)
        if (name.endsWith(".vbd", Qt::CaseInsensitive))
            OpenDocumentFile(AbsolutePath(name));
}

void CVELTAApp::OnFileOpen()
{
    QFileDialog dialog(
        m_pFrame.get(), QString::fromUtf8("開く"), WorkFolder(),
        QString::fromUtf8(
            "基板ファイル (*.vbd *.VBD);;プロジェクトファイル (*.vpj *.VPJ);;すべてのファイル (*)"));
    // Several existing files may be chosen at once.
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (dialog.exec() == QDialog::Accepted)
        OpenChosenFiles(dialog.selectedFiles());
}

void CVELTAApp::OpenTextFile(const std::string& path)
{
    const QString file = Cp932ToQString(path);
    std::string editor = platform::GetProfile().GetString("Tool", "Editor");
    // "Notepad.exe" in any case counts as no editor, so the system's handler for the file is used.
    if (platform::MbsICmp(editor, "Notepad.exe") == 0)
        editor.clear();
    if (editor.empty()) {
        if (QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
            return;
    } else {
        // The editor command runs as a list of words, "%f" replaced by the path (or the path added).
        QStringList words = QProcess::splitCommand(Cp932ToQString(editor));
        bool placed = false;
        for (QString& word : words)
            if (word.contains("%f")) {
                word.replace("%f", file);
                placed = true;
            }
        if (!placed)
            words << file;
        if (!words.isEmpty() && QProcess::startDetached(words.front(), words.mid(1)))
            return;
    }
    // Shown through the message service, as every other box of the program is.
    AfxMessageBox(_J("プログラムを実行できません"), MB_OK | MB_ICONSTOP);
}

void CVELTAApp::OnFilePrintSetup()
{
    // The dialog edits a local printer object; after OK, every open board reloads its print
    // settings.
    QPrinter printer;
    QPageSetupDialog dialog(&printer, m_pFrame.get());
    if (dialog.exec() != QDialog::Accepted)
        return;
    for (CChildFrame* child : m_pFrame->Children())
        child->GetDocument()->OutputSettings().LoadPrintSettings();
}

// ---------------------------------------------------------------------------------------------
// Recent lists

void CVELTAApp::AddToRecentFileList(const std::string& path)
{
    // Boards a project opens stay out of the list.
    if (m_bOpeningProject)
        return;
    // During an open the path is only recorded, and OpenDocumentFile adds it once the board is
    // shown. A second call during the same open replaces the first.
    if (m_nOpening > 0) {
        m_pendingRecent = path;
        return;
    }
    const std::string entry = path; // the list is read again below
    // The list is read again before adding, so entries written to the profile since the last read
    // are kept.
    m_pRecentFiles->ReadList();
    m_pRecentFiles->Add(entry);
    m_pRecentFiles->WriteList();
}

void CVELTAApp::OpenRecentFile(int index)
{
    m_pRecentFiles->ReadList();
    // The index is checked against the list as just re-read; an index out of range does nothing.
    if (index < 0 || index >= m_pRecentFiles->GetCount())
        return;
    // A copy: opening the board reads and writes the list again.
    const std::string path = m_pRecentFiles->GetEntry(index);
    if (OpenDocumentFile(path))
        return;
    // The list is read again before removing the failed entry, because the open may have written
    // it.
    m_pRecentFiles->ReadList();
    m_pRecentFiles->Remove(path);
    m_pRecentFiles->WriteList();
}

void CVELTAApp::ClearRecentList(bool projects)
{
    CRecentFileList& list = projects ? *m_pRecentProjects : *m_pRecentFiles;
    list.Clear();
    list.WriteList();
}

void CVELTAApp::ResizeRecentList(bool projects, int size)
{
    CRecentFileList& list = projects ? *m_pRecentProjects : *m_pRecentFiles;
    // The current entries are written first, so the re-read under the new size starts from them.
    list.WriteList();
    list.SetSize(size);
    list.ReadList();
    list.WriteList();
}

void CVELTAApp::WriteRecentList(bool projects)
{
    (projects ? *m_pRecentProjects : *m_pRecentFiles).WriteList();
}

// ---------------------------------------------------------------------------------------------
// Messages of a second start and of the shell

void CVELTAApp::BringToFront()
{
    // A minimized window is restored before it is raised and activated.
    if (m_pFrame->isMinimized())
        m_pFrame->showNormal();
    m_pFrame->show();
    m_pFrame->raise();
    m_pFrame->activateWindow();
}

int CVELTAApp::OnCopyData(const InstanceMessage& message)
{
    switch (message.code) {
    // A ping always answers 1, a project query answers 1 only while a project is current, and
    // unknown codes answer 0.
    case COPYDATA_PING:
        return 1;
    case COPYDATA_PROJECT:
        return m_strProjectPath.empty() ? 0 : 1;
    case COPYDATA_OPEN: {
        BringToFront();
        // Paths with neither ".vbd" nor ".vpj" are ignored after the reply, though 1 is still
        // returned.
        const std::string path = CopyDataPath(message.data);
        // The sender waits for the answer only; the board opens once it has it.
        QTimer::singleShot(0, this, [this, path] {
            if (EndsWithNoCase(path, ".vbd"))
                OpenDocumentFile(path);
            else if (EndsWithNoCase(path, ".vpj"))
                OpenProjectWithFallback(path);
        });
        return 1;
    }
    case COPYDATA_COMMAND: {
        // The command is checked now so the sender gets 0 for one that does not parse; a copy runs
        // later.
        if (!ParseShellCommand(message.data))
            return 0;
        const std::string command = message.data;
        QTimer::singleShot(0, this, [this, command] { OnDDECommand(command); });
        return 1;
    }
    default:
        return 0;
    }
}

bool CVELTAApp::OnDDECommand(const std::string& command)
{
    const std::optional<ShellCommand> parsed = ParseShellCommand(command);
    if (!parsed)
        return false;
    if (parsed->kind == ShellCommandKind::Open) {
        // An open command without a path counts as handled.
        if (parsed->path.empty())
            return true;
        BringToFront();
        if (EndsWithNoCase(parsed->path, ".vpj")) {
            OpenProjectWithFallback(parsed->path);
            return true;
        }
        // A board opened from the shell while no project is current makes the most recent project
        // current, without opening it.
        if (OpenDocumentFile(parsed->path) && EndsWithNoCase(parsed->path, ".vbd") &&
            m_strProjectPath.empty()) {
            m_pRecentProjects->ReadList();
            if (m_pRecentProjects->GetCount() > 0)
                m_strProjectPath = m_pRecentProjects->GetEntry(0);
        }
        return true;
    }
    // Print and print-to: open the board and print it without the print dialog.
    CVELTADoc* doc = OpenDocumentFile(parsed->path);
    if (!doc)
        return false;
    // Printing needs the board's view to support the view commands; otherwise the command fails.
    for (CChildFrame* child : m_pFrame->Children())
        if (child->GetDocument() == doc)
            if (auto* view = dynamic_cast<ViewCommands*>(child->GetView())) {
                view->PrintDirect();
                return true;
            }
    return false;
}

// ---------------------------------------------------------------------------------------------
// The project dialog

void CVELTAApp::OnProject()
{
    m_pFrame->MarkActiveDocument(false);
    CProjectDialogHost host(*this, *this, *this);
    CDlgProject dialog(host, m_pFrame.get());
    const bool accepted = dialog.DoModal() == QDialog::Accepted;
    m_pFrame->MarkActiveDocument(true);
    // "全部開く" may have closed and opened boards: the active board is asked for again.
    CVELTADoc* doc = m_pFrame->ActiveDocument();
    if (accepted) {
        // The first entry of the project history is read straight from the profile.
        const std::string first = platform::GetProfile().GetString("Project File List", "File1");
        if (!first.empty())
            m_strProjectPath = first;
        if (doc)
            doc->Nets().ReloadNetFile(true);
    }
    // After OK the active board reloads its net file with true and then, as in every case, with
    // false.
    if (doc)
        doc->Nets().ReloadNetFile(false);
}
