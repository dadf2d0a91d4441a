#pragma once
// The groups of one group list by id and by place, so that finding the group of an id or the
// groups near a rectangle needs no walk of the list: a large board has thousands of groups per
// layer, and a step that moves one track asks a few such questions of each layer.
// The answers are those of a walk of the list in its order: the first group of an id (two groups
// of one id may stand in the list for a while), and the groups whose rectangles
// (CNetLine::GetBoundingRect) meet a rectangle, in list order.
// The list tells the lookup of the groups it adds, removes and exchanges; the groups' own changes
// (id, members, bounds) come through the list's change record (NetLineChanges::LOOKUP), and are
// taken in before each answer.

#include "model/geometry/DRect.h"
#include "model/net/NetLineChanges.h"
#include "platform/AddressHash.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class CNetLine;

class NetLineLookup
{
public:
    explicit NetLineLookup(NetLineChanges& changes) : m_changes(changes) {}
    NetLineLookup(const NetLineLookup&) = delete;
    NetLineLookup& operator=(const NetLineLookup&) = delete;
    ~NetLineLookup();

    // Whether the lookup is kept and brought up to date with the changes since it was last asked:
    // false when it is not kept, or when so many groups changed that filing the list afresh costs
    // less (it is then dropped).
    bool Current();
    // Files the list's groups, given in list order, and keeps the lookup from now on.
    void Build(const std::vector<CNetLine*>& groups);
    // Drops the lookup: nothing is kept or noted until it is built again.
    void Drop();

    // From the list, while the lookup is kept: a group appended at the end, a group about to be
    // freed, two groups that exchanged places.
    void Added(CNetLine* group);
    void Removed(const CNetLine* group);
    void Swapped(const CNetLine* a, const CNetLine* b);

    // The first group of the id in list order, or null. Current first.
    CNetLine* FirstOf(std::uint32_t id);
    // The groups whose rectangles meet the rectangle, in list order, into `near`. Current first.
    void Near(const CDRect& rect, std::vector<CNetLine*>& near);

private:
    // Levels of cells, each eight times the side of the one below; a group is filed in the lowest
    // level where it spans a few cells, or, larger than the highest allows or not finite, in a
    // list every question walks.
    static constexpr int kLevels = 10;
    static constexpr int kNoLevel = -1;
    struct Entry
    {
        std::uint64_t order = 0; // place in the list: smaller comes first
        bool filed = false;      // id and rectangle filed as below
        std::uint32_t id = 0;
        CDRect rect;
        int level = kNoLevel; // kNoLevel: in the list of the large
        long long x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        std::uint64_t seen = 0; // the question that last met it
    };
    using Cells = std::unordered_map<std::uint64_t, std::vector<CNetLine*>>;

    void Refile(CNetLine* group, Entry& entry);
    void Unfile(const CNetLine* group, Entry& entry);
    // The cells of the level that the rectangle covers; false when it is not finite or too far out.
    bool CellRange(const CDRect& rect, int level, long long& x0, long long& y0, long long& x1,
                   long long& y1) const;
    static std::uint64_t Key(long long x, long long y);
    static void Erase(std::vector<CNetLine*>& list, const CNetLine* group);

    NetLineChanges& m_changes;
    bool m_kept = false;
    double m_cell = 1.0; // the side of the lowest level's cells
    std::uint64_t m_next = 0;
    std::uint64_t m_question = 0;
    platform::AddressMap<const CNetLine*, Entry> m_entries;
    std::unordered_map<std::uint32_t, std::vector<CNetLine*>> m_byId;
    std::vector<Cells> m_levels;
    std::vector<CNetLine*> m_large;
};
