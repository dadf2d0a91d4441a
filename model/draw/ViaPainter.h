#pragma once
// Draws a via on a context: the land the via has on the layer being drawn, or its drilled hole in
// drill view.

namespace platform {
class DrawContext;
}
class CVia;

class ViaPainter
{
public:
    explicit ViaPainter(CVia& via);

    // On a layer sheet with these type bits at wiring position layer: the land the via has there
    // (LandPainter in the mode), or in drill view (bits 0x10000) the drilled hole, filled unless
    // the mode fills, with a bar for a test hole and a cross for a check hole. With force the via
    // is drawn even when its area is not visible.
    void Draw(platform::DrawContext* dc, int bits, int layer, int mode, bool force);

private:
    CVia& m_via;
};
