/*
 * Runs the board table dialogs over the main window. The grid, work area and layer exchange
 * dialogs are filled and read back here and leave the caller's values as they were when not
 * accepted; the turret, via, layer and layer move dialogs go through each dialog's own Run.
 */
#include "app/host/TableDialogsAdapter.h"

#include "dialogs/DlgGrid.h"
#include "dialogs/DlgLayer.h"
#include "dialogs/DlgLayerMove.h"
#include "dialogs/DlgLayerSwap.h"
#include "dialogs/DlgTurretTable.h"
#include "dialogs/DlgViaTable.h"
#include "dialogs/DlgWorkArea.h"
#include "document/tables/TableChoices.h"

bool TableDialogsAdapter::RunGridDialog(GridChoice& choice)
{
    CDlgGrid dialog(&m_parent);
    dialog.m_grids = choice.grids;
    dialog.m_nCurrent = choice.current;
    // The dialog numbers grids from 1 and the choice from 0, so basic grid 0 shows as 1, and a
    // dialog value of 3 comes back as 2.
    dialog.m_nBaseGrid = choice.basicGrid + 1;
    dialog.m_nAttrGrid = choice.attrGrid + 1;
    // The dialog's flag hides the grid, the inverse of shown: shown true gives 0, and 0 comes back
    // as shown.
    dialog.m_bHide = choice.shown ? 0 : 1;
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    choice.grids = dialog.m_grids;
    choice.current = dialog.m_nCurrent;
    choice.shown = dialog.m_bHide == 0;
    choice.basicGrid = dialog.m_nBaseGrid - 1;
    choice.attrGrid = dialog.m_nAttrGrid - 1;
    return true;
}

bool TableDialogsAdapter::RunWorkAreaDialog(CDSize& size, CDPoint& origin)
{
    CDlgWorkArea dialog(&m_parent);
    dialog.m_dWidth = size.cx;
    dialog.m_dHeight = size.cy;
    dialog.m_dOriginX = origin.x;
    dialog.m_dOriginY = origin.y;
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    size = CDSize(dialog.m_dWidth, dialog.m_dHeight);
    origin = CDPoint(dialog.m_dOriginX, dialog.m_dOriginY);
    return true;
}

bool TableDialogsAdapter::RunLayerExchangeDialog(std::vector<tagLAYER>& layers, int& first, int& second)
{
    CDlgLayerSwap dialog(&m_parent);
    // The layer list only fills the dialog and is never written back; just the two picked layer
    // numbers are returned.
    dialog.m_layers = layers;
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    first = dialog.m_nLayerA;
    second = dialog.m_nLayerB;
    return true;
}

bool TableDialogsAdapter::RunTurretTableDialog(TurretTableChoice& choice)
{
    return CDlgTurretTable::Run(&m_parent, choice);
}

bool TableDialogsAdapter::RunViaTableDialog(ViaTableChoice& choice)
{
    return CDlgViaTable::Run(&m_parent, choice);
}

bool TableDialogsAdapter::RunLayerTableDialog(LayerTableChoice& choice)
{
    return CDlgLayer::Run(&m_parent, choice);
}

bool TableDialogsAdapter::RunLayerMoveDialog(LayerMoveChoice& choice)
{
    // The layer move dialog is the only one here that also gets the main window's layers.
    return CDlgLayerMove::Run(&m_parent, m_layers, choice);
}
