/*
 * General option page over section "Sheet" of the profile. LoadProfile reads the stored values
 * into public members, and DoDataExchange shows them in the controls. On save it checks the zoom,
 * pick distance and folder fields before taking anything back, and OnOK writes every member under
 * its key. The zoom slider drives the zoom edit, but typing in the edit does not move the slider,
 * and the saved value comes from the edit. Two buttons open a folder browser and the file-history
 * dialog, and the hooks given at construction reach the application's recent lists.
 */
#include "dialogs/OptSheet.h"

#include "controls/EllipsisEdit.h"
#include "dialogs/DlgFileHistory.h"
#include "dialogs/FolderBrowser.h"
#include "libui/SpinButton.h"
#include "platform/Profile.h"
#include "platform/qt/QtText.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStandardPaths>
#include <algorithm>

namespace {

constexpr const char* kSheetSection = "Sheet";

// The recent lists hold at most 16 entries.
int ListSize(int stored)
{
    // E.g. a stored 0 gives 1 and a stored 40 gives 16, so neither list size can be zero or above
    // 16.
    return std::clamp(stored, 1, 16);
}

} // namespace

COptSheet::COptSheet(RecentListHooks hooks, QWidget* parent)
    : COptPage(IDD, QString::fromUtf8("全般"), parent), m_hooks(std::move(hooks))
{
    CDialogBuilder& b = Builder();
    QGridLayout* view = AddGroup(QString::fromUtf8("表示"), 0, 0);
    Put(view, b.Label(QString::fromUtf8("ズーム率(&Z)"), -1, 0), 0, 0);
    m_zoomSlider = Put(view, b.Add(IdZoomSlider, new QSlider(Qt::Horizontal, this), -1, 0), 0, 1);
    m_zoomEdit = Put(view, b.Add(IdZoomEdit, new QLineEdit(this), -1, 0), 0, 2);
    m_zoomEdit->setFixedWidth(40);
    NoInputMethod(m_zoomEdit);
    Put(view, b.Label(QStringLiteral("%"), -1, 0), 0, 3);
    BoundCheck(view, IdFullPath, "タイトルのファイル名をフルパスで表示(&F)", m_nFullPath, 1, 0, 4);
    BoundCheck(view, IdTipHelp, "ツールチップヘルプを表示(&H)", m_nTipHelp, 2, 0, 4);
    BoundCheck(view, IdWheelScroll, "ホイールは横優先(&E)", m_nWheelScroll, 3, 0, 4);
    BoundCheck(view, IdFlatButton, "フラットボタン(&B)", m_nFlatButton, 4, 0, 2);
    BoundCheck(view, IdBarGrid, "グリッドバー(&G)", m_nBarGrid, 4, 2, 2);
    BoundCheck(view, IdMenuStyle, "XPスタイルメニュー(&Y)", m_nMenuStyle, 5, 0, 4);

    QGridLayout* scroll = AddGroup(QString::fromUtf8("スクロール"), 0, 1);
    BoundRadios(scroll, {{1069, "スピード優先(&P)"}, {1070, "描画優先(&V)"}}, m_nScroll, 0, 0);
    QGridLayout* move = AddGroup(QString::fromUtf8("属性移動"), 1, 1);
    BoundRadios(move, {{1100, "表示グリッド(&D)"}, {1103, "指定グリッド(&U)"}, {1105, "グリッドＯＦＦ(&O)"}},
                m_nAttrMove, 0, 0);
    QGridLayout* cursor = AddGroup(QString::fromUtf8("カーソル"), 2, 1);
    BoundRadios(cursor, {{1162, "矢印"}, {1163, "十字"}, {1164, "クロス"}}, m_nCursor, 0, 0, false);

    QGridLayout* pick = AddGroup(QString::fromUtf8("選択"), 1, 0);
    Put(pick, b.Label(QString::fromUtf8("距離(&T)"), -1, 0), 0, 0);
    // The spin button comes back through m_trapSpin and gets its 1 to 99 range only in
    // OnInitDialog.
    m_trap = AddIntField(pick, IdTrap, IdTrapSpin, m_trapSpin, 0, 1);

    QGridLayout* start = AddGroup(QString::fromUtf8("起動"), 2, 0);
    BoundCheck(start, IdAutoLoad, "自動読込(&A)", m_nAutoLoad, 0, 0);
    BoundCheck(start, IdDispMax, "最大表示(&X)", m_nDispMax, 0, 1);

    QGridLayout* folder = AddGroup(QString::fromUtf8("作業フォルダ(&W)"), 3, 0, 1, 2);
    m_workFolder = Put(folder, b.Add(IdWorkFolder, new CEllipsisEdit(true, this), -1, 0), 0, 0);
    m_workFolder->setMinimumWidth(260);
    Put(folder, b.Button(IdChangeFolder, QString::fromUtf8("基準変更(&C)"), -1, 0), 0, 1);
    Put(Grid(), b.Button(IdFileHistory, QString::fromUtf8("ファイル履歴(&L)"), -1, 0), 4, 0, 1, 1,
        Qt::AlignLeft);

    // One-way link: the slider writes its position into the edit, and the edit is what
    // DoDataExchange reads on save.
    connect(m_zoomSlider, &QSlider::valueChanged, this,
            [this](int position) { m_zoomEdit->setText(QString::number(position)); });
    connect(FindControl<QPushButton>(this, IdChangeFolder), &QPushButton::clicked, this,
            &COptSheet::OnChangeFolder);
    connect(FindControl<QPushButton>(this, IdFileHistory), &QPushButton::clicked, this,
            &COptSheet::OnFileHistory);
}

void COptSheet::LoadProfile()
{
    const platform::Profile& p = platform::GetProfile();
    m_nZoomAspect = p.GetInt(kSheetSection, "ZoomAspect", 20);
    // GridSize has no control on this page: it is read here and written back unchanged by OnOK.
    m_nGridSize = p.GetInt(kSheetSection, "GridSize", 7);
    m_nFullPath = p.GetInt(kSheetSection, "FullPath", 1);
    m_nScroll = p.GetInt(kSheetSection, "Scroll", 0);
    m_nAttrMove = p.GetInt(kSheetSection, "AttrMove", 0);
    m_nTipHelp = p.GetInt(kSheetSection, "TipHelp", 0);
    m_nWheelScroll = p.GetInt(kSheetSection, "WheelScroll", 0);
    m_nTrap = p.GetInt(kSheetSection, "Trap", 10);
    m_nAutoLoad = p.GetInt(kSheetSection, "AutoLoad", 1);
    m_nDispMax = DispMax(p);
    // The folder is kept as CP932 bytes and goes through TrimFolder here and again on save.
    m_strWorkFolder = TrimFolder(p.GetString(kSheetSection, "WorkFolder"));
    m_nCursor = p.GetInt(kSheetSection, "Cursor", 0);
    m_nFlatButton = p.GetInt(kSheetSection, "FlatButton", 0);
    m_nBarGrid = p.GetInt(kSheetSection, "BarGrid", 0);
    m_nMenuStyle = p.GetInt(kSheetSection, "MenuStyle", 0);
    m_nFileMRU = ListSize(p.GetInt(kSheetSection, "FMRU", 16));
    m_nProjectMRU = ListSize(p.GetInt(kSheetSection, "PMRU", 16));
}

int COptSheet::DispMax(const platform::Profile& profile)
{
    return profile.GetInt(kSheetSection, "DispMax", 1);
}

void COptSheet::OnInitDialog()
{
    LoadProfile();
    // The range is set before UpdateData(false), so the stored zoom is placed on a slider that
    // already spans 20 to 60.
    m_zoomSlider->setRange(20, 60);
    m_zoomSlider->setTickPosition(QSlider::TicksBelow);
    m_zoomSlider->setTickInterval(5);
    m_zoomSlider->setSingleStep(1);
    m_zoomSlider->setPageStep(5);
    m_trapSpin->SetRange(1, 99);
    UpdateData(false);
}

bool COptSheet::DoDataExchange(bool save)
{
    if (!save) {
        ExchangeBound(false);
        m_zoomEdit->setText(QString::number(m_nZoomAspect));
        {
            // Blocks valueChanged so the lambda does not rewrite the edit. Otherwise a stored
            // value outside 20 to 60, e.g. 70, would be clamped by the slider to 60, and the edit
            // would show 60 instead of 70.
            const QSignalBlocker block(m_zoomSlider);
            m_zoomSlider->setValue(m_nZoomAspect);
        }
        m_trap->setText(QString::number(m_nTrap));
        m_workFolder->setText(platform::Cp932ToQString(m_strWorkFolder));
        return true;
    }
    // All three fields are first read into locals. When any check fails, the method returns false
    // before ExchangeBound runs or any member changes, so a rejected save leaves every member as
    // it was.
    int zoom = 0;
    int trap = 0;
    std::string folder;
    if (!CheckIntRange(m_zoomEdit, 20, 60, zoom) || !CheckIntRange(m_trap, 1, 99, trap) ||
        !FieldText(m_workFolder, folder))
        return false;
    ExchangeBound(true);
    m_nZoomAspect = zoom;
    m_nTrap = trap;
    m_strWorkFolder = TrimFolder(folder);
    return true;
}

void COptSheet::OnChangeFolder()
{
    QString current = m_workFolder->text();
    // An empty work folder stands for the user's documents folder.
    if (current.trimmed().isEmpty())
        current = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString chosen;
    // A cancelled browse leaves the edit unchanged. The chosen folder is only shown here and
    // reaches m_strWorkFolder on the next save exchange.
    if (!BrowseForFolder(this, QString::fromUtf8("プロジェクト作成時の基準フォルダの選択してください。"),
                         current, chosen, FolderTrim::AllSeparators))
        return;
    m_workFolder->setText(chosen);
}

void COptSheet::OnFileHistory()
{
    // Each hook may be empty and is called only when set. The lists are written to the profile
    // before the history dialog opens.
    if (m_hooks.writeLists)
        m_hooks.writeLists();
    // clearList is handed to the dialog as it is, whether set or empty.
    CDlgFileHistory dialog(m_hooks.clearList, this);
    dialog.m_nFileCount = m_nFileMRU;
    dialog.m_nProjectCount = m_nProjectMRU;
    // The counts come back only on acceptance, and they reach the profile only through OnOK.
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    m_nFileMRU = dialog.m_nFileCount;
    m_nProjectMRU = dialog.m_nProjectCount;
}

void COptSheet::OnOK()
{
    // The new list sizes reach the application before the profile write below.
    if (m_hooks.resize)
        m_hooks.resize(m_nFileMRU, m_nProjectMRU);
    // Only the page's own keys: other keys of the section belong to other parts of the program.
    platform::Profile& p = platform::GetProfile();
    p.SetInt(kSheetSection, "ZoomAspect", m_nZoomAspect);
    p.SetInt(kSheetSection, "GridSize", m_nGridSize);
    p.SetInt(kSheetSection, "FullPath", m_nFullPath);
    p.SetInt(kSheetSection, "Scroll", m_nScroll);
    p.SetInt(kSheetSection, "AttrMove", m_nAttrMove);
    p.SetInt(kSheetSection, "TipHelp", m_nTipHelp);
    p.SetInt(kSheetSection, "WheelScroll", m_nWheelScroll);
    p.SetInt(kSheetSection, "Trap", m_nTrap);
    p.SetInt(kSheetSection, "AutoLoad", m_nAutoLoad);
    p.SetInt(kSheetSection, "DispMax", m_nDispMax);
    p.SetString(kSheetSection, "WorkFolder", m_strWorkFolder);
    p.SetInt(kSheetSection, "Cursor", m_nCursor);
    p.SetInt(kSheetSection, "FlatButton", m_nFlatButton);
    p.SetInt(kSheetSection, "BarGrid", m_nBarGrid);
    p.SetInt(kSheetSection, "MenuStyle", m_nMenuStyle);
    p.SetInt(kSheetSection, "FMRU", m_nFileMRU);
    p.SetInt(kSheetSection, "PMRU", m_nProjectMRU);
}
