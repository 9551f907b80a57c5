#include "browser_auth_session.h"

#include <QProcess>

BrowserAuthSession::BrowserAuthSession(QUrl address, QString callbackScheme, Completion completion)
    : address_(std::move(address)), callbackScheme_(std::move(callbackScheme)), completion_(std::move(completion))
{
}

bool BrowserAuthSession::openInBrowser(const QUrl &address)
{
    return QProcess::startDetached(QStringLiteral("xdg-open"), {address.toString(QUrl::FullyEncoded)});
}

bool BrowserAuthSession::endsWith(const QString &urlText) const
{
    const QString scheme = QUrl(urlText).scheme();
    return !scheme.isEmpty() && scheme.compare(callbackScheme_, Qt::CaseInsensitive) == 0;
}
