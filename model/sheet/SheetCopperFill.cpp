#include "model/sheet/SheetCopperFill.h"

#include "model/geometry/DRect.h"
#include "model/items/Hole.h"
#include "model/items/ItemBase.h"
#include "model/items/Via.h"
#include "model/net/NetLine.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetItems.h"
#include "platform/AddressHash.h"

#include <algorithm>
#include <utility>
#include <vector>

SheetCopperFill::SheetCopperFill(CSheet& sheet)
{
    const int layer = sheet.GetWLayer();
    const bool wiring = (sheet.GetType() & 0x1) != 0;
    CSheet* viaPart = ViaPartSheet(sheet);

    std::vector<NetFill::Node> nodes = NetFill::TakeNodes();
    std::vector<CDRect> rects = NetFill::TakeNodeRects();
    // Room for this sheet's items and the vias: growing the array by copies costs more than the fill.
    const std::size_t room =
        static_cast<std::size_t>(std::max(sheet.GetItemCount(), 0)) +
        (wiring && viaPart ? static_cast<std::size_t>(std::max(viaPart->GetItemCount(), 0)) : 0u);
    nodes.reserve(room);
    rects.reserve(room);
    // A piece reached as `contact` in `rect`, spreading from `spread` in `spreadRect`.
    auto add = [&](CItemBase* item, CItemBase* contact, const CDRect& rect, CItemBase* spread,
                   const CDRect& spreadRect, bool done) {
        nodes.push_back({item, contact, spread, spreadRect, done});
        rects.push_back(rect);
    };
    for (int kind : kOwnIdKinds)
        ForEach<CItemBase>(sheet, kind, [&](CItemBase* item) {
            const CDRect rect = item->GetBoundingRect();
            add(item, item, rect, item, rect, item->GetID() != 0);
        });
    m_firstVia = nodes.size();
    if (wiring && viaPart)
        ForEach<CVia>(*viaPart, KIND_VIA, [&](CVia* via) {
            // Reached through its contact land; spreads from its land image on this sheet.
            m_viaLands.push_back(via->GetLand(sheet.GetType(), layer, 1));
            CLand& contact = m_viaLands.back();
            m_viaLands.push_back(sheet.GetLandImage(via, false));
            CLand& image = m_viaLands.back();
            add(via, &contact, contact.GetBoundingRect(), &image, image.GetBoundingRect(),
                via->GetLayerID(layer) != 0);
        });
    m_endVia = nodes.size();
    if (wiring) {
        // The holes of every hole sheet, each once.
        platform::AddressSet<const CHole*> seen;
        for (CSheet* holeSheet : HoleSheets(sheet))
            ForEach<CHole>(*holeSheet, KIND_HOLE, [&](CHole* hole) {
                if (!seen.insert(hole).second)
                    return;
                const CDRect rect = hole->GetBoundingRect();
                add(hole, hole, rect, hole, rect, hole->GetLayerID(layer) != 0);
            });
    }
    m_fill.emplace(std::move(nodes), std::move(rects), kSpreadMargin);
}
