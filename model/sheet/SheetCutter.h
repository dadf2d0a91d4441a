#pragma once
// Cutter edits on the lines and arcs of a selection sheet that the cutter path (the lines of the
// board's via and part sheet) crosses. New items are made in a work sheet and added to the sheet at
// the end, less those that already lie on the board.

class CSheet;

class SheetCutter
{
public:
    explicit SheetCutter(CSheet& sheet) : m_sheet(sheet) {}

    // Chamfers each pair of crossed lines: second 0 makes first the chamfer's length, else the two
    // are the distances cut back on the first and the second line.
    void CornerItem(double first, double second);
    // Rounds each pair of crossed lines with an arc of the radius.
    void CornerRoundItem(double radius);
    // Divides arcs (and a lone line) into abs(count) pieces; a count below 0 also draws
    // abs(count) - 1 lines between each pair of crossed lines.
    void DivideItem(int count);
    // abs(count) concentric copies of every arc and parallel copies of every line crossed twice,
    // spaced by the distance (a positive count measures from the item's edge).
    void OffsetItem(double distance, int count);
    // Makes each crossed pair of lines and arcs meet.
    void TrimItem();

private:
    CSheet& m_sheet;
};
