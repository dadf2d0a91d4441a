// Selection by rectangle, the moves of items between the board, selection and replaced-items
// sets, chain selection, counts and transforms of the selection, and the cutter targets.

#include "document/VELTADoc.h"

#include "document/DocumentHost.h"
#include "document/ItemFinder.h"
#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Sur.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"

#include <unordered_set>

namespace {

bool IsLayerSet(SheetSet set)
{
    return set == SheetSet::Board || set == SheetSet::Selection || set == SheetSet::Replaced;
}

// Closed-interval overlap on both axes, so rectangles that only share an edge or a corner count as
// touching; for example, a.right equal to b.left passes. The rectangle callers pass in is
// normalized first, so its left is not past its right and its top is not past its bottom.
bool Touches(const CDRect& a, const CDRect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Whether an item of the kind lies in or touches the rectangle (terminals by their bounds).
bool InRect(CItemBase* item, const CDRect& rect)
{
    // Parts and any other kind not listed fall to false, so this test never picks a part.
    // ToggleLayerInRect uses its own layer-aware part test instead.
    switch (item->GetKind()) {
    case KIND_TER:
        return Touches(item->GetBoundingRect(), rect);
    case KIND_LAND:
        return static_cast<CLand*>(item)->CheckPoint(rect) != 0;
    case KIND_LINE:
        return static_cast<CLine*>(item)->CheckPoint(rect);
    case KIND_ARC:
        return static_cast<CArc*>(item)->CheckPoint(rect);
    case KIND_SUR:
        return static_cast<CSur*>(item)->CheckPoint(rect) != 0;
    case KIND_HOLE:
        return static_cast<CHole*>(item)->CheckPoint(rect) != 0;
    case KIND_TEXT:
        return static_cast<CText*>(item)->CheckPoint(rect) != 0;
    case KIND_VIA:
        return static_cast<CVia*>(item)->CheckPoint(rect) != 0;
    default:
        return false;
    }
}

// Moves the items of a kind that the test picks from one sheet to another, in list order: a copy
// goes into the target (prepare runs on the source item first), the item itself leaves the
// source. The moved copies are handed to stored.
template <class Pick, class Prepare, class Stored>
void MoveWhere(CSheet& from, CSheet& to, int kind, Pick pick, Prepare prepare, Stored stored)
{
    // here keeps the item's position before GetNextItem moves pos on to the next one. Deleting at
    // here therefore leaves the walk able to continue.
    for (POSITION pos = from.GetFirstItemPos(kind); pos;) {
        const POSITION here = pos;
        CItemBase* item = from.GetNextItem(kind, pos);
        if (!pick(item))
            continue;
        prepare(item);
        if (CItemBase* copy = to.StoreCopy(*item))
            stored(copy);
        // The source item is removed whether or not StoreCopy returned a copy; stored only sees
        // copies that were actually made.
        from.DeleteItemAt(kind, here);
    }
}

// Plain move with no preparation of the source item and no follow-up on the copies.
template <class Pick> void MoveWhere(CSheet& from, CSheet& to, int kind, Pick pick)
{
    MoveWhere(
        from, to, kind, pick, [](CItemBase*) {}, [](CItemBase*) {});
}

// The sheet's items made a copy of another's, the sheet keeping its own role.
void CopyItems(CSheet& target, CSheet& source)
{
    // Emptying first makes the target an exact copy rather than a union, since += only appends.
    target.DeleteContents();
    target += source;
}

// Brings stale bounds up to date (an aperture of -1 becomes 0 on the way) and gives the bounds.
CDRect FreshBounds(CItemBase* item)
{
    return item->GetBoundingRect();
}

} // namespace

// LAYER_MAX names the shared via/part sheet of a set, and 0..LAYER_MAX-1 index the per-layer
// arrays. Any other layer, or a set that is not Board, Selection or Replaced (SelectionViaParts,
// BoardViaParts, Discard), yields nullptr.
CSheet* CVELTADoc::GetSetSheet(SheetSet set, int layer)
{
    if (layer == LAYER_MAX) {
        switch (set) {
        case SheetSet::Board:
            return &GetBoard().ViaPartSheet();
        case SheetSet::Selection:
            return &GetBoard().SelectionViaPartSheet();
        case SheetSet::Replaced:
            return &GetBoard().ReplacedViaPartSheet();
        default:
            return nullptr;
        }
    }
    if (layer < 0 || layer >= LAYER_MAX)
        return nullptr;
    const auto index = static_cast<std::size_t>(layer);
    switch (set) {
    case SheetSet::Board:
        return &GetBoard().BoardSheets()[index];
    case SheetSet::Selection:
        return &GetBoard().SelectionSheets()[index];
    case SheetSet::Replaced:
        return &GetBoard().ReplacedSheets()[index];
    default:
        return nullptr;
    }
}

bool CVELTADoc::IsPartLayer(int layer) const
{
    // A layer counts as a part layer when it is either side of any part-layer record; an empty
    // stack gives false.
    for (const tagPARTLAYER& record : GetBoard().GetLayerStack().partLayers)
        if (record.layerA == layer || record.layerB == layer)
            return true;
    return false;
}

void CVELTADoc::EndEdit()
{
    // Returns the whole selection to the board and empties it: remove drops the moved items, and
    // all takes parts even when their bounds are null. The host's command end comes only after
    // that move.
    MoveSetItems(SheetSet::Selection, SheetSet::Board, true, true);
    if (m_pHost)
        m_pHost->EndCommand();
}

// ---------------------------------------------------------------------------------------------
// Selection by rectangle

int CVELTADoc::SelectInRect(CDRect rect)
{
    // Normalizing lets a rectangle dragged right-to-left or bottom-up still pass the edge tests.
    // The repaint area is reset because ToggleLayerInRect only widens it with |=.
    rect.NormalizeRect();
    m_repaintRect.SetRectEmpty();
    for (const auto& entry : GetBoard().GetEnableList())
        ToggleLayerInRect(rect, entry.second);
    // The result is the number of enabled layers walked, not a count of selected items.
    return static_cast<int>(GetBoard().GetEnableList().size());
}

// Toggles each item in the rectangle: selected ones go back to the board, unselected ones become
// selected, and Replaced is then synced to the new selection. Vias and parts are toggled only on
// the call for the current layer.
void CVELTADoc::ToggleLayerInRect(CDRect rect, int layer)
{
    CSheet* board = GetSetSheet(SheetSet::Board, layer);
    // The via/part sheet is never toggled as a layer of its own, only beside the current layer.
    if (!board || layer == LAYER_MAX)
        return;
    rect.NormalizeRect();
    CSheet& b = *board;
    CSheet& s = *GetSetSheet(SheetSet::Selection, layer);
    CSheet& r = *GetSetSheet(SheetSet::Replaced, layer);
    // What leaves the selection: layer items, and vias and parts (which keep their own layers).
    CSheet t(SHEET_WORK);
    CSheet v(SHEET_REPLACED_VIAPART);
    v.SetDocument(&GetBoard());
    v.SetLayerNo(LAYER_MAX);

    // Other layers' calls skip vias and parts entirely, so each via and part is toggled at most
    // once per SelectInRect.
    const bool current = layer == GetBoard().GetCurrentLayer();
    const bool vias = current && GetBoard().HasViaOnEnabled();
    auto inRect = [&rect](CItemBase* item) { return InRect(item, rect); };

    if (vias) {
        // Selected vias leave first and board vias are selected second, so a via selected here is
        // not sent straight back in the same pass.
        MoveWhere(GetBoard().SelectionViaPartSheet(), v, KIND_VIA, inRect);
        MoveWhere(GetBoard().ViaPartSheet(), GetBoard().SelectionViaPartSheet(), KIND_VIA, inRect);
    }
    // Per kind, the selection is emptied into t before the board fills the selection, for the same
    // reason as with vias. t only rejoins the board after the loop, so deselected items are never
    // reselected in this call.
    for (int kind : {KIND_TER, KIND_LAND, KIND_LINE, KIND_ARC, KIND_SUR, KIND_HOLE, KIND_TEXT}) {
        MoveWhere(s, t, kind, inRect);
        // Lines and arcs get the rectangle check set on the board item before it is copied, so the
        // copy carries it. Surfaces get theirs on the copy after storing.
        auto prepare = [&rect, kind](CItemBase* item) {
            if (kind == KIND_LINE)
                static_cast<CLine*>(item)->SetCheck(rect);
            else if (kind == KIND_ARC)
                static_cast<CArc*>(item)->SetCheck(rect);
        };
        auto stored = [&rect, kind](CItemBase* copy) {
            if (kind == KIND_SUR)
                static_cast<CSur*>(copy)->SetCheck(rect);
        };
        MoveWhere(b, s, kind, inRect, prepare, stored);
    }
    // Parts also need the layer to appear in a part-layer record, and the test checks the part
    // against this layer only.
    const bool parts = current && GetBoard().HasPartOnEnabled() && IsPartLayer(layer);
    if (parts) {
        auto partIn = [&rect, layer](CItemBase* item) {
            return static_cast<CPart*>(item)->CheckPoint(rect, layer) != 0;
        };
        MoveWhere(GetBoard().SelectionViaPartSheet(), v, KIND_PART, partIn);
        MoveWhere(GetBoard().ViaPartSheet(), GetBoard().SelectionViaPartSheet(), KIND_PART, partIn);
        // The cached part list is cleared after parts change sheets, as the other movers here do.
        GetBoard().GetPartList().clear();
    }

    // Deselected items return to the board only now, after every kind has been processed.
    b += t;
    // Replaced now mirrors this layer's selection, so IsSelectionUnchanged reports no change right
    // after a toggle.
    CopyItems(r, s);
    // v is merged back even when empty, and Replaced's via/part sheet is resynced, whenever vias
    // or parts are enabled on the current layer.
    if (current && (GetBoard().HasViaOnEnabled() || GetBoard().HasPartOnEnabled())) {
        GetBoard().ViaPartSheet() += v;
        CopyItems(GetBoard().ReplacedViaPartSheet(), GetBoard().SelectionViaPartSheet());
    }

    // Repaint what left the selection, then what is selected now where that differs.
    m_repaintRect |= v.GetBoundingRect();
    m_repaintRect |= t.GetBoundingRect();
    // The first repaint covers only the area that left the selection; it is skipped when nothing
    // left.
    if (!m_repaintRect.IsRectNull() && m_pHost)
        m_pHost->UpdateAllViews(UpdateHint::RepaintArea, &m_repaintRect, nullptr);
    CDRect selected = s.GetBoundingRect();
    if (current)
        selected |= GetBoard().SelectionViaPartSheet().GetBoundingRect();
    // The selected area is repainted separately only when it differs from the area already sent.
    // For example, if nothing left and the selection now covers R, the first repaint is skipped
    // and the union R is sent here.
    if (selected != m_repaintRect) {
        m_repaintRect |= selected;
        if (m_pHost)
            m_pHost->UpdateAllViews(UpdateHint::RepaintArea, &m_repaintRect, nullptr);
    }
}

// Selection only, never a toggle: parts by their texts on the layer, lines and arcs by their name
// texts, and free text items that touch the rectangle. Replaced is synced per layer, and one
// repaint of the union follows at the end.
void CVELTADoc::SelectTextsInRect(CDRect rect)
{
    rect.NormalizeRect();
    m_repaintRect.SetRectEmpty();
    for (const auto& entry : GetBoard().GetEnableList()) {
        const int layer = entry.second;
        CSheet& b = *GetSetSheet(SheetSet::Board, layer);
        CSheet& s = *GetSetSheet(SheetSet::Selection, layer);
        CSheet& r = *GetSetSheet(SheetSet::Replaced, layer);
        // The shared via/part sheet is searched once, on the pass for the current layer.
        if (layer == GetBoard().GetCurrentLayer()) {
            MoveWhere(GetBoard().ViaPartSheet(), GetBoard().SelectionViaPartSheet(), KIND_PART,
                      [&](CItemBase* item) {
                          std::vector<CText*> texts;
                          // A part is picked as soon as any of its texts on this layer touches the
                          // rectangle; a part with no texts there stays on the board.
                          static_cast<CPart*>(item)->GetTextList(&texts, layer);
                          for (CText* text : texts)
                              if (text->CheckPoint(rect))
                                  return true;
                          return false;
                      });
            CopyItems(GetBoard().ReplacedViaPartSheet(), GetBoard().SelectionViaPartSheet());
            m_repaintRect |= GetBoard().SelectionViaPartSheet().GetBoundingRect();
        }
        MoveWhere(b, s, KIND_LINE, [&](CItemBase* item) {
            CLine* line = static_cast<CLine*>(item);
            // The name text is only tested when the line has a name.
            return !line->IsNameEmpty() && line->GetNameText()->CheckPoint(rect);
        });
        MoveWhere(b, s, KIND_ARC, [&](CItemBase* item) {
            CArc* arc = static_cast<CArc*>(item);
            return !arc->IsNameEmpty() && arc->GetNameText()->CheckPoint(rect);
        });
        MoveWhere(b, s, KIND_TEXT,
                  [&](CItemBase* item) { return static_cast<CText*>(item)->CheckPoint(rect) != 0; });
        CopyItems(r, s);
        m_repaintRect |= s.GetBoundingRect();
    }
    if (!m_repaintRect.IsRectNull() && m_pHost)
        m_pHost->UpdateAllViews(UpdateHint::RepaintArea, &m_repaintRect, nullptr);
}

namespace {

// Moves the item equal to the given one from a selection sheet back to its board sheet.
int DeselectEqual(CSheet& selection, CSheet& board, CItemBase& item, DocumentHost* host)
{
    // Looks up the stored item equal to the given one using the kind's registered equality. The
    // search stops at the first match, and with no registered ops or no equal function nothing
    // matches and 0 is returned.
    CItemBase* stored = nullptr;
    const int kind = item.GetKind();
    for (POSITION pos = selection.GetFirstItemPos(kind); pos && !stored;) {
        CItemBase* candidate = selection.GetNextItem(kind, pos);
        const SheetKindOps* ops = FindSheetKind(kind);
        if (ops && ops->equal && ops->equal(*candidate, item))
            stored = candidate;
    }
    if (!stored)
        return 0;
    // The board copy is made and repainted before the selection loses its item. The result is
    // whatever DeleteEqualItem reports for the given item.
    CItemBase* copy = board.StoreCopy(*stored);
    if (host && copy)
        host->UpdateAllViews(UpdateHint::RepaintItem, nullptr, copy);
    return selection.DeleteEqualItem(item);
}

} // namespace

// Items arrive by value; only equality with the stored selection item matters. Only the line
// variant returns the removal result; the others drop it.
int CVELTADoc::DeselectLine(CLine line)
{
    return DeselectEqual(*GetBoard().GetCurrentSelectionSheet(), *GetBoard().GetCurrentBoardSheet(), line,
                         m_pHost);
}

void CVELTADoc::DeselectArc(CArc arc)
{
    DeselectEqual(*GetBoard().GetCurrentSelectionSheet(), *GetBoard().GetCurrentBoardSheet(), arc, m_pHost);
}

void CVELTADoc::DeselectText(CText text)
{
    DeselectEqual(*GetBoard().GetCurrentSelectionSheet(), *GetBoard().GetCurrentBoardSheet(), text, m_pHost);
}

void CVELTADoc::DeselectSur(CSur sur)
{
    DeselectEqual(*GetBoard().GetCurrentSelectionSheet(), *GetBoard().GetCurrentBoardSheet(), sur, m_pHost);
}

void CVELTADoc::DeselectPart(CPart part)
{
    // The part list is cleared only when a part actually left the selection.
    if (DeselectEqual(GetBoard().SelectionViaPartSheet(), GetBoard().ViaPartSheet(), part, m_pHost))
        GetBoard().GetPartList().clear();
}

// ---------------------------------------------------------------------------------------------
// Moves between the sets

void CVELTADoc::MoveAllSheets(SheetSet from, SheetSet to)
{
    // Unlike MoveSetItems, this walks every layer, enabled or not, and the via/part sheet at
    // LAYER_MAX, and it always empties the source.
    if (!IsLayerSet(from) || !IsLayerSet(to) || from == to)
        return;
    for (int layer = 0; layer <= LAYER_MAX; ++layer) {
        CSheet& source = *GetSetSheet(from, layer);
        CSheet& target = *GetSetSheet(to, layer);
        if (source.IsEmpty())
            continue;
        target += source;
        if (m_pHost)
            m_pHost->UpdateAllViews(UpdateHint::RepaintItem, nullptr, &source);
        source.DeleteContents();
    }
    // Part bounds are reset on all three via/part sheets after the bulk move.
    GetBoard().ViaPartSheet().ResetPartBoundRect();
    GetBoard().SelectionViaPartSheet().ResetPartBoundRect();
    GetBoard().ReplacedViaPartSheet().ResetPartBoundRect();
    GetBoard().GetPartList().clear();
}

// Collects the moved area into m_repaintRect for the caller to send. Parts move only when parts
// are enabled and vias only when vias are enabled; remove false leaves the source as it was,
// making this a copy.
void CVELTADoc::MoveViaPartItems(CSheet& from, CSheet& to, bool remove, bool all)
{
    if (&from == &to)
        return;
    if (GetBoard().HasPartOnEnabled()) {
        // Part bounds are recomputed before reading them. With all false, a part whose bounds come
        // out null stays behind.
        from.ResetPartBoundRect();
        bool moved = false;
        for (POSITION pos = from.GetFirstPartPos(); pos;) {
            const POSITION here = pos;
            CPart* part = from.GetNextPart(pos);
            const CDRect bounds = part->GetBoundingRect();
            if (!all && bounds.IsRectNull())
                continue;
            m_repaintRect |= bounds;
            to.NewPart(*part);
            moved = true;
            if (remove)
                from.DeleteItemAt(KIND_PART, here);
        }
        if (moved)
            GetBoard().GetPartList().clear();
    }
    if (GetBoard().HasViaOnEnabled()) {
        // Vias have no bounds filter: every via in the source moves.
        for (POSITION pos = from.GetFirstViaPos(); pos;) {
            const POSITION here = pos;
            CVia* via = from.GetNextVia(pos);
            m_repaintRect |= FreshBounds(via);
            to.NewVia(*via);
            if (remove)
                from.DeleteItemAt(KIND_VIA, here);
        }
    }
}

bool CVELTADoc::MoveSetItems(SheetSet from, SheetSet to, bool remove, bool all)
{
    // Enabled layers are moved one by one, and each layer's area is repainted at once.
    // m_repaintRect is overwritten per layer, not accumulated.
    if (IsLayerSet(from) && IsLayerSet(to) && from != to) {
        for (const auto& entry : GetBoard().GetEnableList()) {
            CSheet& source = *GetSetSheet(from, entry.second);
            if (source.IsEmpty())
                continue;
            m_repaintRect = source.GetBoundingRect();
            *GetSetSheet(to, entry.second) += source;
            if (remove)
                source.DeleteContents();
            if (m_pHost)
                m_pHost->UpdateAllViews(UpdateHint::RepaintArea, &m_repaintRect, nullptr);
        }
    }
    m_repaintRect.SetRectEmpty();
    // SelectionViaParts and BoardViaParts name the via/part sheets alone. Such a set fails
    // IsLayerSet, so the layer loop above did nothing and only vias and parts move, for example
    // from SelectionViaParts to Board.
    CSheet* source = from == SheetSet::SelectionViaParts ? &GetBoard().SelectionViaPartSheet()
                     : IsLayerSet(from)                  ? GetSetSheet(from, LAYER_MAX)
                                                         : nullptr;
    CSheet* target = to == SheetSet::BoardViaParts ? &GetBoard().ViaPartSheet()
                     : IsLayerSet(to)              ? GetSetSheet(to, LAYER_MAX)
                                                   : nullptr;
    if (source && target)
        MoveViaPartItems(*source, *target, remove, all);
    // The result is true when no via or part area was collected, that is when nothing moved
    // between the via/part sheets or everything that moved had null bounds. Per-layer moves do not
    // affect it.
    const bool unchanged = m_repaintRect.IsRectNull() != 0;
    if (!unchanged && m_pHost)
        m_pHost->UpdateAllViews(UpdateHint::RepaintArea, &m_repaintRect, nullptr);
    return unchanged;
}

// Moves every enabled layer except the current one, then always the whole via/part sheet,
// regardless of whether vias or parts are enabled.
void CVELTADoc::MoveSetItemsOtherLayers(SheetSet from, SheetSet to, bool remove)
{
    if (!IsLayerSet(from) || !IsLayerSet(to) || from == to)
        return;
    for (const auto& entry : GetBoard().GetEnableList()) {
        if (entry.second == GetBoard().GetCurrentLayer())
            continue;
        CSheet& source = *GetSetSheet(from, entry.second);
        if (source.IsEmpty())
            continue;
        *GetSetSheet(to, entry.second) += source;
        if (m_pHost)
            m_pHost->UpdateAllViews(UpdateHint::RepaintItem, nullptr, &source);
        if (remove)
            source.DeleteContents();
    }
    CSheet& source = *GetSetSheet(from, LAYER_MAX);
    *GetSetSheet(to, LAYER_MAX) += source;
    if (m_pHost)
        m_pHost->UpdateAllViews(UpdateHint::RepaintItem, nullptr, &source);
    if (remove)
        source.DeleteContents();
    GetBoard().ViaPartSheet().ResetPartBoundRect();
    GetBoard().SelectionViaPartSheet().ResetPartBoundRect();
    GetBoard().GetPartList().clear();
}

// With to null, items are only measured into covered and, if remove is set, deleted; that is how
// Discard drops items. covered is widened, never reset, so the caller can gather several kinds
// into it.
void CVELTADoc::MoveItemsOfKind(CSheet& from, CSheet* to, int kind, bool remove, CDRect& covered)
{
    for (POSITION pos = from.GetFirstItemPos(kind); pos;) {
        const POSITION here = pos;
        CItemBase* item = from.GetNextItem(kind, pos);
        covered |= FreshBounds(item);
        if (to)
            to->StoreCopy(*item);
        if (remove)
            from.DeleteItemAt(kind, here);
    }
}

// skipMask is tested bitwise against each kind value, so a set bit leaves that kind where it is.
// Only the current layer and the via/part sheet are involved.
void CVELTADoc::MoveLayerItems(int skipMask, SheetSet from, SheetSet to, bool remove)
{
    CSheet* source = GetSetSheet(from, GetBoard().GetCurrentLayer());
    CSheet* sourceViaParts = GetSetSheet(from, LAYER_MAX);
    CSheet* target = to == SheetSet::Discard ? nullptr : GetSetSheet(to, GetBoard().GetCurrentLayer());
    CSheet* targetViaParts = to == SheetSet::Discard ? nullptr : GetSetSheet(to, LAYER_MAX);
    // Discard needs no target. A source equal to the target, or a set with no sheets, does
    // nothing.
    if (!source || (to != SheetSet::Discard && !target) || source == target)
        return;
    CDRect covered;
    for (int kind : {KIND_LINE, KIND_LAND, KIND_ARC, KIND_TEXT, KIND_HOLE, KIND_SUR, KIND_TER})
        if (!(skipMask & kind))
            MoveItemsOfKind(*source, target, kind, remove, covered);
    for (int kind : {KIND_PART, KIND_VIA})
        if (!(skipMask & kind))
            MoveItemsOfKind(*sourceViaParts, targetViaParts, kind, remove, covered);
    if (!(skipMask & KIND_PART))
        GetBoard().GetPartList().clear();
    // The repaint area is replaced by what this call covered, so MoveLayerItemsInFrame can build
    // on it.
    m_repaintRect = covered;
    if (!m_repaintRect.IsRectNull() && m_pHost)
        m_pHost->UpdateAllViews(UpdateHint::RepaintArea, &m_repaintRect, nullptr);
}

void CVELTADoc::MoveLayerItemsInFrame(SheetSet from, SheetSet to, bool remove)
{
    // Every kind but lines and arcs moves in full first; lines and arcs are filtered by FrameCheck
    // below.
    MoveLayerItems(KIND_LINE | KIND_ARC, from, to, remove);
    CSheet* source = GetSetSheet(from, GetBoard().GetCurrentLayer());
    CSheet* target = to == SheetSet::Discard ? nullptr : GetSetSheet(to, GetBoard().GetCurrentLayer());
    if (!source || (to != SheetSet::Discard && !target) || source == target)
        return;
    // FrameCheck runs before the pass so that CheckSelect reads its result. Marked lines and arcs
    // stay in the source; unmarked ones move with their check cleared on the copy.
    source->FrameCheck(nullptr, 0, nullptr, nullptr);
    // Starting from the area the first move covered makes the final repaint span both passes.
    CDRect covered = m_repaintRect;
    for (int kind : {KIND_LINE, KIND_ARC}) {
        for (POSITION pos = source->GetFirstItemPos(kind); pos;) {
            const POSITION here = pos;
            CItemBase* item = source->GetNextItem(kind, pos);
            const bool marked = kind == KIND_LINE ? static_cast<CLine*>(item)->CheckSelect()
                                                  : static_cast<CArc*>(item)->CheckSelect();
            if (marked)
                continue;
            covered |= FreshBounds(item);
            if (target) {
                CItemBase* copy = target->StoreCopy(*item);
                if (copy && kind == KIND_LINE)
                    static_cast<CLine*>(copy)->SetCheck(false);
                else if (copy)
                    static_cast<CArc*>(copy)->SetCheck(false);
            }
            if (remove)
                source->DeleteItemAt(kind, here);
        }
    }
    m_repaintRect = covered;
    if (!m_repaintRect.IsRectNull() && m_pHost)
        m_pHost->UpdateAllViews(UpdateHint::RepaintArea, &m_repaintRect, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Transforms, tests and counts of the selection

void CVELTADoc::OffsetSelection(const CDPoint& offset, int mode, bool allLayers)
{
    // allLayers reaches every selection sheet, including hidden layers; otherwise only displayed
    // layers move. The via/part selection always moves, with mode 1 whatever mode was given.
    if (allLayers) {
        for (CSheet& sheet : GetBoard().SelectionSheets())
            sheet.OffsetItem(offset, mode);
    } else {
        for (const auto& entry : GetBoard().GetDisplayList())
            GetBoard().SelectionSheets()[static_cast<std::size_t>(entry.second)].OffsetItem(offset, mode);
    }
    GetBoard().SelectionViaPartSheet().OffsetItem(offset, 1);
}

void CVELTADoc::OffsetSelectionAttr(const CDPoint& offset)
{
    // Only enabled layers and the via/part selection get their attributes offset.
    for (const auto& entry : GetBoard().GetEnableList())
        GetBoard().SelectionSheets()[static_cast<std::size_t>(entry.second)].OffsetAttr(offset);
    GetBoard().SelectionViaPartSheet().OffsetAttr(offset);
}

void CVELTADoc::ScaleSelection(const CDPoint& base, const CDSize& factors)
{
    // With no pending area, the selection's current extent is used. The repaint goes out before
    // scaling, so it covers where the items were.
    if (m_repaintRect.IsRectNull())
        m_repaintRect = GetItemsRect(SheetSet::Selection);
    if (m_pHost)
        m_pHost->UpdateAllViews(UpdateHint::RepaintArea, &m_repaintRect, nullptr);
    for (const auto& entry : GetBoard().GetEnableList())
        GetBoard().SelectionSheets()[static_cast<std::size_t>(entry.second)].ScaleItem(base, factors);
    GetBoard().SelectionViaPartSheet().ScaleItem(base, factors);
}

// Any surface on an enabled layer with type bit 0x2000 makes the result true even when checkMarks
// is false. Line and arc edge marks are consulted only when checkMarks is set.
bool CVELTADoc::IsSelectionMarked(bool checkMarks)
{
    for (const auto& entry : GetBoard().GetEnableList()) {
        CSheet& sheet = GetBoard().SelectionSheets()[static_cast<std::size_t>(entry.second)];
        for (POSITION pos = sheet.GetFirstSurPos(); pos;)
            if (sheet.GetNextSur(pos)->GetType() & 0x2000)
                return true;
        if (!checkMarks)
            continue;
        for (POSITION pos = sheet.GetFirstLinePos(); pos;)
            if (sheet.GetNextLine(pos)->CheckEdge())
                return true;
        for (POSITION pos = sheet.GetFirstArcPos(); pos;)
            if (sheet.GetNextArc(pos)->CheckEdge())
                return true;
    }
    return false;
}

int CVELTADoc::CountItems(SheetSet set, int commandId)
{
    // Any set other than Selection counts the board. Every layer counts, enabled or not, plus the
    // via/part sheet at LAYER_MAX.
    const SheetSet which = set == SheetSet::Selection ? SheetSet::Selection : SheetSet::Board;
    int count = 0;
    for (int layer = 0; layer <= LAYER_MAX; ++layer)
        count += GetSetSheet(which, layer)->GetCount(commandId);
    return count;
}

int CVELTADoc::CountLayerItems(int layer, int commandId)
{
    // Only per-layer indices count; LAYER_MAX and out-of-range values give 0.
    if (layer < 0 || layer >= LAYER_MAX)
        return 0;
    const auto index = static_cast<std::size_t>(layer);
    // Board plus selection on the layer, and the parts both via/part sheets place on it. Replaced
    // items are not counted.
    return GetBoard().BoardSheets()[index].GetCount(commandId) +
           GetBoard().SelectionSheets()[index].GetCount(commandId) +
           GetBoard().ViaPartSheet().GetPartLayerCount(layer, commandId) +
           GetBoard().SelectionViaPartSheet().GetPartLayerCount(layer, commandId);
}

// The selection tests look at every layer, shown or not: an item selected on a layer that was
// hidden afterwards is still off the board.
bool CVELTADoc::IsSelectionEmpty()
{
    for (const CSheet& sheet : GetBoard().SelectionSheets())
        if (!sheet.IsEmpty())
            return false;
    // The via/part selection counts too; all sheets empty gives true.
    return GetBoard().SelectionViaPartSheet().IsEmpty();
}

bool CVELTADoc::IsSelectionUnchanged()
{
    // True only when each layer's selection and the via/part selection equal their Replaced
    // copies. Those copies are synced by ToggleLayerInRect, SelectTextsInRect and SelectItemWith.
    for (std::size_t index = 0; index < GetBoard().SelectionSheets().size(); ++index)
        if (!(GetBoard().SelectionSheets()[index] == GetBoard().ReplacedSheets()[index]))
            return false;
    return (GetBoard().SelectionViaPartSheet() == GetBoard().ReplacedViaPartSheet()) != 0;
}

CDRect CVELTADoc::GetItemsRect(SheetSet set)
{
    // As in CountItems, any set but Selection means the board.
    const SheetSet which = set == SheetSet::Selection ? SheetSet::Selection : SheetSet::Board;
    CDRect rect;
    for (const auto& entry : GetBoard().GetDisplayList()) {
        CSheet& sheet = *GetSetSheet(which, entry.second);
        // Empty sheets add nothing to the union. Only displayed layers are measured, but the
        // via/part sheet always is.
        if (!sheet.IsEmpty())
            rect |= sheet.GetBoundingRect();
    }
    CSheet& viaParts = *GetSetSheet(which, LAYER_MAX);
    if (!viaParts.IsEmpty())
        rect |= viaParts.GetBoundingRect();
    return rect;
}

template <class Op>
static void ForDisplayedSelection(CVELTADoc& doc, const std::vector<std::pair<int, int>>& list, Op op)
{
    // The via/part selection is visited exactly once, after all displayed layers.
    for (const auto& entry : list)
        op(*doc.GetBoard().GetSelectionSheet(entry.second));
    op(*doc.GetBoard().GetSelectionSheet(LAYER_MAX));
}

void CVELTADoc::RotateSelection(const CDPoint& centre, double angle)
{
    // Rotations and mirrors reach only displayed layers' selections and the via/part selection.
    // Hidden layers' selected items stay untransformed, unlike OffsetSelection with allLayers.
    ForDisplayedSelection(*this, GetBoard().GetDisplayList(),
                          [&](CSheet& sheet) { sheet.Rotate(centre, angle); });
}

void CVELTADoc::RotateSelectionText(const CDPoint& centre, double angle)
{
    ForDisplayedSelection(*this, GetBoard().GetDisplayList(),
                          [&](CSheet& sheet) { sheet.RotateText(centre, angle); });
}

void CVELTADoc::MirrorSelectionX(double axis)
{
    ForDisplayedSelection(*this, GetBoard().GetDisplayList(), [&](CSheet& sheet) { sheet.MirrorX(axis); });
}

void CVELTADoc::MirrorSelectionY(double axis)
{
    ForDisplayedSelection(*this, GetBoard().GetDisplayList(), [&](CSheet& sheet) { sheet.MirrorY(axis); });
}

// The Text variants call the sheet's text-specific mirror with the same axis; otherwise they
// follow the same displayed-layer walk.
void CVELTADoc::MirrorSelectionXText(double axis)
{
    ForDisplayedSelection(*this, GetBoard().GetDisplayList(),
                          [&](CSheet& sheet) { sheet.MirrorXText(axis); });
}

void CVELTADoc::MirrorSelectionYText(double axis)
{
    ForDisplayedSelection(*this, GetBoard().GetDisplayList(),
                          [&](CSheet& sheet) { sheet.MirrorYText(axis); });
}

void CVELTADoc::MirrorPrintSheet(CSheet* sheet)
{
    // Does nothing unless the third print flag is nonzero.
    if (!sheet || GetBoard().Values().print.b[2] == 0)
        return;
    tagLAYER* record = sheet->GetLayerPoint();
    // Toggles the layer record's mirror flag: any nonzero value becomes 0 and 0 becomes 1, so two
    // calls restore a 0 or 1 flag. The sheet is then mirrored about axis 0.
    record->mirror = record->mirror ? 0 : 1;
    sheet->SetCheck(false);
    sheet->MirrorX(0.0);
}

void CVELTADoc::SetSelectionCheck()
{
    // Only displayed layers are checked; the via/part selection is not touched.
    for (const auto& entry : GetBoard().GetDisplayList())
        GetBoard().SelectionSheets()[static_cast<std::size_t>(entry.second)].SetCheck(true);
}

// ---------------------------------------------------------------------------------------------
// Single items and chains

CItemBase* CVELTADoc::SelectItem(CItemBase* item, int layer)
{
    return SelectItemWith(item, layer, nullptr);
}

CItemBase* CVELTADoc::SelectItemWith(CItemBase* item, int layer, ItemFinder* boardFinder)
{
    // A layer of -1 means the current layer. A layer with no board sheet, such as an out-of-range
    // one, leaves everything unchanged and returns nullptr.
    if (!item)
        return nullptr;
    if (layer == -1)
        layer = GetBoard().GetCurrentLayer();
    CSheet* board = GetSetSheet(SheetSet::Board, layer);
    if (!board)
        return nullptr;
    // When nothing is selected, the Replaced sets start afresh, so after this call they hold
    // exactly the new selection.
    if (IsSelectionEmpty()) {
        for (CSheet& sheet : GetBoard().ReplacedSheets())
            sheet.DeleteContents();
        GetBoard().ReplacedViaPartSheet().DeleteContents();
    }
    // The copy goes into both Selection and Replaced. The returned pointer is the selection's
    // copy, and callers should use it instead of the item they passed in.
    CItemBase* copy = GetSetSheet(SheetSet::Selection, layer)->StoreCopy(*item);
    GetSetSheet(SheetSet::Replaced, layer)->StoreCopy(*item);
    if (m_pHost)
        m_pHost->UpdateAllViews(UpdateHint::RepaintItem, nullptr, copy);
    // The item handed in is usually the board's own: it is freed here and not touched after.
    if (boardFinder)
        boardFinder->Delete(item);
    else
        board->DeleteEqualItem(*item);
    // Selecting on the via/part sheet changes the parts on the board, so the part list is dropped.
    if (layer == LAYER_MAX)
        GetBoard().GetPartList().clear();
    return copy;
}

void CVELTADoc::DeselectItem(CItemBase* item, int layer)
{
    DeselectItemWith(item, layer, nullptr, nullptr);
}

// The item itself is added to the board. Its Replaced counterpart is removed by equality through
// repFinder when given, or by DeleteItem otherwise. The repaint happens once the item is on the
// board and before it leaves the selection.
void CVELTADoc::DeselectItemWith(CItemBase* item, int layer, ItemFinder* selFinder, ItemFinder* repFinder)
{
    if (!item)
        return;
    if (layer == -1)
        layer = GetBoard().GetCurrentLayer();
    CSheet* board = GetSetSheet(SheetSet::Board, layer);
    if (!board)
        return;
    board->AddItem(item);
    CSheet& replaced = *GetSetSheet(SheetSet::Replaced, layer);
    if (repFinder) {
        if (CItemBase* old = repFinder->FindEqual(*item))
            repFinder->Delete(old);
    } else {
        replaced.DeleteItem(item);
    }
    if (m_pHost)
        m_pHost->UpdateAllViews(UpdateHint::RepaintItem, nullptr, item);
    if (selFinder)
        selFinder->Delete(item);
    else
        GetSetSheet(SheetSet::Selection, layer)->DeleteItem(item);
    if (layer == LAYER_MAX)
        GetBoard().GetPartList().clear();
}

void CVELTADoc::DeleteSelectedItem(CItemBase* item)
{
    if (!item)
        return;
    // The repaint is sent while the item still exists, before deletion.
    if (m_pHost)
        m_pHost->UpdateAllViews(UpdateHint::RepaintItem, nullptr, item);
    const int kind = item->GetKind();
    // Vias and parts live in the via/part selection; everything else is taken from the current
    // layer's selection.
    if (kind == KIND_VIA || kind == KIND_PART) {
        GetBoard().SelectionViaPartSheet().DeleteItem(item);
        GetBoard().GetPartList().clear();
    } else {
        GetBoard().GetCurrentSelectionSheet()->DeleteItem(item);
    }
}

void CVELTADoc::ClearSheets(SheetSet set, bool allLayers)
{
    // Any set other than Board or Replaced clears the Selection. The via/part sheet is always
    // cleared, and DeleteContents returns the area cleared.
    const SheetSet which = (set == SheetSet::Board || set == SheetSet::Replaced) ? set : SheetSet::Selection;
    CDRect cleared = GetSetSheet(which, LAYER_MAX)->DeleteContents();
    // allLayers clears every layer; otherwise only enabled, non-empty layers are cleared.
    if (allLayers) {
        for (int layer = 0; layer < LAYER_MAX; ++layer)
            cleared |= GetSetSheet(which, layer)->DeleteContents();
    } else {
        for (const auto& entry : GetBoard().GetEnableList()) {
            CSheet& sheet = *GetSetSheet(which, entry.second);
            if (!sheet.IsEmpty())
                cleared |= sheet.DeleteContents();
        }
    }
    GetBoard().GetPartList().clear();
    // Only clearing the selection is repainted.
    if (which == SheetSet::Selection) {
        m_repaintRect = cleared;
        if (m_pHost)
            m_pHost->UpdateAllViews(UpdateHint::RepaintArea, &m_repaintRect, nullptr);
    }
}

namespace {

// One pending visit of a chain walk: a point on a layer.
struct ChainVisit
{
    CDPoint point;
    // A per-layer index, 0 to LAYER_MAX-1; cross-layer visits are added only when in that range.
    int layer;
};

} // namespace

// The walks visit in the order of a depth-first recursion (from the found item's start, then its
// end, then the cross layer) but keep their pending visits in a list, so a chain of any length
// takes no stack. Each sheet a walk searches gets one finder, built when first needed.
bool CVELTADoc::WalkChain(const CDPoint& point, int layer, bool followCross, bool select)
{
    // Select searches the board and moves hits into the selection; deselect searches the selection
    // and moves hits back. Each item found leaves the searched sheet through the same finder, so
    // it cannot be found again, and the walk ends when no pending point touches an end.
    if (layer < 0 || layer >= LAYER_MAX)
        return false;
    const SheetSet searched = select ? SheetSet::Board : SheetSet::Selection;
    std::vector<std::unique_ptr<ItemFinder>> finders(LAYER_MAX);
    std::vector<std::unique_ptr<ItemFinder>> replacedFinders(LAYER_MAX);
    auto finderOf = [this](std::vector<std::unique_ptr<ItemFinder>>& list, SheetSet set, int l,
                           ItemFinder::Mode mode) -> ItemFinder& {
        auto& finder = list[static_cast<std::size_t>(l)];
        // The ENDS finder indexes only lines and arcs. The EQUALITY finder over Replaced uses mask
        // 0x1FF.
        if (!finder)
            finder = std::make_unique<ItemFinder>(
                *GetSetSheet(set, l), mode == ItemFinder::ENDS ? KIND_LINE | KIND_ARC : 0x1FF, mode);
        return *finder;
    };
    bool found = false;
    bool first = true;
    std::vector<ChainVisit> work{{point, layer}};
    while (!work.empty()) {
        const ChainVisit visit = work.back();
        work.pop_back();
        ItemFinder& finder = finderOf(finders, searched, visit.layer, ItemFinder::ENDS);
        CItemBase* item = finder.FindEnd(visit.point);
        // The result reports only whether the starting point hit something; later visits do not
        // change it.
        if (first)
            found = item != nullptr;
        first = false;
        if (!item)
            continue;
        CDPoint start, end;
        if (item->GetKind() == KIND_LINE) {
            CLine* line = static_cast<CLine*>(item);
            if (select)
                line->SetCheck(3, true);
            start = line->GetStartPoint();
            end = line->GetEndPoint();
        } else {
            CArc* arc = static_cast<CArc*>(item);
            if (select)
                arc->SetCheck(3, true);
            start = arc->GetStartPoint();
            end = arc->GetEndPoint();
        }
        // Passing the walk's own finder makes it do the removal, keeping its index in step for the
        // next FindEnd.
        if (select)
            SelectItemWith(item, visit.layer, &finder);
        else
            DeselectItemWith(
                item, visit.layer, &finder,
                &finderOf(replacedFinders, SheetSet::Replaced, visit.layer, ItemFinder::EQUALITY));
        const int cross = GetBoard().BoardSheets()[static_cast<std::size_t>(visit.layer)].GetCrossLayerNo();
        // The cross layer is followed only when it differs from this layer, is a valid per-layer
        // index and is enabled.
        const bool crossToo = followCross && cross != visit.layer && cross >= 0 && cross < LAYER_MAX &&
                              GetBoard().BoardSheets()[static_cast<std::size_t>(cross)].IsEnable();
        // The list is used last-in first-out, so visits run: start on this layer, end on this
        // layer, start on the cross layer, and, when deselecting only, end on the cross layer.
        if (crossToo && !select)
            work.push_back({end, cross});
        if (crossToo)
            work.push_back({start, cross});
        work.push_back({end, visit.layer});
        work.push_back({start, visit.layer});
    }
    return found;
}

bool CVELTADoc::SelectChain(const CDPoint& point, int layer, bool followCross)
{
    return WalkChain(point, layer, followCross, true);
}

bool CVELTADoc::DeselectChain(const CDPoint& point, int layer, bool followCross)
{
    return WalkChain(point, layer, followCross, false);
}

// ---------------------------------------------------------------------------------------------
// Cutter targets

void CVELTADoc::SelectCutterTargets(int flags)
{
    // Each line in the board's via/part sheet acts as a path. Current-layer board lines (flag 0x1)
    // and arcs (flag 0x8) crossing it are copied into the current selection, and the board keeps
    // its own items.
    const auto current = static_cast<std::size_t>(GetBoard().GetCurrentLayer());
    CSheet& board = GetBoard().BoardSheets()[current];
    CSheet& selection = GetBoard().SelectionSheets()[current];
    // taken stops a board item crossed by several paths from being copied more than once; the
    // first path to reach it wins.
    std::unordered_set<const CItemBase*> taken;
    for (POSITION p = GetBoard().ViaPartSheet().GetFirstLinePos(); p;) {
        CLine* path = GetBoard().ViaPartSheet().GetNextLine(p);
        if (flags & 0x1) {
            CSheet scratch(SHEET_WORK);
            for (POSITION pos = board.GetFirstLinePos(); pos;) {
                CLine* line = board.GetNextLine(pos);
                if (taken.count(line))
                    continue;
                CDPoint at;
                if (!line->CrossAPoint(*path, &at))
                    continue;
                taken.insert(line);
                CLine* copy = scratch.NewLine(*line);
                // Zero-length copies get no ratio set.
                if (copy && copy->GetStartPoint() != copy->GetEndPoint())
                    copy->SetFxRatio(at);
            }
            // Line copies are ordered along the path before joining the selection.
            scratch.SortLinebyFxPoint(*path);
            selection += scratch;
        }
        if (flags & 0x8) {
            CSheet scratch(SHEET_WORK);
            for (POSITION pos = board.GetFirstArcPos(); pos;) {
                CArc* arc = board.GetNextArc(pos);
                if (taken.count(arc))
                    continue;
                CDPoint at[2];
                const int crossings = path->CrossAPoint(*arc, at);
                // Bit 0x1 reports at[0] and bit 0x2 reports at[1], as the choice below reads them.
                // An arc with neither bit is skipped.
                if (!(crossings & 0x3))
                    continue;
                taken.insert(arc);
                // Of two crossings, the one nearer the path line's start.
                CDPoint chosen = (crossings & 0x1) ? at[0] : at[1];
                // With both crossings valid, the one nearer the path's start wins. For example,
                // with at[0] 5 units from the start and at[1] 2 units, at[1] is chosen.
                if ((crossings & 0x3) == 0x3 &&
                    path->GetStartPoint().GetLength(at[1]) < path->GetStartPoint().GetLength(at[0]))
                    chosen = at[1];
                if (CArc* copy = scratch.NewArc(*arc))
                    copy->SetFxRatio(chosen);
            }
            // Arc copies join the selection in board order, unsorted.
            selection += scratch;
        }
    }
    // The whole current-layer selection is repainted, including items selected before this call.
    m_repaintRect = selection.GetBoundingRect();
    if (!m_repaintRect.IsRectNull() && m_pHost)
        m_pHost->UpdateAllViews(UpdateHint::RepaintArea, &m_repaintRect, nullptr);
}
