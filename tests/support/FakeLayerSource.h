#pragma once
// Layer answers for the layer selection dialog in tests: the records below, and the filters the
// main frame gives (all layers, the display byte, the enable byte; the item-count filter keeps
// none).

#include "libui/LayerSource.h"

class FakeLayerSource : public LayerSource
{
public:
    std::array<tagLAYER, LAYER_MAX + 1> layers{};

    tagLAYER GetLayer(int layer) override
    {
        return layer >= 0 && layer <= LAYER_MAX ? layers[static_cast<std::size_t>(layer)] : tagLAYER{};
    }
    void GetLayerFlags(std::array<std::uint32_t, LAYER_MAX>& flags, int) override
    {
        const std::uint32_t question = flags[0];
        for (std::size_t i = 0; i < LAYER_MAX; ++i) {
            if (question == 0)
                flags[i] = 1;
            else if (question == 2)
                flags[i] = layers[i].display;
            else if (question == 3)
                flags[i] = layers[i].enable;
        }
    }
};
