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

} // namespace
