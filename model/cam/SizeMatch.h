#pragma once
// Drill and aperture sizes are the same when they differ by a millionth of a millimetre or less:
// sizes read from files and computed from turrets differ by rounding only.

#include <cmath>

inline constexpr double kSizeTolerance = 1e-6;

inline bool SameSize(double a, double b)
{
    return std::fabs(a - b) <= kSizeTolerance;
}
