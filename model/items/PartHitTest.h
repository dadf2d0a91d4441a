#pragma once
// Hit tests of a part on one layer: a point or a rectangle against its items (vias on every
// layer), snapping a point to the nearest item, and the id of the item under a point.

#include "model/geometry/DPoint.h"
#include "model/geometry/DRect.h"
#include "model/sheet/ItemList.h"

#include <cstdint>

class CPart;

class PartHitTest
{
public:
    explicit PartHitTest(CPart& part) : m_part(part) {}

    int CheckPoint(const CDPoint& p, int layer);
    int CheckPoint(const CDRect& r, int layer);
    int CheckItemPoint(CDPoint& p, int layer, double distance);
    std::uint32_t GetPointItemID(const CDPoint& p, int layer, int viaPos, int viaMode);

private:
    // The part's list of a kind bit.
    CItemList& List(int kind);

    CPart& m_part;
};
