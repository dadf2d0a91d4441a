/*
 * Turns a text into line items on a sheet. ConvertLine skips hidden or empty texts, brings the
 * frame corners up to date, and adds the frame and the overlines. A stroke text then gets its
 * characters as strokes through MakeLineData. A TrueType text has each CP932 character's glyph
 * laid out upright on a work sheet, which is then mirrored if needed and turned back to the text's
 * angle. Glyph outlines come from GetGlyphUnitEdges as closed polygons in glyph units;
 * ForEachGlyphEdge places them with the text's GlyphPlacer, and MakeSurChar makes line items of
 * the placed edges.
 */
#include "model/items/TextConvert.h"

#include "model/items/GlyphSupport.h"
#include "model/items/Line.h"
#include "model/items/Text.h"
#include "model/sheet/Sheet.h"
#include "model/text/TrueTypeFont.h"
#include "platform/Cp932.h"
#include "platform/Fixed.h"

#include <cstdint>

namespace {

// A 16.16 outline point as a double pair in glyph units.
CDPoint FxToPoint(const POINTFX& p)
{
    return CDPoint(platform::FixedToDouble(p.x), platform::FixedToDouble(p.y));
}

// The two polygon points of one quadratic piece: the curve at three quarters (midpoint subdivision
// two levels deep) and the piece's end.
void AddQuadraticPiece(std::vector<CDPoint>& polygon, const CDPoint& a, const CDPoint& b, const CDPoint& c)
{
    // De Casteljau halving: half is the curve at t = 0.5, and halving the second half (half, bc,
    // c) again gives t = 0.75. For a (0,0), b (1,1), c (2,0): half is (1, 0.5) and threeQuarters
    // is (1.5, 0.375). The t = 0.5 point itself is not added, so each piece adds two points.
    const CDPoint half = a.GetCenter(b).GetCenter(b.GetCenter(c));
    const CDPoint bc = b.GetCenter(c);
    const CDPoint threeQuarters = half.GetCenter(bc).GetCenter(bc.GetCenter(c));
    polygon.push_back(threeQuarters);
    polygon.push_back(c);
}

} // namespace

void TextConvert::MakeLineData(const CText& text, CSheet& sheet, bool mirror, CDPoint origin,
                               const std::string& strokes)
{
    std::vector<CText::Segment> segments;
    // The segments come back already mirrored, turned by the text's angle and moved to origin;
    // each one becomes a line of the text's pen carrying the text's ID.
    text.GetStrokeSegments(strokes, mirror, origin, segments);
    for (const CText::Segment& s : segments) {
        CLine line(s.first, s.second, text.GetTurretNo(), text.GetTurret());
        line.SetID(text.GetID());
        sheet.NewLine(line);
    }
}

double TextConvert::MakeSurChar(const CText& text, CSheet* sheet, const CTrueTypeFont& font, unsigned code,
                                CDPoint corner, double scale, double ascentRatio, int turret)
{
    // With no sheet only the advance is wanted: a null callback makes ForEachGlyphEdge skip
    // placing the edges.
    if (!sheet)
        return ForEachGlyphEdge(text, font, code, corner, scale, ascentRatio, nullptr);
    // The turret entry is fetched once per glyph, not once per edge; ConvertLine passes turret 0.
    const tagTURRET entry = text.GetBoardTurret(turret);
    return ForEachGlyphEdge(text, font, code, corner, scale, ascentRatio,
                            [&](const CDPoint& a, const CDPoint& b) {
                                CLine line(a, b, turret, entry);
                                line.SetID(text.GetID());
                                sheet->NewLine(line);
                            });
}

bool TextConvert::GetGlyphUnitEdges(const CTrueTypeFont& font, unsigned code,
                                    std::vector<CText::Segment>& edges, double& advance)
{
    // Cleared first, so a glyph without an outline returns no edges from an earlier call.
    edges.clear();
    GLYPHMETRICS gm;
    TrueTypeOutline outline;
    const bool ok = font.GetGlyphOutline(code, IdentityMat2(), gm, &outline);
    // The advance is handed back whether or not the outline was obtained.
    advance = gm.gmCellIncX;
    if (!ok)
        return false;

    // Contours are kept whole however many points they have.
    std::vector<CDPoint> polygon;
    for (const TrueTypeContour& contour : outline.contours) {
        polygon.clear();
        // Each contour opens at its start point; WalkContour then adds straight points and two
        // points per quadratic piece.
        polygon.push_back(FxToPoint(contour.pfxStart));
        glyph::WalkContour(
            contour, [&](const POINTFX& p) { polygon.push_back(FxToPoint(p)); },
            [&](const POINTFX& from, const POINTFX& control, const POINTFX& to) {
                AddQuadraticPiece(polygon, FxToPoint(from), FxToPoint(control), FxToPoint(to));
            });
        polygon.push_back(polygon.front()); // closed back to the start
        // Consecutive points pair into edges, so a polygon of n points gives at most n - 1 edges.
        for (std::size_t i = 0; i + 1 < polygon.size(); ++i) {
            // A point repeated in the outline (a contour that already ends at its start) makes
            // no edge.
            if (polygon[i].x == polygon[i + 1].x && polygon[i].y == polygon[i + 1].y)
                continue;
            edges.emplace_back(polygon[i], polygon[i + 1]);
        }
    }
    return true;
}

double TextConvert::ForEachGlyphEdge(const CText& text, const CTrueTypeFont& font, unsigned code,
                                     CDPoint corner, double scale, double ascentRatio,
                                     const std::function<void(const CDPoint&, const CDPoint&)>& edge)
{
    std::vector<CText::Segment> edges;
    double advance = 0.0;
    const bool ok = GetGlyphUnitEdges(font, code, edges, advance);
    // Without an outline or a callback only the advance, scaled to millimetres, is returned.
    if (!ok || !edge)
        return advance * scale;
    // Worked example: size 200 and ascentRatio 0.8 put the baseline 1.6 mm below the top. A glyph
    // point (100, 500) at scale 0.01 from corner (10, 20) lands at (11, 23.4).
    const CText::GlyphPlacer place = text.GetGlyphPlacer(corner, scale, ascentRatio);
    for (const CText::Segment& e : edges)
        edge(place(e.first), place(e.second));
    return advance * scale;
}

int TextConvert::ConvertLine(CText& text, CSheet& sheet)
{
    if (!text.IsDisp() || text.GetName().empty())
        return 0;
    // Brings the frame corners up to date; the frame, the overlines and the upright layout all
    // read them.
    text.GetBoundingRect();
    // The text's mirror bit and the layer's mirror combine as an exclusive or, so a mirrored text
    // on a mirrored layer is drawn unmirrored.
    const bool mirror = text.IsMirror() != (sheet.GetLayer().mirror != 0);
    const auto addLine = [&](const CDPoint& a, const CDPoint& b) {
        CLine line(a, b, text.GetTurretNo(), text.GetTurret());
        line.SetID(text.GetID());
        sheet.NewLine(line);
    };

    if (text.IsFrame()) {
        CDPoint c[4];
        // The frame is pushed out by half the pen width plus the frame distance. For example, a
        // width of 0.2 and a distance of 0.5 grow it by 0.6 mm.
        text.GetGrownFrame(text.GetLineWidth() / 2 + text.GetFrameDist(), c);
        for (int i = 0; i < 4; ++i)
            addLine(c[i], c[(i + 1) % 4]);
    }

    std::vector<std::uint16_t> runs;
    // Overline markers are removed, and runs receives the byte lengths of the alternating plain
    // and overlined runs.
    const std::string name = text.GetTrueName(runs);

    if (text.IsStroke()) {
        for (const CText::Segment& s : text.GetOverlines(text.GetStrokeRunWidths(name, runs), mirror))
            addLine(s.first, s.second);
        text.ForEachStrokeChar(name, mirror, [&](const CDPoint& origin, const std::string& strokes) {
            MakeLineData(text, sheet, mirror, origin, strokes);
        });
        return 1;
    }

    // TrueType: glyph units of the measuring font are hundredths of a millimetre.
    const CTrueTypeFont font = text.GetMeasureFont();
    std::vector<double> widths;
    std::size_t pos = 0;
    for (const std::uint16_t run : runs) {
        // The start is clamped to the string length, so runs that add up past the end give empty
        // substrings instead of throwing. Extents in hundredths of a millimetre become
        // millimetres.
        widths.push_back(font.GetTextExtent(name.substr(std::min(pos, name.size()), run)).cx * 0.01);
        pos += run;
    }
    for (const CText::Segment& s : text.GetOverlines(widths, mirror))
        addLine(s.first, s.second);

    const TEXTMETRICA& tm = font.GetTextMetrics();
    const int cell = tm.tmAscent + tm.tmDescent;
    // The part of the cell above the baseline: for an ascent of 800 and a descent of 200 this is
    // 0.8. An empty cell gives 0, which puts the baseline on the top edge.
    const double ascentRatio = cell > 0 ? static_cast<double>(tm.tmAscent) / cell : 0.0;
    // The glyphs are laid out upright along the frame turned back about corner 0.
    CDPoint upright[4];
    for (int i = 0; i < 4; ++i) {
        upright[i] = text.GetCorner(i);
        upright[i].Rotate(text.GetCorner(0), -text.GetAngle());
    }
    CSheet work(SHEET_WORK);
    // Layout starts at the upright top-left corner, and each advance moves it to the right.
    CDPoint at = upright[3];
    for (const platform::Cp932Char c : platform::Chars(name)) {
        CSheet glyph(SHEET_WORK);
        // Scale 0.01 turns the measuring font's glyph units (hundredths of a millimetre) into
        // millimetres.
        at.x += MakeSurChar(text, &glyph, font, c.code, at, 0.01, ascentRatio, 0);
        work += glyph;
    }
    if (mirror) {
        // Mirroring about the left edge puts the glyphs to the left of the frame. Shifting them by
        // the frame width (corner 2 minus corner 3) brings them back inside it.
        work.MirrorX(upright[3].x);
        work.OffsetItem(CDPoint(upright[2].x - upright[3].x, 0.0), 1);
    }
    // Turns the upright layout forward about corner 0, which undoes the earlier turn back.
    work.Rotate(text.GetCorner(0), text.GetAngle());
    sheet += work;
    return 1;
}
