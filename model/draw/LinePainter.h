#pragma once
// Draws a line on a context (mode: the layer's display class; bit 0x80 is ignored).

#include "model/geometry/DPoint.h"

namespace platform {
class DrawContext;
}
class CLine;

class LinePainter
{
public:
    explicit LinePainter(CLine& line);

    // The line in the context's current pen (1 thin, in its line type; 2 and 8 the outline; 4 the
    // outline filled), then its arrows and its name text. Nothing when off the visible area.
    void Draw(platform::DrawContext* dc, int mode);
    // Rubber band: the line from its start to `to` in XOR with a white pen; drawing it twice
    // erases it.
    void Draw(platform::DrawContext* dc, CDPoint to, int mode);
    // Only the name text.
    void DrawName(platform::DrawContext* dc);

private:
    // The arrow heads (barb lines in the mode) or dots of the start and of the given end.
    void DrawArrow(platform::DrawContext* dc, CDPoint end, int mode);
    // The outline of the stroke from `from` to `to` as a path figure: the hull of the end squares
    // for a square turret, else two sides and two half circles of Bezier quarters.
    void AddOutlinePath(platform::DrawContext* dc, const CDPoint& from, const CDPoint& to) const;

    CLine& m_line;
};
