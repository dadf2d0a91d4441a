#pragma once
// Holes taken where they lie for the drill output, each moved by an offset (the holes themselves
// stay where they are): the order CSheet::SortHole gives a sheet holding them, and the drill body
// CSheet::WriteGerbarDrill writes for it.

#include "model/geometry/DPoint.h"

#include <vector>

class CArchive;
class CHole;
class DocumentServices;
struct tagGERBAR;

// The order SortHole gives a sheet holding these holes in this order, each moved by offset.
void SortHoles(std::vector<CHole*>& holes, const CDPoint& offset);

// The drill body of a sheet holding these holes in this order, each moved by offset; doc answers
// the holes' tools.
void WriteDrillHoles(CArchive& ar, tagGERBAR& g, DocumentServices* doc, const std::vector<CHole*>& holes,
                     const CDPoint& offset);
