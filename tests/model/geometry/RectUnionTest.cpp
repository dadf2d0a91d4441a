// The union kept edge by edge gives what the walk over every rectangle gives, as rectangles come
// and go, and says when it cannot (turned edges, edges that are not numbers).

#include "model/geometry/RectUnion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

CDRect Walk(const std::vector<CDRect>& rects)
{
    CDRect all;
    all.SetRectEmpty();
    for (const CDRect& r : rects)
        all |= r;
    return all;
}

TEST(RectUnionTest, KeptUnionIsTheWalksAsRectanglesComeAndGo)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<double> at(-50.0, 50.0);
    RectUnion kept;
    std::vector<CDRect> held;
    for (int step = 0; step < 2000; ++step) {
        if (!held.empty() && random() % 3 == 0) {
            const std::size_t i = random() % held.size();
            ASSERT_TRUE(kept.Remove(held[i]));
            held.erase(held.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            // Null rectangles now and then, which count for nothing; repeats of held ones too.
            CDRect r;
            if (random() % 10 == 0)
                r.SetRectEmpty();
            else if (!held.empty() && random() % 5 == 0)
                r = held[random() % held.size()];
            else {
                const double x = at(random), y = at(random);
                r.SetRect(x, y, x + std::abs(at(random)), y + std::abs(at(random)));
            }
            kept.Add(r);
            held.push_back(r);
        }
        ASSERT_TRUE(kept.IsExact());
        ASSERT_EQ(kept.Bounds(), Walk(held)) << "step " << step;
    }
}

TEST(RectUnionTest, RectanglesNotHeldOrWithoutAnOrderAreToldApart)
{
    RectUnion kept;
    kept.Add(CDRect(0, 0, 2, 2));
    EXPECT_FALSE(kept.Remove(CDRect(0, 0, 2, 3)));
    EXPECT_EQ(kept.Bounds(), CDRect(0, 0, 2, 2));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const CDRect& odd : {CDRect(nan, 0, 1, 1), CDRect(5, 0, 1, 1)}) {
        kept.Add(odd);
        EXPECT_FALSE(kept.IsExact());
        EXPECT_TRUE(kept.Remove(odd));
        EXPECT_TRUE(kept.IsExact());
    }
    EXPECT_TRUE(kept.Remove(CDRect(0, 0, 2, 2)));
    EXPECT_TRUE(kept.Bounds().IsRectNull());
}

} // namespace
