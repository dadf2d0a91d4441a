// Drawing a layer sheet (recorded calls), its colour under each drawing mode, and the strings that
// texts print with their print keys replaced.

#include "model/draw/SheetPainter.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/sheet/Sheet.h"
#include "platform/Clock.h"
#include "platform/J.h"
#include "tests/support/ItemDrawFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Kind = platform::RecordingDrawContext::Kind;
// The layer colour set in the fixture; most expected pens and brushes in these tests use it.
constexpr COLORREF kRed = RGB(255, 0, 0);

// The fixture registers turrets, a via type and the via-part sheets in the document. The drawn
// sheet is a red board sheet of draw class 2, with layer word 0x1.
class SheetDrawTest : public ItemDrawFixture
{
protected:
    SheetDrawTest()
    {
        // Turret 1 (size 1.0) is used by the land and the via lands, and turret 2 (size 0.2) by
        // the lines.
        doc.turretTable[1] = tagTURRET{TURRET_ROUND, 1.0, 0.0};
        doc.turretTable[2] = tagTURRET{TURRET_ROUND, 0.2, 0.0};
        tagVIA via;
        via.drill = 0.4;
        // Every land of via type 1 uses turret 1, so a via is drawn with a diameter of 1.0, like
        // the land.
        via.lands.fill(1);
        doc.viaTable[1] = via;
        doc.viaLand = doc.viaDisplay = doc.viaOuter = 0.5;
        doc.SetWireLayers({0});
        viaParts.SetSheetType(SHEET_BOARD_VIAPART);
        // The vias that sheets draw are stored in the via-part sheet at slot LAYER_MAX, separately
        // from the drawn sheet.
        doc.boardSheets[LAYER_MAX] = &viaParts;
        doc.selectionSheets[LAYER_MAX] = &selectionViaParts;
        tagLAYER layer;
        layer.color = kRed;
        layer.drawClass = 2;
        sheet.SetLayer(layer);
        sheet.SetSheetType(SHEET_BOARD);
    }

    // Only the draw class is replaced; the layer colour and other layer settings stay as they
    // were.
    void SetClass(int drawClass)
    {
        tagLAYER layer = sheet.GetLayer();
        layer.drawClass = static_cast<std::uint8_t>(drawClass);
        sheet.SetLayer(layer);
    }

    CSheet sheet{1, 0x1, 0, &doc};
    CSheet viaParts{0, 0, LAYER_MAX, &doc};
    CSheet selectionViaParts{0, 0, LAYER_MAX, &doc};
};

// The colour a sheet draws in follows the context's mode (a copy's), the printer and the grey
// print setting, else the sheet's type; drawing leaves the context's mode as its caller set it.
TEST_F(SheetDrawTest, ColourFollowsTheContextThePrinterAndTheSheet)
{
    sheet.NewLine(CDPoint(0, 0), CDPoint(5, 0), 2, 0);
    constexpr COLORREF kWhite = RGB(255, 255, 255);
    struct Case
    {
        int mode; // the context's
        bool printing, grey;
        int sheetType;
        COLORREF layer;
        COLORREF expected;
    } cases[] = {
        {0, false, false, SHEET_BOARD, kRed, kRed},
        {0, false, false, SHEET_SELECTION, kRed, kWhite},
        {0, false, false, SHEET_REPLACED, kRed, kWhite},
        {-3, false, false, SHEET_SELECTION, kRed, kRed}, // a colour copy
        {-3, true, true, SHEET_BOARD, kRed, kRed},       // a copy's mode holds even on a printer
        {-2, false, false, SHEET_SELECTION, kRed, 0},    // a monochrome copy
        {-1, false, false, SHEET_BOARD, kRed, kWhite},   // no mode of its own
        {0, true, false, SHEET_BOARD, kRed, 0},          // printed in black
        {0, true, false, SHEET_BOARD, kWhite, 0},
        {0, true, true, SHEET_BOARD, kRed, kRed},                        // grey printing keeps colours
        {0, true, true, SHEET_SELECTION, kWhite, RGB(0x80, 0x80, 0x80)}, // and greys white
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.printing << c.grey << " " << c.sheetType);
        dc.SetDrawMode(c.mode);
        // A grey level of 0x80 turns grey printing on, and -1 turns it off; 0x80 is the grey
        // expected in the last case.
        dc.SetPrintGrey(c.grey ? 0x80 : -1);
        dc.SetPrinting(c.printing);
        // Each case rewrites the sheet type and layer colour, so no case depends on the one before
        // it.
        sheet.SetSheetType(c.sheetType);
        tagLAYER layer = sheet.GetLayer();
        layer.color = c.layer;
        sheet.SetLayer(layer);
        EXPECT_EQ(SheetPainter(sheet).GetColor(dc), c.expected);
        Record([&] { SheetPainter(sheet).Draw(&dc); });
        ASSERT_FALSE(dc.CallsOf(Kind::SelectPen).empty());
        // The first pen selected must be solid, of width 0 and in the colour GetColor gave, so
        // GetColor and Draw must agree in every case.
        EXPECT_EQ(dc.CallsOf(Kind::SelectPen).front().args,
                  (std::vector<std::int64_t>{PS_SOLID, 0, c.expected}));
        // Drawing must hand the context back with the mode the case set.
        EXPECT_EQ(dc.GetDrawMode(), c.mode);
    }
}

TEST_F(SheetDrawTest, EmptySheetsDrawNothing)
{
    // An empty recording means that an empty sheet makes no drawing calls at all, not even pen
    // selection.
    EXPECT_EQ(Record([&] { SheetPainter(sheet).Draw(&dc); }), "");
}

TEST_F(SheetDrawTest, OrderPensAndBrushes)
{
    for (int drawClass : {2, 4}) {
        SCOPED_TRACE(drawClass);
        SetClass(drawClass);
        sheet.DeleteContents();
        viaParts.DeleteContents();
        sheet.NewHole(CHole(CDPoint(9, 9), 1.0, true, 0, 0, 0));
        sheet.NewText(CText("T", CDPoint(6, 6), 2));
        sheet.NewLand(CDPoint(3, 3), 1);
        sheet.NewLine(CDPoint(0, 0), CDPoint(5, 0), 2, 0);
        viaParts.NewVia(CVia(CDPoint(7, 7), 1, &doc, 0x1));
        // A background colour no item uses, so a failure to restore it shows in the check below.
        dc.SetBkColor(RGB(1, 2, 3));
        dc.ClearCalls();
        SheetPainter(sheet).Draw(&dc);
        ExpectRestored();
        EXPECT_EQ(dc.GetBkColor(), RGB(1, 2, 3));
        const auto& calls = dc.Calls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front().kind, Kind::SelectPen);
        EXPECT_EQ(calls.front().args, (std::vector<std::int64_t>{PS_SOLID, 0, kRed}));
        // The filled class selects the colour brush before any item; the vias take a colour brush
        // after the texts; on screen the holes take the black stock brush last.
        std::vector<std::vector<std::int64_t>> brushes;
        for (const auto& call : dc.CallsOf(Kind::SelectBrush))
            brushes.push_back(call.args);
        const std::vector<std::int64_t> colourBrush = {BS_SOLID, kRed}, blackBrush = {BS_SOLID, 0};
        ASSERT_GE(brushes.size(), 2u);
        if (drawClass == 4) {
            EXPECT_EQ(brushes[0], colourBrush);
            // The filled class sets the background colour twice, and the check above requires the
            // original one to come back afterwards.
            EXPECT_EQ(dc.Count(Kind::SetBkColor), 2u);
        } else {
            // Searching from the end finds the last colour brush, taken as the vias', and the last
            // black brush, taken as the holes'.
            const auto via = std::find(brushes.rbegin(), brushes.rend(), colourBrush);
            const auto hole = std::find(brushes.rbegin(), brushes.rend(), blackBrush);
            ASSERT_NE(via, brushes.rend());
            ASSERT_NE(hole, brushes.rend());
            // For reverse iterators, less means nearer the end, so the hole brush must come later
            // in the call list than the via brush.
            EXPECT_LT(hole, via) << "holes after vias";
        }
        std::size_t lastText = 0, firstVia = calls.size();
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].kind == Kind::SelectFont || calls[i].kind == Kind::TextOut)
                lastText = i;
            // Index 0 is the opening pen; for class 4 the colour brush at index 1 belongs to the
            // class, not to a via, so it is skipped.
            if (calls[i].kind == Kind::SelectBrush && calls[i].args == colourBrush && i > 0 &&
                firstVia == calls.size() && (drawClass != 4 || i > 1))
                firstVia = i;
        }
        EXPECT_LT(lastText, firstVia) << "texts before vias";
        EXPECT_EQ(calls.back().kind, Kind::SelectPen) << "the caller's pen comes back last";
    }
}

TEST_F(SheetDrawTest, DrawingOrder)
{
    sheet.NewHole(CHole(CDPoint(9, 9), 1.0, true, 0, 0, 0));
    sheet.NewText(CText("T", CDPoint(6, 6), 0));
    sheet.NewLand(CDPoint(3, 3), 1);
    sheet.NewLine(CDPoint(0, 0), CDPoint(5, 0), 2, 0);
    viaParts.NewVia(CVia(CDPoint(7, 7), 1, &doc, 0x1));
    Record([&] { SheetPainter(sheet).Draw(&dc); });
    const auto& calls = dc.Calls();
    // Each search starts at the index found before, so the chain checks the order of the calls; a
    // miss returns calls.size(), which makes each later search fail as well.
    auto find = [&](Kind kind, std::vector<std::int64_t> args, std::size_t from) {
        for (std::size_t i = from; i < calls.size(); ++i) {
            if (calls[i].kind == kind && (args.empty() || calls[i].args == args))
                return i;
        }
        ADD_FAILURE() << "missing " << platform::RecordingDrawContext::KindName(kind) << "\n" << dc.Dump();
        return calls.size();
    };
    // Line, land, text, via (with the colour brush), hole (with the black stock brush), then the
    // caller's pen and brush back.
    const std::size_t line = find(Kind::StrokePath, {}, 0);
    // Coordinates are in hundredths: the land at (3, 3) with diameter 1.0 fills the box from 250
    // to 350.
    const std::size_t land = find(Kind::Ellipse, {250, 250, 350, 350}, line);
    const std::size_t text = find(Kind::TextOut, {}, land);
    const std::size_t viaBrush = find(Kind::SelectBrush, {BS_SOLID, kRed}, text);
    const std::size_t via = find(Kind::Ellipse, {650, 650, 750, 750}, viaBrush);
    const std::size_t holeBrush = find(Kind::SelectBrush, {BS_SOLID, 0}, via);
    const std::size_t hole = find(Kind::Ellipse, {850, 850, 950, 950}, holeBrush);
    // The hole must not be the last call, since the caller's pen and brush are put back after it.
    EXPECT_LT(hole, calls.size() - 1);
    EXPECT_EQ(calls.back().kind, Kind::SelectPen);
}

TEST_F(SheetDrawTest, HolesUseTheWhiteBrushWhenPrinting)
{
    sheet.NewHole(CHole(CDPoint(9, 9), 1.0, true, 0, 0, 0));
    dc.SetPrinting(true);
    Record([&] { SheetPainter(sheet).Draw(&dc); });
    std::vector<std::vector<std::int64_t>> brushes;
    for (const auto& call : dc.CallsOf(Kind::SelectBrush))
        brushes.push_back(call.args);
    ASSERT_FALSE(brushes.empty());
    // When printing, the first brush selected for the hole is white, not the black brush used on
    // screen.
    EXPECT_EQ(brushes.front(), (std::vector<std::int64_t>{BS_SOLID, RGB(255, 255, 255)}));
}

TEST_F(SheetDrawTest, ViasOnlyOnLayersThatShowThem)
{
    viaParts.NewVia(CVia(CDPoint(7, 7), 1, &doc, 0x1));
    for (int word : {0x1, 0x10000, 0x100000, 0x41, 0x0}) {
        SCOPED_TRACE(word);
        // A board sheet on layer 3 with the case's layer word; the one via registered with layer
        // word 0x1 is the one tested on each.
        CSheet layer(1, word, 3, &doc);
        layer.SetSheetType(SHEET_BOARD);
        const std::string calls = Record([&] { SheetPainter(layer).Draw(&dc); });
        // A layer shows vias when its word has any of the bits 0x110001 and not 0x40; 0x41 is
        // hidden by 0x40 and 0x0 has no bit at all.
        const bool shown = !(word & 0x40) && (word & 0x110001);
        EXPECT_EQ(dc.Count(Kind::SelectBrush) > 0, shown) << calls;
    }
}

TEST_F(SheetDrawTest, PrintedTexts)
{
    sheet.NewText(CText("", CDPoint(0, 0), 2));
    sheet.NewText(CText("&title&", CDPoint(0, 5), 2));
    dc.SetPrinting(false);
    Record([&] { SheetPainter(sheet).Draw(&dc); });
    const std::size_t onScreen = dc.Calls().size();
    dc.SetPrinting(true);
    Record([&] { SheetPainter(sheet).Draw(&dc); });
    // Printing may make no more calls than drawing on screen, even though the key text is also
    // drawn.
    EXPECT_LT(dc.Calls().size(), onScreen + 1) << "the empty text is not printed";
}

struct PropertyCase
{
    std::string text;
    std::string printed;
};

TEST_F(SheetDrawTest, PrintProperties)
{
    // A fixed clock and the C locale make the date and time replacements reproducible.
    platform::FixedClock clock(1700000000, 9 * 3600); // 2023-11-15 07:13:20 JST
    platform::SetClock(&clock);
    setenv("LC_ALL", "C", 1);
    doc.title = "board.vbd";
    doc.pathName = "/home/u/boards/board.vbd";
    doc.boardWidth = 100.0;
    doc.boardHeight = 80.5;
    doc.userOriginX = 1.0;
    doc.userOriginY = -2.25;
    doc.fileTimes = {1600000000, 1650000000, 1500000000};
    // The cases show that only upper-case keys are replaced, except DATE, and that a date key
    // takes the strftime format after it up to the next & or the end. SIZE and ORG print numbers
    // six wide with two decimals. FDATE, ADATE and CDATE read the first, second and third file
    // times. An unknown conversion, an unknown key or a doubled ampersand is left as written.
    const PropertyCase cases[] = {
        {"plain", "plain"},
        {"one & only", "one & only"},
        {"&TITLE&", "board.vbd"},
        {"&title&", "&title&"},
        {"&PATH& &FILE&", "/home/u/boards/board.vbd board.vbd"},
        {"&SIZE&", "100.00- 80.50"},
        {"&ORG&", "  1.00, -2.25"},
        {"&DATE&%Y-%m-%d", "2023-11-15"},
        {"&date&%Y", "2023"},
        {"&DATE&%Y/%#m/%#d &TIME&%H:%M", "2023/11/15 07:13"},
        {"&TIME&%#H", "7"},
        {"&FDATE&%Y &CDATE&%Y &ADATE&%Y", "2020 2017 2022"},
        {"&DATE&%Q%", "%Q%"},
        {"&DATE&", ""},
        {"&NONE& &DATE&%y", "&NONE& 23"},
        {"&DATE&%Y&", "2023&"},
        {"&&DATE&%y", "&&DATE&%y"},
    };
    for (const PropertyCase& c : cases) {
        CText text(c.text, CDPoint(), 0);
        EXPECT_EQ(SheetPainter(sheet).GetPrintProperty(&text), c.printed) << c.text;
    }
    // A board never saved prints its title as the path.
    doc.pathName.clear();
    CText path("&PATH&|&FILE&", CDPoint(), 0);
    EXPECT_EQ(SheetPainter(sheet).GetPrintProperty(&path), "board.vbd|board.vbd");
    CText author("&AUTHOR&", CDPoint(), 0);
    // The author value comes from the environment, so only its presence is checked.
    EXPECT_FALSE(SheetPainter(sheet).GetPrintProperty(&author).empty());
    // The clock and the locale are process-wide, so they are reset for the tests that follow.
    platform::SetClock(nullptr);
    unsetenv("LC_ALL");
}

TEST_F(SheetDrawTest, DatesFollowTheUserTimeLocaleInCp932)
{
    platform::FixedClock clock(1678000000, 9 * 3600); // 2023-03-05 JST
    platform::SetClock(&clock);
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    // Under the German locale, %B gives the month name, which must then be converted to CP932.
    CText month("&DATE&%B", CDPoint(), 0);
    // "März": the a with diaeresis has no CP932 code and is dropped.
    EXPECT_EQ(SheetPainter(sheet).GetPrintProperty(&month), "Mrz");
    // Multibyte text around the date format must pass through unchanged, with %#m giving the month
    // without padding.
    CText jp(_J("&DATE&%Y年%#m月"), CDPoint(), 0);
    EXPECT_EQ(SheetPainter(sheet).GetPrintProperty(&jp), _J("2023年3月"));
    platform::SetClock(nullptr);
    unsetenv("LC_ALL");
}

} // namespace
