#pragma once
// The check reports of the design rule check, written beside the board for one run: the reverse
// net list, the net compare, the pin count check and the reverse net index.

#include <string>

class CVELTADoc;
struct DrcRun;

class DrcReports
{
public:
    explicit DrcReports(CVELTADoc& doc) : m_doc(doc) {}

    // The reports the run's choice asks for (none for a board never saved), each opened for the
    // user when the choice says so.
    void WriteDrcReports(DrcRun& run);

private:
    bool WriteDrcReport(DrcRun& run, const std::string& path, const std::string& text);
    std::string ReverseNetList(DrcRun& run, const std::string& path);
    std::string NetCompareReport(DrcRun& run);
    std::string PinCountReport(const std::string& path);
    std::string NetIndexReport(DrcRun& run, const std::string& path);

    CVELTADoc& m_doc;
};
