// Ranges of rounded results: random sums, differences, products, quotients, magnitudes, square
// roots and hypotenuses of ranges (of far, tiny, infinite and moderate numbers, zeros of both
// signs and values that are not numbers), each worked with values drawn from its inputs: every
// result is one the range holds, and every comparison of results one its answers allow.

#include "model/geometry/RoundedRange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kBig = std::numeric_limits<double>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kValues[] = {0.0,   -0.0,  1.0,           -1.0,    0.5,          3.0,   -7.25,
                              1e4,   -1e4,  7.0710678e307, 1e308,   -1e308,       kBig,  -kBig,
                              kInf,  -kInf, 1e-300,        -1e-300, 4.9e-324,     1e150, -2e150,
                              1e300, 1e-9,  2.5e-13,       -6e291,  1.4142135e308};

// A range and, for each of the draws, one value it holds.
struct Node
{
    RoundedRange range;
    std::vector<double> values;
};

constexpr int kDraws = 12;

class Draw
{
public:
    explicit Draw(unsigned seed) : m_engine(seed) {}

    double Value()
    {
        if (Below(8) == 0)
            return std::uniform_real_distribution<double>(-100.0, 100.0)(m_engine);
        return kValues[Below(std::size(kValues))];
    }

    Node Leaf()
    {
        Node node;
        if (Below(4) == 0) {
            const double v = Below(10) == 0 ? std::numeric_limits<double>::quiet_NaN() : Value();
            node.range = RoundedRange(v);
            node.values.assign(kDraws, v);
            return node;
        }
        double lo = Value(), hi = Value();
        if (hi < lo)
            std::swap(lo, hi);
        node.range = RoundedRange::Between(lo, hi);
        for (int k = 0; k < kDraws; ++k) {
            double v = k % 3 == 0 ? lo : k % 3 == 1 ? hi : Value();
            if (k % 3 == 2 && !(lo <= v && v <= hi))
                v = std::isfinite(lo) && std::isfinite(hi) ? lo + (hi - lo) * Unit() : (Below(2) ? lo : hi);
            node.values.push_back(std::clamp(v, lo, hi));
        }
        return node;
    }

    Node Tree(int depth)
    {
        if (depth == 0 || Below(4) == 0)
            return Leaf();
        const unsigned op = Below(7);
        Node a = Tree(depth - 1);
        if (op == 4) {
            Node r{a.range.Abs(), {}};
            for (const double v : a.values)
                r.values.push_back(std::fabs(v));
            return r;
        }
        if (op == 5) {
            Node r{a.range.Sqrt(), {}};
            for (const double v : a.values)
                r.values.push_back(std::sqrt(v));
            return r;
        }
        const Node b = Tree(depth - 1);
        if (op == 6) {
            Node r{RoundedRange::Hypot(a.range, b.range), {}};
            for (int k = 0; k < kDraws; ++k)
                r.values.push_back(
                    std::hypot(a.values[static_cast<std::size_t>(k)], b.values[static_cast<std::size_t>(k)]));
            return r;
        }
        const std::function<double(double, double)> ops[] = {
            [](double x, double y) { return x + y; }, [](double x, double y) { return x - y; },
            [](double x, double y) { return x * y; }, [](double x, double y) { return x / y; }};
        const RoundedRange ranges[] = {a.range + b.range, a.range - b.range, a.range * b.range,
                                       a.range / b.range};
        Node r{ranges[op], {}};
        for (int k = 0; k < kDraws; ++k)
            r.values.push_back(
                ops[op](a.values[static_cast<std::size_t>(k)], b.values[static_cast<std::size_t>(k)]));
        return r;
    }

    unsigned Below(std::size_t n) { return static_cast<unsigned>(m_engine() % n); }
    double Unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine); }

private:
    std::mt19937 m_engine;
};

void ExpectAllowed(RoundedRange::Answers answers, bool given, const std::string& what)
{
    EXPECT_TRUE(given ? answers.yes : answers.no) << what;
}

TEST(RoundedRangeTest, HoldsEveryResultOfValuesDrawnFromItsInputs)
{
    int narrowed = 0;
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        Draw draw(seed);
        const Node a = draw.Tree(4), b = draw.Tree(3);
        for (int k = 0; k < kDraws; ++k) {
            const double x = a.values[static_cast<std::size_t>(k)], y = b.values[static_cast<std::size_t>(k)];
            const std::string what = "seed " + std::to_string(seed) + " draw " + std::to_string(k) + ": " +
                                     std::to_string(x) + " and " + std::to_string(y);
            ASSERT_TRUE(a.range.Holds(x)) << what;
            ASSERT_TRUE(b.range.Holds(y)) << what;
            ExpectAllowed(a.range < b.range, x < y, what + " <");
            ExpectAllowed(a.range <= b.range, x <= y, what + " <=");
            ExpectAllowed(a.range > b.range, x > y, what + " >");
            const RoundedRange lo = RoundedRange::Between(-1.0, 0.0), hi = RoundedRange::Between(2.0, 1e4);
            ExpectAllowed(a.range.Within(lo, hi), -1.0 <= x && x <= 1e4, what + " within");
            ExpectAllowed(a.range.Within(lo, hi), 0.0 <= x && x <= 2.0, what + " within");
        }
        // Ranges that rule values out, not only every value.
        if (!a.range.MayBeNaN() && std::isfinite(a.range.Min()) && std::isfinite(a.range.Max()))
            ++narrowed;
    }
    EXPECT_GT(narrowed, 300);
}

TEST(RoundedRangeTest, FarNumbersLeaveNoNearDifference)
{
    // The difference of two numbers near 7e307 is zero or far from it, however narrow the ranges:
    // a product of it with another far number is zero or infinite, and a sum with a far number
    // lies beyond the board.
    const RoundedRange a = RoundedRange::Between(7.0710678e307, std::nextafter(7.0710678e307, kInf));
    const RoundedRange b(7.0710678e307);
    const RoundedRange difference = a - b;
    EXPECT_TRUE(difference.MayBeZero());
    EXPECT_GT(difference.Gap(), 1e290);
    const RoundedRange x = b + difference * RoundedRange(7e307) / RoundedRange(1.4e308);
    EXPECT_FALSE(x.Within(RoundedRange::Between(-1e4, 0.0), RoundedRange::Between(0.0, 1e4)).yes);
    // A far number's hypotenuse with any board number is the far number itself: one value, whose
    // difference with a radius a unit of its last place longer is that unit.
    const RoundedRange d = RoundedRange::Hypot(RoundedRange(-1e302), RoundedRange::Between(-1e4, 1e4));
    EXPECT_TRUE(d.IsExact());
    const double longer = std::nextafter(1e302, kInf);
    EXPECT_EQ((d - RoundedRange(longer)).Abs().Min(), longer - 1e302);
    // An infinity less an infinity: not a number, which no comparison holds.
    const RoundedRange none = RoundedRange(kInf) - RoundedRange(kInf);
    EXPECT_FALSE(none.MayBeNumber());
    EXPECT_FALSE((none < RoundedRange(1.0)).yes);
}

} // namespace
