// The item tip: a description of the first item under the cursor, in a fixed search order.

#include "document/edit/ItemTips.h"

#include "document/NumberText.h"
#include "document/board/Board.h"
#include "document/nets/NetBinding.h"
#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/PartGeometry.h"
#include "model/items/Sur.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/net/Net.h"
#include "model/net/NetLine.h"
#include "platform/J.h"
#include "platform/Numbers.h"

#include <numbers>
#include <vector>

namespace {

// Converts radians to degrees for every angle the tip shows; for example, pi/2 becomes 90.
constexpr double kDegrees = 180.0 / std::numbers::pi;

// Formats through the platform number formatter into a 64-byte stack buffer, then returns a string
// copy of it.
std::string Num(double value)
{
    char buffer[64];
    FormatNumberToBuffer(buffer, value);
    return buffer;
}

// Items of one kind whose bounds hold the point, in list order (answered from the sheet's index).
std::vector<CItemBase*> ItemsAt(CSheet& sheet, int kind, const CDPoint& point)
{
    std::vector<CItemBase*> found;
    // The point is passed as a zero-size rectangle, so the index returns only candidates whose
    // bounds hold it. Callers still run each item's own CheckPoint, because bounds are coarser
    // than the shape.
    sheet.GetItemsIn(kind, CDRect(point.x, point.y, point.x, point.y), found);
    return found;
}

std::string HoleKindText(int type)
{
    // Bit 0x4 is tested before bit 0x2, so a type with both bits set gets only the first label. A
    // type with neither bit adds nothing.
    if (type & 0x4)
        return _J("\n捨て穴");
    if (type & 0x2)
        return _J("\nテストクーポン");
    return std::string();
}

// The net a terminal is bound to (by its net id), or null.
const CNet* NetOfTerminal(const CTer& ter, const std::vector<std::unique_ptr<CNet>>& nets)
{
    // A net id of 0 means the terminal is unbound, so the search is skipped. Otherwise the list is
    // searched in order and the first net with the same id wins.
    if (ter.GetNetID() == 0)
        return nullptr;
    for (const auto& net : nets)
        if (net->GetID() == ter.GetNetID())
            return net.get();
    return nullptr;
}

// The net of a copper group of the sheet: the net of the first of its terminals bound to one.
const CNet* NetOfGroup(CSheet& sheet, std::uint32_t groupId, const std::vector<std::unique_ptr<CNet>>& nets)
{
    // Group id 0 names no group, so null is returned without walking the sheet.
    if (groupId == 0)
        return nullptr;
    // Only the net line whose id matches is examined. If none of its terminals is bound to a net,
    // the result is null at once, and later net lines are not looked at.
    for (auto pos = sheet.GetFirstNetLinePos(); pos;) {
        CNetLine* group = sheet.GetNextNetLine(pos);
        if (group->GetID() != groupId)
            continue;
        for (auto t = group->GetFirstTerPos(); t;)
            if (const CNet* net = NetOfTerminal(*group->GetNextTer(t), nets))
                return net;
        return nullptr;
    }
    return nullptr;
}

} // namespace

bool ItemTips::GetItemTipText(CDPoint point, std::string& text)
{
    // The sheet at index LAYER_MAX holds the vias and parts. It is searched before any per-layer
    // sheet.
    CSheet& boardViaParts = *m_board.GetBoardSheet(LAYER_MAX);
    // Shifts a copy of the point to the user origin before formatting. Shown coordinates are
    // therefore relative to the origin the user set, and the item keeps its own point.
    auto user = [&](const CDPoint& p) {
        CDPoint u = p;
        m_board.ToUserOrigin(u, 0);
        char buffer[160];
        FormatPointText(buffer, u.x, u.y);
        return std::string(buffer);
    };

    // The search order decides which item wins when several overlap: vias first, then parts, then
    // each displayed layer. The first hit returns at once.
    if (m_board.HasViaOnDisplayed()) {
        for (CItemBase* item : ItemsAt(boardViaParts, KIND_VIA, point)) {
            CVia* via = static_cast<CVia*>(item);
            if (!via->CheckPoint(point))
                continue;
            text = platform::Format("<Via> %d\n(%s)", via->GetViaNo(), user(via->GetPoint()).c_str());
            text += HoleKindText(via->GetType());
            return true;
        }
    }
    if (m_board.HasPartOnDisplayed()) {
        for (POSITION pos = boardViaParts.GetFirstPartPos(); pos;) {
            CPart* part = boardViaParts.GetNextPart(pos);
            CDPoint at = point;
            // The cheap bounding-rectangle test runs first. The full item check runs only on parts
            // whose bounds hold the point.
            if (!part->GetBoundingRect().PtInRect(point) || !part->CheckItemPoint(at, -1, 0.0))
                continue;
            text = "<Part>\nName:" + part->GetPartName();
            if (!part->GetRefName().empty())
                text += "\nRef :" + part->GetRefName();
            if (!part->GetValName().empty())
                text += "\nVal :" + part->GetValName();
            text += "\n(" + user(part->GetOrg()) + ") " + Num(part->GetAngle() * kDegrees);
            // The COC area is measured on layerA for a part on the part side and on layerB
            // otherwise. An empty area adds no size line.
            const tagPARTLAYER coc = m_board.GetLayerStack().partLayers[PL_COCAREA];
            CDRect area;
            PartGeometry(*part).GetCOCArea(part->IsPartSide() ? coc.layerA : coc.layerB, area);
            if (!area.IsRectEmpty())
                text += "\nH=" + Num(area.Width()) + " x " + Num(area.Height());
            // The low two bits choose the mount label, and each of the four values has one. Bits
            // 0x4 and 0x8 choose the class; for example, type 0x9 gives mount 1 with class 8.
            const int mount = part->GetType() & 0x3;
            const std::string mountText = mount == 0   ? std::string("DIP")
                                          : mount == 1 ? std::string("SMD")
                                          : mount == 2 ? _J("エッジ")
                                                       : _J("非回路");
            std::string classText;
            switch (part->GetType() & 0xC) {
            case 4:
                classText = _J("モジュール");
                break;
            case 8:
                classText = _J("ディスク");
                break;
            case 12:
                classText = _J("コネクタ");
                break;
            default:
                classText = _J("未定義");
                break;
            }
            text += "\n" + mountText + "/" + classText;
            // Only parts with bit 0x8000 set add a terminal line. The first terminal under the
            // point is named and the loop stops. Its net is looked up only when the binding is a
            // project net list.
            if (part->GetType() & 0x8000) {
                for (POSITION tp = part->GetFirstTerPos(); tp;) {
                    CTer* ter = part->GetNextTer(tp);
                    if (!ter->CheckPoint(point))
                        continue;
                    text += "\n<No> " + ter->GetNo();
                    if (const CNet* net =
                            m_nets.IsProjectNetList() ? NetOfTerminal(*ter, m_board.GetNets()) : nullptr)
                        text += "\n<Net>" + net->GetNetName();
                    break;
                }
            }
            // A part under the point ends the search even when no terminal line was added.
            return true;
        }
    }

    // Layers are visited in display-list order. Entries outside 0 to LAYER_MAX-1 are skipped, so
    // the via and part sheet is never searched a second time here.
    for (const auto& entry : m_board.GetDisplayList()) {
        const int layer = entry.second;
        if (layer < 0 || layer >= LAYER_MAX)
            continue;
        CSheet& sheet = (*m_board.GetBoardSheet(layer));
        if (sheet.IsEmpty())
            continue;
        // The header shows the layer one-based in a width of three; for example, layer 0 appears
        // as "  1".
        const std::string header = platform::Format("<Layer> %3d  ", layer + 1);
        // Within one layer the kinds are tried in this order: hole, land, text, arc, line,
        // terminal, surface. An earlier kind wins over a later one at the same point.
        for (CItemBase* item : ItemsAt(sheet, KIND_HOLE, point)) {
            CHole* hole = static_cast<CHole*>(item);
            if (!hole->CheckPoint(point))
                continue;
            const int type = hole->GetType();
            // A type whose low byte is 15 or less is described as a round hole with its diameter.
            // Larger values get width, height, a radius when bit 0x20 is set, and an angle. In
            // both branches bit 0x1 picks the plated or unplated label.
            if ((type & 0xFF) <= 15) {
                text = header + "<D> " + Num(hole->GetHoleDia()) + "\n(" + user(hole->GetPoint()) + ")";
                text += HoleKindText(type);
                text += (type & 0x1) ? "\nTH" : "\nNTH";
            } else {
                text = header + "\nW=" + Num(hole->GetHoleWidth()) + " H=" + Num(hole->GetHoleDia()) + " ";
                if (type & 0x20)
                    text += "r=" + Num(hole->GetHoleRadius()) + " ";
                text += "A=" + Num(hole->GetAngle() * kDegrees) + "\n(" + user(hole->GetPoint()) + ")";
                text += (type & 0x1) ? "LTH" : "LNTH";
            }
            return true;
        }
        for (CItemBase* item : ItemsAt(sheet, KIND_LAND, point)) {
            CLand* land = static_cast<CLand*>(item);
            if (!land->CheckPoint(point))
                continue;
            text = header + platform::Format("<Turret> %3d\n(%s)", land->GetTurretNo(),
                                             user(land->GetPoint()).c_str());
            return true;
        }
        for (CItemBase* item : ItemsAt(sheet, KIND_TEXT, point)) {
            CText* t = static_cast<CText*>(item);
            if (!t->CheckPoint(point))
                continue;
            text = header + platform::Format("\n<Table> %d <Turret> %d", t->GetTable(), t->GetTurretNo());
            text += "\nH=" + Num(t->GetHeight()) + " A=" + Num(t->GetAngle() * kDegrees) + "\n(" +
                    user(t->GetPoint()) + ")";
            return true;
        }
        for (CItemBase* item : ItemsAt(sheet, KIND_ARC, point)) {
            CArc* arc = static_cast<CArc*>(item);
            if (!arc->CheckPoint(point))
                continue;
            text = header + platform::Format("<Turret> %3d\n(%s) r=%s", arc->GetTurretNo(),
                                             user(arc->GetCenter()).c_str(), Num(arc->GetRadius()).c_str());
            // Start, end and sweep are shown in degrees with two decimals. The trailing newline
            // puts the CW or CCW label, chosen by bit 0x100, on its own line.
            text += platform::Format("\nS=%.2f E=%.2f d=%.2f L=%s\n", arc->GetStartAngle() * kDegrees,
                                     arc->GetEndAngle() * kDegrees, arc->GetSweep() * kDegrees,
                                     Num(arc->GetLength()).c_str());
            text += (arc->GetType() & 0x100) ? "CW" : "CCW";
            return true;
        }
        for (CItemBase* item : ItemsAt(sheet, KIND_LINE, point)) {
            CLine* line = static_cast<CLine*>(item);
            if (!line->CheckPoint(point))
                continue;
            text = header + platform::Format("<Turret> %3d\n(%s)-", line->GetTurretNo(),
                                             user(line->GetStartPoint()).c_str());
            text += "(" + user(line->GetEndPoint()) + ")\nL=" + Num(line->GetLength()) + " ";
            // The angle is that of the direction from start point to end point, in degrees. A net
            // line is added only on a sheet with a nonzero wiring layer; on other sheets the
            // line's id is not looked up.
            text += "A=" + Num(line->GetStartPoint().GetAngle(line->GetEndPoint()) * kDegrees);
            // A track's id names its copper group, not a net: the net is that of the group.
            if (const CNet* net =
                    sheet.GetWLayer() != 0 ? NetOfGroup(sheet, line->GetID(), m_board.GetNets()) : nullptr)
                text += "\n<Net> " + net->GetNetName();
            return true;
        }
        for (CItemBase* item : ItemsAt(sheet, KIND_TER, point)) {
            CTer* ter = static_cast<CTer*>(item);
            if (!ter->CheckPoint(point))
                continue;
            text = header + "<No> " + ter->GetNo() + "\n(" + user(ter->GetPoint()) + ")";
            return true;
        }
        for (CItemBase* item : ItemsAt(sheet, KIND_SUR, point)) {
            CSur* sur = static_cast<CSur*>(item);
            if (!sur->CheckPoint(point, false))
                continue;
            text = header + platform::Format("<Turret> %3d", sur->GetTurretNo());
            // Every text attached to the surface is walked, but only those marked as properties
            // add a line of name and value.
            for (POSITION tp = sur->GetFirstTextPos(); tp;) {
                CText* property = sur->GetNextText(tp);
                if (property->IsPropaty())
                    text += "\n<" + property->GetPropatyName() + "> " + property->GetPropatyVal();
            }
            return true;
        }
    }
    // Nothing displayed lies under the point. The text argument is left exactly as the caller
    // passed it.
    return false;
}
