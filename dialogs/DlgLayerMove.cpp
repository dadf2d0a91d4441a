/*
 * Edits where the items on a set of source layers should go. The caller fills m_layers and
 * m_nCount with the 0-based source layers. The dialog shows them 1-based and read-only, and takes
 * a free-form target list, either typed or built in the layer selection dialog. On OK it pairs the
 * i-th target with the i-th source, or copies one source to many, and writes the 0-based targets
 * back over m_layers and m_nCount. Run moves the data between the dialog and a LayerMoveChoice.
 */
#include "dialogs/DlgLayerMove.h"

#include "document/tables/TableChoices.h"
#include "libui/DlgLayerSel.h"
#include "platform/Cp932.h"

#include "platform/J.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "platform/qt/QtText.h"
#include <algorithm>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cctype>
#include <cstdlib>

namespace {

// A list field's layer number, or 0 for anything that is none (too large included).
int LayerNumber(const std::string& field)
{
    // strtol reads leading blanks and stops at the first non-digit, so " 12" gives 12 and "x"
    // gives 0. Anything outside 1..128, such as "200", also gives 0.
    const long value = std::strtol(field.c_str(), nullptr, 10);
    return value >= 1 && value <= CDlgLayerMove::kLayers ? static_cast<int>(value) : 0;
}

} // namespace

CDlgLayerMove::CDlgLayerMove(LayerSource& layerSource, QWidget* parent)
    : CItemDialog(IDD, QString::fromUtf8("レイヤ移動/コピー"), parent), m_layerSource(layerSource)
{
    CDialogBuilder& b = Builder();
    b.Label(QString::fromUtf8("移動元レイヤ(&F)"), 0, 0);
    m_source = b.Add(IdSource, new QLineEdit(this), 0, 1);
    m_source->setReadOnly(true);
    m_source->setMinimumWidth(240);
    b.Label(QString::fromUtf8("移動先レイヤ(&T)"), 1, 0);
    m_target = b.Add(IdTarget, new QLineEdit(this), 1, 1);
    NoInputMethod(m_target);
    QPushButton* pick = b.Button(IdLayerButton, QString::fromUtf8("レイヤ選択(&L)"), 2, 1);
    m_copy = b.Check(IdCopy, QString::fromUtf8("コピーする(&C)"), 2, 0);
    b.OkCancel(0, 2);
    connect(pick, &QPushButton::clicked, this, &CDlgLayerMove::OnLayerButton);
}

void CDlgLayerMove::OnInitDialog()
{
    m_strSource.clear();
    // With sources {0, 11}, "%3d," builds "  1, 12,", and the loop below trims it to "  1, 12".
    for (int i = 0; i < m_nCount && i < kLayers; ++i)
        m_strSource += platform::Format("%3d,", m_layers[static_cast<std::size_t>(i)] + 1);
    while (!m_strSource.empty() && (m_strSource.back() == ' ' || m_strSource.back() == ','))
        m_strSource.pop_back();
    UpdateData(false);
}

bool CDlgLayerMove::DoDataExchange(bool save)
{
    if (save) {
        m_bCopy = m_copy->isChecked();
        // The copy flag is stored even when reading the target text fails.
        return FieldText(m_target, m_strTarget);
    }
    m_copy->setChecked(m_bCopy != 0);
    m_source->setText(platform::Cp932ToQString(m_strSource));
    m_target->setText(platform::Cp932ToQString(m_strTarget));
    return true;
}

void CDlgLayerMove::OnLayerButton()
{
    if (!UpdateData(true))
        return;
    // order[n] holds the tick position of layer n+1, and 0 means not ticked.
    std::array<int, kLayers> order{};
    std::string text = m_strTarget;
    // Dots count as commas here, so "3.1,3" becomes "3,1,3". That sets order[2]=1 and order[0]=2,
    // and the repeated 3 is skipped because a layer keeps its first place.
    text.erase(0, text.find_first_not_of(" \t"));
    for (char& c : text) {
        if (c == '.')
            c = ',';
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == ','))
        text.pop_back();
    int next = 0;
    for (const std::string& field : platform::Split(text, ',')) {
        const int number = LayerNumber(field);
        if (number != 0 && order[static_cast<std::size_t>(number - 1)] == 0)
            order[static_cast<std::size_t>(number - 1)] = ++next;
    }
    CDlgLayerSel dialog(m_layerSource, this);
    dialog.m_order = order;
    dialog.SetOrder(true);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    // The selection dialog's list replaces whatever was typed.
    m_strTarget = dialog.GetLayerList(nullptr);
    UpdateData(false);
}

void CDlgLayerMove::accept()
{
    if (!UpdateData(true))
        return;
    // Any run of other characters separates two numbers.
    std::string digits;
    // For "1, 5;7" the digits string is "1  5 7", which gives the targets {"1","5","7"}. A minus
    // sign is a separator too, so "-3" reads as 3.
    for (char c : m_strTarget)
        digits += std::isdigit(static_cast<unsigned char>(c)) ? c : ' ';
    std::vector<std::string> targets;
    for (std::size_t pos = 0; pos < digits.size();) {
        const std::size_t start = digits.find_first_not_of(' ', pos);
        if (start == std::string::npos)
            break;
        const std::size_t end = std::min(digits.find(' ', start), digits.size());
        targets.push_back(digits.substr(start, end - start));
        pos = end;
    }
    m_strTarget.clear();
    for (const std::string& t : targets)
        m_strTarget += (m_strTarget.empty() ? "" : ",") + t;
    // No number at all closes the dialog as if Cancel were pressed.
    if (targets.empty()) {
        reject();
        return;
    }
    // If there are several sources and one target, a Yes repeats that target for each source.
    // Three sources with target "5" give {"5","5","5"}. A No keeps the dialog open.
    if (m_nCount > 1 && targets.size() == 1) {
        const std::string& question =
            m_bCopy ? _J("１つのレイヤにコピーしますか") : _J("１つのレイヤに移動しますか");
        if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        targets.assign(static_cast<std::size_t>(m_nCount), targets.front());
    }
    // The dialog may stay open: nothing is handed back until it closes.
    const bool oneToMany = m_bCopy && m_nCount == 1;
    // Copying a single source accepts any number of targets. Otherwise a count that differs from
    // the number of sources leaves the dialog open without a message.
    if (!oneToMany && static_cast<int>(targets.size()) != m_nCount)
        return;
    if (targets.size() > static_cast<std::size_t>(kLayers))
        return;
    const int count = oneToMany ? static_cast<int>(targets.size()) : m_nCount;
    // The checks work on a copy, so a failed check keeps the source layers for the next attempt.
    std::array<int, kLayers> layers = m_layers;
    for (int i = 0; i < count; ++i) {
        const int number = LayerNumber(targets[static_cast<std::size_t>(i)]);
        if (number == 0) {
            AfxMessageBox(_J("レイヤは１から１２８を指定してください"), MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        layers[static_cast<std::size_t>(i)] = number - 1;
    }
    // The members change only after every target has passed.
    m_bOneToMany = oneToMany;
    m_nCount = count;
    m_layers = layers;
    QDialog::accept();
}

bool CDlgLayerMove::Run(QWidget* parent, LayerSource& layerSource, LayerMoveChoice& choice)
{
    CDlgLayerMove dialog(layerSource, parent);
    // Sources beyond 128 are dropped.
    const int sources = std::min<int>(static_cast<int>(choice.sources.size()), kLayers);
    for (int i = 0; i < sources; ++i)
        dialog.m_layers[static_cast<std::size_t>(i)] = choice.sources[static_cast<std::size_t>(i)];
    dialog.m_nCount = sources;
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    const int targets = std::clamp(dialog.m_nCount, 0, kLayers);
    // Only the first m_nCount entries are targets. The rest of the array still holds source
    // values.
    choice.targets.assign(dialog.m_layers.begin(), dialog.m_layers.begin() + targets);
    choice.copy = dialog.m_bCopy != 0;
    choice.allTargets = dialog.m_bOneToMany != 0;
    return true;
}
