#pragma once
// One layer of a board (or a selection, replaced-items, undo or work sheet): the container of the
// layer's items in ten lists, with the layer record that says how the layer is drawn. Items are
// stored by copy: a New operation allocates an item, assigns the given one to it, makes the sheet
// its parent and appends it; the caller keeps its own item. The sheet owns and frees its items.
//
// The operations that treat every kind alike (storing a copy, deleting by equality, counting,
// merging, emptying, bounds, moving, mirroring and rotating the whole sheet) reach the item classes
// only through the per-kind entries of SheetKinds.h. The typed operations of one kind (NewLine,
// DeleteLine, GetFirstLinePos, GetNextLine, ...) are thin wrappers over them. Sorting, the whole-
// sheet conversions, the dialog edits and the binary and text forms are classes of their own that
// work on a sheet they are given (SheetOrder, SheetTransform, SheetEditor, SheetBinaryFormat,
// SheetTextFormat).

#include "model/geometry/DPoint.h"
#include "model/geometry/DRect.h"
#include "model/geometry/DSize.h"
#include "model/items/ItemBase.h"
#include "model/items/ItemBaseList.h"
#include "model/services/Records.h"
#include "model/sheet/ItemList.h"
#include "model/sheet/NetLineList.h"
#include "model/sheet/SheetKinds.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CArchive;
class DocumentServices;
class CLine;
class CLand;
class CVia;
class CHole;
class CText;
class CArc;
class CPart;
class CSur;
class CTer;
class CNetLine;
namespace platform {
class DrawContext;
}
class CSheetIndex;

// Roles of a sheet (its sheet type).
enum SheetType
{
    SHEET_BOARD = 0,          // board layer sheet
    SHEET_SELECTION = 2,      // selection sheet of a layer
    SHEET_WORK = 3,           // work sheet, or a sheet just constructed
    SHEET_BOARD_VIAPART = 4,  // via and part sheet of the board (layer 128)
    SHEET_REPLACED = 5,       // replaced-items sheet of a layer
    SHEET_SELECT_VIAPART = 6, // via and part sheet of the selection
    SHEET_REPLACED_VIAPART = 7,
    SHEET_UNDO = 12,
    SHEET_REDO = 13
};

// Bits of GetSheetBitType.
enum SheetBits
{
    SHEETBIT_BOARD = 0x1,      // board sheet (carries net ids)
    SHEETBIT_SELECTION = 0x2,  // selection sheet
    SHEETBIT_REPLACED = 0x4,   // replaced-items sheet
    SHEETBIT_OWN_LAYERS = 0x8, // stored items keep their own layers (vias and parts of all layers)
    SHEETBIT_DOCWORK = 0x10    // document work sheet
};

class CSheet : public CItemBase
{
public:
    // A sheet without a document: layer -1, W-layer 0, empty lists, default layer record.
    explicit CSheet(int sheetType = SHEET_WORK);
    // A layer sheet of a document: W-layer, type word and layer number as given, sheet type 3.
    CSheet(int wLayer, int typeFlags, int layer, DocumentServices* doc);
    // Empties the sheet (DeleteContents) and frees its items.
    ~CSheet() override;

    CSheet(const CSheet&) = delete;
    // Copies the base, document, cross-layer name, type, W-layer and layer record, then the items
    // (defined with the rest of the layer sheet).
    CSheet& operator=(CSheet& other);
    // Whole-sheet comparison (defined with the rest of the layer sheet).
    int operator==(CSheet& other);

    // Accessors.
    int GetSheetType() const { return m_nSheetType; }
    void SetSheetType(int type) { m_nSheetType = type; }
    // 1 board, 2 selection, 4 replaced items, 8 items keep their own layers, 16 document work sheet.
    int GetSheetBitType() const;
    int GetWLayer() const { return m_nWLayer; }
    void SetWLayer(int wLayer) { m_nWLayer = wLayer; }
    DocumentServices* GetDocument() const { return m_pDoc; }
    void SetDocument(DocumentServices* doc) { m_pDoc = doc; }
    int GetCrossLayerNo() const { return m_nCrossLayer; }
    void SetCrossLayerNo(int layer) { m_nCrossLayer = layer; }
    const std::string& GetCrossLayerName() const { return m_strCrossLayer; }
    void SetCrossLayerName(const std::string& name) { m_strCrossLayer = name; }
    tagLAYER GetLayer() const { return m_layer; }
    tagLAYER* GetLayerPoint() { return &m_layer; }
    void SetLayer(const tagLAYER& layer) { m_layer = layer; }
    bool IsDisp() const { return m_layer.display != 0; }
    bool IsEnable() const { return m_layer.enable != 0; }
    bool IsNega() const { return (m_nType & 0x8) != 0; }
    bool IsEmpty() const { return m_nCount == 0; }
    // A sheet of the board itself: a layer's board sheet or the board's via and part sheet.
    bool IsBoardSheet() const { return m_nSheetType == SHEET_BOARD || m_nSheetType == SHEET_BOARD_VIAPART; }
    // Number of items in the nine item lists (copper groups not counted).
    int GetItemCount() const { return m_nCount; }
    // The last net id given out on this sheet.
    std::uint32_t GetNetIDCounter() const { return m_nNetID; }
    void SetNetIDCounter(std::uint32_t id) { m_nNetID = id; }

    // Generic item access by kind bit; the typed operations of each kind are built on these.
    // Storing a copy: allocate through the kind's entry, make the sheet the parent, append, count,
    // take the sheet's layer unless the bit type has 0x8, run the kind's storing rules. Null for a
    // value that is no item kind; a std::logic_error for a kind whose entry was never installed
    // (InstallQuarnHooks not run), never a null item its caller would use.
    CItemBase* StoreCopy(const CItemBase& item);
    // Stores an item made for this sheet as StoreCopy stores its copy (null, the item freed, for a
    // value that is no item kind).
    CItemBase* StoreItem(std::unique_ptr<CItemBase> item);
    // On a board sheet (a layer's, or the via and part sheet): a copy of an item taken from this
    // sheet, stored back at the place in its kind's list that the item carries (CItemBase::GetPlace),
    // so that the list reads as before it was taken. Elsewhere, or when the place is not one this
    // sheet gave or another item holds it, the copy goes last, as StoreCopy puts it.
    CItemBase* StoreInPlace(const CItemBase& item);
    // Frees the first item of the given one's kind that is equal to it (after taking it out of its
    // copper groups): 1, or 0 when none is equal.
    int DeleteEqualItem(const CItemBase& item);
    // Frees the item itself when the sheet holds it (its index knows it without a walk), else the
    // first item equal to it: 1, or 0 when none went.
    int DeleteItemOrEqual(const CItemBase& item);
    // The position of the first item, in its kind's list order, that its class's equality finds
    // equal to the given one; null when none is. With the spatial index kept up to date, only the
    // items around the given one's equality place (a part's origin) are compared.
    POSITION FindFirstEqual(const CItemBase& item);
    // Frees the item at a position of a kind's list (as a Delete operation frees it), for callers
    // that walk the sheet and know where the item stands: no search by equality.
    void DeleteItemAt(int kind, POSITION pos) { RemoveItemAt(kind, pos); }
    POSITION GetFirstItemPos(int kind);
    CItemBase* GetNextItem(int kind, POSITION& pos);
    POSITION GetLastItemPos(int kind);
    CItemBase* GetPrevItem(int kind, POSITION& pos);
    // Null for an empty list.
    CItemBase* GetHeadItem(int kind);
    // 0 and 1 the last item, n the one at index count - n; null when out of range.
    CItemBase* GetTailItem(int kind, int n);
    // 0-based; null when out of range.
    CItemBase* GetItemAt(int kind, int index);
    // Number of items of one kind bit (0 for anything else).
    int GetKindCount(int kind) const;
    // The list of a kind bit, or null: for the classes that work on a sheet's lists in place
    // (sorting, writing and reading its records).
    CItemList* ListOf(int kind);
    const CItemList* ListOf(int kind) const;

    // Item creation: each returns the stored item.
    CLine* NewLine(const CLine& line);
    CLine* NewLine(CDPoint start, CDPoint end, int turret, int flags);
    // A zero-length line at the point with the turret and type word of the sheet's last line.
    CLine* NewLine(CDPoint point);
    CLand* NewLand(const CLand& land);
    CLand* NewLand(CDPoint point, int turret);
    CVia* NewVia(const CVia& via);
    CVia* NewVia(CDPoint point, int viaNumber, int flags);
    CHole* NewHole(const CHole& hole);
    CHole* NewHole(CDPoint point, double diameter, bool round, double width, double radius, double angle);
    CText* NewText(const CText& text);
    CArc* NewArc(const CArc& arc);
    CArc* NewArc(CDPoint centre, double radius, double start, double end, int flags, int turret);
    // A full circle centred on one end of the line through its other end.
    CArc* NewArc(const CLine& line, bool atStart);
    CSur* NewSur(const CSur& sur);
    CSur* NewSur(CItemBaseList& lines, CItemBaseList& arcs, CItemBaseList& windows, CItemBaseList& texts);
    CSur* NewSur(CSheet* outline, bool reverse);
    // A surface made for this sheet stored as it is, where NewSur would store a copy of it: the
    // same storing rules, without copying its outline (photo-plot output of TrueType glyphs).
    CSur* NewSur(std::unique_ptr<CSur> sur);
    CTer* NewTer(const CTer& ter);
    CTer* NewTer(CDPoint point, const CText& number, int type);
    CPart* NewPart(const CPart& part);
    // As NewPart for a part just read: the read part's fill lines go to its copy where storing the
    // copy would make them again (SurFill::HandOverFills), so that they are not made twice.
    CPart* NewReadPart(CPart& part);
    CPart* NewPart(CDPoint origin, CDPoint corner1, CDPoint corner2, unsigned packageMax,
                   unsigned packageScale, double angle, unsigned char type);
    CNetLine* NewNetLine(const CNetLine& group);

    // Deletion: 1 when an equal item was found and freed, else 0.
    int DeleteLine(const CLine& line);
    int DeleteLand(const CLand& land);
    int DeleteVia(const CVia& via);
    int DeleteHole(const CHole& hole);
    int DeleteText(const CText& text);
    int DeleteArc(const CArc& arc);
    int DeleteSur(const CSur& sur);
    int DeleteTer(const CTer& ter);
    int DeletePart(const CPart& part);

    // Iteration: the first position (null for an empty list), and the item at a position with the
    // position moved on (null after the last); the head item (null for an empty list).
    POSITION GetFirstLinePos();
    CLine* GetNextLine(POSITION& pos);
    CLine* GetHeadLine();
    // 0 and 1 the last line, n the line at index count - n.
    CLine* GetTailLine(int n);
    POSITION GetFirstLandPos();
    CLand* GetNextLand(POSITION& pos);
    CLand* GetHeadLand();
    POSITION GetFirstViaPos();
    CVia* GetNextVia(POSITION& pos);
    CVia* GetHeadVia();
    POSITION GetFirstHolePos();
    CHole* GetNextHole(POSITION& pos);
    CHole* GetHeadHole();
    POSITION GetFirstTextPos();
    CText* GetNextText(POSITION& pos);
    CText* GetHeadText();
    POSITION GetFirstArcPos();
    CArc* GetNextArc(POSITION& pos);
    CArc* GetHeadArc();
    POSITION GetFirstPartPos();
    CPart* GetNextPart(POSITION& pos);
    CPart* GetHeadPart();
    // 0-based; null when out of range.
    CPart* GetPart(int index);
    POSITION GetFirstSurPos();
    CSur* GetNextSur(POSITION& pos);
    CSur* GetHeadSur();
    POSITION GetFirstTerPos();
    CTer* GetNextTer(POSITION& pos);
    CTer* GetHeadTer();

    // Copper groups of the layer (not counted as items).
    CNetLineList::POSITION GetFirstNetLinePos() { return m_netLines.GetHeadPosition(); }
    CNetLine* GetNextNetLine(CNetLineList::POSITION& pos) { return m_netLines.GetNext(pos); }
    CNetLineList::POSITION GetLastNetLinePos() { return m_netLines.GetTailPosition(); }
    CNetLine* GetPrevNetLine(CNetLineList::POSITION& pos) { return m_netLines.GetPrev(pos); }
    CNetLine* GetHeadNetLine() { return m_netLines.GetHead(); }
    CNetLine* GetTailNetLine() { return m_netLines.GetTail(); }
    int GetNetLineCount() const { return m_netLines.GetCount(); }

    // Whole-sheet operations.
    // Items of one kind, given as an Input-menu command id (ID_INPUT_LINE ... ID_INPUT_TER); any other
    // value gives the item count.
    int GetCount(int commandId) const;
    // Adds 1 to counts[n] for each item of the kind (command id) with slot n (turret or via number);
    // slots outside 0..slots-1 are not counted.
    void GetCount(int commandId, unsigned* counts, int slots = TURRET_MAX + 1);
    // Sum of the parts' layer counts (defined with the parts).
    int GetPartLayerCount(int layer, int commandId);
    // Marks every part, every via inside a part and their parents stale (defined with the parts).
    void ResetPartBoundRect();

    // Union of the items' rectangles (the null rectangle for an empty sheet), computed afresh.
    CDRect GetBoundingRect();
    // The same union, kept as the sheet's own rectangle.
    void CalcBoundingRect() override;
    // Adds copies of all items of the other sheet (the other keeps its items).
    CSheet& operator+=(CSheet& other);
    // As +=, each item stored by `store` (which answers the stored copy) instead of as a plain
    // copy, and without the board's reset of the other sheet's ids: for items that come back to
    // a board sheet, some of them with their ids.
    CSheet& AddItems(CSheet& other, const std::function<CItemBase*(CItemBase&)>& store);
    // As += followed by emptying the other sheet, but the items themselves move (no copies): for a
    // work sheet outside any copper group, such as a check's markers.
    void TakeItems(CSheet& other);
    // A copy of any item through its kind's storing; a sheet is merged with += and this sheet is
    // returned; null for an unknown kind.
    CItemBase* AddItem(CItemBase* item);
    // Deletes the item equal to the given one (1, or 0 when none); a given sheet is emptied.
    int DeleteItem(CItemBase* item);
    // 1 when the sheet holds an item equal to the given one.
    int CheckItem(CItemBase* item);
    // Frees every item and copper group; returns the rectangle the items covered. The net-id
    // counter goes back to the W-layer.
    CDRect DeleteContents();
    // Moves the last counts[k] items of each kind into dest (for undo): counts[0] the total, [1] to
    // [9] lines, lands, parts, arcs, vias, texts, holes, surfaces, terminals.
    void GetItemTail(const unsigned* counts, CSheet& dest);

    // Outline crossing: each line of this sheet against each line, then each arc, of the other;
    // then each arc of this sheet against each line and each arc of the other. The first crossing
    // gives 1 and its point in at (when given); none gives 0.
    int CheckFrameShort(CSheet* other, tagPOINTFX* at);

    // --- Items by place (the index itself is CSheetIndex) ---
    // Appends the items of the kinds (a mask of kind bits) whose bounding rectangles meet rect
    // (millimetres, edges included): kind by kind in the order of the kind bits, each kind in list
    // order. Answered from a spatial index built on first use. Items stored, deleted, put back in
    // place, or changed in a way that leaves their bounds stale are filed again one by one; a sort,
    // a whole-sheet change (the sheet's own bounds marked stale) or InvalidateIndex builds it again.
    void GetItemsIn(int kinds, const CDRect& rect, std::vector<CItemBase*>& out);
    // Appends the parts whose origins lie in rect, and perhaps a few others near it, in list order,
    // from the same index: a part's bounding rectangle need not hold its origin.
    void GetPartsByOrigin(const CDRect& rect, std::vector<CItemBase*>& out);
    // For code that changes items in a way that does not mark their bounds stale, or reorders the
    // lists: the index is built again on its next use.
    void InvalidateIndex() { ++m_nChanges; }
    // The position of one of the sheet's own items in its kind's list, found through the index
    // (no walk of the list); null for an item the sheet does not hold.
    POSITION FindItemPos(const CItemBase* item);

    // --- What changed since it was last asked ---
    // A board sheet notes each item stored on it and the bounds of each item taken off it; the undo
    // sheet notes each item recorded (an edit made in place records the item before and after).
    // The end of a step asks, to bring what the board derives from its items up to date where they
    // changed. Past a few thousand notes, or once the whole sheet was emptied, moved, mirrored or
    // turned, the notes say only that everything changed.
    // Appends the bounds of what changed to areas and forgets the notes: false, with nothing
    // appended, when everything changed.
    bool TakeChangedAreas(std::vector<CDRect>& areas);
    // Forgets the notes: what derives from the items was just made afresh.
    void ForgetChanges();
    // Grows with every part stored on the sheet or taken off it and every reordering or emptying of
    // its lists: what holds the sheet's parts by pointer, as they are, is current while it stays.
    std::uint64_t GetPartChanges() const { return m_nPartChanges + m_nChanges; }
    // The sheet's parts in list order, made again only when GetPartChanges moved since the last
    // call. Valid until the next change of the sheet's parts.
    const std::vector<CPart*>& Parts();
    // The places in Parts() of the parts whose terminals' rectangle (CPart::GetNetBoundingRect)
    // meets rect, rising, into places (emptied first). Answered from a grid of those rectangles,
    // made again once a part was stored, taken off or reordered, or its bounds or that rectangle
    // were reset (NotePartBounds) since: a step that touches no part files none.
    void PartPlacesNear(const CDRect& rect, std::vector<std::size_t>& places);
    // A part of the sheet changed its terminals' rectangle in place.
    void NotePartBounds() { ++m_nPartBounds; }
    // Notes that everything changed (on a board sheet): what the items derive from changed without
    // any item stored or taken off, a table's sizes or the wiring layers, say.
    void NoteEverything();
    // The references of the parts stored on the sheet or taken off it, for a reader that binds
    // terminals by reference and looks again only at the references that changed. BeginPartLog
    // starts (or starts again) an empty log; TakePartLog appends the references logged since to
    // refs and the parts taken off to gone (when given; they may be freed, and are only compared)
    // and starts again: false, with nothing appended, when no log was begun or when anything may
    // have changed (the log overflowed, or the lists were reordered or emptied).
    void BeginPartLog();
    bool TakePartLog(std::vector<std::string>& refs, std::vector<const void*>* gone);

    // --- Copper stored since the grouping pass last looked ---
    // The pass gives an id to every piece of copper without one. Between two passes an item is
    // without an id only if it was stored since, or if an id went to 0 somewhere
    // (CItemBase::GetIdClears): the pass looks at what was stored instead of at every item.
    // TakeStored appends the items stored on the sheet since it was last called and still on it,
    // in no particular order, and starts again: false, with nothing appended, on the first call,
    // once the lists were reordered or emptied, or past a few thousand stores.
    bool TakeStored(std::vector<CItemBase*>& stored);
    // Grows with every item of the kind stored on the sheet and every reordering or emptying of its
    // lists: for the passes of the wiring layers, which look at the vias and holes of other sheets.
    std::uint64_t GetStores(int kind) const;
    // Whether a clear of the item's id counts in CItemBase::GetIdClears: not while the sheet gives
    // an item it has just stored its ids afresh, as the stores are logged and counted already.
    bool CountsIdClear(const CItemBase* item) const { return IsBoardSheet() && item != m_pStoring; }
    // The parts stored on the sheet since a mark, for the passes that link the terminals of parts
    // without an id: a part is without one only if it was stored since, or if an id went to 0.
    // PartsStoredSince appends those stored after the mark and still on the sheet, in the order
    // stored: false, with nothing appended, when the sheet cannot tell (its lists were reordered or
    // emptied since the mark, too many were stored since, or no mark was asked for before).
    struct PartStoreMark
    {
        std::uint64_t stores = 0;
        std::uint64_t lists = UINT64_MAX;
    };
    PartStoreMark GetPartStoreMark();
    bool PartsStoredSince(const PartStoreMark& mark, std::vector<CPart*>& parts);
    // What this sheet's last pass saw: the id clears, the stores of the via and part sheet and of
    // the hole sheets, and the W-layer whose ids it gave (UINT64_MAX: no pass yet); and, when it
    // looked for the parts without an id, the id clears, the part changes of the via and part
    // sheet and the parts it found.
    struct GroupedAt
    {
        std::uint64_t idClears = UINT64_MAX;
        std::uint64_t viaStores = 0;
        std::uint64_t holeStores = 0;
        int wLayer = 0;
        std::uint64_t partIdClears = UINT64_MAX;
        std::uint64_t partChanges = 0;
        PartStoreMark partStores;
        std::vector<CPart*> unlinked;
    };
    GroupedAt& Grouped() { return m_groupedAt; }

    // --- Copper groups of the layer (the ids and groups themselves: CopperGroups) ---
    // The group list and the last net id given out, for the classes that give ids and build the
    // groups.
    CNetLineList& NetLines() { return m_netLines; }
    std::uint32_t& NetIDCounter() { return m_nNetID; }
    // Takes the item out of every group of this sheet with that id that holds it.
    void RemoveNetLineItem(std::uint32_t id, CItemBase* item);
    // Deletes the group at pos whole (its members lose the id; pos is invalid afterwards).
    void DeleteNetLineAt(CNetLineList::POSITION pos);
    // The via's land on this sheet.
    CLand GetLandImage(CVia* via, bool photo);
    // Whether a surface, line, arc or land of the sheet covers the point.
    bool CheckPoint(CDPoint point);
    // The placed parts' items on this layer, copied into a sheet like this one.
    void GetPartItems(CSheet& target, int padsOnly);

    // Whole-sheet transforms.
    // Nothing on an empty sheet or a delta of exactly (0, 0); arcs whose two end checks differ
    // move only when allArcs is non-zero.
    void OffsetItem(const CDPoint& delta, int allArcs);
    void MirrorX(double x);
    void MirrorY(double y);
    void Rotate(const CDPoint& centre, double angle);


    // --- The layer's via and part sheet ---
    // The via and part sheet of the document's same set: the selection's for a selection sheet,
    // else the board's; null without a document.
    CSheet* GetViaPartSheet() const;


protected:
    DocumentServices* SheetDocument() const override { return m_pDoc; }
    // An item's change reaches the index as that item's; the sheet's own, as a change of all.
    void ChildBoundsReset(CItemBase* child) override;
    // Frees the item at pos of a kind's list after taking it out of its copper groups; the count
    // and the bounds follow.
    void RemoveItemAt(int kind, POSITION pos);
    // DeleteContents; the rectangle goes to covered. Without covered (the destructor's way)
    // nothing is measured and no ancestor is touched: freeing must not reach text measuring, nor
    // what it uses, which may already be gone while the program shuts down.
    void FreeContents(CDRect* covered);

    DocumentServices* m_pDoc = nullptr;
    CNetLineList m_netLines;
    std::array<CItemList, SHEET_KIND_COUNT> m_lists; // indexed by SheetKindIndex
    tagLAYER m_layer;
    int m_nCrossLayer = 0;
    std::string m_strCrossLayer;
    int m_nWLayer = 0;
    int m_nCount = 0;
    std::uint32_t m_nNetID = 0;
    int m_nSheetType = SHEET_WORK;
    // The last place given to an item stored on a board sheet.
    std::uint32_t m_nLastPlace = 0;
    CDPoint m_point;

    // The notes of TakeChangedAreas, made on the first change.
    struct ChangeNotes;
    bool KeepsChangeNotes() const { return IsBoardSheet() || m_nSheetType == SHEET_UNDO; }
    ChangeNotes& Notes();
    void NoteStored(CItemBase* item);
    void NoteGone(CItemBase* item);
    std::unique_ptr<ChangeNotes> m_changes;
    // The log of BeginPartLog: the parts stored since, while they stay (read when taken: they are
    // complete by then), and the references of those taken off, as they were.
    struct PartLog;
    std::unique_ptr<PartLog> m_partLog;
    // Where items taken off a board sheet stood: by each one's place, the item that followed it, so
    // that putting it back in place finds its spot without a walk (StoreInPlace checks the spot).
    struct GapLog;
    std::unique_ptr<GapLog> m_gaps;
    void NoteGap(CItemList& list, POSITION pos);
    // The position after which an item placed at `place` goes back, as the gap it left says: false
    // when the log cannot tell.
    bool FindGap(CItemList& list, int kind, std::uint32_t place, POSITION& after);
    // The log of TakeStored, made on its first call.
    struct StoredLog;
    std::unique_ptr<StoredLog> m_storedLog;
    std::array<std::uint64_t, SHEET_KIND_COUNT> m_nStores{}; // indexed by SheetKindIndex
    // The journal of PartsStoredSince, begun when a mark is first asked for.
    struct PartJournal;
    std::unique_ptr<PartJournal> m_partJournal;
    void JournalPart(CItemBase* item, bool stored);
    const CItemBase* m_pStoring = nullptr; // the item AddItem gives its ids afresh
    GroupedAt m_groupedAt;

    // The spatial index and the change count it was built at.
    std::shared_ptr<CSheetIndex> m_index;
    std::uint64_t m_nChanges = 0;
    std::uint64_t m_nPartChanges = 0;
    std::uint64_t m_nIndexChanges = 0;
    // The list Parts gives, and GetPartChanges when it was made (none yet: the greatest value).
    std::vector<CPart*> m_parts;
    std::uint64_t m_nPartsAt = UINT64_MAX;
    // The grid of PartPlacesNear, and the part bounds changes it follows.
    struct PartGrid;
    std::unique_ptr<PartGrid> m_partGrid;
    std::uint64_t m_nPartBounds = 0;
    // Set while the sheet marks its own bounds stale after a change it told the index itself.
    bool m_bOwnReset = false;

private:
    // The index when it follows the changes told (null when there is none or it is to be built
    // again).
    CSheetIndex* LiveIndex();
    // The index, built or brought up to date.
    CSheetIndex& CurrentIndex();
    // ResetBounding for a change of the lists the index was told already.
    void ResetOwnBounding();
};
