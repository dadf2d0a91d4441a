#pragma once
// The main frame and the board's own window as the document asks of them: the title, the auto-save
// messages, the current document, the wait cursor and the status bar.

#include "document/host/MainFrameHost.h"

class BoardWindow;
class ChildFrameCalls;
class FrameAutoSave;

class MainFrameAdapter : public MainFrameHost
{
public:
    MainFrameAdapter(ChildFrameCalls& frame, FrameAutoSave& autoSave) : m_frame(frame), m_autoSave(autoSave)
    {
    }
    // The board's window, once made (null while the board is being opened).
    void SetWindow(BoardWindow* window) { m_pWindow = window; }

    bool IsFrameMinimised() override;
    void TitleChanged(const std::string& title) override;
    void PostMainMessage(int message, int wParam, int lParam) override;
    void SendMainFrameMessage(unsigned message, unsigned wParam, long lParam) override;
    void SetCurrentSession(BoardSession* session) override;
    void ClearActiveSession(BoardSession* session) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void SetStatusPaneText(int pane, const std::string& text) override;

private:
    ChildFrameCalls& m_frame;
    FrameAutoSave& m_autoSave;
    BoardWindow* m_pWindow = nullptr; // observed
};
