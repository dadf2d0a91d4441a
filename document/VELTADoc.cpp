/*
 * Builds the board document. The constructor makes the board, then each feature in turn, handing
 * each the board, the document's state, the peers already made and the host links. It also
 * installs the consistency check and the settle that the step check runs, and the destructor
 * empties both before the members go. The modified state comes from two sources, the undo
 * history's verdict and the forced flag. SaveModified and SetTitle recompute m_bModified from
 * them, and SetTitle adds or strips the title's mark to match.
 */
#include "document/VELTADoc.h"

#include "document/DocumentBoardAnswers.h"
#include "document/cam/CamInput.h"
#include "document/cam/CamTables.h"
#include "document/commands/BoardCommands.h"
#include "document/commands/BoardSession.h"
#include "document/commands/TableCommands.h"
#include "document/check/BoardConsistency.h"
#include "document/cutter/CutterEdit.h"
#include "document/drc/DesignRuleCheck.h"
#include "document/drc/DrcReports.h"
#include "document/edit/ItemSplit.h"
#include "document/edit/ItemTips.h"
#include "document/file/BoardFileIO.h"
#include "document/file/DocumentFile.h"
#include "document/holes/HoleChart.h"
#include "document/holes/HoleList.h"
#include "document/host/DocumentHost.h"
#include "document/layers/LayerState.h"
#include "document/lists/BoardCleanUp.h"
#include "document/lists/PartLists.h"
#include "document/lists/ReportFiles.h"
#include "document/nets/BoardSettle.h"
#include "document/nets/NetBinding.h"
#include "document/nets/NetListParts.h"
#include "document/parts/PartCommands.h"
#include "document/parts/PartInput.h"
#include "document/parts/PlacedParts.h"
#include "document/select/GridSnap.h"
#include "document/select/Selection.h"
#include "document/tables/BoardTables.h"
#include "document/tables/OutputSections.h"
#include "document/text/TextSearch.h"
#include "document/toolbar/ToolBarState.h"
#include "document/undo/UndoStore.h"
#include "model/net/Net.h"
#include "platform/J.h"
#include "platform/Profile.h"

#include <algorithm>

namespace {

// Whether title ends with mark; a title shorter than the mark is false, so compare never gets an
// offset below zero (title "abxy", mark "xy": offset 2, true).
bool StartsModified(const std::string& title, const std::string& mark)
{
    return title.size() >= mark.size() && title.compare(title.size() - mark.size(), mark.size(), mark) == 0;
}

} // namespace

CVELTADoc::CVELTADoc()
    : m_boardAnswers(std::make_unique<DocumentBoardAnswers>(*this)), m_board(std::make_unique<Board>())
{
    // The board asks its owner for the title, path and CAM tables, and the answers reach the
    // features only when asked, so the owner can be set before any feature exists.
    m_board->SetOwner(m_boardAnswers.get());
    // Each feature is made after the features it is given.
    DocumentState& state = *this;
    // The features are given the links before any host is attached; SetHost attaches one later
    // through m_hostLinks.
    const DocumentHostLinks& host = m_hostLinks;
    Board& board = *m_board;
    m_tables = std::make_unique<BoardTables>(board);
    m_outputSections = std::make_unique<OutputSections>(board, *m_tables, state, host.printer, host.views);
    m_selection = std::make_unique<Selection>(board, state, host.views, host.inputTool);
    m_snap = std::make_unique<GridSnap>(board, state);
    m_undo = std::make_unique<UndoStore>(board, *m_selection, state, *this, host.views, host.mainFrame);
    // The check takes the whole document through this; it runs only in the checked build, while
    // the environment allows.
    StepChecks().Install([this] { BoardConsistency::AfterStep(*this); });
    m_placedParts = std::make_unique<PlacedParts>(board, *m_boardAnswers, host.mainFrame);
    m_partCommands = std::make_unique<PartCommands>(board, *m_undo, *m_selection, state, host.views,
                                                    host.inputTool, host.partDialogs);
    m_partInput = std::make_unique<PartInput>(board, *m_selection, host.inputTool, host.partDialogs);
    m_netBinding = std::make_unique<NetBinding>(board, *m_selection, *m_placedParts, *m_undo, state,
                                                host.project, host.mainFrame, host.views);
    m_settle = std::make_unique<BoardSettle>(board, *m_selection, *m_netBinding, *m_undo);
    // Installed once m_settle exists, since the lambda calls it; StepEnded runs it before the
    // check in every build.
    StepChecks().InstallSettle([this] { m_settle->Run(); });
    m_netListParts = std::make_unique<NetListParts>(board, *m_undo, state);
    m_toolBar = std::make_unique<ToolBarState>(board, *m_tables, *m_selection, state, host.toolBar,
                                               host.inputTool, host.views, host.tableDialogs);
    m_itemSplit = std::make_unique<ItemSplit>(board, *m_selection, *m_snap, state, host.views);
    m_itemTips = std::make_unique<ItemTips>(board, *m_netBinding);
    m_cutterEdit =
        std::make_unique<CutterEdit>(board, *m_undo, *m_selection, state, host.views, host.inputTool);
    m_textSearch = std::make_unique<TextSearch>(board, *m_selection, host.views, host.inputTool);
    m_layerState = std::make_unique<LayerState>(board, *m_undo, *m_selection, *m_placedParts, *m_toolBar,
                                                host.views, host.inputTool, host.tableDialogs);
    m_holes = std::make_unique<HoleList>(board, *m_undo, *m_selection);
    m_holeChart =
        std::make_unique<HoleChart>(board, *m_undo, *m_holes, *m_placedParts, *m_outputSections, state,
                                    host.views, host.reportDialogs, host.project, host.toolBar);
    m_cam = std::make_unique<CamTables>(board, *m_holes);
    m_camIn =
        std::make_unique<CamInput>(board, *m_undo, *m_selection, *m_holes, *m_cam, state, host.camDialogs,
                                   host.project, host.mainFrame, host.views, host.toolBar);
    m_reports = std::make_unique<ReportFiles>(state);
    m_drcReports = std::make_unique<DrcReports>(board, *m_reports, *m_netListParts, *m_netBinding, state,
                                                host.reportDialogs);
    m_drc = std::make_unique<DesignRuleCheck>(board, *m_undo, *m_placedParts, *m_netBinding,
                                              *m_outputSections, *m_drcReports, state, host.reportDialogs,
                                              host.project, host.mainFrame, host.views, host.toolBar);
    m_partLists = std::make_unique<PartLists>(board, *m_reports, *m_placedParts, *m_outputSections, state,
                                              host.partDialogs, host.reportDialogs, host.project,
                                              host.mainFrame, host.toolBar);
    m_cleanUp = std::make_unique<BoardCleanUp>(board, *m_undo, *m_selection, *m_placedParts, *m_reports,
                                               host.reportDialogs, host.project, host.mainFrame, host.views,
                                               host.toolBar);
    m_commands = std::make_unique<BoardCommands>(board, *m_undo, *m_tables, *m_outputSections, *m_placedParts,
                                                 state, host.tableDialogs, host.partDialogs, host.netDialogs,
                                                 host.views, host.toolBar);
    m_tableCommands = std::make_unique<TableCommands>(board, *m_undo, *m_selection, *m_tables, *m_toolBar,
                                                      *m_placedParts, *m_netBinding, *m_layerState, state,
                                                      host.tableDialogs, host.views, host.inputTool);
    // Made after every feature it bundles, since it is given a reference to each.
    m_session = std::make_unique<BoardSession>(BoardSessionFeatures{
        board, state, *m_selection, *m_undo, *m_snap, *m_toolBar, *m_netBinding, *m_placedParts, *m_itemSplit,
        *m_cutterEdit, *m_textSearch, *m_tableCommands, *m_commands, *m_outputSections, *m_layerState,
        *m_itemTips, *m_partInput, *m_partCommands});
    // The file orchestration takes the whole document and is made last, after every feature
    // reachable through its accessors.
    m_boardIO = std::make_unique<BoardFileIO>(*this);
    m_file = std::make_unique<DocumentFile>(*this);
}

CVELTADoc::~CVELTADoc()
{
    // No step ends while the features go.
    StepChecks().Install(nullptr);
    // With both emptied, a StepEnded during member destruction finds no settle and no check, so it
    // never calls into m_settle or features already freed.
    StepChecks().InstallSettle(nullptr);
    // The nets and the wiring go first, before the undo store's sheets and the other members.
    m_board->FreeWiring();
}

void CVELTADoc::SetHost(DocumentHost* host)
{
    m_hostLinks.Attach(host);
}

// ---------------------------------------------------------------------------------------------
// Modified state and title

void CVELTADoc::SetModifiedFlag(bool modified)
{
    if (modified) {
        ForceModified();
        return;
    }
    // Both sources that SaveModified and SetTitle read are reset: the forced flag here, and the
    // history's saved point through MarkSaved.
    m_bForceModified = 0;
    m_undo->MarkSaved();
    m_bModified = false;
}

bool CVELTADoc::SaveModified()
{
    // Recomputed from both sources, since the history may have changed since the flag was last
    // set.
    m_bModified = m_undo->IsHistoryModified() || m_bForceModified != 0;
    if (!m_bModified)
        return true;
    // Without a board-file host the answer is true, as for an unmodified board.
    BoardFileHost* files = m_hostLinks.boardFile.Get();
    return files ? files->AskSaveModified() : true;
}

void CVELTADoc::SetTitle(const std::string& text)
{
    MainFrameHost* frame = m_hostLinks.mainFrame.Get();
    // While the frame is minimised, a non-empty text is stored and shown as given, with no path
    // choice and no mark; an empty text changes nothing.
    if (frame && frame->IsFrameMinimised()) {
        if (!text.empty()) {
            m_strTitle = text;
            frame->TitleChanged(m_strTitle);
        }
        return;
    }
    const std::string& given = text.empty() ? m_strTitle : text;
    // Sheet/FullPath (default 1) shows the path instead; an unsaved document has an empty path, so
    // the given title is used.
    std::string title = platform::GetProfile().GetInt("Sheet", "FullPath", 1) ? m_strPathName : given;
    if (title.empty())
        title = given;
    const std::string mark = _J(" (更新)");
    const std::string bareMark = mark.substr(1);
    if (m_undo->IsHistoryModified() || m_bForceModified != 0) {
        // The add tests the bare mark, so a title ending in it with or without the space is never
        // marked twice; the removal needs the full mark.
        if (!StartsModified(title, bareMark))
            title += mark;
        m_bModified = true;
    } else {
        if (StartsModified(title, mark))
            title.erase(title.size() - mark.size());
        m_bModified = m_bForceModified != 0;
    }
    // The stored title carries the mark, so an empty text starts from it: "a (更新)" stays as is
    // while modified and becomes "a" once the history is saved.
    m_strTitle = title;
    if (frame)
        frame->TitleChanged(m_strTitle);
}
