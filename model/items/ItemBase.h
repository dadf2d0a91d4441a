#pragma once
// Base of every board item and of the layer sheet that holds items. Keeps what every item has:
// id (low byte the work layer), kind bit, type flags, layer, angle, the number of its turret or
// via-table entry with a copy of that entry, a parent link, four area points and a bounding
// rectangle that is recomputed lazily after a geometry change.

#include "model/geometry/DPoint.h"
#include "model/geometry/DRect.h"
#include "model/items/ItemPool.h"
#include "model/services/Records.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

class CArchive;
class CSheet;
class DocumentServices;

// The kind bit of each item class; masks of them select sets of kinds.
enum ItemKind
{
    KIND_LINE = 0x1,
    KIND_LAND = 0x2,
    KIND_PART = 0x4,
    KIND_ARC = 0x8,
    KIND_VIA = 0x10,
    KIND_TEXT = 0x20,
    KIND_HOLE = 0x40,
    KIND_SUR = 0x80,
    KIND_TER = 0x100,
    KIND_SHEET = 0x200
};

// The four area points of an item, read as an array of four. They are held on the heap once
// written, so that items whose area nobody reads (tracks: a board has a hundred thousand) carry
// one pointer instead of four points. Until written they read as four zero points.
class CItemArea
{
public:
    CItemArea() = default;
    CItemArea(const CItemArea&) = delete;
    CItemArea& operator=(const CItemArea&) = delete;

    bool Held() const { return m_points != nullptr; }
    // The points, made (all zero) when not held yet.
    operator CDPoint*() { return Points(); }
    operator const CDPoint*() const { return m_points ? m_points->data() : Zero(); }
    CDPoint* begin() { return Points(); }
    CDPoint* end() { return Points() + 4; }
    const CDPoint* begin() const { return *this; }
    const CDPoint* end() const { return begin() + 4; }
    // Copies the other's points, or lets go of its own when the other holds none.
    void CopyFrom(const CItemArea& other)
    {
        if (!other.m_points)
            m_points.reset();
        else
            *Points4() = *other.m_points;
    }
    void Release() { m_points.reset(); }

private:
    static const CDPoint* Zero();
    std::array<CDPoint, 4>* Points4()
    {
        if (!m_points)
            m_points = std::make_unique<std::array<CDPoint, 4>>();
        return m_points.get();
    }
    CDPoint* Points() { return Points4()->data(); }

    std::unique_ptr<std::array<CDPoint, 4>> m_points;
};

class CItemBase
{
public:
    virtual ~CItemBase();

    // Items come from the item pool: a board makes and frees them by the hundred thousand. The
    // size freed is that of the item's own class, as the destructor is virtual.
    static void* operator new(std::size_t size) { return item_pool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { item_pool::Free(block, size); }

    std::uint32_t GetID() const { return m_nID; }
    void SetID(std::uint32_t id)
    {
        if (id == 0 && m_nID != 0)
            NoteIdCleared();
        m_nID = id;
    }
    // Grows whenever an item's id, or a via's or hole's id on a wiring layer, goes to 0 (set,
    // reset or copied over): while it stays, the only copper without an id is what was stored
    // since, and the grouping pass looks at that instead of every item (CSheet::TakeStored).
    static std::uint64_t GetIdClears() { return s_idClears.load(std::memory_order_relaxed); }
    // Where the item stands in the list of the board sheet that holds it (rising along the list;
    // 0 none), copied with the item: a copy put back as it was taken up goes back to that place.
    std::uint32_t GetPlace() const { return m_nPlace; }
    void SetPlace(std::uint32_t place) { m_nPlace = place; }
    int GetWLayer() const { return static_cast<int>(m_nID & 0xFF); }
    void SetWLayer(int n) { SetID((static_cast<std::uint32_t>(n) & 0xFF) | (m_nID & ~0xFFu)); }

    int GetKind() const { return m_nKind; }
    int GetType() const { return m_nType; }
    void SetType(int type);
    // type = value | (type & ~mask)
    void ModifyType(int value, int mask);

    int GetLayerNo() const { return m_nLayer; }
    void SetLayerNo(int layer) { m_nLayer = layer; }

    // The angle once pending bounds are brought up to date (which may give the item turret 0).
    double GetAngle();
    void SetAngle(double angle);

    int GetTurretNo() const { return m_nTurret; }
    int GetViaNo() const { return m_nTurret; }
    // Takes the number and copies its table entry from the item's own board (GetBoardTurret). With
    // refresh false nothing happens when the number is already n; with refresh true only the
    // item's own number is re-read (any other n does nothing). A negative n is stored without a
    // look-up.
    void SetTurretNo(int n, bool refresh = false);
    void SetViaNo(int n, bool refresh = false);

    // The board document the item belongs to: that of the nearest layer sheet above it (the item
    // itself when it is a sheet) that has one; null for an item on no board.
    DocumentServices* GetBoardDocument() const;
    // Table entries of the item's own board; the frame's current board answers only for an item
    // on no board. With two boards open, an item of the one that is not active must not read the
    // active one's tables: shapes an item makes of itself carry its entries, records read for a
    // board take that board's (GetReadingBoard), and storing an item refreshes them.
    tagTURRET GetBoardTurret(int n) const;
    tagVIA GetBoardVia(int n) const;
    // Copies the table entry again from the item's own board, when it has one: an item made while
    // another board was current (read from a file, pasted) takes the entry of the board it is
    // stored on. Via number 0 keeps the entry of its own record.
    void RefreshBoardEntry();
    // The board of an item being read: its own, else the one the archive reads for (a record is
    // read into a scratch item before it is stored), else null.
    DocumentServices* GetReadingBoard(const CArchive& ar) const;
    // SetTurretNo and SetViaNo for a record being read: the entry comes from GetReadingBoard, also
    // when the number is the one the item already has; with no board, as SetTurretNo/SetViaNo.
    void ReadTurretNo(const CArchive& ar, int n);
    void ReadViaNo(const CArchive& ar, int n);
    // Takes the number with the entry given (one read from another item's board), without a look-up.
    void TakeTurretEntry(int n, const tagTURRET& entry)
    {
        SetTurretEntry(n, entry);
        ResetBounding();
    }
    tagTEXTSIZE GetBoardTextSize(int index) const;
    tagDIMS GetBoardDimensionStyle() const;
    tagTURRET GetTurret() const;
    tagVIA GetVia() const;
    void SetVia(const tagVIA& via);
    // The first size of the turret entry (the width of a line).
    double GetLineWidth() const;

    CItemBase* GetParent() const { return m_pParent; }
    void SetParent(CItemBase* parent) { m_pParent = parent; }
    void ResetParent() { m_pParent = nullptr; }

    // The nearest ancestor that is a layer sheet (the item itself is not tested), or null.
    CItemBase* GetSheetItem() const;
    // The first ancestor that is a layer sheet without a parent, or null.
    CItemBase* GetTopSheetItem() const;
    // The same as the sheet class; the caller includes the sheet's header.
    template <class Sheet = CSheet> Sheet* GetSheet() const { return static_cast<Sheet*>(GetSheetItem()); }
    template <class Sheet = CSheet> Sheet* GetTopSheet() const
    {
        return static_cast<Sheet*>(GetTopSheetItem());
    }

    // The bounding rectangle, recomputed first when a change left it stale.
    const CDRect& GetBoundingRect();
    // Marks this item and every ancestor stale; each sheet on the way is told which of its own
    // items the change came through (ChildBoundsReset).
    void ResetBounding();
    // Tells each sheet above the item that its bounds changed, for a change that kept them fresh
    // (the base transforms move the rectangle with the item) and so marks nothing stale.
    void TellSheetsMoved();

    // Base part of the item transforms: area points, bounds and angle. An item whose bounds are
    // the null rectangle is left as it is.
    void Offset(const CDPoint& d);
    void Rotate(const CDPoint& center, double angle);
    void MirrorX(double axis);
    void MirrorY(double axis);

    // Copper contact and clearance by the rules of the pair of kinds (ItemContact's tables): 1 when
    // this item's copper touches the other's; 1 when the other comes closer to this item than the
    // rule allows without touching it, each violation appending its two positions to the rule's
    // error points. 0 for a null other and for the pairs without a rule.
    int CheckShort(CItemBase* other);
    int DRC_ShortCheck(tagDRCSPEC* drc, CItemBase* other);

    // The per-item lock, for callers that want one; recursive on the owning thread.
    int Lock();
    // 0 when the calling thread does not hold the lock.
    int Unlock();

protected:
    CItemBase() = default;
    explicit CItemBase(int kind) : m_nKind(kind) {}
    // keepArea false: a class whose area points nobody reads; SetAreaRect, CopyAreaRect and the
    // transforms leave them unheld.
    CItemBase(int kind, bool keepArea) : m_nKind(kind), m_bKeepArea(keepArea) {}
    // A fresh lock, then everything else copied.
    CItemBase(const CItemBase& other);
    // Copies every field (parent included) except the lock.
    CItemBase& operator=(const CItemBase& other);

    // Each class computes its bounding rectangle and area points (SetBoundingRect, SetAreaRect or
    // CopyAreaRect).
    virtual void CalcBoundingRect() = 0;
    // The document of an item that is a layer sheet (GetBoardDocument asks each sheet above an
    // item; a virtual call costs less than a cast to the sheet's class); null for other items.
    virtual DocumentServices* SheetDocument() const { return nullptr; }
    // Told to a sheet (kind KIND_SHEET) whose bounds a change made stale: child is its own item the
    // change came through, or null when the sheet itself was marked. Nothing for other items.
    virtual void ChildBoundsReset(CItemBase* child) { (void)child; }

    // What SetTurretNo(n) does to a new item, with the entry it would look up given.
    void SetTurretEntry(int n, const tagTURRET& entry)
    {
        m_nTurret = n;
        if (n >= 0)
            std::memcpy(m_entry.data(), &entry, sizeof entry);
    }
    // Stores the rectangle; the stale flag is left to the caller.
    void SetBoundingRect(const CDRect& rect) { m_rcBound = rect; }
    void SetAreaRect(const CDPoint* pts);
    // Area points = the bounding rectangle's corners: (left, bottom), (right, bottom), (right, top),
    // (left, top).
    void CopyAreaRect();
    // Bounds for the transforms: recomputed when stale, without the turret step.
    void UpdateBoundsForTransform();
    void LeaveMovedBoundsStale();

    // Counts a clear of this item's id, when a board sheet holds the item (CountsIdClears): a copy
    // of an item, or an item of a part, is grouped only once stored there.
    void NoteIdCleared() const;
    bool CountsIdClears() const;
    // NoteIdCleared when one of a via's or hole's ids on the wiring layers would go to 0 by taking
    // next's.
    template <std::size_t N>
    void NoteLayerIdsCleared(const std::array<std::uint32_t, N>& ids, const std::array<std::uint32_t, N>& next) const
    {
        // Only what a board sheet holds counts, not the items of its parts: the ids are read for that.
        if (!CountsIdClears())
            return;
        for (std::size_t k = 0; k < N; ++k)
            if (ids[k] != 0 && next[k] == 0) {
                NoteIdCleared();
                return;
            }
    }

    // Ordered to leave no gaps: a board holds hundreds of thousands of items.
    std::uint32_t m_nID = 0;
    int m_nKind = 0;
    int m_nType = 0;
    int m_nLayer = -1;
    int m_nTurret = -1;
    std::uint32_t m_nPlace = 0;
    double m_dAngle = 0.0;
    CItemBase* m_pParent = nullptr;
    CItemArea m_ptArea;
    std::array<std::uint8_t, 24> m_entry{}; // tagTURRET, or tagVIA for a via
    CDRect m_rcBound;

private:
    // Made on the first Lock, so that the many items nobody locks carry one pointer.
    struct ItemLock;
    ItemLock& TheLock();

    std::atomic<ItemLock*> m_lock{nullptr};

protected:
    // Last, so that a derived class's first small fields fill the space after it.
    bool m_bDirty = true;

private:
    const bool m_bKeepArea = true; // fixed by the class, never copied

    inline static std::atomic<std::uint64_t> s_idClears{0};
};

static_assert(sizeof(tagTURRET) == 24 && sizeof(tagVIA) == 24);
