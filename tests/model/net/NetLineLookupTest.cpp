// The group list's lookup by id and by place against walks of the list, the plain routines kept
// here: after every change a group or the list can take (members in and out, ids given, groups
// merged, moved, exchanged, freed), the first group of an id and the groups near a rectangle, in
// list order, are what the walks find.

#include "model/net/NetLineLookup.h"

#include "model/items/Line.h"
#include "model/net/NetLine.h"
#include "model/sheet/NetLineList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <random>
#include <vector>

namespace {

// The first group of the id, walking from the head.
CNetLine* WalkFirstOf(CNetLineList& list, std::uint32_t id)
{
    for (auto pos = list.GetHeadPosition(); pos;)
        if (CNetLine* group = list.GetNext(pos); group->GetID() == id)
            return group;
    return nullptr;
}

// The groups whose rectangles meet the rectangle, walking from the head.
std::vector<CNetLine*> WalkNear(CNetLineList& list, const CDRect& rect)
{
    std::vector<CNetLine*> near;
    for (auto pos = list.GetHeadPosition(); pos;)
        if (CNetLine* group = list.GetNext(pos); group->GetBoundingRect().Meets(rect))
            near.push_back(group);
    return near;
}

class NetLineLookupTest : public ::testing::TestWithParam<unsigned>
{
protected:
    std::vector<CNetLine*> Groups()
    {
        std::vector<CNetLine*> groups;
        for (auto pos = list.GetHeadPosition(); pos;)
            groups.push_back(list.GetNext(pos));
        return groups;
    }
    // A few ids, so that two groups of one id stand in the list often.
    std::uint32_t SomeId() { return 0x101 + 256u * static_cast<std::uint32_t>(rng() % 12); }
    double Coord(double span) { return span * static_cast<double>(rng() % 1000) / 1000.0; }
    CLine* NewLine()
    {
        // Mostly small pieces on a board, some long, a few far out.
        const double span = rng() % 50 == 0 ? 1e12 : 100.0;
        const CDPoint a(Coord(span), Coord(span));
        const double reach = rng() % 8 == 0 ? 60.0 : 2.0;
        const CDPoint b(a.x + Coord(reach), a.y + Coord(reach));
        lines.push_back(std::make_unique<CLine>(a, b, static_cast<int>(rng() % 3), 0));
        return lines.back().get();
    }
    CDRect SomeRect()
    {
        const std::vector<CNetLine*> groups = Groups();
        if (!groups.empty() && rng() % 3 == 0) {
            // The corner of a group's rectangle, as it is now: bounds made again must be found.
            const CDRect& rect = groups[rng() % groups.size()]->GetBoundingRect();
            return CDRect(rect.right, rect.bottom, rect.right + 1.0, rect.bottom + 1.0);
        }
        switch (rng() % 8) {
        case 0:
            return CDRect(0.0, 0.0, 0.0, 0.0); // where empty groups lie
        case 1:
            return CDRect(-1e13, -1e13, 1e13, 1e13);
        case 2: {
            const double x = Coord(100.0), y = Coord(100.0);
            return CDRect(x, y, x, y);
        }
        default: {
            const double x = Coord(100.0), y = Coord(100.0);
            return CDRect(x, y, x + Coord(rng() % 4 ? 5.0 : 80.0), y + Coord(5.0));
        }
        }
    }
    void ExpectWalks()
    {
        for (int k = 0; k < 4; ++k) {
            const std::uint32_t id = SomeId();
            const auto pos = list.FirstOf(id);
            ASSERT_EQ(pos ? list.GetAt(pos) : nullptr, WalkFirstOf(list, id)) << "id " << id;
            const CDRect rect = SomeRect();
            std::vector<CNetLine*> near;
            list.Near(rect, near);
            ASSERT_EQ(near, WalkNear(list, rect))
                << "near " << rect.left << " " << rect.top << " " << rect.right << " " << rect.bottom;
        }
    }

    std::mt19937 rng{GetParam()};
    std::deque<std::unique_ptr<CLine>> lines;
    CNetLineList list;
};

TEST_P(NetLineLookupTest, AnswersAsTheWalksOfTheListAfterEveryChange)
{
    int asked = 0;
    for (int step = 0; step < 1500; ++step) {
        SCOPED_TRACE(step);
        std::vector<CNetLine*> groups = Groups();
        auto some = [&] { return groups[rng() % groups.size()]; };
        const unsigned what = groups.size() < 3 ? 0 : rng() % 11;
        switch (what) {
        case 0: { // a new group at the end, with a member or none
            auto group = std::make_unique<CNetLine>(SomeId(), 1, NETLINE_WIRING);
            if (rng() % 4)
                group->AddItem(NewLine());
            list.AddTail(std::move(group));
            break;
        }
        case 1:
        case 2: // a member more
            some()->AddItem(NewLine());
            break;
        case 3: { // a member out
            CNetLine* group = some();
            if (auto pos = group->GetFirstLinePos())
                group->RemoveItem(group->GetNextLine(pos));
            break;
        }
        case 4: // another id, maybe one a group has
            some()->SetID(SomeId());
            break;
        case 5: { // a merge, the other group freed
            CNetLine* into = some();
            CNetLine* other = some();
            if (into == other)
                break;
            *into += *other;
            other->DeleteContents();
            list.RemoveAt(list.Find(other));
            break;
        }
        case 6: { // an empty group merged in: the bounds are made again
            CNetLine empty(0, 1, NETLINE_WIRING);
            *some() += empty;
            break;
        }
        case 7: // emptied, kept in the list
            some()->DeleteContents();
            break;
        case 8: { // freed
            CNetLine* group = some();
            group->DeleteContents();
            list.RemoveAt(list.Find(group));
            break;
        }
        case 9: // exchanged
            list.SwapAt(list.Find(some()), list.Find(some()));
            break;
        default:
            if (rng() % 40 == 0) {
                // Every group changed at once, or the list emptied.
                if (rng() % 2) {
                    for (CNetLine* group : groups)
                        group->SetID(SomeId());
                } else {
                    for (CNetLine* group : groups)
                        group->DeleteContents();
                    list.RemoveAll();
                }
            }
            break;
        }
        // Asked now and then, so that several changes come in between.
        if (rng() % 3 == 0) {
            ++asked;
            ExpectWalks();
        }
    }
    EXPECT_GT(asked, 300);
    for (CNetLine* group : Groups())
        group->DeleteContents();
    list.RemoveAll();
}

INSTANTIATE_TEST_SUITE_P(Seeds, NetLineLookupTest, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

} // namespace
