/*
 * Runs the part dialogs over the main window; the make and register dialogs are filled from the
 * caller's values here and write back only when accepted, the others go through the dialog's own
 * Run or RunDataDialog.
 */
#include "app/host/PartDialogsAdapter.h"

#include "app/host/DataDialog.h"
#include "dialogs/DlgMakePart.h"
#include "dialogs/DlgPartList.h"
#include "dialogs/DlgPartManager.h"
#include "dialogs/DlgPartRegist.h"

bool PartDialogsAdapter::RunMakePartDialog(MakePartChoice& choice)
{
    CDlgMakePart dialog(&m_parent);
    dialog.m_strName = choice.name;
    // A missing reference or value starts the dialog's field empty.
    dialog.m_strReference = choice.reference.value_or(std::string());
    dialog.m_strValue = choice.value.value_or(std::string());
    dialog.m_nTerminals = choice.terminals;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice.name = dialog.m_strName;
    // The reference and value are written back only where the caller gave one, so an absent field
    // stays absent whatever the user typed.
    if (choice.reference)
        choice.reference = dialog.m_strReference;
    if (choice.value)
        choice.value = dialog.m_strValue;
    // Block number, block count and part type only come out of the dialog; nothing is put into
    // them beforehand.
    choice.blockNumber = dialog.m_nBlockNumber;
    choice.blockCount = dialog.m_nBlockCount;
    choice.typeWord = dialog.m_nPartType;
    return true;
}

bool PartDialogsAdapter::RunRegisterPartDialog(std::string& package, std::string& library, bool several)
{
    CDlgPartRegist dialog(&m_parent);
    dialog.m_strPartName = package;
    // The dialog's flag is an int: 1 for several, 0 otherwise.
    dialog.m_bIndividual = several ? 1 : 0;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    package = dialog.m_strPartName;
    library = dialog.m_strLibraryFile;
    return true;
}

bool PartDialogsAdapter::RunPartManagerDialog(CSheet& parts)
{
    return CDlgPartManager::Run(&m_parent, parts);
}

bool PartDialogsAdapter::RunPartListDialog(PartListChoice& choice)
{
    // The choice is copied into the dialog's m_data and copied back only on acceptance.
    return RunDataDialog<CDlgPartList>(&m_parent, choice);
}
