// The board view's edit and display commands on the selection: modify through the item dialogs,
// surface convert and break, closing the cutter path, part-number click mode, the cursor after a
// display range, and the floating item following a change of the current layer.

#include "app/ViewDisplay.h"

#include "app/BoardInputCalls.h"
#include "app/BoardInputState.h"
#include "app/ViewSurface.h"
#include "document/board/Board.h"
#include "document/select/GridSnap.h"
#include "document/select/Selection.h"
#include "document/undo/UndoStore.h"
#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/ItemVisit.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Sur.h"
#include "model/items/SurOutline.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetEditor.h"
#include "model/sheet/SheetTransform.h"
#include "platform/Numbers.h"

#include <type_traits>

namespace {

constexpr int kSkipSurfaces = 0x80;

} // namespace

ViewDisplay::ViewDisplay(ViewSurface& view, BoardInputState& input, BoardInputCalls& calls, Board& board,
                         Selection& select, UndoStore& undo, GridSnap& snap)
    : view_(view), input_(input), calls_(calls), board_(board), select_(select), undo_(undo), snap_(snap)
{
}

bool ViewDisplay::IsFloating() const
{
    const BoardInputState& in = input_;
    return in.m_pFloatLine || in.m_pFloatLine2 || in.m_pFloatLand || in.m_pFloatVia || in.m_pFloatHole ||
           in.m_pFloatTer || in.m_pFloatArc || in.m_pFloatText || in.m_pFloatPart || in.m_pFloatSur;
}

void ViewDisplay::OnModify()
{
    BoardInputState& in = input_;
    in.m_rcSelection = select_.GetItemsRect(SheetSet::Selection);
    CSheet* viaParts = board_.GetSelectionSheet(LAYER_MAX);
    CSheet* edited = nullptr;
    if (viaParts && !viaParts->IsEmpty()) {
        edited = viaParts;
    } else {
        for (const auto& entry : board_.GetDisplayList()) {
            CSheet* sheet = board_.GetSelectionSheet(entry.second);
            if (sheet && !sheet->IsEmpty()) {
                edited = sheet;
                break;
            }
        }
    }
    int result = 0;
    if (edited) {
        in.m_rcSelection = edited->GetBoundingRect();
        result = SheetEditor(*edited).EditItem();
    }
    bool viaPartsChanged = false;
    // However the dialog closed, the selection ends here: a via or part that a turn or flip before
    // it put exactly on an identical one leaves the board with one, as Esc leaves it.
    if (!select_.IsSelectionUnchanged())
        select_.TakeStacked();
    // A dialog closed without a change leaves the selection equal to its copy: nothing to record.
    if (undo_.StoreSelectionChange()) {
        if (result != 0)
            in.m_rcSelection |= select_.GetItemsRect(SheetSet::Selection);
        viaPartsChanged = result != 0 && edited == viaParts;
    }
    in.m_bInputBusy = false;
    view_.InvalidateBoardRect(in.m_rcSelection);
    if (result == 2 && viaParts)
        view_.InvalidateBoardRect(viaParts->GetBoundingRect());
    select_.MoveSetItems(SheetSet::Selection, SheetSet::Board, true, viaPartsChanged);
    calls_.RestoreInputCommand();
}

void ViewDisplay::OnSurfaceConvert()
{
    select_.MoveSetItemsOtherLayers(SheetSet::Selection, SheetSet::Board, true);
    CSheet* selection = board_.GetCurrentSelectionSheet();
    CSheet* board = board_.GetCurrentBoardSheet();
    if (!selection || !board)
        return;
    if (selection->GetCount(ID_INPUT_SUR) > 0) {
        // Break: the surfaces' outlines come back as lines and arcs, one undo step.
        select_.MoveLayerItems(kSkipSurfaces, SheetSet::Selection, SheetSet::Board, true);
        undo_.StoreUndo(SheetSet::Selection, UndoKind::Replaced);
        CSheet pieces;
        for (POSITION pos = selection->GetFirstSurPos(); pos;)
            selection->GetNextSur(pos)->BreakItem(pieces);
        undo_.StoreUndoForItem(&pieces, UndoKind::Replacement);
        *board += pieces;
        select_.ClearSheets(SheetSet::Selection, false);
        calls_.RestoreInputCommand();
        view_.InvalidateAll();
        return;
    }
    // Convert: what does not close into an outline goes back first.
    select_.MoveLayerItemsInFrame(SheetSet::Selection, SheetSet::Board, true);
    if (selection->IsEmpty()) {
        view_.InvalidateAll();
        return;
    }
    SheetTransform(*selection).SetCheck(false);
    undo_.StoreUndo(SheetSet::Selection, UndoKind::Replaced);
    if (CSur* surface = selection->NewSur(selection, false)) {
        SurOutline(*surface).Normalize();
        undo_.StoreUndoForItem(surface, UndoKind::Replacement);
        select_.DeselectSur(*surface);
    }
    select_.ClearSheets(SheetSet::Selection, false);
    calls_.RestoreInputCommand();
    view_.InvalidateAll();
}

void ViewDisplay::OnCloseCutterPath()
{
    BoardInputState& in = input_;
    // The cutter path lives on the board's via and part sheet.
    if (CSheet* path = board_.GetBoardSheet(LAYER_MAX))
        path->NewLine(in.m_ptCentre, in.m_ptFirst, 0, 0);
    calls_.EndCommand();
    view_.InvalidateAll();
}

void ViewDisplay::OnPartNumberClick()
{
    BoardInputState& in = input_;
    if (in.m_nCommand == ID_PART_NUMBER_CLICK) {
        calls_.RestoreInputCommand();
        return;
    }
    if (in.m_nCommand != ID_RANGE_SELECT)
        in.m_nSavedCommand = in.m_nCommand;
    in.m_nCommand = ID_PART_NUMBER_CLICK;
}

void ViewDisplay::SnapCursorAfterRange()
{
    const CPoint cursor = view_.CursorPoint();
    const CRect client = view_.ClientRect();
    if (cursor.x < client.left || cursor.y < client.top || cursor.x >= client.right ||
        cursor.y >= client.bottom)
        return;
    const CDPoint snapped = snap_.SnapToGrid(view_.DeviceToBoard(cursor), false);
    input_.m_ptCursor = snapped;
    const int scale = board_.GetCoordScale();
    view_.MoveCursorToPoint(
        CPoint(platform::TruncateToInt32(snapped.x * scale), platform::TruncateToInt32(snapped.y * scale)));
    view_.ShowStatusText(snapped);
}

void ViewDisplay::MoveInputToCurrentLayer()
{
    BoardInputState& in = input_;
    const int command = in.m_nCommand;
    if (command < ID_INPUT_LINE || command > ID_INPUT_CUTTER || command == ID_INPUT_PART ||
        command == ID_INPUT_VIA || command == ID_INPUT_SUR || command == ID_INPUT_CUTTER)
        return;
    CItemBase* const floating[] = {in.m_pFloatLine, in.m_pFloatLine2, in.m_pFloatLand, in.m_pFloatHole,
                                   in.m_pFloatTer,  in.m_pFloatArc,   in.m_pFloatText};
    CItemBase* first = nullptr;
    for (CItemBase* item : floating)
        if (item && !first)
            first = item;
    if (!first)
        return;
    // The floating items' layer is the layer of the selection sheet that holds them.
    int from = -1;
    for (int layer = 0; layer < LAYER_MAX && from < 0; ++layer)
        if (first->GetSheet() == board_.GetSelectionSheet(layer))
            from = layer;
    const int current = board_.GetCurrentLayer();
    CSheet* target = board_.GetCurrentSelectionSheet();
    if (from < 0 || from == current || !target)
        return;
    CSheet* source = board_.GetSelectionSheet(from);
    CDRect dirty;
    auto move = [&](auto*& item) {
        if (!item)
            return;
        using Item = std::remove_reference_t<decltype(*item)>;
        dirty |= item->GetBoundingRect();
        auto* copy = ItemAs<Item>(target->AddItem(item));
        source->DeleteItem(item);
        item = copy;
        if (item)
            dirty |= item->GetBoundingRect();
    };
    move(in.m_pFloatLine);
    move(in.m_pFloatLine2);
    move(in.m_pFloatLand);
    move(in.m_pFloatText);
    move(in.m_pFloatHole);
    move(in.m_pFloatTer);
    move(in.m_pFloatArc);
    if (!dirty.IsRectNull())
        view_.InvalidateBoardRect(dirty);
    view_.InvalidateAll();
}
