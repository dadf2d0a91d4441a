#pragma once
// What creating, opening and saving a board asks of the user and of the main frame: the new design,
// settings file and save-as dialogs, the save-if-modified question, the recent file list, the
// new-board marks and the auto-save flag.

#include "model/geometry/DPoint.h"
#include "model/geometry/DSize.h"

#include <optional>
#include <string>
#include <vector>

class CVELTADoc;

// What the new design dialog hands back on OK.
struct NewDesignChoice
{
    std::string folder;      // CP932, without trailing separator
    std::string settingFile; // CP932, full path of the board settings file
    CDSize size;
    CDPoint origin;
};

class BoardFileHost
{
public:
    virtual ~BoardFileHost() = default;

    // The framework's save-if-modified question for the document: false cancels the close.
    virtual bool AskSaveModified() = 0;
    // The new design dialog on the proposed folder (CP932, may be empty); none on Cancel.
    virtual std::optional<NewDesignChoice> RunNewDesignDialog(const std::string& folder, CVELTADoc* doc) = 0;
    // The settings file choice among the names (CP932 file names in the folder): the index chosen,
    // or -1 on Cancel.
    virtual int RunSettingFileDialog(const std::string& folder, const std::vector<std::string>& names,
                                     CVELTADoc* doc) = 0;
    // The save-as dialog proposing a path (CP932); the chosen path, or none on Cancel.
    virtual std::optional<std::string> RunSaveAsDialog(const std::string& proposed) = 0;
    virtual void AddToRecentFileList(const std::string& path) = 0;
    // Whether an open document carries the new-board mark; clearing the marks of all of them.
    virtual bool IsAnyDocumentMarked() = 0;
    virtual void MarkActiveDocument(bool clearAll) = 0;
    // The main frame's auto-save flag, cleared by taking it.
    virtual bool TakeAutoSaveFlag() = 0;
};
