#include "supabase/storage.h"

#include <QRegularExpression>

#include "supabase/errors.h"
#include "transport.h"

namespace supabase {

namespace {

StorageException refusal(const detail::HttpResponse &response)
{
    const Json body = detail::decodeBody(response.body);
    std::string message = detail::firstText(body, {"message", "error"}).value_or(detail::textOf(body));
    if (message.empty())
        message = response.reasonPhrase;
    return StorageException(message, response.status);
}

QCoro::Task<> send(detail::Transport &transport, QNetworkRequest request, QByteArray bytes)
{
    const detail::HttpResponse response = co_await transport.send(detail::Method::Post, request, bytes);
    if (!response.ok())
        throw refusal(response);
}

} // namespace

Bucket::Bucket(detail::Transport &transport, QString bucket) : transport_(transport), bucket_(std::move(bucket)) {}

QString Bucket::objectPath(const QString &path) const
{
    static const QRegularExpression repeatedSlashes(QStringLiteral("/+"));
    QString cleaned = path;
    cleaned.replace(repeatedSlashes, QStringLiteral("/"));
    if (cleaned.startsWith(u'/'))
        cleaned.remove(0, 1);
    if (cleaned.endsWith(u'/'))
        cleaned.chop(1);
    return detail::encodePath(bucket_ + u'/' + cleaned);
}

QCoro::Task<> Bucket::upload(QString path, QByteArray bytes, FileOptions options)
{
    QNetworkRequest request = transport_.request(transport_.endpoint("/storage/v1/object/" + objectPath(path)));
    request.setRawHeader("cache-control", "max-age=" + options.cacheControl.toUtf8());
    request.setRawHeader("x-upsert", options.upsert ? "true" : "false");
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      options.contentType.isEmpty() ? QByteArrayLiteral("application/octet-stream")
                                                    : options.contentType.toUtf8());
    return send(transport_, request, bytes);
}

QString Bucket::getPublicUrl(const QString &path) const
{
    return transport_.endpoint("/storage/v1/object/public/" + objectPath(path)).toString(QUrl::FullyEncoded);
}

Storage::Storage(detail::Transport &transport) : transport_(transport) {}

Bucket Storage::from(const QString &bucket) const
{
    return Bucket(transport_, bucket);
}

} // namespace supabase
