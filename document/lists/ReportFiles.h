#pragma once
// Names and files of the text reports written beside the board (the check reports, the part
// lists, the clean-up log): paths are CP932 and follow the board's own path.

#include <string>

class DocumentState;

class ReportFiles
{
public:
    explicit ReportFiles(const DocumentState& state) : m_state(state) {}

    // Whether the board has a file yet: the reports of a board never saved have no place to go.
    bool HasBoardFile() const;
    // The board's path with a final ".vbd" (any case) replaced by the extension.
    std::string MakeOutputPath(const std::string& extension);
    // The same name in a folder (none: beside the board).
    std::string MakeOutputPathIn(const std::string& folder, const std::string& extension);
    // The "# File / # Date" header.
    void WriteReportHeader(std::string& report, const std::string& path);
    // The whole text written with CR LF line ends; a failure is reported (false).
    bool WriteReportFile(const std::string& path, const std::string& text);

private:
    const DocumentState& m_state;
};
