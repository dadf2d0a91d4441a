#include "tests/driver/SessionDriver.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

// Sanitised builds are slow: a step may take this long before it counts as failed.
constexpr qint64 kStepLimitMs = 90000;
constexpr int kTickMs = 50;

void Log(const QString& text)
{
    std::fprintf(stderr, "driver: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

// A menu label as the user reads it: without the mnemonic "(&X)", '&', "..." and the shortcut,
// half-width katakana as full-width.
QString PlainLabel(QString text)
{
    text = text.section('\t', 0, 0).normalized(QString::NormalizationForm_KC);
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    text.remove('&');
    if (text.endsWith(QStringLiteral("...")))
        text.chop(3);
    return text.trimmed();
}

QMainWindow* MainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(w))
            return main;
    return nullptr;
}

QMdiArea* BoardArea()
{
    QMainWindow* main = MainWindow();
    return main ? main->findChild<QMdiArea*>() : nullptr;
}

void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

SessionDriver::SessionDriver(const QString& scriptPath)
{
    QFile file(scriptPath);
    if (!file.open(QIODevice::ReadOnly))
        Fail("cannot read the script " + scriptPath);
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith('#'))
            m_lines << trimmed;
    }
    qApp->installEventFilter(this);
    // The first event loop (the program's own) starts the script.
    QMetaObject::invokeMethod(this, &SessionDriver::Start, Qt::QueuedConnection);
}

bool SessionDriver::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && !qobject_cast<QMenu*>(widget))
            Log(QStringLiteral("shown %1").arg(QString::fromLatin1(widget->metaObject()->className())));
    }
    return QObject::eventFilter(watched, event);
}

void SessionDriver::Start()
{
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &SessionDriver::Tick);
    timer->start(kTickMs);
    m_stepTime.start();
}

void SessionDriver::Tick()
{
    if (m_next >= m_lines.size())
        return;
    const QString line = m_lines[m_next];
    const Step step = Run(line.split(' ', Qt::SkipEmptyParts));
    if (step == Step::Wait) {
        if (m_stepTime.elapsed() > kStepLimitMs)
            Fail("time limit: " + line);
        return;
    }
    Log("done " + line);
    ++m_next;
    m_stepTime.restart();
    if (m_next == m_lines.size())
        Log(QStringLiteral("script done"));
}

void SessionDriver::Fail(const QString& why)
{
    Log("FAILED " + why);
    std::_Exit(2);
}

SessionDriver::Step SessionDriver::Run(const QStringList& words)
{
    const QString verb = words.value(0);
    const QStringList args = words.mid(1);
    if (verb == "boards")
        return WaitForBoards(args.value(0).toInt());
    if (verb == "active")
        return WaitForActive(args.join(' '));
    if (verb == "menu")
        return TriggerMenu(args.join(' '));
    if (verb == "file-dialog")
        return AcceptFileDialog(args.join(' '));
    if (verb == "draw-line" && args.size() == 4)
        return DrawLine(args[0].toDouble(), args[1].toDouble(), args[2].toDouble(), args[3].toDouble());
    if (verb == "start")
        return StartProgram(args);
    Fail("unknown step: " + words.join(' '));
}

SessionDriver::Step SessionDriver::WaitForBoards(int count)
{
    // A modal box is the program waiting for an answer the script does not give.
    if (QWidget* modal = QApplication::activeModalWidget())
        Fail(QStringLiteral("a %1 is open").arg(QString::fromLatin1(modal->metaObject()->className())));
    QMdiArea* area = BoardArea();
    return area && area->subWindowList().size() == count ? Step::Done : Step::Wait;
}

SessionDriver::Step SessionDriver::WaitForActive(const QString& name)
{
    QMdiArea* area = BoardArea();
    QMdiSubWindow* active = area ? area->activeSubWindow() : nullptr;
    return active && active->windowTitle().contains(name) ? Step::Done : Step::Wait;
}

SessionDriver::Step SessionDriver::TriggerMenu(const QString& path)
{
    QMainWindow* main = MainWindow();
    if (!main || QApplication::activeModalWidget())
        return Step::Wait;
    const QStringList labels = path.split('/');
    QList<QAction*> actions = main->menuBar()->actions();
    QList<QPointer<QMenu>> menus;
    for (int depth = 0; depth < labels.size(); ++depth) {
        QAction* found = nullptr;
        for (QAction* action : actions)
            if (PlainLabel(action->text()) == PlainLabel(labels[depth]))
                found = action;
        if (!found)
            return Step::Wait; // the menu bar may still be changing with the active board
        if (depth + 1 == labels.size()) {
            if (!found->isEnabled())
                return Step::Wait;
            // Run from the event loop: the command may open a modal dialog that a later step
            // answers. The open menus are still running when their entry's command returns (a
            // click's release is handled after it): none may be gone by then.
            QMetaObject::invokeMethod(
                this,
                [this, path, menus, action = QPointer<QAction>(found)] {
                    if (action)
                        action->trigger();
                    for (const QPointer<QMenu>& menu : menus)
                        if (!menu)
                            Fail(path + ": the menu was deleted while its entry was handled");
                },
                Qt::QueuedConnection);
            return Step::Done;
        }
        QMenu* menu = found->menu();
        if (!menu)
            Fail(path + ": not a menu");
        // The menu brings its entries up to date as it opens.
        emit menu->aboutToShow();
        menus << menu;
        actions = menu->actions();
    }
    return Step::Wait;
}

SessionDriver::Step SessionDriver::AcceptFileDialog(const QString& path)
{
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible())
        return Step::Wait;
    // The name as typed, then OK: the dialog ends with it chosen. On a busy machine the dialog may
    // not take the name before it has listed the folder, so the step is tried again until it does
    // (the step's time limit still fails a dialog that never takes it).
    const QFileInfo file(path);
    dialog->setDirectory(file.absolutePath());
    dialog->selectFile(file.fileName());
    if (dialog->selectedFiles() != QStringList{path}) {
        // Until the folder is listed the dialog may not have the name selected; the name typed
        // into its file-name field is then what it takes.
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            edit->setText(file.fileName());
        if (dialog->selectedFiles() != QStringList{path}) {
            Log("the file dialog has " + dialog->selectedFiles().join(QStringLiteral(", ")));
            return Step::Wait;
        }
    }
    static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
    return Step::Done;
}

SessionDriver::Step SessionDriver::DrawLine(double x1, double y1, double x2, double y2)
{
    QMdiArea* area = BoardArea();
    QMdiSubWindow* active = area ? area->activeSubWindow() : nullptr;
    auto* view = active ? qobject_cast<QAbstractScrollArea*>(active->widget()) : nullptr;
    if (!view || QApplication::activeModalWidget())
        return Step::Wait;
    QWidget* port = view->viewport();
    const QPoint a(static_cast<int>(x1 * port->width()), static_cast<int>(y1 * port->height()));
    const QPoint b(static_cast<int>(x2 * port->width()), static_cast<int>(y2 * port->height()));
    for (const QPoint& at : {a, b}) {
        SendMouse(port, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        SendMouse(port, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        SendMouse(port, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(view, &escape);
    QKeyEvent escapeUp(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(view, &escapeUp);
    return Step::Done;
}

SessionDriver::Step SessionDriver::StartProgram(const QStringList& arguments)
{
    if (!m_process) {
        m_process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The later start runs on its own, without this script.
        env.remove("QT_QPA_GENERIC_PLUGINS");
        m_process->setProcessEnvironment(env);
        m_process->setProcessChannelMode(QProcess::ForwardedChannels);
        m_process->start(QCoreApplication::applicationFilePath(), arguments);
        if (!m_process->waitForStarted(10000))
            Fail("the program does not start again");
        return Step::Wait;
    }
    if (m_process->state() != QProcess::NotRunning)
        return Step::Wait;
    const int code = m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode() : -1;
    m_process.reset();
    if (code != 0)
        Fail(QStringLiteral("the later start ended with %1").arg(code));
    return Step::Done;
}
