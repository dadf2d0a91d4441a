/*
 * Gives board items their shared state. Table entries are copied from the board document, found by
 * walking parent links up to a layer sheet. The bounding rectangle is recomputed lazily: setters
 * only mark the item and its ancestors stale, and the next GetBoundingRect measures it again. The
 * base transforms move the area points and bounds, tell the sheets, then leave the bounds stale.
 * Each item also has a recursive lock made on first use and a global count of id clears, and
 * contact tests are handed to ItemContact.
 */
#include "model/items/ItemBase.h"

#include "model/geometry/Geometry.h"
#include "model/items/ItemContact.h"
#include "model/services/DocumentServices.h"
#include "model/sheet/Sheet.h"
#include "platform/Archive.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <numbers>
#include <thread>

// Owner and depth let Unlock refuse a thread that does not hold the mutex; depth counts nested
// Lock calls so that the owner is cleared only at the outermost Unlock.
struct CItemBase::ItemLock
{
    std::recursive_mutex mutex;
    std::atomic<std::thread::id> owner{};
    int depth = 0;
};

// m_bKeepArea is const and is set here because assignment never copies it; m_lock stays null, so
// the copy makes its own lock when first locked.
CItemBase::CItemBase(const CItemBase& other) : m_bKeepArea(other.m_bKeepArea)
{
    *this = other;
}

CItemBase::~CItemBase()
{
    // The item owns the lock made by TheLock; an item never locked deletes null, which does
    // nothing.
    delete m_lock.load();
}

CItemBase& CItemBase::operator=(const CItemBase& other)
{
    if (this == &other)
        return *this;
    // Counted before the id is overwritten: id 5 taking a copy with id 0 counts once, while 0
    // taking 0 does not count.
    if (m_nID != 0 && other.m_nID == 0)
        NoteIdCleared();
    m_nID = other.m_nID;
    m_nKind = other.m_nKind;
    m_nType = other.m_nType;
    m_nLayer = other.m_nLayer;
    m_nTurret = other.m_nTurret;
    m_dAngle = other.m_dAngle;
    m_entry = other.m_entry;
    m_bDirty = other.m_bDirty;
    // A class that keeps no area leaves its own points unheld even when the other holds some.
    if (m_bKeepArea)
        m_ptArea.CopyFrom(other.m_ptArea);
    m_rcBound = other.m_rcBound;
    m_pParent = other.m_pParent;
    m_nPlace = other.m_nPlace;
    return *this;
}

void CItemBase::SetType(int type)
{
    m_nType = type;
    ResetBounding();
}

void CItemBase::ModifyType(int value, int mask)
{
    // For example type 0x35, value 0x02 and mask 0x0F give 0x02 | 0x30 = 0x32.
    m_nType = value | (m_nType & ~mask);
    ResetBounding();
}

double CItemBase::GetAngle()
{
    // Brings pending bounds up to date first, which may give the item turret 0.
    GetBoundingRect();
    return m_dAngle;
}

void CItemBase::SetAngle(double angle)
{
    m_dAngle = angle;
    ResetBounding();
}

void CItemBase::SetTurretNo(int n, bool refresh)
{
    if (n < 0) {
        m_nTurret = n;
        return;
    }
    // With m_nTurret 3: (3, true) re-reads entry 3, (4, true) does nothing, and (3, false) does
    // nothing.
    if (refresh ? n != m_nTurret : n == m_nTurret)
        return;
    TakeTurretEntry(n, GetBoardTurret(n));
}

void CItemBase::SetViaNo(int n, bool refresh)
{
    if (refresh ? n != m_nTurret : n == m_nTurret)
        return;
    m_nTurret = n;
    const tagVIA via = GetBoardVia(n);
    std::memcpy(m_entry.data(), &via, sizeof via);
    ResetBounding();
}

DocumentServices* CItemBase::GetBoardDocument() const
{
    // The walk starts at the item itself, so a sheet answers for itself; a sheet without a
    // document passes the question to its ancestors.
    for (const CItemBase* p = this; p; p = p->m_pParent)
        if (p->m_nKind == KIND_SHEET)
            if (DocumentServices* doc = p->SheetDocument())
                return doc;
    return nullptr;
}

tagTURRET CItemBase::GetBoardTurret(int n) const
{
    if (DocumentServices* doc = GetBoardDocument())
        return doc->GetTurretEntry(n);
    return tagTURRET{};
}

tagVIA CItemBase::GetBoardVia(int n) const
{
    if (DocumentServices* doc = GetBoardDocument())
        return doc->GetViaEntry(n);
    return tagVIA{};
}

void CItemBase::RefreshBoardEntry()
{
    // Sheets are skipped, as are negative numbers and, for a via, number 0.
    if (m_nTurret < (m_nKind == KIND_VIA ? 1 : 0) || m_nKind == KIND_SHEET)
        return;
    DocumentServices* doc = GetBoardDocument();
    if (!doc)
        return;
    if (m_nKind == KIND_VIA) {
        const tagVIA own = doc->GetViaEntry(m_nTurret);
        // An unchanged entry returns before ResetBounding, so no sheet is marked stale for
        // nothing.
        if (std::memcmp(m_entry.data(), &own, sizeof own) == 0)
            return;
        std::memcpy(m_entry.data(), &own, sizeof own);
    } else {
        const tagTURRET own = doc->GetTurretEntry(m_nTurret);
        const tagTURRET held = GetTurret();
        // Only shape and the two sizes are compared; a difference in any other field alone copies
        // nothing.
        if (own.shape == held.shape && own.size1 == held.size1 && own.size2 == held.size2)
            return;
        std::memcpy(m_entry.data(), &own, sizeof own);
    }
    ResetBounding();
}

DocumentServices* CItemBase::GetReadingBoard(const CArchive& ar) const
{
    if (DocumentServices* own = GetBoardDocument())
        return own;
    return dynamic_cast<DocumentServices*>(ar.GetDocument());
}

void CItemBase::ReadTurretNo(const CArchive& ar, int n)
{
    // A negative number gets no look-up and is stored as it is by SetTurretNo.
    DocumentServices* doc = n >= 0 ? GetReadingBoard(ar) : nullptr;
    if (!doc) {
        SetTurretNo(n, false);
        return;
    }
    TakeTurretEntry(n, doc->GetTurretEntry(n));
}

void CItemBase::ReadViaNo(const CArchive& ar, int n)
{
    DocumentServices* doc = GetReadingBoard(ar);
    if (!doc) {
        SetViaNo(n, false);
        return;
    }
    m_nTurret = n;
    const tagVIA via = doc->GetViaEntry(n);
    std::memcpy(m_entry.data(), &via, sizeof via);
    ResetBounding();
}

tagTEXTSIZE CItemBase::GetBoardTextSize(int index) const
{
    if (DocumentServices* doc = GetBoardDocument())
        return doc->GetTextSizeEntry(index);
    return tagTEXTSIZE{};
}

tagDIMS CItemBase::GetBoardDimensionStyle() const
{
    if (DocumentServices* doc = GetBoardDocument())
        return doc->GetDimensionStyle();
    return tagDIMS{};
}

tagTURRET CItemBase::GetTurret() const
{
    tagTURRET turret;
    std::memcpy(&turret, m_entry.data(), sizeof turret);
    return turret;
}

tagVIA CItemBase::GetVia() const
{
    tagVIA via;
    std::memcpy(&via, m_entry.data(), sizeof via);
    return via;
}

void CItemBase::SetVia(const tagVIA& via)
{
    std::memcpy(m_entry.data(), &via, sizeof via);
    ResetBounding();
}

double CItemBase::GetLineWidth() const
{
    return GetTurret().size1;
}

CItemBase* CItemBase::GetSheetItem() const
{
    for (CItemBase* p = m_pParent; p; p = p->m_pParent)
        if (p->m_nKind == KIND_SHEET)
            return p;
    return nullptr;
}

CItemBase* CItemBase::GetTopSheetItem() const
{
    for (CItemBase* p = m_pParent; p; p = p->m_pParent)
        if (p->m_nKind == KIND_SHEET && !p->m_pParent)
            return p;
    return nullptr;
}

const CDRect& CItemBase::GetBoundingRect()
{
    if (m_bDirty) {
        // An item without a turret takes turret 0 before it is measured; a via's number is a
        // via-table number and stays.
        if (m_nTurret < 0 && m_nKind != KIND_VIA)
            SetTurretNo(0, false);
        CalcBoundingRect();
        m_bDirty = false;
    }
    return m_rcBound;
}

void CItemBase::ResetBounding()
{
    CItemBase* from = nullptr;
    // Every ancestor is marked stale; from is the previous item on the walk (null when the item
    // itself is a sheet), so each sheet learns which child the change came through.
    for (CItemBase* p = this; p; from = p, p = p->m_pParent) {
        p->m_bDirty = true;
        if (p->m_nKind == KIND_SHEET)
            p->ChildBoundsReset(from);
    }
}

void CItemBase::TellSheetsMoved()
{
    CItemBase* from = this;
    // Starts at the parent with from set to this item, and marks nothing stale.
    for (CItemBase* p = m_pParent; p; from = p, p = p->m_pParent)
        if (p->m_nKind == KIND_SHEET)
            p->ChildBoundsReset(from);
}

const CDPoint* CItemArea::Zero()
{
    // The shared zero points an unheld area reads through its const conversion.
    static const CDPoint zero[4];
    return zero;
}

void CItemBase::SetAreaRect(const CDPoint* pts)
{
    if (!m_bKeepArea)
        return;
    for (int i = 0; i < 4; ++i)
        m_ptArea[i] = pts[i];
}

void CItemBase::CopyAreaRect()
{
    if (!m_bKeepArea)
        return;
    // Corners go counter-clockwise from (left, bottom) when y grows upward.
    m_ptArea[0] = CDPoint(m_rcBound.left, m_rcBound.bottom);
    m_ptArea[1] = CDPoint(m_rcBound.right, m_rcBound.bottom);
    m_ptArea[2] = CDPoint(m_rcBound.right, m_rcBound.top);
    m_ptArea[3] = CDPoint(m_rcBound.left, m_rcBound.top);
}

void CItemBase::UpdateBoundsForTransform()
{
    // Unlike GetBoundingRect, an item without a turret is measured as it is, without taking turret
    // 0.
    if (m_bDirty)
        CalcBoundingRect();
}

void CItemBase::LeaveMovedBoundsStale()
{
    // The bounds moved along tell the sheets where the item went; the class moves its own points
    // next, and the next request measures the moved item again, as reading it measures it: bounds
    // moved along differ from measured ones in their last bits, and a tangent contact (a land's
    // edge on a track's) may turn on them.
    m_bDirty = true;
}

void CItemBase::Offset(const CDPoint& d)
{
    UpdateBoundsForTransform();
    // An item with null bounds keeps its area, bounds and angle.
    if (m_rcBound.IsRectNull())
        return;
    if (m_bKeepArea) {
        for (CDPoint& p : m_ptArea)
            p += d;
    }
    m_rcBound += d;
    TellSheetsMoved();
    LeaveMovedBoundsStale();
}

void CItemBase::Rotate(const CDPoint& center, double angle)
{
    UpdateBoundsForTransform();
    if (m_rcBound.IsRectNull())
        return;
    if (m_bKeepArea) {
        for (CDPoint& p : m_ptArea)
            p.Rotate(center, angle);
        // The new bounds are the box of the rotated area points; a square turned by 45 degrees
        // gets a larger box.
        m_rcBound.ResetRect(m_ptArea);
    } else {
        // What the area would be had it been the bounds' corners.
        CDPoint corners[4] = {
            CDPoint(m_rcBound.left, m_rcBound.bottom), CDPoint(m_rcBound.right, m_rcBound.bottom),
            CDPoint(m_rcBound.right, m_rcBound.top), CDPoint(m_rcBound.left, m_rcBound.top)};
        for (CDPoint& p : corners)
            p.Rotate(center, angle);
        m_rcBound.ResetRect(corners);
    }
    double a = m_dAngle + angle;
    NormalizeAngle(a);
    m_dAngle = a;
    TellSheetsMoved();
    LeaveMovedBoundsStale();
}

void CItemBase::MirrorX(double axis)
{
    UpdateBoundsForTransform();
    if (m_rcBound.IsRectNull())
        return;
    if (m_bKeepArea) {
        for (CDPoint& p : m_ptArea)
            p.x = 2.0 * axis - p.x;
    }
    m_rcBound.MirrorX(axis);
    // Mirroring across a vertical axis turns angle a into pi - a: 30 degrees becomes 150.
    double a = std::numbers::pi - m_dAngle;
    NormalizeAngle(a);
    m_dAngle = a;
    TellSheetsMoved();
    LeaveMovedBoundsStale();
}

void CItemBase::MirrorY(double axis)
{
    UpdateBoundsForTransform();
    if (m_rcBound.IsRectNull())
        return;
    if (m_bKeepArea) {
        for (CDPoint& p : m_ptArea)
            p.y = 2.0 * axis - p.y;
    }
    m_rcBound.MirrorY(axis);
    // Mirroring across a horizontal axis turns angle a into -a, normalized: 30 degrees becomes
    // 330.
    double a = 2.0 * std::numbers::pi - m_dAngle;
    NormalizeAngle(a);
    m_dAngle = a;
    TellSheetsMoved();
    LeaveMovedBoundsStale();
}

CItemBase::ItemLock& CItemBase::TheLock()
{
    if (ItemLock* lock = m_lock.load(std::memory_order_acquire))
        return *lock;
    // Two threads locking a fresh item at once: one lock wins, the other is thrown away.
    auto made = std::make_unique<ItemLock>();
    ItemLock* expected = nullptr;
    // The winner hands its lock over to m_lock. A loser's unique_ptr deletes its own lock on
    // return, and expected then holds the winner's lock.
    if (m_lock.compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel))
        return *made.release();
    return *expected;
}

int CItemBase::CheckShort(CItemBase* other)
{
    return ItemContact::Touches(*this, other);
}

int CItemBase::DRC_ShortCheck(tagDRCSPEC* drc, CItemBase* other)
{
    return ItemContact::Clearance(drc, *this, other);
}

int CItemBase::Lock()
{
    ItemLock& lock = TheLock();
    lock.mutex.lock();
    // The owner is stored only once the mutex is held; a nested Lock on the same thread raises
    // depth again.
    lock.owner.store(std::this_thread::get_id());
    ++lock.depth;
    return 1;
}

int CItemBase::Unlock()
{
    // Releasing a lock that this thread does not hold would be undefined: refuse it. An item
    // never locked holds no lock to release.
    ItemLock* lock = m_lock.load(std::memory_order_acquire);
    if (!lock || lock->owner.load() != std::this_thread::get_id() || lock->depth == 0)
        return 0;
    // Each Unlock releases one level of the recursive mutex, matching one Lock; the owner is
    // cleared only when depth reaches 0.
    if (--lock->depth == 0)
        lock->owner.store(std::thread::id());
    lock->mutex.unlock();
    return 1;
}

bool CItemBase::CountsIdClears() const
{
    // The static_cast relies on a parent of kind KIND_SHEET being a CSheet.
    return m_pParent && m_pParent->GetKind() == KIND_SHEET &&
           static_cast<const CSheet*>(m_pParent)->CountsIdClear(this);
}

void CItemBase::NoteIdCleared() const
{
    // Relaxed ordering, as the count orders no other data.
    if (CountsIdClears())
        s_idClears.fetch_add(1, std::memory_order_relaxed);
}
