// The board's CAM code tables: which D codes stand for which turret and how much each turret is
// used, the drill tools with their codes and hits, and the D-code strokes that CAM input uses to
// draw rectangular and oblong flashes with square and round turrets. The tables live with the
// board and are rebuilt by every CAM run; they are never saved.

#include "document/cam/CamTables.h"

#include "document/NumberText.h"
#include "document/board/Board.h"
#include "document/cam/CamRunTables.h"
#include "document/holes/HoleList.h"

#include "model/cam/CamUsage.h"
#include "model/cam/MacroExpression.h"
#include "model/cam/SizeMatch.h"
#include "model/items/Hole.h"
#include "model/sheet/DrillHoles.h"
#include "platform/Archive.h"
#include "platform/Cp932.h"
#include "platform/J.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

namespace {

constexpr int kFirstDCode = 10;
constexpr int kLastDCode = 9999; // D codes a reading knows
constexpr int kMaxToolNumber = 999;
constexpr int kThroughHole = 0x1;
constexpr int kLongHole = 0x10;
constexpr int kShapeCircle = 0;
constexpr int kShapeSquare = 1;
constexpr int kShapeDonut = 2;
constexpr int kShapeThermal = 3;
constexpr double kInch = 25.4;

bool IsFieldSeparator(char c)
{
    return c == ' ' || c == ',' || c == '\t';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

void TrimLeft(std::string& s, bool (*drop)(char))
{
    std::size_t at = 0;
    while (at < s.size() && drop(s[at]))
        ++at;
    s.erase(0, at);
}

void TrimRight(std::string& s)
{
    while (!s.empty() && IsBlank(s.back()))
        s.pop_back();
}

std::size_t FindSeparator(const std::string& s, std::size_t from)
{
    for (std::size_t i = from; i < s.size(); ++i)
        if (IsFieldSeparator(s[i]))
            return i;
    return std::string::npos;
}

// The three fields of a list-file line (after the comment and the blanks are gone).
struct ListFields
{
    std::string first, second, third;
};

ListFields SplitListLine(const std::string& line)
{
    ListFields f;
    const std::size_t sep = FindSeparator(line, 0);
    f.first = line.substr(0, sep);
    TrimRight(f.first);
    if (sep == std::string::npos)
        return f;
    f.second = line.substr(sep + 1);
    TrimLeft(f.second, IsFieldSeparator);
    const std::size_t next = f.second.empty() ? std::string::npos : FindSeparator(f.second, 1);
    if (next != std::string::npos) {
        f.third = f.second.substr(next + 1);
        TrimLeft(f.third, IsFieldSeparator);
    }
    return f;
}

// The D code of a list field: the number right after its "D"; false when no digit follows.
bool DCodeIn(const std::string& field, int& dcode)
{
    const std::size_t d = field.find('D');
    if (d == std::string::npos || d + 1 >= field.size() ||
        !std::isdigit(static_cast<unsigned char>(field[d + 1])))
        return false;
    dcode = platform::Atoi(std::string_view(field).substr(d + 1));
    return true;
}

// Whether the field begins with a whole number (a turret number) standing alone.
bool StartsWithInteger(const std::string& field)
{
    std::size_t at = field.empty() || (field[0] != '-' && field[0] != '+') ? 0 : 1;
    const std::size_t first = at;
    while (at < field.size() && std::isdigit(static_cast<unsigned char>(field[at])))
        ++at;
    return at > first && (at == field.size() || IsFieldSeparator(field[at]));
}

// The units an aperture list may state in words.
enum ListUnit
{
    kUnitNone,
    kUnitMil,
    kUnitInch,
    kUnitMm
};

ListUnit UnitWord(std::string_view word)
{
    if (word == "MIL" || word == "MILS" || word == "THOU")
        return kUnitMil;
    if (word == "INCH" || word == "INCHES" || word == "IN")
        return kUnitInch;
    if (word == "MM" || word == "MILLIMETER" || word == "MILLIMETERS" || word == "MILLIMETRE" ||
        word == "MILLIMETRES" || word == "METRIC")
        return kUnitMm;
    return kUnitNone;
}

// The shape a word of an aperture list names: 'C' circle, 'S' square, 'R' rectangle, 'O' oblong,
// 'A' annulus, 'T' thermal; 0 for another word. A draw aperture is round.
char ShapeWord(std::string_view word)
{
    static constexpr std::pair<std::string_view, char> kWords[] = {
        {"ROUND", 'C'},    {"CIRCLE", 'C'},  {"CIRCULAR", 'C'},  {"CIRC", 'C'},        {"DRAW", 'C'},
        {"SQUARE", 'S'},   {"SQ", 'S'},      {"RECTANGLE", 'R'}, {"RECTANGULAR", 'R'}, {"RECT", 'R'},
        {"OBLONG", 'O'},   {"OVAL", 'O'},    {"OBROUND", 'O'},   {"ANNULUS", 'A'},     {"DONUT", 'A'},
        {"DOUGHNUT", 'A'}, {"THERMAL", 'T'},
    };
    for (const auto& [name, shape] : kWords)
        if (word == name)
            return shape;
    return 0;
}

// A size field: digits with at most one point, nothing else.
bool ReadSize(std::string_view token, double& value)
{
    bool digits = false;
    bool point = false;
    for (const char c : token) {
        if (std::isdigit(static_cast<unsigned char>(c)))
            digits = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    if (!digits)
        return false;
    value = platform::Atof(std::string(token));
    return std::isfinite(value);
}

// A number of an aperture list row, with a unit of its last printed digit (how far the value
// may lie from what it stands for).
struct ListNumber
{
    double value = 0.0;
    double step = 1.0;
};

ListNumber ListNumberOf(std::string_view token, double value)
{
    ListNumber n{value, 1.0};
    const std::size_t point = token.find('.');
    if (point != std::string_view::npos)
        n.step = std::pow(10.0, -static_cast<double>(token.size() - point - 1));
    return n;
}

// Lists that give each size twice, in two units, give it first in one of these and then in the
// other.
struct UnitConversion
{
    ListUnit from;
    ListUnit to;
    double factor;
};

constexpr UnitConversion kConversions[] = {
    {kUnitMil, kUnitMm, kInch / 1000.0},
    {kUnitInch, kUnitMm, kInch},
    {kUnitMm, kUnitMil, 1000.0 / kInch},
    {kUnitMm, kUnitInch, 1.0 / kInch},
};

// For each number of a row (zeros left out), the index of the later number that is the same size
// converted, -1 for none, or -2 for a number that is itself such a conversion. Each size pairs
// with the first later number that matches it within the printed digits, so that sizes given
// side by side ("24.00 0.610") and all sizes in one unit before all in the other ("60 X 20
// 1.524 X 0.508") both pair.
std::vector<int> ConvertedSizes(const std::vector<ListNumber>& numbers, double factor)
{
    std::vector<int> partner(numbers.size(), -1);
    for (std::size_t j = 1; j < numbers.size(); ++j) {
        for (std::size_t i = 0; i < j; ++i) {
            if (partner[i] != -1)
                continue;
            const double expected = numbers[i].value * factor;
            const double tolerance = 0.5 * numbers[j].step + 0.5 * numbers[i].step * factor + 1e-9;
            if (std::fabs(numbers[j].value - expected) <= tolerance) {
                partner[i] = static_cast<int>(j);
                partner[j] = -2;
                break;
            }
        }
    }
    return partner;
}

// The words of a list line: separated by blanks, commas and tabs, and "AxB" sizes split at the X.
std::vector<std::string_view> ListTokens(std::string_view line)
{
    std::vector<std::string_view> tokens;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (IsFieldSeparator(line[at]) || line[at] == '\r' || line[at] == '\n'))
            ++at;
        std::size_t end = at;
        while (end < line.size() && !IsFieldSeparator(line[end]) && line[end] != '\r' && line[end] != '\n')
            ++end;
        if (end == at)
            break;
        const std::string_view token = line.substr(at, end - at);
        const std::size_t x = token.find('X');
        double a = 0.0;
        double b = 0.0;
        if (x != std::string_view::npos && ReadSize(token.substr(0, x), a) &&
            ReadSize(token.substr(x + 1), b)) {
            tokens.push_back(token.substr(0, x));
            tokens.push_back(token.substr(x + 1));
        } else {
            tokens.push_back(token);
        }
        at = end;
    }
    return tokens;
}

// A line for a message: at most 60 bytes, cut between characters.
std::string ShortLine(std::string_view line)
{
    constexpr std::size_t kMost = 60;
    std::size_t end = 0;
    while (end < line.size()) {
        const std::size_t width = platform::CharAt(line, end).width;
        if (end + width > kMost)
            return std::string(line.substr(0, end)) + "...";
        end += width;
    }
    return std::string(line);
}

constexpr int kReportedListLines = 20; // unreadable lines named one by one; the rest counted

} // namespace

// The output run's copies of the tables take them whole.
static_assert(CamTables::APERTURE_MAX == CamRunTables::APERTURES);
static_assert(HoleList::TOOL_TABLE_MAX == CamRunTables::TOOLS);

// The rows of a list of D codes with shapes and sizes, read before their units are known.
struct CamTables::ApertureRows
{
    struct Row
    {
        int dcode = 0;
        char shape = 0;
        std::vector<ListNumber> numbers; // in the order written, zeros left out
        ListUnit unit = kUnitNone;       // stated on the line
    };
    std::vector<Row> rows;
    ListUnit unit = kUnitNone; // stated in a heading
};

CamTables::CamTables(Board& board, HoleList& holes) : m_board(board), m_holes(holes) {}

void CamTables::Restore(const Saved& saved)
{
    m_apertures = saved.apertures;
    m_dStrokes = saved.strokes;
    m_readDCodes = saved.readDCodes;
}

void CamTables::CamMessage(const std::string& text)
{
    if (m_pCamMessages)
        m_pCamMessages->push_back(text);
    else
        AfxMessageBox(text, MB_OK);
}

void CamTables::ClearCamTables()
{
    m_apertures.fill(tagDCODE{});
    m_readDCodes.clear();
    m_holes.GetTCodeTable().fill(tagTCODE{});
    m_holes.SetTCodeCount(0);
}

void CamTables::ClearDCodeLists()
{
    m_readDCodes.clear();
    for (tagDCODE& entry : m_apertures) {
        entry.codeCount = 0;
        entry.dcodes.fill(0);
    }
}

void CamTables::ResetDCodeStrokes()
{
    m_dStrokes.clear();
}

void CamTables::KeepReadDCode(int turret, int dcode)
{
    if (turret < 0 || turret >= APERTURE_MAX)
        return;
    // A code given twice keeps the lowest of its turrets, as the lists were searched.
    const auto [at, added] = m_readDCodes.emplace(dcode, turret);
    if (!added && turret < at->second)
        at->second = turret;
    tagDCODE& entry = m_apertures[static_cast<std::size_t>(turret)];
    const auto end = entry.dcodes.begin() + entry.codeCount;
    if (entry.codeCount < entry.dcodes.size() && std::find(entry.dcodes.begin(), end, dcode) == end)
        entry.dcodes[entry.codeCount++] = static_cast<std::uint16_t>(dcode);
}

bool CamTables::AddTurretDCode(int turret, int dcode)
{
    if (turret < 0 || turret >= APERTURE_MAX)
        return false;
    tagDCODE& entry = m_apertures[static_cast<std::size_t>(turret)];
    if (entry.codeCount >= entry.dcodes.size()) {
        CamMessage(platform::Format(_J("Dコード %d は範囲外です").c_str(), dcode));
        return false;
    }
    entry.dcodes[entry.codeCount++] = static_cast<std::uint16_t>(dcode);
    return true;
}

tagDSTROKE CamTables::GetDCodeStroke(int dcode)
{
    const auto found = m_dStrokes.find(dcode);
    return found == m_dStrokes.end() ? tagDSTROKE{} : found->second;
}

tagTCODE CamTables::GetToolEntry(int index)
{
    if (index < 0 || index >= HoleList::TOOL_TABLE_MAX)
        return tagTCODE{};
    return m_holes.GetTCodeTable()[static_cast<std::size_t>(index)];
}

int CamTables::FindTurretByDCode(int dcode)
{
    if (const auto read = m_readDCodes.find(dcode); read != m_readDCodes.end())
        return read->second;
    for (int turret = 0; turret < APERTURE_MAX; ++turret) {
        const tagDCODE& entry = m_apertures[static_cast<std::size_t>(turret)];
        for (int i = 0; i < entry.codeCount; ++i)
            if (entry.dcodes[static_cast<std::size_t>(i)] == dcode)
                return turret;
    }
    return -1;
}

double CamTables::GetTCodeSize(int tcode)
{
    for (const tagTCODE& tool : m_holes.GetTCodeTable()) {
        if (tool.toolCode[0] == '\0')
            continue;
        if (platform::Atoi(std::string_view(tool.toolCode.data() + 1)) == tcode)
            return tool.diameter;
    }
    return 0.0;
}

int CamTables::FindTCode(CHole* hole, bool quiet)
{
    if (!hole)
        return 0;
    std::string missing;
    const int tool = FindToolIn(m_holes.GetTCodeTable(), hole->GetType(), hole->GetHoleDia(),
                                hole->GetHoleWidth(), quiet ? nullptr : &missing);
    if (!missing.empty())
        CamMessage(missing);
    return tool;
}

int CamTables::GetTurretDCode(int turret)
{
    return TurretDCodeIn(m_apertures, turret);
}

bool CamTables::ReadApertureRow(const std::string& line, ApertureRows& rows)
{
    const std::vector<std::string_view> tokens = ListTokens(line);
    ApertureRows::Row row;
    bool dcode = false;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string_view token = tokens[i];
        double size = 0.0;
        if (!dcode && token.size() > 1 && token[0] == 'D' && ReadSize(token.substr(1), size) &&
            token.find('.') == std::string_view::npos) {
            row.dcode = platform::Atoi(token.substr(1));
            dcode = true;
        } else if (!dcode && i == 0 && ReadSize(token, size) && token.find('.') == std::string_view::npos) {
            row.dcode = platform::Atoi(token); // a list of columns: the D code's number first
            dcode = true;
        } else if (ReadSize(token, size)) {
            // Zero columns (a second size a round or square aperture has not, a rotation of
            // none) are no sizes.
            if (size > 0.0)
                row.numbers.push_back(ListNumberOf(token, size));
        } else if (const char shape = ShapeWord(token); shape != 0 && (row.shape == 0 || row.shape == 'C')) {
            row.shape = shape; // a shape word before "draw" or after it decides
        } else if (const ListUnit unit = UnitWord(token); unit != kUnitNone) {
            row.unit = unit;
        }
    }
    if (!dcode && (row.shape == 0 || row.numbers.empty())) {
        // No aperture is defined: a heading, a title or a comment, whatever numbers it holds (a
        // version, a date) when it names no shape. Its words may say the unit of the sizes below.
        if (row.unit != kUnitNone)
            rows.unit = row.unit;
        return true;
    }
    if (!dcode || row.shape == 0 || row.numbers.empty())
        return false;
    rows.rows.push_back(std::move(row));
    return true;
}

void CamTables::AssignApertureRows(const ApertureRows& table, const tagGERBAR* g)
{
    // A list that gives its sizes twice, in two units: the conversion that pairs the first size
    // of most of its rows. Its sizes are then taken in millimetres, which match turrets of
    // millimetre sizes exactly; numbers of a row that pair with none are no sizes (a rotation).
    const UnitConversion* twice = nullptr;
    std::size_t mostPaired = 0;
    for (const UnitConversion& conversion : kConversions) {
        std::size_t paired = 0;
        for (const ApertureRows::Row& row : table.rows)
            paired += ConvertedSizes(row.numbers, conversion.factor)[0] >= 0 ? 1 : 0;
        if (paired * 2 > table.rows.size() && paired > mostPaired) {
            mostPaired = paired;
            twice = &conversion;
        }
    }
    // A row's sizes and their unit, where it is known.
    const auto sizesOf = [&table, twice](const ApertureRows::Row& row, ListUnit& unit) {
        unit = row.unit != kUnitNone ? row.unit : table.unit;
        std::vector<double> sizes;
        if (twice) {
            const std::vector<int> partner = ConvertedSizes(row.numbers, twice->factor);
            for (std::size_t i = 0; i < partner.size(); ++i)
                if (partner[i] >= 0)
                    sizes.push_back(twice->to == kUnitMm
                                        ? row.numbers[static_cast<std::size_t>(partner[i])].value
                                        : row.numbers[i].value);
            if (!sizes.empty()) {
                unit = kUnitMm;
                return sizes;
            }
            if (unit == kUnitNone)
                unit = twice->from;
        }
        for (const ListNumber& n : row.numbers)
            sizes.push_back(n.value);
        return sizes;
    };
    // Where neither the line nor a heading says, the unit is the reading's; in inches a list
    // with a size above an inch, which no aperture has, counts in mils.
    const bool inch = g && g->metric == 0;
    bool mils = false;
    for (const ApertureRows::Row& row : table.rows) {
        ListUnit unit = kUnitNone;
        const std::vector<double> sizes = sizesOf(row, unit);
        if (unit == kUnitNone)
            mils = mils || (inch && *std::max_element(sizes.begin(), sizes.end()) > 1.0);
    }
    tagGERBAR millimetres = g ? *g : tagGERBAR{};
    millimetres.metric = 1;
    for (const ApertureRows::Row& row : table.rows) {
        if (row.dcode < kFirstDCode || row.dcode > kLastDCode) {
            CamMessage(platform::Format(_J("Dコード %d は範囲外です").c_str(), row.dcode));
            continue;
        }
        ListUnit unit = kUnitNone;
        const std::vector<double> sizes = sizesOf(row, unit);
        if (unit == kUnitNone)
            unit = !inch ? kUnitMm : mils ? kUnitMil : kUnitInch;
        const double factor = unit == kUnitMil ? kInch / 1000.0 : unit == kUnitInch ? kInch : 1.0;
        // A round or square aperture has one size; further numbers are not its sides.
        const double a = sizes[0] * factor;
        const double b = sizes.size() > 1 ? sizes[1] * factor : 0.0;
        const auto size = [](double v) { return platform::Format("%.6g", v); };
        const std::string d = "D" + std::to_string(row.dcode);
        std::string def;
        switch (row.shape) {
        case 'S':
            def = d + "R," + size(a) + "X" + size(a);
            break;
        case 'R':
            def = d + "R," + size(a) + "X" + size(b > 0.0 ? b : a);
            break;
        case 'O':
            def = b > 0.0 && !SameSize(a, b) ? d + "O," + size(a) + "X" + size(b)
                                                                    : d + "C," + size(a);
            break;
        case 'A':
            def = b > 0.0 ? d + "C," + size(a) + "X" + size(b) : d + "C," + size(a);
            break;
        case 'T':
            if (ThermalTurret(d + "," + size(a) + "X" + size(b), row.dcode, a, b) < 0)
                CamMessage(size(a) + "X" + size(b) + _J("タレットが見つかりません。"));
            continue;
        default:
            def = d + "C," + size(a);
            break;
        }
        AssignApertureTurret(def, std::vector<std::string>{}, &millimetres);
    }
}

void CamTables::ReadCodeTable(CArchive& file, bool photo, const tagGERBAR* g)
{
    ClearCamTables();
    ApertureRows table;
    int lineNumber = 0;
    int unreadable = 0;
    std::string line;
    while (file.ReadString(line)) {
        ++lineNumber;
        TrimLeft(line, IsBlank);
        TrimRight(line);
        const std::string written = line; // as the file has it, for a message
        line = platform::ToUpperAscii(line);
        const std::size_t hash = platform::FindByte(line, '#');
        if (hash != std::string::npos)
            line.erase(hash);
        TrimRight(line);
        if (line.empty())
            continue;
        const ListFields f = SplitListLine(line);
        if (photo) {
            int dcode = 0;
            int turret = 0;
            if (DCodeIn(f.first, dcode) && StartsWithInteger(f.second)) {
                turret = platform::Atoi(f.second);
            } else if (DCodeIn(f.second, dcode) && StartsWithInteger(f.first)) {
                turret = platform::Atoi(f.first);
            } else {
                // Not a turret and its D code: a row of D code, shape and sizes, a heading, or a
                // line no list holds.
                if (!ReadApertureRow(line, table) && ++unreadable <= kReportedListLines)
                    CamMessage(platform::Format(_J("アパーチャリストの %d 行目を読めません: %s").c_str(),
                                                lineNumber, ShortLine(written).c_str()));
                continue;
            }
            if (dcode < kFirstDCode || dcode > kLastDCode)
                CamMessage(platform::Format(_J("Dコード %d は範囲外です").c_str(), dcode));
            else if (turret < 0 || turret >= APERTURE_MAX)
                CamMessage(platform::Format(_J("タレット番号 %d は範囲外です").c_str(), turret));
            else
                KeepReadDCode(turret, dcode);
            continue;
        }
        if (f.first.size() < 2 || f.first.size() > 4 || (f.first[0] != 'T' && f.first[0] != 'D'))
            continue;
        // A word such as "TOOL" on a line without a number is a heading, not a tool.
        if (!std::isdigit(static_cast<unsigned char>(f.first[1])) &&
            line.find_first_of("0123456789") == std::string::npos)
            continue;
        const int number = platform::Atoi(std::string_view(f.first).substr(1));
        const int toolCount = m_holes.GetTCodeCount();
        if (number < 1 || number > kMaxToolNumber || toolCount >= HoleList::TOOL_TABLE_MAX) {
            CamMessage(platform::Format(_J("Tコード %d は範囲外です").c_str(), number));
            continue;
        }
        m_holes.SetTCodeCount(toolCount + 1);
        tagTCODE& tool = m_holes.GetTCodeTable()[static_cast<std::size_t>(toolCount)];
        tool = tagTCODE{};
        std::snprintf(tool.toolCode.data(), tool.toolCode.size(), "%s", f.first.c_str());
        tool.diameter = platform::Atof(f.second);
        tool.holeType = kThroughHole;
        if (f.third.find("LNTH") != std::string::npos)
            tool.holeType = kLongHole;
        else if (f.third.find("LTH") != std::string::npos)
            tool.holeType = kLongHole | kThroughHole;
        else if (f.third.find("NTH") != std::string::npos)
            tool.holeType = 0;
    }
    if (unreadable > kReportedListLines)
        CamMessage(platform::Format(_J("ほかに読めない行が %d 行あります").c_str(),
                                    unreadable - kReportedListLines));
    AssignApertureRows(table, g);
}
CSheet* CamTables::GetCamOutputSheet(int layer)
{
    CSheet* selection = m_board.GetSelectionSheet(layer);
    if (selection && selection->GetCount(0) > 0)
        return selection;
    return m_board.GetBoardSheet(layer);
}

void CamTables::CountApertures(const int* layers, bool clear)
{
    if (clear) {
        for (tagDCODE& entry : m_apertures) {
            entry.drawCount = 0;
            entry.flashCount = 0;
            entry.drawnLength = 0.0;
        }
    }
    for (const int* layer = layers; layer && *layer >= 0; ++layer) {
        if (*layer >= LAYER_MAX)
            continue;
        if (CSheet* sheet = GetCamOutputSheet(*layer))
            CamUsage(*sheet).CheckTurret(m_apertures.data());
    }
}

void CamTables::CollectTools(const int* layers, int holeKind, bool clear)
{
    if (clear) {
        CollectTools(std::vector<const int*>{layers}, holeKind);
        return;
    }
    AddTools(layers, holeKind);
}

void CamTables::CollectTools(const std::vector<const int*>& lists, int holeKind)
{
    // The holes' plated marks are kept right by every step: the tools are told apart by them.
    m_holes.GetTCodeTable().fill(tagTCODE{});
    m_holes.SetTCodeCount(0);
    for (const int* layers : lists)
        AddTools(layers, holeKind);
}

void CamTables::AddTools(const int* layers, int holeKind)
{
    auto& tools = m_holes.GetTCodeTable();
    int toolCount = m_holes.GetTCodeCount();
    for (const int* layer = layers; layer && *layer >= 0; ++layer) {
        if (*layer >= LAYER_MAX)
            continue;
        if (CSheet* sheet = m_board.GetBoardSheet(*layer))
            CamUsage(*sheet).CheckHole(tools.data(), holeKind, &toolCount);
    }
    m_holes.SetTCodeCount(toolCount);
    if (m_board.GetLayerStack().wireCount < 2)
        for (tagTCODE& tool : tools)
            tool.holeType &= ~kThroughHole;
}

void CamTables::CountToolHits(CSheet& sheet)
{
    std::vector<CHole*> holes;
    for (POSITION pos = sheet.GetFirstHolePos(); pos;)
        holes.push_back(sheet.GetNextHole(pos));
    std::vector<DrillHit> hits;
    TakeDrillHits(holes, hits);
    m_holes.CountToolHits(hits);
}

int CamTables::AssignApertureTurret(const std::string& def, const std::vector<std::string>& macros,
                                    tagGERBAR* g)
{
    if (def.empty() || def[0] != 'D')
        return -1;
    const bool inch = g && g->metric == 0;
    const double unit = inch ? kInch : 1.0;
    const std::size_t comma = def.find(',');
    auto turretAt = [this](int t) { return m_board.Turret(t); };
    // The turret of a shape at the least distance (the first on ties); -1 when the shape has none.
    auto nearest = [&turretAt](int shape, auto distance, double& bestGap) {
        int best = -1;
        bestGap = std::numeric_limits<double>::max();
        for (int t = 0; t < APERTURE_MAX; ++t) {
            const tagTURRET turret = turretAt(t);
            // Unused entries have size 0: no aperture is made of them.
            if (turret.shape != shape || !(turret.size1 > 0.0))
                continue;
            const double gap = distance(turret);
            if (gap < bestGap) {
                bestGap = gap;
                best = t;
            }
        }
        return best;
    };

    if (comma != std::string::npos) {
        const int dcode = platform::Atoi(std::string_view(def).substr(1, comma - 1));
        // The standard shapes are one letter after the D code; a longer name before the comma is
        // a macro with parameters, whatever letter it ends in.
        std::size_t digits = 1;
        while (digits < comma && std::isdigit(static_cast<unsigned char>(def[digits])))
            ++digits;
        const char letter = comma == digits + 1 ? def[comma - 1] : '\0';
        int shape = -1;
        bool twoSizes = false;
        if (letter == 'C') {
            shape = def.find('X') != std::string::npos ? kShapeDonut : kShapeCircle;
            twoSizes = shape == kShapeDonut;
        } else if (letter == 'R') {
            shape = kShapeSquare;
            twoSizes = true;
        } else if (letter == 'O') {
            shape = kShapeCircle;
            twoSizes = true;
        }
        if (shape < 0 || dcode < kFirstDCode)
            return -1;
        const std::string sizes = def.substr(comma + 1);
        double a = 0.0;
        double b = 0.0;
        if (twoSizes) {
            if (platform::Scan(sizes.c_str(), "%lfX%lf", &a, &b) < 1)
                a = 0.0;
        } else {
            platform::Scan(sizes.c_str(), "%lf", &a);
        }
        a *= unit;
        b *= unit;

        auto announce = [&](int turret, double size, bool exact) {
            if (!exact)
                CamMessage(platform::Format(_J("%s にタレット%d(%f)を使用しました").c_str(), def.c_str(),
                                            turret, size));
        };

        if ((letter == 'R' || letter == 'O') && b > 0.0) {
            // A rectangle or oblong is flashed as a stroke of the square or round turret that
            // fits its smaller side.
            const double side = std::min(a, b);
            double bestGap = 0.0;
            const int best = nearest(
                shape, [side](const tagTURRET& t) { return std::fabs(t.size1 - side); }, bestGap);
            if (best < 0) {
                CamMessage(sizes + _J("タレットが見つかりません。"));
                return -1;
            }
            const double size = turretAt(best).size1;
            double factor = g && g->divisor > 0.0 ? g->divisor : 0.0;
            if (factor <= 0.0)
                factor = g && g->outputFactor > 0.0 ? g->outputFactor : 1000.0;
            const double ia = std::trunc(a * factor);
            const double ib = std::trunc(b * factor);
            if (dcode < DCODE_MAX) {
                if (ia < ib)
                    m_dStrokes[dcode] = tagDSTROKE{best, 2, (b - size) * 0.5};
                else if (ib < ia)
                    m_dStrokes[dcode] = tagDSTROKE{best, 1, (a - size) * 0.5};
            }
            KeepReadDCode(best, dcode);
            announce(best, size, bestGap <= kSizeTolerance);
            return best;
        }

        double bestGap = 0.0;
        const int best = nearest(
            shape, [a, b](const tagTURRET& t) { return std::fabs(t.size1 - a) + std::fabs(t.size2 - b); },
            bestGap);
        if (best < 0) {
            CamMessage(sizes + _J("タレットが見つかりません。"));
            return -1;
        }
        KeepReadDCode(best, dcode);
        announce(best, turretAt(best).size1, bestGap <= kSizeTolerance);
        return best;
    }

    // A macro aperture: "D<digits><name>".
    std::size_t run = 1;
    while (run < def.size() && (def[run] == 'D' || std::isdigit(static_cast<unsigned char>(def[run]))))
        ++run;
    std::size_t codeEnd = run;
    if (codeEnd > 1 && def[codeEnd - 1] == 'D')
        --codeEnd;
    const int dcode = platform::Atoi(std::string_view(def).substr(1, codeEnd - 1));
    const std::string name = def.substr(codeEnd);
    for (const std::string& macro : macros) {
        // The macro of that name (not another whose name holds it).
        if (macro.size() <= name.size() || macro.compare(0, name.size(), name) != 0 ||
            macro[name.size()] != ',')
            continue;
        const std::size_t body = name.size() + 1;
        if (macro.compare(body, 6, "7,0,0,") != 0)
            return -1;
        // Outer and inner diameters, which may be expressions; one that cannot be evaluated
        // leaves the macro to the reading, which says so.
        const std::string_view fields =
            std::string_view(macro).substr(body + 6, macro.find('*', body) - body - 6);
        const std::size_t comma = fields.find(',');
        const MacroExpression::Variables none;
        const MacroExpression::Result outer = MacroExpression::Evaluate(fields.substr(0, comma), none);
        const MacroExpression::Result inner =
            MacroExpression::Evaluate(comma == std::string_view::npos
                                          ? std::string_view()
                                          : fields.substr(comma + 1, fields.find(',', comma + 1) - comma - 1),
                                      none);
        if (outer.error != MacroExpression::kNone || inner.error != MacroExpression::kNone)
            return -1;
        return ThermalTurret(def, dcode, outer.value * unit, inner.value * unit);
    }
    return -1;
}

int CamTables::ThermalTurret(const std::string& def, int dcode, double outer, double inner)
{
    int best = -1;
    double bestGap = std::numeric_limits<double>::max();
    for (int t = 0; t < APERTURE_MAX; ++t) {
        const tagTURRET turret = m_board.Turret(t);
        if (turret.shape != kShapeThermal || !(turret.size1 > 0.0))
            continue;
        const double gap = std::fabs(turret.size2 - inner) + std::fabs(turret.size1 - outer);
        if (gap < bestGap) {
            bestGap = gap;
            best = t;
        }
    }
    if (best < 0)
        return -1;
    KeepReadDCode(best, dcode);
    if (bestGap > kSizeTolerance)
        CamMessage(platform::Format(_J("%s にタレット%dを使用しました").c_str(), def.c_str(), best));
    return best;
}
