#include "app/BoardSelectionEdit.h"

#include "app/BoardInputCalls.h"
#include "app/BoardInputCodes.h"
#include "app/BoardInputState.h"
#include "app/ViewPort.h"
#include "document/DocumentState.h"
#include "document/StepCheck.h"
#include "document/board/Board.h"
#include "document/commands/BoardSession.h"
#include "document/edit/ItemSplit.h"
#include "document/parts/PlacedParts.h"
#include "document/select/GridSnap.h"
#include "document/select/Selection.h"
#include "document/undo/UndoStore.h"
#include "model/geometry/Angles.h"
#include "model/items/ItemBase.h"
#include "model/items/ItemNumbers.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetClean.h"
#include "model/sheet/SheetTextFormat.h"
#include "platform/Archive.h"

#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

constexpr int kLastInternalCommand = 27;

bool IsInputId(int id)
{
    return id >= ID_INPUT_LINE && id <= ID_INPUT_CUTTER;
}

// Lines of the text that open a layer block ("Layer n t"), as the text reader finds them.
int CountLayerHeads(const std::string& text)
{
    int count = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = text.size();
        std::size_t first = pos;
        while (first < end && (text[first] == ' ' || text[first] == '\t'))
            ++first;
        if (end - first >= 6 && text.compare(first, 6, "Layer ") == 0)
            ++count;
        pos = end + 1;
    }
    return count;
}

} // namespace

using namespace board_input;

BoardSelectionEdit::BoardSelectionEdit(BoardInputState& state, BoardInputCalls& machine,
                                       BoardSession& session, ViewPort& port)
    : m_in(state), m_machine(machine), m_session(session), m_port(port)
{
}

bool BoardSelectionEdit::CanPaste() const
{
    return !m_in.m_bInputBusy;
}

bool BoardSelectionEdit::CanEditSelection()
{
    return !m_in.m_bInputBusy && !m_session.Select().IsSelectionEmpty();
}

bool BoardSelectionEdit::CanDeleteSelection()
{
    if (m_session.Select().IsSelectionEmpty())
        return false;
    return m_in.m_nCommand == kMoveBase || m_in.m_nCommand == kCopyBase || m_in.m_nCommand == ID_ATTR_MOVE;
}

bool BoardSelectionEdit::CanFlipRotate()
{
    if (m_session.Select().IsSelectionEmpty())
        return false;
    return m_in.m_nCommand <= kLastInternalCommand || IsInputId(m_in.m_nCommand) ||
           m_in.m_nCommand == ID_ATTR_MOVE || m_in.m_nCommand == ID_EDIT_PASTE;
}

void BoardSelectionEdit::FinishSelectionEdit(bool record, bool everyLayer)
{
    if (record) {
        // A via or part that lands exactly on an identical one leaves the board with one.
        if (!m_session.Select().IsSelectionUnchanged())
            m_session.Select().TakeStacked();
        m_session.Undo().StoreSelectionChange();
    }
    m_session.Select().MoveSetItems(SheetSet::Selection, SheetSet::Board, true, everyLayer);
    if (everyLayer) {
        // Pasted items may lie on layers that are not enabled: they land all the same, as recorded.
        for (int layer = 0; layer < LAYER_MAX; ++layer) {
            CSheet* selection = m_session.GetBoard().GetSelectionSheet(layer);
            if (selection && !selection->IsEmpty()) {
                *m_session.GetBoard().GetBoardSheet(layer) += *selection;
                selection->DeleteContents();
            }
        }
    }
    // What was replaced is recorded or back on the board: nothing may bring it back later.
    m_session.Select().ClearSheets(SheetSet::Replaced, true);
    m_in.m_bInputBusy = false;
    m_in.m_bCentreSet = false;
    m_in.m_bMoveBegun = false;
    m_machine.RestoreInputCommand();
    m_port.InvalidateAll();
}

void BoardSelectionEdit::DeleteSelection()
{
    if (CanDeleteSelection())
        RemoveSelection();
}

void BoardSelectionEdit::RemoveSelection()
{
    m_port.InvalidateBoardRect(m_machine.SelectionBounds());
    // What leaves the board is what was taken up (or last recorded): a turn of the selection at
    // rest is no part of the board to give back. That holds too when the turns cancel out, since
    // the turned items then only match the taken ones within the equality's tolerance.
    m_session.Undo().StoreUndo(SheetSet::Replaced, UndoKind::Deleted);
    m_session.Select().ClearSheets(SheetSet::Selection, true);
    m_session.Select().ClearSheets(SheetSet::Replaced, true);
    m_in.m_bInputBusy = false;
    m_in.m_bCentreSet = false;
    m_in.m_bMoveBegun = false;
    m_machine.RestoreInputCommand();
    m_port.InvalidateAll();
}

std::string BoardSelectionEdit::SelectionText()
{
    if (m_session.Select().IsSelectionEmpty())
        return std::string();
    CArchive ar(CArchive::store);
    ar.SetDocument(&m_session.GetBoard());
    for (const auto& entry : m_session.GetBoard().GetDisplayList()) {
        if (CSheet* sheet = m_session.GetBoard().GetSelectionSheet(entry.second); sheet && !sheet->IsEmpty())
            SheetTextFormat(*sheet).SerializeText(ar);
    }
    if (CSheet* viaParts = m_session.GetBoard().GetSelectionSheet(LAYER_MAX);
        viaParts && !viaParts->IsEmpty())
        SheetTextFormat(*viaParts).SerializeText(ar);
    std::vector<std::uint8_t> bytes = ar.TakeData();
    return std::string(bytes.begin(), bytes.end());
}

void BoardSelectionEdit::EndClipboardWrite(bool cut, bool written)
{
    if (!written) {
        m_machine.RestoreInputCommand();
        m_in.m_bInputBusy = false;
        return;
    }
    if (cut) {
        RemoveSelection();
        return;
    }
    // A turn or flip of the selection at rest is the step that the copy ends.
    EndRestingEdit();
    m_session.Select().MoveSetItems(SheetSet::Selection, SheetSet::Board, true, false);
    m_session.Select().ClearSheets(SheetSet::Replaced, true);
    m_in.m_bCentreSet = false;
    m_in.m_bMoveBegun = false;
    m_machine.RestoreInputCommand();
    m_in.m_bInputBusy = false;
    m_port.InvalidateAll();
}

bool BoardSelectionEdit::PasteText(const std::string& text, bool keepLayers, ItemNumbers::LeftOut* leftOut)
{
    if (m_in.m_bInputBusy)
        return false;
    m_bHadSelection = !m_session.Select().IsSelectionEmpty();
    // The selection replaced is part of the paste: the board is not at rest until the pasted items
    // are taken up, or the selection given back.
    const StepCheck::Hold hold = m_session.Select().HoldStepEnd();
    if (m_bHadSelection) {
        // The items stay recorded in the replaced-items set.
        m_session.Select().ClearSheets(SheetSet::Selection, true);
    } else {
        // Nothing was taken: what an earlier edit left there must not come back when the paste
        // is given up.
        m_session.Select().ClearSheets(SheetSet::Replaced, true);
    }
    // Everything is read before anything is pasted: a text cut short pastes nothing.
    std::vector<std::pair<int, std::unique_ptr<CSheet>>> layers;
    bool complete = true;
    try {
        CArchive ar(CArchive::load, std::vector<std::uint8_t>(text.begin(), text.end()));
        ar.SetDocument(&m_session.GetBoard());
        for (;;) {
            auto sheet = std::make_unique<CSheet>(0, 0, LAYER_MAX, &m_session.GetBoard());
            SheetTextFormat format(*sheet);
            const int layer = format.SerializeText(ar);
            if (layer < 0) {
                complete = sheet->IsEmpty();
                break;
            }
            // A damaged record is not taken in part, nor is the rest of the text.
            if (format.FoundDamage()) {
                complete = false;
                break;
            }
            layers.emplace_back(layer, std::move(sheet));
        }
    } catch (const ArchiveError&) {
        complete = false;
    } catch (const std::bad_alloc&) {
        complete = false;
    }
    complete = complete && !layers.empty() && CountLayerHeads(text) == static_cast<int>(layers.size());
    // Items whose numbers the model cannot carry are left out as a board file's reader leaves them
    // out; a paste takes the text whole or not at all.
    ItemNumbers::LeftOut uncarried;
    for (auto& [layer, sheet] : layers)
        SheetClean(*sheet).CleanUncarried(uncarried);
    if (uncarried.Any()) {
        complete = false;
        if (leftOut)
            *leftOut = uncarried;
    }
    if (!complete) {
        if (m_bHadSelection)
            m_session.Select().MoveSetItems(SheetSet::Replaced, SheetSet::Selection, false, false);
        m_port.InvalidateAll();
        return false;
    }
    bool shown = false;
    for (auto& [layer, sheet] : layers) {
        CSheet* target = nullptr;
        if (layer >= LAYER_MAX) {
            target = m_session.GetBoard().GetSelectionSheet(LAYER_MAX);
        } else if (keepLayers) {
            target = m_session.GetBoard().GetSelectionSheet(layer);
            if (!m_session.GetBoard().IsDisplayedLayer(layer)) {
                // Pasted items are never hidden: their layer is shown.
                for (SheetSet set : kSheetSets) {
                    CSheet* s = m_session.Select().GetSetSheet(set, layer);
                    tagLAYER record = s->GetLayer();
                    record.display = 1;
                    s->SetLayer(record);
                }
                shown = true;
            }
        } else {
            target = m_session.GetBoard().GetCurrentSelectionSheet();
        }
        if (target)
            *target += *sheet;
        sheet.reset();
    }
    if (shown)
        m_session.GetBoard().BuildLayerLists();
    if (m_session.Select().IsSelectionEmpty()) {
        if (m_bHadSelection)
            m_session.Select().MoveSetItems(SheetSet::Replaced, SheetSet::Selection, false, false);
        m_port.InvalidateAll();
        return false;
    }
    m_session.Parts().ResetViaBounds();
    m_session.Parts().ResetPartBoundRects(SheetSet::AllThree);
    m_in.m_rcSelection = m_machine.SelectionBounds();
    m_in.m_ptCentre = m_machine.Snap(m_in.m_rcSelection.CenterPoint());
    m_in.m_ptBase = m_in.m_ptCentre;
    m_in.m_ptEnd = m_in.m_ptCentre;
    m_in.m_ptCursor = m_in.m_ptCentre;
    m_in.m_bCentreSet = false;
    m_port.InvalidateAll();
    m_machine.SaveCommand();
    m_in.m_bInputBusy = true;
    m_in.m_nCommand = ID_EDIT_PASTE;
    m_in.m_bTrackRect = 1;
    return true;
}

void BoardSelectionEdit::DropPaste()
{
    if (m_in.m_nCommand != ID_EDIT_PASTE)
        return;
    if (m_session.Select().IsSelectionEmpty()) {
        m_in.m_bInputBusy = false;
        m_machine.RestoreInputCommand();
        return;
    }
    // A via or part pasted exactly onto an identical one leaves the board with one.
    m_session.Select().TakeStacked();
    if (m_bHadSelection) {
        m_session.Undo().RecordSelection();
    } else {
        m_session.Undo().StoreUndo(SheetSet::Selection, UndoKind::Added);
    }
    m_bHadSelection = false;
    FinishSelectionEdit(false, true);
}

void BoardSelectionEdit::DropCopies()
{
    // A via or part copied exactly onto an identical one leaves the board with one; the selection
    // keeps it for the copies that follow.
    std::vector<Selection::StackedItem> stacked = m_session.Select().TakeStacked();
    m_session.Undo().StoreUndo(SheetSet::Selection, UndoKind::Added);
    m_session.Select().MoveSetItems(SheetSet::Selection, SheetSet::Board, false, false);
    m_session.Select().PutBackStacked(stacked);
}

CDPoint BoardSelectionEdit::TurnCentre() const
{
    // While something floats the centre is the cursor's point; a resting selection turns about its
    // middle, and keeps that centre for further turns until it is changed otherwise.
    const bool kept = m_in.m_bCentreSet && m_in.m_rcSelection == m_rcTurned;
    const CDPoint centre = (m_in.m_bInputBusy || kept) ? m_in.m_ptCentre : m_in.m_rcSelection.CenterPoint();
    if (m_in.m_nCommand == ID_ATTR_MOVE)
        return m_session.Snap().SnapAttrPoint(centre, m_in.m_bSnapItem);
    return m_machine.Snap(centre);
}

void BoardSelectionEdit::FlipRotate(int id, bool shift)
{
    if (!CanFlipRotate())
        return;
    m_in.m_rcSelection = m_machine.SelectionBounds();
    m_port.InvalidateBoardRect(m_in.m_rcSelection);
    const CDPoint centre = TurnCentre();
    if (m_in.m_nCommand == ID_ATTR_MOVE) {
        if (id == ID_FLIP_X)
            m_session.Select().MirrorSelectionXText(centre.x);
        else if (id == ID_FLIP_Y)
            m_session.Select().MirrorSelectionYText(centre.y);
        else
            m_session.Select().RotateSelectionText(centre, (shift ? -kPi : kPi) / 2.0);
    } else {
        if (id == ID_FLIP_X)
            m_session.Select().MirrorSelectionX(centre.x);
        else if (id == ID_FLIP_Y)
            m_session.Select().MirrorSelectionY(centre.y);
        else
            m_session.Select().RotateSelection(centre, (shift ? -30.0 : 30.0) * kPi / 180.0);
    }
    m_in.m_rcSelection = m_machine.SelectionBounds();
    if (!m_in.m_bInputBusy) {
        m_in.m_ptCentre = centre;
        m_in.m_bCentreSet = true;
        m_rcTurned = m_in.m_rcSelection;
    }
    m_port.InvalidateBoardRect(m_in.m_rcSelection);
    m_port.InvalidateAll();
}

void BoardSelectionEdit::NumericMove(const NumericMoveValues& values)
{
    if (m_session.Select().IsSelectionEmpty())
        return;
    // A move begun has its base point where the move began and where it now is; a selection at
    // rest has not moved, and its base point is the centre it turns about.
    const bool resting = !m_in.m_bInputBusy;
    if (resting)
        m_in.m_rcSelection = m_machine.SelectionBounds();
    const CDPoint now = resting ? TurnCentre() : m_in.m_ptCentre;
    const CDPoint began = resting ? now : m_in.m_ptBase;
    const double angle = values.angleDeg * kPi / 180.0;
    if (values.scale) {
        m_session.Select().ScaleSelection(now, CDSize(values.point.x, values.point.y));
        if (angle != 0.0)
            m_session.Select().RotateSelection(now, angle);
        FinishSelectionEdit(true);
        return;
    }
    m_port.InvalidateBoardRect(m_in.m_rcSelection);
    const int runs = values.relative ? values.repeat : 1;
    // Where the base point goes: the vector on from where the move began, or the typed point.
    CDPoint centre = values.point;
    if (values.relative)
        centre = CDPoint(began.x + values.point.x, began.y + values.point.y);
    else
        m_session.GetBoard().FromUserOrigin(centre, 0);
    // A copy run offsets the items as they were when the copy began, the rest the items as they
    // are now.
    const CDPoint from = m_in.m_nCommand == kCopying && runs >= 1 ? began : now;
    const CDPoint d(centre.x - from.x, centre.y - from.y);
    if (m_in.m_nCommand == kCopying && runs >= 1) {
        // The floating copy gives way to the run's copies: the k-th is offset runs - k + 1 times.
        m_session.Select().ClearSheets(SheetSet::Selection, false);
        for (int k = 0; k < runs; ++k) {
            m_session.Select().MoveSetItems(SheetSet::Replaced, SheetSet::Selection, false, false);
            m_session.Select().OffsetSelection(d, 1, false);
            if (values.nameStep != 0)
                m_session.SplitEdit().IncrementCopyNames(values.nameStep);
            if (angle != 0.0)
                m_session.Select().RotateSelection(centre, angle);
        }
        m_session.Select().TakeStacked();
        m_session.Undo().StoreUndo(SheetSet::Selection, UndoKind::Added);
        FinishSelectionEdit(false);
        return;
    }
    if (m_in.m_nCommand == ID_ATTR_MOVE) {
        m_session.Select().OffsetSelectionAttr(d);
        if (angle != 0.0)
            m_session.Select().RotateSelectionText(centre, angle);
    } else {
        m_session.Select().OffsetSelection(d, 1, false);
        if (m_in.m_nCommand == kCopying && values.nameStep != 0)
            m_session.SplitEdit().IncrementCopyNames(values.nameStep);
        if (angle != 0.0)
            m_session.Select().RotateSelection(centre, angle);
    }
    switch (m_in.m_nCommand) {
    case kMoving:
    case ID_ATTR_MOVE:
        FinishSelectionEdit(true);
        return;
    case kCopying:
        DropCopies();
        m_in.m_ptCentre = m_in.m_ptBase;
        m_in.m_ptEnd = m_in.m_ptBase;
        break;
    case ID_EDIT_PASTE:
        DropPaste();
        return;
    case kMoveBase:
    case kCopyBase:
        KeepRestingEdit();
        break;
    default:
        break;
    }
    m_in.m_rcSelection = m_machine.SelectionBounds();
    m_port.InvalidateAll();
}

bool BoardSelectionEdit::TakeStackedWhenChanged()
{
    // A via or part that a turn, a flip or a typed move at rest put exactly on an identical one
    // leaves the board with one, as a drop does; a selection left with nothing ends as a drop.
    Selection& select = m_session.Select();
    if (select.IsSelectionEmpty() || select.IsSelectionUnchanged())
        return false;
    select.TakeStacked();
    if (!select.IsSelectionEmpty())
        return false;
    FinishSelectionEdit(true);
    return true;
}

void BoardSelectionEdit::EndRestingEdit()
{
    if (!TakeStackedWhenChanged())
        m_session.Undo().StoreSelectionEnd();
}

void BoardSelectionEdit::KeepRestingEdit()
{
    // Nothing later finishes this edit (the selection may well end without moving again): it is
    // one undo step now, and the items as they now are become the ones the end of the selection
    // gives back to the board.
    if (!TakeStackedWhenChanged())
        m_session.Undo().StoreSelectionEdit();
}
