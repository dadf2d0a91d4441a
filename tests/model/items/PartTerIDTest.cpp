// Part item: terminal groups, virtual terminals, the through-hole test and the per-layer counts.

#include "model/items/Part.h"

#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/PartTerminalIds.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/sheet/SheetTextFormat.h"
#include "model/startup/Startup.h"
#include "platform/Archive.h"
#include "tests/support/ArcParts.h"
#include "tests/support/BoardItems.h"
#include "tests/support/ExtremeParts.h"
#include "tests/support/FootprintParts.h"
#include "tests/support/LibraryParts.h"
#include "tests/support/PartBoard.h"
#include "model/net/NetLine.h"
#include "tests/support/PartRecord.h"
#include "tests/support/PlainTerminalIds.h"
#include "tests/support/SurfaceParts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using testing_support::PartBoard;

// Turrets the random parts add to the part board: a square pad and a donut.
constexpr int kSquarePad = 5, kDonut = 6;

class PartTerIDTest : public ::testing::Test
{
protected:
    PartBoard board;

    static CTer* AddPin(CPart& part, const char* number, const CDPoint& p, int padLayer = PartBoard::kTop)
    {
        part.NewLand(p, PartBoard::kPad)->SetLayerNo(padLayer);
        CTer* ter = part.NewTer(p, CText(number, p, 0));
        ter->SetLayerNo(PartBoard::kTermA);
        return ter;
    }
    static std::vector<std::uint32_t> LandIds(CPart& part)
    {
        std::vector<std::uint32_t> ids;
        for (POSITION pos = part.GetFirstLandPos(); pos;)
            ids.push_back(part.GetNextLand(pos)->GetID());
        return ids;
    }
    static std::vector<std::string> TerNumbers(CPart& part)
    {
        std::vector<std::string> out;
        for (POSITION pos = part.GetFirstTerPos(); pos;) {
            CTer* ter = part.GetNextTer(pos);
            out.push_back(ter->GetNo() + "=" + std::to_string(ter->GetID()) +
                          (ter->IsVirtualTer() ? "v" : ""));
        }
        return out;
    }
};

TEST_F(PartTerIDTest, TerminalsAreSortedAndClaimTheirCopper)
{
    CPart part;
    AddPin(part, "2", CDPoint(2.54, 0));
    AddPin(part, "1", CDPoint(0, 0));
    part.NewLine(CDPoint(2.54, 0), CDPoint(2.54, 3), PartBoard::kTrack, 0)->SetLayerNo(PartBoard::kTop);
    PartTerminalIds(part).ReCalcTerID(&board.doc);
    EXPECT_EQ(TerNumbers(part), (std::vector<std::string>{"1=1", "2=2"}));
    EXPECT_EQ(part.GetNetCount(), 2u);
    EXPECT_EQ(LandIds(part), (std::vector<std::uint32_t>{2, 1}));
    POSITION pos = part.GetFirstLinePos();
    EXPECT_EQ(part.GetNextLine(pos)->GetID(), 2u);
}

TEST_F(PartTerIDTest, JoinedPadsEndWithTheLastClaim)
{
    CPart part;
    AddPin(part, "1", CDPoint(0, 0));
    AddPin(part, "2", CDPoint(2.54, 0));
    part.NewLine(CDPoint(0, 0), CDPoint(2.54, 0), PartBoard::kTrack, 0)->SetLayerNo(PartBoard::kTop);
    PartTerminalIds(part).ReCalcTerID(&board.doc);
    EXPECT_EQ(LandIds(part), (std::vector<std::uint32_t>{2, 2}));
    EXPECT_EQ(part.GetNetCount(), 2u);
    EXPECT_EQ(TerNumbers(part), (std::vector<std::string>{"1=1", "2=2"}));
}

TEST_F(PartTerIDTest, UnclaimedCopperGetsAVirtualTerminalAgainOnEveryRun)
{
    CPart part;
    AddPin(part, "1", CDPoint(0, 0));
    part.NewLine(CDPoint(5, 5), CDPoint(6, 5), PartBoard::kTrack, 0)->SetLayerNo(PartBoard::kBottom);
    PartTerminalIds(part).ReCalcTerID(&board.doc);
    ASSERT_EQ(TerNumbers(part), (std::vector<std::string>{"1=1", "2=2v"}));
    EXPECT_EQ(part.GetNetCount(), 2u);
    POSITION pos = part.GetFirstTerPos();
    part.GetNextTer(pos);
    CTer* virt = part.GetNextTer(pos);
    EXPECT_EQ(virt->GetPoint(), CDPoint(5, 5));
    EXPECT_EQ(virt->GetLayerNo(), PartBoard::kTermA);
    EXPECT_EQ(virt->GetNoText()->GetSize(), 64);
    pos = part.GetFirstLinePos();
    EXPECT_EQ(part.GetNextLine(pos)->GetID(), 2u);

    // A second run makes the same terminal again, not a third one.
    PartTerminalIds(part).ReCalcTerID(&board.doc);
    EXPECT_EQ(TerNumbers(part), (std::vector<std::string>{"1=1", "2=2v"}));
    EXPECT_EQ(part.GetNetCount(), 2u);
    pos = part.GetFirstLinePos();
    EXPECT_EQ(part.GetNextLine(pos)->GetID(), 2u);

    // On the other side a virtual terminal stands on the other TERM layer.
    CPart other;
    other.SetType(PART_OTHER_SIDE);
    other.NewLine(CDPoint(5, 5), CDPoint(6, 5), PartBoard::kTrack, 0)->SetLayerNo(PartBoard::kBottom);
    PartTerminalIds(other).ReCalcTerID(&board.doc);
    pos = other.GetFirstTerPos();
    EXPECT_EQ(other.GetNextTer(pos)->GetLayerNo(), PartBoard::kTermB);
}

// A virtual terminal kept for its links stands on a pad that a real terminal shares (the pad's
// other side, which no drill of the part joins): it keeps that side, and the real terminal keeps
// its own.
TEST_F(PartTerIDTest, AVirtualTerminalKeptForItsLinksTakesOnlyCopperNoTerminalClaimed)
{
    CPart part;
    AddPin(part, "1", CDPoint(0, 0));
    part.NewLand(CDPoint(0, 0), PartBoard::kPad)->SetLayerNo(PartBoard::kBottom);
    PartTerminalIds(part).ReCalcTerID(&board.doc);
    ASSERT_EQ(TerNumbers(part), (std::vector<std::string>{"1=1", "2=2v"}));
    ASSERT_EQ(LandIds(part), (std::vector<std::uint32_t>{1, 2}));
    // The virtual terminal linked to a copper group of the board's solder side.
    POSITION pos = part.GetFirstTerPos();
    part.GetNextTer(pos);
    CTer* linked = part.GetNextTer(pos);
    CNetLine group(0x102, 2, 0);
    linked->AddTailNetLine(&group);
    ASSERT_FALSE(linked->IsNetEmpty());
    for (int run = 0; run < 2; ++run) {
        testing_support::PlainTerminalIds(part).ReCalcTerID(&board.doc);
        const std::vector<std::string> plain = TerNumbers(part);
        const std::vector<std::uint32_t> plainLands = LandIds(part);
        PartTerminalIds(part).ReCalcTerID(&board.doc);
        EXPECT_EQ(TerNumbers(part), (std::vector<std::string>{"1=1", "2=2v"})) << run;
        EXPECT_EQ(LandIds(part), (std::vector<std::uint32_t>{1, 2})) << run;
        EXPECT_EQ(TerNumbers(part), plain) << run;
        EXPECT_EQ(LandIds(part), plainLands) << run;
    }
    linked->RemoveAllNetLine();
}

// Pads no terminal claims, listed side by side (top, bottom, top, ...) while their groups are
// numbered layer by layer: a new virtual terminal's id is one a group not yet reached holds. Each
// pad keeps a terminal of its own, and a text touching no copper an id of its own, also when the
// ids are worked out again with the terminals kept for their links (as a read of the part does).
TEST_F(PartTerIDTest, PadsNoTerminalClaimsOnBothSidesEachGetATerminalOnEveryRun)
{
    CPart part;
    for (const double x : {0.0, 2.54, 5.08})
        for (const int layer : {PartBoard::kTop, PartBoard::kBottom})
            part.NewLand(CDPoint(x, 0), PartBoard::kPad)->SetLayerNo(layer);
    CText label("A", CDPoint(20, 20), 0);
    label.SetLayerNo(PartBoard::kBottom);
    CText* text = part.NewText(label);
    const std::vector<std::string> six{"1=1v", "2=2v", "3=3v", "4=4v", "5=5v", "6=6v"};
    CNetLine group(0x102, 2, 0);
    for (int run = 0; run < 2; ++run) {
        testing_support::PlainTerminalIds(part).ReCalcTerID(&board.doc);
        const std::vector<std::string> plain = TerNumbers(part);
        const std::vector<std::uint32_t> plainLands = LandIds(part);
        const std::uint32_t plainText = text->GetID();
        PartTerminalIds(part).ReCalcTerID(&board.doc);
        EXPECT_EQ(TerNumbers(part), six) << run;
        EXPECT_EQ(LandIds(part), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6})) << run;
        EXPECT_EQ(text->GetID(), 7u) << run;
        EXPECT_EQ(TerNumbers(part), plain) << run;
        EXPECT_EQ(LandIds(part), plainLands) << run;
        EXPECT_EQ(text->GetID(), plainText) << run;
        for (POSITION pos = part.GetFirstTerPos(); pos;)
            if (CTer* ter = part.GetNextTer(pos); ter->IsNetEmpty())
                ter->AddTailNetLine(&group);
    }
    for (POSITION pos = part.GetFirstTerPos(); pos;)
        part.GetNextTer(pos)->RemoveAllNetLine();
}

// The two sides' lands of a pad no terminal claims, each with a virtual terminal; only the solder
// side's is linked. Worked out again (as a read of the part drops the unlinked one and makes it
// afresh), the linked terminal keeps the side it stood for and its number, not the first land its
// point hits: else a board read back links the component side's terminal to the solder side.
TEST_F(PartTerIDTest, AVirtualTerminalKeptForItsLinksKeepsTheSideItStoodFor)
{
    CPart part;
    part.NewLand(CDPoint(0, 0), PartBoard::kPad)->SetLayerNo(PartBoard::kTop);
    CLand* bottom = part.NewLand(CDPoint(0, 0), PartBoard::kPad);
    bottom->SetLayerNo(PartBoard::kBottom);
    PartTerminalIds(part).ReCalcTerID(&board.doc);
    ASSERT_EQ(TerNumbers(part), (std::vector<std::string>{"1=1v", "2=2v"}));
    POSITION pos = part.GetFirstTerPos();
    part.GetNextTer(pos);
    CTer* linked = part.GetNextTer(pos);
    CNetLine group(0x102, 2, 0);
    linked->AddTailNetLine(&group);
    for (int run = 0; run < 2; ++run) {
        testing_support::PlainTerminalIds(part).ReCalcTerID(&board.doc);
        const std::vector<std::string> plain = TerNumbers(part);
        PartTerminalIds(part).ReCalcTerID(&board.doc);
        EXPECT_EQ(TerNumbers(part), (std::vector<std::string>{"1=1v", "2=2v"})) << run;
        EXPECT_EQ(linked->GetID(), 2u) << run;
        EXPECT_EQ(bottom->GetID(), 2u) << run;
        EXPECT_EQ(TerNumbers(part), plain) << run;
    }
    linked->RemoveAllNetLine();
}

TEST_F(PartTerIDTest, ViasCarryGroupsAcrossLayersAndPlaneLayersStayOut)
{
    CPart part;
    part.SetParent(&board.topSheet); // on the board first: its items take the board's entries
    AddPin(part, "1", CDPoint(0, 0));
    // Top pad, track to a via, bottom track from the via.
    part.NewLine(CDPoint(0, 0), CDPoint(3, 0), PartBoard::kTrack, 0)->SetLayerNo(PartBoard::kTop);
    part.NewVia(CVia(CDPoint(3, 0), 1, nullptr, 0x3));
    CLine* bottom = part.NewLine(CDPoint(3, 0), CDPoint(3, 4), PartBoard::kTrack, 0);
    bottom->SetLayerNo(PartBoard::kBottom);
    PartTerminalIds(part).ReCalcTerID(&board.doc);
    EXPECT_EQ(bottom->GetID(), 1u);
    EXPECT_EQ(part.GetTerCount(), 1);

    // The bottom layer as a plane: its copper takes no part.
    board.doc.layerTypeWords[PartBoard::kBottom] |= 0x8;
    board.bottomSheet.SetType(board.bottomSheet.GetType() | 0x8);
    PartTerminalIds(part).ReCalcTerID(&board.doc);
    EXPECT_EQ(bottom->GetID(), 0u);
    EXPECT_EQ(part.GetTerCount(), 1);
}

TEST_F(PartTerIDTest, HolesArePlatedWhereCopperTouchesThem)
{
    struct Case
    {
        int turret;
        bool plane;
        bool plated;
    } cases[] = {
        {PartBoard::kPad, false, true},
        {PartBoard::kThermal, false, false},
        {PartBoard::kThermal, true, true},
    };
    for (const Case& c : cases) {
        PartBoard b;
        if (c.plane)
            b.doc.layerTypeWords[PartBoard::kBottom] |= 0x8;
        CPart part;
        part.SetParent(&b.bottomSheet); // on the board first: its items take the board's entries
        part.NewLand(CDPoint(0, 0), c.turret)->SetLayerNo(PartBoard::kBottom);
        // A hole that reaches into the thermal's copper ring.
        CHole* hole = part.NewHole(CDPoint(0, 0), 1.2, true, 0, 0, 0);
        hole->SetLayerNo(PartBoard::kHoleA);
        EXPECT_EQ(PartTerminalIds(part).CheckTH(hole, &b.doc), c.plated) << c.turret << " " << c.plane;
        PartTerminalIds(part).ReCalcTerID(&b.doc);
        EXPECT_EQ(hole->IsThroughHole(), c.plated) << c.turret << " " << c.plane;
    }
    // A silk line over a hole does not plate it.
    CPart silk;
    silk.NewLine(CDPoint(-1, 0), CDPoint(1, 0), PartBoard::kTrack, 0)->SetLayerNo(PartBoard::kSilkLineA);
    CHole* hole = silk.NewHole(CDPoint(0, 0), 0.6, true, 0, 0, 0);
    EXPECT_FALSE(PartTerminalIds(silk).CheckTH(hole, &board.doc));
}

TEST_F(PartTerIDTest, CountsPerLayerAndKind)
{
    CPart part;
    AddPin(part, "1", CDPoint(0, 0));
    AddPin(part, "2", CDPoint(2, 0));
    part.NewLine(CDPoint(0, 0), CDPoint(2, 0), PartBoard::kTrack, 0)->SetLayerNo(PartBoard::kTop);
    part.NewVia(CVia(CDPoint(5, 0), 1, nullptr, 0x3));
    part.NewText(CText("hidden", CDPoint(0, 0), 0))->SetLayerNo(PartBoard::kTop);
    part.NewText(CText("shown", CDPoint(0, 0), 0))->SetLayerNo(PartBoard::kTop);
    POSITION pos = part.GetFirstTextPos();
    part.GetNextText(pos)->Disp(0);
    part.SetPartName("P");
    part.GetPartNameText()->SetLayerNo(PartBoard::kTop);
    part.GetRefNameText()->SetLayerNo(PartBoard::kTop); // empty: not counted

    EXPECT_EQ(PartTerminalIds(part).GetLayerCount(PartBoard::kTop, 0, 0), 2 + 1 + 1 + 1);
    EXPECT_EQ(PartTerminalIds(part).GetLayerCount(PartBoard::kTop, 0x1, 0), 2 + 1 + 1 + 1 + 1);
    EXPECT_EQ(PartTerminalIds(part).GetLayerCount(PartBoard::kTop, 0x1, ID_INPUT_LAND), 3);
    EXPECT_EQ(PartTerminalIds(part).GetLayerCount(PartBoard::kTop, 0x0, ID_INPUT_LAND), 2);
    EXPECT_EQ(PartTerminalIds(part).GetLayerCount(PartBoard::kTop, 0x10000, ID_INPUT_HOLE), 1);
    EXPECT_EQ(PartTerminalIds(part).GetLayerCount(PartBoard::kTermA, 0, ID_INPUT_TER), 2);
    EXPECT_EQ(PartTerminalIds(part).GetLayerCount(PartBoard::kTop, 0, ID_INPUT_LINE), 1);
    EXPECT_EQ(PartTerminalIds(part).GetLayerCount(PartBoard::kTop, 0, ID_INPUT_TEXT), 1);
    EXPECT_EQ(PartTerminalIds(part).GetLayerCount(PartBoard::kTop, 0, ID_INPUT_VIA), 0);
}

// --- The grouping against the plain routine ---

// A part of random copper crowded on a few millimetres: tracks (some hairlines), arcs (a few of
// huge radius passing through), pads of every shape, plain, long and square holes, vias, pours,
// copper texts, silk, and terminals on pads, on bare copper and on nothing, on both terminal layers.
std::unique_ptr<CPart> RandomPart(PartBoard& board, unsigned seed, bool otherSide)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto part = std::make_unique<CPart>();
    part->SetParent(otherSide ? &board.bottomSheet : &board.topSheet);
    if (otherSide)
        part->SetType(PART_OTHER_SIDE);
    const double area = 4.0 + unit(random) * 12.0;
    auto point = [&] { return CDPoint(unit(random) * area, unit(random) * area); };
    auto copper = [&] {
        return random() % 5 == 0 ? PartBoard::kSilkLineA
                                 : (random() % 2 ? PartBoard::kTop : PartBoard::kBottom);
    };
    const int holeLayer = otherSide ? PartBoard::kHoleB : PartBoard::kHoleA;
    const int items = 5 + static_cast<int>(random() % 60);
    std::vector<CDPoint> pads;
    for (int i = 0; i < items; ++i) {
        const CDPoint p = point();
        switch (random() % 10) {
        case 0:
        case 1: {
            const int turret = random() % 6 == 0 ? 0 : PartBoard::kTrack;
            const CDPoint q = random() % 3 == 0 && !pads.empty() ? pads[random() % pads.size()] : point();
            part->NewLine(p, q, turret, 0)->SetLayerNo(copper());
            break;
        }
        case 2: {
            const bool huge = random() % 6 == 0;
            const double radius = huge ? 1e5 * (1.0 + unit(random)) : 0.3 + unit(random) * 4.0;
            const double turn = unit(random) * kTwoPi;
            const CDPoint centre =
                huge ? CDPoint(p.x - radius * std::cos(turn), p.y - radius * std::sin(turn)) : p;
            const double start = huge ? turn - 1e-4 : unit(random) * kTwoPi;
            const double end = huge ? turn + 1e-4 * (1.0 + unit(random))
                                    : (random() % 4 == 0 ? start : unit(random) * kTwoPi);
            CArc arc(centre, radius, start, end, random() % 2 ? ARC_CW : 0,
                     random() % 5 == 0 ? 0 : PartBoard::kTrack);
            if (random() % 5 == 0)
                arc.SetArrow(100, -100);
            part->NewArc(arc)->SetLayerNo(copper());
            break;
        }
        case 3:
        case 4: {
            const int turrets[] = {PartBoard::kPad, PartBoard::kBigPad, PartBoard::kThermal, kSquarePad,
                                   kDonut};
            part->NewLand(p, turrets[random() % std::size(turrets)])->SetLayerNo(copper());
            pads.push_back(p);
            break;
        }
        case 5: {
            const int shape = static_cast<int>(random() % 3);
            const double angle = unit(random) * kPi;
            CHole* hole = shape == 0 ? part->NewHole(p, 0.8, true, 0.0, 0.0, 0.0)
                                     : part->NewHole(p, 0.8, false, 2.0, shape == 1 ? 0.4 : 0.1, angle);
            hole->SetLayerNo(random() % 6 == 0 ? (otherSide ? PartBoard::kHoleA : PartBoard::kHoleB)
                                               : holeLayer);
            pads.push_back(p);
            break;
        }
        case 6:
            part->NewVia(CVia(p, 1, nullptr, 0x3));
            pads.push_back(p);
            break;
        case 7: {
            const double side = 0.5 + unit(random) * 3.0;
            part->NewSur(testing_support::SquareSurface(p.x, p.y, p.x + side, p.y + side, PartBoard::kTrack))
                ->SetLayerNo(copper());
            break;
        }
        case 8:
            part->NewText(CText(random() % 2 ? "A1" : "GND", p, random() % 3 == 0 ? 0 : PartBoard::kTrack))
                ->SetLayerNo(copper());
            break;
        default: {
            // A terminal on a pad, or anywhere.
            const CDPoint at = !pads.empty() && random() % 3 ? pads[random() % pads.size()] : p;
            const std::string number = (random() % 4 == 0 ? "B" : "") + std::to_string(random() % 12);
            part->NewTer(at, CText(number, at, 0))
                ->SetLayerNo(random() % 4 == 0 ? PartBoard::kTermB : PartBoard::kTermA);
            break;
        }
        }
    }
    return part;
}

// Huge arcs about centres up to a millimetre apart, a fraction of a millimetre from each other,
// with arrows and dots, among small copper: some touch, most do not. Eight of them: the plain
// routine's contact test of two such arcs takes about a second in the checked build.
std::unique_ptr<CPart> HugeArcs(PartBoard& board)
{
    std::mt19937 random(21);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto part = std::make_unique<CPart>();
    part->SetParent(&board.topSheet);
    for (int k = 0; k < 8; ++k) {
        const CDPoint centre(unit(random) * (k % 3 ? 1e-3 : 1.0), unit(random) * 1e-3);
        const double start = unit(random) * kTwoPi, end = k % 4 ? unit(random) * kTwoPi : start;
        CArc arc(centre, 1e8 + k * (0.2 + 0.3 * unit(random)), start, end, k % 2 ? ARC_CW : 0,
                 PartBoard::kTrack);
        if (k % 5 == 0)
            arc.SetArrow(300, -100);
        part->NewArc(arc)->SetLayerNo(PartBoard::kTop);
    }
    for (int k = 0; k < 6; ++k) {
        const CDPoint p(1e8 + k * 2.0, 0.5);
        part->NewLand(p, PartBoard::kPad)->SetLayerNo(PartBoard::kTop);
        part->NewTer(p, CText(std::to_string(k + 1), p, 0))->SetLayerNo(PartBoard::kTermA);
    }
    return part;
}

// A few distinct items copied into the part again and again in random order: arcs of a turret
// nanometres wide, of 3 mm and of the track about two nearby centres, some with arrows and dots,
// some of many chords, among tracks, pads, vias and holes. Copies touch one another and the same
// neighbours.
std::unique_ptr<CPart> RandomCopiesPart(PartBoard& board, unsigned seed)
{
    using testing_support::kThinTurret;
    using testing_support::kWideTurret;
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    testing_support::AddArcTurrets(board, seed % 2 ? 3e-6 : 1e-4);
    auto part = std::make_unique<CPart>();
    part->SetParent(&board.topSheet);
    const int turrets[] = {kThinTurret, kWideTurret, PartBoard::kTrack, 0};
    const int arrows[] = {0, 0, 100, -100, 300};
    auto pick = [&](const auto& from) { return from[random() % std::size(from)]; };
    const CDPoint centres[] = {CDPoint(0, 0), CDPoint(unit(random) * 2.0, unit(random) * 1e-3)};
    std::vector<std::function<void(CPart&)>> items;
    const int kinds = 3 + static_cast<int>(random() % 8);
    for (int k = 0; k < kinds; ++k) {
        const CDPoint p(unit(random) * 8.0 - 4.0, unit(random) * 8.0 - 4.0);
        switch (random() % 7) {
        case 0:
        case 1:
        case 2: {
            CArc arc(pick(centres), random() % 4 == 0 ? 100.0 + unit(random) : 1.0 + unit(random) * 4.0,
                     unit(random) * kTwoPi, 0.0, random() % 2 ? ARC_CW : 0, pick(turrets));
            arc.SetEndAngle(random() % 3 == 0 ? arc.GetStartAngle() : unit(random) * kTwoPi);
            arc.SetArrow(pick(arrows), pick(arrows));
            items.push_back([arc](CPart& into) { into.NewArc(arc)->SetLayerNo(PartBoard::kTop); });
            break;
        }
        case 3: {
            const CDPoint q(p.x + unit(random) * 3.0, p.y + unit(random) * 3.0);
            const int turret = pick(turrets);
            items.push_back(
                [p, q, turret](CPart& into) { into.NewLine(p, q, turret, 0)->SetLayerNo(PartBoard::kTop); });
            break;
        }
        case 4:
            items.push_back(
                [p](CPart& into) { into.NewLand(p, PartBoard::kPad)->SetLayerNo(PartBoard::kTop); });
            break;
        case 5:
            items.push_back([p](CPart& into) { into.NewVia(CVia(p, 1, nullptr, 0x3)); });
            break;
        default:
            items.push_back([p](CPart& into) {
                into.NewHole(p, 0.8, true, 0.0, 0.0, 0.0)->SetLayerNo(PartBoard::kHoleA);
            });
            break;
        }
    }
    const int copies = 10 + static_cast<int>(random() % 50);
    for (int i = 0; i < copies; ++i)
        items[random() % items.size()](*part);
    part->NewTer(CDPoint(1, 0), CText("1", CDPoint(1, 0), 0))->SetLayerNo(PartBoard::kTermA);
    return part;
}

TEST_F(PartTerIDTest, GroupsEqualThePlainRoutineOnEveryPart)
{
    struct Case
    {
        std::string name;
        std::function<std::unique_ptr<CPart>(PartBoard&)> make;
        bool plane = false; // the bottom layer a plane
    };
    std::vector<Case> cases = {
        {"footprint", [](PartBoard& b) { return testing_support::ThroughHoleFootprint(b, 1); }},
        {"footprint, bottom plane", [](PartBoard& b) { return testing_support::ThroughHoleFootprint(b, 1); },
         true},
        {"library footprint",
         [](PartBoard& b) {
             auto part = std::make_unique<CPart>(testing_support::MakePart("R", "R1", 3.0));
             testing_support::OnBoard(*part, b.topSheet);
             return part;
         }},
        {"circles apart", [](PartBoard& b) { return testing_support::ConcentricCircles(b, 8, 1e8, 1.0); }},
        {"circles touching", [](PartBoard& b) { return testing_support::ConcentricCircles(b, 6, 1e8, 0.2); }},
        {"small circles", [](PartBoard& b) { return testing_support::ConcentricCircles(b, 12, 1.0, 0.26); }},
        // Only the outer circle's chords reach the inner circle.
        {"circles reached one way",
         [](PartBoard& b) { return testing_support::ConcentricCircles(b, 8, 1e8, 0.3); }},
        {"huge arcs about nearby centres", [](PartBoard& b) { return HugeArcs(b); }},
        {"thin-turret arcs beside 3 mm arcs",
         [](PartBoard& b) { return testing_support::ThinTurretArcs(b, 3, 3e-6, 1e3); }},
        {"0.1 µm arcs beside 3 mm arcs",
         [](PartBoard& b) { return testing_support::ThinTurretArcs(b, 3, 1e-4, 1e3); }},
        {"runs of concentric circles with arrows and dots",
         [](PartBoard& b) { return testing_support::RepeatedConcentricCircles(b, 4); }},
    };
    for (unsigned seed = 1; seed <= 150; ++seed)
        cases.push_back({"random " + std::to_string(seed),
                         [seed](PartBoard& b) { return RandomPart(b, seed, seed % 3 == 0); }, seed % 5 == 0});
    for (unsigned seed = 1; seed <= 60; ++seed)
        cases.push_back({"random copies " + std::to_string(seed),
                         [seed](PartBoard& b) { return RandomCopiesPart(b, seed); }, seed % 7 == 0});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PartBoard b;
        b.doc.turretTable[kSquarePad] = tagTURRET{TURRET_SQUARE, 1.2, 0.0};
        b.doc.turretTable[kDonut] = tagTURRET{TURRET_DONUT, 1.4, 0.6};
        if (c.plane) {
            b.doc.layerTypeWords[PartBoard::kBottom] |= 0x8;
            b.bottomSheet.SetType(b.bottomSheet.GetType() | 0x8);
        }
        std::unique_ptr<CPart> plain = c.make(b), fast = c.make(b);
        // Twice: the second run starts from the virtual terminals of the first.
        for (int run = 0; run < 2; ++run) {
            testing_support::PlainTerminalIds(*plain).ReCalcTerID(&b.doc);
            PartTerminalIds(*fast).ReCalcTerID(&b.doc);
            ASSERT_EQ(testing_support::TerminalIdResult(*fast), testing_support::TerminalIdResult(*plain))
                << "run " << run;
        }
    }
}

TEST_F(PartTerIDTest, RecordOfHugeConcentricCirclesReads)
{
    // Sixteen copper circles of 10^8 mm, 1 mm apart, in a record of about a kilobyte: each its own
    // group with a virtual terminal, as the plain routine finds.
    InstallQuarnHooks();
    std::unique_ptr<CPart> part = testing_support::ConcentricCircles(board, 16, 1e8, 1.0);
    CArchive out(CArchive::store);
    out.SetDocument(&board.doc);
    part->Serialize(out, 6);
    const std::vector<std::uint8_t> bytes = out.Data();
    EXPECT_LT(bytes.size(), 1200u);

    CArchive in(CArchive::load, bytes);
    in.SetDocument(&board.doc);
    CPart read;
    read.Serialize(in, 6);
    EXPECT_EQ(read.GetNetCount(), 16u);
    EXPECT_EQ(read.GetTerCount(), 16);
    std::vector<std::uint32_t> ids;
    for (POSITION pos = read.GetFirstArcPos(); pos;)
        ids.push_back(read.GetNextArc(pos)->GetID());
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));

    CPart plain(read);
    testing_support::PlainTerminalIds(plain).ReCalcTerID(&board.doc);
    EXPECT_EQ(testing_support::TerminalIdResult(read), testing_support::TerminalIdResult(plain));
}

// Five copies of a square of 10 m hatched by the track (55,556 fill lines each): the part's budget
// of fill lines fills the first three and leaves the last two without fill. In their middle a hole,
// or a via with a track from it below, that touches the fill alone.
std::unique_ptr<CPart> CopiesPastTheFillBudget(PartBoard& board, bool via)
{
    std::unique_ptr<CPart> part = testing_support::BoardPart(board);
    const double side = 1e4;
    const CSur sur = testing_support::PolygonSurface(
        {CDPoint(0, 0), CDPoint(side, 0), CDPoint(side, side), CDPoint(0, side)}, PartBoard::kTrack);
    for (int k = 0; k < 5; ++k)
        part->NewSur(sur)->SetLayerNo(PartBoard::kTop);
    const CDPoint middle(side / 2, side / 2);
    if (via) {
        part->NewVia(CVia(middle, 1, nullptr, 0x3));
        part->NewLine(middle, CDPoint(middle.x + 3, middle.y), PartBoard::kTrack, 0)
            ->SetLayerNo(PartBoard::kBottom);
    } else {
        part->NewHole(middle, 0.8, true, 0.0, 0.0, 0.0)->SetLayerNo(PartBoard::kHoleA);
    }
    testing_support::AddFirstTerminal(*part);
    return part;
}

TEST_F(PartTerIDTest, CopiesThatTheFillBudgetFillsApartGroupAsThePlainRoutine)
{
    // The copies alike but for their fill touch different items: the hole or via joins the group
    // of the filled ones, whichever copy asks first.
    for (const bool via : {false, true}) {
        SCOPED_TRACE(via ? "via" : "hole");
        PartBoard b;
        std::unique_ptr<CPart> plain = CopiesPastTheFillBudget(b, via),
                               fast = CopiesPastTheFillBudget(b, via);
        for (int run = 0; run < 2; ++run) {
            testing_support::PlainTerminalIds(*plain).ReCalcTerID(&b.doc);
            PartTerminalIds(*fast).ReCalcTerID(&b.doc);
            ASSERT_EQ(testing_support::TerminalIdResult(*fast), testing_support::TerminalIdResult(*plain))
                << "run " << run;
        }
        std::vector<int> lines;
        for (POSITION pos = fast->GetFirstSurPos(); pos;)
            lines.push_back(fast->GetNextSur(pos)->GetSurLineCount());
        EXPECT_EQ(lines, (std::vector<int>{55556, 55556, 55556, 0, 0}));
        EXPECT_EQ(fast->GetNetCount(), 1u);
    }
}

// --- Crafted records ---

// Records of numbers no board holds, read back through the part record and through the item text
// of the via and part sheet: no report of the sanitizers, and the groups the plain routine finds.
// The plain routine tests every fill line of a surface for every pair, which takes seconds in the
// checked build for the full count of circles: it judges a smaller count of the same geometry.
class CraftedRecordTest : public ::testing::TestWithParam<testing_support::CraftedPart>
{
protected:
    PartBoard board;

    CraftedRecordTest() { InstallQuarnHooks(); }

    // The part after a binary record round trip.
    std::unique_ptr<CPart> ThroughRecord(CPart& part)
    {
        return testing_support::ReadPartRecord(testing_support::PartRecordBytes(part, board.doc), board.doc);
    }

    // The part after an item-text round trip of a via and part sheet that holds it.
    std::unique_ptr<CPart> ThroughItemText(CPart& part)
    {
        CSheet from(0, 0x3, LAYER_MAX, &board.doc), to(0, 0x3, LAYER_MAX, &board.doc);
        from.SetSheetType(SHEET_BOARD_VIAPART);
        to.SetSheetType(SHEET_BOARD_VIAPART);
        from.NewPart(part);
        CArchive out(CArchive::store);
        out.SetDocument(&board.doc);
        SheetTextFormat(from).SerializeText(out);
        CArchive in(CArchive::load, out.Data());
        in.SetDocument(&board.doc);
        SheetTextFormat(to).SerializeText(in);
        POSITION pos = to.GetFirstPartPos();
        EXPECT_TRUE(pos);
        auto read = pos ? std::make_unique<CPart>(*to.GetNextPart(pos)) : std::make_unique<CPart>();
        testing_support::OnBoard(*read, board.topSheet);
        return read;
    }
};

TEST_P(CraftedRecordTest, ReadsWithTheGroupsOfThePlainRoutine)
{
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full count" : "count the plain routine judges");
        std::unique_ptr<CPart> part = GetParam().make(board, full);
        std::unique_ptr<CPart> reads[] = {ThroughRecord(*part), ThroughItemText(*part)};
        for (std::unique_ptr<CPart>& read : reads) {
            read->GetBoundingRect();
            if (!full || GetParam().plainAtFullCount) {
                EXPECT_EQ(testing_support::TerminalIdResult(*read),
                          testing_support::PlainTerminalIdResult(*read, &board.doc));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Records, CraftedRecordTest, ::testing::ValuesIn(testing_support::CraftedParts()),
                         [](const ::testing::TestParamInfo<testing_support::CraftedPart>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
