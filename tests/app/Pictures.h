#pragma once
// What a user sees, checked on pictures: the pictures a test looks at are kept in one folder of the
// build for a person to look at too, and the ink of a drawing is compared as a shape, whatever the
// scale it was drawn at, so that a text drawn the wrong way round is told from one drawn right.

#include <QColor>
#include <QDir>
#include <QImage>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cmath>
#include <functional>

namespace apptest {

// Keeps a picture as <build>/screenshots/<name>.png; the path.
inline QString KeepScreenshot(const QImage& image, const QString& name)
{
    const QString folder = QStringLiteral(VELTA_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    image.save(path);
    return path;
}

using InkTest = std::function<bool(QRgb)>;

// Pixels near a colour (a drawing may blend its edges into the background).
inline InkTest NearColour(QRgb colour, int within = 60)
{
    return [colour, within](QRgb p) {
        return std::abs(qRed(p) - qRed(colour)) <= within && std::abs(qGreen(p) - qGreen(colour)) <= within &&
               std::abs(qBlue(p) - qBlue(colour)) <= within;
    };
}

// Ink on paper: a pixel clearly darker than the paper in some channel, black or coloured.
inline InkTest OnPaper()
{
    return [](QRgb p) { return std::min({qRed(p), qGreen(p), qBlue(p)}) < 128; };
}

// How many pixels of an area are ink.
inline int InkCount(const QImage& image, const QRect& area, const InkTest& ink)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += ink(image.pixel(x, y)) ? 1 : 0;
    return count;
}

// The smallest rectangle holding the ink of an area; null when there is none.
inline QRect InkBounds(const QImage& image, const QRect& area, const InkTest& ink)
{
    QRect bounds;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (ink(image.pixel(x, y)))
                bounds = bounds.united(QRect(x, y, 1, 1));
    return bounds;
}

// The first band of rows from the top of an area that hold ink, without a gap of more than `gap`
// rows: the topmost drawing of the area (a text above the rest); null when there is no ink.
inline QRect TopInkBand(const QImage& image, const QRect& area, const InkTest& ink, int gap = 2)
{
    const QRect inside = area.intersected(image.rect());
    int first = -1, last = -1;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const bool inked = InkCount(image, QRect(inside.left(), y, inside.width(), 1), ink) > 0;
        if (inked) {
            if (first < 0)
                first = y;
            last = y;
        } else if (first >= 0 && y - last > gap) {
            break;
        }
    }
    if (first < 0)
        return {};
    return InkBounds(image, QRect(inside.left(), first, inside.width(), last - first + 1), ink);
}

// The ink of an area as a shape: its ink bounds stretched to a fixed grey picture (white paper,
// black ink).
inline QImage InkShape(const QImage& image, const QRect& area, const InkTest& ink, QSize size = QSize(60, 16))
{
    const QRect bounds = InkBounds(image, area, ink);
    QImage mask(bounds.isNull() ? QSize(1, 1) : bounds.size(), QImage::Format_Grayscale8);
    mask.fill(Qt::white);
    for (int y = 0; !bounds.isNull() && y < bounds.height(); ++y)
        for (int x = 0; x < bounds.width(); ++x)
            if (ink(image.pixel(bounds.left() + x, bounds.top() + y)))
                mask.setPixel(x, y, qRgb(0, 0, 0));
    return mask.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The mean difference of two shapes of one size, 0 (the same) to 1. Each shape's ink is taken
// relative to its darkest pixel, so that a hairline drawing and a bold one of the same letters
// compare as alike.
inline double ShapeDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    const auto darkest = [](const QImage& image) {
        int most = 1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                most = std::max(most, 255 - qGray(image.pixel(x, y)));
        return static_cast<double>(most);
    };
    const double inkA = darkest(a), inkB = darkest(b);
    double sum = 0.0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs((255 - qGray(a.pixel(x, y))) / inkA - (255 - qGray(b.pixel(x, y))) / inkB);
    return sum / (a.width() * a.height());
}

// A shape mirrored left to right.
inline QImage MirroredShape(const QImage& shape)
{
    return shape.mirrored(true, false);
}

} // namespace apptest
