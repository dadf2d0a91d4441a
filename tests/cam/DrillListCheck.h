#pragma once
// The drill list beside a drill file read back for comparison with the file: the hits of a plain
// drill file and the entries of a circular drill list, both in millimetres and in file order.

#include "model/geometry/DPoint.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace testing_support {

// The hits of a plain drill file (absolute millimetres, three decimals, blocks ended by LF, a hit
// on every block that moves): an axis left out keeps its value; the closing X0Y0 is no hit.
inline std::vector<CDPoint> DrillFileHits(const std::string& text)
{
    std::vector<CDPoint> hits;
    CDPoint at;
    std::string block;
    for (const char c : text) {
        if (c != '\n') {
            block += c;
            continue;
        }
        const std::size_t x = block.find('X');
        const std::size_t y = block.find('Y');
        if (block != "X0Y0" && block.find('M') == std::string::npos &&
            (x != std::string::npos || y != std::string::npos)) {
            if (x != std::string::npos)
                at.x = std::atof(block.c_str() + x + 1) / 1000.0;
            if (y != std::string::npos)
                at.y = std::atof(block.c_str() + y + 1) / 1000.0;
            hits.push_back(at);
        }
        block.clear();
    }
    return hits;
}

// The coordinates of the entries "[  n]    x,   y " of a circular drill list, in list order.
inline std::vector<CDPoint> DrillListEntries(const std::string& text)
{
    std::vector<CDPoint> entries;
    for (std::size_t at = text.find('['); at != std::string::npos; at = text.find('[', at + 1)) {
        const std::size_t close = text.find(']', at);
        const std::size_t comma = text.find(',', close);
        entries.emplace_back(std::atof(text.c_str() + close + 1), std::atof(text.c_str() + comma + 1));
    }
    return entries;
}

} // namespace testing_support
