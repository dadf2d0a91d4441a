// The cutter edit commands on the items the cutter path crosses, the selection length and the
// conversion of arcs, surfaces and texts to line segments.

#include "document/VELTADoc.h"

#include "document/DocumentHost.h"
#include "model/items/Arc.h"
#include "model/items/Line.h"
#include "model/services/ItemDialogs.h"

#include <cmath>

namespace {

// One row per cutter command: which kinds of item it acts on, how many it needs, and whether it
// asks for numbers first.
struct CutterCommand
{
    int id;
    int kinds;   // kind bits of the targets
    int minimum; // fewest targets the operation needs
    bool asks;   // runs the number dialog
};

// Chamfer and fillet need two lines. Trim, divide and offset accept lines or arcs and need one.
// Trim is the only command that runs without the number dialog.
constexpr CutterCommand kCommands[] = {
    {ID_CUTTER_CHAMFER, KIND_LINE, 2, true},           {ID_CUTTER_FILLET, KIND_LINE, 2, true},
    {ID_CUTTER_TRIM, KIND_LINE | KIND_ARC, 1, false},  {ID_CUTTER_DIVIDE, KIND_LINE | KIND_ARC, 1, true},
    {ID_CUTTER_OFFSET, KIND_LINE | KIND_ARC, 1, true},
};

// An id not in the table gives nullptr, which OnCutterEdit treats as nothing to do.
const CutterCommand* FindCommand(int id)
{
    for (const CutterCommand& command : kCommands)
        if (command.id == id)
            return &command;
    return nullptr;
}

} // namespace

bool CVELTADoc::CanCutterEdit()
{
    // The cutter path is kept as lines in the via/part sheet, so the command is enabled only with
    // the cutter tool active and a path drawn.
    return m_pHost && m_pHost->GetActiveTool() == ID_INPUT_CUTTER &&
           m_viaPartSheet.GetKindCount(KIND_LINE) > 0;
}

void CVELTADoc::DeleteCutterPath(bool selectionOnly)
{
    // Each line is repainted before it is deleted, while the item still exists.
    auto removeLines = [this](CSheet& sheet) {
        for (POSITION pos = sheet.GetFirstLinePos(); pos;) {
            // The position is saved before GetNextLine moves pos past the line. DeleteItemAt
            // removes the line just read, and the walk goes on from the next one.
            const POSITION here = pos;
            CLine* line = sheet.GetNextLine(pos);
            if (m_pHost)
                m_pHost->UpdateAllViews(UpdateHint::RepaintItem, nullptr, line);
            sheet.DeleteItemAt(KIND_LINE, here);
        }
    };
    removeLines(m_selViaPartSheet);
    if (!selectionOnly)
        removeLines(m_viaPartSheet);
}

void CVELTADoc::OnCutterEdit(int commandId)
{
    const CutterCommand* command = FindCommand(commandId);
    // An unknown id or a missing path returns without calling finish, so the path stays.
    if (!command || m_viaPartSheet.GetKindCount(KIND_LINE) == 0)
        return;
    // The command works on the current layer's board sheet, selection sheet and replaced sheet.
    CSheet& board = *m_pCurrentSheet;
    CSheet& selection = *m_pCurrentSelSheet;
    CSheet& replaced = *m_pCurrentRepSheet;
    // The targets are copies of board items: a command that stops early drops them, so the board
    // keeps exactly one of each.
    auto finish = [&]() {
        // Called on every exit after targets are picked. It clears both work sheets, repaints the
        // last area and removes the whole cutter path.
        selection.DeleteContents();
        replaced.DeleteContents();
        if (m_pHost)
            m_pHost->UpdateAllViews(UpdateHint::RepaintArea, &m_repaintRect, nullptr);
        DeleteCutterPath(false);
        if (m_pHost)
            m_pHost->EndCommand();
    };

    SelectCutterTargets(command->kinds);
    // With fewer targets than the command needs, the copies are dropped and the path is removed.
    if (selection.GetItemCount() < command->minimum)
        return finish();
    // The path is removed from the selection sheet now; its copy in the via/part sheet stays until
    // finish.
    DeleteCutterPath(true);

    double first = 0.0, second = 0.0;
    if (command->asks) {
        ItemDialogs* dialogs = GetItemDialogs();
        NumberInDialogData data;
        data.grid = GetGrid(-1);
        // Divide asks for a count, so its dialog offers no grid and no unit.
        data.hasGrid = commandId != ID_CUTTER_DIVIDE;
        data.unitEnabled = commandId != ID_CUTTER_DIVIDE;
        // A missing dialog service or a cancel ends the command with the board unchanged.
        if (!dialogs || !dialogs->RunNumberInDialog(data))
            return finish();
        first = data.first;
        second = data.second;
    }

    // The board's originals are removed by matching against the selected copies. Arcs are removed
    // only for commands whose kinds include arcs.
    for (POSITION pos = selection.GetFirstLinePos(); pos;)
        board.DeleteLine(*selection.GetNextLine(pos));
    if (command->kinds & KIND_ARC)
        for (POSITION pos = selection.GetFirstArcPos(); pos;)
            board.DeleteArc(*selection.GetNextArc(pos));
    // The repaint area starts as the targets' bounds before the edit.
    m_repaintRect = selection.GetBoundingRect();
    if (m_pHost)
        m_pHost->UpdateAllViews(UpdateHint::RepaintArea, &m_repaintRect, nullptr);

    // The replaced sheet keeps the unedited targets, both for the comparison below and for undo.
    replaced.DeleteContents();
    replaced += selection;
    // Chamfer takes both numbers and fillet only the second. Divide truncates the first to an int.
    // Offset takes the first as it is and truncates the second to an int.
    switch (commandId) {
    case ID_CUTTER_CHAMFER:
        selection.CornerItem(first, second);
        break;
    case ID_CUTTER_FILLET:
        selection.CornerRoundItem(second);
        break;
    case ID_CUTTER_TRIM:
        selection.TrimItem();
        break;
    case ID_CUTTER_DIVIDE:
        selection.DivideItem(static_cast<int>(first));
        break;
    case ID_CUTTER_OFFSET:
        selection.OffsetItem(first, static_cast<int>(second));
        break;
    default:
        break;
    }

    // When the edit changed nothing, the originals go back with no undo step. Otherwise undo
    // records kind 3 for the old items and kind 5 for the result, and the repaint area grows to
    // cover the result.
    if (replaced == selection) {
        board += replaced;
    } else {
        StoreUndoItem(&replaced, m_nCurrentLayer, 0, 3);
        StoreUndoItem(&selection, m_nCurrentLayer, 0, 5);
        board += selection;
        m_repaintRect |= selection.GetBoundingRect();
    }
    finish();
}

double CVELTADoc::GetSelectionLength()
{
    double length = 0.0;
    // Sums the lines and arcs of the set-2 sheet on each layer of the enable list.
    for (const auto& entry : m_enableList) {
        CSheet& sheet = *GetSetSheet(2, entry.second);
        for (POSITION pos = sheet.GetFirstLinePos(); pos;)
            length += sheet.GetNextLine(pos)->GetLength();
        for (POSITION pos = sheet.GetFirstArcPos(); pos;) {
            CArc* arc = sheet.GetNextArc(pos);
            const double start = arc->GetStartAngle();
            const double end = arc->GetEndAngle();
            // An arc whose start and end angles differ by at least 0.001 adds |sweep| times its
            // radius. Otherwise it counts as a full circle: radius 5 adds 2π × 5 ≈ 31.416.
            if (std::fabs(start - end) >= 0.001)
                length += std::fabs(arc->GetSweep()) * arc->GetRadius();
            else
                length += arc->GetRadius() * 6.283185307179586;
        }
    }
    return length;
}

// ---------------------------------------------------------------------------------------------
// Convert to line

bool CVELTADoc::CanConvertToLine()
{
    // Refused while an input is in progress.
    if (m_pHost && m_pHost->IsInputInProgress())
        return false;
    CSheet& selection = *m_pCurrentSelSheet;
    // Allowed when the current selection holds at least one line, arc, surface or text.
    return selection.GetKindCount(KIND_TEXT) > 0 || selection.GetKindCount(KIND_ARC) > 0 ||
           selection.GetKindCount(KIND_SUR) > 0 || selection.GetKindCount(KIND_LINE) > 0;
}

void CVELTADoc::OnConvertToLine()
{
    // Only lines, arcs, surfaces and texts stay selected.
    MoveLayerItems(KIND_LINE | KIND_ARC | KIND_SUR | KIND_TEXT, 2, 0, true);
    CSheet& selection = *m_pCurrentSelSheet;
    // A copy of the selection made before conversion, kept for the undo record and for the repaint
    // area.
    CSheet before(SHEET_WORK);
    before += selection;
    m_repaintRect = before.GetBoundingRect();
    // Lines alone have nothing to become: no step is recorded.
    const bool onlyLines = selection.GetKindCount(KIND_ARC) == 0 && selection.GetKindCount(KIND_SUR) == 0 &&
                           selection.GetKindCount(KIND_TEXT) == 0;
    // When ConvertLine converts nothing, no undo step is stored and the selection stays as it is.
    if (onlyLines || selection.ConvertLine() == 0)
        return;
    StoreUndoItem(&before, m_nCurrentLayer, 0, 3);
    if (m_pHost)
        m_pHost->UpdateAllViews(UpdateHint::RepaintArea, &m_repaintRect, nullptr);
    // The converted arcs go too: an arc never stays beside its own segments.
    MoveLayerItems(KIND_LINE, 2, 3, true);
    // The kind 5 record holds the selection as it stands after the move above.
    StoreUndoItem(&selection, m_nCurrentLayer, 0, 5);
    MoveSetItems(2, 0, true, false);
}
