#pragma once
// The copper contact and clearance tests of a surface (ItemContact's table picks them).

class CItemBase;
class CSur;
struct tagDRCSPEC;

class SurContact
{
public:
    // 1 when an outline stroke (windows one level down) or a fill line touches the item (lines,
    // lands, holes, arcs, texts and surfaces; any other kind 0).
    static int Touches(CSur& sur, CItemBase& item);
    // 1 when the outline (windows one level down) comes closer to the item than the rule allows
    // without the surface touching it; every violation's positions go to the rule's error points.
    static int Clearance(tagDRCSPEC* drc, CSur& sur, CItemBase& item);
};
