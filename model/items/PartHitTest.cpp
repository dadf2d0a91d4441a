// Hit tests of a part: whether a point or a rectangle meets its items on a layer, snapping to
// them, and the id of the item under a point.

#include "model/items/PartHitTest.h"

#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/ItemVisit.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Sur.h"
#include "model/items/Ter.h"
#include "model/items/Via.h"

#include <cstddef>
#include <vector>

namespace {

// Whether an item of the part's lists is hit at p by its own test (a part holds no parts).
int HitPoint(CItemBase* item, const CDPoint& p)
{
    // Arc and surface tests give a bool folded into 1 or 0, and surfaces are tested with false as
    // the second argument; the other tests return their own int unchanged.
    return VisitItem(*item, Overloaded{
                                [&](CTer& ter) { return ter.CheckPoint(p); },
                                [&](CLand& land) { return land.CheckPoint(p); },
                                [&](CLine& line) { return line.CheckPoint(p); },
                                [&](CArc& arc) { return arc.CheckPoint(p) ? 1 : 0; },
                                [&](CSur& sur) { return sur.CheckPoint(p, false) ? 1 : 0; },
                                [&](CHole& hole) { return hole.CheckPoint(p); },
                                [&](CText& text) { return text.CheckPoint(p); },
                                [&](CVia& via) { return via.CheckPoint(p); },
                                [](CPart&) { return 0; },
                            });
}

// This uses the same dispatch as HitPoint but with a rectangle; here lines and arcs, not surfaces,
// are folded to 1 or 0.
int HitRect(CItemBase* item, const CDRect& r)
{
    return VisitItem(*item, Overloaded{
                                [&](CTer& ter) { return ter.CheckPoint(r); },
                                [&](CLand& land) { return land.CheckPoint(r); },
                                [&](CLine& line) { return line.CheckPoint(r) ? 1 : 0; },
                                [&](CArc& arc) { return arc.CheckPoint(r) ? 1 : 0; },
                                [&](CSur& sur) { return sur.CheckPoint(r); },
                                [&](CHole& hole) { return hole.CheckPoint(r); },
                                [&](CText& text) { return text.CheckPoint(r); },
                                [&](CVia& via) { return via.CheckPoint(r); },
                                [](CPart&) { return 0; },
                            });
}

int SnapPoint(CItemBase* item, CDPoint& p, double distance)
{
    // p is moved in place by the item's own snap; terminals snap without the distance.
    return VisitItem(*item, Overloaded{
                                [&](CTer& ter) { return ter.CheckItemPoint(p); },
                                [&](CLand& land) { return land.CheckItemPoint(p, distance); },
                                [&](CLine& line) { return line.CheckItemPoint(p, distance); },
                                [&](CArc& arc) { return arc.CheckItemPoint(p, distance); },
                                [&](CSur& sur) { return sur.CheckItemPoint(p, distance); },
                                [&](CHole& hole) { return hole.CheckItemPoint(p, distance); },
                                [&](CText& text) { return text.CheckItemPoint(p, distance); },
                                [&](CVia& via) { return via.CheckItemPoint(p, distance); },
                                [](CPart&) { return 0; },
                            });
}

} // namespace

CItemList& PartHitTest::List(int kind)
{
    return *m_part.ListOf(kind);
}

int PartHitTest::CheckPoint(const CDPoint& p, int layer)
{
    // A negative layer, or a point outside the part's bounding rectangle, answers 0 before any
    // item is tested.
    if (layer < 0 || !m_part.GetBoundingRect().PtInRect(p))
        return 0;
    // Vias are tested first and on every layer; the other kinds are tested only on the asked
    // layer, and the first hit ends the search.
    for (CItemBase* item : List(KIND_VIA))
        if (HitPoint(item, p))
            return 1;
    for (CItemList* list : {&List(KIND_TER), &List(KIND_LAND), &List(KIND_LINE), &List(KIND_ARC),
                            &List(KIND_SUR), &List(KIND_HOLE), &List(KIND_TEXT)})
        for (CItemBase* item : *list)
            if (item->GetLayerNo() == layer && HitPoint(item, p))
                return 1;
    // The three name texts are held by the part outside its lists, so they are tested apart, after
    // every listed item.
    for (CText* text : {m_part.GetPartNameText(), m_part.GetRefNameText(), m_part.GetValNameText()})
        if (text->GetLayerNo() == layer && text->CheckPoint(p))
            return 1;
    return 0;
}

int PartHitTest::CheckPoint(const CDRect& r, int layer)
{
    // Unlike the point test, there is no early reject by bounding rectangle or by negative layer:
    // the rectangle is asked for and its result dropped, and a negative layer still tests all
    // vias.
    m_part.GetBoundingRect();
    for (CItemBase* item : List(KIND_VIA))
        if (HitRect(item, r))
            return 1;
    for (CItemList* list : {&List(KIND_TER), &List(KIND_LAND), &List(KIND_LINE), &List(KIND_ARC),
                            &List(KIND_SUR), &List(KIND_HOLE), &List(KIND_TEXT)})
        for (CItemBase* item : *list)
            if (item->GetLayerNo() == layer && HitRect(item, r))
                return 1;
    for (CText* text : {m_part.GetRefNameText(), m_part.GetValNameText(), m_part.GetPartNameText()})
        if (text->GetLayerNo() == layer && text->CheckPoint(r))
            return 1;
    return 0;
}

int PartHitTest::CheckItemPoint(CDPoint& p, int layer, double distance)
{
    if (!m_part.GetBoundingRect().PtInRect(p))
        return 0;
    // Each item snaps its own copy of p. At most ten snapped points are kept, in offer order, so
    // items reached after ten successes are not considered even if they are nearer.
    constexpr std::size_t kMaxCandidates = 10;
    std::vector<CDPoint> candidates;
    auto offer = [&](CItemBase* item) {
        if (candidates.size() >= kMaxCandidates)
            return;
        CDPoint q = p;
        if (SnapPoint(item, q, distance))
            candidates.push_back(q);
    };
    auto onLayer = [layer](const CItemBase* item) { return layer < 0 || item->GetLayerNo() == layer; };
    // Vias are offered only for a negative layer, which also makes every other item count as on
    // the layer; terminals are offered on any layer.
    if (layer < 0)
        for (CItemBase* item : List(KIND_VIA))
            offer(item);
    for (CItemBase* item : List(KIND_TER))
        offer(item);
    for (CItemList* list : {&List(KIND_LAND), &List(KIND_LINE), &List(KIND_ARC), &List(KIND_SUR),
                            &List(KIND_HOLE), &List(KIND_TEXT)})
        for (CItemBase* item : *list)
            if (onLayer(item))
                offer(item);
    for (CText* text : {m_part.GetRefNameText(), m_part.GetValNameText(), m_part.GetPartNameText()})
        if (onLayer(text))
            offer(text);
    if (candidates.empty())
        return 0;
    // The snapped point nearest the given p wins, and ties keep the earlier one: candidates at
    // distances 3, 1 and 1 pick the second.
    const CDPoint given = p;
    std::size_t best = 0;
    for (std::size_t i = 1; i < candidates.size(); ++i)
        if (candidates[i].GetLength(given) < candidates[best].GetLength(given))
            best = i;
    // p is written only on success; with no candidate it is left as given.
    p = candidates[best];
    return 1;
}

std::uint32_t PartHitTest::GetPointItemID(const CDPoint& p, int layer, int viaPos, int viaMode)
{
    if (layer < 0 || !m_part.GetBoundingRect().PtInRect(p))
        return 0;
    // Vias use their own test with viaPos and viaMode instead of HitPoint, and answer on any
    // layer.
    for (CItemBase* item : List(KIND_VIA))
        if (static_cast<CVia*>(item)->CheckPoint(viaPos, viaMode, p))
            return item->GetID();
    for (CItemList* list : {&List(KIND_TER), &List(KIND_LAND), &List(KIND_LINE), &List(KIND_ARC),
                            &List(KIND_SUR), &List(KIND_HOLE), &List(KIND_TEXT)})
        for (CItemBase* item : *list)
            if (item->GetLayerNo() == layer && HitPoint(item, p))
                return item->GetID();
    for (CText* text : {m_part.GetPartNameText(), m_part.GetRefNameText(), m_part.GetValNameText()})
        if (text->GetLayerNo() == layer && text->CheckPoint(p))
            return text->GetID();
    // An item whose id is 0 gives the same answer as no hit.
    return 0;
}
