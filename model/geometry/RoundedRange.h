#pragma once
// Every value that one sequence of double operations can give while its inputs range over sets:
// the values between lo and hi but for those nearer zero than a gap (zero itself may be kept), and
// whether the result may be, or always is, not a number. Each operation takes the extremes of its
// rounded results at the corners of its inputs: rounding to nearest never reverses an order, and a
// sum, difference, product or quotient (by numbers of one sign) is monotone in each input, so the
// rounded results in between lie between them. The gap follows from the inputs' own: a sum or
// difference of doubles at least m from zero is a multiple of the last place of m, and a product or
// quotient no nearer zero than those of the inputs' gaps; so the difference of two far numbers is
// zero or far too, however narrow their ranges are. Where a result may be not a number, or a
// quotient's divisor may be zero of either sign, the range is every value. A computation written
// again with ranges, operation for operation in the same order, holds whatever the computation
// itself gives for inputs in them: a value the ranges rule out is never given. A comparison gives
// the answers it may give.

#include <cmath>

class RoundedRange
{
public:
    // A value exactly (not a number, if it is not one).
    RoundedRange(double v = 0.0) // NOLINT: a double stands for itself
        : m_lo(v), m_hi(v), m_gap(std::isnan(v) ? 0.0 : std::fabs(v)), m_zero(v == 0.0), m_nan(std::isnan(v)),
          m_number(!std::isnan(v))
    {
    }
    // Every number from lo to hi (lo <= hi, both numbers).
    static RoundedRange Between(double lo, double hi) { return RoundedRange(lo, hi, 0.0, true, false, true); }
    // Every value, not a number included.
    static RoundedRange Anything();

    bool MayBeNaN() const { return m_nan; }
    // Whether it is a number for some inputs.
    bool MayBeNumber() const { return m_number; }
    bool MayBeZero() const { return m_number && m_zero && m_lo <= 0.0 && 0.0 <= m_hi; }
    // One value whatever the inputs (a number or not).
    bool IsExact() const { return !m_number || m_lo == m_hi; }
    // The least and greatest number it holds (while it may be a number).
    double Min() const;
    double Max() const;
    // No number it holds but zero is nearer zero than this.
    double Gap() const;
    // Whether the value is one it may be.
    bool Holds(double v) const;

    // Every value of either.
    RoundedRange operator|(const RoundedRange& other) const;

    RoundedRange operator+(const RoundedRange& other) const;
    RoundedRange operator-(const RoundedRange& other) const;
    RoundedRange operator*(const RoundedRange& other) const;
    RoundedRange operator/(const RoundedRange& other) const;
    RoundedRange Abs() const;
    // std::sqrt, rounded as the other operations are (and so as monotone).
    RoundedRange Sqrt() const;
    // std::hypot of the two, taken as monotone in each magnitude (as a correctly rounded hypot is):
    // one value for one value each, the results at the least and greatest magnitudes otherwise, and
    // every value where either may be not a number (hypot takes an infinity over one).
    static RoundedRange Hypot(const RoundedRange& x, const RoundedRange& y);

    // The answers a comparison may give.
    struct Answers
    {
        bool yes, no;
        Answers operator||(const Answers& other) const { return {yes || other.yes, no && other.no}; }
        Answers operator&&(const Answers& other) const { return {yes && other.yes, no || other.no}; }
        Answers operator!() const { return {no, yes}; }
    };
    Answers operator<(const RoundedRange& other) const;
    Answers operator<=(const RoundedRange& other) const;
    Answers operator>(const RoundedRange& other) const { return other < *this; }
    Answers operator>=(const RoundedRange& other) const { return other <= *this; }
    // lo <= v && v <= hi of one value v of this range.
    Answers Within(const RoundedRange& lo, const RoundedRange& hi) const;

private:
    RoundedRange(double lo, double hi, double gap, bool zero, bool nan, bool number)
        : m_lo(lo), m_hi(hi), m_gap(gap), m_zero(zero), m_nan(nan), m_number(number)
    {
    }

    // The range of the results at the corners (the four of two ranges, or fewer where an input is
    // one value), with the gap given and zero where it may be, or every value where one of them is
    // not a number.
    template <class Op> RoundedRange Corners(const RoundedRange& other, double gap, bool zero, Op op) const;
    // Every double this far from zero or farther is a multiple of this.
    static double Grain(double distance);
    // Whether some number lies in both (a sum or difference is zero only where its numbers are
    // the same but for the sign: doubles never round a sum to zero).
    bool MayShare(const RoundedRange& other) const;
    // Whether every number it holds is an infinity.
    bool OnlyInfinite() const;
    // What a sum, difference or quotient of an infinity with the other may give.
    static RoundedRange Infinite(const RoundedRange& a, const RoundedRange& b);
    RoundedRange Negated() const;

    double m_lo, m_hi; // meaningful while m_number
    double m_gap;      // no number but zero lies nearer zero
    bool m_zero;       // zero may be one of the numbers
    bool m_nan;        // may be not a number
    bool m_number;     // may be a number
};
