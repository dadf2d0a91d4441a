// Surface copper contact and clearance: asked of the outline lines and arcs, of the windows'
// outlines one level down and, for contact, of the fill lines.

#include "model/items/SurContact.h"

#include "model/items/Arc.h"
#include "model/items/ContactSupport.h"
#include "model/items/FillLineScope.h"
#include "model/items/ItemVisit.h"
#include "model/items/Line.h"
#include "model/items/LineContact.h"
#include "model/items/Sur.h"

namespace {

// The kinds a surface is tested against.
constexpr int kExaminedKinds = KIND_LINE | KIND_LAND | KIND_HOLE | KIND_ARC | KIND_TEXT | KIND_SUR;

} // namespace

int SurContact::Touches(CSur& sur, CItemBase& other)
{
    CItemBase* item = &other;
    if (item == &sur || !(item->GetKind() & kExaminedKinds))
        return 0;
    if (!contact::RectsMeet(sur.GetBoundingRect(), item->GetBoundingRect()))
        return 0;
    // The surface's outline and fill are lines, and arcs tested chord by chord or on their circles:
    // none touches such an arc.
    if (const CArc* arc = ItemAs<CArc>(item); arc && LineContact::Untouchable(*arc))
        return 0;
    for (POSITION pos = sur.GetFirstLinePos(); pos;)
        if (sur.GetNextLine(pos)->CheckShort(item))
            return 1;
    for (POSITION pos = sur.GetFirstArcPos(); pos;)
        if (sur.GetNextArc(pos)->CheckShort(item))
            return 1;
    for (POSITION wpos = sur.GetFirstWndPos(); wpos;) {
        CSur* window = sur.GetNextWnd(wpos);
        for (POSITION pos = window->GetFirstLinePos(); pos;)
            if (window->GetNextLine(pos)->CheckShort(item))
                return 1;
        for (POSITION pos = window->GetFirstArcPos(); pos;)
            if (window->GetNextArc(pos)->CheckShort(item))
                return 1;
    }
    bool found = false;
    // An arc's side of the line test is the same for every fill line.
    if (CArc* arc = ItemAs<CArc>(item)) {
        const LineContact::ArcSide side = LineContact::SideOf(*arc);
        if (FillLineScope::Find(sur, *item, [&](CLine& line) { return LineContact::Touches(line, *arc, side) != 0; },
                                found))
            return found ? 1 : 0;
    } else if (FillLineScope::Find(sur, *item, [&](CLine& line) { return line.CheckShort(item) != 0; }, found)) {
        return found ? 1 : 0;
    }
    for (POSITION pos = sur.GetFirstSurLinePos(); pos;)
        if (sur.GetNextSurLine(pos)->CheckShort(item))
            return 1;
    return 0;
}

int SurContact::Clearance(tagDRCSPEC* drc, CSur& sur, CItemBase& other)
{
    CItemBase* item = &other;
    if (item == &sur)
        return 0;
    const int kind = item->GetKind();
    if (!(kind & kExaminedKinds))
        return 0;
    double clearance = drc->netClearance;
    if (kind == KIND_LAND)
        clearance = item->GetID() != 0 ? drc->netClearance : drc->plainClearance;
    else if (kind == KIND_HOLE)
        clearance = drc->holeMargin;
    CDRect reach = item->GetBoundingRect();
    reach.InflateRect(clearance);
    if (!sur.GetBoundingRect().IntersectRect(&reach))
        return 0;
    // Touching copper is a connection, not a clearance fault.
    if (sur.CheckShort(item))
        return 0;
    // Every outline item is checked, so each violation leaves its mark.
    int result = 0;
    const auto checkOutline = [&](CSur& outline) {
        for (POSITION pos = outline.GetFirstLinePos(); pos;)
            result |= outline.GetNextLine(pos)->DRC_ShortCheck(drc, item);
        for (POSITION pos = outline.GetFirstArcPos(); pos;)
            result |= outline.GetNextArc(pos)->DRC_ShortCheck(drc, item);
    };
    checkOutline(sur);
    for (POSITION pos = sur.GetFirstWndPos(); pos;)
        checkOutline(*sur.GetNextWnd(pos));
    return result != 0 ? 1 : 0;
}
