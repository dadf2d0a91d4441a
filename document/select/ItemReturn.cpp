#include "document/select/ItemReturn.h"

#include "model/items/ItemVisit.h"
#include "model/items/Part.h"
#include "model/sheet/CopperGroups.h"
#include "model/sheet/Sheet.h"

namespace {

// Equal by the finder, then: the same id, and a part with the same contents (as the selection's
// comparison with the replaced items takes parts). An item without a place on the board (a
// selection whose change is already recorded) is not one taken from it.
bool SameAsTaken(const CItemBase& taken, const CItemBase& item)
{
    if (taken.GetPlace() == 0 || taken.GetID() != item.GetID())
        return false;
    const CPart* part = ItemAs<CPart>(&item);
    return !part || static_cast<const CPart&>(taken).Compare(*part) != 0;
}

} // namespace

ItemReturn::ItemReturn(CSheet& board, CSheet* taken) : m_board(board), m_taken(taken), m_fromTaken(!taken) {}

ItemReturn::ItemReturn(CSheet& board, ItemFinder& taken) : m_board(board), m_finder(&taken) {}

bool ItemReturn::AsTaken(CItemBase& item)
{
    m_matched = nullptr;
    if (m_fromTaken)
        return item.GetPlace() != 0;
    if (!m_finder) {
        if (!m_taken || m_taken->IsEmpty())
            return false;
        m_ownFinder = std::make_unique<ItemFinder>(*m_taken, 0x1FF, ItemFinder::EQUALITY);
        m_finder = m_ownFinder.get();
    }
    m_matched =
        m_finder->FindEqual(item, [&item](const CItemBase& taken) { return SameAsTaken(taken, item); });
    if (!m_matched)
        return false;
    // Each replaced item answers for one item coming back, once: it has no board place any more,
    // so that a copy equal to it later (a copy dropped on its original) arrives as a new item.
    m_matched->SetPlace(0);
    if (m_ownFinder)
        m_ownFinder->Forget(m_matched);
    return true;
}

CItemBase* ItemReturn::Put(CItemBase& item)
{
    if (!AsTaken(item))
        return m_board.AddItem(&item);
    CItemBase* stored = CopperGroups(m_board).PutBack(item, m_waiting);
    // A part without an id is linked with the copper groups, as any new part.
    if (CPart* part = ItemAs<CPart>(stored); part && part->GetID() != 0)
        m_parts.push_back(part);
    return stored;
}

void ItemReturn::PutAll(CSheet& from)
{
    m_board.AddItems(from, [this](CItemBase& item) { return Put(item); });
    LinkParts();
}

void ItemReturn::LinkParts()
{
    for (CItemBase* item : m_waiting)
        CopperGroups(m_board).JoinWaiting(item);
    m_waiting.clear();
    CopperGroups(m_board).LinkParts(m_parts);
    m_parts.clear();
}
