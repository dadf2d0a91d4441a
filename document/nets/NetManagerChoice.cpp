/*
 * Copies each board net's name, its reference and pin pairs and its colour into the net manager's
 * choice, in the board's list order, so that nets[i] and colours[i] describe the same net.
 */
#include "document/nets/NetManagerChoice.h"

#include "document/board/Board.h"
#include "model/net/Net.h"

NetManagerChoice MakeNetManagerChoice(const Board& board)
{
    NetManagerChoice choice;
    for (const auto& net : board.GetNets()) {
        NetManagerChoice::Net row;
        row.name = net->GetNetName();
        for (int i = 0; i < net->GetNodeCount(); ++i) {
            std::string ref;
            std::string pin;
            net->GetNetNode(i, ref, pin);
            row.nodes.emplace_back(std::move(ref), std::move(pin));
        }
        choice.nets.push_back(std::move(row));
        choice.colours.push_back(net->GetColor());
    }
    return choice;
}
