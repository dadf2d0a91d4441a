#pragma once
// The main frame's tool bars as the document fills them: the layer and tool combos, drop-down
// menus and the tool button that shows the last command.

#include "document/CommandData.h"

class ToolBarHost
{
public:
    virtual ~ToolBarHost() = default;

    // New contents of the layer combo and of the tool (turret or via) combo; a new selection.
    virtual void SetLayerCombo(const ComboData& combo) = 0;
    virtual void SetToolCombo(const ComboData& combo) = 0;
    virtual void SelectLayerComboItem(int index) = 0;
    virtual void SelectToolComboItem(int index) = 0;
    // Shows a pop-up menu under a tool-bar button (or at the cursor when its tool bar is hidden);
    // images names the tool bar whose icons the items take (0: none).
    virtual void ShowDropDownMenu(int buttonId, const MenuData& menu, int images) = 0;
    // A drop-down button the document has no menu for: the main frame's own builder.
    virtual void MainFrameDropDown(int buttonId) = 0;
    // The tool tool bar's first drop-down button (other than 32843) takes the command and its icon.
    virtual void SetToolButton(unsigned id) = 0;
};
