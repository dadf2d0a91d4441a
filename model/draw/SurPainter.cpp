// Surface drawing: the outline strokes, the area as a region in the filled class, and the hatch
// lines, thinned out where they would crowd together at the present zoom.

#include "model/draw/SurPainter.h"
#include "model/items/ArcPolyline.h"
#include "model/items/Sur.h"

#include "model/draw/ArcPainter.h"
#include "model/draw/LinePainter.h"
#include "model/items/Arc.h"
#include "model/items/ItemVisit.h"
#include "model/items/Line.h"
#include "model/items/Sur.h"
#include "model/items/SurOutline.h"
#include "platform/DrawContext.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Hatch lines whose pitch comes closer than this on the device are thinned out.
constexpr int kMinHatchPitch = 8;
// Fill lines keep their scan line number modulo 256 as their id.
constexpr int kMaxThinning = 256;

bool Meets(CRect a, CRect b)
{
    const auto normal = [](CRect& r) {
        if (r.left > r.right)
            std::swap(r.left, r.right);
        if (r.top > r.bottom)
            std::swap(r.top, r.bottom);
    };
    normal(a);
    normal(b);
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The step between drawn hatch lines for a line width, as the fill's pitch goes but never below
// 0.08 mm.
double HatchStep(double width)
{
    if (width > 5.0)
        return width - 0.5;
    if (width >= 0.2)
        return 0.9 * width;
    if (width >= 0.1)
        return width - 0.02;
    return 0.08;
}

} // namespace

SurPainter::SurPainter(CSur& sur) : m_sur(sur) {}

void SurPainter::CalcDrawRgn(platform::Region& region, CItemBaseList& list, int scale)
{
    std::vector<CPoint> points;
    const auto close = [&] {
        if (!points.empty())
            region.AddPolygon(std::exchange(points, {}));
    };
    for (auto pos = list.GetHeadPosition(); pos;) {
        CItemBase* item = list.GetNext(pos);
        if (item->GetType() & SUR_CHAIN_FIRST)
            close();
        if (const CLine* line = ItemAs<CLine>(item)) {
            points.push_back(line->GetStartPoint().IntPoint(scale));
        } else if (const CArc* arc = ItemAs<CArc>(item)) {
            const int capacity = ArcPolyline::MakeIntPoint(*arc, nullptr, scale);
            if (capacity <= 0)
                continue;
            const std::size_t at = points.size();
            points.resize(at + static_cast<std::size_t>(capacity));
            const int written = ArcPolyline::MakeIntPoint(*arc, points.data() + at, scale);
            points.resize(at + static_cast<std::size_t>(std::clamp(written, 0, capacity)));
        }
    }
    close();
}

void SurPainter::Draw(platform::DrawContext* dc, int mode)
{
    if (!dc)
        return;
    const int scale = dc->GetCoordScale();
    if (!dc->RectVisible(m_sur.GetBoundingRect().IntRect(scale)))
        return;

    // The area, windows cut out of it.
    if ((mode & 0x4) && !(m_sur.GetType() & SUR_NOFILL)) {
        platform::Region region;
        CItemBaseList list;
        SurOutline(m_sur).CalcLineList(list);
        CalcDrawRgn(region, list, scale);
        if (!region.IsEmpty() && Meets(region.Bounds(), dc->GetClipBox())) {
            for (CItemBase* item : m_sur.WindowList()) {
                list.RemoveAll();
                SurOutline(*ListItem<CSur>(item)).CalcLineList(list);
                CalcDrawRgn(region, list, scale);
            }
            if (dc->IsPrinting())
                dc->PaintRegion(region);
            else
                dc->FillRegion(region, platform::Brush::Halftone(dc->GetPen().color));
        }
        SurOutline(m_sur).ResetModify();
    }

    // The outline, the windows' outlines one level down.
    const auto drawOutline = [&](CSur& sur) {
        for (CItemBase* item : sur.LineList())
            LinePainter(*ListItem<CLine>(item)).Draw(dc, mode);
        for (CItemBase* item : sur.ArcList())
            ArcPainter(*ListItem<CArc>(item)).Draw(dc, mode);
    };
    drawOutline(m_sur);
    for (CItemBase* item : m_sur.WindowList())
        drawOutline(*ListItem<CSur>(item));

    if ((m_sur.GetType() & (SUR_EDGE | SUR_NOFILL)) || (mode & 0x4) || m_sur.FillLineList().IsEmpty())
        return;
    const int fillMode = (mode & 0x2) ? 1 : mode;

    // Thinning: only every step-th scan line when the hatch would be denser than the device shows.
    int step = 1;
    if (!(mode & 0x8)) {
        const double pitch = HatchStep(m_sur.GetLineWidth());
        for (step = 1; step < kMaxThinning; ++step) {
            // A damaged surface's line width may be any number: held to the drawing range.
            const int length = platform::TruncateToInt32(scale * step * pitch);
            if (std::abs(dc->LPtoDP(CSize(length, 0)).cx) >= kMinHatchPitch)
                break;
        }
    }
    for (CItemBase* item : m_sur.FillLineList()) {
        if (step > 1 && item->GetID() % static_cast<std::uint32_t>(step) != 0)
            continue;
        LinePainter(*ListItem<CLine>(item)).Draw(dc, fillMode);
    }
}
