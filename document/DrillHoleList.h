#pragma once
// The drill output's holes taken where they lie: what CVELTADoc::CopyHoleList copies, without
// copying the board's holes (the CAM tables count the tools' hits of such a list).

#include "model/items/Hole.h"

#include <deque>
#include <vector>

class CVELTADoc;

// The holes CopyHoleList copies, in the order it copies them before its sort: the board's and the
// parts' holes themselves, and the vias' holes made into viaHoles (which keeps them). The number
// of holes added to out.
int ListHoles(CVELTADoc& doc, const int* layers, int kind, std::deque<CHole>& viaHoles,
              std::vector<CHole*>& out);
