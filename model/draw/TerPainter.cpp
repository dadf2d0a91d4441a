// Terminal drawing: a cross at the pin and, when asked, its number.

#include "model/draw/TerPainter.h"

#include "model/items/Ter.h"
#include "model/items/Text.h"

#include "model/draw/TextPainter.h"
#include "platform/DrawContext.h"

#include <optional>

TerPainter::TerPainter(CTer& ter) : m_ter(ter) {}

void TerPainter::Draw(platform::DrawContext* dc, int withText)
{
    if (!dc)
        return;
    const int scale = dc->GetCoordScale();
    const CRect area = m_ter.GetBoundingRect().IntRect(scale);
    if (!dc->RectVisible(area) || m_ter.IsVirtualTer())
        return;
    const CPoint p = m_ter.GetPoint().IntPoint(scale);
    // The cross reaches 10 drawing units from the pin in each direction, in the pen the caller
    // selected, so its size on the device follows the zoom.
    dc->MoveTo(p.x - 10, p.y - 10);
    dc->LineTo(p.x + 10, p.y + 10);
    dc->MoveTo(p.x + 10, p.y - 10);
    dc->LineTo(p.x - 10, p.y + 10);
    if (withText) {
        std::optional<CText> standIn;
        // The number is drawn in mode 1: each stroke as one line in the selected pen, or a thin
        // weight for a TrueType text.
        TextPainter(m_ter.GetShownNoText(standIn)).Draw(dc, 1);
    }
}
