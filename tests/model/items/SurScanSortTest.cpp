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

namespace {

// The scan as plainly as it can run: every scan line looks its vertices up and crosses the outline,
// whatever the span across it.
std::vector<FillLine> PlainScan(const std::vector<std::pair<CDPoint, CDPoint>>& lines, double pitch,
                                bool nega, surscan::ScanCount& count)
{
    surscan::ScanTable table;
    CDRect rect;
    for (const auto& [a, b] : lines) {
        table.AddSegment(a, b);
        CDRect bounds(a, b);
        bounds.NormalizeRect();
        rect |= bounds;
    }
    table.Prepare(false);
    std::vector<FillLine> out;
    count = {};
    double y = rect.top + pitch;
    const double limit = rect.bottom - 0.5 * pitch;
    table.Settle((limit - y) / pitch);
    long long visits = 0;
    std::vector<double> xs;
    for (long long index = 0; y < limit; ++index) {
        if (index >= surscan::kMaxScanLines || visits > surscan::kMaxEdgeVisits) {
            count.tooLarge = true;
            break;
        }
        ++count.scanLines;
        while (table.HitsVertex(y) && y - surscan::kVertexShift != y)
            y -= surscan::kVertexShift;
        xs.clear();
        visits += static_cast<long long>(table.Cross(y, rect.left, rect.right, xs));
        std::stable_sort(xs.begin(), xs.end());
        const auto emit = [&](double a, double b) {
            out.push_back({std::bit_cast<std::uint64_t>(a), std::bit_cast<std::uint64_t>(y),
                           std::bit_cast<std::uint64_t>(b), std::bit_cast<std::uint64_t>(y), index});
        };
        const std::size_t n = xs.size();
        for (std::size_t i = 0; !nega && i + 1 < n;) {
            if (xs[i + 1] - xs[i] <= surscan::kTol) {
                ++i;
                continue;
            }
            emit(xs[i], xs[i + 1]);
            i += 2;
        }
        for (std::size_t i = 1; nega && i < n; ++i)
            if (xs[i] - xs[i - 1] > surscan::kTol)
                emit(xs[i - 1], xs[i]);
        y += pitch;
    }
    count.fillLines = static_cast<long long>(out.size());
    return out;
}

} // namespace

// The scan skips the vertex look-up between vertices and the crossings of a span too narrow to
// hold a fill line (a surface far out, whose width rounds away there); its fill lines and counts
// must be the plain scan's: outlines far out of widths that round to nothing, to a few units of
// the last place or to just over the tolerance, and outlines of many vertices near the origin.
TEST(SurScanSortTest, NarrowSpansAndSkippedVertexLookUpsFillAsThePlainScan)
{
    const struct
    {
        double x, width, height;
        int sides; // a rectangle, or a polygon of this many sides within the box
    } cases[] = {
        {1e150, 1e4, 1000.0, 4},  {1e150, 1e4, 1000.0, 9}, {-1e150, 1.0, 300.0, 4}, {1e160, 1.0, 300.0, 4},
        {1e140, 1e126, 300.0, 4}, {1e16, 1.0, 300.0, 5},   {1e10, 1e-6, 300.0, 4},  {1e10, 3e-6, 300.0, 4},
        {0.0, 0.0, 300.0, 4},     {0.0, 0.9e-6, 300.0, 4}, {0.0, 1.5e-6, 300.0, 4}, {3.0, 2.0, 40.0, 40},
        {-7.0, 12.0, 30.0, 200},
    };
    int filled = 0;
    for (const auto& c : cases) {
        std::vector<CDPoint> points;
        if (c.sides == 4) {
            const double left = c.x - 0.5 * c.width, right = c.x + 0.5 * c.width;
            points = {CDPoint(left, -0.5 * c.height), CDPoint(right, -0.5 * c.height),
                      CDPoint(right, 0.5 * c.height), CDPoint(left, 0.5 * c.height)};
        }
        for (int i = 0; c.sides != 4 && i < c.sides; ++i) {
            const double angle = 2.0 * 3.141592653589793 * i / c.sides + 0.1;
            // Heights on the finest pitch, so that scan lines run through vertices.
            points.emplace_back(c.x + 0.5 * c.width * std::cos(angle),
                                std::round(10.0 * c.height * std::sin(angle)) / 20.0);
        }
        std::vector<std::pair<CDPoint, CDPoint>> lines;
        for (std::size_t i = 0; i < points.size(); ++i)
            lines.emplace_back(points[i], points[(i + 1) % points.size()]);
        for (const double pitch : {0.05, 0.18, 0.9}) {
            for (const bool nega : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << c.x << " wide " << c.width << " pitch " << pitch << " nega " << nega);
                surscan::ScanCount plain, scanned;
                const std::vector<FillLine> expected = PlainScan(lines, pitch, nega, plain);
                EXPECT_EQ(Scan(lines, pitch, nega, false, scanned), expected);
                EXPECT_EQ(scanned.scanLines, plain.scanLines);
                EXPECT_EQ(scanned.fillLines, plain.fillLines);
                EXPECT_EQ(scanned.tooLarge, plain.tooLarge);
                filled += expected.empty() ? 0 : 1;
            }
        }
    }
    EXPECT_GT(filled, 20);
}
