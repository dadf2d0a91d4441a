#pragma once
// Whether the numbers an item carries are ones the board model can work with: coordinates, angles
// and sizes read from a board file or from item text are data, and some of them (no number, an
// infinity, a point a thousand kilometres off, a radius whose square is no longer a number) leave
// the geometry unable to tell points apart or to measure the item again the same way after a move.
// Readers that meet such an item leave it out; this is the one place that judges it.

#include "model/geometry/DPoint.h"

#include <array>
#include <string>

class CItemBase;

class ItemNumbers
{
public:
    // Coordinates and sizes up to this (mm): a step of a double there is still an eighth of the
    // geometric tolerance, so equal and touching points stay equal and touching after an edit.
    static constexpr double kFarthest = 1e9;
    // Non-zero sizes from this up: their squares and products stay ordinary numbers.
    static constexpr double kSmallest = 1e-150;

    static bool Coordinate(double v);
    static bool Point(const CDPoint& p);
    static bool Angle(double angle);
    // A diameter, width or radius: zero, or a finite magnitude from kSmallest to kFarthest.
    static bool Size(double size);

    // Whether every number of the item and of what it holds (a part's place and name texts, a
    // surface's outline, windows and texts, a name text) is carried.
    static bool Carried(CItemBase& item);

    // The items left out, counted by kind, and their names for the user ("円弧 2, ビア 1").
    struct LeftOut
    {
        std::array<int, 9> byKind{};
        void Add(int kind);
        bool Any() const;
        std::string Names() const;
    };
};
