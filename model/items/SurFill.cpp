// Surface fill: the hatch fill lines, cutting them where items lie, and numbering the connected
// regions of a negative surface's strips.

#include "model/items/SurFill.h"

#include "model/geometry/GridCells.h"
#include "model/items/Arc.h"
#include "model/items/ContactSupport.h"
#include "model/items/Hole.h"
#include "model/items/ItemVisit.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Sur.h"
#include "model/items/SurScan.h"
#include "model/items/Text.h"
#include "platform/Archive.h"
#include "platform/J.h"
#include "platform/Messages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Cutting a surface's fill where items lie: the strips of a negative surface that an item covers
// are removed, so that the strips left over are the copper-free regions of a plane layer; with no
// item, the strips that reach the outermost border go.

namespace {

// Rows a little beyond the item's rectangle are still looked at, and strips this close to the
// border count as reaching it.
constexpr double kMargin = 0.05;

// Whether the item's own hit test takes p.
bool ItemHits(CItemBase* item, const CDPoint& p)
{
    return VisitItem(*item, Overloaded{
                                [&](CLine& line) { return line.CheckPoint(p) != 0; },
                                [&](CLand& land) { return land.CheckPoint(p) != 0; },
                                [&](CArc& arc) { return arc.CheckPoint(p); },
                                [&](CText& text) { return text.CheckPoint(p) != 0; },
                                [&](CHole& hole) { return hole.CheckPoint(p) != 0; },
                                [&](CSur& sur) { return sur.CheckPoint(p, false); },
                                [](ItemClass auto&) { return false; },
                            });
}

} // namespace

void SurFill::CutSurLine(CItemBase* item)
{
    if (item) {
        constexpr int kCutKinds = KIND_LINE | KIND_LAND | KIND_ARC | KIND_TEXT | KIND_HOLE | KIND_SUR;
        if (item == &m_sur || !(item->GetKind() & kCutKinds))
            return;
        const CDRect rect = item->GetBoundingRect();
        const double low = rect.top - kMargin, high = rect.bottom + kMargin;
        // The strips lie row by row, but a turned surface's rows are not sorted by their start y,
        // so every strip is looked at; only those whose row lies within the band are tested.
        for (POSITION pos = m_sur.FillLineList().GetHeadPosition(); pos;) {
            const POSITION at = pos;
            CLine* line = static_cast<CLine*>(m_sur.FillLineList().GetNext(pos));
            const CDPoint& s = line->GetStartPoint();
            if (s.y < low || !(s.y < high))
                continue;
            const CDPoint middle((s.x + line->GetEndPoint().x) / 2.0, s.y);
            if (ItemHits(item, middle)) {
                m_sur.FillLineList().RemoveAt(at);
                m_sur.FillLinesDeleted();
            }
        }
        return;
    }

    if (m_sur.FillLineList().IsEmpty())
        return;
    double left = std::numeric_limits<double>::max();
    double right = std::numeric_limits<double>::lowest();
    for (CItemBase* it : m_sur.FillLineList()) {
        const CLine* line = static_cast<const CLine*>(it);
        left = std::min(left, line->GetStartPoint().x);
        right = std::max(right, line->GetEndPoint().x);
    }
    for (POSITION pos = m_sur.FillLineList().GetHeadPosition(); pos;) {
        const POSITION at = pos;
        const CLine* line = static_cast<const CLine*>(m_sur.FillLineList().GetNext(pos));
        if (line->GetStartPoint().x <= left + kMargin || line->GetEndPoint().x >= right - kMargin) {
            m_sur.FillLineList().RemoveAt(at);
            m_sur.FillLinesDeleted();
        }
    }
}

// The hatch fill runs scan lines across the surface (turned so that the hatch runs along x); the
// scan itself is in SurScan.h.

namespace {

using surscan::ScanCrossArc;
using surscan::ScanTable;

constexpr double kRowBand = 0.1; // fill lines of one band of rows (grouping)

// The notice bit of a refused fill on the archive of a load.
constexpr unsigned kNoticeFillTooLarge = 0x1;

} // namespace

// ---------------------------------------------------------------------------------------------
// Hatch fill

double SurFill::FillPitch(double width)
{
    if (width < 0.1)
        return 0.05;
    if (width < 0.2)
        return width - 0.02;
    if (width <= 5.0)
        return 0.9 * width;
    return width - 0.5;
}

SurFill::FillWork& SurFill::FillWorkDone()
{
    static thread_local FillWork work;
    return work;
}

void SurFill::ReportFillTooLarge(const CSur& sur, CArchive& ar)
{
    if (sur.IsFillTooLarge() && ar.FirstNotice(kNoticeFillTooLarge))
        ShowFillTooLarge();
}

void SurFill::ShowFillTooLarge()
{
    AfxMessageBox(_J("塗り潰しが大きすぎる面があります。その面は塗り潰さずに読み込みました。"),
                  MB_OK | MB_ICONEXCLAMATION);
}

void SurFill::MakeSurLine(bool force)
{
    if (!force && (m_sur.GetType() & (SUR_FILLED | SUR_NOFILL)))
        return;
    if (m_sur.GetTurretNo() < 0)
        m_sur.CItemBase::SetTurretNo(0, false);
    // The surfaces of one part share a budget of fill lines. What is left of it is counted first,
    // without a line made. A refusal is kept with its source and budget: the copies of a surface
    // that no longer fits (a damaged record of hundreds of them) are refused without a scan each,
    // read after read.
    long long budget = surscan::kMaxFillLines;
    bool refused = false;
    std::string source;
    CPart* part = ItemAs<CPart>(m_sur.GetParent());
    if (part) {
        budget = surscan::kMaxPartFillLines;
        source = Source(m_sur);
        // Lines handed over to other surfaces are not theirs until a fill keeps them: the copy
        // they were handed to would have none yet.
        for (POSITION pos = part->GetFirstSurPos(); pos;) {
            const CSur* other = part->GetNextSur(pos);
            if (other != &m_sur && !other->IsFillHandedOver())
                budget -= other->GetSurLineCount();
        }
        budget = std::max(budget, 0LL);
        if (m_sur.IsFillHandedOver()) {
            m_sur.SetFillHandedOver(false);
            if (m_sur.IsFillFrom(source) && m_sur.GetFillNeed() <= budget) {
                if (!force)
                    m_sur.ModifyType(SUR_FILLED, SUR_FILLED);
                return;
            }
        }
        for (POSITION pos = part->GetFirstSurPos(); pos && !refused;)
            refused = part->GetNextSur(pos)->IsRefusedFrom(source, budget);
    }
    m_sur.DeleteSurLine();
    m_sur.SetFillTooLarge(false);

    // The hatch runs along x in a frame turned by minus the surface's angle. The scan works on a
    // turned copy of the outline: turning the outline itself there and back would leave rounding
    // (and the line's snapping to exact axes) in it after every fill.
    const double angle = m_sur.GetHatchAngle();
    const CDPoint origin(0.0, 0.0);
    const bool turned = angle != 0.0 && !(m_sur.GetType() & SUR_EDGE);
    std::unique_ptr<CSur> turnedCopy;
    CSur* frame = &m_sur;
    if (turned) {
        turnedCopy = std::make_unique<CSur>(m_sur);
        turnedCopy->SetParent(nullptr);
        turnedCopy->Rotate(origin, -angle, true);
        frame = turnedCopy.get();
    }

    const CDRect rect = frame->GetBoundingRect();
    const double pitch = FillPitch(m_sur.GetLineWidth());

    ScanTable table;
    for (CItemBase* item : frame->LineList())
        table.AddLine(*ListItem<CLine>(item));
    for (CItemBase* item : frame->ArcList())
        table.AddArc(*ListItem<CArc>(item));
    for (CItemBase* item : frame->WindowList()) {
        CSur* window = ListItem<CSur>(item);
        for (CItemBase* line : window->LineList())
            table.AddLine(*ListItem<CLine>(line));
        for (CItemBase* arc : window->ArcList())
            table.AddArc(*ListItem<CArc>(arc));
    }
    table.Prepare();

    const bool nega = (m_sur.GetType() & SUR_NEGA) != 0;
    std::vector<double> xs;
    const contact::Turn back(origin, angle);
    const auto make = [&](CDPoint a, CDPoint b, long long index) {
        // Back into the surface's own frame as the line's turn would take it, before the line is
        // made: turning each line made would measure it first, and a fill has up to a hundred
        // thousand lines.
        if (turned) {
            a = back(a);
            b = back(b);
            CLine::SnapEnds(a, b);
        }
        auto line = std::make_unique<CLine>(a, b, m_sur.GetTurretNo(), m_sur.GetTurret());
        line->SetID(nega ? 0 : static_cast<std::uint32_t>(index % 256));
        line->SetParent(&m_sur);
        m_sur.FillLineList().AddTail(std::move(line));
    };
    // A part's fill is scanned once: the strips are kept as they are found and made into lines
    // only once the scan has shown that they fit the budget (a refused fill makes none).
    struct Strip
    {
        CDPoint a, b;
        long long index;
    };
    // Their room is kept between fills: a part's fill of a hundred thousand lines would otherwise
    // grow it afresh, page by page, at every read (a part's budget bounds it).
    static thread_local std::vector<Strip> strips;
    strips.clear();
    surscan::ScanCount count{0, 0, true};
    if (part && !refused)
        count = surscan::ScanFill(
            table, rect, pitch, nega, xs,
            [&](CDPoint a, CDPoint b, long long index) { strips.push_back({a, b, index}); }, budget);
    else if (!refused)
        count = surscan::ScanFill(table, rect, pitch, nega, xs, make, budget);
    if (!count.tooLarge)
        for (const Strip& strip : strips)
            make(strip.a, strip.b, strip.index);
    const bool tooLarge = count.tooLarge;
    FillWork& work = FillWorkDone();
    work.scanLines += count.scanLines;
    if (!(part && tooLarge)) // a refused part's fill made none
        work.fillLines += count.fillLines;
    if (tooLarge) {
        m_sur.FillLineList().RemoveAll();
        m_sur.FillLinesDeleted();
        m_sur.SetFillTooLarge(true);
    }

    // The lines came back into the surface's own frame as they were made; a fill forced on a
    // surface without fill belongs with the outline too.
    if (!force)
        m_sur.ModifyType(SUR_FILLED, SUR_FILLED);
    // Kept for the terminal ids, which a part's read makes again (a board's fills are made as it
    // asks); a fill refused may fit another time, once other fills of its part are gone.
    if (part && tooLarge)
        m_sur.SetFillRefused(std::move(source), budget);
    else
        m_sur.SetFillSource(!part || nega ? std::string() : std::move(source), count.need);
}

void SurFill::TakeFill(CSur& from)
{
    if (from.IsFillTooLarge() || from.GetSurLineCount() == 0 || m_sur.GetSurLineCount() != 0)
        return;
    std::string source = Source(from);
    if (!from.IsFillFrom(source))
        return;
    const long long need = from.GetFillNeed();
    m_sur.FillLineList().Swap(from.FillLineList());
    for (CItemBase* line : m_sur.FillLineList())
        line->SetParent(&m_sur);
    from.DeleteSurLine();
    m_sur.SetFillSource(std::move(source), need);
    m_sur.SetFillHandedOver(true);
}

void SurFill::HandOverFills(CPart& from, CPart& to)
{
    POSITION a = from.GetFirstSurPos(), b = to.GetFirstSurPos();
    while (a && b) {
        CSur* read = from.GetNextSur(a);
        SurFill(*to.GetNextSur(b)).TakeFill(*read);
    }
}

void SurFill::DropHandedOverFills(CPart& part)
{
    for (POSITION pos = part.GetFirstSurPos(); pos;)
        if (CSur* sur = part.GetNextSur(pos); sur->IsFillHandedOver())
            sur->DeleteSurLine();
}

void SurFill::MakeSurLineIfStale()
{
    if (m_sur.IsFillFrom(Source(m_sur)))
        return;
    MakeSurLine(true);
}

std::string SurFill::Source(CSur& sur)
{
    CArchive ar(CArchive::store);
    const tagTURRET turret = sur.GetTurret();
    // The record holds the turret number, type, angle and outline; the entry, field by field (its
    // padding holds whatever its source held).
    ar << turret.shape << turret.size1 << turret.size2;
    sur.Serialize(ar, 6, 1);
    std::string bytes(ar.Data().begin(), ar.Data().end());
    // The surface's id, the record's first field, is not: the terminal ids give a part's surface
    // its id after its fill was made for them.
    constexpr std::size_t kIdAt = sizeof(turret.shape) + sizeof(turret.size1) + sizeof(turret.size2);
    if (bytes.size() >= kIdAt + sizeof(std::uint32_t))
        std::fill_n(bytes.begin() + kIdAt, sizeof(std::uint32_t), '\0');
    return bytes;
}

// ---------------------------------------------------------------------------------------------
// Region numbering of strips

// The outline items that a connector between two strips must not cross (this surface's and its
// windows' lines and arcs), in a grid of cells so that a connector meets only the items near it.
struct SurFill::GroupIndex
{
    std::vector<CItemBase*> items;
    std::vector<CDRect> rects;
    double left = 0.0, top = 0.0, cell = 1.0;
    int columns = 1, rows = 1;
    std::vector<std::vector<int>> cells;
    std::vector<unsigned> seen;
    unsigned stamp = 0;

    explicit GroupIndex(CSur& sur)
    {
        const auto add = [&](CItemBase* item) {
            items.push_back(item);
            rects.push_back(item->GetBoundingRect());
        };
        for (CItemBase* item : sur.LineList())
            add(item);
        for (CItemBase* item : sur.ArcList())
            add(item);
        for (CItemBase* window : sur.WindowList()) {
            for (CItemBase* item : ListItem<CSur>(window)->LineList())
                add(item);
            for (CItemBase* item : ListItem<CSur>(window)->ArcList())
                add(item);
        }
        seen.assign(items.size(), 0);
        if (items.empty())
            return;
        CDRect all = rects.front();
        for (const CDRect& r : rects) {
            all.left = std::min(all.left, r.left);
            all.top = std::min(all.top, r.top);
            all.right = std::max(all.right, r.right);
            all.bottom = std::max(all.bottom, r.bottom);
        }
        const double width = all.right - all.left;
        const double height = all.bottom - all.top;
        if (!std::isfinite(width) || !std::isfinite(height))
            return; // one cell holds everything
        const double side = std::sqrt(static_cast<double>(items.size()));
        cell = std::max({width, height, 1e-3}) / std::max(1.0, std::ceil(side));
        left = all.left;
        top = all.top;
        columns = std::clamp(static_cast<int>(width / cell) + 1, 1, 4096);
        rows = std::clamp(static_cast<int>(height / cell) + 1, 1, 4096);
        cells.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), {});
        for (std::size_t i = 0; i < items.size(); ++i)
            ForCells(rects[i], [&](std::vector<int>& c) { c.push_back(static_cast<int>(i)); });
    }

    // A corner that is no number (a damaged surface's) falls in the first cell.
    int Column(double x) const { return GridCell(x, left, cell, columns); }
    int Row(double y) const { return GridCell(y, top, cell, rows); }

    template <class F> void ForCells(const CDRect& r, F f)
    {
        if (cells.empty())
            return;
        for (int row = Row(r.top); row <= Row(r.bottom); ++row)
            for (int column = Column(r.left); column <= Column(r.right); ++column)
                f(cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                        static_cast<std::size_t>(column)]);
    }

    // Calls f with every item whose rectangle meets r, each once.
    template <class F> bool AnyMeeting(const CDRect& r, F f)
    {
        const auto meets = [&](int i) {
            const CDRect& q = rects[static_cast<std::size_t>(i)];
            return q.left <= r.right && r.left <= q.right && q.top <= r.bottom && r.top <= q.bottom;
        };
        if (cells.empty()) {
            for (std::size_t i = 0; i < items.size(); ++i)
                if (meets(static_cast<int>(i)) && f(items[i]))
                    return true;
            return false;
        }
        ++stamp;
        bool found = false;
        ForCells(r, [&](std::vector<int>& c) {
            for (const int i : c) {
                if (found || seen[static_cast<std::size_t>(i)] == stamp)
                    continue;
                seen[static_cast<std::size_t>(i)] = stamp;
                if (meets(i) && f(items[static_cast<std::size_t>(i)]))
                    found = true;
            }
        });
        return found;
    }
};

bool SurFill::ConnectorCrossesOutline(const CDPoint& from, const CDPoint& to)
{
    // The connector and each item are turned about the connector's start until the connector runs
    // along x; then a crossing is a crossing of that horizontal line.
    CLine connector(from, to, 0, 0);
    const CDRect span = connector.GetBoundingRect();
    const double angle = from.GetAngle(to);
    CLine turned(connector);
    turned.Rotate(from, -angle);
    const CDPoint s = turned.GetStartPoint();
    const CDPoint e = turned.GetEndPoint();
    const double x1 = std::min(s.x, e.x), x2 = std::max(s.x, e.x);

    const auto crosses = [&](CItemBase* item) {
        if (const CLine* line = ItemAs<CLine>(item)) {
            CLine other(*line);
            other.Rotate(from, -angle);
            return turned.CrossXPoint(other, nullptr) != 0;
        }
        CArc other(*ListItem<CArc>(item));
        other.Rotate(from, -angle);
        double out[2];
        return ScanCrossArc(other, s.y, x1, x2, out) != 0;
    };

    if (m_pGroupIndex)
        return m_pGroupIndex->AnyMeeting(span, crosses);
    GroupIndex index(m_sur);
    return index.AnyMeeting(span, crosses);
}

int SurFill::MakeSurLineGroupChk(const CDPoint* ends)
{
    const CDPoint& s1 = ends[0];
    const CDPoint& e1 = ends[1];
    const CDPoint& s2 = ends[2];
    const CDPoint& e2 = ends[3];
    if (e2.x >= s1.x && s2.x <= e1.x)
        return 1;
    if (s1.y == s2.y)
        return 0;
    return ConnectorCrossesOutline(s2.GetCenter(e2), s1.GetCenter(e1)) ? 0 : 1;
}

namespace {

// The fill lines in list order, for the flood of one group id.
class GroupFlood
{
public:
    GroupFlood(SurFill& fill, std::vector<CLine*>& lines) : m_fill(fill), m_lines(lines)
    {
        // Scan lines are in order, except where vertex shifts moved one below its predecessor:
        // the largest such drop bounds how far a forward walk must look past the band.
        double highest = -std::numeric_limits<double>::infinity();
        for (const CLine* line : m_lines) {
            const double y = line->GetStartPoint().y;
            if (highest - y > m_drop)
                m_drop = highest - y;
            highest = std::max(highest, y);
        }
        // The longest walk of the back pass (from the line before a strip on, within its band).
        const int n = static_cast<int>(m_lines.size());
        for (int d = 1; d < n; ++d) {
            int k = d - 1;
            while (k < n && std::fabs(Y(k) - Y(d)) < kRowBand)
                ++k;
            m_span = std::max(m_span, k - (d - 1));
        }
    }

    void Flood(int seed)
    {
        const std::uint32_t id = m_lines[static_cast<std::size_t>(seed)]->GetID();
        const int n = static_cast<int>(m_lines.size());
        m_group.clear();
        m_group.insert(seed);
        QueuePass(seed, id);
        // The back pass; a strip it joins that reaches further strips starts a nested flood of the
        // same id, after which the enclosing pass goes on below that strip.
        std::vector<int> resume;
        int cur = n - 1;
        for (;;) {
            if (cur < 0 || (cur == 0 && Id(0) == 0)) {
                if (resume.empty())
                    return;
                cur = resume.back();
                resume.pop_back();
                continue;
            }
            if (Id(cur) != 0) {
                --cur;
                continue;
            }
            // A strip joins only through a strip of the group within its walk; strips without one
            // in reach are passed over at once.
            const auto reach = m_group.lower_bound(cur - 1);
            if (reach == m_group.end() || *reach > cur - 1 + m_span - 1) {
                if (reach == m_group.begin()) {
                    cur = -1;
                } else {
                    cur = std::min(cur - 1, *std::prev(reach) + 1);
                }
                continue;
            }
            if (JoinFromBand(cur, id) && HasUnjoinedNeighbour(cur)) {
                QueuePass(cur, id);
                resume.push_back(cur - 1);
                cur = n - 1;
                continue;
            }
            --cur;
        }
    }

private:
    std::uint32_t Id(int i) const { return m_lines[static_cast<std::size_t>(i)]->GetID(); }
    double Y(int i) const { return m_lines[static_cast<std::size_t>(i)]->GetStartPoint().y; }

    bool Connected(int first, int second)
    {
        const CLine* a = m_lines[static_cast<std::size_t>(first)];
        const CLine* b = m_lines[static_cast<std::size_t>(second)];
        const CDPoint ends[4] = {a->GetStartPoint(), a->GetEndPoint(), b->GetStartPoint(), b->GetEndPoint()};
        return m_fill.MakeSurLineGroupChk(ends) != 0;
    }

    void QueuePass(int seed, std::uint32_t id)
    {
        const int n = static_cast<int>(m_lines.size());
        std::deque<int> queue{seed};
        while (!queue.empty()) {
            int ref = queue.front();
            queue.pop_front();
            for (int i = ref + 1; i < n; ++i) {
                const double dy = Y(i) - Y(ref);
                if (dy >= kRowBand + m_drop)
                    break; // nothing later lies in the band of the reference
                if (Id(i) != 0 || std::fabs(dy) >= kRowBand || !Connected(ref, i))
                    continue;
                CLine* e = m_lines[static_cast<std::size_t>(i)];
                e->SetID(id);
                m_group.insert(i);
                const CLine* r = m_lines[static_cast<std::size_t>(ref)];
                const double rowY = e->GetEndPoint().y;
                for (int j = i + 1; j < n; ++j) {
                    CLine* f = m_lines[static_cast<std::size_t>(j)];
                    if (f->GetID() != 0 || f->GetStartPoint().y != rowY)
                        break;
                    if (f->GetEndPoint().x > r->GetStartPoint().x &&
                        f->GetStartPoint().x < r->GetEndPoint().x) {
                        f->SetID(id);
                        m_group.insert(j);
                        queue.push_back(j);
                    }
                }
                ref = i;
            }
        }
    }

    // From the line before d on, within d's band: the first line of the group connected to d
    // gives d the group's id.
    bool JoinFromBand(int d, std::uint32_t id)
    {
        const int n = static_cast<int>(m_lines.size());
        for (int k = d - 1; k < n; ++k) {
            if (std::fabs(Y(k) - Y(d)) >= kRowBand)
                return false;
            if (Id(k) == id && Connected(d, k)) {
                m_lines[static_cast<std::size_t>(d)]->SetID(id);
                m_group.insert(d);
                return true;
            }
        }
        return false;
    }

    bool HasUnjoinedNeighbour(int d)
    {
        const int n = static_cast<int>(m_lines.size());
        for (int k = d - 1; k < n; ++k) {
            if (std::fabs(Y(k) - Y(d)) >= kRowBand)
                return false;
            if (Id(k) == 0 && Connected(d, k))
                return true;
        }
        return false;
    }

    SurFill& m_fill;
    std::vector<CLine*>& m_lines;
    double m_drop = 0.0;
    int m_span = 1;
    std::set<int> m_group; // the strips that carry the id being spread
};

} // namespace

namespace {

// Keeps the surface's outline index for the connector tests while a numbering runs.
template <class Index> class ScopedIndex
{
public:
    ScopedIndex(Index*& slot, Index& index) : m_slot(slot), m_previous(slot) { slot = &index; }
    ~ScopedIndex() { m_slot = m_previous; }
    ScopedIndex(const ScopedIndex&) = delete;
    ScopedIndex& operator=(const ScopedIndex&) = delete;

private:
    Index*& m_slot;
    Index* m_previous;
};

} // namespace

int SurFill::MakeSurLineGroup(unsigned int counter)
{
    // The ids it gives are no fill's own.
    m_sur.SetFillSource(std::string());
    std::vector<CLine*> lines;
    lines.reserve(static_cast<std::size_t>(m_sur.FillLineList().GetCount()));
    for (CItemBase* item : m_sur.FillLineList())
        lines.push_back(ListItem<CLine>(item));

    GroupIndex index(m_sur);
    const ScopedIndex<GroupIndex> scope(m_pGroupIndex, index);
    GroupFlood flood(*this, lines);
    int groups = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i]->GetID() != 0)
            continue;
        counter += 256;
        lines[i]->SetID(counter);
        flood.Flood(static_cast<int>(i));
        ++groups;
    }
    return groups;
}

void SurFill::MakeSurLineGroupSub(CLine* seed)
{
    std::vector<CLine*> lines;
    int seedIndex = -1;
    for (CItemBase* item : m_sur.FillLineList()) {
        if (item == seed)
            seedIndex = static_cast<int>(lines.size());
        lines.push_back(ListItem<CLine>(item));
    }
    if (seedIndex < 0)
        return;
    GroupIndex index(m_sur);
    const ScopedIndex<GroupIndex> scope(m_pGroupIndex, index);
    GroupFlood flood(*this, lines);
    flood.Flood(seedIndex);
}
