#include "desktop_application_service.h"

#include <QDBusConnectionInterface>

#include "channels/single_instance.h"
#include "log_categories.h"

DesktopApplicationService::DesktopApplicationService(QObject *parent) : QObject(parent) {}

QString DesktopApplicationService::objectPath(const QString &applicationId)
{
    QString path = QLatin1Char('/') + applicationId;
    path.replace(QLatin1Char('.'), QLatin1Char('/')).replace(QLatin1Char('-'), QLatin1Char('_'));
    return path;
}

bool DesktopApplicationService::registerOn(QDBusConnection bus, const QString &applicationId)
{
    if (!bus.isConnected()) {
        qCDebug(lcHost) << "no session bus: links arrive only through later launches";
        return false;
    }
    // The object first: a call that started this program waits in the bus for the name, and
    // must find the object as soon as the name is ours.
    if (!bus.registerObject(objectPath(applicationId), this, QDBusConnection::ExportAllSlots)) {
        qCWarning(lcHost) << "the application interface cannot be exported:" << bus.lastError().message();
        return false;
    }
    if (!bus.registerService(applicationId)) {
        qCWarning(lcHost) << "the bus name" << applicationId << "is held by another process:" << bus.lastError().message();
        bus.unregisterObject(objectPath(applicationId));
        return false;
    }
    return true;
}

void DesktopApplicationService::Activate(const QVariantMap &)
{
    emit activated();
}

void DesktopApplicationService::Open(const QStringList &uris, const QVariantMap &)
{
    const QStringList urls = linksAmong(uris);
    if (urls.size() < uris.size())
        qCDebug(lcHost) << uris.size() - urls.size() << "texts handed over the bus were no links, or too long";
    emit urlsOpened(urls);
}

void DesktopApplicationService::ActivateAction(const QString &actionName, const QVariantList &, const QVariantMap &)
{
    qCDebug(lcHost) << "the desktop asked for an action this program does not have:" << actionName;
    sendErrorReply(QDBusError::NotSupported, QStringLiteral("CORVANTA AI has no action \"%1\".").arg(actionName));
}
