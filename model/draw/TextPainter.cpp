// Text drawing: stroke characters with the pen of the text's turret, TrueType texts as text output
// or glyph-outline paths.

#include "model/draw/TextPainter.h"

#include "model/draw/LinePainter.h"
#include "model/geometry/Angles.h"
#include "model/items/GlyphSupport.h"
#include "model/items/Line.h"
#include "model/items/Text.h"
#include "model/startup/Startup.h"
#include "model/text/TrueTypeFont.h"
#include "platform/Cp932.h"
#include "platform/DrawContext.h"
#include "platform/Fixed.h"
#include "platform/J.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

namespace {

CPoint Dev(const platform::DrawContext& dc, const CDPoint& p)
{
    return p.IntPoint(dc.GetCoordScale());
}

double Ratio(std::int32_t num, std::int32_t den)
{
    return den == 0 ? 1.0 : std::abs(static_cast<double>(num)) / std::abs(static_cast<double>(den));
}

// The font a logical font selected into dc stands for on the device: glyphs and metrics come in
// device pixels, as the device measures them.
CTrueTypeFont DeviceFont(const platform::DrawContext& dc, LOGFONTA lf)
{
    const double pixels =
        std::abs(static_cast<double>(lf.lfHeight)) * Ratio(dc.GetViewportExt().cy, dc.GetWindowExt().cy);
    const auto height = static_cast<std::int32_t>(std::clamp(std::round(pixels), 1.0, 2147483647.0));
    lf.lfHeight = lf.lfHeight > 0 ? height : -height;
    return CTrueTypeFont(lf);
}

// Device pixels to logical units.
double DeviceToLogicalX(const platform::DrawContext& dc)
{
    return Ratio(dc.GetWindowExt().cx, dc.GetViewportExt().cx);
}

double DeviceToLogicalY(const platform::DrawContext& dc)
{
    return Ratio(dc.GetWindowExt().cy, dc.GetViewportExt().cy);
}

// Whether a turn toward increasing logical angles looks counter-clockwise on the device (the
// mapping flips one axis, as a y-up mapping does).
bool LogicalTurnIsDeviceCounterClockwise(const platform::DrawContext& dc)
{
    const CSize w = dc.GetWindowExt();
    const CSize v = dc.GetViewportExt();
    const bool flipX = (w.cx < 0) != (v.cx < 0);
    const bool flipY = (w.cy < 0) != (v.cy < 0);
    return flipX != flipY;
}

// The part of a circle from a to b, turning toward increasing logical angles.
void ArcThrough(platform::DrawContext& dc, const CDPoint& centre, double r, const CDPoint& a,
                const CDPoint& b)
{
    const CRect box = CDRect(centre, r).IntRect(dc.GetCoordScale());
    const bool ccw = dc.GetArcDirection() == AD_COUNTERCLOCKWISE;
    if (ccw == LogicalTurnIsDeviceCounterClockwise(dc))
        dc.Arc(box, Dev(dc, a), Dev(dc, b));
    else
        dc.Arc(box, Dev(dc, b), Dev(dc, a));
}

// A quadratic piece subdivided at its midpoints depth times, each piece drawn as the two segments
// of its control polygon.
void DrawQuadraticPiece(platform::DrawContext& dc, const CDPoint& a, const CDPoint& b, const CDPoint& c,
                        int depth)
{
    if (depth == 0) {
        dc.LineTo(Dev(dc, b));
        dc.LineTo(Dev(dc, c));
        return;
    }
    const CDPoint ab = a.GetCenter(b);
    const CDPoint bc = b.GetCenter(c);
    const CDPoint m = ab.GetCenter(bc);
    DrawQuadraticPiece(dc, a, ab, m, depth - 1);
    DrawQuadraticPiece(dc, m, bc, c, depth - 1);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Stroke drawing

TextPainter::TextPainter(CText& text) : m_text(text) {}

void TextPainter::DrawStrokeCharSub(platform::DrawContext* dc, int mode, CDPoint from, CDPoint to)
{
    const double h = m_text.GetLineWidth() / 2;
    const int shape = m_text.GetTurret().shape;
    switch (mode) {
    case 1:
        dc->MoveTo(Dev(*dc, from));
        dc->LineTo(Dev(*dc, to));
        break;
    case 2:
    case 8: {
        const double a = from.GetAngle(to);
        const CDPoint along(h * std::cos(a), h * std::sin(a));
        const CDPoint side(-along.y, along.x);
        if (shape == TURRET_ROUND) {
            dc->MoveTo(Dev(*dc, from + side));
            dc->LineTo(Dev(*dc, to + side));
            dc->MoveTo(Dev(*dc, to - CDSize(side)));
            dc->LineTo(Dev(*dc, from - CDSize(side)));
            ArcThrough(*dc, to, h, to - CDSize(side), to + side);
            ArcThrough(*dc, from, h, from + side, from - CDSize(side));
        } else {
            const CDPoint back = from - CDSize(along);
            const CDPoint ahead = to + along;
            const CPoint pts[5] = {Dev(*dc, back + side), Dev(*dc, ahead + side),
                                   Dev(*dc, ahead - CDSize(side)), Dev(*dc, back - CDSize(side)),
                                   Dev(*dc, back + side)};
            dc->Polyline(pts, 5);
        }
        break;
    }
    case 4: {
        const double scale = dc->GetCoordScale();
        // A damaged text's line width may be any number: the pen's width stays in range.
        const int width = 2 * platform::TruncateToInt32(std::clamp(h * scale, -1.0e9, 1.0e9));
        const int cap = shape == TURRET_SQUARE ? PS_ENDCAP_SQUARE : PS_ENDCAP_ROUND;
        const platform::Pen pen(PS_GEOMETRIC | PS_INSIDEFRAME | cap, width, dc->GetPen().color);
        const platform::Pen previous = dc->SelectPen(pen);
        dc->BeginPath();
        dc->MoveTo(Dev(*dc, from));
        dc->LineTo(Dev(*dc, to));
        dc->EndPath();
        dc->StrokePath();
        dc->SelectPen(previous);
        break;
    }
    default:
        break;
    }
}

void TextPainter::DrawStrokeChar(platform::DrawContext* dc, CDPoint origin, int mode,
                                 const std::string& strokes)
{
    std::vector<CText::Segment> segments;
    m_text.GetStrokeSegments(strokes, (mode & 0x80) != 0, origin, segments);
    for (const CText::Segment& s : segments)
        DrawStrokeCharSub(dc, mode & ~0x80, s.first, s.second);
}

// ---------------------------------------------------------------------------------------------
// TrueType glyph outlines

void TextPainter::FromGGOPoint(CDPoint* out, const tagPOINTFX& point, const GLYPHMETRICS& metrics,
                               bool mirror)
{
    const double x = platform::FixedToDouble(point.x);
    const double y = platform::FixedToDouble(point.y);
    out->x = mirror ? metrics.gmptGlyphOrigin.x - x + metrics.gmBlackBoxX : x - metrics.gmptGlyphOrigin.x;
    out->y = y - metrics.gmptGlyphOrigin.y;
}

double TextPainter::DrawChar(platform::DrawContext* dc, unsigned code, CDPoint corner, bool mirror,
                             double scale, double ascentRatio)
{
    const CTrueTypeFont font = DeviceFont(*dc, dc->GetFont());
    GLYPHMETRICS gm;
    TrueTypeOutline outline;
    if (!font.GetGlyphOutline(code, IdentityMat2(), gm, &outline))
        return gm.gmCellIncX * scale;
    const double advance = gm.gmCellIncX * scale;
    if (outline.contours.empty())
        return advance;

    // The character's baseline lies that far below the frame's top edge.
    const double baseline = m_text.GetSize() * 0.01 * ascentRatio;
    const auto unrotated = [&](const POINTFX& p) {
        CDPoint q;
        FromGGOPoint(&q, p, gm, mirror);
        return CDPoint(corner.x + (gm.gmptGlyphOrigin.x + q.x) * scale,
                       corner.y + (gm.gmptGlyphOrigin.y + q.y) * scale - baseline);
    };
    std::function<CDPoint(const POINTFX&)> place = unrotated;

    TrueTypeOutline turned;
    GLYPHMETRICS tm;
    if (m_text.GetTextAngle() != 0.0) {
        // The turned outline, placed so that its first point falls where the first point of the
        // upright outline lands when turned about the character position.
        if (font.GetGlyphOutline(code, RotationMat2(mirror ? -m_text.GetTextAngle() : m_text.GetTextAngle()),
                                 tm, &turned) &&
            !turned.contours.empty()) {
            CDPoint first = unrotated(outline.contours.front().pfxStart);
            first.Rotate(corner, m_text.GetTextAngle());
            CDPoint firstBox;
            FromGGOPoint(&firstBox, turned.contours.front().pfxStart, tm, mirror);
            place = [&, first, firstBox](const POINTFX& p) {
                CDPoint q;
                FromGGOPoint(&q, p, tm, mirror);
                return CDPoint(first.x + (q.x - firstBox.x) * scale, first.y + (q.y - firstBox.y) * scale);
            };
            outline = std::move(turned);
        }
    }

    for (const TrueTypeContour& contour : outline.contours) {
        const CDPoint start = place(contour.pfxStart);
        dc->MoveTo(Dev(*dc, start));
        glyph::WalkContour(
            contour, [&](const POINTFX& p) { dc->LineTo(Dev(*dc, place(p))); },
            [&](const POINTFX& from, const POINTFX& control, const POINTFX& to) {
                DrawQuadraticPiece(*dc, place(from), place(control), place(to), 2);
            });
        dc->LineTo(Dev(*dc, start));
    }
    return advance;
}

// ---------------------------------------------------------------------------------------------
// The text

void TextPainter::Draw(platform::DrawContext* dc, int mode)
{
    if (!dc || !m_text.IsDisp() || m_text.GetName().empty() || (!m_text.IsPrint() && dc->IsPrinting()))
        return;
    const int scale = dc->GetCoordScale();
    if (!dc->RectVisible(m_text.GetBoundingRect().IntRect(scale)))
        return;

    std::vector<std::uint16_t> runs;
    std::string name = m_text.GetTrueName(runs);
    const bool mirror = m_text.IsMirror() != ((mode & 0x80) != 0);

    // Pens narrower than 4 device units draw hairlines.
    const double penWidth = m_text.IsStroke() ? m_text.GetLineWidth() : 0.0;
    if (!(mode & 1)) {
        const CSize device = dc->LPtoDP(CDSize(penWidth, penWidth).IntSize(scale));
        if (std::abs(device.cx) < 4)
            mode = 1;
    }

    if (m_text.IsFrame()) {
        CDPoint c[4];
        m_text.GetGrownFrame(m_text.GetFrameDist() + (m_text.IsStroke() ? penWidth / 2 : 0.0), c);
        for (int i = 0; i < 4; ++i)
            DrawStrokeCharSub(dc, mode & ~0x80, c[i], c[(i + 1) % 4]);
    }
    if (!m_text.IsPrint()) {
        // A line through the middle marks a text that is not printed.
        DrawStrokeCharSub(dc, mode & ~0x80, m_text.GetCorner(0).GetCenter(m_text.GetCorner(3)),
                          m_text.GetCorner(1).GetCenter(m_text.GetCorner(2)));
    }

    if (m_text.IsStroke()) {
        for (const CText::Segment& s : m_text.GetOverlines(m_text.GetStrokeRunWidths(name, runs), mirror)) {
            CLine line(s.first, s.second, m_text.GetTurretNo(), m_text.GetTurret());
            LinePainter(line).Draw(dc, mode);
        }
        const int charMode = mirror ? (mode | 0x80) : (mode & ~0x80);
        m_text.ForEachStrokeChar(name, mirror, [&](const CDPoint& origin, const std::string& strokes) {
            DrawStrokeChar(dc, origin, charMode, strokes);
        });
        return;
    }

    // TrueType: the height in logical units, and the escapement, which turns the other way in a
    // metafile of the fixed English mapping unless the profile says that bug is gone.
    const double unitScale = scale;
    int height = m_text.GetSize();
    int escapement = 0;
    const bool scaled = !mirror && (mode & (1 | 8));
    if (scaled) {
        height = static_cast<int>(
            std::clamp(std::trunc(m_text.GetSize() * unitScale * 0.01), -2147483647.0, 2147483647.0));
        // An angle of a damaged record may be huge or no number: such a text is drawn unturned.
        const double degrees = std::trunc(360.0 - m_text.GetTextAngle() * 180.0 / kPi);
        escapement = std::fabs(degrees) < 1.0e6 ? static_cast<int>(degrees) * 10 : 0;
        if (!dc->IsPrinting() && dc->GetMapMode() == MM_HIENGLISH &&
            platform::GetProfile().GetInt("FileSave", "EMFTextBUG", 0) == 0)
            escapement = 3600 - escapement;
        if (escapement == 3600)
            escapement = 0;
    }
    // Drawing works on a copy: the stored record must not take the zoom of the last drawing.
    const LOGFONTA lf =
        m_text.MakeTrueTypeFont(height, escapement, (mode & 1) ? FW_THIN : FW_NORMAL, PROOF_QUALITY);
    const LOGFONTA previousFont = dc->SelectFont(lf);
    const CTrueTypeFont font = DeviceFont(*dc, lf);
    const double toLogicalX = DeviceToLogicalX(*dc);

    // Overline runs measured in the selected font: logical units per millimetre are the coordinate
    // scale at the scaled height, and a hundred at the size itself.
    const double unitsPerMm = scaled ? unitScale : 100.0;
    if (!runs.empty() && unitsPerMm > 0.0) {
        std::vector<double> widths;
        std::size_t pos = 0;
        for (const std::uint16_t run : runs) {
            const std::string piece = name.substr(std::min(pos, name.size()), run);
            widths.push_back(font.GetTextExtent(piece).cx * toLogicalX / unitsPerMm);
            pos += run;
        }
        for (const CText::Segment& s : m_text.GetOverlines(widths, mirror)) {
            dc->MoveTo(Dev(*dc, s.first));
            dc->LineTo(Dev(*dc, s.second));
        }
    }

    if (mirror) {
        // The characters in reverse order, each keeping its bytes: a character's bytes end as far
        // from the end as they start from the start.
        std::string reversed(name.size(), '\0');
        for (const platform::Cp932Char c : platform::Chars(name))
            std::copy_n(name.begin() + static_cast<std::ptrdiff_t>(c.pos), c.width,
                        reversed.end() - static_cast<std::ptrdiff_t>(c.pos + c.width));
        name = reversed;
    }

    if (mirror || (mode & (2 | 4))) {
        const CSize vp = dc->GetViewportExt();
        const double s = vp.cy == 0 ? 0.0 : static_cast<double>(dc->GetWindowExt().cy) / -vp.cy * 0.01;
        const TEXTMETRICA& tm = font.GetTextMetrics();
        const int cell = tm.tmAscent + tm.tmDescent;
        const double ascentRatio = cell > 0 ? static_cast<double>(tm.tmAscent) / cell : 0.0;
        const platform::Brush previousBrush = dc->SelectBrush(platform::Brush::Solid(dc->GetPen().color));
        dc->BeginPath();
        CDPoint at = m_text.GetCorner(3);
        for (const platform::Cp932Char c : platform::Chars(name))
            at = at.GetPoint(m_text.GetTextAngle(), DrawChar(dc, c.code, at, mirror, s, ascentRatio));
        dc->EndPath();
        if (mode & 2)
            dc->StrokePath();
        else if (mirror)
            dc->StrokeAndFillPath();
        else
            dc->FillPath();
        dc->SelectBrush(previousBrush);
    } else {
        // Text output on the baseline: corner 0 raised by the descent of the upright font.
        LOGFONTA upright = lf;
        upright.lfEscapement = 0;
        upright.lfOrientation = 0;
        const double descent = DeviceFont(*dc, upright).GetTextMetrics().tmDescent * DeviceToLogicalY(*dc);
        const CDPoint start = m_text.GetCorner(0).GetPoint(m_text.GetTextAngle() + kPi / 2,
                                                           unitScale > 0.0 ? descent / unitScale : 0.0);
        const unsigned previousAlign = dc->SetTextAlign(TA_BASELINE);
        dc->TextOut(Dev(*dc, start), name);
        dc->SetTextAlign(previousAlign);
    }
    dc->SelectFont(previousFont);
}
