#pragma once
// The application's current project as the windows and a board's adapters ask for it: its path and
// folder, opening it, the boards it lists and the boards of it that are open. The application
// implements it.

#include <string>

struct ProjectWork;

class CurrentProject
{
public:
    virtual std::string GetProjectPath() const = 0;
    virtual void SetProjectPath(const std::string& path) = 0;
    // The current project's folder with its trailing separator.
    virtual std::string GetProjectFolder() const = 0;
    // Closes the boards and opens those the current project lists.
    virtual void OpenCurrentProject() = 0;
    // Opens `path` as the current project; when no board opens, the previous project is opened
    // again.
    virtual void OpenProjectWithFallback(const std::string& path) = 0;
    // The current project's entry of a board file name.
    virtual bool FindProjectWork(ProjectWork& out, const std::string& boardName) const = 0;
    // The board leaves the list of the project's open boards.
    virtual void RemoveProjectDocument(const std::string& path) = 0;
    // Saves the modified boards of the project when the profile asks for it.
    virtual void SaveProjectBoards() = 0;

protected:
    CurrentProject() = default;
    ~CurrentProject() = default;
    CurrentProject(const CurrentProject&) = default;
    CurrentProject& operator=(const CurrentProject&) = default;
};
