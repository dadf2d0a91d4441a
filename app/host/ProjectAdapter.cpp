#include "app/host/ProjectAdapter.h"

#include "app/CurrentProject.h"
#include "document/DocumentState.h"

// Forwards a board's questions about the application's current project to CurrentProject, turning
// the project's work record into the document's entry type.
bool ProjectAdapter::IsProjectOpen()
{
    // An empty project path means no project is open.
    return !m_project.GetProjectPath().empty();
}

std::optional<ProjectWorkEntry> ProjectAdapter::FindProjectWork(const std::string& boardFileName)
{
    ProjectWork work;
    // A board file with no work entry in the project gives nullopt.
    if (!m_project.FindProjectWork(work, boardFileName))
        return std::nullopt;
    ProjectWorkEntry entry;
    entry.boardFile = work.boardFile;
    entry.settingFile = work.settingsFile;
    entry.netFile = work.netFile;
    entry.partFile = work.partFile;
    // The integer flags become bools, with any nonzero value true.
    entry.useNetList = work.useNet != 0;
    entry.schematicProject = work.schematicProject;
    entry.netFormat = work.netFormat;
    entry.spareFlag = work.spareFlag != 0;
    return entry;
}

void ProjectAdapter::RemoveProjectDocument(const std::string& path)
{
    m_project.RemoveProjectDocument(path);
}

void ProjectAdapter::SaveProjectBoards()
{
    m_project.SaveProjectBoards();
}
