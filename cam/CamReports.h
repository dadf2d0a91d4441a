#pragma once
// The reports written beside each CAM output file, and the plain drill lists.

#include "document/cam/CamOutputRun.h"
#include "model/geometry/DPoint.h"
#include "model/services/Records.h"
#include "model/sheet/DrillHoles.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CSheet;

// The photo report ("$PHOT$" section of the run's report template, from the aperture table of the
// run's tables as counted for the file) and the drill report ("$DRILL$", from their tool table),
// for the run's data file holding dataLength bytes. The report takes the data file's name without
// its extension, or with it when the file keeps it (two outputs of one run would otherwise share a
// report). A turret without a D code list takes its default code from the tables.
void WritePhotoReport(CamOutputRun& run, const tagGERBAR& settings, const CamOutputFile& file,
                      std::uint64_t dataLength);
void WriteDrillReport(CamOutputRun& run, const tagGERBAR& settings, const CamOutputFile& file,
                      std::uint64_t dataLength);
// Every hole position of `holes` grouped by tool size, into the list `listName` beside dataPath.
// The holes are those the drill file was written from, moved by the user origin as the file holds
// them, so the list shows the file's coordinates.
void WriteDrillList(CSheet& holes, const std::string& dataPath, const std::string& listName, bool circular,
                    bool append);
// The same for the holes in this order, each where its record puts it, as the drill file does.
void WriteDrillList(std::span<const DrillHit> holes, const std::string& dataPath, const std::string& listName,
                    bool circular, bool append);
