#pragma once
// Photo-plot output and aperture usage of a via: the flash of the land it has on a layer.

class CArchive;
class GerberRun;
class CVia;
struct tagDCODE;
struct tagGERBAR;

class ViaGerberWriter
{
public:
    explicit ViaGerberWriter(CVia& via);

    // The flash of the via's photo land on a layer sheet with these type bits at wiring position
    // layer; nothing when it has no land there or its land byte lies beyond the aperture table.
    void Write(CArchive& ar, GerberRun& run, int bits, int layer);
    // One flash of that land's turret in the usage table (none for turret 0 or beyond the table).
    void CheckTurret(tagDCODE* table, int bits, int layer) const;

private:
    CVia& m_via;
};
