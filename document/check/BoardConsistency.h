#pragma once
// The consistency check of a board's derived state: net ids, copper groups and the terminals they
// hold, terminal links (nets on or off) and the terminals' net-line marks and net ids, the holes'
// plated marks, the own ids of parts, vias, groups and the drills of the hole layers, and the
// rubber lines, compared with what a rebuild from scratch makes of the same items on a copy of the
// board; with them the order of the board's lists and each copper item, hole and via against the
// item its record reads back as. The live board is only read: its ids, marks, groups, modified
// state and undo history stay as they are.
//
// Only the board's own sheets are looked at. Items taken up into a live selection are not on the
// board: the check is meant for the points where a step has ended, and the document's hook skips
// it while a selection holds items (the selection's end runs it).

#include <string>

class Board;
class CVELTADoc;

class BoardConsistency
{
public:
    explicit BoardConsistency(CVELTADoc& doc) : m_doc(doc) {}
    BoardConsistency(const BoardConsistency&) = delete;
    BoardConsistency& operator=(const BoardConsistency&) = delete;

    // What differs, one finding a line, saying what and where; empty when the board is consistent.
    std::string Differences() const;

    // The document's step hook: the check when no selection is open, its findings reported as a
    // self-check failure; false when it reported one.
    static bool AfterStep(CVELTADoc& doc);
    // Every id and copper group of the document's board dropped and made again from the items: the
    // groups of every wiring layer with the placed parts' terminal links, the own ids of vias, parts
    // and holes, and, while nets are on, the nets' rubber lines.
    static void RebuildFromScratch(CVELTADoc& doc);
    // Each net's rubber lines, one net a line: its name and each line's ends.
    static std::string RubberLineText(const Board& board);

private:
    CVELTADoc& m_doc;
};
