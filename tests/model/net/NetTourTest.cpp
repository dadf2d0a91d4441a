// Rubber lines: grouping bound terminals by copper, the tour of unjoined terminals, the lines
// between copper groups (a spanning tree even where taking each group's shortest line would close
// a loop), the bounds, the copper length and the dotted drawing.

#include "model/net/Net.h"

#include "model/draw/NetPainter.h"
#include "model/items/Hole.h"
#include "model/items/Line.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/net/NetDialect.h"
#include "model/net/NetLine.h"
#include "model/net/NetReach.h"
#include "platform/AddressHash.h"
#include "tests/support/ItemDrawFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <list>
#include <memory>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

class NetTourTest : public ItemDrawFixture
{
protected:
    // A loose terminal, owned by the test; its node is appended to the net.
    CTer* AddTer(double x, double y)
    {
        ters.push_back(std::make_unique<CTer>(CDPoint(x, y),
                                              CText(std::to_string(ters.size() + 1), CDPoint(x, y), 0), 0));
        net.AddTailPartTer(ters.back().get());
        return ters.back().get();
    }
    // A copper group holding the terminals.
    CNetLine* Join(std::initializer_list<CTer*> members)
    {
        groups.push_back(
            std::make_unique<CNetLine>(static_cast<std::uint32_t>(0x100 * (groups.size() + 1)), 0, 1));
        for (CTer* ter : members)
            groups.back()->AddItem(ter);
        return groups.back().get();
    }
    std::string Lines() const
    {
        std::string s;
        for (const auto& line : net.GetRubberLines()) {
            s += "(" + Num(line->fromPoint.x) + "," + Num(line->fromPoint.y) + ")-(" + Num(line->toPoint.x) +
                 "," + Num(line->toPoint.y) + ") chosen " + std::to_string(line->chosen) + "\n";
        }
        return s;
    }
    static std::string Num(double v)
    {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.')
            s.pop_back();
        return s;
    }

    // Groups go before their members: they unlink the terminals from themselves.
    std::vector<std::unique_ptr<CTer>> ters;
    CLine track{CDPoint(0, 0), CDPoint(3, 4), 1, 0};
    CHole drill{CDPoint(0, 0), 0.8, true, 0.0, 0.0, 0.0};
    std::vector<std::unique_ptr<CNetLine>> groups;
    CNet net{"SIG"};

    // Random changes of terminals and their groups, each followed by a tour of what changed, which
    // must be the whole tour: groups, lines and bounds.
    void TourWhatChangedAgainstTheWhole(int terminals, int groupCount, std::mt19937::result_type seed)
    {
        struct KeepEveryTour
        {
            KeepEveryTour() { CNet::SetKeptTourNodes(1); }
            ~KeepEveryTour() { CNet::SetKeptTourNodes(256); }
        } const keep;
        std::mt19937 random(seed);
        auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
        for (int i = 0; i < terminals; ++i)
            AddTer(2.54 * static_cast<double>(i % 8), 2.54 * static_cast<double>(i / 8));
        for (int g = 0; g < groupCount; ++g)
            Join({});
        for (std::size_t i = 0; i < ters.size(); ++i)
            if (i % 5 != 0)
                groups[i % groups.size()]->AddItem(ters[i].get());
        const auto reach = std::make_shared<NetReach>(&doc);
        std::uint64_t mark = 0;
        std::vector<std::uint32_t> nets;
        std::vector<const CTer*> noted;
        net.MakeTour(reach);
        CNetLine::TerminalNetsLeftSince(mark, nets, noted);
        for (int step = 0; step < 300; ++step) {
            SCOPED_TRACE(step);
            for (int changes = 1 + static_cast<int>(pick(3)); changes > 0; --changes) {
                const std::size_t i = pick(ters.size());
                CTer* ter = ters[i].get();
                switch (pick(4)) {
                case 0: // to another group, or to none
                    while (CNetLine* group = ter->GetHeadNetLine())
                        group->RemoveTer(ter);
                    if (pick(4) != 0)
                        groups[pick(groups.size())]->AddItem(ter);
                    break;
                case 1: // into a second group as well
                    groups[pick(groups.size())]->AddItem(ter);
                    break;
                case 2: // moved with its part: bound again
                    ter->SetPoint(CDPoint(2.54 * static_cast<double>(pick(12)), 2.54 * static_cast<double>(pick(12))));
                    net.SetPartTerAt(i, ter);
                    break;
                default: // unbound and bound again in the same step
                    net.UnbindNode(i);
                    net.SetPartTerAt(i, ter);
                    break;
                }
            }
            nets.clear();
            noted.clear();
            ASSERT_TRUE(CNetLine::TerminalNetsLeftSince(mark, nets, noted));
            net.MakeTour(reach, platform::AddressSet<const CTer*>(noted.begin(), noted.end()));
            CNet whole(net);
            whole.MakeTour(reach);
            EXPECT_EQ(net.GetType(), whole.GetType());
            for (int n = 0; n < net.GetNodeCount(); ++n)
                ASSERT_EQ(net.GetNode(n)->GetGroup(), whole.GetNode(n)->GetGroup()) << "node " << n;
            ASSERT_EQ(net.GetRubberLines().size(), whole.GetRubberLines().size());
            for (std::size_t k = 0; k < net.GetRubberLines().size(); ++k) {
                const CNet::CRubberLine& mine = *net.GetRubberLines()[k];
                const CNet::CRubberLine& theirs = *whole.GetRubberLines()[k];
                EXPECT_EQ(mine.fromPoint, theirs.fromPoint) << "line " << k;
                EXPECT_EQ(mine.toPoint, theirs.toPoint) << "line " << k;
            }
            EXPECT_EQ(net.GetBoundingRect(), whole.GetBoundingRect());
        }
    }
};

TEST_F(NetTourTest, UnjoinedTerminalsGetANearestNeighbourTourFromTheOrigin)
{
    AddTer(0, 0);
    AddTer(10, 0);
    AddTer(1, 1);
    const CDRect bounds = net.MakeTour(&doc);
    EXPECT_EQ(net.GetType(), 0);
    EXPECT_EQ(Lines(), "(0,0)-(1,1) chosen 0\n(1,1)-(10,0) chosen 0\n");
    EXPECT_EQ(bounds, CDRect(-0.2, -0.2, 10.2, 1.2));
    EXPECT_EQ(net.GetBoundingRect(), bounds);
    // Each terminal is a group of its own.
    EXPECT_EQ(net.GetNode(0)->GetGroup(), 1);
    EXPECT_EQ(net.GetNode(2)->GetGroup(), 3);

    // Drawn as dotted lines in the net's colour, the pen put back.
    net.SetColor(RGB(255, 0, 0));
    EXPECT_EQ(Record([&] { NetPainter(net).Draw(&dc); }),
              "SelectPen(style=0x2, width=0, RGB(255,0,0))\nMoveTo(0,0)\nLineTo(100,100)\nMoveTo(100,100)\n"
              "LineTo(1000,0)\nSelectPen(style=0x0, width=0, RGB(0,128,0))\n");
    // Nothing at all when the lines' rectangle, grown by four units, is out of sight.
    dc.SetClipBox(CRect(1005, 125, 2000, 2000));
    EXPECT_EQ(Record([&] { NetPainter(net).Draw(&dc); }), "");
}

TEST_F(NetTourTest, TerminalsJoinedThroughSharedGroupsNeedNoLines)
{
    CTer* a = AddTer(0, 0);
    CTer* b = AddTer(5, 5);
    CTer* c = AddTer(9, 0);
    // b lies on both groups, so a and c are joined through it.
    Join({a, b})->AddItem(&track);
    Join({b, c});
    // An unbound node takes no part.
    NetDialect(net).MakeNet(4, "SIG U7,1");
    ASSERT_EQ(net.GetNodeCount(), 4);
    const CDRect bounds = net.MakeTour(&doc);
    EXPECT_EQ(net.GetType(), 1);
    EXPECT_TRUE(net.GetRubberLines().empty());
    EXPECT_EQ(bounds, CDRect(-0.2, -0.2, 0.2, 0.2));
    EXPECT_EQ(net.GetNode(2)->GetGroup(), 1);
    EXPECT_EQ(net.GetNode(3)->GetGroup(), 0);
    EXPECT_EQ(net.GetNode(0)->GetNetLines().size(), 1u);
    // The copper length is that of the first node's groups.
    EXPECT_DOUBLE_EQ(net.GetNetLength(), 5.0);
}

TEST_F(NetTourTest, TwoGroupsGetOneLineBetweenTheirNearestTerminals)
{
    AddTer(0, 0);
    CTer* b = AddTer(20, 0);
    CTer* c = AddTer(5, 1);
    Join({b, c});
    net.MakeTour(&doc);
    // The type stays as it was: neither one group nor all apart.
    EXPECT_EQ(net.GetType(), 0);
    EXPECT_EQ(Lines(), "(0,0)-(5,1) chosen 1\n");
    EXPECT_DOUBLE_EQ(net.GetRubberLines()[0]->length, 6.0);
    EXPECT_EQ(net.GetRubberLines()[0]->to, net.GetNode(2));

    // A second tour replaces the lines.
    net.MakeTour(&doc);
    EXPECT_EQ(net.GetRubberLines().size(), 1u);
}

TEST_F(NetTourTest, EachGroupTakesItsShortestLineWhenThatMakesATree)
{
    // Group 1 is two joined terminals; all three pairs of groups are 2 apart, so ties decide:
    // group 1 takes its first line (to group 2), group 2 the next one not taken (to group 3).
    CTer* a = AddTer(0, 0);
    CTer* b = AddTer(0, -5);
    Join({a, b});
    AddTer(2, 0);
    AddTer(1, 1);
    net.MakeTour(&doc);
    EXPECT_EQ(Lines(), "(0,0)-(2,0) chosen 1\n(2,0)-(1,1) chosen 1\n");
}

TEST_F(NetTourTest, GroupsLeftOutByTheShortestLinesGetASpanningTree)
{
    // Groups 1, 2 and 3 lie close together and group 4 far off. Taking the shortest free line of
    // groups 1, 2 and 3 in turn closes the loop 1-2-3 and leaves group 4 without a line.
    CTer* a = AddTer(0, 0);
    CTer* b = AddTer(0, -0.5);
    Join({a, b});
    AddTer(1, 0);
    AddTer(0, 2);
    AddTer(50, 50);
    const CDRect bounds = net.MakeTour(&doc);
    EXPECT_EQ(Lines(), "(0,0)-(1,0) chosen 1\n(0,0)-(0,2) chosen 1\n(0,2)-(50,50) chosen 1\n");
    ASSERT_EQ(net.GetRubberLines().size(), 3u);
    EXPECT_DOUBLE_EQ(net.GetRubberLines()[2]->length, 98.0);
    EXPECT_EQ(bounds, CDRect(-0.2, -0.2, 50.2, 50.2));
}

TEST_F(NetTourTest, NoBoundTerminalNoLines)
{
    NetDialect(net).MakeNet(4, "SIG U1,1 U2,1");
    net.MakeTour(&doc);
    EXPECT_TRUE(net.GetRubberLines().empty());
    EXPECT_EQ(net.GetType(), 0);
    EXPECT_EQ(net.GetBoundingRect(), CDRect(-0.2, -0.2, 0.2, 0.2));
    EXPECT_DOUBLE_EQ(net.GetNetLength(), 0.0);
    EXPECT_DOUBLE_EQ(CNet().GetNetLength(), 0.0);
}

} // namespace

// A tour is made again only where what it is made from changed: the rubber lines keep a net's
// tour while its terminals, their places and their groups stay as they were.
TEST_F(NetTourTest, ATourIsCurrentUntilItsTerminalsOrTheirGroupsChange)
{
    struct Case
    {
        const char* change;
        bool current;
    };
    const Case cases[] = {
        {"nothing", true},
        {"another net's group takes a member", true},
        // Copper of the layer alone joins no terminal to another: what the tour reads of a group
        // is its terminals and what joins it to the groups of other layers.
        {"a terminal's group takes a track", true},
        {"a terminal's group loses a track", true},
        {"a terminal's group takes a hole", false},
        {"a terminal's group loses a hole", false},
        {"a terminal moves", false},
        {"a terminal joins another group", false},
        {"a node is bound to another terminal", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        groups.clear();
        ters.clear();
        net = CNet("SIG");
        CTer* a = AddTer(0, 0);
        CTer* b = AddTer(10, 0);
        CNetLine* first = Join({a});
        first->AddItem(&track);
        if (std::string(c.change) == "a terminal's group loses a hole")
            first->AddItem(&drill);
        Join({b});
        CNetLine* other = Join({});
        CTer spare(CDPoint(5, 5), CText("9", CDPoint(5, 5), 0), 0);
        net.MakeTour(&doc);
        ASSERT_TRUE(net.IsTourCurrent());
        const std::string change = c.change;
        if (change == "another net's group takes a member")
            other->AddItem(&track);
        else if (change == "a terminal's group takes a track")
            groups[1]->AddItem(&track);
        else if (change == "a terminal's group loses a track")
            first->RemoveItem(&track);
        else if (change == "a terminal's group takes a hole")
            groups[1]->AddItem(&drill);
        else if (change == "a terminal's group loses a hole")
            first->RemoveItem(&drill);
        else if (change == "a terminal moves")
            b->SetPoint(CDPoint(11, 0));
        else if (change == "a terminal joins another group")
            other->AddItem(b);
        else if (change == "a node is bound to another terminal")
            net.GetNode(1)->SetTer(&spare);
        EXPECT_EQ(net.IsTourCurrent(), c.current);
        // Made again, the tour is current once more.
        net.MakeTour(&doc);
        EXPECT_TRUE(net.IsTourCurrent());
        net.GetNode(1)->SetTer(b);
        groups.clear();
    }
}

// Groups of many terminals (a ground pour's) have their points filed for the closest pairs: each
// line between two groups is still the pair a walk of both groups in node order finds, ties to the
// first, whichever group is the large one.
TEST_F(NetTourTest, LinesBetweenLargeGroupsAreTheClosestPairsAWalkFinds)
{
    // Terminals on a lattice, so that many pairs tie; two groups large enough to be filed, one
    // that is not but meets them often enough to be looked up among them, and a few small ones.
    const int sizes[] = {150, 90, 40, 3, 1, 2};
    int placed = 0;
    for (const int size : sizes) {
        std::vector<CTer*> members;
        for (int i = 0; i < size; ++i, ++placed)
            members.push_back(AddTer(2.54 * ((placed * 7) % 23), 2.54 * ((placed * 5) % 17)));
        CNetLine* group = Join({});
        for (CTer* ter : members)
            group->AddItem(ter);
    }
    net.MakeTour(&doc);
    ASSERT_FALSE(net.GetRubberLines().empty());
    for (const auto& line : net.GetRubberLines()) {
        ASSERT_EQ(line->chosen, 1);
        const int a = line->from->GetGroup(), b = line->to->GetGroup();
        CNet::CNetNode* from = nullptr;
        CNet::CNetNode* to = nullptr;
        double best = std::numeric_limits<double>::max();
        for (int i = 0; i < net.GetNodeCount(); ++i)
            for (int j = 0; j < net.GetNodeCount(); ++j) {
                CNet::CNetNode* p = net.GetNode(i);
                CNet::CNetNode* r = net.GetNode(j);
                if (p->GetGroup() != a || r->GetGroup() != b)
                    continue;
                const double d = p->GetTer()->GetPoint().GetMLength(r->GetTer()->GetPoint());
                if (d < best) {
                    best = d;
                    from = p;
                    to = r;
                }
            }
        EXPECT_EQ(line->from, from) << "groups " << a << "-" << b;
        EXPECT_EQ(line->to, to) << "groups " << a << "-" << b;
        EXPECT_EQ(line->length, best);
    }
}

// A tour made for what changed (the nodes bound again since the last tour and the terminals that
// joined or left a group, as the binding tells them) gives what a whole tour of the same net gives:
// the same lines, type and node groups, step after step of terminals moving between groups,
// joining a second group, leaving every group and moving with their nodes bound again.
TEST_F(NetTourTest, ATourOfWhatChangedIsTheWholeTour)
{
    TourWhatChangedAgainstTheWhole(40, 6, 7);
}

// Groups of some eighty terminals, whose points are filed for the lines between them, kept from one
// join to the next.
TEST_F(NetTourTest, ATourOfWhatChangedBetweenLargeGroupsIsTheWholeTour)
{
    TourWhatChangedAgainstTheWhole(320, 3, 11);
}
