// Layer sheets drawn offscreen through the Qt painter context: a board sheet in its layer colour,
// a selection sheet in white, printing with and without grey, a monochrome copy in black and a
// filled layer. Each image is also written to /tmp/velta-sheet-*.png for a look.

#include "model/draw/SheetPainter.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Sur.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/sheet/Sheet.h"
#include "platform/Profile.h"
#include "platform/qt/QPainterDrawContext.h"
#include "tests/support/FakeDocument.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <string>

using platform::QPainterDrawContext;

namespace {

// At 20 pixels per mm the 400-pixel image covers a 20 mm square of board, with y running up from
// the bottom edge.
constexpr int kSheetPixelsPerMm = 20;
constexpr int kSheetImageSize = 400;
// Holes draw black on screen and selections white, so the background must differ from both for
// those pixels to be told apart.
constexpr QRgb kSheetBackground = 0xFF203040; // a dark view background, neither black nor white
constexpr COLORREF kRed = RGB(220, 40, 40);

class SheetDrawImageTest : public ::testing::Test
{
protected:
    SheetDrawImageTest()
    {
        // The profile is installed for the fixture's lifetime and removed in the destructor, so no
        // later test sees a pointer to this member.
        platform::SetProfile(&profile);
        doc.turretTable[1] = tagTURRET{TURRET_ROUND, 2.0, 0.0};
        doc.turretTable[2] = tagTURRET{TURRET_ROUND, 0.6, 0.0};
        tagVIA via;
        via.drill = 0.8;
        via.lands.fill(1);
        doc.viaTable[1] = via;
        doc.viaLand = doc.viaDisplay = doc.viaOuter = 1.0;
        doc.SetWireLayers({0});
        viaParts.SetSheetType(SHEET_BOARD_VIAPART);
        // Registering the via sheet at LAYER_MAX lets the via placed on viaParts be drawn along
        // with the board sheet.
        doc.boardSheets[LAYER_MAX] = &viaParts;

        // Two tracks meet at (2, 2); the tests probe at y = 2.3, 0.3 mm above the horizontal
        // track's centre line.
        sheet.NewLine(CDPoint(2, 2), CDPoint(18, 2), 2, 0);
        sheet.NewLine(CDPoint(2, 2), CDPoint(2, 18), 2, 0);
        // The land at (10, 10) gives FilledClass a point just inside it, (10.2, 10.2), that lies
        // off its outline.
        sheet.NewLand(CDPoint(10, 10), 1);
        sheet.NewHole(CHole(CDPoint(14, 14), 1.0, true, 0, 0, 0));
        viaParts.NewVia(CVia(CDPoint(6, 14), 1, &doc, 0x1));
        // Red in draw class 2 is the default each test starts from.
        SetLayer(kRed, 2);
    }
    ~SheetDrawImageTest() override { platform::SetProfile(nullptr); }

    void SetLayer(COLORREF colour, int drawClass)
    {
        tagLAYER layer;
        layer.color = colour;
        layer.drawClass = static_cast<std::uint8_t>(drawClass);
        sheet.SetLayer(layer);
    }

    // mode: the context's colour mode (a copy's when negative); printGrey: the printout's grey level,
    // negative for black.
    QImage Draw(const char* name, bool printing, int mode = 0, int printGrey = -1)
    {
        QImage image(kSheetImageSize, kSheetImageSize, QImage::Format_RGB32);
        image.fill(printing ? QColor(Qt::white).rgb() : kSheetBackground);
        QPainter painter(&image);
        {
            // The context lives in its own scope, so it is destroyed before painter.end() finishes
            // the image.
            QPainterDrawContext dc(&painter,
                                   printing ? QPainterDrawContext::Printing : QPainterDrawContext::None);
            // With a coordinate scale of 100, window extent 100 and viewport extent ±20, one mm
            // maps to 20 pixels and y is flipped; the viewport origin at (0, 400) puts board y = 0
            // on the bottom row.
            dc.SetCoordScale(100);
            dc.SetDrawMode(mode);
            dc.SetPrintGrey(printGrey);
            dc.SetMapMode(MM_ANISOTROPIC);
            dc.SetWindowExt(CSize(100, 100));
            dc.SetViewportExt(CSize(kSheetPixelsPerMm, -kSheetPixelsPerMm));
            dc.SetViewportOrg(CPoint(0, kSheetImageSize));
            // A green pen and the white stock brush are selected first and checked again after
            // drawing, so SheetPainter must leave the context's pen and brush as it found them.
            dc.SelectPen(platform::Pen(PS_SOLID, 0, RGB(0, 255, 0)));
            dc.SelectStockBrush(WHITE_BRUSH);
            SheetPainter(sheet).Draw(&dc);
            EXPECT_EQ(dc.GetPen(), platform::Pen(PS_SOLID, 0, RGB(0, 255, 0)));
            EXPECT_EQ(dc.GetBrush(), platform::StockBrush(WHITE_BRUSH));
        }
        painter.end();
        // The saved file is only for looking at; nothing reads it back.
        image.save(QString("/tmp/velta-sheet-%1.png").arg(name));
        return image;
    }

    // Maps board mm to a pixel the same way the context does: (10, 2.3) becomes column floor(200)
    // = 200 and row floor(400 - 46) = 354.
    static QRgb At(const QImage& image, double x, double y)
    {
        return image.pixel(static_cast<int>(std::floor(x * kSheetPixelsPerMm)),
                           static_cast<int>(std::floor(kSheetImageSize - y * kSheetPixelsPerMm)));
    }
    // Whether a pixel of the colour lies within two pixels of the board point.
    static bool Near(const QImage& image, double x, double y, QRgb colour)
    {
        // Searches a 5 by 5 block around the point; image.valid skips pixels that fall off the
        // image near its edges.
        const int px = static_cast<int>(std::floor(x * kSheetPixelsPerMm));
        const int py = static_cast<int>(std::floor(kSheetImageSize - y * kSheetPixelsPerMm));
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                if (image.valid(px + dx, py + dy) && image.pixel(px + dx, py + dy) == colour)
                    return true;
            }
        }
        return false;
    }
    // qRgb sets alpha to 0xFF, matching the opaque pixels that a Format_RGB32 image returns.
    static QRgb Rgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

    FakeDocument doc;
    platform::MemoryProfile profile;
    CSheet sheet{1, 0x1, 0, &doc};
    CSheet viaParts{0, 0, LAYER_MAX, &doc};
};

TEST_F(SheetDrawImageTest, BoardSheetInItsColour)
{
    sheet.SetSheetType(SHEET_BOARD);
    const QImage image = Draw("board", false);
    EXPECT_TRUE(Near(image, 10, 2.3, Rgb(kRed))) << "a track's outline";
    // The via stands at (6, 14), so x = 7 probes 1 mm to the right of its centre.
    EXPECT_TRUE(Near(image, 7, 14, Rgb(kRed))) << "the via's land";
    EXPECT_EQ(At(image, 14, 14), qRgb(0, 0, 0)) << "a hole in black on screen";
    // (10, 16) is clear of every item, so the background must show through.
    EXPECT_EQ(At(image, 10, 16), kSheetBackground);
}

TEST_F(SheetDrawImageTest, SelectionSheetInWhite)
{
    sheet.SetSheetType(SHEET_SELECTION);
    const QImage image = Draw("selection", false);
    EXPECT_TRUE(Near(image, 10, 2.3, qRgb(255, 255, 255)));
    EXPECT_FALSE(Near(image, 10, 2.3, Rgb(kRed)));
}

TEST_F(SheetDrawImageTest, PrintingWithAndWithoutGrey)
{
    sheet.SetSheetType(SHEET_BOARD);
    // A white layer while printing on white paper: the track must come out in the print grey
    // instead of its own colour.
    SetLayer(RGB(255, 255, 255), 2);
    QImage grey = Draw("print-grey", true, 0, 0x80);
    EXPECT_TRUE(Near(grey, 10, 2.3, qRgb(0x80, 0x80, 0x80)));
    EXPECT_EQ(At(grey, 14, 14), qRgb(255, 255, 255)) << "a hole in white when printing";

    // The default print grey of -1 means black.
    QImage black = Draw("print-black", true);
    EXPECT_TRUE(Near(black, 10, 2.3, qRgb(0, 0, 0)));
    EXPECT_FALSE(Near(black, 10, 2.3, qRgb(0x80, 0x80, 0x80)));
}

TEST_F(SheetDrawImageTest, MonochromeCopyInBlack)
{
    sheet.SetSheetType(SHEET_SELECTION);
    // A negative mode is a copy's colour mode; -2 draws even a selection sheet in black.
    const QImage image = Draw("mono", false, -2);
    EXPECT_TRUE(Near(image, 10, 2.3, qRgb(0, 0, 0)));
}

TEST_F(SheetDrawImageTest, FilledClass)
{
    sheet.SetSheetType(SHEET_BOARD);
    SetLayer(kRed, 4);
    // The outlined image is drawn in class 2, then class 4 is restored before the filled drawing.
    const QImage outlined = [&] {
        SetLayer(kRed, 2);
        return Draw("outlined", false);
    }();
    SetLayer(kRed, 4);
    const QImage filled = Draw("filled", false);
    // Inside the land but off its outline: filled only in class 4.
    EXPECT_EQ(At(filled, 10.2, 10.2), Rgb(kRed));
    // The outlined drawing must leave the land's inside a different colour from the filled one.
    EXPECT_NE(At(outlined, 10.2, 10.2), At(filled, 10.2, 10.2));
}

} // namespace
