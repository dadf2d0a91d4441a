#pragma once
// The readings of the application's fuzz targets that leave a board, for the tests of their seeds.

#include "document/VELTADoc.h"
#include "fuzz/core/FuzzTarget.h"

#include <memory>

namespace fuzz {

// The layer the CAM input target reads into: neither a wiring nor a part layer of the master.
constexpr int kCamInLayer = 40;

// The board after the CAM input command read the input (null when it is too short for its
// settings).
std::unique_ptr<CVELTADoc> ReadCamIn(Environment& env, const std::uint8_t* data, std::size_t size);
// A document whose code tables the input filled.
std::unique_ptr<CVELTADoc> ReadCodeTable(Environment& env, const std::uint8_t* data, std::size_t size);
// A board after the input was pasted (its items in the selection, or on the board with drop).
std::unique_ptr<CVELTADoc> ReadPaste(Environment& env, const std::uint8_t* data, std::size_t size, bool drop);

} // namespace fuzz
