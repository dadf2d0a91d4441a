#pragma once
// The part list an output walks, every placed part (unnamed ones too), for the length of a command
// that edits nothing. Making it clears the listed terminals' net ids and net conditions that the
// binding gave them; the end puts those and the cached list back as they were, so that the board
// after the command is the board before it: its item text copies out the same net ids and its file
// is written with the same bytes. The binding, which may have bound the terminals again meanwhile
// (a check binds the list it sorted), binds in full next time.

#include <cstddef>
#include <cstdint>
#include <vector>

class Board;
class CPart;
class PlacedParts;

class PlainPartList
{
public:
    // Keeps what the list's making clears, then makes it. (The class named so: a free function of
    // the model has the same name.)
    PlainPartList(Board& board, class PlacedParts& parts);
    PlainPartList(const PlainPartList&) = delete;
    PlainPartList& operator=(const PlainPartList&) = delete;
    ~PlainPartList();

    // What was kept put back now, once (a command that edits after its dialog gives the board
    // back before it edits). A part no longer on the board is not looked at; the cached list then
    // goes, to be made again when next needed.
    void Restore();

private:
    struct Terminal
    {
        CPart* part;
        std::size_t index; // in the part's terminal list
        std::uint32_t netId;
        int netOn;
    };

    Board& m_board;
    class PlacedParts& m_parts;
    std::vector<Terminal> m_terminals;
    std::vector<CPart*> m_partList;
    bool m_restored = false;
};
