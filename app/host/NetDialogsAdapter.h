#pragma once
// The dialogs of the net commands, over the main window.

#include "document/host/NetDialogsHost.h"

class QWidget;

class NetDialogsAdapter : public NetDialogsHost
{
public:
    explicit NetDialogsAdapter(QWidget& parent) : m_parent(parent) {}

    bool RunNetManagerDialog(NetManagerChoice& choice) override;

private:
    QWidget& m_parent;
};
