#pragma once
// Items made apart put on a board sheet without being stored: an item answers its turret, via,
// text-size and dimension entries from its own board only, so a test item must sit on one.

#include "model/items/Arc.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Sur.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/sheet/Sheet.h"

#include <type_traits>

namespace testing_support {

// Parents the item to the board sheet and takes the board's entries, as storing it would (a surface
// also for its outline, a part for every item it holds).
template <class T> T& OnBoard(T& item, CSheet& board)
{
    item.SetParent(&board);
    item.RefreshBoardEntry();
    if constexpr (std::is_same_v<T, CSur>)
        item.RefreshOutlineEntries();
    if constexpr (std::is_same_v<T, CPart>)
        item.RefreshItemEntries();
    item.ResetBounding();
    return item;
}

} // namespace testing_support
