// Surface outline: hit tests and snapping, the grown frame, snapping ends together, dropping
// degenerate items and chaining the outline into loops.

#include "model/items/SurOutline.h"

#include "model/items/Arc.h"
#include "model/items/ContactSupport.h"
#include "model/items/FillLineScope.h"
#include "model/items/ItemVisit.h"
#include "model/items/Line.h"
#include "model/items/Sur.h"
#include "model/items/SurScan.h"
#include "platform/AddressHash.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

using surscan::IsFullCircle;
using surscan::kTol;

constexpr double kSnapSquared = 0.0001; // ends within 0.01 are snapped together

bool Near(const CDPoint& a, const CDPoint& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return dx * dx + dy * dy <= kSnapSquared;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Outline housekeeping

namespace {

// The ends of a surface's outline lines in cells of 0.02, so that the ends within 0.01 of a point
// are found among a few neighbours. Entries are line index x 2 + end (0 start, 1 end).
class EndGrid
{
public:
    explicit EndGrid(const std::vector<CLine*>& lines) : m_lines(lines), m_small(lines.size() <= kSmall)
    {
        for (std::size_t i = 0; !m_small && i < lines.size(); ++i) {
            m_cells[Key(lines[i]->GetStartPoint())].push_back(static_cast<int>(2 * i));
            m_cells[Key(lines[i]->GetEndPoint())].push_back(static_cast<int>(2 * i + 1));
        }
    }

    // The lines (index above `after`, ascending, each once) with an end near one of the points;
    // valid until the next search (one list serves every search of a surface).
    const std::vector<int>& Near(std::initializer_list<CDPoint> points, int after)
    {
        std::vector<int>& found = m_found;
        found.clear();
        if (m_small) {
            // Every later line: the callers test each for nearness themselves, so a few lines
            // (a glyph's, a pad's) are quicker tried all than looked up.
            for (int i = std::max(after + 1, 0); i < static_cast<int>(m_lines.size()); ++i)
                found.push_back(i);
            return found;
        }
        const auto take = [&](std::uint64_t key) {
            const auto it = m_cells.find(key);
            if (it == m_cells.end())
                return;
            for (const int entry : it->second)
                if (entry / 2 > after)
                    found.push_back(entry / 2);
        };
        for (const CDPoint& p : points) {
            const std::uint64_t key = Key(p);
            if (key == kFar) {
                take(kFar);
                continue;
            }
            const std::int64_t cx = static_cast<std::int64_t>(key >> 32),
                               cy = static_cast<std::int64_t>(key & 0xFFFFFFFFu);
            for (std::int64_t dx = -1; dx <= 1; ++dx)
                for (std::int64_t dy = -1; dy <= 1; ++dy)
                    take((static_cast<std::uint64_t>(cx + dx) << 32) | static_cast<std::uint64_t>(cy + dy));
            take(kFar);
        }
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }

    // Whether every later line is a candidate.
    bool Small() const { return m_small; }

    // Moves one end of a line to p (the line is changed here too).
    void Move(int line, int end, const CDPoint& p)
    {
        CLine* item = m_lines[static_cast<std::size_t>(line)];
        const std::uint64_t from = Key(end ? item->GetEndPoint() : item->GetStartPoint());
        const std::uint64_t to = Key(p);
        if (end)
            item->SetEndPoint(p);
        else
            item->SetStartPoint(p);
        if (m_small || from == to)
            return;
        std::vector<int>& cell = m_cells[from];
        const int entry = 2 * line + end;
        cell.erase(std::find(cell.begin(), cell.end(), entry));
        m_cells[to].push_back(entry);
    }

private:
    // Up to this many lines no cells are made.
    static constexpr std::size_t kSmall = 96;
    static constexpr double kCell = 0.02;
    // Cell numbers are kept within 31 bits (and away from the edge, so that neighbours exist);
    // ends farther out, or not numbers at all, share one cell that every search looks at.
    static constexpr double kLimit = 1.0e9;
    static constexpr std::uint64_t kFar = ~std::uint64_t{0};

    static std::uint64_t Key(const CDPoint& p)
    {
        const double cx = std::floor(p.x / kCell), cy = std::floor(p.y / kCell);
        if (!(std::fabs(cx) < kLimit && std::fabs(cy) < kLimit))
            return kFar;
        const auto bias = [](double c) {
            return static_cast<std::uint64_t>(static_cast<std::int64_t>(c) + (1LL << 31));
        };
        return (bias(cx) << 32) | bias(cy);
    }

    const std::vector<CLine*>& m_lines;
    bool m_small;
    std::unordered_map<std::uint64_t, std::vector<int>> m_cells;
    std::vector<int> m_found;
};

} // namespace

void SurOutline::Normalize()
{
    std::vector<CLine*> lines;
    lines.reserve(static_cast<std::size_t>(m_sur.LineList().GetCount()));
    for (CItemBase* item : m_sur.LineList())
        lines.push_back(ListItem<CLine>(item));
    EndGrid grid(lines);
    // One line against a point: its start, or else its end, moves onto the point when near it.
    const auto snap = [&](int index, const CDPoint& p) {
        const CLine* line = lines[static_cast<std::size_t>(index)];
        if (Near(line->GetStartPoint(), p))
            grid.Move(index, 0, p);
        else if (Near(line->GetEndPoint(), p))
            grid.Move(index, 1, p);
    };

    // Lines adapt to arc ends: arcs are never moved. Each line is changed only by its own tests,
    // so the lines near a point can be taken in any order.
    for (CItemBase* item : m_sur.ArcList()) {
        const CArc* arc = ListItem<CArc>(item);
        for (const CDPoint& p : {arc->GetStartPoint(), arc->GetEndPoint()})
            for (const int index : grid.Near({p}, -1))
                snap(index, p);
    }
    // Later lines adapt to earlier ones. A few lines are all tried, without a list of them.
    const int count = static_cast<int>(lines.size());
    for (int a = 0; a < count; ++a) {
        const CDPoint s = lines[static_cast<std::size_t>(a)]->GetStartPoint();
        const CDPoint e = lines[static_cast<std::size_t>(a)]->GetEndPoint();
        if (grid.Small()) {
            for (int b = a + 1; b < count; ++b) {
                snap(b, s);
                snap(b, e);
            }
            continue;
        }
        for (const int b : grid.Near({s, e}, a)) {
            snap(b, s);
            snap(b, e);
        }
    }
    for (CItemBase* item : m_sur.WindowList())
        SurOutline(*ListItem<CSur>(item)).Normalize();
    m_sur.ResetBounding();
}

int SurOutline::CleanNullItem()
{
    bool removed = false;
    for (POSITION pos = m_sur.LineList().GetHeadPosition(); pos;) {
        const POSITION here = pos;
        const CLine* line = ListItem<CLine>(m_sur.LineList().GetNext(pos));
        if (line->GetStartPoint() == line->GetEndPoint()) {
            m_sur.LineList().RemoveAt(here);
            removed = true;
        }
    }
    for (POSITION pos = m_sur.ArcList().GetHeadPosition(); pos;) {
        const POSITION here = pos;
        const CArc* arc = ListItem<CArc>(m_sur.ArcList().GetNext(pos));
        if (!(arc->GetRadius() > 0.0)) {
            m_sur.ArcList().RemoveAt(here);
            removed = true;
        }
    }
    for (CItemBase* item : m_sur.WindowList()) {
        CSur* window = ListItem<CSur>(item);
        if (SurOutline(*window).CleanNullItem()) {
            SurOutline(*window).Normalize();
            removed = true;
        }
    }
    if (!removed)
        return 0;
    Normalize();
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Outline chaining

// The outline items with a note of which are in the list already, and an index by x of their ends
// so that each step of a chain finds its successor without walking the whole outline.
struct SurOutline::ChainState
{
    struct Key
    {
        double x;
        int index;
    };

    std::vector<CLine*> lines;
    std::vector<CArc*> arcs;
    std::vector<CDPoint> arcStart, arcEnd;
    std::vector<char> lineUsed, arcUsed;
    std::vector<Key> lineStartX, lineEndX, arcStartX, arcEndX;

    ChainState(CSur& sur, const CItemBaseList& list)
    {
        platform::AddressSet<const CItemBase*> present(list.begin(), list.end());
        for (CItemBase* item : sur.LineList()) {
            CLine* line = ListItem<CLine>(item);
            const int i = static_cast<int>(lines.size());
            lines.push_back(line);
            lineUsed.push_back(present.count(line) ? 1 : 0);
            lineStartX.push_back({line->GetStartPoint().x, i});
            lineEndX.push_back({line->GetEndPoint().x, i});
        }
        for (CItemBase* item : sur.ArcList()) {
            CArc* arc = ListItem<CArc>(item);
            const int i = static_cast<int>(arcs.size());
            arcs.push_back(arc);
            arcUsed.push_back(present.count(arc) ? 1 : 0);
            arcStart.push_back(arc->GetStartPoint());
            arcEnd.push_back(arc->GetEndPoint());
            arcStartX.push_back({arcStart.back().x, i});
            arcEndX.push_back({arcEnd.back().x, i});
        }
        for (auto* keys : {&lineStartX, &lineEndX, &arcStartX, &arcEndX})
            std::sort(keys->begin(), keys->end(), [](const Key& a, const Key& b) { return a.x < b.x; });
    }

    // The lowest index among the unused items whose point equals p (the point's one-sided 1e-6
    // equality, with the item's point on the left), or -1.
    template <class PointOf>
    static int First(const std::vector<Key>& keys, const std::vector<char>& used, const CDPoint& p,
                     PointOf pointOf)
    {
        // q == p holds only for p.x - tol <= q.x < p.x + tol.
        auto it = std::lower_bound(keys.begin(), keys.end(), p.x - kTol,
                                   [](const Key& k, double x) { return k.x < x; });
        int best = -1;
        for (; it != keys.end() && it->x < p.x + kTol; ++it) {
            if (used[static_cast<std::size_t>(it->index)] || (best >= 0 && it->index > best))
                continue;
            if (pointOf(it->index) == p)
                best = it->index;
        }
        return best;
    }

    void Continue(CItemBaseList& list, CDPoint point)
    {
        for (;;) {
            int i = First(lineStartX, lineUsed, point, [&](int k) { return lines[k]->GetStartPoint(); });
            if (i >= 0) {
                lineUsed[i] = 1;
                list.AddTail(lines[i]);
                point = lines[i]->GetEndPoint();
                continue;
            }
            i = First(lineEndX, lineUsed, point, [&](int k) { return lines[k]->GetEndPoint(); });
            if (i >= 0) {
                CLine* line = lines[i];
                lineUsed[i] = 1;
                line->ModifyType(SUR_CHAIN_REVERSED, SUR_CHAIN_REVERSED);
                line->Swap();
                list.AddTail(line);
                point = line->GetEndPoint();
                continue;
            }
            i = First(arcStartX, arcUsed, point, [&](int k) { return arcStart[k]; });
            if (i >= 0) {
                arcUsed[i] = 1;
                list.AddTail(arcs[i]);
                point = arcEnd[i];
                continue;
            }
            i = First(arcEndX, arcUsed, point, [&](int k) { return arcEnd[k]; });
            if (i >= 0) {
                arcUsed[i] = 1;
                arcs[i]->ModifyType(SUR_CHAIN_REVERSED, SUR_CHAIN_REVERSED);
                list.AddTail(arcs[i]);
                point = arcStart[i];
                continue;
            }
            return;
        }
    }
};

void SurOutline::CalcLineList(CItemBaseList& list)
{
    ChainState state(m_sur, list);
    // Full circles are loops of their own.
    for (std::size_t i = 0; i < state.arcs.size(); ++i) {
        if (state.arcUsed[i] || !IsFullCircle(*state.arcs[i]))
            continue;
        state.arcUsed[i] = 1;
        state.arcs[i]->ModifyType(SUR_CHAIN_FIRST, SUR_CHAIN_FIRST);
        list.AddTail(state.arcs[i]);
    }
    for (std::size_t i = 0; i < state.lines.size(); ++i) {
        if (state.lineUsed[i])
            continue;
        state.lineUsed[i] = 1;
        state.lines[i]->ModifyType(SUR_CHAIN_FIRST, SUR_CHAIN_FIRST);
        list.AddTail(state.lines[i]);
        state.Continue(list, state.lines[i]->GetEndPoint());
    }
    for (std::size_t i = 0; i < state.arcs.size(); ++i) {
        if (state.arcUsed[i])
            continue;
        state.arcUsed[i] = 1;
        state.arcs[i]->ModifyType(SUR_CHAIN_FIRST, SUR_CHAIN_FIRST);
        list.AddTail(state.arcs[i]);
        state.Continue(list, state.arcEnd[i]);
    }
}

void SurOutline::CalcLineListSub(CItemBaseList& list, const CDPoint& end)
{
    ChainState state(m_sur, list);
    state.Continue(list, end);
}

void SurOutline::ResetModify()
{
    constexpr int marks = SUR_CHAIN_REVERSED | SUR_CHAIN_FIRST;
    for (CItemBase* item : m_sur.LineList()) {
        CLine* line = ListItem<CLine>(item);
        if (!(line->GetType() & marks))
            continue;
        if (line->GetType() & SUR_CHAIN_REVERSED)
            line->Swap();
        line->ModifyType(0, marks);
    }
    for (CItemBase* item : m_sur.ArcList())
        if (item->GetType() & marks)
            item->ModifyType(0, marks);
    for (CItemBase* item : m_sur.WindowList())
        SurOutline(*ListItem<CSur>(item)).ResetModify();
}

namespace {

// At most this many snap candidates are weighed.
constexpr int kMaxSnapCandidates = 10;

} // namespace

// ---------------------------------------------------------------------------------------------
// Hit tests and snapping

bool SurOutline::CheckPoint(const CDPoint& p, bool frameOnly)
{
    if (!contact::PtInRectClosed(m_sur.GetBoundingRect(), p))
        return false;
    if (CheckFramePoint(p) || CheckWindowPoint(p))
        return true;
    if (frameOnly)
        return false;
    bool found = false;
    if (FillLineScope::FindAt(m_sur, p, [&](CLine& line) { return line.CheckPoint(p) != 0; }, found))
        return found;
    for (CItemBase* item : m_sur.FillLineList())
        if (ListItem<CLine>(item)->CheckPoint(p))
            return true;
    return false;
}

bool SurOutline::CheckFramePoint(const CDPoint& p)
{
    for (CItemBase* item : m_sur.LineList())
        if (ListItem<CLine>(item)->CheckPoint(p))
            return true;
    for (CItemBase* item : m_sur.ArcList())
        if (ListItem<CArc>(item)->CheckPoint(p))
            return true;
    return false;
}

bool SurOutline::CheckWindowPoint(const CDPoint& p)
{
    for (CItemBase* item : m_sur.WindowList()) {
        CSur* window = ListItem<CSur>(item);
        if (SurOutline(*window).CheckFramePoint(p))
            return true;
        if (window->CheckPoint(p, false))
            return false;
    }
    return false;
}

int SurOutline::CheckPoint(const CDRect& r)
{
    if (!m_sur.GetBoundingRect().IntersectRect(&r))
        return 0;
    m_sur.MakeSurLine(true);
    int hit = 0;
    for (CItemBase* item : m_sur.FillLineList()) {
        CLine* line = ListItem<CLine>(item);
        // A hairline fill line has a flat rectangle, which must still count.
        if (line->GetStartPoint().y >= r.top && contact::RectsMeet(line->GetBoundingRect(), r)) {
            hit = 1;
            break;
        }
    }
    if (m_sur.GetType() & SUR_NOFILL)
        m_sur.DeleteSurLine();
    return hit;
}

CItemBase* SurOutline::GetFrameItem(const CDPoint& p)
{
    m_sur.GetBoundingRect();
    for (CItemBase* item : m_sur.LineList())
        if (ListItem<CLine>(item)->CheckPoint(p))
            return item;
    for (CItemBase* item : m_sur.ArcList())
        if (ListItem<CArc>(item)->CheckPoint(p))
            return item;
    for (CItemBase* item : m_sur.WindowList())
        if (CItemBase* found = SurOutline(*ListItem<CSur>(item)).GetFrameItem(p))
            return found;
    return nullptr;
}

int SurOutline::CheckItemPoint(CDPoint& p, double distance)
{
    if (!contact::PtInRectClosed(m_sur.GetBoundingRect(), p))
        return 0;
    std::vector<CDPoint> candidates;
    const auto tryItem = [&](auto* item) {
        if (static_cast<int>(candidates.size()) >= kMaxSnapCandidates)
            return;
        CDPoint q = p;
        if (item->CheckItemPoint(q, distance))
            candidates.push_back(q);
    };
    for (CItemBase* item : m_sur.LineList())
        tryItem(ListItem<CLine>(item));
    for (CItemBase* item : m_sur.ArcList())
        tryItem(ListItem<CArc>(item));
    for (CItemBase* item : m_sur.WindowList())
        tryItem(ListItem<CSur>(item));
    if (candidates.empty())
        return 0;
    const CDPoint* best = &candidates.front();
    for (const CDPoint& q : candidates)
        if (p.GetLength(q) < p.GetLength(*best))
            best = &q;
    p = *best;
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Outline

void SurOutline::GetFrameData(CSheet* sheet, double grow)
{
    if (!sheet)
        return;
    if (m_sur.IsCircle()) {
        ListItem<CArc>(m_sur.ArcList().GetHead())->GetFrameData(sheet, 1, grow);
        return;
    }
    for (CItemBase* line : m_sur.LineList())
        ListItem<CLine>(line)->GetFrameData(sheet, grow);
    for (CItemBase* arc : m_sur.ArcList())
        ListItem<CArc>(arc)->GetFrameData(sheet, 0, grow);
    for (CItemBase* w : m_sur.WindowList())
        SurOutline(*ListItem<CSur>(w)).GetFrameData(sheet, grow);
}
