// Photo-plot output of a line: one stroke of its aperture, continued from the previous stroke when
// that ended on one of its ends, then the barbs of its arrow heads and its name text.

#include "model/items/GerberSupport.h"
#include "model/items/Line.h"
#include "model/items/StrokeSupport.h"
#include "model/items/Text.h"

void gerber::WriteStroke(CArchive& ar, tagGERBAR& g, const CDPoint& start, const CDPoint& end, int turret,
                         const CItemBase& board)
{
    if (turret < 0)
        turret = 0;
    // The stroke's blocks reach the archive in one write.
    BlockOutput out(ar, g);
    if (g.currentAperture != turret) {
        if (g.pendingExposure)
            EndStroke(out, g);
        SelectAperture(out, g, turret, board);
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

const CItemBase& gerber::UnboundItem()
{
    thread_local const CLine unbound;
    return unbound;
}

void CLine::DataWriteGerbar(CArchive& ar, tagGERBAR& g, bool textFlag)
{
    gerber::WriteStroke(ar, g, m_ptStart, m_ptEnd, m_nTurret, *this);

    // Each barb is a stroke from the tip; dots are not plotted.
    stroke::ForEachArrowBarb(*this, [&](CLine& barb) { barb.DataWriteGerbar(ar, g, false); });

    if (!IsNameEmpty())
        Name().DataWriteGerbar(ar, g, textFlag);
}
