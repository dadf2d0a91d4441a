#pragma once
// The hole list of the drill output and the hole chart, and the drill tool table made from it:
// the holes' plated marks (whether copper plates each hole through), found when the board is
// opened or saved and near what changed at the end of each step, and the board's drill tool
// table.

#include "model/services/Records.h"
#include "model/sheet/DrillHoles.h"

#include <array>
#include <deque>
#include <vector>

class Board;
class CHole;
class CSheet;
class Selection;
class UndoStore;

class HoleList
{
public:
    HoleList(Board& board, UndoStore& undo, Selection& selection);
    HoleList(const HoleList&) = delete;
    HoleList& operator=(const HoleList&) = delete;

    // Entries of the document's drill tool table.
    static constexpr int TOOL_TABLE_MAX = 100;
    // Copies of the holes of one kind (0 round, 16 slot, 32 rectangular, 240 all) on the flagged
    // layers (128 flags) into out, with the plated marks they carry, sorted: the number of holes
    // in out (without out, the number there would be). The selection is gathered when anything is
    // selected. The marks are kept right by every step, so nothing here changes the board.
    int MakeHoleList(const int* layers, CSheet* out, int kind);
    // The same (the name of the callers that knew the plating found already).
    int CopyHoleList(const int* layers, CSheet* out, int kind);
    // The drill tool table of the flagged layers' holes of one kind (240: round, slot, then
    // rectangular tools): the number of tools.
    int MakeTCodeTable(const int* layers, int kind);
    // Every hole's plated mark found afresh, as opening the board finds it (HolePlating): no undo
    // step, and the modified state stays as it is.
    void FindBoardPlating();
    // The document's drill tool table (TOOL_TABLE_MAX entries; the first without hits ends it).
    std::array<tagTCODE, TOOL_TABLE_MAX>& GetTCodeTable() { return m_tools; }
    int GetTCodeCount() const { return m_nToolCount; }
    void SetTCodeCount(int count) { m_nToolCount = count; }

    // The drill output's holes taken where they lie: the records of the holes CopyHoleList copies,
    // in the order it copies them before its sort, of the board's and the parts' holes themselves
    // and of the vias' holes, made into viaHoles (which keeps them; the vias alike share one, each
    // record at its via's point). The number of records added.
    int ListHoles(const int* layers, int kind, std::deque<CHole>& viaHoles, std::vector<DrillHit>& out);
    // Adds the holes to the tools' hit counts (a run of dummy holes on one tool counts once).
    void CountToolHits(const std::vector<DrillHit>& holes);

private:
    int GatherHoles(const int* layers, CSheet* out, int kind);

    Board& m_board;
    UndoStore& m_undo;
    Selection& m_selection;
    std::array<tagTCODE, TOOL_TABLE_MAX> m_tools{};
    int m_nToolCount = 0;
};
