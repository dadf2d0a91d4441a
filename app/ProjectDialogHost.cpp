/*
 * Implements the project dialog's host by forwarding each call to one of three application
 * objects. Calls about history go to the project list of the recent lists, calls about the project
 * go to the current project, and board opening goes to the file commands.
 */
#include "app/ProjectDialogHost.h"

#include "app/CurrentProject.h"
#include "app/FileCommands.h"
#include "app/RecentFileList.h"
#include "app/RecentLists.h"
#include "platform/qt/QtProfile.h"

int CProjectDialogHost::GetRecentSize()
{
    return m_recent.RecentProjects().GetSize();
}

void CProjectDialogHost::ClearRecent()
{
    // true selects the project list, not the board list.
    m_recent.ClearRecentList(true);
}

void CProjectDialogHost::AddRecent(const std::string& path)
{
    m_recent.RecentProjects().Add(path);
}

void CProjectDialogHost::WriteRecent()
{
    m_recent.WriteRecentList(true);
}

void CProjectDialogHost::SetProjectPath(const std::string& path)
{
    m_project.SetProjectPath(path);
}

void CProjectDialogHost::OpenCurrentProject()
{
    m_project.OpenCurrentProject();
}

void CProjectDialogHost::OpenBoardFile(const std::string& path)
{
    m_files.OpenBoardFile(path);
}

std::string CProjectDialogHost::GetNorvaSaveBase()
{
    // The save folder is read from another program's profile, section FileSave, key SaveBase.
    return platform::QtProfile(QStringLiteral("QEM"), QStringLiteral("NORVA"))
        .GetString("FileSave", "SaveBase");
}
