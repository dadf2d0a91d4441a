#pragma once
// A small board for benchmarks of items without the synthetic board: turret number i + 1 is a round
// track of widths[i]. Sheets made for it measure their items with its table; loose items, which
// have no board to ask, are made with Entry(n).

#include "tests/support/FakeDocument.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace bench {

class TrackBoard : public FakeDocument
{
public:
    TrackBoard(const std::vector<double>& widths, int wireLayers)
    {
        for (std::size_t i = 0; i < widths.size() && i < TURRET_MAX; ++i)
            turretTable[i + 1] = tagTURRET{TURRET_ROUND, widths[i], 0.0};
        std::vector<std::uint8_t> layers;
        for (int layer = 0; layer < wireLayers; ++layer)
            layers.push_back(static_cast<std::uint8_t>(layer));
        SetWireLayers(std::move(layers));
    }

    tagTURRET Entry(int number) { return GetTurretEntry(number); }
};

} // namespace bench
