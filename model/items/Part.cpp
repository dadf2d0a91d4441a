// Part item: fields, copy, comparison, the contained items, part-layer codes, the name,
// reference and value texts, text search, the transforms and the rectangles. The persistent forms
// (PartFormat) and the hit tests (PartHitTest) are reached through thin members here.

#include "model/items/Part.h"
#include "model/sheet/Sheet.h"

#include "model/geometry/Angles.h"
#include "model/geometry/Geometry.h"
#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/PartFormat.h"
#include "model/items/PartHitTest.h"
#include "model/items/PartReference.h"
#include "model/items/PartTerminalIds.h"
#include "model/items/Sur.h"
#include "model/items/Ter.h"
#include "model/items/Via.h"
#include "model/services/DocumentServices.h"
#include "platform/Archive.h"
#include "platform/Cp932.h"
#include "platform/Numbers.h"

#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Construction and copy

CPart::CPart() : CItemBase(KIND_PART)
{
    // Every other constructor delegates here, so each part starts with its three name texts
    // pointed at it as their parent before any field is set.
    AdoptNameTexts();
}

// CopyNameTexts and the setters call this after copying a text in, so the texts end with this part
// as parent whatever the assignment left there.
void CPart::AdoptNameTexts()
{
    m_PartName.SetParent(this);
    m_RefName.SetParent(this);
    m_ValName.SetParent(this);
}

// The texts are copied first and adopted afterwards; adopting first would let the copy overwrite
// the parent again.
void CPart::CopyNameTexts(const CPart& other)
{
    m_PartName = other.m_PartName;
    m_RefName = other.m_RefName;
    m_ValName = other.m_ValName;
    AdoptNameTexts();
}

// The rectangle becomes four corners in turn: left-bottom, right-bottom, right-top, left-top. For
// example, left 0, bottom 0, right 10, top 5 gives (0,0), (10,0), (10,5), (0,5). The net count
// starts at zero.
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

// Reads one text record: the leading word is skipped by %*s, then eleven fields follow. A null
// line is read as empty, and the zero starting values then stand for every field.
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
    // The counts are read as int and converted to unsigned, so a negative field wraps modulo 2^32,
    // for example -1 to 0xFFFFFFFF.
    m_nPackageMax = static_cast<std::uint32_t>(packageMax);
    m_nPackageScale = static_cast<std::uint32_t>(packageScale);
    // The record holds degrees and the part keeps radians: 90 becomes about 1.5708.
    m_dAngle = angle * kDegToRad;
    m_nType = type;
    m_nID = static_cast<std::uint32_t>(id);
    MarkDirty();
}

// The delegation gives empty lists and adopted name texts before operator= copies everything in.
CPart::CPart(const CPart& other) : CPart()
{
    *this = other;
}

// The lists own their items, as Append and TakeContents hand them over as unique_ptr; emptying
// them here ends every contained item with the part.
CPart::~CPart()
{
    DeleteItems();
}

namespace {

// Replaces the items of a list by copies of another's, each made as make makes it.
template <class T>
void CopyItems(CPart& part, CItemList& to, const CItemList& from, T* (CPart::*make)(const T&))
{
    // The target is emptied first, so assignment replaces the items and never appends to them. The
    // static_cast assumes every item of from is a T, which each list of a part keeps.
    to.RemoveAll();
    for (const CItemBase* item : from)
        (part.*make)(static_cast<const T&>(*item));
}

} // namespace

CPart& CPart::operator=(const CPart& other)
{
    // Without this check, self-assignment would empty m_Ters before reading other.m_Ters, which is
    // the same list, and every item would be lost.
    if (this == &other)
        return *this;
    CItemBase::operator=(other);
    m_ptOrg = other.m_ptOrg;
    m_nPackageMax = other.m_nPackageMax;
    m_nPackageScale = other.m_nPackageScale;
    CopyNameTexts(other);
    m_nNetCount = other.m_nNetCount;

    // Each copy goes through the New member of its kind, so it takes this part as parent, its
    // board entries and fresh bounds, just as an item added by hand does.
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

// Equal here means the same origin, the same number of items of each kind, the same package word,
// scale, type and exact angle, and equal name texts. The contained items themselves are compared
// only by Compare.
int CPart::operator==(const CPart& other) const
{
    // The origin first: a search for a part along the list tells most parts apart by it alone.
    if (!(m_ptOrg == other.m_ptOrg))
        return 0;
    // The cheap counts come before the texts. Equal counts also make Compare's walks over paired
    // lists stay in range.
    for (int kind : {KIND_LINE, KIND_LAND, KIND_ARC, KIND_VIA, KIND_TEXT, KIND_HOLE, KIND_SUR, KIND_TER})
        if (GetKindCount(kind) != other.GetKindCount(kind))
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
    // Selection sort on copies of the pointers: with keys 3, 1, 2 the first pass swaps to 1, 3, 2
    // and the second to 1, 2, 3. It takes quadratic time, and the list keeps its own order.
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

// Walks b in step with a and never tests b's end, so b must hold at least as many items as a.
// Compare only calls it after operator== has found the counts equal.
template <class T> bool PairwiseEqual(const CItemList& a, const CItemList& b)
{
    auto ib = b.begin();
    for (auto ia = a.begin(); ia != a.end(); ++ia, ++ib)
        if (!(static_cast<const T&>(**ia) == static_cast<const T&>(**ib)))
            return false;
    return true;
}

} // namespace

// Returns 1 only when operator== holds, the free texts and vias match pair by pair in list order,
// and the terminals match after sorting. Lands, lines, arcs, holes and surfaces are only counted.
int CPart::Compare(const CPart& other) const
{
    if (!(*this == other))
        return 0;
    if (!PairwiseEqual<CText>(m_Texts, other.m_Texts) || !PairwiseEqual<CVia>(m_Vias, other.m_Vias))
        return 0;
    // Sorting makes two parts whose terminals are the same but listed in a different order compare
    // equal.
    const std::vector<const CTer*> mine = SortedTers(m_Ters);
    const std::vector<const CTer*> theirs = SortedTers(other.m_Ters);
    // Both vectors have the same size here, because operator== already matched the terminal
    // counts.
    for (std::size_t i = 0; i < mine.size(); ++i)
        if (!(*mine[i] == *theirs[i]))
            return 0;
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Accessors

void CPart::SetOrg(const CDPoint& p)
{
    // Only the origin moves. The contained items and the corners stay where they are.
    m_ptOrg = p;
    // The bounds stay, but a sheet holding the part files it by its origin too.
    TellSheetsMoved();
}

// Only the low 16 bits change. For example, a word of 0x00030005 and a package of 0x12345 give
// 0x00032345, and the scale in the high half stays 3.
void CPart::SetPackage(unsigned package)
{
    // GetPackage reads the same low half of the package-and-scale word.
    m_nPackageScale = (m_nPackageScale & 0xFFFF0000u) | (package & 0xFFFFu);
}

// Refreshes the board entries of lines, arcs, lands, vias, texts and surfaces. The surfaces'
// outline entries follow in a second pass, after every item entry is done.
void CPart::RefreshItemEntries()
{
    // The generic lambda lets one loop serve each GetNext member despite their different return
    // types. Each call advances pos until the list ends with a null position.
    const auto refresh = [this](POSITION pos, auto next) {
        while (pos)
            (this->*next)(pos)->RefreshBoardEntry();
    };
    refresh(GetFirstLinePos(), &CPart::GetNextLine);
    refresh(GetFirstArcPos(), &CPart::GetNextArc);
    refresh(GetFirstLandPos(), &CPart::GetNextLand);
    refresh(GetFirstViaPos(), &CPart::GetNextVia);
    refresh(GetFirstTextPos(), &CPart::GetNextText);
    refresh(GetFirstSurPos(), &CPart::GetNextSur);
    for (POSITION pos = GetFirstSurPos(); pos;)
        GetNextSur(pos)->RefreshOutlineEntries();
}

// The scale goes into the high 16 bits and the package stays in the low half. For example, scale 2
// with package 5 gives 0x00020005.
void CPart::SetScale(int scale)
{
    m_nPackageScale = (m_nPackageScale & 0xFFFFu) | (static_cast<std::uint32_t>(scale) << 16);
}

CItemList* CPart::ListOf(int kind)
{
    // One switch serves both forms: the const lookup is called and the constness is taken off its
    // result.
    return const_cast<CItemList*>(static_cast<const CPart*>(this)->ListOf(kind));
}

const CItemList* CPart::ListOf(int kind) const
{
    // An unknown kind gives nullptr. GetKindCount turns that into 0, while TakeContents only
    // passes kinds listed here.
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

// Moves the other part's items into this one rather than copying them, so the other part is left
// with empty lists. The fields and name texts are copied.
void CPart::TakeContents(CPart& other)
{
    m_ptOrg = other.m_ptOrg;
    for (int i = 0; i < 4; ++i)
        m_ptArea[i] = other.m_ptArea[i];
    m_nPackageMax = other.m_nPackageMax;
    m_nPackageScale = other.m_nPackageScale;
    m_dAngle = other.m_dAngle;
    m_nType = other.m_nType;
    SetID(other.m_nID);
    CopyNameTexts(other);
    // Both rectangles are emptied. GetNetBoundingRect rebuilds the terminal union when it finds
    // the rectangle null.
    m_rcNet.SetRectEmpty();
    m_rcARC.SetRectEmpty();

    // This part's own items go first, so the moved ones replace them instead of mixing in.
    DeleteItems();
    for (int kind : {KIND_LINE, KIND_ARC, KIND_LAND, KIND_HOLE, KIND_TEXT, KIND_TER, KIND_SUR, KIND_VIA}) {
        CItemList* from = other.ListOf(kind);
        CItemList* to = ListOf(kind);
        // Detach removes the head, so the head is read again each time and the loop ends when the
        // list is empty. Each item moves to the list of the same kind, keeping its order.
        while (POSITION pos = from->GetHeadPosition()) {
            std::unique_ptr<CItemBase> item = from->Detach(pos);
            // Only the parent changes here; unlike Append, no board entry is refreshed and no
            // bounds are reset.
            item->SetParent(this);
            to->AddTail(std::move(item));
        }
    }
    MarkDirty();
}

namespace {

// Makes the part the new item's parent and appends it. An item made apart takes the entries of the
// part's board, when the part is on one.
template <class T> T* Append(CItemList& list, std::unique_ptr<T> item, CPart* parent)
{
    // The raw pointer is taken before the move. It stays valid because the list then owns the same
    // object.
    T* stored = item.get();
    stored->SetParent(parent);
    // The parent must be set first, since the entries come from the board the part is on.
    stored->RefreshBoardEntry();
    if constexpr (std::is_same_v<T, CSur>)
        stored->RefreshOutlineEntries();
    list.AddTail(std::move(item));
    // The bounds are reset after the item joins the list, once its parent and entries are in
    // place.
    stored->ResetBounding();
    return stored;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The New family

CLine* CPart::NewLine(const CLine& line)
{
    // The copy leaves with its check mark cleared and its name text's selection mark reset, so it
    // does not carry the source's state.
    auto copy = std::make_unique<CLine>(line);
    copy->SetCheck(false);
    copy->GetNameText()->ResetTextSel();
    return Append(m_Lines, std::move(copy), this);
}

CLine* CPart::NewLine(const CDPoint& start, const CDPoint& end, int turret, int type)
{
    return Append(m_Lines, std::make_unique<CLine>(start, end, turret, type), this);
}

CArc* CPart::NewArc(const CArc& arc)
{
    auto copy = std::make_unique<CArc>(arc);
    copy->SetCheck(false);
    copy->GetNameText()->ResetTextSel();
    return Append(m_Arcs, std::move(copy), this);
}

CArc* CPart::NewArc(const CDPoint& centre, unsigned radius, int start, int end, int turret)
{
    // The unsigned radius and the integer start and end are widened to double for the arc
    // constructor.
    return Append(m_Arcs,
                  std::make_unique<CArc>(centre, static_cast<double>(radius), static_cast<double>(start),
                                         static_cast<double>(end), 0, turret),
                  this);
}

CLand* CPart::NewLand(const CLand& land)
{
    // Lands, holes, vias and terminals are copied as they are. Only lines, arcs, texts and
    // surfaces have their marks reset.
    return Append(m_Lands, std::make_unique<CLand>(land), this);
}

CLand* CPart::NewLand(const CDPoint& point, int turret)
{
    return Append(m_Lands, std::make_unique<CLand>(point, turret), this);
}

CHole* CPart::NewHole(const CHole& hole)
{
    return Append(m_Holes, std::make_unique<CHole>(hole), this);
}

CHole* CPart::NewHole(const CDPoint& point, double diameter, bool round, double width, double radius,
                      double angle)
{
    return Append(m_Holes, std::make_unique<CHole>(point, diameter, round, width, radius, angle), this);
}

CVia* CPart::NewVia(const CVia& via)
{
    return Append(m_Vias, std::make_unique<CVia>(via), this);
}

CTer* CPart::NewTer(const CTer& ter)
{
    return Append(m_Ters, std::make_unique<CTer>(ter), this);
}

CTer* CPart::NewTer(const CDPoint& point, const CText& number)
{
    return Append(m_Ters, std::make_unique<CTer>(point, number, 0), this);
}

CText* CPart::NewText(const CText& text)
{
    auto copy = std::make_unique<CText>(text);
    copy->ResetTextSel();
    return Append(m_Texts, std::move(copy), this);
}

CSur* CPart::NewSur(const CSur& sur)
{
    auto copy = std::make_unique<CSur>(sur);
    // Every text the surface carries loses its selection mark before the surface joins the part.
    for (POSITION pos = copy->GetFirstTextPos(); pos;)
        copy->GetNextText(pos)->ResetTextSel();
    return Append(m_Surs, std::move(copy), this);
}

CSur* CPart::NewSur(int turret)
{
    return Append(m_Surs, std::make_unique<CSur>(turret), this);
}

// ---------------------------------------------------------------------------------------------
// Iteration

CLine* CPart::GetNextLine(POSITION& pos)
{
    // GetNext returns the item at pos and advances pos, which becomes null after the last item.
    // The cast relies on the list holding only lines.
    return static_cast<CLine*>(m_Lines.GetNext(pos));
}

CArc* CPart::GetNextArc(POSITION& pos)
{
    return static_cast<CArc*>(m_Arcs.GetNext(pos));
}

CLand* CPart::GetNextLand(POSITION& pos)
{
    return static_cast<CLand*>(m_Lands.GetNext(pos));
}

CHole* CPart::GetNextHole(POSITION& pos)
{
    return static_cast<CHole*>(m_Holes.GetNext(pos));
}

CVia* CPart::GetNextVia(POSITION& pos)
{
    return static_cast<CVia*>(m_Vias.GetNext(pos));
}

CText* CPart::GetNextText(POSITION& pos)
{
    return static_cast<CText*>(m_Texts.GetNext(pos));
}

CSur* CPart::GetNextSur(POSITION& pos)
{
    return static_cast<CSur*>(m_Surs.GetNext(pos));
}

CTer* CPart::GetNextTer(POSITION& pos)
{
    return static_cast<CTer*>(m_Ters.GetNext(pos));
}

CTer* CPart::GetPrevTer(POSITION& pos)
{
    // Walks the terminals backwards, moving pos to the previous item.
    return static_cast<CTer*>(m_Ters.GetPrev(pos));
}

// ---------------------------------------------------------------------------------------------
// Look-ups by id

void CPart::ResetID()
{
    // The part's id and each via's layer id go to zero. Holes lose their wiring.
    SetID(0);
    for (CItemBase* item : m_Vias)
        static_cast<CVia*>(item)->ResetLayerID();
    // The plated mark is not an id: the copper that plates a hole is still there.
    for (CItemBase* item : m_Holes) {
        CHole* hole = static_cast<CHole*>(item);
        // The through mark is read before ResetAllWire and set again after it, so a through hole
        // leaves as one whatever that call clears.
        const bool through = hole->IsThroughHole();
        hole->ResetAllWire();
        if (through)
            hole->ModifyType(HOLE_THROUGH, HOLE_THROUGH);
    }
}

void CPart::DeleteText(const char* start)
{
    // Removes every free text whose name begins with start: "REF" removes "REF1" and "REF" but not
    // "XREF" or "RE". A null or empty start has length 0, matches every name and removes all
    // texts.
    const std::size_t n = start ? std::strlen(start) : 0;
    for (POSITION pos = m_Texts.GetHeadPosition(); pos;) {
        // The position is saved before GetNext moves past the text, so RemoveAt drops the text
        // just read while pos already points at the next one.
        const POSITION at = pos;
        const CText* text = static_cast<const CText*>(m_Texts.GetNext(pos));
        if (text->GetName().compare(0, n, start ? start : "") == 0)
            m_Texts.RemoveAt(at);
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
    // Name texts that are not empty take the silk-text code whatever layer they are on. Terminals
    // all take the terminal code.
    for (CText* text : {&m_PartName, &m_RefName, &m_ValName})
        if (!text->GetName().empty())
            text->SetLayerNo(static_cast<int>(PLC_SILKTEXT));
    // The side is read once, and every layer is turned into a code for that side.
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
    // Any nonzero mode asks PartLayerToLayer to swap. Unlike PartLayToID, name texts and terminals
    // are turned back from their own codes rather than set to fixed ones.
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
// Persistent forms (PartFormat)

void CPart::Serialize(CArchive& ar, int version)
{
    // A fresh PartFormat is built on this part for each call; the hit tests below work the same
    // way with PartHitTest.
    PartFormat(*this).Serialize(ar, version);
}

void CPart::SerializeText(CArchive& ar)
{
    PartFormat(*this).SerializeText(ar);
}

std::string CPart::GetTextLines(DocumentServices* doc)
{
    return PartFormat(*this).GetTextLines(doc);
}

// ---------------------------------------------------------------------------------------------
// Hit tests (PartHitTest)

int CPart::CheckPoint(const CDPoint& p, int layer)
{
    return PartHitTest(*this).CheckPoint(p, layer);
}

int CPart::CheckPoint(const CDRect& r, int layer)
{
    return PartHitTest(*this).CheckPoint(r, layer);
}

int CPart::CheckItemPoint(CDPoint& p, int layer, double distance)
{
    return PartHitTest(*this).CheckItemPoint(p, layer, distance);
}

// --- The part name, reference and value texts, reference numbering and ordering, text search and
// properties.

// ---------------------------------------------------------------------------------------------
// Setters

void CPart::SetPartName(const CText& text)
{
    // The whole text is copied in, and then the part becomes its parent again.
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
    // A null name becomes empty. Only the name and the type mark change; position and layer stay.
    m_PartName.SetName(name ? name : "");
    m_PartName.ModifyType(0, TEXT_NOT_PRINTABLE);
    MarkDirty();
}

void CPart::SetRefName(const char* name)
{
    m_RefName.SetParent(this);
    m_RefName.SetName(name ? name : "");
    // SetRefNo relies on the '?' check below to take the placed mark off when it writes "?".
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

int CPart::GetRefName(std::string& prefix, std::string& suffix, int& number) const
{
    return PartReference(*this).GetRefName(prefix, suffix, number);
}

// Writes a number into the reference. For example, when GetRefName splits "R?" into prefix "R" and
// an empty suffix, the number 12 gives "R12". An existing number is replaced only when force is
// set, and an empty reference is left alone.
void CPart::SetRefNo(int number, int force)
{
    const std::string& ref = GetRefName();
    if (ref.empty())
        return;
    std::string prefix, suffix;
    int current = 0;
    GetRefName(prefix, suffix, current);
    // Zero means no number: the reference goes back to prefix, "?" and suffix, and the part is
    // unplaced.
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
    // A negative number from GetRefNo restarts at step. For example, "R5" with step -1 becomes
    // "R4", while "R1" with step -1 reaches 0, and SetRefNo(0, 0) then writes "R?" and unplaces
    // the part.
    int n = PartReference(*this).GetRefNo();
    n = n < 0 ? step : n + step;
    if (n > 0)
        SetRefNo(n, 1);
    else
        SetRefNo(0, 0);
    MarkDirty();
}

int CPart::SetPlaced(int placed)
{
    // Placing fails, returning 0 with the type unchanged, when GetRefNo is negative. Unplacing
    // always succeeds.
    if (placed) {
        if (PartReference(*this).GetRefNo() < 0)
            return 0;
        m_nType |= PART_PLACED;
    } else {
        m_nType &= ~PART_PLACED;
    }
    MarkDirty();
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Search and properties

std::string CPart::FindString(const char* key) const
{
    // Returns the first free text holding the key, minus as many leading characters as the key
    // has: "VALUE=10k" with key "VALUE=" gives "10k". A null key is empty, so the first text is
    // returned whole.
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
    // A null or empty name gives an empty string, as does a missing property, so a property with
    // an empty value looks the same as none.
    if (!name || !*name)
        return std::string();
    for (const CItemBase* item : m_Texts) {
        const CText* text = static_cast<const CText*>(item);
        // MbsICmp compares the names without regard to case. The first property text that matches
        // wins.
        if (text->IsPropaty() && platform::MbsICmp(text->GetPropatyName(), name) == 0)
            return text->GetPropatyVal();
    }
    return std::string();
}

bool CPart::Find(CDPoint& point, const std::string& text, int matchCase, int whole, int hidden, int mask)
{
    // Mask bits: 1 is the part name, 2 the reference, 4 the value, 0x20 the free texts and 0x100
    // the name texts of lines. All chosen name texts are searched before returning; the free texts
    // and lines stop at the first hit.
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
    // A show value of 2 leaves a text as it is. An empty text is always set shown, whatever is
    // asked.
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
    // The hand-set bounds are kept by clearing the dirty mark, as CalcBoundRect does after
    // measuring.
    m_bDirty = false;
}

// ---------------------------------------------------------------------------------------------
// Part item: moving, scaling, turning and mirroring with everything the part holds, its
// rectangles, the orientation its terminals give and the "COC" area.

// ---------------------------------------------------------------------------------------------
// Transforms

void CPart::Offset(const CDPoint& delta, bool force)
{
    // A move-locked part stays put unless force is given. Scale passes force itself after checking
    // the lock.
    if ((m_nType & PART_MOVE_LOCK) && !force)
        return;
    for (CDPoint& p : m_ptArea)
        p += delta;
    m_ptOrg += delta;
    // The part name always moves; the reference and value move only when they hold text.
    m_PartName.Offset(delta);
    if (!m_RefName.GetName().empty())
        m_RefName.Offset(delta);
    if (!m_ValName.GetName().empty())
        m_ValName.Offset(delta);
    for (CItemBase* item : m_Lines)
        static_cast<CLine*>(item)->Offset(delta);
    for (CItemBase* item : m_Arcs)
        static_cast<CArc*>(item)->Offset(delta, 0);
    // Surfaces' outline ends are joined as reading the part joins them (CSur::JoinOutlineEnds).
    for (CItemBase* item : m_Surs) {
        static_cast<CSur*>(item)->Offset(delta);
        static_cast<CSur*>(item)->JoinOutlineEnds();
    }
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
    // What the part holds is measured again where it now stands, as reading the part measures it:
    // bounds moved along differ from measured ones in their last bits, and the part's corners,
    // which the board file keeps, are made from them.
    for (CItemList* list : {&m_Lines, &m_Arcs, &m_Surs, &m_Texts, &m_Lands, &m_Holes, &m_Vias, &m_Ters})
        for (CItemBase* item : *list)
            item->ResetBounding();
    // The list loop above reset only each surface, so the lines and arcs inside its outline are
    // measured again here.
    for (CItemBase* item : m_Surs) {
        CSur* sur = static_cast<CSur*>(item);
        for (POSITION pos = sur->GetFirstLinePos(); pos;)
            sur->GetNextLine(pos)->ResetBounding();
        for (POSITION pos = sur->GetFirstArcPos(); pos;)
            sur->GetNextArc(pos)->ResetBounding();
    }
    // The terminal rectangles moved along; their union is made again when next asked for.
    m_rcNet.SetRectEmpty();
    MarkDirty();
}

// Only the origin is scaled about the centre, and the whole part then moves by the difference,
// keeping its size. For example, origin (10,0), centre (0,0) and factors (2,2) give target (20,0),
// so the part moves by (10,0).
void CPart::Scale(const CDPoint& centre, const CDSize& factors, bool force)
{
    if ((m_nType & PART_MOVE_LOCK) && !force)
        return;
    CDPoint target = m_ptOrg;
    target.Scale(centre, factors);
    Offset(CDPoint(target.x - m_ptOrg.x, target.y - m_ptOrg.y), true);
}

// Scales about the part's own origin, and only lines, arcs, surfaces and land points change. A
// land keeps its size and only its position moves. No lock is checked here.
void CPart::Scale(double factor)
{
    const CDSize factors(factor, factor);
    for (CItemBase* item : m_Lines)
        static_cast<CLine*>(item)->Scale(m_ptOrg, factors);
    for (CItemBase* item : m_Arcs)
        static_cast<CArc*>(item)->Scale(m_ptOrg, factors);
    for (CItemBase* item : m_Surs) {
        static_cast<CSur*>(item)->Scale(m_ptOrg, factors);
        static_cast<CSur*>(item)->JoinOutlineEnds();
    }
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
    // A rotate-locked part stays unless force is given. The angle is added to the stored one and
    // normalized before it is kept.
    if ((m_nType & PART_ROTATE_LOCK) && !force)
        return;
    double a = m_dAngle + angle;
    NormalizeAngle(a);
    m_dAngle = a;
    m_ptOrg.Rotate(centre, angle);
    // Empty name texts are left as they are, as in Offset.
    for (CText* text : {&m_PartName, &m_RefName, &m_ValName})
        if (!text->GetName().empty())
            text->Rotate(centre, angle);
    for (CItemBase* item : m_Lines)
        static_cast<CLine*>(item)->Rotate(centre, angle);
    for (CItemBase* item : m_Arcs)
        static_cast<CArc*>(item)->Rotate(centre, angle);
    for (CItemBase* item : m_Surs) {
        static_cast<CSur*>(item)->Rotate(centre, angle, true);
        static_cast<CSur*>(item)->JoinOutlineEnds();
    }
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
    // Turns about the part's own origin, so the origin stays put, and the rotate lock is
    // respected.
    Rotate(m_ptOrg, static_cast<double>(angle), false);
}

void CPart::MirrorX(double x)
{
    // Reflects across the vertical line at x: with x 5, an origin at 3 goes to 7. Every name text
    // is mirrored, even an empty one, and no lock is checked.
    m_ptOrg.x = 2.0 * x - m_ptOrg.x;
    for (CText* text : {&m_PartName, &m_RefName, &m_ValName})
        text->MirrorX(x, true);
    for (CItemBase* item : m_Lines)
        static_cast<CLine*>(item)->MirrorX(x);
    for (CItemBase* item : m_Arcs)
        static_cast<CArc*>(item)->MirrorX(x);
    for (CItemBase* item : m_Surs) {
        static_cast<CSur*>(item)->MirrorX(x, true);
        static_cast<CSur*>(item)->JoinOutlineEnds();
    }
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
    // Reflects across the horizontal line at y, in the same way as MirrorX: with y 2, an origin at
    // 6 goes to -2.
    m_ptOrg.y = 2.0 * y - m_ptOrg.y;
    for (CText* text : {&m_PartName, &m_RefName, &m_ValName})
        text->MirrorY(y, true);
    for (CItemBase* item : m_Lines)
        static_cast<CLine*>(item)->MirrorY(y);
    for (CItemBase* item : m_Arcs)
        static_cast<CArc*>(item)->MirrorY(y);
    for (CItemBase* item : m_Surs) {
        static_cast<CSur*>(item)->MirrorY(y, true);
        static_cast<CSur*>(item)->JoinOutlineEnds();
    }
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
    // The three named texts are visited first, then the free texts in list order.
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
    // The count is taken once, before the loop. A moved text whose id lies in 1 to that count
    // empties the terminal union so it is made again: with 4 terminals, id 3 empties it, while id
    // 0 or 5 does not.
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
    // A work sheet or a sheet without a document measures every layer below. CalcBoundRect(doc)
    // only comes back here when the document is null, so the two never loop.
    if (sheet && sheet->GetSheetType() != SHEET_WORK && sheet->GetDocument()) {
        CalcBoundRect(sheet->GetDocument());
        return;
    }
    CDRect rect;
    // The named texts count even when empty; their own bounds decide what they add to the union.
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
    // With no document, the plain measure above is taken and the dirty mark cleared.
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
    // An item counts only when its layer is in the list. A layer listed twice adds the same
    // rectangles again, which leaves the union unchanged.
    for (const std::uint8_t layer : layers) {
        for (CText* text : {&m_PartName, &m_RefName, &m_ValName})
            if (text->GetLayerNo() == layer)
                rect |= text->GetBoundingRect();
        for (CItemList* list : {&m_Lines, &m_Arcs, &m_Surs, &m_Texts, &m_Lands, &m_Holes, &m_Ters})
            for (CItemBase* item : *list)
                if (item->GetLayerNo() == layer)
                    rect |= item->GetBoundingRect();
    }
    // Vias are outside the layer filter and always count.
    for (CItemBase* item : m_Vias)
        rect |= item->GetBoundingRect();
    SetBoundingRect(rect);
    CopyAreaRect();
    m_bDirty = false;
}

void CPart::SetNetBoundingRect(const CDRect& rect)
{
    m_rcNet = rect;
    // The sheet holding the part is told each time the rectangle is set.
    if (CSheet* sheet = GetSheet<CSheet>())
        sheet->NotePartBounds();
}

const CDRect& CPart::GetNetBoundingRect()
{
    // The union is built lazily from the terminals whenever the rectangle is null. A part without
    // terminals keeps a null rectangle and repeats the empty loop on each call.
    if (m_rcNet.IsRectNull())
        for (CItemBase* item : m_Ters)
            m_rcNet |= static_cast<CTer*>(item)->GetItemBoundingRect();
    return m_rcNet;
}
