// The ordered interval index gives what a scan of every interval in number order gives: the entries
// after a number that overlap an interval, pass the caller's test and are not retired, ascending, a
// few at a time; and its count is never below their number.

#include "model/geometry/OrderedIntervalIndex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using Interval = OrderedIntervalIndex::Interval;

bool Finite(const Interval& v)
{
    return std::isfinite(v.lo) && std::isfinite(v.hi) && v.hi >= v.lo;
}

// The plain scan: every entry numbered above after, not retired, passing keep, that overlaps the
// query (ends included; an interval or a query that is not finite overlaps all).
template <class Keep>
std::vector<int> PlainScan(const std::vector<Interval>& all, const std::vector<bool>& retired,
                           const Interval& query, int after, Keep keep)
{
    std::vector<int> out;
    for (int i = after + 1; i < static_cast<int>(all.size()); ++i) {
        const Interval& v = all[static_cast<std::size_t>(i)];
        const bool overlaps = !Finite(v) || !std::isfinite(query.lo) || !std::isfinite(query.hi) ||
                              (v.lo <= query.hi && v.hi >= query.lo);
        if (overlaps && !retired[static_cast<std::size_t>(i)] && keep(i))
            out.push_back(i);
    }
    return out;
}

TEST(OrderedIntervalIndexTest, GivesWhatTheScanGivesInNumberOrder)
{
    std::mt19937 random(9);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double inf = std::numeric_limits<double>::infinity();
    for (int round = 0; round < 60; ++round) {
        // Rings of a stack of circles, some wide, points, a few reversed or not finite.
        const int n = 1 + static_cast<int>(random() % 300);
        std::vector<Interval> all;
        for (int i = 0; i < n; ++i) {
            const double at = 1e8 + unit(random) * 500.0;
            const int shape = static_cast<int>(random() % 12);
            if (shape == 0)
                all.push_back({at, at});
            else if (shape == 1)
                all.push_back({at - 300.0 * unit(random), at + 300.0 * unit(random)});
            else if (shape == 2 && round % 3 == 0)
                all.push_back({round % 2 ? -inf : std::nan(""), at});
            else if (shape == 3 && round % 4 == 0)
                all.push_back({at, at - 1.0});
            else
                all.push_back({at - unit(random) * 0.4, at + unit(random) * 0.4});
        }
        OrderedIntervalIndex index(all);
        std::vector<bool> retired(static_cast<std::size_t>(n), false);
        for (int query = 0; query < 60; ++query) {
            if (random() % 3 == 0) {
                const int gone = static_cast<int>(random() % static_cast<unsigned>(n));
                retired[static_cast<std::size_t>(gone)] = true;
                index.Retire(gone);
            }
            const double at = 1e8 - 10.0 + unit(random) * 520.0;
            Interval q{at - unit(random) * 2.0, at + unit(random) * 2.0};
            if (query % 13 == 0)
                q = {at, inf};
            const int after = static_cast<int>(random() % static_cast<unsigned>(n + 1)) - 1;
            const std::size_t room = 1 + random() % 20;
            const unsigned odd = static_cast<unsigned>(random() % 3);
            const auto keep = [&](int i) { return odd == 0 || static_cast<unsigned>(i) % 3 != odd; };
            SCOPED_TRACE(::testing::Message() << "round " << round << " query " << query);

            const std::vector<int> plain = PlainScan(all, retired, q, after, keep);
            EXPECT_GE(index.Count(q.lo, q.hi), plain.size());
            std::vector<int> got, chunk;
            int from = after;
            for (bool more = true; more;) {
                chunk.clear();
                more = index.Next(q.lo, q.hi, from, room, chunk, keep);
                ASSERT_LE(chunk.size(), room);
                if (!chunk.empty())
                    from = chunk.back();
                got.insert(got.end(), chunk.begin(), chunk.end());
            }
            ASSERT_EQ(got, plain);
        }
    }
}

} // namespace
