// The board view's table commands (turrets, vias, layers) and the move or copy of the selection
// to other layers, with the dispatch of the view's table, edit and display commands.

#include "app/ViewTable.h"

#include "app/VELTAView.h"
#include "app/ViewDisplay.h"

#include "app/BoardInput.h"
#include "document/VELTADoc.h"
#include "document/commands/TableCommands.h"
#include "document/cutter/CutterEdit.h"
#include "document/select/Selection.h"

ViewTable::ViewTable(CVELTAView& view) : view_(view), document_(view.GetDocument()) {}

bool ViewTable::OnTableDisplayCommand(int id)
{
    if (!document_)
        return false;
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
        view_.Display().OnModify();
        return true;
    case ID_SURFACE_CONVERT:
        view_.Display().OnSurfaceConvert();
        return true;
    case ID_CLOSE_CUTTER:
        view_.Display().OnCloseCutterPath();
        return true;
    case ID_TRAP:
        view_.Input().m_bSnapItem = !view_.Input().m_bSnapItem;
        return true;
    case ID_PART_NUMBER_CLICK:
        view_.Display().OnPartNumberClick();
        return true;
    case ID_CUTTER_DIVIDE:
    case ID_CUTTER_OFFSET:
    case ID_CUTTER_CHAMFER:
    case ID_CUTTER_FILLET:
    case ID_CUTTER_TRIM:
        // The menu, the pop-up and the keys D, O, C, R and H all end here.
        if (document_->Cutter().CanCutterEdit()) {
            document_->Cutter().OnCutterEdit(id);
            view_.InvalidateAll();
        }
        return true;
    default:
        return false;
    }
}

bool ViewTable::OnUpdateTableDisplayCommand(int id, bool& enabled, bool& checked)
{
    const BoardInput& input = view_.Input();
    CVELTADoc* doc = document_;
    switch (id) {
    case ID_TURRET_SETTINGS:
    case ID_VIA_SETTINGS:
        enabled = doc != nullptr;
        return true;
    case ID_LAYER_SETTINGS:
        enabled = doc && input.m_nCommand != ID_INPUT_TER && doc->Select().IsSelectionEmpty();
        return true;
    case ID_MODIFY:
        enabled = doc && !input.m_bInputBusy && !doc->Select().IsSelectionEmpty();
        return true;
    case ID_LAYER_MOVE:
        // Vias and parts keep their layers: a selection of nothing else has nothing to move.
        enabled = doc && !view_.Display().IsFloating() && input.m_nCommand == board_input::kMoveBase &&
                  !doc->Select().IsSelectionEmpty() &&
                  doc->Select().CountItems(SheetSet::Selection, ID_INPUT_VIA) +
                          doc->Select().CountItems(SheetSet::Selection, ID_INPUT_PART) !=
                      doc->Select().CountItems(SheetSet::Selection, 0);
        return true;
    case ID_SURFACE_CONVERT: {
        const CSheet* selection = doc ? doc->GetBoard().GetCurrentSelectionSheet() : nullptr;
        enabled =
            selection && !selection->IsEmpty() && !view_.Display().IsFloating() && input.m_nArcStep == -1;
        return true;
    }
    case ID_CLOSE_CUTTER:
        enabled = doc && input.m_nCommand == ID_INPUT_CUTTER && input.m_bInputBusy && input.m_nSegments > 1;
        return true;
    case ID_TRAP:
        enabled = doc != nullptr;
        checked = input.m_bSnapItem;
        return true;
    case ID_PART_NUMBER_CLICK:
        enabled = doc && doc->Select().IsSelectionEmpty() &&
                  doc->Select().CountItems(SheetSet::Board, ID_INPUT_PART) > 1;
        checked = input.m_nCommand == ID_PART_NUMBER_CLICK;
        return true;
    case ID_CUTTER_DIVIDE:
    case ID_CUTTER_OFFSET:
    case ID_CUTTER_CHAMFER:
    case ID_CUTTER_FILLET:
    case ID_CUTTER_TRIM:
        enabled = doc && doc->Cutter().CanCutterEdit();
        return true;
    default:
        return false;
    }
}

void ViewTable::OnTurretSettings()
{
    if (document_->TableEdit().OnTurretTable())
        view_.InvalidateAll();
}

void ViewTable::OnViaSettings()
{
    if (document_->TableEdit().OnViaTable())
        view_.InvalidateAll();
}

void ViewTable::OnLayerSettings()
{
    if (document_->TableEdit().OnLayerTable())
        view_.InvalidateAll();
}

void ViewTable::OnLayerMove()
{
    if (!document_->TableEdit().OnLayerMove())
        return;
    view_.RestoreInputCommand();
    view_.InvalidateAll();
}
