// The filed search for the nearest point by the Manhattan length against the plain walk it stands
// for: the least length, and of the points at that length the first, for points on a coarse lattice
// (many ties), scattered, in one spot, on one line, and asked from inside and far outside.

#include "model/net/NearestPoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

NearestPoints::Found Walk(const std::vector<CDPoint>& points, const CDPoint& p)
{
    NearestPoints::Found best{std::numeric_limits<double>::infinity(), points.size()};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double d = p.GetMLength(points[i]);
        if (d < best.length)
            best = {d, i};
    }
    return best;
}

struct Shape
{
    const char* name;
    std::vector<CDPoint> (*make)(std::mt19937&);
};

std::vector<CDPoint> Lattice(std::mt19937& random)
{
    std::uniform_int_distribution<int> at(0, 12);
    std::vector<CDPoint> points;
    for (int i = 0; i < 400; ++i)
        points.emplace_back(2.54 * at(random), 2.54 * at(random));
    return points;
}

std::vector<CDPoint> Scattered(std::mt19937& random)
{
    std::uniform_real_distribution<double> at(-500.0, 500.0);
    std::vector<CDPoint> points;
    for (int i = 0; i < 3000; ++i)
        points.emplace_back(at(random), at(random) * 0.01);
    return points;
}

std::vector<CDPoint> OneSpot(std::mt19937&)
{
    return std::vector<CDPoint>(70, CDPoint(3.0, -4.0));
}

std::vector<CDPoint> OneLine(std::mt19937& random)
{
    std::uniform_real_distribution<double> at(0.0, 100.0);
    std::vector<CDPoint> points;
    for (int i = 0; i < 200; ++i)
        points.emplace_back(at(random), 5.0);
    return points;
}

TEST(NearestPointsTest, FindsWhatTheWalkFinds)
{
    const Shape shapes[] = {{"lattice", Lattice}, {"scattered", Scattered}, {"one spot", OneSpot}, {"one line", OneLine}};
    std::mt19937 random(7);
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const std::vector<CDPoint> points = shape.make(random);
        const NearestPoints filed(points);
        ASSERT_TRUE(filed.Usable());
        std::uniform_real_distribution<double> near(-40.0, 80.0), far(-1e6, 1e6);
        std::uniform_int_distribution<std::size_t> pick(0, points.size() - 1);
        for (int q = 0; q < 600; ++q) {
            CDPoint p = q % 3 == 0 ? CDPoint(near(random), near(random))
                        : q % 3 == 1 ? points[pick(random)]
                                     : CDPoint(far(random), far(random));
            const NearestPoints::Found want = Walk(points, p);
            const NearestPoints::Found got = filed.Nearest(p);
            ASSERT_EQ(got.index, want.index) << p.x << "," << p.y;
            ASSERT_EQ(got.length, want.length);
        }
    }
}

// Points taken out and put in again under their keys (a group whose members changed by a few)
// find what a walk of the points now held finds, the least key first on ties; a point the grid
// cannot hold is refused, and the filing is then made anew.
TEST(NearestPointsTest, PointsTakenOutAndAddedFindWhatTheWalkFinds)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> lattice(0, 40);
    std::uniform_real_distribution<double> near(-20.0, 120.0);
    std::vector<CDPoint> at(600);
    for (CDPoint& p : at)
        p = CDPoint(2.54 * lattice(random), 2.54 * lattice(random));
    // Held: every third key at first, rising.
    std::vector<char> held(at.size(), 0);
    std::vector<CDPoint> points;
    std::vector<std::uint32_t> keys;
    for (std::uint32_t k = 0; k < at.size(); k += 3) {
        held[k] = 1;
        points.push_back(at[k]);
        keys.push_back(k);
    }
    auto filed = std::make_unique<NearestPoints>(points, keys);
    int refused = 0;
    for (int step = 0; step < 300; ++step) {
        SCOPED_TRACE(step);
        const auto k = static_cast<std::uint32_t>(random() % at.size());
        if (held[k]) {
            ASSERT_TRUE(filed->Remove(k));
            ASSERT_FALSE(filed->Remove(k));
            held[k] = 0;
            if (random() % 2 == 0) {
                // Read again at another place.
                at[k] = step % 7 == 0 ? CDPoint(-300.0, 5.0) : CDPoint(2.54 * lattice(random), 2.54 * lattice(random));
                held[k] = 1;
            }
        } else {
            held[k] = 1;
        }
        if (held[k] && !filed->Add(at[k], k)) {
            ++refused;
            points.clear();
            keys.clear();
            for (std::uint32_t i = 0; i < at.size(); ++i)
                if (held[i]) {
                    points.push_back(at[i]);
                    keys.push_back(i);
                }
            filed = std::make_unique<NearestPoints>(points, keys);
        }
        ASSERT_TRUE(filed->Usable());
        for (int q = 0; q < 20; ++q) {
            const CDPoint p(near(random), near(random));
            NearestPoints::Found want{std::numeric_limits<double>::infinity(), NearestPoints::npos};
            for (std::uint32_t i = 0; i < at.size(); ++i)
                if (held[i] && p.GetMLength(at[i]) < want.length)
                    want = {p.GetMLength(at[i]), i};
            const NearestPoints::Found got = filed->Nearest(p);
            ASSERT_EQ(got.index, want.index) << p.x << "," << p.y;
            ASSERT_EQ(got.length, want.length);
        }
    }
    // Some points fell outside the first rectangle, or enough changed to file anew.
    EXPECT_GT(refused, 0);
}

TEST(NearestPointsTest, PointsThatCannotBeFiledAreSaidSo)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(NearestPoints({}).Usable());
    EXPECT_FALSE(NearestPoints({CDPoint(0, 0), CDPoint(inf, 0)}).Usable());
    EXPECT_FALSE(NearestPoints({CDPoint(0, std::nan(""))}).Usable());
    // A spread no double holds.
    EXPECT_FALSE(NearestPoints({CDPoint(-1.5e308, 0), CDPoint(1.5e308, 0)}).Usable());
    EXPECT_TRUE(NearestPoints({CDPoint(1e300, 1e300)}).Usable());
}

} // namespace
