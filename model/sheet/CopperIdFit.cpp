#include "model/sheet/CopperIdFit.h"

#include "model/items/Hole.h"
#include "model/items/ItemBase.h"
#include "model/items/Sur.h"
#include "model/items/Via.h"
#include "model/net/NetLine.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetItems.h"
#include "platform/AddressHash.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

bool CopperIdFit::Fits()
{
    if (m_sheet.IsNega())
        return true;
    const int layer = m_sheet.GetWLayer();
    // The id the piece carries for this sheet's groups.
    const auto idOf = [layer](const CItemBase& item) -> std::uint32_t {
        switch (item.GetKind()) {
        case KIND_VIA:
            return static_cast<const CVia&>(item).GetLayerID(layer);
        case KIND_HOLE:
            return static_cast<const CHole&>(item).GetLayerID(layer);
        default:
            return item.GetID();
        }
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

    // The fill joins what touches piece by piece; a rebuild joins those pieces and may join more
    // (its groups meet by their own tests, which see a text by its frame). So copper the fill
    // joins under two ids is certainly misnumbered; one id over copper the fill keeps apart is,
    // unless a text may be what joins it.
    struct Component
    {
        std::uint32_t id = 0;
        bool text = false;
    };
    std::vector<Component> components;
    bool fits = true;
    const auto note = [&](CItemBase* piece) {
        Component& c = components.back();
        c.text = c.text || piece->GetKind() == KIND_TEXT;
        fits = fits && idOf(*piece) == c.id;
    };
    CNetLine::VisitFill(
        pieces, vias, holes, m_sheet.GetType(), layer, true,
        [&](CItemBase* seed) {
            components.push_back({idOf(*seed), false});
            fits = fits && components.back().id != 0;
            note(seed);
        },
        note);
    if (!fits)
        return false;
    // Per id, whether it stands on copper the fill found apart, with no text among it.
    std::unordered_map<std::uint32_t, Component> byId;
    for (const Component& c : components) {
        auto [at, first] = byId.try_emplace(c.id, c);
        if (!first) {
            at->second.text = at->second.text || c.text;
            if (!at->second.text)
                return false;
        }
    }
    return true;
}
