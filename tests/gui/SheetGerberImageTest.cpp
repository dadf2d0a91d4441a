// The Gerber round-trip layer drawn by the layer itself, for a look beside the Gerber viewer's
// picture of its file (model_tests write /tmp/velta-gerber-layer-gerbv.png): the drawing goes to
// /tmp/velta-gerber-layer-draw.png, and the copper sits where the file puts it.

#include "model/draw/SheetPainter.h"
#include "model/sheet/Sheet.h"
#include "platform/Profile.h"
#include "platform/qt/QPainterDrawContext.h"
#include "tests/model/sheet/SheetGerberLayer.h"
#include "tests/support/FakeDocument.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

constexpr int kGerberPixelsPerMm = 20;

TEST(SheetGerberImageTest, LayerDrawingToLookAtBesideTheViewersPicture)
{
    platform::MemoryProfile profile;
    platform::SetProfile(&profile);
    FakeDocument doc;
    CSheet viaParts(0, 0, LAYER_MAX, &doc);
    CSheet layer(0, 0x1, 0, &doc);
    layer.SetSheetType(SHEET_BOARD);
    gerber_test::BuildLayer(doc, layer, viaParts);
    tagLAYER record;
    record.color = RGB(220, 40, 40);
    record.drawClass = 4;
    layer.SetLayer(record);

    QImage image(36 * kGerberPixelsPerMm, 20 * kGerberPixelsPerMm, QImage::Format_RGB32);
    image.fill(qRgb(0x20, 0x30, 0x40));
    QPainter painter(&image);
    {
        platform::QPainterDrawContext dc(&painter, platform::QPainterDrawContext::None);
        dc.SetCoordScale(100);
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(CSize(100, 100));
        dc.SetViewportExt(CSize(kGerberPixelsPerMm, -kGerberPixelsPerMm));
        dc.SetViewportOrg(CPoint(0, image.height()));
        SheetPainter(layer).Draw(&dc);
    }
    painter.end();
    image.save("/tmp/velta-gerber-layer-draw.png");
    // The land at (12, 7) is drawn in the layer's colour.
    EXPECT_EQ(image.pixel(12 * kGerberPixelsPerMm, image.height() - 7 * kGerberPixelsPerMm),
              qRgb(220, 40, 40));
    platform::SetProfile(nullptr);
}

} // namespace
