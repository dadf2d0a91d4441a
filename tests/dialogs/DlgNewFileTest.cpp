// New design file dialog: the work area and origin checks, the project folder and the copy of the
// settings file, the folder-given situation with its previews, and the base folder browser.

#include "dialogs/DlgNewFile.h"
#include "document/tables/BoardTables.h"
#include "document/tables/SettingPathRedirect.h"
#include "libui/NumEdit.h"
#include "platform/FilePath.h"
#include "platform/J.h"
#include "tests/dialogs/DialogFixture.h"

#include <QDir>
#include <QFileDialog>

namespace {

namespace fs = std::filesystem;

// Fixture whose SetUp gives every test the same program folder, projects folder, profile entries
// and document settings path.
class DlgNewFileTest : public DialogFixture
{
protected:
    // Lays out two settings files in the program folder, a projects folder holding the subfolders
    // "old" and "backup", and points the profile's work and save folders and the document's
    // settings file at them.
    void SetUp() override
    {
        DialogFixture::SetUp();
        // The third argument is the work area and origin as "width, height : x, y ;", which is why
        // the dialog later shows 327 as the width.
        WriteSettings(Program() / "velta.bpf", "master", "327.00, 327.00 : 25.40, 25.40 ;");
        // The second argument is the comment the dialog shows. It is passed as _J text and
        // compared as UTF-8 at the first comment check.
        WriteSettings(Program() / "std.bpf", _J("標準の基板"), "250.00, 160.00 : 5.00, 5.00 ;");
        // "old" is an existing project holding its own std.bpf. "backup" becomes the save folder
        // and must not be offered as a project.
        fs::create_directories(Projects() / "old");
        fs::create_directories(Projects() / "backup");
        WriteSettings(Projects() / "old" / "std.bpf", "old project");
        // The work folder is the base under which a typed project name becomes a new folder.
        profile.SetString("Sheet", "WorkFolder", Projects().string());
        profile.SetString("FileSave", "SaveFolder", (Projects() / "backup").string());
        // The document starts on velta.bpf, and later checks expect this path unchanged after
        // previews and copies.
        doc->GetBoard().GetSettingFile().SetPath(Program() / "velta.bpf");
    }
    fs::path Projects() const { return Root() / "projects"; }
    // The project control is an editable combo box, so typing goes to its line edit.
    static QLineEdit* ProjectEdit(QWidget* d) { return Combo(d, CDlgNewFile::IdProject)->lineEdit(); }
};

// Each row gets a fresh dialog. The rows bracket the limits: width and height from 100 to 500 mm,
// origin from 0 to half the area (x up to 100 of a width of 200, y up to 150 of a height of 300).
TEST_F(DlgNewFileTest, WorkAreaAndOriginLimits)
{
    // A settings file in the work folder gives the folder-given dialog an entry to list.
    WriteSettings(Work() / "a.bpf", "a");
    struct Row
    {
        const char* width;
        const char* height;
        const char* x;
        const char* y;
        const char* message; // null: accepted
    };
    const Row rows[] = {
        {"100", "500", "0", "0", nullptr},
        {"99.9", "300", "0", "0", "作業領域は１００～５００ｍｍです"},
        {"200", "500.1", "0", "0", "作業領域は１００～５００ｍｍです"},
        {"200", "300", "100", "150", nullptr},
        {"200", "300", "100.1", "0", "原点は０～作業領域の半分です"},
        {"200", "300", "0", "150.1", "原点は０～作業領域の半分です"},
    };
    for (const Row& row : rows) {
        // Each row's message count is checked on its own, so earlier rows' messages are dropped.
        messages.Clear();
        CDlgNewFile dialog(doc->Tables().FileAccess());
        // Setting the work folder before show puts the dialog in the folder-given situation, so OK
        // needs no project name.
        dialog.m_workFolder = Q(Work()) + "/";
        dialog.show();
        const std::pair<int, const char*> fields[] = {{CDlgNewFile::IdWidth, row.width},
                                                      {CDlgNewFile::IdHeight, row.height},
                                                      {CDlgNewFile::IdOriginX, row.x},
                                                      {CDlgNewFile::IdOriginY, row.y}};
        for (auto [id, text] : fields) {
            Type(&dialog, id, text);
            // The field refuses a value above its range as it is typed; pasted in by hand.
            if (Text(&dialog, id) != text)
                Edit(&dialog, id)->setText(text);
        }
        // A refused row leaves the dialog shown with one message. An accepted row closes it with
        // the typed values in the members.
        Ok(&dialog);
        const std::string context = std::string(row.width) + " " + row.height + " " + row.x + " " + row.y;
        if (row.message) {
            EXPECT_TRUE(dialog.isVisible()) << context;
            ASSERT_EQ(messages.Count(), 1u) << context;
            EXPECT_EQ(messages.Last().text, platform::JLiteral(row.message)) << context;
            // The values stay as typed.
            EXPECT_EQ(Text(&dialog, CDlgNewFile::IdWidth), row.width);
        } else {
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << context;
            EXPECT_EQ(messages.Count(), 0u) << context;
            // The members are compared with atof of the typed text. 100 becomes 100.0, for
            // example.
            EXPECT_DOUBLE_EQ(dialog.m_dWidth, atof(row.width));
            EXPECT_DOUBLE_EQ(dialog.m_dOriginY, atof(row.y));
        }
    }
}

TEST_F(DlgNewFileTest, ANewProjectGetsItsFolderAndAWritableCopyWithTheComment)
{
    // Makes the master read-only: the copy must still come out writable and the master's content
    // unchanged.
    fs::permissions(Program() / "std.bpf", fs::perms::owner_read | fs::perms::group_read,
                    fs::perm_options::replace);
    const std::string master = ReadFile(Program() / "std.bpf");
    CDlgNewFile dialog(doc->Tables().FileAccess());
    dialog.show();
    // No work folder is set, so the user must name a project.
    EXPECT_FALSE(dialog.IsFolderGiven());
    // The work area comes from the document's settings file.
    EXPECT_EQ(Text(&dialog, CDlgNewFile::IdWidth), "327");
    QComboBox* list = Combo(&dialog, CDlgNewFile::IdList);
    // The list holds the program folder's two settings files, with std.bpf first.
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), "std.bpf");
    // The first file's comment is shown from the start.
    EXPECT_EQ(PlainText(&dialog, CDlgNewFile::IdComment), QString::fromUtf8("標準の基板"));
    // OK stays disabled until a project name is typed.
    EXPECT_FALSE(Enabled(&dialog, CDialogBuilder::IdOk));

    // The backup folder is not offered as a project.
    auto* projects = Combo(&dialog, CDlgNewFile::IdProject);
    // The list is searched only after its popup has been opened and closed once.
    projects->showPopup();
    projects->hidePopup();
    EXPECT_EQ(projects->findText("old"), 0);
    // "backup" is the profile's save folder, so it is left out while "old" is listed.
    EXPECT_EQ(projects->findText("backup"), -1);

    TypeInto(ProjectEdit(&dialog), QString::fromUtf8("新基板"));
    // The folder field shows the base folder joined with the typed project name.
    EXPECT_EQ(Text(&dialog, CDlgNewFile::IdWorkFolder), Q(Projects()) + QString::fromUtf8("/新基板"));
    EXPECT_TRUE(Enabled(&dialog, CDialogBuilder::IdOk));
    // Choosing an entry previews its comment and work area. The document's settings path stays on
    // velta.bpf throughout.
    ChooseEntry(&dialog, CDlgNewFile::IdList, 1);
    EXPECT_EQ(PlainText(&dialog, CDlgNewFile::IdComment), "master");
    ChooseEntry(&dialog, CDlgNewFile::IdList, 0);
    EXPECT_EQ(Text(&dialog, CDlgNewFile::IdWidth), "250");
    EXPECT_EQ(doc->GetBoard().GetSettingFile().GetPath(), Program() / "velta.bpf");
    auto* comment = FindControl<QPlainTextEdit>(&dialog, CDlgNewFile::IdComment);
    // Replaces the shown comment. The new text is what the copy carries, as the redirected read
    // below checks.
    comment->selectAll();
    QTest::keyClicks(comment, "my board");
    Shot(&dialog, "newfile");
    Ok(&dialog);

    ASSERT_EQ(dialog.result(), QDialog::Accepted) << LastMessage().toStdString();
    // Cp932ToPath turns the _J name into the path of the folder that typing the UTF-8 name made.
    const fs::path copy = Projects() / platform::Cp932ToPath(_J("新基板")) / "std.bpf";
    // m_result holds the path of the copied settings file.
    EXPECT_EQ(dialog.m_result, Q(copy));
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_NE(fs::status(copy).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_EQ(ReadFile(Program() / "std.bpf"), master);
    {
        // The redirect points the document's settings file at the copy only inside this block.
        // Leaving the block restores velta.bpf, which the next check confirms.
        CSettingPathRedirect probe(doc->GetBoard().GetSettingFile(), copy);
        EXPECT_EQ(doc->Tables().ReadComment(), "my board");
    }
    EXPECT_EQ(doc->GetBoard().GetSettingFile().GetPath(), Program() / "velta.bpf");
}

TEST_F(DlgNewFileTest, TheMasterIsCopiedAsTheUserEditedIt)
{
    // A user-folder velta.bpf with its own comment. The dialog shows that one, and the copy
    // matches it byte for byte.
    WriteSettings(Root() / "user" / "velta.bpf", "edited master");
    CDlgNewFile dialog(doc->Tables().FileAccess());
    dialog.show();
    TypeInto(ProjectEdit(&dialog), "p3");
    ChooseEntry(&dialog, CDlgNewFile::IdList, 1);
    EXPECT_EQ(PlainText(&dialog, CDlgNewFile::IdComment), "edited master");
    Ok(&dialog);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    CSettingPathRedirect probe(doc->GetBoard().GetSettingFile(), Projects() / "p3" / "velta.bpf");
    EXPECT_EQ(doc->Tables().ReadComment(), "edited master");
    EXPECT_EQ(ReadFile(Projects() / "p3" / "velta.bpf"), ReadFile(Root() / "user" / "velta.bpf"));
}

TEST_F(DlgNewFileTest, AnExistingProjectFolderAsksAndYesLeavesItsFileUntouched)
{
    // The file's content before OK, compared once Yes has been answered.
    const std::string before = ReadFile(Projects() / "old" / "std.bpf");
    CDlgNewFile dialog(doc->Tables().FileAccess());
    dialog.show();
    TypeInto(ProjectEdit(&dialog), "old");
    // Answering No to the question about the existing folder leaves the dialog open after exactly
    // one Yes/No message.
    messages.QueueAnswer(IDNO);
    Ok(&dialog);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, _J("既存のプロジェクトフォルダに追加しますか？"));
    // MB_TYPEMASK keeps only the button set of the message type, so icon or other flags do not
    // affect the comparison.
    EXPECT_EQ(messages.Last().type & MB_TYPEMASK, MB_YESNO);
    EXPECT_TRUE(dialog.isVisible());

    // Yes accepts, points m_result at the folder's existing std.bpf and leaves its content as it
    // was.
    messages.QueueAnswer(IDYES);
    Ok(&dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_result, Q(Projects() / "old" / "std.bpf"));
    EXPECT_EQ(ReadFile(Projects() / "old" / "std.bpf"), before);
}

TEST_F(DlgNewFileTest, FolderAndCopyFailuresKeepTheDialogOpen)
{
    struct Row
    {
        const char* base;
        bool removeSource;
        const char* message;
    };
    // First row: the base folder does not exist, so making the project folder fails. Second row:
    // the base exists but std.bpf is deleted, so the copy fails.
    const Row rows[] = {{"missing/deeper", false, "プロジェクトフォルダ作成に失敗しました"},
                        {"projects", true, "基板設計ファイルのコピーに失敗しました"}};
    for (const Row& row : rows) {
        messages.Clear();
        profile.SetString("Sheet", "WorkFolder", (Root() / row.base).string());
        CDlgNewFile dialog(doc->Tables().FileAccess());
        dialog.show();
        TypeInto(ProjectEdit(&dialog), "p1");
        // The file is removed after show, so std.bpf is still listed when OK tries to copy it.
        if (row.removeSource)
            fs::remove(Program() / "std.bpf");
        Ok(&dialog);
        EXPECT_TRUE(dialog.isVisible()) << row.base;
        ASSERT_EQ(messages.Count(), 1u) << row.base;
        EXPECT_EQ(messages.Last().text, platform::JLiteral(row.message));
        // The typed project name survives the failure.
        EXPECT_EQ(ProjectEdit(&dialog)->text(), "p1");
    }
}

TEST_F(DlgNewFileTest, EditingTheWorkFolderMovesTheBaseFolder)
{
    CDlgNewFile dialog(doc->Tables().FileAccess());
    dialog.show();
    // The name is set first, so each typed folder can be checked against it.
    TypeInto(ProjectEdit(&dialog), "Board1");
    struct Row
    {
        QString typed;
        QString shown;
    };
    // The other rows: a path without the name is taken as the base, with or without a trailing
    // slash.
    const Row rows[] = {
        // Ending in the project name (in any case): the folder above it is the base.
        {Q(Root() / "a" / "BOARD1"), Q(Root() / "a" / "Board1")},
        {Q(Root() / "b"), Q(Root() / "b" / "Board1")},
        {Q(Root() / "c") + "/", Q(Root() / "c" / "Board1")},
    };
    for (const Row& row : rows) {
        Type(&dialog, CDlgNewFile::IdWorkFolder, row.typed);
        // Return commits the typed folder.
        QTest::keyClick(Edit(&dialog, CDlgNewFile::IdWorkFolder), Qt::Key_Return);
        EXPECT_EQ(Text(&dialog, CDlgNewFile::IdWorkFolder), row.shown) << row.typed.toStdString();
    }
    // Opening the project list shows the base folder alone until a project is chosen.
    Combo(&dialog, CDlgNewFile::IdProject)->showPopup();
    // While the popup is open, the field shows the base with a trailing slash.
    EXPECT_EQ(Text(&dialog, CDlgNewFile::IdWorkFolder), Q(Root() / "c") + "/");
    Combo(&dialog, CDlgNewFile::IdProject)->hidePopup();
}

TEST_F(DlgNewFileTest, TheProjectNameTakesAtMost32Characters)
{
    CDlgNewFile dialog(doc->Tables().FileAccess());
    dialog.show();
    // Typing 40 characters keeps only the first 32.
    TypeInto(ProjectEdit(&dialog), QString(40, QLatin1Char('a')));
    EXPECT_EQ(ProjectEdit(&dialog)->text(), QString(32, QLatin1Char('a')));
    // Under the projects folder this name would resolve to Root()/escape. It is refused with the
    // folder-creation message, and nothing is created there.
    TypeInto(ProjectEdit(&dialog), "../escape");
    Ok(&dialog);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(messages.Last().text, _J("プロジェクトフォルダ作成に失敗しました"));
    EXPECT_FALSE(fs::exists(Root() / "escape"));
}

TEST_F(DlgNewFileTest, WithAFolderGivenPreviewsLeaveTheDocumentAsItWas)
{
    // Two settings files with distinct areas and origins, so a preview and the document's own
    // values can be told apart.
    WriteSettings(Work() / "a.bpf", "board a", "200.00, 300.00 : 10.00, 20.00 ;");
    WriteSettings(Work() / "b.bpf", "board b", "400.00, 450.00 : 30.00, 40.00 ;");
    // The document is on a.bpf, so the first entry's preview matches it.
    doc->GetBoard().GetSettingFile().SetPath(Work() / "a.bpf");
    CDlgNewFile dialog(doc->Tables().FileAccess());
    dialog.m_workFolder = Q(Work()) + "/";
    dialog.show();
    Shot(&dialog, "newfile-folder");
    EXPECT_TRUE(dialog.IsFolderGiven());
    // The project name is the folder's last component. It and the folder field are read-only, and
    // the base button is disabled.
    EXPECT_EQ(ProjectEdit(&dialog)->text(), "work");
    EXPECT_TRUE(ProjectEdit(&dialog)->isReadOnly());
    EXPECT_TRUE(Edit(&dialog, CDlgNewFile::IdWorkFolder)->isReadOnly());
    EXPECT_FALSE(Enabled(&dialog, CDlgNewFile::IdChangeBase));
    EXPECT_EQ(Text(&dialog, CDlgNewFile::IdWorkFolder), Q(Work()));
    EXPECT_EQ(PlainText(&dialog, CDlgNewFile::IdComment), "board a");
    EXPECT_EQ(Text(&dialog, CDlgNewFile::IdWidth), "200");

    ChooseEntry(&dialog, CDlgNewFile::IdList, 1);
    EXPECT_EQ(PlainText(&dialog, CDlgNewFile::IdComment), "board b");
    EXPECT_EQ(Text(&dialog, CDlgNewFile::IdWidth), "400");
    EXPECT_EQ(Text(&dialog, CDlgNewFile::IdOriginY), "40");
    // Previewing b leaves the document's path, size and origin on a.bpf's values, and so does
    // reject.
    EXPECT_EQ(doc->GetBoard().GetSettingFile().GetPath(), Work() / "a.bpf");
    EXPECT_DOUBLE_EQ(doc->GetBoard().GetBoardSize().cx, 200.0);
    dialog.reject();
    EXPECT_DOUBLE_EQ(doc->GetBoard().GetBoardSize().cy, 300.0);
    EXPECT_DOUBLE_EQ(doc->GetBoard().GetUserOrigin().x, 10.0);

    // Handler for the dialog that Run opens: it picks b.bpf and presses OK.
    OnDialog([](QDialog* d) {
        ChooseEntry(d, CDlgNewFile::IdList, 1);
        Ok(d);
    });
    // Run fills settingFile, size and origin from the entry chosen and keeps the folder it was
    // given.
    NewDesignChoice choice;
    choice.folder = Work().string();
    choice.files = doc->Tables().FileAccess();
    ASSERT_TRUE(CDlgNewFile::Run(nullptr, choice));
    EXPECT_EQ(choice.folder, Work().string());
    EXPECT_EQ(choice.settingFile, (Work() / "b.bpf").string());
    EXPECT_DOUBLE_EQ(choice.size.cx, 400.0);
    EXPECT_DOUBLE_EQ(choice.origin.y, 40.0);
}

TEST_F(DlgNewFileTest, ChangingTheBaseFolderBrowsesAndKeepsTheCurrentFolder)
{
    fs::create_directories(Root() / "elsewhere");
    // Current directory saved beforehand: browsing for a base must leave it unchanged.
    const QString cwd = QDir::currentPath();
    CDlgNewFile dialog(doc->Tables().FileAccess());
    dialog.show();
    TypeInto(ProjectEdit(&dialog), "p2");
    QString title;
    QString start;
    // Records the browser's title and starting folder, then selects "elsewhere" and accepts.
    OnDialog([&](QDialog* d) {
        auto* browser = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(browser, nullptr);
        title = browser->windowTitle();
        start = browser->directory().absolutePath();
        browser->setDirectory(Q(Root() / "elsewhere"));
        browser->selectFile(Q(Root() / "elsewhere"));
        static_cast<QDialog*>(browser)->accept();
    });
    // The browser starts in the current base (the projects folder). The chosen folder becomes the
    // new base, with "p2" appended.
    Click(&dialog, CDlgNewFile::IdChangeBase);
    EXPECT_TRUE(opened);
    EXPECT_EQ(title, QString::fromUtf8("プロジェクトフォルダの基準を選択してください。"));
    EXPECT_EQ(start, Q(Projects()));
    EXPECT_EQ(Text(&dialog, CDlgNewFile::IdWorkFolder), Q(Root() / "elsewhere") + "/p2");
    EXPECT_EQ(QDir::currentPath(), cwd);
}

} // namespace

TEST_F(DlgNewFileTest, WithoutADocumentsFolderProjectsGoUnderHome)
{
    const fs::path home = Root() / "home";
    fs::create_directories(home);
    // The old values are restored at the end so later tests see the real environment.
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // HOME and XDG_CONFIG_HOME point into the test root, so only this fake home decides the
    // default base.
    qputenv("HOME", QByteArray::fromStdString(home.string()));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((home / ".config").string()));
    // An empty work folder makes the dialog fall back to the home-based default.
    profile.SetString("Sheet", "WorkFolder", "");
    {
        CDlgNewFile dialog(doc->Tables().FileAccess());
        dialog.show();
        TypeInto(ProjectEdit(&dialog), QString::fromUtf8("新基板"));
        // The project folder is made one level below the base folder, which must exist.
        EXPECT_EQ(Text(&dialog, CDlgNewFile::IdWorkFolder), Q(home) + QString::fromUtf8("/新基板"));
    }
    // Once a Documents folder exists, it becomes the base instead of home itself.
    fs::create_directories(home / "Documents");
    {
        CDlgNewFile dialog(doc->Tables().FileAccess());
        dialog.show();
        TypeInto(ProjectEdit(&dialog), QString::fromUtf8("新基板"));
        EXPECT_EQ(Text(&dialog, CDlgNewFile::IdWorkFolder),
                  Q(home / "Documents") + QString::fromUtf8("/新基板"));
    }
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
}
