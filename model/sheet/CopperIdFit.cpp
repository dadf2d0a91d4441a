#include "model/sheet/CopperIdFit.h"

#include "model/items/Hole.h"
#include "model/items/ItemBase.h"
#include "model/items/Sur.h"
#include "model/items/Via.h"
#include "model/net/NetFill.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetCopperFill.h"
#include "model/sheet/SheetItems.h"

#include <cstdint>
#include <unordered_set>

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
    // The contact tests see a surface by its outline, as the full build makes it first.
    ForEach<CSur>(m_sheet, KIND_SUR, [](CSur* sur) { sur->MakeSurLine(false); });
    SheetCopperFill copper(m_sheet, true);
    NetFill& fill = copper.Fill();
    // Each group the fill finds from a seed, in the full build's order, must carry one id, met in
    // no group before.
    std::unordered_set<std::uint32_t> met;
    std::uint32_t id = 0;
    bool fits = true;
    const auto take = [&](NetFill::Node& piece) { fits = fits && idOf(*piece.item) == id; };
    for (int i = 0; i < copper.EndVia() && fits; ++i) {
        if (fill.IsDone(i))
            continue;
        id = idOf(*fill[i].item);
        if (id == 0 || !met.insert(id).second)
            return false;
        fill.Spread(i, &SheetCopperFill::Touches, take);
    }
    if (!fits)
        return false;
    for (int i = copper.EndVia(); i < fill.GetCount(); ++i)
        if (!fill.IsDone(i) && idOf(*fill[i].item) != 0)
            return false;
    return true;
}
