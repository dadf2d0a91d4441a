#pragma once
// The design rule check: the copper connectivity rebuilt from scratch, connectivity nets from the
// placed parts' terminals, the check reports, copper and part clearance with markers on output
// layers. It keeps nothing between runs; a run's state lives in a DrcRun.

#include "document/drc/DrcSupport.h"
#include "document/host/HostLink.h"

#include <cstdint>
#include <vector>

class Board;
class BoardViewsHost;
class CSheet;
class DocumentState;
class DrcReports;
class MainFrameHost;
class NetBinding;
class OutputSections;
class PlacedParts;
class ProjectHost;
class ReportDialogsHost;
class ToolBarHost;
class UndoStore;
struct DrcRun;

class DesignRuleCheck
{
public:
    DesignRuleCheck(Board& board, UndoStore& undo, PlacedParts& parts, const NetBinding& nets,
                    OutputSections& settings, DrcReports& reports, DocumentState& state,
                    const HostLink<ReportDialogsHost>& reportDialogs,
                    const HostLink<ProjectHost>& projectHost, const HostLink<MainFrameHost>& mainFrame,
                    const HostLink<BoardViewsHost>& views, const HostLink<ToolBarHost>& toolBarHost)
        : m_board(board), m_undo(undo), m_parts(parts), m_nets(nets), m_settings(settings),
          m_reports(reports), m_state(state), m_reportDialogs(reportDialogs), m_projectHost(projectHost),
          m_mainFrame(mainFrame), m_views(views), m_toolBarHost(toolBarHost)
    {
    }

    // Command 32940: connectivity from scratch, connectivity nets, the check reports, copper and
    // part clearance with markers on output layers, and the counts in one message.
    void OnDesignRuleCheck();
    // The dialog's data as the settings file, the profile and the board's project work give it.
    DrcChoice ReadDrcChoice();

private:
    // Wiring positions the copper check can test: 1 to this.
    int CheckedPositions();
    void RebuildConnectivity(std::vector<std::uint32_t>& groups);
    void MakeConnectivityNets(DrcRun& run);
    void CheckCopperClearance(DrcRun& run, const std::vector<std::uint32_t>& groups);
    void CheckPartClearance(DrcRun& run, bool solderSide);
    void PutDrcMarks(DrcRun& run, CSheet& marks, int layer, bool emptyWhenClean);
    void PutDrcPointMarks(DrcRun& run, const std::vector<std::uint32_t>& points, int layer);
    // Displays every layer the run marked that is hidden; true when one was.
    bool ShowMarkedLayers(const DrcRun& run);

    Board& m_board;
    UndoStore& m_undo;
    PlacedParts& m_parts;
    const NetBinding& m_nets;
    OutputSections& m_settings;
    DrcReports& m_reports;
    DocumentState& m_state;
    const HostLink<ReportDialogsHost>& m_reportDialogs;
    const HostLink<ProjectHost>& m_projectHost;
    const HostLink<MainFrameHost>& m_mainFrame;
    const HostLink<BoardViewsHost>& m_views;
    const HostLink<ToolBarHost>& m_toolBarHost;
};
