// The scan's crossings are sorted in place when they are few; the order must be std::stable_sort's
// to the bit (equal values, zeros of either sign, NaNs), as the fill lines are made from it.
#include "model/geometry/DRect.h"
#include "model/items/SurScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace {

std::vector<std::uint64_t> Bits(const std::vector<double>& xs)
{
    std::vector<std::uint64_t> bits;
    for (const double x : xs)
        bits.push_back(std::bit_cast<std::uint64_t>(x));
    return bits;
}

TEST(SurScanSortTest, CrossingsTakeTheStableSortsOrder)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Values drawn from a small pool, so that ties are common.
    const std::vector<double> pool = {0.0, -0.0, 1.0, -1.0, 2.5, 2.5000000000000004, -3.75, 1e-300, nan};
    std::mt19937 random(11);
    for (const bool withNan : {false, true}) {
        for (std::size_t n = 0; n <= 20; ++n) {
            for (int round = 0; round < 300; ++round) {
                std::uniform_int_distribution<std::size_t> pick(0, pool.size() - (withNan ? 1 : 2));
                std::vector<double> xs;
                for (std::size_t i = 0; i < n; ++i)
                    xs.push_back(pool[pick(random)]);
                std::vector<double> expected = xs;
                std::stable_sort(expected.begin(), expected.end());
                surscan::SortCrossings(xs);
                ASSERT_EQ(Bits(xs), Bits(expected)) << n << " crossings, round " << round;
            }
        }
    }
}

} // namespace

namespace {

struct FillLine
{
    std::uint64_t ax, ay, bx, by;
    long long index;
    bool operator==(const FillLine&) const = default;
};

std::vector<FillLine> Scan(const std::vector<std::pair<CDPoint, CDPoint>>& lines, double pitch, bool nega,
                           bool crossAll, surscan::ScanCount& count)
{
    surscan::ScanTable table;
    CDRect rect;
    for (const auto& [a, b] : lines) {
        table.AddSegment(a, b);
        CDRect bounds(a, b);
        bounds.NormalizeRect();
        rect |= bounds;
    }
    table.Prepare(crossAll);
    std::vector<double> xs;
    std::vector<FillLine> out;
    count =
        surscan::ScanFill(table, rect, pitch, nega, xs, [&](const CDPoint& a, const CDPoint& b, long long i) {
            out.push_back({std::bit_cast<std::uint64_t>(a.x), std::bit_cast<std::uint64_t>(a.y),
                           std::bit_cast<std::uint64_t>(b.x), std::bit_cast<std::uint64_t>(b.y), i});
        });
    return out;
}

} // namespace

// A few lines are crossed all on every scan line instead of through the sorted table; the fill
// lines must be the sorted table's to the bit: polygons of a few to many lines, with points on a
// grid (scan lines through vertices, horizontal and vertical edges, repeated points) or anywhere.
TEST(SurScanSortTest, FewLinesFillAsTheSortedTable)
{
    std::mt19937 random(23);
    const auto real = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    int filled = 0;
    for (int round = 0; round < 3000; ++round) {
        const int n = 3 + round % 70;
        const bool grid = round % 3 == 0;
        const double centreY = real(-200.0, 200.0); // drawn before x, as the cases were first drawn
        const CDPoint centre(real(-200.0, 200.0), centreY);
        std::vector<CDPoint> points;
        for (int i = 0; i < n; ++i) {
            const double angle = 2.0 * 3.141592653589793 * i / n + real(-0.2, 0.2);
            const double radius = real(0.05, 2.0);
            CDPoint p(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
            if (grid)
                p = CDPoint(std::round(p.x * 20.0) / 20.0, std::round(p.y * 20.0) / 20.0);
            points.push_back(p);
        }
        std::vector<std::pair<CDPoint, CDPoint>> lines;
        for (int i = 0; i < n; ++i)
            lines.emplace_back(points[static_cast<std::size_t>(i)],
                               points[static_cast<std::size_t>((i + 1) % n)]);
        // Up to some sixty scan lines, which a few lines are crossed all under.
        const double pitch = grid ? 0.1 : real(0.07, 0.6);
        for (const bool nega : {false, true}) {
            surscan::ScanCount all, sorted;
            const std::vector<FillLine> a = Scan(lines, pitch, nega, true, all);
            const std::vector<FillLine> b = Scan(lines, pitch, nega, false, sorted);
            ASSERT_EQ(a, b) << "round " << round;
            ASSERT_EQ(all.scanLines, sorted.scanLines);
            ASSERT_EQ(all.fillLines, sorted.fillLines);
            ASSERT_EQ(all.tooLarge, sorted.tooLarge);
            filled += a.empty() ? 0 : 1;
        }
    }
    EXPECT_GT(filled, 5000);
}
