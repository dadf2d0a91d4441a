#include "model/items/FarLineReach.h"

#include "model/geometry/DRect.h"
#include "model/geometry/RoundedRange.h"
#include "model/items/ContactSupport.h"
#include "model/items/Line.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <utility>

namespace {

using How = contact::Turn::How;

constexpr double kUnit = std::numeric_limits<double>::epsilon();
constexpr double kLargestNumber = std::numeric_limits<double>::max();
// Far beyond the rounding of a box's corners turned back into the plane (a few units of the last
// place of its largest number), and of the denormal numbers.
constexpr double kCornerRounding = 64.0 * kUnit;
constexpr double kDenormalRounding = 1e-300;

struct RangePoint
{
    RoundedRange x, y;
};

// Adds the values of r to those gathered.
void Take(std::optional<RoundedRange>& into, const RoundedRange& r)
{
    into = into ? (*into | r) : r;
}

// contact::Turn::Snap of ranges.
RoundedRange Snap(const RoundedRange& v, const RoundedRange& first, const RoundedRange& second)
{
    const RoundedRange tolerance(GEOM_TOLERANCE);
    std::optional<RoundedRange> result;
    const RoundedRange::Answers nearFirst = (v - first).Abs() <= tolerance;
    if (nearFirst.yes)
        Take(result, first);
    if (nearFirst.no) {
        const RoundedRange::Answers nearSecond = (v - second).Abs() <= tolerance;
        if (nearSecond.yes)
            Take(result, second);
        if (nearSecond.no)
            Take(result, v);
    }
    return *result;
}

// contact::Turn of the point about the centre, of ranges.
RangePoint Turned(How how, const RoundedRange& cs, const RoundedRange& sn, const RangePoint& centre,
                  const RangePoint& p)
{
    if (how == How::None)
        return p;
    const RoundedRange dx = p.x - centre.x;
    const RoundedRange dy = p.y - centre.y;
    if (how == How::Quarter)
        return {centre.x - dy, centre.y + dx};
    if (how == How::BackQuarter)
        return {centre.x + dy, centre.y - dx};
    return {Snap(centre.x + dx * cs - dy * sn, dx, dy), Snap(centre.y + dx * sn + dy * cs, dx, dy)};
}

RangePoint Exactly(const CDPoint& p)
{
    return {RoundedRange(p.x), RoundedRange(p.y)};
}

// Whether neither number of the point is ever finite (each an infinity or not a number).
bool Endless(const RangePoint& p)
{
    const auto notFinite = [](const RoundedRange& r) {
        return !r.MayBeNumber() || (!r.MayBeZero() && std::isinf(r.Gap()));
    };
    return notFinite(p.x) && notFinite(p.y);
}

// Whether the rectangle [x0, x1] x [y0, y1] meets the rectangle, whose sides that are not numbers
// bound nothing (as RectsMeet takes them on one side).
bool MeetsRect(double x0, double y0, double x1, double y1, const CDRect& r)
{
    const auto side = [](double v, double unbounded) { return std::isnan(v) ? unbounded : v; };
    const double inf = std::numeric_limits<double>::infinity();
    const double left = side(r.left, -inf), right = side(r.right, inf);
    const double top = side(r.top, -inf), bottom = side(r.bottom, inf);
    // Either way round: a rectangle may be given with its sides swapped.
    const bool xs = std::max(x0, std::min(left, right)) <= std::min(x1, std::max(left, right));
    const bool ys = std::max(y0, std::min(top, bottom)) <= std::min(y1, std::max(top, bottom));
    return xs && ys;
}

} // namespace

void FarLineReach::FillTurns::Add(double lineAngle)
{
    const contact::Turn turn(CDPoint(), -lineAngle);
    switch (turn.Kind()) {
    case How::None:
        none = true;
        return;
    case How::Quarter:
        quarter = true;
        return;
    case How::BackQuarter:
        backQuarter = true;
        return;
    case How::Any:
        break;
    }
    const double c = turn.Cos(), s = turn.Sin();
    if (!any) {
        cosLo = cosHi = c;
        sinLo = sinHi = s;
    }
    any = true;
    // A cosine or sine that is not a number spreads over every value.
    if (std::isnan(c) || std::isnan(s)) {
        cosLo = sinLo = -std::numeric_limits<double>::infinity();
        cosHi = sinHi = std::numeric_limits<double>::infinity();
        return;
    }
    cosLo = std::min(cosLo, c);
    cosHi = std::max(cosHi, c);
    sinLo = std::min(sinLo, s);
    sinHi = std::max(sinHi, s);
}

FarLineReach::FarLineReach(CLine& line, double frameAngle, const FillTurns& turns, const FillWidth& fill)
    : m_start(line.GetStartPoint()), m_end(line.GetEndPoint()), m_width(line.GetLineWidth()),
      m_rect(line.GetBoundingRect()), m_endInFrame{false, false},
      m_endReach(frameAngle, fill.reach, fill.magnitude), m_frame(frameAngle, 0.0, 0.0), m_turns(turns),
      m_fill(fill)
{
    // The end tests need the pad's rectangle at the end (of the line's turret) to meet the fill
    // line's or its pad's, or the end to be one of the fill line's.
    const double pad = ContactReach::Of(line.GetTurret());
    m_endInFrame[0] = m_endReach.AddPoint(m_start, pad);
    m_endInFrame[1] = m_endReach.AddPoint(m_end, pad);
    const contact::Turn back(m_start, -line.GetAngle());
    m_how = static_cast<int>(back.Kind());
    m_cos = back.Cos();
    m_sin = back.Sin();
    m_x2 = back(m_end).x;
}

FarLineReach::Plane FarLineReach::PlaneOf(const ContactReach& frame, const BoxTree::Box& box)
{
    Plane p{kLargestNumber, kLargestNumber, -kLargestNumber, -kLargestNumber};
    for (const double x : {box.x0, box.x1})
        for (const double y : {box.y0, box.y1}) {
            const CDPoint corner = frame.FromFrame(CDPoint(x, y));
            p.x0 = std::min(p.x0, corner.x);
            p.x1 = std::max(p.x1, corner.x);
            p.y0 = std::min(p.y0, corner.y);
            p.y1 = std::max(p.y1, corner.y);
        }
    const double magnitude =
        std::max({std::fabs(box.x0), std::fabs(box.x1), std::fabs(box.y0), std::fabs(box.y1)});
    const double rounding = kCornerRounding * 2.0 * magnitude + kDenormalRounding;
    p.x0 -= rounding;
    p.y0 -= rounding;
    p.x1 += rounding;
    p.y1 += rounding;
    return p;
}

bool FarLineReach::Near(const BoxTree::Box& box) const
{
    const Plane whole = PlaneOf(m_frame, box);
    const double padReach =
        m_fill.reach + kCornerRounding * std::max({std::fabs(whole.x0), std::fabs(whole.x1),
                                                   std::fabs(whole.y0), std::fabs(whole.y1)});
    if (!(std::isfinite(whole.x0) && std::isfinite(whole.x1) && std::isfinite(whole.y0) &&
          std::isfinite(whole.y1)) ||
        !std::isfinite(padReach))
        return true;

    // The end tests, the pads of this line's ends on the fill line and the fill line's pads on its
    // end caps: each needs the pad's rectangle to meet the fill line's or its pad's.
    const Plane pads{whole.x0 - padReach, whole.y0 - padReach, whole.x1 + padReach, whole.y1 + padReach};
    if (m_endReach.Near(box))
        return true;
    for (int i = 0; i < 2; ++i) {
        if (m_endInFrame[i])
            continue;
        const CDPoint& end = i == 0 ? m_start : m_end;
        const CDRect pad(end, m_width * 0.5);
        if (MeetsRect(pads.x0, pads.y0, pads.x1, pads.y1, pad) ||
            MeetsRect(pads.x0, pads.y0, pads.x1, pads.y1, CDRect(end, end)))
            return true;
    }

    return BodyMayTouch(whole, RectMayMeet(pads));
}

bool FarLineReach::RectMayMeet(const Plane& within) const
{
    // contact::RectsMeet with the line's rectangle first: a side of it that is not a number fails
    // the comparison it takes part in.
    const CDRect& r = m_rect;
    if (std::isnan(r.left) || std::isnan(r.top) || std::isnan(r.right) || std::isnan(r.bottom))
        return false;
    return r.left <= within.x1 && within.x0 <= r.right && r.top <= within.y1 && within.y0 <= r.bottom;
}

bool FarLineReach::BodyMayTouch(const Plane& ends, bool pads) const
{
    const RangePoint fillEnd{RoundedRange::Between(ends.x0, ends.x1),
                             RoundedRange::Between(ends.y0, ends.y1)};

    // The fill line's pads against this line's body, in this line's frame: out of reach across
    // it, or past its ends (where its caps answer, ruled out before).
    if (pads) {
        const RangePoint q = Turned(static_cast<How>(m_how), RoundedRange(m_cos), RoundedRange(m_sin),
                                    Exactly(m_start), fillEnd);
        // The pad's rectangle's width: twice its half width, rounded about its point.
        const double half = m_fill.width * 0.5;
        RoundedRange padWidth(2.0 * half);
        if (std::isfinite(half)) {
            const double x = std::max(std::fabs(ends.x0), std::fabs(ends.x1));
            const double slack = 4.0 * kUnit * (x + std::fabs(half)) + kDenormalRounding;
            padWidth = RoundedRange::Between(2.0 * half - slack, 2.0 * half + slack);
        }
        const RoundedRange::Answers apart =
            RoundedRange(m_width) + padWidth < RoundedRange(2.0) * (q.y - RoundedRange(m_start.y)).Abs();
        const RoundedRange::Answers past = (q.x < RoundedRange(m_start.x)) || (q.x > RoundedRange(m_x2));
        if (apart.no && past.no)
            return true;
    }

    // This line's ends in the fill line's frame, about its start: crossing it, or along it within
    // the widths.
    const RoundedRange cs = RoundedRange::Between(m_turns.cosLo, m_turns.cosHi);
    const RoundedRange sn = RoundedRange::Between(m_turns.sinLo, m_turns.sinHi);
    const RoundedRange x1 = fillEnd.x, y1 = fillEnd.y;
    const RoundedRange widths(m_fill.width + m_width);
    for (const auto& [present, how] :
         {std::pair{m_turns.none, How::None}, std::pair{m_turns.quarter, How::Quarter},
          std::pair{m_turns.backQuarter, How::BackQuarter}, std::pair{m_turns.any, How::Any}}) {
        if (!present)
            continue;
        const RangePoint s = Turned(how, cs, sn, fillEnd, Exactly(m_start));
        const RangePoint e = Turned(how, cs, sn, fillEnd, Exactly(m_end));
        const RoundedRange x2 = Turned(how, cs, sn, fillEnd, fillEnd).x;
        const RoundedRange::Answers crossing = (s.y - e.y).Abs() > RoundedRange(GEOM_TOLERANCE);
        // With an end of no finite number the crossing's x is an infinity over an infinity, or
        // that end's infinity, or not a number: never one between the fill line's ends.
        if (crossing.yes && !Endless(s) && !Endless(e) && ((e.y - y1) * (s.y - y1) < RoundedRange(0.0)).yes) {
            const RoundedRange x = s.x + (e.x - s.x) * (y1 - s.y) / (e.y - s.y);
            if (x.Within(x1, x2).yes)
                return true;
        }
        // The start of usable numbers along the fill line lies within the widths of it, where the
        // frame was looked in; the end too, where the start is (the widths are asked of the
        // start: one that is not a number passes any end along).
        if (crossing.no && (!(RoundedRange(2.0) * (s.y - y1).Abs() > widths)).yes) {
            const RoundedRange::Answers no{false, true};
            const bool both = m_endInFrame[0] && m_endInFrame[1];
            if (((m_endInFrame[0] ? no : s.x.Within(x1, x2)) || (both ? no : e.x.Within(x1, x2))).yes)
                return true;
        }
    }
    return false;
}
