#pragma once
// Creating, opening and saving a board as the document asks of the user and the windows: the new
// design, settings file and save-as dialogs, the save question, the recent list, the new-board
// marks and the auto-save flag.

#include "document/host/BoardFileHost.h"

class BoardWindow;
class DocumentFile;
class DocumentState;
class FileCommands;
class FrameAutoSave;
class QWidget;
class RecentLists;

class BoardFileAdapter : public BoardFileHost
{
public:
    // parent: the main window, over which the dialogs show; state names the board in the save
    // question, file saves it when the answer is yes.
    BoardFileAdapter(QWidget& parent, FileCommands& files, RecentLists& recent, FrameAutoSave& autoSave,
                     const DocumentState& state, DocumentFile& file)
        : m_parent(parent), m_files(files), m_recent(recent), m_autoSave(autoSave), m_state(state),
          m_file(file)
    {
    }
    // The board's window, once made: the save question is asked over it.
    void SetWindow(BoardWindow* window) { m_pWindow = window; }

    bool AskSaveModified() override;
    bool RunNewDesignDialog(NewDesignChoice& choice) override;
    bool RunSettingFileDialog(SettingFileChoice& choice) override;
    std::optional<std::string> RunSaveAsDialog(const std::string& proposed) override;
    void AddToRecentFileList(const std::string& path) override;
    bool IsAnyDocumentMarked() override;
    void MarkActiveDocument(bool clearAll) override;
    bool TakeAutoSaveFlag() override;

private:
    QWidget& m_parent;
    FileCommands& m_files;
    RecentLists& m_recent;
    FrameAutoSave& m_autoSave;
    const DocumentState& m_state;
    DocumentFile& m_file;
    BoardWindow* m_pWindow = nullptr; // observed
};
