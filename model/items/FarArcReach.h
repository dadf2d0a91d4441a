#pragma once
// Which boxes of a fill's index (FillLineIndex, in the hatch's frame) may hold a fill line that the
// contact test of an arc touches, for an arc that no shape of ContactReach bounds (a centre beyond
// 1e300) and that its test judges on its circle against every fill line (CirclePiece). Near such
// numbers the test's arithmetic rounds by more than a board: where its circle passes within the
// rounding of the fill, rounding alone says whether a line touches. So a box is asked the test
// itself, worked again with the ranges of numbers (RoundedRange) that the fill lines in it may
// give each step, and left out when no step can answer 1. The far centre swallows the fill lines'
// numbers, so that most steps stay one value and a whole fill is ruled out at its first box. The
// lines' directions are not in their boxes: the few the fill's lines have are tried each.

#include "model/geometry/BoxTree.h"
#include "model/items/CirclePiece.h"
#include "model/items/ContactReach.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class CArc;
class CLine;
class RoundedRange;

class FarArcReach
{
public:
    // What the arc's test takes of the fill lines beyond their ends: their directions (those the
    // lines have, unless they have too many, and the range of them), their lengths, and how far
    // their copper reaches off them and off their ends; lines of no length take no direction.
    struct FillSegments
    {
        std::vector<std::pair<double, double>> directions;
        bool spread = false; // too many: only the ranges below hold them
        double uxLo = 0.0, uxHi = 0.0, uyLo = 0.0, uyHi = 0.0;
        bool lengths = false;
        double lengthLo = 0.0, lengthHi = 0.0; // not scaled
        bool lines = false;
        double strokeLo = 0.0, strokeHi = 0.0, endLo = 0.0, endHi = 0.0;
        // Takes in a fill line.
        void Add(const CLine& line);
        // Once every line is in: each direction once.
        void Finish();
    };

    // Of the arc, for the fill lines whose boxes are in the frame of the angle: their segments are
    // asked only of an arc that the test judges on its circle. With `plainFill`, every fill line
    // is without a name text and of a finite width.
    FarArcReach(const CArc& arc, double frameAngle, bool plainFill,
                const std::function<const FillSegments&()>& fill);

    // Whether a fill line whose ends lie in the box (of the frame) may touch the arc.
    bool Near(const BoxTree::Box& box) const;

    // Whether the arc's test answers 0 for every line of finite ends and width without a name
    // text: a centre at infinity (and nowhere not a number), so that every distance from it to a
    // finite point is infinite, and no arrow heads.
    static bool ApartFromFiniteLines(const CArc& arc);

private:
    // A point of ranges.
    struct Point;
    // Whether the test of a line with both ends in the rectangle (scaled) may find contact.
    bool MayTouch(const Point& ends) const;
    // Whether some distance the piece's DistanceTo gives for a point there may be within.
    bool PointMayReach(const Point& p, const RoundedRange& within) const;

    enum class Judged
    {
        Never,  // the test answers 0 for every fill line
        Ranged, // worked again with ranges
        Always, // not the circle's test: every box may hold one that touches
    };
    Judged m_judged = Judged::Always;
    ContactReach m_frame; // turns the boxes' corners back into the plane
    double m_size = 0.0;  // the ring's size, which with the lines' sets the scale
    int m_exponent = 0;
    std::optional<CirclePiece> m_piece;
    const FillSegments* m_fill = nullptr; // the index's, which outlives it
};
