// The items' photo-plot writers finish their bytes without a converted copy where they can; the
// bytes must be those of ConvertOutputCode applied to the whole line, under every output code.
#include "model/items/GerberSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// One parameter row: the name labels the test instance and its printout, and the function changes
// the base settings for that row.
struct OutputCodeRow
{
    const char* name;
    std::function<void(tagGERBAR&)> settings;
};

// gtest finds this overload by argument-dependent lookup when it prints a parameter; only the name
// is printed, because the function member has nothing readable to show.
void PrintTo(const OutputCodeRow& row, std::ostream* os)
{
    *os << row.name;
}

class GerberOutputBytesTest : public ::testing::TestWithParam<OutputCodeRow>
{
protected:
    // The base settings are metric, absolute, scale 1, output factor 1000 and '*' as end of block.
    // The row's function runs last, so it can override absolute or endOfBlock.
    GerberOutputBytesTest()
    {
        g.metric = 1;
        g.absolute = 1;
        g.scale = 1.0;
        g.outputFactor = 1000.0;
        g.endOfBlock = '*';
        GetParam().settings(g);
    }

    // The line is taken by value because ConvertOutputCode changes it in place, and the caller's
    // line must stay as it was for the next write.
    static std::string Converted(std::string line, const tagGERBAR& g)
    {
        ConvertOutputCode(line, g);
        return line;
    }

    // The archive's bytes are copied through iterators so that zero bytes are kept, and EXPECT_EQ
    // can compare and print them as a string.
    static std::string Bytes(const CArchive& ar) { return std::string(ar.Data().begin(), ar.Data().end()); }

    tagGERBAR g;
};

// Lines of the characters blocks are made of, with the ones conversions treat apart ('*', CR,
// LF, a zero byte), short and longer than a stack buffer.
std::vector<std::string> RandomLines(unsigned seed)
{
    std::mt19937 random(seed);
    // The length is passed explicitly and '\0' is appended, because converting a plain literal
    // stops at the first zero byte.
    const std::string alphabet = std::string("XYDGM0123456789-*\r\n%,.", 23) + '\0';
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    // Fixed cases come before the random ones: empty, a lone terminator, doubled terminators, CR
    // and CRLF alone, one whole block, and 200 terminators in a row.
    std::vector<std::string> lines = {"", "*", "**", "\r", "\r\n", "X0Y0*", std::string(200, '*')};
    // The lengths sit on both sides of 32 and 96. With four copies of each, every seed gives 7 +
    // 40 = 47 lines.
    for (const std::size_t length : {1u, 5u, 31u, 32u, 33u, 95u, 96u, 97u, 300u, 1000u})
        for (int copy = 0; copy < 4; ++copy) {
            std::string line;
            for (std::size_t i = 0; i < length; ++i)
                line += alphabet[pick(random)];
            lines.push_back(line);
        }
    return lines;
}

TEST_P(GerberOutputBytesTest, BytesAreTheConvertedLine)
{
    for (const unsigned seed : {1u, 2u, 3u}) {
        for (const std::string& line : RandomLines(seed)) {
            // A fresh archive for each line keeps one line's bytes out of the next comparison.
            CArchive ar(CArchive::store);
            gerber::WriteOutputBytes(ar, g, line.data(), line.size());
            // The message gives the seed and size instead of the line, since the line may hold CR,
            // LF or zero bytes.
            EXPECT_EQ(Bytes(ar), Converted(line, g)) << "seed " << seed << ", " << line.size() << " bytes";
        }
    }
}

TEST_P(GerberOutputBytesTest, CodesArePrintedThenConverted)
{
    for (const std::string& code : {std::string(), std::string("D01"), std::string("G01*"),
                                    std::string("M02\r"), std::string(120, '*')}) {
        CArchive ar(CArchive::store);
        gerber::WriteCode(ar, g, code);
        gerber::WritePrefix(ar, g, code);
        // WriteCode ends the code with the end-of-block character and WritePrefix does not. Under
        // Plain, "D01" must give Converted("D01*") followed by Converted("D01"), in that order.
        EXPECT_EQ(Bytes(ar), Converted(code + g.endOfBlock, g) + Converted(code, g)) << code;
    }
}

TEST_P(GerberOutputBytesTest, PointsAreTheFormattedBlocks)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-500.0, 500.0);
    // The formatter gets its own copy of the settings so its previous-point state moves on
    // separately from g's, and the two can be compared at the end.
    tagGERBAR expected = g;
    CArchive ar(CArchive::store);
    std::string wanted;
    std::string block;
    for (int i = 0; i < 200; ++i) {
        // The call sits in its own statement because the order in which constructor arguments are
        // evaluated is unspecified.
        const double y = coordinate(random); // drawn before x, as the cases were first drawn
        // Every tenth point, starting with the first, has x exactly 0, and no value is drawn for x
        // then.
        const CDPoint p(i % 10 == 0 ? 0.0 : coordinate(random), y);
        gerber::WritePoint(ar, g, p);
        wanted += FormatGerbarPoint(block, expected, p.x, p.y, true);
    }
    EXPECT_EQ(Bytes(ar), wanted);
    // Beyond matching bytes, the writer must leave the same previous point as the formatter did.
    EXPECT_EQ(g.prevX, expected.prevX);
    EXPECT_EQ(g.prevY, expected.prevY);
}

const OutputCodeRow kRows[] = {
    {"Plain", [](tagGERBAR&) {}},
    {"LineBreaks", [](tagGERBAR& g) { g.lineBreak = 1; }},
    {"LineBreaksIncremental",
     [](tagGERBAR& g) {
         g.lineBreak = 1;
         g.absolute = 0;
     }},
    {"EndOfBlockCr", [](tagGERBAR& g) { g.endOfBlock = '\r'; }},
    {"EndOfBlockCrWithLineBreaks",
     [](tagGERBAR& g) {
         g.endOfBlock = '\r';
         g.lineBreak = 1;
     }},
    {"EndOfBlockLf",
     [](tagGERBAR& g) {
         g.endOfBlock = '\n';
         g.lineBreak = 1;
     }},
    {"TapeCodeEbcdic",
     [](tagGERBAR& g) {
         g.codeType = 1;
         g.lineBreak = 1;
     }},
    {"TapeCodeEia", [](tagGERBAR& g) { g.codeType = 2; }},
    {"TapeCodeIsoCr",
     [](tagGERBAR& g) {
         g.codeType = 3;
         g.endOfBlock = '\r';
     }},
};

// Each instance is named after its row, so a failure reads as, for example,
// Settings/GerberOutputBytesTest.BytesAreTheConvertedLine/Plain.
INSTANTIATE_TEST_SUITE_P(Settings, GerberOutputBytesTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
