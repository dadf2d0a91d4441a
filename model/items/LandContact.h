#pragma once
// The copper contact and clearance tests of a land (ItemContact's table picks them).

class CHole;
class CLand;
struct tagDRCSPEC;

class LandContact
{
public:
    // 1 when the pads' copper touches; a thermal pad touches nothing here (the plane contact is
    // CLand::CheckTHShort).
    static int Touches(CLand& land, CLand& other);
    static int Touches(CLand& land, CHole& hole);
    // 1 when the other pad, or the hole grown by the hole margin, comes closer to the land than
    // the rule allows; the two positions go to the rule's error points.
    static int Clearance(tagDRCSPEC* drc, CLand& land, CLand& other);
    static int Clearance(tagDRCSPEC* drc, CLand& land, CHole& hole);
};
