#pragma once
// Photo-plot output and aperture usage of a part: its items on one layer, and its vias on the
// layers that show them.

class CArchive;
class GerberRun;
class CPart;
struct tagDCODE;
struct tagGERBAR;

class PartGerberWriter
{
public:
    explicit PartGerberWriter(CPart& part);

    // Adds the usage of the part's items on the layer: named texts, lands (flashes), lines and
    // arcs (strokes and lengths, with their name texts), surfaces and free texts; and the vias'
    // lands on a layer whose type word meets 0x100001 without 0x40 (layerType and viaArg go to
    // the via's count).
    void CheckTurret(tagDCODE* table, int layer, int layerType, int viaArg);
    // Writes the part's items on the layer: lands, lines, arcs (as copies transformed for the
    // output), surfaces, the vias on a layer that shows them (after the writer's pending line),
    // then the named and free texts (textArg: their mirror argument).
    void Write(CArchive& ar, GerberRun& run, int layer, int layerType, int viaArg, bool textArg);

private:
    CPart& m_part;
};
