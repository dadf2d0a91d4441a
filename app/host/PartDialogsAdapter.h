/*
 * Declares the host of the part dialogs, which runs each of them with one main-window widget as
 * parent.
 */
#pragma once
// The dialogs of the part commands, over the main window.

#include "document/host/PartDialogsHost.h"

class QWidget;

class PartDialogsAdapter : public PartDialogsHost
{
public:
    explicit PartDialogsAdapter(QWidget& parent) : m_parent(parent) {}

    bool RunMakePartDialog(MakePartChoice& choice) override;
    bool RunRegisterPartDialog(std::string& package, std::string& library, bool several) override;
    bool RunPartManagerDialog(CSheet& parts) override;
    bool RunPartListDialog(PartListChoice& choice) override;

private:
    // Held by reference, so the widget must outlive this adapter.
    QWidget& m_parent;
};
