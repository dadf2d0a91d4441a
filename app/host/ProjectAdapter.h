#pragma once
// The application's current project, as a board of it asks for it.

#include "document/host/ProjectHost.h"

class CurrentProject;

class ProjectAdapter : public ProjectHost
{
public:
    explicit ProjectAdapter(CurrentProject& project) : m_project(project) {}

    bool IsProjectOpen() override;
    std::optional<ProjectWorkEntry> FindProjectWork(const std::string& boardFileName) override;
    void RemoveProjectDocument(const std::string& path) override;
    void SaveProjectBoards() override;

private:
    CurrentProject& m_project;
};
