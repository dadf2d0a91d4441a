#pragma once
// The layers' display state saved and restored with F10 (all but the current layer hidden, then
// back), the swap of two layers' items, and the text of a via layer list.

#include "model/services/Records.h"

#include <array>
#include <string>

class CVELTADoc;

class LayerState
{
public:
    explicit LayerState(CVELTADoc& doc) : m_doc(doc) {}
    LayerState(const LayerState&) = delete;
    LayerState& operator=(const LayerState&) = delete;

    void OnLayerSaveRestore();
    bool CanLayerSaveRestore();
    bool IsLayerStateSaved() const { return m_bLayerSaved; }
    void OnLayerSwap();
    void SwapLayers(const int* first, const int* second, int count);
    std::string GetLayerListText(int which, int kind);

private:
    void LayerSaveRestore(bool shift);

    CVELTADoc& m_doc;
    std::array<int, LAYER_MAX> m_layerStates{}; // F10: 0 hidden, 1 displayed, 2 displayed and enabled
    bool m_bLayerSaved = false;
};
