#pragma once
// A resistor as a board holds a placed part, for the tests that edit parts on the window: on each
// of its two pads a land on each side asked for, a plated hole and a numbered terminal; its name,
// reference and value texts on the silk of the component side.

#include "model/geometry/DPoint.h"
#include "model/geometry/DRect.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Part.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/services/LayerStack.h"
#include "model/services/Records.h"

#include <initializer_list>
#include <string>

namespace testing_support {

// The first pad is at `at`, the second this far along x.
constexpr double kResistorPitch = 5.08;

// The part, its lands on the wiring layers `sides` (pad by pad, side by side), of the board whose
// layer stack gives its part layers.
inline CPart PlacedResistor(const LayerStack& stack, const CDPoint& at, const char* reference,
                            std::initializer_list<int> sides)
{
    const tagPARTLAYER hole = stack.partLayers[PL_HOLE];
    const tagPARTLAYER term = stack.partLayers[PL_TERM];
    const tagPARTLAYER silk = stack.partLayers[PL_SILKTEXT];
    const double pitch = kResistorPitch;
    CPart part(at, CDRect(at.x - 2.54, at.y - 2.54, at.x + pitch + 2.54, at.y + 5.08), 1, 0, 0.0, 0);
    for (int pin = 0; pin < 2; ++pin) {
        const CDPoint pad(at.x + pin * pitch, at.y);
        for (const int side : sides) {
            CLand land(pad, 14);
            land.SetLayerNo(side);
            part.NewLand(land);
        }
        CHole drill(pad, 0.8, true, 0.0, 0.0, 0.0);
        drill.ModifyType(HOLE_THROUGH, HOLE_THROUGH);
        drill.SetLayerNo(hole.layerA);
        part.NewHole(drill);
        const std::string number = std::to_string(pin + 1);
        part.NewTer(pad, CText(number.c_str(), pad, 0))->SetLayerNo(term.layerA);
    }
    part.SetPartName("RES");
    part.SetRefName(reference);
    part.SetValue("10k");
    int row = 0;
    for (CText* text : {part.GetPartNameText(), part.GetRefNameText(), part.GetValNameText()}) {
        text->SetPoint(CDPoint(at.x, at.y + 2.54 + 1.27 * row++));
        text->SetLayerNo(silk.layerA);
    }
    part.ModifyType(PART_PLACED, 0);
    return part;
}

} // namespace testing_support
