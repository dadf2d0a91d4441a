// The board view's table commands (turrets, vias, layers) and the move or copy of the selection
// to other layers, with the dispatch of the view's table, edit and display commands.

#include "app/ViewTable.h"

#include "app/BoardInputCalls.h"
#include "app/BoardInputCodes.h"
#include "app/BoardInputState.h"
#include "app/ViewDisplay.h"
#include "app/ViewPort.h"
#include "document/board/Board.h"
#include "document/commands/TableCommands.h"
#include "document/cutter/CutterEdit.h"
#include "document/select/Selection.h"

// Only references are held, so every collaborator must outlive this object; the commands keep no
// state of their own.
ViewTable::ViewTable(ViewPort& view, BoardInputState& input, BoardInputCalls& calls, ViewDisplay& display,
                     Board& board, Selection& select, TableCommands& tables, CutterEdit& cutter)
    : view_(view), input_(input), calls_(calls), display_(display), board_(board), select_(select),
      tables_(tables), cutter_(cutter)
{
}

// True means the id is handled, whether or not anything changed, so the caller stops dispatching
// it; false lets another handler try the id.
bool ViewTable::OnTableDisplayCommand(int id)
{
    switch (id) {
    case ID_TURRET_SETTINGS:
        OnTurretSettings();
        return true;
    case ID_VIA_SETTINGS:
        OnViaSettings();
        return true;
    case ID_LAYER_SETTINGS:
        OnLayerSettings();
        return true;
    case ID_LAYER_MOVE:
        OnLayerMove();
        return true;
    case ID_MODIFY:
        display_.OnModify();
        return true;
    case ID_SURFACE_CONVERT:
        display_.OnSurfaceConvert();
        return true;
    case ID_CLOSE_CUTTER:
        display_.OnCloseCutterPath();
        return true;
    case ID_TRAP:
        // Only the flag flips here; the check mark comes from OnUpdateTableDisplayCommand reading
        // the same flag.
        input_.m_bSnapItem = !input_.m_bSnapItem;
        return true;
    case ID_PART_NUMBER_CLICK:
        display_.OnPartNumberClick();
        return true;
    case ID_CUTTER_DIVIDE:
    case ID_CUTTER_OFFSET:
    case ID_CUTTER_CHAMFER:
    case ID_CUTTER_FILLET:
    case ID_CUTTER_TRIM:
        // The menu, the pop-up and the keys D, O, C, R and H all end here.
        if (cutter_.CanCutterEdit()) {
            // The view is repainted only when the edit ran; the id counts as handled either way.
            cutter_.OnCutterEdit(id);
            view_.InvalidateAll();
        }
        return true;
    default:
        return false;
    }
}

// Fills enabled, and checked only for the toggled entries, leaving checked as the caller set it
// otherwise; ids it does not know return false with both untouched.
bool ViewTable::OnUpdateTableDisplayCommand(int id, bool& enabled, bool& checked)
{
    const BoardInputState& input = input_;
    switch (id) {
    case ID_TURRET_SETTINGS:
    case ID_VIA_SETTINGS:
        enabled = true;
        return true;
    case ID_LAYER_SETTINGS:
        // Layer settings need an empty selection and a command other than ID_INPUT_TER.
        enabled = input.m_nCommand != ID_INPUT_TER && select_.IsSelectionEmpty();
        return true;
    case ID_MODIFY:
        enabled = !input.m_bInputBusy && !select_.IsSelectionEmpty();
        return true;
    // With 2 vias and 1 part selected and a count of 3 for 0, the sums match and the move stays
    // disabled; one more selected item of another kind makes them differ and enables it.
    case ID_LAYER_MOVE:
        // Vias and parts keep their layers: a selection of nothing else has nothing to move.
        enabled = !display_.IsFloating() && input.m_nCommand == board_input::kMoveBase &&
                  !select_.IsSelectionEmpty() &&
                  select_.CountItems(SheetSet::Selection, ID_INPUT_VIA) +
                          select_.CountItems(SheetSet::Selection, ID_INPUT_PART) !=
                      select_.CountItems(SheetSet::Selection, 0);
        return true;
    case ID_SURFACE_CONVERT: {
        const CSheet* selection = board_.GetCurrentSelectionSheet();
        // A null sheet disables conversion before IsEmpty is reached; floating items or an arc
        // step other than -1 disable it too.
        enabled = selection && !selection->IsEmpty() && !display_.IsFloating() && input.m_nArcStep == -1;
        return true;
    }
    case ID_CLOSE_CUTTER:
        // Closing needs a cutter input already under way with more than one segment.
        enabled = input.m_nCommand == ID_INPUT_CUTTER && input.m_bInputBusy && input.m_nSegments > 1;
        return true;
    case ID_TRAP:
        enabled = true;
        checked = input.m_bSnapItem;
        return true;
    case ID_PART_NUMBER_CLICK:
        // Numbering by click needs an empty selection and at least two parts on the board; checked
        // shows whether that mode is the current command.
        enabled = select_.IsSelectionEmpty() && select_.CountItems(SheetSet::Board, ID_INPUT_PART) > 1;
        checked = input.m_nCommand == ID_PART_NUMBER_CLICK;
        return true;
    case ID_CUTTER_DIVIDE:
    case ID_CUTTER_OFFSET:
    case ID_CUTTER_CHAMFER:
    case ID_CUTTER_FILLET:
    case ID_CUTTER_TRIM:
        enabled = cutter_.CanCutterEdit();
        return true;
    default:
        return false;
    }
}

void ViewTable::OnTurretSettings()
{
    // Each settings table repaints the view only when its call returns true.
    if (tables_.OnTurretTable())
        view_.InvalidateAll();
}

void ViewTable::OnViaSettings()
{
    if (tables_.OnViaTable())
        view_.InvalidateAll();
}

void ViewTable::OnLayerSettings()
{
    if (tables_.OnLayerTable())
        view_.InvalidateAll();
}

void ViewTable::OnLayerMove()
{
    // When the move returns false nothing is restored or redrawn; otherwise the command in
    // progress is restored before the repaint.
    if (!tables_.OnLayerMove())
        return;
    calls_.RestoreInputCommand();
    view_.InvalidateAll();
}
