// The layer's photo-plot body (the items that show on it, through their own writers), its drill
// body (tool selects and the hits of the sheet's sorted holes), and the reading of such a file.

#include "model/cam/LayerGerberFile.h"

#include "model/cam/CamReadResult.h"
#include "model/cam/CamWriter.h"
#include "model/cam/GerberItemWriter.h"
#include "model/cam/GerberReader.h"
#include "model/cam/GerberRun.h"
#include "model/cam/SizeMatch.h"
#include "model/draw/SheetPainter.h"
#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Sur.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/services/DocumentServices.h"
#include "model/services/LayerTypeBits.h"
#include "model/sheet/DrillHoles.h"
#include "model/sheet/Sheet.h"
#include "platform/Archive.h"
#include "platform/J.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"

#include <cctype>
#include <cmath>
#include <string>

namespace {


// One block the sheet formats itself, finished like the item writers' blocks.
void WriteBlock(CArchive& ar, const tagGERBAR& g, std::string block)
{
    block += g.endOfBlock;
    ConvertOutputCode(block, g);
    ar.WriteString(block);
}

// The drill size of a hole: its diameter; with one round tool per shaped hole (slot output 0)
// the width, for a rectangular hole the width times 1.42 cut down to hundredths (the small
// allowance keeps 2.0 x 142 from coming out as 283.99...).
double ToolSize(const DrillHit& hole, const tagGERBAR& g)
{
    if (hole.IsRound() || g.slotOutput != 0)
        return hole.dia;
    if (hole.IsRect())
        return std::trunc(hole.width * 142.0 + 1e-9) * 0.01;
    return hole.width;
}

// The number of a hole's tool code: the code text of its tool-table entry without its letter
// (one letter is printed before it), or the entry's index counted from 1 when it has no text.
std::string ToolNumber(const GerberRun& run, const DrillHit& hole)
{
    const int index = run.ToolIndex(hole);
    const tagTCODE tool = run.ToolEntry(index);
    std::string text(tool.toolCode.data(), tool.toolCode.size());
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    std::size_t digits = 0;
    while (digits < text.size() && std::isalpha(static_cast<unsigned char>(text[digits])))
        ++digits;
    text.erase(0, digits);
    if (text.empty())
        text = platform::Format("%02d", index + 1);
    return text;
}

} // namespace

LayerGerberFile::LayerGerberFile(CSheet& sheet) : m_sheet(sheet) {}

void LayerGerberFile::Serialize(CArchive& ar, tagGERBAR& g)
{
    if (ar.IsStoring()) {
        GerberRun run(g, m_sheet.GetDocument());
        Write(ar, run);
        return;
    }
    CamReadResult result;
    GerberReader(m_sheet, g).Read(ar, result);
    std::string text;
    for (const std::string& message : result.messages) {
        if (!text.empty())
            text += '\n';
        text += message;
    }
    if (!result.wellFormed) {
        if (!text.empty())
            text += '\n';
        text += platform::Format(_J("%d 行目: %s").c_str(), result.line, result.reason.c_str());
    }
    if (!text.empty())
        AfxMessageBox(text, MB_OK);
}

void LayerGerberFile::Write(CArchive& ar, GerberRun& run)
{
    if (run.Settings().photo)
        WritePhoto(ar, run);
    else
        WriteDrill(ar, run);
}

void LayerGerberFile::WritePhoto(CArchive& ar, GerberRun& run)
{
    const tagLAYER layer = m_sheet.GetLayer();
    const int number = m_sheet.GetLayerNo();
    const int type = m_sheet.GetType();
    const int wLayer = m_sheet.GetWLayer();
    const bool layerFlag = layer.mirror != 0;
    GerberItemWriter writer(ar, run);
    const auto write = [&](CItemBase& item) { writer.WriteOnLayer(item, number, type, wLayer, layerFlag); };
    if (CSheet* viaParts = m_sheet.GetViaPartSheet()) {
        if ((type & (kWiringLayer | kResistLayer)) && !(type & kSecondList)) {
            for (POSITION pos = viaParts->GetFirstViaPos(); pos;)
                write(*viaParts->GetNextVia(pos));
        }
        for (POSITION pos = viaParts->GetFirstPartPos(); pos;) {
            CPart* part = viaParts->GetNextPart(pos);
            if (part->GetType() & PART_PLACED)
                write(*part);
        }
    }
    // Arcs reach the record writer already mirrored and turned for the output.
    for (const int kind : {KIND_LAND, KIND_LINE, KIND_SUR, KIND_ARC}) {
        for (POSITION pos = m_sheet.GetFirstItemPos(kind); pos;)
            write(*m_sheet.GetNextItem(kind, pos));
    }
    const SheetPainter printing(m_sheet);
    for (POSITION pos = m_sheet.GetFirstTextPos(); pos;) {
        CText* text = m_sheet.GetNextText(pos);
        const std::string printed = printing.GetPrintProperty(text);
        if (printed.empty())
            continue;
        if (printed == text->GetName()) {
            write(*text);
            continue;
        }
        CText copy(*text);
        copy.SetName(printed);
        write(copy);
    }
}

void LayerGerberFile::WriteDrill(CArchive& ar, GerberRun& run)
{
    std::vector<CHole*> holes;
    holes.reserve(static_cast<std::size_t>(m_sheet.GetKindCount(KIND_HOLE)));
    for (POSITION pos = m_sheet.GetFirstHolePos(); pos;)
        holes.push_back(m_sheet.GetNextHole(pos));
    std::vector<DrillHit> hits;
    TakeDrillHits(holes, hits);
    WriteDrillHoles(ar, run, hits);
}

namespace {

// One hole's hits where its record puts it: a round hole is one hit there, made in the caller's
// block; a shaped hole writes itself, as a copy when it is moved.
void WriteMovedHole(CArchive& ar, GerberRun& run, const DrillHit& hit, std::string& block)
{
    tagGERBAR& g = run.Settings();
    if (hit.IsRound()) {
        ar.WriteString(FormatDrillPoint(block, g, hit.at.x, hit.at.y));
        return;
    }
    const CDPoint& at = hit.hole->GetPoint();
    if (hit.at.x == at.x && hit.at.y == at.y) {
        GerberItemWriter(ar, run).Write(*hit.hole);
        return;
    }
    CHole copy(*hit.hole);
    copy.SetParent(nullptr);
    copy.SetPoint(hit.at);
    GerberItemWriter(ar, run).Write(copy);
}

} // namespace

void WriteDrillHoles(CArchive& ar, GerberRun& run, const std::vector<DrillHit>& hits)
{
    tagGERBAR& g = run.Settings();
    bool haveTool = false;
    bool toolPlated = false;
    bool toolShaped = false;
    double toolSize = 0.0;
    bool cycleStarted = false;
    const DrillHit* pendingDummy = nullptr;
    std::string block;

    for (const DrillHit& hit : hits) {
        const bool plated = hit.IsPlated();
        const bool shaped = !hit.IsRound() && g.slotOutput != 0;
        const double size = ToolSize(hit, g);
        if (!haveTool || plated != toolPlated || shaped != toolShaped ||
            !SameSize(size, toolSize)) {
            if (pendingDummy) {
                WriteMovedHole(ar, run, *pendingDummy, block);
                pendingDummy = nullptr;
            }
            haveTool = true;
            toolPlated = plated;
            toolShaped = shaped;
            toolSize = size;
            if (g.hitType == 1 && cycleStarted) {
                WriteBlock(ar, g, "G80");
                WriteBlock(ar, g, "X0Y0");
                WriteBlock(ar, g, "M01");
            }
            WriteBlock(ar, g, (g.hitType == 3 ? "D" : "T") + ToolNumber(run, hit));
            if (g.hitType == 1) {
                WriteBlock(ar, g, "G81");
                cycleStarted = true;
            }
        }
        if (hit.IsDummy()) {
            if (!pendingDummy) {
                pendingDummy = &hit;
            } else {
                AfxMessageBox(
                    platform::Format(_J("捨て穴 (%.2f,%.2f)　は出力されません").c_str(), hit.at.x, hit.at.y),
                    MB_OK);
            }
            continue;
        }
        WriteMovedHole(ar, run, hit, block);
    }
    if (pendingDummy)
        WriteMovedHole(ar, run, *pendingDummy, block);
}
