#pragma once
// The dialogs on the board's tables, over the main window: grids, work area, layer exchange, the
// turret, via and layer tables and the layer move.

#include "document/host/TableDialogsHost.h"

class LayerSource;
class QWidget;

class TableDialogsAdapter : public TableDialogsHost
{
public:
    TableDialogsAdapter(QWidget& parent, LayerSource& layers) : m_parent(parent), m_layers(layers) {}

    bool RunGridDialog(GridChoice& choice) override;
    bool RunWorkAreaDialog(CDSize& size, CDPoint& origin) override;
    bool RunLayerExchangeDialog(std::vector<tagLAYER>& layers, int& first, int& second) override;
    bool RunTurretTableDialog(TurretTableChoice& choice) override;
    bool RunViaTableDialog(ViaTableChoice& choice) override;
    bool RunLayerTableDialog(LayerTableChoice& choice) override;
    bool RunLayerMoveDialog(LayerMoveChoice& choice) override;

private:
    QWidget& m_parent;
    LayerSource& m_layers;
};
