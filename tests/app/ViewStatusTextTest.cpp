// Status texts of the board view.

#include "app/ViewStatusText.h"
#include "tests/app/ViewFixture.h"

namespace {

TEST(ViewStatusText, LineLengthAndAngle)
{
    // A 3-4 run has length 5 and angle atan2(4, 3) = 53.130102 degrees. The relative form signs
    // dX, dY and the angle; the absolute form does not.
    EXPECT_EQ(ViewStatusText::LineText(0, 0, 3, 4, true),
              "dX:+3.0000000 dY:+4.0000000 L:5.0000000 A:+53.130102");
    EXPECT_EQ(ViewStatusText::LineText(0, 0, 3, 4, false), "X:3.0000000 Y:4.0000000 L:5.0000000 A:53.130102");
    // A zero length has angle 0.
    EXPECT_EQ(ViewStatusText::LineText(1, 1, 1, 1, false), "X:1.0000000 Y:1.0000000 L:0.0000000 A:0.0000000");
}

// Directions below the start differ between the two forms. dy = -1 reads 270 absolute but -90
// relative, and (1, -1) reads 315 against -45, while angles up to 180 are the same in both.
TEST(ViewStatusText, AnglesBelowTheStart)
{
    struct Row
    {
        double dx, dy, absolute, relative;
    };
    for (const Row& r : {Row{1, 0, 0, 0}, Row{0, 1, 90, 90}, Row{-1, 0, 180, 180}, Row{0, -1, 270, -90},
                         Row{1, -1, 315, -45}}) {
        EXPECT_NEAR(ViewStatusText::Angle(r.dx, r.dy, false), r.absolute, 1e-9) << r.dx << "," << r.dy;
        EXPECT_NEAR(ViewStatusText::Angle(r.dx, r.dy, true), r.relative, 1e-9) << r.dx << "," << r.dy;
    }
}

TEST(ViewStatusText, PromptsAndLockLabels)
{
    EXPECT_EQ(ViewStatusText::Prompt(ID_INPUT_LINE, false, 0), QStringLiteral("始点をクリック"));
    // The third argument picks the angle text at the end of the prompt: 1 gives 45 and 2 gives 90
    // in these rows.
    EXPECT_EQ(ViewStatusText::Prompt(ID_INPUT_SUR, true, 1),
              QStringLiteral("Backspace:直前取消 L+/:入力モード 45度"));
    EXPECT_EQ(ViewStatusText::Prompt(ID_INPUT_LINE, true, 2),
              QStringLiteral(
                  "F5:寸法 F6:始点矢印 F7:終点矢印 A:円ライン切替 Backspace:直前取消 L+/:入力モード 90度"));
    EXPECT_EQ(ViewStatusText::Prompt(ID_INPUT_TER, true, 0), QStringLiteral("R:回転 XY:反転 +-:番号増減"));
    EXPECT_EQ(ViewStatusText::Prompt(ID_INPUT_ARC, false, 0), QStringLiteral("円弧の中心をクリック"));
    EXPECT_EQ(ViewStatusText::ArcLockLabel(1), QStringLiteral("15度"));
    // The coordinates here carry five decimals, against seven in LineText.
    EXPECT_EQ(ViewStatusText::DefaultText(0, 3, 1, 1.5, 2.0, ID_INPUT_LINE, 0, 0, 4, 0, 0.0),
              "L:1 T:3 V:1 X:1.50000 Y:2.00000 [32910,0,0,4,0] Len = 0.000");
}

using ViewStatusPanes = ViewFixture;

TEST_F(ViewStatusPanes, MouseMoveWritesCoordinatesFromTheUserOrigin)
{
    // The board point (13, 14) shows as X:3 Y:4, that is 13 - 10 and 14 - 10, so the pane reads
    // from the fixture's user origin and not from the board's zero.
    view->ShowStatusText(CDPoint(13.0, 14.0));
    EXPECT_TRUE(status.panes.value(1).contains("X:3.00000 Y:4.00000")) << status.panes.value(1).toStdString();
    EXPECT_EQ(status.panes.value(0), QStringLiteral("始点をクリック"));
    // The prompt pane is written only when its text changes.
    const int writes = status.writes;
    view->ShowPrompt();
    // The prompt has not changed since the mouse move, so the pane's write count stays the same.
    EXPECT_EQ(status.writes, writes);
}

} // namespace
