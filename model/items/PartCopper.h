#pragma once
// A part's copper as copper groups: the items of a layer or of one terminal's id gathered into a
// group, the links of groups to the terminals they touch, the outline rectangle, the solder-resist
// and metal-mask checks and the clearance check between terminal groups.

#include <functional>

class CNetLine;
class CPart;
class CTer;
class DocumentServices;
struct tagDRCSPEC;

class PartCopper
{
public:
    // The part's items on the layer into the group; whether it is not empty.
    static bool GetItem(CPart& part, int layer, CNetLine* group);
    // The items of the group's id on the layer (vias and holes of any layer).
    static bool GetTerItem(CPart& part, int layer, CNetLine* group);
    // Links the line to each terminal whose copper touches it; the number of links made. A terminal
    // is looked at when its rectangle meets the line's (edges touching count): its copper is
    // gathered (GetTerItem, which gives the copper's vias and holes the terminal's id on the line's
    // W-layer) and tested for contact unless the two are linked both ways already (a link is never
    // undone here, and a reload finds most terminals linked).
    static int CheckTerNetLine(CPart& part, CNetLine* line, int layer);
    // CheckTerNetLine with the gathering and the test given: touches(terminal, test) for each
    // terminal looked at, test false for one linked already (its answer is then not used).
    static int CheckTerNetLine(CPart& part, CNetLine* line, const std::function<bool(CTer*, bool)>& touches);
    // Whether the terminal and the line are linked both ways.
    static bool IsTerLinked(CTer* ter, CNetLine* line);
    // The part's outline rectangle from the items on the layers (list ended by a negative
    // number); empty for a card edge or a part that is no circuit.
    static void CalcARCBoundRect(CPart& part, const int* layers);
    // Solder resist over every terminal: 1 passes, 0 fails.
    static int CheckResist(CPart& part, DocumentServices* doc);
    static int CheckMetal(CPart& part, DocumentServices* doc);
    // Copper clearance between terminal groups of the part and another (or of the part alone,
    // which also makes its net rectangle again).
    static void DRC_ShortCheck(tagDRCSPEC* drc, CPart& part, CPart* other);
};
