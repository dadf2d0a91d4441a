/*
 * Lists each board layer that is neither a wiring nor a part layer, with its record's name.
 */
#include "document/board/LayerNames.h"

#include "document/board/Board.h"
#include "model/services/Records.h"

LayerNames OutputLayerNames(const Board& board)
{
    LayerNames names;
    // Layers are walked upward, so the names come out in layer order.
    for (int layer = 0; layer < LAYER_MAX; ++layer)
        if (!board.IsWiringOrPartLayer(layer))
            names.emplace_back(layer, board.GetLayer(layer).name);
    return names;
}
