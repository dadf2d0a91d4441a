#pragma once
// The board's tables and values as the sections of its settings file give them: apertures, vias,
// text sizes, dimension style, grids, layer patterns, cross-layer pairs, via lists, board size
// and origin, and the default items. The board holds them; the settings sections read and write
// them.

#include "document/board/BoardRecords.h"
#include "document/settings/OutputSettings.h"
#include "model/geometry/DPoint.h"
#include "model/geometry/DSize.h"
#include "model/services/Records.h"

#include <array>
#include <cstdint>
#include <vector>

struct BoardValues
{
    std::array<tagTURRET, TURRET_MAX + 1> turrets{};
    std::array<tagVIA, VIA_MAX + 1> vias{};
    std::array<tagTEXTSIZE, TEXT_SIZE_COUNT + 1> textSizes{};
    tagDIMS dims;
    std::array<tagGRID, GRID_COUNT> grids{};
    std::array<tagLAYERPATTERN, LAYER_PATTERN_COUNT> patterns{};
    int currentGrid = 0;
    int markedGrid1 = 0;
    int markedGrid2 = 0;
    std::vector<tagCROSSLAYER> crossLayers;
    std::vector<std::uint8_t> viaList1; // (side, layer) pairs
    std::vector<std::uint8_t> viaList2;
    std::vector<std::uint8_t> viaList3First;
    std::vector<std::uint8_t> viaList3Other;
    bool reverseOrder = false; // the display order runs backwards
    int dispNumber = 0;
    int scale = 100; // keeps the board's larger side within the 16-bit drawing range
    CDSize boardSize{327.0, 327.0};
    CDPoint userOrigin{25.4, 25.4};
    int currentTurret = 0;
    int currentVia = 1;

    // Values of the settings sections.
    int contourLayer1 = 0;
    int contourLayer2 = 0;
    int defaultVia = 1;
    int defaultVia2 = 1;
    std::uint32_t viaLayerMask = 0;
    int defLineTurret = 0;
    int curLineTurret = 0;
    int defSurTurret = 0;
    int surAngle = 0;
    int defLandTurret = 0;
    double defHoleDiameter = 0.8;
    tagPRINTSET print; // the A, B and C values printing reads
};
