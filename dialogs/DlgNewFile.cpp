/*
 * Runs the new-design dialog: a project name, a list of board settings files, a comment, the work
 * folder and four work-area numbers, and on OK makes or reuses the project folder and the settings
 * file the new board uses. Run passes the proposed folder in m_workFolder. OnInitDialog sets
 * m_bFolderGiven and m_bMasterOffered from that folder, and the two flags then steer
 * SettingFolder, the folder edits and accept. While no folder is given, m_workFolder is always
 * m_baseFolder plus m_projectName. m_bShowing is set while code fills the controls, so their
 * change signals are not taken as user edits.
 */
#include "dialogs/DlgNewFile.h"

#include "controls/EllipsisEdit.h"
#include "controls/FolderCombo.h"
#include "controls/WidestItemWidth.h"
#include "dialogs/FolderBrowser.h"
#include "dialogs/WorkAreaFields.h"
#include "document/BoardFileSupport.h"
#include "document/ProgramFolder.h"
#include "document/settings/BoardSettingFile.h"
#include "libui/NumEdit.h"
#include "libui/NumSpinCtrl.h"
#include "platform/FilePath.h"
#include "platform/J.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/qt/QtText.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

namespace fs = std::filesystem;

namespace {

// The project list, telling the dialog when it drops down.
class CProjectCombo : public CFolderCombo
{
public:
    using CFolderCombo::CFolderCombo;
    // Called just before the list opens; the constructor sets it to put the work folder back to
    // the base folder.
    std::function<void()> onDropDown;
    void showPopup() override
    {
        if (onDropDown)
            onDropDown();
        CFolderCombo::showPopup();
    }
};

QString FromPath(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

fs::path ToPath(const QString& text)
{
    return fs::path(text.toStdString());
}

bool IsSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

QString WithoutTrailingSeparators(QString text)
{
    // Strips all trailing '/' and '\\' but keeps one character, so "/" stays "/" and "C:/a//"
    // becomes "C:/a".
    while (text.size() > 1 && IsSeparator(text.back()))
        text.chop(1);
    return text;
}

QString WithTrailingSeparator(const QString& text)
{
    // Empty text stays empty, so no lone "/" is made. "C:/x" becomes "C:/x/", and "C:/x/" is left
    // as it is.
    return text.isEmpty() || IsSeparator(text.back()) ? text : text + QLatin1Char('/');
}

// "Sheet"/"WorkFolder" as the view options keep it: trailing blanks and one separator removed;
// empty stands for the user's documents folder.
QString ProfileWorkFolder()
{
    // The profile stores the folder in CP932, so it is converted before it is trimmed.
    QString folder =
        platform::Cp932ToQString(platform::GetProfile().GetString("Sheet", "WorkFolder")).trimmed();
    if (folder.size() > 1 && IsSeparator(folder.back()))
        folder.chop(1);
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // A desktop without a documents folder: the project folder goes under the home folder
        // rather than failing to be made one level below a folder that is not there.
        if (!QFileInfo(folder).isDir())
            folder = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    }
    return folder;
}

// Shows a warning and returns false, so a caller can return the result of Refuse directly.
bool Refuse(const std::string& message)
{
    AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

} // namespace

CDlgNewFile::CDlgNewFile(SettingFileAccess files, QWidget* parent)
    : CItemDialog(IDD, QString::fromUtf8("新規設計ファイル"), parent), m_files(std::move(files))
{
    CDialogBuilder& b = Builder();
    b.Label(QString::fromUtf8("プロジェクト名(&P)"), 0, 0);
    auto* project = new CProjectCombo(this);
    // The cast lets the builder return the type m_project has, while project keeps the derived
    // pointer for onDropDown.
    m_project = b.Add(IdProject, static_cast<CFolderCombo*>(project), 0, 1, 1, 2);
    // The edit takes no more than the kProjectNameLength characters that DoDataExchange and
    // OnProjectEdited keep.
    m_project->lineEdit()->setMaxLength(kProjectNameLength);
    b.Label(QString::fromUtf8("基板設計ファイル(&BPF)"), 1, 0);
    m_list = b.Add(IdList, new QComboBox(this), 1, 1, 1, 2);
    // The label is aligned to the top because the comment edit beside it spans two rows.
    Grid()->setAlignment(b.Label(QString::fromUtf8("コメント(&C)"), 2, 0, 1, 1), Qt::AlignTop);
    m_commentEdit = b.Add(IdComment, new QPlainTextEdit(this), 2, 1, 2, 2);
    m_commentEdit->setFixedHeight(96);
    b.Label(QString::fromUtf8("作業フォルダ(&W)"), 4, 0);
    m_workEdit = b.Add(IdWorkFolder, new CEllipsisEdit(true, this), 4, 1);
    m_workEdit->setMinimumWidth(300);
    m_changeBase = b.Button(IdChangeBase, QString::fromUtf8("基準変更(&G)"), 4, 2);

    QGridLayout* area = AddGroup(QString::fromUtf8("作業領域"), 5, 0, 1, 3);
    // Puts the label at (row, column) and the number field with its spin at column + 1. Each field
    // gets NoInputMethod.
    auto addField = [&](const char* label, int id, int spinId, CNumSpinCtrl*& spin, int row, int column) {
        Put(area, b.Label(QString::fromUtf8(label), -1, 0), row, column);
        CNumEdit* edit = AddNumField(area, id, spinId, spin, row, column + 1);
        NoInputMethod(edit);
        return edit;
    };
    m_width = addField("幅(&D)", IdWidth, IdWidthSpin, m_widthSpin, 0, 0);
    m_height = addField("高さ(&E)", IdHeight, IdHeightSpin, m_heightSpin, 0, 2);
    m_originX = addField("原点&X", IdOriginX, IdOriginXSpin, m_originXSpin, 1, 0);
    m_originY = addField("原点&Y", IdOriginY, IdOriginYSpin, m_originYSpin, 1, 2);
    b.OkCancel(0, 3);

    // When no folder is given, opening the project list resets the shown work folder to the base
    // folder.
    project->onDropDown = [this] {
        if (m_bFolderGiven)
            return;
        m_workFolder = m_baseFolder;
        m_workEdit->setText(m_workFolder);
    };
    // Text set by code, such as setEditText in DoDataExchange, would otherwise rebuild the work
    // folder while the dialog is being filled.
    connect(m_project, &QComboBox::editTextChanged, this, [this] {
        if (!m_bShowing)
            OnProjectEdited();
    });
    // A project picked from the list always counts as a user edit.
    connect(m_project, &QComboBox::activated, this, [this] { OnProjectEdited(); });
    connect(m_list, &QComboBox::activated, this, &CDlgNewFile::OnSelChange);
    connect(m_changeBase, &QPushButton::clicked, this, &CDlgNewFile::OnChangeBase);
    connect(m_workEdit, &QLineEdit::editingFinished, this, &CDlgNewFile::OnWorkFolderEdited);
}

void CDlgNewFile::ListSettingFiles(const QString& folder)
{
    m_list->clear();
    for (const std::string& name : docfile::FindSettingFiles(ToPath(folder)))
        m_list->addItem(platform::Cp932ToQString(name));
    // An empty list leaves OK disabled, because DoDataExchange and OnProjectEdited require at
    // least one listed file.
    if (m_list->count() == 0) {
        AfxMessageBox(_J("基板設計ファイルが見つかりません"));
        return;
    }
    // The popup is widened to the widest name so long file names are not cut.
    m_list->view()->setMinimumWidth(GetWidestItemWidth(*m_list));
    m_list->setCurrentIndex(0);
}

void CDlgNewFile::TakeSheetSize(const WorkArea& area)
{
    m_dWidth = area.first.cx;
    m_dHeight = area.first.cy;
    m_dOriginX = area.second.x;
    m_dOriginY = area.second.y;
}

QString CDlgNewFile::SettingFolder() const
{
    // For a given folder with its own settings files, this is that folder with a trailing
    // separator. In every other case it is the program folder. OnSelChange reads the chosen file
    // from here.
    return m_bFolderGiven && !m_bMasterOffered ? WithTrailingSeparator(m_workFolder)
                                               : FromPath(GetProgramFolder());
}

void CDlgNewFile::ListProgramSettingFiles()
{
    ListSettingFiles(FromPath(GetProgramFolder()));
    // The comment shown is the one OK writes into the copy, so it is the listed file's own.
    if (m_list->count() > 0 && m_files.readComment)
        m_comment =
            platform::Cp932ToQString(m_files.readComment(GetProgramFolder() / ToPath(m_list->itemText(0))));
}

void CDlgNewFile::OnInitDialog()
{
    // Set while the combo is cleared and filled, so its text signals do not run OnProjectEdited.
    m_bShowing = true;
    m_project->clear();
    // A non-empty folder from Run means the board already has a folder.
    m_bFolderGiven = !m_workFolder.isEmpty();
    if (m_bFolderGiven) {
        // A folder without a settings file of its own (an empty board file opened there) is
        // offered the program's settings files; OK copies the chosen one into it.
        m_bMasterOffered = docfile::FindSettingFiles(ToPath(m_workFolder)).empty();
        if (m_bMasterOffered) {
            ListProgramSettingFiles();
        } else {
            ListSettingFiles(m_workFolder);
            // The comment comes from the open board, not from a listed file.
            if (m_list->count() > 0 && m_files.boardComment)
                m_comment = platform::Cp932ToQString(m_files.boardComment());
        }
        // E.g. "C:/work/proj/" gives the folder "C:/work/proj" and the project name "proj", the
        // text after the last '/'. The base keeps the trailing separator and m_workFolder loses
        // it. With no '/', the whole text is the name.
        const QString folder = WithoutTrailingSeparators(m_workFolder);
        m_project->SetBaseFolder(folder);
        m_projectName = folder.mid(folder.lastIndexOf(QLatin1Char('/')) + 1);
        m_baseFolder = m_workFolder;
        m_workFolder = folder;
        // With a given folder, the folder and the project are fixed: both edits are read-only and
        // the base cannot be changed.
        m_workEdit->setReadOnly(true);
        m_changeBase->setEnabled(false);
        m_project->addItem(m_projectName);
        m_project->lineEdit()->setReadOnly(true);
    } else {
        ListProgramSettingFiles();
        const QString base = ProfileWorkFolder();
        m_project->SetBaseFolder(base);
        const QString backup =
            platform::Cp932ToQString(platform::GetProfile().GetString("FileSave", "SaveFolder")).trimmed();
        // The backup folder from the profile is kept out of the project list.
        if (!backup.isEmpty())
            m_project->m_exclusions.append(backup);
        // The base gets a separator so that base + name gives a path, as in ShowWorkFolder.
        m_baseFolder = WithTrailingSeparator(base);
        m_workFolder = m_baseFolder;
    }
    // Without the callback, or when it gives no area, the work-area members keep their values.
    if (m_files.boardWorkArea)
        if (const std::optional<WorkArea> area = m_files.boardWorkArea())
            TakeSheetSize(*area);
    SetupWorkAreaSpins({m_widthSpin, m_heightSpin, m_originXSpin, m_originYSpin});
    // Cleared before UpdateData(false), because DoDataExchange sets and clears the flag itself.
    m_bShowing = false;
    UpdateData(false);
}

bool CDlgNewFile::DoDataExchange(bool save)
{
    if (save) {
        // The name is cut first and then trimmed: a 34-character entry keeps its first 32
        // characters, minus any outer blanks.
        m_projectName = m_project->currentText().left(kProjectNameLength).trimmed();
        m_comment = m_commentEdit->toPlainText();
        m_workFolder = m_workEdit->text();
        m_dWidth = ReadWorkAreaNumber(m_width);
        m_dHeight = ReadWorkAreaNumber(m_height);
        m_dOriginX = ReadWorkAreaNumber(m_originX);
        m_dOriginY = ReadWorkAreaNumber(m_originY);
    } else {
        m_bShowing = true;
        m_project->setEditText(m_projectName);
        m_commentEdit->setPlainText(m_comment);
        m_workEdit->setText(m_workFolder);
        ShowWorkAreaNumber(m_width, m_dWidth);
        ShowWorkAreaNumber(m_height, m_dHeight);
        ShowWorkAreaNumber(m_originX, m_dOriginX);
        ShowWorkAreaNumber(m_originY, m_dOriginY);
        m_bShowing = false;
    }
    // Both directions end here, so OK is enabled only with a project name and at least one listed
    // settings file.
    FindControl(this, CDialogBuilder::IdOk)->setEnabled(!m_projectName.isEmpty() && m_list->count() > 0);
    return true;
}

void CDlgNewFile::ShowWorkFolder()
{
    // The base ends in a separator, so "C:/docs/" + "proj" gives "C:/docs/proj". An empty name
    // gives the base itself.
    m_workFolder = m_baseFolder + m_projectName;
    m_workEdit->setText(m_workFolder);
}

void CDlgNewFile::OnProjectEdited()
{
    m_projectName = m_project->currentText().left(kProjectNameLength).trimmed();
    // With a given folder the work folder is fixed, and only the state of OK follows the name.
    if (!m_bFolderGiven)
        ShowWorkFolder();
    FindControl(this, CDialogBuilder::IdOk)->setEnabled(!m_projectName.isEmpty() && m_list->count() > 0);
}

void CDlgNewFile::OnWorkFolderEdited()
{
    if (m_bFolderGiven)
        return;
    const QString text = m_workEdit->text();
    const QString tail = QLatin1Char('/') + m_projectName;
    // A typed path that ends in "/" + name (in any case) has the name removed to give the base.
    // With name "proj", "D:/a/proj" gives base "D:/a/" and "D:/b" gives base "D:/b/", which then
    // shows as "D:/b/proj".
    if (!m_projectName.isEmpty() && text.endsWith(tail, Qt::CaseInsensitive))
        m_baseFolder = text.left(text.size() - m_projectName.size());
    else
        m_baseFolder = text;
    m_baseFolder = WithTrailingSeparator(m_baseFolder);
    // The combo takes the base without its separator, while m_baseFolder keeps it.
    m_project->SetBaseFolder(WithoutTrailingSeparators(m_baseFolder));
    ShowWorkFolder();
}

void CDlgNewFile::OnChangeBase()
{
    // Saves the user's entries first, so the UpdateData calls that follow do not lose them.
    UpdateData(true);
    m_workFolder = m_baseFolder;
    QString chosen;
    // The browser starts at the base folder and puts the picked folder in chosen.
    if (!BrowseForFolder(this, QString::fromUtf8("プロジェクトフォルダの基準を選択してください。"),
                         m_workFolder, chosen))
        return;
    m_project->SetBaseFolder(chosen);
    m_baseFolder = WithTrailingSeparator(chosen);
    ShowWorkFolder();
}

void CDlgNewFile::OnSelChange()
{
    // Saves the current entries first; UpdateData(false) at the end then shows them again together
    // with the file's comment and work area.
    UpdateData(true);
    const QString name = m_list->currentText();
    // Without both read callbacks, or with no file chosen, the comment and work area stay as they
    // are.
    if (name.isEmpty() || !m_files.readComment || !m_files.readWorkArea)
        return;
    std::error_code ec;
    const fs::path file = ToPath(SettingFolder() + name);
    // A name that is not a regular file in SettingFolder changes nothing.
    if (!fs::is_regular_file(file, ec))
        return;
    m_comment = platform::Cp932ToQString(m_files.readComment(file));
    TakeSheetSize(m_files.readWorkArea(file));
    UpdateData(false);
}

bool CDlgNewFile::CheckValues()
{
    return CheckWorkArea(m_dWidth, m_dHeight, m_dOriginX, m_dOriginY);
}

bool CDlgNewFile::MakeProjectCopy(const QString& name, QString& target, bool& existing)
{
    // A project name is one folder below the base folder.
    if (m_projectName.contains(QLatin1Char('/')) || m_projectName.contains(QLatin1Char('\\')) ||
        m_projectName == QLatin1String(".") || m_projectName == QLatin1String(".."))
        return Refuse(_J("プロジェクトフォルダ作成に失敗しました"));
    // The chosen file is taken from the program folder, and the copy goes into the project folder.
    fs::path source = GetProgramFolder() / ToPath(name);
    // The master as the user edited it (its per-user copy), as its comment was shown.
    if (source.lexically_normal() == CBoardSettingFile::InstalledMasterPath().lexically_normal())
        source = CBoardSettingFile::MasterReadPath();
    const fs::path folder = ToPath(m_workFolder);
    const fs::path file = folder / ToPath(name);
    target = FromPath(file);
    std::error_code ec;
    // If the folder exists and already holds the file, the user is asked whether to add to the
    // project: Yes reuses the file without copying, and No returns false. If the folder exists
    // without the file, the file is copied in. If the folder is missing, it is created and then
    // the file is copied.
    if (fs::is_directory(folder, ec)) {
        if (fs::exists(file, ec)) {
            if (AfxMessageBox(_J("既存のプロジェクトフォルダに追加しますか？"), MB_YESNO | MB_ICONQUESTION) !=
                IDYES)
                return false;
            existing = true;
            return true;
        }
    } else if (!fs::create_directory(folder, ec) || ec) {
        return Refuse(_J("プロジェクトフォルダ作成に失敗しました"));
    }
    // With copy_options::none the copy fails if the file already exists; that case was handled
    // above.
    if (!fs::copy_file(source, file, fs::copy_options::none, ec) || ec)
        return Refuse(_J("基板設計ファイルのコピーに失敗しました"));
    // A read-only master gives a copy the user can edit.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
    return true;
}

void CDlgNewFile::accept()
{
    // Reads the controls first, so CheckValues and the tests below see what the user entered.
    UpdateData(true);
    if (!CheckValues())
        return;
    const QString name = m_list->currentText();
    if (name.isEmpty() || m_projectName.isEmpty())
        return;
    const std::optional<std::string> comment = platform::QStringToCp932(m_comment);
    // The comment, project name and folder must each convert to CP932. A failed conversion refuses
    // OK and keeps the dialog open.
    if (!comment || !platform::QStringToCp932(m_projectName) || !platform::QStringToCp932(m_workFolder)) {
        Refuse(_J("この文字列には使用できない文字が含まれています。"));
        return;
    }
    QString target;
    bool existing = false;
    // A given folder with its own settings file uses that file directly, and nothing is copied.
    if (m_bFolderGiven && !m_bMasterOffered) {
        target = WithTrailingSeparator(m_workFolder) + name;
    } else if (!MakeProjectCopy(name, target, existing)) {
        return;
    }
    // A project's own settings file that the user chose to add to keeps its contents.
    if (m_files.writeComment && !existing)
        m_files.writeComment(ToPath(target), *comment);
    m_result = target;
    QDialog::accept();
}

// Cancel returns false with choice unchanged. After OK, choice gets the folder without trailing
// separators, the settings file, the size and the origin.
bool CDlgNewFile::Run(QWidget* parent, NewDesignChoice& choice)
{
    CDlgNewFile dialog(choice.files, parent);
    dialog.m_workFolder = FromPath(platform::Cp932ToPath(choice.folder));
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    choice.folder =
        platform::PathToCp932(ToPath(WithoutTrailingSeparators(dialog.m_workFolder))).value_or("");
    choice.settingFile = platform::PathToCp932(ToPath(dialog.m_result)).value_or("");
    choice.size = CDSize(dialog.m_dWidth, dialog.m_dHeight);
    choice.origin = CDPoint(dialog.m_dOriginX, dialog.m_dOriginY);
    return true;
}
