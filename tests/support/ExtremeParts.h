#pragma once
// Parts of crafted geometry for the terminal-id tests and benchmark: numbers a damaged or hostile
// record may carry (extents that overflow a double, radii beyond any board, negative radii) in
// counts that make every pair of items meet. Each is scaled by a count, so that a record of a few
// kilobytes and one of many times that hold the same kind of geometry.

#include "model/geometry/Angles.h"
#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Sur.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "tests/support/PartBoard.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// A copper line from x = -1e308 to x = 1e308 (its extent overflows a double) above `lines` ordinary
// tracks in a row, the first of them under a terminal.
inline std::unique_ptr<CPart> LineOverEveryDouble(PartBoard& board, int lines)
{
    auto part = std::make_unique<CPart>();
    part->SetParent(&board.topSheet);
    part->NewLine(CDPoint(-1e308, 1.0), CDPoint(1e308, 1.0), PartBoard::kTrack, 0)
        ->SetLayerNo(PartBoard::kTop);
    for (int k = 0; k < lines; ++k)
        part->NewLine(CDPoint(k * 1.5, 0.0), CDPoint(k * 1.5 + 1.0, 0.0), PartBoard::kTrack, 0)
            ->SetLayerNo(PartBoard::kTop);
    part->NewTer(CDPoint(0, 0), CText("1", CDPoint(0, 0), 0))->SetLayerNo(PartBoard::kTermA);
    return part;
}

// Copper arcs of a radius beyond any board (2e150 mm, where the ring test of two arcs gives up) about
// one centre, each 1e140 farther out (far beyond the rounding there): their rectangles all meet but
// no two touch. Every other one a full circle, the rest three-quarter arcs; a terminal on the first
// one's start.
inline std::unique_ptr<CPart> HugeRadiusArcs(PartBoard& board, int count, double radius = 2e150)
{
    auto part = std::make_unique<CPart>();
    part->SetParent(&board.topSheet);
    for (int k = 0; k < count; ++k) {
        const double end = k % 2 ? 0.0 : 1.5 * kPi;
        part->NewArc(CArc(CDPoint(0, 0), radius + k * 1e140, 0.0, end, 0, PartBoard::kTrack))
            ->SetLayerNo(PartBoard::kTop);
    }
    POSITION first = part->GetFirstArcPos();
    const CDPoint start = part->GetNextArc(first)->GetStartPoint();
    part->NewTer(start, CText("1", start, 0))->SetLayerNo(PartBoard::kTermA);
    return part;
}

// `count` arcs of negative radius about one centre (a radius the record allows, and that no ring
// test can use) beside as many ordinary arcs of many chords about the same centre, both full
// circles and half arcs.
inline std::unique_ptr<CPart> NegativeRadiusArcs(PartBoard& board, int count)
{
    auto part = std::make_unique<CPart>();
    part->SetParent(&board.topSheet);
    for (int k = 0; k < count; ++k) {
        const double end = k % 2 ? 0.0 : kPi;
        part->NewArc(CArc(CDPoint(0, 0), -(1.0 + 0.5 * k), 0.0, end, 0, PartBoard::kTrack))
            ->SetLayerNo(PartBoard::kTop);
    }
    for (int k = 0; k < count; ++k) {
        const double end = k % 2 ? 0.0 : kPi;
        part->NewArc(CArc(CDPoint(0, 0), 1e4 + k, 0.0, end, 0, PartBoard::kTrack))
            ->SetLayerNo(PartBoard::kTop);
    }
    part->NewTer(CDPoint(1e4, 0), CText("1", CDPoint(1e4, 0), 0))->SetLayerNo(PartBoard::kTermA);
    return part;
}

// `circles` small copper circles in a row over a filled square surface of `side` mm (thousands of
// fill lines), every fourth one beside it, a terminal on the surface's corner.
inline std::unique_ptr<CPart> CirclesOverSurface(PartBoard& board, int circles, double side = 1000.0)
{
    auto part = std::make_unique<CPart>();
    part->SetParent(&board.topSheet);
    part->NewSur(SquareSurface(0.0, 0.0, side, side, PartBoard::kTrack))->SetLayerNo(PartBoard::kTop);
    const double step = side / (circles + 1);
    for (int k = 0; k < circles; ++k) {
        const double y = k % 4 == 3 ? -3.0 : side * 0.5 + (k % 7) * 0.37;
        part->NewArc(CArc(CDPoint(step * (k + 1), y), 1.0, 0.0, 0.0, 0, PartBoard::kTrack))
            ->SetLayerNo(PartBoard::kTop);
    }
    part->NewTer(CDPoint(0, 0), CText("1", CDPoint(0, 0), 0))->SetLayerNo(PartBoard::kTermA);
    return part;
}

// `lines` copper lines whose ends lie at 1e308 (of both signs, one along x and the other along y, or
// both along x), the largest double or infinity, within 25 mm of the origin in their other
// numbers, across a filled square surface of `side` mm from (-1000, -1000) hatched at 45 degrees;
// and a terminal on the surface's corner. Their own contact tests with the fill lines overflow or
// round by more than the surface.
inline std::unique_ptr<CPart> FarLinesAcrossAHatch(PartBoard& board, int lines, double side)
{
    const double big = std::numeric_limits<double>::max(), inf = std::numeric_limits<double>::infinity();
    auto part = std::make_unique<CPart>();
    part->SetParent(&board.topSheet);
    CSur sur = SquareSurface(-1000.0, -1000.0, side - 1000.0, side - 1000.0, PartBoard::kTrack);
    sur.SetAngle(0.25 * kPi);
    part->NewSur(sur)->SetLayerNo(PartBoard::kTop);
    for (int k = 0; k < lines; ++k) {
        const double a = (k * 37 % 101) * 0.5 - 25.0, b = (k * 59 % 101) * 0.5 - 25.0;
        const CDPoint ends[][2] = {{CDPoint(1e308, a), CDPoint(-1e308, b)},
                                   {CDPoint(1e308, a), CDPoint(b, 1e308)},
                                   {CDPoint(big, a), CDPoint(b, big)},
                                   {CDPoint(inf, a), CDPoint(-inf, b)}};
        const auto& pair = ends[k % 4];
        part->NewLine(pair[0], pair[1], PartBoard::kTrack, 0)->SetLayerNo(PartBoard::kTop);
    }
    part->NewTer(CDPoint(-1000, -1000), CText("1", CDPoint(-1000, -1000), 0))->SetLayerNo(PartBoard::kTermA);
    return part;
}

// `arcs` copper arcs about centres beyond 1e300 (up to the largest double, on either side and
// corner of the plane), of radii from a denormal number to the largest double: most of them
// circles that pass a few units of the last place of their radius, or 1e287 mm, beside the
// origin, the rest far from everything; circles, and arcs of either direction. With `family`, only
// the arcs of that one of the twelve kinds, each 8 units of the last place of its radius outside
// the one before (apart from each other, so that each is tested against the fill on its own).
// Across them a filled square surface of `side` mm from (-1000, -1000) hatched at `degrees`, and a
// terminal on its corner. The contact tests of the arcs with the fill lines round by more than the
// surface.
inline std::unique_ptr<CPart> FarCentreArcsOverAHatch(PartBoard& board, int arcs, double side, double degrees,
                                                      int family = -1)
{
    const double big = std::numeric_limits<double>::max(), tiny = std::numeric_limits<double>::denorm_min();
    struct Far
    {
        CDPoint centre;
        double radius;
    };
    const Far kinds[] = {
        {CDPoint(1e300, 0.0), 1.0},
        {CDPoint(0.0, -1e308), 1e308 - 1e293},
        {CDPoint(-1e308, 5.0), std::nextafter(1e308, big)},
        {CDPoint(-1e308, -1e308), std::hypot(1e308, 1e308) * (1.0 + 1e-15)},
        {CDPoint(big, 0.0), std::nextafter(big, 0.0)},
        {CDPoint(3e301, 4e301), 5e301 + 1e288},
        {CDPoint(3e301, -4e301), std::nextafter(5e301, 0.0)},
        {CDPoint(1e305, 1e305), 1e300},
        {CDPoint(-2e300, 7.0), tiny},
        {CDPoint(0.0, big), std::nextafter(big, 0.0) - 1e292},
        {CDPoint(1e302, 0.0), 1e302 + 1e287},
        {CDPoint(-5e300, 5e300), -7.0710678118654755e300},
    };
    constexpr int kKinds = static_cast<int>(sizeof(kinds) / sizeof(kinds[0]));
    auto part = std::make_unique<CPart>();
    part->SetParent(&board.topSheet);
    CSur sur = SquareSurface(-1000.0, -1000.0, side - 1000.0, side - 1000.0, PartBoard::kTrack);
    sur.SetAngle(degrees * kDegToRad);
    part->NewSur(sur)->SetLayerNo(PartBoard::kTop);
    for (int k = 0; k < arcs; ++k) {
        const Far& far = kinds[family >= 0 ? family % kKinds : k % kKinds];
        const double unit = std::nextafter(far.radius, big) - far.radius;
        const double radius = family >= 0 ? far.radius + 8.0 * k * unit : far.radius;
        const double start = (k * 37 % 64) * (kTwoPi / 64.0);
        const double end = k % 3 == 0 ? start : start + (1 + k * 13 % 60) * (kTwoPi / 64.0);
        part->NewArc(CArc(far.centre, radius, start, end, k % 2 ? ARC_CW : 0, PartBoard::kTrack))
            ->SetLayerNo(PartBoard::kTop);
    }
    part->NewTer(CDPoint(-1000, -1000), CText("1", CDPoint(-1000, -1000), 0))->SetLayerNo(PartBoard::kTermA);
    return part;
}

// A part of NaN and infinities in every item kind a reader lets them through in.
inline std::unique_ptr<CPart> NotFiniteItems(PartBoard& board)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    auto part = std::make_unique<CPart>();
    part->SetParent(&board.topSheet);
    for (const double v : {nan, inf, -inf}) {
        part->NewLine(CDPoint(v, 0), CDPoint(1, 1), PartBoard::kTrack, 0)->SetLayerNo(PartBoard::kTop);
        part->NewLine(CDPoint(0, 0), CDPoint(2, v), PartBoard::kTrack, 0)->SetLayerNo(PartBoard::kTop);
        part->NewArc(CArc(CDPoint(v, 0), 1.0, 0.0, kPi, 0, PartBoard::kTrack))->SetLayerNo(PartBoard::kTop);
        part->NewArc(CArc(CDPoint(0, 0), v, 0.0, 0.0, 0, PartBoard::kTrack))->SetLayerNo(PartBoard::kTop);
        part->NewArc(CArc(CDPoint(0, 0), 1e4, v, 1.0, 0, PartBoard::kTrack))->SetLayerNo(PartBoard::kTop);
        part->NewLand(CDPoint(v, 1), PartBoard::kPad)->SetLayerNo(PartBoard::kTop);
        part->NewSur(SquareSurface(0.0, 0.0, v, 2.0, PartBoard::kTrack))->SetLayerNo(PartBoard::kTop);
        part->NewHole(CDPoint(1, v), 0.8, true, 0.0, 0.0, 0.0)->SetLayerNo(PartBoard::kHoleA);
        part->NewTer(CDPoint(v, v), CText("9", CDPoint(v, v), 0))->SetLayerNo(PartBoard::kTermA);
    }
    return part;
}

// Each kind of crafted part by name, made at the full count of the tests or at one small enough for
// the plain routine, which tests every fill line of a surface for every pair, to judge in the checked
// build (where the plain routine is quick at the full count too, it judges that).
struct CraftedPart
{
    const char* name;
    std::function<std::unique_ptr<CPart>(PartBoard&, bool full)> make;
    bool plainAtFullCount = true;
};

inline std::vector<CraftedPart> CraftedParts()
{
    return {
        {"LineOverEveryDoubleAmong24", [](PartBoard& b, bool) { return LineOverEveryDouble(b, 24); }},
        {"ArcsOfRadius2e150", [](PartBoard& b, bool full) { return HugeRadiusArcs(b, full ? 64 : 16); }},
        {"NegativeRadiusArcsBesideOthers",
         [](PartBoard& b, bool full) { return NegativeRadiusArcs(b, full ? 32 : 8); }},
        {"CirclesBesideAMetreSurface",
         [](PartBoard& b, bool full) { return CirclesOverSurface(b, full ? 200 : 6); }, false},
        {"NotFiniteNumbers", [](PartBoard& b, bool) { return NotFiniteItems(b); }},
    };
}

} // namespace testing_support
