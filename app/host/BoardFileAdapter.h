#pragma once
// Creating, opening and saving a board as the document asks of the user and the windows: the new
// design, settings file and save-as dialogs, the save question, the recent list, the new-board
// marks and the auto-save flag.

#include "document/host/BoardFileHost.h"

class CChildFrame;
class CMainFrame;
class CVELTAApp;
class CVELTADoc;

class BoardFileAdapter : public BoardFileHost
{
public:
    BoardFileAdapter(CVELTAApp& app, CMainFrame& frame, CVELTADoc& document)
        : m_app(app), m_frame(frame), m_document(document)
    {
    }
    // The board's window, once made: the save question is asked over it.
    void SetChildFrame(CChildFrame* child) { m_pChild = child; }

    bool AskSaveModified() override;
    bool RunNewDesignDialog(NewDesignChoice& choice) override;
    bool RunSettingFileDialog(SettingFileChoice& choice) override;
    std::optional<std::string> RunSaveAsDialog(const std::string& proposed) override;
    void AddToRecentFileList(const std::string& path) override;
    bool IsAnyDocumentMarked() override;
    void MarkActiveDocument(bool clearAll) override;
    bool TakeAutoSaveFlag() override;

private:
    CVELTAApp& m_app;
    CMainFrame& m_frame;
    CVELTADoc& m_document;
    CChildFrame* m_pChild = nullptr; // observed
};
