// Drawing a net's rubber lines.

#include "model/draw/NetPainter.h"

#include "model/net/Net.h"

#include "platform/DrawContext.h"

NetPainter::NetPainter(const CNet& net) : m_net(net) {}

void NetPainter::Draw(platform::DrawContext* dc) const
{
    if (!dc)
        return;
    const int scale = dc->GetCoordScale();
    // Four units of slack so that a line on the rectangle's edge is not cut off.
    CRect r = m_net.GetBoundingRect().IntRect(scale);
    r.left -= 4;
    r.top -= 4;
    r.right += 4;
    r.bottom += 4;
    if (!dc->RectVisible(r))
        return;
    const platform::Pen old = dc->SelectPen(platform::Pen(PS_DOT, 0, m_net.GetColor()));
    for (const auto& line : m_net.GetRubberLines()) {
        dc->MoveTo(line->fromPoint.IntPoint(scale));
        dc->LineTo(line->toPoint.IntPoint(scale));
    }
    dc->SelectPen(old);
}
