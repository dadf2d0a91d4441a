// Composing and exploding a part, removal of part layers, the origin's step from land to land and
// copies of a part's items into sheets.

#include "model/items/PartComposer.h"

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

#include <cstdint>

namespace {

// Sheet type bits that the compose and explode rules test.
constexpr int SHEET_TERM = 0x800000;
// These values equal the part-layer codes PLC_HOLE, PLC_ORIGIN and PLC_TERM, so a sheet type and a
// part-layer code test the same bits.
constexpr int SHEET_HOLE = 0x10000;
constexpr int SHEET_ORIGIN = 0x2000000;
// SHEET_TERM, SHEET_HOLE and bit 0 together; a sheet type sharing any one of these bits makes
// Compose and Explode renumber the terminals, so a type of 0x10000 alone qualifies.
constexpr int SHEET_TERM_HOLE_WIRE = 0x810001;

} // namespace

CItemList& PartComposer::List(int kind)
{
    // ListOf is dereferenced without a check, and it returns null for anything but the part's own
    // kind bits, so only those kinds may be passed.
    return *m_part.ListOf(kind);
}

void PartComposer::Compose(CSheet& sheet)
{
    // An empty sheet leaves the part exactly as it was, bounds included.
    if (sheet.IsEmpty())
        return;
    for (POSITION pos = sheet.GetFirstLinePos(); pos;)
        m_part.NewLine(*sheet.GetNextLine(pos))->SetID(0);
    for (POSITION pos = sheet.GetFirstArcPos(); pos;)
        m_part.NewArc(*sheet.GetNextArc(pos))->SetID(0);
    for (POSITION pos = sheet.GetFirstLandPos(); pos;)
        m_part.NewLand(*sheet.GetNextLand(pos))->SetID(0);
    for (POSITION pos = sheet.GetFirstTextPos(); pos;)
        m_part.NewText(*sheet.GetNextText(pos))->SetID(0);
    for (POSITION pos = sheet.GetFirstSurPos(); pos;)
        m_part.NewSur(*sheet.GetNextSur(pos))->SetID(0);
    for (POSITION pos = sheet.GetFirstTerPos(); pos;)
        m_part.NewTer(*sheet.GetNextTer(pos))->SetID(0);
    for (POSITION pos = sheet.GetFirstHolePos(); pos;)
        m_part.NewHole(*sheet.GetNextHole(pos))->SetID(0);

    const int type = sheet.GetType();
    // The terminal-id flood runs again over the grown part, renumbering the terminal groups and
    // the net count.
    if (type & SHEET_TERM_HOLE_WIRE)
        PartTerminalIds(m_part).ReCalcTerID(sheet.GetDocument());
    if ((type & SHEET_ORIGIN) && sheet.GetKindCount(KIND_LAND) > 0) {
        // Sorting first makes the head land, and so the new origin, the first land in the sheet's
        // sort order rather than the first one added.
        SheetOrder(sheet).SortLand();
        m_part.SetOrg(sheet.GetHeadLand()->GetPoint());
    }
    // The cached bounds are dropped because the part has gained items.
    m_part.ResetBounding();
}

void PartComposer::Explode(CSheet& sheet)
{
    const int layer = sheet.GetLayerNo();
    // Taken before anything moves, so the count can show afterwards whether any item moved.
    const int before = sheet.GetItemCount();
    // Moves the items of one list that lie on the layer into the sheet.
    auto moveOut = [&](CItemList& list) {
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            // The position is kept before GetNext advances pos, so RemoveAt can unlink the item
            // just returned while the walk goes on.
            const POSITION at = pos;
            CItemBase* item = list.GetNext(pos);
            if (item->GetLayerNo() != layer)
                continue;
            item->SetID(0);
            // The item itself changes owner: it is added to the sheet and then unlinked from the
            // part's list, with no copy made.
            sheet.AddItem(item);
            list.RemoveAt(at);
        }
    };
    moveOut(List(KIND_LINE));
    moveOut(List(KIND_ARC));
    moveOut(List(KIND_LAND));
    moveOut(List(KIND_TEXT));
    // The named texts are members of the part and cannot be unlinked, so they are handed to the
    // sheet and hidden in the part; a hidden one is skipped on a later call.
    for (CText* text : {m_part.GetRefNameText(), m_part.GetValNameText(), m_part.GetPartNameText()}) {
        if (!text->IsDisp() || text->GetLayerNo() != layer)
            continue;
        text->SetID(0);
        sheet.AddItem(text);
        text->Disp(0);
    }
    moveOut(List(KIND_SUR));
    CItemList& ters = List(KIND_TER);
    for (POSITION pos = ters.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        CTer* ter = static_cast<CTer*>(ters.GetNext(pos));
        if (ter->GetLayerNo() != layer)
            continue;
        ter->SetID(0);
        // A virtual terminal on the layer leaves the part but never reaches the sheet.
        if (!ter->IsVirtualTer())
            sheet.AddItem(ter);
        ters.RemoveAt(at);
    }
    moveOut(List(KIND_HOLE));
    m_part.ResetBounding();

    // If nothing on the layer moved, the origin and the terminal ids stay as they were.
    if (sheet.GetItemCount() <= before)
        return;
    const int type = sheet.GetType();
    DocumentServices* doc = sheet.GetDocument();
    // With no land left on the origin layer of the part's side (layerA on the component side,
    // layerB on the solder side), the origin falls back to the package name text's position.
    if ((type & SHEET_TERM) && doc) {
        const tagPARTLAYER origin = doc->GetPartLayer(PL_ORIGIN);
        const int originLayer = m_part.IsPartSide() ? origin.layerA : origin.layerB;
        bool landThere = false;
        for (const CItemBase* item : List(KIND_LAND))
            if (item->GetLayerNo() == originLayer)
                landThere = true;
        if (!landThere)
            m_part.SetOrg(m_part.GetPartNameText()->GetPoint());
    }
    if (type & SHEET_TERM_HOLE_WIRE)
        PartTerminalIds(m_part).ReCalcTerID(doc);
    // For an origin sheet holding lands, the origin becomes the first remaining terminal, or the
    // name text's position when no terminal is left.
    if ((type & SHEET_ORIGIN) && sheet.GetKindCount(KIND_LAND) > 0)
        m_part.SetOrg(ters.IsEmpty() ? m_part.GetPartNameText()->GetPoint()
                                     : static_cast<CTer*>(ters.GetHead())->GetPoint());
}

void PartComposer::ExpItem(int mask, DocumentServices* doc)
{
    // Mask 0 removes nothing and does not convert any layers.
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
    // The test needs part-layer codes, so the items are converted from board layers first and back
    // at the end, even when nothing was removed.
    m_part.PartLayToID(doc);
    std::uint32_t collected = 0;
    bool deleted = false;
    auto remove = [&](CItemList& list, bool keepVirtual) {
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const POSITION at = pos;
            CItemBase* item = list.GetNext(pos);
            // Used only for the terminal list, where every item is a CTer.
            if (keepVirtual && static_cast<CTer*>(item)->IsVirtualTer())
                continue;
            const int code = item->GetLayerNo();
            if (!meets(code))
                continue;
            // Only keyword codes are gathered, since wiring positions fit in the low half that
            // holds the type bits.
            if (static_cast<std::uint32_t>(code) > PLC_WIRE_MAX)
                collected |= static_cast<std::uint32_t>(code);
            deleted = true;
            list.RemoveAt(at);
        }
    };
    remove(List(KIND_TER), true);
    remove(List(KIND_LAND), false);
    remove(List(KIND_HOLE), false);
    remove(List(KIND_LINE), false);
    remove(List(KIND_ARC), false);
    remove(List(KIND_SUR), false);
    remove(List(KIND_TEXT), false);
    m_part.IDToPartLay(doc, 0);
    if (!deleted)
        return;
    // The type keeps its low half, the exploded bit among it, and takes the removed codes above.
    const std::uint32_t type = static_cast<std::uint32_t>(m_part.GetType() | PART_EXPLODED);
    m_part.SetType(static_cast<int>((type & 0xFFFFu) | collected));
    m_part.CalcBoundRect(doc);
}

CDPoint PartComposer::GetNextOrg(int layer)
{
    std::vector<CLand*> lands;
    for (CItemBase* item : List(KIND_LAND))
        if (item->GetLayerNo() == layer)
            lands.push_back(static_cast<CLand*>(item));
    // With fewer than two lands on the layer there is nothing to step to, and the origin is
    // returned unchanged.
    if (lands.size() < 2)
        return m_part.GetOrg();
    // Only a land standing exactly on the origin starts the step, and the modulo wraps the last
    // land to the first: with three lands and the origin on the third, it moves to the first; with
    // no land on the origin nothing moves.
    for (std::size_t i = 0; i < lands.size(); ++i)
        if (lands[i]->GetPoint() == m_part.GetOrg()) {
            m_part.SetOrg(lands[(i + 1) % lands.size()]->GetPoint());
            break;
        }
    return m_part.GetOrg();
}

// ---------------------------------------------------------------------------------------------
// Copies into sheets

void PartComposer::CorrectItem(CSheet* sheet, int viaMode, int padsOnly)
{
    // A null sheet is accepted and ignored.
    if (!sheet)
        return;
    const int layer = sheet->GetLayerNo();
    for (CItemBase* item : List(KIND_LINE))
        if (item->GetLayerNo() == layer)
            sheet->NewLine(static_cast<const CLine&>(*item));
    for (CItemBase* item : List(KIND_ARC))
        if (item->GetLayerNo() == layer)
            sheet->NewArc(static_cast<const CArc&>(*item));
    for (CItemBase* item : List(KIND_LAND)) {
        const CLand* land = static_cast<const CLand*>(item);
        // With padsOnly set, thermal lands are left out; the lands that go in get id 0.
        if (land->GetLayerNo() != layer || (padsOnly && land->IsTharmal()))
            continue;
        sheet->NewLand(*land)->SetID(0);
    }
    for (CItemBase* item : List(KIND_SUR))
        if (item->GetLayerNo() == layer)
            sheet->NewSur(static_cast<const CSur&>(*item));
    for (CItemBase* item : List(KIND_TEXT)) {
        const CText* text = static_cast<const CText*>(item);
        if (text->GetLayerNo() == layer && text->IsDisp())
            sheet->NewText(*text);
    }
    for (CItemBase* item : List(KIND_HOLE))
        if (item->GetLayerNo() == layer)
            sheet->NewHole(static_cast<const CHole&>(*item));
    for (CItemBase* item : List(KIND_TER))
        if (item->GetLayerNo() == layer)
            sheet->NewTer(static_cast<const CTer&>(*item));
    // The named texts count only while they are displayed and on the sheet's layer.
    for (const CText* text : {m_part.GetPartNameText(), m_part.GetRefNameText(), m_part.GetValNameText()})
        if (text->GetLayerNo() == layer && text->IsDisp())
            sheet->NewText(*text);
    // A sheet without a work layer gets no via lands.
    if (sheet->GetWLayer() == 0)
        return;
    for (CItemBase* item : List(KIND_VIA)) {
        const CVia* via = static_cast<const CVia*>(item);
        // The via picks its turret for this sheet type, work layer and mode; 0 means it shows
        // nothing there and is skipped.
        const int turret = via->GetTurret(sheet->GetType(), sheet->GetWLayer(), viaMode);
        if (turret == 0)
            continue;
        const CLand land = via->LandWith(turret);
        if (padsOnly && land.IsTharmal())
            continue;
        sheet->NewLand(land);
    }
}

void PartComposer::GetItem(CSheet& sheet, CItemBase* except)
{
    const int layer = sheet.GetLayerNo();
    for (CItemList* list :
         {&List(KIND_LAND), &List(KIND_LINE), &List(KIND_ARC), &List(KIND_SUR), &List(KIND_TEXT)})
        for (CItemBase* item : *list)
            if (item != except && item->GetLayerNo() == layer)
                sheet.AddItem(item);
    if (sheet.GetWLayer() != 0)
        for (CItemBase* item : List(KIND_VIA)) {
            if (item == except)
                continue;
            // Via lands are taken with mode 0 and added only when they carry a turret.
            CLand land = static_cast<CVia*>(item)->GetLand(sheet.GetType(), sheet.GetWLayer(), 0);
            if (land.GetTurretNo() != 0)
                sheet.AddItem(&land);
        }
    // Holes join only a sheet whose type has the hole bit.
    if (sheet.GetType() & SHEET_HOLE)
        for (CItemBase* item : List(KIND_HOLE))
            if (item != except && item->GetLayerNo() == layer)
                sheet.AddItem(item);
}

void PartComposer::GetTextList(std::vector<CText*>* list, int layer)
{
    // A null list is ignored; otherwise matches are appended to what the list already holds.
    if (!list)
        return;
    for (CText* text : {m_part.GetPartNameText(), m_part.GetRefNameText(), m_part.GetValNameText()})
        if (text->IsDisp() && text->GetLayerNo() == layer)
            list->push_back(text);
    for (CItemBase* item : List(KIND_LINE)) {
        CLine* line = static_cast<CLine*>(item);
        // For line and arc names the owning item's layer decides, not the text's own, and only a
        // set, displayed name counts.
        if (line->GetLayerNo() == layer && !line->IsNameEmpty() && line->GetNameText()->IsDisp())
            list->push_back(line->GetNameText());
    }
    for (CItemBase* item : List(KIND_ARC)) {
        CArc* arc = static_cast<CArc*>(item);
        if (arc->GetLayerNo() == layer && !arc->IsNameEmpty() && arc->GetNameText()->IsDisp())
            list->push_back(arc->GetNameText());
    }
    for (CItemBase* item : List(KIND_TEXT)) {
        CText* text = static_cast<CText*>(item);
        if (text->IsDisp() && text->GetLayerNo() == layer)
            list->push_back(text);
    }
}
