#pragma once
// Parts of arcs whose contact tests a hostile record can make costly, for the terminal-id tests and
// benchmark: arcs of a turret nanometres wide beside arcs of a wide turret about one centre, runs
// of the same concentric circles with arrows and dots repeated, and huge circles about one centre
// within rounding of touching. Each is scaled by a count.

#include "model/geometry/Angles.h"
#include "model/items/Arc.h"
#include "model/items/Part.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "tests/support/PartBoard.h"

#include <memory>

namespace testing_support {

// Turrets the board's own table may hold: a round one a few nanometres wide, and a round 3 mm one.
constexpr int kThinTurret = 7, kWideTurret = 8;
inline void AddArcTurrets(PartBoard& board, double thin = 3e-6)
{
    board.doc.turretTable[kThinTurret] = tagTURRET{TURRET_ROUND, thin, 0.0};
    board.doc.turretTable[kWideTurret] = tagTURRET{TURRET_ROUND, 3.0, 0.0};
}

// `count` arcs of the thin turret, 100 m in radius, each 4 mm farther out, listed before as many arcs
// of the 3 mm turret 2 mm outside each: the rectangles all meet and none touches (0.5 mm apart). The
// arcs run from 10 to 350 degrees, so that the thin ones have ends; a terminal on the first's start.
// (A smaller radius makes arcs of fewer chords, for the plain routine to judge.)
inline std::unique_ptr<CPart> ThinTurretArcs(PartBoard& board, int count, double thin = 3e-6,
                                             double radius = 1e5)
{
    AddArcTurrets(board, thin);
    auto part = std::make_unique<CPart>();
    part->SetParent(&board.topSheet);
    const double from = 10.0 * kDegToRad, to = 350.0 * kDegToRad;
    for (int turret : {kThinTurret, kWideTurret})
        for (int k = 0; k < count; ++k) {
            const double r = radius + 4.0 * k + (turret == kWideTurret ? 2.0 : 0.0);
            part->NewArc(CArc(CDPoint(0, 0), r, from, to, 0, turret))->SetLayerNo(PartBoard::kTop);
        }
    POSITION first = part->GetFirstArcPos();
    const CDPoint start = part->GetNextArc(first)->GetStartPoint();
    part->NewTer(start, CText("1", start, 0))->SetLayerNo(PartBoard::kTermA);
    return part;
}

// One run: 27 circles of the 0.2 mm track about one centre, 0.5 mm apart, every third with an arrow
// of 1 mm at its start (reaching the next circle in), every other with dots of 0.5 mm at its ends.
inline void AddConcentricRun(CPart& part)
{
    for (int k = 0; k < 27; ++k) {
        CArc circle(CDPoint(0, 0), 2.0 + 0.5 * k, 0.0, 0.0, 0, PartBoard::kTrack);
        circle.SetArrow(k % 3 == 0 ? 100 : (k % 2 ? -100 : 0), k % 2 ? -100 : 0);
        part.NewArc(circle)->SetLayerNo(PartBoard::kTop);
    }
}

// `runs` copies of the run, one after another, a terminal on the innermost circle.
inline std::unique_ptr<CPart> RepeatedConcentricCircles(PartBoard& board, int runs)
{
    auto part = std::make_unique<CPart>();
    part->SetParent(&board.topSheet);
    for (int run = 0; run < runs; ++run)
        AddConcentricRun(*part);
    part->NewTer(CDPoint(2, 0), CText("1", CDPoint(2, 0), 0))->SetLayerNo(PartBoard::kTermA);
    return part;
}

// `count` circles of the 0.2 mm track, 10^8 mm in radius, about one centre, each one's copper `gap`
// outside the next one in (whose 65,536 chords reach it no nearer than that), a terminal on the
// innermost: copper within the contact tests' rounding of touching along every chord of each
// neighbouring pair. They are listed from the outermost in, so that the inner one's chords are
// tested against the outer one (the outer one's chords fall inside their circle and reach the inner
// one's copper at once).
inline std::unique_ptr<CPart> HugeCirclesAlongEachOther(PartBoard& board, int count, double gap)
{
    const double width = board.doc.turretTable[PartBoard::kTrack].size1;
    auto part = std::make_unique<CPart>();
    part->SetParent(&board.topSheet);
    for (int k = 0; k < count; ++k)
        part->NewArc(CArc(CDPoint(0, 0), 1e8 + (count - 1 - k) * (width + gap), 0.0, 0.0, 0, PartBoard::kTrack))
            ->SetLayerNo(PartBoard::kTop);
    part->NewTer(CDPoint(1e8, 0), CText("1", CDPoint(1e8, 0), 0))->SetLayerNo(PartBoard::kTermA);
    return part;
}

} // namespace testing_support
