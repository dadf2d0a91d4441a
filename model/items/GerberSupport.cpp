// The items' photo-plot writers' shared pieces: converted output, one stroke and one flash.

#include "model/items/GerberSupport.h"

void gerber::WriteFlash(CArchive& ar, GerberRun& run, const CDPoint& at, int turret)
{
    tagGERBAR& g = run.Settings();
    if (turret < 0)
        turret = 0;
    // A flash ends any open stroke, whatever its aperture: otherwise the coordinate block below
    // would be read as a draw to the land. The flash's blocks reach the archive in one write.
    BlockOutput out(ar, g);
    if (g.pendingExposure)
        EndStroke(out, g);
    if (g.currentAperture != turret)
        SelectAperture(out, run, turret);
    out.Point(g, at);
    out.Code(g.flashCode);
    // The flash leaves the exposure mode on flashing; the move code that follows makes the next
    // coordinate block a move, never a second flash or a draw from the land.
    EndStroke(out, g);
    out.Flush();
}

void gerber::WriteStroke(CArchive& ar, GerberRun& run, const CDPoint& start, const CDPoint& end, int turret)
{
    tagGERBAR& g = run.Settings();
    if (turret < 0)
        turret = 0;
    // The stroke's blocks reach the archive in one write.
    BlockOutput out(ar, g);
    if (g.currentAperture != turret) {
        if (g.pendingExposure)
            EndStroke(out, g);
        SelectAperture(out, run, turret);
    }
    if (g.interpolation != 1) {
        out.Bytes(g.linearCode.data(), g.linearCode.size());
        g.interpolation = 1;
    }

    // A stroke still open at one of the ends goes on from there; the comparison is exact, as the
    // previous point is the very point written last.
    const bool open = g.pendingExposure != 0;
    if (open && g.prevX == start.x && g.prevY == start.y) {
        out.Point(g, end);
    } else if (open && g.prevX == end.x && g.prevY == end.y) {
        out.Point(g, start);
    } else {
        out.Code(g.moveCode);
        out.Point(g, start);
        out.Code(g.drawCode);
        g.pendingExposure = 1;
        out.Point(g, end);
    }
    out.Flush();
}

void gerber::BlockOutput::WriteConverted(const char* data, std::size_t size)
{
    thread_local std::string line;
    line.assign(data, size);
    ConvertOutputCode(line, m_g);
    m_ar.WriteString(line);
}
