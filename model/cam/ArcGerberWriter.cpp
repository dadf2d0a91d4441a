// Photo-plot output of an arc: a circular interpolation record (or records split at quarter or
// half turns, or line segments, as the arc mode says), its arrow strokes and its name text.
//
// Arcs reach the writer already mirrored and turned by their callers, so everything written here,
// the segments, arrows and name text included, is written without the output's own mirror and
// rotation.

#include "model/cam/ArcGerberWriter.h"

#include "model/cam/GerberItemWriter.h"
#include "model/geometry/Angles.h"
#include "model/items/Arc.h"
#include "model/items/ArcPolyline.h"
#include "model/items/GerberSupport.h"
#include "model/items/Line.h"
#include "model/items/StrokeSupport.h"
#include "model/items/Text.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Nudge off a split point that the previous record ended on: 0.005 degrees.
constexpr double kSplitNudge = 0.00008726646259971648;

bool Near(const CDPoint& a, double x, double y)
{
    return std::fabs(a.x - x) <= 1e-6 && std::fabs(a.y - y) <= 1e-6;
}

// One buffer for the arc blocks of a thread.
std::string& ArcBlock()
{
    thread_local std::string block;
    return block;
}

double Normalized(double a)
{
    a = std::fmod(a, kTwoPi);
    return a < 0.0 ? a + kTwoPi : a;
}

} // namespace

ArcGerberWriter::ArcGerberWriter(CArc& arc) : m_arc(arc) {}

void ArcGerberWriter::Write(CArchive& ar, GerberRun& run, bool flag)
{
    tagGERBAR& g = run.Settings();
    gerber::PretransformedOutput plain(g);
    const CDPoint start = m_arc.GetStartPoint();
    const CDPoint end = m_arc.GetEndPoint();
    if (std::trunc(m_arc.GetRadius() * g.scale * g.outputFactor) == 0.0)
        return;

    const int turret = m_arc.GetTurretNo() < 0 ? 0 : m_arc.GetTurretNo();
    const bool segments = g.arcMode == 4;
    if (g.currentAperture != turret) {
        gerber::EndStroke(ar, g);
        gerber::SelectAperture(ar, run, turret);
    }
    const bool offStart = !Near(start, g.prevX, g.prevY);
    if (g.pendingExposure && (offStart || segments))
        gerber::EndStroke(ar, g);
    if (!g.pendingExposure && !segments) {
        if (offStart) {
            if (g.interpolation != 1) {
                gerber::WritePrefix(ar, g, g.linearCode);
                g.interpolation = 1;
            }
            gerber::WritePoint(ar, g, start);
        }
        gerber::WriteCode(ar, g, g.drawCode);
        g.pendingExposure = 1;
    }
    if (!segments) {
        const int direction = m_arc.IsCW() ? 2 : 3;
        if (g.interpolation != direction) {
            gerber::WritePrefix(ar, g, m_arc.IsCW() ? g.cwCode : g.ccwCode);
            g.interpolation = direction;
        }
    }

    switch (g.arcMode) {
    case 2:
        WriteQuarter(ar, g, true);
        break;
    case 3:
        WriteHalf(ar, g, true);
        break;
    case 4: {
        // Each segment is the stroke a plain line of the turret writes (no arrows, no name).
        const std::vector<CDPoint> points = ArcPolyline::GetSegmentPoints(m_arc);
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            gerber::WriteStroke(ar, run, points[i], points[i + 1], turret);
        if (!points.empty() && points.back().GetLength(end) > 0.01)
            gerber::WriteStroke(ar, run, points.back(), end, turret);
        break;
    }
    default:
        ar.WriteString(
            FormatGerbarArc(ArcBlock(), g, end.x, end.y, m_arc.GetCenter().x, m_arc.GetCenter().y));
        break;
    }

    stroke::ForEachArrowBarb(m_arc, [&](CLine& barb) { GerberItemWriter(ar, run).Write(barb, false); });

    if (m_arc.GetType() & ARC_NAMED)
        GerberItemWriter(ar, run).Write(*m_arc.GetNameText(), flag);
}

void ArcGerberWriter::WriteCopy(CArchive& ar, GerberRun& run, bool flag)
{
    tagGERBAR& g = run.Settings();
    if (!gerber::OutputTransforms(g)) {
        Write(ar, run, flag);
        return;
    }
    CArc copy(m_arc);
    copy.SetParent(nullptr);
    if (g.mirrorX)
        copy.MirrorX(g.originX);
    if (g.mirrorY)
        copy.MirrorY(g.originY);
    if (g.angle != 0.0)
        copy.Rotate(CDPoint(g.originX, g.originY), g.angle);
    // The copy is on no board: its D code is the run's, as the original's.
    GerberItemWriter(ar, run).Write(copy, flag);
}

// Writes the records from the previous point to the end, each ending at the next split point (a
// multiple of step) along the arc's direction or at the end when that comes first.
// With first set the records start from the arc's start: a whole circle then runs once round.
void ArcGerberWriter::WriteSplit(CArchive& ar, tagGERBAR& g, double step, bool half, bool first)
{
    const CDPoint end = m_arc.GetEndPoint();
    const bool cw = m_arc.IsCW() != 0;
    const double endAngle = Normalized(m_arc.GetEndAngle());
    // Every record ends at a split point or at the end; a whole turn has at most five of them.
    for (int guard = 0; guard < 16; ++guard, first = false) {
        if (!first && Near(end, g.prevX, g.prevY))
            return;
        double theta = Normalized(std::atan2(g.prevY - m_arc.GetCenter().y, g.prevX - m_arc.GetCenter().x));
        CDPoint target;
        for (int tries = 0; tries < 4; ++tries) {
            const double split = cw ? std::floor(theta / step) * step : std::ceil(theta / step) * step;
            const double toSplit = cw ? theta - split : split - theta;
            const double toEnd = Normalized(cw ? theta - endAngle : endAngle - theta);
            const bool wholeTurn = first && m_arc.IsCircle();
            if (!wholeTurn && toEnd <= toSplit)
                target = end;
            else
                target = m_arc.GetPoint(split);
            if (!Near(target, g.prevX, g.prevY))
                break;
            theta += cw ? -kSplitNudge : kSplitNudge;
        }
        std::string& block = ArcBlock();
        if (half)
            FormatGerbarArc(block, g, target.x, target.y, m_arc.GetRadius(), 0.0);
        else
            FormatGerbarArc(block, g, target.x, target.y, m_arc.GetCenter().x, m_arc.GetCenter().y);
        ar.WriteString(block);
    }
}

void ArcGerberWriter::WriteQuarter(CArchive& ar, tagGERBAR& g, bool first)
{
    WriteSplit(ar, g, kPi / 2.0, false, first);
}

void ArcGerberWriter::WriteHalf(CArchive& ar, tagGERBAR& g, bool first)
{
    WriteSplit(ar, g, kPi, true, first);
}
