#include "callback_url.h"

#include <stdexcept>

QUrl parseCallbackUrl(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    // Not with QUrl's error text: it quotes the whole URL, tokens included.
    if (!url.isValid())
        throw std::invalid_argument("the callback is not a URL");
    return url;
}
