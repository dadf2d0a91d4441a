/*
 * Runs the net manager dialog over the main window, passing the caller's choice through.
 */
#include "app/host/NetDialogsAdapter.h"

#include "dialogs/DlgNetManager.h"

bool NetDialogsAdapter::RunNetManagerDialog(NetManagerChoice& choice)
{
    return CDlgNetManager::Run(&m_parent, choice);
}
