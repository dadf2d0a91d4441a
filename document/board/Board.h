#pragma once
// The board: the three parallel sets of 128 layer sheets (board, selection, replaced items) with a
// via and part sheet per set, the current layer, the layer records and the lists made from them,
// the tables and values of the board settings file, the nets and the part list, the board's file
// times. It answers what the model asks of its board; items, sheets and nets point at it. What it
// cannot answer from its own data (the file's name, the CAM and drill tables) it asks its owner.

#include "document/board/BoardValues.h"
#include "document/board/SheetRow.h"
#include "document/settings/BoardSettingFile.h"
#include "model/services/DocumentServices.h"
#include "model/services/LayerStack.h"
#include "model/sheet/Sheet.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class BoardOwner;
class CNet;
class CPart;

class Board : public DocumentServices
{
public:
    Board();
    ~Board() override;
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    // The owner answers the file's name and the CAM tables; nullptr: the board answers alone.
    void SetOwner(BoardOwner* owner) { m_pOwner = owner; }
    // Frees the nets, the part list and the wiring layers' board sheets and the vias and parts,
    // while the copper groups that their items belong to still exist.
    void FreeWiring();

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
    tagDIMS GetDimensionStyle() override { return m_values.dims; }
    std::string GetDocTitle() override;
    std::string GetDocPathName() override;
    void GetBoardSize(double& width, double& height) override;
    void GetUserOrigin(double& x, double& y) override;
    // The print settings' grey print: colours kept, white printed at the grey level (0..255).
    bool IsGreyPrint() const { return m_values.print.c[0] != 0; }
    int GetGreyLevel() const { return m_values.print.c[1] & 0xFF; }
    tagDSTROKE GetDCodeStroke(int dcode) override;
    tagTCODE GetToolEntry(int index) override;
    int AssignGerberAperture(const std::string& apertureDef, const std::vector<std::string>& macros,
                             tagGERBAR* gerbar) override;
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
    // The 128 layer sheets of each set and the via and part sheet of each, for walks over them all.
    SheetRow& BoardSheets() { return m_boardSheets; }
    SheetRow& SelectionSheets() { return m_selSheets; }
    SheetRow& ReplacedSheets() { return m_repSheets; }
    CSheet& ViaPartSheet() { return m_viaPartSheet; }
    CSheet& SelectionViaPartSheet() { return m_selViaPartSheet; }
    CSheet& ReplacedViaPartSheet() { return m_repViaPartSheet; }

    // --- Tables and values ---
    CBoardSettingFile& GetSettingFile() { return m_settingFile; }
    LayerStack& GetLayerStack() { return m_stack; }
    const LayerStack& GetLayerStack() const { return m_stack; }
    // The tables and values as the settings sections give them.
    BoardValues& Values() { return m_values; }
    const BoardValues& Values() const { return m_values; }
    tagTURRET& Turret(int number) { return m_values.turrets.at(static_cast<std::size_t>(number)); }
    tagVIA& Via(int number) { return m_values.vias.at(static_cast<std::size_t>(number)); }
    tagGRID GetGrid(int index) const;
    void SetGrid(int index, const tagGRID& grid)
    {
        m_values.grids.at(static_cast<std::size_t>(index)) = grid;
    }
    int GetCurrentGrid() const { return m_values.currentGrid; }
    void SetCurrentGrid(int index) { m_values.currentGrid = index; }
    std::pair<int, int> GetMarkedGrids() const { return {m_values.markedGrid1, m_values.markedGrid2}; }
    void SetMarkedGrids(int first, int second);
    tagLAYERPATTERN GetLayerPattern(int index) const
    {
        return m_values.patterns.at(static_cast<std::size_t>(index));
    }
    void SetLayerPattern(int index, const tagLAYERPATTERN& pattern)
    {
        m_values.patterns.at(static_cast<std::size_t>(index)) = pattern;
    }
    const std::vector<tagCROSSLAYER>& GetCrossLayers() const { return m_values.crossLayers; }
    const tagDIMS& GetDims() const { return m_values.dims; }
    const tagTEXTSIZE& GetTextSize(int index) const
    {
        return m_values.textSizes.at(static_cast<std::size_t>(index));
    }
    const std::vector<std::uint8_t>& GetViaList1() const { return m_values.viaList1; } // (side, layer) pairs
    const std::vector<std::uint8_t>& GetViaList2() const { return m_values.viaList2; }
    const std::vector<std::uint8_t>& GetViaList3First() const { return m_values.viaList3First; }
    const std::vector<std::uint8_t>& GetViaList3Other() const { return m_values.viaList3Other; }
    std::pair<int, int> GetContourLayers() const { return {m_values.contourLayer1, m_values.contourLayer2}; }
    const std::vector<std::pair<int, int>>& GetDisplayList() const { return m_displayList; } // (order, layer)
    const std::vector<std::pair<int, int>>& GetEnableList() const { return m_enableList; }
    std::vector<std::pair<int, int>>& GetDisplayList() { return m_displayList; }
    std::vector<std::pair<int, int>>& GetEnableList() { return m_enableList; }
    bool IsReverseOrder() const { return m_values.reverseOrder; }
    int GetDispLayerNumber() const { return m_values.dispNumber; }

    CDSize GetBoardSize() const { return m_values.boardSize; }
    void SetBoardSize(const CDSize& size) { m_values.boardSize = size; }
    CDPoint GetUserOrigin() const { return m_values.userOrigin; }
    void SetUserOrigin(const CDPoint& origin) { m_values.userOrigin = origin; }
    int GetCoordScale() const { return m_values.scale; }
    void SetCoordScale(int scale) { m_values.scale = scale; }
    const tagPRINTSET& GetPrintValues() const { return m_values.print; }
    void SetPrintValues(const tagPRINTSET& print) { m_values.print = print; }

    int GetCurrentTurret() const { return m_values.currentTurret; }
    void SetCurrentTurret(int turret) { m_values.currentTurret = turret; }
    int GetCurrentVia() const { return m_values.currentVia; }
    void SetCurrentVia(int via) { m_values.currentVia = via; }
    int GetDefaultVia() const { return m_values.defaultVia; }
    int GetDefaultVia2() const { return m_values.defaultVia2; }
    std::uint32_t GetViaLayerMask() const { return m_values.viaLayerMask; }
    int GetDefaultLineTurret() const { return m_values.defLineTurret; }
    int GetCurrentLineTurret() const { return m_values.curLineTurret; }
    int GetDefaultSurTurret() const { return m_values.defSurTurret; }
    int GetSurHatchAngle() const { return m_values.surAngle; }
    int GetDefaultLandTurret() const { return m_values.defLandTurret; }
    double GetDefaultHoleDiameter() const { return m_values.defHoleDiameter; }

    // Nets: the board owns them.
    CNet* AddNet(std::unique_ptr<CNet> net);
    const std::vector<std::unique_ptr<CNet>>& GetNets() const { return m_nets; }
    std::vector<std::unique_ptr<CNet>>& GetNets() { return m_nets; }
    void SetNetColoring(bool on) { m_bNetColoring = on; }
    bool IsNetColoring() const { return m_bNetColoring; }
    std::vector<CPart*>& GetPartList() { return m_partList; }
    // The list holds the parts of the via and part sheet by pointer: NotePartListMade marks the
    // sheet's parts as the list was made of them, and DropPartListIfPartsMoved empties the list
    // once a part was stored there, taken off or moved within the lists since. A selection that
    // took up no part keeps the list, and the binding made with it.
    void NotePartListMade();
    void DropPartListIfPartsMoved();
    // The own ids the net binding gives vias and holes that had none, noted between
    // BeginOwnIdsNote and EndOwnIdsNote only (an undo's or redo's end): it tells them from a step's.
    struct OwnIdsGiven
    {
        std::vector<std::uint32_t> vias;
        std::vector<std::uint32_t> holes;
    };
    void BeginOwnIdsNote() { m_ownIdsGiven.emplace(); }
    OwnIdsGiven EndOwnIdsNote() { return std::exchange(m_ownIdsGiven, std::nullopt).value_or(OwnIdsGiven{}); }
    void NoteViaIdGiven(std::uint32_t id)
    {
        if (m_ownIdsGiven)
            m_ownIdsGiven->vias.push_back(id);
    }
    void NoteHoleIdGiven(std::uint32_t id)
    {
        if (m_ownIdsGiven)
            m_ownIdsGiven->holes.push_back(id);
    }
    void SetFileTime(int which, std::time_t time);
    // Last write, last access, creation (GetFileTime order).
    std::array<std::time_t, 3>& FileTimes() { return m_fileTimes; }
    // FindNetLine through an index of the wiring layers' groups, for a pass that leaves them as
    // they are; DropNetLineIndex ends it.
    void IndexNetLines();
    void DropNetLineIndex();

    // --- Grid state and the via and part layer ---
    bool IsGridShown() const { return m_bGridShown; }
    void SetGridShown(bool shown) { m_bGridShown = shown; }
    int GetAttrGrid() const { return m_nAttrGrid; }
    void SetAttrGrid(int index) { m_nAttrGrid = index; }
    bool HasViaOnEnabled() const { return m_bViaOnEnabled != 0; }
    bool HasPartOnEnabled() const { return m_bPartOnEnabled != 0; }
    bool HasViaOnDisplayed() const { return m_bViaOnDisplayed != 0; }
    bool HasPartOnDisplayed() const { return m_bPartOnDisplayed != 0; }

private:
    void SetupSheets();
    bool IsLayerEnabled(int layer) const;
    bool IsLayerShown(int layer) const;
    double TurretSize(int turret) const;
    void FillNetLineIndex();

    BoardOwner* m_pOwner = nullptr;
    CBoardSettingFile m_settingFile;
    LayerStack m_stack; // wiring-layer list and count, part-layer table
    BoardValues m_values;
    std::vector<std::pair<int, int>> m_displayList; // (order, layer) in display order
    std::vector<std::pair<int, int>> m_enableList;
    std::vector<std::unique_ptr<CNet>> m_nets;
    std::vector<CPart*> m_partList;
    std::optional<OwnIdsGiven> m_ownIdsGiven;
    std::uint64_t m_partListAt = 0; // the via and part sheet's part changes when the list was made
    std::unordered_map<std::uint32_t, CNetLine*> m_netLineIndex; // by id, while m_netLinesIndexed
    bool m_netLinesIndexed = false;
    // The index is filled on the first look-up: a pass that asks for no group by id files none.
    bool m_netLineIndexFilled = false;
    int m_nAttrGrid = 0;
    bool m_bGridShown = true;
    int m_nCurrentLayer = 0;
    CSheet* m_pCurrentSheet = nullptr;
    CSheet* m_pCurrentSelSheet = nullptr;
    CSheet* m_pCurrentRepSheet = nullptr;
    CSheet m_viaPartSheet;
    CSheet m_selViaPartSheet;
    CSheet m_repViaPartSheet;
    SheetRow m_selSheets;
    SheetRow m_repSheets;
    SheetRow m_boardSheets;
    std::uint8_t m_bViaOnEnabled = 0;
    std::uint8_t m_bPartOnEnabled = 0;
    std::uint8_t m_bViaOnDisplayed = 0;
    std::uint8_t m_bPartOnDisplayed = 0;
    std::array<std::time_t, 3> m_fileTimes{}; // last write, last access, creation (GetFileTime order)
    bool m_bNetColoring = false;
};
