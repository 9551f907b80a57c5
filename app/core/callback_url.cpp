#include "callback_url.h"

#include <stdexcept>

QUrl parseCallbackUrl(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        throw std::invalid_argument("the callback is not a URL: " + url.errorString().toStdString());
    return url;
}
