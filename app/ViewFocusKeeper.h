#pragma once
// Gives the keyboard focus back to the active board view whenever a modal dialog, a message box or
// a pop-up of the program (a tool-bar combo's list among them) has closed, so that the first click
// and the first key after it reach the board. A tool-bar combo whose list closed without a choice
// is told, so that it can run its cancel step.

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>

class QComboBox;
class QWidget;

class ViewFocusKeeper : public QObject
{
    Q_OBJECT

public:
    // `mainWindow` holds the board windows (and owns the keeper); `activeView` answers the active
    // board view (or null).
    ViewFocusKeeper(QWidget& mainWindow, std::function<QWidget*()> activeView);
    ~ViewFocusKeeper() override;

    // Watches a tool-bar combo: `cancelled` runs when its list closes without a choice. A choice
    // is reported by calling Chosen from the combo's `activated` handler.
    void WatchCombo(QComboBox* combo, std::function<void()> cancelled);
    void Chosen(QComboBox* combo);
    // Gives the focus back to the active view once the events now waiting have been handled,
    // unless a modal dialog or a pop-up is open by then.
    void RestoreSoon();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Restore();
    void ListClosed(QComboBox* combo);

    struct WatchedCombo
    {
        QPointer<QComboBox> combo;
        std::function<void()> cancelled;
        bool chosen = false;
    };

    QWidget& m_mainWindow;
    std::function<QWidget*()> m_activeView;
    // By the combo's list window.
    std::map<const QObject*, WatchedCombo> m_combos;
    bool m_bPending = false;
};
