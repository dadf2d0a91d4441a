// Geometry a part's items give: the terminals' rectangles over their copper groups, the grown
// outlines of chosen layers, the orientation its terminals give and the "COC" area.

#include "model/items/PartGeometry.h"

#include "model/geometry/Angles.h"
#include "model/geometry/Geometry.h"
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
#include "model/sheet/Sheet.h"
#include "platform/Numbers.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// a within 1e-6 of b, the half-open way the board compares coordinates.
bool Near(double a, double b)
{
    // The window is half-open: with tolerance t, a == b - t counts as near but a == b + t does
    // not, so two values one tolerance apart are near in one order only.
    return b - GEOM_TOLERANCE <= a && a < b + GEOM_TOLERANCE;
}

bool OnLayers(const CItemBase* item, const int* layers)
{
    // The list ends at its first negative entry; a null list, or one that starts negative, matches
    // no item, so no item is framed for it.
    for (const int* l = layers; l && *l >= 0; ++l)
        if (item->GetLayerNo() == *l)
            return true;
    return false;
}

// The rectangle a member adds to a copper group of that type word (work layer 0): a line without
// width a little less than its bounds, a via the land it shows there or else its drill.
CDRect GroupRect(CItemBase* item, int attr)
{
    return VisitItem(*item, Overloaded{
                                [](CLine& line) {
                                    CDRect r = line.GetBoundingRect();
                                    if (line.GetLineWidth() == 0.0)
                                        r.DeflateRect(0.025);
                                    return r;
                                },
                                [attr](CVia& via) {
                                    // Turret 0 means the via shows no land for this type word on
                                    // work layer 0, so its drill hole's rectangle is used.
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

} // namespace

CItemList& PartGeometry::List(int kind)
{
    return *m_part.ListOf(kind);
}

void PartGeometry::CalcNetBoundRect(DocumentServices* doc)
{
    // Each terminal's rectangle covers its group on every wiring layer: the copper of the layer that
    // carries its id, and its vias and holes. The members of every id are gathered first, kind by
    // kind in list order, so that each terminal looks at its own group only.
    if (doc) {
        constexpr std::array<int, 7> kKinds = {KIND_LAND, KIND_LINE, KIND_ARC, KIND_SUR,
                                               KIND_TEXT, KIND_VIA,  KIND_HOLE};
        // The order of kKinds matters: indexes 0 to 4 (land, line, arc, surface, text) count only
        // on the wiring layer they lie on, while 5 and 6 (via, hole) are added on every wiring
        // layer, each time with that layer's type word.
        constexpr std::size_t kPadKinds = 5; // the kinds before the vias and holes count on their layer only
        // Keyed by item id, with each member in the slot of its kind's index, so one lookup per
        // terminal gives its whole group.
        std::unordered_map<std::uint32_t, std::array<std::vector<CItemBase*>, kKinds.size()>> members;
        for (std::size_t k = 0; k < kKinds.size(); ++k)
            for (CItemBase* member : List(kKinds[k]))
                members[member->GetID()][k].push_back(member);
        struct Wiring
        {
            int layer, attr;
        };
        std::vector<Wiring> wiring;
        const int count = doc->GetWireLayerCount();
        for (int w = 1; w <= count; ++w) {
            const int layer = doc->GetWireLayer(w);
            // A wiring layer outside 0..LAYER_MAX-1, or one without a sheet, gets type word 0 but
            // is still kept, so its layer-bound members still count.
            const CSheet* sheet = layer >= 0 && layer < LAYER_MAX ? doc->GetBoardSheet(layer) : nullptr;
            wiring.push_back({layer, sheet ? sheet->GetType() : 0});
        }
        for (CItemBase* item : List(KIND_TER)) {
            CTer* ter = static_cast<CTer*>(item);
            CDRect rect;
            // A terminal whose id no member shares ends with an empty rectangle, replacing the one
            // it had.
            const auto group = members.find(ter->GetID());
            if (group != members.end())
                for (const Wiring& w : wiring)
                    for (std::size_t k = 0; k < kKinds.size(); ++k)
                        for (CItemBase* member : group->second[k])
                            if (k >= kPadKinds || member->GetLayerNo() == w.layer)
                                rect |= GroupRect(member, w.attr);
            ter->SetItemBoundingRect(rect);
        }
    }
    // This runs even when doc is null: the terminals then keep their old rectangles, but the net
    // rectangle is still cleared and asked for again.
    m_part.SetNetBoundingRect(CDRect());
    m_part.GetNetBoundingRect();
}

void PartGeometry::GetOutLineData(const int* layers, CSheet& sheet, double grow)
{
    // Kinds are framed in the order lines, arcs, lands, surfaces, texts; vias, holes and terminals
    // add no outline here.
    for (CItemBase* item : List(KIND_LINE))
        if (OnLayers(item, layers))
            static_cast<CLine*>(item)->GetFrameData(&sheet, grow);
    for (CItemBase* item : List(KIND_ARC))
        if (OnLayers(item, layers))
            static_cast<CArc*>(item)->GetFrameData(&sheet, 0, grow);
    for (CItemBase* item : List(KIND_LAND))
        if (OnLayers(item, layers))
            static_cast<CLand*>(item)->GetFrameData(&sheet, grow);
    for (CItemBase* item : List(KIND_SUR))
        if (OnLayers(item, layers))
            static_cast<CSur*>(item)->GetFrameData(&sheet, grow);
    for (CItemBase* item : List(KIND_TEXT))
        if (OnLayers(item, layers))
            static_cast<CText*>(item)->GetFrameData(&sheet, grow);
}

double PartGeometry::GetAngleTer()
{
    const int count = List(KIND_TER).GetCount();
    double angle = 0.0;
    // Fewer than two terminals leave the angle at 0, which is still turned by pi below when
    // IsPartSide is false.
    if (count >= 2) {
        const CDPoint o = m_part.GetOrg();
        const CTer* lowest = nullptr;
        // The reference is the terminal with the smallest id, not the first in the list.
        for (const CItemBase* item : List(KIND_TER))
            if (!lowest || item->GetID() < lowest->GetID())
                lowest = static_cast<const CTer*>(item);
        const CDPoint p = lowest->GetPoint();
        // Off the axes only the quadrant counts: with origin (0,0), a point at (-1,-1) gives 0,
        // (-1,1) gives 3pi/2, (1,-1) gives pi/2 and (1,1) gives pi; on an axis it is the atan2
        // angle from the point toward the origin.
        auto quadrant = [&o](const CDPoint& q) {
            if (Near(q.x, o.x) || Near(q.y, o.y))
                return std::atan2(o.y - q.y, o.x - q.x);
            if (q.x < o.x)
                return q.y < o.y ? 0.0 : 3.0 * kPi / 2.0;
            return q.y < o.y ? kPi / 2.0 : kPi;
        };
        if (count >= 4) {
            angle = quadrant(p);
        } else if (count == 3) {
            // With three terminals, the first in list order that lies on an axis through the
            // origin decides, whether or not it is the lowest-id one.
            const CTer* aligned = nullptr;
            for (const CItemBase* item : List(KIND_TER)) {
                const CDPoint& q = static_cast<const CTer*>(item)->GetPoint();
                if (Near(q.x, o.x) || Near(q.y, o.y)) {
                    aligned = static_cast<const CTer*>(item);
                    break;
                }
            }
            // Same x is checked first: with origin (0,0), a terminal at (0,-2) gives pi and one at
            // (0,2) gives 0; on the horizontal axis, one at (2,0) gives 3pi/2.
            if (!aligned)
                angle = quadrant(p);
            else if (Near(aligned->GetPoint().x, o.x))
                angle = o.y >= aligned->GetPoint().y ? kPi : 0.0;
            else
                angle = o.x < aligned->GetPoint().x ? 3.0 * kPi / 2.0 : kPi / 2.0;
        } else if (Near(p.x, o.x)) {
            // With two terminals, a lowest-id one straight above the origin gives 3pi/2 and one
            // below gives pi/2. Off both axes the angle is atan2 toward the origin. On the same
            // row it is pi when the terminal is to the right and 0 when it is to the left.
            angle = o.y < p.y ? 3.0 * kPi / 2.0 : kPi / 2.0;
        } else if (std::fabs(o.y - p.y) > GEOM_TOLERANCE) {
            angle = std::atan2(o.y - p.y, o.x - p.x);
        } else {
            angle = o.x < p.x ? kPi : 0.0;
        }
    }
    if (!m_part.IsPartSide()) {
        // The other side turns the result by a half turn before normalising.
        angle += kPi;
        NormalizeAngle(angle);
    }
    return angle;
}

double PartGeometry::GetCOCArea(int layer, CDRect& rect)
{
    // Only the first surface on the layer is read; later ones are ignored even when the first has
    // no usable value.
    for (CItemBase* item : List(KIND_SUR)) {
        CSur* sur = static_cast<CSur*>(item);
        if (sur->GetLayerNo() != layer)
            continue;
        // The rectangle is set before the value is parsed, so it is filled even when 0 comes back
        // for a value without a blank.
        rect = sur->GetBoundingRect();
        const std::string value = sur->GetProperty("COC");
        const std::size_t blank = value.find(' ');
        if (blank == std::string::npos)
            return 0.0;
        // Only the text before the first blank is converted: "2.5 top" gives 2.5.
        return platform::Atof(value.substr(0, blank));
    }
    // With no surface on the layer the rectangle is emptied, so callers never see a stale one.
    rect.SetRectEmpty();
    return 0.0;
}
