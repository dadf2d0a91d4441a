#include "model/items/FillLineScope.h"

#include "model/geometry/BoxTree.h"
#include "model/geometry/DRect.h"
#include "model/items/Arc.h"
#include "model/items/ContactReach.h"
#include "model/items/ItemVisit.h"
#include "model/items/Line.h"
#include "model/items/Sur.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

thread_local FillLineScope* g_outermost = nullptr; // the outermost scope living

// Lines with numbers beyond this (or not finite) are asked of every item.
constexpr double kLargestLine = ContactReach::kLargest;

// A side of a rectangle as a bound the frame can turn: one beyond any usable number where it is
// not finite (a rectangle side that is not a number bounds nothing in the rectangle test).
double Bound(double v, double unbounded)
{
    return std::isnan(v) ? unbounded : std::clamp(v, -kLargestLine, kLargestLine);
}

// A rectangle as a finite box that meets every box the rectangle meets (and maybe more): a side that
// is not a number bounds nothing, an infinite one lies at the largest number.
BoxTree::Box LooseBox(const CDRect& r)
{
    constexpr double kMax = std::numeric_limits<double>::max();
    const auto side = [&](double v, double unbounded) { return std::isnan(v) ? unbounded : std::clamp(v, -kMax, kMax); };
    return {side(r.left, -kMax), side(r.top, -kMax), side(r.right, kMax), side(r.bottom, kMax)};
}

bool HasNaN(const CDRect& r)
{
    return std::isnan(r.left) || std::isnan(r.top) || std::isnan(r.right) || std::isnan(r.bottom);
}

} // namespace

// The fill lines of one surface by their boxes in the hatch frame; the lines whose numbers no box
// holds apart.
class FillLineScope::Index
{
public:
    explicit Index(CSur& sur) : m_version(sur.GetFillVersion())
    {
        m_angle = sur.GetHatchAngle();
        if (!std::isfinite(m_angle))
            m_angle = 0.0;
        POSITION first = sur.GetFirstSurLinePos();
        m_turretReach = first ? ContactReach::Of(sur.GetNextSurLine(first)->GetTurret()) : 0.0;
        const ContactReach frame(m_angle, 0.0, 0.0);
        const std::size_t count = static_cast<std::size_t>(sur.GetSurLineCount());
        m_tree.Reserve(count);
        m_lines.reserve(count);
        const bool reachable = m_turretReach <= kLargestLine;
        for (POSITION pos = sur.GetFirstSurLinePos(); pos;) {
            CLine* line = sur.GetNextSurLine(pos);
            const CDPoint& s = line->GetStartPoint();
            const CDPoint& e = line->GetEndPoint();
            if (!reachable || !ContactReach::Bounded(s) || !ContactReach::Bounded(e)) {
                if (m_loose.empty()) {
                    const std::size_t rest = count - m_lines.size();
                    m_looseTree.Reserve(rest);
                    m_looseNaN.reserve(rest);
                    m_loose.reserve(rest);
                }
                // Every test of a line starts from its rectangle and the other item's.
                const CDRect& r = line->GetBoundingRect();
                m_looseTree.Add(LooseBox(r));
                m_looseNaN.push_back(HasNaN(r));
                m_loose.push_back(line);
                continue;
            }
            const CDPoint a = frame.ToFrame(s), b = frame.ToFrame(e);
            m_tree.Add({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
            m_lines.push_back(line);
            m_magnitude = std::max({m_magnitude, std::fabs(s.x), std::fabs(s.y), std::fabs(e.x), std::fabs(e.y)});
        }
    }

    // The fill version of the surface it was made of.
    std::uint32_t Version() const { return m_version; }
    double Angle() const { return m_angle; }
    double TurretReach() const { return m_turretReach; }
    double Magnitude() const { return m_magnitude; }

    // The corners of a quadrilateral of the plane that holds every fill line, when their numbers
    // allow one and there are lines.
    bool Hull(CDPoint* corners) const
    {
        if (!m_loose.empty() || m_lines.empty())
            return false;
        const ContactReach frame(m_angle, 0.0, 0.0);
        const BoxTree::Box& b = m_tree.Bounds();
        corners[0] = frame.FromFrame(CDPoint(b.x0, b.y0));
        corners[1] = frame.FromFrame(CDPoint(b.x1, b.y0));
        corners[2] = frame.FromFrame(CDPoint(b.x1, b.y1));
        corners[3] = frame.FromFrame(CDPoint(b.x0, b.y1));
        return true;
    }
    bool Empty() const { return m_lines.empty() && m_loose.empty(); }

    // The lines near the shapes of the reach, and those of the lines no box holds whose rectangles
    // meet the rectangle; with `nanMeets`, also those whose rectangles have sides that are not
    // numbers (the other item's test may ask its rectangle first and this line's after it: such a
    // side then bounds nothing).
    bool Find(const ContactReach& reach, const CDRect& rect, bool nanMeets,
              const std::function<bool(CLine&)>& touches)
    {
        if (!m_loose.empty()) {
            const BoxTree::Box q = LooseBox(rect);
            const auto meets = [&](const BoxTree::Box& b) {
                return b.x0 <= q.x1 && q.x0 <= b.x1 && b.y0 <= q.y1 && q.y0 <= b.y1;
            };
            if (m_looseTree.Find(meets, [&](std::size_t index) {
                    return (nanMeets || !m_looseNaN[index]) && touches(*m_loose[index]);
                }))
                return true;
        }
        return m_tree.Find([&](const BoxTree::Box& box) { return reach.Near(box); },
                           [&](std::size_t index) { return touches(*m_lines[index]); });
    }

private:
    std::uint32_t m_version;
    double m_angle = 0.0;
    double m_turretReach = 0.0;
    double m_magnitude = 0.0;
    std::vector<CLine*> m_lines;
    BoxTree m_tree;
    std::vector<CLine*> m_loose;
    std::vector<bool> m_looseNaN;
    BoxTree m_looseTree; // by their rectangles
};

FillLineScope::FillLineScope() : m_outermost(!g_outermost)
{
    if (m_outermost)
        g_outermost = this;
}

FillLineScope::~FillLineScope()
{
    if (m_outermost)
        g_outermost = nullptr;
}

FillLineScope::Index& FillLineScope::IndexOf(CSur& sur)
{
    // A fill made again since the index was (the same layer listed twice) needs a new one.
    std::unique_ptr<Index>& index = m_indexes[&sur];
    if (!index || index->Version() != sur.GetFillVersion())
        index = std::make_unique<Index>(sur);
    return *index;
}

namespace {

// Adds the outline lines and arcs of the surface and of its windows (one level down, as the
// surface's contact test asks them).
bool AddOutline(ContactReach& reach, CSur& sur, bool windows)
{
    for (POSITION pos = sur.GetFirstLinePos(); pos;)
        if (!reach.Add(*sur.GetNextLine(pos)))
            return false;
    for (POSITION pos = sur.GetFirstArcPos(); pos;)
        if (!reach.Add(*sur.GetNextArc(pos)))
            return false;
    if (windows)
        for (POSITION pos = sur.GetFirstWndPos(); pos;)
            if (!AddOutline(reach, *sur.GetNextWnd(pos), false))
                return false;
    return true;
}

} // namespace

bool FillLineScope::Find(CSur& sur, CItemBase& item, const std::function<bool(CLine&)>& touches, bool& found)
{
    if (!g_outermost)
        return false;
    found = false;
    // A fill line is a line, and a line's contact test says nothing of a text.
    if (item.GetKind() == KIND_TEXT)
        return true;
    Index& index = g_outermost->IndexOf(sur);
    if (index.Empty())
        return true;
    ContactReach reach(index.Angle(), index.TurretReach(), index.Magnitude());
    bool bounded;
    if (CSur* other = ItemAs<CSur>(&item)) {
        // A fill line touches another surface where it touches an outline item or a fill line of it.
        bounded = AddOutline(reach, *other, true);
        Index& theirs = g_outermost->IndexOf(*other);
        CDPoint hull[4];
        if (bounded && !theirs.Empty())
            bounded = theirs.Hull(hull) && reach.AddQuad(hull, theirs.TurretReach());
    } else {
        bounded = reach.Add(item);
    }
    if (!bounded) {
        // Every line test starts from the two rectangles.
        reach = ContactReach(index.Angle(), index.TurretReach(), index.Magnitude());
        const CDRect& r = item.GetBoundingRect();
        const double left = Bound(r.left, -kLargestLine), right = Bound(r.right, kLargestLine);
        const double top = Bound(r.top, -kLargestLine), bottom = Bound(r.bottom, kLargestLine);
        const CDPoint corners[4] = {CDPoint(left, top), CDPoint(right, top), CDPoint(right, bottom),
                                    CDPoint(left, bottom)};
        if (!(left <= right && top <= bottom))
            return true;
        reach.AddQuad(corners, 0.0);
    }
    // A line's test of a surface asks the surface's rectangle first and the line's after it.
    found = index.Find(reach, item.GetBoundingRect(), item.GetKind() == KIND_SUR, touches);
    return true;
}

bool FillLineScope::FindAt(CSur& sur, const CDPoint& point, const std::function<bool(CLine&)>& hits, bool& found)
{
    found = false;
    if (!g_outermost || !ContactReach::Bounded(point))
        return false;
    Index& index = g_outermost->IndexOf(sur);
    if (index.Empty())
        return true;
    // A line's hit test takes points within its hit width of it (its pad's corner at the ends).
    ContactReach reach(index.Angle(), index.TurretReach(), index.Magnitude());
    reach.AddPoint(point, 0.0);
    found = index.Find(reach, CDRect(point, point), false, hits);
    return true;
}
