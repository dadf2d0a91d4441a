#include "model/sheet/Sheet.h"

#include "model/geometry/Geometry.h"
#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/ItemVisit.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/PartComposer.h"
#include "model/items/PartTerminalIds.h"
#include "model/items/Sur.h"
#include "model/items/SurFill.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/net/NetLine.h"
#include "model/net/RectGrid.h"
#include "model/services/DocumentServices.h"
#include "model/sheet/SheetIndex.h"
#include "model/sheet/SheetItems.h"
#include "platform/AddressHash.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// A kind the sheet keeps whose entry was never installed: the model's start-up (InstallQuarnHooks)
// did not run. Storing nothing would lose the item in silence and hand its caller a null item.
[[noreturn]] void KindNotInstalled(int kind)
{
    throw std::logic_error("item kind " + std::to_string(kind) +
                           " is not installed: InstallQuarnHooks must run before items are stored");
}

using KindOrder = std::array<int, SHEET_KIND_COUNT>;

// The orders in which the whole-sheet operations visit the kinds.
constexpr KindOrder kBoundsOrder = {KIND_LINE, KIND_VIA, KIND_LAND, KIND_TEXT, KIND_ARC,
                                    KIND_HOLE, KIND_SUR, KIND_TER,  KIND_PART};
constexpr KindOrder kFreeOrder = {KIND_LINE, KIND_VIA, KIND_ARC, KIND_HOLE, KIND_TEXT,
                                  KIND_LAND, KIND_TER, KIND_SUR, KIND_PART};
constexpr KindOrder kMergeOrder = {KIND_ARC, KIND_HOLE, KIND_LAND, KIND_LINE, KIND_SUR,
                                   KIND_TER, KIND_TEXT, KIND_PART, KIND_VIA};
constexpr KindOrder kMoveOrder = {KIND_LINE, KIND_VIA,  KIND_LAND, KIND_TEXT, KIND_TER,
                                  KIND_ARC,  KIND_HOLE, KIND_SUR,  KIND_PART};
constexpr KindOrder kRotateOrder = {KIND_LINE, KIND_VIA,  KIND_LAND, KIND_ARC, KIND_HOLE,
                                    KIND_TER,  KIND_TEXT, KIND_SUR,  KIND_PART};
constexpr KindOrder kTailOrder = {KIND_TEXT, KIND_VIA,  KIND_ARC,  KIND_HOLE, KIND_TER,
                                  KIND_SUR,  KIND_PART, KIND_LAND, KIND_LINE};
constexpr KindOrder kCompareOrder = {KIND_LINE, KIND_ARC, KIND_LAND, KIND_HOLE, KIND_TER,
                                     KIND_TEXT, KIND_SUR, KIND_PART, KIND_VIA};

// Applies the kinds' operation op, in the order given, to every item of the sheet; kinds without
// the operation are passed over.
template <class Op, class... Args>
void ApplyToKinds(CSheet& sheet, const KindOrder& order, Op SheetKindOps::*op, const Args&... args)
{
    for (int kind : order) {
        const SheetKindOps* ops = FindSheetKind(kind);
        if (!ops || !(ops->*op))
            continue;
        for (POSITION pos = sheet.GetFirstItemPos(kind); pos;)
            (ops->*op)(*sheet.GetNextItem(kind, pos), args...);
    }
}

} // namespace

CSheet::CSheet(int sheetType) : CItemBase(KIND_SHEET), m_nSheetType(sheetType)
{
    m_layer.order = 100;
    m_layer.drawClass = 2;
}

CSheet::CSheet(int wLayer, int typeFlags, int layer, DocumentServices* doc)
    : CItemBase(KIND_SHEET), m_pDoc(doc), m_nWLayer(wLayer)
{
    m_nType = typeFlags;
    m_nLayer = layer;
    m_layer.order = 100;
    m_layer.drawClass = 2;
}

CSheet::~CSheet()
{
    // The items go without telling an index.
    m_index.reset();
    FreeContents(nullptr);
}

namespace {

// Notes past this many on one sheet say that everything changed: bringing the whole board up to
// date costs less than going through so many places one by one.
constexpr std::size_t kChangeNotesMax = 2048;
// Past this many parts stored or taken between two looks, a reader binds everything again.
constexpr std::size_t kPartLogMax = 1024;
// Past this many items taken off since the lists last changed order, the gaps they left are
// forgotten and putting them back walks to their places.
constexpr std::size_t kGapsMax = 4096;
// Past this many items stored between two grouping passes, the pass looks at every item: it costs
// less.
constexpr std::size_t kStoredLogMax = 4096;

} // namespace

// Items stored since the notes were last taken are measured only then, when they are complete and
// their board's tables are read; an item stored and taken off again in between changed nothing.
struct CSheet::ChangeNotes
{
    platform::AddressSet<CItemBase*> stored;
    std::vector<CDRect> gone;
    bool everything = false;
};

CSheet::ChangeNotes& CSheet::Notes()
{
    if (!m_changes)
        m_changes = std::make_unique<ChangeNotes>();
    return *m_changes;
}

struct CSheet::PartLog
{
    std::vector<CItemBase*> stored;
    std::vector<std::string> goneRefs;
    std::vector<const void*> gone;
    std::uint64_t changes = 0; // m_nChanges when begun
    bool overflowed = false;
};

void CSheet::BeginPartLog()
{
    if (!m_partLog)
        m_partLog = std::make_unique<PartLog>();
    m_partLog->stored.clear();
    m_partLog->goneRefs.clear();
    m_partLog->gone.clear();
    m_partLog->changes = m_nChanges;
    m_partLog->overflowed = false;
}

bool CSheet::TakePartLog(std::vector<std::string>& refs, std::vector<const void*>* gone)
{
    const bool whole = m_partLog && !m_partLog->overflowed && m_partLog->changes == m_nChanges;
    if (whole) {
        refs.insert(refs.end(), m_partLog->goneRefs.begin(), m_partLog->goneRefs.end());
        for (const CItemBase* part : m_partLog->stored)
            refs.push_back(static_cast<const CPart*>(part)->GetRefName());
        if (gone)
            gone->insert(gone->end(), m_partLog->gone.begin(), m_partLog->gone.end());
    }
    BeginPartLog();
    return whole;
}

struct CSheet::StoredLog
{
    platform::AddressSet<CItemBase*> stored;
    std::uint64_t changes = 0; // m_nChanges when begun
    bool overflowed = false;
};

struct CSheet::GapLog
{
    // May name items since freed: read only once the index finds them on the sheet.
    std::unordered_map<std::uint32_t, const CItemBase*> next;
    std::uint64_t changes = 0; // m_nChanges when begun
};

void CSheet::NoteGap(CItemList& list, POSITION pos)
{
    const std::uint32_t place = list.GetAt(pos)->GetPlace();
    if (place == 0)
        return;
    if (!m_gaps)
        m_gaps = std::make_unique<GapLog>();
    if (m_gaps->changes != m_nChanges || m_gaps->next.size() >= kGapsMax) {
        m_gaps->next.clear();
        m_gaps->changes = m_nChanges;
    }
    POSITION next = pos;
    list.GetNext(next);
    if (next)
        m_gaps->next[place] = list.GetAt(next);
}

bool CSheet::FindGap(CItemList& list, int kind, std::uint32_t place, POSITION& after)
{
    if (!m_gaps || m_gaps->changes != m_nChanges)
        return false;
    const auto it = m_gaps->next.find(place);
    if (it == m_gaps->next.end())
        return false;
    const CItemBase* candidate = it->second;
    m_gaps->next.erase(it);
    const POSITION pos = FindItemPos(candidate);
    // On the sheet, so not freed: it may be another item stored since at the same address, but
    // the spot holds if the places on either side of it do.
    if (!pos || candidate->GetKind() != kind || candidate->GetPlace() <= place)
        return false;
    POSITION before = pos;
    list.GetPrev(before);
    if (before && list.GetAt(before)->GetPlace() >= place)
        return false;
    after = before;
    return true;
}

// The parts stored since the journal began, by their store count: an entry is null once its part
// left the sheet (it may be freed), and the entries before `first` were let go.
struct CSheet::PartJournal
{
    std::uint64_t changes = UINT64_MAX; // m_nChanges when begun
    std::uint64_t first = 0;            // the parts' store count before entries[0]
    std::vector<CPart*> entries;
    platform::AddressMap<const CItemBase*, std::uint64_t> countOf;
};

CSheet::PartStoreMark CSheet::GetPartStoreMark()
{
    if (!m_partJournal)
        m_partJournal = std::make_unique<PartJournal>();
    JournalPart(nullptr, false);
    return {m_nStores[static_cast<std::size_t>(SheetKindIndex(KIND_PART))], m_nChanges};
}

void CSheet::JournalPart(CItemBase* item, bool stored)
{
    PartJournal& journal = *m_partJournal;
    const std::uint64_t count = m_nStores[static_cast<std::size_t>(SheetKindIndex(KIND_PART))];
    if (journal.changes != m_nChanges) {
        // Reordered or emptied: the marks given before tell nothing now.
        journal.entries.clear();
        journal.countOf.clear();
        journal.changes = m_nChanges;
        journal.first = count - (stored ? 1 : 0);
    }
    if (!item)
        return;
    if (!stored) {
        if (const auto it = journal.countOf.find(item); it != journal.countOf.end()) {
            journal.entries[static_cast<std::size_t>(it->second - journal.first)] = nullptr;
            journal.countOf.erase(it);
        }
        return;
    }
    if (journal.entries.size() >= kStoredLogMax) {
        // The older half goes: a mark from before it can no longer be answered.
        const std::size_t drop = journal.entries.size() / 2;
        for (std::size_t i = 0; i < drop; ++i)
            if (journal.entries[i])
                journal.countOf.erase(journal.entries[i]);
        journal.entries.erase(journal.entries.begin(), journal.entries.begin() + static_cast<std::ptrdiff_t>(drop));
        journal.first += drop;
    }
    journal.countOf[item] = journal.first + journal.entries.size();
    journal.entries.push_back(static_cast<CPart*>(item));
}

bool CSheet::PartsStoredSince(const PartStoreMark& mark, std::vector<CPart*>& parts)
{
    if (!m_partJournal || mark.lists != m_nChanges || m_partJournal->changes != m_nChanges ||
        mark.stores < m_partJournal->first)
        return false;
    const PartJournal& journal = *m_partJournal;
    for (std::size_t i = static_cast<std::size_t>(mark.stores - journal.first); i < journal.entries.size(); ++i)
        if (journal.entries[i])
            parts.push_back(journal.entries[i]);
    return true;
}

std::uint64_t CSheet::GetStores(int kind) const
{
    const int index = SheetKindIndex(kind);
    return (index < 0 ? 0 : m_nStores[static_cast<std::size_t>(index)]) + m_nChanges;
}

bool CSheet::TakeStored(std::vector<CItemBase*>& stored)
{
    // Checked before the log is read: an emptied sheet freed the items it names.
    const bool whole = m_storedLog && !m_storedLog->overflowed && m_storedLog->changes == m_nChanges;
    if (whole)
        stored.insert(stored.end(), m_storedLog->stored.begin(), m_storedLog->stored.end());
    if (!m_storedLog)
        m_storedLog = std::make_unique<StoredLog>();
    m_storedLog->stored.clear();
    m_storedLog->changes = m_nChanges;
    m_storedLog->overflowed = false;
    return whole;
}

void CSheet::NoteStored(CItemBase* item)
{
    if (const int index = SheetKindIndex(item->GetKind()); index >= 0)
        ++m_nStores[static_cast<std::size_t>(index)];
    if (m_storedLog && !m_storedLog->overflowed) {
        m_storedLog->stored.insert(item);
        if (m_storedLog->stored.size() > kStoredLogMax) {
            m_storedLog->overflowed = true;
            m_storedLog->stored.clear();
        }
    }
    if (item->GetKind() == KIND_PART) {
        if (m_partJournal)
            JournalPart(item, true);
        // Stored last: the list of parts, when current, takes it last too.
        const bool listed = m_nPartsAt == GetPartChanges();
        ++m_nPartChanges;
        if (listed) {
            m_parts.push_back(static_cast<CPart*>(item));
            m_nPartsAt = GetPartChanges();
        }
        if (m_partLog && !m_partLog->overflowed) {
            m_partLog->stored.push_back(item);
            m_partLog->overflowed = m_partLog->stored.size() + m_partLog->goneRefs.size() > kPartLogMax;
        }
    }
    if (!KeepsChangeNotes())
        return;
    ChangeNotes& notes = Notes();
    if (notes.everything)
        return;
    notes.stored.insert(item);
    if (notes.stored.size() + notes.gone.size() > kChangeNotesMax)
        NoteEverything();
}

void CSheet::NoteGone(CItemBase* item)
{
    if (m_storedLog)
        m_storedLog->stored.erase(item);
    if (item->GetKind() == KIND_PART) {
        if (m_partJournal)
            JournalPart(item, false);
        const bool listed = m_nPartsAt == GetPartChanges();
        ++m_nPartChanges;
        if (listed) {
            if (const auto it = std::find(m_parts.rbegin(), m_parts.rend(), item); it != m_parts.rend()) {
                m_parts.erase(std::next(it).base());
                m_nPartsAt = GetPartChanges();
            }
        }
        if (m_partLog && !m_partLog->overflowed) {
            // A part stored since is read no more: it may be freed.
            auto& stored = m_partLog->stored;
            if (const auto it = std::find(stored.rbegin(), stored.rend(), item); it != stored.rend())
                stored.erase(std::next(it).base());
            m_partLog->goneRefs.push_back(static_cast<const CPart*>(item)->GetRefName());
            m_partLog->gone.push_back(item);
            m_partLog->overflowed = stored.size() + m_partLog->goneRefs.size() > kPartLogMax;
        }
    }
    if (!m_changes && !IsBoardSheet())
        return;
    if (m_changes && (m_changes->stored.erase(item) != 0 || m_changes->everything))
        return;
    // The undo sheet's records leave it when they are replayed: that changes the board, which
    // notes it itself.
    if (!IsBoardSheet())
        return;
    CDRect rect = item->GetBoundingRect();
    rect.NormalizeRect();
    ChangeNotes& notes = Notes();
    notes.gone.push_back(rect);
    if (notes.stored.size() + notes.gone.size() > kChangeNotesMax)
        NoteEverything();
}

void CSheet::NoteEverything()
{
    if (!IsBoardSheet())
        return;
    ChangeNotes& notes = Notes();
    notes.stored.clear();
    notes.gone.clear();
    notes.everything = true;
}

void CSheet::ForgetChanges()
{
    m_changes.reset();
}

bool CSheet::TakeChangedAreas(std::vector<CDRect>& areas)
{
    const std::unique_ptr<ChangeNotes> notes = std::move(m_changes);
    if (!notes)
        return true;
    if (notes->everything)
        return false;
    areas.insert(areas.end(), notes->gone.begin(), notes->gone.end());
    for (CItemBase* item : notes->stored) {
        CDRect rect = item->GetBoundingRect();
        rect.NormalizeRect();
        areas.push_back(rect);
    }
    return true;
}

CSheet& CSheet::operator=(CSheet& other)
{
    if (&other == this)
        return *this;
    // Emptied while it is still the sheet it was, so that its items leave the copper groups of
    // its own document and layer.
    DeleteContents();
    CItemBase::operator=(other);
    m_pDoc = other.m_pDoc;
    m_strCrossLayer = other.m_strCrossLayer;
    m_nSheetType = other.m_nSheetType;
    m_nWLayer = other.m_nWLayer;
    m_layer = other.m_layer;
    m_nNetID = static_cast<std::uint32_t>(m_nWLayer);
    ResetBounding();
    *this += other;
    return *this;
}

int CSheet::operator==(CSheet& other)
{
    if (m_nCount == 0 && other.m_nCount == 0)
        return 1;
    if (m_nCount != other.m_nCount)
        return 0;
    if (GetBoundingRect() != other.GetBoundingRect())
        return 0;
    for (int id = ID_INPUT_LINE; id <= ID_INPUT_TER; ++id)
        if (GetCount(id) != other.GetCount(id))
            return 0;
    for (int kind : kCompareOrder) {
        const SheetKindOps* ops = FindSheetKind(kind);
        CItemList& mine = *ListOf(kind);
        CItemList& theirs = *other.ListOf(kind);
        POSITION a = mine.GetHeadPosition();
        POSITION b = theirs.GetHeadPosition();
        while (a && b) {
            CItemBase* x = mine.GetNext(a);
            CItemBase* y = theirs.GetNext(b);
            // Parts compare with their contents.
            const bool equal = kind == KIND_PART
                                   ? static_cast<CPart*>(x)->Compare(*static_cast<CPart*>(y)) != 0
                                   : ops && ops->equal && ops->equal(*x, *y);
            if (!equal)
                return 0;
        }
    }
    return 1;
}

void CSheet::RemoveItemAt(int kind, POSITION pos)
{
    CItemList* list = ListOf(kind);
    if (!list || !pos)
        return;
    if (const auto unlink = GetSheetNetHooks().unlinkItem)
        unlink(*this, *list->GetAt(pos));
    if (IsBoardSheet())
        NoteGap(*list, pos);
    if (CSheetIndex* index = LiveIndex())
        index->Removed(list->GetAt(pos));
    NoteGone(list->GetAt(pos));
    list->RemoveAt(pos);
    --m_nCount;
    ResetOwnBounding();
}

int CSheet::GetSheetBitType() const
{
    switch (m_nSheetType) {
    case SHEET_BOARD:
        return SHEETBIT_BOARD;
    case SHEET_SELECTION:
        return SHEETBIT_SELECTION;
    case SHEET_BOARD_VIAPART:
        return SHEETBIT_BOARD | SHEETBIT_OWN_LAYERS;
    case SHEET_REPLACED:
        return SHEETBIT_REPLACED;
    case SHEET_SELECT_VIAPART:
        return SHEETBIT_SELECTION | SHEETBIT_OWN_LAYERS;
    case SHEET_REPLACED_VIAPART:
        return SHEETBIT_REPLACED | SHEETBIT_OWN_LAYERS;
    case SHEET_UNDO:
    case SHEET_REDO:
        return SHEETBIT_DOCWORK;
    default:
        return 0;
    }
}

CSheet* CSheet::GetViaPartSheet() const
{
    if (!m_pDoc)
        return nullptr;
    return m_nSheetType == SHEET_SELECTION ? m_pDoc->GetSelectionSheet(LAYER_MAX)
                                           : m_pDoc->GetBoardSheet(LAYER_MAX);
}

CItemList* CSheet::ListOf(int kind)
{
    const int index = SheetKindIndex(kind);
    return index < 0 ? nullptr : &m_lists[static_cast<std::size_t>(index)];
}

const CItemList* CSheet::ListOf(int kind) const
{
    const int index = SheetKindIndex(kind);
    return index < 0 ? nullptr : &m_lists[static_cast<std::size_t>(index)];
}

CItemBase* CSheet::StoreCopy(const CItemBase& item)
{
    const SheetKindOps* ops = FindSheetKind(item.GetKind());
    CItemList* list = ListOf(item.GetKind());
    if (!list)
        return nullptr;
    if (!ops || !ops->copy)
        KindNotInstalled(item.GetKind());
    return StoreItem(ops->copy(item));
}

CItemBase* CSheet::StoreItem(std::unique_ptr<CItemBase> item)
{
    if (!item)
        return nullptr;
    const SheetKindOps* ops = FindSheetKind(item->GetKind());
    CItemList* list = ListOf(item->GetKind());
    if (!list)
        return nullptr;
    if (!ops || !ops->copy)
        KindNotInstalled(item->GetKind());
    CItemBase* stored = item.get();
    stored->SetParent(this);
    stored->RefreshBoardEntry();
    if (IsBoardSheet())
        stored->SetPlace(++m_nLastPlace);
    const POSITION pos = list->AddTail(std::move(item));
    ++m_nCount;
    if (CSheetIndex* index = LiveIndex())
        index->AddedAtTail(stored, pos);
    if (ops->takesSheetLayer && !(GetSheetBitType() & SHEETBIT_OWN_LAYERS))
        stored->SetLayerNo(GetLayerNo());
    if (ops->stored)
        ops->stored(*this, *stored);
    NoteStored(stored);
    ResetOwnBounding();
    return stored;
}

namespace {

// Where on `list` an item placed at `place`, stored last at `last`, belongs: after `after` (null:
// first); false when another item holds that place.
bool FindPlace(CItemList& list, POSITION last, std::uint32_t place, POSITION& after)
{
    // The item placed just before `place` is the first one met, back from the end of the list,
    // that is placed before it. Items put back in a batch come near the last one put back, so
    // that search runs from there too, a step at a time beside the one from the end: a batch costs
    // what it returns, in either order, and a lone item what lies behind it.
    POSITION tail = last;
    list.GetPrev(tail);
    POSITION near = list.PlaceHint();
    if (near == last)
        near = nullptr;
    const bool fromHint = static_cast<bool>(near);
    const bool forward = near && list.GetAt(near)->GetPlace() < place;
    if (near && !forward) {
        if (list.GetAt(near)->GetPlace() == place)
            return false;
        list.GetPrev(near);
    }
    // One step of a walk back: true when it ended, at `after` or on an item holding the place.
    bool taken = true;
    const auto back = [&](POSITION& walk) {
        if (!walk) {
            after = nullptr;
            taken = false;
            return true;
        }
        const POSITION here = walk;
        const std::uint32_t other = list.GetPrev(walk)->GetPlace();
        if (other > place)
            return false;
        taken = other == place;
        after = here;
        return true;
    };
    const auto ahead = [&](POSITION& walk) {
        POSITION next = walk;
        list.GetNext(next);
        const std::uint32_t other = next && next != last ? list.GetAt(next)->GetPlace() : UINT32_MAX;
        if (other < place) {
            walk = next;
            return false;
        }
        taken = other == place;
        after = walk;
        return true;
    };
    for (;;) {
        if (back(tail))
            return !taken;
        if (fromHint && (forward ? ahead(near) : back(near)))
            return !taken;
    }
}

} // namespace

CItemBase* CSheet::StoreInPlace(const CItemBase& item)
{
    CItemBase* stored = StoreCopy(item);
    const std::uint32_t place = item.GetPlace();
    if (!stored || !IsBoardSheet() || place == 0 || place >= stored->GetPlace())
        return stored;
    CItemList& list = *ListOf(stored->GetKind());
    const POSITION last = list.GetTailPosition();
    POSITION pos;
    if (!FindGap(list, stored->GetKind(), place, pos) && !FindPlace(list, last, place, pos))
        return stored;
    list.MoveAfter(last, pos);
    list.SetPlaceHint(last);
    stored->SetPlace(place);
    if (stored->GetKind() == KIND_PART) {
        // The list of parts changed order since it was stored: when current, the part moves in it
        // after the part it now follows.
        const bool listed = m_nPartsAt == GetPartChanges() && !m_parts.empty() && m_parts.back() == stored;
        ++m_nPartChanges;
        if (listed) {
            m_parts.pop_back();
            auto at = pos ? std::find(m_parts.begin(), m_parts.end(), list.GetAt(pos)) : m_parts.begin();
            if (at != m_parts.end() || !pos) {
                m_parts.insert(pos ? at + 1 : at, static_cast<CPart*>(stored));
                m_nPartsAt = GetPartChanges();
            }
        }
    }
    // The spatial index answers in list order.
    if (CSheetIndex* index = LiveIndex()) {
        POSITION next = last;
        list.GetNext(next);
        index->PlacedBetween(stored, pos ? list.GetAt(pos) : nullptr, next ? list.GetAt(next) : nullptr);
    }
    return stored;
}

POSITION CSheet::FindFirstEqual(const CItemBase& item)
{
    const SheetKindOps* ops = FindSheetKind(item.GetKind());
    CItemList* list = ListOf(item.GetKind());
    if (!ops || !ops->equal || !list)
        return POSITION();
    // Every item equal to the given one holds its equality place in its bounding rectangle, or is
    // a via with the null rectangle, at the origin: the index's items around the two, in list
    // order, hold the first one. Near the origin any item may measure null, and an index not
    // kept up to date would cost more to build than the walk. Equal parts share their origin,
    // which the index files them by.
    CSheetIndex* index = LiveIndex();
    const CPart* part = index ? ItemAs<CPart>(&item) : nullptr;
    const std::optional<CDPoint> at = index && !part ? EqualityPlace(item) : std::nullopt;
    const bool around = part || (at && (std::fabs(at->x) > kEqualityReach || std::fabs(at->y) > kEqualityReach));
    if (around) {
        std::vector<CItemBase*> near;
        if (part)
            index->OriginCandidates(AroundEqualityPlace(part->GetOrg()), near);
        else
            index->Candidates(item.GetKind(), {AroundEqualityPlace(*at), AroundEqualityPlace(CDPoint())}, near);
        const auto first = std::find_if(near.begin(), near.end(),
                                        [&](const CItemBase* stored) { return ops->equal(*stored, item); });
        if (first == near.end())
            return POSITION();
        if (const POSITION pos = index->PositionOf(*first))
            return pos;
    }
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        const POSITION here = pos;
        if (ops->equal(*list->GetNext(pos), item))
            return here;
    }
    return POSITION();
}

int CSheet::DeleteEqualItem(const CItemBase& item)
{
    // The given item may be the stored one itself: it is not touched after it is found.
    const int kind = item.GetKind();
    const POSITION here = FindFirstEqual(item);
    if (!here)
        return 0;
    RemoveItemAt(kind, here);
    return 1;
}

int CSheet::DeleteItemOrEqual(const CItemBase& item)
{
    // Asked of the index whether or not it is current, so that the item taken never depends on
    // what looked at the sheet before.
    if (const POSITION here = FindItemPos(&item)) {
        RemoveItemAt(item.GetKind(), here);
        return 1;
    }
    return DeleteEqualItem(item);
}

POSITION CSheet::GetFirstItemPos(int kind)
{
    CItemList* list = ListOf(kind);
    return list ? list->GetHeadPosition() : POSITION();
}

CItemBase* CSheet::GetNextItem(int kind, POSITION& pos)
{
    CItemList* list = ListOf(kind);
    return list && pos ? list->GetNext(pos) : nullptr;
}

POSITION CSheet::GetLastItemPos(int kind)
{
    CItemList* list = ListOf(kind);
    return list ? list->GetTailPosition() : POSITION();
}

CItemBase* CSheet::GetPrevItem(int kind, POSITION& pos)
{
    CItemList* list = ListOf(kind);
    return list && pos ? list->GetPrev(pos) : nullptr;
}

CItemBase* CSheet::GetHeadItem(int kind)
{
    CItemList* list = ListOf(kind);
    return list ? list->GetHead() : nullptr;
}

CItemBase* CSheet::GetTailItem(int kind, int n)
{
    CItemList* list = ListOf(kind);
    if (!list)
        return nullptr;
    if (n == 0)
        return list->GetTail();
    const POSITION pos = list->FindIndex(list->GetCount() - n);
    return pos ? list->GetAt(pos) : nullptr;
}

CItemBase* CSheet::GetItemAt(int kind, int index)
{
    CItemList* list = ListOf(kind);
    if (!list)
        return nullptr;
    const POSITION pos = list->FindIndex(index);
    return pos ? list->GetAt(pos) : nullptr;
}

int CSheet::GetKindCount(int kind) const
{
    const CItemList* list = ListOf(kind);
    return list ? list->GetCount() : 0;
}

int CSheet::GetCount(int commandId) const
{
    const int kind = KindOfInputCommand(commandId);
    return kind ? GetKindCount(kind) : m_nCount;
}

void CSheet::GetCount(int commandId, unsigned* counts, int slots)
{
    const int kind = KindOfInputCommand(commandId);
    const SheetKindOps* ops = FindSheetKind(kind);
    CItemList* list = ListOf(kind);
    if (!counts || !ops || !ops->countSlot || !list)
        return;
    for (CItemBase* item : *list) {
        const int slot = ops->countSlot(*item);
        if (slot >= 0 && slot < slots)
            ++counts[slot];
    }
}

CDRect CSheet::GetBoundingRect()
{
    CDRect rect;
    for (int kind : kBoundsOrder)
        for (CItemBase* item : m_lists[static_cast<std::size_t>(SheetKindIndex(kind))])
            rect |= item->GetBoundingRect();
    return rect;
}

void CSheet::CalcBoundingRect()
{
    SetBoundingRect(GetBoundingRect());
    CopyAreaRect();
}

CSheet& CSheet::operator+=(CSheet& other)
{
    if (other.m_nCount == 0)
        return *this;
    // Every board sheet: a hole layer has no W-layer, yet its holes are copper of the wiring layers
    // they pass, and a terminal merged in is nobody's until a part takes it.
    if (IsBoardSheet()) {
        if (const auto prepare = GetSheetNetHooks().prepareMerge)
            prepare(*this, other);
    }
    return AddItems(other, [this](CItemBase& item) { return StoreCopy(item); });
}

CSheet& CSheet::AddItems(CSheet& other, const std::function<CItemBase*(CItemBase&)>& store)
{
    for (int kind : kMergeOrder) {
        const SheetKindOps* ops = FindSheetKind(kind);
        CItemList& list = *other.ListOf(kind);
        // Only the items present now: merging a sheet into itself must not walk its own copies.
        int remaining = list.GetCount();
        for (POSITION pos = list.GetHeadPosition(); pos && remaining > 0; --remaining) {
            CItemBase* stored = store(*list.GetNext(pos));
            if (stored && ops && ops->merged)
                ops->merged(*this, *stored);
        }
    }
    return *this;
}

void CSheet::TakeItems(CSheet& other)
{
    if (&other == this || other.m_nCount == 0)
        return;
    // Items in copper groups, or a sheet whose merge has connectivity steps, take the copying way.
    const bool hooked =
        (m_nSheetType == SHEET_BOARD && m_nWLayer != 0) || m_nSheetType == SHEET_BOARD_VIAPART;
    if (hooked || !other.m_netLines.IsEmpty()) {
        *this += other;
        other.DeleteContents();
        return;
    }
    // Another board sheet's merge only resets the items' ids: done where they are, before they move.
    if (IsBoardSheet())
        if (const auto prepare = GetSheetNetHooks().prepareMerge)
            prepare(*this, other);
    // The items leave the other sheet's lists without a word to its index.
    other.InvalidateIndex();
    for (int kind : kMergeOrder) {
        const SheetKindOps* ops = FindSheetKind(kind);
        CItemList& list = *other.ListOf(kind);
        while (!list.IsEmpty()) {
            CItemBase* stored = StoreItem(list.Detach(list.GetHeadPosition()));
            if (stored && ops && ops->merged)
                ops->merged(*this, *stored);
        }
    }
    other.DeleteContents();
}

CItemBase* CSheet::AddItem(CItemBase* item)
{
    if (!item)
        return nullptr;
    if (item->GetKind() == KIND_SHEET) {
        *this += static_cast<CSheet&>(*item);
        return this;
    }
    CItemBase* stored = StoreCopy(*item);
    const int bits = GetSheetBitType();
    // A hole of any board sheet is copper of the wiring layers it passes (a hole layer's have no
    // W-layer of their own): a new one joins them afresh, as a via does.
    const bool drilled = stored && stored->GetKind() == KIND_HOLE;
    if (stored && (bits & SHEETBIT_BOARD) && (m_nWLayer != 0 || (bits & SHEETBIT_OWN_LAYERS) || drilled)) {
        if (const auto reset = GetSheetNetHooks().resetItemIds) {
            m_pStoring = stored;
            reset(*this, *stored);
            m_pStoring = nullptr;
        }
    }
    return stored;
}

int CSheet::DeleteItem(CItemBase* item)
{
    if (!item)
        return 0;
    if (item->GetKind() == KIND_SHEET) {
        static_cast<CSheet*>(item)->DeleteContents();
        return 1;
    }
    return DeleteEqualItem(*item);
}

int CSheet::CheckItem(CItemBase* item)
{
    return item && FindFirstEqual(*item) ? 1 : 0;
}

CDRect CSheet::DeleteContents()
{
    CDRect rect;
    FreeContents(&rect);
    return rect;
}

void CSheet::FreeContents(CDRect* covered)
{
    if (const auto unlink = GetSheetNetHooks().unlinkAll)
        unlink(*this);
    m_netLines.RemoveAll();
    if (covered && m_nCount != 0)
        *covered = GetBoundingRect();
    InvalidateIndex();
    // The undo sheet's notes name items freed here; a board sheet emptied changed everywhere.
    if (covered && m_nCount != 0 && IsBoardSheet())
        NoteEverything();
    else if (!IsBoardSheet())
        m_changes.reset();
    // Every list is emptied even if the count went wrong, so nothing is left behind.
    for (int kind : kFreeOrder)
        m_lists[static_cast<std::size_t>(SheetKindIndex(kind))].RemoveAll();
    m_nCount = 0;
    m_nNetID = static_cast<std::uint32_t>(m_nWLayer);
    if (covered)
        ResetBounding();
}

void CSheet::GetItemTail(const unsigned* counts, CSheet& dest)
{
    if (!counts || &dest == this)
        return;
    for (int kind : kTailOrder) {
        CItemList& list = *ListOf(kind);
        const unsigned wanted = counts[SheetKindIndex(kind) + 1];
        for (unsigned moved = 0; moved < wanted && !list.IsEmpty(); ++moved) {
            const POSITION tail = list.GetTailPosition();
            dest.StoreCopy(*list.GetAt(tail));
            // Freed as a deletion frees it, out of the copper groups first. The count follows what
            // was really moved, so it stays the sum of the lists even when the caller's total
            // disagrees.
            RemoveItemAt(kind, tail);
        }
    }
    ResetOwnBounding();
}

void CSheet::OffsetItem(const CDPoint& delta, int allArcs)
{
    if (m_nCount == 0 || (delta.x == 0.0 && delta.y == 0.0))
        return;
    NoteEverything();
    CItemBase::Offset(delta);
    ApplyToKinds(*this, kMoveOrder, &SheetKindOps::offset, delta, allArcs);
    // Items moved by the base transform keep their bounds fresh without marking them stale.
    InvalidateIndex();
}

void CSheet::MirrorX(double x)
{
    const bool fill = m_layer.drawClass != 4;
    if (m_nCount != 0)
        NoteEverything();
    CItemBase::MirrorX(x);
    ApplyToKinds(*this, kMoveOrder, &SheetKindOps::mirrorX, x, fill);
    // Items moved by the base transform keep their bounds fresh without marking them stale.
    InvalidateIndex();
}

void CSheet::MirrorY(double y)
{
    const bool fill = m_layer.drawClass != 4;
    if (m_nCount != 0)
        NoteEverything();
    CItemBase::MirrorY(y);
    ApplyToKinds(*this, kMoveOrder, &SheetKindOps::mirrorY, y, fill);
    // Items moved by the base transform keep their bounds fresh without marking them stale.
    InvalidateIndex();
}

void CSheet::Rotate(const CDPoint& centre, double angle)
{
    const bool fill = m_layer.drawClass != 4;
    if (m_nCount != 0)
        NoteEverything();
    ApplyToKinds(*this, kRotateOrder, &SheetKindOps::rotate, centre, angle, fill);
    // Items moved by the base transform keep their bounds fresh without marking them stale.
    InvalidateIndex();
}

// Outline crossing of two sheets that hold outlines (lines and arcs): the part clearance check and
// the plane contact of lands. The order of the pairs decides which crossing is reported.

namespace {

// A point where two arcs cross or touch within both sweeps.
bool ArcCrossing(CArc& a, CArc& b, CDPoint* out)
{
    if (!a.CrossAPoint(b))
        return false;
    CDPoint pts[2];
    const int n = a.CrossPoint(&b, pts);
    for (int i = 0; i < n; ++i) {
        if (a.CheckAngle(a.GetCenter().GetAngle(pts[i])) && b.CheckAngle(b.GetCenter().GetAngle(pts[i]))) {
            *out = pts[i];
            return true;
        }
    }
    if (n > 0) {
        // A touching point that the sweep tests place a rounding step apart.
        *out = pts[0];
        return true;
    }
    // Circles touching from inside, which the crossing of whole circles can miss by rounding: the
    // point of this circle toward (or away from) the other's centre that lies on the other.
    const double toward = a.GetCenter().GetAngle(b.GetCenter());
    const CDPoint& c = a.GetCenter();
    const double r = a.GetRadius();
    const CDPoint near(c.x + r * std::cos(toward), c.y + r * std::sin(toward));
    const CDPoint away(c.x - r * std::cos(toward), c.y - r * std::sin(toward));
    const double dn = std::fabs(near.GetLength(b.GetCenter()) - b.GetRadius());
    const double da = std::fabs(away.GetLength(b.GetCenter()) - b.GetRadius());
    *out = dn <= da ? near : away;
    return true;
}

} // namespace

int CSheet::CheckFrameShort(CSheet* other, tagPOINTFX* at)
{
    if (!other)
        return 0;
    CDPoint hit;
    bool found = false;
    for (POSITION pos = GetFirstLinePos(); pos && !found;) {
        CLine* line = GetNextLine(pos);
        for (POSITION opos = other->GetFirstLinePos(); opos && !found;)
            found = line->CrossAPoint(*other->GetNextLine(opos), &hit) != 0;
        for (POSITION opos = other->GetFirstArcPos(); opos && !found;) {
            CDPoint pts[2];
            const int bits = line->CrossAPoint(*other->GetNextArc(opos), pts);
            if (bits) {
                hit = (bits & 1) ? pts[0] : pts[1];
                found = true;
            }
        }
    }
    for (POSITION pos = GetFirstArcPos(); pos && !found;) {
        CArc* arc = GetNextArc(pos);
        for (POSITION opos = other->GetFirstLinePos(); opos && !found;) {
            CDPoint pts[2];
            const int bits = other->GetNextLine(opos)->CrossAPoint(*arc, pts);
            if (bits) {
                hit = (bits & 1) ? pts[0] : pts[1];
                found = true;
            }
        }
        for (POSITION opos = other->GetFirstArcPos(); opos && !found;)
            found = ArcCrossing(*arc, *other->GetNextArc(opos), &hit);
    }
    if (!found)
        return 0;
    if (at)
        *at = hit.FxPoint();
    return 1;
}

// The layer's copper groups as a list: storing a copy, taking an item out, deleting a group.

CNetLine* CSheet::NewNetLine(const CNetLine& group)
{
    // The copy takes the group's members under the same id, as a group's assignment does; the
    // given group is re-stamped with its own id only.
    auto copy = std::make_unique<CNetLine>();
    *copy = const_cast<CNetLine&>(group);
    CNetLine* stored = copy.get();
    m_netLines.AddTail(std::move(copy));
    return stored;
}

void CSheet::RemoveNetLineItem(std::uint32_t id, CItemBase* item)
{
    for (auto pos = m_netLines.GetHeadPosition(); pos;) {
        CNetLine* group = m_netLines.GetNext(pos);
        if (group->GetID() == id && group->FindItem(item))
            group->RemoveItem(item);
    }
}

void CSheet::DeleteNetLineAt(CNetLineList::POSITION pos)
{
    CNetLine* group = m_netLines.GetAt(pos);
    const std::uint32_t id = group->GetID();
    group->SetID(0);
    if (id == m_nNetID)
        m_nNetID -= 256;
    group->DeleteContents();
    m_netLines.RemoveAt(pos);
}

// Points and pads of the layer.

CLand CSheet::GetLandImage(CVia* via, bool photo)
{
    return via->GetLand(m_nType, m_nWLayer, photo ? 1 : 0);
}

bool CSheet::CheckPoint(CDPoint point)
{
    bool hit = false;
    ForEach<CSur>(*this, KIND_SUR, [&](CSur* sur) { hit = hit || sur->CheckPoint(point, false); });
    ForEach<CLine>(*this, KIND_LINE, [&](CLine* line) { hit = hit || line->CheckPoint(point) != 0; });
    ForEach<CArc>(*this, KIND_ARC, [&](CArc* arc) { hit = hit || arc->CheckPoint(point); });
    ForEach<CLand>(*this, KIND_LAND, [&](CLand* land) { hit = hit || land->CheckPoint(point) != 0; });
    return hit;
}

const std::vector<CPart*>& CSheet::Parts()
{
    if (m_nPartsAt != GetPartChanges()) {
        m_parts.clear();
        m_parts.reserve(static_cast<std::size_t>(GetKindCount(KIND_PART)));
        for (POSITION pos = GetFirstPartPos(); pos;)
            m_parts.push_back(GetNextPart(pos));
        m_nPartsAt = GetPartChanges();
    }
    return m_parts;
}

struct CSheet::PartGrid
{
    RectGrid grid;
    std::uint64_t at = 0; // GetPartChanges() + m_nPartBounds when made
};

void CSheet::PartPlacesNear(const CDRect& rect, std::vector<std::size_t>& places)
{
    places.clear();
    const std::vector<CPart*>& parts = Parts();
    const std::uint64_t at = GetPartChanges() + m_nPartBounds;
    if (!m_partGrid || m_partGrid->at != at) {
        std::vector<CDRect> rects;
        rects.reserve(parts.size());
        for (CPart* part : parts)
            rects.push_back(part->GetNetBoundingRect());
        m_partGrid = std::make_unique<PartGrid>(PartGrid{RectGrid(rects), at});
        m_partGrid->grid.InsertAll(rects);
    }
    m_partGrid->grid.Query(rect, [&](int index) {
        if (parts[static_cast<std::size_t>(index)]->GetNetBoundingRect().Meets(rect))
            places.push_back(static_cast<std::size_t>(index));
    });
    std::sort(places.begin(), places.end());
}

void CSheet::GetPartItems(CSheet& target, int padsOnly)
{
    for (CPart* part : PlacedParts(*this))
        PartComposer(*part).CorrectItem(&target, 0, padsOnly);
}

// Every change of the sheet's items reaches the index: the lists' own changes from the sheet as
// they happen, an item's change through ChildBoundsReset, anything else as a count of changes
// (InvalidateIndex, or the sheet's own bounds marked stale) that has the index built again.
CSheetIndex* CSheet::LiveIndex()
{
    return m_index && m_nIndexChanges == m_nChanges && !m_index->IsLost() ? m_index.get() : nullptr;
}

CSheetIndex& CSheet::CurrentIndex()
{
    if (CSheetIndex* index = LiveIndex()) {
        index->Update();
        if (!index->IsLost())
            return *index;
    }
    // Building measures items, which may tell of changes: they are in what it measures.
    m_index.reset();
    auto index = std::make_shared<CSheetIndex>(*this);
    m_index = std::move(index);
    m_nIndexChanges = m_nChanges;
    return *m_index;
}

void CSheet::ResetOwnBounding()
{
    m_bOwnReset = true;
    ResetBounding();
    m_bOwnReset = false;
}

void CSheet::ChildBoundsReset(CItemBase* child)
{
    if (!child) {
        if (!m_bOwnReset)
            InvalidateIndex();
        return;
    }
    if (child->GetKind() == KIND_PART)
        ++m_nPartBounds;
    if (CSheetIndex* index = LiveIndex())
        index->Changed(child);
}

void CSheet::GetItemsIn(int kinds, const CDRect& rect, std::vector<CItemBase*>& out)
{
    // An empty sheet (a selection's layer between edits, say) holds nothing to find: no index is
    // made for it, however often it changed.
    if (!IsEmpty())
        CurrentIndex().Query(kinds, rect, out);
}

void CSheet::GetPartsByOrigin(const CDRect& rect, std::vector<CItemBase*>& out)
{
    if (!IsEmpty())
        CurrentIndex().OriginCandidates(rect, out);
}

POSITION CSheet::FindItemPos(const CItemBase* item)
{
    return item && !IsEmpty() ? CurrentIndex().PositionOf(item) : POSITION();
}

CLine* CSheet::NewLine(const CLine& line)
{
    return static_cast<CLine*>(StoreCopy(line));
}

CLine* CSheet::NewLine(CDPoint start, CDPoint end, int turret, int flags)
{
    // Made on no board; storing gives it the entry of this sheet's board.
    const CLine line(start, end, turret, flags);
    return NewLine(line);
}

CLine* CSheet::NewLine(CDPoint point)
{
    // The new segment carries on with the aperture and type of the line drawn last.
    const CLine* last = GetTailLine(0);
    if (!last)
        return nullptr;
    CLine line(point, point, last->GetTurretNo(), 0);
    line.SetType(last->GetType());
    return NewLine(line);
}

int CSheet::DeleteLine(const CLine& line)
{
    return DeleteEqualItem(line);
}

POSITION CSheet::GetFirstLinePos()
{
    return GetFirstItemPos(KIND_LINE);
}

CLine* CSheet::GetNextLine(POSITION& pos)
{
    return static_cast<CLine*>(GetNextItem(KIND_LINE, pos));
}

CLine* CSheet::GetHeadLine()
{
    return static_cast<CLine*>(GetHeadItem(KIND_LINE));
}

CLine* CSheet::GetTailLine(int n)
{
    return static_cast<CLine*>(GetTailItem(KIND_LINE, n));
}

CLand* CSheet::NewLand(const CLand& land)
{
    return static_cast<CLand*>(StoreCopy(land));
}

CLand* CSheet::NewLand(CDPoint point, int turret)
{
    const CLand land(point, turret);
    return NewLand(land);
}

int CSheet::DeleteLand(const CLand& land)
{
    return DeleteEqualItem(land);
}

POSITION CSheet::GetFirstLandPos()
{
    return GetFirstItemPos(KIND_LAND);
}

CLand* CSheet::GetNextLand(POSITION& pos)
{
    return static_cast<CLand*>(GetNextItem(KIND_LAND, pos));
}

CLand* CSheet::GetHeadLand()
{
    return static_cast<CLand*>(GetHeadItem(KIND_LAND));
}

CPart* CSheet::NewPart(const CPart& part)
{
    return static_cast<CPart*>(StoreCopy(part));
}

CPart* CSheet::NewReadPart(CPart& part)
{
    const SheetKindOps* ops = FindSheetKind(KIND_PART);
    if (!ops || !ops->copy || !ListOf(KIND_PART))
        return NewPart(part);
    std::unique_ptr<CItemBase> copy = ops->copy(part);
    SurFill::HandOverFills(part, static_cast<CPart&>(*copy));
    CPart* stored = static_cast<CPart*>(StoreItem(std::move(copy)));
    if (stored)
        SurFill::DropHandedOverFills(*stored);
    return stored;
}

CPart* CSheet::NewPart(CDPoint origin, CDPoint corner1, CDPoint corner2, unsigned packageMax,
                       unsigned packageScale, double angle, unsigned char type)
{
    CDRect area(corner1, corner2);
    area.NormalizeRect();
    const CPart part(origin, area, packageMax, packageScale, angle, type);
    return NewPart(part);
}

int CSheet::DeletePart(const CPart& part)
{
    return DeleteEqualItem(part);
}

POSITION CSheet::GetFirstPartPos()
{
    return GetFirstItemPos(KIND_PART);
}

CPart* CSheet::GetNextPart(POSITION& pos)
{
    return static_cast<CPart*>(GetNextItem(KIND_PART, pos));
}

CPart* CSheet::GetHeadPart()
{
    return static_cast<CPart*>(GetHeadItem(KIND_PART));
}

CPart* CSheet::GetPart(int index)
{
    return static_cast<CPart*>(GetItemAt(KIND_PART, index));
}

int CSheet::GetPartLayerCount(int layer, int commandId)
{
    int flags = 0;
    if (m_pDoc && layer >= 0 && layer < LAYER_MAX)
        if (CSheet* board = m_pDoc->GetBoardSheet(layer))
            flags = board->GetType();
    int count = 0;
    for (POSITION pos = GetFirstPartPos(); pos;)
        count += PartTerminalIds(*GetNextPart(pos)).GetLayerCount(layer, flags, commandId);
    const int vias = GetKindCount(KIND_VIA);
    if ((commandId == ID_INPUT_HOLE && (flags & 0x10000)) || (commandId == ID_INPUT_LAND && (flags & 0x1)))
        count += vias;
    else if (commandId == 0 && (flags & 0x10001))
        count += vias;
    return count;
}

void CSheet::ResetPartBoundRect()
{
    for (POSITION pos = GetFirstPartPos(); pos;) {
        CPart* part = GetNextPart(pos);
        part->ResetBounding();
        for (POSITION v = part->GetFirstViaPos(); v;)
            part->GetNextVia(v)->ResetBounding();
    }
}

CArc* CSheet::NewArc(const CArc& arc)
{
    return static_cast<CArc*>(StoreCopy(arc));
}

CArc* CSheet::NewArc(CDPoint centre, double radius, double start, double end, int flags, int turret)
{
    const CArc arc(centre, radius, start, end, flags, turret);
    return NewArc(arc);
}

CArc* CSheet::NewArc(const CLine& line, bool atStart)
{
    const CDPoint& centre = atStart ? line.GetStartPoint() : line.GetEndPoint();
    const CDPoint& through = atStart ? line.GetEndPoint() : line.GetStartPoint();
    double angle = centre.GetAngle(through);
    NormalizeAngle(angle);
    const CArc arc(centre, centre.GetLength(through), angle, angle, line.GetType(), line.GetTurretNo());
    return NewArc(arc);
}

int CSheet::DeleteArc(const CArc& arc)
{
    return DeleteEqualItem(arc);
}

POSITION CSheet::GetFirstArcPos()
{
    return GetFirstItemPos(KIND_ARC);
}

CArc* CSheet::GetNextArc(POSITION& pos)
{
    return static_cast<CArc*>(GetNextItem(KIND_ARC, pos));
}

CArc* CSheet::GetHeadArc()
{
    return static_cast<CArc*>(GetHeadItem(KIND_ARC));
}

CVia* CSheet::NewVia(const CVia& via)
{
    return static_cast<CVia*>(StoreCopy(via));
}

CVia* CSheet::NewVia(CDPoint point, int viaNumber, int flags)
{
    // The via takes its entry from the board's via table.
    const CVia via(point, viaNumber, GetDocument(), flags);
    return NewVia(via);
}

int CSheet::DeleteVia(const CVia& via)
{
    return DeleteEqualItem(via);
}

POSITION CSheet::GetFirstViaPos()
{
    return GetFirstItemPos(KIND_VIA);
}

CVia* CSheet::GetNextVia(POSITION& pos)
{
    return static_cast<CVia*>(GetNextItem(KIND_VIA, pos));
}

CVia* CSheet::GetHeadVia()
{
    return static_cast<CVia*>(GetHeadItem(KIND_VIA));
}

CText* CSheet::NewText(const CText& text)
{
    return static_cast<CText*>(StoreCopy(text));
}

int CSheet::DeleteText(const CText& text)
{
    return DeleteEqualItem(text);
}

POSITION CSheet::GetFirstTextPos()
{
    return GetFirstItemPos(KIND_TEXT);
}

CText* CSheet::GetNextText(POSITION& pos)
{
    return static_cast<CText*>(GetNextItem(KIND_TEXT, pos));
}

CText* CSheet::GetHeadText()
{
    return static_cast<CText*>(GetHeadItem(KIND_TEXT));
}

CHole* CSheet::NewHole(const CHole& hole)
{
    return static_cast<CHole*>(StoreCopy(hole));
}

CHole* CSheet::NewHole(CDPoint point, double diameter, bool round, double width, double radius, double angle)
{
    const CHole hole(point, diameter, round, width, radius, angle);
    return NewHole(hole);
}

int CSheet::DeleteHole(const CHole& hole)
{
    return DeleteEqualItem(hole);
}

POSITION CSheet::GetFirstHolePos()
{
    return GetFirstItemPos(KIND_HOLE);
}

CHole* CSheet::GetNextHole(POSITION& pos)
{
    return static_cast<CHole*>(GetNextItem(KIND_HOLE, pos));
}

CHole* CSheet::GetHeadHole()
{
    return static_cast<CHole*>(GetHeadItem(KIND_HOLE));
}

CSur* CSheet::NewSur(const CSur& sur)
{
    return static_cast<CSur*>(StoreCopy(sur));
}

CSur* CSheet::NewSur(CItemBaseList& lines, CItemBaseList& arcs, CItemBaseList& windows, CItemBaseList& texts)
{
    const CSur built(lines, arcs, windows, texts);
    CSur* stored = NewSur(built);
    if (stored && (GetSheetBitType() & SHEETBIT_BOARD))
        MakeSurfaceFillCurrent(*this, *stored);
    return stored;
}

CSur* CSheet::NewSur(std::unique_ptr<CSur> sur)
{
    auto* stored = static_cast<CSur*>(StoreItem(std::move(sur)));
    if (stored && (GetSheetBitType() & SHEETBIT_BOARD))
        MakeSurfaceFillCurrent(*this, *stored);
    return stored;
}

CSur* CSheet::NewSur(CSheet* outline, bool reverse)
{
    if (!outline)
        return nullptr;
    CItemBaseList lines, arcs, windows, texts;
    // The list constructor copies the items and clears their arrows on the copies.
    for (POSITION pos = outline->GetFirstItemPos(KIND_LINE); pos;) {
        CItemBase* line = outline->GetNextItem(KIND_LINE, pos);
        if (reverse)
            lines.AddHead(line);
        else
            lines.AddTail(line);
    }
    for (POSITION pos = outline->GetFirstItemPos(KIND_ARC); pos;) {
        CItemBase* arc = outline->GetNextItem(KIND_ARC, pos);
        if (reverse)
            arcs.AddHead(arc);
        else
            arcs.AddTail(arc);
    }
    if (lines.IsEmpty() && arcs.IsEmpty())
        return nullptr;
    return NewSur(lines, arcs, windows, texts);
}

int CSheet::DeleteSur(const CSur& sur)
{
    return DeleteEqualItem(sur);
}

POSITION CSheet::GetFirstSurPos()
{
    return GetFirstItemPos(KIND_SUR);
}

CSur* CSheet::GetNextSur(POSITION& pos)
{
    return static_cast<CSur*>(GetNextItem(KIND_SUR, pos));
}

CSur* CSheet::GetHeadSur()
{
    return static_cast<CSur*>(GetHeadItem(KIND_SUR));
}

CTer* CSheet::NewTer(const CTer& ter)
{
    return static_cast<CTer*>(StoreCopy(ter));
}

CTer* CSheet::NewTer(CDPoint point, const CText& number, int type)
{
    // A new terminal's number stands centred above its point in the small terminal size.
    CText text(number);
    text.SetOrg(98);
    text.SetSize(64);
    const CTer ter(point, text, type);
    return NewTer(ter);
}

int CSheet::DeleteTer(const CTer& ter)
{
    return DeleteEqualItem(ter);
}

POSITION CSheet::GetFirstTerPos()
{
    return GetFirstItemPos(KIND_TER);
}

CTer* CSheet::GetNextTer(POSITION& pos)
{
    return static_cast<CTer*>(GetNextItem(KIND_TER, pos));
}

CTer* CSheet::GetHeadTer()
{
    return static_cast<CTer*>(GetHeadItem(KIND_TER));
}
