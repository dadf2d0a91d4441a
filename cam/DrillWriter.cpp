// The drill file: the holes gathered where they are (the board is not changed), long holes
// turned round when asked, the hits counted per tool, and the body and lists written from them.

#include "cam/DrillWriter.h"

#include "cam/CamReports.h"
#include "cam/PhotoWriter.h"
#include "document/VELTADoc.h"
#include "document/cam/CamTables.h"
#include "document/holes/HoleList.h"
#include "model/cam/GerberRun.h"
#include "model/items/Hole.h"
#include "model/sheet/DrillHoles.h"
#include "model/sheet/Sheet.h"
#include "platform/Archive.h"
#include "platform/Cp932.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <span>
#include <vector>

namespace {

constexpr double kSizeTolerance = 1e-6;
constexpr int kHitG81 = 1;
constexpr int kDrillHitD03 = 3;

// A hole drilled round, as long-hole method 0 asks.
void MakeHoleRound(CHole& hole)
{
    const double dia = RoundDrillOfShape(hole.GetHoleDia(), hole.GetHoleWidth(), hole.IsHoleRect());
    hole.SetSHoleData(dia, 0.0, 0.0, 0.0);
    hole.ModifyType(0, HOLE_SHAPE_MASK);
}

} // namespace

// The work sheets' holes are only counted, sorted, written and listed: an item move would first
// measure the whole sheet, and every hole in it, for bounds nothing reads.
void MoveHoles(CSheet& sheet, const CDPoint& delta)
{
    if (delta.x == 0.0 && delta.y == 0.0)
        return;
    for (POSITION pos = sheet.GetFirstHolePos(); pos;) {
        CHole* hole = sheet.GetNextHole(pos);
        hole->SetPoint(hole->GetPoint() + delta);
    }
}

double RoundDrillOfShape(double diameter, double width, bool rectangular)
{
    if (!rectangular)
        return width;
    if (std::fabs(width - diameter) <= kSizeTolerance)
        return std::trunc(width * 142.0 + 1e-9) * 0.01;
    return std::trunc(std::sqrt(diameter * diameter + width * width) * 100.0 + 1e-9) * 0.01;
}

void WriteDrillData(CVELTADoc& doc, CArchive& ar, tagGERBAR& g, const int* layers, int listMode,
                    const std::string& firstList, const std::string& secondList, const std::string& dataPath,
                    bool platingKnown)
{
    g.currentAperture = -1;
    g.pendingExposure = 0;
    g.headerDone = 0;
    g.photo = 0;
    // Holes that stay long change tools by their own sizes.
    g.slotOutput = g.longHoleMode != 0 ? 1 : 0;

    std::array<int, LAYER_MAX> flags{};
    for (const int* layer = layers; layer && *layer >= 0; ++layer)
        if (*layer < LAYER_MAX)
            flags[static_cast<std::size_t>(*layer)] = 1;
    double ox = 0.0;
    double oy = 0.0;
    doc.GetBoard().GetUserOrigin(ox, oy);
    const CDPoint toOrigin(-ox, -oy);

    // The holes are the board's own, found in place; only the vias' holes, which the board does
    // not hold, and the long holes, which may be drilled round, are made. Each is read once into a
    // record, and the records are sorted, counted, moved by the origin where the file and the lists
    // want them, and written. The order is that of the sorted work sheets the holes were once copied
    // into: each gathering's holes sorted as they stand, then all of them as they are written
    // (already in order but for rounded long holes).
    std::deque<CHole> made;
    // A gathering adds its holes to out and sorts all of out, as a work sheet sorted itself.
    const auto gather = [&](std::vector<DrillHit>& out, int kind) {
        if (!platingKnown)
            doc.Holes().MakeHoleList(flags.data(), nullptr, kind);
        const int count = doc.Holes().ListHoles(flags.data(), kind, made, out);
        SortHoles(out);
        return count;
    };
    std::vector<DrillHit> holes;
    if (g.holeSplit == 0 || g.holeSplit == 1) {
        if (gather(holes, 0) > 0)
            doc.Holes().CountToolHits(holes);
    }
    if (g.holeSplit != 1) {
        std::vector<DrillHit> longHoles;
        if (g.rectAsLong)
            gather(longHoles, HOLE_RECT);
        gather(longHoles, HOLE_LONG);
        for (DrillHit& hit : longHoles) {
            made.push_back(*hit.hole);
            CHole& copy = made.back();
            copy.SetParent(nullptr);
            if (g.longHoleMode == 0)
                MakeHoleRound(copy);
            hit = DrillHitOf(&copy);
        }
        doc.Holes().CountToolHits(longHoles);
        if (g.holeSplit == 2)
            holes.clear();
        holes.insert(holes.end(), longHoles.begin(), longHoles.end());
    }
    MoveDrillHits(holes, toOrigin);
    SortHoles(holes);

    ResetOutputExtents(g);
    if (g.hitType == kDrillHitD03)
        WriteStartBlocks(ar, g, false, std::string(), false);

    GerberRun run(g, &doc.GetBoard());
    WriteDrillHoles(ar, run, holes);

    const char eob = g.endOfBlock;
    std::string end;
    if (g.hitType == kHitG81)
        end = platform::Format("G80%cX0Y0%cM02%c", eob, eob, eob);
    else if (g.hitType == kDrillHitD03)
        end = platform::Format("X0Y0%c", eob) + EndTextBlocks(g);
    else
        end = platform::Format("M30%c", eob);
    WriteConverted(ar, g, end);

    // The order puts every round hole before every shaped one: each list is given its own holes
    // alone, and the long-hole list does not walk the round ones.
    const auto firstShaped =
        std::partition_point(holes.begin(), holes.end(), [](const DrillHit& hole) { return hole.IsRound(); });
    const std::span<const DrillHit> all(holes);
    const auto round = static_cast<std::size_t>(firstShaped - holes.begin());
    if (listMode & 1)
        WriteDrillList(all.first(round), dataPath, firstList, true, false);
    if (listMode & 2) {
        const bool append = (listMode & 1) && platform::MbsICmp(firstList, secondList) == 0;
        WriteDrillList(all.subspan(round), dataPath, secondList, false, append);
    }
}
