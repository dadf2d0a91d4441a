/*
 * Answers the document's questions about the board view's input state through the view's
 * BoardInput; every call but IsShiftDown does nothing, or answers 0 or false, while no view is
 * set.
 */
#include "app/host/InputToolAdapter.h"

#include "app/BoardInput.h"
#include "app/VELTAView.h"
#include "app/ViewDisplay.h"

#include <QGuiApplication>

BoardInput* InputToolAdapter::Input() const
{
    return m_pView ? &m_pView->Input() : nullptr;
}

int InputToolAdapter::GetActiveTool()
{
    const BoardInput* input = Input();
    return input ? input->m_nCommand : 0;
}

bool InputToolAdapter::IsInputInProgress()
{
    const BoardInput* input = Input();
    return input && input->m_bInputBusy;
}

void InputToolAdapter::SelectionMade()
{
    if (BoardInput* input = Input())
        input->SelectionMade();
}

void InputToolAdapter::EndCommand()
{
    if (BoardInput* input = Input())
        input->EndCommand();
}

void InputToolAdapter::LayerChanged()
{
    if (m_pView)
        m_pView->Display().MoveInputToCurrentLayer();
}

bool InputToolAdapter::IsShiftDown()
{
    // Reads the keyboard as it is now, not the modifiers of the event being handled.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}
