/*
 * Shows the nets of a NetManagerChoice in a graphics list and lets the user pick a drawing colour
 * for each net; only the colours go back to the caller. Run copies the caller's choice into
 * m_choice. The constructor lays out the list and buttons, and OnInitDialog builds the columns and
 * installs text and format callbacks that read m_choice by net index. A click in a colour cell
 * goes through OnCellClicked to ChooseColor, which stores the picked colour in m_choice.colours
 * and repaints. On OK, Run copies the colours back; on Cancel the caller's choice is left as it
 * was.
 */
#include "dialogs/DlgNetManager.h"

#include "controls/GfxListCtrl.h"
#include "dialogs/CustomColors.h"
#include "libui/Gripper.h"
#include "platform/J.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"

#include <QGridLayout>
#include <QPushButton>
#include <cstring>

CDlgNetManager::CDlgNetManager(QWidget* parent) : CItemDialog(IDD, QString::fromUtf8("ネット管理"), parent)
{
    CDialogBuilder& b = Builder();
    m_list = b.Add(IdList, new CGfxListCtrl(this), 0, 0, 5, 1);
    m_list->m_nCtrlId = IdList;
    m_list->setMinimumSize(420, 240);
    b.OkCancel(0, 1);
    // The Part's two list filters have no behaviour: shown, but not to be pressed.
    b.Button(IdAll, QString::fromUtf8("全て(&A)"), 2, 1)->setEnabled(false);
    b.Button(IdIncomplete, QString::fromUtf8("未完全(&I)"), 3, 1)->setEnabled(false);
    // Resizable: the grid keeps its distance to the four edges.
    Grid()->setSizeConstraint(QLayout::SetDefaultConstraint);
    // Extra height goes to row 4 and extra width to column 0, the list's column, so on a resize
    // the list grows and the buttons keep their size.
    Grid()->setRowStretch(4, 1);
    Grid()->setColumnStretch(0, 1);
    // The gripper is only constructed here; showEvent creates it once the dialog has its opening
    // size.
    m_gripper = new CGripper(this);
    connect(m_list, &CGfxListCtrl::cellClicked, this, &CDlgNetManager::OnCellClicked);
}

CDlgNetManager::~CDlgNetManager() = default;

void CDlgNetManager::OnInitDialog()
{
    CGfxColumnManager* columns = m_list->CreateColumnManager();
    // Column 0 is a zero-width leading column, and it also leads the display order below.
    columns->AddColumn(0, "", "", LVCFMT_LEFT, 0, 0x180);
    columns->AddColumn(ColumnName, _J("信号名"), "", LVCFMT_LEFT, 80, 0xA0);
    columns->AddColumn(ColumnKind, _J("種類"), "", LVCFMT_LEFT, 40, 0xA0);
    columns->AddColumn(ColumnLayer, _J("層"), "", LVCFMT_LEFT, 30, 0xB1);
    columns->AddColumn(ColumnColor, _J("色"), "", LVCFMT_CENTER, 30, 0x80);
    columns->AddColumn(ColumnNodes, _J("参照番号(端子番号)"), "", LVCFMT_LEFT, 230, 0x4);
    const int order[] = {0, ColumnName, ColumnKind, ColumnLayer, ColumnColor, ColumnNodes};
    // ColumnKind and ColumnLayer have no case in CellText, so their cells stay empty.
    columns->SetColumnOrder(static_cast<int>(std::size(order)), order);
    m_list->ModifyGfxStyle(0, 0x000F);
    m_list->SetupColumns();

    // A net without a colour of its own is shown white.
    m_choice.colours.resize(m_choice.nets.size(), 0xFFFFFF);
    for (int i = 0; i < static_cast<int>(m_choice.nets.size()); ++i)
        m_list->InsertItemData(i, i);
    m_list->SetRowHeight(17, false);
    for (const int id : order)
        m_list->m_dwFormatColumns |= GfxColumnBit(id);
    // GetColumnSubItem turns the display column into a column id, so CellText receives ids such as
    // ColumnColor rather than positions.
    m_list->m_pfnCellText = [this](int, int column, std::intptr_t data, std::string& out) {
        out = CellText(m_list->GetColumnSubItem(column), static_cast<int>(data));
    };
    m_list->m_pfnCellRequest = [this](QWidget*, LXHDREX* request) { return CellRequest(request); };
    m_list->setFocus();
}

// An index outside the nets gives an empty cell. A colour shows as six hex digits, e.g. 0xFFFFFF
// gives "FFFFFF". Nodes are joined as ref(pin), so U1/3 and R2/1 give "U1(3), R2(1)".
std::string CDlgNetManager::CellText(int column, int index) const
{
    if (index < 0 || index >= static_cast<int>(m_choice.nets.size()))
        return {};
    const NetManagerChoice::Net& net = m_choice.nets[static_cast<std::size_t>(index)];
    switch (column) {
    case ColumnName:
        return net.name;
    case ColumnColor:
        return index < static_cast<int>(m_choice.colours.size())
                   ? platform::Format(
                         "%06X", static_cast<unsigned>(m_choice.colours[static_cast<std::size_t>(index)]))
                   : std::string();
    case ColumnNodes: {
        std::string text;
        for (const auto& [ref, pin] : net.nodes)
            text += platform::Format("%s(%s), ", ref.c_str(), pin.c_str());
        // This cuts the trailing ", " after the last node. A net without nodes keeps an empty
        // text.
        if (text.size() >= 2)
            text.resize(text.size() - 2);
        return text;
    }
    default:
        return {};
    }
}

// Answers only format and end-edit requests. lParam is the net index that was stored as item data.
// A colour cell gets that net's colour as its background, and returning 1 tells the list the
// request was handled.
int CDlgNetManager::CellRequest(LXHDREX* request) const
{
    if (request->nCode != GFXREQ_FORMAT && request->nCode != GFXREQ_ENDEDIT)
        return 0;
    if (request->nSubItem == ColumnColor) {
        const auto index = static_cast<std::size_t>(request->lParam);
        if (index >= m_choice.colours.size())
            return 0;
        request->cFormat = GFXFMT_BKCOLOR;
        request->crBack = m_choice.colours[index];
        return 1;
    }
    // Edits elsewhere are taken and kept nowhere.
    return request->nCode == GFXREQ_ENDEDIT ? 1 : 0;
}

void CDlgNetManager::OnCellClicked(int item, int column)
{
    // The column is mapped to its id, because display positions can differ from ids.
    if (m_list->GetColumnSubItem(column) == ColumnColor)
        ChooseColor(item);
}

void CDlgNetManager::ChooseColor(int row)
{
    // A row outside the list, or one whose item data has no colour, does nothing.
    if (row < 0 || row >= m_list->GetItemCount())
        return;
    const auto index = static_cast<std::size_t>(m_list->GetItemData(row));
    if (index >= m_choice.colours.size())
        return;
    const std::optional<COLORREF> chosen = ChooseSolidColour(this, m_choice.colours[index]);
    // A cancelled colour dialog gives no value, and the old colour stays.
    if (!chosen)
        return;
    m_choice.colours[index] = *chosen;
    // The repaint makes CellRequest supply the new background for the cell.
    m_list->viewport()->update();
}

void CDlgNetManager::showEvent(QShowEvent* event)
{
    CItemDialog::showEvent(event);
    // Only the first show sets the size, so later shows keep the size the user gave the dialog.
    if (!m_sized) {
        // The size it opens with is the smallest it can be made.
        adjustSize();
        setMinimumSize(size());
        // The gripper is created only after the minimum size is fixed.
        m_gripper->Create(this);
        m_sized = true;
    }
}

void CDlgNetManager::resizeEvent(QResizeEvent* event)
{
    CItemDialog::resizeEvent(event);
    // On each resize the gripper works out the dialog's new size.
    m_gripper->CalcParentSize();
}

// The dialog works on a copy of the choice. On OK only the colours are written back, so the
// caller's nets never change, and on Cancel the result is false and choice is left untouched.
bool CDlgNetManager::Run(QWidget* parent, NetManagerChoice& choice)
{
    CDlgNetManager dialog(parent);
    dialog.m_choice = choice;
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    choice.colours = dialog.m_choice.colours;
    return true;
}
