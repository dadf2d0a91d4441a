#pragma once
// The generic plugin that puts a SessionDriver into the program under test:
// QT_QPA_GENERIC_PLUGINS=veltasession:SCRIPT with this folder's build output on QT_PLUGIN_PATH.

#include <QGenericPlugin>

class SessionDriverPlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "SessionDriverPlugin.json")

public:
    QObject* create(const QString& key, const QString& parameters) override;
};
