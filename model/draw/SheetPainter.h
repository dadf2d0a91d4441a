#pragma once
// Draws one layer sheet on a context: its items in list order by kind, with the sheet's colour
// for the context, and the strings that texts print with their print keys replaced.

#include "model/services/Records.h"
#include "platform/Types.h"

#include <string>

namespace platform {
class DrawContext;
}
class CSheet;
class CText;
class DocumentServices;

class SheetPainter
{
public:
    explicit SheetPainter(CSheet& sheet);

    // The mode a layer's texts and the parts on it draw in: the layer's display class, with the
    // mirror bit 0x80 on a mirrored (solder-side) layer. The view, the print and the library
    // preview all draw with it, so a text reads the same way in each.
    static int LayerMode(const tagLAYER& layer);

    // The drawing colour on a context: a copy's mode as the context sets it, the print colours
    // when it prints, else the colour of the sheet's type.
    COLORREF GetColor(const platform::DrawContext& dc) const;
    // Surfaces, lines, arcs, lands, texts, terminals, vias and holes, in that order.
    void Draw(platform::DrawContext* dc);
    // The string printed for a text: the print keys replaced; empty: not printed.
    std::string GetPrintProperty(CText* text) const;

private:
    CSheet& m_sheet;
    DocumentServices* m_doc;
    const tagLAYER& m_layer;
};
