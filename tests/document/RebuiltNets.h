#pragma once
// Each net's rubber lines as text, and the rebuild from scratch that gives a document the lines
// its board makes (every id and copper group dropped, the part list made again, the groups and the
// nets' lines made anew): the oracle for the lines that edits keep. Both are the consistency
// check's own, so that the tests and the check judge by one rebuild.

#include "document/VELTADoc.h"
#include "document/check/BoardConsistency.h"

#include <string>

// Every id and group dropped and the lines made anew.
inline void RebuildNetsFromScratch(CVELTADoc& d)
{
    BoardConsistency::RebuildFromScratch(d);
}

// Each net's rubber lines, end to end.
inline std::string RubberLineText(CVELTADoc& d)
{
    return BoardConsistency::RubberLineText(d.GetBoard());
}
