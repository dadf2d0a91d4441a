#pragma once
// The board document: one object per open board. It owns the board (its sheets, layers, tables and
// nets, which answer the model's document services), the work sheets of the edit and undo
// machinery, and its own state (DocumentState: file, title, modified state). The features that
// work on the board are classes of their own that it makes, wires and hands out: each is given the
// board, the peer features it calls, the part of the document's state it needs and the links to
// the host interfaces it calls, never the document itself. Only the document's own orchestration
// is handed the document whole: opening and saving (file/DocumentFile, file/BoardFileIO) and the
// answers to what the board and the part list ask of the features above them
// (DocumentBoardAnswers). tools/check-levels keeps the folders' level order.

#include "document/CommandData.h"
#include "document/DocumentState.h"
#include "document/DocumentTitle.h"
#include "document/SheetSet.h"
#include "document/board/Board.h"
#include "document/board/BoardRecords.h"
#include "document/host/DocumentHostLinks.h"
#include "document/settings/OutputSettings.h"
#include "model/geometry/DPoint.h"
#include "model/geometry/DRect.h"
#include "model/geometry/DSize.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class DocumentHost;
class DesignRuleCheck;
class DrcReports;
class ReportFiles;
class PartLists;
class BoardCleanUp;
class UndoStore;
class CamTables;
class CamInput;
class OutputSections;
class PartCommands;
class PartInput;
class CutterEdit;
class ItemSplit;
class ItemTips;
class HoleChart;
class HoleList;
class NetBinding;
class BoardSettle;
class NetListParts;
class ToolBarState;
class Selection;
class GridSnap;
class BoardFileIO;
class DocumentFile;
class PlacedParts;
class LayerState;
class TextSearch;
class BoardCommands;
class Board;
class BoardTables;
class TableCommands;
class DocumentBoardAnswers;
class BoardSession;

class CVELTADoc : public DocumentState, public DocumentTitle
{
public:
    CVELTADoc();
    ~CVELTADoc();
    CVELTADoc(const CVELTADoc&) = delete;
    CVELTADoc& operator=(const CVELTADoc&) = delete;

    // One host for every interface, attached to every feature's links; nullptr takes it away.
    void SetHost(DocumentHost* host);
    // The links the features hold: the windows attach their adapters one interface at a time.
    DocumentHostLinks& HostLinks() { return m_hostLinks; }

    // --- Features the document owns ---
    DesignRuleCheck& Drc() { return *m_drc; }      // the design rule check and its reports
    ReportFiles& Reports() { return *m_reports; }  // names and files of the reports beside the board
    PartLists& Lists() { return *m_partLists; }    // the part list command
    BoardCleanUp& CleanUp() { return *m_cleanUp; } // the board clean-up command
    // The CAM code tables: apertures by turret, D-code strokes; the tools through the tool table.
    CamTables& Cam() { return *m_cam; }
    // CAM data input into a layer.
    CamInput& CamIn() { return *m_camIn; }
    // The output, print, hole-chart, check and part-list sections of the settings file.
    OutputSections& OutputSettings() { return *m_outputSections; }
    PartCommands& PartEdit() { return *m_partCommands; } // make, explode, merge/split parts
    PartInput& PartIn() { return *m_partInput; }         // library parts placed, recent list
    CutterEdit& Cutter() { return *m_cutterEdit; }       // cutter edits and convert to line
    ItemSplit& SplitEdit() { return *m_itemSplit; }      // split where a drag starts, copy increments
    ItemTips& Tips() { return *m_itemTips; }             // the item tip under the cursor
    // The hole list and the drill tool table made from it.
    HoleList& Holes() { return *m_holes; }
    // The hole chart command.
    HoleChart& HoleCharts() { return *m_holeChart; }
    // Net binding: the project's net-list file, its read and the rubber lines.
    NetBinding& Nets() { return *m_netBinding; }
    // The part sections of reverse net lists.
    NetListParts& NetParts() { return *m_netListParts; }
    // The layer and tool combos, the grid, layer-pattern and tools menus and their commands.
    ToolBarState& ToolBar() { return *m_toolBar; }
    // Undo and redo of the board's edits, and whether the board differs from the one saved.
    UndoStore& Undo() { return *m_undo; }
    // The selection: by rectangle and chain, moves between the sets, counts and transforms.
    Selection& Select() { return *m_selection; }
    GridSnap& Snap() { return *m_snap; }                // the grid and item snap
    BoardFileIO& BoardIO() { return *m_boardIO; }       // the board file and the settings it loads
    DocumentFile& File() { return *m_file; }            // new, open, save, auto-save
    PlacedParts& Parts() { return *m_placedParts; }     // the cached part list and part bounds
    LayerState& LayerStates() { return *m_layerState; } // F10 save and restore, layer swap
    TextSearch& TextFind() { return *m_textSearch; }    // finding text, the text selection
    BoardCommands& Commands() { return *m_commands; }   // work area, managers, via placement
    // The sections of the board settings file that fill the board's tables.
    BoardTables& Tables() { return *m_tables; }
    // The turret, via, layer-table and layer-move commands.
    TableCommands& TableEdit() { return *m_tableCommands; }
    // What an editing window (its view, the view's helpers, its input classes) works through.
    BoardSession& Session() { return *m_session; }

    // The framework's document operations.
    // true marks the board modified whatever the history says (the forced flag); false records
    // the present state as the saved one.
    void SetModifiedFlag(bool modified = true);
    // Sets the modified flag from the history, then asks the framework's question.
    bool SaveModified();

    // The board: its sheets, layers, tables and nets; what the model asks of it.
    Board& GetBoard() { return *m_board; }
    const Board& GetBoard() const { return *m_board; }

    // The title with " (更新)" while modified (see the undo and redo store).
    void SetTitle(const std::string& text) override;

private:
    friend class CVELTADocTest;

    // The host's interfaces as the features hold them.
    DocumentHostLinks m_hostLinks;
    // What the board asks of the document; declared before the board, which may ask to the end.
    std::unique_ptr<DocumentBoardAnswers> m_boardAnswers;
    // Declared before the features and the undo store, which work on its sheets.
    std::unique_ptr<Board> m_board;
    // Declared after the board sheets so that the undo and redo sheets are freed first.
    std::unique_ptr<UndoStore> m_undo;
    std::unique_ptr<NetBinding> m_netBinding;
    std::unique_ptr<BoardSettle> m_settle;
    std::unique_ptr<NetListParts> m_netListParts;
    std::unique_ptr<ToolBarState> m_toolBar;

private:
    // The features (declared last, so they go before the sheets they work on).
    std::unique_ptr<CamTables> m_cam;
    std::unique_ptr<CamInput> m_camIn;
    std::unique_ptr<OutputSections> m_outputSections;
    std::unique_ptr<HoleList> m_holes;
    std::unique_ptr<HoleChart> m_holeChart;
    std::unique_ptr<DrcReports> m_drcReports;
    std::unique_ptr<DesignRuleCheck> m_drc;
    std::unique_ptr<ReportFiles> m_reports;
    std::unique_ptr<PartLists> m_partLists;
    std::unique_ptr<BoardCleanUp> m_cleanUp;
    std::unique_ptr<PartCommands> m_partCommands;
    std::unique_ptr<PartInput> m_partInput;
    std::unique_ptr<CutterEdit> m_cutterEdit;
    std::unique_ptr<ItemSplit> m_itemSplit;
    std::unique_ptr<ItemTips> m_itemTips;
    std::unique_ptr<Selection> m_selection;
    std::unique_ptr<GridSnap> m_snap;
    std::unique_ptr<BoardFileIO> m_boardIO;
    std::unique_ptr<DocumentFile> m_file;
    std::unique_ptr<PlacedParts> m_placedParts;
    std::unique_ptr<LayerState> m_layerState;
    std::unique_ptr<TextSearch> m_textSearch;
    std::unique_ptr<BoardCommands> m_commands;
    std::unique_ptr<BoardTables> m_tables;
    std::unique_ptr<TableCommands> m_tableCommands;
    std::unique_ptr<BoardSession> m_session;
};
