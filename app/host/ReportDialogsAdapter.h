#pragma once
// The dialogs of the checks and charts, over the main window, and the reports they write opened
// for the user.

#include "document/host/ReportDialogsHost.h"

class FileCommands;
class LayerSource;
class QWidget;

class ReportDialogsAdapter : public ReportDialogsHost
{
public:
    ReportDialogsAdapter(QWidget& parent, LayerSource& layers, FileCommands& files)
        : m_parent(parent), m_layers(layers), m_files(files)
    {
    }

    bool RunDrcDialog(DrcChoice& choice) override;
    bool RunCleanUpDialog(CleanUpChoice& choice) override;
    bool RunHoleDataDialog(HoleDataChoice& choice) override;
    void OpenTextFile(const std::string& path) override;

private:
    QWidget& m_parent;
    LayerSource& m_layers;
    FileCommands& m_files;
};
