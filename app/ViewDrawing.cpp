// The board as the view shows it: the paper outlines, the displayed layers with their parts, the
// selection in white, the cutter path, the nets, the grid dots and the user origin; and the
// selection drawn for the XOR overlay. Pictures and printing draw parts and grid the same way.

#include "app/ViewDrawing.h"

#include "app/BoardInputState.h"
#include "document/DocumentState.h"
#include "document/board/Board.h"
#include "document/select/GridSnap.h"
#include "model/draw/LinePainter.h"
#include "model/draw/NetPainter.h"
#include "model/draw/PartPainter.h"
#include "model/draw/SheetPainter.h"
#include "model/items/ItemVisit.h"
#include "model/net/Net.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetIndex.h"
#include "platform/Numbers.h"
#include "platform/qt/QPainterDrawContext.h"

#include <QPainter>

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// White for selected parts; the dark red of the dash-dot page outlines.
constexpr COLORREF kViewWhite = RGB(255, 255, 255);
constexpr COLORREF kOutline = RGB(192, 0, 0);
// The grid's dots are never closer than this many pixels.
constexpr int kMinGridPixels = 4;
// Radius of the user-origin circle in board units.
constexpr int kOriginRadius = 25;

} // namespace

ViewDrawing::ViewDrawing(Board& board, const DocumentState& page, const GridSnap& snap,
                         const BoardInputState& input)
    : board_(board), page_(page), snap_(snap), input_(input)
{
}

// The display list read backwards: its first entry comes last, so it is drawn over the others, and
// back() is that entry.
std::vector<int> ViewDrawing::DisplayedLayersBottomUp() const
{
    std::vector<int> layers;
    const auto& list = board_.GetDisplayList();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        layers.push_back(it->second);
    return layers;
}

namespace {

// FNV-1a over 64-bit words.
class Stamp
{
public:
    // Each value is mixed in by xor then multiply, so the result depends on the order of the calls
    // as well as on the values.
    void Put(std::uint64_t value) { h_ = (h_ ^ value) * 1099511628211ull; }
    // Feeds the double's exact bit pattern, so any change in the value changes what is mixed in.
    void PutDouble(double value) { Put(std::bit_cast<std::uint64_t>(value)); }
    void PutPoint(const CDPoint& p)
    {
        PutDouble(p.x);
        PutDouble(p.y);
    }
    void PutRect(const CDRect& r)
    {
        for (double v : {r.left, r.top, r.right, r.bottom})
            PutDouble(v);
    }
    std::uint64_t Value() const { return h_; }

private:
    std::uint64_t h_ = 14695981039346656037ull;
};

// A missing sheet still puts a 0, so the values after it keep their positions in the sequence.
void PutLayerRecord(Stamp& stamp, CSheet* sheet)
{
    if (!sheet) {
        stamp.Put(0);
        return;
    }
    const tagLAYER& layer = sheet->GetLayer();
    stamp.Put(layer.color);
    // Draw class, mirror and display flag packed into one word at bit offsets 0, 8 and 16.
    stamp.Put(layer.drawClass | layer.mirror << 8 | layer.display << 16);
}

// The sheet's item count, its part-change counter and its GetStores count for each of the nine
// kinds listed, so an edit that moves any of these changes the stamp.
void PutItems(Stamp& stamp, CSheet* sheet)
{
    if (!sheet) {
        stamp.Put(0);
        return;
    }
    stamp.Put(static_cast<std::uint64_t>(sheet->GetItemCount()));
    stamp.Put(sheet->GetPartChanges());
    for (int kind : {KIND_LINE, KIND_LAND, KIND_PART, KIND_ARC, KIND_VIA, KIND_TEXT, KIND_HOLE, KIND_SUR, KIND_TER})
        stamp.Put(sheet->GetStores(kind));
}

} // namespace

// Mixes everything beyond the items that changes how the board looks: coordinate scale, display
// order and layer records, whether nets are shown, the grid phase, the user origin, the board size
// and the page rectangles.
std::uint64_t ViewDrawing::ContentStamp() const
{
    Stamp stamp;
    stamp.Put(static_cast<std::uint64_t>(board_.GetCoordScale()));
    for (const auto& [order, layer] : board_.GetDisplayList()) {
        // Order in the high 32 bits, layer in the low 32; the layer goes through uint32 so a
        // negative value cannot spill into the order bits. Example: order 2 and layer 5 give
        // 0x0000000200000005.
        stamp.Put(static_cast<std::uint64_t>(order) << 32 | static_cast<std::uint32_t>(layer));
        PutLayerRecord(stamp, board_.GetBoardSheet(layer));
        PutLayerRecord(stamp, board_.GetSelectionSheet(layer));
    }
    PutLayerRecord(stamp, board_.GetBoardSheet(LAYER_MAX));
    PutLayerRecord(stamp, board_.GetSelectionSheet(LAYER_MAX));
    stamp.Put(input_.m_bShowNets ? 1 : 0);
    stamp.Put(board_.IsGridShown() ? 1 : 0);
    const tagGRID grid = snap_.GetGridPhase(-1);
    for (double v : {grid.xPitch, grid.yPitch, grid.xOffset, grid.yOffset})
        stamp.PutDouble(v);
    stamp.PutPoint(board_.GetUserOrigin());
    const CDSize size = board_.GetBoardSize();
    stamp.PutDouble(size.cx);
    stamp.PutDouble(size.cy);
    stamp.PutRect(page_.GetPageRect());
    stamp.PutRect(page_.GetPrintableRect());
    return stamp.Value();
}

// The items of every displayed layer and of the via and part sheets, in display order, plus the
// rubber lines only while nets are shown, since hidden nets do not change the picture.
std::uint64_t ViewDrawing::ItemStamp() const
{
    Stamp stamp;
    for (const auto& entry : board_.GetDisplayList()) {
        PutItems(stamp, board_.GetBoardSheet(entry.second));
        PutItems(stamp, board_.GetSelectionSheet(entry.second));
    }
    PutItems(stamp, board_.GetBoardSheet(LAYER_MAX));
    PutItems(stamp, board_.GetSelectionSheet(LAYER_MAX));
    if (input_.m_bShowNets) {
        for (const auto& net : board_.GetNets()) {
            // The count goes in first, so lines moving from one net to another still change the
            // sequence fed in.
            stamp.Put(net->GetRubberLines().size());
            for (const auto& line : net->GetRubberLines()) {
                stamp.PutPoint(line->fromPoint);
                stamp.PutPoint(line->toPoint);
            }
        }
    }
    return stamp.Value();
}

// Order of the picture: outlines, board layers, selected layers over them, cutter lines, nets,
// then the grid and origin on top; an empty clip box skips the middle steps, but outlines and grid
// still run.
void ViewDrawing::DrawBoard(platform::QPainterDrawContext& dc)
{
    dc.SetCoordScale(board_.GetCoordScale());
    dc.SetBkMode(TRANSPARENT);
    DrawOutlines(dc);
    if (const CRect clip = dc.GetClipBox(); clip.left != clip.right && clip.top != clip.bottom) {
        DrawLayers(dc, false);
        DrawLayers(dc, true);
        DrawCutterLines(dc);
        if (input_.m_bShowNets) {
            for (const auto& net : board_.GetNets())
                NetPainter(*net).Draw(&dc);
        }
    }
    DrawGrid(dc);
}

// Null rectangles are skipped, so a page without a printable area draws only one outline; the pen
// and brush are put back afterwards.
void ViewDrawing::DrawOutlines(platform::DrawContext& dc)
{
    const platform::Pen oldPen = dc.SelectPen(platform::Pen(PS_DASHDOTDOT, 0, kOutline));
    const platform::Brush oldBrush = dc.SelectStockBrush(HOLLOW_BRUSH);
    for (const CDRect& r : {page_.GetPageRect(), page_.GetPrintableRect()}) {
        if (!r.IsRectNull())
            dc.Rectangle(r.IntRect(dc.GetCoordScale()));
    }
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

void ViewDrawing::DrawPartsOn(platform::DrawContext& dc, CSheet& viaParts, CSheet& layerSheet,
                              COLORREF colour, int penWidth)
{
    // Parts draw on the layers of the wiring and of the part-layer codes only.
    const bool carriesParts =
        layerSheet.GetWLayer() != 0 || (static_cast<std::uint32_t>(layerSheet.GetType()) & 0xFFFF0000u) != 0;
    if (!carriesParts || !viaParts.GetFirstItemPos(KIND_PART))
        return;
    const platform::Pen oldPen = dc.SelectPen(platform::Pen(PS_SOLID, penWidth, colour));
    const platform::Brush oldBrush = dc.SelectBrush(platform::Brush::Solid(colour));
    const COLORREF oldText = dc.SetTextColor(colour);
    const int mode = SheetPainter::LayerMode(layerSheet.GetLayer());
    std::vector<CItemBase*> parts;
    // Only parts indexed within the context's draw area are fetched, so a small repaint draws few
    // parts.
    viaParts.GetItemsIn(KIND_PART, CSheetIndex::DrawArea(dc), parts);
    for (CItemBase* item : parts) {
        if (CPart* part = ItemAs<CPart>(item))
            PartPainter(*part).Draw(&dc, mode, layerSheet.GetLayerNo(), layerSheet.GetType(),
                                    layerSheet.GetWLayer());
    }
    dc.SetTextColor(oldText);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

// Each displayed layer bottom-up: the sheet, then the parts on it when the via and part sheet is
// shown; selected parts take white, board parts take the board sheet's colour.
void ViewDrawing::DrawLayers(platform::DrawContext& dc, bool selection)
{
    CSheet* viaParts = selection ? board_.GetSelectionSheet(LAYER_MAX) : board_.GetBoardSheet(LAYER_MAX);
    for (int layer : DisplayedLayersBottomUp()) {
        CSheet* sheet = selection ? board_.GetSelectionSheet(layer) : board_.GetBoardSheet(layer);
        if (!sheet)
            continue;
        SheetPainter(*sheet).Draw(&dc);
        if (viaParts && viaParts->GetLayer().display) {
            // The parts on a layer take the layer's colour, and white when selected.
            CSheet* boardSheet = board_.GetBoardSheet(layer);
            DrawPartsOn(dc, *viaParts, *boardSheet,
                        selection ? kViewWhite : SheetPainter(*boardSheet).GetColor(dc), 1);
        }
    }
}

// The lines of the via and part sheets, board then selection, all drawn with the white stock pen.
void ViewDrawing::DrawCutterLines(platform::DrawContext& dc)
{
    const platform::Pen oldPen = dc.SelectStockPen(WHITE_PEN);
    for (CSheet* sheet : {board_.GetBoardSheet(LAYER_MAX), board_.GetSelectionSheet(LAYER_MAX)}) {
        if (!sheet)
            continue;
        for (POSITION pos = sheet->GetFirstItemPos(KIND_LINE); pos;) {
            if (CLine* line = ItemAs<CLine>(sheet->GetNextItem(KIND_LINE, pos)))
                LinePainter(*line).Draw(&dc, 0);
        }
    }
    dc.SelectPen(oldPen);
}

void ViewDrawing::DrawGridDots(platform::QPainterDrawContext& dc, const tagGRID& grid, double unitsPerMm,
                               const QRectF& area, QColor colour, int minPixels, bool mirrored)
{
    const auto& map = dc.GetMapping();
    // Device pixels per logical unit from the context's mapping, the same measure DrawGrid uses.
    const double s = std::abs(map.LPtoDPX(1.0) - map.LPtoDPX(0.0));
    double pitchX = grid.xPitch * unitsPerMm;
    double pitchY = grid.yPitch * unitsPerMm;
    // Written as negations so a NaN pitch also returns.
    if (!(pitchX > 0.0) || !(pitchY > 0.0))
        return;
    // Dots closer than the minimum become every fifth one, so the spacing stays on the grid.
    while (pitchX * s < minPixels)
        pitchX *= 5;
    while (pitchY * s < minPixels)
        pitchY *= 5;
    const double ox = grid.xOffset * unitsPerMm;
    const double oy = grid.yOffset * unitsPerMm;
    std::vector<int> xs;
    std::vector<int> ys;
    // k starts at the first grid line at or right of the area's left edge: offset 0, pitch 5000
    // and left 12000 give k = 3, x = 15000; mirrored boards negate x before mapping.
    for (double k = std::ceil((area.left() - ox) / pitchX); ox + k * pitchX <= area.right(); k += 1.0) {
        const double x = ox + k * pitchX;
        xs.push_back(platform::TruncateToInt32(std::lround(map.LPtoDPX(mirrored ? -x : x))));
    }
    for (double k = std::ceil((area.top() - oy) / pitchY); oy + k * pitchY <= area.bottom(); k += 1.0)
        ys.push_back(platform::TruncateToInt32(std::lround(map.LPtoDPY(oy + k * pitchY))));
    if (xs.empty() || ys.empty())
        return;
    QPainter* painter = dc.Painter();
    // The context keeps its own pen on the painter: it is put back afterwards.
    painter->save();
    painter->setPen(QPen(colour, 0));
    std::vector<QPoint> dots;
    dots.reserve(xs.size());
    // One drawPoints call per grid row, reusing the dots vector.
    for (int y : ys) {
        dots.clear();
        for (int x : xs)
            dots.emplace_back(x, y);
        painter->drawPoints(dots.data(), static_cast<int>(dots.size()));
    }
    painter->restore();
}

void ViewDrawing::DrawGrid(platform::QPainterDrawContext& dc)
{
    if (!board_.IsGridShown())
        return;
    const tagGRID grid = snap_.GetGridPhase(-1);
    const double scale = board_.GetCoordScale();
    const auto& map = dc.GetMapping();
    // Pixels per logical unit; a pitch below one whole pixel at this zoom returns before the
    // origin is drawn as well.
    const double s = std::abs(map.LPtoDPX(1.0) - map.LPtoDPX(0.0));
    // A pitch of no whole pixel shows neither dots nor the origin.
    if (platform::TruncateToInt32(grid.xPitch * scale * s) == 0 ||
        platform::TruncateToInt32(grid.yPitch * scale * s) == 0)
        return;
    // The visible part of the board.
    const CDSize board = board_.GetBoardSize();
    const CRect clip = dc.GetClipBox();
    // Normalized because the upward y mapping can give a clip box whose top is greater than its
    // bottom.
    const QRectF visible =
        QRectF(QPointF(clip.left, clip.top), QPointF(clip.right, clip.bottom)).normalized();
    // Dots are drawn only where the visible area overlaps the board, 0 to size × scale.
    const QRectF area = visible.intersected(QRectF(0.0, 0.0, board.cx * scale, board.cy * scale));
    DrawGridDots(dc, grid, scale, area, Qt::white, kMinGridPixels, false);
    // The user origin: a small circle with a red centre pixel.
    const CDPoint origin = board_.GetUserOrigin();
    const CPoint o(platform::TruncateToInt32(origin.x * scale), platform::TruncateToInt32(origin.y * scale));
    const platform::Pen oldPen = dc.SelectStockPen(WHITE_PEN);
    const platform::Brush oldBrush = dc.SelectStockBrush(HOLLOW_BRUSH);
    // With y upward, the circle's top is the larger y, o.y + kOriginRadius.
    dc.Ellipse(CRect(o.x - kOriginRadius, o.y + kOriginRadius, o.x + kOriginRadius, o.y - kOriginRadius));
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
    QPainter* painter = dc.Painter();
    painter->save();
    painter->setPen(QPen(QColor(255, 0, 0), 0));
    // The red centre pixel goes straight onto the painter, mapped to the same device pixel as the
    // circle's centre.
    painter->drawPoint(QPoint(platform::TruncateToInt32(std::lround(map.LPtoDPX(o.x))),
                              platform::TruncateToInt32(std::lround(map.LPtoDPY(o.y)))));
    painter->restore();
}

// Mode 10 draws the selection of only the display list's first layer plus the selected vias and
// parts; any other non-zero mode draws the selection of every displayed layer; mode 0 draws the
// board sheets whose display flag is set, with their parts in the layer colour.
void ViewDrawing::DrawSelectionXor(platform::DrawContext& dc, int mode)
{
    const int previousBk = dc.SetBkMode(TRANSPARENT);
    const std::vector<int> layers = DisplayedLayersBottomUp();
    if (mode == 10) {
        if (!layers.empty()) {
            if (CSheet* sheet = board_.GetSelectionSheet(layers.back()))
                SheetPainter(*sheet).Draw(&dc);
        }
        if (CSheet* viaParts = board_.GetSelectionSheet(LAYER_MAX))
            SheetPainter(*viaParts).Draw(&dc);
    } else if (mode != 0) {
        for (int layer : layers) {
            if (CSheet* sheet = board_.GetSelectionSheet(layer))
                SheetPainter(*sheet).Draw(&dc);
        }
        if (CSheet* viaParts = board_.GetSelectionSheet(LAYER_MAX))
            SheetPainter(*viaParts).Draw(&dc);
    } else {
        CSheet* viaParts = board_.GetBoardSheet(LAYER_MAX);
        for (int layer : layers) {
            CSheet* sheet = board_.GetBoardSheet(layer);
            if (!sheet || !sheet->GetLayer().display)
                continue;
            SheetPainter(*sheet).Draw(&dc);
            if (viaParts && viaParts->GetLayer().display)
                DrawPartsOn(dc, *viaParts, *sheet, SheetPainter(*sheet).GetColor(dc), 1);
        }
    }
    dc.SetBkMode(previousBk);
}
