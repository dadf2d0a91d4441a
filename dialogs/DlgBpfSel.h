#pragma once
// Board settings file chooser ("基板設定ファイルの選択"): lists the settings files of a board's
// folder, shows the comment of the one selected, and hands back the chosen file's full path.

#include "document/tables/SettingFileChoices.h"
#include "libui/ItemDialog.h"

#include <string>
#include <vector>

class QComboBox;
class QPlainTextEdit;

class CDlgBpfSel : public CItemDialog
{
    Q_OBJECT
public:
    enum
    {
        IDD = 196,
        IdList = 1140,
        IdComment = 1142
    };

    // files: how a listed file's comment is read.
    explicit CDlgBpfSel(SettingFileAccess files, QWidget* parent = nullptr);

    // In: the folder (CP932, with or without its trailing separator). After OK: the folder with the
    // chosen file name, the settings file to use.
    std::string m_strFolder;
    std::string m_strComment; // CP932

    // The choice among the names of the folder (see SettingFileChoice): false on Cancel or when the
    // file chosen is not among the names.
    static bool Run(QWidget* parent, SettingFileChoice& choice);

    void accept() override;

protected:
    void OnInitDialog() override;
    bool DoDataExchange(bool save) override;

private:
    void OnSelChange();
    void Preview(const std::string& name);
    std::string Folder() const;

    SettingFileAccess m_files;
    QComboBox* m_list;
    QPlainTextEdit* m_comment;
};
