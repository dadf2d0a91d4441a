#pragma once
// CAM data input: a photo-plot or drill file read back into one layer of the board, with the code
// table or the file's own aperture definitions deciding the turrets. It holds nothing of its own:
// the tables it fills are the board's CAM tables.

#include "document/host/HostLink.h"
#include "model/services/Records.h"

#include <memory>
#include <string>
#include <vector>

class Board;
class BoardViewsHost;
class CArchive;
class CSheet;
class CamDialogsHost;
class CamTables;
class DocumentState;
class HoleList;
class MainFrameHost;
class ProjectHost;
class Selection;
class ToolBarHost;
class UndoStore;

class CamInput
{
public:
    CamInput(Board& board, UndoStore& undo, Selection& selection, HoleList& holes, CamTables& cam,
             DocumentState& state, const HostLink<CamDialogsHost>& camDialogs,
             const HostLink<ProjectHost>& projectHost, const HostLink<MainFrameHost>& mainFrame,
             const HostLink<BoardViewsHost>& views, const HostLink<ToolBarHost>& toolBarHost);

    // Tools command 32832: reads a photo-plot or drill file into a layer as the CAM input dialog
    // chose, one undo step for the new items (and one for old ones deleted on request).
    void OnCamDataInput();
    // The reading settings of a kind (0 photo, 1 drill) from the profile section "CAMIn\Phot" or
    // "CAMIn\Drill"; an extended Gerber file always has '*' blocks, plain text and centre mode 0.
    static tagGERBAR MakeCamInRecord(int kind, bool extended);

private:
    // Reads the data file into a work sheet with the record; false (said to the user) when the
    // file cannot be opened or is malformed. The messages gathered so far and the reading's are
    // shown once, together.
    bool ReadCamInFile(const std::string& path, tagGERBAR& g, CSheet& work,
                       std::vector<std::string>& messages);
    // A data or table file opened for reading; null when it cannot be.
    static std::unique_ptr<CArchive> OpenCamInFile(const std::string& path);

    Board& m_board;
    UndoStore& m_undo;
    Selection& m_selection;
    HoleList& m_holes;
    CamTables& m_cam;
    DocumentState& m_state;
    const HostLink<CamDialogsHost>& m_camDialogs;
    const HostLink<ProjectHost>& m_projectHost;
    const HostLink<MainFrameHost>& m_mainFrame;
    const HostLink<BoardViewsHost>& m_views;
    const HostLink<ToolBarHost>& m_toolBarHost;
};
