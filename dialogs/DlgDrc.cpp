/*
 * Shows the design rule check dialog over a DrcChoice record and hands the edited record back. Run
 * copies the record in, runs the dialog modally, and copies the record out only on OK.
 * OnInitDialog loads two profile flags, fills the error-layer list and sets the clearance ranges.
 * DoDataExchange moves values both ways and, at its end, recomputes the enabled states from
 * m_choice. accept normalises the layer list into layer flags and validates the clearances; on a
 * failure it shows a message and keeps the dialog open.
 */
#include "dialogs/DlgDrc.h"

#include "controls/WidestItemWidth.h"
#include "document/NumberText.h"
#include "document/drc/DrcSupport.h"
#include "libui/NumEdit.h"
#include "model/services/Records.h"
#include "platform/Cp932.h"
#include "platform/J.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"
#include "platform/qt/QtText.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <cstdlib>

namespace {

// The profile section shared by OnInitDialog and accept.
constexpr const char* kDrcSection = "Tool";

// A comma counts as trimmable, so leading and trailing separators are cut along with blanks.
bool IsTrimmed(char c)
{
    return c == ' ' || c == '\t' || c == ',';
}

// For example, " ,3,5, " gives "3,5". Text made only of blanks and commas gives an empty string,
// because end stops at start.
std::string TrimLayerText(std::string text)
{
    std::size_t start = 0;
    while (start < text.size() && IsTrimmed(text[start]))
        ++start;
    std::size_t end = text.size();
    while (end > start && IsTrimmed(text[end - 1]))
        --end;
    return text.substr(start, end - start);
}

// The edit's value when it holds a number within its range.
bool ReadClearance(const CNumEdit* edit, double& value)
{
    // On any failure the value is left unchanged. The range is inclusive and comes from SetRange
    // in OnInitDialog, so a copper value of 0.005 fails against the 0.01 minimum.
    bool ok = false;
    const double typed = edit->text().trimmed().toDouble(&ok);
    double minimum = 0.0;
    double maximum = 0.0;
    edit->GetRange(minimum, maximum);
    if (!ok || typed < minimum || typed > maximum)
        return false;
    value = typed;
    return true;
}

} // namespace

// The net format combo's index is the index into this table, and m_choice.netFormat stores that
// index.
const char* const CDlgDrc::kNetFormatNames[kNetFormats] = {
    "CR3000",   "VISULA",    "ECAD",       "Computer Vision", "Tango",
    "TELESIS",  "WORK VIEW", "POWER VIEW", "FutureNet(NETC)", "PADS",
    "PADS-PCB", "PADS-2000", "Scicards",   "CADVANCE",        "CADLUS",
    "Calay",    "ultiBOARD", "PCAD"};

CDlgDrc::CDlgDrc(QWidget* parent) : CItemDialog(IDD, QString::fromUtf8("デザインルールチェック"), parent)
{
    CDialogBuilder& b = Builder();
    QGridLayout* copper = AddGroup(QString::fromUtf8("箔間チェック"), 0, 0, 1, 2);
    m_all = Put(copper, b.Check(IdAllLayers, QString::fromUtf8("全層チェック(&A)"), -1, 0), 0, 0);
    m_listed = Put(copper, b.Check(IdListedLayers, QString::fromUtf8("指定層をチェック(&R)"), -1, 0), 1, 0);
    m_layerList = Put(copper, b.Add(IdLayerList, new QLineEdit(this), -1, 0), 1, 1, 1, 2);
    NoInputMethod(m_layerList);
    Put(copper, b.Label(QString::fromUtf8("箔間距離"), -1, 0), 2, 0, 1, 1, Qt::AlignRight);
    m_copper = Put(copper, b.Add(IdCopperClearance, new CNumEdit(this), -1, 0), 2, 1);
    NoInputMethod(m_copper);
    Put(copper, b.Label(QString::fromUtf8("mm"), -1, 0), 2, 2);

    QGridLayout* part = AddGroup(QString::fromUtf8("部品間チェック"), 1, 0, 1, 2);
    m_componentSide = Put(part, b.Check(IdComponentSide, QString::fromUtf8("部品面(&P)"), -1, 0), 0, 0);
    m_solderSide = Put(part, b.Check(IdSolderSide, QString::fromUtf8("半田面(&S)"), -1, 0), 0, 1);
    Put(part, b.Label(QString::fromUtf8("部品間距離"), -1, 0), 1, 0, 1, 1, Qt::AlignRight);
    m_part = Put(part, b.Add(IdPartClearance, new CNumEdit(this), -1, 0), 1, 1);
    NoInputMethod(m_part);
    Put(part, b.Label(QString::fromUtf8("mm"), -1, 0), 1, 2);
    m_pinCount = Put(part, b.Check(IdPinCount, QString::fromUtf8("ピン数チェック"), -1, 0), 2, 0, 1, 3);

    QGridLayout* output = AddGroup(QString::fromUtf8("エラー出力"), 2, 0, 1, 2);
    Put(output, b.Label(QString::fromUtf8("エラー出力先頭レイヤ(&T)"), -1, 0), 0, 0);
    m_errorLayer = Put(output, b.Add(IdErrorLayer, new QComboBox(this), -1, 0), 0, 1);
    m_errorLayer->setMinimumWidth(180);
    m_perLayer = Put(output, b.Check(IdPerLayer, QString::fromUtf8("層毎に出力(&Y)"), -1, 0), 1, 0);
    m_showLayers =
        Put(output, b.Check(IdShowLayers, QString::fromUtf8("出力したレイヤ表示(&O)"), -1, 0), 1, 1);

    QGridLayout* net = AddGroup(QString::fromUtf8("ネット"), 3, 0, 1, 2);
    m_reverseNet = Put(net, b.Check(IdReverseNet, QString::fromUtf8("逆ネット(&D)"), -1, 0), 0, 0);
    m_reverseIndex =
        Put(net, b.Check(IdReverseIndex, QString::fromUtf8("逆ネットインデックス(&I)"), -1, 0), 0, 1);
    Put(net, b.Label(QString::fromUtf8("ネットフォーマット形式(&F)"), -1, 0), 1, 0);
    m_netFormat = Put(net, b.Add(IdNetFormat, new QComboBox(this), -1, 0), 1, 1);
    for (const char* name : kNetFormatNames)
        m_netFormat->addItem(QString::fromLatin1(name));
    m_netCompare = Put(net, b.Check(IdNetCompare, QString::fromUtf8("ネットコンペア(&C)"), -1, 0), 2, 0);

    m_viewFiles = b.Check(IdViewFiles, QString::fromUtf8("作成したファイルを見る(&V)"), 4, 0, 1, 2);
    b.OkCancel(0, 2);
    Grid()->setAlignment(FindControl(this, CDialogBuilder::IdCancel), Qt::AlignTop);

    // A click on either mode box goes through ToggleMode. The box's own checked state is then
    // overwritten from copperMode, so the two boxes act as exclusive switches that can both be
    // off.
    connect(m_all, &QCheckBox::clicked, this, [this] { ToggleMode(CopperAll); });
    connect(m_listed, &QCheckBox::clicked, this, [this] { ToggleMode(CopperListed); });
    // A click saves the controls into m_choice, and the save pass recomputes the enabled states at
    // its end.
    for (QCheckBox* box : {m_reverseNet, m_componentSide, m_solderSide, m_pinCount})
        connect(box, &QCheckBox::clicked, this, [this] { UpdateData(true); });
}

void CDlgDrc::OnInitDialog()
{
    const platform::Profile& profile = platform::GetProfile();
    // The profile value replaces whatever the caller put in these two fields.
    m_choice.viewFiles = profile.GetInt(kDrcSection, "DRCView", 1);
    m_choice.showLayers = profile.GetInt(kDrcSection, "DRCLayer", 1);
    m_errorLayer->clear();
    // Each item shows the 1-based layer number, padded to width 3, before the name, and carries
    // the 0-based layer as its data. For example, layer 4 named "Top" shows "  5 Top" with data 4.
    for (const auto& [layer, name] : m_choice.errorLayers)
        m_errorLayer->addItem(platform::Cp932ToQString(platform::Format("%3d %s", layer + 1, name.c_str())),
                              layer);
    // When no item carries errorLayer, findData gives -1 and nothing is selected. The save pass
    // then keeps the old errorLayer.
    m_errorLayer->setCurrentIndex(m_errorLayer->findData(m_choice.errorLayer));
    m_errorLayer->view()->setMinimumWidth(GetWidestItemWidth(*m_errorLayer));
    // These ranges must agree with the ranges quoted in accept's messages.
    m_copper->SetRange(0.01, 5.0);
    m_part->SetRange(0.1, 5.0);
    m_copper->setText(platform::Cp932ToQString(FormatNumber(m_choice.copperClearance)));
    m_part->setText(platform::Cp932ToQString(FormatNumber(m_choice.partClearance)));
    // Only the enabled state depends on netCompareOffered; the box's value is still exchanged.
    m_netCompare->setEnabled(m_choice.netCompareOffered);
    UpdateData(false);
}

bool CDlgDrc::DoDataExchange(bool save)
{
    const std::pair<QCheckBox*, int*> checks[] = {
        {m_reverseNet, &m_choice.reverseNet}, {m_reverseIndex, &m_choice.reverseIndex},
        {m_viewFiles, &m_choice.viewFiles},   {m_perLayer, &m_choice.perLayer},
        {m_showLayers, &m_choice.showLayers}, {m_componentSide, &m_choice.componentSide},
        {m_solderSide, &m_choice.solderSide}, {m_pinCount, &m_choice.pinCount},
        {m_netCompare, &m_choice.netCompare}};
    if (save) {
        for (auto [box, member] : checks)
            *member = box->isChecked() ? 1 : 0;
        // An index of -1 means no selection, so the previous value is kept.
        if (m_netFormat->currentIndex() >= 0)
            m_choice.netFormat = m_netFormat->currentIndex();
        if (m_errorLayer->currentIndex() >= 0)
            m_choice.errorLayer = m_errorLayer->currentData().toInt();
        std::string text;
        // A false return makes the whole exchange fail, so accept and ToggleMode stop.
        if (!FieldText(m_layerList, text))
            return false;
        m_choice.layerText = TrimLayerText(text);
    } else {
        for (auto [box, member] : checks)
            box->setChecked(*member != 0);
        // An out-of-range stored index falls back to the first format.
        m_netFormat->setCurrentIndex(
            m_choice.netFormat >= 0 && m_choice.netFormat < kNetFormats ? m_choice.netFormat : 0);
        m_choice.layerText = TrimLayerText(m_choice.layerText);
        m_layerList->setText(platform::Cp932ToQString(m_choice.layerText));
    }
    // The mode switches show the mode; they are never read back.
    m_all->setChecked(m_choice.copperMode == CopperAll);
    m_listed->setChecked(m_choice.copperMode == CopperListed);
    m_netFormat->setEnabled(m_choice.reverseNet != 0);
    m_layerList->setEnabled(m_choice.copperMode == CopperListed);
    // The error-layer choice and per-layer output matter only when some clearance check will run.
    const bool anyCheck = m_choice.copperMode != CopperOff || m_choice.componentSide || m_choice.solderSide;
    m_errorLayer->setEnabled(anyCheck);
    m_perLayer->setEnabled(anyCheck);
    return true;
}

// Saving first keeps typed text through the reload below; if the save fails, nothing changes. For
// example, with mode All, clicking All gives Off, and clicking Listed gives Listed.
void CDlgDrc::ToggleMode(int mode)
{
    if (!UpdateData(true))
        return;
    m_choice.copperMode = m_choice.copperMode == mode ? CopperOff : mode;
    UpdateData(false);
}

// Always returns false; the callers in accept ignore the result and return on their own.
bool CDlgDrc::Refuse(const char* message)
{
    AfxMessageBox(platform::JLiteral(message), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void CDlgDrc::accept()
{
    if (!UpdateData(true))
        return;
    // Written before any check, so a refused OK still keeps them.
    platform::Profile& profile = platform::GetProfile();
    profile.SetInt(kDrcSection, "DRCLayer", m_choice.showLayers);
    profile.SetInt(kDrcSection, "DRCView", m_choice.viewFiles);
    profile.SetInt(kDrcSection, "NetType", m_choice.netFormat);

    // Blanks become commas and each run of commas collapses to one, so "1  2,,5" becomes "1,2,5".
    // The normalised text is stored back even if a later check refuses.
    if (m_choice.copperMode == CopperListed) {
        std::string text = m_choice.layerText;
        for (char& c : text) {
            if (c == ' ' || c == '\t')
                c = ',';
        }
        for (std::size_t at = text.find(",,"); at != std::string::npos; at = text.find(",,"))
            text.erase(at, 1);
        m_choice.layerText = text;
        // An empty list shows the message and keeps the dialog open.
        if (text.empty()) {
            Refuse("チェックする層をカンマ区切りで指定してください");
            return;
        }
        // Flags are cleared and then set per field. Fields that do not start with a number give 0,
        // numbers outside 1..kCheckLayers are skipped, and duplicates set the same flag twice.
        m_choice.layers.fill(0);
        for (const std::string& field : platform::Split(text + ",", ',')) {
            const long number = std::strtol(field.c_str(), nullptr, 10);
            if (number >= 1 && number <= kCheckLayers)
                m_choice.layers[static_cast<std::size_t>(number - 1)] = 1;
        }
    } else if (m_choice.copperMode == CopperAll) {
        // In Off mode the layer flags are left as the caller gave them.
        m_choice.layers.fill(1);
    }

    if (m_choice.copperMode != CopperOff) {
        // With per-layer output, errorLayer plus errorLayerCount must not exceed LAYER_MAX.
        if (m_choice.perLayer && m_choice.errorLayer + m_choice.errorLayerCount > LAYER_MAX) {
            Refuse("出力先頭レイヤ設定エラー");
            return;
        }
        // The copper clearance is checked only when a copper mode is on. The part clearance below
        // is checked only when a side is checked.
        if (!ReadClearance(m_copper, m_choice.copperClearance)) {
            Refuse("箔間距離設定エラー(0.01 - 5.0)");
            return;
        }
    }
    if ((m_choice.componentSide || m_choice.solderSide) && !ReadClearance(m_part, m_choice.partClearance)) {
        Refuse("部品間距離設定エラー(0.1 - 5.0)");
        return;
    }
    QDialog::accept();
}

// On Cancel, choice is left untouched.
bool CDlgDrc::Run(QWidget* parent, DrcChoice& choice)
{
    CDlgDrc dialog(parent);
    dialog.m_choice = choice;
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    choice = dialog.m_choice;
    return true;
}
