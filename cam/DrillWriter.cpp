// The drill file: the holes the run gathered (the board is not changed), the body written from
// them with the run's tool table, and the lists beside it.

#include "cam/DrillWriter.h"

#include "cam/CamReports.h"
#include "cam/PhotoWriter.h"
#include "document/cam/CamOutputRun.h"
#include "model/cam/GerberRun.h"
#include "model/items/Hole.h"
#include "model/sheet/DrillHoles.h"
#include "model/sheet/Sheet.h"
#include "platform/Archive.h"
#include "platform/Cp932.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <span>
#include <vector>

namespace {

constexpr int kHitG81 = 1;
constexpr int kDrillHitD03 = 3;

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

void WriteDrillData(CArchive& ar, tagGERBAR& g, CamOutputRun& run, const CamOutputFile& file)
{
    g.currentAperture = -1;
    g.pendingExposure = 0;
    g.headerDone = 0;
    g.photo = 0;
    // Holes that stay long change tools by their own sizes.
    g.slotOutput = g.longHoleMode != 0 ? 1 : 0;
    const std::vector<DrillHit>& holes = file.holes;

    ResetOutputExtents(g);
    if (g.hitType == kDrillHitD03)
        WriteStartBlocks(ar, g, false, std::string(), false);

    GerberRun gerber(g, run.tables);
    WriteDrillHoles(ar, gerber, holes);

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
    const int listMode = file.longHoles ? 0 : run.listMode;
    const auto firstShaped =
        std::partition_point(holes.begin(), holes.end(), [](const DrillHit& hole) { return hole.IsRound(); });
    const std::span<const DrillHit> all(holes);
    const auto round = static_cast<std::size_t>(firstShaped - holes.begin());
    if (listMode & 1)
        WriteDrillList(all.first(round), file.path, run.firstList, true, false);
    if (listMode & 2) {
        const bool append = (listMode & 1) && platform::MbsICmp(run.firstList, run.secondList) == 0;
        WriteDrillList(all.subspan(round), file.path, run.secondList, false, append);
    }
}
