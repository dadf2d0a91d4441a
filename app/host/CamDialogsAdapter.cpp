/*
 * Runs the CAM output and input dialogs over the main window and copies the user's settings into
 * the caller's record, returning false with the record untouched when a dialog is not accepted.
 */
#include "app/host/CamDialogsAdapter.h"

#include "app/CurrentProject.h"
#include "dialogs/DlgCamIn.h"
#include "dialogs/DlgCamOut.h"
#include "document/cam/CamInChoice.h"
#include "platform/qt/QtText.h"

#include <QComboBox>

bool CamDialogsAdapter::RunCamOutDialog(CamOutChoice& choice)
{
    CDlgCamOut dialog(m_layers, &m_parent);
    dialog.m_choice = choice;
    // The project folder is read each time the dialog runs, so it follows the project currently
    // open.
    dialog.m_strProjectFolder = m_project.GetProjectFolder();
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    choice = dialog.m_choice;
    return true;
}

bool CamDialogsAdapter::RunCamInDialog(CamInChoice& choice)
{
    CDlgCamIn dialog(&m_parent);
    // With no layer combo the dialog's list stays empty; otherwise each item's text is converted
    // to CP932 (an empty string where that fails), paired with the item's integer data, and the
    // combo's current index is preselected.
    if (QComboBox* combo = m_pLayerCombo) {
        for (int i = 0; i < combo->count(); ++i)
            dialog.m_layerCombo.entries.push_back(
                {platform::QStringToCp932(combo->itemText(i)).value_or(std::string()),
                 combo->itemData(i).toInt()});
        dialog.m_layerCombo.selected = combo->currentIndex();
    }
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    // Only the settings of the kind the user picked are handed back.
    const CDlgCamIn::Settings& s = dialog.m_settings[static_cast<std::size_t>(dialog.m_nKind)];
    choice.kind = dialog.m_nKind;
    choice.layer = s.layer;
    choice.dataFile = s.dataFile;
    choice.tableFile = s.tableFile;
    choice.extended = dialog.m_bExtended;
    return true;
}
