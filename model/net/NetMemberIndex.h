#pragma once
// The members of one copper group filed in a grid of their rectangles, for contact and clearance
// tests of items against the group that look only at the members near the item. A via is kept as
// its land on the group's layer, made once when the via is filed. Each member carries its place in
// the group's order (lines, arcs, lands, surfaces, texts, vias, holes, each list in its own order),
// and the lookups that list members return them in that order, so that a caller can take the first
// member that passes a test as a walk of the lists would. Members filed at once are stored in the
// order of their place on the board, not in the group's order.
//
// The index holds a snapshot: it is built for a pass over groups whose items do not move meanwhile
// and is dropped when members leave the group.

#include "model/geometry/DRect.h"
#include "model/items/ItemBase.h"
#include "model/items/Land.h"
#include "model/net/RectGrid.h"
#include "platform/LargeBlocks.h"

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

class NetMemberIndex
{
public:
    // The member lists in the order contact tests try them.
    enum Slot
    {
        SLOT_LINE,
        SLOT_ARC,
        SLOT_LAND,
        SLOT_SUR,
        SLOT_TEXT,
        SLOT_VIA,
        SLOT_HOLE,
        SLOT_COUNT
    };

    struct Member
    {
        CItemBase* item;     // the member
        CItemBase* seen;     // what contact tests see of it: the item, or the via's land
        CDRect rect;         // the rectangle of `seen`
        std::uint64_t order; // its place in the group's order
    };

    // An empty index of a group with this attribute (sheet type word) and W-layer; the sample
    // rectangles set the grid's cell size (none: the members first filed at once set it).
    NetMemberIndex(int attr, int wLayer, const std::vector<CDRect>& sample);
    // A large member array is kept for the next large index filed at once on this thread.
    ~NetMemberIndex();
    NetMemberIndex(const NetMemberIndex&) = delete;
    NetMemberIndex& operator=(const NetMemberIndex&) = delete;

    // A member with the shapes an id fill already made of it (see FillShapes): its rectangle and,
    // for a via, its land on the group's layer, so that filing it reads nothing of the item.
    struct Known
    {
        CItemBase* item;
        Slot slot;
        const CDRect* rect; // the item's rectangle (a via's is its land's); null: taken from the item
        const CLand* land;  // a via's land as ViaLand makes it; null: made from the via
    };
    // The shapes an id fill (CNetLine::MakeNetID) made of the pieces it was given: the rectangle of
    // each, in the order the pieces, vias (by their lands) and holes were given, and the vias'
    // lands in theirs.
    // The lands are one array, made with room for all vias before the first is put in (the fill
    // points at them), from an array kept per thread that the shapes give back when done with.
    struct FillShapes
    {
        using Lands = std::vector<CLand, platform::LargeAllocator<CLand>>;
        FillShapes() = default;
        ~FillShapes();
        FillShapes(const FillShapes&) = delete;
        FillShapes& operator=(const FillShapes&) = delete;
        // An empty land array with room for count lands, from the kept one where it is large.
        static Lands TakeLands(std::size_t count);
        static void KeepLands(Lands& lands);

        std::vector<CDRect> rects;
        Lands viaLands;
    };

    // Files a member at the end of its list.
    void Add(CItemBase* item, Slot slot);
    // Files members at the end of their lists at once (faster than one by one).
    void AddAll(const std::vector<std::pair<CItemBase*, Slot>>& items);
    // AddAll of the members' items and slots, their shapes taken as given.
    void AddAll(const std::vector<Known>& members);

    // The member's land on the group's layer as contact tests see it.
    static CLand ViaLand(const CItemBase* via, int attr, int wLayer);

    int GetCount() const { return static_cast<int>(m_members.size()); }
    // A member by its storage index (as Near returns them), not its place in the group's order.
    const Member& operator[](int index) const { return m_members[static_cast<std::size_t>(index)]; }
    // The union of the rectangles that a group's bounds are made of: a via by its land, or its drill
    // hole when it has no land on the layer.
    const CDRect& GetBounds() const { return m_bounds; }

    // The indices of the members whose rectangle meets the rectangle (edges touching included), in
    // member order.
    void Near(const CDRect& rect, std::vector<int>& out);
    // The indices of the vias whose connectivity square (CVia::GetNetBoundingRect) meets the
    // rectangle, in member order.
    void NearVias(const CDRect& rect, std::vector<int>& out);
    // Calls visit(member) for every member whose rectangle meets the rectangle, in no fixed order;
    // stops early when visit returns true, and returns whether it did.
    template <class Visit> bool Any(const CDRect& rect, Visit&& visit)
    {
        bool found = false;
        m_grid.Query(rect, [&](int index) {
            if (found)
                return;
            const Member& member = m_members[static_cast<std::size_t>(index)];
            if (member.rect.Meets(rect) && visit(member))
                found = true;
        });
        return found;
    }

private:
    Member Make(CItemBase* item, Slot slot);
    // A member from the shapes given, or from its item where none are.
    Member Make(const Known& known);
    // Files n members at once, member i made by make(i), in member order.
    template <class MakeAt> void FileAll(std::size_t n, MakeAt&& make);
    // Files the vias not yet in the via grid.
    void FileVias();

    int m_nAttr;
    int m_nWLayer;
    RectGrid m_grid;
    std::vector<Member> m_members;
    // The vias by their connectivity squares: grid entry k is member m_vias[k]. The grid holds
    // the first m_viaRects.size() of them.
    RectGrid m_viaGrid;
    std::vector<int> m_vias;
    std::vector<CDRect> m_viaRects;
    bool m_viaSized;
    std::deque<CLand> m_viaLands;
    bool m_sized;
    std::uint64_t m_next = 0;
    CDRect m_bounds;
};
