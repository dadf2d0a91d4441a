#pragma once
// The readings of the document's fuzz targets that leave a board, for the tests of their seeds.

#include "document/VELTADoc.h"
#include "fuzz/core/FuzzTarget.h"

#include <memory>

namespace fuzz {

// The board the document opened from the input, or null when it refused it.
std::unique_ptr<CVELTADoc> OpenBoardFile(Environment& env, const std::uint8_t* data, std::size_t size);
// A board of every item kind after the forced reload of its project net list from the input (null
// without a dialect byte).
std::unique_ptr<CVELTADoc> ReloadNetList(Environment& env, const std::uint8_t* data, std::size_t size);

} // namespace fuzz
