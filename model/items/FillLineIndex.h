#pragma once
// The fill lines of one surface by their boxes in the hatch's own frame, where a fill line is a thin
// horizontal box whatever the hatch angle; the lines whose numbers no box holds (not finite, beyond
// ContactReach::kLargest, or of a turret no reach bounds) apart, by their rectangles. The surface
// keeps it while its fill lines stay where they are (CSur::GetFillLineIndex), so that the terminal
// ids of a part read twice, or made again after an edit elsewhere, index a fill of a hundred
// thousand lines once.

#include "model/geometry/BoxTree.h"
#include "model/geometry/DPoint.h"
#include "model/items/FarArcReach.h"
#include "model/items/FarLineReach.h"

#include <cstdint>
#include <functional>
#include <vector>

class CDRect;
class CLine;
class CSur;
class ContactReach;

class FillLineIndex
{
public:
    explicit FillLineIndex(CSur& sur);

    // Whether it still holds the surface's fill lines as they stand: the same fill (no line deleted
    // or moved since) and the same reach of their turret (its entry may change under them).
    bool Holds(CSur& sur) const;

    double Angle() const { return m_angle; }
    double TurretReach() const { return m_turretReach; }
    // The largest coordinate of the lines the boxes hold.
    double Magnitude() const { return m_magnitude; }
    // How the frames of the lines the boxes hold turn (worked out when first asked: only a line of
    // far numbers asks).
    const FarLineReach::FillTurns& Turns();
    // What an arc's test takes of the lines the boxes hold beyond their ends (likewise: only an
    // arc of far numbers asks), taken again when the entry of their turret has changed.
    const FarArcReach::FillSegments& Segments();

    // The corners of a quadrilateral of the plane that holds every fill line, when their numbers
    // allow one and there are lines.
    bool Hull(CDPoint* corners) const;
    bool Empty() const { return m_lines.empty() && m_loose.empty(); }
    // Whether every line the boxes hold is without a name text (as a fill's are); their width is
    // finite, as their turret's reach is bounded.
    bool Plain() const { return m_plain; }

    // Calls touches(line) for the lines near the shapes of the reach, and those of the lines no box
    // holds whose rectangles meet the rectangle, until it answers true; whether it did. With
    // `nanMeets`, also the loose lines whose rectangles have sides that are not numbers (the other
    // item's test may ask its rectangle first and this line's after it: such a side then bounds
    // nothing).
    // With `far`, only the boxes that it takes as near too (a far item's own test worked over the
    // box, FarLineReach or FarArcReach).
    bool Find(const ContactReach& reach, const CDRect& rect, bool nanMeets,
              const std::function<bool(CLine&)>& touches,
              const std::function<bool(const BoxTree::Box&)>& far = nullptr);

private:
    // The reach of the turret of the surface's first fill line (all share the surface's), and
    // the hatch angle the boxes are turned by.
    static double TurretReachOf(CSur& sur);
    static double AngleOf(const CSur& sur);

    std::uint32_t m_version;
    double m_angle = 0.0;
    double m_turretReach = 0.0;
    double m_magnitude = 0.0;
    bool m_plain = true;
    FarLineReach::FillTurns m_turns;
    bool m_turnsMade = false;
    FarArcReach::FillSegments m_segments;
    bool m_segmentsMade = false;
    double m_segmentsStroke = 0.0; // of the turret's entry they were taken with
    std::vector<CLine*> m_lines;
    BoxTree m_tree;
    std::vector<CLine*> m_loose;
    std::vector<bool> m_looseNaN;
    BoxTree m_looseTree; // by their rectangles
};
