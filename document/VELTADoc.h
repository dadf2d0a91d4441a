#pragma once
// The board document: one object per open board. It owns the three parallel sets of 128 layer
// sheets (board, selection, replaced items) with a via and part sheet per set, the work sheets of
// the edit and undo machinery, the tables of the board settings file, the nets and the board's
// size, origin and file times, and answers the model's document services. The features that work
// on the board are classes of their own that it owns and hands out.

#include "document/BoardRecords.h"
#include "document/BoardSettingFile.h"
#include "document/CommandData.h"
#include "document/OutputSettings.h"
#include "document/SheetSet.h"
#include "model/geometry/DPoint.h"
#include "model/geometry/DRect.h"
#include "model/geometry/DSize.h"
#include "model/services/DocumentServices.h"
#include "model/services/LayerStack.h"
#include "model/sheet/Sheet.h"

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
class Selection;
class GridSnap;
class BoardFileIO;
class DocumentFile;
class PlacedParts;
class LayerState;
class TextSearch;
class BoardCommands;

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

class CVELTADoc : public DocumentServices
{
public:
    CVELTADoc();
    ~CVELTADoc() override;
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
    // The selection: by rectangle and chain, moves between the sets, counts and transforms.
    Selection& Select() { return *m_selection; }
    GridSnap& Snap() { return *m_snap; }                // the grid and item snap
    BoardFileIO& BoardIO() { return *m_boardIO; }       // the board file and the settings it loads
    DocumentFile& File() { return *m_file; }            // new, open, save, auto-save
    PlacedParts& Parts() { return *m_placedParts; }     // the cached part list and part bounds
    LayerState& LayerStates() { return *m_layerState; } // F10 save and restore, layer swap
    TextSearch& TextFind() { return *m_textSearch; }    // finding text, the text selection
    BoardCommands& Commands() { return *m_commands; }   // work area, managers, via placement

    // The framework's document operations.
    bool IsModified() const { return m_bModified; }
    // true marks the board modified whatever the history says (the forced flag); false records
    // the present state as the saved one.
    void SetModifiedFlag(bool modified = true);
    // Sets the modified flag from the history, then asks the framework's question.
    bool SaveModified();
    // Drops the forced flag only (settings just loaded are no edit).
    void ClearForcedModified() { m_bForceModified = 0; }

    // Layer record of board sheet `layer` (0..127).
    tagLAYER GetLayer(int layer) const;
    // Makes `layer` current and returns the previous current layer; 128 and above point the
    // current sheets at the via and part sheets and keep the current layer number.
    int SetCurrentLayer(int layer);
    // Rebuilds the display and enable lists from the layer records, in drawing order.
    void BuildLayerLists();
    // Gives board sheet `layer` and its selection and replaced-item sheets the record.
    void ApplyLayerRecord(int layer, const tagLAYER& record);
    // Whether shown and enabled layers carry vias and parts, from the board sheets' records.
    void RecomputeViaPartFlags();

    // --- Document services, in their fixed order ---
    COLORREF GetNetColor(int netId) override;
    int GetDispLayers(std::vector<std::uint8_t>& out) override;
    CSheet* GetHoleSheet(int index) override;
    int GetWireLayerPos(int layer, bool withTerm) override;
    int GetWireLayer(int pos) override;
    int PartLayerToLayer(std::uint32_t code, bool side, bool swapEnds) override;
    std::uint32_t LayerToPartLayer(int layer, bool side) override;
    int FindTurretByDCode(int dcode) override;
    double GetTCodeSize(int tcode) override;
    int FindTCode(CHole* hole, bool quiet) override;
    int CollectHoles(std::vector<CHole*>& list, bool withParts) override;
    void ToUserOrigin(CDPoint& point, int unused) override;
    void FromUserOrigin(CDPoint& point, int unused) override;
    int AssignApertureTurret(const std::string& apertureDef, int arg, tagGERBAR* gerbar) override;
    double CalcViaSize(int viaNo, int wiringMask, double* displayRadius, double* outerRadius) override;
    CNetLine* FindNetLine(int id) override;
    void GetFileTime(int which, std::time_t* out) override;

    int GetWireLayerCount() override { return m_stack.wireCount; }
    const std::vector<std::uint8_t>& GetWireLayerList() override { return m_stack.wireLayers; }
    CSheet* GetBoardSheet(int layer) override;
    CSheet* GetSelectionSheet(int layer) override;
    tagPARTLAYER GetPartLayer(int index) override;
    tagVIA GetViaEntry(int number) override;
    tagTURRET GetTurretEntry(int number) override;
    int GetCurrentLayer() override { return m_nCurrentLayer; }
    int GetTurretDCode(int turret) override;
    tagTEXTSIZE GetTextSizeEntry(int index) override;
    tagDIMS GetDimensionStyle() override { return m_dims; }
    std::string GetDocTitle() override { return m_strTitle; }
    std::string GetDocPathName() override { return m_strPathName; }
    void GetBoardSize(double& width, double& height) override;
    void GetUserOrigin(double& x, double& y) override;
    bool IsGreyPrint() override { return m_print.c[0] != 0; }
    int GetGreyLevel() override { return m_print.c[1] & 0xFF; }

    // A net list is loaded while nets colour the board (the part terminal dialog's net column).
    bool IsNetOn() override { return m_bNetColoring; }

    // --- Layer queries ---
    bool IsComponentSideLayer(int layer) const;
    bool IsDisplayedLayer(int layer) const;
    bool IsWiringOrPartLayer(int layer) const;
    CSheet* GetReplacedSheet(int layer);
    CSheet* GetCurrentBoardSheet() const { return m_pCurrentSheet; }
    CSheet* GetCurrentSelectionSheet() const { return m_pCurrentSelSheet; }
    CSheet* GetCurrentReplacedSheet() const { return m_pCurrentRepSheet; }

    // --- Board settings sections: tables and layers ---
    void ReadTurretTable();
    void ReadViaTable();
    void ReadLayerTable();
    void ReadDispLayer();
    void ReadCrossLayer();
    void ReadWireViaLayer();
    void ReadWireLayCount();
    void ReadContourLayer();
    void ReadGrid();
    void ReadLayerPattern();
    void ReadSheetSize();
    void ReadPartLayer();
    void ReadDim();
    void ReadTextTable();
    void ReadDefItems();
    std::string ReadComment();
    bool WriteTurretTable();
    bool WriteViaTable();
    bool WriteLayerTable();
    bool WriteDispLayer();
    // The new pairs (0-based layers) replace the current ones.
    bool WriteCrossLayer(const std::vector<tagCROSSLAYER>& records);
    bool WriteWireViaLayer(const std::vector<std::string>& lines);
    bool WriteContourLayer(int layer1, int layer2);
    bool WriteGrid();
    bool WriteLayerPattern();
    bool WriteSheetSize();
    bool WriteDefItems();
    bool WriteComment(const std::string& text);

    // --- Tables and values ---
    CBoardSettingFile& GetSettingFile() { return m_settingFile; }
    LayerStack& GetLayerStack() { return m_stack; }
    tagTURRET& Turret(int number) { return m_turrets.at(static_cast<std::size_t>(number)); }
    tagVIA& Via(int number) { return m_vias.at(static_cast<std::size_t>(number)); }
    tagGRID GetGrid(int index) const;
    void SetGrid(int index, const tagGRID& grid) { m_grids.at(static_cast<std::size_t>(index)) = grid; }
    int GetCurrentGrid() const { return m_nCurrentGrid; }
    void SetCurrentGrid(int index) { m_nCurrentGrid = index; }
    std::pair<int, int> GetMarkedGrids() const { return {m_nMarkedGrid1, m_nMarkedGrid2}; }
    void SetMarkedGrids(int first, int second);
    tagLAYERPATTERN GetLayerPattern(int index) const
    {
        return m_patterns.at(static_cast<std::size_t>(index));
    }
    void SetLayerPattern(int index, const tagLAYERPATTERN& pattern)
    {
        m_patterns.at(static_cast<std::size_t>(index)) = pattern;
    }
    const std::vector<tagCROSSLAYER>& GetCrossLayers() const { return m_crossLayers; }
    const tagDIMS& GetDims() const { return m_dims; }
    const tagTEXTSIZE& GetTextSize(int index) const
    {
        return m_textSizes.at(static_cast<std::size_t>(index));
    }
    const std::vector<std::uint8_t>& GetViaList1() const { return m_viaList1; } // (side, layer) pairs
    const std::vector<std::uint8_t>& GetViaList2() const { return m_viaList2; }
    const std::vector<std::uint8_t>& GetViaList3First() const { return m_viaList3First; }
    const std::vector<std::uint8_t>& GetViaList3Other() const { return m_viaList3Other; }
    std::pair<int, int> GetContourLayers() const { return {m_nContourLayer1, m_nContourLayer2}; }
    const std::vector<std::pair<int, int>>& GetDisplayList() const { return m_displayList; } // (order, layer)
    const std::vector<std::pair<int, int>>& GetEnableList() const { return m_enableList; }
    std::vector<std::pair<int, int>>& GetDisplayList() { return m_displayList; }
    std::vector<std::pair<int, int>>& GetEnableList() { return m_enableList; }
    bool IsReverseOrder() const { return m_bReverseOrder; }
    int GetDispLayerNumber() const { return m_nDispNumber; }

    CDSize GetBoardSize() const { return m_boardSize; }
    void SetBoardSize(const CDSize& size) { m_boardSize = size; }
    CDPoint GetUserOrigin() const { return m_userOrigin; }
    void SetUserOrigin(const CDPoint& origin) { m_userOrigin = origin; }
    int GetCoordScale() const { return m_nScale; }
    void SetCoordScale(int scale) { m_nScale = scale; }
    CDRect GetViewRect() const { return m_viewRect; }
    void SetViewRect(const CDRect& rect) { m_viewRect = rect; }
    double GetHitTolerance() const { return m_hitTolerance; }
    void SetHitTolerance(double tolerance) { m_hitTolerance = tolerance; }
    CDRect GetPageRect() const { return m_pageRect; }
    CDRect GetPrintableRect() const { return m_printableRect; }
    const tagPRINTSET& GetPrintValues() const { return m_print; }
    void SetPrintValues(const tagPRINTSET& print) { m_print = print; }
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

    int GetCurrentTurret() const { return m_nCurrentTurret; }
    void SetCurrentTurret(int turret) { m_nCurrentTurret = turret; }
    int GetCurrentVia() const { return m_nCurrentVia; }
    void SetCurrentVia(int via) { m_nCurrentVia = via; }
    int GetDefaultVia() const { return m_nDefaultVia; }
    int GetDefaultVia2() const { return m_nDefaultVia2; }
    std::uint32_t GetViaLayerMask() const { return m_viaLayerMask; }
    int GetDefaultLineTurret() const { return m_nDefLineTurret; }
    int GetCurrentLineTurret() const { return m_nCurLineTurret; }
    int GetDefaultSurTurret() const { return m_nDefSurTurret; }
    int GetSurHatchAngle() const { return m_nSurAngle; }
    int GetDefaultLandTurret() const { return m_nDefLandTurret; }
    double GetDefaultHoleDiameter() const { return m_defHoleDiameter; }

    // Nets: the document owns them.
    CNet* AddNet(std::unique_ptr<CNet> net);
    const std::vector<std::unique_ptr<CNet>>& GetNets() const { return m_nets; }
    std::vector<std::unique_ptr<CNet>>& GetNets() { return m_nets; }
    void SetNetColoring(bool on) { m_bNetColoring = on; }
    bool IsNetColoring() const { return m_bNetColoring; }
    std::vector<CPart*>& GetPartList() { return m_partList; }
    void SetFileTime(int which, std::time_t time);

    // --- The area the edit in progress repaints ---
    CDRect GetRepaintRect() const { return m_repaintRect; }
    void SetRepaintRect(const CDRect& rect) { m_repaintRect = rect; }
    // The area the edit in progress repaints, grown as it goes.
    CDRect& RepaintRect() { return m_repaintRect; }

    // --- Grid state and the via and part layer ---
    bool IsGridShown() const { return m_bGridShown; }
    void SetGridShown(bool shown) { m_bGridShown = shown; }
    int GetAttrGrid() const { return m_nAttrGrid; }
    void SetAttrGrid(int index) { m_nAttrGrid = index; }
    bool HasViaOnEnabled() const { return m_bViaOnEnabled != 0; }
    bool HasPartOnEnabled() const { return m_bPartOnEnabled != 0; }
    bool HasViaOnDisplayed() const { return m_bViaOnDisplayed != 0; }
    bool HasPartOnDisplayed() const { return m_bPartOnDisplayed != 0; }

    // --- The net-line index ---
    // FindNetLine through an index of the wiring layers' groups, for a pass that leaves them as
    // they are; DropNetLineIndex ends it.
    void IndexNetLines();
    void DropNetLineIndex();

private:
    friend class CVELTADocTest;

    void SetupSheets();
    void SetCrossPair(int layer1, int layer2, const std::string& name);
    void ClearCrossPairs();
    bool IsLayerEnabled(int layer) const;
    bool IsLayerShown(int layer) const;
    double TurretSize(int turret) const;
    void SetContourLayer(int& member, int layer);
    void ReadPartLayerInto(std::array<tagPARTLAYER, PART_LAYER_COUNT>& records, bool setBits,
                           bool fromMaster);

    DocumentHost* m_pHost = nullptr;

    CBoardSettingFile m_settingFile;
    ProjectWork m_project;
    LayerStack m_stack;                   // wiring-layer list and count, part-layer table
    std::vector<std::uint8_t> m_viaList1; // (side, layer) pairs
    std::vector<std::uint8_t> m_viaList2;
    std::vector<std::uint8_t> m_viaList3First;
    std::vector<std::uint8_t> m_viaList3Other;
    std::array<tagTURRET, TURRET_MAX + 1> m_turrets{};
    std::array<tagVIA, VIA_MAX + 1> m_vias{};
    std::array<tagTEXTSIZE, TEXT_SIZE_COUNT + 1> m_textSizes{};
    tagDIMS m_dims;
    std::vector<std::pair<int, int>> m_displayList; // (order, layer) in display order
    std::vector<std::pair<int, int>> m_enableList;
    bool m_bReverseOrder = false;
    int m_nDispNumber = 0;
    std::vector<std::unique_ptr<CNet>> m_nets;
    std::vector<CPart*> m_partList;
    std::unordered_map<std::uint32_t, CNetLine*> m_netLineIndex; // by id, while m_netLinesIndexed
    bool m_netLinesIndexed = false;
    std::string m_strFolder;
    std::string m_strTitle;    // CP932; the file name once saved or opened
    std::string m_strPathName; // CP932; empty until saved
    int m_nCurrentTurret = 0;
    int m_nCurrentVia = 1;
    int m_nCurrentGrid = 0;
    int m_nMarkedGrid1 = 0;
    int m_nMarkedGrid2 = 0;
    int m_nAttrGrid = 0;
    bool m_bGridShown = true;
    std::array<tagGRID, GRID_COUNT> m_grids{};
    std::array<tagLAYERPATTERN, LAYER_PATTERN_COUNT> m_patterns{};
    int m_nCurrentLayer = 0;
    CSheet* m_pCurrentSheet = nullptr;
    CSheet* m_pCurrentSelSheet = nullptr;
    CSheet* m_pCurrentRepSheet = nullptr;
    CSheet m_viaPartSheet;
    CSheet m_selViaPartSheet;
    CSheet m_repViaPartSheet;
    std::array<CSheet, LAYER_MAX> m_selSheets;
    std::array<CSheet, LAYER_MAX> m_repSheets;
    std::array<CSheet, LAYER_MAX> m_boardSheets;
    CDRect m_repaintRect;
    CDRect m_pageRect;
    CDRect m_printableRect;
    // Declared after the board sheets so that the undo and redo sheets are freed first.
    std::unique_ptr<UndoStore> m_undo;
    int m_nScale = 100;
    double m_hitTolerance = -1.0;
    std::uint8_t m_bForceModified = 0;
    std::uint8_t m_bViaOnEnabled = 0;
    std::uint8_t m_bPartOnEnabled = 0;
    std::uint8_t m_bViaOnDisplayed = 0;
    std::uint8_t m_bPartOnDisplayed = 0;
    std::vector<tagCROSSLAYER> m_crossLayers;
    std::array<std::time_t, 3> m_fileTimes{}; // last write, last access, creation (GetFileTime order)
    CDSize m_boardSize{327.0, 327.0};
    CDRect m_viewRect{0.0, 0.0, 327.0, 327.0};
    CDPoint m_userOrigin{25.4, 25.4};

    // Values of the settings sections.
    int m_nContourLayer1 = 0;
    int m_nContourLayer2 = 0;
    int m_nDefaultVia = 1;
    int m_nDefaultVia2 = 1;
    std::uint32_t m_viaLayerMask = 0;
    int m_nDefLineTurret = 0;
    int m_nCurLineTurret = 0;
    int m_nDefSurTurret = 0;
    int m_nSurAngle = 0;
    int m_nDefLandTurret = 0;
    double m_defHoleDiameter = 0.8;
    tagPRINTSET m_print; // the A, B and C values printing reads
    bool m_bNetColoring = false;
    bool m_bModified = false;
    std::unique_ptr<NetBinding> m_netBinding;
    std::unique_ptr<NetListParts> m_netListParts;
    std::unique_ptr<ToolBarState> m_toolBar;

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

    // View table and layer-move commands: each runs its dialog through the host and answers
    // false on Cancel, when nothing was written.
public:
    // Per turret, the lines, arcs, surfaces, lands and texts of the board and selection sheets of
    // the 128 layers that use it.
    std::array<std::array<int, 5>, TURRET_MAX + 1> CountTurretUsage();
    // Changed turret entries reach the items that use them; the defaults and the current turret
    // are taken, the tool combo refilled, the selection given the current turret and the turret
    // and default-item sections written.
    bool OnTurretTable();
    bool OnViaTable();
    // The layer records, patterns, current layer and display order; the via and part layer stays
    // displayed and enabled.
    bool OnLayerTable();
    // Layers 0..127 whose selection sheet holds items, ascending.
    std::vector<int> GetSelectedLayers();
    // The selection's layers go to the dialog; on OK the selection moves or is copied to its
    // targets and is emptied.
    bool OnLayerMove();
    void MoveSelectionToLayers(const struct LayerMoveChoice& choice);

    // CAM code tables (the model's questions about them)
public:
    tagDSTROKE GetDCodeStroke(int dcode) override;
    tagTCODE GetToolEntry(int index) override;
    int AssignGerberAperture(const std::string& apertureDef, const std::vector<std::string>& macros,
                             tagGERBAR* gerbar) override;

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
    std::unique_ptr<Selection> m_selection;
    std::unique_ptr<GridSnap> m_snap;
    std::unique_ptr<BoardFileIO> m_boardIO;
    std::unique_ptr<DocumentFile> m_file;
    std::unique_ptr<PlacedParts> m_placedParts;
    std::unique_ptr<LayerState> m_layerState;
    std::unique_ptr<TextSearch> m_textSearch;
    std::unique_ptr<BoardCommands> m_commands;
};
