/*
 * Models an arc item as a centre, a radius, start and end angles in radians and a type word that
 * carries its direction (IsCW) and its name and dimension flags, plus arrow codes and stretch
 * marks for each end. Angles are normalized by ResetAngle after they are set; sweep, length, hit
 * tests and bounds are all measured from the first end in counter-clockwise order up to GetSweep.
 * Text and binary records, geometric edits, trimming and transforms all change these fields, and
 * most of them end with MarkDirty. Edits that affect a shown name also call ChangeDimension to
 * rewrite and place its text. GetFrameData builds the stroke's outline as arcs and lines on a
 * sheet, and the rectangle hit test uses it.
 */
#include "model/items/Arc.h"

#include "model/geometry/Angles.h"
#include "model/geometry/Geometry.h"
#include "model/items/ArcPolyline.h"
#include "model/items/Line.h"
#include "model/items/RecordSupport.h"
#include "model/items/StrokeSupport.h"
#include "model/services/ItemDialogs.h"
#include "model/sheet/Sheet.h"
#include "platform/Archive.h"
#include "platform/J.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Two angles this close make a full circle.
constexpr double kCircleTolerance = 0.001;
// Keypad key 2: bottom centre.
constexpr int kArcKeyBottomCentre = 98;

// A by-value wrapper over NormalizeAngle, which changes its argument in place.
double Normalized(double angle)
{
    NormalizeAngle(angle);
    return angle;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction, copy and comparison

CArc::CArc() : CItemBase(KIND_ARC) {}

// The base is built as an arc first, and then every field is copied by operator=.
CArc::CArc(const CArc& other) : CItemBase(KIND_ARC)
{
    *this = other;
}

CArc::CArc(const CDPoint& centre, double radius, double startAngle, double endAngle, int type, int turret)
    : CItemBase(KIND_ARC), m_ptCenter(centre), m_dRadius(radius), m_dStartAngle(startAngle),
      m_dEndAngle(endAngle)
{
    m_nType = type;
    ResetAngle();
    SetTurretNo(turret, false);
}

// The leading word of the record is skipped by %*s, and angles are read in degrees, the form
// SerializeText writes.
CArc::CArc(const char* line) : CItemBase(KIND_ARC)
{
    double cx = 0.0, cy = 0.0, radius = 0.0, startDeg = 0.0, endDeg = 0.0;
    int turret = 0, type = 0, startArrow = 0, endArrow = 0, dimension = 0, layer = -1;
    long id = 0;
    // Fields that the line lacks keep these values.
    platform::Scan(line ? line : "", "%*s %lf %lf %lf %lf %lf %d %d %d %d %d %d %ld", &cx, &cy, &radius,
                   &startDeg, &endDeg, &turret, &type, &startArrow, &endArrow, &dimension, &layer, &id);
    m_ptCenter = CDPoint(cx, cy);
    m_dRadius = radius;
    m_dStartAngle = startDeg * kPi / 180.0;
    m_dEndAngle = endDeg * kPi / 180.0;
    m_nType = type;
    m_nStartArrow = record::StoredArrow(startArrow);
    m_nEndArrow = record::StoredArrow(endArrow);
    // The dimension is kept only when a line-type bit is set, matching DataWrite, which writes it
    // only then.
    m_nDimension = (type & ARC_LINE_TYPE_MASK) ? dimension : 0;
    m_nLayer = layer;
    // SerializeText prints the id as a signed 32-bit number, so converting it back to 32 bits
    // restores the stored id.
    m_nID = static_cast<std::uint32_t>(id);
    ResetAngle();
    m_bStartCheck = false;
    m_bEndCheck = false;
    MarkDirty();
    SetTurretNo(turret, false);
}

CArc::~CArc() = default;

CArc& CArc::operator=(const CArc& other)
{
    // The self-assignment guard matters because the name assignment below passes this as owner.
    if (this == &other)
        return *this;
    CItemBase::operator=(other);
    m_ptCenter = other.m_ptCenter;
    m_dRadius = other.m_dRadius;
    m_dStartAngle = other.m_dStartAngle;
    m_dEndAngle = other.m_dEndAngle;
    m_nStartArrow = other.m_nStartArrow;
    m_nEndArrow = other.m_nEndArrow;
    m_bStartCheck = other.m_bStartCheck;
    m_bEndCheck = other.m_bEndCheck;
    m_nDimension = other.m_nDimension;
    m_nFxRatio = other.m_nFxRatio;
    // Without a name the other's text means nothing; this arc's own stays (and is ignored).
    if (other.m_nType & ARC_NAMED) {
        m_Name.Assign(other.m_Name.Peek(), this);
    }
    ResetAngle();
    return *this;
}

bool CArc::operator==(const CArc& other) const
{
    // Coordinates are compared exactly here, and CheckEq compares them with a tolerance.
    if (!(m_ptCenter == other.m_ptCenter) || m_dRadius != other.m_dRadius ||
        m_dStartAngle != other.m_dStartAngle || m_dEndAngle != other.m_dEndAngle ||
        m_nType != other.m_nType || m_nTurret != other.m_nTurret || m_nStartArrow != other.m_nStartArrow ||
        m_nEndArrow != other.m_nEndArrow || m_nDimension != other.m_nDimension)
        return false;
    // Text is compared only when both arcs are named; the equal types checked above already make a
    // named and an unnamed arc differ.
    if ((m_nType & ARC_NAMED) && (other.m_nType & ARC_NAMED))
        return m_Name.Peek() == other.m_Name.Peek();
    return true;
}

bool CArc::CheckEq(const CArc& other) const
{
    // Angles are compared as numbers, so two angles just either side of the wrap point differ by
    // nearly a full turn and compare unequal.
    return std::fabs(m_ptCenter.x - other.m_ptCenter.x) <= GEOM_TOLERANCE &&
           std::fabs(m_ptCenter.y - other.m_ptCenter.y) <= GEOM_TOLERANCE &&
           std::fabs(m_dRadius - other.m_dRadius) <= GEOM_TOLERANCE &&
           std::fabs(m_dStartAngle - other.m_dStartAngle) <= GEOM_TOLERANCE &&
           std::fabs(m_dEndAngle - other.m_dEndAngle) <= GEOM_TOLERANCE;
}

// ---------------------------------------------------------------------------------------------
// Circle and measures

void CArc::ResetAngle()
{
    NormalizeAngle(m_dStartAngle);
    NormalizeAngle(m_dEndAngle);
}

bool CArc::IsCircle() const
{
    // Start and end angles closer than 0.001 radians are read as a full circle, not as an arc of
    // zero length.
    return std::fabs(m_dStartAngle - m_dEndAngle) < kCircleTolerance;
}

double CArc::GetSweep() const
{
    // A clockwise arc is measured from its start back to its end, so the sweep is always counted
    // counter-clockwise from the first end.
    return Normalized(IsCW() ? m_dStartAngle - m_dEndAngle : m_dEndAngle - m_dStartAngle);
}

double CArc::GetLength() const
{
    // A circle's sweep would be near zero, so a full turn is used instead.
    return (IsCircle() ? kTwoPi : GetSweep()) * m_dRadius;
}

CDPoint CArc::GetPoint(double angle, double radius) const
{
    return CDPoint(m_ptCenter.x + radius * std::cos(angle), m_ptCenter.y + radius * std::sin(angle));
}

// ---------------------------------------------------------------------------------------------
// Name and dimension text

void CArc::SetName(const char* record)
{
    const char* text = record ? record : "";
    // A non-empty record sets the text and the named flag. An empty one drops the named and both
    // auto flags, so no text is produced again.
    if (*text)
        Name().SetName(text);
    if (*text)
        m_nType |= ARC_NAMED;
    else
        m_nType &= ~(ARC_NAMED | ARC_AUTO_SIZE | ARC_AUTO_ANGLE);
    // An empty record leaves a text it does not hold as it was: only its owners become stale.
    if (m_Name.Has())
        Name().ResetBounding();
    else
        ResetBounding();
}

void CArc::SetName(const std::string& text, int size, bool visible)
{
    if (text.empty())
        return;
    // The text starts at the centre; ChangeDimension then moves it to the arc's middle and sets
    // its origin.
    m_Name.Assign(CText(text, m_ptCenter, 0), this);
    // The origin bits are cleared here because ChangeDimension sets the origin itself.
    int type = Name().GetType() & ~TEXT_ORIGIN_MASK;
    if (!visible)
        type |= TEXT_HIDDEN;
    Name().SetType(type);
    Name().SetSize(size);
    m_nType |= ARC_NAMED;
    ChangeDimension();
}

void CArc::SetDimension(const tagDIMS& style)
{
    m_nType |= ARC_NAMED | ARC_AUTO_ANGLE;
    // The style's size always: unlike a line's, an arc's dimension text has no "keep" value.
    Name().SetSize(style.textSize);
    ChangeDimension();
}

void CArc::ChangeDimension()
{
    std::string text;
    // An automatic angle is shown in degrees: a sweep of pi/2 prints with %.8G as "90". An
    // automatic size prints the arc length the same way.
    if (m_nType & ARC_AUTO_ANGLE) {
        if (IsCircle())
            text = "360";
        else
            text = TrimNumberString(platform::Format("%.8G", GetSweep() * 180.0 / kPi));
        text += _J("°");
    } else if (m_nType & ARC_AUTO_SIZE) {
        text = TrimNumberString(platform::Format("%.8G", GetLength()));
    }
    if (!text.empty())
        Name().SetName(text);

    // Outside the middle of the arc by half its width, reading along it.
    double mid;
    // A circle's text goes opposite the start. Clockwise arcs count their sweep from the end
    // angle, so the middle is taken from there.
    if (IsCircle())
        mid = m_dStartAngle + kPi;
    else if (IsCW())
        mid = m_dEndAngle + GetSweep() / 2.0;
    else
        mid = m_dStartAngle + GetSweep() / 2.0;
    Name().SetPoint(GetPoint(mid, m_dRadius + GetLineWidth() / 2.0));
    // The text is turned a quarter turn back from the radius so that it lies along the tangent.
    // Its bottom-centre origin then sits on the point just outside the stroke.
    Name().SetAngle(Normalized(mid - kPi / 2.0));
    Name().SetOrg(kArcKeyBottomCentre);
    MarkDirty();
}

// ---------------------------------------------------------------------------------------------
// Arrows

int CArc::IsArrow() const
{
    return stroke::ArrowBits(m_nStartArrow, m_nEndArrow);
}

void CArc::SetArrow(int start, int end)
{
    m_nStartArrow = start;
    m_nEndArrow = end;
    MarkDirty();
}

void CArc::SetArrow(int which, const tagDIMS& style, bool dot)
{
    // which 1 is the start arrow and 2 is the end arrow; any other value changes nothing.
    if (which != 1 && which != 2)
        return;
    stroke::ToggleArrow(which == 1 ? m_nStartArrow : m_nEndArrow, style, dot);
    MarkDirty();
}

tagDIMS CArc::DimensionStyle() const
{
    return GetBoardDimensionStyle();
}

// ---------------------------------------------------------------------------------------------
// Stretch marks and picked position

void CArc::SetCheck(bool check)
{
    m_bStartCheck = check;
    m_bEndCheck = check;
}

void CArc::SetCheck(int which, bool check)
{
    stroke::SetEndCheck(m_bStartCheck, m_bEndCheck, which, check);
}

void CArc::SetCheck(const CDRect& rect)
{
    // Only the ends inside the rectangle are marked, and Offset then moves just a marked end when
    // one alone is marked.
    m_bStartCheck = rect.PtInRect(GetStartPoint());
    m_bEndCheck = rect.PtInRect(GetEndPoint());
}

void CArc::SetCircle()
{
    // When only the start is marked, the start moves onto the end; in every other case the end
    // moves onto the start.
    if (m_bStartCheck && !m_bEndCheck)
        m_dStartAngle = m_dEndAngle;
    else
        m_dEndAngle = m_dStartAngle;
    MarkDirty();
}

void CArc::SetFxRatio(const CDPoint& p)
{
    ResetAngle();
    // p's angle is turned into a fraction of the sweep from the start in units of 1/65536. A point
    // halfway along gives 32768, and TrimPoint reads the fraction back to find the picked point. A
    // zero sweep gives 0.
    const double a = m_ptCenter.GetAngle(p);
    const double d = Normalized(IsCW() ? m_dStartAngle - a : a - m_dStartAngle);
    const double whole = IsCircle() ? kTwoPi : GetSweep();
    const double ratio = whole > 0.0 ? d / whole : 0.0;
    m_nFxRatio = platform::TruncateToInt32(ratio * 65536.0);
}

void CArc::ChangeDirection()
{
    // Angles, marks and arrows swap together, so each arrow and mark stays at the same point.
    std::swap(m_dStartAngle, m_dEndAngle);
    std::swap(m_bStartCheck, m_bEndCheck);
    std::swap(m_nStartArrow, m_nEndArrow);
    MarkDirty();
}

// ---------------------------------------------------------------------------------------------
// Edit

bool CArc::InputText(bool multiple)
{
    // Without a dialog service nothing is edited. The dialog works on a copy, so a cancelled edit
    // leaves the arc unchanged.
    ItemDialogs* dialogs = GetItemDialogs();
    if (!dialogs)
        return false;
    // The copy keeps this arc's parent, so that assigning it back keeps the arc in its owner.
    CArc work(*this);
    LineDialogData data;
    data.item = &work;
    data.multiple = multiple;
    data.editKind = ID_INPUT_ARC;
    data.name = m_Name.Peek().GetName();
    if (!dialogs->RunLineDialog(data))
        return false;
    *this = work;
    MarkDirty();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Persistent forms

void CArc::Serialize(CArchive& ar, int version)
{
    // One entry point for both directions of the archive.
    if (ar.IsLoading())
        DataRead(ar, version);
    else
        DataWrite(ar);
}

void CArc::DataWrite(CArchive& ar)
{
    // The field order must match DataRead. The dimension follows only when a line-type bit is set,
    // and the name only when the arc is named.
    ar << static_cast<std::uint32_t>(m_nID);
    WriteDPoint(ar, m_ptCenter);
    ar << m_dRadius << m_dStartAngle << m_dEndAngle;
    ar << static_cast<std::int32_t>(m_nType) << static_cast<std::int32_t>(m_nTurret)
       << static_cast<std::int32_t>(m_nLayer) << record::PackArrows(m_nStartArrow, m_nEndArrow);
    if (m_nType & ARC_LINE_TYPE_MASK)
        ar << static_cast<std::int32_t>(m_nDimension);
    if (m_nType & ARC_NAMED)
        Name().Serialize(ar, 0);
}

void CArc::DataRead(CArchive& ar, int version)
{
    // Everything is read before anything changes, so a truncated record leaves the arc as it was.
    std::uint32_t id = 0;
    CDPoint centre;
    double radius = 0.0, startAngle = 0.0, endAngle = 0.0;
    std::int32_t type = 0, turret = 0, layer = 0, arrows = 0, dimension = 0;
    ar >> id;
    ReadDPoint(ar, centre);
    ar >> radius >> startAngle >> endAngle;
    ar >> type >> turret >> layer >> arrows;
    if (type & ARC_LINE_TYPE_MASK)
        ar >> dimension;
    CText name;
    if (type & ARC_NAMED) {
        name.SetParent(this);
        name.Serialize(ar, version);
    }

    m_nID = id;
    m_ptCenter = centre;
    m_dRadius = radius;
    m_dStartAngle = startAngle;
    m_dEndAngle = endAngle;
    m_nType = type;
    m_nLayer = layer;
    m_nStartArrow = record::LowArrow(arrows);
    m_nEndArrow = record::HighArrow(arrows);
    m_nDimension = dimension;
    if (type & ARC_NAMED)
        m_Name.Assign(name, this);
    m_bStartCheck = false;
    m_bEndCheck = false;
    if (version <= 2) {
        // Older files count turrets from 0 one lower and carry no ids.
        m_nID = 0;
        turret = record::OldNumber(turret);
    }
    ResetAngle();
    MarkDirty();
    ReadTurretNo(ar, turret);
}

void CArc::SerializeText(CArchive& ar)
{
    // Angles are written in degrees and the id as a signed 32-bit value, which is the form the
    // string constructor scans back.
    ar.WriteString(platform::Format(
        "Arc %.8f %.8f %.8f %.8f %.8f %d %d %d %d %d %d %ld\n", m_ptCenter.x, m_ptCenter.y, m_dRadius,
        m_dStartAngle * 180.0 / kPi, m_dEndAngle * 180.0 / kPi, m_nTurret, m_nType, m_nStartArrow,
        m_nEndArrow, m_nDimension, m_nLayer, static_cast<long>(static_cast<std::int32_t>(m_nID))));
    if (m_nType & ARC_NAMED) {
        ar.WriteString("Name ");
        Name().SerializeText(ar, 0);
    }
}

std::string CArc::GetTextLines()
{
    return record::TextLinesOf(*this);
}

// ---------------------------------------------------------------------------------------------
// Arc geometry: construction from points, the angle test, crossings with other arcs, hit tests,
// end snapping, trimming and overlap, the transforms and the bounding rectangle.

namespace {

constexpr double kArcHairHalfWidth = 0.025;
constexpr double kDegree = std::numbers::pi / 180.0;

// acos that a rounding step just beyond -1 or 1 cannot turn into NaN.
double SafeAcos(double c)
{
    return std::acos(std::clamp(c, -1.0, 1.0));
}

// The angle of p about c measured with acos from the x offset, the lower half taken as 2 pi
// minus it (below when p.y < c.y, or p.y <= c.y with lowerInclusive).
double AcosAngle(const CDPoint& c, const CDPoint& p, double radius, bool lowerInclusive)
{
    // For centre (0,0), p (0,-1) and radius 1, acos gives pi/2, and because p lies below the
    // result becomes 3pi/2.
    const double a = SafeAcos((p.x - c.x) / radius);
    const bool below = lowerInclusive ? p.y <= c.y : p.y < c.y;
    return below ? kTwoPi - a : a;
}

// The sweep of from -> to rounded to whole steps (15 or 45 degrees), the step count negated when
// asked: the rounded offset from `from`.
double SnapOffset(double from, double to, int snap, bool negate)
{
    // The half value is the rounding threshold in whole degrees. With snap 1 from 0 to 22 degrees,
    // g is 22 and q is 1, and the remainder 7 is below 8, so the offset is 15 degrees. At 23
    // degrees the remainder reaches 8 and the offset becomes 30 degrees.
    const int step = snap == 1 ? 15 : 45;
    const int half = snap == 1 ? 8 : 23;
    const double g = std::floor((to - from) / kDegree);
    double q = std::floor(g / step);
    if (g - step * q >= half)
        q += 1.0;
    if (negate)
        q = -q;
    return q * step * kDegree;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction from points

void CArc::SetArcPoint(const CDPoint& centre, const CDPoint& start, const CDPoint& end)
{
    m_ptCenter = centre;
    m_dStartAngle = centre.GetAngle(start);
    m_dEndAngle = centre.GetAngle(end);
    // The radius comes from the start point only; the end point gives just a direction.
    m_dRadius = centre.GetLength(start);
    ResetAngle();
    MarkDirty();
}

void CArc::SetArcPoint2(const CDPoint& centre, const CDPoint& start, const CDPoint& end)
{
    m_ptCenter = centre;
    m_dRadius = centre.GetLength(start);
    // A zero radius would divide by zero in AcosAngle, so the old angles are kept. AcosAngle
    // already returns angles within one turn, so ResetAngle is not called.
    if (m_dRadius > 0.0) {
        m_dStartAngle = AcosAngle(centre, start, m_dRadius, false);
        m_dEndAngle = AcosAngle(centre, end, m_dRadius, false);
    }
    MarkDirty();
}

void CArc::SetCenter(const CDPoint& p)
{
    const CDPoint s = GetStartPoint();
    const CDPoint e = GetEndPoint();
    // Equal ends leave no chord to bisect, so the arc is left unchanged.
    if (s == e)
        return;
    const CDPoint m = s.GetCenter(e);
    CDPoint c;
    if (s.x != e.x && s.y != e.y) {
        // The parallel to the chord through p meets the chord's perpendicular bisector.
        const double k = (s.y - e.y) / (s.x - e.x);
        c.x = (m.y - p.y + k * p.x + m.x / k) / (k + 1.0 / k);
        c.y = p.y + k * (c.x - p.x);
    } else if (s.y == e.y) {
        c = CDPoint(m.x, p.y);
    } else {
        c = CDPoint(p.x, m.y);
    }
    SetArcPoint2(c, s, e);
}

CDPoint CArc::CalcCenterPoint(const CDPoint& p1, const CDPoint& p2, double radius) const
{
    // Radii at or below the tolerance, and NaN, give the chord midpoint.
    if (!(radius > GEOM_TOLERANCE))
        return p1.GetCenter(p2);
    // In the frame where the chord runs along +x from p1.
    const double a = p1.GetAngle(p2);
    CDPoint q2 = p2;
    q2.Rotate(p1, -a);
    const double h = (q2.x - p1.x) / 2.0;
    CDPoint c((p1.x + q2.x) / 2.0, p1.y);
    // A radius that does not reach across the chord has no centre: the nearest is the midpoint.
    if (std::fabs(h - radius) > GEOM_TOLERANCE && radius > std::fabs(h)) {
        const double d = std::sqrt(radius * radius - h * h);
        c.y = IsCW() ? p1.y - d : p1.y + d;
    }
    c.Rotate(p1, a);
    return c;
}

void CArc::SetEndAngle(const CDPoint& p, int snap)
{
    const double distance = m_ptCenter.GetLength(p);
    if (distance > 0.0) {
        // A point at the centre leaves the angle as it was. The lower half includes points level
        // with the centre, so a point straight to the left gives pi.
        m_dEndAngle = AcosAngle(m_ptCenter, p, distance, true);
        if (snap == 1 || snap == 2)
            m_dEndAngle = m_dStartAngle + SnapOffset(m_dStartAngle, m_dEndAngle, snap, false);
    }
    NormalizeAngle(m_dEndAngle);
    if (m_nType & ARC_NAMED)
        ChangeDimension();
    MarkDirty();
}

void CArc::SetStartAngle(const CDPoint& p, int snap)
{
    const double distance = m_ptCenter.GetLength(p);
    if (distance > 0.0) {
        m_dStartAngle = AcosAngle(m_ptCenter, p, distance, true);
        if (snap == 1 || snap == 2)
            m_dStartAngle = m_dEndAngle + SnapOffset(m_dEndAngle, m_dStartAngle, snap, snap == 2 && IsCW());
    }
    NormalizeAngle(m_dStartAngle);
    if (m_nType & ARC_AUTO_ANGLE)
        ChangeDimension();
    MarkDirty();
}

// ---------------------------------------------------------------------------------------------
// Angles and crossings

bool CArc::CheckAngle(double angle) const
{
    if (IsCircle())
        return true;
    // The angle's counter-clockwise offset from the first end must lie within the sweep.
    const double d = Normalized(angle - (IsCW() ? m_dEndAngle : m_dStartAngle));
    return d <= GetSweep();
}

int CArc::CrossPoint(CDPoint* p)
{
    const double theta = m_ptCenter.GetAngle(*p);
    if (!CheckAngle(theta))
        return 0;
    *p = GetPoint(theta);
    // p is projected onto the arc along its ray from the centre. The point counts only when it
    // lands strictly between the ends, checked by exact comparison.
    return (*p != GetStartPoint() && *p != GetEndPoint()) ? 1 : 0;
}

// The angular extents are not checked; out must have room for two points.
int CArc::CrossPoint(CArc* other, CDPoint* out)
{
    const double r1 = m_dRadius, r2 = other->m_dRadius;
    const double d = m_ptCenter.GetLength(other->m_ptCenter);
    const double a = m_ptCenter.GetAngle(other->m_ptCenter);
    if (std::fabs(d - (r1 + r2)) <= GEOM_TOLERANCE) {
        out[0] = GetPoint(a);
        return 1;
    }
    if (d >= r1 + r2)
        return 0;
    // The law of cosines gives the cosine of the angle at this centre between the other centre and
    // a crossing. For r1 = r2 = 5 and d = 6, c is 0.6 and t is about 53.13 degrees: the crossings
    // (3, 4) and (3, -4) from a centre at the origin.
    const double c = (r1 * r1 + d * d - r2 * r2) / (2.0 * d * r1);
    // Also false for an undefined c (equal centres).
    if (!(c >= -1.0 && c <= 1.0))
        return 0;
    const double t = std::acos(c);
    out[0] = GetPoint(a + t);
    out[1] = GetPoint(a - t);
    return 2;
}

bool CArc::CrossAPoint(CArc other)
{
    // Arcs whose bounds do not meet cannot cross.
    if (!GetBoundingRect().IntersectRect(&other.GetBoundingRect()))
        return false;
    const double r1 = m_dRadius, r2 = other.m_dRadius;
    const double d = m_ptCenter.GetLength(other.m_ptCenter);
    if (d <= GEOM_TOLERANCE)
        return false;
    const double c = (r1 * r1 + d * d - r2 * r2) / (2.0 * d * r1);
    const double a = m_ptCenter.GetAngle(other.m_ptCenter);
    if (std::fabs(std::fabs(c) - 1.0) > GEOM_TOLERANCE) {
        if (!(std::fabs(c) < 1.0))
            return false;
        const double t1 = std::acos(c);
        // t2 is the matching angle at the other centre: the crossing at a + t1 from here is seen
        // at a + pi - t2 from there.
        const double t2 = SafeAcos((r2 * r2 + d * d - r1 * r1) / (2.0 * d * r2));
        return (CheckAngle(a + t1) && other.CheckAngle(a + kPi - t2)) ||
               (CheckAngle(a - t1) && other.CheckAngle(a + kPi + t2));
    }
    // The circles touch: from this centre the touching point lies toward the other centre (c
    // positive) or away from it; from the other centre it lies back toward this one only when the
    // circles touch from outside.
    if (c >= 0.0) {
        if (d >= r1)
            return CheckAngle(a) && other.CheckAngle(a + kPi);
        return CheckAngle(a) && other.CheckAngle(a);
    }
    return CheckAngle(a + kPi) && other.CheckAngle(a + kPi);
}

// ---------------------------------------------------------------------------------------------
// Hit tests

bool CArc::CheckPoint(const CDPoint& p)
{
    // Hairlines get a half-width of 0.025 so they can still be hit.
    double h = GetLineWidth() / 2.0;
    if (h == 0.0)
        h = kArcHairHalfWidth;
    const double d = p.GetLength(m_ptCenter);
    if (d > m_dRadius + h || d < m_dRadius - h)
        return false;
    if (CheckAngle(m_ptCenter.GetAngle(p)))
        return true;
    // Points within the half-width of an end count as hits, which covers the round ends of the
    // stroke.
    return p.GetLength(GetStartPoint()) <= h || p.GetLength(GetEndPoint()) <= h;
}

bool CArc::CheckPoint(const CDPoint& p, const CDPoint& start, const CDPoint& end)
{
    double h = GetLineWidth() / 2.0;
    if (h == 0.0)
        h = kArcHairHalfWidth;
    const double d = p.GetLength(m_ptCenter);
    if (d > m_dRadius + h || d < m_dRadius - h)
        return false;
    if (CheckAngle(m_ptCenter.GetAngle(p)))
        return true;
    return p.GetLength(start) <= h || p.GetLength(end) <= h;
}

int CArc::CheckItemPoint(CDPoint& p, double distance)
{
    // Unlike the other hit tests, the ring here is a full line width wide on each side, or 0.1 for
    // a hairline.
    double w = GetLineWidth();
    if (w == 0.0)
        w = 0.1;
    const double d = p.GetLength(m_ptCenter);
    if (d > m_dRadius + w || d < m_dRadius - w)
        return 0;
    const CDPoint s = GetStartPoint();
    const CDPoint e = GetEndPoint();
    // The nearer end by Manhattan distance; a tie goes to the end point.
    const CDPoint nearer = p.GetMLength(e) <= p.GetMLength(s) ? e : s;
    const double dx = p.x - nearer.x, dy = p.y - nearer.y;
    // On success p is moved onto the end, so the caller receives the snapped point.
    if (distance * distance >= dx * dx + dy * dy) {
        p = nearer;
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Trimming and overlap

int CArc::TrimPoint(const CDPoint& p1, const CDPoint& p2)
{
    ResetAngle();
    // The picked point is recovered from the fraction that SetFxRatio stored; it decides which
    // piece is kept.
    const double ratio = m_nFxRatio / 65536.0;
    const double whole = IsCircle() ? kTwoPi : GetSweep();
    const double phi = IsCW() ? m_dStartAngle - whole * ratio : m_dStartAngle + whole * ratio;
    const CDPoint picked = GetPoint(phi);

    int result;
    // A circle is opened at both cuts and keeps the piece from t1 to t2 if it holds the picked
    // point, else the piece from t2 to t1. The result 3 reports this case.
    if (IsCircle()) {
        const double t1 = m_ptCenter.GetAngle(p1);
        const double t2 = m_ptCenter.GetAngle(p2);
        CArc piece(*this);
        piece.ResetParent();
        piece.m_dStartAngle = t1;
        piece.m_dEndAngle = t2;
        if (piece.CheckPoint(picked)) {
            m_dStartAngle = t1;
            m_dEndAngle = t2;
        } else {
            m_dStartAngle = t2;
            m_dEndAngle = t1;
        }
        ResetAngle();
        result = 3;
    } else {
        double theta = m_ptCenter.GetAngle(p1);
        if (!(p1 == p2)) {
            // Across the direction p1 -> p2: is the picked point on the same side of the centre
            // as the cutting line?
            const double dir = p1.GetAngle(p2);
            CDPoint q = picked;
            CDPoint l = p1;
            q.Rotate(m_ptCenter, -dir);
            l.Rotate(m_ptCenter, -dir);
            if ((q.y - m_ptCenter.y) * (l.y - m_ptCenter.y) > 0.0)
                theta = m_ptCenter.GetAngle(p2);
        }
        CArc toTheta(*this);
        toTheta.ResetParent();
        toTheta.m_dEndAngle = theta;
        // The start is moved to theta (result 1) when theta is at the start or the start-to-theta
        // piece misses the picked point. That keeps the part from theta on.
        if (std::fabs(m_dStartAngle - theta) < 0.001 || !toTheta.CheckPoint(picked)) {
            m_dStartAngle = Normalized(theta);
            result = 1;
        } else {
            CArc fromTheta(*this);
            fromTheta.ResetParent();
            fromTheta.m_dStartAngle = theta;
            // Otherwise the end moves to theta (result 2) when theta is at the end, the
            // theta-to-end piece misses the picked point, or the point lies past half the sweep.
            if (std::fabs(theta - m_dEndAngle) < 0.001 || !fromTheta.CheckPoint(picked) || ratio > 0.5) {
                m_dEndAngle = Normalized(theta);
                result = 2;
            } else {
                m_dStartAngle = Normalized(theta);
                result = 1;
            }
        }
    }
    MarkDirty();
    if (IsAutoDim())
        ChangeDimension();
    return result;
}

int CArc::TrimArc(CArc* other)
{
    // The other centre as seen from this one, turned onto +x at distance g.
    const double g = m_ptCenter.GetLength(other->m_ptCenter);
    const double psi = m_ptCenter.GetAngle(other->m_ptCenter);
    const double r1 = m_dRadius, r2 = other->m_dRadius;
    if (!(g > 0.0))
        return 0;
    // c is the distance from this centre, along the line to the other centre, to the chord through
    // the two crossings, and x is half the angle that chord subtends. For r1 = r2 = 5 and g = 6, c
    // is 3 and x is atan2(4, 3), about 53.13 degrees. Concentric or non-meeting circles return 0
    // unchanged.
    const double c = (r1 * r1 - r2 * r2 + g * g) / (2.0 * g);
    if (r1 < std::fabs(c))
        return 0;
    const double x = std::atan2(std::sqrt(r1 * r1 - c * c), c);
    m_dStartAngle = psi + x;
    m_dEndAngle = psi - x;
    ResetAngle();
    MarkDirty();
    // The other arc takes the same two crossings in reverse order, so both arcs end at them.
    other->SetStartAngle(GetEndPoint(), 0);
    other->SetEndAngle(GetStartPoint(), 0);
    return 3;
}

int CArc::AndArc(CArc* other)
{
    // A circle as the other arc leaves this arc as it is. A circle as this arc takes the other's
    // angles.
    if (other->IsCircle())
        return 1;
    if (IsCircle()) {
        m_dStartAngle = other->m_dStartAngle;
        m_dEndAngle = other->m_dEndAngle;
        MarkDirty();
        return 1;
    }
    double l = m_dEndAngle - m_dStartAngle;
    if (l < 0.0)
        l += kTwoPi;
    // o and f are the other's start and end measured counter-clockwise from this start, and l is
    // this arc's span. For this 0 to 90 degrees and the other 60 to 120, l is 90, o is 60 and f is
    // 120, and the code below gives 60 to 90. It returns 0 for no overlap and 2 when the overlap
    // is split in two.
    const double o = Normalized(other->m_dStartAngle - m_dStartAngle);
    const double f = Normalized(other->m_dEndAngle - m_dStartAngle);
    if (f <= o) {
        // The other holds this start.
        if (l <= f)
            return 1;
        if (l <= o) {
            m_dEndAngle = other->m_dEndAngle;
            MarkDirty();
            return 1;
        }
        // Two pieces: this keeps the part from its start, the other the part to this end.
        const double otherEnd = other->m_dEndAngle;
        other->m_dEndAngle = m_dEndAngle;
        other->MarkDirty();
        m_dEndAngle = otherEnd;
        MarkDirty();
        return 2;
    }
    if (l <= o)
        return 0;
    m_dStartAngle = other->m_dStartAngle;
    if (l > f)
        m_dEndAngle = other->m_dEndAngle;
    MarkDirty();
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Transforms

void CArc::Offset(const CDPoint& p, int snap)
{
    // With one end marked, p is a target point that moves only that end's angle. Otherwise p is a
    // displacement that moves the whole arc and its name.
    if (m_bStartCheck && !m_bEndCheck) {
        SetStartAngle(p, snap);
    } else if (m_bEndCheck && !m_bStartCheck) {
        SetEndAngle(p, snap);
    } else {
        CItemBase::Offset(p);
        m_ptCenter += p;
        if (m_nType & ARC_NAMED)
            Name().Offset(p);
        if (m_pParent)
            m_pParent->ResetBounding();
    }
}

void CArc::OffsetInc(const CDPoint& d)
{
    // The displacement becomes the target point that Offset expects for a marked end: a start at
    // (5,0) moved by (0,1) goes to (5,1).
    if (m_bStartCheck && !m_bEndCheck)
        Offset(GetStartPoint() + d, 0);
    else if (m_bEndCheck && !m_bStartCheck)
        Offset(GetEndPoint() + d, 0);
    else
        Offset(d, 0);
}

void CArc::Rotate(const CDPoint& center, double angle)
{
    m_ptCenter.Rotate(center, angle);
    // Rotating about any point turns the arc's own angles by the same amount.
    m_dStartAngle += angle;
    m_dEndAngle += angle;
    if (m_nType & ARC_NAMED)
        Name().Rotate(center, angle);
    ResetAngle();
    MarkDirty();
}

void CArc::MirrorX(double x)
{
    CItemBase::MirrorX(x);
    // A reflection reverses the direction, so the clockwise bit toggles, and each angle t becomes
    // pi - t.
    m_nType ^= ARC_CW;
    m_ptCenter.x = 2.0 * x - m_ptCenter.x;
    m_dStartAngle = kPi - m_dStartAngle;
    m_dEndAngle = kPi - m_dEndAngle;
    ResetAngle();
    // The base turned its angle field, which holds the sweep: measure again.
    MarkDirty();
    // SetDimension rewrites the text, which also sets the automatic angle flag and the style's
    // text size.
    if (m_nType & ARC_NAMED)
        SetDimension(DimensionStyle());
}

void CArc::MirrorY(double y)
{
    CItemBase::MirrorY(y);
    m_nType ^= ARC_CW;
    m_ptCenter.y = 2.0 * y - m_ptCenter.y;
    // Reflecting across a horizontal line turns each angle t into 2pi - t.
    m_dStartAngle = kTwoPi - m_dStartAngle;
    m_dEndAngle = kTwoPi - m_dEndAngle;
    ResetAngle();
    MarkDirty();
    if (m_nType & ARC_NAMED)
        SetDimension(DimensionStyle());
}

void CArc::Scale(const CDPoint& origin, const CDSize& factors)
{
    CDPoint start = GetStartPoint();
    start.Scale(origin, factors);
    m_ptCenter.Scale(origin, factors);
    // The angles are kept and the radius is taken from the scaled start point, so with unequal
    // factors the end point may leave its scaled position.
    m_dRadius = m_ptCenter.GetLength(start);
    MarkDirty();
}

// ---------------------------------------------------------------------------------------------
// Bounds

void CArc::CalcBoundingRect()
{
    const double h = GetLineWidth() / 2.0;
    CDRect r;
    if (IsCircle()) {
        r = CDRect(m_ptCenter, m_dRadius + h);
        // m_dAngle holds the start angle for a circle and the sweep for an arc.
        m_dAngle = m_dStartAngle;
    } else {
        const double sweep = GetSweep();
        // Counted counter-clockwise from the arc's first end in that sense.
        const double from = IsCW() ? m_dEndAngle : m_dStartAngle;
        // The box starts from the two ends and grows to each axis point (0, 90, 180 or 270
        // degrees) that lies within the sweep. A counter-clockwise unit arc from 45 to 135 degrees
        // grows to reach (0, 1).
        r = CDRect(GetStartPoint(), GetEndPoint());
        r.NormalizeRect();
        for (int k = 0; k < 4; ++k) {
            const double axis = k * kHalfPi;
            if (Normalized(axis - from) <= sweep) {
                const CDPoint q = GetPoint(axis);
                r.left = std::min(r.left, q.x);
                r.right = std::max(r.right, q.x);
                r.top = std::min(r.top, q.y);
                r.bottom = std::max(r.bottom, q.y);
            }
        }
        r.InflateRect(h);
        m_dAngle = sweep;
    }
    // Arrow barbs can reach outside the stroke, so their bounds are added.
    stroke::ForEachArrowBarb(*this, [&](CLine& barb) { r |= barb.GetBoundingRect(); });
    // A name text left behind by an arc that lost its name is not shown, so it does not count.
    if (m_nType & ARC_NAMED)
        r |= Name().GetBoundingRect();
    SetBoundingRect(r);
    CopyAreaRect();
}

// ---------------------------------------------------------------------------------------------
// Rectangle hit test

bool CArc::CheckPoint(const CDRect& r)
{
    if (!GetBoundingRect().IntersectRect(&r))
        return false;
    // An end inside the rectangle counts as a hit, and so does a rectangle corner on the stroke.
    if (r.PtInRect(GetStartPoint()) || r.PtInRect(GetEndPoint()))
        return true;
    const CDPoint corners[4] = {CDPoint(r.left, r.top), CDPoint(r.right, r.top), CDPoint(r.right, r.bottom),
                                CDPoint(r.left, r.bottom)};
    for (const CDPoint& c : corners)
        if (CheckPoint(c))
            return true;

    // The stroke's outline against the four sides: a side that crosses it meets the stroke.
    CSheet outline(SHEET_WORK);
    // Flag 0 gives the full outline: both rims and the end caps.
    GetFrameData(&outline, 0, 0.0);
    for (int i = 0; i < 4; ++i) {
        CLine side(corners[i], corners[(i + 1) % 4], 0, 0);
        POSITION pos = outline.GetFirstArcPos();
        while (pos)
            if (side.CrossAPoint(*outline.GetNextArc(pos)))
                return true;
        pos = outline.GetFirstLinePos();
        while (pos)
            if (side.CrossAPoint(*outline.GetNextLine(pos)))
                return true;
    }
    // A name text left behind by an arc that lost its name is not shown, so it is not hit.
    return (m_nType & ARC_NAMED) && Name().CheckPoint(r) != 0;
}

// ---------------------------------------------------------------------------------------------
// Outline

namespace {

// The type an outline arc keeps: the direction and line type, without name or chaining marks
// (the outline carries no name text).
constexpr int kOutlineTypeDrop = ARC_NAMED | ARC_AUTO_SIZE | ARC_AUTO_ANGLE | ARC_SWAPPED;

} // namespace

void CArc::GetFrameData(CSheet* sheet, int flag, double grow)
{
    if (!sheet)
        return;
    // The outline is offset by grow, plus half the line width when the turret is not 0; a negative
    // or NaN offset is treated as 0.
    double h = m_nTurret == 0 ? grow : grow + GetLineWidth() / 2.0;
    if (!(h > 0.0))
        h = 0.0;
    const int type = m_nType & ~kOutlineTypeDrop;
    sheet->NewArc(m_ptCenter, m_dRadius + h, m_dStartAngle, m_dEndAngle, type, 0);

    if (flag == 0 && h > 0.0) {
        const double inner = m_dRadius - h;
        // An inner rim too small to draw is left out, so a thick stroke on a small radius has only
        // its outer rim.
        if (inner > 1e-6)
            sheet->NewArc(m_ptCenter, inner, m_dStartAngle, m_dEndAngle, type, 0);
        if (!IsCircle()) {
            // Half circles round the ends, on the side away from the sweep.
            const double s = m_dStartAngle, e = m_dEndAngle;
            if (IsCW()) {
                sheet->NewArc(GetStartPoint(), h, s, s + kPi, 0, 0);
                sheet->NewArc(GetEndPoint(), h, e + kPi, e, 0, 0);
            } else {
                sheet->NewArc(GetStartPoint(), h, s + kPi, s, 0, 0);
                sheet->NewArc(GetEndPoint(), h, e, e + kPi, 0, 0);
            }
        }
    }

    for (int end = 1; end <= 2; ++end) {
        const int code = end == 1 ? m_nStartArrow : m_nEndArrow;
        // Positive codes are arrowheads, outlined as two barb lines. Negative codes are dots,
        // drawn as a circle whose equal start and end angles make it a full circle.
        if (code > 0) {
            CDPoint pts[3];
            CalcArrowPoint(end, pts);
            CLine(pts[0], pts[1], m_nTurret, GetTurret()).GetFrameData(sheet, grow);
            CLine(pts[0], pts[2], m_nTurret, GetTurret()).GetFrameData(sheet, grow);
        } else if (code < 0) {
            const double radius = grow + GetDotRadius(code);
            if (radius > 0.0)
                sheet->NewArc(end == 1 ? GetStartPoint() : GetEndPoint(), radius, 0.0, 0.0, 0, 0);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Arrows

void CArc::CalcArrowPoint(int end, CDPoint* points) const
{
    const double alpha = DimensionStyle().arrowAngle;
    const int code = end == 1 ? m_nStartArrow : m_nEndArrow;
    // The head is code hundredths long: code 50 gives 0.5. The axis runs along the tangent back
    // over the arc, and lean turns it by half the head length in radians of the arc.
    const double length = code * 0.01;
    // The barbs' axis leans in by half the head's length along the curve.
    const double lean = m_dRadius != 0.0 ? (code * 0.005) / m_dRadius : 0.0;
    CDPoint tip;
    double axis;
    if (end == 1) {
        tip = GetStartPoint();
        axis = IsCW() ? m_dStartAngle - kHalfPi - lean : m_dStartAngle + kHalfPi + lean;
    } else {
        tip = GetEndPoint();
        axis = IsCW() ? m_dEndAngle + kHalfPi + lean : m_dEndAngle - kHalfPi - lean;
    }
    // points[0] is the tip, and the two barbs lie at plus and minus the style's arrow angle from
    // the axis.
    points[0] = tip;
    points[1] = tip.GetPoint(axis + alpha, length);
    points[2] = tip.GetPoint(axis - alpha, length);
}

void CArc::GetStartArrowLine(CLine* first, CLine* second) const
{
    CDPoint pts[3];
    CalcArrowPoint(1, pts);
    *first = CLine(pts[0], pts[1], m_nTurret, GetTurret());
    *second = CLine(pts[0], pts[2], m_nTurret, GetTurret());
}

void CArc::GetEndArrowLine(CLine* first, CLine* second) const
{
    CDPoint pts[3];
    CalcArrowPoint(2, pts);
    *first = CLine(pts[0], pts[1], m_nTurret, GetTurret());
    *second = CLine(pts[0], pts[2], m_nTurret, GetTurret());
}

double CArc::GetDotRadius(int code)
{
    // ceil(|code| / 4) hundredths: the shift rounds toward minus infinity.
    return (code >> 2) * -0.01;
}

// ---------------------------------------------------------------------------------------------
// Conversion and statistics

namespace {

// Ends this far apart (squared) get a closing segment.
constexpr double kLineCloseDistance2 = 0.0001;

} // namespace

bool CArc::ConvertLine(CSheet& sheet) const
{
    const int before = sheet.GetItemCount();
    const std::vector<CDPoint> points = ArcPolyline::GetSegmentPoints(*this);
    // Each segment of the polyline becomes a line that carries the arc's id.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        CLine* line = sheet.NewLine(points[i], points[i + 1], m_nTurret, 0);
        if (line)
            line->SetID(m_nID);
    }
    const CDPoint end = GetEndPoint();
    const CDPoint& last = points.back();
    const double dx = end.x - last.x, dy = end.y - last.y;
    // When the polyline stops more than 0.01 short of the end point, a closing segment reaches it.
    if (dx * dx + dy * dy > kLineCloseDistance2)
        sheet.NewLine(last, end, m_nTurret, 0);
    // The result is whether the sheet gained any item.
    return sheet.GetItemCount() > before;
}

double CArc::GetGerbarLength() const
{
    double length = GetLength();
    // Each positive arrow adds its two barbs, each code hundredths long: code 50 adds 1.0. Dots
    // add nothing.
    if (m_nStartArrow > 0)
        length += 2.0 * m_nStartArrow * 0.01;
    if (m_nEndArrow > 0)
        length += 2.0 * m_nEndArrow * 0.01;
    return length;
}
