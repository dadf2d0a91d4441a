/*
 * Runs the design rule check, clean-up and hole data dialogs over the main window, and opens the
 * text files they write through the application's file commands.
 */
#include "app/host/ReportDialogsAdapter.h"

#include "app/FileCommands.h"
#include "app/host/DataDialog.h"
#include "dialogs/DlgClean.h"
#include "dialogs/DlgDrc.h"
#include "dialogs/DlgHoleData.h"

bool ReportDialogsAdapter::RunDrcDialog(DrcChoice& choice)
{
    return CDlgDrc::Run(&m_parent, choice);
}

bool ReportDialogsAdapter::RunCleanUpDialog(CleanUpChoice& choice)
{
    return RunDataDialog<CDlgClean>(&m_parent, choice);
}

bool ReportDialogsAdapter::RunHoleDataDialog(HoleDataChoice& choice)
{
    // Only the hole data dialog is also given the main window's layers.
    return CDlgHoleData::Run(&m_parent, m_layers, choice);
}

void ReportDialogsAdapter::OpenTextFile(const std::string& path)
{
    m_files.OpenTextFile(path);
}
