/*
 * Answers the document's file requests with the main window's dialogs and services: the save
 * question, the new design and settings file dialogs, the save-as prompt, the recent list and the
 * auto-save marks, most of them passed straight on to the object that holds them.
 */
#include "app/host/BoardFileAdapter.h"

#include "app/FileCommands.h"
#include "app/FrameAutoSave.h"
#include "app/RecentLists.h"
#include "app/host/BoardWindow.h"
#include "dialogs/DlgBpfSel.h"
#include "dialogs/DlgNewFile.h"
#include "document/DocumentState.h"
#include "document/file/DocumentFile.h"
#include "platform/qt/QtText.h"

#include <QMessageBox>

// Returns false only for Cancel; Yes returns whatever the save returns, and No returns true
// without saving. The title is converted from CP932, and the question shows over the board window
// once one is set, else over the main window.
bool BoardFileAdapter::AskSaveModified()
{
    // The board is named as its file is, without the title's mark of a changed board.
    QString name = platform::Cp932ToQString(m_state.GetDocTitle());
    if (const QString mark = QString::fromUtf8(" (更新)"); name.endsWith(mark))
        name.chop(mark.size());
    const auto answer =
        QMessageBox::question(m_pWindow ? &m_pWindow->Widget() : &m_parent, "VELTA",
                              QString::fromUtf8("%1 への変更を保存しますか?").arg(name),
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    // Cancel tells the caller to stop whatever closing or replacing asked the question.
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Yes)
        return m_file.DoFileSave();
    return true;
}

bool BoardFileAdapter::RunNewDesignDialog(NewDesignChoice& choice)
{
    return CDlgNewFile::Run(&m_parent, choice);
}

bool BoardFileAdapter::RunSettingFileDialog(SettingFileChoice& choice)
{
    return CDlgBpfSel::Run(&m_parent, choice);
}

std::optional<std::string> BoardFileAdapter::RunSaveAsDialog(const std::string& proposed)
{
    return m_files.PromptProjectFileName(proposed, false, true);
}

void BoardFileAdapter::AddToRecentFileList(const std::string& path)
{
    m_recent.AddToRecentFileList(path);
}

bool BoardFileAdapter::IsAnyDocumentMarked()
{
    return m_autoSave.IsAnyDocumentMarked();
}

void BoardFileAdapter::MarkActiveDocument(bool clearAll)
{
    m_autoSave.MarkActiveDocument(clearAll);
}

bool BoardFileAdapter::TakeAutoSaveFlag()
{
    return m_autoSave.TakeAutoSaveFlag();
}
