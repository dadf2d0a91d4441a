/*
 * Lets the user pick a board setting file from a folder and see its comment before choosing. Run
 * sets the folder, then OnInitDialog fills the list from the files found there and previews the
 * first. Each activation in the list re-reads the comment of the picked file through the caller's
 * reader. On OK, accept turns the folder field into the chosen file's full path, which Run matches
 * against the caller's names to give back an index.
 */
#include "dialogs/DlgBpfSel.h"

#include "controls/WidestItemWidth.h"
#include "document/BoardFileSupport.h"
#include "platform/FilePath.h"
#include "platform/J.h"
#include "platform/Messages.h"
#include "platform/qt/QtText.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

CDlgBpfSel::CDlgBpfSel(SettingFileAccess files, QWidget* parent)
    : CItemDialog(IDD, QString::fromUtf8("基板設定ファイルの選択"), parent), m_files(std::move(files))
{
    CDialogBuilder& b = Builder();
    b.Label(QString::fromUtf8("基板設計ファイル(&BPF)"), 0, 0);
    m_list = b.Add(IdList, new QComboBox(this), 1, 0);
    m_list->setMinimumWidth(240);
    b.Label(QString::fromUtf8("コメント(&C)"), 2, 0);
    m_comment = b.Add(IdComment, new QPlainTextEdit(this), 3, 0, 3, 1);
    m_comment->setReadOnly(true);
    m_comment->setFixedSize(320, 120);
    QPushButton* ok = b.Button(CDialogBuilder::IdOk, QStringLiteral("OK"), 1, 1);
    QPushButton* cancel = b.Button(CDialogBuilder::IdCancel, QString::fromUtf8("ｷｬﾝｾﾙ"), 2, 1);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CDlgBpfSel::accept);
    connect(cancel, &QPushButton::clicked, this, &CDlgBpfSel::reject);
    connect(m_list, &QComboBox::activated, this, &CDlgBpfSel::OnSelChange);
}

// Joins folder and name with one slash: "boards" becomes "boards/", "boards/" stays as it is, and
// an empty folder stays empty so the names stay relative.
std::string CDlgBpfSel::Folder() const
{
    std::string folder = m_strFolder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

void CDlgBpfSel::OnInitDialog()
{
    const std::vector<std::string> names = docfile::FindSettingFiles(platform::Cp932ToPath(m_strFolder));
    m_list->clear();
    for (const std::string& name : names)
        m_list->addItem(platform::Cp932ToQString(name));
    if (names.empty()) {
        AfxMessageBox(_J("基板設計ファイルが見つかりません"));
    } else {
        m_list->view()->setMinimumWidth(GetWidestItemWidth(*m_list));
        m_list->setCurrentIndex(0);
        Preview(names.front());
    }
    // Puts the previewed comment into the box and enables OK only when at least one file was
    // found.
    UpdateData(false);
}

bool CDlgBpfSel::DoDataExchange(bool save)
{
    if (!save)
        m_comment->setPlainText(platform::Cp932ToQString(m_strComment));
    // OK hands back a file only when there is one to choose.
    FindControl(this, CDialogBuilder::IdOk)->setEnabled(m_list->count() > 0);
    return true;
}

void CDlgBpfSel::Preview(const std::string& name)
{
    // With no reader given, the comment stays as it was.
    if (m_files.readComment)
        m_strComment = m_files.readComment(platform::Cp932ToPath(Folder() + name));
}

void CDlgBpfSel::OnSelChange()
{
    UpdateData(true);
    const std::optional<std::string> name = platform::QStringToCp932(m_list->currentText());
    if (!name || name->empty())
        return;
    std::error_code ec;
    // A name that does not name a regular file keeps the comment already shown.
    if (!std::filesystem::is_regular_file(platform::Cp932ToPath(Folder() + *name), ec))
        return;
    Preview(*name);
    UpdateData(false);
}

void CDlgBpfSel::accept()
{
    UpdateData(true);
    const std::optional<std::string> name = platform::QStringToCp932(m_list->currentText());
    // An empty name, or one CP932 cannot hold, leaves the dialog open.
    if (!name || name->empty())
        return;
    // From here m_strFolder holds the chosen file's path, not the folder; Run reads it as such.
    m_strFolder = Folder() + *name;
    QDialog::accept();
}

bool CDlgBpfSel::Run(QWidget* parent, SettingFileChoice& choice)
{
    CDlgBpfSel dialog(choice.files, parent);
    dialog.m_strFolder = choice.folder;
    // Cancel, or a chosen file whose stored name matches none of choice.names, returns false with
    // chosen left at -1.
    choice.chosen = -1;
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    const std::string chosen = platform::StoredFileName(dialog.m_strFolder);
    for (std::size_t i = 0; i < choice.names.size(); ++i) {
        if (choice.names[i] == chosen) {
            choice.chosen = static_cast<int>(i);
            return true;
        }
    }
    return false;
}
