#pragma once
// What a board's window, and the adapters that answer its document, ask of the main window: the
// status panes and the zoom step, the main window's commands and the look of its pop-ups, the
// caption, the current board, the focus back on the active board and a board window closed. The
// main window implements it.

#include <QString>

class BoardSession;
class QMenu;

class ChildFrameCalls
{
public:
    virtual bool IsStatusBarVisible() const = 0;
    virtual QString StatusPaneText(int pane) const = 0;
    virtual void SetStatusPaneText(int pane, const QString& text) = 0;
    // The zoom step in percent (20 zooms by 1.2).
    virtual int GetZoomPercent() const = 0;

    // Runs a command under its update rule, as the menu bar does.
    virtual void OnCommand(int id) = 0;
    // The same after the current event, from the main window's own loop.
    virtual void PostCommand(int id) = 0;
    // Gives a pop-up menu the main window's item states and look.
    virtual void PreparePopupMenu(QMenu& menu) = 0;

    // The caption made again for the active board; over the menu bar it shows the project.
    virtual void UpdateCaption(bool overMenuBar) = 0;
    // With a project open, the caption turns between the board's and the project's.
    virtual void ToggleCaption() = 0;

    // The board whose layers the main window's answers are for, or null.
    virtual BoardSession* GetCurrentSession() const = 0;
    virtual void SetCurrentSession(BoardSession* session) = 0;
    // The focus goes back to the active board's view.
    virtual void FocusActiveView() = 0;
    // A board window closed: it is no longer current, and the main window looks at the remaining
    // boards once it is gone.
    virtual void BoardClosed(BoardSession& session) = 0;

protected:
    ChildFrameCalls() = default;
    ~ChildFrameCalls() = default;
    ChildFrameCalls(const ChildFrameCalls&) = default;
    ChildFrameCalls& operator=(const ChildFrameCalls&) = default;
};
