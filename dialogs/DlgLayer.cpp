/*
 * Edits the layer table. Run copies a LayerTableChoice in, and the grid shows one row per layer:
 * CellText draws it and OnCellRequest supplies formats and choices and stores edits. Clicks on the
 * state and colour columns change m_layers directly. The quick buttons, the state header and the
 * stored patterns switch many layers' display and enable flags at once. Registering writes the
 * displayed layers into a pattern slot. On OK Run copies the layers, current layer, reverse flag
 * and patterns back; counts and types are only read.
 */
#include "dialogs/DlgLayer.h"

#include "controls/GfxListCtrl.h"
#include "dialogs/CustomColors.h"
#include "dialogs/DlgPatternRegist.h"
#include "dialogs/TableImages.h"
#include "document/tables/TableChoices.h"
#include "platform/J.h"
#include "platform/Numbers.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

namespace {

const std::string& ModeNameAt(int index)
{
    // Indexes 0 to 3 hold the plain modes and 4 to 7 the reversed ones. ModeName and OnCellRequest
    // rely on this layout: the index modulo 4 is the bit position of the mode, and an index above
    // 3 means mirrored.
    static const std::string names[8] = {_J("幅なし"),        _J("幅付き"),      _J("ベタ塗り"),
                                         _J("ＨＩＣ"),        _J("幅なし/反転"), _J("幅付き/反転"),
                                         _J("ベタ塗り/反転"), _J("ＨＩＣ/反転")};
    return names[index];
}

void SetShown(tagLAYER& layer, int display, int enable)
{
    // The record fields are bytes, so the ints are narrowed here.
    layer.display = static_cast<std::uint8_t>(display);
    layer.enable = static_cast<std::uint8_t>(enable);
}

} // namespace

CDlgLayer::CDlgLayer(QWidget* parent)
    : CTableDialog(IDD, QString::fromUtf8("レイヤ設定"), IdList, 194, true, parent),
      m_modeFont(ProportionalGothic())
{
    CDialogBuilder& b = Builder();
    m_patternList = b.Add(IdPatterns, new QListWidget(this), 0, 0, 2, 1);
    m_patternList->setFixedHeight(64);
    b.Add(IdList, m_list, 2, 0, 8, 1);
    m_list->setMinimumSize(680, 360);
    b.OkCancel(0, 1);
    b.Button(IdAllOrOne, QString::fromUtf8("全/単レイヤ(&3)"), 2, 1);
    b.Button(IdPartLayers, QString::fromUtf8("部品レイヤ(&2)"), 3, 1);
    b.Button(IdComponentSide, QString::fromUtf8("部品面部品(&1)"), 4, 1);
    m_reverse = b.Check(IdReverse, QString::fromUtf8("逆順表示(&R)"), 5, 1);
    m_addMode = b.Check(IdAddMode, QString::fromUtf8("追加設定(&A)"), 6, 1);
    b.Button(IdRegister, QString::fromUtf8("登録(&S)"), 7, 1);
    Grid()->setRowStretch(9, 1);
    // Keeps the pattern list attached to the left, top and right edges with its height unchanged
    // when the dialog is resized.
    AddResizeRule(ResizeRow{IdPatterns,
                            {RuleFixed, 0, EdgeLeft},
                            {RuleFixed, 0, EdgeTop},
                            {RuleFixed, 0, EdgeRight},
                            {RuleKeepHeight, 0, 0}});

    connect(m_list, &CGfxListCtrl::cellClicked, this, &CDlgLayer::OnClick);
    connect(m_list, &CGfxListCtrl::cellRightClicked, this, &CDlgLayer::OnRightClick);
    connect(m_list, &CGfxListCtrl::cellDoubleClicked, this, &CDlgLayer::OnDoubleClick);
    connect(m_list, &CGfxListCtrl::cellActivated, this, &CDlgLayer::OnActivated);
    connect(m_list, &CGfxListCtrl::columnClicked, this, &CDlgLayer::OnHeaderClick);
    connect(FindControl<QPushButton>(this, IdAllOrOne), &QPushButton::clicked, this, &CDlgLayer::OnAllOrOne);
    // Shows exactly the layers whose type shares a bit with kPartLayerBits.
    connect(FindControl<QPushButton>(this, IdPartLayers), &QPushButton::clicked, this,
            [this] { ShowTypedLayers(kPartLayerBits, 0); });
    // The same as the part-layer button, but the type must also have bit 0x2.
    connect(FindControl<QPushButton>(this, IdComponentSide), &QPushButton::clicked, this,
            [this] { ShowTypedLayers(kPartLayerBits, 0x2); });
    connect(FindControl<QPushButton>(this, IdRegister), &QPushButton::clicked, this, &CDlgLayer::OnRegister);
    connect(m_patternList, &QListWidget::itemSelectionChanged, this, &CDlgLayer::OnPatternChosen);
}

// Only a single-bit mode of 1, 2, 4 or 8 has a name. Example: mode 4 with reversed set gives index
// 2 + 4 = 6. Mode 0 or 3 gives an empty name.
std::string CDlgLayer::ModeName(int mode, int reversed)
{
    for (int i = 0; i < 4; ++i)
        if (mode == (1 << i))
            return ModeNameAt(i + (reversed ? 4 : 0));
    return std::string();
}

int CDlgLayer::DisplayState(int layer) const
{
    // The current layer shows its own image whatever its flags. Other layers are off when not
    // displayed, and otherwise on or shown-only by their enable flag.
    if (layer == m_nCurrent)
        return TABLEIMG_CURRENT;
    const tagLAYER& record = m_layers[static_cast<std::size_t>(layer)];
    if (!record.display)
        return TABLEIMG_OFF;
    return record.enable ? TABLEIMG_ON : TABLEIMG_SHOWN;
}

void CDlgLayer::OnInitDialog()
{
    CGfxColumnManager* columns = m_list->CreateColumnManager();
    columns->AddColumn(0, "", "", LVCFMT_LEFT, 0, 0x180);
    columns->AddColumn(ColNo, "No", "", LVCFMT_RIGHT, 40, 0xA8);
    columns->AddColumn(ColState, "", "", LVCFMT_CENTER, 16, 0x350, 1, "Image 1");
    columns->AddColumn(ColName, _J("レイヤ名"), "", LVCFMT_LEFT, 200, 0x4);
    columns->AddColumn(ColColour, _J("色"), "", LVCFMT_RIGHT, 60, 0x80);
    columns->AddColumn(ColMode, _J("表示モード"), "", LVCFMT_LEFT, 120, 0x1);
    columns->AddColumn(ColPriority, _J("優先度"), "", LVCFMT_RIGHT, 60, 0x14);
    columns->AddColumn(ColItems, _J("アイテム"), "", LVCFMT_RIGHT, 80, 0xB0);
    columns->AddColumn(ColType, _J("タイプ"), "", LVCFMT_LEFT, 80, 0x1);
    const int order[] = {0, ColNo, ColState, ColName, ColColour, ColMode, ColPriority, ColItems, ColType};
    columns->SetColumnOrder(9, order);
    UseTableImages();
    m_list->ModifyGfxStyle(0, 0x0F);
    m_list->SetupColumns();
    // One item per layer, with the layer number as item data. RowLayer and OnCellRequest rely on
    // this data.
    for (int i = 0; i < kLayers; ++i)
        m_list->InsertItemData(i, i);
    m_list->SetRowHeight(17, false);
    m_list->m_dwFormatColumns = 0x1FF;
    m_list->m_pfnCellText = [this](int, int column, std::intptr_t data, std::string& out) {
        CellText(m_list->GetColumnSubItem(column), static_cast<int>(data), out);
    };
    m_list->m_pfnCellRequest = [this](QWidget*, LXHDREX* request) { return OnCellRequest(request); };
    FitColumns(true);
    // The current layer indexes m_layers in DisplayState and AfterQuickSelection, so an
    // out-of-range value from the choice is pulled into the table.
    m_nCurrent = std::clamp(m_nCurrent, 0, kLayers - 1);
    // The list is built with nothing selected. UpdateData(false) then selects m_nPattern.
    FillPatternList(-1);
    UpdateData(false);
}

bool CDlgLayer::DoDataExchange(bool save)
{
    if (save) {
        const QListWidgetItem* item = m_patternList->currentItem();
        // m_nPattern is a row of the list, not a pattern slot, because rows skip empty slots.
        // OnPatternChosen and OnRegister map it back through the item's Qt::UserRole.
        m_nPattern = item && item->isSelected() ? m_patternList->currentRow() : -1;
        m_bReverse = m_reverse->isChecked() ? 1 : 0;
        m_bAddMode = m_addMode->isChecked() ? 1 : 0;
        return true;
    }
    {
        // Blocking the signals stops the selection from running OnPatternChosen and overwriting
        // the layer flags while the dialog is only being loaded.
        const QSignalBlocker block(m_patternList);
        if (m_nPattern >= 0 && m_nPattern < m_patternList->count())
            m_patternList->setCurrentRow(m_nPattern);
        else
            m_patternList->clearSelection();
    }
    m_reverse->setChecked(m_bReverse != 0);
    m_addMode->setChecked(m_bAddMode != 0);
    return true;
}

void CDlgLayer::accept()
{
    if (UpdateData(true))
        CTableDialog::accept();
}

tagLAYER* CDlgLayer::RowLayer(int item)
{
    if (item < 0 || item >= m_list->GetItemCount())
        return nullptr;
    const auto layer = m_list->GetItemData(item);
    // Returns null for an item outside the grid or for item data that is not a layer, so click
    // handlers can check before indexing m_layers.
    return layer >= 0 && layer < kLayers ? &m_layers[static_cast<std::size_t>(layer)] : nullptr;
}

void CDlgLayer::CellText(int column, int layer, std::string& out) const
{
    out.clear();
    if (layer < 0 || layer >= kLayers)
        return;
    const tagLAYER& record = m_layers[static_cast<std::size_t>(layer)];
    switch (column) {
    case ColNo:
        out = platform::Format("%3d", layer + 1);
        break;
    case ColState:
        out = std::to_string(DisplayState(layer));
        break;
    case ColName:
        out = record.name;
        break;
    case ColColour:
        // The colour is shown as six hex digits, and OnCellRequest paints the cell background in
        // the same colour.
        out = platform::Format("%06X", static_cast<unsigned>(record.color));
        break;
    case ColMode:
        out = ModeName(record.drawClass, record.mirror);
        break;
    case ColPriority:
        out = platform::Format("%3d", record.order);
        break;
    case ColItems:
        // A layer with no items shows an empty cell rather than 0.
        if (const int count = m_counts[static_cast<std::size_t>(layer)])
            out = platform::Format("%d", count);
        break;
    default:
        break;
    }
}

int CDlgLayer::OnCellRequest(LXHDREX* request)
{
    // lParam is the layer number placed as item data in OnInitDialog.
    const auto layer = request->lParam;
    if (layer < 0 || layer >= kLayers)
        return 0;
    tagLAYER& record = m_layers[static_cast<std::size_t>(layer)];
    const auto colourFill = [&] {
        request->cFormat = GFXFMT_BKCOLOR;
        request->crBack = record.color;
        return 1;
    };
    switch (request->nCode) {
    case GFXREQ_FORMAT:
        if (request->nSubItem == ColMode) {
            // The mode column gets its own font, chosen in the constructor.
            request->font = m_modeFont;
            request->cFormat = GFXFMT_FONT;
            return 1;
        }
        return request->nSubItem == ColColour ? colourFill() : 0;
    case GFXREQ_CHOICES:
        if (request->nSubItem != ColMode)
            return 0;
        if (request->pChoices)
            for (int i = 0; i < 8; ++i)
                request->pChoices->push_back(ModeNameAt(i));
        return 1;
    case GFXREQ_ENDEDIT:
        switch (request->nSubItem) {
        case ColName:
            record.name = request->strText;
            return 1;
        case ColMode:
            // The chosen text is matched back to its index. Example: index 6 gives mode bit 1 << 2
            // = 4 and mirror 1. Text that matches no name leaves the record as it was.
            for (int i = 0; i < 8; ++i)
                if (request->strText == ModeNameAt(i)) {
                    record.drawClass = static_cast<std::uint8_t>(1 << (i % 4));
                    record.mirror = i > 3 ? 1 : 0;
                }
            return 1;
        case ColPriority:
            // The typed priority is converted to a number and narrowed to a byte.
            record.order = static_cast<std::uint8_t>(platform::Atoi(request->strText));
            return 1;
        case ColColour:
            // Colour is not edited as text. Ending an edit only repaints the background, and
            // OnClick opens the picker instead.
            return colourFill();
        default:
            return 1;
        }
    default:
        return 0;
    }
}

// Slots with empty names are left out. Each item stores its slot index under Qt::UserRole, and its
// label shows the 1-based slot. The blocker keeps the rebuild from firing OnPatternChosen.
void CDlgLayer::FillPatternList(int select)
{
    const QSignalBlocker block(m_patternList);
    m_patternList->clear();
    for (int i = 0; i < kPatterns; ++i) {
        const tagLAYERPATTERN& pattern = m_patterns[static_cast<std::size_t>(i)];
        if (pattern.name.empty())
            continue;
        auto* item = new QListWidgetItem(
            platform::Cp932ToQString(platform::Format("%2d :%s", i + 1, pattern.name.c_str())),
            m_patternList);
        item->setData(Qt::UserRole, i);
        if (i == select)
            m_patternList->setCurrentItem(item);
    }
}

void CDlgLayer::CycleState(int layer)
{
    // The current layer must stay shown and enabled, so it is never cycled.
    if (layer < 0 || layer >= kLayers || layer == m_nCurrent)
        return;
    tagLAYER& record = m_layers[static_cast<std::size_t>(layer)];
    // Cycles off, then on, then shown-only, then off again. Example: (0,0) goes to (1,1), then
    // (1,0), then (0,0). A hidden but enabled layer goes to (1,0).
    if (!record.display)
        SetShown(record, 1, record.enable ? 0 : 1);
    else if (record.enable)
        SetShown(record, 1, 0);
    else
        SetShown(record, 0, 0);
    m_list->viewport()->update();
}

void CDlgLayer::MakeCurrent(int layer)
{
    if (layer < 0 || layer >= kLayers)
        return;
    // The previous current layer keeps its flags; only the new one is forced shown and enabled.
    m_nCurrent = layer;
    SetShown(m_layers[static_cast<std::size_t>(layer)], 1, 1);
    m_list->viewport()->update();
}

void CDlgLayer::ChooseColour(int layer)
{
    if (layer < 0 || layer >= kLayers)
        return;
    tagLAYER& record = m_layers[static_cast<std::size_t>(layer)];
    // A cancelled picker gives no value, and the colour stays.
    if (const std::optional<COLORREF> colour = ChooseSolidColour(this, record.color))
        record.color = *colour;
    m_list->viewport()->update();
}

void CDlgLayer::OnClick(int item, int column)
{
    if (!RowLayer(item))
        return;
    const int layer = static_cast<int>(m_list->GetItemData(item));
    const int id = m_list->GetColumnSubItem(column);
    // Only the state and colour columns act on a single click. Other columns are left to the
    // grid's own editing.
    if (id == ColState)
        CycleState(layer);
    else if (id == ColColour)
        ChooseColour(layer);
}

void CDlgLayer::OnRightClick(int item, int column)
{
    if (RowLayer(item) && m_list->GetColumnSubItem(column) == ColState)
        MakeCurrent(static_cast<int>(m_list->GetItemData(item)));
}

void CDlgLayer::OnDoubleClick(int item, int column)
{
    // Shift with a double click on the state column makes that layer current. Any other double
    // click acts as a single click.
    if (m_list->GetColumnSubItem(column) == ColState &&
        (QApplication::keyboardModifiers() & Qt::ShiftModifier))
        OnRightClick(item, column);
    else
        OnClick(item, column);
}

void CDlgLayer::OnActivated(int column)
{
    // Enter or Space: the first selected row.
    const std::vector<int> rows = m_list->GetSelectedRows();
    // Routing through OnDoubleClick lets Shift with Enter on the state column make the row
    // current.
    if (!rows.empty())
        OnDoubleClick(rows.front(), column);
}

void CDlgLayer::OnHeaderClick(int column)
{
    if (m_list->GetColumnSubItem(column) != ColState)
        return;
    bool allEnabled = true;
    bool anyShown = false;
    // The current layer is skipped in both passes, so it keeps its flags.
    for (int i = 0; i < kLayers; ++i) {
        if (i == m_nCurrent)
            continue;
        allEnabled = allEnabled && m_layers[static_cast<std::size_t>(i)].enable;
        anyShown = anyShown || m_layers[static_cast<std::size_t>(i)].display;
    }
    for (int i = 0; i < kLayers; ++i) {
        if (i == m_nCurrent)
            continue;
        tagLAYER& record = m_layers[static_cast<std::size_t>(i)];
        // Three clicks make a cycle. If every other layer is enabled, all become shown-only.
        // Otherwise, if any is shown, all go off, and if none is shown, all go on. Example: all
        // off, then all on, then all shown-only, then all off.
        if (allEnabled)
            record.enable = 0;
        else
            SetShown(record, anyShown ? 0 : 1, anyShown ? 0 : 1);
    }
    m_list->viewport()->update();
}

void CDlgLayer::OnAllOrOne()
{
    // Counts every layer that is displayed or enabled, the current one included.
    const auto shown = std::count_if(m_layers.begin(), m_layers.end(),
                                     [](const tagLAYER& record) { return record.display || record.enable; });
    for (int i = 0; i < kLayers; ++i) {
        tagLAYER& record = m_layers[static_cast<std::size_t>(i)];
        // When exactly one layer is visible, every layer with items is switched on. Otherwise
        // every layer is switched off, and AfterQuickSelection then brings the current one back.
        if (shown != 1)
            SetShown(record, 0, 0);
        else if (m_counts[static_cast<std::size_t>(i)] != 0)
            SetShown(record, 1, 1);
    }
    AfterQuickSelection();
}

void CDlgLayer::ShowTypedLayers(int mask, int also)
{
    for (int i = 0; i < kLayers; ++i) {
        const int type = m_types[static_cast<std::size_t>(i)];
        // A zero also requires only a mask bit. A non-zero also requires a bit from both.
        const bool on = (type & mask) && (!also || (type & also));
        SetShown(m_layers[static_cast<std::size_t>(i)], on, on);
    }
    AfterQuickSelection();
}

void CDlgLayer::AfterQuickSelection()
{
    // Every quick selection ends by forcing the current layer shown and enabled, whatever the
    // selection did to it.
    SetShown(m_layers[static_cast<std::size_t>(m_nCurrent)], 1, 1);
    m_list->viewport()->update();
}

void CDlgLayer::OnPatternChosen()
{
    // Reads the chosen row and the add-mode box first. A cleared selection gives -1 and does
    // nothing.
    UpdateData(true);
    if (m_nPattern < 0)
        return;
    const int index = m_patternList->item(m_nPattern)->data(Qt::UserRole).toInt();
    if (index < 0 || index >= kPatterns)
        return;
    const tagLAYERPATTERN& pattern = m_patterns[static_cast<std::size_t>(index)];
    // Without add mode the pattern replaces the whole state and its stored current layer becomes
    // current. With add mode the pattern's layers are only added to what is already shown.
    if (!m_bAddMode)
        for (tagLAYER& record : m_layers)
            SetShown(record, 0, 0);
    if (pattern.layer < kLayers) {
        SetShown(m_layers[pattern.layer], 1, 1);
        if (!m_bAddMode)
            m_nCurrent = pattern.layer;
    }
    // A stored list may be damaged: layers past the table and a short flag list are passed over.
    for (std::size_t i = 0; i < pattern.layers.size(); ++i) {
        const int layer = pattern.layers[i];
        if (layer >= kLayers)
            continue;
        // A layer with no enable flag stored is shown without being enabled.
        const int enable = i < pattern.enables.size() ? (pattern.enables[i] ? 1 : 0) : 0;
        SetShown(m_layers[static_cast<std::size_t>(layer)], 1, enable);
    }
    m_list->viewport()->update();
}

void CDlgLayer::OnRegister()
{
    UpdateData(true);
    CDlgPatternRegist dialog(this);
    for (int i = 0; i < kPatterns; ++i) {
        dialog.m_names[static_cast<std::size_t>(i)] = m_patterns[static_cast<std::size_t>(i)].name;
        dialog.m_menu[static_cast<std::size_t>(i)] = m_patterns[static_cast<std::size_t>(i)].option;
    }
    // The dialog starts on the selected slot, counted from 1, or on slot 1 when nothing is
    // selected.
    const int selected = m_nPattern >= 0 ? m_patternList->item(m_nPattern)->data(Qt::UserRole).toInt() : -1;
    dialog.m_nNumber = selected >= 0 ? selected + 1 : 1;
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    const int n = dialog.m_nNumber;
    if (n < 1 || n > kPatterns)
        return;
    tagLAYERPATTERN& pattern = m_patterns[static_cast<std::size_t>(n - 1)];
    pattern.name = dialog.m_strName;
    pattern.option = dialog.m_bMenu ? 1 : 0;
    pattern.layers.clear();
    pattern.enables.clear();
    // Stores each displayed layer except the current one, together with its enable flag. The
    // current layer is kept apart in pattern.layer, which is where OnPatternChosen looks for it.
    for (int i = 0; i < kLayers; ++i) {
        const tagLAYER& record = m_layers[static_cast<std::size_t>(i)];
        if (i == m_nCurrent || !record.display)
            continue;
        pattern.layers.push_back(static_cast<std::uint8_t>(i));
        pattern.enables.push_back(record.enable ? 1 : 0);
    }
    pattern.layer = static_cast<std::uint8_t>(m_nCurrent);
    // Rebuilds the list with the written slot selected, then updates m_nPattern to that slot's
    // row.
    FillPatternList(n - 1);
    m_nPattern = m_patternList->currentRow();
}

bool CDlgLayer::Run(QWidget* parent, LayerTableChoice& choice)
{
    CDlgLayer dialog(parent);
    dialog.m_layers = choice.layers;
    // Counts and types are only read: counts feed the item column and the all-or-one button, and
    // types feed the part-layer buttons. They are not copied back.
    dialog.m_counts = choice.counts;
    dialog.m_types = choice.types;
    dialog.m_nCurrent = choice.current;
    dialog.m_bReverse = choice.reverse;
    dialog.m_patterns = choice.patterns;
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    choice.layers = dialog.m_layers;
    choice.current = dialog.m_nCurrent;
    choice.reverse = dialog.m_bReverse;
    choice.patterns = dialog.m_patterns;
    return true;
}
