/*
 * Reaches from a sheet to other sheets of its document and finds items that may equal a given one.
 * The via and part sheet yields the placed parts, and the distinct hole sheets yield the hole
 * store count. VisitEqualityCandidates searches the sheet's index in squares that
 * AroundEqualityPlace builds around EqualityPlace's point, and hands each candidate to a callback
 * that can stop the walk.
 */
#include "model/sheet/SheetItems.h"

#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/ItemVisit.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Ter.h"
#include "model/items/Via.h"
#include "model/services/DocumentServices.h"

#include <algorithm>
#include <cstdint>
#include <vector>

CSheet* ViaPartSheet(CSheet& sheet)
{
    DocumentServices* doc = sheet.GetDocument();
    // Without a document there is no via and part sheet; LAYER_MAX selects it among the board
    // sheets.
    return doc ? doc->GetBoardSheet(LAYER_MAX) : nullptr;
}

std::vector<CSheet*> HoleSheets(CSheet& sheet)
{
    std::vector<CSheet*> sheets;
    DocumentServices* doc = sheet.GetDocument();
    if (!doc)
        return sheets;
    for (int i = 0; i <= 2 * LAYER_MAX; ++i) {
        CSheet* holes = doc->GetHoleSheet(i);
        // The first missing index ends the walk.
        if (!holes)
            break;
        // Several indexes may return one sheet; keeping each once stops HoleStores from counting
        // it twice.
        if (std::find(sheets.begin(), sheets.end(), holes) == sheets.end())
            sheets.push_back(holes);
    }
    return sheets;
}

std::uint64_t HoleStores(CSheet& sheet)
{
    std::uint64_t stores = 0;
    for (CSheet* holes : HoleSheets(sheet))
        stores += holes->GetStores(KIND_HOLE);
    return stores;
}

std::vector<CPart*> PlacedParts(CSheet& sheet)
{
    if (CSheet* viaPart = ViaPartSheet(sheet))
        return viaPart->Parts();
    return {};
}

std::optional<CDPoint> EqualityPlace(const CItemBase& item)
{
    if (const CLine* line = ItemAs<CLine>(&item))
        return line->GetStartPoint();
    if (const CArc* arc = ItemAs<CArc>(&item))
        return arc->GetStartPoint();
    if (const CLand* land = ItemAs<CLand>(&item))
        return land->GetPoint();
    if (const CVia* via = ItemAs<CVia>(&item))
        return via->GetPoint();
    if (const CHole* hole = ItemAs<CHole>(&item))
        return hole->GetPoint();
    if (const CTer* ter = ItemAs<CTer>(&item))
        return ter->GetPoint();
    return std::nullopt;
}

CDRect AroundEqualityPlace(const CDPoint& point)
{
    // With reach 1e-4, point (2, 3) gives the square from (1.9999, 2.9999) to (2.0001, 3.0001).
    return CDRect(point.x - kEqualityReach, point.y - kEqualityReach, point.x + kEqualityReach,
                  point.y + kEqualityReach);
}

bool VisitEqualityCandidates(CSheet& sheet, const CItemBase& item, const std::function<bool(CItemBase*)>& visit)
{
    std::vector<CItemBase*> near;
    if (const CPart* part = ItemAs<CPart>(&item)) {
        sheet.GetPartsByOrigin(AroundEqualityPlace(part->GetOrg()), near);
        for (CItemBase* candidate : near)
            if (visit(candidate))
                return true;
        // Parts get one round, so the end marker's answer does not matter.
        visit(nullptr);
        return true;
    }
    const std::optional<CDPoint> at = EqualityPlace(item);
    if (!at)
        return false;
    // A second round around the origin catches equal items whose rectangle is null.
    for (const CDPoint& around : {*at, CDPoint()}) {
        near.clear();
        sheet.GetItemsIn(item.GetKind(), AroundEqualityPlace(around), near);
        for (CItemBase* candidate : near)
            if (visit(candidate))
                return true;
        // True here skips the origin round.
        if (visit(nullptr))
            return true;
    }
    return true;
}
