#pragma once
// The sorts of a sheet's lists: selection sorts that exchange the items of two nodes, so that the
// positions a caller holds stay valid. Each returns 0 for an empty list, else 1.

class CSheet;
class CLine;

class SheetOrder
{
public:
    explicit SheetOrder(CSheet& sheet) : m_sheet(sheet) {}

    // Lands by CLand::operator<.
    int SortLand();
    // Terminals by the leading number of their number text (none counts 0).
    int SortTerNo();
    int SortHole();
    int SortLine();
    int SortText();
    // The lines in the order in which the reference line, from its start, crosses them (each
    // line's recorded crossing, CLine::SetFxRatio): 0 without lines, else 1.
    int SortLinebyFxPoint(const CLine& reference);

private:
    CSheet& m_sheet;
};
