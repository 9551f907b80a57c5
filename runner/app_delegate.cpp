#include "app_delegate.h"

#include <QGuiApplication>

#include "log_categories.h"

namespace {
AppDelegate *sharedDelegate = nullptr;
}

AppDelegate::AppDelegate(QObject *parent) : QObject(parent)
{
    QGuiApplication::setQuitOnLastWindowClosed(applicationShouldTerminateAfterLastWindowClosed());
    if (!sharedDelegate)
        sharedDelegate = this;
}

AppDelegate::~AppDelegate()
{
    if (sharedDelegate == this)
        sharedDelegate = nullptr;
}

AppDelegate *AppDelegate::shared()
{
    return sharedDelegate;
}

QStringList &AppDelegate::pendingAuthCallbackUrls()
{
    static QStringList urls;
    return urls;
}

void AppDelegate::openUrls(const QStringList &urls)
{
    QStringList arrived;
    for (const QString &url : urls) {
        if (authSession && authSession->endsWith(url)) {
            // Cleared before answering, so that the answer may start the next session.
            const std::unique_ptr<BrowserAuthSession> finished = std::move(authSession);
            finished->complete(url);
            continue;
        }
        arrived << url;
    }
    QStringList &pending = pendingAuthCallbackUrls();
    pending << arrived;
    if (const qsizetype dropped = pending.size() - maxPendingUrls; dropped > 0) {
        qCWarning(lcHost) << "the link queue is full: its" << dropped << "oldest links were dropped";
        pending.remove(0, dropped);
        if (arrived.size() > maxPendingUrls)
            arrived.remove(0, arrived.size() - maxPendingUrls);
    }
    for (const QString &url : std::as_const(arrived))
        emit corvantaAuthCallback(url);
}
