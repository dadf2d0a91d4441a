#include "model/items/FillLineScope.h"

#include "model/geometry/Angles.h"
#include "model/geometry/BoxTree.h"
#include "model/geometry/DRect.h"
#include "model/items/Arc.h"
#include "model/items/ContactReach.h"
#include "model/items/FarArcReach.h"
#include "model/items/FarLineReach.h"
#include "model/items/FillLineIndex.h"
#include "model/items/ItemVisit.h"
#include "model/items/Line.h"
#include "model/items/Sur.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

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

} // namespace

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

FillLineIndex& FillLineScope::IndexOf(CSur& sur)
{
    // A fill made again since the index was (the same layer listed twice, an edit between two
    // reads) needs a new one.
    FillLineIndex* index = sur.GetFillLineIndex();
    if (index && index->Holds(sur))
        return *index;
    auto made = std::make_unique<FillLineIndex>(sur);
    index = made.get();
    sur.SetFillLineIndex(std::move(made));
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

bool FillLineScope::SearchAlong(FillLineIndex& index, CLine& line, const std::function<bool(CLine&)>& touches)
{
    const CDPoint& start = line.GetStartPoint();
    const CDPoint& end = line.GetEndPoint();
    const bool fromStart = ContactReach::Bounded(start);
    if (fromStart == ContactReach::Bounded(end))
        return false;
    const CDPoint& from = fromStart ? start : end;
    const double angle = line.GetAngle() + (fromStart ? 0.0 : kPi);
    // Past the fill wherever it lies.
    const double length = 2.0 * (std::max(std::fabs(from.x), std::fabs(from.y)) + index.Magnitude()) + 1.0;
    if (!std::isfinite(angle) || !(length <= kLargestLine))
        return false;
    CLine along(from, CDPoint(from.x + length * std::cos(angle), from.y + length * std::sin(angle)),
                line.GetTurretNo(), line.GetTurret());
    ContactReach reach(index.Angle(), index.TurretReach(), index.Magnitude());
    return reach.Add(along) && index.Find(reach, line.GetBoundingRect(), false, touches);
}

bool FillLineScope::Find(CSur& sur, CItemBase& item, const std::function<bool(CLine&)>& touches, bool& found)
{
    if (!g_outermost)
        return false;
    found = false;
    // A fill line is a line, and a line's contact test says nothing of a text.
    if (item.GetKind() == KIND_TEXT)
        return true;
    FillLineIndex& index = IndexOf(sur);
    if (index.Empty())
        return true;
    ContactReach reach(index.Angle(), index.TurretReach(), index.Magnitude());
    bool bounded;
    if (CSur* other = ItemAs<CSur>(&item)) {
        // A fill line touches another surface where it touches an outline item or a fill line of it.
        bounded = AddOutline(reach, *other, true);
        FillLineIndex& theirs = IndexOf(*other);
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
        // A line of such numbers: first the fill lines along it from its one end of usable numbers
        // (where its test finds them in the plane, so that a line across the fill finds one
        // soon), then every box where its own test may find contact.
        if (CLine* line = ItemAs<CLine>(&item)) {
            POSITION first = sur.GetFirstSurLinePos();
            CLine* fill = first ? sur.GetNextSurLine(first) : nullptr;
            if (fill) {
                if (SearchAlong(index, *line, touches)) {
                    found = true;
                    return true;
                }
                const FarLineReach far(*line, index.Angle(), index.Turns(),
                                       {fill->GetLineWidth(), ContactReach::Of(fill->GetTurret()), index.Magnitude()});
                found = index.Find(reach, item.GetBoundingRect(), false, touches,
                                   [&](const BoxTree::Box& box) { return far.Near(box); });
                return true;
            }
        } else if (const CArc* arc = ItemAs<CArc>(&item)) {
            // An arc of such numbers: where its own test may find contact.
            const FarArcReach far(*arc, index.Angle(), index.Plain(),
                                  [&]() -> const FarArcReach::FillSegments& { return index.Segments(); });
            found = index.Find(reach, item.GetBoundingRect(), false, touches,
                               [&](const BoxTree::Box& box) { return far.Near(box); });
            return true;
        }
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
    FillLineIndex& index = IndexOf(sur);
    if (index.Empty())
        return true;
    // A line's hit test takes points within its hit width of it (its pad's corner at the ends).
    ContactReach reach(index.Angle(), index.TurretReach(), index.Magnitude());
    reach.AddPoint(point, 0.0);
    found = index.Find(reach, CDRect(point, point), false, hits);
    return true;
}
