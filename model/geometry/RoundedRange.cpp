/*
 * Implements the range arithmetic. Each operator first settles the cases that need no corners:
 * inputs that are never numbers, infinities, and a divisor that spans zero. It then hands a gap
 * (from Grain, or a product or quotient of gaps) and a zero flag to Corners, which evaluates the
 * operation at the input extremes. The operators read ranges through Min, Max, Gap and MayBeZero
 * rather than the raw fields, so the gap and the zero flag narrow the corners used. Comparisons
 * return an Answers pair that says whether yes, no or both can come out.
 */
#include "model/geometry/RoundedRange.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <limits>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// A double's last place lies this many binary places below its leading one.
constexpr int kMantissaPlaces = std::numeric_limits<double>::digits - 1;

// Only the extreme numbers are checked: a range with an infinite end holds that infinity.
bool HasInfiniteEnd(const RoundedRange& r)
{
    return r.MayBeNumber() && (std::isinf(r.Min()) || std::isinf(r.Max()));
}

} // namespace

RoundedRange RoundedRange::Anything()
{
    return RoundedRange(-kInfinity, kInfinity, 0.0, true, true, true);
}

// A range that lies wholly on one side of zero is kept from zero by its nearer end too. For lo = 3
// and gap 1, the result is 3.
double RoundedRange::Gap() const
{
    if (m_lo > 0.0)
        return std::max(m_gap, m_lo);
    if (m_hi < 0.0)
        return std::max(m_gap, -m_hi);
    return m_gap;
}

// For lo -5, hi 5 and gap 2, the value 1 is refused and -3 is held, while 0 is held only when
// MayBeZero.
bool RoundedRange::Holds(double v) const
{
    if (std::isnan(v))
        return m_nan;
    if (!m_number || v < m_lo || v > m_hi)
        return false;
    return v == 0.0 ? MayBeZero() : std::fabs(v) >= m_gap;
}

// m_lo is returned only when it is itself a held negative number. Otherwise the least value is
// zero if zero may occur, else the least positive one. For lo -1, hi 5, gap 2 and no zero, the
// result is max(-1, 2) = 2.
double RoundedRange::Min() const
{
    if (m_lo <= -m_gap && m_lo <= m_hi)
        return m_lo;
    if (MayBeZero())
        return 0.0;
    return std::max(m_lo, m_gap);
}

// Mirror of Min: the greatest held positive number, else zero, else the greatest negative number
// no nearer zero than the gap.
double RoundedRange::Max() const
{
    if (m_hi >= m_gap && m_hi >= m_lo)
        return m_hi;
    if (MayBeZero())
        return 0.0;
    return std::min(m_hi, -m_gap);
}

// ilogb gives distance's binary exponent e, and every double of magnitude at least distance has an
// exponent of e or more, so it is a multiple of 2^(e - 52). For distance 3, e is 1 and the grain
// is 2^-51. Zero, negative and NaN distances give the least subnormal, of which every double is a
// multiple. The max keeps subnormal results from falling below it.
double RoundedRange::Grain(double distance)
{
    constexpr double kLeast = std::numeric_limits<double>::denorm_min();
    if (!(distance > 0.0))
        return kLeast;
    if (std::isinf(distance))
        return kInfinity;
    return std::max(std::ldexp(1.0, std::ilogb(distance) - kMantissaPlaces), kLeast);
}

RoundedRange RoundedRange::operator|(const RoundedRange& other) const
{
    // A side that is never a number adds only not-a-number, so the result takes the other's
    // numbers and sets the NaN flag.
    if (!m_number)
        return RoundedRange(other.m_lo, other.m_hi, other.m_gap, other.m_zero, true, other.m_number);
    if (!other.m_number)
        return RoundedRange(m_lo, m_hi, m_gap, m_zero, true, true);
    // Min and Max are used instead of raw bounds, so each side's gap and zero flag narrow its
    // extremes. The smaller gap keeps every value of both sides.
    return RoundedRange(std::min(Min(), other.Min()), std::max(Max(), other.Max()),
                        std::min(Gap(), other.Gap()), MayBeZero() || other.MayBeZero(), m_nan || other.m_nan,
                        true);
}

template <class Op>
RoundedRange RoundedRange::Corners(const RoundedRange& other, double gap, bool zero, Op op) const
{
    // Not a number in, not a number out.
    if (!m_number || !other.m_number)
        return RoundedRange(0.0, 0.0, 0.0, false, true, false);
    // The bounds start inverted, so the first corner sets both.
    double lo = kInfinity, hi = -kInfinity;
    for (const double a : {Min(), Max()})
        for (const double b : {other.Min(), other.Max()}) {
            const double v = op(a, b);
            // A NaN corner comes from, for example, inf - inf or 0 * inf.
            if (std::isnan(v)) {
                // One value in each: the result is that one, not a number.
                if (IsExact() && other.IsExact())
                    return RoundedRange(0.0, 0.0, 0.0, false, true, false);
                return Anything();
            }
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    // A NaN gap, such as 0 times infinity in operator*, falls back to 0, which claims nothing
    // about distance from zero.
    return RoundedRange(lo, hi, std::isnan(gap) ? 0.0 : gap, zero, m_nan || other.m_nan, true);
}

bool RoundedRange::MayShare(const RoundedRange& other) const
{
    if (!m_number || !other.m_number)
        return false;
    // The negative numbers, zero and the positive numbers of each.
    struct Piece
    {
        double lo, hi;
    };
    // An empty piece is written as {1, -1}, so the a.lo <= a.hi test below rejects it. Pieces are
    // cut by the gap: for lo -1, hi 1 and gap 0.5 they are [-1, -0.5], the zero piece and [0.5,
    // 1].
    const auto pieces = [](const RoundedRange& r) {
        return std::array<Piece, 3>{Piece{r.m_lo, std::min(r.m_hi, -r.m_gap)},
                                    r.MayBeZero() ? Piece{0.0, 0.0} : Piece{1.0, -1.0},
                                    Piece{std::max(r.m_lo, r.m_gap), r.m_hi}};
    };
    for (const Piece& a : pieces(*this))
        for (const Piece& b : pieces(other))
            if (a.lo <= a.hi && b.lo <= b.hi && std::max(a.lo, b.lo) <= std::min(a.hi, b.hi))
                return true;
    return false;
}

RoundedRange RoundedRange::Negated() const
{
    // The gap and the zero flag are symmetric about zero, so only the bounds swap and change sign.
    return RoundedRange(-m_hi, -m_lo, m_gap, m_zero, m_nan, m_number);
}

bool RoundedRange::OnlyInfinite() const
{
    // An infinite Gap leaves no finite nonzero number, and zero is excluded, so only infinities
    // remain.
    return m_number && !MayBeZero() && std::isinf(Gap());
}

RoundedRange RoundedRange::Infinite(const RoundedRange& a, const RoundedRange& b)
{
    // An infinity and anything: infinities, or not a number against an infinity.
    const bool nan = a.m_nan || b.m_nan || !a.m_number || !b.m_number ||
                     (a.OnlyInfinite() ? HasInfiniteEnd(b) : HasInfiniteEnd(a));
    return RoundedRange(-kInfinity, kInfinity, kInfinity, false, nan, a.m_number && b.m_number);
}

RoundedRange RoundedRange::operator+(const RoundedRange& other) const
{
    // Exact inputs are left to Corners, which evaluates the one real result, including a NaN one.
    if ((OnlyInfinite() || other.OnlyInfinite()) && !(IsExact() && other.IsExact()))
        return Infinite(*this, other);
    // Sums of doubles at least m from zero are multiples of the smaller grain, so that grain
    // bounds a nonzero sum from zero. The sum can be zero only when a value of this range equals
    // the negation of one of the other.
    return Corners(other, std::min(Grain(Gap()), Grain(other.Gap())), MayShare(other.Negated()),
                   [](double a, double b) { return a + b; });
}

RoundedRange RoundedRange::operator-(const RoundedRange& other) const
{
    if ((OnlyInfinite() || other.OnlyInfinite()) && !(IsExact() && other.IsExact()))
        return Infinite(*this, other);
    // A difference is zero only when the two ranges share a value.
    return Corners(other, std::min(Grain(Gap()), Grain(other.Gap())), MayShare(other),
                   [](double a, double b) { return a - b; });
}

RoundedRange RoundedRange::operator*(const RoundedRange& other) const
{
    // An infinity times a zero between the corners.
    if ((HasInfiniteEnd(*this) && other.MayBeZero() && !other.IsExact()) ||
        (HasInfiniteEnd(other) && MayBeZero() && !IsExact()))
        return Anything();
    // Zero times anything finite, or numbers too small for their product.
    const double gap = Gap() * other.Gap();
    // A product's magnitude is at least the product of the gaps. When that product is zero or
    // underflows to zero, zero must be allowed.
    return Corners(other, gap, MayBeZero() || other.MayBeZero() || !(gap > 0.0),
                   [](double a, double b) { return a * b; });
}

RoundedRange RoundedRange::operator/(const RoundedRange& other) const
{
    // By an infinity: zero, or not a number for an infinity.
    if (other.m_number && !other.m_nan && other.IsExact() && std::isinf(other.m_lo) && m_number) {
        const bool infinite = std::isinf(Min()) || std::isinf(Max());
        const bool finite =
            MayBeZero() || std::isfinite(Min()) || std::isfinite(Max()) || std::isfinite(Gap());
        return RoundedRange(0.0, 0.0, 0.0, true, m_nan || infinite, finite);
    }
    // Infinities by anything: infinities, or not a number by an infinity.
    if (OnlyInfinite() && !(IsExact() && other.IsExact()))
        return Infinite(*this, other);
    // A divisor that may be zero (of either sign), or of either sign, may give anything.
    if (other.m_number && other.Min() <= 0.0 && 0.0 <= other.Max() && !(IsExact() && other.IsExact()))
        return Anything();
    // Dividing by the largest divisor magnitude gives the least quotient magnitude. A dividend gap
    // of 1 and a divisor in [2, 4] give a gap of 0.25.
    const double largest = std::max(std::fabs(other.Min()), std::fabs(other.Max()));
    const double gap = Gap() / largest;
    return Corners(other, gap, MayBeZero() || !(gap > 0.0), [](double a, double b) { return a / b; });
}

RoundedRange RoundedRange::Abs() const
{
    if (!m_number)
        return *this;
    const double lo = Min(), hi = Max();
    if (lo >= 0.0)
        return RoundedRange(lo, hi, m_gap, m_zero, m_nan, true);
    if (hi <= 0.0)
        return RoundedRange(-hi, -lo, m_gap, m_zero, m_nan, true);
    // A range spanning zero folds onto [0, the larger magnitude], keeping the gap and the zero
    // flag, which are symmetric.
    return RoundedRange(0.0, std::max(-lo, hi), m_gap, m_zero, m_nan, true);
}

RoundedRange RoundedRange::Sqrt() const
{
    if (!m_number)
        return *this;
    const double lo = Min(), hi = Max();
    // Below zero (but for minus zero) not a number.
    const bool nan = m_nan || lo < 0.0;
    if (hi < 0.0)
        return RoundedRange(0.0, 0.0, 0.0, false, true, false);
    // The square root is monotone, so the gap's root bounds every nonzero result. For Min -1 and
    // Max 4, the result is [0, 2] with NaN possible.
    return RoundedRange(std::sqrt(std::max(lo, 0.0)), std::sqrt(hi), std::sqrt(Gap()), MayBeZero(), nan,
                        true);
}

RoundedRange RoundedRange::Hypot(const RoundedRange& x, const RoundedRange& y)
{
    // One value: a number, or not a number.
    const auto one = [](const RoundedRange& r) { return !r.m_number || (!r.m_nan && r.m_lo == r.m_hi); };
    const auto value = [](const RoundedRange& r) { return r.m_number ? r.m_lo : std::nan(""); };
    // Two single values (or NaN) are evaluated directly, so the result is exact.
    if (one(x) && one(y))
        return RoundedRange(std::hypot(value(x), value(y)));
    if (!x.m_number || !y.m_number || x.m_nan || y.m_nan)
        return Anything();
    const RoundedRange ax = x.Abs(), ay = y.Abs();
    // Hypot grows with each magnitude, so the least and greatest magnitudes give the ends. The
    // lower end also serves as the gap, and zero is allowed only when it is 0.
    const double lo = std::hypot(ax.Min(), ay.Min()), hi = std::hypot(ax.Max(), ay.Max());
    return RoundedRange(lo, hi, lo, lo == 0.0, false, true);
}

RoundedRange::Answers RoundedRange::operator<(const RoundedRange& other) const
{
    const bool numbers = m_number && other.m_number;
    // Yes is possible when some value here is below some value there; no is possible otherwise or
    // when NaN may appear. For [0, 2] < [1, 3], yes holds because 0 < 3, and no holds because 2 <
    // 1 fails.
    return {numbers && Min() < other.Max(), !numbers || m_nan || other.m_nan || !(Max() < other.Min())};
}

RoundedRange::Answers RoundedRange::operator<=(const RoundedRange& other) const
{
    const bool numbers = m_number && other.m_number;
    return {numbers && Min() <= other.Max(), !numbers || m_nan || other.m_nan || !(Max() <= other.Min())};
}

RoundedRange::Answers RoundedRange::Within(const RoundedRange& lo, const RoundedRange& hi) const
{
    const bool numbers = m_number && lo.m_number && hi.m_number;
    if (!numbers)
        return {false, true};
    // Some number of this range between the least lo and the greatest hi: one of its pieces (the
    // negative numbers, zero, the positive numbers) meets them.
    const double from = lo.Min(), to = hi.Max();
    const auto meets = [&](double a, double b) { return a <= b && std::max(a, from) <= std::min(b, to); };
    const bool yes = meets(m_lo, std::min(m_hi, -m_gap)) || (MayBeZero() && from <= 0.0 && 0.0 <= to) ||
                     meets(std::max(m_lo, m_gap), m_hi);
    // No is ruled out only when every lo is at most every value here and every value here is at
    // most every hi.
    const bool no = m_nan || lo.m_nan || hi.m_nan || !(lo.Max() <= Min() && Max() <= hi.Min());
    return {yes, no};
}
