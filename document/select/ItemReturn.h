#pragma once
// Items going back to a board sheet from the selection or the replaced items. An item that comes
// back as it was taken up (equal to one of the replaced items, a part with its contents, and with
// the same id: a round trip that changed nothing) keeps its ids and joins the copper by them, so
// that the board is saved as it was before; any other item arrives as a new one and joins the
// copper afresh. A replaced item stands for one item coming back, once: a copy equal to an item
// already back (a copy dropped on its original) is a new item. So does an item without a board place: one of a selection whose change was
// recorded (Selection::KeepAsRecorded).

#include "document/select/ItemFinder.h"

#include <memory>
#include <vector>

class CItemBase;
class CPart;
class CSheet;

class ItemReturn
{
public:
    // Items for the board sheet `board` (a layer's, or the via and part sheet), compared with the
    // replaced-items sheet `taken` of the same layer; null when they come from the replaced items
    // themselves, each then as it was taken up.
    ItemReturn(CSheet& board, CSheet* taken);
    // The same, with the caller's finder over the replaced items: an item matched there stays in
    // it (Matched), for the caller to take out.
    ItemReturn(CSheet& board, ItemFinder& taken);
    ItemReturn(const ItemReturn&) = delete;
    ItemReturn& operator=(const ItemReturn&) = delete;
    ItemReturn(ItemReturn&&) = default;

    // Stores a copy of the item on the board sheet; the stored copy.
    CItemBase* Put(CItemBase& item);
    // Copies of every item of the sheet, as += adds them, then LinkParts.
    void PutAll(CSheet& from);
    // The replaced item that the last Put found the item to be (as it was taken up), or null.
    CItemBase* Matched() const { return m_matched; }
    // Joins the copper that waited (CopperGroups::PutBack), then links the terminals of the parts
    // that came back with their ids: the copper groups are not made again for them. Due after the
    // last Put.
    void LinkParts();

private:
    // Whether the item comes back as it was taken up.
    bool AsTaken(CItemBase& item);

    CSheet& m_board;
    CSheet* m_taken = nullptr;
    bool m_fromTaken = false;
    std::unique_ptr<ItemFinder> m_ownFinder;
    ItemFinder* m_finder = nullptr;
    CItemBase* m_matched = nullptr;
    std::vector<CPart*> m_parts;
    std::vector<CItemBase*> m_waiting;
};
