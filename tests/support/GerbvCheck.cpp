/*
 * Bridges written CAM files and gerbv: the restore and wrap helpers turn tape-coded, LF/CR-ended,
 * headerless photo and drill bytes into text gerbv reads, CheckWithGerbv writes that text out,
 * runs gerbv through the shell and fails the test on a problem line, a non-zero status or no
 * output, and the export parsers read gerbv's inch output back as millimetre points, draws and
 * flashes. Callers wrap the bytes first, then check them, then parse what CheckWithGerbv returned.
 * The text splitters drop '\r' and keep a last unterminated piece, so CRLF and LF input split
 * alike.
 */
#include "tests/support/GerbvCheck.h"

#include "model/cam/CamWriter.h"
#include "platform/J.h"
#include "platform/Numbers.h"
#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace testing_support {

namespace fs = std::filesystem;

namespace {

// Splits on '\n' only; an empty line inside the text is kept, an empty piece after the last '\n'
// is not.
std::vector<std::string> TextLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// The blocks of restored text, without their '*' and line ends.
std::vector<std::string> Blocks(const std::string& text)
{
    std::vector<std::string> blocks;
    std::string block;
    for (char c : text) {
        if (c == '*') {
            blocks.push_back(block);
            block.clear();
        } else if (c != '\r' && c != '\n') {
            block += c;
        }
    }
    // A trailing piece without its '*' still counts as a block, so a file cut short loses nothing.
    if (!block.empty())
        blocks.push_back(block);
    return blocks;
}

std::string FormatStatements(const CamFileFormat& f)
{
    // For 3 decimals, metric and absolute this gives "%FSLAX43Y43*%" and "%MOMM*%": leading zeros
    // omitted and four integer digits, matching the integer digits written in the drill header.
    return platform::Format("%%FSL%cX4%dY4%d*%%\n%%MO%s*%%\n", f.absolute ? 'A' : 'I', f.decimals, f.decimals,
                            f.metric ? "MM" : "IN");
}

double InUnits(double mm, const CamFileFormat& f)
{
    // The lists give sizes in millimetres; for an inch file 1.6 mm becomes 0.0630.
    return f.metric ? mm : mm / 25.4;
}

// The rows "code , diameter , kind" of a tool list.
struct ToolRow
{
    std::string code;
    double diameter = 0.0;
};

std::vector<ToolRow> ToolRows(const std::string& list)
{
    std::vector<ToolRow> rows;
    for (const std::string& line : TextLines(list)) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t comma = line.find(',');
        if (comma == std::string::npos)
            continue;
        ToolRow row;
        // The code runs up to the first tab, space or comma, while the diameter is read after the
        // first comma, so "T1 ,0.8" gives code "T1" and 0.8.
        row.code = line.substr(0, line.find_first_of("\t ,"));
        row.diameter = platform::Atof(line.substr(comma + 1));
        rows.push_back(row);
    }
    return rows;
}

std::vector<GerbvPoint> ExportedPoints(const std::string& text, bool flashes)
{
    // gerbv exports inches: six decimals for RS-274-X, four for drill files.
    const double scale = flashes ? 1e-6 : 1e-4;
    std::vector<GerbvPoint> points;
    for (const std::string& line : TextLines(text)) {
        if (flashes && line.find("D03") == std::string::npos)
            continue;
        const std::size_t x = line.find('X');
        const std::size_t y = line.find('Y');
        // G-coded lines other than G01 (such as an aperture select) are skipped even when they
        // carry X and Y.
        if (x == std::string::npos || y == std::string::npos || (line[0] == 'G' && line.rfind("G01", 0) != 0))
            continue;
        GerbvPoint p;
        p.x = platform::Atoi(line.substr(x + 1)) * scale * 25.4;
        p.y = platform::Atoi(line.substr(y + 1)) * scale * 25.4;
        points.push_back(p);
    }
    return points;
}

} // namespace

bool HaveGerbv()
{
    return std::system("command -v gerbv >/dev/null 2>&1") == 0;
}

std::string RunGerbv(const fs::path& file, const std::string& format, const fs::path& output, int& status)
{
    // gerbv's printed text goes to a log beside the output, which is read and then removed so
    // repeated runs do not accumulate.
    const fs::path log = output.string() + ".log";
    std::string command = "gerbv -x " + format + " ";
    if (format == "png")
        command += "--dpi=200 --border=5 --background=#203040 --foreground=#dc2828 ";
    // Paths are wrapped in single quotes so spaces in them survive the shell.
    command += "-o '" + output.string() + "' '" + file.string() + "' >'" + log.string() + "' 2>&1";
    status = std::system(command.c_str());
    std::string text = testing_support::FileBytes(log);
    fs::remove(log);
    return text;
}

std::string GerbvProblems(const std::string& log)
{
    std::string problems;
    for (const std::string& line : TextLines(log))
        if (line.find("CRITICAL") != std::string::npos || line.find("WARNING") != std::string::npos ||
            line.find("rror") != std::string::npos || line.find("Unknown") != std::string::npos)
            problems += line + "\n";
    return problems;
}

std::string RestoreBlocks(const std::string& bytes, const CamFileFormat& format)
{
    std::string text = bytes;
    if (const TapeCodeTable* table = GetTapeCodeTable(format.codeType)) {
        for (char& c : text) {
            // A byte whose table entry is a space is left as it was rather than blanked.
            const char decoded = (*table)[static_cast<unsigned char>(c)];
            if (decoded != ' ')
                c = decoded;
        }
    }
    // With '*' ends the decoded text is already in block form and needs no rewriting.
    if (format.endOfBlock == '*')
        return text;
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == format.endOfBlock) {
            out += "*\n";
            // A CR end followed by LF consumes the LF too, so "X1Y1\r\n" yields one "X1Y1*\n", not
            // an extra empty line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

std::string GerbvPhotoText(const std::string& bytes, const CamFileFormat& format,
                           const std::string& apertureList)
{
    std::string head = FormatStatements(format);
    for (const std::string& line : TextLines(apertureList)) {
        if (line.empty() || line[0] == '#')
            continue;
        // The D code is read after the first 'D' of the line and the size from the last
        // space-separated field after '#'; lines lacking either are not aperture rows.
        const std::size_t d = line.find('D');
        const std::size_t hash = line.find('#');
        if (d == std::string::npos || hash == std::string::npos)
            continue;
        const int dcode = platform::Atoi(line.substr(d + 1));
        const std::string rest = line.substr(hash + 1);
        const std::size_t space = rest.rfind(' ');
        const double size = InUnits(platform::Atof(rest.substr(space + 1)), format);
        // The shape follows markers in the row: one marker gives a square of the size, another a
        // circle with a hole half the size, anything else a plain circle.
        if (rest.find(_J("角形")) != std::string::npos)
            head += platform::Format("%%ADD%dR,%.4fX%.4f*%%\n", dcode, size, size);
        else if (rest.find(_J("円形中抜")) != std::string::npos)
            head += platform::Format("%%ADD%dC,%.4fX%.4f*%%\n", dcode, size, size * 0.5);
        else
            head += platform::Format("%%ADD%dC,%.4f*%%\n", dcode, size);
    }
    return head + RestoreBlocks(bytes, format);
}

std::string GerbvDrillText(const std::string& bytes, const CamFileFormat& format, const std::string& toolList)
{
    std::string head = "M48\n";
    head += format.metric ? "METRIC,TZ\n" : "INCH,TZ\n";
    // Integer digits are 4 for millimetres and 2 for inches, with the file's decimals after them.
    head += platform::Format(";FILE_FORMAT=%d:%d\n", format.metric ? 4 : 2, format.decimals);
    if (!format.absolute)
        head += "ICI,ON\n";
    for (const ToolRow& row : ToolRows(toolList))
        head += platform::Format("%sC%.4f\n", row.code.c_str(), InUnits(row.diameter, format));
    // The lone "%" ends the M48 header; tool lines before it read as "T1C0.8000".
    head += "%\n";
    // gerbv knows no canned cycle and no M05 hit: the cycle codes and the move that ends a cycle
    // go, an M05 hit is a plain hit, and the G81 file's M02 is the end of the program.
    std::string lines;
    bool afterCycleEnd = false;
    for (std::string block : Blocks(RestoreBlocks(bytes, format))) {
        if (block == "G81")
            continue;
        if (block == "G80") {
            afterCycleEnd = true;
            continue;
        }
        // Only an "X0Y0" immediately after G80 is dropped; any other block clears the flag so a
        // later X0Y0 hit stays.
        if (afterCycleEnd && block == "X0Y0") {
            afterCycleEnd = false;
            continue;
        }
        afterCycleEnd = false;
        // The size check keeps a bare "M05" block as it is; only a hit such as "X100Y200M05" loses
        // its suffix.
        if (block.size() > 3 && block.compare(block.size() - 3, 3, "M05") == 0)
            block.erase(block.size() - 3);
        if (block == "M02")
            block = "M30";
        lines += block + "\n";
    }
    return head + lines;
}

std::string GerbvD03Text(const std::string& bytes, const CamFileFormat& format, const std::string& toolList)
{
    std::string head = FormatStatements(format);
    for (const ToolRow& row : ToolRows(toolList))
        head += platform::Format("%%ADD%dC,%.4f*%%\n", platform::Atoi(row.code.substr(1)),
                                 InUnits(row.diameter, format));
    // A D03 hit is a coordinate block that positions and a D03 block that drills there; a Gerber
    // reader keeps D03 modal, so each pair becomes one flash and every other coordinate block a
    // move.
    const std::vector<std::string> blocks = Blocks(RestoreBlocks(bytes, format));
    std::string body;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const std::string& block = blocks[i];
        const bool coordinates = !block.empty() && (block[0] == 'X' || block[0] == 'Y');
        // Looking one block ahead joins "X10Y20" and "D03" into "X10Y20D03*"; the D03 block is
        // then skipped by the extra increment.
        if (coordinates && i + 1 < blocks.size() && blocks[i + 1] == "D03") {
            body += block + "D03*\n";
            ++i;
        } else if (coordinates) {
            body += block + "D02*\n";
        } else {
            // Blocks other than coordinates, such as tool selects or program ends, pass through
            // with their '*' restored.
            body += block + "*\n";
        }
    }
    return head + body;
}

std::vector<GerbvPoint> GerbvExportedFlashes(const std::string& rs274x)
{
    return ExportedPoints(rs274x, true);
}

std::vector<GerbvPoint> GerbvExportedHits(const std::string& drill)
{
    return ExportedPoints(drill, false);
}

std::vector<GerbvFlash> GerbvExportedFlashApertures(const std::string& rs274x)
{
    // gerbv exports inches: "%ADD10R,0.0600X0.0200*%" defines, "G54D10*" selects, and
    // "G01X...Y...D03*" flashes with six decimals.
    std::map<int, GerbvFlash> apertures;
    GerbvFlash current;
    std::vector<GerbvFlash> flashes;
    for (const std::string& line : TextLines(rs274x)) {
        if (line.rfind("%ADD", 0) == 0) {
            const std::size_t comma = line.find(',');
            // The comma must sit after "%ADD", a number and a shape letter; for
            // "%ADD10R,0.0600X0.0200*%" the comma is at 7, the shape 'R', width 1.524 and height
            // 0.508 mm.
            if (comma == std::string::npos || comma < 5)
                continue;
            GerbvFlash& aperture = apertures[platform::Atoi(line.substr(4))];
            aperture.shape = line[comma - 1];
            aperture.width = platform::Atof(line.substr(comma + 1)) * 25.4;
            const std::size_t x = line.find('X', comma);
            // A circle's 'X' would be its hole, so its height is taken as its width.
            aperture.height = aperture.shape != 'C' && x != std::string::npos
                                  ? platform::Atof(line.substr(x + 1)) * 25.4
                                  : aperture.width;
        } else if (line.rfind("G54D", 0) == 0) {
            // Selecting a code never defined yields a default flash with shape 0, as do flashes
            // before any select.
            current = apertures[platform::Atoi(line.substr(4))];
        } else if (line.rfind("G01", 0) == 0 && line.find("D03") != std::string::npos) {
            const std::size_t x = line.find('X');
            const std::size_t y = line.find('Y');
            if (x == std::string::npos || y == std::string::npos)
                continue;
            GerbvFlash flash = current;
            flash.at = GerbvPoint{platform::Atoi(line.substr(x + 1)) * 1e-6 * 25.4,
                                  platform::Atoi(line.substr(y + 1)) * 1e-6 * 25.4};
            flashes.push_back(flash);
        }
    }
    return flashes;
}

std::vector<GerbvDraw> GerbvExportedDraws(const std::string& rs274x)
{
    std::vector<GerbvDraw> draws;
    // The pen starts at the origin, so a draw before any move starts at (0, 0).
    GerbvPoint at;
    for (const std::string& line : TextLines(rs274x)) {
        const std::size_t x = line.find('X');
        const std::size_t y = line.find('Y');
        const bool draw = line.find("D01") != std::string::npos;
        if (x == std::string::npos || y == std::string::npos || line.rfind("G01", 0) != 0 ||
            (!draw && line.find("D02") == std::string::npos))
            continue;
        const GerbvPoint to{platform::Atoi(line.substr(x + 1)) * 1e-6 * 25.4,
                            platform::Atoi(line.substr(y + 1)) * 1e-6 * 25.4};
        if (draw)
            draws.push_back(GerbvDraw{at, to});
        // Both moves and draws move the pen, so each draw starts where the previous D01 or D02
        // ended.
        at = to;
    }
    return draws;
}

std::string CheckWithGerbv(const fs::path& file, const std::string& text, const std::string& format)
{
    // EXPECT rather than ASSERT lets the calling test go on and report every failure of the run.
    EXPECT_TRUE(HaveGerbv()) << "gerbv is not installed (tools/setup installs it)";
    std::ofstream(file, std::ios::binary) << text;
    const fs::path output = file.string() + "." +
                            (format == "png"     ? "png"
                             : format == "drill" ? "drl"
                                                 : "gbr");
    int status = 0;
    const std::string log = RunGerbv(file, format, output, status);
    EXPECT_EQ(status, 0) << log;
    // Only the first 2000 characters of the text go into the message, keeping failures readable
    // for large files.
    EXPECT_EQ(GerbvProblems(log), "") << file << "\n" << text.substr(0, 2000);
    EXPECT_TRUE(fs::exists(output)) << file;
    // A png export is an image, so nothing is returned for it to compare.
    return format == "png" ? std::string() : testing_support::FileBytes(output);
}

} // namespace testing_support
