#pragma once
// Parts for the terminal-id tests and benchmark, built on the part board so that their items take
// the board's entries: a through-hole footprint of any size with copper of every kind, and a
// stack of concentric copper circles.

#include "model/geometry/Angles.h"
#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Sur.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "tests/support/PartBoard.h"

#include <memory>
#include <string>

namespace testing_support {

// A footprint of 64 x scale pins in two rows 7.62 mm apart at a 2.54 mm pitch: each pin a terminal
// (numbered against the pin order), pads on both sides, a plated hole and a stub; every fourth
// pin wired to the next on the bottom, every eighth a rounded trace ending on a via and a bottom
// track, every sixteenth a pour and a copper text; a silk outline.
inline std::unique_ptr<CPart> ThroughHoleFootprint(PartBoard& board, int scale)
{
    auto part = std::make_unique<CPart>();
    part->SetParent(&board.topSheet);
    const int pins = 64 * scale, perRow = pins / 2;
    auto pinPoint = [&](int i) {
        const int row = i / perRow, k = i % perRow;
        return CDPoint(k * 2.54, row * 7.62);
    };
    for (int i = 0; i < pins; ++i) {
        const CDPoint p = pinPoint(i);
        const int row = i / perRow;
        const std::string number = std::to_string(pins - i);
        part->NewTer(p, CText(number, p, 0))->SetLayerNo(PartBoard::kTermA);
        part->NewLand(p, PartBoard::kPad)->SetLayerNo(PartBoard::kTop);
        part->NewLand(p, PartBoard::kPad)->SetLayerNo(PartBoard::kBottom);
        part->NewHole(p, 0.8, true, 0.0, 0.0, 0.0)->SetLayerNo(PartBoard::kHoleA);
        const double out = row == 0 ? -1.5 : 1.5;
        part->NewLine(p, CDPoint(p.x, p.y + out), PartBoard::kTrack, 0)->SetLayerNo(PartBoard::kTop);
        if (i % 4 == 0 && (i + 1) % perRow != 0)
            part->NewLine(p, pinPoint(i + 1), PartBoard::kTrack, 0)->SetLayerNo(PartBoard::kBottom);
        if (i % 8 == 2) {
            const CDPoint c(p.x + 1.0, p.y + out);
            CArc arc(c, 1.0, kPi, row == 0 ? 3 * kPi / 2 : kPi / 2, row == 0 ? 0 : ARC_CW, PartBoard::kTrack);
            part->NewArc(arc)->SetLayerNo(PartBoard::kTop);
            const CDPoint end = arc.GetEndPoint();
            part->NewVia(CVia(end, 1, nullptr, 0x3));
            part->NewLine(end, CDPoint(end.x + 0.5, end.y), PartBoard::kTrack, 0)
                ->SetLayerNo(PartBoard::kBottom);
        }
        if (i % 16 == 5) {
            part->NewSur(SquareSurface(p.x - 0.3, p.y - 0.3, p.x + 0.9, p.y + 0.9, PartBoard::kTrack))
                ->SetLayerNo(PartBoard::kBottom);
            part->NewText(CText("GND", CDPoint(p.x + 0.2, p.y + (row == 0 ? -3.0 : 3.0)), 0))
                ->SetLayerNo(PartBoard::kTop);
        }
    }
    const double right = (perRow - 1) * 2.54 + 1.5;
    for (const double y : {1.5, 6.12})
        part->NewLine(CDPoint(-1.5, y), CDPoint(right, y), PartBoard::kTrack, 0)
            ->SetLayerNo(PartBoard::kSilkLineA);
    part->NewArc(CArc(CDPoint(-1.5, 3.81), 0.8, 3 * kPi / 2, kPi / 2, 0, PartBoard::kTrack))
        ->SetLayerNo(PartBoard::kSilkLineA);
    return part;
}

// Full copper circles of the track turret on the component side about one centre, the first of
// the radius, each next one gap farther out.
inline std::unique_ptr<CPart> ConcentricCircles(PartBoard& board, int count, double radius, double gap)
{
    auto part = std::make_unique<CPart>();
    part->SetParent(&board.topSheet);
    for (int k = 0; k < count; ++k)
        part->NewArc(CArc(CDPoint(0, 0), radius + k * gap, 0.0, 0.0, 0, PartBoard::kTrack))
            ->SetLayerNo(PartBoard::kTop);
    return part;
}

} // namespace testing_support
