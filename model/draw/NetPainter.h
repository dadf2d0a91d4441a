#pragma once
// Draws a net's rubber lines on a context, dotted in the net's colour.

namespace platform {
class DrawContext;
}
class CNet;

class NetPainter
{
public:
    explicit NetPainter(const CNet& net);

    // Dotted lines in the net's colour when the bounds are visible.
    void Draw(platform::DrawContext* dc) const;

private:
    const CNet& m_net;
};
