#pragma once
// One flood fill of a copper id over a fixed set of copper pieces. The pieces are filed in a grid of
// their rectangles, so that spreading from a piece tests only the pieces near it, not every piece of
// the layer. The fill walks an explicit work list: a group of any size needs no deep call chain.
//
// Which pieces a fill reaches does not depend on the order of spreading: a piece joins when it has
// no id yet and touches a piece that joined before it, so the set is everything reachable from the
// seed through pieces without an id.

#include "model/geometry/DRect.h"
#include "model/items/ItemBase.h"
#include "model/net/RectGrid.h"

#include <cstdint>
#include <vector>

class NetFill
{
public:
    // One cache line: a fill over a large board reads nodes all over its array. A node's rectangle
    // as a piece that may be reached is given apart (the fill files those rectangles, and only
    // they are read for the pieces a spreading piece passes over).
    struct alignas(64) Node
    {
        CItemBase* item = nullptr;    // the piece that takes the id
        CItemBase* contact = nullptr; // what is tested for contact with it (a via: its contact land)
        CItemBase* spread = nullptr;  // what the contact tests see of it as it spreads (a via: its land)
        CDRect spreadRect;            // the rectangle of `spread`, where the id spreads from it
        bool done = false;            // it has an id
    };

    // How the nodes are stored. Given: in the caller's order. Spatial: in the order of their place
    // on the board, so that the pieces near each other lie together in memory, unless the caller's
    // order mostly steps from piece to nearby piece already; for Reach only, as the order in which
    // Spread takes pieces follows the storage order. The caller's numbering is the one of
    // operator[], IsDone and the seeds either way.
    enum class Layout
    {
        Given,
        Spatial
    };

    // The pieces, and each one's rectangle as a piece that may be reached (as many). A piece is
    // tested only when that rectangle comes within margin of the spreading piece's (rectangles
    // that merely touch count: touching copper is connected).
    NetFill(std::vector<Node> nodes, std::vector<CDRect> rects, double margin = 0.0,
            Layout layout = Layout::Given);
    // The node arrays and the rectangles are kept for the next fill on this thread.
    ~NetFill();
    NetFill(const NetFill&) = delete;
    NetFill& operator=(const NetFill&) = delete;

    // An empty node array and rectangle array for a fill, with the room the last fill on this
    // thread had.
    static std::vector<Node> TakeNodes();
    static std::vector<CDRect> TakeNodeRects();
    // The nodes' rectangles in the caller's order, taken out of a fill that is done with; given
    // back through KeepRects when no longer needed.
    std::vector<CDRect> TakeRects();
    static void KeepRects(std::vector<CDRect>& rects);

    // Whether piece touches the copper that from shows: the piece's own contact test (a via's by
    // its contact land, which touches nothing without a turret), but a text's frame test where
    // either side is a text, so that the fill reaches the same pieces whichever side it comes from.
    static bool Touches(const Node& piece, const Node& from);

    int GetCount() const { return static_cast<int>(m_nodes.size()); }
    Node& operator[](int index) { return m_nodes[Place(index)]; }
    // Whether the piece has an id (its node's done), without reading its node.
    bool IsDone(int index) const { return m_done[Place(index)] != 0; }

    // Marks the seed done and spreads from it: each piece without an id for which
    // touches(piece, from) holds, `from` being a piece already reached, is given the id through
    // take(piece) and spreads in turn.
    template <class Touches, class Take> void Spread(int seed, Touches&& touches, Take&& take)
    {
        m_nodes[static_cast<std::size_t>(seed)].done = true;
        m_done[static_cast<std::size_t>(seed)] = 1;
        m_work.clear();
        m_work.push_back(seed);
        while (!m_work.empty()) {
            const int from = m_work.back();
            m_work.pop_back();
            Node& source = m_nodes[static_cast<std::size_t>(from)];
            CDRect query = source.spreadRect;
            query.InflateRect(m_margin);
            // A piece that is done is never taken again: the grid forgets it, so that a pile of
            // pieces on one spot (copies pasted over each other) is walked once, not again from
            // each of them.
            auto done = [this](int index) { return m_done[static_cast<std::size_t>(index)] != 0; };
            m_grid.QueryLive(query, done, [&](int index) {
                const std::size_t i = static_cast<std::size_t>(index);
                // The flags and rectangles sit in arrays of their own: most pieces near a large
                // fill are apart, and are passed over without touching their node.
                if (!Near(m_rects[i], source.spreadRect))
                    return;
                Node& piece = m_nodes[i];
                if (!touches(piece, source))
                    return;
                piece.done = true;
                m_done[i] = 1;
                take(piece);
                m_work.push_back(index);
            });
        }
    }

    // Reaches the same pieces as Spread, for a caller to whom the order of taking does not matter
    // (every piece reached takes the same id). The pieces near several spreading pieces are
    // gathered at once and fetched from memory together before they are tested: on a large board
    // each test would otherwise wait for its own item. A piece taken meanwhile is passed over, and
    // one found apart from one spreading piece is still tested from the others, so the pieces
    // reached are those of Spread (see above), only taken in another order.
    template <class Touches, class Take> void Reach(int seed, Touches&& touches, Take&& take)
    {
        const std::size_t at = Place(seed);
        m_nodes[at].done = true;
        m_done[at] = 1;
        m_work.clear();
        m_work.push_back(static_cast<int>(at));
        auto done = [this](int index) { return m_done[static_cast<std::size_t>(index)] != 0; };
        while (!m_work.empty()) {
            // Every piece near the spreading pieces taken off the list, each with the one it is
            // near, their rectangles and nodes asked for from memory as they are found.
            m_pairs.clear();
            while (!m_work.empty() && m_pairs.size() < kBatch) {
                const int from = m_work.back();
                m_work.pop_back();
                CDRect query = m_nodes[static_cast<std::size_t>(from)].spreadRect;
                query.InflateRect(m_margin);
                m_grid.QueryLive(query, done, [&](int index) {
                    __builtin_prefetch(&m_rects[static_cast<std::size_t>(index)]);
                    __builtin_prefetch(&m_nodes[static_cast<std::size_t>(index)]);
                    m_pairs.push_back({index, from});
                });
            }
            // The pieces whose rectangles come near, their items asked for.
            std::size_t kept = 0;
            for (const Pair& pair : m_pairs) {
                const std::size_t i = static_cast<std::size_t>(pair.piece);
                if (!Near(m_rects[i], m_nodes[static_cast<std::size_t>(pair.from)].spreadRect))
                    continue;
                const Node& piece = m_nodes[i];
                // The contact test reads the piece's contact shape (a via's land), and of the item
                // itself only its kind where the two differ.
                __builtin_prefetch(piece.item);
                __builtin_prefetch(reinterpret_cast<const char*>(piece.contact) + 64);
                __builtin_prefetch(reinterpret_cast<const char*>(piece.contact) + 128);
                if (piece.contact != piece.item)
                    __builtin_prefetch(piece.contact);
                m_pairs[kept++] = pair;
            }
            m_pairs.resize(kept);
            for (const Pair& pair : m_pairs) {
                const std::size_t i = static_cast<std::size_t>(pair.piece);
                if (m_done[i])
                    continue;
                Node& piece = m_nodes[i];
                if (!touches(piece, m_nodes[static_cast<std::size_t>(pair.from)]))
                    continue;
                piece.done = true;
                m_done[i] = 1;
                take(piece);
                m_work.push_back(pair.piece);
            }
        }
    }

private:
    // How many pieces Reach gathers before it tests them.
    static constexpr std::size_t kBatch = 64;
    struct Pair
    {
        int piece; // a piece near
        int from;  // the spreading piece
    };
    bool Near(const CDRect& piece, const CDRect& from) const;
    // Stores the nodes and rectangles in the order of their place on the board.
    void PlaceOnBoard();
    // Where the caller's node `index` is stored.
    std::size_t Place(int index) const
    {
        const std::size_t i = static_cast<std::size_t>(index);
        return m_at.empty() ? i : static_cast<std::size_t>(m_at[i]);
    }

    std::vector<Node> m_nodes;
    std::vector<CDRect> m_rects;      // each node's rectangle as a piece that may be reached
    std::vector<int> m_at;            // where each of the caller's nodes is stored (none: in place)
    std::vector<CDRect> m_givenRects; // the rects in the caller's order, when stored otherwise
    std::vector<std::uint8_t> m_done; // each node's done
    RectGrid m_grid;
    std::vector<int> m_work;
    std::vector<Pair> m_pairs;
    double m_margin;
};
