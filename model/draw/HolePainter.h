#pragma once
// Draws a hole on a context: round holes as circles (with the marks of test coupons and dummy
// holes in outline mode), rectangular holes as turned boxes and long holes as two half circles.

namespace platform {
class DrawContext;
}
class CHole;

class HolePainter
{
public:
    explicit HolePainter(CHole& hole);

    // With mode bit 0x4 the outline, a round test coupon with a bar and a dummy hole with a cross
    // through it; without, the hole filled with the selected brush. The pen is the caller's.
    void Draw(platform::DrawContext* dc, int mode);

private:
    CHole& m_hole;
};
