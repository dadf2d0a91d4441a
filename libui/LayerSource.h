#pragma once
// What the layer selection dialog lists: the board's layer records and which layers a filter
// keeps. The program's main frame answers for its current board; tests use a fake.

#include "model/services/Records.h"

#include <array>
#include <cstdint>

class LayerSource
{
public:
    virtual ~LayerSource() = default;

    virtual tagLAYER GetLayer(int layer) = 0;
    // flags[0] on entry selects the question: 0 all 1; 1 layer has items of the kind; 2 display
    // byte; 3 enable byte.
    virtual void GetLayerFlags(std::array<std::uint32_t, LAYER_MAX>& flags, int kind) = 0;
};
