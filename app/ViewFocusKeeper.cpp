#include "app/ViewFocusKeeper.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QTimer>
#include <QWidget>

ViewFocusKeeper::ViewFocusKeeper(QWidget& mainWindow, std::function<QWidget*()> activeView)
    : QObject(&mainWindow), m_mainWindow(mainWindow), m_activeView(std::move(activeView))
{
    // Every window of the program passes here: dialogs and pop-ups are made by many features,
    // and each of them gives the focus back the same way.
    qApp->installEventFilter(this);
}

ViewFocusKeeper::~ViewFocusKeeper()
{
    qApp->removeEventFilter(this);
}

void ViewFocusKeeper::WatchCombo(QComboBox* combo, std::function<void()> cancelled)
{
    // The list lives in a pop-up window of its own, made with the view.
    m_combos[combo->view()->window()] = WatchedCombo{combo, std::move(cancelled), false};
}

void ViewFocusKeeper::Chosen(QComboBox* combo)
{
    for (auto& [list, watched] : m_combos)
        if (watched.combo == combo)
            watched.chosen = true;
    RestoreSoon();
}

void ViewFocusKeeper::RestoreSoon()
{
    if (m_bPending)
        return;
    m_bPending = true;
    QTimer::singleShot(0, this, [this] {
        m_bPending = false;
        Restore();
    });
}

bool ViewFocusKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
        if (const auto it = m_combos.find(watched); it != m_combos.end()) {
            if (event->type() == QEvent::Show)
                it->second.chosen = false;
            else
                ListClosed(it->second.combo);
        }
    }
    if (watched->isWidgetType()) {
        const auto* widget = static_cast<QWidget*>(watched);
        // A modal window or a pop-up closed; or a window that has already gone was made active
        // (a window system may report the activation of a pop-up after it closed).
        if ((event->type() == QEvent::Hide && widget->isWindow() &&
             (widget->isModal() || widget->windowType() == Qt::Popup)) ||
            (event->type() == QEvent::WindowActivate && !widget->isVisible()))
            RestoreSoon();
    }
    return QObject::eventFilter(watched, event);
}

void ViewFocusKeeper::ListClosed(QComboBox* combo)
{
    // The choice is reported after the list has gone: whether there was one is known only once
    // the event that closed the list has been handled.
    QTimer::singleShot(0, this, [this, combo = QPointer<QComboBox>(combo)] {
        if (!combo)
            return;
        for (auto& [list, watched] : m_combos) {
            if (watched.combo != combo)
                continue;
            if (!watched.chosen && watched.cancelled)
                watched.cancelled();
            watched.chosen = false;
        }
        RestoreSoon();
    });
}

void ViewFocusKeeper::Restore()
{
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return;
    QWidget* view = m_activeView ? m_activeView() : nullptr;
    if (!view || !view->isVisible())
        return;
    // The view becomes the window's focus first, so that the window's activation hands the focus
    // to it.
    view->setFocus(Qt::OtherFocusReason);
    if (!m_mainWindow.isActiveWindow())
        m_mainWindow.activateWindow();
}
