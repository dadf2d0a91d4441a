/*
 * Exercises QPainterDrawContext, which takes device-context style calls (pens, brushes, raster
 * operations, mapping modes, paths, regions and text) and carries them out on a QPainter. Most
 * tests draw on a white RGB32 image through Render, then read pixels back with CountOf and
 * InkBounds to check exact coverage, colours and bounds. A context is always built over a painter
 * that is already active, and it is ended before the painter, so that whatever it does when
 * destroyed still reaches a live painter. The flags passed at construction select printing, and
 * whether stamps are used or batched. The stamp tests render the same seeded random figures with
 * NoStamps as the reference, then with None and Batched, and require every pixel to match.
 */
#include "platform/qt/QPainterDrawContext.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

using namespace platform;

namespace {

// Both carry a full alpha byte because QImage::pixel reports RGB32 pixels as opaque, so they
// compare equal to what the helpers read back.
constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Black = 0xFF000000;

QRgb Rgb(COLORREF c)
{
    // Turns a COLORREF into the opaque QRgb an RGB32 image reports, so a colour chosen for the
    // context can be matched against pixels; RGB(0, 0, 255) becomes 0xFF0000FF.
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Draws on a white image through a fresh context and hands the image back.
QImage Render(int w, int h, const std::function<void(QPainterDrawContext&)>& draw,
              QImage::Format format = QImage::Format_RGB32)
{
    QImage image(w, h, format);
    // The white fill is the background that InkBounds and the white counts treat as untouched.
    image.fill(Qt::white);
    QPainter painter(&image);
    {
        // The inner scope ends the context before painter.end(), and the image is returned only
        // after the painter has finished.
        QPainterDrawContext dc(&painter);
        draw(dc);
    }
    painter.end();
    return image;
}

int CountOf(const QImage& image, QRgb color, QRect area = QRect())
{
    // A null area, the default, means the whole image; otherwise right() and bottom() are
    // inclusive, so QRect(0, 2, 20, 1) scans row 2 from x 0 to 19.
    if (area.isNull())
        area = image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) == color;
    }
    return n;
}

// The smallest rectangle around the pixels that are not white (null when there are none).
QRect InkBounds(const QImage& image)
{
    // r starts null, and |= with a null rectangle yields the other operand, so the first non-white
    // pixel sets r and each later one grows it.
    QRect r;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != White)
                r |= QRect(x, y, 1, 1);
        }
    }
    return r;
}

LogFont Font(const char* face, int height, int escapement = 0)
{
    // The sign of lfHeight follows the rule checked in the text tests: negative sizes the em and
    // positive sizes the whole cell. The escapement is in tenths of a degree, so the 900 used
    // below is a quarter turn.
    LogFont f;
    f.lfHeight = height;
    f.lfEscapement = escapement;
    f.lfWeight = FW_NORMAL;
    f.SetFaceName(face);
    return f;
}

} // namespace

TEST(QPainterDrawContext, StartsWithTheDeviceContextDefaultsAndLeavesThePainterAsFound)
{
    // The painter gets a red pen, a green brush and antialiasing first, so the checks after the
    // context's scope show these settings come back unchanged.
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::red, 3));
    painter.setBrush(Qt::green);
    painter.setRenderHint(QPainter::Antialiasing, true);
    {
        QPainterDrawContext dc(&painter, QPainterDrawContext::Printing);
        EXPECT_EQ(dc.GetPen(), StockPen(BLACK_PEN));
        EXPECT_EQ(dc.GetBrush(), StockBrush(WHITE_BRUSH));
        EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
        EXPECT_EQ(dc.GetBkMode(), OPAQUE);
        EXPECT_EQ(dc.GetTextAlign(), TA_LEFT | TA_TOP);
        EXPECT_EQ(dc.GetPolyFillMode(), ALTERNATE);
        EXPECT_EQ(dc.GetArcDirection(), AD_COUNTERCLOCKWISE);
        EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
        EXPECT_TRUE(dc.IsPrinting());
        // The mapping's resolution is taken from the painter's device, here the image's logical
        // DPI.
        EXPECT_EQ(dc.GetMapping().DpiX(), image.logicalDpiX());

        // Each selection hands back the one before, so that a caller can put it back.
        const Pen pen(PS_DOT, 0, RGB(255, 255, 255));
        const Pen oldPen = dc.SelectPen(pen);
        const Brush oldBrush = dc.SelectStockBrush(NULL_BRUSH);
        const int oldRop = dc.SetROP2(R2_XORPEN);
        const LogFont oldFont = dc.SelectFont(Font("Arial", -12));
        // A line is drawn with the dotted XOR pen before anything is restored, so the restoring is
        // checked after real drawing and not only on a fresh state.
        dc.MoveTo(1, 1);
        dc.LineTo(8, 8);
        EXPECT_EQ(dc.SelectPen(oldPen), pen);
        EXPECT_EQ(dc.SelectBrush(oldBrush), StockBrush(NULL_BRUSH));
        EXPECT_EQ(dc.SetROP2(oldRop), R2_XORPEN);
        EXPECT_EQ(dc.SelectFont(oldFont), Font("Arial", -12));
        EXPECT_EQ(dc.GetPen(), StockPen(BLACK_PEN));
        EXPECT_EQ(dc.GetBrush(), StockBrush(WHITE_BRUSH));
        EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
        // Putting back the font returned by the first SelectFont restores the default-constructed
        // LogFont the context starts with.
        EXPECT_EQ(dc.GetFont(), LogFont());
        // Values the device context refuses change nothing.
        EXPECT_EQ(dc.SetROP2(99), 0);
        EXPECT_EQ(dc.SetBkMode(7), 0);
        EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
        EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    }
    // A temporary context built without the Printing flag reports false; it is destroyed at the
    // end of the statement.
    EXPECT_FALSE(QPainterDrawContext(&painter).IsPrinting());
    EXPECT_EQ(painter.pen(), QPen(Qt::red, 3));
    EXPECT_EQ(painter.brush(), QBrush(Qt::green));
    // XOR was selected inside the scope, yet the painter's composition mode is source-over once
    // the context is gone.
    EXPECT_EQ(painter.compositionMode(), QPainter::CompositionMode_SourceOver);
    EXPECT_TRUE(painter.testRenderHint(QPainter::Antialiasing));
}

TEST(QPainterDrawContext, RectangleAndEllipseLeaveOutTheirRightAndBottomEdges)
{
    const COLORREF gray = RGB(128, 128, 128);
    // Both corner orders give the same pixels, so the rectangle is normalised first: x 5 to 14 and
    // y 4 to 11, 10 by 8.
    for (const CRect box : {CRect(5, 4, 15, 12), CRect(15, 12, 5, 4)}) {
        const QImage outlined = Render(30, 20, [&](QPainterDrawContext& dc) {
            dc.SelectBrush(Brush::Solid(gray));
            dc.Rectangle(box);
        });
        // Right edge 15 and bottom edge 12 are excluded. The one-pixel pen takes the outer ring,
        // which leaves 8 by 6 gray pixels inside.
        EXPECT_EQ(InkBounds(outlined), QRect(QPoint(5, 4), QPoint(14, 11)));
        EXPECT_EQ(outlined.pixel(5, 4), Black);
        EXPECT_EQ(outlined.pixel(14, 11), Black);
        EXPECT_EQ(outlined.pixel(14, 7), Black);
        EXPECT_EQ(CountOf(outlined, Rgb(gray)), 8 * 6); // all inside the outline

        const QImage filled = Render(30, 20, [&](QPainterDrawContext& dc) {
            dc.SelectStockPen(NULL_PEN);
            dc.SelectBrush(Brush::Solid(gray));
            dc.Rectangle(box);
        });
        // With the null pen the fill alone covers all 10 by 8 pixels and still stops short of x 15
        // and y 12.
        EXPECT_EQ(CountOf(filled, Rgb(gray)), 10 * 8);
        EXPECT_EQ(InkBounds(filled), QRect(QPoint(5, 4), QPoint(14, 11)));
    }

    const QImage ellipse = Render(30, 30, [](QPainterDrawContext& dc) {
        dc.SelectStockBrush(BLACK_BRUSH);
        // CRect(2, 2, 23, 23) inks pixels 2 to 22, again leaving out the right and bottom edges.
        dc.Ellipse(CRect(2, 2, 23, 23));
    });
    EXPECT_EQ(InkBounds(ellipse), QRect(QPoint(2, 2), QPoint(22, 22)));
    EXPECT_EQ(ellipse.pixel(12, 12), Black);
    EXPECT_EQ(ellipse.pixel(3, 3), White); // a corner of the box is outside the ellipse
    EXPECT_EQ(ellipse.pixel(22, 12), Black);

    const QImage hollow = Render(30, 30, [](QPainterDrawContext& dc) {
        dc.SelectStockBrush(NULL_BRUSH);
        dc.Ellipse(CRect(2, 2, 23, 23));
    });
    EXPECT_EQ(InkBounds(hollow), QRect(QPoint(2, 2), QPoint(22, 22)));
    // With the null brush only the outline is drawn, so the centre stays white.
    EXPECT_EQ(hollow.pixel(12, 12), White);
}

TEST(QPainterDrawContext, PolygonsFillByTheFillMode)
{
    // A five-pointed star drawn in one stroke: its centre is enclosed twice.
    const CPoint star[] = {{50, 5}, {76, 90}, {8, 36}, {92, 36}, {24, 90}};
    // ALTERNATE fills points crossed an odd number of times. The pentagon at the centre is
    // enclosed twice, so only WINDING fills (50, 55), while each point of the star is enclosed
    // once and filled in both modes.
    for (const int mode : {ALTERNATE, WINDING}) {
        const QImage image = Render(100, 100, [&](QPainterDrawContext& dc) {
            dc.SelectStockPen(NULL_PEN);
            dc.SelectStockBrush(BLACK_BRUSH);
            dc.SetPolyFillMode(mode);
            dc.Polygon(star, 5);
        });
        EXPECT_EQ(image.pixel(50, 55) == Black, mode == WINDING);
        EXPECT_EQ(image.pixel(50, 15), Black); // a point of the star
        EXPECT_EQ(image.pixel(50, 95), White);
    }

    // The filled triangle's edge: pixels whose centres lie inside.
    const QImage triangle = Render(20, 20, [](QPainterDrawContext& dc) {
        dc.SelectStockPen(NULL_PEN);
        dc.SelectStockBrush(BLACK_BRUSH);
        const CPoint points[] = {{0, 0}, {10, 0}, {0, 10}};
        dc.Polygon(points, 3);
    });
    // A pixel counts when its centre (x + 0.5, y + 0.5) lies on or inside the edge x + y = 10, so
    // row y has 10 - y pixels: 10 in row 0 down to 1 in row 9, 55 in all.
    EXPECT_EQ(InkBounds(triangle), QRect(0, 0, 10, 10));
    EXPECT_EQ(CountOf(triangle, Black), 10 + 9 + 8 + 7 + 6 + 5 + 4 + 3 + 2 + 1);
}

TEST(QPainterDrawContext, LinesLeaveOutTheirLastPixelAndKeepThePosition)
{
    const QImage image = Render(20, 20, [](QPainterDrawContext& dc) {
        // MoveTo returns the previous position, which starts at the origin.
        EXPECT_EQ(dc.MoveTo(2, 2), CPoint(0, 0));
        dc.LineTo(12, 2);
        EXPECT_EQ(dc.GetCurrentPosition(), CPoint(12, 2));
        const CPoint corner[] = {{2, 5}, {12, 5}, {12, 15}};
        dc.Polyline(corner, 3);
        // Polyline starts from its own first point and leaves the current position where LineTo
        // put it.
        EXPECT_EQ(dc.GetCurrentPosition(), CPoint(12, 2));
    });
    // (2, 2) to (12, 2) covers x 2 to 11 on row 2, 10 pixels, with the end point (12, 2) left
    // white.
    EXPECT_EQ(CountOf(image, Black, QRect(0, 2, 20, 1)), 10);
    EXPECT_EQ(image.pixel(12, 2), White);
    // The polyline's last segment runs down column 12 to y 15, so row 14 is inked and row 15 is
    // not.
    EXPECT_EQ(image.pixel(12, 14), Black);
    EXPECT_EQ(image.pixel(12, 15), White);
}

TEST(QPainterDrawContext, ArcsRunCounterClockwiseOnTheDeviceUnlessToldOtherwise)
{
    // Quarter from the right-hand point to the top one, on a circle about (20, 20).
    const auto quadrants = [](int direction, bool yUp) {
        const QImage image = Render(41, 41, [&](QPainterDrawContext& dc) {
            // Window extent 1 against viewport extent -1 flips y, and the origin at device row 40
            // puts logical y 40 on row 0, so the end point (20, 40) is still the circle's top on
            // the image.
            if (yUp) {
                dc.SetMapMode(MM_ANISOTROPIC);
                dc.SetWindowExt(CSize(1, 1));
                dc.SetViewportExt(CSize(1, -1));
                dc.SetViewportOrg(CPoint(0, 40));
            }
            dc.SetArcDirection(direction);
            const int top = yUp ? 40 : 0;
            // The box ends at 41, so the circle spans pixels 0 to 40 about (20, 20). The start ray
            // points right and the end ray points up.
            dc.Arc(CRect(0, 0, 41, 41), CPoint(40, 20), CPoint(20, top));
        });
        // Pixels in the upper right, upper left, lower left and lower right quarters.
        return std::vector<int>{
            CountOf(image, Black, QRect(22, 0, 19, 19)), CountOf(image, Black, QRect(0, 0, 19, 19)),
            CountOf(image, Black, QRect(0, 22, 19, 19)), CountOf(image, Black, QRect(22, 22, 19, 19))};
    };
    for (const bool yUp : {false, true}) {
        SCOPED_TRACE(yUp ? "y up" : "y down");
        // The quadrant boxes stop short of rows and columns 19 to 21, so the arc's pixels next to
        // the axes count in none of them. Counter-clockwise on the device is the short quarter,
        // the upper right, under either mapping.
        const auto ccw = quadrants(AD_COUNTERCLOCKWISE, yUp);
        EXPECT_GT(ccw[0], 10);
        EXPECT_EQ(ccw[1] + ccw[2] + ccw[3], 0);
        const auto cw = quadrants(AD_CLOCKWISE, yUp);
        // Clockwise runs the long way from right to top, through the other three quarters, leaving
        // the upper right empty.
        EXPECT_EQ(cw[0], 0);
        EXPECT_GT(cw[1], 10);
        EXPECT_GT(cw[2], 10);
        EXPECT_GT(cw[3], 10);
    }

    // The same start and end ray: the whole ellipse.
    const QImage whole = Render(
        41, 41, [](QPainterDrawContext& dc) { dc.Arc(CRect(0, 0, 41, 41), CPoint(40, 20), CPoint(30, 20)); });
    // (40, 20) and (30, 20) both lie on the ray pointing right from the centre, so the arc closes
    // and reaches every side of the 41 by 41 box.
    EXPECT_EQ(InkBounds(whole), QRect(0, 0, 41, 41));
}

TEST(QPainterDrawContext, PathsAreFilledAndStrokedOnlyOnceEnded)
{
    const COLORREF red = RGB(255, 0, 0);
    const COLORREF blue = RGB(0, 0, 255);
    const auto build = [](QPainterDrawContext& dc) {
        dc.BeginPath();
        dc.MoveTo(5, 5);
        dc.LineTo(35, 5);
        const CPoint curve[] = {{45, 15}, {45, 25}, {35, 35}};
        dc.PolyBezierTo(curve, 3);
        EXPECT_EQ(dc.GetCurrentPosition(), CPoint(35, 35));
        dc.LineTo(5, 35);
        // CloseFigure adds the edge from (5, 35) back to (5, 5), the red left side checked below.
        dc.CloseFigure();
        dc.EndPath();
    };
    const auto withColours = [&](QPainterDrawContext& dc) {
        dc.SelectPen(Pen(PS_SOLID, 0, red));
        dc.SelectBrush(Brush::Solid(blue));
    };

    const QImage both = Render(50, 40, [&](QPainterDrawContext& dc) {
        withColours(dc);
        build(dc);
        dc.StrokeAndFillPath();
        dc.StrokePath(); // used up: draws nothing more
    });
    // The one-pixel red pen outlines the path and the blue brush fills its inside.
    EXPECT_EQ(both.pixel(20, 20), Rgb(blue));
    EXPECT_EQ(both.pixel(40, 20), Rgb(blue)); // inside the curve
    EXPECT_EQ(both.pixel(20, 5), Rgb(red));
    EXPECT_EQ(both.pixel(5, 20), Rgb(red)); // the closing edge
    // The curve's control points reach x 45, and a Bézier curve stays inside the hull of its
    // control points, so column 46 is outside.
    EXPECT_EQ(both.pixel(46, 20), White);

    const QImage filled = Render(50, 40, [&](QPainterDrawContext& dc) {
        withColours(dc);
        build(dc);
        dc.FillPath();
    });
    // FillPath paints only with the brush, leaving no pen pixels.
    EXPECT_EQ(CountOf(filled, Rgb(red)), 0);
    EXPECT_EQ(filled.pixel(20, 20), Rgb(blue));

    const QImage stroked = Render(50, 40, [&](QPainterDrawContext& dc) {
        withColours(dc);
        build(dc);
        dc.StrokePath();
    });
    // StrokePath paints only with the pen, leaving no brush pixels.
    EXPECT_EQ(CountOf(stroked, Rgb(blue)), 0);
    EXPECT_EQ(stroked.pixel(5, 20), Rgb(red));

    // The path is still open when StrokeAndFillPath is called, so nothing is drawn. AbortPath
    // discards the recorded rectangle, so the last call has no path to draw either.
    const QImage unended = Render(50, 40, [&](QPainterDrawContext& dc) {
        withColours(dc);
        dc.BeginPath();
        dc.MoveTo(5, 5);
        dc.LineTo(35, 5);
        dc.LineTo(35, 35);
        dc.StrokeAndFillPath(); // never ended
        dc.BeginPath();
        dc.Rectangle(CRect(1, 1, 30, 30));
        dc.AbortPath();
        dc.StrokeAndFillPath();
    });
    EXPECT_TRUE(InkBounds(unended).isNull());
}

TEST(QPainterDrawContext, RegionsCombinePolygonsByExclusiveOr)
{
    // Polygons added to a region combine by exclusive-or, so the inner square cuts a hole in the
    // outer one. Each polygon on its own is filled by winding, so the square traced twice is
    // solid.
    Region region;
    region.AddPolygon({{0, 0}, {40, 0}, {40, 40}, {0, 40}});
    region.AddPolygon({{10, 10}, {30, 10}, {30, 30}, {10, 30}}); // a hole
    // Wound twice around: filled by the winding rule.
    region.AddPolygon({{50, 0}, {60, 0}, {60, 10}, {50, 10}, {50, 0}, {60, 0}, {60, 10}, {50, 10}});
    const QImage image = Render(70, 45, [&](QPainterDrawContext& dc) {
        dc.SelectStockBrush(BLACK_BRUSH);
        dc.PaintRegion(region);
    });
    EXPECT_EQ(image.pixel(5, 5), Black);
    EXPECT_EQ(image.pixel(20, 20), White);
    EXPECT_EQ(image.pixel(55, 5), Black);
    // 40 × 40 − 20 × 20 + 10 × 10 = 1300 black pixels.
    EXPECT_EQ(CountOf(image, Black), 40 * 40 - 20 * 20 + 10 * 10);

    // The halftone brush sets every other pixel and leaves the rest, opaque background or not.
    Region square;
    square.AddPolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const QImage halftone = Render(10, 10, [&](QPainterDrawContext& dc) {
        // A red background colour is set, yet 50 black and 50 white fill all 100 pixels, so no red
        // appears.
        dc.SetBkColor(RGB(255, 0, 0));
        dc.FillRegion(square, Brush::Halftone(RGB(0, 0, 0)));
    });
    EXPECT_EQ(CountOf(halftone, Black), 50);
    EXPECT_EQ(CountOf(halftone, White), 50);
    // A pixel differs from its right and lower neighbours, which makes a checkerboard.
    EXPECT_NE(halftone.pixel(0, 0), halftone.pixel(1, 0));
    EXPECT_NE(halftone.pixel(0, 0), halftone.pixel(0, 1));
}

TEST(QPainterDrawContext, DrawingTwiceWithXorRestoresTheImage)
{
    // The scene uses every kind of figure under XOR, with dotted, wide round-capped and solid
    // pens, a solid and a halftone brush, and a path.
    const auto scene = [](QPainterDrawContext& dc) {
        dc.SetROP2(R2_XORPEN);
        dc.SelectPen(Pen(PS_DOT, 0, RGB(255, 255, 255)));
        dc.MoveTo(3, 3);
        dc.LineTo(90, 57);
        dc.SelectPen(Pen::FromBrush(PS_SOLID | PS_ENDCAP_ROUND, 7, Brush::Solid(RGB(255, 255, 255))));
        const CPoint zigzag[] = {{10, 50}, {30, 10}, {50, 50}, {70, 10}, {10, 50}};
        dc.Polyline(zigzag, 5);
        dc.SelectPen(Pen(PS_SOLID, 3, RGB(0, 255, 128)));
        dc.SelectBrush(Brush::Solid(RGB(255, 255, 255)));
        dc.Rectangle(CRect(20, 20, 60, 45));
        dc.Ellipse(CRect(40, 5, 95, 60));
        const CPoint triangle[] = {{0, 60}, {50, 0}, {99, 60}};
        dc.Polygon(triangle, 3);
        dc.Arc(CRect(5, 5, 55, 55), CPoint(55, 30), CPoint(5, 30));
        dc.BeginPath();
        dc.MoveTo(60, 40);
        const CPoint curve[] = {{99, 40}, {99, 0}, {60, 0}};
        dc.PolyBezierTo(curve, 3);
        dc.CloseFigure();
        dc.EndPath();
        dc.StrokeAndFillPath();
        Region region;
        region.AddPolygon({{0, 0}, {25, 0}, {25, 25}});
        dc.FillRegion(region, Brush::Halftone(RGB(255, 255, 255)));
    };
    // The round trip is checked on an opaque format and on a premultiplied format with alpha.
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        QImage image(100, 64, format);
        // The fixed seed gives the same noise on every run. 0xFF000000 makes each pixel opaque, so
        // any colour is valid in the premultiplied format too.
        std::mt19937 random(7);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, 0xFF000000u | (random() & 0xFFFFFFu));
        }
        const QImage before = image;
        QPainter painter(&image);
        {
            QPainterDrawContext dc(&painter);
            scene(dc);
        }
        painter.end();
        // The first pass must change something, or the second check would prove nothing.
        EXPECT_NE(image, before);
        // A new painter and a new context draw the same scene again, and XOR applied twice gives
        // each pixel back its starting value.
        painter.begin(&image);
        {
            QPainterDrawContext dc(&painter);
            scene(dc);
        }
        painter.end();
        EXPECT_EQ(image, before) << format;
    }

    // An outlined and filled figure is combined once: the outline over the fill is not undone.
    const QImage black = [] {
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        QPainterDrawContext dc(&painter);
        dc.SetROP2(R2_XORPEN);
        dc.SelectStockPen(WHITE_PEN);
        dc.SelectStockBrush(WHITE_BRUSH);
        dc.Rectangle(CRect(2, 2, 12, 12));
        return image;
    }();
    // If the outline were XORed separately over the fill, the 36 ring pixels of the 10 by 10
    // square would turn black again, leaving 64 white instead of 100.
    EXPECT_EQ(CountOf(black, White), 100);
}

TEST(QPainterDrawContext, PenWidthsAreLogicalUnitsUnderAnIsotropicMappingWithYUp)
{
    // Ten logical units to the pixel, logical (0, 0) at the bottom left.
    const auto view = [](QPainterDrawContext& dc) {
        // Window extent 1000 against viewport extent 100 gives ten units to the pixel. The
        // negative y extent and the origin at row 100 put logical y up from the bottom.
        dc.SetMapMode(MM_ISOTROPIC);
        dc.SetWindowExt(CSize(1000, 1000));
        dc.SetViewportExt(CSize(100, -100));
        dc.SetViewportOrg(CPoint(0, 100));
    };
    const QImage image = Render(100, 100, [&](QPainterDrawContext& dc) {
        view(dc);
        // x = 100 / 10 = 10, and y = 100 − 900 / 10 = 10.
        EXPECT_EQ(dc.LPtoDP(CPoint(100, 900)), CPoint(10, 10));
        // Fifty logical units make a five-pixel pen; width 0 below always draws one pixel.
        dc.SelectPen(Pen(PS_SOLID, 50, RGB(0, 0, 0)));
        dc.MoveTo(200, 300);
        dc.LineTo(800, 300); // device y 70, five pixels wide
        dc.SelectPen(Pen(PS_SOLID, 0, RGB(0, 0, 0)));
        dc.MoveTo(200, 900);
        dc.LineTo(800, 900); // device y 10, one pixel
        dc.SelectPen(Pen::FromBrush(PS_SOLID | PS_ENDCAP_FLAT, 100, Brush::Solid(RGB(0, 0, 0))));
        dc.MoveTo(500, 600);
        dc.LineTo(700, 600); // device y 40, ten pixels, flat ends at x 50 and 70
    });
    // Column 50, rows 60 to 79, holds the five pixels of the line centred on row 70.
    EXPECT_EQ(CountOf(image, Black, QRect(50, 60, 1, 20)), 5);
    EXPECT_EQ(image.pixel(50, 70), Black);
    EXPECT_EQ(CountOf(image, Black, QRect(50, 0, 1, 20)), 1);
    EXPECT_EQ(image.pixel(50, 10), Black);
    // Column 60, rows 30 to 49, holds the ten-pixel line about row 40.
    EXPECT_EQ(CountOf(image, Black, QRect(60, 30, 1, 20)), 10);
    // Row 40 from x 45 to 74 has 20 black pixels: the flat ends start at 50 and stop before 70
    // with nothing added past them.
    EXPECT_EQ(CountOf(image, Black, QRect(45, 40, 30, 1)), 20);

    // The inside-frame pen keeps a wide outline within the rectangle.
    const QImage framed = Render(100, 100, [&](QPainterDrawContext& dc) {
        view(dc);
        dc.SelectPen(Pen(PS_INSIDEFRAME, 60, RGB(0, 0, 0)));
        dc.SelectStockBrush(NULL_BRUSH);
        // Logical x and y 200 to 800 map to device 20 to 80, with 80 excluded. The six-pixel
        // inside-frame outline stays within pixels 20 to 79.
        dc.Rectangle(CRect(200, 800, 800, 200));
    });
    EXPECT_EQ(InkBounds(framed), QRect(QPoint(20, 20), QPoint(79, 79)));
    EXPECT_EQ(framed.pixel(50, 50), White);
}

TEST(QPainterDrawContext, StyledLinesFillTheirGapsOnlyWithAnOpaqueBackground)
{
    const COLORREF red = RGB(255, 0, 0);
    for (const int mode : {OPAQUE, TRANSPARENT}) {
        const QImage image = Render(60, 5, [&](QPainterDrawContext& dc) {
            dc.SetBkMode(mode);
            dc.SetBkColor(red);
            dc.SelectPen(Pen(PS_DASH, 0, RGB(0, 0, 0)));
            dc.MoveTo(0, 2);
            dc.LineTo(60, 2);
        });
        const int black = CountOf(image, Black);
        EXPECT_GT(black, 20);
        EXPECT_LT(black, 60);
        // Every pixel of the 60-pixel row is a dash or a gap. An opaque background paints the gaps
        // red, so black plus red is 60; a transparent one leaves them white.
        EXPECT_EQ(CountOf(image, Rgb(red)), mode == OPAQUE ? 60 - black : 0);
    }
}

TEST(QPainterDrawContext, TextLandsInsideItsExtents)
{
    struct Case
    {
        const char* face;
        const char* text;
        int height;
        unsigned align;
    };
    const Case cases[] = {
        {"Arial", "Hg VELTA 42", -60, TA_LEFT | TA_TOP},
        {"Arial", "Hg VELTA 42", 60, TA_RIGHT | TA_BASELINE},
        {"IPAGothic", "\x95\x94\x95\x69 Ab", -80, TA_CENTER | TA_BOTTOM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CSize extent;
        TextMetrics tm;
        // Under the mapping below this point lands on device (1500 / 5, 100 − 300 / 5) = (300,
        // 40).
        const CPoint at(1500, 300);
        const QImage image = Render(600, 100, [&](QPainterDrawContext& dc) {
            // Five logical units to the pixel, y up.
            dc.SetMapMode(MM_ANISOTROPIC);
            dc.SetWindowExt(CSize(5, 5));
            dc.SetViewportExt(CSize(1, -1));
            dc.SetViewportOrg(CPoint(0, 100));
            dc.SetBkMode(TRANSPARENT);
            // Five logical units to the pixel, so the font is c.height pixels tall in the sense
            // its sign gives.
            dc.SelectFont(Font(c.face, c.height * 5));
            dc.SetTextAlign(c.align);
            extent = dc.GetTextExtent(c.text);
            tm = dc.GetTextMetrics();
            dc.TextOut(at, c.text);
        });
        // The extent's height is the cell height, which is the ascent plus the descent.
        EXPECT_EQ(extent.cy, tm.tmHeight);
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        if (c.height > 0)
            EXPECT_NEAR(tm.tmHeight, c.height * 5, 5); // a positive height is the cell's
        else
            EXPECT_GT(tm.tmHeight, -c.height * 5); // a negative one is the em's

        // The extent box in pixels, placed by the alignment about (300, 40).
        const double w = extent.cx / 5.0;
        // Dividing the logical sizes by 5 gives pixels.
        const double ascent = tm.tmAscent / 5.0;
        const double h = extent.cy / 5.0;
        double left = 300;
        // Center and baseline are compared as whole values because, among the device-context
        // constants, they share a bit with right and bottom, so the single-bit tests must come
        // second.
        if ((c.align & TA_CENTER) == TA_CENTER)
            left -= w / 2;
        else if (c.align & TA_RIGHT)
            left -= w;
        double top = 40;
        // The point is on the baseline, so the cell's top is one ascent above it; with bottom
        // alignment it is one cell height above.
        if ((c.align & TA_BASELINE) == TA_BASELINE)
            top -= ascent;
        else if (c.align & TA_BOTTOM)
            top -= h;
        // toAlignedRect rounds outward, and one more pixel on each side allows slack at the edges.
        const QRect box = QRectF(left, top, w, h).toAlignedRect().adjusted(-1, -1, 1, 1);
        const QRect ink = InkBounds(image);
        ASSERT_FALSE(ink.isNull());
        EXPECT_TRUE(box.contains(ink))
            << "ink " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height() << " box "
            << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
        // The ink must span more than three quarters of the box, so text drawn much smaller than
        // its measured extent fails.
        EXPECT_GT(ink.width(), box.width() * 3 / 4);
    }
}

TEST(QPainterDrawContext, TextTurnsByTheEscapementAndFillsItsCellWhenOpaque)
{
    CSize extent;
    // No background mode is set, so the default OPAQUE fills the cell with the blue background
    // colour.
    const QImage image = Render(100, 200, [&](QPainterDrawContext& dc) {
        dc.SetTextColor(RGB(0, 0, 0));
        dc.SetBkColor(RGB(0, 0, 255));
        dc.SelectFont(Font("Arial", -30, 900));
        extent = dc.GetTextExtent("VELTA");
        dc.TextOut(CPoint(20, 180), "VELTA"); // runs upward from (20, 180), its top to the left
    });
    const QRect ink = InkBounds(image);
    // The opaque cell: the extent turned a quarter counter-clockwise.
    EXPECT_NEAR(ink.left(), 20, 1);
    EXPECT_NEAR(ink.width(), extent.cy, 2);
    // The text starts at y 180 and runs upward, so its cell ends on row 179.
    EXPECT_NEAR(ink.bottom(), 179, 1);
    EXPECT_NEAR(ink.height(), extent.cx, 2);
    // More than half of the ink box is blue background; the glyphs are black.
    EXPECT_GT(CountOf(image, qRgb(0, 0, 255)), ink.width() * ink.height() / 2);
    EXPECT_GT(CountOf(image, Black), 50);
}

TEST(QPainterDrawContext, LeftHandedAnglesTurnTheOtherWayUnderAMappingWithYUp)
{
    // A quarter turn written at the image's centre: counter-clockwise on the device the text runs
    // upward with its top to the left, so its cell lies right of and above the point; clockwise
    // it runs downward, left of and below it. Angles relative to the handedness turn clockwise
    // only where the mapping flips an axis; flipping both keeps the device's turn.
    struct Case
    {
        const char* name;
        CSize viewport;
        bool leftHanded;
        bool clockwise;
    };
    const Case cases[] = {
        {"y down", CSize(1, 1), false, false},
        {"y down, left-handed angles", CSize(1, 1), true, false},
        {"y up", CSize(1, -1), false, false},
        {"y up, left-handed angles", CSize(1, -1), true, true},
        {"x left, left-handed angles", CSize(-1, 1), true, true},
        {"both flipped, left-handed angles", CSize(-1, -1), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSize extent;
        CPoint moved;
        // A viewport extent of ±1 over window extent 1 flips the chosen axes about the origin,
        // here the image centre.
        const QImage image = Render(200, 200, [&](QPainterDrawContext& dc) {
            dc.SetMapMode(MM_ANISOTROPIC);
            dc.SetWindowExt(CSize(1, 1));
            dc.SetViewportExt(c.viewport);
            dc.SetViewportOrg(CPoint(100, 100));
            dc.SetBkMode(TRANSPARENT);
            LogFont f = Font("Arial", -30, 900);
            if (c.leftHanded)
                f.lfClipPrecision = CLIP_LH_ANGLES;
            dc.SelectFont(f);
            extent = dc.GetTextExtent("VELTA");
            // With TA_UPDATECP the text starts at the current position set by MoveTo, and the
            // point passed to TextOut is ignored.
            dc.SetTextAlign(TA_UPDATECP);
            dc.MoveTo(0, 0);
            dc.TextOut(CPoint(0, 0), "VELTA");
            // The current position is logical, so it is mapped to device pixels for the checks.
            moved = dc.LPtoDP(dc.GetCurrentPosition());
        });
        const QRect ink = InkBounds(image);
        ASSERT_FALSE(ink.isNull());
        // The text runs vertically, so the ink's height matches the extent's width.
        EXPECT_NEAR(ink.height(), extent.cx, 3);
        if (c.clockwise) {
            EXPECT_LE(ink.right(), 100);
            EXPECT_GE(ink.left(), 100 - extent.cy);
            EXPECT_GE(ink.top(), 99);
            EXPECT_NEAR(moved.y, 100 + extent.cx, 1); // the current position follows the text
        } else {
            EXPECT_GE(ink.left(), 99);
            EXPECT_LE(ink.right(), 100 + extent.cy);
            EXPECT_LE(ink.bottom(), 100);
            EXPECT_NEAR(moved.y, 100 - extent.cx, 1);
        }
        // Vertical text moves the current position only in y.
        EXPECT_EQ(moved.x, 100);
    }
}

TEST(QPainterDrawContext, RectVisibleAgainstThePaintersClip)
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setClipRect(QRect(50, 20, 100, 60));
    {
        QPainterDrawContext dc(&painter);
        // Board-like view: 10 logical units to the pixel, y up from the bottom of the image.
        dc.SetMapMode(MM_ISOTROPIC);
        // Both axes give ten units to the pixel (2000 / 200 and 1000 / 100), so the isotropic
        // mapping needs no adjustment.
        dc.SetWindowExt(CSize(2000, 1000));
        dc.SetViewportExt(CSize(200, -100));
        dc.SetViewportOrg(CPoint(0, 100));
        // The clip covers device x 50 to 149 and y 20 to 79. In logical units that is x 500 to
        // 1500, and y from (100 − 80) × 10 = 200 to (100 − 20) × 10 = 800.
        EXPECT_EQ(dc.GetClipBox(), CRect(500, 200, 1500, 800));
        struct Case
        {
            CRect r;
            bool visible;
        };
        // 490 stops short of 500; 1500 starts at the clip's excluded right edge; 810 lies above
        // 800; 190 ends below 200. A zero-sized point inside counts as visible.
        const Case cases[] = {
            {CRect(600, 300, 700, 400), true},
            {CRect(700, 400, 600, 300), true}, // either orientation
            {CRect(0, 0, 2000, 1000), true},   // surrounds the clip
            {CRect(0, 300, 490, 400), false},
            {CRect(1500, 300, 1600, 400), false},
            {CRect(600, 810, 700, 900), false},
            {CRect(600, 0, 700, 190), false},
            {CRect(1000, 500, 1000, 500), true}, // a bare point inside
            {CRect(-100000000, 500, 100000000, 500), true},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(dc.RectVisible(c.r), c.visible)
                << c.r.left << "," << c.r.top << "," << c.r.right << "," << c.r.bottom;
        }

        // Nothing lands outside the clip, however far out the figure reaches.
        dc.SelectPen(Pen(PS_SOLID, 30, RGB(0, 0, 0)));
        // ±2e9 logical units are far beyond the image once mapped. The line lies on logical y 500,
        // device row 50, and is 30 units, three pixels, wide.
        dc.MoveTo(-2000000000, 500);
        dc.LineTo(2000000000, 500);
        dc.SelectStockBrush(BLACK_BRUSH);
        // The rectangle reaches logical x 1000 (device 100) and covers logical y from 100 upward
        // (device row 90 and above). It fills the clip's left half, and with the line the ink
        // reaches exactly the clip.
        dc.Rectangle(CRect(-2000000000, 2000000000, 1000, 100));
    }
    painter.end();
    EXPECT_EQ(InkBounds(image), QRect(50, 20, 100, 60));
    EXPECT_EQ(image.pixel(100, 50), Black);

    // Figures at the ends of the coordinate range, unscaled.
    constexpr std::int32_t lo = std::numeric_limits<std::int32_t>::min();
    // The full int32 range with no mapping, so these coordinates are device pixels.
    constexpr std::int32_t hi = std::numeric_limits<std::int32_t>::max();
    const auto far = [](QPainterDrawContext& dc) {
        dc.SetROP2(R2_XORPEN);
        dc.SelectPen(Pen(PS_SOLID, 5, RGB(255, 255, 255)));
        dc.SelectStockBrush(WHITE_BRUSH);
        // Every figure covers or crosses the 20 by 20 image, in white under XOR.
        dc.Rectangle(CRect(lo, lo, hi, hi));
        dc.Ellipse(CRect(lo, lo, hi, hi));
        dc.Arc(CRect(lo, lo, hi, hi), CPoint(hi, 0), CPoint(0, lo));
        const CPoint points[] = {{lo, lo}, {hi, 5}, {5, hi}};
        dc.Polygon(points, 3);
        dc.MoveTo(lo, 10);
        dc.LineTo(hi, 10);
        // A one-unit rectangle at the far corner lies outside the image.
        EXPECT_FALSE(dc.RectVisible(CRect(hi - 1, hi - 1, hi, hi)));
    };
    QImage twice = Render(20, 20, far);
    // White XORed onto white gives black, so the first pass leaves black pixels.
    EXPECT_GT(CountOf(twice, Black), 0);
    {
        QPainter again(&twice);
        QPainterDrawContext dc(&again);
        far(dc);
    }
    // The second pass returns all 400 pixels to white, so every figure covered the same pixels
    // both times despite the extreme coordinates.
    EXPECT_EQ(CountOf(twice, White), 400);
}

TEST(QPainterDrawContext, TextCanMoveTheCurrentPosition)
{
    // The image is discarded; only the current position is checked.
    Render(300, 60, [](QPainterDrawContext& dc) {
        dc.SelectFont(Font("Arial", -20));
        const CSize extent = dc.GetTextExtent("AB");
        dc.SetTextAlign(TA_UPDATECP | TA_LEFT);
        dc.MoveTo(10, 30);
        dc.TextOut(CPoint(200, 5), "AB"); // the given point is not used
        // Left-aligned text with TA_UPDATECP advances x by the text's width and leaves y alone.
        EXPECT_NEAR(dc.GetCurrentPosition().x, 10 + extent.cx, 1);
        EXPECT_EQ(dc.GetCurrentPosition().y, 30);
        // Centered text is placed about the current position, which then stays where it is.
        dc.SetTextAlign(TA_UPDATECP | TA_CENTER);
        dc.TextOut(CPoint(0, 0), "AB");
        EXPECT_NEAR(dc.GetCurrentPosition().x, 10 + extent.cx, 1);
    });
}

namespace {

// Counts every message above info level while CountWarnings is installed; the test resets it
// before installing the handler.
int g_warnings = 0;

void CountWarnings(QtMsgType type, const QMessageLogContext&, const QString&)
{
    // Debug and info messages are ignored; warnings and anything more severe are counted.
    if (type != QtDebugMsg && type != QtInfoMsg)
        ++g_warnings;
}

} // namespace

TEST(QPainterDrawContext, DrawsOnVectorDevicesWithoutRasterOperations)
{
    QBuffer buffer;
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(200, 100));
    svg.setViewBox(QRect(0, 0, 200, 100));
    g_warnings = 0;
    // The previous handler is kept and put back once the painter and the context are gone, before
    // the count is checked.
    const QtMessageHandler previous = qInstallMessageHandler(CountWarnings);
    {
        QPainter painter(&svg);
        QPainterDrawContext dc(&painter);
        // Visibility is judged against the generator's 200 by 100 size: x 250 lies beyond it, and
        // x 150 lies within.
        EXPECT_FALSE(dc.RectVisible(CRect(250, 10, 260, 20)));
        EXPECT_TRUE(dc.RectVisible(CRect(150, 10, 160, 20)));
        dc.SetROP2(R2_XORPEN); // drawn as a copy: a vector device has no pixels to combine
        dc.SelectBrush(Brush::Solid(RGB(0, 0, 255)));
        dc.Rectangle(CRect(10, 10, 90, 60));
        dc.SelectFont(Font("Arial", -20));
        dc.TextOut(CPoint(100, 40), "VELTA");
    }
    qInstallMessageHandler(previous);
    // No warnings means that drawing on the vector device, the XOR request included, logged
    // nothing.
    EXPECT_EQ(g_warnings, 0);
    const QByteArray out = buffer.data();
    // The output must hold some shape element, and the blue fill appears as #0000ff.
    EXPECT_TRUE(out.contains("<path") || out.contains("<rect") || out.contains("<polygon"));
    EXPECT_TRUE(out.contains("#0000ff")) << out.constData();
}

namespace {

// Random figures, each drawn three times at origins whole pixels apart (seen, stamped, then from
// its stamp), many with acute corners, under the pens and brushes the drawing context offers.
void DrawRandomFigures(QPainterDrawContext& dc, unsigned seed, int zoom, bool yUp)
{
    std::mt19937 random(seed);
    // pick(n) gives 0 to n − 1 by modulo, and range is inclusive, so range(5, 70) gives 5 to 70.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const auto range = [&](int lo, int hi) { return lo + pick(hi - lo + 1); };
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(CSize(100, 100));
    // zoom device pixels span 100 logical units; a negative y extent flips y when yUp.
    dc.SetViewportExt(CSize(zoom, yUp ? -zoom : zoom));
    // Device pixels to logical units.
    const auto logical = [&](int d) { return static_cast<int>(std::lround(d * 100.0 / zoom)); };
    // dy is negated under yUp, so a figure given in device offsets looks the same on the image
    // under either mapping.
    const auto at = [&](int dx, int dy) { return CPoint(logical(dx), logical(yUp ? -dy : dy)); };

    const int styles[] = {
        PS_SOLID,
        PS_DASH,
        PS_INSIDEFRAME,
        PS_NULL,
        PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND,
        PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_MITER,
        PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER,
        PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_MITER,
        PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_BEVEL,
        PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_ROUND,
        PS_GEOMETRIC | PS_INSIDEFRAME | PS_ENDCAP_SQUARE | PS_JOIN_MITER,
        PS_GEOMETRIC | PS_DOT | PS_ENDCAP_FLAT | PS_JOIN_MITER,
    };
    // Widths in tenths of a pixel: none, under a pixel, a few pixels and wide, and negative.
    const int widths[] = {0, 3, 10, 25, 50, 90, 150, -30};
    const COLORREF colors[] = {RGB(200, 0, 0), RGB(0, 120, 0), RGB(0, 0, 255), RGB(10, 10, 10)};

    for (int figure = 0; figure < 60; ++figure) {
        const int style = styles[pick(std::size(styles))];
        // The pen width is converted from tenths of a pixel to logical units. At zoom 100, 25
        // tenths give lround(2.5) = 3 units, three pixels; at zoom 400 they give lround(0.625) = 1
        // unit, four pixels. The −30 entry stays negative.
        const int width = static_cast<int>(std::lround(widths[pick(std::size(widths))] * 10.0 / zoom));
        dc.SelectPen(Pen(style, width, colors[pick(4)]));
        const int brush = pick(4);
        // Brush 0 is null, 1 is halftone, and 2 and 3 are solid.
        dc.SelectBrush(brush == 0   ? Brush::Null()
                       : brush == 1 ? Brush::Halftone(colors[pick(4)])
                                    : Brush::Solid(colors[pick(4)]));
        dc.SetPolyFillMode(pick(2) ? WINDING : ALTERNATE);
        dc.SetBkMode(pick(2) ? OPAQUE : TRANSPARENT);

        // A spike at the origin whose sides part by a degree to forty, then any points.
        std::vector<CPoint> points;
        const auto polar = [&](double degrees) {
            const double angle = degrees * std::numbers::pi / 180;
            // Each call draws its length from the generator, so a point's length is random from 5
            // to 70 pixels in the given direction.
            const int length = range(5, 70);
            return at(static_cast<int>(std::lround(length * std::cos(angle))),
                      static_cast<int>(std::lround(length * std::sin(angle))));
        };
        const int base = pick(360);
        // Three points make an acute corner at the origin: one ray at the base angle, and a second
        // 1 to 40 degrees further round.
        points.push_back(polar(base));
        points.push_back(at(0, 0));
        points.push_back(polar(base + range(1, 40)));
        // Zero to three more points follow.
        for (int i = pick(4); i > 0; --i) {
            // Each y is drawn before its x, as the figures were first drawn.
            if (pick(2)) {
                points.push_back(polar(pick(360)));
            } else {
                const int y = range(-50, 50);
                points.push_back(at(range(-50, 50), y));
            }
        }
        // 0 polygon, 1 polyline, 2 open stroked path, 3 closed stroked path, 4 closed path stroked
        // and filled, 5 single line, 6 rectangle, 7 arc.
        const int kind = pick(8);
        // Boxes down to a pixel or two across, whose outlines turn back on themselves.
        const int fromY = range(-50, 0);
        const CPoint from = at(range(-50, 0), fromY);
        // The far corner is offset from a start of −50 to 0 by 2 to 90, or in a third of cases by
        // only 1 to 2, which makes tiny boxes.
        const int toY = range(-50, 0) + (pick(3) ? range(2, 90) : range(1, 2));
        const CPoint to = at(range(-50, 0) + (pick(3) ? range(2, 90) : range(1, 2)), toY);
        const CRect box(from.x, from.y, to.x, to.y);
        // The points and the box stay fixed across the three copies; only the viewport origin
        // moves.
        for (int copy = 0; copy < 3; ++copy) {
            // Mostly inside the image, some across its edges.
            const int orgY = range(-20, 260);
            // Origins run over x −20 to 340 and y −20 to 260 of the 320 by 240 image.
            dc.SetViewportOrg(CPoint(range(-20, 340), orgY));
            switch (kind) {
            case 0:
                dc.Polygon(points);
                break;
            case 1:
                dc.Polyline(points);
                break;
            case 2:
            case 3:
            case 4:
                dc.BeginPath();
                dc.MoveTo(points[0]);
                for (std::size_t i = 1; i < points.size(); ++i)
                    dc.LineTo(points[i]);
                if (kind != 2)
                    dc.CloseFigure();
                dc.EndPath();
                kind == 4 ? dc.StrokeAndFillPath() : dc.StrokePath();
                break;
            case 5:
                dc.MoveTo(points[0]);
                dc.LineTo(points[1]);
                break;
            case 6:
                dc.Rectangle(box);
                break;
            default:
                // The spike's first point and the origin serve as the arc's start and end points.
                dc.Arc(box, points[0], points[1]);
                break;
            }
        }
    }
}

} // namespace

TEST(QPainterDrawContext, StampedFiguresGiveThePixelsOfThePainter)
{
    struct Case
    {
        int zoom; // device pixels per hundred logical units
        bool yUp;
        bool clipped; // the painter clips to a rectangle inside the image
    };
    const Case cases[] = {
        {100, false, false}, {100, true, true}, {250, false, true}, {400, true, false},
        {60, false, false},  {33, true, true},  {150, false, true}, {700, false, true},
    };
    // Each call builds a fresh white image, so runs share nothing but the case, the seed and the
    // flags.
    const auto render = [](const Case& c, unsigned seed, unsigned flags) {
        QImage image(320, 240, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        if (c.clipped)
            painter.setClipRect(QRect(30, 20, 250, 190));
        {
            QPainterDrawContext dc(&painter, flags);
            DrawRandomFigures(dc, seed, c.zoom, c.yUp);
        }
        painter.end();
        return image;
    };
    for (const Case& c : cases) {
        for (unsigned seed = 1; seed <= 40; ++seed) {
            // The run without stamps is the reference that the stamped runs must match.
            const QImage painted = render(c, seed, QPainterDrawContext::NoStamps);
            for (const unsigned flags :
                 {unsigned(QPainterDrawContext::None), unsigned(QPainterDrawContext::Batched)}) {
                const QImage stamped = render(c, seed, flags);
                int differ = 0;
                for (int y = 0; y < painted.height(); ++y) {
                    for (int x = 0; x < painted.width(); ++x)
                        differ += stamped.pixel(x, y) != painted.pixel(x, y);
                }
                // Any differing pixel fails, and the message names the case, the seed and the
                // flags.
                EXPECT_EQ(differ, 0) << "zoom " << c.zoom << " y up " << c.yUp << " clipped " << c.clipped
                                     << " seed " << seed << " flags " << flags;
            }
        }
    }
}

TEST(QPainterDrawContext, StampedLinesNearTheEdgesGiveThePixelsOfThePainter)
{
    // Lines whose wide outlines have edges through pixel centres, where the painter's rounding
    // decides, drawn many times about the image's and the clip's edges: one-unit lines and wide
    // ones with flat or square ends, alone, as a path and as a triangle's sides. Each pen and step
    // on an image of its own, so that few copies hide another's pixels.
    const CPoint steps[] = {{-6, 8}, {6, 8}, {8, -6}, {-8, -6}, {-3, 4}, {12, 5}};
    // With the default mapping these widths are pixels; width 0 is the one-pixel line.
    const int styles[] = {PS_SOLID, PS_GEOMETRIC | PS_ENDCAP_FLAT, PS_GEOMETRIC | PS_ENDCAP_SQUARE};
    const int widths[] = {0, 5, 15, 25};
    const auto render = [](bool clipped, unsigned flags, CPoint step, const Pen& pen) {
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        if (clipped)
            painter.setClipRect(QRect(20, 15, 340, 260));
        {
            QPainterDrawContext dc(&painter, flags);
            // The null brush leaves only the pen's pixels, even for the triangles.
            dc.SelectStockBrush(NULL_BRUSH);
            dc.SelectPen(pen);
            // Seed 11 gives every render the same sequence, so the reference and stamped runs
            // place the random copies alike.
            std::mt19937 random(11);
            const auto place = [&](int lo, int hi) {
                return lo + static_cast<int>(random() % unsigned(hi - lo + 1));
            };
            // y is drawn before x, as the figures were first drawn.
            const auto anywhere = [&] {
                const int y = place(-15, 305);
                return CPoint(place(-15, 405), y);
            };
            // Kind 0 is a plain line, 1 a one-segment path stroked, and 2 a triangle whose third
            // vertex lies two steps across on a's row.
            for (int kind = 0; kind < 3; ++kind) {
                for (int copy = 0; copy < 80; ++copy) {
                    // Along the top and left edges a pixel apart, then anywhere.
                    const CPoint a = copy < 30   ? CPoint(50 + 3 * kind + 2 * copy, copy)
                                     : copy < 60 ? CPoint(copy - 30, 40 + 3 * kind + 2 * copy)
                                                 : anywhere();
                    // Copies 0 to 29 sit on rows 0 to 29 at x 50 + 3·kind + 2·copy, and copies 30
                    // to 59 on columns 0 to 29. The 3·kind shift keeps the kinds apart, and the
                    // last 20 fall anywhere, partly outside the image.
                    const CPoint b(a.x + step.x, a.y + step.y);
                    if (kind == 0) {
                        dc.MoveTo(a);
                        dc.LineTo(b);
                    } else if (kind == 1) {
                        dc.BeginPath();
                        dc.MoveTo(a);
                        dc.LineTo(b);
                        dc.EndPath();
                        dc.StrokePath();
                    } else {
                        const CPoint triangle[] = {a, b, CPoint(a.x + 2 * step.x, a.y)};
                        dc.Polygon(triangle, 3);
                    }
                }
            }
        }
        painter.end();
        return image;
    };
    for (const bool clipped : {false, true}) {
        for (const CPoint step : steps) {
            for (const int style : styles) {
                for (const int width : widths) {
                    const Pen pen(style, width, RGB(0, 0, 200));
                    const QImage painted = render(clipped, QPainterDrawContext::NoStamps, step, pen);
                    for (const unsigned flags :
                         {unsigned(QPainterDrawContext::None), unsigned(QPainterDrawContext::Batched)}) {
                        // QImage equality compares every pixel.
                        EXPECT_EQ(render(clipped, flags, step, pen), painted)
                            << "clipped " << clipped << " step " << step.x << "," << step.y << " style "
                            << style << " width " << width << " flags " << flags;
                    }
                }
            }
        }
    }
}

TEST(QPainterDrawContext, OutlinedFiguresUnderRasterOperationsKeepTheirMitres)
{
    // A filled and outlined figure under a raster operation is made on a layer first: the layer
    // holds the sharp corners' mitres, which reach out ten widths, as drawing it copied does.
    const auto draw = [](int rop, int join) {
        // On black, a white pen and brush give white under XOR, merge and copy alike, so the three
        // images match only if each marks the same pixels, mitres included.
        QImage image(200, 120, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        {
            QPainterDrawContext dc(&painter);
            dc.SetROP2(rop);
            dc.SelectPen(
                Pen::FromBrush(PS_SOLID | PS_ENDCAP_FLAT | join, 4, Brush::Solid(RGB(255, 255, 255))));
            dc.SelectStockBrush(WHITE_BRUSH);
            // The tip at (60, 54) closes on sides 90 pixels long that end only 8 apart, a very
            // sharp corner.
            const CPoint spike[] = {{150, 50}, {60, 54}, {150, 58}};
            dc.Polygon(spike, 3);
        }
        painter.end();
        return image;
    };
    for (const int join : {PS_JOIN_MITER, PS_JOIN_BEVEL, PS_JOIN_ROUND}) {
        const QImage copied = draw(R2_COPYPEN, join);
        // The join value is streamed so a failure names it.
        EXPECT_EQ(draw(R2_XORPEN, join), copied) << join;
        EXPECT_EQ(draw(R2_MERGEPEN, join), copied) << join;
    }
}
