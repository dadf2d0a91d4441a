// A part's copper as copper groups: the groups themselves, the outline rectangle, the solder-resist
// and metal-mask checks and the clearance check between terminal groups.

#include "model/items/PartCopper.h"

#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Sur.h"
#include "model/items/Ter.h"
#include "model/items/Via.h"
#include "model/net/NetLine.h"
#include "model/services/DocumentServices.h"
#include "model/sheet/Sheet.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

// A copy of the part for a check: gathering items into copper groups stamps the groups' ids on
// them, which a check must not leave on the part itself.
std::unique_ptr<CPart> CheckCopy(const CPart& part)
{
    // The copy is detached from any parent and each of its surfaces gets MakeSurLine(false) before
    // a check reads it; the caller owns the copy, and every group gathered from it points at its
    // items.
    auto copy = std::make_unique<CPart>(part);
    copy->SetParent(nullptr);
    for (POSITION pos = copy->GetFirstSurPos(); pos;)
        copy->GetNextSur(pos)->MakeSurLine(false);
    return copy;
}

// The terminal groups 1 .. net count of a part on the layer of a checked sheet.
std::vector<std::unique_ptr<CNetLine>> TerminalGroups(CPart& part, int layer, int wLayer, int attr)
{
    std::vector<std::unique_ptr<CNetLine>> groups;
    // Ids run from 1 to the net count inclusive, so a part with no nets gives no groups. Empty
    // groups stay in the vector, so the group at index k always has id k+1.
    for (std::uint32_t id = 1; id <= part.GetNetCount(); ++id) {
        auto group = std::make_unique<CNetLine>(id, wLayer, attr);
        PartCopper::GetTerItem(part, layer, group.get());
        groups.push_back(std::move(group));
    }
    return groups;
}

// a is taken by value, so growing it never changes the caller's rectangle. For example, a spanning
// x 0..1 grown by 0.5 becomes -0.5..1.5 and meets a b that starts at 1.3.
bool Meets(CDRect a, double grow, const CDRect& b)
{
    a.InflateRect(grow);
    return a.IntersectRect(&b) != 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Copper groups

bool PartCopper::GetItem(CPart& part, int layer, CNetLine* group)
{
    // A null group returns false before the part is read.
    if (!group)
        return false;
    for (const int kind : {KIND_LAND, KIND_LINE, KIND_ARC, KIND_SUR, KIND_TEXT})
        for (CItemBase* item : *part.ListOf(kind))
            if (item->GetLayerNo() == layer)
                group->AddItem(item);
    // Vias join only when the group's attribute has this bit and the via's GetTurret for that
    // attribute is nonzero. They are not filtered by layer.
    const int attr = group->GetAttr();
    if (attr & 0x100000)
        for (CItemBase* item : *part.ListOf(KIND_VIA))
            if (static_cast<CVia*>(item)->GetTurret(attr, 0, 0) != 0)
                group->AddItem(item);
    return !group->IsEmpty();
}

bool PartCopper::GetTerItem(CPart& part, int layer, CNetLine* group)
{
    if (!group)
        return false;
    const std::uint32_t id = group->GetID();
    for (const int kind : {KIND_LAND, KIND_LINE, KIND_ARC, KIND_SUR, KIND_TEXT})
        for (CItemBase* item : *part.ListOf(kind))
            if (item->GetLayerNo() == layer && item->GetID() == id)
                group->AddItem(item);
    // Vias and holes are matched by id alone, so they join the group whatever layer they are on.
    for (const int kind : {KIND_VIA, KIND_HOLE})
        for (CItemBase* item : *part.ListOf(kind))
            if (item->GetID() == id)
                group->AddItem(item);
    return !group->IsEmpty();
}

bool PartCopper::IsTerLinked(CTer* ter, CNetLine* line)
{
    return line->HasItem(ter) && ter->FindNetLine(line);
}

int PartCopper::CheckTerNetLine(CPart& part, CNetLine* line, int layer)
{
    // A fresh group is gathered for every terminal looked at, even one already linked. The &&
    // short-circuits, so CheckShortItem runs only when test is true.
    return CheckTerNetLine(part, line, [&](CTer* ter, bool test) {
        CNetLine group(ter->GetID(), line->GetWLayer(), line->GetAttr());
        return GetTerItem(part, layer, &group) && test && group.CheckShortItem(line);
    });
}

int PartCopper::CheckTerNetLine(CPart& part, CNetLine* line, const std::function<bool(CTer*, bool)>& touches)
{
    if (!line)
        return 0;
    int links = 0;
    for (CItemBase* item : *part.ListOf(KIND_TER)) {
        CTer* ter = static_cast<CTer*>(item);
        // Meeting, not overlapping: a group of one track drawn without width (turret 0) has a
        // rectangle without height or breadth, and the contact test still finds it touching.
        if (!ter->GetItemBoundingRect().Meets(line->GetBoundingRect()))
            continue;
        const bool linked = IsTerLinked(ter, line);
        // touches is called before the link test, so the gathering happens for each candidate
        // terminal. A link is added only for an unlinked terminal that touches.
        if (touches(ter, !linked) && !linked) {
            ter->AddTailNetLine(line);
            ++links;
        }
    }
    return links;
}

// ---------------------------------------------------------------------------------------------
// Rectangles and outlines

void PartCopper::CalcARCBoundRect(CPart& part, const int* layers)
{
    // These two classes get an empty rectangle without any copy being made.
    if (part.GetMountClass() == PART_CARD_EDGE || part.GetMountClass() == PART_NOT_CIRCUIT) {
        part.SetARCBoundingRect(CDRect());
        return;
    }
    const std::unique_ptr<CPart> copy = CheckCopy(part);
    // The group's attribute, which GetItem reads, depends on whether the part is SMD.
    CNetLine group(0, 0, part.IsSMD() ? static_cast<int>(PLC_SMDOUTLINE) : static_cast<int>(PLC_DIPOUTLINE));
    // A null list gathers nothing, and an empty rectangle is stored. Gathering stops at the first
    // negative entry.
    for (const int* l = layers; l && *l >= 0; ++l)
        GetItem(*copy, *l, &group);
    part.SetARCBoundingRect(group.GetBoundingRect());
}

// ---------------------------------------------------------------------------------------------
// Checks

int PartCopper::CheckResist(CPart& part, DocumentServices* doc)
{
    // A part without terminals passes; a part with terminals but no document fails.
    if (part.ListOf(KIND_TER)->IsEmpty())
        return 1;
    if (!doc)
        return 0;
    const tagPARTLAYER resist = doc->GetPartLayer(PL_RESIST);
    const tagPARTLAYER term = doc->GetPartLayer(PL_TERM);
    const std::unique_ptr<CPart> copy = CheckCopy(part);
    CNetLine top(0, 0, 0x100002);
    CNetLine bottom(0, 0, 0x100004);
    const bool hasTop = GetItem(*copy, resist.layerA, &top);
    const bool hasBottom = GetItem(*copy, resist.layerB, &bottom);
    // Resist copper on neither resist layer fails the part.
    if (!hasTop && !hasBottom)
        return 0;
    const int count = doc->GetWireLayerCount();
    for (POSITION pos = copy->GetFirstTerPos(); pos;) {
        CTer* ter = copy->GetNextTer(pos);
        // A terminal on the terminal layer's A side is gathered on wire layer 1; any other is
        // gathered on the last wire layer. For example, with 4 wire layers the group is on wire
        // layer 4 with attribute 5.
        const bool component = ter->GetLayerNo() == term.layerA;
        CNetLine group(ter->GetID(), component ? 1 : count, component ? 3 : 5);
        GetTerItem(*copy, doc->GetWireLayer(component ? 1 : count), &group);
        CNetLine& opening = component ? top : bottom;
        // The first terminal whose copper misses its side's resist rectangle, or fails
        // CheckShortItem, ends the check with 0.
        if (!group.GetBoundingRect().IntersectRect(&opening.GetBoundingRect()) ||
            !opening.CheckShortItem(&group))
            return 0;
    }
    return 1;
}

int PartCopper::CheckMetal(CPart& part, DocumentServices* doc)
{
    // Only SMD and card-edge parts are checked; any other part passes with 1.
    return part.IsSMD() || part.IsCardEdge() ? CheckResist(part, doc) : 1;
}

void PartCopper::DRC_ShortCheck(tagDRCSPEC* drc, CPart& part, CPart* other)
{
    // Without a DRC spec or a sheet nothing is checked, and the net rectangle is left as it is.
    if (!drc || !drc->sheet)
        return;
    CSheet* sheet = drc->sheet;
    const int layer = sheet->GetLayerNo();
    const int wLayer = sheet->GetWLayer();
    const int attr = sheet->GetType();
    const double d = drc->partClearance;

    if (other) {
        // The net rectangles, grown by the clearance, must meet before any copies or groups are
        // made.
        if (!Meets(part.GetNetBoundingRect(), d, other->GetNetBoundingRect()))
            return;
        const std::unique_ptr<CPart> mine = CheckCopy(part);
        const std::unique_ptr<CPart> theirs = CheckCopy(*other);
        // The group vectors are declared after the copies, so they are destroyed first, while the
        // items they point at still exist.
        auto left = TerminalGroups(*mine, layer, wLayer, attr);
        auto right = TerminalGroups(*theirs, layer, wLayer, attr);
        for (auto& m : left) {
            if (m->IsEmpty())
                continue;
            for (auto& i : right)
                if (!i->IsEmpty() && Meets(m->GetBoundingRect(), d, i->GetBoundingRect()))
                    m->DRC_ShortCheck(drc, i.get());
        }
        return;
    }

    // The part against itself: its net rectangle is made again from the groups on this layer.
    part.SetNetBoundingRect(CDRect());
    // With fewer than two nets there is no pair to check, and the net rectangle stays empty.
    if (part.GetNetCount() < 2)
        return;
    const std::unique_ptr<CPart> mine = CheckCopy(part);
    auto groups = TerminalGroups(*mine, layer, wLayer, attr);
    CDRect net;
    for (auto& g : groups)
        net |= g->GetBoundingRect();
    part.SetNetBoundingRect(net);
    // Each unordered pair is checked once, because i always starts past m. For example, 3 groups
    // give the pairs (0,1), (0,2) and (1,2).
    for (std::size_t m = 0; m + 1 < groups.size(); ++m) {
        if (groups[m]->IsEmpty())
            continue;
        for (std::size_t i = m + 1; i < groups.size(); ++i)
            if (!groups[i]->IsEmpty() && Meets(groups[m]->GetBoundingRect(), d, groups[i]->GetBoundingRect()))
                groups[m]->DRC_ShortCheck(drc, groups[i].get());
    }
}
