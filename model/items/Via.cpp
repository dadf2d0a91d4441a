/*
 * A via is a point with a via-table number, or number 0 together with its own 24-byte entry. It
 * also holds a mask of wired positions (position k is bit k-1) and one copper-group id per
 * position. GetTurret picks the land on each layer from the layer sheet's type bits and whether
 * the via is wired there. The board document sizes the land and the bounds in CalcBoundingRect,
 * and hit and contact tests build temporary CLand or CHole objects. Changes to position or wiring
 * call MarkDirty, so the next GetBoundingRect recomputes the sizes. The via is stored as a
 * versioned binary record or as a "Via" text line.
 */
#include "model/items/Via.h"

#include "model/geometry/Geometry.h"
#include "model/items/ContactSupport.h"
#include "model/items/Hole.h"
#include "model/items/ItemVisit.h"
#include "model/items/Land.h"
#include "model/items/RecordSupport.h"
#include "model/services/DocumentServices.h"
#include "model/services/ItemDialogs.h"
#include "model/sheet/Sheet.h"
#include "platform/Archive.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr std::uint32_t Bit(int k)
{
    // Position k becomes bit k-1: k = 1 gives 0x1 and k = 3 gives 0x4. Callers check the range
    // with IsWirePos first.
    return 1u << (k - 1);
}

bool IsWirePos(int k)
{
    return k >= 1 && k <= VIA_WIRE_MAX;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction and copying

CVia::CVia() : CItemBase(KIND_VIA)
{
    // -1 means no number yet. TakeBoardVia compares new numbers against it, so any number other
    // than -1 is looked up on the board.
    m_nTurret = -1;
}

CVia::CVia(const CVia& other) : CItemBase(KIND_VIA)
{
    *this = other;
}

// The tagVIA argument is not used; the entry comes from the board for number.
CVia::CVia(const CDPoint& point, int number, const tagVIA&, DocumentServices* doc, int mask)
    : CVia(point, number, doc, mask)
{
}

CVia::CVia(const CDPoint& point, int number, DocumentServices* doc, int mask) : CItemBase(KIND_VIA)
{
    m_ptPoint = point;
    TakeBoardVia(number, doc);
    // The mask is set after the board entry is taken.
    m_nWireLay = mask;
}

CVia::CVia(const char* line, DocumentServices* doc) : CItemBase(KIND_VIA)
{
    double x = 0.0, y = 0.0;
    int number = 0, type = 0, mask = 0, id = 0;
    // Fields that the line lacks keep these values.
    platform::Scan(line ? line : "", "%*s %lf %lf %d %d %d %d", &x, &y, &number, &type, &mask, &id);
    m_ptPoint = CDPoint(x, y);
    m_nType = type;
    m_nWireLay = mask;
    m_nID = static_cast<std::uint32_t>(id);
    // The position, type and mask read from the line mark the bounds stale before the number is
    // taken.
    MarkDirty();
    TakeBoardVia(number, doc);
}

void CVia::TakeBoardVia(int number, DocumentServices* doc)
{
    // The via is on no sheet yet: the board it is made for has its entry.
    if (!doc || number == m_nTurret) {
        // With no board, or a number the via already has, the board's entry is not copied.
        SetViaNo(number, false);
        return;
    }
    m_nTurret = number;
    // Otherwise the number is stored and the board's entry for it is copied.
    SetVia(doc->GetViaEntry(number));
}

CVia::~CVia() = default;

CVia& CVia::operator=(const CVia& other)
{
    // The self-assignment guard keeps NoteLayerIdsCleared from comparing the ids with themselves.
    if (this == &other)
        return *this;
    CItemBase::operator=(other);
    m_ptPoint = other.m_ptPoint;
    m_nWireLay = other.m_nWireLay;
    m_dLandRadius = other.m_dLandRadius;
    m_dBoundsHalf = other.m_dBoundsHalf;
    m_dNetHalf = other.m_dNetHalf;
    // NoteLayerIdsCleared is given the current ids and the incoming ones before the current ones
    // are overwritten.
    NoteLayerIdsCleared(m_layerIds, other.m_layerIds);
    m_layerIds = other.m_layerIds;
    return *this;
}

bool CVia::operator==(const CVia& other) const
{
    // Equality looks at the number, the exact position, the wiring mask and the type; the IDs and
    // the layer ids are not compared.
    return m_nTurret == other.m_nTurret && m_ptPoint == other.m_ptPoint && m_nWireLay == other.m_nWireLay &&
           m_nType == other.m_nType;
}

// ---------------------------------------------------------------------------------------------
// Position and wiring

void CVia::SetPoint(const CDPoint& p)
{
    m_ptPoint = p;
    MarkDirty();
}

int CVia::CheckWire(int k) const
{
    // An out-of-range k gives 0 instead of shifting. With mask 0x5, positions 1 and 3 are wired.
    return IsWirePos(k) && (static_cast<std::uint32_t>(m_nWireLay) & Bit(k)) ? 1 : 0;
}

void CVia::SetWire(int k, std::uint32_t id)
{
    if (!IsWirePos(k))
        return;
    // The id is always stored, but the bounds are marked stale only when the bit actually changes,
    // because CalcViaSize takes the mask.
    m_layerIds[k - 1] = id;
    if (!CheckWire(k)) {
        m_nWireLay = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_nWireLay) | Bit(k));
        MarkDirty();
    }
}

void CVia::ResetWire(int k)
{
    if (!IsWirePos(k))
        return;
    m_layerIds[k - 1] = 0;
    if (CheckWire(k)) {
        m_nWireLay = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_nWireLay) & ~Bit(k));
        MarkDirty();
    }
}

void CVia::ResetAllWire()
{
    m_layerIds.fill(0);
    if (m_nWireLay != 0) {
        m_nWireLay = 0;
        MarkDirty();
    }
}

void CVia::InvertWire(int k)
{
    // Unlike SetWire, k is not range-checked: the shift count is taken modulo 32, so k = 33
    // toggles position 1's bit.
    const std::uint32_t bit = 1u << ((k - 1) & 31);
    m_nWireLay = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_nWireLay) ^ bit);
    MarkDirty();
}

std::uint32_t CVia::GetLayerID(int k) const
{
    return IsWirePos(k) ? m_layerIds[k - 1] : 0;
}

void CVia::SetLayerID(std::uint32_t id, int k)
{
    if (!IsWirePos(k))
        return;
    // NoteIdCleared is called only when a non-zero id becomes 0.
    if (id == 0 && m_layerIds[k - 1] != 0)
        NoteIdCleared();
    m_layerIds[k - 1] = id;
}

void CVia::ResetLayerID()
{
    NoteLayerIdsCleared(m_layerIds, {});
    m_layerIds.fill(0);
}

// ---------------------------------------------------------------------------------------------
// Lands

int CVia::GetTurret(int bits, int layer, int photo) const
{
    const bool wired = CheckWire(layer) != 0;
    // On resist sheets the land ignores wiring and photo: group 1 gives land 2, group 3 gives 12,
    // and any other gives 7.
    if (bits & VIA_SHEET_RESIST)
        return LandTurret((bits & VIA_SHEET_GROUP1) ? 2 : (bits & VIA_SHEET_GROUP3) ? 12 : 7);
    // For hit tests, a sheet with none of the group or wiring bits has no land (turret 0).
    if (!photo) {
        if (bits & VIA_SHEET_GROUP1)
            return LandTurret(0);
        if (bits & VIA_SHEET_GROUP3)
            return LandTurret(10);
        if (bits & VIA_SHEET_WIRING)
            return LandTurret(wired ? 8 : 9);
        return 0;
    }
    // For photo output the wired land is chosen, or the unwired one next to it. For example, a
    // wiring sheet on an unwired position gives land 9.
    if (bits & VIA_SHEET_GROUP1)
        return LandTurret(wired ? 0 : 1);
    if (bits & VIA_SHEET_GROUP3)
        return LandTurret(wired ? 10 : 11);
    if (bits & VIA_SHEET_WIRING)
        return LandTurret(wired ? 8 : 9);
    return LandTurret(wired ? 5 : 6);
}

double CVia::SquareSide(int turret) const
{
    // -1 means no square land: either there is no turret, or its shape is not square.
    if (turret == 0)
        return -1.0;
    const tagTURRET entry = GetBoardTurret(turret);
    return entry.shape == TURRET_SQUARE ? entry.size1 : -1.0;
}

// ---------------------------------------------------------------------------------------------
// Bounds and hit tests

void CVia::CalcBoundingRect()
{
    CDRect bounds;
    // The via's own board answers; a via on no board has no land and no bounds.
    if (DocumentServices* doc = GetBoardDocument()) {
        // The board returns the land radius and fills in the bounds and net half-sizes. A zero
        // bounds half-size leaves the bounds empty.
        m_dLandRadius = doc->CalcViaSize(m_nTurret, m_nWireLay, &m_dBoundsHalf, &m_dNetHalf);
        if (m_dBoundsHalf != 0.0)
            bounds = CDRect(m_ptPoint, m_dBoundsHalf);
    }
    SetBoundingRect(bounds);
    CopyAreaRect();
}

int CVia::CheckPoint(const CDPoint& p)
{
    // Brings m_dLandRadius up to date before it is read.
    GetBoundingRect();
    const double r = m_dLandRadius;
    if (r <= 0.0)
        return 0;
    if (!CDRect(m_ptPoint, r).PtInRect(p))
        return 0;
    if (m_ptPoint.NearCheckPoint(p, r))
        return 1;
    // The corners of a square unwired land lie outside the circle.
    const double m = 2.0 * std::max(std::fabs(p.x - m_ptPoint.x), std::fabs(p.y - m_ptPoint.y));
    // Lands 1, 11 and 6 are the unwired photo lands of group 1, group 3 and the default sheets.
    for (const int i : {1, 11, 6}) {
        const double side = SquareSide(LandTurret(i));
        if (side >= 0.0 && m <= side)
            return 1;
    }
    return 0;
}

int CVia::CheckPoint(const CDRect& q)
{
    GetBoundingRect();
    const double r = m_dLandRadius;
    if (r <= 0.0)
        return 0;
    const CDRect square(m_ptPoint, r);
    if (!square.IntersectRect(&q))
        return 0;
    // If any unwired land is square, meeting the bounding square is enough.
    for (const int i : {1, 6, 11})
        if (SquareSide(LandTurret(i)) >= 0.0)
            return 1;
    CDRect overlap;
    overlap.IntersectRect(&q, &square);
    // Otherwise a hit needs an overlap at least r wide or high, or a corner of q inside the
    // circle.
    if (overlap.Width() >= r || overlap.Height() >= r)
        return 1;
    const CDPoint corners[4] = {CDPoint(q.left, q.top), CDPoint(q.right, q.top), CDPoint(q.right, q.bottom),
                                CDPoint(q.left, q.bottom)};
    for (const CDPoint& c : corners)
        if (c.GetLength(m_ptPoint) < r)
            return 1;
    return 0;
}

int CVia::CheckItemPoint(CDPoint& p, double d) const
{
    if (!m_ptPoint.NearCheckPoint(p, d))
        return 0;
    // Snaps p onto the via's centre.
    p = m_ptPoint;
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Edit

bool CVia::EditVia(bool multiple, int* out)
{
    // A blank via for several vias is parented to their sheet without being stored in it.
    DocumentServices* doc = GetBoardDocument();

    ViaDialogData data;
    // A negative wiring-layer count is taken as none.
    data.wireCount = doc ? std::max(doc->GetWireLayerCount(), 0) : 0;
    data.layers.assign(static_cast<std::size_t>(data.wireCount), -1);
    data.layerTypes.assign(static_cast<std::size_t>(data.wireCount), 0);
    for (int layer = 0; doc && layer < LAYER_MAX; ++layer) {
        CSheet* board = doc->GetBoardSheet(layer);
        // Only board sheets whose type has bit 0x1 are listed; the first such sheet for each
        // wiring position wins.
        if (!board || !(board->GetType() & 0x1))
            continue;
        const int pos = board->GetWLayer();
        if (pos >= 1 && pos <= data.wireCount && data.layers[pos - 1] < 0) {
            data.layers[pos - 1] = layer;
            data.layerTypes[pos - 1] = board->GetType();
        }
    }
    data.wiringMask = m_nWireLay;
    if (multiple) {
        data.multiple = 1;
    } else {
        data.viaNo = m_nTurret;
        // A check hole takes precedence over a test hole when both bits are set.
        data.holeKind = (m_nType & VIA_CHECK_HOLE) ? 4 : (m_nType & VIA_TEST_HOLE) ? 2 : 0;
    }

    ItemDialogs* dialogs = GetItemDialogs();
    if (!dialogs || !dialogs->RunViaDialog(data))
        return false;

    SetViaNo(data.viaNo, false);
    // The bounds are marked stale only for a via with a table number whose mask changed.
    if (m_nTurret != 0 && data.wiringMask != m_nWireLay)
        MarkDirty();
    m_nWireLay = data.wiringMask;
    if (multiple) {
        // Nibble 15 leaves each via's hole kind; the caller applies it.
        ModifyType(data.holeKind, VIA_HOLE_KIND_MASK);
        if (out)
            *out = data.extra;
    } else {
        // A single via has only its test and check bits replaced.
        ModifyType(data.holeKind, VIA_TEST_HOLE | VIA_CHECK_HOLE);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Transforms

void CVia::Offset(const CDPoint& d)
{
    // The base item is moved along with the position.
    CItemBase::Offset(d);
    m_ptPoint += d;
}

void CVia::Rotate(const CDPoint& center, double angle)
{
    m_ptPoint.Rotate(center, angle);
    // A rotation moves the point, so the bounds are marked stale.
    MarkDirty();
}

void CVia::MirrorX(double x)
{
    CItemBase::MirrorX(x);
    m_ptPoint.x = 2.0 * x - m_ptPoint.x;
}

void CVia::MirrorY(double y)
{
    CItemBase::MirrorY(y);
    m_ptPoint.y = 2.0 * y - m_ptPoint.y;
}

void CVia::Scale(const CDPoint& origin, const CDSize& factors)
{
    m_ptPoint.Scale(origin, factors);
}

// ---------------------------------------------------------------------------------------------
// Persistent forms

void CVia::Serialize(CArchive& ar, int version)
{
    if (ar.IsLoading())
        DataRead(ar, version);
    else
        DataWrite(ar, version);
}

void CVia::DataWrite(CArchive& ar, int version)
{
    // Order: ID, number, point, type, mask. The 24-byte own entry follows only for number 0. From
    // version 6 the ids of the wired positions follow in position order; mask 0x5 writes the ids
    // of positions 1 and 3.
    ar << static_cast<std::uint32_t>(m_nID) << static_cast<std::int32_t>(m_nTurret);
    WriteDPoint(ar, m_ptPoint);
    ar << static_cast<std::int32_t>(m_nType) << static_cast<std::int32_t>(m_nWireLay);
    if (m_nTurret == 0)
        ar.Write(m_entry.data(), m_entry.size());
    if (version >= 6) {
        for (int k = 1; k <= VIA_WIRE_MAX; ++k)
            if (CheckWire(k))
                ar << m_layerIds[k - 1];
    }
}

void CVia::DataRead(CArchive& ar, int version)
{
    // Everything is read before anything is taken, so a record cut short leaves the via as it was.
    std::uint32_t id = 0;
    std::int32_t stored = 0, type = 0, mask = 0;
    tagDPOINT point{};
    ar >> id >> stored;
    ReadDPoint(ar, point);
    ar >> type >> mask;
    // Files before version 3 count via numbers from 0 one lower.
    const int number = version < 3 ? record::OldNumber(stored) : stored;
    std::array<std::uint8_t, 24> entry{};
    // The own entry is read only for number 0, matching DataWrite.
    if (number == 0)
        ar.Read(entry.data(), entry.size());
    std::array<std::uint32_t, VIA_WIRE_MAX> ids{};
    if (version >= 6) {
        for (int k = 1; k <= VIA_WIRE_MAX; ++k)
            if (static_cast<std::uint32_t>(mask) & Bit(k))
                ar >> ids[k - 1];
    }

    // Records before version 6 carry no usable ID, so it becomes 0.
    m_nID = version < 6 ? 0 : id;
    m_ptPoint = point;
    m_nType = type;
    m_nWireLay = mask;
    m_layerIds = ids;
    if (auto* doc = dynamic_cast<DocumentServices*>(ar.GetDocument())) {
        if (version <= 5) {
            // Older files do not say where a via is wired: it joins the outer wiring layers.
            std::uint32_t repaired = static_cast<std::uint32_t>(m_nWireLay) | 1u;
            const int count = doc->GetWireLayerCount();
            if (IsWirePos(count))
                repaired |= Bit(count);
            m_nWireLay = static_cast<std::int32_t>(repaired);
        }
        ReadViaNo(ar, number);
        if (number == 0)
            m_entry = entry;
    } else {
        // Outside a board there is no via table: only a via's own entry means anything.
        SetViaNo(0, false);
        m_entry = entry;
        m_dLandRadius = 0.0;
        m_dBoundsHalf = 0.0;
    }
    MarkDirty();
}

void CVia::SerializeText(CArchive& ar)
{
    ar.WriteString(GetTextLines());
}

std::string CVia::GetTextLines() const
{
    // Position with eight decimals, then number, type, mask and ID (printed signed); the
    // constructor that takes a line reads these fields back.
    return platform::Format("Via %.8f %.8f %d %d %d %d\n", m_ptPoint.x, m_ptPoint.y, m_nTurret, m_nType,
                            m_nWireLay, static_cast<std::int32_t>(m_nID));
}

// ---------------------------------------------------------------------------------------------
// A via's land on one layer: its hit test and its copper contact. The land's turret comes from the
// via's entry by the layer sheet's type bits and the wiring position; turret 0 means no land there.

int CVia::CheckPoint(int layer, int bits, const CDPoint& p) const
{
    // Hit tests use the non-photo lands.
    const int turret = GetTurret(bits, layer, 0);
    if (turret == 0)
        return 0;
    CLand land = LandWith(turret);
    return land.CheckPoint(p);
}

int CVia::CheckShort(int layer, int bits, CItemBase* other) const
{
    if (!other)
        return 0;
    // Contact uses the photo lands. Two vias compare their two lands on the same layer, and either
    // via having no land there means no contact.
    const int turret = GetTurret(bits, layer, 1);
    if (turret == 0)
        return 0;
    CLand land = LandWith(turret);
    if (const CVia* via = ItemAs<CVia>(other)) {
        const int theirs = via->GetTurret(bits, layer, 1);
        if (theirs == 0)
            return 0;
        CLand otherLand = via->LandWith(theirs);
        return otherLand.CheckShort(&land);
    }
    return land.CheckShort(other);
}

// ---------------------------------------------------------------------------------------------
// The via's part in joining copper groups across layers.

int CVia::CheckNet(int layers, std::vector<std::uint32_t>* groups) const
{
    if (!groups)
        return 0;
    // The via's ids in position order, each once.
    std::vector<std::uint32_t> ids;
    // Distinct non-zero ids of positions 1 to layers, in order.
    for (int k = 1; k <= layers; ++k) {
        const std::uint32_t id = GetLayerID(k);
        if (id != 0 && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }
    if (ids.empty())
        return 0;

    std::vector<std::uint32_t>& list = *groups;
    std::size_t begin = 0;
    while (begin < list.size()) {
        // A run may open with the header -1, part id, internal index; its ids follow.
        std::size_t first = begin;
        // A run starting with 0xFFFFFFFF skips that header and its two entries; each run ends at a
        // 0.
        if (list[begin] == 0xFFFFFFFFu)
            first = std::min(begin + 3, list.size());
        std::size_t end = first;
        while (end < list.size() && list[end] != 0)
            ++end;
        // The search stops as soon as JoinGroupRun reports a join for one run.
        if (contact::JoinGroupRun(list, first, end, ids))
            return 1;
        begin = end + 1;
    }
    // If no run took the ids and fewer than two distinct ids remain, there is nothing to add.
    if (ids.size() < 2)
        return 0;
    // Otherwise the ids are appended as a new run ended by 0.
    list.insert(list.end(), ids.begin(), ids.end());
    list.push_back(0);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// The land and the hole that a via is made of on each layer.

CLand CVia::GetLand(int bits, int layer, int photo) const
{
    return LandWith(GetTurret(bits, layer, photo));
}

CLand CVia::LandWith(int turret) const
{
    // The land sits at the via's point and uses the board's entry for that turret.
    return CLand(m_ptPoint, turret, GetBoardTurret(turret));
}

CHole CVia::GetHole() const
{
    CHole hole(m_ptPoint, GetVia().drill, true, 0.0, 0.0, 0.0);
    // The hole takes the via's type bits and is always marked through.
    hole.SetType(hole.GetType() | m_nType | HOLE_THROUGH);
    return hole;
}
