#pragma once
// The copper contact and clearance tests of an arc (ItemContact's table picks them).

class CArc;
class CHole;
class CItemBase;
class CLand;
struct tagDRCSPEC;

class ArcContact
{
public:
    // Non-zero when the arc's copper touches the other item's.
    static int Touches(CArc& arc, CLand& land);
    static int Touches(CArc& arc, CHole& hole);
    static int Touches(CArc& arc, CArc& other);
    // Non-zero when the arc or its arrow strokes come closer to the item (a line, land, arc or
    // hole) than the rule allows without touching it; the violation's two positions go to the
    // rule's error points.
    static int Clearance(tagDRCSPEC* drc, CArc& arc, CItemBase& item);
};
