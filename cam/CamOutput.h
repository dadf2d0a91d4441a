#pragma once
// The CAM output of a run set up from the document (CamOutputSetup): the list of the run's code
// tables beside the board, then each data file written and reported from what the run holds.

#include "document/cam/CamOutputRun.h"

// Writes the run's list file, then, when its output folder is there, its data files with their
// reports and drill lists. The run's tables keep what the writing adds to them (the default D
// codes given, the last file's use and hits).
void OutputCamData(CamOutputRun& run);
