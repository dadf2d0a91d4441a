// Line drawing: the thin line in its line type, the outline of a wide line (open or filled), the
// rubber band in XOR, arrow heads and dots, and the name text.

#include "model/draw/LinePainter.h"

#include "model/geometry/Angles.h"
#include "model/items/Line.h"
#include "model/items/StrokeSupport.h"

#include "model/draw/TextPainter.h"
#include "platform/DrawContext.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// Control points of a quarter circle drawn as one cubic Bezier segment lie this far along the
// tangents, in radii.

CPoint Dev(const platform::DrawContext* dc, const CDPoint& p)
{
    return p.IntPoint(dc->GetCoordScale());
}

// CDPoint::IntPoint with the scale taken once, for the many points of one outline: the scaled
// coordinate truncated toward zero, held to the 32-bit range, NaN as zero.
struct ScaledToInt
{
    explicit ScaledToInt(const platform::DrawContext& dc) : scale(dc.GetCoordScale()) {}
    double scale;

    static std::int32_t Truncate(double v)
    {
        if (v != v)
            return 0;
        if (v >= 2147483647.0)
            return std::numeric_limits<std::int32_t>::max();
        if (v <= -2147483648.0)
            return std::numeric_limits<std::int32_t>::min();
        return static_cast<std::int32_t>(v);
    }
    CPoint operator()(double x, double y) const { return CPoint(Truncate(scale * x), Truncate(scale * y)); }
};

// The direction from one point to another as cos and sin of from.GetAngle(to), the very doubles
// those give. Tracks run in few directions and share their steps, so the directions of the last
// ten thousand or so differences are kept, each under the bits of its difference (so that -0 and
// 0, which give other angles, stay apart): atan2 and sincos were a sixth of drawing a board.
CDPoint Direction(const CDPoint& from, const CDPoint& to)
{
    struct Entry
    {
        std::uint64_t dx, dy;
        CDPoint d;
    };
    constexpr int setBits = 12;
    constexpr std::size_t ways = 4;
    // Every entry starts as the difference (0, 0), whose angle is 0.
    thread_local std::vector<Entry> memo((std::size_t(1) << setBits) * ways, Entry{0, 0, CDPoint(1.0, 0.0)});
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const auto bx = std::bit_cast<std::uint64_t>(dx);
    const auto by = std::bit_cast<std::uint64_t>(dy);
    const std::uint64_t h = (bx ^ (by * 0x9E3779B97F4A7C15ull)) * 0xC2B2AE3D27D4EB4Full;
    Entry* set = memo.data() + (h >> (64 - setBits)) * ways;
    for (std::size_t i = 0; i < ways; ++i) {
        if (set[i].dx == bx && set[i].dy == by)
            return set[i].d;
    }
    // The oldest of the set makes room.
    std::copy_backward(set, set + ways - 1, set + ways);
    const double a = from.GetAngle(to);
    set[0] = Entry{bx, by, CDPoint(std::cos(a), std::sin(a))};
    return set[0].d;
}

// Convex hull, counter-clockwise, without collinear points.
std::vector<CDPoint> ConvexHull(std::vector<CDPoint> pts)
{
    std::sort(pts.begin(), pts.end(),
              [](const CDPoint& a, const CDPoint& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    const auto turn = [](const CDPoint& o, const CDPoint& a, const CDPoint& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<CDPoint> hull(2 * pts.size());
    std::size_t k = 0;
    for (const CDPoint& p : pts) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    for (std::size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0)
            --k;
        hull[k++] = pts[i];
    }
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

} // namespace

LinePainter::LinePainter(CLine& line) : m_line(line) {}

void LinePainter::AddOutlinePath(platform::DrawContext* dc, const CDPoint& from, const CDPoint& to) const
{
    const double h = m_line.GetLineWidth() / 2;
    if (m_line.GetTurret().shape == TURRET_SQUARE) {
        std::vector<CDPoint> corners;
        for (const CDPoint& c : {from, to}) {
            corners.emplace_back(c.x - h, c.y - h);
            corners.emplace_back(c.x + h, c.y - h);
            corners.emplace_back(c.x + h, c.y + h);
            corners.emplace_back(c.x - h, c.y + h);
        }
        const std::vector<CDPoint> hull = ConvexHull(corners);
        dc->MoveTo(Dev(dc, hull.front()));
        for (std::size_t i = 1; i < hull.size(); ++i)
            dc->LineTo(Dev(dc, hull[i]));
        dc->CloseFigure();
        return;
    }
    // Two sides and a half circle round each end, each half two Bezier quarters.
    const CDPoint d = Direction(from, to);
    const CDPoint n(-d.y, d.x);
    const double k = kBezierQuarter * h;
    const ScaledToInt dev(*dc);
    const auto at = [&](const CDPoint& c, double along, double side) {
        return dev(c.x + d.x * along + n.x * side, c.y + d.y * along + n.y * side);
    };
    dc->MoveTo(at(from, 0, h));
    dc->LineTo(at(to, 0, h));
    const CPoint endCap[6] = {at(to, k, h),  at(to, h, k),  at(to, h, 0),
                              at(to, h, -k), at(to, k, -h), at(to, 0, -h)};
    dc->PolyBezierTo(endCap, 6);
    dc->LineTo(at(from, 0, -h));
    const CPoint startCap[6] = {at(from, -k, -h), at(from, -h, -k), at(from, -h, 0),
                                at(from, -h, k),  at(from, -k, h),  at(from, 0, h)};
    dc->PolyBezierTo(startCap, 6);
    dc->CloseFigure();
}

void LinePainter::Draw(platform::DrawContext* dc, int mode)
{
    if (!dc)
        return;
    if ((m_line.GetType() & 0x80) && m_line.GetStartPoint() == m_line.GetEndPoint())
        return;
    CDRect area = m_line.GetBoundingRect();
    m_line.GetAngle();
    area.InflateRect(4.0);
    // area.IntRect(scale), with the scale taken once.
    const ScaledToInt dev(*dc);
    const CPoint topLeft = dev(area.left, area.top);
    const CPoint bottomRight = dev(area.right, area.bottom);
    if (!dc->RectVisible(CRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y)))
        return;
    if (m_line.GetLineWidth() / 2 == 0.0)
        mode = 1;

    switch (mode & ~0x80) {
    case 1:
        if (m_line.GetLineType() != 0) {
            platform::Pen pen = dc->GetPen();
            pen.style = stroke::LineTypePenStyle(m_line.GetLineType(), PS_SOLID);
            const platform::Pen previous = dc->SelectPen(pen);
            dc->MoveTo(Dev(dc, m_line.GetStartPoint()));
            dc->LineTo(Dev(dc, m_line.GetEndPoint()));
            dc->SelectPen(previous);
        } else {
            dc->MoveTo(Dev(dc, m_line.GetStartPoint()));
            dc->LineTo(Dev(dc, m_line.GetEndPoint()));
        }
        break;
    case 2:
    case 4:
    case 8:
        dc->BeginPath();
        AddOutlinePath(dc, m_line.GetStartPoint(), m_line.GetEndPoint());
        dc->EndPath();
        if ((mode & ~0x80) == 4)
            dc->StrokeAndFillPath();
        else
            dc->StrokePath();
        break;
    default:
        break;
    }

    DrawArrow(dc, m_line.GetEndPoint(), mode);
    if (!m_line.IsNameEmpty())
        TextPainter(*m_line.GetNameText()).Draw(dc, 1);
}

void LinePainter::Draw(platform::DrawContext* dc, CDPoint to, int mode)
{
    if (!dc)
        return;
    const int previousRop = dc->SetROP2(R2_XORPEN);
    if (m_line.GetTurretNo() == 0 || m_line.GetLineWidth() == 0.0)
        mode = 1;
    const int body = mode & ~0x80;
    const int style = body == 1 ? stroke::LineTypePenStyle(m_line.GetLineType(), PS_SOLID) : PS_SOLID;
    const platform::Pen previousPen = dc->SelectPen(platform::Pen(style, 0, RGB(255, 255, 255)));
    if (body == 1) {
        dc->MoveTo(Dev(dc, m_line.GetStartPoint()));
        dc->LineTo(Dev(dc, to));
    } else if (body == 2 || body == 4 || body == 8) {
        dc->BeginPath();
        AddOutlinePath(dc, m_line.GetStartPoint(), to);
        dc->EndPath();
        if (body == 4) {
            const platform::Brush previousBrush = dc->SelectStockBrush(WHITE_BRUSH);
            dc->FillPath();
            dc->SelectBrush(previousBrush);
        } else {
            dc->StrokePath();
        }
    }
    DrawArrow(dc, to, mode);
    dc->SelectPen(previousPen);
    dc->SetROP2(previousRop);
}

void LinePainter::DrawName(platform::DrawContext* dc)
{
    if (m_line.HeldNameText()) // an empty text draws nothing
        TextPainter(*m_line.GetNameText()).Draw(dc, 1);
}

void LinePainter::DrawArrow(platform::DrawContext* dc, CDPoint end, int mode)
{
    const int scale = dc->GetCoordScale();
    if (m_line.GetStartArrow() == 0 && m_line.GetEndArrow() == 0)
        return; // most lines: neither end has a head or a dot
    const auto head = [&](const CDPoint& tip, const CDPoint& other, int code) {
        if (code > 0) {
            CDPoint pts[3] = {tip, other, CDPoint()};
            m_line.CalcArrowPoint(pts, code, m_line.DimensionStyle().arrowAngle);
            CLine first(tip, pts[1], m_line.GetTurretNo(), m_line.GetTurret());
            CLine second(tip, pts[2], m_line.GetTurretNo(), m_line.GetTurret());
            LinePainter(first).Draw(dc, mode);
            LinePainter(second).Draw(dc, mode);
        } else if (code < 0) {
            // A dot: the whole circle.
            const CRect box = CDRect(tip, -(code >> 1) * 0.01).IntRect(scale);
            const CPoint on(box.right, box.top + (box.bottom - box.top) / 2);
            dc->Arc(box, on, on);
        }
    };
    head(m_line.GetStartPoint(), end, m_line.GetStartArrow());
    head(end, m_line.GetStartPoint(), m_line.GetEndArrow());
}
