#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// The desktop's way to hand links to this program without putting them on a command line:
// the org.freedesktop.Application interface on the session bus, under the application id (the
// desktop file's name). Launchers that honour DBusActivatable call Open on the running program,
// or have the bus start it first. Links arriving here take the same road as launch arguments.
class DesktopApplicationService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    explicit DesktopApplicationService(QObject *parent = nullptr);

    // Exports the interface at the id's object path and takes the id as bus name. False (and
    // logged) without a session bus or when another process holds the name; the program then
    // still takes links from later launches over its single-instance socket.
    bool registerOn(QDBusConnection bus, const QString &applicationId);

    // "/" + the id with "." as "/" and "-" as "_": the path D-Bus activation looks for.
    static QString objectPath(const QString &applicationId);

public slots:
    void Activate(const QVariantMap &platformData);
    void Open(const QStringList &uris, const QVariantMap &platformData);
    // The desktop entry declares no actions: every name is answered with an error.
    void ActivateAction(const QString &actionName, const QVariantList &parameter, const QVariantMap &platformData);

signals:
    void activated();
    void urlsOpened(const QStringList &urls);
};
