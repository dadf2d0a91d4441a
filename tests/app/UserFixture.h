#pragma once
// The program driven as a user drives it: menu items chosen by their labels from the menu bar,
// modal dialogs and pop-up menus answered once they show, keys typed into whatever has the focus,
// the mouse and the wheel on the board view, and what the view shows grabbed as a picture.

#include "app/ChildFrame.h"
#include "app/VELTAView.h"
#include "dialogs/DlgNewFile.h"
#include "document/select/Selection.h"
#include "libui/DialogBuilder.h"
#include "model/geometry/DPoint.h"
#include "model/geometry/DRect.h"
#include "platform/Types.h"
#include "tests/app/AppFixture.h"
#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <filesystem>
#include <functional>
#include <string>

namespace apptest {

class UserFixture : public AppCommandFixture
{
protected:
    // A menu's label without its mnemonic and shortcut: "ビア(&V)\tV" is "ビア".
    static QString Label(const QAction* action)
    {
        QString text = action->text();
        text = text.left(text.indexOf(QLatin1Char('\t')) < 0 ? text.size() : text.indexOf(QLatin1Char('\t')));
        static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)|&"));
        return text.remove(mnemonic).trimmed();
    }
    // The items of a menu-bar menu, with the menu's states and lists brought up to date as opening
    // it does; empty when there is no such menu.
    QList<QAction*> MenuItems(const QString& menuLabel)
    {
        for (QAction* top : frame->menuBar()->actions()) {
            if (Label(top) != menuLabel || !top->menu())
                continue;
            emit top->menu()->aboutToShow();
            return top->menu()->actions();
        }
        return {};
    }
    // The item of a menu-bar menu by their labels; null when there is none.
    QAction* MenuItem(const QString& menuLabel, const QString& itemLabel)
    {
        for (QAction* item : MenuItems(menuLabel))
            if (Label(item) == itemLabel)
                return item;
        return nullptr;
    }
    // Chooses a menu item as a user does: false when it is missing or disabled.
    bool Choose(const char* menuLabel, const char* itemLabel)
    {
        return Choose(MenuItem(QString::fromUtf8(menuLabel), QString::fromUtf8(itemLabel)));
    }
    // Chooses an item of a submenu of a menu-bar menu by the three labels.
    bool Choose(const char* menuLabel, const char* subLabel, const char* itemLabel)
    {
        QAction* sub = MenuItem(QString::fromUtf8(menuLabel), QString::fromUtf8(subLabel));
        if (!sub || !sub->menu())
            return false;
        emit sub->menu()->aboutToShow();
        for (QAction* item : sub->menu()->actions())
            if (Label(item) == QString::fromUtf8(itemLabel))
                return Choose(item);
        return false;
    }
    bool Choose(QAction* item)
    {
        if (!item || !item->isEnabled())
            return false;
        item->trigger();
        QApplication::processEvents();
        return true;
    }
    // Runs steps on the next modal dialog once it is shown (closed afterwards when the steps left
    // it open), however many events pass before it opens.
    void WhenDialog(std::function<void(QDialog*)> steps, QDialog* besides = nullptr)
    {
        opened = false;
        auto* poll = new QTimer(frame);
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, frame, [this, poll, steps, besides] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || dialog == besides)
                return;
            poll->stop();
            poll->deleteLater();
            opened = true;
            steps(dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        poll->start();
    }
    // Chooses an item of the next pop-up menu by its label, as a user does with the keys.
    void WhenPopup(const char* label)
    {
        popped = false;
        auto* poll = new QTimer(frame);
        poll->setInterval(5);
        const QString wanted = QString::fromUtf8(label);
        QObject::connect(poll, &QTimer::timeout, frame, [this, poll, wanted] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            for (QAction* action : menu->actions()) {
                if (Label(action) == wanted && action->isEnabled()) {
                    popped = true;
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            }
            menu->close();
        });
        poll->start();
    }
    // The main window shown at a working size and active, as the window manager leaves it.
    void ShowActiveFrame()
    {
        frame->resize(1000, 750);
        frame->show();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    }
    // A file chooser: its name field filled with the path, Return.
    static void ChooseFile(QDialog* chooser, const std::filesystem::path& path)
    {
        auto* name = chooser->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setFocus();
        name->setText(QString::fromStdString(path.string()));
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_FALSE(chooser->isVisible()) << "the chooser did not take " << path;
    }
    // A page of the environment settings sheet, its tab clicked; the page, or null when the sheet
    // has no such tab.
    static QWidget* ShowPage(QDialog* sheet, const char* caption)
    {
        auto* tabs = sheet->findChild<QTabWidget*>();
        if (!tabs)
            return nullptr;
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) != QString::fromUtf8(caption))
                continue;
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier,
                              tabs->tabBar()->tabRect(i).center());
            return tabs->currentIndex() == i ? tabs->currentWidget() : nullptr;
        }
        return nullptr;
    }
    // ツール > 環境設定, its part file page: a new library named through the page's chooser,
    // made and registered at OK.
    void AddNewLibrary(const std::filesystem::path& library)
    {
        std::filesystem::create_directories(library.parent_path());
        bool chosen = false;
        bool listed = false;
        WhenDialog([&](QDialog* sheet) {
            ASSERT_NE(ShowPage(sheet, "部品ファイル"), nullptr);
            WhenDialog([&](QDialog* chooser) { ChooseFile(chooser, library); }, sheet);
            auto* add = sheet->findChild<QAbstractButton*>("1171"); // 追加, on a page of the sheet
            ASSERT_NE(add, nullptr);
            QTest::mouseClick(add, Qt::LeftButton, Qt::NoModifier, QPoint(8, add->height() / 2));
            chosen = opened;
            auto* list = sheet->findChild<QListWidget*>("1170");
            ASSERT_NE(list, nullptr);
            listed = list->count() == 1 && list->item(0)->text() == QString::fromStdString(library.string());
            Click(sheet, CDialogBuilder::IdOk);
        });
        ASSERT_TRUE(Choose("ツール", "環境設定..."));
        EXPECT_TRUE(chosen);
        EXPECT_TRUE(listed);
        EXPECT_TRUE(std::filesystem::exists(library));
    }
    // Picks an entry of a drop-down list as a user does: the list opened with a click, walked with
    // the arrow keys, taken with Return.
    static void PickInList(QComboBox* combo, int at)
    {
        ASSERT_NE(combo, nullptr);
        ASSERT_GE(at, 0) << "not in the list";
        QTest::mouseClick(combo, Qt::LeftButton);
        ASSERT_EQ(QApplication::activePopupWidget(), combo->view()->window()) << "the list did not drop down";
        QAbstractItemView* list = combo->view();
        for (int step = 0; step < combo->count() && list->currentIndex().row() != at; ++step)
            QTest::keyClick(list, at > list->currentIndex().row() ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Return);
    }
    // A key typed on the keyboard: it goes to the widget that has the focus once the events
    // waiting have been handled (twice: a window closed gives the focus back with an event, and
    // the activation of the main window that this asks for is one more).
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QApplication::processEvents();
        QApplication::processEvents();
        QWidget* target = QApplication::focusWidget();
        if (!target) {
            ADD_FAILURE() << "no widget has the focus for key " << key;
            return;
        }
        QTest::keyClick(target, key, mods);
    }

    // --- the board view ---

    CVELTADoc* Doc() const { return frame->ActiveDocument(); }
    CVELTAView* View() const { return frame->ActiveChild() ? frame->ActiveChild()->GetView() : nullptr; }
    QPoint At(const CDPoint& p) const
    {
        const CPoint device = View()->BoardToDevice(p);
        return QPoint(device.x, device.y);
    }
    // Where the view shows a board rectangle.
    QRect OnScreen(const CDRect& r) const
    {
        return QRect(At(CDPoint(r.left, r.top)), At(CDPoint(r.right, r.bottom))).normalized();
    }
    void Move(const CDPoint& p) { QTest::mouseMove(View()->viewport(), At(p)); }
    void ClickAt(const CDPoint& p, Qt::MouseButton button = Qt::LeftButton,
                 Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Move(p);
        QTest::mouseClick(View()->viewport(), button, mods, At(p));
    }
    // Ctrl held and the wheel turned forward `notches` times over a board point: the view zooms in
    // about it.
    void ZoomInAt(const CDPoint& at, int notches)
    {
        for (int notch = 0; notch < notches; ++notch) {
            QWheelEvent wheel(QPointF(At(at)), QPointF(View()->viewport()->mapToGlobal(At(at))), QPoint(),
                              QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(View()->viewport(), &wheel);
        }
        QApplication::processEvents();
    }
    // What the view shows now.
    QImage Grab() const
    {
        View()->viewport()->repaint();
        return View()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    static QRgb Rgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

    // Types into a field as a user does: clicked, what it held selected, typed over.
    static void TypeInto(QLineEdit* field, const char* text)
    {
        ASSERT_NE(field, nullptr);
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        QTest::keyClicks(field, QString::fromUtf8(text));
    }
    // Chooses a layer in the tool bar's layer combo.
    void ChooseLayer(int layer)
    {
        QComboBox* combo = frame->LayerCombo();
        ASSERT_TRUE(combo->isEnabled());
        PickInList(combo, combo->findData(layer));
        ASSERT_EQ(Doc()->GetBoard().GetCurrentLayer(), layer);
    }
    // ﾌｧｲﾙ > 新規作成: a board of a new project folder on the master settings.
    void StartANewBoard(const char* project)
    {
        WhenDialog([project](QDialog* d) {
            auto* name = FindControl<QComboBox>(d, CDlgNewFile::IdProject);
            ASSERT_NE(name, nullptr);
            TypeInto(name->lineEdit(), project);
            EXPECT_EQ(FindControl<QComboBox>(d, CDlgNewFile::IdList)->currentText(), "velta.bpf");
            Click(d, CDialogBuilder::IdOk);
        });
        ASSERT_TRUE(Choose("ﾌｧｲﾙ", "新規作成"));
        ASSERT_TRUE(opened);
        ASSERT_NE(View(), nullptr);
    }

    // --- a board file on the window ---

    // The board file opened in the program, the main window made active again and the board's
    // view shown.
    void OpenBoardWindow(const std::filesystem::path& file)
    {
        ASSERT_NE(app->OpenDocumentFile(Cp(file)), nullptr);
        QApplication::processEvents();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        ASSERT_NE(View(), nullptr);
    }
    // Ctrl+S with nothing selected: the bytes of the board as the window holds it now, saved to
    // its file. Whatever the last edit left waiting is handled first.
    std::string SaveWithKeys(const std::filesystem::path& file)
    {
        QApplication::processEvents();
        EXPECT_TRUE(Doc()->Select().IsSelectionEmpty());
        Key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(Doc()->IsModified());
        return testing_support::FileBytes(file);
    }

    bool popped = false;
};

// The installed program started from a fresh profile, its main window shown and active.
class InstalledUserFixture : public UserFixture
{
protected:
    void SetUp() override
    {
        UserFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(AsInstalled());
        Start();
        ShowActiveFrame();
    }

    void TearDown() override
    {
        UserFixture::TearDown();
        LeaveInstalled();
    }
};

} // namespace apptest
