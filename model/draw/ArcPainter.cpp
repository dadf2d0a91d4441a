// Arc drawing: the centre line in its line type, the outline of a wide arc, the wide arc as one
// stroke of a pen as wide as the line, arrow heads and dots, and the name text.

#include "model/draw/ArcPainter.h"

#include "model/draw/LinePainter.h"
#include "model/draw/TextPainter.h"
#include "model/items/Arc.h"
#include "model/items/Line.h"
#include "model/items/StrokeSupport.h"
#include "platform/DrawContext.h"

#include <utility>

ArcPainter::ArcPainter(CArc& arc) : m_arc(arc) {}

void ArcPainter::Draw(platform::DrawContext* dc, int mode)
{
    if (!dc)
        return;
    const int scale = dc->GetCoordScale();
    if (!dc->RectVisible(m_arc.GetBoundingRect().IntRect(scale)))
        return;
    const double h = m_arc.GetLineWidth() / 2;
    if (m_arc.GetTurretNo() == 0 || h == 0.0)
        mode = 1;

    // The device draws arcs counter-clockwise: a clockwise arc is passed from its end to its start.
    // A full circle passes one point twice, so that rounding cannot leave it a sliver.
    const bool circle = m_arc.IsCircle();
    double fromAngle = m_arc.GetStartAngle();
    double toAngle = m_arc.GetEndAngle();
    if (m_arc.IsCW())
        std::swap(fromAngle, toAngle);
    const CPoint from = m_arc.GetPoint(fromAngle).IntPoint(scale);
    const CPoint to = circle ? from : m_arc.GetPoint(toAngle).IntPoint(scale);
    const auto circleBox = [&](double radius) { return CDRect(m_arc.GetCenter(), radius).IntRect(scale); };

    switch (mode & ~0x80) {
    case 1: {
        const int lineType = m_arc.GetLineType();
        if (lineType != 0) {
            platform::Pen pen = dc->GetPen();
            pen.style = (pen.style & ~PS_STYLE_MASK) | stroke::LineTypePenStyle(lineType, pen.Style());
            const platform::Pen previous = dc->SelectPen(pen);
            dc->Arc(circleBox(m_arc.GetRadius()), from, to);
            dc->SelectPen(previous);
        } else {
            dc->Arc(circleBox(m_arc.GetRadius()), from, to);
        }
        break;
    }
    case 2:
    case 8:
        // Outer edge, the round ends, inner edge. A full circle has no ends to close.
        dc->Arc(circleBox(m_arc.GetRadius() + h), from, to);
        if (!circle) {
            const CDPoint fromPoint = m_arc.GetPoint(fromAngle);
            const CDPoint toPoint = m_arc.GetPoint(toAngle);
            dc->Arc(CDRect(toPoint, h).IntRect(scale),
                    m_arc.GetPoint(toAngle, m_arc.GetRadius() + h).IntPoint(scale),
                    m_arc.GetPoint(toAngle, m_arc.GetRadius() - h).IntPoint(scale));
            dc->Arc(CDRect(fromPoint, h).IntRect(scale),
                    m_arc.GetPoint(fromAngle, m_arc.GetRadius() - h).IntPoint(scale),
                    m_arc.GetPoint(fromAngle, m_arc.GetRadius() + h).IntPoint(scale));
        }
        if (m_arc.GetRadius() - h > 0.0)
            dc->Arc(circleBox(m_arc.GetRadius() - h), from, to);
        break;
    case 4: {
        const int cap = m_arc.GetTurret().shape == TURRET_SQUARE ? PS_ENDCAP_SQUARE : PS_ENDCAP_ROUND;
        const int width = static_cast<int>(m_arc.GetLineWidth() * scale);
        const platform::Pen pen =
            platform::Pen::FromBrush(PS_INSIDEFRAME | cap, width, platform::Brush::Solid(dc->GetPen().color));
        const platform::Pen previous = dc->SelectPen(pen);
        dc->Arc(circleBox(m_arc.GetRadius()), from, to);
        dc->SelectPen(previous);
        break;
    }
    default:
        break;
    }

    DrawArrow(dc, mode);
    if (m_arc.GetType() & ARC_NAMED)
        TextPainter(*m_arc.GetNameText()).Draw(dc, 1);
}

void ArcPainter::DrawArrow(platform::DrawContext* dc, int mode)
{
    const int scale = dc->GetCoordScale();
    for (const int end : {1, 2}) {
        const int code = end == 1 ? m_arc.GetStartArrow() : m_arc.GetEndArrow();
        if (code > 0) {
            CLine first;
            CLine second;
            if (end == 1)
                m_arc.GetStartArrowLine(&first, &second);
            else
                m_arc.GetEndArrowLine(&first, &second);
            LinePainter(first).Draw(dc, mode);
            LinePainter(second).Draw(dc, mode);
        } else if (code < 0) {
            const CDPoint tip = end == 1 ? m_arc.GetStartPoint() : m_arc.GetEndPoint();
            const CRect box = CDRect(tip, m_arc.GetDotRadius(code)).IntRect(scale);
            const CPoint on(box.right, box.top + (box.bottom - box.top) / 2);
            dc->Arc(box, on, on);
        }
    }
}
