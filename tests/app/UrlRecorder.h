#pragma once
// Stands in for the web browser: the desktop services hand it the links the program opens.

#include <QList>
#include <QObject>
#include <QUrl>

class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Called by name by the desktop services.
    void open(const QUrl& url);
};
