#pragma once
// Drives the running program through a script of user steps, from inside its own process: menu
// entries found by their labels and triggered, file dialogs filled and accepted, lines drawn with
// the mouse on the active board view, and further starts of the program. Loaded into the program
// under test as a Qt generic plugin; never part of the program itself.
//
// Script lines (blank lines and lines starting with '#' are skipped):
//   boards N                   wait until N board windows are open
//   active NAME                wait until the active board window's title contains NAME
//   menu TOP/ITEM              trigger a menu entry (labels without "(&X)", "..." and shortcut)
//   file-dialog PATH           accept the open file dialog with PATH chosen
//   draw-line X1 Y1 X2 Y2      click two points (fractions of the view) and end the input
//   start ARGS...              start the program again with ARGS and wait for it to end with 0
//
// Every step has a time limit. A step that fails prints "driver: FAILED" and ends the process
// with code 2; every top-level window shown is logged as "driver: shown CLASS".

#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QStringList>

#include <memory>

class SessionDriver : public QObject
{
    Q_OBJECT

public:
    explicit SessionDriver(const QString& scriptPath);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Step
    {
        Done,
        Wait
    };
    void Start();
    void Tick();
    Step Run(const QStringList& words);
    [[noreturn]] void Fail(const QString& why);

    Step WaitForBoards(int count);
    Step WaitForActive(const QString& name);
    Step TriggerMenu(const QString& path);
    Step AcceptFileDialog(const QString& path);
    Step DrawLine(double x1, double y1, double x2, double y2);
    Step StartProgram(const QStringList& arguments);

    QStringList m_lines;
    int m_next = 0;
    QElapsedTimer m_stepTime;
    std::unique_ptr<QProcess> m_process;
};
