/*
 * File-system checks and helpers for board files, built on POSIX stat, open, link and access calls
 * plus std::filesystem. Each check returns a bool and, on failure, fills a CP932 reason from errno
 * or a fixed text, and ReportFileError can show such a reason under its message. MoveToBackup
 * keeps the old board file under the backup name while leaving the original in place. Text output
 * is converted to CR LF before one archive write.
 */
#include "document/BoardFileSupport.h"

#include "platform/Archive.h"
#include "platform/Cp932.h"
#include "platform/FileErrorReason.h"
#include "platform/FilePath.h"
#include "platform/J.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace docfile {

fs::path ToPath(const std::string& cp932)
{
    return platform::Cp932ToPath(cp932);
}

std::string ToCp932(const fs::path& path)
{
    // When the path has no CP932 form, its native string is used as is.
    return platform::PathToCp932(path).value_or(path.string());
}

bool IsReadOnly(const fs::path& file)
{
    struct stat st
    {
    };
    // False when stat fails or the entry is not a regular file. The 0222 mask covers the owner,
    // group and other write bits.
    return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0;
}

bool CanRead(const fs::path& file, std::string& reason)
{
    // Without O_NONBLOCK a named pipe would hold the program until something writes to it.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        reason = platform::FileErrorReason(errno);
        return false;
    }
    struct stat st
    {
    };
    // A directory can be opened read-only on POSIX, so the type is checked after open. A failed
    // fstat counts as not regular and gives the fixed "not a file" text.
    const bool known = ::fstat(fd, &st) == 0;
    const bool regular = known && S_ISREG(st.st_mode);
    ::close(fd);
    if (!regular)
        reason = known && S_ISDIR(st.st_mode) ? platform::FileErrorReason(EISDIR)
                                              : _J("ファイルではありません (デバイスやパイプなど)");
    return regular;
}

bool CanCreate(const fs::path& target, std::string& reason)
{
    struct stat st
    {
    };
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            reason = platform::FileErrorReason(EISDIR);
            return false;
        }
        if ((st.st_mode & 0222) == 0) {
            reason = platform::FileErrorReason(EACCES);
            return false;
        }
    }
    // A bare file name is checked against the current folder.
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        reason = platform::FileErrorReason(ENOENT);
        return false;
    }
    // A folder without write permission takes no new file, for the super-user neither.
    if ((st.st_mode & 0222) == 0 || ::access(folder.c_str(), W_OK | X_OK) != 0) {
        reason = platform::FileErrorReason(EACCES);
        return false;
    }
    return true;
}

std::vector<std::string> FindSettingFiles(const fs::path& folder)
{
    return FindFilesByExtension(folder, ".bpf");
}

fs::path BackupPath(const fs::path& board)
{
    std::string text = board.native();
    // Names of fewer than four characters keep them all: e.g. "abc" gives "abc.bak", while
    // "a/b.xyz" gives "a/b.bak".
    text.resize(text.size() >= 4 ? text.size() - 4 : text.size());
    return fs::path(text + ".bak");
}

bool MoveToBackup(const fs::path& board, const fs::path& backup)
{
    struct stat st
    {
    };
    // lstat is used, so a symbolic link at the backup name is itself removed rather than followed.
    // A read-only regular backup stops the move.
    if (::lstat(backup.c_str(), &st) == 0) {
        if (S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0)
            return false;
        if (::unlink(backup.c_str()) != 0)
            return false;
    }
    // A second name for the old file: the rename that follows leaves it as the backup alone.
    if (::link(board.c_str(), backup.c_str()) == 0)
        return true;
    std::error_code ec;
    // Fallback for when the hard link fails. The backup name was freed above, so a copy with no
    // overwrite option can succeed, and its result is the answer.
    return fs::copy_file(board, backup, fs::copy_options::none, ec);
}

void ReportFileError(FileError kind, const std::string& path, const std::string& reason)
{
    const std::string text = kind == FileError::Open     ? _J("%s を開けませんでした。")
                             : kind == FileError::Create ? _J("%s に書き込めません。")
                                                         : _J("%s を保存できませんでした。");
    std::string message = platform::Format(text.c_str(), path.c_str());
    if (!reason.empty())
        message += "\n" + reason;
    AfxMessageBox(message, MB_ICONEXCLAMATION);
}

std::optional<std::string> WriteTextFile(const std::filesystem::path& file, const std::string& text)
{
    const std::string bytes = TextModeBytes(text);
    try {
        // Any ArchiveError from opening, writing or closing becomes the returned reason; nullopt
        // means the whole text was written.
        std::unique_ptr<CArchive> ar = CArchive::OpenFile(file, CArchive::store);
        ar->WriteString(bytes);
        ar->Close();
        return std::nullopt;
    } catch (const ArchiveError& e) {
        return std::string(e.what());
    }
}

// Listings and text-mode bytes of the CAM output.

std::vector<std::string> FindFilesByExtension(const fs::path& folder, const std::string& extension)
{
    std::vector<std::string> names;
    std::error_code ec;
    // An iteration error ends the listing, keeping the names found so far. An entry whose type
    // cannot be read is skipped.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        const std::string name = ToCp932(it->path().filename());
        // The name must be longer than the extension, so a file named only ".bpf" is not listed.
        // Only the name's suffix is lower-cased, so the extension must be passed in lower case.
        if (name.size() > extension.size() &&
            platform::ToLowerAscii(name.substr(name.size() - extension.size())) == extension)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return platform::MbsICmp(a, b) < 0; });
    return names;
}

std::string TextModeBytes(const std::string& text)
{
    std::string bytes;
    // One extra byte per 16 characters of text is reserved for the added carriage returns.
    bytes.reserve(text.size() + text.size() / 16);
    // The runs between line feeds are copied whole.
    std::size_t from = 0;
    for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1) {
        bytes.append(text, from, at - from);
        bytes += "\r\n";
    }
    // Appends the tail after the last line feed: e.g. "a\nb" gives "a\r\nb", and "ab\n" gives
    // "ab\r\n" with an empty tail.
    bytes.append(text, from, std::string::npos);
    return bytes;
}

} // namespace docfile
