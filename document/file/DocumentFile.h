#pragma once
// Creating, opening, saving and auto-saving a board: which settings file belongs to it, the
// backup of the file being replaced, the settings file carried along into a new folder, the file
// times, and the framework's document operations that do it (paths are CP932).

#include <cstdint>
#include <string>

class CVELTADoc;

class DocumentFile
{
public:
    explicit DocumentFile(CVELTADoc& doc) : m_doc(doc) {}
    DocumentFile(const DocumentFile&) = delete;
    DocumentFile& operator=(const DocumentFile&) = delete;

    bool OnNewDocument();
    bool OnOpenDocument(const std::string& path);
    bool OnSaveDocument(const std::string& path);
    void OnCloseDocument();
    bool DoSave(const std::string& path, bool replace);
    bool DoFileSave();
    // Writes the board again when it has been edited often enough (see the profile's FileSave).
    bool AutoSave();
    // The framework's path name: the title becomes the file name, the recent list may take it.
    void SetPathName(const std::string& path, bool addToRecent);
    bool IsNewBoardMarked() const { return m_bNewBoard != 0; }
    void SetNewBoardMark(bool mark) { m_bNewBoard = mark ? 1 : 0; }

private:
    enum class WriteOutcome
    {
        Written,
        CannotCreate, // reported with the framework's cannot-create message
        Failed        // reported with the framework's failed-to-save message
    };
    // Writes the board through a temporary file beside target; with backup the file being replaced
    // becomes backupPath once the new one is complete (a read-only backup is left alone).
    WriteOutcome WriteBoardTo(const std::string& target, bool backup, bool* backedUp);
    void ClearModifiedAfterSave();
    void StoreFileTimes(const std::string& path, bool keepCreation);
    std::string TitleWithoutMark() const;

    CVELTADoc& m_doc;
    std::uint8_t m_bNewBoard = 0;
    long m_nAutoSaveNumber = 0; // the untitled auto-save name's number, given on first use
};
