#pragma once
// The synthetic board as a user has it, for benchmarks of the board document: the in-memory board
// (SyntheticBoard.h) written by the document's save beside a settings file that matches it (the
// installed master with the board's turrets, via and size, part outlines on the silk-line layers),
// then read by the document's open. So its part terminals have their ids and the duplicate tracks,
// lands and vias are gone, as on any board opened in the program; the file is saved once more
// from the opened board, so that opening it again reads what the user's own file holds.
//
// The object sets up a program folder with the master, a per-user folder, a board folder, a
// profile and recorded messages, for its lifetime (one at a time).

#include "bench/SyntheticBoard.h"
#include "document/VELTADoc.h"
#include "platform/Messages.h"
#include "platform/Profile.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace bench {

class OpenedBoard
{
public:
    // placed: the parts are placed on the board (their drills and copper count) before saving.
    explicit OpenedBoard(int scale, bool placed = true,
                         SyntheticBoard::Copper copper = SyntheticBoard::Copper::Random);
    // A board of the caller's own instead: fill puts its items on a new board of the installed
    // master settings; the board is then saved, opened and saved again as above. name tells the
    // board's folder apart.
    OpenedBoard(const std::string& name, const std::function<void(CVELTADoc&)>& fill);
    // The same board, made, saved, opened and saved again in a child process, and not opened here:
    // the first Open() is the first this process makes of such a board, with none of the memory
    // that making it took (what a user sees who starts the program on the file).
    struct MadeApart
    {
    };
    OpenedBoard(const std::string& name, const std::function<void(CVELTADoc&)>& fill, MadeApart);
    ~OpenedBoard();
    OpenedBoard(const OpenedBoard&) = delete;
    OpenedBoard& operator=(const OpenedBoard&) = delete;

    // The opened document (none when made apart).
    CVELTADoc& Doc() { return *m_doc; }
    // Hands the opened document over.
    std::unique_ptr<CVELTADoc> TakeDoc() { return std::move(m_doc); }
    // Opens the board file afresh into a new document; null when that failed.
    std::unique_ptr<CVELTADoc> Open();
    // Opens the board file in a child process, a copy of this one, and returns the seconds of
    // processor time the open took there, and what look (when given) found on the opened board;
    // a negative time when the open failed.
    struct ApartOpen
    {
        double seconds = -1.0;
        long looked = 0;
    };
    ApartOpen OpenApart(const std::function<long(CVELTADoc&)>& look = {});

    // The board file (CP932) and its folder.
    const std::string& File() const { return m_file; }
    std::filesystem::path Folder() const { return m_root / "board"; }
    // Items of the in-memory board the file was made from.
    long SourceItems() const { return m_sourceItems; }
    // The layer that holds the opened board's drills (the part layer HOLE of its settings); 0
    // after the document was handed over.
    int HoleLayer();

    platform::RecordingMessages messages;

private:
    // The folders, the master, the profile and the messages, for a board file named after name.
    void Prepare(const std::string& name);
    // Saves the board made, then opens it into the document and saves that again.
    void SaveAndOpen(std::unique_ptr<CVELTADoc> made);

    std::filesystem::path m_root;
    platform::MemoryProfile m_profile;
    std::unique_ptr<CVELTADoc> m_doc;
    std::string m_file;
    long m_sourceItems = 0;
};

// Items on every sheet of the document's board (the via and part sheet counted once).
long BoardItemCount(CVELTADoc& doc);

} // namespace bench
