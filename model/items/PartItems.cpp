// Part item: the contained items, look-ups by id, compose and explode, removal of part layers,
// copies into sheets and the terminals' copper-group links.

#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/PartTerminalIds.h"
#include "model/items/Sur.h"
#include "model/items/Ter.h"
#include "model/items/Via.h"
#include "model/services/DocumentServices.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetOrder.h"
#include "platform/Archive.h"

#include <cstring>
#include <memory>

namespace {

// Sheet type bits that the compose and explode rules test.
constexpr int SHEET_TERM = 0x800000;
constexpr int SHEET_HOLE = 0x10000;
constexpr int SHEET_ORIGIN = 0x2000000;
// SHEET_TERM_HOLE_WIRE holds the SHEET_TERM and SHEET_HOLE bits plus bit 0, so any one of them
// being set triggers the terminal id recalculation.
constexpr int SHEET_TERM_HOLE_WIRE = 0x810001;

template <class T> T* Append(CItemList& list, std::unique_ptr<T> item, CPart* parent)
{
    // The raw pointer is taken before ownership moves into the list; the parent is set before the
    // item joins the list, and its bounds are reset once it is there.
    T* stored = item.get();
    stored->SetParent(parent);
    list.AddTail(std::move(item));
    stored->ResetBounding();
    return stored;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The New family

CLine* CPart::NewLine(const CLine& line)
{
    auto copy = std::make_unique<CLine>(line);
    // Copies drop their check flag and name-text selection; lands, holes, vias and terminals are
    // handed to their constructors with nothing cleared.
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
    return Append(m_Arcs,
                  std::make_unique<CArc>(centre, static_cast<double>(radius), static_cast<double>(start),
                                         static_cast<double>(end), 0, turret),
                  this);
}

CLand* CPart::NewLand(const CLand& land)
{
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
    // Every text the surface carries loses its selection, not just one name text.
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
    return static_cast<CTer*>(m_Ters.GetPrev(pos));
}

// ---------------------------------------------------------------------------------------------
// Look-ups by id

CTer* CPart::GetTer(unsigned id)
{
    // Ids are matched first. Only when no terminal carries the id is the number-text id tried, and
    // a match there writes the id onto that terminal, so a lookup can change the part.
    for (CItemBase* item : m_Ters)
        if (item->GetID() == id)
            return static_cast<CTer*>(item);
    // An id reset leaves the number texts with the ids the terminals had: they repair them.
    for (CItemBase* item : m_Ters) {
        CTer* ter = static_cast<CTer*>(item);
        if (ter->GetNoText()->GetID() == id) {
            ter->SetID(id);
            return ter;
        }
    }
    return nullptr;
}

std::string CPart::GetTerName(int id)
{
    CTer* ter = GetTer(static_cast<unsigned>(id));
    // A missing terminal gives an empty string.
    return ter ? ter->GetNo() : std::string();
}

void CPart::SetTerName(int id, const std::string& number)
{
    CTer* ter = GetTer(static_cast<unsigned>(id));
    if (!ter)
        return;
    ter->GetNoText()->SetName(number);
    // The number text is parented to its terminal again after renaming.
    ter->GetNoText()->SetParent(ter);
}

CVia* CPart::GetVia(unsigned id)
{
    for (CItemBase* item : m_Vias)
        if (item->GetID() == id)
            return static_cast<CVia*>(item);
    return nullptr;
}

int CPart::GetTerViaNo(int id)
{
    CVia* via = GetVia(static_cast<unsigned>(id));
    return via ? via->GetViaNo() : 0;
}

bool CPart::IsViaTH(int id, int layer)
{
    CVia* via = GetVia(static_cast<unsigned>(id));
    // This is false both when the via is missing and when CheckWire gives 0 on that layer.
    return via && via->CheckWire(layer) != 0;
}

void CPart::SetViaTH(int id, int layer, int on)
{
    CVia* via = GetVia(static_cast<unsigned>(id));
    if (!via)
        return;
    // on sets the layer with 0 as the second argument, off resets it, and a missing via leaves
    // everything unchanged.
    if (on)
        via->SetWire(layer, 0);
    else
        via->ResetWire(layer);
}

void CPart::ResetID()
{
    // m_nID is cleared, as are every via's layer ids and every hole's wiring.
    m_nID = 0;
    for (CItemBase* item : m_Vias)
        static_cast<CVia*>(item)->ResetLayerID();
    for (CItemBase* item : m_Holes)
        static_cast<CHole*>(item)->ResetAllWire();
}

void CPart::ResetTerDisNetID()
{
    for (CItemBase* item : m_Ters) {
        CTer* ter = static_cast<CTer*>(item);
        ter->SetNetID(0);
        ter->SetNetCondition(0);
    }
}

void CPart::ResetTerDisNetID(const std::vector<std::uint32_t>* groups)
{
    // groups holds runs made of a new id, then old ids, then a 0: {7, 3, 4, 0, 9, 5, 0} moves
    // terminals on net 3 or 4 to 7 and those on net 5 to 9. Old ids are applied one by one, so a
    // terminal moved by an earlier run is moved again if its new id appears later as an old one.
    if (!groups)
        return;
    const std::vector<std::uint32_t>& g = *groups;
    std::size_t i = 0;
    while (i < g.size()) {
        const std::uint32_t newId = g[i++];
        // A run that lacks its 0 stops at the end of the vector; a 0 straight after the new id
        // makes an empty run.
        for (; i < g.size() && g[i] != 0; ++i)
            for (CItemBase* item : m_Ters) {
                CTer* ter = static_cast<CTer*>(item);
                if (ter->GetNetID() == g[i])
                    ter->SetNetID(newId);
            }
        ++i; // the run's terminating 0
    }
}

void CPart::DeleteText(const char* start)
{
    // A null or empty start gives n = 0, and a zero-length compare matches every name, so all free
    // texts are removed; the three name texts are not in this list.
    const std::size_t n = start ? std::strlen(start) : 0;
    for (POSITION pos = m_Texts.GetHeadPosition(); pos;) {
        // The position is saved before GetNext advances pos past the text, so RemoveAt drops the
        // text just read.
        const POSITION at = pos;
        const CText* text = static_cast<const CText*>(m_Texts.GetNext(pos));
        if (text->GetName().compare(0, n, start ? start : "") == 0)
            m_Texts.RemoveAt(at);
    }
    // The part is marked dirty even when nothing matched.
    MarkDirty();
}

// ---------------------------------------------------------------------------------------------
// Compose and explode

void CPart::AddItem(CSheet& sheet)
{
    // An empty sheet returns without marking the part dirty.
    if (sheet.IsEmpty())
        return;
    // Each copy's id is set to 0 after it joins the part; kinds are taken in the order lines,
    // arcs, lands, texts, surfaces, terminals, holes.
    for (POSITION pos = sheet.GetFirstLinePos(); pos;)
        NewLine(*sheet.GetNextLine(pos))->SetID(0);
    for (POSITION pos = sheet.GetFirstArcPos(); pos;)
        NewArc(*sheet.GetNextArc(pos))->SetID(0);
    for (POSITION pos = sheet.GetFirstLandPos(); pos;)
        NewLand(*sheet.GetNextLand(pos))->SetID(0);
    for (POSITION pos = sheet.GetFirstTextPos(); pos;)
        NewText(*sheet.GetNextText(pos))->SetID(0);
    for (POSITION pos = sheet.GetFirstSurPos(); pos;)
        NewSur(*sheet.GetNextSur(pos))->SetID(0);
    for (POSITION pos = sheet.GetFirstTerPos(); pos;)
        NewTer(*sheet.GetNextTer(pos))->SetID(0);
    for (POSITION pos = sheet.GetFirstHolePos(); pos;)
        NewHole(*sheet.GetNextHole(pos))->SetID(0);

    const int type = sheet.GetType();
    if (type & SHEET_TERM_HOLE_WIRE)
        PartTerminalIds(*this).ReCalcTerID(sheet.GetDocument());
    // The origin moves to the first land after the sheet's lands are sorted, and only when the
    // origin bit is set and the sheet has a land.
    if ((type & SHEET_ORIGIN) && sheet.GetKindCount(KIND_LAND) > 0) {
        SheetOrder(sheet).SortLand();
        m_ptOrg = sheet.GetHeadLand()->GetPoint();
    }
    MarkDirty();
}

void CPart::BreakItem(CSheet& sheet)
{
    const int layer = sheet.GetLayerNo();
    const int before = sheet.GetItemCount();
    // Moves the items of one list that lie on the layer into the sheet.
    auto moveOut = [&](CItemList& list) {
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const POSITION at = pos;
            CItemBase* item = list.GetNext(pos);
            if (item->GetLayerNo() != layer)
                continue;
            item->SetID(0);
            // Items are handed to the sheet and unlinked from the part's list with their ids set
            // to 0; vias are never moved.
            sheet.AddItem(item);
            list.RemoveAt(at);
        }
    };
    moveOut(m_Lines);
    moveOut(m_Arcs);
    moveOut(m_Lands);
    moveOut(m_Texts);
    // The reference, value and part-name texts belong to the part itself, so they are given to the
    // sheet but stay members, hidden with Disp(0); already hidden ones are skipped.
    for (CText* text : {&m_RefName, &m_ValName, &m_PartName}) {
        if (!text->IsDisp() || text->GetLayerNo() != layer)
            continue;
        text->SetID(0);
        sheet.AddItem(text);
        text->Disp(0);
    }
    moveOut(m_Surs);
    for (POSITION pos = m_Ters.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        CTer* ter = static_cast<CTer*>(m_Ters.GetNext(pos));
        if (ter->GetLayerNo() != layer)
            continue;
        ter->SetID(0);
        // A virtual terminal on the layer is removed from the part without reaching the sheet.
        if (!ter->IsVirtualTer())
            sheet.AddItem(ter);
        m_Ters.RemoveAt(at);
    }
    moveOut(m_Holes);
    MarkDirty();

    // When nothing moved, the part is already marked dirty, but the origin and terminal ids are
    // left as they were.
    if (sheet.GetItemCount() <= before)
        return;
    const int type = sheet.GetType();
    DocumentServices* doc = sheet.GetDocument();
    if ((type & SHEET_TERM) && doc) {
        const tagPARTLAYER origin = doc->GetPartLayer(PL_ORIGIN);
        // The origin layer follows the part's side: layerA when IsPartSide holds, layerB
        // otherwise. With no land left there, the origin falls back to the part name's point.
        const int originLayer = IsPartSide() ? origin.layerA : origin.layerB;
        bool landThere = false;
        for (const CItemBase* item : m_Lands)
            if (item->GetLayerNo() == originLayer)
                landThere = true;
        if (!landThere)
            m_ptOrg = m_PartName.GetPoint();
    }
    if (type & SHEET_TERM_HOLE_WIRE)
        PartTerminalIds(*this).ReCalcTerID(doc);
    // With the origin bit set, the origin is reset last, to the first terminal's point or, with no
    // terminal, to the part name's point, overriding the step above.
    if ((type & SHEET_ORIGIN) && sheet.GetKindCount(KIND_LAND) > 0)
        m_ptOrg = m_Ters.IsEmpty() ? m_PartName.GetPoint() : static_cast<CTer*>(m_Ters.GetHead())->GetPoint();
}

void CPart::ExpItem(int mask, DocumentServices* doc)
{
    if (mask == 0)
        return;
    const std::uint32_t m = static_cast<std::uint32_t>(mask);
    // A keyword code meets the mask by its bits; a wiring position only by being that position.
    auto meets = [m](int layer) {
        if (layer <= 0)
            return false;
        const std::uint32_t code = static_cast<std::uint32_t>(layer);
        if (code > PLC_WIRE_MAX)
            return (code & m) != 0;
        return code == (m & PLC_WIRE_MAX);
    };
    // Removal runs between PartLayToID and IDToPartLay, and IDToPartLay runs even when nothing is
    // removed.
    PartLayToID(doc);
    std::uint32_t collected = 0;
    bool deleted = false;
    auto remove = [&](CItemList& list, bool keepVirtual) {
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const POSITION at = pos;
            CItemBase* item = list.GetNext(pos);
            // Only the terminal list is called with keepVirtual, so this cast to CTer applies to
            // terminals alone.
            if (keepVirtual && static_cast<CTer*>(item)->IsVirtualTer())
                continue;
            const int code = item->GetLayerNo();
            if (!meets(code))
                continue;
            // Only keyword codes are gathered into collected; removing wiring-position items sets
            // deleted but adds no bits.
            if (static_cast<std::uint32_t>(code) > PLC_WIRE_MAX)
                collected |= static_cast<std::uint32_t>(code);
            deleted = true;
            list.RemoveAt(at);
        }
    };
    remove(m_Ters, true);
    remove(m_Lands, false);
    remove(m_Holes, false);
    remove(m_Lines, false);
    remove(m_Arcs, false);
    remove(m_Surs, false);
    remove(m_Texts, false);
    IDToPartLay(doc, 0);
    if (!deleted)
        return;
    m_nType |= PART_EXPLODED;
    // The low 16 bits of m_nType are kept, and everything above them is replaced by the keyword
    // codes of the removed items.
    m_nType = static_cast<int>((static_cast<std::uint32_t>(m_nType) & 0xFFFFu) | collected);
    MarkDirty();
    // Only when something was removed is the part marked dirty and its bounds recomputed.
    CalcBoundRect(doc);
}

CDPoint CPart::GetNextOrg(int layer)
{
    std::vector<CLand*> lands;
    for (CItemBase* item : m_Lands)
        if (item->GetLayerNo() == layer)
            lands.push_back(static_cast<CLand*>(item));
    // With fewer than two lands on the layer, or an origin on none of them, the origin stays.
    // Otherwise it steps to the next land in list order and wraps around: with three lands and the
    // origin on the third, it moves to the first.
    if (lands.size() < 2)
        return m_ptOrg;
    for (std::size_t i = 0; i < lands.size(); ++i)
        if (lands[i]->GetPoint() == m_ptOrg) {
            m_ptOrg = lands[(i + 1) % lands.size()]->GetPoint();
            break;
        }
    return m_ptOrg;
}

// ---------------------------------------------------------------------------------------------
// Copies into sheets

void CPart::CorrectItem(CSheet* sheet, int viaMode, int padsOnly)
{
    if (!sheet)
        return;
    const int layer = sheet->GetLayerNo();
    for (CItemBase* item : m_Lines)
        if (item->GetLayerNo() == layer)
            sheet->NewLine(static_cast<const CLine&>(*item));
    for (CItemBase* item : m_Arcs)
        if (item->GetLayerNo() == layer)
            sheet->NewArc(static_cast<const CArc&>(*item));
    for (CItemBase* item : m_Lands) {
        const CLand* land = static_cast<const CLand*>(item);
        // padsOnly drops thermal lands, both the part's own and those built from vias.
        if (land->GetLayerNo() != layer || (padsOnly && land->IsTharmal()))
            continue;
        sheet->NewLand(*land)->SetID(0);
    }
    for (CItemBase* item : m_Surs)
        if (item->GetLayerNo() == layer)
            sheet->NewSur(static_cast<const CSur&>(*item));
    for (CItemBase* item : m_Texts) {
        const CText* text = static_cast<const CText*>(item);
        if (text->GetLayerNo() == layer && text->IsDisp())
            sheet->NewText(*text);
    }
    for (CItemBase* item : m_Holes)
        if (item->GetLayerNo() == layer)
            sheet->NewHole(static_cast<const CHole&>(*item));
    for (CItemBase* item : m_Ters)
        if (item->GetLayerNo() == layer)
            sheet->NewTer(static_cast<const CTer&>(*item));
    for (const CText* text : {&m_PartName, &m_RefName, &m_ValName})
        if (text->GetLayerNo() == layer && text->IsDisp())
            sheet->NewText(*text);
    // A sheet with work layer 0 receives no via lands.
    if (sheet->GetWLayer() == 0)
        return;
    for (CItemBase* item : m_Vias) {
        const CVia* via = static_cast<const CVia*>(item);
        // Turret 0 means the via shows no land for this sheet's type and work layer; otherwise a
        // land with that turret is built at the via's point.
        const int turret = via->GetTurret(sheet->GetType(), sheet->GetWLayer(), viaMode);
        if (turret == 0)
            continue;
        const CLand land(via->GetPoint(), turret);
        if (padsOnly && land.IsTharmal())
            continue;
        sheet->NewLand(land);
    }
}

void CPart::GetItem(CSheet& sheet, CItemBase* except)
{
    const int layer = sheet.GetLayerNo();
    // Unlike CorrectItem, the part's own items are passed to sheet.AddItem rather than copied,
    // skipping except; terminals and name texts are not added.
    for (CItemList* list : {&m_Lands, &m_Lines, &m_Arcs, &m_Surs, &m_Texts})
        for (CItemBase* item : *list)
            if (item != except && item->GetLayerNo() == layer)
                sheet.AddItem(item);
    if (sheet.GetWLayer() != 0)
        for (CItemBase* item : m_Vias) {
            if (item == except)
                continue;
            // Vias become lands through GetLand with mode 0; one whose turret number is 0 adds
            // nothing.
            CLand land = static_cast<CVia*>(item)->GetLand(sheet.GetType(), sheet.GetWLayer(), 0);
            if (land.GetTurretNo() != 0)
                sheet.AddItem(&land);
        }
    // Holes are added only when the sheet type has the SHEET_HOLE bit.
    if (sheet.GetType() & SHEET_HOLE)
        for (CItemBase* item : m_Holes)
            if (item != except && item->GetLayerNo() == layer)
                sheet.AddItem(item);
}

void CPart::GetTextList(std::vector<CText*>* list, int layer)
{
    // Pointers are appended to what the list already holds, in the order name texts, line names,
    // arc names, free texts; only displayed texts on the layer count.
    if (!list)
        return;
    for (CText* text : {&m_PartName, &m_RefName, &m_ValName})
        if (text->IsDisp() && text->GetLayerNo() == layer)
            list->push_back(text);
    for (CItemBase* item : m_Lines) {
        CLine* line = static_cast<CLine*>(item);
        if (line->GetLayerNo() == layer && !line->IsNameEmpty() && line->GetNameText()->IsDisp())
            list->push_back(line->GetNameText());
    }
    for (CItemBase* item : m_Arcs) {
        CArc* arc = static_cast<CArc*>(item);
        if (arc->GetLayerNo() == layer && !arc->IsNameEmpty() && arc->GetNameText()->IsDisp())
            list->push_back(arc->GetNameText());
    }
    for (CItemBase* item : m_Texts) {
        CText* text = static_cast<CText*>(item);
        if (text->IsDisp() && text->GetLayerNo() == layer)
            list->push_back(text);
    }
}

// ---------------------------------------------------------------------------------------------
// Terminal links to copper groups

void CPart::SetTerNetLine(CArchive& ar)
{
    DocumentServices* doc = dynamic_cast<DocumentServices*>(ar.GetDocument());
    for (CItemBase* item : m_Ters) {
        CTer* ter = static_cast<CTer*>(item);
        if (!ter->IsNetLineHave())
            continue;
        // Each terminal flagged as having copper groups reads a count and then that many 32-bit
        // ids. A count larger than a quarter of the remaining bytes is refused before any id is
        // read.
        std::int32_t count = 0;
        ar >> count;
        if (count < 0)
            throw ArchiveError(ArchiveError::BadFormat, "part: negative copper-group count");
        if (static_cast<std::size_t>(count) > ar.Remaining() / 4)
            throw ArchiveError(ArchiveError::EndOfFile, "part: copper-group ids cut short");
        for (std::int32_t i = 0; i < count; ++i) {
            std::int32_t id = 0;
            ar >> id;
            // Ids with no group, or all ids when the archive has no document, are still read,
            // which keeps the stream in step, but they link nothing.
            if (CNetLine* group = doc ? doc->FindNetLine(id) : nullptr)
                ter->AddTailNetLine(group);
        }
    }
}

void CPart::ChangeTerNetLine(std::vector<CNetLine*>* groups)
{
    if (!groups || groups->empty())
        return;
    // The first group absorbs the rest: with groups {A, B, C}, a terminal linked to B loses B and
    // gains A if it lacks it, while one linked only to A, or to none, is left alone.
    CNetLine* first = groups->front();
    for (CItemBase* item : m_Ters) {
        CTer* ter = static_cast<CTer*>(item);
        bool lost = false;
        for (std::size_t i = 1; i < groups->size(); ++i)
            if ((*groups)[i] != first && ter->FindNetLine((*groups)[i])) {
                ter->RemoveNetLine((*groups)[i]);
                lost = true;
            }
        if (lost && !ter->FindNetLine(first))
            ter->AddTailNetLine(first);
    }
}
