#pragma once
// The part list command: the part list file, the placement lists and the bill of materials,
// written for the placed parts of the board from the part list dialog's choice.

#include "document/host/HostLink.h"

#include <string>
#include <vector>

class Board;
class CPart;
class DocumentState;
class MainFrameHost;
class OutputSections;
class PartDialogsHost;
class PlacedParts;
class ProjectHost;
class ReportDialogsHost;
class ReportFiles;
class ToolBarHost;
struct PartListChoice;

class PartLists
{
public:
    PartLists(Board& board, ReportFiles& files, PlacedParts& parts, OutputSections& settings,
              DocumentState& state, const HostLink<PartDialogsHost>& partDialogs,
              const HostLink<ReportDialogsHost>& reportDialogs, const HostLink<ProjectHost>& projectHost,
              const HostLink<MainFrameHost>& mainFrame, const HostLink<ToolBarHost>& toolBarHost)
        : m_board(board), m_files(files), m_parts(parts), m_settings(settings), m_state(state),
          m_partDialogs(partDialogs), m_reportDialogs(reportDialogs), m_projectHost(projectHost),
          m_mainFrame(mainFrame), m_toolBarHost(toolBarHost)
    {
    }

    // Tools command 32955 (enabled only while nothing is selected).
    void OnPartList();

private:
    struct PlacementRow;
    bool IsListedPart(CPart* part, const PartListChoice& choice) const;
    std::vector<PlacementRow> PlacementRows(const PartListChoice& choice);
    void WritePlacementLists(const std::string& folder, const PartListChoice& choice);
    void WriteBillOfMaterials(const std::string& folder, const PartListChoice& choice);

    Board& m_board;
    ReportFiles& m_files;
    PlacedParts& m_parts;
    OutputSections& m_settings;
    DocumentState& m_state;
    const HostLink<PartDialogsHost>& m_partDialogs;
    const HostLink<ReportDialogsHost>& m_reportDialogs;
    const HostLink<ProjectHost>& m_projectHost;
    const HostLink<MainFrameHost>& m_mainFrame;
    const HostLink<ToolBarHost>& m_toolBarHost;
};
