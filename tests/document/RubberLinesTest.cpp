// The rubber lines of a net-list read and the links of part terminals to copper groups, against the
// plain routines on random boards of tracks and vias on both wiring layers and placed parts: the
// links a layer's groups make with the terminals of the parts without an id, each part's groups in
// list order and each terminal tested with its own copper (kept here as the oracle), and each net's
// tour with every terminal's groups listed by CNetLine::GetAllNetLine (tests/support/PlainTour.h).

#include "document/nets/NetBinding.h"
#include "model/items/Hole.h"
#include "model/items/PartCopper.h"
#include "model/items/PartGeometry.h"
#include "model/items/PartTerminalIds.h"
#include "model/items/Via.h"
#include "model/net/Net.h"
#include "model/net/NetDialect.h"
#include "model/net/NetLine.h"
#include "model/sheet/CopperGroups.h"
#include "platform/Messages.h"
#include "tests/document/BoardFileFixture.h"
#include "tests/support/PlainTour.h"

#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_support::PlainTour;
using testing_support::TourOf;
using testing_support::TourText;

// The links of a layer's groups with the terminals of the parts without an id, as the plain
// routine makes them: each such part, each group of the sheet in list order whose rectangle meets
// the part's, each terminal whose rectangle meets the group's gathered with its own copper and
// linked when that touches the group.
void PlainTerminalLinks(CSheet& sheet, CSheet& parts)
{
    // A part without an id joins: on a positive sheet each of its drills and vias that carries a
    // terminal's id takes it as its id on the W-layer, as a board being opened gives them.
    if (!sheet.IsNega())
        for (POSITION pos = parts.GetFirstPartPos(); pos;) {
            CPart* part = parts.GetNextPart(pos);
            if (part->GetID() != 0)
                continue;
            for (POSITION t = part->GetFirstTerPos(); t;) {
                const std::uint32_t id = part->GetNextTer(t)->GetID();
                for (POSITION h = part->GetFirstHolePos(); h;)
                    if (CHole* hole = part->GetNextHole(h); hole->GetID() == id)
                        hole->SetLayerID(id, sheet.GetWLayer());
                for (POSITION v = part->GetFirstViaPos(); v;)
                    if (CVia* via = part->GetNextVia(v); via->GetID() == id)
                        via->SetLayerID(id, sheet.GetWLayer());
            }
        }
    if (!(sheet.GetType() & 0x6))
        return;
    for (POSITION pos = parts.GetFirstPartPos(); pos;) {
        CPart* part = parts.GetNextPart(pos);
        if (part->GetID() != 0)
            continue;
        const CDRect rect = part->GetNetBoundingRect();
        for (auto g = sheet.GetFirstNetLinePos(); g;) {
            CNetLine* line = sheet.GetNextNetLine(g);
            if (!line->GetBoundingRect().Meets(rect))
                continue;
            for (POSITION t = part->GetFirstTerPos(); t;) {
                CTer* ter = part->GetNextTer(t);
                if (!ter->GetItemBoundingRect().IntersectRect(&line->GetBoundingRect()))
                    continue;
                CNetLine group(ter->GetID(), line->GetWLayer(), line->GetAttr());
                if (PartCopper::GetTerItem(*part, sheet.GetLayerNo(), &group) && group.CheckShortItem(line))
                    ter->AddTailNetLine(line);
            }
        }
    }
}

class RubberLinesTest : public BoardFileFixture
{
protected:
    void SetUp() override
    {
        BoardFileFixture::SetUp();
        platform::SetMessageService(&messages);
    }
    void TearDown() override
    {
        platform::SetMessageService(nullptr);
        BoardFileFixture::TearDown();
    }

    // Tracks and vias on a 0.5 mm grid, so that many meet end to end, and placed parts whose pins
    // are a land and a terminal each, on the top or the bottom layer; the same board for a seed.
    std::unique_ptr<CVELTADoc> RandomBoard(unsigned seed, int& parts)
    {
        std::mt19937 rng(seed);
        auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        auto grid = [&](int cells) { return 0.5 * below(cells); };
        auto d = NewBoard();
        CSheet* wiring[2] = {d->GetBoard().GetBoardSheet(0), d->GetBoard().GetBoardSheet(1)};
        CSheet* viaParts = d->GetBoard().GetBoardSheet(LAYER_MAX);
        for (int i = 20 + below(60); i > 0; --i) {
            const CDPoint a(grid(120), grid(80));
            const CDPoint b = below(2) ? CDPoint(a.x + grid(30), a.y) : CDPoint(a.x, a.y + grid(30));
            if (a != b)
                wiring[below(2)]->NewLine(a, b, 2, 0);
        }
        for (int i = 10 + below(40); i > 0; --i)
            viaParts->NewVia(CDPoint(grid(120), grid(80)), 1, 0);
        parts = 2 + below(6);
        for (int p = 0; p < parts; ++p) {
            const double x = grid(100), y = grid(76);
            // On the top, on the bottom, or through the board with a drilled land on both or a via.
            const int kind = below(4);
            const int layer = kind == 1 ? 1 : 0;
            CPart part(CDPoint(x, y), CDRect(x - 1, y - 1, x + 12, y + 1), 1, 0, 0.0, 0);
            part.SetRefName(("U" + std::to_string(p + 1)).c_str());
            for (int pin = 1, pins = 1 + below(5); pin <= pins; ++pin) {
                const CDPoint at(x + 2.5 * (pin - 1), y);
                part.NewLand(at, 6)->SetLayerNo(layer);
                if (kind == 2) {
                    part.NewLand(at, 6)->SetLayerNo(1);
                    part.NewHole(at, 0.8, true, 0.0, 0.0, 0.0);
                }
                if (kind == 3)
                    part.NewVia(CVia(at, 1, &d->GetBoard(), 0));
                part.NewTer(at, CText(std::to_string(pin).c_str(), at, 0))->SetLayerNo(layer);
            }
            CPart* stored = viaParts->NewPart(part);
            stored->ModifyType(PART_PLACED, PART_PLACED);
            PartTerminalIds(*stored).ReCalcTerID(&d->GetBoard());
            // A drill or a via carries the id of the terminal it stands under, as a drilled pin's does.
            auto takeTerminalId = [&](CItemBase* drilled, const CDPoint& at) {
                for (POSITION t = stored->GetFirstTerPos(); t;)
                    if (CTer* ter = stored->GetNextTer(t); ter->GetPoint() == at)
                        drilled->SetID(ter->GetID());
            };
            for (POSITION h = stored->GetFirstHolePos(); h;) {
                CHole* hole = stored->GetNextHole(h);
                takeTerminalId(hole, hole->GetPoint());
            }
            for (POSITION v = stored->GetFirstViaPos(); v;) {
                CVia* via = stored->GetNextVia(v);
                takeTerminalId(via, via->GetPoint());
            }
            PartGeometry(*stored).CalcNetBoundRect(&d->GetBoard());
        }
        return d;
    }

    // Drops some of the links the groups made and adds links to groups the terminal does not
    // touch, the same for a seed: a link is never undone by the pass. The parts' drills and vias
    // lose their ids on the layers, which gathering a terminal's copper gives them again.
    static void EditLinks(CVELTADoc& d, unsigned seed)
    {
        for (CHole* hole : PartHoles(d))
            hole->ResetAllWire();
        for (CVia* via : PartVias(d))
            via->ResetLayerID();
        std::mt19937 rng(seed * 7 + 1);
        std::vector<CNetLine*> groups;
        for (int layer : {0, 1})
            for (auto g = d.GetBoard().GetBoardSheet(layer)->GetFirstNetLinePos(); g;)
                groups.push_back(d.GetBoard().GetBoardSheet(layer)->GetNextNetLine(g));
        if (groups.empty())
            return;
        for (CTer* ter : Terminals(d)) {
            std::vector<CNetLine*> linked;
            for (CTer::NetLinePos pos = ter->GetFirstNetLinePos(); pos;)
                linked.push_back(ter->GetNextNetLine(pos));
            for (CNetLine* group : linked)
                if (rng() % 2)
                    group->RemoveTer(ter);
            if (rng() % 4 == 0)
                groups[rng() % groups.size()]->AddItem(ter);
        }
    }

    static std::vector<CHole*> PartHoles(CVELTADoc& d)
    {
        std::vector<CHole*> holes;
        CSheet* parts = d.GetBoard().GetBoardSheet(LAYER_MAX);
        for (POSITION pos = parts->GetFirstPartPos(); pos;) {
            CPart* part = parts->GetNextPart(pos);
            for (POSITION h = part->GetFirstHolePos(); h;)
                holes.push_back(part->GetNextHole(h));
        }
        return holes;
    }
    static std::vector<CVia*> PartVias(CVELTADoc& d)
    {
        std::vector<CVia*> vias;
        CSheet* parts = d.GetBoard().GetBoardSheet(LAYER_MAX);
        for (POSITION pos = parts->GetFirstPartPos(); pos;) {
            CPart* part = parts->GetNextPart(pos);
            for (POSITION v = part->GetFirstViaPos(); v;)
                vias.push_back(part->GetNextVia(v));
        }
        return vias;
    }

    static std::vector<CTer*> Terminals(CVELTADoc& d)
    {
        std::vector<CTer*> ters;
        CSheet* parts = d.GetBoard().GetBoardSheet(LAYER_MAX);
        for (POSITION pos = parts->GetFirstPartPos(); pos;) {
            CPart* part = parts->GetNextPart(pos);
            for (POSITION t = part->GetFirstTerPos(); t;)
                ters.push_back(part->GetNextTer(t));
        }
        return ters;
    }

    // Every group of the wiring layers with its id and its terminals in order, every terminal with
    // its groups in order, each named by its place, and the ids of the parts' drills and vias on the
    // layers.
    static std::string Links(CVELTADoc& d)
    {
        const std::vector<CTer*> ters = Terminals(d);
        std::map<const CTer*, std::size_t> terAt;
        for (std::size_t i = 0; i < ters.size(); ++i)
            terAt[ters[i]] = i;
        std::map<const CNetLine*, std::string> name;
        std::ostringstream out;
        for (int layer : {0, 1}) {
            CSheet* sheet = d.GetBoard().GetBoardSheet(layer);
            int index = 0;
            for (auto g = sheet->GetFirstNetLinePos(); g; ++index) {
                CNetLine* group = sheet->GetNextNetLine(g);
                name[group] = std::to_string(layer) + "/" + std::to_string(index);
                out << "group " << name[group] << " id " << group->GetID() << ":";
                for (auto t = group->GetFirstTerPos(); t;)
                    out << " " << terAt.at(group->GetNextTer(t));
                out << "\n";
            }
        }
        for (std::size_t i = 0; i < ters.size(); ++i) {
            out << "ter " << i << " id " << ters[i]->GetID() << ":";
            for (CTer::NetLinePos pos = ters[i]->GetFirstNetLinePos(); pos;)
                out << " " << name.at(ters[i]->GetNextNetLine(pos));
            out << "\n";
        }
        for (CHole* hole : PartHoles(d))
            out << "hole " << hole->GetID() << " " << hole->GetLayerID(1) << " " << hole->GetLayerID(2)
                << "\n";
        for (CVia* via : PartVias(d))
            out << "via " << via->GetID() << " " << via->GetLayerID(1) << " " << via->GetLayerID(2) << "\n";
        return out.str();
    }

    platform::RecordingMessages messages;
};

TEST_F(RubberLinesTest, TerminalLinksAndToursMatchThePlainRoutinesOnRandomBoards)
{
    int links = 0, lines = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        int parts = 0;
        auto fast = RandomBoard(seed, parts);
        auto plain = RandomBoard(seed, parts);
        for (CVELTADoc* d : {fast.get(), plain.get()}) {
            for (int layer : {0, 1})
                CopperGroups(*d->GetBoard().GetBoardSheet(layer)).MakeRubberGroup();
            EditLinks(*d, seed);
        }
        ASSERT_EQ(Links(*fast), Links(*plain));
        // The groups are built: a pass again only links the terminals.
        for (int layer : {0, 1}) {
            CopperGroups(*fast->GetBoard().GetBoardSheet(layer)).MakeRubberGroup();
            PlainTerminalLinks(*plain->GetBoard().GetBoardSheet(layer),
                               *plain->GetBoard().GetBoardSheet(LAYER_MAX));
        }
        ASSERT_EQ(Links(*fast), Links(*plain));
        for (CTer* ter : Terminals(*fast))
            links += ter->GetFirstNetLinePos() ? 1 : 0;

        // Nets over the pins, some sharing a node; the read binds them and makes the tours.
        std::mt19937 rng(seed);
        std::string text = "*PADS-PCB\n*Net\n";
        const int nets = 2 + static_cast<int>(rng() % 8);
        for (int n = 1; n <= nets; ++n) {
            text += "*Sig N" + std::to_string(n);
            for (int k = 1 + static_cast<int>(rng() % 5); k > 0; --k)
                text += " U" + std::to_string(1 + rng() % static_cast<unsigned>(parts)) + "." +
                        std::to_string(1 + rng() % 5);
            text += "\n";
        }
        text += "*End\n";
        fast->Nets().SetProjectNetList(true);
        ASSERT_TRUE(fast->Nets().ReadNetList(text, NETDIALECT_PADS, "b.net"));
        for (int i = 0; const CNet* net = fast->Nets().GetNetAt(i); ++i) {
            // A net read afresh has type 0 until its first tour.
            ASSERT_EQ(TourText(TourOf(*net)), TourText(PlainTour(*net, &fast->GetBoard(), 0)))
                << net->GetNetName();
            lines += static_cast<int>(net->GetRubberLines().size());
        }
        // A second pass finds the same, each net from the type its first tour gave it.
        std::vector<int> types;
        for (int i = 0; const CNet* net = fast->Nets().GetNetAt(i); ++i)
            types.push_back(net->GetType());
        fast->Nets().MakeRubberLines();
        for (int i = 0; const CNet* net = fast->Nets().GetNetAt(i); ++i)
            ASSERT_EQ(TourText(TourOf(*net)),
                      TourText(PlainTour(*net, &fast->GetBoard(), types[static_cast<std::size_t>(i)])));
    }
    // The boards gave links and lines to compare.
    EXPECT_GT(links, 40);
    EXPECT_GT(lines, 40);
}

} // namespace
