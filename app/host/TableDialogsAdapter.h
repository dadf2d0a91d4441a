#pragma once
// The dialogs on the board's tables, over the main window: grids (with the board's two marked
// grids), work area, layer exchange, the turret, via and layer tables and the layer move.

#include "document/host/TableDialogsHost.h"

class Board;
class LayerSource;
class QWidget;

class TableDialogsAdapter : public TableDialogsHost
{
public:
    TableDialogsAdapter(QWidget& parent, LayerSource& layers, Board& board)
        : m_parent(parent), m_layers(layers), m_board(board)
    {
    }

    bool RunGridDialog(std::array<tagGRID, 16>& grids, int& current, bool& shown) override;
    bool RunWorkAreaDialog(CDSize& size, CDPoint& origin) override;
    bool RunLayerExchangeDialog(std::vector<tagLAYER>& layers, int& first, int& second) override;
    bool RunTurretTableDialog(TurretTableChoice& choice) override;
    bool RunViaTableDialog(ViaTableChoice& choice) override;
    bool RunLayerTableDialog(LayerTableChoice& choice) override;
    bool RunLayerMoveDialog(LayerMoveChoice& choice) override;

private:
    QWidget& m_parent;
    LayerSource& m_layers;
    Board& m_board;
};
