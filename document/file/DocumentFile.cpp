// Creating, opening and saving a board: which settings file belongs to it, the backup of the file
// being replaced, the settings file carried along into a new folder, and the file times.

#include "document/file/DocumentFile.h"

#include "document/BoardFileSupport.h"
#include "document/FileLock.h"
#include "document/ProgramFolder.h"
#include "document/StepCheck.h"
#include "document/VELTADoc.h"
#include "document/board/Board.h"
#include "document/file/BoardFileIO.h"
#include "document/host/DocumentHost.h"
#include "document/host/WaitCursor.h"
#include "document/nets/NetBinding.h"
#include "document/parts/PlacedParts.h"
#include "document/select/Selection.h"
#include "document/tables/BoardTables.h"
#include "document/tables/OutputSections.h"
#include "document/tables/SettingFileChoices.h"
#include "document/toolbar/ToolBarState.h"
#include "document/undo/UndoStore.h"
#include "model/items/Text.h"
#include "model/sheet/Sheet.h"
#include "platform/Archive.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/FileErrorReason.h"
#include "platform/FilePath.h"
#include "platform/J.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace docfile;

namespace {

// The document asks the main window to stop its auto-save timer with this message (WM_USER + 3).
constexpr unsigned kMsgAutoSave = 1027;

std::string FirstLine(const fs::path& file, bool& empty)
{
    empty = true;
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::string();
    char buf[256];
    ssize_t n;
    do
        n = ::read(fd, buf, sizeof buf);
    while (n < 0 && errno == EINTR);
    ::close(fd);
    if (n <= 0)
        return std::string();
    empty = false;
    return std::string(buf, static_cast<std::size_t>(n));
}

// Copies src to dst unless dst exists; never leaves a partial dst.
bool CopyNoOverwrite(const fs::path& src, const fs::path& dst)
{
    std::error_code ec;
    if (fs::exists(dst, ec))
        return false;
    std::string name = dst.filename().string();
    name.insert(name.begin(), '.');
    name += ".copy";
    name += std::to_string(::getpid());
    const fs::path temp = dst.parent_path() / name;
    try {
        std::unique_ptr<CArchive> in = CArchive::OpenFile(src, CArchive::load);
        std::unique_ptr<CArchive> out = CArchive::OpenFile(temp, CArchive::store);
        out->Write(in->Data().data(), in->Data().size());
        out->Close();
    } catch (const ArchiveError&) {
        ::unlink(temp.c_str());
        return false;
    }
    // A link fails rather than replace a file that appeared meanwhile.
    const bool linked = ::link(temp.c_str(), dst.c_str()) == 0;
    ::unlink(temp.c_str());
    return linked;
}

// A board that has opened becomes the frame's current board and fills its combos; never before,
// since a board that fails to open is deleted. A board window starts in line input: it draws with
// the line aperture of its settings file from the first click on, the tool combo showing it.
void ShowOpenedBoard(CVELTADoc& doc)
{
    doc.GetBoard().SetCurrentTurret(doc.GetBoard().GetDefaultLineTurret());
    doc.ToolBar().FillLayerCombo(false);
    doc.ToolBar().FillTurretCombo(true);
    if (MainFrameHost* frame = doc.HostLinks().mainFrame.Get())
        frame->SetCurrentSession(&doc.Session());
}

} // namespace

void DocumentFile::SetPathName(const std::string& path, bool addToRecent)
{
    m_doc.SetPathName(path);
    m_doc.SetTitle(ToCp932(ToPath(path).filename()));
    // With a project open its boards are reached through the project, not the recent list.
    ProjectHost* project = m_doc.HostLinks().project.Get();
    if (addToRecent && m_doc.HostLinks().boardFile.Get() && !(project && project->IsProjectOpen()))
        m_doc.HostLinks().boardFile.Get()->AddToRecentFileList(path);
}

bool DocumentFile::OnNewDocument()
{
    std::string folder;
    if (!m_doc.GetDocPathName().empty())
        folder = ToCp932(ToPath(m_doc.GetDocPathName()).parent_path());
    else
        m_doc.GetBoard().GetSettingFile().SetPath(CBoardSettingFile::InstalledMasterPath());

    const bool mark =
        !(m_doc.HostLinks().boardFile.Get() && m_doc.HostLinks().boardFile.Get()->IsAnyDocumentMarked());
    if (mark)
        m_bNewBoard = 1;
    NewDesignChoice choice;
    choice.folder = folder;
    choice.files = m_doc.Tables().FileAccess();
    if (!m_doc.HostLinks().boardFile.Get() || !m_doc.HostLinks().boardFile.Get()->RunNewDesignDialog(choice))
        return false;
    if (mark)
        m_doc.HostLinks().boardFile.Get()->MarkActiveDocument(true);
    m_doc.SetFolder(choice.folder);
    // The size written and the settings loaded come from one reading of the file.
    const CBoardSettingFile::ReadOnce readOnce;
    m_doc.GetBoard().GetSettingFile().SetPath(ToPath(choice.settingFile));
    m_doc.GetBoard().SetBoardSize(choice.size);
    m_doc.GetBoard().SetUserOrigin(choice.origin);
    m_doc.Tables().WriteSheetSize();
    m_doc.OutputSettings().LoadPrintSettings();
    m_doc.BoardIO().LoadSettings();
    ShowOpenedBoard(m_doc);

    m_doc.SetModifiedFlag(false);
    m_doc.Undo().ResetEditCount();
    const std::time_t now = platform::GetClock().Now();
    for (int which = 0; which < 3; ++which)
        m_doc.GetBoard().SetFileTime(which, now);
    // A board not yet saved is named after the program with a running number, so its window and
    // the window list tell new boards apart.
    static int untitledCount = 0;
    if (m_doc.GetDocTitle().empty())
        m_doc.SetTitle("VELTA" + std::to_string(++untitledCount));
    return true;
}

bool DocumentFile::OnOpenDocument(const std::string& path)
{
    const fs::path file = ToPath(path);
    if (std::string reason; !CanRead(file, reason)) {
        ReportFileError(FileError::Open, path, reason);
        return false;
    }
    ProjectHost* project = m_doc.HostLinks().project.Get();
    const fs::path folder = file.parent_path();
    m_doc.Nets().SetProjectNetList(false);

    std::vector<std::string> names;
    std::optional<ProjectWorkEntry> work;
    if (project && project->IsProjectOpen())
        work = project->FindProjectWork(ToCp932(file.filename()));
    if (work) {
        m_doc.Nets().SetProjectNetList(work->useNetList && !work->netFile.empty());
        m_doc.GetProjectWork() = ProjectWork{work->boardFile, work->netFile, work->partFile};
        std::error_code ec;
        if (!work->settingFile.empty() && fs::is_regular_file(folder / ToPath(work->settingFile), ec))
            names.push_back(work->settingFile);
    }
    // A project entry that names no settings file of the folder leaves the board to the folder's
    // own, as outside a project: the save takes the folder's first one whenever the settings in use
    // lie elsewhere, so a board opened on the master beside its own settings would change its
    // layer stack at its first save, after writing its parts' layers for the master's.
    if (names.empty())
        names = FindSettingFiles(folder);
    if (names.empty()) {
        m_doc.GetBoard().GetSettingFile().SetPath(CBoardSettingFile::InstalledMasterPath());
        AfxMessageBox(_J("基板設計ファイルが見つかりません"));
    } else if (names.size() == 1) {
        m_doc.GetBoard().GetSettingFile().SetPath(folder / ToPath(names.front()));
    } else {
        SettingFileChoice choice;
        choice.folder = ToCp932(folder);
        choice.names = names;
        choice.files = m_doc.Tables().FileAccess();
        if (!m_doc.HostLinks().boardFile.Get() ||
            !m_doc.HostLinks().boardFile.Get()->RunSettingFileDialog(choice) || choice.chosen < 0 ||
            choice.chosen >= static_cast<int>(names.size()))
            return false;
        m_doc.GetBoard().GetSettingFile().SetPath(folder /
                                                  ToPath(names[static_cast<std::size_t>(choice.chosen)]));
    }

    if (platform::FileTimes times; platform::GetClock().GetFileTimes(file, times)) {
        if (IsReadOnly(file) && m_doc.HostLinks().boardFile.Get() &&
            m_doc.HostLinks().boardFile.Get()->TakeAutoSaveFlag())
            AfxMessageBox(_J("読み込み専用ファイルは自動保存の対象外です"));
        m_doc.GetBoard().SetFileTime(0, times.lastWrite);
        m_doc.GetBoard().SetFileTime(1, times.lastAccess);
        m_doc.GetBoard().SetFileTime(2, times.creation);
    }

    m_doc.SetModifiedFlag(true);
    bool ok = false;
    {
        WaitCursor wait(m_doc.HostLinks().mainFrame.Get());
        bool empty = true;
        const std::string line = FirstLine(file, empty);
        if (empty) {
            // An empty file becomes a new board, set up through the new design dialog.
            wait.End();
            SetPathName(path, true);
            return OnNewDocument();
        }
        if (line.compare(0, 5, "VELTA") != 0) {
            // Any other file given a board's name: the user hears why nothing opens.
            wait.End();
            ReportFileError(FileError::Open, path, _J("基板ファイルではありません"));
            return false;
        }
        const FileLock lock(file, false);
        if (!lock.Held()) {
            ReportFileError(FileError::Open, path, lock.Reason());
            return false;
        }
        try {
            std::unique_ptr<CArchive> ar = CArchive::OpenFile(file, CArchive::load);
            ar->SetDocument(&m_doc.GetBoard());
            ok = m_doc.BoardIO().ReadBoardFile(*ar);
        } catch (const ArchiveError& e) {
            ReportFileError(FileError::Open, path, e.what());
            return false;
        } catch (const std::bad_alloc&) {
            ReportFileError(FileError::Open, path, platform::FileErrorReason(ENOMEM));
            return false;
        }
    }
    if (!ok)
        return false;

    SetPathName(path, true);
    ShowOpenedBoard(m_doc);
    m_doc.Nets().ReloadNetFile(true);
    m_doc.Parts().ResetPartBoundRects(SheetSet::AllThree);
    m_doc.Parts().ResetViaBounds();
    m_doc.SetFolder(ToCp932(folder));
    m_doc.SetModifiedFlag(false);
    m_doc.Undo().ResetEditCount();
    m_doc.StepChecks().Opened();
    return true;
}

DocumentFile::WriteOutcome DocumentFile::WriteBoardTo(const std::string& target, bool backup, bool* backedUp)
{
    if (backedUp)
        *backedUp = false;
    const fs::path file = ToPath(target);
    if (std::string reason; !CanCreate(file, reason)) {
        ReportFileError(FileError::Create, target, reason);
        return WriteOutcome::CannotCreate;
    }
    const FileLock lock(file, true);
    if (!lock.Held()) {
        ReportFileError(FileError::Create, target, lock.Reason());
        return WriteOutcome::CannotCreate;
    }
    try {
        std::unique_ptr<CArchive> ar = CArchive::OpenFile(file, CArchive::store);
        ar->SetDocument(&m_doc.GetBoard());
        if (backup) {
            const fs::path bak = BackupPath(file);
            ar->SetBeforeReplace([bak, backedUp](const fs::path& old) {
                if (MoveToBackup(old, bak) && backedUp)
                    *backedUp = true;
            });
        }
        m_doc.BoardIO().WriteBoardFile(*ar);
        ar->Close();
    } catch (const ArchiveError& e) {
        ReportFileError(FileError::Save, target, e.what());
        return WriteOutcome::Failed;
    } catch (const std::bad_alloc&) {
        ReportFileError(FileError::Save, target, platform::FileErrorReason(ENOMEM));
        return WriteOutcome::Failed;
    }
    return WriteOutcome::Written;
}

void DocumentFile::StoreFileTimes(const std::string& path, bool keepCreation)
{
    platform::FileTimes times;
    if (!platform::GetClock().GetFileTimes(ToPath(path), times))
        return;
    m_doc.GetBoard().SetFileTime(0, times.lastWrite);
    m_doc.GetBoard().SetFileTime(1, times.lastAccess);
    // Linux cannot give a file a creation time: the document keeps the one of the file replaced.
    if (!keepCreation)
        m_doc.GetBoard().SetFileTime(2, times.creation != 0 ? times.creation : times.lastWrite);
}

bool DocumentFile::OnSaveDocument(const std::string& path)
{
    const fs::path file = ToPath(path);
    const bool backup = platform::GetProfile().GetInt("FileSave", "BackUp", 1) != 0;
    bool oldStatus = false;
    std::error_code ec;
    if (backup && fs::is_regular_file(file, ec)) {
        platform::FileTimes old;
        oldStatus = platform::GetClock().GetFileTimes(file, old);
        if (oldStatus && old.creation != 0)
            m_doc.GetBoard().SetFileTime(2, old.creation);
    }

    // The selection goes back on the board before it is written.
    if (m_doc.HostLinks().inputTool.Get()) {
        for (int layer = 0; layer < LAYER_MAX; ++layer)
            if (!m_doc.GetBoard().GetSelectionSheet(layer)->IsEmpty())
                m_doc.HostLinks().inputTool.Get()->EndCommand();
        if (!m_doc.GetBoard().GetSelectionSheet(LAYER_MAX)->IsEmpty())
            m_doc.HostLinks().inputTool.Get()->EndCommand();
    }

    bool backedUp = false;
    {
        WaitCursor wait(m_doc.HostLinks().mainFrame.Get());
        if (WriteBoardTo(path, backup && oldStatus, &backedUp) != WriteOutcome::Written)
            return false;
    }
    StoreFileTimes(path, backedUp);

    // The settings file follows the board into another folder.
    const fs::path boardFolder = file.parent_path();
    if (platform::MbsICmp(ToCp932(boardFolder),
                          ToCp932(m_doc.GetBoard().GetSettingFile().GetPath().parent_path())) != 0) {
        const std::vector<std::string> names = FindSettingFiles(boardFolder);
        if (names.empty()) {
            AfxMessageBox(_J("基板設計ファイルが見つからないので現在の設定をコピーします"));
            const fs::path source =
                m_doc.GetBoard().GetSettingFile().GetPath() == CBoardSettingFile::InstalledMasterPath()
                    ? CBoardSettingFile::MasterReadPath()
                    : m_doc.GetBoard().GetSettingFile().GetPath();
            if (!CopyNoOverwrite(source,
                                 boardFolder / m_doc.GetBoard().GetSettingFile().GetPath().filename()))
                AfxMessageBox(_J("基板設計ファイルのコピーに失敗しました"));
        } else {
            m_doc.GetBoard().GetSettingFile().SetPath(boardFolder / ToPath(names.front()));
        }
        const std::vector<int> wiring = m_doc.Nets().Wiring();
        m_doc.BoardIO().LoadSettings();
        m_doc.ToolBar().FillLayerCombo(false);
        m_doc.ToolBar().FillTurretCombo(true);
        // Other wiring layers make other copper: the ids, groups, links, marks and rubber lines
        // follow them, as after a change of the layer structure.
        if (m_doc.Nets().FollowWiring(wiring)) {
            m_doc.GetBoard().ViaPartSheet().NoteEverything();
            m_doc.StepChecks().StepEnded();
        }
    }

    ClearModifiedAfterSave();
    return true;
}

void DocumentFile::ClearModifiedAfterSave()
{
    m_doc.SetModifiedFlag(false); // also clears the forced flag and records the saved position
    m_doc.Undo().ResetEditCount();
    if (m_doc.HostLinks().mainFrame.Get())
        m_doc.HostLinks().mainFrame.Get()->SendMainFrameMessage(kMsgAutoSave, 1, 0);
}

bool DocumentFile::DoSave(const std::string& path, bool replace)
{
    std::string name = path;
    if (name.empty()) {
        // The proposed name: the title up to the first character a file name should not carry.
        // A title showing the full path (Sheet/FullPath) would be cut at its first separator, so a
        // saved board proposes its own file name instead.
        std::string title = m_doc.GetDocPathName().empty()
                                ? m_doc.GetDocTitle()
                                : ToCp932(ToPath(m_doc.GetDocPathName()).filename());
        for (std::size_t pos = 0; pos < title.size();) {
            const platform::Cp932Char ch = platform::CharAt(title, pos);
            if (ch.width == 1 && std::strchr(" #%;/\\", title[pos]) != nullptr) {
                title.resize(pos);
                break;
            }
            pos += ch.width;
        }
        // A title that is already a board's file name keeps its one extension.
        if (title.size() < 4 || platform::ToLowerAscii(title.substr(title.size() - 4)) != ".vbd")
            title += ".vbd";
        const std::string proposed =
            m_doc.GetFolder().empty() ? title : ToCp932(ToPath(m_doc.GetFolder()) / ToPath(title));
        std::optional<std::string> chosen = m_doc.HostLinks().boardFile.Get()
                                                ? m_doc.HostLinks().boardFile.Get()->RunSaveAsDialog(proposed)
                                                : std::nullopt;
        if (!chosen || chosen->empty())
            return false;
        name = *chosen;
    }
    bool saved;
    {
        // Writes go through a temporary file: a failed save leaves no partial file to remove.
        WaitCursor wait(m_doc.HostLinks().mainFrame.Get());
        saved = OnSaveDocument(name);
    }
    if (!saved)
        return false;
    if (replace)
        SetPathName(name, true);
    return true;
}

bool DocumentFile::DoFileSave()
{
    if (m_doc.GetDocPathName().empty() || IsReadOnly(ToPath(m_doc.GetDocPathName())))
        return DoSave(std::string(), true);
    return DoSave(m_doc.GetDocPathName(), true);
}

void DocumentFile::OnCloseDocument()
{
    if (ProjectHost* project = m_doc.HostLinks().project.Get())
        project->RemoveProjectDocument(m_doc.GetDocPathName());
    if (MainFrameHost* frame = m_doc.HostLinks().mainFrame.Get())
        frame->ClearActiveSession(&m_doc.Session());
}

// ---------------------------------------------------------------------------------------------
// Auto-save: a board edited often enough is written again, over its own file or as a copy into a
// backup folder tree.

namespace {

// The folder untitled boards are written into: the program's, or the per-user data folder when
// the program's takes no files.
fs::path UntitledFolder()
{
    const fs::path program = GetProgramFolder();
    if (::access(program.c_str(), W_OK | X_OK) == 0)
        return program;
    const fs::path user = GetUserDataFolder();
    std::error_code ec;
    fs::create_directories(user, ec);
    return user;
}

bool MakeFolder(const fs::path& folder)
{
    std::error_code ec;
    if (fs::is_directory(folder, ec))
        return true;
    return fs::create_directory(folder, ec) && !ec;
}

bool EndsWithVbd(const std::string& name)
{
    return name.size() >= 4 && platform::ToLowerAscii(name.substr(name.size() - 4)) == ".vbd";
}

} // namespace

std::string DocumentFile::TitleWithoutMark() const
{
    // The update mark and the blank before it.
    const std::string mark = _J("(更新)");
    std::string title = m_doc.GetDocTitle();
    if (title.size() >= mark.size() && title.compare(title.size() - mark.size(), mark.size(), mark) == 0) {
        title.resize(title.size() - mark.size());
        if (!title.empty())
            title.resize(platform::LastCharPos(title));
    }
    return title;
}

bool DocumentFile::AutoSave()
{
    // A board in the middle of an edit is not written.
    if (!m_doc.Select().IsSelectionEmpty())
        return true;
    platform::Profile& profile = platform::GetProfile();
    const int threshold = profile.GetInt("FileSave", "UndoCount", 100);
    if (m_doc.Undo().GetEditCount() < static_cast<unsigned>(std::max(threshold, 0)))
        return true;

    if (m_doc.HostLinks().mainFrame.Get()) {
        m_doc.HostLinks().mainFrame.Get()->SendMainFrameMessage(kMsgAutoSave, 1, 0);
        m_doc.HostLinks().mainFrame.Get()->SetStatusPaneText(0, _J("自動保存中"));
    }

    std::string target = m_doc.GetDocPathName();
    if (target.empty()) {
        std::string name = TitleWithoutMark();
        if (name.empty()) {
            static std::atomic<long> counter{0};
            if (m_nAutoSaveNumber == 0)
                m_nAutoSaveNumber = ++counter;
            name = platform::Format("Sav%ld.vbd", m_nAutoSaveNumber);
        }
        target = ToCp932(UntitledFolder() / ToPath(name));
    }

    const bool copy = profile.GetInt("FileSave", "FileUpdate", 0) != 0;
    if (copy) {
        std::string root = profile.GetString("FileSave", "SaveFolder");
        while (!root.empty() && (root.back() == '/' || root.back() == '\\') &&
               platform::LastCharPos(root) == root.size() - 1)
            root.pop_back();
        if (root.empty())
            return true;
        const fs::path rootPath = ToPath(root);
        const fs::path sub = rootPath / ToPath(m_doc.GetFolder()).filename();
        if (!MakeFolder(rootPath) || !MakeFolder(sub)) {
            AfxMessageBox(_J("バックアップフォルダ作成に失敗しました"));
            return true;
        }
        target = ToCp932(sub / ToPath(target).filename());
    }
    if (!EndsWithVbd(target))
        target += ".vbd";

    const fs::path file = ToPath(target);
    const bool backup = profile.GetInt("FileSave", "BackUp", 1) != 0;
    bool oldStatus = false;
    std::error_code ec;
    if (backup && fs::exists(file, ec)) {
        platform::FileTimes old;
        if (!platform::GetClock().GetFileTimes(file, old) || IsReadOnly(file))
            return false;
        oldStatus = true;
        if (old.creation != 0 && !copy)
            m_doc.GetBoard().SetFileTime(2, old.creation);
    }

    // The settings file is named in the board file, once.
    bool named = false;
    for (const std::string& entry : m_doc.BoardIO().TextProperties())
        if (entry.find("&BPF&") != std::string::npos)
            named = true;
    if (!named) {
        CText property;
        property.SetPropaty("BPF", ToCp932(m_doc.GetBoard().GetSettingFile().GetPath()));
        m_doc.BoardIO().TextProperties().insert(m_doc.BoardIO().TextProperties().begin(), property.GetName());
    }

    bool backedUp = false;
    if (WriteBoardTo(target, backup && oldStatus, &backedUp) != WriteOutcome::Written)
        return false;

    if (!copy) {
        if (!m_doc.GetDocPathName().empty()) {
            m_doc.SetModifiedFlag(false); // also clears the forced flag
            m_doc.SetTitle(TitleWithoutMark());
        }
        StoreFileTimes(target, backedUp);
    }
    m_doc.Undo().ResetEditCount();
    return true;
}
