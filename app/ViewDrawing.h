#pragma once
// The board as the view draws it: outlines, displayed layers with their parts, selection, cutter
// path, nets and grid onto a context prepared with a mapping, and the selection of the XOR
// overlay. The pictures for the clipboard and the printed pages draw their parts and grid here too.

#include "model/services/Records.h"
#include "platform/Types.h"

#include <QColor>
#include <QRectF>

#include <cstdint>
#include <vector>

class Board;
struct BoardInputState;
class CSheet;
class DocumentState;
class GridSnap;

namespace platform {
class DrawContext;
class QPainterDrawContext;
} // namespace platform

class ViewDrawing
{
public:
    // The page outlines come from the document's state, the grid's phase from the snap; the nets
    // are drawn while the input machine shows them. The painters take the board's sheets as they
    // are (they bring stale bounds and indexes up to date), so the board is not const.
    ViewDrawing(Board& board, const DocumentState& page, const GridSnap& snap, const BoardInputState& input);

    // The whole drawing of the board onto a context prepared with a mapping.
    void DrawBoard(platform::QPainterDrawContext& dc);
    // Draws the selection sheets (mode 10: the first layer's and the via and part selection;
    // other non-zero modes: every displayed layer's) or, with mode 0, the displayed board layers.
    void DrawSelectionXor(platform::DrawContext& dc, int mode);
    // The parts of a via and part sheet on a layer, drawn with the layer sheet's record as its own
    // items are: its class, and its mirror byte, which turns the texts of a solder-side layer on the
    // screen, the picture copies and the printed page alike.
    void DrawPartsOn(platform::DrawContext& dc, CSheet& viaParts, CSheet& layerSheet, COLORREF colour,
                     int penWidth);
    // Single-pixel dots of the grid (millimetres, at unitsPerMm logical units a millimetre) over
    // area (logical units); the pitch grows fivefold while dots would be closer than minPixels.
    // Mirrored: the columns run from the other side.
    static void DrawGridDots(platform::QPainterDrawContext& dc, const tagGRID& grid, double unitsPerMm,
                             const QRectF& area, QColor colour, int minPixels, bool mirrored);
    std::vector<int> DisplayedLayersBottomUp() const;
    // A stamp of what DrawBoard reads besides the view's mapping and the items: the displayed
    // layers and their records, whether nets are shown, grid, origin and pages. A picture of the
    // board kept from another stamp is all stale.
    std::uint64_t ContentStamp() const;
    // A stamp of the items drawn: the count and stores of each drawn sheet and the rubber lines
    // shown. An edit changes it and tells the view where; a change of it that nothing told about
    // leaves the kept picture all stale.
    std::uint64_t ItemStamp() const;

private:
    void DrawOutlines(platform::DrawContext& dc);
    void DrawLayers(platform::DrawContext& dc, bool selection);
    void DrawCutterLines(platform::DrawContext& dc);
    void DrawGrid(platform::QPainterDrawContext& dc);

    Board& board_;
    const DocumentState& page_;
    const GridSnap& snap_;
    const BoardInputState& input_;
};
