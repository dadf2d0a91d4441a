/*
 * Recomputes a part's terminal ids the plain way, so tests can check the part's own routine
 * against it. ReCalcTerID drives the work. ResetTerID renumbers the terminals, floods each wiring
 * layer's copper into numbered groups through MakeGroup and SetIDSub, and lets each terminal claim
 * the group under its point. It then gives every unclaimed copper group a new virtual terminal and
 * puts the virtual terminals in copper order, after which each hole's through mark and each
 * terminal's rectangle are recomputed. An id is the shared state throughout: every item of one
 * group carries the same id, and ChangeID renames a group by rewriting that id across all item
 * lists except the terminals.
 */
#pragma once
// The terminal ids of a part as the plain routine gives them, kept as the tests' oracle: the
// terminals sorted by selection, then per wiring layer a flood that tests every item of the layer
// against the one it spreads from, the terminals' claims testing every item, the through-hole test
// of every hole against every item, and each terminal's rectangle gathered over every item. The
// part's own routine must give the same ids, terminals, marks and rectangles. Also the comparison
// of two parts' results.

#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/ItemVisit.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Sur.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/services/DocumentServices.h"
#include "model/sheet/ItemSort.h"
#include "model/sheet/Sheet.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// Holds only a reference to the part, which must outlive this object; every step reads and edits
// the part's item lists in place.
class PlainTerminalIds
{
public:
    explicit PlainTerminalIds(CPart& part) : m_part(part) {}

    // The order matters: ids must be final before the through-hole test and the rectangles,
    // because CheckTH looks at copper and CalcNetBoundRect gathers items by id. With a null doc
    // only the terminals are numbered, every other item's id drops to 0, every hole loses its
    // through mark, and the terminals' rectangles stay as they were.
    void ReCalcTerID(DocumentServices* doc)
    {
        // Terminals are numbered in list order below, so this sort decides which terminal gets
        // which id.
        SelectionSort<CTer>(List(KIND_TER));
        ResetTerID(doc);
        for (CItemBase* item : List(KIND_HOLE)) {
            CHole* hole = static_cast<CHole*>(item);
            // The second argument masks the change to the through bit, which is set when CheckTH
            // finds copper on the hole and cleared otherwise.
            hole->ModifyType(CheckTH(hole, doc) ? HOLE_THROUGH : 0, HOLE_THROUGH);
        }
        CalcNetBoundRect(doc);
    }

private:
    // One wiring layer's items, split by kind, for a flood to spread over; wirePos and sheetType
    // are handed to the via tests.
    struct FloodArray
    {
        // vias holds every via of the part whatever its layer, and holes holds the holes on the
        // part's hole layer, so the same vias and holes appear in each layer's array and carry
        // groups across layers.
        std::vector<CItemBase*> lines, lands, arcs, vias, texts, holes, surs;
        int wirePos = 0;
        int sheetType = 0;

        bool Empty() const
        {
            return lines.empty() && lands.empty() && arcs.empty() && vias.empty() && texts.empty() &&
                   holes.empty() && surs.empty();
        }
    };

    CItemList& List(int kind) { return *m_part.ListOf(kind); }

    // Asks the candidate whether it shorts the item; only lines, arcs, lands, surs and texts
    // answer, and any other kind counts as not touching.
    static int Touches(CItemBase* candidate, CItemBase* item)
    {
        return VisitItem(*candidate, Overloaded{
                                         [&](CLine& line) { return line.CheckShort(item); },
                                         [&](CArc& arc) { return arc.CheckShort(item); },
                                         [&](CLand& land) { return land.CheckShort(item); },
                                         [&](CSur& sur) { return sur.CheckShort(item); },
                                         [&](CText& text) { return text.CheckShort(item); },
                                         [](OneOf<CPart, CVia, CHole, CTer> auto&) { return 0; },
                                     });
    }

    // Where a virtual terminal is placed for a group: the start of a line or arc, or the point of
    // a land, sur, hole or via.
    static CDPoint ReferencePoint(CItemBase* item)
    {
        return VisitItem(*item, Overloaded{
                                    [](CLine& line) { return line.GetStartPoint(); },
                                    [](CLand& land) { return land.GetPoint(); },
                                    [](CSur& sur) { return sur.GetPoint(); },
                                    [](CArc& arc) { return arc.GetStartPoint(); },
                                    [](CHole& hole) { return hole.GetPoint(); },
                                    [](CVia& via) { return via.GetPoint(); },
                                    [](OneOf<CPart, CText, CTer> auto&) { return CDPoint(); },
                                });
    }

    // Drops stale virtual terminals, numbers the terminals, clears item ids, floods each wiring
    // layer into groups, lets terminals claim groups, makes virtual terminals for the rest, then
    // orders them.
    void ResetTerID(DocumentServices* doc)
    {
        for (POSITION pos = List(KIND_TER).GetHeadPosition(); pos;) {
            // GetNext moves pos on, so the current terminal's position is kept for RemoveAt.
            const POSITION at = pos;
            const CTer* ter = static_cast<const CTer*>(List(KIND_TER).GetNext(pos));
            // A virtual terminal is dropped only when its net is empty and it has no net line;
            // every other one is kept and numbered like a real terminal.
            if (ter->IsVirtualTer() && ter->IsNetEmpty() && !(ter->GetType() & TER_HAS_NETLINE))
                List(KIND_TER).RemoveAt(at);
        }
        // Each kept virtual terminal's id before, and each item's: it asks first for the copper
        // that carried its id.
        std::map<const CItemBase*, std::uint32_t> before;
        for (CItemBase* item : List(KIND_TER))
            before[item] = item->GetID();
        // Terminals take ids 1 to n in list order, so any id above n later belongs to a copper
        // group no terminal has claimed yet.
        std::uint32_t n = 0;
        for (CItemBase* item : List(KIND_TER))
            static_cast<CTer*>(item)->SetID(++n);
        m_part.SetNetCount(n);
        // Every id is cleared, so 0 marks an item no flood has reached; items on a skipped layer
        // keep 0 to the end.
        for (CItemList* list : {&List(KIND_LINE), &List(KIND_LAND), &List(KIND_ARC), &List(KIND_TEXT),
                                &List(KIND_SUR), &List(KIND_HOLE), &List(KIND_VIA)})
            for (CItemBase* item : *list) {
                before[item] = item->GetID();
                item->SetID(0);
            }
        // Without a document the layers are unknown, so the floods, claims and virtual terminals
        // are all skipped.
        if (!doc)
            return;

        const bool side = m_part.IsPartSide();
        const tagPARTLAYER holePair = doc->GetPartLayer(PL_HOLE);
        // The hole layer is side A of the hole layer pair for a part on the part side, and side B
        // otherwise.
        const int holeLayer = side ? holePair.layerA : holePair.layerB;
        const int wireCount = doc->GetWireLayerCount();
        // Group ids continue from n across all layers, so they never clash with a terminal id:
        // with 2 terminals, the first group is 3.
        std::uint32_t counter = n;
        for (int w = 1; w <= wireCount; ++w) {
            const int layer = doc->GetWireLayer(w);
            const CSheet* sheet = layer >= 0 && layer < LAYER_MAX ? doc->GetBoardSheet(layer) : nullptr;
            const int sheetType = sheet ? sheet->GetType() : 0;
            // A layer whose sheet type has bit 0x8 set, or which has no position among the wiring
            // layers, takes part in no flood.
            if ((sheetType & 0x8) || doc->GetWireLayerPos(layer, false) < 0)
                continue;
            FloodArray array;
            array.wirePos = w;
            array.sheetType = sheetType;
            GetItemPtr(array, layer, holeLayer);
            if (array.Empty())
                continue;
            // Sur outlines are made before the floods test the surs.
            for (CItemBase* item : array.surs)
                static_cast<CSur*>(item)->MakeSurLine(true);
            counter = MakeGroup(array, counter);
        }

        const tagPARTLAYER termPair = doc->GetPartLayer(PL_TERM);
        for (CItemBase* item : List(KIND_TER)) {
            CTer* ter = static_cast<CTer*>(item);
            const CDPoint& p = ter->GetPoint();
            // top picks the wire position for the via test below: 1 for a terminal on side A of
            // the terminal layer pair, the last wire position otherwise.
            const bool top = ter->GetLayerNo() == termPair.layerA;
            // A virtual terminal kept from before takes only copper no terminal claimed, the copper
            // that carried its id first.
            bool own = ter->IsVirtualTer() && before[ter] != 0;
            // A real terminal may take any numbered copper, even a group another terminal already
            // claimed, whose items then all move to the later terminal's id; a virtual terminal
            // only takes copper whose id is above n. open reads own by reference, so each pass
            // switches its rule.
            const auto open = [&](CItemBase* i) {
                return i->GetID() && (!ter->IsVirtualTer() || i->GetID() > n) &&
                       (!own || before[i] == before[ter]);
            };
            CItemBase* found = nullptr;
            // Pass 0 runs only for a kept virtual terminal and looks just at copper whose earlier
            // id matched the terminal's earlier id; pass 1 looks at any open copper. The kinds are
            // tried in a fixed order, lines before arcs, lands, surs, vias and holes, and the
            // first hit wins.
            for (int pass = own ? 0 : 1; pass < 2 && !found; ++pass) {
                own = pass == 0;
                for (CItemBase* i : List(KIND_LINE))
                    if (!found && open(i) && static_cast<CLine*>(i)->CheckPoint(p))
                        found = i;
                for (CItemBase* i : List(KIND_ARC))
                    if (!found && open(i) && static_cast<CArc*>(i)->CheckPoint(p))
                        found = i;
                for (CItemBase* i : List(KIND_LAND))
                    if (!found && open(i) && static_cast<CLand*>(i)->CheckPoint(p))
                        found = i;
                for (CItemBase* i : List(KIND_SUR))
                    if (!found && open(i) && static_cast<CSur*>(i)->CheckPoint(p, false))
                        found = i;
                for (CItemBase* i : List(KIND_VIA))
                    if (!found && open(i) &&
                        static_cast<CVia*>(i)->CheckPoint(top ? 1 : wireCount, top ? 3 : 5, p))
                        found = i;
                for (CItemBase* i : List(KIND_HOLE))
                    if (!found && open(i) && static_cast<CHole*>(i)->CheckPoint(p))
                        found = i;
            }
            // The whole group takes the terminal's id, which is at most n, so it no longer counts
            // as unclaimed.
            if (found)
                ChangeID(found->GetID(), ter->GetID());
        }

        // Each group of copper no terminal claimed gets a virtual terminal; then each group and
        // each text touching no copper takes its id, by way of ids out of the way.
        const int terLayer = side ? termPair.layerA : termPair.layerB;
        // The net count is still n here, so an id above it marks a group no terminal claimed;
        // items with id 0 fall below it and are skipped.
        const std::uint32_t claimed = m_part.GetNetCount();
        std::vector<std::pair<std::uint32_t, std::uint32_t>> renames;
        // Renames are only recorded in this loop and applied after it, so later items of the same
        // group still carry the old id and are caught here instead of making a second terminal.
        const auto renamed = [&renames](std::uint32_t id) {
            for (const auto& rename : renames)
                if (rename.first == id)
                    return true;
            return false;
        };
        for (CItemList* list : {&List(KIND_LINE), &List(KIND_LAND), &List(KIND_SUR), &List(KIND_ARC),
                                &List(KIND_HOLE), &List(KIND_VIA)}) {
            for (POSITION pos = list->GetHeadPosition(); pos;) {
                CItemBase* item = list->GetNext(pos);
                if (item->GetID() <= claimed || renamed(item->GetID()))
                    continue;
                // Each unclaimed group raises the net count by one, and its new terminal takes
                // that count as its id and as the number on its text.
                m_part.SetNetCount(m_part.GetNetCount() + 1);
                const std::uint32_t id = m_part.GetNetCount();
                const CDPoint point = ReferencePoint(item);
                CText number(platform::Format("%d", static_cast<int>(id)), point, 0);
                number.SetSize(64);
                number.SetID(id);
                number.SetLayerNo(terLayer);
                CTer* ter = m_part.NewTer(point, number);
                ter->SetVirtualTer();
                ter->SetID(id);
                ter->SetLayerNo(terLayer);
                renames.emplace_back(item->GetID(), id);
            }
        }
        // A text that touched copper already shares that copper's group id; a text group still
        // above claimed touches no copper and gets an id past the net count, with no terminal.
        std::uint32_t own = m_part.GetNetCount();
        for (CItemBase* text : List(KIND_TEXT))
            if (text->GetID() > claimed && !renamed(text->GetID()))
                renames.emplace_back(text->GetID(), ++own);
        // New ids start at n + 1, like the group ids, so renaming directly could merge groups.
        // Example: with n = 1 and unclaimed groups 2 and 3, where 3 is met first, renaming 3 to 2
        // and then 2 to 3 would leave both as 3; going through 0x40000003 and 0x40000002 ends them
        // as 2 and 3.
        for (const auto& [from, to] : renames)
            ChangeID(from, from + 0x40000000);
        for (const auto& [from, to] : renames)
            ChangeID(from + 0x40000000, to);
        // Kept virtual terminals hold ids from the first numbering and the new ones follow them,
        // so a last pass puts all virtual terminals in copper order.
        OrderVirtualTerminals();
    }

    // The virtual terminals in the order of the first item of their copper in the lists they are
    // made from, numbered by that order, the list sorted to match.
    void OrderVirtualTerminals()
    {
        // The copper is listed in the same kind order that made the virtual terminals, so a
        // group's place is the place of its first item here.
        std::vector<CItemBase*> copper;
        for (CItemList* list : {&List(KIND_LINE), &List(KIND_LAND), &List(KIND_SUR), &List(KIND_ARC),
                                &List(KIND_HOLE), &List(KIND_VIA)})
            for (CItemBase* item : *list)
                copper.push_back(item);
        std::vector<CTer*> virtuals;
        std::uint32_t real = 0;
        for (CItemBase* item : List(KIND_TER)) {
            CTer* ter = static_cast<CTer*>(item);
            if (ter->IsVirtualTer())
                virtuals.push_back(ter);
            else
                ++real;
        }
        // A terminal with no copper of its id gets the place after all copper and so sorts last;
        // stable_sort keeps the list order among equal places.
        const auto placeOf = [&copper](const CTer* ter) {
            for (std::size_t i = 0; i < copper.size(); ++i)
                if (copper[i]->GetID() == ter->GetID())
                    return i;
            return copper.size();
        };
        std::vector<CTer*> ordered = virtuals;
        std::stable_sort(ordered.begin(), ordered.end(),
                         [&](const CTer* a, const CTer* b) { return placeOf(a) < placeOf(b); });
        // When the order and the numbering real + 1, real + 2 and so on already hold, nothing is
        // renamed or moved.
        if (ordered == virtuals) {
            bool numbered = true;
            for (std::size_t i = 0; i < ordered.size(); ++i)
                numbered = numbered && ordered[i]->GetID() == real + 1 + i;
            if (numbered)
                return;
        }
        // Parking the ids high first keeps one virtual group's new id from merging it with a group
        // still waiting to be renamed, as in ResetTerID.
        for (CTer* ter : ordered)
            ChangeID(ter->GetID(), ter->GetID() + 0x40000000);
        // ChangeID leaves terminals alone, so each terminal's own id and its number text are set
        // separately from its copper.
        for (std::size_t i = 0; i < ordered.size(); ++i) {
            const auto id = static_cast<std::uint32_t>(real + 1 + i);
            ChangeID(ordered[i]->GetID() + 0x40000000, id);
            ordered[i]->SetID(id);
            ordered[i]->GetNoText()->SetName(platform::Format("%d", static_cast<int>(id)));
            ordered[i]->GetNoText()->SetID(id);
        }
        // The list in that order: the real terminals first as they stand, then the virtual ones.
        CItemList& ters = List(KIND_TER);
        // Moving each ordered terminal to the tail in turn leaves the real terminals first in
        // their own order, then the virtual ones in sorted order.
        for (CTer* ter : ordered)
            for (POSITION pos = ters.GetHeadPosition(); pos; ters.GetNext(pos))
                if (ters.GetAt(pos) == ter) {
                    ters.AddTail(ters.Detach(pos));
                    break;
                }
    }

    // Fills the array for one layer with the items on that layer, the holes on holeLayer, and
    // every via.
    void GetItemPtr(FloodArray& array, int layer, int holeLayer)
    {
        for (CItemBase* item : List(KIND_LINE))
            if (item->GetLayerNo() == layer)
                array.lines.push_back(item);
        for (CItemBase* item : List(KIND_LAND))
            if (item->GetLayerNo() == layer)
                array.lands.push_back(item);
        for (CItemBase* item : List(KIND_ARC))
            if (item->GetLayerNo() == layer)
                array.arcs.push_back(item);
        for (CItemBase* item : List(KIND_VIA))
            array.vias.push_back(item);
        for (CItemBase* item : List(KIND_TEXT))
            if (item->GetLayerNo() == layer)
                array.texts.push_back(item);
        for (CItemBase* item : List(KIND_HOLE))
            if (item->GetLayerNo() == holeLayer)
                array.holes.push_back(item);
        for (CItemBase* item : List(KIND_SUR))
            if (item->GetLayerNo() == layer)
                array.surs.push_back(item);
    }

    // Seeds floods in a fixed order: unnumbered lines, arcs, lands and surs first, then vias and
    // holes, then texts, so a text touching copper joins that copper's group and only free texts
    // start groups of their own. Returns the last id given out, which the next layer continues
    // from.
    std::uint32_t MakeGroup(FloodArray& array, std::uint32_t next)
    {
        for (const std::vector<CItemBase*>* kind : {&array.lines, &array.arcs, &array.lands, &array.surs})
            for (CItemBase* item : *kind)
                if (item->GetID() == 0) {
                    item->SetID(++next);
                    SetIDSub(item, array);
                }
        // A via or hole already numbered, on an earlier layer or on this one, is still flooded
        // from, so its group spreads to this layer's copper.
        for (const std::vector<CItemBase*>* kind : {&array.vias, &array.holes})
            for (CItemBase* item : *kind) {
                if (item->GetID() == 0)
                    item->SetID(++next);
                SetIDSub(item, array);
            }
        for (CItemBase* item : array.texts)
            if (item->GetID() == 0) {
                item->SetID(++next);
                SetIDSub(item, array);
            }
        return next;
    }

    // Spreads start's id over everything it reaches, depth first, using an explicit stack of
    // frames in place of recursion.
    void SetIDSub(CItemBase* start, FloodArray& array)
    {
        const std::vector<CItemBase*>* const ranges[] = {&array.lines, &array.arcs, &array.lands, &array.surs,
                                                         &array.texts, &array.vias, &array.holes};
        constexpr int kViaRange = 5;
        constexpr int kHoleRange = 6;
        constexpr int kRangeCount = 7;
        // item is the copper being spread from, id is the group id it spreads, and range and index
        // name the next candidate to test.
        struct Frame
        {
            CItemBase* item;
            std::uint32_t id;
            int range;
            std::size_t index;
        };
        std::vector<Frame> stack;
        stack.push_back({start, start->GetID(), 0, 0});
        while (!stack.empty()) {
            Frame& f = stack.back();
            // A frame that has scanned all seven ranges is done.
            if (f.range == kRangeCount) {
                stack.pop_back();
                continue;
            }
            const std::vector<CItemBase*>& range = *ranges[f.range];
            if (f.index >= range.size()) {
                ++f.range;
                f.index = 0;
                continue;
            }
            CItemBase* other = range[f.index++];
            CItemBase* item = f.item;
            const std::uint32_t a = f.id;
            // Lines, arcs, lands, surs and texts only take an unnumbered item that touches, so
            // each enters the stack once; numbered ones, the spreading item included, are passed
            // over.
            if (f.range < kViaRange) {
                if (other->GetID() == 0 && Touches(other, item)) {
                    other->SetID(a);
                    stack.push_back({other, a, 0, 0});
                }
                continue;
            }
            // The via and hole ranges hold every layer's items, so the spreading item can meet
            // itself here.
            if (other == item)
                continue;
            const std::uint32_t theirs = other->GetID();
            // A via with no id joins the group. One with a lower id absorbs the whole group
            // through ChangeID, and the frame spreads that id from then on. One with a higher id
            // keeps it and is flooded under its own id.
            if (f.range == kViaRange) {
                if (theirs == a ||
                    !static_cast<CVia*>(other)->CheckShort(array.wirePos, array.sheetType, item))
                    continue;
                if (theirs == 0) {
                    other->SetID(a);
                    stack.push_back({other, a, 0, 0});
                } else if (theirs < a) {
                    ChangeID(a, theirs);
                    f.id = theirs;
                } else {
                    stack.push_back({other, theirs, 0, 0});
                }
                continue;
            }
            // When the spreading item is a via, the via's own check tests the hole; otherwise the
            // hole's check does. A touching hole takes the group's id if it has none, lends the
            // group its lower id, or keeps a higher one, and in every case it is pushed to spread
            // its id.
            if (f.range == kHoleRange) {
                if (theirs == a)
                    continue;
                CHole* hole = static_cast<CHole*>(other);
                const CVia* via = ItemAs<CVia>(item);
                const bool touch = via ? via->CheckShort(array.wirePos, array.sheetType, hole) != 0
                                       : hole->CheckShort(item) != 0;
                if (!touch)
                    continue;
                if (theirs == 0) {
                    hole->SetID(a);
                } else if (theirs < a) {
                    ChangeID(a, theirs);
                    f.id = theirs;
                }
                stack.push_back({hole, hole->GetID(), 0, 0});
            }
        }
    }

    // Renames a whole group: every line, arc, land, sur, text, via and hole with id from takes id
    // to, while terminals are left as they are. Equal ids return at once.
    void ChangeID(std::uint32_t from, std::uint32_t to)
    {
        if (from == to)
            return;
        for (CItemList* list : {&List(KIND_LINE), &List(KIND_ARC), &List(KIND_LAND), &List(KIND_SUR),
                                &List(KIND_TEXT), &List(KIND_VIA), &List(KIND_HOLE)})
            for (CItemBase* item : *list)
                if (item->GetID() == from)
                    item->SetID(to);
    }

    // A hole counts as through when copper on a wiring layer meets it; the answer is false for a
    // null hole or a null document.
    bool CheckTH(CHole* hole, DocumentServices* doc)
    {
        if (!hole || !doc)
            return false;
        auto onWiring = [doc](const CItemBase* item) {
            return doc->GetWireLayerPos(item->GetLayerNo(), true) > 0;
        };
        for (CItemBase* item : List(KIND_LINE))
            if (onWiring(item) && static_cast<CLine*>(item)->CheckShort(hole))
                return true;
        for (CItemBase* item : List(KIND_ARC))
            if (onWiring(item) && static_cast<CArc*>(item)->CheckShort(hole))
                return true;
        for (CItemBase* item : List(KIND_SUR))
            if (onWiring(item) && static_cast<CSur*>(item)->CheckShort(hole))
                return true;
        for (CItemBase* item : List(KIND_TEXT))
            if (onWiring(item) && static_cast<CText*>(item)->CheckShort(hole))
                return true;
        // A non-thermal land counts by its own short test when it sits on a wiring layer (position
        // above 0). A thermal land counts only off the wiring layers (position below 0), when its
        // centre is closer to the hole's than half the sum of its size1 and the hole's diameter:
        // size1 1.6 and diameter 0.8 give 1.2, so centres 1.0 apart make the hole through. Lands
        // at position 0 never count.
        for (CItemBase* item : List(KIND_LAND)) {
            CLand* land = static_cast<CLand*>(item);
            const int pos = doc->GetWireLayerPos(land->GetLayerNo(), true);
            const tagTURRET turret = land->GetTurret();
            const bool thermal = turret.shape == TURRET_THERMAL;
            if (pos > 0 && !thermal && land->CheckShort(hole))
                return true;
            if (pos < 0 && thermal) {
                double diameter = 0.0, width = 0.0, radius = 0.0, angle = 0.0;
                hole->GetSHoleData(diameter, width, radius, angle);
                const double reach = (turret.size1 + diameter) * 0.5;
                if (land->GetPoint().GetLength(hole->GetPoint()) < reach)
                    return true;
            }
        }
        return false;
    }

    // The rectangle an item adds to its terminal's rectangle: a zero-width line gives its bounds
    // deflated by 0.025; a via gives the land of the turret chosen for the layer's sheet type, or
    // its hole's bounds when that turret is 0; any other item gives its bounding rect.
    static CDRect GroupRect(CItemBase* item, int attr)
    {
        return VisitItem(*item, Overloaded{
                                    [](CLine& line) {
                                        CDRect r = line.GetBoundingRect();
                                        if (line.GetLineWidth() == 0.0)
                                            r.DeflateRect(0.025);
                                        return r;
                                    },
                                    [attr](CVia& via) {
                                        const int turret = via.GetTurret(attr, 0, 1);
                                        if (turret != 0) {
                                            CLand land = via.LandWith(turret);
                                            return CDRect(land.GetBoundingRect());
                                        }
                                        CHole hole = via.GetHole();
                                        return CDRect(hole.GetBoundingRect());
                                    },
                                    [](ItemClass auto& other) { return CDRect(other.GetBoundingRect()); },
                                });
    }

    // Each terminal's rectangle is the union, over the wiring layers, of the rectangles of its
    // group's items on that layer; vias and holes count on every layer, with a via's rectangle
    // taken for each layer's sheet type. Without a document the terminals' rectangles stay as they
    // were.
    void CalcNetBoundRect(DocumentServices* doc)
    {
        if (doc) {
            const int count = doc->GetWireLayerCount();
            for (CItemBase* item : List(KIND_TER)) {
                CTer* ter = static_cast<CTer*>(item);
                const std::uint32_t id = ter->GetID();
                CDRect rect;
                for (int w = 1; w <= count; ++w) {
                    const int layer = doc->GetWireLayer(w);
                    const CSheet* sheet =
                        layer >= 0 && layer < LAYER_MAX ? doc->GetBoardSheet(layer) : nullptr;
                    const int attr = sheet ? sheet->GetType() : 0;
                    for (CItemList* list : {&List(KIND_LAND), &List(KIND_LINE), &List(KIND_ARC),
                                            &List(KIND_SUR), &List(KIND_TEXT)})
                        for (CItemBase* member : *list)
                            if (member->GetLayerNo() == layer && member->GetID() == id)
                                rect |= GroupRect(member, attr);
                    for (CItemList* list : {&List(KIND_VIA), &List(KIND_HOLE)})
                        for (CItemBase* member : *list)
                            if (member->GetID() == id)
                                rect |= GroupRect(member, attr);
                }
                ter->SetItemBoundingRect(rect);
            }
        }
        // The part's net rectangle is cleared even without a document; the return value of the
        // GetNetBoundingRect call that follows is dropped.
        m_part.SetNetBoundingRect(CDRect());
        m_part.GetNetBoundingRect();
    }

    CPart& m_part;
};

// What the terminal-id routines leave in a part, written out for comparison: the net count, every
// item's id kind by kind in list order, each hole's plating, and each terminal's number, id,
// virtual mark, point, layer and rectangle.
inline std::string TerminalIdResult(CPart& part)
{
    std::ostringstream out;
    // 17 significant digits keep every double exact, so two results that differ only in the last
    // bit compare unequal.
    out.precision(17);
    out << "nets " << part.GetNetCount() << "\n";
    for (int kind : {KIND_LINE, KIND_ARC, KIND_LAND, KIND_SUR, KIND_TEXT, KIND_HOLE, KIND_VIA}) {
        out << "kind " << kind << ":";
        for (CItemBase* item : *part.ListOf(kind)) {
            out << " " << item->GetID();
            // A hole's id is followed by t when it is plated through, so the through marks are
            // compared too.
            if (const CHole* hole = ItemAs<CHole>(item))
                out << (hole->IsThroughHole() ? "t" : "");
        }
        out << "\n";
    }
    for (CItemBase* item : *part.ListOf(KIND_TER)) {
        const CTer* ter = static_cast<const CTer*>(item);
        const CDRect& r = ter->GetItemBoundingRect();
        out << "ter " << ter->GetNo() << " id " << ter->GetID() << (ter->IsVirtualTer() ? " virtual" : "")
            << " at " << ter->GetPoint().x << "," << ter->GetPoint().y << " layer " << ter->GetLayerNo()
            << " rect " << r.left << "," << r.top << "," << r.right << "," << r.bottom << "\n";
    }
    return out.str();
}

// The result of the plain routine on a copy of the part.
inline std::string PlainTerminalIdResult(const CPart& part, DocumentServices* doc)
{
    // The routine edits the part it holds, so it runs on a copy built by CPart's copy constructor,
    // and the argument stays as given.
    CPart plain(part);
    PlainTerminalIds(plain).ReCalcTerID(doc);
    return TerminalIdResult(plain);
}

} // namespace testing_support
