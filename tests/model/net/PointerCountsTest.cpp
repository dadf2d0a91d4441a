// Counting pointers in an open-addressed table: adds, removals (which leave markers that probing
// must pass) and growth, against a plain map.

#include "model/net/PointerCounts.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace {

TEST(PointerCountsTest, AgreesWithAPlainMapThroughAddsRemovalsAndGrowth)
{
    std::vector<int> storage(500);
    std::mt19937 rng(7);
    PointerCounts counts;
    std::map<const void*, int> plain;
    for (int step = 0; step < 20000; ++step) {
        const void* key = &storage[rng() % storage.size()];
        if (rng() % 3 == 0) {
            counts.Remove(key);
            if (auto it = plain.find(key); it != plain.end() && --it->second == 0)
                plain.erase(it);
        } else {
            counts.Add(key);
            ++plain[key];
        }
        if (step % 997 == 0) {
            ASSERT_EQ(counts.Size(), plain.size());
            for (const int& item : storage) {
                const auto it = plain.find(&item);
                ASSERT_EQ(counts.Count(&item), it == plain.end() ? 0 : it->second);
            }
        }
    }
    counts.Clear();
    EXPECT_EQ(counts.Size(), 0u);
    EXPECT_EQ(counts.Count(&storage[0]), 0);
    counts.Remove(&storage[0]); // nothing to remove
    counts.Add(&storage[0]);
    EXPECT_EQ(counts.Count(&storage[0]), 1);
}

TEST(PointerCountsTest, ReservingRoomKeepsTheCountsAndTheRemovedKeysOut)
{
    std::vector<int> storage(300);
    PointerCounts counts;
    counts.Reserve(0); // nothing yet: stays empty
    EXPECT_EQ(counts.Count(&storage[0]), 0);
    for (int& item : storage)
        counts.Add(&item);
    for (std::size_t i = 0; i < storage.size(); i += 2)
        counts.Remove(&storage[i]); // markers that the reserve drops
    counts.Add(&storage[1]);
    counts.Reserve(1000);
    EXPECT_EQ(counts.Size(), 150u);
    for (std::size_t i = 0; i < storage.size(); ++i)
        ASSERT_EQ(counts.Count(&storage[i]), i % 2 == 0 ? 0 : (i == 1 ? 2 : 1)) << i;
    for (int& item : storage)
        counts.Add(&item);
    EXPECT_EQ(counts.Size(), 300u);
    EXPECT_EQ(counts.Count(&storage[0]), 1);
    EXPECT_EQ(counts.Count(&storage[1]), 3);
}

TEST(PointerCountsTest, LargeTablesHandedOnBetweenGroupsStartEmpty)
{
    // Large tables go back to the arrays kept per thread when their group goes,
    // and the next large table takes one of them: it must hold none of the keys of the last user.
    // Several large tables at once (the board-wide groups of several layers) each get their own.
    std::vector<int> storage(120000);
    auto fill = [&](PointerCounts& counts, std::size_t from, std::size_t to) {
        counts.Reserve(to - from);
        for (std::size_t i = from; i < to; ++i)
            counts.Add(&storage[i]);
    };
    {
        PointerCounts first, second;
        fill(first, 0, 60000);
        fill(second, 60000, 120000);
        ASSERT_EQ(first.Count(&storage[59999]), 1);
        ASSERT_EQ(second.Count(&storage[59999]), 0);
        ASSERT_EQ(second.Count(&storage[60000]), 1);
    }
    for (int round = 0; round < 3; ++round) {
        PointerCounts a, b, c;
        fill(a, 0, 40000);
        fill(b, 40000, 80000);
        fill(c, 80000, 120000);
        for (std::size_t i = 0; i < storage.size(); i += 997) {
            ASSERT_EQ(a.Count(&storage[i]), i < 40000 ? 1 : 0) << round << " " << i;
            ASSERT_EQ(b.Count(&storage[i]), i >= 40000 && i < 80000 ? 1 : 0) << round << " " << i;
            ASSERT_EQ(c.Count(&storage[i]), i >= 80000 ? 1 : 0) << round << " " << i;
        }
        EXPECT_EQ(a.Size() + b.Size() + c.Size(), storage.size());
        a.Clear();
        EXPECT_EQ(a.Count(&storage[0]), 0);
        fill(a, 100000, 120000);
        EXPECT_EQ(a.Count(&storage[0]), 0);
        EXPECT_EQ(a.Count(&storage[100000]), 1);
    }
}

} // namespace
