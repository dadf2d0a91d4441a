// Hole drawing: round holes as circles (with the marks of test coupons and dummy holes in outline
// mode), rectangular holes as turned boxes and long holes as a path of two half circles.

#include "model/draw/HolePainter.h"

#include "model/items/Hole.h"

#include "platform/DrawContext.h"

#include <cmath>
#include <numbers>

namespace {

// Half the diameter times the control-point factor of a quarter circle drawn as one cubic Bezier
// segment.
constexpr double kHalfBezierQuarter = 0.276142375;

} // namespace

HolePainter::HolePainter(CHole& hole) : m_hole(hole) {}

void HolePainter::Draw(platform::DrawContext* dc, int mode)
{
    if (!dc)
        return;
    const int scale = dc->GetCoordScale();
    const CRect grown = m_hole.GetBoundingRect().IntRect(scale).Grown(2);
    if (!dc->RectVisible(grown))
        return;
    const bool outline = (mode & 0x4) != 0;

    // Turned as the bounds are, so that quarter turns stay exact.
    const auto turned = [&](CDPoint p) {
        p.Rotate(m_hole.GetPoint(), m_hole.GetHoleAngle());
        return p;
    };

    if (m_hole.IsHole()) {
        const CRect box = grown.Grown(-2);
        if (!outline) {
            dc->Ellipse(box);
            return;
        }
        const CPoint on =
            CDPoint(m_hole.GetPoint().x + m_hole.GetHoleDia() / 2, m_hole.GetPoint().y).IntPoint(scale);
        dc->Arc(box, on, on);
        const CPoint centre = m_hole.GetPoint().IntPoint(scale);
        if (m_hole.GetType() & (HOLE_TEST | HOLE_CHECK)) {
            dc->MoveTo(box.left, centre.y);
            dc->LineTo(box.right, centre.y);
        }
        if (m_hole.GetType() & HOLE_CHECK) {
            dc->MoveTo(centre.x, box.top);
            dc->LineTo(centre.x, box.bottom);
        }
        return;
    }

    if (m_hole.IsHoleRect()) {
        CDRect wh;
        m_hole.GetHoleWH(wh);
        const CDPoint corners[4] = {CDPoint(wh.left, wh.top), CDPoint(wh.left, wh.bottom),
                                    CDPoint(wh.right, wh.bottom), CDPoint(wh.right, wh.top)};
        CPoint points[5];
        for (int i = 0; i < 4; ++i)
            points[i] = turned(corners[i]).IntPoint(scale);
        points[4] = points[0];
        if (outline)
            dc->Polyline(points, 5);
        else
            dc->Polygon(points, 4);
        return;
    }

    // Long hole: the left half circle as two Bezier quarters, the lower edge, the right half
    // circle (the same points turned half round), and the upper edge that closes the figure.
    const double d = m_hole.GetHoleDia();
    const double w = m_hole.GetHoleWidth();
    const double t = (w - d) / 2;
    const double k = d * kHalfBezierQuarter;
    const double x = m_hole.GetPoint().x;
    const double y = m_hole.GetPoint().y;
    CDPoint half[7] = {CDPoint(x - t, y + d / 2), CDPoint(x - t - k, y + d / 2),
                       CDPoint(x - w / 2, y + k), CDPoint(x - w / 2, y),
                       CDPoint(x - w / 2, y - k), CDPoint(x - t - k, y - d / 2),
                       CDPoint(x - t, y - d / 2)};
    CPoint points[7];
    for (int i = 0; i < 7; ++i) {
        half[i] = turned(half[i]);
        points[i] = half[i].IntPoint(scale);
    }
    dc->BeginPath();
    dc->MoveTo(points[0]);
    dc->PolyBezierTo(points + 1, 6);
    for (int i = 0; i < 7; ++i)
        points[i] = CDPoint(2 * x - half[i].x, 2 * y - half[i].y).IntPoint(scale);
    dc->LineTo(points[0]);
    dc->PolyBezierTo(points + 1, 6);
    dc->CloseFigure();
    dc->EndPath();
    if (outline)
        dc->StrokePath();
    else
        dc->StrokeAndFillPath();
}
