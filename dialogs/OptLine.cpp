/*
 * Option page "線入力": the constructor lays out three groups ("ライン", "面", "円弧"), each an auto-switch
 * check box over three angle radios, plus four single check boxes, all bound to int members.
 * OnInitDialog reads the members from section "Line" of the profile and pushes them into the
 * controls. DoDataExchange moves values between members and controls, and OnOK writes the members
 * back under the same keys. A group's radios are enabled only while its check box is ticked, and
 * this is reapplied on every exchange and on every toggle.
 */
#include "dialogs/OptLine.h"

#include "platform/Profile.h"

#include <QCheckBox>

namespace {

constexpr const char* kLineSection = "Line";

// Each auto-switch check box enables its three mode radios.
struct ModeGroup
{
    // Id of the group's check box, used to look the box up at run time.
    int check;
    // Id of the first of three radios with consecutive ids; e.g. 1242 covers 1242 to 1244, the
    // same ids the constructor gives that group.
    int firstRadio;
};
constexpr ModeGroup kGroups[] = {
    {COptLine::IdLineAuto, 1230}, {COptLine::IdSurAuto, 1242}, {COptLine::IdArcAuto, 1233}};

} // namespace

COptLine::COptLine(QWidget* parent) : COptPage(IDD, QString::fromUtf8("線入力"), parent)
{
    QGridLayout* line = AddGroup(QString::fromUtf8("ライン"), 0, 0);
    BoundCheck(line, IdLineAuto, "自動切換え(&L)", m_nLineAutoLock, 0, 0);
    BoundRadios(line, {{1230, "フリー(&1)"}, {1231, "４５度(&2)"}, {1232, "９０度(&3)"}}, m_nLineLockMode, 1,
                0);
    QGridLayout* sur = AddGroup(QString::fromUtf8("面"), 0, 1);
    BoundCheck(sur, IdSurAuto, "自動切換え(&S)", m_nSurAutoLock, 0, 0);
    BoundRadios(sur, {{1242, "フリー(&4)"}, {1243, "４５度(&5)"}, {1244, "９０度(&6)"}}, m_nSurLockMode, 1,
                0);
    QGridLayout* arc = AddGroup(QString::fromUtf8("円弧"), 0, 2);
    BoundCheck(arc, IdArcAuto, "自動切換え(&A)", m_nArcAutoLock, 0, 0);
    BoundRadios(arc, {{1233, "フリー(&7)"}, {1234, "１５度(&8)"}, {1235, "４５度(&9)"}}, m_nArcLockMode, 1,
                0);
    BoundCheck(Grid(), IdPathLine, "線入力時の右クリックは前の線に戻る(&R)", m_nPathLine, 1, 0, 3);
    BoundCheck(Grid(), IdMidLineLock, "マウスのセンターボタンで角度モード切替(&M)", m_nMidLineLock, 2, 0, 3);
    BoundCheck(Grid(), IdMouseLock, "マウスを２往復振ると角度モード切替(&V)", m_nMouseLock, 3, 0, 3);
    BoundCheck(Grid(), IdTerEnd, "配線入力は端子で区切る(&P)", m_nTerEnd, 4, 0, 3);
    // Keeps the enabling live while the page is open: toggling a check box at once enables or
    // disables its group's radios.
    for (const ModeGroup& group : kGroups)
        connect(FindControl<QCheckBox>(this, group.check), &QCheckBox::toggled, this,
                &COptLine::ApplyEnabling);
}

void COptLine::OnInitDialog()
{
    const platform::Profile& p = platform::GetProfile();
    // Defaults apply when a key is missing: auto-switch off, lock mode 1 for the first two groups
    // and 0 for the arc group.
    m_nLineAutoLock = p.GetInt(kLineSection, "LineAutoLock", 0);
    m_nLineLockMode = p.GetInt(kLineSection, "LineLockMode", 1);
    m_nSurAutoLock = p.GetInt(kLineSection, "SurAutoLock", 0);
    m_nSurLockMode = p.GetInt(kLineSection, "SurLockMode", 1);
    m_nArcAutoLock = p.GetInt(kLineSection, "ArcAutoLock", 0);
    m_nArcLockMode = p.GetInt(kLineSection, "ArcLockMode", 0);
    m_nPathLine = p.GetInt(kLineSection, "PathLine", 0);
    m_nMidLineLock = p.GetInt(kLineSection, "MidLineLock", 0);
    m_nMouseLock = p.GetInt(kLineSection, "MouseLock", 0);
    m_nTerEnd = p.GetInt(kLineSection, "TerEnd", 0);
    UpdateData(false);
}

bool COptLine::DoDataExchange(bool save)
{
    ExchangeBound(save);
    // Setting a check box to the state it already has emits no toggled signal, so the enabling is
    // applied here as well, to match the values just exchanged.
    ApplyEnabling();
    return true;
}

void COptLine::ApplyEnabling()
{
    for (const ModeGroup& group : kGroups) {
        const bool on = FindControl<QCheckBox>(this, group.check)->isChecked();
        for (int id = group.firstRadio; id < group.firstRadio + 3; ++id)
            FindControl(this, id)->setEnabled(on);
    }
}

void COptLine::OnOK()
{
    // Persists the members as they stand, so the controls must already have been exchanged into
    // them.
    platform::Profile& p = platform::GetProfile();
    p.SetInt(kLineSection, "LineAutoLock", m_nLineAutoLock);
    p.SetInt(kLineSection, "LineLockMode", m_nLineLockMode);
    p.SetInt(kLineSection, "SurAutoLock", m_nSurAutoLock);
    p.SetInt(kLineSection, "SurLockMode", m_nSurLockMode);
    p.SetInt(kLineSection, "ArcAutoLock", m_nArcAutoLock);
    p.SetInt(kLineSection, "ArcLockMode", m_nArcLockMode);
    p.SetInt(kLineSection, "PathLine", m_nPathLine);
    p.SetInt(kLineSection, "MidLineLock", m_nMidLineLock);
    p.SetInt(kLineSection, "MouseLock", m_nMouseLock);
    p.SetInt(kLineSection, "TerEnd", m_nTerEnd);
}
