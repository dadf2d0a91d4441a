#include "fuzz/app/EditBoards.h"

#include "document/file/DocumentFile.h"
#include "document/parts/PlacedParts.h"
#include "fuzz/app/EditSteps.h"
#include "fuzz/core/FuzzItems.h"
#include "fuzz/document/support/DocumentFuzz.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/sheet/Sheet.h"

#include <cmath>
#include <filesystem>

namespace fuzz {

namespace {

constexpr int kEditTop = 0;    // the master's component side
constexpr int kEditBottom = 1; // and solder side

// The nets of the seed boards' parts: the small board's R1 and R2, and the rich board's U1, U2,
// R100 and IC10 (pins 1 and 2 each).
constexpr char kEditNetList[] =
    "*PADS-PCB\n*NET\n*SIGNAL* A\nR1.2 R2.1 U1.2 U2.1\n*SIGNAL* B\nR1.1 R2.2 U1.1 U2.2 R100.1\n"
    "*SIGNAL* C\nR100.2 IC10.1 IC10.2\n*END*\n";

// A resistor as a placed through-hole part: on each of its two pads 5.08 mm apart a land on both
// sides, a plated drill and a numbered terminal, and its reference on the silk.
CPart EditResistor(Board& board, const CDPoint& at, const char* reference)
{
    const LayerStack& stack = board.GetLayerStack();
    CPart part(at, CDRect(at.x - 1.5, at.y - 1.5, at.x + 6.6, at.y + 3.0), 1, 0, 0.0, 0);
    for (int pin = 0; pin < 2; ++pin) {
        const CDPoint pad(at.x + pin * 5.08, at.y);
        for (const int side : {kEditTop, kEditBottom})
            part.NewLand(pad, board.GetDefaultLandTurret())->SetLayerNo(side);
        part.NewHole(pad, 0.8, true, 0.0, 0.0, 0.0)->SetLayerNo(stack.partLayers[PL_HOLE].layerA);
        const std::string number = std::to_string(pin + 1);
        part.NewTer(pad, CText(number.c_str(), pad, 0))->SetLayerNo(stack.partLayers[PL_TERM].layerA);
    }
    part.SetRefName(CText(reference, CDPoint(at.x, at.y + 2.0), 0));
    part.GetRefNameText()->SetLayerNo(stack.partLayers[PL_SILKTEXT].layerA);
    part.ModifyType(PART_PLACED, PART_PLACED);
    return part;
}

// Board 0, small: R1 and R2, net A routed on the component side, net B from R1 down a via and along
// the solder side to R2; a land and a text of their own.
void SmallBoard(CVELTADoc& doc)
{
    Board& board = doc.GetBoard();
    const int track = board.GetDefaultLineTurret();
    board.GetBoardSheet(LAYER_MAX)->NewPart(EditResistor(board, CDPoint(10, 10), "R1"));
    board.GetBoardSheet(LAYER_MAX)->NewPart(EditResistor(board, CDPoint(30, 10), "R2"));
    board.GetBoardSheet(kEditTop)->NewLine(CDPoint(15.08, 10), CDPoint(30, 10), track, 0);
    board.GetBoardSheet(kEditTop)->NewLine(CDPoint(10, 10), CDPoint(20, 20), track, 0);
    board.GetBoardSheet(LAYER_MAX)->NewVia(CVia(CDPoint(20, 20), 1, &board, 0x3));
    board.GetBoardSheet(kEditBottom)->NewLine(CDPoint(20, 20), CDPoint(35.08, 10), track, 0);
    board.GetBoardSheet(kEditTop)->NewLand(CDPoint(40, 20), board.GetDefaultLandTurret());
    board.GetBoardSheet(kEditTop)->NewText(CText("R", CDPoint(5, 25), track));
}

// Board 1: the board of every item kind with U1's second pin routed to U2's first on the
// component side, and U1's first pin down a via, along the solder side and up to U2's second.
void RichBoard(CVELTADoc& doc)
{
    AddEveryItemKind(doc);
    Board& board = doc.GetBoard();
    const int track = board.GetDefaultLineTurret();
    board.GetBoardSheet(kEditTop)->NewLine(CDPoint(32, 1), CDPoint(60, 1), track, 0);
    board.GetBoardSheet(kEditTop)->NewLine(CDPoint(30, 1), CDPoint(45, 20), track, 0);
    board.GetBoardSheet(LAYER_MAX)->NewVia(CVia(CDPoint(45, 20), 1, &board, 0x3));
    board.GetBoardSheet(kEditBottom)->NewLine(CDPoint(45, 20), CDPoint(62, 1), track, 0);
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
    env.WriteFile("board/edit.net", kEditNetList);
    for (int board = 0; board < kEditBoards; ++board) {
        std::unique_ptr<CVELTADoc> doc = m_folders.NewBoard();
        if (board == 0)
            SmallBoard(*doc);
        else
            RichBoard(*doc);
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

void EditBoards::RestoreSettings() const
{
    std::filesystem::copy_file(std::filesystem::path(VELTA_SOURCE_DIR) / "resources" / "velta.bpf",
                               m_folders.BoardFolder() / "velta.bpf",
                               std::filesystem::copy_options::overwrite_existing);
}

} // namespace fuzz
