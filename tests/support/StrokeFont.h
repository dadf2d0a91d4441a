#pragma once
// The font record of a stroke text, as tests and fuzz inputs make one (no test framework needed).

#include "platform/FontRecord.h"

#include <cstdint>

namespace testing_support {

// The font record of a stroke text: its cell height and width and its spacing (hundredths of a
// millimetre), and its character table; every other field 0.
inline LOGFONTA StrokeFont(int height, int width, int space, int table = 0)
{
    LOGFONTA lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfWeight = space;
    lf.lfCharSet = static_cast<std::uint8_t>(table);
    return lf;
}

} // namespace testing_support
