// The photo-plot file around the layer bodies that the layer sheets write.

#include "cam/PhotoWriter.h"

#include "document/cam/CamOutputRun.h"
#include "model/cam/CamWriter.h"
#include "model/cam/GerberRun.h"
#include "model/cam/LayerGerberFile.h"
#include "model/sheet/Sheet.h"
#include "platform/Archive.h"
#include "platform/J.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {

constexpr double kPerInch = 0.03937007874015748;
constexpr int kThermal = 3;
constexpr int kDonut = 2;
constexpr int kSquare = 1;
constexpr int kThermalRotation = 45;

bool Used(const tagDCODE& entry)
{
    return entry.drawCount != 0 || entry.flashCount != 0;
}

// The aperture statements of the extended format: the thermal macros, then one definition per
// used turret with its D code in the run.
std::string ApertureStatements(const CamRunTables::Apertures& apertures, GerberRun& run)
{
    const tagGERBAR& g = run.Settings();
    const double unit = g.metric ? 1.0 : kPerInch;
    std::string macros;
    std::string definitions;
    for (int t = 0; t < CamRunTables::APERTURES; ++t) {
        const tagDCODE& entry = apertures[static_cast<std::size_t>(t)];
        if (!Used(entry))
            continue;
        const tagTURRET turret = run.Turret(t);
        double outer = turret.size1;
        double inner = turret.size2;
        // Only a hand-edited settings file holds a ring whose hole is not smaller than the ring;
        // such a ring is written as the turret dialog would have kept it.
        if ((turret.shape == kDonut || turret.shape == kThermal) && inner >= outer && outer > 0.0) {
            inner = outer * 0.5;
            AfxMessageBox(platform::Format(_J("タレット %d の内寸を外寸の半分で出力しました").c_str(), t),
                          MB_OK);
        }
        outer *= unit;
        inner *= unit;
        const int dcode = run.DCode(t);
        switch (turret.shape) {
        case kThermal:
            macros += platform::Format("%%AMTHERMAL%d*7,0,0,%.4f,%.4f,%.4f,%d*%%\r\n", t, outer, inner,
                                       (outer - inner) * 0.5, kThermalRotation);
            definitions += platform::Format("%%ADD%dTHERMAL%d*%%\r\n", dcode, t);
            break;
        case kDonut:
            definitions += platform::Format("%%ADD%dC,%.4fX%.4f*%%\r\n", dcode, outer, inner);
            break;
        case kSquare:
            definitions += platform::Format("%%ADD%dR,%.4fX%.4f*%%\r\n", dcode, outer, outer);
            break;
        default:
            definitions += platform::Format("%%ADD%dC,%.4f*%%\r\n", dcode, outer);
            break;
        }
    }
    return macros + definitions;
}

} // namespace

std::string ReplaceEobMarks(const std::string& text, char eob)
{
    static const std::string mark = "{EOB}";
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    for (std::size_t hit; (hit = text.find(mark, at)) != std::string::npos; at = hit + mark.size()) {
        out.append(text, at, hit - at);
        out += eob;
    }
    out.append(text, at, std::string::npos);
    return out;
}

void ResetOutputExtents(tagGERBAR& g)
{
    g.prevX = g.prevY = 0.0;
    g.prevOutX = g.prevOutY = 0;
    g.maxX = g.maxY = std::numeric_limits<double>::lowest();
    g.minX = g.minY = std::numeric_limits<double>::max();
}

void WriteConverted(CArchive& ar, const tagGERBAR& g, std::string block)
{
    ConvertOutputCode(block, g);
    ar.WriteString(block);
}

// A text the user gave as whole blocks: its "{EOB}" marks, and any '*' (the format's own block
// end), end blocks, and the text ends in a block end, so the statement that follows never shares
// its block. A '%' would open a parameter block that nothing closes: such a text is reported, left
// out and forgotten by the record, so each output run says it once.
static std::string TextBlocks(std::string& text, char eob, const std::string& message)
{
    if (text.find('%') != std::string::npos) {
        AfxMessageBox(platform::Format(message.c_str(), text.c_str()), MB_OK | MB_ICONEXCLAMATION);
        text.clear();
        return std::string();
    }
    std::string blocks = ReplaceEobMarks(text, eob);
    if (eob != '*')
        std::replace(blocks.begin(), blocks.end(), '*', eob);
    if (!blocks.empty() && blocks.back() != eob)
        blocks += eob;
    return blocks;
}

std::string EndTextBlocks(tagGERBAR& g)
{
    return TextBlocks(g.endCode, g.endOfBlock,
                      _J("プログラムストップコード「%s」は %% を含むため出力しません"));
}

void WriteStartBlocks(CArchive& ar, tagGERBAR& g, bool extendedStatements, const std::string& statements,
                      bool multiQuadrant)
{
    const char eob = g.endOfBlock;
    const std::string header =
        TextBlocks(g.headerText, eob, _J("ヘッダーコード「%s」は %% を含むため出力しません"));
    if (!header.empty()) {
        WriteConverted(ar, g, header);
    } else if (g.headerText.empty()) {
        WriteConverted(ar, g,
                       std::string(g.absolute ? "G90" : "G91") + eob + (g.metric ? "G71" : "G70") + eob);
    }
    if (extendedStatements)
        ar.WriteString(statements);
    // Arc centres given as signed offsets from the start: multi-quadrant arcs, so that full
    // circles and long arcs read as drawn.
    if (multiQuadrant)
        WriteConverted(ar, g, std::string("G75") + eob);
    WriteConverted(ar, g, g.moveCode + eob);
    g.headerDone = 1;
    // The linear code shares its block with the "X0Y0" that follows.
    if (!g.linearCode.empty())
        WriteConverted(ar, g, g.linearCode);
    g.interpolation = g.linearCode.empty() ? 0 : 1;
    WriteConverted(ar, g, std::string("X0Y0") + eob);
}

void WritePhotoData(CArchive& ar, tagGERBAR& g, CamOutputRun& run, const CamOutputFile& file)
{
    const int decimals = run.decimals;
    g.currentAperture = -1;
    g.pendingExposure = 0;
    g.headerDone = 0;
    if (g.extended)
        g.lineBreak = 1;
    const char eob = g.endOfBlock;
    // The file's tables: the run's, taken once for all its layers.
    GerberRun gerber(g, run.tables);

    std::string statements;
    if (g.extended) {
        statements = g.absolute ? "%FSLA" : "%FSLI";
        statements += platform::Format("X4%dY4%d*%%\r\n", decimals, decimals);
        statements += g.metric ? "%MOMM*%\r\n" : "%MOIN*%\r\n";
        statements += ApertureStatements(run.tables.apertures, gerber);
    }
    // The extended format has only the signed form; of the plain forms arc handling 0 (offsets
    // from the start) is signed.
    WriteStartBlocks(ar, g, g.extended != 0, statements, g.extended != 0 || g.arcMode == 0);
    ResetOutputExtents(g);

    for (CSheet* sheet : file.sheets)
        LayerGerberFile(*sheet).Write(ar, gerber);

    if (g.pendingExposure)
        WriteConverted(ar, g, g.moveCode + eob);
    WriteConverted(ar, g, std::string("X0Y0") + eob);
    std::string end = EndTextBlocks(g);
    // The extended format ends with its end-of-file code; readers refuse a file without one.
    if (end.empty() && g.extended)
        end = std::string("M02") + eob;
    if (!end.empty())
        WriteConverted(ar, g, end);
}
