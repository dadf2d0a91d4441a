#pragma once
// Walks over the items of a sheet shared by the sheet's operations.

#include "model/geometry/DPoint.h"
#include "model/geometry/DRect.h"
#include "model/sheet/Sheet.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class CPart;

// The items of one kind as a list of their own type: for edits that add or remove items of the
// sheet while they walk it.
template <class T> std::vector<T*> ListItems(CSheet& sheet, int kind)
{
    std::vector<T*> out;
    for (POSITION pos = sheet.GetFirstItemPos(kind); pos;)
        out.push_back(static_cast<T*>(sheet.GetNextItem(kind, pos)));
    return out;
}

// Calls f with each item of one kind, as its own type, in list order.
template <class T, class F> void ForEach(CSheet& sheet, int kind, F&& f)
{
    for (POSITION pos = sheet.GetFirstItemPos(kind); pos;)
        f(static_cast<T*>(sheet.GetNextItem(kind, pos)));
}

// The via and part sheet of the sheet's document, or null.
CSheet* ViaPartSheet(CSheet& sheet);
// The hole sheets of the sheet's document, each once.
std::vector<CSheet*> HoleSheets(CSheet& sheet);
// The holes stored on those sheets (CSheet::GetStores): what gives holes their ids looks again
// only once it moved.
std::uint64_t HoleStores(CSheet& sheet);
// The placed parts of the document: those of the via and part sheet, in its list order (the sheet
// keeps the list between calls, CSheet::Parts).
std::vector<CPart*> PlacedParts(CSheet& sheet);

// A point of the item that every item equal to it by its class's equality holds within its
// bounding rectangle, give or take the equality's tolerance: the point its class equality
// compares, or for an arc (whose centre may lie outside it) its start, which the same centre,
// radius and angles fix. None for kinds whose equality leaves the item's extent open (parts,
// texts, surfaces). A via its board gives no size has the null rectangle, at the origin, instead.
std::optional<CDPoint> EqualityPlace(const CItemBase& item);
// Equality compares points within 1e-6; an item is looked for this far around its point.
constexpr double kEqualityReach = 1e-4;
// The square that reach spans around a point.
CDRect AroundEqualityPlace(const CDPoint& point);
// The items of the sheet of the given item's kind that may equal it, found through the sheet's
// index: equal items measure alike, so all lie around its equality place or all have the null
// rectangle (a via its board gives no size), which lies at the origin; equal parts share their
// origin, by which the index files them (one round). Each round, the place then the origin, gives
// its items in list order and ends with null; visit returns true to stop. False, with nothing
// visited, for an item of no equality place nor origin (its equals are walked for instead).
bool VisitEqualityCandidates(CSheet& sheet, const CItemBase& item, const std::function<bool(CItemBase*)>& visit);
