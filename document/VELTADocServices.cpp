// The document services that the board model calls back, and the layer queries they share.
#include "document/VELTADoc.h"
#include "document/cam/CamTables.h"

#include "model/items/Hole.h"
#include "model/items/Part.h"
#include "model/net/Net.h"
#include "model/net/NetLine.h"

#include <algorithm>

namespace {

// Raises x to y (x becomes y when it is not larger).
void Raise(double& x, double y)
{
    // Ties also assign, which leaves x unchanged, so the net effect is x = max(x, y); for example,
    // x = 0.6 and y = 0.8 leave x at 0.8.
    if (x <= y)
        x = y;
}

} // namespace

bool CVELTADoc::IsLayerEnabled(int layer) const
{
    // A negative layer, or one at or above LAYER_MAX, reports false before the sheet array is
    // indexed.
    return layer >= 0 && layer < LAYER_MAX && m_boardSheets[static_cast<std::size_t>(layer)].IsEnable();
}

bool CVELTADoc::IsLayerShown(int layer) const
{
    // A layer counts as shown when its sheet carries the display flag or when any display-list
    // entry names it.
    return layer >= 0 && layer < LAYER_MAX &&
           (m_boardSheets[static_cast<std::size_t>(layer)].IsDisp() || IsDisplayedLayer(layer));
}

double CVELTADoc::TurretSize(int turret) const
{
    // The check runs up to TURRET_MAX inclusive, so numbers 0 through TURRET_MAX index the table;
    // any other number reads as size 0.0.
    return (turret >= 0 && turret <= TURRET_MAX) ? m_turrets[static_cast<std::size_t>(turret)].size1 : 0.0;
}

COLORREF CVELTADoc::GetNetColor(int netId)
{
    // With net colouring off, every net gets white, which is the same answer given when no net has
    // the id.
    if (!m_bNetColoring)
        return 0xFFFFFF;
    // This is a linear search in which the first net whose id matches wins.
    for (const auto& net : m_nets) {
        if (net->GetID() == static_cast<std::uint32_t>(netId))
            return net->GetColor();
    }
    return 0xFFFFFF;
}

int CVELTADoc::GetDispLayers(std::vector<std::uint8_t>& out)
{
    // Entries are appended to out without clearing it, and each entry's second member, the layer,
    // is narrowed to a byte. The count returned is the display list's size, not out's size, so the
    // two differ when out was not empty.
    for (const auto& entry : m_displayList)
        out.push_back(static_cast<std::uint8_t>(entry.second));
    return static_cast<int>(m_displayList.size());
}

// Index 0 is the current layer, index 1 the first layer of the hole pair that is not current, and
// index 2 the pair's remaining layer. With current 3 and pair (3,7), index 1 gives 7 and index 2
// gives null, because the other layer is 3. With pair (2,7), indices 1 and 2 give 2 and 7. Indices
// above 2 give null, which ends the loop in CollectHoles.
CSheet* CVELTADoc::GetHoleSheet(int index)
{
    const tagPARTLAYER& hole = m_stack.partLayers[PL_HOLE];
    int layer = -1;
    if (index == 0) {
        layer = m_nCurrentLayer;
    } else if (index == 1 || index == 2) {
        int first = -1;
        if (hole.layerA != m_nCurrentLayer)
            first = hole.layerA;
        else if (hole.layerB != m_nCurrentLayer)
            first = hole.layerB;
        if (index == 1) {
            layer = first;
        } else {
            // The other layer of the pair, when it is neither the current one nor the first.
            const int other = (first == hole.layerA) ? hole.layerB : hole.layerA;
            if (first != -1 && other != m_nCurrentLayer && other != first)
                layer = other;
        }
    }
    // An unset pair layer (-1 here, or 255 from the part-layer reader) or any out-of-range value
    // yields no sheet.
    if (layer < 0 || layer >= LAYER_MAX)
        return nullptr;
    return &m_boardSheets[static_cast<std::size_t>(layer)];
}

int CVELTADoc::GetWireLayerPos(int layer, bool withTerm)
{
    // The negative-layer test is handed to the stack as a callback; a layer outside the sheet
    // array counts as positive.
    return m_stack.WireLayerPos(layer, withTerm, [this](int l) {
        return l >= 0 && l < LAYER_MAX && m_boardSheets[static_cast<std::size_t>(l)].IsNega();
    });
}

int CVELTADoc::GetWireLayer(int pos)
{
    return m_stack.WireLayer(pos);
}

int CVELTADoc::PartLayerToLayer(std::uint32_t code, bool side, bool swapEnds)
{
    return m_stack.PartLayerToLayer(code, side, swapEnds);
}

std::uint32_t CVELTADoc::LayerToPartLayer(int layer, bool side)
{
    return m_stack.LayerToPartLayer(layer, side);
}

int CVELTADoc::CollectHoles(std::vector<CHole*>& list, bool withParts)
{
    // Indices run until GetHoleSheet returns null. The sheets it returns are distinct by
    // construction, so no sheet's holes are listed twice.
    for (int index = 0;; ++index) {
        CSheet* sheet = GetHoleSheet(index);
        if (!sheet)
            break;
        // GetNextHole advances pos, and the walk stops when pos becomes null.
        for (POSITION pos = sheet->GetFirstHolePos(); pos;)
            list.push_back(sheet->GetNextHole(pos));
    }
    // Part holes are kept only when they sit on the current layer or on either layer of the hole
    // pair. The result counts everything in list, including entries it held before the call.
    if (withParts) {
        const tagPARTLAYER& hole = m_stack.partLayers[PL_HOLE];
        for (CPart* part : m_partList) {
            for (POSITION pos = part->GetFirstHolePos(); pos;) {
                CHole* item = part->GetNextHole(pos);
                const int layer = item->GetLayerNo();
                if (layer == m_nCurrentLayer || layer == hole.layerA || layer == hole.layerB)
                    list.push_back(item);
            }
        }
    }
    return static_cast<int>(list.size());
}

void CVELTADoc::ToUserOrigin(CDPoint& point, int)
{
    // Subtracting the user origin gives user coordinates, and FromUserOrigin adds it back. The int
    // argument is not used.
    point.x -= m_userOrigin.x;
    point.y -= m_userOrigin.y;
}

void CVELTADoc::FromUserOrigin(CDPoint& point, int)
{
    point.x += m_userOrigin.x;
    point.y += m_userOrigin.y;
}

// The via's 15 land turrets form three groups of five (top at 0, inner at 5, bottom at 10), each
// ordered connected, unconnected, resist, thermal, clearance; for example, bottom clearance is
// entry 14. r tracks layers that are enabled, s tracks layers that are drawn, and outer tracks the
// largest plane land. All three are diameters, and each is halved on the way out.
double CVELTADoc::CalcViaSize(int viaNo, int wiringMask, double* displayRadius, double* outerRadius)
{
    const tagVIA via = GetViaEntry(viaNo);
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

    const double d = via.drill;
    double r = 0.0, s = 0.0, outer = d;
    const int holeLayer = m_stack.partLayers[PL_HOLE].layerA;
    // When the hole layer is enabled, the drill counts for both sizes; when it is only shown, the
    // drill counts for the display size alone.
    if (IsLayerEnabled(holeLayer)) {
        s = d;
        r = d;
    } else if (IsLayerShown(holeLayer)) {
        s = d;
    }

    const tagPARTLAYER& resist = m_stack.partLayers[PL_RESIST];
    const std::pair<int, int> resistSides[] = {{resist.layerA, TOP + RESIST},
                                               {resist.layerB, BOTTOM + RESIST}};
    // Each resist side uses the RESIST land of its group, top for layer A and bottom for layer B.
    for (auto [layer, k] : resistSides) {
        if (IsLayerEnabled(layer)) {
            Raise(r, t(k));
            Raise(s, r);
        } else if (IsLayerShown(layer)) {
            Raise(s, t(k));
        }
    }

    // The count is capped by the list size so that the index below stays inside wireLayers.
    const int count = std::min<int>(m_stack.wireCount, static_cast<int>(m_stack.wireLayers.size()));
    for (int i = 1; i <= count; ++i) {
        const int layer = m_stack.wireLayers[static_cast<std::size_t>(i - 1)];
        // Position 1 is top even when wireCount is 1; position wireCount is bottom; all others are
        // inner.
        const int group = (i == 1) ? TOP : (i == m_stack.wireCount ? BOTTOM : INNER);
        const bool neg = layer < LAYER_MAX && m_boardSheets[static_cast<std::size_t>(layer)].IsNega();
        // Bit i-1 of wiringMask marks position i as connected, so a mask of 0b101 connects
        // positions 1 and 3. Positions beyond 32 are never connected.
        const bool conn = i <= 32 && (static_cast<std::uint32_t>(wiringMask) >> (i - 1) & 1u) != 0;
        // outer grows on every wiring layer, whether or not it is visible or connected, by the
        // thermal land on negative layers or the connected land on positive ones.
        Raise(outer, t(group + (neg ? THERMAL : CONNECTED)));
        // The land depends on polarity and connection: negative and connected picks thermal,
        // negative and unconnected picks clearance, positive and connected picks connected, and
        // positive and unconnected picks unconnected.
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
    if (displayRadius)
        *displayRadius = s / 2.0;
    if (outerRadius)
        *outerRadius = outer / 2.0;
    // With a 0.8 drill, the hole layer enabled and no other land larger, the result is 0.4.
    return r / 2.0;
}

CNetLine* CVELTADoc::FindNetLine(int id)
{
    // Once IndexNetLines has run, lookups use the map until DropNetLineIndex clears it.
    if (m_netLinesIndexed) {
        const auto it = m_netLineIndex.find(static_cast<std::uint32_t>(id));
        return it == m_netLineIndex.end() ? nullptr : it->second;
    }
    // Without the map, the id's low byte names the wiring position; for example, id 0x0203
    // searches the list of wireLayers[2].
    const int pos = id & 0xFF;
    // Position 0, or a position beyond the count or the list, cannot hold the group.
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

void CVELTADoc::IndexNetLines()
{
    // The group the list walk above finds first for each id it can be asked: an id's low byte
    // names the wiring layer whose list holds it.
    m_netLineIndex.clear();
    const int count = std::min(m_stack.wireCount, static_cast<int>(m_stack.wireLayers.size()));
    // A group enters only when its low byte equals the position whose list holds it. emplace keeps
    // the first group of a repeated id, matching the first hit of the list walk.
    for (int pos = 1; pos <= count; ++pos) {
        const int layer = m_stack.wireLayers[static_cast<std::size_t>(pos - 1)];
        if (layer >= LAYER_MAX)
            continue;
        CSheet& sheet = m_boardSheets[static_cast<std::size_t>(layer)];
        for (auto p = sheet.GetFirstNetLinePos(); p;) {
            CNetLine* group = sheet.GetNextNetLine(p);
            if (static_cast<int>(group->GetID() & 0xFF) == pos)
                m_netLineIndex.emplace(group->GetID(), group);
        }
    }
    m_netLinesIndexed = true;
}

void CVELTADoc::DropNetLineIndex()
{
    m_netLinesIndexed = false;
    m_netLineIndex.clear();
}

void CVELTADoc::GetFileTime(int which, std::time_t* out)
{
    // Only slots 0 to 2 exist; any other value, or a null out, leaves *out untouched.
    if (out && which >= 0 && which <= 2)
        *out = m_fileTimes[static_cast<std::size_t>(which)];
}

tagPARTLAYER CVELTADoc::GetPartLayer(int index)
{
    // Out-of-range indices get a value-initialised record instead of reading past the array.
    return (index >= 0 && index < PART_LAYER_COUNT) ? m_stack.partLayers[static_cast<std::size_t>(index)]
                                                    : tagPARTLAYER{};
}

tagVIA CVELTADoc::GetViaEntry(int number)
{
    // VIA_MAX is inclusive here, and any other number gives an empty via.
    return (number >= 0 && number <= VIA_MAX) ? m_vias[static_cast<std::size_t>(number)] : tagVIA{};
}

tagTURRET CVELTADoc::GetTurretEntry(int number)
{
    return (number >= 0 && number <= TURRET_MAX) ? m_turrets[static_cast<std::size_t>(number)] : tagTURRET{};
}

// The CAM tables answer what the model asks of apertures, strokes and tools.
tagDSTROKE CVELTADoc::GetDCodeStroke(int dcode)
{
    return m_cam->GetDCodeStroke(dcode);
}

tagTCODE CVELTADoc::GetToolEntry(int index)
{
    return m_cam->GetToolEntry(index);
}

int CVELTADoc::FindTurretByDCode(int dcode)
{
    return m_cam->FindTurretByDCode(dcode);
}

double CVELTADoc::GetTCodeSize(int tcode)
{
    return m_cam->GetTCodeSize(tcode);
}

int CVELTADoc::FindTCode(CHole* hole, bool quiet)
{
    return m_cam->FindTCode(hole, quiet);
}

int CVELTADoc::GetTurretDCode(int turret)
{
    return m_cam->GetTurretDCode(turret);
}

int CVELTADoc::AssignApertureTurret(const std::string& def, int, tagGERBAR* g)
{
    // The int argument is ignored and no macro definitions are passed on.
    return m_cam->AssignApertureTurret(def, std::vector<std::string>{}, g);
}

int CVELTADoc::AssignGerberAperture(const std::string& apertureDef, const std::vector<std::string>& macros,
                                    tagGERBAR* gerbar)
{
    return m_cam->AssignApertureTurret(apertureDef, macros, gerbar);
}

// The first wiring layer is component side and the last is not; for a one-layer list, the front
// test answers true first. For any other layer, the answer is true when a part-layer record uses
// it as layer A.
bool CVELTADoc::IsComponentSideLayer(int layer) const
{
    const auto& list = m_stack.wireLayers;
    if (!list.empty() && list.front() == layer)
        return true;
    if (!list.empty() && list.back() == layer)
        return false;
    for (const tagPARTLAYER& rec : m_stack.partLayers) {
        if (rec.layerA == layer)
            return true;
    }
    return false;
}

bool CVELTADoc::IsDisplayedLayer(int layer) const
{
    return std::any_of(m_displayList.begin(), m_displayList.end(),
                       [layer](const std::pair<int, int>& e) { return e.second == layer; });
}

bool CVELTADoc::IsWiringOrPartLayer(int layer) const
{
    if (layer < 0 || layer >= LAYER_MAX)
        return false;
    const CSheet& sheet = m_boardSheets[static_cast<std::size_t>(layer)];
    // The bits 0x1 and 0x10 are the ones the tables file names ROLE_WIRING and ROLE_CONTOUR, and
    // the upper 16 bits hold the part-layer codes.
    return sheet.GetWLayer() != 0 || (sheet.GetType() & 0x11) != 0 ||
           (static_cast<std::uint32_t>(sheet.GetType()) & 0xFFFF0000u) != 0;
}

tagTEXTSIZE CVELTADoc::GetTextSizeEntry(int index)
{
    // Out-of-range indices fall back to entry 0, which ReadTextTable uses as the template for
    // every other entry, so the table must not be empty.
    if (index < 0 || index >= static_cast<int>(m_textSizes.size()))
        index = 0;
    return m_textSizes[static_cast<std::size_t>(index)];
}

void CVELTADoc::GetBoardSize(double& width, double& height)
{
    width = m_boardSize.cx;
    height = m_boardSize.cy;
}

void CVELTADoc::GetUserOrigin(double& x, double& y)
{
    x = m_userOrigin.x;
    y = m_userOrigin.y;
}
