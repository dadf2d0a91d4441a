// The item pool: blocks of every size, live together, keep their bytes and their alignment while
// others are freed and handed out again, also when another thread frees them or the thread that
// made them has ended.

#include "model/items/ItemPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace {

struct Block
{
    unsigned char* p = nullptr;
    std::size_t size = 0;
    unsigned char mark = 0;
};

Block Make(std::size_t size, unsigned char mark)
{
    Block b{static_cast<unsigned char*>(item_pool::PoolAllocate(size)), size, mark};
    std::memset(b.p, mark, size);
    return b;
}

bool Intact(const Block& b)
{
    return std::all_of(b.p, b.p + b.size, [&](unsigned char c) { return c == b.mark; });
}

void FreeAll(std::vector<Block>& blocks)
{
    for (const Block& b : blocks)
        item_pool::PoolFree(b.p, b.size);
    blocks.clear();
}

struct PoolCase
{
    std::size_t smallest;
    std::size_t largest;
    int blocks;
};

class ItemPoolTest : public ::testing::TestWithParam<PoolCase>
{
};

TEST_P(ItemPoolTest, BlocksKeepTheirBytesWhileOthersComeAndGo)
{
    const PoolCase& c = GetParam();
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::size_t> size(c.smallest, c.largest);
    std::vector<Block> live;
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < c.blocks; ++i) {
            // The fill byte is drawn before the size, as the cases were first drawn.
            const auto fill = static_cast<unsigned char>(rng());
            live.push_back(Make(size(rng), fill));
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(live.back().p) % 16, 0u);
        }
        std::shuffle(live.begin(), live.end(), rng);
        for (std::size_t i = live.size() / 2; i < live.size(); ++i)
            item_pool::PoolFree(live[i].p, live[i].size);
        live.resize(live.size() / 2);
        for (const Block& b : live)
            ASSERT_TRUE(Intact(b)) << b.size;
    }
    FreeAll(live);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ItemPoolTest,
                         ::testing::Values(PoolCase{1, 16, 5000},                        // one size
                                           PoolCase{1, item_pool::kLargest, 20000},      // every size
                                           PoolCase{item_pool::kLargest - 8, 600, 3000}, // both sides
                                           PoolCase{150, 200, 100000}));                 // many pages

TEST(ItemPoolThreadTest, BlocksFreedByAnotherThreadOrAfterTheirThreadEnded)
{
    std::vector<Block> made;
    std::thread maker([&] {
        for (int i = 0; i < 20000; ++i)
            made.push_back(Make(16 + static_cast<std::size_t>(i % 200), static_cast<unsigned char>(i)));
    });
    maker.join();
    for (const Block& b : made)
        ASSERT_TRUE(Intact(b));
    std::vector<Block> freedThere(made.begin(), made.begin() + 10000);
    std::vector<Block> kept(made.begin() + 10000, made.end());
    std::thread freer([&] { FreeAll(freedThere); });
    // Meanwhile this thread makes and frees its own.
    std::vector<Block> mine;
    for (int i = 0; i < 20000; ++i)
        mine.push_back(Make(24 + static_cast<std::size_t>(i % 100), 0xA5));
    freer.join();
    for (const Block& b : kept)
        ASSERT_TRUE(Intact(b));
    for (const Block& b : mine)
        ASSERT_TRUE(Intact(b));
    FreeAll(kept);
    FreeAll(mine);
}

} // namespace
