#include "transport.h"

#include <QNetworkReply>
#include <QPointer>

#include <QCoro/QCoroNetworkReply>

#include "log.h"
#include "supabase/errors.h"

namespace supabase::detail {

Transport::Transport(const QString &url, const QString &anonKey) : url_(url), anonKey_(anonKey)
{
    while (url_.endsWith(u'/'))
        url_.chop(1);
}

QUrl Transport::endpoint(const QString &path, const QueryItems &query) const
{
    QString text = url_ + path;
    if (!query.empty())
        text += u'?' + encodeQuery(query);
    return QUrl(text);
}

QNetworkRequest Transport::request(const QUrl &url, const QString &bearer) const
{
    QString token = bearer;
    if (token.isEmpty())
        token = session ? QString::fromStdString(session->accessToken) : anonKey_;
    QNetworkRequest request(url);
    request.setRawHeader("apikey", anonKey_.toUtf8());
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    return request;
}

QCoro::Task<HttpResponse> Transport::send(Method method, QNetworkRequest request, QByteArray body)
{
    QNetworkReply *started = nullptr;
    switch (method) {
    case Method::Get:
        started = manager_.get(request);
        break;
    case Method::Post:
        started = manager_.post(request, body);
        break;
    case Method::Put:
        started = manager_.put(request, body);
        break;
    }
    // The manager owns its replies; if it goes away first the pointer turns null.
    QPointer<QNetworkReply> reply(started);
    co_await started;
    const QString path = request.url().path();
    if (!reply) {
        qCWarning(lcClient) << "request abandoned:" << path;
        throw NetworkException("The request was abandoned");
    }
    reply->deleteLater();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        qCWarning(lcClient) << "no answer:" << path << reply->error();
        throw NetworkException(reply->errorString().toStdString());
    }
    // A connection lost after the status line leaves a partial body: that is no answer either.
    if (reply->error() != QNetworkReply::NoError && reply->error() < QNetworkReply::ProxyConnectionRefusedError) {
        qCWarning(lcClient) << "answer broke off:" << path << reply->error();
        throw NetworkException(reply->errorString().toStdString());
    }
    qCDebug(lcClient) << path << "answered" << status.toInt();
    HttpResponse response;
    response.status = status.toInt();
    response.body = reply->readAll();
    response.reasonPhrase =
        reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().toStdString();
    co_return response;
}

} // namespace supabase::detail
