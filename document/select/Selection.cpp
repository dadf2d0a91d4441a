// Selection by rectangle, the moves of items between the board, selection and replaced-items
// sets, chain selection, counts and transforms of the selection, and the cutter targets.

#include "document/select/Selection.h"

#include "document/DocumentState.h"
#include "document/board/Board.h"
#include "document/host/BoardViewsHost.h"
#include "document/host/InputToolHost.h"
#include "document/select/ItemFinder.h"
#include "document/select/ItemReturn.h"
#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/ItemVisit.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/PartComposer.h"
#include "model/items/Sur.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/sheet/ItemList.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetClean.h"
#include "model/sheet/SheetCutter.h"
#include "model/sheet/SheetItems.h"
#include "model/sheet/SheetKinds.h"
#include "model/sheet/SheetOrder.h"
#include "model/sheet/SheetTransform.h"
#include "platform/AddressHash.h"
#include "platform/FontRecord.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace {

// The class equality of texts leaves the font record out (undo and the clean-up match texts
// without it), but where the record is stored (stroke sizes and table entry, an own font) a
// change of it is a change the user made.
bool SameFontRecord(const CText& a, const CText& b)
{
    if (!((a.GetType() | b.GetType()) & TEXT_HAS_FONT_RECORD))
        return true;
    return *a.GetFont() == *b.GetFont();
}

// The texts of two sheets that compare equal, and those of their parts, pair by pair in list order
// (as the sheets were compared): the same font records.
bool SameFontRecords(CSheet& a, CSheet& b)
{
    for (POSITION p = a.GetFirstItemPos(KIND_TEXT), q = b.GetFirstItemPos(KIND_TEXT); p && q;)
        if (!SameFontRecord(*static_cast<CText*>(a.GetNextItem(KIND_TEXT, p)),
                            *static_cast<CText*>(b.GetNextItem(KIND_TEXT, q))))
            return false;
    for (POSITION p = a.GetFirstItemPos(KIND_PART), q = b.GetFirstItemPos(KIND_PART); p && q;) {
        CPart& x = *static_cast<CPart*>(a.GetNextItem(KIND_PART, p));
        CPart& y = *static_cast<CPart*>(b.GetNextItem(KIND_PART, q));
        for (POSITION s = x.GetFirstTextPos(), t = y.GetFirstTextPos(); s && t;)
            if (!SameFontRecord(*x.GetNextText(s), *y.GetNextText(t)))
                return false;
    }
    return true;
}

bool IsLayerSet(SheetSet set)
{
    return set == SheetSet::Board || set == SheetSet::Selection || set == SheetSet::Replaced;
}

bool Touches(const CDRect& a, const CDRect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Whether an item of the kind lies in or touches the rectangle (terminals by their bounds).
bool InRect(CItemBase* item, const CDRect& rect)
{
    return VisitItem(*item, Overloaded{
                                [&](CTer&) { return Touches(item->GetBoundingRect(), rect); },
                                [](CPart&) { return false; },
                                // Lands, lines, arcs, surfaces, holes, texts and vias by their own test.
                                [&](ItemClass auto& other) -> bool { return other.CheckPoint(rect) != 0; },
                            });
}

// Moves the items of a kind that the test picks from one sheet to another, in list order: a copy
// goes into the target (prepare runs on the source item first), the item itself leaves the source
// at once, or, when `later` is given, once the caller has made every copy (an item that leaves a
// board sheet frees its copper group, which clears the ids of the items the group reaches before
// they are copied). The moved copies are handed to stored.
template <class Taken, class Pick, class Prepare, class Stored>
void MoveWhere(CSheet& from, CSheet& to, int kind, Taken* later, Pick pick, Prepare prepare, Stored stored)
{
    for (POSITION pos = from.GetFirstItemPos(kind); pos;) {
        const POSITION here = pos;
        CItemBase* item = from.GetNextItem(kind, pos);
        if (!pick(item))
            continue;
        prepare(item);
        if (CItemBase* copy = to.StoreCopy(*item))
            stored(copy);
        if (later)
            later->push_back({&from, kind, here});
        else
            from.DeleteItemAt(kind, here);
    }
}

template <class Taken, class Pick> void MoveWhere(CSheet& from, CSheet& to, int kind, Taken* later, Pick pick)
{
    MoveWhere(
        from, to, kind, later, pick, [](CItemBase*) {}, [](CItemBase*) {});
}

// The sheet's items made a copy of another's, the sheet keeping its own role.
void CopyItems(CSheet& target, CSheet& source)
{
    target.DeleteContents();
    target += source;
}

// Brings stale bounds up to date (an aperture of -1 becomes 0 on the way) and gives the bounds.
CDRect FreshBounds(CItemBase* item)
{
    return item->GetBoundingRect();
}

// The ends marked for stretching of a sheet's lines, arcs and surface outlines, in list order:
// read off into `marks`, or (write) put back from `marks` from `at` on, onto items in the same order.
template <class T> void WalkItemEnds(T& item, std::vector<bool>& marks, std::size_t& at, bool write)
{
    if (!write) {
        marks.push_back(item.CheckStartEdge());
        marks.push_back(item.CheckEndEdge());
    } else if (at + 2 <= marks.size()) {
        item.SetCheck(1, marks[at]);
        item.SetCheck(2, marks[at + 1]);
        at += 2;
    }
}

void WalkMarks(CSur& sur, std::vector<bool>& marks, std::size_t& at, bool write)
{
    if (!write) {
        marks.push_back(sur.CheckEdge() != 0);
    } else if (at < marks.size()) {
        sur.ModifyType(marks[at++] ? SUR_EDGE : 0, SUR_EDGE);
    }
    for (POSITION pos = sur.GetFirstLinePos(); pos;)
        WalkItemEnds(*sur.GetNextLine(pos), marks, at, write);
    for (POSITION pos = sur.GetFirstArcPos(); pos;)
        WalkItemEnds(*sur.GetNextArc(pos), marks, at, write);
    for (POSITION pos = sur.GetFirstWndPos(); pos;)
        WalkMarks(*sur.GetNextWnd(pos), marks, at, write);
}

void WalkSheetMarks(CSheet& sheet, std::vector<bool>& marks, bool write)
{
    std::size_t at = 0;
    for (POSITION pos = sheet.GetFirstItemPos(KIND_LINE); pos;)
        WalkItemEnds(*static_cast<CLine*>(sheet.GetNextItem(KIND_LINE, pos)), marks, at, write);
    for (POSITION pos = sheet.GetFirstItemPos(KIND_ARC); pos;)
        WalkItemEnds(*static_cast<CArc*>(sheet.GetNextItem(KIND_ARC, pos)), marks, at, write);
    for (POSITION pos = sheet.GetFirstItemPos(KIND_SUR); pos;)
        WalkMarks(*static_cast<CSur*>(sheet.GetNextItem(KIND_SUR, pos)), marks, at, write);
}

} // namespace

CSheet* Selection::GetSetSheet(SheetSet set, int layer)
{
    if (layer == LAYER_MAX) {
        switch (set) {
        case SheetSet::Board:
            return m_board.GetBoardSheet(LAYER_MAX);
        case SheetSet::Selection:
            return m_board.GetSelectionSheet(LAYER_MAX);
        case SheetSet::Replaced:
            return m_board.GetReplacedSheet(LAYER_MAX);
        default:
            return nullptr;
        }
    }
    if (layer < 0 || layer >= LAYER_MAX)
        return nullptr;
    const auto index = static_cast<std::size_t>(layer);
    switch (set) {
    case SheetSet::Board:
        return m_board.GetBoardSheet(index);
    case SheetSet::Selection:
        return m_board.GetSelectionSheet(index);
    case SheetSet::Replaced:
        return m_board.GetReplacedSheet(index);
    default:
        return nullptr;
    }
}

bool Selection::IsPartLayer(int layer) const
{
    for (const tagPARTLAYER& record : m_board.GetLayerStack().partLayers)
        if (record.layerA == layer || record.layerB == layer)
            return true;
    return false;
}

void Selection::EndEdit()
{
    MoveSetItems(SheetSet::Selection, SheetSet::Board, true, true);
    if (m_inputTool.Get())
        m_inputTool.Get()->EndCommand();
}

void Selection::KeepAsRecorded()
{
    for (int layer = 0; layer <= LAYER_MAX; ++layer) {
        CSheet& selection = *GetSetSheet(SheetSet::Selection, layer);
        CSheet& replaced = *GetSetSheet(SheetSet::Replaced, layer);
        replaced.DeleteContents();
        for (int kind :
             {KIND_LINE, KIND_LAND, KIND_PART, KIND_ARC, KIND_VIA, KIND_TEXT, KIND_HOLE, KIND_SUR, KIND_TER})
            for (POSITION pos = selection.GetFirstItemPos(kind); pos;)
                selection.GetNextItem(kind, pos)->SetPlace(0);
        replaced += selection;
    }
}

void Selection::TakeBackAsTaken()
{
    for (int layer = 0; layer <= LAYER_MAX; ++layer)
        CopyItems(*GetSetSheet(SheetSet::Selection, layer), *GetSetSheet(SheetSet::Replaced, layer));
    m_board.DropPartListIfPartsMoved();
}

void Selection::TakeBackAsTakenKeepingMarks()
{
    // The selection equals the replaced items item by item in list order, marks aside (they are
    // the selection's own): they go over in the same order.
    for (int layer = 0; layer <= LAYER_MAX; ++layer) {
        CSheet& selection = *GetSetSheet(SheetSet::Selection, layer);
        std::vector<bool> marks;
        WalkSheetMarks(selection, marks, false);
        CopyItems(selection, *GetSetSheet(SheetSet::Replaced, layer));
        WalkSheetMarks(selection, marks, true);
    }
    m_board.DropPartListIfPartsMoved();
}

std::vector<Selection::StackedItem> Selection::TakeStacked()
{
    std::vector<StackedItem> taken;
    CSheet& selection = *m_board.GetSelectionSheet(LAYER_MAX);
    if (selection.IsEmpty())
        return taken;
    // As reading the board finds duplicates: vias by their equality, parts with their contents.
    // A few items dropped are each looked up through the board sheet's index, around a via's place
    // or a part's origin, which costs less than filing every via and part of a large board for them.
    CSheet& boardSheet = *m_board.GetBoardSheet(LAYER_MAX);
    constexpr int kFewDropped = 8;
    const bool few = selection.GetKindCount(KIND_VIA) + selection.GetKindCount(KIND_PART) <= kFewDropped;
    std::optional<ItemFinder> finder;
    if (!few)
        finder.emplace(boardSheet, KIND_VIA | KIND_PART, ItemFinder::EQUALITY);
    const auto onBoard = [&](CItemBase& item, const std::function<bool(const CItemBase&)>& accept) {
        if (finder)
            return finder->FindEqual(item, accept) != nullptr;
        const SheetKindOps* ops = FindSheetKind(item.GetKind());
        if (!ops || !ops->equal)
            return false;
        const auto equal = [&](const CItemBase& held) { return ops->equal(held, item) && accept(held); };
        bool found = false;
        if (VisitEqualityCandidates(boardSheet, item,
                                    [&](CItemBase* held) { return held && (found = equal(*held)); }))
            return found;
        for (POSITION pos = boardSheet.GetFirstItemPos(item.GetKind()); pos;)
            if (equal(*boardSheet.GetNextItem(item.GetKind(), pos)))
                return true;
        return false;
    };
    // Copies turned about a point may also land on each other (a run of copies turned half a turn
    // each time puts every other one in one place). The first of those stays: the selection's
    // items follow the board's in its list, and reading keeps the first of equal items.
    ItemFinder earlier(selection, KIND_VIA | KIND_PART, ItemFinder::EQUALITY);
    platform::AddressSet<const CItemBase*> kept;
    for (int kind : {KIND_VIA, KIND_PART}) {
        std::size_t index = 0;
        for (POSITION pos = selection.GetFirstItemPos(kind); pos; ++index) {
            const POSITION here = pos;
            CItemBase* item = selection.GetNextItem(kind, pos);
            const CPart* part = ItemAs<CPart>(item);
            const auto same = [part](const CItemBase& held) {
                return !part || static_cast<const CPart&>(held).Compare(*part) != 0;
            };
            const bool stacked = onBoard(*item, same) ||
                                 earlier.FindEqual(*item, [&kept, &same](const CItemBase& held) {
                                     return kept.count(&held) != 0 && same(held);
                                 }) != nullptr;
            if (!stacked) {
                kept.insert(item);
                continue;
            }
            taken.push_back({kind, index, FindSheetKind(kind)->copy(*item)});
            earlier.Forget(item);
            selection.DeleteItemAt(kind, here);
        }
    }
    if (!taken.empty()) {
        selection.ResetPartBoundRect();
        m_board.DropPartListIfPartsMoved();
    }
    return taken;
}

void Selection::PutBackStacked(std::vector<StackedItem>& items)
{
    if (items.empty())
        return;
    CSheet& selection = *m_board.GetSelectionSheet(LAYER_MAX);
    // Each kind's items in the order they were taken, so every index names a place already filled.
    for (StackedItem& stacked : items) {
        if (!selection.StoreItem(std::move(stacked.item)))
            continue;
        CItemList& list = *selection.ListOf(stacked.kind);
        POSITION before;
        if (stacked.index > 0) {
            before = list.GetHeadPosition();
            for (std::size_t i = 1; i < stacked.index && before; ++i)
                list.GetNext(before);
        }
        list.MoveAfter(list.GetTailPosition(), before);
    }
    items.clear();
    selection.InvalidateIndex();
    selection.ResetPartBoundRect();
    m_board.DropPartListIfPartsMoved();
}

// ---------------------------------------------------------------------------------------------
// Selection by rectangle

int Selection::SelectInRect(CDRect rect)
{
    const bool hadItems = !IsSelectionEmpty();
    rect.NormalizeRect();
    m_state.RepaintRect().SetRectEmpty();
    // The items of every layer are copied before any leaves the board.
    std::vector<TakenItem> fromBoard;
    for (const auto& entry : m_board.GetEnableList())
        ToggleLayerInRect(rect, entry.second, fromBoard);
    LeaveBoard(fromBoard);
    EndIfEmptied(hadItems);
    return static_cast<int>(m_board.GetEnableList().size());
}

void Selection::ToggleLayerInRect(CDRect rect, int layer)
{
    const bool hadItems = !IsSelectionEmpty();
    std::vector<TakenItem> fromBoard;
    ToggleLayerInRect(rect, layer, fromBoard);
    LeaveBoard(fromBoard);
    EndIfEmptied(hadItems);
}

StepCheck::Hold Selection::HoldStepEnd()
{
    return StepCheck::Hold(m_state.StepChecks());
}

void Selection::EndIfEmptied(bool hadItems)
{
    if (hadItems && IsSelectionEmpty())
        m_state.StepChecks().StepEnded();
}

void Selection::LeaveBoard(const std::vector<TakenItem>& taken)
{
    for (const TakenItem& item : taken)
        item.sheet->DeleteItemAt(item.kind, item.pos);
}

void Selection::ToggleLayerInRect(CDRect rect, int layer, std::vector<TakenItem>& fromBoard)
{
    CSheet* board = GetSetSheet(SheetSet::Board, layer);
    if (!board || layer == LAYER_MAX)
        return;
    rect.NormalizeRect();
    CSheet& b = *board;
    CSheet& s = *GetSetSheet(SheetSet::Selection, layer);
    CSheet& r = *GetSetSheet(SheetSet::Replaced, layer);
    // What leaves the selection: layer items, and vias and parts (which keep their own layers).
    CSheet t(SHEET_WORK);
    CSheet v(SHEET_REPLACED_VIAPART);
    v.SetDocument(&m_board);
    v.SetLayerNo(LAYER_MAX);

    const bool current = layer == m_board.GetCurrentLayer();
    const bool vias = current && m_board.HasViaOnEnabled();
    auto inRect = [&rect](CItemBase* item) { return InRect(item, rect); };

    std::vector<TakenItem>* const now = nullptr;
    if (vias) {
        MoveWhere(*m_board.GetSelectionSheet(LAYER_MAX), v, KIND_VIA, now, inRect);
        MoveWhere(*m_board.GetBoardSheet(LAYER_MAX), *m_board.GetSelectionSheet(LAYER_MAX), KIND_VIA,
                  &fromBoard, inRect);
    }
    for (int kind : {KIND_TER, KIND_LAND, KIND_LINE, KIND_ARC, KIND_SUR, KIND_HOLE, KIND_TEXT}) {
        MoveWhere(s, t, kind, now, inRect);
        auto prepare = [&rect](CItemBase* item) {
            if (CLine* line = ItemAs<CLine>(item))
                line->SetCheck(rect);
            else if (CArc* arc = ItemAs<CArc>(item))
                arc->SetCheck(rect);
        };
        auto stored = [&rect](CItemBase* copy) {
            if (CSur* sur = ItemAs<CSur>(copy))
                sur->SetCheck(rect);
        };
        MoveWhere(b, s, kind, &fromBoard, inRect, prepare, stored);
    }
    const bool parts = current && m_board.HasPartOnEnabled() && IsPartLayer(layer);
    if (parts) {
        auto partIn = [&rect, layer](CItemBase* item) {
            return static_cast<CPart*>(item)->CheckPoint(rect, layer) != 0;
        };
        MoveWhere(*m_board.GetSelectionSheet(LAYER_MAX), v, KIND_PART, now, partIn);
        MoveWhere(*m_board.GetBoardSheet(LAYER_MAX), *m_board.GetSelectionSheet(LAYER_MAX), KIND_PART,
                  &fromBoard, partIn);
        m_board.DropPartListIfPartsMoved();
    }

    // What leaves the selection goes back as it was taken up, before the replaced items follow
    // the selection.
    ItemReturn(b, &r).PutAll(t);
    CopyItems(r, s);
    if (current && (m_board.HasViaOnEnabled() || m_board.HasPartOnEnabled())) {
        ItemReturn(*m_board.GetBoardSheet(LAYER_MAX), m_board.GetReplacedSheet(LAYER_MAX)).PutAll(v);
        CopyItems(*m_board.GetReplacedSheet(LAYER_MAX), *m_board.GetSelectionSheet(LAYER_MAX));
    }

    // Repaint what left the selection, then what is selected now where that differs.
    m_state.RepaintRect() |= v.GetBoundingRect();
    m_state.RepaintRect() |= t.GetBoundingRect();
    if (!m_state.RepaintRect().IsRectNull() && m_views.Get())
        m_views.Get()->UpdateAllViews(UpdateHint::RepaintArea, &m_state.RepaintRect(), nullptr);
    CDRect selected = s.GetBoundingRect();
    if (current)
        selected |= m_board.GetSelectionSheet(LAYER_MAX)->GetBoundingRect();
    if (selected != m_state.RepaintRect()) {
        m_state.RepaintRect() |= selected;
        if (m_views.Get())
            m_views.Get()->UpdateAllViews(UpdateHint::RepaintArea, &m_state.RepaintRect(), nullptr);
    }
}

void Selection::SelectTextsInRect(CDRect rect)
{
    rect.NormalizeRect();
    m_state.RepaintRect().SetRectEmpty();
    std::vector<TakenItem> fromBoard;
    for (const auto& entry : m_board.GetEnableList()) {
        const int layer = entry.second;
        CSheet& b = *GetSetSheet(SheetSet::Board, layer);
        CSheet& s = *GetSetSheet(SheetSet::Selection, layer);
        CSheet& r = *GetSetSheet(SheetSet::Replaced, layer);
        if (layer == m_board.GetCurrentLayer()) {
            MoveWhere(*m_board.GetBoardSheet(LAYER_MAX), *m_board.GetSelectionSheet(LAYER_MAX), KIND_PART,
                      &fromBoard, [&](CItemBase* item) {
                          std::vector<CText*> texts;
                          PartComposer(*static_cast<CPart*>(item)).GetTextList(&texts, layer);
                          for (CText* text : texts)
                              if (text->CheckPoint(rect))
                                  return true;
                          return false;
                      });
            CopyItems(*m_board.GetReplacedSheet(LAYER_MAX), *m_board.GetSelectionSheet(LAYER_MAX));
            m_state.RepaintRect() |= m_board.GetSelectionSheet(LAYER_MAX)->GetBoundingRect();
        }
        MoveWhere(b, s, KIND_LINE, &fromBoard, [&](CItemBase* item) {
            CLine* line = static_cast<CLine*>(item);
            return !line->IsNameEmpty() && line->GetNameText()->CheckPoint(rect);
        });
        MoveWhere(b, s, KIND_ARC, &fromBoard, [&](CItemBase* item) {
            CArc* arc = static_cast<CArc*>(item);
            return !arc->IsNameEmpty() && arc->GetNameText()->CheckPoint(rect);
        });
        MoveWhere(b, s, KIND_TEXT, &fromBoard,
                  [&](CItemBase* item) { return static_cast<CText*>(item)->CheckPoint(rect) != 0; });
        CopyItems(r, s);
        m_state.RepaintRect() |= s.GetBoundingRect();
    }
    LeaveBoard(fromBoard);
    if (!m_state.RepaintRect().IsRectNull() && m_views.Get())
        m_views.Get()->UpdateAllViews(UpdateHint::RepaintArea, &m_state.RepaintRect(), nullptr);
}

namespace {

// Moves the item equal to the given one from a selection sheet back to its board sheet (as it
// was taken up when it equals one of the replaced items with its id).
int DeselectEqual(CSheet& selection, CSheet& board, CSheet& replaced, CItemBase& item, BoardViewsHost* host)
{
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
    ItemReturn back(board, &replaced);
    CItemBase* copy = back.Put(*stored);
    back.LinkParts();
    if (host && copy)
        host->UpdateAllViews(UpdateHint::RepaintItem, nullptr, copy);
    return selection.DeleteEqualItem(item);
}

} // namespace

int Selection::DeselectLine(CLine line)
{
    const int found = DeselectEqual(*m_board.GetCurrentSelectionSheet(), *m_board.GetCurrentBoardSheet(),
                                    *m_board.GetCurrentReplacedSheet(), line, m_views.Get());
    EndIfEmptied(found != 0);
    return found;
}

void Selection::DeselectArc(CArc arc)
{
    EndIfEmptied(DeselectEqual(*m_board.GetCurrentSelectionSheet(), *m_board.GetCurrentBoardSheet(),
                               *m_board.GetCurrentReplacedSheet(), arc, m_views.Get()) != 0);
}

void Selection::DeselectText(CText text)
{
    EndIfEmptied(DeselectEqual(*m_board.GetCurrentSelectionSheet(), *m_board.GetCurrentBoardSheet(),
                               *m_board.GetCurrentReplacedSheet(), text, m_views.Get()) != 0);
}

void Selection::DeselectSur(CSur sur)
{
    EndIfEmptied(DeselectEqual(*m_board.GetCurrentSelectionSheet(), *m_board.GetCurrentBoardSheet(),
                               *m_board.GetCurrentReplacedSheet(), sur, m_views.Get()) != 0);
}

void Selection::DeselectPart(CPart part)
{
    if (DeselectEqual(*m_board.GetSelectionSheet(LAYER_MAX), *m_board.GetBoardSheet(LAYER_MAX),
                      *m_board.GetReplacedSheet(LAYER_MAX), part, m_views.Get())) {
        m_board.DropPartListIfPartsMoved();
        EndIfEmptied(true);
    }
}

// ---------------------------------------------------------------------------------------------
// Moves between the sets

void Selection::EmptySheet(CSheet& sheet)
{
    m_removedGroups = m_removedGroups || sheet.GetNetLineCount() != 0;
    sheet.DeleteContents();
}

void Selection::MoveAllSheets(SheetSet from, SheetSet to)
{
    if (!IsLayerSet(from) || !IsLayerSet(to) || from == to)
        return;
    // Nothing leaves the board before everything is copied (see MoveSetItems).
    std::vector<CSheet*> emptied;
    for (int layer = 0; layer <= LAYER_MAX; ++layer) {
        CSheet& source = *GetSetSheet(from, layer);
        if (source.IsEmpty())
            continue;
        AddSetItems(from, to, layer, source);
        if (m_views.Get())
            m_views.Get()->UpdateAllViews(UpdateHint::RepaintItem, nullptr, &source);
        emptied.push_back(&source);
    }
    for (CSheet* sheet : emptied)
        EmptySheet(*sheet);
    m_board.GetBoardSheet(LAYER_MAX)->ResetPartBoundRect();
    m_board.GetSelectionSheet(LAYER_MAX)->ResetPartBoundRect();
    m_board.GetReplacedSheet(LAYER_MAX)->ResetPartBoundRect();
    m_board.DropPartListIfPartsMoved();
}

std::optional<ItemReturn> Selection::ReturnTo(SheetSet from, SheetSet to, int layer)
{
    const bool toBoard = to == SheetSet::Board || (to == SheetSet::BoardViaParts && layer == LAYER_MAX);
    if (!toBoard)
        return std::nullopt;
    CSheet* board = GetSetSheet(SheetSet::Board, layer);
    if (!board)
        return std::nullopt;
    if (from == SheetSet::Replaced)
        return std::optional<ItemReturn>(std::in_place, *board, nullptr);
    if (from == SheetSet::Selection || (from == SheetSet::SelectionViaParts && layer == LAYER_MAX))
        return std::optional<ItemReturn>(std::in_place, *board, GetSetSheet(SheetSet::Replaced, layer));
    return std::nullopt;
}

void Selection::AddSetItems(SheetSet from, SheetSet to, int layer, CSheet& source)
{
    if (std::optional<ItemReturn> back = ReturnTo(from, to, layer))
        back->PutAll(source);
    else
        *GetSetSheet(to, layer) += source;
}

void Selection::MoveViaPartItems(CSheet& from, CSheet& to, bool remove, bool all, ItemReturn* back)
{
    if (&from == &to)
        return;
    auto put = [&](CItemBase& item) { return back ? back->Put(item) : to.AddItem(&item); };
    // Vias first: a part put back with its ids links its terminals to the groups that hold them.
    if (m_board.HasViaOnEnabled()) {
        for (POSITION pos = from.GetFirstViaPos(); pos;) {
            const POSITION here = pos;
            CVia* via = from.GetNextVia(pos);
            m_state.RepaintRect() |= FreshBounds(via);
            put(*via);
            if (remove)
                from.DeleteItemAt(KIND_VIA, here);
        }
    }
    if (m_board.HasPartOnEnabled()) {
        from.ResetPartBoundRect();
        bool moved = false;
        for (POSITION pos = from.GetFirstPartPos(); pos;) {
            const POSITION here = pos;
            CPart* part = from.GetNextPart(pos);
            const CDRect bounds = part->GetBoundingRect();
            if (!all && bounds.IsRectNull())
                continue;
            m_state.RepaintRect() |= bounds;
            // A part that comes back changed joins the copper afresh: its terminals left their
            // groups when it was taken up, and an id kept would keep it from being linked again.
            put(*part);
            moved = true;
            if (remove)
                from.DeleteItemAt(KIND_PART, here);
        }
        if (moved)
            m_board.DropPartListIfPartsMoved();
    }
    if (back)
        back->LinkParts();
}

bool Selection::MoveSetItems(SheetSet from, SheetSet to, bool remove, bool all)
{
    // Items taken up from the board leave it only once all are copied: emptying a layer's sheet
    // resets the ids of what its copper groups reach (vias, holes, the parts linked to them),
    // which their copies would otherwise lose.
    std::vector<CSheet*> emptied;
    if (IsLayerSet(from) && IsLayerSet(to) && from != to) {
        for (const auto& entry : m_board.GetEnableList()) {
            CSheet& source = *GetSetSheet(from, entry.second);
            if (source.IsEmpty())
                continue;
            m_state.RepaintRect() = source.GetBoundingRect();
            AddSetItems(from, to, entry.second, source);
            if (remove && from == SheetSet::Board)
                emptied.push_back(&source);
            else if (remove)
                source.DeleteContents();
            if (m_views.Get())
                m_views.Get()->UpdateAllViews(UpdateHint::RepaintArea, &m_state.RepaintRect(), nullptr);
        }
    }
    m_state.RepaintRect().SetRectEmpty();
    CSheet* source = from == SheetSet::SelectionViaParts ? m_board.GetSelectionSheet(LAYER_MAX)
                     : IsLayerSet(from)                  ? GetSetSheet(from, LAYER_MAX)
                                                         : nullptr;
    CSheet* target = to == SheetSet::BoardViaParts ? m_board.GetBoardSheet(LAYER_MAX)
                     : IsLayerSet(to)              ? GetSetSheet(to, LAYER_MAX)
                                                   : nullptr;
    if (source && target) {
        std::optional<ItemReturn> back = ReturnTo(from, to, LAYER_MAX);
        MoveViaPartItems(*source, *target, remove, all, back ? &*back : nullptr);
    }
    for (CSheet* sheet : emptied)
        EmptySheet(*sheet);
    const bool unchanged = m_state.RepaintRect().IsRectNull() != 0;
    if (!unchanged && m_views.Get())
        m_views.Get()->UpdateAllViews(UpdateHint::RepaintArea, &m_state.RepaintRect(), nullptr);
    if (remove && (from == SheetSet::Selection || from == SheetSet::SelectionViaParts) &&
        (to == SheetSet::Board || to == SheetSet::BoardViaParts))
        m_state.StepChecks().StepEnded();
    return unchanged;
}

void Selection::MoveSetItemsOtherLayers(SheetSet from, SheetSet to, bool remove)
{
    if (!IsLayerSet(from) || !IsLayerSet(to) || from == to)
        return;
    for (const auto& entry : m_board.GetEnableList()) {
        if (entry.second == m_board.GetCurrentLayer())
            continue;
        CSheet& source = *GetSetSheet(from, entry.second);
        if (source.IsEmpty())
            continue;
        AddSetItems(from, to, entry.second, source);
        if (m_views.Get())
            m_views.Get()->UpdateAllViews(UpdateHint::RepaintItem, nullptr, &source);
        if (remove)
            EmptySheet(source);
    }
    CSheet& source = *GetSetSheet(from, LAYER_MAX);
    AddSetItems(from, to, LAYER_MAX, source);
    if (m_views.Get())
        m_views.Get()->UpdateAllViews(UpdateHint::RepaintItem, nullptr, &source);
    if (remove)
        source.DeleteContents();
    m_board.GetBoardSheet(LAYER_MAX)->ResetPartBoundRect();
    m_board.GetSelectionSheet(LAYER_MAX)->ResetPartBoundRect();
    m_board.DropPartListIfPartsMoved();
}

void Selection::MoveItemsOfKind(CSheet& from, CSheet* to, int kind, bool remove, CDRect& covered,
                                ItemReturn* back)
{
    for (POSITION pos = from.GetFirstItemPos(kind); pos;) {
        const POSITION here = pos;
        CItemBase* item = from.GetNextItem(kind, pos);
        covered |= FreshBounds(item);
        if (back)
            back->Put(*item);
        else if (to)
            to->AddItem(item);
        if (remove)
            from.DeleteItemAt(kind, here);
    }
    if (back)
        back->LinkParts();
}

void Selection::MoveLayerItems(int skipMask, SheetSet from, SheetSet to, bool remove)
{
    CSheet* source = GetSetSheet(from, m_board.GetCurrentLayer());
    CSheet* sourceViaParts = GetSetSheet(from, LAYER_MAX);
    CSheet* target = to == SheetSet::Discard ? nullptr : GetSetSheet(to, m_board.GetCurrentLayer());
    CSheet* targetViaParts = to == SheetSet::Discard ? nullptr : GetSetSheet(to, LAYER_MAX);
    if (!source || (to != SheetSet::Discard && !target) || source == target)
        return;
    CDRect covered;
    std::optional<ItemReturn> back = ReturnTo(from, to, m_board.GetCurrentLayer());
    for (int kind : {KIND_LINE, KIND_LAND, KIND_ARC, KIND_TEXT, KIND_HOLE, KIND_SUR, KIND_TER})
        if (!(skipMask & kind))
            MoveItemsOfKind(*source, target, kind, remove, covered, back ? &*back : nullptr);
    std::optional<ItemReturn> backViaParts = ReturnTo(from, to, LAYER_MAX);
    for (int kind : {KIND_PART, KIND_VIA})
        if (!(skipMask & kind))
            MoveItemsOfKind(*sourceViaParts, targetViaParts, kind, remove, covered,
                            backViaParts ? &*backViaParts : nullptr);
    if (!(skipMask & KIND_PART))
        m_board.DropPartListIfPartsMoved();
    m_state.RepaintRect() = covered;
    if (!m_state.RepaintRect().IsRectNull() && m_views.Get())
        m_views.Get()->UpdateAllViews(UpdateHint::RepaintArea, &m_state.RepaintRect(), nullptr);
}

void Selection::MoveLayerItemsInFrame(SheetSet from, SheetSet to, bool remove)
{
    MoveLayerItems(KIND_LINE | KIND_ARC, from, to, remove);
    CSheet* source = GetSetSheet(from, m_board.GetCurrentLayer());
    CSheet* target = to == SheetSet::Discard ? nullptr : GetSetSheet(to, m_board.GetCurrentLayer());
    if (!source || (to != SheetSet::Discard && !target) || source == target)
        return;
    SheetClean(*source).FrameCheck(nullptr, 0, nullptr, nullptr);
    CDRect covered = m_state.RepaintRect();
    std::optional<ItemReturn> back = ReturnTo(from, to, m_board.GetCurrentLayer());
    for (int kind : {KIND_LINE, KIND_ARC}) {
        for (POSITION pos = source->GetFirstItemPos(kind); pos;) {
            const POSITION here = pos;
            CItemBase* item = source->GetNextItem(kind, pos);
            CLine* line = ItemAs<CLine>(item);
            const bool marked = line ? line->CheckSelect() : ItemAs<CArc>(item)->CheckSelect();
            if (marked)
                continue;
            covered |= FreshBounds(item);
            if (target) {
                CItemBase* copy = back ? back->Put(*item) : target->AddItem(item);
                if (CLine* lineCopy = ItemAs<CLine>(copy))
                    lineCopy->SetCheck(false);
                else if (CArc* arcCopy = ItemAs<CArc>(copy))
                    arcCopy->SetCheck(false);
            }
            if (remove)
                source->DeleteItemAt(kind, here);
        }
    }
    m_state.RepaintRect() = covered;
    if (!m_state.RepaintRect().IsRectNull() && m_views.Get())
        m_views.Get()->UpdateAllViews(UpdateHint::RepaintArea, &m_state.RepaintRect(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Transforms, tests and counts of the selection

void Selection::OffsetSelection(const CDPoint& offset, int mode, bool allLayers)
{
    if (allLayers) {
        for (int layer = 0; layer < LAYER_MAX; ++layer)
            m_board.GetSelectionSheet(layer)->OffsetItem(offset, mode);
    } else {
        for (const auto& entry : m_board.GetDisplayList())
            m_board.GetSelectionSheet(entry.second)->OffsetItem(offset, mode);
    }
    m_board.GetSelectionSheet(LAYER_MAX)->OffsetItem(offset, 1);
}

void Selection::OffsetSelectionAttr(const CDPoint& offset)
{
    for (const auto& entry : m_board.GetEnableList())
        SheetTransform(*m_board.GetSelectionSheet(entry.second)).OffsetAttr(offset);
    SheetTransform(*m_board.GetSelectionSheet(LAYER_MAX)).OffsetAttr(offset);
}

void Selection::ScaleSelection(const CDPoint& base, const CDSize& factors)
{
    if (m_state.RepaintRect().IsRectNull())
        m_state.RepaintRect() = GetItemsRect(SheetSet::Selection);
    if (m_views.Get())
        m_views.Get()->UpdateAllViews(UpdateHint::RepaintArea, &m_state.RepaintRect(), nullptr);
    for (const auto& entry : m_board.GetEnableList())
        SheetTransform(*m_board.GetSelectionSheet(entry.second)).ScaleItem(base, factors);
    SheetTransform(*m_board.GetSelectionSheet(LAYER_MAX)).ScaleItem(base, factors);
}

bool Selection::IsSelectionMarked(bool checkMarks)
{
    for (const auto& entry : m_board.GetEnableList()) {
        CSheet& sheet = *m_board.GetSelectionSheet(entry.second);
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

int Selection::CountItems(SheetSet set, int commandId)
{
    const SheetSet which = set == SheetSet::Selection ? SheetSet::Selection : SheetSet::Board;
    int count = 0;
    for (int layer = 0; layer <= LAYER_MAX; ++layer)
        count += GetSetSheet(which, layer)->GetCount(commandId);
    return count;
}

int Selection::CountLayerItems(int layer, int commandId)
{
    if (layer < 0 || layer >= LAYER_MAX)
        return 0;
    const auto index = static_cast<std::size_t>(layer);
    return m_board.GetBoardSheet(index)->GetCount(commandId) +
           m_board.GetSelectionSheet(index)->GetCount(commandId) +
           m_board.GetBoardSheet(LAYER_MAX)->GetPartLayerCount(layer, commandId) +
           m_board.GetSelectionSheet(LAYER_MAX)->GetPartLayerCount(layer, commandId);
}

// The selection tests look at every layer, shown or not: an item selected on a layer that was
// hidden afterwards is still off the board.
bool Selection::IsSelectionEmpty()
{
    for (int layer = 0; layer < LAYER_MAX; ++layer)
        if (!m_board.GetSelectionSheet(layer)->IsEmpty())
            return false;
    return m_board.GetSelectionSheet(LAYER_MAX)->IsEmpty();
}

bool Selection::IsSelectionUnchanged()
{
    for (int index = 0; index <= LAYER_MAX; ++index) {
        CSheet& selection = *m_board.GetSelectionSheet(index);
        CSheet& replaced = *m_board.GetReplacedSheet(index);
        if (!(selection == replaced) || !SameFontRecords(selection, replaced))
            return false;
    }
    return true;
}

CDRect Selection::GetItemsRect(SheetSet set)
{
    const SheetSet which = set == SheetSet::Selection ? SheetSet::Selection : SheetSet::Board;
    CDRect rect;
    for (const auto& entry : m_board.GetDisplayList()) {
        CSheet& sheet = *GetSetSheet(which, entry.second);
        if (!sheet.IsEmpty())
            rect |= sheet.GetBoundingRect();
    }
    CSheet& viaParts = *GetSetSheet(which, LAYER_MAX);
    if (!viaParts.IsEmpty())
        rect |= viaParts.GetBoundingRect();
    return rect;
}

template <class Op>
static void ForDisplayedSelection(Board& board, const std::vector<std::pair<int, int>>& list, Op op)
{
    for (const auto& entry : list)
        op(*board.GetSelectionSheet(entry.second));
    op(*board.GetSelectionSheet(LAYER_MAX));
}

void Selection::RotateSelection(const CDPoint& centre, double angle)
{
    ForDisplayedSelection(m_board, m_board.GetDisplayList(),
                          [&](CSheet& sheet) { sheet.Rotate(centre, angle); });
}

void Selection::RotateSelectionText(const CDPoint& centre, double angle)
{
    ForDisplayedSelection(m_board, m_board.GetDisplayList(),
                          [&](CSheet& sheet) { SheetTransform(sheet).RotateText(centre, angle); });
}

void Selection::MirrorSelectionX(double axis)
{
    ForDisplayedSelection(m_board, m_board.GetDisplayList(), [&](CSheet& sheet) { sheet.MirrorX(axis); });
}

void Selection::MirrorSelectionY(double axis)
{
    ForDisplayedSelection(m_board, m_board.GetDisplayList(), [&](CSheet& sheet) { sheet.MirrorY(axis); });
}

void Selection::MirrorSelectionXText(double axis)
{
    ForDisplayedSelection(m_board, m_board.GetDisplayList(),
                          [&](CSheet& sheet) { SheetTransform(sheet).MirrorXText(axis); });
}

void Selection::MirrorSelectionYText(double axis)
{
    ForDisplayedSelection(m_board, m_board.GetDisplayList(),
                          [&](CSheet& sheet) { SheetTransform(sheet).MirrorYText(axis); });
}

void Selection::MirrorPrintSheet(CSheet* sheet)
{
    if (!sheet || m_board.GetPrintValues().b[2] == 0)
        return;
    tagLAYER* record = sheet->GetLayerPoint();
    record->mirror = record->mirror ? 0 : 1;
    SheetTransform(*sheet).SetCheck(false);
    sheet->MirrorX(0.0);
}

void Selection::SetSelectionCheck()
{
    for (const auto& entry : m_board.GetDisplayList())
        SheetTransform(*m_board.GetSelectionSheet(entry.second)).SetCheck(true);
}

// ---------------------------------------------------------------------------------------------
// Single items and chains

CItemBase* Selection::SelectItem(CItemBase* item, int layer)
{
    return SelectItemWith(item, layer, nullptr);
}

CItemBase* Selection::SelectItemWith(CItemBase* item, int layer, ItemFinder* boardFinder)
{
    if (!item)
        return nullptr;
    if (layer == -1)
        layer = m_board.GetCurrentLayer();
    CSheet* board = GetSetSheet(SheetSet::Board, layer);
    if (!board)
        return nullptr;
    if (IsSelectionEmpty()) {
        for (int l = 0; l < LAYER_MAX; ++l)
            m_board.GetReplacedSheet(l)->DeleteContents();
        m_board.GetReplacedSheet(LAYER_MAX)->DeleteContents();
    }
    CItemBase* copy = GetSetSheet(SheetSet::Selection, layer)->StoreCopy(*item);
    GetSetSheet(SheetSet::Replaced, layer)->StoreCopy(*item);
    if (m_views.Get())
        m_views.Get()->UpdateAllViews(UpdateHint::RepaintItem, nullptr, copy);
    // The item handed in is usually the board's own: it is freed here and not touched after.
    if (boardFinder)
        boardFinder->Delete(item);
    else
        board->DeleteItemOrEqual(*item);
    if (layer == LAYER_MAX)
        m_board.DropPartListIfPartsMoved();
    return copy;
}

void Selection::DeselectItem(CItemBase* item, int layer)
{
    const bool hadItems = !IsSelectionEmpty();
    DeselectItemWith(item, layer, nullptr, nullptr);
    EndIfEmptied(hadItems);
}

void Selection::DeselectItemWith(CItemBase* item, int layer, ItemFinder* selFinder, ItemFinder* repFinder)
{
    if (!item)
        return;
    if (layer == -1)
        layer = m_board.GetCurrentLayer();
    CSheet* board = GetSetSheet(SheetSet::Board, layer);
    if (!board)
        return;
    // The replaced item goes with it: the item as it was taken up when it comes back so, else one
    // equal to it.
    std::unique_ptr<ItemFinder> ownFinder;
    if (!repFinder) {
        ownFinder = std::make_unique<ItemFinder>(*GetSetSheet(SheetSet::Replaced, layer), item->GetKind(),
                                                 ItemFinder::EQUALITY);
        repFinder = ownFinder.get();
    }
    ItemReturn back(*board, *repFinder);
    back.Put(*item);
    back.LinkParts();
    if (CItemBase* old = back.Matched() ? back.Matched() : repFinder->FindEqual(*item))
        repFinder->Delete(old);
    if (m_views.Get())
        m_views.Get()->UpdateAllViews(UpdateHint::RepaintItem, nullptr, item);
    if (selFinder)
        selFinder->Delete(item);
    else
        GetSetSheet(SheetSet::Selection, layer)->DeleteItem(item);
    if (layer == LAYER_MAX)
        m_board.DropPartListIfPartsMoved();
}

void Selection::DeleteSelectedItem(CItemBase* item)
{
    if (!item)
        return;
    if (m_views.Get())
        m_views.Get()->UpdateAllViews(UpdateHint::RepaintItem, nullptr, item);
    const int kind = item->GetKind();
    if (kind == KIND_VIA || kind == KIND_PART) {
        m_board.GetSelectionSheet(LAYER_MAX)->DeleteItem(item);
        m_board.DropPartListIfPartsMoved();
    } else {
        // A floating item stays on the selection sheet it was made on when the current layer
        // changes under it (the cross-layer key in land input): it goes from that sheet, or it
        // would be left there selected, and the end of the selection would put it on the board.
        CSheet* sheet = m_board.GetCurrentSelectionSheet();
        if (CSheet* holder = item->GetSheet())
            for (int layer = 0; layer < LAYER_MAX; ++layer)
                if (m_board.GetSelectionSheet(layer) == holder)
                    sheet = holder;
        sheet->DeleteItem(item);
    }
    // The last floating item gone ends the selection: what the input stored on the board while it
    // floated (a via at a chain's end) is settled now, as any selection's end settles.
    EndIfEmptied(true);
}

void Selection::ClearSheets(SheetSet set, bool allLayers)
{
    const SheetSet which = (set == SheetSet::Board || set == SheetSet::Replaced) ? set : SheetSet::Selection;
    // A selection dropped here ends, and the step it was part of with it (a move left unfinished
    // has put its items back first): what the board derives is brought up to date then.
    const bool hadItems = which == SheetSet::Selection && !IsSelectionEmpty();
    CDRect cleared = GetSetSheet(which, LAYER_MAX)->DeleteContents();
    if (allLayers) {
        for (int layer = 0; layer < LAYER_MAX; ++layer)
            cleared |= GetSetSheet(which, layer)->DeleteContents();
    } else {
        for (const auto& entry : m_board.GetEnableList()) {
            CSheet& sheet = *GetSetSheet(which, entry.second);
            if (!sheet.IsEmpty())
                cleared |= sheet.DeleteContents();
        }
    }
    m_board.DropPartListIfPartsMoved();
    if (which == SheetSet::Selection) {
        m_state.RepaintRect() = cleared;
        if (m_views.Get())
            m_views.Get()->UpdateAllViews(UpdateHint::RepaintArea, &m_state.RepaintRect(), nullptr);
    }
    EndIfEmptied(hadItems);
}

namespace {

// One pending visit of a chain walk: a point on a layer.
struct ChainVisit
{
    CDPoint point;
    int layer;
};

} // namespace

// The walks visit in the order of a depth-first recursion (from the found item's start, then its
// end, then the cross layer) but keep their pending visits in a list, so a chain of any length
// takes no stack. Each sheet a walk searches gets one finder, built when first needed.
bool Selection::WalkChain(const CDPoint& point, int layer, bool followCross, bool select)
{
    if (layer < 0 || layer >= LAYER_MAX)
        return false;
    const SheetSet searched = select ? SheetSet::Board : SheetSet::Selection;
    std::vector<std::unique_ptr<ItemFinder>> finders(LAYER_MAX);
    std::vector<std::unique_ptr<ItemFinder>> replacedFinders(LAYER_MAX);
    auto finderOf = [this](std::vector<std::unique_ptr<ItemFinder>>& list, SheetSet set, int l,
                           ItemFinder::Mode mode) -> ItemFinder& {
        auto& finder = list[static_cast<std::size_t>(l)];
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
        if (first)
            found = item != nullptr;
        first = false;
        if (!item)
            continue;
        CDPoint start, end;
        if (CLine* line = ItemAs<CLine>(item)) {
            if (select)
                line->SetCheck(3, true);
            start = line->GetStartPoint();
            end = line->GetEndPoint();
        } else if (CArc* arc = ItemAs<CArc>(item)) {
            if (select)
                arc->SetCheck(3, true);
            start = arc->GetStartPoint();
            end = arc->GetEndPoint();
        }
        if (select)
            SelectItemWith(item, visit.layer, &finder);
        else
            DeselectItemWith(
                item, visit.layer, &finder,
                &finderOf(replacedFinders, SheetSet::Replaced, visit.layer, ItemFinder::EQUALITY));
        const int cross = m_board.GetBoardSheet(visit.layer)->GetCrossLayerNo();
        const bool crossToo = followCross && cross != visit.layer && cross >= 0 && cross < LAYER_MAX &&
                              m_board.GetBoardSheet(cross)->IsEnable();
        if (crossToo && !select)
            work.push_back({end, cross});
        if (crossToo)
            work.push_back({start, cross});
        work.push_back({end, visit.layer});
        work.push_back({start, visit.layer});
    }
    return found;
}

bool Selection::SelectChain(const CDPoint& point, int layer, bool followCross)
{
    return WalkChain(point, layer, followCross, true);
}

bool Selection::DeselectChain(const CDPoint& point, int layer, bool followCross)
{
    const bool hadItems = !IsSelectionEmpty();
    const bool found = WalkChain(point, layer, followCross, false);
    EndIfEmptied(hadItems);
    return found;
}

// ---------------------------------------------------------------------------------------------
// Cutter targets

void Selection::SelectCutterTargets(int flags)
{
    const auto current = static_cast<std::size_t>(m_board.GetCurrentLayer());
    CSheet& board = *m_board.GetBoardSheet(current);
    CSheet& selection = *m_board.GetSelectionSheet(current);
    platform::AddressSet<const CItemBase*> taken;
    for (POSITION p = m_board.GetBoardSheet(LAYER_MAX)->GetFirstLinePos(); p;) {
        CLine* path = m_board.GetBoardSheet(LAYER_MAX)->GetNextLine(p);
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
                if (copy && copy->GetStartPoint() != copy->GetEndPoint())
                    copy->SetFxRatio(at);
            }
            SheetOrder(scratch).SortLinebyFxPoint(*path);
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
                if (!(crossings & 0x3))
                    continue;
                taken.insert(arc);
                // Of two crossings, the one nearer the path line's start.
                CDPoint chosen = (crossings & 0x1) ? at[0] : at[1];
                if ((crossings & 0x3) == 0x3 &&
                    path->GetStartPoint().GetLength(at[1]) < path->GetStartPoint().GetLength(at[0]))
                    chosen = at[1];
                if (CArc* copy = scratch.NewArc(*arc))
                    copy->SetFxRatio(chosen);
            }
            selection += scratch;
        }
    }
    m_state.RepaintRect() = selection.GetBoundingRect();
    if (!m_state.RepaintRect().IsRectNull() && m_views.Get())
        m_views.Get()->UpdateAllViews(UpdateHint::RepaintArea, &m_state.RepaintRect(), nullptr);
}
