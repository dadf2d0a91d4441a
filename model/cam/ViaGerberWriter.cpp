// Photo-plot output and aperture usage of a via: the flash of the land it has on a layer.

#include "model/cam/ViaGerberWriter.h"

#include "model/items/GerberSupport.h"
#include "model/items/Via.h"

ViaGerberWriter::ViaGerberWriter(CVia& via) : m_via(via) {}

void ViaGerberWriter::Write(CArchive& ar, GerberRun& run, int bits, int layer)
{
    // A land byte beyond the aperture table has no aperture to flash (and is not counted).
    const int turret = m_via.GetTurret(bits, layer, 1);
    if (turret == 0 || !gerber::InTable(turret))
        return;
    // The flash of the via's land (GetLand) at its point, with the run's D code.
    gerber::WriteFlash(ar, run, m_via.GetPoint(), turret);
}

void ViaGerberWriter::CheckTurret(tagDCODE* table, int bits, int layer) const
{
    const int turret = m_via.GetTurret(bits, layer, 1);
    if (turret != 0)
        gerber::CountFlash(table, turret);
}
