// A surface's contact test while a fill-line scope lives (the fill lines found in the hatch's frame)
// against the plain test that walks every fill line: the shapes that made the plain test slow at
// small sizes, random surfaces at every hatch angle beside random copper of thin and wide turrets,
// and numbers no board holds; then whole parts of such shapes read through their record, against
// the plain terminal-id routine.

#include "model/items/FillLineScope.h"

#include "model/geometry/Angles.h"
#include "model/items/Arc.h"
#include "model/items/FillLineIndex.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/PartTerminalIds.h"
#include "model/items/Sur.h"
#include "model/items/SurFill.h"
#include "model/items/Text.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetTextFormat.h"
#include "model/startup/Startup.h"
#include "platform/Archive.h"
#include "tests/support/BoardItems.h"
#include "tests/support/ExtremeParts.h"
#include "tests/support/PartBoard.h"
#include "tests/support/PartRecord.h"
#include "tests/support/PlainTerminalIds.h"
#include "tests/support/SurfaceParts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// A namespace of its own: the unity build puts this file beside others with names of their own.
namespace fill_line_scope_test {

using testing_support::PartBoard;
using testing_support::PolygonSurface;

// Turrets beside those of the part board: a hairline's width, a few nanometres, a wide round one, a
// square pad, a donut, a negative width.
constexpr int kThin = 7, kNano = 8, kWide = 9, kSquare = 10, kDonut = 11, kNegative = 12;
constexpr int kTurrets[] = {0, PartBoard::kPad, PartBoard::kTrack, PartBoard::kThermal, kThin, kNano,
                            kWide, kSquare, kDonut, kNegative};

void AddTurrets(PartBoard& board)
{
    board.doc.turretTable[kThin] = tagTURRET{TURRET_ROUND, 1e-4, 0.0};
    board.doc.turretTable[kNano] = tagTURRET{TURRET_ROUND, 3e-9, 0.0};
    board.doc.turretTable[kWide] = tagTURRET{TURRET_ROUND, 2.5, 0.0};
    board.doc.turretTable[kSquare] = tagTURRET{TURRET_SQUARE, 1.2, 0.0};
    board.doc.turretTable[kDonut] = tagTURRET{TURRET_DONUT, 1.4, 0.6};
    board.doc.turretTable[kNegative] = tagTURRET{TURRET_ROUND, -0.3, 0.0};
}

class FillLineScopeTest : public ::testing::Test
{
protected:
    FillLineScopeTest() { AddTurrets(board); }

    PartBoard board;

    // A filled surface of the polygon on the board.
    std::unique_ptr<CSur> Surface(const std::vector<CDPoint>& points, int turret, double angle,
                                  const std::vector<CDPoint>& window = {})
    {
        auto sur = std::make_unique<CSur>(PolygonSurface(points, turret, angle));
        if (!window.empty())
            sur->NewWindow(PolygonSurface(window, turret, angle));
        testing_support::OnBoard(*sur, board.topSheet);
        sur->SetAngle(angle);
        sur->MakeSurLine(true);
        return sur;
    }

    template <class T> std::unique_ptr<CItemBase> On(std::unique_ptr<T> item)
    {
        testing_support::OnBoard(*item, board.topSheet);
        return item;
    }

    // The surface's test of each item with a scope, against the walk of every fill line; both ways
    // round where the item asks the surface too. The number of items that touch.
    static int ExpectPlain(CSur& sur, const std::vector<std::unique_ptr<CItemBase>>& owned,
                           const std::vector<CItemBase*>& more = {})
    {
        std::vector<CItemBase*> items = more;
        for (const auto& item : owned)
            items.push_back(item.get());
        std::vector<int> plain;
        for (CItemBase* item : items)
            plain.push_back(sur.CheckShort(item));
        const FillLineScope scope;
        int touching = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE("item " + std::to_string(i) + " kind " + std::to_string(items[i]->GetKind()));
            EXPECT_EQ(sur.CheckShort(items[i]), plain[i]);
            EXPECT_EQ(items[i]->CheckShort(&sur), [&] {
                const FillLineScope inner; // adds nothing: the outer scope serves
                return items[i]->CheckShort(&sur);
            }());
            touching += plain[i];
        }
        return touching;
    }
};

std::vector<CDPoint> Square(double x0, double y0, double x1, double y1)
{
    return {CDPoint(x0, y0), CDPoint(x1, y0), CDPoint(x1, y1), CDPoint(x0, y1)};
}

TEST_F(FillLineScopeTest, TrianglesAlongAStripTouchOnlyAcrossIt)
{
    // Two triangles of a 20 mm square on either side of a strip along the diagonal, hatched along
    // it: they touch when the strip is narrower than their fill lines' reach.
    for (const int turret : {0, PartBoard::kTrack, kThin, kSquare, kWide})
        for (const double gap : {1.0, 0.3, 0.05, 0.0})
            for (const double angle : {0.75 * kPi, 0.25 * kPi, 0.0, 0.3}) {
                SCOPED_TRACE("turret " + std::to_string(turret) + " gap " + std::to_string(gap) + " angle " +
                             std::to_string(angle));
                const double side = 20.0, d = gap / std::sqrt(2.0);
                auto a = Surface({CDPoint(0, 0), CDPoint(side - d, 0), CDPoint(0, side - d)}, turret, angle);
                std::vector<std::unique_ptr<CItemBase>> items;
                items.push_back(Surface({CDPoint(side, side), CDPoint(d, side), CDPoint(side, d)}, turret, angle));
                // A track along the strip, and one across it.
                items.push_back(On(std::make_unique<CLine>(CDPoint(side, 0), CDPoint(0, side), 0, 0)));
                items.push_back(
                    On(std::make_unique<CLine>(CDPoint(5, 5), CDPoint(15, 15), PartBoard::kTrack, 0)));
                ExpectPlain(*a, items);
            }
}

TEST_F(FillLineScopeTest, ArcsWhoseRectanglesSpanTheSurface)
{
    // Circles and three-quarter arcs about a 20 mm surface, from twice its side to 1e150 mm; then
    // arcs that cross its edge, run inside it, or pass through its window.
    auto sur = Surface(Square(0, 0, 20, 20), 0, 0.0, Square(8, 8, 12, 12));
    std::vector<std::unique_ptr<CItemBase>> items;
    for (double r = 40.0; r < 1e151; r *= 50.0)
        for (const double end : {0.0, 1.5 * kPi})
            items.push_back(On(std::make_unique<CArc>(CDPoint(10, 10), r, 0.0, end, 0, PartBoard::kTrack)));
    for (const double r : {1.0, 1.9, 2.05, 2.3, 9.9, 10.0, 10.02, 14.2, 14.5})
        for (const double start : {0.0, 0.8, 2.0})
            items.push_back(On(std::make_unique<CArc>(CDPoint(10, 10), r, start, start + 1.0, 0, 0)));
    // Arcs about a centre outside, their sweep turned towards it or away from it.
    for (const double start : {0.0, 0.5 * kPi, kPi, 1.5 * kPi})
        items.push_back(On(std::make_unique<CArc>(CDPoint(-5, 10), 5.02, start, start + 0.5 * kPi, ARC_CW,
                                                  PartBoard::kTrack)));
    // Arrows and dots on the ends of an arc just outside.
    auto marked = std::make_unique<CArc>(CDPoint(30, 10), 9.5, 0.5 * kPi, 1.5 * kPi, 0, PartBoard::kTrack);
    marked->SetArrow(100, -100);
    items.push_back(On(std::move(marked)));
    const int touching = ExpectPlain(*sur, items);
    EXPECT_GT(touching, 0);
    EXPECT_LT(touching, static_cast<int>(items.size()));
}

TEST_F(FillLineScopeTest, SmallCirclesOnASurfaceTurnedBy45Degrees)
{
    auto sur = Surface(Square(0, 0, 20, 20), 0, 0.25 * kPi, Square(9, 9, 11, 11));
    std::vector<std::unique_ptr<CItemBase>> items;
    for (int k = 0; k < 40; ++k)
        items.push_back(
            On(std::make_unique<CArc>(CDPoint(6 + 0.2 * k, 10 + 0.013 * k), 0.1, 0.0, 0.0, 0, PartBoard::kTrack)));
    const int touching = ExpectPlain(*sur, items);
    EXPECT_GT(touching, 0);
    EXPECT_LT(touching, static_cast<int>(items.size()));
}

TEST_F(FillLineScopeTest, SquarePadsOffTheEndsOfSquareFillLines)
{
    // Square pads reach farthest at their corners: pads of every turret about the ends of the fill
    // lines of a surface of square pads, along and across its hatch, hatched straight and turned.
    for (const double angle : {0.0, 0.25 * kPi, 0.6}) {
        SCOPED_TRACE("angle " + std::to_string(angle));
        auto sur = Surface(Square(0, 0, 6, 6), kSquare, angle);
        std::vector<std::unique_ptr<CItemBase>> items;
        int lines = 0;
        for (POSITION pos = sur->GetFirstSurLinePos(); pos && lines < 3; ++lines) {
            CLine& line = *sur->GetNextSurLine(pos);
            const CDPoint s = line.GetStartPoint(), e = line.GetEndPoint();
            const double length = s.GetLength(e);
            const double ux = (e.x - s.x) / length, uy = (e.y - s.y) / length;
            for (const double a : {0.3, 0.7, 1.0, 1.15, 1.3, 1.6})
                for (const double b : {-1.6, -1.15, -0.7, 0.0, 0.7, 1.15, 1.6})
                    for (const int turret : {kSquare, PartBoard::kPad, 0}) {
                        const CDPoint q(e.x + ux * a - uy * b, e.y + uy * a + ux * b);
                        items.push_back(On(std::make_unique<CLand>(q, turret)));
                        items.push_back(On(std::make_unique<CLine>(q, CDPoint(q.x + 0.3, q.y + 0.3), turret, 0)));
                    }
        }
        const int touching = ExpectPlain(*sur, items);
        EXPECT_GT(touching, 0);
        EXPECT_LT(touching, static_cast<int>(items.size()));
    }
}

TEST_F(FillLineScopeTest, AFillMadeAgainWhileAScopeLivesIsIndexedAgain)
{
    // A wiring layer listed twice makes its surfaces' fill again between two floods.
    auto sur = Surface(Square(0, 0, 10, 10), 0, 0.3);
    std::vector<std::unique_ptr<CItemBase>> items;
    for (int k = 0; k < 20; ++k)
        items.push_back(On(std::make_unique<CLand>(CDPoint(0.5 * k, 5.0 + 0.01 * k), PartBoard::kPad)));
    std::vector<int> fast;
    {
        const FillLineScope scope;
        for (const auto& item : items)
            sur->CheckShort(item.get());
        sur->SetTurretNo(kWide, true);
        for (const auto& item : items)
            fast.push_back(sur->CheckShort(item.get()));
    }
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(fast[i], sur->CheckShort(items[i].get())) << "item " << i;
}

TEST_F(FillLineScopeTest, AnIndexKeptFromAnEarlierScopeServesOnlyTheLinesAsTheyStand)
{
    // The surface keeps the index of its fill lines from one scope to the next (a part's terminal
    // ids made again): it serves while they stay, and is made again when they move or when the
    // entry of their turret changes under them (a wider one reaches the lands in its window).
    auto sur = Surface(Square(0, 0, 10, 10), kThin, 0.0, Square(4, 4, 6, 6));
    std::vector<std::unique_ptr<CItemBase>> items;
    for (int k = 0; k < 8; ++k) {
        items.push_back(On(std::make_unique<CLand>(CDPoint(4.3, 4.2 + 0.2 * k), kThin)));
        items.push_back(On(std::make_unique<CLand>(CDPoint(5.0, 4.2 + 0.2 * k), kThin)));
        items.push_back(On(std::make_unique<CLand>(CDPoint(0.5 + k, 2.0 + 0.01 * k), PartBoard::kPad)));
    }
    const auto fast = [&] {
        const FillLineScope scope;
        std::vector<int> touching;
        for (const auto& item : items)
            touching.push_back(sur->CheckShort(item.get()));
        return touching;
    };
    const auto plain = [&] {
        std::vector<int> touching;
        for (const auto& item : items)
            touching.push_back(sur->CheckShort(item.get()));
        return touching;
    };
    EXPECT_EQ(fast(), plain());
    const FillLineIndex* kept = sur->GetFillLineIndex();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(fast(), plain());
    EXPECT_EQ(sur->GetFillLineIndex(), kept) << "kept while the lines stay";

    sur->Offset(CDPoint(0.37, 0.21));
    EXPECT_EQ(fast(), plain()) << "moved";

    sur->Offset(CDPoint(-0.37, -0.21));
    const std::vector<int> narrow = plain();
    EXPECT_EQ(fast(), narrow);
    board.doc.turretTable[kThin] = tagTURRET{TURRET_ROUND, 0.8, 0.0};
    for (POSITION pos = sur->GetFirstSurLinePos(); pos;)
        sur->GetNextSurLine(pos)->RefreshBoardEntry();
    const std::vector<int> wide = plain();
    EXPECT_NE(wide, narrow) << "the wider lines reach the lands beside the surface";
    EXPECT_EQ(fast(), wide) << "widened";
}

// --- Random rounds ---

struct Random
{
    std::mt19937 engine;
    double Unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine); }
    double In(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    unsigned Below(unsigned n) { return static_cast<unsigned>(engine() % n); }
    int Turret() { return kTurrets[Below(std::size(kTurrets))]; }
    CDPoint Point(double area) { return CDPoint(In(-2.0, area + 2.0), In(-2.0, area + 2.0)); }
};

// A random outline: a triangle, a convex or concave polygon, or one that crosses itself.
std::vector<CDPoint> RandomOutline(Random& random, double area)
{
    std::vector<CDPoint> points;
    const int corners = 3 + static_cast<int>(random.Below(6));
    const CDPoint middle(area / 2, area / 2);
    const bool crossing = random.Below(5) == 0;
    for (int k = 0; k < corners; ++k) {
        const double a = crossing ? random.In(0.0, kTwoPi) : kTwoPi * (k + random.In(0.0, 0.8)) / corners;
        const double r = random.In(0.2, 0.5) * area;
        points.emplace_back(middle.x + r * std::cos(a), middle.y + r * std::sin(a));
    }
    return points;
}

double RandomAngle(Random& random)
{
    const double special[] = {0.0, 0.25 * kPi, 0.5 * kPi, 0.75 * kPi, kPi, 1.5 * kPi};
    return random.Below(3) == 0 ? special[random.Below(std::size(special))] : random.In(0.0, kTwoPi);
}

TEST_F(FillLineScopeTest, RandomCopperBesideRandomSurfacesAtEveryAngle)
{
    int touching = 0, tested = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Random random{std::mt19937(seed)};
        const double area = random.In(2.0, 10.0);
        std::vector<CDPoint> window;
        if (random.Below(3) == 0) {
            const double a = area * 0.4, b = area * random.In(0.45, 0.6);
            window = Square(a, a, b, b);
        }
        auto sur = Surface(RandomOutline(random, area), random.Turret(), RandomAngle(random), window);
        std::vector<std::unique_ptr<CItemBase>> items;
        for (int i = 0; i < 40; ++i) {
            const CDPoint p = random.Point(area);
            switch (random.Below(7)) {
            case 0:
            case 1: {
                auto line = std::make_unique<CLine>(
                    p, random.Below(3) == 0 ? CDPoint(p.x + random.In(-0.5, 0.5), p.y) : random.Point(area),
                    random.Turret(), 0);
                if (random.Below(6) == 0)
                    line->SetArrow(static_cast<int>(random.Below(300)), -static_cast<int>(random.Below(300)));
                items.push_back(On(std::move(line)));
                break;
            }
            case 2: {
                const bool huge = random.Below(5) == 0;
                const double radius = huge ? std::pow(10.0, random.In(3.0, 150.0)) : random.In(0.05, area);
                const double start = random.In(0.0, kTwoPi);
                const double end = random.Below(4) == 0 ? start : random.In(0.0, kTwoPi);
                // A huge arc passes through p.
                const CDPoint centre = huge ? CDPoint(p.x - radius * std::cos(start + 0.1),
                                                      p.y - radius * std::sin(start + 0.1))
                                            : p;
                auto arc = std::make_unique<CArc>(centre, radius, start, huge ? start + 0.2 : end,
                                                  random.Below(2) ? ARC_CW : 0, random.Turret());
                if (random.Below(5) == 0)
                    arc->SetArrow(static_cast<int>(random.Below(400)), -static_cast<int>(random.Below(400)));
                items.push_back(On(std::move(arc)));
                break;
            }
            case 3:
                items.push_back(On(std::make_unique<CLand>(p, random.Turret())));
                break;
            case 4: {
                const int shape = static_cast<int>(random.Below(3));
                items.push_back(On(shape == 0 ? std::make_unique<CHole>(p, random.In(0.1, 1.5), true, 0.0, 0.0, 0.0)
                                              : std::make_unique<CHole>(p, random.In(0.1, 1.0), false,
                                                                        random.In(0.5, 3.0), shape == 1 ? 0.4 : 0.1,
                                                                        random.In(0.0, kPi))));
                break;
            }
            case 5: {
                const double side = random.In(0.3, area / 2);
                items.push_back(Surface({p, CDPoint(p.x + side, p.y + random.In(-0.2, 0.2) * side),
                                         CDPoint(p.x + random.In(0.0, 1.0) * side, p.y + side)},
                                        random.Turret(), RandomAngle(random)));
                break;
            }
            default:
                items.push_back(On(std::make_unique<CText>("A1", p, random.Turret())));
                break;
            }
        }
        // Items that graze a fill line: beside a point of one, across the hatch, about as far as
        // the two reaches.
        std::vector<CLine*> fill;
        for (POSITION pos = sur->GetFirstSurLinePos(); pos;)
            fill.push_back(sur->GetNextSurLine(pos));
        for (int i = 0; i < 30 && !fill.empty(); ++i) {
            CLine& line = *fill[random.Below(static_cast<unsigned>(fill.size()))];
            const CDPoint s = line.GetStartPoint(), e = line.GetEndPoint();
            const double length = s.GetLength(e), t = random.In(-0.1, 1.1);
            const double ux = length > 0 ? (e.x - s.x) / length : 1.0, uy = length > 0 ? (e.y - s.y) / length : 0.0;
            const double d = random.In(0.0, 2.0) * random.In(0.0, 1.2) * (random.Below(2) ? 1 : -1);
            const CDPoint q(s.x + t * (e.x - s.x) - uy * d, s.y + t * (e.y - s.y) + ux * d);
            const double along = random.In(0.0, 0.6);
            switch (random.Below(4)) {
            case 0:
                items.push_back(On(std::make_unique<CLand>(q, random.Turret())));
                break;
            case 1:
                items.push_back(On(std::make_unique<CLine>(
                    q, CDPoint(q.x + ux * along + random.In(-0.01, 0.01), q.y + uy * along), random.Turret(), 0)));
                break;
            case 2: {
                const double r = random.Below(2) ? random.In(0.05, 1.0) : random.In(10.0, 1e4);
                const double side = d >= 0 ? 1.0 : -1.0, a = std::atan2(ux * side, -uy * side);
                const CDPoint c(q.x - uy * side * r, q.y + ux * side * r);
                const double start = random.Below(2) ? a + random.In(-0.3, 0.3) : random.In(0.0, kTwoPi);
                items.push_back(On(std::make_unique<CArc>(c, r, start, start + random.In(0.0, 2.0),
                                                          random.Below(2) ? ARC_CW : 0, random.Turret())));
                break;
            }
            default:
                items.push_back(On(std::make_unique<CHole>(q, random.In(0.01, 0.5), true, 0.0, 0.0, 0.0)));
                break;
            }
        }
        touching += ExpectPlain(*sur, items);
        tested += static_cast<int>(items.size());
        // The hit test of points about the fill lines, as a terminal's claim asks it.
        std::vector<bool> plain;
        std::vector<CDPoint> points;
        for (int i = 0; i < 60 && !fill.empty(); ++i) {
            CLine& line = *fill[random.Below(static_cast<unsigned>(fill.size()))];
            const CDPoint s = line.GetStartPoint(), e = line.GetEndPoint();
            const double t = random.In(-0.1, 1.1), d = random.In(-0.1, 0.1) * random.In(0.0, 1.0);
            points.emplace_back(s.x + t * (e.x - s.x) + random.In(-1.0, 1.0) * d, s.y + t * (e.y - s.y) + d);
            plain.push_back(sur->CheckPoint(points.back(), false));
        }
        const FillLineScope scope;
        for (std::size_t i = 0; i < points.size(); ++i)
            EXPECT_EQ(sur->CheckPoint(points[i], false), plain[i]) << "point " << i;
    }
    // Both answers are common.
    EXPECT_GT(touching, tested / 10);
    EXPECT_LT(touching, tested * 9 / 10);
}

TEST_F(FillLineScopeTest, NumbersNoBoardHolds)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    std::vector<std::unique_ptr<CSur>> surfaces;
    surfaces.push_back(Surface(Square(0, 0, 10, 10), 0, 0.3));
    surfaces.push_back(Surface(Square(0, 0, 10, 10), PartBoard::kTrack, 0.0));
    for (const double v : {nan, inf, -inf, 1e305}) {
        surfaces.push_back(Surface({CDPoint(0, 0), CDPoint(v, 1), CDPoint(3, 5)}, 0, 0.0));
        surfaces.push_back(Surface({CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 10), CDPoint(0, 10)}, 0, v));
    }
    for (const auto& sur : surfaces) {
        std::vector<std::unique_ptr<CItemBase>> items;
        for (const double v : {nan, inf, -inf, 1e305, -1e-300}) {
            items.push_back(On(std::make_unique<CLine>(CDPoint(v, 5), CDPoint(5, 5), 0, 0)));
            items.push_back(On(std::make_unique<CLine>(CDPoint(-v, 2), CDPoint(v, 2), PartBoard::kTrack, 0)));
            items.push_back(On(std::make_unique<CArc>(CDPoint(5, 5), v, 0.0, 0.0, 0, 0)));
            items.push_back(On(std::make_unique<CArc>(CDPoint(v, 5), 3.0, 0.0, 1.0, 0, 0)));
            items.push_back(On(std::make_unique<CArc>(CDPoint(5, 5), 3.0, v, 1.0, 0, 0)));
            items.push_back(On(std::make_unique<CLand>(CDPoint(5, v), PartBoard::kPad)));
            items.push_back(On(std::make_unique<CHole>(CDPoint(v, 5), 0.8, true, 0.0, 0.0, 0.0)));
            items.push_back(On(std::make_unique<CHole>(CDPoint(5, 5), v, false, 2.0, 0.1, 0.5)));
            items.push_back(Surface({CDPoint(4, 4), CDPoint(v, 4), CDPoint(6, 6)}, 0, 0.0));
        }
        // Circles past the range whose squares stay finite, judged on their circles: far from the
        // surface, or passing through it from a centre far off (with a dot and an arrow).
        const double largest = std::numeric_limits<double>::max();
        for (const auto& [centre, radius] : {std::pair{CDPoint(5, 5), 1e200}, std::pair{CDPoint(5, 5), -1e200},
                                             std::pair{CDPoint(5, 5), largest}, std::pair{CDPoint(-1e200, 5), 1e200},
                                             std::pair{CDPoint(-1e300, 5), -1e300},
                                             std::pair{CDPoint(5, -1e160), 1e160}}) {
            auto circle = std::make_unique<CArc>(centre, radius, 0.0, 0.0, 0, PartBoard::kTrack);
            circle->SetArrow(-100, 300);
            items.push_back(On(std::move(circle)));
            items.push_back(On(std::make_unique<CArc>(centre, radius, 0.5 * kPi, kPi, 0, 0)));
        }
        // Negative radii (the points a half turn on): rings through the surface and about it, with
        // marks, whole and in part; and widths.
        items.push_back(On(std::make_unique<CArc>(CDPoint(5, 5), -3.0, 0.0, 0.0, 0, 0)));
        for (const auto& [centre, radius] : {std::pair{CDPoint(5, 5), -6.0}, std::pair{CDPoint(5, 5), -30.0},
                                             std::pair{CDPoint(-1, 1), -8.0}, std::pair{CDPoint(-1, 1), -0.1}}) {
            auto circle = std::make_unique<CArc>(centre, radius, 0.0, 0.0, ARC_CW, PartBoard::kTrack);
            circle->SetArrow(-100, 300);
            items.push_back(On(std::move(circle)));
            items.push_back(On(std::make_unique<CArc>(centre, radius, 0.25 * kPi, 1.5 * kPi, 0, PartBoard::kTrack)));
        }
        items.push_back(On(std::make_unique<CArc>(CDPoint(5, 5), 0.0, 0.0, 0.0, 0, PartBoard::kTrack)));
        items.push_back(On(std::make_unique<CLine>(CDPoint(1, 1), CDPoint(9, 9), kNegative, 0)));
        items.push_back(On(std::make_unique<CLand>(CDPoint(5, 5), kNegative)));
        std::vector<CItemBase*> others;
        for (const auto& other : surfaces)
            if (other != sur)
                others.push_back(other.get());
        ExpectPlain(*sur, items, others);
    }
}

// --- Arcs and lines across the rows of a hatch ---

// The hatch angles of the row tests: along the axes, the diagonal and odd ones.
constexpr double kRowAngles[] = {0.0, 0.25 * kPi, 0.5 * kPi, 0.58, 2.0};

// The fill lines that Find offers for the item (none answering that it touches).
int Offered(CSur& sur, CItemBase& item)
{
    const FillLineScope scope;
    int offered = 0;
    bool found = false;
    FillLineScope::Find(sur, item, [&](CLine&) { return ++offered, false; }, found);
    return offered;
}

// The fill lines' offset across the hatch (along its normal), in order, each once.
std::vector<double> RowOffsets(CSur& sur, double angle)
{
    std::vector<double> rows;
    for (POSITION pos = sur.GetFirstSurLinePos(); pos;) {
        const CDPoint& s = sur.GetNextSurLine(pos)->GetStartPoint();
        rows.push_back(s.y * std::cos(angle) - s.x * std::sin(angle));
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end(), [](double a, double b) { return std::fabs(a - b) < 1e-6; }),
               rows.end());
    return rows;
}

TEST_F(FillLineScopeTest, ArcsWhoseCircleCrossesTheRowsBesideTheirStroke)
{
    // A 30 mm square and arcs of its side about a corner: the half turn towards the square crosses
    // every row, the half turn away from it none, though its circle crosses them all. Only the rows
    // by the arc's ends are offered for the second, at every hatch angle and either way round.
    for (const double angle : kRowAngles)
        for (const int turret : {PartBoard::kTrack, kThin, kWide}) {
            SCOPED_TRACE("angle " + std::to_string(angle) + " turret " + std::to_string(turret));
            auto sur = Surface(Square(0, 0, 30, 30), turret, angle);
            ASSERT_GT(sur->GetSurLineCount(), 10);
            std::vector<std::unique_ptr<CItemBase>> items;
            for (const double r : {30.0, 29.0, 15.0, 30.05, 42.4})
                for (const int type : {0, static_cast<int>(ARC_CW)})
                    for (const int arcTurret : {0, PartBoard::kTrack, PartBoard::kBigPad}) {
                        auto arc = std::make_unique<CArc>(CDPoint(0, 0), r, 0.0, kPi, type, arcTurret);
                        if (type == ARC_CW) {
                            EXPECT_LE(Offered(*sur, *arc), 16) << "radius " << r;
                        }
                        items.push_back(On(std::move(arc)));
                    }
            const int touching = ExpectPlain(*sur, items);
            EXPECT_GT(touching, 0);
            EXPECT_LT(touching, static_cast<int>(items.size()));
        }
}

TEST_F(FillLineScopeTest, ArcsAndLinesAlongTheRows)
{
    // Along the rows of a hairline hatch (gaps between them) and of a solid one: an arc of huge radius
    // tangent to a row's middle, or to the middle of the gap after it, and a line in that gap;
    // arcs of huge radius crossing the rows; an arc tangent to the outline from outside.
    for (const double angle : kRowAngles)
        for (const int turret : {0, kNano, kThin, PartBoard::kTrack}) {
            SCOPED_TRACE("angle " + std::to_string(angle) + " turret " + std::to_string(turret));
            auto sur = Surface(Square(0, 0, 12, 12), turret, angle);
            const std::vector<double> rows = RowOffsets(*sur, angle);
            ASSERT_GT(rows.size(), 10u);
            const CDPoint along(std::cos(angle), std::sin(angle)), across(-std::sin(angle), std::cos(angle));
            const CDPoint middle(6, 6);
            const double m = middle.y * across.y + middle.x * across.x;
            std::vector<std::unique_ptr<CItemBase>> items;
            for (std::size_t k = rows.size() / 2; k < rows.size() / 2 + 2; ++k)
                for (const double offset : {rows[k], 0.5 * (rows[k] + rows[k + 1]), rows[k] + 0.03}) {
                    // The point of the middle's line along the hatch at this offset across it.
                    const CDPoint q(middle.x + (offset - m) * across.x, middle.y + (offset - m) * across.y);
                    for (const double radius : {1e5, 1e9}) {
                        const CDPoint centre(q.x + radius * across.x, q.y + radius * across.y);
                        const double towards = std::atan2(-across.y, -across.x);
                        for (const double half : {1e-6, 1e-4})
                            items.push_back(On(std::make_unique<CArc>(centre, radius, towards - half, towards + half,
                                                                      0, 0)));
                    }
                    items.push_back(On(std::make_unique<CLine>(CDPoint(q.x - 3 * along.x, q.y - 3 * along.y),
                                                               CDPoint(q.x + 3 * along.x, q.y + 3 * along.y), 0, 0)));
                }
            for (const double radius : {1e4, 1e7}) {
                // Across the rows through the middle, and beside the outline's corner outside.
                const double start = angle + 0.3;
                items.push_back(On(std::make_unique<CArc>(
                    CDPoint(middle.x - radius * std::cos(start), middle.y - radius * std::sin(start)), radius,
                    start - 1e-3, start + 1e-3, 0, PartBoard::kTrack)));
                items.push_back(On(std::make_unique<CArc>(CDPoint(12.3 - radius, -0.3), radius, -1e-3, 1e-3, ARC_CW,
                                                          PartBoard::kTrack)));
            }
            const int touching = ExpectPlain(*sur, items);
            EXPECT_GT(touching, 0);
            EXPECT_LT(touching, static_cast<int>(items.size()));
        }
}

TEST_F(FillLineScopeTest, RandomArcsWhoseCirclesCrossTheFill)
{
    // Arcs whose circles pass through a random point of the surface, with a random sweep that holds
    // that point or not, of every size and turret, against the walk of every fill line.
    int touching = 0, tested = 0;
    for (unsigned seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Random random{std::mt19937(seed)};
        const double area = random.In(4.0, 12.0);
        const double angle = random.Below(2) ? kRowAngles[random.Below(std::size(kRowAngles))] : random.In(0.0, kPi);
        auto sur = Surface(RandomOutline(random, area), random.Turret(), angle);
        std::vector<std::unique_ptr<CItemBase>> items;
        for (int i = 0; i < 40; ++i) {
            const CDPoint p = random.Point(area);
            const double radius = std::pow(10.0, random.In(-0.5, 7.0));
            const double through = random.In(0.0, kTwoPi);
            const CDPoint centre(p.x - radius * std::cos(through), p.y - radius * std::sin(through));
            const double start = through + random.In(-kPi, kPi);
            const double sweep = std::min(kTwoPi - 0.01, random.In(0.0, 4.0 / std::max(1.0, radius)) * random.In(0.0, 6.0));
            auto arc = std::make_unique<CArc>(centre, radius, start, start + sweep, random.Below(2) ? ARC_CW : 0,
                                              random.Turret());
            if (random.Below(6) == 0)
                arc->SetArrow(static_cast<int>(random.Below(300)), -static_cast<int>(random.Below(300)));
            items.push_back(On(std::move(arc)));
        }
        touching += ExpectPlain(*sur, items);
        tested += static_cast<int>(items.size());
    }
    EXPECT_GT(touching, tested / 10);
    EXPECT_LT(touching, tested - tested / 10);
}

// --- Lines of far ends ---

// The fill lines' search of a line or arc against the walk of every fill line (the outline apart:
// a line across a surface mostly touches its outline first). Whether one touches.
int ExpectFillPlain(CSur& sur, CItemBase& item)
{
    int plain = 0;
    for (POSITION pos = sur.GetFirstSurLinePos(); pos && !plain;)
        plain = sur.GetNextSurLine(pos)->CheckShort(&item) != 0 ? 1 : 0;
    const FillLineScope scope;
    bool found = false;
    EXPECT_TRUE(FillLineScope::Find(
        sur, item, [&](CLine& fill) { return fill.CheckShort(&item) != 0; }, found));
    EXPECT_EQ(found ? 1 : 0, plain);
    return plain;
}

// The numbers of an end that no shape bounds, and those about a surface near the origin.
constexpr double kFarValues[] = {1e308,
                                 -1e308,
                                 std::numeric_limits<double>::max(),
                                 -std::numeric_limits<double>::max(),
                                 std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN(),
                                 1e301,
                                 -3e304};

TEST_F(FillLineScopeTest, LinesOfFarEndsAcrossTheFill)
{
    // Lines with an end, or a number of an end, beyond 1e300 (where the test's own arithmetic
    // overflows or rounds by more than the board) across surfaces of every hatch angle: the
    // search finds contact where the walk of every fill line does, and nowhere else.
    const double angles[] = {0.0, 0.25 * kPi, 0.5 * kPi, kPi, 0.58, 2.0, 0.75 * kPi};
    int touching = 0, tested = 0;
    for (unsigned seed = 1; seed <= 28; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Random random{std::mt19937(seed)};
        const double area = random.In(4.0, 12.0);
        auto sur = Surface(RandomOutline(random, area), random.Turret(), angles[seed % std::size(angles)]);
        const auto number = [&] {
            return random.Below(2) ? kFarValues[random.Below(std::size(kFarValues))]
                                   : random.In(-2.0, area + 2.0);
        };
        std::vector<std::unique_ptr<CItemBase>> items;
        for (int i = 0; i < 40; ++i) {
            CDPoint a(number(), number()), b(number(), number());
            if (random.Below(4) == 0)
                b = random.Point(area); // one end on the board
            auto line = std::make_unique<CLine>(a, b, random.Turret(), 0);
            if (random.Below(8) == 0)
                line->SetArrow(static_cast<int>(random.Below(300)), -static_cast<int>(random.Below(300)));
            items.push_back(On(std::move(line)));
            touching += ExpectFillPlain(*sur, static_cast<CLine&>(*items.back()));
        }
        ExpectPlain(*sur, items);
        tested += static_cast<int>(items.size());
    }
    // Both answers are common.
    EXPECT_GT(touching, tested / 20);
    EXPECT_LT(touching, tested - tested / 20);
}

TEST_F(FillLineScopeTest, AFarLineWhoseNumbersSwallowTheFillsAsksNoFillLine)
{
    // Ends at 1e308, the largest double or infinity: each fill line's test gives the same numbers,
    // too far (or not numbers) for contact, so the search need ask hardly any of them (the walk of
    // the fill asks all). A line from the fill to far off asks only the lines along it.
    const double big = std::numeric_limits<double>::max(), inf = std::numeric_limits<double>::infinity(),
                 nan = std::numeric_limits<double>::quiet_NaN();
    struct Row
    {
        CDPoint a, b;
        double angle;
        int touching;
        int mostOffered;
        std::vector<CDPoint> window = {};
    };
    const Row rows[] = {
        {CDPoint(1e308, 3), CDPoint(5, 1e308), 0.25 * kPi, 0, 4},
        {CDPoint(big, 3), CDPoint(5, big), 0.58, 0, 4},
        {CDPoint(1e308, 3), CDPoint(-1e308, 5), 0.25 * kPi, 0, 4},
        {CDPoint(-big, -1), CDPoint(big, 2), 2.0, 1, 4},
        {CDPoint(inf, 1), CDPoint(-inf, 2), 0.25 * kPi, 0, 4},
        {CDPoint(inf, 1), CDPoint(-inf, 2), 0.0, 0, 4},
        {CDPoint(-1e308, -1e308), CDPoint(big, big), 0.75 * kPi, 1, 4},
        {CDPoint(3, 4), CDPoint(1e308, 1e308), 0.25 * kPi, 1, 8},
        {CDPoint(3, 4), CDPoint(-big, 4), 0.58, 1, 8},
        // One end not a number, the other just off the fill: the line's own frame is no number,
        // and its rectangle (with a side that is none) meets no fill line's pad in it.
        {CDPoint(31, 0), CDPoint(1e8, nan), 0.1, 0, 4},
        {CDPoint(31, 0), CDPoint(nan, 1e8), 0.58, 0, 4},
        // The other in a window of the fill: the rows of a turned hatch on either side of it
        // span far more of the plane than their lines, so the end is looked for in their frame.
        {CDPoint(0, 0.5), CDPoint(1e8, nan), 0.58, 0, 4, Square(-5, -5, 5, 5)},
        // An infinite end and one just off the fill, along the rows or across them: in a fill
        // line's frame that end has no finite number, and where the line crosses it neither.
        {CDPoint(-31, 29), CDPoint(-inf, 29), 0.1, 0, 4},
        {CDPoint(-31, -29), CDPoint(-inf, -inf), 0.1, 0, 4},
    };
    for (const Row& row : rows) {
        std::ostringstream trace;
        trace << "(" << row.a.x << ", " << row.a.y << ") to (" << row.b.x << ", " << row.b.y << ") at "
              << row.angle;
        SCOPED_TRACE(trace.str());
        auto sur = Surface(Square(-30, -30, 30, 30), PartBoard::kTrack, row.angle, row.window);
        CLine line(row.a, row.b, PartBoard::kTrack, 0);
        testing_support::OnBoard(line, board.topSheet);
        EXPECT_EQ(ExpectFillPlain(*sur, line), row.touching);
        EXPECT_GT(sur->GetSurLineCount(), 250);
        const FillLineScope scope;
        int offered = 0;
        bool found = false;
        FillLineScope::Find(
            *sur, line, [&](CLine& fill) { return ++offered, fill.CheckShort(&line) != 0; }, found);
        EXPECT_LE(offered, row.mostOffered);
    }
}

// --- Arcs about far centres ---

// How far off a far centre lies (beyond 1e300, up to the largest double).
constexpr double kFarCentres[] = {1.5e300, 1e301, 3e304, 1e308, std::numeric_limits<double>::max()};

TEST_F(FillLineScopeTest, ArcsOfFarCentresAcrossTheFill)
{
    // Arcs about centres beyond 1e300, whose test with a fill line rounds by more than the board:
    // circles through an end of a fill line (as the test measures it), a few units of the last
    // place of the radius inside or outside it, far from the fill and of far or tiny radii, at
    // every hatch angle. The search finds contact where the walk of every fill line does, and
    // nowhere else.
    const double angles[] = {0.0, 0.25 * kPi, 0.5 * kPi, kPi, 0.58, 2.0, 0.75 * kPi, 1.27};
    int touching = 0, tested = 0;
    for (unsigned seed = 1; seed <= 48; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Random random{std::mt19937(seed)};
        const double area = random.In(4.0, 12.0);
        auto sur = Surface(RandomOutline(random, area), random.Turret(), angles[seed % std::size(angles)]);
        std::vector<CDPoint> ends;
        for (POSITION pos = sur->GetFirstSurLinePos(); pos;) {
            CLine* fill = sur->GetNextSurLine(pos);
            ends.push_back(fill->GetStartPoint());
            ends.push_back(fill->GetEndPoint());
        }
        ASSERT_FALSE(ends.empty());
        std::vector<std::unique_ptr<CItemBase>> items;
        for (int i = 0; i < 30; ++i) {
            const CDPoint q = ends[random.Below(static_cast<unsigned>(ends.size()))];
            const double far =
                kFarCentres[random.Below(std::size(kFarCentres))] * (random.Below(2) ? 1.0 : -1.0);
            CDPoint centre;
            switch (random.Below(3)) {
            case 0: { // off in any direction
                const double towards = random.In(0.0, kTwoPi);
                centre = CDPoint(q.x + far * std::cos(towards), q.y + far * std::sin(towards));
                break;
            }
            case 1:
                centre = CDPoint(far, random.In(-2.0, area + 2.0));
                break;
            default:
                centre = CDPoint(random.In(-2.0, area + 2.0), far);
                break;
            }
            // The test scales its numbers by a power of two, which a distance follows exactly.
            double radius = std::hypot(q.x - centre.x, q.y - centre.y);
            const int offset = random.Below(2) == 0 ? static_cast<int>(random.Below(7)) - 3 : 0;
            for (int steps = offset; steps != 0; steps += steps < 0 ? 1 : -1)
                radius = std::nextafter(radius, steps < 0 ? 0.0 : std::numeric_limits<double>::infinity());
            const double others[] = {1.0, 1e300, std::numeric_limits<double>::max(), 4.9e-324};
            switch (random.Below(6)) {
            case 0:
                radius = others[random.Below(std::size(others))];
                break;
            case 1:
                radius = -radius;
                break;
            default:
                break;
            }
            const double start = random.In(0.0, kTwoPi);
            const double end = random.Below(3) == 0 ? start : start + random.In(0.0, kTwoPi);
            auto arc = std::make_unique<CArc>(centre, radius, start, end, random.Below(2) ? ARC_CW : 0,
                                              random.Turret());
            if (random.Below(6) == 0)
                arc->SetArrow(static_cast<int>(random.Below(300)), -static_cast<int>(random.Below(300)));
            items.push_back(On(std::move(arc)));
            touching += ExpectFillPlain(*sur, *items.back());
        }
        ExpectPlain(*sur, items);
        tested += static_cast<int>(items.size());
    }
    // Both answers are common.
    EXPECT_GT(touching, tested / 10);
    EXPECT_LT(touching, tested - tested / 10);
}

TEST_F(FillLineScopeTest, AFarArcWhoseNumbersSwallowTheFillAsksFewFillLines)
{
    // Circles about centres beyond 1e300 that pass a unit of the last place of their radius, or
    // 1e287 mm, beside the fill, and arcs about centres at infinity: each fill line's test gives
    // the same numbers, too far for contact, so the search need ask hardly any of them (the walk
    // of the fill asks all).
    const double big = std::numeric_limits<double>::max();
    struct Row
    {
        CDPoint centre;
        double radius;
        double from = 0.3; // the start angle
    };
    const Row rows[] = {
        {CDPoint(-1e308, 5.0), std::nextafter(1e308, big)},
        {CDPoint(-3e301, -4e301), 5e301 + 1e288},
        {CDPoint(1e302, 0.0), 1e302 + 1e287},
        {CDPoint(0.0, big), std::nextafter(big, 0.0) - 1e292},
        // At infinity, with angles that are not numbers (so that its rectangle is none either):
        // every distance from the centre is infinite, and no line touches it.
        {CDPoint(std::numeric_limits<double>::infinity(), 5.0), 1.0, std::numeric_limits<double>::quiet_NaN()},
        {CDPoint(-3.0, -std::numeric_limits<double>::infinity()), 7.0, std::numeric_limits<double>::quiet_NaN()},
    };
    for (const Row& row : rows)
        for (const double angle : {0.0, 0.25 * kPi, 1.27}) {
            std::ostringstream trace;
            trace << "(" << row.centre.x << ", " << row.centre.y << ") radius " << row.radius << " at "
                  << angle;
            SCOPED_TRACE(trace.str());
            auto sur = Surface(Square(-30, -30, 30, 30), PartBoard::kTrack, angle);
            EXPECT_GT(sur->GetSurLineCount(), 250);
            for (const bool whole : {true, false}) {
                CArc arc(row.centre, row.radius, row.from, whole ? row.from : row.from + 1.7, 0, PartBoard::kTrack);
                testing_support::OnBoard(arc, board.topSheet);
                EXPECT_EQ(ExpectFillPlain(*sur, arc), 0);
                EXPECT_LE(Offered(*sur, arc), 4);
            }
        }
}

TEST_F(FillLineScopeTest, AKeptIndexServesFarArcsWithTheStrokeOfTheTurretAsItStands)
{
    // A far arc's circle test measures the fill line's stroke from the entry of its turret: a
    // square one reaches root 2 times as far as a round one of that size, whose reach the index is
    // kept by. Circles about centres beyond 1e300 pass 4.5e290 mm beside fill lines whose entry
    // has become 8e290 mm wide.
    auto sur = Surface(Square(0, 0, 10, 10), kThin, 0.25 * kPi);
    board.doc.turretTable[kThin] = tagTURRET{TURRET_ROUND, 8e290, 0.0};
    for (POSITION pos = sur->GetFirstSurLinePos(); pos;)
        sur->GetNextSurLine(pos)->RefreshBoardEntry();
    std::vector<std::unique_ptr<CItemBase>> items;
    items.push_back(On(std::make_unique<CArc>(CDPoint(1e301, 5.0), 1e301 + 4.5e290, 0.0, 0.0, 0, 0)));
    items.push_back(On(std::make_unique<CArc>(CDPoint(-3e301, 4e301), 5e301 - 4.5e290, 0.0, 0.0, 0, 0)));
    for (const auto& item : items)
        EXPECT_EQ(ExpectFillPlain(*sur, *item), 0);
    board.doc.turretTable[kThin] = tagTURRET{TURRET_SQUARE, 8e290, 0.0};
    for (POSITION pos = sur->GetFirstSurLinePos(); pos;)
        sur->GetNextSurLine(pos)->RefreshBoardEntry();
    for (const auto& item : items)
        EXPECT_EQ(ExpectFillPlain(*sur, *item), 1) << "the square stroke reaches the circle";
}

// --- Whole parts ---

TEST(FillLineScopePartTest, PartsOfSurfacesReadWithTheGroupsOfThePlainRoutine)
{
    InstallQuarnHooks();
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<CPart>(PartBoard&)> make;
    };
    const Case cases[] = {
        {"triangles along a strip", [](PartBoard& b) { return testing_support::DiagonalTriangles(b, 12.0); }},
        {"triangles across a narrow strip",
         [](PartBoard& b) { return testing_support::DiagonalTriangles(b, 12.0, 0.02, 0.75 * kPi, kThin); }},
        {"triangles hatched across the strip",
         [](PartBoard& b) { return testing_support::DiagonalTriangles(b, 12.0, 0.3, 0.25 * kPi, kSquare); }},
        {"arcs around a surface",
         [](PartBoard& b) { return testing_support::ArcsAroundSurface(b, 8.0, 30); }},
        {"circles on a turned surface",
         [](PartBoard& b) { return testing_support::CirclesOnTurnedSurface(b, 20.0, 40); }},
        {"a surface alone", [](PartBoard& b) { return testing_support::SurfaceAlone(b, 15.0); }},
        {"a turned surface alone", [](PartBoard& b) { return testing_support::SurfaceAlone(b, 15.0, 0.3); }},
        {"terminals in a window",
         [](PartBoard& b) { return testing_support::TerminalsInASurfaceWindow(b, 40.0, 30); }},
        {"a corner not a number",
         [](PartBoard& b) {
             return testing_support::FarCornerSurfaceBesidePads(b, 12.0, std::numeric_limits<double>::quiet_NaN(), 20);
         }},
        {"a corner beyond any board",
         [](PartBoard& b) { return testing_support::FarCornerSurfaceBesidePads(b, 12.0, 1e305, 20); }},
        {"lines of far ends across a hatch",
         [](PartBoard& b) { return testing_support::FarLinesAcrossAHatch(b, 40, 1060.0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PartBoard board;
        AddTurrets(board);
        std::unique_ptr<CPart> part = c.make(board);
        std::unique_ptr<CPart> read =
            testing_support::ReadPartRecord(testing_support::PartRecordBytes(*part, board.doc), board.doc);
        EXPECT_EQ(testing_support::TerminalIdResult(*read),
                  testing_support::PlainTerminalIdResult(*read, &board.doc));
    }
}

TEST(FillLineScopePartTest, AReadMakesEachFillOnce)
{
    // A fill of many lines costs more than anything else a read does with the surface.
    InstallQuarnHooks();
    PartBoard board;
    std::unique_ptr<CPart> part = testing_support::SurfaceAlone(board, 15.0, 0.3);
    const std::vector<std::uint8_t> bytes = testing_support::PartRecordBytes(*part, board.doc);
    const long long before = SurFill::FillWorkDone().fillLines;
    std::unique_ptr<CPart> read = testing_support::ReadPartRecord(bytes, board.doc);
    POSITION pos = read->GetFirstSurPos();
    const int lines = read->GetNextSur(pos)->GetSurLineCount();
    EXPECT_GT(lines, 100);
    EXPECT_EQ(SurFill::FillWorkDone().fillLines - before, lines);

    // Through the item text of the via and part sheet.
    CSheet from(0, 0x3, LAYER_MAX, &board.doc), to(0, 0x3, LAYER_MAX, &board.doc);
    from.SetSheetType(SHEET_BOARD_VIAPART);
    to.SetSheetType(SHEET_BOARD_VIAPART);
    from.NewPart(*part);
    CArchive out(CArchive::store);
    out.SetDocument(&board.doc);
    SheetTextFormat(from).SerializeText(out);
    const long long textBefore = SurFill::FillWorkDone().fillLines;
    CArchive in(CArchive::load, out.Data());
    in.SetDocument(&board.doc);
    SheetTextFormat(to).SerializeText(in);
    EXPECT_EQ(SurFill::FillWorkDone().fillLines - textBefore, lines);
}

TEST(FillLineScopePartTest, IdsMadeAgainMakeOnlyTheFillsThatChanged)
{
    // A fill already made from the surface as it stands is the one a fill made now would make.
    InstallQuarnHooks();
    PartBoard board;
    std::unique_ptr<CPart> part = testing_support::SurfaceAlone(board, 15.0, 0.3);
    POSITION pos = part->GetFirstSurPos();
    CSur* sur = part->GetNextSur(pos);
    sur->SetTurretNo(PartBoard::kTrack, true);
    const auto made = [] { return SurFill::FillWorkDone().fillLines; };
    const auto ends = [&] {
        std::vector<std::pair<CDPoint, CDPoint>> lines;
        for (POSITION at = sur->GetFirstSurLinePos(); at;) {
            CLine* line = sur->GetNextSurLine(at);
            lines.emplace_back(line->GetStartPoint(), line->GetEndPoint());
        }
        return lines;
    };
    long long before = made();
    PartTerminalIds(*part).ReCalcTerID(&board.doc);
    EXPECT_EQ(made(), before) << "nothing changed since the fill";
    EXPECT_GT(sur->GetSurLineCount(), 50);

    sur->Offset(CDPoint(1.0, 0.5));
    before = made();
    PartTerminalIds(*part).ReCalcTerID(&board.doc);
    EXPECT_EQ(made() - before, sur->GetSurLineCount()) << "moved";
    const std::vector<std::pair<CDPoint, CDPoint>> moved = ends();
    sur->MakeSurLine(true);
    EXPECT_EQ(ends(), moved);

    const int narrow = sur->GetSurLineCount();
    board.doc.turretTable[PartBoard::kTrack].size1 = 0.4;
    part->RefreshItemEntries();
    before = made();
    PartTerminalIds(*part).ReCalcTerID(&board.doc);
    EXPECT_LT(sur->GetSurLineCount(), narrow) << "a wider turret hatches at a wider pitch";
    EXPECT_EQ(made() - before, sur->GetSurLineCount());

    // A cut leaves lines no fill would make.
    const int full = sur->GetSurLineCount();
    SurFill(*sur).CutSurLine(nullptr);
    ASSERT_LT(sur->GetSurLineCount(), full);
    PartTerminalIds(*part).ReCalcTerID(&board.doc);
    EXPECT_EQ(sur->GetSurLineCount(), full);
}

TEST(FillLineScopePartTest, APartsSurfacesShareOneFillBudget)
{
    // Three copies of a surface at the scan-line limit (98,000 fill lines each): together more than
    // a part's surfaces may make. The first two are filled, the last is kept without fill and says
    // so.
    InstallQuarnHooks();
    PartBoard board;
    std::unique_ptr<CPart> part = testing_support::SurfaceAlone(board, 4900.0);
    POSITION pos = part->GetFirstSurPos();
    const CSur model = *part->GetNextSur(pos);
    for (int copy = 1; copy < 3; ++copy)
        part->NewSur(model)->SetLayerNo(PartBoard::kTop);
    PartTerminalIds(*part).ReCalcTerID(&board.doc);
    std::vector<int> lines;
    for (pos = part->GetFirstSurPos(); pos;) {
        const CSur* sur = part->GetNextSur(pos);
        lines.push_back(sur->GetSurLineCount());
        EXPECT_EQ(sur->IsFillTooLarge(), lines.size() == 3);
    }
    EXPECT_EQ(lines, (std::vector<int>{98000, 98000, 0}));

    // The budget a surface gone leaves lets the last one fill.
    CItemList& surfaces = part->ItemList(KIND_SUR);
    surfaces.RemoveAt(surfaces.GetHeadPosition());
    PartTerminalIds(*part).ReCalcTerID(&board.doc);
    pos = part->GetFirstSurPos();
    part->GetNextSur(pos);
    const CSur* last = part->GetNextSur(pos);
    EXPECT_EQ(last->GetSurLineCount(), 98000);
    EXPECT_FALSE(last->IsFillTooLarge());
}

TEST(FillLineScopePartTest, CopiesOfARefusedSurfaceCostNoScan)
{
    // A damaged record of many copies of a surface too large for what is left of the budget: the
    // copies after the first refused one are refused as it was, without a scan of their own, and a
    // read of an unchanged part scans nothing. The part of three copies is the oracle.
    InstallQuarnHooks();
    struct Read
    {
        std::vector<int> lines;
        long long first = 0, again = 0; // scan lines of the first and the second read
    };
    auto readCopies = [](int copies) {
        PartBoard board;
        std::unique_ptr<CPart> part = testing_support::SurfaceAlone(board, 4900.0);
        POSITION pos = part->GetFirstSurPos();
        const CSur model = *part->GetNextSur(pos);
        for (int copy = 1; copy < copies; ++copy)
            part->NewSur(model)->SetLayerNo(PartBoard::kTop);
        Read read;
        long long before = SurFill::FillWorkDone().scanLines;
        PartTerminalIds(*part).ReCalcTerID(&board.doc);
        read.first = SurFill::FillWorkDone().scanLines - before;
        before = SurFill::FillWorkDone().scanLines;
        PartTerminalIds(*part).ReCalcTerID(&board.doc);
        read.again = SurFill::FillWorkDone().scanLines - before;
        for (pos = part->GetFirstSurPos(); pos;)
            read.lines.push_back(part->GetNextSur(pos)->GetSurLineCount());
        return read;
    };
    const Read three = readCopies(3), many = readCopies(40);
    std::vector<int> expected = three.lines;
    expected.resize(40, 0);
    EXPECT_EQ(many.lines, expected);
    EXPECT_EQ(many.first, three.first);
    EXPECT_EQ(many.again, 0);
    EXPECT_EQ(three.again, 0);
}

} // namespace fill_line_scope_test
