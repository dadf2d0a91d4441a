// Names and headers of the text reports written beside the board, and writing them.

#include "document/lists/ReportFiles.h"

#include "document/BoardFileSupport.h"
#include "document/DocumentState.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/FilePath.h"
#include "platform/Numbers.h"

#include <ctime>

namespace {

// The board file's text without a final ".vbd" in any letter case.
std::string WithoutBoardExtension(const std::string& path)
{
    // The extension is compared without regard to case, so "A.VBD" becomes "A". A path shorter
    // than the extension comes back unchanged.
    const std::string extension = ".vbd";
    if (path.size() >= extension.size() &&
        platform::MbsICmp(path.substr(path.size() - extension.size()), extension) == 0)
        return path.substr(0, path.size() - extension.size());
    return path;
}

} // namespace

bool ReportFiles::HasBoardFile() const
{
    // An empty document path marks a board that was never saved.
    return !m_state.GetDocPathName().empty();
}

std::string ReportFiles::MakeOutputPath(const std::string& extension)
{
    return WithoutBoardExtension(m_state.GetDocPathName()) + extension;
}

std::string ReportFiles::MakeOutputPathIn(const std::string& folder, const std::string& extension)
{
    if (folder.empty())
        return MakeOutputPath(extension);
    // Only the board's stored file name goes into the folder: with folder "out/x" and board a.vbd,
    // the extension ".plt" gives out/x/a.plt.
    return folder + "/" + WithoutBoardExtension(platform::StoredFileName(m_state.GetDocPathName())) +
           extension;
}

void ReportFiles::WriteReportHeader(std::string& report, const std::string& path)
{
    const std::tm now = platform::GetClock().LocalNow();
    char date[64] = {};
    // The fixed date format produces far fewer than the 64 bytes the buffer holds.
    std::strftime(date, sizeof date, "%Y/%m/%d  %H:%M:%S", &now);
    report += platform::Format("#\n# File : %s\n# Date : %s\n#\n", path.c_str(), date);
}

bool ReportFiles::WriteReportFile(const std::string& path, const std::string& text)
{
    // A returned reason means the write failed. It is reported as a save error, and false tells
    // callers not to open the file.
    if (const std::optional<std::string> reason = docfile::WriteTextFile(docfile::ToPath(path), text)) {
        docfile::ReportFileError(docfile::FileError::Save, path, *reason);
        return false;
    }
    return true;
}
