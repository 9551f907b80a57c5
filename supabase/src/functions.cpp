#include "supabase/functions.h"

#include "supabase/errors.h"
#include "decode_aside.h"
#include "transport.h"

namespace supabase {

Functions::Functions(detail::Transport &transport) : transport_(transport) {}

QCoro::Task<Json> Functions::invoke(QString name, Json body)
{
    QNetworkRequest request = transport_.request(transport_.endpoint("/functions/v1/" + detail::encodePath(name)));
    QByteArray payload;
    if (!body.is_null()) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        payload = detail::jsonBytes(body);
    }
    const detail::HttpResponse response = co_await transport_.send(detail::Method::Post, request, payload);
    auto decoding = detail::decodeBodyAside(response.body);
    Json decoded = co_await std::move(decoding);
    if (!response.ok())
        throw FunctionException(response.status, std::move(decoded), response.reasonPhrase);
    co_return decoded;
}

} // namespace supabase
