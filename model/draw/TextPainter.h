#pragma once
// Draws a text on a context (mode bits: 1 hairlines and light TrueType faces; 2, 4 glyph-outline
// paths, stroked with 2, filled otherwise; 1, 8 scaled TrueType height and escapement; 0x80
// mirrored).

#include "model/geometry/DPoint.h"

#include <string>

namespace platform {
class DrawContext;
}
class CText;
struct GLYPHMETRICS;
struct tagPOINTFX;

class TextPainter
{
public:
    explicit TextPainter(CText& text);

    // Draws the text with the context's current pen: stroke texts character by character, TrueType
    // texts as text output or as glyph-outline paths.
    void Draw(platform::DrawContext* dc, int mode);
    // One stroke character whose cell starts at origin (bit 0x80 of mode mirrors its strokes).
    void DrawStrokeChar(platform::DrawContext* dc, CDPoint origin, int mode, const std::string& strokes);
    // One stroke segment with the pen of the text's turret: 1 a hairline, 2 and 8 its outline, 4 a
    // wide solid line; nothing for other modes.
    void DrawStrokeCharSub(platform::DrawContext* dc, int mode, CDPoint from, CDPoint to);
    // Adds one glyph outline of the font selected into dc to the context's current path, the
    // character's top left at corner; scale turns device pixels into millimetres. Returns the
    // advance in millimetres.
    double DrawChar(platform::DrawContext* dc, unsigned code, CDPoint corner, bool mirror, double scale,
                    double ascentRatio);
    // A 16.16 outline point in glyph-box coordinates: relative to the black box's top left (x
    // flipped inside the box when mirrored).
    static void FromGGOPoint(CDPoint* out, const tagPOINTFX& point, const GLYPHMETRICS& metrics, bool mirror);

private:
    CText& m_text;
};
