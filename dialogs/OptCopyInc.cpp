/*
 * Builds the copy and edit options page: three increments, each switched on by a check box, and a
 * click-assign group with two check boxes and an offset. Values come from the "CopyIncrement"
 * section of the profile in OnInitDialog, pass between members and controls in DoDataExchange, and
 * are written back in OnOK. Entries 0 to 2 of m_fields are the increments, matching the check
 * boxes in order, and entry 3 is the offset. The second click-assign box can only be on while the
 * first is on; every path that reads or writes the two clears it otherwise.
 */
#include "dialogs/OptCopyInc.h"

#include "libui/SpinButton.h"
#include "platform/Profile.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <climits>

namespace {

constexpr const char* kCopyIncSection = "CopyIncrement";
// Range of the up-downs only; the fields themselves take any int.
constexpr int kSpinMin = -10;
constexpr int kSpinMax = 10;

} // namespace

COptCopyInc::COptCopyInc(QWidget* parent) : COptPage(IDD, QString::fromUtf8("コピー＆編集"), parent)
{
    QGridLayout* copy = AddGroup(QString::fromUtf8("コピー時の増分"), 0, 0);
    const struct
    {
        int check, edit, spin;
        const char* caption;
        int* enable;
        int* value;
    } rows[] = {{IdPartRefEnable, IdPartRef, IdPartRefSpin, "部品番号(&R)", &m_nPartRefEnable, &m_nPartRef},
                {IdTerNoEnable, IdTerNo, IdTerNoSpin, "端子番号(&E)", &m_nTerNoEnable, &m_nTerNo},
                {IdTextEnable, IdText, IdTextSpin, "文字(&T)", &m_nTextEnable, &m_nText}};
    int row = 0;
    for (const auto& r : rows) {
        // Rows are matched to m_fields by position; ApplyEnabling finds each check box as
        // IdPartRefEnable + row, so the three enable ids must follow one another.
        QCheckBox* check = BoundCheck(copy, r.check, r.caption, *r.enable, row, 0);
        CSpinButton* spin = nullptr;
        QLineEdit* edit = AddIntField(copy, r.edit, r.spin, spin, row, 1);
        m_fields[row] = {edit, spin, r.value};
        connect(check, &QCheckBox::toggled, this, &COptCopyInc::ApplyEnabling);
        ++row;
    }
    QGridLayout* order = AddGroup(QString::fromUtf8("部品番号クリック割付"), 1, 0);
    QCheckBox* orderRef = BoundCheck(order, IdOrderRef, "参照記号を無視(&G)", m_nOrderRef, 0, 0);
    BoundCheck(order, IdOrderRef2, "参照記号も変更(&C)", m_nOrderRef2, 1, 0);
    Put(order, Builder().Label(QString::fromUtf8("オフセット(&O)"), -1, 0), 2, 0);
    CSpinButton* spin = nullptr;
    QLineEdit* offset = AddIntField(order, IdOrderOff, IdOrderOffSpin, spin, 2, 1);
    m_fields[3] = {offset, spin, &m_nOrderOff};
    connect(orderRef, &QCheckBox::clicked, this, &COptCopyInc::OnOrderRef);
}

void COptCopyInc::OnInitDialog()
{
    const platform::Profile& p = platform::GetProfile();
    // Defaults when the profile has no entry: part and terminal number increments on, text
    // increment off, every amount 1, both click-assign boxes off.
    m_nPartRefEnable = p.GetInt(kCopyIncSection, "PartRefEnable", 1);
    m_nPartRef = p.GetInt(kCopyIncSection, "PartRef", 1);
    m_nTerNoEnable = p.GetInt(kCopyIncSection, "TerNoEnable", 1);
    m_nTerNo = p.GetInt(kCopyIncSection, "TerNo", 1);
    m_nTextEnable = p.GetInt(kCopyIncSection, "TextEnable", 0);
    m_nText = p.GetInt(kCopyIncSection, "Text", 1);
    m_nOrderRef = p.GetInt(kCopyIncSection, "OrderRef", 0);
    m_nOrderRef2 = p.GetInt(kCopyIncSection, "OrderRef2", 0);
    m_nOrderOff = p.GetInt(kCopyIncSection, "OrderOff", 1);
    for (Field& field : m_fields)
        field.spin->SetRange(kSpinMin, kSpinMax);
    UpdateData(false);
}

bool COptCopyInc::DoDataExchange(bool save)
{
    if (save) {
        int values[4] = {};
        // All four fields are checked first, so one bad field leaves every member as it was.
        for (int i = 0; i < 4; ++i)
            if (!CheckIntRange(m_fields[i].edit, INT_MIN, INT_MAX, values[i]))
                return false;
        for (int i = 0; i < 4; ++i)
            *m_fields[i].value = values[i];
        ExchangeBound(true);
    }
    // Runs on load as well as save: on load it comes before ExchangeBound(false), so the second
    // box is shown cleared when the first is off.
    if (m_nOrderRef == 0)
        m_nOrderRef2 = 0;
    if (!save) {
        ExchangeBound(false);
        for (Field& field : m_fields) {
            // The edit takes any whole number; the up-down follows only within its own range.
            if (*field.value >= kSpinMin && *field.value <= kSpinMax)
                field.spin->SetPosition(*field.value);
            field.edit->setText(QString::number(*field.value));
        }
    }
    ApplyEnabling();
    return true;
}

void COptCopyInc::ApplyEnabling()
{
    for (int i = 0; i < 3; ++i) {
        const bool on = FindControl<QCheckBox>(this, IdPartRefEnable + i)->isChecked();
        m_fields[i].edit->setEnabled(on);
        m_fields[i].spin->setEnabled(on);
    }
    // The second click-assign box is enabled only while the first is checked.
    FindControl(this, IdOrderRef2)->setEnabled(FindControl<QCheckBox>(this, IdOrderRef)->isChecked());
}

void COptCopyInc::OnOrderRef()
{
    // Only the two check boxes: a half-typed number elsewhere is read at OK.
    m_nOrderRef = FindControl<QCheckBox>(this, IdOrderRef)->isChecked() ? 1 : 0;
    // Turning the first box off also unchecks the second, and the unchecked state goes into the
    // member straight away.
    m_nOrderRef2 = m_nOrderRef ? (FindControl<QCheckBox>(this, IdOrderRef2)->isChecked() ? 1 : 0) : 0;
    FindControl<QCheckBox>(this, IdOrderRef2)->setChecked(m_nOrderRef2 != 0);
    ApplyEnabling();
}

void COptCopyInc::OnOK()
{
    // Applied once more before writing, so the profile never holds OrderRef2 on with OrderRef off.
    if (m_nOrderRef == 0)
        m_nOrderRef2 = 0;
    platform::Profile& p = platform::GetProfile();
    p.SetInt(kCopyIncSection, "PartRefEnable", m_nPartRefEnable);
    p.SetInt(kCopyIncSection, "PartRef", m_nPartRef);
    p.SetInt(kCopyIncSection, "TerNoEnable", m_nTerNoEnable);
    p.SetInt(kCopyIncSection, "TerNo", m_nTerNo);
    p.SetInt(kCopyIncSection, "TextEnable", m_nTextEnable);
    p.SetInt(kCopyIncSection, "Text", m_nText);
    p.SetInt(kCopyIncSection, "OrderRef", m_nOrderRef);
    p.SetInt(kCopyIncSection, "OrderRef2", m_nOrderRef2);
    p.SetInt(kCopyIncSection, "OrderOff", m_nOrderOff);
}
