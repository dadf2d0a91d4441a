#pragma once
// The current project, as a board of it needs it: its works, its list of open boards and saving
// them after a Tools command.

#include <optional>
#include <string>

// One work of the current project, as the document needs it when it opens that work's board.
struct ProjectWorkEntry
{
    std::string boardFile;   // CP932, relative to the project folder
    std::string settingFile; // the work's board settings file (its second file name)
    std::string netFile;
    std::string partFile;
    bool useNetList = false; // the work's first flag

    std::string schematicProject{}; // the net list lies beside it when set
    int netFormat = 0;              // the net list's dialect
    bool spareFlag = false;
};

class ProjectHost
{
public:
    virtual ~ProjectHost() = default;

    // Whether a project is open, and its work whose board file name is the given one (compared
    // without regard to case).
    virtual bool IsProjectOpen() = 0;
    virtual std::optional<ProjectWorkEntry> FindProjectWork(const std::string& boardFileName) = 0;
    // The board leaves the project's list of open boards.
    virtual void RemoveProjectDocument(const std::string& path) = 0;
    // The project's modified boards saved when the profile asks; each Tools command calls it after
    // its dialog's OK.
    virtual void SaveProjectBoards() = 0;
};
