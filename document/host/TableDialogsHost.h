#pragma once
// The dialogs on the board's tables: grids, work area, layer exchange, the turret, via and layer
// tables and the layer move. Each answers true on OK with the edited values.

#include "model/geometry/DPoint.h"
#include "model/geometry/DSize.h"
#include "model/services/Records.h"

#include <vector>

struct GridChoice;
struct TurretTableChoice;
struct ViaTableChoice;
struct LayerTableChoice;
struct LayerMoveChoice;

class TableDialogsHost
{
public:
    virtual ~TableDialogsHost() = default;

    // The grid dialog on the grid settings (see document/tables/TableChoices.h).
    virtual bool RunGridDialog(GridChoice& choice) = 0;
    // The work area dialog on the board size and the user origin.
    virtual bool RunWorkAreaDialog(CDSize& size, CDPoint& origin) = 0;
    // The layer exchange dialog on copies of the 128 layer records: the two layers to swap.
    virtual bool RunLayerExchangeDialog(std::vector<tagLAYER>& layers, int& first, int& second) = 0;
    // The turret table, via table, layer settings and layer move dialogs on the choices (see
    // document/TableChoices.h).
    virtual bool RunTurretTableDialog(TurretTableChoice& choice) = 0;
    virtual bool RunViaTableDialog(ViaTableChoice& choice) = 0;
    virtual bool RunLayerTableDialog(LayerTableChoice& choice) = 0;
    virtual bool RunLayerMoveDialog(LayerMoveChoice& choice) = 0;
};
