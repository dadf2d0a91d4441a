/*
 * Picks the copper-contact or clearance test for a pair of items by their concrete kinds. Touches
 * and Clearance first return 0 for a null b, a null rule, or an item outside the ruled kinds.
 * VisitPair then resolves a, and inside that b, to their classes and calls a rules object.
 * Overload resolution picks the exact pair if one is declared, then the surface and text overloads
 * for an asked surface or text, and otherwise the generic overload returning 0. Where the test
 * belongs to the other kind's group, the arguments are passed swapped.
 */
#include "model/items/ItemContact.h"

#include "model/items/ArcContact.h"
#include "model/items/HoleContact.h"
#include "model/items/ItemVisit.h"
#include "model/items/LandContact.h"
#include "model/items/LineContact.h"
#include "model/items/SurContact.h"
#include "model/items/TextContact.h"

namespace {

// Only the nine item kinds have rules: anything else (a layer sheet) touches nothing and is never
// checked.
bool HasRules(const CItemBase& item)
{
    // A ruled kind is a single bit below KIND_SHEET: 4 gives 4 & 3 == 0 and passes, 6 gives 6 & 5
    // == 4 and fails, and 0 fails the first test.
    const int kind = item.GetKind();
    return kind > 0 && kind < KIND_SHEET && (kind & (kind - 1)) == 0;
}

// The rule of each pair (row: the item asked, column: the item it is asked about).
template <class Rules> int VisitPair(CItemBase& a, CItemBase& b, const Rules& rules)
{
    // The inner visit captures the outer item's class by reference, so the rules object sees both
    // concrete types at once; its int result is passed back out through both visits unchanged.
    return VisitItem(a, [&](ItemClass auto& asked) {
        return VisitItem(b, [&](ItemClass auto& other) { return rules(asked, other); });
    });
}

// Copper contact. A surface and a text answer for every kind themselves (they test their own
// outline pieces against it).
struct TouchRules
{
    // A line answers for lines, lands, arcs and holes itself and hands a surface the question
    // swapped; a line asked about a text has no overload here and gets 0 from the generic one.
    int operator()(CLine& a, CLine& b) const { return LineContact::Touches(a, b); }
    int operator()(CLine& a, CLand& b) const { return LineContact::Touches(a, b); }
    int operator()(CLine& a, CArc& b) const { return LineContact::Touches(a, b); }
    int operator()(CLine& a, CHole& b) const { return LineContact::Touches(a, b); }
    int operator()(CLine& a, CSur& b) const { return SurContact::Touches(b, a); }

    // An asked arc hands the line pair to LineContact with the line first, matching the line row's
    // own test.
    int operator()(CArc& a, CLine& b) const { return LineContact::Touches(b, a); }
    int operator()(CArc& a, CLand& b) const { return ArcContact::Touches(a, b); }
    int operator()(CArc& a, CArc& b) const { return ArcContact::Touches(a, b); }
    int operator()(CArc& a, CHole& b) const { return ArcContact::Touches(a, b); }
    int operator()(CArc& a, CSur& b) const { return SurContact::Touches(b, a); }

    // A land asks the text, unlike a line or an arc, so the land-text pair is tested in one order
    // only.
    int operator()(CLand& a, CLine& b) const { return LineContact::Touches(b, a); }
    int operator()(CLand& a, CLand& b) const { return LandContact::Touches(a, b); }
    int operator()(CLand& a, CArc& b) const { return ArcContact::Touches(b, a); }
    int operator()(CLand& a, CText& b) const { return TextContact::Touches(b, a); }
    int operator()(CLand& a, CHole& b) const { return LandContact::Touches(a, b); }
    int operator()(CLand& a, CSur& b) const { return SurContact::Touches(b, a); }

    // Every hole pair but hole-hole is answered by the other kind's group with the hole second.
    int operator()(CHole& a, CLine& b) const { return LineContact::Touches(b, a); }
    int operator()(CHole& a, CLand& b) const { return LandContact::Touches(b, a); }
    int operator()(CHole& a, CArc& b) const { return ArcContact::Touches(b, a); }
    int operator()(CHole& a, CText& b) const { return TextContact::Touches(b, a); }
    int operator()(CHole& a, CHole& b) const { return HoleContact::Touches(a, b); }
    int operator()(CHole& a, CSur& b) const { return SurContact::Touches(b, a); }

    // These win over the generic overload for any second kind, including each other: a surface
    // asked about a text uses SurContact, a text asked about a surface uses TextContact.
    int operator()(CSur& a, ItemClass auto& b) const { return SurContact::Touches(a, b); }
    int operator()(CText& a, ItemClass auto& b) const { return TextContact::Touches(a, b); }

    // Every other pair: no contact.
    int operator()(ItemClass auto&, ItemClass auto&) const { return 0; }
};

// Clearance. The pairs a kind leaves to the other kind are asked the other way round.
struct ClearanceRules
{
    // Passed unchanged to every test; Clearance never builds the object with a null pointer.
    tagDRCSPEC* drc;

    // Differs from the touch table: the line-arc and line-text pairs go to ArcContact and
    // TextContact with the line second.
    int operator()(CLine& a, CLine& b) const { return LineContact::Clearance(drc, a, b); }
    int operator()(CLine& a, CLand& b) const { return LineContact::Clearance(drc, a, b); }
    int operator()(CLine& a, CArc& b) const { return ArcContact::Clearance(drc, b, a); }
    int operator()(CLine& a, CText& b) const { return TextContact::Clearance(drc, b, a); }
    int operator()(CLine& a, CHole& b) const { return LineContact::Clearance(drc, a, b); }
    int operator()(CLine& a, CSur& b) const { return SurContact::Clearance(drc, b, a); }

    int operator()(CArc& a, CLine& b) const { return ArcContact::Clearance(drc, a, b); }
    int operator()(CArc& a, CLand& b) const { return ArcContact::Clearance(drc, a, b); }
    int operator()(CArc& a, CArc& b) const { return ArcContact::Clearance(drc, a, b); }
    int operator()(CArc& a, CHole& b) const { return ArcContact::Clearance(drc, a, b); }
    int operator()(CArc& a, CText& b) const { return TextContact::Clearance(drc, b, a); }
    int operator()(CArc& a, CSur& b) const { return SurContact::Clearance(drc, b, a); }

    // Land-hole uses LandContact in both directions: here with the land first, in the hole row
    // swapped.
    int operator()(CLand& a, CLine& b) const { return LineContact::Clearance(drc, b, a); }
    int operator()(CLand& a, CArc& b) const { return ArcContact::Clearance(drc, b, a); }
    int operator()(CLand& a, CText& b) const { return TextContact::Clearance(drc, b, a); }
    int operator()(CLand& a, CSur& b) const { return SurContact::Clearance(drc, b, a); }
    int operator()(CLand& a, CLand& b) const { return LandContact::Clearance(drc, a, b); }
    int operator()(CLand& a, CHole& b) const { return LandContact::Clearance(drc, a, b); }

    int operator()(CHole& a, CLand& b) const { return LandContact::Clearance(drc, b, a); }
    int operator()(CHole& a, CArc& b) const { return ArcContact::Clearance(drc, b, a); }
    int operator()(CHole& a, CText& b) const { return TextContact::Clearance(drc, b, a); }
    int operator()(CHole& a, CSur& b) const { return SurContact::Clearance(drc, b, a); }
    int operator()(CHole& a, CHole& b) const { return HoleContact::Clearance(drc, a, b); }
    // A hole asked about a line uses HoleContact, whereas the touch table asks LineContact for
    // this pair.
    int operator()(CHole& a, CLine& b) const { return HoleContact::Clearance(drc, a, b); }

    int operator()(CSur& a, ItemClass auto& b) const { return SurContact::Clearance(drc, a, b); }
    int operator()(CText& a, ItemClass auto& b) const { return TextContact::Clearance(drc, a, b); }

    // Every other pair: never checked.
    int operator()(ItemClass auto&, ItemClass auto&) const { return 0; }
};

} // namespace

int ItemContact::Touches(CItemBase& a, CItemBase* b)
{
    // A null b is checked before it is dereferenced in HasRules.
    if (!b || !HasRules(a) || !HasRules(*b))
        return 0;
    return VisitPair(a, *b, TouchRules{});
}

int ItemContact::Clearance(tagDRCSPEC* drc, CItemBase& a, CItemBase* b)
{
    // A null rule returns 0 like a pair without a rule, so callers cannot tell the two apart by
    // the result.
    if (!drc || !b || !HasRules(a) || !HasRules(*b))
        return 0;
    return VisitPair(a, *b, ClearanceRules{drc});
}
