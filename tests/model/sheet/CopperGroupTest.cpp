// Copper groups against their plain definition on random boards: every pair of pieces tested for
// contact, the touching pairs joined (union-find). The sheet's groups follow the group contact rule
// (a text touches whatever its rectangle meets); a group's own id fill follows the pieces' contact
// tests, a text's being the test of its frame.

#include "model/items/Arc.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/PartCopper.h"
#include "model/items/PartGeometry.h"
#include "model/items/Sur.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/net/NetLine.h"
#include "model/net/NetMemberIndex.h"
#include "model/net/RectGrid.h"
#include "model/sheet/CopperGroups.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/TerminalContacts.h"
#include "tests/support/ContactFixture.h"
#include "tests/support/TempStrokeFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace testing_support;

constexpr int kGroupViaNo = 1;
constexpr int kGroupLayerW = 1; // W-layer of the top sheet
constexpr int kBits = 0x3;      // its type word: wiring, first layer
constexpr int kBoards = 300;

// A piece as the contact tests see it: the item, or a via's land on the top layer.
struct Piece
{
    CItemBase* item;
    CItemBase* seen;
};

class UnionFind
{
public:
    explicit UnionFind(std::size_t n) : m_parent(n) { std::iota(m_parent.begin(), m_parent.end(), 0); }
    std::size_t Find(std::size_t i)
    {
        while (m_parent[i] != i)
            i = m_parent[i] = m_parent[m_parent[i]];
        return i;
    }
    void Join(std::size_t a, std::size_t b) { m_parent[Find(a)] = Find(b); }

private:
    std::vector<std::size_t> m_parent;
};

bool PieceRectsMeet(const CDRect& a, const CDRect& b)
{
    return std::max(a.left, b.left) <= std::min(a.right, b.right) &&
           std::max(a.top, b.top) <= std::min(a.bottom, b.bottom);
}

// The piece's own contact test with another piece (a via through its land).
bool Touches(CItemBase* piece, CItemBase* other)
{
    switch (piece->GetKind()) {
    case KIND_LINE:
        return static_cast<CLine*>(piece)->CheckShort(other) != 0;
    case KIND_ARC:
        return static_cast<CArc*>(piece)->CheckShort(other) != 0;
    case KIND_LAND:
        return static_cast<CLand*>(piece)->CheckShort(other) != 0;
    case KIND_SUR:
        return static_cast<CSur*>(piece)->CheckShort(other) != 0;
    case KIND_TEXT:
        return static_cast<CText*>(piece)->CheckShort(other) != 0;
    default:
        return false;
    }
}

bool IsText(const Piece& p)
{
    return p.item->GetKind() == KIND_TEXT;
}

// Contact in a group's id fill: a text by its frame, every other pair by either piece's test.
bool FillContact(const Piece& a, const Piece& b)
{
    if (IsText(a))
        return Touches(a.seen, b.seen);
    if (IsText(b))
        return Touches(b.seen, a.seen);
    return Touches(a.seen, b.seen) || Touches(b.seen, a.seen);
}

// Contact when groups are merged: a text counts on its rectangle alone.
bool GroupContact(const Piece& a, const Piece& b)
{
    const bool meet = PieceRectsMeet(a.seen->GetBoundingRect(), b.seen->GetBoundingRect());
    if (IsText(a) || IsText(b))
        return meet;
    return meet && (Touches(a.seen, b.seen) || Touches(b.seen, a.seen));
}

class CopperGroupTest : public ContactTest
{
protected:
    CopperGroupTest()
    {
        tagVIA via;
        via.drill = 0.6;
        via.lands[0] = via.lands[10] = T_PAD1;
        via.lands[1] = via.lands[11] = T_PAD;
        doc.viaTable[kGroupViaNo] = via;
        doc.viaLand = doc.viaDisplay = doc.viaOuter = 0.5;
        top.SetSheetType(SHEET_BOARD);
        viaPart.SetSheetType(SHEET_BOARD_VIAPART);
        doc.boardSheets[0] = &top;
        doc.boardSheets[LAYER_MAX] = &viaPart;
        doc.currentLayer = 5; // no hole sheet
    }
    void SetUp() override
    {
        // "-": one stroke across the middle of its cell.
        ASSERT_TRUE(strokeFont.Open("coppergroup", "2D   !\xB0O\r\n"));
    }
    void TearDown() override { strokeFont.Close(); }

    // About forty pieces of every kind on a 10 mm square times `scale` (the square grows with it),
    // on a 0.25 mm grid so that many touch exactly, end to end or edge to edge; and a part whose
    // four pads are its terminals (unless told otherwise).
    void RandomBoard(unsigned seed, int scale = 1, bool withPart = true)
    {
        std::mt19937 rng(seed);
        const double side = 10.0 * std::sqrt(static_cast<double>(scale));
        auto grid = [&](double lo, double hi) {
            const int steps = static_cast<int>((hi - lo) / 0.25);
            return lo + 0.25 * static_cast<double>(rng() % static_cast<unsigned>(steps + 1));
        };
        // Later arguments are drawn first (each y before its x), as the boards were first drawn.
        auto point = [&] {
            const double y = grid(0, side);
            return CDPoint(grid(0, side), y);
        };
        auto count = [&](unsigned below) { return static_cast<int>(rng() % below) * scale; };
        auto pick = [&](std::initializer_list<int> values) {
            return *(values.begin() + rng() % values.size());
        };
        const int lines = (8 + static_cast<int>(rng() % 12)) * scale;
        for (int i = 0; i < lines; ++i) {
            const CDPoint a = point();
            const double by = a.y + grid(-3, 3);
            const CDPoint b(a.x + grid(-3, 3), by);
            if (a == b)
                continue;
            top.NewLine(a, b, pick({T_LINE, T_FINE, T_SQLINE}), 0);
        }
        for (int i = count(7); i > 0; --i) {
            const int turret = pick({T_PAD, T_SQUARE, T_MM, T_DONUT});
            top.NewLand(point(), turret);
        }
        for (int i = count(5); i > 0; --i) {
            const double start = static_cast<double>(rng() % 8) * 0.785398163397448;
            const double sweep = static_cast<double>(1 + rng() % 6) * 0.785398163397448;
            const int turret = pick({T_LINE, T_FINE});
            const double radius = grid(0.5, 2);
            top.NewArc(point(), radius, start, start + sweep, 0, turret);
        }
        for (int i = count(3); i > 0; --i) {
            const CDPoint a = point();
            const double w = grid(0.5, 2), h = grid(0.5, 2);
            const CDPoint pts[4] = {a, CDPoint(a.x + w, a.y), CDPoint(a.x + w, a.y + h),
                                    CDPoint(a.x, a.y + h)};
            CSur sur;
            for (int k = 0; k < 4; ++k)
                sur.AddLine(std::make_unique<CLine>(pts[k], pts[(k + 1) % 4], T_FINE, 0));
            sur.SetTurretNo(T_FINE, true);
            sur.SetLayerNo(0);
            top.NewSur(sur);
        }
        for (int i = count(5); i > 0; --i) {
            const CDPoint at = point();
            CText text(rng() % 2 ? "-" : "--", at, T_LINE);
            LOGFONTA lf{};
            lf.lfHeight = 100 + 50 * static_cast<int>(rng() % 3);
            lf.lfWidth = lf.lfHeight;
            lf.lfWeight = 50;
            text.SetFontRecord(lf);
            text.SetLayerNo(0);
            top.NewText(text);
        }
        for (int i = count(8); i > 0; --i)
            viaPart.NewVia(point(), kGroupViaNo, 0x1);
        if (!withPart)
            return;
        CPart* part = viaPart.NewPart(CPart());
        for (std::uint32_t id = 1; id <= 4; ++id) {
            const CDPoint at = point();
            CLand* pad = part->NewLand(at, pick({T_PAD, T_PAD1, T_SQUARE}));
            pad->SetLayerNo(0);
            pad->SetID(id);
            part->NewTer(at, CText(std::to_string(id), at, 0))->SetID(id);
        }
        PartGeometry(*part).CalcNetBoundRect(&doc);
    }

    // RandomBoard on emptied sheets, without ids.
    void FreshBoard(unsigned seed, int scale = 1, bool withPart = true)
    {
        top.DeleteContents();
        viaPart.DeleteContents();
        lands.clear();
        RandomBoard(seed, scale, withPart);
        CopperGroups(top).ResetNetID();
        CopperGroups(viaPart).ResetNetID();
    }

    // The parts' terminals are linked to the groups they are linked to when each finished group
    // checks them afresh: merging links every terminal that the copper joining a group touches.
    void ExpectTerminalLinks()
    {
        std::vector<CPart*> parts;
        std::vector<CTer*> ters;
        for (POSITION partPos = viaPart.GetFirstPartPos(); partPos;) {
            parts.push_back(viaPart.GetNextPart(partPos));
            for (POSITION pos = parts.back()->GetFirstTerPos(); pos;)
                ters.push_back(parts.back()->GetNextTer(pos));
        }
        auto links = [&] {
            std::vector<std::set<std::uint32_t>> out;
            for (CTer* ter : ters) {
                std::set<std::uint32_t> ids;
                for (auto g = top.GetFirstNetLinePos(); g;) {
                    CNetLine* group = top.GetNextNetLine(g);
                    if (ter->FindNetLine(group))
                        ids.insert(group->GetID());
                }
                out.push_back(ids);
            }
            return out;
        };
        const auto made = links();
        for (CTer* ter : ters)
            for (auto g = top.GetFirstNetLinePos(); g;)
                top.GetNextNetLine(g)->RemoveTer(ter);
        for (CPart* part : parts)
            for (auto g = top.GetFirstNetLinePos(); g;)
                PartCopper::CheckTerNetLine(*part, top.GetNextNetLine(g), 0);
        EXPECT_EQ(made, links());
    }

    // The copper of the top layer: its pieces in list order, then the vias seen as their lands.
    std::vector<Piece> Pieces()
    {
        std::vector<Piece> pieces;
        for (int kind : {KIND_LINE, KIND_ARC, KIND_LAND, KIND_SUR, KIND_TEXT})
            for (POSITION pos = top.GetFirstItemPos(kind); pos;) {
                CItemBase* item = top.GetNextItem(kind, pos);
                if (kind == KIND_SUR)
                    static_cast<CSur*>(item)->MakeSurLine(false);
                pieces.push_back({item, item});
            }
        for (POSITION pos = viaPart.GetFirstItemPos(KIND_VIA); pos;) {
            auto* via = static_cast<CVia*>(viaPart.GetNextItem(KIND_VIA, pos));
            lands.push_back(via->GetLand(kBits, kGroupLayerW, 1));
            pieces.push_back({via, &lands.back()});
        }
        return pieces;
    }

    // The plain groups: the roots of a union-find over every touching pair.
    template <class Contact>
    static std::vector<std::size_t> Plain(const std::vector<Piece>& pieces, Contact contact)
    {
        UnionFind sets(pieces.size());
        for (std::size_t i = 0; i < pieces.size(); ++i)
            for (std::size_t j = i + 1; j < pieces.size(); ++j)
                if (contact(pieces[i], pieces[j]))
                    sets.Join(i, j);
        std::vector<std::size_t> roots;
        for (std::size_t i = 0; i < pieces.size(); ++i)
            roots.push_back(sets.Find(i));
        return roots;
    }

    // Whether two labellings split the pieces the same way.
    template <class A, class B> static bool SamePartition(const std::vector<A>& a, const std::vector<B>& b)
    {
        std::map<A, B> ab;
        std::map<B, A> ba;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (ab.emplace(a[i], b[i]).first->second != b[i] || ba.emplace(b[i], a[i]).first->second != a[i])
                return false;
        }
        return true;
    }

    std::uint32_t IdOf(const Piece& p) const
    {
        return p.item->GetKind() == KIND_VIA ? static_cast<CVia*>(p.item)->GetLayerID(kGroupLayerW)
                                             : p.item->GetID();
    }

    CSheet top{kGroupLayerW, kBits, 0, &doc};
    CSheet viaPart{0, 0, LAYER_MAX, &doc};
    std::deque<CLand> lands;
    TempStrokeFont strokeFont;
};

TEST_F(CopperGroupTest, SheetGroupsAreThePlainGroupsOfTheGroupContactRule)
{
    // Most boards are small; the large ones make groups big enough to be filed in grids.
    for (unsigned seed = 1; seed <= kBoards; ++seed) {
        SCOPED_TRACE(seed);
        FreshBoard(seed, seed % 15 == 0 ? 12 : 1);
        // A part with an id of its own (given after the reset, which clears it) has its terminals
        // linked only as groups form, not again at the end of the pass.
        if (seed % 2)
            for (POSITION pos = viaPart.GetFirstPartPos(); pos;)
                viaPart.GetNextPart(pos)->SetID(0x1234);
        CopperGroups(top).MakeRubberGroup();
        // More copper drawn on the board joins the groups it touches.
        for (unsigned more = 1; more <= 3; ++more)
            RandomBoard(seed + 1000 * more, seed % 15 == 0 ? 12 : 1, false);
        CopperGroups(top).MakeRubberGroup();

        const std::vector<Piece> pieces = Pieces();
        std::vector<const CNetLine*> groupOf(pieces.size(), nullptr);
        std::map<const CItemBase*, std::size_t> index;
        for (std::size_t i = 0; i < pieces.size(); ++i)
            index[pieces[i].item] = i;
        for (auto pos = top.GetFirstNetLinePos(); pos;) {
            CNetLine* group = top.GetNextNetLine(pos);
            auto mark = [&](CItemBase* item) { groupOf[index.at(item)] = group; };
            for (auto p = group->GetFirstLinePos(); p;)
                mark(group->GetNextLine(p));
            for (auto p = group->GetFirstArcPos(); p;)
                mark(group->GetNextArc(p));
            for (auto p = group->GetFirstLandPos(); p;)
                mark(group->GetNextLand(p));
            for (auto p = group->GetFirstSurPos(); p;)
                mark(group->GetNextSur(p));
            for (auto p = group->GetFirstTextPos(); p;)
                mark(group->GetNextText(p));
            for (auto p = group->GetFirstViaPos(); p;)
                mark(group->GetNextVia(p));
        }
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            ASSERT_NE(groupOf[i], nullptr) << "piece " << i << " in no group";
            EXPECT_EQ(IdOf(pieces[i]), groupOf[i]->GetID());
        }
        ASSERT_TRUE(SamePartition(groupOf, Plain(pieces, GroupContact)));
        ExpectTerminalLinks();
    }
}

// Copper drawn a few pieces at a time, as a user draws it: each pass makes a few groups, which
// look for the groups and the parts near them without filing the board's. After every pass the
// groups are the plain ones and the terminals are linked as a fresh check of every group links them.
TEST_F(CopperGroupTest, CopperDrawnAFewPiecesAtATimeJoinsThePlainGroups)
{
    int joined = 0, linked = 0;
    for (unsigned seed = 1; seed <= kBoards; seed += 3) {
        SCOPED_TRACE(seed);
        const int scale = seed % 15 == 1 ? 12 : 1;
        FreshBoard(seed, scale);
        // A part with an id of its own is linked only as groups form (see above).
        if (seed % 2)
            for (POSITION pos = viaPart.GetFirstPartPos(); pos;)
                viaPart.GetNextPart(pos)->SetID(0x1234);
        CopperGroups(top).MakeRubberGroup();
        std::mt19937 rng(seed * 11 + 3);
        const double side = 10.0 * std::sqrt(static_cast<double>(scale));
        auto grid = [&](double lo, double hi) {
            const int steps = static_cast<int>((hi - lo) / 0.25);
            return lo + 0.25 * static_cast<double>(rng() % static_cast<unsigned>(steps + 1));
        };
        for (int pass = 0; pass < 8; ++pass) {
            SCOPED_TRACE(pass);
            const int groupsBefore = top.GetNetLineCount();
            const int drawn = 1 + static_cast<int>(rng() % 3);
            for (int i = 0; i < drawn; ++i) {
                const CDPoint a(grid(0, side), grid(0, side));
                const CDPoint b(a.x + grid(-3, 3), a.y + grid(-3, 3));
                if (rng() % 4 == 0)
                    viaPart.NewVia(a, kGroupViaNo, 0x1);
                else if (a != b)
                    top.NewLine(a, b, rng() % 2 ? T_LINE : T_SQLINE, 0);
            }
            CopperGroups(top).MakeRubberGroup();
            if (top.GetNetLineCount() < groupsBefore + drawn)
                ++joined;

            const std::vector<Piece> pieces = Pieces();
            std::vector<std::uint32_t> ids;
            for (const Piece& p : pieces) {
                ids.push_back(IdOf(p));
                bool held = false;
                for (auto g = top.GetFirstNetLinePos(); g && !held;) {
                    CNetLine* group = top.GetNextNetLine(g);
                    held = group->GetID() == ids.back() && group->HasItem(p.item);
                }
                ASSERT_TRUE(held) << "piece " << ids.size() - 1 << " is not in the group of its id";
            }
            ASSERT_TRUE(SamePartition(ids, Plain(pieces, GroupContact)));
            ExpectTerminalLinks();
            for (POSITION partPos = viaPart.GetFirstPartPos(); partPos;) {
                CPart* part = viaPart.GetNextPart(partPos);
                for (POSITION pos = part->GetFirstTerPos(); pos;)
                    linked += part->GetNextTer(pos)->GetFirstNetLinePos() ? 1 : 0;
            }
        }
    }
    // Enough passes join copper drawn to the groups there, and link terminals, for the comparison
    // to mean something.
    EXPECT_GT(joined, kBoards / 6);
    EXPECT_GT(linked, kBoards);
}

TEST_F(CopperGroupTest, TerminalsTestedTogetherTouchTheGroupsTheirOwnTestsFind)
{
    int touching = 0;
    for (unsigned seed = 1; seed <= kBoards; ++seed) {
        SCOPED_TRACE(seed);
        FreshBoard(seed, seed % 15 == 0 ? 12 : 1);
        CopperGroups(top).MakeRubberGroup();
        // Groups whose members a pass keeps filed are asked through their grids; of the others,
        // every other board's are asked through their members near the terminals, as the sheets'
        // indexes find them.
        if (seed % 2)
            for (auto g = top.GetFirstNetLinePos(); g;)
                top.GetNextNetLine(g)->KeepMemberIndex();
        TerminalContacts::NearItems near;
        if (seed % 4 == 2)
            near = [&](const CDRect& rect, std::vector<CItemBase*>& found) {
                top.GetItemsIn(KIND_LINE | KIND_ARC | KIND_LAND | KIND_SUR | KIND_TEXT, rect, found);
                viaPart.GetItemsIn(KIND_VIA, rect, found);
            };
        // Every terminal against every group, asked together and one pair at a time.
        struct Pair
        {
            CPart* part;
            CTer* ter;
            CNetLine* group;
        };
        std::vector<Pair> pairs;
        TerminalContacts contacts(0, near, 0);
        for (POSITION partPos = viaPart.GetFirstPartPos(); partPos;) {
            CPart* part = viaPart.GetNextPart(partPos);
            for (POSITION pos = part->GetFirstTerPos(); pos;) {
                CTer* ter = part->GetNextTer(pos);
                for (auto g = top.GetFirstNetLinePos(); g;) {
                    pairs.push_back({part, ter, top.GetNextNetLine(g)});
                    contacts.Ask(*part, ter, pairs.back().group, true);
                }
            }
        }
        contacts.Answer();
        for (const Pair& p : pairs) {
            CNetLine own(p.ter->GetID(), p.group->GetWLayer(), p.group->GetAttr());
            const bool plain = PartCopper::GetTerItem(*p.part, 0, &own) && own.CheckShortItem(p.group);
            ASSERT_EQ(contacts.Touches(p.ter, p.group), plain) << "terminal " << p.ter->GetNo();
            touching += plain ? 1 : 0;
        }
        for (auto g = top.GetFirstNetLinePos(); g;)
            top.GetNextNetLine(g)->ReleaseMemberIndex();
    }
    EXPECT_GT(touching, kBoards / 10);
}

TEST_F(CopperGroupTest, AGroupsIdFillGivesThePlainGroupsOfThePiecesContactTests)
{
    for (unsigned seed = 1; seed <= kBoards; ++seed) {
        SCOPED_TRACE(seed);
        FreshBoard(seed, seed % 15 == 0 ? 12 : 1);
        const std::vector<Piece> pieces = Pieces();
        CNetLine work(0, kGroupLayerW, kBits);
        for (const Piece& p : pieces)
            work.AddItem(p.item);
        const int made = work.MakeNetID(kGroupLayerW + 256);
        work.DeleteContents();

        std::vector<std::uint32_t> ids;
        for (const Piece& p : pieces)
            ids.push_back(IdOf(p));
        const std::vector<std::size_t> plain = Plain(pieces, FillContact);
        EXPECT_EQ(static_cast<std::size_t>(made), std::set<std::size_t>(plain.begin(), plain.end()).size());
        ASSERT_TRUE(SamePartition(ids, plain));
    }
}

} // namespace

namespace {

TEST_F(CopperGroupTest, AKeptMemberIndexListsTheMembersAWalkOfTheGroupFinds)
{
    // Members filed at once when the index is kept, then more joining one by one; the lookups
    // must name the members a walk of the lists in their order finds, each once.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        FreshBoard(seed, seed % 5 == 0 ? 12 : 1, false);
        std::vector<Piece> pieces = Pieces();
        const std::size_t first = pieces.size() / 2 + (seed % 3);
        CNetLine group(kGroupLayerW + 256, kGroupLayerW, kBits);
        for (std::size_t i = 0; i < std::min(first, pieces.size()); ++i)
            group.AddItem(pieces[i].item);
        // The walk: lines, arcs, lands, surfaces, texts, vias (as their lands), in list order.
        std::deque<CLand> viaLands;
        auto walkOf = [&] {
            std::vector<Piece> walk;
            for (auto p = group.GetFirstLinePos(); p;)
                walk.push_back({group.GetNextLine(p), nullptr});
            for (auto p = group.GetFirstArcPos(); p;)
                walk.push_back({group.GetNextArc(p), nullptr});
            for (auto p = group.GetFirstLandPos(); p;)
                walk.push_back({group.GetNextLand(p), nullptr});
            for (auto p = group.GetFirstSurPos(); p;)
                walk.push_back({group.GetNextSur(p), nullptr});
            for (auto p = group.GetFirstTextPos(); p;)
                walk.push_back({group.GetNextText(p), nullptr});
            for (auto p = group.GetFirstViaPos(); p;) {
                CVia* via = group.GetNextVia(p);
                viaLands.push_back(via->GetLand(kBits, kGroupLayerW, 1));
                walk.push_back({via, &viaLands.back()});
            }
            return walk;
        };
        NetMemberIndex& index = group.KeepMemberIndex();
        {
            // The members filed at once are stored in the walk's order sorted by their place on
            // the board, as a grid of their rectangles orders them.
            const std::vector<Piece> filed = walkOf();
            std::vector<CDRect> rects;
            for (const Piece& p : filed)
                rects.push_back(p.seen ? p.seen->GetBoundingRect() : p.item->GetBoundingRect());
            std::vector<int> order;
            RectGrid(rects).SpatialOrder(rects, order);
            ASSERT_EQ(static_cast<std::size_t>(index.GetCount()), order.size());
            for (std::size_t k = 0; k < order.size(); ++k)
                ASSERT_EQ(index[static_cast<int>(k)].item, filed[static_cast<std::size_t>(order[k])].item)
                    << k;
        }
        for (std::size_t i = first; i < pieces.size(); ++i)
            group.AddItem(pieces[i].item);

        const std::vector<Piece> walk = walkOf();
        ASSERT_EQ(static_cast<std::size_t>(index.GetCount()), walk.size());

        std::mt19937 rng(seed);
        const double side = 10.0 * std::sqrt(seed % 5 == 0 ? 12.0 : 1.0);
        for (int q = 0; q < 60; ++q) {
            const double x = std::uniform_real_distribution<double>(-1, side)(rng);
            const double y = std::uniform_real_distribution<double>(-1, side)(rng);
            const double w = std::uniform_real_distribution<double>(0, q % 10 == 0 ? side : 2)(rng);
            const CDRect rect(x, y, x + w, y + std::uniform_real_distribution<double>(0, 2)(rng));
            std::vector<CItemBase*> near, nearVias, plainNear, plainVias;
            std::vector<int> found;
            index.Near(rect, found);
            for (int i : found)
                near.push_back(index[i].item);
            index.NearVias(rect, found);
            for (int i : found)
                nearVias.push_back(index[i].item);
            for (const Piece& p : walk) {
                const CItemBase* seen = p.seen ? p.seen : p.item;
                if (PieceRectsMeet(const_cast<CItemBase*>(seen)->GetBoundingRect(), rect))
                    plainNear.push_back(p.item);
                if (p.item->GetKind() == KIND_VIA &&
                    PieceRectsMeet(static_cast<CVia*>(p.item)->GetNetBoundingRect(), rect))
                    plainVias.push_back(p.item);
            }
            ASSERT_EQ(near, plainNear) << "query " << q;
            ASSERT_EQ(nearVias, plainVias) << "query " << q;
        }
        group.ReleaseMemberIndex();
        group.DeleteContents();
    }
}

TEST_F(CopperGroupTest, AGroupFiledFromItsIdFillsShapesHasTheIndexFiledFromItsLists)
{
    // Each group of a group's id fill filed with the rectangles and via lands the fill made, as
    // the sheet files its large new groups, against the same group filed from its lists.
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        FreshBoard(seed, seed % 3 == 0 ? 12 : 2, false);
        std::vector<CItemBase*> pieces, vias;
        std::vector<NetMemberIndex::Slot> slots;
        for (const Piece& p : Pieces()) {
            const int kind = p.item->GetKind();
            (kind == KIND_VIA ? vias : pieces).push_back(p.item);
            if (kind != KIND_VIA)
                slots.push_back(kind == KIND_LINE   ? NetMemberIndex::SLOT_LINE
                                : kind == KIND_ARC  ? NetMemberIndex::SLOT_ARC
                                : kind == KIND_LAND ? NetMemberIndex::SLOT_LAND
                                : kind == KIND_SUR  ? NetMemberIndex::SLOT_SUR
                                                    : NetMemberIndex::SLOT_TEXT);
        }
        NetMemberIndex::FillShapes shapes;
        const int made =
            CNetLine::MakeNetID(kGroupLayerW + 256, pieces, vias, {}, kBits, kGroupLayerW, &shapes);
        ASSERT_EQ(shapes.rects.size(), pieces.size() + vias.size());
        ASSERT_EQ(shapes.viaLands.size(), vias.size());
        for (int k = 0; k < made; ++k) {
            const std::uint32_t id = kGroupLayerW + 256u * static_cast<std::uint32_t>(k + 1);
            std::vector<CItemBase*> members;
            std::vector<NetMemberIndex::Known> known;
            for (std::size_t i = 0; i < pieces.size(); ++i)
                if (pieces[i]->GetID() == id) {
                    members.push_back(pieces[i]);
                    known.push_back({pieces[i], slots[i], &shapes.rects[i], nullptr});
                }
            for (std::size_t i = 0; i < vias.size(); ++i)
                if (static_cast<CVia*>(vias[i])->GetLayerID(kGroupLayerW) == id) {
                    members.push_back(vias[i]);
                    known.push_back({vias[i], NetMemberIndex::SLOT_VIA, &shapes.rects[pieces.size() + i],
                                     &shapes.viaLands[i]});
                }
            CNetLine fromShapes(id, kGroupLayerW, kBits), fromLists(id, kGroupLayerW, kBits);
            fromShapes.AddItems(members);
            fromLists.AddItems(members);
            const NetMemberIndex& a = fromShapes.KeepMemberIndex(known);
            const NetMemberIndex& b = fromLists.KeepMemberIndex();
            ASSERT_EQ(a.GetCount(), b.GetCount());
            // Exactly, number for number.
            auto same = [](const CDRect& r, const CDRect& q) {
                return r.left == q.left && r.top == q.top && r.right == q.right && r.bottom == q.bottom;
            };
            EXPECT_TRUE(same(a.GetBounds(), b.GetBounds()));
            for (int i = 0; i < a.GetCount(); ++i) {
                EXPECT_EQ(a[i].item, b[i].item) << i;
                EXPECT_EQ(a[i].order, b[i].order) << i;
                EXPECT_TRUE(same(a[i].rect, b[i].rect)) << i;
                EXPECT_EQ(a[i].seen == a[i].item, b[i].seen == b[i].item) << i;
                EXPECT_TRUE(same(a[i].seen->GetBoundingRect(), b[i].seen->GetBoundingRect())) << i;
                EXPECT_EQ(a[i].seen->GetTurretNo(), b[i].seen->GetTurretNo()) << i;
            }
            fromShapes.DeleteContents();
            fromLists.DeleteContents();
        }
    }
}

TEST_F(CopperGroupTest, ATextJoinsTheTracksOnEitherSideOfItsFrameWhicheverComesFirst)
{
    // "-" at the origin: a 1.5 by 2 frame drawn with the 0.25 pen; a track ends on its left edge
    // and another on its right edge, apart from each other.
    CText text("-", CDPoint(0, 0), T_LINE);
    LOGFONTA lf{};
    lf.lfHeight = 200;
    lf.lfWidth = 200;
    lf.lfWeight = 50;
    text.SetFontRecord(lf);
    text.SetLayerNo(0);
    top.NewLine({-3, 1}, {0, 1}, T_LINE, 0);
    top.NewText(text);
    top.NewLine({1.5, 1}, {4, 1}, T_LINE, 0);
    CopperGroups(top).MakeGroup();
    std::set<std::uint32_t> ids;
    for (int kind : {KIND_LINE, KIND_TEXT})
        for (POSITION pos = top.GetFirstItemPos(kind); pos;)
            ids.insert(top.GetNextItem(kind, pos)->GetID());
    EXPECT_EQ(ids, (std::set<std::uint32_t>{kGroupLayerW + 256}));
}

} // namespace

namespace {

TEST_F(CopperGroupTest, ATerminalWhoseRectangleOnlySharesAnEdgeWithItsGroupsIsLinkedAndStaysSo)
{
    // A square pad whose right edge a track's square end touches: the track's rectangle only
    // shares an edge with the terminal's, and the copper touches, so the terminal is linked, as a
    // rebuild of the board after the merges below links it.
    CPart* part = viaPart.NewPart(CPart());
    CLand* pad = part->NewLand({0, 0}, T_SQUARE);
    pad->SetLayerNo(0);
    pad->SetID(1);
    CTer* ter = part->NewTer({0, 0}, CText("1", {0, 0}, 0));
    ter->SetID(1);
    PartGeometry(*part).CalcNetBoundRect(&doc);
    top.NewLine({0.625, 0}, {3, 0}, T_SQLINE, 0);
    top.NewLine({3, 0}, {3, 2}, T_SQLINE, 0);
    CopperGroups(top).ResetNetID();
    CopperGroups(viaPart).ResetNetID();
    part->SetID(0x1234); // linked only as groups form
    CopperGroups(top).MakeRubberGroup();
    ASSERT_EQ(top.GetNetLineCount(), 1);
    CNetLine* group = top.GetHeadNetLine();
    EXPECT_TRUE(ter->FindNetLine(group));

    // Two new pieces join the group one after the other: the first leaves its rectangle where it
    // was on the left, the second, far from the pad, stretches it over the pad.
    top.NewLine({3, 0}, {4, 0}, T_SQLINE, 0);
    top.NewLine({3, 2}, {-2, 2}, T_SQLINE, 0);
    CopperGroups(top).MakeRubberGroup();
    ASSERT_EQ(top.GetNetLineCount(), 1);
    EXPECT_EQ(top.GetHeadNetLine(), group);
    EXPECT_TRUE(ter->FindNetLine(group));
}

} // namespace

namespace {

// What the copper groups of the top layer say, by the pieces' places in Pieces(): each piece's id,
// each group's id and members, the terminals' links, the counter.
struct GroupsState
{
    std::vector<std::uint32_t> ids;
    std::map<std::uint32_t, std::vector<std::size_t>> members;
    std::vector<std::set<std::uint32_t>> links;
    std::uint32_t counter = 0;
    bool operator==(const GroupsState&) const = default;
};

class LeaveTest : public CopperGroupTest
{
protected:
    // A grouped board: the groups made, then more copper joined to them, as a user draws it.
    void GroupedBoard(unsigned seed)
    {
        const int scale = seed % 10 == 0 ? 8 : 1;
        // Half the boards without texts: a text joins a group by its rectangle, which the fill
        // of the whole group does not see (only the boards without texts compare the two).
        auto dropTexts = [&] {
            if (seed % 2)
                while (POSITION pos = top.GetFirstItemPos(KIND_TEXT))
                    top.DeleteItemAt(KIND_TEXT, pos);
        };
        FreshBoard(seed, scale);
        dropTexts();
        CopperGroups(top).MakeRubberGroup();
        RandomBoard(seed + 5000, scale, false);
        dropTexts();
        CopperGroups(top).MakeRubberGroup();
    }

    GroupsState State()
    {
        GroupsState state;
        const std::vector<Piece> pieces = Pieces();
        std::map<const CItemBase*, std::size_t> index;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            index[pieces[i].item] = i;
            state.ids.push_back(IdOf(pieces[i]));
        }
        for (auto pos = top.GetFirstNetLinePos(); pos;) {
            CNetLine* group = top.GetNextNetLine(pos);
            std::vector<std::size_t>& list = state.members[group->GetID()];
            group->VisitMembers([&](CItemBase* member, CItemBase*) {
                list.push_back(index.at(member));
                return true;
            });
            std::sort(list.begin(), list.end());
        }
        for (POSITION partPos = viaPart.GetFirstPartPos(); partPos;) {
            CPart* part = viaPart.GetNextPart(partPos);
            for (POSITION pos = part->GetFirstTerPos(); pos;) {
                CTer* ter = part->GetNextTer(pos);
                std::set<std::uint32_t> ids;
                for (auto g = top.GetFirstNetLinePos(); g;) {
                    CNetLine* group = top.GetNextNetLine(g);
                    if (ter->FindNetLine(group))
                        ids.insert(group->GetID());
                }
                state.links.push_back(ids);
            }
        }
        state.counter = top.NetIDCounter();
        return state;
    }

    // The own-id pieces of the top sheet, in list order.
    std::vector<std::pair<int, CItemBase*>> OwnPieces()
    {
        std::vector<std::pair<int, CItemBase*>> out;
        for (int kind : {KIND_LINE, KIND_ARC, KIND_LAND, KIND_SUR, KIND_TEXT})
            for (POSITION pos = top.GetFirstItemPos(kind); pos;)
                out.emplace_back(kind, top.GetNextItem(kind, pos));
        return out;
    }

    // Takes random pieces off the board one after the other, each first leaving its group the
    // fast way or the plain way; the state before and after each.
    std::vector<GroupsState> TakeOff(unsigned seed, bool plain)
    {
        GroupedBoard(seed);
        std::mt19937 rng(seed * 7 + 1);
        std::vector<GroupsState> states{State()};
        for (int turn = 0; turn < 6; ++turn) {
            std::vector<std::pair<int, CItemBase*>> own = OwnPieces();
            if (own.empty())
                break;
            const auto [kind, item] = own[rng() % own.size()];
            if (plain)
                CopperGroups(top).LeaveReformingWhole(item);
            else
                CopperGroups(top).Leave(item);
            top.DeleteItemAt(kind, top.FindItemPos(item));
            states.push_back(State());
        }
        return states;
    }
};

TEST_F(LeaveTest, AMemberLeavingSplitsItsGroupAsAFillOfTheWholeGroupDoes)
{
    int splits = 0;
    for (unsigned seed = 1; seed <= kBoards; seed += 2) {
        SCOPED_TRACE(seed);
        const std::vector<GroupsState> plain = TakeOff(seed, true);
        const std::vector<GroupsState> fast = TakeOff(seed, false);
        ASSERT_EQ(plain.size(), fast.size());
        for (std::size_t turn = 0; turn < plain.size(); ++turn) {
            SCOPED_TRACE(turn);
            ASSERT_EQ(plain[turn].ids, fast[turn].ids);
            ASSERT_EQ(plain[turn].members, fast[turn].members);
            ASSERT_EQ(plain[turn].links, fast[turn].links);
            ASSERT_EQ(plain[turn].counter, fast[turn].counter);
            if (turn > 0 && plain[turn].members.size() > plain[turn - 1].members.size())
                ++splits;
        }
    }
    // Enough of the boards' removals cut a group in pieces for the comparison to mean something.
    EXPECT_GT(splits, kBoards / 8);
}

TEST_F(LeaveTest, AViaTakenOffSplitsTheTracksOnlyItsLandJoined)
{
    // Two tracks end on the via's land from either side; they meet each other only when the gap
    // between their ends is closed.
    for (const double gap : {0.6, 0.0}) {
        SCOPED_TRACE(gap);
        top.DeleteContents();
        viaPart.DeleteContents();
        top.NewLine({0, 5}, {5 - gap / 2, 5}, T_FINE, 0);
        top.NewLine({5 + gap / 2, 5}, {10, 5}, T_FINE, 0);
        viaPart.NewVia({5, 5}, kGroupViaNo, 0x1);
        CopperGroups(top).ResetNetID();
        CopperGroups(viaPart).ResetNetID();
        CopperGroups(top).MakeRubberGroup();
        ASSERT_EQ(top.GetNetLineCount(), 1);
        viaPart.DeleteItemAt(KIND_VIA, viaPart.GetFirstItemPos(KIND_VIA));
        CopperGroups(top).DropEmptyGroups();
        const std::vector<Piece> pieces = Pieces();
        std::vector<std::uint32_t> ids;
        for (const Piece& p : pieces)
            ids.push_back(IdOf(p));
        EXPECT_TRUE(SamePartition(ids, Plain(pieces, GroupContact)));
        EXPECT_EQ(top.GetNetLineCount(), gap > 0 ? 2 : 1);
    }
}

} // namespace
