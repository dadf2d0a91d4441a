#pragma once
// What the hole-data dialog works on: the settings of section HOLE_DATA, the layers the symbols
// and the table may go to, and the board's drill tool table of the layers the user picks.

#include "document/board/LayerNames.h"
#include "document/settings/OutputSettings.h"
#include "model/services/Records.h"

#include <array>
#include <functional>
#include <vector>

struct HoleDataChoice
{
    // The drill tool table of the holes of the flagged layers (128 ints) of the kinds in the mask.
    using HoleKindSource =
        std::function<std::vector<tagTCODE>(const std::array<int, LAYER_MAX>& layerFlags, int kindMask)>;

    tagHOLEDATA data; // in and, on OK, out
    LayerNames layers;
    HoleKindSource holeKinds;
};
