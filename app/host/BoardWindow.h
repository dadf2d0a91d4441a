#pragma once
// What the adapters of a board's document ask of the board's own window: the widget (the save
// question's parent, minimised or shown again), the document's title shown on it, and its view.
// The child frame implements it.

#include <string>

class CVELTAView;
class QWidget;

class BoardWindow
{
public:
    virtual QWidget& Widget() = 0;
    // Shows the document's title (CP932) as the window title.
    virtual void ShowTitle(const std::string& title) = 0;
    virtual CVELTAView* GetView() const = 0;

protected:
    BoardWindow() = default;
    ~BoardWindow() = default;
    BoardWindow(const BoardWindow&) = default;
    BoardWindow& operator=(const BoardWindow&) = default;
};
