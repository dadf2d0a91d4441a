#pragma once
// Draws a land on a context: the marks of a class-1 layer, outlined and filled pads, donuts and
// thermal reliefs made of ring sectors.

namespace platform {
class DrawContext;
}
class CLand;

class LandPainter
{
public:
    explicit LandPainter(CLand& land);

    // Mode: the layer's display class in the low four bits, 1 marks, 2 and 8 outlined, 4 filled,
    // anything else nothing; bit 0x80 turns the mark of a round land upside down. Draws the pad
    // with the selected pen; only a filled pad uses the selected brush.
    void Draw(platform::DrawContext* dc, int mode);

private:
    // One ring sector between the two radii, centred on 45 degrees of its own frame turned by turn,
    // kept halfGap away from its frame's axes: a closed figure of two arcs and two edges.
    void DrawTurmalSub(platform::DrawContext* dc, double outer, double inner, double turn,
                       double halfGap) const;

    CLand& m_land;
};
