// The cutter edit commands on the items the cutter path crosses, the selection length and the
// conversion of arcs, surfaces and texts to line segments.

#include "document/cutter/CutterEdit.h"

#include "document/DocumentState.h"
#include "document/board/Board.h"
#include "document/host/BoardViewsHost.h"
#include "document/host/InputToolHost.h"
#include "document/select/Selection.h"
#include "document/undo/UndoStore.h"
#include "model/items/Arc.h"
#include "model/items/Line.h"
#include "model/services/ItemDialogs.h"
#include "model/sheet/SheetCutter.h"
#include "model/sheet/SheetTransform.h"

#include <cmath>

namespace {

// A row of the command table: the selection kinds, the minimum target count and the dialog flag
// together decide how far OnCutterEdit gets before it calls finish.
struct CutterCommand
{
    int id;
    int kinds;   // kind bits of the targets
    int minimum; // fewest targets the operation needs
    bool asks;   // runs the number dialog
};

// Five rows. Trim needs one line or arc and no dialog; chamfer and fillet need at least two lines
// and ask for numbers.
constexpr CutterCommand kCommands[] = {
    {ID_CUTTER_CHAMFER, KIND_LINE, 2, true},           {ID_CUTTER_FILLET, KIND_LINE, 2, true},
    {ID_CUTTER_TRIM, KIND_LINE | KIND_ARC, 1, false},  {ID_CUTTER_DIVIDE, KIND_LINE | KIND_ARC, 1, true},
    {ID_CUTTER_OFFSET, KIND_LINE | KIND_ARC, 1, true},
};

// Linear search over the table. An id with no row gives nullptr, and OnCutterEdit then does
// nothing.
const CutterCommand* FindCommand(int id)
{
    for (const CutterCommand& command : kCommands)
        if (command.id == id)
            return &command;
    return nullptr;
}

} // namespace

// True only while the cutter tool is active and the via and part sheet holds at least one line,
// the cutter path. Without a host it is false.
bool CutterEdit::CanCutterEdit()
{
    InputToolHost* const host = m_inputTool.Get();
    CSheet& boardViaParts = *m_board.GetBoardSheet(LAYER_MAX);
    return host && host->GetActiveTool() == ID_INPUT_CUTTER && boardViaParts.GetKindCount(KIND_LINE) > 0;
}

// Each path line is repainted before it is deleted. With selectionOnly false, the board sheet's
// path goes too.
void CutterEdit::DeleteCutterPath(bool selectionOnly)
{
    BoardViewsHost* const host = m_views.Get();
    CSheet& selViaParts = *m_board.GetSelectionSheet(LAYER_MAX);
    CSheet& boardViaParts = *m_board.GetBoardSheet(LAYER_MAX);
    auto removeLines = [&](CSheet& sheet) {
        for (POSITION pos = sheet.GetFirstLinePos(); pos;) {
            // GetNextLine advances pos, so the position of the line just read is kept for the
            // deletion.
            const POSITION here = pos;
            CLine* line = sheet.GetNextLine(pos);
            if (host)
                host->UpdateAllViews(UpdateHint::RepaintItem, nullptr, line);
            sheet.DeleteItemAt(KIND_LINE, here);
        }
    };
    removeLines(selViaParts);
    if (!selectionOnly)
        removeLines(boardViaParts);
}

void CutterEdit::OnCutterEdit(int commandId)
{
    BoardViewsHost* const host = m_views.Get();
    InputToolHost* const tool = m_inputTool.Get();
    CSheet& boardViaParts = *m_board.GetBoardSheet(LAYER_MAX);
    const CutterCommand* command = FindCommand(commandId);
    // An unknown id or a missing path returns before anything is selected or removed, so no
    // cleanup is needed.
    if (!command || boardViaParts.GetKindCount(KIND_LINE) == 0)
        return;
    CSheet& board = *m_board.GetCurrentBoardSheet();
    CSheet& selection = *m_board.GetCurrentSelectionSheet();
    CSheet& replaced = *m_board.GetCurrentReplacedSheet();
    // The targets are copies of board items: a command that stops early drops them, so the board
    // keeps exactly one of each.
    auto finish = [&]() {
        selection.DeleteContents();
        replaced.DeleteContents();
        if (host)
            host->UpdateAllViews(UpdateHint::RepaintArea, &m_state.RepaintRect(), nullptr);
        DeleteCutterPath(false);
        if (host)
            tool->EndCommand();
    };

    // The targets are copied into the current selection sheet. With fewer than the command's
    // minimum, finish drops them and removes the path.
    m_selection.SelectCutterTargets(command->kinds);
    if (selection.GetItemCount() < command->minimum)
        return finish();
    DeleteCutterPath(true);

    double first = 0.0, second = 0.0;
    if (command->asks) {
        ItemDialogs* dialogs = GetItemDialogs();
        NumberInDialogData data;
        data.grid = m_board.GetGrid(-1);
        // Divide asks for a count, not a length, so grid and unit are off. Its first value is
        // truncated to an int at the call.
        data.hasGrid = commandId != ID_CUTTER_DIVIDE;
        data.unitEnabled = commandId != ID_CUTTER_DIVIDE;
        if (!dialogs || !dialogs->RunNumberInDialog(data))
            return finish();
        first = data.first;
        second = data.second;
    }

    // The board's originals of the targets are deleted, so that after the additions below the
    // board holds either the unchanged copies or the result, never both. Arcs go only for commands
    // that select them.
    for (POSITION pos = selection.GetFirstLinePos(); pos;)
        board.DeleteLine(*selection.GetNextLine(pos));
    if (command->kinds & KIND_ARC)
        for (POSITION pos = selection.GetFirstArcPos(); pos;)
            board.DeleteArc(*selection.GetNextArc(pos));
    m_state.RepaintRect() = selection.GetBoundingRect();
    if (host)
        host->UpdateAllViews(UpdateHint::RepaintArea, &m_state.RepaintRect(), nullptr);

    // replaced keeps the targets as they were before the operation, for the comparison and the
    // undo record below.
    replaced.DeleteContents();
    replaced += selection;
    switch (commandId) {
    case ID_CUTTER_CHAMFER:
        SheetCutter(selection).CornerItem(first, second);
        break;
    case ID_CUTTER_FILLET:
        SheetCutter(selection).CornerRoundItem(second);
        break;
    case ID_CUTTER_TRIM:
        SheetCutter(selection).TrimItem();
        break;
    case ID_CUTTER_DIVIDE:
        SheetCutter(selection).DivideItem(static_cast<int>(first));
        break;
    case ID_CUTTER_OFFSET:
        SheetCutter(selection).OffsetItem(first, static_cast<int>(second));
        break;
    default:
        break;
    }

    // An operation that changed nothing puts the copies back and records no undo step. Otherwise
    // the before and after sheets are stored as a replaced/replacement pair on the current layer,
    // and the repaint area grows to cover the result.
    if (replaced == selection) {
        board += replaced;
    } else {
        m_undo.StoreUndoItem(&replaced, m_board.GetCurrentLayer(), 0, UndoKind::Replaced);
        m_undo.StoreUndoItem(&selection, m_board.GetCurrentLayer(), 0, UndoKind::Replacement);
        board += selection;
        m_state.RepaintRect() |= selection.GetBoundingRect();
    }
    finish();
}

// Sums the selection sheets of every layer in the enable list. Lines add their length and arcs add
// |sweep| × radius. When the start and end angles differ by less than 0.001, the arc counts as a
// full circle: radius 2 gives 2 × 6.2832 = 12.566.
double CutterEdit::GetSelectionLength()
{
    double length = 0.0;
    for (const auto& entry : m_board.GetEnableList()) {
        CSheet& sheet = *m_selection.GetSetSheet(SheetSet::Selection, entry.second);
        for (POSITION pos = sheet.GetFirstLinePos(); pos;)
            length += sheet.GetNextLine(pos)->GetLength();
        for (POSITION pos = sheet.GetFirstArcPos(); pos;) {
            CArc* arc = sheet.GetNextArc(pos);
            const double start = arc->GetStartAngle();
            const double end = arc->GetEndAngle();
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

bool CutterEdit::CanConvertToLine()
{
    // Nothing can be converted while an input is still in progress.
    InputToolHost* const host = m_inputTool.Get();
    if (host && host->IsInputInProgress())
        return false;
    CSheet& selection = *m_board.GetCurrentSelectionSheet();
    return selection.GetKindCount(KIND_TEXT) > 0 || selection.GetKindCount(KIND_ARC) > 0 ||
           selection.GetKindCount(KIND_SUR) > 0 || selection.GetKindCount(KIND_LINE) > 0;
}

void CutterEdit::OnConvertToLine()
{
    BoardViewsHost* const host = m_views.Get();
    // Only lines, arcs, surfaces and texts stay selected.
    m_selection.MoveLayerItems(KIND_LINE | KIND_ARC | KIND_SUR | KIND_TEXT, SheetSet::Selection,
                               SheetSet::Board, true);
    CSheet& selection = *m_board.GetCurrentSelectionSheet();
    // A copy of the selection before conversion, stored only if the conversion changes something.
    CSheet before(SHEET_WORK);
    before += selection;
    m_state.RepaintRect() = before.GetBoundingRect();
    // Lines alone have nothing to become: no step is recorded.
    const bool onlyLines = selection.GetKindCount(KIND_ARC) == 0 && selection.GetKindCount(KIND_SUR) == 0 &&
                           selection.GetKindCount(KIND_TEXT) == 0;
    // A ConvertLine result of 0 means nothing was converted; the selection stays as it is and no
    // undo step is stored.
    if (onlyLines || SheetTransform(selection).ConvertLine() == 0)
        return;
    m_undo.StoreUndoItem(&before, m_board.GetCurrentLayer(), 0, UndoKind::Replaced);
    if (host)
        host->UpdateAllViews(UpdateHint::RepaintArea, &m_state.RepaintRect(), nullptr);
    // The converted arcs go too: an arc never stays beside its own segments.
    m_selection.MoveLayerItems(KIND_LINE, SheetSet::Selection, SheetSet::Discard, true);
    // The remaining selection, the new segments, is recorded as the replacement of before and then
    // returned to the board.
    m_undo.StoreUndoItem(&selection, m_board.GetCurrentLayer(), 0, UndoKind::Replacement);
    m_selection.MoveSetItems(SheetSet::Selection, SheetSet::Board, true, false);
}
