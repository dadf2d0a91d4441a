/*
 * Lets the user tick layers in a check list and keeps the result in m_order, one slot per layer.
 * The constructor builds the widgets. OnInitDialog picks the filter and normalizes the slots.
 * DoDataExchange refills the list from LayerSource under the chosen filter whenever data moves in
 * either direction. Each tick goes through OnCheckChange, which updates the slots and the
 * read-only text built by ListText, and accept saves the filter.
 */
#include "libui/DlgLayerSel.h"

#include "libui/CheckListBox.h"
#include "libui/LayerSource.h"
#include "libui/RadioGroup.h"
#include "platform/Profile.h"
#include "platform/qt/QtText.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

CDlgLayerSel::CDlgLayerSel(LayerSource& layerSource, QWidget* parent)
    : CItemDialog(IDD, QString::fromUtf8("レイヤ選択"), parent), m_layerSource(layerSource)
{
    CDialogBuilder& b = Builder();
    m_list = b.Add(IdList, new CCheckListBox(this), 0, 0, 4, 1);
    m_list->setMinimumSize(220, 260);
    QGridLayout* group = AddGroup(QString::fromUtf8("レイヤ"), 0, 1);
    m_filterGroup = new CRadioGroup(this);
    // The value given with each radio button is its filter number, 0 to 2, which DoDataExchange
    // reads and sets through the group.
    m_filterGroup->Add(Put(group, b.Radio(nullptr, IdAll, QString::fromUtf8("全部(&A)"), -1, 0), 0, 0), 0);
    m_filterGroup->Add(Put(group, b.Radio(nullptr, IdData, QString::fromUtf8("データ(&T)"), -1, 0), 1, 0), 1);
    m_filterGroup->Add(Put(group, b.Radio(nullptr, IdDisplayed, QString::fromUtf8("表示(&D)"), -1, 0), 2, 0),
                       2);
    QPushButton* clear = b.Button(IdClear, QString::fromUtf8("クリア(&C)"), 1, 1);
    m_text = b.Add(IdText, new QLineEdit(this), 4, 0, 1, 2);
    m_text->setReadOnly(true);
    b.OkCancel(2, 1);

    connect(m_list, &CCheckListBox::checkChanged, this, &CDlgLayerSel::OnCheckChange);
    // Clicking a filter saves the choice, and the save also rebuilds the list under that filter.
    connect(m_filterGroup, &CRadioGroup::choiceClicked, this, [this] { UpdateData(true); });
    connect(clear, &QPushButton::clicked, this, &CDlgLayerSel::OnClear);
}

void CDlgLayerSel::OnInitDialog()
{
    // A display mode of 0 to 2 wins over the profile, and anything outside that range falls back
    // to filter 0.
    m_filter = m_dispMode >= 0 ? m_dispMode : platform::GetProfile().GetInt("Default", "LaySelMode", 0);
    if (m_filter < 0 || m_filter > 2)
        m_filter = 0;
    for (int& slot : m_order) {
        if (slot < 0)
            slot = 0;
    }
    // Outside check-order mode the slots only mean ticked or not, so they are ranked by layer
    // index before the text is built.
    if (!m_checkOrder)
        Renumber();
    m_text->setText(ListText());
    if (m_checkOrder)
        setWindowTitle(windowTitle() + QString::fromUtf8("(チェック順)"));
    UpdateData(false);
}

bool CDlgLayerSel::DoDataExchange(bool save)
{
    if (save)
        m_filter = std::max(m_filterGroup->Get(), 0);
    else
        m_filterGroup->Set(m_filter);

    // The list is rebuilt on every exchange, so a filter change shows a new set of rows while the
    // ticks, kept in m_order, carry over.
    m_list->clear();
    std::array<std::uint32_t, LAYER_MAX> flags{};
    // The filter goes into GetLayerFlags through the first entry. Afterwards, each layer whose
    // entry is non-zero gets a row.
    flags[0] = static_cast<std::uint32_t>(m_filter);
    m_layerSource.GetLayerFlags(flags, m_dataKind);
    for (int layer = 0; layer < kLayers; ++layer) {
        if (!flags[static_cast<std::size_t>(layer)])
            continue;
        const tagLAYER record = m_layerSource.GetLayer(layer);
        // The row starts with the 1-based layer number, three wide, so layer index 4 reads "  5 "
        // before its name.
        const QString text = QString::asprintf("%3d ", layer + 1) + platform::Cp932ToQString(record.name);
        m_list->AddRow(text, layer, m_order[static_cast<std::size_t>(layer)] != 0 ? 1 : 0);
    }
    return true;
}

void CDlgLayerSel::Renumber()
{
    // Ranks ticked slots in layer order, so {0, 5, 0, 2} becomes {0, 1, 0, 2}.
    int next = 0;
    for (int& slot : m_order) {
        if (slot != 0)
            slot = ++next;
    }
}

QString CDlgLayerSel::ListText() const
{
    std::string text;
    // Walks slot numbers 1 to 128 and takes the first layer holding each one, and a number held by
    // no layer adds nothing. With layer 0 in slot 2 and layer 2 in slot 1, the text is "  3,  1".
    for (int number = 1; number <= kLayers; ++number) {
        for (int layer = 0; layer < kLayers; ++layer) {
            if (m_order[static_cast<std::size_t>(layer)] == number) {
                char item[16];
                std::snprintf(item, sizeof item, "%3d,", layer + 1);
                text += item;
                break;
            }
        }
    }
    if (!text.empty())
        text.pop_back();
    return QString::fromLatin1(text.c_str());
}

std::string CDlgLayerSel::GetLayerList(int* order) const
{
    if (order)
        std::copy(m_order.begin(), m_order.end(), order);
    return ListText().toStdString();
}

void CDlgLayerSel::OnCheckChange(int row)
{
    const int layer = m_list->GetRowData(row);
    if (layer < 0 || layer >= kLayers)
        return;
    int& slot = m_order[static_cast<std::size_t>(layer)];
    const bool ticked = m_list->GetCheck(row) == 1;
    if (m_checkOrder) {
        if (ticked && slot == 0) {
            // A new tick gets one past the number of ticked slots, so with three ticked it gets 4.
            slot = static_cast<int>(
                       std::count_if(m_order.begin(), m_order.end(), [](int s) { return s != 0; })) +
                   1;
        } else if (!ticked && slot != 0) {
            const int removed = slot;
            slot = 0;
            // Closes the gap left behind, so unticking the layer in slot 2 of {1, 3, 2} leaves {1,
            // 2, 0}.
            for (int& other : m_order) {
                if (other > removed)
                    --other;
            }
        }
    } else {
        slot = ticked ? 1 : 0;
        Renumber();
    }
    m_text->setText(ListText());
}

void CDlgLayerSel::OnClear()
{
    m_order.fill(0);
    // The save rebuilds the list with every row unticked and keeps the current filter.
    UpdateData(true);
    m_text->clear();
}

void CDlgLayerSel::accept()
{
    UpdateData(true);
    // Only the profile-driven case, display mode -1, writes the filter back.
    if (m_dispMode == -1)
        platform::GetProfile().SetInt("Default", "LaySelMode", m_filter);
    QDialog::accept();
}
