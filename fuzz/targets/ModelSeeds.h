#pragma once
// The seeds of the board model's fuzz targets, and what the targets and their tests share.

#include "fuzz/core/FuzzTarget.h"

#include <array>
#include <cstdint>
#include <limits>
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

// The terminal-ids target builds a part from operations, each a code byte and its argument bytes:
// the item kinds a part record holds, with the numbers a damaged record may carry.
enum class PartOp : std::uint8_t
{
    Line,     // x1 y1 x2 y2 layer turret
    Arc,      // cx cy radius start end flags layer
    ArcRun,   // cx cy radius gap count flags layer: arcs about one centre, each gap farther out
    Circle,   // cx cy radius layer
    Surface,  // x y side angle flags layer: a square, its hatch turned by angle
    Terminal, // x y side
    Land,     // x y turret layer
    Hole,     // x y flags: a hole or a via
    Count
};

// A number argument: the bytes below kPartSpecialValues pick a number a record may carry (the largest
// and smallest doubles, radii past any board, NaN, infinities), the rest quarter steps about 0.
constexpr int kPartSpecialValues = 32;
inline double PartOpValue(std::uint8_t byte)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double big = std::numeric_limits<double>::max(),
                     tiny = std::numeric_limits<double>::denorm_min();
    static constexpr std::array<double, kPartSpecialValues> special = {
        0.0,    1.0,   -1.0,  0.5,    1000.0, -1000.0, 1e4,
        1e8,    1e150, 2e150, -2e150, 1e300,  -1e300,  1e308,
        -1e308, big,   -big,  tiny,   -tiny,  1e-300,  std::numeric_limits<double>::quiet_NaN(),
        inf,    -inf,  2.54,  1e-9,   0.05,   0.049,   0.051,
        7.62,   1e6,   1e12,  1e154};
    if (byte < kPartSpecialValues)
        return special[byte];
    return (static_cast<int>(byte) - 144) * 0.25;
}
// An angle argument, in degrees: 360 / 256 steps, but for the last byte, which reads as NaN.
inline double PartOpAngle(std::uint8_t byte)
{
    return byte == 255 ? std::numeric_limits<double>::quiet_NaN() : byte * (360.0 / 256.0);
}
// Arcs of a run number 1 + count byte % kMaxArcRun.
constexpr int kMaxArcRun = 64;

std::vector<Bytes> LayerRecordSeeds(Environment& env, const std::string&);
std::vector<Bytes> ItemTextSeeds(Environment& env, const std::string&);
std::vector<Bytes> LibraryFileSeeds(Environment& env, const std::string&);
std::vector<Bytes> TextLibrarySeeds(Environment& env, const std::string&);
std::vector<Bytes> NetListSeeds(Environment& env, const std::string&);
std::vector<Bytes> StrokeFontSeeds(Environment& env, const std::string& strokeFontFile);
std::vector<Bytes> FormulaSeeds(Environment& env, const std::string&);
std::vector<Bytes> TerminalIdsSeeds(Environment& env, const std::string&);

} // namespace fuzz
