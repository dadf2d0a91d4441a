#pragma once
// New design file dialog ("新規設計ファイル"): names the project folder of a new board, picks the
// board settings file it starts from (with its comment and work area), and sets the work area and
// user origin. With no folder given, OK creates the project folder and copies the settings file
// into it; with a folder given, the board uses a settings file of that folder, or a copy of one of
// the program's when the folder has none.

#include "document/tables/SettingFileChoices.h"
#include "libui/ItemDialog.h"

#include <optional>
#include <string>

class CEllipsisEdit;
class CFolderCombo;
class CNumEdit;
class CNumSpinCtrl;
class QComboBox;
class QPlainTextEdit;
class QPushButton;

class CDlgNewFile : public CItemDialog
{
    Q_OBJECT
public:
    enum
    {
        IDD = 161,
        IdWorkFolder = 1138,
        IdChangeBase = 1139,
        IdList = 1140,
        IdComment = 1142,
        IdProject = 1145,
        IdWidth = 1306,
        IdHeight = 1307,
        IdOriginX = 1308,
        IdOriginY = 1309,
        IdWidthSpin = 1310,
        IdHeightSpin = 1311,
        IdOriginXSpin = 1312,
        IdOriginYSpin = 1313
    };
    static constexpr int kProjectNameLength = 32;

    // files: how the listed files' comments and work areas are read and the comment written.
    explicit CDlgNewFile(SettingFileAccess files, QWidget* parent = nullptr);

    // In: the board's folder (empty: none given). After OK: the project folder, without a trailing
    // separator.
    QString m_workFolder;
    QString m_baseFolder; // with its trailing separator
    QString m_projectName;
    QString m_comment;
    double m_dWidth = 327.0;
    double m_dHeight = 327.0;
    double m_dOriginX = 25.4;
    double m_dOriginY = 25.4;
    QString m_result; // after OK: the settings file the new board uses

    bool IsFolderGiven() const { return m_bFolderGiven; }

    // The new design dialog on the proposed folder (see NewDesignChoice); false on Cancel.
    static bool Run(QWidget* parent, NewDesignChoice& choice);

    void accept() override;

protected:
    void OnInitDialog() override;
    bool DoDataExchange(bool save) override;

private:
    void ListSettingFiles(const QString& folder);
    // The settings files of the program's folder, with the first one's comment.
    void ListProgramSettingFiles();
    void TakeSheetSize(const WorkArea& area);
    void OnSelChange();
    void OnChangeBase();
    void OnWorkFolderEdited();
    void OnProjectEdited();
    void ShowWorkFolder();
    QString SettingFolder() const;
    bool CheckValues();
    bool MakeProjectCopy(const QString& name, QString& target, bool& existing);

    SettingFileAccess m_files;
    bool m_bFolderGiven = false;
    bool m_bMasterOffered = false; // a folder given without settings files: the program's are listed
    CFolderCombo* m_project;
    QComboBox* m_list;
    QPlainTextEdit* m_commentEdit;
    CEllipsisEdit* m_workEdit;
    QPushButton* m_changeBase;
    CNumEdit* m_width;
    CNumEdit* m_height;
    CNumEdit* m_originX;
    CNumEdit* m_originY;
    CNumSpinCtrl* m_widthSpin = nullptr;
    CNumSpinCtrl* m_heightSpin = nullptr;
    CNumSpinCtrl* m_originXSpin = nullptr;
    CNumSpinCtrl* m_originYSpin = nullptr;
    bool m_bShowing = false; // controls being filled: their change signals are not the user's
};
