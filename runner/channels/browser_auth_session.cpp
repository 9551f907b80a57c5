#include "browser_auth_session.h"

#include <QProcess>

#include "log_categories.h"

BrowserAuthSession::BrowserAuthSession(QUrl address, QString callbackScheme, Completion completion,
                                       Cancellation cancellation)
    : address_(std::move(address)), callbackScheme_(std::move(callbackScheme)), completion_(std::move(completion)),
      cancellation_(std::move(cancellation))
{
}

bool BrowserAuthSession::openInBrowser(const QUrl &address)
{
    if (QProcess::startDetached(QStringLiteral("xdg-open"), {address.toString(QUrl::FullyEncoded)}))
        return true;
    qCWarning(lcHost) << "xdg-open could not be started for the sign-in page";
    return false;
}

bool BrowserAuthSession::endsWith(const QString &urlText) const
{
    const QUrl url(urlText);
    return !callbackScheme_.isEmpty() && url.scheme().compare(callbackScheme_, Qt::CaseInsensitive) == 0 &&
           url.host().compare(kSignInCallbackHost, Qt::CaseInsensitive) == 0;
}
