#pragma once
// The row the hole-data dialog lists for a tool of the drill tool table, as a user leaves it with
// a symbol name of their own.

#include "document/settings/OutputSettings.h"
#include "model/services/Records.h"

#include <string>
#include <utility>

namespace testing_support {

inline tagHOLEENTRY HoleRowOf(const tagTCODE& tool, std::string name)
{
    tagHOLEENTRY row;
    row.size = tool.diameter;
    row.width = tool.width;
    row.third = tool.radius;
    row.kind = tool.holeType & 0x31;
    row.name = std::move(name);
    return row;
}

} // namespace testing_support
