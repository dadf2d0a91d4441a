#pragma once
// The owning list of a layer sheet's copper groups. Groups are not items, and the sheet is built
// without knowing the group class, so each group is stored with the function that frees it (given
// where the group class is known). Positions stay valid while other groups are added or removed.

#include "model/geometry/DRect.h"
#include "model/items/ItemBaseList.h"
#include "model/net/NetLineChanges.h"
#include "model/net/NetLineLookup.h"
#include "platform/AddressHash.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <list>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class CNetLine;

class CNetLineList
{
    using Deleter = void (*)(CNetLine*);
    using Owned = std::unique_ptr<CNetLine, Deleter>;
    using Storage = std::list<Owned>;

public:
    // Where a group stands in the list; null (default) is no position.
    using POSITION = ListPosition<Storage, CNetLineList>;

    CNetLineList() = default;
    CNetLineList(const CNetLineList&) = delete;
    CNetLineList& operator=(const CNetLineList&) = delete;
    ~CNetLineList() { RemoveAll(); }

    int GetCount() const { return static_cast<int>(m_groups.size()); }
    bool IsEmpty() const { return m_groups.empty(); }

    POSITION GetHeadPosition() { return m_groups.empty() ? POSITION() : POSITION(m_groups.begin()); }
    POSITION GetTailPosition() { return m_groups.empty() ? POSITION() : POSITION(std::prev(m_groups.end())); }
    // The group at pos; pos moves to the next one (null after the last).
    CNetLine* GetNext(POSITION& pos)
    {
        CNetLine* group = pos.m_it->get();
        auto next = std::next(pos.m_it);
        pos = next == m_groups.end() ? POSITION() : POSITION(next);
        return group;
    }
    // The group at pos; pos moves to the previous one (null before the first).
    CNetLine* GetPrev(POSITION& pos)
    {
        CNetLine* group = pos.m_it->get();
        pos = pos.m_it == m_groups.begin() ? POSITION() : POSITION(std::prev(pos.m_it));
        return group;
    }
    CNetLine* GetAt(POSITION pos) { return pos.m_it->get(); }
    // Null for an empty list.
    CNetLine* GetHead() { return m_groups.empty() ? nullptr : m_groups.front().get(); }
    CNetLine* GetTail() { return m_groups.empty() ? nullptr : m_groups.back().get(); }

    // Takes ownership of a group; the caller knows the group class, so the deleter is made there.
    template <class Group = CNetLine> POSITION AddTail(std::unique_ptr<Group> group)
    {
        Group* added = group.release();
        m_groups.emplace_back(added, [](CNetLine* p) { delete static_cast<Group*>(p); });
        m_changes.Join(added);
        m_at[added] = std::prev(m_groups.end());
        m_lookup.Added(added);
        ++m_added;
        return POSITION(std::prev(m_groups.end()));
    }
    // Frees the group at pos; pos is invalid afterwards.
    void RemoveAt(POSITION pos)
    {
        // A list nobody takes from keeps a few: the taker looks at every id when they fall short.
        if (m_freed.size() < kFreedKept)
            m_freed.push_back(GroupId(pos.m_it->get()));
        m_lookup.Removed(pos.m_it->get());
        m_unshown.erase(pos.m_it->get());
        m_changes.Leave(pos.m_it->get());
        m_at.erase(pos.m_it->get());
        m_groups.erase(pos.m_it);
    }
    // Where the list holds the group, or null: no walk of the list.
    POSITION Find(const CNetLine* group) const
    {
        const auto it = m_at.find(group);
        return it == m_at.end() ? POSITION() : POSITION(it->second);
    }
    // Exchanges the groups of two positions; the nodes stay, so held positions stay valid.
    void SwapAt(POSITION a, POSITION b)
    {
        std::swap(*a.m_it, *b.m_it);
        m_at[a.m_it->get()] = a.m_it;
        m_at[b.m_it->get()] = b.m_it;
        m_lookup.Swapped(a.m_it->get(), b.m_it->get());
    }
    // Frees every group, head first.
    void RemoveAll()
    {
        m_freed.clear();
        m_unshown.clear();
        m_merges.clear();
        m_lookup.Drop();
        m_at.clear();
        while (!m_groups.empty()) {
            m_changes.Leave(m_groups.front().get());
            m_groups.pop_front();
        }
    }
    // The groups added or changed since they were last taken.
    NetLineChanges& Changes() { return m_changes; }
    // The ids of the groups removed since they were last taken, oldest first: the first
    // kFreedKept of them (a group renamed in place is not among them).
    std::vector<std::uint32_t> TakeFreedIds() { return std::exchange(m_freed, {}); }

    // The groups the board file does not show on the layer (their copper only vias not wired
    // there, whose ids the file keeps only where they are wired), as CopperGroups last found them.
    platform::AddressSet<const CNetLine*>& Unshown() { return m_unshown; }

    // A group taken into another (its copper met the other's): the ids and the two groups'
    // rectangles just before, kept until taken at the step's end, so that an undo that parts the
    // two again can give each piece back the id it had. A split gives pieces new ids.
    // An id given out in the step itself (past the counter the step began with: a piece a split
    // made, new copper) is none the board had before it: its undo gives it back to nothing.
    // The group taken in names its oldest copper of the sheet too (the least place), by its kind
    // and rectangle: where no piece has the group's rectangle (the group took in copper the step
    // brought, which the undo takes away), the piece that holds that copper is the group's.
    struct Merge
    {
        std::uint32_t from;
        std::uint32_t into;
        CDRect fromRect;
        CDRect intoRect;
        bool fromNew = false;
        bool intoNew = false;
        int oldestKind = 0;
        CDRect oldestRect;
    };
    void NoteMerge(const Merge& merge)
    {
        if (m_merges.size() < kMergesKept)
            m_merges.push_back(merge);
    }
    // The merges noted since they were last taken, oldest first.
    std::vector<Merge> TakeMerges() { return std::exchange(m_merges, {}); }
    // The sheet's counter as a step begins (the last one ended, or the board was grouped): ids
    // past it are the step's own. 0 while unknown: every id counts as one the board had.
    void NoteStepStart(std::uint32_t counter) { m_stepStart = counter; }
    bool GivenInStep(std::uint32_t id) const { return m_stepStart != 0 && id > m_stepStart; }
    std::uint32_t StepStart() const { return m_stepStart; }
    // How many groups were ever added: those added since a count are the last that many of the
    // list, or fewer (some may have gone since).
    std::uint64_t AddedCount() const { return m_added; }
    // The first group of the id in list order, or null: what a walk of the list from its head
    // finds, without the walk.
    POSITION FirstOf(std::uint32_t id)
    {
        const CNetLine* group = Lookup().FirstOf(id);
        return group ? Find(group) : POSITION();
    }
    // The groups whose rectangles meet the rectangle, in list order, into `near`: what a walk of
    // the list testing each group's rectangle finds, without the walk.
    void Near(const CDRect& rect, std::vector<CNetLine*>& near) { Lookup().Near(rect, near); }

private:
    // The lookup, brought up to date (filed afresh when not kept or much changed).
    NetLineLookup& Lookup()
    {
        if (!m_lookup.Current()) {
            std::vector<CNetLine*> groups;
            groups.reserve(m_groups.size());
            for (const Owned& group : m_groups)
                groups.push_back(group.get());
            m_lookup.Build(groups);
        }
        return m_lookup;
    }

    // Declared first: the groups may still reach it while they are freed.
    NetLineChanges m_changes;
    // Kept once asked: a list nobody looks up in files nothing.
    NetLineLookup m_lookup{m_changes};
    Storage m_groups;
    platform::AddressMap<const CNetLine*, Storage::iterator> m_at;
    static constexpr std::size_t kFreedKept = 256;
    std::vector<std::uint32_t> m_freed;
    platform::AddressSet<const CNetLine*> m_unshown;
    static constexpr std::size_t kMergesKept = 4096;
    std::vector<Merge> m_merges;
    std::uint32_t m_stepStart = 0;
    std::uint64_t m_added = 0;

    // The group's id, where the group class is known.
    static std::uint32_t GroupId(const CNetLine* group);
};
