// Blocks for large work arrays: small ones from the general allocator, large ones mapped on
// huge-page boundaries; every byte usable, aligned for a cache line, and freed by size.

#include "platform/LargeBlocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

TEST(LargeBlocksTest, BlocksEitherSideOfTheLargeSizeAreAlignedAndWholeUsable)
{
    for (std::size_t bytes : {std::size_t(0), std::size_t(1), std::size_t(4096), platform::kLargeFrom - 1,
                              platform::kLargeFrom, platform::kLargeFrom + 1, 3 * platform::kHugePage + 17}) {
        // Sizes straddle kLargeFrom, plus zero and a size that is not a whole number of huge
        // pages; every block must be 64-byte aligned, blocks from kLargeFrom up huge-page aligned,
        // and writing every byte proves the size usable. FreeLarge gets back the same size and
        // alignment.
        void* block = platform::AllocateLarge(bytes, 64);
        ASSERT_NE(block, nullptr) << bytes;
        const auto at = reinterpret_cast<std::uintptr_t>(block);
        EXPECT_EQ(at % 64, 0u) << bytes;
        if (bytes >= platform::kLargeFrom) {
            EXPECT_EQ(at % platform::kHugePage, 0u) << bytes;
        }
        if (bytes > 0) {
            std::memset(block, 0x5a, bytes);
            EXPECT_EQ(static_cast<unsigned char*>(block)[bytes - 1], 0x5a) << bytes;
        }
        platform::FreeLarge(block, bytes, 64);
    }
}

TEST(LargeBlocksTest, AVectorGrowsAcrossTheLargeSizeKeepingItsElements)
{
    struct alignas(64) Line
    {
        std::uint64_t value[8];
    };
    std::vector<Line, platform::LargeAllocator<Line>> lines;
    // n lines fill three times kLargeFrom, so reallocations pass from small blocks to large ones
    // and copy elements across; every 997th element is checked, and the swap releases the storage.
    const std::size_t n = 3 * platform::kLargeFrom / sizeof(Line);
    for (std::size_t i = 0; i < n; ++i) {
        lines.push_back(Line{{i, i + 1, 0, 0, 0, 0, 0, i}});
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(lines.data()) % 64, 0u);
    }
    for (std::size_t i = 0; i < n; i += 997)
        ASSERT_EQ(lines[i].value[7], i);
    std::vector<Line, platform::LargeAllocator<Line>>().swap(lines);
    EXPECT_TRUE(lines.empty());
}

} // namespace
