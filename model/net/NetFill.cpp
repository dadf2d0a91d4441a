/*
 * Flood-fill pieces are stored, placed and tested for contact here. The constructor may reorder
 * nodes and rectangles into board order; the grid is filled only afterwards, so its indices are
 * storage indices. Place maps a caller index to its storage position. Every array is taken from
 * and given back to a scratch pool of its own, one tag per kind of array. TakeRects hands out the
 * rectangles in the caller's order.
 */
#include "model/net/NetFill.h"

#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/ItemVisit.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Sur.h"
#include "model/items/Text.h"
#include "model/net/ScratchVector.h"

#include <algorithm>

namespace {
// Each tag gives its ScratchVector a separate pool, so placed and unplaced arrays never mix.
struct KeptNodes;
struct KeptRects;
struct KeptPlacedNodes;
struct KeptPlacedRects;
struct KeptOrder;
struct KeptPlaces;
struct KeptDone;
using NodeScratch = ScratchVector<NetFill::Node, KeptNodes>;
using RectScratch = ScratchVector<CDRect, KeptRects>;
using PlacedNodeScratch = ScratchVector<NetFill::Node, KeptPlacedNodes>;
using PlacedRectScratch = ScratchVector<CDRect, KeptPlacedRects>;
using OrderScratch = ScratchVector<int, KeptOrder>;
using PlaceScratch = ScratchVector<int, KeptPlaces>;
using DoneScratch = ScratchVector<std::uint8_t, KeptDone>;
} // namespace

NetFill::NetFill(std::vector<Node> nodes, std::vector<CDRect> rects, double margin, Layout layout)
    : m_nodes(std::move(nodes)), m_rects(std::move(rects)), m_grid(m_rects), m_margin(margin)
{
    // The grid is sized by the rectangles in the caller's order either way.
    if (layout == Layout::Spatial && !m_grid.MostlyNear(m_rects))
        PlaceOnBoard();
    // The done flags mirror the nodes in storage order, so after PlaceOnBoard they follow the
    // placed order.
    m_done = DoneScratch::Take();
    m_done.reserve(m_nodes.size());
    for (const Node& node : m_nodes)
        m_done.push_back(node.done ? 1 : 0);
    m_grid.InsertAll(m_rects);
}

void NetFill::PlaceOnBoard()
{
    // order[k] is the caller index stored at position k; m_at is its inverse. For example, order
    // {2,0,1} gives m_at[2]=0, m_at[0]=1, m_at[1]=2.
    std::vector<int> order = OrderScratch::Take();
    m_grid.SpatialOrder(m_rects, order);
    m_at = PlaceScratch::Take();
    m_at.resize(order.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        m_at[static_cast<std::size_t>(order[k])] = static_cast<int>(k);
    std::vector<Node> nodes = PlacedNodeScratch::Take();
    std::vector<CDRect> rects = PlacedRectScratch::Take();
    RectGrid::Gather(order, m_nodes, nodes, m_rects, rects);
    // The caller's node array goes back to its pool, but its rectangles are kept as m_givenRects
    // so TakeRects can still return them in the caller's order.
    NodeScratch::Give(m_nodes);
    m_nodes = std::move(nodes);
    m_givenRects = std::move(m_rects);
    m_rects = std::move(rects);
    OrderScratch::Give(order);
}

std::vector<CDRect> NetFill::TakeRects()
{
    // An empty m_at means no placement, so m_rects is still in the caller's order.
    return std::move(m_at.empty() ? m_rects : m_givenRects);
}

void NetFill::KeepRects(std::vector<CDRect>& rects)
{
    RectScratch::Give(rects);
}

NetFill::~NetFill()
{
    DoneScratch::Give(m_done);
    // Each array returns to the pool it was taken from, chosen by whether PlaceOnBoard ran.
    if (m_at.empty()) {
        NodeScratch::Give(m_nodes);
        RectScratch::Give(m_rects);
    } else {
        PlacedNodeScratch::Give(m_nodes);
        PlacedRectScratch::Give(m_rects);
        RectScratch::Give(m_givenRects);
        PlaceScratch::Give(m_at);
    }
}

std::vector<NetFill::Node> NetFill::TakeNodes()
{
    return NodeScratch::Take();
}

std::vector<CDRect> NetFill::TakeNodeRects()
{
    return RectScratch::Take();
}

bool NetFill::Near(const CDRect& piece, const CDRect& from) const
{
    // Written so that a rectangle that is not finite is always tested.
    const double m = m_margin;
    // Edges are normalised and must lie more than the margin apart to fail. With a margin of 1, a
    // piece whose right edge is 5 and a from rectangle whose left edge is 6 give 5 < 5, which is
    // false, so they count as near.
    return !(std::max(piece.left, piece.right) < std::min(from.left, from.right) - m ||
             std::min(piece.left, piece.right) > std::max(from.left, from.right) + m ||
             std::max(piece.top, piece.bottom) < std::min(from.top, from.bottom) - m ||
             std::min(piece.top, piece.bottom) > std::max(from.top, from.bottom) + m);
}

bool NetFill::Touches(const Node& piece, const Node& from)
{
    CItemBase* with = from.spread;
    const int kind = piece.item->GetKind();
    // A via without a turret never touches anything.
    if (kind == KIND_VIA && piece.contact->GetTurretNo() == 0)
        return false;
    // The other kinds' own tests do not see a text; the text's frame test decides both ways.
    if (CText* text = ItemAs<CText>(with); text && kind != KIND_TEXT)
        return text->CheckShort(piece.contact) != 0;
    return VisitItem(*piece.item,
                     Overloaded{
                         [&](OneOf<CLine, CArc, CLand, CSur, CText, CHole> auto& item) {
                             return item.CheckShort(with) != 0;
                         },
                         // A via touches by its land on the layer, which the node holds.
                         [&](CVia&) { return static_cast<CLand*>(piece.contact)->CheckShort(with) != 0; },
                         [](OneOf<CPart, CTer> auto&) { return false; },
                     });
}
