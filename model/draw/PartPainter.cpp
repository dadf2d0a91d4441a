// Part drawing: the part's items on one layer, terminals in their net's colour with numbers that
// do not pile up, vias on the layers that admit them and holes last.

#include "model/draw/PartPainter.h"

#include "model/draw/ItemPainter.h"
#include "model/draw/TerPainter.h"
#include "model/items/Part.h"

#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Sur.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/services/DocumentServices.h"
#include "model/services/LayerTypeBits.h"
#include "model/sheet/Sheet.h"
#include "platform/DrawContext.h"

#include <optional>

PartPainter::PartPainter(CPart& part) : m_part(part) {}

void PartPainter::Draw(platform::DrawContext* dc, int mode, int layer, int layerType, int viaArg)
{
    if (!dc)
        return;
    const int scale = dc->GetCoordScale();
    if (!dc->RectVisible(m_part.GetBoundingRect().IntRect(scale).Grown(4)))
        return;

    ItemPainter::Layer items;
    items.mode = mode;
    items.textMode = mode;
    items.number = layer;
    items.type = layerType;
    items.wiring = viaArg;
    // A part outside any sheet draws its vias regardless of their own (document-sized) bounds.
    items.forceVias = m_part.GetParent() == nullptr;
    ItemPainter painter(dc, items);

    // The named texts, with no brush on the classes that draw no fills.
    const bool hollow = (mode & 0x9) != 0;
    platform::Brush previousBrush;
    if (hollow)
        previousBrush = dc->SelectStockBrush(NULL_BRUSH);
    for (CText* text : {m_part.GetPartNameText(), m_part.GetRefNameText(), m_part.GetValNameText()}) {
        if (text->GetLayerNo() == layer)
            painter.Draw(*text);
    }
    if (hollow)
        dc->SelectBrush(previousBrush);

    // Terminals. A number is left out when it meets the rectangle kept from the numbers before.
    DocumentServices* doc = nullptr;
    if (CSheet* sheet = m_part.GetSheet())
        doc = sheet->GetDocument();
    CDRect remembered;
    for (CItemBase* item : m_part.ItemList(KIND_TER)) {
        CTer* ter = static_cast<CTer*>(item);
        if (ter->GetLayerNo() != layer)
            continue;
        std::optional<CText> standIn;
        const CDRect number = ter->GetShownNoText(standIn).GetBoundingRect();
        bool withNumber = true;
        if (!remembered.IsRectEmpty()) {
            CDRect common;
            withNumber = common.IntersectRect(&remembered, &number) == 0;
            remembered = common;
        }
        if (withNumber) {
            remembered = number;
            remembered.DeflateRect(0.0, 0.02);
        }
        const bool coloured = m_part.IsPlaced() && !ter->IsNetEmpty() && doc;
        platform::Pen previousPen;
        if (coloured)
            previousPen = dc->SelectPen(
                platform::Pen(PS_SOLID, 0, doc->GetNetColor(static_cast<int>(ter->GetNetID()))));
        TerPainter(*ter).Draw(dc, withNumber);
        if (coloured)
            dc->SelectPen(previousPen);
    }

    for (const int kind : {KIND_TEXT, KIND_LINE, KIND_ARC, KIND_SUR, KIND_LAND}) {
        for (CItemBase* item : m_part.ItemList(kind)) {
            if (item->GetLayerNo() == layer)
                painter.Draw(*item);
        }
    }

    // Vias belong to every layer that admits them.
    if (!(layerType & kSecondList) && (layerType & kViaLayers)) {
        for (CItemBase* item : m_part.ItemList(KIND_VIA))
            painter.Draw(*item);
    }

    if (m_part.ItemList(KIND_HOLE).IsEmpty())
        return;
    const platform::Brush holeBrush = dc->SelectStockBrush(dc->IsPrinting() ? WHITE_BRUSH : BLACK_BRUSH);
    for (CItemBase* item : m_part.ItemList(KIND_HOLE)) {
        if (item->GetLayerNo() == layer)
            painter.Draw(*item);
    }
    dc->SelectBrush(holeBrush);
}
