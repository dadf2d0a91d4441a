#pragma once
// The board as the view last drew it, kept in an image of the window's size: a paint shows the
// image and draws again only the parts of it that went stale. A part goes stale when the view is
// told that the board changed there; everything does when the mapping, the window's size or what
// the drawing reads besides the items (the content stamp the caller gives) changed, and when the
// items changed (the item stamp) with nothing told since the last paint. A scroll moves the kept pixels
// and leaves only the strip uncovered stale. The overlay drawn over the board is not kept here.

#include <QImage>
#include <QRegion>

#include <cstdint>

class QPainter;

class BoardPicture
{
public:
    // Everything the screen mapping is made of, in device pixels and logical units.
    struct Mapping
    {
        int width = 0;
        int height = 0;
        long long scrollX = 0;
        long long scrollY = 0;
        int logicalCx = 0;
        int logicalCy = 0;
        int deviceCx = 0;
        int deviceCy = 0;
        bool operator==(const Mapping&) const = default;
    };

    // The board changed under a device rectangle (empty: out of the window), or anywhere.
    void Invalidate(const QRect& rect)
    {
        m_stale += rect;
        m_told = true;
    }
    void InvalidateAll() { m_whole = true; }

    // The part of region to draw again into Image() before it can be shown, for a view drawn with
    // mapping over content and items that the stamps tell apart; the image is made for the
    // mapping first.
    QRegion Stale(const QRegion& region, const Mapping& mapping, std::uint64_t stamp, std::uint64_t itemStamp);
    // The image to draw the stale part into; Drawn(part) once it is there.
    QImage& Image() { return m_image; }
    void Drawn(const QRegion& part) { m_stale -= part; }
    // Copies the kept pixels of region onto a painter of the window (device coordinates).
    void Show(QPainter& painter, const QRegion& region) const;

private:
    QImage m_image;
    QRegion m_stale;
    bool m_whole = true;
    Mapping m_mapping;
    std::uint64_t m_stamp = 0;
    std::uint64_t m_itemStamp = 0;
    // Whether a change was told since the last paint.
    bool m_told = false;
};
