#pragma once
// The copper contact and clearance tests of a hole (ItemContact's table picks them).

class CDPoint;
class CHole;
class CLine;
struct tagDRCSPEC;

class HoleContact
{
public:
    // 1 when the holes meet: round holes by their circles, any other pair by their bounds.
    static int Touches(CHole& hole, CHole& other);
    // 1 when the holes come within the hole-to-hole rule (shaped holes by their bounds).
    static int Clearance(tagDRCSPEC* drc, CHole& hole, CHole& other);
    // 1 when the line's copper comes within the hole margin of the hole without running over its
    // centre; the violation's two positions go to the rule's error points.
    static int Clearance(tagDRCSPEC* drc, CHole& hole, CLine& line);

    // Scratch holes the tests of long and rectangular holes are made of (also the hole's own
    // outline and hit tests): a round hole, a rectangular one whatever the ratio of its sizes, and
    // the point at dx along a hole's axis from its position.
    static CHole RoundHole(const CDPoint& at, double diameter);
    static CHole BoxHole(const CDPoint& at, double height, double width, double radius, double angle);
    static CDPoint AlongAxis(const CDPoint& position, double dx, double angle);
};
