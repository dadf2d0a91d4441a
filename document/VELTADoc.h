#pragma once
// The board document: one object per open board. It owns the board (its sheets, layers, tables and
// nets, which answer the model's document services), the work sheets of the edit and undo
// machinery, and the file, title and modified state. The features that work on the board are
// classes of their own that it owns and hands out.

#include "document/BoardRecords.h"
#include "document/CommandData.h"
#include "document/OutputSettings.h"
#include "document/SheetSet.h"
#include "document/board/Board.h"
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

class CArchive;
class CNet;
class CPart;
// Editing services
class CLine;
class CArc;
class CText;
class CSur;
class ItemFinder;
class DocumentHost;
class DesignRuleCheck;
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
class NetListParts;
class ToolBarState;
class Board;
class BoardTables;
class TableCommands;
class DocumentBoardAnswers;

// The project entry of a board: its board, net-list and part-attribute files.
struct ProjectWork
{
    std::string boardFile;
    std::string netFile;
    std::string partFile;
    // The rest of the work as the project file holds it.
    std::string settingsFile{};
    std::string schematicProject{};
    std::uint8_t spareFlag = 0;
    std::uint8_t useNet = 0;
    int netFormat = 0;
};

class CVELTADoc
{
public:
    CVELTADoc();
    ~CVELTADoc();
    CVELTADoc(const CVELTADoc&) = delete;
    CVELTADoc& operator=(const CVELTADoc&) = delete;

    void SetHost(DocumentHost* host) { m_pHost = host; }
    DocumentHost* GetHost() const { return m_pHost; }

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
    // The sections of the board settings file that fill the board's tables.
    BoardTables& Tables() { return *m_tables; }
    // The turret, via, layer-table and layer-move commands.
    TableCommands& TableEdit() { return *m_tableCommands; }

    // The framework's document operations.
    bool IsModified() const { return m_bModified; }
    // true marks the board modified whatever the history says (the forced flag); false records
    // the present state as the saved one.
    void SetModifiedFlag(bool modified = true);
    // Sets the modified flag from the history, then asks the framework's question.
    bool SaveModified();

    // The board: its sheets, layers, tables and nets; what the model asks of it.
    Board& GetBoard() { return *m_board; }
    const Board& GetBoard() const { return *m_board; }

    std::string GetDocTitle() const { return m_strTitle; }       // CP932
    std::string GetDocPathName() const { return m_strPathName; } // CP932; empty until saved

    // --- Tables and values ---
    CDRect GetViewRect() const { return m_viewRect; }
    void SetViewRect(const CDRect& rect) { m_viewRect = rect; }
    double GetHitTolerance() const { return m_hitTolerance; }
    void SetHitTolerance(double tolerance) { m_hitTolerance = tolerance; }
    CDRect GetPageRect() const { return m_pageRect; }
    CDRect GetPrintableRect() const { return m_printableRect; }
    void SetPrintPage(const CDRect& page, const CDRect& printable)
    {
        m_pageRect = page;
        m_printableRect = printable;
    }
    const std::string& GetFolder() const { return m_strFolder; }
    // The title with " (更新)" while modified (see the undo and redo store).
    void SetTitle(const std::string& text);
    void SetPathName(const std::string& path) { m_strPathName = path; }
    void SetFolder(const std::string& folder) { m_strFolder = folder; }
    ProjectWork& GetProjectWork() { return m_project; }

    // --- Snapping, hit test and selection by rectangle ---
    // The item snap point when toItem and one is found, else the point on the current grid.
    CDPoint SnapToGrid(CDPoint point, bool toItem);
    // The snap used while attribute texts move (profile Sheet/AttrMove: 0 grid, 1 attribute grid).
    CDPoint SnapAttrPoint(CDPoint point, bool toItem);
    // The nearest item snap point within the hit tolerance (of at most 10 candidates).
    bool SnapToItem(CDPoint& point);
    // Toggles what the rectangle touches on every enabled layer; the number of enabled layers.
    int SelectInRect(CDRect rect);
    void ToggleLayerInRect(CDRect rect, int layer);
    // Selects the texts the rectangle touches, with the lines, arcs and parts that carry them.
    void SelectTextsInRect(CDRect rect);
    // The equal item leaves the current selection sheet for its board sheet.
    int DeselectLine(CLine line);
    void DeselectArc(CArc arc);
    void DeselectText(CText text);
    void DeselectSur(CSur sur);
    void DeselectPart(CPart part);
    CDRect GetRepaintRect() const { return m_repaintRect; }
    void SetRepaintRect(const CDRect& rect) { m_repaintRect = rect; }
    // The area the edit in progress repaints, grown as it goes.
    CDRect& RepaintRect() { return m_repaintRect; }

    // --- Selection and edit services ---
    // Moves between the board, the selection and the replaced items; other sets do nothing but
    // where a function names its special forms.
    void MoveAllSheets(SheetSet from, SheetSet to);
    // True when nothing changed. The source may be SelectionViaParts and the target BoardViaParts.
    bool MoveSetItems(SheetSet from, SheetSet to, bool remove, bool all);
    void MoveSetItemsOtherLayers(SheetSet from, SheetSet to, bool remove);
    // Kind bits in skipMask stay. The target may be Discard.
    void MoveLayerItems(int skipMask, SheetSet from, SheetSet to, bool remove);
    // Lines and arcs of closed outlines stay. The target may be Discard.
    void MoveLayerItemsInFrame(SheetSet from, SheetSet to, bool remove);
    void OffsetSelection(const CDPoint& offset, int mode, bool allLayers);
    void OffsetSelectionAttr(const CDPoint& offset);
    void ScaleSelection(const CDPoint& base, const CDSize& factors);
    bool IsSelectionMarked(bool checkMarks);
    // Items of a kind (an Input-menu command id; anything else: all) on the selection, or for
    // any other set the board.
    int CountItems(SheetSet set, int commandId);
    int CountLayerItems(int layer, int commandId);
    bool IsSelectionEmpty();
    bool IsSelectionUnchanged();
    // Flags 0x1 lines, 0x8 arcs that the cutter path crosses go to the current selection sheet.
    void SelectCutterTargets(int flags);
    CDRect GetItemsRect(SheetSet set);
    void RotateSelection(const CDPoint& centre, double angle);
    void RotateSelectionText(const CDPoint& centre, double angle);
    void MirrorSelectionX(double axis);
    void MirrorSelectionY(double axis);
    void MirrorSelectionXText(double axis);
    void MirrorSelectionYText(double axis);
    void MirrorPrintSheet(CSheet* sheet);
    void SetSelectionCheck();
    // Layer -1 the current layer, 128 vias and parts; the copy now in the selection.
    CItemBase* SelectItem(CItemBase* item, int layer = -1);
    void DeselectItem(CItemBase* item, int layer = -1);
    void DeleteSelectedItem(CItemBase* item);
    // The board or the replaced items, anything else the selection.
    void ClearSheets(SheetSet set, bool allLayers);
    bool SelectChain(const CDPoint& point, int layer, bool followCross);
    bool DeselectChain(const CDPoint& point, int layer, bool followCross);
    // The sheet of a layer (LAYER_MAX: the via and part sheet) of the board, the selection or the
    // replaced items; nullptr for another set or layer.
    CSheet* GetSetSheet(SheetSet set, int layer);
    // Whether a board layer belongs to a part (either side of a part-layer record).
    bool IsPartLayer(int layer) const;
    // The selection goes back to the board and the command in progress ends.
    void EndEdit();

    // --- Grid state and the via and part layer ---
    tagGRID GetGridPhase(int index) const;

    // --- Board file: create, open, save, auto-save ---
    // Loads every section of the board settings file into the document and refreshes the tables
    // that hang on them.
    void LoadSettings();
    // The board file. Writing changes nothing but the view rectangle and the sheets' cached
    // bounds; reading loads the settings file, then the sheets, and repairs the copper groups:
    // false for an unsupported version or a missing settings file (after the message), an
    // ArchiveError for a damaged file.
    void WriteBoardFile(CArchive& ar);
    bool ReadBoardFile(CArchive& ar);
    // The framework's document operations (paths are CP932).
    bool OnNewDocument();
    bool OnOpenDocument(const std::string& path);
    bool OnSaveDocument(const std::string& path);
    void OnCloseDocument();
    bool DoSave(const std::string& path, bool replace);
    bool DoFileSave();
    // Writes the board again when it has been edited often enough (see the profile's FileSave).
    bool AutoSave();
    // The framework's path name: the title becomes the file name, the recent list may take it.
    void SetPathName(const std::string& path, bool addToRecent);
    const std::vector<std::string>& GetTextProperties() const { return m_textProperties; }
    bool IsNewBoardMarked() const { return m_bNewBoard != 0; }
    void SetNewBoardMark(bool mark) { m_bNewBoard = mark ? 1 : 0; }
    // The cached part list: placed parts of the board (plain: all of them).
    void BuildPartList(bool plain);
    void SortPartsByRef();
    // Part bounds stale on the via and part sheet of a set (Selection or SelectionViaParts: the
    // selection's; AllThree: all three).
    void ResetPartBoundRects(SheetSet set);
    void ResetViaBounds();

    // --- Other document commands and queries ---
    void OnWorkArea();
    void OnPartManager();
    void OnNetManager();
    void OnLayerSaveRestore();
    bool CanLayerSaveRestore();
    bool IsLayerStateSaved() const { return m_bLayerSaved; }
    void OnLayerSwap();
    void SwapLayers(const int* first, const int* second, int count);
    bool FindString(bool next);
    // Whether a via may stand at the point; `floating` is a via of the selection that is being
    // placed and is no obstacle to itself.
    bool CanPlaceVia(CDPoint at, bool needItem, const CItemBase* floating = nullptr);
    void SetTextSelection(const CDRect& area);
    void ResetTextSelection();
    std::string GetLayerListText(int which, int kind);
    void SetToolButton(unsigned id);

private:
    friend class CVELTADocTest;

    DocumentHost* m_pHost = nullptr;
    // What the board asks of the document; declared before the board, which may ask to the end.
    std::unique_ptr<DocumentBoardAnswers> m_boardAnswers;
    // Declared before the features and the undo store, which work on its sheets.
    std::unique_ptr<Board> m_board;
    ProjectWork m_project;
    std::string m_strFolder;
    std::string m_strTitle;    // CP932; the file name once saved or opened
    std::string m_strPathName; // CP932; empty until saved
    CDRect m_repaintRect;
    CDRect m_pageRect;
    CDRect m_printableRect;
    // Declared after the board sheets so that the undo and redo sheets are freed first.
    std::unique_ptr<UndoStore> m_undo;
    std::vector<std::string> m_textProperties;
    double m_hitTolerance = -1.0;
    std::uint8_t m_bForceModified = 0;
    std::uint8_t m_bNewBoard = 0;
    CDRect m_viewRect{0.0, 0.0, 327.0, 327.0};
    bool m_bModified = false;
    std::unique_ptr<NetBinding> m_netBinding;
    std::unique_ptr<NetListParts> m_netListParts;
    std::unique_ptr<ToolBarState> m_toolBar;

    // Snapping and selection
    void MoveItemsOfKind(CSheet& from, CSheet* to, int kind, bool remove, CDRect& covered);
    void MoveViaPartItems(CSheet& from, CSheet& to, bool remove, bool all);
    bool WalkChain(const CDPoint& point, int layer, bool followCross, bool select);
    CItemBase* SelectItemWith(CItemBase* item, int layer, ItemFinder* boardFinder);
    void DeselectItemWith(CItemBase* item, int layer, ItemFinder* selFinder, ItemFinder* repFinder);

    // Board file: create, open, save, auto-save
    enum class WriteOutcome
    {
        Written,
        CannotCreate, // reported with the framework's cannot-create message
        Failed        // reported with the framework's failed-to-save message
    };
    // Writes the board through a temporary file beside target; with backup the file being replaced
    // becomes backupPath once the new one is complete (a read-only backup is left alone).
    WriteOutcome WriteBoardTo(const std::string& target, bool backup, bool* backedUp);
    void ClearModifiedAfterSave();
    void StoreFileTimes(const std::string& path, bool keepCreation);
    std::string TitleWithoutMark() const;
    long m_nAutoSaveNumber = 0; // the untitled auto-save name's number, given on first use
    // Document commands
    void LayerSaveRestore(bool shift);
    std::array<int, LAYER_MAX> m_layerStates{}; // F10: 0 hidden, 1 displayed, 2 displayed and enabled
    bool m_bLayerSaved = false;
    int m_nFindPosition = 0;

    // Long operations
public:
    // Set while a reload or another long operation runs: a reload then does nothing.
    bool IsBusy() const { return m_bBusy != 0; }
    void SetBusy(bool busy) { m_bBusy = busy ? 1 : 0; }
    // The busy flag for a scope (a reload, the part list command), cleared on every way out.
    class BusyScope
    {
    public:
        explicit BusyScope(CVELTADoc& doc) : m_doc(doc) { m_doc.SetBusy(true); }
        ~BusyScope() { m_doc.SetBusy(false); }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        CVELTADoc& m_doc;
    };

private:
    std::uint8_t m_bBusy = 0;

public:
    // The enable test of the board-wide Tools commands (part list 32955, clean-up 32956, hole
    // chart 32846): enabled only while nothing is selected.
    bool OnUpdateToolCommand() { return IsSelectionEmpty(); }

private:
    // The features (declared last, so they go before the sheets they work on).
    std::unique_ptr<CamTables> m_cam;
    std::unique_ptr<CamInput> m_camIn;
    std::unique_ptr<OutputSections> m_outputSections;
    std::unique_ptr<HoleList> m_holes;
    std::unique_ptr<HoleChart> m_holeChart;
    std::unique_ptr<DesignRuleCheck> m_drc;
    std::unique_ptr<ReportFiles> m_reports;
    std::unique_ptr<PartLists> m_partLists;
    std::unique_ptr<BoardCleanUp> m_cleanUp;
    std::unique_ptr<PartCommands> m_partCommands;
    std::unique_ptr<PartInput> m_partInput;
    std::unique_ptr<CutterEdit> m_cutterEdit;
    std::unique_ptr<ItemSplit> m_itemSplit;
    std::unique_ptr<ItemTips> m_itemTips;
    std::unique_ptr<BoardTables> m_tables;
    std::unique_ptr<TableCommands> m_tableCommands;
};
