/*
 * Runs the hole-diameter data dialog. Run copies a HoleDataChoice into the members, and
 * OnInitDialog sets up the numeric fields, the two layer combos and the grid, then asks the bound
 * callable for the hole kinds of the target layers. FillRows turns those kinds into grid rows and
 * carries over each symbol from the first saved entry of the same kind. The grid reads its text
 * through CellText and stores symbol edits through OnCellRequest. Choosing layers re-asks for the
 * kinds, and toggling the error check only adds or removes the error-code row. accept validates
 * every field before closing, and Run then writes the settings and the rows back into the choice.
 */
#include "dialogs/DlgHoleData.h"

#include "controls/GfxListCtrl.h"
#include "controls/WidestItemWidth.h"
#include "document/NumberText.h"
#include "document/settings/SettingSections.h"
#include "libui/DlgLayerSel.h"
#include "libui/NumEdit.h"
#include "libui/NumSpinCtrl.h"
#include "platform/J.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "platform/qt/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <cmath>

namespace {

// Hole rows carry their index into m_rows as item data, while the error-code row carries -1.
// CellText and OnCellRequest tell the two kinds of row apart by this value alone.
constexpr int kErrorRow = -1; // row data of the error-code row

// Two kinds match when their flags are equal and each size differs by at most 1e-6, so sizes that
// differ only by floating-point rounding still match. Hits and symbol are not compared.
bool SameKind(const CDlgHoleData::HoleKind& a, const CDlgHoleData::HoleKind& b)
{
    return a.flags == b.flags && std::fabs(a.size1 - b.size1) <= 1e-6 &&
           std::fabs(a.size2 - b.size2) <= 1e-6 && std::fabs(a.radius - b.radius) <= 1e-6;
}

// A height read at OK: exactly 0 passes, anything else must lie in the range.
bool ReadHeight(CNumEdit* edit, double& value)
{
    // Parsing with the ok flag separates a real zero from bad text. "0" and "0.00" give 0.0 with
    // ok set and are accepted even though 0 lies below 0.6. "abc" also gives 0.0, but with ok
    // false, so it falls through to the range check.
    bool ok = false;
    if (edit->text().trimmed().toDouble(&ok) == 0.0 && ok) {
        value = 0.0;
        return true;
    }
    // Any other text goes to the range check of 0.6 to 30, the same range OnInitDialog gives the
    // two height spins.
    return CheckNumberRange(edit, 0.6, 30.0, value);
}

// The edit's own form for a value in its range; a value outside it is shown as it is.
void ShowValue(CNumEdit* edit, double value)
{
    if (!edit->SetValue(value))
        edit->setText(platform::Cp932ToQString(FormatNumber(value)));
}

} // namespace

// The layout is the layer list with its select button in row 0, the symbol group in row 1, the
// table group in row 2, the grid in row 3 and the error check in row 4. Each m_spins slot is
// filled in the same order as the edits, values and ranges arrays in OnInitDialog (symbol height,
// angle, X, Y, then table height, X, Y), so reordering one list means reordering all of them.
CDlgHoleData::CDlgHoleData(LayerSource& layerSource, QWidget* parent)
    : CTableDialog(IDD, QString::fromUtf8("ホール径データ作成"), IdList, 0, false, parent),
      m_layerSource(layerSource)
{
    CDialogBuilder& b = Builder();
    b.Label(QString::fromUtf8("対象穴レイヤリスト"), 0, 0);
    m_layerText = b.Add(IdLayers, new QLineEdit(this), 0, 1);
    // The target layers change only through the layer button, so the text field is read-only and
    // never takes focus.
    m_layerText->setReadOnly(true);
    m_layerText->setFocusPolicy(Qt::NoFocus);
    b.Button(IdLayerButton, QString::fromUtf8("レイヤ選択(&L)"), 0, 2);

    QGridLayout* symbols = AddGroup(QString::fromUtf8("記号"), 1, 0, 1, 3);
    Put(symbols, b.Label(QString::fromUtf8("レイヤ(&A)"), -1, 0), 0, 0);
    m_symbolLayer = Put(symbols, b.Add(IdSymbolLayer, new QComboBox(this), -1, 0), 0, 1, 1, 3);
    Put(symbols, b.Label(QString::fromUtf8("高さ(&H)"), -1, 0), 1, 0);
    m_symbolHeight = AddNumField(symbols, IdSymbolHeight, IdSymbolHeightSpin, m_spins[0], 1, 1);
    Put(symbols, b.Label(QString::fromUtf8("角度(&G)"), -1, 0), 1, 2);
    m_symbolAngle = AddNumField(symbols, IdSymbolAngle, IdSymbolAngleSpin, m_spins[1], 1, 3);
    Put(symbols, b.Label(QStringLiteral("&X"), -1, 0), 2, 0);
    m_symbolX = AddNumField(symbols, IdSymbolX, IdSymbolXSpin, m_spins[2], 2, 1);
    Put(symbols, b.Label(QStringLiteral("&Y"), -1, 0), 2, 2);
    m_symbolY = AddNumField(symbols, IdSymbolY, IdSymbolYSpin, m_spins[3], 2, 3);

    QGridLayout* table = AddGroup(QString::fromUtf8("表"), 2, 0, 1, 3);
    Put(table, b.Label(QString::fromUtf8("レイヤ(&R)"), -1, 0), 0, 0);
    m_tableLayer = Put(table, b.Add(IdTableLayer, new QComboBox(this), -1, 0), 0, 1, 1, 3);
    Put(table, b.Label(QString::fromUtf8("高さ(&Z)"), -1, 0), 1, 0);
    m_tableHeight = AddNumField(table, IdTableHeight, IdTableHeightSpin, m_spins[4], 1, 1);
    Put(table, b.Label(QStringLiteral("X"), -1, 0), 2, 0);
    m_tableX = AddNumField(table, IdTableX, IdTableXSpin, m_spins[5], 2, 1);
    Put(table, b.Label(QStringLiteral("Y"), -1, 0), 2, 2);
    m_tableY = AddNumField(table, IdTableY, IdTableYSpin, m_spins[6], 2, 3);

    // The grid spans all three columns and its item data decides which row kind each line is.
    b.Add(IdList, m_list, 3, 0, 1, 3);
    m_list->setMinimumSize(260, 200);
    m_errorCheck = b.Check(IdErrorCheck, QString::fromUtf8("エラーチェック(&E)"), 4, 0);
    QGridLayout* check = new QGridLayout;
    Grid()->addLayout(check, 4, 1, 1, 2);
    Put(check, b.Label(QString::fromUtf8("距離(&C)"), -1, 0), 0, 0);
    m_distance = Put(check, b.Add(IdDistance, new CNumEdit(this), -1, 0), 0, 1);
    NoInputMethod(m_distance);
    m_distance->setFixedWidth(60);
    Put(check, b.Label(QStringLiteral("mm"), -1, 0), 0, 2);
    Put(check, b.Label(QString::fromUtf8("合計"), -1, 0), 0, 3);
    // Shows m_nTotal, the sum of hit counts over the kinds that FillRows placed. It is written by
    // DoDataExchange and OnLayerButton.
    m_total = Put(check, b.Add(IdTotal, new QLineEdit(this), -1, 0), 0, 4);
    m_total->setReadOnly(true);
    m_total->setFocusPolicy(Qt::NoFocus);
    m_total->setFixedWidth(60);
    m_total->setAlignment(Qt::AlignRight);
    b.OkCancel(0, 3);
    // Only the label changes; the button keeps the OK id, so pressing it still runs accept.
    FindControl<QPushButton>(this, CDialogBuilder::IdOk)->setText(QString::fromUtf8("作成(&M)"));

    connect(FindControl<QPushButton>(this, IdLayerButton), &QPushButton::clicked, this,
            &CDlgHoleData::OnLayerButton);
    // clicked fires only on user action and not on setChecked, so DoDataExchange can set the box
    // without re-entering OnErrorCheck.
    connect(m_errorCheck, &QCheckBox::clicked, this, &CDlgHoleData::OnErrorCheck);
}

// Each flagged layer adds its 1-based number and a comma, and the last comma is cut. Example:
// entries 0 and 4 set gives " 1, 5". With no layer set the text is empty.
std::string CDlgHoleData::LayerListText(const std::array<int, kLayers>& layers)
{
    std::string text;
    for (int i = 0; i < kLayers; ++i)
        if (layers[static_cast<std::size_t>(i)])
            text += platform::Format(" %d,", i + 1);
    if (!text.empty())
        text.pop_back();
    return text;
}

std::string CDlgHoleData::SizeText(const HoleKind& kind)
{
    // The high nibble picks the shape, and bit 0 (plating) is masked off so TH and NTH kinds
    // format alike. A slot shows φ, then size1 x size2. A rectangle adds the corner radius in
    // parentheses. Any other value, such as 0x00 or 0x30, shows size1 alone.
    switch (kind.flags & 0xF0) {
    case 0x10:
        return _J("φ") + FormatNumber(kind.size1) + "x" + FormatNumber(kind.size2);
    case 0x20:
        return FormatNumber(kind.size1) + "x" + FormatNumber(kind.size2) + "(" + FormatNumber(kind.radius) +
               ")";
    default:
        return FormatNumber(kind.size1);
    }
}

// Each entry's data is the 0-based layer and its label the 1-based number with the name. The table
// list starts with a no-output entry whose data is -1. A negative selection looks up that entry
// when it exists. If the lookup fails, index 0 is used, so the combo is never left empty-selected
// while it has entries. Example: selected 5 missing from the names selects the first entry and
// reports layer 6.
void CDlgHoleData::FillLayerList(QComboBox* combo, bool withNone, int selected)
{
    combo->clear();
    if (withNone)
        combo->addItem(platform::Cp932ToQString(_J("--- 表出力なし")), -1);
    for (const auto& [layer, name] : m_layerNames)
        combo->addItem(platform::Cp932ToQString(platform::Format("%3d %s", layer + 1, name.c_str())), layer);
    const int at = combo->findData(withNone && selected < 0 ? -1 : selected);
    combo->setCurrentIndex(std::max(at, 0));
    // Widens the drop-down so the longest layer name fits, while the combo itself keeps its layout
    // width.
    combo->view()->setMinimumWidth(GetWidestItemWidth(*combo));
    // A layer the settings name but the list does not offer (a wiring or part layer, or no layer
    // at all) is replaced by the first entry: the user is told, and sees what is used instead.
    if (at < 0 && combo->count() > 0) {
        // The conversion to CP932 can fail. The message then names an empty entry rather than
        // stopping.
        const std::string instead = platform::QStringToCp932(combo->currentText()).value_or(std::string());
        AfxMessageBox(
            platform::Format(withNone ? _J("表出力先のレイヤ %d は選べません。「%s」にしました").c_str()
                                      : _J("記号出力先のレイヤ %d は選べません。「%s」にしました").c_str(),
                             selected + 1, instead.c_str()),
            MB_OK | MB_ICONEXCLAMATION);
    }
}

void CDlgHoleData::OnInitDialog()
{
    struct Range
    {
        double minimum, maximum, step;
    };
    // Heights run from 0.6 to 30 in steps of 0.2, the angle from -180 to 360 in steps of 10, and
    // positions from -200 to 400 in steps of 0.5. ReadPlacement checks the same bounds at OK.
    const Range ranges[7] = {{0.6, 30.0, 0.2},     {-180.0, 360.0, 10.0}, {-200.0, 400.0, 0.5},
                             {-200.0, 400.0, 0.5}, {0.6, 30.0, 0.2},      {-200.0, 400.0, 0.5},
                             {-200.0, 400.0, 0.5}};
    CNumEdit* edits[7] = {m_symbolHeight, m_symbolAngle, m_symbolX, m_symbolY,
                          m_tableHeight,  m_tableX,      m_tableY};
    const double values[7] = {m_dSymbolHeight, m_dSymbolAngle, m_dSymbolX, m_dSymbolY,
                              m_dTableHeight,  m_dTableX,      m_dTableY};
    for (int i = 0; i < 7; ++i) {
        m_spins[i]->SetRange(ranges[i].minimum, ranges[i].maximum);
        m_spins[i]->SetStep(ranges[i].step);
        // Shown as handed in: a value outside the range is refused at OK, not replaced silently.
        ShowValue(edits[i], values[i]);
    }
    // The distance has no spin. Its 0 to 10 range matches the check in accept.
    m_distance->SetRange(0.0, 10.0);
    ShowValue(m_distance, m_dCheckDistance);
    m_strLayers = LayerListText(m_layers);
    // The symbol list has no no-output entry, so a symbol layer is always chosen while any layer
    // is listed. The table list may choose none.
    FillLayerList(m_symbolLayer, false, m_nSymbolLayer);
    FillLayerList(m_tableLayer, true, m_nTableLayer);

    CGfxColumnManager* columns = m_list->CreateColumnManager();
    // Column 0 has zero width, so the visible row starts at the size column. Only the symbol
    // column is given the text-edit flag.
    columns->AddColumn(0, "", "", LVCFMT_LEFT, 0, 0x180);
    columns->AddColumn(ColSize, _J("径/高x幅(隅)"), "", LVCFMT_RIGHT, 80, 0);
    columns->AddColumn(ColPlating, _J("種類"), "", LVCFMT_LEFT, 40, 0);
    columns->AddColumn(ColSymbol, _J("記号"), "", LVCFMT_RIGHT, 40, GFXCOL_TEXTEDIT);
    columns->AddColumn(ColCount, _J("数"), "", LVCFMT_RIGHT, 40, 0);
    const int order[] = {0, ColSize, ColPlating, ColSymbol, ColCount};
    columns->SetColumnOrder(5, order);
    m_list->ModifyGfxStyle(0, 0x06);
    m_list->SetupColumns();
    m_list->SetRowHeight(17, false);
    // The view column is mapped to its column id before CellText, so CellText works even if the
    // user reorders the columns.
    m_list->m_pfnCellText = [this](int, int column, std::intptr_t data, std::string& out) {
        CellText(m_list->GetColumnSubItem(column), static_cast<int>(data), out);
    };
    m_list->m_pfnCellRequest = [this](QWidget*, LXHDREX* request) { return OnCellRequest(request); };
    // Must run before UpdateData(false), because the load path calls FillRows, which reads m_kinds
    // and m_nKinds.
    AskHoleKinds();
    UpdateData(false);
}

void CDlgHoleData::AskHoleKinds()
{
    // Without a bound callable the kind list is empty, and accept then refuses OK. Kinds past
    // kRows are dropped because m_rows has only kRows entries.
    m_kinds = m_holeKinds ? m_holeKinds(m_layers, kAllKinds) : std::vector<tagTCODE>();
    if (m_kinds.size() > static_cast<std::size_t>(kRows))
        m_kinds.resize(kRows);
    m_nKinds = static_cast<int>(m_kinds.size());
}

void CDlgHoleData::FillRows()
{
    m_nTotal = 0;
    // Rows at or past m_nKinds only get hits set to 0, which is what makes CellText leave them
    // blank. Their other fields keep old values.
    for (int i = 0; i < kRows; ++i) {
        HoleKind& row = m_rows[static_cast<std::size_t>(i)];
        if (i >= m_nKinds) {
            row.hits = 0;
            continue;
        }
        const tagTCODE& code = m_kinds[static_cast<std::size_t>(i)];
        row.flags = code.holeType;
        row.size1 = code.diameter;
        row.size2 = code.width;
        row.radius = code.radius;
        row.hits = code.hitCount;
        m_nTotal += code.hitCount;
        // A symbol typed into the grid lives only in m_rows. This refill replaces it with the
        // matching saved symbol, or clears it when no saved entry matches.
        row.symbol.clear();
        for (int s = 0; s < m_nKinds; ++s) {
            const HoleKind& saved = m_saved[static_cast<std::size_t>(s)];
            if (SameKind(saved, row)) {
                row.symbol = saved.symbol;
                break;
            }
        }
    }
    RefillGrid();
}

void CDlgHoleData::RefillGrid()
{
    // The hole rows get data 0 to m_nKinds-1, and the error row comes last only while the check is
    // on. Example: 3 kinds with the check on gives items 0, 1, 2 and one -1 row.
    m_list->DeleteAllItems();
    for (int i = 0; i < m_nKinds; ++i)
        m_list->InsertItemData(i, i);
    if (m_bErrorCheck)
        m_list->InsertItemData(m_nKinds, kErrorRow);
    FitColumns(true);
    m_list->viewport()->update();
}

bool CDlgHoleData::DoDataExchange(bool save)
{
    // Saving reads only the check box. The numeric fields and combos are read by ReadPlacement and
    // accept.
    if (save) {
        m_bErrorCheck = m_errorCheck->isChecked() ? 1 : 0;
        return true;
    }
    // Loading rebuilds every row from m_kinds, so each UpdateData(false) re-applies the saved
    // symbols.
    FillRows();
    m_layerText->setText(platform::Cp932ToQString(m_strLayers));
    m_errorCheck->setChecked(m_bErrorCheck != 0);
    m_total->setText(QString::number(m_nTotal));
    m_distance->setEnabled(m_bErrorCheck != 0);
    return true;
}

void CDlgHoleData::CellText(int column, int row, std::string& out) const
{
    out.clear();
    if (row == kErrorRow) {
        switch (column) {
        case ColSize:
            out = _J("エラーコード");
            break;
        case ColPlating:
        case ColCount:
            out = "---";
            break;
        case ColSymbol:
            out = m_strErrorCode;
            break;
        default:
            break;
        }
        return;
    }
    // Item data outside m_rows gives an empty cell instead of an out-of-range read.
    if (row < 0 || row >= kRows)
        return;
    const HoleKind& kind = m_rows[static_cast<std::size_t>(row)];
    if (kind.hits == 0)
        return;
    switch (column) {
    case ColSize:
        out = SizeText(kind);
        break;
    case ColPlating:
        out = (kind.flags & 1) ? "TH" : "NTH";
        break;
    case ColSymbol:
        out = kind.symbol;
        break;
    case ColCount:
        // Pads the count to three characters, so counts below 1000 line up in the right-aligned
        // column.
        out = platform::Format("%3d", kind.hits);
        break;
    default:
        break;
    }
}

int CDlgHoleData::OnCellRequest(LXHDREX* request)
{
    // Only end-of-edit is handled. Other request codes return 0, and the grid then does its
    // default.
    if (request->nCode != GFXREQ_ENDEDIT)
        return 0;
    if (request->nSubItem != ColSymbol)
        return 1;
    const int row = static_cast<int>(request->lParam);
    if (row == kErrorRow) {
        // The error code is kept as typed here and trimmed in accept.
        m_strErrorCode = request->strText;
    } else if (row >= 0 && row < kRows) {
        const std::string trimmed = settings::Trim(request->strText);
        m_rows[static_cast<std::size_t>(row)].symbol = trimmed;
        // Writing the trimmed text back into the request makes the cell show what was stored.
        // Example: "  A " is stored and shown as "A".
        if (trimmed.size() != request->strText.size())
            request->strText = trimmed;
    }
    m_list->viewport()->update();
    return 1;
}

void CDlgHoleData::OnLayerButton()
{
    // The selection dialog is seeded with 1 for each target layer and 0 for the rest. Cancel
    // leaves the layers, rows and total as they were.
    CDlgLayerSel dialog(m_layerSource, this);
    for (int i = 0; i < kLayers; ++i)
        dialog.m_order[static_cast<std::size_t>(i)] = m_layers[static_cast<std::size_t>(i)] ? 1 : 0;
    dialog.SetDataKind(ID_INPUT_HOLE);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    for (int i = 0; i < kLayers; ++i)
        m_layers[static_cast<std::size_t>(i)] = dialog.m_order[static_cast<std::size_t>(i)] != 0 ? 1 : 0;
    m_strLayers = LayerListText(m_layers);
    m_layerText->setText(platform::Cp932ToQString(m_strLayers));
    // The new layers give new kinds, so the kinds are re-asked, the rows refilled and the total
    // shown again. Symbols are then taken from m_saved.
    AskHoleKinds();
    FillRows();
    m_total->setText(QString::number(m_nTotal));
}

void CDlgHoleData::OnErrorCheck()
{
    // Reads the check into m_bErrorCheck before the grid is refilled, so RefillGrid adds or drops
    // the error row to match.
    UpdateData(true);
    m_distance->setEnabled(m_bErrorCheck != 0);
    RefillGrid();
}

bool CDlgHoleData::ReadPlacement()
{
    double angle = 0.0;
    // The checks run in field order and stop at the first failure. The angle goes into a local, so
    // a failed read leaves m_dSymbolAngle unchanged.
    if (!ReadHeight(m_symbolHeight, m_dSymbolHeight) ||
        !CheckNumberRange(m_symbolX, -200.0, 400.0, m_dSymbolX) ||
        !CheckNumberRange(m_symbolY, -200.0, 400.0, m_dSymbolY) ||
        !CheckNumberRange(m_symbolAngle, -180.0, 360.0, angle) ||
        !ReadHeight(m_tableHeight, m_dTableHeight) || !CheckNumberRange(m_tableX, -200.0, 400.0, m_dTableX) ||
        !CheckNumberRange(m_tableY, -200.0, 400.0, m_dTableY))
        return false;
    // The range guarantees one addition makes the angle non-negative, and the loop brings it below
    // 360. Example: -90 becomes 270, 360 becomes 0, and 10 stays 10.
    angle += 360.0;
    while (angle >= 360.0)
        angle -= 360.0;
    m_dSymbolAngle = angle;
    // currentData is the 0-based layer, or -1 for no table. An empty combo has index -1 and gives
    // layer 0 for symbols and no table for the table.
    m_nSymbolLayer = m_symbolLayer->currentIndex() >= 0 ? m_symbolLayer->currentData().toInt() : 0;
    m_nTableLayer = m_tableLayer->currentIndex() >= 0 ? m_tableLayer->currentData().toInt() : -1;
    return true;
}

void CDlgHoleData::accept()
{
    // Every failure below returns without closing, so the user can correct the field and press OK
    // again.
    if (!UpdateData(true) || !ReadPlacement())
        return;
    if (m_nKinds == 0) {
        AfxMessageBox(_J("ホールがありません"), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The trimmed text is kept, so Run stores it without surrounding spaces.
    m_strErrorCode = settings::Trim(m_strErrorCode);
    if (m_bErrorCheck && m_strErrorCode.empty()) {
        AfxMessageBox(_J("エラーコードが設定されていません"), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!CheckNumberRange(m_distance, 0.0, 10.0, m_dCheckDistance))
        return;
    // With the error check on, no hole symbol is needed, because the error code alone satisfies
    // the check.
    bool anySymbol = m_bErrorCheck != 0;
    for (int i = 0; i < m_nKinds && !anySymbol; ++i)
        anySymbol = !m_rows[static_cast<std::size_t>(i)].symbol.empty();
    if (!anySymbol) {
        AfxMessageBox(_J("記号が１つも設定されていません"), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CTableDialog::accept();
}

// Fills the dialog from the choice, runs it modally, and on OK writes every edited setting back.
// On cancel the choice is untouched and false is returned.
bool CDlgHoleData::Run(QWidget* parent, LayerSource& layerSource, HoleDataChoice& choice)
{
    tagHOLEDATA& data = choice.data;
    CDlgHoleData dialog(layerSource, parent);
    dialog.m_layerNames = choice.layers;
    dialog.m_holeKinds = choice.holeKinds;
    for (int layer = 0; layer < kLayers; ++layer)
        dialog.m_layers[static_cast<std::size_t>(layer)] = data.input[static_cast<std::size_t>(layer)];
    dialog.m_strLayers = LayerListText(dialog.m_layers);
    // The saved entries only seed m_saved, which FillRows uses to carry symbols over to matching
    // kinds.
    for (int i = 0; i < std::min(data.holeCount, HOLE_ENTRY_MAX); ++i) {
        const tagHOLEENTRY& entry = data.holes[static_cast<std::size_t>(i)];
        HoleKind& saved = dialog.m_saved[static_cast<std::size_t>(i)];
        saved.flags = entry.kind;
        saved.size1 = entry.size;
        saved.size2 = entry.width;
        saved.radius = entry.third;
        saved.symbol = entry.name;
    }
    dialog.m_bErrorCheck = data.error ? 1 : 0;
    dialog.m_strErrorCode = data.errorText;
    dialog.m_dCheckDistance = data.errorValue;
    dialog.m_nSymbolLayer = data.codeLayer;
    // code holds height, X, Y and angle in that order, and table holds height, X and Y. The
    // write-back below uses the same order.
    dialog.m_dSymbolHeight = data.code[0];
    dialog.m_dSymbolX = data.code[1];
    dialog.m_dSymbolY = data.code[2];
    dialog.m_dSymbolAngle = data.code[3];
    dialog.m_nTableLayer = data.tableLayer;
    dialog.m_dTableHeight = data.table[0];
    dialog.m_dTableX = data.table[1];
    dialog.m_dTableY = data.table[2];
    if (dialog.DoModal() != QDialog::Accepted)
        return false;

    for (int layer = 0; layer < kLayers; ++layer)
        data.input[static_cast<std::size_t>(layer)] =
            dialog.m_layers[static_cast<std::size_t>(layer)] != 0 ? 1 : 0;
    data.error = dialog.m_bErrorCheck != 0;
    data.errorText = dialog.m_strErrorCode;
    data.errorValue = dialog.m_dCheckDistance;
    data.codeLayer = dialog.m_nSymbolLayer;
    data.code = {dialog.m_dSymbolHeight, dialog.m_dSymbolX, dialog.m_dSymbolY, dialog.m_dSymbolAngle};
    data.tableLayer = dialog.m_nTableLayer;
    data.table = {dialog.m_dTableHeight, dialog.m_dTableX, dialog.m_dTableY};
    // The rows stay in step with the tool table the dialog asked for last.
    data.holeCount = std::min(dialog.m_nKinds, HOLE_ENTRY_MAX);
    for (int i = 0; i < data.holeCount; ++i) {
        const HoleKind& row = dialog.m_rows[static_cast<std::size_t>(i)];
        data.holes[static_cast<std::size_t>(i)] =
            tagHOLEENTRY{row.size1, row.size2, row.radius, row.flags, row.symbol};
    }
    return true;
}
