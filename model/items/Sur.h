#pragma once
// Surface item: a filled area of a layer (a copper pour, a filled graphic area or a region read
// from a photo-plot). Its shape is a closed outline of line and arc items minus any number of
// cut-outs (windows), each itself a surface. The interior is hatched by fill lines that the surface
// generates from its outline at a pitch that follows its turret's width, in the direction of its
// angle. Named attributes are kept as property texts ("&name&value"); the system itself sets only
// "COC", a height attribute "top bottom" in millimetres.
//
// The surface owns everything in its five lists: outline lines, outline arcs, windows, fill lines
// and property texts. Fill lines are derived data: never stored, copied or compared.

#include "model/geometry/DPoint.h"
#include "model/geometry/DRect.h"
#include "model/geometry/DSize.h"
#include "model/items/ItemBase.h"
#include "model/items/ItemBaseList.h"
#include "model/sheet/ItemList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace platform {
class DrawContext;
struct Region;
} // namespace platform
class CArchive;
class CArc;
class CLine;
class CSheet;
class CText;
class FillLineIndex;
struct tagDCODE;
struct tagGERBAR;

// Type word bits of a surface (the rest of the word is stored and compared unchanged).
enum SurType : int
{
    SUR_NEGA = 0x2,      // negative surface: the fill makes strips between every pair of crossings
    SUR_EDGE = 0x2000,   // stretch mode: some outline item has exactly one end marked
    SUR_FILLED = 0x4000, // the fill lines are current (a non-forced fill does nothing)
    SUR_NOFILL = 0x8000, // no fill lines drawn or made by a non-forced fill
    SUR_TRANSIENT = SUR_EDGE | SUR_FILLED // never in the binary record, ignored by comparison
};

// Marks that outline chaining puts on outline lines and arcs until ResetModify.
enum SurChainMark : int
{
    SUR_CHAIN_REVERSED = 0x10000, // a line swapped end for end, an arc walked from its end angle
    SUR_CHAIN_FIRST = 0x20000     // first item of a loop in the chained list
};

class CSur : public CItemBase
{
public:
    // Layer -1, turret -1, angle 0, type 0, empty lists.
    CSur();
    // An empty surface assigned from the other (operator=).
    CSur(const CSur& other);
    // An empty surface with that turret (and so an empty, generated fill).
    explicit CSur(int turret);
    // Copies of the given lines and arcs become the outline (arrows and end marks cleared), copies
    // of the texts its property texts; then the ends are snapped together and the turret of the
    // first line (else of the first arc) is taken. The third list is not used: every caller passes
    // it empty. The lists hold CLine, CArc and CText items respectively.
    CSur(const CItemBaseList& lines, const CItemBaseList& arcs, const CItemBaseList& unused,
         const CItemBaseList& texts);
    // From a "Sur " or "Wnd " header line: turret, type, angle in degrees, layer, id.
    explicit CSur(const char* line);
    ~CSur() override;

    // Copies the item base, then APPENDS copies of the other's outline lines and arcs (end marks
    // cleared), windows and property texts; fill lines are not copied. Clears the edge and
    // fill-made bits. The target's own items stay in front of the copies.
    CSur& operator=(const CSur& other);
    // Turret, type apart from the edge and fill-made bits, and pairwise in list order the outline
    // lines, outline arcs, windows and property texts. Layer, angle, id and fill are not compared.
    bool operator==(const CSur& other) const;
    int Compare(const CSur&) const { return 0; }

    // --- Contents ---
    // Takes the item itself as an outline line or arc; the surface becomes its parent.
    CLine* AddLine(std::unique_ptr<CLine> line);
    CArc* AddArc(std::unique_ptr<CArc> arc);
    // Copies (parent = this surface), returned.
    CArc* NewArc(const CArc& arc);
    CText* NewText(const CText& text);
    // A copy of the given surface becomes a window: its arcs are cut down to the outer boundary of
    // overlapping circles, duplicates dropped, and this surface's fill is deleted.
    CSur* NewWindow(const CSur& window);
    // Deletes every item of all five lists.
    void Delete();
    // Deletes the outline line or arc that is this very object, searching the windows too;
    // property texts and fill lines are not searched. 1 when found.
    int DeleteItem(const CItemBase* item);
    // Marks the outline ends inside the rectangle (windows too) and sets the edge bit when some
    // outline item, or a window, has exactly one end marked. The bit is never cleared here.
    void SetCheck(const CDRect& rect);

    // --- Accessors ---
    int IsNega() const { return m_nType & SUR_NEGA; }
    int CheckEdge() const { return m_nType & SUR_EDGE; }
    int IsNoCont() const { return m_nType & SUR_NOFILL; }

    int GetLineCount() const { return m_Lines.GetCount(); }
    int GetArcCount() const { return m_Arcs.GetCount(); }
    int GetWndCount() const { return m_Windows.GetCount(); }
    int GetSurLineCount() const { return m_SurLines.GetCount(); }
    int GetTextCount() const { return m_Texts.GetCount(); }
    // Walks over one list: the first position (null when empty), then the item at a position with
    // the position moved on (null after the last).
    POSITION GetFirstLinePos() { return m_Lines.GetHeadPosition(); }
    CLine* GetNextLine(POSITION& pos);
    POSITION GetFirstArcPos() { return m_Arcs.GetHeadPosition(); }
    CArc* GetNextArc(POSITION& pos);
    POSITION GetFirstWndPos() { return m_Windows.GetHeadPosition(); }
    CSur* GetNextWnd(POSITION& pos);
    POSITION GetFirstSurLinePos() { return m_SurLines.GetHeadPosition(); }
    CLine* GetNextSurLine(POSITION& pos);
    POSITION GetFirstTextPos() { return m_Texts.GetHeadPosition(); }
    CText* GetNextText(POSITION& pos);
    // The first outline arc (null when there is none).
    CArc* GetHeadArc();
    // The start of the first outline line, else the start point of the first outline arc; (0, 0)
    // for a surface without outline.
    CDPoint GetPoint();

    // --- Properties ("&name&value" texts; names compare case-insensitively) ---
    std::string GetProperty(const char* name) const;
    void DeleteProperty(const char* name);
    // An empty value only deletes the property.
    void SetProperty(const char* name, const char* value);

    // Runs the surface dialog; true when accepted. With several, this is a blank scratch surface
    // that returns the choices: its turret (negative: leave unchanged), its "COC" property, and as
    // its layer number the "COC" check state x 4 + the no-fill check state (0 clear, 1 ticked,
    // 2 undetermined).
    bool EditSur(bool several);

    // --- Attributes and bounds ---
    // Sets the turret of every outline item and window and its own, then regenerates the fill.
    // With refresh false nothing happens when the number is already the surface's.
    void SetTurretNo(int turret, bool refresh = false);
    // The surface's own turret given to every outline item and window, and its hatch angle to
    // every window, without a fill: what a record read from a board file holds, where item text
    // may have given them others.
    void SpreadOwnValues();
    // Sets the layer of every outline item and window and its own (fill lines keep theirs).
    void SetLayerNo(int layer);

    // --- Fill (made by SurFill; the outline's housekeeping and chaining: SurOutline) ---
    // Regenerates the fill lines; without force only while the fill is out of date and wanted.
    void MakeSurLine(bool force);
    // Whether the last fill was refused as too large (never stored or copied).
    bool IsFillTooLarge() const { return m_bFillTooLarge; }
    void SetFillTooLarge(bool tooLarge) { m_bFillTooLarge = tooLarge; }
    // Counts the times fill lines were deleted (a new fill, a cut) or moved: an index of the fill
    // lines made before knows itself out of date (never stored or copied).
    std::uint32_t GetFillVersion() const { return m_nFillVersion; }
    void FillLinesDeleted() { ++m_nFillVersion; }
    // Likewise when a transform moves them (or moves the outline away from them).
    void FillLinesMoved() { ++m_nFillVersion; }
    // The index of the fill lines that a part's terminal ids last made (FillLineScope), for every
    // later read of its part while it holds them (FillLineIndex::Holds); never stored or copied,
    // null when there is none.
    FillLineIndex* GetFillLineIndex() const { return m_fillIndex.get(); }
    void SetFillLineIndex(std::unique_ptr<FillLineIndex> index);
    // What the fill was made from (SurFill::Source: the outline, windows, turret entry, angle and
    // type), kept with the fill version then: while neither has changed the fill lines are those a
    // fill made now would make (never stored or copied; empty when unknown).
    // need: the fewest lines of a part's budget that let the fill be made (ScanCount::need).
    void SetFillSource(std::string source, long long need = 0)
    {
        m_fillSource = std::move(source);
        m_nFillSourceVersion = m_nFillVersion;
        m_nRefusedBudget = -1;
        m_nFillNeed = need;
    }
    long long GetFillNeed() const { return m_nFillNeed; }
    // The fill lines were handed over from the surface of a part just read, which this copy of it
    // is about to be stored in place of (SurFill::TakeFill): the next non-forced fill keeps them
    // when it would make the same lines, else makes its own (never stored or copied).
    bool IsFillHandedOver() const { return m_bFillHandedOver; }
    void SetFillHandedOver(bool handedOver) { m_bFillHandedOver = handedOver; }
    bool IsFillFrom(const std::string& source) const
    {
        return m_nRefusedBudget < 0 && IsSourceNow(source);
    }
    // A fill from the source refused within a part's budget of that many fill lines: any fill from
    // the same source within that budget or a smaller one is refused too, without a scan (never
    // stored or copied).
    void SetFillRefused(std::string source, long long budget)
    {
        SetFillSource(std::move(source));
        m_nRefusedBudget = budget;
    }
    bool IsRefusedFrom(const std::string& source, long long budget) const
    {
        return m_nRefusedBudget >= budget && IsSourceNow(source);
    }
    // The angle the hatch runs at, as stored (GetAngle measures the surface first).
    double GetHatchAngle() const { return m_dAngle; }
    // Deletes the fill lines and marks the fill out of date.
    void DeleteSurLine();
    // Turns the fill lines alone (the fill made in the turned frame comes back by it).
    void RotateFillLines(const CDPoint& centre, double angle);
    // 1 when the surface is exactly one full-circle outline arc.
    int IsCircle() const;

    // --- Transforms (windows too; none regenerates the fill) ---
    // In stretch mode only marked ends move and the fill lines stay. Each works out every outline
    // end on its own (an arc's from its centre and angles; a line turned nearly level or upright is
    // made exactly so by moving its end alone), so that ends joined before can miss each other in
    // their last bits: a stored surface is given JoinOutlineEnds after, an output's is not.
    void Offset(const CDPoint& d);
    // Nothing for an angle of 0 or in stretch mode. With fill, the fill lines turn too unless the
    // surface has no fill. The surface's own angle is not changed.
    void Rotate(const CDPoint& centre, double angle, bool fill);
    void MirrorX(double x, bool fill);
    void MirrorY(double y, bool fill);
    // Arcs stay arcs under equal factors; otherwise each becomes scaled line segments.
    void Scale(const CDPoint& origin, const CDSize& factors);
    // The outline's ends, its windows' too, joined as reading the record joins them, so that the
    // surface is the one its saved record reads back as.
    void JoinOutlineEnds();

    // --- Hit tests, snapping and the grown outline (SurOutline) ---
    // On an outline stroke or on a window's outline stroke; unless frameOnly, also on a fill line.
    bool CheckPoint(const CDPoint& p, bool frameOnly);
    // 1 when a fill line, made afresh for the test, meets the rectangle.
    int CheckPoint(const CDRect& r);
    // Snaps p to the outline end nearest to it among those within distance; 1 when snapped.
    int CheckItemPoint(CDPoint& p, double distance);
    // Adds the outline grown by grow to the sheet (copper contact and clearance: ItemContact).
    void GetFrameData(CSheet* sheet, double grow);

    // --- Conversion ---
    // Adds copies of the outline lines and arcs, windows included, to the sheet.
    void BreakItem(CSheet& sheet);
    // Adds the outline lines, the outline arcs as line segments and the fill lines, windows
    // included, to the sheet; always 1.
    int ConvertLine(CSheet& sheet);

    // --- Persistent forms ---
    // Binary record: DataRead when the archive loads, else DataWrite. With keep 0 a loaded record is
    // read and dropped. A truncated or malformed record throws ArchiveError and leaves the surface
    // as it was. A loaded surface's fill is out of date: it is made once, where the surface is
    // stored or first asked for it.
    void Serialize(CArchive& ar, int version, int keep = 1);
    // The "Sur " block (or "Wnd " block for a window) of the item text form.
    void SerializeText(CArchive& ar, bool window = false);
    std::string GetTextLines(bool window = false);

    // --- Read by the painter, SurFill and SurOutline ---
    // The outline lines and arcs, the windows and the fill lines.
    CItemList& LineList() { return m_Lines; }
    CItemList& ArcList() { return m_Arcs; }
    CItemList& WindowList() { return m_Windows; }
    CItemList& FillLineList() { return m_SurLines; }
    // The outline items, texts and windows take their entries again from the surface's own board
    // (the surface was just stored on it; RefreshBoardEntry does the surface itself).
    void RefreshOutlineEntries();

protected:
    // Union of the outline lines' and arcs' rectangles (windows and fill lines do not count).
    void CalcBoundingRect() override;
    void DataWrite(CArchive& ar);
    void DataRead(CArchive& ar, int version, int keep);

private:
    bool IsSourceNow(const std::string& source) const
    {
        return !m_fillSource.empty() && m_nFillSourceVersion == m_nFillVersion && m_fillSource == source;
    }
    // The record's fields and contents read into this fresh surface, without generating a fill;
    // depth counts the enclosing windows.
    void ReadRecord(CArchive& ar, int version, int keep, int depth);
    // The angle given to itself and to its windows at every depth.
    void SetHatchAngle(double angle);
    // The turret given to every outline item and window and to itself, without a fill.
    void PushTurret(int turret, bool refresh);
    // The same with the entry given (a record read for a board the surface is not stored on yet).
    void PushTurretEntry(int turret, const tagTURRET& entry);
    void MarkDirty() { ResetBounding(); }

    CItemList m_Lines;            // CLine
    CItemList m_Arcs;             // CArc
    CItemList m_Windows;          // CSur
    CItemList m_SurLines;         // CLine, generated
    CItemList m_Texts;            // CText
    bool m_bFillTooLarge = false; // the last fill was refused (never stored or copied)
    std::uint32_t m_nFillVersion = 0;
    std::string m_fillSource; // never stored or copied
    std::uint32_t m_nFillSourceVersion = 0;
    long long m_nRefusedBudget = -1; // see SetFillRefused; -1 when the fill was not refused
    long long m_nFillNeed = 0;       // see SetFillSource
    bool m_bFillHandedOver = false;  // never stored or copied
    std::unique_ptr<FillLineIndex> m_fillIndex; // never stored or copied
};
