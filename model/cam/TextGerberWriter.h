#pragma once
// Texts in photo-plot output and in the aperture usage: stroke texts as strokes of their turret's
// aperture, TrueType texts as glyph surfaces hatched with turret 1's aperture. Nothing for a
// hidden, not printable or empty text.

#include "model/geometry/DPoint.h"
#include <memory>
#include <string>

class CArchive;
class GerberRun;
class CText;
struct tagDCODE;
struct tagGERBAR;

class TextGerberWriter
{
public:
    explicit TextGerberWriter(CText& text);

    // While one lives on a thread, the glyph lines that the aperture count of TrueType texts makes are
    // kept (up to a bound) for the texts' output, which takes each glyph's lines where they were made
    // from the same glyph placed alike under the same turret, instead of making them again. The
    // memory goes with it.
    class KeepGlyphLines
    {
    public:
        class Store;

        KeepGlyphLines();
        ~KeepGlyphLines();
        KeepGlyphLines(const KeepGlyphLines&) = delete;
        KeepGlyphLines& operator=(const KeepGlyphLines&) = delete;

    private:
        std::unique_ptr<Store> m_store;
        Store* m_previous;
    };

    // Writes the text as strokes: frame and overlines with the text's turret, then stroke
    // characters, or TrueType glyphs as surfaces hatched with turret 1. mirror is inverted by the
    // text's own mirror bit.
    void Write(CArchive& ar, GerberRun& run, bool mirror);
    // The strokes of one stroke character whose cell starts at origin.
    void MakeStrokeChar(CArchive& ar, GerberRun& run, bool mirror, CDPoint origin,
                        const std::string& strokes);
    // Adds the text's strokes to the usage table: four frame lines (no length), the strokes of
    // each stroke character, or the glyph surfaces' own usage.
    void CheckTurret(tagDCODE* table);
    // The strokes of one stroke character, measured in cells of the full advance.
    void CheckTurretSub(tagDCODE* table, const std::string& strokes);

private:
    CText& m_text;
};
