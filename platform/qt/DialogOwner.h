#pragma once
// The window a message box or a modal dialog is shown over and centred on.

class QWidget;

namespace platform {

// The modal dialog that is up, else the active window, else the program's main window; null only
// when no window is shown. A box never falls back to the middle of the screen while the program
// has a window, even when the program is not the active application.
QWidget* DialogOwner();

} // namespace platform
