#pragma once
// The main window's tool bars as a board fills them: the layer and tool combos, a button's
// drop-down menu and the tool-select button that shows the last tool. The main window implements
// it.

#include "document/CommandData.h"

class FrameToolBars
{
public:
    virtual void SetLayerCombo(const ComboData& combo) = 0;
    virtual void SetToolCombo(const ComboData& combo) = 0;
    virtual void SelectLayerComboItem(int index) = 0;
    virtual void SelectToolComboItem(int index) = 0;
    virtual void ShowDropDownMenu(int buttonId, const MenuData& data, int images) = 0;
    virtual void SetToolButton(int id) = 0;

protected:
    FrameToolBars() = default;
    ~FrameToolBars() = default;
    FrameToolBars(const FrameToolBars&) = default;
    FrameToolBars& operator=(const FrameToolBars&) = default;
};
