#pragma once
// Draws a terminal on a context: a cross at the pin and, when asked, its number.

namespace platform {
class DrawContext;
}
class CTer;

class TerPainter
{
public:
    explicit TerPainter(CTer& ter);

    // A small cross at the point in the selected pen, and with withText the number text; nothing
    // for a virtual terminal or one outside the visible area.
    void Draw(platform::DrawContext* dc, int withText);

private:
    CTer& m_ter;
};
