// Auto-save: a board edited often enough is written again, over its own file or as a copy into a
// backup folder tree.

#include "document/BoardFileSupport.h"
#include "document/DocumentHost.h"
#include "document/ProgramFolder.h"
#include "document/VELTADoc.h"
#include "document/undo/UndoStore.h"
#include "model/items/Text.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/J.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace docfile;

namespace {

constexpr unsigned kMsgAutoSave = 1027; // WM_USER + 3: the frame stops its auto-save timer

// The folder untitled boards are written into: the program's, or the per-user data folder when
// the program's takes no files.
fs::path UntitledFolder()
{
    // The program folder is used only when access() grants both write and search permission on it;
    // otherwise the per-user data folder is used, and it is created first, with parent folders if
    // needed.
    const fs::path program = GetProgramFolder();
    if (::access(program.c_str(), W_OK | X_OK) == 0)
        return program;
    const fs::path user = GetUserDataFolder();
    // Creation errors are caught in ec and not reported, so the user folder's path is returned
    // either way.
    std::error_code ec;
    fs::create_directories(user, ec);
    return user;
}

// Returns true for a folder that already exists; otherwise it creates only the last level, so the
// parent must already exist. AutoSave therefore makes the root before its subfolder.
bool MakeFolder(const fs::path& folder)
{
    std::error_code ec;
    if (fs::is_directory(folder, ec))
        return true;
    return fs::create_directory(folder, ec) && !ec;
}

bool EndsWithVbd(const std::string& name)
{
    // The last four bytes are lower-cased before the comparison, so "BOARD.VBD" counts and needs
    // no extension added; names shorter than four bytes never match.
    return name.size() >= 4 && platform::ToLowerAscii(name.substr(name.size() - 4)) == ".vbd";
}

} // namespace

// A title that does not end in the mark is returned unchanged.
std::string CVELTADoc::TitleWithoutMark() const
{
    // The update mark and the blank before it.
    const std::string mark = _J("(更新)");
    std::string title = m_strTitle;
    if (title.size() >= mark.size() && title.compare(title.size() - mark.size(), mark.size(), mark) == 0) {
        title.resize(title.size() - mark.size());
        // After the mark is cut off, LastCharPos trims the title once more, which removes the
        // blank in front of the mark.
        if (!title.empty())
            title.resize(platform::LastCharPos(title));
    }
    return title;
}

// Returns false only when an existing target's times cannot be read, the target is read-only, or
// the write fails; every skip returns true.
bool CVELTADoc::AutoSave()
{
    // A board in the middle of an edit is not written.
    if (!IsSelectionEmpty())
        return true;
    platform::Profile& profile = platform::GetProfile();
    const int threshold = profile.GetInt("FileSave", "UndoCount", 100);
    // A negative UndoCount is clamped to 0, so the test never holds and every call saves. With the
    // default of 100, a board with 99 edits is left alone.
    if (Undo().GetEditCount() < static_cast<unsigned>(std::max(threshold, 0)))
        return true;

    if (m_pHost) {
        m_pHost->SendMainFrameMessage(kMsgAutoSave, 1, 0);
        m_pHost->SetStatusPaneText(0, _J("自動保存中"));
    }

    std::string target = m_strPathName;
    if (target.empty()) {
        std::string name = TitleWithoutMark();
        if (name.empty()) {
            // The counter is shared by all documents, and a document keeps its number once it has
            // one, so its later auto-saves go to the same file: the first untitled board writes
            // Sav1.vbd, the second Sav2.vbd.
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
        // A trailing separator is dropped only while LastCharPos puts the last character on the
        // final byte.
        while (!root.empty() && (root.back() == '/' || root.back() == '\\') &&
               platform::LastCharPos(root) == root.size() - 1)
            root.pop_back();
        // With no backup folder set, nothing is written and the edit count is kept, so the next
        // call tries again.
        if (root.empty())
            return true;
        const fs::path rootPath = ToPath(root);
        const fs::path sub = rootPath / ToPath(m_strFolder).filename();
        if (!MakeFolder(rootPath) || !MakeFolder(sub)) {
            AfxMessageBox(_J("バックアップフォルダ作成に失敗しました"));
            return true;
        }
        // For example, a SaveFolder of "D:\Bak\", a board folder ending in "proj" and a target of
        // ".../board.vbd" give "D:\Bak/proj/board.vbd".
        target = ToCp932(sub / ToPath(target).filename());
    }
    if (!EndsWithVbd(target))
        target += ".vbd";

    const fs::path file = ToPath(target);
    const bool backup = profile.GetInt("FileSave", "BackUp", 1) != 0;
    bool oldStatus = false;
    std::error_code ec;
    // The existing file's creation time is carried into the board's times only when it is
    // overwritten in place, so the rewrite keeps it.
    if (backup && fs::exists(file, ec)) {
        platform::FileTimes old;
        if (!platform::GetClock().GetFileTimes(file, old) || IsReadOnly(file))
            return false;
        oldStatus = true;
        if (old.creation != 0 && !copy)
            GetBoard().FileTimes()[2] = old.creation;
    }

    // The settings file is named in the board file, once.
    bool named = false;
    for (const std::string& entry : m_textProperties)
        if (entry.find("&BPF&") != std::string::npos)
            named = true;
    if (!named) {
        CText property;
        property.SetPropaty("BPF", ToCp932(GetBoard().GetSettingFile().GetPath()));
        m_textProperties.insert(m_textProperties.begin(), property.GetName());
    }

    bool backedUp = false;
    // The writer is asked for a backup only if the setting is on and the file already existed.
    if (WriteBoardTo(target, backup && oldStatus, &backedUp) != WriteOutcome::Written)
        return false;

    // A copy leaves the board modified and its title as it is, because its own file has not been
    // written; an untitled board also stays modified. The edit count is reset in both cases.
    if (!copy) {
        if (!m_strPathName.empty()) {
            SetModifiedFlag(false);
            m_bForceModified = 0;
            SetTitle(TitleWithoutMark());
        }
        StoreFileTimes(target, backedUp);
    }
    Undo().ResetEditCount();
    return true;
}
