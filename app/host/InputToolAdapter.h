#pragma once
// The board view's input state, as the document's commands read and change it.

#include "document/host/InputToolHost.h"

class BoardInput;
class CVELTAView;

class InputToolAdapter : public InputToolHost
{
public:
    // The board's view, once made (null while the board is being opened).
    void SetView(CVELTAView* view) { m_pView = view; }

    int GetActiveTool() override;
    bool IsInputInProgress() override;
    void SelectionMade() override;
    void EndCommand() override;
    void LayerChanged() override;
    bool IsShiftDown() override;

private:
    BoardInput* Input() const;

    CVELTAView* m_pView = nullptr; // observed
};
