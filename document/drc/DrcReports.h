#pragma once
// The check reports of the design rule check, written beside the board for one run: the reverse
// net list, the net compare, the pin count check and the reverse net index.

#include "document/host/HostLink.h"

#include <string>

class Board;
class DocumentState;
class NetBinding;
class NetListParts;
class ReportDialogsHost;
class ReportFiles;
struct DrcRun;

class DrcReports
{
public:
    DrcReports(Board& board, ReportFiles& files, NetListParts& netParts, const NetBinding& nets,
               DocumentState& state, const HostLink<ReportDialogsHost>& reportDialogs)
        : m_board(board), m_files(files), m_netParts(netParts), m_nets(nets), m_state(state),
          m_reportDialogs(reportDialogs)
    {
    }
    DrcReports(const DrcReports&) = delete;
    DrcReports& operator=(const DrcReports&) = delete;

    // The reports the run's choice asks for (none for a board never saved), each opened for the
    // user when the choice says so.
    void WriteDrcReports(DrcRun& run);

private:
    bool WriteDrcReport(DrcRun& run, const std::string& path, const std::string& text);
    std::string ReverseNetList(DrcRun& run, const std::string& path);
    std::string NetCompareReport(DrcRun& run);
    std::string PinCountReport(const std::string& path);
    std::string NetIndexReport(DrcRun& run, const std::string& path);

    Board& m_board;
    ReportFiles& m_files;
    NetListParts& m_netParts;
    const NetBinding& m_nets;
    DocumentState& m_state;
    const HostLink<ReportDialogsHost>& m_reportDialogs;
};
