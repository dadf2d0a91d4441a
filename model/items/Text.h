#pragma once
// Text item: one line of CP932 characters at a reference point, with an angle, an origin code that
// says which point of the text's frame the reference point is, and one of three letterings: the
// stroke font (drawn with the pen of the text's turret), the text's own TrueType font (a stored
// 60-byte logical-font record), or the profile's default TrueType faces. Texts stand alone on
// layer sheets and are owned by parts, lines, arcs, terminals and surfaces.

#include "model/geometry/DPoint.h"
#include "model/geometry/DRect.h"
#include "model/geometry/DSize.h"
#include "model/items/ItemBase.h"
#include "platform/FontRecord.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class CArchive;
class CSheet;
class CTrueTypeFont;
class DocumentServices;
struct GLYPHMETRICS;
struct TextDialogData;
struct tagDCODE;
struct tagGERBAR;
namespace platform {
class DrawContext;
}

// Type word of a text: origin code in the low seven bits, then single flags.
enum TextType : int
{
    TEXT_ORIGIN_MASK = 0x7F,     // 0 top left ... 8 bottom left (default) ... 30 centre
    TEXT_MIRROR = 0x80,          // drawn mirrored
    TEXT_STROKE = 0x200,         // stroke font
    TEXT_SELECTED = 0x400,       // transient partial-selection mark, never stored
    TEXT_FRAME = 0x1000,         // a rectangle round the text at the frame distance
    TEXT_OWN_FONT = 0x2000,      // own TrueType font in the font record
    TEXT_NOT_PRINTABLE = 0x4000, // left out of printing
    TEXT_HIDDEN = 0x8000,        // not displayed, hit or output (property texts)
    TEXT_FRAME_DIST_SHIFT = 16,  // bits 16-22: frame distance in tenths of a millimetre
    TEXT_FRAME_DIST_MASK = 0x7F0000,
    TEXT_HAS_FONT_RECORD = TEXT_STROKE | TEXT_OWN_FONT // the font record is part of the stored forms
};

// Origin codes: horizontal part 0 left, 2 right, 6 centre; vertical part 0 top, 8 bottom, 24 middle.
enum TextOrigin : int
{
    TEXT_ORG_TOP_LEFT = 0,
    TEXT_ORG_TOP_RIGHT = 2,
    TEXT_ORG_TOP_CENTER = 6,
    TEXT_ORG_BOTTOM_LEFT = 8,
    TEXT_ORG_BOTTOM_RIGHT = 10,
    TEXT_ORG_BOTTOM_CENTER = 14,
    TEXT_ORG_MIDDLE_LEFT = 24,
    TEXT_ORG_MIDDLE_RIGHT = 26,
    TEXT_ORG_CENTER = 30
};

class CText : public CItemBase
{
public:
    CText();
    CText(const CText& other);
    // kind text, origin bottom left, size 50; a non-zero turret makes it a stroke text with that
    // pen. The font record is left zero, so a stroke text made this way has no dimensions yet.
    CText(const std::string& string, const CDPoint& position, int turret);
    // From a text line (the keyword before the first double quote is ignored).
    explicit CText(const char* line);
    ~CText() override;

    // Copies the item base (parent included), position, string, size and font record.
    CText& operator=(const CText& other);
    // Empty texts are all equal. Otherwise position (1e-6), string bytes, type apart from the
    // selected bit, size and (for stroke texts, whose pen it is) turret; angle, layer and font record
    // are not compared.
    bool operator==(const CText& other) const;
    // Reading order: top to bottom, then left to right.
    bool operator<(const CText& other) const;

    // --- Content and attributes ---
    const std::string& GetName() const { return m_strText; }
    int GetLength() const { return static_cast<int>(m_strText.size()); }
    // Sets the string only.
    void SetName(const std::string& string);
    // Reads a text line: a line without a double quote becomes the string; otherwise the string
    // between the first and the last double quote and the values after it. An empty line changes
    // nothing.
    void SetName(const char* line);
    // Reads a "Font" line (without its keyword or with it before the first double quote); only a
    // stroke text or a text with its own font takes it.
    void SetFont(const char* line);
    // A stroke text that names an entry of the text-size table takes that entry's sizes from the
    // board being read into (GetReadingBoard), as reading its record does: the board file keeps
    // the entry's number, not the sizes a "Font " line carried.
    void FollowTextSizeEntry(const CArchive& ar);
    // The 60-byte font record (every stored byte kept). A stroke text keeps its dimensions here:
    // lfHeight = character height, lfWidth = width of a double-byte character, lfWeight =
    // character spacing (hundredths of a millimetre), lfCharSet = the text-size table entry it
    // follows (0 none).
    const LOGFONTA* GetFont() const { return &m_font; }
    void SetFontRecord(const LOGFONTA& font);

    int GetSize() const { return m_nSize; }
    void SetSize(int size);
    // Stroke character height in millimetres.
    double GetHeight() const { return m_font.lfHeight * 0.01; }
    // Text-size table entry that a stroke text follows (0 none).
    int GetTable() const { return m_font.lfCharSet; }
    int GetOrign() const { return m_nType & TEXT_ORIGIN_MASK; }
    void SetOrign(int origin);
    double GetFrameDist() const { return ((m_nType >> TEXT_FRAME_DIST_SHIFT) & 0x7F) * 0.1; }

    int IsDisp() const { return (m_nType & TEXT_HIDDEN) == 0; }
    int IsPrint() const { return (m_nType & TEXT_NOT_PRINTABLE) == 0; }
    int IsFrame() const { return (m_nType & TEXT_FRAME) != 0; }
    int IsMirror() const { return (m_nType & TEXT_MIRROR) != 0; }
    int IsStroke() const { return (m_nType & TEXT_STROKE) != 0; }
    int IsSPFont() const { return (m_nType & TEXT_OWN_FONT) != 0; }
    int IsTextSel() const { return m_nType & TEXT_SELECTED; }
    int IsPointChecked() const { return m_bPointChecked; }
    void MakePoint() { m_bPointChecked = 1; }
    // show != 0 clears the hidden bit, 0 sets it.
    void Disp(int show);
    // print != 0 clears the not-printable bit, 0 sets it; an own font's strike-out follows.
    void Print(int print);

    const CDPoint& GetPoint() const { return m_ptPoint; }
    // Moves the text so that its position becomes p.
    void SetPoint(const CDPoint& p);
    // Frame corner i (0 bottom left, 1 bottom right, 2 top right, 3 top left, before rotation) as
    // last computed; call GetBoundingRect first to bring them up to date.
    const CDPoint& GetCorner(int i) const { return m_ptArea[i & 3]; }

    // --- Persistent forms ---
    // Binary record: DataRead when the archive loads, else DataWrite. A truncated or malformed
    // record throws ArchiveError and leaves the text as it was.
    void Serialize(CArchive& ar, int version);
    // The text line, preceded by "Text " when keyword is non-zero, and a "Font" line when the font
    // record belongs to the text.
    void SerializeText(CArchive& ar, int keyword);
    // The same lines as bytes.
    std::string GetTextLines(int keyword);

    // --- Geometry and measuring ---
    // Width and height of the string in millimetres (stroke dimensions, or the TrueType face).
    CDSize GetRect() const;
    // The string without overline markers ('~'); runs receives the byte lengths of the alternating
    // plain and overlined runs.
    std::string GetTrueName(std::vector<std::uint16_t>& runs) const;
    // The string with overlined and plain runs exchanged; the text is not changed.
    std::string SetRevBlock() const;

    void Offset(const CDPoint& d);
    void OffsetAttr(const CDPoint& d);
    // With flip the horizontal (MirrorX) or vertical (MirrorY) part of the origin code is
    // exchanged and the angle becomes 2 pi minus the angle. The mirror bit is not changed.
    void MirrorX(double x, bool flip);
    void MirrorY(double y, bool flip);
    void MirrorXText(double x);
    void MirrorYText(double y);
    void Rotate(const CDPoint& center, double angle);

    int CheckPoint(const CDPoint& p);
    int CheckPoint(const CDRect& r);
    // Snaps p to a frame corner, the frame centre or an edge midpoint within dist.
    int CheckItemPoint(CDPoint& p, double dist);
    int SetTextSel(const CDRect& r);
    void ResetTextSel();

    // --- Outline (copper contact and clearance: ItemContact) ---
    // Adds the outline of the four frame edges, grown by grow, to the sheet.
    void GetFrameData(CSheet* sheet, double grow);

    // --- Editing, numbering, search, properties ---
    // A keypad key code 97..105 or an origin code.
    void SetOrg(int keyOrCode);
    // Adds step to the trailing (ASCII or full-width) number of the string.
    void IncName(int step);
    int Find(CDPoint& found, const std::string& pattern, int matchCase, int whole, int hidden) const;
    bool IsPropaty() const;
    // The string becomes "&name&value" and the text is hidden.
    void SetPropaty(const std::string& name, const std::string& value);
    std::string GetPropatyName() const;
    std::string GetPropatyVal() const;
    // Runs the text dialog: 0 cancelled, 1 accepted, 2 accepted and moved. With multi non-zero the
    // text becomes a template for the selected texts (choices packed into its y coordinate).
    int InputText(DocumentServices* doc, bool flag, int multi);
    // Stores the text's attributes as the dialog's remembered defaults.
    void SetAttribute();

    // --- Conversion to lines (the glyph and stroke work: TextConvert) ---
    // Adds the text as line items to the sheet: stroke texts as strokes of their turret, TrueType
    // texts as hairline glyph outlines. 0 (nothing added) for a hidden or empty text, else 1.
    int ConvertLine(CSheet& sheet);

    // --- Layout shared by drawing, conversion and output (bounds must be current) ---
    using Segment = std::pair<CDPoint, CDPoint>;
    // Where TextConvert::ForEachGlyphEdge puts a glyph's points: the glyph laid out from corner at scale, its
    // origin on the baseline.
    struct GlyphPlacer
    {
        CDPoint corner;
        double scale;
        double baseline;
        CDPoint operator()(const CDPoint& g) const
        {
            return CDPoint(corner.x + g.x * scale, corner.y + g.y * scale - baseline);
        }
    };
    GlyphPlacer GetGlyphPlacer(const CDPoint& corner, double scale, double ascentRatio) const
    {
        // The glyph origin lies on the baseline, that far below the frame's top edge.
        return {corner, scale, m_nSize * 0.01 * ascentRatio};
    }
    // The frame corners turned back about the position, grown outward by grow, turned forward.
    void GetGrownFrame(double grow, CDPoint corners[4]) const;
    // Advance of one stroke character in millimetres.
    double GetStrokeAdvance(bool doubleByte) const;
    // Widths in millimetres of the overline runs of a stroke text's display string.
    std::vector<double> GetStrokeRunWidths(const std::string& name,
                                           const std::vector<std::uint16_t>& runs) const;
    // The overlines: the runs laid along the top edge from corner 3 (corner 2 and leftward when
    // mirrored) of the frame turned back about corner 0; every odd run one segment, turned forward
    // about corner 0.
    std::vector<Segment> GetOverlines(const std::vector<double>& runWidths, bool mirror) const;
    // Calls fn with the cell origin and the strokes of every character of the display string that
    // has strokes in the stroke font; characters without strokes still advance. The stroke reader's
    // last code is cleared first; a repeated character reuses the strokes already read.
    void ForEachStrokeChar(const std::string& name, bool mirror,
                           const std::function<void(const CDPoint&, const std::string&)>& fn) const;
    // The segments that one stroke character draws: cell steps of 1/32 of the width (negated when
    // mirrored) and height, turned by the text's angle about the cell origin, moved to origin.
    void GetStrokeSegments(const std::string& strokes, bool mirror, const CDPoint& origin,
                           std::vector<Segment>& segments) const;
    // The logical font of a TrueType text at a height (logical units), escapement and weight: its
    // own font, or the profile's default face (the Japanese one for a Japanese string).
    LOGFONTA MakeTrueTypeFont(int height, int escapement, int weight, int quality) const;
    // The font a TrueType text is measured and converted with: em height = size, so one glyph unit
    // stands for a hundredth of a millimetre.
    CTrueTypeFont GetMeasureFont() const;

    // value x scale truncated toward zero, as the stored whole-number fields take it; a product
    // that misses a whole number only by the rounding of the multiplication (0.29 x 100 gives
    // 28.999999999999996) counts as that whole number.
    static std::int32_t TruncScaled(double value, double scale);
    // The font record's height (an em height, negative) of a size; the most negative size, which
    // has no negation, counts as the largest.
    static std::int32_t EmHeight(int size) { return size == INT32_MIN ? -INT32_MAX : -size; }

    // --- Read by the painter and the photo-plot writer ---
    // The angle as stored (the bounds are not brought up to date).
    double GetTextAngle() const { return m_dAngle; }

protected:
    void CalcBoundingRect() override;
    void DataWrite(CArchive& ar);
    void DataRead(CArchive& ar, int version);

private:
    // Width and height of the display string; TrueType texts through the installed faces.
    CDSize MeasureStroke(const std::string& name) const;
    CDSize MeasureTrueType(const std::string& name) const;
    // The dialog record filled from the text (shared by InputText and SetAttribute).
    void FillDialog(TextDialogData& data) const;
    // board: the one whose turret entry the text takes (its own, or the one it is input for).
    void ApplyStrokeChoice(const TextDialogData& data, DocumentServices* board);
    void MarkDirty() { ResetBounding(); }
    // A flip turns the angle to 2 pi minus itself, kept in [0, 2 pi) as reading keeps it, so a
    // flipped text of angle 0 is saved as a fresh open of its file gives it.
    void MirrorAngle();

    CDPoint m_ptPoint;
    std::string m_strText;
    int m_nSize = 200;
    LOGFONTA m_font;
    std::uint8_t m_bPointChecked = 0;
};
