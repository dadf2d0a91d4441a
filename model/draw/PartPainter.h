#pragma once
// Draws a part's items on one layer of a context.

namespace platform {
class DrawContext;
}
class CPart;

class PartPainter
{
public:
    explicit PartPainter(CPart& part);

    // The part's items on the layer in the mode (the layer's display class): the name, reference and
    // value texts, the terminals (in their net's colour once placed and linked; a number that would
    // overlap the one drawn before is left out), free texts, lines, arcs, surfaces and lands; the
    // vias on a layer whose type word admits them (layerType and viaArg go to ViaPainter); and the
    // holes filled black on screen, white when printing.
    void Draw(platform::DrawContext* dc, int mode, int layer, int layerType, int viaArg);

private:
    CPart& m_part;
};
