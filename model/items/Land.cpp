/*
 * A land is a pad at one position whose shape and size come from its turret entry. GetTurret()
 * gives the shape (square, donut, thermal, or else round) and size1 and size2, which CheckPoint,
 * CheckTHShort and GetFrameData read as the outer and inner diameters. The transforms move only
 * the position, the binary writer and reader share one field order, and EditLand changes only the
 * turret. The rectangle hit test and CheckTHShort build outlines with GetFrameData in work sheets
 * and test them against lines and arcs, and CheckTHShort picks its test by the other item's kind
 * through VisitItem.
 */
#include "model/items/Land.h"

#include "model/geometry/Geometry.h"
#include "model/items/ContactSupport.h"
#include "model/items/ItemVisit.h"
#include "model/items/LineContact.h"
#include "model/items/RecordSupport.h"
#include "model/services/ItemDialogs.h"
#include "model/sheet/Sheet.h"
#include "platform/Archive.h"
#include "platform/Numbers.h"

#include <cstdint>

namespace {

// A stored turret number beyond the aperture table falls back to this ordinary pad.
constexpr int kFallbackTurret = 20;

} // namespace

// A land's area points are never read (it turns only its position): a board has thousands of lands
// and a clearance check may place a million marker lands.
CLand::CLand() : CItemBase(KIND_LAND, false) {}

CLand::CLand(const CDPoint& position, int turret) : CItemBase(KIND_LAND, false), m_ptPoint(position)
{
    SetTurretNo(turret, false);
}

CLand::CLand(const CDPoint& position, int turret, const tagTURRET& entry)
    : CItemBase(KIND_LAND, false), m_ptPoint(position)
{
    SetTurretEntry(turret, entry);
}

// Reads x, y, turret, type, layer and id after skipping the leading word, in the order
// SerializeText writes them; a null line is scanned as an empty one.
CLand::CLand(const char* line) : CItemBase(KIND_LAND, false)
{
    double x = 0.0, y = 0.0;
    int turret = 0, type = 0, layer = -1;
    long id = 0;
    // Fields that the line lacks keep these values.
    platform::Scan(line ? line : "", "%*s %lf %lf %d %d %d %ld", &x, &y, &turret, &type, &layer, &id);
    m_ptPoint = CDPoint(x, y);
    m_nType = type;
    m_nLayer = layer;
    m_nID = static_cast<std::uint32_t>(id);
    ResetBounding();
    SetTurretNo(turret, false);
}

CLand::CLand(const CLand& other) : CItemBase(KIND_LAND, false)
{
    *this = other;
}

CLand::~CLand() = default;

CLand& CLand::operator=(const CLand& other)
{
    if (this == &other)
        return *this;
    CItemBase::operator=(other);
    m_ptPoint = other.m_ptPoint;
    return *this;
}

int CLand::operator==(const CLand& other) const
{
    // Layer, type and id play no part, so two pads of different nets with the same turret at the
    // same place compare equal.
    return (m_nTurret == other.m_nTurret && m_ptPoint == other.m_ptPoint) ? 1 : 0;
}

bool CLand::operator<(const CLand& other) const
{
    // Example: with equal turrets, (1, 2) sorts after (2, 0) because 3 exceeds 2, while (1, 2) and
    // (2, 1) have the same sum and neither is less than the other.
    if (m_nTurret != other.m_nTurret)
        return m_nTurret < other.m_nTurret;
    return m_ptPoint.x + m_ptPoint.y < other.m_ptPoint.x + other.m_ptPoint.y;
}

void CLand::SetPoint(const CDPoint& p)
{
    m_ptPoint = p;
    ResetBounding();
}

int CLand::IsTharmal() const
{
    // Turret 0 counts as thermal without its entry being read; any other turret is thermal only
    // when its entry has the thermal shape.
    return (m_nTurret == 0 || GetTurret().shape == TURRET_THERMAL) ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Transforms

void CLand::Offset(const CDPoint& d)
{
    CItemBase::Offset(d);
    m_ptPoint += d;
}

void CLand::Rotate(const CDPoint& center, double angle)
{
    // Only the position turns: the pad keeps its orientation.
    m_ptPoint.Rotate(center, angle);
    // Rotate does not call the base; the reset makes CalcBoundingRect rebuild the bounds around
    // the new position with the angle set back to 0.
    ResetBounding();
}

void CLand::Scale(const CDPoint& center, const CDSize& factor)
{
    m_ptPoint.Scale(center, factor);
}

void CLand::MirrorX(double axis)
{
    CItemBase::MirrorX(axis);
    m_ptPoint.x = 2.0 * axis - m_ptPoint.x;
}

void CLand::MirrorY(double axis)
{
    CItemBase::MirrorY(axis);
    m_ptPoint.y = 2.0 * axis - m_ptPoint.y;
}

void CLand::CalcBoundingRect()
{
    // A square of half the line width about the position: a pad of width 1 at (2, 2) spans 1.5 to
    // 2.5 on both axes, and the angle stays 0 because the pad never turns.
    SetBoundingRect(CDRect(m_ptPoint, GetLineWidth() * 0.5));
    CopyAreaRect();
    m_dAngle = 0.0;
}

// ---------------------------------------------------------------------------------------------
// Edit

bool CLand::EditLand(bool multiple)
{
    ItemDialogs* dialogs = GetItemDialogs();
    if (!dialogs)
        return false;
    LandDialogData data;
    data.multiple = multiple;
    data.turret = multiple ? 0 : m_nTurret;
    if (!dialogs->RunLandDialog(data))
        return false;
    SetTurretNo(data.turret, false);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Persistent forms

void CLand::Serialize(CArchive& ar, int version)
{
    if (ar.IsLoading())
        DataRead(ar, version);
    else
        DataWrite(ar);
}

void CLand::DataWrite(CArchive& ar)
{
    ar << static_cast<std::uint32_t>(m_nID) << static_cast<std::int32_t>(m_nTurret)
       << static_cast<std::int32_t>(m_nLayer);
    WriteDPoint(ar, m_ptPoint);
    ar << static_cast<std::uint32_t>(m_nType);
}

void CLand::DataRead(CArchive& ar, int version)
{
    // Everything is read before anything changes, so a truncated record leaves the land as it was.
    std::uint32_t id = 0, type = 0;
    std::int32_t turret = 0, layer = 0;
    CDPoint point;
    ar >> id >> turret >> layer;
    ReadDPoint(ar, point);
    ar >> type;

    m_nID = version <= 2 ? 0 : id;
    m_nLayer = layer;
    m_ptPoint = point;
    m_nType = static_cast<int>(type);
    ResetBounding();
    // The turret is set last, after the other fields and the bounds reset; a stored number above
    // TURRET_MAX becomes turret 20 instead.
    ReadTurretNo(ar, turret > TURRET_MAX ? kFallbackTurret : turret);
}

void CLand::SerializeText(CArchive& ar)
{
    // The id goes through a signed 32-bit value, so 0xFFFFFFFF prints as -1; the text constructor
    // casts it back to the same unsigned value.
    ar.WriteString(platform::Format("Land %.8f %.8f %d %d %d %ld\n", m_ptPoint.x, m_ptPoint.y, m_nTurret,
                                    m_nType, m_nLayer, static_cast<long>(static_cast<std::int32_t>(m_nID))));
}

std::string CLand::GetTextLine()
{
    return record::TextLinesOf(*this);
}

void CLand::SerializeDXF(CArchive&, int, int) {}

// ---------------------------------------------------------------------------------------------
// Hit tests

int CLand::CheckPoint(const CDPoint& p)
{
    // The box of half size1 is tested first, and for a square pad it is the whole answer. For a
    // donut with size1 2 and size2 1, a point 0.3 from the centre lies in the opening and gives 0,
    // while one 0.8 away lies on the ring and gives 1.
    const tagTURRET turret = GetTurret();
    const double dx = p.x - m_ptPoint.x, dy = p.y - m_ptPoint.y;
    const double half = turret.size1 * 0.5;
    if (std::fabs(dx) > half || std::fabs(dy) > half)
        return 0;
    if (turret.shape == TURRET_SQUARE)
        return 1;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (turret.shape == TURRET_DONUT || turret.shape == TURRET_THERMAL)
        return (turret.size2 * 0.5 <= d && d <= half) ? 1 : 0;
    return d <= half ? 1 : 0;
}

int CLand::CheckPoint(const CDRect& r)
{
    const tagTURRET turret = GetTurret();
    const bool ring = turret.shape == TURRET_DONUT || turret.shape == TURRET_THERMAL;
    // A ring pad is not taken merely because the rectangle holds its centre, since the centre lies
    // in the opening.
    if (!ring && r.PtInRect(m_ptPoint))
        return 1;
    const CDRect& bounds = GetBoundingRect();
    if (!contact::RectsMeet(bounds, r))
        return 0;
    if (turret.shape == TURRET_SQUARE)
        return 1;
    if (!ring) {
        // A round pad meets the rectangle when the rectangle's nearest point lies on it (an edge
        // can cut the pad with no corner on it and the centre outside).
        return contact::DistanceToRect(r, m_ptPoint) <= turret.size1 * 0.5 ? 1 : 0;
    }

    // When the part of the bounds inside the rectangle is the whole bounds, the pad lies wholly in
    // the rectangle.
    CDRect inside;
    inside.IntersectRect(&bounds, &r);
    if (inside == bounds)
        return 1;
    // The outline from GetFrameData holds the outer and inner circles for a donut, and only the
    // outer circle for a thermal pad.
    CSheet outline(SHEET_WORK);
    GetFrameData(&outline, 0.0);
    const CDPoint corners[4] = {r.TopLeft(), CDPoint(r.left, r.bottom), r.BottomRight(),
                                CDPoint(r.right, r.top)};
    for (int i = 0; i < 4; ++i) {
        CLine edge(corners[i], corners[(i + 1) % 4], 0, 0);
        for (POSITION pos = outline.GetFirstArcPos(); pos;)
            if (edge.CrossAPoint(*outline.GetNextArc(pos)))
                return 1;
    }
    for (POSITION pos = outline.GetFirstLinePos(); pos;)
        if (LineContact::TouchesPolyline(*outline.GetNextLine(pos), corners, -4))
            return 1;
    // A rectangle that crosses no outline may still lie on the ring; a corner on the ring finds
    // it.
    for (const CDPoint& corner : corners)
        if (CheckPoint(corner))
            return 1;
    return 0;
}

int CLand::CheckItemPoint(CDPoint& p, double tolerance) const
{
    if (!m_ptPoint.NearCheckPoint(p, std::fabs(tolerance)))
        return 0;
    p = m_ptPoint;
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Plane contact

int CLand::CheckTHShort(CItemBase* item, tagPOINTFX* where, int mode)
{
    if (!item)
        return 0;
    // The first visit asks whether the item covers the pad's centre; the five kinds without a
    // handler of their own answer false.
    const bool covers = VisitItem(*item, Overloaded{
                                             [&](CLine& line) { return line.CheckPoint(m_ptPoint) != 0; },
                                             [&](CLand& land) { return land.CheckPoint(m_ptPoint) != 0; },
                                             [&](CArc& arc) { return arc.CheckPoint(m_ptPoint); },
                                             [&](CSur& sur) { return sur.CheckPoint(m_ptPoint, false); },
                                             [](ItemClass auto&) { return false; },
                                         });
    if (covers) {
        if (where)
            *where = m_ptPoint.FxPoint();
        return 1;
    }
    if (mode == 1)
        return 0;

    // Failing that, the item's outline is compared with the pad's outer circle; the kinds in the
    // Ignore list add nothing to the outline.
    CSheet outline(SHEET_WORK), circle(SHEET_WORK);
    VisitItem(*item, Overloaded{
                         [&](CLine& line) { line.GetFrameData(&outline, 0.0); },
                         [&](CLand& land) { land.GetFrameData(&outline, 0.0); },
                         [&](CArc& arc) { arc.GetFrameData(&outline, 0, 0.0); },
                         [&](CSur& sur) { sur.GetFrameData(&outline, 0.0); },
                         Ignore<CPart, CVia, CText, CHole, CTer>{},
                     });
    // The pad's outer circle, whatever its shape.
    circle.NewArc(m_ptPoint, GetLineWidth() * 0.5, 0.0, 0.0, 0, 0);
    return outline.CheckFrameShort(&circle, where);
}

// ---------------------------------------------------------------------------------------------
// Outline

void CLand::GetFrameData(CSheet* sheet, double grow)
{
    if (!sheet)
        return;
    const tagTURRET turret = GetTurret();
    const double r = turret.size1 * 0.5 + grow;
    if (r <= 0.0)
        return;
    const CDPoint& p = m_ptPoint;
    if (turret.shape == TURRET_SQUARE) {
        const CDPoint corners[4] = {CDPoint(p.x - r, p.y - r), CDPoint(p.x + r, p.y - r),
                                    CDPoint(p.x + r, p.y + r), CDPoint(p.x - r, p.y + r)};
        for (int i = 0; i < 4; ++i)
            sheet->NewLine(corners[i], corners[(i + 1) % 4], 0, 0);
    } else if (turret.shape == TURRET_DONUT) {
        // The opening shrinks as the pad grows. With size1 2, size2 1 and grow 0 the circles are 1
        // and 0.5; grow 0.6 gives radius 1.6 and an opening of -0.1, so only the outer circle is
        // added.
        const double g = turret.size2 * 0.5 - grow;
        if (r >= g) {
            sheet->NewArc(p, r, 0.0, 0.0, 0, 0);
            if (g > 0.0)
                sheet->NewArc(p, g, 0.0, 0.0, 0, 0);
        } else {
            // When the inner radius passes the outer one, a single circle of radius (size1 -
            // size2) / 2 is added.
            sheet->NewArc(p, (turret.size1 - turret.size2) * 0.5, 0.0, 0.0, 0, 0);
        }
    } else {
        sheet->NewArc(p, r, 0.0, 0.0, 0, 0);
    }
}
