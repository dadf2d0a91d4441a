#pragma once
// Draws a surface on a context: the outline strokes, the area as a region in the filled class, and
// the hatch lines, thinned out where they would crowd together at the present zoom.

namespace platform {
class DrawContext;
struct Region;
} // namespace platform
class CItemBaseList;
class CSur;

class SurPainter
{
public:
    explicit SurPainter(CSur& sur);

    // The outline lines and arcs, windows' too, in the mode. With 4 the area itself as a region
    // (halftone in the pen's colour on screen, the selected brush when printing); otherwise the fill
    // lines, every i-th of them only where their pitch would come closer than 8 device units (not
    // in class 8).
    void Draw(platform::DrawContext* dc, int mode);
    // Adds the loops of a chained list (CSur::CalcLineList) to the region as polygons in drawing
    // units: a line gives its start, an arc its polyline. Loops combine by exclusive or, so that
    // windows and nested loops become holes.
    static void CalcDrawRgn(platform::Region& region, CItemBaseList& list, int scale);

private:
    CSur& m_sur;
};
