#pragma once
// What the net manager shows and hands back: each net of the board's list with its name and nodes,
// and one drawing colour per net, in list order.

#include "platform/Types.h"

#include <string>
#include <utility>
#include <vector>

class Board;

struct NetManagerChoice
{
    struct Net
    {
        std::string name;                                       // CP932
        std::vector<std::pair<std::string, std::string>> nodes; // reference and pin (CP932)
    };
    std::vector<Net> nets;
    std::vector<COLORREF> colours; // in: the nets' colours; on OK the colours chosen
};

// The board's nets as the net manager lists them.
NetManagerChoice MakeNetManagerChoice(const Board& board);
