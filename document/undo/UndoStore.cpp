// The undo and redo store, its commands, and the board states that tell whether the board is
// modified.
//
// A step record is twelve words: the counts of terminals, surfaces, holes, texts, vias, arcs,
// parts, lands, lines and all items, then layer | group << 8, then the step type. The recorded
// items lie at the ends of the undo (redo) sheet's lists, so a step's counts cut exactly its items
// off again.
//
// The modified state is a generation: every undo record carries the board state it made, and the
// state of the board is that of the newest undo record. Undoing gives the state below back, redoing
// gives the undone record's state back, and a new edit makes a state never seen before; saving
// remembers the state saved. So a board undone to its save is unmodified again, and one that was
// undone and then edited differently stays modified even where the history has the same length.

#include "document/undo/UndoStore.h"

#include "document/DocumentState.h"
#include "document/DocumentTitle.h"
#include "document/StepCheck.h"
#include "document/board/Board.h"
#include "document/select/Selection.h"

#include "document/host/BoardViewsHost.h"
#include "document/host/MainFrameHost.h"
#include "document/select/ItemFinder.h"
#include "document/select/ItemReturn.h"
#include "model/items/Hole.h"
#include "model/items/Part.h"
#include "model/items/Via.h"
#include "model/sheet/SheetItems.h"
#include "model/sheet/SheetKinds.h"
#include "platform/Profile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kRecordWords = 12;
constexpr int kAutoSaveMessage = 1027;

// Counter index of each kind: 1 line, 2 land, 3 part, 4 arc, 5 via, 6 text, 7 hole, 8 surface,
// 9 terminal (the kind bit's position + 1).
int CounterOf(int kind)
{
    const int index = SheetKindIndex(kind);
    return index < 0 ? -1 : index + 1;
}

// The Input-menu command id that counts a counter's kind in a sheet.
constexpr std::array<int, 10> kCounterCommands = {0,
                                                  ID_INPUT_LINE,
                                                  ID_INPUT_LAND,
                                                  ID_INPUT_PART,
                                                  ID_INPUT_ARC,
                                                  ID_INPUT_VIA,
                                                  ID_INPUT_TEXT,
                                                  ID_INPUT_HOLE,
                                                  ID_INPUT_SUR,
                                                  ID_INPUT_TER};

// A step this many times smaller than the board sheet looks its items up one by one through the
// sheet's spatial index; a bigger one indexes the sheet by equality points once (ItemFinder).
constexpr int kFewItemsShare = 8;
// The item of the sheet that a recorded item stands for, of those equal to it by its class's
// equality: the one at the place the recorded item carries (place not 0), else the last in list
// order. Items a step adds go to the ends of their lists, so the last equal one is the newest:
// a copy lying on its original is taken, never the original.
CItemBase* FindEqualItem(CSheet& sheet, CItemBase& given, std::uint32_t place)
{
    const int kind = given.GetKind();
    const SheetKindOps* ops = FindSheetKind(kind);
    if (!ops || !ops->equal)
        return nullptr;
    CItemBase* last = nullptr;
    auto consider = [&](CItemBase* item) {
        if (!ops->equal(*item, given))
            return false;
        last = item;
        return place != 0 && item->GetPlace() == place;
    };
    // Of the equals around the place, the one at the recorded place or the last; around the origin
    // only where none lay there.
    const bool placed = VisitEqualityCandidates(sheet, given, [&](CItemBase* item) {
        return item ? consider(item) : last != nullptr;
    });
    if (placed)
        return last;
    for (POSITION pos = sheet.GetFirstItemPos(kind); pos;)
        if (consider(sheet.GetNextItem(kind, pos)))
            return last;
    return last;
}

struct StepRecord
{
    std::array<unsigned, 10> counts{}; // counter order: total, lines, ..., terminals
    int layer = 0;
    unsigned group = 0;
    UndoKind type = UndoKind::Open;
};

StepRecord ReadRecord(const std::vector<unsigned>& history, std::size_t end)
{
    StepRecord record;
    const std::size_t base = end - kRecordWords;
    for (std::size_t i = 0; i < 10; ++i)
        record.counts[9 - i] = history[base + i];
    record.layer = static_cast<int>(history[base + 10] & 0xFF);
    record.group = history[base + 10] >> 8;
    record.type = static_cast<UndoKind>(history[base + 11]);
    return record;
}

} // namespace

UndoStore::UndoStore(Board& board, Selection& selection, DocumentState& state, DocumentTitle& title,
                     const HostLink<BoardViewsHost>& views, const HostLink<MainFrameHost>& mainFrame)
    : m_board(board), m_selection(selection), m_state(state), m_title(title), m_views(views),
      m_mainFrame(mainFrame)
{
    m_undoSheet.SetDocument(&board);
    m_undoSheet.SetSheetType(SHEET_UNDO);
    m_redoSheet.SetDocument(&board);
    m_redoSheet.SetSheetType(SHEET_REDO);
}

// ---------------------------------------------------------------------------------------------
// Recording

void UndoStore::StoreItem(bool redo, CItemBase* item, int layer, int group, UndoKind type)
{
    if (!item)
        return;
    CSheet& store = redo ? m_redoSheet : m_undoSheet;
    std::array<int, 10>& counters = redo ? m_redoCounters : m_undoCounters;
    if (item->GetKind() == KIND_SHEET) {
        CSheet& sheet = *static_cast<CSheet*>(item);
        for (std::size_t i = 1; i < counters.size(); ++i)
            counters[i] += sheet.GetCount(kCounterCommands[i]);
        counters[0] += sheet.GetCount(0);
        store += sheet;
    } else {
        const int counter = CounterOf(item->GetKind());
        if (counter < 0 || !store.StoreCopy(*item))
            return;
        ++counters[static_cast<std::size_t>(counter)];
        ++counters[0];
    }
    if (type != UndoKind::Open)
        CloseStep(redo, layer, group, type);
}

void UndoStore::CloseStep(bool redo, int layer, int group, UndoKind type)
{
    std::vector<unsigned>& history = redo ? m_redoHistory : m_undoHistory;
    std::array<int, 10>& counters = redo ? m_redoCounters : m_undoCounters;
    for (std::size_t i = 0; i < 10; ++i) {
        history.push_back(static_cast<unsigned>(counters[9 - i]));
        counters[9 - i] = 0;
    }
    history.push_back((static_cast<unsigned>(layer) & 0xFF) | (static_cast<unsigned>(group) << 8));
    history.push_back(static_cast<unsigned>(type));
    if (redo) {
        m_redoGenerations.push_back(m_replayGeneration);
    } else {
        // Records this store did not make (none so far) count as a state of their own.
        m_undoGenerations.resize(m_undoHistory.size() / kRecordWords - 1, m_nextGeneration++);
        m_undoGenerations.push_back(m_bReplaying ? m_replayGeneration : m_nextGeneration++);
    }
    m_title.SetTitle(std::string());
    if (redo || type != UndoKind::Replacement)
        CountEdit();
    if (!redo && !m_bReplaying)
        m_state.StepChecks().StepEnded();
}

void UndoStore::StoreUndoItem(CItemBase* item, int layer, int group, UndoKind type)
{
    m_idMovesUndone.clear();
    m_arrivalMoves.clear();
    m_arrivalOwnIds.clear();
    m_redoHistory.clear();
    m_redoGenerations.clear();
    m_redoCounters.fill(0);
    m_redoSheet.DeleteContents();
    StoreItem(false, item, layer, group, type);
}

void UndoStore::StoreUndoItems(CItemBase& item, std::size_t count,
                               const std::function<void(std::size_t)>& prepare, int layer, int group,
                               UndoKind type)
{
    if (count == 0)
        return;
    prepare(0);
    StoreUndoItem(&item, layer, group, count == 1 ? type : UndoKind::Open);
    // Nothing reaches the redo store in between: it stays empty.
    for (std::size_t i = 1; i < count; ++i) {
        prepare(i);
        StoreItem(false, &item, layer, group, i + 1 == count ? type : UndoKind::Open);
    }
}

void UndoStore::StoreRedoItem(CItemBase* item, int layer, int group, UndoKind type)
{
    StoreItem(true, item, layer, group, type);
}

void UndoStore::StoreUndo(SheetSet set, UndoKind type)
{
    if (set != SheetSet::Board && set != SheetSet::Selection && set != SheetSet::Replaced &&
        set != SheetSet::SelectionViaParts)
        return;
    // The records of the layers are one step: the board is settled once they are all made, so
    // that each carries the ids the items had when the step began.
    const StepCheck::Hold hold(m_state.StepChecks());
    // Shown layers in display order, then every other layer: nothing of the set is left out.
    int group = 0;
    if (set != SheetSet::SelectionViaParts) {
        std::array<bool, LAYER_MAX> done{};
        auto record = [&](int layer) {
            done[static_cast<std::size_t>(layer)] = true;
            CSheet* sheet = m_selection.GetSetSheet(set, layer);
            if (sheet && !sheet->IsEmpty())
                StoreUndoItem(sheet, layer, group++, type);
        };
        for (const auto& entry : m_board.GetDisplayList())
            if (entry.second >= 0 && entry.second < LAYER_MAX &&
                !done[static_cast<std::size_t>(entry.second)])
                record(entry.second);
        for (int layer = 0; layer < LAYER_MAX; ++layer)
            if (!done[static_cast<std::size_t>(layer)])
                record(layer);
    }
    CSheet* viaParts = set == SheetSet::SelectionViaParts
                           ? m_selection.GetSetSheet(SheetSet::Selection, LAYER_MAX)
                           : m_selection.GetSetSheet(set, LAYER_MAX);
    if (viaParts && !viaParts->IsEmpty())
        StoreUndoItem(viaParts, LAYER_MAX, group, type);
}

void UndoStore::RecordSelection()
{
    // A replacement's records stand on the replaced items' records: undo goes on down to them.
    const StepCheck::Hold hold(m_state.StepChecks());
    bool tookUp = false;
    for (int layer = 0; layer <= LAYER_MAX && !tookUp; ++layer) {
        const CSheet* replaced = m_selection.GetSetSheet(SheetSet::Replaced, layer);
        tookUp = replaced && !replaced->IsEmpty();
    }
    if (!tookUp) {
        StoreUndo(SheetSet::Selection, UndoKind::Added);
        return;
    }
    // Nothing in their place (a via dropped on an identical one): they were deleted.
    if (m_selection.IsSelectionEmpty()) {
        StoreUndo(SheetSet::Replaced, UndoKind::Deleted);
        return;
    }
    StoreUndo(SheetSet::Replaced, UndoKind::Replaced);
    StoreUndo(SheetSet::Selection, UndoKind::Replacement);
}

bool UndoStore::StoreSelectionEdit()
{
    // A recorded change leaves the selection's items as they are (a caller may hold them).
    if (m_selection.IsSelectionEmpty())
        return false;
    if (m_selection.IsSelectionUnchanged()) {
        // Turns that cancel out leave the items equal to those taken up only within the
        // equality's tolerance: what goes on from here, back to the board or on in the
        // selection, is the items as taken up.
        m_selection.TakeBackAsTakenKeepingMarks();
        return false;
    }
    RecordSelection();
    m_selection.KeepAsRecorded();
    return true;
}

bool UndoStore::StoreSelectionEnd()
{
    if (StoreSelectionEdit())
        return true;
    if (!m_selection.IsSelectionEmpty())
        m_selection.TakeBackAsTaken();
    return false;
}

bool UndoStore::StoreSelectionChange()
{
    if (m_selection.IsSelectionUnchanged()) {
        m_selection.TakeBackAsTaken();
        return false;
    }
    RecordSelection();
    return true;
}

void UndoStore::StoreUndoForItem(CItemBase* item, UndoKind type)
{
    if (!item)
        return;
    const bool viaOrPart = item->GetKind() == KIND_VIA || item->GetKind() == KIND_PART;
    StoreUndoItem(item, viaOrPart ? LAYER_MAX : m_board.GetCurrentLayer(), 0, type);
}

int UndoStore::GetLastUndoClass() const
{
    if (m_undoHistory.size() < kRecordWords)
        return 0;
    const StepRecord record = ReadRecord(m_undoHistory, m_undoHistory.size());
    if (record.type != UndoKind::Added || record.group >= 2 || record.counts[0] == 0)
        return 0;
    for (std::size_t i = 1; i < record.counts.size(); ++i)
        if (record.counts[i] == record.counts[0])
            return static_cast<int>(i);
    return 0;
}

int UndoStore::GetLastUndoLayer() const
{
    if (m_undoHistory.size() < kRecordWords)
        return -1;
    return ReadRecord(m_undoHistory, m_undoHistory.size()).layer;
}

void UndoStore::CountEdit()
{
    platform::Profile& profile = platform::GetProfile();
    if (profile.GetInt("FileSave", "AutoSave", 0) == 0)
        return;
    ++m_nEditCount;
    // Every count from the limit on asks for the timer, which the frame starts once; a limit below
    // 1 asks at the first edit.
    const int limit = std::max(1, profile.GetInt("FileSave", "UndoCount", 100));
    if (m_nEditCount >= static_cast<unsigned>(limit) && m_mainFrame.Get())
        m_mainFrame.Get()->PostMainMessage(kAutoSaveMessage, 0, 0);
}

// ---------------------------------------------------------------------------------------------
// Taking steps back out

void UndoStore::DeleteEqualBoardItems(CSheet& items, int layer, CSheet* found, bool byPlace)
{
    CSheet* target = m_selection.GetSetSheet(SheetSet::Board, layer);
    if (!target)
        return;
    CDRect rect;
    if (layer == LAYER_MAX || m_board.IsDisplayedLayer(layer))
        rect = items.GetBoundingRect();
    // A step of a few items costs what they touch, not an index of the whole sheet.
    const bool few = items.GetItemCount() <= target->GetItemCount() / kFewItemsShare;
    std::optional<ItemFinder> finder;
    if (!few)
        finder.emplace(*target, 0x1FF, ItemFinder::EQUALITY);
    for (int kind :
         {KIND_LINE, KIND_VIA, KIND_LAND, KIND_HOLE, KIND_TEXT, KIND_ARC, KIND_SUR, KIND_PART, KIND_TER}) {
        for (POSITION pos = items.GetFirstItemPos(kind); pos;) {
            const POSITION here = pos;
            CItemBase* item = items.GetNextItem(kind, pos);
            const std::uint32_t place = byPlace ? item->GetPlace() : 0;
            CItemBase* equal = nullptr;
            if (finder) {
                if (place != 0)
                    equal = finder->FindEqual(
                        *item, [place](const CItemBase& held) { return held.GetPlace() == place; });
                if (!equal)
                    equal = finder->FindLastEqual(*item);
            } else {
                equal = FindEqualItem(*target, *item, place);
            }
            if (!equal)
                continue;
            if (found)
                found->StoreCopy(*equal);
            if (finder)
                finder->Delete(equal);
            else
                target->DeleteItemAt(kind, target->FindItemPos(equal));
            items.DeleteItemAt(kind, here);
        }
    }
    m_state.SetRepaintRect(rect);
    if (!rect.IsRectNull() && m_views.Get())
        m_views.Get()->UpdateAllViews(UpdateHint::RepaintArea, &rect, nullptr);
}

void UndoStore::RestoreStep(CSheet& popped, int layer)
{
    DeleteEqualBoardItems(popped, layer);
}

int UndoStore::PopUndoStep(bool restore, bool viaParts)
{
    if (m_undoHistory.size() < kRecordWords)
        return -1;
    StepRecord record = ReadRecord(m_undoHistory, m_undoHistory.size());
    if (record.type == UndoKind::Deleted)
        return -1;
    int lastType = static_cast<int>(record.type);
    unsigned remaining = record.group + 1;
    while (remaining-- > 0 && m_undoHistory.size() >= kRecordWords) {
        // The items come back as recorded, with the ids they had: the ids moved while the board
        // was in the state this record made go back first. A step taken off without its items
        // keeps what was done.
        if (restore)
            MoveIdsBack(CurrentGeneration());
        else
            m_idMoves.erase(CurrentGeneration());
        m_merges.erase(CurrentGeneration());
        m_arrivalMerges.erase(CurrentGeneration());
        record = ReadRecord(m_undoHistory, m_undoHistory.size());
        lastType = static_cast<int>(record.type);
        m_undoHistory.resize(m_undoHistory.size() - kRecordWords);
        if (!m_undoGenerations.empty())
            m_undoGenerations.pop_back();
        CSheet scratch(SHEET_WORK);
        m_undoSheet.GetItemTail(record.counts.data(), scratch);
        int layer = record.layer;
        // Vias and parts go back to the via and part sheets: a record of vias when asked, and a
        // record of the via and part sheet in any case.
        if ((record.counts[5] != 0 && viaParts) || layer >= LAYER_MAX) {
            layer = LAYER_MAX;
            *m_selection.GetSetSheet(SheetSet::Selection, LAYER_MAX) += scratch;
        } else {
            m_board.SetCurrentLayer(layer);
            *m_selection.GetSetSheet(SheetSet::Selection, layer) += scratch;
        }
        if (restore)
            RestoreStep(scratch, layer);
    }
    m_undoHistory.shrink_to_fit();
    m_title.SetTitle(std::string());
    if (m_undoHistory.size() >= kRecordWords)
        return static_cast<int>(ReadRecord(m_undoHistory, m_undoHistory.size()).type);
    return lastType;
}

// ---------------------------------------------------------------------------------------------
// Undo and redo commands

bool UndoStore::CanUndo()
{
    return !m_undoHistory.empty() && m_selection.IsSelectionEmpty();
}

bool UndoStore::CanRedo()
{
    return !m_redoHistory.empty() && m_selection.IsSelectionEmpty();
}

void UndoStore::OnEditUndo()
{
    ReplayStep(false);
}

void UndoStore::OnEditRedo()
{
    ReplayStep(true);
}

// Undo (redo false) or redo of one user step: the newest record and, while the records say they
// belong to it, the ones below, in a loop.
void UndoStore::ReplayStep(bool redo)
{
    std::vector<unsigned>& history = redo ? m_redoHistory : m_undoHistory;
    std::vector<std::uint64_t>& generations = redo ? m_redoGenerations : m_undoGenerations;
    CSheet& store = redo ? m_redoSheet : m_undoSheet;
    unsigned& inProgress = redo ? m_nRedoGroup : m_nUndoGroup;
    if (history.size() < kRecordWords)
        return;
    if (redo) {
        TakeBackArrivalMoves(CurrentGeneration());
        TakeBackOwnIdGifts(CurrentGeneration());
    }
    CDRect dirty;
    bool groupStarted = false;
    std::vector<ItemReturn> returned;
    std::vector<std::uint64_t> undone;
    // The pieces the step's splits make are the groups added from here on.
    std::map<int, std::uint64_t> addedBefore;
    for (const std::uint8_t layer : m_board.GetLayerStack().wireLayers)
        if (CSheet* sheet = m_board.GetBoardSheet(layer))
            addedBefore[layer] = sheet->NetLines().AddedCount();
    // A redo leaves the state it starts from: the merges an undo's end made arriving there part.
    if (redo)
        undone.push_back(CurrentGeneration());
    for (;;) {
        if (history.size() < kRecordWords)
            break;
        const StepRecord record = ReadRecord(history, history.size());
        if (!groupStarted) {
            inProgress = record.group;
            groupStarted = true;
            dirty.SetRectEmpty();
        }
        history.resize(history.size() - kRecordWords);
        // The state this record made (undo) or gives back (redo).
        std::uint64_t generation = 0;
        if (generations.size() == history.size() / kRecordWords + 1) {
            generation = generations.back();
            generations.pop_back();
        } else {
            generations.resize(history.size() / kRecordWords, m_nextGeneration++);
        }
        // The ids moved while the board was in the state this record made go back before its
        // items do: those carry the ids of before. A step of several records passes through
        // several such states.
        if (!redo) {
            MoveIdsBack(generation);
            undone.push_back(generation);
        }

        CSheet temp(SHEET_WORK);
        store.GetItemTail(record.counts.data(), temp);
        const int layer = record.layer;
        const unsigned group = inProgress >= record.group ? inProgress - record.group : 0;
        CSheet* board = m_selection.GetSetSheet(SheetSet::Board, layer);

        // The mirror step goes to the other side: undo records on the redo side with the state it
        // undid; redo records on the undo side again with the state it gives back.
        auto mirror = [&](UndoKind type, CSheet& items) {
            if (!redo) {
                m_replayGeneration = generation;
                StoreItem(true, &items, layer, static_cast<int>(group), type);
            } else {
                m_bReplaying = true;
                m_replayGeneration = generation;
                StoreItem(false, &items, layer, static_cast<int>(group), type);
                m_bReplaying = false;
            }
        };
        // Items taken off the board are kept for the other side as the board held them (at their
        // places, with their ids), so that going back the other way puts exactly those back.
        // A replacement's item that came back to the board as it was taken up carries its place
        // there, and so does an item a redo adds again: an undo put it back at its place, which
        // among equal items need not be the last. An item an edit added was new and is the last
        // of its equals (a copy dropped on its original carries the original's place).
        auto takeOff = [&](UndoKind type) {
            CSheet held(SHEET_WORK);
            held.SetDocument(&m_board);
            DeleteEqualBoardItems(temp, layer, &held, type == UndoKind::Replaced || redo);
            held += temp;
            mirror(type, held);
        };
        // The items come back as they were on the board: each at its place in its list, with its
        // ids (an item recorded from the board carries both). Parts are linked to the copper once
        // every record of the step is back: their tracks may come after them.
        auto addBack = [&]() {
            if (!board)
                return;
            if (layer == LAYER_MAX)
                temp.ResetPartBoundRect();
            ItemReturn& back = returned.emplace_back(*board, nullptr);
            board->AddItems(temp, [&back](CItemBase& item) { return back.Put(item); });
            dirty |= temp.GetBoundingRect();
        };
        switch (record.type) {
        case UndoKind::Added:
            takeOff(UndoKind::Deleted);
            break;
        case UndoKind::Deleted:
            mirror(UndoKind::Added, temp);
            addBack();
            break;
        case UndoKind::Replaced:
            mirror(UndoKind::Replacement, temp);
            addBack();
            break;
        case UndoKind::Replacement:
            if (layer == LAYER_MAX)
                temp.ResetPartBoundRect();
            dirty |= temp.GetBoundingRect();
            takeOff(UndoKind::Replaced);
            break;
        default:
            break;
        }
        temp.DeleteContents();
        // The board is in the state this record gives back: the ids moved there move again.
        if (redo)
            MoveIdsOn(generation);

        if (record.group != 0)
            continue;
        if (record.type == UndoKind::Replacement) {
            groupStarted = false;
            continue;
        }
        if ((record.type == UndoKind::Deleted || record.type == UndoKind::Replaced) && !dirty.IsRectNull()) {
            m_state.SetRepaintRect(dirty);
            if (m_views.Get())
                m_views.Get()->UpdateAllViews(UpdateHint::RepaintArea, &dirty, nullptr);
        }
        break;
    }
    // What split as the items went gets the ids it had before the step merged it; then the copper
    // that came back to a group it does not meet joins (or takes back) the group of its id.
    UndoMerges(undone, addedBefore, !redo);
    for (ItemReturn& back : returned)
        back.LinkParts();
    history.shrink_to_fit();
    inProgress = 0;
    m_title.SetTitle(std::string());
    // The cached list holds the board's parts as they were unless a part came back or went.
    m_board.DropPartListIfPartsMoved();
    // The own ids the step's end gives vias and holes, told from those given before.
    CSheet& viaParts = *m_board.GetBoardSheet(LAYER_MAX);
    m_board.BeginOwnIdsNote();
    const std::uint32_t counterBefore = viaParts.NetIDCounter();
    m_settlingReplay = true;
    m_settlingUndo = !redo;
    m_state.StepChecks().StepEnded();
    m_settlingReplay = false;
    m_settlingUndo = false;
    const Board::OwnIdsGiven given = m_board.EndOwnIdsNote();
    NoteOwnIdGifts(given.vias, given.holes, counterBefore);
}

void UndoStore::NoteOwnIdGifts(const std::vector<std::uint32_t>& vias, const std::vector<std::uint32_t>& holes,
                               std::uint32_t counterBefore)
{
    const std::uint64_t generation = CurrentGeneration();
    if (generation == 0 || generation == ~std::uint64_t{0} || (vias.empty() && holes.empty()))
        return;
    OwnIdGifts gifts;
    gifts.vias.insert(vias.begin(), vias.end());
    gifts.holes.insert(holes.begin(), holes.end());
    gifts.counterBefore = counterBefore;
    gifts.counterAfter = m_board.GetBoardSheet(LAYER_MAX)->NetIDCounter();
    m_arrivalOwnIds[generation] = std::move(gifts);
}

// ---------------------------------------------------------------------------------------------
// Modified state

std::uint64_t UndoStore::CurrentGeneration() const
{
    if (m_undoHistory.size() < kRecordWords)
        return 0;
    // A history not recorded here (none so far) counts as one state of its own.
    return m_undoGenerations.size() == m_undoHistory.size() / kRecordWords ? m_undoGenerations.back()
                                                                           : ~std::uint64_t{0};
}

void UndoStore::NoteIdMoves(int layer, const std::vector<CopperGroups::IdMove>& moves,
                            std::uint32_t counterBefore)
{
    const std::uint64_t generation = CurrentGeneration();
    // An undo's or redo's end reaches a state whose counter its own step left: none to raise.
    const CSheet* sheet = m_board.GetBoardSheet(layer);
    const bool lowered = !m_settlingReplay && sheet && sheet->GetNetIDCounter() < counterBefore;
    // A state not recorded here has no undo that could move them back.
    if ((moves.empty() && !lowered) || generation == 0 || generation == ~std::uint64_t{0})
        return;
    m_idMoves[generation].push_back(LayerIdMoves{layer, moves, lowered ? counterBefore : 0});
    if (m_settlingReplay)
        ++m_arrivalMoves[generation];
}

void UndoStore::NoteMerges(int layer, std::vector<CNetLineList::Merge> merges)
{
    const std::uint64_t generation = CurrentGeneration();
    if (merges.empty() || generation == 0 || generation == ~std::uint64_t{0})
        return;
    m_merges[generation].emplace_back(layer, std::move(merges));
}

void UndoStore::NoteArrivalMerges(int layer, std::vector<CNetLineList::Merge> merges)
{
    const std::uint64_t generation = CurrentGeneration();
    if (merges.empty() || generation == 0 || generation == ~std::uint64_t{0})
        return;
    m_arrivalMerges[generation].emplace_back(layer, std::move(merges));
}

void UndoStore::UndoMerges(const std::vector<std::uint64_t>& generations,
                           const std::map<int, std::uint64_t>& addedBefore, bool own)
{
    // Merges an undo cannot part yet (copper of an earlier step still joins the two) go with the
    // state it reaches, as merges made arriving there, for an undo further back to part.
    std::vector<std::pair<int, std::vector<CNetLineList::Merge>>> unparted;
    auto part = [&](Merges& kept, std::uint64_t generation) {
        const auto found = kept.find(generation);
        if (found == kept.end())
            return;
        for (auto layer = found->second.rbegin(); layer != found->second.rend(); ++layer)
            if (CSheet* sheet = m_board.GetBoardSheet(layer->first); sheet && addedBefore.contains(layer->first)) {
                std::vector<CNetLineList::Merge> left =
                    CopperGroups(*sheet).UndoMerges(layer->second, addedBefore.at(layer->first));
                if (own && !left.empty())
                    unparted.emplace_back(layer->first, std::move(left));
            }
        kept.erase(found);
    };
    // The merges made arriving came after the state's own.
    for (const std::uint64_t generation : generations) {
        part(m_arrivalMerges, generation);
        if (own)
            part(m_merges, generation);
    }
    // Latest first above; kept oldest first, as noted.
    const std::uint64_t reached = CurrentGeneration();
    if (unparted.empty() || reached == 0 || reached == ~std::uint64_t{0})
        return;
    auto& carried = m_arrivalMerges[reached];
    carried.insert(carried.begin(), std::make_move_iterator(unparted.rbegin()),
                   std::make_move_iterator(unparted.rend()));
}

void UndoStore::MoveIdsBack(std::uint64_t generation)
{
    const auto found = m_idMoves.find(generation);
    if (found == m_idMoves.end())
        return;
    for (auto layer = found->second.rbegin(); layer != found->second.rend(); ++layer)
        if (CSheet* sheet = m_board.GetBoardSheet(layer->layer)) {
            CopperGroups(*sheet).ReopenIdGaps(layer->moves);
            sheet->NetIDCounter() = std::max(sheet->NetIDCounter(), layer->counterBefore);
        }
    m_idMovesUndone[generation] = std::move(found->second);
    m_idMoves.erase(found);
}

void UndoStore::TakeBackArrivalMoves(std::uint64_t generation)
{
    const auto pending = m_arrivalMoves.find(generation);
    if (pending == m_arrivalMoves.end())
        return;
    if (const auto found = m_idMoves.find(generation); found != m_idMoves.end()) {
        for (std::size_t left = pending->second; left > 0 && !found->second.empty(); --left) {
            const LayerIdMoves& last = found->second.back();
            if (CSheet* sheet = m_board.GetBoardSheet(last.layer))
                CopperGroups(*sheet).ReopenIdGaps(last.moves);
            found->second.pop_back();
        }
        if (found->second.empty())
            m_idMoves.erase(found);
    }
    m_arrivalMoves.erase(pending);
}

void UndoStore::TakeBackOwnIdGifts(std::uint64_t generation)
{
    const auto found = m_arrivalOwnIds.find(generation);
    if (found == m_arrivalOwnIds.end())
        return;
    const OwnIdGifts& gifts = found->second;
    CSheet& viaParts = *m_board.GetBoardSheet(LAYER_MAX);
    for (POSITION pos = viaParts.GetFirstViaPos(); pos;)
        if (CVia* via = viaParts.GetNextVia(pos); gifts.vias.contains(via->GetID()))
            via->SetID(0);
    std::vector<CHole*> holes;
    m_board.CollectHoles(holes, false);
    for (CHole* hole : holes)
        if (gifts.holes.contains(hole->GetID()))
            hole->SetID(0);
    if (viaParts.NetIDCounter() == gifts.counterAfter)
        viaParts.NetIDCounter() = gifts.counterBefore;
    m_arrivalOwnIds.erase(found);
}

void UndoStore::MoveIdsOn(std::uint64_t generation)
{
    const auto found = m_idMovesUndone.find(generation);
    if (found == m_idMovesUndone.end())
        return;
    for (const LayerIdMoves& layer : found->second)
        if (CSheet* sheet = m_board.GetBoardSheet(layer.layer))
            CopperGroups(*sheet).RedoIdMoves(layer.moves);
    m_idMoves[generation] = std::move(found->second);
    m_idMovesUndone.erase(found);
}

bool UndoStore::IsHistoryModified() const
{
    return CurrentGeneration() != m_savedGeneration;
}

void UndoStore::MarkSaved()
{
    m_savedGeneration = CurrentGeneration();
}
