// Terminal drawing on the recording context: the cross, the number on request, virtual terminals
// and visibility.

#include "model/draw/TerPainter.h"
#include "model/items/Ter.h"
#include "tests/support/ItemDrawFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class TerDrawTest : public ItemDrawFixture
{
protected:
    std::string Draw(CTer& ter, int withText)
    {
        return Record([&] { TerPainter(ter).Draw(&dc, withText); });
    }
};

TEST_F(TerDrawTest, CrossAndNumber)
{
    CTer ter(CDPoint(5, 5), CText("12", CDPoint(5, 5), 0), 0);
    const std::string cross = "MoveTo(490,490)\nLineTo(510,510)\nMoveTo(510,490)\nLineTo(490,510)\n";
    EXPECT_EQ(Draw(ter, 0), cross);

    const std::string withNumber = Draw(ter, 1);
    EXPECT_EQ(withNumber.substr(0, cross.size()), cross);
    const auto texts = dc.CallsOf(Kind::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "12");

    ter.SetVirtualTer();
    EXPECT_EQ(Draw(ter, 1), "");
}

// A number stored as a stroke text without stroke dimensions (as earlier versions made them) would
// draw nothing: it is drawn and measured in the default face at its size, and stays as stored.
TEST_F(TerDrawTest, AStrokeNumberWithoutASizeDrawsInTheDefaultFace)
{
    CText number("12", CDPoint(5, 5), 3);
    number.SetSize(64);
    number.SetOrg(98);
    ASSERT_TRUE(number.IsStroke());
    CTer ter(CDPoint(5, 5), number, 0);
    const std::string stored = ter.GetTextLines();

    Draw(ter, 1);
    const auto texts = dc.CallsOf(Kind::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "12");
    // The bounds reach over the number above the point, as drawn.
    EXPECT_GT(std::abs(ter.GetBoundingRect().Height()), 0.5);
    EXPECT_TRUE(ter.GetNoText()->IsStroke());
    EXPECT_EQ(ter.GetTextLines(), stored);

    // With stroke dimensions the number is drawn in strokes, as stored.
    CText sized("12", CDPoint(5, 5), 3);
    LOGFONTA strokeSize{};
    strokeSize.lfHeight = 80;
    strokeSize.lfWidth = 80;
    strokeSize.lfWeight = 20;
    sized.SetFontRecord(strokeSize);
    CTer stroked(CDPoint(5, 5), sized, 0);
    Draw(stroked, 1);
    EXPECT_TRUE(dc.CallsOf(Kind::TextOut).empty());
}

TEST_F(TerDrawTest, NothingOutsideTheVisibleArea)
{
    CTer ter(CDPoint(5, 5), CText("", CDPoint(5, 5), 0), 0);
    // The bounds are the 0.2 mm square: 490..510.
    dc.SetClipBox(CRect(505, 505, 600, 600));
    EXPECT_NE(Draw(ter, 0), "");
    dc.SetClipBox(CRect(520, 520, 600, 600));
    EXPECT_EQ(Draw(ter, 0), "");
}

} // namespace
