// The scan's crossings are sorted in place when they are few; the order must be std::stable_sort's
// to the bit (equal values, zeros of either sign, NaNs), as the fill lines are made from it.
#include "model/items/SurScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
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
