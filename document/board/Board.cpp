/*
 * Keeps a board's sheets and settings: for each layer a board, selection and replaced sheet, plus
 * a fourth triple for vias and parts that callers reach with the number LAYER_MAX. SetCurrentLayer
 * points the three current-sheet pointers at one triple. BuildLayerLists turns the layer records
 * into order-sorted display and enable lists and reports the result to the owner. Size and lookup
 * queries read the turret, via and part-layer tables; CAM, drill and title questions go to the
 * owner and get empty defaults when there is none. Teardown frees nets and wiring before the
 * remaining sheets.
 */
#include "document/board/Board.h"

#include "document/board/BoardOwner.h"
#include "platform/J.h"

#include "model/items/Hole.h"
#include "model/items/Part.h"
#include "model/net/Net.h"
#include "model/net/NetLine.h"

#include <algorithm>

namespace {

// Raises x to y (x becomes y when it is not larger).
void Raise(double& x, double y)
{
    // Keeps the larger of the two values; the callers use it to grow a diameter step by step.
    if (x <= y)
        x = y;
}

} // namespace

Board::Board()
{
    m_values.textSizes.fill(tagTEXTSIZE{2, 2.0, 2.0, 0.5});
    // The second field is 15 degrees held in radians, about 0.2618.
    m_values.dims = tagDIMS{200, 15.0 * 3.14159265358979323846 / 180.0, 0, 100, 250};
    m_stack.wireCount = 2; // a plain two-sided board until the settings say otherwise
    SetupSheets();
    SetCurrentLayer(0);
}

void Board::SetupSheets()
{
    for (int i = 0; i < LAYER_MAX; ++i) {
        const auto index = static_cast<std::size_t>(i);
        // All three sheets of a layer carry the same layer and cross-layer number and differ only
        // in their type tag.
        const std::pair<CSheet*, int> sets[] = {
            {&m_boardSheets[index], SHEET_BOARD},
            {&m_selSheets[index], SHEET_SELECTION},
            {&m_repSheets[index], SHEET_REPLACED},
        };
        for (auto [sheet, type] : sets) {
            sheet->SetLayerNo(i);
            sheet->SetCrossLayerNo(i);
            sheet->SetDocument(this);
            sheet->SetSheetType(type);
        }
    }
    // One record is shared by the three via/part sheets; only display and enable differ between
    // them.
    tagLAYER parts;
    parts.order = 0;
    parts.color = 0;
    parts.drawClass = 0;
    parts.name = _J("部品");
    const std::pair<CSheet*, int> viaParts[] = {
        {&m_viaPartSheet, SHEET_BOARD_VIAPART},
        {&m_selViaPartSheet, SHEET_SELECT_VIAPART},
        {&m_repViaPartSheet, SHEET_REPLACED_VIAPART},
    };
    for (auto [sheet, type] : viaParts) {
        // LAYER_MAX is the number the sheet getters and SetCurrentLayer map to these sheets.
        sheet->SetLayerNo(LAYER_MAX);
        sheet->SetDocument(this);
        sheet->SetSheetType(type);
        // The replaced via/part sheet starts hidden and disabled; the board and selection ones
        // start shown and enabled.
        parts.display = parts.enable = (type == SHEET_REPLACED_VIAPART) ? 0 : 1;
        sheet->SetLayer(parts);
    }
}

tagLAYER Board::GetLayer(int layer) const
{
    // at() throws std::out_of_range for an index outside the array, rather than returning an empty
    // record.
    return m_boardSheets.at(static_cast<std::size_t>(layer)).GetLayer();
}

int Board::SetCurrentLayer(int layer)
{
    // Any layer of LAYER_MAX or more switches the pointers to the via/part sheets but leaves
    // m_nCurrentLayer alone. From layer 3, SetCurrentLayer(LAYER_MAX) returns 3 and the number
    // stays 3. A negative layer becomes 0.
    const int previous = m_nCurrentLayer;
    if (layer >= LAYER_MAX) {
        m_pCurrentSheet = &m_viaPartSheet;
        m_pCurrentSelSheet = &m_selViaPartSheet;
        m_pCurrentRepSheet = &m_repViaPartSheet;
        return previous;
    }
    if (layer < 0)
        layer = 0;
    m_nCurrentLayer = layer;
    const auto index = static_cast<std::size_t>(layer);
    m_pCurrentSheet = &m_boardSheets[index];
    m_pCurrentSelSheet = &m_selSheets[index];
    m_pCurrentRepSheet = &m_repSheets[index];
    return previous;
}

void Board::BuildLayerLists()
{
    m_displayList.clear();
    m_enableList.clear();
    for (int layer = 0; layer < LAYER_MAX; ++layer) {
        const tagLAYER rec = m_boardSheets[static_cast<std::size_t>(layer)].GetLayer();
        if (rec.display)
            m_displayList.emplace_back(rec.order, layer);
        if (rec.enable)
            m_enableList.emplace_back(rec.order, layer);
    }
    // The key orders by the record's order and breaks ties by layer number, provided the layer is
    // below 128. Order 1 on layer 3 gives 131 and sorts before order 2 on layer 0, which gives
    // 256. Reverse order flips the tie-break too.
    auto key = [](const std::pair<int, int>& e) { return e.first * 128 + e.second; };
    auto order = [this, key](const std::pair<int, int>& a, const std::pair<int, int>& b) {
        return m_values.reverseOrder ? key(a) > key(b) : key(a) < key(b);
    };
    std::stable_sort(m_displayList.begin(), m_displayList.end(), order);
    std::stable_sort(m_enableList.begin(), m_enableList.end(), order);
    // Whether shown and enabled layers carry vias and parts follows the same records.
    RecomputeViaPartFlags();
    // The owner hears only after both lists and the via/part flags are up to date.
    if (m_pOwner)
        m_pOwner->LayerListsBuilt(m_nCurrentLayer);
}

void Board::RecomputeViaPartFlags()
{
    constexpr int viaPartBits = 0x110001;
    bool onEnabled = false;
    bool onDisplayed = false;
    for (const CSheet& sheet : m_boardSheets) {
        // Only sheets whose type shares a bit with the mask count.
        if (!(sheet.GetType() & viaPartBits))
            continue;
        onEnabled = onEnabled || sheet.IsEnable();
        onDisplayed = onDisplayed || sheet.IsDisp();
    }
    m_bViaOnEnabled = m_bPartOnEnabled = onEnabled ? 1 : 0;
    // Enabled implies displayed: one enabled matching sheet sets all four flags, even if none is
    // displayed.
    m_bViaOnDisplayed = m_bPartOnDisplayed = (onDisplayed || onEnabled) ? 1 : 0;
}

CSheet* Board::GetBoardSheet(int layer)
{
    // The three getters map LAYER_MAX to the via/part sheet of their triple and return nullptr for
    // any other number outside 0..LAYER_MAX-1.
    if (layer == LAYER_MAX)
        return &m_viaPartSheet;
    return (layer >= 0 && layer < LAYER_MAX) ? &m_boardSheets[static_cast<std::size_t>(layer)] : nullptr;
}

CSheet* Board::GetSelectionSheet(int layer)
{
    if (layer == LAYER_MAX)
        return &m_selViaPartSheet;
    return (layer >= 0 && layer < LAYER_MAX) ? &m_selSheets[static_cast<std::size_t>(layer)] : nullptr;
}

CSheet* Board::GetReplacedSheet(int layer)
{
    if (layer == LAYER_MAX)
        return &m_repViaPartSheet;
    return (layer >= 0 && layer < LAYER_MAX) ? &m_repSheets[static_cast<std::size_t>(layer)] : nullptr;
}

tagGRID Board::GetGrid(int index) const
{
    // An index out of range falls back to the current grid, not to grid 0.
    if (index < 0 || index >= GRID_COUNT)
        index = m_values.currentGrid;
    return m_values.grids[static_cast<std::size_t>(index)];
}

void Board::SetMarkedGrids(int first, int second)
{
    m_values.markedGrid1 = first;
    m_values.markedGrid2 = second;
}

CNet* Board::AddNet(std::unique_ptr<CNet> net)
{
    // The board takes ownership. The returned pointer stays usable until FreeWiring clears m_nets.
    m_nets.push_back(std::move(net));
    return m_nets.back().get();
}

void Board::SetFileTime(int which, std::time_t time)
{
    // Only slots 0 to 2 exist; any other index is ignored without a message.
    if (which >= 0 && which <= 2)
        m_fileTimes[static_cast<std::size_t>(which)] = time;
}

Board::~Board()
{
    FreeWiring();
    // A hole leaves the groups of the wiring layers it carries ids on as its sheet frees it: the
    // sheets free their items here, in order, while every wiring sheet still exists (the members go
    // in reverse order, an inner wiring layer before a hole layer below it).
    for (CSheet& sheet : m_boardSheets)
        sheet.DeleteContents();
}

void Board::NotePartListMade()
{
    const CSheet* viaParts = GetBoardSheet(LAYER_MAX);
    // Records the via/part sheet's part-change count when the part list is built.
    // DropPartListIfPartsMoved compares against it, so this must run right after the list is made.
    m_partListAt = viaParts ? viaParts->GetPartChanges() : 0;
}

void Board::DropPartListIfPartsMoved()
{
    const CSheet* viaParts = GetBoardSheet(LAYER_MAX);
    // A missing via/part sheet or a changed count clears the cached part list.
    if (!viaParts || viaParts->GetPartChanges() != m_partListAt)
        m_partList.clear();
}

void Board::FreeWiring()
{
    // Nets first: they point at items of the sheets.
    m_nets.clear();
    m_partList.clear();
    // The wiring layers' board sheets and the board's vias and parts go before the other sheets,
    // while the copper groups that their items belong to still exist.
    for (std::uint8_t layer : m_stack.wireLayers) {
        // Entries in the wiring list that are not real layer numbers are skipped. Sheets whose
        // type has a bit of 0x810010 are left for the destructor's pass over every sheet.
        if (layer >= LAYER_MAX)
            continue;
        CSheet& sheet = m_boardSheets[layer];
        if ((sheet.GetType() & 0x810010) == 0)
            sheet.DeleteContents();
    }
    m_viaPartSheet.DeleteContents();
}

void Board::ApplyLayerRecord(int layer, const tagLAYER& record)
{
    const auto index = static_cast<std::size_t>(layer);
    // The three sheets of a layer always get the same record, so selection and replaced items
    // follow the board sheet's display and enable.
    m_boardSheets[index].SetLayer(record);
    m_selSheets[index].SetLayer(record);
    m_repSheets[index].SetLayer(record);
}

bool Board::IsLayerEnabled(int layer) const
{
    return layer >= 0 && layer < LAYER_MAX && m_boardSheets[static_cast<std::size_t>(layer)].IsEnable();
}

bool Board::IsLayerShown(int layer) const
{
    // A layer counts as shown if its sheet displays it or if it is in the display list built by
    // BuildLayerLists.
    return layer >= 0 && layer < LAYER_MAX &&
           (m_boardSheets[static_cast<std::size_t>(layer)].IsDisp() || IsDisplayedLayer(layer));
}

double Board::TurretSize(int turret) const
{
    // Uses size1 only; a turret number out of range gives 0.0.
    return (turret >= 0 && turret <= TURRET_MAX) ? m_values.turrets[static_cast<std::size_t>(turret)].size1
                                                 : 0.0;
}

COLORREF Board::GetNetColor(int netId)
{
    // Returns white when net colouring is off or when no net has the id; the lookup is a linear
    // scan.
    if (!m_bNetColoring)
        return 0xFFFFFF;
    for (const auto& net : m_nets) {
        if (net->GetID() == static_cast<std::uint32_t>(netId))
            return net->GetColor();
    }
    return 0xFFFFFF;
}

int Board::GetDispLayers(std::vector<std::uint8_t>& out)
{
    // Appends to out without clearing it. The count returned is the display list's size, which
    // differs from out.size() if out already held entries.
    for (const auto& entry : m_displayList)
        out.push_back(static_cast<std::uint8_t>(entry.second));
    return static_cast<int>(m_displayList.size());
}

CSheet* Board::GetHoleSheet(int index)
{
    // The layers of the hole part-layer record, each once and in that order. The layer the user
    // works on is not among them unless it is one: the copper a drill joins, and so the groups,
    // the rubber lines and the file's ids, must not change when another layer is chosen.
    const tagPARTLAYER& hole = m_stack.partLayers[PL_HOLE];
    const auto valid = [](int layer) { return layer >= 0 && layer < LAYER_MAX; };
    // With layerA 3 and layerB 3, index 0 gives sheet 3 and index 1 gives nullptr. With layerA -1
    // and layerB 4, index 0 gives sheet 4 and index 1 gives nullptr.
    int layer = -1;
    if (index == 0)
        layer = valid(hole.layerA) ? hole.layerA : hole.layerB;
    else if (index == 1 && valid(hole.layerA) && hole.layerB != hole.layerA)
        layer = hole.layerB;
    if (!valid(layer))
        return nullptr;
    return &m_boardSheets[static_cast<std::size_t>(layer)];
}

int Board::GetWireLayerPos(int layer, bool withTerm)
{
    return m_stack.WireLayerPos(layer, withTerm, [this](int l) {
        return l >= 0 && l < LAYER_MAX && m_boardSheets[static_cast<std::size_t>(l)].IsNega();
    });
}

int Board::GetWireLayer(int pos)
{
    return m_stack.WireLayer(pos);
}

int Board::PartLayerToLayer(std::uint32_t code, bool side, bool swapEnds)
{
    return m_stack.PartLayerToLayer(code, side, swapEnds);
}

std::uint32_t Board::LayerToPartLayer(int layer, bool side)
{
    return m_stack.LayerToPartLayer(layer, side);
}

int Board::CollectHoles(std::vector<CHole*>& list, bool withParts)
{
    // Walks GetHoleSheet(0), GetHoleSheet(1) and so on until it returns nullptr. Holes are
    // appended to list, and the count returned includes anything list already held.
    for (int index = 0;; ++index) {
        CSheet* sheet = GetHoleSheet(index);
        if (!sheet)
            break;
        for (POSITION pos = sheet->GetFirstHolePos(); pos;)
            list.push_back(sheet->GetNextHole(pos));
    }
    if (withParts) {
        const tagPARTLAYER& hole = m_stack.partLayers[PL_HOLE];
        for (CPart* part : m_partList) {
            for (POSITION pos = part->GetFirstHolePos(); pos;) {
                CHole* item = part->GetNextHole(pos);
                const int layer = item->GetLayerNo();
                // A part's hole is taken only if it sits on one of the two layers of the hole
                // record.
                if (layer == hole.layerA || layer == hole.layerB)
                    list.push_back(item);
            }
        }
    }
    return static_cast<int>(list.size());
}

// The int argument is ignored; only the user origin is subtracted.
void Board::ToUserOrigin(CDPoint& point, int)
{
    point.x -= m_values.userOrigin.x;
    point.y -= m_values.userOrigin.y;
}

void Board::FromUserOrigin(CDPoint& point, int)
{
    point.x += m_values.userOrigin.x;
    point.y += m_values.userOrigin.y;
}

double Board::CalcViaSize(int viaNo, int wiringMask, double* displayRadius, double* outerRadius)
{
    const tagVIA via = GetViaEntry(viaNo);
    // Land slots are a group base plus a role: 0-4 for the top, 5-9 for inner layers and 10-14 for
    // the bottom. t(k) is the size1 of the turret in that slot.
    auto t = [this, &via](int k) { return TurretSize(via.lands[static_cast<std::size_t>(k)]); };
    enum
    {
        CONNECTED = 0,
        UNCONNECTED = 1,
        RESIST = 2,
        THERMAL = 3,
        CLEARANCE = 4
    };
    constexpr int TOP = 0, INNER = 5, BOTTOM = 10;

    // r becomes the radius used when enabled layers touch the via, s the displayed size, and outer
    // the largest land on any wiring layer, whether enabled or not. On an enabled hole layer r and
    // s start at the drill; on a layer that is only shown, only s does.
    const double d = via.drill;
    double r = 0.0, s = 0.0, outer = d;
    const int holeLayer = m_stack.partLayers[PL_HOLE].layerA;
    if (IsLayerEnabled(holeLayer)) {
        s = d;
        r = d;
    } else if (IsLayerShown(holeLayer)) {
        s = d;
    }

    const tagPARTLAYER& resist = m_stack.partLayers[PL_RESIST];
    const std::pair<int, int> resistSides[] = {{resist.layerA, TOP + RESIST},
                                               {resist.layerB, BOTTOM + RESIST}};
    for (auto [layer, k] : resistSides) {
        if (IsLayerEnabled(layer)) {
            Raise(r, t(k));
            Raise(s, r);
        } else if (IsLayerShown(layer)) {
            Raise(s, t(k));
        }
    }

    const int count = std::min<int>(m_stack.wireCount, static_cast<int>(m_stack.wireLayers.size()));
    for (int i = 1; i <= count; ++i) {
        const int layer = m_stack.wireLayers[static_cast<std::size_t>(i - 1)];
        // Position 1 is the top and position wireCount the bottom; every other position is inner.
        const int group = (i == 1) ? TOP : (i == m_stack.wireCount ? BOTTOM : INNER);
        const bool neg = layer < LAYER_MAX && m_boardSheets[static_cast<std::size_t>(layer)].IsNega();
        // Bit i-1 of the mask says whether wiring position i connects to the via, so positions
        // above 32 never count as connected.
        const bool conn = i <= 32 && (static_cast<std::uint32_t>(wiringMask) >> (i - 1) & 1u) != 0;
        Raise(outer, t(group + (neg ? THERMAL : CONNECTED)));
        // On a negative layer the role is thermal when connected and clearance when not; on a
        // positive layer it is connected or unconnected. For a positive inner layer at position 2
        // with mask 0b10, k is 5 + 0 = 5.
        const int k = group + (neg ? (conn ? THERMAL : CLEARANCE) : (conn ? CONNECTED : UNCONNECTED));
        if (IsLayerEnabled(layer)) {
            Raise(r, t(k));
            Raise(s, r);
        } else if (IsLayerShown(layer)) {
            if (i == 1 && neg && !conn)
                r = std::max(s, t(TOP + CLEARANCE));
            else
                Raise(s, t(k));
        }
    }
    // Each output is a diameter halved into a radius. With a drill of 0.8, an enabled hole layer
    // and no larger land, the result is 0.4.
    if (displayRadius)
        *displayRadius = s / 2.0;
    if (outerRadius)
        *outerRadius = outer / 2.0;
    return r / 2.0;
}

CNetLine* Board::FindNetLine(int id)
{
    // In indexed mode the map is filled on the first lookup after IndexNetLines and is not
    // refilled. Groups added later are missed until DropNetLineIndex or IndexNetLines runs.
    if (m_netLinesIndexed) {
        if (!m_netLineIndexFilled)
            FillNetLineIndex();
        const auto it = m_netLineIndex.find(static_cast<std::uint32_t>(id));
        return it == m_netLineIndex.end() ? nullptr : it->second;
    }
    // Without the index, the id's low byte is the 1-based wiring position: id 0x0302 is looked up
    // in the sheet of wireLayers[1]. A low byte of 0, or one past the wiring count, gives nullptr.
    const int pos = id & 0xFF;
    if (pos == 0 || pos > m_stack.wireCount || pos > static_cast<int>(m_stack.wireLayers.size()))
        return nullptr;
    const int layer = m_stack.wireLayers[static_cast<std::size_t>(pos - 1)];
    if (layer >= LAYER_MAX)
        return nullptr;
    CSheet& sheet = m_boardSheets[static_cast<std::size_t>(layer)];
    for (auto p = sheet.GetFirstNetLinePos(); p;) {
        CNetLine* group = sheet.GetNextNetLine(p);
        if (group->GetID() == static_cast<std::uint32_t>(id))
            return group;
    }
    return nullptr;
}

void Board::IndexNetLines()
{
    m_netLineIndex.clear();
    m_netLinesIndexed = true;
    m_netLineIndexFilled = false;
}

void Board::FillNetLineIndex()
{
    // The group the list walk above finds first for each id it can be asked: an id's low byte
    // names the wiring layer whose list holds it.
    m_netLineIndexFilled = true;
    const int count = std::min(m_stack.wireCount, static_cast<int>(m_stack.wireLayers.size()));
    for (int pos = 1; pos <= count; ++pos) {
        const int layer = m_stack.wireLayers[static_cast<std::size_t>(pos - 1)];
        if (layer >= LAYER_MAX)
            continue;
        CSheet& sheet = m_boardSheets[static_cast<std::size_t>(layer)];
        for (auto p = sheet.GetFirstNetLinePos(); p;) {
            CNetLine* group = sheet.GetNextNetLine(p);
            // A group enters the map only under the position its low byte names. emplace keeps the
            // first group for a repeated id, as the list walk would.
            if (static_cast<int>(group->GetID() & 0xFF) == pos)
                m_netLineIndex.emplace(group->GetID(), group);
        }
    }
}

void Board::DropNetLineIndex()
{
    m_netLinesIndexed = false;
    m_netLineIndexFilled = false;
    m_netLineIndex.clear();
}

void Board::GetFileTime(int which, std::time_t* out)
{
    if (out && which >= 0 && which <= 2)
        *out = m_fileTimes[static_cast<std::size_t>(which)];
}

tagPARTLAYER Board::GetPartLayer(int index)
{
    // An index out of range yields a value-initialized record instead of failing.
    return (index >= 0 && index < PART_LAYER_COUNT) ? m_stack.partLayers[static_cast<std::size_t>(index)]
                                                    : tagPARTLAYER{};
}

tagVIA Board::GetViaEntry(int number)
{
    return (number >= 0 && number <= VIA_MAX) ? m_values.vias[static_cast<std::size_t>(number)] : tagVIA{};
}

tagTURRET Board::GetTurretEntry(int number)
{
    return (number >= 0 && number <= TURRET_MAX) ? m_values.turrets[static_cast<std::size_t>(number)]
                                                 : tagTURRET{};
}

// The owner's CAM and drill tables answer what the model asks of apertures, strokes and tools;
// a board on its own has none: no turret for a D code, no tool, plain flashes.
tagDSTROKE Board::GetDCodeStroke(int dcode)
{
    return m_pOwner ? m_pOwner->GetDCodeStroke(dcode) : tagDSTROKE{};
}

tagTCODE Board::GetToolEntry(int index)
{
    return m_pOwner ? m_pOwner->GetToolEntry(index) : tagTCODE{};
}

int Board::FindTurretByDCode(int dcode)
{
    return m_pOwner ? m_pOwner->FindTurretByDCode(dcode) : -1;
}

double Board::GetTCodeSize(int tcode)
{
    return m_pOwner ? m_pOwner->GetTCodeSize(tcode) : 0.0;
}

int Board::FindTCode(CHole* hole, bool quiet)
{
    return m_pOwner ? m_pOwner->FindTCode(hole, quiet) : 0;
}

int Board::GetTurretDCode(int turret)
{
    return m_pOwner ? m_pOwner->GetTurretDCode(turret) : -1;
}

int Board::AssignApertureTurret(const std::string& def, int, tagGERBAR* g)
{
    // The int argument is ignored, and the owner is called with an empty macro list.
    return m_pOwner ? m_pOwner->AssignApertureTurret(def, std::vector<std::string>{}, g) : -1;
}

int Board::AssignGerberAperture(const std::string& apertureDef, const std::vector<std::string>& macros,
                                tagGERBAR* gerbar)
{
    return m_pOwner ? m_pOwner->AssignApertureTurret(apertureDef, macros, gerbar) : -1;
}

std::string Board::GetDocTitle()
{
    return m_pOwner ? m_pOwner->GetDocTitle() : std::string();
}

std::string Board::GetDocPathName()
{
    return m_pOwner ? m_pOwner->GetDocPathName() : std::string();
}

bool Board::IsComponentSideLayer(int layer) const
{
    const auto& list = m_stack.wireLayers;
    // A one-layer wiring list counts as component side, because the first-layer check runs before
    // the last-layer check.
    if (!list.empty() && list.front() == layer)
        return true;
    if (!list.empty() && list.back() == layer)
        return false;
    // Any other layer counts as component side only if it is the A layer of some part-layer
    // record.
    for (const tagPARTLAYER& rec : m_stack.partLayers) {
        if (rec.layerA == layer)
            return true;
    }
    return false;
}

bool Board::IsDisplayedLayer(int layer) const
{
    return std::any_of(m_displayList.begin(), m_displayList.end(),
                       [layer](const std::pair<int, int>& e) { return e.second == layer; });
}

bool Board::IsWiringOrPartLayer(int layer) const
{
    if (layer < 0 || layer >= LAYER_MAX)
        return false;
    const CSheet& sheet = m_boardSheets[static_cast<std::size_t>(layer)];
    // The layer qualifies if its sheet has a wiring number, a type bit in 0x11, or any type bit in
    // the upper 16 bits.
    return sheet.GetWLayer() != 0 || (sheet.GetType() & 0x11) != 0 ||
           (static_cast<std::uint32_t>(sheet.GetType()) & 0xFFFF0000u) != 0;
}

tagTEXTSIZE Board::GetTextSizeEntry(int index)
{
    // An index out of range falls back to entry 0, unlike GetGrid, which falls back to the current
    // grid.
    if (index < 0 || index >= static_cast<int>(m_values.textSizes.size()))
        index = 0;
    return m_values.textSizes[static_cast<std::size_t>(index)];
}

void Board::GetBoardSize(double& width, double& height)
{
    width = m_values.boardSize.cx;
    height = m_values.boardSize.cy;
}

void Board::GetUserOrigin(double& x, double& y)
{
    x = m_values.userOrigin.x;
    y = m_values.userOrigin.y;
}
