/*
 * Creates a SessionDriver, which runs the given script, when Qt asks this plugin for the
 * "veltasession" key.
 */
#include "tests/driver/SessionDriverPlugin.h"

#include "tests/driver/SessionDriver.h"

QObject* SessionDriverPlugin::create(const QString& key, const QString& parameters)
{
    // The key matches in any letter case, and any other key gets no driver.
    if (key.compare(QLatin1String("veltasession"), Qt::CaseInsensitive) != 0)
        return nullptr;
    return new SessionDriver(parameters);
}
