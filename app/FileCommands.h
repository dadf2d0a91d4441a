#pragma once
// The application's file commands as the main window and a board's adapters ask for them: a new
// board, the open dialog, a board opened by name, the page setup, the project dialog, a text file
// shown in the user's editor and the save-as file dialog. The application implements it.

#include <optional>
#include <string>

class CVELTADoc;

class FileCommands
{
public:
    // A new board through the new design dialog in a window of its own; null on Cancel.
    virtual CVELTADoc* OnFileNew() = 0;
    virtual void OnFileOpen() = 0;
    virtual void OnFilePrintSetup() = 0;
    // Tools > project: the project dialog.
    virtual void OnProject() = 0;
    // Opens a board into a new window, or activates it when it is open.
    virtual void OpenBoardFile(const std::string& path) = 0;
    virtual void OpenTextFile(const std::string& path) = 0;
    // The file dialog of Save As; the chosen path (CP932) or none.
    virtual std::optional<std::string> PromptProjectFileName(const std::string& proposed, bool open,
                                                             bool useWorkFolder) = 0;

protected:
    FileCommands() = default;
    ~FileCommands() = default;
    FileCommands(const FileCommands&) = default;
    FileCommands& operator=(const FileCommands&) = default;
};
