/*
 * Keeps the board image from the last paint and works out which part of a requested region must be
 * drawn again. Stale compares the new mapping and both stamps with those kept from its previous
 * call, remaking the image on a size change and shifting its pixels on a pure scroll. The caller
 * draws the returned region into Image(), passes it to Drawn, and Show then copies pixels to the
 * window.
 */
#include "app/BoardPicture.h"

#include <QPainter>

#include <cstdlib>

namespace {

// Whether two mappings differ only by a scroll of the image that leaves part of it in view.
bool ScrolledOnly(const BoardPicture::Mapping& a, const BoardPicture::Mapping& b)
{
    // The copy takes a's scroll so that == compares every other field; the offsets must also stay
    // under the width and height, e.g. width 800 and a horizontal scroll of 800 leaves no pixel
    // shared.
    BoardPicture::Mapping moved = b;
    moved.scrollX = a.scrollX;
    moved.scrollY = a.scrollY;
    return moved == a && std::llabs(a.scrollX - b.scrollX) < a.width && std::llabs(a.scrollY - b.scrollY) < a.height;
}

} // namespace

QRegion BoardPicture::Stale(const QRegion& region, const Mapping& mapping, std::uint64_t stamp,
                            std::uint64_t itemStamp)
{
    const QRect all(0, 0, mapping.width, mapping.height);
    if (m_image.size() != all.size()) {
        m_image = QImage(all.size(), QImage::Format_RGB32);
        m_whole = true;
    }
    if (stamp != m_stamp)
        m_whole = true;
    // Items changed where nobody said: no telling where.
    if (itemStamp != m_itemStamp && !m_told)
        m_whole = true;
    // Reset on every call, so an item change with no Invalidate between two calls redraws
    // everything.
    m_told = false;
    if (!m_whole && mapping != m_mapping) {
        if (ScrolledOnly(mapping, m_mapping)) {
            // The pixels move as the window's own do; what comes into view is drawn.
            const int dx = static_cast<int>(m_mapping.scrollX - mapping.scrollX);
            const int dy = static_cast<int>(m_mapping.scrollY - mapping.scrollY);
            // The copy is the source because the image is also the target of the shift.
            const QImage before = m_image.copy();
            QPainter painter(&m_image);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(QPoint(dx, dy), before);
            painter.end();
            // Areas still waiting to be drawn move with their pixels.
            m_stale.translate(dx, dy);
            m_stale += QRegion(all).subtracted(QRegion(all.translated(dx, dy)));
        } else {
            m_whole = true;
        }
    }
    m_mapping = mapping;
    m_stamp = stamp;
    m_itemStamp = itemStamp;
    if (m_whole) {
        m_stale = QRegion(all);
        m_whole = false;
    }
    // Drops stale parts shifted or told outside the image.
    m_stale &= QRegion(all);
    return region.intersected(m_stale);
}

void BoardPicture::Show(QPainter& painter, const QRegion& region) const
{
    painter.save();
    painter.resetTransform();
    painter.setClipping(false);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : region)
        painter.drawImage(r.topLeft(), m_image, r);
    painter.restore();
}
