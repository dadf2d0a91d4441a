#pragma once
// The hole chart command: a symbol beside every hole whose size has one, the hole-to-hole
// clearance check with its marks, and the chart of sizes, counts and plating, all drawn as texts
// and lines on layers of the board from the hole-data dialog's settings. It owns nothing of its
// own: the holes and their tools are the hole list's.

#include "document/host/HostLink.h"

struct tagHOLEDATA;
class Board;
class BoardViewsHost;
class CSheet;
class DocumentState;
class HoleList;
class OutputSections;
class PlacedParts;
class ProjectHost;
class ReportDialogsHost;
class ToolBarHost;
class UndoStore;

class HoleChart
{
public:
    HoleChart(Board& board, UndoStore& undo, HoleList& holes, PlacedParts& parts, OutputSections& settings,
              DocumentState& state, const HostLink<BoardViewsHost>& views,
              const HostLink<ReportDialogsHost>& reportDialogs, const HostLink<ProjectHost>& projectHost,
              const HostLink<ToolBarHost>& toolBarHost);
    HoleChart(const HoleChart&) = delete;
    HoleChart& operator=(const HoleChart&) = delete;

    // Tools command 32846: symbols by the hole-size rows, the clearance marks and the chart, from
    // the hole-data dialog's settings.
    void OnHoleData();
    // Its drawing part on gathered holes (sorted, plating found) and the settings.
    void RunHoleChart(const tagHOLEDATA& data, CSheet& holes);

private:
    void PlaceOnLayer(CSheet& output, int layer, bool empty);
    void MakeHoleChart(const tagHOLEDATA& data, CSheet& chart);

    Board& m_board;
    UndoStore& m_undo;
    HoleList& m_holes;
    PlacedParts& m_parts;
    OutputSections& m_settings;
    DocumentState& m_state;
    const HostLink<BoardViewsHost>& m_views;
    const HostLink<ReportDialogsHost>& m_reportDialogs;
    const HostLink<ProjectHost>& m_projectHost;
    const HostLink<ToolBarHost>& m_toolBarHost;
};
