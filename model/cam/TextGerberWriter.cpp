// Texts in photo-plot output and in the aperture usage: stroke texts as strokes of their turret's
// aperture, TrueType texts as glyph surfaces hatched with turret 1's aperture. The layout is the
// drawing's (frame, overlines, character cells and advances).

#include "model/cam/TextGerberWriter.h"

#include "model/cam/GerberItemWriter.h"
#include "model/items/GerberSupport.h"
#include "model/items/Line.h"
#include "model/items/Sur.h"
#include "model/items/SurFill.h"
#include "model/items/SurScan.h"
#include "model/items/Text.h"
#include "model/items/TextConvert.h"
#include "model/text/TrueTypeFont.h"
#include "platform/AddressHash.h"
#include "platform/Cp932.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The turret whose aperture hatches TrueType glyphs.
constexpr int kGlyphTurret = 1;

// Widths of the overline runs of a TrueType text, measured in the font it is converted with.
std::vector<double> TrueTypeRunWidths(const CTrueTypeFont& font, const std::string& name,
                                      const std::vector<std::uint16_t>& runs)
{
    std::vector<double> widths;
    std::size_t pos = 0;
    for (const std::uint16_t run : runs) {
        widths.push_back(font.GetTextExtent(name.substr(std::min(pos, name.size()), run)).cx * 0.01);
        pos += run;
    }
    return widths;
}

// The frame corners turned back upright about corner 0 (the text's bounds must be current), and
// the share of the font's cell above the baseline.
double UprightFrame(CText& text, const CTrueTypeFont& font, CDPoint upright[4])
{
    const double angle = text.GetAngle();
    for (int i = 0; i < 4; ++i) {
        upright[i] = text.GetCorner(i);
        upright[i].Rotate(text.GetCorner(0), -angle);
    }
    const TEXTMETRICA& tm = font.GetTextMetrics();
    const int cell = tm.tmAscent + tm.tmDescent;
    return cell > 0 ? static_cast<double>(tm.tmAscent) / cell : 0.0;
}

// A surface of one glyph's edges: its outline is the edges, last edge first, as a surface made
// from the glyph's lines taken in reverse, lines of the glyph turret's entry. It makes its fill as
// it is built.
std::unique_ptr<CSur> GlyphSurface(const CText& text, const std::vector<CText::Segment>& edges,
                                   const tagTURRET& turret)
{
    // One list of lines serves a thread's glyphs, so that it grows only while the largest glyph
    // is new.
    thread_local std::vector<CLine> lines;
    lines.clear();
    for (const CText::Segment& edge : edges) {
        lines.emplace_back(edge.first, edge.second, kGlyphTurret, turret);
        lines.back().SetID(text.GetID());
    }
    CItemBaseList outline, none;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        outline.AddTail(&*line);
    auto sur = std::make_unique<CSur>(outline, none, none, none);
    lines.clear();
    return sur;
}

// Up to this many edges a glyph is plotted from plain segments; a glyph of more goes through a
// surface item, whose snapping of many ends is indexed.
constexpr std::size_t kPlainGlyphEdges = 96;

// Equal to the bit (a zero's sign counts), as an assignment would leave it.
bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool SameBits(const CDPoint& a, const CDPoint& b)
{
    return SameBits(a.x, b.x) && SameBits(a.y, b.y);
}

// The lines of one glyph's surface as plain segments: its outline and its fill lines, each made
// as the surface item makes them, without the items.
class GlyphLines
{
public:
    // Takes the glyph turret's line width and the half width its lines are measured with (a probe
    // line of the turret's entry, as the glyph's own lines would be).
    void TakeTurret(const tagTURRET& entry)
    {
        const CLine probe(CDPoint(0.0, 0.0), CDPoint(0.0, 0.0), kGlyphTurret, entry);
        m_width = probe.GetLineWidth();
        m_halfWidth = CLine(probe).GetBoundingRect().right; // a point line reaches its half width
    }

    // Two ends of the outline (start 2i, end 2i + 1 of line i).
    using EndPair = std::pair<std::uint32_t, std::uint32_t>;

    // The outline from the glyph's edges (last edge first) with its ends snapped together, and
    // the hatch fill of that outline. `nearPairs`, when given, holds every pair of ends that can
    // lie near each other with different values; the other ends are not searched.
    void Make(const std::vector<CText::Segment>& edges, const std::vector<EndPair>* nearPairs)
    {
        outline.assign(edges.rbegin(), edges.rend());
        if (!nearPairs || !nearPairs->empty())
            SnapEnds(nearPairs);
        Fill();
    }

    // The outline and fill kept from an earlier Make of the same edges under the same turret,
    // with the fill work that Make did, counted again.
    void Take(const CText::Segment* lines, std::size_t outlineCount, std::size_t fillCount,
              const surscan::ScanCount& work)
    {
        outline.assign(lines, lines + outlineCount);
        fill.assign(lines + outlineCount, lines + outlineCount + fillCount);
        CountFillWork(work);
    }

    double Width() const { return m_width; }
    double HalfWidth() const { return m_halfWidth; }
    // The fill work of the last Make.
    const surscan::ScanCount& FillWork() const { return m_fillWork; }

    std::vector<CText::Segment> outline;
    std::vector<CText::Segment> fill;

private:
    static void CountFillWork(const surscan::ScanCount& count)
    {
        SurFill::FillWork& work = SurFill::FillWorkDone();
        work.scanLines += count.scanLines;
        work.fillLines += count.fillLines;
    }

    // Later lines adapt to earlier ones: an end within 0.01 of one of an earlier line's (current)
    // ends takes that end, the start tried first. (Tried all, as a surface of few lines does: for
    // a glyph's few edges that is quicker than an index of their ends.)
    //
    // An end only ever takes the value of another end, so every end keeps one of the outline's
    // first values. An end whose value has no different value near it is never moved, and
    // snapping to it moves nothing (an end already at a value is left as it is); an end that
    // takes a value takes one that has a different value near it. So only the lines with such
    // an end can change, and only the ends of such a value can move them: the rest is skipped.
    void SnapEnds(const std::vector<EndPair>* nearPairs)
    {
        const std::size_t count = outline.size();
        if (nearPairs)
            FindLooseEnds(*nearPairs);
        else
            FindLooseEnds();
        m_loose.clear();
        for (std::size_t b = 0; b < count; ++b)
            if (m_endLoose[2 * b] || m_endLoose[2 * b + 1])
                m_loose.push_back(b);
        if (m_loose.empty())
            return;
        for (std::size_t a = 0; a < count; ++a) {
            if (!m_endLoose[2 * a] && !m_endLoose[2 * a + 1])
                continue;
            const CDPoint s = outline[a].first;
            const CDPoint e = outline[a].second;
            for (const std::size_t b : m_loose) {
                if (b <= a)
                    continue;
                Snap(outline[b], s);
                Snap(outline[b], e);
            }
        }
    }

    // The same among the pairs that can be near.
    void FindLooseEnds(const std::vector<EndPair>& nearPairs)
    {
        m_endLoose.assign(2 * outline.size(), 0);
        for (const auto& [k, l] : nearPairs) {
            const CDPoint& p = EndAt(k);
            const CDPoint& q = EndAt(l);
            if (!SameBits(p, q) && Near(p, q)) {
                m_endLoose[k] = 1;
                m_endLoose[l] = 1;
            }
        }
    }

    const CDPoint& EndAt(std::size_t k) const
    {
        return k % 2 == 0 ? outline[k / 2].first : outline[k / 2].second;
    }

    // Marks each end (start 2i, end 2i + 1 of line i) whose first value has a different value
    // near it among the ends.
    void FindLooseEnds()
    {
        const std::size_t ends = 2 * outline.size();
        m_endLoose.assign(ends, 0);
        const auto at = [this](std::size_t k) -> const CDPoint& { return EndAt(k); };
        m_order.resize(ends);
        for (std::size_t k = 0; k < ends; ++k) {
            m_order[k] = {at(k).x, k};
            if (!std::isfinite(at(k).x) || !std::isfinite(at(k).y)) {
                m_endLoose.assign(ends, 1); // no order to search by: every end may move
                return;
            }
        }
        std::sort(m_order.begin(), m_order.end(), [](const EndByX& a, const EndByX& b) { return a.x < b.x; });
        // Near ends lie within 0.01 on x; the window is wider by a margin for rounding.
        constexpr double kWindow = 0.0101;
        for (std::size_t i = 0; i < ends; ++i) {
            const CDPoint& p = at(m_order[i].end);
            for (std::size_t j = i + 1; j < ends && m_order[j].x - m_order[i].x <= kWindow; ++j) {
                const CDPoint& q = at(m_order[j].end);
                if (!SameBits(p, q) && Near(p, q)) {
                    m_endLoose[m_order[i].end] = 1;
                    m_endLoose[m_order[j].end] = 1;
                }
            }
        }
    }

    static bool Near(const CDPoint& a, const CDPoint& b)
    {
        const double dx = a.x - b.x;
        const double dy = a.y - b.y;
        return dx * dx + dy * dy <= 0.0001;
    }

    static void Snap(CText::Segment& line, const CDPoint& p)
    {
        if (Near(line.first, p))
            line.first = p;
        else if (Near(line.second, p))
            line.second = p;
    }

    // The hatch of an upright surface: over the union of the outline lines' bounds, at the
    // turret's pitch. A fill beyond the limits is left out, as the surface leaves it out.
    void Fill()
    {
        fill.clear();
        m_table.Clear();
        CDRect rect;
        // With a positive half width and finite ends no line's bounds are null and the union of
        // the bounds is the extent of the ends grown by the half width: rounding keeps the order
        // of the values it grows, so the least grown value is the least value grown.
        bool finite = true;
        CDPoint least = outline.empty() ? CDPoint() : outline.front().first;
        CDPoint most = least;
        for (const CText::Segment& line : outline) {
            for (const CDPoint& p : {line.first, line.second}) {
                finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
                least.x = std::min(least.x, p.x);
                least.y = std::min(least.y, p.y);
                most.x = std::max(most.x, p.x);
                most.y = std::max(most.y, p.y);
            }
            m_table.AddSegment(line.first, line.second);
        }
        if (finite && m_halfWidth > 0.0 && !outline.empty()) {
            rect = CDRect(least, most);
            rect.InflateRect(m_halfWidth);
        } else {
            for (const CText::Segment& line : outline) {
                CDRect bounds(line.first, line.second);
                bounds.NormalizeRect();
                bounds.InflateRect(m_halfWidth);
                rect |= bounds;
            }
        }
        m_table.Prepare();
        const surscan::ScanCount count = surscan::ScanFill(
            m_table, rect, SurFill::FillPitch(m_width), false, m_xs,
            [&](const CDPoint& a, const CDPoint& b, long long) { fill.emplace_back(a, b); });
        m_fillWork = count;
        CountFillWork(count);
        if (count.tooLarge)
            fill.clear();
    }

    double m_width = 0.0;
    surscan::ScanCount m_fillWork;
    double m_halfWidth = 0.0;
    surscan::ScanTable m_table;
    std::vector<double> m_xs;
    struct EndByX
    {
        double x;
        std::size_t end;
    };
    std::vector<EndByX> m_order;
    std::vector<unsigned char> m_endLoose;
    std::vector<std::size_t> m_loose;
};

// The glyphs of the fonts a thread plots lately, in glyph units, with what their ends' spacing
// tells of the snapping.
class GlyphShapes
{
public:
    struct Shape
    {
        bool ok = false;
        double advance = 0.0;
        std::vector<CText::Segment> edges;
        // The pairs of ends of the glyph's outline (its edges last first, as GlyphLines takes
        // them) whose values differ and lie within kNearUnits of each other.
        std::vector<GlyphLines::EndPair> nearPairs;
    };

    // Ends of a glyph placed at 0.01 mm per glyph unit lie near (0.01 mm) only if their glyph
    // values lie within 1 unit: placed values keep the spacing times the scale to within a few
    // ulps of where they lie (up to kReach), far below the margin taken here. Glyph values equal
    // to the bit are placed equal to the bit.
    static constexpr double kScale = 0.01;
    static constexpr double kNearUnits = 1.02;
    static constexpr double kReach = 1e9;

    const Shape& Of(const CTrueTypeFont& font, unsigned code)
    {
        Font* entry = nullptr;
        for (Font& f : m_fonts)
            if (f.font.SharesGlyphs(font))
                entry = &f;
        if (!entry) {
            // A few fonts are kept (each holds its size of the face alive), the oldest dropped.
            if (m_fonts.size() < kFonts) {
                m_fonts.emplace_back();
                entry = &m_fonts.back();
            } else {
                entry = &m_fonts[m_nextOut];
                m_nextOut = (m_nextOut + 1) % kFonts;
                entry->shapes.clear();
            }
            entry->font = font;
        }
        auto [it, added] = entry->shapes.try_emplace(code);
        if (added)
            Make(entry->font, code, it->second);
        return it->second;
    }

private:
    static constexpr std::size_t kFonts = 8;

    static void Make(const CTrueTypeFont& font, unsigned code, Shape& shape)
    {
        shape.ok = TextConvert::GetGlyphUnitEdges(font, code, shape.edges, shape.advance);
        if (shape.edges.size() > kPlainGlyphEdges)
            return;                // plotted through a surface
        std::vector<CDPoint> ends; // in the outline's order
        for (auto e = shape.edges.rbegin(); e != shape.edges.rend(); ++e) {
            ends.push_back(e->first);
            ends.push_back(e->second);
        }
        for (std::size_t k = 0; k < ends.size(); ++k)
            for (std::size_t l = k + 1; l < ends.size(); ++l)
                if (!SameBits(ends[k], ends[l]) &&
                    std::hypot(ends[k].x - ends[l].x, ends[k].y - ends[l].y) <= kNearUnits)
                    shape.nearPairs.emplace_back(static_cast<std::uint32_t>(k),
                                                 static_cast<std::uint32_t>(l));
    }

    struct Font
    {
        CTrueTypeFont font;
        std::unordered_map<unsigned, Shape> shapes;
    };
    std::vector<Font> m_fonts;
    std::size_t m_nextOut = 0;
};

} // namespace

// The glyph lines kept between the aperture count of texts and their output (see
// TextGerberWriter::KeepGlyphLines): per text its glyphs in turn, each with all that its lines are made
// from, so that a glyph is taken only where it would be made the same.
class TextGerberWriter::KeepGlyphLines::Store
{
public:
    struct Glyph
    {
        std::size_t ordinal; // the character's place in the text
        unsigned code;
        std::size_t font; // in fonts
        CText::GlyphPlacer place;
        double width, halfWidth;
        std::size_t begin, outlineCount, fillCount; // in lines
        surscan::ScanCount work;
    };
    struct Text
    {
        std::size_t begin = 0, count = 0; // in glyphs
    };

    // Beyond this many kept lines (32 bytes each) no more are kept: the output makes the rest.
    static constexpr std::size_t kMaxLines = std::size_t{1} << 20;

    std::size_t FontOf(const CTrueTypeFont& font)
    {
        for (std::size_t i = 0; i < fonts.size(); ++i)
            if (fonts[i].SharesGlyphs(font))
                return i;
        fonts.push_back(font); // held, so that its glyphs stay the same
        return fonts.size() - 1;
    }

    platform::AddressMap<const CText*, Text> texts;
    std::vector<Glyph> glyphs;
    std::vector<CText::Segment> lines;
    std::vector<CTrueTypeFont> fonts;
};

namespace {

thread_local TextGerberWriter::KeepGlyphLines::Store* t_keptGlyphs = nullptr;

// Whether a kept glyph was made from what this one would be made from: the same glyph of the same
// font, placed alike, under the same turret.
bool MadeAlike(const TextGerberWriter::KeepGlyphLines::Store::Glyph& kept,
               const TextGerberWriter::KeepGlyphLines::Store& store, std::size_t ordinal, unsigned code,
               const CTrueTypeFont& font, const CText::GlyphPlacer& place, const GlyphLines& glyph)
{
    return kept.ordinal == ordinal && kept.code == code && store.fonts[kept.font].SharesGlyphs(font) &&
           SameBits(kept.place.corner.x, place.corner.x) && SameBits(kept.place.corner.y, place.corner.y) &&
           SameBits(kept.place.scale, place.scale) && SameBits(kept.place.baseline, place.baseline) &&
           SameBits(kept.width, glyph.Width()) && SameBits(kept.halfWidth, glyph.HalfWidth());
}

// What ForEachGlyph does with kept glyph lines: keeps those it makes (the count), or takes those
// kept (the output).
enum class Kept
{
    keep,
    take,
};

// The glyphs of a text's characters in turn, laid out upright from corner 3 of the frame turned
// back about corner 0: lines(glyph) with the outline and fill of each (as GlyphLines), or
// surface(sur) with the surface item of a glyph of many edges; glyphTurret is the glyph turret's
// entry.
template <class Lines, class Surface>
void ForEachGlyph(const CText& text, const CTrueTypeFont& font, const std::string& name,
                  const CDPoint& corner3, double ascentRatio, const tagTURRET& glyphTurret, Kept kept,
                  Lines lines, Surface surface)
{
    // One set of lists serves a thread's glyphs, so that they grow only while the largest glyph
    // is new.
    thread_local std::vector<CText::Segment> edges;
    thread_local GlyphLines glyph;
    thread_local GlyphShapes shapes;
    glyph.TakeTurret(glyphTurret);
    constexpr double kScale =
        GlyphShapes::kScale; // glyph units of the measuring font are hundredths of a millimetre
    TextGerberWriter::KeepGlyphLines::Store* const store = t_keptGlyphs;
    TextGerberWriter::KeepGlyphLines::Store::Text* keptText = nullptr;
    std::size_t nextKept = 0;
    if (store && kept == Kept::keep) {
        keptText = &store->texts[&text];
        *keptText = {store->glyphs.size(), 0}; // counted again: the latest glyphs count
    } else if (store) {
        const auto it = store->texts.find(&text);
        if (it != store->texts.end()) {
            keptText = &it->second;
            nextKept = keptText->begin;
        }
    }
    CDPoint at = corner3;
    std::size_t ordinal = 0;
    for (const platform::Cp932Char c : platform::Chars(name)) {
        // The glyph's edges as TextConvert::ForEachGlyphEdge places them.
        const GlyphShapes::Shape& shape = shapes.Of(font, c.code);
        const CText::GlyphPlacer place = text.GetGlyphPlacer(at, kScale, ascentRatio);
        at.x += shape.advance * kScale;
        ++ordinal;
        if (!shape.ok || shape.edges.empty())
            continue;
        if (kept == Kept::take && keptText && nextKept < keptText->begin + keptText->count) {
            const TextGerberWriter::KeepGlyphLines::Store::Glyph& g = store->glyphs[nextKept];
            if (MadeAlike(g, *store, ordinal, c.code, font, place, glyph)) {
                ++nextKept;
                glyph.Take(store->lines.data() + g.begin, g.outlineCount, g.fillCount, g.work);
                lines(glyph);
                continue;
            }
        }
        edges.clear();
        double reach = 0.0;
        bool finite = true;
        for (const CText::Segment& e : shape.edges) {
            edges.emplace_back(place(e.first), place(e.second));
            for (const CDPoint& p : {edges.back().first, edges.back().second}) {
                finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
                reach = std::max({reach, std::fabs(p.x), std::fabs(p.y)});
            }
        }
        if (edges.size() > kPlainGlyphEdges) {
            surface(*GlyphSurface(text, edges, glyphTurret));
            continue;
        }
        // Placed far out or not finite, the ends are all searched.
        glyph.Make(edges, finite && reach < GlyphShapes::kReach ? &shape.nearPairs : nullptr);
        if (kept == Kept::keep && keptText &&
            store->lines.size() + glyph.outline.size() + glyph.fill.size() <= store->kMaxLines) {
            store->glyphs.push_back({ordinal, c.code, store->FontOf(font), place, glyph.Width(),
                                     glyph.HalfWidth(), store->lines.size(), glyph.outline.size(),
                                     glyph.fill.size(), glyph.FillWork()});
            store->lines.insert(store->lines.end(), glyph.outline.begin(), glyph.outline.end());
            store->lines.insert(store->lines.end(), glyph.fill.begin(), glyph.fill.end());
            ++keptText->count;
        }
        lines(glyph);
    }
    edges.clear();
}

// The name a text puts on the plot with its overline runs (its bounds brought up to date), or
// nothing for a hidden or unprintable text.
std::string PlottedName(CText& text, std::vector<std::uint16_t>& runs)
{
    if (!text.IsDisp() || !text.IsPrint())
        return std::string();
    text.GetBoundingRect();
    return text.GetTrueName(runs);
}

} // namespace

TextGerberWriter::TextGerberWriter(CText& text) : m_text(text) {}

void TextGerberWriter::Write(CArchive& ar, GerberRun& run, bool mirror)
{
    std::vector<std::uint16_t> runs;
    const std::string name = PlottedName(m_text, runs);
    if (name.empty())
        return;
    if (m_text.IsMirror())
        mirror = !mirror;

    const auto writeLine = [&](const CDPoint& a, const CDPoint& b) {
        gerber::WriteStroke(ar, run, a, b, m_text.GetTurretNo());
    };

    if (m_text.IsFrame()) {
        CDPoint c[4];
        m_text.GetGrownFrame(m_text.GetLineWidth() / 2 + m_text.GetFrameDist(), c);
        for (int i = 0; i < 4; ++i)
            writeLine(c[i], c[(i + 1) % 4]);
    }

    if (m_text.IsStroke()) {
        for (const CText::Segment& s : m_text.GetOverlines(m_text.GetStrokeRunWidths(name, runs), mirror))
            writeLine(s.first, s.second);
        m_text.ForEachStrokeChar(name, mirror, [&](const CDPoint& origin, const std::string& strokes) {
            MakeStrokeChar(ar, run, mirror, origin, strokes);
        });
        return;
    }

    const CTrueTypeFont font = m_text.GetMeasureFont();
    for (const CText::Segment& s : m_text.GetOverlines(TrueTypeRunWidths(font, name, runs), mirror))
        writeLine(s.first, s.second);
    // Each glyph is turned into place as a work sheet of its surface would be (fill lines with the
    // outline) and written: its outline, then its fill.
    CDPoint upright[4];
    const double ascentRatio = UprightFrame(m_text, font, upright);
    const CDPoint shift(upright[2].x - upright[3].x, 0.0);
    const CDPoint centre = m_text.GetCorner(0);
    const double angle = m_text.GetTextAngle();
    // A line that turns as the glyph's lines turn (ends within a hair of an axis put on it).
    std::optional<CLine> turner;
    if (angle != 0.0)
        turner.emplace();
    const auto place = [&](CText::Segment& line) {
        if (mirror) {
            line.first.x = 2.0 * upright[3].x - line.first.x;
            line.second.x = 2.0 * upright[3].x - line.second.x;
            if (shift.x != 0.0) {
                line.first += shift;
                line.second += shift;
            }
        }
        if (turner) {
            const CDPoint ends[2] = {line.first, line.second};
            turner->SetPoint(ends);
            turner->Rotate(centre, angle);
            line.first = turner->GetStartPoint();
            line.second = turner->GetEndPoint();
        }
    };
    const auto writeGlyphLine = [&](CText::Segment& line) {
        place(line);
        gerber::WriteStroke(ar, run, line.first, line.second, kGlyphTurret);
    };
    ForEachGlyph(
        m_text, font, name, upright[3], ascentRatio, run.Turret(kGlyphTurret), Kept::take,
        [&](GlyphLines& glyph) {
            for (CText::Segment& line : glyph.outline)
                writeGlyphLine(line);
            for (CText::Segment& line : glyph.fill)
                writeGlyphLine(line);
        },
        [&](CSur& sur) {
            if (mirror) {
                sur.MirrorX(upright[3].x, true);
                if (shift.x != 0.0)
                    sur.Offset(shift);
            }
            sur.Rotate(centre, angle, true);
            GerberItemWriter(ar, run).Write(sur);
        });
}

void TextGerberWriter::MakeStrokeChar(CArchive& ar, GerberRun& run, bool mirror, CDPoint origin,
                                      const std::string& strokes)
{
    // One list of segments for the characters of a thread.
    thread_local std::vector<CText::Segment> segments;
    segments.clear();
    m_text.GetStrokeSegments(strokes, mirror, origin, segments);
    for (const CText::Segment& s : segments)
        gerber::WriteStroke(ar, run, s.first, s.second, m_text.GetTurretNo());
}

void TextGerberWriter::CheckTurret(tagDCODE* table)
{
    std::vector<std::uint16_t> runs;
    const std::string name = PlottedName(m_text, runs);
    if (name.empty())
        return;

    if (m_text.IsFrame()) {
        if (tagDCODE* entry = gerber::UsageEntry(table, m_text.GetTurretNo()))
            entry->drawCount += 4;
    }

    if (m_text.IsStroke()) {
        m_text.ForEachStrokeChar(
            name, false, [&](const CDPoint&, const std::string& strokes) { CheckTurretSub(table, strokes); });
        return;
    }

    // Each glyph's outline and fill as its surface makes them when it is built, just as the
    // surface's own count would make the fill again; lengths do not depend on the placing.
    const CTrueTypeFont font = m_text.GetMeasureFont();
    CDPoint upright[4];
    const double ascentRatio = UprightFrame(m_text, font, upright);
    const auto count = [&](const std::vector<CText::Segment>& lines) {
        for (const CText::Segment& line : lines)
            gerber::CountStroke(table, kGlyphTurret,
                                std::hypot(line.first.x - line.second.x, line.first.y - line.second.y));
    };
    ForEachGlyph(
        m_text, font, name, upright[3], ascentRatio, m_text.GetBoardTurret(kGlyphTurret), Kept::keep,
        [&](const GlyphLines& glyph) {
            count(glyph.outline);
            count(glyph.fill);
        },
        [&](CSur& sur) { gerber::CountSurfaceAsMade(table, sur); });
}

void TextGerberWriter::CheckTurretSub(tagDCODE* table, const std::string& strokes)
{
    // The usage count measures a cell of the full advance: x steps of (width + spacing) / 32.
    // Lengths do not depend on the angle or the mirroring, so the strokes are taken upright.
    CText cell;
    LOGFONTA font = *m_text.GetFont();
    font.lfWidth = m_text.GetFont()->lfWidth + m_text.GetFont()->lfWeight;
    cell.SetFontRecord(font);
    std::vector<CText::Segment> segments;
    cell.GetStrokeSegments(strokes, false, CDPoint(0.0, 0.0), segments);
    for (const CText::Segment& s : segments)
        gerber::CountStroke(table, m_text.GetTurretNo(), s.first.GetLength(s.second));
}

TextGerberWriter::KeepGlyphLines::KeepGlyphLines()
    : m_store(std::make_unique<Store>()), m_previous(t_keptGlyphs)
{
    t_keptGlyphs = m_store.get();
}

TextGerberWriter::KeepGlyphLines::~KeepGlyphLines()
{
    t_keptGlyphs = m_previous;
}
