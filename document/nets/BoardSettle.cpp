#include "document/nets/BoardSettle.h"

#include "document/board/Board.h"
#include "document/nets/NetBinding.h"
#include "document/nets/HolePlating.h"
#include "document/select/Selection.h"
#include "document/undo/UndoStore.h"
#include "model/sheet/CopperGroups.h"
#include "model/sheet/NetLineList.h"
#include "model/sheet/Sheet.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

void BoardSettle::Run()
{
    // Items a live selection holds are off the board until it ends; its end settles them.
    if (!m_selection.IsSelectionEmpty())
        return;
    // Whether the board is grouped, as the step found it: groups it emptied count (a selection may
    // have taken up all copper, and what came back changed carries no id). An undo or redo gives
    // back a state whose items carry its ids: the groups left tell.
    const bool emptiedGrouped = AnyGroups() || m_selection.TakeRemovedGroups();
    DropEmptyGroups();
    const bool grouped = m_undo.SettlingReplay() ? AnyGroups() : emptiedGrouped;
    // The lines group what is new on their way: a second pass would find nothing.
    if (!FollowNets())
        GroupNewCopper(grouped);
    NoteMerges();
    CloseIdGaps();
    SettlePlatedMarks();
}

void BoardSettle::SettlePlatedMarks()
{
    HolePlating(m_board, m_undo).SettlePlating();
}

void BoardSettle::DropEmptyGroups()
{
    for (const std::uint8_t layer : m_board.GetLayerStack().wireLayers)
        if (CSheet* sheet = m_board.GetBoardSheet(layer))
            CopperGroups(*sheet).DropEmptyGroups();
}

void BoardSettle::NoteMerges()
{
    // An undo's merges give back what the state it reached held: none is the state's own.
    const bool own = !m_undo.SettlingUndo();
    for (const std::uint8_t layer : m_board.GetLayerStack().wireLayers)
        if (CSheet* sheet = m_board.GetBoardSheet(layer)) {
            std::vector<CNetLineList::Merge> merges = sheet->NetLines().TakeMerges();
            if (own)
                m_undo.NoteMerges(layer, std::move(merges));
            else
                m_undo.NoteArrivalMerges(layer, std::move(merges));
        }
}

void BoardSettle::CloseIdGaps()
{
    // After an undo or redo too: the state it reached may be one its step never settled (a
    // selection held items then). The undo store keeps the moves with the state.
    for (const std::uint8_t layer : m_board.GetLayerStack().wireLayers)
        if (CSheet* sheet = m_board.GetBoardSheet(layer)) {
            m_undo.NoteIdMoves(layer, CopperGroups(*sheet).CloseIdGaps(), sheet->NetLines().StepStart());
            CopperGroups(*sheet).NoteStepStart();
        }
}

bool BoardSettle::FollowNets()
{
    // While nets are on, the lines and the copper groups and terminal links they are made from
    // follow the step now, not when a view next looks.
    return m_nets.FollowStep();
}

bool BoardSettle::AnyGroups() const
{
    const std::vector<std::uint8_t>& wiring = m_board.GetLayerStack().wireLayers;
    return std::any_of(wiring.begin(), wiring.end(), [this](std::uint8_t layer) {
        const CSheet* sheet = m_board.GetBoardSheet(layer);
        return sheet && sheet->GetWLayer() != 0 && sheet->GetNetLineCount() != 0;
    });
}

void BoardSettle::GroupNewCopper(bool grouped)
{
    // Copper without an id (drawn, pasted, back from the selection changed, or not joined when
    // the board was opened without nets) joins the groups it touches, and a part without an id
    // (one that joined afresh) is linked to the groups its terminals touch, as a rebuild groups
    // and links them, whether or not nets are on. A layer never grouped (no net list read yet)
    // keeps its copper without ids, as a board is saved before nets are read: all copper without
    // an id is consistent too. Once any layer is grouped, every layer is (a layer whose copper was
    // all taken up, or that had none, has no groups left, yet the board file must not show its
    // copper without ids beside the others' ids: an open takes that for a board never grouped and
    // numbers its vias and holes afresh). Only where the sheet keeps its groups as items leave (a
    // W-layer given): elsewhere a group would keep items that a later step frees.
    if (!grouped)
        return;
    for (const std::uint8_t layer : m_board.GetLayerStack().wireLayers)
        if (CSheet* sheet = m_board.GetBoardSheet(layer); sheet && sheet->GetWLayer() != 0)
            CopperGroups(*sheet).MakeRubberGroup();
}
