#pragma once
// Photo-plot output and aperture usage of a surface: its outline, windows and fill lines as
// strokes of their apertures (no area-fill blocks).

class CArchive;
class GerberRun;
class CSur;
struct tagDCODE;
struct tagGERBAR;

class SurGerberWriter
{
public:
    explicit SurGerberWriter(CSur& sur);

    // Writes the outline lines, the outline arcs (as transformed copies when the output mirrors or
    // turns), the windows' outlines (never a window's fill: it lies in the cut-out) and the fill
    // lines as they stand (none with SUR_NOFILL), each as strokes of its aperture.
    void Write(CArchive& ar, GerberRun& run);
    // Counts the strokes and their lengths per turret: outline, windows' outlines, and the fill
    // that a regeneration would make, except for a surface without fill (SUR_NOFILL).
    void CheckTurret(tagDCODE* table);

private:
    CSur& m_sur;
};
