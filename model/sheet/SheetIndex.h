#pragma once
// A grid over the items of a layer sheet by their bounding rectangles, one grid per item kind, so
// that drawing a view of a big board visits the items in view rather than every item. Parts are
// filed by their origins as well: their equality compares the origin, which their rectangles (made
// of the layers shown) need not hold. The sheet
// keeps one (CSheet::GetItemsIn) and tells it of each item stored, taken out, moved in its list or
// changed, so that an edit of a few items costs what those items touch, not a new index of the
// board. Whatever the sheet cannot tell item by item (a sort, a whole-sheet transform) makes it
// build the index again.

#include "model/geometry/DRect.h"
#include "model/items/ItemBaseList.h"
#include "model/sheet/SheetKinds.h"
#include "platform/AddressHash.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <unordered_map>
#include <vector>

class CItemBase;
class CSheet;

namespace platform {
class DrawContext;
}

class CSheetIndex
{
public:
    using Position = CItemBaseList::POSITION;

    // Indexes every item of the sheet by its bounding rectangle (brought up to date first).
    explicit CSheetIndex(CSheet& sheet);

    // Appends the items of the kinds (a mask of kind bits) whose rectangles meet rect, edges
    // included: kind by kind in the order of the kind bits, each kind in the order of its list.
    // Items whose rectangles are not finite are always given, and left to decide for themselves.
    // Changes told since the last Update are not seen.
    void Query(int kinds, const CDRect& rect, std::vector<CItemBase*>& out) const;

    // The items of one kind (a kind bit) that may be filed in any of the rectangles, for a search
    // that tests each one itself: those whose filed rectangles meet one, and every one told as
    // added or changed since the last Update, wherever it lies now. In list order, each once.
    // Nothing is measured, so asking changes no item.
    void Candidates(int kind, std::initializer_list<CDRect> rects, std::vector<CItemBase*>& out) const;
    // As Candidates, for the parts whose filed origins may lie in rect.
    void OriginCandidates(const CDRect& rect, std::vector<CItemBase*>& out) const;

    // --- Changes the sheet tells as they happen ---
    // The item was appended to its kind's list at pos.
    void AddedAtTail(CItemBase* item, Position pos);
    // The item now stands in its kind's list between prev and next (either null at an end).
    void PlacedBetween(const CItemBase* item, const CItemBase* prev, const CItemBase* next);
    // The item left its list (it may be freed already: only its address is used).
    void Removed(const CItemBase* item);
    // The item's bounds may have changed (told for any item whose parent is the sheet: one that is
    // not indexed is passed over).
    void Changed(const CItemBase* item);
    // Measures the changed and added items again and files them where they now lie. Items are
    // measured here, not when told: an item is changed many times in a row, and measuring may
    // change it again.
    void Update();
    // True when the changes told cannot be followed (no room left in the list order, too many
    // changes at once): the sheet builds the index again instead of updating it.
    bool IsLost() const { return m_lost; }

    // The position of an indexed item in its kind's list, or null (Update first).
    Position PositionOf(const CItemBase* item);

    // The part of the board, in millimetres, that an item must meet to put a pixel into what the
    // context can draw on: its clip box, grown by what items draw beyond their bounding rectangles
    // (the 4 mm a line tests around itself, a few units and a device pixel of rounding).
    static CDRect DrawArea(const platform::DrawContext& dc);

private:
    enum State : std::uint8_t
    {
        PENDING, // not measured yet: in no cell
        ALWAYS,  // no finite rectangle: given to every query
        LARGE,   // over too many cells: tested one by one
        CELLS,   // listed in the cells it covers
        DEAD     // replaced by a newer entry, or the item left
    };
    struct Entry
    {
        CItemBase* item;
        Position pos;
        // Order in the kind's list: ascending keys are list order.
        std::uint64_t key;
        // The rectangle rounded outward to floats: left, top, right, bottom.
        float l, t, r, b;
        // A part's origin cell (OriginKey); 0 for other kinds.
        std::uint64_t origin;
        State state;
        bool queued; // in the list of changes to measure
    };
    // The items of one kind, and a grid of cells over their extent listing them. The cells made
    // when the grid was built are packed; entries filed later go to a map of extra cells.
    struct Grid
    {
        std::vector<Entry> entries;
        std::vector<std::uint32_t> always; // ALWAYS entries (dead ones may linger)
        std::vector<std::uint32_t> large;  // LARGE entries (dead ones may linger)
        double x0 = 0, y0 = 0, cell = 1;   // origin and side of the cells
        int cols = 0, rows = 0;
        std::vector<std::uint32_t> starts; // cells x rows + 1 offsets into cells
        std::vector<std::uint32_t> cells;  // entry numbers by cell
        std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> extra; // cell -> entries
        // The parts' grid also files entries by origin cell (dead ones may linger).
        bool byOrigin = false;
        std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> origins;
        std::size_t extraCount = 0;        // entry numbers in extra
        std::size_t dead = 0;
        std::uint64_t lastKey = 0;         // the greatest key given
        CDRect extent;                     // holds every filed rectangle (may hold more)
        bool hasExtent = false;
        bool ordered = true;               // entry numbers ascend with the keys

        // Files every entry afresh (their rectangles known), in key order.
        void Build();
        // Files one measured entry (its state still PENDING) into the grid; false when the grid
        // has no cells to take it.
        bool File(std::uint32_t id);
        void Query(const CDRect& rect, std::vector<CItemBase*>& out) const;
        // Appends the entry numbers Query would give, in no set order (true: ascending).
        bool Hits(const CDRect& rect, std::vector<std::uint32_t>& hits) const;
        std::size_t Live() const { return entries.size() - dead; }
        int Col(double x) const;
        int Row(double y) const;
    };
    struct Ref
    {
        int kind; // index of the kind's grid
        std::uint32_t id;
    };

    // Measures an entry's item into the entry; the state says where it goes.
    static void Measure(Entry& e);
    // Appends the live entries of a kind's grid told as added or changed since the last Update to
    // hits, then gives hits' items in list order, each once.
    void GiveInOrder(int k, std::vector<std::uint32_t>& hits, std::vector<CItemBase*>& out) const;
    // Makes the map from items to their entries, on the first change told.
    void EnsureMap();
    // The map's place of an item the index follows, the map made first; the map's end when the
    // index has given up following or holds no such item.
    platform::AddressMap<const CItemBase*, Ref>::iterator FindRef(const CItemBase* item);
    // Gives up following: the sheet builds the index again.
    void Lose();
    // Builds a grid again from its live entries once the changes have left more dead and extra
    // entries than it is worth keeping.
    void Compact(int kind);

    std::array<Grid, SHEET_KIND_COUNT> m_grids;
    platform::AddressMap<const CItemBase*, Ref> m_refs; // empty until a change is told
    bool m_mapped = false;
    std::vector<const CItemBase*> m_changed;          // told, not yet measured
    bool m_lost = false;
};
