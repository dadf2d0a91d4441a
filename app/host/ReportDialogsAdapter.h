#pragma once
// The dialogs of the checks and charts, over the main window, and the reports they write opened
// for the user.

#include "document/host/ReportDialogsHost.h"

class CVELTAApp;
class LayerSource;
class QWidget;

class ReportDialogsAdapter : public ReportDialogsHost
{
public:
    ReportDialogsAdapter(QWidget& parent, LayerSource& layers, CVELTAApp& app)
        : m_parent(parent), m_layers(layers), m_app(app)
    {
    }

    bool RunDrcDialog(DrcChoice& choice) override;
    bool RunCleanUpDialog(CleanUpChoice& choice) override;
    bool RunHoleDataDialog(HoleDataChoice& choice) override;
    void OpenTextFile(const std::string& path) override;

private:
    QWidget& m_parent;
    LayerSource& m_layers;
    CVELTAApp& m_app;
};
