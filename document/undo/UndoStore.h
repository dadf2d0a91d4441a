#pragma once
// Undo and redo of a board's edits. It owns the undo and redo sheets that keep the items of each
// step, the step records over them, the board state each record makes (so the document can tell
// whether the board differs from the one saved) and the count of edits that asks for the
// auto-save.

#include "document/SheetSet.h"
#include "document/host/HostLink.h"
#include "document/undo/UndoKind.h"
#include "model/sheet/CopperGroups.h"
#include "model/sheet/NetLineList.h"
#include "model/sheet/Sheet.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_set>
#include <utility>
#include <vector>

class Board;
class BoardViewsHost;
class CItemBase;
class DocumentState;
class DocumentTitle;
class MainFrameHost;
class Selection;

class UndoStore
{
public:
    UndoStore(Board& board, Selection& selection, DocumentState& state, DocumentTitle& title,
              const HostLink<BoardViewsHost>& views, const HostLink<MainFrameHost>& mainFrame);
    UndoStore(const UndoStore&) = delete;
    UndoStore& operator=(const UndoStore&) = delete;

    // The sheets of the board, the selection or the replaced items, layer by layer, as one step;
    // SelectionViaParts records only the selection's via and part sheet.
    void StoreUndo(SheetSet set, UndoKind type);
    void StoreUndoForItem(CItemBase* item, UndoKind type);
    // An item or a whole sheet; UndoKind::Open adds to the step without closing it.
    void StoreUndoItem(CItemBase* item, int layer, int group, UndoKind type);
    // Copies of one item, remade by prepare(i) before the i-th copy, as count StoreUndoItem calls
    // of which the last closes the step; the redo store is emptied once.
    void StoreUndoItems(CItemBase& item, std::size_t count, const std::function<void(std::size_t)>& prepare,
                        int layer, int group, UndoKind type);
    void StoreRedoItem(CItemBase* item, int layer, int group, UndoKind type);
    // What the selection changed since its items were taken up or last recorded, as one step (the
    // replaced items, then the selection), kept as recorded (Selection::KeepAsRecorded): whatever
    // ends the selection later records only what changes after. False when nothing changed; the
    // selection then holds the items as taken up again (Selection::TakeBackAsTakenKeepingMarks),
    // new ones, which a caller that held one of the old looks up afresh.
    bool StoreSelectionEdit();
    // At the end of a selection, where nothing holds an item of it any more: the same, and when
    // nothing changed the selection is made the items as taken up (Selection::TakeBackAsTaken),
    // so that ending it changes nothing unrecorded.
    bool StoreSelectionEnd();
    // What the selection holds in place of what it took up, as one step without keeping it as
    // recorded: the replaced items, then the selection; a selection that took nothing up (copies
    // dropped from a paste) is an addition, one left with nothing a deletion. At the end of a
    // selection as StoreSelectionEnd: when nothing changed the selection is made the items as
    // taken up. False when nothing changed.
    bool StoreSelectionChange();
    // Its step, recorded whether or not anything changed (a paste dropped).
    void RecordSelection();
    int GetLastUndoClass() const;
    int GetLastUndoLayer() const;
    // The type now on top as its record holds it, or -1 for an empty history or a deletion step.
    int PopUndoStep(bool restore, bool viaParts);
    void RestoreStep(CSheet& popped, int layer);
    void CountEdit();

    // Undo (57643) and redo (57644) with their enable tests.
    void OnEditUndo();
    void OnEditRedo();
    bool CanUndo();
    bool CanRedo();

    CSheet* GetUndoSheet() { return &m_undoSheet; }
    const CSheet* GetUndoSheet() const { return &m_undoSheet; }
    CSheet* GetRedoSheet() { return &m_redoSheet; }
    const std::vector<unsigned>& GetUndoHistory() const { return m_undoHistory; }
    const std::vector<unsigned>& GetRedoHistory() const { return m_redoHistory; }
    unsigned GetEditCount() const { return m_nEditCount; }
    void ResetEditCount() { m_nEditCount = 0; }
    void SetEditCount(unsigned count) { m_nEditCount = count; }

    // Whether the board's state differs from the one last recorded as saved.
    bool IsHistoryModified() const;
    // Records the present state as the saved one.
    void MarkSaved();
    // The board state the history has reached: every recorded edit, undo and redo gives another.
    std::uint64_t CurrentGeneration() const;
    // The group ids a step's end moved on a layer's sheet (CopperGroups::CloseIdGaps), kept with
    // the state they were moved in: the undo of that state moves them back before it puts the
    // step's items back, whose records carry the ids as they were, and its redo moves them again
    // before the next record's items come, whose records carry the ids as moved.
    // An undo or redo may reach a state whose step never settled it (recorded while a selection
    // held items off the board): the gaps its end closes there are kept with that state as its
    // own step's end would have kept them, and also taken back before a redo leaves it, since the
    // redo records that stand then were made before them.
    // `counterBefore`: the sheet's counter as the step began. Where the step's end leaves it lower
    // (the groups of the last ids gone), the undo raises it back before the step's items come
    // back: they carry those ids, and a split on the way must not give one of them out first.
    void NoteIdMoves(int layer, const std::vector<CopperGroups::IdMove>& moves, std::uint32_t counterBefore);
    // Whether the step ending is an undo or a redo.
    bool SettlingReplay() const { return m_settlingReplay; }
    // Whether the step ending is an undo: the groups it merged (giving back copper a split had
    // parted) are not the state's own merges, which an undo of it would part.
    bool SettlingUndo() const { return m_settlingReplay && m_settlingUndo; }
    // The groups the step ending merged on a layer's sheet (CNetLineList::NoteMerge), kept with
    // the state: its undo, once the items are back, gives the pieces that split again their ids.
    void NoteMerges(int layer, std::vector<CNetLineList::Merge> merges);
    // The groups an undo's end merged arriving in a state (copper that came back where its step
    // had left it held off the board): kept apart from the state's own, and parted again when a
    // redo or an undo leaves the state, as the state the step made had them apart.
    void NoteArrivalMerges(int layer, std::vector<CNetLineList::Merge> merges);

private:
    void StoreItem(bool redo, CItemBase* item, int layer, int group, UndoKind type);
    void CloseStep(bool redo, int layer, int group, UndoKind type);
    void ReplayStep(bool redo);
    // The moves NoteIdMoves kept for a state being undone, made back and kept for its redo.
    void MoveIdsBack(std::uint64_t generation);
    // The moves of a state a redo gives back, made again.
    void MoveIdsOn(std::uint64_t generation);
    // The moves an undo's or redo's end made in a state (the last ones kept for it), taken back
    // before a redo leaves it.
    void TakeBackArrivalMoves(std::uint64_t generation);
    // The own ids an undo's or redo's end gave in the state it reached (of those it did not have
    // before), kept for a redo from there to take back.
    void NoteOwnIdGifts(const std::vector<std::uint32_t>& vias, const std::vector<std::uint32_t>& holes,
                        std::uint32_t counterBefore);
    void TakeBackOwnIdGifts(std::uint64_t generation);
    // The merges kept for the states left (an undo's: those its end made arriving there, then
    // the state's own; a redo's: those its end made only), latest first, parted again; forgotten
    // (a redo merges again).
    // `addedBefore`: per wiring layer, how many groups its list had added when the step began.
    void UndoMerges(const std::vector<std::uint64_t>& generations, const std::map<int, std::uint64_t>& addedBefore,
                    bool own);
    // Frees the board's item that each of the items stands for (and that item): of the equal ones,
    // the one at the item's place when byPlace, else the last in list order. Copies of the
    // board's items go to `found` when given.
    void DeleteEqualBoardItems(CSheet& items, int layer, CSheet* found = nullptr, bool byPlace = false);

    Board& m_board;
    Selection& m_selection;
    DocumentState& m_state;
    DocumentTitle& m_title;
    const HostLink<BoardViewsHost>& m_views;
    const HostLink<MainFrameHost>& m_mainFrame;
    CSheet m_undoSheet;
    CSheet m_redoSheet;
    std::vector<unsigned> m_undoHistory;
    std::array<int, 10> m_undoCounters{};
    std::vector<unsigned> m_redoHistory;
    std::array<int, 10> m_redoCounters{};
    unsigned m_nEditCount = 0;
    std::vector<std::uint64_t> m_undoGenerations; // one per undo record: the board state it made
    std::vector<std::uint64_t> m_redoGenerations; // the state each redo record gives back
    std::uint64_t m_nextGeneration = 1;
    std::uint64_t m_savedGeneration = 0;
    unsigned m_nUndoGroup = 0; // group of the undo or redo chain being replayed
    unsigned m_nRedoGroup = 0;
    bool m_bReplaying = false;
    bool m_settlingReplay = false;
    bool m_settlingUndo = false;
    // The moves a step's end made on a layer's sheet, and the counter the step began with where it
    // ended lower (else 0).
    struct LayerIdMoves
    {
        int layer = 0;
        std::vector<CopperGroups::IdMove> moves;
        std::uint32_t counterBefore = 0;
    };
    // Per board state, the layers and the moves its step's end made there, in order.
    using IdMoves = std::map<std::uint64_t, std::vector<LayerIdMoves>>;
    IdMoves m_idMoves;
    // Those of the states undone, while a redo may give them back.
    IdMoves m_idMovesUndone;
    // Per board state, how many of the last entries of its moves an undo's or redo's end made
    // while redo records made before them stand.
    std::map<std::uint64_t, std::size_t> m_arrivalMoves;
    // Per board state, the own ids an undo's or redo's end gave vias and holes that had none (the
    // parts it brought back number them), and the via and part sheet's counter before and after:
    // taken back with the moves. A redo's records hold only what its step changed, and the step
    // left those items without ids where its parts went.
    struct OwnIdGifts
    {
        std::unordered_set<std::uint32_t> vias;
        std::unordered_set<std::uint32_t> holes;
        std::uint32_t counterBefore = 0;
        std::uint32_t counterAfter = 0;
    };
    std::map<std::uint64_t, OwnIdGifts> m_arrivalOwnIds;
    using Merges = std::map<std::uint64_t, std::vector<std::pair<int, std::vector<CNetLineList::Merge>>>>;
    Merges m_merges;
    Merges m_arrivalMerges;
    std::uint64_t m_replayGeneration = 0; // the generation the redo record being closed gives back
};
