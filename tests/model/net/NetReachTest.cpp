// The copper groups a tour reaches through vias and holes, found once for a pass (NetReach), against
// the plain routine that lists them from every terminal with CNetLine::GetAllNetLine: random groups
// on three wiring layers joined by vias and holes both ways, one way (an id whose group does not
// hold the member), to ids without a group, to groups the look-up never finds and to groups that
// share an id; nets whose terminals lie on several groups or on none.

#include "model/net/NetReach.h"

#include "model/items/Hole.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/net/Net.h"
#include "model/net/NetLine.h"
#include "tests/support/BoardItems.h"
#include "tests/support/ContactFixture.h"
#include "tests/support/PlainTour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace testing_support;

constexpr int kReachVia = 1;
constexpr int kReachLayers = 3;

class NetReachTest : public ContactTest
{
protected:
    NetReachTest()
    {
        tagVIA via;
        via.drill = 0.6;
        via.lands[5] = T_PAD1;
        via.lands[6] = T_PAD;
        doc.viaTable[kReachVia] = via;
        doc.viaLand = doc.viaDisplay = doc.viaOuter = 0.5;
        doc.SetWireLayers({0, 1, 2});
        doc.findNetLine = [this](int id) -> CNetLine* {
            const auto it = byId.find(id);
            return it == byId.end() ? nullptr : it->second;
        };
    }

    // A random board of groups, vias, holes and terminals, and nets over the terminals.
    void RandomBoard(unsigned seed)
    {
        std::mt19937 rng(seed);
        auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        const int perLayer = 2 + below(8);
        std::vector<std::vector<CNetLine*>> onLayer(kReachLayers + 1);
        for (int layer = 1; layer <= kReachLayers; ++layer)
            for (int i = 0; i < perLayer; ++i) {
                // Now and then a second group of an id already given: the look-up finds the first.
                const bool twin = i > 0 && below(10) == 0;
                const std::uint32_t id = twin ? onLayer[layer].back()->GetID()
                                              : static_cast<std::uint32_t>(0x100 * (i + 1) + layer);
                groups.push_back(std::make_unique<CNetLine>(id, layer, NETLINE_WIRING));
                onLayer[layer].push_back(groups.back().get());
                // Some groups are never found by id: only a terminal on them reaches them.
                if (below(8) != 0)
                    byId.emplace(static_cast<int>(id), groups.back().get());
            }
        auto anyGroup = [&](int layer) {
            return onLayer[layer][static_cast<std::size_t>(below(static_cast<int>(onLayer[layer].size())))];
        };
        // A member joins groups on some layers; now and then one of its ids names a group that does
        // not hold it, or no group at all.
        auto join = [&](auto& member) {
            for (int layer = 1; layer <= kReachLayers; ++layer) {
                switch (below(6)) {
                case 0:
                case 1:
                    anyGroup(layer)->AddItem(&member);
                    break;
                case 2:
                    member.SetLayerID(anyGroup(layer)->GetID(), layer);
                    break;
                case 3:
                    member.SetLayerID(static_cast<std::uint32_t>(0x7700 + layer), layer);
                    break;
                default:
                    break;
                }
            }
        };
        for (int v = 2 + below(12); v > 0; --v) {
            vias.emplace_back(CDPoint(below(20), below(20)), kReachVia, &doc, 0x7);
            join(OnBoard(vias.back(), board));
        }
        for (int h = below(4); h > 0; --h) {
            holes.emplace_back(CDPoint(below(20), below(20)), 0.6, true, 0.0, 0.0, 0.0);
            join(holes.back());
        }
        for (int t = 2 + below(12); t > 0; --t) {
            const CDPoint at(below(40), below(40));
            ters.push_back(std::make_unique<CTer>(at, CText(std::to_string(ters.size() + 1), at, 0), 0));
            for (int k = below(4); k > 0; --k)
                anyGroup(1 + below(kReachLayers))->AddItem(ters.back().get());
        }
        for (int n = 1 + below(6); n > 0; --n) {
            nets.push_back(std::make_unique<CNet>("N" + std::to_string(n)));
            for (int k = below(6); k > 0; --k) {
                if (below(5) == 0)
                    nets.back()->AddTailNode("U9", std::to_string(k));
                else
                    nets.back()->AddTailPartTer(
                        ters[static_cast<std::size_t>(below(static_cast<int>(ters.size())))].get());
            }
        }
    }

    CSheet board{0, 0x1, 0, &doc};
    std::deque<CVia> vias;
    std::deque<CHole> holes;
    // Groups go before the terminals: they unlink them from themselves.
    std::vector<std::unique_ptr<CTer>> ters;
    std::vector<std::unique_ptr<CNetLine>> groups;
    std::map<int, CNetLine*> byId;
    std::vector<std::unique_ptr<CNet>> nets;
};

TEST_F(NetReachTest, ToursMatchThePlainRoutineOnRandomBoards)
{
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        nets.clear();
        groups.clear();
        ters.clear();
        byId.clear();
        vias.clear();
        holes.clear();
        RandomBoard(seed);
        // Each tour on its own, with a document and without, then all sharing one reach as a pass does.
        for (DocumentServices* services :
             {static_cast<DocumentServices*>(&doc), static_cast<DocumentServices*>(nullptr)})
            for (const auto& net : nets) {
                const std::string plain = TourText(PlainTour(*net, services, net->GetType()));
                net->MakeTour(services);
                ASSERT_EQ(TourText(TourOf(*net)), plain);
            }
        const auto reach = std::make_shared<NetReach>(&doc);
        for (const auto& net : nets) {
            const std::string plain = TourText(PlainTour(*net, &doc, net->GetType()));
            net->MakeTour(reach);
            ASSERT_EQ(TourText(TourOf(*net)), plain);
        }
    }
}

TEST_F(NetReachTest, GroupsReachedAreListedAsTheWalkFromEachStartListsThem)
{
    // Top and bottom joined both ways by a via; the bottom names a third group through a hole that
    // the third does not hold (one way), and a fourth id nobody has.
    CNetLine top(0x101, 1, NETLINE_WIRING), bottom(0x102, 2, NETLINE_WIRING), third(0x103, 3, NETLINE_WIRING);
    vias.emplace_back(CDPoint(0, 0), kReachVia, &doc, 0x7);
    CVia& via = OnBoard(vias.back(), board);
    top.AddItem(&via);
    bottom.AddItem(&via);
    holes.emplace_back(CDPoint(5, 5), 0.6, true, 0.0, 0.0, 0.0);
    bottom.AddItem(&holes.back());
    holes.back().SetLayerID(0x103, 3);
    via.SetLayerID(0x903, 3);
    byId = {{0x101, &top}, {0x102, &bottom}, {0x103, &third}};

    // Nodes reaching a common group are joined: the third is reached from the top, not the top
    // from the third; a group apart joins nobody.
    CNetLine apart(0x201, 1, NETLINE_WIRING);
    NetReach reach(&doc);
    std::vector<std::pair<std::size_t, std::size_t>> joined;
    auto join = [&](std::size_t a, std::size_t b) { joined.emplace_back(a, b); };
    reach.BeginTour();
    reach.Reach(0, &third, join);
    reach.Reach(1, &apart, join);
    EXPECT_TRUE(joined.empty());
    reach.Reach(2, &top, join);
    EXPECT_EQ(joined, (std::vector<std::pair<std::size_t, std::size_t>>{{2, 0}}));
    joined.clear();
    reach.BeginTour();
    reach.Reach(0, &bottom, join);
    reach.Reach(1, &third, join);
    reach.Reach(2, &top, join);
    EXPECT_EQ(joined, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 0}, {2, 0}}));

    EXPECT_EQ(reach.Groups({&top}), (std::vector<CNetLine*>{&top, &bottom, &third}));
    EXPECT_EQ(reach.Groups({&third, &bottom, nullptr}), (std::vector<CNetLine*>{&third, &bottom, &top}));
    for (CNetLine* start : {&top, &bottom, &third}) {
        std::vector<CNetLine*> walked;
        start->GetAllNetLine(&doc, &walked);
        EXPECT_EQ(reach.Groups({start}), walked);
    }
}

TEST_F(NetReachTest, LongChainsOfGroupsNeedNoDeepCalls)
{
    // 20000 groups, each joined to the next through a via, and a terminal at each end.
    constexpr int n = 20000;
    for (int i = 0; i < n; ++i) {
        const int layer = 1 + i % 2;
        groups.push_back(std::make_unique<CNetLine>(static_cast<std::uint32_t>(0x100 * (i + 1) + layer),
                                                    layer, NETLINE_WIRING));
        byId.emplace(static_cast<int>(groups.back()->GetID()), groups.back().get());
    }
    for (int i = 0; i + 1 < n; ++i) {
        vias.emplace_back(CDPoint(i, 0), kReachVia, &doc, 0x3);
        OnBoard(vias.back(), board);
        groups[static_cast<std::size_t>(i)]->AddItem(&vias.back());
        groups[static_cast<std::size_t>(i) + 1]->AddItem(&vias.back());
    }
    for (int end : {0, n - 1}) {
        ters.push_back(std::make_unique<CTer>(CDPoint(end, 0), CText("1", CDPoint(end, 0), 0), 0));
        groups[static_cast<std::size_t>(end)]->AddItem(ters.back().get());
    }
    CNet net("CHAIN");
    net.AddTailPartTer(ters[0].get());
    net.AddTailPartTer(ters[1].get());
    net.MakeTour(&doc);
    EXPECT_EQ(net.GetType(), 1);
    EXPECT_TRUE(net.GetRubberLines().empty());
    EXPECT_EQ(net.GetNode(0)->GetNetLines().size(), static_cast<std::size_t>(n));
    EXPECT_EQ(net.GetNode(1)->GetNetLines().front(), groups.back().get());
}

} // namespace
