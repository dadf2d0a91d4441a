#pragma once
// Holes taken where they lie for the drill output (the holes themselves stay where they are): each
// read once into a compact record, the order CSheet::SortHole gives a sheet holding them, and the
// drill body LayerGerberFile::WriteDrill writes for it.

#include "model/geometry/DPoint.h"
#include "model/items/Hole.h"

#include <vector>

class CArchive;
class GerberRun;

// One hole as the drill output takes it: the hole, where it is drilled, and what its order, its
// tool and its list group are told by, copied out of the hole once. A board's holes lie scattered
// in memory; the sort and the writers walk these records in order instead.
struct DrillHit
{
    CHole* hole; // the hole; all that is read from it but the point is in the record
    CDPoint at;  // the hole's point, moved by MoveDrillHits
    double dia;
    double width;
    double radius;
    int type; // the hole's type bits: shape, plating, dummy

    int Shape() const { return type & HOLE_SHAPE_MASK; }
    bool IsRound() const { return Shape() == 0; }
    bool IsRect() const { return (type & HOLE_RECT) != 0; }
    bool IsPlated() const { return (type & HOLE_THROUGH) != 0; }
    bool IsDummy() const { return (type & HOLE_CHECK) != 0; }
};

// The record of a hole where it lies.
DrillHit DrillHitOf(CHole* hole);

// Appends the records of the holes, in order, each where it lies.
void TakeDrillHits(const std::vector<CHole*>& holes, std::vector<DrillHit>& out);

// Moves every record (not its hole) by offset.
void MoveDrillHits(std::vector<DrillHit>& hits, const CDPoint& offset);

// The order SortHole gives a sheet holding these holes in this order, each where its record puts it.
void SortHoles(std::vector<DrillHit>& hits);

// The drill body of a sheet holding these holes in this order, each where its record puts it; the
// run's tables answer the holes' tools.
void WriteDrillHoles(CArchive& ar, GerberRun& run, const std::vector<DrillHit>& hits);
