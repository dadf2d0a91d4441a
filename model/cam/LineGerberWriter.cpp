// Photo-plot output of a line: one stroke of its aperture, continued from the previous stroke when
// that ended on one of its ends, then the barbs of its arrow heads and its name text.

#include "model/cam/LineGerberWriter.h"

#include "model/cam/GerberItemWriter.h"
#include "model/items/GerberSupport.h"
#include "model/items/Line.h"
#include "model/items/StrokeSupport.h"
#include "model/items/Text.h"

LineGerberWriter::LineGerberWriter(CLine& line) : m_line(line) {}

void LineGerberWriter::Write(CArchive& ar, GerberRun& run, bool textFlag)
{
    gerber::WriteStroke(ar, run, m_line.GetStartPoint(), m_line.GetEndPoint(), m_line.GetTurretNo());

    // Each barb is a stroke from the tip; dots are not plotted.
    stroke::ForEachArrowBarb(m_line, [&](CLine& barb) { GerberItemWriter(ar, run).Write(barb, false); });

    if (!m_line.IsNameEmpty())
        GerberItemWriter(ar, run).Write(*m_line.GetNameText(), textFlag);
}
