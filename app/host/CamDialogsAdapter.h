#pragma once
// The dialogs of CAM output and CAM input, over the main window: output starts its table file
// chooser in the project's folder, input offers the main window's layer combo as it stands.

#include "document/host/CamDialogsHost.h"

class CurrentProject;
class LayerSource;
class QComboBox;
class QWidget;

class CamDialogsAdapter : public CamDialogsHost
{
public:
    CamDialogsAdapter(QWidget& parent, LayerSource& layers, QComboBox* layerCombo, CurrentProject& project)
        : m_parent(parent), m_layers(layers), m_pLayerCombo(layerCombo), m_project(project)
    {
    }

    bool RunCamOutDialog(CamOutChoice& choice) override;
    bool RunCamInDialog(CamInChoice& choice) override;

private:
    QWidget& m_parent;
    LayerSource& m_layers;
    QComboBox* m_pLayerCombo; // observed
    CurrentProject& m_project;
};
