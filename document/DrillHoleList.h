#pragma once
// The drill output's holes taken where they lie: what CVELTADoc::CopyHoleList copies, without
// copying the board's holes, and the tools' hits of such a list.

#include "model/items/Hole.h"
#include "model/sheet/DrillHoles.h"

#include <deque>
#include <vector>

class CVELTADoc;

// The records of the holes CopyHoleList copies, in the order it copies them before its sort: of the
// board's and the parts' holes themselves, and of the vias' holes, made into viaHoles (which keeps
// them; the vias alike share one, each record at its via's point). The number of records added.
int ListHoles(CVELTADoc& doc, const int* layers, int kind, std::deque<CHole>& viaHoles,
              std::vector<DrillHit>& out);

// Adds the holes to the document's tools' hit counts (a run of dummy holes on one tool counts once).
void CountToolHits(CVELTADoc& doc, const std::vector<DrillHit>& holes);
