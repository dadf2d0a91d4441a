#pragma once
// The application's side of the project dialog: its project history, current project, board
// opening and the sibling program's save folder.

#include "dialogs/DlgProject.h"

class CurrentProject;
class FileCommands;
class RecentLists;

class CProjectDialogHost : public CDlgProject::Host
{
public:
    CProjectDialogHost(CurrentProject& project, RecentLists& recent, FileCommands& files)
        : m_project(project), m_recent(recent), m_files(files)
    {
    }

    int GetRecentSize() override;
    void ClearRecent() override;
    void AddRecent(const std::string& path) override;
    void WriteRecent() override;
    void SetProjectPath(const std::string& path) override;
    void OpenCurrentProject() override;
    void OpenBoardFile(const std::string& path) override;
    std::string GetNorvaSaveBase() override;

private:
    CurrentProject& m_project;
    RecentLists& m_recent;
    FileCommands& m_files;
};
