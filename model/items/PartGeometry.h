#pragma once
// Geometry that a part's items give: each terminal's rectangle over its copper group, the grown
// outlines of chosen layers (the design rule check), the orientation the terminals give and the
// "COC" height area.

#include "model/geometry/DRect.h"
#include "model/sheet/ItemList.h"

class CPart;
class CSheet;
class DocumentServices;

class PartGeometry
{
public:
    explicit PartGeometry(CPart& part) : m_part(part) {}

    // Each terminal's rectangle from its group on every wiring layer; then the net rectangle.
    void CalcNetBoundRect(DocumentServices* doc);
    // The grown outlines of the items on the layers (ended by a negative layer) into the sheet.
    void GetOutLineData(const int* layers, CSheet& sheet, double grow);
    // The orientation that the terminals give.
    double GetAngleTer();
    // The "COC" top height of the first surface on the layer and its rectangle.
    double GetCOCArea(int layer, CDRect& rect);

private:
    // The part's list of a kind bit.
    CItemList& List(int kind);

    CPart& m_part;
};
