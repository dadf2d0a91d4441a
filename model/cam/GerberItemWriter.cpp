// Each item to the writer of its class.

#include "model/cam/GerberItemWriter.h"

#include "model/cam/ArcGerberWriter.h"
#include "model/cam/GerberRun.h"
#include "model/cam/HoleGerberWriter.h"
#include "model/cam/LandGerberWriter.h"
#include "model/cam/LineGerberWriter.h"
#include "model/cam/PartGerberWriter.h"
#include "model/cam/SurGerberWriter.h"
#include "model/cam/TextGerberWriter.h"
#include "model/cam/ViaGerberWriter.h"
#include "model/items/ItemVisit.h"

// The archive and run are held by reference and must outlive the writer; every item written
// through it shares them.
GerberItemWriter::GerberItemWriter(CArchive& ar, GerberRun& run) : m_ar(ar), m_run(run) {}

void GerberItemWriter::Write(CLine& line, bool textFlag)
{
    // Each call makes a fresh item writer, so nothing is kept between items except in the run.
    LineGerberWriter(line).Write(m_ar, m_run, textFlag);
}

void GerberItemWriter::Write(CLand& land)
{
    LandGerberWriter(land).Write(m_ar, m_run);
}

void GerberItemWriter::Write(CArc& arc, bool flag)
{
    ArcGerberWriter(arc).Write(m_ar, m_run, flag);
}

void GerberItemWriter::WriteCopy(CArc& arc, bool flag)
{
    ArcGerberWriter(arc).WriteCopy(m_ar, m_run, flag);
}

void GerberItemWriter::Write(CHole& hole)
{
    // The hole writer receives only the run's settings, not the run itself.
    HoleGerberWriter(hole).Write(m_ar, m_run.Settings());
}

void GerberItemWriter::Write(CSur& sur)
{
    SurGerberWriter(sur).Write(m_ar, m_run);
}

void GerberItemWriter::Write(CText& text, bool mirror)
{
    TextGerberWriter(text).Write(m_ar, m_run, mirror);
}

void GerberItemWriter::Write(CVia& via, int bits, int layer)
{
    ViaGerberWriter(via).Write(m_ar, m_run, bits, layer);
}

void GerberItemWriter::Write(CPart& part, int layer, int layerType, int viaArg, bool textArg)
{
    PartGerberWriter(part).Write(m_ar, m_run, layer, layerType, viaArg, textArg);
}

void GerberItemWriter::WriteOnLayer(CItemBase& item, int layer, int bits, int wiring, bool mirror)
{
    // The mirror flag becomes the text argument of lines, arcs, texts and parts. Arcs are written
    // as transformed copies, and parts take the bits as their layer type and the wiring position
    // as their via argument.
    VisitItem(item, Overloaded{
                        [&](CLine& line) { Write(line, mirror); },
                        [&](CLand& land) { Write(land); },
                        [&](CArc& arc) { WriteCopy(arc, mirror); },
                        [&](CSur& sur) { Write(sur); },
                        [&](CText& text) { Write(text, mirror); },
                        [&](CVia& via) { Write(via, bits, wiring); },
                        [&](CPart& part) { Write(part, layer, bits, wiring, mirror); },
                        Ignore<CHole, CTer>{},
                    });
}
