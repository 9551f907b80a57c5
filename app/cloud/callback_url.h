#pragma once

#include <QString>
#include <QUrl>

// The application's own URL scheme, which browser sign-ins return to.
inline const QString kCallbackScheme = QStringLiteral("corvantaai");
inline const QString kLoginCallbackUrl = QStringLiteral("corvantaai://login-callback");

// The URL text parsed strictly. Text that is not a URL fails with std::invalid_argument
// instead of reaching the auth client as an empty or half-read address.
QUrl parseCallbackUrl(const QString &text);
