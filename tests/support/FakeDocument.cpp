/*
 * Implements the document services for tests. Layer-stack queries go to the stack member, and
 * GetWireLayerPos also passes it a per-layer predicate built from layerTypeWords. Table and sheet
 * lookups check bounds and fall back to a default-constructed record or null. Map lookups fall
 * back to a fixed value when the key is absent. The CAM calls answer from maps and vectors a test
 * fills. AssignGerberAperture also writes into dcodeTurrets, so a later FindTurretByDCode sees
 * turrets assigned earlier in the same test.
 */
#include "tests/support/FakeDocument.h"

#include "model/geometry/DPoint.h"
#include "model/items/Hole.h"

#include <cmath>
#include <cstdlib>

FakeDocument::FakeDocument()
{
    // The defaults the program's settings give.
    textSizes.fill(tagTEXTSIZE{0, 2.0, 2.0, 0.5});
    dims.arrowLength = 200;
    // Fifteen degrees in radians, about 0.2618.
    dims.arrowAngle = 15.0 * 3.141592653589793 / 180.0;
    dims.dotSize = 100;
    dims.textSize = 250;
}

void FakeDocument::SetWireLayers(std::vector<std::uint8_t> layers)
{
    // The count is read before the move, because the moved-from vector's size is unspecified
    // afterwards.
    stack.wireCount = static_cast<int>(layers.size());
    stack.wireLayers = std::move(layers);
}

void FakeDocument::SetPartLayer(int index, int layerA, int layerB)
{
    // at() throws std::out_of_range for a bad index; the casts truncate, so a layer of 300 is
    // stored as 44.
    stack.partLayers.at(index).layerA = static_cast<std::uint8_t>(layerA);
    stack.partLayers.at(index).layerB = static_cast<std::uint8_t>(layerB);
}

COLORREF FakeDocument::GetNetColor(int netId)
{
    // With colouring off, or for a net absent from netColors, the answer is 0xFFFFFF.
    if (!netColoring)
        return 0xFFFFFF;
    auto it = netColors.find(netId);
    return it == netColors.end() ? 0xFFFFFF : it->second;
}

int FakeDocument::GetDispLayers(std::vector<std::uint8_t>& out)
{
    // Appends without clearing out and returns the number of display layers, not out's new size.
    out.insert(out.end(), displayLayers.begin(), displayLayers.end());
    return static_cast<int>(displayLayers.size());
}

CSheet* FakeDocument::GetHoleSheet(int index)
{
    // Only index 0 has a sheet: the board sheet of currentLayer, or null when that layer is out of
    // range.
    if (index == 0)
        return GetBoardSheet(currentLayer);
    return nullptr;
}

int FakeDocument::GetWireLayerPos(int layer, bool withTerm)
{
    // The predicate is true only for a layer in 0..LAYER_MAX whose type word has bit 0x8 set.
    return stack.WireLayerPos(layer, withTerm, [this](int l) {
        return l >= 0 && l <= LAYER_MAX && (layerTypeWords[l] & 0x8) != 0;
    });
}

int FakeDocument::GetWireLayer(int pos)
{
    return stack.WireLayer(pos);
}

int FakeDocument::PartLayerToLayer(std::uint32_t code, bool side, bool swapEnds)
{
    return stack.PartLayerToLayer(code, side, swapEnds);
}

std::uint32_t FakeDocument::LayerToPartLayer(int layer, bool side)
{
    return stack.LayerToPartLayer(layer, side);
}

int FakeDocument::FindTurretByDCode(int dcode)
{
    const auto found = dcodeTurrets.find(dcode);
    return found == dcodeTurrets.end() ? -1 : found->second;
}

double FakeDocument::GetTCodeSize(int tcode)
{
    const auto found = toolSizes.find(tcode);
    return found == toolSizes.end() ? 0.0 : found->second;
}

int FakeDocument::FindTCode(CHole* hole, bool)
{
    // A null hole skips the loop. Otherwise the first tool within 1e-6 of the hole's diameter and
    // with the same HOLE_THROUGH bit wins. No match returns 0, the same as a match on the first
    // tool.
    for (std::size_t i = 0; hole && i < tools.size(); ++i) {
        if (std::fabs(tools[i].diameter - hole->GetHoleDia()) <= 1e-6 &&
            (tools[i].holeType & HOLE_THROUGH) == (hole->GetType() & HOLE_THROUGH))
            return static_cast<int>(i);
    }
    return 0;
}

tagTCODE FakeDocument::GetToolEntry(int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < tools.size()
               ? tools[static_cast<std::size_t>(index)]
               : tagTCODE{};
}

tagDSTROKE FakeDocument::GetDCodeStroke(int dcode)
{
    const auto found = strokes.find(dcode);
    return found == strokes.end() ? tagDSTROKE{} : found->second;
}

int FakeDocument::AssignGerberAperture(const std::string& apertureDef, const std::vector<std::string>& macros,
                                       tagGERBAR*)
{
    apertureDefs.push_back(apertureDef);
    apertureMacros = macros;
    // Skips the definition's first character, and atoi reads the digits after it, e.g. "D12C,0.5"
    // gives 12.
    const int dcode = std::atoi(apertureDef.c_str() + (apertureDef.empty() ? 0 : 1));
    const auto found = apertureTurrets.find(dcode);
    if (found == apertureTurrets.end())
        return -1;
    // Records the D code under the turret, so FindTurretByDCode(12) then returns that turret.
    dcodeTurrets[dcode] = found->second;
    return found->second;
}

int FakeDocument::CollectHoles(std::vector<CHole*>& list, bool)
{
    list.insert(list.end(), holes.begin(), holes.end());
    // Returns the list's total size, including entries it held before the call.
    return static_cast<int>(list.size());
}

void FakeDocument::ToUserOrigin(CDPoint& point, int)
{
    // Subtracts the user origin, and FromUserOrigin adds it back: with origin (10, 5), the point
    // (30, 20) becomes (20, 15).
    point.x -= userOriginX;
    point.y -= userOriginY;
}

void FakeDocument::FromUserOrigin(CDPoint& point, int)
{
    point.x += userOriginX;
    point.y += userOriginY;
}

int FakeDocument::AssignApertureTurret(const std::string&, int, tagGERBAR*)
{
    return 0;
}

double FakeDocument::CalcViaSize(int, int, double* displayRadius, double* outerRadius)
{
    if (displayRadius)
        *displayRadius = viaDisplay;
    if (outerRadius)
        *outerRadius = viaOuter;
    return viaLand;
}

CNetLine* FakeDocument::FindNetLine(int id)
{
    // The id's low byte must lie in 1..wireCount. With four wire layers, 0x103 passes and 0x105
    // gives null. A passing id still gives null when findNetLine is unset.
    if ((id & 0xFF) == 0 || (id & 0xFF) > stack.wireCount)
        return nullptr;
    return findNetLine ? findNetLine(id) : nullptr;
}

void FakeDocument::GetFileTime(int which, std::time_t* out)
{
    // Only slots 0 to 2 exist; any other value, or a null out, leaves *out untouched.
    if (out && which >= 0 && which <= 2)
        *out = fileTimes[which];
}

CSheet* FakeDocument::GetBoardSheet(int layer)
{
    return (layer >= 0 && layer <= LAYER_MAX) ? boardSheets[layer] : nullptr;
}

CSheet* FakeDocument::GetSelectionSheet(int layer)
{
    return (layer >= 0 && layer <= LAYER_MAX) ? selectionSheets[layer] : nullptr;
}

tagPARTLAYER FakeDocument::GetPartLayer(int index)
{
    return (index >= 0 && index < PART_LAYER_COUNT) ? stack.partLayers[index] : tagPARTLAYER{};
}

tagVIA FakeDocument::GetViaEntry(int number)
{
    return (number >= 0 && number <= VIA_MAX) ? viaTable[number] : tagVIA{};
}

tagTURRET FakeDocument::GetTurretEntry(int number)
{
    return (number >= 0 && number <= TURRET_MAX) ? turretTable[number] : tagTURRET{};
}

int FakeDocument::GetTurretDCode(int turret)
{
    const auto it = dcodes.find(turret);
    // An unmapped turret gets turret + 10, e.g. turret 5 gives D code 15.
    return it == dcodes.end() ? turret + 10 : it->second;
}

tagTEXTSIZE FakeDocument::GetTextSizeEntry(int index)
{
    // A negative index reads entry 0; an index of 17 or more gives an empty record.
    if (index < 0)
        index = 0;
    return index < static_cast<int>(textSizes.size()) ? textSizes[static_cast<std::size_t>(index)]
                                                      : tagTEXTSIZE{};
}
