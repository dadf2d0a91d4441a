#include "model/items/Text.h"
#include "model/startup/Startup.h"
#include "platform/J.h"
#include "platform/Profile.h"

#include "model/geometry/Angles.h"
#include "model/geometry/Geometry.h"
#include "model/items/Line.h"
#include "model/items/RecordSupport.h"
#include "model/items/TextConvert.h"
#include "model/services/DocumentServices.h"
#include "model/services/ItemDialogs.h"
#include "model/sheet/Sheet.h"
#include "model/text/TrueTypeFont.h"
#include "platform/Archive.h"
#include "platform/Cp932.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// The text-size table has entries 0..16; any other number is taken as "none".
constexpr int kTextSizeEntries = 17;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Whether the default Japanese face is needed: a double-byte lead byte, or a half-width katakana
// or punctuation byte, anywhere in the string.
bool NeedsJapaneseFace(const std::string& s)
{
    return std::any_of(s.begin(), s.end(),
                       [](char c) { return platform::IsLeadByte(c) || platform::IsHalfWidthKana(c); });
}

// Whether the text dialog handed back what it was given: OK pressed with nothing changed. Numbers
// come back through the dialog's fields, so they are compared as those fields hold them.
bool SameChoices(const TextDialogData& given, const TextDialogData& taken)
{
    constexpr double kFieldTolerance = 1e-6;
    const auto near = [](double a, double b) { return std::fabs(a - b) <= kFieldTolerance; };
    return given.text == taken.text && given.displayed == taken.displayed && given.printable == taken.printable &&
           near(given.angleDeg, taken.angleDeg) && given.mirror == taken.mirror && near(given.x, taken.x) &&
           near(given.y, taken.y) && given.turret == taken.turret && near(given.ttSize, taken.ttSize) &&
           near(given.strokeHeight, taken.strokeHeight) && near(given.strokeWidth, taken.strokeWidth) &&
           near(given.strokeSpace, taken.strokeSpace) && given.sizeTable == taken.sizeTable &&
           given.hAlign == taken.hAlign && given.vAlign == taken.vAlign && given.ownFont == taken.ownFont &&
           given.logFont == taken.logFont && given.fontKind == taken.fontKind && given.frame == taken.frame &&
           near(given.frameDistance, taken.frameDistance);
}

} // namespace

CText::CText() : CItemBase(KIND_TEXT)
{
    m_nType = TEXT_ORG_BOTTOM_LEFT;
}

CText::CText(const CText& other) : CItemBase(other)
{
    m_ptPoint = other.m_ptPoint;
    m_strText = other.m_strText;
    m_nSize = other.m_nSize;
    m_font = other.m_font;
}

CText::CText(const std::string& string, const CDPoint& position, int turret) : CItemBase(KIND_TEXT)
{
    m_nType = TEXT_ORG_BOTTOM_LEFT;
    m_ptPoint = position;
    if (turret != 0) {
        SetTurretNo(turret, false);
        m_nType |= TEXT_STROKE;
    }
    m_nSize = 50;
    SetName(string);
    m_font = LOGFONTA();
}

CText::CText(const char* line) : CItemBase(KIND_TEXT)
{
    m_nType = TEXT_ORG_BOTTOM_LEFT;
    SetName(line);
}

CText::~CText() = default;

CText& CText::operator=(const CText& other)
{
    if (this == &other)
        return *this;
    CItemBase::operator=(other);
    m_ptPoint = other.m_ptPoint;
    m_strText = other.m_strText;
    m_nSize = other.m_nSize;
    m_font = other.m_font;
    return *this;
}

bool CText::operator==(const CText& other) const
{
    if (m_strText.empty() && other.m_strText.empty())
        return true;
    // The turret is the pen of a stroke text. Any other text has none: its text line reads it as
    // 0, its record leaves it as it was and its first bounds make a negative one 0, so it would
    // tell equal texts apart after a copy through the text form or after drawing.
    return m_ptPoint == other.m_ptPoint && m_strText == other.m_strText &&
           ((m_nType ^ other.m_nType) & ~TEXT_SELECTED) == 0 && m_nSize == other.m_nSize &&
           (!(m_nType & TEXT_STROKE) || m_nTurret == other.m_nTurret);
}

bool CText::operator<(const CText& other) const
{
    const double a = m_dAngle;
    const double b = other.m_dAngle;
    if (std::fabs(m_ptPoint.y - other.m_ptPoint.y) > GEOM_TOLERANCE)
        return m_ptPoint.y + a > other.m_ptPoint.y + b;
    return m_ptPoint.x + a < other.m_ptPoint.x + b;
}

void CText::SetName(const std::string& string)
{
    m_strText = string;
    MarkDirty();
}

void CText::SetName(const char* line)
{
    if (!line || !*line)
        return;
    const std::string s(line);
    const std::size_t first = s.find('"');
    if (first == std::string::npos) {
        SetName(s);
        return;
    }
    // A double quote is never the trail byte of a double-byte character, so plain byte searches
    // find the quotes; the string is what stands between the outer ones.
    const std::size_t last = s.rfind('"');
    m_strText = last > first ? s.substr(first + 1, last - first - 1) : std::string();

    // Values that a short line does not carry keep what the text had; angle and turret become 0.
    double x = m_ptPoint.x;
    double y = m_ptPoint.y;
    int size = m_nSize;
    int type = m_nType;
    double angle = 0.0;
    int turret = 0;
    int layer = m_nLayer;
    long id = static_cast<std::int32_t>(m_nID);
    if (last + 2 <= s.size())
        platform::Scan(s.c_str() + last + 2, "%lf %lf %d %d %lf %d %d %ld", &x, &y, &size, &type, &angle,
                       &turret, &layer, &id);
    m_ptPoint = CDPoint(x, y);
    m_nSize = size;
    m_nType = type & ~TEXT_SELECTED;
    m_nLayer = layer;
    m_nID = static_cast<std::uint32_t>(id);
    SetTurretNo((type & TEXT_STROKE) ? turret : 0, false);
    m_dAngle = angle * kDegToRad;
    // As reading the board file keeps it: a turn of more than a full circle measures otherwise
    // in its last bits.
    if (!m_strText.empty())
        NormalizeAngle(m_dAngle);
    MarkDirty();
}

void CText::SetFont(const char* line)
{
    if (!(m_nType & TEXT_HAS_FONT_RECORD) || !line)
        return;
    m_font = LOGFONTA();
    const std::string s(line);
    const std::size_t first = s.find('"');
    if (first == std::string::npos) {
        m_font.SetFaceName(s);
        MarkDirty();
        return;
    }
    const std::size_t last = s.rfind('"');
    m_font.SetFaceName(last > first ? s.substr(first + 1, last - first - 1) : std::string());

    std::string rest = last + 2 <= s.size() ? s.substr(last + 2) : std::string();
    rest += ' ';
    // Eleven numbers in the written order; missing ones stay 0.
    std::int32_t values[11] = {};
    int count = 0;
    std::size_t pos = 0;
    while (count < 11 && pos < rest.size()) {
        while (pos < rest.size() && IsBlank(rest[pos]))
            ++pos;
        if (pos >= rest.size())
            break;
        std::size_t end = pos;
        while (end < rest.size() && !IsBlank(rest[end]))
            ++end;
        values[count++] = platform::Atoi(std::string_view(rest).substr(pos, end - pos));
        pos = end;
    }
    m_font.lfHeight = values[0];
    m_font.lfWidth = values[1];
    m_font.lfWeight = values[2];
    m_font.lfEscapement = values[3];
    m_font.lfOrientation = values[4];
    const int style = values[5];
    m_font.lfStrikeOut = (style & 1) ? 1 : 0;
    m_font.lfUnderline = (style & 2) ? 1 : 0;
    m_font.lfItalic = (style & 4) ? 1 : 0;
    m_font.lfCharSet = static_cast<std::uint8_t>(values[6]);
    m_font.lfOutPrecision = static_cast<std::uint8_t>(values[7]);
    m_font.lfClipPrecision = static_cast<std::uint8_t>(values[8]);
    m_font.lfQuality = static_cast<std::uint8_t>(values[9]);
    m_font.lfPitchAndFamily = static_cast<std::uint8_t>(values[10]);
    MarkDirty();
}

void CText::FollowTextSizeEntry(const CArchive& ar)
{
    if (!(m_nType & TEXT_STROKE))
        return;
    const int table = m_font.lfCharSet;
    if (table <= 0 || table >= kTextSizeEntries)
        return;
    if (DocumentServices* board = GetReadingBoard(ar)) {
        const tagTEXTSIZE entry = board->GetTextSizeEntry(table);
        m_font.lfHeight = TruncScaled(entry.height, 100.0);
        m_font.lfWidth = TruncScaled(entry.width, 100.0);
        m_font.lfWeight = TruncScaled(entry.space, 100.0);
        MarkDirty();
    }
}

void CText::SetFontRecord(const LOGFONTA& font)
{
    m_font = font;
    MarkDirty();
}

std::int32_t CText::TruncScaled(double value, double scale)
{
    const double product = value * scale;
    const double nearest = std::round(product);
    if (std::fabs(product - nearest) <= std::fabs(product) * 1e-9)
        return platform::TruncateToInt32(nearest);
    return platform::TruncateToInt32(product);
}

void CText::SetSize(int size)
{
    m_nSize = size;
    MarkDirty();
}

void CText::SetOrign(int origin)
{
    ModifyType(origin & TEXT_ORIGIN_MASK, TEXT_ORIGIN_MASK);
}

void CText::Disp(int show)
{
    ModifyType(show ? 0 : TEXT_HIDDEN, TEXT_HIDDEN);
}

void CText::Print(int print)
{
    ModifyType(print ? 0 : TEXT_NOT_PRINTABLE, TEXT_NOT_PRINTABLE);
    if (IsSPFont())
        m_font.lfStrikeOut = print ? 0 : 1;
}

void CText::SetPoint(const CDPoint& p)
{
    Offset(CDPoint(p.x - m_ptPoint.x, p.y - m_ptPoint.y));
    // The old point plus the offset can miss p in its last bits; a terminal's number set on the
    // terminal's point must stand exactly there, as it does when reading makes the terminal.
    m_ptPoint = p;
}

// --- Persistent forms ---

void CText::Serialize(CArchive& ar, int version)
{
    if (ar.IsLoading())
        DataRead(ar, version);
    else
        DataWrite(ar);
}

void CText::DataWrite(CArchive& ar)
{
    m_nType &= ~TEXT_SELECTED;
    ar << static_cast<std::uint32_t>(m_nID);
    ar << static_cast<std::int32_t>(m_nTurret < 0 ? 0 : m_nTurret);
    ar << static_cast<std::int32_t>(m_nLayer);
    ar << static_cast<std::int32_t>(0);
    ar << m_strText;
    WriteDPoint(ar, m_ptPoint);
    ar << static_cast<std::int32_t>(m_nType);
    ar << m_dAngle;
    ar << static_cast<std::int32_t>(m_nSize);
    for (const CDPoint& p : m_ptArea)
        WriteDPoint(ar, p);
    if (m_nType & TEXT_HAS_FONT_RECORD) {
        const LOGFONTA::Bytes bytes = m_font.ToBytes();
        ar.Write(bytes.data(), bytes.size());
    }
}

void CText::DataRead(CArchive& ar, int version)
{
    // Everything is read before anything is taken, so a record cut short (ArchiveError) leaves
    // the text as it was.
    std::uint32_t id = 0;
    std::int32_t turret = 0, layer = 0, reserved = 0, type = 0, size = 0;
    std::string string;
    tagDPOINT position{};
    double angle = 0.0;
    tagDPOINT area[4]{};
    ar >> id >> turret >> layer >> reserved;
    ar >> string;
    ReadDPoint(ar, position);
    ar >> type >> angle >> size;
    for (tagDPOINT& p : area)
        ReadDPoint(ar, p);
    LOGFONTA::Bytes font{};
    const bool hasFont = (type & TEXT_HAS_FONT_RECORD) != 0;
    if (hasFont)
        ar.Read(font.data(), font.size());

    if (version <= 2) {
        id = 0;
        turret = record::OldNumber(turret);
    }
    if (turret < 0 || turret > TURRET_MAX)
        turret = 0;

    m_nID = id;
    m_nLayer = layer;
    m_strText = std::move(string);
    m_ptPoint = position;
    m_nType = type;
    m_nSize = size;
    for (int i = 0; i < 4; ++i)
        m_ptArea[i] = area[i];
    if (hasFont)
        m_font = LOGFONTA::FromBytes(font);

    if (m_nType & TEXT_STROKE) {
        FollowTextSizeEntry(ar);
        ReadTurretNo(ar, turret);
    }
    m_nType &= ~TEXT_SELECTED;
    if (!m_strText.empty()) {
        NormalizeAngle(angle);
        m_dAngle = angle;
        MarkDirty();
    }
}

std::string CText::GetTextLines(int keyword)
{
    m_nType &= ~TEXT_SELECTED;
    std::string out;
    if (keyword)
        out += "Text ";
    // The string stands between the quotes as it is; nothing is escaped.
    out += '"';
    out += m_strText;
    out += '"';
    out += platform::Format(" %lf %lf %d %d %lf %d %d %ld\n", m_ptPoint.x, m_ptPoint.y, m_nSize, m_nType,
                            m_dAngle * kRadToDeg, m_nTurret, m_nLayer,
                            static_cast<long>(static_cast<std::int32_t>(m_nID)));
    if (m_nType & TEXT_HAS_FONT_RECORD) {
        const int style =
            (m_font.lfItalic ? 4 : 0) + (m_font.lfUnderline ? 2 : 0) + (m_font.lfStrikeOut ? 1 : 0);
        out += "Font \"";
        out += m_font.FaceName();
        out += '"';
        out += platform::Format(" %d %d %d %d %d %d %d %d %d %d %d\n", m_font.lfHeight, m_font.lfWidth,
                                m_font.lfWeight, m_font.lfEscapement, m_font.lfOrientation, style,
                                m_font.lfCharSet, m_font.lfOutPrecision, m_font.lfClipPrecision,
                                m_font.lfQuality, m_font.lfPitchAndFamily);
    }
    return out;
}

void CText::SerializeText(CArchive& ar, int keyword)
{
    ar.WriteString(GetTextLines(keyword));
}

// ---------------------------------------------------------------------------------------------
// Text extent, frame, bounds, hit tests, overline markers and transforms.

namespace {

constexpr unsigned kDegreeSign = 0x818B; // the double-byte degree sign

// Overline pieces: the string split at the '~' characters (a '~' that is the trail byte of a
// double-byte character is part of that character, not a marker).
std::vector<std::string> SplitAtTildes(const std::string& s)
{
    return platform::Split(s, '~');
}

bool HasTilde(const std::string& s)
{
    return platform::FindByte(s, '~') != std::string::npos;
}

// Moves the origin code's frame point onto the position: the shift of the unaligned corners.
CDPoint OriginShift(int origin, double w, double h)
{
    switch (origin) {
    case TEXT_ORG_TOP_LEFT:
        return CDPoint(0.0, -h);
    case TEXT_ORG_TOP_RIGHT:
        return CDPoint(-w, -h);
    case TEXT_ORG_TOP_CENTER:
        return CDPoint(-w / 2, -h);
    case TEXT_ORG_BOTTOM_LEFT:
        return CDPoint(0.0, 0.0);
    case TEXT_ORG_BOTTOM_RIGHT:
        return CDPoint(-w, 0.0);
    case TEXT_ORG_BOTTOM_CENTER:
        return CDPoint(-w / 2, 0.0);
    case TEXT_ORG_MIDDLE_LEFT:
        return CDPoint(0.0, -h / 2);
    case TEXT_ORG_MIDDLE_RIGHT:
        return CDPoint(-w, -h / 2);
    case TEXT_ORG_CENTER:
        return CDPoint(-w / 2, -h / 2);
    default:
        return CDPoint(0.0, 0.0);
    }
}

// The box of two corners, normalised.
CDRect BoxOf(const CDPoint& a, const CDPoint& b)
{
    return CDRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

} // namespace

// --- Overline markers ---

std::string CText::GetTrueName(std::vector<std::uint16_t>& runs) const
{
    if (!HasTilde(m_strText))
        return m_strText;
    const std::vector<std::string> pieces = SplitAtTildes(m_strText);
    const std::size_t tildes = pieces.size() - 1;
    std::string out;
    for (const std::string& piece : pieces)
        out += piece;
    // The run before the first tilde and every run between two tildes; an unmatched tilde lets the
    // last overline run to the end.
    for (std::size_t i = 0; i < tildes; ++i)
        runs.push_back(static_cast<std::uint16_t>(pieces[i].size()));
    if (tildes % 2 != 0)
        runs.push_back(static_cast<std::uint16_t>(pieces.back().size()));
    return out;
}

std::string CText::SetRevBlock() const
{
    if (!HasTilde(m_strText))
        return m_strText;
    std::string s = m_strText;
    std::size_t tildes = SplitAtTildes(s).size() - 1;
    if (tildes % 2 != 0) {
        s += '~';
        ++tildes;
    }
    std::size_t counter = s[0] == '~' ? tildes + 1 : 0;
    std::string out;
    for (const std::string& piece : SplitAtTildes(s)) {
        if (piece.empty())
            continue;
        if (counter % 2 == 0)
            out += '~' + piece + '~';
        else
            out += piece;
        ++counter;
    }
    return out;
}

// --- Measuring ---

CDSize CText::GetRect() const
{
    std::vector<std::uint16_t> runs;
    std::string name = GetTrueName(runs);
    if (name.empty())
        return CDSize(0.0, 0.0);
    // A trailing degree sign is as wide as a single-byte character.
    const std::size_t last = platform::LastCharPos(name);
    if (platform::CharAt(name, last).code == kDegreeSign)
        name.replace(last, 2, ".");
    return IsStroke() ? MeasureStroke(name) : MeasureTrueType(name);
}

CDSize CText::MeasureStroke(const std::string& name) const
{
    int singles = 0;
    int doubles = 0;
    for (const platform::Cp932Char c : platform::Chars(name)) {
        if (c.IsDoubleByte())
            ++doubles;
        else
            ++singles;
    }
    // The spacing follows every character, the last included.
    // In double: a long string of a wide font would overflow int.
    const double cells = static_cast<double>(singles) + 2.0 * doubles;
    const double chars = static_cast<double>(singles) + doubles;
    const double width = cells * m_font.lfWidth * 0.005 + chars * m_font.lfWeight * 0.01;
    return CDSize(width, m_font.lfHeight * 0.01);
}

CDSize CText::MeasureTrueType(const std::string& name) const
{
    // Measured as on a screen context: one logical unit per pixel, the font's em height = size, so
    // one unit stands for a hundredth of a millimetre.
    LOGFONTA lf;
    if (IsSPFont()) {
        lf = m_font;
        lf.lfHeight = EmHeight(m_nSize);
        lf.lfStrikeOut = IsPrint() ? 0 : 1;
        lf.lfOrientation = 0;
    } else {
        lf = MakeTrueTypeFont(m_nSize, 0, FW_NORMAL, DEFAULT_QUALITY);
    }
    const CTrueTypeFont font(lf);
    long long sum = 0;
    std::int32_t lastAdvance = 0;
    for (const platform::Cp932Char c : platform::Chars(name)) {
        lastAdvance = font.GetCharAdvance(c.code);
        sum += lastAdvance;
    }
    if (IsSPFont() && m_font.lfItalic)
        sum += lastAdvance / 2;
    return CDSize(static_cast<double>(sum) * 0.01, m_nSize * 0.01);
}

// --- Frame and bounds ---

void CText::CalcBoundingRect()
{
    if (!IsDisp() || m_strText.empty()) {
        SetBoundingRect(CDRect(0.0, 0.0, 0.0, 0.0));
        for (CDPoint& p : m_ptArea)
            p = m_ptPoint;
        return;
    }
    if (IsSPFont() && !IsStroke()) {
        // The own font is kept at the text's size and printability, as it is measured and drawn.
        m_font.lfHeight = EmHeight(m_nSize);
        m_font.lfStrikeOut = IsPrint() ? 0 : 1;
    }
    const CDSize size = GetRect();
    const double w = size.cx;
    const double h = size.cy;
    const CDPoint shift = OriginShift(GetOrign(), w, h);
    const double x = m_ptPoint.x + shift.x;
    const double y = m_ptPoint.y + shift.y;
    // Corners 0 (left, bottom), 1 (right, bottom), 2 (right, top), 3 (left, top); y grows upward.
    CDPoint corners[4] = {CDPoint(x, y), CDPoint(x + w, y), CDPoint(x + w, y + h), CDPoint(x, y + h)};

    CDRect bounds;
    if (m_nType & (TEXT_FRAME | TEXT_STROKE)) {
        double grow;
        if (!IsStroke())
            grow = GetFrameDist();
        else if (IsFrame())
            grow = GetFrameDist() + GetLineWidth();
        else
            grow = GetLineWidth() / 2;
        CDPoint grown[4] = {CDPoint(x - grow, y - grow), CDPoint(x + w + grow, y - grow),
                            CDPoint(x + w + grow, y + h + grow), CDPoint(x - grow, y + h + grow)};
        for (CDPoint& p : grown)
            p.Rotate(m_ptPoint, m_dAngle);
        bounds.ResetRect(grown);
    }
    for (CDPoint& p : corners)
        p.Rotate(m_ptPoint, m_dAngle);
    if (!(m_nType & (TEXT_FRAME | TEXT_STROKE)))
        bounds.ResetRect(corners);
    SetAreaRect(corners);
    SetBoundingRect(bounds);
}

// --- Hit tests ---

int CText::CheckPoint(const CDPoint& p)
{
    if (!IsDisp())
        return 0;
    if (!GetBoundingRect().PtInRect(p))
        return 0;
    CDPoint q = p;
    CDPoint c0 = m_ptArea[0];
    CDPoint c2 = m_ptArea[2];
    if (m_dAngle != 0.0) {
        q.Rotate(m_ptPoint, -m_dAngle);
        c0.Rotate(m_ptPoint, -m_dAngle);
        c2.Rotate(m_ptPoint, -m_dAngle);
    }
    return c0.x <= q.x && q.x <= c2.x && c0.y <= q.y && q.y <= c2.y;
}

int CText::CheckPoint(const CDRect& r)
{
    if (!IsDisp())
        return 0;
    const CDRect bounds = GetBoundingRect();
    if (!r.IntersectRect(&bounds))
        return 0;
    if (m_dAngle == 0.0)
        return 1;
    CDRect turned = r;
    turned.Rotate(m_ptPoint, -m_dAngle);
    CDPoint c0 = m_ptArea[0];
    CDPoint c2 = m_ptArea[2];
    c0.Rotate(m_ptPoint, -m_dAngle);
    c2.Rotate(m_ptPoint, -m_dAngle);
    const CDRect frame = BoxOf(c0, c2);
    return turned.IntersectRect(&frame) ? 1 : 0;
}

int CText::CheckItemPoint(CDPoint& p, double dist)
{
    if (!IsDisp())
        return 0;
    if (!GetBoundingRect().PtInRect(p))
        return 0;
    const CDPoint* c = m_ptArea;
    // Corners first, then the centre, then the edge midpoints: the first within reach wins.
    const CDPoint candidates[9] = {c[0],
                                   c[1],
                                   c[2],
                                   c[3],
                                   c[2].GetCenter(c[0]),
                                   c[0].GetCenter(c[1]),
                                   c[1].GetCenter(c[2]),
                                   c[2].GetCenter(c[3]),
                                   c[3].GetCenter(c[0])};
    for (const CDPoint& candidate : candidates) {
        if (candidate.NearCheckPoint(p, dist)) {
            p = candidate;
            return 1;
        }
    }
    return 0;
}

int CText::SetTextSel(const CDRect& r)
{
    if (!IsDisp() || m_strText.empty())
        return 0;
    const CDRect bounds = GetBoundingRect();
    if (!bounds.IntersectRect(&r))
        return 0;
    // A selection mark only: the geometry does not change.
    m_nType |= TEXT_SELECTED;
    return 1;
}

void CText::ResetTextSel()
{
    m_nType &= ~TEXT_SELECTED;
}

// --- Transforms ---

void CText::Offset(const CDPoint& d)
{
    m_ptPoint += d;
    if (IsDisp()) {
        // Current corners move along at once; all are measured anew where the text now stands
        // when next asked for, as reading the text measures them: corners moved along differ
        // from measured ones in their last bits, and the board file keeps them.
        if (!m_bDirty)
            CItemBase::Offset(d);
        MarkDirty();
        if (m_pParent && m_pParent->GetKind() != KIND_SHEET)
            m_pParent->ResetBounding();
    } else {
        // A hidden text has no bounds to move, but its corners stand on its point, as measuring
        // it puts them: left where the text stood, the board file would keep them there.
        for (CDPoint& p : m_ptArea)
            p = m_ptPoint;
    }
}

void CText::OffsetAttr(const CDPoint& d)
{
    if (IsTextSel())
        Offset(d);
}

void CText::MirrorAngle()
{
    double angle = 2.0 * std::numbers::pi - m_dAngle;
    NormalizeAngle(angle);
    m_dAngle = angle;
}

void CText::MirrorX(double x, bool flip)
{
    m_ptPoint.x = 2.0 * x - m_ptPoint.x;
    if (flip) {
        // Left and right exchange; the centre codes stay.
        const int origin = GetOrign();
        const int horizontal = origin & 6;
        int mirrored = horizontal;
        if (horizontal == 0)
            mirrored = 2;
        else if (horizontal == 2)
            mirrored = 0;
        m_nType = (m_nType & ~TEXT_ORIGIN_MASK) | ((origin & ~6) | mirrored);
        MirrorAngle();
    }
    MarkDirty();
}

void CText::MirrorY(double y, bool flip)
{
    m_ptPoint.y = 2.0 * y - m_ptPoint.y;
    if (flip) {
        // Top and bottom exchange; the middle codes stay.
        const int origin = GetOrign();
        const int vertical = origin & 24;
        int mirrored = vertical;
        if (vertical == 0)
            mirrored = 8;
        else if (vertical == 8)
            mirrored = 0;
        m_nType = (m_nType & ~TEXT_ORIGIN_MASK) | ((origin & ~24) | mirrored);
        MirrorAngle();
    }
    MarkDirty();
}

void CText::MirrorXText(double x)
{
    if (IsTextSel())
        MirrorX(x, true);
}

void CText::MirrorYText(double y)
{
    if (IsTextSel())
        MirrorY(y, true);
}

void CText::Rotate(const CDPoint& center, double angle)
{
    double a = m_dAngle + angle;
    NormalizeAngle(a);
    m_dAngle = a;
    m_ptPoint.Rotate(center, angle);
    if (IsSPFont())
        m_font.lfEscapement = TruncScaled(m_dAngle * 180.0 / std::numbers::pi, 10.0);
    MarkDirty();
}

// ---------------------------------------------------------------------------------------------
// Conversion to lines

int CText::ConvertLine(CSheet& sheet)
{
    return TextConvert::ConvertLine(*this, sheet);
}

// ---------------------------------------------------------------------------------------------
// Outline

namespace {

// A hidden or empty text is neither drawn nor output, so it has no copper.
bool HasCopper(const CText& text)
{
    return text.IsDisp() && text.GetLength() > 0;
}

} // namespace

void CText::GetFrameData(CSheet* sheet, double grow)
{
    // A hidden or empty text has no frame (all its corners lie at its position).
    if (!sheet || !HasCopper(*this))
        return;
    GetBoundingRect();
    for (int i = 0; i < 4; ++i) {
        CLine edge(m_ptArea[i], m_ptArea[(i + 1) % 4], 0, 0);
        edge.GetFrameData(sheet, grow);
    }
}

// ---------------------------------------------------------------------------------------------
// Text editing through the text dialog, numbering, search and property texts.

namespace {

// Full-width digits: lead byte 0x82, trail bytes 0x4F ('0') to 0x58 ('9').
constexpr unsigned char kFullWidthLead = 0x82;
constexpr unsigned char kFullWidthZero = 0x4F;
constexpr int kFullWidthOffset = 31; // trail byte - ASCII digit

bool IsFullWidthDigit(const platform::Cp932Char& c)
{
    return c.IsDoubleByte() && (c.code >> 8) == kFullWidthLead && (c.code & 0xFF) >= kFullWidthZero &&
           (c.code & 0xFF) <= kFullWidthZero + 9;
}

std::string ToFullWidth(const std::string& ascii)
{
    std::string out;
    for (const char c : ascii) {
        out += static_cast<char>(kFullWidthLead);
        out += static_cast<char>(c + kFullWidthOffset);
    }
    return out;
}

std::string Trim(const std::string& s)
{
    const char* blanks = " \t\r\n";
    const std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = s.find_last_not_of(blanks);
    return s.substr(first, last - first + 1);
}

// Whether pattern stands in s starting at a character boundary.
bool ContainsAtCharacter(const std::string& s, const std::string& pattern)
{
    if (pattern.empty())
        return true;
    for (const platform::Cp932Char c : platform::Chars(s)) {
        if (s.compare(c.pos, pattern.size(), pattern) == 0)
            return true;
    }
    return false;
}

// Origin code -> dialog alignment pair (horizontal 0 left, 1 centre, 2 right; vertical 0 top,
// 1 middle, 2 bottom); unknown codes as bottom left.
void OriginToAlign(int origin, int& h, int& v)
{
    switch (origin) {
    case TEXT_ORG_TOP_LEFT:
        h = 0, v = 0;
        break;
    case TEXT_ORG_MIDDLE_LEFT:
        h = 0, v = 1;
        break;
    case TEXT_ORG_TOP_CENTER:
        h = 1, v = 0;
        break;
    case TEXT_ORG_CENTER:
        h = 1, v = 1;
        break;
    case TEXT_ORG_BOTTOM_CENTER:
        h = 1, v = 2;
        break;
    case TEXT_ORG_TOP_RIGHT:
        h = 2, v = 0;
        break;
    case TEXT_ORG_MIDDLE_RIGHT:
        h = 2, v = 1;
        break;
    case TEXT_ORG_BOTTOM_RIGHT:
        h = 2, v = 2;
        break;
    default:
        h = 0, v = 2;
        break;
    }
}

int AlignToOrigin(int h, int v)
{
    static const int codes[3][3] = {{TEXT_ORG_TOP_LEFT, TEXT_ORG_MIDDLE_LEFT, TEXT_ORG_BOTTOM_LEFT},
                                    {TEXT_ORG_TOP_CENTER, TEXT_ORG_CENTER, TEXT_ORG_BOTTOM_CENTER},
                                    {TEXT_ORG_TOP_RIGHT, TEXT_ORG_MIDDLE_RIGHT, TEXT_ORG_BOTTOM_RIGHT}};
    if (h < 0 || h > 2 || v < 0 || v > 2)
        return TEXT_ORG_BOTTOM_LEFT;
    return codes[h][v];
}

} // namespace

// --- Origin and numbering ---

void CText::SetOrg(int keyOrCode)
{
    if (!IsDisp() || m_strText.empty())
        return;
    // Numeric-keypad keys 1..9 pick the origin at the same place of the keypad.
    static const int keypad[9] = {TEXT_ORG_BOTTOM_LEFT, TEXT_ORG_BOTTOM_CENTER, TEXT_ORG_BOTTOM_RIGHT,
                                  TEXT_ORG_MIDDLE_LEFT, TEXT_ORG_CENTER,        TEXT_ORG_MIDDLE_RIGHT,
                                  TEXT_ORG_TOP_LEFT,    TEXT_ORG_TOP_CENTER,    TEXT_ORG_TOP_RIGHT};
    const int code = (keyOrCode >= 97 && keyOrCode <= 105) ? keypad[keyOrCode - 97] : keyOrCode;
    ModifyType(code & TEXT_ORIGIN_MASK, TEXT_ORIGIN_MASK);
}

void CText::IncName(int step)
{
    if (step == 0 || m_strText.empty() || m_strText.find('?') != std::string::npos)
        return;
    const std::string before = m_strText;
    std::string s = m_strText;

    // A trailing overline marker stays at the end.
    bool tilde = false;
    std::size_t lastPos = platform::LastCharPos(s);
    if (platform::CharAt(s, lastPos).code == '~') {
        s.erase(lastPos);
        tilde = true;
    }

    // The trailing run of digits: full-width when the string ends in a double-byte character.
    bool fullWidth = false;
    if (s.size() > 1) {
        lastPos = platform::LastCharPos(s);
        fullWidth = platform::CharAt(s, lastPos).IsDoubleByte();
    }
    std::size_t runStart = s.size();
    std::string digits; // ASCII form of the run
    bool inRun = false;
    for (const platform::Cp932Char c : platform::Chars(s)) {
        const bool digit =
            fullWidth ? IsFullWidthDigit(c) : (!c.IsDoubleByte() && c.code >= '0' && c.code <= '9');
        if (!digit) {
            inRun = false;
            digits.clear();
            continue;
        }
        if (!inRun) {
            runStart = c.pos;
            inRun = true;
        }
        digits +=
            fullWidth ? static_cast<char>((c.code & 0xFF) - kFullWidthOffset) : static_cast<char>(c.code);
    }
    if (!inRun)
        runStart = s.size();

    std::string number;
    if (!digits.empty()) {
        // The value saturates far beyond any real name rather than overflowing.
        long long value = 0;
        for (const char d : digits)
            value = value < 100000000000000000LL ? value * 10 + (d - '0') : value;
        const long long next = value + step;
        if (next < 0) {
            number.assign(digits.size() - 1, '0');
        } else {
            number = platform::Format("%lld", next);
            if (digits[0] == '0' && number.size() < digits.size())
                number.insert(0, digits.size() - number.size(), '0');
        }
    } else {
        if (step < 0)
            return;
        number = platform::Format("%d", step);
    }
    s.erase(runStart);
    s += fullWidth ? ToFullWidth(number) : number;
    if (tilde)
        s += '~';
    if (s.empty() || s == "~" || s == "~~")
        s = before;
    if (s != m_strText)
        SetName(s);
}

// --- Search ---

int CText::Find(CDPoint& found, const std::string& pattern, int matchCase, int whole, int hidden) const
{
    if (m_strText.empty())
        return 0;
    if (!IsDisp() && !hidden)
        return 0;
    std::string text = m_strText;
    std::string key = pattern;
    if (!matchCase) {
        text = platform::ToUpperAscii(text);
        key = platform::ToUpperAscii(key);
    }
    const bool match = whole ? text == key : ContainsAtCharacter(text, key);
    if (!match)
        return 0;
    found = m_ptPoint;
    return 1;
}

// --- Property texts ("&name&value") ---

bool CText::IsPropaty() const
{
    const std::string& s = m_strText;
    if (s.size() <= 3 || s[0] != '&')
        return false;
    const std::size_t second = s.find('&', 1);
    return second != std::string::npos && second >= 2 && second < s.size() - 1;
}

std::string CText::GetPropatyName() const
{
    if (!IsPropaty())
        return std::string();
    const std::size_t second = m_strText.find('&', 1);
    return Trim(m_strText.substr(1, second - 1));
}

std::string CText::GetPropatyVal() const
{
    if (!IsPropaty())
        return std::string();
    const std::size_t second = m_strText.find('&', 1);
    return Trim(m_strText.substr(second + 1));
}

void CText::SetPropaty(const std::string& name, const std::string& value)
{
    SetName("&" + Trim(name) + "&" + Trim(value));
    Disp(0);
}

// --- Text dialog ---

void CText::FillDialog(TextDialogData& data) const
{
    data.text = m_strText;
    data.displayed = IsDisp() != 0;
    data.printable = IsPrint() != 0;
    double deg = m_dAngle * kRadToDeg;
    if (deg > 180.0)
        deg -= 360.0;
    data.angleDeg = deg;
    data.mirror = IsMirror() != 0;
    data.x = m_ptPoint.x;
    data.y = m_ptPoint.y;
    data.turret = m_nTurret;
    OriginToAlign(GetOrign(), data.hAlign, data.vAlign);
    data.ownFont = IsSPFont();
    data.logFont = m_font.ToBytes();
    data.fontKind = IsStroke() ? 1 : 0;
    data.frame = IsFrame();
    const double dist = GetFrameDist();
    data.frameDistance = dist != 0.0 ? dist : 0.5;
}

void CText::ApplyStrokeChoice(const TextDialogData& data, DocumentServices* board)
{
    m_font.lfHeight = TruncScaled(data.strokeHeight, 100.0);
    m_font.lfWidth = TruncScaled(data.strokeWidth, 100.0);
    m_font.lfWeight = TruncScaled(data.strokeSpace, 100.0);
    m_font.lfCharSet = static_cast<std::uint8_t>(data.sizeTable);
    m_font.lfOutPrecision = 32;
    m_font.lfClipPrecision = 32;
    m_font.lfPitchAndFamily = 0;
    m_font.SetFaceName("");
    if (board && data.turret >= 0 && !GetBoardDocument())
        TakeTurretEntry(data.turret, board->GetTurretEntry(data.turret));
    else
        SetTurretNo(data.turret, false);
}

int CText::InputText(DocumentServices* doc, bool flag, int multi)
{
    ItemDialogs* dialogs = GetItemDialogs();
    if (!dialogs)
        return 0;

    TextDialogData data;
    FillDialog(data);
    if (doc) {
        CDPoint user = m_ptPoint;
        doc->ToUserOrigin(user, 0);
        data.x = user.x;
        data.y = user.y;
    }
    data.flag = flag ? 1 : 0;
    data.multiEdit = multi != 0;
    // A new text is on no board yet: the board it is input for answers.
    DocumentServices* board = GetBoardDocument();
    if (!board)
        board = doc;
    for (int i = 0; i < static_cast<int>(data.sizes.size()); ++i)
        data.sizes[i] = board ? board->GetTextSizeEntry(i) : tagTEXTSIZE{};
    data.ttSize = m_nSize * 0.01;
    if (!IsSPFont()) {
        data.strokeHeight = m_font.lfHeight * 0.01;
        data.strokeWidth = m_font.lfWidth * 0.01;
        data.strokeSpace = m_font.lfWeight * 0.01;
        data.sizeTable = m_font.lfCharSet;
    } else {
        data.strokeHeight = data.sizes[0].height;
        data.strokeWidth = data.sizes[0].width;
        data.strokeSpace = data.sizes[0].space;
        data.sizeTable = 0;
    }
    if (data.strokeSpace <= 0.0)
        data.strokeSpace = data.strokeWidth;
    if (multi)
        data.frameDistance = 0.0;

    const TextDialogData given = data;
    if (!dialogs->RunTextDialog(data))
        return 0;
    // Nothing changed in the dialog edits nothing: applying the choices would still rewrite the
    // parts of the font record a stroke text does not use, a change no undo step records.
    if (!multi && SameChoices(given, data))
        return 0;

    const int frameBits = (TruncScaled(data.frameDistance, 10.0) & 0x7F) << TEXT_FRAME_DIST_SHIFT;
    if (multi) {
        // A template for the selected texts: the sheet reads the choices from its y coordinate.
        m_strText = data.text;
        m_nType = frameBits;
        if (data.angleChoice != 7)
            m_dAngle = data.angleDeg * kDegToRad;
        const int choices = (data.hAlign & 3) | (data.vAlign & 3) << 2 | (data.angleChoice & 7) << 4 |
                            (data.printableChoice & 3) << 7 | (data.mirrorChoice & 3) << 9 |
                            (data.frame & 3) << 11 | (data.fontKind & 3) << 13 | data.sizeTable << 15;
        m_ptPoint.y = choices;
        if (data.fontKind == 0) {
            m_nSize = TruncScaled(data.ttSize, 100.0);
            if (data.ownFont == 0)
                m_font = LOGFONTA();
            else if (data.ownFont == 2)
                m_font.lfHeight = -1;
            else
                m_font = LOGFONTA::FromBytes(data.logFont);
        } else if (data.fontKind == 1) {
            ApplyStrokeChoice(data, board);
        }
        MarkDirty();
        return 1;
    }

    m_strText = data.text;
    int type = (m_nType & ~TEXT_ORIGIN_MASK) | AlignToOrigin(data.hAlign, data.vAlign);
    type &= ~(TEXT_HIDDEN | TEXT_FRAME | TEXT_MIRROR);
    if (!data.displayed)
        type |= TEXT_HIDDEN;
    if (data.mirror)
        type |= TEXT_MIRROR;
    if (data.frame)
        type = (type & ~TEXT_FRAME_DIST_MASK) | TEXT_FRAME | frameBits;
    else
        type &= ~TEXT_FRAME_DIST_MASK;
    m_nType = type;
    if (data.fontKind == 1) {
        ApplyStrokeChoice(data, board);
        m_nType = (m_nType | TEXT_STROKE) & ~TEXT_OWN_FONT;
    } else {
        m_nSize = TruncScaled(data.ttSize, 100.0);
        SetTurretNo(0, false);
        m_nType &= ~TEXT_STROKE;
        if (data.ownFont) {
            m_nType |= TEXT_OWN_FONT;
            m_font = LOGFONTA::FromBytes(data.logFont);
        } else {
            m_nType &= ~TEXT_OWN_FONT;
            m_font = LOGFONTA();
        }
    }
    Print(data.printable ? 1 : 0);

    CDPoint position(data.x, data.y);
    if (doc)
        doc->FromUserOrigin(position, 0);
    m_dAngle = data.angleDeg * kDegToRad;
    MarkDirty();
    if (std::fabs(position.x - m_ptPoint.x) <= GEOM_TOLERANCE &&
        std::fabs(position.y - m_ptPoint.y) <= GEOM_TOLERANCE)
        return 1;
    m_ptPoint = position;
    return 2;
}

void CText::SetAttribute()
{
    ItemDialogs* dialogs = GetItemDialogs();
    if (!dialogs)
        return;
    TextDialogData data;
    FillDialog(data);
    if (IsStroke()) {
        data.strokeHeight = m_font.lfHeight * 0.01;
        data.strokeWidth = m_font.lfWidth * 0.01;
        data.strokeSpace = m_font.lfWeight * 0.01;
        data.sizeTable = m_font.lfCharSet;
        if (data.strokeSpace <= 0.0)
            data.strokeSpace = data.strokeWidth;
    } else {
        data.ttSize = m_nSize * 0.01;
    }
    dialogs->SaveTextAttribute(data);
}

// The layout that drawing, conversion to lines and photo-plot output share (grown frame, overline
// runs, stroke character origins and strokes).

void CText::GetGrownFrame(double grow, CDPoint corners[4]) const
{
    for (int i = 0; i < 4; ++i) {
        corners[i] = m_ptArea[i];
        corners[i].Rotate(m_ptPoint, -m_dAngle);
    }
    corners[0].Offset(-grow, -grow);
    corners[1].Offset(grow, -grow);
    corners[2].Offset(grow, grow);
    corners[3].Offset(-grow, grow);
    for (int i = 0; i < 4; ++i)
        corners[i].Rotate(m_ptPoint, m_dAngle);
}

double CText::GetStrokeAdvance(bool doubleByte) const
{
    if (doubleByte)
        return (m_font.lfWidth + m_font.lfWeight) * 0.01;
    return (m_font.lfWeight + m_font.lfWidth / 2) * 0.01;
}

std::vector<double> CText::GetStrokeRunWidths(const std::string& name,
                                              const std::vector<std::uint16_t>& runs) const
{
    std::vector<double> widths;
    platform::Chars chars(name);
    auto it = chars.begin();
    std::size_t end = 0;
    for (const std::uint16_t run : runs) {
        end += run;
        double width = 0.0;
        for (; it != chars.end() && it->pos < end; ++it)
            width += GetStrokeAdvance(it->IsDoubleByte());
        widths.push_back(width);
    }
    return widths;
}

std::vector<CText::Segment> CText::GetOverlines(const std::vector<double>& runWidths, bool mirror) const
{
    std::vector<Segment> segments;
    const CDPoint& pivot = m_ptArea[0];
    CDPoint p = m_ptArea[mirror ? 2 : 3];
    p.Rotate(pivot, -m_dAngle);
    for (std::size_t i = 0; i < runWidths.size(); ++i) {
        const CDPoint start = p;
        p.x += mirror ? -runWidths[i] : runWidths[i];
        if (i % 2 == 1) {
            CDPoint a = start;
            CDPoint b = p;
            a.Rotate(pivot, m_dAngle);
            b.Rotate(pivot, m_dAngle);
            segments.emplace_back(a, b);
        }
    }
    return segments;
}

void CText::ForEachStrokeChar(const std::string& name, bool mirror,
                              const std::function<void(const CDPoint&, const std::string&)>& fn) const
{
    // Characters start half a spacing inside the frame; mirrored texts run from the right.
    const double halfSpace = m_font.lfWeight * 0.005;
    const double direction = mirror ? m_dAngle + std::numbers::pi : m_dAngle;
    CDPoint origin = mirror ? m_ptArea[1] : m_ptArea[0];
    origin = origin.GetPoint(direction, halfSpace);

    // Each string reads the font from its beginning, with a place of its own in the file.
    const StrokeFontFile& file = GetStrokeFontFile();
    StrokeFontFile::Cursor cursor;
    std::string strokes;
    for (const platform::Cp932Char c : platform::Chars(name)) {
        bool found;
        if (cursor.lastCode && *cursor.lastCode == c.code)
            found = true; // the strokes read last are this character's
        else
            found = file.GetStrokeData(c.code, strokes, cursor);
        if (found)
            fn(origin, strokes);
        origin = origin.GetPoint(direction, GetStrokeAdvance(c.IsDoubleByte()));
    }
}

void CText::GetStrokeSegments(const std::string& strokes, bool mirror, const CDPoint& origin,
                              std::vector<Segment>& segments) const
{
    const double w = (mirror ? -m_font.lfWidth : m_font.lfWidth) * 0.01 / 32.0;
    const double h = m_font.lfHeight * 0.01 / 32.0;
    const auto place = [&](int ix, int iy) {
        CDPoint p(ix * w, iy * h);
        p.Rotate(m_dAngle);
        return p + origin;
    };
    int x = 0;
    int y = 0;
    int penX = 0;
    int penY = 0;
    for (const char ch : strokes) {
        const int b = static_cast<unsigned char>(ch);
        if (b == 0)
            break;
        if (b < 64) { // move along x with the pen up
            x = b - 32;
            penX = x;
            penY = y;
        } else if (b < 96) { // draw along x
            x = b - 64;
            segments.emplace_back(place(penX, penY), place(x, y));
            penX = x;
            penY = y;
        } else if (b < 128) { // x for the next y command
            x = b - 96;
        } else if (b < 192) { // move to y with the pen up
            y = b - 160;
            penX = x;
            penY = y;
        } else { // draw to y
            y = b - 192;
            segments.emplace_back(place(penX, penY), place(x, y));
            penX = x;
            penY = y;
        }
    }
}

LOGFONTA CText::MakeTrueTypeFont(int height, int escapement, int weight, int quality) const
{
    LOGFONTA lf;
    if (IsSPFont()) {
        lf = m_font;
        lf.lfHeight = EmHeight(height);
        lf.lfClipPrecision |= CLIP_LH_ANGLES;
        lf.lfEscapement = escapement;
        return lf;
    }
    platform::Profile& profile = platform::GetProfile();
    if (NeedsJapaneseFace(m_strText)) {
        lf.SetFaceName(profile.GetString("Default", "FontJ", _J("ＭＳ ゴシック")));
        lf.lfCharSet = SHIFTJIS_CHARSET;
    } else {
        lf.SetFaceName(profile.GetString("Default", "FontE", "Arial"));
    }
    lf.lfHeight = EmHeight(height);
    lf.lfEscapement = escapement;
    lf.lfWeight = weight;
    lf.lfStrikeOut = IsPrint() ? 0 : 1;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfClipPrecision = CLIP_LH_ANGLES;
    lf.lfQuality = static_cast<std::uint8_t>(quality);
    lf.lfPitchAndFamily = FF_SWISS;
    return lf;
}

CTrueTypeFont CText::GetMeasureFont() const
{
    LOGFONTA lf = MakeTrueTypeFont(m_nSize, 0, FW_NORMAL, DEFAULT_QUALITY);
    if (!IsSPFont())
        lf.lfStrikeOut = 0;
    return CTrueTypeFont(lf);
}
