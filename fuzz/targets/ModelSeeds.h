#pragma once
// The seeds of the board model's fuzz targets, and what the targets and their tests share.

#include "fuzz/core/FuzzTarget.h"

#include <memory>

class CSheet;

namespace fuzz {

// The record version (1..6) that the layer-record target's first byte selects; its bit 0x80 picks
// the via and part sheet.
inline int LayerRecordVersion(std::uint8_t selector)
{
    return 1 + selector % 6;
}

// A sheet in its board place: a wiring layer's sheet, or the via and part sheet (which fills the
// surfaces of the parts stored into it).
std::unique_ptr<CSheet> BoardSheet(Environment& env, bool viaParts);

std::vector<Bytes> LayerRecordSeeds(Environment& env, const std::string&);
std::vector<Bytes> ItemTextSeeds(Environment& env, const std::string&);
std::vector<Bytes> LibraryFileSeeds(Environment& env, const std::string&);
std::vector<Bytes> TextLibrarySeeds(Environment& env, const std::string&);
std::vector<Bytes> NetListSeeds(Environment& env, const std::string&);
std::vector<Bytes> StrokeFontSeeds(Environment& env, const std::string& strokeFontFile);
std::vector<Bytes> FormulaSeeds(Environment& env, const std::string&);

} // namespace fuzz
