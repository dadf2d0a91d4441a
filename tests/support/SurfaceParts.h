#pragma once
// Parts of hatched surfaces beside other copper, for the surface contact tests and benchmark: two
// triangles that fill a square but for a strip along its diagonal, hatched along the strip; arcs
// whose rectangles span a surface without their strokes coming near it; small circles beside a
// surface hatched at 45 degrees; and a surface alone. Each is scaled by the surface's side, so
// that a record of a few hundred bytes holds thousands of fill lines.

#include "model/geometry/Angles.h"
#include "model/items/Arc.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Sur.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "tests/support/PartBoard.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// A surface whose outline is the closed polygon of the points, drawn with the turret and hatched at
// the angle (radians).
inline CSur PolygonSurface(const std::vector<CDPoint>& points, int turret, double angle = 0.0)
{
    CSur sur;
    for (std::size_t i = 0; i < points.size(); ++i)
        sur.AddLine(std::make_unique<CLine>(points[i], points[(i + 1) % points.size()], turret, 0));
    sur.SetTurretNo(turret);
    sur.SetAngle(angle);
    return sur;
}

// A part on the board's component side, empty.
inline std::unique_ptr<CPart> BoardPart(PartBoard& board)
{
    auto part = std::make_unique<CPart>();
    part->SetParent(&board.topSheet);
    return part;
}

// Terminal 1 at the origin, on the component side.
inline void AddFirstTerminal(CPart& part)
{
    part.NewTer(CDPoint(0, 0), CText("1", CDPoint(0, 0), 0))->SetLayerNo(PartBoard::kTermA);
}

// The two right triangles of a square of `side` (corner at the origin) on either side of a strip
// `gap` wide along its falling diagonal, hatched at the angle (135 degrees: along the strip).
inline std::unique_ptr<CPart> DiagonalTriangles(PartBoard& board, double side, double gap = 1.0,
                                                double angle = 0.75 * kPi, int turret = 0)
{
    std::unique_ptr<CPart> part = BoardPart(board);
    // The diagonal x + y = side moved by half the strip's width (times the square root of two along
    // each axis) to each side.
    const double d = gap / std::sqrt(2.0);
    const double lo = side - d, hi = side + d;
    part->NewSur(PolygonSurface({CDPoint(0, 0), CDPoint(lo, 0), CDPoint(0, lo)}, turret, angle))
        ->SetLayerNo(PartBoard::kTop);
    part->NewSur(
            PolygonSurface({CDPoint(side, side), CDPoint(hi - side, side), CDPoint(side, hi - side)}, turret, angle))
        ->SetLayerNo(PartBoard::kTop);
    AddFirstTerminal(*part);
    return part;
}

// A square surface of `side` (turret 0, hatched along x) at the origin inside `count` arcs about its
// middle whose radii grow from twice its side to 9e150 mm: every arc's rectangle spans the surface,
// none comes near it. Every other arc is a full circle, the rest three-quarter arcs.
inline std::unique_ptr<CPart> ArcsAroundSurface(PartBoard& board, double side, int count = 250)
{
    std::unique_ptr<CPart> part = BoardPart(board);
    part->NewSur(PolygonSurface({CDPoint(0, 0), CDPoint(side, 0), CDPoint(side, side), CDPoint(0, side)}, 0))
        ->SetLayerNo(PartBoard::kTop);
    const CDPoint middle(side / 2, side / 2);
    const double first = 2.0 * side;
    const double growth = count > 1 ? std::pow(9e150 / first, 1.0 / (count - 1)) : 1.0;
    double radius = first;
    for (int k = 0; k < count; ++k, radius *= growth) {
        const double end = k % 2 ? 0.0 : 1.5 * kPi;
        part->NewArc(CArc(middle, radius, 0.0, end, 0, PartBoard::kTrack))->SetLayerNo(PartBoard::kTop);
    }
    AddFirstTerminal(*part);
    return part;
}

// A square surface of `side` (turret 0, hatched at 12.66 degrees) at the origin and `count` circles
// past the range whose squares stay finite: radii from 1e151 mm to the largest double (every third
// one negative), about its corner or a centre 1e200 mm below it, with a dot at the start and an
// arrow at the end (of the big pad's turret). Every rectangle spans the surface; no stroke comes
// near it.
inline std::unique_ptr<CPart> HugestCirclesBesideSurface(PartBoard& board, double side, int count = 48)
{
    std::unique_ptr<CPart> part = BoardPart(board);
    part->NewSur(PolygonSurface({CDPoint(0, 0), CDPoint(side, 0), CDPoint(side, side), CDPoint(0, side)}, 0,
                                0.2209))
        ->SetLayerNo(PartBoard::kTop);
    const double first = 1e151, last = std::numeric_limits<double>::max();
    const double growth = count > 1 ? std::pow(last / first, 1.0 / (count - 1)) : 1.0;
    double radius = first;
    for (int k = 0; k < count; ++k, radius = k + 1 == count ? last : radius * growth) {
        const CDPoint centre = k % 2 ? CDPoint(0, 0) : CDPoint(0, -1e200);
        CArc circle(centre, k % 3 ? radius : -radius, 0.0, 0.0, 0, PartBoard::kBigPad);
        circle.SetArrow(-100, 300);
        part->NewArc(circle)->SetLayerNo(PartBoard::kTop);
    }
    AddFirstTerminal(*part);
    return part;
}

// `copies` copies of a square surface of 1,000 mm (turret 0, the finest pitch: 20,000 fill lines
// each) at the origin: past ten of them the part's fill budget is spent, and the rest are kept
// without fill.
inline std::unique_ptr<CPart> CopiesOfAFineHatch(PartBoard& board, int copies)
{
    std::unique_ptr<CPart> part = BoardPart(board);
    const CSur sur = PolygonSurface({CDPoint(0, 0), CDPoint(1000, 0), CDPoint(1000, 1000), CDPoint(0, 1000)}, 0);
    for (int k = 0; k < copies; ++k)
        part->NewSur(sur)->SetLayerNo(PartBoard::kTop);
    AddFirstTerminal(*part);
    return part;
}

// A square surface of `side` (turret 0) hatched at 45 degrees with a square window of a tenth of its
// side in its middle, and `count` circles of radius 0.1 in a zigzag row through the middle: those in
// the window touch nothing, the others lie on the fill.
inline std::unique_ptr<CPart> CirclesOnTurnedSurface(PartBoard& board, double side, int count = 250)
{
    std::unique_ptr<CPart> part = BoardPart(board);
    CSur sur =
        PolygonSurface({CDPoint(0, 0), CDPoint(side, 0), CDPoint(side, side), CDPoint(0, side)}, 0, 0.25 * kPi);
    const double a = 0.45 * side, b = 0.55 * side;
    sur.NewWindow(PolygonSurface({CDPoint(a, a), CDPoint(b, a), CDPoint(b, b), CDPoint(a, b)}, 0, 0.25 * kPi));
    part->NewSur(sur)->SetLayerNo(PartBoard::kTop);
    const double from = 0.3 * side, step = 0.4 * side / (count + 1);
    for (int k = 0; k < count; ++k) {
        const CDPoint c(from + step * (k + 1), side / 2 + (k % 2) * 0.5);
        part->NewArc(CArc(c, 0.1, 0.0, 0.0, 0, PartBoard::kTrack))->SetLayerNo(PartBoard::kTop);
    }
    AddFirstTerminal(*part);
    return part;
}

// A square surface of `side` (turret 0, the finest pitch) alone, hatched at the angle, with a
// terminal on its corner.
inline std::unique_ptr<CPart> SurfaceAlone(PartBoard& board, double side, double angle = 0.0)
{
    std::unique_ptr<CPart> part = BoardPart(board);
    part->NewSur(
            PolygonSurface({CDPoint(0, 0), CDPoint(side, 0), CDPoint(side, side), CDPoint(0, side)}, 0, angle))
        ->SetLayerNo(PartBoard::kTop);
    AddFirstTerminal(*part);
    return part;
}

// A square surface of `side` (turret 0) with a window of a tenth of its side in its middle, and
// `count` terminals in the window and beside it (their hit tests ask the surface's fill lines).
inline std::unique_ptr<CPart> TerminalsInASurfaceWindow(PartBoard& board, double side, int count = 100)
{
    std::unique_ptr<CPart> part = BoardPart(board);
    CSur sur = PolygonSurface({CDPoint(0, 0), CDPoint(side, 0), CDPoint(side, side), CDPoint(0, side)}, 0);
    const double a = 0.45 * side, b = 0.55 * side;
    sur.NewWindow(PolygonSurface({CDPoint(a, a), CDPoint(b, a), CDPoint(b, b), CDPoint(a, b)}, 0));
    part->NewSur(sur)->SetLayerNo(PartBoard::kTop);
    for (int k = 0; k < count; ++k) {
        // Every fifth one on the fill beside the window.
        const double x = k % 5 == 4 ? b + 0.02 * side : a + (b - a) * (k + 1) / (count + 1);
        const CDPoint p(x, 0.5 * side + (k % 5) * 0.01 * side);
        part->NewTer(p, CText(std::to_string(k + 1), p, 0))->SetLayerNo(PartBoard::kTermA);
    }
    return part;
}

// A surface of `side` whose outline has a corner at x = `far` (not a number, an infinity or a
// number beyond any board), hatched along x at the finest pitch, with `count` small pads in a window
// of most of its side: the fill lines that end on the far corner's sides have ends no box holds.
inline std::unique_ptr<CPart> FarCornerSurfaceBesidePads(PartBoard& board, double side, double far,
                                                         int count = 250)
{
    std::unique_ptr<CPart> part = BoardPart(board);
    CSur sur = PolygonSurface(
        {CDPoint(0, 0), CDPoint(side, 0), CDPoint(far, side / 2), CDPoint(side, side), CDPoint(0, side)}, 0);
    const double a = 0.1 * side, b = 0.9 * side;
    sur.NewWindow(PolygonSurface({CDPoint(a, a), CDPoint(b, a), CDPoint(b, b), CDPoint(a, b)}, 0));
    part->NewSur(sur)->SetLayerNo(PartBoard::kTop);
    for (int k = 0; k < count; ++k)
        part->NewLand(CDPoint(0.5 * side + (k % 10), a + (b - a) * (k + 1) / (count + 1)), PartBoard::kPad)
            ->SetLayerNo(PartBoard::kTop);
    AddFirstTerminal(*part);
    return part;
}

// A comb of `teeth` teeth `side` long (turret 0), hatched across them: `teeth` fill lines on
// each scan line, alone.
inline std::unique_ptr<CPart> CombAlone(PartBoard& board, double side, int teeth)
{
    std::unique_ptr<CPart> part = BoardPart(board);
    std::vector<CDPoint> points{CDPoint(0, 0)};
    for (int k = 0; k < teeth; ++k) {
        points.emplace_back(2.0 * k, side);
        points.emplace_back(2.0 * k + 1.0, side);
        points.emplace_back(2.0 * k + 1.0, 1.0);
    }
    points.emplace_back(2.0 * teeth, 0);
    part->NewSur(PolygonSurface(points, 0))->SetLayerNo(PartBoard::kTop);
    AddFirstTerminal(*part);
    return part;
}

} // namespace testing_support
