// Surface item: construction, ownership, copy and comparison, properties, the edit dialog, the
// two persistent forms, the attributes that reach the outline and the transforms. The fill
// (SurFill) and the outline's tests and housekeeping (SurOutline) are reached through thin members.

#include "model/items/Sur.h"

#include "model/geometry/Angles.h"
#include "model/geometry/Geometry.h"
#include "model/items/Arc.h"
#include "model/items/FillLineIndex.h"
#include "model/items/ItemVisit.h"
#include "model/items/Line.h"
#include "model/items/RecordSupport.h"
#include "model/items/SurFill.h"
#include "model/items/SurOutline.h"
#include "model/items/SurScan.h"
#include "model/items/Text.h"
#include "model/services/DocumentServices.h"
#include "model/services/ItemDialogs.h"
#include "model/sheet/Sheet.h"
#include "platform/Archive.h"
#include "platform/Cp932.h"
#include "platform/J.h"
#include "platform/Numbers.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Windows inside windows are rare; a record nested deeper than this is damaged, and reading it
// would recurse as deep as the file asks.
constexpr int kMaxWindowDepth = 64;

// Name of the property text in which EditSur keeps the two values of its coc fields, written as
// "%.1f %.1f" and read back with "%lf %lf".
constexpr const char* kCocName = "COC";

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

CSur::CSur() : CItemBase(KIND_SUR) {}

// Delegates to operator=, which appends copies to this surface's lists. That is only right here
// because a freshly built surface has empty lists.
CSur::CSur(const CSur& other) : CItemBase(KIND_SUR)
{
    *this = other;
}

// SetTurretNo with refresh false returns at once when the number equals the one the surface
// already holds, so passing the default number changes nothing.
CSur::CSur(int turret) : CItemBase(KIND_SUR)
{
    SetTurretNo(turret, false);
}

// Builds a surface from loose outline items. The lines, arcs and texts are copied, never taken
// over, and the surface's turret comes from the first line or, failing that, the first arc.
CSur::CSur(const CItemBaseList& lines, const CItemBaseList& arcs, const CItemBaseList&,
           const CItemBaseList& texts)
    : CItemBase(KIND_SUR)
{
    // Starts at the surface's own number. With no lines and no arcs the test below then takes the
    // plain path.
    int turret = m_nTurret;
    if (!lines.IsEmpty())
        turret = (*lines.begin())->GetTurretNo();
    else if (!arcs.IsEmpty())
        turret = (*arcs.begin())->GetTurretNo();
    // An entry that ItemAs does not give as a line is skipped, so a mixed list only adds its
    // lines.
    for (CItemBase* item : lines) {
        const CLine* line = ItemAs<CLine>(item);
        if (!line)
            continue;
        auto copy = std::make_unique<CLine>(*line);
        // The copy loses its arrow codes and stretch mark, as an outline carries neither.
        copy->SetArrow(0, 0);
        copy->SetCheck(false);
        copy->SetParent(this);
        m_Lines.AddTail(std::move(copy));
    }
    for (CItemBase* item : arcs) {
        const CArc* arc = ItemAs<CArc>(item);
        if (!arc)
            continue;
        auto copy = std::make_unique<CArc>(*arc);
        copy->SetArrow(0, 0);
        copy->SetCheck(false);
        copy->SetParent(this);
        m_Arcs.AddTail(std::move(copy));
    }
    for (CItemBase* item : texts) {
        const CText* text = ItemAs<CText>(item);
        if (!text)
            continue;
        auto copy = std::make_unique<CText>(*text);
        copy->SetParent(this);
        m_Texts.AddTail(std::move(copy));
    }
    // The outline is normalized before the turret is pushed, so the number reaches the items as
    // they stand after normalizing.
    SurOutline(*this).Normalize();
    // The outline's items carry their board's entry; a surface made before it is stored (drawn,
    // converted, a glyph written) takes theirs, as it has no board to ask yet.
    const CItemBaseList& from = !lines.IsEmpty() ? lines : arcs;
    // With no lines or arcs the turret is still m_nTurret. For the same number SetTurretNo(refresh
    // false) returns without doing anything, so this path leaves the turret as it was.
    if (from.IsEmpty() || turret == m_nTurret) {
        SetTurretNo(turret, false);
        return;
    }
    // Hands the number and the first source item's entry to every outline item and to the surface
    // without asking a board. The fill is then forced to be made for that entry.
    PushTurretEntry(turret, (*from.begin())->GetTurret());
    MakeSurLine(true);
}

// Reads a text header such as "Sur 3 0 90.000000 2 7": the first word is skipped, then come
// turret, type, angle in degrees, layer and id. A null line is scanned as an empty one.
CSur::CSur(const char* line) : CItemBase(KIND_SUR)
{
    int turret = -1, type = 0, layer = -1;
    double degrees = 0.0;
    long id = 0;
    platform::Scan(line ? line : "", "%*s %d %d %lf %d %ld", &turret, &type, &degrees, &layer, &id);
    // The stretch bit is never taken from a record. Offset and Scale would otherwise stretch, and
    // Rotate and the mirrors would do nothing.
    m_nType = type & ~SUR_EDGE;
    m_dAngle = degrees * kDegToRad;
    m_nLayer = layer;
    // The id goes through long to unsigned 32 bits. GetTextLines writes it back as signed 32 bits,
    // so 4294967295 appears as -1 and reads back as 4294967295.
    m_nID = static_cast<std::uint32_t>(id);
    MarkDirty();
    // Done last, so the parsed number reaches the surface. As with the turret constructor, a
    // number equal to the current one changes nothing.
    SetTurretNo(turret, false);
}

CSur::~CSur()
{
    Delete();
}

// ---------------------------------------------------------------------------------------------
// Copy and comparison

CSur& CSur::operator=(const CSur& other)
{
    // Without this guard the loops would walk other's lists while appending to those same lists.
    if (this == &other)
        return *this;
    // The copies are appended to this surface's lists. Every use in this file assigns to a freshly
    // made surface, whose lists start empty.
    CItemBase::operator=(other);
    for (CItemBase* item : other.m_Lines) {
        auto copy = std::make_unique<CLine>(*ListItem<CLine>(item));
        // Outline copies drop their stretch marks. Windows are copied by this same operator, one
        // level of recursion per level of nesting. The fill lines are not copied at all.
        copy->SetCheck(false);
        copy->SetParent(this);
        m_Lines.AddTail(std::move(copy));
    }
    for (CItemBase* item : other.m_Arcs) {
        auto copy = std::make_unique<CArc>(*ListItem<CArc>(item));
        copy->SetCheck(false);
        copy->SetParent(this);
        m_Arcs.AddTail(std::move(copy));
    }
    for (CItemBase* item : other.m_Windows) {
        auto copy = std::make_unique<CSur>();
        *copy = *ListItem<CSur>(item);
        copy->SetParent(this);
        m_Windows.AddTail(std::move(copy));
    }
    for (CItemBase* item : other.m_Texts) {
        auto copy = std::make_unique<CText>(*ListItem<CText>(item));
        copy->SetParent(this);
        m_Texts.AddTail(std::move(copy));
    }
    // The copy holds no transient type bits. operator== and DataWrite ignore those bits as well.
    m_nType &= ~SUR_TRANSIENT;
    MarkDirty();
    return *this;
}

namespace {

// Pairwise equality of two lists of one item class, in list order.
template <class T> bool ListsEqual(const CItemList& a, const CItemList& b)
{
    // Comparing counts first also keeps the lockstep walk over b from running past its end.
    if (a.GetCount() != b.GetCount())
        return false;
    auto j = b.begin();
    for (auto i = a.begin(); i != a.end(); ++i, ++j)
        if (!(*static_cast<const T*>(*i) == *static_cast<const T*>(*j)))
            return false;
    return true;
}

} // namespace

// Equal means the same turret, the same type apart from transient bits, and pairwise equal items
// in list order. Layer, angle and id are not compared, and the same outline listed in another
// order compares unequal.
bool CSur::operator==(const CSur& other) const
{
    if (m_nTurret != other.m_nTurret || ((m_nType ^ other.m_nType) & ~SUR_TRANSIENT) != 0)
        return false;
    if (m_Lines.GetCount() != other.m_Lines.GetCount() || m_Arcs.GetCount() != other.m_Arcs.GetCount() ||
        m_Windows.GetCount() != other.m_Windows.GetCount() || m_Texts.GetCount() != other.m_Texts.GetCount())
        return false;
    return ListsEqual<CLine>(m_Lines, other.m_Lines) && ListsEqual<CArc>(m_Arcs, other.m_Arcs) &&
           ListsEqual<CSur>(m_Windows, other.m_Windows) && ListsEqual<CText>(m_Texts, other.m_Texts);
}

// ---------------------------------------------------------------------------------------------
// Contents

CLine* CSur::AddLine(std::unique_ptr<CLine> line)
{
    // A null line is refused: nothing changes and null comes back.
    if (!line)
        return nullptr;
    CLine* raw = line.get();
    raw->SetParent(this);
    raw->RefreshBoardEntry(); // an outline item made apart takes the surface's board's entry
    // The list owns the line from here on. The returned pointer is only for the caller to keep
    // working on it.
    m_Lines.AddTail(std::move(line));
    MarkDirty();
    return raw;
}

CArc* CSur::AddArc(std::unique_ptr<CArc> arc)
{
    if (!arc)
        return nullptr;
    CArc* raw = arc.get();
    raw->SetParent(this);
    raw->RefreshBoardEntry(); // an outline item made apart takes the surface's board's entry
    m_Arcs.AddTail(std::move(arc));
    MarkDirty();
    return raw;
}

CArc* CSur::NewArc(const CArc& arc)
{
    return AddArc(std::make_unique<CArc>(arc));
}

// Unlike AddLine and AddArc, this does not mark the surface dirty. The texts carry properties (see
// GetProperty) rather than outline.
CText* CSur::NewText(const CText& text)
{
    auto copy = std::make_unique<CText>(text);
    CText* raw = copy.get();
    raw->SetParent(this);
    raw->RefreshBoardEntry();
    m_Texts.AddTail(std::move(copy));
    return raw;
}

// Copies source into a new window owned by this surface. Overlapping arcs are then cut against
// each other and duplicates dropped before the window is added and the surface's fill discarded.
CSur* CSur::NewWindow(const CSur& source)
{
    auto owned = std::make_unique<CSur>();
    CSur* window = owned.get();
    *window = source;
    window->SetParent(this);
    CItemList& arcs = window->m_Arcs;

    // Overlapping circles of a window are cut down to their common outer boundary. Each cut may
    // delete an arc (and the pass starts again) or add the second piece of a split arc; a damaged
    // outline must not keep that going for ever.
    long budget = 100000L + 4L * arcs.GetCount() * arcs.GetCount();
    // The budget bounds the inner steps of the whole pass. For 10 arcs it is 100000 + 4*10*10 =
    // 100400; once it runs out, both loops stop and the arcs stay as far as they got.
    for (POSITION posA = arcs.GetHeadPosition(); posA && budget > 0;) {
        CArc* arcA = ListItem<CArc>(arcs.GetAt(posA));
        bool restarted = false;
        POSITION posB = posA;
        arcs.GetNext(posB);
        while (posB && budget-- > 0) {
            const POSITION hereB = posB;
            // posB is moved on before any removal, and hereB keeps the node so that arcB can still
            // be removed by position.
            CArc* arcB = ListItem<CArc>(arcs.GetNext(posB));
            const CDPoint& ca = arcA->GetCenter();
            const CDPoint& cb = arcB->GetCenter();
            // Arcs whose centres agree within GEOM_TOLERANCE in both x and y are never cut against
            // each other.
            if (std::fabs(ca.x - cb.x) < GEOM_TOLERANCE && std::fabs(ca.y - cb.y) < GEOM_TOLERANCE)
                continue;
            // a and b are scratch copies. A pair is only cut when TrimArc of b against a succeeds.
            CArc a(*arcA);
            CArc b(*arcB);
            if (!b.TrimArc(&a))
                continue;
            // AndArc's result picks the case: 2 adds the scratch arc as a further arc of the
            // window, 0 removes the arc, and any other value keeps the arc as AndArc left it.
            // Added arcs go to the tail, so the pass reaches them later.
            const int resultA = arcA->AndArc(&a);
            if (resultA == 2) {
                window->NewArc(a);
            } else if (resultA == 0) {
                // Removing arcA invalidates posA, so the inner walk stops and the outer one starts
                // again at the head.
                arcs.RemoveAt(posA);
                restarted = true;
                break;
            }
            const int resultB = arcB->AndArc(&b);
            if (resultB == 2) {
                window->NewArc(b);
            } else if (resultB == 0) {
                // After arcB goes, the walk goes on from the first arc and its successor. Pairs
                // seen before are then visited again, and the budget is what keeps this bounded.
                arcs.RemoveAt(hereB);
                // On with the window's first arc and the arc after it.
                posA = arcs.GetHeadPosition();
                arcA = ListItem<CArc>(arcs.GetAt(posA));
                posB = posA;
                arcs.GetNext(posB);
            }
        }
        if (restarted)
            posA = arcs.GetHeadPosition();
        else
            arcs.GetNext(posA);
    }

    // Duplicates left by the cuts.
    for (POSITION pos = arcs.GetHeadPosition(); pos;) {
        CArc* arc = ListItem<CArc>(arcs.GetNext(pos));
        for (POSITION later = pos; later;) {
            const POSITION here = later;
            CArc* other = ListItem<CArc>(arcs.GetNext(later));
            if (arc->CheckEq(*other)) {
                // When the duplicate removed is the arc that pos points to, pos moves past it
                // first, so the outer walk never lands on a removed node.
                if (here == pos)
                    pos = later;
                arcs.RemoveAt(here);
            }
        }
    }
    for (CItemBase* arc : arcs)
        arc->ModifyType(0x3, 0x3);

    // The cut-out changes what is filled, so the surface's own fill lines are dropped and made
    // again on request.
    m_Windows.AddTail(std::move(owned));
    DeleteSurLine();
    return window;
}

// Empties the outline, the windows, the fill lines and the texts, so properties go too. The fill's
// hand-over flag is reset before the fill lines are reported deleted.
void CSur::Delete()
{
    m_Lines.RemoveAll();
    m_Arcs.RemoveAll();
    m_Windows.RemoveAll();
    m_SurLines.RemoveAll();
    m_bFillHandedOver = false;
    FillLinesDeleted();
    m_Texts.RemoveAll();
    MarkDirty();
}

// Searches the surface's own lines, then its arcs, then each window recursively, and stops at the
// first removal with 1. Texts are not searched. A removal inside a window marks only that window
// dirty.
int CSur::DeleteItem(const CItemBase* item)
{
    if (!item)
        return 0;
    if (const POSITION pos = m_Lines.Find(item)) {
        m_Lines.RemoveAt(pos);
        MarkDirty();
        return 1;
    }
    if (const POSITION pos = m_Arcs.Find(item)) {
        m_Arcs.RemoveAt(pos);
        MarkDirty();
        return 1;
    }
    for (CItemBase* window : m_Windows)
        if (ListItem<CSur>(window)->DeleteItem(item))
            return 1;
    return 0;
}

// Each outline item and each window is checked against rect. If any of them reports an edge,
// SUR_EDGE is set, which turns Offset and Scale into stretching. The bit is only set here, never
// cleared.
void CSur::SetCheck(const CDRect& rect)
{
    bool edge = false;
    for (CItemBase* item : m_Lines) {
        CLine* line = ListItem<CLine>(item);
        line->SetCheck(rect);
        edge = edge || line->CheckEdge();
    }
    for (CItemBase* item : m_Arcs) {
        CArc* arc = ListItem<CArc>(item);
        arc->SetCheck(rect);
        edge = edge || arc->CheckEdge();
    }
    for (CItemBase* item : m_Windows) {
        CSur* window = ListItem<CSur>(item);
        window->SetCheck(rect);
        edge = edge || window->CheckEdge();
    }
    if (edge) {
        m_nType |= SUR_EDGE;
        MarkDirty();
    }
}

// ---------------------------------------------------------------------------------------------
// Accessors

CLine* CSur::GetNextLine(POSITION& pos)
{
    // A null position returns null without touching the list. The accessors below follow the same
    // pattern.
    return pos ? ListItem<CLine>(m_Lines.GetNext(pos)) : nullptr;
}

CArc* CSur::GetNextArc(POSITION& pos)
{
    return pos ? ListItem<CArc>(m_Arcs.GetNext(pos)) : nullptr;
}

CSur* CSur::GetNextWnd(POSITION& pos)
{
    return pos ? ListItem<CSur>(m_Windows.GetNext(pos)) : nullptr;
}

CLine* CSur::GetNextSurLine(POSITION& pos)
{
    return pos ? ListItem<CLine>(m_SurLines.GetNext(pos)) : nullptr;
}

CText* CSur::GetNextText(POSITION& pos)
{
    return pos ? ListItem<CText>(m_Texts.GetNext(pos)) : nullptr;
}

CArc* CSur::GetHeadArc()
{
    return ListItem<CArc>(m_Arcs.GetHead());
}

// The start of the first line, otherwise of the first arc, otherwise a default point.
CDPoint CSur::GetPoint()
{
    if (CItemBase* line = m_Lines.GetHead())
        return ListItem<CLine>(line)->GetStartPoint();
    if (CItemBase* arc = m_Arcs.GetHead())
        return ListItem<CArc>(arc)->GetStartPoint();
    return CDPoint();
}

// ---------------------------------------------------------------------------------------------
// Properties

std::string CSur::GetProperty(const char* name) const
{
    // Finds the first property text whose name matches case-insensitively; a null name is taken as
    // empty. A missing property gives an empty string, as an empty value would.
    const std::string_view wanted = name ? name : "";
    for (CItemBase* item : m_Texts) {
        const CText* text = ListItem<CText>(item);
        if (text->IsPropaty() && platform::MbsICmp(text->GetPropatyName(), wanted) == 0)
            return text->GetPropatyVal();
    }
    return std::string();
}

// Only the first matching property is removed, and the surface is not marked dirty.
void CSur::DeleteProperty(const char* name)
{
    const std::string_view wanted = name ? name : "";
    for (POSITION pos = m_Texts.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        const CText* text = ListItem<CText>(m_Texts.GetNext(pos));
        if (text->IsPropaty() && platform::MbsICmp(text->GetPropatyName(), wanted) == 0) {
            m_Texts.RemoveAt(here);
            return;
        }
    }
}

void CSur::SetProperty(const char* name, const char* value)
{
    DeleteProperty(name);
    // A null or empty value only deletes, so SetProperty(name, "") removes the property.
    if (!value || !*value)
        return;
    CText text;
    text.SetPropaty(name ? name : "", value);
    NewText(text);
}

// ---------------------------------------------------------------------------------------------
// Edit dialog

bool CSur::EditSur(bool several)
{
    ItemDialogs* dialogs = GetItemDialogs();
    // With no dialog service, nothing is shown or changed.
    if (!dialogs)
        return false;
    SurDialogData data;
    data.multiple = several;
    if (several) {
        // Everything starts undetermined: the caller applies only what the user chose.
        data.turret = -1;
        data.noFill = 2;
        data.coc = 2;
    } else {
        data.turret = m_nTurret;
        data.noFill = IsNoCont() ? 1 : 0;
        const std::string coc = GetProperty(kCocName);
        if (!coc.empty()) {
            data.coc = 1;
            platform::Scan(coc.c_str(), "%lf %lf", &data.cocTop, &data.cocBottom);
        }
    }
    // A cancelled dialog leaves the surface untouched.
    if (!dialogs->RunSurDialog(data))
        return false;

    // The coc property is always dropped and is written again only when the dialog's coc is 1. A
    // result of 0 or 2 therefore leaves none.
    DeleteProperty(kCocName);
    SetTurretNo(data.turret, false);
    if (!several) {
        m_nType = (m_nType & ~SUR_NOFILL) | (data.noFill ? SUR_NOFILL : 0);
        MarkDirty();
    }
    if (data.coc == 1)
        SetProperty(kCocName, platform::Format("%.1f %.1f", data.cocTop, data.cocBottom).c_str());
    // With several surfaces, the two choices reach the caller through the layer number
    // coc*4+noFill. Both run from 0 to 2, so each pair gets its own value; for example coc 2 and
    // noFill 1 give 9.
    if (several)
        SetLayerNo(data.coc * 4 + data.noFill);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Persistent forms

void CSur::Serialize(CArchive& ar, int version, int keep)
{
    if (ar.IsLoading())
        DataRead(ar, version, keep);
    else
        DataWrite(ar);
}

// Writes the header fields, then four counted lists in a fixed order: lines, arcs, windows, texts.
// ReadRecord reads them back in the same order. Transient type bits are never stored.
void CSur::DataWrite(CArchive& ar)
{
    ar << static_cast<std::uint32_t>(m_nID) << static_cast<std::int32_t>(m_nTurret)
       << static_cast<std::int32_t>(m_nType & ~SUR_TRANSIENT) << static_cast<std::int32_t>(m_nLayer)
       << m_dAngle;
    ar << static_cast<std::uint32_t>(m_Lines.GetCount());
    for (CItemBase* item : m_Lines)
        ListItem<CLine>(item)->Serialize(ar, 0);
    ar << static_cast<std::uint32_t>(m_Arcs.GetCount());
    for (CItemBase* item : m_Arcs)
        ListItem<CArc>(item)->Serialize(ar, 0);
    ar << static_cast<std::uint32_t>(m_Windows.GetCount());
    for (CItemBase* item : m_Windows)
        ListItem<CSur>(item)->Serialize(ar, 0, 1);
    ar << static_cast<std::uint32_t>(m_Texts.GetCount());
    for (CItemBase* item : m_Texts)
        ListItem<CText>(item)->Serialize(ar, 0);
}

// depth counts window nesting, 0 for the surface itself. With keep 0 every item is still read into
// scratch, so the archive stays in step while nothing is kept.
void CSur::ReadRecord(CArchive& ar, int version, int keep, int depth)
{
    std::uint32_t id = 0;
    std::int32_t turret = 0, type = 0, layer = 0;
    double angle = 0.0;
    ar >> id >> turret >> type >> layer >> angle;
    m_nID = id;
    m_nType = type;
    m_nLayer = layer;
    m_dAngle = angle;

    std::uint32_t count = 0;
    ar >> count;
    for (std::uint32_t i = 0; i < count; ++i) {
        CLine scratch;
        scratch.Serialize(ar, version);
        const CDPoint& s = scratch.GetStartPoint();
        const CDPoint& e = scratch.GetEndPoint();
        // Zero-length lines are dropped.
        if (keep && (std::fabs(s.x - e.x) > GEOM_TOLERANCE || std::fabs(s.y - e.y) > GEOM_TOLERANCE)) {
            auto copy = std::make_unique<CLine>(scratch);
            copy->SetLayerNo(m_nLayer);
            copy->SetParent(this);
            m_Lines.AddTail(std::move(copy));
        }
    }
    ar >> count;
    for (std::uint32_t i = 0; i < count; ++i) {
        CArc scratch;
        scratch.Serialize(ar, version);
        if (keep) {
            auto copy = std::make_unique<CArc>(scratch);
            copy->SetParent(this);
            m_Arcs.AddTail(std::move(copy));
        }
    }
    ar >> count;
    for (std::uint32_t i = 0; i < count; ++i) {
        // The depth check comes before each window is read. Windows can nest 64 levels deep, and a
        // window below that throws; because DataRead reads into a scratch surface, the target
        // surface stays as it was.
        if (depth >= kMaxWindowDepth)
            throw ArchiveError(ArchiveError::BadFormat, _J("面の窓の入れ子が深すぎます"));
        auto window = std::make_unique<CSur>();
        // A window is always read and normalized in full, even when the surface keeps nothing,
        // because its bytes must be consumed.
        window->ReadRecord(ar, version, 1, depth + 1);
        // The hatch of a window (and of its own windows) runs as the surface's does.
        window->SetHatchAngle(m_dAngle);
        if (keep) {
            window->SetParent(this);
            m_Windows.AddTail(std::move(window));
        }
    }
    ar >> count;
    for (std::uint32_t i = 0; i < count; ++i) {
        CText scratch;
        scratch.Serialize(ar, version);
        if (keep) {
            auto copy = std::make_unique<CText>(scratch);
            copy->SetParent(this);
            m_Texts.AddTail(std::move(copy));
        }
    }
    // Only a kept record is normalized and loses its stretch bit.
    if (keep) {
        m_nType &= ~SUR_EDGE;
        MarkDirty();
        SurOutline(*this).Normalize();
    }
    // Records up to version 2 counted turrets one lower: a stored 4 becomes 5.
    if (version <= 2)
        turret = record::OldNumber(turret);
    // Ids of records older than version 6 are not kept.
    if (version < 6)
        m_nID = 0;
    if (depth > 0) {
        // A window takes its turret without a fill of its own, as the copy that a window
        // becomes never carries one.
        PushTurret(turret, false);
    } else {
        m_nTurret = turret; // taken over by DataRead
    }
}

// Sets the angle on the surface and on every window below it, whatever their depth.
void CSur::SetHatchAngle(double angle)
{
    m_dAngle = angle;
    for (CItemBase* item : m_Windows)
        ListItem<CSur>(item)->SetHatchAngle(angle);
}

void CSur::DataRead(CArchive& ar, int version, int keep)
{
    // The whole record is read into a fresh surface first, so a damaged record leaves this one
    // as it was.
    CSur read;
    read.ReadRecord(ar, version, keep, 0);
    // At depth 0, ReadRecord only stored the number without pushing it, so it is taken from here.
    const int turret = read.m_nTurret;

    m_nID = read.m_nID;
    m_nType = read.m_nType;
    m_nLayer = read.m_nLayer;
    m_dAngle = read.m_dAngle;
    m_Lines.RemoveAll();
    m_Arcs.RemoveAll();
    m_Windows.RemoveAll();
    m_Texts.RemoveAll();
    // Moves the items, never copying them, and reparents each one. The scratch surface ends up
    // empty, so its destructor frees nothing that was adopted.
    const auto adopt = [this](CItemList& from, CItemList& to) {
        while (!from.IsEmpty()) {
            std::unique_ptr<CItemBase> item = from.Detach(from.GetHeadPosition());
            item->SetParent(this);
            to.AddTail(std::move(item));
        }
    };
    adopt(read.m_Lines, m_Lines);
    adopt(read.m_Arcs, m_Arcs);
    adopt(read.m_Windows, m_Windows);
    adopt(read.m_Texts, m_Texts);
    // The turret reaches the outline (its entry re-read also when the number stays the same, from
    // the board being read for when the surface is on none yet); the fill is left out of date, so
    // that it is made once, by whoever stores or shows the surface.
    DocumentServices* board = GetReadingBoard(ar);
    // While a board is being read and the surface is on no board document yet, the entry comes
    // from the reading board. Otherwise PushTurret re-reads the entry when the number is unchanged
    // and takes the new number when it differs.
    if (board && turret >= 0 && !GetBoardDocument())
        PushTurretEntry(turret, board->GetTurretEntry(turret));
    else
        PushTurret(turret, turret == m_nTurret);
    DeleteSurLine();
}

void CSur::SerializeText(CArchive& ar, bool window)
{
    ar.WriteString(GetTextLines(window));
}

// Writes a header such as "Sur 3 0 90.000000 2 7", with the angle in degrees and the id as signed
// 32 bits. The outline, the windows (as "Wnd" ... "WndEnd") and the texts follow, and "SurEnd"
// closes it. The string constructor reads back the header.
std::string CSur::GetTextLines(bool window)
{
    // A fill made before is regenerated by the next non-forced request.
    m_nType &= ~SUR_FILLED;
    MarkDirty();
    std::string out = window ? "Wnd " : "Sur ";
    out += platform::Format("%d %d %lf %d %ld\n", m_nTurret, m_nType, m_dAngle * kRadToDeg, m_nLayer,
                            static_cast<long>(static_cast<std::int32_t>(m_nID)));
    for (CItemBase* item : m_Lines)
        out += ListItem<CLine>(item)->GetTextLines();
    for (CItemBase* item : m_Arcs)
        out += ListItem<CArc>(item)->GetTextLines();
    for (CItemBase* item : m_Windows)
        out += ListItem<CSur>(item)->GetTextLines(true);
    for (CItemBase* item : m_Texts)
        out += ListItem<CText>(item)->GetTextLines(1);
    out += window ? "WndEnd\n" : "SurEnd\n";
    return out;
}

// Surface attributes that reach every outline item (turret, layer), the bounding rectangle and the
// transforms.

namespace {

// The item base's turret of one outline item: a different number is taken (with its entry); the
// same number is only re-read when asked.
void SetItemTurret(CItemBase* item, int turret, bool refresh)
{
    // The same number with refresh false leaves the item as it is.
    if (item->GetTurretNo() != turret)
        item->SetTurretNo(turret, false);
    else if (refresh)
        item->SetTurretNo(turret, true);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Attributes

void CSur::PushTurret(int turret, bool refresh)
{
    // Unlike SetTurretNo, this never returns early and never remakes the fill. Windows receive the
    // push recursively.
    for (CItemBase* item : m_Lines)
        SetItemTurret(item, turret, refresh);
    for (CItemBase* item : m_Arcs)
        SetItemTurret(item, turret, refresh);
    for (CItemBase* item : m_Windows)
        ListItem<CSur>(item)->PushTurret(turret, refresh);
    SetItemTurret(this, turret, refresh);
    MarkDirty();
}

// Reapplies the surface's angle and turret to its windows and outline items. Items that already
// hold the number keep their entry.
void CSur::SpreadOwnValues()
{
    SetHatchAngle(m_dAngle);
    PushTurret(m_nTurret, false);
}

// The entry is handed in, so no board is asked. The surface takes it last, after its items and
// windows.
void CSur::PushTurretEntry(int turret, const tagTURRET& entry)
{
    for (CItemBase* item : m_Lines)
        item->TakeTurretEntry(turret, entry);
    for (CItemBase* item : m_Arcs)
        item->TakeTurretEntry(turret, entry);
    for (CItemBase* item : m_Windows)
        ListItem<CSur>(item)->PushTurretEntry(turret, entry);
    TakeTurretEntry(turret, entry);
    MarkDirty();
}

// Windows refresh their own entry as well as their lines, arcs and texts, at every depth.
void CSur::RefreshOutlineEntries()
{
    for (CItemList* list : {&m_Lines, &m_Arcs, &m_Texts})
        for (CItemBase* item : *list)
            item->RefreshBoardEntry();
    for (CItemBase* item : m_Windows) {
        item->RefreshBoardEntry();
        ListItem<CSur>(item)->RefreshOutlineEntries();
    }
}

// Returns at once for the same number unless refresh is set. Otherwise the number reaches every
// outline item and window (each window remaking its own fill) and the fill is forced to be remade.
void CSur::SetTurretNo(int turret, bool refresh)
{
    if (!refresh && turret == m_nTurret)
        return;
    for (CItemBase* item : m_Lines)
        SetItemTurret(item, turret, refresh);
    for (CItemBase* item : m_Arcs)
        SetItemTurret(item, turret, refresh);
    for (CItemBase* item : m_Windows)
        ListItem<CSur>(item)->SetTurretNo(turret, refresh);
    SetItemTurret(this, turret, refresh);
    MarkDirty();
    MakeSurLine(true);
}

// Texts keep their own layer, and the surface is not marked dirty.
void CSur::SetLayerNo(int layer)
{
    for (CItemBase* item : m_Lines)
        item->SetLayerNo(layer);
    for (CItemBase* item : m_Arcs)
        item->SetLayerNo(layer);
    for (CItemBase* item : m_Windows)
        ListItem<CSur>(item)->SetLayerNo(layer);
    m_nLayer = layer;
}

// Only the outer lines and arcs are counted; windows and texts are left out. The result is then
// copied to the area rectangle.
void CSur::CalcBoundingRect()
{
    CDRect rect;
    for (CItemBase* item : m_Lines)
        rect |= item->GetBoundingRect();
    for (CItemBase* item : m_Arcs)
        rect |= item->GetBoundingRect();
    SetBoundingRect(rect);
    CopyAreaRect();
}

// ---------------------------------------------------------------------------------------------
// Transforms

void CSur::Offset(const CDPoint& d)
{
    // In stretching, only selected outline items move, arcs by OffsetInc. Windows get the stretch
    // bit and stretch too, and the fill lines stay where they were.
    if (m_nType & SUR_EDGE) {
        // Stretching: only the marked ends move; the fill stays where it was.
        for (CItemBase* item : m_Lines) {
            CLine* line = ListItem<CLine>(item);
            if (line->CheckSelect())
                line->Offset(d);
        }
        for (CItemBase* item : m_Arcs) {
            CArc* arc = ListItem<CArc>(item);
            if (arc->CheckSelect())
                arc->OffsetInc(d);
        }
        for (CItemBase* item : m_Windows) {
            CSur* window = ListItem<CSur>(item);
            window->m_nType |= SUR_EDGE;
            window->Offset(d);
        }
    } else {
        // A plain move shifts the base, the outline, the windows and the fill lines alike, so the
        // fill still matches afterwards.
        CItemBase::Offset(d);
        for (CItemBase* item : m_Lines)
            ListItem<CLine>(item)->Offset(d);
        for (CItemBase* item : m_Arcs)
            ListItem<CArc>(item)->Offset(d, 0);
        for (CItemBase* item : m_Windows)
            ListItem<CSur>(item)->Offset(d);
        for (CItemBase* item : m_SurLines)
            ListItem<CLine>(item)->Offset(d);
    }
    FillLinesMoved();
    MarkDirty();
}

void CSur::JoinOutlineEnds()
{
    SurOutline(*this).Normalize();
}

void CSur::RotateFillLines(const CDPoint& centre, double angle)
{
    for (CItemBase* item : m_SurLines)
        ListItem<CLine>(item)->Rotate(centre, angle);
}

void CSur::Rotate(const CDPoint& centre, double angle, bool fill)
{
    // A zero angle or a stretch state makes this a no-op. Windows always turn their fill. The
    // surface's own fill turns only when asked and when the surface is filled.
    if (angle == 0.0 || (m_nType & SUR_EDGE))
        return;
    for (CItemBase* item : m_Lines)
        ListItem<CLine>(item)->Rotate(centre, angle);
    for (CItemBase* item : m_Arcs)
        ListItem<CArc>(item)->Rotate(centre, angle);
    for (CItemBase* item : m_Windows)
        ListItem<CSur>(item)->Rotate(centre, angle, true);
    if (fill && !IsNoCont())
        RotateFillLines(centre, angle);
    FillLinesMoved();
    MarkDirty();
}

void CSur::MirrorX(double x, bool fill)
{
    // As with Rotate, a stretch state leaves the surface unmirrored, and the fill is mirrored only
    // when asked and filled. MirrorY follows the same rules.
    if (m_nType & SUR_EDGE)
        return;
    CItemBase::MirrorX(x);
    for (CItemBase* item : m_Lines)
        ListItem<CLine>(item)->MirrorX(x);
    for (CItemBase* item : m_Arcs)
        ListItem<CArc>(item)->MirrorX(x);
    for (CItemBase* item : m_Windows)
        ListItem<CSur>(item)->MirrorX(x, true);
    if (fill && !IsNoCont())
        for (CItemBase* item : m_SurLines)
            ListItem<CLine>(item)->MirrorX(x);
    FillLinesMoved();
    MarkDirty();
}

void CSur::MirrorY(double y, bool fill)
{
    if (m_nType & SUR_EDGE)
        return;
    CItemBase::MirrorY(y);
    for (CItemBase* item : m_Lines)
        ListItem<CLine>(item)->MirrorY(y);
    for (CItemBase* item : m_Arcs)
        ListItem<CArc>(item)->MirrorY(y);
    for (CItemBase* item : m_Windows)
        ListItem<CSur>(item)->MirrorY(y, true);
    if (fill && !IsNoCont())
        for (CItemBase* item : m_SurLines)
            ListItem<CLine>(item)->MirrorY(y);
    FillLinesMoved();
    MarkDirty();
}

void CSur::Scale(const CDPoint& origin, const CDSize& factors)
{
    // The fill lines are not scaled; they are only reported moved. In stretching, only selected
    // items are scaled.
    FillLinesMoved();
    const bool edge = (m_nType & SUR_EDGE) != 0;
    for (CItemBase* item : m_Lines) {
        CLine* line = ListItem<CLine>(item);
        if (!edge || line->CheckSelect())
            line->Scale(origin, factors);
    }
    // Factors equal within GEOM_TOLERANCE, such as (2, 2), keep arcs as arcs. Factors such as (2,
    // 1) replace each arc with its scaled line segments.
    if (std::fabs(factors.cx - factors.cy) <= GEOM_TOLERANCE) {
        for (CItemBase* item : m_Arcs) {
            CArc* arc = ListItem<CArc>(item);
            if (!edge || arc->CheckSelect())
                arc->Scale(origin, factors);
        }
    } else {
        // An arc scaled unevenly is no arc any more: it becomes its scaled segments.
        for (POSITION pos = m_Arcs.GetHeadPosition(); pos;) {
            const POSITION here = pos;
            CArc* arc = ListItem<CArc>(m_Arcs.GetNext(pos));
            if (edge && !arc->CheckSelect())
                continue;
            CSheet segments(SHEET_WORK);
            arc->ConvertLine(segments);
            const int layer = arc->GetLayerNo();
            // The segments were already copied into the work sheet, and here was saved before
            // GetNext, so removing the arc does not break the walk.
            m_Arcs.RemoveAt(here);
            for (POSITION seg = segments.GetFirstLinePos(); seg;) {
                // Each segment carries the arc's layer and joins the surface's lines.
                auto line = std::make_unique<CLine>(*segments.GetNextLine(seg));
                line->Scale(origin, factors);
                line->SetLayerNo(layer);
                line->SetParent(this);
                m_Lines.AddTail(std::move(line));
            }
        }
    }
    for (CItemBase* item : m_Windows) {
        CSur* window = ListItem<CSur>(item);
        if (edge)
            window->m_nType |= SUR_EDGE;
        window->Scale(origin, factors);
    }
    MarkDirty();
}

// ---------------------------------------------------------------------------------------------
// Fill (SurFill)

void CSur::MakeSurLine(bool force)
{
    SurFill(*this).MakeSurLine(force);
}

void CSur::SetFillLineIndex(std::unique_ptr<FillLineIndex> index)
{
    m_fillIndex = std::move(index);
}

// Clearing SUR_FILLED is what lets the next request make the fill again.
void CSur::DeleteSurLine()
{
    m_SurLines.RemoveAll();
    m_bFillHandedOver = false;
    FillLinesDeleted();
    m_nType &= ~SUR_FILLED;
    MarkDirty();
}

// 1 only for a single arc with no lines and no windows that surscan finds to be a full circle; 0
// otherwise.
int CSur::IsCircle() const
{
    if (m_Arcs.GetCount() != 1 || !m_Lines.IsEmpty() || !m_Windows.IsEmpty())
        return 0;
    return surscan::IsFullCircle(*ListItem<CArc>(*m_Arcs.begin())) ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Outline (SurOutline)

bool CSur::CheckPoint(const CDPoint& p, bool frameOnly)
{
    // The outline tests are made by a SurOutline over this surface on each call.
    return SurOutline(*this).CheckPoint(p, frameOnly);
}

int CSur::CheckPoint(const CDRect& r)
{
    return SurOutline(*this).CheckPoint(r);
}

int CSur::CheckItemPoint(CDPoint& p, double distance)
{
    return SurOutline(*this).CheckItemPoint(p, distance);
}

void CSur::GetFrameData(CSheet* sheet, double grow)
{
    SurOutline(*this).GetFrameData(sheet, grow);
}

// ---------------------------------------------------------------------------------------------
// Conversion

void CSur::BreakItem(CSheet& sheet)
{
    // The surface itself is left in place: its outline is copied to the sheet as separate lines
    // and arcs, windows included. The fill is not copied.
    SurOutline(*this).ResetModify();
    for (CItemBase* line : m_Lines)
        sheet.NewLine(*ListItem<CLine>(line));
    for (CItemBase* arc : m_Arcs)
        sheet.NewArc(*ListItem<CArc>(arc));
    for (CItemBase* w : m_Windows)
        ListItem<CSur>(w)->BreakItem(sheet);
    m_nType &= ~SUR_FILLED;
    MarkDirty();
}

namespace {

// The outline of a window (and of its own windows) as lines: a cut-out is not filled.
void ConvertOutline(CSur& sur, CSheet& sheet)
{
    for (POSITION pos = sur.GetFirstLinePos(); pos;)
        sheet.NewLine(*sur.GetNextLine(pos));
    for (POSITION pos = sur.GetFirstArcPos(); pos;)
        sur.GetNextArc(pos)->ConvertLine(sheet);
    for (POSITION pos = sur.GetFirstWndPos(); pos;)
        ConvertOutline(*sur.GetNextWnd(pos), sheet);
}

} // namespace

// Lines are copied and arcs are turned into lines, then the fill (made only if it is not already
// there) is copied. Windows add only their outlines as lines. The result is always 1.
int CSur::ConvertLine(CSheet& sheet)
{
    SurOutline(*this).ResetModify();
    for (CItemBase* line : m_Lines)
        sheet.NewLine(*ListItem<CLine>(line));
    for (CItemBase* arc : m_Arcs)
        ListItem<CArc>(arc)->ConvertLine(sheet);
    MakeSurLine(false);
    for (CItemBase* line : m_SurLines)
        sheet.NewLine(*ListItem<CLine>(line));
    for (CItemBase* w : m_Windows)
        ConvertOutline(*ListItem<CSur>(w), sheet);
    m_nType &= ~SUR_FILLED;
    MarkDirty();
    return 1;
}
