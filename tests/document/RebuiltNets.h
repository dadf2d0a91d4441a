#pragma once
// Each net's rubber lines as text, and the rebuild from scratch that gives a document the lines
// its board makes (every id and copper group dropped, the part list made again, the nets' lines
// made anew): the oracle for the lines that edits keep.

#include "document/VELTADoc.h"
#include "document/board/Board.h"
#include "document/nets/NetBinding.h"
#include "model/net/Net.h"
#include "model/net/NetLine.h"
#include "model/sheet/CopperGroups.h"

#include <cstdint>
#include <sstream>
#include <string>

// Every id and group dropped and the lines made anew.
inline void RebuildNetsFromScratch(CVELTADoc& d)
{
    Board& b = d.GetBoard();
    for (std::uint8_t layer : b.GetLayerStack().wireLayers)
        CopperGroups(*b.GetBoardSheet(layer)).ResetNetID();
    for (int index = 0; CSheet* holes = b.GetHoleSheet(index); ++index)
        CopperGroups(*holes).ResetNetID();
    CopperGroups(*b.GetBoardSheet(LAYER_MAX)).ResetNetID();
    b.GetPartList().clear();
    d.Nets().MakeRubberLines();
}

// Each net's rubber lines, end to end.
inline std::string RubberLineText(CVELTADoc& d)
{
    std::ostringstream out;
    for (const auto& net : d.GetBoard().GetNets()) {
        out << net->GetNetName() << ":";
        for (const auto& line : net->GetRubberLines())
            out << " (" << line->fromPoint.x << "," << line->fromPoint.y << ")-(" << line->toPoint.x << ","
                << line->toPoint.y << ")";
        out << "\n";
    }
    return out.str();
}
