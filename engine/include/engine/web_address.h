#pragma once

#include <QLatin1String>
#include <QString>
#include <QUrl>

namespace engine {

// True for an http or https address with a host. Only such addresses are handed to the
// desktop's opener, which would also open local files or start other programs' handlers.
inline bool isWebAddress(const QString &text)
{
    const QUrl address(text, QUrl::StrictMode);
    const QString scheme = address.scheme();
    return address.isValid() && !address.host().isEmpty()
        && (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

} // namespace engine
