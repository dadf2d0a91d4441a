#pragma once
// Draws an arc on a context (mode: the layer's display class; bit 0x80 is ignored).

namespace platform {
class DrawContext;
}
class CArc;

class ArcPainter
{
public:
    explicit ArcPainter(CArc& arc);

    // 1 the centre line in the line type, 2 and 8 the outline of the stroke, 4 the stroke with a
    // pen of the line width; then the arrow heads or dots and the name text.
    void Draw(platform::DrawContext* dc, int mode);

private:
    // The arrow strokes (LinePainter in the mode) or dot circles of both ends.
    void DrawArrow(platform::DrawContext* dc, int mode);

    CArc& m_arc;
};
