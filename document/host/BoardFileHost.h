#pragma once
// What creating, opening and saving a board asks of the user and of the main frame: the new design,
// settings file and save-as dialogs, the save-if-modified question, the recent file list, the
// new-board marks and the auto-save flag.

#include <optional>
#include <string>

struct NewDesignChoice;
struct SettingFileChoice;

class BoardFileHost
{
public:
    virtual ~BoardFileHost() = default;

    // The framework's save-if-modified question for the document: false cancels the close.
    virtual bool AskSaveModified() = 0;
    // The new design dialog on the proposed folder (see document/tables/SettingFileChoices.h); false
    // on Cancel.
    virtual bool RunNewDesignDialog(NewDesignChoice& choice) = 0;
    // The settings file choice among the names of a folder: false on Cancel.
    virtual bool RunSettingFileDialog(SettingFileChoice& choice) = 0;
    // The save-as dialog proposing a path (CP932); the chosen path, or none on Cancel.
    virtual std::optional<std::string> RunSaveAsDialog(const std::string& proposed) = 0;
    virtual void AddToRecentFileList(const std::string& path) = 0;
    // Whether an open document carries the new-board mark; clearing the marks of all of them.
    virtual bool IsAnyDocumentMarked() = 0;
    virtual void MarkActiveDocument(bool clearAll) = 0;
    // The main frame's auto-save flag, cleared by taking it.
    virtual bool TakeAutoSaveFlag() = 0;
};
