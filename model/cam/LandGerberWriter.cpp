// Photo-plot output of a land: one flash of its aperture at its position.

#include "model/cam/LandGerberWriter.h"

#include "model/items/GerberSupport.h"
#include "model/items/Land.h"

LandGerberWriter::LandGerberWriter(CLand& land) : m_land(land) {}

void LandGerberWriter::Write(CArchive& ar, GerberRun& run)
{
    gerber::WriteFlash(ar, run, m_land.GetPoint(), m_land.GetTurretNo());
}
