// The input machine's edit commands on the selection: delete, the two ends of cut and copy, paste
// of item text, flip and rotate about the selection's centre, and the numeric move.

#include "app/BoardInput.h"
#include "app/ViewPort.h"
#include "document/VELTADoc.h"
#include "document/edit/ItemSplit.h"
#include "document/undo/UndoStore.h"
#include "model/sheet/Sheet.h"
#include "platform/Archive.h"

#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Besides the input ids, command numbers up to this one pass CanFlipRotate.
constexpr int kLastInternalCommand = 27;

bool IsInputId(int id)
{
    // Both ends are inclusive.
    return id >= ID_INPUT_LINE && id <= ID_INPUT_CUTTER;
}

// Lines of the text that open a layer block ("Layer n t"), as the text reader finds them.
int CountLayerHeads(const std::string& text)
{
    // A line ends at each CR or LF, so CRLF leaves an empty line between that counts nothing.
    // Leading spaces and tabs are skipped. For example, "Layer 1 0\r\n  Layer 2 0\n" counts 2.
    // PasteText compares this count with the blocks it read.
    int count = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = text.size();
        std::size_t first = pos;
        while (first < end && (text[first] == ' ' || text[first] == '\t'))
            ++first;
        // The length test keeps compare within the line.
        if (end - first >= 6 && text.compare(first, 6, "Layer ") == 0)
            ++count;
        // This steps over one break character. After the last line pos passes the end and the loop
        // stops.
        pos = end + 1;
    }
    return count;
}

} // namespace

bool BoardInput::CanEditSelection()
{
    // While something floats (paste, move), the selection commands stay disabled.
    return m_doc && !m_bInputBusy && !m_doc->IsSelectionEmpty();
}

bool BoardInput::CanDeleteSelection()
{
    if (!m_doc || m_doc->IsSelectionEmpty())
        return false;
    // Deleting is allowed only from the resting move base, copy base or attribute move.
    return m_nCommand == kMoveBase || m_nCommand == kCopyBase || m_nCommand == ID_ATTR_MOVE;
}

bool BoardInput::CanFlipRotate()
{
    if (!m_doc || m_doc->IsSelectionEmpty())
        return false;
    return m_nCommand <= kLastInternalCommand || IsInputId(m_nCommand) || m_nCommand == ID_ATTR_MOVE ||
           m_nCommand == ID_EDIT_PASTE;
}

void BoardInput::FinishSelectionEdit(bool record, bool everyLayer)
{
    // Undo is recorded only for a real change: first the replaced items, then the selection as
    // their replacement.
    if (record && !m_doc->IsSelectionUnchanged()) {
        m_doc->Undo().StoreUndo(SheetSet::Replaced, UndoKind::Replaced);
        m_doc->Undo().StoreUndo(SheetSet::Selection, UndoKind::Replacement);
    }
    m_doc->MoveSetItems(SheetSet::Selection, SheetSet::Board, true, everyLayer);
    if (everyLayer) {
        // Pasted items may lie on layers that are not enabled: they land all the same, as recorded.
        for (int layer = 0; layer < LAYER_MAX; ++layer) {
            CSheet* selection = m_doc->GetBoard().GetSelectionSheet(layer);
            if (selection && !selection->IsEmpty()) {
                *m_doc->GetBoard().GetBoardSheet(layer) += *selection;
                selection->DeleteContents();
            }
        }
    }
    // What was replaced is recorded or back on the board: nothing may bring it back later.
    m_doc->ClearSheets(SheetSet::Replaced, true);
    m_bInputBusy = false;
    m_bCentreSet = false;
    RestoreInputCommand();
    m_port.InvalidateAll();
}

void BoardInput::DeleteSelection()
{
    if (CanDeleteSelection())
        RemoveSelection();
}

// The old bounds are invalidated first because the selection is gone afterwards. The deletion is
// recorded before both sets are cleared.
void BoardInput::RemoveSelection()
{
    m_port.InvalidateBoardRect(SelectionBounds());
    m_doc->Undo().StoreUndo(SheetSet::Selection, UndoKind::Deleted);
    m_doc->ClearSheets(SheetSet::Selection, true);
    m_doc->ClearSheets(SheetSet::Replaced, true);
    m_bInputBusy = false;
    m_bCentreSet = false;
    RestoreInputCommand();
    m_port.InvalidateAll();
}

// Writes the layers in display-list order, then the via and part sheet last, skipping empty
// sheets. The text therefore holds one block per non-empty sheet. Without a document or a
// selection it is empty.
std::string BoardInput::SelectionText()
{
    if (!m_doc || m_doc->IsSelectionEmpty())
        return std::string();
    CArchive ar(CArchive::store);
    ar.SetDocument(&m_doc->GetBoard());
    for (const auto& entry : m_doc->GetBoard().GetDisplayList()) {
        if (CSheet* sheet = m_doc->GetBoard().GetSelectionSheet(entry.second); sheet && !sheet->IsEmpty())
            sheet->SerializeText(ar);
    }
    if (CSheet* viaParts = m_doc->GetBoard().GetSelectionSheet(LAYER_MAX); viaParts && !viaParts->IsEmpty())
        viaParts->SerializeText(ar);
    std::vector<std::uint8_t> bytes = ar.TakeData();
    return std::string(bytes.begin(), bytes.end());
}

void BoardInput::EndClipboardWrite(bool cut, bool written)
{
    if (!m_doc)
        return;
    // A failed write only ends the command and leaves the selection as it is.
    if (!written) {
        RestoreInputCommand();
        m_bInputBusy = false;
        return;
    }
    if (cut) {
        RemoveSelection();
        return;
    }
    // A copy changes nothing, so the selection goes back to the board without an undo record.
    m_doc->MoveSetItems(SheetSet::Selection, SheetSet::Board, true, false);
    m_doc->ClearSheets(SheetSet::Replaced, true);
    m_bCentreSet = false;
    RestoreInputCommand();
    m_bInputBusy = false;
    m_port.InvalidateAll();
}

bool BoardInput::PasteText(const std::string& text, bool keepLayers)
{
    if (!m_doc || m_bInputBusy)
        return false;
    // Kept for DropPaste's choice of undo kind and for restoring the old selection when the paste
    // fails.
    m_bHadSelection = !m_doc->IsSelectionEmpty();
    if (m_bHadSelection) {
        // The items stay recorded in the replaced-items set.
        m_doc->ClearSheets(SheetSet::Selection, true);
    }
    // Everything is read before anything is pasted: a text cut short pastes nothing.
    std::vector<std::pair<int, std::unique_ptr<CSheet>>> layers;
    bool complete = true;
    try {
        CArchive ar(CArchive::load, std::vector<std::uint8_t>(text.begin(), text.end()));
        ar.SetDocument(&m_doc->GetBoard());
        for (;;) {
            auto sheet = std::make_unique<CSheet>(0, 0, LAYER_MAX, &m_doc->GetBoard());
            // A negative layer ends the reading. If that last sheet already got items, the text
            // was cut short.
            const int layer = sheet->SerializeText(ar);
            if (layer < 0) {
                complete = sheet->IsEmpty();
                break;
            }
            layers.emplace_back(layer, std::move(sheet));
        }
    } catch (const ArchiveError&) {
        complete = false;
    } catch (const std::bad_alloc&) {
        complete = false;
    }
    // There must be at least one block, and exactly as many blocks as "Layer " lines. A layer line
    // the reader passed over therefore fails the paste, and the old selection comes back from the
    // replaced set.
    complete = complete && !layers.empty() && CountLayerHeads(text) == static_cast<int>(layers.size());
    if (!complete) {
        if (m_bHadSelection)
            m_doc->MoveSetItems(SheetSet::Replaced, SheetSet::Selection, false, false);
        m_port.InvalidateAll();
        return false;
    }
    bool shown = false;
    for (auto& [layer, sheet] : layers) {
        CSheet* target = nullptr;
        // Via and part blocks always go to their own sheet, whatever keepLayers says.
        if (layer >= LAYER_MAX) {
            target = m_doc->GetBoard().GetSelectionSheet(LAYER_MAX);
        } else if (keepLayers) {
            target = m_doc->GetBoard().GetSelectionSheet(layer);
            if (!m_doc->GetBoard().IsDisplayedLayer(layer)) {
                // Pasted items are never hidden: their layer is shown.
                for (SheetSet set : kSheetSets) {
                    // The display flag is set in every sheet set's record for the layer so that
                    // they agree. The layer lists are rebuilt once, after the loop.
                    CSheet* s = m_doc->GetSetSheet(set, layer);
                    tagLAYER record = s->GetLayer();
                    record.display = 1;
                    s->SetLayer(record);
                }
                shown = true;
            }
        } else {
            target = m_doc->GetBoard().GetCurrentSelectionSheet();
        }
        if (target)
            *target += *sheet;
        sheet.reset();
    }
    if (shown)
        m_doc->GetBoard().BuildLayerLists();
    // Empty blocks, or blocks with no target, leave nothing to paste; this counts as a failure and
    // restores the old selection.
    if (m_doc->IsSelectionEmpty()) {
        if (m_bHadSelection)
            m_doc->MoveSetItems(SheetSet::Replaced, SheetSet::Selection, false, false);
        m_port.InvalidateAll();
        return false;
    }
    // The bounds are refreshed before SelectionBounds is read. The snapped centre becomes base,
    // end and cursor alike, so the float starts under the cursor.
    m_doc->ResetViaBounds();
    m_doc->ResetPartBoundRects(SheetSet::AllThree);
    m_rcSelection = SelectionBounds();
    m_ptCentre = Snap(m_rcSelection.CenterPoint());
    m_ptBase = m_ptCentre;
    m_ptEnd = m_ptCentre;
    m_ptCursor = m_ptCentre;
    m_bCentreSet = false;
    m_port.InvalidateAll();
    // The command is saved before it becomes ID_EDIT_PASTE, so RestoreInputCommand returns to the
    // one in use before the paste.
    SaveCommand();
    m_bInputBusy = true;
    m_nCommand = ID_EDIT_PASTE;
    m_bTrackRect = 1;
    return true;
}

void BoardInput::DropPaste()
{
    if (!m_doc || m_nCommand != ID_EDIT_PASTE)
        return;
    // An empty float just ends the paste, with no undo record.
    if (m_doc->IsSelectionEmpty()) {
        m_bInputBusy = false;
        RestoreInputCommand();
        return;
    }
    // Pasting over a selection is recorded as a replacement; otherwise the items count as added.
    if (m_bHadSelection) {
        m_doc->Undo().StoreUndo(SheetSet::Replaced, UndoKind::Replaced);
        m_doc->Undo().StoreUndo(SheetSet::Selection, UndoKind::Replacement);
    } else {
        m_doc->Undo().StoreUndo(SheetSet::Selection, UndoKind::Added);
    }
    m_bHadSelection = false;
    // Undo is already stored here, so the finish does not record it. Every layer's selection is
    // drained onto the board.
    FinishSelectionEdit(false, true);
}

void BoardInput::FlipRotate(int id, bool shift)
{
    if (!CanFlipRotate())
        return;
    m_rcSelection = SelectionBounds();
    m_port.InvalidateBoardRect(m_rcSelection);
    // While something floats the centre is the cursor's point; a resting selection turns about its
    // middle, and keeps that centre for further turns until it is changed otherwise.
    const bool kept = m_bCentreSet && m_rcSelection == m_rcTurned;
    CDPoint centre = (m_bInputBusy || kept) ? m_ptCentre : m_rcSelection.CenterPoint();
    // During an attribute move only the texts are turned: flips about the snapped point and
    // quarter turns, with Shift turning clockwise.
    if (m_nCommand == ID_ATTR_MOVE) {
        centre = m_doc->SnapAttrPoint(centre, m_bSnapItem);
        if (id == ID_FLIP_X)
            m_doc->MirrorSelectionXText(centre.x);
        else if (id == ID_FLIP_Y)
            m_doc->MirrorSelectionYText(centre.y);
        else
            m_doc->RotateSelectionText(centre, (shift ? -kPi : kPi) / 2.0);
    } else {
        // Other items snap to the grid and rotate in 30-degree steps; Shift reverses the
        // direction.
        centre = Snap(centre);
        if (id == ID_FLIP_X)
            m_doc->MirrorSelectionX(centre.x);
        else if (id == ID_FLIP_Y)
            m_doc->MirrorSelectionY(centre.y);
        else
            m_doc->RotateSelection(centre, (shift ? -30.0 : 30.0) * kPi / 180.0);
    }
    m_rcSelection = SelectionBounds();
    // Only a resting selection stores its centre and bounds for the next turn.
    if (!m_bInputBusy) {
        m_ptCentre = centre;
        m_bCentreSet = true;
        m_rcTurned = m_rcSelection;
    }
    m_port.InvalidateBoardRect(m_rcSelection);
    m_port.InvalidateAll();
}

void BoardInput::NumericMove(const NumericMoveValues& values)
{
    if (!m_doc || m_doc->IsSelectionEmpty())
        return;
    const double angle = values.angleDeg * kPi / 180.0;
    // In scale mode the point's x and y are the scale factors about the centre. Rotation follows,
    // and the edit is finished and recorded at once.
    if (values.scale) {
        m_doc->ScaleSelection(m_ptCentre, CDSize(values.point.x, values.point.y));
        if (angle != 0.0)
            m_doc->RotateSelection(m_ptCentre, angle);
        FinishSelectionEdit(true);
        return;
    }
    m_port.InvalidateBoardRect(m_rcSelection);
    // Repeats apply only to a relative move.
    const int runs = values.relative ? values.repeat : 1;
    CDPoint p = values.point;
    CDPoint centre;
    CDPoint d;
    // Relative: the target is base + p, and d also covers the float's distance from base. For
    // example, base x 10, centre x 12 and p x 5 give d 3, which brings the centre to 15. Absolute:
    // p is taken from the user origin and measured from base.
    if (values.relative) {
        centre = CDPoint(m_ptBase.x + p.x, m_ptBase.y + p.y);
        d = CDPoint(p.x + (m_ptBase.x - m_ptCentre.x), p.y + (m_ptBase.y - m_ptCentre.y));
    } else {
        m_doc->GetBoard().FromUserOrigin(p, 0);
        centre = p;
        d = CDPoint(p.x - m_ptBase.x, p.y - m_ptBase.y);
    }
    // Each run restores the original copy from the replaced set, then offsets it, steps its names
    // and rotates it about the target. The result is recorded once as added.
    if (m_nCommand == kCopying && runs >= 1) {
        // The floating copy gives way to the run's copies: the k-th is offset runs - k + 1 times.
        m_doc->ClearSheets(SheetSet::Selection, false);
        for (int k = 0; k < runs; ++k) {
            m_doc->MoveSetItems(SheetSet::Replaced, SheetSet::Selection, false, false);
            m_doc->OffsetSelection(d, 1, false);
            if (values.nameStep != 0)
                m_doc->SplitEdit().IncrementCopyNames(values.nameStep);
            if (angle != 0.0)
                m_doc->RotateSelection(centre, angle);
        }
        m_doc->Undo().StoreUndo(SheetSet::Selection, UndoKind::Added);
        FinishSelectionEdit(false);
        return;
    }
    if (m_nCommand == ID_ATTR_MOVE) {
        // An attribute move shifts and turns only the texts.
        m_doc->OffsetSelectionAttr(d);
        if (angle != 0.0)
            m_doc->RotateSelectionText(centre, angle);
    } else {
        m_doc->OffsetSelection(d, 1, false);
        if (m_nCommand == kCopying && values.nameStep != 0)
            m_doc->SplitEdit().IncrementCopyNames(values.nameStep);
        if (angle != 0.0)
            m_doc->RotateSelection(centre, angle);
    }
    switch (m_nCommand) {
    case kMoving:
    case ID_ATTR_MOVE:
        FinishSelectionEdit(true);
        return;
    // A copy left floating (no runs) is recorded and put on the board. Base, centre and end return
    // to base, so copying goes on.
    case kCopying:
        m_doc->Undo().StoreUndo(SheetSet::Selection, UndoKind::Added);
        m_doc->MoveSetItems(SheetSet::Selection, SheetSet::Board, false, false);
        m_ptCentre = m_ptBase;
        m_ptEnd = m_ptBase;
        break;
    case ID_EDIT_PASTE:
        DropPaste();
        return;
    default:
        break;
    }
    m_rcSelection = SelectionBounds();
    m_port.InvalidateAll();
}
