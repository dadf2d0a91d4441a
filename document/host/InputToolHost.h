#pragma once
// The active view's input tool, as the document's commands read and change it.

class InputToolHost
{
public:
    virtual ~InputToolHost() = default;

    // The active view's current input tool (a command id, 22 selection, 0 none) and whether an
    // input is in progress.
    virtual int GetActiveTool() = 0;
    virtual bool IsInputInProgress() = 0;
    // The items the document has just selected for the user rest in the active view as a selection
    // made, no move begun (tool 22): Esc, a click elsewhere or another command puts them back.
    virtual void SelectionMade() = 0;
    // The active (or, on saving, the first) view ends its command; deselecting is the document's.
    virtual void EndCommand() = 0;
    // The active view's step after the current layer changed.
    virtual void LayerChanged() = 0;
    // Whether Shift is held while a command runs.
    virtual bool IsShiftDown() = 0;
};
