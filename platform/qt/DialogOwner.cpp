#include "platform/qt/DialogOwner.h"

#include <QApplication>
#include <QMainWindow>
#include <QWidget>

namespace platform {

QWidget* DialogOwner()
{
    // A dialog run from another modal dialog opens over that one.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && qobject_cast<QMainWindow*>(top))
            return top;
    }
    return nullptr;
}

} // namespace platform
