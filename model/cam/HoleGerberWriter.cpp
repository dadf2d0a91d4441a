// Drill output of a hole: its hits, as the long-hole drill mode of the settings lays them out.

#include "model/cam/HoleGerberWriter.h"

#include "model/cam/CamWriter.h"
#include "model/cam/SizeMatch.h"
#include "model/items/Hole.h"
#include "platform/Archive.h"

#include <cmath>
#include <string>

namespace {

void WriteHit(CArchive& ar, tagGERBAR& g, const CDPoint& p)
{
    std::string block;
    ar.WriteString(FormatDrillPoint(block, g, p.x, p.y));
}

} // namespace

HoleGerberWriter::HoleGerberWriter(CHole& hole) : m_hole(hole) {}

void HoleGerberWriter::Write(CArchive& ar, tagGERBAR& g)
{
    const bool rect = m_hole.IsHoleRect();
    if (m_hole.IsHole() || (rect && SameSize(m_hole.GetHoleWidth(), m_hole.GetHoleDia()))) {
        WriteHit(ar, g, m_hole.GetPoint());
        return;
    }
    const double m = rect ? m_hole.GetHoleWidth() / 2.0 : (m_hole.GetHoleWidth() - m_hole.GetHoleDia()) / 2.0;
    const double c = std::cos(m_hole.GetHoleAngle());
    const double s = std::sin(m_hole.GetHoleAngle());
    const CDPoint minusEnd(m_hole.GetPoint().x - m * c, m_hole.GetPoint().y - m * s);
    const CDPoint plusEnd(m_hole.GetPoint().x + m * c, m_hole.GetPoint().y + m * s);

    switch (g.longHoleMode) {
    case 0:
    case 1:
        WriteHit(ar, g, m_hole.GetPoint());
        break;
    case 2:
        WriteHit(ar, g, minusEnd);
        WriteHit(ar, g, plusEnd);
        break;
    case 3:
        WriteHit(ar, g, minusEnd);
        WriteHit(ar, g, plusEnd);
        WriteHit(ar, g, m_hole.GetPoint());
        break;
    default: {
        // A row 0.1 apart from the - end, then the + end. Half widths such as 0.35 come out of
        // the subtraction a hair short (6.999... steps): they still get their last step.
        const int n = static_cast<int>(std::trunc(m * 20.0 + 1e-9));
        for (int i = 0; i < n; ++i)
            WriteHit(ar, g, CDPoint(minusEnd.x + i * c * 0.1, minusEnd.y + i * s * 0.1));
        WriteHit(ar, g, plusEnd);
        break;
    }
    }
}
