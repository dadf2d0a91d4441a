#pragma once
// The main frame and the board's own window: title, messages, the current document, the wait
// cursor and the status bar.

#include <string>

class BoardSession;

class MainFrameHost
{
public:
    virtual ~MainFrameHost() = default;

    // Whether the board's frame window is minimised.
    virtual bool IsFrameMinimised() = 0;
    // The document's title changed: the frame shows it and refreshes the window menu.
    virtual void TitleChanged(const std::string& title) = 0;
    // Posts a message to the main window (1027 with 0: start the auto-save timer).
    virtual void PostMainMessage(int message, int wParam, int lParam) = 0;
    // Message to the main window (1027 with wParam 1 after a save: the frame stops its auto-save timer).
    virtual void SendMainFrameMessage(unsigned message, unsigned wParam, long lParam) = 0;
    // The main frame's current board (the one the frame services answer for) becomes the
    // editing session's.
    virtual void SetCurrentSession(BoardSession* session) = 0;
    // The frame forgets the session as its active one.
    virtual void ClearActiveSession(BoardSession* session) = 0;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    // Text of a pane of the main frame's status bar.
    virtual void SetStatusPaneText(int pane, const std::string& text) = 0;
};
