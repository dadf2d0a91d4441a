#include "document/nets/BoardSettle.h"

#include "document/board/Board.h"
#include "document/nets/NetBinding.h"
#include "document/select/Selection.h"
#include "model/sheet/CopperGroups.h"
#include "model/sheet/Sheet.h"

#include <cstdint>

void BoardSettle::Run()
{
    // Items a live selection holds are off the board until it ends; its end settles them.
    if (!m_selection.IsSelectionEmpty())
        return;
    GroupNewCopper();
    m_nets.GiveNewIds();
    static_cast<void>(m_parts);
}

void BoardSettle::GroupNewCopper()
{
    // A sheet without its wiring position keeps no groups: its items leave none when they go. A
    // sheet never grouped (no copper of it carries an id yet) is left so until the rubber lines or
    // a design rule check group it, so that undo gives it back as it was.
    for (const std::uint8_t layer : m_board.GetLayerStack().wireLayers)
        if (CSheet* sheet = m_board.GetBoardSheet(layer);
            sheet && sheet->GetWLayer() != 0 && sheet->GetNetLineCount() != 0)
            CopperGroups(*sheet).MakeRubberGroup();
}
