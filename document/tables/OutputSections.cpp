// Sections of the board settings file for the manufacturing output, printing, the hole chart, the
// design-rule check and the part list.
#include "document/tables/OutputSections.h"

#include "document/DocumentState.h"
#include "document/NumberText.h"
#include "document/board/Board.h"
#include "document/host/BoardViewsHost.h"
#include "document/host/PrinterHost.h"
#include "document/settings/SettingSections.h"
#include "document/tables/BoardTables.h"

#include "model/sheet/Sheet.h"
#include "platform/Cp932.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cctype>
#include <optional>

using settings::Next;

namespace {

int Number(const std::string& field)
{
    return platform::Atoi(field);
}

double Value(const std::string& field)
{
    return platform::Atof(field);
}

// Both ends are inclusive, so InRange(5, 0, 5) and InRange(0, 0, 5) both hold.
bool InRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

bool EqualsNoCase(const std::string& a, const std::string& b)
{
    // Keys and ON/OFF fields go through platform::MbsICmp, so "on", "On" and "ON" compare equal.
    return platform::MbsICmp(a, b) == 0;
}

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// CAM lines: yes when the field begins with YES.
bool IsYes(const std::string& field)
{
    return settings::StartsWithNoCase(field, "YES");
}

const char* YesNo(bool yes)
{
    return yes ? "YES" : "NO";
}

// Check and part-list lines: on when the field is ON.
bool IsOn(const std::string& field)
{
    // IsOn needs the whole field to be ON, while IsYes takes a prefix and the OUTPART line takes
    // ON anywhere in the field. The same word can therefore read differently in different
    // sections.
    return EqualsNoCase(field, "ON");
}

const char* OnOff(bool on)
{
    return on ? "ON" : "OFF";
}

// Returns the first byte of the first field, upper-cased, so "a" gives 'A' and "1x" gives '1'. An
// empty vector or empty first field gives '\0', which no case label matches, so every switch on it
// falls to its default.
char Key(const std::vector<std::string>& f)
{
    return f.empty() || f[0].empty() ? '\0'
                                     : static_cast<char>(std::toupper(static_cast<unsigned char>(f[0][0])));
}

// A list line as it is kept: flag, first text padded to 14 bytes, second to 13, normalised list.
std::string ListLine(const std::vector<std::string>& f)
{
    // Callers check for exactly four fields before calling; only the fourth field, the layer list,
    // is normalised, so it is copied out of the const vector first.
    std::string list = f[3];
    CBoardSettingFile::NormalizeLayerList(list);
    return f[0] + ":" + platform::PadRight(f[1], 14) + ": " + platform::PadRight(f[2], 13) + ":" + list;
}

std::string ListLines(const std::vector<std::string>& lines)
{
    std::string body;
    // Each stored line gets the same " ;\r\n" terminator as the fixed lines, so the line can be
    // split again by the same reader that produced it through ListLine.
    for (const std::string& line : lines)
        body += line + " ;\r\n";
    return body;
}

// Leading and trailing '.' and '"' removed.
std::string StripDotsAndQuotes(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(".\"");
    // Text made only of dots and quotes, or empty text, gives an empty string; this also keeps the
    // npos from find_last_not_of out of the substr length. Example: "..\"abc\".." gives "abc".
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(".\"") - first + 1);
}

// A tape code is the index into this table, 0 to 3. Reading matches these by substring in this
// order, so the first one contained in the field wins.
constexpr const char* kTapeCodes[] = {"ASC", "EBC", "EIA", "ISO"};
// The end of block is the index into this table, 0 to 2. Reading checks CR before LF, so a field
// like "CRLF" reads as 2, and a field with neither reads as 0.
constexpr const char* kEndOfBlock[] = {"*", "LF", "CR"};

// The lines both output kinds share: A, B, C and the list lines. Stop or go when it took the
// line; none when the line is another kind's.
std::optional<Next> ReadCommonCamLine(CBoardSettingFile& file, const std::vector<std::string>& f, int i,
                                      tagCAMOUTKIND& kind, bool photo)
{
    switch (Key(f)) {
    case '0':
    case '1':
        // List lines start with 0 or 1 and are appended in file order, so the caller must clear
        // outputs before reading the section; ReadCamOut does.
        if (f.size() != 4)
            return settings::Error(file, i);
        kind.outputs.push_back(ListLine(f));
        return Next::Go;
    case 'A':
        // Only the photo output accepts three fields here: an unquoted folder such as C:\OUT is
        // split at its colon, and the two parts are joined back with ':'.
        if (f.size() == 2)
            kind.folder = f[1];
        else if (photo && f.size() == 3)
            kind.folder = f[1] + ":" + f[2]; // an unquoted drive path split at its colon
        else
            return settings::Error(file, i);
        return Next::Go;
    case 'B': {
        if (f.size() != 5)
            return settings::Error(file, i);
        // The tape code is found by substring in the upper-cased field, so "iso-8" gives 3. With
        // no match, tapeCode is left unchanged and the line is reported.
        const std::string tape = platform::ToUpperAscii(f[1]);
        int code = -1;
        for (int k = 0; k < 4 && code < 0; ++k) {
            if (Contains(tape, kTapeCodes[k]))
                code = k;
        }
        if (code < 0)
            return settings::Error(file, i);
        kind.tapeCode = code;
        const std::string end = platform::ToUpperAscii(f[2]);
        // Unknown text silently gives 0 (the "*" entry) rather than an error, for example "*"
        // gives 0, "LF" gives 1 and "CR" gives 2.
        kind.endOfBlock = Contains(end, "CR") ? 2 : Contains(end, "LF") ? 1 : 0;
        // The fourth field is skipped; the writer always puts AUTO there. Note that tapeCode and
        // endOfBlock are already stored when the number is found out of range.
        const int number = Number(f[4]);
        if (!InRange(number, 0, 5)) {
            // An out-of-range number still leaves a usable value, 4, before the line is reported.
            kind.number = 4;
            return settings::Error(file, i);
        }
        kind.number = number;
        return Next::Go;
    }
    case 'C': {
        if (f.size() != 9)
            return settings::Error(file, i);
        // The unit is inch when the lower-cased field holds any 'i' ("i", "inch"), otherwise
        // metric. Incremental needs "inc" somewhere, so "abs" or anything else gives absolute.
        kind.inch = Contains(platform::ToLowerAscii(f[1]), "i");
        kind.incremental = Contains(platform::ToLowerAscii(f[2]), "inc");
        for (std::size_t k = 0; k < 3; ++k)
            kind.values[k] = Value(f[3 + k]);
        kind.ints[0] = Number(f[6]);
        kind.ints[1] = Number(f[7]);
        const int rotation = Number(f[8]);
        if (rotation != 0 && rotation != 90 && rotation != 180 && rotation != 270)
            return settings::Error(file, i);
        // Degrees are kept as quarter turns: 270 gives 3. CommonCamLines multiplies by 90 again on
        // writing.
        kind.rotation = rotation / 90;
        return Next::Go;
    }
    default:
        // No value tells the caller the line is not one of the shared ones, so the caller's own
        // switch handles it.
        return std::nullopt;
    }
}

std::string CommonCamLines(const tagCAMOUTKIND& kind)
{
    // Writes A, B and C in the shape ReadCommonCamLine accepts, with the folder in quotes. B's
    // third field is always AUTO, and the reader ignores that field.
    std::string body = platform::Format("A: \"%s\" ;\r\n", kind.folder.c_str());
    // A tape code or end of block outside its table's range is written as index 0 (ASC or "*"), so
    // the line always names a value the reader can match.
    body += platform::Format("B: %s : %s : AUTO : %d ;\r\n",
                             kTapeCodes[InRange(kind.tapeCode, 0, 3) ? kind.tapeCode : 0],
                             kEndOfBlock[InRange(kind.endOfBlock, 0, 2) ? kind.endOfBlock : 0], kind.number);
    // The letters i/m and inc/abs are the ones the reader matches by substring; the rotation goes
    // back to degrees, so 2 is written as 180.
    body += platform::Format("C: %s : %s : %.5f : %.5f : %.5f : %d : %d : %d ;\r\n", kind.inch ? "i" : "m",
                             kind.incremental ? "inc" : "abs", kind.values[0], kind.values[1], kind.values[2],
                             kind.ints[0], kind.ints[1], kind.rotation * 90);
    return body;
}

// Hole sizes as the hole chart writes them: d, d x w, or d x w (r).
std::string HoleSizeText(const tagHOLEENTRY& hole)
{
    // Bit 0x20 means there is a third value, and bit 0x10 means only a width; with neither, only
    // the size is written. Bit 0x1, the through-hole flag, does not change the text.
    if (hole.kind & 0x20)
        return FormatNumber(hole.size) + "x" + FormatNumber(hole.width) + "(" + FormatNumber(hole.third) +
               ")";
    if (hole.kind & 0x10)
        return FormatNumber(hole.size) + "x" + FormatNumber(hole.width);
    return FormatNumber(hole.size);
}

} // namespace

// Only references to the board, the tables and the state are held, so all three must outlive this
// object.
OutputSections::OutputSections(Board& board, BoardTables& tables, DocumentState& state,
                               const HostLink<PrinterHost>& printer, const HostLink<BoardViewsHost>& views)
    : m_board(board), m_tables(tables), m_state(state), m_printer(printer), m_views(views)
{
}

// --- CAM_REPORT, CAM_OUT_PHOT, CAM_OUT_DRIL ---

void OutputSections::ReadCamOut(tagCAMOUT& out)
{
    CBoardSettingFile& file = m_board.GetSettingFile();
    // When ReadSection fails, the report keeps this default. When the section exists but is not
    // exactly one single-field entry, entry 0 is reported and the default also stays.
    out.report = "VTHTML";
    file.SetLabel("CAM_REPORT");
    if (file.ReadSection()) {
        std::vector<std::string> f;
        file.SplitEntry(0, f);
        if (file.GetEntryCount() != 1 || f.size() != 1)
            file.ReportFormatError(0);
        else
            out.report = f[0];
    }

    // Only the list lines are cleared; the other photo fields are not reset, so any line missing
    // from the file leaves what out already held.
    out.photo.outputs.clear();
    settings::ForEachEntry(file, "CAM_OUT_PHOT", [&](const std::vector<std::string>& f, int i) {
        // Lines with fewer than two fields are rejected before any dispatch, so every later branch
        // can read f[1].
        if (f.size() < 2)
            return settings::Error(file, i);
        // The shared A, B, C and list lines are tried first; only a line they decline reaches the
        // photo-only keys.
        if (auto next = ReadCommonCamLine(file, f, i, out.photo, true))
            return *next;
        switch (Key(f)) {
        case 'D': {
            if (f.size() != 2)
                return settings::Error(file, i);
            const int mode = Number(f[1]);
            // A mode outside 0 to 4 is stored as 0 and reported, unlike the drill H line, which
            // leaves the mode untouched.
            out.photoMode = InRange(mode, 0, 4) ? mode : 0;
            return InRange(mode, 0, 4) ? Next::Go : settings::Error(file, i);
        }
        case 'F':
            if (f.size() != 2)
                return settings::Error(file, i);
            out.photoFile = f[1];
            return Next::Go;
        case 'H':
            if (f.size() != 8)
                return settings::Error(file, i);
            // The seven codes are kept as written, in fields 1 to 7.
            for (std::size_t k = 0; k < 7; ++k)
                out.photoCodes[k] = f[1 + k];
            return Next::Go;
        case 'I':
        case 'J':
            if (f.size() != 2)
                return settings::Error(file, i);
            (Key(f) == 'I' ? out.photoI : out.photoJ) = f[1];
            return Next::Go;
        case 'X':
            if (f.size() != 2)
                return settings::Error(file, i);
            // Any positive number turns the flag on; 0, a negative number or text that parses as 0
            // turns it off.
            out.photoFlag = Number(f[1]) > 0;
            return Next::Go;
        default:
            return settings::Error(file, i);
        }
    });

    out.drill.outputs.clear();
    settings::ForEachEntry(file, "CAM_OUT_DRIL", [&](const std::vector<std::string>& f, int i) {
        if (f.size() < 2)
            return settings::Error(file, i);
        if (auto next = ReadCommonCamLine(file, f, i, out.drill, false))
            return *next;
        switch (Key(f)) {
        case 'H': {
            if (f.size() != 2)
                return settings::Error(file, i);
            const int mode = Number(f[1]);
            if (!InRange(mode, 0, 3))
                return settings::Error(file, i);
            out.drillMode = mode;
            return Next::Go;
        }
        case 'L':
            if (f.size() != 5)
                return settings::Error(file, i);
            out.drillYes1 = IsYes(f[1]);
            // Dots and quotes are stripped from both texts, because the writer puts them in
            // quotes.
            out.drillText1 = StripDotsAndQuotes(f[2]);
            out.drillYes2 = IsYes(f[3]);
            out.drillText2 = StripDotsAndQuotes(f[4]);
            return Next::Go;
        case 'S': {
            if (f.size() != 4)
                return settings::Error(file, i);
            const int number = Number(f[1]);
            if (!InRange(number, 1, 5))
                return settings::Error(file, i);
            // The number 1 to 5 is kept zero-based, so "3" is stored as 2; the writer adds 1 back.
            out.drillNumber = number - 1;
            out.drillYes3 = IsYes(f[2]);
            out.drillYes4 = IsYes(f[3]);
            return Next::Go;
        }
        case 'T':
            if (f.size() != 4)
                return settings::Error(file, i);
            for (std::size_t k = 0; k < 3; ++k)
                out.drillInts[k] = Number(f[1 + k]);
            return Next::Go;
        case 'X': {
            if (f.size() != 2)
                return settings::Error(file, i);
            const int option = Number(f[1]);
            // The option is clamped before the range check, so 7 stores 3 (on) and -1 stores 0
            // (off), yet both lines are still reported. The on flag is simply whether the stored
            // option is non-zero.
            out.drillOption = std::clamp(option, 0, 3);
            out.drillOptionOn = out.drillOption != 0;
            return InRange(option, 0, 3) ? Next::Go : settings::Error(file, i);
        }
        default:
            return settings::Error(file, i);
        }
    });
}

bool OutputSections::WriteCamOut(int kind, const tagCAMOUT& out)
{
    CBoardSettingFile& file = m_board.GetSettingFile();
    // CAM_REPORT is written for either kind. The section write is evaluated first in the return,
    // so both writes always happen, and the result is false if either one fails.
    const bool report =
        settings::Write(file, "CAM_REPORT", platform::Format(" %s ;\r\n", out.report.c_str()));
    std::string body;
    // Kind 0 writes the photo section; every other value writes the drill section.
    if (kind == 0) {
        body = CommonCamLines(out.photo);
        body += platform::Format("D: %d ;\r\n", out.photoMode);
        body += platform::Format("F: \"%s\" ;\r\n", out.photoFile.c_str());
        const auto& h = out.photoCodes;
        body += platform::Format("H: %s : %s : %s : %s : %s : %s : %s ;\r\n", h[0].c_str(), h[1].c_str(),
                                 h[2].c_str(), h[3].c_str(), h[4].c_str(), h[5].c_str(), h[6].c_str());
        body += platform::Format("I: %s ;\r\n", out.photoI.c_str());
        body += platform::Format("J: %s ;\r\n", out.photoJ.c_str());
        body += platform::Format("X: %d ;\r\n", out.photoFlag ? 1 : 0);
        // Stored list lines already have the ListLine shape, so they go out unchanged after the
        // fixed lines.
        body += ListLines(out.photo.outputs);
        return settings::Write(file, "CAM_OUT_PHOT", body) && report;
    }
    body = CommonCamLines(out.drill);
    body += platform::Format("H: %d ;\r\n", out.drillMode);
    body += platform::Format("L: %s : \"%s\" : %s : \"%s\" ;\r\n", YesNo(out.drillYes1),
                             out.drillText1.c_str(), YesNo(out.drillYes2), out.drillText2.c_str());
    body += platform::Format("S: %d : %s : %s ;\r\n", out.drillNumber + 1, YesNo(out.drillYes3),
                             YesNo(out.drillYes4));
    body += platform::Format("T: %d : %d : %d ;\r\n", out.drillInts[0], out.drillInts[1], out.drillInts[2]);
    // An option whose on flag is clear is written as 0, so it reads back as off.
    body += platform::Format("X: %d ;\r\n", out.drillOptionOn ? out.drillOption : 0);
    body += ListLines(out.drill.outputs);
    return settings::Write(file, "CAM_OUT_DRIL", body) && report;
}

// --- PRINT ---

void OutputSections::ReadPrintSettings(tagPRINTSET& print)
{
    CBoardSettingFile& file = m_board.GetSettingFile();
    // These defaults cover any missing A, B or C line. The paper index, paper code and orientation
    // are not reset, so without a D line they keep what print held.
    print.a = {0, 0};
    print.scale = 1.0;
    print.b = {0, 0, 0, 0};
    print.c = {0, 128};
    print.layers.clear();
    settings::ForEachEntry(file, "PRINT", [&](const std::vector<std::string>& f, int i) {
        if (f.size() < 2)
            return settings::Error(file, i);
        switch (Key(f)) {
        case '0':
        case '1':
            if (f.size() != 4)
                return settings::Error(file, i);
            print.layers.push_back(ListLine(f));
            return Next::Go;
        case 'A':
        case 'C':
            if (f.size() != 3)
                return settings::Error(file, i);
            (Key(f) == 'A' ? print.a : print.c) = {Number(f[1]), Number(f[2])};
            return Next::Go;
        case 'B':
            if (f.size() != 6)
                return settings::Error(file, i);
            print.scale = Value(f[1]);
            for (std::size_t k = 0; k < 4; ++k)
                print.b[k] = Number(f[2 + k]);
            return Next::Go;
        case 'D':
            if (f.size() != 3)
                return settings::Error(file, i);
            // The paper name is matched without regard to case against the PAPER_COUNT known
            // names. An unknown name leaves the index and code unchanged and is not reported.
            for (int index = 0; index < PAPER_COUNT; ++index) {
                if (EqualsNoCase(f[1], GetPaperName(index))) {
                    print.paperIndex = index;
                    print.paperCode = GetPaperCode(index);
                    break;
                }
            }
            // Any field containing L reads as landscape; "P" or anything else reads as portrait.
            print.portrait = !Contains(platform::ToUpperAscii(f[2]), "L");
            return Next::Go;
        default:
            return settings::Error(file, i);
        }
    });
    // Only A, the scale, B and C reach the board's print values here. LoadPrintSettings then
    // stores the whole structure, paper and orientation included.
    tagPRINTSET values = m_board.GetPrintValues();
    values.a = print.a;
    values.scale = print.scale;
    values.b = print.b;
    values.c = print.c;
    m_board.SetPrintValues(values);
}

bool OutputSections::WritePrintSettings(const tagPRINTSET& print)
{
    CBoardSettingFile& file = m_board.GetSettingFile();
    std::string body = platform::Format("A: %d : %d ;\r\n", print.a[0], print.a[1]);
    body += platform::Format("B: %.5f : %d : %d : %d : %d;\r\n", print.scale, print.b[0], print.b[1],
                             print.b[2], print.b[3]);
    body += platform::Format("C: %d : %d ;\r\n", print.c[0], print.c[1]);
    // The paper is written by name through its index, and the orientation as P or L.
    body += platform::Format("D: %s : %c ;\r\n", GetPaperName(print.paperIndex).c_str(),
                             print.portrait ? 'P' : 'L');
    body += ListLines(print.layers);
    const bool replaced = settings::Write(file, "PRINT", body);
    // The section is read back at once, so the board's print values and the print page follow what
    // was just written. The return still reflects only the write.
    LoadPrintSettings();
    return replaced;
}

// --- HOLE_DATA ---

void OutputSections::ReadHoleData(tagHOLEDATA& data)
{
    CBoardSettingFile& file = m_board.GetSettingFile();
    // The structure is not reset here. INPUT only ever sets layer flags, and only holes named by a
    // TD line are overwritten, so the caller's starting values fill in the rest.
    settings::ForEachEntry(file, "HOLE_DATA", [&](const std::vector<std::string>& f, int i) {
        if (f.size() < 2)
            return settings::Error(file, i);
        const std::string& key = f[0];
        if (EqualsNoCase(key, "INPUT")) {
            if (f.size() != 2)
                return settings::Error(file, i);
            bool bad = false;
            // Layers are 1-based in the file: "1,3" sets input[0] and input[2]. An out-of-range
            // number reports the line, but the in-range numbers on it are still set.
            for (int n : settings::ListNumbers(f[1])) {
                if (InRange(n, 1, LAYER_MAX))
                    data.input[static_cast<std::size_t>(n - 1)] = 1;
                else
                    bad = true;
            }
            return bad ? settings::Error(file, i) : Next::Go;
        }
        if (EqualsNoCase(key, "CODE") || EqualsNoCase(key, "TABLE")) {
            const bool code = EqualsNoCase(key, "CODE");
            // CODE carries a layer and four values; TABLE carries a layer and three.
            if (f.size() != (code ? 6u : 5u))
                return settings::Error(file, i);
            const int layer = Number(f[1]);
            // The chart's "no table" choice is written as layer 0.
            if (!InRange(layer, code ? 1 : 0, LAYER_MAX))
                return settings::Error(file, i);
            (code ? data.codeLayer : data.tableLayer) = layer - 1;
            // The values come from the fields that follow the layer, f[2] onward.
            for (std::size_t k = 0; k < (code ? 4u : 3u); ++k)
                (code ? data.code[k] : data.table[k]) = Value(f[2 + k]);
            return Next::Go;
        }
        if (EqualsNoCase(key, "ERROR")) {
            if (f.size() != 4)
                return settings::Error(file, i);
            data.error = IsOn(f[1]);
            data.errorText = f[2];
            data.errorValue = Value(f[3]);
            return Next::Go;
        }
        // The TD prefix is compared case-sensitively, unlike the other keys. The number after it
        // is 1-based, so "TD12" fills holes[11].
        if (key.compare(0, 2, "TD") == 0) {
            const int n = Number(key.substr(2));
            if (f.size() != 4 || !InRange(n, 1, HOLE_ENTRY_MAX))
                return settings::Error(file, i);
            tagHOLEENTRY hole;
            const char* text = f[1].c_str();
            const char* end = nullptr;
            // The size text is "d", "dxw" or "dxw(r)". Without the third value it defaults to half
            // the size, so "1.2x3" gives kind 0x10 with third 0.6.
            hole.size = platform::Strtod(text, &end);
            if (*end == 'x' || *end == 'X') {
                hole.width = platform::Strtod(end + 1, &end);
                hole.kind = 0x10;
                hole.third = hole.size * 0.5;
                if (*end == '(') {
                    hole.third = platform::Strtod(end + 1, &end);
                    hole.kind = 0x20;
                }
            }
            // TH in any case sets bit 0x1; NTH or any other text leaves it clear.
            if (EqualsNoCase(f[2], "TH"))
                hole.kind |= 0x1;
            hole.name = f[3];
            data.holes[static_cast<std::size_t>(n - 1)] = hole;
            // The count follows the highest TD number read, not the number of lines: a lone TD3
            // gives 3.
            data.holeCount = std::max(data.holeCount, n);
            return Next::Go;
        }
        return settings::Error(file, i);
    });
}

bool OutputSections::WriteHoleData(const tagHOLEDATA& data)
{
    CBoardSettingFile& file = m_board.GetSettingFile();
    std::string list;
    // Layers go out 1-based, each as a width-3 number and a comma, and the last comma is dropped.
    // Flags 0 and 2 give "  1,  3".
    for (int layer = 0; layer < LAYER_MAX; ++layer) {
        if (data.input[static_cast<std::size_t>(layer)])
            list += platform::Format("%3d,", layer + 1);
    }
    if (!list.empty())
        list.pop_back();
    std::string body = "INPUT : " + list + " ;\r\n";
    // The layers are written 1-based, so a TABLE layer of -1 (no table) goes out as 0, which the
    // reader accepts.
    body += platform::Format("CODE  : % 3d : %.2f : %.3f : %.3f : %.3f ;\r\n", data.codeLayer + 1,
                             data.code[0], data.code[1], data.code[2], data.code[3]);
    body += platform::Format("TABLE : % 3d : %.2f : %.3f : %.3f ;\r\n", data.tableLayer + 1, data.table[0],
                             data.table[1], data.table[2]);
    // ON is padded to the width of OFF so the columns line up.
    body += platform::Format("ERROR : %s : %s : %.3f ;\r\n", data.error ? "ON " : "OFF",
                             data.errorText.c_str(), data.errorValue);
    for (int n = 0; n < HOLE_ENTRY_MAX; ++n) {
        const tagHOLEENTRY& hole = data.holes[static_cast<std::size_t>(n)];
        // A hole with an empty name is dropped on writing, whatever holeCount says.
        if (hole.name.empty())
            continue;
        body += platform::Format("TD%d : %s : %s : \"%s\" ;\r\n", n + 1, HoleSizeText(hole).c_str(),
                                 (hole.kind & 0x1) ? "TH" : "NTH", hole.name.c_str());
    }
    return settings::Write(file, "HOLE_DATA", body);
}

// --- DRC_CHECK ---

void OutputSections::ReadDrcCheck(tagDRCSET& drc)
{
    CBoardSettingFile& file = m_board.GetSettingFile();
    // The reset means a key missing from the file gets the structure's defaults, not the values
    // drc held before.
    drc = tagDRCSET{};
    settings::ForEachEntry(file, "DRC_CHECK", [&](const std::vector<std::string>& f, int i) {
        if (f.size() < 2)
            return settings::Error(file, i);
        const std::string& key = f[0];
        // A known key with the wrong number of fields falls through to the final else and is
        // reported, the same as an unknown key.
        if (EqualsNoCase(key, "MODE") && f.size() == 3) {
            const int mode = Number(f[1]);
            // Out-of-range values on a well-formed line are not reported; the field just keeps its
            // default. The mode text is kept only when the mode read is 2.
            if (InRange(mode, 0, 2))
                drc.mode = mode;
            if (mode == 2)
                drc.modeText = f[2];
        } else if (EqualsNoCase(key, "SIZE") && f.size() == 2) {
            if (Value(f[1]) >= 0.0)
                drc.size = Value(f[1]);
        } else if (EqualsNoCase(key, "OUTPUT") && f.size() == 4) {
            // The first OUTPUT field can only turn output off (0); any other number leaves the
            // default.
            if (Number(f[1]) == 0)
                drc.output = false;
            if (InRange(Number(f[2]), 1, LAYER_MAX))
                drc.outputLayer = Number(f[2]) - 1;
            // Apertures are stored minus one and must be at least 2, so "2" is stored as 1 and
            // index 0 can never be set from the file.
            if (InRange(Number(f[3]), 2, TURRET_MAX + 1))
                drc.outputAperture = Number(f[3]) - 1;
        } else if (EqualsNoCase(key, "NEGA") && f.size() == 2) {
            if (InRange(Number(f[1]), 0, 2))
                drc.nega = Number(f[1]);
        } else if (EqualsNoCase(key, "ARC") && f.size() == 5) {
            if (Value(f[1]) >= 0.0)
                drc.arc = Value(f[1]);
            drc.arcFlag1 = IsOn(f[2]);
            drc.arcFlag2 = IsOn(f[3]);
            if (InRange(Number(f[4]), 1, TURRET_MAX + 1))
                drc.arcAperture = Number(f[4]) - 1;
        } else if (EqualsNoCase(key, "PINCOUNT") && f.size() == 2) {
            drc.pinCount = IsOn(f[1]);
        } else {
            return settings::Error(file, i);
        }
        return Next::Go;
    });
}

bool OutputSections::WriteDrcCheck(const tagDRCSET& drc)
{
    CBoardSettingFile& file = m_board.GetSettingFile();
    std::string body = platform::Format("MODE : %d : %s ;\r\n", drc.mode, drc.modeText.c_str());
    // The layer and apertures get 1 added back, matching the minus one on reading.
    body += platform::Format("SIZE : %G ;\r\n", drc.size);
    body += platform::Format("OUTPUT: %d : %d : %d ;\r\n", drc.output ? 1 : 0, drc.outputLayer + 1,
                             drc.outputAperture + 1);
    body += platform::Format("NEGA : %d ;\r\n", drc.nega);
    body += platform::Format("ARC : %G : %s : %s : %d ;\r\n", drc.arc, OnOff(drc.arcFlag1),
                             OnOff(drc.arcFlag2), drc.arcAperture + 1);
    body += platform::Format("PINCOUNT : %s ;\r\n", OnOff(drc.pinCount));
    return settings::Write(file, "DRC_CHECK", body);
}

// --- PART_LIST ---

void OutputSections::ReadPartList(tagPARTLISTSET& list)
{
    CBoardSettingFile& file = m_board.GetSettingFile();
    // The folder is saved across the reset, so without an OUTPUT line the list keeps its current
    // folder while every other field returns to the defaults.
    const std::string folder = list.folder;
    list = tagPARTLISTSET{};
    list.folder = folder;
    settings::ForEachEntry(file, "PART_LIST", [&](const std::vector<std::string>& f, int i) {
        if (f.size() < 2)
            return settings::Error(file, i);
        const std::string& key = f[0];
        if (EqualsNoCase(key, "PLACE") && f.size() == 2) {
            // Any non-zero number means placed.
            list.place = Number(f[1]) != 0;
        } else if (EqualsNoCase(key, "ORG_P") && f.size() == 3) {
            list.partOriginX = Value(f[1]);
            list.partOriginY = Value(f[2]);
        } else if (EqualsNoCase(key, "ORG_S") && f.size() == 4) {
            list.sheetOriginX = Value(f[1]);
            list.sheetOriginY = Value(f[2]);
            // The letters are the whole state: a mirror left out ("OFF" leaves out both) is off,
            // so one the user turned off stays off.
            const std::string letters = platform::ToUpperAscii(f[3]);
            list.xFlag = Contains(letters, "X");
            list.yFlag = Contains(letters, "Y");
        } else if (EqualsNoCase(key, "OUTPUT") && f.size() == 2) {
            std::string path = f[1];
            // Leading backslashes are all removed. A trailing one is removed only while
            // LastCharPos puts the last character at the final byte, that is while the backslash
            // is a character of its own and not the end of a longer one.
            while (!path.empty() && path.front() == '\\')
                path.erase(0, 1);
            while (!path.empty() && platform::LastCharPos(path) == path.size() - 1 && path.back() == '\\')
                path.pop_back();
            list.folder = path;
        } else if (EqualsNoCase(key, "OUTPART") && f.size() == 3) {
            // ON anywhere in each field, in any case, counts as on.
            list.outPart1 = Contains(platform::ToUpperAscii(f[1]), "ON");
            list.outPart2 = Contains(platform::ToUpperAscii(f[2]), "ON");
        } else {
            return settings::Error(file, i);
        }
        return Next::Go;
    });
}

bool OutputSections::WritePartList(const tagPARTLISTSET& list)
{
    CBoardSettingFile& file = m_board.GetSettingFile();
    std::string body = platform::Format("PLACE : %d ;\r\n", list.place ? 1 : 0);
    body += platform::Format("ORG_P : %.3f : %.3f ;\r\n", list.partOriginX, list.partOriginY);
    // Written as X, Y, XY or OFF. The reader looks only for the letters, so OFF turns both mirrors
    // off.
    const char* letters = list.xFlag ? (list.yFlag ? "XY" : "X") : (list.yFlag ? "Y" : "OFF");
    body += platform::Format("ORG_S : %.3f : %.3f : %s ;\r\n", list.sheetOriginX, list.sheetOriginY, letters);
    body += platform::Format("OUTPUT : \"%s\" ;\r\n", list.folder.c_str());
    body += std::string("OUTPART : ") + OnOff(list.outPart1) + (list.outPart2 ? ": ON ;\r\n" : ": OFF ;\r\n");
    return settings::Write(file, "PART_LIST", body);
}

// --- Print page ---

void OutputSections::LoadPrintSettings()
{
    // The read starts from the board's current values, so paper fields missing from the file keep
    // what the board has. The sheet size is read again before the page is worked out from the
    // board's user origin.
    tagPRINTSET print = m_board.GetPrintValues();
    ReadPrintSettings(print);
    m_board.SetPrintValues(print);
    m_tables.ReadSheetSize();
    // The rectangles are cleared first, so they stay empty when there is no printer host, no
    // default page or a zero resolution.
    m_state.SetPrintPage(CDRect(), CDRect());
    if (PrinterHost* host = m_printer.Get()) {
        if (std::optional<PrinterPage> page = host->GetDefaultPrinterPage(print.portrait, print.paperCode);
            page && page->dpiX > 0 && page->dpiY > 0) {
            // Device pixels to millimetres; the paper's own coordinates run from the printable
            // area's lower-left corner upward, as the board is printed.
            const double mmX = 25.4 / page->dpiX;
            const double mmY = 25.4 / page->dpiY;
            const double printableW = page->printableWidth * mmX;
            const double printableH = page->printableHeight * mmY;
            const double offX = page->offsetX * mmX;
            const double offTop = page->offsetY * mmY;
            // A zero or negative print scale is treated as 1, which keeps the division in toBoard
            // finite and the right way round.
            const double scale = print.scale > 0.0 ? print.scale : 1.0;
            // The board is printed at the print scale about the user origin, moved by the print
            // offsets: a paper point p shows board point origin + (p - offset - origin) / scale.
            const CDPoint origin = m_board.GetUserOrigin();
            auto toBoard = [&](double paperX, double paperY) {
                return CDPoint(origin.x + (paperX - print.a[0] - origin.x) / scale,
                               origin.y + (paperY - print.a[1] - origin.y) / scale);
            };
            // With the origin at (0, 0), A = (10, 5) and scale 2, the paper point (0, 0) maps to
            // board point (-5, -2.5).
            const CDPoint p0 = toBoard(0.0, 0.0);
            const CDPoint p1 = toBoard(printableW, printableH);
            // The whole sheet runs from -offX to its width minus offX across. Upward, its top edge
            // is the printable top plus the top offset, and its bottom is that top less the page
            // height.
            const CDPoint q0 = toBoard(-offX, printableH + offTop - page->pageHeight * mmY);
            const CDPoint q1 = toBoard(page->pageWidth * mmX - offX, printableH + offTop);
            // The whole sheet is passed first and the printable area second, both in board
            // coordinates.
            m_state.SetPrintPage(CDRect(q0.x, q0.y, q1.x, q1.y), CDRect(p0.x, p0.y, p1.x, p1.y));
        }
        // The views are repainted whenever a printer host exists, even if no page could be had and
        // the rectangles stayed empty.
        if (BoardViewsHost* views = m_views.Get())
            views->UpdateAllViews(UpdateHint::RepaintAll, nullptr, nullptr);
    }
}
