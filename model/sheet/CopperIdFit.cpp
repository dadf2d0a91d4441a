#include "model/sheet/CopperIdFit.h"

#include "model/geometry/DRect.h"
#include "model/items/Hole.h"
#include "model/items/ItemBase.h"
#include "model/items/ItemVisit.h"
#include "model/items/Sur.h"
#include "model/items/Via.h"
#include "model/net/NetLine.h"
#include "model/net/RectGrid.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetItems.h"
#include "platform/AddressHash.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {

// Copper this far apart is apart to every contact test of the rebuild.
constexpr double kApart = 1.0;

} // namespace

bool CopperIdFit::Fits()
{
    if (m_sheet.IsNega())
        return true;
    const int layer = m_sheet.GetWLayer();
    // The id the piece carries for this sheet's groups.
    const auto idOf = [layer](CItemBase& item) -> std::uint32_t {
        std::uint32_t id = 0;
        VisitItem(item, Overloaded{
                            [&](OneOf<CVia, CHole> auto& drilled) { id = drilled.GetLayerID(layer); },
                            [&](ItemClass auto& other) { id = other.GetID(); },
                        });
        return id;
    };
    // What a rebuild fills from: the sheet's pieces in kind order, every via, every hole (each
    // once).
    std::vector<CItemBase*> pieces, vias, holes;
    for (int kind : kOwnIdKinds)
        ForEach<CItemBase>(m_sheet, kind, [&](CItemBase* item) { pieces.push_back(item); });
    // The contact tests see a surface by its outline, as the rebuild makes it first.
    ForEach<CSur>(m_sheet, KIND_SUR, [](CSur* sur) { sur->MakeSurLine(false); });
    if (CSheet* viaPart = ViaPartSheet(m_sheet))
        ForEach<CItemBase>(*viaPart, KIND_VIA, [&](CItemBase* via) { vias.push_back(via); });
    platform::AddressSet<const CItemBase*> listed;
    for (CSheet* holeSheet : HoleSheets(m_sheet))
        ForEach<CItemBase>(*holeSheet, KIND_HOLE, [&](CItemBase* hole) {
            if (listed.insert(hole).second)
                holes.push_back(hole);
        });

    // The rebuild starts from this fill: what it joins, the rebuild joins, so two ids on it are
    // certainly wrong. The rebuild's groups then meet by tests of their own, which may join what
    // the fill kept apart; but not copper with nothing else near.
    struct Component
    {
        std::uint32_t id = 0;
        CDRect rect;
    };
    std::vector<Component> components;
    bool fits = true;
    const auto note = [&](CItemBase* piece) {
        Component& c = components.back();
        // Plain bounds: a piece of no extent counts too.
        const CDRect& r = piece->GetBoundingRect();
        c.rect = CDRect(std::min(c.rect.left, r.left), std::min(c.rect.top, r.top), std::max(c.rect.right, r.right),
                        std::max(c.rect.bottom, r.bottom));
        fits = fits && idOf(*piece) == c.id;
    };
    CNetLine::VisitFill(
        pieces, vias, holes, m_sheet.GetType(), layer, true,
        [&](CItemBase* seed) {
            components.push_back({idOf(*seed), seed->GetBoundingRect()});
            fits = fits && components.back().id != 0;
            note(seed);
        },
        note);
    if (!fits)
        return false;

    // An id over several pieces of copper the fill found apart, one of which has nothing near.
    std::unordered_map<std::uint32_t, int> pieceCount;
    bool shared = false;
    for (const Component& c : components)
        shared = ++pieceCount[c.id] > 1 || shared;
    if (!shared)
        return true;
    std::vector<CDRect> rects;
    rects.reserve(components.size());
    for (const Component& c : components) {
        CDRect rect = c.rect;
        rect.InflateRect(kApart, kApart);
        rects.push_back(rect);
    }
    RectGrid grid(rects);
    grid.InsertAll(rects);
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (pieceCount[components[i].id] < 2)
            continue;
        bool near = false;
        grid.Query(rects[i], [&](int other) {
            near = near || (static_cast<std::size_t>(other) != i && rects[i].Meets(rects[other]));
        });
        if (!near)
            return false;
    }
    return true;
}
