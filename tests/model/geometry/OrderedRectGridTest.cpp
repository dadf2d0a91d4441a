// The ordered rectangle grid gives what a scan of every rectangle in number order gives: the
// entries after a number that meet a rectangle and are not retired, ascending, a few at a time.

#include "model/geometry/OrderedRectGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// The plain scan: every entry numbered above after that meets the rectangle (edges included; one
// that is not finite meets all) and is not retired.
std::vector<int> PlainScan(const std::vector<CDRect>& rects, const std::vector<bool>& retired,
                           const CDRect& query, int after)
{
    CDRect q = query;
    q.NormalizeRect();
    const bool finiteQuery =
        std::isfinite(q.left) && std::isfinite(q.top) && std::isfinite(q.right) && std::isfinite(q.bottom);
    std::vector<int> out;
    for (int i = after + 1; i < static_cast<int>(rects.size()); ++i) {
        if (retired[static_cast<std::size_t>(i)])
            continue;
        CDRect r = rects[static_cast<std::size_t>(i)];
        r.NormalizeRect();
        const bool finite = std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) &&
                            std::isfinite(r.bottom);
        if (!finite || !finiteQuery ||
            (std::max(r.left, q.left) <= std::min(r.right, q.right) &&
             std::max(r.top, q.top) <= std::min(r.bottom, q.bottom)))
            out.push_back(i);
    }
    return out;
}

// The grid's answer gathered chunk by chunk, as a flood takes it.
std::vector<int> Gathered(OrderedRectGrid& grid, const CDRect& query, int after, std::size_t room)
{
    std::vector<int> out, chunk;
    for (bool more = true; more;) {
        chunk.clear();
        more = grid.Next(query, after, room, chunk);
        EXPECT_LE(chunk.size(), room);
        for (int index : chunk) {
            EXPECT_GT(index, after);
            after = index;
        }
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}

TEST(OrderedRectGridTest, GivesWhatTheScanGivesInNumberOrder)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double inf = std::numeric_limits<double>::infinity();
    for (int round = 0; round < 60; ++round) {
        // Small items over an area, some long or huge ones, points, reversed corners, items stacked
        // on one spot and a few that are not finite.
        // A third of the rounds few enough entries to be walked without cells, or just more.
        const int n = 1 + static_cast<int>(random() % (round % 3 == 1 ? 30u : 400u));
        std::vector<CDRect> rects;
        for (int i = 0; i < n; ++i) {
            const double x = unit(random) * 100.0, y = unit(random) * 100.0;
            const int shape = static_cast<int>(random() % 20);
            if (shape == 0)
                rects.emplace_back(x, y, x + 80.0 * unit(random), y + 1.0);
            else if (shape == 1)
                rects.emplace_back(-1e8, -1e8, 1e8, 1e8);
            else if (shape == 2)
                rects.emplace_back(x, y, x, y);
            else if (shape == 3)
                rects.emplace_back(x + 2.0, y + 2.0, x, y);
            else if (shape == 4)
                rects.emplace_back(50.0, 50.0, 51.0, 51.0);
            else if (shape == 5 && round % 3 == 0)
                rects.emplace_back(x, y, round % 2 ? inf : std::nan(""), y + 1.0);
            else
                rects.emplace_back(x, y, x + unit(random) * 3.0, y + unit(random) * 3.0);
        }
        OrderedRectGrid grid(rects);
        ASSERT_EQ(grid.GetCount(), n);
        std::vector<bool> retired(static_cast<std::size_t>(n), false);
        for (int query = 0; query < 80; ++query) {
            if (random() % 3 == 0) {
                const int index = static_cast<int>(random() % static_cast<unsigned>(n));
                retired[static_cast<std::size_t>(index)] = true;
                grid.Retire(index);
            }
            const double x = unit(random) * 110.0 - 5.0, y = unit(random) * 110.0 - 5.0;
            const double side = query % 10 == 0 ? 90.0 : unit(random) * 4.0;
            CDRect rect(x, y, x + side, y + side);
            if (query % 17 == 0)
                rect = CDRect(x, y, x, y); // a point
            if (query % 23 == 0)
                rect = CDRect(x + side, y + side, x, y); // reversed corners
            if (query % 29 == 0)
                rect = CDRect(x, y, inf, y + 1.0);
            const int after = static_cast<int>(random() % static_cast<unsigned>(n + 1)) - 1;
            const std::size_t room = 1 + random() % 20;
            SCOPED_TRACE(::testing::Message() << "round " << round << " query " << query);
            ASSERT_EQ(Gathered(grid, rect, after, room), PlainScan(rects, retired, rect, after));
        }
    }
}

TEST(OrderedRectGridTest, ExtentsBeyondTheLargestDouble)
{
    // Finite rectangles whose extent, or whose distance from one another, overflows a double: the
    // grid is made and answers as the scan does.
    const double big = std::numeric_limits<double>::max(), tiny = std::numeric_limits<double>::denorm_min();
    const struct
    {
        const char* name;
        std::vector<CDRect> extremes;
    } cases[] = {
        {"a line over every double", {CDRect(-1e308, 0.5, 1e308, 1.5)}},
        {"the largest corners", {CDRect(-big, -big, -big, -big), CDRect(big, big, big, big)}},
        {"the whole plane", {CDRect(-big, -big, big, big)}},
        {"far apart and the smallest",
         {CDRect(1e308, 1e308, 1e308, 1e308), CDRect(-tiny, -tiny, tiny, tiny)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CDRect> rects = c.extremes;
        for (int k = 0; k < 40; ++k)
            rects.emplace_back(k * 1.5, 0.0, k * 1.5 + 1.0, 0.2 * (k % 3));
        OrderedRectGrid grid(rects);
        const std::vector<bool> retired(rects.size(), false);
        for (const CDRect& query :
             {CDRect(0.0, 0.0, 3.0, 1.0), CDRect(-1e308, -1.0, -1e307, 1.0), CDRect(big, big, big, big),
              CDRect(-big, -big, big, big), CDRect(0, 0, 0, 0), CDRect(30.0, 0.0, 40.0, 0.5)})
            EXPECT_EQ(Gathered(grid, query, -1, 8), PlainScan(rects, retired, query, -1));
    }
}

TEST(OrderedRectGridTest, EmptyAndAllRetired)
{
    OrderedRectGrid none({});
    std::vector<int> out;
    EXPECT_FALSE(none.Next(CDRect(0, 0, 1, 1), -1, 4, out));
    EXPECT_TRUE(out.empty());

    OrderedRectGrid grid({CDRect(0, 0, 1, 1), CDRect(0, 0, 1, 1)});
    EXPECT_TRUE(grid.Next(CDRect(0, 0, 1, 1), -1, 1, out));
    EXPECT_EQ(out, std::vector<int>{0});
    grid.Retire(0);
    grid.Retire(1);
    out.clear();
    EXPECT_FALSE(grid.Next(CDRect(0, 0, 1, 1), -1, 4, out));
    EXPECT_TRUE(out.empty());
}

} // namespace
