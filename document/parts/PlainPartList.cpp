/*
 * Saves each terminal's net id and net condition on the board's via and part sheet, keyed by its
 * part and its position in that part's terminal list. It also copies the cached list, and only
 * then makes the plain list. Restoring matches the saved entries against the parts on the sheet at
 * that time, and a flag lets an explicit call and the destructor restore only once.
 */
#include "document/parts/PlainPartList.h"

#include "document/board/Board.h"
#include "document/parts/PlacedParts.h"
#include "model/items/Part.h"
#include "model/items/Ter.h"
#include "model/sheet/Sheet.h"
#include "platform/AddressHash.h"

#include <unordered_map>

// The terminals are saved before BuildPartList(true) because its reset clears their net ids;
// saving afterwards would keep only the cleared values.
PlainPartList::PlainPartList(Board& board, class PlacedParts& parts) : m_board(board), m_parts(parts)
{
    CSheet& viaParts = *m_board.GetBoardSheet(LAYER_MAX);
    for (POSITION pos = viaParts.GetFirstPartPos(); pos;) {
        CPart* part = viaParts.GetNextPart(pos);
        std::size_t index = 0;
        for (POSITION t = part->GetFirstTerPos(); t; ++index) {
            CTer* ter = part->GetNextTer(t);
            m_terminals.push_back({part, index, ter->GetNetID(), ter->IsNetOn()});
        }
    }
    m_partList = m_board.GetPartList();
    parts.BuildPartList(true);
}

PlainPartList::~PlainPartList()
{
    Restore();
}

void PlainPartList::Restore()
{
    if (m_restored)
        return;
    m_restored = true;
    m_parts.TerminalsPutBack();
    // The parts on the board now, each with its terminals in list order.
    platform::AddressMap<CPart*, std::vector<CTer*>> terminals;
    CSheet& viaParts = *m_board.GetBoardSheet(LAYER_MAX);
    for (POSITION pos = viaParts.GetFirstPartPos(); pos;) {
        CPart* part = viaParts.GetNextPart(pos);
        std::vector<CTer*>& list = terminals[part];
        for (POSITION t = part->GetFirstTerPos(); t;)
            list.push_back(part->GetNextTer(t));
    }
    for (const Terminal& kept : m_terminals) {
        const auto found = terminals.find(kept.part);
        // A saved part no longer on the sheet, or one now with fewer terminals than the saved
        // index, is passed over.
        if (found == terminals.end() || kept.index >= found->second.size())
            continue;
        CTer* ter = found->second[kept.index];
        ter->SetNetID(kept.netId);
        ter->SetNetCondition(kept.netOn);
    }
    for (CPart* part : m_partList)
        if (terminals.count(part) == 0) {
            m_board.GetPartList().clear();
            return;
        }
    m_board.GetPartList() = m_partList;
}
