#pragma once
// The application: start-up as a single instance, the current project and its boards, opening
// boards into windows, the recent board and project lists, and the application's commands. It
// makes the main window and the boards' windows, and gives them what they ask of it.

#include "app/CurrentProject.h"
#include "app/FileCommands.h"
#include "app/InstanceMessage.h"
#include "app/RecentFileList.h"
#include "app/RecentLists.h"
#include "document/file/ProjectFile.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CMainFrame;
class CSingleInstance;
class CVELTADoc;
class BoardHosts;
class QtItemDialogs;

class CVELTAApp : public QObject, public CurrentProject, public RecentLists, public FileCommands
{
    Q_OBJECT

public:
    CVELTAApp();
    ~CVELTAApp() override;

    // Start-up with the command line (program name excluded): the exit code when the program is to
    // end at once (a second instance, a board that cannot be opened), none when the window is up.
    std::optional<int> InitInstance(const QStringList& arguments);
    // Writes the recent project list; releases the single-instance lock.
    void ExitInstance();

    CMainFrame* GetMainFrame() const { return m_pFrame.get(); }
    const std::string& GetInstanceName() const { return m_strInstanceName; }

    // --- Projects ---
    void SetProjectPath(const std::string& path) override { m_strProjectPath = path; }
    std::string GetProjectPath() const override { return m_strProjectPath; }
    // The current project's folder with its trailing separator.
    std::string GetProjectFolder() const override;
    bool IsOpeningProject() const { return m_bOpeningProject; }
    void OpenCurrentProject() override;
    // Opens `path` as the current project; when no board opens, the previous project is opened
    // again.
    void OpenProjectWithFallback(const std::string& path) override;
    void OpenBoardFile(const std::string& path) override;
    // Opens a board into a new window, or activates it when it is open; null on failure.
    CVELTADoc* OpenDocumentFile(const std::string& path);
    // A new board through the new design dialog in a window of its own; null on Cancel.
    CVELTADoc* OnFileNew() override;
    bool IsProjectDocument(const std::string& path) const;
    void RemoveProjectDocument(const std::string& path) override;
    bool FindProjectWork(ProjectWork& out, const std::string& boardName) const override;
    void SaveProjectBoards() override;
    // The file dialog of Save As; the chosen path (CP932) or none.
    std::optional<std::string> PromptProjectFileName(const std::string& proposed, bool open,
                                                     bool useWorkFolder) override;
    // File > Open with the chosen names: the first project, then every board.
    void OpenChosenFiles(const QStringList& names);
    void OnFileOpen() override;
    void OpenTextFile(const std::string& path) override;
    void OnFilePrintSetup() override;

    // --- Recent lists ---
    CRecentFileList& RecentFiles() override { return *m_pRecentFiles; }
    CRecentFileList& RecentProjects() override { return *m_pRecentProjects; }
    // A board opened or saved under a new name enters the list; while a board is being opened it
    // enters only once the board is open.
    void AddToRecentFileList(const std::string& path) override;
    // Opens entry `index` of the recent-file list as it stands in the profile; an entry that does
    // not open leaves the list, the other entries stay as they are.
    void OpenRecentFile(int index) override;
    void ClearRecentList(bool projects) override;
    void ResizeRecentList(bool projects, int size) override;
    void WriteRecentList(bool projects) override;

    // --- Messages of a second start and of the shell ---
    int OnCopyData(const InstanceMessage& message);
    bool OnDDECommand(const std::string& command);

    // Brings the main window forward.
    void BringToFront();

    // Tools > project: the project dialog; after OK the first entry of the project history is the
    // current project and the active board reloads its net list.
    void OnProject() override;

private:
    // The adapters of a board's document, answering from the main window and the application.
    std::unique_ptr<BoardHosts> MakeHosts(CVELTADoc& document);
    // Puts an opened or new document into a board window of the frame.
    CVELTADoc* ShowDocument(std::unique_ptr<CVELTADoc> document, std::unique_ptr<BoardHosts> host);
    std::string m_strInstanceName;
    std::string m_strProjectPath;
    bool m_bOpeningProject = false;
    std::vector<std::string> m_openProjectDocs;
    // While a board is being opened: whether it asked to enter the recent-file list, and as what.
    int m_nOpening = 0;
    std::optional<std::string> m_pendingRecent;
    std::unique_ptr<CRecentFileList> m_pRecentFiles;
    std::unique_ptr<CRecentFileList> m_pRecentProjects;
    std::unique_ptr<CSingleInstance> m_pInstance;
    std::unique_ptr<QtItemDialogs> m_pItemDialogs;
    std::unique_ptr<CMainFrame> m_pFrame;
};
