#pragma once
// The board clean-up: empty, outside and duplicate items of the chosen layers removed as one undo
// step, with the parts' resist and metal-mask checks written to a log beside the board.

#include "model/services/Records.h"

#include <array>

class CVELTADoc;

class BoardCleanUp
{
public:
    explicit BoardCleanUp(CVELTADoc& doc) : m_doc(doc) {}

    // Tools command 32956 (enabled only while nothing is selected).
    void OnCleanUp();
    // Empty, (with outside) outside and duplicate items of a board layer (128: vias and parts):
    // true when anything changed.
    bool CleanLayer(int layer, bool outside);

private:
    // The layers a clean-up target takes (the last entry: vias and parts, always).
    std::array<bool, LAYER_MAX + 1> CleanUpLayers(int target);

    CVELTADoc& m_doc;
};
