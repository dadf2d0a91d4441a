#pragma once
// Circle constants shared by the geometry, drawing, output and their tests (angles are radians).

#include <numbers>

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;
inline constexpr double kHalfPi = std::numbers::pi / 2.0;
inline constexpr double kDegToRad = std::numbers::pi / 180.0;
inline constexpr double kRadToDeg = 180.0 / std::numbers::pi;
// A quarter circle drawn as one cubic Bézier: the control points lie this fraction of the radius
// along the tangents.
inline constexpr double kBezierQuarter = 0.55228475;
