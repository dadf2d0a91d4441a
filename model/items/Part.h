#pragma once
// Placed part (a footprint) on a board or in a part library. A part owns its lines, arcs, lands,
// holes, vias, free texts, terminals and surfaces, and three named texts: the library package
// name, the reference designator (prefix, number, suffix; "?" marks an unnumbered part) and the
// value. While a part is stored (binary record, text form, part library) its items carry part-layer
// codes instead of board layers, so that one footprint can be placed on either side of any board;
// the board document converts both ways.
//
// Inside a part the copper of one terminal carries that terminal's id (1 .. net count): the
// terminal groups that net matching, terminal rectangles and the part's clearance check use.

#include "model/geometry/DPoint.h"
#include "model/geometry/DRect.h"
#include "model/geometry/DSize.h"
#include "model/items/ItemBase.h"
#include "model/items/Text.h"
#include "model/sheet/ItemList.h"

#include <cstdint>
#include <string>
#include <vector>

class CArchive;
class CArc;
class CHole;
class CLand;
class CLine;
class CNetLine;
class CSheet;
class CSur;
class CTer;
class CVia;
class DocumentServices;
struct tagDCODE;
struct tagGERBAR;
namespace platform {
class DrawContext;
}

// Type word bits of a part.
enum PartType : int
{
    PART_MOUNT_MASK = 0x3, // 0 DIP (through-hole), 1 SMD, 2 card edge, 3 not a circuit part
    PART_DIP = 0x0,
    PART_SMD = 0x1,
    PART_CARD_EDGE = 0x2,
    PART_NOT_CIRCUIT = 0x3,
    PART_OTHER_SIDE = 0x10,  // lies on the solder side
    PART_ROTATE_LOCK = 0x40, // Rotate without force does nothing
    PART_MOVE_LOCK = 0x80,   // Offset and Scale without force do nothing
    PART_SCALABLE = 0x100,
    PART_MIRRORED = 0x1000, // mirrored once for the other side by the part edit
    PART_EXPLODED = 0x2000, // ExpItem removed items (their codes are ORed into the high half)
    PART_SCALED = 0x4000,
    PART_PLACED = 0x8000 // numbered and fixed
};

// Part-layer codes that contained items carry while the part is stored.
enum PartLayerCode : std::uint32_t
{
    PLC_WIRE_MAX = 0xFFFF, // 1 .. 0xFFFF: a 1-based wiring position
    PLC_HOLE = 0x10000,
    PLC_SILKLINE = 0x20000,
    PLC_SILKTEXT = 0x40000, // always the code of the name, reference and value texts
    PLC_METALMASK = 0x80000,
    PLC_RESIST = 0x100000,
    PLC_NOWIRING = 0x200000,
    PLC_COCAREA = 0x400000,
    PLC_TERM = 0x800000, // always the code of terminals and their number texts
    PLC_DIMS = 0x1000000,
    PLC_ORIGIN = 0x2000000,
    PLC_DIPOUTLINE = 0x4000000,
    PLC_CIRCUIT = 0x8000000,
    PLC_OTHER_SIDE = 0x10000000, // the same pair on the opposite board side
    PLC_SMDOUTLINE = 0x20000000,
    PLC_NOVIA = 0x40000000
};

class CPart : public CItemBase
{
public:
    // --- Construction and copy ---
    // Layer -1, turret -1, empty texts and lists; the three texts belong to the part.
    CPart();
    // Origin, area corners from the rectangle (0 (left, bottom), 1 (right, bottom), 2 (right, top),
    // 3 (left, top)), package max and the package-and-scale word. The angle and the last argument are
    // not stored: the caller sets angle and type afterwards where needed.
    CPart(const CDPoint& origin, const CDRect& area, unsigned packageMax, unsigned packageScale, double angle,
          int type);
    // From a "Part" text line; the named texts and items arrive with the following lines.
    explicit CPart(const char* line);
    CPart(const CPart& other);
    // Frees every contained item and the three texts.
    ~CPart() override;

    // The item base, origin, package words, the three texts and the net count; then every list is
    // replaced by copies of the other's items.
    CPart& operator=(const CPart& other);
    // List counts, origin (1e-6), package words, type, exact angle and the three named texts;
    // contained items are not compared.
    int operator==(const CPart& other) const;
    // operator== and, pair by pair, the free texts, the vias and the terminals taken in terminal
    // order (so the terminals' list order does not matter).
    int Compare(const CPart& other) const;

    // --- Accessors ---
    CText* GetPartNameText() { return &m_PartName; }
    CText* GetRefNameText() { return &m_RefName; }
    CText* GetValNameText() { return &m_ValName; }
    const CText* GetPartNameText() const { return &m_PartName; }
    const CText* GetRefNameText() const { return &m_RefName; }
    const CText* GetValNameText() const { return &m_ValName; }
    const std::string& GetPartName() const { return m_PartName.GetName(); }
    const std::string& GetRefName() const { return m_RefName.GetName(); }
    const std::string& GetValName() const { return m_ValName.GetName(); }
    const CDPoint& GetOrg() const { return m_ptOrg; }
    // The origin only; the items do not move. The sheets above are told (TellSheetsMoved).
    void SetOrg(const CDPoint& p);
    // The package number: the low 16 bits of the package-and-scale word.
    unsigned GetPackage() const { return m_nPackageScale & 0xFFFF; }
    void SetPackage(unsigned package);
    unsigned GetScale() const { return m_nPackageScale >> 16; }
    void SetScale(int scale);
    unsigned GetPackageScale() const { return m_nPackageScale; }
    unsigned GetPackageMax() const { return m_nPackageMax; }
    void SetPackageMax(unsigned packageMax) { m_nPackageMax = packageMax; }
    // Every item of the part takes its entry from the board the part stands on (a surface also for
    // its outline), as when the part is stored: it may have been made on no board or another one.
    void RefreshItemEntries();
    const CDRect& GetARCBoundingRect() const { return m_rcARC; }
    void SetARCBoundingRect(const CDRect& rect) { m_rcARC = rect; }
    // The sheet that holds the part is told: it files the parts by that rectangle.
    void SetNetBoundingRect(const CDRect& rect);
    int GetPinCount() const { return m_Ters.GetCount(); }
    int GetTerCount() const { return m_Ters.GetCount(); }
    unsigned GetNetCount() const { return m_nNetCount; }
    // Set by the terminal-id flood (PartTerminalIds), which numbers the terminals' groups.
    void SetNetCount(std::uint32_t count) { m_nNetCount = count; }
    // Number of contained items of one kind bit (0 for anything else).
    int GetKindCount(int kind) const;
    // The list of a kind bit, or null: for the classes that work on a part's lists in place.
    CItemList* ListOf(int kind);
    const CItemList* ListOf(int kind) const;

    int GetMountClass() const { return m_nType & PART_MOUNT_MASK; }
    bool IsDIP() const { return GetMountClass() == PART_DIP; }
    bool IsSMD() const { return GetMountClass() == PART_SMD; }
    bool IsCardEdge() const { return GetMountClass() == PART_CARD_EDGE; }
    bool IsCircuit() const { return GetMountClass() != PART_NOT_CIRCUIT; }
    // On the component side.
    bool IsPartSide() const { return (m_nType & PART_OTHER_SIDE) == 0; }
    bool IsScale() const { return (m_nType & PART_SCALABLE) != 0; }
    bool IsScaled() const { return (m_nType & PART_SCALED) != 0; }
    bool IsPlaced() const { return (m_nType & PART_PLACED) != 0; }

    // --- Persistent forms (PartFormat) ---
    // Binary record of the board file (version 6, 5 for the older form) or of the part library.
    // A record cut short throws ArchiveError and leaves the part as it was.
    void Serialize(CArchive& ar, int version);
    // Storing: the text form ("Part" line, "Name", "Ref", "Val", item lines, "PartEnd"). Loading:
    // finishes a part that the layer text reader has filled (board layers again, terminal ids).
    void SerializeText(CArchive& ar);
    // The storing text form as bytes; the items' layers are written as part-layer codes of doc.
    std::string GetTextLines(DocumentServices* doc);
    // Board layers of the contained items to part-layer codes and back. Without a document nothing
    // is converted. Mode 1 exchanges the first and the last wiring layer for a part on the other side
    // (older records).
    void PartLayToID(DocumentServices* doc);
    void IDToPartLay(DocumentServices* doc, int mode);

    // --- Reference, value and name ---
    // The whole text item (position, size, font, flags, layer); the part becomes its parent.
    void SetPartName(const CText& text);
    void SetRefName(const CText& text);
    void SetValue(const CText& text);
    // The string (or a whole text line); the not-printable flag is cleared. A reference with "?"
    // also clears the placed flag.
    void SetPartName(const char* name);
    void SetRefName(const char* name);
    void SetValue(const char* name);
    // The reference as prefix, number and suffix (PartReference::GetRefName, which also numbers
    // and orders references).
    int GetRefName(std::string& prefix, std::string& suffix, int& number) const;
    // 0 makes the reference unnumbered (and unplaced); another number is taken when the reference is
    // unnumbered or force is set. An empty reference never changes.
    void SetRefNo(int number, int force);
    void IncRefName(int step);
    // Sets (only for a numbered reference; 0 otherwise) or clears the placed flag.
    int SetPlaced(int placed);
    // The first free text containing the key, with its first strlen(key) bytes cut off.
    std::string FindString(const char* key) const;
    // The value of the first property text of that name (case-insensitive).
    std::string GetProperty(const char* name) const;
    // Text search through CText::Find: mask 1 name, 2 reference, 4 value; only when none of them
    // hits, 0x20 free texts, then 0x100 the name texts of the lines.
    bool Find(CDPoint& point, const std::string& text, int matchCase, int whole, int hidden, int mask);
    // 1 shows, 0 hides, 2 leaves a text unchanged; empty texts are always shown.
    void SetDisp(int name, int ref, int value);

    // --- Contained items ---
    // Each makes the part the new item's parent and appends it.
    CLine* NewLine(const CLine& line);
    CLine* NewLine(const CDPoint& start, const CDPoint& end, int turret, int type);
    CArc* NewArc(const CArc& arc);
    CArc* NewArc(const CDPoint& centre, unsigned radius, int start, int end, int turret);
    CLand* NewLand(const CLand& land);
    CLand* NewLand(const CDPoint& point, int turret);
    CHole* NewHole(const CHole& hole);
    CHole* NewHole(const CDPoint& point, double diameter, bool round, double width, double radius,
                   double angle);
    CVia* NewVia(const CVia& via);
    CTer* NewTer(const CTer& ter);
    CTer* NewTer(const CDPoint& point, const CText& number);
    CText* NewText(const CText& text);
    CSur* NewSur(const CSur& sur);
    CSur* NewSur(int turret);

    POSITION GetFirstLinePos() { return m_Lines.GetHeadPosition(); }
    POSITION GetFirstArcPos() { return m_Arcs.GetHeadPosition(); }
    POSITION GetFirstLandPos() { return m_Lands.GetHeadPosition(); }
    POSITION GetFirstHolePos() { return m_Holes.GetHeadPosition(); }
    POSITION GetFirstViaPos() { return m_Vias.GetHeadPosition(); }
    POSITION GetFirstTextPos() { return m_Texts.GetHeadPosition(); }
    POSITION GetFirstSurPos() { return m_Surs.GetHeadPosition(); }
    POSITION GetFirstTerPos() { return m_Ters.GetHeadPosition(); }
    POSITION GetLastTerPos() { return m_Ters.GetTailPosition(); }
    CLine* GetNextLine(POSITION& pos);
    CArc* GetNextArc(POSITION& pos);
    CLand* GetNextLand(POSITION& pos);
    CHole* GetNextHole(POSITION& pos);
    CVia* GetNextVia(POSITION& pos);
    CText* GetNextText(POSITION& pos);
    CSur* GetNextSur(POSITION& pos);
    CTer* GetNextTer(POSITION& pos);
    CTer* GetPrevTer(POSITION& pos);

    // Id 0, the vias' and holes' per-layer ids 0; the holes keep their plated marks.
    void ResetID();
    // Deletes every free text whose string begins with start.
    void DeleteText(const char* start);

    // --- Geometry ---
    // Nothing when move-locked and not forced; otherwise the part moves with everything it holds.
    void Offset(const CDPoint& delta, bool force = false);
    // The whole part moves so that its origin scales about centre; the items keep their size.
    void Scale(const CDPoint& centre, const CDSize& factors, bool force = false);
    // Lines, arcs, surfaces and land positions scale about the origin.
    void Scale(double factor);
    // Nothing when rotation-locked and not forced.
    void Rotate(const CDPoint& centre, double angle, bool force = false);
    // About the origin, without force.
    void Rotate(int angle);
    void MirrorX(double x);
    void MirrorY(double y);
    // Only texts that carry the partial-selection flag.
    void RotateText(const CDPoint& centre, double angle);
    void MirrorXText(double x);
    void MirrorYText(double y);

    // The bounds over the document's displayed layers.
    void CalcBoundRect(DocumentServices* doc);
    // The bounds over the listed layers, vias always.
    void CalcBoundRect(const std::vector<std::uint8_t>& layers);
    // The union of the terminals' rectangles (rebuilt when empty; PartGeometry makes the terminals').
    const CDRect& GetNetBoundingRect();

    // --- Hit tests (PartHitTest) ---
    int CheckPoint(const CDPoint& p, int layer);
    int CheckPoint(const CDRect& r, int layer);
    int CheckItemPoint(CDPoint& p, int layer, double distance);

    // --- Read by the painter and the photo-plot writer ---
    // The part's own list of one kind bit (not for a sheet or any other value).
    CItemList& ItemList(int kind) { return *ListOf(kind); }

    // --- Read and taken over by the persistent forms (PartFormat) ---
    // The angle as stored, without measuring the part first (GetAngle measures).
    double GetStoredAngle() const { return m_dAngle; }
    // An area corner: 0 (left, bottom), 1 (right, bottom), 2 (right, top), 3 (left, top).
    const CDPoint& GetCorner(int i) const { return m_ptArea[i & 3]; }
    // Takes over the other's fields and items (the other is left empty).
    void TakeContents(CPart& other);

protected:
    void CalcBoundingRect() override;

private:
    // The name, reference and value texts belong to this part.
    void AdoptNameTexts();
    void CopyNameTexts(const CPart& other);

    // Frees every contained item.
    void DeleteItems();
    void MarkDirty() { ResetBounding(); }

    CDPoint m_ptOrg;
    CDRect m_rcNet;
    CDRect m_rcARC;
    std::uint32_t m_nPackageMax = 0;
    std::uint32_t m_nPackageScale = 0;
    std::uint32_t m_nNetCount = 0;
    CText m_PartName;
    CText m_RefName;
    CText m_ValName;
    CItemList m_Vias;  // CVia
    CItemList m_Holes; // CHole
    CItemList m_Lands; // CLand
    CItemList m_Texts; // CText
    CItemList m_Lines; // CLine
    CItemList m_Arcs;  // CArc
    CItemList m_Ters;  // CTer
    CItemList m_Surs;  // CSur
};
