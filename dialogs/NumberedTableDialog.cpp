/*
 * Lays out the shared table dialog, two number fields with OK and Cancel above a grid, and then
 * drives the grid through callbacks into the column list the derived dialog gave. Each grid item
 * carries its row as its data word, and every callback goes through that word rather than the
 * item's position, so sorting by a header does not mix rows up. Cell text, formats, drop-down
 * choices and the end of an edit are all looked up by the column's sub-item id in m_columns.
 * AddNumbers and SetColumns must run before the dialog is first shown, because OnInitDialog builds
 * the columns and rows from what they stored.
 */
#include "dialogs/NumberedTableDialog.h"

#include "controls/GfxListCtrl.h"
#include "libui/SpinButton.h"
#include "platform/Numbers.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

CNumberedTableDialog::CNumberedTableDialog(int templateId, const QString& caption, int listId,
                                           QWidget* parent)
    : CTableDialog(templateId, caption, listId, 0, false, parent)
{
    // The grid keeps its distance to the dialog's edges as the dialog is resized.
    setSizeGripEnabled(true);
}

CNumberedTableDialog::~CNumberedTableDialog() = default;

void CNumberedTableDialog::AddNumbers(const char* group, const std::array<Number, 2>& numbers)
{
    CDialogBuilder& b = Builder();
    QGridLayout* frame = AddGroup(QString::fromUtf8(group), 0, 0);
    // The first number goes in frame columns 0 and 1 (label, field) and the second in columns 2
    // and 3.
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        Field& field = m_fields[i];
        field.number = numbers[i];
        const int column = static_cast<int>(2 * i);
        Put(frame, b.Label(QString::fromUtf8(field.number.label), -1, 0), 0, column);
        field.edit = AddIntField(frame, field.number.id, field.number.spinId, field.spin, 0, column + 1);
    }
    b.OkCancel(0, 1, Qt::Horizontal);
    // The grid below, spanning the frame, the buttons and the column between them.
    constexpr int GridRow = 1;
    // Row 0 holds the frame at column 0 and OK/Cancel at column 1; the grid fills row 1 across
    // three columns, and the stretch gives it all the extra height.
    b.Add(m_list->m_nCtrlId, m_list, GridRow, 0, 1, 3);
    Grid()->setRowStretch(GridRow, 1);
    connect(m_list, &CGfxListCtrl::cellRightClicked, this, [this](int item, int) { OnRightClick(item); });
    connect(m_list, &CGfxListCtrl::cellDoubleClicked, this, &CNumberedTableDialog::OnDoubleClick);
}

void CNumberedTableDialog::SetColumns(std::vector<Column> columns, std::vector<int> order, int rows,
                                      std::uint32_t formatColumns)
{
    m_columns = std::move(columns);
    m_order = std::move(order);
    m_rows = rows;
    m_formatColumns = formatColumns;
}

void CNumberedTableDialog::ShowHeld(int row, int id)
{
    // The rows may have been sorted by a header click: the row is found by its data word.
    for (int item = 0; item < m_list->GetItemCount(); ++item) {
        // Matched on the data word, not the position, since a header sort may have moved the row.
        if (m_list->GetItemData(item) != row)
            continue;
        for (int column = 0; column < m_list->GetColumnCount(); ++column)
            if (m_list->GetColumnSubItem(column) == id)
                m_list->ResetCellText(item, column, row);
    }
}

std::string CNumberedTableDialog::RowNumber(int row)
{
    return platform::Format("%3d", row + 1);
}

void CNumberedTableDialog::OnInitDialog()
{
    CGfxColumnManager* manager = m_list->CreateColumnManager();
    // A visible column is at least as wide as its caption and a three-digit number in the grid's
    // font, whose Japanese glyphs are wider than the widths were laid out for.
    const QFontMetrics metrics(m_list->font());
    // Example: if "000" measures 21 pixels, no visible column is narrower than 33; a column given
    // width 0 stays at 0 and so stays hidden.
    const int least = metrics.horizontalAdvance(QStringLiteral("000")) + 12;
    int total = 0;
    for (const Column& c : m_columns) {
        const QString caption = QString::fromUtf8(c.caption);
        const int width =
            c.width > 0 ? std::max({c.width, least, metrics.horizontalAdvance(caption) + 16}) : c.width;
        total += width;
        manager->AddColumn(c.id, platform::QStringToCp932(caption).value_or(""), "", c.format, width,
                           c.flags);
    }
    // The order holds one entry per column and is set before SetupColumns, so the grid is built in
    // that order.
    manager->SetColumnOrder(static_cast<int>(m_order.size()), m_order.data());
    m_list->ModifyGfxStyle(0, 0x0F);
    m_list->SetupColumns();
    for (int row = 0; row < m_rows; ++row)
        m_list->InsertItemData(row, row);
    m_list->SetRowHeight(17, false);
    m_list->m_dwFormatColumns = m_formatColumns;
    m_list->m_pfnCellText = [this](int, int column, std::intptr_t data, std::string& out) {
        out.clear();
        const int row = static_cast<int>(data);
        // The display column is turned into its sub-item id, so the text follows the column
        // wherever it was moved.
        const Column* c = FindColumn(m_list->GetColumnSubItem(column));
        if (c && c->text && row >= 0 && row < m_rows)
            out = c->text(row);
    };
    m_list->m_pfnCellRequest = [this](QWidget*, LXHDREX* request) {
        if (request->nCode == GFXREQ_FORMAT) {
            int handled = CellRequest(request);
            // The current row is drawn red over whatever format its column asked for, and it
            // counts as handled even when the column sets no font.
            if (static_cast<int>(request->lParam) == m_nCurrent) {
                request->cFormat |= GFXFMT_TEXTCOLOR;
                request->crText = RGB(255, 0, 0);
                handled = 1;
            }
            return handled;
        }
        return CellRequest(request);
    };
    // Room for every column, the frame on both sides and 24 extra pixels, so all columns fit
    // without scrolling.
    m_list->setMinimumSize(total + 2 * m_list->frameWidth() + 24, 300);

    for (const Field& field : m_fields)
        field.spin->SetRange(0, field.number.most);
    UpdateData(false);
}

bool CNumberedTableDialog::DoDataExchange(bool save)
{
    if (save)
        return std::all_of(m_fields.begin(), m_fields.end(), [](const Field& field) {
            return CheckIntRange(field.edit, field.number.least, field.number.most, *field.number.value);
        });
    for (const Field& field : m_fields)
        field.spin->SetPosition(*field.number.value);
    for (const Field& field : m_fields)
        field.edit->setText(QString::number(*field.number.value));
    return true;
}

const CNumberedTableDialog::Column* CNumberedTableDialog::FindColumn(int id) const
{
    const auto found =
        std::find_if(m_columns.begin(), m_columns.end(), [id](const Column& c) { return c.id == id; });
    return found != m_columns.end() ? &*found : nullptr;
}

int CNumberedTableDialog::CellRequest(LXHDREX* request)
{
    const int row = static_cast<int>(request->lParam);
    const Column* column = FindColumn(request->nSubItem);
    // Rows outside 0 to m_rows - 1 and unknown columns are left to the grid.
    if (row < 0 || row >= m_rows || !column)
        return 0;
    switch (request->nCode) {
    case GFXREQ_FORMAT:
        if (!column->font)
            return 0;
        request->font = column->font;
        request->cFormat |= GFXFMT_FONT;
        return 1;
    case GFXREQ_CHOICES:
        if (column->choices.empty() || !request->pChoices)
            return 0;
        // The column's entries are added after anything the grid already put in the list.
        request->pChoices->insert(request->pChoices->end(), column->choices.begin(), column->choices.end());
        return 1;
    case GFXREQ_ENDEDIT: {
        // With no edit function the edit keeps nothing and the cell shows the held value again.
        const bool shown = column->edit && column->edit(row, request->strText);
        // The other cells of the row may follow the edit.
        m_list->viewport()->update();
        return shown ? 1 : 0;
    }
    default:
        return 0;
    }
}

void CNumberedTableDialog::accept()
{
    // With a field out of range the dialog stays open and OnAccepted is not called.
    if (!UpdateData(true))
        return;
    OnAccepted();
    CTableDialog::accept();
}

void CNumberedTableDialog::MakeCurrent(int item)
{
    if (item < 0 || item >= m_list->GetItemCount())
        return;
    // The data word is stored, not the item index, so m_nCurrent still names the same row after a
    // sort.
    m_nCurrent = static_cast<int>(m_list->GetItemData(item));
    m_list->viewport()->update();
}

void CNumberedTableDialog::OnRightClick(int item)
{
    MakeCurrent(item);
}

void CNumberedTableDialog::OnDoubleClick(int item, int /*column*/)
{
    if (!(QApplication::keyboardModifiers() & Qt::ShiftModifier))
        return;
    // The focused row is made current rather than the clicked item.
    if (item >= 0)
        MakeCurrent(m_list->GetFocusedRow());
}
