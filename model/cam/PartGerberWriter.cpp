// Photo-plot output and aperture usage of a part: its items on one layer, and its vias on the
// layers that show them.

#include "model/cam/PartGerberWriter.h"

#include "model/items/Part.h"

#include "model/cam/GerberItemWriter.h"
#include "model/cam/ItemApertureUsage.h"
#include "model/items/Arc.h"
#include "model/items/GerberSupport.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Sur.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/services/LayerTypeBits.h"

#include <cmath>
#include <numbers>

namespace {

// Layer type bits that decide whether a part's vias count and are written on a layer.
constexpr int kViaCountLayers = 0x100001;

// The writer's pending line, once, with the end of block.
void FlushPendingLine(CArchive& ar, tagGERBAR& g)
{
    // Clearing the flag stops the flush at the end of Write from writing the same line a second
    // time.
    if (!g.pendingLineFlag)
        return;
    gerber::WriteCode(ar, g, g.pendingLine);
    g.pendingLineFlag = 0;
}

} // namespace

PartGerberWriter::PartGerberWriter(CPart& part) : m_part(part) {}

// Counting follows Write's choice of items on the layer: texts and surfaces go through
// ItemApertureUsage, so each is counted by its own writer, while lands add one flash of their
// turret each.
void PartGerberWriter::CheckTurret(tagDCODE* table, int layer, int layerType, int viaArg)
{
    for (CText* text : {m_part.GetPartNameText(), m_part.GetRefNameText(), m_part.GetValNameText()}) {
        if (text->GetLayerNo() == layer)
            ItemApertureUsage(table).Count(*text);
    }
    for (CItemBase* item : m_part.ItemList(KIND_LAND)) {
        if (item->GetLayerNo() == layer)
            gerber::CountFlash(table, item->GetTurretNo());
    }
    for (CItemBase* item : m_part.ItemList(KIND_LINE)) {
        CLine* line = static_cast<CLine*>(item);
        if (line->GetLayerNo() != layer)
            continue;
        // A line's stroke adds its length to the drawn length of its turret; its name text is
        // counted separately through the text's writer.
        gerber::CountStroke(table, line->GetTurretNo(), line->GetLength());
        if (!line->IsNameEmpty())
            ItemApertureUsage(table).Count(*line->GetNameText());
    }
    for (CItemBase* item : m_part.ItemList(KIND_ARC)) {
        CArc* arc = static_cast<CArc*>(item);
        if (arc->GetLayerNo() != layer)
            continue;
        // A circle (angles closer than 0.001) counts whole.
        const double length = std::fabs(arc->GetStartAngle() - arc->GetEndAngle()) < 0.001
                                  ? 2.0 * std::numbers::pi * arc->GetRadius()
                                  : arc->GetAngle() * arc->GetRadius();
        // With start and end angles both 0 and radius 2, the arc counts as a circle of length 4π,
        // about 12.57.
        gerber::CountStroke(table, arc->GetTurretNo(), length);
        if (!arc->IsNameEmpty())
            ItemApertureUsage(table).Count(*arc->GetNameText());
    }
    for (CItemBase* item : m_part.ItemList(KIND_SUR)) {
        if (item->GetLayerNo() == layer)
            ItemApertureUsage(table).Count(*static_cast<CSur*>(item));
    }
    for (CItemBase* item : m_part.ItemList(KIND_TEXT)) {
        if (item->GetLayerNo() == layer)
            ItemApertureUsage(table).Count(*static_cast<CText*>(item));
    }
    // The vias' condition here (kViaCountLayers) differs from the one Write uses. layerType is
    // passed on as the via's type bits and viaArg as its wiring position.
    if (!(layerType & kSecondList) && (layerType & kViaCountLayers)) {
        for (CItemBase* item : m_part.ItemList(KIND_VIA))
            ItemApertureUsage(table).Count(*static_cast<CVia*>(item), layerType, viaArg);
    }
}

// The order of output is lands, lines, arcs, surfaces, vias, named texts, then free texts. Lines
// and arcs get a false mirror argument; only texts get textArg.
void PartGerberWriter::Write(CArchive& ar, GerberRun& run, int layer, int layerType, int viaArg, bool textArg)
{
    tagGERBAR& g = run.Settings();
    for (CItemBase* item : m_part.ItemList(KIND_LAND)) {
        if (item->GetLayerNo() == layer)
            GerberItemWriter(ar, run).Write(*static_cast<CLand*>(item));
    }
    for (CItemBase* item : m_part.ItemList(KIND_LINE)) {
        if (item->GetLayerNo() == layer)
            GerberItemWriter(ar, run).Write(*static_cast<CLine*>(item), false);
    }
    // Arcs go out as copies mirrored and turned for the output (the record writer transforms
    // only points).
    for (CItemBase* item : m_part.ItemList(KIND_ARC)) {
        if (item->GetLayerNo() == layer)
            GerberItemWriter(ar, run).WriteCopy(*static_cast<CArc*>(item), false);
    }
    for (CItemBase* item : m_part.ItemList(KIND_SUR)) {
        if (item->GetLayerNo() == layer)
            GerberItemWriter(ar, run).Write(*static_cast<CSur*>(item));
    }
    // Vias are written only on a layer outside the second list that has a via type bit, and then
    // only when viaArg is nonzero or the layer is a resist layer.
    if (!(layerType & kSecondList) && (layerType & kViaLayers) &&
        (viaArg != 0 || (layerType & kResistLayer))) {
        // A pending line is written before the via blocks, so it appears ahead of them in the
        // output.
        FlushPendingLine(ar, g);
        for (CItemBase* item : m_part.ItemList(KIND_VIA))
            GerberItemWriter(ar, run).Write(*static_cast<CVia*>(item), layerType, viaArg);
    }
    // The part, reference and value name texts are tested one by one against the layer, just like
    // the free texts that follow.
    for (CText* text : {m_part.GetPartNameText(), m_part.GetRefNameText(), m_part.GetValNameText()}) {
        if (text->GetLayerNo() == layer)
            GerberItemWriter(ar, run).Write(*text, textArg);
    }
    for (CItemBase* item : m_part.ItemList(KIND_TEXT)) {
        if (item->GetLayerNo() == layer)
            GerberItemWriter(ar, run).Write(*static_cast<CText*>(item), textArg);
    }
    // Any line still pending after the part's items is written here once, so it ends within the
    // part's output.
    FlushPendingLine(ar, g);
}
