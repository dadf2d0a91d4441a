#pragma once
// What the board view and its input ask of the frame around it: the status bar panes, the zoom
// step, the main window's commands and caption. The child frame implements it; without one the view
// shows no status and runs only its own commands.

#include <QString>

class QMenu;

class ViewFrame
{
public:
    virtual ~ViewFrame() = default;

    virtual bool IsStatusBarVisible() const = 0;
    virtual QString GetPaneText(int pane) const = 0;
    virtual void SetPaneText(int pane, const QString& text) = 0;
    // The zoom step of the main frame in percent (20 zooms by 1.2).
    virtual int GetZoomPercent() const = 0;

    // Makes the view's board the main window's current document.
    virtual void MakeDocumentCurrent() = 0;
    // Runs a main-window command under its update rule, as the menu bar does.
    virtual void RunCommand(int id) = 0;
    // The same after the current event, from the main window's own loop.
    virtual void PostCommand(int id) = 0;
    // Gives a pop-up menu the main window's item states and look; false when the frame runs no
    // commands of its own (the view then runs only its own).
    virtual bool PreparePopup(QMenu& menu) = 0;
    // With a project open, the main window's caption turns between the board's and the project's.
    virtual void ToggleCaption() = 0;
};
