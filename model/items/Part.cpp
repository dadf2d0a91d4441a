// Part item: fields, copy, comparison, part-layer codes, the two persistent forms, the name,
// reference and value texts, hit tests and the part dialog.

#include "model/items/Part.h"
#include "model/sheet/Sheet.h"

#include "model/geometry/Geometry.h"
#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/ItemVisit.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/PartTerminalIds.h"
#include "model/items/Sur.h"
#include "model/items/Ter.h"
#include "model/items/Via.h"
#include "model/services/DocumentServices.h"
#include "model/services/ItemDialogs.h"
#include "platform/Archive.h"
#include "platform/Cp932.h"
#include "platform/Numbers.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;

DocumentServices* DocumentOf(const CArchive& ar)
{
    return dynamic_cast<DocumentServices*>(ar.GetDocument());
}

// The item count of a record list; a count that the remaining bytes cannot hold is refused before
// anything is allocated for it.
int ReadCount(CArchive& ar)
{
    std::int32_t count = 0;
    ar >> count;
    if (count < 0)
        throw ArchiveError(ArchiveError::BadFormat, "part: negative item count");
    if (static_cast<std::size_t>(count) > ar.Remaining())
        throw ArchiveError(ArchiveError::EndOfFile, "part: item records cut short");
    return count;
}

// Reads a count and that many items of one kind, each as its plain record, and hands each to
// adopt(list, item).
template <class T, class Adopt> void ReadItems(CArchive& ar, int version, CItemList& list, Adopt& adopt)
{
    for (int n = ReadCount(ar); n > 0; --n) {
        auto item = std::make_unique<T>();
        item->Serialize(ar, version);
        adopt(list, std::move(item));
    }
}

// Restores the board layers of a part whose layers were turned into codes for writing, also when
// the writing is left by an exception.
class LayerCodeScope
{
public:
    LayerCodeScope(CPart& part, DocumentServices* doc) : m_part(part), m_doc(doc)
    {
        m_part.PartLayToID(m_doc);
    }
    ~LayerCodeScope() { m_part.IDToPartLay(m_doc, 0); }
    LayerCodeScope(const LayerCodeScope&) = delete;
    LayerCodeScope& operator=(const LayerCodeScope&) = delete;

private:
    CPart& m_part;
    DocumentServices* m_doc;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction and copy

CPart::CPart() : CItemBase(KIND_PART)
{
    AdoptNameTexts();
}

void CPart::AdoptNameTexts()
{
    m_PartName.SetParent(this);
    m_RefName.SetParent(this);
    m_ValName.SetParent(this);
}

void CPart::CopyNameTexts(const CPart& other)
{
    m_PartName = other.m_PartName;
    m_RefName = other.m_RefName;
    m_ValName = other.m_ValName;
    AdoptNameTexts();
}

CPart::CPart(const CDPoint& origin, const CDRect& area, unsigned packageMax, unsigned packageScale, double,
             int)
    : CPart()
{
    m_ptOrg = origin;
    m_ptArea[0] = CDPoint(area.left, area.bottom);
    m_ptArea[1] = CDPoint(area.right, area.bottom);
    m_ptArea[2] = CDPoint(area.right, area.top);
    m_ptArea[3] = CDPoint(area.left, area.top);
    m_nPackageMax = packageMax;
    m_nPackageScale = packageScale;
    m_nNetCount = 0;
}

CPart::CPart(const char* line) : CPart()
{
    double ox = 0.0, oy = 0.0, x0 = 0.0, y0 = 0.0, x2 = 0.0, y2 = 0.0, angle = 0.0;
    int packageMax = 0, packageScale = 0, type = 0, id = 0;
    platform::Scan(line ? line : "", "%*s %lf %lf %lf %lf %lf %lf %d %d %lf %d %d", &ox, &oy, &x0, &y0, &x2,
                   &y2, &packageMax, &packageScale, &angle, &type, &id);
    m_ptOrg = CDPoint(ox, oy);
    // Corners 1 and 3 follow from 0 and 2 at once, as the binary reader does.
    m_ptArea[0] = CDPoint(x0, y0);
    m_ptArea[1] = CDPoint(x2, y0);
    m_ptArea[2] = CDPoint(x2, y2);
    m_ptArea[3] = CDPoint(x0, y2);
    m_nPackageMax = static_cast<std::uint32_t>(packageMax);
    m_nPackageScale = static_cast<std::uint32_t>(packageScale);
    m_dAngle = angle * kDegToRad;
    m_nType = type;
    m_nID = static_cast<std::uint32_t>(id);
    MarkDirty();
}

CPart::CPart(const CPart& other) : CPart()
{
    *this = other;
}

CPart::~CPart()
{
    DeleteItems();
}

namespace {

// Replaces the items of a list by copies of another's, each made as make makes it.
template <class T>
void CopyItems(CPart& part, CItemList& to, const CItemList& from, T* (CPart::*make)(const T&))
{
    to.RemoveAll();
    for (const CItemBase* item : from)
        (part.*make)(static_cast<const T&>(*item));
}

} // namespace

CPart& CPart::operator=(const CPart& other)
{
    if (this == &other)
        return *this;
    CItemBase::operator=(other);
    m_ptOrg = other.m_ptOrg;
    m_nPackageMax = other.m_nPackageMax;
    m_nPackageScale = other.m_nPackageScale;
    CopyNameTexts(other);
    m_nNetCount = other.m_nNetCount;

    CopyItems(*this, m_Ters, other.m_Ters, &CPart::NewTer);
    CopyItems(*this, m_Lands, other.m_Lands, &CPart::NewLand);
    CopyItems(*this, m_Holes, other.m_Holes, &CPart::NewHole);
    CopyItems(*this, m_Surs, other.m_Surs, &CPart::NewSur);
    CopyItems(*this, m_Vias, other.m_Vias, &CPart::NewVia);
    CopyItems(*this, m_Texts, other.m_Texts, &CPart::NewText);
    CopyItems(*this, m_Lines, other.m_Lines, &CPart::NewLine);
    CopyItems(*this, m_Arcs, other.m_Arcs, &CPart::NewArc);
    MarkDirty();
    return *this;
}

int CPart::operator==(const CPart& other) const
{
    for (int kind : {KIND_LINE, KIND_LAND, KIND_ARC, KIND_VIA, KIND_TEXT, KIND_HOLE, KIND_SUR, KIND_TER})
        if (GetKindCount(kind) != other.GetKindCount(kind))
            return 0;
    if (!(m_ptOrg == other.m_ptOrg))
        return 0;
    if (m_nPackageMax != other.m_nPackageMax || m_nPackageScale != other.m_nPackageScale ||
        m_nType != other.m_nType || m_dAngle != other.m_dAngle)
        return 0;
    return m_PartName == other.m_PartName && m_RefName == other.m_RefName && m_ValName == other.m_ValName;
}

namespace {

// The terminals of a list in the order SortTer gives them, without touching the list.
std::vector<const CTer*> SortedTers(const CItemList& list)
{
    std::vector<const CTer*> ters;
    for (const CItemBase* item : list)
        ters.push_back(static_cast<const CTer*>(item));
    for (std::size_t i = 0; i < ters.size(); ++i) {
        std::size_t min = i;
        for (std::size_t j = i + 1; j < ters.size(); ++j)
            if (*ters[j] < *ters[min])
                min = j;
        if (min != i)
            std::swap(ters[i], ters[min]);
    }
    return ters;
}

template <class T> bool PairwiseEqual(const CItemList& a, const CItemList& b)
{
    auto ib = b.begin();
    for (auto ia = a.begin(); ia != a.end(); ++ia, ++ib)
        if (!(static_cast<const T&>(**ia) == static_cast<const T&>(**ib)))
            return false;
    return true;
}

} // namespace

int CPart::Compare(const CPart& other) const
{
    if (!(*this == other))
        return 0;
    if (!PairwiseEqual<CText>(m_Texts, other.m_Texts) || !PairwiseEqual<CVia>(m_Vias, other.m_Vias))
        return 0;
    const std::vector<const CTer*> mine = SortedTers(m_Ters);
    const std::vector<const CTer*> theirs = SortedTers(other.m_Ters);
    for (std::size_t i = 0; i < mine.size(); ++i)
        if (!(*mine[i] == *theirs[i]))
            return 0;
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Accessors

void CPart::SetOrg(const CDPoint& p)
{
    m_ptOrg = p;
}

void CPart::SetPackage(unsigned package)
{
    // GetPackage reads the same low half of the package-and-scale word.
    m_nPackageScale = (m_nPackageScale & 0xFFFF0000u) | (package & 0xFFFFu);
}

void CPart::SetScale(int scale)
{
    m_nPackageScale = (m_nPackageScale & 0xFFFFu) | (static_cast<std::uint32_t>(scale) << 16);
}

CItemList* CPart::ListOf(int kind)
{
    return const_cast<CItemList*>(static_cast<const CPart*>(this)->ListOf(kind));
}

const CItemList* CPart::ListOf(int kind) const
{
    switch (kind) {
    case KIND_LINE:
        return &m_Lines;
    case KIND_LAND:
        return &m_Lands;
    case KIND_ARC:
        return &m_Arcs;
    case KIND_VIA:
        return &m_Vias;
    case KIND_TEXT:
        return &m_Texts;
    case KIND_HOLE:
        return &m_Holes;
    case KIND_SUR:
        return &m_Surs;
    case KIND_TER:
        return &m_Ters;
    default:
        return nullptr;
    }
}

int CPart::GetKindCount(int kind) const
{
    const CItemList* list = ListOf(kind);
    return list ? list->GetCount() : 0;
}

void CPart::DeleteItems()
{
    m_Lines.RemoveAll();
    m_Ters.RemoveAll();
    m_Arcs.RemoveAll();
    m_Texts.RemoveAll();
    m_Lands.RemoveAll();
    m_Holes.RemoveAll();
    m_Surs.RemoveAll();
    m_Vias.RemoveAll();
}

void CPart::TakeContents(CPart& other)
{
    m_ptOrg = other.m_ptOrg;
    for (int i = 0; i < 4; ++i)
        m_ptArea[i] = other.m_ptArea[i];
    m_nPackageMax = other.m_nPackageMax;
    m_nPackageScale = other.m_nPackageScale;
    m_dAngle = other.m_dAngle;
    m_nType = other.m_nType;
    m_nID = other.m_nID;
    CopyNameTexts(other);
    m_rcNet.SetRectEmpty();
    m_rcARC.SetRectEmpty();

    DeleteItems();
    for (int kind : {KIND_LINE, KIND_ARC, KIND_LAND, KIND_HOLE, KIND_TEXT, KIND_TER, KIND_SUR, KIND_VIA}) {
        CItemList* from = other.ListOf(kind);
        CItemList* to = ListOf(kind);
        while (POSITION pos = from->GetHeadPosition()) {
            std::unique_ptr<CItemBase> item = from->Detach(pos);
            item->SetParent(this);
            to->AddTail(std::move(item));
        }
    }
    MarkDirty();
}

// ---------------------------------------------------------------------------------------------
// Part-layer codes

void CPart::PartLayToID(DocumentServices* doc)
{
    // Without a board nothing says which layer is which code: the layers stay as they are.
    if (!doc)
        return;
    for (CText* text : {&m_PartName, &m_RefName, &m_ValName})
        if (!text->GetName().empty())
            text->SetLayerNo(static_cast<int>(PLC_SILKTEXT));
    const bool side = IsPartSide();
    for (CItemBase* item : m_Ters)
        static_cast<CTer*>(item)->SetLayerNo(static_cast<int>(PLC_TERM));
    for (CItemList* list : {&m_Lands, &m_Holes, &m_Lines, &m_Arcs})
        for (CItemBase* item : *list)
            item->SetLayerNo(static_cast<int>(doc->LayerToPartLayer(item->GetLayerNo(), side)));
    // A surface takes the code down to its outline and windows.
    for (CItemBase* item : m_Surs)
        static_cast<CSur*>(item)->SetLayerNo(
            static_cast<int>(doc->LayerToPartLayer(item->GetLayerNo(), side)));
    for (CItemBase* item : m_Texts)
        item->SetLayerNo(static_cast<int>(doc->LayerToPartLayer(item->GetLayerNo(), side)));
}

void CPart::IDToPartLay(DocumentServices* doc, int mode)
{
    if (!doc)
        return;
    const bool side = IsPartSide();
    const bool swap = mode != 0;
    auto toLayer = [&](int code) {
        return doc->PartLayerToLayer(static_cast<std::uint32_t>(code), side, swap);
    };
    for (CText* text : {&m_PartName, &m_RefName, &m_ValName})
        if (!text->GetName().empty())
            text->SetLayerNo(toLayer(text->GetLayerNo()));
    // Terminals take their number texts, and surfaces their outlines, back to the board layer too:
    // no code may stay behind in a part that lies on a board.
    for (CItemBase* item : m_Ters)
        static_cast<CTer*>(item)->SetLayerNo(toLayer(item->GetLayerNo()));
    for (CItemList* list : {&m_Lands, &m_Holes, &m_Lines, &m_Arcs})
        for (CItemBase* item : *list)
            item->SetLayerNo(toLayer(item->GetLayerNo()));
    for (CItemBase* item : m_Surs)
        static_cast<CSur*>(item)->SetLayerNo(toLayer(item->GetLayerNo()));
    for (CItemBase* item : m_Texts)
        item->SetLayerNo(toLayer(item->GetLayerNo()));
}

// ---------------------------------------------------------------------------------------------
// Binary record

void CPart::Serialize(CArchive& ar, int version)
{
    if (ar.IsLoading())
        DataRead(ar, version);
    else
        DataWrite(ar, version);
}

void CPart::DataWrite(CArchive& ar, int version)
{
    WriteDPoint(ar, m_ptOrg);
    WriteDPoint(ar, m_ptArea[0]);
    WriteDPoint(ar, m_ptArea[2]);
    ar << static_cast<std::int32_t>(m_nPackageMax) << m_nPackageScale << m_dAngle
       << static_cast<std::int32_t>(m_nType) << m_nID;
    std::int32_t mask = 0;
    if (!m_PartName.GetName().empty())
        mask |= 1;
    if (!m_RefName.GetName().empty())
        mask |= 2;
    if (!m_ValName.GetName().empty())
        mask |= 4;
    ar << mask;

    const LayerCodeScope codes(*this, DocumentOf(ar));
    for (CText* text : {&m_PartName, &m_RefName, &m_ValName})
        text->ModifyType(0, TEXT_NOT_PRINTABLE);
    if (mask & 1)
        m_PartName.Serialize(ar, 0);
    if (mask & 2)
        m_RefName.Serialize(ar, 0);
    if (mask & 4)
        m_ValName.Serialize(ar, 0);

    ar << static_cast<std::int32_t>(m_Lines.GetCount());
    for (CItemBase* item : m_Lines)
        static_cast<CLine*>(item)->Serialize(ar, 0);
    ar << static_cast<std::int32_t>(m_Arcs.GetCount());
    for (CItemBase* item : m_Arcs)
        static_cast<CArc*>(item)->Serialize(ar, 0);
    ar << static_cast<std::int32_t>(m_Lands.GetCount());
    for (CItemBase* item : m_Lands)
        static_cast<CLand*>(item)->Serialize(ar, 0);
    ar << static_cast<std::int32_t>(m_Holes.GetCount());
    for (CItemBase* item : m_Holes)
        static_cast<CHole*>(item)->Serialize(ar, version);
    ar << static_cast<std::int32_t>(m_Texts.GetCount());
    for (CItemBase* item : m_Texts)
        static_cast<CText*>(item)->Serialize(ar, 0);
    ar << static_cast<std::int32_t>(m_Ters.GetCount());
    for (CItemBase* item : m_Ters)
        static_cast<CTer*>(item)->Serialize(ar, version);
    ar << static_cast<std::int32_t>(m_Surs.GetCount());
    for (CItemBase* item : m_Surs)
        static_cast<CSur*>(item)->Serialize(ar, 0, 1);
    ar << static_cast<std::int32_t>(m_Vias.GetCount());
    for (CItemBase* item : m_Vias)
        static_cast<CVia*>(item)->Serialize(ar, version);
}

void CPart::DataRead(CArchive& ar, int version)
{
    // Everything is read into a scratch part first: a record cut short leaves this part whole.
    DocumentServices* doc = DocumentOf(ar);
    CPart read;
    tagDPOINT origin{}, c0{}, c2{};
    ReadDPoint(ar, origin);
    ReadDPoint(ar, c0);
    ReadDPoint(ar, c2);
    read.m_ptOrg = origin;
    read.m_ptArea[0] = c0;
    read.m_ptArea[1] = CDPoint(c2.x, c0.y);
    read.m_ptArea[2] = c2;
    read.m_ptArea[3] = CDPoint(c0.x, c2.y);
    std::int32_t packageMax = 0, type = 0;
    double angle = 0.0;
    ar >> packageMax >> read.m_nPackageScale >> angle >> type;
    read.m_nPackageMax = static_cast<std::uint32_t>(packageMax);
    NormalizeAngle(angle);
    read.m_dAngle = angle;
    read.m_nType = type;
    // Records from version 2 on carry the id (only version 6 keeps it).
    std::uint32_t id = 0;
    if (version >= 2)
        ar >> id;

    std::int32_t mask = 0;
    ar >> mask;
    if (mask & 1)
        read.m_PartName.Serialize(ar, version);
    if (mask & 2)
        read.m_RefName.Serialize(ar, version);
    if (mask & 4)
        read.m_ValName.Serialize(ar, version);

    // With a board the items are kept; otherwise every record is read and dropped.
    const bool keep = doc != nullptr;
    auto adopt = [&read, keep](CItemList& list, std::unique_ptr<CItemBase> item) {
        if (!keep)
            return;
        item->SetParent(&read);
        list.AddTail(std::move(item));
    };
    for (int n = ReadCount(ar); n > 0; --n) {
        auto line = std::make_unique<CLine>();
        line->SetTurretNo(0);
        line->Serialize(ar, version);
        adopt(read.m_Lines, std::move(line));
    }
    ReadItems<CArc>(ar, version, read.m_Arcs, adopt);
    ReadItems<CLand>(ar, version, read.m_Lands, adopt);
    ReadItems<CHole>(ar, version, read.m_Holes, adopt);
    for (int n = ReadCount(ar); n > 0; --n) {
        auto text = std::make_unique<CText>();
        text->Serialize(ar, version);
        // Texts the library used for its own bookkeeping do not come back.
        if (text->GetName().find("{VELTA") == std::string::npos)
            adopt(read.m_Texts, std::move(text));
    }
    for (int n = ReadCount(ar); n > 0; --n) {
        auto ter = std::make_unique<CTer>();
        // A terminal that belongs to a part hands its copper-group ids to the side buffer.
        if (keep)
            ter->SetParent(&read);
        ter->Serialize(ar, version);
        adopt(read.m_Ters, std::move(ter));
    }
    for (int n = ReadCount(ar); n > 0; --n) {
        auto sur = std::make_unique<CSur>();
        sur->Serialize(ar, version, keep ? 1 : 0);
        adopt(read.m_Surs, std::move(sur));
    }
    ReadItems<CVia>(ar, version, read.m_Vias, adopt);

    TakeContents(read);
    m_nID = version < 6 ? 0 : id;
    for (CText* text : {&m_PartName, &m_RefName, &m_ValName})
        text->ModifyType(0, TEXT_NOT_PRINTABLE);
    if (!keep)
        return;
    if (version >= 2 && version <= 4)
        IDToPartLay(doc, 1);
    else if (version >= 5)
        IDToPartLay(doc, 0);
    PartTerminalIds(*this).ReCalcTerID(doc);
}

// ---------------------------------------------------------------------------------------------
// Text form

void CPart::SerializeText(CArchive& ar)
{
    DocumentServices* doc = DocumentOf(ar);
    if (ar.IsLoading()) {
        IDToPartLay(doc, 0);
        PartTerminalIds(*this).ReCalcTerID(doc);
        MarkDirty();
        return;
    }
    ar.WriteString(GetTextLines(doc));
}

std::string CPart::GetTextLines(DocumentServices* doc)
{
    std::string out =
        platform::Format("Part %lf %lf %lf %lf %lf %lf %d %d %lf %d %d\n", m_ptOrg.x, m_ptOrg.y,
                         m_ptArea[0].x, m_ptArea[0].y, m_ptArea[2].x, m_ptArea[2].y,
                         static_cast<std::int32_t>(m_nPackageMax), static_cast<std::int32_t>(m_nPackageScale),
                         m_dAngle * kRadToDeg, m_nType, static_cast<std::int32_t>(m_nID));

    // The items are written from a copy that carries part-layer codes.
    CPart copy(*this);
    copy.PartLayToID(doc);
    out += "Name ";
    out += copy.m_PartName.GetTextLines(0);
    if (!copy.m_RefName.GetName().empty()) {
        out += "Ref ";
        out += copy.m_RefName.GetTextLines(0);
    }
    if (!copy.m_ValName.GetName().empty()) {
        out += "Val ";
        out += copy.m_ValName.GetTextLines(0);
    }
    for (CItemBase* item : copy.m_Ters)
        out += static_cast<CTer*>(item)->GetTextLines();
    for (CItemBase* item : copy.m_Lands)
        out += static_cast<CLand*>(item)->GetTextLine();
    for (CItemBase* item : copy.m_Holes)
        out += static_cast<CHole*>(item)->GetTextLine();
    for (CItemBase* item : copy.m_Vias)
        out += static_cast<CVia*>(item)->GetTextLines();
    for (CItemBase* item : copy.m_Lines)
        out += static_cast<CLine*>(item)->GetTextLines();
    for (CItemBase* item : copy.m_Arcs)
        out += static_cast<CArc*>(item)->GetTextLines();
    for (CItemBase* item : copy.m_Surs)
        out += static_cast<CSur*>(item)->GetTextLines(false);
    for (CItemBase* item : copy.m_Texts)
        out += static_cast<CText*>(item)->GetTextLines(1);
    out += "PartEnd\n";
    return out;
}

// --- Hit tests, snapping and the id of the item under a point.

namespace {

// Whether an item of the part's lists is hit at p by its own test (a part holds no parts).
int HitPoint(CItemBase* item, const CDPoint& p)
{
    return VisitItem(*item, Overloaded{
                                [&](CTer& ter) { return ter.CheckPoint(p); },
                                [&](CLand& land) { return land.CheckPoint(p); },
                                [&](CLine& line) { return line.CheckPoint(p); },
                                [&](CArc& arc) { return arc.CheckPoint(p) ? 1 : 0; },
                                [&](CSur& sur) { return sur.CheckPoint(p, false) ? 1 : 0; },
                                [&](CHole& hole) { return hole.CheckPoint(p); },
                                [&](CText& text) { return text.CheckPoint(p); },
                                [&](CVia& via) { return via.CheckPoint(p); },
                                [](CPart&) { return 0; },
                            });
}

int HitRect(CItemBase* item, const CDRect& r)
{
    return VisitItem(*item, Overloaded{
                                [&](CTer& ter) { return ter.CheckPoint(r); },
                                [&](CLand& land) { return land.CheckPoint(r); },
                                [&](CLine& line) { return line.CheckPoint(r) ? 1 : 0; },
                                [&](CArc& arc) { return arc.CheckPoint(r) ? 1 : 0; },
                                [&](CSur& sur) { return sur.CheckPoint(r); },
                                [&](CHole& hole) { return hole.CheckPoint(r); },
                                [&](CText& text) { return text.CheckPoint(r); },
                                [&](CVia& via) { return via.CheckPoint(r); },
                                [](CPart&) { return 0; },
                            });
}

int SnapPoint(CItemBase* item, CDPoint& p, double distance)
{
    return VisitItem(*item, Overloaded{
                                [&](CTer& ter) { return ter.CheckItemPoint(p); },
                                [&](CLand& land) { return land.CheckItemPoint(p, distance); },
                                [&](CLine& line) { return line.CheckItemPoint(p, distance); },
                                [&](CArc& arc) { return arc.CheckItemPoint(p, distance); },
                                [&](CSur& sur) { return sur.CheckItemPoint(p, distance); },
                                [&](CHole& hole) { return hole.CheckItemPoint(p, distance); },
                                [&](CText& text) { return text.CheckItemPoint(p, distance); },
                                [&](CVia& via) { return via.CheckItemPoint(p, distance); },
                                [](CPart&) { return 0; },
                            });
}

} // namespace

int CPart::CheckPoint(const CDPoint& p, int layer)
{
    if (layer < 0 || !GetBoundingRect().PtInRect(p))
        return 0;
    for (CItemBase* item : m_Vias)
        if (HitPoint(item, p))
            return 1;
    for (CItemList* list : {&m_Ters, &m_Lands, &m_Lines, &m_Arcs, &m_Surs, &m_Holes, &m_Texts})
        for (CItemBase* item : *list)
            if (item->GetLayerNo() == layer && HitPoint(item, p))
                return 1;
    for (CText* text : {&m_PartName, &m_RefName, &m_ValName})
        if (text->GetLayerNo() == layer && text->CheckPoint(p))
            return 1;
    return 0;
}

int CPart::CheckPoint(const CDRect& r, int layer)
{
    GetBoundingRect();
    for (CItemBase* item : m_Vias)
        if (HitRect(item, r))
            return 1;
    for (CItemList* list : {&m_Ters, &m_Lands, &m_Lines, &m_Arcs, &m_Surs, &m_Holes, &m_Texts})
        for (CItemBase* item : *list)
            if (item->GetLayerNo() == layer && HitRect(item, r))
                return 1;
    for (CText* text : {&m_RefName, &m_ValName, &m_PartName})
        if (text->GetLayerNo() == layer && text->CheckPoint(r))
            return 1;
    return 0;
}

int CPart::CheckItemPoint(CDPoint& p, int layer, double distance)
{
    if (!GetBoundingRect().PtInRect(p))
        return 0;
    constexpr std::size_t kMaxCandidates = 10;
    std::vector<CDPoint> candidates;
    auto offer = [&](CItemBase* item) {
        if (candidates.size() >= kMaxCandidates)
            return;
        CDPoint q = p;
        if (SnapPoint(item, q, distance))
            candidates.push_back(q);
    };
    auto onLayer = [layer](const CItemBase* item) { return layer < 0 || item->GetLayerNo() == layer; };
    if (layer < 0)
        for (CItemBase* item : m_Vias)
            offer(item);
    for (CItemBase* item : m_Ters)
        offer(item);
    for (CItemList* list : {&m_Lands, &m_Lines, &m_Arcs, &m_Surs, &m_Holes, &m_Texts})
        for (CItemBase* item : *list)
            if (onLayer(item))
                offer(item);
    for (CText* text : {&m_RefName, &m_ValName, &m_PartName})
        if (onLayer(text))
            offer(text);
    if (candidates.empty())
        return 0;
    const CDPoint given = p;
    std::size_t best = 0;
    for (std::size_t i = 1; i < candidates.size(); ++i)
        if (candidates[i].GetLength(given) < candidates[best].GetLength(given))
            best = i;
    p = candidates[best];
    return 1;
}

std::uint32_t CPart::GetPointItemID(const CDPoint& p, int layer, int viaPos, int viaMode)
{
    if (layer < 0 || !GetBoundingRect().PtInRect(p))
        return 0;
    for (CItemBase* item : m_Vias)
        if (static_cast<CVia*>(item)->CheckPoint(viaPos, viaMode, p))
            return item->GetID();
    for (CItemList* list : {&m_Ters, &m_Lands, &m_Lines, &m_Arcs, &m_Surs, &m_Holes, &m_Texts})
        for (CItemBase* item : *list)
            if (item->GetLayerNo() == layer && HitPoint(item, p))
                return item->GetID();
    for (CText* text : {&m_PartName, &m_RefName, &m_ValName})
        if (text->GetLayerNo() == layer && text->CheckPoint(p))
            return text->GetID();
    return 0;
}

// --- The part dialog and how its answer is applied.

int CPart::EditPart(DocumentServices* doc, bool multiple, bool partName)
{
    ItemDialogs* dialogs = GetItemDialogs();
    if (!dialogs)
        return 0;
    // Measuring gives items without a turret turret 0: measure before the backup, so that an
    // unchanged part compares equal to it afterwards.
    GetBoundingRect();
    const CPart backup(*this);
    PartLayToID(doc);
    CPart work(*this);

    PartDialogData data;
    data.part = &work;
    if (!multiple) {
        CDPoint origin = m_ptOrg;
        if (doc)
            doc->ToUserOrigin(origin, 0);
        data.x = origin.x;
        data.y = origin.y;
        data.angleDeg = m_dAngle * kRadToDeg;
        PartTerminalIds(work).SortTer();
    } else {
        data.multiple = true;
        data.partNameAllowed = partName;
    }
    // Looking every terminal up by its id repairs ids that only the number texts still carry.
    for (unsigned id = 1; id <= static_cast<unsigned>(work.GetTerCount()); ++id)
        work.GetTer(id);
    const int typeBefore = m_nType;
    data.typeBefore = typeBefore;
    data.doc = doc;
    data.scaleBefore = static_cast<int>(GetScale());

    if (!dialogs->RunPartDialog(data)) {
        *this = backup;
        return 0;
    }

    *this = work;
    if (multiple) {
        // The blank's texts carry the dialog's codes; its items only go back to board layers.
        IDToPartLay(doc, 0);
        return 1;
    }
    for (CItemBase* item : m_Vias)
        item->ResetBounding();
    int result = 1;
    CDPoint origin(data.x, data.y);
    if (doc)
        doc->FromUserOrigin(origin, 0);
    if (!(origin == m_ptOrg)) {
        Offset(CDPoint(origin.x - m_ptOrg.x, origin.y - m_ptOrg.y), true);
        result = 2;
    }
    const double angle = data.angleDeg * kDegToRad;
    if (std::fabs(angle - m_dAngle) > GEOM_TOLERANCE) {
        Rotate(m_ptOrg, angle - m_dAngle, true);
        result = 2;
    }
    if (m_nType & (PART_SCALABLE | PART_SCALED)) {
        const int newScale = m_nPackageScale < 0x10000 ? 100 : static_cast<int>(m_nPackageScale >> 16);
        const int oldScale = data.scaleBefore == 0 ? 100 : data.scaleBefore;
        if (newScale != oldScale) {
            SetScale(newScale);
            Scale(static_cast<double>(newScale) / oldScale);
        }
    }
    const bool wasOther = (typeBefore & PART_OTHER_SIDE) != 0;
    const bool isOther = (m_nType & PART_OTHER_SIDE) != 0;
    if (wasOther == isOther) {
        IDToPartLay(doc, 0);
    } else if (wasOther) {
        // Back to the component side: the codes were made for the other side's layer order.
        m_nType |= PART_OTHER_SIDE;
        IDToPartLay(doc, 1);
        PartLayToID(doc);
        m_nType &= ~PART_OTHER_SIDE;
        IDToPartLay(doc, 0);
    } else {
        IDToPartLay(doc, 1);
    }

    // A part on the other side is seen from below: it is mirrored once about its origin.
    if (!IsPartSide() && !(typeBefore & PART_MIRRORED)) {
        MirrorX(m_ptOrg.x);
        m_nType |= PART_MIRRORED;
    } else if (IsPartSide() && (typeBefore & PART_MIRRORED)) {
        MirrorX(m_ptOrg.x);
        m_nType &= ~PART_MIRRORED;
    }
    MarkDirty();
    PartTerminalIds(*this).SortTer();
    CalcBoundRect(doc);
    return *this == backup ? 0 : result;
}

// --- The part name, reference and value texts, reference numbering and ordering, text search and
// properties.

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool HasDigit(const std::string& s)
{
    for (char c : s)
        if (IsDigit(c))
            return true;
    return false;
}

// The split of a reference, with an empty reference counting as number 0 and no prefix or suffix
// (so that parts without a reference still have a place in the order).
struct RefSplit
{
    std::string prefix;
    std::string suffix;
    int number = 0;
};

RefSplit SplitOf(const CPart& part)
{
    RefSplit split;
    part.GetRefName(split.prefix, split.suffix, split.number);
    return split;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Setters

void CPart::SetPartName(const CText& text)
{
    m_PartName = text;
    m_PartName.SetParent(this);
    MarkDirty();
}

void CPart::SetRefName(const CText& text)
{
    m_RefName = text;
    m_RefName.SetParent(this);
    MarkDirty();
}

void CPart::SetValue(const CText& text)
{
    m_ValName = text;
    m_ValName.SetParent(this);
    MarkDirty();
}

void CPart::SetPartName(const char* name)
{
    m_PartName.SetParent(this);
    m_PartName.SetName(name ? name : "");
    m_PartName.ModifyType(0, TEXT_NOT_PRINTABLE);
    MarkDirty();
}

void CPart::SetRefName(const char* name)
{
    m_RefName.SetParent(this);
    m_RefName.SetName(name ? name : "");
    m_RefName.ModifyType(0, TEXT_NOT_PRINTABLE);
    // A part without a number cannot stay placed.
    if (m_RefName.GetName().find('?') != std::string::npos)
        m_nType &= ~PART_PLACED;
    MarkDirty();
}

void CPart::SetValue(const char* name)
{
    m_ValName.SetParent(this);
    m_ValName.SetName(name ? name : "");
    m_ValName.ModifyType(0, TEXT_NOT_PRINTABLE);
    MarkDirty();
}

// ---------------------------------------------------------------------------------------------
// Reference numbers

std::string CPart::GetRefNameA() const
{
    const std::string& ref = GetRefName();
    for (std::size_t i = ref.size(); i > 0; --i)
        if (IsDigit(ref[i - 1]))
            return ref.substr(0, i);
    return ref;
}

int CPart::GetRefName(std::string& prefix, std::string& suffix, int& number) const
{
    const std::string& ref = GetRefName();
    if (ref.empty())
        return 0;
    const std::size_t mark = ref.find('?');
    if (mark != std::string::npos) {
        prefix = ref.substr(0, mark);
        suffix = ref.substr(mark + 1);
        number = 0;
        return 1;
    }
    if (!HasDigit(ref)) {
        prefix = ref;
        suffix.clear();
        number = 0;
        return 1;
    }
    // Digits are single bytes that never occur inside a double-byte character, so the runs can be
    // found byte by byte from the end.
    std::size_t end = ref.size();
    while (end > 0 && !IsDigit(ref[end - 1]))
        --end;
    std::size_t begin = end;
    while (begin > 0 && IsDigit(ref[begin - 1]))
        --begin;
    prefix = ref.substr(0, begin);
    suffix = ref.substr(end);
    number = platform::Atoi(ref.substr(begin, end - begin));
    return 1;
}

int CPart::GetRefNo() const
{
    const std::string& ref = GetRefName();
    if (ref.empty() || ref.find('?') != std::string::npos)
        return -1;
    std::string prefix, suffix;
    int number = 0;
    GetRefName(prefix, suffix, number);
    return number;
}

bool CPart::RefCheck() const
{
    const std::string& ref = GetRefName();
    if (ref.find('?') != std::string::npos || !HasDigit(ref))
        return false;
    std::string prefix, suffix;
    int number = 0;
    GetRefName(prefix, suffix, number);
    return !prefix.empty() || !suffix.empty();
}

void CPart::SetRefNo(int number, int force)
{
    const std::string& ref = GetRefName();
    if (ref.empty())
        return;
    std::string prefix, suffix;
    int current = 0;
    GetRefName(prefix, suffix, current);
    if (number == 0) {
        SetRefName((prefix + "?" + suffix).c_str());
        m_nType &= ~PART_PLACED;
        return;
    }
    if (ref.find('?') != std::string::npos || force)
        SetRefName((prefix + platform::Format("%d", number) + suffix).c_str());
}

void CPart::IncRefName(int step)
{
    int n = GetRefNo();
    n = n < 0 ? step : n + step;
    if (n > 0)
        SetRefNo(n, 1);
    else
        SetRefNo(0, 0);
    MarkDirty();
}

int CPart::SetPlaced(int placed)
{
    if (placed) {
        if (GetRefNo() < 0)
            return 0;
        m_nType |= PART_PLACED;
    } else {
        m_nType &= ~PART_PLACED;
    }
    MarkDirty();
    return 1;
}

int CPart::CompareRef(const CPart* other) const
{
    const RefSplit mine = SplitOf(*this);
    const RefSplit theirs = SplitOf(*other);
    if (int c = platform::MbsICmp(mine.prefix, theirs.prefix))
        return c;
    if (mine.number != theirs.number)
        return mine.number < theirs.number ? -1 : 1;
    return platform::MbsICmp(mine.suffix, theirs.suffix);
}

int CPart::CompareRef(const std::string& prefix, const std::string& suffix, int number) const
{
    const RefSplit mine = SplitOf(*this);
    if (int c = platform::MbsICmp(prefix, mine.prefix))
        return c;
    if (number != mine.number)
        return number < mine.number ? -1 : 1;
    return platform::MbsICmp(suffix, mine.suffix);
}

// ---------------------------------------------------------------------------------------------
// Search and properties

std::string CPart::FindString(const char* key) const
{
    const std::string k = key ? key : "";
    for (const CItemBase* item : m_Texts) {
        const std::string& s = static_cast<const CText*>(item)->GetName();
        if (s.find(k) != std::string::npos)
            return s.substr(k.size());
    }
    return std::string();
}

std::string CPart::GetProperty(const char* name) const
{
    if (!name || !*name)
        return std::string();
    for (const CItemBase* item : m_Texts) {
        const CText* text = static_cast<const CText*>(item);
        if (text->IsPropaty() && platform::MbsICmp(text->GetPropatyName(), name) == 0)
            return text->GetPropatyVal();
    }
    return std::string();
}

bool CPart::Find(CDPoint& point, const std::string& text, int matchCase, int whole, int hidden, int mask)
{
    bool found = false;
    if ((mask & 1) && m_PartName.Find(point, text, matchCase, whole, hidden))
        found = true;
    if ((mask & 2) && m_RefName.Find(point, text, matchCase, whole, hidden))
        found = true;
    if ((mask & 4) && m_ValName.Find(point, text, matchCase, whole, hidden))
        found = true;
    if (found)
        return true;
    if (mask & 0x20)
        for (CItemBase* item : m_Texts)
            if (static_cast<CText*>(item)->Find(point, text, matchCase, whole, hidden))
                return true;
    if (mask & 0x100)
        for (CItemBase* item : m_Lines)
            if (static_cast<CLine*>(item)->GetNameText()->Find(point, text, matchCase, whole, hidden))
                return true;
    return false;
}

void CPart::SetDisp(int name, int ref, int value)
{
    auto apply = [](CText& text, int show) {
        if (text.GetName().empty())
            text.Disp(1);
        else if (show != 2)
            text.Disp(show);
    };
    apply(m_PartName, name);
    apply(m_RefName, ref);
    apply(m_ValName, value);
    if (m_PartName.IsDisp())
        return;
    // A part must keep something to be seen and picked by: with nothing else left, its name.
    MarkDirty();
    if (!GetBoundingRect().IsRectNull())
        return;
    m_PartName.Disp(1);
    SetBoundingRect(m_PartName.GetBoundingRect());
    CopyAreaRect();
    m_bDirty = false;
}

// ---------------------------------------------------------------------------------------------
// Part item: moving, scaling, turning and mirroring with everything the part holds, its
// rectangles, the orientation its terminals give and the "COC" area.

namespace {

constexpr double kPi = std::numbers::pi;

// a within 1e-6 of b, the half-open way the board compares coordinates.
bool Near(double a, double b)
{
    return b - GEOM_TOLERANCE <= a && a < b + GEOM_TOLERANCE;
}

bool OnLayers(const CItemBase* item, const int* layers)
{
    for (const int* l = layers; l && *l >= 0; ++l)
        if (item->GetLayerNo() == *l)
            return true;
    return false;
}

// The rectangle a member adds to a copper group of that type word (work layer 0): a line without
// width a little less than its bounds, a via the land it shows there or else its drill.
CDRect GroupRect(CItemBase* item, int attr)
{
    return VisitItem(*item, Overloaded{
                                [](CLine& line) {
                                    CDRect r = line.GetBoundingRect();
                                    if (line.GetLineWidth() == 0.0)
                                        r.DeflateRect(0.025);
                                    return r;
                                },
                                [attr](CVia& via) {
                                    const int turret = via.GetTurret(attr, 0, 1);
                                    if (turret != 0) {
                                        CLand land(via.GetPoint(), turret);
                                        return CDRect(land.GetBoundingRect());
                                    }
                                    CHole hole = via.GetHole();
                                    return CDRect(hole.GetBoundingRect());
                                },
                                [](ItemClass auto& other) { return CDRect(other.GetBoundingRect()); },
                            });
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Transforms

void CPart::Offset(const CDPoint& delta, bool force)
{
    if ((m_nType & PART_MOVE_LOCK) && !force)
        return;
    for (CDPoint& p : m_ptArea)
        p += delta;
    m_ptOrg += delta;
    m_PartName.Offset(delta);
    if (!m_RefName.GetName().empty())
        m_RefName.Offset(delta);
    if (!m_ValName.GetName().empty())
        m_ValName.Offset(delta);
    for (CItemBase* item : m_Lines)
        static_cast<CLine*>(item)->Offset(delta);
    for (CItemBase* item : m_Arcs)
        static_cast<CArc*>(item)->Offset(delta, 0);
    for (CItemBase* item : m_Surs)
        static_cast<CSur*>(item)->Offset(delta);
    for (CItemBase* item : m_Texts)
        static_cast<CText*>(item)->Offset(delta);
    for (CItemBase* item : m_Lands)
        static_cast<CLand*>(item)->Offset(delta);
    for (CItemBase* item : m_Holes)
        static_cast<CHole*>(item)->Offset(delta);
    for (CItemBase* item : m_Vias)
        static_cast<CVia*>(item)->Offset(delta);
    for (CItemBase* item : m_Ters)
        static_cast<CTer*>(item)->Offset(delta);
    // The terminal rectangles moved along; their union is made again when next asked for.
    m_rcNet.SetRectEmpty();
    MarkDirty();
}

void CPart::Scale(const CDPoint& centre, const CDSize& factors, bool force)
{
    if ((m_nType & PART_MOVE_LOCK) && !force)
        return;
    CDPoint target = m_ptOrg;
    target.Scale(centre, factors);
    Offset(CDPoint(target.x - m_ptOrg.x, target.y - m_ptOrg.y), true);
}

void CPart::Scale(double factor)
{
    const CDSize factors(factor, factor);
    for (CItemBase* item : m_Lines)
        static_cast<CLine*>(item)->Scale(m_ptOrg, factors);
    for (CItemBase* item : m_Arcs)
        static_cast<CArc*>(item)->Scale(m_ptOrg, factors);
    for (CItemBase* item : m_Surs)
        static_cast<CSur*>(item)->Scale(m_ptOrg, factors);
    for (CItemBase* item : m_Lands) {
        CLand* land = static_cast<CLand*>(item);
        CDPoint p = land->GetPoint();
        p.Scale(m_ptOrg, factor);
        land->SetPoint(p);
    }
    m_rcNet.SetRectEmpty();
    MarkDirty();
}

void CPart::Rotate(const CDPoint& centre, double angle, bool force)
{
    if ((m_nType & PART_ROTATE_LOCK) && !force)
        return;
    double a = m_dAngle + angle;
    NormalizeAngle(a);
    m_dAngle = a;
    m_ptOrg.Rotate(centre, angle);
    for (CText* text : {&m_PartName, &m_RefName, &m_ValName})
        if (!text->GetName().empty())
            text->Rotate(centre, angle);
    for (CItemBase* item : m_Lines)
        static_cast<CLine*>(item)->Rotate(centre, angle);
    for (CItemBase* item : m_Arcs)
        static_cast<CArc*>(item)->Rotate(centre, angle);
    for (CItemBase* item : m_Surs)
        static_cast<CSur*>(item)->Rotate(centre, angle, true);
    for (CItemBase* item : m_Texts)
        static_cast<CText*>(item)->Rotate(centre, angle);
    for (CItemBase* item : m_Lands)
        static_cast<CLand*>(item)->Rotate(centre, angle);
    for (CItemBase* item : m_Holes)
        static_cast<CHole*>(item)->Rotate(centre, angle);
    for (CItemBase* item : m_Vias)
        static_cast<CVia*>(item)->Rotate(centre, angle);
    for (CItemBase* item : m_Ters)
        static_cast<CTer*>(item)->Rotate(centre, angle);
    m_rcNet.SetRectEmpty();
    MarkDirty();
}

void CPart::Rotate(int angle)
{
    Rotate(m_ptOrg, static_cast<double>(angle), false);
}

void CPart::MirrorX(double x)
{
    m_ptOrg.x = 2.0 * x - m_ptOrg.x;
    for (CText* text : {&m_PartName, &m_RefName, &m_ValName})
        text->MirrorX(x, true);
    for (CItemBase* item : m_Lines)
        static_cast<CLine*>(item)->MirrorX(x);
    for (CItemBase* item : m_Arcs)
        static_cast<CArc*>(item)->MirrorX(x);
    for (CItemBase* item : m_Surs)
        static_cast<CSur*>(item)->MirrorX(x, true);
    for (CItemBase* item : m_Texts)
        static_cast<CText*>(item)->MirrorX(x, true);
    for (CItemBase* item : m_Lands)
        static_cast<CLand*>(item)->MirrorX(x);
    for (CItemBase* item : m_Holes)
        static_cast<CHole*>(item)->MirrorX(x);
    for (CItemBase* item : m_Vias)
        static_cast<CVia*>(item)->MirrorX(x);
    for (CItemBase* item : m_Ters)
        static_cast<CTer*>(item)->MirrorX(x);
    m_rcNet.SetRectEmpty();
    MarkDirty();
}

void CPart::MirrorY(double y)
{
    m_ptOrg.y = 2.0 * y - m_ptOrg.y;
    for (CText* text : {&m_PartName, &m_RefName, &m_ValName})
        text->MirrorY(y, true);
    for (CItemBase* item : m_Lines)
        static_cast<CLine*>(item)->MirrorY(y);
    for (CItemBase* item : m_Arcs)
        static_cast<CArc*>(item)->MirrorY(y);
    for (CItemBase* item : m_Surs)
        static_cast<CSur*>(item)->MirrorY(y, true);
    for (CItemBase* item : m_Texts)
        static_cast<CText*>(item)->MirrorY(y, true);
    for (CItemBase* item : m_Lands)
        static_cast<CLand*>(item)->MirrorY(y);
    for (CItemBase* item : m_Holes)
        static_cast<CHole*>(item)->MirrorY(y);
    for (CItemBase* item : m_Vias)
        static_cast<CVia*>(item)->MirrorY(y);
    for (CItemBase* item : m_Ters)
        static_cast<CTer*>(item)->MirrorY(y);
    m_rcNet.SetRectEmpty();
    MarkDirty();
}

namespace {

// The named and free texts of a part that carry the partial-selection mark.
template <class Fn> void ForSelectedTexts(CText* named[3], CItemList& texts, Fn fn)
{
    for (int i = 0; i < 3; ++i)
        if (named[i]->IsTextSel())
            fn(*named[i]);
    for (CItemBase* item : texts) {
        CText* text = static_cast<CText*>(item);
        if (text->IsTextSel())
            fn(*text);
    }
}

} // namespace

void CPart::RotateText(const CDPoint& centre, double angle)
{
    CText* named[3] = {&m_PartName, &m_RefName, &m_ValName};
    const std::uint32_t terCount = static_cast<std::uint32_t>(m_Ters.GetCount());
    ForSelectedTexts(named, m_Texts, [&](CText& text) {
        text.Rotate(centre, angle);
        if (text.GetID() != 0 && text.GetID() <= terCount)
            m_rcNet.SetRectEmpty();
    });
    MarkDirty();
}

void CPart::MirrorXText(double x)
{
    CText* named[3] = {&m_PartName, &m_RefName, &m_ValName};
    const std::uint32_t terCount = static_cast<std::uint32_t>(m_Ters.GetCount());
    ForSelectedTexts(named, m_Texts, [&](CText& text) {
        text.MirrorXText(x);
        if (text.GetID() != 0 && text.GetID() <= terCount)
            m_rcNet.SetRectEmpty();
    });
    MarkDirty();
}

void CPart::MirrorYText(double y)
{
    CText* named[3] = {&m_PartName, &m_RefName, &m_ValName};
    const std::uint32_t terCount = static_cast<std::uint32_t>(m_Ters.GetCount());
    ForSelectedTexts(named, m_Texts, [&](CText& text) {
        text.MirrorYText(y);
        if (text.GetID() != 0 && text.GetID() <= terCount)
            m_rcNet.SetRectEmpty();
    });
    MarkDirty();
}

// ---------------------------------------------------------------------------------------------
// Rectangles

void CPart::CalcBoundingRect()
{
    // A part on a layer sheet of a board measures only what the board shows.
    CSheet* sheet = GetSheet<CSheet>();
    if (sheet && sheet->GetSheetType() != SHEET_WORK && sheet->GetDocument()) {
        CalcBoundRect(sheet->GetDocument());
        return;
    }
    CDRect rect;
    for (CText* text : {&m_PartName, &m_RefName, &m_ValName})
        rect |= text->GetBoundingRect();
    for (CItemList* list : {&m_Lines, &m_Arcs, &m_Surs, &m_Texts, &m_Lands, &m_Holes, &m_Vias, &m_Ters})
        for (CItemBase* item : *list)
            rect |= item->GetBoundingRect();
    SetBoundingRect(rect);
    CopyAreaRect();
}

void CPart::CalcBoundRect(DocumentServices* doc)
{
    if (!doc) {
        // Without a board every layer counts.
        CalcBoundingRect();
        m_bDirty = false;
        return;
    }
    std::vector<std::uint8_t> layers;
    doc->GetDispLayers(layers);
    CalcBoundRect(layers);
}

void CPart::CalcBoundRect(const std::vector<std::uint8_t>& layers)
{
    CDRect rect;
    for (const std::uint8_t layer : layers) {
        for (CText* text : {&m_PartName, &m_RefName, &m_ValName})
            if (text->GetLayerNo() == layer)
                rect |= text->GetBoundingRect();
        for (CItemList* list : {&m_Lines, &m_Arcs, &m_Surs, &m_Texts, &m_Lands, &m_Holes, &m_Ters})
            for (CItemBase* item : *list)
                if (item->GetLayerNo() == layer)
                    rect |= item->GetBoundingRect();
    }
    for (CItemBase* item : m_Vias)
        rect |= item->GetBoundingRect();
    SetBoundingRect(rect);
    CopyAreaRect();
    m_bDirty = false;
}

const CDRect& CPart::GetNetBoundingRect()
{
    if (m_rcNet.IsRectNull())
        for (CItemBase* item : m_Ters)
            m_rcNet |= static_cast<CTer*>(item)->GetItemBoundingRect();
    return m_rcNet;
}

void CPart::CalcNetBoundRect(DocumentServices* doc)
{
    // Each terminal's rectangle covers its group on every wiring layer: the copper of the layer that
    // carries its id, and its vias and holes.
    if (doc) {
        const int count = doc->GetWireLayerCount();
        for (CItemBase* item : m_Ters) {
            CTer* ter = static_cast<CTer*>(item);
            const std::uint32_t id = ter->GetID();
            CDRect rect;
            for (int w = 1; w <= count; ++w) {
                const int layer = doc->GetWireLayer(w);
                const CSheet* sheet = layer >= 0 && layer < LAYER_MAX ? doc->GetBoardSheet(layer) : nullptr;
                const int attr = sheet ? sheet->GetType() : 0;
                for (CItemList* list : {&m_Lands, &m_Lines, &m_Arcs, &m_Surs, &m_Texts})
                    for (CItemBase* member : *list)
                        if (member->GetLayerNo() == layer && member->GetID() == id)
                            rect |= GroupRect(member, attr);
                for (CItemList* list : {&m_Vias, &m_Holes})
                    for (CItemBase* member : *list)
                        if (member->GetID() == id)
                            rect |= GroupRect(member, attr);
            }
            ter->SetItemBoundingRect(rect);
        }
    }
    m_rcNet.SetRectEmpty();
    GetNetBoundingRect();
}

void CPart::GetOutLineData(const int* layers, CSheet& sheet, double grow)
{
    for (CItemBase* item : m_Lines)
        if (OnLayers(item, layers))
            static_cast<CLine*>(item)->GetFrameData(&sheet, grow);
    for (CItemBase* item : m_Arcs)
        if (OnLayers(item, layers))
            static_cast<CArc*>(item)->GetFrameData(&sheet, 0, grow);
    for (CItemBase* item : m_Lands)
        if (OnLayers(item, layers))
            static_cast<CLand*>(item)->GetFrameData(&sheet, grow);
    for (CItemBase* item : m_Surs)
        if (OnLayers(item, layers))
            static_cast<CSur*>(item)->GetFrameData(&sheet, grow);
    for (CItemBase* item : m_Texts)
        if (OnLayers(item, layers))
            static_cast<CText*>(item)->GetFrameData(&sheet, grow);
}

double CPart::GetAngleTer()
{
    const int count = m_Ters.GetCount();
    double angle = 0.0;
    if (count >= 2) {
        const CDPoint o = m_ptOrg;
        const CTer* lowest = nullptr;
        for (const CItemBase* item : m_Ters)
            if (!lowest || item->GetID() < lowest->GetID())
                lowest = static_cast<const CTer*>(item);
        const CDPoint p = lowest->GetPoint();
        auto quadrant = [&o](const CDPoint& q) {
            if (Near(q.x, o.x) || Near(q.y, o.y))
                return std::atan2(o.y - q.y, o.x - q.x);
            if (q.x < o.x)
                return q.y < o.y ? 0.0 : 3.0 * kPi / 2.0;
            return q.y < o.y ? kPi / 2.0 : kPi;
        };
        if (count >= 4) {
            angle = quadrant(p);
        } else if (count == 3) {
            const CTer* aligned = nullptr;
            for (const CItemBase* item : m_Ters) {
                const CDPoint& q = static_cast<const CTer*>(item)->GetPoint();
                if (Near(q.x, o.x) || Near(q.y, o.y)) {
                    aligned = static_cast<const CTer*>(item);
                    break;
                }
            }
            if (!aligned)
                angle = quadrant(p);
            else if (Near(aligned->GetPoint().x, o.x))
                angle = o.y >= aligned->GetPoint().y ? kPi : 0.0;
            else
                angle = o.x < aligned->GetPoint().x ? 3.0 * kPi / 2.0 : kPi / 2.0;
        } else if (Near(p.x, o.x)) {
            angle = o.y < p.y ? 3.0 * kPi / 2.0 : kPi / 2.0;
        } else if (std::fabs(o.y - p.y) > GEOM_TOLERANCE) {
            angle = std::atan2(o.y - p.y, o.x - p.x);
        } else {
            angle = o.x < p.x ? kPi : 0.0;
        }
    }
    if (!IsPartSide()) {
        angle += kPi;
        NormalizeAngle(angle);
    }
    return angle;
}

double CPart::GetCOCArea(int layer, CDRect& rect)
{
    for (CItemBase* item : m_Surs) {
        CSur* sur = static_cast<CSur*>(item);
        if (sur->GetLayerNo() != layer)
            continue;
        rect = sur->GetBoundingRect();
        const std::string value = sur->GetProperty("COC");
        const std::size_t blank = value.find(' ');
        if (blank == std::string::npos)
            return 0.0;
        return platform::Atof(value.substr(0, blank));
    }
    rect.SetRectEmpty();
    return 0.0;
}
