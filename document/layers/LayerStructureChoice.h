#pragma once
// What the layer page of the environment settings works on: the board's layer structure as it
// stands (wiring positions, plane layers, outline and hole layers, the via and keep-out layer lists,
// the symmetric pairs and the part-layer records) and, after the sheet's OK, the structure to write.

#include "document/board/BoardRecords.h"
#include "model/services/Records.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

struct LayerStructureChoice
{
    static constexpr int kMaxPositions = 32;
    // The keep-out lists, then the via list (see COptLayer::List).
    enum List
    {
        CompParts,
        SolderParts,
        Vias,
        CompWiring,
        SolderWiring,
        ListCount
    };

    // In: the board's.
    int wireCount = 1;                        // 1 to kMaxPositions
    std::pair<int, int> contour{0, 0};        // outline and hole layers, 0-based
    std::vector<std::uint8_t> wireLayers;     // the layer of each wiring position, 0-based
    std::array<bool, LAYER_MAX> plane{};      // a negative (plane) layer
    std::array<std::string, ListCount> lists; // CP932, "%3d" items joined by commas
    std::vector<tagCROSSLAYER> crossLayers;
    std::array<tagPARTLAYER, PART_LAYER_COUNT> partLayers{}; // in the board's record order

    // Out: what the board's settings sections take.
    std::vector<std::string> wireViaLines; // one line per wiring position
    std::vector<tagCROSSLAYER> newCrossLayers;
};
