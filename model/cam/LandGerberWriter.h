#pragma once
// Photo-plot output of a land: one flash of its aperture at its position.

class CArchive;
class GerberRun;
class CLand;
struct tagDCODE;
struct tagGERBAR;

class LandGerberWriter
{
public:
    explicit LandGerberWriter(CLand& land);

    // Flashes the pad's aperture at the position: ends an open stroke first, selects the aperture
    // when another is current, and leaves the output on moves afterwards.
    void Write(CArchive& ar, GerberRun& run);

private:
    CLand& m_land;
};
