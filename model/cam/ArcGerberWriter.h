#pragma once
// Photo-plot output of an arc: a circular interpolation record (or records split at quarter or
// half turns, or line segments, as the arc mode says), its arrow strokes and its name text.

class CArchive;
class GerberRun;
class CArc;
struct tagDCODE;
struct tagGERBAR;

class ArcGerberWriter
{
public:
    explicit ArcGerberWriter(CArc& arc);

    // Writes the arc (a record, records split at quarter or half turns, or line segments, as the
    // arc mode says), its arrow strokes and its name text (flag: the name text's mirror argument).
    // Nothing when the radius comes to less than one output unit. The arc is taken as already
    // mirrored and turned for the output: nothing is transformed again.
    void Write(CArchive& ar, GerberRun& run, bool flag);
    // How the arcs of a sheet, part or surface are written: when the output mirrors or turns, a
    // copy mirrored about the output origin (x, then y) and turned about it by the output angle;
    // otherwise the arc itself.
    void WriteCopy(CArchive& ar, GerberRun& run, bool flag);

private:
    // The records from the previous point to the end split at the half and quarter turns.
    void WriteHalf(CArchive& ar, tagGERBAR& g, bool first);
    void WriteQuarter(CArchive& ar, tagGERBAR& g, bool first);
    void WriteSplit(CArchive& ar, tagGERBAR& g, double step, bool half, bool first);

    CArc& m_arc;
};
