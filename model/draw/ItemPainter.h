#pragma once
// Draws an item of any class on a context as a layer's drawing draws it, through the painter of
// the item's class.

namespace platform {
class DrawContext;
}
class CItemBase;

class ItemPainter
{
public:
    // How one layer's items are drawn.
    struct Layer
    {
        int mode = 0;           // the layer's display class, for lines, arcs, lands, surfaces, holes, parts
        int textMode = 0;       // texts and vias (the display class with the mirror bit)
        int number = -1;        // parts draw their items of this layer
        int type = 0;           // the layer's type bits (vias' lands; parts' vias)
        int wiring = 0;         // the wiring position (vias' lands)
        bool forceVias = false; // vias drawn even when their area is not visible
    };

    ItemPainter(platform::DrawContext* dc, const Layer& layer);

    // Terminals are drawn with their numbers.
    void Draw(CItemBase& item);

private:
    platform::DrawContext* m_dc;
    Layer m_layer;
};
