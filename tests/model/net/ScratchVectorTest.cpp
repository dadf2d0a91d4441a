// A kept work array comes back empty with its room, to one taker at a time, and the larger of two
// given back is the one kept.

#include "model/net/ScratchVector.h"

#include <gtest/gtest.h>

namespace {

struct TestArray;
using Scratch = ScratchVector<int, TestArray>;

TEST(ScratchVectorTest, TheArrayGivenBackComesBackEmptyWithItsRoomToOneTakerAtATime)
{
    std::vector<int> first = Scratch::Take();
    first.assign(1000, 7);
    const int* data = first.data();
    Scratch::Give(first);

    std::vector<int> again = Scratch::Take();
    EXPECT_TRUE(again.empty());
    EXPECT_GE(again.capacity(), 1000u);
    EXPECT_EQ(again.data(), data);
    // Taken while the first taker holds it: a fresh array.
    std::vector<int> other = Scratch::Take();
    EXPECT_EQ(other.capacity(), 0u);
    other.assign(10, 1);
    Scratch::Give(again);
    // Smaller than the one kept meanwhile: not kept.
    Scratch::Give(other);
    EXPECT_EQ(Scratch::Take().data(), data);
}

TEST(ScratchVectorTest, SeveralKeptArraysGoToTheTakersWithTheMostRoomFirst)
{
    struct TwoArrays;
    using Two = ScratchVector<int, TwoArrays, std::allocator<int>, 2>;
    std::vector<int> small = Two::Take(), large = Two::Take(), third = Two::Take();
    small.assign(10, 1);
    large.assign(1000, 2);
    third.assign(100, 3);
    const int* largeData = large.data();
    const int* thirdData = third.data();
    Two::Give(small);
    Two::Give(large);
    // The one with the least room kept gives way to one with more.
    Two::Give(third);
    std::vector<int> first = Two::Take(), second = Two::Take(), none = Two::Take();
    EXPECT_EQ(first.data(), largeData);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second.data(), thirdData);
    EXPECT_EQ(none.capacity(), 0u);
}

TEST(ScratchVectorTest, ALargeTakerGetsTheKeptArrayThatFitsItMostCloselyAndASmallOneAFreshArray)
{
    struct FitArrays;
    using Fit = ScratchVector<int, FitArrays, std::allocator<int>, 2>;
    const std::size_t large = Fit::kLargeFrom;
    std::vector<int> big = Fit::Take(), middling = Fit::Take();
    big.reserve(4 * large);
    middling.reserve(2 * large);
    const int* bigData = big.data();
    const int* middlingData = middling.data();
    Fit::GiveLarge(big);
    Fit::GiveLarge(middling);
    EXPECT_EQ(Fit::TakeFor(large - 1).capacity(), 0u);
    std::vector<int> closest = Fit::TakeFor(large + 1);
    EXPECT_EQ(closest.data(), middlingData);
    Fit::GiveLarge(closest);
    // None holds this many: the one with the most room.
    std::vector<int> most = Fit::TakeFor(8 * large);
    EXPECT_EQ(most.data(), bigData);
    // A small array given is not kept.
    std::vector<int> small(10);
    Fit::GiveLarge(small);
    EXPECT_EQ(small.size(), 10u);
}

} // namespace
