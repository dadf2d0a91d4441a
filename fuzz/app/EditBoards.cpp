#include "fuzz/app/EditBoards.h"

#include "document/file/DocumentFile.h"
#include "document/parts/PlacedParts.h"
#include "fuzz/app/EditSteps.h"
#include "fuzz/core/FuzzItems.h"
#include "fuzz/document/support/DocumentFuzz.h"
#include "model/items/Line.h"
#include "model/items/Via.h"
#include "model/sheet/Sheet.h"

#include <cmath>

namespace fuzz {

namespace {

constexpr int kTop = 0;    // the master's component side
constexpr int kBottom = 1; // and solder side

// The nets of the seed boards' parts (pins 1 and 2 of U1, U2, R100 and IC10).
constexpr char kNetList[] = "*PADS-PCB\n*NET\n*SIGNAL* A\nU1.2 U2.1\n*SIGNAL* B\nU1.1 U2.2 R100.1\n"
                            "*SIGNAL* C\nR100.2 IC10.1 IC10.2\n*END*\n";

// Board 1: the board of every item kind with U1's second pin routed to U2's first on the
// component side, and U1's first pin down a via, along the solder side and up to U2's second.
void Route(CVELTADoc& doc)
{
    Board& board = doc.GetBoard();
    const int track = board.GetDefaultLineTurret();
    board.GetBoardSheet(kTop)->NewLine(CDPoint(32, 1), CDPoint(60, 1), track, 0);
    board.GetBoardSheet(kTop)->NewLine(CDPoint(30, 1), CDPoint(45, 20), track, 0);
    board.GetBoardSheet(LAYER_MAX)->NewVia(CVia(CDPoint(45, 20), 1, &board, 0x3));
    board.GetBoardSheet(kBottom)->NewLine(CDPoint(45, 20), CDPoint(62, 1), track, 0);
}

// Where a pixel of the target's view lies (a tenth of a millimetre).
CDPoint OnPixel(const CDPoint& p)
{
    return CDPoint(std::round(p.x * 10.0) / 10.0, std::round(p.y * 10.0) / 10.0);
}

std::vector<CDPoint> PointsOf(CVELTADoc& doc)
{
    // Two empty places, and two corners round every item of the seed boards.
    std::vector<CDPoint> points{CDPoint(200, 150), CDPoint(20, 60), CDPoint(-2, -2), CDPoint(140, 30)};
    for (int layer = 0; layer <= LAYER_MAX; ++layer) {
        CSheet& sheet = *doc.GetBoard().GetBoardSheet(layer);
        for (int kind = KIND_LINE; kind <= KIND_TER; kind <<= 1)
            for (POSITION pos = sheet.GetFirstItemPos(kind); pos;) {
                const CDRect& bounds = sheet.GetNextItem(kind, pos)->GetBoundingRect();
                points.push_back(OnPixel(bounds.CenterPoint()));
                points.push_back(OnPixel(CDPoint(bounds.left, bounds.top)));
            }
    }
    return points;
}

} // namespace

EditBoards::EditBoards(Environment& env) : m_folders(env.Attached<DocumentFolders>())
{
    env.WriteFile("board/edit.net", kNetList);
    for (int board = 0; board < kEditBoards; ++board) {
        std::unique_ptr<CVELTADoc> doc = m_folders.NewBoard();
        AddEveryItemKind(*doc);
        if (board == 1)
            Route(*doc);
        doc->Parts().BuildPartList(true);
        m_points.push_back(PointsOf(*doc));
        m_files.push_back(m_folders.BoardPath("edit-" + std::to_string(board) + ".vbd"));
        doc->File().OnSaveDocument(m_files.back());
    }
}

CDPoint EditBoards::Point(int board, std::uint8_t pick) const
{
    const std::vector<CDPoint>& points = Points(board);
    return points[pick % points.size()];
}

} // namespace fuzz
