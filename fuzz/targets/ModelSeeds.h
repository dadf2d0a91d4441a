#pragma once
// The seeds of the board model's fuzz targets, and what the targets and their tests share.

#include "fuzz/core/FuzzTarget.h"

#include "model/services/Records.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

class CPart;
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
// the item kinds a part record holds, with the numbers a damaged record may carry. A code byte below
// 0x80 picks one of the first kinds by its value % Count; from 0x80 on, one of the later ones.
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
    Count,
    Polygon = 0x80, // corners (3 + n % 6) x y ... angle-high angle-low flags turret layer: any outline
    AnyArc,         // cx cy mantissa exponent offset start end flags turret layer: any radius, plus offset
    Turret,         // which shape width: an entry of the board's own turret table
    Repeat,         // copies ops: the last ops item operations again, copies times
    End
};
inline PartOp PartOpOf(std::uint8_t byte)
{
    constexpr int count = static_cast<int>(PartOp::Count);
    constexpr int later = static_cast<int>(PartOp::End) - static_cast<int>(PartOp::Polygon);
    return static_cast<PartOp>(byte < 0x80 ? byte % count : 0x80 + (byte - 0x80) % later);
}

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
// A finer angle, in degrees, of two bytes: 360 / 65,536 steps, NaN for the last.
inline double PartOpFineAngle(std::uint8_t high, std::uint8_t low)
{
    const int steps = high * 256 + low;
    return steps == 0xFFFF ? std::numeric_limits<double>::quiet_NaN() : steps * (360.0 / 65536.0);
}
// A radius of any size: (1 + mantissa / 256) times a power of ten from 1e-9 to 1e151, negative for
// an exponent byte of 0x80 and above.
inline double PartOpRadius(std::uint8_t mantissa, std::uint8_t exponent)
{
    const double size = (1.0 + mantissa / 256.0) * std::pow(10.0, (exponent & 0x7F) % 161 - 9);
    return exponent & 0x80 ? -size : size;
}
// A turret width, from a nanometre up, and the widths no turret should have.
inline double PartOpWidth(std::uint8_t byte)
{
    static constexpr std::array<double, 16> widths = {
        1e-9,  1e-6, 3e-6, 1e-4, 1e-3,
        0.01,  0.05, 0.2,  1.0,  3.0,
        100.0, 1e4,  0.0,  -1.0, std::numeric_limits<double>::quiet_NaN(),
        1e150};
    return widths[byte % widths.size()];
}
// The turrets of the board's own table that the input may set, and what they are at its start.
struct FuzzTurret
{
    int number;
    tagTURRET entry;
};
inline constexpr std::array<FuzzTurret, 4> kFuzzTurrets = {{{5, {TURRET_ROUND, 3e-6, 0.0}},
                                                            {6, {TURRET_ROUND, 1e-4, 0.0}},
                                                            {7, {TURRET_ROUND, 3.0, 0.0}},
                                                            {8, {TURRET_SQUARE, 1e-9, 0.0}}}};
// Arcs of a run number 1 + count byte % kMaxArcRun.
constexpr int kMaxArcRun = 64;
// The corners of a polygon surface.
constexpr int kMaxPolygonCorners = 8;
// A repeat makes up to this many copies of up to this many operations.
constexpr int kMaxCopies = 64;
constexpr int kMaxCopiedOps = 32;
// About as many items as a part record of 16 KB holds; the part stops growing there.
constexpr int kMaxPartItems = 400;
// A part of that size reads in at most about 100 ms of a core in the optimised build (the kept
// inputs: bench/KeptFuzzInputsBench.cpp). The checked build takes up to 0.9 s of a core for the
// kept inputs on an idle core here (half of it the fuzzing build's tracing of comparisons, much of
// the rest the sanitizer's allocation of each of up to 200,000 fill lines, the item pool being off
// there); CI machines have counted up to 2.6 times the seconds
// here for the same input, 2.4 s, and more while other targets shared their cores: the fuzzing
// harness stretches the limit by how much longer the seeds take there than the seconds below. The
// shapes the limit is for took from 3.8 s here (40 lines of ends at 1e308 or infinity across a
// hatched surface of 10 m, whose every fill line was tested) up to minutes (copies of a surface
// refused one after another, arcs about a centre at infinity tested outline by outline).
constexpr double kTerminalIdsCpuSeconds = 3.0;
constexpr double kTerminalIdsSeedCpuSeconds = 0.085;
// The part the terminal-ids target builds of the input, on the board's component side (its ids
// not worked out yet).
std::unique_ptr<CPart> BuiltPart(Environment& env, const std::uint8_t* data, std::size_t size);

std::vector<Bytes> LayerRecordSeeds(Environment& env, const std::string&);
std::vector<Bytes> ItemTextSeeds(Environment& env, const std::string&);
std::vector<Bytes> LibraryFileSeeds(Environment& env, const std::string&);
std::vector<Bytes> TextLibrarySeeds(Environment& env, const std::string&);
std::vector<Bytes> NetListSeeds(Environment& env, const std::string&);
std::vector<Bytes> StrokeFontSeeds(Environment& env, const std::string& strokeFontFile);
std::vector<Bytes> FormulaSeeds(Environment& env, const std::string&);
std::vector<Bytes> TerminalIdsSeeds(Environment& env, const std::string&);

} // namespace fuzz
