#pragma once
// The selection: items toggled by rectangle or chain, moved between the board, the selection and
// the replaced-items sets, counted, offset, rotated and mirrored, and the cutter targets. The
// sheets of the three sets are the board's; the feature works on them.

#include "document/SheetSet.h"
#include "document/StepCheck.h"
#include "document/host/HostLink.h"
#include "model/geometry/DPoint.h"
#include "model/geometry/DRect.h"
#include "model/geometry/DSize.h"
#include "model/items/ItemBaseList.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class Board;
class BoardViewsHost;
class CArc;
class CItemBase;
class CLine;
class CPart;
class CSheet;
class CSur;
class CText;
class DocumentState;
class InputToolHost;
class ItemFinder;
class ItemReturn;

class Selection
{
public:
    Selection(Board& board, DocumentState& state, const HostLink<BoardViewsHost>& views,
              const HostLink<InputToolHost>& inputTool)
        : m_board(board), m_state(state), m_views(views), m_inputTool(inputTool)
    {
    }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

    // Toggles what the rectangle touches on every enabled layer; the number of enabled layers.
    int SelectInRect(CDRect rect);
    void ToggleLayerInRect(CDRect rect, int layer);
    // Selects the texts the rectangle touches, with the lines, arcs and parts that carry them.
    void SelectTextsInRect(CDRect rect);
    // The equal item leaves the current selection sheet for its board sheet.
    int DeselectLine(CLine line);
    void DeselectArc(CArc arc);
    void DeselectText(CText text);
    void DeselectSur(CSur sur);
    void DeselectPart(CPart part);

    // Moves between the board, the selection and the replaced items; other sets do nothing but
    // where a function names its special forms.
    void MoveAllSheets(SheetSet from, SheetSet to);
    // True when nothing changed. The source may be SelectionViaParts and the target BoardViaParts.
    bool MoveSetItems(SheetSet from, SheetSet to, bool remove, bool all);
    void MoveSetItemsOtherLayers(SheetSet from, SheetSet to, bool remove);
    // Kind bits in skipMask stay. The target may be Discard.
    void MoveLayerItems(int skipMask, SheetSet from, SheetSet to, bool remove);
    // Lines and arcs of closed outlines stay. The target may be Discard.
    void MoveLayerItemsInFrame(SheetSet from, SheetSet to, bool remove);
    void OffsetSelection(const CDPoint& offset, int mode, bool allLayers);
    void OffsetSelectionAttr(const CDPoint& offset);
    void ScaleSelection(const CDPoint& base, const CDSize& factors);
    bool IsSelectionMarked(bool checkMarks);
    // Items of a kind (an Input-menu command id; anything else: all) on the selection, or for
    // any other set the board.
    int CountItems(SheetSet set, int commandId);
    int CountLayerItems(int layer, int commandId);
    bool IsSelectionEmpty();
    // Whether taking up a layer's items whole since this was last asked took copper groups off the
    // board with them: the board was grouped, though it may have no group left.
    bool TakeRemovedGroups() { return std::exchange(m_removedGroups, false); }
    bool IsSelectionUnchanged();
    // The enable test of the board-wide Tools commands (part list 32955, clean-up 32956, hole
    // chart 32846): enabled only while nothing is selected.
    bool OnUpdateToolCommand() { return IsSelectionEmpty(); }
    // Flags 0x1 lines, 0x8 arcs that the cutter path crosses go to the current selection sheet.
    void SelectCutterTargets(int flags);
    CDRect GetItemsRect(SheetSet set);
    void RotateSelection(const CDPoint& centre, double angle);
    void RotateSelectionText(const CDPoint& centre, double angle);
    void MirrorSelectionX(double axis);
    void MirrorSelectionY(double axis);
    void MirrorSelectionXText(double axis);
    void MirrorSelectionYText(double axis);
    void MirrorPrintSheet(CSheet* sheet);
    void SetSelectionCheck();
    // Layer -1 the current layer, 128 vias and parts; the copy now in the selection.
    CItemBase* SelectItem(CItemBase* item, int layer = -1);
    void DeselectItem(CItemBase* item, int layer = -1);
    void DeleteSelectedItem(CItemBase* item);
    // The board or the replaced items, anything else the selection. A selection dropped here ends
    // the step (the settle and the check run).
    void ClearSheets(SheetSet set, bool allLayers);
    // A command that empties the selection on its way to filling it again (a paste over a
    // selection) holds the step's end for its length: the board is settled and checked once the
    // command has ended.
    StepCheck::Hold HoldStepEnd();
    bool SelectChain(const CDPoint& point, int layer, bool followCross);
    bool DeselectChain(const CDPoint& point, int layer, bool followCross);
    // The sheet of a layer (LAYER_MAX: the via and part sheet) of the board, the selection or the
    // replaced items; nullptr for another set or layer.
    CSheet* GetSetSheet(SheetSet set, int layer);
    // Whether a board layer belongs to a part (either side of a part-layer record).
    bool IsPartLayer(int layer) const;
    // The selection goes back to the board and the command in progress ends.
    void EndEdit();
    // After the selection's change was recorded: the replaced items become the selection as it
    // now is, every layer, and neither stands for an item of the board any more (no board place),
    // so what goes back later goes back as a new item and joins the copper afresh.
    void KeepAsRecorded();
    // When nothing the selection's comparison sees has changed: the selection becomes the items
    // as they were taken up, to the last bit, so that what goes back is the board as it was. A
    // turn and the turn back, or a move and the move back, leave rounding behind that no step
    // records. Every layer.
    void TakeBackAsTaken();
    // The same while the selection goes on (an item deselected, a rectangle, copies begun): the
    // ends marked for stretching stay marked.
    void TakeBackAsTakenKeepingMarks();

    // A via or part of the selection kept off the board by a drop of copies, with the place it
    // stood at in its list.
    struct StackedItem
    {
        int kind;
        std::size_t index;
        std::unique_ptr<CItemBase> item;
    };
    // Before copies of the selection are recorded and dropped on the board: the vias and parts of
    // the selection that would land exactly on an identical one of the board, or on an identical
    // one before them in the selection, leave the selection, so that neither the drop nor its undo
    // step holds them. The board keeps one there, as reading the board file keeps one.
    std::vector<StackedItem> TakeStacked();
    // Puts them back where they stood, for a selection that floats on after the drop.
    void PutBackStacked(std::vector<StackedItem>& items);

private:
    // A selection whose last items went back to the board here (deselected by a click, a chain or
    // a rectangle) has ended, and the step it was part of with it, as when it is dropped.
    void EndIfEmptied(bool hadItems);

    // An item of a board sheet whose copy the selection holds, to leave the board once every copy
    // is made (LeaveBoard): an item that leaves a board sheet frees its copper group, which clears
    // the ids of the items the group reaches, and they would be copied without them.
    struct TakenItem
    {
        CSheet* sheet;
        int kind;
        CItemBaseList::POSITION pos;
    };
    static void LeaveBoard(const std::vector<TakenItem>& taken);
    void ToggleLayerInRect(CDRect rect, int layer, std::vector<TakenItem>& fromBoard);
    // Items that go from the set `from` to the board sheet of the layer when they leave the
    // selection or the replaced items for it (see ItemReturn); none for other moves.
    std::optional<ItemReturn> ReturnTo(SheetSet from, SheetSet to, int layer);
    // Copies of the items of `source`, a sheet of the set `from`, into the layer's sheet of `to`
    // (as ReturnTo says when they go back to the board).
    void AddSetItems(SheetSet from, SheetSet to, int layer, CSheet& source);
    // back: how the items go to a board sheet, or null for a plain copy.
    void MoveItemsOfKind(CSheet& from, CSheet* to, int kind, bool remove, CDRect& covered, ItemReturn* back);
    void MoveViaPartItems(CSheet& from, CSheet& to, bool remove, bool all, ItemReturn* back);
    // Empties a sheet whose items went elsewhere, noting the copper groups it held (a board sheet
    // taken up whole takes its groups with it).
    void EmptySheet(CSheet& sheet);
    bool WalkChain(const CDPoint& point, int layer, bool followCross, bool select);
    CItemBase* SelectItemWith(CItemBase* item, int layer, ItemFinder* boardFinder);
    void DeselectItemWith(CItemBase* item, int layer, ItemFinder* selFinder, ItemFinder* repFinder);

    Board& m_board;
    DocumentState& m_state;
    const HostLink<BoardViewsHost>& m_views;
    const HostLink<InputToolHost>& m_inputTool;
    bool m_removedGroups = false;
};
