/*
 * Implements the run's table look-ups over its own copies of the turrets, apertures and tools,
 * plus the two shared helpers that the document's tables also call. TurretDCodeIn gives a turret
 * its first D code, or stores its default one; FindToolIn matches a hole to a tool by diameter and
 * kind bits. The run's overrides show the helpers' messages in a message box.
 */
#include "document/cam/CamRunTables.h"

#include "document/NumberText.h"
#include "model/items/Hole.h"
#include "model/sheet/DrillHoles.h"
#include "platform/J.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"

#include <cmath>

namespace {

// A turret's default D code is its number plus this: turret 5 gets D15.
constexpr int kDefaultCodeBase = 10;
constexpr double kToolSizeSlack = 1e-6;
constexpr int kToolThrough = 0x1;
constexpr int kToolLong = 0x10;

// Kind names of the tool table: "TH", "NTH", "LTH", "LNTH".
const char* ToolKindName(int kind)
{
    // Only the plating and long bits are compared; with neither set the kind is "NTH".
    switch (kind & (kToolThrough | kToolLong)) {
    case kToolThrough:
        return "TH";
    case kToolLong | kToolThrough:
        return "LTH";
    case kToolLong:
        return "LNTH";
    default:
        return "NTH";
    }
}

} // namespace

int TurretDCodeIn(CamRunTables::Apertures& apertures, int turret, bool* given)
{
    // Outside the table the default is returned but not stored, so turret -1 gives 9.
    if (turret < 0 || turret >= CamRunTables::APERTURES)
        return turret + kDefaultCodeBase;
    tagDCODE& entry = apertures[static_cast<std::size_t>(turret)];
    if (entry.codeCount > 0)
        return entry.dcodes[0];
    if (given)
        *given = true;
    // Stored, so later calls return this code at once and `given` is set only on the first.
    entry.dcodes[entry.codeCount++] = static_cast<std::uint16_t>(turret + kDefaultCodeBase);
    return turret + kDefaultCodeBase;
}

int FindToolIn(const CamRunTables::Tools& tools, int holeType, double diameter, double width,
               std::string* missing)
{
    int kind = (holeType & HOLE_THROUGH) != 0 ? kToolThrough : 0;
    if ((holeType & HOLE_SHAPE_MASK) != 0) {
        const bool square = (holeType & HOLE_RECT) != 0 && std::fabs(width - diameter) <= kToolSizeSlack;
        // The 1e-9 keeps a product such as 141.99999… from truncating low: a side of 1.0 becomes
        // 1.42.
        if (square)
            diameter = std::trunc(diameter * 142.0 + 1e-9) * 0.01;
        else
            kind |= kToolLong;
    }
    for (std::size_t i = 0; i < tools.size(); ++i) {
        const tagTCODE& tool = tools[i];
        // The first tool in table order whose diameter is within the slack and whose kind bits are
        // exactly equal.
        if (std::fabs(tool.diameter - diameter) <= kToolSizeSlack && tool.holeType == kind)
            return static_cast<int>(i);
    }
    if (missing)
        *missing = _J("穴径 ") + FormatNumber(diameter) + "mm " + ToolKindName(kind) +
                   _J("のTコードが定義されていません");
    // Also the first tool's index; only `missing` tells the two cases apart.
    return 0;
}

tagTURRET CamRunTables::TurretEntry(int turret)
{
    return turret >= 0 && turret < APERTURES ? turrets[static_cast<std::size_t>(turret)] : tagTURRET{};
}

int CamRunTables::TurretDCode(int turret)
{
    bool given = false;
    const int dcode = TurretDCodeIn(apertures, turret, &given);
    // Said only when the default was newly stored.
    if (given && warnMissingDCode)
        AfxMessageBox(platform::Format(_J("タレット %d のDコードが定義されていません").c_str(), turret),
                      MB_OK);
    return dcode;
}

int CamRunTables::ToolIndex(const DrillHit& hole)
{
    std::string missing;
    const int tool = FindToolIn(tools, hole.type, hole.dia, hole.width, &missing);
    if (!missing.empty())
        AfxMessageBox(missing, MB_OK);
    return tool;
}

tagTCODE CamRunTables::ToolEntry(int index)
{
    return index >= 0 && index < TOOLS ? tools[static_cast<std::size_t>(index)] : tagTCODE{};
}
