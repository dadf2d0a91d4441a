#pragma once
// The dialogs of CAM output and CAM input, over the main window: output starts its table file
// chooser in the project's folder, input offers the main window's layer combo as it stands.

#include "document/host/CamDialogsHost.h"

class CVELTAApp;
class LayerSource;
class QComboBox;
class QWidget;

class CamDialogsAdapter : public CamDialogsHost
{
public:
    CamDialogsAdapter(QWidget& parent, LayerSource& layers, QComboBox* layerCombo, CVELTAApp& app)
        : m_parent(parent), m_layers(layers), m_pLayerCombo(layerCombo), m_app(app)
    {
    }

    bool RunCamOutDialog(CamOutChoice& choice) override;
    bool RunCamInDialog(CamInChoice& choice) override;

private:
    QWidget& m_parent;
    LayerSource& m_layers;
    QComboBox* m_pLayerCombo; // observed
    CVELTAApp& m_app;
};
