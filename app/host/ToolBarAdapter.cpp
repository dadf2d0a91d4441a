/*
 * Hands the document's tool bar requests straight to the main frame's tool bars, except the main
 * frame drop-down request, which is ignored.
 */
#include "app/host/ToolBarAdapter.h"

#include "app/FrameToolBars.h"

void ToolBarAdapter::SetLayerCombo(const ComboData& combo)
{
    m_frame.SetLayerCombo(combo);
}

void ToolBarAdapter::SetToolCombo(const ComboData& combo)
{
    m_frame.SetToolCombo(combo);
}

void ToolBarAdapter::SelectLayerComboItem(int index)
{
    m_frame.SelectLayerComboItem(index);
}

void ToolBarAdapter::SelectToolComboItem(int index)
{
    m_frame.SelectToolComboItem(index);
}

void ToolBarAdapter::ShowDropDownMenu(int buttonId, const MenuData& menu, int images)
{
    m_frame.ShowDropDownMenu(buttonId, menu, images);
}

void ToolBarAdapter::MainFrameDropDown(int /*buttonId*/)
{
    // The frame fills its own drop-downs (zoom, recent projects) before asking the document.
}

void ToolBarAdapter::SetToolButton(unsigned id)
{
    // The unsigned button id is passed on as an int.
    m_frame.SetToolButton(static_cast<int>(id));
}
