/*
 * A straight line item is a segment between two ends with a turret width, an arrow or mark code at
 * each end, an optional name text that may show the line's length or angle, end marks that choose
 * which ends a transform moves, and a picked position kept as a 16.16 fraction along the line.
 * Setters and transforms call MarkDirty, and DirectionAngle reads the angle cached by
 * CalcBoundingRect only while m_bDirty is clear. Most geometry turns points about the start into
 * the line frame, compares x with the start and FrameEnd, and turns results back, with SnapEnds
 * keeping near-axis lines exact. The binary writer and reader share one field order, and an
 * auto-dimension name is rebuilt by SetDimension after edits, trims and transforms.
 */
#include "model/items/Line.h"

#include "model/geometry/Angles.h"
#include "model/geometry/Geometry.h"
#include "model/items/Arc.h"
#include "model/items/RecordSupport.h"
#include "model/items/StrokeSupport.h"
#include "model/services/ItemDialogs.h"
#include "model/sheet/Sheet.h"
#include "platform/Archive.h"
#include "platform/Cp932.h"
#include "platform/Fixed.h"
#include "platform/J.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace {

// Origin code of a name text: bottom centre.
constexpr int kNameOrigin = 14;
// Keypad key 2: bottom centre.
constexpr int kKeyBottomCentre = 98;

} // namespace

// ---------------------------------------------------------------------------------------------
// Number texts

std::string TrimNumberString(const std::string& text)
{
    std::string s = text;
    // Exponent forms ("1.5E-07", "1.2345678E+09") are printed again in fixed point.
    const std::size_t e = s.find_first_of("Ee");
    // Example: "1.5E-07" has an 'E' at index 3 followed by '-', so it is printed again as
    // "0.00000015" and then trimmed; an 'E' at index 0 or at the end leaves the text as it stands.
    if (e != std::string::npos && e > 0 && e + 1 < s.size() &&
        (s[e + 1] == '-' || s[e + 1] == '+' || std::isdigit(static_cast<unsigned char>(s[e + 1]))))
        s = platform::Format("%.8f", platform::Atof(s));
    return platform::TrimNumberText(s);
}

// ---------------------------------------------------------------------------------------------
// Construction, copy and comparison

CLine::CLine() : CItemBase(KIND_LINE, false)
{
    // Turret 0 with no grow makes GetFrameData give the bare centre line.
    SetTurretNo(0, false);
}

CLine::CLine(const CDPoint& start, const CDPoint& end, int turret, int type)
    : CItemBase(KIND_LINE, false), m_ptStart(start), m_ptEnd(end)
{
    m_nType = type & ~0x7F000;
    SetTurretNo(turret, false);
}

CLine::CLine(const CDPoint& start, const CDPoint& end, int turret, const tagTURRET& entry)
    : CItemBase(KIND_LINE, false), m_ptStart(start), m_ptEnd(end)
{
    SetTurretEntry(turret, entry);
}

// The fields follow the order SerializeText writes after the leading word, which %*s skips; a null
// line is scanned as an empty one.
CLine::CLine(const char* line) : CItemBase(KIND_LINE, false)
{
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    int turret = 0, type = 0, startArrow = 0, endArrow = 0, dimension = 0, layer = -1;
    long id = 0;
    // Fields that the line lacks keep these values.
    platform::Scan(line ? line : "", "%*s %lf %lf %lf %lf %d %d %d %d %d %d %ld", &x1, &y1, &x2, &y2, &turret,
                   &type, &startArrow, &endArrow, &dimension, &layer, &id);
    m_ptStart = CDPoint(x1, y1);
    m_ptEnd = CDPoint(x2, y2);
    // The name bit is dropped because this record holds no name text; the text writer puts the
    // name on a following "Name" line.
    m_nType = type & ~LINE_NAMED;
    m_nStartArrow = record::StoredArrow(startArrow);
    m_nEndArrow = record::StoredArrow(endArrow);
    // The dimension is kept only when the type has a LINE_TYPE_MASK bit, matching the binary
    // record, which carries it only then.
    m_nDimension = (type & LINE_TYPE_MASK) ? dimension : 0;
    m_nLayer = layer;
    // The id is read as long and cut to 32 bits, so the -1 that SerializeText writes for
    // 0xFFFFFFFF reads back as 0xFFFFFFFF.
    m_nID = static_cast<std::uint32_t>(id);
    MarkDirty();
    SetTurretNo(turret, false);
}

CLine::CLine(const CLine& other) : CItemBase(KIND_LINE, false)
{
    *this = other;
}

CLine::~CLine() = default;

CLine& CLine::operator=(const CLine& other)
{
    if (this == &other)
        return *this;
    // The base part is copied first and the line's own fields follow; the name comes last, and
    // only when the other line has one.
    CItemBase::operator=(other);
    m_ptStart = other.m_ptStart;
    m_ptEnd = other.m_ptEnd;
    m_bStartCheck = other.m_bStartCheck;
    m_bEndCheck = other.m_bEndCheck;
    m_nStartArrow = other.m_nStartArrow;
    m_nEndArrow = other.m_nEndArrow;
    m_nDimension = other.m_nDimension;
    m_nFxRatio = other.m_nFxRatio;
    // Without a name the other's text means nothing; this line's own stays (and is ignored, as
    // the copied type word has no name bit).
    if (other.m_nType & LINE_NAMED) {
        m_Name.Assign(other.m_Name.Peek(), this);
    }
    return *this;
}

bool CLine::operator==(const CLine& other) const
{
    // The name text, layer, id, end marks and picked position are left out, so lines with
    // different names compare equal when their type words agree.
    return m_ptStart == other.m_ptStart && m_ptEnd == other.m_ptEnd && m_nType == other.m_nType &&
           m_nTurret == other.m_nTurret && m_nStartArrow == other.m_nStartArrow &&
           m_nEndArrow == other.m_nEndArrow && m_nDimension == other.m_nDimension;
}

bool CLine::operator<(CLine& other)
{
    const CDPoint c = GetCenterPoint();
    const CDPoint oc = other.GetCenterPoint();
    // The key is the angle plus the centre's x minus its y. A line of angle 0 centred at (3, 1)
    // has key 2, and a line of angle about 1.571 centred at (1, 1) has key 1.571, so it sorts
    // first.
    const double key = GetAngle() + c.x - c.y;
    const double otherKey = other.GetAngle() + oc.x - oc.y;
    return key < otherKey;
}

// ---------------------------------------------------------------------------------------------
// Ends and measures

void CLine::SetStartPoint(const CDPoint& p)
{
    m_ptStart = p;
    MarkDirty();
}

void CLine::SetEndPoint(const CDPoint& p)
{
    m_ptEnd = p;
    MarkDirty();
}

void CLine::SetPoint(const CDPoint* points)
{
    m_ptStart = points[0];
    m_ptEnd = points[1];
    MarkDirty();
}

CDPoint CLine::GetCenterPoint() const
{
    return CDPoint((m_ptStart.x + m_ptEnd.x) * 0.5, (m_ptStart.y + m_ptEnd.y) * 0.5);
}

double CLine::GetLength() const
{
    return std::hypot(m_ptStart.x - m_ptEnd.x, m_ptStart.y - m_ptEnd.y);
}

double CLine::GetGerbarLength() const
{
    double length = GetLength();
    // Each positive arrow code adds code times 0.02, so a line of length 10 with start code 50
    // measures 11; zero or negative codes add nothing.
    if (m_nStartArrow > 0)
        length += m_nStartArrow * 0.02;
    if (m_nEndArrow > 0)
        length += m_nEndArrow * 0.02;
    return length;
}

bool CLine::IsHVLine(int vertical) const
{
    // The comparison is exact: a line off the axis by any amount, or of zero length, is neither
    // horizontal nor vertical.
    if (vertical == 0)
        return m_ptStart.y == m_ptEnd.y && m_ptStart.x != m_ptEnd.x;
    return m_ptStart.x == m_ptEnd.x && m_ptStart.y != m_ptEnd.y;
}

void CLine::Swap()
{
    std::swap(m_ptStart, m_ptEnd);
    std::swap(m_bStartCheck, m_bEndCheck);
    std::swap(m_nStartArrow, m_nEndArrow);
    MarkDirty();
}

void CLine::NormalizeX()
{
    if (m_ptStart.x > m_ptEnd.x)
        Swap();
    else if (m_ptStart.y > m_ptEnd.y)
        Swap();
}

// ---------------------------------------------------------------------------------------------
// Name and dimension text

void CLine::SetName(const char* record)
{
    // A null record acts as an empty one, which drops the name bit and both auto-dimension bits;
    // the old name text is left in place.
    const char* text = record ? record : "";
    if (*text)
        Name().SetName(text);
    if (*text)
        m_nType |= LINE_NAMED;
    else
        m_nType &= ~(LINE_NAMED | LINE_AUTO_SIZE | LINE_AUTO_ANGLE);
    MarkDirty();
}

void CLine::SetName(const std::string& text, int size, bool visible)
{
    if (text.empty())
        return;
    // The angle is read before the new text replaces the name; the text starts at the line's
    // centre with the bottom-centre origin code.
    const double angle = GetAngle();
    m_Name.Assign(CText(text, GetCenterPoint(), 0), this);
    Name().SetAngle(angle);
    int type = (Name().GetType() & ~TEXT_ORIGIN_MASK) | kNameOrigin;
    if (!visible)
        type |= TEXT_HIDDEN;
    Name().SetType(type);
    Name().SetSize(size);
    m_nType |= LINE_NAMED;
    MarkDirty();
}

void CLine::SetDimension(const tagDIMS& style)
{
    std::string text;
    // The auto-size bit wins over auto-angle; with neither set, the name is left as it stands.
    if (m_nType & LINE_AUTO_SIZE) {
        text = TrimNumberString(platform::Format("%.8G", GetLength()));
    } else if (m_nType & LINE_AUTO_ANGLE) {
        // A turn of π/2 gives 90 degrees, printed as "90" and then "90°".
        const double degrees = m_ptStart.GetAngle(m_ptEnd) * 180.0 * 0.3183098861837907;
        text = TrimNumberString(platform::Format("%.8G", degrees)) + _J("°");
    } else {
        return;
    }
    if (text.empty())
        return;
    Name().SetName(text);

    // Beside the line by half its width: below a line that runs right to left (or straight down),
    // above any other; an angle text always on the left-hand side.
    double a = m_ptStart.GetAngle(m_ptEnd);
    // The angle is brought into [0, 2π), so a line pointing straight down, at -π/2, gets 3π/2.
    if (a < 0.0)
        a += kTwoPi;
    const double h = GetLineWidth() * 0.5;
    const bool autoAngle = IsAutoAng();
    CDPoint pos = GetCenterPoint();
    const double x1 = m_ptStart.x, y1 = m_ptStart.y, x2 = m_ptEnd.x, y2 = m_ptEnd.y;
    if (!autoAngle && x1 >= x2 && (std::fabs(x1 - x2) > GEOM_TOLERANCE || y1 >= y2)) {
        pos.x += h * std::sin(a);
        pos.y -= h * std::cos(a);
    } else {
        pos.x -= h * std::sin(a);
        pos.y += h * std::cos(a);
    }
    Name().SetPoint(pos);
    if (style.textSize != 0)
        Name().SetSize(style.textSize);

    // A length text never reads upside down.
    double textAngle = a;
    // In whole thousandths of a radian, kept in double: the ends of a damaged record may make the
    // angle no number at all.
    const double milli = std::trunc(a * 1000.0);
    // A line pointing left has a = π, or 3141 thousandths, so its length text turns to angle 0 and
    // reads left to right; at 1.5 radians (1500) the text keeps the line's angle, and an angle
    // text never turns.
    if (!autoAngle && milli > 1570.0 && milli <= 4712.0)
        textAngle = a - kPi;
    Name().SetAngle(textAngle);
    Name().SetOrg(kKeyBottomCentre);
    MarkDirty();
}

// ---------------------------------------------------------------------------------------------
// Arrows

int CLine::IsArrow() const
{
    return stroke::ArrowBits(m_nStartArrow, m_nEndArrow);
}

void CLine::SetArrow(int start, int end)
{
    // The codes are stored as given: positive codes draw barbs code times 0.01 long, and negative
    // ones a mark whose half size CalcBodyRect takes from the code halved.
    m_nStartArrow = start;
    m_nEndArrow = end;
    MarkDirty();
}

void CLine::SetArrow(int which, const tagDIMS& style, bool dot)
{
    stroke::ToggleArrow(which == 1 ? m_nStartArrow : m_nEndArrow, style, dot);
    MarkDirty();
}

tagDIMS CLine::DimensionStyle() const
{
    return GetBoardDimensionStyle();
}

void CLine::CalcArrowPoint(CDPoint* points, int code, double arrowAngle)
{
    // points[0] is the tip and points[1] the other end, so the barbs run back along the line at
    // plus and minus arrowAngle; code 50 gives barbs 0.5 long, and points[1] and points[2] are
    // overwritten with the barb ends.
    const double a = points[0].GetAngle(points[1]);
    const double length = code * 0.01;
    const double theta = arrowAngle;
    const CDPoint tip = points[0];
    points[1] = tip.GetPoint(a + theta, length);
    points[2] = tip.GetPoint(a - theta, length);
}

void CLine::GetStartArrowLine(CLine* first, CLine* second) const
{
    CDPoint pts[3] = {m_ptStart, m_ptEnd, CDPoint()};
    // The barbs are lines of the line's own turret drawn from the start.
    CalcArrowPoint(pts, m_nStartArrow, DimensionStyle().arrowAngle);
    *first = CLine(m_ptStart, pts[1], m_nTurret, GetTurret());
    *second = CLine(m_ptStart, pts[2], m_nTurret, GetTurret());
}

void CLine::GetEndArrowLine(CLine* first, CLine* second) const
{
    CDPoint pts[3] = {m_ptEnd, m_ptStart, CDPoint()};
    CalcArrowPoint(pts, m_nEndArrow, DimensionStyle().arrowAngle);
    *first = CLine(m_ptEnd, pts[1], m_nTurret, GetTurret());
    *second = CLine(m_ptEnd, pts[2], m_nTurret, GetTurret());
}

// ---------------------------------------------------------------------------------------------
// Stretch marks and picked position

void CLine::SetCheck(bool check)
{
    m_bStartCheck = check;
    m_bEndCheck = check;
}

void CLine::SetCheck(int which, bool check)
{
    stroke::SetEndCheck(m_bStartCheck, m_bEndCheck, which, check);
}

void CLine::SetCheck(const CDPoint& p, bool check)
{
    // A point equal to the end marks the end; any other point, on the line or not, marks the
    // start.
    if (m_ptEnd == p)
        m_bEndCheck = check;
    else
        m_bStartCheck = check;
}

void CLine::SetCheck(const CDRect& rect)
{
    // Each end is marked by whether it lies in the rectangle, so a later Offset or Scale with one
    // end inside moves only that end.
    m_bStartCheck = rect.PtInRect(m_ptStart);
    m_bEndCheck = rect.PtInRect(m_ptEnd);
}

void CLine::SetFxRatio(const CDPoint& p)
{
    // The distance of p from the start becomes a 16.16 fraction of the length: p at 2.5 on a line
    // of length 10 gives 0.25 times 65536 = 16384.
    const double ratio = m_ptStart.GetLength(p) / GetLength() * 65536.0;
    m_nFxRatio = static_cast<std::uint32_t>(platform::TruncateToInt32(ratio));
}

FIXED CLine::GetFxRatioX() const
{
    // The whole part comes from the high 16 bits and the fraction from the low ones, so 16384
    // gives 0.25 and x is read a quarter of the way from start to end.
    const double ratio = (m_nFxRatio >> 16) + (m_nFxRatio & 0xFFFF) / 65536.0;
    return platform::DoubleToFixed(m_ptStart.x + ratio * (m_ptEnd.x - m_ptStart.x));
}

CDPoint CLine::LockPoint(const CDPoint& p)
{
    // A line of zero length has no direction, so p is returned as it is.
    if (m_ptEnd == m_ptStart)
        return p;
    const double x0 = m_ptStart.x, y0 = m_ptStart.y;

    // The eighth of the turn the line points into: 0 east, 1 north-east, ... 7 south-east.
    double w = GetAngle() + 0.39269908169872414;
    if (w < 0.0)
        w += kTwoPi;
    int k = 0;
    // Example: an angle of 0.5 gives w of about 0.893, which is past π/4 (0.785) only, so k is 1.
    for (int i = 1; i <= 7; ++i)
        if (w > i * (kPi / 4.0))
            k = i;

    // Corrected by where p lies around the start.
    if (k & 1) {
        // A diagonal sector becomes the diagonal of p's quadrant about the start; a p on an axis
        // through the start keeps the sector.
        if (p.x > x0 && p.y > y0)
            k = 1;
        else if (p.x < x0 && p.y > y0)
            k = 3;
        else if (p.x < x0 && p.y < y0)
            k = 5;
        else if (p.x > x0 && p.y < y0)
            k = 7;
    } else if (k == 0 || k == 4) {
        // Horizontal sectors choose east or west by p's side, and turn vertical when p lies
        // straight above or below the start.
        if (std::fabs(p.x - x0) > GEOM_TOLERANCE)
            k = p.x > x0 ? 0 : 4;
        else
            k = p.y >= y0 ? 2 : 6;
    } else {
        // Vertical sectors likewise choose by p's y, falling back to horizontal when p is level
        // with the start.
        if (std::fabs(p.y - y0) > GEOM_TOLERANCE)
            k = p.y > y0 ? 2 : 6;
        else
            k = p.x >= x0 ? 0 : 4;
    }

    const double dx = std::fabs(p.x - x0);
    const double dy = std::fabs(p.y - y0);
    const double m = std::min(dx, dy);
    // The bend lies on the sector's direction from the start, so that the run from the bend to p
    // is along an axis or a diagonal. For k 0, start (0, 0) and p (5, 2), the bend is (3, 0) with
    // a diagonal to p; for k 1 it is (2, 2) with a horizontal run.
    CDPoint bend(x0, y0);
    switch (k) {
    case 0:
        bend.x = std::max(p.x - dy, x0);
        break;
    case 1:
        bend = CDPoint(x0 + m, y0 + m);
        break;
    case 2:
        bend.y = std::max(p.y - dx, y0);
        break;
    case 3:
        bend = CDPoint(x0 - m, y0 + m);
        break;
    case 4:
        bend.x = std::min(p.x + dy, x0);
        break;
    case 5:
        bend = CDPoint(x0 - m, y0 - m);
        break;
    case 6:
        bend.y = std::min(p.y + dx, y0);
        break;
    default:
        bend = CDPoint(x0 + m, y0 - m);
        break;
    }
    if (bend == m_ptStart)
        return p;
    return bend;
}

// ---------------------------------------------------------------------------------------------
// Edit

bool CLine::InputText(bool multiple)
{
    ItemDialogs* dialogs = GetItemDialogs();
    if (!dialogs)
        return false;
    // The copy keeps this line's parent, so that assigning it back keeps the line in its owner.
    CLine work(*this);
    LineDialogData data;
    data.item = &work;
    data.multiple = multiple;
    data.editKind = ID_INPUT_LINE;
    // A refused dialog, or no dialog service, leaves the line untouched, because the edits were
    // made on the copy.
    if (!dialogs->RunLineDialog(data))
        return false;
    const bool wasNamed = !IsNameEmpty();
    *this = work;
    // A blank of several lines carries codes, not geometry: nothing is measured on it.
    if (multiple)
        return true;
    // A line named before or after the edit has its dimension text redone, which SetDimension does
    // only for auto-size or auto-angle types.
    if (!IsNameEmpty() || wasNamed)
        SetDimension(DimensionStyle());
    MarkDirty();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Persistent forms

void CLine::Serialize(CArchive& ar, int version)
{
    if (ar.IsLoading())
        DataRead(ar, version);
    else
        DataWrite(ar);
}

void CLine::DataWrite(CArchive& ar)
{
    // The field order is id, turret, layer, type, both ends and the packed arrows, then the
    // dimension and name only when the type's bits call for them; DataRead follows the same order
    // and tests the type it reads.
    ar << static_cast<std::uint32_t>(m_nID) << static_cast<std::int32_t>(m_nTurret)
       << static_cast<std::int32_t>(m_nLayer) << static_cast<std::int32_t>(m_nType);
    WriteDPoint(ar, m_ptStart);
    WriteDPoint(ar, m_ptEnd);
    ar << record::PackArrows(m_nStartArrow, m_nEndArrow);
    if (m_nType & LINE_TYPE_MASK)
        ar << static_cast<std::int32_t>(m_nDimension);
    if (m_nType & LINE_NAMED)
        Name().Serialize(ar, 0);
}

void CLine::DataRead(CArchive& ar, int version)
{
    // Everything is read before anything changes, so a truncated record leaves the line as it was.
    std::uint32_t id = 0;
    std::int32_t turret = 0, layer = 0, type = 0, arrows = 0, dimension = 0;
    CDPoint start, end;
    ar >> id >> turret >> layer >> type;
    ReadDPoint(ar, start);
    ReadDPoint(ar, end);
    ar >> arrows;
    if (type & LINE_TYPE_MASK)
        ar >> dimension;
    if (type & LINE_NAMED)
        Name().Serialize(ar, version); // all or nothing

    m_nID = id;
    m_nLayer = layer;
    m_nType = type;
    m_ptStart = start;
    m_ptEnd = end;
    m_nStartArrow = record::LowArrow(arrows);
    m_nEndArrow = record::HighArrow(arrows);
    m_nDimension = dimension;
    // End marks are not stored, so a loaded line starts with both cleared.
    m_bStartCheck = false;
    m_bEndCheck = false;
    if (version <= 2) {
        // Older files count turrets from 0 one lower and carry no ids.
        m_nID = 0;
        turret = record::OldNumber(turret);
    }
    MarkDirty();
    // The turret comes last, after MarkDirty, as in the text constructor.
    ReadTurretNo(ar, turret);
}

void CLine::SerializeText(CArchive& ar)
{
    // The id prints through a signed 32-bit value, so 0xFFFFFFFF appears as -1, which the text
    // constructor turns back.
    ar.WriteString(platform::Format("Line %.8f %.8f %.8f %.8f %d %d %d %d %d %d %ld\n", m_ptStart.x,
                                    m_ptStart.y, m_ptEnd.x, m_ptEnd.y, m_nTurret, m_nType, m_nStartArrow,
                                    m_nEndArrow, m_nDimension, m_nLayer,
                                    static_cast<long>(static_cast<std::int32_t>(m_nID))));
    if (m_nType & LINE_NAMED) {
        // The name follows on its own line, begun by the word "Name", and only for a named line.
        ar.WriteString("Name ");
        Name().SerializeText(ar, 0);
    }
}

std::string CLine::GetTextLines()
{
    return record::TextLinesOf(*this);
}

// ---------------------------------------------------------------------------------------------
// Line geometry: bounds, hit tests, end snapping, crossings with other lines, trimming, joining
// and the transforms. Many operations work in the line frame: the plane turned about the start
// by minus the line's angle, in which the line runs from the start along +x.

namespace {

// Hit tests treat a line of zero width as one 0.05 wide.
constexpr double kHairHalfWidth = 0.025;

// The normalised rectangle of two points grown by h.
CDRect SpanRect(const CDPoint& a, const CDPoint& b, double h)
{
    // The rectangle is normalised before it grows, so ends given in either order give the same
    // box.
    CDRect r(a, b);
    r.NormalizeRect();
    r.InflateRect(h);
    return r;
}

} // namespace

double CLine::GetHitHalfWidth() const
{
    const double h = GetLineWidth() * 0.5;
    return h == 0.0 ? kHairHalfWidth : h;
}

CDPoint CLine::FrameEnd(double angle) const
{
    // This is the end in the line frame: its x less the start's x is the length, and its y matches
    // the start's up to rounding.
    CDPoint e = m_ptEnd;
    e.Rotate(m_ptStart, -angle);
    return e;
}

void CLine::RotateEnds(CDPoint& start, CDPoint& end, const CDPoint& c, double angle)
{
    start.Rotate(c, angle);
    end.Rotate(c, angle);
    // Ends turned in one step are then snapped together, so both go through the same correction.
    SnapEnds(start, end);
}

void CLine::SnapEnds(const CDPoint& start, CDPoint& end)
{
    // A turn that leaves the line within 1e-6 of horizontal (pointing left) or vertical makes it
    // exactly so. A direction whose slope and its inverse both pass 1e-5 is far from either (a
    // fill's lines turned back by its hatch angle): no angle need be worked out.
    const double dx = std::fabs(end.x - start.x), dy = std::fabs(end.y - start.y);
    // Example: ends 1 apart on both axes pass both tests and return at once, while dx 1 and dy
    // 1e-7 fail the first test and the angle decides.
    if (dy > 1e-5 * dx && dx > 1e-5 * dy && std::isfinite(dx) && std::isfinite(dy))
        return;
    const double a = start.GetAngle(end);
    if (std::fabs(std::fabs(a) - kPi) <= GEOM_TOLERANCE)
        end.y = start.y;
    else if (std::fabs(std::fabs(a) - kHalfPi) <= GEOM_TOLERANCE)
        end.x = start.x;
}

double CLine::DirectionAngle() const
{
    // The angle cached by CalcBoundingRect is used only while the line is not dirty; otherwise it
    // is worked out from the ends.
    return m_bDirty ? m_ptStart.GetAngle(m_ptEnd) : m_dAngle;
}

// ---------------------------------------------------------------------------------------------
// Bounds

CDRect CLine::CalcBodyRect() const
{
    const double h = GetHitHalfWidth();
    // The span of the ends, grown by the hit half width, is widened by each arrow's barbs or mark.
    CDRect r = SpanRect(m_ptStart, m_ptEnd, h);
    const struct
    {
        const CDPoint& tip;
        const CDPoint& other;
        int code;
    } ends[2] = {{m_ptStart, m_ptEnd, m_nStartArrow}, {m_ptEnd, m_ptStart, m_nEndArrow}};
    for (const auto& end : ends) {
        if (end.code > 0) {
            CDPoint pts[3] = {end.tip, end.other, CDPoint()};
            // These are the barbs of this end as GetStartArrowLine and GetEndArrowLine make them,
            // each grown by h like the body.
            CalcArrowPoint(pts, end.code, DimensionStyle().arrowAngle);
            const CDRect first = SpanRect(pts[0], pts[1], h);
            const CDRect second = SpanRect(pts[0], pts[2], h);
            r |= first;
            r |= second;
        } else if (end.code < 0) {
            // A negative code puts a mark at the tip: code -20 gives -(-20 >> 1) times 0.01 = 0.1
            // as the half size.
            r |= CDRect(end.tip, -(end.code >> 1) * 0.01);
        }
    }
    return r;
}

void CLine::CalcBoundingRect()
{
    CDRect r = CalcBodyRect();
    // The name's bounds join the body's only for a named line.
    if (m_nType & LINE_NAMED)
        r |= Name().GetBoundingRect();
    SetBoundingRect(r);
    // This is the angle DirectionAngle returns while the line stays clean.
    m_dAngle = m_ptStart.GetAngle(m_ptEnd);

    // The body without its caps.
    const double h = GetHitHalfWidth();
    const double x1 = m_ptStart.x, y1 = m_ptStart.y;
    const double x2 = FrameEnd(m_dAngle).x;
    // A rectangle from start to end in the line frame, h above and below, is turned back: the body
    // without its round or square caps.
    CDPoint area[4] = {CDPoint(x1, y1 - h), CDPoint(x2, y1 - h), CDPoint(x2, y1 + h), CDPoint(x1, y1 + h)};
    for (CDPoint& p : area)
        p.Rotate(m_ptStart, m_dAngle);
    SetAreaRect(area);
}

// ---------------------------------------------------------------------------------------------
// Hit tests

int CLine::CheckPoint(const CDPoint& p)
{
    if (!GetBoundingRect().PtInRect(p))
        return 0;
    // For a named line a hit on the name wins; otherwise the point must also lie in the bounds of
    // the body and arrows alone.
    if (m_nType & LINE_NAMED) {
        if (Name().CheckPoint(p))
            return 1;
        // The same test on the line as if it had no name.
        if (!CalcBodyRect().PtInRect(p))
            return 0;
    }
    return CheckPointBody(p) ? 1 : 0;
}

bool CLine::CheckPointBody(const CDPoint& p)
{
    const double h = GetHitHalfWidth();
    // The turn below keeps every distance from the start (up to its snapping and rounding), and
    // the point is taken only within h of the turned body, which reaches no farther from the start
    // than the length and 2h: a point well beyond that is passed over without the turn (a fill
    // line asked of an arc's ends, many times over). Numbers that are not finite go on.
    {
        // Example: a line of length 10 with h 0.5 gives a bound of 11 plus the slack, so a point
        // 12 from the start returns false at once.
        const double dx = p.x - m_ptStart.x, dy = p.y - m_ptStart.y;
        const double ex = m_ptEnd.x - m_ptStart.x, ey = m_ptEnd.y - m_ptStart.y;
        const double slack = 4.0 * GEOM_TOLERANCE +
                             1e-12 * (std::fabs(m_ptStart.x) + std::fabs(m_ptStart.y) + std::fabs(dx) + std::fabs(dy) +
                                      std::fabs(ex) + std::fabs(ey) + std::fabs(h));
        const double bound = std::sqrt(ex * ex + ey * ey) + 2.0 * std::fabs(h) + slack;
        if (dx * dx + dy * dy > bound * bound)
            return false;
    }
    const double a = GetAngle();
    CDPoint q = p;
    q.Rotate(m_ptStart, -a);
    const CDPoint e = FrameEnd(a);
    const double x1 = m_ptStart.x, y1 = m_ptStart.y, x2 = e.x;
    double distance;
    // Within the span in x, the distance is the perpendicular one.
    if (x1 <= q.x && q.x <= x2) {
        distance = std::fabs(q.y - y1);
    } else {
        // A point more than h past the span at both ends misses the line.
        if (std::fabs(q.x - x1) > h && std::fabs(q.x - x2) > h)
            return false;
        // A square cap reaches the full half width out to its corners, so only the perpendicular
        // distance counts; a round cap takes the distance to the nearer end.
        if (GetTurret().shape == TURRET_SQUARE)
            distance = std::fabs(q.y - y1);
        else
            distance = q.x > x2 ? q.GetLength(e) : q.GetLength(m_ptStart);
    }
    return distance <= h;
}

bool CLine::CheckPoint(const CDRect& r)
{
    if (!GetBoundingRect().IntersectRect(&r))
        return false;
    if (m_nType & LINE_NAMED) {
        if (Name().CheckPoint(r))
            return true;
        if (!CalcBodyRect().IntersectRect(&r))
            return false;
    }
    return CheckRectBody(r);
}

bool CLine::CheckRectBody(const CDRect& r)
{
    if (r.PtInRect(m_ptStart) || r.PtInRect(m_ptEnd))
        return true;
    const double h = GetHitHalfWidth();
    CDRect turned = r;
    // The rectangle is turned about the start into the line frame, and only its top and bottom are
    // compared with the line's y: y between them, or either edge within h of it, is a hit.
    turned.Rotate(m_ptStart, -GetAngle());
    const double y1 = m_ptStart.y;
    const double t = turned.top, b = turned.bottom;
    if (t < y1 && y1 < b)
        return true;
    return !(std::fabs(t - y1) > h && std::fabs(b - y1) > h);
}

int CLine::CheckItemPoint(CDPoint& p, double distance)
{
    // The nearer end by Manhattan distance; a tie goes to the end point.
    const CDPoint& nearer = p.GetMLength(m_ptEnd) <= p.GetMLength(m_ptStart) ? m_ptEnd : m_ptStart;
    // The end is chosen by Manhattan distance but tested by straight distance. On a line from (0,
    // 0) to (10, 0), p at (1, 1) with distance 1.5 snaps to (0, 0), because √2 is at most 1.5.
    if (p.GetLength(nearer) <= distance) {
        p = nearer;
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Crossings

int CLine::CrossPoint(CDPoint* p)
{
    // The foot of the perpendicular from p is found in the line frame, and the result is 1 when
    // the foot lies within the span.
    const double a = GetAngle();
    CDPoint q = *p;
    q.Rotate(m_ptStart, -a);
    const CDPoint e = FrameEnd(a);
    const int result = (m_ptStart.x <= q.x && q.x <= e.x) ? 1 : 0;
    CDPoint foot(q.x, m_ptStart.y);
    foot.Rotate(m_ptStart, a);
    // p moves onto the foot only when it is off by the tolerance or more on an axis, so a point
    // already on the line keeps its exact value.
    if (std::fabs(foot.x - p->x) >= GEOM_TOLERANCE || std::fabs(foot.y - p->y) >= GEOM_TOLERANCE)
        *p = foot;
    return result;
}

int CLine::CrossPoint(CLine other, CDPoint* out)
{
    const double a = GetAngle();
    CDPoint s = other.m_ptStart, e = other.m_ptEnd;
    RotateEnds(s, e, m_ptStart, -a);
    // Lines that are parallel in the line frame, with the other's ends at one y, have no crossing.
    if (std::fabs(s.y - e.y) <= GEOM_TOLERANCE)
        return 0;
    const double y1 = m_ptStart.y;
    // The infinite lines cross where the other reaches the start's y. For this line from (0, 0) to
    // (10, 0) and the other from (3, -1) to (5, 1), x = 3 + 1 times 2 / 2 = 4, giving (4, 0).
    CDPoint cross(s.x + (y1 - s.y) * (e.x - s.x) / (e.y - s.y), y1);
    cross.Rotate(m_ptStart, a);
    if (out)
        *out = cross;
    return 1;
}

int CLine::CrossAPoint(CLine other, CDPoint* out)
{
    const double a = GetAngle();
    CDPoint s = other.m_ptStart, e = other.m_ptEnd;
    RotateEnds(s, e, m_ptStart, -a);
    const double y1 = m_ptStart.y;
    // This segment test counts lines as parallel when their turned ends differ by less than 0.001
    // in y, a wider margin than CrossPoint's tolerance.
    if (std::fabs(s.y - e.y) < 0.001)
        return 0;
    // The other must reach the line's y from both sides or touch it; two ends offset to the same
    // side leave no crossing.
    if ((s.y - y1) * (e.y - y1) > 0.0)
        return 0;
    const double x = s.x + (y1 - s.y) * (e.x - s.x) / (e.y - s.y);
    // The crossing must lie within this segment; in the example above, x = 4 lies between 0 and 10
    // and the result is 1.
    if (x < m_ptStart.x || x > FrameEnd(a).x)
        return 0;
    CDPoint cross(x, y1);
    cross.Rotate(m_ptStart, a);
    if (out)
        *out = cross;
    return 1;
}

int CLine::CrossAPoint(CLine other)
{
    const double a = GetAngle();
    // Coordinates are taken relative to the start and turned about the origin, so the line lies at
    // y 0 and runs from 0 to its length.
    CDPoint s(other.m_ptStart.x - m_ptStart.x, other.m_ptStart.y - m_ptStart.y);
    CDPoint e(other.m_ptEnd.x - m_ptStart.x, other.m_ptEnd.y - m_ptStart.y);
    RotateEnds(s, e, CDPoint(0.0, 0.0), -a);
    if (std::fabs(s.y - e.y) <= GEOM_TOLERANCE)
        return 0;
    if (s.y * e.y > 0.0)
        return 0;
    const double x = s.x - s.y * (e.x - s.x) / (e.y - s.y);
    return (0.0 <= x && x <= GetLength()) ? 1 : 0;
}

int CLine::CrossXPoint(CLine other, CDPoint* out)
{
    // This line is taken as a horizontal scan line at the start's y, and x is measured from the
    // start.
    const double sx = other.m_ptStart.x - m_ptStart.x, sy = other.m_ptStart.y - m_ptStart.y;
    const double ex = other.m_ptEnd.x - m_ptStart.x, ey = other.m_ptEnd.y - m_ptStart.y;
    if (sy * ey > 0.0)
        return 0;
    // An edge lying on the scan line counts at the scan line's start.
    double x = 0.0;
    if (std::fabs(sy) > GEOM_TOLERANCE || std::fabs(ey) > GEOM_TOLERANCE)
        x = sx - sy * (ex - sx) / (ey - sy);
    if (x < 0.0 || x > m_ptEnd.x - m_ptStart.x)
        return 0;
    if (out)
        *out = CDPoint(x + m_ptStart.x, 0.0);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Trimming and joining

int CLine::TrimPoint(const CDPoint& p, double length)
{
    const double a = GetAngle();
    bool atEnd;
    // The end that moves to p is an end equal to p, or else the one chosen by p's place in the
    // line frame.
    if (p == m_ptStart) {
        atEnd = false;
    } else if (p == m_ptEnd) {
        atEnd = true;
    } else {
        CDPoint q = p;
        q.Rotate(m_ptStart, -a);
        const double x1 = m_ptStart.x;
        const double x2 = FrameEnd(a).x;
        // Before the start, the start moves; exactly at the start, or at or beyond the end, the
        // end moves.
        if (q.x < x1) {
            atEnd = false;
        } else if (q.x == x1 || q.x >= x2) {
            atEnd = true;
        } else {
            // Strictly inside: the part that holds the picked position stays.
            const double ratio = (m_nFxRatio >> 16) + (m_nFxRatio & 0xFFFF) / 65536.0;
            const double xf = x1 + ratio * (x2 - x1);
            const std::int32_t picked = platform::TruncateToInt32(xf * 65536.0);
            atEnd = platform::FixedToLong(platform::DoubleToFixed(q.x)) >= picked;
        }
    }

    CDPoint moved = p;
    // A nonzero length carries the new end on toward the other end, so an end moved to x 6 with
    // length 1 lands at x 5.
    if (length != 0.0) {
        // Along the line from p toward the other end, in the frame of that other end.
        const CDPoint pivot = atEnd ? m_ptStart : m_ptEnd;
        moved.Rotate(pivot, -a);
        moved.x += atEnd ? -length : length;
        moved.Rotate(pivot, a);
    }
    if (atEnd)
        m_ptEnd = moved;
    else
        m_ptStart = moved;

    // An auto dimension is redone for the new length before the line is marked dirty.
    if (IsAutoDim())
        SetDimension(DimensionStyle());
    MarkDirty();
    // The result is 2 when the end moved and 1 when the start did.
    return atEnd ? 2 : 1;
}

bool CLine::TrimLine(CLine* other)
{
    // Lines of different turrets never join.
    if (m_nTurret != other->m_nTurret)
        return false;
    const bool thisAuto = IsAutoDim(), otherAuto = other->IsAutoDim();
    // Two plain lines join unless both are named with different texts, and two auto dimensions
    // join only when both measure length or both measure angle; a plain line and an auto one pass
    // both tests.
    if (!thisAuto && !otherAuto) {
        if (!IsNameEmpty() && !other->IsNameEmpty() && platform::MbsCmp(GetName(), other->GetName()) != 0)
            return false;
    } else if (thisAuto && otherAuto) {
        if ((m_nType & LINE_AUTO_SIZE) != (other->m_nType & LINE_AUTO_SIZE))
            return false;
    }

    const double a = GetAngle();
    CDPoint s = other->m_ptStart, e = other->m_ptEnd;
    RotateEnds(s, e, m_ptStart, -a);
    // The other must lie on this line, with both its ends at the start's y in the line frame.
    if (std::fabs(s.y - e.y) > GEOM_TOLERANCE || std::fabs(s.y - m_ptStart.y) > GEOM_TOLERANCE)
        return false;

    const double x1 = m_ptStart.x;
    const double x2 = FrameEnd(a).x;
    const bool reversed = s.x > e.x;
    const double backX = reversed ? e.x : s.x;
    const CDPoint& back = reversed ? other->m_ptEnd : other->m_ptStart;
    const double forwardX = reversed ? s.x : e.x;
    const CDPoint& forward = reversed ? other->m_ptStart : other->m_ptEnd;
    // The joined span reaches the farther end on each side, whichever way the other runs. This
    // line from 0 to 10 and another from 15 back to 8 give 0 to 15, while another from 2 to 5
    // leaves the line as it was.
    const CDPoint newStart = backX <= x1 ? back : m_ptStart;
    const CDPoint newEnd = x2 >= forwardX ? m_ptEnd : forward;
    m_ptStart = newStart;
    m_ptEnd = newEnd;

    // A name passes only from the other line to an unnamed one, with its auto-size or else
    // auto-angle bit; a named line keeps its own name and has it redone.
    if (IsNameEmpty() && !other->IsNameEmpty()) {
        int bits = LINE_NAMED;
        if (other->m_nType & LINE_AUTO_SIZE)
            bits |= LINE_AUTO_SIZE;
        else if (other->m_nType & LINE_AUTO_ANGLE)
            bits |= LINE_AUTO_ANGLE;
        m_nType = (m_nType & ~(LINE_NAMED | LINE_AUTO_SIZE | LINE_AUTO_ANGLE)) | bits;
        // The name bit is only meaningful with a name text: take the other's.
        m_Name.Assign(other->m_Name.Peek(), this);
        SetDimension(DimensionStyle());
    } else if (!IsNameEmpty() && other->IsNameEmpty()) {
        SetDimension(DimensionStyle());
    }
    MarkDirty();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Transforms

void CLine::Offset(const CDPoint& d)
{
    // Equal marks, both set or both clear, move the whole line with its base and name; one mark
    // moves only that end, and a named line has its dimension redone.
    if (m_bStartCheck == m_bEndCheck) {
        CItemBase::Offset(d);
        if (m_nType & LINE_NAMED)
            Name().Offset(d);
        m_ptStart += d;
        m_ptEnd += d;
    } else {
        if (m_bStartCheck)
            m_ptStart += d;
        else
            m_ptEnd += d;
        if (m_nType & LINE_NAMED)
            SetDimension(DimensionStyle());
    }
    MarkDirty();
}

void CLine::Scale(const CDPoint& origin, const CDSize& factors)
{
    // Likewise, only the marked end scales when exactly one end is marked.
    const bool onlyStart = m_bStartCheck && !m_bEndCheck;
    const bool onlyEnd = m_bEndCheck && !m_bStartCheck;
    if (!onlyEnd)
        m_ptStart.Scale(origin, factors);
    if (!onlyStart)
        m_ptEnd.Scale(origin, factors);
    // An auto dimension is rebuilt from the new ends, while a plain name only has its position
    // scaled.
    if (IsAutoDim()) {
        SetDimension(DimensionStyle());
    } else if (m_nType & LINE_NAMED) {
        CDPoint p = Name().GetPoint();
        p.Scale(origin, factors);
        Name().SetPoint(p);
    }
    MarkDirty();
}

void CLine::Rotate(const CDPoint& center, double angle)
{
    // The ends are turned and snapped, and an auto dimension is rebuilt rather than turned, so its
    // text keeps SetDimension's placement rules.
    CItemBase::Rotate(center, angle);
    RotateEnds(m_ptStart, m_ptEnd, center, angle);
    if (IsAutoDim())
        SetDimension(DimensionStyle());
    else if (m_nType & LINE_NAMED)
        Name().Rotate(center, angle); // a plain name turns with its line
    MarkDirty();
}

void CLine::MirrorX(double x)
{
    CItemBase::MirrorX(x);
    // Reflection about x applies to both ends, so x 3 about 5 becomes 7.
    m_ptStart.x = 2.0 * x - m_ptStart.x;
    m_ptEnd.x = 2.0 * x - m_ptEnd.x;
    if (IsAutoDim())
        SetDimension(DimensionStyle());
    else if (m_nType & LINE_NAMED)
        Name().MirrorX(x, true); // a plain name stays beside and along its line
    MarkDirty();
}

void CLine::MirrorY(double y)
{
    CItemBase::MirrorY(y);
    m_ptStart.y = 2.0 * y - m_ptStart.y;
    m_ptEnd.y = 2.0 * y - m_ptEnd.y;
    if (IsAutoDim())
        SetDimension(DimensionStyle());
    else if (m_nType & LINE_NAMED)
        Name().MirrorY(y, true);
    MarkDirty();
}

// ---------------------------------------------------------------------------------------------
// Crossings of a line with an arc: of the infinite line with the arc's whole circle, of the segment
// with the arc within its sweep, and of a horizontal scan line with the arc (surface hatch fill).

int CLine::CrossPoint(CArc* arc, CDPoint* out)
{
    // These are the crossings of the infinite line with the arc's whole circle; out must hold two
    // points.
    const double a = GetAngle();
    const CDPoint& c = arc->GetCenter();
    const double r = arc->GetRadius();
    // The centre in the line frame, relative to the start.
    CDPoint cc(c.x - m_ptStart.x, c.y - m_ptStart.y);
    // Example: a line along +x from (0, 0) and a circle of radius 5 at (5, 3) give cc (5, 3) and s
    // 4, so out holds (9, 0) and (1, 0).
    cc.Rotate(-a);
    double s;
    // A distance from the line within the tolerance of the radius is a tangent, giving one point.
    if (std::fabs(std::fabs(cc.y) - r) <= GEOM_TOLERANCE)
        s = 0.0; // tangent
    else if (std::fabs(cc.y) > r)
        return 0;
    else
        s = std::sqrt(r * r - cc.y * cc.y);
    CDPoint first(s, -cc.y);
    first.Rotate(a);
    out[0] = CDPoint(c.x + first.x, c.y + first.y);
    if (s > GEOM_TOLERANCE) {
        CDPoint second(-s, -cc.y);
        second.Rotate(a);
        out[1] = CDPoint(c.x + second.x, c.y + second.y);
        return 2;
    }
    return 1;
}

int CLine::CrossXPoint(CArc arc, CDPoint* out)
{
    const CDPoint& c = arc.GetCenter();
    const double r = arc.GetRadius();
    const double x1 = m_ptStart.x, x2 = m_ptEnd.x, y1 = m_ptStart.y;
    // The scan line is horizontal at the start's y, and a centre farther than r from it gives no
    // crossing.
    if (std::fabs(c.y - y1) > r)
        return 0;
    const double d = y1 - c.y;
    // The root is kept at 0 or more, so a line just touching the circle gives the same x twice.
    const double s = std::sqrt(std::max(r * r - d * d, 0.0));
    out[0].y = y1;
    out[1].y = y1;
    bool has0, has1;
    if (arc.IsCircle()) {
        out[0].x = c.x - s;
        out[1].x = c.x + s;
        has0 = has1 = true;
    } else {
        // For an arc, each crossing must lie in its sweep. With centre (0, 0), radius 2 and the
        // scan at y 1, up is π/6 and is tested for x √3, and π - up for x -√3. Bits 1 and 2 then
        // say which of out[0] and out[1] also lies within the line's x span.
        const double up = r > 0.0 ? std::asin(std::clamp(d / r, -1.0, 1.0)) : 0.0;
        has0 = arc.CheckAngle(up);
        has1 = arc.CheckAngle(std::numbers::pi - up);
        if (has0)
            out[0].x = c.x + s;
        if (has1)
            out[1].x = c.x - s;
    }
    int bits = 0;
    if (has0 && x1 <= out[0].x && out[0].x <= x2)
        bits |= 1;
    if (has1 && x1 <= out[1].x && out[1].x <= x2)
        bits |= 2;
    return bits;
}

int CLine::CrossAPoint(CArc arc, CDPoint* out)
{
    // Both are copies, detached from their parents and cleared of end marks before being turned
    // about the start; any crossings found are turned back.
    const double a = GetAngle();
    // Both copies turned about the start so that this line runs along +x.
    arc.ResetParent();
    arc.SetCheck(false);
    arc.Rotate(m_ptStart, -a);
    CLine flat(*this);
    flat.ResetParent();
    flat.SetCheck(false);
    flat.Rotate(m_ptStart, -a);
    const int bits = flat.CrossXPoint(arc, out);
    if (bits != 0) {
        out[0].Rotate(m_ptStart, a);
        out[1].Rotate(m_ptStart, a);
    }
    return bits;
}

int CLine::CrossAPoint(CArc arc)
{
    // The arc is offset by minus the start and then turned about the origin, so this line runs
    // from 0 to its length along y 0.
    const double a = GetAngle();
    // The arc moved as a whole into the line frame with the start at the origin.
    arc.ResetParent();
    arc.SetCheck(false);
    arc.Offset(CDPoint(-m_ptStart.x, -m_ptStart.y), 0);
    arc.Rotate(CDPoint(0.0, 0.0), -a);
    const CDPoint& c = arc.GetCenter();
    const double r = arc.GetRadius();
    if (r < std::fabs(c.y))
        return 0;
    const double length = GetLength();
    const double s = std::sqrt(r * r - c.y * c.y);
    // Each root must lie within the span and within the arc's sweep as seen from the arc's centre;
    // one such root is enough.
    for (const double x : {c.x + s, c.x - s}) {
        if (0.0 <= x && x <= length && arc.CheckAngle(c.GetAngle(CDPoint(x, 0.0))))
            return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Copper cover

bool CLine::Covers(const CDPoint& p)
{
    // The hit test leaves out the right and bottom edges of the bounds; copper exactly at the
    // line's edge touches on every side.
    return CheckPoint(p) || CheckPointBody(p);
}

// ---------------------------------------------------------------------------------------------
// Outline

int CLine::SquareHull(const CDPoint& s, const CDPoint& e, double w, CDPoint* hull)
{
    // Angles within the tolerance of the four axis directions take the box path.
    double a = s.GetAngle(e);
    NormalizeAngle(a);
    const bool axisParallel = std::fabs(a) <= GEOM_TOLERANCE || std::fabs(a - kHalfPi) <= GEOM_TOLERANCE ||
                              std::fabs(a - kPi) <= GEOM_TOLERANCE || std::fabs(a - 3.0 * kHalfPi) <= GEOM_TOLERANCE;
    if (axisParallel) {
        const double l = std::min(s.x, e.x) - w, r = std::max(s.x, e.x) + w;
        const double t = std::min(s.y, e.y) - w, b = std::max(s.y, e.y) + w;
        hull[0] = CDPoint(l, t);
        hull[1] = CDPoint(r, t);
        hull[2] = CDPoint(r, b);
        hull[3] = CDPoint(l, b);
        return 4;
    }
    // For a line rising to the right; the other quadrants mirror it.
    const double sx = (e.x >= s.x ? 1.0 : -1.0) * w;
    const double sy = (e.y >= s.y ? 1.0 : -1.0) * w;
    hull[0] = CDPoint(s.x - sx, s.y - sy);
    hull[1] = CDPoint(s.x + sx, s.y - sy);
    hull[2] = CDPoint(e.x + sx, e.y - sy);
    hull[3] = CDPoint(e.x + sx, e.y + sy);
    hull[4] = CDPoint(e.x - sx, e.y + sy);
    hull[5] = CDPoint(s.x - sx, s.y + sy);
    return 6;
}

void CLine::GetFrameData(CSheet* sheet, double grow)
{
    if (!sheet)
        return;
    const double w = grow + GetLineWidth() * 0.5;
    // Turret 0 with no grow, or a half width of 0 or less, gives the bare centre line.
    if ((m_nTurret == 0 && grow == 0.0) || w <= 0.0) {
        sheet->NewLine(m_ptStart, m_ptEnd, 0, 0);
    } else if (GetTurret().shape != TURRET_SQUARE) {
        // A round-capped line gets two sides w from the centre line and half circles at the start
        // and the end.
        const double a = GetAngle();
        const CDPoint& s = m_ptStart;
        const double length = FrameEnd(a).x - s.x;
        for (const double dy : {w, -w}) {
            CDPoint from(s.x, s.y + dy), to(s.x + length, s.y + dy);
            from.Rotate(s, a);
            to.Rotate(s, a);
            sheet->NewLine(from, to, 0, 0);
        }
        sheet->NewArc(m_ptStart, w, a + kHalfPi, a - kHalfPi, 0, 0);
        sheet->NewArc(m_ptEnd, w, a - kHalfPi, a + kHalfPi, 0, 0);
    } else {
        CDPoint hull[6];
        const int count = SquareHull(m_ptStart, m_ptEnd, w, hull);
        for (int i = 0; i < count; ++i)
            sheet->NewLine(hull[i], hull[(i + 1) % count], 0, 0);
    }

    // Each arrow barb adds its own outline at the same grow.
    stroke::ForEachArrowBarb(*this, [&](CLine& barb) { barb.GetFrameData(sheet, grow); });
}

int CLine::ConvertLine(CSheet& sheet)
{
    GetFrameData(&sheet, 0.0);
    return 1;
}
