#pragma once
// The item tip: a description of the first displayed item under the cursor (via, part, then the
// layers in display order). It owns no data.

#include "model/geometry/DPoint.h"

#include <string>

class Board;
class NetBinding;

class ItemTips
{
public:
    ItemTips(Board& board, const NetBinding& nets) : m_board(board), m_nets(nets) {}
    ItemTips(const ItemTips&) = delete;
    ItemTips& operator=(const ItemTips&) = delete;

    // Describes the item under the point; false when there is none.
    bool GetItemTipText(CDPoint point, std::string& text);

private:
    Board& m_board;
    const NetBinding& m_nets;
};
