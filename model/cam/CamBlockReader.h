#pragma once
// Cuts a photo-plot or drill file into its blocks. The whole rest of the archive is taken at once
// (tape codes translated, plain text upper-cased; viewed where the archive holds it unless that
// changes it, so the archive must outlive the reader) and handed out block by block with the
// position each block starts at. Photo-plot: a block runs to the end-of-block character, or from a
// '%' to the next '%' (a parameter block); line ends are dropped unless they end blocks. Drill:
// line ends always end blocks too and ';' starts a comment to the end of the line. Bytes that no
// text holds are judged only as the blocks that hold them are taken, so that what follows the
// end of the program is never looked at: zero bytes (padding) are passed over and counted, any
// other ends the reading as malformed.

#include "model/services/Records.h"

#include <cstddef>
#include <string>
#include <string_view>

class CArchive;

class CamBlockReader
{
public:
    enum Status
    {
        kBlock,    // a block was taken
        kEnd,      // the file ended after its last complete block
        kMalformed // the file cannot be read on: FailLine and FailReason say why
    };

    struct Block
    {
        // Without the end-of-block character or the '%' around it; valid until the next block is
        // taken (it views the file's text, or own where line ends had to be dropped).
        std::string_view text;
        std::size_t start = 0; // where it starts in the file (LineAt gives the line)
        bool parameter = false;
        std::string own;
        // Drill: the text after ';' to the end of the line (a block may be only a comment).
        std::string_view comment;
    };

    CamBlockReader(CArchive& ar, const tagGERBAR& g, bool photo);

    Status Next(Block& block);

    // For a caller that reads the commonest photo-plot blocks itself: moves past what lies
    // between blocks and gives the text from there on (empty at the end, after a failure, or for
    // a drill file); Skip then moves past what the caller took. Next takes any block it leaves.
    std::string_view PhotoRest()
    {
        if (m_failed || !m_photo)
            return std::string_view();
        m_pos = BlockStart(m_pos);
        return std::string_view(m_data).substr(m_pos);
    }
    std::size_t Position() const { return m_pos; }
    void Skip(std::size_t bytes) { m_pos += bytes; }
    char EndOfBlock() const { return m_endOfBlock; }

    int FailLine() const { return m_failLine; }
    // The 1-based line of a position in the file; counted only when asked (for a failure).
    int LineAt(std::size_t pos);
    const std::string& FailReason() const { return m_failReason; }
    // The zero bytes passed over so far.
    std::size_t ZeroBytes() const { return m_zeroBytes; }
    // The size of the file read.
    std::size_t Size() const { return m_data.size(); }

private:
    bool IsBlockEnd(char c) const;
    bool IsLineEnd(char c) const { return c == '\n' || c == '\r'; }
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == 0x1A; }
    // Where the next block starts from pos on: past blanks, line ends, zero bytes and, in a
    // photo-plot, empty blocks' end characters.
    std::size_t BlockStart(std::size_t pos);
    // The first byte no text holds from `from` on, or the size.
    std::size_t NextBinary(std::size_t from) const;
    enum Bytes
    {
        kText,
        kZeros, // zero bytes, counted, to be dropped from the block
        kBinary // another byte no text holds: the reading failed
    };
    // Judges the bytes no text holds before `end` (the block being taken).
    Bytes CheckBytes(std::size_t end);
    Status Fail(std::size_t pos, const std::string& reason);

    std::string_view m_data; // the archive's bytes, or m_own
    std::string m_own;
    std::size_t m_pos = 0;
    char m_endOfBlock = '*';
    bool m_photo = true;
    bool m_failed = false;
    int m_failLine = 0;
    std::string m_failReason;
    std::size_t m_binary = 0; // the next byte no text holds at or after m_pos, or the size
    std::size_t m_zeroBytes = 0;
    std::size_t m_linePos = 0;
    int m_line = 1;
};
