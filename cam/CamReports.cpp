/*
 * Fills the CAM report templates for one written data file and writes its drill lists.
 * WritePhotoReport and WriteDrillReport each load one section of the run's template. They fill the
 * common frame and output settings through FillCommon, then add one row for each aperture or tool
 * that the run's tables show as used. Finish closes the report with the data extents and byte size
 * and writes it beside the data file. The counts come from run.tables as they stand, so the caller
 * must put the file's use and hits there before calling. WriteDrillList turns holes into text
 * through DrillListText and writes or appends it to a file named after the data file.
 */
#include "cam/CamReports.h"

#include "cam/ReportTemplate.h"
#include "document/BoardFileSupport.h"
#include "document/NumberText.h"
#include "model/items/Hole.h"
#include "model/sheet/DrillHoles.h"
#include "model/sheet/Sheet.h"
#include "platform/FilePath.h"
#include "platform/J.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>

namespace {

using Strings = std::vector<std::string>;

// Tolerance for treating two doubles as equal: a rotation matching a right angle, or two hole
// sizes being the same group.
constexpr double kSame = 1e-6;

// The words of a report, English or Japanese as the template asks.
const std::string& Word(bool english, const std::string& en, const std::string& ja)
{
    // The reference returned is one of the two arguments, so the caller must use it before those
    // arguments go out of scope.
    return english ? en : ja;
}

// Local wall-clock time for the $DATE$ field, formatted as year/month/day, two spaces, then
// hours:minutes:seconds.
std::string Now()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64] = {};
    std::strftime(text, sizeof text, "%Y/%m/%d  %H:%M:%S", &local);
    return text;
}

// Splits at either separator, so both '/' and '\' paths work. A path without one is returned
// whole.
std::string FileName(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A negative entry ends the list. Layers are shown one-based, each padded to three characters. For
// example, {0, 4, -1, 7} gives "  1,   5, " and the trailing ", " is trimmed, leaving "  1,   5".
std::string LayerList(const std::vector<int>& layers)
{
    std::string list;
    for (int layer : layers) {
        if (layer < 0)
            break;
        list += platform::Format("%3d, ", layer + 1);
    }
    while (!list.empty() && (list.back() == ',' || list.back() == ' '))
        list.pop_back();
    return list;
}

// Both flags give "XY". Neither gives "Off".
std::string Mirror(const tagGERBAR& g)
{
    if (g.mirrorX && g.mirrorY)
        return "XY";
    if (g.mirrorX)
        return "X";
    return g.mirrorY ? "Y" : "Off";
}

// A rotation within kSame of 0, 90, 180 or 270 degrees prints as a whole number. Any other prints
// with two decimals, for example "45.50".
std::string Rotation(double radians)
{
    const double degrees = radians * 180.0 * 0.3183098861837907;
    for (int right : {0, 90, 180, 270}) {
        if (std::fabs(degrees - right) < kSame)
            return std::to_string(right);
    }
    return platform::Format("%.2f", degrees);
}

// Codes 1 to 3 have names. 0 and any other value are reported as ASCII.
std::string TapeCode(int code)
{
    switch (code) {
    case 1:
        return "EBCDIC";
    case 2:
        return "EIA";
    case 3:
        return "ISO";
    default:
        return "ASCII";
    }
}

// Only LF and CR have names. Any other end-of-block character shows as "*".
std::string EndOfBlock(char eob)
{
    return eob == '\n' ? "LF" : (eob == '\r' ? "CR" : "*");
}

// The factor is truncated to a whole number and repeated after each "000". Every '1' in the result
// then becomes 'V'. For example, 3.0 gives "X0003Y0003", and 1.0 gives "X000VY000V".
std::string NumberFormat(double factor)
{
    if (factor == 0.0)
        return "X000Y000";
    const long digits = static_cast<long>(factor);
    std::string text = platform::Format("X000%ldY000%ld", digits, digits);
    for (char& c : text) {
        if (c == '1')
            c = 'V';
    }
    return text;
}

// The common frame and the output settings every report shows.
void FillCommon(CReportTemplate& report, const std::string& boardPath, const tagGERBAR& g,
                const std::vector<int>& layers, const std::string& dataName, const std::string& dataPath,
                bool photo)
{
    const bool en = report.IsEnglish();
    // $PCBNAME$ always gets a single full-width space. Only the file path identifies the board.
    report.ReplaceCommon({"$TITLE$", "$DATE$", "$PCBNAME$", "$PCBFILE$"},
                         {photo ? Word(en, "Phot report", _J("フォト出力レポート"))
                                : Word(en, "Drill report", _J("ドリル出力レポート")),
                          Now(), _J("　"), boardPath});
    Strings keys = {"$BLOCKTITLE$", "$DATANAME$", "$DATAFILE$", "$LAYERLIST$", "$MIRROR$",
                    "$ROTATE$",     "$SCALE$",    "$ORIGINX$",  "$ORIGINY$",   "$CHARCODE$",
                    "$EOB$",        "$UNIT$",     "$VFORMAT$",  "$ABSINC$"};
    Strings values = {photo ? Word(en, "Phot Data List", _J("アパーチャリスト"))
                            : Word(en, "Drill Data List", _J("ドリルデータリスト")),
                      dataName,
                      FileName(dataPath),
                      LayerList(layers),
                      Mirror(g),
                      Rotation(g.angle),
                      platform::Format("%.4f", g.scale),
                      platform::Format("%.4f", g.offsetX),
                      platform::Format("%.4f", g.offsetY),
                      TapeCode(g.codeType),
                      EndOfBlock(g.endOfBlock),
                      g.metric ? Word(en, "mm", _J("ミリ")) : Word(en, "inch", _J("インチ")),
                      NumberFormat(g.outputFactor),
                      g.absolute ? Word(en, "Absolute", _J("絶対座標"))
                                 : Word(en, "Incremental", _J("相対座標"))};
    // Only drill reports have a hit format. A hitType outside 0 to 3 is shown as the first type.
    if (!photo) {
        static const char* const english[] = {"CR Hit Type", "G81 Hit Type", "M05 Hit Type", "D03 Hit Type"};
        const std::string* const japanese[] = {&_J("CRヒットタイプ"), &_J("G81ヒットタイプ"),
                                               &_J("M05ヒットタイプ"), &_J("D03ヒットタイプ")};
        const int hit = g.hitType >= 0 && g.hitType < 4 ? g.hitType : 0;
        keys.push_back("$HITFORMAT$");
        values.push_back(en ? std::string(english[hit]) : *japanese[hit]);
    }
    report.AddValues(keys, values, false);
}

// The extents and size of the written data, then the report beside the data file.
void Finish(CReportTemplate& report, const tagGERBAR& g, Strings keys, Strings values,
            const std::string& dataPath, std::uint64_t dataLength, bool keepExtension)
{
    // When max is below min on both axes, no extents were recorded, and dashes stand in their
    // place.
    keys.push_back("$DATAAREA$");
    values.push_back(
        g.maxX < g.minX && g.maxY < g.minY
            ? std::string("min (--.----, --.----) max (--.----, --.----)")
            : platform::Format("min (%.4f, %.4f)  max (%.4f, %.4f)", g.minX, g.minY, g.maxX, g.maxY));
    keys.push_back("$DATASIZE$");
    values.push_back(std::to_string(dataLength));
    report.AddValues(keys, values, false);
    // The report path is the data path, or the data path with its extension cut when the file does
    // not keep its extension.
    report.Write(platform::Cp932ToPath(keepExtension ? dataPath : CutExtension(dataPath)));
}

const char* const kSeparator =
    "===========================================================================\n";

// Unlike Rotation, this keeps the sign, and the result lies in (-180, 180]. For example, 270
// degrees becomes -90, and -180 becomes 180.
double Degrees(double radians)
{
    double degrees = std::fmod(radians * 180.0 / M_PI, 360.0);
    if (degrees <= -180.0)
        degrees += 360.0;
    else if (degrees > 180.0)
        degrees -= 360.0;
    return degrees;
}

// Text right-aligned in `width`, as printf pads a field: spaces before it, nothing cut.
void AppendRightAligned(std::string& out, const char* text, std::size_t length, std::size_t width)
{
    // Text longer than the width is appended whole, as printf would print it.
    if (length < width)
        out.append(width - length, ' ');
    out.append(text, length);
}

// A number as "%*d" prints it: right-aligned in `width`.
bool AppendPadded(std::string& out, int value, std::size_t width)
{
    char digits[16];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    if (error != std::errc())
        return false;
    AppendRightAligned(out, digits, static_cast<std::size_t>(end - digits), width);
    return true;
}

// A finite number as "% *.*f" prints it: a space where a minus would go, right-aligned in
// `width`. The fixed form with a precision is the exact value rounded as printf rounds it (to the
// nearest, an exact half to even). False, and nothing added, for a number printf has to write.
bool AppendFixed(std::string& out, double value, std::size_t width, int precision)
{
    if (!std::isfinite(value))
        return false;
    // digits[0] is always the sign slot: '-' for a negative value, including -0.0, and ' '
    // otherwise. This is the space flag of "% f".
    char digits[48];
    char* at = digits;
    *at++ = std::signbit(value) ? '-' : ' ';
    // Most numbers of a list are far from a half of their last digit: the nearest whole number of
    // the scaled value, checked against the exact remainder (one rounding of fma), is then the
    // rounding printf makes, and its digits are all there is to write.
    constexpr std::array<double, 4> kScale{1.0, 10.0, 100.0, 1000.0};
    // The fast path only handles precisions 0 to 3 and magnitudes under 1e12, which keeps value *
    // scale well inside the exact range of uint64 and double. For example, 12.3456 at precision 3
    // gives nearest 12346 with remainder about -0.4. It writes "12", then ".346", and pads "
    // 12.346" to "  12.346".
    if (precision >= 0 && precision < static_cast<int>(kScale.size()) && std::fabs(value) < 1e12) {
        const double scale = kScale[static_cast<std::size_t>(precision)];
        const double nearest = std::nearbyint(value * scale);
        // A remainder of 0.499 or more may be a tie or a near-tie, where the fast rounding could
        // differ from printf. Such values fall through to to_chars.
        if (std::fabs(std::fma(value, scale, -nearest)) < 0.499) {
            const auto units = static_cast<std::uint64_t>(std::fabs(nearest));
            const auto unit = static_cast<std::uint64_t>(scale);
            at = std::to_chars(at, digits + sizeof digits, units / unit).ptr;
            if (precision > 0) {
                *at++ = '.';
                std::uint64_t fraction = units % unit;
                // The fraction digits are filled from the right, so leading zeros are kept. For
                // example, 5 at precision 3 becomes "005".
                for (int i = precision - 1; i >= 0; --i) {
                    at[i] = static_cast<char>('0' + fraction % 10);
                    fraction /= 10;
                }
                at += precision;
            }
            AppendRightAligned(out, digits, static_cast<std::size_t>(at - digits), width);
            return true;
        }
    }
    // For a positive value the ' ' in digits[0] stays in front of to_chars' output. For a negative
    // value it is overwritten by to_chars' own '-'.
    if (std::signbit(value))
        --at; // to_chars writes the minus itself
    const auto [end, error] =
        std::to_chars(at, digits + sizeof digits, value, std::chars_format::fixed, precision);
    if (error != std::errc())
        return false;
    AppendRightAligned(out, digits, static_cast<std::size_t>(end - digits), width);
    return true;
}

// One drill-list form: round holes three to a line, or shaped holes two to a line with their angle,
// in groups of equal size and plating, each under a header between separator lines.
void DrillListText(std::span<const DrillHit> holes, bool circular, std::string& out)
{
    // Holes are grouped only while consecutive holes match the group's first hole. Equal holes
    // separated by a different one get a second header, so the caller's order decides the
    // grouping.
    const int perLine = circular ? 3 : 2;
    int count = 0;
    const DrillHit* group = nullptr;
    auto differs = [](double a, double b) { return std::fabs(a - b) > kSame; };
    // A hole takes some 30 bytes of its line ("[%3d] % 8.3f,% 8.3f " and for shaped holes an angle).
    out.reserve(out.size() + holes.size() * (circular ? 32 : 44) + 1024);
    for (const DrillHit& hole : holes) {
        // Holes of the other form are skipped, so one call writes either the round list or the
        // shaped list.
        if (hole.IsRound() != circular)
            continue;
        if (!group || differs(hole.dia, group->dia) || hole.IsPlated() != group->IsPlated() ||
            (!circular && (differs(hole.width, group->width) || differs(hole.radius, group->radius)))) {
            // Before a new header the previous group's last line is ended. If that line was
            // partial, an extra newline leaves a blank line. For example, 4 round holes in a group
            // end with "\n\n" after the fourth, while 3 holes get one "\n".
            if (count > 0) {
                out += "\n";
                if (count % perLine != 0)
                    out += "\n";
            }
            // group points into `holes`, so the span must stay valid for the whole call.
            group = &hole;
            count = 0;
            const char* plating = hole.IsPlated() ? "Through hole\n" : "Non-Through hole\n";
            out += kSeparator;
            if (circular)
                out += platform::Format(" Hole Diameter = %.2f mm for ", hole.dia);
            else if (hole.IsRect())
                out += "Rectangle Width " + FormatNumber(hole.width) + "mm  Hight " + FormatNumber(hole.dia) +
                       "mm  Corner " + FormatNumber(hole.radius) + "mm for ";
            else
                out += "Oval Width " + FormatNumber(hole.width) + "mm  Hight " + FormatNumber(hole.dia) +
                       "mm for ";
            out += plating;
            out += kSeparator;
        }
        // The holes stand where the drill file puts them: moved by the user origin.
        const CDPoint at = hole.at;
        // "[%3d] % 8.3f,% 8.3f " and for shaped holes "% 6.2f    ", made in place.
        ++count;
        // Round holes carry no angle column. The shaped hole's angle is normalised by Degrees.
        const double angle = circular ? 0.0 : Degrees(hole.hole->GetAngle());
        const std::size_t rowStart = out.size();
        out += '[';
        bool made = AppendPadded(out, count, 3);
        out += "] ";
        made = made && AppendFixed(out, at.x, 8, 3);
        out += ',';
        made = made && AppendFixed(out, at.y, 8, 3);
        out += ' ';
        if (!circular) {
            made = made && AppendFixed(out, angle, 6, 2);
            out += "    ";
        }
        // If any fast formatting step failed, the partial row is cut off. The whole row is then
        // rebuilt with printf-style formatting, so the output is the same either way.
        if (!made) {
            out.resize(rowStart);
            out += platform::Format("[%3d] % 8.3f,% 8.3f ", count, at.x, at.y);
            if (!circular)
                out += platform::Format("% 6.2f    ", angle);
        }
        // The row counter restarts at each group, so numbering and line breaks are per group.
        if (count % perLine == 0)
            out += '\n';
    }
}

} // namespace

void WritePhotoReport(CamOutputRun& run, const tagGERBAR& settings, const CamOutputFile& file,
                      std::uint64_t dataLength)
{
    CReportTemplate report;
    // If the template has no photo section or fails to load, no report is written and nothing is
    // shown to the user.
    if (!report.Load(run.report, "$PHOT$"))
        return;
    FillCommon(report, run.boardPath, settings, file.layers, file.name, file.path, true);
    const bool en = report.IsEnglish();
    static const char* const english[] = {"Circle ", "Square ", "Dounat ", "Thermal"};
    const std::string* const japanese[] = {&_J("  円形  "), &_J("  角形  "), &_J("円形中抜"),
                                           &_J("サーマル")};
    long lands = 0, lines = 0;
    double length = 0.0;
    for (int turret = 0; turret < CamRunTables::APERTURES; ++turret) {
        const tagDCODE& use = run.tables.apertures[static_cast<std::size_t>(turret)];
        // Apertures neither drawn nor flashed get no row and add nothing to the totals.
        if (use.drawCount == 0 && use.flashCount == 0)
            continue;
        const tagTURRET entry = run.tables.TurretEntry(turret);
        // Shapes outside 0 to 3 are shown as the first shape name.
        const int shape = entry.shape >= 0 && entry.shape < 4 ? entry.shape : 0;
        // The inner size is only meaningful for the two hollow shapes. It is printed only when
        // such an aperture was flashed; otherwise dashes are shown.
        const bool hollow = shape == 2 || shape == 3;
        const int dcode = run.tables.TurretDCode(turret);
        report.AddValues(
            {"$TURRET$", "$DCODE$", "$TTYPE$", "$TOUTSIZE$", "$TINSIZE$", "$LANDCOUNT$", "$LINECOUNT$",
             "$LINELEN$"},
            {platform::Format("%3d", turret), platform::Format("%3d", dcode),
             en ? std::string(english[shape]) : *japanese[shape], platform::Format("%.4f", entry.size1),
             hollow && use.flashCount != 0 ? platform::Format("%.4f", entry.size2) : "------",
             platform::Format("%8ld", static_cast<long>(use.flashCount)),
             platform::Format("%8ld", static_cast<long>(use.drawCount)),
             use.drawCount != 0 ? platform::Format("%12.4f", use.drawnLength) : std::string(12, ' ')},
            true);
        lands += use.flashCount;
        lines += use.drawCount;
        length += use.drawnLength;
    }
    // The totals sum only the rows written above.
    Finish(report, settings, {"$LANDTOTAL$", "$LINETOTAL$", "$LINELENTOTAL$"},
           {std::to_string(lands), std::to_string(lines), platform::Format("%.4f", length)}, file.path,
           dataLength, file.keepExtension);
}

void WriteDrillReport(CamOutputRun& run, const tagGERBAR& settings, const CamOutputFile& file,
                      std::uint64_t dataLength)
{
    CReportTemplate report;
    if (!report.Load(run.report, "$DRILL$"))
        return;
    FillCommon(report, run.boardPath, settings, file.layers, file.name, file.path, false);
    const bool en = report.IsEnglish();
    static const char* const english[] = {"Center", "Edges", "Edges+Center", "N Point"};
    const std::string* const japanese[] = {&_J("中心"), &_J("両端"), &_J("両端＋中心"), &_J("Ｎ点")};
    long hits = 0;
    // Tools with zero or negative hit counts are left out of the rows and of the total.
    for (const tagTCODE& tool : run.tables.tools) {
        if (tool.hitCount <= 0)
            continue;
        std::string comment;
        const int method = settings.longHoleMode;
        // The oval comment is added only for long-hole tools when the long-hole mode is 1 to 4.
        // The mode selects the method name, so mode 2, for example, shows "Edges".
        if ((tool.holeType & HOLE_LONG) != 0 && method >= 1 && method <= 4)
            comment = en ? "for Oval (" + std::string(english[method - 1]) + ")"
                         : _J("長穴用 （") + *japanese[method - 1] + _J("）");
        // The tool code is a fixed character array that may fill it completely without a
        // terminator. strnlen bounds the copy to the array.
        const std::string code(tool.toolCode.data(), strnlen(tool.toolCode.data(), tool.toolCode.size()));
        report.AddValues({"$TOOLNO$", "$HOLESIZE$", "$HOLECOUNT$", "$HOLETYPE$", "$HOLECOMMENT$"},
                         {code, platform::Format("%5.2f", tool.diameter),
                          platform::Format("%8ld", static_cast<long>(tool.hitCount)),
                          (tool.holeType & HOLE_THROUGH) != 0 ? "TH " : "NTH", comment},
                         true);
        hits += tool.hitCount;
    }
    Finish(report, settings, {"$HOLETOTAL$"}, {std::to_string(hits)}, file.path, dataLength,
           file.keepExtension);
}

// Collects the sheet's holes in sheet order, converts them with TakeDrillHits, and writes them
// through the span overload. The list's grouping therefore follows that order.
void WriteDrillList(CSheet& holes, const std::string& dataPath, const std::string& listName, bool circular,
                    bool append)
{
    std::vector<CHole*> list;
    for (POSITION pos = holes.GetFirstHolePos(); pos;)
        list.push_back(holes.GetNextHole(pos));
    std::vector<DrillHit> hits;
    TakeDrillHits(list, hits);
    WriteDrillList(hits, dataPath, listName, circular, append);
}

void WriteDrillList(std::span<const DrillHit> holes, const std::string& dataPath, const std::string& listName,
                    bool circular, bool append)
{
    // Without a name the list would overwrite the drill file itself; it takes the dialog's default.
    const std::string path =
        CutExtension(dataPath) + "." + (listName.empty() ? std::string("hst") : listName);
    std::string text;
    DrillListText(holes, circular, text);
    // The final newline ends the last line of the list, including a partial one.
    text += "\n";
    // In append mode, a second list, such as the shaped holes after the round ones, goes into the
    // same file after the first.
    std::ofstream out(platform::Cp932ToPath(path),
                      std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    if (out)
        out << docfile::TextModeBytes(text);
    out.close();
    // The stream is checked after close, so a file that failed to open and a failed write or close
    // both lead to the same message.
    if (!out)
        AfxMessageBox(platform::Format("Drill List File %s cannot open", path.c_str()),
                      MB_OK | MB_ICONEXCLAMATION);
}
