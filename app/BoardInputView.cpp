// The board view's side of the input machine: Qt mouse, wheel and key events turned into button
// flags, client pixels and key codes, the input commands of the view, and the popup menus the
// machine asks for.

#include "app/BoardInputView.h"

#include "app/BoardInput.h"
#include "app/BoardInputWindow.h"
#include "app/CommandTable.h"
#include "app/ViewFrame.h"
#include "app/ViewZoom.h"
#include "document/layers/LayerState.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>

namespace {

// Qt key codes to the key codes the input machine and the key commands take.
int KeyCode(const QKeyEvent& event)
{
    // Letters and top-row digits keep Qt's code, which equals their ASCII character. Keypad digits
    // move to 0x60 onward, so keypad 5 gives 0x65 and top-row 5 gives 0x35. F-keys count from
    // 0x70, so F3 gives 0x72. Any key not listed gives 0, which KeyPress never sends to OnKeyDown.
    const int key = event.key();
    const bool keypad = (event.modifiers() & Qt::KeypadModifier) != 0;
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return keypad ? 0x60 + (key - Qt::Key_0) : key;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0x70 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Escape:
        return 0x1B;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 0x0D;
    case Qt::Key_Backspace:
        return 0x08;
    case Qt::Key_Tab:
        return 0x09;
    case Qt::Key_Space:
        return 0x20;
    case Qt::Key_PageUp:
        return 0x21;
    case Qt::Key_PageDown:
        return 0x22;
    case Qt::Key_End:
        return 0x23;
    case Qt::Key_Home:
        return 0x24;
    case Qt::Key_Left:
        return 0x25;
    case Qt::Key_Up:
        return 0x26;
    case Qt::Key_Right:
        return 0x27;
    case Qt::Key_Down:
        return 0x28;
    case Qt::Key_Insert:
        return 0x2D;
    case Qt::Key_Delete:
        return 0x2E;
    case Qt::Key_Menu:
        return 93;
    // Keypad operators get codes of their own. The same characters off the keypad give 0 here and
    // reach the machine only as characters, through OnChar in KeyPress.
    case Qt::Key_Asterisk:
        return keypad ? 0x6A : 0;
    case Qt::Key_Plus:
        return keypad ? 0x6B : 0;
    case Qt::Key_Minus:
        return keypad ? 0x6D : 0;
    case Qt::Key_Period:
        return keypad ? 0x6E : 0;
    case Qt::Key_Slash:
        return keypad ? 0x6F : 0;

    // Keyboard commands: Shift alone, the auto-pan key.
    case Qt::Key_Shift:
        return 0x10;
    case Qt::Key_ScrollLock:
        return 0x91;
    default:
        return 0;
    }
}

CPoint ToCPoint(QPointF p)
{
    // Floors rather than truncates, so -0.5 gives -1 and not 0, and a point just left of or above
    // the client area stays outside it.
    return CPoint(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
}

} // namespace

BoardInputView::BoardInputView(BoardInput& input, LayerState& layers, ViewZoom& zoom,
                               BoardInputWindow& window)
    : input_(input), layers_(layers), zoom_(zoom), window_(window)
{
}

// Alt and Meta have no flag.
int BoardInputView::ButtonFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    int flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= board_input::MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= board_input::MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= board_input::MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        flags |= board_input::MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= board_input::MK_CONTROL;
    return flags;
}

bool BoardInputView::OnInputViewCommand(int id)
{
    // The input commands form one contiguous id range, so every id between ID_INPUT_LINE and
    // ID_INPUT_CUTTER goes to OnInputCommand without being listed.
    if (id >= ID_INPUT_LINE && id <= ID_INPUT_CUTTER) {
        input_.OnInputCommand(id);
        return true;
    }
    switch (id) {
    case ID_CANCEL:
        input_.EndCommand();
        return true;
    case ID_EDIT_MOVE:
    case ID_EDIT_DUPLICATE:
    case ID_ATTR_MOVE:
        input_.OnEditMove(id);
        return true;
    case ID_SELECT_ALL:
        input_.OnSelectAll();
        return true;
    // The layer pattern belongs to the layer state, not to the input machine.
    case ID_LAYER_SAVE_RESTORE:
        layers_.OnLayerSaveRestore();
        return true;
    // False tells the caller the id is not one of the view's, so it can look elsewhere.
    default:
        return false;
    }
}

bool BoardInputView::OnUpdateInputViewCommand(int id, bool& enabled, bool& checked)
{
    // True means the id is the view's and enabled is set. Only the input commands let the machine
    // set checked; for the others it stays as the caller passed it.
    if (id >= ID_INPUT_LINE && id <= ID_INPUT_CUTTER) {
        input_.OnUpdateInputCommand(id, enabled, checked);
        return true;
    }
    if (id == ID_SELECT_ALL) {
        enabled = input_.CanSelectAll();
        return true;
    }
    if (id == ID_CANCEL) {
        // Cancel follows the flip and rotate rule: something of the command is selected.
        enabled = input_.CanFlipRotate();
        return true;
    }
    if (id == ID_LAYER_SAVE_RESTORE) {
        enabled = layers_.CanLayerSaveRestore();
        return true;
    }
    return false;
}

void BoardInputView::MousePress(QMouseEvent* event)
{
    // The flags describe the buttons held after the press, the pressed one included, while
    // event->button() picks the handler. Buttons other than these three are ignored but still
    // accepted.
    const int flags = ButtonFlags(event->buttons(), event->modifiers());
    const CPoint p = ToCPoint(event->position());
    switch (event->button()) {
    case Qt::LeftButton:
        input_.OnLButtonDown(flags, p);
        break;
    case Qt::RightButton:
        input_.OnRButtonDown(flags, p);
        break;
    case Qt::MiddleButton:
        input_.OnMButtonDown(flags, p);
        break;
    default:
        break;
    }
    // An accepted event is not passed on to the parent widget.
    event->accept();
}

void BoardInputView::MouseRelease(QMouseEvent* event)
{
    // The flags are those left after the release, as the machine expects.
    const int flags = ButtonFlags(event->buttons(), event->modifiers());
    const CPoint p = ToCPoint(event->position());
    switch (event->button()) {
    case Qt::LeftButton:
        input_.OnLButtonUp(flags, p);
        break;
    case Qt::RightButton:
        input_.OnRButtonUp(flags, p);
        break;
    case Qt::MiddleButton:
        input_.OnMButtonUp(flags, p);
        break;
    default:
        break;
    }
    event->accept();
}

// Qt sends a double click in place of the second press; its release still comes through
// MouseRelease, so the machine sees down, up, double click, up. A double click of any other button
// is swallowed.
void BoardInputView::MouseDoubleClick(QMouseEvent* event)
{
    // Qt's default would run the second click as a press too.
    if (event->button() == Qt::LeftButton)
        input_.OnLButtonDblClk(ButtonFlags(event->buttons(), event->modifiers()),
                               ToCPoint(event->position()));
    event->accept();
}

void BoardInputView::MouseMove(QMouseEvent* event)
{
    // The flags carry every button held, so a left drag arrives with MK_LBUTTON.
    input_.OnMouseMove(ButtonFlags(event->buttons(), event->modifiers()), ToCPoint(event->position()));
}

void BoardInputView::HandleWheel(QWheelEvent& event, QPoint local)
{
    const QPoint angle = event.angleDelta();
    // Some platforms turn Shift+wheel into a horizontal wheel.
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    // Small wheel steps pile up until a whole notch of 120: deltas 40, 40 and 50 make 130, send
    // 120 and keep 10. Division truncates toward zero, so -130 sends -120 and keeps -10.
    m_wheelRest += delta;
    const int whole = m_wheelRest / 120 * 120;
    // Accepted before the early return, so a partial notch does not scroll the parent either.
    event.accept();
    if (whole == 0)
        return;
    m_wheelRest -= whole;
    const CRect area = window_.ClientRect();
    // CRect right and bottom become a width and a height, which makes them exclusive in the QRect.
    const QRect client(area.left, area.top, area.right - area.left, area.bottom - area.top);
    const bool inside = client.contains(local);
    const int bar = window_.ScrollBarExtent();
    // Grown right and down by the scroll bar width, plus one pixel all round, so onBar holds only
    // in the strip outside the client area.
    const QRect grown = client.adjusted(-1, -1, bar + 1, bar + 1);
    const bool onBar = !inside && grown.contains(local);
    // A point beside the client area and no lower than its bottom is on the vertical bar; a lower
    // one is on the horizontal bar.
    const bool verticalBar = local.y() <= client.bottom();
    input_.OnMouseWheel(ButtonFlags(event.buttons(), event.modifiers()), whole, CPoint(local.x(), local.y()),
                        inside, onBar, verticalBar);
}

bool BoardInputView::KeyPress(QKeyEvent* event)
{
    const int key = KeyCode(*event);
    // F10 is matched on Qt's code alone, whatever the modifiers, so every F10 combination ends
    // here and reaches neither the shortcuts nor the machine.
    if (event->key() == Qt::Key_F10) {
        // F10 alone and Alt+F10 both save or restore the layer pattern, under the menu item's rule.
        bool enabled = false;
        bool checked = false;
        if (OnUpdateInputViewCommand(ID_LAYER_SAVE_RESTORE, enabled, checked) && enabled)
            window_.RunCommand(ID_LAYER_SAVE_RESTORE);
        event->accept();
        return true;
    }
    // Checked before the display keys, so a table shortcut on Home, End or Ctrl+PageDown would win
    // over them.
    if (const int command = FrameShortcutCommand(*event)) {
        // The main window's shortcuts run their command under its rule at the moment of the key,
        // never the plain letter's key.
        if (ViewFrame* frame = window_.GetFrame())
            frame->RunCommand(command);
        event->accept();
        return true;
    }
    // The display keys: Home and End show the display ranges, Ctrl+PageDown the whole board.
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // held leaves out the keypad modifier, so keypad Home and End count as plain. Home passes 1 to
    // ShowRange, End passes 2.
    if ((event->key() == Qt::Key_Home || event->key() == Qt::Key_End) && held == Qt::NoModifier) {
        zoom_.ShowRange(event->key() == Qt::Key_Home ? 1 : 2);
        event->accept();
        return true;
    }
    // Only Ctrl exactly: Ctrl+Shift+PageDown falls through to the machine as 0x22.
    if (event->key() == Qt::Key_PageDown && held == Qt::ControlModifier) {
        zoom_.OnZoomCommand(ID_ZOOM_WHOLE, held, true);
        event->accept();
        return true;
    }
    // Alt has no flag here, so Alt with a key reaches the machine like the plain key unless it is
    // a frame shortcut.
    int flags = 0;
    if (event->modifiers() & Qt::ShiftModifier)
        flags |= board_input::MK_SHIFT;
    if (event->modifiers() & Qt::ControlModifier)
        flags |= board_input::MK_CONTROL;
    if (event->isAutoRepeat())
        flags |= board_input::kAutoRepeat;
    // OnChar is written first in the or, so it runs even when OnKeyDown already took the key; a
    // letter can go to both. Keypad keys and text that is not a single ASCII character never reach
    // OnChar.
    bool taken = key != 0 && input_.OnKeyDown(key, flags);
    const QString text = event->text();
    if (!(event->modifiers() & Qt::KeypadModifier) && text.size() == 1 && text[0].unicode() < 0x80)
        taken = input_.OnChar(text[0].unicode(), false) || taken;
    if (taken) {
        event->accept();
        return true;
    }
    return false;
}

int BoardInputView::FrameShortcutCommand(const QKeyEvent& event)
{
    // Parsed once: every key the view gets is looked up here.
    static const std::vector<std::pair<int, QList<QKeySequence>>> shortcuts = [] {
        std::vector<std::pair<int, QList<QKeySequence>>> list;
        for (const CommandInfo& info : GetCommandTable())
            if (info.key[0] && !info.viewKey)
                list.emplace_back(info.id, QKeySequence::listFromString(QString::fromLatin1(info.key)));
        return list;
    }();
    const QKeySequence pressed(event.keyCombination());
    // The first matching entry, in table order, wins.
    for (const auto& [id, keys] : shortcuts)
        if (keys.contains(pressed))
            return id;
    // The external tools: Ctrl+F1 to Ctrl+F12.
    if (event.modifiers() == Qt::ControlModifier && event.key() >= Qt::Key_F1 && event.key() <= Qt::Key_F12)
        return ID_TOOL_FIRST + (event.key() - Qt::Key_F1);
    return 0;
}

namespace {

void AddItems(QMenu& menu, const std::vector<MenuItemDef>& items, const ViewPort::PopupChoice& choice)
{
    for (const MenuItemDef& item : items) {
        // Removal is checked first, so when 0 is among the removed ids, separators and any submenu
        // with id 0 are dropped. The cutter's choice below removes 0.
        if (std::find(choice.removed.begin(), choice.removed.end(), item.id) != choice.removed.end())
            continue;
        if (item.id == 0 && item.items.empty()) {
            menu.addSeparator();
            continue;
        }
        QString caption;
        // A caption of its own wins. Otherwise the command table's caption is used, and without
        // either the caption stays empty.
        if (item.caption)
            caption = QString::fromUtf8(item.caption);
        else if (const CommandInfo* info = FindCommand(item.id))
            caption = QString::fromUtf8(info->caption);
        if (!item.items.empty()) {
            QMenu* sub = menu.addMenu(caption);
            // The submenu is built with the same choice, so removals and the check apply inside it
            // too.
            AddItems(*sub, item.items, choice);
            continue;
        }
        QAction* action = menu.addAction(caption);
        action->setData(item.id);
        // Only the one id in choice.checked is made checkable and checked.
        if (item.id == choice.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        if (item.id == ID_INPUT_CUTTER && choice.cutterSubmenu) {
            // The cutter edits hang under the cutter entry.
            QMenu* sub = menu.addMenu(QStringLiteral("カッター編集"));
            // The nested choice is a fresh one: it removes only cancel, close cutter and
            // separators, and uses the first entry of its layout.
            ViewPort::PopupChoice cutter;
            cutter.removed = {ID_CANCEL, ID_CLOSE_CUTTER, 0};
            const std::vector<MenuItemDef> layout = GetMenuLayout(197);
            if (!layout.empty())
                AddItems(*sub, layout.front().items, cutter);
        }
    }
}

} // namespace

void BoardInputView::ShowPopup(CPoint device, const ViewPort::PopupChoice& choice)
{
    const std::vector<MenuItemDef> layout = GetMenuLayout(choice.menuId);
    // An empty layout shows no menu. Only the first entry's items are used.
    if (layout.empty())
        return;
    QMenu menu(&window_.Widget());
    AddItems(menu, layout.front().items, choice);
    // In the main window an item follows its command's update rule and runs the command as the
    // menu bar does, the document's commands included; a bare view runs only its own.
    ViewFrame* frame = window_.GetFrame();
    const bool framed = frame && frame->PreparePopup(menu);
    const int id = window_.ExecPopupAt(menu, device);
    // 0 means nothing was chosen. The same id is run by the frame when it prepared the menu, and
    // by the view otherwise.
    if (id == 0)
        return;
    if (framed)
        frame->RunCommand(id);
    else
        window_.RunCommand(id);
}
