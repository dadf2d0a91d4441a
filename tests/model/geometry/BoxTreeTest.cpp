// The box tree finds what a test of every box finds: the boxes that meet a query box, for boxes in
// rows (as fill lines come), scattered, equal or nested, asked again and again as the tree halves
// its nodes; and a find stops at the first box its visit takes.

#include "model/geometry/BoxTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace box_tree_test {

using Box = BoxTree::Box;

bool Meets(const Box& a, const Box& b)
{
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

std::vector<Box> Boxes(unsigned kind, std::mt19937& random)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Box> boxes;
    const int n = 1 + static_cast<int>(random() % 400);
    for (int i = 0; i < n; ++i) {
        switch (kind) {
        case 0: { // rows of one to three segments, row after row
            const double y = i / 3 * 0.05;
            const double x0 = (i % 3) * 10.0 + unit(random) * 3.0;
            boxes.push_back({x0, y, x0 + unit(random) * 6.0, y});
            break;
        }
        case 1: { // scattered
            const double x = unit(random) * 100.0, y = unit(random) * 100.0;
            boxes.push_back({x, y, x + unit(random) * 5.0, y + unit(random) * 5.0});
            break;
        }
        default: // equal or nested about one point
            boxes.push_back({-(i % 5) * 1.0, -(i % 5) * 1.0, (i % 5) * 1.0, (i % 5) * 1.0});
            break;
        }
    }
    return boxes;
}

TEST(BoxTreeTest, FindsTheBoxesThatMeetAQueryAsATestOfEveryBox)
{
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        const std::vector<Box> boxes = Boxes(seed % 3, random);
        BoxTree tree;
        tree.Reserve(boxes.size());
        for (const Box& box : boxes)
            tree.Add(box);
        EXPECT_EQ(tree.Size(), boxes.size());
        const Box& bounds = tree.Bounds();
        for (const Box& box : boxes)
            EXPECT_TRUE(bounds.x0 <= box.x0 && box.x1 <= bounds.x1 && bounds.y0 <= box.y0 && box.y1 <= bounds.y1);
        for (int q = 0; q < 40; ++q) {
            const double x = unit(random) * 110.0 - 5.0, y = unit(random) * 110.0 - 5.0, size = unit(random) * 8.0;
            const Box query{x, y, x + size, y + size * unit(random)};
            std::vector<std::size_t> plain, found;
            for (std::size_t i = 0; i < boxes.size(); ++i)
                if (Meets(boxes[i], query))
                    plain.push_back(i);
            EXPECT_FALSE(tree.Find([&](const Box& b) { return Meets(b, query); },
                                   [&](std::size_t index) {
                                       found.push_back(index);
                                       return false;
                                   }));
            std::sort(found.begin(), found.end());
            EXPECT_EQ(found, plain) << "query " << q;
            if (!plain.empty()) {
                int visits = 0;
                EXPECT_TRUE(tree.Find([&](const Box& b) { return Meets(b, query); },
                                      [&](std::size_t) { return ++visits == 1; }));
                EXPECT_EQ(visits, 1);
            }
        }
    }
}

TEST(BoxTreeTest, AnEmptyTreeFindsNothing)
{
    BoxTree tree;
    EXPECT_EQ(tree.Size(), 0u);
    EXPECT_FALSE(tree.Find([](const Box&) { return true; }, [](std::size_t) { return true; }));
}

} // namespace box_tree_test
