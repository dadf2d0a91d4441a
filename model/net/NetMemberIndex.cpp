#include "model/net/NetMemberIndex.h"

#include "model/items/Hole.h"
#include "model/items/Via.h"
#include "model/net/ScratchVector.h"

#include <algorithm>

namespace {
struct KeptMade;
struct KeptMembers;
struct KeptRects;
struct KeptPlaced;
struct KeptOrder;
using MadeScratch = ScratchVector<NetMemberIndex::Member, KeptMade>;
// Large indexes keep their member array between passes: the one or few large groups of a layer.
using MemberScratch = ScratchVector<NetMemberIndex::Member, KeptMembers>;
using RectScratch = ScratchVector<CDRect, KeptRects>;
using PlacedScratch = ScratchVector<CDRect, KeptPlaced>;
using OrderScratch = ScratchVector<int, KeptOrder>;
struct KeptLands;
using LandScratch = ScratchVector<CLand, KeptLands, platform::LargeAllocator<CLand>>;
} // namespace

NetMemberIndex::FillShapes::~FillShapes()
{
    KeepLands(viaLands);
}

NetMemberIndex::FillShapes::Lands NetMemberIndex::FillShapes::TakeLands(std::size_t count)
{
    Lands lands = LandScratch::TakeFor(count);
    lands.reserve(count);
    return lands;
}

void NetMemberIndex::FillShapes::KeepLands(Lands& lands)
{
    LandScratch::GiveLarge(lands);
}

NetMemberIndex::NetMemberIndex(int attr, int wLayer, const std::vector<CDRect>& sample)
    : m_nAttr(attr), m_nWLayer(wLayer), m_grid(sample), m_viaGrid(sample), m_viaSized(!sample.empty()),
      m_sized(!sample.empty())
{
    m_bounds.SetRectEmpty();
}

NetMemberIndex::~NetMemberIndex()
{
    MemberScratch::GiveLarge(m_members);
}

CLand NetMemberIndex::ViaLand(const CItemBase* via, int attr, int wLayer)
{
    return static_cast<const CVia*>(via)->GetLand(attr, wLayer, 1);
}

NetMemberIndex::Member NetMemberIndex::Make(CItemBase* item, Slot slot)
{
    return Make(Known{item, slot, nullptr, nullptr});
}

NetMemberIndex::Member NetMemberIndex::Make(const Known& known)
{
    CItemBase* item = known.item;
    const std::uint64_t order = (static_cast<std::uint64_t>(known.slot) << 48) | m_next++;
    if (known.slot != SLOT_VIA) {
        Member member{item, item, known.rect ? *known.rect : item->GetBoundingRect(), order};
        m_bounds |= member.rect;
        return member;
    }
    m_viaLands.push_back(known.land ? *known.land : ViaLand(item, m_nAttr, m_nWLayer));
    CLand& land = m_viaLands.back();
    Member member{item, &land, land.GetBoundingRect(), order};
    if (land.GetTurretNo() != 0) {
        m_bounds |= member.rect;
    } else {
        CHole hole = static_cast<CVia*>(item)->GetHole();
        m_bounds |= hole.GetBoundingRect();
    }
    return member;
}

void NetMemberIndex::Add(CItemBase* item, Slot slot)
{
    m_members.push_back(Make(item, slot));
    m_grid.Insert(GetCount() - 1, m_members.back().rect);
    if (slot == SLOT_VIA)
        m_vias.push_back(GetCount() - 1);
}

void NetMemberIndex::FileVias()
{
    if (m_viaRects.size() == m_vias.size())
        return;
    const std::size_t from = m_viaRects.size();
    for (std::size_t k = from; k < m_vias.size(); ++k)
        m_viaRects.push_back(
            static_cast<CVia*>(m_members[static_cast<std::size_t>(m_vias[k])].item)->GetNetBoundingRect());
    if (from == 0 && !m_viaSized) {
        // Sized as the member grid was: by the members' rectangles.
        std::vector<CDRect> rects;
        rects.reserve(m_members.size());
        for (const Member& member : m_members)
            rects.push_back(member.rect);
        m_viaGrid = RectGrid(rects);
        m_viaSized = true;
    }
    if (from == 0) {
        m_viaGrid.InsertAll(m_viaRects);
        return;
    }
    for (std::size_t k = from; k < m_vias.size(); ++k)
        m_viaGrid.Insert(static_cast<int>(k), m_viaRects[k]);
}

void NetMemberIndex::NearVias(const CDRect& rect, std::vector<int>& out)
{
    // Only the clearance checks ask for vias by their connectivity squares: their grid is made
    // when first asked for, not for every group a contact pass files.
    FileVias();
    out.clear();
    m_viaGrid.Query(rect, [&](int k) {
        if (m_viaRects[static_cast<std::size_t>(k)].Meets(rect))
            out.push_back(m_vias[static_cast<std::size_t>(k)]);
    });
    std::sort(out.begin(), out.end(), [this](int a, int b) {
        return m_members[static_cast<std::size_t>(a)].order < m_members[static_cast<std::size_t>(b)].order;
    });
}

template <class MakeAt> void NetMemberIndex::FileAll(std::size_t n, MakeAt&& make)
{
    // Made in member order (their order numbers and via lands), then stored in the order of their
    // place on the board, so that the members a query meets lie together in memory. Near and
    // NearVias sort by the order numbers, which this does not change. The members are gathered
    // into place from work arrays kept between calls: on a large board a fresh work array costs
    // the system's page faults as it is filled. Room is kept for members added later by merges,
    // whose pages cost nothing until used.
    std::vector<Member> made = MadeScratch::Take();
    std::vector<CDRect> rects = RectScratch::Take();
    made.reserve(n);
    rects.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        made.push_back(make(i));
        rects.push_back(made.back().rect);
    }
    // Grids made without a sample fit the members filed first.
    if (!m_sized) {
        m_sized = true;
        m_grid = RectGrid(rects);
    }
    std::vector<int> order = OrderScratch::Take();
    m_grid.SpatialOrder(rects, order);
    m_members = MemberScratch::TakeFor(n + n / 4);
    m_members.reserve(n + n / 4);
    std::vector<CDRect> placed = PlacedScratch::Take();
    RectGrid::Gather(order, made, m_members, rects, placed);
    m_grid.InsertAll(placed);
    MadeScratch::Give(made);
    RectScratch::Give(rects);
    PlacedScratch::Give(placed);
    OrderScratch::Give(order);
    for (int i = 0; i < GetCount(); ++i)
        if ((m_members[static_cast<std::size_t>(i)].order >> 48) == SLOT_VIA)
            m_vias.push_back(i);
}

void NetMemberIndex::AddAll(const std::vector<std::pair<CItemBase*, Slot>>& items)
{
    if (!m_members.empty()) {
        for (const auto& [item, slot] : items)
            Add(item, slot);
        return;
    }
    FileAll(items.size(), [&](std::size_t i) {
        // The members of a large group lie far apart in memory: each is fetched while earlier
        // ones are read.
        if (i + 8 < items.size())
            __builtin_prefetch(items[i + 8].first);
        return Make(items[i].first, items[i].second);
    });
}

void NetMemberIndex::AddAll(const std::vector<Known>& members)
{
    if (!m_members.empty()) {
        for (const Known& member : members)
            Add(member.item, member.slot);
        return;
    }
    FileAll(members.size(), [&](std::size_t i) { return Make(members[i]); });
}

void NetMemberIndex::Near(const CDRect& rect, std::vector<int>& out)
{
    out.clear();
    m_grid.Query(rect, [&](int index) {
        if (m_members[static_cast<std::size_t>(index)].rect.Meets(rect))
            out.push_back(index);
    });
    std::sort(out.begin(), out.end(), [this](int a, int b) {
        return m_members[static_cast<std::size_t>(a)].order < m_members[static_cast<std::size_t>(b)].order;
    });
}
