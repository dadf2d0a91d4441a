// The board view's edit commands: cut, copy and paste of items through the clipboard (the item
// text form, see platform/qt/ItemClipboard.h), delete, flip and rotate, and the numeric move with
// the coordinate dialog. The work on the selection is the input machine's.

#include "app/ViewEdit.h"

#include "app/BoardInput.h"
#include "app/ViewSurface.h"
#include "document/board/Board.h"
#include "document/select/Selection.h"
#include "model/items/ItemNumbers.h"
#include "model/services/ItemDialogs.h"
#include "platform/J.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "platform/qt/ItemClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QShortcut>
#include <QWidget>

#include <string>

namespace {

// Scoped override cursor: the constructor pushes the wait cursor and the destructor pops it, so
// the cursor comes back however the paste block is left. Copying is deleted so that one push is
// never popped twice.
class PasteWaitCursor
{
public:
    PasteWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~PasteWaitCursor() { QApplication::restoreOverrideCursor(); }
    PasteWaitCursor(const PasteWaitCursor&) = delete;
    PasteWaitCursor& operator=(const PasteWaitCursor&) = delete;
};

// True when the clipboard offers the item format or any plain text; a clipboard without mime data
// counts as empty. Only the enable rule uses this; OnEditPaste repeats the test itself because the
// shortcuts call it directly.
bool ClipboardHoldsText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && (data->hasFormat(QString::fromLatin1(platform::kItemMimeType)) || data->hasText());
}

// Every paste failure is shown this way: a warning box under the application caption.
void ReportPaste(const std::string& text)
{
    platform::MessageBox(text, platform::GetAppCaption(), MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

// The paste shortcuts exist from construction on; they are children of the view's widget and go
// with it.
ViewEdit::ViewEdit(ViewSurface& view, BoardInput& input, const Board& board, Selection& select)
    : view_(view), input_(input), board_(board), select_(select)
{
    SetUpEditKeys();
}

void ViewEdit::SetUpEditKeys()
{
    // The menu's paste (Ctrl+V) keeps the items' layers; so does Shift+Insert, while Ctrl+Shift+V
    // puts everything onto the current layer.
    QWidget& widget = view_.Widget();
    // WidgetWithChildrenShortcut makes both keys fire only while the focus is in the view or its
    // children.
    auto* insert = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert), &widget);
    insert->setContext(Qt::WidgetWithChildrenShortcut);
    // PasteKeepsLayers(true, true) is true, so Shift+Insert keeps layers even though it involves
    // Shift.
    QObject::connect(insert, &QShortcut::activated, &widget, [this] { OnEditPaste(true, true); });
    auto* current = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), &widget);
    current->setContext(Qt::WidgetWithChildrenShortcut);
    // PasteKeepsLayers(true, false) is false: everything goes onto the current layer.
    QObject::connect(current, &QShortcut::activated, &widget, [this] { OnEditPaste(true, false); });
}

bool ViewEdit::OnEditViewCommand(int id)
{
    // Shift is read when the command arrives. A menu paste with Shift held then puts items on the
    // current layer, and with rotate it turns the other way.
    const bool shift = (QApplication::keyboardModifiers() & Qt::ShiftModifier) != 0;
    switch (id) {
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
        OnEditCutCopy(id == ID_EDIT_CUT);
        return true;
    case ID_EDIT_PASTE:
        OnEditPaste(shift, false);
        return true;
    case ID_EDIT_DELETE:
        input_.DeleteSelection();
        return true;
    case ID_FLIP_X:
    case ID_FLIP_Y:
    case ID_ROTATE:
        OnFlipRotate(id, shift);
        return true;
    case ID_NUMERIC_MOVE:
        OnNumericMove();
        return true;
    default:
        return false;
    }
}

bool ViewEdit::OnUpdateEditViewCommand(int id, bool& enabled, bool& checked)
{
    // Checked is cleared for every id, handled or not; enabled is set only for the ids handled
    // here.
    checked = false;
    switch (id) {
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
    // Move, duplicate and attribute move share the cut/copy enable rule, although
    // OnEditViewCommand does not carry them out.
    case ID_EDIT_MOVE:
    case ID_EDIT_DUPLICATE:
    case ID_ATTR_MOVE:
        enabled = input_.CanEditSelection();
        return true;
    case ID_EDIT_DELETE:
        enabled = input_.CanDeleteSelection();
        return true;
    case ID_EDIT_PASTE:
        enabled = CanPaste();
        return true;
    case ID_FLIP_X:
    case ID_FLIP_Y:
    case ID_ROTATE:
    case ID_NUMERIC_MOVE:
        enabled = input_.CanFlipRotate();
        return true;
    default:
        return false;
    }
}

bool ViewEdit::CanPaste() const
{
    return input_.CanPaste() && ClipboardHoldsText();
}

void ViewEdit::OnEditCutCopy(bool cut)
{
    if (select_.IsSelectionEmpty())
        return;
    // Cut and copy work only from the resting move or copy base. During an attribute move a copy
    // is allowed but a cut is not.
    const int command = input_.m_nCommand;
    const bool allowed = command == board_input::kMoveBase || command == board_input::kCopyBase ||
                         (!cut && command == ID_ATTR_MOVE);
    if (!allowed)
        return;
    const std::string text = input_.SelectionText();
    platform::WriteItemClipboard(text);
    // The write is reported as done. With cut the selection is then removed; with copy it goes
    // back onto the board.
    input_.EndClipboardWrite(cut, true);
}

void ViewEdit::OnEditPaste(bool shift, bool fromShiftInsert)
{
    if (!input_.CanPaste())
        return;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || (!data->hasFormat(QString::fromLatin1(platform::kItemMimeType)) && !data->hasText()))
        return;
    // No text means the clipboard could not be read as item text, and the message says so.
    const std::optional<std::string> text = platform::ReadItemClipboard();
    if (!text) {
        ReportPaste(_J("クリップボードのテキストにはシフトJISで表せない文字があるため貼り付けできません"));
        return;
    }
    bool pasted = false;
    // Collects the kinds of items dropped for unusable numbers. A failed paste with any of them
    // names them; any other failure gets the generic message.
    ItemNumbers::LeftOut leftOut;
    {
        // The wait cursor covers only the paste, so it is gone before any message box appears.
        const PasteWaitCursor wait;
        pasted = input_.PasteText(*text, PasteKeepsLayers(shift, fromShiftInsert), &leftOut);
    }
    if (!pasted && leftOut.Any()) {
        ReportPaste(platform::Format(_J("クリップボードのデータには扱えない数値 (非数、無限大、範囲外) を持つ"
                                        "アイテムがあるため貼り付けできません。\n%s").c_str(),
                                     leftOut.Names().c_str()));
        return;
    }
    if (!pasted) {
        ReportPaste(_J("クリップボードのデータを読み込めません"));
        return;
    }
    // The pasted items hang on the cursor: it goes to their snapped centre.
    const CDPoint centre = input_.m_ptCentre;
    // The centre is in board units; the coordinate scale turns it into the cursor's units. For
    // example, (1.5, 2.25) at scale 100 gives (150, 225).
    const int scale = board_.GetCoordScale();
    view_.MoveCursorToPoint(
        CPoint(platform::TruncateToInt32(centre.x * scale), platform::TruncateToInt32(centre.y * scale)));
    // The input machine's cursor is put on the same point, so the next motion starts from the
    // centre. The status bar shows it too.
    input_.m_ptCursor = centre;
    view_.ShowStatusText(centre);
}

void ViewEdit::OnFlipRotate(int id, bool shift)
{
    input_.FlipRotate(id, shift);
}

void ViewEdit::OnNumericMove()
{
    // Without the dialog service, or when flip and rotate are not allowed, nothing happens.
    ItemDialogs* dialogs = GetItemDialogs();
    if (!dialogs || !input_.CanFlipRotate())
        return;
    PointInDialogData data;
    // The dialog is told whether a copy is floating, and it is given the current grid.
    data.copy = input_.m_nCommand == board_input::kCopying;
    data.grid = board_.GetGrid(-1);
    data.hasGrid = true;
    if (!dialogs->RunPointInDialog(data))
        return;
    // Carries the dialog's answers over: moveAction selects a relative move and count becomes the
    // name step.
    BoardInput::NumericMoveValues values;
    values.point = CDPoint(data.x, data.y);
    values.angleDeg = data.angleDeg;
    values.relative = data.moveAction;
    values.repeat = data.repeat;
    values.nameStep = data.count;
    values.scale = data.scale;
    input_.NumericMove(values);
}
