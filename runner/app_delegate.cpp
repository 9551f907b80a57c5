#include "app_delegate.h"

#include <QGuiApplication>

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
    pendingAuthCallbackUrls() << arrived;
    for (const QString &url : std::as_const(arrived))
        emit corvantaAuthCallback(url);
}
