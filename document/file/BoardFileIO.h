#pragma once
// The board file and the settings it loads: a text header line, the text property names, three
// tagged blocks (user origin, board size, view rectangle) and the 129 sheet records. Every table
// lives in the board settings file beside it, which the reader loads before the sheets. The
// feature owns the text property names the file carries.

#include <string>
#include <vector>

class CArchive;
class CVELTADoc;

class BoardFileIO
{
public:
    explicit BoardFileIO(CVELTADoc& doc) : m_doc(doc) {}
    BoardFileIO(const BoardFileIO&) = delete;
    BoardFileIO& operator=(const BoardFileIO&) = delete;

    // Loads every section of the board settings file into the document and refreshes the tables
    // that hang on them.
    void LoadSettings();
    // The board file. Writing changes nothing but the view rectangle and the sheets' cached
    // bounds; reading loads the settings file, then the sheets, and repairs the copper groups:
    // false for an unsupported version or a missing settings file (after the message), an
    // ArchiveError for a damaged file.
    void WriteBoardFile(CArchive& ar);
    bool ReadBoardFile(CArchive& ar);
    const std::vector<std::string>& GetTextProperties() const { return m_textProperties; }
    std::vector<std::string>& TextProperties() { return m_textProperties; }

private:
    CVELTADoc& m_doc;
    std::vector<std::string> m_textProperties;
};
