#include "fuzz/app/EditBoards.h"

#include "document/drc/DesignRuleCheck.h"
#include "document/file/DocumentFile.h"
#include "document/parts/PlacedParts.h"
#include "fuzz/app/EditHost.h"
#include "fuzz/app/EditSteps.h"
#include "fuzz/core/FuzzItems.h"
#include "fuzz/document/support/DocumentFuzz.h"
#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/PartEditor.h"
#include "model/items/PartTerminalIds.h"
#include "model/items/Sur.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/sheet/Sheet.h"
#include "tests/support/FakeItemDialogs.h"
#include "tests/support/PartBoard.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numbers>

namespace fuzz {

namespace {

constexpr int kEditTop = 0;    // the master's component side
constexpr int kEditBottom = 1; // and solder side

// The nets of the seed boards' parts: the small board's R1 and R2, the rich board's U1, U2, R100
// and IC10, the drilled board's J1, R3 to R6, and the four-layer board's U5, U6 and Q1. The host
// reads the plain dialect: with VELTA_EDIT_NETS=1 (as CI's runs set it) the list is
// written so, and the boards are saved with the ids, groups and links it gave and opened with it
// read (or, as an input's first byte says, without it). Otherwise the list is written in the
// marked dialect, which the host does not read: the boards have no nets at all, as the inputs
// kept under tests/data/fuzz/edit-sequence/ were found.
constexpr char kEditNetList[] =
    "*PADS-PCB\n*Net\n*Sig A R1.2 R2.1 U1.2 U2.1\n*Sig B R1.1 R2.2 U1.1 U2.2 R100.1\n"
    "*Sig C R100.2 IC10.1 IC10.2\n*Sig D J1.1 R3.1\n*Sig E J1.3 R3.2 R4.1 R6.1\n"
    "*Sig F J1.2 R4.2 R5.1 R6.2\n*Sig G U5.2 U6.1\n*Sig H U5.1 Q1.1\n*Sig I U6.2 Q1.2\n*End\n";
constexpr char kUnreadNetList[] =
    "*PADS-PCB\n*NET\n*SIGNAL* A\nR1.2 R2.1 U1.2 U2.1\n*SIGNAL* B\nR1.1 R2.2 U1.1 U2.2 R100.1\n"
    "*SIGNAL* C\nR100.2 IC10.1 IC10.2\n*SIGNAL* D\nJ1.1 R3.1\n*SIGNAL* E\nJ1.3 R3.2 R4.1 R6.1\n"
    "*SIGNAL* F\nJ1.2 R4.2 R5.1 R6.2\n*SIGNAL* G\nU5.2 U6.1\n*SIGNAL* H\nU5.1 Q1.1\n"
    "*SIGNAL* I\nU6.2 Q1.2\n*END*\n";

// The four-layer board's settings: the master's with two inner wiring layers (32 and 33 of the
// file's numbering) between the component and the solder side.
constexpr char kTwoLayerStack[] = "1 :   1 :   :  10 :  12 :   8 ;\r\n2 :   2 :   :  11 :  13 :   9 ;";
constexpr char kFourLayerStack[] = "1 :   1 :   :  10 :  12 :   8 ;\r\n2 :  32 :   :    :    :    ;\r\n"
                                   "3 :  33 :   :    :    :    ;\r\n4 :   2 :   :  11 :  13 :   9 ;";
constexpr int kInner1 = 31; // 0-based
constexpr int kInner2 = 32;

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

// A through-hole part whose pads are drilled on the hole layer: its lands on both sides and its
// terminals are the part's, the drills are the board's own, on the hole layer's sheet.
CPart DrilledPart(Board& board, const CDPoint& at, const char* reference, int pins)
{
    const LayerStack& stack = board.GetLayerStack();
    CPart part(at, CDRect(at.x - 1.5, at.y - 1.5, at.x + 2.54 * pins, at.y + 3.0), 1, 0, 0.0, 0);
    CSheet& holes = *board.GetBoardSheet(stack.partLayers[PL_HOLE].layerA);
    for (int pin = 0; pin < pins; ++pin) {
        const CDPoint pad(at.x + pin * 2.54, at.y);
        for (const int side : {kEditTop, kEditBottom})
            part.NewLand(pad, board.GetDefaultLandTurret())->SetLayerNo(side);
        const std::string number = std::to_string(pin + 1);
        part.NewTer(pad, CText(number.c_str(), pad, 0))->SetLayerNo(stack.partLayers[PL_TERM].layerA);
        holes.NewHole(pad, 0.9, true, 0.0, 0.0, 0.0);
    }
    part.SetRefName(CText(reference, CDPoint(at.x, at.y + 2.0), 0));
    part.GetRefNameText()->SetLayerNo(stack.partLayers[PL_SILKTEXT].layerA);
    part.ModifyType(PART_PLACED, PART_PLACED);
    return part;
}

// An SMD part: two lands on the component side with their terminals, an outline on the silk.
CPart SmdPart(Board& board, const CDPoint& at, const char* reference)
{
    const LayerStack& stack = board.GetLayerStack();
    CPart part(at, CDRect(at.x - 1.0, at.y - 1.0, at.x + 3.0, at.y + 2.5), 1, 0, 0.0, 0);
    for (int pin = 0; pin < 2; ++pin) {
        const CDPoint pad(at.x + pin * 2.0, at.y);
        part.NewLand(pad, board.GetDefaultLandTurret())->SetLayerNo(kEditTop);
        const std::string number = std::to_string(pin + 1);
        part.NewTer(pad, CText(number.c_str(), pad, 0))->SetLayerNo(stack.partLayers[PL_TERM].layerA);
    }
    part.NewLine(CDPoint(at.x - 1.0, at.y - 1.0), CDPoint(at.x + 3.0, at.y - 1.0),
                 board.GetDefaultLineTurret(), 0)
        ->SetLayerNo(stack.partLayers[PL_SILKLINE].layerA);
    part.SetRefName(CText(reference, CDPoint(at.x, at.y + 1.5), 0));
    part.GetRefNameText()->SetLayerNo(stack.partLayers[PL_SILKTEXT].layerA);
    part.ModifyType(PART_PLACED, PART_PLACED);
    return part;
}

// A pad drilled on the hole layer that belongs to no part: a land on each side and the drill.
void FreeDrilledPad(Board& board, const CDPoint& at)
{
    for (const int side : {kEditTop, kEditBottom})
        board.GetBoardSheet(side)->NewLand(at, board.GetDefaultLandTurret());
    board.GetBoardSheet(board.GetLayerStack().partLayers[PL_HOLE].layerA)
        ->NewHole(at, 0.9, true, 0.0, 0.0, 0.0);
}

// A small surface, an arc and a text on a copper layer.
void CopperShapes(Board& board, int layer, const CDPoint& at)
{
    const int track = board.GetDefaultLineTurret();
    CSheet& sheet = *board.GetBoardSheet(layer);
    sheet.NewSur(testing_support::SquareSurface(at.x, at.y, at.x + 4, at.y + 3, track));
    sheet.NewArc(CArc(CDPoint(at.x + 8, at.y + 1.5), 1.5, 0.0, std::numbers::pi, 0, track));
    sheet.NewText(CText("CU", CDPoint(at.x + 12, at.y), track));
}

// Board 2: parts and pads drilled on the hole layer, vias of every wiring, stacked copies.
void DrilledBoard(CVELTADoc& doc)
{
    Board& board = doc.GetBoard();
    const int track = board.GetDefaultLineTurret();
    CSheet& parts = *board.GetBoardSheet(LAYER_MAX);
    parts.NewPart(DrilledPart(board, CDPoint(10, 40), "J1", 3));
    FreeDrilledPad(board, CDPoint(10, 55));
    FreeDrilledPad(board, CDPoint(40, 55));
    board.GetBoardSheet(kEditTop)->NewLine(CDPoint(10, 40), CDPoint(10, 55), track, 0);
    board.GetBoardSheet(kEditBottom)->NewLine(CDPoint(10, 55), CDPoint(25, 55), track, 0);
    parts.NewPart(EditResistor(board, CDPoint(25, 55), "R3"));
    // A via on the component side only, at the end of J1's third pin's track.
    board.GetBoardSheet(kEditTop)->NewLine(CDPoint(15.08, 40), CDPoint(20, 40), track, 0);
    parts.NewVia(CVia(CDPoint(20, 40), 1, &board, 0x1));
    // A via touching nothing, and two identical vias at one place on R3's second pin's track.
    parts.NewVia(CVia(CDPoint(40, 40), 1, &board, 0x3));
    for (int copy = 0; copy < 2; ++copy)
        parts.NewVia(CVia(CDPoint(30, 40), 1, &board, 0x3));
    board.GetBoardSheet(kEditBottom)->NewLine(CDPoint(30, 40), CDPoint(30.08, 55), track, 0);
    // Two identical parts at one place, a part not placed, and a part turned to the solder side by
    // its dialog.
    for (int copy = 0; copy < 2; ++copy)
        parts.NewPart(EditResistor(board, CDPoint(50, 40), "R4"));
    CPart* unplaced = parts.NewPart(EditResistor(board, CDPoint(50, 55), "R5"));
    unplaced->ModifyType(0, PART_PLACED);
    CPart* solder = parts.NewPart(EditResistor(board, CDPoint(65, 40), "R6"));
    {
        FakeItemDialogs dialogs;
        dialogs.onPart = [](PartDialogData& data) {
            data.part->ModifyType(PART_OTHER_SIDE, PART_OTHER_SIDE);
        };
        PartEditor(*solder).EditPart(&board, false, false);
    }
    PartTerminalIds(*solder).ReCalcTerID(&board);
    board.GetBoardSheet(kEditBottom)->NewLine(CDPoint(55.08, 40), CDPoint(65, 40), track, 0);
    CopperShapes(board, kEditTop, CDPoint(60, 60));
    CopperShapes(board, kEditBottom, CDPoint(60, 66));
}

// Board 3: four wiring layers, SMD parts, inner tracks and vias through some layers only.
void FourLayerBoard(CVELTADoc& doc)
{
    Board& board = doc.GetBoard();
    const int track = board.GetDefaultLineTurret();
    CSheet& parts = *board.GetBoardSheet(LAYER_MAX);
    parts.NewPart(SmdPart(board, CDPoint(10, 10), "U5"));
    parts.NewPart(SmdPart(board, CDPoint(40, 10), "U6"));
    parts.NewPart(DrilledPart(board, CDPoint(25, 30), "Q1", 2));
    // U5.2 to U6.1: down a through via, along the first inner layer, up a blind via.
    board.GetBoardSheet(kEditTop)->NewLine(CDPoint(12, 10), CDPoint(15, 20), track, 0);
    parts.NewVia(CVia(CDPoint(15, 20), 1, &board, 0xF));
    board.GetBoardSheet(kInner1)->NewLine(CDPoint(15, 20), CDPoint(35, 20), track, 0);
    parts.NewVia(CVia(CDPoint(35, 20), 1, &board, 0x3));
    board.GetBoardSheet(kEditTop)->NewLine(CDPoint(35, 20), CDPoint(40, 10), track, 0);
    // U5.1 to Q1.1: a buried via between the inner layers, the second inner layer to the drill.
    board.GetBoardSheet(kEditTop)->NewLine(CDPoint(10, 10), CDPoint(10, 30), track, 0);
    parts.NewVia(CVia(CDPoint(10, 30), 1, &board, 0xF));
    board.GetBoardSheet(kInner2)->NewLine(CDPoint(10, 30), CDPoint(20, 30), track, 0);
    parts.NewVia(CVia(CDPoint(20, 30), 1, &board, 0x6));
    board.GetBoardSheet(kInner1)->NewLine(CDPoint(20, 30), CDPoint(25, 30), track, 0);
    // U6.2 to Q1.2 on the solder side.
    board.GetBoardSheet(kEditTop)->NewLine(CDPoint(42, 10), CDPoint(45, 25), track, 0);
    parts.NewVia(CVia(CDPoint(45, 25), 1, &board, 0xF));
    board.GetBoardSheet(kEditBottom)->NewLine(CDPoint(45, 25), CDPoint(27.54, 30), track, 0);
    // A via of the lower layers touching nothing.
    parts.NewVia(CVia(CDPoint(50, 40), 1, &board, 0xC));
    CopperShapes(board, kInner1, CDPoint(10, 45));
    CopperShapes(board, kInner2, CDPoint(10, 52));
}

// The design rule check as the user runs it on the board: its markers go on its output layer.
void CheckRules(CVELTADoc& doc)
{
    EditHost host;
    doc.SetHost(&host);
    doc.Drc().OnDesignRuleCheck();
    doc.SetHost(nullptr);
}

// The board opened with the project's net list and saved, as a user's board is: the file carries
// the ids, copper groups and links the nets gave, which a board opened without them keeps.
void SaveWithNets(const std::string& file)
{
    EditHost host;
    CVELTADoc doc;
    doc.SetHost(&host);
    if (doc.File().OnOpenDocument(file))
        doc.File().OnSaveDocument(file);
    doc.SetHost(nullptr);
}

std::string FourLayerSettings()
{
    const Bytes master = FileBytes(std::filesystem::path(VELTA_SOURCE_DIR) / "resources" / "velta.bpf");
    std::string text(master.begin(), master.end());
    const auto replace = [&text](const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
    };
    replace(kTwoLayerStack, kFourLayerStack);
    replace("[WIRE_LAY_COUNT]\r\n{\r\n2 ;", "[WIRE_LAY_COUNT]\r\n{\r\n4 ;");
    // The inner layers shown and enabled as wiring layers are.
    replace(" 32:0: 32:0x808080:1:0:", " 32:2: 32:0x808080:2:0:");
    replace(" 33:0: 33:0x808080:1:0:", " 33:2: 33:0x808080:2:0:");
    return text;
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

EditBoards::EditBoards(Environment& env)
    : m_folders(env.Attached<DocumentFolders>()),
      m_fourLayerSettings(env.WriteFile("velta-4.bpf", FourLayerSettings()))
{
    const char* nets = std::getenv("VELTA_EDIT_NETS");
    env.WriteFile("board/edit.net", nets && std::strcmp(nets, "0") != 0 ? kEditNetList : kUnreadNetList);
    for (int board = 0; board < kEditBoards; ++board) {
        RestoreSettings(board);
        std::unique_ptr<CVELTADoc> doc = m_folders.NewBoard();
        if (board == 0)
            SmallBoard(*doc);
        else if (board == 1)
            RichBoard(*doc);
        else if (board == 2)
            DrilledBoard(*doc);
        else
            FourLayerBoard(*doc);
        doc->Parts().BuildPartList(true);
        m_files.push_back(m_folders.BoardPath("edit-" + std::to_string(board) + ".vbd"));
        doc->File().OnSaveDocument(m_files.back());
        if (board == 2)
            CheckRules(*doc);
        m_points.push_back(PointsOf(*doc));
        doc->File().OnSaveDocument(m_files.back());
        SaveWithNets(m_files.back());
    }
    RestoreSettings(0);
}

CDPoint EditBoards::Point(int board, std::uint8_t pick) const
{
    const std::vector<CDPoint>& points = Points(board);
    return points[pick % points.size()];
}

void EditBoards::RestoreSettings(int board)
{
    const std::filesystem::path from =
        board == 3 ? std::filesystem::path(m_fourLayerSettings)
                   : std::filesystem::path(VELTA_SOURCE_DIR) / "resources" / "velta.bpf";
    const std::filesystem::path to = m_folders.BoardFolder() / "velta.bpf";
    if (m_settingsRead && FileBytes(from) == FileBytes(to))
        return;
    m_settingsRead.reset();
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    m_settingsRead.emplace();
}

} // namespace fuzz
