#pragma once
// Tool-bar state: the layer and tool combos the main frame shows and the handlers behind them
// (the current layer picked from the combo or the cross layer, the current turret or via given to
// the selection, the number steps of the selection), and the grid, layer-pattern and tools menus
// with their commands. It owns the two combos and whether the tool combo lists turrets or vias;
// the grids and layer patterns are board settings and stay on the document. The frame shows what
// it hands out (CommandData.h) and calls the handlers here.

#include "document/CommandData.h"

class CVELTADoc;
struct tagLAYERPATTERN;

class ToolBarState
{
public:
    explicit ToolBarState(CVELTADoc& doc) : m_doc(doc) {}
    ToolBarState(const ToolBarState&) = delete;
    ToolBarState& operator=(const ToolBarState&) = delete;

    void FillLayerCombo(bool all);
    void FillTurretCombo(bool turrets);
    const ComboData& GetLayerCombo() const { return m_layerCombo; }
    const ComboData& GetToolCombo() const { return m_toolCombo; }
    bool IsTurretMode() const { return m_bTurretMode; }
    void SelectLayer(int layer);
    void SwitchToCrossLayer();
    // Layer combo closed up on the entry with this data; selection cancelled.
    void OnLayerComboCloseUp(int data);
    void OnLayerComboCancel();
    void OnToolComboCloseUp(int data);
    void StepToolCombo(bool next, bool via);
    void StepSelectionNumbers(int direction, bool ctrl);
    // The current turret to the selection's items of the displayed layers; the current via to the
    // selection's vias.
    void ApplyTurretToSelection();
    void ApplyViaToSelection();

    // Grid settings (32810), grid list (32811..32826), grid off (32827), layer patterns
    // (32920..32935).
    void OnGridSettings();
    void OnGridList(int id);
    void OnGridOff();
    void OnLayerPattern(int id);
    MenuData BuildGridMenu() const;
    MenuData BuildLayerPatternMenu() const;
    MenuData BuildToolsMenu();
    void OnToolBarDropDown(int buttonId);

private:
    void ApplyLayerPattern(int index);
    bool IsPatternShown(const tagLAYERPATTERN& pattern) const;

    CVELTADoc& m_doc;
    ComboData m_layerCombo;
    ComboData m_toolCombo;
    bool m_bTurretMode = true;
};
