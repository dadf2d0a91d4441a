// A board built on its own, with no document and no host: the items on its sheets reach it as
// their document and it answers from its own tables; the CAM questions, which the document's
// tables answer, get the answers of a board without them.

#include "document/board/Board.h"
#include "model/items/Line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct SheetCase
{
    const char* name;
    CSheet* (Board::*sheet)(int);
    int layer;

    friend void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.name; }
};

class BoardSheetTest : public ::testing::TestWithParam<SheetCase>
{
};

TEST_P(BoardSheetTest, AnItemOnTheSheetAsksTheBoard)
{
    const SheetCase& c = GetParam();
    Board board;
    tagTURRET turret;
    turret.shape = TURRET_SQUARE;
    turret.size1 = 1.25;
    board.Turret(7) = turret;

    CSheet* sheet = (board.*c.sheet)(c.layer);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetDocument(), &board);
    CLine* line = sheet->NewLine(CDPoint(1, 1), CDPoint(4, 1), 7, 0);
    ASSERT_NE(line, nullptr);
    DocumentServices* asked = line->GetBoardDocument();
    ASSERT_EQ(asked, &board);
    EXPECT_EQ(asked->GetTurretEntry(7).shape, TURRET_SQUARE);
    EXPECT_DOUBLE_EQ(asked->GetTurretEntry(7).size1, 1.25);
    EXPECT_EQ(asked->GetWireLayerCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, BoardSheetTest,
    ::testing::Values(SheetCase{"board_layer_0", &Board::GetBoardSheet, 0},
                      SheetCase{"board_layer_127", &Board::GetBoardSheet, LAYER_MAX - 1},
                      SheetCase{"board_vias_and_parts", &Board::GetBoardSheet, LAYER_MAX},
                      SheetCase{"selection_layer_5", &Board::GetSelectionSheet, 5},
                      SheetCase{"selection_vias_and_parts", &Board::GetSelectionSheet, LAYER_MAX},
                      SheetCase{"replaced_layer_3", &Board::GetReplacedSheet, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoardTest, WithoutAnOwnerTheCamQuestionsFindNothing)
{
    Board board;
    EXPECT_EQ(board.GetDocTitle(), "");
    EXPECT_EQ(board.GetDocPathName(), "");
    EXPECT_EQ(board.FindTurretByDCode(10), -1);
    EXPECT_EQ(board.GetTurretDCode(1), -1);
    EXPECT_EQ(board.FindTCode(nullptr, true), 0);
    EXPECT_EQ(board.GetDCodeStroke(10).turret, -1);
    EXPECT_EQ(board.AssignGerberAperture("D10C,0.5", {}, nullptr), -1);
    EXPECT_DOUBLE_EQ(board.GetTCodeSize(1), 0.0);
}

} // namespace
