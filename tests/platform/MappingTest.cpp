/*
 * Tests Mapping, which converts logical to device coordinates as (logical - window origin) ×
 * viewport extent / window extent + viewport origin, rounded to the nearest integer and clamped to
 * 32 bits. The map mode decides the extents: text mode is one to one, the fixed metric and English
 * modes derive them from the resolution with y upward, isotropic makes both viewport magnitudes
 * equal, and anisotropic keeps what it is given. RoundToUnit is checked against a library-based
 * reference, then whole conversions against the formula over random mappings.
 */
#include "platform/Mapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

using namespace platform;

TEST(Mapping, TextModeIsOneToOneAndIgnoresExtents)
{
    Mapping m;
    EXPECT_EQ(m.GetMapMode(), MM_TEXT);
    // Setters return the previous extent; in text mode the extents stay 1×1 whatever is asked.
    EXPECT_EQ(m.SetWindowExt(CSize(10, 10)), CSize(1, 1));
    EXPECT_EQ(m.GetWindowExt(), CSize(1, 1));
    m.SetWindowOrg(CPoint(5, 5));
    m.SetViewportOrg(CPoint(100, 200));
    EXPECT_EQ(m.LPtoDP(CPoint(5, 5)), CPoint(100, 200));
    EXPECT_EQ(m.LPtoDP(CPoint(6, 4)), CPoint(101, 199));
    EXPECT_EQ(m.DPtoLP(CPoint(101, 199)), CPoint(6, 4));
    // An unknown mode is refused with 0 and the mode kept; a valid one returns the mode it
    // replaced.
    EXPECT_EQ(m.SetMapMode(99), 0);
    EXPECT_EQ(m.GetMapMode(), MM_TEXT);
}

TEST(Mapping, FixedModesFollowTheResolutionWithYUpward)
{
    struct Case
    {
        int mode;
        int unitsPerInch;
    };
    const Case cases[] = {
        {MM_LOMETRIC, 254}, {MM_HIMETRIC, 2540}, {MM_LOENGLISH, 100}, {MM_HIENGLISH, 1000}, {MM_TWIPS, 1440},
    };
    for (const Case& c : cases) {
        // 600 device units across and 300 down per inch, so one inch of logical units maps to
        // (600, -300): x right, y up.
        Mapping m(600, 300);
        EXPECT_EQ(m.SetMapMode(c.mode), MM_TEXT);
        EXPECT_EQ(m.LPtoDP(CPoint(c.unitsPerInch, c.unitsPerInch)), CPoint(600, -300)) << c.mode;
        EXPECT_EQ(m.DPtoLP(CPoint(600, -300)), CPoint(c.unitsPerInch, c.unitsPerInch)) << c.mode;
        // Extents are fixed in these modes.
        m.SetViewportExt(CSize(1, 1));
        EXPECT_EQ(m.GetViewportExt(), CSize(600, -300)) << c.mode;
    }
    // A printer's resolution changes the fixed extents.
    Mapping m;
    m.SetMapMode(MM_HIMETRIC);
    // At 1200 per inch, 2540 hundredths of a millimetre are one inch, so (2540, -2540) maps to
    // (1200, 1200).
    m.SetResolution(1200, 1200);
    EXPECT_EQ(m.LPtoDP(CPoint(2540, -2540)), CPoint(1200, 1200));
}

TEST(Mapping, IsotropicKeepsUnitsSquare)
{
    Mapping m;
    m.SetMapMode(MM_ISOTROPIC);
    // Starts from the metric extents.
    EXPECT_EQ(m.GetWindowExt(), CSize(254, 254));
    // The default Mapping starts at 254 logical to 96 device units per axis.
    EXPECT_EQ(m.GetViewportExt(), CSize(96, -96));

    m.SetWindowExt(CSize(1000, 1000));
    m.SetViewportExt(CSize(500, -300));
    // With a square window the viewport magnitudes drop to the smaller one, keeping each sign:
    // (500, -300) becomes (300, -300) and (-200, 800) becomes (-200, 200).
    EXPECT_EQ(m.GetViewportExt(), CSize(300, -300));
    m.SetViewportExt(CSize(-200, 800));
    EXPECT_EQ(m.GetViewportExt(), CSize(-200, 200));
    // Zero extents are refused.
    EXPECT_EQ(m.SetViewportExt(CSize(0, 5)), CSize(-200, 200));
    // A refused setter returns the current extent and changes nothing.
    EXPECT_EQ(m.GetViewportExt(), CSize(-200, 200));
    EXPECT_EQ(m.SetWindowExt(CSize(5, 0)), CSize(1000, 1000));

    // Anisotropic keeps what it is given.
    m.SetMapMode(MM_ANISOTROPIC);
    m.SetViewportExt(CSize(500, -300));
    EXPECT_EQ(m.GetViewportExt(), CSize(500, -300));
    EXPECT_EQ(m.LPtoDP(CPoint(1000, 1000)), CPoint(500, -300));
}

TEST(Mapping, RoundsToTheNearestUnitAndConvertsSizesByMagnitude)
{
    Mapping m;
    m.SetMapMode(MM_ANISOTROPIC);
    m.SetWindowExt(CSize(3, 3));
    m.SetViewportExt(CSize(1, -1));
    EXPECT_EQ(m.LPtoDP(CPoint(1, 1)), CPoint(0, 0));  // 0.33
    EXPECT_EQ(m.LPtoDP(CPoint(2, 2)), CPoint(1, -1)); // 0.67
    EXPECT_EQ(m.LPtoDP(CPoint(-2, -2)), CPoint(-1, 1));
    // Sizes scale by magnitude only, so y keeps its sign: (-6, 6) becomes (-2, 2), where the point
    // (6, 6) would become (2, -2). Rectangles convert their corners as points.
    EXPECT_EQ(m.LPtoDP(CSize(6, 6)), CSize(2, 2));
    EXPECT_EQ(m.LPtoDP(CSize(-6, 6)), CSize(-2, 2));
    EXPECT_EQ(m.DPtoLP(CSize(2, 2)), CSize(6, 6));
    EXPECT_EQ(m.LPtoDP(CRect(0, 0, 3, 3)), CRect(0, 0, 1, -1));
    EXPECT_EQ(m.DPtoLP(CRect(0, 0, 1, -1)), CRect(0, 0, 3, 3));
    // The X and Y double forms scale without rounding: 1.5 becomes 0.5 and -0.5.
    EXPECT_DOUBLE_EQ(m.LPtoDPX(1.5), 0.5);
    EXPECT_DOUBLE_EQ(m.LPtoDPY(1.5), -0.5);
    // Far outside the device's range the result is clamped, not wrapped.
    m.SetViewportExt(CSize(1000000, 1000000));
    m.SetWindowExt(CSize(1, 1));
    // 2e9 × 1e6 lies far beyond 32 bits; each coordinate clamps to the nearer end.
    EXPECT_EQ(m.LPtoDP(CPoint(2000000000, -2000000000)), CPoint(2147483647, -2147483647 - 1));
}

namespace {

// The nearest integer as the library gives it, held to the 32-bit range.
std::int32_t Literal(double v)
{
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    // Negated comparisons send NaN, for which both fail, to the minimum; values at or beyond
    // either end clamp, and only values strictly inside reach llround, which rounds halves away
    // from zero.
    if (!(v > lo))
        return std::numeric_limits<std::int32_t>::min();
    if (!(v < hi))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::llround(v));
}

} // namespace

// Rounding written without a library call gives what the nearest-integer call gives, halves away
// from zero, over random values, halves and the ends of the range.
TEST(Mapping, RoundingToAUnitMatchesNearestInteger)
{
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  -0.5,
                                  1.5,
                                  -2.5,
                                  0.49999999999999994,
                                  -0.49999999999999994,
                                  2147483646.5,
                                  2147483646.9999998,
                                  2147483647.0,
                                  -2147483647.5,
                                  -2147483648.0,
                                  -2147483648.5,
                                  1e300,
                                  -1e300,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    std::mt19937_64 rng(5);
    for (int i = 0; i < 20000; ++i) {
        // Scales run from 2^0 to 2^33, so many values pass the 32-bit limits; each is joined by
        // the half in its unit and the value just below that half in magnitude.
        const double scale = std::ldexp(1.0, static_cast<int>(rng() % 34));
        const double v = std::uniform_real_distribution<double>(-scale, scale)(rng);
        values.push_back(v);
        values.push_back(std::floor(v) + 0.5); // a half
        values.push_back(std::nextafter(std::floor(v) + 0.5, 0.0));
    }
    for (const double v : values)
        EXPECT_EQ(RoundToUnit(v), Literal(v)) << v;
}

// Points converted by the mapping land where the formula puts them, rounded to the nearest unit:
// random extents and origins in every mode, with scales that put many points on halves.
TEST(Mapping, ConvertsPointsAsTheFormulaOverRandomMappings)
{
    std::mt19937 rng(17);
    const auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Later arguments are drawn first (each y before its x), as the cases were first drawn.
    for (int round = 0; round < 400; ++round) {
        const int dpiY = any(50, 1200);
        Mapping m(any(50, 1200), dpiY);
        m.SetMapMode(any(MM_TEXT, MM_ANISOTROPIC));
        // Every fourth round uses extents and origins up to 1e9 to reach the clamp.
        const int big = round % 4 == 0 ? 1000000000 : 20000;
        const int wx = any(1, big) * (any(0, 1) ? 1 : -1);
        // Every third round sets window y to 2 and viewport y to -1, so odd y offsets land exactly
        // on halves.
        const int wy = round % 3 == 0 ? 2 : any(1, big) * (any(0, 1) ? 1 : -1);
        m.SetWindowExt(CSize(wx, wy));
        const int vy = round % 3 == 0 ? -1 : -any(1, 5000);
        m.SetViewportExt(CSize(round % 5 == 0 ? wx / 2 + 1 : any(1, 5000), vy));
        const int windowOrgY = any(-big, big);
        m.SetWindowOrg(CPoint(any(-big, big), windowOrgY));
        const int viewportOrgY = any(-3000, 3000);
        m.SetViewportOrg(CPoint(any(-3000, 3000), viewportOrgY));
        // Extents are read back because the mode may fix or adjust them; the expected point uses
        // what the mapping holds.
        const CSize w = m.GetWindowExt();
        const CSize v = m.GetViewportExt();
        const CPoint wo = m.GetWindowOrg();
        const CPoint vo = m.GetViewportOrg();
        for (int i = 0; i < 200; ++i) {
            // Every tenth point is drawn from the full int range to exercise clamping.
            const int range = i % 10 == 0 ? std::numeric_limits<int>::max() : big;
            const int y = any(-range, range);
            const CPoint p(any(-range, range), y);
            const CPoint expected(
                Literal((p.x - static_cast<double>(wo.x)) * v.cx / static_cast<double>(w.cx) + vo.x),
                Literal((p.y - static_cast<double>(wo.y)) * v.cy / static_cast<double>(w.cy) + vo.y));
            ASSERT_EQ(m.LPtoDP(p), expected) << p.x << "," << p.y << " round " << round;
        }
    }
}
