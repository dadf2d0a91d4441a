#pragma once
// The application's current project, as a board of it asks for it.

#include "document/host/ProjectHost.h"

class CVELTAApp;

class ProjectAdapter : public ProjectHost
{
public:
    explicit ProjectAdapter(CVELTAApp& app) : m_app(app) {}

    bool IsProjectOpen() override;
    std::optional<ProjectWorkEntry> FindProjectWork(const std::string& boardFileName) override;
    void RemoveProjectDocument(const std::string& path) override;
    void SaveProjectBoards() override;

private:
    CVELTAApp& m_app;
};
