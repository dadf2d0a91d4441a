#pragma once
// One NC drill file for the holes a run gathered, and the drill lists beside it.

#include "model/geometry/DPoint.h"
#include "model/services/Records.h"

class CArchive;
class CSheet;
struct CamOutputFile;
struct CamOutputRun;

// Writes the drill file of the file's holes, in their order and where their records put them, into
// the storing archive with the run's tables, and beside the file's path the run's drill lists
// (none for a file of long holes alone): bit 0 of the list mode the circular-hole list named by the
// first list name, bit 1 the long-hole list named by the second (appended to the first when both
// are written and the names are equal).
void WriteDrillData(CArchive& ar, tagGERBAR& g, CamOutputRun& run, const CamOutputFile& file);

// Moves the holes of a drill work sheet by delta to where an item move (CSheet::OffsetItem) puts
// them, leaving their bounds to be measured afresh: the drill output never measures them.
void MoveHoles(CSheet& sheet, const CDPoint& delta);
