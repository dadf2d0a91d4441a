#pragma once
// The copper groups and net ids of a layer sheet. A net id's low byte is the sheet's W-layer; ids
// step by 256 from the sheet's counter. On a wiring layer (type word 0x1) the vias of the via and
// part sheet and the holes of the document's hole sheets carry per-layer ids of the W-layer.

#include "model/geometry/DRect.h"
#include "model/sheet/NetLineList.h"

#include <cstdint>
#include <vector>

class CItemBase;
class CNetLine;
class CPart;
class CSheet;

class CopperGroups
{
public:
    explicit CopperGroups(CSheet& sheet) : m_sheet(sheet) {}

    // Gives ids to the sheet's copper without one: each set of touching items one id. Returns the
    // counter; on a negative sheet with fewer than two connection candidates, their count.
    std::uint32_t MakeGroup();
    // counter += 256 and the item (land, part, via, hole or surface) takes it as its id; a sheet
    // given instead sets the counter to 0. On the via and part sheet a counter of 0 first goes past
    // every id its vias and parts carry.
    void SetNextNetID(CItemBase* item);
    // Builds the copper groups of the items without an id, merging them into the groups they touch,
    // and links the placed parts' terminals to them.
    void MakeRubberGroup();
    // Rebuilds the copper groups from the ids the items carry (after loading).
    void CorrectID2NetLine();
    // Renumbers the groups W-layer + 256, + 512, ... when there are more than 10 and ids were
    // skipped.
    void GerbageNetLine();
    // Orders the groups by id (selection sort; positions stay valid): 0 when there are none, else 1.
    int SortNetLine();
    // The low byte of the first id among the lines, arcs, lands, surfaces and texts that has one; 0
    // when none has; the W-layer when these lists are empty.
    std::uint32_t GetWLayerFromID();
    // Clears every id of the sheet, unlinks its parts' terminals, deletes its groups; the counter
    // goes back to the W-layer.
    void ResetNetID();
    // The same for one item by its kind bit (a part keeps its holes' plated marks).
    void ResetNetID(CItemBase* item, int kind);
    // Renames an id: on the vias of the via and part sheet (vias non-zero), else on the sheet's
    // lines, arcs, lands, surfaces and texts.
    void ChangeID(std::uint32_t oldId, std::uint32_t newId, int vias);

    // Stores on this board sheet a copy of an item that comes back as it was taken off it (a round
    // trip through the selection that changed nothing), at its place in the list
    // (CSheet::StoreInPlace). The copy keeps the ids the item carries and joins the copper by
    // them, as the items of a board being opened do: a line, arc, land, surface or text the group
    // of its id; a via (on the via and part sheet) and a hole (on a hole sheet) the groups of their
    // ids on the wiring layers. An id that no group of this board can carry is cleared, so that the
    // item joins afresh. A part keeps its ids and its holes theirs; LinkParts links its terminals.
    // The stored copy. A line, arc, land, surface or text whose group holds other copper that it
    // does not touch waits, its id kept, in `waiting` (JoinWaiting): what joined them may come back
    // after it, or the id may go back to a group the step merged.
    CItemBase* PutBack(const CItemBase& item, std::vector<CItemBase*>& waiting);
    // A waiting item joins the group of its id where that group is empty or gone, or now meets
    // it; else it is new copper, grouped with what it touches at the step's end.
    void JoinWaiting(CItemBase* item);
    // The group's terminal links made afresh: a group emptied and filled again by what comes back
    // keeps none of the links of what left it; the terminals of the parts near it are linked to it
    // where they touch it.
    void RelinkTerminals(CNetLine* group);
    // On a positive wiring layer's board sheet: a line, arc, land, surface or text stored there
    // without an id (as a new item is) joins the copper it touches, as a rebuild would group it:
    // the group of the lowest id among the groups it touches, the others merged into that one.
    // Touching no group it keeps no id, as copper added to a board not grouped yet.
    void JoinAdded(CItemBase* item);
    // On the via and part sheet: links the terminals of these of its parts to the groups of every
    // wiring layer, as MakeRubberGroup links the parts without an id.
    void LinkParts(const std::vector<CPart*>& parts);
    // On a board sheet of a wiring layer, before a line, arc, land, surface or text leaves it: takes
    // the item out of its group and re-forms the group from the members that stay. Members that
    // still touch keep the id; each piece the group fell into past the first takes a new id past
    // the counter and is a group of its own, and the terminals on it are linked to it.
    // Only the members that touched the item are searched from (GroupPieces); where that search
    // cannot tell, the whole group is filled again, as LeaveReformingWhole does.
    void Leave(CItemBase* item);
    // On a board sheet of a wiring layer, a via or hole that carries the id here being taken off:
    // out of the group of the id, which splits as Leave splits it (the via's land may be all that
    // joins tracks that end on it); a group left without copper stays for DropEmptyGroups.
    void LeaveDrilled(CItemBase* drill, std::uint32_t id);
    // Leave by a fill of every member that stays: the same groups, ids and links, at the cost of
    // the whole group.
    void LeaveReformingWhole(CItemBase* item);

    // On a board sheet of a wiring layer: drops the groups left without copper (their last
    // member gone, a via or hole taken off, say), unlinking the terminals still linked to them.
    void DropEmptyGroups();

    // A group's id changed from one to another, as CloseIdGaps changes them.
    struct IdMove
    {
        std::uint32_t from;
        std::uint32_t to;
    };
    // On a board sheet of a wiring layer, brings the ids to what opening the board gives them: the
    // groups the file shows (all but those made only of vias not wired on the layer, whose ids it
    // does not keep there) closed up to W + 256 ... top where there are more than ten
    // (GerbageNetLine), the free ids below the top going to those above it, the lowest first; the
    // groups it cannot show after the highest, in the order of their first vias; the counter at
    // the last. It costs the groups changed and moved, the unshown groups and the ids the list
    // freed since the last call (a look at each id below the top only where those fall short: a
    // group renamed in place). The moves made, in order.
    std::vector<IdMove> CloseIdGaps();
    // Undoes moves CloseIdGaps made: each group goes back to the id it had, the last move first.
    void ReopenIdGaps(const std::vector<IdMove>& moves);
    // Makes moves CloseIdGaps made, undone since, again, the first move first.
    void RedoIdMoves(const std::vector<IdMove>& moves);
    // After an undo parted groups that merged in the step undone (as CNetLineList::NoteMerge
    // noted them, the last first): the piece that holds what the group taken in held (found by
    // its rectangle) gets that group's id back, and the piece that holds the other group's copper
    // the other id, where the split gave them new ones.
    // Only the groups added to the list since it had added `addedBefore` are looked at as pieces: a
    // split adds its pieces at the tail, and the rest of the list is not walked.
    // The merges whose group taken in found no piece (the two still joined by copper of an earlier
    // step), oldest first: an undo further back may part them.
    std::vector<CNetLineList::Merge> UndoMerges(const std::vector<CNetLineList::Merge>& merges,
                                                std::uint64_t addedBefore);
    // A step begins here (the last ended, or the board was opened): the ids given from now on are
    // the step's own (CNetLineList::NoteStepStart).
    void NoteStepStart();
    // Notes on the list that `taken` is about to be taken into `into` (null: a new item joins it).
    void NoteMerge(CNetLine* taken, CNetLine& into);

private:
    // Leave, the group split by the search from the item's neighbours or filled again whole.
    void LeaveGroup(CItemBase* item, bool whole);
    // After a member left a group that holds no copper but holes: the holes leave it without an id
    // here, as a rebuild's fill reaches none of them; true then.
    bool StrandedAll(CNetLine* group);
    // These holes of the group leave it and carry no id here.
    void Strand(CNetLine* group, const std::vector<CItemBase*>& holes);
    // Re-forms the group, an item having left it, by a fill of its members; `was` is the group's
    // rectangle before it left.
    void Reform(CNetLine* group, const CDRect& was);
    // The group, an item having left it, split into the pieces its members still form;
    // `wasFirstSeed`: the item was the group's first seed.
    void Split(CNetLine* group, CItemBase* item, const CDRect& was, bool wasFirstSeed);
    // The first group of the id, or null.
    CNetLine* GroupOf(std::uint32_t id);
    // Its position in the sheet's list, or none.
    CNetLineList::POSITION GroupPositionOf(std::uint32_t id);
    // The item (carrying the id of a group of this sheet) joins every other group it touches into
    // that group (or into `into`, its own group with them), the latest ids first, so that a piece
    // split off when it left goes back to the id it had; the terminals linked to those groups are
    // linked to the one that stays.
    void JoinTouching(CItemBase* item, CNetLine* into = nullptr);
    // Whether the item touches the group's copper.
    bool MeetsGroup(CNetLine& group, CItemBase& item);
    // Whether the group of the item's id holds copper (on a positive sheet) that the item does not
    // touch.
    bool ApartFromItsGroup(CItemBase& item);
    // The item joins the group of its id (an id no group of this board can carry is cleared), then
    // what it touches and the holes under it.
    void JoinCopperById(CItemBase* item);
    // The item, back in the group of its id, and the groups it touches join under the oldest
    // (lowest) id among them. Whatever it touches now it touched when it was taken up, and was
    // one group then: the pieces the group split into while things were away carry its id or
    // newer ones past the counter, and the items come back in whatever order, each with the id
    // its group had when it was taken (a chain is taken one item at a time).
    void JoinUnderOldest(CItemBase* item);
    // Appends the holes of the hole sheets that carry no id here and whose rectangles meet this one.
    void HolesWithoutIdNear(CDRect rect, std::vector<CItemBase*>& out);
    // Of the groups the item touches, the one of the lowest id; null when it touches none.
    CNetLine* LowestTouching(CItemBase* item);
    // Adds to `holes` the holes without an id here that lie near the pieces or the vias' lands.
    void AddHolesNear(const std::vector<CItemBase*>& pieces, const std::vector<CItemBase*>& vias,
                      std::vector<CItemBase*>& holes);
    // The holes without an id here that the item (copper of a group here, a via or a hole) touches
    // join its group: a hole that touched nothing else while the item was away carries none.
    void TakeInHoles(CItemBase* item);
    // Each of the holes still without an id here that touches a group joins it (JoinTouching).
    void JoinHoles(const std::vector<CItemBase*>& holes);
    // Puts the item into the group of that id, made when missing.
    void CorrectID2NetLineSub(CItemBase* item, std::uint32_t id);
    // Writes the W-layer into the low byte of every line, arc, land, surface and text id.
    void SetWLayerToID();
    // The parts' terminals linked to this sheet's groups: on a plane, through the parts' vias and
    // holes on it (those without an id here take the counter); on the first or the last wiring
    // layer and on a positive inner one, to every group near a part that a terminal's copper
    // touches.
    void LinkTerminals(const std::vector<CPart*>& parts);
    // On a positive wiring sheet: each of these parts' holes and vias that carries a terminal's id
    // takes that id as its id on the W-layer, as the terminal scan of a board being opened leaves
    // every placed part's.
    void MarkTerminalDrills(const std::vector<CPart*>& parts);
    // Puts the item into the group of the id (made when there is none), as an item with that id
    // joins when a board is opened; false, and nothing done, for an id that no group of this sheet
    // can carry.
    bool JoinById(CItemBase* item, std::uint32_t id);
    // The board sheets of the wiring layers, in position order.
    std::vector<CSheet*> WiringSheets();

    CSheet& m_sheet;
};
