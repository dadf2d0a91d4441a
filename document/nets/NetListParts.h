#pragma once
// The part sections of a reverse net list: what the dialect engine of the nets does not write,
// from the board's part list as built. It owns nothing; the "FutureNet(NETC)" section leaves
// each part its symbol number text as one undo step.

#include <string>
#include <vector>

class Board;
class CNet;
class DocumentState;
class UndoStore;

class NetListParts
{
public:
    NetListParts(Board& board, UndoStore& undo, DocumentState& state)
        : m_board(board), m_undo(undo), m_state(state)
    {
    }
    NetListParts(const NetListParts&) = delete;
    NetListParts& operator=(const NetListParts&) = delete;

    // The part section of a reverse net list in a dialect (none for most), appended to `out`;
    // dialect -17 writes the per-part net section of "PCAD" with the connectivity nets. Reads the
    // part list as built; the "FutureNet(NETC)" section gives each part its symbol number text.
    void WriteNetListParts(int dialect, std::string& out, const std::vector<CNet*>* nets = nullptr);

private:
    Board& m_board;
    UndoStore& m_undo;
    DocumentState& m_state;
};
