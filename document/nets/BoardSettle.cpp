#include "document/nets/BoardSettle.h"

#include "document/nets/HolePlating.h"
#include "document/select/Selection.h"

void BoardSettle::Run()
{
    // Items a live selection holds are off the board until it ends; its end settles them.
    if (!m_selection.IsSelectionEmpty())
        return;
    static_cast<void>(m_board);
    static_cast<void>(m_nets);
    static_cast<void>(m_parts);
    SettlePlatedMarks();
}

void BoardSettle::SettlePlatedMarks()
{
    HolePlating(m_board, m_undo).SettlePlating();
}
