// Each item to the painter of its class.

#include "model/draw/ItemPainter.h"

#include "model/draw/ArcPainter.h"
#include "model/draw/HolePainter.h"
#include "model/draw/LandPainter.h"
#include "model/draw/LinePainter.h"
#include "model/draw/PartPainter.h"
#include "model/draw/SurPainter.h"
#include "model/draw/TerPainter.h"
#include "model/draw/TextPainter.h"
#include "model/draw/ViaPainter.h"
#include "model/items/ItemVisit.h"

// The layer settings are copied into the painter, so later changes to the caller's Layer do not
// reach it; the context pointer is kept as given.
ItemPainter::ItemPainter(platform::DrawContext* dc, const Layer& layer) : m_dc(dc), m_layer(layer) {}

void ItemPainter::Draw(CItemBase& item)
{
    const Layer& l = m_layer;
    // Each class gets the Layer fields its painter needs. Vias take the type bits, wiring
    // position, text mode and forcing flag instead of the display class. Parts also get the layer
    // number. Terminals always draw in mode 1, whatever the layer's mode.
    VisitItem(item,
              Overloaded{
                  [&](CLine& line) { LinePainter(line).Draw(m_dc, l.mode); },
                  [&](CLand& land) { LandPainter(land).Draw(m_dc, l.mode); },
                  [&](CPart& part) { PartPainter(part).Draw(m_dc, l.mode, l.number, l.type, l.wiring); },
                  [&](CArc& arc) { ArcPainter(arc).Draw(m_dc, l.mode); },
                  [&](CVia& via) { ViaPainter(via).Draw(m_dc, l.type, l.wiring, l.textMode, l.forceVias); },
                  [&](CText& text) { TextPainter(text).Draw(m_dc, l.textMode); },
                  [&](CHole& hole) { HolePainter(hole).Draw(m_dc, l.mode); },
                  [&](CSur& sur) { SurPainter(sur).Draw(m_dc, l.mode); },
                  [&](CTer& ter) { TerPainter(ter).Draw(m_dc, 1); },
              });
}
