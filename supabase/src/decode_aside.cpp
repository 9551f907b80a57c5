#include "decode_aside.h"

#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <memory>

#include "wire.h"

namespace supabase::detail {

namespace {

QCoro::Task<Json> decodeAside(QByteArray body, Json (*decode)(const QByteArray &))
{
    if (body.size() < decodeAsideBytes)
        co_return decode(body);
    // A future hands out copies of its result: the decoded tree comes in a box it is moved out
    // of, since copying it here would cost as much as decoding it aside saves.
    QFuture<std::shared_ptr<Json>> decoding =
        QtConcurrent::run([body = std::move(body), decode] { return std::make_shared<Json>(decode(body)); });
    const std::shared_ptr<Json> decoded = co_await decoding;
    co_return std::move(*decoded);
}

} // namespace

QCoro::Task<Json> parseJsonAside(QByteArray body)
{
    return decodeAside(std::move(body), parseJson);
}

QCoro::Task<Json> decodeBodyAside(QByteArray body)
{
    return decodeAside(std::move(body), decodeBody);
}

} // namespace supabase::detail
