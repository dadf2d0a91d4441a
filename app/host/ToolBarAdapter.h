#pragma once
// The main frame's tool bars as the document fills them: the layer and tool combos, the drop-down
// menus and the tool button that shows the last command.

#include "document/host/ToolBarHost.h"

class FrameToolBars;

class ToolBarAdapter : public ToolBarHost
{
public:
    explicit ToolBarAdapter(FrameToolBars& frame) : m_frame(frame) {}

    void SetLayerCombo(const ComboData& combo) override;
    void SetToolCombo(const ComboData& combo) override;
    void SelectLayerComboItem(int index) override;
    void SelectToolComboItem(int index) override;
    void ShowDropDownMenu(int buttonId, const MenuData& menu, int images) override;
    void MainFrameDropDown(int buttonId) override;
    void SetToolButton(unsigned id) override;

private:
    FrameToolBars& m_frame;
};
