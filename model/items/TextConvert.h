#pragma once
// Texts converted into line items: stroke texts into strokes of their turret, TrueType texts into
// hairline glyph outlines (closed polygons that a surface can be made from).

#include "model/geometry/DPoint.h"
#include "model/items/Text.h"

#include <functional>
#include <string>
#include <vector>

class CSheet;
class CTrueTypeFont;

class TextConvert
{
public:
    // Adds the text as line items to the sheet (CText::ConvertLine): 0 (nothing added) for a
    // hidden or empty text, else 1.
    static int ConvertLine(CText& text, CSheet& sheet);
    // Adds the outline of one glyph of the measuring font as closed polygons of line items with the
    // turret and the text's ID, the character's top left at corner; scale turns glyph units into
    // millimetres. Returns the advance in millimetres.
    static double MakeSurChar(const CText& text, CSheet* sheet, const CTrueTypeFont& font, unsigned code,
                              CDPoint corner, double scale, double ascentRatio, int turret);
    // The edges MakeSurChar makes lines of, handed over in its order without making items. Returns
    // the advance in millimetres.
    static double ForEachGlyphEdge(const CText& text, const CTrueTypeFont& font, unsigned code,
                                   CDPoint corner, double scale, double ascentRatio,
                                   const std::function<void(const CDPoint&, const CDPoint&)>& edge);
    // The edges of one glyph of the font in glyph units, in ForEachGlyphEdge's order (a point
    // repeated in the outline makes no edge), and its advance in glyph units; false (no edges)
    // when the font has no outline for it. They depend on the font and the code alone.
    static bool GetGlyphUnitEdges(const CTrueTypeFont& font, unsigned code,
                                  std::vector<CText::Segment>& edges, double& advance);

private:
    // Adds one stroke character whose cell starts at origin as line items.
    static void MakeLineData(const CText& text, CSheet& sheet, bool mirror, CDPoint origin,
                             const std::string& strokes);
};
