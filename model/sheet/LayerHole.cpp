/*
 * Appends to out, without clearing it, the holes of one layer that match a shape. The sheet's own
 * holes come first with a null part, then each part's holes in part order. A shape matches when
 * the hole's HOLE_SHAPE_MASK bits equal it, or always when it is kAnyShape.
 */
#include "model/sheet/LayerHole.h"

#include "model/items/Hole.h"
#include "model/items/Part.h"
#include "model/sheet/Sheet.h"

void LayerHole::GatherLayer(CSheet* sheet, int layer, const std::vector<CPart*>& parts, int shape,
                            std::vector<LayerHole>& out)
{
    const auto matches = [shape](const CHole* hole) {
        return shape == kAnyShape || (hole->GetType() & HOLE_SHAPE_MASK) == shape;
    };
    // A null sheet gives a null POSITION, so only the parts' holes are gathered. The sheet's own
    // holes get no layer test here.
    for (POSITION pos = sheet ? sheet->GetFirstHolePos() : POSITION(); pos;) {
        CHole* hole = sheet->GetNextHole(pos);
        if (matches(hole))
            out.push_back({hole, layer, nullptr});
    }
    for (CPart* part : parts)
        for (POSITION pos = part->GetFirstHolePos(); pos;) {
            CHole* hole = part->GetNextHole(pos);
            if (hole->GetLayerNo() == layer && matches(hole))
                out.push_back({hole, layer, part});
        }
}
