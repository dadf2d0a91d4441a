#pragma once
// A hole of the board taken from one layer, with the part that holds it: the record the drill
// gatherings and the plating of the holes both walk, and the one walk that fills it.

#include <vector>

class CHole;
class CPart;
class CSheet;

struct LayerHole
{
    CHole* hole;
    int layer;
    CPart* part; // the part that holds the hole; null for the layer's own

    // The shape that takes every hole (the others are a hole's HOLE_SHAPE_MASK bits).
    static constexpr int kAnyShape = 240;

    // Appends one layer's holes of the shape: the sheet's own first (none without a sheet), then,
    // part by part, the parts' holes that stand on the layer.
    static void GatherLayer(CSheet* sheet, int layer, const std::vector<CPart*>& parts, int shape,
                            std::vector<LayerHole>& out);
};
